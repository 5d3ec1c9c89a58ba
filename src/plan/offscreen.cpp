// Memory device contexts of the plan: off-screen buffers the size of a
// window's client area, into which scrolling, zoom drags and off-screen
// rendering draw before copying to the screen, and the one scratch context
// on which the area measurement counts black pixels.
#include "plan/plan.h"

#include "model/model.h"

// Each pixel buffer here shares the window's logical origin, so the copies in both directions use
// one rectangle for source and destination. Buffers belong to the caller, from creation to
// release, while the scratch context is a single global that is created once, cleared between uses
// and deleted at the end.
HDC gScratchDC = nullptr;
HGDIOBJ gScratchOldBitmap = nullptr;

namespace {

HBITMAP gScratchBitmap = nullptr;

// The client rectangle of a window in the logical units of its context.
RECT LogicalClientRect(HWND window, HDC dc)
{
    RECT rect = { 0, 0, 0, 0 };
    GetClientRect(window, &rect);
    // Reads the RECT as two points. With a window origin of (100, 50) and one unit per pixel, an
    // 800 by 600 client becomes 100, 50, 900, 650.
    DPtoLP(dc, (POINT*)&rect, 2);
    return rect;
}

}  // namespace

HDC CreateOffscreenBuffer(HWND window, HGDIOBJ* oldBitmap, uint8_t compatible)
{
    if (!window || !oldBitmap || !gCurrentDesign) return nullptr;
    HDC windowDC = GetDC(window);
    if (!windowDC) return nullptr;
    HDC buffer = CreateCompatibleDC(windowDC);
    if (buffer) {
        RECT rect = LogicalClientRect(window, windowDC);
        // Gives the buffer the window's origin, so the same drawing coordinates land on the same
        // pixels in both.
        SetViewOrigin(buffer, rect.left, rect.top);
        int width = rect.right - rect.left, height = rect.bottom - rect.top;
        // A fresh memory context holds a monochrome bitmap, so passing `buffer` gives one bit per
        // pixel; `windowDC` gives the window's colours.
        HBITMAP bitmap = CreateCompatibleBitmap(compatible ? windowDC : buffer, width, height);
        // Written only when a bitmap was selected; the caller's value otherwise stays as it was.
        if (bitmap) *oldBitmap = SelectObject(buffer, bitmap);
    }
    ReleaseDC(window, windowDC);
    return buffer;
}

void ReleaseOffscreenBuffer(HDC buffer, HGDIOBJ oldBitmap)
{
    if (!buffer) return;
    // Selecting the old bitmap back returns the buffer's own one, which must be out of the context
    // before it can be deleted.
    HGDIOBJ bitmap = oldBitmap ? SelectObject(buffer, oldBitmap) : nullptr;
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(buffer);
}

void FillOffscreenBuffer(int, HDC dc, const RECT* rect, int)
{
    if (!dc || !rect) return;
    HBRUSH brush = nullptr;
    if (gCurrentDesign && gCurrentDesign->settings && !gFastRedraw) {
        const uint16_t* c = gCurrentDesign->settings->backgroundColor;
        // Dividing by 257 maps 0..65535 onto 0..255: 65535 gives 255, 32896 gives 128.
        brush = CreateSolidBrush(RGB(c[0] / 257, c[1] / 257, c[2] / 257));
    }
    FillRect(dc, rect, brush ? brush : (HBRUSH)GetStockObject(WHITE_BRUSH));
    if (brush) DeleteObject(brush);
}

void CopyBufferToWindowDC(HWND window, HDC windowDC, HDC buffer)
{
    if (!window || !windowDC || !buffer) return;
    RECT rect = LogicalClientRect(window, windowDC);
    BitBlt(windowDC, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, buffer,
           rect.left, rect.top, SRCCOPY);
}

void CopyWindowDCToBuffer(HWND window, HDC windowDC, HDC buffer)
{
    if (!window || !windowDC || !buffer) return;
    RECT rect = LogicalClientRect(window, windowDC);
    BitBlt(buffer, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, windowDC,
           rect.left, rect.top, SRCCOPY);
}

void CreateScratchDC()
{
    if (gScratchDC) return;
    HDC screen = GetDC(nullptr);
    if (!screen) return;
    HDC dc = CreateCompatibleDC(screen);
    if (dc) {
        SetMapMode(dc, GetMapMode(screen));
        POINT corners[2] = { { 0, 0 }, { gScratchSize, gScratchSize } };
        DPtoLP(screen, corners, 2);
        // Puts logical (0, 0) at the middle of the bitmap, matching the square that ClearScratchDC
        // fills.
        SetWindowOrgEx(dc, -gScratchSize / 2, -gScratchSize / 2, nullptr);
        // Compatible with the new memory context: one bit per pixel.
        HBITMAP bitmap = CreateCompatibleBitmap(dc, corners[1].x - corners[0].x,
                                                corners[1].y - corners[0].y);
        if (bitmap) {
            gScratchOldBitmap = SelectObject(dc, bitmap);
            SetPolyFillMode(dc, WINDING);
            SelectObject(dc, GetStockObject(BLACK_BRUSH));
            // Without a pen, outlines add no black pixels to the count.
            SelectObject(dc, GetStockObject(NULL_PEN));
            gScratchBitmap = bitmap;
            // Published last, so a non-null context always has its bitmap selected.
            gScratchDC = dc;
        } else {
            DeleteDC(dc);
        }
    }
    ReleaseDC(nullptr, screen);
}

void ClearScratchDC()
{
    if (!gScratchDC) return;
    const int half = gScratchSize / 2;
    RECT square = { -half, -half, half, half };
    FillRect(gScratchDC, &square, (HBRUSH)GetStockObject(WHITE_BRUSH));
}

void DeleteScratchDC()
{
    if (!gScratchDC) return;
    SelectObject(gScratchDC, gScratchOldBitmap);
    DeleteObject(gScratchBitmap);
    DeleteDC(gScratchDC);
    // Null again, so that CreateScratchDC can build a new one.
    gScratchDC = nullptr;
    gScratchBitmap = nullptr;
    gScratchOldBitmap = nullptr;
}
