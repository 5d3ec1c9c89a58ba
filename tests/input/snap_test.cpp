// The object snap by mode, through the point computation of a tool that has
// no constraints of its own: the point lands on the snap point of the
// geometry under the pointer, or stays on the grid where the mode finds
// none.
#include "input_fixture.h"

#include "dialogs/dialogs.h"

#include <cmath>

namespace {

using namespace input_testing;

class SnapTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        if (HasFatalFailure()) return;
        // A line, two crossing lines, a curved span and a box, apart from
        // each other.
        line_ = AddSheetObject(kKindOpenPolyline, 0, { { 100, 100 }, { 300, 100 } });
        AddSheetObject(kKindOpenPolyline, 0, { { 400, 50 }, { 500, 150 } });
        AddSheetObject(kKindOpenPolyline, 0, { { 400, 150 }, { 500, 50 } });
        curve_ = AddSheetObject(kKindOpenPolyline, 0, { { 100, 300 }, { 300, 300 } });
        if (curve_) {
            // Bulging up the screen: its middle lies at z 300 - 150 / 4.
            curve_->firstSegment->outTangent[2] = -150.0f;
            curve_->firstSegment->next->inTangent[2] = 150.0f;
            UpdateObjectBounds(curve_);
        }
        AddSheetObject(kKindClosedPolygon, 1, { { 600, 50 }, { 700, 50 }, { 700, 150 }, { 600, 150 } });
    }

    // The point of the window point with the mode current.
    void PointWithMode(int16_t mode, int x, int y, float* px, float* pz)
    {
        gSnapMode = mode;
        float py = 0.0f;
        ComputeInputPoint(x, y, px, &py, pz, 1, nullptr, 1);
    }

    DesignObject* line_ = nullptr;
    DesignObject* curve_ = nullptr;
};

TEST_F(SnapTest, EachModeFindsItsPointOrLeavesTheGridPoint)
{
    gSnapSegmentOffset = 12.0f;   // 24 page units
    settings_->viewReference[0] = 77.0f;
    settings_->viewReference[2] = 88.0f;
    struct Case {
        const char* what;
        int16_t mode;
        int x, y;
        float u, v;
    };
    const Case cases[] = {
        { "no snap: the grid point", 500, 111, 101, 110, 100 },
        { "end point: the nearer end", 501, 131, 101, 100, 100 },
        { "end point: halfway takes the second end", 501, 200, 100, 300, 100 },
        { "segment centre", 502, 151, 101, 200, 100 },
        { "segment centre of a point hit: none", 502, 302, 101, 302, 100 },
        { "segment centre of a curve: its middle", 502, 131, 272, 200, 262.5f },
        { "object centre", 503, 651, 51, 650, 100 },
        { "object corner towards the pointer", 504, 691, 51, 700, 50 },
        { "object corner, the other way", 504, 609, 149, 600, 150 },
        { "intersection", 505, 452, 101, 450, 100 },
        { "intersection over one edge: none", 505, 201, 101, 200, 100 },
        { "perpendicular: no point", 506, 151, 101, 150, 100 },
        { "segment offset from the nearer end", 507, 121, 101, 124, 100 },
        { "segment offset from the other end", 507, 281, 101, 276, 100 },
        { "segment offset on a curve: none", 507, 121, 276, 120, 276 },
        { "on segment: as far from the nearer end as the pointer", 508, 130, 103,
          100 + std::sqrt(30.0f * 30.0f + 9.0f), 100 },
        { "reverse segment offset: nothing computes it", 509, 121, 101, 120, 100 },
        { "the stored point, with nothing under the pointer", 510, 900, 900, 77, 88 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float u = -1.0f, v = -1.0f;
        PointWithMode(c.mode, c.x, c.y, &u, &v);
        EXPECT_NEAR(c.u, u, 0.6f);
        EXPECT_NEAR(c.v, v, 0.6f);
    }
}

TEST_F(SnapTest, PerpendicularSnapRecordsTheEdgeOnceAndCompletesAPointHit)
{
    float u, v;
    PointWithMode(kSnapPerpendicular, 151, 101, &u, &v);
    EXPECT_EQ(line_->firstSegment, gPerpEdgeStart);
    EXPECT_EQ(line_->firstSegment->next, gPerpEdgeEnd);
    // Found once: a later edge does not replace it.
    PointWithMode(kSnapPerpendicular, 452, 101, &u, &v);
    EXPECT_EQ(line_->firstSegment, gPerpEdgeStart);

    // A point hit becomes the edge to the point before it.
    HitRecord hit = HitAt(300, 100);
    ASSERT_EQ(1, hit.pointHit);
    ASSERT_EQ(line_->firstSegment->next, hit.segmentA);
    gPerpEdgeStart = gPerpEdgeEnd = nullptr;
    EXPECT_FALSE(ComputeSnapPoint(&hit, 300, 100, kSnapPerpendicular, floor_, &u, &v));
    EXPECT_EQ(1, hit.edgeHit);
    EXPECT_EQ(line_->firstSegment, hit.segmentB);
    EXPECT_EQ(hit.segmentA, gPerpEdgeStart);
    EXPECT_EQ(line_->firstSegment, gPerpEdgeEnd);
}

TEST_F(SnapTest, TheCallersHitRecordIsRestoredAndTheGestureHitUntouched)
{
    HitRecord mine = {};
    mine.x = 5;
    mine.y = 6;
    mine.callerValue = 1234;
    float x = 131, y = 0, z = 101;
    gSnapMode = kSnapEndpoint;
    ApplySnapMode(131, 101, &x, &y, &z, 1, &mine, 1);
    EXPECT_NEAR(100.0f, x, 0.01f);
    EXPECT_NEAR(100.0f, z, 0.01f);
    EXPECT_EQ(5, mine.x);
    EXPECT_EQ(1234, mine.callerValue);
    EXPECT_EQ(0, mine.hit);

    // Without the snap flag, or with no tool, nothing moves.
    x = 131;
    ApplySnapMode(131, 101, &x, &y, &z, 0, nullptr, 1);
    EXPECT_EQ(131.0f, x);
    gCurrentTool = -1;
    ApplySnapMode(131, 101, &x, &y, &z, 1, nullptr, 1);
    EXPECT_EQ(131.0f, x);
}

TEST_F(SnapTest, SnappedPointsFollowTheZoomAndTheScroll)
{
    // At zoom 2 the window shows the design twice as large, scrolled by
    // the eye: the line's end at (100, 100) lies at window (150, 180).
    settings_->viewZoom = 2.0f;
    gViewEye[0] = 50.0f;
    gViewEye[2] = 20.0f;
    float u, v;
    PointWithMode(kSnapEndpoint, 165, 181, &u, &v);
    EXPECT_NEAR(100.0f, u, 0.01f);
    EXPECT_NEAR(100.0f, v, 0.01f);
    PointWithMode(kSnapOnSegment, 210, 182, &u, &v);   // 30 units from the end on screen
    EXPECT_NEAR(100.0f + std::sqrt(60.0f * 60.0f + 4.0f) / 2.0f, u, 0.1f);
    EXPECT_NEAR(100.0f, v, 0.01f);
    PointWithMode(kSnapIntersection, 852, 181, &u, &v);
    EXPECT_NEAR(450.0f, u, 0.6f);
    EXPECT_NEAR(100.0f, v, 0.6f);
}

}  // namespace
