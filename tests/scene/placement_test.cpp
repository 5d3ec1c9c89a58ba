// Placement of groups on elevations, the lot slope and the terrain, and the
// terrain height under a plan point.
#include "scene_fixture.h"
#include "model/kind_records.h"

#include <limits>

using namespace scene_testing;

namespace {

class PlacementTest : public SceneFixture {
protected:
    // A group of one square at height 0 spanning (x0, z0) to (x1, z1).
    SurfaceGroup* FlatGroup(int16_t sourceKind, float x0, float z0, float x1, float z1)
    {
        SurfaceGroup* g = NewSurfaceGroup();
        g->sourceKind = sourceKind;
        AddOutline(g, { { x0, 0, z0 }, { x1, 0, z0 }, { x1, 0, z1 }, { x0, 0, z1 } });
        groups_.push_back(g);
        return g;
    }
    void TearDown() override
    {
        for (SurfaceGroup* g : groups_) FreeSurfaceGroup(g);
        SceneFixture::TearDown();
    }
    static std::vector<float> Heights(const SurfaceGroup* g)
    {
        std::vector<float> y;
        for (int i = 0; i < g->polygons->vertexCount; i++) y.push_back(g->polygons->vertices[i].y);
        return y;
    }
    std::vector<SurfaceGroup*> groups_;
};

TEST_F(PlacementTest, DefaultSettingsGiveTwoPageUnitsAnInch)
{
    EXPECT_FLOAT_EQ(DesignToPageLength(12.0f, settings_, 0), 24.0f);
}

TEST_F(PlacementTest, OwnersRaiseTheirGroupsByTheirElevation)
{
    DesignObject* floor = MakeSquareObject(kKindFloor);
    floor->elevation = 0.0f;
    SurfaceGroup* g = FlatGroup(kKindFloor, 0, 0, 10, 10);
    PlaceSurfaceGroupElevation(g, floor);
    EXPECT_EQ(Heights(g), std::vector<float>(4, 0.0f));  // elevation 0 keeps them

    floor->elevation = 24.0f;
    PlaceSurfaceGroupElevation(g, floor);
    EXPECT_EQ(Heights(g), std::vector<float>(4, -48.0f));

    // A child is placed by its outermost owner.
    DesignObject* child = MakeColouredObject(kKindFloor, 1);
    Place(child, nullptr);
    LinkChild(floor, child, true);
    child->elevation = 100.0f;
    SurfaceGroup* c = FlatGroup(kKindFloor, 0, 0, 10, 10);
    PlaceSurfaceGroupElevation(c, child);
    EXPECT_EQ(Heights(c), std::vector<float>(4, -48.0f));

    // Nothing without an object or a design.
    PlaceSurfaceGroupElevation(c, nullptr);
    DesignDocument* design = gCurrentDesign;
    gCurrentDesign = nullptr;
    PlaceSurfaceGroupElevation(c, floor);
    gCurrentDesign = design;
    EXPECT_EQ(Heights(c), std::vector<float>(4, -48.0f));
}

TEST_F(PlacementTest, WallGroupsTakeTheirOwnElevationByPart)
{
    DesignObject* wall = MakeSquareObject(kKindWall);
    wall->elevation = 50.0f;
    DesignObject* attachment = MakeColouredObject(kKindWallHungComponent, 0);
    Place(attachment, nullptr);
    DoorWindowType* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
    record->height = 7.0f;
    attachment->kindData = record;
    DesignObject* plainPart = MakeColouredObject(kKindDoor, 0);
    Place(plainPart, nullptr);

    struct Case {
        const char* name;
        DesignObject* part;
        int16_t drawClass;
        int16_t sourceKind;
        float expected;  // y after placement
    } cases[] = {
        { "no part", nullptr, 0, kKindWall, -20.0f },
        { "attachment with a record", attachment, 0, kKindWall, -(20.0f - 7.0f) },
        { "raised symbol", plainPart, kDrawRaisedSymbol, 10, -(2 * (10.0f + 50.0f)) },
        { "raised class of another kind", plainPart, kDrawRaisedSymbol, 11, -20.0f },
        { "other part", plainPart, 0, kKindWall, -20.0f },
    };
    for (const Case& c : cases) {
        SurfaceGroup* g = FlatGroup(c.sourceKind, 0, 0, 10, 10);
        g->partObject = c.part;
        g->drawClass = c.drawClass;
        g->elevation = 10.0f;
        PlaceSurfaceGroupElevation(g, wall);
        EXPECT_FLOAT_EQ(g->polygons->vertices[0].y, c.expected) << c.name;
    }
}

TEST_F(PlacementTest, PartsOfAFoundationGroupAddTheirElevationByKind)
{
    DesignObject* group = MakeColouredObject(kKindGroup, 0);
    Place(group, floor_);
    group->subkind = 170;
    group->elevation = 10.0f;  // 20 units
    struct Case {
        int16_t kind;
        int32_t subkind;
        float expected;
    } cases[] = {
        { 10, 170, -(20.0f + 6.0f) }, { 10, 174, -(20.0f + 6.0f) }, { 10, 140, -20.0f },
        { 47, 0, -(20.0f + 6.0f) },   { 52, 0, -(20.0f + 6.0f) },   { 13, 0, -(20.0f + 6.0f) },
        { 135, 0, -(20.0f + 6.0f) },  { 158, 0, -(20.0f + 6.0f) },  { 170, 0, -(20.0f + 6.0f) },
        { 134, 0, -6.0f },            { 22, 0, -20.0f },
    };
    for (const Case& c : cases) {
        DesignObject* part = MakeColouredObject(c.kind, 0);
        Place(part, nullptr);
        part->subkind = c.subkind;
        part->elevation = 3.0f;
        SurfaceGroup* g = FlatGroup(c.kind, 0, 0, 10, 10);
        g->partObject = part;
        PlaceSurfaceGroupElevation(g, group);
        EXPECT_FLOAT_EQ(g->polygons->vertices[0].y, c.expected) << c.kind << "/" << c.subkind;
    }
    // Another subkind of group adds nothing for its parts.
    group->subkind = 0;
    SurfaceGroup* g = FlatGroup(13, 0, 0, 10, 10);
    g->partObject = loose_.back();
    PlaceSurfaceGroupElevation(g, group);
    EXPECT_FLOAT_EQ(g->polygons->vertices[0].y, -20.0f);
}

// A 2 x 2 grid of 10-inch cells from (0, 0); node (r, c) is 10 r + c high.
TEST_F(PlacementTest, TerrainHeightInterpolatesInsideAndUsesTheEdgeRowOutside)
{
    MakeTerrain(0, 0, 20, 20, 2, 2, { 0, 1, 2, 10, 11, 12, 20, 21, 22 }, 10.0f);
    struct Case {
        const char* name;
        float x, z;
        float expected;  // scene y = minus the height
    } cases[] = {
        { "node", 10, 10, -11 },
        { "cell centre", 5, 5, -5.5f },
        { "inside a cell", 12.5f, 17.5f, -(1.25f + 17.5f) },
        { "on a grid line: lower band", 10, 5, -(1 + 5) },
        { "corner", 0, 0, 0 },
        { "far corner", 20, 20, -22 },
        { "beyond the lot in z, inside in x", 5, 30, -10 },   // row 1, band 0
        { "beyond the lot in z, on a line", 10, -5, -10 },    // row 1, lower band 0
        { "beyond the lot in x, inside in z", -5, 15, -11 },  // column 1, band 1
        { "beyond both", -5, -5, 0 },
        { "beyond in z at the lot's x edge", 0, 30, 0 },
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TerrainHeightAt(c.x, c.z, 0), c.expected, 1e-4) << c.name;
}

TEST_F(PlacementTest, TerrainHeightPastTheLastGridLineTakesTheHighestNodeOfItsBands)
{
    // Two cells across, one cell down; the extent reaches past the nodes.
    MakeTerrain(0, 0, 30, 15, 1, 2, { 0, 1, 2, 10, 11, 12 }, 10.0f);
    // x in the band past the last column line: the node of the last column
    // in the rows whose band holds z.
    EXPECT_NEAR(TerrainHeightAt(25, 5, 0), -2.0f, 1e-5);
    // z past the last row line: the node of the last row.
    EXPECT_NEAR(TerrainHeightAt(5, 12, 0), -10.0f, 1e-5);
    // z exactly on the last row line: the cell above interpolates first.
    EXPECT_NEAR(TerrainHeightAt(5, 10, 0), -(10.0f + 0.5f), 1e-5);
}

TEST_F(PlacementTest, ALotOfOneRowOrColumnOfNodesUsesWhatExists)
{
    // A lot shallower than one cell: one row of nodes, no row 1.
    MakeTerrain(0, 0, 20, 5, 0, 2, { 3, 4, 5 }, 10.0f);
    EXPECT_NEAR(TerrainHeightAt(5, 40, 0), -3.0f, 1e-5);
    EXPECT_NEAR(TerrainHeightAt(15, 2, 0), -4.0f, 1e-5);
    // A lot narrower than one cell: one column of nodes.
    MakeTerrain(0, 0, 5, 20, 2, 0, { 3, 4, 5 }, 10.0f);
    EXPECT_NEAR(TerrainHeightAt(-10, 15, 0), -4.0f, 1e-5);
    EXPECT_NEAR(TerrainHeightAt(2, 15, 0), -4.0f, 1e-5);
}

TEST_F(PlacementTest, NoGridOrNoNumbersGiveFlatGround)
{
    EXPECT_EQ(TerrainHeightAt(5, 5, 0), 0.0f);
    MakeTerrain(0, 0, 20, 20, 2, 2, { 0, 1, 2, 10, 11, 12, 20, 21, 22 }, 10.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(TerrainHeightAt(nan, 5, 0), 0.0f);
    EXPECT_EQ(TerrainHeightAt(5, nan, 0), 0.0f);
    settings_->terrainCellSize = 0.0f;
    EXPECT_EQ(TerrainHeightAt(5, 5, 0), 0.0f);
    settings_->terrainCellSize = nan;
    EXPECT_EQ(TerrainHeightAt(5, 5, 0), 0.0f);
    // A far point is found by index, not by walking every cell.
    settings_->terrainCellSize = 1e-6f;
    EXPECT_EQ(TerrainHeightAt(1e30f, 5, 0), 0.0f);
}

TEST_F(PlacementTest, TerrainFollowersRestOnTheGroundOrAreDraped)
{
    MakeTerrain(0, 0, 20, 20, 2, 2, { 0, 1, 2, 10, 11, 12, 20, 21, 22 }, 10.0f);
    DesignObject* owner = MakeSquareObject(kKindDeck);
    owner->floatAboveTopography = 1;
    owner->elevation = 40.0f;  // not used while following the terrain

    // A deck is lifted as a whole onto the highest ground under it.
    SurfaceGroup* deck = FlatGroup(kKindDeck, 0, 0, 10, 10);
    deck->polygons->vertices[2].y = -3.0f;
    PlaceSurfaceGroupElevation(deck, owner);
    EXPECT_EQ(Heights(deck), (std::vector<float>{ -11, -11, -14, -11 }));

    // A pathway is draped 6 units above the ground under each vertex.
    SurfaceGroup* path = FlatGroup(kKindPathway, 0, 0, 10, 10);
    PlaceSurfaceGroupElevation(path, owner);
    EXPECT_EQ(Heights(path), (std::vector<float>{ -6, -7, -17, -16 }));

    // Library objects, edgings and cabinets stay.
    for (int16_t kind : { 15, 24, 136 }) {
        SurfaceGroup* g = FlatGroup(kind, 0, 0, 10, 10);
        PlaceSurfaceGroupElevation(g, owner);
        EXPECT_EQ(Heights(g), std::vector<float>(4, 0.0f)) << kind;
    }

    // Without a grid a generic follower does not move.
    free(gTerrainGrid.heights);
    gTerrainGrid.heights = nullptr;
    SurfaceGroup* g = FlatGroup(kKindDeck, 0, 0, 10, 10);
    PlaceSurfaceGroupElevation(g, owner);
    EXPECT_EQ(Heights(g), std::vector<float>(4, 0.0f));
}

TEST_F(PlacementTest, PropertyLinesLieThreeUnitsAboveTheLotSlope)
{
    SurfaceGroup* flat = FlatGroup(kKindPropertyLine, 0, 0, 100, 100);
    DesignObject* floor = MakeSquareObject(kKindFloor);
    floor->elevation = 30.0f;  // ignored for property lines
    PlaceSurfaceGroupElevation(flat, floor);
    EXPECT_EQ(Heights(flat), std::vector<float>(4, -3.0f));

    // A slope falling 45 degrees along +x from (0, 0).
    DesignObject* slope = MakeColouredObject(kKindLotSlope, 0);
    ObjectSegment* p = LinkPoint(slope, 0, 0, 0);
    LinkPoint(slope, 100, 0, 0);
    SegmentHeightValue(p) = 45.0f;
    Place(slope, floor_);
    SurfaceGroup* line = FlatGroup(kKindPropertyLine, 0, 0, 100, 100);
    PlaceSurfaceGroupElevation(line, floor);
    // The plane's height at x is -x (it descends), so y = x - 3.
    std::vector<float> y = Heights(line);
    ASSERT_EQ(y.size(), 4u);
    EXPECT_NEAR(y[0], -3.0f, 1e-3);
    EXPECT_NEAR(y[1], 97.0f, 1e-2);
    EXPECT_NEAR(y[2], 97.0f, 1e-2);
    EXPECT_NEAR(y[3], -3.0f, 1e-3);
}

TEST_F(PlacementTest, DamagedGroupsDoNotCrashPlacement)
{
    MakeTerrain(0, 0, 20, 20, 2, 2, { 0, 1, 2, 10, 11, 12, 20, 21, 22 }, 10.0f);
    DesignObject* owner = MakeSquareObject(kKindDeck);
    owner->floatAboveTopography = 1;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    SurfaceGroup* g = NewSurfaceGroup();
    groups_.push_back(g);
    g->sourceKind = kKindDeck;
    AddOutline(g, { { nan, 0, 0 }, { 1e30f, 0, -1e30f }, { 5, 0, nan } });
    SurfacePolygon* hollow = AddOutline(g, { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 0, 1 } });
    free(hollow->vertices);
    hollow->vertices = nullptr;  // a polygon that lost its array
    PlaceSurfaceGroupElevation(g, owner);
    owner->floatAboveTopography = 0;
    PlaceSurfaceGroupElevation(g, owner);
    SUCCEED();
}

}  // namespace
