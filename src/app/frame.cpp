// The frame window ("FrameClass"): the program's one top-level window. It
// owns the MDI client with the design windows, the tool strips, the library
// pane, the tool-variant list, the status bar, the tooltips and the hidden
// 3D view window, lays them out, draws the library caption and the
// plant-growth control in its own client area, zooms the plan on the wheel,
// hands menu commands to HandleFrameCommand and is the one receiver of the
// registered window messages of the host, the print manager and the sibling
// programs.
#include "app/app.h"
#include "ui/commands.h"
#include "files/files.h"
#include "layout/layout.h"
#include "model/model.h"
#include "panes/panes.h"
#include "plan/plan.h"
#include "resource.h"
#include "view3d/view3d.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

uint8_t gMessagesRegistered = 0;
uint32_t gRegistrationTick = 0;
UINT gMsgWorkbenchClosing = 0;
UINT gMsgWorkbenchClosingNoUpdate = 0;
UINT gMsgUpdateCustomTexture = 0;
UINT gMsgCabinetClosing = 0;
UINT gMsgCabinetClosingNoUpdate = 0;
UINT gMsgFramePrintOpen = 0;
UINT gMsgFramePrintClose = 0;
UINT gMsgEstimatorUpdate = 0;
UINT gMsgEstimatorClosed = 0;

const char kMsgWorkbenchClosing[] = "WORKBENCH CLOSING";
const char kMsgWorkbenchClosingNoUpdate[] = "WORKBENCH CLOSING WITH NO UPDATE";
const char kMsgUpdateCustomTexture[] = "UPDATE CUSTOM TEXTURE";
const char kMsgCabinetClosing[] = "CABINET CLOSING";
const char kMsgCabinetClosingNoUpdate[] = "CABINET CLOSING WITH NO UPDATE";
const char kMsgFramePrintOpen[] = "FRAME PRINT OPEN";
const char kMsgFramePrintClose[] = "FRAME PRINT CLOSE";
const char kMsgEstimatorUpdate[] = "COSTIMO UPDATE REQUEST";
const char kMsgEstimatorClosed[] = "COSTIMO CLOSED";

namespace {

// Set from the frame's WM_SHOWWINDOW as ShowWindow brings it out of
// hiding until its first WM_NCPAINT, or the end of the move that shows it.
bool gFrameAppearing = false;

// Child ids of the frame.
const int kMdiClientId = 1;
const int kToolbarId = 9;
const int kStatusBarId = 12;
const int kLibraryPaneId = 13;
const int kToolVariantListId = 14;
const int kFirstMdiChildId = 25000;

const int kStatusBarHeight = 17;
const int kTextMeasureSize = 500;

// The landscape tool group, in which the plant-growth control is shown.
const int16_t kLandscapeToolGroup = 7;
// The plant-growth step of a design without settings.
const int kDefaultGrowthStep = 5;

// Library modes (gLibraryMode) that the frame refills on its own.
const int16_t kLibraryModeObjects = 3;
const int16_t kLibraryModeCustomTextures = 9;
const int16_t kLibraryModeTemplates = 10;

// States of the library caption (DrawLibraryCaption).
const int kCaptionNormal = 0;
const int kCaptionHot = 1;
const int kCaptionPressed = 2;

// The tool strips of the frame: the strip's ToolStripSpec, its place and
// size at creation, its child id, whether it is shown, and its handle.
struct FrameStrip {
    ToolStripSpec spec;
    int16_t x, y, width, height;
    int16_t childId;
    bool shown;
    bool onTop;          // brought to the top of the sibling order
    HWND* handle;
};

// The snap and text strips are placed on every resize.
const int16_t kPlacedOnResize = 10000;
// The layout-box strip shares its child id with the patterns strip.
const FrameStrip kFrameStrips[] = {
    { { 1, 200, 5 }, 0, 27, 21, 120, 2, true, false, &gSelectToolStrip },
    { { 18, 7700, 8 }, 21, 0, 275, 28, 107, true, false, &gShapeStrip },
    { { 4, 500, 9 }, kPlacedOnResize, 27, 23, 208, 109, true, true, &gSnapStrip },
    { { 19, 7800, 3 }, kPlacedOnResize, 27, 23, 76, 111, true, true, &gTextStrip },
    { { 7, 900, 11 }, 301, 0, 363, 28, 112, true, false, &gPatternStrip },
    { { 80, 8000, 4 }, 664, 0, 137, 28, 112, true, false, &gLayoutBoxStrip },
    { { 30, 3300, 1 }, 0, 153, 21, 32, 5, false, false, &gFloorButtonStrip },
};
const int kLayoutBoxStripRow = 5;

void RegisterFrameMessages()
{
    if (gMessagesRegistered) return;
    gMsgWorkbenchClosing = RegisterWindowMessageA(kMsgWorkbenchClosing);
    gMsgWorkbenchClosingNoUpdate = RegisterWindowMessageA(kMsgWorkbenchClosingNoUpdate);
    gMsgUpdateCustomTexture = RegisterWindowMessageA(kMsgUpdateCustomTexture);
    gMsgCabinetClosing = RegisterWindowMessageA(kMsgCabinetClosing);
    gMsgCabinetClosingNoUpdate = RegisterWindowMessageA(kMsgCabinetClosingNoUpdate);
    gMsgFramePrintOpen = RegisterWindowMessageA(kMsgFramePrintOpen);
    gMsgFramePrintClose = RegisterWindowMessageA(kMsgFramePrintClose);
    gMsgEstimatorUpdate = RegisterWindowMessageA(kMsgEstimatorUpdate);
    gMsgEstimatorClosed = RegisterWindowMessageA(kMsgEstimatorClosed);
    gMessagesRegistered = 1;
    // The host messages carry the tick count until the exchange file's
    // number replaces it.
    gRegistrationTick = GetTickCount();
    RegisterHandOverMessages((int32_t)gRegistrationTick);
}

// A registered message number matches only once it was registered.
bool Is(UINT message, UINT registered)
{
    return registered != 0 && message == registered;
}

void RedrawPlanNow()
{
    if (gPlanWindow)
        RedrawWindow(gPlanWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// The registered messages; true when the message was handled and the frame
// returns `result`, false when it goes on to the ordinary handling.
bool HandleRegisteredMessage(HWND window, UINT message, LRESULT* result)
{
    *result = 0;
    if (!gMessagesRegistered) return false;

    if (Is(message, gMsgHubRequestClose)) {
        DesignSettings* settings = CurrentDesignSettings();
        if (!settings) return false;
        // The host asks to close: nothing is to be kept, so no question.
        settings->modified = 0;
        SendMessageA(window, WM_CLOSE, 0, 0);
        return true;
    }
    if (Is(message, gMsgFramePrintOpen)) return false;
    if (Is(message, gMsgFramePrintClose)) {
        gPaperSizeKnown = 0;
        ReadPaperSizeFromSheetpress();
        return false;
    }
    if (Is(message, gMsgEstimatorClosed)) {
        gEstimatorOpen = 0;
        return true;
    }

    const bool workshop = Is(message, gMsgWorkbenchClosing)
        || Is(message, gMsgWorkbenchClosingNoUpdate);
    const bool cabinet = Is(message, gMsgCabinetClosing)
        || Is(message, gMsgCabinetClosingNoUpdate);
    const bool texture = Is(message, gMsgUpdateCustomTexture);
    const bool notify = Is(message, gMsgPlugInNotifyOpen)
        || Is(message, gMsgPlugInClosingUpdate) || Is(message, gMsgPlugInClosingNoUpdate);
    if (!(workshop || cabinet || texture || notify)) return false;
    if (!gCurrentDesign || !gAppDirectory) return false;

    HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    TakeSiblingMessage(message);
    // A sibling program's message may have changed objects: the whole plan
    // is drawn again. The program's own broadcasts come back to it after
    // it read or handed back the design, which invalidated the plan where
    // it changed; drawing what is pending is the repaint, as drawing a plan
    // that shows the design already would draw the same picture twice (a
    // large design's paint costs as much as reading it).
    if (notify) {
        if (gPlanWindow) UpdateWindow(gPlanWindow);
    } else {
        RedrawPlanNow();
    }
    SetCursor(previous);
    return true;
}

void MakeTextMeasureDC(HWND window)
{
    if (gTextMeasureDC) return;
    HDC frameDc = GetDC(window);
    if (!frameDc) return;
    HDC dc = CreateCompatibleDC(frameDc);
    HBITMAP bitmap = dc ? CreateCompatibleBitmap(frameDc, kTextMeasureSize, kTextMeasureSize)
                        : nullptr;
    if (bitmap) {
        SelectObject(dc, bitmap);
        gTextMeasureDC = dc;
    } else if (dc) {
        DeleteDC(dc);
    }
    ReleaseDC(window, frameDc);
}

void BringToTop(HWND window)
{
    if (window)
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CreateFrameStrips(HWND window)
{
    for (size_t i = 0; i < sizeof(kFrameStrips) / sizeof(kFrameStrips[0]); i++) {
        const FrameStrip& row = kFrameStrips[i];
        if ((int)i == kLayoutBoxStripRow) gCurrentFillPattern = 0;
        HWND strip = CreateToolStripWindow(&row.spec, row.x, row.y, row.width, row.height,
                                           row.childId, window);
        *row.handle = strip;
        if (!strip || !row.shown) continue;
        ShowWindow(strip, SW_SHOWNA);
        UpdateWindow(strip);
    }
    for (const FrameStrip& row : kFrameStrips)
        if (row.onTop) BringToTop(*row.handle);
}

void CreateFrameChildren(HWND window)
{
    HINSTANCE instance = (HINSTANCE)GetWindowLongPtrA(window, GWLP_HINSTANCE);

    CLIENTCREATESTRUCT client = { nullptr, kFirstMdiChildId };
    gMdiClient = CreateWindowExA(0, "MDICLIENT", nullptr,
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
                                     | WS_BORDER,
                                 0, 0, 0, 0, window, (HMENU)(INT_PTR)kMdiClientId, instance,
                                 &client);
    TraceStartStep("frame: MDI client");
    if (gMdiClient) {
        // One brush serves every frame of the run.
        static HBRUSH clientBrush = nullptr;
        if (!clientBrush) clientBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        if (clientBrush) SetClassLongPtrA(gMdiClient, GCLP_HBRBACKGROUND, (LONG_PTR)clientBrush);
    }

    // The tooltip control, and the common controls it needs, wait until
    // the mouse first rests on a window with a tooltip: nothing of them
    // shows before.
    SetToolTipOwner(window);
    gToolbar = CreateWindowExA(0, "ToolbarClass", nullptr, WS_CHILD, 0, 0, 1, 1, window,
                               (HMENU)(INT_PTR)kToolbarId, instance, nullptr);

    TraceStartStep("frame: tool tips and toolbar");
    CreateFrameStrips(window);
    TraceStartStep("frame: tool strips");

    gSpaceviewWindow = CreateSpaceviewWindow(window);
    gSpaceviewShown = 0;
    TraceStartStep("frame: 3D window");

    RECT area;
    GetClientRect(window, &area);
    gStatusBar = CreateWindowExA(WS_EX_CLIENTEDGE, "StatusBarClass", nullptr,
                                 WS_CHILD | WS_VISIBLE, -1, area.bottom - kStatusBarHeight,
                                 area.right + 2, kStatusBarHeight, window,
                                 (HMENU)(INT_PTR)kStatusBarId, instance, nullptr);
    gLibraryPane = CreateWindowExA(WS_EX_WINDOWEDGE, "SymbarClass", nullptr,
                                   WS_CHILD | WS_BORDER | WS_VSCROLL, -1, 5, 5, 5, window,
                                   (HMENU)(INT_PTR)kLibraryPaneId, instance, nullptr);
    gToolVariantList = CreateWindowExA(WS_EX_WINDOWEDGE, "PopListClass", nullptr,
                                       WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, -1, 5, 5,
                                       5, window, (HMENU)(INT_PTR)kToolVariantListId, instance,
                                       nullptr);
    // Empty, the list has nothing to scroll: its scroll bar waits for the
    // entries that the frame's first WM_SIZE lists. Left at its default
    // range it would be drawn as the frame first shows and taken away
    // again by that WM_SIZE at once.
    if (gToolVariantList) SetScrollRange(gToolVariantList, SB_VERT, 0, 0, FALSE);
    BringToTop(gStatusBar);
    BringToTop(gLibraryPane);
    BringToTop(gToolVariantList);
    TraceStartStep("frame: status bar and panes");
}

// The width that the frame keeps for a vertical scroll bar, plus one.
int ScrollBarAllowance()
{
    int v = GetSystemMetrics(SM_CXVSCROLL);
    if (v < 1) v = 15;
    return v + 1;
}

void Place(HWND window, int x, int y, int width, int height)
{
    if (window) MoveWindow(window, x, y, width, height, TRUE);
}

void SetPlantGrowthRects()
{
    SetRect(&gPlantGrowthBarRect, 533, 5, 621, 25);
    SetRect(&gPlantGrowthMinusRect, 533, 5, 551, 24);
    SetRect(&gPlantGrowthPlusRect, 603, 5, 621, 24);
}

bool IsLibraryCommand(int16_t command)
{
    switch (command) {
    case kCmdLibraryColours:
    case kCmdLibraryTextures:
    case kCmdLibraryObjects:
    case kCmdLibraryPlants:
    case kCmdLibraryMouldings:
    case kCmdLibraryColourRamp:
    case kCmdLibraryCustomTextures:
    case kCmdShowTemplateLibrary:
        return true;
    default:
        return false;
    }
}

// The panes and strips that follow the frame's right and bottom edges,
// and the floor buttons that keep to its bottom.
void PlaceEdgeChildren(int width, int height)
{
    const int v = ScrollBarAllowance();
    Place(gToolVariantList, width - (v + 53), 42, v + 53, height - 59);
    Place(gLibraryPane, width - (v + 53), 42, v + 53, height - 59);
    Place(gSnapStrip, width - (v + 75), 27, 23, 208);
    Place(gTextStrip, width - (v + 75), 237, 23, height - 254);
    Place(gStatusBar, 0, height - kStatusBarHeight, width, kStatusBarHeight);
    Place(gFloorButtonStrip, 0, height - 146, 21, 32);
}

// The client area of the design windows, between the strips and panes.
void PlaceMdiClient(int width, int height)
{
    const int v = ScrollBarAllowance();
    Place(gMdiClient, 23, 28, (width - 44) - (v + 54), height - 45);
}

void LayOutFrame(int width, int height)
{
    ClearHoverHighlight();
    if (gToolbar)
        SetWindowPos(gToolbar, nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetPlantGrowthRects();

    PlaceEdgeChildren(width, height);
    PlaceMdiClient(width, height);
    if (gMdiClient)
        for (HWND child = GetWindow(gMdiClient, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT))
            if (!GetWindow(child, GW_OWNER)) KeepDesignWindowInClient(child);

    gToolVariantScroll = 0;
    gLibraryScroll = 0;
    if (IsLibraryCommand(gLibraryCommand)) {
        switch (gLibraryMode) {
        case kLibraryModeObjects: ListLibraryObjects(); break;
        case kLibraryModeCustomTextures: ListCustomTextures(); break;
        case kLibraryModeTemplates: ListLayoutTemplates(); break;
        default: RefillLibraryPane(); break;
        }
    } else {
        LayOutToolVariants(gToolVariantList);
    }
}

void PaintFrame(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc) {
        int state = kCaptionNormal;
        if (gLibraryCaptionPressed) state = kCaptionPressed;
        else if (gHoverButton == window && gCaptionHot) state = kCaptionHot;
        DrawLibraryCaption(dc, state);

        if (gCurrentToolGroup == kLandscapeToolGroup) {
            int id = (gHoverButton == window && gPlantGrowthHot) ? IDB_PLANT_GROWTH_HOT
                                                                 : IDB_PLANT_GROWTH;
            HBITMAP bitmap = (HBITMAP)LoadImageA(gResourceInstance, MAKEINTRESOURCEA(id),
                                                 IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS);
            if (gCurrentDesign) {
                if (bitmap)
                    BlitBitmapAt(dc, bitmap, gPlantGrowthBarRect.left, gPlantGrowthBarRect.top);
                if (const DesignSettings* settings = gCurrentDesign->settings)
                    DrawPlantGrowthBar(dc, (int)(settings->growthProjectionAge + 0.5f));
            }
            if (bitmap) DeleteObject(bitmap);
        }
    }
    EndPaint(window, &paint);
}

// Hot regions of the frame's client area, in its logical units; the ranges
// include both ends.
bool Inside(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top
        && point.y <= rect.bottom;
}

RECT Grown(const RECT& rect, int by)
{
    RECT grown = rect;
    InflateRect(&grown, by, by);
    return grown;
}

struct FrameRegions {
    RECT leftArrow;
    RECT rightArrow;
    RECT caption;
};

FrameRegions MeasureRegions(HWND window)
{
    RECT area;
    GetClientRect(window, &area);
    const int w = area.right;
    const int v = ScrollBarAllowance();
    const int h = v / 2;
    FrameRegions regions;
    SetRect(&regions.leftArrow, w - (h + 55) + 1, 29, w - (h + 55) + 13, 43);
    SetRect(&regions.rightArrow, w - h - 12, 29, w - h, 43);
    SetRect(&regions.caption, w - (v + 55) + 1, 29, w, 43);
    return regions;
}

// The arrow's raised edge is drawn inside its rectangle grown by 1.
RECT ArrowEdge(const RECT& arrow, bool left)
{
    RECT edge = Grown(arrow, 1);
    edge.left += left ? 2 : 1;
    edge.right -= left ? 1 : 2;
    edge.bottom -= 3;
    return edge;
}

bool IsHovering(HWND window, const RECT& rect)
{
    return gHoverButton == window && EqualRect(&gHoverRect, &rect);
}

// Makes the rectangle of this window the hovered control; another control
// that was highlighted loses its highlight first.
void TakeHover(HWND window, const RECT& rect)
{
    if (gHoverButton) {
        HWND old = gHoverButton;
        RECT oldRect = Grown(gHoverRect, 1);
        ClearHoverHighlight();
        RedrawWindow(old, &oldRect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    gHoverButton = window;
    gHoverRect = rect;
}

void HoverArrow(HWND window, const RECT& arrow, bool left)
{
    if (IsHovering(window, arrow)) return;
    TakeHover(window, arrow);
    if (HDC dc = GetDC(window)) {
        RECT edge = ArrowEdge(arrow, left);
        DrawRaisedEdge(window, dc, &edge);
        ReleaseDC(window, dc);
    }
}

void HoverHotControl(HWND window, const RECT& rect, uint8_t* hotFlag)
{
    if (IsHovering(window, rect)) return;
    TakeHover(window, rect);
    RECT grown = Grown(rect, 1);
    *hotFlag = 1;
    RedrawWindow(window, &grown, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    *hotFlag = 0;
}

POINT LogicalPoint(HWND window, LPARAM lParam)
{
    POINT point = { (short)LOWORD(lParam), (short)HIWORD(lParam) };
    if (HDC dc = GetDC(window)) {
        DPtoLP(dc, &point, 1);
        ReleaseDC(window, dc);
    }
    return point;
}

void TrackFrameHover(HWND window, LPARAM lParam)
{
    const POINT point = LogicalPoint(window, lParam);
    const FrameRegions regions = MeasureRegions(window);
    if (gLibraryCommand == kCmdLibraryColourRamp && Inside(regions.leftArrow, point)) {
        HoverArrow(window, regions.leftArrow, true);
    } else if (gLibraryCommand == kCmdLibraryColourRamp && Inside(regions.rightArrow, point)) {
        HoverArrow(window, regions.rightArrow, false);
    } else if (Inside(regions.caption, point)) {
        HoverHotControl(window, regions.caption, &gCaptionHot);
    } else if (gCurrentToolGroup == kLandscapeToolGroup && Inside(gPlantGrowthBarRect, point)) {
        HoverHotControl(window, gPlantGrowthBarRect, &gPlantGrowthHot);
    } else {
        ClearHoverHighlight();
    }
}

void StepPlantGrowth(HWND window, const RECT& button, int direction)
{
    const DesignSettings* settings = CurrentDesignSettings();
    int step = settings ? (int)(settings->growthProjectionAge + 0.5f) : kDefaultGrowthStep;
    HDC dc = GetDC(window);
    if (dc) InvertRect(dc, &button);
    AnimatePlantGrowth(step, direction);
    if (dc) {
        InvertRect(dc, &button);
        ReleaseDC(window, dc);
    }
}

// True when the press was taken by one of the frame's controls.
bool PressFrameControl(HWND window, LPARAM lParam)
{
    // While a library popup has just closed, the next press only ends it.
    if (gLibraryCaptionPressed) {
        gLibraryCaptionPressed = 0;
        return true;
    }
    const POINT point = LogicalPoint(window, lParam);
    const FrameRegions regions = MeasureRegions(window);
    if (gLibraryCommand == kCmdLibraryColourRamp) {
        if (Inside(regions.leftArrow, point)) {
            RECT edge = ArrowEdge(regions.leftArrow, true);
            StepColorRampHue(&edge, 0);
            return true;
        }
        if (Inside(regions.rightArrow, point)) {
            RECT edge = ArrowEdge(regions.rightArrow, false);
            StepColorRampHue(&edge, 1);
            return true;
        }
    }
    if (Inside(regions.caption, point)) {
        RECT caption = regions.caption;
        if (gToolVariantList) {
            if (IsWindowVisible(gToolVariantList)) ShowStainPaintMenu(&caption);
            else ShowLibraryCategoryMenu(&caption);
        }
        return true;
    }
    if (gCurrentToolGroup == kLandscapeToolGroup) {
        if (Inside(gPlantGrowthMinusRect, point)) {
            StepPlantGrowth(window, gPlantGrowthMinusRect, -1);
            return true;
        }
        if (Inside(gPlantGrowthPlusRect, point)) {
            StepPlantGrowth(window, gPlantGrowthPlusRect, 1);
            return true;
        }
    }
    return false;
}

int16_t ClampToShort(LONG value)
{
    if (value > 32767) return 32767;
    if (value < -32767) return -32767;
    return (int16_t)value;
}

// The wheel zooms the plan in steps of 0.02 about the point under the
// cursor, never below 0.04 and never to 1.0 or beyond.
void ZoomPlanByWheel(DesignDocument* design, WPARAM wParam, LPARAM lParam)
{
    DesignSettings* settings = design->settings;
    const int delta = (short)HIWORD(wParam);
    const int steps = delta / 48;
    const int s = steps > 0 ? 2 : -2;

    RECT client;
    GetClientRect(gPlanWindow, &client);
    POINT point = { (short)LOWORD(lParam), (short)HIWORD(lParam) };
    ScreenToClient(gPlanWindow, &point);
    if (HDC dc = GetDC(gPlanWindow)) {
        DPtoLP(dc, &point, 1);
        ReleaseDC(gPlanWindow, dc);
    }
    ScrollPlanByBar(design->hScrollBar, gPlanWindow, 0, ClampToShort(point.x), client.right, 0);
    ScrollPlanByBar(design->vScrollBar, gPlanWindow, 1, ClampToShort(point.y), client.bottom, 0);
    POINT centre = { client.right / 2, client.bottom / 2 };
    ClientToScreen(gPlanWindow, &centre);
    SetCursorPos(centre.x, centre.y);

    float eye[3];
    for (int i = 0; i < 3; i++) eye[i] = UnzoomFloat(gViewEye[i]);
    float zoom = settings->viewZoom + (float)s / 100.0f;
    if (zoom < kMinimumViewZoom) zoom = kMinimumViewZoom;
    if (!(zoom > 0.03f && zoom < 1.0f)) return;
    settings->viewZoom = zoom;
    for (int i = 0; i < 3; i++) gViewEye[i] = eye[i] * zoom;
    ResetPlanViewOffset();
    if (design->hScrollBar && design->vScrollBar)
        UpdatePlanScrollBars(design->hScrollBar, design->vScrollBar);
    settings->planViewZoom = zoom;
    InvalidatePlanView();
}

bool CloseFrame(HWND window)
{
    ClearHoverHighlight();
    SendMessageA(window, WM_COMMAND, kCmdCloseAllDesigns, 0);
    // A design window that refused to close keeps the program running.
    if (gMdiClient && GetWindow(gMdiClient, GW_CHILD)) return false;
    RecordCleanExit();
    return true;
}

// Runs when the frame is told that the program ends: the design window
// sends WM_DESTROY on its close, and the frame's own destruction sends it
// again, so every release happens once.
void EndProgram(HWND window)
{
    PostQuitMessage(0);
    DestroyProgramCursors();
    ReleaseProgramLock();
    DeleteTemporaryLayoutImages();
    if (gMainMenu) {
        // The frame may live on for a moment: it must not keep the handle.
        if (GetMenu(window) == gMainMenu) SetMenu(window, nullptr);
        DestroyMenu(gMainMenu);
        gMainMenu = nullptr;
    }
}

// The frame's windows are gone with it.
void ForgetFrameWindows(HWND window)
{
    if (gFrameWindow != window) return;
    gFrameWindow = nullptr;
    gMdiClient = nullptr;
    gToolbar = nullptr;
    gToolTips = nullptr;
    SetToolTipOwner(nullptr);
    gStatusBar = nullptr;
    gLibraryPane = nullptr;
    gToolVariantList = nullptr;
    gSpaceviewWindow = nullptr;
    for (const FrameStrip& row : kFrameStrips) *row.handle = nullptr;
    gHoverButton = nullptr;
}

}  // namespace

LRESULT CALLBACK FrameWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (message >= 0xC000 && HandleRegisteredMessage(window, message, &result)) return result;

    switch (message) {
    case WM_CREATE:
        RegisterFrameMessages();
        MakeTextMeasureDC(window);
        CreateFrameChildren(window);
        // The frame's first WM_SIZE comes when it is shown. The panes and
        // strips along its edges are put in their places now, while
        // nothing shows: moved after the frame appeared, each of them and
        // every button on them would be erased and drawn once more before
        // the first paint. The design windows' client area too: the start's
        // design window is then made at the size it shows at, where in an
        // empty client it was laid out again, its plan and scroll bars
        // moved, when the frame appeared. The lists wait for WM_SIZE.
        if (RECT area; GetClientRect(window, &area)) {
            PlaceEdgeChildren(area.right - area.left, area.bottom - area.top);
            PlaceMdiClient(area.right - area.left, area.bottom - area.top);
        }
        return 0;
    case WM_SIZE:
        LayOutFrame(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_SHOWWINDOW:
        gFrameAppearing = wParam && lParam == 0 && !IsWindowVisible(window) && !IsIconic(window);
        break;
    case WM_NCACTIVATE:
        // A frame coming out of hiding is activated before its first
        // WM_NCPAINT, which draws all of its non-client area in the state
        // set here anyway: drawn now as well, the caption and the menu bar,
        // with the design window's buttons on it, would be drawn twice
        // before the frame first shows, a large part of the time it takes
        // to appear. The design window and the MDI client are told the
        // same; each gets a WM_NCPAINT of its own.
        if (gFrameAppearing) lParam = -1;
        break;
    case WM_NCPAINT:
    case WM_WINDOWPOSCHANGED:
        gFrameAppearing = false;
        break;
    case WM_PAINT:
        if (GetUpdateRect(window, nullptr, FALSE)) PaintFrame(window);
        break;
    case WM_MOUSEMOVE:
        if (CurrentDesignSettings()) TrackFrameHover(window, lParam);
        break;
    case WM_LBUTTONDOWN:
        if (CurrentDesignSettings() && PressFrameControl(window, lParam)) return 0;
        break;
    case WM_MOUSEWHEEL:
        if (CurrentDesignSettings() && gPlanWindow) {
            ZoomPlanByWheel(gCurrentDesign, wParam, lParam);
            return 0;
        }
        break;
    case WM_KEYDOWN:
        HandleDesignKey(wParam, lParam);
        break;
    case WM_COMMAND:
        if (HandleFrameCommand(window, wParam, lParam)) {
            gHoverHeld = 1;
            return 0;
        }
        break;
    case WM_INITMENU:
        ClearHoverHighlight();
        UpdateCommandMenus();
        break;
    case WM_MENUSELECT: {
        const UINT flags = HIWORD(wParam);
        if (flags & (MF_POPUP | MF_SYSMENU)) ShowStatusHelpText(-1);
        else if (!gLibraryCaptionPressed) ShowStatusHelpText(LOWORD(wParam));
        break;
    }
    case WM_NCMOUSEMOVE:
        ClearHoverHighlight();
        break;
    case WM_ACTIVATEAPP:
        if (wParam) {
            gHoverHeld = 1;
            gHoverEnabled = 1;
            gLibraryCaptionPressed = 0;
        } else {
            gHoverEnabled = 0;
            ClearHoverHighlight();
        }
        break;
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
        if (!CloseFrame(window)) return 0;
        break;
    case WM_DESTROY:
        EndProgram(window);
        return 0;
    case WM_NCDESTROY:
        ForgetFrameWindows(window);
        break;
    default:
        break;
    }
    return DefFrameProcA(window, gMdiClient, message, wParam, lParam);
}

BOOL CALLBACK CloseDocumentWindowProc(HWND window, LPARAM)
{
    // Icon titles have an owner and are left alone.
    if (GetWindow(window, GW_OWNER)) return TRUE;
    HWND parent = GetParent(window);
    const bool maximised = IsZoomed(window) != 0;
    SendMessageA(parent, WM_MDIRESTORE, (WPARAM)window, 0);
    if (!SendMessageA(window, WM_QUERYENDSESSION, 0, 0)) {
        // The user kept the design: it stays as it was shown.
        if (maximised && IsWindow(window)) SendMessageA(parent, WM_MDIMAXIMIZE, (WPARAM)window, 0);
        return TRUE;
    }
    SendMessageA(parent, WM_MDIDESTROY, (WPARAM)window, 0);
    return TRUE;
}

void DeleteTemporaryLayoutImages()
{
    if (!gAppDirectory || !gCurrentDesign || !gPlanWindow) return;
    char folder[MAX_PATH];
    char pattern[MAX_PATH];
    int length = snprintf(folder, sizeof folder, "%s\\Plugins\\Sheetwright\\Data\\", gAppDirectory);
    if (length < 0 || (size_t)length >= sizeof folder) return;
    length = snprintf(pattern, sizeof pattern, "%s*.BMP", folder);
    if (length < 0 || (size_t)length >= sizeof pattern) return;

    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (!found.cFileName[0]) continue;
        char path[MAX_PATH];
        length = snprintf(path, sizeof path, "%s%s", folder, found.cFileName);
        if (length > 0 && (size_t)length < sizeof path) DeleteFileA(path);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}
