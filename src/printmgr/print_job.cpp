// The print job: the sheet of the hand-over file, loaded with its 3D
// images and its own colours, printed one page per copy, and the hand-over
// file deleted afterwards.
#include "printmgr/printmgr.h"
#include "app/app.h"
#include "ui/commands.h"
#include "dialogs/dialogs.h"
#include "files/files.h"
#include "layout/layout.h"
#include "model/model.h"
#include "plan/plan.h"

#include <cstdlib>
#include <cstring>

namespace {

const SelectionMode kDeselect = 2;

// The extra room of the design's name beyond the caption.
const size_t kNameRoom = 10;

// The hand-over file was read whole: only then is there a sheet to print.
bool gHandOverRead = false;

void ShowCursorNamed(LPCSTR cursor)
{
    SetCursor(LoadCursorA(nullptr, cursor));
}

// The sheet of the hand-over file, ready to print: nothing selected, the
// view centre on the lot, no camera offset, no trace image, no grid, the
// first floor worked on and the plan view reset.
void LoadHandOverSheet(HWND frame)
{
    ShowCursorNamed(IDC_WAIT);
    // The file is held open while it is read, so that nobody deletes or
    // rewrites it in the middle; one that is already gone is told.
    HANDLE held = CreateFileA(gExchangeFilePath, GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        ShowCursorNamed(IDC_ARROW);
        char message[2 * MAX_PATH + 600];
        FormatFileError(message, sizeof message,
                        TranslateText("The sheet to print could not be read, so nothing was "
                                      "printed."),
                        gExchangeFilePath, error);
        ShowMessageBox(message, gCaption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        return;
    }
    // A damaged file is told by the reader.
    const uint8_t loaded = LoadLayoutFile(gExchangeFilePath);
    CloseHandle(held);
    if (!loaded) {
        MessageBeep(0);
        ShowCursorNamed(IDC_ARROW);
        return;
    }
    gHandOverRead = true;
    ShowCursorNamed(IDC_ARROW);
    if (DesignSettings* settings = gCurrentDesign->settings) {
        ApplySelectionAllLayers(gCurrentDesign->firstLayer, kDeselect, 0);
        ApplyLayoutBoxCommand(kLayoutBoxesDeselect, settings);
        ClampToLotBounds(settings);
        settings->cameraX = 0.0f;
        settings->cameraZ = 0.0f;
        settings->traceImageShown = 0;
        settings->gridVisible = 0;
    }
    SendMessageA(frame, WM_COMMAND, kCmdWorkOnFirstFloor, 0);
    SendMessageA(frame, WM_COMMAND, kCmdResetPlanView, 0);
    InvalidatePlanView();
}

}  // namespace

void PreparePrintJob(HWND frame)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !gPlanWindow) return;
    if (HWND window = GetParent(gPlanWindow)) SetWindowTextA(window, "");
    const size_t length = strlen(gCaption);
    if (char* name = (char*)calloc(length + kNameRoom, 1)) {
        memcpy(name, gCaption, length);
        free(design->name);
        design->name = name;
    } else {
        MessageBeep(0);
    }
    // Only the print job reads the hand-over file; the set-up jobs measure
    // the printer alone.
    if (gPrintJob == kPrintJobPrint) LoadHandOverSheet(frame);
}

void PrintHandOverSheet(HWND frame)
{
    ShowCursorNamed(IDC_WAIT);
    if (gSpaceviewWindow) SendMessageA(gSpaceviewWindow, WM_CLOSE, 0, 0);
    ApplyLayoutBoxCommand(kLayoutBoxesStoreView,
                          CurrentDesignSettings());
    gPrintInColor = 1;
    // Without the sheet there is nothing to print: the user was told why,
    // and a print dialog would only offer an empty page.
    if (gHandOverRead) PrintLayoutWithSetup((HINSTANCE)GetWindowLongPtrA(frame, GWLP_HINSTANCE));
    if (gPlanWindow) {
        SetForegroundWindow(gPlanWindow);
        SetFocus(gPlanWindow);
    }
    ShowCursorNamed(IDC_ARROW);
    // The file of the program folder, which is the one Sheetwright handed
    // over: it goes whether the sheet was printed or not.
    char path[MAX_PATH];
    if (PlugInFilePath(kHandOverFileName, path, sizeof path)) DeleteFileA(path);
}
