// The splash pictures shown in a dialog centred on the screen, and a scaler
// of monochrome bitmaps by the display's character size.
#include "app/app.h"
#include "plan/plan.h"

#include <cstdio>

namespace {

const int kSplashWidth = 506;
const int kSplashHeight = 356;
const DWORD kSplashShownMs = 3000;
const UINT_PTR kSplashTimer = 1;

const char kSplashPicture[] = "\\T!DC.TSI";
const char kSecondSplashPicture[] = "\\T!.SID";

void CentreSplash(HWND dialog)
{
    const int x = (GetSystemMetrics(SM_CXSCREEN) - kSplashWidth) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - kSplashHeight) / 2;
    SetWindowPos(dialog, nullptr, x, y, kSplashWidth, kSplashHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void PaintSplash(HWND dialog, const char* picture)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    char path[MAX_PATH];
    int length = snprintf(path, sizeof path, "%s%s", gAppDirectory ? gAppDirectory : "", picture);
    if (dc && gAppDirectory && length > 0 && (size_t)length < sizeof path)
        PaintDibFile(0, dc, path);
    EndPaint(dialog, &paint);
}

// The picture until a mouse press, which ends the dialog with OK.
INT_PTR ClickSplash(HWND dialog, UINT message, const char* picture)
{
    switch (message) {
    case WM_INITDIALOG:
        CentreSplash(dialog);
        return TRUE;
    case WM_PAINT:
        PaintSplash(dialog, picture);
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        EndDialog(dialog, IDOK);
        return TRUE;
    default:
        return FALSE;
    }
}

// When the timed splash was first painted; 0 before.
DWORD gSplashShownAt = 0;

}  // namespace

// The picture is painted once and stays for three seconds; the time is
// counted by the tick count while the dialog goes on answering messages.
INT_PTR CALLBACK TimedSplashDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        CentreSplash(dialog);
        gSplashShownAt = 0;
        return TRUE;
    case WM_PAINT:
        if (gSplashShownAt) return FALSE;
        PaintSplash(dialog, kSplashPicture);
        gSplashShownAt = GetTickCount();
        SetTimer(dialog, kSplashTimer, 50, nullptr);
        return TRUE;
    case WM_TIMER:
        if (wParam != kSplashTimer || !gSplashShownAt) return FALSE;
        if (GetTickCount() - gSplashShownAt < kSplashShownMs) return TRUE;
        KillTimer(dialog, kSplashTimer);
        gSplashShownAt = 0;
        EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK SplashDlgProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    return ClickSplash(dialog, message, kSplashPicture);
}

INT_PTR CALLBACK SecondSplashDlgProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    return ClickSplash(dialog, message, kSecondSplashPicture);
}

HBITMAP ScaleMonochromeBitmap(HBITMAP source)
{
    BITMAP info;
    if (!source || !GetObjectA(source, sizeof info, &info)) return nullptr;
    HDC screen = GetDC(nullptr);
    if (!screen) return nullptr;
    TEXTMETRICA metrics = {};
    HGDIOBJ oldFont = SelectObject(screen, GetStockObject(SYSTEM_FONT));
    GetTextMetricsA(screen, &metrics);
    SelectObject(screen, oldFont);
    const int width = info.bmWidth * metrics.tmAveCharWidth / 4;
    const int height = info.bmHeight * metrics.tmHeight / 8;

    HBITMAP scaled = nullptr;
    HDC from = CreateCompatibleDC(screen);
    HDC to = CreateCompatibleDC(screen);
    // A monochrome bitmap's rows are padded to 16 bits.
    if (from && to && width > 0 && height > 0) scaled = CreateBitmap(width, height, 1, 1, nullptr);
    if (scaled) {
        HGDIOBJ oldFrom = SelectObject(from, source);
        HGDIOBJ oldTo = SelectObject(to, scaled);
        StretchBlt(to, 0, 0, width, height, from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        SelectObject(from, oldFrom);
        SelectObject(to, oldTo);
    }
    if (from) DeleteDC(from);
    if (to) DeleteDC(to);
    ReleaseDC(nullptr, screen);
    if (scaled) DeleteObject(source);
    return scaled;
}
