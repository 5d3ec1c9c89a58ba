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
#include "support/injected_input.h"
#include "support/screen_image.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace input_testing {

// One point of a drag: the client point, and the keys pressed and let go
// before the pointer goes there (for the first point: before the press);
// a key stays down until a point lets it go.
struct DragPoint {
    int x, y;
    WORD keyDown = 0;
    WORD keyUp = 0;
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

    // Presses at the first point, moves through the others (letting the
    // gesture's loop take its turns at each) and lets go at the last; keys
    // still held at the end are let go after the release.
    bool Drag(std::initializer_list<DragPoint> points)
    {
        std::vector<DragPoint> path(points);
        testing_support::InputScript script;
        script.SetFocusWindow(frame_);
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
        for (size_t i = 1; i < path.size(); i++) {
            keys(path[i]);
            script.MoveTo(plan_, path[i].x, path[i].y);
            // Wine lets go of the modifier keys when the pointer moves (the X
            // server never saw them go down): they are pressed again.
            for (WORD k : held)
                if (k) script.KeyDown(k);
            script.WaitForLoopTurns();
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
