// One drag step of the Select tool moving 2,000 selected sheet lines: the
// step's point computation and the feedback of the previous point erased
// and the displaced lines drawn again with the inverting pen, against one
// bare DrawAllFloors of the same lines on the same window. Each round
// times both in turn after a warm-up round; prints their medians and spread
// and the ratio (target: 3 or less).
#include "bench_common.h"
#include "plan_design.h"

#include "app/app.h"
#include "input/input.h"
#include "model/model.h"
#include "plan/plan.h"

#include <cstdlib>
#include <vector>

namespace {

const int kLines = 2000;
const int kSteps = 60;
const int kRuns = 5;
const int kWidth = 1200;
const int kHeight = 900;

bench::SeededRandom gRandom(4711u);

// Selected lines of the layout sheet spread over the sheet; the first one
// is returned.
DesignObject* BuildSheet(DesignDocument* design)
{
    FloorLayer* floor = NewFloorLayer(kFirstFloorName, 1, 1, nullptr);
    AppendFloorLayer(floor);
    design->workingFloor = floor;
    const uint16_t black[3] = { 0, 0, 0 };
    DesignObject* first = nullptr;
    for (int n = 0; n < kLines; n++) {
        DesignObject* o = CreateDesignObject(kKindLine, 0, 1, black, black, 1.0f, 6, 0, nullptr,
                                             nullptr, nullptr, nullptr, nullptr, nullptr);
        if (!o) continue;
        o->identifier = kLayoutSheetIdentifier;
        o->planMask = kPlanLayoutSheet;
        const float x = gRandom.In(100, kWidth - 100), z = gRandom.In(100, kHeight - 100);
        for (int p = 0; p < 2; p++) {
            ObjectSegment* s = NewObjectSegment(1, 1, 0, 0, 0, 0, x + p * gRandom.In(-60, 60), 0,
                                                z + p * gRandom.In(-60, 60), 0, 0, 0, 0, 0, 0, o);
            AppendSegment(s, o);
        }
        AddObjectToLayer(o, floor);
        UpdateObjectBounds(o);
        if (!first) first = o;
    }
    return first;
}

}  // namespace

int main()
{
    bench::PlanDesign plan;
    if (!plan.ready()) return 1;
    DesignDocument* design = plan.design();
    plan.settings()->snapToGrid = 0;
    DesignObject* grabbed = BuildSheet(design);
    if (!grabbed) return 1;

    // A plain window shown on the screen stands in for the plan window.
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window) return 1;
    gPlanWindow = window;
    HDC dc = GetDC(window);
    RECT client = { 0, 0, kWidth, kHeight };

    // The Select tool pressed on the first line, as the plan window leaves
    // the hit record at the press.
    gCurrentTool = 200;
    gHitRecord = HitRecord();
    gHitRecord.hit = 1;
    gHitRecord.edgeHit = 1;
    gHitRecord.object = grabbed;
    gHitRecord.segmentA = grabbed->firstSegment;
    gHitRecord.segmentB = grabbed->firstSegment->next;
    const int pressX = (int)grabbed->firstSegment->point[0];
    const int pressY = (int)grabbed->firstSegment->point[2];
    for (int i = 0; i < 4; i++) gGestureStartViewBox[i] = 0.0f;
    BeginToolDrag(pressX, pressY);

    bench::Runs steps, bare;
    POINT previous = { pressX, pressY };
    for (int run = 0; run <= kRuns; run++) {
        double t0 = bench::Now();
        for (int i = 0; i < kSteps; i++) {
            // Back and forth, so that the lines stay over the window.
            const POINT next = { pressX + (i % 2 ? 7 : 0) + run, pressY + 5 + (i % 3) };
            gToolInput.previousModifierFlags = gToolInput.modifierFlags;
            ContinueToolDrag(next.x, next.y, previous.x, previous.y, pressX, pressY);
            previous = next;
        }
        GdiFlush();
        double t1 = bench::Now();
        for (int i = 0; i < kSteps; i++) DrawAllFloors(dc, design->firstLayer, &client, kDrawAll,
                                                       nullptr);
        GdiFlush();
        double t2 = bench::Now();
        if (run > 0) {
            steps.Add((t1 - t0) / kSteps);
            bare.Add((t2 - t1) / kSteps);
        }
    }
    EndToolDrag(previous.x, previous.y, previous.x, previous.y, pressX, pressY);

    bench::PrintNote("select drag: " + std::to_string(kLines) + " selected sheet lines, "
                     + std::to_string(kSteps) + " steps a run");
    bench::PrintRuns("move_step", steps);
    bench::PrintRuns("bare_draw_all_floors", bare);
    bench::PrintRatio("move_step_ratio", steps, bare, 3.0);

    ReleaseDC(window, dc);
    gPlanWindow = nullptr;
    DestroyWindow(window);
    return 0;
}
