// The one-pixel 3D edges of buttons, strips and panes, and bitmaps copied
// into a window: drawing that every window of the frame shares.
#include "ui/ui.h"

namespace {

// Draws the two lines of an edge's first colour and the two of its second;
// either colour may be the same.
void DrawEdgeLines(HDC dc, const RECT* rect, int firstColour, int secondColour)
{
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(firstColour));
    if (pen) {
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, rect->left, rect->top, nullptr);
        LineTo(dc, rect->right, rect->top);
        MoveToEx(dc, rect->left, rect->top, nullptr);
        LineTo(dc, rect->left, rect->bottom);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    pen = CreatePen(PS_SOLID, 1, GetSysColor(secondColour));
    if (pen) {
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, rect->right, rect->top, nullptr);
        LineTo(dc, rect->right, rect->bottom);
        LineTo(dc, rect->left - 1, rect->bottom);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}

// A pair of lines in the shadow and the highlight colour.
void DrawLinePair(HDC dc, POINT shadowFrom, POINT shadowTo, POINT lightFrom, POINT lightTo)
{
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HGDIOBJ old = SelectObject(dc, shadow ? (HGDIOBJ)shadow : GetStockObject(BLACK_PEN));
    if (shadow) {
        MoveToEx(dc, shadowFrom.x, shadowFrom.y, nullptr);
        LineTo(dc, shadowTo.x, shadowTo.y);
    }
    if (light) {
        SelectObject(dc, light);
        MoveToEx(dc, lightFrom.x, lightFrom.y, nullptr);
        LineTo(dc, lightTo.x, lightTo.y);
    }
    SelectObject(dc, old);
    if (shadow) DeleteObject(shadow);
    if (light) DeleteObject(light);
}

}  // namespace

void BlitBitmapAt(HDC dc, HBITMAP bitmap, int x, int y)
{
    if (!dc || !bitmap) return;
    BITMAP info;
    if (!GetObjectA(bitmap, sizeof info, &info)) return;
    HDC source = CreateCompatibleDC(dc);
    if (!source) return;
    HGDIOBJ old = SelectObject(source, bitmap);
    SetMapMode(source, GetMapMode(dc));
    // The size as the difference of two converted corners, so that a moved
    // origin of the target does not change it.
    POINT corners[2] = { { 0, 0 }, { info.bmWidth, info.bmHeight } };
    DPtoLP(dc, corners, 2);
    POINT origin = { 0, 0 };
    DPtoLP(source, &origin, 1);
    BitBlt(dc, x, y, corners[1].x - corners[0].x, corners[1].y - corners[0].y, source, origin.x,
           origin.y, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

void DrawRaisedEdge(HWND window, HDC dc, const RECT* rect)
{
    if (!window || !dc || !rect) return;
    DrawEdgeLines(dc, rect, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
}

void DrawSunkenEdge(HWND window, HDC dc, const RECT* rect)
{
    if (!window || !dc || !rect) return;
    DrawEdgeLines(dc, rect, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
}

void EraseButtonEdge(HWND window, HDC dc, const RECT* rect)
{
    if (!window || !dc || !rect) return;
    DrawEdgeLines(dc, rect, COLOR_BTNFACE, COLOR_BTNFACE);
}

void DrawStripSeparator(HWND window, HDC dc, const RECT* rect)
{
    if (!window || !dc || !rect) return;
    DrawLinePair(dc, { rect->right - 1, rect->top + 2 }, { rect->right - 1, rect->bottom - 3 },
                 { rect->right, rect->top + 2 }, { rect->right, rect->bottom - 3 });
}

void DrawStripBottomLine(HWND window, HDC dc, const RECT* rect)
{
    if (!window || !dc || !rect) return;
    DrawLinePair(dc, { rect->left + 1, rect->bottom - 1 }, { rect->right + 1, rect->bottom - 1 },
                 { rect->left + 1, rect->bottom }, { rect->right + 1, rect->bottom });
}

void FillPolygonWithoutOutline(HDC dc, const POINT* points, int count, COLORREF colour)
{
    if (!dc || !points) return;
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldBrush = brush ? SelectObject(dc, brush) : nullptr;
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, points, count);
    SelectObject(dc, oldPen);
    if (brush) {
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
    }
}
