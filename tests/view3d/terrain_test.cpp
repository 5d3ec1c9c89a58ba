// The terrain height grid: its size over the lot, the sizes from damaged
// settings it refuses, flatness, the two point-in-polygon tests, and the
// heights that topography objects add.
#include "support/design_fixture.h"
#include "scene/scene.h"
#include "view3d/view3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

class TerrainGridTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        saved_ = gTerrainGrid;
        gTerrainGrid = TerrainGrid{ nullptr, 0, 0, { 0, 0, 0, 0 } };
    }
    void TearDown() override
    {
        if (spaceview_) {
            DestroyWindow(spaceview_);
            gSpaceviewWindow = savedSpaceview_;
        }
        free(gTerrainGrid.heights);
        gTerrainGrid = saved_;
        DropDesign();
    }
    static void Lot(float left, float right, float top, float bottom)
    {
        gTerrainGrid.extent[kTerrainLeft] = left;
        gTerrainGrid.extent[kTerrainRight] = right;
        gTerrainGrid.extent[kTerrainTop] = top;
        gTerrainGrid.extent[kTerrainBottom] = bottom;
    }
    float& Node(int32_t r, int32_t c)
    {
        return gTerrainGrid.heights[(size_t)r * (gTerrainGrid.columns + 1) + c];
    }
    void ShowSpaceview()
    {
        savedSpaceview_ = gSpaceviewWindow;
        spaceview_ = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "Spaceview", WS_POPUP, 0, 0, 90,
                                     333, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(spaceview_, SW_SHOWNOACTIVATE);
        gSpaceviewWindow = spaceview_;
    }
    TerrainGrid saved_{};
    HWND spaceview_ = nullptr;
    HWND savedSpaceview_ = nullptr;
};

TEST_F(TerrainGridTest, TheGridCoversTheLotInWholeCellsAndRefusesDamagedSizes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float left, right, top, bottom, cell;
        bool grid;
        int32_t rows, columns;
    } cases[] = {
        // The last nodes lie at 66 x 72 = 4752 from the corner, short of the edge.
        { "4800 square lot", -2400, 2400, -2400, 2400, 72, true, 66, 66 },
        { "extents truncated before the division", 0, 143.9f, 0, 72.9f, 72, true, 1, 1 },
        { "no cell size takes 72", -2400, 2400, -2400, 2400, 0, true, 66, 66 },
        { "a negative one too", -2400, 2400, -2400, 2400, -3, true, 66, 66 },
        { "and one that is no number", -2400, 2400, -2400, 2400, nan, true, 66, 66 },
        { "an endless one", -2400, 2400, -2400, 2400, inf, true, 66, 66 },
        { "a lot of no size has one node", 0, 0, 0, 0, 72, true, 0, 0 },
        { "a lot narrower than a cell", 0, 50, 0, 1000, 72, true, 13, 0 },
        { "millions of nodes are not made", -1e7f, 1e7f, -1e7f, 1e7f, 72, false, 0, 0 },
        { "tiny cells neither", 0, 4800, 0, 4800, 0.5f, false, 0, 0 },
        { "an inverted lot makes none", 100, -100, 0, 500, 72, false, 0, 0 },
        { "nor an endless one", -inf, inf, 0, 500, 72, false, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lot(c.left, c.right, c.top, c.bottom);
        settings_->terrainCellSize = c.cell;
        BuildTerrainGrid();
        EXPECT_EQ(HasTerrainGrid(), c.grid);
        EXPECT_EQ(gTerrainGrid.heights != nullptr, c.grid);
        EXPECT_EQ(gTerrainGrid.rows, c.rows);
        EXPECT_EQ(gTerrainGrid.columns, c.columns);
        if (c.grid) {
            EXPECT_EQ(Node(c.rows, c.columns), 0.0f);
            EXPECT_TRUE(TerrainGridIsFlat());
        }
        // The extent is the lot's, not changed by the grid.
        EXPECT_EQ(gTerrainGrid.extent[kTerrainRight], c.right);
    }

    // Without a design there is no grid.
    Lot(-2400, 2400, -2400, 2400);
    settings_->terrainCellSize = 72;
    BuildTerrainGrid();
    ASSERT_TRUE(HasTerrainGrid());
    DesignDocument* design = gCurrentDesign;
    gCurrentDesign = nullptr;
    BuildTerrainGrid();
    gCurrentDesign = design;
    EXPECT_FALSE(HasTerrainGrid());
    EXPECT_EQ(gTerrainGrid.rows, 0);
}

TEST_F(TerrainGridTest, FlatMeansNoGridOrEveryHeightZero)
{
    EXPECT_TRUE(TerrainGridIsFlat());
    Lot(0, 144, 0, 144);
    BuildTerrainGrid();
    ASSERT_EQ(gTerrainGrid.rows, 2);
    EXPECT_TRUE(TerrainGridIsFlat());
    Node(2, 2) = -0.0f;
    EXPECT_TRUE(TerrainGridIsFlat());
    Node(2, 2) = 0.5f;
    EXPECT_FALSE(TerrainGridIsFlat());
    Node(2, 2) = 0.0f;
    Node(0, 0) = -1e-30f;
    EXPECT_FALSE(TerrainGridIsFlat());
}

TEST(PointInPolygon, CrossingCountsOfTheIntegerAndTheOutlineTests)
{
    // A square with its left edge at x = 10 and a notch.
    const int32_t square[] = { 10, 10, 50, 10, 50, 50, 30, 30, 10, 50 };
    struct Case {
        int32_t x, y;
        int16_t inside;
    } cases[] = {
        { 20, 20, 1 }, { 5, 20, 0 }, { 60, 20, 0 }, { 12, 45, 1 },
        { 40, 45, 0 },   // in the notch
        { 20, 45, 0 },   // in the notch, left of its apex
        // A point on a vertical edge counts that edge as a crossing: on the
        // right edge it is inside, on the left edge the right one counts too.
        { 50, 20, 1 }, { 10, 20, 0 },
        { 20, 10, 0 },   // on the lower edge: not above its lower end
        { 20, 50, 0 },
    };
    for (const Case& c : cases) {
        const int32_t point[2] = { c.x, c.y };
        EXPECT_EQ(PointInPolygonXY(point, square, 5), c.inside) << c.x << ", " << c.y;
        MeshVertex outline[5] = {};
        for (int i = 0; i < 5; i++) {
            outline[i].x = (float)square[2 * i];
            outline[i].z = (float)square[2 * i + 1];
            outline[i].y = 999.0f;   // heights are not read
        }
        const float xz[2] = { (float)c.x, (float)c.y };
        EXPECT_EQ(PointInOutlineXZ(xz, outline, 5), c.inside) << c.x << ", " << c.y;
    }
    const int32_t point[2] = { 20, 20 };
    EXPECT_EQ(PointInPolygonXY(nullptr, square, 5), 0);
    EXPECT_EQ(PointInPolygonXY(point, nullptr, 5), 0);
    EXPECT_EQ(PointInPolygonXY(point, square, 0), 0);
    const float xz[2] = { 20, 20 };
    EXPECT_EQ(PointInOutlineXZ(xz, nullptr, 5), 0);
    EXPECT_EQ(PointInOutlineXZ(nullptr, nullptr, 5), 0);
    // The integer test rounds the crossing of the left edge at y = 48, x =
    // 29.6, to 30: the point at 30 counts it; the outline test does not.
    const int32_t slanted[] = { 20, 0, 40, 100, 100, 0 };
    const int32_t onRounded[2] = { 30, 48 };
    EXPECT_EQ(PointInPolygonXY(onRounded, slanted, 3), 0);
    MeshVertex triangle[3] = {};
    for (int i = 0; i < 3; i++) {
        triangle[i].x = (float)slanted[2 * i];
        triangle[i].z = (float)slanted[2 * i + 1];
    }
    const float exact[2] = { 30, 48 };
    EXPECT_EQ(PointInOutlineXZ(exact, triangle, 3), 1);
}

TEST_F(TerrainGridTest, TopographyObjectsAddTheirHeightsToTheNodes)
{
    ShowSpaceview();
    FloorLayer* floor = AddFloor();
    Lot(0, 288, 0, 288);
    settings_->terrainCellSize = 72;
    BuildTerrainGrid();
    ASSERT_EQ(gTerrainGrid.rows, 4);

    // A region around the middle node raises it by its elevation.
    DesignObject* region = MakeBlackObject(kKindTopography, 1);
    const float corners[4][2] = { { 100, 100 }, { 190, 100 }, { 190, 190 }, { 100, 190 } };
    for (const auto& p : corners) LinkPoint(region, p[0], 0, p[1]);
    region->elevation = 30;
    Place(region, floor);
    // A slope over the whole lot falling 45 degrees towards +x from x = 144.
    DesignObject* slope = MakeBlackObject(kKindLotSlope, 0);
    SegmentHeightValue(LinkPoint(slope, 144, 0, 0)) = 45;
    LinkPoint(slope, 244, 0, 0);
    Place(slope, floor);

    // Not from a design whose terrain came from a topography file.
    strcpy(settings_->topographyFile, "hills.tpo");
    AccumulateTopography();
    EXPECT_TRUE(TerrainGridIsFlat());
    settings_->topographyFile[0] = 0;

    AccumulateTopography();
    for (int32_t r = 0; r <= 4; r++)
        for (int32_t c = 0; c <= 4; c++) {
            const float raised = (r == 2 && c == 2) ? 30.0f : 0.0f;
            EXPECT_NEAR(Node(r, c), raised - (72.0f * c - 144.0f), 0.05f) << r << ", " << c;
        }

    // With the 3D view hidden only the scene is marked stale.
    BuildTerrainGrid();
    ShowWindow(spaceview_, SW_HIDE);
    gScene3DStale = 0;
    AccumulateTopography();
    EXPECT_EQ(gScene3DStale, 1);
    EXPECT_TRUE(TerrainGridIsFlat());
}

}  // namespace
