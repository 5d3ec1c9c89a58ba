// Marquee selection by real drags from empty space: the objects and layout
// boxes inside are selected, Shift toggles them, and the elevation of the
// new selection reaches the settings' record; the rectangle helpers.
#include "tool_drag_fixture.h"

#include "support/injected_input.h"

#include "layout/layout.h"
#include "model/model.h"
#include "plan/plan.h"

namespace {

using input_testing::DragPoint;
using input_testing::ToolDragTest;

class MarqueeDesktop : public ToolDragTest {};

TEST_F(MarqueeDesktop, TheRectangleSelectsTheObjectsAndBoxesInsideAndShiftToggles)
{
    DesignObject* a = AddBoxObject(kKindLibraryObject3D, 100, 100, 160, 150);
    DesignObject* b = AddBoxObject(kKindLibraryObject3D, 200, 120, 260, 170);
    DesignObject* outside = AddBoxObject(kKindLibraryObject3D, 500, 100, 560, 150);
    ASSERT_TRUE(a && b && outside);
    a->elevation = b->elevation = 24.0f;
    const float rect[4] = { 180, 120, 230, 200 };   // top, left, bottom, right
    LayoutBox* box = CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 0, rect);
    ASSERT_NE(nullptr, box);
    SetObjectSelected(outside, 1, 0);

    // A plain marquee replaces the selection.
    ASSERT_TRUE(Drag({ { 60, 60 }, { 200, 150 }, { 300, 250 } }));
    EXPECT_TRUE(IsAnySegmentSelected(a));
    EXPECT_TRUE(IsAnySegmentSelected(b));
    EXPECT_FALSE(IsAnySegmentSelected(outside));
    EXPECT_EQ(1, box->selected);
    // The elevation record holds what the selection has in common.
    EXPECT_EQ(1, settings_->selectionElevation.valid);
    EXPECT_EQ(24.0f, settings_->selectionElevation.elevation);
    EXPECT_EQ(0, gPlanCaptured);

    // With Shift it toggles what lies inside and keeps the rest. (A
    // selected box would be moved by a press on nothing.)
    SetLayoutBoxSelection(box, 0);
    SetObjectSelected(b, 2, 0);
    SetObjectSelected(outside, 1, 0);
    ASSERT_TRUE(Drag({ { 70, 70, VK_SHIFT }, { 200, 150 }, { 300, 250 } }));
    EXPECT_FALSE(IsAnySegmentSelected(a));
    EXPECT_TRUE(IsAnySegmentSelected(b));
    EXPECT_TRUE(IsAnySegmentSelected(outside));
}

// Rotate and Resize pressed on nothing draw the marquee too.
TEST_F(MarqueeDesktop, TheRotateToolsPressOnNothingSelectsByRectangle)
{
    DesignObject* a = AddBoxObject(kKindLibraryObject3D, 100, 100, 160, 150);
    ASSERT_NE(nullptr, a);
    gCurrentTool = 202;
    ASSERT_TRUE(Drag({ { 60, 60 }, { 120, 120 }, { 200, 200 } }));
    EXPECT_TRUE(IsAnySegmentSelected(a));
    EXPECT_EQ(202, gCurrentTool);
}

TEST(MarqueeRect, NormalizeShortRectOrdersTheCorners)
{
    RECT r;
    NormalizeShortRect(&r, 30, 40, 10, 20);
    EXPECT_EQ(10, r.left);
    EXPECT_EQ(20, r.top);
    EXPECT_EQ(30, r.right);
    EXPECT_EQ(40, r.bottom);
    NormalizeShortRect(&r, -5, 7, 9, -3);
    EXPECT_EQ(-5, r.left);
    EXPECT_EQ(-3, r.top);
    EXPECT_EQ(9, r.right);
    EXPECT_EQ(7, r.bottom);
    NormalizeShortRect(nullptr, 1, 2, 3, 4);
}

class MarqueeTest : public ToolDragTest {};

TEST_F(MarqueeTest, HitTestIntoRecordTestsAllLayersAtTheRecordsPoint)
{
    DesignObject* a = AddBoxObject(kKindLibraryObject3D, 100, 100, 160, 150);
    ASSERT_NE(nullptr, a);
    HitRecord record = {};
    record.x = 130;
    record.y = 120;
    HitTestIntoRecord(&record);
    EXPECT_EQ(1, record.hit);
    EXPECT_EQ(a, record.object);
    record = HitRecord();
    record.x = 400;
    record.y = 400;
    HitTestIntoRecord(&record);
    EXPECT_EQ(0, record.hit);
    HitTestIntoRecord(nullptr);
}

}  // namespace
