// The page of the sheet follows the printer: the paper size that the print
// manager reports in the printer settings file becomes the sheet's lot. And
// the writer of a 3D image box's captured image as a picture file.
#include "layout/layout.h"
#include "ui/commands.h"
#include "model/model.h"
#include "plan/plan.h"
#include "ui/ui.h"

#include <cstdio>
#include <cstring>

// While this is 0, ClampToLotBounds rebuilds lotRect from lotWidth and lotDepth; once it is 1, the
// rectangle is kept and only the view centre is adjusted.
uint8_t gPaperSizeKnown = 0;

// SaveBoxImageFile writes this struct to disk byte for byte, so padding would shift the fields
// after it.
static_assert(sizeof(BITMAPFILEHEADER) == 14, "a BMP file header is 14 bytes");

namespace {

// The page of the sheet when the printer settings file names none.
const int kDefaultPaperWidth = 363;
const int kDefaultPaperHeight = 500;

const char kBoxImageFolder[] = "\\Plugins\\Sheetwright\\Private\\Temp\\";

// A size from the printer settings file; one of 0 or less would give an
// empty or inverted page.
int PaperValue(const char* key, int fallback, const char* path)
{
    // A missing key yields the fallback from the call itself; text that is no number reads as 0
    // and is caught by the test below.
    int value = (int)GetPrivateProfileIntA("PaperSize", key, fallback, path);
    return value > 0 ? value : fallback;
}

bool WriteAll(HANDLE file, const void* bytes, DWORD size)
{
    // WriteFile can succeed with fewer bytes than asked for, so a short write counts as failure
    // too.
    DWORD written = 0;
    return WriteFile(file, bytes, size, &written, nullptr) && written == size;
}

}  // namespace

void ReadPaperSizeFromSheetpress()
{
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return;
    char path[MAX_PATH];
    PlugInFilePath(kPrinterSettingsFileName, path, sizeof path);
    settings->lotWidth = (float)PaperValue("Width", kDefaultPaperWidth, path);
    settings->lotDepth = (float)PaperValue("Height", kDefaultPaperHeight, path);
    ClampToLotBounds(settings);

    ZoomPlanAt(settings, 0, 0, 0);
    ScrollPlanTo(gPlanWindow, settings, 0, 0, 0);
    if (gPlanWindow) {
        RECT client = { 0, 0, 0, 0 };
        GetClientRect(gPlanWindow, &client);
        const float* lot = settings->lotRect;
        // Half the difference between lot and client size centres the lot. With a lot from -4356
        // to 4356 and a client 800 wide, x is -4356 + 3956 = -400, half a window left of the lot's
        // centre.
        const int x = (int)(lot[kBoxLeft] + (lot[kBoxRight] - lot[kBoxLeft] - (float)client.right) / 2.0f);
        const int y = (int)(lot[kBoxTop] + (lot[kBoxBottom] - lot[kBoxTop] - (float)client.bottom) / 2.0f);
        if (HDC dc = GetDC(gPlanWindow)) {
            SetWindowOrgEx(dc, x, y, nullptr);
            ReleaseDC(gPlanWindow, dc);
        }
        UpdatePlanScrollBars(gCurrentDesign->hScrollBar, gCurrentDesign->vScrollBar);
    }
    InvalidatePlanView();
    // Set only after ClampToLotBounds has run, because with the flag already set it would not
    // build lotRect from the sizes just read.
    gPaperSizeKnown = 1;
    if (gFrameWindow) SendMessageA(gFrameWindow, WM_COMMAND, kCmdResetPlanView, 0);
}

void SaveBoxImageFile(LayoutBox* box, const char* number)
{
    if (!box || !box->imageBits || !box->imageInfo || !gAppDirectory) return;
    SetCurrentDirectoryA(gAppDirectory);
    char path[kLayoutImagePathBytes];
    // snprintf returns the length the whole path needs, even when it was cut off, so the check
    // below rejects a truncated path and the user gets the error message.
    int length = snprintf(path, sizeof path, "%s%sprinttemp%s.tig", gAppDirectory, kBoxImageFolder,
                          number ? number : "");
    const BITMAPINFOHEADER& header = box->imageInfo->bmiHeader;
    const DWORD bits = header.biSizeImage;
    bool written = false;
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    if (length > 0 && (size_t)length < sizeof path) {
        HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            // The pixels follow the two headers directly, at 14 + 40 = 54, with no colour table
            // between. For 921600 bytes of pixels, bfSize is 921654.
            const DWORD offset = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
            BITMAPFILEHEADER head = {};
            head.bfType = 0x4D42;   // "BM"
            head.bfSize = bits + offset;
            head.bfOffBits = offset;
            written = WriteAll(file, &head, sizeof head) && WriteAll(file, &header, sizeof header)
                && WriteAll(file, box->imageBits, bits);
            // CloseHandle stands first so that it runs even after a failed write. The file was
            // opened without sharing, so it must be closed before DeleteFileA can remove the
            // partial file.
            written = CloseHandle(file) && written;
            if (!written) DeleteFileA(path);
        }
    }
    SetCursor(previous);
    if (!written) {
        ShowMessageBox(TranslateText("A file error occurred while attempting to create the 3D "
                                     "Spaceview image file."),
                       gCaption, MB_OK | MB_TASKMODAL);
        return;
    }
    // Reached only with a complete file on disk; after a failure the box keeps its former path and
    // stretch setting. The extra byte copies the terminating null.
    box->stretchToFit = 1;
    memcpy(box->imagePath, path, (size_t)length + 1);
}
