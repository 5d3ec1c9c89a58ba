// The cut-away: a plane across one axis of the model beyond which the 3D
// view draws nothing, moved with the thumb of a narrow slider pane at the
// left edge of the Spaceview tool window. The slider's full height stands
// for the design's extent along the cut direction.
#include "view3d/view3d.h"
#include "ui/ui.h"
#include "model/model.h"
#include "plan/plan.h"
#include "scene/scene.h"

#include <commctrl.h>

#include <cmath>
#include <cstring>

#include "resource.h"

// Both handles are set while the windows are being created and cleared by their WM_DESTROY, so a
// null handle means there is no slider to update.
HWND gSlicePane = nullptr;
HWND gSliceThumb = nullptr;
// The three minima come first, then the three maxima, already widened by kBoundsMargin.
float gSceneBounds[6] = { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
// The model units that the pane's full height stands for. It is a divisor throughout, hence the
// guards that replace 0 by 1.
float gCutAwayRange = 4800.0f;
float gCutAwayPlane[4] = { 0.0f, 0.0f, 0.0f, 0.0f };

namespace {

const int kThumbWidth = 8;
const int kThumbHeight = 13;
// The thumb's centre line lies this far below its top; it stays this far
// (top) and kBottomMargin (bottom) inside the pane.
const int kTopMargin = 6;
// The two margins add up to the thumb's height, 6 + 7 = 13, so a thumb at either end of the track
// just touches the pane's edge.
const int kBottomMargin = 7;
// Must not be 0, which TrackPopupMenu returns when the menu is dismissed.
const UINT kCmdRemoveCutAway = 10000;
// The widening of the measured bounds on every side.
const float kBoundsMargin = 100.0f;

// Adds 0.5 and truncates toward zero.
int32_t Rnd(double v)
{
    return (int32_t)(v + 0.5);
}

float Range()
{
    return gCutAwayRange != 0.0f ? gCutAwayRange : 1.0f;
}

RECT PaneClient()
{
    RECT client = {};
    if (gSlicePane) GetClientRect(gSlicePane, &client);
    return client;
}

// Pixels per model unit.
double PaneScale(const RECT& client)
{
    return (double)(client.bottom - client.top) / Range();
}

// The depth's line in the pane, unclamped.
int DepthLine(const RECT& client, int32_t depth)
{
    return client.bottom - Rnd(depth * PaneScale(client));
}

int ClampToTrack(const RECT& client, int y)
{
    if (y < client.top + kTopMargin) return client.top + kTopMargin;
    if (y > client.bottom - kBottomMargin) return client.bottom - kBottomMargin;
    return y;
}

void PlaceThumb(int left, int centre)
{
    MoveWindow(gSliceThumb, left, centre - kTopMargin, kThumbWidth, kThumbHeight, TRUE);
}

void RepaintNow(HWND window)
{
    // Paints before returning instead of waiting for a WM_PAINT from the queue. The drag loops
    // depend on this, since they dispatch no messages.
    if (window) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

HCURSOR FingerCursor()
{
    // May still be null when neither cursor is loaded, so callers test the result before setting
    // it.
    HCURSOR finger = ProgramCursorHandle(kCursorFinger);
    return finger ? finger : gFingerCursor;
}

// The depth a cursor line gives and the line the thumb takes for it: above
// the track the whole range, below it no cut-away.
struct TrackPosition {
    int centre;
    int32_t depth;
};

TrackPosition PositionAt(const RECT& client, int y)
{
    const double scale = PaneScale(client);
    if (y < client.top + kTopMargin) {
        const int top = client.top + kTopMargin;
        return { top, Rnd((client.bottom - top) / scale) };
    }
    if (y > client.bottom - kBottomMargin) return { client.bottom - kBottomMargin, 0 };
    return { y, Rnd((client.bottom - y) / scale) };
}

// The one-item menu of the pane and the thumb.
void TrackRemoveMenu(HWND window)
{
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    AppendMenuA(menu, MF_STRING, kCmdRemoveCutAway, TranslateText("Remove Cut-Away"));
    POINT at;
    GetCursorPos(&at);
    // TPM_RETURNCMD hands back the chosen command instead of sending WM_COMMAND, so the choice is
    // handled right here and the menu can be destroyed before any return.
    const UINT chosen = (UINT)TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0,
                                             gFrameWindow ? gFrameWindow : window, nullptr);
    DestroyMenu(menu);
    DesignSettings* s = CurrentDesignSettings();
    if (chosen != kCmdRemoveCutAway || !s) return;
    // Depth 0 stands for no cut-away. It is stored before the repaints so that they already show
    // the whole model, and the thumb then goes to the bottom of its track.
    s->cutAwayDepth = 0;
    RepaintNow(gRenderWindow);
    RepaintNow(gSlicePane);
    if (gSliceThumb) {
        const RECT client = PaneClient();
        PlaceThumb(client.left, ClampToTrack(client, client.bottom));
    }
}

// The drag of the thumb runs under the mouse capture of the pressed window.
void RunCutAwayDrag(HWND window)
{
    // The capture keeps the mouse with this window when the cursor leaves the narrow pane.
    // ApplyCutAway returns only after the buttons are up, and the capture is released only if
    // another window has not taken it meanwhile.
    SetCapture(window);
    ApplyCutAway();
    if (GetCapture() == window) ReleaseCapture();
}

// Runs inside the pane's WM_CREATE. The thumb starts at the line of the stored depth, or with its
// centre on the pane's top edge when there is no design.
void CreateThumb(HWND pane)
{
    RECT client;
    GetClientRect(pane, &client);
    int top = -kTopMargin;
    if (const DesignSettings* s = CurrentDesignSettings())
        top = client.bottom - Rnd(s->cutAwayDepth * ((double)(client.bottom - client.top) / Range()))
              - kTopMargin;
    gSliceThumb = CreateWindowExA(0, "SliceTrackClass", "", WS_CHILD | WS_VISIBLE, client.left, top,
                                  kThumbWidth, kThumbHeight, pane, (HMENU)(INT_PTR)1,
                                  (HINSTANCE)GetWindowLongPtrA(pane, GWLP_HINSTANCE), nullptr);
    if (!gSliceThumb) return;
    AddWindowToolTip(pane, gSliceThumb, TranslateText("3D Cut-Away Slider"), true);
    SetWindowPos(gSliceThumb, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(gSliceThumb, SW_SHOWNA);
    UpdateWindow(gSliceThumb);
}

// The strip at the pane's right edge: face colour above the depth line,
// red below it, for the part that is cut away.
void PaintPane(HWND pane)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(pane, &paint);
    const DesignSettings* s = CurrentDesignSettings();
    // BeginPaint and EndPaint stay paired even when nothing is drawn; otherwise the area would
    // remain invalid and WM_PAINT would keep coming.
    if (dc && s && !IsRectEmpty(&paint.rcPaint)) {
        RECT client;
        GetClientRect(pane, &client);
        RECT strip = { client.right - 3, client.top, client.right + 1, client.bottom };
        if (s->cutAwayDepth <= 0) {
            FillRect(dc, &strip, GetSysColorBrush(COLOR_BTNFACE));
        } else {
            const int y = DepthLine(client, s->cutAwayDepth);
            RECT upper = strip, lower = strip;
            upper.top = 0;
            upper.bottom = y;
            lower.top = y;
            FillRect(dc, &upper, GetSysColorBrush(COLOR_BTNFACE));
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            if (red) {
                // The red brush is created here and must be deleted, unlike the system colour
                // brush, which belongs to Windows.
                FillRect(dc, &lower, red);
                DeleteObject(red);
            }
        }
    }
    EndPaint(pane, &paint);
}

// A right-pointing triangle with a highlight along its top and left.
void PaintThumb(HWND thumb)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(thumb, &paint);
    if (dc) {
        HBITMAP bitmap = (HBITMAP)LoadImageA(gResourceInstance, MAKEINTRESOURCEA(IDB_SLICE_THUMB),
                                             IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS);
        if (bitmap) {
            BlitBitmapAt(dc, bitmap, 0, 0);
            DeleteObject(bitmap);
        }
        RECT client;
        GetClientRect(thumb, &client);
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        HGDIOBJ old = pen ? SelectObject(dc, pen) : nullptr;
        // Up the left edge, then down the slope to the right edge at height 6, which is the
        // thumb's centre line and so the line that marks the depth.
        MoveToEx(dc, 0, client.bottom - 2, nullptr);
        LineTo(dc, 0, 0);
        LineTo(dc, 1, 0);
        LineTo(dc, client.right - 1, 6);
        if (pen) {
            // A pen must not be deleted while it is selected, so the old one goes back first.
            SelectObject(dc, old);
            DeleteObject(pen);
        }
    }
    EndPaint(thumb, &paint);
}

// What the pane and the thumb handle alike: the menu, the design keys and
// the default window procedure.
LRESULT SliceDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_RBUTTONDOWN:
        TrackRemoveMenu(window);
        return 0;
    case WM_KEYDOWN:
        gFrameHooks.handleDesignKey(wParam, lParam);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

LRESULT CALLBACK SlicePaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // Set before the thumb is created, so the pane is already known while the child's own
        // messages arrive.
        gSlicePane = window;
        CreateThumb(window);
        return 0;
    case WM_PAINT:
        PaintPane(window);
        return 0;
    case WM_LBUTTONDOWN:
        MoveSliceThumbToCursor(window);
        return 0;
    case WM_DESTROY:
        // The comparison keeps a late WM_DESTROY of an earlier pane from clearing the handle of a
        // newer one.
        if (gSlicePane == window) gSlicePane = nullptr;
        return 0;
    default:
        return SliceDefault(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK SliceTrackWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_PAINT:
        PaintThumb(window);
        return 0;
    case WM_LBUTTONDOWN:
        RunCutAwayDrag(window);
        return 0;
    case WM_DESTROY:
        if (gSliceThumb == window) gSliceThumb = nullptr;
        return 0;
    default:
        return SliceDefault(window, message, wParam, lParam);
    }
}

// A press beside the thumb makes the thumb jump to the cursor and then goes on as a drag, so it
// returns only when the button is released.
void MoveSliceThumbToCursor(HWND pane)
{
    DesignSettings* s = CurrentDesignSettings();
    if (!pane || !s || !gSliceThumb) return;
    RECT client;
    GetClientRect(pane, &client);
    POINT cursor;
    CursorInWindowUnits(pane, &cursor);
    const int y = ClampToTrack(client, cursor.y);
    // Uses the clamped line, so a press below the track gives the small depth of the track's last
    // line rather than 0. The drag that follows works the depth out anew through PositionAt.
    s->cutAwayDepth = Rnd((client.bottom - y) / ((double)(client.bottom - client.top) / Range()));
    MoveWindow(gSliceThumb, 0, y - kTopMargin, kThumbWidth, kThumbHeight, TRUE);
    ShowWindow(gSliceThumb, SW_SHOW);
    RepaintNow(gSliceThumb);
    RepaintNow(pane);
    RunCutAwayDrag(pane);
}

// Sets gSceneBounds and gCutAwayRange, both of which ComputeCutAwayPlane reads, so it has to run
// first whenever the model or the cut direction changes.
void MeasureSceneExtent()
{
    DesignSettings* s = CurrentDesignSettings();
    if (!s) return;
    float* b = gSceneBounds;
    SetEmptyBox3D(b);
    const int16_t direction = s->cutAwayShown;
    if (direction >= 0 && direction <= 3)
        MeasureAllLayers3D(gCurrentDesign->firstLayer, 0, b, 0);
    else if (direction == 4)
        MeasureAllLayers3DDerived(gCurrentDesign->firstLayer, 0, b, 0);
    // Bounds of -1000 to 2000 become -1100 to 2100, a range of 3200.
    for (int k = 0; k < 3; k++) {
        b[k] -= kBoundsMargin;
        b[k + 3] += kBoundsMargin;
    }
    // Directions 0 and 2 cut along z, 1 and 3 along x, and 4 along y. For another direction the
    // previous range stays.
    if (direction == 0 || direction == 2) gCutAwayRange = fabsf(b[kWorldMinZ] - b[kWorldMaxZ]);
    else if (direction == 1 || direction == 3) gCutAwayRange = fabsf(b[kWorldMinX] - b[kWorldMaxX]);
    else if (direction == 4) gCutAwayRange = fabsf(b[kWorldMinY] - b[kWorldMaxY]);
    if (gCutAwayRange == 0.0f) gCutAwayRange = 1.0f;
}

// Turns the depth into a plane by way of three points on it. The 100s only spread the points
// apart; k places the plane. The order of the points decides which way the normal faces: case 2
// lists those of case 0 backwards, and case 3 those of case 1, so the opposite directions keep
// opposite sides.
void ComputeCutAwayPlane()
{
    DesignSettings* s = CurrentDesignSettings();
    if (!s) return;
    if (gCutAwayRange == 0.0f) gCutAwayRange = 1.0f;
    const float d = (float)s->cutAwayDepth, E = gCutAwayRange;
    const float* b = gSceneBounds;
    float p[3][3];
    switch (s->cutAwayShown) {
    case 0: {
        // E plus the minimum is the maximum, so k is the depth less the maximum z. With z from
        // -1100 to 2100, depth 0 gives -2100 and depth 3200 gives 1100: the world's z negated,
        // going inwards from the maximum.
        const float k = d - (E + b[kWorldMinZ]);
        const float q[3][3] = { { 100, 100, k }, { 100, -100, k }, { -100, -100, k } };
        memcpy(p, q, sizeof p);
        break;
    }
    case 1: {
        // Works out as minus the minimum x less the depth, so the plane starts at the minimum side
        // and moves towards the maximum, again in negated coordinates.
        const float k = -(d - (E - b[kWorldMaxX]));
        const float q[3][3] = { { k, 100, 100 }, { k, -100, 100 }, { k, -100, -100 } };
        memcpy(p, q, sizeof p);
        break;
    }
    case 2: {
        const float k = -(d - (E - b[kWorldMaxZ]));
        const float q[3][3] = { { -100, -100, k }, { 100, -100, k }, { 100, 100, k } };
        memcpy(p, q, sizeof p);
        break;
    }
    case 3: {
        const float k = d - (E + b[kWorldMinX]);
        const float q[3][3] = { { k, -100, -100 }, { k, -100, 100 }, { k, 100, 100 } };
        memcpy(p, q, sizeof p);
        break;
    }
    case 4: {
        // Scaled by 5, unlike the other directions. With a range of 3200, depth 0 gives -15500,
        // depth 3100 gives 0 and depth 3200 gives 500.
        const float k = (d + 100.0f - E) * 5.0f;
        const float q[3][3] = { { -100, k, -100 }, { 100, k, -100 }, { -100, k, 100 } };
        memcpy(p, q, sizeof p);
        break;
    }
    default:
        // An all-zero plane yields 0 for every point, and a clip plane like that cuts nothing.
        for (float& c : gCutAwayPlane) c = 0.0f;
        return;
    }
    PlaneFromThreePoints(p[0][0], p[0][1], p[0][2], p[1][0], p[1][1], p[1][2], p[2][0], p[2][1],
                         p[2][2], &gCutAwayPlane[0], &gCutAwayPlane[1], &gCutAwayPlane[2],
                         &gCutAwayPlane[3]);
}

// Brings view, pane and thumb into line with a depth that is already stored; it does not change
// the depth itself.
void UpdateSliceSlider()
{
    const DesignSettings* s = CurrentDesignSettings();
    if (!s) return;
    RepaintNow(gRenderWindow);
    RepaintNow(gSlicePane);
    if (!gSliceThumb) return;
    const RECT client = PaneClient();
    PlaceThumb(client.left, ClampToTrack(client, DepthLine(client, s->cutAwayDepth)));
}

// Follows the cursor until the mouse buttons are up, storing the depth and drawing a preview frame
// at each step. Without the windows or the two named floor layers it does nothing.
void ApplyCutAway()
{
    DesignSettings* s = CurrentDesignSettings();
    if (!s || !gPlanWindow || !gSlicePane || !gSliceThumb || !gRenderWindow
        || !FindFloorLayer("First Floor") || !FindFloorLayer("Third Floor"))
        return;
    const RECT client = PaneClient();
    HCURSOR previous = FingerCursor() ? SetCursor(FingerCursor()) : GetCursor();
    // Both flags hold for the whole loop and are cleared below, so no return may be added in
    // between.
    gLiveUpdate3D = 1;
    gRendering3D = 1;
    SetupPreviewView();
    int lastY = -5;
    // Forces one preview frame at the start, even when the cursor already lies on the stored
    // depth's line.
    bool first = true;
    while (MouseButtonsDown() & 0xFF) {
        POINT cursor;
        CursorInWindowUnits(gSlicePane, &cursor);
        // The loop polls the mouse, so a resting cursor must not cause frame after frame to be
        // drawn.
        if (cursor.y == lastY) continue;
        if (cursor.y != DepthLine(client, s->cutAwayDepth) || first) {
            const TrackPosition at = PositionAt(client, cursor.y);
            s->cutAwayDepth = at.depth;
            if (cursor.y < client.top + kTopMargin) ComputeCutAwayPlane();
            PlaceThumb(0, at.centre);
            RepaintNow(gSlicePane);
            RepaintNow(gSliceThumb);
            DrawPreviewFrame(s);
            DrawPreviewGroups(gScene3D);
            SwapPreview();
            first = false;
        }
        lastY = cursor.y;
    }
    // The flags are cleared before the last repaint, so the render window is drawn outside the
    // live update.
    gRendering3D = 0;
    gLiveUpdate3D = 0;
    SetCursor(previous);
    RepaintNow(gRenderWindow);
    RepaintNow(gSlicePane);
}

// Moves the thumb like ApplyCutAway but draws no preview on the way; the 3D view is repainted
// once, after the release.
void DragSliceThumb(HWND thumb)
{
    DesignSettings* s = CurrentDesignSettings();
    if (!gSlicePane || !s || !thumb) return;
    HCURSOR previous = FingerCursor() ? SetCursor(FingerCursor()) : GetCursor();
    const RECT client = PaneClient();
    int lastY = -5;
    while (MouseButtonsDown() & 0xFF) {
        POINT cursor;
        CursorInWindowUnits(gSlicePane, &cursor);
        RECT placed;
        GetWindowRect(thumb, &placed);
        // The thumb's rectangle comes in screen coordinates and is turned into the pane's, where
        // the cursor is measured. The thumb then moves only if its centre line is not under the
        // cursor already.
        MapWindowPoints(nullptr, gSlicePane, (POINT*)&placed, 2);
        if (cursor.y != lastY && cursor.y != placed.top + kTopMargin) {
            const TrackPosition at = PositionAt(client, cursor.y);
            s->cutAwayDepth = at.depth;
            MoveWindow(thumb, 0, at.centre - kTopMargin, kThumbWidth, kThumbHeight, TRUE);
            RepaintNow(gSlicePane);
            RepaintNow(thumb);
        }
        lastY = cursor.y;
    }
    SetCursor(previous);
    RepaintNow(gRenderWindow);
    RepaintNow(gSlicePane);
}
