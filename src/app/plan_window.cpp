// The plan surface ("MainClass"): the child of a design window on which the
// design's plan is drawn and edited. It paints the plan, routes each button
// press to the pan or zoom drag or to the plan mouse input, keeps the
// tracking cross-hair under the mouse, passes keys on, keeps in-place text
// editors over their texts, and frees the design's records with itself.
#include "app/app.h"
#include "input/input.h"
#include "model/model.h"
#include "panes/panes.h"
#include "plan/plan.h"
#include "view3d/view3d.h"

#include <cstdlib>

namespace {

const int16_t kToolPan = 203;
const int16_t kToolZoom = 204;

const float kTopPlanPitch = 90.0f;

DesignDocument* DocumentOf(HWND plan)
{
    return (DesignDocument*)GetWindowLongPtrA(plan, 0);
}

void Capture(HWND window)
{
    SetCapture(window);
    gPlanCaptured = 1;
}

void EndCapture()
{
    gPlanCaptured = 0;
    ReleaseCapture();
}

void FreeDocument(HWND window)
{
    DesignDocument* design = DocumentOf(window);
    if (design) {
        free(design->settings);
        free(design);
    }
    if (gCurrentDesign == design) gCurrentDesign = nullptr;
    if (gPlanWindow == window) gPlanWindow = nullptr;
    SetWindowLongPtrA(window, 0, 0);
}

// An inactive design window paints as a top plan view; the active window,
// the current design and the camera state are as they were afterwards.
void Paint(HWND window)
{
    DrawTrackedPointMarker();
    gPlanRepaintPending = 1;
    HWND savedPlan = gPlanWindow;
    DesignDocument* savedDesign = gCurrentDesign;
    const bool wasActive = savedPlan == window;
    gPlanWindow = window;
    const float savedPitch = gViewPitch;
    const float savedHeading = gViewHeading;
    const uint8_t savedPerspective = gViewPerspective;
    if (!wasActive) {
        gViewPitch = kTopPlanPitch;
        gViewHeading = 0.0f;
        gViewPerspective = 0;
    }
    gCurrentDesign = DocumentOf(window);

    RECT update;
    if (GetUpdateRect(window, &update, FALSE)) {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        if (gCurrentDesign) RepaintPlanView(&paint.rcPaint, 1);
        EndPaint(window, &paint);
    }

    if (!wasActive) {
        gViewPitch = savedPitch;
        gViewHeading = savedHeading;
        gViewPerspective = savedPerspective;
    }
    gPlanWindow = savedPlan;
    gCurrentDesign = savedDesign;
    gPlanRepaintPending = 0;
    DrawTrackedPointMarkerAtCursor();
}

// The cross-hair follows the snapped point under the mouse.
void TrackCrosshair(HWND window, LPARAM lParam)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings || window != gPlanWindow
        || !design->settings->CrosshairCursor)
        return;
    const POINT point = { (short)LOWORD(lParam), (short)HIWORD(lParam) };
    MoveTrackedPointMarker(point, true);
}

void Press(HWND window, UINT message, LPARAM lParam)
{
    DrawTrackedPointMarker();
    if (gLibraryCaptionPressed) {
        gLibraryCaptionPressed = 0;
        return;
    }
    HDC dc = GetDC(window);
    HandlePlanPress(dc, 0, window, message, lParam);
    if (dc) ReleaseDC(window, dc);
}

// A press point of 32-bit logical units as the scroll's 16-bit distance.
int16_t ClampToInt16(LONG value)
{
    if (value > 32767) return 32767;
    if (value < -32767) return -32767;
    return (int16_t)value;
}

}  // namespace

void HandlePlanPress(HDC dc, int, HWND window, UINT message, LPARAM point)
{
    if (!dc || !window) return;
    gPlanWindow = window;
    gCurrentDesign = DocumentOf(window);
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return;

    POINT logical = { (short)LOWORD(point), (short)HIWORD(point) };
    if (gCurrentTool == kToolPan) {
        Capture(gPlanWindow);
        ScrollPlanToCursor(gPlanWindow);
        EndCapture();
        InvalidatePlanView();
        return;
    }
    if (gCurrentTool == kToolZoom) {
        Capture(gPlanWindow);
        DPtoLP(dc, &logical, 1);
        RECT client;
        GetClientRect(gPlanWindow, &client);
        ScrollPlanByBar(design->hScrollBar, gPlanWindow, 0, ClampToInt16(logical.x),
                        client.right, 0);
        ScrollPlanByBar(design->vScrollBar, gPlanWindow, 1, ClampToInt16(logical.y),
                        client.bottom, 0);
        POINT centre = { client.right / 2, client.bottom / 2 };
        ClientToScreen(gPlanWindow, &centre);
        SetCursorPos(centre.x, centre.y);
        ZoomDragPlan();
        gPlanCaptured = 0;
        ReleaseCapture();
        return;
    }
    DPtoLP(dc, &logical, 1);
    Capture(window);
    HitCameraSymbol(logical.x, logical.y);
    HandlePlanMouse(dc, window, logical.x, logical.y, message);
    if (gPlanCaptured == 1) EndCapture();
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        if (HDC dc = GetDC(window)) {
            SelectObject(dc, GetStockObject(NULL_BRUSH));
            SetBkMode(dc, TRANSPARENT);
            ReleaseDC(window, dc);
        }
        return 0;
    case WM_DESTROY:
        FreeDocument(window);
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
        DrawTrackedPointMarker();
        break;
    case WM_PAINT:
        Paint(window);
        TraceStartStep("plan painted");
        return 0;
    case WM_KEYDOWN:
        HandleDesignKey(wParam, lParam);
        break;
    case WM_COMMAND:
        if (HIWORD(wParam) == EN_UPDATE && lParam) {
            if (DesignObject* text = FindTextObjectByEdit((HWND)lParam, 0)) {
                PositionTextEdit(text);
                return 0;
            }
        }
        break;
    case WM_MOUSEMOVE:
        ClearHoverHighlight();
        ShowStatusHelpText(-1);
        TrackCrosshair(window, lParam);
        return 0;
    case WM_LBUTTONDOWN:
        Press(window, message, lParam);
        return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
        ApplyToolCursor(1);
        Press(window, message, lParam);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
