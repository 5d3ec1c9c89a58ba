// The set-up jobs: the printer chosen in the print set-up dialog (job 1) or
// the default printer taken as it is (job 4) is measured, and its page is
// written to the printer settings file for Sheetwright, which reads it when
// this program reports it on closing. Commands 8 and 5002 run it in place
// of Sheetwright's start of the print manager.
#include "printmgr/printmgr.h"
#include "app/app.h"
#include "layout/layout.h"
#include "model/model.h"
#include "ui/ui.h"

#include <cstdio>

uint8_t gPaperSizeReported = 0;

namespace {

// The page's longer side in page units, and the page written when no
// printer could be measured.
const int kLongerSide = 500;
const int kDefaultWidth = 363;
const int kDefaultHeight = 500;

void DeleteSetupDC()
{
    if (gPrintSetup.hDC) DeleteDC(gPrintSetup.hDC);
    gPrintSetup.hDC = nullptr;
}

// The writes of one report, key by key: 0 when every one was stored, else
// the reason the first one failed.
struct ReportWriter {
    const char* path;
    DWORD error = 0;
    void Number(const char* section, const char* key, int value)
    {
        if (error) return;
        char text[16];
        snprintf(text, sizeof text, "%d", value);
        SetLastError(0);
        if (!WritePrivateProfileStringA(section, key, text, path))
            error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
    }
};

// 1 when the device mode says portrait, 2 otherwise; a device mode that
// cannot be read says portrait, which is what every reader takes by default.
int PrinterOrientation()
{
    DEVMODEA* mode = gPrintSetup.hDevMode ? (DEVMODEA*)GlobalLock(gPrintSetup.hDevMode) : nullptr;
    if (!mode) return DMORIENT_PORTRAIT;
    const int orientation = mode->dmOrientation == DMORIENT_PORTRAIT ? 1 : 2;
    GlobalUnlock(gPrintSetup.hDevMode);
    return orientation;
}

void TellNotWritten(const char* path, DWORD error)
{
    char message[2 * MAX_PATH + 400];
    FormatFileError(message, sizeof message,
                    TranslateText("The printer settings could not be written, so the paper size "
                                  "stays as it was:"),
                    path, error);
    ShowMessageBox(message, gCaption, MB_OK | MB_ICONWARNING);
}

// The page of the printer's context: its longer side 500 page units, the
// shorter one in proportion, truncated. False when the printer reports no
// printable area.
bool MeasurePage(HDC dc, int* width, int* height)
{
    const int w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES);
    if (w <= 0 || h <= 0) return false;
    if (w > h) {
        const float ratio = (float)h / (float)w;
        *width = kLongerSide;
        *height = (int)(ratio * kLongerSide);
    } else {
        const float ratio = (float)w / (float)h;
        *height = kLongerSide;
        *width = (int)(ratio * kLongerSide);
    }
    return true;
}

DWORD WritePrinterPage(HDC dc, int width, int height, const char* path)
{
    ReportWriter write{ path };
    write.Number("PaperSize", "Width", width);
    write.Number("PaperSize", "Height", height);
    write.Number("Resolution", "Width", GetDeviceCaps(dc, HORZRES));
    write.Number("Resolution", "Height", GetDeviceCaps(dc, VERTRES));
    write.Number("Orientation", "Mode", PrinterOrientation());
    return write.error;
}

DWORD WriteDefaultPage(const char* path)
{
    ReportWriter write{ path };
    write.Number("PaperSize", "Width", kDefaultWidth);
    write.Number("PaperSize", "Height", kDefaultHeight);
    write.Number("Orientation", "Mode", 1);
    return write.error;
}

}  // namespace

uint8_t LaunchSheetpress(uint8_t withDialog)
{
    if (!gCurrentDesign || !gCurrentDesign->settings) return 0;
    gPrintSetup.lStructSize = sizeof(PRINTDLGA);
    gPrintSetup.hwndOwner = gFrameWindow;
    gPrintSetup.hInstance = gProgramInstance;
    gPrintSetup.Flags |= PD_PRINTSETUP;
    if (withDialog) ApplyStoredPrintOrientation();
    else gPrintSetup.Flags |= PD_RETURNDEFAULT;
    DeleteSetupDC();
    // With the dialog the user chooses; without it the default printer is
    // taken as it is. What counts is whether a printer context came back.
    PrintDlgA(&gPrintSetup);
    gPrintSetup.Flags &= ~(PD_PRINTSETUP | PD_RETURNDEFAULT);

    // A cancelled dialog, or one that found no printer, is the user's
    // choice: nothing is written and nothing reported.
    bool failed = !withDialog;
    int width = 0, height = 0;
    bool measured = gPrintSetup.hDC && MeasurePage(gPrintSetup.hDC, &width, &height);
    if (gPrintSetup.hDC) failed = !measured;

    char path[MAX_PATH];
    DWORD error = PlugInFilePath(kPrinterSettingsFileName, path, sizeof path) ? 0
                                                                              : ERROR_PATH_NOT_FOUND;
    bool written = false;
    if (measured && !error) {
        error = WritePrinterPage(gPrintSetup.hDC, width, height, path);
        written = !error;
    }
    if (failed) {
        gPaperSizeKnown = 1;
        ShowMessageBox(TranslateText("An error occurred while trying access your printer "
                                     "settings or there is no printer installed. Paper size set "
                                     "to default."),
                       gCaption, MB_OK);
        if (!error) {
            error = WriteDefaultPage(path);
            written = !error;
        }
    }
    DeleteSetupDC();
    // Only a complete file is reported: Sheetwright would otherwise read a
    // size that this run did not measure.
    if (written) gPaperSizeReported = 1;
    else if (measured || failed) TellNotWritten(path, error);
    return 0;
}
