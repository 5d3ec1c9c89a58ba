// The opening surfaces of 3D generation: cut outlines, reveal quads,
// casings, trim bands and caps, and their texture coordinates, with every
// expected vertex worked out here.
#include "openings/opening_fixture.h"
#include "scene/scene.h"
#include "support/heap_use.h"
#include "support/surface_groups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <vector>

namespace {

using namespace testing_support;

// A wall 6 inches thick (half 6 units) from (10, 0) to (110, 0) being
// generated (gCurrentObject3D), and an empty scene.
class SurfacesTest : public OpeningFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpeningFixture::SetUp());
        // GoogleTest keeps a thread's trace stack from its first use on: made
        // here, it is not counted in the heap a test compares.
        { SCOPED_TRACE("set-up"); }
        wall_ = MakeWall(6.0f, 0.0f, 10, 0, 110, 0);
        FreeScene3D();
        gCurrentObject3D = wall_;
        gCurrentPart3D = nullptr;
        gCurrentGroup3D = nullptr;
    }

    void TearDown() override
    {
        FreeScene3D();
        gCurrentObject3D = nullptr;
        gCurrentGroup3D = nullptr;
        OpeningFixture::TearDown();
    }

    // A door or window record on the wall 20 along it, with its trims'
    // finishes: A material 31, repeats (50, 60), colour (1, 2, 3); B 41.
    DesignObject* Opening(int16_t kind, int16_t style)
    {
        DesignObject* o = MakeOpening(wall_, kind, style, { 20, 0, 0 }, { 40, 0, 0 }, 40.0f);
        DoorWindowType* r = RecordOf(o);
        r->centreOffset = 20.0f;
        r->trimAMaterial = 31;
        const int16_t a[5] = { 50, 60, 1, 2, 3 };
        const int16_t b[5] = { 70, 80, 4, 5, 6 };
        memcpy(r->trimAValues, a, sizeof a);
        r->trimBMaterial = 41;
        memcpy(r->trimBValues, b, sizeof b);
        return o;
    }

    // An outline object (kind 61) of the points in the elevation plane.
    DesignObject* Outline(DesignObject* owner, uint8_t closed,
                          const std::vector<std::pair<float, float>>& points)
    {
        DesignObject* o = MakeBlackObject(61, closed);
        for (auto [x, y] : points) LinkPoint(o, x, y, 0);
        o->owner = owner;
        return o;
    }

    DesignObject* wall_ = nullptr;
};

TEST_F(SurfacesTest, AttachmentShapeDepthAndTheOwnerOfTheSurfaces)
{
    DesignObject* door = Opening(kKindDoor, kDoorHinged);
    DoorWindowType* record = RecordOf(door);
    float depth = 1.0f;
    MeasureAttachmentShape(record, 0, &depth);
    EXPECT_EQ(depth, 0.0f);
    record->trimBObject = MakeBlackObject(8, 1);
    LinkPoint(record->trimBObject, 0, 0, 2);
    LinkPoint(record->trimBObject, 1, 0, 5);
    MeasureAttachmentShape(record, 1, &depth);
    EXPECT_FLOAT_EQ(depth, -3.0f);
    EXPECT_FLOAT_EQ(record->trimBObject->worldBox[kWorldMaxZ], 5.0f);

    // Standard styles: the model head's owner, or the object being generated.
    EXPECT_EQ(OpeningSurfaceOwner(record), wall_);
    RebuildDoorWindowModel(door);
    EXPECT_EQ(OpeningSurfaceOwner(record), door);
    // Custom styles: the first of the part lists with an owned head.
    record->style = kDoorCustom;
    EXPECT_EQ(OpeningSurfaceOwner(record), wall_);
    record->frameParts = Outline(wall_, 0, { { 0, 0 } });
    record->paneParts = Outline(nullptr, 0, { { 0, 0 } });
    EXPECT_EQ(OpeningSurfaceOwner(record), wall_);
    record->paneParts->owner = door;
    EXPECT_EQ(OpeningSurfaceOwner(record), door);
}

TEST_F(SurfacesTest, VertexPathObjectIsTheCutInTheOpeningsFrame)
{
    DesignObject* window = Opening(kKindWindow, kWindowRectangular);
    DoorWindowType* record = RecordOf(window);
    record->elevation = 1.0f;
    DesignObject* old = Outline(window, 1, { { 0, 0 } });
    record->outlineParts = old;
    MeshVertex v[2] = {};
    v[0] = { 12, -3, 5, 0, 0, 0 };
    v[1] = { 10, -7, 9, 0, 0, 0 };
    struct Case {
        float angle;
        uint8_t turn;
        std::vector<ExpectedPoint> points;   // lift 2: y + 1 + 2
    };
    const Case cases[] = {
        { 0.0f, 0, { { 2, 0, 0 }, { 0, -4, 4 } } },
        // Half round about the centre first.
        { 0.0f, 1, { { -2, 0, 0 }, { 0, -4, -4 } } },
        // Turned back by a quarter: 2 pi - pi/2 counterclockwise.
        { kPi / 2, 0, { { 0, 0, 2 }, { -4, -4, 0 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " " << (int)c.turn);
        EXPECT_EQ(MakeVertexPathObject(record, v, 2, c.angle, 2.0f, 10.0f, 5.0f, c.turn), 2);
        DesignObject* path = record->outlineParts;
        ASSERT_NE(path, old);
        EXPECT_EQ(path->kind, kKindCadShape);
        EXPECT_EQ(path->closed, 1);
        EXPECT_EQ(path->fillPattern, 2);
        EXPECT_EQ(path->floor, floor_);
        EXPECT_TRUE(PointsMatch(path, c.points));
        // Replaced, not freed: the caller frees its temporary outline.
        FreeDesignObject(path);
    }
    EXPECT_EQ(ChainKinds(floor_->firstObject), (std::vector<int>{ kKindWall }));
    record->outlineParts = old;
    EXPECT_EQ(MakeVertexPathObject(record, v, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(record->outlineParts, old);
}

TEST_F(SurfacesTest, RevealQuadsLineACustomOpeningThroughTheWall)
{
    // O = (10, 0) + 20 along x = (30, 0); h = 6; L = base 5 + elevation 3
    // + the custom style's wall base offset 2 inches (4 units) = 12.
    DesignObject* window = Opening(kKindWindow, kWindowCustom);
    DoorWindowType* record = RecordOf(window);
    record->elevation = 3.0f;
    record->startSegment->baseElevation = 2.0f;
    record->outlineParts = Outline(window, 0, { { 0, 0 }, { 10, 0 }, { 10, -20 } });
    BuildCustomOpeningReveals(record, 0.0f, 5.0f, 0);
    auto quad = [](float px, float py, float qx, float qy) {
        return ExpectedPolygon{ 3, { { 30 + px, py - 12, 6 }, { 30 + qx, qy - 12, 6 },
                                     { 30 + qx, qy - 12, -6 }, { 30 + px, py - 12, -6 } } };
    };
    std::vector<SurfaceGroup*> groups = GroupList(gScene3D);
    EXPECT_TRUE(GroupsMatch(groups, { quad(0, 0, 10, 0), quad(10, 0, 10, -20) }));
    for (SurfaceGroup* g : groups) {
        EXPECT_EQ(g->secondSet.material, 31);
        EXPECT_EQ(g->firstSet.material, 31);
        EXPECT_EQ(g->secondSet.repeat[1], 60);
        EXPECT_EQ(g->colorA[2], 3);
        EXPECT_EQ(g->secondSet.materialLink, &record->trimAMaterial);
        EXPECT_EQ(g->owningObject, window);
        EXPECT_EQ(g->sourceObject, wall_);
    }
    FreeScene3D();

    // Closed: three quads; fitted into a 40 x 40 opening: x 4 times, y twice;
    // only trim B present (with its object): B's finish.
    record->outlineParts->closed = 1;
    record->width = 40.0f;
    record->height = 40.0f;
    record->trimBPresent = 1;
    record->trimBObject = MakeBlackObject(8, 1);
    BuildCustomOpeningReveals(record, 0.0f, 5.0f, 1);
    groups = GroupList(gScene3D);
    EXPECT_TRUE(GroupsMatch(groups, { quad(0, 0, 40, 0), quad(40, 0, 40, -40), quad(40, -40, 0, 0) }));
    EXPECT_EQ(groups[0]->secondSet.material, 41);
    FreeScene3D();

    // Fitting a chain without height keeps that axis at its size.
    FreeDetachedList(record->outlineParts);
    record->outlineParts = Outline(window, 0, { { 0, 0 }, { 10, 0 } });
    BuildCustomOpeningReveals(record, 0.0f, 5.0f, 1);
    EXPECT_TRUE(GroupsMatch(GroupList(gScene3D), { quad(0, 0, 40, 0) }));
}

TEST_F(SurfacesTest, RevealQuadsTurnWithTheWall)
{
    DesignObject* door = Opening(kKindDoor, kDoorCustom);
    DoorWindowType* record = RecordOf(door);
    record->outlineParts = Outline(door, 0, { { 0, 0 }, { 10, 0 } });
    // A quarter turn: (x, z) -> (z, -x); O = (10, 0) + 20 along pi/2 = (10, -20).
    BuildCustomOpeningReveals(record, kPi / 2, 0.0f, 0);
    EXPECT_TRUE(GroupsMatch(GroupList(gScene3D),
                            { { 3, { { 16, 0, -20 }, { 16, 0, -30 }, { 4, 0, -30 }, { 4, 0, -20 } } } }));
}

TEST_F(SurfacesTest, CasingIsSweptFromTheProfileAlongTheOutline)
{
    DesignObject* door = Opening(kKindDoor, kDoorHinged);
    DoorWindowType* record = RecordOf(door);
    // The opening's outline, drawn upright: 10 wide, 20 high.
    DesignObject* shape = Outline(door, 1, { { 0, 0 }, { 10, 0 }, { 10, -20 }, { 0, -20 } });
    // Three cross-section points: offsets 2 and 2, depths 1, 3 and 0.
    const float path[] = { 0, 0, 0, 1, 0, 2, 3, 0, 2 };

    // The first sweep sets up what lasts for the program's run; the heap is
    // compared around a later one.
    CopyShapeForOpening(record, shape, path, 3, 0.0f, 100.0f, 50.0f, 6.0f, 1.0f, 0);
    FreeScene3D();
    HeapUse before = MeasureHeap();
    EXPECT_EQ(CopyShapeForOpening(record, shape, path, 3, 0.0f, 100.0f, 50.0f, 6.0f, 1.0f, 0),
              nullptr);
    {
        std::vector<SurfaceGroup*> groups = GroupList(gScene3D);
        // Two bands of four edges each: rings 1-2, then ring 2 to the outline.
        ASSERT_EQ(groups.size(), 8u);
        for (size_t i = 0; i < groups.size(); i++) {
            SCOPED_TRACE(i);
            const MeshVertex* v = groups[i]->polygons->vertices;
            ASSERT_EQ(groups[i]->polygons->vertexCount, 4);
            EXPECT_EQ(groups[i]->sourceKind, 1);
            EXPECT_EQ(groups[i]->secondSet.material, 31);
            // Depth base 6 plus the depths, in z, moved by the z offset 50.
            float nearDepth = i < 4 ? 1.0f : 3.0f, farDepth = i < 4 ? 3.0f : 0.0f;
            EXPECT_NEAR(v[0].z, 50 + 6 + nearDepth, 1e-4);
            EXPECT_NEAR(v[1].z, 50 + 6 + nearDepth, 1e-4);
            EXPECT_NEAR(v[2].z, 50 + 6 + farDepth, 1e-4);
            EXPECT_NEAR(v[3].z, 50 + 6 + farDepth, 1e-4);
            EXPECT_TRUE(NormalAlongFirstThree(groups[i]->polygons));
        }
        // The last band ends on the outline itself: its height drawn upright
        // became the plan's z and then the quad's y, less the y offset 1.
        const ExpectedPoint corners[] = { { 100, -1, 0 }, { 110, -1, 0 }, { 110, -21, 0 }, { 100, -21, 0 } };
        for (int e = 0; e < 4; e++) {
            const MeshVertex* v = groups[4 + e]->polygons->vertices;
            EXPECT_NEAR(v[3].x, corners[e].x, 1e-3);
            EXPECT_NEAR(v[3].y, corners[e].y, 1e-3);
            EXPECT_NEAR(v[2].x, corners[(e + 1) % 4].x, 1e-3);
            EXPECT_NEAR(v[2].y, corners[(e + 1) % 4].y, 1e-3);
        }
    }
    FreeScene3D();
    EXPECT_TRUE(MeasureHeap() == before);

    // The second face: kind 2, trim B, depths negated.
    CopyShapeForOpening(record, shape, path, 3, 0.0f, 100.0f, 50.0f, 6.0f, 1.0f, 1);
    std::vector<SurfaceGroup*> groups = GroupList(gScene3D);
    ASSERT_EQ(groups.size(), 8u);
    EXPECT_EQ(groups[0]->sourceKind, 2);
    EXPECT_EQ(groups[0]->secondSet.material, 41);
    EXPECT_NEAR(groups[0]->polygons->vertices[0].z, 50 - 7, 1e-4);
    FreeScene3D();

    // Without a record: colour none, material 2203, repeats 100.
    CopyShapeForOpening(nullptr, shape, path, 3, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    groups = GroupList(gScene3D);
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups[0]->secondSet.material, 2203);
    EXPECT_EQ(groups[0]->secondSet.repeat[0], 100);
    EXPECT_EQ(groups[0]->colorA[0], 0xFFFF);
    EXPECT_EQ(groups[0]->owningObject, wall_);
    FreeScene3D();

    // A path of two points makes nothing; a shape of one point comes back.
    HeapUse quiet = MeasureHeap();
    EXPECT_EQ(CopyShapeForOpening(record, shape, path, 2, 0, 0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(gScene3D, nullptr);
    EXPECT_TRUE(MeasureHeap() == quiet);
    DesignObject* dot = Outline(door, 0, { { 0, 0 } });
    EXPECT_EQ(CopyShapeForOpening(record, dot, path, 3, 0, 0, 0, 0, 0, 0), dot);
    EXPECT_EQ(CopyShapeForOpening(record, nullptr, path, 3, 0, 0, 0, 0, 0, 0), nullptr);
    FreeDesignObject(dot);
    FreeDesignObject(shape);
}

TEST_F(SurfacesTest, MovingAnObjectToTheOrigin)
{
    DesignObject* o = MakeBlackObject(8, 1);
    LinkPoint(o, 5, -2, 7);
    LinkPoint(o, 9, -4, 3);
    MoveObjectToOrigin(o);
    EXPECT_TRUE(PointsMatch(o, { { 0, -2, 4 }, { 4, -4, 0 } }));
    FreeDesignObject(o);
}

// ---- trim bands ----------------------------------------------------------------

class TrimBandTest : public SurfacesTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SurfacesTest::SetUp());
        side_ = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
        ASSERT_NE(side_, nullptr);
        side_->materials[1] = 0;
        side_->repeats[1][0] = 90;
        side_->colors[1][2] = 7;
        current_ = NewSurfaceGroup();
        ASSERT_NE(current_, nullptr);
        current_->trimRecordLink = &link_;
        gCurrentGroup3D = current_;
    }
    void TearDown() override
    {
        gCurrentGroup3D = nullptr;
        FreeSurfaceGroup(current_);
        free(side_);
        SurfacesTest::TearDown();
    }
    WallSideRecord* side_ = nullptr;
    WallSideRecord* link_ = nullptr;
    SurfaceGroup* current_ = nullptr;
};

TEST_F(TrimBandTest, AProfileOfThreePointsGivesTwoBandsAndTwoCaps)
{
    const float profile[] = { 0, 0, 0, 0, -4, 2, 0, -8, 0 };
    const float start[] = { 10, 0, 5 }, end[] = { 30, 0, 5 };
    BuildTrimMeshPolygons(side_, start, end, profile, 3, 2.0f, 1);
    std::vector<SurfaceGroup*> children = GroupList(current_->childList);
    ASSERT_TRUE(GroupsMatch(children, {
        { 63, { { 10, -4, 7 }, { 10, -8, 5 }, { 30, -8, 5 }, { 30, -4, 7 } } },
        { 63, { { 10, -8, 5 }, { 10, 0, 5 }, { 30, 0, 5 }, { 30, -8, 5 } } },
        { 63, { { 10, 0, 5 }, { 10, -4, 7 }, { 10, -8, 5 } } },
        { 63, { { 30, 0, 5 }, { 30, -4, 7 }, { 30, -8, 5 } } },
    }));
    for (SurfaceGroup* g : children) {
        EXPECT_EQ(g->secondSet.repeat[0], 90);
        EXPECT_EQ(g->colorB[2], 7);
        EXPECT_EQ(g->trimRecordLink, &link_);
        EXPECT_EQ(g->sourceObject, wall_);
    }
    EXPECT_EQ(gScene3D, nullptr);

    // v stacks from band to band by rise / scale: 0 .. -2, then -2 .. 2.
    const MeshVertex* a = children[0]->polygons->vertices;
    const MeshVertex* b = children[1]->polygons->vertices;
    const float av[] = { 0, -2, -2, 0 }, bv[] = { -2, 2, 2, -2 };
    for (int k = 0; k < 4; k++) {
        EXPECT_FLOAT_EQ(a[k].v, av[k]);
        EXPECT_FLOAT_EQ(b[k].v, bv[k]);
    }
    // The bands' u run along x (their thinnest axis is z): 0, 0, 1, 1.
    const float u[] = { 0, 0, 1, 1 };
    for (int k = 0; k < 4; k++) EXPECT_FLOAT_EQ(a[k].u, u[k]);
    // The caps lie in the z-y plane: u along z over 2, v along y over 8.
    const MeshVertex* cap = children[2]->polygons->vertices;
    EXPECT_FLOAT_EQ(cap[1].u, 1.0f);
    EXPECT_FLOAT_EQ(cap[1].v, 0.5f);
    EXPECT_FLOAT_EQ(cap[2].v, 0.0f);
    EXPECT_FLOAT_EQ(children[2]->secondSet.scale[0], 1.0f);

    // Two points, or no current group: nothing.
    FreeSurfaceGroup(current_);
    current_ = NewSurfaceGroup();
    gCurrentGroup3D = current_;
    BuildTrimMeshPolygons(side_, start, end, profile, 2, 2.0f, 1);
    EXPECT_EQ(current_->childList, nullptr);
    gCurrentGroup3D = nullptr;
    BuildTrimMeshPolygons(side_, start, end, profile, 3, 2.0f, 1);
    EXPECT_EQ(current_->childList, nullptr);
}

// ---- roof opening frames --------------------------------------------------------

// A roof (kind 14) being generated whose plane is y = -x / 2 (A = 0.5, B = 1,
// C = D = f = 0), the roof-plane cap as the current group, and a roof
// opening on it over the square (0, 0) .. (10, 10) in plan, its points on
// the plane, with a frame 3 wide: material 1 is 11 with repeats (50, 60)
// and colour (1, 2, 3), material 2 is 22 with (70, 80) and (4, 5, 6).
class RoofFrameTest : public OpeningFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpeningFixture::SetUp());
        FreeScene3D();
        roof_ = MakeBlackObject(kKindRoof, 1);
        ASSERT_NE(roof_, nullptr);
        Place(roof_, floor_);
        DesignObject* plane = MakeBlackObject(kKindRoofPiece, 1);
        ASSERT_NE(plane, nullptr);
        plane->rotation = 0.5f;   // A
        plane->dims[0] = 0.0f;    // C
        plane->dims[1] = 1.0f;    // B
        plane->dims[2] = 0.0f;    // D
        plane->dims[3] = 0.0f;    // f
        roof_->kindData = plane;
        cap_ = NewSurfaceGroup();
        ASSERT_NE(cap_, nullptr);
        cap_->sourceObject = roof_;
        gCurrentObject3D = roof_;
        gCurrentPart3D = nullptr;
        gCurrentGroup3D = cap_;
    }
    void TearDown() override
    {
        FreeScene3D();
        FreeSurfaceGroup(cap_);
        gCurrentObject3D = nullptr;
        gCurrentGroup3D = nullptr;
        OpeningFixture::TearDown();
    }

    // An opening of the kind on the roof over the square, its points taken
    // counter-clockwise in plan (or clockwise with `reversed`).
    DesignObject* Opening(int16_t kind, bool reversed = false)
    {
        DesignObject* o = MakeBlackObject(kind, 1);
        EXPECT_NE(o, nullptr);
        std::vector<std::pair<float, float>> square = { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };
        if (reversed) std::reverse(square.begin(), square.end());
        for (auto [x, z] : square) LinkPoint(o, x, -x / 2.0f, z);
        RoofOpeningType* r = (RoofOpeningType*)calloc(1, sizeof(RoofOpeningType));
        EXPECT_NE(r, nullptr);
        r->kind = kind;
        r->style = kSkylightRectangular;
        r->thirdSize = 3.0f;
        r->opening = o;
        r->finishAMaterial = 11;
        r->finishBMaterial = 22;
        const int16_t a[5] = { 50, 60, 1, 2, 3 }, b[5] = { 70, 80, 4, 5, 6 };
        memcpy(r->finishAValues, a, sizeof a);
        memcpy(r->finishBValues, b, sizeof b);
        o->kindData = r;
        LinkChild(roof_, o, true);
        return o;
    }

    DesignObject* roof_ = nullptr;
    SurfaceGroup* cap_ = nullptr;
};

// Frame A: a band on the outline from 12 to 16 above it, a band on the
// outline offset 3 outward and set onto the roof, and the ring between the
// two bands' lower edges; all in material 1, owned by the skylight.
TEST_F(RoofFrameTest, ASkylightFrameStandsOnTheRoofAroundItsOutline)
{
    DesignObject* skylight = Opening(kKindSkylight);
    // As above: the heap is compared around a second frame.
    BuildOpeningTrimA(skylight);
    FreeScene3D();
    HeapUse before = MeasureHeap();
    BuildOpeningTrimA(skylight);
    // The offset corners (-3, -3), (13, -3), (13, 13), (-3, 13) lie on the
    // roof at y = 1.5 and -6.5.
    std::vector<SurfaceGroup*> groups = GroupList(gScene3D);
    const size_t frameGroups = groups.size();
    ASSERT_TRUE(GroupsMatch(groups, {
        { 4, { { 0, -12, 0 }, { 10, -17, 0 }, { 10, -21, 0 }, { 0, -16, 0 } } },
        { 4, { { 10, -17, 0 }, { 10, -17, 10 }, { 10, -21, 10 }, { 10, -21, 0 } } },
        { 4, { { 10, -17, 10 }, { 0, -12, 10 }, { 0, -16, 10 }, { 10, -21, 10 } } },
        { 4, { { 0, -12, 10 }, { 0, -12, 0 }, { 0, -16, 0 }, { 0, -16, 10 } } },
        { 4, { { -3, -10.5f, -3 }, { 13, -18.5f, -3 }, { 13, -22.5f, -3 }, { -3, -14.5f, -3 } } },
        { 1, { { -3, -14.5f, -3 }, { 13, -22.5f, -3 }, { 10, -21, 0 }, { 0, -16, 0 } } },
        { 4, { { 13, -18.5f, -3 }, { 13, -18.5f, 13 }, { 13, -22.5f, 13 }, { 13, -22.5f, -3 } } },
        { 1, { { 13, -22.5f, -3 }, { 13, -22.5f, 13 }, { 10, -21, 10 }, { 10, -21, 0 } } },
        { 4, { { 13, -18.5f, 13 }, { -3, -10.5f, 13 }, { -3, -14.5f, 13 }, { 13, -22.5f, 13 } } },
        { 1, { { 13, -22.5f, 13 }, { -3, -14.5f, 13 }, { 0, -16, 10 }, { 10, -21, 10 } } },
        { 4, { { -3, -10.5f, 13 }, { -3, -10.5f, -3 }, { -3, -14.5f, -3 }, { -3, -14.5f, 13 } } },
        { 1, { { -3, -14.5f, 13 }, { -3, -14.5f, -3 }, { 0, -16, 0 }, { 0, -16, 10 } } },
    }));
    RoofOpeningType* record = (RoofOpeningType*)skylight->kindData;
    for (SurfaceGroup* g : groups) {
        EXPECT_EQ(g->secondSet.material, 11);
        EXPECT_EQ(g->firstSet.repeat[1], 60);
        EXPECT_EQ(g->colorA[2], 3);
        EXPECT_EQ(g->secondSet.materialLink, &record->finishAMaterial);
        EXPECT_EQ(g->owningObject, skylight);
        EXPECT_EQ(g->sourceObject, roof_);
    }
    // The skylight keeps its points; the offset outline is gone with the
    // groups.
    EXPECT_EQ(skylight->firstSegment->next->point[1], -5.0f);
    groups = std::vector<SurfaceGroup*>();
    FreeScene3D();
    EXPECT_EQ(MeasureHeap(), before);
    EXPECT_EQ(frameGroups, 12u);

    // Frame B: the same walk in material 2, its bands reaching 2 below the
    // outline and the ring there.
    BuildOpeningTrimB(skylight);
    groups = GroupList(gScene3D);
    ASSERT_EQ(groups.size(), 12u);
    ASSERT_TRUE(GroupsMatch({ groups[0], groups[5] }, {
        { 5, { { 0, -12, 0 }, { 10, -17, 0 }, { 10, -3, 0 }, { 0, 2, 0 } } },
        { 2, { { -3, 3.5f, -3 }, { 13, -4.5f, -3 }, { 10, -3, 0 }, { 0, 2, 0 } } },
    }));
    EXPECT_EQ(groups[5]->colorB[0], 4);
    EXPECT_EQ(groups[5]->secondSet.material, 22);
}

// The frames of an outline piece of a custom skylight: C offsets by the
// piece's own orientation, D by the skylight's, so a skylight drawn the
// other way round puts D's outer band inside the piece.
TEST_F(RoofFrameTest, CustomSkylightPiecesTakeTheOffsetSideOfTheirVariant)
{
    DesignObject* skylight = Opening(kKindSkylight, true);
    DesignObject* piece = MakeBlackObject(61, 1);
    ASSERT_NE(piece, nullptr);
    for (auto [x, z] : std::vector<std::pair<float, float>>{ { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } })
        LinkPoint(piece, x, -x / 2.0f, z);
    Place(piece, nullptr);
    struct Case {
        const char* name;
        void (*build)(DesignObject*, DesignObject*);
        float corner;   // the first offset corner's x and z
        int16_t band;
    } cases[] = { { "C", BuildOpeningTrimC, -3.0f, 4 }, { "D", BuildOpeningTrimD, 3.0f, 5 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeScene3D();
        c.build(skylight, piece);
        std::vector<SurfaceGroup*> groups = GroupList(gScene3D);
        ASSERT_EQ(groups.size(), 12u);
        const MeshVertex& outer = groups[4]->polygons->vertices[0];
        EXPECT_EQ(groups[4]->sourceKind, c.band);
        EXPECT_NEAR(outer.x, c.corner, 1e-3);
        EXPECT_NEAR(outer.z, c.corner, 1e-3);
        EXPECT_NEAR(outer.y, -c.corner / 2.0f - 12.0f, 1e-3);
    }
}

// A dormer cut-out's band: 12 high along every edge of its outline, in
// material 2 without colours; nothing without a roof plane, a current group
// or enough points.
TEST_F(RoofFrameTest, ADormerCutOutGetsABandAroundItsOutline)
{
    DesignObject* dormer = Opening(kKindDormerCutOut);
    BuildRoofOpeningBand(dormer);
    std::vector<SurfaceGroup*> groups = GroupList(gScene3D);
    ASSERT_TRUE(GroupsMatch(groups, {
        { 5, { { 0, 0, 0 }, { 10, -5, 0 }, { 10, -17, 0 }, { 0, -12, 0 } } },
        { 5, { { 10, -5, 0 }, { 10, -5, 10 }, { 10, -17, 10 }, { 10, -17, 0 } } },
        { 5, { { 10, -5, 10 }, { 0, 0, 10 }, { 0, -12, 10 }, { 10, -17, 10 } } },
        { 5, { { 0, 0, 10 }, { 0, 0, 0 }, { 0, -12, 0 }, { 0, -12, 10 } } },
    }));
    for (SurfaceGroup* g : groups) {
        EXPECT_EQ(g->secondSet.material, 22);
        EXPECT_EQ(g->colorA[0], 0xFFFF);
        EXPECT_EQ(g->colorB[2], 0xFFFF);
        EXPECT_EQ(g->owningObject, dormer);
    }

    FreeScene3D();
    DesignObject* skylight = Opening(kKindSkylight);
    gCurrentGroup3D = nullptr;
    BuildOpeningTrimA(skylight);
    BuildRoofOpeningBand(dormer);
    EXPECT_EQ(gScene3D, nullptr);
    gCurrentGroup3D = cap_;
    DesignObject* plane = (DesignObject*)roof_->kindData;
    roof_->kindData = nullptr;
    BuildOpeningTrimA(skylight);
    EXPECT_EQ(gScene3D, nullptr);
    roof_->kindData = plane;
}

TEST(TexturePlanes, ProjectionAxisAndPlanarCoordinates)
{
    auto vertices = [](std::vector<ExpectedPoint> p) {
        std::vector<MeshVertex> v;
        for (auto q : p) v.push_back({ q.x, q.y, q.z, 0, 0, 0 });
        return v;
    };
    std::vector<MeshVertex> flat = vertices({ { 0, 0, 0 }, { 4, 0, 0 }, { 4, 0, 4 }, { 0, 0, 4 } });
    std::vector<MeshVertex> front = vertices({ { 0, 0, 0 }, { 4, 0, 0 }, { 4, -4, 0 }, { 0, -4, 0 } });
    std::vector<MeshVertex> side = vertices({ { 0, 0, 0 }, { 0, 0, 4 }, { 0, -4, 4 }, { 0, -4, 0 } });
    std::vector<MeshVertex> cube = vertices({ { 0, 0, 0 }, { 4, -4, 4 } });
    EXPECT_EQ(PickProjectionAxis(flat.data(), 4), 2);
    EXPECT_EQ(PickProjectionAxis(front.data(), 4), 1);
    EXPECT_EQ(PickProjectionAxis(side.data(), 4), 3);
    EXPECT_EQ(PickProjectionAxis(cube.data(), 2), 2);
    EXPECT_EQ(PickProjectionAxis(nullptr, 4), 1);
    EXPECT_EQ(PickProjectionAxis(flat.data(), 0), 1);

    // dx = dz with dy > 0 takes the x-y plane.
    ScopedCurrentDesign design;
    SurfaceGroup* group = NewSurfaceGroup();
    ASSERT_NE(group, nullptr);
    std::vector<MeshVertex> slanted = vertices({ { 0, 0, 0 }, { 2, -8, 2 }, { 4, -4, 4 } });
    ComputePlanarTexCoords(group, slanted.data(), 3, 1.0f, 1);
    EXPECT_FLOAT_EQ(slanted[1].u, 0.5f);
    EXPECT_FLOAT_EQ(slanted[1].v, 0.0f);
    EXPECT_FLOAT_EQ(slanted[0].v, 1.0f);
    FreeSurfaceGroup(group);

    // Stacked band v: a rise of 0 restarts at 0 and ends at 1; scale 0
    // changes nothing.
    std::vector<MeshVertex> quad = flat;
    StackBandTexV(2.0f, 0.0f, 5.0f, quad.data());
    EXPECT_FLOAT_EQ(quad[0].v, 0.0f);
    EXPECT_FLOAT_EQ(quad[1].v, 1.0f);
    EXPECT_FLOAT_EQ(quad[3].v, 0.0f);
    StackBandTexV(0.0f, 3.0f, 5.0f, quad.data());
    EXPECT_FLOAT_EQ(quad[1].v, 1.0f);
}

}  // namespace
