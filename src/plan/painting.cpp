// The plan window's surface: the background, the lot with its grey
// surround and grid, the layout boxes, then the sheet's own objects; and the
// scroll bars kept in step with the window origin.
#include "plan/plan.h"

#include "ui/ui.h"
#include "model/model.h"

#include <cmath>

namespace {

const COLORREF kGridColour = RGB(168, 176, 200);
// At least one device unit between grid lines, and never more lines than
// a 16-bit device range can tell apart.
const float kSmallestGridStep = 1.0f;
const int kMostGridLines = 65536;

bool HaveSettings()
{
    return gCurrentDesign && gCurrentDesign->settings;
}

int DeviceX(float x)
{
    return RoundToDevice(gRecordingMetafile ? x * gMetafileScaleX : x);
}

int DeviceY(float y)
{
    return RoundToDevice(gRecordingMetafile ? y * gMetafileScaleY : y);
}

// A line between two design points projected into the view; rounded, and
// scaled while recording.
void GridLine(HDC dc, float x1, float y1, float z1, float x2, float y2, float z2)
{
    ProjectSegmentToView(&x1, &y1, &z1, &x2, &y2, &z2, gViewPerspective);
    MovePenTo(dc, DeviceX(x1), DeviceY(y1));
    LineTo(dc, (int16_t)DeviceX(x2), (int16_t)DeviceY(y2));
}

// The lot's projected edges: the x of its left and right edges and the y
// of its top and bottom edges.
struct LotEdges {
    int left, right, top, bottom;
};

// Projects the four lot edges at height 0, drawing them with the pen the
// context holds when `draw` is set.
LotEdges ProjectLot(HDC dc, const float* lot, bool draw)
{
    float top = lot[kBoxTop], left = lot[kBoxLeft], bottom = lot[kBoxBottom], right = lot[kBoxRight];
    const float edges[4][4] = { { left, top, right, top }, { left, bottom, right, bottom },
                                { left, top, left, bottom }, { right, top, right, bottom } };
    float v[4][4];
    for (int i = 0; i < 4; i++) {
        ProjectPlanSegment(edges[i][0], edges[i][1], edges[i][2], edges[i][3], v[i]);
        if (draw) {
            MovePenTo(dc, DeviceX(v[i][0]), DeviceY(v[i][1]));
            LineTo(dc, (int16_t)DeviceX(v[i][2]), (int16_t)DeviceY(v[i][3]));
        }
    }
    return { RoundToDevice(v[2][0]), RoundToDevice(v[3][0]), RoundToDevice(v[0][1]),
             RoundToDevice(v[1][1]) };
}

// The plan window's client area in the context's logical units.
bool ClientInLogicalUnits(HDC dc, RECT* client)
{
    if (!gPlanWindow || !GetClientRect(gPlanWindow, client)) return false;
    DPtoLP(dc, (POINT*)client, 2);
    return true;
}

// On screen, the four bands of the client area outside the lot.
void FillSurround(HDC dc, const LotEdges& lot, HBRUSH brush)
{
    RECT client;
    if (gRecordingMetafile || !brush || !ClientInLogicalUnits(dc, &client)) return;
    RECT bands[4] = { { lot.left, client.top, lot.right + 1, lot.top },
                      { lot.left, lot.bottom + 1, lot.right + 1, client.bottom },
                      { client.left, client.top, lot.left, client.bottom },
                      { lot.right + 1, client.top, client.right, client.bottom } };
    for (const RECT& band : bands)
        if (band.right > band.left && band.bottom > band.top) FillRect(dc, &band, brush);
}

// The steps of the grid along one axis of the lot: the first value, the
// step and the count; false when the spacing is not positive, comes to
// less than one device unit, or would give more lines than can show.
bool GridSteps(float low, float high, float offset, float spacing, float scale, float* first,
               int* count)
{
    if (!(spacing > 0.0f) || !(ZoomFloat(spacing) * scale >= kSmallestGridStep)) return false;
    float start = low + offset;
    double lines = std::floor(((double)high - start) / spacing) + 1.0;
    if (!(lines >= 0.0) || lines > kMostGridLines) return false;
    *first = start;
    *count = (int)lines;
    return true;
}

HPEN CreateGridPen(uint8_t gridColour)
{
    return CreatePen(PS_SOLID, 1, gridColour ? kGridColour : RGB(0, 0, 0));
}

}  // namespace

void EmptyGridHook(int)
{
}

namespace {

// The usable device range: a projected point outside the open interval
// -30000 .. 30000 is clipped.
const float kDeviceLimit = 30000.0f;

// Clips the segment a-b to the device range (Liang-Barsky); false when no
// part of it lies inside. startClipped and endClipped tell which end moved.
bool ClipToDeviceRange(float* ax, float* ay, float* bx, float* by, bool* startClipped,
                       bool* endClipped)
{
    const float dx = *bx - *ax, dy = *by - *ay;
    float t0 = 0.0f, t1 = 1.0f;
    const float p[4] = { -dx, dx, -dy, dy };
    const float q[4] = { *ax + kDeviceLimit, kDeviceLimit - *ax, *ay + kDeviceLimit,
                         kDeviceLimit - *ay };
    for (int i = 0; i < 4; i++) {
        if (p[i] == 0.0f) {
            if (q[i] < 0.0f) return false;
            continue;
        }
        const float r = q[i] / p[i];
        if (p[i] < 0.0f) {
            if (r > t1) return false;
            if (r > t0) t0 = r;
        } else {
            if (r < t0) return false;
            if (r < t1) t1 = r;
        }
    }
    const float x0 = *ax, y0 = *ay;
    *startClipped = t0 > 0.0f;
    *endClipped = t1 < 1.0f;
    *ax = x0 + t0 * dx;
    *ay = y0 + t0 * dy;
    *bx = x0 + t1 * dx;
    *by = y0 + t1 * dy;
    return true;
}

int32_t DeviceCoordinate(float v)
{
    return (int32_t)(v + 0.5f);
}

}  // namespace

int AppendProjectedSegmentPoints(int32_t* points, int32_t capacity, const float* start,
                                 const float* end, int32_t* byteCount)
{
    if (!points || !start || !end || !byteCount || *byteCount < 0 || capacity < 0) return 0;
    float x1 = start[0], y1 = start[1], z1 = start[2];
    float x2 = end[0], y2 = end[1], z2 = end[2];
    ProjectSegmentToView(&x1, &y1, &z1, &x2, &y2, &z2, gViewPerspective);
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return 0;
    bool startClipped = false, endClipped = false;
    if (!ClipToDeviceRange(&x1, &y1, &x2, &y2, &startClipped, &endClipped)) return 0;
    // The start is the previous segment's end, unless clipping moved it.
    const int32_t added = startClipped ? 2 : 1;
    const int32_t used = *byteCount / (int32_t)(2 * sizeof(int32_t));
    if (used > capacity - added) return 0;
    int32_t* out = points + 2 * used;
    if (startClipped) {
        *out++ = DeviceCoordinate(x1);
        *out++ = DeviceCoordinate(y1);
    }
    out[0] = DeviceCoordinate(x2);
    out[1] = DeviceCoordinate(y2);
    *byteCount += added * (int32_t)(2 * sizeof(int32_t));
    return added;
}

void SheetGridSpacing(const DesignSettings* settings, float* sx, float* sz, float* ox, float* oz)
{
    // One grid column and one grid row pass through the lot's centre.
    *sx = DesignToPageLength(settings->gridSpacingX, settings, 0);
    *sz = DesignToPageLength(settings->gridSpacingZ, settings, 0);
    const float* lot = settings->lotRect;
    float whole = 0.0f;
    *ox = *sx > 0.0f ? SplitFloat((lot[kBoxRight] - lot[kBoxLeft]) / *sx / 2.0f, &whole) * *sx : 0.0f;
    *oz = *sz > 0.0f ? SplitFloat((lot[kBoxBottom] - lot[kBoxTop]) / *sz / 2.0f, &whole) * *sz : 0.0f;
}

void DrawPlainBackground(HDC dc, float, float, float, float, const float* lot, uint8_t, uint8_t,
                         const float*, int)
{
    if (!dc || !lot || !HaveSettings()) return;
    HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    HPEN pen = CreatePen(PS_SOLID, 1, ForegroundColour());
    HGDIOBJ oldPen = pen ? SelectObject(dc, pen) : nullptr;
    LotEdges edges = ProjectLot(dc, lot, false);
    FillSurround(dc, edges, shadow);
    if (pen) {
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    if (shadow) DeleteObject(shadow);
}

void DrawLineGrid(HDC dc, float spacingX, float spacingZ, float offsetX, float offsetZ,
                  const float* lot, uint8_t gridColour, uint8_t, const float* reference, int)
{
    if (!dc || !lot || !HaveSettings()) return;
    HPEN pen = CreateGridPen(gridColour);
    if (!pen) return;
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    LotEdges edges = ProjectLot(dc, lot, true);
    FillSurround(dc, edges, (HBRUSH)GetStockObject(GRAY_BRUSH));
    SelectObject(dc, pen);
    float height = reference ? reference[1] : 0.0f;
    float top = lot[kBoxTop], left = lot[kBoxLeft], bottom = lot[kBoxBottom], right = lot[kBoxRight];
    float scale = gRecordingMetafile ? gMetafileScaleY : 1.0f;
    float z = 0.0f, x = 0.0f;
    int rows = 0, columns = 0;
    if (GridSteps(top, bottom, offsetZ, spacingZ, scale, &z, &rows)) {
        for (int i = 0; i < rows; i++, z += spacingZ) GridLine(dc, left, height, z, right, height, z);
        if (offsetZ < -0.5f || offsetZ > 0.5f) {
            GridLine(dc, left, height, top, right, height, top);
            GridLine(dc, left, height, bottom, right, height, bottom);
        }
    }
    scale = gRecordingMetafile ? gMetafileScaleX : 1.0f;
    if (GridSteps(left, right, offsetX, spacingX, scale, &x, &columns)) {
        for (int i = 0; i < columns; i++, x += spacingX) GridLine(dc, x, height, top, x, height, bottom);
        if (offsetX < -0.5f || offsetX > 0.5f) {
            GridLine(dc, left, height, top, left, height, bottom);
            GridLine(dc, right, height, top, right, height, bottom);
        }
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void DrawDotGrid(HDC dc, float spacingX, float spacingZ, float offsetX, float offsetZ,
                 const float* lot, uint8_t gridColour, uint8_t, const float*, int)
{
    if (!dc || !lot || !HaveSettings()) return;
    HPEN pen = CreateGridPen(gridColour);
    if (!pen) return;
    HGDIOBJ oldPen = SelectObject(dc, pen);
    LotEdges edges = ProjectLot(dc, lot, true);
    FillSurround(dc, edges, (HBRUSH)GetStockObject(GRAY_BRUSH));
    RECT client = { 0, 0, 0, 0 };
    bool clipToClient = !gRecordingMetafile && ClientInLogicalUnits(dc, &client);
    float top = lot[kBoxTop], left = lot[kBoxLeft], bottom = lot[kBoxBottom], right = lot[kBoxRight];
    float z0 = 0.0f, x0 = 0.0f;
    int rows = 0, columns = 0;
    if (GridSteps(top, bottom, offsetZ, spacingZ, gRecordingMetafile ? gMetafileScaleY : 1.0f, &z0, &rows)
        && GridSteps(left, right, offsetX, spacingX, gRecordingMetafile ? gMetafileScaleX : 1.0f, &x0,
                     &columns)) {
        float z = z0;
        for (int i = 0; i < rows; i++, z += spacingZ) {
            float x = x0;
            for (int j = 0; j < columns; j++, x += spacingX) {
                float vx = x, vy = 0.0f, vz = z;
                TransformPointToView(&vx, &vy, &vz, gViewTiltCos, gViewTiltSin, gViewTurnCos,
                                     gViewTurnSin, gViewEye[0], gViewEye[1], gViewEye[2], 1);
                int px = DeviceX(vx), py = DeviceY(vy);
                if (clipToClient && (px < client.left || px >= client.right || py < client.top
                                     || py >= client.bottom))
                    continue;
                MovePenTo(dc, px, py);
                LineTo(dc, px + 1, py);
                MovePenTo(dc, px, py);
                LineTo(dc, px, py + 1);
            }
        }
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void PaintPlanView(HDC dc, const RECT* rect, DrawMode mode)
{
    if (!dc || !rect || !HaveSettings()) return;
    PlanFontKeeping keepFonts(dc);
    DesignDocument* design = gCurrentDesign;
    DesignSettings* settings = design->settings;
    SetUpViewCamera(gViewPitch, gViewHeading, &gViewTiltCos, &gViewTiltSin, &gViewTurnCos,
                    &gViewTurnSin, gViewPerspective);
    if (mode != kDrawKeepBackground) FillOffscreenBuffer(0, dc, rect, kViewPlan);

    float sx = 0.0f, sz = 0.0f, ox = 0.0f, oz = 0.0f;
    SheetGridSpacing(settings, &sx, &sz, &ox, &oz);
    const float* lot = settings->lotRect;
    if (!settings->gridVisible)
        DrawPlainBackground(dc, sx, sz, ox, oz, lot, 1, 2, settings->viewReference, 0);
    else if (settings->planDisplayFlag && settings->gridStyle == 1)
        DrawLineGrid(dc, sx, sz, ox, oz, lot, 1, 2, settings->viewReference, 0);
    else if (settings->planDisplayFlag)
        DrawDotGrid(dc, sx, sz, ox, oz, lot, 1, 2, settings->viewReference, 0);

    gPlanHooks.drawSheetLayoutBoxes(dc, (int)mode, rect);

    // The sheet's own objects, under the sheet's plan bit.
    settings->shownPlans = kPlanLayoutSheet;
    settings->workingPlans = kPlanLayoutSheet;
    if (design->firstLayer) DrawAllFloors(dc, design->firstLayer, rect, mode, nullptr);
}

HDC gPlanBufferDC = nullptr;

void RepaintPlanView(const RECT* rect, DrawMode mode)
{
    if (!gPlanWindow || !HaveSettings()) return;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    RECT area;
    if (rect) {
        area = *rect;
    } else {
        GetClientRect(gPlanWindow, &area);
        DPtoLP(dc, (POINT*)&area, 2);
    }
    PaintPlanView(dc, &area, mode);
    ReleaseDC(gPlanWindow, dc);
    gPlanBufferDC = nullptr;
    if (gCurrentDesign) DrawSelectionHandles(gCurrentDesign->firstLayer);
}

namespace {

// Room kept around the sheet when it is scrolled to an end, in page units
// before the zoom: the margin the printed page keeps around the sheet.
const float kScrollMargin = 72.0f;

// One axis of the scroll bars: the sheet's zoomed extent from `low` to
// `high` (logical units) with the margin on both sides, seen through a
// window `extent` wide whose origin is `*origin`. The range covers the
// whole sheet and no more, so that either end of the bar shows that edge
// of the sheet; a sheet that fits is centred. The origin is kept within
// the range; the result is the bar's range, and `*position` its position.
int ScrollAxis(float low, float high, float margin, int extent, int* origin, int* position)
{
    const int first = (int)std::lround(low - margin);
    const int last = (int)std::lround(high + margin);
    const int range = last - first - extent;
    if (range <= 0) {
        // Truncated, as the plan's other centrings are.
        *origin = (int)((low + high - (float)extent) / 2.0f);
        *position = 0;
        return 0;
    }
    if (*origin < first) *origin = first;
    if (*origin > first + range) *origin = first + range;
    *position = *origin - first;
    return range;
}

// Gives a scroll bar its range and position. A bar that changed is drawn
// with the next paint rather than at once: a plan is measured several
// times in a row while its window is sized (a bar's drawing costs dozens of
// window server requests), and only the last figures are ever seen.
void SetPlanScrollBar(HWND bar, int range, int position)
{
    SCROLLINFO now = {};
    now.cbSize = sizeof now;
    now.fMask = SIF_RANGE | SIF_POS;
    if (GetScrollInfo(bar, SB_CTL, &now) && now.nMin == 0 && now.nMax == range
        && now.nPos == position)
        return;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMin = 0;
    info.nMax = range;
    info.nPos = position;
    SetScrollInfo(bar, SB_CTL, &info, FALSE);
    InvalidateRect(bar, nullptr, FALSE);
}

}  // namespace

void UpdatePlanScrollBars(HWND horizontal, HWND vertical)
{
    if (!horizontal || !vertical || !gPlanWindow || !HaveSettings()) return;
    const float* lot = gCurrentDesign->settings->lotRect;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    POINT origin = { 0, 0 };
    GetWindowOrgEx(dc, &origin);
    RECT client = { 0, 0, 0, 0 };
    GetClientRect(gPlanWindow, &client);

    const float margin = ZoomFloat(kScrollMargin);
    int x = origin.x, y = origin.y, positionX = 0, positionY = 0;
    const int rangeX = ScrollAxis(ZoomFloat(lot[kBoxLeft]), ZoomFloat(lot[kBoxRight]), margin,
                                  client.right - client.left, &x, &positionX);
    const int rangeY = ScrollAxis(ZoomFloat(lot[kBoxTop]), ZoomFloat(lot[kBoxBottom]), margin,
                                  client.bottom - client.top, &y, &positionY);
    SetPlanScrollBar(horizontal, rangeX, positionX);
    SetPlanScrollBar(vertical, rangeY, positionY);
    SetViewOrigin(dc, x, y);
    ReleaseDC(gPlanWindow, dc);
}
