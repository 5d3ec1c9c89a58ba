// The gesture phases on the real plan window, called as the plan window's
// loop calls them, with a recording handler on a spare tool; and the
// dispatch table: the values stored before a call, the Select tool's
// corner presses served by the Resize tool, the sheet branch, the tools
// without a handler, the camera's hand-back; and the end of a gesture's
// pending result.
#include "app/plan_test_fixture.h"

#include "input_fixture.h"
#include "tool_drag_fixture.h"
#include "layout/layout.h"
#include "support/heap_use.h"
#include "support/tool_recorder.h"

#include <vector>

namespace {

using namespace frame_testing;
using input_testing::kSpareTool;
using testing_support::RecordedToolCall;
using testing_support::ToolRecorder;

// The tests call the three gesture phases directly instead of sending mouse messages. The press
// point lives in press_, because the later Step and Release calls must pass it on again, while a
// test keeps the last drag point in its own variable. Tool, hit and gesture state are globals, so
// they are reset around every test.
class GestureTest : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the body would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        gCurrentTool = kSpareTool;
        gToolInput = ToolInputState();
        gHitRecord = HitRecord();
        gHitRecord.x = gHitRecord.y = 0;
    }

    void TearDown() override
    {
        // The box list hangs on a global that outlives the test, so it is freed here and the
        // pointer cleared before the base fixture is taken down.
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = nullptr;
        gToolInput = ToolInputState();
        PlanTest::TearDown();
    }

    // One drag step as the plan window's loop makes it.
    void Step(POINT& previous, int x, int y)
    {
        // Copying the present flags into the previous ones means a Step by itself brings no key
        // change, so a Step to the same point has nothing to redraw.
        gToolInput.previousModifierFlags = gToolInput.modifierFlags;
        ContinueToolDrag(x, y, previous.x, previous.y, press_.x, press_.y);
        previous = { x, y };
    }

    void Press(int x, int y)
    {
        // The press point must be stored before any Step or Release, since both hand it to the
        // drag functions.
        press_ = { x, y };
        BeginToolDrag(x, y);
    }

    void Release(POINT last)
    {
        // The pointer is put 37 right of and 11 below the last step on purpose. After a last step
        // at (150, 120) it is at (187, 131), so a phase 3 call recorded at (150, 120) can only
        // come from the last step.
        EndToolDrag(last.x + 37, last.y + 11, last.x, last.y, press_.x, press_.y);
        // With both flags cleared, a second Press in the same test begins as a fresh gesture with
        // no drag started and no band drawn.
        gToolInput.dragStarted = 0;
        gToolInput.rubberBandDrawn = 0;
    }

    // Compares the phase and the window point; the design point in call.x and call.z needs its own
    // check.
    static bool At(const RecordedToolCall& call, int16_t phase, int x, int y)
    {
        return call.phase == phase && call.window.x == x && call.window.y == y;
    }

    POINT press_ = { 0, 0 };
};

TEST_F(GestureTest, PressAndReleaseWithoutMotionCallPhasesOneAndThreeWithTheInvertingRedPen)
{
    ToolRecorder recorder(kSpareTool);
    HDC dc = GetDC(plan_);
    const int modeBefore = GetROP2(dc);
    Press(100, 100);
    Release({ 100, 100 });
    const std::vector<RecordedToolCall> calls = recorder.Calls();
    // The count is asserted, not merely expected, because the lines below index into the vector.
    ASSERT_EQ(2u, calls.size());
    EXPECT_TRUE(At(calls[0], 1, 100, 100));
    EXPECT_TRUE(At(calls[1], 3, 100, 100));
    for (const RecordedToolCall& call : calls) {
        // Drawing twice with this mode restores the pixel. Red over white (FFFFFF) gives FF0000,
        // and red over that gives FFFFFF again, which is why erasing is just a second call with
        // the same arguments.
        EXPECT_EQ(R2_NOTXORPEN, call.rop);
        EXPECT_EQ(RGB(255, 0, 0), call.penColor);
        EXPECT_EQ(0, call.penWidth);
        EXPECT_EQ(100.0f, call.x);
        EXPECT_EQ(100.0f, call.z);
    }
    // The context is handed back as it was.
    EXPECT_EQ(modeBefore, GetROP2(dc));
    ReleaseDC(plan_, dc);
    // Points are stored as x, y, z, so index 0 is the horizontal and index 2 the vertical window
    // direction in the plan view.
    EXPECT_EQ(100.0f, gAnchorPoint[0]);
    EXPECT_EQ(100.0f, gAnchorPoint[2]);
    EXPECT_EQ(3, gMousePhase);
    EXPECT_EQ(1, gSnapKeyboardFlag);
}

TEST_F(GestureTest, DragStepsEraseAtThePreviousPointThenDrawAndTheReleaseTakesTheLastStep)
{
    ToolRecorder recorder(kSpareTool);
    Press(100, 100);
    EXPECT_EQ(0, gSnapKeyboardFlag);
    POINT last = press_;
    Step(last, 150, 120);
    std::vector<RecordedToolCall> calls = recorder.Calls();
    // One call from the press, then two from the step: the erase at the old point (100, 100) and
    // the drawing at (150, 120), both as phase 2.
    ASSERT_EQ(3u, calls.size());
    EXPECT_TRUE(At(calls[1], 2, 100, 100));
    EXPECT_TRUE(At(calls[2], 2, 150, 120));
    EXPECT_EQ(1, gToolInput.dragStarted);
    EXPECT_EQ(1, gToolInput.rubberBandDrawn);
    EXPECT_EQ(150.0f, gGestureTrack.current[0]);
    EXPECT_EQ(120.0f, gGestureTrack.current[2]);

    // A still pointer draws nothing; a modifier key that changed does.
    Step(last, 150, 120);
    EXPECT_EQ(3u, recorder.Count());
    // Shift was down at the step before and has come up since.
    gToolInput.modifierFlags = gToolInput.previousModifierFlags = kModifierShift;
    ContinueToolDrag(150, 120, 150, 120, press_.x, press_.y);
    calls = recorder.Calls();
    ASSERT_EQ(5u, calls.size());
    EXPECT_EQ(kModifierShift, calls[3].modifiers);   // erased as it was drawn
    EXPECT_EQ(0, calls[4].modifiers);                // drawn as the keys are now
    EXPECT_TRUE(At(calls[4], 2, 150, 120));

    // The release happens where the last step drew, not where the pointer
    // went afterwards.
    Release(last);
    calls = recorder.Calls();
    ASSERT_EQ(6u, calls.size());
    EXPECT_TRUE(At(calls[5], 3, 150, 120));
    EXPECT_EQ(150, gReleaseWindowPoint.x);
    EXPECT_EQ(150.0f, gReleasePoint[0]);
    EXPECT_EQ(120.0f, gReleasePoint[2]);
}

TEST_F(GestureTest, AStepAfterAnAutoScrollRepaintsInsteadOfErasing)
{
    // Gives both scroll bars room on either side of 0, so the scroll to -5 expected below lies
    // within the range.
    SetScrollRange(design_->hScrollBar, SB_CTL, -1000, 1000, FALSE);
    SetScrollRange(design_->vScrollBar, SB_CTL, -1000, 1000, FALSE);
    ToolRecorder recorder(kSpareTool);
    Press(100, 100);
    POINT last = press_;
    Step(last, -10, 100);    // out of the window: the plan scrolls, nothing erased
    // The press makes one call and the scrolling step one drawing call without an erase, hence 2.
    // The next step also only draws, giving 3, and the ordinary step erases and draws, giving 5.
    EXPECT_EQ(2u, recorder.Count());
    EXPECT_EQ(1, gAutoScrolled);
    EXPECT_EQ(-5.0f, gViewScrollX);
    Step(last, 50, 100);     // the repaint took the old feedback: nothing erased
    EXPECT_EQ(3u, recorder.Count());
    EXPECT_EQ(0, gAutoScrolled);
    Step(last, 60, 100);     // an ordinary step again
    const std::vector<RecordedToolCall> calls = recorder.Calls();
    ASSERT_EQ(5u, calls.size());
    EXPECT_TRUE(At(calls[3], 2, 50, 100));
    EXPECT_TRUE(At(calls[4], 2, 60, 100));
    Release(last);
}

TEST_F(GestureTest, FeedbackDrawnAndErasedLeavesThePlanAsItWas)
{
    // A full repaint is forced and finished first, since a paint still pending would change the
    // pixels between the two snapshots for reasons unrelated to the feedback.
    InvalidateRect(plan_, nullptr, TRUE);
    UpdateWindow(plan_);
    Pump();
    const std::vector<uint32_t> before = input_testing::PlanPixels(plan_);
    ToolRecorder recorder(kSpareTool, true);
    Press(100, 100);
    POINT last = press_;
    Step(last, 160, 130);
    Step(last, 200, 180);
    Step(last, 210, 140);
    const std::vector<uint32_t> during = input_testing::PlanPixels(plan_);
    Release(last);
    const std::vector<uint32_t> after = input_testing::PlanPixels(plan_);
    // Without this check the comparison below would also pass if the handler drew nothing at all.
    EXPECT_NE(before, during);
    EXPECT_EQ(before, after);
}

TEST_F(GestureTest, TheFirstStepDropsAOneShotSnapModeAndTabStepsItDuringADrag)
{
    // The strip's buttons are numbered 500 plus 4 times an index: 500 for no snap, 512 for the
    // object centre, 516 for the object corner.
    HWND centre = GetDlgItem(gSnapStrip, 500 + 4 * 3);
    ASSERT_NE(nullptr, centre);
    SendMessageA(centre, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    ASSERT_EQ(kSnapObjectCenter, gSnapMode);
    ToolRecorder recorder(kSpareTool);
    Press(100, 100);
    POINT last = press_;
    Step(last, 110, 100);
    EXPECT_EQ(kSnapNone, gSnapMode);
    EXPECT_EQ(GetDlgItem(gSnapStrip, 500), gCurrentSnapButton);

    // Kept with a double click, the mode stays; Tab during the drag steps it.
    SendMessageA(centre, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageA(centre, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    ASSERT_EQ(1, gSnapModeSticky);
    Release(last);
    Press(100, 100);
    last = press_;
    Step(last, 110, 100);
    EXPECT_EQ(kSnapObjectCenter, gSnapMode);
    // Empties the queue so that the key posted next is the one the step finds. It is posted rather
    // than sent because the step takes it from the queue, and the PeekMessageA check below shows
    // that it was removed.
    Pump();
    PostMessageA(plan_, WM_KEYDOWN, VK_TAB, 0);
    Step(last, 120, 100);
    EXPECT_EQ(kSnapObjectCorner, gSnapMode);
    EXPECT_EQ(GetDlgItem(gSnapStrip, 500 + 4 * 4), gCurrentSnapButton);
    EXPECT_EQ(1, gSnapModeSticky);
    MSG left;
    EXPECT_FALSE(PeekMessageA(&left, plan_, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    Release(last);
}

// ---- the dispatch table ------------------------------------------------------------

TEST_F(GestureTest, ToolsStoreTheirValuesBeforeTheCall)
{
    struct Case {
        int16_t tool;
        int16_t style, stair, railing;   // -1: not looked at
    };
    // The stored style does not follow the order of the ids: 7300 gives 2, 7301 gives 1 and 7309
    // gives 7. The layout box tools 8000 to 8002 store their box kind in the same roofToolStyle
    // field.
    const Case cases[] = {
        { 7300, 2, -1, -1 }, { 7301, 1, -1, -1 }, { 7302, 3, -1, -1 }, { 7303, 4, -1, -1 },
        { 7304, 5, -1, -1 }, { 7305, 6, -1, -1 }, { 7309, 7, -1, -1 },
        { 8000, kLayoutBoxPlanView, -1, -1 }, { 8001, kLayoutBoxBitmap, -1, -1 },
        { 8002, kLayoutBoxSpaceview, -1, -1 }, { 7059, -1, 1, -1 }, { 7060, -1, 2, -1 },
        { 7604, -1, 1, -1 }, { 7605, -1, 2, -1 }, { 7061, -1, -1, 1 }, { 7062, -1, -1, 2 },
        { 7602, -1, -1, 1 }, { 7603, -1, -1, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        // No case expects 99, so a match afterwards proves that this very call stored the value.
        // The modified flag is likewise set back in each round.
        settings_->roofToolStyle = 99;
        gStairToolVariant = gRailingToolVariant = 99;
        settings_->modified = 0;
        gCurrentTool = c.tool;
        ASSERT_NE(nullptr, FindToolDispatchEntry(c.tool));
        DispatchToolMouse(10, 10, 10.0f, 0.0f, 10.0f, 1);
        EXPECT_EQ(1, settings_->modified);
        if (c.style >= 0) {
            EXPECT_EQ(c.style, settings_->roofToolStyle);
        }
        if (c.stair >= 0) {
            EXPECT_EQ(c.stair, gStairToolVariant);
        }
        if (c.railing >= 0) {
            EXPECT_EQ(c.railing, gRailingToolVariant);
        }
    }
}

TEST_F(GestureTest, ToolsWithoutAHandlerOnlyEndTheGestureAtTheRelease)
{
    // No tool: nothing but the design marked changed.
    {
        // The recorder shows that tool -1 does not reach another tool's handler. Its block ends
        // before the loop, which needs kSpareTool to be without a handler again.
        ToolRecorder recorder(kSpareTool);
        gCurrentTool = -1;
        settings_->modified = 0;
        DispatchToolMouse(10, 10, 10.0f, 0.0f, 10.0f, 1);
        EXPECT_EQ(1, settings_->modified);
        EXPECT_EQ(0u, recorder.Count());
    }
    // Unknown ids, and the tools of later steps, keep the capture until
    // the release.
    for (int16_t tool : { kSpareTool, (int16_t)208, (int16_t)7311, (int16_t)7700, (int16_t)7050 }) {
        SCOPED_TRACE(tool);
        gCurrentTool = tool;
        // The window capture and the flag describe the same state and are set together; phases 1
        // and 2 must leave both alone and phase 3 must drop both.
        SetCapture(plan_);
        gPlanCaptured = 1;
        DispatchToolMouse(10, 10, 10.0f, 0.0f, 10.0f, 1);
        DispatchToolMouse(12, 10, 12.0f, 0.0f, 10.0f, 2);
        EXPECT_EQ(plan_, GetCapture());
        EXPECT_EQ(1, gPlanCaptured);
        DispatchToolMouse(12, 10, 12.0f, 0.0f, 10.0f, 3);
        EXPECT_EQ(nullptr, GetCapture());
        EXPECT_EQ(0, gPlanCaptured);
    }
}

TEST_F(GestureTest, SelectOnACornerHandleIsServedByResizeExceptForSomeKinds)
{
    struct Case {
        const char* what;
        int16_t kind;
        int32_t subkind;
        int16_t childKind;   // 0: no child
        uint8_t corner;
        bool resized;
    };
    const Case cases[] = {
        { "a polygon", kKindClosedPolygon, 0, 0, 1, true },
        { "no corner handle", kKindClosedPolygon, 0, 0, 0, false },
        { "a line", kKindLine, 0, 0, 1, false },
        { "a plant", kKindPlant, 0, 0, 1, false },
        { "a pier", kKindPier, 0, 0, 1, false },
        { "a sprinkler head", kKindSprinklerHead, 0, 0, 1, false },
        { "subkind 89", kKindClosedPolygon, kSubkind89, 0, 1, false },
        { "a cabinet group", kKindGroup, kSubkindCabinetGroup, kKindClosedPolygon, 1, false },
        { "a group of a polygon", kKindGroup, 0, kKindClosedPolygon, 1, true },
        { "a group of a line", kKindGroup, 0, kKindLine, 1, false },
    };
    // Records on the Resize tool's id, so its count tells whether a press made with Select was
    // passed on.
    ToolRecorder resize(215);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignObject* object = NewSheetObject(c.kind, 1);
        ASSERT_NE(nullptr, object);
        object->subkind = c.subkind;
        if (c.childKind) {
            DesignObject* child = NewSheetObject(c.childKind, 1);
            // The child is linked in both directions by hand. For a plain group the child's kind
            // decides: a polygon inside lets Resize serve the press, a line does not.
            child->owner = object;
            object->firstChild = child;
        }
        gHitRecord = HitRecord();
        gHitRecord.hit = 1;
        gHitRecord.cornerHit = c.corner;
        gHitRecord.corner = 1;
        gHitRecord.object = object;
        gCurrentTool = 200;
        // Starts from 7 so that the 9 expected for a resize is a visible change. The current tool
        // must stay 200, as Resize serves the call without becoming the chosen tool.
        design_->handleMode = 7;
        resize.Clear();
        DispatchToolMouse(10, 10, 10.0f, 0.0f, 10.0f, 1);
        EXPECT_EQ(c.resized ? 1u : 0u, resize.Count());
        EXPECT_EQ(c.resized ? 9 : 7, design_->handleMode);
        EXPECT_EQ(200, gCurrentTool);
        FreeDesignObject(object);
    }
    // The record still points at the object freed in the last round, so it is cleared before
    // anything else can read it.
    gHitRecord = HitRecord();
}

TEST_F(GestureTest, SelectOnEmptySheetMovesTheSelectedBoxesOrResizesOneByItsCorner)
{
    const float first[4] = { 100, 100, 200, 250 };    // top, left, bottom, right
    const float second[4] = { 300, 400, 380, 500 };
    LayoutBox* a = CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 0, first);
    LayoutBox* b = CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 0, second);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    SetLayoutBoxSelection(a, 1);
    SetLayoutBoxSelection(b, 1);
    gCurrentTool = 200;
    // Empties the history so the label checked below must come from this gesture.
    ClearUndoHistory();
    Press(600, 600);
    POINT last = press_;
    // Moves by 40 across and 20 down: the first box goes from left 100, top 100 to 140, 120, and
    // the second from 400, 300 to 440, 320. The press lies outside both boxes; their selection
    // makes it a move.
    Step(last, 640, 620);
    Release(last);
    EXPECT_EQ(140.0f, a->rect[kBoxLeft]);
    EXPECT_EQ(120.0f, a->rect[kBoxTop]);
    EXPECT_EQ(440.0f, b->rect[kBoxLeft]);
    EXPECT_EQ(320.0f, b->rect[kBoxTop]);
    EXPECT_EQ("Move Layout", LastUndoLabel());

    // One box grabbed at its top right corner: the bottom left one stays.
    SetLayoutBoxSelection(b, 0);
    SetLayoutBoxSelection(a, 0);
    // The flags are set directly so that exactly one corner counts as grabbed. After the move that
    // corner is at (290, 120), where the press goes, and the anchor becomes the opposite corner
    // (140, 220), which then stays fixed.
    a->selected = 1;
    a->cornerTopRight = 1;
    Press(290, 120);
    EXPECT_EQ(a->rect[kBoxLeft], gAnchorPoint[0]);
    EXPECT_EQ(a->rect[kBoxBottom], gAnchorPoint[2]);
    last = press_;
    Step(last, 330, 60);
    Release(last);
    EXPECT_EQ(140.0f, a->rect[kBoxLeft]);
    EXPECT_EQ(220.0f, a->rect[kBoxBottom]);
    EXPECT_EQ(330.0f, a->rect[kBoxRight]);
    EXPECT_EQ(60.0f, a->rect[kBoxTop]);

    // With no box taken, the marquee selects what it spans.
    SetLayoutBoxSelection(a, 0);
    // The second box now spans 440 to 540 across and 320 to 400 down, inside the marquee of 430 to
    // 560 by 310 to 410. The first box ends at 330 across and stays unselected.
    Press(430, 310);
    last = press_;
    Step(last, 560, 410);
    Release(last);
    EXPECT_EQ(1, b->selected);
    EXPECT_EQ(0, a->selected);
}

TEST_F(GestureTest, ACompletedCameraGestureHandsTheToolBack)
{
    // The answer is what the camera handler returns. An answer of 1 already comes back in phases 1
    // and 2, but the tool changes to Select only after phase 3.
    for (int answer : { 0, 1 }) {
        SCOPED_TRACE(answer);
        ToolRecorder camera(209, false, ToolRecorder::Form::Camera, answer);
        gCurrentTool = 209;
        SetClassLongPtrA(plan_, GCLP_HCURSOR, (LONG_PTR)LoadCursorA(nullptr, IDC_CROSS));
        DispatchToolMouse(10, 10, 10.0f, 0.0f, 10.0f, 1);
        DispatchToolMouse(10, 10, 10.0f, 0.0f, 10.0f, 2);
        EXPECT_EQ(209, gCurrentTool);
        DispatchToolMouse(10, 10, 10.0f, 0.0f, 10.0f, 3);
        EXPECT_EQ(answer ? 200 : 209, gCurrentTool);
        EXPECT_EQ((LONG_PTR)LoadCursorA(nullptr, answer ? IDC_ARROW : IDC_CROSS),
                  GetClassLongPtrA(plan_, GCLP_HCURSOR));
    }
    // The cursor belongs to the window class, not to this one window, so the cross would otherwise
    // remain for later windows of the class.
    SetClassLongPtrA(plan_, GCLP_HCURSOR, (LONG_PTR)LoadCursorA(nullptr, IDC_ARROW));
}

// ---- the pending result of a gesture ------------------------------------------------

TEST_F(GestureTest, ResetToolStateFreesAnUndoneCreationAndKeepsADoneOne)
{
    FloorLayer* floor = design_->workingFloor;
    ASSERT_NE(nullptr, floor);
    // Measured before the object and its point are allocated, so equality after the reset shows
    // that both were freed.
    const testing_support::HeapUse before = testing_support::MeasureHeap();
    DesignObject* undone = NewSheetObject(kKindClosedPolygon, 1);
    AddPoint(undone, 0, 0);
    design_->handleMode = 13;
    // With handle mode 13 the flag tells an undone creation (1) from a done one (0). The undone
    // object is on no floor, so the pending pointer is what the reset frees it by.
    design_->toolFlag = 1;
    gToolInput.pendingObjectFlag = 1;
    gToolInput.pendingObject = undone;
    EXPECT_EQ(design_, ResetToolState());
    EXPECT_EQ(before, testing_support::MeasureHeap());
    EXPECT_EQ(-1, design_->handleMode);
    EXPECT_EQ(0, design_->toolFlag);
    EXPECT_EQ(nullptr, gToolInput.pendingObject);
    EXPECT_EQ(0, gToolInput.pendingObjectFlag);

    // A creation that was not undone stays on its floor.
    DesignObject* done = AddBoxObject(kKindClosedPolygon, 0, 0, 10, 10);
    // The flag is still 0 from the reset above, which makes this creation a done one.
    design_->handleMode = 13;
    gToolInput.pendingObjectFlag = 1;
    gToolInput.pendingObject = done;
    ResetToolState();
    EXPECT_EQ(done, floor->firstObject);
    EXPECT_EQ(nullptr, gToolInput.pendingObject);
}

TEST_F(GestureTest, UndoLastGestureTogglesAMoveAndACreation)
{
    DesignObject* moved = AddBoxObject(kKindClosedPolygon, 100, 100, 160, 150);
    SetObjectSelected(moved, 1, 0);
    gAnchorPoint[0] = gAnchorPoint[1] = gAnchorPoint[2] = 0.0f;
    // Anchor to release is a move by (10, 20), so undoing takes the first point from (100, 100) to
    // (90, 80), and a second call adds the distance back. The tool flag records which way the next
    // call goes.
    gReleasePoint[0] = 10.0f;
    gReleasePoint[1] = 0.0f;
    gReleasePoint[2] = 20.0f;
    design_->handleMode = 7;
    design_->toolFlag = 0;
    UndoLastGesture();
    EXPECT_EQ(90.0f, moved->firstSegment->point[0]);
    EXPECT_EQ(80.0f, moved->firstSegment->point[2]);
    EXPECT_EQ(1, design_->toolFlag);
    UndoLastGesture();
    EXPECT_EQ(100.0f, moved->firstSegment->point[0]);
    EXPECT_EQ(0, design_->toolFlag);
    SetObjectSelected(moved, 2, 0);

    DesignObject* created = AddBoxObject(kKindClosedPolygon, 300, 300, 320, 320);
    design_->handleMode = 13;
    gToolInput.pendingObject = created;
    UndoLastGesture();
    // Undoing a creation unlinks the object from the floor but keeps it alive through the pending
    // pointer, so the next call can put the same object back behind the first one.
    EXPECT_EQ(nullptr, created->floor);
    EXPECT_EQ(nullptr, moved->next);
    UndoLastGesture();
    EXPECT_EQ(design_->workingFloor, created->floor);
    EXPECT_EQ(created, moved->next);
    // The object is on its floor again, so the pending pointer is dropped and the mode and flag
    // are returned to the values that ResetToolState leaves.
    gToolInput.pendingObject = nullptr;
    design_->handleMode = -1;
    design_->toolFlag = 0;
}

}  // namespace
