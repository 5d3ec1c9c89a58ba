// Scrolling the plan surface by its scroll bars, and automatically while a
// drag leaves the window.
#include "plan/plan.h"

#include "model/model.h"
#include "ui/ui.h"

float gViewScrollX = 0.0f;
float gViewScrollY = 0.0f;

namespace {

const int16_t kToolViewPoint = 209;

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
