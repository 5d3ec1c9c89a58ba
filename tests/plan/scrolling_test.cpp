// Scrolling the plan window to a point, zooming it and fitting the lot into
// it.
#include "plan/plan.h"
#include "support/plan_window_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST_F(PlanWindowTest, ScrollPlanToCentresAndClampsToTheZoomedLot)
{
    settings_->viewZoom = 0.5f;
    const struct {
        int x, y;
        unsigned char centre;
        LONG originX, originY;
    } cases[] = {
        { 0, 0, 1, 0, 0 },              // the point 0, 0 is never centred
        { 1000, 400, 1, 300, 50 },      // 500 - 200, 200 - 150
        { 1000, 400, 0, 500, 200 },
        // Held in the lot (-1199.5 .. 1200.5), and where the 400 x 300
        // window still shows the lot's far edge with the margin of 36:
        // 1236 - 400 across and 1236 - 300 down.
        { 10000, -10000, 0, 836, -1199 },
        { -10000, 10000, 1, -1199, 936 },
    };
    for (const auto& c : cases) {
        ScrollPlanTo(window_, settings_, c.x, c.y, c.centre);
        POINT origin = Origin();
        EXPECT_EQ(c.originX, origin.x) << c.x << ", " << c.y;
        EXPECT_EQ(c.originY, origin.y) << c.x << ", " << c.y;
        // The bars count from the lot's left and top less the margin.
        EXPECT_EQ(c.originX + 1236, GetScrollPos(document_->hScrollBar, SB_CTL));
        EXPECT_EQ(c.originY + 1236, GetScrollPos(document_->vScrollBar, SB_CTL));
    }

    // A lot beyond the 16-bit range: the origin is held at 32767.
    settings_->viewZoom = 1.0f;
    settings_->lotRect[2] = 100000.0f;
    settings_->lotRect[3] = 100000.0f;
    ScrollPlanTo(window_, settings_, 50000, 40000, 0);
    EXPECT_EQ(32767, Origin().x);
    EXPECT_EQ(32767, Origin().y);

    ScrollPlanTo(nullptr, settings_, 10, 10, 0);
    ScrollPlanTo(window_, nullptr, 10, 10, 0);
    EXPECT_EQ(32767, Origin().x);
}

TEST_F(PlanWindowTest, ZoomPlanAtScrollsThePlanWindow)
{
    settings_->viewZoom = 0.5f;
    ZoomPlanAt(settings_, 1000, 400, 1);
    EXPECT_EQ(300, Origin().x);
    EXPECT_EQ(50, Origin().y);
    settings_->viewZoom = 1.0f;  // near 1: the objects are not told
    ZoomPlanAt(settings_, 500, 200, 0);
    EXPECT_EQ(500, Origin().x);
    EXPECT_EQ(200, Origin().y);

    gCurrentDesign = nullptr;
    ZoomPlanAt(settings_, 0, 0, 0);
    EXPECT_EQ(500, Origin().x);
    gCurrentDesign = document_;
    ZoomPlanAt(nullptr, 0, 0, 0);
    EXPECT_EQ(500, Origin().x);
}

TEST_F(PlanWindowTest, FitPlanToWindowFitsTheLot)
{
    FitPlanToWindow(window_, settings_);
    // The lot grown by 5 on every side is 4810 square; 300 high is the
    // limit. The lot fits across and is centred.
    EXPECT_FLOAT_EQ(300.0f / 4810.0f, settings_->viewZoom);
    EXPECT_EQ(-200, Origin().x);
    EXPECT_EQ(-149, Origin().y);

    // An empty window would give a zoom of 0; it is held at the smallest.
    SetWindowPos(window_, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    FitPlanToWindow(window_, settings_);
    EXPECT_EQ(kMinimumViewZoom, settings_->viewZoom);

    settings_->viewZoom = 0.6f;
    FitPlanToWindow(nullptr, settings_);
    gCurrentDesign = nullptr;
    FitPlanToWindow(window_, settings_);
    EXPECT_EQ(0.6f, settings_->viewZoom);
}

}  // namespace
