// Object transforms: move, mirror, resize, handle stretch and rotate in the
// view pair with their after-change steps, the one-point previews (which
// touch only the drawing's copy), the pair arithmetic and the list forms.
#include "model/model.h"
#include "scene/scene.h"
#include "ui/ui.h"
#include "input/input.h"
#include "view3d/view3d.h"

#include <gtest/gtest.h>

#include "support/design_fixture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// This float value of pi is not exact, so a quarter turn leaves tiny remainders where the exact
// result is 0. That is why rotated points are compared with a tolerance and not for equality.
const float kPi = 3.14159265f;
const int16_t kSelectTool = 200;

struct P3 {
    float x, y, z;
};

// The tests share this fixture: a current design at zoom 1 in the top plan view, in which
// transforms act on x and z. A test for another view writes settings_->viewKind itself; 1 pairs x
// with y and 3 pairs z with y. Objects from NewObject start with every segment selected unless the
// caller passes 0.
class TransformsTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        // A failed ASSERT inside MakeDesign returns from that helper alone. This wrapper also ends
        // SetUp, so settings_ is not used when the design could not be made.
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        settings_->viewZoom = 1.0f;
        UseTopPlanView();
    }
    void TearDown() override
    {
        DropDesign();
        // The terrain grid is global and outlives the test. The pointer must be cleared after the
        // free, because PlantTerrainMarker frees whatever heights points to and would otherwise
        // free the block twice.
        free(gTerrainGrid.heights);
        gTerrainGrid.heights = nullptr;
    }

    // A loose object (freed by the fixture) with a straight outline.
    DesignObject* NewObject(int16_t kind, const std::vector<P3>& points, uint8_t selected = 1)
    {
        DesignObject* o = MakeBlackObject(kind, 0);
        // An ASSERT cannot be used in a function that returns a value, so a failure is recorded
        // here and the caller gets null.
        EXPECT_NE(o, nullptr);
        if (!o) return nullptr;
        Place(o, nullptr);
        // Segments are appended in the order of the list, so At(o, 2) is the third point given.
        // The same selected flag goes to each of them; a test that needs a mixture changes single
        // segments afterwards.
        for (const P3& p : points)
            AppendSegment(NewObjectSegment(1, selected, 0, 0, 0, 0, p.x, p.y, p.z, 0, 0, 0, 0, 0,
                                           0, o),
                          o);
        return o;
    }
    // The index counts from 0. An index past the end gives null, and the tests use the result
    // unchecked, so it must stay below the number of points.
    static ObjectSegment* At(DesignObject* o, int index)
    {
        ObjectSegment* s = o->firstSegment;
        while (s && index-- > 0) s = s->next;
        return s;
    }
    // The tolerance is absolute, which suits the small coordinates used here and lets rotated
    // zeros pass.
    static void ExpectVector(const float* v, float x, float y, float z, float tolerance = 1e-4f)
    {
        EXPECT_NEAR(v[0], x, tolerance);
        EXPECT_NEAR(v[1], y, tolerance);
        EXPECT_NEAR(v[2], z, tolerance);
    }
    static void SetVector(float* v, float x, float y, float z)
    {
        v[0] = x;
        v[1] = y;
        v[2] = z;
    }
    // A recognisable terrain block that only a rebuild replaces, over the
    // default lot.
    static void PlantTerrainMarker()
    {
        // The lot spans -2400 to 2400 on both axes, 4800 units each way. The terrain test derives
        // its expected row and column counts from this.
        gTerrainGrid.extent[kTerrainLeft] = gTerrainGrid.extent[kTerrainTop] = -2400.0f;
        gTerrainGrid.extent[kTerrainRight] = gTerrainGrid.extent[kTerrainBottom] = 2400.0f;
        free(gTerrainGrid.heights);
        // The marker is a single height of 99 with no rows or columns. It comes from calloc
        // because TearDown releases heights with free.
        gTerrainGrid.heights = (float*)calloc(1, sizeof(float));
        gTerrainGrid.heights[0] = 99.0f;
        gTerrainGrid.rows = 0;
        gTerrainGrid.columns = 0;
    }
    static bool TerrainRebuilt()
    {
        // A rebuild shows as a first height of 0 and a positive row count, where the marker has 99
        // and 0. This works only while the tested outlines lie at height 0; raised terrain could
        // give another first height.
        return gTerrainGrid.heights && gTerrainGrid.heights[0] == 0.0f && gTerrainGrid.rows > 0;
    }

};

// ---- move ---------------------------------------------------------------------

TEST_F(TransformsTest, MoveChangesTheViewPairOfEligiblePointsOnly)
{
    struct Case {
        int16_t orientation;
        P3 moved;  // where (1, 2, 3) goes with the move (10, 5, 20)
    };
    // Orientation 1 moves x and y, 2 moves x and z, and 3 moves z and y. Orientation 7 has no view
    // pair, so the point stays at (1, 2, 3).
    const Case cases[] = {
        { 1, { 11, 7, 3 } }, { 2, { 11, 2, 23 } }, { 3, { 1, 7, 23 } }, { 7, { 1, 2, 3 } },
    };
    TransformRecord record = {};
    // The three amounts differ, so a move applied to the wrong axis gives a wrong number and
    // cannot pass by chance.
    SetVector(record.move, 10, 5, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        settings_->viewKind = c.orientation;
        // The first three points coincide, so the same expected position serves the free, the
        // pinned and the unselected one. The fourth, at x = 41, is the rightmost and decides the
        // box maximum: 51 in views 1 and 2, and 41 in the others.
        DesignObject* o = NewObject(kKindClosedPolygon,
                                    { { 1, 2, 3 }, { 1, 2, 3 }, { 1, 2, 3 }, { 41, 2, 3 } });
        ObjectSegment* pinned = At(o, 1);
        pinned->pinned = 1;
        At(o, 2)->selected = 0;
        SetVector(At(o, 0)->inTangent, 1, 1, 1);
        SetVector(At(o, 0)->outTangent, 2, 2, 2);
        MoveSelectedSegments(o, &record);
        ExpectVector(At(o, 0)->point, c.moved.x, c.moved.y, c.moved.z);
        // Tangents are offsets from their point, so a move must leave them as they are. Adding the
        // move to them as well would bend the outline.
        ExpectVector(At(o, 0)->inTangent, 1, 1, 1);
        ExpectVector(At(o, 0)->outTangent, 2, 2, 2);
        ExpectVector(pinned->point, 1, 2, 3);
        ExpectVector(At(o, 2)->point, 1, 2, 3);
        // The after-change steps ran even where nothing moved.
        EXPECT_EQ(o->surfacesStale, 1);
        // The box has to be computed after the points have moved. A box from before the move would
        // still end at 41 in the views that change x.
        EXPECT_EQ(o->worldBox[kWorldMaxX], At(o, 3)->point[0]);

        // This form ignores the selected and pinned flags. The pinned and unselected points have
        // not moved yet, so a single move brings them to the expected place; the first point now
        // moves for the second time and is not checked.
        MoveAllSegments(o, &record);
        ExpectVector(pinned->point, c.moved.x, c.moved.y, c.moved.z);
        ExpectVector(At(o, 2)->point, c.moved.x, c.moved.y, c.moved.z);
    }
}

// After a change the boxes and both texture passes are brought up to date.
TEST_F(TransformsTest, WholeObjectChangesRefreshBoxesAndTextures)
{
    // The six points are two contours of three, the second at height 10. All are selected, so the
    // resize below reaches both contours.
    DesignObject* o = NewObject(kKindClosedPolygon, { { 0, 0, 0 }, { 100, 0, 0 }, { 100, 0, 50 },
                                                      { 0, 10, 0 }, { 100, 10, 0 }, { 100, 10, 50 } });
    o->contourCount = 2;
    // Both texture passes run first on the outline 100 wide. The values of 200 checked below can
    // therefore come only from the refresh inside the resize, not from these calls.
    ComputePlanarTextureCoords(o);
    ComputePathTextureCoords(o);
    TransformRecord record = {};
    SetVector(record.scale, 2, 1, 1);
    ResizeSelectedSegments(o, &record);
    // The resize centre is (0, 0, 0), so a scale of 2 takes x = 100 to 200. At zoom 1 the view box
    // has the same right edge as the world box.
    EXPECT_FLOAT_EQ(o->worldBox[kWorldMaxX], 200.0f);
    EXPECT_FLOAT_EQ(o->viewBox[kBoxRight], 200.0f);
    EXPECT_FLOAT_EQ(At(o, 1)->scaleU, 200.0f);
    // After the resize the first two edges of the contour are 200 and 50 long, and 200 + 50 gives
    // the 250 expected here.
    EXPECT_FLOAT_EQ(At(o, 1)->scaleV, 250.0f);
    EXPECT_FLOAT_EQ(At(o, 1)->u, 1.0f);
    EXPECT_FLOAT_EQ(o->textureExtentsA[3], 200.0f);
    EXPECT_EQ(o->surfacesStale, 1);
}

// ---- mirror -------------------------------------------------------------------

TEST_F(TransformsTest, MirrorNegatesOneCoordinateOfTheViewPair)
{
    struct Case {
        int16_t orientation;
        int32_t command;
        P3 mirrored;  // of (3, 1, 4)
    };
    // Command 5363 negates the horizontal coordinate of the view and 5364 the vertical one. From
    // (3, 1, 4) the side view, whose horizontal axis is z, gives (3, 1, -4) for 5363 and (3, -1,
    // 4) for 5364.
    const Case cases[] = {
        { 2, 5363, { -3, 1, 4 } }, { 2, 5364, { 3, 1, -4 } }, { 1, 5363, { -3, 1, 4 } },
        { 1, 5364, { 3, -1, 4 } }, { 3, 5363, { 3, 1, -4 } }, { 3, 5364, { 3, -1, 4 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orientation << " " << c.command);
        settings_->viewKind = c.orientation;
        // The segment is unselected and pinned on the next line, yet it must be mirrored: this
        // operation works on the whole object and ignores both flags.
        DesignObject* o = NewObject(kKindClosedPolygon, { { 3, 1, 4 } }, 0);
        o->firstSegment->pinned = 1;
        SetVector(o->firstSegment->outTangent, 5, 6, 7);
        MirrorObject(o, c.command);
        ExpectVector(o->firstSegment->point, c.mirrored.x, c.mirrored.y, c.mirrored.z);
        // Only the point is mirrored.
        ExpectVector(o->firstSegment->outTangent, 5, 6, 7);
        EXPECT_EQ(o->surfacesStale, 1);
    }
}

// Mirroring turns a wall over, so what was on side A must end on side B. The test gives each
// paired field different values on the two sides, so a field left out of the exchange, or copied
// one way only, shows up.
TEST_F(TransformsTest, MirroringAWallExchangesItsSides)
{
    DesignObject* wall = NewObject(kKindWall, { { 0, 0, 0 }, { 100, 0, 0 } });
    WallSideRecord* a = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
    WallSideRecord* b = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
    ObjectSegment* s = wall->firstSegment;
    s->materialA = 11;
    s->materialB = 22;
    s->percentA[0] = 10;
    s->percentA[1] = 20;
    s->percentB[0] = 30;
    s->percentB[1] = 40;
    // The expected colours stay in local arrays because the exchange overwrites the ones in the
    // segment.
    const int16_t colorA[3] = { 1, 2, 3 }, colorB[3] = { 4, 5, 6 };
    memcpy(s->colorA, colorA, sizeof colorA);
    memcpy(s->colorB, colorB, sizeof colorB);
    s->sideA = a;
    s->sideB = b;
    ObjectSegment* t = s->next;
    // The second segment has a material on side A alone. After the exchange A must hold the 0 that
    // was on side B, which a copy in one direction would not give.
    t->materialA = 33;
    MirrorObject(wall, 5364);
    EXPECT_EQ(s->materialA, 22);
    EXPECT_EQ(s->materialB, 11);
    EXPECT_EQ(s->percentA[0], 30);
    EXPECT_EQ(s->percentA[1], 40);
    EXPECT_EQ(s->percentB[0], 10);
    EXPECT_EQ(s->percentB[1], 20);
    EXPECT_EQ(memcmp(s->colorA, colorB, sizeof colorB), 0);
    EXPECT_EQ(memcmp(s->colorB, colorA, sizeof colorA), 0);
    // The side records change places as pointers: afterwards sideA is the very block that was in
    // sideB, so each record still belongs to one side.
    EXPECT_EQ(s->sideA, b);
    EXPECT_EQ(s->sideB, a);
    // Every segment changes sides, selected or not.
    EXPECT_EQ(t->materialA, 0);
    EXPECT_EQ(t->materialB, 33);
}

// A freehand roof's rotation follows the mirror.
TEST_F(TransformsTest, MirroringAFreehandRoofMirrorsItsRotation)
{
    struct Case {
        float rotation;
        int32_t command;
        float expected;
    };
    // Command 5363 gives 360 - rotation, so 30 becomes 330. Command 5364 gives 180 - rotation, so
    // 30 becomes 150, and 200 becomes -20, which is brought back into range as 340.
    const Case cases[] = {
        { 30.0f, 5363, 330.0f }, { 30.0f, 5364, 150.0f }, { 200.0f, 5364, 340.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotation << " " << c.command);
        DesignObject* o = NewObject(kKindFreehandRoof, { { 0, 0, 0 } });
        o->rotation = c.rotation;
        MirrorObject(o, c.command);
        EXPECT_NEAR(o->rotation, c.expected, 1e-3);
    }
}

// ---- resize and handle stretch ---------------------------------------------

TEST_F(TransformsTest, ResizeScalesPointsAboutTheCentreAndTangentsAboutTheOrigin)
{
    TransformRecord record = {};
    SetVector(record.scale, 2, 1, 3);
    SetVector(record.centre, 0, 0, 10);
    // Both points are the same and the second is pinned below. For the first, x is 0 + (1 - 0) * 2
    // = 2 and z is 10 + (12 - 10) * 3 = 16, while y is outside the plan pair and stays 5.
    DesignObject* o = NewObject(kKindClosedPolygon, { { 1, 5, 12 }, { 1, 5, 12 } });
    ObjectSegment* s = o->firstSegment;
    SetVector(s->inTangent, 1, 0, 1);
    SetVector(s->outTangent, 0, 4, 0);  // zero in the plan pair: left alone
    At(o, 1)->pinned = 1;
    ResizeSelectedSegments(o, &record);
    ExpectVector(s->point, 2, 5, 16);
    // A tangent is scaled without the centre, because it is an offset: (1, 0, 1) becomes (2, 0,
    // 3). Measuring it from z = 10 would give a wrong z.
    ExpectVector(s->inTangent, 2, 0, 3);
    ExpectVector(s->outTangent, 0, 4, 0);
    ExpectVector(At(o, 1)->point, 1, 5, 12);

    // A side view scales (z, y) by (sz, sy) about (cz, cy).
    settings_->viewKind = 3;
    record.scale[1] = 2;
    SetVector(record.centre, 0, 1, 10);
    ResizeSelectedSegments(o, &record);
    // This second resize starts from the results of the first. Now z is 10 + (16 - 10) * 3 = 28
    // and y is 1 + (5 - 1) * 2 = 9, while x keeps its 2 although the x scale is still 2.
    ExpectVector(s->point, 2, 9, 28);
    ExpectVector(s->inTangent, 2, 0, 9);
    ExpectVector(s->outTangent, 0, 8, 0);
}

// Each coordinate is shifted by the handle's movement along that axis, weighted by how far the
// point lies from the fixed corner along the other axis. For (10, 5) the shift in u is (12 - 10) *
// 5 / 10 = 1, and v does not change because the handle did not move along it.
TEST_F(TransformsTest, StretchPointMovesThePointsOfTheHandle)
{
    struct Case {
        float u, v, u2, v2;
    };
    // Handle start (10, 10), handle now (12, 10), fixed corner (0, 0).
    const Case cases[] = {
        { 10, 5, 11, 5 }, { 5, 0, 5, 0 }, { 10, 10, 12, 10 }, { 0, 10, 2, 10 },
    };
    for (const Case& c : cases) {
        float u = c.u, v = c.v;
        StretchPoint(10, 10, 12, 10, &u, &v, 0, 0);
        EXPECT_FLOAT_EQ(u, c.u2) << c.u << "," << c.v;
        EXPECT_FLOAT_EQ(v, c.v2) << c.u << "," << c.v;
    }
    // Both coordinates shift from the values before the change.
    float u = 10, v = 10;
    // The shift in u is 10 * 10 / 10 = 10 and in v it is 20 * 10 / 10 = 20. If v were computed
    // from the new u of 20, it would shift by 40 and end at 50.
    StretchPoint(10, 10, 20, 30, &u, &v, 0, 0);
    EXPECT_FLOAT_EQ(u, 20.0f);
    EXPECT_FLOAT_EQ(v, 30.0f);
    // A handle level with the fixed corner shifts nothing along that side.
    u = 4;
    v = 4;
    // The handle starts at v = 0, the same as the corner, so the weight for u would divide by
    // zero. The shift is left out and u stays 4, although the handle moved by 2.
    StretchPoint(10, 0, 12, 0, &u, &v, 0, 0);
    EXPECT_FLOAT_EQ(u, 4.0f);
    EXPECT_FLOAT_EQ(v, 4.0f);
    // There is no result to compare for a missing coordinate pointer; the call only has to return.
    StretchPoint(10, 0, 12, 0, nullptr, &v, 0, 0);
}

TEST_F(TransformsTest, ResizeByHandleStretchesPointsAndTangentTips)
{
    TransformRecord record = {};
    // The record's centre stays zero and serves as the fixed corner opposite the handle.
    SetVector(record.handleStart, 10, 0, 10);
    SetVector(record.handleNow, 12, 0, 10);
    DesignObject* o = NewObject(kKindClosedPolygon, { { 10, 7, 5 }, { 5, 7, 0 }, { 10, 7, 10 } });
    ObjectSegment* s = o->firstSegment;
    SetVector(s->outTangent, 0, 3, 5);  // tip (10, 10): goes to (12, 10)
    At(o, 2)->selected = 0;
    ResizeByHandle(o, &record);
    // The point (10, 5) of the plan pair shifts by 2 * 5 / 10 = 1 in x. Its height of 7 plays no
    // part.
    ExpectVector(s->point, 11, 7, 5);
    // The tip is stretched as a point and the tangent is then taken from the moved point: (12, 10)
    // - (11, 5) = (1, 5). The y part of 3 is outside the plan pair and stays.
    ExpectVector(s->outTangent, 1, 3, 5);
    ExpectVector(s->inTangent, 0, 0, 0);
    // This point lies level with the fixed corner in z, so its weight is 0 and it stays although
    // it is selected.
    ExpectVector(At(o, 1)->point, 5, 7, 0);
    // This point sits exactly on the handle and would go to x = 12, but it is not selected.
    ExpectVector(At(o, 2)->point, 10, 7, 10);
}

// ---- rotate -------------------------------------------------------------------

TEST_F(TransformsTest, RotatePointAboutTurnsCounterclockwiseOnTheScreen)
{
    struct Case {
        float u, v, cu, cv, angle, u2, v2;
    };
    // The last row has du = 2 and dv = -5 and an angle without special values, so a wrong sign in
    // any of the four terms shows. A point on the centre stays where it is at any angle.
    const Case cases[] = {
        { 10, 0, 0, 0, kPi / 2, 0, -10 },
        { 20, 10, 10, 10, kPi, 0, 10 },
        { 5, 5, 5, 5, 1.0f, 5, 5 },
        { 3, -4, 1, 1, 0.7f, 1 + 2 * cosf(0.7f) - 5 * sinf(0.7f), 1 - 2 * sinf(0.7f) - 5 * cosf(0.7f) },
    };
    for (const Case& c : cases) {
        float u = c.u, v = c.v;
        RotatePointAbout(&u, &v, c.cu, c.cv, c.angle);
        EXPECT_NEAR(u, c.u2, 1e-4) << c.u << "," << c.v << " by " << c.angle;
        EXPECT_NEAR(v, c.v2, 1e-4) << c.u << "," << c.v << " by " << c.angle;
    }
    RotatePointAbout(nullptr, nullptr, 0, 0, 1);
}

TEST_F(TransformsTest, RotateTurnsPointsAboutTheCentreAndTangentsAboutTheOrigin)
{
    TransformRecord record = {};
    record.angle = kPi / 2;
    SetVector(record.centre, 10, 0, 10);
    DesignObject* o = NewObject(kKindClosedPolygon, { { 20, 3, 10 }, { 20, 3, 10 } });
    ObjectSegment* s = o->firstSegment;
    SetVector(s->inTangent, 5, 1, 0);
    SetVector(s->outTangent, 0, 8, 0);
    At(o, 1)->pinned = 1;
    RotateSelectedSegments(o, &record);
    // From the centre (10, 10) the point lies 10 to the right, so the quarter turn brings it to z
    // = 10 - 10 = 0 with x = 10. The height of 3 is kept.
    ExpectVector(s->point, 10, 3, 0);
    // The tangent turns without the centre: 5 along x becomes -5 along z, and its y part stays 1.
    ExpectVector(s->inTangent, 0, 1, -5);
    ExpectVector(s->outTangent, 0, 8, 0);
    ExpectVector(At(o, 1)->point, 20, 3, 10);
    // Turning all segments also reaches the pinned one, which makes its first quarter turn. The
    // other point makes its second, from (10, 0) to (0, 10) in x and z.
    RotateAllSegments(o, &record);
    ExpectVector(At(o, 1)->point, 10, 3, 0);
    ExpectVector(s->point, 0, 3, 10);
    EXPECT_EQ(o->surfacesStale, 1);
}

TEST_F(TransformsTest, RotatingAFreehandRoofKeepsItsRotationInRange)
{
    struct Case {
        float rotation, degrees, expected;
    };
    // A sum above 360 loses a full turn (370 becomes 10) and a negative one gains it (-10 becomes
    // 350). Exactly 360 stays 360, so code that reads the rotation must accept both ends of the
    // range.
    const Case cases[] = {
        { 350, 20, 10 }, { 10, -20, 350 }, { 340, 20, 360 }, { 100, 45, 145 },
    };
    for (const Case& c : cases) {
        DesignObject* o = NewObject(kKindFreehandRoof, { { 0, 0, 0 } });
        o->rotation = c.rotation;
        TransformRecord record = {};
        record.angle = c.degrees * 0.017453292519943295f;
        RotateSelectedSegments(o, &record);
        EXPECT_NEAR(o->rotation, c.expected, 1e-3) << c.rotation << " + " << c.degrees;
    }
}

// The turn of the planar texture pass: always the plan pair, only the boxes
// refreshed.
TEST_F(TransformsTest, RotateObjectAboutTurnsInThePlanAndRefreshesOnlyTheBoxes)
{
    // The front view would turn x and y about (10, 50). The result below, with x and z turned and
    // y still 3, shows that the view is not consulted.
    settings_->viewKind = 1;
    DesignObject* o = NewObject(kKindClosedPolygon, { { 20, 3, 10 }, { 10, 3, 10 } }, 0);
    // The first point is pinned and unselected and must still turn.
    o->firstSegment->pinned = 1;
    // This u value is a marker: had a texture pass run, it would be recomputed from the new
    // outline.
    o->firstSegment->u = 0.25f;
    o->surfacesStale = 0;
    TransformRecord record = {};
    record.angle = kPi / 2;
    SetVector(record.centre, 10, 50, 10);
    RotateObjectAbout(o, &record);
    ExpectVector(o->firstSegment->point, 10, 3, 0);
    // The turned point gives the new minimum z of 0; the other one lies on the centre and stays at
    // z = 10. The box must therefore have been refreshed after the turn.
    EXPECT_NEAR(o->worldBox[kWorldMinZ], 0.0f, 1e-4);
    EXPECT_EQ(o->surfacesStale, 0);
    EXPECT_FLOAT_EQ(o->firstSegment->u, 0.25f);
}

// ---- terrain --------------------------------------------------------------------

// Move, mirror and rotate of topography and lot slopes rebuild the terrain
// grid; resize and handle stretch, and other kinds, do not.
TEST_F(TransformsTest, TerrainGridIsRebuiltByMoveMirrorAndRotateOnly)
{
    // The move stays zero, so the move rows leave each point where it was and still expect a
    // rebuild: the kind of object and the operation decide, not whether anything moved.
    TransformRecord record = {};
    SetVector(record.scale, 2, 2, 2);
    record.angle = 0.5f;
    struct Case {
        const char* name;
        int16_t kind;
        // One function type lets every row share the loop. MirrorObject takes a command in place
        // of a record, so its row wraps it in a lambda without captures, which converts to this
        // pointer type.
        void (*apply)(DesignObject*, const TransformRecord*);
        bool rebuilt;
    };
    const Case cases[] = {
        { "move topography", kKindTopography, MoveSelectedSegments, true },
        { "move all, lot slope", kKindLotSlope, MoveAllSegments, true },
        { "rotate lot section slope", kKindLotSectionSlope, RotateSelectedSegments, true },
        { "rotate all topography", kKindTopography, RotateAllSegments, true },
        { "mirror topography", kKindTopography,
          [](DesignObject* o, const TransformRecord*) { MirrorObject(o, 5363); }, true },
        { "resize topography", kKindTopography, ResizeSelectedSegments, false },
        { "handle stretch topography", kKindTopography, ResizeByHandle, false },
        { "move a polygon", kKindClosedPolygon, MoveSelectedSegments, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignObject* o = NewObject(c.kind, { { 0, 0, 0 }, { 10, 0, 10 } });
        // The marker goes in directly before the call, after the object has been built, so that
        // only the operation under test can replace it.
        PlantTerrainMarker();
        c.apply(o, &record);
        EXPECT_EQ(TerrainRebuilt(), c.rebuilt);
        if (c.rebuilt) {
            // The default lot of 4800 page units in 72-unit cells.
            EXPECT_EQ(gTerrainGrid.rows, 66);
            EXPECT_EQ(gTerrainGrid.columns, 66);
        }
    }
}

// ---- previews -------------------------------------------------------------------

// Each preview changes only the copy the drawing hands it: the stored
// outline keeps every byte, and no refresh runs on the object.
TEST_F(TransformsTest, PreviewsChangeOnlyTheCopy)
{
    DesignObject* o = NewObject(kKindClosedPolygon, { { 10, 2, 5 }, { 30, 2, 40 }, { 5, 2, 20 } });
    for (ObjectSegment* s = o->firstSegment; s; s = s->next) {
        SetVector(s->inTangent, 1, 0, 2);
        SetVector(s->outTangent, -2, 0, 1);
    }
    UpdateObjectBounds(o);
    // The flag is cleared before the snapshots are taken. The after-change steps set it to 1, so a
    // refresh caused by a preview would show as a changed byte in the object.
    o->surfacesStale = 0;
    std::vector<std::vector<uint8_t>> before;
    for (ObjectSegment* s = o->firstSegment; s; s = s->next)
        before.emplace_back((const uint8_t*)s, (const uint8_t*)s + sizeof *s);
    const std::vector<uint8_t> objectBefore((const uint8_t*)o, (const uint8_t*)o + sizeof *o);

    // The drag is chosen so that every preview moves every point: a shift of (10, 20), ratios of 2
    // and 3, a handle that moved along both axes, and a turn of 0.9. Without this the check that
    // the copy changed could fail for a correct preview.
    DragRecord drag = {};
    SetVector(drag.start, 10, 0, 10);
    SetVector(drag.current, 20, 0, 30);
    SetVector(drag.reference, 0, 0, 0);
    drag.startAngle = 0.2f;
    drag.currentAngle = 1.1f;
    void (*previews[])(ObjectSegment*, uint32_t, const DragRecord*) = {
        DragSegmentPoint, DragSegmentResize, DragHandleResize, DragSegmentRotate,
    };
    for (auto preview : previews) {
        for (ObjectSegment* s = o->firstSegment; s; s = s->next) {
            // This copies the structure but not what it points to, so a preview that followed one
            // of the copied pointers could still change stored data. The byte comparison after the
            // loop covers the stored segments and the object itself.
            ObjectSegment copy = *s;
            preview(&copy, 0, &drag);
            EXPECT_NE(memcmp(copy.point, s->point, sizeof copy.point), 0);
        }
    }
    int i = 0;
    for (ObjectSegment* s = o->firstSegment; s; s = s->next, i++)
        EXPECT_EQ(memcmp(s, before[i].data(), sizeof *s), 0) << i;
    EXPECT_EQ(memcmp(o, objectBefore.data(), sizeof *o), 0);
}

TEST_F(TransformsTest, MovePreviewFollowsTheDragAndItsFlags)
{
    struct Case {
        const char* name;
        int16_t orientation;
        uint32_t flags;
        uint8_t selected, pinned;
        P3 current;
        P3 expected;  // of the point (1, 2, 3), the drag starting at (0, 0, 0)
    };
    // The constraint keeps the larger of the two shifts by absolute size and drops the other: of
    // 10 and 20 only z moves, to 23. On a tie, as with -8 and 8, the vertical shift stays. Without
    // the flag for selected segments even an unselected one moves; with it the segment must be
    // selected and not pinned.
    const Case cases[] = {
        { "plan", 2, 0, 0, 0, { 10, 5, 20 }, { 11, 2, 23 } },
        { "front", 1, 0, 0, 0, { 10, 5, 20 }, { 11, 7, 3 } },
        { "side", 3, 0, 0, 0, { 10, 5, 20 }, { 1, 7, 23 } },
        { "constrained keeps the larger", 2, kPreviewConstrain, 0, 0, { 10, 5, 20 }, { 1, 2, 23 } },
        { "constrained, equal keeps v", 2, kPreviewConstrain, 0, 0, { -8, 5, 8 }, { 1, 2, 11 } },
        { "selected only, not selected", 2, kPreviewSelectedOnly, 0, 0, { 10, 5, 20 }, { 1, 2, 3 } },
        { "selected only, pinned", 2, kPreviewSelectedOnly, 1, 1, { 10, 5, 20 }, { 1, 2, 3 } },
        { "selected only, selected", 2, kPreviewSelectedOnly, 1, 0, { 10, 5, 20 }, { 11, 2, 23 } },
        { "no view pair", 9, 0, 0, 0, { 10, 5, 20 }, { 1, 2, 3 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings_->viewKind = c.orientation;
        // The segment belongs to no object and no list. The preview gets what it needs from the
        // segment, the drag and the current design's settings.
        ObjectSegment s = {};
        s.selected = c.selected;
        s.pinned = c.pinned;
        SetVector(s.point, 1, 2, 3);
        SetVector(s.outTangent, 4, 4, 4);
        DragRecord drag = {};
        SetVector(drag.current, c.current.x, c.current.y, c.current.z);
        DragSegmentPoint(&s, c.flags, &drag);
        ExpectVector(s.point, c.expected.x, c.expected.y, c.expected.z);
        ExpectVector(s.outTangent, 4, 4, 4);
    }
}

// The resize preview scales by (current - reference) / (start - reference)
// in the view pair; its constraint and its test for nothing to scale follow
// the pair in every view.
TEST_F(TransformsTest, ResizePreviewScalesByTheRatiosOfTheViewPair)
{
    struct Case {
        const char* name;
        int16_t orientation;
        uint32_t flags;
        P3 current;
        P3 point, inTangent;  // from (5, 4, 5) and (1, 1, 1)
    };
    // Start (10, 10, 10), reference (0, 0, 0).
    const Case cases[] = {
        { "plan", 2, 0, { 20, 0, 30 }, { 10, 4, 15 }, { 2, 1, 3 } },
        { "plan, only z changes", 2, 0, { 10, 0, 30 }, { 5, 4, 15 }, { 1, 1, 3 } },
        { "plan, constrained", 2, kPreviewConstrain, { 20, 0, 30 }, { 10, 4, 10 }, { 2, 1, 2 } },
        { "front", 1, 0, { 20, 30, 0 }, { 10, 12, 5 }, { 2, 3, 1 } },
        { "side, constrained", 3, kPreviewConstrain, { 0, 30, 20 }, { 5, 8, 10 }, { 1, 2, 2 } },
        { "no change", 2, 0, { 10, 7, 10 }, { 5, 4, 5 }, { 1, 1, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings_->viewKind = c.orientation;
        ObjectSegment s = {};
        SetVector(s.point, 5, 4, 5);
        SetVector(s.inTangent, 1, 1, 1);
        DragRecord drag = {};
        SetVector(drag.start, 10, 10, 10);
        SetVector(drag.current, c.current.x, c.current.y, c.current.z);
        DragSegmentResize(&s, c.flags, &drag);
        ExpectVector(s.point, c.point.x, c.point.y, c.point.z);
        ExpectVector(s.inTangent, c.inTangent.x, c.inTangent.y, c.inTangent.z);
        ExpectVector(s.outTangent, 0, 0, 0);
    }
}

TEST_F(TransformsTest, HandleAndRotatePreviews)
{
    DragRecord drag = {};
    SetVector(drag.start, 10, 0, 10);
    SetVector(drag.current, 12, 0, 10);
    ObjectSegment s = {};
    SetVector(s.point, 10, 1, 5);
    SetVector(s.outTangent, 0, 0, 5);
    DragHandleResize(&s, 0, &drag);
    // The shift in x is 2 * 5 / 10 = 1. The tangent tip (10, 10) goes to (12, 10), which leaves
    // (1, 5) from the moved point.
    ExpectVector(s.point, 11, 1, 5);
    ExpectVector(s.outTangent, 1, 0, 5);
    // The segment is not selected, so with this flag the second stretch must leave the result of
    // the first.
    DragHandleResize(&s, kPreviewSelectedOnly, &drag);
    ExpectVector(s.point, 11, 1, 5);

    // Angles above pi count as negative: 6.0 to 0.5 turns by about 0.783.
    drag.startAngle = 6.0f;
    drag.currentAngle = 0.5f;
    SetVector(drag.reference, 10, 0, 10);
    // The expected turn is worked out in the same way: 6.0 becomes 6.0 - 2 pi = -0.283, and 0.5 +
    // 0.283 = 0.783. Taking the plain difference would give -5.5.
    const float turn = 0.5f - (6.0f - 2 * kPi);
    ObjectSegment r = {};
    SetVector(r.point, 20, 1, 10);
    SetVector(r.inTangent, 1, 0, 0);
    DragSegmentRotate(&r, 0, &drag);
    ExpectVector(r.point, 10 + 10 * cosf(turn), 1, 10 - 10 * sinf(turn));
    ExpectVector(r.inTangent, cosf(turn), 0, -sinf(turn));
    // Equal start and current angles mean no turn, and the segment must then keep every byte, not
    // merely come out close.
    drag.currentAngle = 6.0f;
    ObjectSegment same = r;
    DragSegmentRotate(&r, 0, &drag);
    EXPECT_EQ(memcmp(&r, &same, sizeof r), 0);

    // No preview without a design that has settings.
    design_->settings = nullptr;
    drag.currentAngle = 1.0f;
    DragSegmentRotate(&r, 0, &drag);
    DragSegmentPoint(&r, 0, &drag);
    DragHandleResize(&r, 0, &drag);
    DragSegmentResize(&r, 0, &drag);
    EXPECT_EQ(memcmp(&r, &same, sizeof r), 0);
    // The settings go back before TearDown runs. The checks above are EXPECTs, so a failure does
    // not skip this line.
    design_->settings = settings_;
}

// ---- pair arithmetic ------------------------------------------------------------

TEST_F(TransformsTest, PairArithmetic)
{
    // The ratio is (current - reference) / (start - reference). Here start equals the reference,
    // so the divisor is 0 and the answer is 1, meaning no scaling. In the third call (5 - 20) /
    // (10 - 20) gives 1.5.
    EXPECT_FLOAT_EQ(ComputeScaleRatio(5, 7, 5), 1.0f);
    EXPECT_FLOAT_EQ(ComputeScaleRatio(4, 8, 0), 2.0f);
    EXPECT_FLOAT_EQ(ComputeScaleRatio(10, 5, 20), 1.5f);
    EXPECT_NEAR(ComputeAngleDelta(6.0f, 0.5f), 0.5f - (6.0f - 2 * kPi), 1e-5);
    EXPECT_NEAR(ComputeAngleDelta(6.0f, 0.5f), 0.783f, 1e-3);
    EXPECT_FLOAT_EQ(ComputeAngleDelta(0.5f, 1.5f), 1.0f);
    EXPECT_FLOAT_EQ(ComputeDelta(3, 10), 7.0f);
    float u = 3, v = 4;
    OffsetPoint2D(&u, &v, 1, -1);
    EXPECT_FLOAT_EQ(u, 4.0f);
    EXPECT_FLOAT_EQ(v, 3.0f);
    // From (4, 3) about (2, 1): u is 2 + 2 * 3 = 8 and v is 1 + 2 * 0.5 = 2.
    ScalePointAbout(&u, &v, 2, 1, 3, 0.5f);
    EXPECT_FLOAT_EQ(u, 8.0f);
    EXPECT_FLOAT_EQ(v, 2.0f);
    // One missing pointer cancels the whole call, so the coordinate that was given keeps its value
    // too.
    OffsetPoint2D(nullptr, &v, 1, 1);
    ScalePointAbout(&u, nullptr, 0, 0, 2, 2);
    EXPECT_FLOAT_EQ(u, 8.0f);
    EXPECT_FLOAT_EQ(v, 2.0f);
}

// ---- list operations --------------------------------------------------------------

TEST_F(TransformsTest, ListOperationsActOnEveryObjectOfTheChain)
{
    // Selecting a whole object needs a plan window and a tool that selects
    // whole objects.
    HWND plan = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(plan, nullptr);
    // The window and the tool are globals shared with other tests, so both are saved here and put
    // back at the end.
    HWND savedPlan = gPlanWindow;
    int16_t savedTool = gCurrentTool;
    gPlanWindow = plan;
    gCurrentTool = kSelectTool;
    FloorLayer* floor = NewFloorLayer(kFirstFloorName, 1, 1, nullptr);
    ASSERT_NE(floor, nullptr);
    AppendFloorLayer(floor);
    DesignObject* a = NewObject(kKindClosedPolygon, { { 1, 0, 1 }, { 2, 0, 2 } }, 0);
    DesignObject* b = NewObject(kKindClosedPolygon, { { 5, 0, 5 } }, 0);
    loose_.clear();  // the floor owns them now
    AddObjectToLayer(a, floor);
    AddObjectToLayer(b, floor);

    TransformRecord record = {};
    SetVector(record.move, 10, 0, 20);
    // The objects were built unselected, yet all their points move, and no segment is left
    // selected afterwards.
    MoveObjectsInList(a, &record);
    ExpectVector(At(a, 1)->point, 12, 0, 22);
    ExpectVector(b->firstSegment->point, 15, 0, 25);
    EXPECT_FALSE(IsAnySegmentSelected(a));
    EXPECT_FALSE(IsAnySegmentSelected(b));

    record.angle = kPi;
    SetVector(record.centre, 15, 0, 25);
    // The walk starts at the object given and goes on to the end of the chain. The object before
    // it keeps (11, 21), and this one lies on the centre of the turn, so it stays as well.
    RotateObjectsInList(b, &record);
    ExpectVector(b->firstSegment->point, 15, 0, 25);
    ExpectVector(a->firstSegment->point, 11, 0, 21);

    // The mirror line is x = 20 here, so x becomes 2 * 20 - x: 11 goes to 29 and 15 to 25, while z
    // stays.
    gMirrorCentre[0] = 20.0f;
    gMirrorCentre[1] = 0.0f;
    MirrorSelectedInList(a, 1);
    ExpectVector(a->firstSegment->point, 29, 0, 21);
    ExpectVector(b->firstSegment->point, 25, 0, 25);
    EXPECT_FALSE(IsAnySegmentSelected(a));

    // The nudge adds 2 to x in both objects and leaves z alone.
    NudgeObjectsInList(a, 2.0f, 3);
    ExpectVector(a->firstSegment->point, 31, 0, 21);
    ExpectVector(b->firstSegment->point, 27, 0, 25);

    // Command 5364 negates z in the plan, so 21 becomes -21 and 25 becomes -25.
    MirrorObjectsInList(a, 5364);
    ExpectVector(a->firstSegment->point, 31, 0, -21);
    ExpectVector(b->firstSegment->point, 27, 0, -25);
    // The mirror centre is a global as well and would otherwise carry over into later tests.
    gMirrorCentre[0] = gMirrorCentre[1] = 0.0f;
    DeleteFloorLayer(floor);
    gPlanWindow = savedPlan;
    gCurrentTool = savedTool;
    DestroyWindow(plan);
}

}  // namespace
