// Scrolling the plan surface by its scroll bars, automatically while a drag
// leaves the window, to a point and to a zoom.
#include "plan/plan.h"

#include "model/model.h"
#include "ui/ui.h"

float gViewScrollX = 0.0f;
float gViewScrollY = 0.0f;

namespace {

const int16_t kToolViewPoint = 209;
const int kCommandZoomChanged = 7001;  // tells objects that the zoom changed

// Auto-scroll step in page units; a design without settings scrolls faster.
const int16_t kAutoScrollStep = 5;
const int16_t kAutoScrollStepWithoutSettings = 50;

}  // namespace

DesignDocument* DocumentOfPlan(HWND plan)
{
    return plan ? (DesignDocument*)GetWindowLongPtrA(plan, 0) : nullptr;
}

bool ScrollByBar(HWND bar, HWND plan, int direction, int16_t distance)
{
    if (!plan || !bar || distance == 0) return false;
    const int oldPosition = GetScrollPos(bar, SB_CTL);
    int minimum = 0, maximum = 0;
    GetScrollRange(bar, SB_CTL, &minimum, &maximum);
    int newPosition = oldPosition + distance;
    if (newPosition < minimum) newPosition = minimum;
    if (newPosition > maximum) newPosition = maximum;
    // The bar's position is the window origin of the plan's own context
    // (the class keeps one per window): the origin moves with the pixels,
    // so that what is painted next lands where the scrolled picture went.
    if (HDC dc = GetDC(plan)) {
        const int moved = newPosition - oldPosition;
        if (direction == 0) {
            ScrollWindow(plan, -moved, 0, nullptr, nullptr);
            OffsetWindowOrgEx(dc, moved, 0, nullptr);
            gViewScrollX += (float)moved;
        } else {
            ScrollWindow(plan, 0, -moved, nullptr, nullptr);
            OffsetWindowOrgEx(dc, 0, moved, nullptr);
            gViewScrollY += (float)moved;
        }
        ReleaseDC(plan, dc);
    }
    SetScrollPos(bar, SB_CTL, newPosition, TRUE);
    return true;
}

void ScrollPlanByBar(HWND bar, HWND plan, int direction, int16_t distance, int, uint8_t update)
{
    if (ScrollByBar(bar, plan, direction, distance) && update) UpdateWindow(plan);
}

int AutoScrollPlanView(HWND plan, int x, int y)
{
    if (gCurrentTool == kToolViewPoint || !plan || !gCurrentDesign) return 0;
    const int16_t step = gCurrentDesign->settings ? kAutoScrollStep : kAutoScrollStepWithoutSettings;
    DesignDocument* design = DocumentOfPlan(plan);
    if (!design || !design->hScrollBar || !design->vScrollBar) return 0;
    HDC dc = GetDC(plan);
    if (!dc) return 0;
    POINT point = { x, y };
    LPtoDP(dc, &point, 1);
    ReleaseDC(plan, dc);

    RECT client;
    GetClientRect(plan, &client);
    if (PtInRect(&client, point)) return 0;
    bool scrolled = false;
    if (point.x > client.right) {
        ScrollPlanByBar(design->hScrollBar, plan, 0, step, client.right, 1);
        scrolled = true;
    } else if (point.x < client.left) {
        ScrollPlanByBar(design->hScrollBar, plan, 0, (int16_t)-step, client.right, 1);
        scrolled = true;
    }
    if (point.y > client.bottom) {
        ScrollPlanByBar(design->vScrollBar, plan, 1, step, client.bottom, 1);
        scrolled = true;
    } else if (point.y < client.top) {
        ScrollPlanByBar(design->vScrollBar, plan, 1, (int16_t)-step, client.bottom, 1);
        scrolled = true;
    }
    if (!scrolled) return 0;
    RedrawWindow(plan, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return 1;
}

void ScrollPlanTo(HWND window, DesignSettings* settings, int x, int y, unsigned char centre)
{
    if (!window || !settings) return;
    int originX = ToShort(ZoomInt(x));
    int originY = ToShort(ZoomInt(y));

    RECT client = { 0, 0, 0, 0 };
    GetClientRect(window, &client);
    // A point at 0, 0 is never centred.
    if (centre && (originX != 0 || originY != 0)) {
        originX = ToShort(originX - (int)(client.right - client.left) / 2);
        originY = ToShort(originY - (int)(client.bottom - client.top) / 2);
    }

    int lotTop = ToShort(ToViewInt(ZoomFloat(settings->lotRect[0])));
    int lotLeft = ToShort(ToViewInt(ZoomFloat(settings->lotRect[1])));
    int lotBottom = ToShort(ToViewInt(ZoomFloat(settings->lotRect[2])));
    int lotRight = ToShort(ToViewInt(ZoomFloat(settings->lotRect[3])));
    if (originX > lotRight) originX = lotRight;
    else if (originX < lotLeft) originX = lotLeft;
    if (originY > lotBottom) originY = lotBottom;
    else if (originY < lotTop) originY = lotTop;

    HDC dc = GetDC(window);
    if (dc) {
        SetWindowOrgEx(dc, originX, originY, NULL);
        ReleaseDC(window, dc);
    }
    InvalidateRect(window, NULL, TRUE);
    if (gCurrentDesign) UpdatePlanScrollBars(gCurrentDesign->hScrollBar, gCurrentDesign->vScrollBar);
}

void ZoomPlanAt(DesignSettings* settings, int x, int y, unsigned char centre)
{
    if (!settings || !gCurrentDesign) return;
    ScrollPlanTo(gPlanWindow, settings, x, y, centre);
    // Objects whose appearance depends on the zoom adjust to it; a zoom
    // near 1 does not count as a change.
    float zoom = settings->viewZoom;
    if (zoom < 0.95f || zoom > 1.05f)
        ApplyCommandToAllObjects(gCurrentDesign->firstLayer, 0, kCommandZoomChanged, 0);
}

void FitPlanToWindow(HWND window, DesignSettings* settings)
{
    if (!gCurrentDesign || !window || !settings) return;
    RECT client = { 0, 0, 0, 0 };
    GetClientRect(window, &client);
    double width = client.right - client.left;
    double height = client.bottom - client.top;
    double top = settings->lotRect[0] - 5.0;
    double left = settings->lotRect[1] - 5.0;
    double bottom = settings->lotRect[2] + 5.0;
    double right = settings->lotRect[3] + 5.0;
    double zoomX = width / (right - left);
    double zoomY = height / (bottom - top);
    // An empty window or a lot with no extent gives no usable zoom; it is
    // held at the smallest one.
    settings->viewZoom = ClampedZoom(zoomX < zoomY ? zoomX : zoomY);
    ZoomPlanAt(settings, ToViewInt(left), ToViewInt(top), 0);
}
