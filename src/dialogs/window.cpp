// The window properties dialog: the window tool's shape, sizes, grille and
// flips, or those of an existing window.
#include "dialogs/dialogs.h"

#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/records.h"
#include "resource.h"
#include "scene/scene.h"
#include "ui/ui.h"

#include <cmath>
#include <initializer_list>
#include <cstring>

namespace {

// The offsets from IDC_WINDOW_STYLE_FIRST are also indexes into kRadioStyles: offset 3 is the
// entry kWindowQuarterRound.
const int kRadioDoubleHung = IDC_WINDOW_STYLE_FIRST;
const int kRadioCasement = IDC_WINDOW_STYLE_FIRST + 1;
const int kRadioQuarterRound = IDC_WINDOW_STYLE_FIRST + 3;
// The upper end of both scroll bars, and so the largest number of bars each way.
const int kGrilleMost = 4;
const float kThinnestTrim = 1.0f;
const int16_t kVerticalFlip = 1;

// The style each radio 3023..3041 sets.
const int16_t kRadioStyles[] = {
    kWindowRectangular,  kWindowRectangular,       kWindowHalfRound,  kWindowQuarterRound,
    kWindowArch,         kWindowQuarterArch,       kWindowChord,      kWindowQuarterChord,
    kWindowElliptical,   kWindowQuarterElliptical, kWindowDoubleChipCorner,
    kWindowChipCorner,   kWindowTrapezoid,         kWindowTriangle,   kWindowTriangleCorner,
    kWindowPentagon,     kWindowParallelogram,     kWindowOctagon,    kWindowCircle,
};
// ChooseStyle indexes the table by the radio's offset, so the table must reach as far as
// IDC_WINDOW_STYLE_LAST: nineteen entries for 3023..3041.
const int kRadioCount = (int)(sizeof kRadioStyles / sizeof kRadioStyles[0]);

// The mirrored codes of the styles that have one show their first code's
// radio.
const int16_t kMirroredStyles[][2] = {
    { kWindowQuarterArchPair, kWindowQuarterArch },
    { kWindowQuarterEllipticalPair, kWindowQuarterElliptical },
    { kWindowChipCornerPair, kWindowChipCorner },
    { kWindowTrapezoidPair, kWindowTrapezoid },
    { kWindowTriangleCornerPair, kWindowTriangleCorner },
    { kWindowParallelogramPair, kWindowParallelogram },
    { kWindowQuarterChordPair, kWindowQuarterChord },
};

// The radio that shows a style: a plain rectangle is "Double Hung" with its
// one middle bar and "Casement/Picture" with any other grille; codes with
// no radio of their own show as a quarter round.
int RadioOfStyle(int16_t style, int16_t columns, int16_t rows)
{
    // Both rectangle radios carry the same style, so only the bar counts can tell them apart.
    if (style == kWindowRectangular)
        return columns == kDoubleHungVerticalBars && rows == kDoubleHungHorizontalBars
            ? kRadioDoubleHung : kRadioCasement;
    // For example, kWindowTrapezoidPair turns into kWindowTrapezoid, which the search below finds
    // at index 12.
    for (const auto& pair : kMirroredStyles)
        if (style == pair[0]) style = pair[1];
    // Starts at 2 because the first two entries are the rectangles dealt with above.
    for (int i = 2; i < kRadioCount; i++)
        if (kRadioStyles[i] == style) return IDC_WINDOW_STYLE_FIRST + i;
    return kRadioQuarterRound;
}

struct WindowDialogValues {
    // Keeps a mirrored code as it came until a style radio is clicked, so OK without such a click
    // does not lose the mirroring.
    int16_t style;
    // Needed beside the style, since two radios stand for kWindowRectangular.
    int radio;
    int16_t columns, rows;
};
WindowDialogValues gWin = {};

// The grille controls belong to rectangles and the flip boxes to the other styles. Each of these
// two functions hides the other's set, so exactly one set is in view.
void ShowGrilleSet(HWND dialog)
{
    for (int id : { IDC_WINDOW_GRILLE_GROUP, IDC_WINDOW_PREVIEW, IDC_WINDOW_COLUMNS_BAR,
                    IDC_WINDOW_ROWS_BAR })
        ShowField(dialog, id);
    HideField(dialog, IDC_WINDOW_FLIP_H);
    HideField(dialog, IDC_WINDOW_FLIP_V);
}

void ShowFlipSet(HWND dialog)
{
    for (int id : { IDC_WINDOW_GRILLE_GROUP, IDC_WINDOW_PREVIEW, IDC_WINDOW_COLUMNS_BAR,
                    IDC_WINDOW_ROWS_BAR })
        HideField(dialog, id);
    ShowField(dialog, IDC_WINDOW_FLIP_H);
    ShowField(dialog, IDC_WINDOW_FLIP_V);
}

// Sets the bar to the count (the bar keeps it within 0..4) and gives back
// the count the bar holds.
int16_t SetBar(HWND dialog, int id, int count)
{
    HWND bar = GetDlgItem(dialog, id);
    // Without the control the count becomes 0.
    if (!bar) return 0;
    SetScrollPos(bar, SB_CTL, count, TRUE);
    return (int16_t)GetScrollPos(bar, SB_CTL);
}

BOOL InitWindowDialog(HWND dialog, DesignSettings* settings)
{
    // The ranges must be set before SetBar runs, because it reads back a position already cut to
    // the range: a setting of 7 comes back as 4.
    for (int id : { IDC_WINDOW_COLUMNS_BAR, IDC_WINDOW_ROWS_BAR })
        if (HWND bar = GetDlgItem(dialog, id)) SetScrollRange(bar, SB_CTL, 0, kGrilleMost, FALSE);
    gWin.columns = SetBar(dialog, IDC_WINDOW_COLUMNS_BAR, settings->windowGrilleColumns);
    gWin.rows = SetBar(dialog, IDC_WINDOW_ROWS_BAR, settings->windowGrilleRows);
    WriteFieldLength(dialog, IDC_WINDOW_HEIGHT, settings->windowHeight, 0);
    WriteFieldLength(dialog, IDC_WINDOW_ELEVATION, settings->windowElevation, 0);
    WriteFieldLength(dialog, IDC_WINDOW_TRIM, settings->windowTrimWidth, 0);
    WriteFieldLength(dialog, IDC_WINDOW_WIDTH, settings->windowWidth, 1);
    // The flip set is the starting state; a rectangle switches to the grille set further down.
    ShowFlipSet(dialog);
    SetCheckBox(dialog, IDC_WINDOW_FLIP_H, gWindowFlipH);
    SetCheckBox(dialog, IDC_WINDOW_FLIP_V, gWindowFlipV);
    gWin.style = settings->windowStyle;
    // Uses the counts the bars really hold, so it has to follow both SetBar calls.
    gWin.radio = RadioOfStyle(gWin.style, gWin.columns, gWin.rows);
    if (gWin.style == kWindowRectangular) ShowGrilleSet(dialog);
    CheckRadioInGroup(dialog, gWin.radio, IDC_WINDOW_STYLE_FIRST, IDC_WINDOW_STYLE_LAST);
    return TRUE;
}

// Sets the style and moves the check mark, changing the visible controls only when the choice
// crosses between rectangles and other shapes.
void ChooseStyle(HWND dialog, int radio)
{
    if (radio == kRadioDoubleHung || radio == kRadioCasement) {
        gWin.style = kWindowRectangular;
        if (radio == gWin.radio) return;
        CheckRadioInGroup(dialog, radio, IDC_WINDOW_STYLE_FIRST, IDC_WINDOW_STYLE_LAST);
        gWin.radio = radio;
        ShowGrilleSet(dialog);
        return;
    }
    // Tests the style chosen before, so it must come ahead of the assignment below.
    if (gWin.style == kWindowRectangular) ShowFlipSet(dialog);
    // Done even when the radio is already checked: clicking the radio shown for a mirrored style
    // replaces the mirrored code with the plain one.
    gWin.style = kRadioStyles[radio - IDC_WINDOW_STYLE_FIRST];
    if (radio == gWin.radio) return;
    CheckRadioInGroup(dialog, radio, IDC_WINDOW_STYLE_FIRST, IDC_WINDOW_STYLE_LAST);
    gWin.radio = radio;
}

// A scroll of one of the grille bars: a line or a page towards the end
// adds a bar, towards the start takes one away; the thumb sets the count.
void ScrollGrille(HWND dialog, HWND bar, int code, int position)
{
    // Both bars report here, and the control id tells which count to change; a scroll from another
    // control is ignored.
    const int id = GetDlgCtrlID(bar);
    int16_t* count = nullptr;
    if (id == IDC_WINDOW_COLUMNS_BAR) count = &gWin.columns;
    else if (id == IDC_WINDOW_ROWS_BAR) count = &gWin.rows;
    if (!count) return;
    int next;
    switch (code) {
    case SB_LINEDOWN:
    case SB_PAGEDOWN: next = *count + 1; break;
    case SB_LINEUP:
    case SB_PAGEUP: next = *count - 1; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = position; break;
    // Other codes, such as the end of a scroll, leave the count as it is.
    default: return;
    }
    *count = SetBar(dialog, id, next);
    // Invalidating the owner-drawn preview leads to a WM_DRAWITEM, where WindowMessage paints it
    // with the new counts.
    if (HWND preview = GetDlgItem(dialog, IDC_WINDOW_PREVIEW)) InvalidateRect(preview, nullptr, TRUE);
}

// The style goes into gWin and waits for ReadWindowDialog, while the flips are kept directly in
// their globals.
void WindowClick(HWND dialog, int id, DesignSettings*)
{
    if (id >= IDC_WINDOW_STYLE_FIRST && id <= IDC_WINDOW_STYLE_LAST) {
        ChooseStyle(dialog, id);
    } else if (id == IDC_WINDOW_FLIP_H) {
        gWindowFlipH = gWindowFlipH ? 0 : 1;
        SetCheckBox(dialog, id, gWindowFlipH);
    } else if (id == IDC_WINDOW_FLIP_V) {
        gWindowFlipV = gWindowFlipV ? 0 : 1;
        SetCheckBox(dialog, id, gWindowFlipV);
    }
}

void ReadWindowDialog(HWND dialog, DesignSettings* settings)
{
    settings->windowGrilleColumns = gWin.columns;
    settings->windowGrilleRows = gWin.rows;
    // Signs are dropped from all four lengths, so a width of -36 is taken as 36.
    settings->windowWidth = std::fabs(ReadFieldLength(dialog, IDC_WINDOW_WIDTH));
    settings->windowHeight = std::fabs(ReadFieldLength(dialog, IDC_WINDOW_HEIGHT));
    settings->windowElevation = std::fabs(ReadFieldLength(dialog, IDC_WINDOW_ELEVATION));
    settings->windowTrimWidth = std::fabs(ReadFieldLength(dialog, IDC_WINDOW_TRIM));
    // A trim of 0.5, or of 0, becomes 1.
    if (settings->windowTrimWidth < kThinnestTrim) settings->windowTrimWidth = kThinnestTrim;
    settings->windowStyle = gWin.style;
}

// The grille bars and the grille preview.
INT_PTR WindowMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, DesignSettings*)
{
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The low word is the scroll code and the high word the thumb position, which ScrollGrille
        // uses only for the two thumb codes.
        ScrollGrille(dialog, (HWND)lParam, LOWORD(wParam), (int16_t)HIWORD(wParam));
        return TRUE;
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* item = (const DRAWITEMSTRUCT*)lParam;
        // Owner-drawn items other than the preview are reported as not handled.
        if (!item || item->CtlID != IDC_WINDOW_PREVIEW) return FALSE;
        PaintGrillePreview(item->hDC, item->rcItem, gWin.columns, gWin.rows);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

const DialogBehaviour kWindowDialog = { InitWindowDialog, WindowClick, ReadWindowDialog,
                                        WindowMessage };

}  // namespace

// Draws a white pane in a black frame with evenly spaced bars. The rectangle is passed by value,
// so shrinking it does not affect the caller.
void PaintGrillePreview(HDC dc, RECT area, int columns, int rows)
{
    if (!dc) return;
    FillRect(dc, &area, (HBRUSH)GetStockObject(WHITE_BRUSH));
    HBRUSH black = (HBRUSH)GetStockObject(BLACK_BRUSH);
    FrameRect(dc, &area, black);
    // FrameRect draws one unit thick, so a second frame one unit further in doubles the border.
    // The bars are then laid out inside the shrunken area.
    InflateRect(&area, -1, -1);
    FrameRect(dc, &area, black);
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    // Without a pen the preview is left as an empty frame.
    if (!pen) return;
    HGDIOBJ old = SelectObject(dc, pen);
    const double width = area.right - area.left, height = area.bottom - area.top;
    for (int i = 1; i <= columns; i++) {
        // The bars split the width into columns + 1 equal panes: with left 0, width 100 and 3
        // columns they fall at 25, 50 and 75. Adding 0.5 rounds to the nearest pixel.
        const int x = (int)(area.left + i * width / (columns + 1) + 0.5);
        MoveToEx(dc, x, area.top, nullptr);
        LineTo(dc, x, area.bottom - 1);
    }
    for (int j = 1; j <= rows; j++) {
        const int y = (int)(area.top + j * height / (rows + 1) + 0.5);
        MoveToEx(dc, area.left, y, nullptr);
        LineTo(dc, area.right - 1, y);
    }
    // The pen has to be out of the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

INT_PTR CALLBACK WindowPropertiesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kWindowDialog, dialog, message, wParam, lParam);
}

int ShowWindowPropertiesDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    return (int)RunDialog(IDD_WINDOW, WindowPropertiesDlgProc);
}

void EditWindowProperties(DesignObject* window, DesignSettings* settings)
{
    // The kind is tested before kindData is read as a DoorWindowType, because the cast itself
    // checks nothing.
    if (!window || !settings || window->kind != kKindWindow || !window->kindData) return;
    DoorWindowType* record = (DoorWindowType*)window->kindData;
    settings->windowStyle = record->style;
    settings->windowGrilleColumns = record->verticalBars;
    settings->windowGrilleRows = record->horizontalBars;
    // Width, height and elevation are converted from page to design lengths here and back again
    // after OK; the trim width is copied unconverted both ways.
    settings->windowWidth = PageToDesignLength(record->width, settings, 0);
    settings->windowHeight = PageToDesignLength(record->height, settings, 0);
    settings->windowElevation = PageToDesignLength(record->elevation, settings, 0);
    gWindowFlipH = record->flipped ? 1 : 0;
    gWindowFlipV = record->swingFlags == kVerticalFlip ? 1 : 0;
    settings->windowTrimWidth = record->trimWidth;
    memcpy(settings->windowColor, window->penColor, sizeof settings->windowColor);

    // The window tool goes on with this window's values, whatever the answer.
    if (ShowWindowPropertiesDialog(settings) != IDOK) return;
    memcpy(window->penColor, settings->windowColor, sizeof window->penColor);
    record->style = settings->windowStyle;
    record->trimWidth = settings->windowTrimWidth;
    record->width = DesignToPageLength(settings->windowWidth, settings, 0);
    record->height = DesignToPageLength(settings->windowHeight, settings, 0);
    record->elevation = DesignToPageLength(settings->windowElevation, settings, 0);
    record->flipped = gWindowFlipH ? 1 : 0;
    record->swingFlags = gWindowFlipV ? kVerticalFlip : 0;
    if (record->elevation < 0.0f) record->elevation = 0.0f;
    record->verticalBars = settings->windowGrilleColumns;
    record->horizontalBars = settings->windowGrilleRows;
    // The wall that owns the window is refitted and refreshed, not the window alone. A window
    // without an owner just keeps its new values.
    if (DesignObject* wall = window->owner) {
        FitWallAttachments(wall);
        RefreshObject3D(wall);
    }
}
