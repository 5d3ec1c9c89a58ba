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

#include <algorithm>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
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
    // before, and keeps it for a while; that step read the cursor after the
    // move. A step first shows the point before again, worked out anew (a
    // hit record or a modifier key may place it apart from the one shown),
    // and only then the new one: a point that does not stay is not taken,
    // or the release could come before the step at the moved point and end
    // the gesture at the point before. (A move that leaves the gesture's
    // point where it was cannot be seen, and fails here.)
    void Stepped(testing_support::InputScript& script)
    {
        auto seen = seen_;
        auto shown = std::make_shared<Shown>();
        script.WaitUntil(
            [seen, shown] {
                Point now;
                now.Read();
                if (now.Same(*seen)) {
                    shown->since = 0;
                    return false;
                }
                const DWORD tick = GetTickCount() | 1;
                if (!shown->since || !now.Same(shown->point)) {
                    shown->point = now;
                    shown->since = tick;
                    return false;
                }
                if (tick - shown->since < kStayMilliseconds) return false;
                *seen = now;
                return true;
            },
            "a drag step at the moved point");
    }

private:
    static const DWORD kStayMilliseconds = 50;
    struct Point {
        float x = 0.0f, z = 0.0f;
        bool Same(const Point& other) const { return x == other.x && z == other.z; }
        void Read()
        {
            const volatile float* p = gGestureTrack.current;
            x = p[0];
            z = p[2];
        }
    };
    struct Shown {
        Point point;
        DWORD since = 0;   // 0: no new point shown yet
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

// Waits of a script on the inverting strokes that a tool's own loop draws
// over the plan. A loop that keeps its point to itself shows that it has read
// a point only by drawing there: once the strokes of a point stand (and those
// of the point before are gone), the loop has read the cursor after the move
// that put it there. Compared with the plan as drawn before the gesture,
// taken when this is made (the plan painted).
// The strokes are read from the screen: the plan window's own device context
// is the one the loop draws with (one per window), and taking it from the
// script's thread meanwhile can keep the loop's strokes from showing in it.
class DrawnFeedback {
public:
    explicit DrawnFeedback(HWND plan) : state_(std::make_shared<State>())
    {
        UpdateWindow(plan);
        // The screen shows what the window holds once its drawing has gone
        // out to the display.
        std::vector<uint32_t> shown;
        const bool settled = testing_support::PumpMessagesUntil(
            [&] {
                testing_support::ScreenImage drawn, screen;
                if (!drawn.CaptureDrawn(plan) || !screen.Capture(plan)) return false;
                if (drawn.pixels() != screen.pixels()) return false;
                state_->width = screen.width();
                state_->height = screen.height();
                shown = screen.pixels();
                return true;
            },
            5000);
        if (!settled) return;
        state_->plan = plan;
        state_->before = shown;
    }
    bool taken() const { return !state_->before.empty(); }

    // Until a stroke crosses each point of `on` (the point or one next to it
    // differs from the plan before) and the plan is as before around each
    // point of `off`.
    void Shows(testing_support::InputScript& script, std::vector<POINT> on, std::vector<POINT> off,
               const char* what) const
    {
        auto state = state_;
        auto last = std::make_shared<std::string>();
        script.WaitUntil(
            [state, on, off, last] {
                testing_support::ScreenImage screen;
                if (!screen.Capture(state->plan)) {
                    *last = "the plan could not be read";
                    return false;
                }
                const std::vector<uint32_t>& now = screen.pixels();
                if (now.size() != state->before.size()) {
                    *last = "the plan could not be read";
                    return false;
                }
                bool met = true;
                std::string seen;
                for (const POINT& p : on) {
                    const bool drawn = state->Differs(now, p);
                    seen += Describe("stroke at", p, drawn);
                    met = met && drawn;
                }
                for (const POINT& p : off) {
                    const bool clear = !state->Differs(now, p);
                    seen += Describe("clear at", p, clear);
                    met = met && clear;
                }
                if (!met) seen += state->Runs(now, on, off);
                *last = seen;
                return met;
            },
            [last, what] { return std::string(what) + " (" + *last + ")"; });
    }

private:
    struct State {
        HWND plan = nullptr;
        int width = 0, height = 0;
        std::vector<uint32_t> before;
        // Where the rows of the points differ from the plan before (the
        // strokes on them), and where the cursor is: what a failure tells.
        std::string Runs(const std::vector<uint32_t>& now, const std::vector<POINT>& on,
                         const std::vector<POINT>& off) const
        {
            std::vector<LONG> rows;
            for (const auto* points : { &on, &off })
                for (const POINT& p : *points)
                    if (std::find(rows.begin(), rows.end(), p.y) == rows.end()) rows.push_back(p.y);
            std::string text;
            char part[64];
            for (LONG y : rows) {
                if (y < 0 || y >= height) continue;
                snprintf(part, sizeof part, "row %ld differs at", (long)y);
                text += part;
                int runs = 0;
                for (int x = 0; x < width && runs < 12; x++) {
                    auto differs = [&](int at) {
                        const size_t i = (size_t)y * width + at;
                        return (now[i] & 0xFFFFFF) != (before[i] & 0xFFFFFF);
                    };
                    if (!differs(x)) continue;
                    int end = x;
                    while (end + 1 < width && differs(end + 1)) end++;
                    snprintf(part, sizeof part, " %d-%d", x, end);
                    text += part;
                    runs++;
                    x = end;
                }
                text += "; ";
            }
            int count = 0, left = width, top = height, right = -1, bottom = -1;
            for (int y = 0; y < height; y++)
                for (int x = 0; x < width; x++) {
                    const size_t i = (size_t)y * width + x;
                    if ((now[i] & 0xFFFFFF) == (before[i] & 0xFFFFFF)) continue;
                    count++;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            snprintf(part, sizeof part, "%d differ in (%d, %d)-(%d, %d); ", count, left, top, right,
                     bottom);
            text += part;
            POINT cursor = { 0, 0 };
            GetCursorPos(&cursor);
            ScreenToClient(plan, &cursor);
            snprintf(part, sizeof part, "the cursor at (%ld, %ld)", (long)cursor.x, (long)cursor.y);
            return text + part;
        }

        // Whether the point or one next to it differs from the plan before.
        bool Differs(const std::vector<uint32_t>& now, POINT p) const
        {
            int differing = 0;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) {
                    const int x = p.x + dx, y = p.y + dy;
                    if (x < 0 || y < 0 || x >= width || y >= height) continue;
                    const size_t i = (size_t)y * width + x;
                    if ((now[i] & 0xFFFFFF) != (before[i] & 0xFFFFFF)) differing++;
                }
            return differing > 0;
        }
    };
    static std::string Describe(const char* what, POINT p, bool met)
    {
        char text[64];
        snprintf(text, sizeof text, "%s%s (%ld, %ld)", met ? "" : "no ", what, (long)p.x,
                 (long)p.y);
        return std::string(text) + "; ";
    }
    std::shared_ptr<State> state_;
};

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

    // What a tool that takes the mouse in a loop of its own at the press
    // shows of the point it read: a wait added to the script after the move
    // to path point `index` (1 on), on what the loop draws there.
    using ShownAt = std::function<void(testing_support::InputScript&, size_t index)>;

    // Presses at the first point, moves through the others (each awaited
    // until the gesture's loop has taken a step there, so the points must
    // differ as the gesture computes them) and lets go at the last; keys
    // still held at the end are let go after the release.
    bool Drag(std::initializer_list<DragPoint> points) { return DragWith(points, nullptr, false); }
    // A tool with a loop of its own at the press, whose steps show nothing
    // before the release but what it draws: each move is awaited by `shown`.
    bool Drag(std::initializer_list<DragPoint> points, const ShownAt& shown)
    {
        return DragWith(points, shown, false);
    }
    // `loopInPress` without a drawing to wait on: the moves are only given
    // the loop's turns (the thread's processor time).
    bool Drag(std::initializer_list<DragPoint> points, bool loopInPress)
    {
        return DragWith(points, nullptr, loopInPress);
    }

    bool DragWith(std::initializer_list<DragPoint> points, const ShownAt& shown, bool loopInPress)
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
        const bool ownLoop = loopInPress || shown;
        script.MoveTo(plan_, path[0].x, path[0].y);
        keys(path[0]);
        script.LeftDown().WaitForCapture(plan_);
        if (path.size() > 1 && !ownLoop) gesture.Begun(script);
        for (size_t i = 1; i < path.size(); i++) {
            keys(path[i]);
            script.MoveTo(plan_, path[i].x, path[i].y);
            // Wine lets go of the modifier keys when the pointer moves (the X
            // server never saw them go down): they are pressed again.
            for (WORD k : held)
                if (k) script.KeyDown(k);
            if (shown) shown(script, i);
            else if (loopInPress) script.WaitForLoopTurns();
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
