// The tracking cross-hair: the guide lines through the snapped design point
// under the cursor, drawn and taken away again in XOR.
#include "input/input.h"

#include "model/model.h"
#include "plan/plan.h"
#include "ui/ui.h"

namespace {

// The cross-hair drawn with XOR on the plan window's own context; drawing
// it twice at one point removes it.
void DrawGuideLinesXor(const float* point)
{
    HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr;
    const int previous = dc ? SetROP2(dc, R2_NOTXORPEN) : R2_COPYPEN;
    DrawGuideLines(point[0], point[1], point[2]);
    if (dc) {
        SetROP2(dc, previous);
        ReleaseDC(gPlanWindow, dc);
    }
}

bool IsTrackedPointDrawn()
{
    for (float coordinate : gTrackedPoint)
        if (coordinate > kNoTrackedPoint) return true;
    return false;
}

}  // namespace

bool CrosshairOn()
{
    return gCurrentDesign && gCurrentDesign->settings && gCurrentDesign->settings->CrosshairCursor;
}

void DrawTrackedPointMarker()
{
    if (!CrosshairOn() || !IsTrackedPointDrawn()) return;
    DrawGuideLinesXor(gTrackedPoint);
    for (float& coordinate : gTrackedPoint) coordinate = kNoTrackedPoint;
}

void MoveTrackedPointMarker(POINT client, bool eraseFirst)
{
    if (!gPlanWindow) return;
    HDC dc = GetDC(gPlanWindow);
    const int previous = dc ? SetROP2(dc, R2_NOTXORPEN) : R2_COPYPEN;
    if (eraseFirst && IsTrackedPointDrawn())
        DrawGuideLines(gTrackedPoint[0], gTrackedPoint[1], gTrackedPoint[2]);
    if (dc) DPtoLP(dc, &client, 1);
    float point[3] = { 0.0f, 0.0f, 0.0f };
    ComputeInputPoint(client.x, client.y, &point[0], &point[1], &point[2], 0, nullptr, 1);
    DrawGuideLines(point[0], point[1], point[2]);
    for (int i = 0; i < 3; i++) gTrackedPoint[i] = point[i];
    if (dc) {
        SetROP2(dc, previous);
        ReleaseDC(gPlanWindow, dc);
    }
}

void DrawTrackedPointMarkerAtCursor()
{
    if (!gCurrentDesign || !gPlanWindow) return;
    POINT cursor;
    if (!GetCursorPos(&cursor) || WindowFromPoint(cursor) != gPlanWindow) return;
    DesignDocument* design = DocumentOfPlan(gPlanWindow);
    if (!design || !design->settings || !design->settings->CrosshairCursor) return;
    ScreenToClient(gPlanWindow, &cursor);
    MoveTrackedPointMarker(cursor, false);
}
