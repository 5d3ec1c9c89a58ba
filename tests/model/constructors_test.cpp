// The object factory: polygons with their contours and direction, the
// two-contour copy, plants, CAD shapes built from corners, the point-by-point
// polylines and curves, arcs, dimensions, value boxes, and what each refuses.
#include "model/model.h"
#include "model/kind_records.h"
#include "input/input.h"
#include "panes/panes.h"

#include <gtest/gtest.h>

#include "support/design_fixture.h"

#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

const int16_t kSelectTool = 200;

// Plain triple used for expected points, so a test can write a whole outline as nested braces and
// compare it with the float[3] of each segment.
struct P3 {
    float x, y, z;
};

// Each test gets a fresh design with one floor, the select tool and a top plan view. Objects made
// on floor_ are found through its object list, while tests put the ones that no floor lists into
// loose_ or free them themselves.
class ConstructorsTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        // An ASSERT inside a helper returns from that helper only. The wrapper makes SetUp stop as
        // well, so the later steps never run on a half-built design.
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        UseTool(kSelectTool);
        ASSERT_NO_FATAL_FAILURE(MakePlanWindow());
        UseTopPlanView();
        floor_ = AddFloor();
        // These two are globals and keep whatever the previous test left in them. A leftover
        // pending group or fill pattern would make results depend on test order.
        gPendingGroup = nullptr;
        gCurrentFillPattern = 1;
    }
    void TearDown() override
    {
        // Cleared before the design goes, so that the global does not keep pointing at a group of
        // a dropped design.
        gPendingGroup = nullptr;
        DropDesign();
    }

    // Copies the points out in list order, contour after contour, following only the next links.
    // The prev links and lastSegment need their own checks.
    static std::vector<P3> Points(const DesignObject* o)
    {
        std::vector<P3> points;
        for (const ObjectSegment* s = o->firstSegment; s; s = s->next)
            points.push_back({ s->point[0], s->point[1], s->point[2] });
        return points;
    }
    // Compares count first, then each coordinate. A wrong count ends only this helper, and the
    // calling test carries on. A tolerance of 0 demands equal values, though 0 and -0 still count
    // as equal.
    static void ExpectPoints(const DesignObject* o, const std::vector<P3>& expected,
                             float tolerance = 1e-4f)
    {
        std::vector<P3> points = Points(o);
        ASSERT_EQ(points.size(), expected.size());
        for (size_t i = 0; i < points.size(); i++) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(points[i].x, expected[i].x, tolerance);
            EXPECT_NEAR(points[i].y, expected[i].y, tolerance);
            EXPECT_NEAR(points[i].z, expected[i].z, tolerance);
        }
    }
    // Counts the links themselves, which makes it independent of the object's own segmentCount
    // field and lets a test check one against the other.
    static int SegmentCount(const DesignObject* o)
    {
        int n = 0;
        for (const ObjectSegment* s = o->firstSegment; s; s = s->next) n++;
        return n;
    }
    // Looks at the floor's top-level list only, so an object that hangs under a group as its child
    // is reported as not on the floor.
    bool OnFloor(const DesignObject* wanted) const
    {
        for (const DesignObject* o = floor_->firstObject; o; o = o->next)
            if (o == wanted) return true;
        return false;
    }
    // The angle in degrees of a point about a centre, as the factory counts
    // angles (counterclockwise with y growing downward).
    static float AngleAbout(const ObjectSegment* s, float cx, float cy)
    {
        // The y difference is negated because y grows downward: the point (0, -10) about (0, 0)
        // gives atan2f(10, 0), which is 90 degrees, straight up on the screen.
        float a = atan2f(-(s->point[1] - cy), s->point[0] - cx) * 57.29578f;
        // atan2f answers between -180 and 180. The negative half is moved up by a turn, so (0, 10)
        // becomes 270 instead of -90 and compares directly with start plus sweep.
        return a < 0 ? a + 360.0f : a;
    }

    FloorLayer* floor_ = nullptr;
};

// ---- styles, refusals ---------------------------------------------------------------

TEST_F(ConstructorsTest, CurrentStyleComesFromTheSettingsAndThePatternStrip)
{
    // Every channel gets a different value, so a swapped channel or pen and fill taken for each
    // other would show.
    const uint16_t pen[3] = { 1, 2, 3 };
    const uint16_t fill[3] = { 4, 5, 6 };
    memcpy(settings_->foregroundColor, pen, sizeof pen);
    memcpy(settings_->shapeFillColor, fill, sizeof fill);
    settings_->shapeLineWidth = 4;
    settings_->shapeLineStyle = 9;
    // The pattern comes from this global and not from the settings, unlike the colours, line width
    // and line style above.
    gCurrentFillPattern = 7;

    // The last argument chooses the style: 1 takes the current one, 0 the fixed defaults checked
    // further down.
    DesignObject* styled = CreateLineObject(0, 0, 10, 0, floor_, 1);
    ASSERT_NE(styled, nullptr);
    EXPECT_EQ(memcmp(styled->penColor, pen, sizeof pen), 0);
    EXPECT_EQ(memcmp(styled->fillColor, fill, sizeof fill), 0);
    EXPECT_FLOAT_EQ(styled->lineWidth, 4.0f);
    EXPECT_EQ(styled->lineStyle, 9);
    EXPECT_EQ(styled->fillPattern, 7);

    // The settings still hold the values from above, so this also proves that an unstyled object
    // ignores them: full-scale pen, zero fill, width 1, style 6 and no pattern.
    DesignObject* plain = CreateLineObject(0, 0, 10, 0, floor_, 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->penColor[0], 65535);
    EXPECT_EQ(plain->fillColor[0], 0);
    EXPECT_FLOAT_EQ(plain->lineWidth, 1.0f);
    EXPECT_EQ(plain->lineStyle, 6);
    EXPECT_EQ(plain->fillPattern, 0);
    EXPECT_EQ(plain->shown, 1);
}

TEST_F(ConstructorsTest, NullFloorsAndCoincidentPointsBuildNothing)
{
    // Two valid points, so that the refusals below come from the missing floor or the missing
    // array and not from the outline.
    const float p[6] = { 0, 0, 0, 10, 0, 0 };
    const float t[6] = {};
    EXPECT_EQ(CreatePolygonObject(p, nullptr, t, t, nullptr, nullptr, 2, nullptr, 1, 8, 1, 1),
              nullptr);
    // Here the floor is given, but the first of the per-point arrays is null. The first contour
    // cannot do without it, while the null second contour is allowed.
    EXPECT_EQ(CreatePolygonObject(p, nullptr, nullptr, t, nullptr, nullptr, 2, floor_, 1, 8, 1,
                                  1),
              nullptr);
    EXPECT_EQ(CreatePlantObject(nullptr, 1, 5), nullptr);
    EXPECT_EQ(CreateRectangleObject(0, 0, 10, 5, nullptr, 1), nullptr);
    // Both corners are the same point, which leaves nothing to draw. The same holds for the
    // circle, line and arc that follow.
    EXPECT_EQ(CreateRectangleObject(3, 3, 3, 3, floor_, 1), nullptr);
    EXPECT_EQ(CreateCircleObject(3, 3, 3, 3, floor_, 1), nullptr);
    EXPECT_EQ(CreateLineObject(3, 3, 3, 3, floor_, 1), nullptr);
    EXPECT_EQ(CreateArcObject(3, 3, 3, 3, 0, 90, floor_, 1), nullptr);
    // Refused for its null floor only. A multigon whose centre and corner coincide is built, as
    // its own test shows.
    EXPECT_EQ(CreateMultigonObject(0, 0, 10, 0, nullptr, 5, 1, 0), nullptr);
    EXPECT_EQ(CreateOffsetDimension(1, 1, 1, 1, 5, 5, floor_), nullptr);
    EXPECT_EQ(CreateLengthDimension(1, 1, 1, 1, 5, 5, floor_, 1), nullptr);
    EXPECT_EQ(CreateDiameterDimension(0, 0, 10, 0, nullptr), nullptr);
    EXPECT_EQ(CreateLeaderDimension(2, 2, 2, 2, 5, 5, floor_), nullptr);
    EXPECT_EQ(CreateThreePointDimension(2, 2, 2, 2, 5, 5, 6, 6, 7, 7, floor_), nullptr);
    // A refusal must also leave no trace: had any call linked its object before giving up, the
    // floor's list would not be empty.
    EXPECT_EQ(floor_->firstObject, nullptr);

    // Without settings the dimensions and the plant refuse at once.
    design_->settings = nullptr;
    // The floor is valid in these calls, so the missing settings are the one reason left to
    // refuse. The free arc takes no floor at all and still needs them.
    EXPECT_EQ(CreateDiameterDimension(0, 0, 10, 0, floor_), nullptr);
    EXPECT_EQ(CreatePlantObject(floor_, 1, 5), nullptr);
    EXPECT_EQ(CreateFreeArc90(0, 0, 10, 10, 0, 90, 0, 2), nullptr);
    // The checks above are EXPECTs, which do not return on failure, so this line is reached and
    // the design has its settings again for teardown.
    design_->settings = settings_;
}

// ---- polygons -----------------------------------------------------------------------

TEST_F(ConstructorsTest, PolygonWithASecondContourIsTurnedToFaceInward)
{
    // Both contours run clockwise as seen (y, here z, grows downward): the
    // inside lies to the right of the first edge, so both are reversed.
    const float p[12] = { 0, 0, 0, 10, 0, 0, 10, 0, 10, 0, 0, 10 };
    // The same square as the first contour, moved to y = 5. The differing y shows below which
    // contour a point belongs to.
    const float q[12] = { 0, 5, 0, 10, 5, 0, 10, 5, 10, 0, 5, 10 };
    const float t[12] = {};
    DesignObject* o = CreateClosedPolygon(p, q, t, t, t, t, 4, floor_, 0);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(OnFloor(o));
    EXPECT_EQ(o->kind, kKindClosedPolygon);
    EXPECT_EQ(o->closed, 1);
    EXPECT_EQ(o->contourCount, 2);
    EXPECT_EQ(o->segmentCount, 8);
    // Each contour is reversed within itself and the two keep their order. Point i of the second
    // therefore stays opposite point i of the first, and (0, 0, 10) still pairs with (0, 5, 10).
    ExpectPoints(o, { { 0, 0, 10 }, { 10, 0, 10 }, { 10, 0, 0 }, { 0, 0, 0 },
                      { 0, 5, 10 }, { 10, 5, 10 }, { 10, 5, 0 }, { 0, 5, 0 } });
    // The first contour lies at y = 0, so a maximum of 5 shows that the second contour is measured
    // too.
    EXPECT_FLOAT_EQ(o->worldBox[kWorldMaxY], 5.0f);

    // A second contour needs all three of its arrays; an open polyline is
    // never turned.
    DesignObject* line = CreateOpenPolyline(p, q, t, t, nullptr, t, 4, floor_, 0);
    // The call passes q but leaves out one of the arrays that belong to it, so q is dropped as a
    // whole: one contour of four points, in the order given.
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->kind, kKindOpenPolyline);
    EXPECT_EQ(line->contourCount, 1);
    ExpectPoints(line, { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 0, 10 }, { 0, 0, 10 } });
}

TEST_F(ConstructorsTest, ClosedPieceRunsInwardLikeThePolygonAndIsLinkedInOrder)
{
    // Clockwise and counterclockwise squares, a square smaller than the
    // probe's distance (its probe falls outside either way), and a circle of
    // 40 points (more than the side test keeps on the stack), each with a
    // raised copy as its second contour.
    auto raised = [](const std::vector<float>& p) {
        std::vector<float> q = p;
        // The floats run x, y, z, so the y values sit at 1, 4, 7 and so on. Subtracting raises the
        // copy because y grows downward.
        for (size_t i = 1; i < q.size(); i += 3) q[i] -= 7.0f;
        return q;
    };
    std::vector<float> circle;
    for (int i = 0; i < 40; i++) {
        const float a = -(float)i * 6.2831853f / 40.0f;
        circle.insert(circle.end(), { 50.0f * cosf(a), 0.0f, 50.0f * sinf(a) });
    }
    const std::vector<std::vector<float>> outlines = {
        { 0, 0, 0, 10, 0, 0, 10, 0, 10, 0, 0, 10 },
        { 0, 0, 0, 0, 0, 10, 10, 0, 10, 10, 0, 0 },
        { 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1 },
        circle,
    };
    for (size_t k = 0; k < outlines.size(); k++) {
        SCOPED_TRACE(k);
        const std::vector<float>& p = outlines[k];
        const std::vector<float> q = raised(p);
        // Three floats to a point: the squares' 12 floats make 4 points, the circle's 120 make 40.
        const int32_t n = (int32_t)(p.size() / 3);
        const std::vector<float> t(p.size(), 0.0f);
        // The polygon serves as the reference for the piece. It goes through the full constructor
        // and is linked to the floor, which the piece must not be.
        DesignObject* polygon =
            CreateClosedPolygon(p.data(), q.data(), t.data(), t.data(), t.data(), t.data(), n,
                                floor_, 0);
        DesignObject* piece = CreateClosedPiece(p.data(), q.data(), n, floor_);
        ASSERT_NE(polygon, nullptr);
        ASSERT_NE(piece, nullptr);
        // Off every floor's list, points in the polygon's order.
        EXPECT_FALSE(OnFloor(piece));
        // The floor is passed to the constructor, yet the piece does not record it.
        EXPECT_EQ(piece->floor, nullptr);
        EXPECT_EQ(piece->contourCount, 2);
        EXPECT_EQ(piece->segmentCount, 2 * n);
        const std::vector<P3> want = Points(polygon);
        // With a tolerance of 0 the piece must have the very same coordinates as the polygon, in
        // the same order.
        ExpectPoints(piece, want, 0.0f);
        // Walks forward with the previous segment in hand. The first segment must have a null
        // prev, and after the loop prev holds the last segment visited, which lastSegment must
        // equal.
        const ObjectSegment* prev = nullptr;
        for (const ObjectSegment* s = piece->firstSegment; s; prev = s, s = s->next)
            EXPECT_EQ(s->prev, prev);
        EXPECT_EQ(piece->lastSegment, prev);
        // The piece is on no floor's list and not in loose_, so it is freed here.
        FreeDesignObject(piece);
    }
    // The clockwise square is turned round, contour by contour.
    DesignObject* cw = CreateClosedPiece(outlines[0].data(), raised(outlines[0]).data(), 4, floor_);
    ASSERT_NE(cw, nullptr);
    ExpectPoints(cw, { { 0, 0, 10 }, { 10, 0, 10 }, { 10, 0, 0 }, { 0, 0, 0 },
                       { 0, -7, 10 }, { 10, -7, 10 }, { 10, -7, 0 }, { 0, -7, 0 } }, 0.0f);
    FreeDesignObject(cw);
}

namespace {

// An object's bytes and its points' bytes with the links, owners and
// run-wide ids left out: what two makings of the same piece must share.
std::vector<unsigned char> PieceBytes(const DesignObject* o)
{
    // Copied with memcpy rather than member by member, so padding bytes come along unchanged and
    // take part in the comparison too.
    DesignObject copy;
    memcpy(&copy, o, sizeof copy);
    // Addresses differ between two objects even if everything else agrees, so every pointer is set
    // to null in the copy. The source object is left untouched.
    copy.prev = copy.next = copy.firstChild = copy.owner = copy.firstPart = nullptr;
    copy.firstSegment = copy.lastSegment = nullptr;
    copy.floor = nullptr;
    copy.kindData = copy.image = copy.nameBlock = nullptr;
    copy.plantInfo = nullptr;
    copy.name = nullptr;
    const unsigned char* b = (const unsigned char*)&copy;
    std::vector<unsigned char> bytes(b, b + sizeof copy);
    // The walk starts from the source, because the copy's own firstSegment has just been cleared.
    for (const ObjectSegment* s = o->firstSegment; s; s = s->next) {
        ObjectSegment point;
        memcpy(&point, s, sizeof point);
        point.prev = point.next = nullptr;
        point.owner = nullptr;
        point.sideA = point.sideB = nullptr;
        // Each new segment gets its own id, so the ids of two equal pieces differ.
        point.id = 0;
        b = (const unsigned char*)&point;
        // Points are appended in list order, so a different order or a different number of points
        // makes the result unequal as well.
        bytes.insert(bytes.end(), b, b + sizeof point);
    }
    return bytes;
}

}  // namespace

TEST_F(ConstructorsTest, AFinishedPieceIsTheClosedPieceMeasuredAndGivenItsSet)
{
    // Outlines of every shape the texture passes and the boxes tell apart,
    // each alone and with a second contour below it: squares both ways
    // round, a sloped rail, one and two points, upright pieces in the x-y
    // and z-y planes, a point repeated (no extent at all), signed zeros,
    // 32 points (the most finished in two walks) and a circle of 40 (made
    // pass by pass).
    auto lowered = [](const std::vector<float>& p) {
        std::vector<float> q = p;
        // Adding to y lowers the copy, since y grows downward. This is the opposite direction to
        // the raised copy of the previous test.
        for (size_t i = 1; i < q.size(); i += 3) q[i] += 9.5f;
        return q;
    };
    auto circle = [](int n, float r) {
        std::vector<float> c;
        for (int i = 0; i < n; i++) {
            // Each point also lies 0.25 further down than the one before, so the outline is not
            // flat: for 32 points y runs from -40 to -32.25.
            const float a = (float)i * 6.2831853f / (float)n;
            c.insert(c.end(), { 300.0f + r * cosf(a), -40.0f + 0.25f * (float)i,
                                -120.0f + r * sinf(a) });
        }
        return c;
    };
    // Negative zero equals zero under ==, but its sign bit differs. Only the byte comparisons
    // below can tell whether a piece keeps the same zeros as its reference.
    const float nz = -0.0f;
    const std::vector<std::vector<float>> outlines = {
        { 0, 0, 0, 10, 0, 0, 10, 0, 10, 0, 0, 10 },
        { 0, 0, 0, 0, 0, 10, 10, 0, 10, 10, 0, 0 },
        { 12.5f, -30, 7, 80.25f, -61, 9, 80.25f, -61, 13, 12.5f, -30, 11 },
        { 5, -3, 8 },
        { 5, -3, 8, 25, -3, 1 },
        { 0, 0, 50, 10, 0, 50, 10, -60, 50, 0, -60, 50 },
        { 50, 0, 0, 50, 0, 10, 50, -60, 10, 50, -60, 0 },
        { 7, 7, 7, 7, 7, 7, 7, 7, 7 },
        { 0, nz, 0, nz, 0, 5, 3, nz, nz, nz, 0, nz },
        circle(32, 75.0f),
        circle(40, 50.0f),
    };
    // The cameras the boxes and the facing are taken through: the plan
    // view at the design's zoom, an oblique one at no zoom with its eye
    // moved, and one in perspective at a zoom of 2.5.
    struct Camera {
        float tilt, turn;
        float zoom;
        uint8_t perspective;
        float eye[3];
    };
    const Camera cameras[] = {
        { 0.0f, 0.0f, 0.6f, 0, { 0, 0, 0 } },
        { 20.0f, 330.0f, 1.0f, 0, { 13, -7, 22 } },
        { 35.0f, 110.0f, 2.5f, 1, { -40, 18, 5 } },
    };
    testing_support::ScopedViewCamera savedCamera;
    // The zoom lives in the design's settings and not in the camera globals, so it is remembered
    // here and put back after the loops.
    const float savedZoom = gCurrentDesign->settings->viewZoom;

    // Distinct values, one of them negative and one at the top of the 16-bit range, so that a
    // field cut short or mixed up shows in the comparison.
    PieceSet set = {};
    set.material = 2206;
    set.colour[0] = 0x1234;
    set.colour[1] = 0xFFFF;
    set.colour[2] = 7;
    set.scales[0] = 85;
    set.scales[1] = -3;
    for (const Camera& camera : cameras) {
        SCOPED_TRACE(camera.tilt);
        // Zoom, perspective and eye have to be in place before the pieces are made, because view
        // box and facing are worked out during their making.
        gCurrentDesign->settings->viewZoom = camera.zoom;
        gViewPerspective = camera.perspective;
        gPerspectiveDistance = 900.0f;
        gPerspectiveScale = 1.25f;
        memcpy(gViewEye, camera.eye, sizeof gViewEye);
        // Fills in the sines and cosines of tilt and turn. They are shared globals, so both ways
        // of making a piece see the same camera.
        SetUpViewCamera(camera.tilt, camera.turn, &gViewTiltCos, &gViewTiltSin, &gViewTurnCos,
                        &gViewTurnSin, camera.perspective);
        for (size_t k = 0; k < outlines.size(); k++) {
            for (bool two : { true, false }) {
                SCOPED_TRACE(testing::Message() << "outline " << k << (two ? " of two" : ""));
                const std::vector<float>& p = outlines[k];
                const std::vector<float> q = lowered(p);
                const int32_t n = (int32_t)(p.size() / 3);
                // The reference is made in separate steps: build the closed piece, measure its
                // bounds, apply the set. CreateFinishedPiece must reach the same result in one
                // call.
                DesignObject* want = CreateClosedPiece(p.data(), two ? q.data() : nullptr, n,
                                                       floor_);
                ASSERT_NE(want, nullptr);
                UpdateObjectBounds(want);
                ApplyPieceSet(want, set);
                DesignObject* got = CreateFinishedPiece(p.data(), two ? q.data() : nullptr, n,
                                                        floor_, set);
                ASSERT_NE(got, nullptr);
                EXPECT_EQ(got->floor, nullptr);
                EXPECT_FALSE(OnFloor(got));
                // An assertion, because the paired walk further down stops at the shorter list and
                // would otherwise pass over missing points.
                ASSERT_EQ(SegmentCount(got), (two ? 2 : 1) * n);
                EXPECT_EQ(got->segmentCount, (two ? 2 : 1) * n);
                const ObjectSegment* prev = nullptr;
                for (const ObjectSegment* s = got->firstSegment; s; prev = s, s = s->next) {
                    EXPECT_EQ(s->prev, prev);
                    EXPECT_EQ(s->owner, got);
                }
                EXPECT_EQ(got->lastSegment, prev);
                // The values a user sees, named for a readable failure,
                // then every byte.
                for (int i = 0; i < 4; i++) {
                    // EXPECT_EQ and not EXPECT_FLOAT_EQ: a difference in the last bit already
                    // counts as a failure.
                    EXPECT_EQ(got->viewBox[i], want->viewBox[i]) << i;
                    EXPECT_EQ(got->textureExtentsA[i], want->textureExtentsA[i]) << i;
                }
                for (int i = 0; i < 6; i++) EXPECT_EQ(got->worldBox[i], want->worldBox[i]) << i;
                EXPECT_EQ(got->textureAxis, want->textureAxis);
                EXPECT_EQ(got->facing, want->facing);
                for (const ObjectSegment *s = got->firstSegment, *w = want->firstSegment; s && w;
                     s = s->next, w = w->next) {
                    EXPECT_EQ(s->u, w->u);
                    EXPECT_EQ(s->v, w->v);
                    EXPECT_EQ(s->scaleU, w->scaleU);
                    EXPECT_EQ(s->scaleV, w->scaleV);
                    // Checked against the set itself and not against the reference, so a set that
                    // failed to arrive in both pieces is caught too.
                    EXPECT_EQ(s->materialB, set.material);
                    EXPECT_EQ(s->percentB[1], set.scales[1]);
                }
                // Compared inside EXPECT_TRUE so that a failure does not print two long byte
                // lists. The named checks above tell which value is off.
                EXPECT_TRUE(PieceBytes(got) == PieceBytes(want));
                // The boxes are those of the general walks too.
                float view[4], world[6];
                // A second check that does not rely on the reference: the finished piece is
                // measured again by the general functions, each starting from an empty box, and
                // must give the stored boxes byte for byte.
                SetEmptyViewBox(view);
                MeasureObjectView(got, 0, view, 0, 0);
                SetEmptyBox3D(world);
                MeasureObject3D(got, 0, world, 0);
                EXPECT_EQ(memcmp(view, got->viewBox, sizeof view), 0);
                EXPECT_EQ(memcmp(world, got->worldBox, sizeof world), 0);
                // Both pieces are on no floor's list, so each pass frees its own pair.
                FreeDesignObject(got);
                FreeDesignObject(want);
            }
        }
    }

    gCurrentDesign->settings->viewZoom = savedZoom;
}

TEST_F(ConstructorsTest, RecreateAsPolygonGivesTwoContoursAndFreesTheSource)
{
    const uint16_t black[3] = {};
    // The group is put together by hand, since the source has to be a child with an owner before
    // it is recreated.
    DesignObject* owner = CreateDesignObject(kKindGroup, 0, 1, black, black, 1, 6, 0, nullptr,
                                             nullptr, nullptr, nullptr, floor_, nullptr);
    AddObjectToLayer(owner, floor_);
    // Phase 1 starts the polyline at its first point, and the two calls with phase 2 add one point
    // each.
    DesignObject* source = CreatePolylineObject(nullptr, 0, 0, 0, floor_, 1, 0);
    ASSERT_NE(source, nullptr);
    CreatePolylineObject(source, 10, 0, 0, floor_, 2, 0);
    CreatePolylineObject(source, 10, 0, 10, floor_, 2, 0);
    source->kind = kKindDoorWindowPieceFirst;
    // The polyline was linked to the floor when it was started. It must leave that list before it
    // becomes the group's child, or it would be reachable from two places.
    UnlinkObject(source);
    source->owner = owner;
    owner->firstChild = source;

    DesignObject* copy = RecreateAsPolygon(source, 2, 3);
    ASSERT_NE(copy, nullptr);
    // The copy names the group as its owner, but neither the group's child list nor the floor
    // holds it, so it is noted in loose_.
    loose_.push_back(copy);
    EXPECT_EQ(owner->firstChild, nullptr);   // the source is gone
    EXPECT_EQ(copy->kind, kKindDoorWindowPieceFirst);
    EXPECT_EQ(copy->owner, owner);
    EXPECT_EQ(copy->faceFlag, 0);
    EXPECT_EQ(copy->closed, 0);
    EXPECT_EQ(copy->contourCount, 2);
    EXPECT_EQ(copy->segmentCount, 6);
    // The second contour is the first moved by -2 in x and -3 in z, the negated arguments of the
    // call: (10, 0, 10) becomes (8, 0, 7).
    ExpectPoints(copy, { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 0, 10 },
                         { -2, 0, -3 }, { 8, 0, -3 }, { 8, 0, 7 } });
    EXPECT_FALSE(OnFloor(copy));
}

// ---- plants -------------------------------------------------------------------------

TEST_F(ConstructorsTest, PlantStandsAtTheOriginOnItsFloorBase)
{
    FloorLayer* second = NewFloorLayer(kSecondFloorName, 1, 1, nullptr);
    AppendFloorLayer(second);
    // The plant goes on the second floor, whose base lies at the height of the first. This 120 is
    // the y that the plant's points are expected to have.
    floor_->height = 120.0f;
    settings_->growthProjectionAge = 7.0f;
    settings_->workingPlans = kPlanLandscape;

    // 321 is the material and lands in both material fields of every segment.
    DesignObject* plant = CreatePlantObject(second, 1, 321);
    ASSERT_NE(plant, nullptr);
    EXPECT_EQ(plant->kind, kKindPlant);
    EXPECT_EQ(plant->floor, second);
    EXPECT_EQ(second->firstObject, plant);
    EXPECT_EQ(plant->planMask, kPlanLandscape);
    EXPECT_FLOAT_EQ(plant->plantAge, 7.0f);
    EXPECT_EQ(plant->fillPattern, 0);
    EXPECT_EQ(plant->floatAboveTopography, 1);
    ASSERT_NE(plant->plantInfo, nullptr);
    // The width at its age: an empty description grows to nothing.
    float width = -1.0f, height = -1.0f;
    // The side of the square is asked from the growth function, so points and function must agree.
    // At width 0 all four points coincide at (0, 120, 0), and the plant is still created.
    ComputePlantSizeAtAge(plant, &width, &height, 0);
    ExpectPoints(plant, { { 0, 120, 0 }, { width, 120, 0 }, { width, 120, width },
                          { 0, 120, width } });
    for (ObjectSegment* s = plant->firstSegment; s; s = s->next) {
        EXPECT_EQ(s->materialA, 321);
        EXPECT_EQ(s->materialB, 321);
    }
    EXPECT_FLOAT_EQ(plant->worldBox[kWorldMinY], 120.0f);
}

// ---- CAD shapes -----------------------------------------------------------------------

TEST_F(ConstructorsTest, RectangleHasItsCornersAndACornerBox)
{
    DesignObject* o = CreateRectangleObject(0, 0, 10, 5, floor_, 1);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(OnFloor(o));
    EXPECT_EQ(o->kind, kKindRectangle);
    EXPECT_EQ(o->closed, 1);
    EXPECT_EQ(o->contourCount, 1);
    ExpectPoints(o, { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 5, 0 }, { 0, 5, 0 } });
    EXPECT_FLOAT_EQ(o->viewBox[kBoxTop], 0.0f);
    EXPECT_FLOAT_EQ(o->viewBox[kBoxLeft], 0.0f);
    EXPECT_FLOAT_EQ(o->viewBox[kBoxBottom], 5.0f);
    EXPECT_FLOAT_EQ(o->viewBox[kBoxRight], 10.0f);
    // Only the view box is filled in for these flat shapes, and the world box stays at zero.
    for (float v : o->worldBox) EXPECT_EQ(v, 0.0f);
    for (ObjectSegment* s = o->firstSegment; s; s = s->next) {
        EXPECT_EQ(s->kind, kSegmentPoint);
        EXPECT_EQ(s->selected, 1);
    }

    // The corner box is put in order and rounded.
    DesignObject* reversed = CreateLineObject(10.4f, 7.6f, 2.2f, 1.5f, floor_, 0);
    // The corners come in as right, bottom, left, top. Ordered and rounded, 1.5 and 2.2 both give
    // 2, 7.6 gives 8 and 10.4 gives 10.
    ASSERT_NE(reversed, nullptr);
    EXPECT_FLOAT_EQ(reversed->viewBox[kBoxTop], 2.0f);
    EXPECT_FLOAT_EQ(reversed->viewBox[kBoxLeft], 2.0f);
    EXPECT_FLOAT_EQ(reversed->viewBox[kBoxBottom], 8.0f);
    EXPECT_FLOAT_EQ(reversed->viewBox[kBoxRight], 10.0f);
}

TEST_F(ConstructorsTest, CircleIsFourHermiteQuartersInscribedInItsBox)
{
    // The usual cubic approximation of a quarter circle has Bezier handles of 4/3 * r * tan(pi/8).
    // A Hermite tangent is three times the handle, which gives 4 * 10 * 0.41421 = 16.569.
    const float k = 4.0f * 10.0f * tanf(3.14159265f / 8.0f);   // 16.569
    DesignObject* circle = CreateCircleObject(0, 0, 20, 20, floor_, 1);
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(OnFloor(circle));
    EXPECT_EQ(circle->kind, kKindCircle);
    // The points are the middles of the box's sides, beginning at the top and going clockwise as
    // seen.
    ExpectPoints(circle, { { 10, 0, 0 }, { 20, 10, 0 }, { 10, 20, 0 }, { 0, 10, 0 } });
    const float tangents[4][2] = { { k, 0 }, { 0, k }, { -k, 0 }, { 0, -k } };
    int i = 0;
    for (ObjectSegment* s = circle->firstSegment; s; s = s->next, i++) {
        EXPECT_NEAR(s->outTangent[0], tangents[i][0], 1e-3);
        EXPECT_NEAR(s->outTangent[1], tangents[i][1], 1e-3);
        // Equal tangents on both sides of a point let neighbouring quarters join without a kink.
        EXPECT_EQ(memcmp(s->inTangent, s->outTangent, sizeof s->inTangent), 0);
    }
    EXPECT_NEAR(k, 16.569f, 1e-3);
    for (float v : circle->worldBox) EXPECT_EQ(v, 0.0f);

    // A wide box: radius 10, x unscaled, y offsets halved; the corners may
    // come in any order.
    for (DesignObject* e : { CreateCircleObject(0, 0, 20, 10, floor_, 1),
                             CreateCircleObject(20, 10, 0, 0, floor_, 1) }) {
        ASSERT_NE(e, nullptr);
        // The centre is (10, 5). The y offsets of 10 shrink to 5, so top and bottom land at 0 and
        // 10 while x keeps its full radius.
        ExpectPoints(e, { { 10, 0, 0 }, { 20, 5, 0 }, { 10, 10, 0 }, { 0, 5, 0 } });
        // The second point's tangent is vertical and is halved with the y offsets: 16.569 / 2 =
        // 8.28.
        EXPECT_NEAR(e->firstSegment->next->outTangent[1], k / 2, 1e-3);
    }

    // A box of no height or no width holds no circle.
    EXPECT_EQ(CreateCircleObject(0, 0, 20, 0, floor_, 1), nullptr);
    EXPECT_EQ(CreateCircleObject(5, 0, 5, 20, floor_, 1), nullptr);
}

TEST_F(ConstructorsTest, MultigonStepsCounterclockwiseFromTheCorner)
{
    DesignObject* square = CreateMultigonObject(0, 0, 10, 0, floor_, 4, 1, 3);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->kind, kKindMultigon);
    EXPECT_EQ(square->closed, 1);
    // The centre is (0, 0) and the given corner (10, 0). Four sides make steps of 90 degrees, the
    // first leading to (0, -10), which is up on the screen. The given corner comes last, and the
    // final argument 3 becomes every z.
    ExpectPoints(square, { { 0, -10, 3 }, { -10, 0, 3 }, { 0, 10, 3 }, { 10, 0, 3 } });
    // The corner box rounds by adding 0.5 and truncating toward zero.
    EXPECT_FLOAT_EQ(square->viewBox[kBoxLeft], -9.0f);
    // -10 + 0.5 = -9.5 is cut to -9, while 10 + 0.5 = 10.5 is cut to 10, so the box is not
    // symmetric about the centre.
    EXPECT_FLOAT_EQ(square->viewBox[kBoxTop], -9.0f);
    EXPECT_FLOAT_EQ(square->viewBox[kBoxBottom], 10.0f);

    // Centre and corner coincide, so the radius is 0. The object is built all the same, with all
    // six points on the centre.
    DesignObject* point = CreateMultigonObject(4, 5, 4, 5, floor_, 6, 1, 0);
    ASSERT_NE(point, nullptr);
    ExpectPoints(point, std::vector<P3>(6, P3{ 4, 5, 0 }));

    // Fewer than three sides make no polygon (and no division by zero).
    EXPECT_EQ(CreateMultigonObject(0, 0, 10, 0, floor_, 2, 1, 0), nullptr);
    EXPECT_EQ(CreateMultigonObject(0, 0, 10, 0, floor_, 0, 1, 0), nullptr);
    EXPECT_EQ(CreateMultigonObject(0, 0, 10, 0, floor_, -4, 1, 0), nullptr);
}

TEST_F(ConstructorsTest, PolylineAndCurveAreBuiltInPhases)
{
    settings_->workingPlans = kPlanHvac;
    DesignObject* line = CreatePolylineObject(nullptr, 0, 0, 0, floor_, 1, 1);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->kind, kKindOpenPolyline);
    EXPECT_EQ(line->planMask, kPlanHvac);
    // Points stay unselected while the line is being drawn. The closing phase 3 selects them.
    EXPECT_EQ(line->firstSegment->selected, 0);
    EXPECT_EQ(CreatePolylineObject(line, 10, 0, 0, floor_, 2, 1), line);
    // The world box follows with each added point and does not wait for the last phase.
    EXPECT_FLOAT_EQ(line->worldBox[kWorldMaxX], 10.0f);
    // Phase 4 is not known. The call answers null and must leave the two existing points alone, as
    // the count after it shows.
    EXPECT_EQ(CreatePolylineObject(line, 0, 0, 0, floor_, 4, 1), nullptr);
    EXPECT_EQ(SegmentCount(line), 2);
    EXPECT_EQ(CreatePolylineObject(line, 0, 0, 0, floor_, 3, 1), line);
    EXPECT_TRUE(IsAnySegmentSelected(line));
    // A null floor is refused even when the line to extend already exists.
    EXPECT_EQ(CreatePolylineObject(line, 0, 0, 0, nullptr, 2, 1), nullptr);

    // A curve of three points is smoothed in the view pair on its last phase.
    DesignObject* curve = CreateCurveObject(nullptr, 0, 0, 0, floor_, 1, 1, 1);
    ASSERT_NE(curve, nullptr);
    // The working plan is still set from the polyline above, yet a curve does not take it over.
    EXPECT_EQ(curve->planMask, 0);
    CreateCurveObject(curve, 10, 0, 0, floor_, 2, 1, 1);
    CreateCurveObject(curve, 20, 0, 10, floor_, 2, 1, 1);
    EXPECT_EQ(CreateCurveObject(curve, 0, 0, 0, floor_, 4, 1, 1), nullptr);
    EXPECT_EQ(CreateCurveObject(curve, 0, 0, 0, floor_, 3, 1, 1), curve);
    ObjectSegment* middle = curve->firstSegment->next;
    // The setting holds tenths. The middle tangent is this tension times the step from the point
    // before to the point after, here from (0, 0) to (20, 10) in x and z.
    const float tension = settings_->smoothingTension / 10.0f;
    EXPECT_NEAR(middle->outTangent[0], tension * 20.0f, 1e-4);
    EXPECT_NEAR(middle->outTangent[2], tension * 10.0f, 1e-4);
    // An end point has a neighbour on one side only, and its tangent stays zero.
    EXPECT_FLOAT_EQ(curve->firstSegment->outTangent[0], 0.0f);
}

// ---- arcs ---------------------------------------------------------------------------

TEST_F(ConstructorsTest, ArcPiecesRunFromTheEndAngleBackToTheStart)
{
    struct Case {
        float sweep;
        // Counts the points on the arc itself. The centre that follows them in the list is extra.
        int arcPoints;
    };
    const Case cases[] = { { 90, 3 }, { 89, 2 }, { 180, 4 }, { 45, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sweep);
        DesignObject* arc = CreateArcObject(-10, -10, 10, 10, 30, c.sweep, floor_, 1);
        ASSERT_NE(arc, nullptr);
        EXPECT_TRUE(OnFloor(arc));
        EXPECT_EQ(arc->kind, kKindArc);
        EXPECT_EQ(arc->closed, 0);
        // An assertion, because the loop below needs at least one segment and divides the sweep by
        // the number of pieces.
        ASSERT_EQ(SegmentCount(arc), c.arcPoints + 1);
        int i = 0;
        const ObjectSegment* s = arc->firstSegment;
        // Stops while s still has no successor, which leaves s on the last segment, the centre,
        // for the checks after the loop.
        for (; s->next; s = s->next, i++) {
            EXPECT_EQ(s->kind, 5);
            EXPECT_NEAR(hypotf(s->point[0], s->point[1]), 10.0f, 1e-3);
            // Starting at 30 with a sweep of 90, the three points stand at 120, 75 and 30 degrees.
            // The sweep of 180 with four points has steps of 60.
            float expected = 30 + c.sweep - i * c.sweep / (c.arcPoints - 1);
            EXPECT_NEAR(AngleAbout(s, 0, 0), expected, 1e-2);
        }
        EXPECT_EQ(s->kind, 4);   // the centre closes the list
        EXPECT_FLOAT_EQ(s->point[0], 0.0f);
        EXPECT_FLOAT_EQ(s->point[1], 0.0f);
    }
    EXPECT_EQ(settings_->viewKind, 2);   // restored after each arc

    // No sweep: no points, and not on the floor.
    DesignObject* empty = CreateArcObject(0, 0, 10, 10, 0, 0, floor_, 1);
    // Unlike a refusal, a zero sweep does return an object. It is empty and not linked to the
    // floor, so it goes into loose_.
    ASSERT_NE(empty, nullptr);
    loose_.push_back(empty);
    EXPECT_EQ(empty->firstSegment, nullptr);
    EXPECT_FALSE(OnFloor(empty));

    // A box of zero width or height holds no arc.
    EXPECT_EQ(CreateArcObject(0, 0, 0, 10, 0, 90, floor_, 1), nullptr);
}

TEST_F(ConstructorsTest, EllipticArcAndFreeArc)
{
    // A box twice as wide as high: x keeps the radius, y is halved.
    DesignObject* arc = CreateArcObject(0, 0, 20, 10, 0, 90, floor_, 1);
    ASSERT_NE(arc, nullptr);
    // The angles are 90, 45 and 0 about the centre (10, 5). At 45 degrees x is 10 + 7.07 and y is
    // 5 - 3.54, the offset 7.07 being halved. The last point is the centre.
    ExpectPoints(arc, { { 10, 0, 0 }, { 10 + 10 * 0.70710678f, 5 - 5 * 0.70710678f, 0 },
                        { 20, 5, 0 }, { 10, 5, 0 } },
                 1e-3f);

    // A free arc of one 90-degree piece, laid into the plan, on no floor.
    DesignObject* free = CreateFreeArc(-10, -10, 10, 10, 0, 90, 7, 2, 90);
    ASSERT_NE(free, nullptr);
    loose_.push_back(free);
    EXPECT_FALSE(OnFloor(free));
    EXPECT_EQ(free->floor, nullptr);
    EXPECT_EQ(free->penColor[0], 65535);
    // In the plan the y of the arc becomes z, and the argument 7 becomes y: (0, -10) turns into
    // (0, 7, -10). A free arc has no centre point at its end.
    ExpectPoints(free, { { 0, 7, -10 }, { 10, 7, 0 } }, 1e-3f);
    EXPECT_NEAR(free->worldBox[kWorldMinZ], -10.0f, 1e-3);

    DesignObject* pieces = CreateFreeArc90(-10, -10, 10, 10, 0, 180, 0, 1);
    ASSERT_NE(pieces, nullptr);
    loose_.push_back(pieces);
    // A sweep of 180 in pieces of 90 makes two pieces, hence three points.
    EXPECT_EQ(SegmentCount(pieces), 3);
    // The last argument is the largest piece in degrees. A size of 0 could never fill the sweep,
    // so no arc is made.
    EXPECT_EQ(CreateFreeArc(-10, -10, 10, 10, 0, 90, 0, 1, 0), nullptr);
}

// A free arc's pieces are bounded whatever it is asked: a sweep beyond one
// turn goes round once, pieces finer than the curve steps give way to them,
// and angles that are no numbers make no arc.
TEST_F(ConstructorsTest, FreeArcPiecesAreBoundedByOneTurnAndTheCurveSteps)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Sets the limit for the fine cases below: at most 10 pieces to each 90 degrees, so a full
    // turn ends at 40 pieces and 41 points.
    settings_->curveSteps = 10;
    struct Case {
        const char* name;
        float start, sweep, largest;
        int points;        // -1: no arc
    };
    // A sweep beyond one turn counts as one: four pieces of 90 and 5 points, the first and last at
    // the same place. Pieces of one degree over 90 would need 91 points but stop at 10 + 1 = 11.
    // An infinite piece size just means one piece.
    const Case cases[] = {
        { "the fuzzed sweep", 0.0f, -8.05e9f, 90.0f, 5 },
        { "the widest float", 0.0f, 3.4e38f, 90.0f, 5 },
        { "two turns", 0.0f, 720.0f, 90.0f, 5 },
        { "one turn", 0.0f, 360.0f, 90.0f, 5 },
        { "a far start", -8.05e9f, 90.0f, 90.0f, 2 },
        { "pieces of a thousandth of a degree", 0.0f, 360.0f, 0.001f, 41 },
        { "pieces of a degree", 0.0f, 90.0f, 1.0f, 11 },
        { "a sweep that is no number", 0.0f, nan, 90.0f, -1 },
        { "an infinite start", inf, 90.0f, 90.0f, -1 },
        { "an infinite sweep", 0.0f, -inf, 90.0f, -1 },
        { "an infinite piece", 0.0f, 90.0f, inf, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignObject* arc = CreateFreeArc(-10, -10, 10, 10, c.start, c.sweep, 0, 1, c.largest);
        // Handled before the push below, so that no null pointer gets into loose_.
        if (c.points < 0) {
            EXPECT_EQ(arc, nullptr);
            continue;
        }
        ASSERT_NE(arc, nullptr);
        loose_.push_back(arc);
        EXPECT_EQ(SegmentCount(arc), c.points);
        // Every point lies on the circle.
        for (ObjectSegment* s = arc->firstSegment; s; s = s->next)
            EXPECT_NEAR(hypotf(s->point[0], s->point[1]), 10.0f, 0.01f);
    }
}

// ---- dimensions ---------------------------------------------------------------------

TEST_F(ConstructorsTest, OffsetDimensionPicksTheSideOfItsOffsetPoint)
{
    settings_->workingPlans = kPlanElectrical;
    // In the plan the y of the construction becomes z.
    DesignObject* below = CreateOffsetDimension(0, 0, 10, 0, 5, 4, floor_);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->kind, 143);
    EXPECT_EQ(below->planMask, kPlanElectrical);
    // The points run from the second measured point out to the offset line, along it and back to
    // the first. The offset is the distance of (5, 4) from the measured line, 4, and the 5 has no
    // influence.
    ExpectPoints(below, { { 10, 0, 0 }, { 10, 0, 4 }, { 0, 0, 4 }, { 0, 0, 0 } });
    EXPECT_FLOAT_EQ(below->worldBox[kWorldMaxZ], 4.0f);

    DesignObject* above = CreateOffsetDimension(0, 0, 10, 0, 5, -3, floor_);
    ASSERT_NE(above, nullptr);
    // The offset keeps its sign, so the dimension follows its offset point to the other side.
    ExpectPoints(above, { { 10, 0, 0 }, { 10, 0, -3 }, { 0, 0, -3 }, { 0, 0, 0 } });

    // On the line: no offset.
    DesignObject* on = CreateOffsetDimension(0, 0, 10, 0, 5, 0, floor_);
    // An offset of zero is accepted: the outer points fall onto the measured ones. Only coincident
    // measured points are refused.
    ASSERT_NE(on, nullptr);
    ExpectPoints(on, { { 10, 0, 0 }, { 10, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } });

    // In a front view the shape stays in x and y.
    settings_->viewKind = 1;
    DesignObject* front = CreateOffsetDimension(0, 0, 10, 0, 5, 4, floor_);
    ASSERT_NE(front, nullptr);
    ExpectPoints(front, { { 10, 0, 0 }, { 10, 4, 0 }, { 0, 4, 0 }, { 0, 0, 0 } });
}

TEST_F(ConstructorsTest, PlanDimensionsLieInTheFloorPlan)
{
    settings_->workingPlans = kPlanFloor;
    DesignObject* alongZ = CreateLengthDimension(1, 2, 3, 8, 20, 30, floor_, 1);
    ASSERT_NE(alongZ, nullptr);
    EXPECT_EQ(alongZ->kind, 141);
    // With the flag at 1 the length runs along z, from 2 to 8, and the dimension line stands at x
    // = 20. The 30 is not used.
    ExpectPoints(alongZ, { { 3, 0, 8 }, { 20, 0, 8 }, { 20, 0, 2 }, { 1, 0, 2 } });
    DesignObject* alongX = CreateLengthDimension(1, 2, 3, 8, 20, 30, floor_, 0);
    ASSERT_NE(alongX, nullptr);
    EXPECT_EQ(alongX->kind, 142);
    // With the flag at 0 the length runs along x, from 1 to 3, and the line stands at z = 30. This
    // time the 20 is not used.
    ExpectPoints(alongX, { { 3, 0, 8 }, { 3, 0, 30 }, { 1, 0, 30 }, { 1, 0, 2 } });

    DesignObject* diameter = CreateDiameterDimension(1, 2, 3, 4, floor_);
    ASSERT_NE(diameter, nullptr);
    EXPECT_EQ(diameter->kind, 104);
    ExpectPoints(diameter, { { 1, 0, 2 }, { 3, 0, 4 } });
    DesignObject* leader = CreateLeaderDimension(1, 2, 3, 4, 5, 6, floor_);
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(leader->kind, 108);
    EXPECT_EQ(SegmentCount(leader), 3);
    DesignObject* three = CreateThreePointDimension(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, floor_);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->kind, 103);
    // Five coordinate pairs go in and four points come out: the last pair, 9 and 10, does not
    // become a point.
    ExpectPoints(three, { { 1, 0, 2 }, { 3, 0, 4 }, { 5, 0, 6 }, { 7, 0, 8 } });

    for (DesignObject* d : { alongZ, alongX, diameter, leader, three }) {
        EXPECT_TRUE(OnFloor(d));
        EXPECT_EQ(d->planMask, kPlanFloor);
        EXPECT_FLOAT_EQ(d->lineWidth, 1.0f);
        // Six bytes are the three 16-bit colour channels.
        EXPECT_EQ(memcmp(d->penColor, settings_->foregroundColor, 6), 0);
    }
}

// ---- value boxes ----------------------------------------------------------------------

TEST_F(ConstructorsTest, ValueBoxIsGroupedWithItsHost)
{
    const uint16_t fill[3] = { 9, 8, 7 };
    DesignObject* host = CreateLineObject(0, 0, 100, 0, floor_, 1);
    ASSERT_NE(host, nullptr);
    // Gives the host a fill of its own, so the comparison below shows that the box takes its fill
    // from the host.
    memcpy(host->fillColor, fill, sizeof fill);

    ValueBoxResult result = CreateValueBox(host, 50, 30, 1);
    DesignObject* box = result.box;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(result.displayFlags, settings_->displayFlags);
    EXPECT_EQ(box->kind, kKindValueDimension);
    EXPECT_FLOAT_EQ(box->lineWidth, 0.0f);
    EXPECT_EQ(memcmp(box->fillColor, fill, sizeof fill), 0);
    // The 40 by 20 rectangle is laid into the plan.
    ExpectPoints(box, { { 30, 0, 20 }, { 70, 0, 20 }, { 70, 0, 40 }, { 30, 0, 40 } });
    const DimensionValueRecord* record = (const DimensionValueRecord*)box->kindData;
    ASSERT_NE(record, nullptr);
    // The box refers back to the object whose value it shows, separately from their neighbourhood
    // in the group.
    EXPECT_EQ(record->associated, host);
    EXPECT_STREQ(record->font.lfFaceName, settings_->textFont.lfFaceName);

    // The host was the floor's only object. Making the box puts a new group in its place, with the
    // host as first child and the box after it, so the floor's list holds just the group.
    DesignObject* group = floor_->firstObject;
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->kind, kKindGroup);
    EXPECT_EQ(group->next, nullptr);
    EXPECT_EQ(group->firstChild, host);
    EXPECT_EQ(host->next, box);

    // With the last argument at 0 no box is made, although the host is valid.
    EXPECT_EQ(CreateValueBox(host, 0, 0, 0).box, nullptr);
}

}  // namespace
