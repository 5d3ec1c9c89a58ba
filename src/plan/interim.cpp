// Provisional forms of plan drawing services that the design model calls
// until the plan drawing is built.
#include "plan/plan.h"
#include "app/app.h"
#include "model/model.h"

void NormalizeRect(int x1, int y1, int x2, int y2, RECT* rect)
{
    if (!rect) return;
    rect->left = x1 < x2 ? x1 : x2;
    rect->right = x1 < x2 ? x2 : x1;
    rect->top = y1 < y2 ? y1 : y2;
    rect->bottom = y1 < y2 ? y2 : y1;
}

namespace {

short InterimViewShort(double value)
{
    value += 0.5;
    if (!(value > -32767.0)) return -32767;
    if (value > 32767.0) return 32767;
    return (short)value;
}

}  // namespace

void UpdatePlanScrollBars(HWND horizontal, HWND vertical)
{
    if (!horizontal || !vertical || !gPlanWindow) return;
    if (!gCurrentDesign || !gCurrentDesign->settings) return;
    const DesignSettings* settings = gCurrentDesign->settings;
    POINT origin = { 0, 0 };
    HDC dc = GetDC(gPlanWindow);
    if (dc) {
        GetWindowOrgEx(dc, &origin);
        ReleaseDC(gPlanWindow, dc);
    }
    SetScrollRange(horizontal, SB_CTL, InterimViewShort(ZoomFloat(settings->lotRect[1])),
                   InterimViewShort(ZoomFloat(settings->lotRect[3])), FALSE);
    SetScrollRange(vertical, SB_CTL, InterimViewShort(ZoomFloat(settings->lotRect[0])),
                   InterimViewShort(ZoomFloat(settings->lotRect[2])), FALSE);
    SetScrollPos(horizontal, SB_CTL, origin.x, TRUE);
    SetScrollPos(vertical, SB_CTL, origin.y, TRUE);
}

void CenterPlanView()
{
    if (!gCurrentDesign || !gCurrentDesign->settings || !gPlanWindow) return;
    const DesignSettings* settings = gCurrentDesign->settings;
    RECT client = { 0, 0, 0, 0 };
    GetClientRect(gPlanWindow, &client);
    double centreX = ZoomFloat((settings->lotRect[1] + settings->lotRect[3]) / 2.0f);
    double centreY = ZoomFloat((settings->lotRect[0] + settings->lotRect[2]) / 2.0f);
    HDC dc = GetDC(gPlanWindow);
    if (dc) {
        SetWindowOrgEx(dc, InterimViewShort(centreX - client.right / 2),
                       InterimViewShort(centreY - client.bottom / 2), NULL);
        ReleaseDC(gPlanWindow, dc);
    }
    UpdatePlanScrollBars(gCurrentDesign->hScrollBar, gCurrentDesign->vScrollBar);
    InvalidateRect(gPlanWindow, NULL, TRUE);
}

void InvalidatePlanView()
{
    if (!gPlanWindow) return;
    InvalidateRect(gPlanWindow, NULL, FALSE);
    gPlanRepaintPending = 1;
}
