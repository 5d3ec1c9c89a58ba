// Marquee selection: a press of the select tools on nothing draws a dotted
// rectangle from the press to the pointer and, at the release, selects the
// objects and layout boxes inside it; the panes then follow the new
// selection. Also the rectangle helpers the plan drawing and the dimension
// tools use, and two modal rectangle loops that nothing starts.
#include "input/input.h"

#include "model/model.h"
#include "plan/plan.h"
#include "ui/ui.h"

#include <cmath>

namespace {

// The marquee is worked in separate calls, one per phase, and keeps only its view mode between
// them, so phase 1 has to come first. Its outline is drawn straight onto the plan window by
// inversion and is not recorded, so a repeat at the same points removes it. At phase 3 the window
// rectangle is passed to both selection calls, and only then are the panes refreshed. The zoom and
// press loops work differently: they keep control and poll the mouse until the button is up.
const float kNoResult = 30000.0f;
// The smallest zoom of the rectangle zoom.
const float kSmallestZoom = 0.1f;

// The view mode of the marquee in progress, taken at its press.
ViewMode gMarqueeViewMode = kViewNone;

// Both bounds are excluded, so exactly 30000 or -30000 fails, and so does a NaN.
bool Inside(float v)
{
    return v > -kNoResult && v < kNoResult;
}

// Rounds to the nearest whole number with halves going up: 2.5 gives 3 and -2.5 gives -2. A bare
// cast would cut towards zero and turn -0.7 into 0 instead of -1.
LONG Rounded(float v)
{
    return (LONG)floorf(v + 0.5f);
}

// The dotted inverting rectangle between two window points; drawn again
// at the same points it is gone.
void DrawDottedRect(HDC dc, LONG x1, LONG y1, LONG x2, LONG y2)
{
    // With a black pen this mode inverts the pixels under the dots, which is why a second pass
    // restores them.
    const int oldMix = SetROP2(dc, R2_NOTXORPEN);
    HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = pen ? SelectObject(dc, pen) : nullptr;
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const int oldBackground = SetBkMode(dc, TRANSPARENT);
    // Polyline does not join its last point to its first, so the starting corner is given twice.
    const POINT outline[5] = { { x1, y1 }, { x2, y1 }, { x2, y2 }, { x1, y2 }, { x1, y1 } };
    Polyline(dc, outline, 5);
    SetBkMode(dc, oldBackground);
    SelectObject(dc, oldBrush);
    // The pen has to be out of the device context before it is deleted. If it could not be
    // created, the context's own pen has drawn the outline.
    if (pen) {
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    SetROP2(dc, oldMix);
}

// The elevation pane and the pattern strip show what the selection has in
// common.
void RefreshPanesFromSelection(DesignDocument* design)
{
    DesignSettings* s = design->settings;
    // The order matters: the elevation record starts from the settings, the objects are then
    // visited with the settings as their parameter, and the copy for the pane is taken last.
    FillElevationFromSettings(s, &s->selectionElevation);
    ApplyCommandToSelection(design->firstLayer, kObjMergeElevation, (intptr_t)s);
    MergedElevation elevation = s->selectionElevation;
    ShowMergedElevation(&elevation);
    FillStyleChangeFromSettings(s, &s->drawingStyle);
    ApplyCommandToAllObjects(design->firstLayer, 1, kObjMergeStyle, (intptr_t)s);
    RedrawMainWindow();
}

}  // namespace

void MarqueeSelect(int windowX, int windowY, float x, float y, float z, int16_t phase)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return;
    const DesignSettings* s = design->settings;
    if (phase == 1) {
        ShowAreaReadout(0.0f, 0.0f);
        // Holding the mode for the whole gesture makes later calls take the same drawing branch,
        // so a repeated outline matches the one it has to remove.
        gMarqueeViewMode = CurrentViewMode();
    }

    if (HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr) {
        if (gMarqueeViewMode == kViewPlan) {
            // In the plan the press is projected again from its design point on each call. Copies
            // are passed because the projection writes its results back, and gAnchorPoint must
            // stay in design coordinates.
            float a[3] = { gAnchorPoint[0], gAnchorPoint[1], gAnchorPoint[2] };
            float b[3] = { x, y, z };
            ProjectSegmentToView(&a[0], &a[1], &a[2], &b[0], &b[1], &b[2], gViewPerspective);
            if (Inside(a[0]) && Inside(a[1]) && Inside(b[0]) && Inside(b[1]))
                DrawDottedRect(dc, Rounded(a[0]), Rounded(a[1]), Rounded(b[0]), Rounded(b[1]));
            // The sizes come from x and z, whichever way the drag went: a press at x 10, z 40 and
            // a pointer at x 70, z 20 give 60 and 20 before conversion.
            ShowAreaReadout(PageToDesignLength(fabsf(gAnchorPoint[0] - x), s, 0),
                            PageToDesignLength(fabsf(gAnchorPoint[2] - z), s, 0));
        } else {
            DrawDottedRect(dc, gPressWindowPoint.x, gPressWindowPoint.y, windowX, windowY);
        }
        ReleaseDC(gPlanWindow, dc);
    }
    if (phase != 3) return;

    const SelectionMode mode = (gToolInput.modifierFlags & kModifierShift) ? 3 : 1;
    RECT rect;
    // The extra unit keeps a click without movement from giving an empty rectangle: 100, 80
    // becomes 100 to 101 by 80 to 81.
    NormalizeRect(gPressWindowPoint.x, gPressWindowPoint.y, windowX + 1, windowY + 1, &rect);
    SelectInRectAllLayers(design->firstLayer, &rect, mode, 1);
    gInputHooks.selectLayoutBoxesInRect(&rect);
    RefreshPanesFromSelection(design);
    EndPlanGesture();
    // Two zeros make the readout text empty, which clears it.
    ShowAreaReadout(0.0f, 0.0f);
}

// Orders each axis separately, so x values 50 and 20 give left 20 and right 50. Equal values give
// a side of zero length, and a null rect is ignored.
void NormalizeShortRect(RECT* rect, int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    if (!rect) return;
    rect->left = x2 < x1 ? x2 : x1;
    rect->right = x2 < x1 ? x1 : x2;
    rect->top = y2 < y1 ? y2 : y1;
    rect->bottom = y2 < y1 ? y1 : y2;
}

// Without a record, a design or a first layer it returns early and record->hit keeps its former
// value.
void HitTestIntoRecord(HitRecord* record)
{
    if (!record || !gCurrentDesign || !gCurrentDesign->firstLayer) return;
    record->hit = HitTestAllLayers(gCurrentDesign->firstLayer, record, 0, nullptr, 0) ? 1 : 0;
}

// The whole drag runs inside the phase 1 call; calls for other phases return at once.
void ZoomByRectangle(int windowX, int windowY, int16_t phase)
{
    DesignDocument* design = gCurrentDesign;
    if (phase != 1 || !design || !design->settings || !gPlanWindow) return;
    DesignSettings* s = design->settings;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    const POINT press = { windowX, windowY };
    RECT drawn = { press.x, press.y, press.x, press.y };
    bool shown = false;
    auto frame = [dc](const RECT& r) {
        DrawDottedRect(dc, r.left, r.top, r.right, r.bottom);
    };
    while (MouseButtonsDown() & 0x8000) {
        POINT cursor;
        CursorInWindowUnits(gPlanWindow, &cursor);
        RECT now;
        NormalizeRect(press.x, press.y, cursor.x, cursor.y, &now);
        // The frame is redrawn only when it changed, the old one being inverted away before the
        // new one is drawn.
        if (!shown || !EqualRect(&now, &drawn)) {
            if (shown) frame(drawn);
            frame(now);
            drawn = now;
            shown = true;
        }
        if (AutoScrollPlanView(gPlanWindow, cursor.x, cursor.y)) {
            // After a scroll the old frame counts as gone; inverting it again would draw a stray
            // one.
            shown = false;
            PostMessageA(gPlanWindow, WM_MOUSEMOVE, 0, MAKELPARAM(cursor.x, cursor.y));
        }
    }
    if (shown) frame(drawn);
    ReleaseDC(gPlanWindow, dc);

    const float step = s->zoomStep / 100.0f;
    const LONG width = drawn.right - drawn.left, height = drawn.bottom - drawn.top;
    float centreX = gAnchorPoint[0], centreZ = gAnchorPoint[2];
    // One short side is enough to count as a click, so a drag of 4 by 200 zooms by a step about
    // the anchor point.
    if (width < 5 || height < 5) {
        // A click: one zoom step, out with Shift.
        if (GetAsyncKeyState(VK_SHIFT) & 0x8000) {
            // At 1.2 or below the step out is a fixed 0.1, whatever the setting; from 0.15 that
            // gives 0.05, which is then raised to the minimum.
            s->viewZoom -= s->viewZoom > 1.2f ? step : 0.1f;
            if (s->viewZoom < kSmallestZoom) s->viewZoom = kSmallestZoom;
        } else {
            s->viewZoom += step;
            ClampZoomToLot(s);
        }
    } else {
        InflateRect(&drawn, 5, 5);
        RECT client;
        GetClientRect(gPlanWindow, &client);
        const float w = (float)(drawn.right - drawn.left), h = (float)(drawn.bottom - drawn.top);
        const float byHeight = (float)client.bottom / (h != 0.0f ? h : 1.0f);
        const float byWidth = (float)client.right / (w != 0.0f ? w : 1.0f);
        // The centre is converted while viewZoom still has the value the rectangle was drawn
        // under.
        centreX = UnzoomFloat((drawn.left + drawn.right) / 2.0f);
        centreZ = UnzoomFloat((drawn.top + drawn.bottom) / 2.0f);
        // The smaller ratio lets the whole rectangle fit. A drag of 90 by 40 is widened to 100 by
        // 50; in a client area of 800 by 600 the ratios are 8 and 12, so the zoom is multiplied by
        // 8.
        s->viewZoom *= byHeight < byWidth ? byHeight : byWidth;
        ClampZoomToLot(s);
    }
    ZoomPlanAt(s, (int)centreX, (int)centreZ, 1);
    EndPlanGesture();
}

// Returns 1 when the button is released inside the rectangle, and also when there is no rectangle,
// window or device context. The frame is painted, not inverted, so its last colour stays on the
// window.
uint8_t TrackPressInRect(const RECT* rect)
{
    if (!rect || !gPlanWindow) return 1;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return 1;
    RECT frame = *rect;
    InflateRect(&frame, -1, -1);
    auto draw = [dc, &frame](COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        if (!brush) return;
        FrameRect(dc, &frame, brush);
        DeleteObject(brush);
    };
    const COLORREF grey = RGB(128, 128, 128);
    draw(grey);
    bool inside = true;
    while (MouseButtonsDown() & 0x8000) {
        POINT cursor;
        CursorInWindowUnits(gPlanWindow, &cursor);
        const bool now = PtInRect(rect, cursor) != 0;
        // Repaints only when the pointer crosses the edge.
        if (now == inside) continue;
        inside = now;
        draw(inside ? grey : RGB(255, 255, 255));
    }
    ReleaseDC(gPlanWindow, dc);
    return inside ? 1 : 0;
}
