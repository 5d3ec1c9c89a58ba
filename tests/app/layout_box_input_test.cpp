// Layout boxes under the real mouse on the plan window: a box drawn with
// the plan box tool, selected by a click, moved, resized from a corner,
// Shift-clicked out of the selection and taken back by a marquee; the
// popup menus chosen with the keys; a double-click opening the properties.
// Results are read from the box list and the undo labels.
#include "layout_box_test_fixture.h"

#include "support/injected_input.h"

#include <algorithm>
#include <atomic>

namespace {

using namespace frame_testing;
using testing_support::InputScript;
using box_testing::CountLayoutBoxes;
using box_testing::RectOf;

class LayoutBoxInputDesktop : public LayoutBoxPlanTest {
protected:
    // A drag of the left button from one client point to another, through
    // the middle.
    void Drag(POINT from, POINT to)
    {
        InputScript script;
        script.SetFocusWindow(frame_);
        script.MoveTo(plan_, from.x, from.y)
            .LeftDown()
            .WaitForCapture(plan_)
            .MoveTo(plan_, (from.x + to.x) / 2, (from.y + to.y) / 2)
            .Pause(40)
            .MoveTo(plan_, to.x, to.y)
            .Pause(40)
            .LeftUp()
            .WaitForNoCapture();
        ASSERT_TRUE(script.Run()) << script.failure();
    }

    void Click(int x, int y) { Click(plan_, x, y); }
    void Click(HWND window, int x, int y)
    {
        InputScript script;
        script.SetFocusWindow(frame_);
        script.LeftClick(window, x, y).WaitForNoCapture();
        ASSERT_TRUE(script.Run()) << script.failure();
    }

    // A right click on the box, then the menu item `downs` key presses
    // down, chosen with Return. (Two right clicks in a row at one point
    // would make a double-click.)
    void ChooseFromMenu(int x, int y, int downs)
    {
        InputScript script;
        script.SetFocusWindow(frame_);
        script.MoveTo(plan_, x, y).RightDown().WaitForMenu();
        // Off the menu before the button comes up, so that the release
        // chooses nothing.
        script.MoveTo(plan_, x - 10, y - 10).RightUp().Pause(50);
        for (int i = 0; i < downs; i++) script.Key(VK_DOWN);
        script.Key(VK_RETURN).WaitUntil(
            [] { return testing_support::FindOwnPopupMenu() == nullptr; }, "the menu to close");
        ASSERT_TRUE(script.Run()) << script.failure();
        Pump();
    }

    // The design rectangle (top, left, bottom, right) of two client points.
    std::vector<float> Spanned(POINT a, POINT b) const
    {
        const POINT p = Logical(a.x, a.y), q = Logical(b.x, b.y);
        return { (float)std::min(p.y, q.y), (float)std::min(p.x, q.x), (float)std::max(p.y, q.y),
                 (float)std::max(p.x, q.x) };
    }

    static bool Whole(const LayoutBox* box)
    {
        return box->selected && box->wholeBoxHit && box->cornerTopLeft && box->cornerTopRight
            && box->cornerBottomLeft && box->cornerBottomRight;
    }
};

TEST_F(LayoutBoxInputDesktop, DrawnSelectedMovedResizedShiftClickedAndMarqueedWithTheMouse)
{
    RECT client;
    GetClientRect(plan_, &client);
    ASSERT_GE(client.right, 480);
    ASSERT_GE(client.bottom, 290);
    // The plan view box tool, chosen by its button on the strip.
    HWND planBoxButton = GetDlgItem(gLayoutBoxStrip, 8000);
    ASSERT_NE(nullptr, planBoxButton);
    ASSERT_NO_FATAL_FAILURE(Click(planBoxButton, 10, 10));
    ASSERT_EQ(8000, gCurrentTool);
    ASSERT_NO_FATAL_FAILURE(Drag({ 100, 100 }, { 260, 180 }));
    ASSERT_EQ(1, CountLayoutBoxes());
    LayoutBox* box = gLayoutBoxes;
    EXPECT_EQ(kLayoutBoxPlanView, box->kind);
    EXPECT_EQ(Spanned({ 100, 100 }, { 260, 180 }), RectOf(box));
    EXPECT_EQ("New Layout", LastUndoLabel());
    EXPECT_EQ(nullptr, GetCapture());

    // Another box and a design object, selected, that the clicks on the
    // first box must leave alone when Shift is held.
    gCurrentTool = 200;
    const float otherRect[4] = { 400, 400, 450, 500 };
    LayoutBox* other = CreateLayoutBox(kLayoutBoxBitmap, 1.0f, 6, otherRect);
    ASSERT_NE(nullptr, other);
    DesignObject* object = AddBoxObject(kKindLibraryObject3D, 600, 100, 640, 140);
    ASSERT_NE(nullptr, object);

    // A first click selects the box alone; a drag inside it then moves it.
    ApplyLayoutBoxCommand(kLayoutBoxesDeselect, settings_);
    ASSERT_NO_FATAL_FAILURE(Click(180, 140));
    EXPECT_TRUE(Whole(box));
    EXPECT_FALSE(other->selected);
    ASSERT_NO_FATAL_FAILURE(Drag({ 150, 120 }, { 170, 150 }));
    EXPECT_EQ(Spanned({ 120, 130 }, { 280, 210 }), RectOf(box));
    EXPECT_EQ("Move Layout", LastUndoLabel());

    // A press on its bottom-right corner resizes it from the top-left one.
    ASSERT_NO_FATAL_FAILURE(Drag({ 281, 211 }, { 320, 260 }));
    EXPECT_EQ(Spanned({ 120, 130 }, { 320, 260 }), RectOf(box));
    EXPECT_TRUE(box->selected && box->cornerBottomRight && !box->wholeBoxHit);

    // Grabbed whole again, then Shift-clicked out of the selection.
    ASSERT_NO_FATAL_FAILURE(Click(200, 200));
    EXPECT_TRUE(Whole(box));
    SetLayoutBoxSelection(other, 1);
    SetObjectSelected(object, 1, 0);
    InputScript shift;
    shift.SetFocusWindow(frame_);
    shift.MoveTo(plan_, 200, 200).Pause(100).KeyDown(VK_SHIFT).LeftDown().LeftUp()
        .WaitForNoCapture();
    const bool shiftClicked = shift.Run();
    InputScript release;
    release.SetFocusWindow(frame_);
    release.KeyUp(VK_SHIFT);
    ASSERT_TRUE(release.Run()) << release.failure();
    ASSERT_TRUE(shiftClicked) << shift.failure();
    EXPECT_FALSE(box->selected);
    EXPECT_TRUE(Whole(other));
    EXPECT_TRUE(IsAnySegmentSelected(object));

    // A marquee from empty space takes the boxes wholly inside it.
    ASSERT_NO_FATAL_FAILURE(Drag({ 100, 110 }, { 340, 280 }));
    EXPECT_TRUE(Whole(box));
    EXPECT_FALSE(other->selected);
    EXPECT_EQ(Spanned({ 120, 130 }, { 320, 260 }), RectOf(box));
}

TEST_F(LayoutBoxInputDesktop, PopupMenusChosenWithTheKeysActOnTheBoxWithTheirUndoSteps)
{
    const float planRect[4] = { 50, 50, 120, 200 };
    LayoutBox* plan = CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 6, planRect);
    ASSERT_NE(nullptr, plan);
    // Clear, Duplicate Layout, Domicad Layout Properties...
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(125, 85, 2));
    ASSERT_EQ(2, CountLayoutBoxes());
    EXPECT_EQ((std::vector<float>{ 150, 150, 220, 300 }), RectOf(plan->next));
    EXPECT_FALSE(plan->next->selected);
    EXPECT_EQ("Duplicate Layout", LastUndoLabel());

    // Clear, Duplicate Layout, Change Image..., Image Layout Properties...,
    // Stretch to Fit, Maintian Ratio.
    const float bitmapRect[4] = { 50, 320, 120, 470 };
    LayoutBox* bitmap = CreateLayoutBox(kLayoutBoxBitmap, 1.0f, 6, bitmapRect);
    ASSERT_NE(nullptr, bitmap);
    bitmap->stretchToFit = 1;
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(395, 85, 6));
    EXPECT_EQ(0, bitmap->stretchToFit);
    EXPECT_EQ("Maintian Ratio", LastUndoLabel());
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(430, 100, 5));
    EXPECT_EQ(1, bitmap->stretchToFit);
    EXPECT_EQ("Stretch to Fit", LastUndoLabel());

    const std::string picture = ChoosePicture("\\garden.bmp");
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(360, 70, 3));
    EXPECT_EQ(picture, bitmap->imagePath);
    EXPECT_EQ(1, bitmap->hasImage);
    EXPECT_EQ("Change Image", LastUndoLabel());

    // Clear goes to the frame: the selected box goes.
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(450, 110, 1));
    EXPECT_EQ(2, CountLayoutBoxes());
    for (LayoutBox* b = gLayoutBoxes; b; b = b->next) EXPECT_NE(kLayoutBoxBitmap, b->kind);
}

TEST_F(LayoutBoxInputDesktop, DoubleClickOnABoxOpensItsPropertiesDialog)
{
    const float rect[4] = { 50, 50, 120, 200 };
    LayoutBox* box = CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 6, rect);
    ASSERT_NE(nullptr, box);
    box->showSecondFloor = 0;
    std::atomic<bool> seen{ false };
    InputScript script;
    script.SetFocusWindow(frame_);
    script.DoubleClick(plan_, 125, 85)
        .WaitForWindow("#32770", "Layout Box Properties")
        .WaitUntil(
            [&seen] {
                HWND dialog = testing_support::FindMessageBox("Layout Box Properties");
                if (!dialog) return false;
                seen = IsDlgButtonChecked(dialog, 10) == BST_CHECKED;
                SendMessageA(GetDlgItem(dialog, 41), BM_CLICK, 0, 0);
                PostMessageA(dialog, WM_COMMAND, IDOK, 0);
                return true;
            },
            "the dialog to be answered")
        .WaitUntil([] { return testing_support::FindMessageBox("Layout Box Properties") == nullptr; },
                   "the dialog to close");
    // What a double click that opened nothing met: a modifier held (Shift
    // makes the press take the box out of the selection), the box's state
    // after the presses and what held the input.
    const bool ran = script.Run();
    ASSERT_TRUE(ran) << script.failure() << "; Shift "
                     << ((GetAsyncKeyState(VK_SHIFT) & 0x8000) ? "down" : "up") << ", Ctrl "
                     << ((GetAsyncKeyState(VK_CONTROL) & 0x8000) ? "down" : "up")
                     << ", box selected " << (int)box->selected << " whole "
                     << (int)box->wholeBoxHit << ", capture "
                     << testing_support::Describe(GetCapture()) << ", foreground "
                     << testing_support::Describe(GetForegroundWindow());
    EXPECT_TRUE(seen);
    EXPECT_EQ(1, box->showSecondFloor);
    EXPECT_EQ(kLayoutBoxPlanView, box->kind);
}

}  // namespace
