// The pattern strip's buttons ("PatternPaneClass"): the line weight and
// line style popups and nine fill-pattern samples drawn in the design's
// colours. A choice changes the selected objects and what new objects get,
// and the strip shows the fill pattern chosen last in the design.
#include "panes/panes.h"

#include "ui/commands.h"
#include "model/model.h"
#include "plan/plan.h"
#include "ui/ui.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Paints a strip of small child-window buttons and carries out clicks on them, one window
// procedure serving each button. The procedure finds a button's ToolButton record through the
// window's extra bytes, and its tool id decides both what is drawn and what a click does. A click
// on a fill button writes the settings of the current design first and then invalidates the strip,
// because painting reads the chosen pattern back from those settings. The weight and style buttons
// open a menu instead, and gPatternPopupOpen is nonzero while it is up so that repaints keep the
// pressed look. Hovering is shared through gHoverButton and gHoverRect, which must be reset when
// the window goes away.
uint8_t gPatternPopupOpen = 0;

namespace {

// The fill ids must stay consecutive and in the order of kFillSamples, because the pattern is the
// id minus 902: button 905 stands for pattern 3.
enum : int16_t {
    kLineWeightButton = 900,
    kLineStyleButton = 901,
    kFirstFillButton = 902,
    kLastFillButton = 910,
};

// Must equal the number of fill ids, 910 - 902 + 1 = 9, since DrawPatternButton checks only the id
// range before the sample table is indexed.
const int kFillPatternCount = 9;

// The pointer sits at offset 0 of the window's extra bytes. It reads as null once
// ForgetPatternButton has cleared it, so callers have to allow for that.
ToolButton* ButtonRecord(HWND window)
{
    return (ToolButton*)GetWindowLongPtrA(window, 0);
}

// Scales 16-bit channels to the 8 bits of a COLORREF. Dividing by 257 maps the full range exactly,
// 65535 to 255 and 0 to 0, while 32768 gives 127.
COLORREF SettingsColour(const uint16_t channels[3])
{
    return RGB(channels[0] / 257, channels[1] / 257, channels[2] / 257);
}

// The sample brush of a fill pattern (1 to 8) and the brush origin its
// hatch starts from; pattern 0 has none.
struct FillSample {
    // Needed beside style because HS_HORIZONTAL is itself 0, so a zero style can't mean that there
    // is no hatch.
    bool hatched;
    int style;          // HS_* for a hatch
    bool foreground;    // solid brushes: the foreground (else the background)
    POINT origin;
};

const FillSample kFillSamples[kFillPatternCount] = {
    { false, 0, false, { 0, 0 } },
    { false, 0, false, { 0, 0 } },
    { false, 0, true, { 0, 0 } },
    { true, HS_FDIAGONAL, true, { 0, 0 } },
    { true, HS_BDIAGONAL, true, { 2, 0 } },
    { true, HS_DIAGCROSS, true, { 1, 2 } },
    { true, HS_HORIZONTAL, true, { 0, 5 } },
    { true, HS_VERTICAL, true, { 5, 0 } },
    { true, HS_CROSS, true, { 5, 5 } },
};

// The fill pattern chosen last in the current design: its strip style's
// pattern when one was chosen, else 0; -1 without a design.
int ChosenFillPattern()
{
    // The value -1 equals no button's pattern, so without a design no sample is framed; the 0
    // below frames the first one.
    if (!gCurrentDesign) return -1;
    const DesignSettings* s = gCurrentDesign->settings;
    if (!s || !s->drawingStyle.fillPatternValid) return 0;
    return s->drawingStyle.fillPattern;
}

// Patterns 0 to 2 appear as two overlapping boxes, the front one 5 pixels right and 4 down, and
// the hatches as a single box over the whole area. The pattern must be 0 to 8. Pen and brush are
// put back before returning, so the caller's DC keeps its own objects.
void DrawSample(HDC dc, int pattern, RECT s, COLORREF foreground, COLORREF background)
{
    HPEN pen = CreatePen(PS_SOLID, 0, foreground);
    if (!pen) return;
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const RECT back = { s.left, s.top, s.right - 5, s.bottom - 4 };
    const RECT front = { s.left + 5, s.top + 4, s.right, s.bottom };
    const FillSample& sample = kFillSamples[pattern];
    if (pattern == 0) {
        Rectangle(dc, back.left, back.top, back.right, back.bottom);
        Rectangle(dc, front.left, front.top, front.right, front.bottom);
    } else if (!sample.hatched) {
        Rectangle(dc, back.left, back.top, back.right, back.bottom);
        if (HBRUSH brush = CreateSolidBrush(sample.foreground ? foreground : background)) {
            SelectObject(dc, brush);
            Rectangle(dc, front.left, front.top, front.right, front.bottom);
            // A brush must not be deleted while a DC still has it selected, so the stock brush
            // takes its place first.
            SelectObject(dc, GetStockObject(NULL_BRUSH));
            DeleteObject(brush);
        }
    } else {
        // The origin is set before the brush is made, so the hatch starts
        // where the sample wants it.
        SetBrushOrgEx(dc, sample.origin.x, sample.origin.y, nullptr);
        if (HBRUSH brush = CreateHatchBrush(sample.style, foreground)) {
            // Transparent mode leaves the gaps between hatch lines showing the background already
            // filled in by DrawPatternButton; opaque mode would paint them in the DC's background
            // colour.
            const int oldMode = SetBkMode(dc, TRANSPARENT);
            SelectObject(dc, brush);
            Rectangle(dc, s.left, s.top, s.right, s.bottom);
            SelectObject(dc, GetStockObject(NULL_BRUSH));
            SetBkMode(dc, oldMode);
            DeleteObject(brush);
        }
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

// The null brush keeps the sample visible inside the frame, so this has to be drawn after the
// sample.
void FrameChosen(HDC dc, const RECT& client)
{
    HPEN pen = CreatePen(PS_SOLID, 2, GetSysColor(COLOR_HIGHLIGHT));
    if (!pen) return;
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, client.left + 3, client.top + 3, client.right, client.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

// "%ld pt" (or its translation) with the number; a translation without its
// place for the number falls back to the English text.
void FormatPoints(int points, char* text, size_t size)
{
    char digits[16];
    snprintf(digits, sizeof digits, "%d", points);
    const char* pattern = TranslateText("%ld pt");
    const char* place = strstr(pattern, "%ld");
    if (!place) {
        pattern = "%ld pt";
        place = pattern;
    }
    // The translation comes from a language file: it is copied, never used
    // as a format.
    snprintf(text, size, "%.*s%s%s", (int)(place - pattern), pattern, digits, place + 3);
}

// The settings must not be null. The caller owns the returned menu, which OpenPopup destroys; a
// null return means that it could not be created.
HMENU BuildWeightMenu(const DesignSettings* s)
{
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    struct Item {
        const char* text;
        int command;
        int16_t points;
    };
    // 5135 gives no line, 5136 a hairline (-1 points).
    const Item items[] = { { "None", kCmdLineWidthHairline, 0 },
                           { "Hairline", kCmdLineWidthMinus, -1 },
                           { "1 pt", kCmdLineWidth1, 1 },
                           { "2 pt", kCmdLineWidth1 + 1, 2 },
                           { "4 pt", kCmdLineWidth1 + 2, 4 },
                           { "6 pt", kCmdLineWidth1 + 3, 6 },
                           { "8 pt", kCmdLineWidth1 + 4, 8 } };
    // Without the valid flag the stored width means nothing, so no row is ticked.
    const bool flagged = s->drawingStyle.lineWidthValid != 0;
    const int16_t weight = s->drawingStyle.lineWidth;
    bool ticked = false;
    for (const Item& item : items) {
        const bool tick = flagged && weight == item.points;
        ticked = ticked || tick;
        AppendMenuA(menu, MF_STRING | (tick ? MF_CHECKED : 0), item.command,
                    TranslateText(item.text));
    }
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    char custom[64];
    if (s->customLineWidth == -1) snprintf(custom, sizeof custom, "%s", TranslateText("Hairline"));
    else FormatPoints(s->customLineWidth, custom, sizeof custom);
    // The custom row is ticked only if no fixed row matched, so at most one row has a tick. With
    // weight and custom width both 2, "2 pt" gets it; with both 3, the custom row does.
    const bool customTick = flagged && !ticked && weight == s->customLineWidth;
    AppendMenuA(menu, MF_STRING | (customTick ? MF_CHECKED : 0), kCmdLineWidthCustom, custom);
    AppendMenuA(menu, MF_STRING, kCmdShapeLineWidth, TranslateText("Other..."));
    return menu;
}

// Ownership is as for BuildWeightMenu. The rows don't follow the style numbers: 12 comes last, and
// 11 has no row, so a design with style 11 shows no tick.
HMENU BuildStyleMenu(const DesignSettings* s)
{
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    struct Item {
        const char* text;
        int command;
        int16_t style;
    };
    // The texts draw the lines; they are not translated.
    const Item items[] = { { "______________", kCmdLineStyle6, 6 },
                           { "______ _ ______", kCmdLineStyle6 + 1, 7 },
                           { "_____ _  _ _____", kCmdLineStyle6 + 2, 8 },
                           { "____  ____  ____", kCmdLineStyle6 + 3, 9 },
                           { "__  __  __  __  __", kCmdLineStyle6 + 4, 10 },
                           { "_   _   _    _   _   _", kCmdLineStyle13, 13 },
                           { "___ _ ____ _ ___", kCmdLineStyle14, 14 },
                           { "__  _  _  ___  _  _", kCmdLineStyle12, 12 } };
    const bool flagged = s->drawingStyle.lineStyleValid != 0;
    for (const Item& item : items) {
        const bool tick = flagged && s->drawingStyle.lineStyle == item.style;
        AppendMenuA(menu, MF_STRING | (tick ? MF_CHECKED : 0), item.command, item.text);
    }
    return menu;
}

// The popup under the button; its choice reaches the frame as a command.
void OpenPopup(HDC dc, const ToolButton* button, HWND window, HMENU menu)
{
    RECT edge;
    GetClientRect(window, &edge);
    InflateRect(&edge, -1, -1);
    // Set before the menu opens because TrackPopupMenu runs its own message loop until the menu
    // closes, and the button may be repainted during that time.
    gPatternPopupOpen = 1;
    DrawSunkenEdge(window, dc, &edge);
    if (menu) {
        // TrackPopupMenu wants screen coordinates, so the button's lower left corner is converted
        // first.
        POINT corner = { edge.left, edge.bottom };
        ClientToScreen(window, &corner);
        TrackPopupMenu(menu, TPM_LEFTALIGN, corner.x - 1, corner.y - 1, 0, gFrameWindow, nullptr);
        DestroyMenu(menu);
    }
    // Cleared before the redraw, so that later paints through DrawPatternButtonState no longer add
    // the sunken edge.
    gPatternPopupOpen = 0;
    DrawPatternButton(dc, button, window);
}

// The paint callback: the button itself comes first and the edges go on top of it. A chosen fill
// button gets no raised edge under the mouse, as its frame already marks it.
void DrawPatternButtonState(HWND window, HDC dc)
{
    const ToolButton* button = ButtonRecord(window);
    RECT edge;
    GetClientRect(window, &edge);
    InflateRect(&edge, -1, -1);
    // Fill buttons have their edge one pixel further in at the left and top: a 24 by 24 client
    // area gives 2,2 to 23,23 rather than 1,1 to 23,23.
    if (button && button->toolId > kLineStyleButton) {
        edge.left++;
        edge.top++;
    }
    const int chosen = DrawPatternButton(dc, button, window);
    if (window == gHoverButton && !chosen) DrawRaisedEdge(window, dc, &edge);
    if (gPatternPopupOpen && button
        && (button->toolId == kLineWeightButton || button->toolId == kLineStyleButton))
        DrawSunkenEdge(window, dc, &edge);
}

void HoverPatternButton(HWND window)
{
    // Mouse moves arrive constantly, so a button that is already highlighted returns here without
    // repainting.
    if (!gHoverEnabled || !gPlanWindow || gHoverButton == window) return;
    // The old highlight is cleared while gHoverButton still names the previous button. The new
    // handle must be stored before RedrawWindow, which paints at once and compares against it.
    ClearHoverHighlight();
    gHoverButton = window;
    GetClientRect(window, &gHoverRect);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The window owns its record and the record its bitmap. The record is released with free, so it
// has to come from the malloc family.
void ForgetPatternButton(HWND window)
{
    if (ToolButton* button = ButtonRecord(window)) {
        if (button->bitmap) DeleteObject(button->bitmap);
        free(button);
    }
    // Clearing the slot makes later lookups return null instead of the freed record.
    SetWindowLongPtrA(window, 0, 0);
    // A stale handle here would make the hover code go on treating the destroyed window as
    // highlighted.
    if (gHoverButton == window) {
        gHoverButton = nullptr;
        SetRectEmpty(&gHoverRect);
    }
}

}  // namespace

// Returns 1 only when the chosen frame was drawn, which DrawPatternButtonState uses to leave out
// the raised edge. The popup buttons return 0 after their bitmap.
int DrawPatternButton(HDC dc, const ToolButton* button, HWND window)
{
    if (!dc || !button || !window) return 0;
    DrawToolButtonBitmap(dc, button, window);
    if (button->toolId < kFirstFillButton || button->toolId > kLastFillButton) return 0;
    const int pattern = button->toolId - kFirstFillButton;

    // Black on white is used when there is no design to take colours from.
    COLORREF foreground = RGB(0, 0, 0), background = RGB(255, 255, 255);
    if (gCurrentDesign && gCurrentDesign->settings) {
        foreground = SettingsColour(gCurrentDesign->settings->foregroundColor);
        background = SettingsColour(gCurrentDesign->settings->backgroundColor);
    }
    RECT client;
    GetClientRect(window, &client);
    // For a 24 by 24 client area the filled square is 3,3 to 23,23, and the sample, two pixels
    // further in on each side, is 5,5 to 21,21.
    RECT s = { client.left + 3, client.top + 3, client.right - 1, client.bottom - 1 };
    if (HBRUSH brush = CreateSolidBrush(background)) {
        FillRect(dc, &s, brush);
        DeleteObject(brush);
    }
    if (HPEN light = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNHIGHLIGHT))) {
        HGDIOBJ old = SelectObject(dc, light);
        // FillRect leaves out the right and bottom coordinates, so these light lines run just
        // outside the filled square.
        MoveToEx(dc, s.left - 1, s.bottom, nullptr);
        LineTo(dc, s.right + 1, s.bottom);
        MoveToEx(dc, s.right, s.top - 1, nullptr);
        LineTo(dc, s.right, s.bottom);
        SelectObject(dc, old);
        DeleteObject(light);
    }
    InflateRect(&s, -2, -2);
    DrawSample(dc, pattern, s, foreground, background);

    if (pattern != ChosenFillPattern()) return 0;
    FrameChosen(dc, client);
    return 1;
}

// The two unnamed coordinates are not used, since the tool id alone decides the action.
void HandlePatternButtonClick(HDC dc, const ToolButton* button, HWND window, int, int)
{
    if (!gCurrentDesign || !gPlanWindow) {
        const int answer = ShowMessageBox(
            TranslateText("No design windows are open.  To use this option, you must either open "
                          "an existing design, or create a new design window.  Would you like to "
                          "create a new design window?"),
            gCaption, MB_TASKMODAL | MB_ICONQUESTION | MB_YESNO);
        // SendMessage returns after the frame has handled the command. The click ends here even
        // then, so the user has to press the button again to apply a choice to the new design.
        if (answer == IDYES && gFrameWindow)
            SendMessageA(gFrameWindow, WM_COMMAND, kCmdNewDesign, 0);
        return;
    }
    DesignSettings* s = gCurrentDesign->settings;
    if (!s || !button || !dc) return;
    const int16_t tool = button->toolId;
    if (tool == kLineWeightButton) {
        OpenPopup(dc, button, window, BuildWeightMenu(s));
    } else if (tool == kLineStyleButton) {
        OpenPopup(dc, button, window, BuildStyleMenu(s));
    } else if (tool >= kFirstFillButton && tool <= kLastFillButton) {
        // The pattern goes to three places: the global, the existing objects, and the design's
        // style together with its valid flag. Without the flag ChosenFillPattern would report 0
        // and the wrong sample would be framed.
        gCurrentFillPattern = (int16_t)(tool - kFirstFillButton);
        ApplyCommandToAllObjects(gCurrentDesign->firstLayer, 1, kObjFillPattern,
                                 gCurrentFillPattern);
        s->drawingStyle.fillPattern = gCurrentFillPattern;
        s->drawingStyle.fillPatternValid = 1;
    }
    InvalidatePlanView();
    // The whole strip is redrawn, not just this button, because the previously chosen sample has
    // to lose its frame.
    RedrawWindow(GetParent(window), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void ForwardPatternClick(HDC dc, const ToolButton* button, HWND window, int x, int y)
{
    HandlePatternButtonClick(dc, button, window, x, y);
}

LRESULT CALLBACK PatternPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Relayed before the switch, so tooltips also see the messages that return early below.
    RelayToolTipMessage(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_PAINT:
        PaintWholeButton(window, DrawPatternButtonState);
        return 0;
    case WM_PRINTCLIENT:
        // The caller supplies the DC here, and the background is erased only if the flags ask for
        // it.
        DrawWholeButton(window, (HDC)wParam, DrawPatternButtonState, (lParam & PRF_ERASEBKGND) != 0);
        return 1;
    case WM_NCPAINT:
        // A window without a frame skips the default non-client painting.
        if (!HasFrame(window)) return 0;
        break;
    case WM_KEYDOWN:
        gFrameHooks.handleDesignKey(wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        HoverPatternButton(window);
        return 0;
    case WM_LBUTTONDOWN: {
        // Raises the strip above its siblings without activating it.
        SetWindowPos(GetParent(window), HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        HDC dc = GetWindowDC(window);
        // The casts to short keep the sign of coordinates left of or above the window.
        ForwardPatternClick(dc, ButtonRecord(window), window, (short)LOWORD(lParam),
                            (short)HIWORD(lParam));
        if (dc) ReleaseDC(window, dc);
        return 0;
    }
    // The last message a window gets, so nothing can need the record afterwards; default handling
    // still follows.
    case WM_NCDESTROY:
        ForgetPatternButton(window);
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// ---- routines nothing calls --------------------------------------------------------

void DrawPaletteCellFrame(HWND window, int cell)
{
    if (!window || cell < 0) return;
    if (cell == 0) cell = 1;
    const int index = cell - 1;
    const int left = 1 + (index % 8) * 15, top = 54 + (index / 8) * 15;
    HDC dc = GetDC(window);
    if (!dc) return;
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // Four nested one-pixel squares, 15, 13, 11 and 9 pixels wide: the outer and inner ones black,
    // the middle two in the caption colour.
    for (int ring = 0; ring < 4; ring++) {
        const bool caption = ring == 1 || ring == 2;
        HPEN pen = CreatePen(PS_SOLID, 1, caption ? GetSysColor(COLOR_ACTIVECAPTION) : RGB(0, 0, 0));
        if (!pen) continue;
        HGDIOBJ oldPen = SelectObject(dc, pen);
        Rectangle(dc, left + ring, top + ring, left + 15 - ring, top + 15 - ring);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    SelectObject(dc, oldBrush);
    ReleaseDC(window, dc);
}

// Fills a box with a bitmap resource as the brush and outlines it in the design's foreground
// colour. If the bitmap or pen can't be made, a hollow box or a black outline is drawn instead.
void DrawStyleSample(HWND window, int bitmap)
{
    const DesignSettings* s = CurrentDesignSettings();
    if (!window || !s) return;
    HBITMAP pattern = (HBITMAP)LoadImageA(gResourceInstance, MAKEINTRESOURCEA(bitmap),
                                          IMAGE_BITMAP, 0, 0, 0);
    HDC dc = GetDC(window);
    if (!dc) {
        if (pattern) DeleteObject(pattern);
        return;
    }
    const COLORREF foreground = SettingsColour(s->foregroundColor);
    const COLORREF background = SettingsColour(s->backgroundColor);
    HBRUSH brush = pattern ? CreatePatternBrush(pattern) : nullptr;
    const int width = s->shapeLineWidth > 0 ? s->shapeLineWidth : 1;
    HPEN pen = CreatePen(PS_SOLID, width, foreground);
    // A monochrome pattern brush takes its two colours from the DC's text and background colours,
    // so both are set before the box is drawn.
    const COLORREF oldText = SetTextColor(dc, foreground);
    const COLORREF oldBack = SetBkColor(dc, background);
    HGDIOBJ oldBrush = SelectObject(dc, brush ? (HGDIOBJ)brush : GetStockObject(NULL_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, pen ? (HGDIOBJ)pen : GetStockObject(BLACK_PEN));
    Rectangle(dc, 4, 4, 39, 28);
    // The old objects go back into the DC before the pen and brush are deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    if (pen) DeleteObject(pen);
    if (brush) DeleteObject(brush);
    if (pattern) DeleteObject(pattern);
    ReleaseDC(window, dc);
}
