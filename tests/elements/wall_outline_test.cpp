// The derived outline object of a wall: the band of the wall's path at its
// thickness, with mitred corners, kept in the wall's kind data.
#include <gtest/gtest.h>

#include "elements/elements.h"
#include "model/model.h"
#include "support/design_fixture.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

class WallOutlineTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        floor_ = AddFloor();
        ASSERT_NE(floor_, nullptr);
    }
    void TearDown() override { DropDesign(); }

    // A wall `thickness` inches thick through the plan points (x, z).
    DesignObject* Wall(const std::vector<std::pair<float, float>>& points, bool closed,
                       float thickness, int32_t subkind = 0)
    {
        DesignObject* wall = MakeBlackObject(kKindWall, closed ? 1 : 0);
        EXPECT_NE(wall, nullptr);
        wall->lineWidth = thickness;
        wall->subkind = subkind;
        for (auto& p : points) LinkPoint(wall, p.first, 0.0f, p.second);
        Place(wall, floor_);
        return wall;
    }

    static std::vector<std::array<float, 3>> Points(const DesignObject* o)
    {
        std::vector<std::array<float, 3>> out;
        for (ObjectSegment* s = o->firstSegment; s; s = s->next)
            out.push_back({ s->point[0], s->point[1], s->point[2] });
        return out;
    }

    FloorLayer* floor_ = nullptr;
};

// A 6-inch wall at the default scale of 36 is 12 page units thick, so its
// sides lie 6 units either side of its path.
TEST_F(WallOutlineTest, ClosedWallIsARingWithMitredCorners)
{
    DesignObject* wall = Wall({ { 0, 0 }, { 240, 0 }, { 240, 240 }, { 0, 240 } }, true, 6.0f);
    RebuildWall(wall);
    DesignObject* outline = (DesignObject*)wall->kindData;
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->kind, kKindClosedOutline);
    EXPECT_EQ(outline->subkind, kSubkindWallOutline);
    EXPECT_EQ(outline->kindData, wall);
    EXPECT_EQ(outline->image, wall);
    EXPECT_EQ(outline->contourCount, 2);
    ASSERT_EQ(outline->segmentCount, 20);
    // Left side in wall order from the first point back to it, then the
    // right side the other way round; the second contour repeats the first.
    const float ring[10][2] = {
        { -6, -6 }, { 246, -6 }, { 246, 246 }, { -6, 246 }, { -6, -6 },
        { 6, 6 }, { 6, 234 }, { 234, 234 }, { 234, 6 }, { 6, 6 },
    };
    auto points = Points(outline);
    for (int i = 0; i < 20; i++) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(points[i][0], ring[i % 10][0], 1e-3);
        EXPECT_NEAR(points[i][2], ring[i % 10][1], 1e-3);
        EXPECT_EQ(points[i][1], 0.0f);
    }
    // The wall is measured through its outline.
    UpdateObjectBounds(wall);
    EXPECT_NEAR(wall->worldBox[kWorldMinX], -6, 1e-3);
    EXPECT_NEAR(wall->worldBox[kWorldMaxZ], 246, 1e-3);

    // A second rebuild replaces the outline rather than adding one.
    RebuildWall(wall);
    ASSERT_NE(wall->kindData, nullptr);
    EXPECT_EQ(((DesignObject*)wall->kindData)->segmentCount, 20);
}

TEST_F(WallOutlineTest, OpenExteriorWallIsABandOnALoweredBase)
{
    // An exterior wall's base lies half an inch down: 1 page unit.
    DesignObject* wall = Wall({ { 0, 0 }, { 100, 0 } }, false, 6.0f, kSubkindExteriorWall);
    RebuildWall(wall);
    DesignObject* outline = (DesignObject*)wall->kindData;
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->kind, kKindOpenOutline);
    ASSERT_EQ(outline->segmentCount, 8);
    const float band[4][2] = { { 0, -6 }, { 100, -6 }, { 100, 6 }, { 0, 6 } };
    auto points = Points(outline);
    for (int i = 0; i < 8; i++) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(points[i][0], band[i % 4][0], 1e-3);
        EXPECT_NEAR(points[i][2], band[i % 4][1], 1e-3);
        EXPECT_NEAR(points[i][1], i < 4 ? 0.0f : -1.0f, 1e-4);
    }
}

TEST_F(WallOutlineTest, WallsWithoutAnEdgeOrWithABadThicknessGetNoOutline)
{
    DesignObject* single = Wall({ { 0, 0 } }, false, 6.0f);
    RebuildWall(single);
    EXPECT_EQ(single->kindData, nullptr);
    DesignObject* nan = Wall({ { 0, 0 }, { 10, 0 } }, false, std::nanf(""));
    RebuildWall(nan);
    EXPECT_EQ(nan->kindData, nullptr);
    // A wall that doubles back on itself keeps finite corners.
    DesignObject* back = Wall({ { 0, 0 }, { 100, 0 }, { 0, 0 } }, false, 6.0f);
    RebuildWall(back);
    ASSERT_NE(back->kindData, nullptr);
    for (auto& p : Points((DesignObject*)back->kindData)) {
        EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[2]));
        EXPECT_LT(std::fabs(p[0]), 200.0f);
    }
}

}  // namespace
