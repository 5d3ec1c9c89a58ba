// Real drags on the plan window of a frame (the top plan view at zoom 1, a
// client point being the design point (x, z) of the same numbers), with
// keys pressed and let go between the steps; and clicks handled by the
// plan window's press routing directly (no button down: a press released
// at once).
#ifndef SHEET_TESTS_INPUT_TOOL_DRAG_FIXTURE_H
#define SHEET_TESTS_INPUT_TOOL_DRAG_FIXTURE_H

#include "app/plan_test_fixture.h"

#include "input/input.h"
#include "layout/layout.h"
#include "panes/panes.h"
#include "support/injected_input.h"
#include "support/screen_image.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace input_testing {

// Waits of a script for the plan's gesture loop, on what the loop shows: it
// reads the cursor and then takes its step, and the step sets the phase and
// moves the gesture's current point whenever the point it computes changed.
// The loop reads no point after the release (the release takes the last
// point read), so a move is let go of only once a step has shown it.
class GestureWaits {
public:
    // Before the script runs: the phase of the last gesture is not taken
    // for the new one's.
    GestureWaits() : seen_(std::make_shared<Point>()) { gMousePhase = 0; }

    // After the press: until the loop runs its steps (the press handled).
    void Begun(testing_support::InputScript& script)
    {
        auto seen = seen_;
        script.WaitUntil(
            [seen] {
                if (*(volatile MousePhase*)&gMousePhase != 2) return false;
                seen->Read();
                return true;
            },
            "the gesture's drag steps");
    }

    // After a move: until a step shows a point other than the one shown
    // before; that step read the cursor after the move. (A move that leaves
    // the gesture's point where it was cannot be seen, and fails here.)
    void Stepped(testing_support::InputScript& script)
    {
        auto seen = seen_;
        script.WaitUntil(
            [seen] {
                Point now;
                now.Read();
                if (now.x == seen->x && now.z == seen->z) return false;
                *seen = now;
                return true;
            },
            "a drag step at the moved point");
    }

private:
    struct Point {
        float x = 0.0f, z = 0.0f;
        void Read()
        {
            const volatile float* p = gGestureTrack.current;
            x = p[0];
            z = p[2];
        }
    };
    std::shared_ptr<Point> seen_;
};

// One point of a drag: the client point, and the keys pressed and let go
// before the pointer goes there (for the first point: before the press);
// a key stays down until a point lets it go.
struct DragPoint {
    int x, y;
    WORD keyDown = 0;
    WORD keyUp = 0;
};

// A user who presses and moves on before the program gets to the press:
// while it lives, a left press that this thread takes out of its queue sends
// the pointer on to a point (screen units), for the presses that `when`
// lets through.
class PointerGoesOnAtPress {
public:
    PointerGoesOnAtPress(POINT to, bool (*when)())
    {
        To() = to;
        When() = when;
        hook_ = SetWindowsHookExA(WH_GETMESSAGE, Taken, nullptr, GetCurrentThreadId());
    }
    ~PointerGoesOnAtPress()
    {
        if (hook_) UnhookWindowsHookEx(hook_);
    }
    PointerGoesOnAtPress(const PointerGoesOnAtPress&) = delete;
    PointerGoesOnAtPress& operator=(const PointerGoesOnAtPress&) = delete;
    bool hooked() const { return hook_ != nullptr; }

private:
    static POINT& To()
    {
        static POINT to;
        return to;
    }
    static auto When() -> bool (*&)()
    {
        static bool (*when)() = nullptr;
        return when;
    }
    static LRESULT CALLBACK Taken(int code, WPARAM removed, LPARAM param)
    {
        const MSG* message = (const MSG*)param;
        if (code == HC_ACTION && removed == PM_REMOVE && message->message == WM_LBUTTONDOWN
            && When() && When()())
            SetCursorPos(To().x, To().y);
        return CallNextHookEx(nullptr, code, removed, param);
    }
    HHOOK hook_ = nullptr;
};

// What the plan window's own device context holds, also before the screen
// shows the last inverting strokes.
inline std::vector<uint32_t> PlanPixels(HWND plan)
{
    testing_support::ScreenImage image;
    if (!image.CaptureDrawn(plan)) return {};
    return image.pixels();
}

class ToolDragTest : public frame_testing::PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        if (HasFatalFailure()) return;
        gToolInput = ToolInputState();
        gHitRecord = HitRecord();
        gSnapMode = kSnapNone;
        gSnapModeSticky = 0;
        gWallToolHandOver = 0;
    }

    void TearDown() override
    {
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = nullptr;
        gToolInput = ToolInputState();
        gSnapMode = kSnapNone;
        gSnapModeSticky = 0;
        PlanTest::TearDown();
    }

    // Presses at the first point, moves through the others (each awaited
    // until the gesture's loop has taken a step there, so the points must
    // differ as the gesture computes them) and lets go at the last; keys
    // still held at the end are let go after the release.
    // `loopInPress`: the tool takes the mouse in a loop of its own at the
    // press, which shows nothing of its steps before the release; there the
    // moves are only given the loop's turns (the thread's processor time).
    bool Drag(std::initializer_list<DragPoint> points, bool loopInPress = false)
    {
        std::vector<DragPoint> path(points);
        testing_support::InputScript script;
        script.SetFocusWindow(frame_);
        GestureWaits gesture;
        std::vector<WORD> held;
        auto keys = [&](const DragPoint& p) {
            if (p.keyUp) {
                script.KeyUp(p.keyUp);
                for (WORD& k : held)
                    if (k == p.keyUp) k = 0;
            }
            if (p.keyDown) {
                script.KeyDown(p.keyDown);
                held.push_back(p.keyDown);
            }
        };
        script.MoveTo(plan_, path[0].x, path[0].y);
        keys(path[0]);
        script.LeftDown().WaitForCapture(plan_);
        if (path.size() > 1 && !loopInPress) gesture.Begun(script);
        for (size_t i = 1; i < path.size(); i++) {
            keys(path[i]);
            script.MoveTo(plan_, path[i].x, path[i].y);
            // Wine lets go of the modifier keys when the pointer moves (the X
            // server never saw them go down): they are pressed again.
            for (WORD k : held)
                if (k) script.KeyDown(k);
            if (loopInPress) script.WaitForLoopTurns();
            else gesture.Stepped(script);
        }
        script.LeftUp().WaitForNoCapture();
        for (WORD k : held)
            if (k) script.KeyUp(k);
        const bool ran = script.Run();
        if (!ran) ADD_FAILURE() << script.failure();
        return ran;
    }

    // A press routed as the plan window routes it; with no button down the
    // gesture ends at once.
    void Click(int x, int y)
    {
        HDC dc = GetDC(plan_);
        HandlePlanPress(dc, 0, plan_, WM_LBUTTONDOWN, MAKELPARAM(x, y));
        ReleaseDC(plan_, dc);
        testing_support::Pump();
    }

    // An outline of the layout sheet through the points (x, z) on the
    // working floor, measured.
    DesignObject* AddOutline(int16_t kind, uint8_t closed,
                             std::initializer_list<std::pair<float, float>> points)
    {
        DesignObject* o = NewSheetObject(kind, closed);
        if (!o) return nullptr;
        for (const auto& p : points) AddPoint(o, p.first, p.second);
        AddObjectToLayer(o, design_->workingFloor);
        UpdateObjectBounds(o);
        return o;
    }

    // A tool button of the test's own on the frame, which makes its tool
    // current as the tool strips' buttons do, clicked; the button frees its
    // record when it goes (at the latest with the frame). Null when it could
    // not be made or the click failed.
    HWND ChooseToolByButton(int16_t tool)
    {
        HWND button = AddToolButton(tool);
        if (!button) return nullptr;
        testing_support::InputScript script;
        script.SetFocusWindow(frame_);
        script.LeftClick(button, 10, 10);
        if (!script.Run()) {
            ADD_FAILURE() << script.failure();
            return nullptr;
        }
        return button;
    }

    HWND AddToolButton(int16_t tool)
    {
        HWND button = CreateWindowExA(0, "ToolPaneClass", "", WS_CHILD | WS_VISIBLE, 0, 0, 34, 27,
                                      frame_, nullptr, GetModuleHandleA(nullptr), nullptr);
        if (!button) return nullptr;
        ToolButton* record = (ToolButton*)calloc(1, sizeof(ToolButton));
        if (!record) {
            DestroyWindow(button);
            return nullptr;
        }
        record->toolId = tool;
        SetWindowLongPtrA(button, 0, (LONG_PTR)record);
        SetWindowPos(button, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        testing_support::Pump();
        return button;
    }

    static ObjectSegment* Point(DesignObject* o, int index)
    {
        ObjectSegment* s = o ? o->firstSegment : nullptr;
        for (int i = 0; s && i < index; i++) s = s->next;
        return s;
    }

    static int CountPoints(const DesignObject* o)
    {
        int n = 0;
        for (const ObjectSegment* s = o->firstSegment; s; s = s->next) n++;
        return n;
    }
};

}  // namespace input_testing

#endif
