// Colours of the design: the palette of sixteen swatches with the standard
// colour chooser behind it, the swatch dialog of one settings colour, and
// the painters of the colour samples in the dialogs.
#include "dialogs/dialogs.h"

#include "model/model.h"
#include "resource.h"
#include "ui/ui.h"

#include <commdlg.h>

#include <cstring>

// Holds the three 16-bit channels of the swatch clicked last. InitPalette resets it each time the
// palette opens, and ShowColourPaletteDialog copies it out once the dialog has ended.
uint16_t gPaletteColour[3] = { 0, 0, 0 };
// The control id of the framed swatch, not an index. It is used to look up a colour, so it must
// stay within the swatch ids.
int16_t gPaletteSwatch = IDC_PALETTE_SWATCH_FIRST;

namespace {

// 16-bit channels are 8-bit ones times 257.
const int kChannelScale = 257;

// The swatches 3..18, as 16-bit channels.
const uint16_t kSwatches[16][3] = {
    { 63993, 62194, 54227 }, { 57568, 44718, 25700 }, { 45232, 31868, 7710 },
    { 62708, 48316, 38807 }, { 65535, 65535, 41634 }, { 35209, 49601, 17476 },
    { 61166, 54998, 43176 }, { 49601, 65535, 57568 }, { 0, 49601, 57568 },
    { 65535, 65535, 65535 }, { 51143, 39835, 28784 }, { 43690, 23130, 0 },
    { 22359, 44718, 41634 }, { 30069, 35209, 44718 }, { 51143, 35723, 20303 },
    { 65535, 54227, 49344 },
};

// The index is not checked: callers pass an id that IsSwatch accepted, a loop over the swatch ids,
// or gPaletteSwatch.
const uint16_t* SwatchColour(int id)
{
    return kSwatches[id - IDC_PALETTE_SWATCH_FIRST];
}

bool IsSwatch(int id)
{
    return id >= IDC_PALETTE_SWATCH_FIRST && id <= IDC_PALETTE_SWATCH_LAST;
}

// Dividing by 257 undoes the widening to 16 bits: the first swatch, 63993, 62194, 54227, becomes
// 249, 242, 211. PALETTERGB lets a palette display match the colour against the context's logical
// palette.
COLORREF PaletteColorRef(const uint16_t* colour)
{
    return PALETTERGB(colour[0] / kChannelScale, colour[1] / kChannelScale,
                      colour[2] / kChannelScale);
}

// The rectangle filled with the colour, edged by the context's pen (a
// one-pixel black line by default).
void DrawSwatch(HDC dc, const RECT& r, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    if (!brush) return;
    HGDIOBJ old = SelectObject(dc, brush);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    // The brush has to leave the context before it is deleted, as GDI does not delete an object
    // that is still selected.
    SelectObject(dc, old);
    DeleteObject(brush);
}

// A 3-pixel black frame, unfilled, one pixel inside the rectangle.
void DrawSwatchFrame(HDC dc, RECT r)
{
    // The pen is centred on the outline, so the inset keeps all three pixels inside. For a control
    // 30 pixels wide the lines centre on 1 and 28 and cover 0 to 2 and 27 to 29. The rectangle is
    // a copy, so the caller's stays as it was.
    InflateRect(&r, -1, -1);
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    if (!pen) return;
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // The hollow brush keeps the swatch's colour visible inside the frame. It is a stock object
    // and needs no deletion.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

// The swatch dialog's colour while it is open.
uint16_t gSwatchWorking[3] = {};

void PaintPalette(HWND dialog)
{
    for (int id = IDC_PALETTE_SWATCH_FIRST; id <= IDC_PALETTE_SWATCH_LAST; id++)
        PaintColourSwatch(dialog, id, PaletteColorRef(SwatchColour(id)));
    // The frame comes last, because filling a swatch would paint over it.
    PaintSwatchFrame(dialog, gPaletteSwatch);
}

// The dialog's own paint: its background, then the controls named.
void PaintDialogItself(HWND dialog)
{
    PAINTSTRUCT paint;
    // BeginPaint validates the update region even though nothing is drawn here; without it
    // WM_PAINT would keep coming back.
    if (BeginPaint(dialog, &paint)) EndPaint(dialog, &paint);
}

// Each opening starts at the first swatch, so OK without a click yields that swatch's colour, not
// the one the caller passed in.
BOOL InitPalette(HWND, DesignSettings*)
{
    memcpy(gPaletteColour, SwatchColour(IDC_PALETTE_SWATCH_FIRST), sizeof gPaletteColour);
    gPaletteSwatch = IDC_PALETTE_SWATCH_FIRST;
    return TRUE;
}

// A swatch: its colour becomes the palette's and the frame moves to it;
// "another colour" ends the dialog with 2, for the colour chooser.
void PaletteClick(HWND dialog, int id, DesignSettings*)
{
    if (IsSwatch(id)) {
        // Filling the old swatch again is what removes its frame, so this must run while
        // gPaletteSwatch still names it.
        PaintColourSwatch(dialog, gPaletteSwatch, PaletteColorRef(SwatchColour(gPaletteSwatch)));
        memcpy(gPaletteColour, SwatchColour(id), sizeof gPaletteColour);
        gPaletteSwatch = (int16_t)id;
        PaintSwatchFrame(dialog, id);
    } else if (id == IDC_PALETTE_OTHER) {
        // Distinct from OK, which ends with 1, and from Cancel, which RunDialogProcedure ends with
        // 0.
        EndDialog(dialog, 2);
    }
}

INT_PTR PaletteMessage(HWND dialog, UINT message, WPARAM, LPARAM lParam, DesignSettings*)
{
    if (message == WM_PAINT) {
        PaintDialogItself(dialog);
        PaintPalette(dialog);
        return TRUE;
    }
    if (message != WM_DRAWITEM) return FALSE;
    // A swatch that paints itself shows the same as the dialog's paint.
    const DRAWITEMSTRUCT* item = (const DRAWITEMSTRUCT*)lParam;
    if (!item || !IsSwatch((int)item->CtlID)) return FALSE;
    DrawSwatch(item->hDC, item->rcItem, PaletteColorRef(SwatchColour((int)item->CtlID)));
    // Drawn after the fill, and only on the chosen swatch, so a swatch repainted alone keeps its
    // frame.
    if ((int)item->CtlID == gPaletteSwatch) DrawSwatchFrame(item->hDC, item->rcItem);
    return TRUE;
}

COLORREF SwatchWorkingColour()
{
    return RGB(gSwatchWorking[0] / kChannelScale, gSwatchWorking[1] / kChannelScale,
               gSwatchWorking[2] / kChannelScale);
}

BOOL InitSwatch(HWND, DesignSettings* settings)
{
    // The dialog works on a copy, so Cancel leaves the settings untouched; ConfirmSwatch writes
    // the copy back on OK.
    memcpy(gSwatchWorking, settings->swatchColor, sizeof gSwatchWorking);
    return TRUE;
}

void SwatchClick(HWND dialog, int id, DesignSettings* settings)
{
    // PickColour changes the working colour only when it returns true, so a cancelled choice needs
    // no repaint.
    if (id == IDC_SWATCH_BUTTON && PickColour(dialog, settings, gSwatchWorking))
        InvalidateRect(GetDlgItem(dialog, IDC_SWATCH_BUTTON), nullptr, TRUE);
}

void ConfirmSwatch(HWND, DesignSettings* settings)
{
    memcpy(settings->swatchColor, gSwatchWorking, sizeof gSwatchWorking);
}

INT_PTR SwatchMessage(HWND dialog, UINT message, WPARAM, LPARAM lParam, DesignSettings*)
{
    if (message == WM_PAINT) {
        PaintDialogItself(dialog);
        PaintColourSwatch(dialog, IDC_SWATCH_BUTTON, SwatchWorkingColour());
        return TRUE;
    }
    if (message != WM_DRAWITEM) return FALSE;
    const DRAWITEMSTRUCT* item = (const DRAWITEMSTRUCT*)lParam;
    if (!item || item->CtlID != IDC_SWATCH_BUTTON) return FALSE;
    DrawSwatch(item->hDC, item->rcItem, SwatchWorkingColour());
    return TRUE;
}

// There is no confirm step: PaletteClick has already stored the colour by the time OK ends the
// dialog.
const DialogBehaviour kPaletteDialog = { InitPalette, PaletteClick, nullptr, PaletteMessage };
const DialogBehaviour kSwatchDialog = { InitSwatch, SwatchClick, ConfirmSwatch, SwatchMessage };

}  // namespace

void PaintColourSwatch(HWND dialog, int id, COLORREF colour)
{
    HWND control = dialog ? GetDlgItem(dialog, id) : nullptr;
    if (!control) return;
    RECT r;
    GetClientRect(control, &r);
    if (HDC dc = GetDC(control)) {
        DrawSwatch(dc, r, colour);
        ReleaseDC(control, dc);
    }
    // Drops the control's own pending paint, which would otherwise follow and draw over the
    // swatch.
    ValidateRect(control, nullptr);
}

// Adds the frame to what the control already shows, so the swatch has to be painted first.
void PaintSwatchFrame(HWND dialog, int id)
{
    HWND control = dialog ? GetDlgItem(dialog, id) : nullptr;
    if (!control) return;
    RECT r;
    GetClientRect(control, &r);
    if (HDC dc = GetDC(control)) {
        DrawSwatchFrame(dc, r);
        ReleaseDC(control, dc);
    }
}

bool ChooseFullColour(HWND owner, const uint16_t* colour, COLORREF* chosen)
{
    if (!colour || !chosen) return false;
    CHOOSECOLORA choice = {};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = owner ? owner : gFrameWindow;
    choice.hInstance = (HWND)gProgramInstance;
    // CC_RGBINIT below makes the chooser start from this colour.
    choice.rgbResult =
        RGB(colour[0] / kChannelScale, colour[1] / kChannelScale, colour[2] / kChannelScale);
    // The chooser writes the user's custom colours back into this array, so they are there the
    // next time it opens.
    choice.lpCustColors = gCustomColors;
    choice.Flags = CC_RGBINIT | CC_FULLOPEN;
    // False covers both Cancel and a chooser that failed to open; the caller's colour is not
    // written then.
    if (!ChooseColorA(&choice)) return false;
    *chosen = choice.rgbResult;
    return true;
}

// The colour is copied out whatever the result, even after Cancel, so a caller must look at the
// result before using it. The settings are only checked for null here; the dialog procedure
// fetches its own through DialogSettings.
INT_PTR ShowColourPaletteDialog(DesignSettings* settings, uint16_t* colour, HWND owner)
{
    if (!settings) return 0;
    const INT_PTR result = RunDialogOwnedBy(IDD_COLOUR_PALETTE, ColourPaletteDlgProc, owner);
    if (colour) memcpy(colour, gPaletteColour, sizeof gPaletteColour);
    return result;
}

bool PickColour(HWND owner, DesignSettings* settings, uint16_t* colour)
{
    if (!colour || !settings) return false;
    uint16_t work[3];
    // The palette dialog overwrites the array it is given, so it gets a scratch copy and the
    // caller's colour survives a Cancel.
    memcpy(work, colour, sizeof work);
    const INT_PTR result = ShowColourPaletteDialog(settings, work, owner);
    if (result == 2) {
        COLORREF chosen;
        // Starts from the caller's colour, not from work, which now holds a palette swatch.
        if (!ChooseFullColour(owner, colour, &chosen)) return false;
        // Multiplying by 257 spreads 0..255 over the full 16 bits: 255 becomes 65535, and dividing
        // by 257 later gives back exactly 255.
        colour[0] = (uint16_t)(GetRValue(chosen) * kChannelScale);
        colour[1] = (uint16_t)(GetGValue(chosen) * kChannelScale);
        colour[2] = (uint16_t)(GetBValue(chosen) * kChannelScale);
        return true;
    }
    if (result == IDOK) {
        memcpy(colour, work, sizeof work);
        return true;
    }
    // Reached on Cancel and when the dialog could not be opened; the caller's colour is unchanged.
    return false;
}

// Returns 1 after OK, when ConfirmSwatch has stored the colour in the current design's settings,
// and 0 after Cancel or without settings.
int ShowColourSwatchDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    return (int)RunDialog(IDD_COLOUR_SWATCH, ColourSwatchDlgProc);
}

INT_PTR CALLBACK ColourPaletteDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kPaletteDialog, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK ColourSwatchDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kSwatchDialog, dialog, message, wParam, lParam);
}
