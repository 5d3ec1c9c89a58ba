// Text boxes (kind 200) typed into in place: each holds a multi-line EDIT
// child of the plan window, and its box follows the window's text as lines
// come and go. Multi-line texts (kind 145) keep a minimum box.
#include "plan/plan.h"

#include "ui/ui.h"
#include "model/model.h"
#include "resource.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Keeps a text box object and its EDIT child window in step, in both directions. PositionTextEdit
// measures the window's lines, sets its formatting rectangle and hands that to
// ResizeTextBoxHeight, which rewrites the object's corner points and boxes; the window then moves
// over the new box. DrawTextBoxLines goes the other way, placing the window from the object's box
// before it draws the text. The window handle in the object's kindData ties the two together.
// EnforceMinimumBoxSize needs no window and works on corner points alone.
const int kEditInset = 3;
const int kFormatBottomMargin = 5;
const int kRepaintMargin = 5;

HWND EditOf(const DesignObject* text)
{
    if (!text || text->kind != kKindTextBox) return nullptr;
    HWND edit = (HWND)text->kindData;
    // A handle whose window has been destroyed counts as no window, so callers need only test for
    // null.
    return edit && IsWindow(edit) ? edit : nullptr;
}

// The object's 2D box with each side rounded.
RECT RoundedBox(const DesignObject* text)
{
    RECT box = { RoundToDevice(text->viewBox[kBoxLeft]), RoundToDevice(text->viewBox[kBoxTop]),
                 RoundToDevice(text->viewBox[kBoxRight]),
                 RoundToDevice(text->viewBox[kBoxBottom]) };
    return box;
}

// The plan window's area of the box, with a margin, in device units.
RECT BoxArea(const DesignObject* text)
{
    RECT area = RoundedBox(text);
    InflateRect(&area, kRepaintMargin, kRepaintMargin);
    if (HDC dc = GetDC(gPlanWindow)) {
        // A RECT is two points laid end to end, so one call with a count of 2 converts both
        // corners. Without a DC the area stays in logical units.
        LPtoDP(dc, (POINT*)&area, 2);
        ReleaseDC(gPlanWindow, dc);
    }
    return area;
}

// The height of the window's lines in the font selected into `dc`.
int LinesHeight(HWND edit, HDC dc)
{
    TEXTMETRICA metrics;
    if (!GetTextMetricsA(dc, &metrics)) return 0;
    LRESULT lines = SendMessageA(edit, EM_GETLINECOUNT, 0, 0);
    // The product is cut to 16 bits, so it holds only up to 32767; 3 lines of height 16 give 48.
    return (int16_t)(lines * metrics.tmHeight);
}

// The indexes of a coordinate (0 x, 1 height, 2 z) in a 3D box.
int MinimumIndex(int axis)
{
    return axis == 0 ? kWorldMinX : axis == 1 ? kWorldMinY : kWorldMinZ;
}

int MaximumIndex(int axis)
{
    // Relies on each axis's maximum standing three places after its minimum in the box.
    return MinimumIndex(axis) + 3;
}

// The first four points of an object; false when it has fewer.
bool FourCorners(DesignObject* object, ObjectSegment** corners)
{
    ObjectSegment* s = object->firstSegment;
    for (int i = 0; i < 4; i++, s = s ? s->next : nullptr) {
        // Entries after the first null are left unset, so on false a caller must stop at that
        // null.
        corners[i] = s;
        if (!s) return false;
    }
    return true;
}

}  // namespace

HWND CreateTextEdit(DWORD style, int x, int y, int width, int height, HWND parent)
{
    HINSTANCE instance = gProgramInstance ? gProgramInstance : GetModuleHandleA(nullptr);
    // For a child window the menu parameter carries the control's identifier.
    return CreateWindowExA(0, "EDIT", nullptr, style, (int16_t)x, (int16_t)y, (int16_t)width,
                           (int16_t)height, parent, (HMENU)(INT_PTR)IDC_TEXT_EDIT, instance,
                           nullptr);
}

HWND AlwaysZero(HWND edit, int, DesignObject* text)
{
    // The handle is cleared before the window is destroyed, so messages sent during destruction no
    // longer find this object through FindTextObjectByEdit. An object that holds another window
    // keeps its handle.
    if (text && text->kind == kKindTextBox && (HWND)text->kindData == edit)
        text->kindData = nullptr;
    if (edit && IsWindow(edit)) DestroyWindow(edit);
    return nullptr;
}

DesignObject* FindTextObjectByEdit(HWND edit, int selectedOnly)
{
    if (!edit || !gCurrentDesign) return nullptr;
    for (FloorLayer* floor = gCurrentDesign->firstLayer; floor; floor = floor->next) {
        // Texts on hidden floors are passed over, so their window gives null here.
        if (!floor->shown) continue;
        for (DesignObject* object = floor->firstObject; object; object = object->next) {
            if (object->kind != kKindTextBox || (HWND)object->kindData != edit) continue;
            if (selectedOnly && !IsAnySegmentSelected(object)) continue;
            return object;
        }
    }
    return nullptr;
}

void PositionTextEdit(DesignObject* text)
{
    HWND edit = EditOf(text);
    if (!edit) return;
    HDC dc = GetDC(edit);
    if (!dc) return;
    RECT inner = RoundedBox(text);
    InflateRect(&inner, -kEditInset, -kEditInset);
    HFONT font = (HFONT)SendMessageA(edit, WM_GETFONT, 0, 0);
    // A DC from GetDC does not come with the control's own font, so it is selected before the
    // lines are measured.
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    int height = LinesHeight(edit, dc);
    RECT format = { 0, 0, 0, 0 };
    SendMessageA(edit, EM_GETRECT, 0, (LPARAM)&format);
    int innerWidth = inner.right - inner.left;
    if (format.bottom != format.top + height
        || inner.bottom - inner.top != format.bottom - format.top
        || innerWidth != format.right - format.left) {
        format.bottom = format.top + height;
        format.right = format.left + innerWidth;
        // This first rectangle only sets the new width, so that the line count below reflects the
        // new wrapping. The NP message does not redraw the control.
        SendMessageA(edit, EM_SETRECTNP, 0, (LPARAM)&format);
        // The lines may wrap otherwise at the new width.
        height = LinesHeight(edit, dc);
        // Three lines of height 16 give 48, so the rectangle is 53 high; ResizeTextBoxHeight adds
        // the inset of 3 on both sides and the box becomes 59 high.
        format.bottom = format.top + kFormatBottomMargin + height;
        SendMessageA(edit, EM_SETRECTNP, 0, (LPARAM)&format);
        if (gPlanWindow) {
            // Taken before the resize, which overwrites viewBox. Both areas are invalidated, so a
            // box that shrinks also has its old strip erased.
            RECT before = BoxArea(text);
            ResizeTextBoxHeight(text, &format);
            RECT after = BoxArea(text);
            if (!EqualRect(&before, &after)) {
                InvalidateRect(gPlanWindow, &before, TRUE);
                InvalidateRect(gPlanWindow, &after, TRUE);
                // The window keeps sitting over the box, so that no line
                // typed scrolls out of sight.
                InflateRect(&after, -(kRepaintMargin + kEditInset), -(kRepaintMargin + kEditInset));
                SetWindowPos(edit, nullptr, after.left, after.top, after.right - after.left,
                             after.bottom - after.top, SWP_NOZORDER | SWP_NOACTIVATE);
                LRESULT scrolled = SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
                // The scroll amount is relative, so the negated first visible line brings the text
                // back to its top.
                if (scrolled > 0) SendMessageA(edit, EM_LINESCROLL, 0, -scrolled);
            }
        }
    }
    if (oldFont) SelectObject(dc, oldFont);
    ReleaseDC(edit, dc);
}

void ResizeTextBoxHeight(DesignObject* text, const RECT* rect)
{
    if (!text || !rect || !gPlanWindow || !gCurrentDesign || !gCurrentDesign->settings) return;
    int u = 0, v = 0;
    // Here u is the axis that runs across the view and v the one that runs down it, numbered 0 x,
    // 1 height, 2 z. Other view kinds leave the object as it is.
    switch (gCurrentDesign->settings->viewKind) {
    case 1: u = 0; v = 1; break;
    case 2: u = 0; v = 2; break;
    case 3: u = 2; v = 1; break;
    default: return;
    }
    RECT r;
    NormalizeRect((int16_t)rect->left, (int16_t)rect->top, (int16_t)rect->right,
                  (int16_t)rect->bottom, &r);
    InflateRect(&r, kEditInset, kEditInset);
    float box[4];
    memcpy(box, text->viewBox, sizeof box);
    // Only the height comes from the rectangle; the left, top and right sides stay where viewBox
    // has them.
    box[kBoxBottom] = box[kBoxTop] + (float)(r.bottom - r.top);
    float a[3], b[3];
    gPlanHooks.computeInputElevation(box[kBoxLeft], box[kBoxTop], &a[0], &a[1], &a[2], 0, nullptr, 1);
    gPlanHooks.computeInputElevation(box[kBoxRight], box[kBoxBottom], &b[0], &b[1], &b[2], 0, nullptr, 1);

    ObjectSegment* corners[4];
    bool complete = FourCorners(text, corners);
    // Each pair names the source of a corner's u and then of its v, in the order top left, top
    // right, bottom right, bottom left. The second corner, for example, takes u from b and v from
    // a.
    const float* ends[4][2] = { { a, a }, { b, a }, { b, b }, { a, b } };
    for (int i = 0; i < 4 && corners[i]; i++) {
        corners[i]->point[u] = ends[i][0][u];
        corners[i]->point[v] = ends[i][1][v];
    }
    if (!complete) return;
    memcpy(text->viewBox, box, sizeof box);
    // The three axis numbers add up to 3, so this is the remaining one: with u 0 and v 2 it is 1,
    // the height. The box is flat along it.
    int w = 3 - u - v;
    text->worldBox[MinimumIndex(u)] = a[u];
    text->worldBox[MaximumIndex(u)] = b[u];
    text->worldBox[MinimumIndex(v)] = a[v];
    text->worldBox[MaximumIndex(v)] = b[v];
    text->worldBox[MinimumIndex(w)] = 0.0f;
    text->worldBox[MaximumIndex(w)] = 0.0f;
}

void DrawTextBoxLines(HDC dc, HWND edit, DesignObject* text)
{
    if (!dc || !edit || !IsWindow(edit) || !text || !gCurrentDesign || !gCurrentDesign->settings)
        return;
    UpdateObjectBoundsEx(text, 0, 0);
    RECT box = RoundedBox(text);
    int inset = ZoomInt(kEditInset);
    MoveWindow(edit, box.left + inset, box.top + inset, box.right - box.left - 2 * inset,
               box.bottom - box.top - 2 * inset, TRUE);

    LOGFONTA font{};
    HGDIOBJ windowFont = (HGDIOBJ)SendMessageA(edit, WM_GETFONT, 0, 0);
    // Without a font set on the window, or when it cannot be read, the system font stands in.
    if (!windowFont || !GetObjectA(windowFont, sizeof font, &font))
        GetObjectA(GetStockObject(SYSTEM_FONT), sizeof font, &font);
    HDC target = gRecordingMetafile && gOutputDC ? gOutputDC : dc;
    float scaleX = gRecordingMetafile ? gMetafileScaleX : 1.0f;
    float scaleY = gRecordingMetafile ? gMetafileScaleY : 1.0f;
    LONG height = gRecordingMetafile ? (LONG)(font.lfHeight * gMetafileScaleX)
                                     : (LONG)ZoomInt(font.lfHeight);
    // Escapement is in tenths of a degree, so a rotation of 45 becomes 450. Recorded text is made
    // without rotation.
    int escapement = gRecordingMetafile ? 0 : RoundToDevice(text->rotation * 10.0f);
    HFONT made = CreatePlanFont(&font, height, escapement);
    if (!made) return;
    HGDIOBJ oldFont = SelectObject(target, made);
    TEXTMETRICA metrics{};
    GetTextMetricsA(target, &metrics);

    LONG style = GetWindowLongA(edit, GWL_STYLE);
    UINT align = TA_LEFT;
    if (style & ES_CENTER) align = TA_CENTER;
    else if (style & ES_RIGHT) align = TA_RIGHT;
    // Outside a recording, the object's alignment overrides the window style; values other than 1
    // and 2 keep the style's.
    if (!gRecordingMetafile && text->alignment == 1) align = TA_RIGHT;
    else if (!gRecordingMetafile && text->alignment == 2) align = TA_CENTER;
    // The text is placed relative to this reference point, so x must be the edge or the middle
    // that matches the alignment.
    int x = box.left;
    if (align == TA_RIGHT) x = box.right;
    else if (align == TA_CENTER) x = (box.left + box.right) / 2;
    UINT oldAlign = SetTextAlign(target, align | TA_TOP | TA_NOUPDATECP);
    int oldMode = SetBkMode(target, TRANSPARENT);
    COLORREF ink = gRecordingMetafile ? SymbolColour() : ForegroundColour();
    COLORREF oldColour = SetTextColor(target, ink);

    // A line is read into a buffer as wide as the device.
    int width = GetDeviceCaps(dc, HORZRES);
    if (width < 16) width = 16;
    // The width must fit the 16-bit word that passes it to the control, and the lower limit leaves
    // room for that word itself.
    if (width > 0xFFFF) width = 0xFFFF;
    char* line = (char*)malloc((size_t)width + 1);
    LRESULT count = line ? SendMessageA(edit, EM_GETLINECOUNT, 0, 0) : 0;
    for (LRESULT i = 0; i < count; i++) {
        *(WORD*)line = (WORD)width;
        LRESULT n = SendMessageA(edit, EM_GETLINE, (WPARAM)i, (LPARAM)line);
        if (n < 0 || n > width) n = 0;
        // EM_GETLINE does not end the text with a null; the extra byte allocated leaves room for
        // one even when n equals width.
        line[n] = '\0';
        // The line height was measured in the font already scaled, so only the top is scaled: top
        // 10, scale 2 and height 20 put the third line at 20 + 40 = 60.
        float y = box.top * scaleY + (float)(i * metrics.tmHeight);
        TextOutA(target, RoundToDevice(x * scaleX), RoundToDevice(y), line, (int)n);
    }
    free(line);
    SetTextColor(target, oldColour);
    SetBkMode(target, oldMode);
    SetTextAlign(target, oldAlign);
    // A font must not be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(target, oldFont);
    DeleteObject(made);
}

void EnforceMinimumBoxSize(DesignObject* object)
{
    ObjectSegment* c[4];
    if (!object || !FourCorners(object, c)) return;
    float minimumWidth = object->dims[0], minimumHeight = object->dims[1];
    // Written as negations so that NaN is turned away too. If either minimum is below 1, neither
    // is applied.
    if (!(minimumWidth >= 1.0f) || !(minimumHeight >= 1.0f)) return;
    // Corners 0 and 2 are diagonal, so they give the full extent, in either direction once
    // swapped.
    float x0 = c[0]->point[0], x1 = c[2]->point[0];
    if (x1 < x0) std::swap(x0, x1);
    float z0 = c[0]->point[2], z1 = c[2]->point[2];
    if (z1 < z0) std::swap(z0, z1);
    // The box grows from its lower side: x from 10 to 30 with a minimum of 50 becomes 10 to 60. An
    // axis that is large enough keeps its points untouched.
    if (x1 - x0 < minimumWidth) {
        c[0]->point[0] = c[3]->point[0] = x0;
        c[1]->point[0] = c[2]->point[0] = x0 + minimumWidth;
    }
    if (z1 - z0 < minimumHeight) {
        c[0]->point[2] = c[1]->point[2] = z0;
        c[2]->point[2] = c[3]->point[2] = z0 + minimumHeight;
    }
    UpdateObjectBoundsEx(object, 0, 0);
}
