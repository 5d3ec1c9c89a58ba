// The "Grid Properties" sheet: the spacings of the drawn grid and of the
// snap grid on one page, dots or lines with a live sample on the other. The
// sheet has no Apply button, and only the pages that were opened apply.
#include "dialogs/dialogs.h"

#include "model/model.h"
#include "resource.h"
#include "ui/ui.h"

#include <commctrl.h>
#include <prsht.h>

int16_t gGridStyleChoice = 0;

namespace {

// A spacing above 0 and up to 500 inches is taken; another is replaced by
// the usual spacing without a word.
const float kLargestSpacing = 500.0f;
const float kGridFallback = 36.0f;
const float kSnapFallback = 2.0f;
const int16_t kGridLines = 1;
const int16_t kGridDots = 2;
const int kSampleStep = 10;

float ReadSpacing(HWND page, int id, float fallback)
{
    const float value = ReadFieldLength(page, id);
    return value > 0.0f && value <= kLargestSpacing ? value : fallback;
}

// Tells the sheet that the page took its values.
INT_PTR Applied(HWND page)
{
    SetWindowLongPtrA(page, DWLP_MSGRESULT, PSNRET_NOERROR);
    return TRUE;
}

bool IsApply(LPARAM lParam)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    return header && header->code == (UINT)PSN_APPLY;
}

void PaintGridSample(const DRAWITEMSTRUCT* item)
{
    if (!item || !item->hDC || !item->hwndItem || item->itemAction == ODA_FOCUS) return;
    RECT r;
    GetClientRect(item->hwndItem, &r);
    FillRect(item->hDC, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
    FrameRect(item->hDC, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    HGDIOBJ previous = SelectObject(item->hDC, GetStockObject(BLACK_PEN));
    if (gGridStyleChoice == kGridLines) {
        for (int y = r.top; y < r.bottom; y += kSampleStep) {
            MoveToEx(item->hDC, r.left, y, nullptr);
            LineTo(item->hDC, r.right, y);
        }
        for (int x = r.left; x < r.right; x += kSampleStep) {
            MoveToEx(item->hDC, x, r.top, nullptr);
            LineTo(item->hDC, x, r.bottom);
        }
    } else if (gGridStyleChoice == kGridDots) {
        for (int y = r.top; y < r.bottom; y += kSampleStep)
            for (int x = r.left; x < r.right; x += kSampleStep) {
                MoveToEx(item->hDC, x, y, nullptr);
                LineTo(item->hDC, x + 1, y);
            }
    }
    SelectObject(item->hDC, previous);
}

}  // namespace

INT_PTR CALLBACK GridSpacingDlgProc(HWND page, UINT message, WPARAM, LPARAM lParam)
{
    DesignSettings* settings = DialogSettings();
    if (!settings) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        CentreDialogOnScreen(GetParent(page));
        if (gIllustratedDialogs) PlaceIllustratedDialog(page);
        SetFocus(GetDlgItem(page, IDC_GRID_SPACING_X));
        WriteFieldLength(page, IDC_GRID_SPACING_X, settings->gridSpacingX, 1);
        WriteFieldLength(page, IDC_GRID_SPACING_Z, settings->gridSpacingZ, 0);
        WriteFieldLength(page, IDC_SNAP_SPACING_X, settings->snapSpacingX, 0);
        WriteFieldLength(page, IDC_SNAP_SPACING_Z, settings->snapSpacingZ, 0);
        return TRUE;
    case WM_NOTIFY:
        if (!IsApply(lParam)) return FALSE;
        settings->gridSpacingX = ReadSpacing(page, IDC_GRID_SPACING_X, kGridFallback);
        settings->gridSpacingZ = ReadSpacing(page, IDC_GRID_SPACING_Z, kGridFallback);
        settings->snapSpacingX = ReadSpacing(page, IDC_SNAP_SPACING_X, kSnapFallback);
        settings->snapSpacingZ = ReadSpacing(page, IDC_SNAP_SPACING_Z, kSnapFallback);
        return Applied(page);
    case WM_PAINT:
        if (!gIllustratedDialogs) return FALSE;
        PaintDialogPicture(page, "\\DC3DXIF\\GRID.XIF");
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK GridStyleDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    DesignSettings* settings = DialogSettings();
    if (!settings) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        gGridStyleChoice = settings->gridStyle;
        if (gGridStyleChoice == kGridLines) CheckDlgButton(page, IDC_GRID_STYLE_LINES, BST_CHECKED);
        if (gGridStyleChoice == kGridDots) CheckDlgButton(page, IDC_GRID_STYLE_DOTS, BST_CHECKED);
        return TRUE;
    case WM_COMMAND: {
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        const int id = LOWORD(wParam);
        if (id != IDC_GRID_STYLE_DOTS && id != IDC_GRID_STYLE_LINES) return FALSE;
        const int16_t style = id == IDC_GRID_STYLE_DOTS ? kGridDots : kGridLines;
        if (style != gGridStyleChoice) {
            CheckRadioInGroup(page, id, IDC_GRID_STYLE_DOTS, IDC_GRID_STYLE_LINES);
            gGridStyleChoice = style;
            InvalidateRect(GetDlgItem(page, IDC_GRID_STYLE_SAMPLE), nullptr, TRUE);
        }
        return TRUE;
    }
    case WM_DRAWITEM:
        if (wParam != IDC_GRID_STYLE_SAMPLE) return FALSE;
        PaintGridSample(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_NOTIFY:
        if (!IsApply(lParam)) return FALSE;
        settings->gridStyle = gGridStyleChoice;
        return Applied(page);
    default:
        return FALSE;
    }
}

namespace {

struct GridPage {
    int templateId;
    DLGPROC procedure;
};

// A sheet of the pages over the frame, without an Apply button; 1 when it
// ended with OK. -1 (no sheet) is no confirmation.
int RunGridSheet(const char* caption, const GridPage* chosen, int count)
{
    PROPSHEETPAGEA pages[2] = {};
    if (count < 1 || count > 2) return 0;
    HINSTANCE module = gResourceInstance ? gResourceInstance : GetModuleHandleA(nullptr);
    for (int i = 0; i < count; i++) {
        // A page the resources do not hold opens no sheet at all.
        if (!FindResourceA(module, MAKEINTRESOURCEA(chosen[i].templateId), (LPCSTR)RT_DIALOG))
            return 0;
        pages[i].dwSize = sizeof pages[i];
        pages[i].dwFlags = PSP_DEFAULT;
        pages[i].hInstance = module;
        pages[i].pszTemplate = MAKEINTRESOURCEA(chosen[i].templateId);
        pages[i].pfnDlgProc = chosen[i].procedure;
    }
    PROPSHEETHEADERA header = {};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
    header.hwndParent = gFrameWindow;
    header.hInstance = gProgramInstance ? gProgramInstance : GetModuleHandleA(nullptr);
    header.pszCaption = TranslateText(caption);
    header.nPages = (UINT)count;
    header.nStartPage = 0;
    header.ppsp = pages;
    const INT_PTR result = PropertySheetA(&header);
    return result > 0 && (result & 0xFF) != 0 ? 1 : 0;
}

int SpacingTemplate()
{
    return gIllustratedDialogs ? IDD_GRID_SPACING_ILLUSTRATED : IDD_GRID_SPACING;
}

}  // namespace

int ShowGridPropertiesSheet(DesignSettings* settings)
{
    if (!settings) return 0;
    const GridPage pages[2] = { { IDD_GRID_SPACING, GridSpacingDlgProc },
                                { IDD_GRID_STYLE, GridStyleDlgProc } };
    return RunGridSheet("Grid Properties", pages, 2);
}

// The pages are child windows without buttons of their own, which take
// their values when the sheet applies them: alone, each is the one page of
// a sheet, which gives it OK and Cancel and applies it on OK.
int ShowGridSpacingDialog(int)
{
    const GridPage page = { SpacingTemplate(), GridSpacingDlgProc };
    return RunGridSheet("Grid Spacing", &page, 1);
}

int ShowGridStyleDialog(int flag)
{
    if (!flag) return 0;
    const GridPage page = { IDD_GRID_STYLE, GridStyleDlgProc };
    return RunGridSheet("Grid Style", &page, 1);
}
