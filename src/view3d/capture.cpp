// Pictures of the 3D view: the frame buffer read into 24-bit bottom-up
// rows, written as BMP files, printed through the 3D print program, kept
// as the images of the sheet's 3D view boxes; and the small previews of
// layout templates.
//
// A capture reads the back buffer of the frame it renders just before the
// swap: after a swap the back buffer holds nothing defined, and the front
// buffer of a child window cannot be relied on.
#include "model/layoutbox.h"
#include "model/model.h"
#include "view3d/view3d.h"
#include "ui/ui.h"
#include "model/document.h"
#include "ui/commands.h"
#include "plan/plan.h"
#include "scene/scene.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

uint8_t gCapturingImage = 0;

namespace {

const char kPrintImageName[] = "\\PRINT3D.BMP";
const char kPrintProgramName[] = "\\Solidpress.EXE";
// The 3D print program's command line: its quoted path and one blank.
const size_t kPrintLineSize = MAX_PATH + 8;
const LONG kCapturePixelsPerMetre = 2952;
const DWORD kFileHeaderBytes = 14;
const DWORD kInfoHeaderBytes = 40;
static_assert(sizeof(BITMAPINFOHEADER) == kInfoHeaderBytes, "the BMP information header");
const int kThumbnailSide = 50;
const DWORD kThumbnailStride = 152;
const DWORD kThumbnailImageBytes = kThumbnailStride * kThumbnailSide;
const size_t kThumbnailBufferBytes = 7700;

const char kPrintMemoryText[] =
    "A memory error occurred while attempting to print the 3D Spaceview image.  Please make "
    "sure enough memory is available to print the 3D Spaceview image.";
const char kSaveMemoryText[] =
    "A memory error occurred while attempting to save the 3D Spaceview image.  Please make "
    "sure enough memory is available to save the 3D Spaceview image.";
const char kFileErrorText[] =
    "A file error occurred while attempting to create the 3D Spaceview image file.";

// The windows and the folder the 3D view's captures work with.
bool CaptureWindowsExist()
{
    return gRenderWindow && gSpaceviewWindow && gFrameWindow && gPlanWindow && gAppDirectory
        && gAppDirectory[0];
}

void ShowCaptureMessage(const char* text)
{
    ShowMessageBox(TranslateText(text), gCaption, MB_OK | MB_TASKMODAL);
}

void ShowFileError(const char* path, DWORD error)
{
    char message[2 * MAX_PATH + 600];
    FormatFileError(message, sizeof message, TranslateText(kFileErrorText), path, error);
    ShowMessageBox(message, gCaption, MB_OK | MB_TASKMODAL);
}

// The program folder becomes the current drive and directory: a relative
// path names a file there.
void EnterProgramFolder()
{
    char folder[MAX_PATH + 2];
    const size_t length = strlen(gAppDirectory);
    const bool root = length > 0 && gAppDirectory[length - 1] == ':';
    const int n = snprintf(folder, sizeof folder, "%s%s", gAppDirectory, root ? "\\" : "");
    if (n > 0 && (size_t)n < sizeof folder) SetCurrentDirectoryA(folder);
}

void ShowCursorShape(LPCSTR shape)
{
    SetCursor(LoadCursor(nullptr, shape));
}

void FreeCapture(uint8_t* rows, BITMAPINFO* header)
{
    free(rows);
    free(header);
}

// The header of an uncompressed 24-bit bottom-up picture, as GetDIBits is
// asked for one.
BITMAPINFO Dib24Info(LONG width, LONG height)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = kInfoHeaderBytes;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

uint8_t* ReadBufferPixels(GLenum buffer, BITMAPINFO** header)
{
    if (!header) return nullptr;
    *header = nullptr;
    GLint viewport[4] = { 0, 0, 0, 0 };
    glGetIntegerv(GL_VIEWPORT, viewport);
    const LONG width = viewport[2] > 0 ? viewport[2] : 0;
    const LONG height = viewport[3] > 0 ? viewport[3] : 0;
    const size_t stride = ((size_t)width * 3 + 3) & ~(size_t)3;
    const size_t bytes = stride * (size_t)height;
    if (bytes > 0xFFFFFFFFu) return nullptr;
    // The layout box keeps the header with its one colour entry.
    BITMAPINFO* info = (BITMAPINFO*)calloc(1, sizeof(BITMAPINFO));
    if (!info) return nullptr;
    uint8_t* rows = (uint8_t*)calloc(bytes > 0 ? bytes : 1, 1);
    if (!rows) {
        free(info);
        return nullptr;
    }
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    GLint previous = GL_BACK;
    glGetIntegerv(GL_READ_BUFFER, &previous);
    glReadBuffer(buffer);
    if (bytes > 0) glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows);
    glReadBuffer((GLenum)previous);
    // Red, green, blue as OpenGL gives them; blue, green, red as BMP keeps them.
    for (LONG y = 0; y < height; y++) {
        uint8_t* p = rows + (size_t)y * stride;
        for (LONG x = 0; x < width; x++, p += 3) {
            const uint8_t red = p[0];
            p[0] = p[2];
            p[2] = red;
        }
    }
    *info = Dib24Info(width, height);
    BITMAPINFOHEADER& h = info->bmiHeader;
    h.biSizeImage = (DWORD)bytes;
    h.biXPelsPerMeter = kCapturePixelsPerMetre;
    h.biYPelsPerMeter = kCapturePixelsPerMetre;
    *header = info;
    return rows;
}

// Renders one frame of the current view and reads it before its swap; the
// passes and the quality hold for this frame only, and no mouse press stops
// it. Without a rendering context the back buffer is read as it is.
// `whole` (when given) tells whether the frame filled the window: false when
// the window's drawable never took the window's size.
uint8_t* RenderForCapture(DesignSettings* s, int32_t passes, uint8_t finalQuality,
                          BITMAPINFO** header, bool* whole = nullptr)
{
    *header = nullptr;
    if (whole) *whole = true;
    if (!EnsureRenderContext()) return ReadBackBufferPixels(header);
    const int32_t saved = s->renderPasses;
    s->renderPasses = passes;
    gCapturingImage = 1;
    gFinalQuality = finalQuality;
    CapturedImage capture = {};
    // The window may just have been sized for this picture.
    const bool settled = SettleRenderDrawable();
    if (whole) *whole = settled;
    gFrameCapture = &capture;
    RenderSpaceviewFrame();
    gFrameCapture = nullptr;
    gCapturingImage = 0;
    gFinalQuality = 0;
    s->renderPasses = saved;
    *header = capture.header;
    return capture.rows;
}

bool WriteAll(HANDLE file, const void* bytes, DWORD count)
{
    DWORD written = 0;
    if (!WriteFile(file, bytes, count, &written, nullptr)) return false;
    if (written == count) return true;
    SetLastError(ERROR_DISK_FULL);
    return false;
}

void Put32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; i++) at[i] = (uint8_t)(value >> (8 * i));
}

// The size of the render window for a box printed at its proportions: the
// larger side of the box takes the smaller side of the frame's client area
// less the margins of the tool strips.
void PrintedBoxSize(const LayoutBox* box, int* width, int* height)
{
    RECT area = {};
    GetClientRect(gFrameWindow, &area);
    area.left += 24;
    area.right -= 98;
    area.top += 29;
    area.bottom -= 29;
    const LONG areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    const int side = areaWidth < areaHeight ? (int)areaWidth : (int)areaHeight;
    const float w = box->rect[kBoxRight] - box->rect[kBoxLeft];
    const float h = box->rect[kBoxBottom] - box->rect[kBoxTop];
    *width = *height = side;
    // A box of no extent (from a damaged file) is rendered square.
    if (!(w > 0.0f && h > 0.0f)) {
    } else if (w > h) {
        *height = (int)(h * ((float)side / w));
    } else {
        *width = (int)(w * ((float)side / h));
    }
    if (*width < 1) *width = 1;
    if (*height < 1) *height = 1;
}

// The box's own view, rendered in final quality at its proportions, for
// printing. The model is built again for that view while the Spaceview
// window shows (the rebuild works only then), and the window is hidden for
// the render. The render window goes under the sheet rather than over it:
// the picture is read from its own buffer, and the user keeps the sheet in
// sight, with the progress on the status bar, instead of a panel that
// shows nothing while the views are rendered.
void PrepareBoxForPrinting(LayoutBox* box, DesignSettings* s)
{
    LoadViewFromLayoutBox(box, s);
    gFinalQuality = 1;
    int width = 0, height = 0;
    PrintedBoxSize(box, &width, &height);
    if (!IsWindowVisible(gSpaceviewWindow)) {
        ShowWindow(gSpaceviewWindow, SW_SHOWNOACTIVATE);
        // Painted now: the thread is busy until the views are done.
        RedrawWindow(gSpaceviewWindow, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    RebuildScene3D();
    ShowWindow(gSpaceviewWindow, SW_HIDE);
    MoveWindow(gRenderWindow, 0, 0, width, height, FALSE);
    SetWindowPos(gRenderWindow, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(gRenderWindow, SW_SHOWNA);
}

}  // namespace

uint8_t* ReadFrontBufferPixels(BITMAPINFO** header)
{
    return ReadBufferPixels(GL_FRONT, header);
}

uint8_t* ReadBackBufferPixels(BITMAPINFO** header)
{
    return ReadBufferPixels(GL_BACK, header);
}

DWORD WriteCapturedBmp(const char* path, const BITMAPINFO* header, const uint8_t* rows)
{
    if (!path || !path[0] || !header || !rows) return ERROR_INVALID_PARAMETER;
    // The picture goes beside the file it replaces: a write cut short leaves
    // the earlier file as it was.
    char temp[MAX_PATH];
    DWORD error = 0;
    HANDLE file = CreateFileBeside(path, temp, &error);
    if (!file) return error ? error : ERROR_CANNOT_MAKE;
    const DWORD imageBytes = header->bmiHeader.biSizeImage;
    uint8_t fileHeader[kFileHeaderBytes] = { 'B', 'M' };
    Put32(fileHeader + 2, imageBytes + kFileHeaderBytes + kInfoHeaderBytes);
    Put32(fileHeader + 10, kFileHeaderBytes + kInfoHeaderBytes);
    bool written = WriteAll(file, fileHeader, kFileHeaderBytes)
        && WriteAll(file, &header->bmiHeader, kInfoHeaderBytes)
        && WriteAll(file, rows, imageBytes);
    if (!written) error = GetLastError();
    if (!CloseHandle(file) && written) {
        written = false;
        error = GetLastError();
    }
    if (!written) {
        DeleteFileA(temp);
        return error ? error : ERROR_WRITE_FAULT;
    }
    return PutFileInPlace(temp, path, &error) ? 0 : (error ? error : ERROR_WRITE_FAULT);
}

void PrintSpaceview(int command)
{
    DesignSettings* s = CurrentDesignSettings();
    if (!CaptureWindowsExist() || !s) return;
    int32_t passes = s->renderPasses;
    uint8_t finalQuality = 0;
    if (command == kCmdPrint3DUltra || command == kCmdPrint3DExcellent) {
        passes = command == kCmdPrint3DUltra ? 4 : 8;
        finalQuality = s->elevationView == 0;
    }
    BITMAPINFO* header = nullptr;
    uint8_t* rows = RenderForCapture(s, passes, finalQuality, &header);
    if (!rows) {
        ShowCaptureMessage(kPrintMemoryText);
        return;
    }
    EnterProgramFolder();
    char path[MAX_PATH + 16];
    const int n = snprintf(path, sizeof path, "%s%s", gAppDirectory, kPrintImageName);
    ShowCursorShape(IDC_WAIT);
    const DWORD error = n > 0 && (size_t)n < sizeof path ? WriteCapturedBmp(path, header, rows)
                                                         : (DWORD)ERROR_FILENAME_EXCED_RANGE;
    ShowCursorShape(IDC_ARROW);
    FreeCapture(rows, header);
    // The print program reads the picture by its name: without the file it
    // has nothing to print.
    if (error != 0) {
        ShowFileError(path, error);
        return;
    }
    if (!LaunchProgram(gAppDirectory, kPrintProgramName, "", kPrintLineSize))
        ShowMessageBox(TranslateText("An error occurred while attempting to print the 3D Spaceview "
                                     "image.  Please make sure your software was properly "
                                     "installed and enough memory is available."),
                       TranslateText("3D Print Manager Cannot Open"), MB_OK);
}

int SaveSpaceviewImage(const char* path)
{
    DesignSettings* s = CurrentDesignSettings();
    if (!CaptureWindowsExist() || !s || !path || !path[0]) return 0;
    BITMAPINFO* header = nullptr;
    uint8_t* rows = RenderForCapture(s, s->renderPasses, s->elevationView == 0, &header);
    if (!rows) {
        ShowCaptureMessage(kSaveMemoryText);
        return 0;
    }
    EnterProgramFolder();
    ShowCursorShape(IDC_WAIT);
    const DWORD error = WriteCapturedBmp(path, header, rows);
    ShowCursorShape(IDC_ARROW);
    FreeCapture(rows, header);
    if (error != 0) ShowFileError(path, error);
    return error == 0;
}

void RenderForLayoutBox(LayoutBox* box)
{
    DesignSettings* s = CurrentDesignSettings();
    if (!CaptureWindowsExist() || !s || !box) return;
    if (EnsureRenderContext()) {
        const int32_t passes = s->renderPasses;
        // For printing, the box's own view; otherwise the current one, which
        // the window shows.
        gFinalQuality = 0;
        if (gRecordingMetafile) PrepareBoxForPrinting(box, s);
        BITMAPINFO* header = nullptr;
        bool whole = true;
        uint8_t* rows = RenderForCapture(s, s->renderPasses, gFinalQuality, &header, &whole);
        if (rows && !whole && LayoutImagePaintable(box)) {
            // A frame that could not fill the window would leave the box
            // black in part: the picture the box holds stays.
            FreeCapture(rows, header);
        } else {
            FreeCapture(box->imageBits, box->imageInfo);
            box->imageBits = rows;
            box->imageInfo = header;
            if (rows) ShowCursorShape(IDC_ARROW);
            else ShowCaptureMessage(kSaveMemoryText);
        }
        s->renderPasses = passes;
    }
    ShowWindow(gRenderWindow, SW_HIDE);
}

void RenderOffscreen(int mode, LayoutBox* box)
{
    if (!gRenderWindow) return;
    HGDIOBJ oldBitmap = nullptr;
    HDC buffer = CreateOffscreenBuffer(gRenderWindow, &oldBitmap, 1);
    if (!buffer) return;
    // The window's format, drawn into a bitmap instead of a double buffer.
    PIXELFORMATDESCRIPTOR request = RenderPixelFormatRequest();
    request.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL;
    const int format = ChoosePixelFormat(buffer, &request);
    if (format == 0) ShowOpenGlError("ChoosePixelFormat failed");
    SetPixelFormat(buffer, format, &request);
    HGLRC context = wglCreateContext(buffer);
    if (!context) ShowOpenGlError("OpenGL failed to create the rendering context");
    else wglMakeCurrent(buffer, context);
    if (mode == 3 && box && context) {
        RenderSpaceviewFrame();
        FreeCapture(box->imageBits, box->imageInfo);
        box->imageBits = nullptr;
        box->imageInfo = nullptr;
        BITMAPINFO* header = nullptr;
        if (uint8_t* rows = ReadFrontBufferPixels(&header)) {
            box->imageBits = rows;
            box->imageInfo = header;
        } else {
            ShowCaptureMessage(kSaveMemoryText);
        }
    }
    wglMakeCurrent(nullptr, nullptr);
    if (context) wglDeleteContext(context);
    ReleaseOffscreenBuffer(buffer, oldBitmap);
    if (HDC dc = GetDC(gRenderWindow)) {
        wglMakeCurrent(dc, gRenderContext);
        ReleaseDC(gRenderWindow, dc);
    }
}

void CaptureSpaceviewBitmap(const char* path)
{
    if (!gFrameWindow || !gRenderWindow || !path) return;
    SendMessageA(gFrameWindow, WM_COMMAND, kCmdRenderFinal, 0);
    HDC window = GetDC(gRenderWindow);
    if (!window) return;
    RECT client = {};
    GetClientRect(gRenderWindow, &client);
    DPtoLP(window, (POINT*)&client, 2);
    const LONG width = client.right - client.left, height = client.bottom - client.top;
    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = width > 0 && height > 0 ? CreateCompatibleBitmap(window, width, height)
                                             : nullptr;
    const DWORD stride = ((DWORD)width * 3 + 3) & ~3u;
    const DWORD imageBytes = stride * (DWORD)(height > 0 ? height : 0);
    uint8_t* rows = bitmap ? (uint8_t*)calloc(imageBytes + 100, 1) : nullptr;
    if (memory && bitmap && rows) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, window, client.left, client.top, SRCCOPY);
        SelectObject(memory, old);
        BITMAPINFO info = Dib24Info(width, height);
        GetDIBits(memory, bitmap, 0, (UINT)height, rows, &info, DIB_RGB_COLORS);
        info.bmiHeader.biSizeImage = imageBytes;
        info.bmiHeader.biXPelsPerMeter = info.bmiHeader.biYPelsPerMeter = 0;
        if (WriteCapturedBmp(path, &info, rows) != 0) MessageBeep(0);
    }
    free(rows);
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    ReleaseDC(gRenderWindow, window);
}

// ---- template previews ------------------------------------------------------------------

void MakeTemplateThumbnail(const char* path)
{
    if (!gFrameWindow || !gPlanWindow || !gMdiClient || !gAppDirectory || !CurrentDesignSettings()
        || !path)
        return;
    const int scrollBarHeight = GetSystemMetrics(SM_CYHSCROLL);
    const int scrollBarWidth = GetSystemMetrics(SM_CXVSCROLL);
    gDrawingThumbnail = 1;
    if (gSpaceviewWindow) ShowWindow(gSpaceviewWindow, SW_HIDE);
    RECT client = {};
    GetClientRect(gMdiClient, &client);
    const int width = client.right - client.left, height = client.bottom - client.top;
    const int side = width > height ? height : width;
    MoveWindow(gPlanWindow, client.left, client.top, side, side, TRUE);
    SendMessageA(gFrameWindow, WM_COMMAND, kCmdResetPlanView, 0);
    // The preview reads the window: it is drawn before that.
    UpdateWindow(gPlanWindow);
    WriteTemplateThumbnail(path);
    gDrawingThumbnail = 0;
    MoveWindow(gPlanWindow, client.left, client.top, width - scrollBarWidth,
               height - scrollBarHeight, TRUE);
    SendMessageA(gFrameWindow, WM_COMMAND, kCmdResetPlanView, 0);
}

void WriteTemplateThumbnail(const char* path)
{
    if (!CurrentDesignSettings() || !path || !gRenderWindow || !gFrameWindow || !gPlanWindow) return;
    HDC plan = GetDC(gPlanWindow);
    if (!plan) return;
    RECT area = {};
    GetClientRect(gPlanWindow, &area);
    DPtoLP(plan, (POINT*)&area, 2);
    HDC memory = CreateCompatibleDC(plan);
    HBITMAP bitmap = CreateCompatibleBitmap(plan, kThumbnailSide, kThumbnailSide);
    uint8_t* rows = (uint8_t*)calloc(kThumbnailBufferBytes, 1);
    if (memory && bitmap && rows) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        FillRect(memory, &area, (HBRUSH)GetStockObject(WHITE_BRUSH));
        SetStretchBltMode(memory, HALFTONE);
        StretchBlt(memory, 0, 0, kThumbnailSide, kThumbnailSide, plan, area.left, area.top,
                   area.right - area.left, area.bottom - area.top, SRCCOPY);
        SelectObject(memory, old);
        BITMAPINFO info = Dib24Info(kThumbnailSide, kThumbnailSide);
        GetDIBits(memory, bitmap, 0, kThumbnailSide, rows, &info, DIB_RGB_COLORS);
        info.bmiHeader.biSizeImage = kThumbnailImageBytes;
        info.bmiHeader.biXPelsPerMeter = info.bmiHeader.biYPelsPerMeter = 0;
        info.bmiHeader.biClrUsed = info.bmiHeader.biClrImportant = 0;
        if (WriteCapturedBmp(path, &info, rows) != 0) MessageBeep(0);
    }
    free(rows);
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    ReleaseDC(gPlanWindow, plan);
}
