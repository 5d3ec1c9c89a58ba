// The floor popup on the real frame, opened on the floor button (its strip
// is hidden) and driven with real keys: its ticks, the working and shown
// floors it sets, the deselection of the floors left, the elevation
// readout, a floor the design lacks greyed, and a dismissal that keeps the
// next tool click from acting. Also the tool groups, the hidden toolbar's
// keys and the elevation slider made by hand, since the program never
// makes it.
#include "strip_fixture.h"

#include "dialogs/dialogs.h"
#include "files/files.h"
#include "input/input.h"
#include "model/model.h"
#include "support/injected_input.h"

#include <commctrl.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using strip_testing::StripTest;
using testing_support::BoxAnswerer;
using testing_support::InputScript;

const char* const kFloors[3] = { "First Floor", "Second Floor", "Third Floor" };

struct MenuItem {
    std::string text;
    UINT state;
};

class FloorPopupDesktop : public StripTest {
protected:
    void SetUp() override
    {
        StripTest::SetUp();
        if (HasFatalFailure()) return;
        for (int i = 0; i < 3; i++) {
            floors_[i] = FindFloorLayer(kFloors[i]);
            ASSERT_NE(nullptr, floors_[i]) << kFloors[i];
        }
        button_ = Button(gFloorButtonStrip, 3300);
        ASSERT_NE(nullptr, button_);
        gLibraryCaptionPressed = 0;
    }
    void TearDown() override
    {
        gLibraryCaptionPressed = 0;
        StripTest::TearDown();
    }

    void SetFloors(const uint8_t shown[3], int working)
    {
        for (int i = 0; i < 3; i++) {
            floors_[i]->shown = shown[i];
            floors_[i]->editable = working == i + 1;
        }
        design_->workingFloor = floors_[working - 1];
    }

    // The popup opened by a press on the floor button, its items read,
    // then the keys pressed; false when the popup never came or stayed.
    bool ChooseWithKeys(std::vector<MenuItem>* items, std::initializer_list<WORD> keys)
    {
        gLibraryCaptionPressed = 0;
        PostMessageA(button_, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        InputScript script;
        script.SetFocusWindow(frame_);
        script.WaitForMenu();
        script.WaitUntil([&] {
            HWND popup = testing_support::FindOwnPopupMenu();
            HMENU menu = popup ? (HMENU)SendMessageA(popup, MN_GETHMENU, 0, 0) : nullptr;
            if (!menu || GetMenuItemCount(menu) != 6) return false;
            items->clear();
            for (int i = 0; i < 6; i++) {
                char text[80] = "";
                GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
                items->push_back({ text, GetMenuState(menu, i, MF_BYPOSITION) });
            }
            return true;
        }, "the floor popup");
        for (WORD key : keys) script.Key(key);
        script.WaitUntil([] { return testing_support::FindOwnPopupMenu() == nullptr; },
                         "the popup to close");
        const bool ran = script.Run(30000);
        EXPECT_TRUE(ran) << script.failure();
        frame_testing::Pump();
        return ran;
    }

    FloorLayer* floors_[3] = {};
    HWND button_ = nullptr;
};

// The items, untranslated, with the working floor ticked and "View All
// Floors" when all three are shown. Working on another floor deselects
// the objects of the floor left; "View Working Floor Only" then hides the
// others; the readout stands for the working elevation.
TEST_F(FloorPopupDesktop, ChoosingAFloorDeselectsTheOneLeftAndViewsNarrowToIt)
{
    const uint8_t all[3] = { 1, 1, 1 };
    SetFloors(all, 1);
    DesignObject* onFirst = AddBoxObject(kKindClosedPolygon, 10, 10, 60, 60);
    ASSERT_NE(nullptr, onFirst);
    ASSERT_EQ(floors_[0], onFirst->floor);
    SetObjectSelected(onFirst, 1, 0);
    ASSERT_TRUE(IsAnyPartSelected(onFirst));
    settings_->workingElevation = 36.0f;
    settings_->selectionElevation = { 0, 0, 5.0f };

    std::vector<MenuItem> items;
    ASSERT_TRUE(ChooseWithKeys(&items, { VK_DOWN, VK_DOWN, VK_RETURN }));
    ASSERT_EQ(6u, items.size());
    const char* texts[] = { "Work on First Floor", "Work on Second Floor", "Work on Third Floor",
                            "", "View All Floors", "View Working Floor Only" };
    const bool ticked[] = { true, false, false, false, true, false };
    for (int i = 0; i < 6; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[i], items[i].text);
        if (i == 3) continue;
        EXPECT_EQ(ticked[i], (items[i].state & MF_CHECKED) != 0);
        EXPECT_FALSE(items[i].state & MF_GRAYED);
    }
    EXPECT_FALSE(IsAnyPartSelected(onFirst));
    for (int i = 0; i < 3; i++) EXPECT_EQ(1, floors_[i]->shown) << i;
    EXPECT_EQ(1, floors_[1]->editable);
    EXPECT_EQ(0, floors_[0]->editable);
    EXPECT_EQ(floors_[1], design_->workingFloor);
    EXPECT_EQ(1, settings_->selectionElevation.first);
    EXPECT_EQ(1, settings_->selectionElevation.valid);
    EXPECT_FLOAT_EQ(36.0f, settings_->selectionElevation.elevation);

    // All shown, the second working: items 2 and 4 ticked; the last item
    // hides the first and the third.
    ASSERT_TRUE(ChooseWithKeys(&items, { VK_UP, VK_RETURN }));
    EXPECT_TRUE(items[1].state & MF_CHECKED);
    EXPECT_TRUE(items[4].state & MF_CHECKED);
    EXPECT_FALSE(items[0].state & MF_CHECKED);
    EXPECT_EQ(0, floors_[0]->shown);
    EXPECT_EQ(1, floors_[1]->shown);
    EXPECT_EQ(0, floors_[2]->shown);
    EXPECT_EQ(floors_[1], design_->workingFloor);

    // Now only the working floor is shown: the last item is ticked.
    ASSERT_TRUE(ChooseWithKeys(&items, { VK_ESCAPE }));
    EXPECT_TRUE(items[5].state & MF_CHECKED);
    EXPECT_FALSE(items[4].state & MF_CHECKED);
}

// "Work on Third Floor" with the third floor hidden shows it and makes it
// the working floor without hiding the others; "View All Floors" shows
// every floor and keeps the working one.
TEST_F(FloorPopupDesktop, WorkingOnAHiddenFloorShowsIt)
{
    const uint8_t some[3] = { 1, 1, 0 };
    SetFloors(some, 1);
    std::vector<MenuItem> items;
    ASSERT_TRUE(ChooseWithKeys(&items, { VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN }));
    EXPECT_TRUE(items[0].state & MF_CHECKED);
    EXPECT_FALSE(items[4].state & MF_CHECKED);
    EXPECT_FALSE(items[5].state & MF_CHECKED);
    EXPECT_EQ(1, floors_[0]->shown);
    EXPECT_EQ(1, floors_[1]->shown);
    EXPECT_EQ(1, floors_[2]->shown);
    EXPECT_EQ(1, floors_[2]->editable);
    EXPECT_EQ(0, floors_[0]->editable);
    EXPECT_EQ(floors_[2], design_->workingFloor);

    const uint8_t one[3] = { 0, 0, 1 };
    SetFloors(one, 3);
    ASSERT_TRUE(ChooseWithKeys(&items, { VK_UP, VK_UP, VK_RETURN }));
    EXPECT_TRUE(items[2].state & MF_CHECKED);
    EXPECT_TRUE(items[5].state & MF_CHECKED);
    for (int i = 0; i < 3; i++) EXPECT_EQ(1, floors_[i]->shown) << i;
    EXPECT_EQ(floors_[2], design_->workingFloor);
    EXPECT_EQ(1, floors_[2]->editable);
}

// A floor the design does not have is greyed: choosing it would leave no
// floor to work on. Enter on it changes nothing.
TEST_F(FloorPopupDesktop, AMissingFloorIsGreyedAndChangesNothing)
{
    const uint8_t all[3] = { 1, 1, 1 };
    SetFloors(all, 1);
    strcpy(floors_[2]->name, "Loft");
    std::vector<MenuItem> items;
    const bool ran = ChooseWithKeys(&items, { VK_ESCAPE });
    strcpy(floors_[2]->name, "Third Floor");
    ASSERT_TRUE(ran);
    EXPECT_TRUE(items[2].state & MF_GRAYED);
    EXPECT_FALSE(items[1].state & MF_GRAYED);
    EXPECT_FALSE(items[0].state & MF_GRAYED);
    // A missing third floor counts as hidden: not all floors are shown.
    EXPECT_FALSE(items[4].state & MF_CHECKED);

    strcpy(floors_[1]->name, "Attic");
    gLibraryCaptionPressed = 0;
    PostMessageA(button_, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    InputScript script;
    script.SetFocusWindow(frame_);
    script.WaitForMenu().Key(VK_DOWN).Key(VK_DOWN).Key(VK_RETURN).Pause(100).Key(VK_ESCAPE);
    script.WaitUntil([] { return testing_support::FindOwnPopupMenu() == nullptr; },
                     "the popup to close");
    const bool chose = script.Run(30000);
    strcpy(floors_[1]->name, "Second Floor");
    ASSERT_TRUE(chose) << script.failure();
    frame_testing::Pump();
    EXPECT_EQ(1, floors_[0]->editable);
    EXPECT_EQ(floors_[0], design_->workingFloor);
    EXPECT_EQ(0, floors_[1]->editable);
}

// Dismissing the popup makes the next click on a tool button only end it.
TEST_F(FloorPopupDesktop, DismissingThePopupSwallowsTheNextToolClick)
{
    std::vector<MenuItem> items;
    ASSERT_TRUE(ChooseWithKeys(&items, { VK_ESCAPE }));
    EXPECT_EQ(1, gLibraryCaptionPressed);
    const int16_t before = gCurrentTool;
    InputScript click;
    click.SetFocusWindow(frame_);
    click.LeftClick(Button(gSelectToolStrip, 204), 10, 10);
    ASSERT_TRUE(click.Run()) << click.failure();
    frame_testing::Pump();
    EXPECT_EQ(before, gCurrentTool);
    EXPECT_EQ(0, gLibraryCaptionPressed);
    InputScript again;
    again.SetFocusWindow(frame_);
    again.LeftClick(Button(gSelectToolStrip, 204), 12, 12);
    ASSERT_TRUE(again.Run()) << again.failure();
    frame_testing::Pump();
    EXPECT_EQ(204, gCurrentTool);
}

using ToolGroupTest = StripTest;

// The tool groups: no tab bar exists, so a group switch stops at once and
// leaves the strips and plans; a design window's activation applies the
// current group's plans, and the CAD group changes nothing.
TEST_F(ToolGroupTest, AGroupSwitchStopsAtOnceAndActivationAppliesTheGroup)
{
    EXPECT_EQ(nullptr, gToolGroupIndicator);
    EXPECT_EQ(1, gCurrentToolGroup);
    for (int g = 0; g < 8; g++) settings_->groupPlans[g] = 0x100 | g;
    settings_->shownPlans = 0x1FF;
    settings_->workingPlans = 2;
    const bool shapes = IsWindowVisible(gShapeStrip) != 0;
    SelectToolGroup(3);
    EXPECT_EQ(3, gCurrentToolGroup);
    EXPECT_EQ(0x1FF, settings_->shownPlans);
    EXPECT_EQ(2, settings_->workingPlans);
    EXPECT_EQ(shapes, IsWindowVisible(gShapeStrip) != 0);
    ActivateToolGroupPlan();
    EXPECT_EQ(0x103, settings_->shownPlans);
    EXPECT_EQ(8, settings_->workingPlans);
    SelectToolGroup(8);
    ActivateToolGroupPlan();
    EXPECT_EQ(0x103, settings_->shownPlans);
    EXPECT_EQ(8, settings_->workingPlans);
    SelectToolGroup(1);
    EXPECT_EQ(1, gCurrentToolGroup);
    ActivateToolGroupPlan();
    EXPECT_EQ(2, settings_->workingPlans);
    EXPECT_EQ(0x101, settings_->shownPlans);
}

using SidePaneDesktop = StripTest;

// The toolbar stays hidden and one pixel square; a key pressed while it
// has the focus still runs the design's keys (Tab: the next snap mode).
// No readout or elevation pane exists.
TEST_F(SidePaneDesktop, TheHiddenToolbarPassesKeysOnAndNoOtherPaneIsMade)
{
    ASSERT_NE(nullptr, gToolbar);
    EXPECT_FALSE(IsWindowVisible(gToolbar));
    RECT r;
    GetClientRect(gToolbar, &r);
    EXPECT_EQ(1, r.right);
    EXPECT_EQ(1, r.bottom);
    EXPECT_EQ(9, GetDlgCtrlID(gToolbar));
    EXPECT_EQ(nullptr, gReadoutPane);
    EXPECT_EQ(nullptr, FindWindowExA(frame_, nullptr, "ElevationPaneClass", nullptr));
    EXPECT_EQ(nullptr, FindWindowExA(frame_, nullptr, "ReadoutPaneClass", nullptr));

    const int16_t before = gSnapMode;
    SetFocus(gToolbar);
    ASSERT_EQ(gToolbar, GetFocus());
    InputScript tab;
    tab.Key(VK_TAB).WaitUntil([&] { return gSnapMode != before; }, "the next snap mode");
    EXPECT_TRUE(tab.Run()) << tab.failure();
    // Laying out a pane that does not exist does nothing.
    MergedElevation record = { 1, 1, 24.0f };
    LayOutElevationPane(&record);
}

// The elevation slider, made by hand: its arrow carries the slider's
// tooltip, stands at a whole foot's level and hides for a fraction or
// mixed elevations; a drag past the top stops at +20 feet and sets the
// working elevation with an undo step. With objects of mixed elevations
// selected, a drag asks first, over the frame.
TEST_F(SidePaneDesktop, AnElevationSliderMadeByHandShowsAndSetsTheElevation)
{
    ASSERT_NE(nullptr, EnsureToolTips());
    const LRESULT tools = SendMessageA(gToolTips, TTM_GETTOOLCOUNT, 0, 0);
    HWND pane = CreateWindowExA(0, "ElevationPaneClass", nullptr, WS_CHILD | WS_VISIBLE, 300, 100,
                                23, 340, frame_, nullptr, frame_testing::Instance(), nullptr);
    ASSERT_NE(nullptr, pane);
    SetWindowPos(pane, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    HWND arrow = GetDlgItem(pane, 1);
    ASSERT_NE(nullptr, arrow);
    EXPECT_EQ(tools + 1, SendMessageA(gToolTips, TTM_GETTOOLCOUNT, 0, 0));
    RECT r;
    GetWindowRect(arrow, &r);
    EXPECT_EQ(20, r.right - r.left);
    EXPECT_EQ(13, r.bottom - r.top);

    const float unit = 340 / 34.0f;
    auto arrowTop = [&] {
        RECT a;
        GetWindowRect(arrow, &a);
        MapWindowPoints(nullptr, pane, (POINT*)&a, 2);
        return (int)a.top;
    };
    MergedElevation whole = { 1, 1, 24.0f };
    LayOutElevationPane(&whole);
    EXPECT_TRUE(IsWindowVisible(arrow));
    EXPECT_EQ((int)std::lround(20 * unit) - 6, arrowTop());
    MergedElevation fraction = { 1, 1, 30.0f };
    LayOutElevationPane(&fraction);
    EXPECT_FALSE(IsWindowVisible(arrow));
    MergedElevation mixed = { 0, 0, 0.0f };
    LayOutElevationPane(&mixed);
    EXPECT_FALSE(IsWindowVisible(arrow));

    // Nothing selected: the drag sets the working elevation.
    ApplySelectionAllLayers(design_->firstLayer, 2, 0);
    FillElevationFromSettings(settings_, &settings_->selectionElevation);
    InputScript drag;
    drag.SetFocusWindow(frame_);
    drag.MoveTo(pane, 11, 200).LeftDown().Pause(60).MoveTo(pane, 11, 100).Pause(60).MoveTo(pane, 11, 2)
        .Pause(60).LeftUp();
    drag.WaitUntil([] { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }, "the release");
    ASSERT_TRUE(drag.Run()) << drag.failure();
    frame_testing::Pump();
    EXPECT_EQ(2, gElevationArrowPosition);
    EXPECT_FLOAT_EQ(240.0f, settings_->workingElevation);
    EXPECT_EQ("Elevation Slider", LastUndoLabel());
    EXPECT_TRUE(IsWindowVisible(arrow));
    EXPECT_EQ((int)std::lround(2 * unit) - 6, arrowTop());

    settings_->selectionElevation.first = 0;
    settings_->selectionElevation.valid = 0;
    {
        BoxAnswerer no(IDNO, gCaption);
        InputScript again;
        again.SetFocusWindow(frame_);
        again.MoveTo(pane, 11, 20).LeftDown().Pause(60).MoveTo(pane, 11, 100).Pause(60).LeftUp();
        again.WaitUntil([] { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }, "the release");
        ASSERT_TRUE(again.Run()) << again.failure();
        ASSERT_TRUE(no.WaitForBoxes(1));
        EXPECT_NE(std::string::npos, no.Texts()[0].find("This new elevation setting will be "
                                                         "applied to all objects"));
        EXPECT_EQ(frame_, no.Boxes()[0].owner);
    }
    frame_testing::Pump();
    DestroyWindow(pane);
    gElevationArrowPosition = 22;
}

}  // namespace
