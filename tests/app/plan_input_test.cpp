// The plan surface under real mouse and keyboard input: a drag reaches the
// three phases of the active tool, a right click opens an object's menu
// whose item chosen with the keys acts on the object, and a double-click on
// a library object starts the workshop program; and the press handling,
// gesture driver, scrolling and tool return called directly.
#include "plan_test_fixture.h"

#include "dialogs/dialogs.h"
#include "support/injected_input.h"
#include "support/stand_in.h"
#include "support/tool_recorder.h"

#include <memory>

namespace {

using namespace frame_testing;
using testing_support::InputScript;
using testing_support::RecordedToolCall;
using testing_support::ToolRecorder;

bool Same(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}

// ---- real input ------------------------------------------------------------------

// Real presses and keys go to whatever window is under the cursor or in the
// foreground: these run with the desktop to themselves.
class PlanInputDesktop : public PlanTest {};

TEST_F(PlanInputDesktop, DragRunsTheToolPhasesWithItsPointsAndStoresTheToolsUndoStep)
{
    gCurrentTool = 7700;   // Rectangle CAD tool
    ToolRecorder recorder(7700);
    const POINT middle = Logical(150, 120);
    const POINT last = Logical(200, 160);
    InputScript script;
    script.SetFocusWindow(frame_);
    script.MoveTo(plan_, 100, 100)
        .LeftDown()
        .WaitForCapture(plan_)
        .MoveTo(plan_, 150, 120)
        .WaitUntil([&recorder, middle] { return recorder.Saw(2, middle); },
                   "a drag step at the middle point", 20000)
        .MoveTo(plan_, 200, 160)
        .WaitUntil([&recorder, last] { return recorder.Saw(2, last); },
                   "a drag step at the last point", 20000)
        .LeftUp()
        .WaitForNoCapture();
    ASSERT_TRUE(script.Run()) << script.failure();

    const std::vector<RecordedToolCall> calls = recorder.Calls();
    ASSERT_GE(calls.size(), 4u);
    const POINT press = Logical(100, 100);
    const POINT release = Logical(200, 160);
    EXPECT_EQ(1, calls.front().phase);
    EXPECT_TRUE(Same(press, calls.front().window));
    EXPECT_EQ(3, calls.back().phase);
    EXPECT_TRUE(Same(release, calls.back().window));
    // Each drag step erases at the point the step before drew, then draws.
    for (size_t i = 1; i + 1 < calls.size(); i += 2) {
        ASSERT_EQ(2, calls[i].phase);
        ASSERT_EQ(2, calls[i + 1].phase);
        EXPECT_TRUE(Same(calls[i - 1].window, calls[i].window)) << i;
    }
    for (const RecordedToolCall& call : calls) EXPECT_EQ(7700, call.tool);

    EXPECT_EQ("Rectangle CAD Tool", LastUndoLabel());
    EXPECT_EQ(0, gPlanCaptured);
    EXPECT_EQ(nullptr, GetCapture());
    // The CAD tools stay current after their gesture.
    EXPECT_EQ(7700, gCurrentTool);
}

TEST_F(PlanInputDesktop, RightClickOnWallAndAKeyChosenItemConvertsTheWall)
{
    DesignObject* wall = AddWall(100, 200, 400, 200);
    ASSERT_NE(nullptr, wall);
    ASSERT_EQ(0, wall->subkind);
    const int32_t stepsBefore = UndoSteps();

    // Cut, Copy, Paste, Clear, Move..., Rotate..., Interior Wall
    // Properties..., Wall Segment Properties..., Convert Wall to Exterior.
    InputScript script;
    script.SetFocusWindow(frame_);
    script.MoveTo(plan_, 250, 200).RightDown().WaitForMenu();
    // Away from the menu before the button comes up, so that the release
    // chooses nothing.
    script.MoveTo(plan_, 240, 190).RightUp().Pause(50);
    for (int i = 0; i < 9; i++) script.Key(VK_DOWN);
    script.Key(VK_RETURN).WaitUntil([] { return testing_support::FindOwnPopupMenu() == nullptr; },
                                    "the menu to close");
    ASSERT_TRUE(script.Run()) << script.failure();
    ASSERT_TRUE(PumpUntil([wall] { return wall->subkind == kSubkindExteriorWall; }));

    EXPECT_EQ(0, wall->secondColor[0]);
    EXPECT_EQ(0.5f, wall->dims[1]);
    EXPECT_EQ("Convert Wall to Exterior", LastUndoLabel());
    EXPECT_EQ(stepsBefore + 1, UndoSteps());
    EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(PlanInputDesktop, DoubleClickOnLibraryObjectStartsTheWorkshopWithItsExchangeFile)
{
    ASSERT_TRUE(testing_support::CopySelfAs(Path("\\T!3DFCR.EXE")));
    DesignObject* object = AddBoxObject(kKindLibraryObject3D, 300, 300, 360, 340);
    ASSERT_NE(nullptr, object);

    InputScript script;
    script.SetFocusWindow(frame_);
    script.DoubleClick(plan_, 330, 320);
    ASSERT_TRUE(script.Run()) << script.failure();

    const std::string line = testing_support::TakeRecordedCommandLine(dir_.path());
    // The program's path quoted, then the exchange file with the unit
    // letter glued to it.
    EXPECT_EQ("\"" + Path("\\T!3DFCR.EXE") + "\" " + Path("\\T!3DFCR.TMP") + "E", line);
    EXPECT_TRUE(testing_support::FileExists(Path("\\T!3DFCR.TMP")));
    EXPECT_EQ(1, gFormcraftRunning);
    EXPECT_EQ(object, gObjectOutForEditing);
    EXPECT_TRUE(IsAnySegmentSelected(object));
}

TEST_F(PlanInputDesktop, PanDragScrollsThePlanByTheDistanceDragged)
{
    SetScrollRange(design_->hScrollBar, SB_CTL, -2000, 2000, FALSE);
    SetScrollRange(design_->vScrollBar, SB_CTL, -2000, 2000, FALSE);
    SetScrollPos(design_->hScrollBar, SB_CTL, 0, FALSE);
    SetScrollPos(design_->vScrollBar, SB_CTL, 0, FALSE);
    gCurrentTool = 203;
    // The pan loop measures the drag from where the cursor is when it first
    // looks, which can come after the capture that the script sees. So the
    // cursor steps between rows 200 and 201 until the plan scrolls, and that
    // first scroll tells which row the loop started from; the drag proper
    // follows, each step waited for before the next one.
    const POINT press = testing_support::ClientPointOnScreen(plan_, 200, 200);
    int startRow = 0;
    auto scrolledTo = [&startRow](float x, int row) {
        return [&startRow, x, row] {
            return gViewScrollX == x && gViewScrollY == (float)(startRow - row);
        };
    };
    InputScript script;
    script.SetFocusWindow(frame_);
    script.MoveTo(plan_, 200, 200)
        .LeftDown()
        .WaitForCapture(plan_)
        .WaitUntil(
            [&startRow, press, step = 0]() mutable {
                if (gViewScrollY != 0.0f) {
                    startRow = gViewScrollY > 0.0f ? 201 : 200;
                    return true;
                }
                SetCursorPos(press.x, press.y + (++step % 2));
                return false;
            },
            "the pan drag to follow the cursor", 20000)
        .MoveTo(plan_, 170, 190)
        .WaitUntil(scrolledTo(30.0f, 190), "the plan to scroll by the first step", 20000)
        .MoveTo(plan_, 140, 180)
        .WaitUntil(scrolledTo(60.0f, 180), "the plan to scroll by the second step", 20000)
        .LeftUp()
        .WaitForNoCapture();
    ASSERT_TRUE(script.Run()) << script.failure();

    // The plan follows the cursor: dragged left and up, it scrolls right
    // and down.
    const int down = startRow - 180;
    EXPECT_TRUE(down == 20 || down == 21) << down;
    EXPECT_EQ(60.0f, gViewScrollX);
    EXPECT_EQ((float)down, gViewScrollY);
    EXPECT_EQ(60, GetScrollPos(design_->hScrollBar, SB_CTL));
    EXPECT_EQ(down, GetScrollPos(design_->vScrollBar, SB_CTL));
}

TEST_F(PlanInputDesktop, ShiftClickTogglesOneObjectAndKeepsTheRestSelected)
{
    DesignObject* first = AddBoxObject(kKindLibraryObject3D, 100, 100, 140, 140);
    DesignObject* second = AddBoxObject(kKindLibraryObject3D, 200, 100, 240, 140);
    SetObjectSelected(first, 1, 0);
    // Shift comes up only once the click has been handled.
    InputScript script;
    script.SetFocusWindow(frame_);
    script.MoveTo(plan_, 220, 120).Pause(100).KeyDown(VK_SHIFT).LeftDown().LeftUp();
    const bool clicked = script.Run();
    InputScript release;
    release.SetFocusWindow(frame_);
    release.KeyUp(VK_SHIFT);
    ASSERT_TRUE(release.Run()) << release.failure();
    ASSERT_TRUE(clicked) << script.failure();
    EXPECT_TRUE(IsAnySegmentSelected(first));
    EXPECT_TRUE(IsAnySegmentSelected(second));

    // Without Shift a click on an unselected object first deselects
    // everything.
    DesignObject* third = AddBoxObject(kKindLibraryObject3D, 300, 100, 340, 140);
    InputScript plain;
    plain.LeftClick(plan_, 320, 120);
    ASSERT_TRUE(plain.Run()) << plain.failure();
    EXPECT_FALSE(IsAnySegmentSelected(first));
    EXPECT_FALSE(IsAnySegmentSelected(second));
    EXPECT_TRUE(IsAnySegmentSelected(third));
}

// ---- presses handled directly (no button is down, so a gesture is a press
// released at once) ----------------------------------------------------------------

void Press(HWND plan, int x, int y, UINT message = WM_LBUTTONDOWN)
{
    HDC dc = GetDC(plan);
    HandlePlanPress(dc, 0, plan, message, MAKELPARAM(x, y));
    ReleaseDC(plan, dc);
}

TEST_F(PlanTest, FirstClickSelectsSecondPressMovesAndStoresMoveResize)
{
    DesignObject* object = AddBoxObject(kKindLibraryObject3D, 100, 100, 160, 150);
    ClearUndoHistory();
    ToolRecorder recorder(200);
    Press(plan_, 130, 120);
    EXPECT_TRUE(IsAnySegmentSelected(object));
    EXPECT_EQ(0u, recorder.Count());
    EXPECT_EQ(0, UndoSteps());

    Press(plan_, 130, 120);
    const std::vector<RecordedToolCall> calls = recorder.Calls();
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(1, calls[0].phase);
    EXPECT_EQ(3, calls[1].phase);
    EXPECT_EQ("Move/Resize", LastUndoLabel());
    EXPECT_EQ(object, gHitRecord.object);
    // The gesture knew the selection's box at the press.
    EXPECT_EQ(100.0f, gGestureStartViewBox[1]);
    EXPECT_EQ(160.0f, gGestureStartViewBox[3]);
    // The gesture mode of the Select tool is reset after the gesture.
    EXPECT_EQ(-1, design_->handleMode);
}

TEST_F(PlanTest, ClickOnEmptySpaceDeselectsRunsTheMarqueeButStoresNoStep)
{
    DesignObject* object = AddBoxObject(kKindLibraryObject3D, 100, 100, 160, 150);
    SetObjectSelected(object, 1, 0);
    ClearUndoHistory();
    std::unique_ptr<ToolRecorder> recorder(new ToolRecorder(200));
    Press(plan_, 400, 400);
    EXPECT_FALSE(IsAnySegmentSelected(object));
    EXPECT_EQ(2u, recorder->Count());
    EXPECT_EQ(0, UndoSteps());
    recorder.reset();
    for (float size : gSelectionSize) EXPECT_EQ(0.0f, size);

    // With Resize Segment nothing is deselected, and its handler always
    // stores its step without a drag.
    SetObjectSelected(object, 1, 0);
    gCurrentTool = 201;
    ToolRecorder resizeSegment(201);
    Press(plan_, 400, 400);
    EXPECT_TRUE(IsAnySegmentSelected(object));
    // No gesture: its press goes to the tool's handler alone.
    EXPECT_EQ(0u, resizeSegment.Count());
    EXPECT_EQ("Resize Segment", LastUndoLabel());
}

TEST_F(PlanTest, DoorToolClickOnAWindowSelectsItAndReturnsToSelect)
{
    DesignObject* window = AddBoxObject(kKindWindow, 100, 100, 140, 110);
    gCurrentTool = 7057;
    ToolRecorder door(7057);
    Press(plan_, 120, 100);
    EXPECT_EQ(200, gCurrentTool);
    EXPECT_TRUE(IsAnySegmentSelected(window));
    EXPECT_EQ(0u, door.Count());
}

TEST_F(PlanTest, PressWhileTheLibraryCaptionIsPressedOnlyClearsIt)
{
    DesignObject* object = AddBoxObject(kKindLibraryObject3D, 100, 100, 160, 150);
    gLibraryCaptionPressed = 1;
    SendMessageA(plan_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(130, 120));
    EXPECT_EQ(0, gLibraryCaptionPressed);
    EXPECT_FALSE(IsAnySegmentSelected(object));
    SendMessageA(plan_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(130, 120));
    EXPECT_TRUE(IsAnySegmentSelected(object));
}

TEST_F(PlanTest, RightPressSwitchesAOneShotToolBackBeforeThePress)
{
    gCurrentTool = 7702;   // Line CAD tool: stays current after a gesture ...
    SendMessageA(plan_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(400, 400));
    EXPECT_EQ(7702, gCurrentTool);
    // ... but a right press forces the return to Select.
    SendMessageA(plan_, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(400, 400));
    EXPECT_EQ(200, gCurrentTool);
    EXPECT_EQ(FindToolButton(gSelectToolStrip, 200), gCurrentToolButton);
}

// ---- gesture driver ----------------------------------------------------------------

TEST(ToolGestureLabels, EachToolStoresItsLabelOrNone)
{
    struct Case {
        int16_t tool;
        bool hit;
        const char* label;   // null: no undo step
    };
    const Case cases[] = {
        { 200, true, "Move/Resize" }, { 200, false, nullptr }, { 201, false, "Resize Segment" },
        { 202, true, "Rotate" }, { 202, false, nullptr }, { 215, true, "Resize" },
        { 203, true, nullptr }, { 209, true, nullptr }, { 8000, true, nullptr },
        { 8002, false, nullptr }, { 7050, false, "Exterior Wall Tool" },
        { 7604, false, "Straight Stairway Tool" }, { 7705, false, "Circular Arc CAD Tool" },
        { 7807, false, "Diameter Dimension Tool" }, { 3300, false, " " }, { 7065, false, " " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        const char* label = ToolUndoLabel(c.tool, c.hit);
        if (!c.label) {
            EXPECT_EQ(nullptr, label);
        } else {
            ASSERT_NE(nullptr, label);
            EXPECT_STREQ(c.label, label);
        }
    }
}

TEST(ToolCursorIndexes, GestureModesOfTheTools)
{
    const int16_t pairs[][2] = { { 200, 7 }, { 202, 11 }, { 216, 8 }, { 7050, 20 }, { 7053, 20 },
                                 { 7300, 21 }, { 7301, 21 }, { 7700, 13 }, { 7701, 14 },
                                 { 7702, 18 }, { 7703, 15 }, { 7704, 17 }, { 7705, -1 },
                                 { 7706, 16 }, { 7707, 19 }, { 201, -1 }, { 7302, -1 } };
    for (const auto& pair : pairs) EXPECT_EQ(pair[1], ToolCursorIndex(pair[0])) << pair[0];
}

TEST_F(PlanTest, GestureHidesTheCursorForTheCrosshairAndRestoresTheSetting)
{
    settings_->CrosshairCursor = 1;
    SetCursorShown(1);
    // A Door tool gesture turns the cross-hair off for itself: the cursor
    // stays as it was.
    gCurrentTool = 7057;
    gHitRecord = HitRecord();
    HDC dc = GetDC(plan_);
    {
        // Pressed beside every wall, it says where to press.
        testing_support::BoxAnswerer answerer(IDOK, gCaption);
        RunToolGesture(dc, plan_, 10, 10);
        EXPECT_EQ(answerer.Texts(),
                  std::vector<std::string>{
                      "Please click-and-drag on a wall section to place this door." });
    }
    EXPECT_EQ(1, settings_->CrosshairCursor);
    // A wall tool gesture hides the cursor and shows it again.
    gCurrentTool = 7050;
    RunToolGesture(dc, plan_, 10, 10);
    ReleaseDC(plan_, dc);
    EXPECT_EQ(1, settings_->CrosshairCursor);
    // Shown again: the display counter is back at 0.
    EXPECT_EQ(-1, ShowCursor(FALSE));
    ShowCursor(TRUE);
    EXPECT_EQ("Exterior Wall Tool", LastUndoLabel());
}

// ---- scrolling, tool return and the plan's paint -----------------------------------

TEST_F(PlanTest, ScrollStopsAtTheEndOfTheBarAndAddsTheDistanceMoved)
{
    HWND bar = design_->hScrollBar;
    SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
    SetScrollPos(bar, SB_CTL, 90, FALSE);
    ScrollPlanByBar(bar, plan_, 0, 50, 0, 0);
    EXPECT_EQ(100, GetScrollPos(bar, SB_CTL));
    EXPECT_EQ(10.0f, gViewScrollX);
    ScrollPlanByBar(bar, plan_, 0, -30, 0, 1);
    EXPECT_EQ(70, GetScrollPos(bar, SB_CTL));
    EXPECT_EQ(-20.0f, gViewScrollX);
    EXPECT_EQ(0.0f, gViewScrollY);
}

TEST_F(PlanTest, AutoScrollOnlyOutsideTheClientAreaAndNeverForViewPoint)
{
    SetScrollRange(design_->hScrollBar, SB_CTL, -1000, 1000, FALSE);
    SetScrollRange(design_->vScrollBar, SB_CTL, -1000, 1000, FALSE);
    SetScrollPos(design_->hScrollBar, SB_CTL, 0, FALSE);
    SetScrollPos(design_->vScrollBar, SB_CTL, 0, FALSE);
    RECT client;
    GetClientRect(plan_, &client);
    EXPECT_EQ(0, AutoScrollPlanView(plan_, 10, 10));
    // Exactly on the right edge: neither axis.
    EXPECT_EQ(0, AutoScrollPlanView(plan_, client.right, 10));
    EXPECT_EQ(1, AutoScrollPlanView(plan_, -1, 10));
    EXPECT_EQ(-5.0f, gViewScrollX);
    EXPECT_EQ(1, AutoScrollPlanView(plan_, 10, client.bottom + 3));
    EXPECT_EQ(5.0f, gViewScrollY);
    gCurrentTool = 209;
    EXPECT_EQ(0, AutoScrollPlanView(plan_, -50, -50));
    EXPECT_EQ(-5.0f, gViewScrollX);
}

TEST_F(PlanTest, OneShotToolsReturnToSelectWithTheCursorOfTheCrosshairSetting)
{
    HWND select = FindToolButton(gSelectToolStrip, 200);
    ASSERT_NE(nullptr, select);
    // Button j of the strip carries the control id 200 + 4 j.
    EXPECT_EQ(GetDlgItem(gSelectToolStrip, 200), select);
    EXPECT_EQ(GetDlgItem(gSelectToolStrip, 216), FindToolButton(gSelectToolStrip, 204));
    EXPECT_EQ(nullptr, FindToolButton(gSelectToolStrip, 205));

    gCurrentTool = 7058;   // Window tool: stays
    ApplyToolCursor(0);
    EXPECT_EQ(7058, gCurrentTool);
    gCurrentTool = 7800;   // text: one shot
    ApplyToolCursor(0);
    EXPECT_EQ(200, gCurrentTool);
    EXPECT_EQ(select, gCurrentToolButton);
    EXPECT_EQ((LONG_PTR)LoadCursorA(nullptr, IDC_ARROW), GetClassLongPtrA(plan_, GCLP_HCURSOR));

    settings_->CrosshairCursor = 1;
    gCurrentTool = 203;
    ApplyToolCursor(0);
    EXPECT_EQ(200, gCurrentTool);
    if (gInvisibleCursor) {
        EXPECT_EQ((LONG_PTR)gInvisibleCursor, GetClassLongPtrA(plan_, GCLP_HCURSOR));
    }
    SetClassLongPtrA(plan_, GCLP_HCURSOR, (LONG_PTR)LoadCursorA(nullptr, IDC_ARROW));
}

TEST_F(PlanTest, InactiveWindowPaintsAsTopPlanViewAndLeavesTheActiveStateAlone)
{
    HWND firstPlan = plan_;
    DesignDocument* firstDesign = design_;
    ASSERT_NE(nullptr, OpenDesign());
    HWND activePlan = gPlanWindow;
    DesignDocument* activeDesign = gCurrentDesign;
    ASSERT_NE(firstPlan, activePlan);
    gViewPitch = 30.0f;
    gViewHeading = 45.0f;
    gViewPerspective = 1;

    // The painter sets up the camera it paints with and leaves the painted
    // design's plans at the sheet's own plan.
    firstDesign->settings->shownPlans = kPlanFloor;
    activeDesign->settings->shownPlans = kPlanFloor;
    RedrawWindow(firstPlan, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(kPlanLayoutSheet, firstDesign->settings->shownPlans);
    EXPECT_EQ(kPlanFloor, activeDesign->settings->shownPlans);
    EXPECT_NEAR(1.0f, gViewTiltSin, 1e-6f);    // pitch 90
    EXPECT_NEAR(1.0f, gViewTurnCos, 1e-6f);    // heading 0

    EXPECT_EQ(activePlan, gPlanWindow);
    EXPECT_EQ(activeDesign, gCurrentDesign);
    EXPECT_EQ(30.0f, gViewPitch);
    EXPECT_EQ(45.0f, gViewHeading);
    EXPECT_EQ(1, gViewPerspective);
    EXPECT_EQ(0, gPlanRepaintPending);

    // The active window paints with the camera as it is.
    RedrawWindow(activePlan, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(kPlanLayoutSheet, activeDesign->settings->shownPlans);
    EXPECT_NEAR(0.5f, gViewTiltSin, 1e-6f);    // pitch 30
    gViewPitch = 90.0f;
    gViewHeading = 0.0f;
    gViewPerspective = 0;
}

// ---- wall conversion ------------------------------------------------------------------

TEST_F(PlanTest, WallConversionsMoveAFoundationWallToTheFloorPlanOnlyOneWay)
{
    DesignObject* wall = AddWall(10, 10, 100, 10);
    wall->subkind = kSubkindExteriorWall;
    wall->planMask = kPlanFoundation;
    SetObjectSelected(wall, 1, 0);
    ConvertWallToInterior(wall);
    EXPECT_EQ(0, wall->subkind);
    EXPECT_EQ(kPlanFloor, wall->planMask);
    EXPECT_EQ(1, wall->secondColor[0]);
    EXPECT_EQ(0.5f, wall->dims[1]);
    EXPECT_FALSE(IsAnySegmentSelected(wall));
    ConvertWallToExterior(wall);
    EXPECT_EQ(kSubkindExteriorWall, wall->subkind);
    EXPECT_EQ(kPlanFloor, wall->planMask);
    EXPECT_EQ(0, wall->secondColor[0]);

    DesignObject* box = AddBoxObject(kKindLibraryObject3D, 0, 0, 10, 10);
    box->planMask = kPlanFoundation;
    ConvertWallToInterior(box);
    ConvertWallToExterior(box);
    EXPECT_EQ(0, box->subkind);
    EXPECT_EQ(kPlanFoundation, box->planMask);
}

}  // namespace
