// Printing the layout sheet: the one print dialog record, the sheet printed
// as one page per copy with the lot fitted to the printable area, Print to
// Scale tiled over as many pages as the drawing needs, and the set-up and
// progress helpers that no command uses.
#include "layout/layout.h"
#include "ui/commands.h"
#include "model/model.h"
#include "plan/plan.h"
#include "ui/ui.h"

#include <climits>
#include <cmath>
#include <cstring>

PRINTDLGA gPrintSetup = {};
int32_t gPrinterDpiX = 0;
int32_t gPrinterDpiY = 0;
int32_t gPageWidthPoints = 0;
int32_t gPageHeightPoints = 0;
uint8_t gPrintCancelled = 0;
HWND gPrintCancelDialog = nullptr;

namespace {

const float kImplausibleExtent = 30000.0f;
// The margin around the lot and around the drawing of Print to Scale.
const float kPrintMargin = 72.0f;
const float kPointsPerInch = 72.0f;
// The most pages across or down that Print to Scale makes.
const int32_t kMostPages = 32767;

// The Plan Scale choices (DesignSettings zoomStep) and their print factors.
struct ScaleChoice {
    int16_t choice;
    float factor;
};
const ScaleChoice kScaleChoices[] = {
    { 8, 0.375f },   // 1/8 inch per foot
    { 9, 0.75f },    // 1/4
    { 10, 1.0f },    // 1/3
    { 11, 1.5f },    // 1/2
};

void DeleteSetupDC()
{
    if (gPrintSetup.hDC) DeleteDC(gPrintSetup.hDC);
    gPrintSetup.hDC = nullptr;
}

void SendFrameCommand(int command)
{
    if (gFrameWindow) SendMessageA(gFrameWindow, WM_COMMAND, (WPARAM)command, 0);
}

bool IsImplausible(const float* rect)
{
    return rect[kBoxTop] > kImplausibleExtent || rect[kBoxLeft] > kImplausibleExtent
        || rect[kBoxBottom] < -kImplausibleExtent || rect[kBoxRight] < -kImplausibleExtent;
}

void WidenByMargin(float* rect)
{
    rect[kBoxTop] -= kPrintMargin;
    rect[kBoxLeft] -= kPrintMargin;
    rect[kBoxBottom] += kPrintMargin;
    rect[kBoxRight] += kPrintMargin;
}

// v + 0.5 truncated, held to the int range.
int RoundToInt(float value)
{
    double v = (double)value + 0.5;
    if (!(v == v)) return 0;
    if (v >= (double)INT_MAX) return INT_MAX;
    if (v <= (double)INT_MIN) return INT_MIN;
    return (int)v;
}

// A page count: the extent over the page, rounded up; 0 when the page has
// no size.
int32_t PagesFor(float extent, float page)
{
    if (!(page > 0.0f) || !(extent > 0.0f)) return 0;
    double pages = std::ceil((double)extent / page);
    if (!(pages < (double)kMostPages)) return kMostPages;
    return (int32_t)pages;
}

// The copies asked for in the dialog. A driver that makes the copies itself
// finds them in the device mode as well; it is set back to one copy, so that
// every copy is a page of its own and the count is not applied twice.
int TakeCopies(HDC dc)
{
    int copies = gPrintSetup.nCopies;
    DEVMODEA* mode = gPrintSetup.hDevMode ? (DEVMODEA*)GlobalLock(gPrintSetup.hDevMode) : nullptr;
    if (mode) {
        if ((mode->dmFields & DM_COPIES) && mode->dmCopies > 1) {
            if (mode->dmCopies > copies) copies = mode->dmCopies;
            mode->dmCopies = 1;
            ResetDCA(dc, mode);
        }
        GlobalUnlock(gPrintSetup.hDevMode);
    }
    return copies < 1 ? 1 : copies;
}

// The printer's resolution, the plan back at zoom 1 (the drawers zoom what
// they draw) and the page size; `width` and `height` take the printable
// area in device units.
void TakePrinterPage(HDC dc, const DesignSettings* settings, int* width, int* height)
{
    gPrinterDpiX = GetDeviceCaps(dc, LOGPIXELSX);
    gPrinterDpiY = GetDeviceCaps(dc, LOGPIXELSY);
    if (settings->viewZoom != 1.0f) SendFrameCommand(kCmdActualSize);
    *width = GetDeviceCaps(dc, HORZRES);
    *height = GetDeviceCaps(dc, VERTRES);
    gPageWidthPoints = gPrinterDpiX > 0 ? (int32_t)((float)*width / gPrinterDpiX * kPointsPerInch) : 0;
    gPageHeightPoints =
        gPrinterDpiY > 0 ? (int32_t)((float)*height / gPrinterDpiY * kPointsPerInch) : 0;
}

void PrintGrid(HDC dc, DesignSettings* settings)
{
    if (!settings->gridVisible || !settings->planDisplayFlag) return;
    float sx = 0.0f, sz = 0.0f, ox = 0.0f, oz = 0.0f;
    SheetGridSpacing(settings, &sx, &sz, &ox, &oz);
    if (settings->gridStyle == 1)
        DrawLineGrid(dc, sx, sz, ox, oz, settings->lotRect, gPrintInColor, 2,
                     settings->viewReference, 0);
    else
        DrawDotGrid(dc, sx, sz, ox, oz, settings->lotRect, gPrintInColor, 2,
                    settings->viewReference, 0);
}

// One printed page: everything drawn is recorded onto the printer at the
// metafile scales, with the page's window origin. The sheet's page has the
// layout boxes and the sheet's own objects; Print to Scale's pages the
// drawing alone.
void DrawPrintedPage(HDC dc, DesignSettings* settings, int originX, int originZ, bool sheet)
{
    const float* lot = settings->lotRect;
    RECT update = { RoundToInt(lot[kBoxLeft]), RoundToInt(lot[kBoxTop]),
                    RoundToInt(lot[kBoxRight]), RoundToInt(lot[kBoxBottom]) };
    gOutputDC = dc;
    gRecordingMetafile = 1;
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    SetBkMode(dc, TRANSPARENT);
    SetWindowOrgEx(dc, originX, originZ, nullptr);
    SetUpViewCamera(gViewPitch, gViewHeading, &gViewTiltCos, &gViewTiltSin, &gViewTurnCos,
                    &gViewTurnSin, gViewPerspective);

    PrintGrid(dc, settings);
    if (sheet) {
        DrawSheetLayoutBoxes(dc, kDrawAll, &update);
        settings->shownPlans = kPlanLayoutSheet;
        settings->workingPlans = kPlanLayoutSheet;
    }
    if (gCurrentDesign->firstLayer)
        DrawAllFloors(dc, gCurrentDesign->firstLayer, &update, kDrawAll, nullptr);
    gRecordingMetafile = 0;
    gOutputDC = nullptr;
}

// The printer and the copies asked for in the print dialog (without the
// set-up flag), owned by `owner`; the sheet's print presets the stored
// orientation. The printer's context with its page and copies, or null when
// the dialog was cancelled or gave no context.
struct ChosenPrinter {
    HDC dc = nullptr;
    int copies = 0;
    int width = 0, height = 0;
};
ChosenPrinter ChoosePrinter(HINSTANCE instance, HWND owner, bool storedOrientation,
                            const DesignSettings* settings)
{
    ChosenPrinter chosen;
    gPrintSetup.lStructSize = sizeof(PRINTDLGA);
    gPrintSetup.hwndOwner = owner;
    gPrintSetup.Flags &= ~(PD_PRINTSETUP | PD_RETURNDEFAULT);
    gPrintSetup.hInstance = instance;
    DeleteSetupDC();
    if (storedOrientation) ApplyStoredPrintOrientation();
    if (!PrintDlgA(&gPrintSetup) || !gPrintSetup.hDC) {
        DeleteSetupDC();
        return chosen;
    }
    chosen.dc = gPrintSetup.hDC;
    chosen.copies = TakeCopies(chosen.dc);
    TakePrinterPage(chosen.dc, settings, &chosen.width, &chosen.height);
    return chosen;
}

// The end of every print that reached its dialog.
void EndPrint()
{
    SendFrameCommand(kCmdResetPlanView);
    DeleteSetupDC();
}

}  // namespace

void InitPrintDialogDefaults()
{
    memset(&gPrintSetup, 0, sizeof gPrintSetup);
    gPrintSetup.lStructSize = sizeof(PRINTDLGA);
    gPrintSetup.Flags = PD_RETURNDC | PD_COLLATE | PD_NOSELECTION;
    gPrintSetup.nFromPage = 1;
    gPrintSetup.nToPage = 1;
    gPrintSetup.nMinPage = 1;
    gPrintSetup.nMaxPage = 1;
    gPrintSetup.nCopies = 1;
}

void ApplyStoredPrintOrientation()
{
    gPrintSetup.lStructSize = sizeof(PRINTDLGA);
    DeleteSetupDC();
    gPrintSetup.Flags |= PD_RETURNDEFAULT;
    if (PrintDlgA(&gPrintSetup)) {
        // The silent query's device context serves nothing.
        DeleteSetupDC();
        char path[MAX_PATH];
        PlugInFilePath(kPrinterSettingsFileName, path, sizeof path);
        const int stored = (int)GetPrivateProfileIntA("Orientation", "Mode", 1, path);
        DEVMODEA* mode =
            gPrintSetup.hDevMode ? (DEVMODEA*)GlobalLock(gPrintSetup.hDevMode) : nullptr;
        if (mode) {
            mode->dmOrientation = stored == 2 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
            mode->dmFields |= DM_ORIENTATION;
            GlobalUnlock(gPrintSetup.hDevMode);
        }
    }
    gPrintSetup.Flags &= ~PD_RETURNDEFAULT;
}

float FitLotToPage(float* lot, const float* page)
{
    if (IsImplausible(lot)) {
        if (const DesignSettings* settings = CurrentDesignSettings())
            memcpy(lot, settings->lotRect, sizeof settings->lotRect);
    }
    WidenByMargin(lot);
    const float scaleX = (page[kBoxRight] - page[kBoxLeft]) / (lot[kBoxRight] - lot[kBoxLeft]);
    const float scaleZ = (page[kBoxBottom] - page[kBoxTop]) / (lot[kBoxBottom] - lot[kBoxTop]);
    return scaleX < scaleZ ? scaleX : scaleZ;
}

int32_t PrintLayoutWithSetup(HINSTANCE instance)
{
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return 1;
    // Over the program, and the program's windows wait for it: the frame
    // owns the dialog.
    const ChosenPrinter chosen = ChoosePrinter(instance, gFrameWindow, true, settings);
    if (!chosen.dc) return 1;
    HDC dc = chosen.dc;
    const int copies = chosen.copies, width = chosen.width, height = chosen.height;

    float lot[4];
    memcpy(lot, settings->lotRect, sizeof lot);
    const float page[4] = { 0.0f, 0.0f, (float)height, (float)width };
    const float scale = FitLotToPage(lot, page);
    gMetafileScaleX = gMetafileScaleY = scale;
    const float* design = settings->lotRect;
    const RECT clip = { RoundToInt(design[kBoxLeft] * scale), RoundToInt(design[kBoxTop] * scale),
                        RoundToInt(design[kBoxRight] * scale),
                        RoundToInt(design[kBoxBottom] * scale) };

    DOCINFOA document = {};
    document.cbSize = sizeof document;
    document.lpszDocName = TranslateText("Talvo Design");
    // A lot that no scale fits (an inverted or empty one from a damaged
    // file) prints nothing.
    const bool fits = scale > 0.0f && std::isfinite(scale);
    if (fits && StartDocA(dc, &document) > 0) {
        const float cx = (lot[kBoxLeft] + (lot[kBoxRight] - lot[kBoxLeft]) / 2.0f) * gMetafileScaleX;
        const float cz = (lot[kBoxTop] + (lot[kBoxBottom] - lot[kBoxTop]) / 2.0f) * gMetafileScaleY;
        const int originX = -(int)((float)(width / 2) - cx + 0.5f);
        const int originZ = -(int)((float)(height / 2) - cz + 0.5f);
        const RECT paper = { originX, originZ, originX + width, originZ + height };
        RECT meet;
        for (int copy = 0; copy < copies && IntersectRect(&meet, &paper, &clip); copy++) {
            if (StartPage(dc) < 1) break;
            DrawPrintedPage(dc, settings, originX, originZ, true);
            if (EndPage(dc) < 1) break;
        }
        EndDoc(dc);
    }
    EndPrint();
    return 0;
}

void ComputeScaledPageTiling(float* bounds, const float* pagePoints, int32_t* columns,
                             int32_t* rows, float* scaleX, float* scaleY)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (IsImplausible(bounds) && settings)
        memcpy(bounds, settings->lotRect, sizeof settings->lotRect);
    float factor = 1.0f;
    if (settings) {
        for (const ScaleChoice& choice : kScaleChoices)
            if (choice.choice == settings->zoomStep) factor = choice.factor;
    }
    WidenByMargin(bounds);
    *columns = PagesFor((bounds[kBoxRight] - bounds[kBoxLeft]) * factor,
                        pagePoints[kBoxRight] - pagePoints[kBoxLeft]);
    *rows = PagesFor((bounds[kBoxBottom] - bounds[kBoxTop]) * factor,
                     pagePoints[kBoxBottom] - pagePoints[kBoxTop]);
    *scaleX = (float)gPrinterDpiX / kPointsPerInch * factor;
    *scaleY = (float)gPrinterDpiY / kPointsPerInch * factor;
}

int32_t PrintLayoutPages(HINSTANCE instance, HWND owner)
{
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return 1;
    const ChosenPrinter chosen = ChoosePrinter(instance, owner, false, settings);
    if (!chosen.dc) return 1;
    HDC dc = chosen.dc;
    const int copies = chosen.copies, width = chosen.width, height = chosen.height;

    float bounds[4] = { kEmptyBoxValue, kEmptyBoxValue, -kEmptyBoxValue, -kEmptyBoxValue };
    MeasureAllLayersView(gCurrentDesign->firstLayer, 0, bounds, 0, 0);
    const float pagePoints[4] = { 0.0f, 0.0f, (float)gPageHeightPoints, (float)gPageWidthPoints };
    int32_t columns = 0, rows = 0;
    ComputeScaledPageTiling(bounds, pagePoints, &columns, &rows, &gMetafileScaleX,
                            &gMetafileScaleY);

    DOCINFOA document = {};
    document.cbSize = sizeof document;
    document.lpszDocName = TranslateText("Talvo Design");
    if (StartDocA(dc, &document) > 0) {
        const int left = RoundToInt(bounds[kBoxLeft] * gMetafileScaleX);
        const int top = RoundToInt(bounds[kBoxTop] * gMetafileScaleY);
        for (int copy = 0; copy < copies; copy++) {
            for (int32_t row = 0; row < rows; row++) {
                for (int32_t column = 0; column < columns; column++) {
                    if (StartPage(dc) <= 0) break;
                    DrawPrintedPage(dc, settings, left + column * width, top + row * height,
                                    false);
                    if (EndPage(dc) < 0) break;
                }
            }
        }
        EndDoc(dc);
    }
    EndPrint();
    return 0;
}

void GrowBoundsByLayoutBoxes(float* view)
{
    if (!view) return;
    for (LayoutBox* box = gLayoutBoxes; box; box = box->next) {
        const float* r = box->rect;
        GrowViewBoxByPoint(r[kBoxLeft], 0.0f, r[kBoxTop], view);
        GrowViewBoxByPoint(r[kBoxRight], 0.0f, r[kBoxBottom], view);
    }
}

int32_t ShowPrinterSetup(HINSTANCE instance, HWND owner)
{
    gPrintSetup.lStructSize = sizeof(PRINTDLGA);
    gPrintSetup.hwndOwner = owner;
    gPrintSetup.hInstance = instance;
    gPrintSetup.Flags = (gPrintSetup.Flags | PD_PRINTSETUP) & ~PD_RETURNDEFAULT;
    DeleteSetupDC();
    const BOOL chosen = PrintDlgA(&gPrintSetup);
    gPrintSetup.Flags &= ~PD_PRINTSETUP;
    if (!chosen) {
        DeleteSetupDC();
        return 1;
    }
    if (HDC dc = gPrintSetup.hDC) {
        const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
        gPageWidthPoints =
            dpiX > 0 ? (int32_t)((float)GetDeviceCaps(dc, HORZRES) / dpiX * kPointsPerInch) : 0;
        gPageHeightPoints =
            dpiY > 0 ? (int32_t)((float)GetDeviceCaps(dc, VERTRES) / dpiY * kPointsPerInch) : 0;
    }
    DeleteSetupDC();
    return 0;
}

INT_PTR CALLBACK PrintCancelDlgProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        RECT rect;
        GetWindowRect(dialog, &rect);
        const int width = rect.right - rect.left, height = rect.bottom - rect.top;
        SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (HMENU menu = GetSystemMenu(dialog, FALSE))
            EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        return TRUE;
    }
    case WM_COMMAND: {
        gPrintCancelled = 1;
        if (HWND owner = GetWindow(dialog, GW_OWNER)) EnableWindow(owner, TRUE);
        DestroyWindow(dialog);
        if (gPrintCancelDialog == dialog) gPrintCancelDialog = nullptr;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL CALLBACK PumpPrintMessages(HDC, int)
{
    MSG message;
    while (!gPrintCancelled && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (gPrintCancelDialog && IsDialogMessageA(gPrintCancelDialog, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return gPrintCancelled ? FALSE : TRUE;
}

BOOL CALLBACK PrintAbortProc(HDC, int)
{
    return FALSE;
}
