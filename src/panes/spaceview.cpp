// The Spaceview tool window: the 3D tool strips, the cut-away pane, and
// the painted controls of the cut-away direction, speed, field of view,
// elevation direction and surface transparency, with their hover hints.
#include "panes/panes.h"

#include "dialogs/dialogs.h"
#include "layout/layout.h"
#include "model/document.h"
#include "model/layoutbox.h"
#include "model/model.h"
#include "plan/plan.h"
#include "resource.h"
#include "scene/scene.h"
#include "ui/ui.h"
#include "view3d/view3d.h"

#include <windowsx.h>

#include <cstring>
#include <initializer_list>

HWND gWalkFlyStrip = nullptr;
HWND gLightingStrip = nullptr;
HWND gShowHideStrip = nullptr;

namespace {

// The zones of the painted controls, in the order they are tested.
enum Zone {
    kCutUp,
    kCutDown,
    kSlower,
    kFaster,
    kNarrower,
    kWider,
    kElevationLeft,
    kElevationRight,
    kElevationTop,
    kElevationBottom,
    kMoreTransparent,
    kLessTransparent,
    kZoneCount,
    kNoZone = kZoneCount,
};

// A zone's rectangle from the client's left and its top (fromTop) or
// bottom edge.
struct ZoneSpec {
    int left, top, right, bottom;
    bool fromTop;
    const char* hint;
};

const ZoneSpec kZones[kZoneCount] = {
    { 0, 0, 14, 7, true, "Change the cross-section cutaway direction in the Spaceview window" },
    { 0, 23, 14, 30, true, "Change the cross-section cutaway direction in the Spaceview window" },
    { 22, -71, 33, -61, false,
      "Slow the walk-through and fly-around speed, and improve the rendering quality in the "
      "Spaceview window" },
    { 65, -71, 76, -61, false,
      "Accelerate the walk-through and fly-around speed, and lower the rendering quality in the "
      "Spaceview window" },
    { 22, -42, 33, -32, false,
      "Narrow the walk-through and fly-around field of view in the Spaceview window" },
    { 65, -42, 76, -32, false,
      "Widen the walk-through and fly-around field of view in the Spaceview window" },
    { 30, -114, 38, -106, false, "Set the viewpoint direction from the left-edge of the lot" },
    { 46, -114, 54, -106, false, "Set the viewpoint direction from the right-edge of the lot" },
    { 38, -120, 46, -112, false, "Set the viewpoint direction from the top-edge of the lot" },
    { 38, -108, 46, -100, false, "Set the viewpoint direction from the bottom-edge of the lot" },
    { 22, -12, 33, -2, false,
      "Increase the level of surface transparency in the walk-through and fly-around renderings" },
    { 65, -12, 76, -2, false,
      "Decrease the level of surface transparency in the walk-through and fly-around renderings" },
};

// The elevation view each arrow sets: left 2, right 4, top 3, bottom 1.
const int16_t kElevationOfArrow[4] = { 2, 4, 3, 1 };

const int16_t kSlowestSpeed = 6, kFastestSpeed = 10;
const int32_t kNarrowestView = 5316, kWidestView = 5320;
const int16_t kMostTransparent = 175, kOpaque = 255, kAlphaStep = 20;
const WPARAM kCmdReset3DView = 5241;

RECT ZoneRect(int zone, const RECT& client, bool hover)
{
    const ZoneSpec& z = kZones[zone];
    const int base = z.fromTop ? client.top : client.bottom;
    RECT r = { client.left + z.left, base + z.top, client.left + z.right, base + z.bottom };
    // The hover test of the up arrow starts a pixel lower than its click.
    if (hover && zone == kCutUp) r.top = client.top + 1;
    return r;
}

// Whether a click on the zone can still change its value.
bool ZoneActive(int zone, const DesignSettings* s)
{
    switch (zone) {
    case kSlower: return s->textureMode > kSlowestSpeed;
    case kFaster: return s->textureMode < kFastestSpeed;
    case kNarrower: return gFieldOfViewStep > kNarrowestView;
    case kWider: return gFieldOfViewStep < kWidestView;
    case kMoreTransparent: return s->spaceviewSetting > kMostTransparent;
    case kLessTransparent: return s->spaceviewSetting < kOpaque;
    default: return true;
    }
}

int ZoneAt(POINT p, const RECT& client, const DesignSettings* s, bool hover)
{
    const int last = s->glassviewOn ? kLessTransparent : kElevationBottom;
    for (int zone = 0; zone <= last; zone++) {
        const RECT r = ZoneRect(zone, client, hover);
        if (PtInRect(&r, p)) return zone;
    }
    return kNoZone;
}

// The mouse point of a message in the window's logical units.
POINT LogicalPoint(HWND window, LPARAM lParam)
{
    POINT p = { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
    if (HDC dc = GetDC(window)) {
        DPtoLP(dc, &p, 1);
        ReleaseDC(window, dc);
    }
    return p;
}

// The bitmaps that show a value; out-of-range values show the middle one.
int CutAwayBitmap(int16_t direction)
{
    return direction >= 0 && direction <= 4 ? IDB_SPACEVIEW_CUT_AWAY + direction
                                            : IDB_SPACEVIEW_CUT_AWAY;
}

int SpeedBitmap(int16_t level)
{
    return level >= kSlowestSpeed && level <= kFastestSpeed
               ? IDB_SPACEVIEW_SPEED + level - kSlowestSpeed
               : IDB_SPACEVIEW_SPEED + 2;
}

int FieldOfViewBitmap(int32_t step)
{
    return step >= kNarrowestView && step <= kWidestView
               ? IDB_SPACEVIEW_FIELD_OF_VIEW + (int)(step - kNarrowestView)
               : IDB_SPACEVIEW_FIELD_OF_VIEW + 2;
}

int TransparencyBitmap(int16_t alpha)
{
    switch (alpha) {
    case 175: return IDB_SPACEVIEW_TRANSPARENCY;
    case 195: return IDB_SPACEVIEW_TRANSPARENCY + 1;
    case 215: return IDB_SPACEVIEW_TRANSPARENCY + 2;
    case 255: return IDB_SPACEVIEW_TRANSPARENCY + 4;
    default: return IDB_SPACEVIEW_TRANSPARENCY + 3;
    }
}

// Loads the bitmap in the 3D colours, draws it and deletes it; false when
// it could not be loaded.
bool DrawResourceBitmap(HDC dc, int id, int x, int y)
{
    HINSTANCE module = gResourceInstance ? gResourceInstance : GetModuleHandleA(nullptr);
    HBITMAP bitmap = (HBITMAP)LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0,
                                         LR_LOADMAP3DCOLORS);
    if (!bitmap) return false;
    BlitBitmapAt(dc, bitmap, x, y);
    DeleteObject(bitmap);
    return true;
}

void DrawStripLine(HWND window, HDC dc, int left, int top, int right, int bottom)
{
    const RECT r = { left, top, right, bottom };
    DrawStripBottomLine(window, dc, &r);
}

void PaintControls(HWND window)
{
    SendMessageA(window, WM_NCACTIVATE, TRUE, 0);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (!dc) return;
    RECT c;
    GetClientRect(window, &c);
    const DesignSettings* s = CurrentDesignSettings();
    if (s) {
        if (DrawResourceBitmap(dc, CutAwayBitmap(s->cutAwayShown), c.left, c.top)) {
            HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
            HGDIOBJ old = SelectObject(dc, pen);
            MoveToEx(dc, c.left + 1, c.top + 22, nullptr);
            LineTo(dc, c.left + 14, c.top + 22);
            LineTo(dc, c.left + 14, c.top + 8);
            SelectObject(dc, old);
            DeleteObject(pen);
        }
        if (DrawResourceBitmap(dc, SpeedBitmap(s->textureMode), c.left + 20, c.bottom - 80))
            DrawStripLine(window, dc, c.left + 22, c.bottom - 85, c.left + 75, c.bottom - 84);
    }
    if (DrawResourceBitmap(dc, FieldOfViewBitmap(gFieldOfViewStep), c.left + 20, c.bottom - 50))
        DrawStripLine(window, dc, c.left + 22, c.bottom - 55, c.left + 75, c.bottom - 54);
    DrawResourceBitmap(dc, IDB_SPACEVIEW_ELEVATION, c.left + 30, c.bottom - 120);
    if (s && s->glassviewOn
        && DrawResourceBitmap(dc, TransparencyBitmap(s->spaceviewSetting), c.left + 20,
                              c.bottom - 23))
        DrawStripLine(window, dc, c.left + 22, c.bottom - 28, c.left + 75, c.bottom - 27);
    EndPaint(window, &ps);
}

void RepaintNow(HWND window, UINT extra = 0)
{
    if (window) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | extra);
}

void DrawZoneEdge(HWND window, const RECT& zone, bool raised)
{
    HDC dc = GetDC(window);
    if (!dc) return;
    if (raised) DrawRaisedEdge(window, dc, &zone);
    else DrawSunkenEdge(window, dc, &zone);
    ReleaseDC(window, dc);
}

void ShowZoneHint(int zone)
{
    ShowStatusPrompt(TranslateText(kZones[zone].hint));
}

void HoverZone(HWND window, LPARAM lParam)
{
    const DesignSettings* s = CurrentDesignSettings();
    if (!s) return;
    const POINT p = LogicalPoint(window, lParam);
    RECT client;
    GetClientRect(window, &client);
    const int zone = ZoneAt(p, client, s, true);
    if (zone == kNoZone) {
        ClearHoverHighlight();
        return;
    }
    const RECT r = ZoneRect(zone, client, true);
    if (gHoverButton && !EqualRect(&gHoverRect, &r)) {
        ClearHoverHighlight();
        gHoverButton = window;
        gHoverRect = r;
        RepaintNow(window);
        if (ZoneActive(zone, s)) DrawZoneEdge(window, r, true);
        ShowZoneHint(zone);
    } else if (!gHoverButton) {
        // The raised edge follows on the next move, once the zone is stored.
        ClearHoverHighlight();
        gHoverButton = window;
        RepaintNow(window);
        ShowZoneHint(zone);
    } else {
        gHoverButton = window;
        gHoverRect = r;
    }
}

// The press: the button drawn pressed until every mouse button is up.
void PressFeedback(HWND window, const RECT& zone)
{
    RepaintNow(window, RDW_NOCHILDREN);
    DrawZoneEdge(window, zone, false);
    while (MouseButtonsDown() & 0xFF) {
    }
}

// The release: raised again, or plain once the button can do no more.
void ReleaseFeedback(HWND window, const RECT& zone, int which, const DesignSettings* s)
{
    if (ZoneActive(which, s)) DrawZoneEdge(window, zone, true);
    else RepaintNow(window, RDW_NOCHILDREN);
}

// A full repaint of the 3D view that a held button does not interrupt.
void Repaint3DView()
{
    if (!gRenderWindow) return;
    gSceneChanged = 1;
    RepaintNow(gRenderWindow);
    gSceneChanged = 0;
}

// The press of a control that changes the 3D view: the view is repainted
// while the button is shown pressed.
void PressRepainting3DView(HWND window, const RECT& zone, int which, const DesignSettings* s)
{
    RepaintNow(window, RDW_NOCHILDREN);
    DrawZoneEdge(window, zone, false);
    Repaint3DView();
    while (MouseButtonsDown() & 0xFF) {
    }
    ReleaseFeedback(window, zone, which, s);
}

// The cut-away thumb centred on the line y of the pane, kept inside it, on
// the pane's left edge.
void PlaceSliceThumbAt(int y)
{
    RECT pane;
    GetClientRect(gSlicePane, &pane);
    if (y < pane.top + 6) y = pane.top + 6;
    if (y > pane.bottom - 7) y = pane.bottom - 7;
    MoveWindow(gSliceThumb, pane.left, y - 6, 8, 13, TRUE);
}

// The pane's line of a cut-away depth.
int SliceLineOfDepth(int32_t depth)
{
    RECT pane;
    GetClientRect(gSlicePane, &pane);
    const float range = gCutAwayRange != 0.0f ? gCutAwayRange : 1.0f;
    const float scale = (float)(pane.bottom - pane.top) / range;
    return pane.bottom - (int)((float)depth * scale + 0.5f);
}

LRESULT ClickZone(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DesignSettings* s = CurrentDesignSettings();
    if (!s) return DefWindowProcA(window, message, wParam, lParam);
    const POINT p = LogicalPoint(window, lParam);
    RECT client;
    GetClientRect(window, &client);
    const int zone = ZoneAt(p, client, s, false);
    if (zone == kNoZone) return DefWindowProcA(window, message, wParam, lParam);
    if (!ZoneActive(zone, s)) return 0;
    const RECT r = ZoneRect(zone, client, false);
    switch (zone) {
    case kCutUp:
    case kCutDown: {
        int16_t d = s->cutAwayShown;
        if (zone == kCutUp) d = d >= 4 || d < 0 ? 0 : d + 1;
        else d = d <= 0 || d > 4 ? 4 : d - 1;
        s->cutAwayShown = d;
        PressFeedback(window, r);
        DrawZoneEdge(window, r, true);
        s->cutAwayDepth = 0;
        MeasureSceneExtent();
        // The thumb goes to depth 0; the pane and the 3D view are repainted.
        UpdateSliceSlider();
        break;
    }
    case kSlower:
    case kFaster:
        s->textureMode += zone == kSlower ? -1 : 1;
        gSkyScrollEnabled = zone == kSlower || s->textureMode < kFastestSpeed ? 1 : 0;
        PressFeedback(window, r);
        ReleaseFeedback(window, r, zone, s);
        break;
    case kNarrower:
    case kWider:
        gFieldOfViewStep += zone == kNarrower ? -1 : 1;
        if (gFrameWindow) SendMessageA(gFrameWindow, WM_COMMAND, (WPARAM)gFieldOfViewStep, 0);
        PressRepainting3DView(window, r, zone, s);
        break;
    case kMoreTransparent:
    case kLessTransparent:
        s->spaceviewSetting += zone == kMoreTransparent ? -kAlphaStep : kAlphaStep;
        PressRepainting3DView(window, r, zone, s);
        break;
    default:
        PressFeedback(window, r);
        s->elevationView = kElevationOfArrow[zone - kElevationLeft];
        RepaintNow(window, RDW_NOCHILDREN);
        Repaint3DView();
        DrawZoneEdge(window, r, true);
        ShowElevationZoomDialog(s);
        InvalidatePlanView();
        break;
    }
    return 0;
}

void CreateChildren(HWND window)
{
    HINSTANCE instance = (HINSTANCE)GetWindowLongPtrA(window, GWLP_HINSTANCE);
    const ToolStripSpec walkFly = { 3, 400, 2 };
    const ToolStripSpec lighting = { 32, 3430, 4 };
    const ToolStripSpec showHide = { 34, 3450, 10 };
    gWalkFlyStrip = gFrameHooks.createToolStripWindow(&walkFly, 23, 0, 35, 62, 4, window);
    gLightingStrip = gFrameHooks.createToolStripWindow(&lighting, 23, 62, 35, 114, 4, window);
    RECT client;
    GetClientRect(window, &client);
    gShowHideStrip =
        gFrameHooks.createToolStripWindow(&showHide, (int16_t)(client.right - 20), 28, 20, 190, 5, window);
    for (HWND strip : { gWalkFlyStrip, gLightingStrip, gShowHideStrip }) {
        if (!strip) continue;
        ShowWindow(strip, SW_SHOWNOACTIVATE);
        UpdateWindow(strip);
    }
    gSlicePane = CreateWindowExA(WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE, "SlicePaneClass", "",
                                 WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 10000, 10000, 5, 5,
                                 window, (HMENU)(INT_PTR)6, instance, nullptr);
    if (!gSlicePane) return;
    SetWindowPos(gSlicePane, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    MoveWindow(gSlicePane, 0, 31, 15, client.bottom - 54, TRUE);
    ShowWindow(gSlicePane, SW_SHOW);
    UpdateWindow(gSlicePane);
}

// The 3D window whose strips and cut-away pane stand; null while none do.
HWND gChildrenMadeFor = nullptr;

void LayOutChildren(HWND window)
{
    if (window != gChildrenMadeFor) return;
    RECT client;
    GetClientRect(window, &client);
    if (gSlicePane) MoveWindow(gSlicePane, 0, 31, 15, client.bottom - 31, TRUE);
    if (gSlicePane && gSliceThumb && gCurrentDesign) {
        const DesignSettings* s = CurrentDesignSettings();
        // Without settings the thumb goes to the top of the pane.
        PlaceSliceThumbAt(s ? SliceLineOfDepth(s->cutAwayDepth) : 0);
    }
    if (gShowHideStrip) MoveWindow(gShowHideStrip, 63, 0, 21, 224, TRUE);
}

// Closing only hides the window; each layout box it was opened for takes
// the current view and its image.
void CloseSpaceview(HWND window)
{
    DesignSettings* s = CurrentDesignSettings();
    for (LayoutBox* box = gLayoutBoxes; box; box = box->next) {
        SetLayoutBoxSelection(box, 0);
        if (!box->spaceviewOpen) continue;
        box->spaceviewOpen = 0;
        if (s) StoreAndCaptureBoxView(box, s);
        if (gRenderWindow) ShowWindow(gRenderWindow, SW_HIDE);
        // Sent on the render window's behalf: the view handed back to its
        // box is no change of the user's to undo.
        if (gFrameWindow)
            SendMessageA(gFrameWindow, WM_COMMAND, kCmdReset3DView, (LPARAM)gRenderWindow);
    }
    ShowWindow(window, SW_HIDE);
    gFrameHooks.applyToolCursor(1);
    InvalidatePlanView();
}

}  // namespace

void EnsureSpaceviewChildren(HWND window)
{
    if (!window || window == gChildrenMadeFor) return;
    gChildrenMadeFor = window;
    CreateChildren(window);
    LayOutChildren(window);
}

LRESULT CALLBACK SpaceviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // The strips and the pane wait until the window is first shown:
        // most runs never show it, and they are some twenty windows.
        return 0;
    case WM_SHOWWINDOW:
        if (wParam) EnsureSpaceviewChildren(window);
        break;
    case WM_WINDOWPOSCHANGING:
        // A window shown by SetWindowPos gets no WM_SHOWWINDOW.
        if (((const WINDOWPOS*)lParam)->flags & SWP_SHOWWINDOW) EnsureSpaceviewChildren(window);
        break;
    case WM_NCDESTROY:
        if (window == gChildrenMadeFor) gChildrenMadeFor = nullptr;
        break;
    case WM_SIZE:
        LayOutChildren(window);
        return 0;
    case WM_PAINT:
        if (!GetUpdateRect(window, nullptr, FALSE)) return 0;
        PaintControls(window);
        return 0;
    case WM_CLOSE:
        CloseSpaceview(window);
        return 0;
    case WM_NCMOUSEMOVE:
        ClearHoverHighlight();
        break;
    case WM_KEYDOWN:
        gFrameHooks.handleDesignKey(wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        HoverZone(window, lParam);
        return 0;
    case WM_LBUTTONDOWN:
        return ClickZone(window, message, wParam, lParam);
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
