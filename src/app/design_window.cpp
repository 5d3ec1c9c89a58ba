// The design window ("DocumentClass"): an MDI child of the frame that owns
// one design's DesignDocument with its three floors and settings, the plan
// surface, two scroll bars, a size box and the 3D render child. Activating
// it makes its document the current design; closing it hands the design
// back to the host program and ends the program.
#include "app/app.h"
#include "ui/commands.h"
#include "files/files.h"
#include "input/input.h"
#include "layout/layout.h"
#include "model/model.h"
#include "panes/panes.h"
#include "plan/plan.h"
#include "resource.h"
#include "scene/scene.h"
#include "view3d/view3d.h"

#include <cstdlib>

namespace {

// Child ids of the design window.
const int kPlanWindowId = 1;
const int kHorizontalBarId = 3;
const int kVerticalBarId = 4;
const int kSizeBoxId = 5;

// The horizontal scroll bar leaves this much room on its left.
const int kHorizontalBarInset = 308;
// The scroll step of a design without settings.
const int kDefaultScrollStep = 50;

// The object command that merges each selected object's elevation into the
// settings' elevation record.
const int32_t kMergeElevationCommand = 8007;

const float kCameraMarkerStart[4] = { -144.0f, 0.0f, 144.0f, 0.0f };

// The window words: the design window's holds its plan window, the plan
// window's holds the DesignDocument.
HWND PlanWindowOf(HWND window)
{
    return (HWND)GetWindowLongPtrA(window, 0);
}

DesignDocument* DocumentOf(HWND plan)
{
    return plan ? (DesignDocument*)GetWindowLongPtrA(plan, 0) : nullptr;
}

void ScrollBarSizes(int* cx, int* cy)
{
    *cx = GetSystemMetrics(SM_CXVSCROLL);
    *cy = GetSystemMetrics(SM_CYHSCROLL);
}

void SendFrameCommand(int command)
{
    if (gFrameWindow) SendMessageA(gFrameWindow, WM_COMMAND, (WPARAM)command, 0);
}

// The settings' elevation record is started from the working elevation,
// the selected objects' elevations are merged into it, and a copy goes to
// the elevation pane.
void SyncMergedElevation(DesignDocument* design)
{
    DesignSettings* settings = design->settings;
    if (!settings) return;
    MergedElevation record;
    FillElevationFromSettings(settings, &record);
    settings->selectionElevation = record;
    ApplyCommandToSelection(design->firstLayer, kMergeElevationCommand, (intptr_t)settings);
    record = settings->selectionElevation;
    ShowMergedElevation(&record);
}

// The three floors of a new design; a missing "First Floor" only beeps and
// no other floor is made.
void MakeFloors(DesignDocument* design)
{
    FloorLayer* first = NewFloorLayer(kFirstFloorName, 1, 1, nullptr);
    if (!first) {
        MessageBeep(0);
        return;
    }
    design->firstLayer = first;
    design->workingFloor = first;
    AppendFloorLayer(NewFloorLayer(kSecondFloorName, 1, 0, nullptr));
    AppendFloorLayer(NewFloorLayer(kThirdFloorName, 1, 0, nullptr));
}

void CreateDesign(HWND window)
{
    HINSTANCE instance = (HINSTANCE)GetWindowLongPtrA(window, GWLP_HINSTANCE);
    RECT client;
    GetClientRect(window, &client);
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    int cx = 0, cy = 0;
    ScrollBarSizes(&cx, &cy);

    HWND plan = CreateWindowExA(WS_EX_CLIENTEDGE, "MainClass", nullptr,
                                WS_CHILD | WS_VISIBLE | WS_BORDER, -1, -1, width - cx + 2,
                                height - cy + 1, window, (HMENU)(INT_PTR)kPlanWindowId, instance,
                                nullptr);
    if (!plan) return;
    gPlanWindow = plan;

    HWND horizontal = CreateWindowExA(0, "scrollbar", nullptr, WS_CHILD | WS_VISIBLE | SBS_HORZ,
                                      client.left + kHorizontalBarInset, client.bottom - cy,
                                      width - cx - (kHorizontalBarInset - 1), cy, window,
                                      (HMENU)(INT_PTR)kHorizontalBarId, instance, nullptr);
    HWND vertical = CreateWindowExA(0, "scrollbar", nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT,
                                    client.right - cx, -1, cx, height - cy + 1, window,
                                    (HMENU)(INT_PTR)kVerticalBarId, instance, nullptr);
    HWND sizeBox = CreateWindowExA(0, "scrollbar", nullptr, WS_CHILD | SBS_SIZEGRIP,
                                   client.right - cx + 1, client.bottom - cy + 1, cx, cy, window,
                                   (HMENU)(INT_PTR)kSizeBoxId, instance, nullptr);

    DesignDocument* design = (DesignDocument*)calloc(1, sizeof(DesignDocument));
    if (design) {
        gCurrentDesign = design;
        MakeFloors(design);
        design->toolbarWindow = gToolbar;
        design->settings = NewDesignSettings();
        design->hScrollBar = horizontal;
        design->vScrollBar = vertical;
        design->sizeBox = sizeBox;
        design->handleMode = -1;
        for (int i = 0; i < 4; i++) design->cameraMarker[i] = kCameraMarkerStart[i];
        if (NewMaterialPalette() && design->palette) design->palette->active = 1;

        if (gSpaceviewWindow)
            RedrawWindow(gSpaceviewWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);

        // Centre the lot in the plan window; the class keeps one device
        // context per window, so the origin stays.
        if (const DesignSettings* settings = design->settings) {
            RECT planClient;
            GetClientRect(plan, &planClient);
            const float* lot = settings->lotRect;   // top, left, bottom, right
            int x = (int)(lot[1] + (lot[3] - lot[1] - (float)planClient.right) / 2.0f);
            int y = (int)(lot[0] + (lot[2] - lot[0] - (float)planClient.bottom) / 2.0f);
            if (HDC dc = GetDC(plan)) {
                SetWindowOrgEx(dc, x, y, nullptr);
                ReleaseDC(plan, dc);
            }
        }

        SyncMergedElevation(design);
        UpdatePlanScrollBars(horizontal, vertical);
    }

    SetWindowLongPtrA(plan, 0, (LONG_PTR)design);
    FinishDesignWindow(window);
    SendMessageA(window, WM_NCACTIVATE, 1, 0);
    SetWindowLongPtrA(window, 0, (LONG_PTR)plan);
}

void LayOutDesignWindow(HWND window, WPARAM sizeType)
{
    HWND plan = PlanWindowOf(window);
    if (!plan) return;
    // A window restored to a size it was given for a larger client would
    // hang out of it, its caption buttons out of reach.
    if (sizeType == SIZE_RESTORED) KeepDesignWindowInClient(window);
    if (sizeType == SIZE_MINIMIZED) SendFrameCommand(kCmdTopPlanView);
    DesignDocument* design = DocumentOf(plan);
    RECT client;
    GetClientRect(window, &client);
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    int cx = 0, cy = 0;
    ScrollBarSizes(&cx, &cy);

    MoveWindow(plan, -1, -1, width - cx + 2, height - cy + 2, TRUE);
    if (design) {
        if (design->hScrollBar)
            MoveWindow(design->hScrollBar, client.left + kHorizontalBarInset, client.bottom - cy,
                       width - cx - (kHorizontalBarInset - 1), cy, TRUE);
        if (design->vScrollBar)
            MoveWindow(design->vScrollBar, client.right - cx, -1, cx, height - cy + 2, TRUE);
        if (design->sizeBox) {
            if (sizeType == SIZE_MAXIMIZED) {
                ShowWindow(design->sizeBox, SW_HIDE);
            } else {
                MoveWindow(design->sizeBox, client.right - cx + 1, client.bottom - cy + 1, cx, cy,
                           TRUE);
                ShowWindow(design->sizeBox, SW_SHOW);
            }
        }
        if (sizeType != SIZE_MINIMIZED)
            UpdatePlanScrollBars(design->hScrollBar, design->vScrollBar);
    }
    CenterPlanView();
}

// While the size box is hidden (a maximised window) the corner between the
// scroll bars shows bitmap 17000 of the resource module, when it has one.
void PaintCorner(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    DesignDocument* design = DocumentOf(PlanWindowOf(window));
    if (dc && design && design->sizeBox && !IsWindowVisible(design->sizeBox)) {
        // A DIB section, as the strips' faces: no window server requests.
        HBITMAP corner = (HBITMAP)LoadImageA(gResourceInstance, MAKEINTRESOURCEA(IDB_CORNER),
                                             IMAGE_BITMAP, 0, 0,
                                             LR_LOADMAP3DCOLORS | LR_CREATEDIBSECTION);
        if (corner) {
            RECT client;
            GetClientRect(window, &client);
            int cx = 0, cy = 0;
            ScrollBarSizes(&cx, &cy);
            BlitBitmapAt(dc, corner, client.right + (cx - 15) / 2 - cx + 1,
                         client.bottom + (cy - 11) / 2 - cy + 1);
            DeleteObject(corner);
        }
    }
    EndPaint(window, &paint);
}

void ScrollDesign(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ClearHoverHighlight();
    HWND plan = PlanWindowOf(window);
    DesignDocument* design = DocumentOf(plan);
    HWND bar = (HWND)lParam;
    int step = (design && design->settings) ? design->settings->scrollLineStep
                                            : kDefaultScrollStep;
    int direction = message == WM_VSCROLL ? 1 : 0;
    RECT planClient = { 0, 0, 0, 0 };
    if (plan) GetClientRect(plan, &planClient);
    int extent = direction ? planClient.bottom - planClient.top
                           : planClient.right - planClient.left;

    int amount = 0;
    switch (LOWORD(wParam)) {
    case SB_LINEUP: amount = -step; break;       // also SB_LINELEFT
    case SB_LINEDOWN: amount = step; break;      // also SB_LINERIGHT
    case SB_PAGEUP: amount = -extent; break;
    case SB_PAGEDOWN: amount = extent; break;
    case SB_THUMBPOSITION:
        if (bar) amount = (int16_t)HIWORD(wParam) - GetScrollPos(bar, SB_CTL);
        break;
    default: break;
    }
    // The scroll takes a 16-bit distance; a larger one is cut to the limit,
    // and the bar's range clamps it anyway.
    if (amount > 32767) amount = 32767;
    if (amount < -32768) amount = -32768;
    if (amount != 0) ScrollPlanByBar(bar, plan, direction, (int16_t)amount, extent, 1);
    InvalidatePlanView();
}

void PlaceSliceThumb(const DesignSettings* settings)
{
    // The cut-away range is measured for the 3D window, also while its pane
    // waits to be made (it is made on the window's first showing).
    if (!gSpaceviewWindow) return;
    MeasureSceneExtent();
    if (!gSlicePane || !gSliceThumb) return;
    RECT pane;
    GetClientRect(gSlicePane, &pane);
    float range = gCutAwayRange != 0.0f ? gCutAwayRange : 1.0f;
    float scale = (float)(pane.bottom - pane.top) / range;
    int y = pane.bottom - (int)((float)settings->cutAwayDepth * scale + 0.5f);
    if (y < pane.top + 6) y = pane.top + 6;
    if (y > pane.bottom - 7) y = pane.bottom - 7;
    MoveWindow(gSliceThumb, pane.left, y - 6, 8, 13, TRUE);
    InvalidateRect(gSlicePane, nullptr, TRUE);
}

void ActivateDesign(HWND window)
{
    HWND plan = PlanWindowOf(window);
    SetActiveWindow(window);
    if (!plan) return;
    gPlanWindow = plan;
    // The focus would activate the frame: a design opened while the frame
    // is still hidden (at the start) gets it once the frame is shown.
    if (IsWindowVisible(plan)) SetFocus(plan);
    DesignDocument* design = DocumentOf(plan);
    if (!design) return;
    gCurrentDesign = design;

    ActivateToolGroupPlan();
    DesignSettings* settings = design->settings;
    if (settings) {
        if (settings->toolbarShown && design->toolbarWindow)
            InvalidateRect(design->toolbarWindow, nullptr, TRUE);
        SyncMergedElevation(design);
        PlaceSliceThumb(settings);
    }

    if (gFrameWindow) InvalidateRect(gFrameWindow, nullptr, TRUE);
    InvalidateRect(plan, nullptr, TRUE);
    SendFrameCommand(kCmdTopPlanView);

    ActivateDesignScene(settings);
    if (gLibraryPane) RedrawWindow(gLibraryPane, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
}

void DeactivateDesign(HWND window)
{
    HWND plan = PlanWindowOf(window);
    if (plan) InvalidateRect(plan, nullptr, TRUE);
    SendFrameCommand(kCmdTopPlanView);
    if (DesignDocument* design = DocumentOf(plan))
        ApplySelectionLayer(design->workingFloor, 2, 1);
    if (gFrameWindow) InvalidateRect(gFrameWindow, nullptr, TRUE);
}

}  // namespace

void KeepDesignWindowInClient(HWND window)
{
    HWND client = GetParent(window);
    if (!client || IsZoomed(window) || IsIconic(window)) return;
    RECT area, rect;
    GetClientRect(client, &area);
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, client, (POINT*)&rect, 2);
    const int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    if (areaWidth <= 0 || areaHeight <= 0) return;
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width > areaWidth) width = areaWidth;
    if (height > areaHeight) height = areaHeight;
    int left = rect.left, top = rect.top;
    if (left + width > area.right) left = area.right - width;
    if (top + height > area.bottom) top = area.bottom - height;
    if (left < area.left) left = area.left;
    if (top < area.top) top = area.top;
    if (left != rect.left || top != rect.top || width != rect.right - rect.left
        || height != rect.bottom - rect.top)
        MoveWindow(window, left, top, width, height, TRUE);
}

LRESULT CALLBACK DocumentWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        CreateDesign(window);
        return 0;
    case WM_DESTROY:
        return 0;
    case WM_SIZE:
        LayOutDesignWindow(window, wParam);
        break;
    case WM_PAINT:
        PaintCorner(window);
        break;
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
        if (!CloseDesignWindow()) return 0;
        break;
    case WM_KEYDOWN:
        HandleDesignKey(wParam, lParam);
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        ScrollDesign(window, message, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        ClearHoverHighlight();
        break;
    case WM_MDIACTIVATE:
        gSkipStatusHint = 1;
        if ((HWND)lParam == window) ActivateDesign(window);
        else DeactivateDesign(window);
        return 0;
    default:
        break;
    }
    return DefMDIChildProcA(window, message, wParam, lParam);
}
