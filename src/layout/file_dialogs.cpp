// The program's file dialogs on the one shared open-file record: the setups
// that fill it for one kind of file, the choosers that run the common
// dialog on it, and the open-image dialog with its live preview.
#include "layout/layout.h"

#include <commdlg.h>

#include <cstdio>
#include <cstring>

#include "images/images.h"
#include "model/model.h"
#include "ui/commands.h"
#include "model/records.h"
#include "plan/plan.h"
#include "resource.h"
#include "ui/ui.h"

BOOL(WINAPI* gRunOpenFileDialog)(LPOPENFILENAMEA) = GetOpenFileNameA;
BOOL(WINAPI* gRunSaveFileDialog)(LPOPENFILENAMEA) = GetSaveFileNameA;
uint8_t gOpenImageDialogPainted = 0;

namespace {

const DWORD kPathBufferChars = 512;
const DWORD kShortPathBufferChars = 260;
const DWORD kTitleBufferChars = 512;

// The filter of the last setup: one description and its pattern, in the
// common dialog's form (each ended by a zero, the list by a second one).
char gFilter[512];
// The open-image dialog's filter, split at '|'.
char gOpenImageFilter[1024];

HINSTANCE ProgramInstance()
{
    return GetModuleHandleA(nullptr);
}

void SetFilter(const char* description, const char* pattern)
{
    memset(gFilter, 0, sizeof gFilter);
    snprintf(gFilter, sizeof gFilter - 1, "%s|%s|", description, pattern);
    SplitFilterString(gFilter);
}

// Fills every field of the shared record for one kind of file: no buffers
// yet (the choosers give them), no title, no flags, no hook or template.
void SetUpFileDialog(HWND owner, HINSTANCE instance, const char* filter, const char* defaultExtension,
                     DWORD pathChars)
{
    memset(&gFileDialog, 0, sizeof gFileDialog);
    gFileDialog.lStructSize = sizeof(OPENFILENAMEA);
    gFileDialog.hwndOwner = owner;
    gFileDialog.hInstance = instance;
    gFileDialog.lpstrFilter = filter;
    gFileDialog.nMaxFile = pathChars;
    gFileDialog.nMaxFileTitle = kTitleBufferChars;
    gFileDialog.lpstrDefExt = defaultExtension;
}

// Runs the common dialog on the shared record as the last setup left it,
// with the owner, the buffers and the flags given.
int RunFileDialog(bool save, HWND owner, char* path, char* title, DWORD flags)
{
    if (!path) return 0;
    gFileDialog.hwndOwner = owner;
    gFileDialog.lpstrFile = path;
    gFileDialog.lpstrFileTitle = title;
    gFileDialog.Flags = flags;
    return (save ? gRunSaveFileDialog : gRunOpenFileDialog)(&gFileDialog) ? 1 : 0;
}

// The filter of the open dialog: description and pattern, doubly ended.
const char kBinaryFilter[] = "Talvo! Binary (*.BIN)\0*.BIN\0";

}  // namespace

void SplitFilterString(char* text)
{
    if (!text) return;
    for (size_t i = strlen(text); i > 0; i--)
        if (text[i - 1] == '|') text[i - 1] = '\0';
}

// ---- setups and choosers ---------------------------------------------------------

// The filters name the files they list: the pattern follows each
// description.

void InitLayoutImageOpenDialog(HWND owner)
{
    SetFilter(TranslateText("BMP Files (*.BMP)"), "*.BMP");
    SetUpFileDialog(owner, ProgramInstance(), gFilter, "bmp", kPathBufferChars);
    gFileDialog.lpstrTitle = TranslateText("Open Layout Image File");
}

void InitFileDialog(HWND owner)
{
    SetFilter("DXF Files (*.DXF)", "*.DXF");
    SetUpFileDialog(owner, ProgramInstance(), gFilter, "dxf", kPathBufferChars);
}

int ChooseFileToOpen(HWND owner, char* path, char* title)
{
    return RunFileDialog(false, owner, path, title, OFN_CREATEPROMPT | OFN_HIDEREADONLY);
}

int ChooseFileToSave(HWND owner, char* path, char* title)
{
    return RunFileDialog(true, owner, path, title, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
}

int ChooseBmpExportFile(HWND owner, char* path, char* title)
{
    SetFilter(TranslateText("BMP Files (*.BMP)"), "*.BMP");
    gFileDialog.lpstrFilter = gFilter;
    gFileDialog.lpstrTitle = TranslateText("Export BMP");
    return RunFileDialog(true, owner, path, title, OFN_OVERWRITEPROMPT);
}

void InitImageImportDialog(HWND owner)
{
    SetFilter(TranslateText("Image Files (*.PSD;*.BMP;*.JPG;*.PCX;*.PNG;*.TGA;*.WMF)"),
              "*.PSD;*.BMP;*.JPG;*.PCX;*.PNG;*.TGA;*.WMF");
    SetUpFileDialog(owner, ProgramInstance(), gFilter, "BMP", kPathBufferChars);
}

void InitImageExportDialog(HWND owner, int command)
{
    static const struct {
        int command;
        const char* description;
        const char* pattern;
        const char* extension;
    } kExports[] = {
        { kCmdExportSpaceviewBmp, "Windows Bitmap (*.bmp)", "*.bmp", "BMP" },
        { kCmdExportImageJpeg, "JPEG (*.jpg)", "*.jpg", "JPG" },
        { kCmdExportImagePhotoshop, "Photoshop (*.psd)", "*.psd", "PSD" },
        { kCmdExportImagePng, "Portable Network Graphics (*.png)", "*.png", "PNG" },
        { kCmdExportImageTarga, "Truevision Targa (*.tga)", "*.tga", "TGA" },
        { kCmdExportImageMetafile, "Windows Meta File (*.wmf)", "*.wmf", "WMF" },
    };
    for (const auto& entry : kExports) {
        if (entry.command != command) continue;
        SetFilter(TranslateText(entry.description), entry.pattern);
        SetUpFileDialog(owner, ProgramInstance(), gFilter, entry.extension, kPathBufferChars);
        return;
    }
}

int ChooseImageExportFile(HWND owner, char* path, char* title)
{
    gFileDialog.lpstrTitle = TranslateText("Export Image");
    return RunFileDialog(true, owner, path, title, OFN_OVERWRITEPROMPT);
}

void InitFileDialogWithFilter(HWND owner, const char* filter, const char* defaultExtension)
{
    SetUpFileDialog(owner, ProgramInstance(), filter, defaultExtension, kPathBufferChars);
}

int ChooseFileToOpenTitled(HWND owner, char* path, char* title, const char* filter,
                           const char* dialogTitle)
{
    gFileDialog.lpstrFilter = filter;
    gFileDialog.lpstrTitle = dialogTitle;
    return RunFileDialog(false, owner, path, title, OFN_CREATEPROMPT);
}

void InitVrmlFileDialog(HWND owner)
{
    SetFilter("VRML Files (*.WRL)", "*.WRL");
    SetUpFileDialog(owner, ProgramInstance(), gFilter, "wrl", kShortPathBufferChars);
}

int ChooseVrmlExportFile(HWND owner, char* path, char* title)
{
    gFileDialog.lpstrTitle = "Export VRML";
    return RunFileDialog(true, owner, path, title, OFN_OVERWRITEPROMPT);
}

// ---- the open-image dialog ----------------------------------------------------------

void ShowOpenImageDialog(HWND owner)
{
    memset(gOpenImageFilter, 0, sizeof gOpenImageFilter);
    snprintf(gOpenImageFilter, sizeof gOpenImageFilter - 1, "%s",
             TranslateText("All Files (*.*)|*.*|Windows Bitmap (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg|"
                           "Photoshop (*.psd)|*.psd|Portable Network Graphics (*.png)|*.png|"
                           "Truevision Targa (*.tga)|*.tga|Windows Meta File (*.wmf)|*.wmf|"
                           "Windows Enhanced Meta File (*.emf)|*.emf|"
                           "Wireless Bitmap (*.wbmp)|*.wbmp|Talvo! Texture (*.ttx)|*.ttx|"));
    SplitFilterString(gOpenImageFilter);
    // The template lives in the module the dialogs come from.
    HINSTANCE instance = gResourceInstance ? gResourceInstance : ProgramInstance();
    SetUpFileDialog(owner, instance, gOpenImageFilter, "BMP", kShortPathBufferChars);
    gFileDialog.Flags = OFN_ENABLESIZING | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ENABLETEMPLATE |
                        OFN_ENABLEHOOK | OFN_HIDEREADONLY;
    gFileDialog.lpfnHook = OpenImageHookProc;
    gFileDialog.lpTemplateName = IDD_OPEN_IMAGE;
}

int ChooseImageFile(HWND owner, char* path, char* title)
{
    if (!path) return 0;
    gFileDialog.hwndOwner = owner;
    gFileDialog.lpstrFile = path;
    gFileDialog.lpstrFileTitle = title;
    return gRunOpenFileDialog(&gFileDialog) ? 1 : 0;
}

void PlaceOpenImagePreview(int32_t width, int32_t height, int* x, int* y, int* paintedWidth,
                           int* paintedHeight)
{
    *x = *y = *paintedWidth = *paintedHeight = 0;
    if (width <= 0 || height <= 0) return;
    const double side = kOpenImagePreviewSide;
    const double k = side / (width > height ? width : height);
    const int w = width >= height ? kOpenImagePreviewSide : (int)(width * k);
    const int h = height >= width ? kOpenImagePreviewSide : (int)(height * k);
    *x = (int)(side / 2 - w / 2.0);
    *y = (int)(side / 2 - h / 2.0);
    // A sliver of a picture still shows as one pixel.
    *paintedWidth = w > 1 ? w - 1 : 1;
    *paintedHeight = h > 1 ? h - 1 : 1;
}

namespace {

// What the open-image dialog shows: the preview file, converted from the
// selection, or the error picture for a selection of an unknown format.
struct OpenImagePreview {
    char previewPath[MAX_PATH + 64];
    char errorPath[MAX_PATH + 64];
    bool loaded;
    bool unrecognised;
    int32_t width;
    int32_t height;
};

OpenImagePreview gPreview;

// The preview area: the owner-drawn control's client rectangle in the
// dialog's coordinates.
RECT PreviewArea(HWND dialog)
{
    RECT area = { 0, 0, 0, 0 };
    HWND control = GetDlgItem(dialog, IDC_OPEN_IMAGE_PREVIEW);
    if (!control) return area;
    GetClientRect(control, &area);
    MapWindowPoints(control, dialog, (POINT*)&area, 2);
    return area;
}

// The frame around the preview area, with a white inside or none.
void PaintPreviewFrame(HDC dc, const RECT& area, bool whiteInside)
{
    RECT frame = area;
    InflateRect(&frame, 1, 1);
    HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ brush = SelectObject(dc, GetStockObject(whiteInside ? WHITE_BRUSH : NULL_BRUSH));
    Rectangle(dc, frame.left, frame.top, frame.right, frame.bottom);
    SelectObject(dc, brush);
    SelectObject(dc, pen);
}

// The loaded preview, its ratio kept, and its size in the value texts; or
// the error picture over the whole area.
void PaintPreviewPicture(HWND dialog, HDC dc, const RECT& area)
{
    if (gPreview.loaded) {
        int x, y, width, height;
        PlaceOpenImagePreview(gPreview.width, gPreview.height, &x, &y, &width, &height);
        PaintDibFileStretched(0, dc, gPreview.previewPath, (int16_t)width, (int16_t)height,
                              (int16_t)(area.left + x), (int16_t)(area.top + y));
        char text[16];
        snprintf(text, sizeof text, "%d", (int)gPreview.width);
        SetDlgItemTextA(dialog, IDC_OPEN_IMAGE_WIDTH, text);
        snprintf(text, sizeof text, "%d", (int)gPreview.height);
        SetDlgItemTextA(dialog, IDC_OPEN_IMAGE_HEIGHT, text);
    } else if (gPreview.unrecognised) {
        PaintDibFileStretched(0, dc, gPreview.errorPath, kOpenImagePreviewSide,
                              kOpenImagePreviewSide, (int16_t)area.left, (int16_t)area.top);
    }
}

bool HaveDesignSettings()
{
    return gCurrentDesign && gCurrentDesign->settings;
}

void InitOpenImagePreview(HWND dialog)
{
    // The preview goes to the custom textures folder, made when missing
    // so that the preview can be written.
    const char* folder = gAppDirectory ? gAppDirectory : ".";
    char textures[MAX_PATH + 32];
    snprintf(textures, sizeof textures, "%s\\Textures", folder);
    CreateDirectoryA(textures, nullptr);
    snprintf(textures, sizeof textures, "%s\\Textures\\CustomTextures", folder);
    CreateDirectoryA(textures, nullptr);
    snprintf(gPreview.previewPath, sizeof gPreview.previewPath, "%s%s%s", folder,
             "\\Textures\\CustomTextures\\", "\\tmpMat.bmp");
    snprintf(gPreview.errorPath, sizeof gPreview.errorPath, "%s%s%s", folder,
             "\\Textures\\CustomTextures\\", "\\error.bmp");
    gPreview.loaded = gPreview.unrecognised = false;
    gPreview.width = gPreview.height = 0;
    gOpenImageDialogPainted = 0;
    // The preview area is exactly the preview's size in pixels.
    SetWindowPos(GetDlgItem(dialog, IDC_OPEN_IMAGE_PREVIEW), nullptr, 0, 0, kOpenImagePreviewSide,
                 kOpenImagePreviewSide, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A new selection: converted into the preview file and painted.
void PreviewSelection(HWND dialog)
{
    char path[kPathBufferChars] = "";
    LRESULT length = SendMessageA(GetParent(dialog), CDM_GETFILEPATH, sizeof path, (LPARAM)path);
    if (length < 0 || (size_t)length > sizeof path) path[0] = '\0';
    path[sizeof path - 1] = '\0';
    HDC dc = GetDC(dialog);
    RECT area = PreviewArea(dialog);
    PaintPreviewFrame(dc, area, true);
    if (strlen(path) >= 4) {
        SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        gPreview.loaded = ReadImageFile(path, gPreview.previewPath) == 1;
        gPreview.unrecognised = gImageUnrecognised != 0;
        gPreview.width = gImageWidth;
        gPreview.height = gImageHeight;
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    }
    PaintPreviewPicture(dialog, dc, area);
    ReleaseDC(dialog, dc);
}

}  // namespace

UINT_PTR CALLBACK OpenImageHookProc(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        InitOpenImagePreview(dialog);
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(dialog, &paint);
        RECT area = PreviewArea(dialog);
        PaintPreviewFrame(dc, area, false);
        gOpenImageDialogPainted = 1;
        PaintPreviewPicture(dialog, dc, area);
        EndPaint(dialog, &paint);
        return 1;
    }
    case WM_NOTIFY: {
        const OFNOTIFYA* notify = (const OFNOTIFYA*)lParam;
        if (notify && notify->hdr.code == CDN_SELCHANGE && gOpenImageDialogPainted &&
            HaveDesignSettings())
            PreviewSelection(dialog);
        return 0;
    }
    case WM_CTLCOLORBTN:
        // The preview control repaints over the picture: it is painted
        // again (the selection was converted when it changed).
        if ((HWND)lParam == GetDlgItem(dialog, IDC_OPEN_IMAGE_PREVIEW) && gOpenImageDialogPainted &&
            HaveDesignSettings()) {
            HDC dc = GetDC(dialog);
            RECT area = PreviewArea(dialog);
            PaintPreviewFrame(dc, area, true);
            PaintPreviewPicture(dialog, dc, area);
            ReleaseDC(dialog, dc);
        }
        return 0;
    default:
        return 0;
    }
}

void InitDxfBinaryOpenDialog(HWND owner)
{
    InitFileDialogWithFilter(owner, kBinaryFilter, "bin");
    gFileDialog.lStructSize = sizeof gFileDialog;
    gFileDialog.lpstrFile = nullptr;
    gFileDialog.nMaxFile = 512;
    gFileDialog.nMaxFileTitle = 512;
    gFileDialog.lpstrTitle = "Open DXF-Extracted Binary file";
    gFileDialog.Flags = 0;
}
