// The panes this program has but never shows: the toolbar ("ToolbarClass"),
// which the frame makes hidden, one pixel square, and whose buttons nothing
// lays out; the readout pane ("ReadoutPaneClass"), a strip of numeric
// fields with arrows that nudge and resize the selection; and the
// elevation slider ("ElevationPaneClass" with its "ElevationArrowClass"
// arrow), a scale in feet or metres whose arrow shows and sets the
// elevation of the selection or the working elevation. No readout or
// elevation pane is made here, so their routines run only if one is.
#include "panes/panes.h"

#include "ui/commands.h"
#include "dialogs/dialogs.h"
#include "files/files.h"
#include "input/input.h"
#include "model/document.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "plan/plan.h"
#include "ui/ui.h"
#include "view3d/view3d.h"

#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Handles hit testing, painting and mouse tracking for three panes, working on the current design
// through shared globals. Toolbar clicks either switch the library pane or send a command to the
// frame. Readout clicks are looked up in a table of arrows and end as a nudge or a scaling of the
// selection, while the Show functions write formatted values into fixed boxes. The elevation
// slider turns an elevation into a level and back, and a finished drag writes to the design
// settings or the selection. Presses are mostly followed by polling loops that return when the
// mouse buttons are up; dragging a window uses mouse messages and capture instead.
HWND gReadoutPane = nullptr;

namespace {

const int16_t kUnitSystemMetric = 4;

// ---- toolbar --------------------------------------------------------------------------

struct ToolbarButton {
    // ToolbarHitTest accepts clicks down to bottomTested but reports bottomShown for drawing, so
    // the first two buttons react 7 pixels below their drawn edge.
    int left, right, bottomTested, bottomShown;
    int16_t command;
};
const ToolbarButton kToolbarButtons[] = {
    { 535, 568, 35, 28, 5251 }, { 569, 602, 35, 28, 5248 }, { 618, 651, 28, 28, 5257 },
    { 652, 685, 28, 28, 5258 }, { 686, 719, 28, 28, 5259 }, { 720, 753, 28, 28, 5260 },
};
const int kToolbarTop = 2;

HFONT gToolbarFont = nullptr;
// The library button clicked last; ToolbarHover draws it sunken where the others are raised.
int16_t gLastLibraryButton = 0;
int16_t gToolbarHoverCommand = -1;

// These commands switch the library at once in ToolbarClick; the rest are tracked until release
// and sent to the frame.
bool IsToolbarLibrary(int16_t command)
{
    switch (command) {
    case 5246: case 5247: case 5248: case 5249: case 5251: case 5328: case 5371: case 8201:
        return true;
    default:
        return false;
    }
}

int16_t LibraryModeOf(int16_t command)
{
    // 8201 has no case of its own and takes the default, as would an unknown command.
    switch (command) {
    case 5246: return kPaneColours;
    case 5247: return kPaneTextures;
    case 5248: return kPaneObjects;
    case 5249: return kPaneTextures2;
    case 5251: return kPanePlants;
    case 5328: return kPaneMouldings;
    case 5371: return kPaneCustomTextures;
    default: return kPaneTemplates;
    }
}

void ShowSpaceviewWindow()
{
    if (!gSpaceviewWindow) return;
    ShowWindow(gSpaceviewWindow, SW_SHOW);
    SetWindowPos(gSpaceviewWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void SwitchToolbarLibrary(int16_t command)
{
    // Choosing the library already on show does nothing, so its list and selection stay as they
    // are.
    if (command == gLibraryCommand || !gLibraryPane) return;
    const int16_t mode = LibraryModeOf(command);
    // Mode and remembered selection are in place before one of the list routines below runs for
    // the new library.
    gLibraryMode = mode;
    gLibrarySelection = RememberedLibrarySelection(mode);
    if (command == 5246 || command == 5247 || command == 5328 || command == 5371)
        ShowSpaceviewWindow();
    gLibraryCommand = command;
    switch (mode) {
    case kPaneObjects: ListLibraryObjects(); break;
    case kPaneCustomTextures: ListCustomTextures(); break;
    case kPaneTemplates: ListLayoutTemplates(); break;
    default: RefillLibraryPane(); break;
    }
    // The tool variant list and the library pane trade places: the library is shown and raised
    // first, then the variants are hidden.
    if (gToolVariantList && IsWindowVisible(gToolVariantList)) {
        ShowWindow(gLibraryPane, SW_SHOWNA);
        SetWindowPos(gLibraryPane, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ShowWindow(gToolVariantList, SW_HIDE);
    }
}

// ---- readout pane ------------------------------------------------------------------------

HFONT gReadoutFont = nullptr;
// The font that was in the pane's DC before gReadoutFont. It is selected back on WM_DESTROY so
// that gReadoutFont is no longer in use when deleted.
HGDIOBJ gReadoutOldFont = nullptr;

bool DesignWithSettings()
{
    return gCurrentDesign && gCurrentDesign->settings;
}

void ReadoutBox(int left, int top, int right, int bottom, int x, int y, const char* text)
{
    // The box is cleared before the text is looked at, so passing null or empty text is the way to
    // blank a field.
    if (!gReadoutPane) return;
    const RECT box = { left, top, right, bottom };
    FillWithBackground(gReadoutPane, &box);
    if (!text || !text[0]) return;
    MoveToOnWindow(gReadoutPane, x, y);
    TextAtCurrentPoint(gReadoutPane, text);
}

void ReadoutLength(float value, uint8_t allowWhole, char* text, size_t size)
{
    // The settings are read without a check, so callers must have passed DesignWithSettings first.
    FormatLengthByPrecision(value, text, gCurrentDesign->settings, allowWhole, size);
}

bool TrackReadoutArrowAt(int left, int top, int right, int bottom)
{
    const RECT arrow = { left, top, right, bottom };
    return TrackReadoutArrow(&arrow);
}

void NudgeSelection(int command)
{
    // The design and its settings must exist; ReadoutClick checks this before calling.
    DesignDocument* design = gCurrentDesign;
    ApplyCommandToAllObjects(design->firstLayer, 1, command, (intptr_t)design->settings);
    InvalidatePlanView();
}

// The selection scaled along x (axis 0) or along the plan's depth (axis 2)
// about the middle of its box.
void ScaleSelection(int axis, float factor, const float* box)
{
    DesignDocument* design = gCurrentDesign;
    TransformRecord record = {};
    // The record starts zeroed, and a zero factor would flatten the other axes, so each factor is
    // set to 1 before the wanted one is replaced.
    for (float& s : record.scale) s = 1.0f;
    record.scale[axis] = factor;
    // The plan's vertical box edges give the third coordinate, the depth, and the second
    // coordinate of the centre stays 0, as nothing is scaled along it.
    record.centre[0] = (box[kBoxLeft] + box[kBoxRight]) / 2.0f;
    record.centre[2] = (box[kBoxTop] + box[kBoxBottom]) / 2.0f;
    ApplyCommandToAllObjects(design->firstLayer, 1, kObjResizeSelection, (intptr_t)&record);
    InvalidatePlanView();
}

HWND gReadoutDragWindow = nullptr;
// In screen coordinates, and moved on with every mouse move, so each move adds just the distance
// since the last one.
POINT gReadoutDragStart = {};
// In coordinates of the MDI client and one pixel larger on each side than the dragged window.
RECT gReadoutDragOutline = {};
bool gReadoutDragging = false;

void DrawDragOutline(const RECT& r)
{
    if (!gMdiClient) return;
    HDC dc = GetWindowDC(gMdiClient);
    if (!dc) return;
    // R2_NOT inverts what is on the screen, so drawing the same rectangle a second time removes
    // it. DragWindowWithMouse depends on this and must draw the outline in strict pairs.
    const int old = SetROP2(dc, R2_NOT);
    HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, brush);
    SetROP2(dc, old);
    ReleaseDC(gMdiClient, dc);
}

// ---- elevation slider ------------------------------------------------------------------------

HWND gElevationPane = nullptr;
HWND gElevationArrow = nullptr;
HFONT gArrowFont = nullptr;
// The level at which the shading starts when the elevation is not whole; unlike
// gElevationArrowPosition it can lie between two levels.
float gElevationFractionLevel = 22.0f;
bool gElevationShowsFraction = false;
// False while there is no elevation to show; the pane is then painted without shading.
bool gElevationKnown = false;
// True when the slider stands for the working elevation rather than the selection's; it picks the
// popup items and the shading colour.
bool gElevationWorkingMode = false;

// Levels count downwards from the top, and kRestLevel is elevation 0. An elevation in feet or
// metres is 22 minus the level, so level 2 means 20 and level 32 means -10.
const int kTopLevel = 2;
const int kBottomLevel = 32;
const int kRestLevel = 22;
// The pane's height is divided into 34 levels, which leaves two free above the top level and two
// below the bottom one.
const int kLevelUnits = 34;

float LevelUnit(HWND pane)
{
    RECT client;
    GetClientRect(pane, &client);
    // Pixels for each level, as a fraction: a client area 340 pixels high gives 10.
    return (client.bottom - client.top) / (float)kLevelUnits;
}

int ClampLevel(int level)
{
    return level < kTopLevel ? kTopLevel : level > kBottomLevel ? kBottomLevel : level;
}

bool DesignIsMetric()
{
    const DesignSettings* settings = CurrentDesignSettings();
    return settings && settings->unitSystem == kUnitSystemMetric;
}

void PlaceArrow(HWND pane, int level)
{
    if (!gElevationArrow) return;
    RECT client;
    GetClientRect(pane, &client);
    // The arrow is 13 pixels high, so moving it up by 6 puts its middle row on the level: with 10
    // pixels a level, level 22 places its top at 214. DragElevationArrow adds the 6 again to read
    // the level back.
    const int y = client.top + (int)std::lround(level * LevelUnit(pane)) - 6;
    SetWindowPos(gElevationArrow, nullptr, client.left, y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShowElevationMenu(HWND window)
{
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    if (gElevationWorkingMode) {
        AppendMenuA(menu, MF_STRING, 5327, "Set Working Elevation...");
    } else {
        AppendMenuA(menu, MF_STRING, 5271, "Set Elevation...");
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING, 5326, "Float Above Topography");
    }
    POINT at;
    GetCursorPos(&at);
    // TPM_RETURNCMD makes the call return the chosen command, or 0 when the menu is dismissed. The
    // command is sent after the menu is destroyed.
    const int choice = TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, window,
                                      nullptr);
    DestroyMenu(menu);
    if (choice && gFrameWindow) SendMessageA(gFrameWindow, WM_COMMAND, (WPARAM)choice, 0);
}

void PaintElevationPane(HWND pane)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(pane, &paint);
    if (!dc) return;
    RECT client;
    GetClientRect(pane, &client);
    const float unit = LevelUnit(pane);
    if (gElevationKnown) {
        // A whole elevation is shaded from the arrow's level, any other from the exact fraction,
        // as the arrow is hidden then.
        const float level = gElevationShowsFraction ? gElevationFractionLevel
                                                    : (float)gElevationArrowPosition;
        const RECT shade = { client.right - 3, client.top + (LONG)std::lround(level * unit),
                             client.right + 1, client.bottom };
        HBRUSH brush = gElevationWorkingMode ? (HBRUSH)GetStockObject(WHITE_BRUSH)
                       : GetSysColorBrush(gElevationShowsFraction ? COLOR_BTNSHADOW
                                                                  : COLOR_HIGHLIGHT);
        FillRect(dc, &shade, brush);
    }
    const HINSTANCE module = gResourceInstance ? gResourceInstance : gProgramInstance;
    // Each unit system has a run of 16 consecutive label bitmaps, starting at this resource
    // number.
    const int first = DesignIsMetric() ? 14020 : 14000;
    const int height = client.bottom - client.top;
    for (int i = 0; i < 16; i++) {
        if (HBITMAP label = LoadBitmapA(module, MAKEINTRESOURCEA(first + i))) {
            // Steps of a seventeenth of the height equal two levels each, so the labels stand at
            // levels 2, 4 and so on to 32. At 340 pixels the first is centred near 20 and the last
            // near 320; the 3 pixels lift each bitmap over its mark.
            BlitBitmapAt(dc, label, 2, (int)std::lround((i + 1) * height / 17.0) - 3);
            DeleteObject(label);
        }
    }
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    if (light && dark) {
        HGDIOBJ old = SelectObject(dc, light);
        for (int i = 1; i <= 31; i++) {
            // The marks run from level 2 to level 32, one for each position the arrow can take.
            // Each is a light line with a dark one directly above it.
            const int y = (int)std::lround((i + 1) * unit);
            SelectObject(dc, light);
            MoveToEx(dc, client.right - 3, y, nullptr);
            LineTo(dc, client.right, y);
            SelectObject(dc, dark);
            MoveToEx(dc, client.right - 3, y - 1, nullptr);
            LineTo(dc, client.right, y - 1);
        }
        // The old pen goes back first, since a pen must not be deleted while selected into a DC.
        SelectObject(dc, old);
    }
    if (light) DeleteObject(light);
    if (dark) DeleteObject(dark);
    EndPaint(pane, &paint);
}

void PaintElevationArrow(HWND arrow, int level)
{
    // Drawing goes through GetDC rather than BeginPaint, so the drag loop can call this outside
    // WM_PAINT. The level is passed in because gElevationArrowPosition is not updated until the
    // drag ends.
    HDC dc = GetDC(arrow);
    if (!dc) return;
    const HINSTANCE module = gResourceInstance ? gResourceInstance : gProgramInstance;
    if (HBITMAP picture = LoadBitmapA(module, MAKEINTRESOURCEA(14050))) {
        BlitBitmapAt(dc, picture, 0, 0);
        DeleteObject(picture);
    }
    RECT client;
    GetClientRect(arrow, &client);
    if (HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT))) {
        HGDIOBJ old = SelectObject(dc, light);
        MoveToEx(dc, 0, client.bottom - 2, nullptr);
        LineTo(dc, 0, 0);
        LineTo(dc, 13, 0);
        LineTo(dc, client.right - 1, 6);
        SelectObject(dc, old);
        DeleteObject(light);
    }
    char text[16];
    // Level 17 reads as "5'" in feet and as "5" in metres; levels below the rest level give
    // negative numbers.
    snprintf(text, sizeof text, "%ld%s", (long)(kRestLevel - level), DesignIsMetric() ? "" : "'");
    // WM_CREATE of the arrow sets TA_UPDATECP and TA_CENTER on its DC. With those, TextOutA
    // ignores its own coordinates and centres the text on this point.
    MoveToEx(dc, 9, 1, nullptr);
    TextOutA(dc, 0, 0, text, (int)strlen(text));
    ReleaseDC(arrow, dc);
}

// The input the pane and its arrow take alike: a left press (the pane's
// or the arrow's own), the popup on a right press, the design's keys.
bool HandleSliderInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                       void (*press)(HWND, UINT, POINT))
{
    switch (message) {
    case WM_LBUTTONDOWN: {
        // The casts to short keep the sign of coordinates left of or above the window.
        const POINT at = { (short)LOWORD(lParam), (short)HIWORD(lParam) };
        press(window, message, at);
        return true;
    }
    case WM_RBUTTONDOWN:
        ShowElevationMenu(window);
        return true;
    case WM_KEYDOWN:
        gFrameHooks.handleDesignKey(wParam, lParam);
        return true;
    default:
        // False tells the window procedure to pass the message on to DefWindowProcA.
        return false;
    }
}

// The library commands whose pane does not depend on the units, and those
// whose lists are refilled.
const int16_t kUnitFreeLibraries[] = { 5246, 5247, 5248, 5251, 5332 };
// The same command that LibraryModeOf maps to kPaneMouldings.
const int16_t kLibraryTemplates = 5328;
const int16_t kLibraryCustomTextures = 5371;

}  // namespace

// ---- toolbar ----------------------------------------------------------------------------

int16_t ToolbarHitTest(int x, int y, RECT* button)
{
    for (const ToolbarButton& b : kToolbarButtons) {
        // Both ends of each range count as hits. A click at 540, 32 returns 5251, although the
        // rectangle reported for it ends at 28.
        if (x >= b.left && x <= b.right && y >= kToolbarTop && y <= b.bottomTested) {
            if (button) SetRect(button, b.left, kToolbarTop, b.right, b.bottomShown);
            return b.command;
        }
    }
    return -1;
}

bool TrackButtonPress(HWND window, const RECT* rect, uint8_t stayPressed, uint8_t restore)
{
    if (!window || !rect) return false;
    HDC dc = GetDC(window);
    if (!dc) return false;
    RECT edge = *rect;
    // Right and bottom lie outside a RECT for PtInRect, so the edge is drawn one pixel further in,
    // on the last pixels that belong to the button.
    edge.right -= 1;
    edge.bottom -= 1;
    DrawSunkenEdge(window, dc, &edge);
    // Tracking is expected to begin with the pointer on the button, and the edge has just been
    // drawn sunken to match.
    bool inside = true;
    // The loop polls the mouse and handles no messages, so the caller is held here until the
    // buttons are up. The edge is redrawn just when the pointer crosses the border.
    while (MouseButtonsDown() != 0) {
        POINT at;
        CursorInWindowUnits(window, &at);
        const bool now = PtInRect(rect, at) != 0;
        if (now != inside) {
            inside = now;
            if (inside) DrawSunkenEdge(window, dc, &edge);
            else DrawRaisedEdge(window, dc, &edge);
        }
        Sleep(5);
    }
    // A release inside raises the button again unless it is to stay pressed. A release outside
    // finds it already raised by the loop.
    if ((inside && !stayPressed) || (!inside && stayPressed && restore))
        DrawRaisedEdge(window, dc, &edge);
    ReleaseDC(window, dc);
    return inside;
}

bool ToolbarClick(HWND toolbar, int x, int y)
{
    RECT button;
    const int16_t command = ToolbarHitTest(x, y, &button);
    if (command < 0) return false;
    if (IsToolbarLibrary(command)) {
        // Library buttons act on the press, without tracking, and stay sunken. True is returned
        // for them alone; a command sent to the frame further down still returns false.
        gLastLibraryButton = command;
        if (HDC dc = GetDC(toolbar)) {
            RECT edge = button;
            edge.right -= 1;
            edge.bottom -= 1;
            DrawSunkenEdge(toolbar, dc, &edge);
            ReleaseDC(toolbar, dc);
        }
        // With the hover record emptied, the next move over this button counts as a new one and
        // ToolbarHover draws its edge again, now sunken.
        gHoverButton = nullptr;
        SetRectEmpty(&gHoverRect);
        SwitchToolbarLibrary(command);
        return true;
    }
    if (TrackButtonPress(toolbar, &button, 0, 0) && gFrameWindow) {
        // Without a design and a plan window the command has nothing to act on, so the user is
        // asked for a new design instead.
        if (gCurrentDesign && gPlanWindow) SendMessageA(gFrameWindow, WM_COMMAND, command, 0);
        else AskForNewDesign();
    }
    return false;
}

void ToolbarHover(HWND toolbar, int x, int y)
{
    if (!gHoverEnabled || !gPlanWindow || gPlanRepaintPending) return;
    RECT button;
    const int16_t command = ToolbarHitTest(x, y, &button);
    if (command < 0) {
        ShowStatusHelpText(-1);
        gToolbarHoverCommand = -1;
        return;
    }
    // The edge is drawn just when the pointer reaches a different button, so moving about within
    // one does not redraw it.
    if (gHoverButton != toolbar || !EqualRect(&gHoverRect, &button)) {
        ClearHoverHighlight();
        gHoverButton = toolbar;
        gHoverRect = button;
        if (HDC dc = GetDC(toolbar)) {
            RECT edge = button;
            edge.right -= 1;
            edge.bottom -= 1;
            // The limit of 603 takes in the first two buttons, which are the library commands in
            // the table.
            if (command == gLastLibraryButton && button.left < 603) DrawSunkenEdge(toolbar, dc, &edge);
            else DrawRaisedEdge(toolbar, dc, &edge);
            ReleaseDC(toolbar, dc);
        }
    }
    ShowStatusHelpText(command);
    gToolbarHoverCommand = command;
}

void ShowDesignProgramMenu(HWND toolbar, const RECT* rect)
{
    if (!toolbar || !rect) return;
    ClearHoverHighlight();
    // The toolbar is repainted at once, before the menu opens and holds this function until it
    // closes.
    RedrawWindow(toolbar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    // The maker's design programs and the object workshop; the running
    // program's tool group would tick its item.
    AppendMenuA(menu, MF_STRING | (gCurrentToolGroup == 11 ? MF_CHECKED : 0), 5221,
                TranslateText("Home Design"));
    AppendMenuA(menu, MF_STRING | (gCurrentToolGroup == 16 ? MF_CHECKED : 0), 5222,
                TranslateText("Landscape Design"));
    AppendMenuA(menu, MF_STRING | (gCurrentToolGroup == 18 ? MF_CHECKED : 0), 5223,
                TranslateText("Deck Design"));
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, 5231, TranslateText("Object Workshop"));
    RECT screen = *rect;
    // The menu functions work in screen coordinates. The menu's right edge lines up with the
    // button's, and the excluded rectangle keeps the menu from covering the button.
    MapWindowPoints(toolbar, nullptr, (POINT*)&screen, 2);
    TPMPARAMS exclude = { sizeof exclude, screen };
    // TPM_RETURNCMD is not used here, so a choice reaches the frame window as WM_COMMAND.
    TrackPopupMenuEx(menu, TPM_RIGHTALIGN, screen.right, screen.bottom, gFrameWindow, &exclude);
    DestroyMenu(menu);
    RedrawWindow(toolbar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void InvertToolbarSlot(HWND toolbar, int index)
{
    static const int kSlots[5] = { 272, 293, 314, 335, 356 };
    // Slots are numbered from 1: slot 1 starts at 272 and inverts the pixels from 271 to 290
    // across and 2 to 19 down. A second call restores them.
    if (index < 1 || index > 5) return;
    const int x = kSlots[index - 1];
    const RECT r = { x - 1, 2, x + 19, 20 };
    InvertWindowRect(toolbar, &r);
}

void InvertWindowRect(HWND window, const RECT* rect)
{
    if (!window || !rect) return;
    if (HDC dc = GetDC(window)) {
        // Inverting is its own undo, so the caller must call twice with the same rectangle to
        // restore the picture.
        InvertRect(dc, rect);
        ReleaseDC(window, dc);
    }
}

LRESULT CALLBACK ToolbarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        if (!gToolbarFont) {
            LOGFONTA font = {};
            font.lfHeight = -11;
            font.lfCharSet = ANSI_CHARSET;
            font.lfPitchAndFamily = 52;
            lstrcpynA(font.lfFaceName, "Arial", LF_FACESIZE);
            gToolbarFont = CreateFontIndirectA(&font);
        }
        if (gToolbarFont) {
            if (HDC dc = GetDC(window)) {
                // The font, the background mode and the alignment are set once here and not again
                // when drawing. They outlast ReleaseDC only if the window class keeps its DC, as
                // CS_OWNDC does.
                SelectObject(dc, gToolbarFont);
                SetBkMode(dc, TRANSPARENT);
                SetTextAlign(dc, TA_BASELINE | TA_CENTER);
                ReleaseDC(window, dc);
            }
        }
        return 0;
    case WM_PAINT:
        // Validating first leaves nothing to paint by the time DefWindowProcA gets the message.
        ValidateRect(window, nullptr);
        break;
    case WM_LBUTTONDOWN:
        ClearHoverHighlight();
        break;
    case WM_KEYDOWN:
        gFrameHooks.handleDesignKey(wParam, lParam);
        break;
    case WM_NCDESTROY:
        if (gToolbarFont) {
            DeleteObject(gToolbarFont);
            // Cleared so that a toolbar created later makes the font anew.
            gToolbarFont = nullptr;
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// ---- readout pane -------------------------------------------------------------------------

void ShowReadoutPosition(float x, float y)
{
    // The check must come before ReadoutLength, which reads the settings unguarded. The two fields
    // share one text buffer, so each is drawn before the next is formatted.
    if (!DesignWithSettings() || !gReadoutPane) return;
    char text[64];
    ReadoutLength(UnzoomFloat(x), 1, text, sizeof text);
    ReadoutBox(36, 5, 105, 16, 37, 15, text);
    ReadoutLength(UnzoomFloat(y), 1, text, sizeof text);
    ReadoutBox(36, 22, 105, 33, 37, 32, text);
}

void ShowReadoutSize(float width, float height)
{
    if (!DesignWithSettings() || !gReadoutPane) return;
    char text[64] = "";
    // The fields go blank when both sizes are 0; if just one is 0, both are still shown. Signs are
    // dropped, so a size measured leftwards or upwards reads the same.
    const bool blank = width == 0.0f && height == 0.0f;
    if (!blank) ReadoutLength(UnzoomFloat(std::fabs(width)), 1, text, sizeof text);
    ReadoutBox(146, 5, 215, 16, 147, 15, blank ? "" : text);
    if (!blank) ReadoutLength(UnzoomFloat(std::fabs(height)), 1, text, sizeof text);
    ReadoutBox(146, 22, 215, 33, 148, 32, blank ? "" : text);
}

void ShowReadoutLength(float value)
{
    if (!DesignWithSettings() || !gReadoutPane) return;
    char text[64] = "";
    // Here the value is formatted as it comes, without UnzoomFloat, so it must not carry the
    // view's zoom. Zero blanks the field.
    if (value != 0.0f) ReadoutLength(value, 0, text, sizeof text);
    ReadoutBox(405, 13, 474, 24, 406, 23, text);
}

void ShowReadoutUpperValue(float value)
{
    if (!DesignWithSettings() || !gReadoutPane) return;
    char text[64] = "";
    // The value passes through UnzoomFloat twice, unlike positions and sizes, which pass through
    // it once. Zero blanks the field.
    if (value != 0.0f) ReadoutLength(UnzoomFloat(UnzoomFloat(value)), 1, text, sizeof text);
    ReadoutBox(310, 5, 379, 16, 311, 15, text);
}

void ShowReadoutLowerValue(float value)
{
    if (!DesignWithSettings() || !gReadoutPane) return;
    char text[64] = "";
    if (value != 0.0f) ReadoutLength(UnzoomFloat(UnzoomFloat(value)), 1, text, sizeof text);
    ReadoutBox(310, 22, 379, 33, 311, 32, text);
}

void ShowReadoutPercents(float first, float second)
{
    if (!DesignWithSettings() || !gReadoutPane) return;
    char text[32] = "";
    // Exactly 100 for both means unchanged and blanks the fields. With 50 and 100 they read "50%"
    // and "100%".
    const bool blank = first == 100.0f && second == 100.0f;
    if (!blank) snprintf(text, sizeof text, "%ld%%", std::lround(first));
    ReadoutBox(224, 5, 272, 16, 225, 15, text);
    if (!blank) snprintf(text, sizeof text, "%ld%%", std::lround(second));
    ReadoutBox(224, 22, 272, 33, 225, 32, text);
}

void ShowReadoutZoom()
{
    if (!DesignWithSettings() || !gReadoutPane) return;
    char text[64];
    FormatZoomReadout(gCurrentDesign->settings->viewZoom, text, sizeof text);
    ReadoutBox(502, 5, 643, 16, 503, 15, text);
}

void ShowReadoutScale()
{
    if (!DesignWithSettings() || !gReadoutPane) return;
    char text[64];
    FormatScaleReadout(gCurrentDesign->settings, text, sizeof text);
    ReadoutBox(502, 22, 643, 33, 503, 32, text);
}

bool TrackReadoutArrow(const RECT* arrow)
{
    if (!gReadoutPane || !arrow) return false;
    HDC dc = GetDC(gReadoutPane);
    if (!dc) return false;
    // If the button is already up before the first poll, inside stays false and the click has no
    // effect.
    bool inverted = false, inside = false;
    while (MouseButtonsDown() != 0) {
        POINT at;
        CursorInWindowUnits(gReadoutPane, &at);
        inside = PtInRect(arrow, at) != 0;
        // The arrow is inverted on each crossing of its border, and inverted remembers whether one
        // more inversion is due at the end to restore it.
        if (inside != inverted) {
            InvertRect(dc, arrow);
            inverted = inside;
        }
        Sleep(5);
    }
    if (inverted) InvertRect(dc, arrow);
    ReleaseDC(gReadoutPane, dc);
    return inside;
}

void ReadoutClick(int x, int y)
{
    if (!DesignWithSettings()) return;
    DesignSettings* settings = gCurrentDesign->settings;
    const POINT at = { x, y };
    struct Arrow {
        RECT rect;
        int action;   // a nudge command, or 1 to 4: narrower, wider, shallower, deeper
    };
    // Neighbouring arrows share a strip one pixel wide: x 11 lies in both of the first two. The
    // first match wins, so their order settles it.
    static const Arrow kArrows[] = {
        { { 4, 4, 12, 15 }, kCmdNudgeLeft },   { { 11, 4, 19, 15 }, kCmdNudgeRight },
        { { 6, 18, 17, 26 }, kCmdNudgeUp },    { { 6, 25, 17, 33 }, kCmdNudgeDown },
        { { 110, 4, 118, 15 }, 1 },            { { 117, 4, 125, 15 }, 2 },
        { { 112, 18, 123, 26 }, 3 },           { { 112, 25, 123, 33 }, 4 },
    };
    for (const Arrow& arrow : kArrows) {
        if (!PtInRect(&arrow.rect, at)) continue;
        // An arrow acts on release, and a release outside it cancels the click.
        if (!TrackReadoutArrowAt(arrow.rect.left, arrow.rect.top, arrow.rect.right,
                                 arrow.rect.bottom))
            return;
        // The nudge commands must stay above 4, or they would be taken for one of the four
        // resizing actions.
        if (arrow.action > 4) {
            NudgeSelection(arrow.action);
            return;
        }
        // The box starts as zeros, so if nothing is measured into it the width and height are 0
        // and the limits below prevent any scaling.
        float box[4] = {};
        MeasureAllLayersView(gCurrentDesign->firstLayer, 1, box, 0, 0);
        const float w = box[kBoxRight] - box[kBoxLeft], h = box[kBoxBottom] - box[kBoxTop];
        // With snapping on, a step is the nudge distance in page units. Otherwise it is one over
        // the zoom, 0.5 at a zoom of 2, and a zoom of 0 gives a step of 1 instead of a division by
        // zero.
        const float step = settings->snapToGrid ? DesignToPageLength(settings->nudgeDistance, settings, 0)
                           : settings->viewZoom != 0.0f ? 1.0f / settings->viewZoom
                                                        : 1.0f;
        // Scaling about the middle splits the change between two sides, so two steps move each
        // side by one. A width of 100 with a step of 2 shrinks by the factor 96 / 100, 2 on either
        // side.
        const float d = 2.0f * step;
        switch (arrow.action) {
        // Shrinking stops before the size falls to 8 or less; growing needs a size above 1, which
        // also keeps the division away from zero.
        case 1: if (w - d > 8.0f) ScaleSelection(0, (w - d) / w, box); break;
        case 2: if (w > 1.0f) ScaleSelection(0, (w + d) / w, box); break;
        case 3: if (h - d > 8.0f) ScaleSelection(2, (h - d) / h, box); break;
        case 4: if (h > 1.0f) ScaleSelection(2, (h + d) / h, box); break;
        default: break;
        }
        return;
    }
}

void DragWindowWithMouse(HWND caption, UINT message, POINT position)
{
    HWND window = caption ? GetParent(caption) : nullptr;
    if (!window || !gFrameWindow || !gMdiClient) return;
    switch (message) {
    case WM_LBUTTONDOWN: {
        gReadoutDragWindow = window;
        gReadoutDragStart = position;
        ClientToScreen(caption, &gReadoutDragStart);
        // Capture keeps the moves and the release coming to the caption when the pointer leaves
        // it.
        SetCapture(caption);
        RECT area;
        GetClientRect(gFrameWindow, &area);
        // The pointer is confined to the frame's client area without its top 31 pixels and a
        // margin of 3, so the window cannot be dragged out of reach. The area is mapped to the
        // screen, as ClipCursor expects.
        area.top += 31;
        InflateRect(&area, -3, -3);
        MapWindowPoints(gFrameWindow, nullptr, (POINT*)&area, 2);
        ClipCursor(&area);
        GetWindowRect(window, &gReadoutDragOutline);
        MapWindowPoints(nullptr, gMdiClient, (POINT*)&gReadoutDragOutline, 2);
        InflateRect(&gReadoutDragOutline, 1, 1);
        DrawDragOutline(gReadoutDragOutline);
        gReadoutDragging = true;
        break;
    }
    case WM_MOUSEMOVE: {
        if (!gReadoutDragging) break;
        // The old outline is inverted away before it is moved and drawn again; the window itself
        // stays put until the release.
        DrawDragOutline(gReadoutDragOutline);
        POINT now = position;
        ClientToScreen(caption, &now);
        OffsetRect(&gReadoutDragOutline, now.x - gReadoutDragStart.x, now.y - gReadoutDragStart.y);
        gReadoutDragStart = now;
        DrawDragOutline(gReadoutDragOutline);
        break;
    }
    case WM_LBUTTONUP: {
        if (!gReadoutDragging) break;
        gReadoutDragging = false;
        ReleaseCapture();
        // This drawing erases the last outline and must come before the window is moved, while the
        // pixels under it are unchanged.
        DrawDragOutline(gReadoutDragOutline);
        RECT r = gReadoutDragOutline;
        // Takes back the one pixel added on each side at the press.
        InflateRect(&r, -1, -1);
        // SetWindowPos places a child in its parent's coordinates, so this mapping expects the
        // dragged window to be a child of the frame.
        MapWindowPoints(gMdiClient, gFrameWindow, (POINT*)&r, 2);
        SetWindowPos(gReadoutDragWindow, nullptr, r.left, r.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The pointer is confined for the whole session, not just for this window, so it must be
        // freed when the drag ends.
        ClipCursor(nullptr);
        gReadoutDragWindow = nullptr;
        break;
    }
    default:
        break;
    }
}

LRESULT CALLBACK ReadoutPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The window's extra bytes hold its ToolButton. They start as zero, so the pointer can be null
    // until it is stored, and the code below tests it before use.
    const ToolButton* button = (const ToolButton*)GetWindowLongPtrA(window, 0);
    switch (message) {
    case WM_CREATE: {
        gReadoutPane = window;
        HDC dc = GetDC(window);
        if (dc) {
            SetBkColor(dc, RGB(192, 192, 192));
            LOGFONTA font = {};
            font.lfHeight = -13;
            lstrcpynA(font.lfFaceName, "Arial", LF_FACESIZE);
            if (!gReadoutFont) gReadoutFont = CreateFontIndirectA(&font);
            // The old font is kept for WM_DESTROY. The selection lasts beyond ReleaseDC only if
            // the window class keeps its DC.
            if (gReadoutFont) gReadoutOldFont = SelectObject(dc, gReadoutFont);
            ReleaseDC(window, dc);
        }
        return 0;
    }
    case WM_DESTROY:
        if (HDC dc = GetDC(window)) {
            if (gReadoutOldFont) SelectObject(dc, gReadoutOldFont);
            ReleaseDC(window, dc);
        }
        if (gReadoutFont) DeleteObject(gReadoutFont);
        gReadoutFont = nullptr;
        gReadoutOldFont = nullptr;
        if (gReadoutPane == window) gReadoutPane = nullptr;
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (dc && button) {
            DrawToolButtonBitmap(dc, button, window);
            RECT client;
            GetClientRect(window, &client);
            HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
            MoveToEx(dc, client.left, client.top - 1, nullptr);
            LineTo(dc, client.left, client.bottom);
            SelectObject(dc, old);
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        ClearHoverHighlight();
        const POINT at = { (short)LOWORD(lParam), (short)HIWORD(lParam) };
        // A window whose button has tool 101 is the handle that drags its parent. Any other takes
        // a left press as a click on the arrows and ignores moves and releases.
        if (button && button->toolId == 101) DragWindowWithMouse(window, message, at);
        else if (message == WM_LBUTTONDOWN) ReadoutClick(at.x, at.y);
        return 0;
    }
    case WM_KEYDOWN:
        gFrameHooks.handleDesignKey(wParam, lParam);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// ---- elevation slider --------------------------------------------------------------------

void LayOutElevationPane(const MergedElevation* record)
{
    if (!gElevationPane || !gElevationArrow || !record) return;
    // With neither flag set there is no elevation to show, so the arrow goes and the shading is
    // left out.
    if (!record->first && !record->valid) {
        ShowWindow(gElevationArrow, SW_HIDE);
        gElevationKnown = false;
    } else {
        gElevationKnown = true;
        gElevationWorkingMode = record->first != 0;
        const bool metric = DesignIsMetric();
        // The elevation is held in inches: 60 gives 5 feet, which becomes level 17 below.
        const float value = metric ? InchesToMetres(record->elevation) : record->elevation / 12.0f;
        const float whole = std::round(value);
        // Metres come from a conversion and seldom land exactly on a whole number, so 0.01 is
        // allowed. Feet must match exactly.
        const bool isWhole = metric ? std::fabs(value - whole) < 0.01f : value == whole;
        if (isWhole) {
            gElevationShowsFraction = false;
            // An elevation beyond the scale rests at its end: 25 feet would be level -3 and is
            // held at 2.
            gElevationArrowPosition = ClampLevel(kRestLevel - (int)whole);
            PlaceArrow(gElevationPane, gElevationArrowPosition);
            ShowWindow(gElevationArrow, SW_SHOWNA);
        } else {
            gElevationShowsFraction = true;
            // No whole level fits, so the arrow is hidden and the shading alone shows the value:
            // 5.5 gives level 16.5.
            gElevationFractionLevel = kRestLevel - value;
            ShowWindow(gElevationArrow, SW_HIDE);
        }
    }
    RedrawWindow(gElevationPane, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void MoveArrowToClick(HWND pane, UINT message, POINT position)
{
    if (!pane || !gElevationArrow) return;
    const int level = ClampLevel((int)std::lround(position.y / LevelUnit(pane)));
    // The arrow must be moved first, because DragElevationArrow takes its starting level from
    // where the arrow stands. A plain click without movement therefore sets the clicked level.
    PlaceArrow(pane, level);
    ShowWindow(gElevationArrow, SW_SHOWNA);
    DragElevationArrow(gElevationArrow, message, position);
}

void DragElevationArrow(HWND arrow, UINT, POINT)
{
    HWND pane = arrow ? GetParent(arrow) : nullptr;
    DesignDocument* design = gCurrentDesign;
    if (!pane || !design || !design->settings) return;
    DesignSettings* settings = design->settings;
    const float unit = LevelUnit(pane);
    RECT armed;
    GetWindowRect(arrow, &armed);
    MapWindowPoints(nullptr, pane, (POINT*)&armed, 2);
    // The 6 pixels PlaceArrow took off are added back, so rounding returns the level the arrow was
    // placed at.
    int level = ClampLevel((int)std::lround((armed.top + 6) / unit));
    const HCURSOR previous = GetCursor();
    while (MouseButtonsDown() != 0) {
        POINT at;
        GetCursorPos(&at);
        ScreenToClient(pane, &at);
        // The level changes once the pointer is more than half a level away, which keeps the arrow
        // steady near a boundary. Beyond the ends of the scale it is held by ClampLevel.
        if (std::fabs(at.y / unit - level) > 0.5f) {
            const int now = ClampLevel((int)std::lround(at.y / unit));
            if (now != level) {
                level = now;
                PlaceArrow(pane, level);
                // The loop handles no messages, so the strip uncovered by the arrow and the
                // arrow's new number are painted directly.
                UpdateWindow(pane);
                PaintElevationArrow(arrow, level);
            }
        }
        Sleep(5);
    }
    SetCursor(previous);
    gElevationArrowPosition = level;
    const bool metric = settings->unitSystem == kUnitSystemMetric;
    // Holds metres when the design is metric, in spite of the name.
    const float feet = (float)(kRestLevel - level);
    // The flag first means that the slider stands for the working elevation, stored in inches:
    // level 17 in feet gives 5 and stores 60. No object is moved in this case.
    if (settings->selectionElevation.first) {
        settings->workingElevation = metric ? MetresToInches(feet) : feet * 12.0f;
    } else {
        // gElevationValue is in feet in both unit systems, so metres go to inches and are then
        // divided by 12.
        gElevationValue = metric ? MetresToInches(feet) / 12.0f : feet;
        // A valid merged elevation is changed without asking. Otherwise one value is about to
        // replace what the selection has, so the user confirms it first, and a refusal hides the
        // arrow.
        bool apply = settings->selectionElevation.valid != 0;
        if (!apply) {
            apply = ShowMessageBox("This new elevation setting will be applied to all objects "
                                   "that are currently selected.  Are you sure you want to move "
                                   "all selected objects to this new elevation?",
                                   gCaption, MB_TASKMODAL | MB_ICONQUESTION | MB_YESNO)
                    == IDYES;
            if (!apply) ShowWindow(arrow, SW_HIDE);
        }
        if (apply) ApplyCommandToSelection(design->firstLayer, kCmdSetElevation, (intptr_t)settings);
    }
    // The merged record is started afresh from the settings and then filled in by the selection,
    // in that order, so it shows the state after the change or the refusal.
    FillElevationFromSettings(settings, &settings->selectionElevation);
    ApplyCommandToSelection(design->firstLayer, kObjMergeElevation, (intptr_t)settings);
    MergedElevation record = settings->selectionElevation;
    ShowMergedElevation(&record);
    if (gRenderWindow) RedrawWindow(gRenderWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PushUndoStep("Elevation Slider");
}

LRESULT CALLBACK ElevationPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        gElevationPane = window;
        RECT client;
        GetClientRect(window, &client);
        // The same placing as in PlaceArrow, written out because the arrow window does not exist
        // yet.
        const int y = client.top + (int)std::lround(gElevationArrowPosition * LevelUnit(window)) - 6;
        gElevationArrow = CreateWindowExA(0, "ElevationArrowClass", nullptr, WS_CHILD | WS_VISIBLE,
                                          client.left, y, 20, 13, window, (HMENU)1,
                                          (HINSTANCE)GetWindowLongPtrA(window, GWLP_HINSTANCE),
                                          nullptr);
        if (gElevationArrow) AddWindowToolTip(window, gElevationArrow, "Elevation Slider", true);
        if (gElevationArrow) {
            SetWindowPos(gElevationArrow, HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            ShowWindow(gElevationArrow, SW_SHOWNA);
            UpdateWindow(gElevationArrow);
        }
        return 0;
    }
    case WM_PAINT:
        PaintElevationPane(window);
        return 0;
    case WM_NCDESTROY:
        if (gElevationPane == window) gElevationPane = nullptr;
        break;
    default:
        // A press on the pane first brings the arrow to the pointer; a press on the arrow itself
        // starts dragging directly.
        if (HandleSliderInput(window, message, wParam, lParam, MoveArrowToClick)) return 0;
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ElevationArrowWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        if (!gArrowFont) {
            LOGFONTA font = {};
            font.lfHeight = 9;
            lstrcpynA(font.lfFaceName, "Arial", LF_FACESIZE);
            gArrowFont = CreateFontIndirectA(&font);
        }
        if (HDC dc = GetDC(window)) {
            if (gArrowFont) SelectObject(dc, gArrowFont);
            SetBkMode(dc, TRANSPARENT);
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            // PaintElevationArrow relies on this alignment to place its number. It carries over to
            // later GetDC calls only if the window class keeps its DC.
            SetTextAlign(dc, TA_CENTER | TA_UPDATECP);
            ReleaseDC(window, dc);
        }
        return 0;
    }
    case WM_PAINT:
        // PaintElevationArrow does not use BeginPaint, so the window is validated here; otherwise
        // Windows would go on sending WM_PAINT.
        ValidateRect(window, nullptr);
        PaintElevationArrow(window, gElevationArrowPosition);
        return 0;
    case WM_NCDESTROY:
        // The handle is cleared first, and the font is deleted just when no other arrow has taken
        // its place, as that one would still be using it.
        if (gElevationArrow == window) gElevationArrow = nullptr;
        if (gArrowFont && !gElevationArrow) {
            DeleteObject(gArrowFont);
            gArrowFont = nullptr;
        }
        break;
    default:
        if (HandleSliderInput(window, message, wParam, lParam, DragElevationArrow)) return 0;
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void RefreshUnitPanes()
{
    // Libraries that do not depend on the units need no refresh, and the variant list is left
    // alone as well.
    for (int16_t command : kUnitFreeLibraries)
        if (gLibraryCommand == command) return;
    const bool libraryShown = gLibraryPane && IsWindowVisible(gLibraryPane);
    if (gLibraryCommand == kLibraryTemplates) {
        if (libraryShown) RefillLibraryPane();
    } else if (gLibraryCommand == kLibraryCustomTextures) {
        if (libraryShown) ListCustomTextures();
    } else {
        // Forgetting the command lets the next choice of the same library get past the early
        // return in SwitchToolbarLibrary and list it again in the new units.
        gLibraryCommand = -1;
        if (gToolVariantList && IsWindowVisible(gToolVariantList)) LayOutToolVariants(gToolVariantList);
    }
}
