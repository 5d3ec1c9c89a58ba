// The 3D viewpoint drawn in the plan: the camera tool's gesture places the
// eye at the press and turns the view towards the pointer, re-rendering the
// 3D preview at every step; the camera marker of the design window is a
// band from its eye to its target that the plan draws, hit-tests and lets
// the user drag by either end or as a whole.
#include "input/input.h"

#include "model/model.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "ui/ui.h"
#include "view3d/view3d.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

const float kPi = 3.14159265f;
const float kHalfPi = 1.5707964f;
const float kDegreesPerRadian = 57.29577951308232f;
// A camera drag shorter than this leaves the tool by the handler itself.
const float kShortestCameraDrag = 5.0f;
// The half width of the view cone's far side, as a share of its length.
const float kConeSpread = 0.6f;
// The marker's sizes before zoom: half the band's width, the disc's size,
// the wings' length, the two tick lengths and the label's height and
// offset from the band's axis.
const float kBandHalfWidth = 25.0f;
const float kDiscSize = 14.0f;
const float kWingLength = 10.0f;
const float kShortTick = 7.0f;
const float kLongTick = 14.0f;
const int kLabelHeight = 28;
const float kLabelOffset = 11.0f;
// The eye and the target of the marker stay at least this far apart.
const float kNearestEyeTarget = 72.0f;

DesignSettings* Settings()
{
    return gCurrentDesign ? gCurrentDesign->settings : nullptr;
}

POINT Rounded(float x, float y)
{
    return { (LONG)floorf(x + 0.5f), (LONG)floorf(y + 0.5f) };
}

// The preview of the 3D view from the settings' camera.
void RenderPreview(DesignSettings* s)
{
    if (s->shadowsOn) UpdateShadowDirection(s);
    DrawPreviewFrame(s);
    DrawPreviewGroups(gScene3D);
    SwapPreview();
}

// The yellow view cone from the eye to the two points beside the target;
// drawn twice at the same points it is gone.
void DrawViewCone(float eyeX, float eyeZ, float targetX, float targetZ, float length,
                  float direction)
{
    if (!gPlanWindow) return;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    float ax = 0.0f, az = 0.0f, bx = 0.0f, bz = 0.0f;
    PolarOffset(direction + kHalfPi, kConeSpread * length, &ax, &az);
    PolarOffset(direction - kHalfPi, kConeSpread * length, &bx, &bz);
    const POINT cone[3] = { Rounded(ZoomFloat(eyeX), ZoomFloat(eyeZ)),
                            Rounded(ZoomFloat(targetX + ax), ZoomFloat(targetZ + az)),
                            Rounded(ZoomFloat(targetX + bx), ZoomFloat(targetZ + bz)) };
    const int oldMix = SetROP2(dc, R2_NOTXORPEN);
    FillPolygonWithoutOutline(dc, cone, 3, RGB(255, 255, 0));
    SetROP2(dc, oldMix);
    ReleaseDC(gPlanWindow, dc);
}

// ---- the marker's geometry ------------------------------------------------------

// The marker as the plan window shows it (window logical units).
struct MarkerShape {
    float e[2], t[2];    // eye and target projected into the view
    float a;             // direction from the eye to the target
    float length;        // |ET|
    POINT band[4];
    RECT eyeDisc, targetDisc;
    POINT wings[4][2];
};

void Offset(const float* from, float angle, float length, float* out)
{
    float dx = 0.0f, dy = 0.0f;
    PolarOffset(angle, length, &dx, &dy);
    out[0] = from[0] + dx;
    out[1] = from[1] + dy;
}

POINT OffsetPoint(const float* from, float angle, float length)
{
    float p[2];
    Offset(from, angle, length, p);
    return Rounded(p[0], p[1]);
}

RECT DiscSquare(const float* centre)
{
    const float half = ZoomFloat(kDiscSize) / 2.0f;
    const POINT a = Rounded(centre[0] - half, centre[1] - half);
    const POINT b = Rounded(centre[0] + half, centre[1] + half);
    return { a.x, a.y, b.x, b.y };
}

MarkerShape MeasureMarker(const float* eye, const float* target)
{
    MarkerShape m = {};
    float e[3] = { eye[0], 0.0f, eye[1] };
    float t[3] = { target[0], 0.0f, target[1] };
    ProjectSegmentToView(&e[0], &e[1], &e[2], &t[0], &t[1], &t[2], 0);
    m.e[0] = e[0];
    m.e[1] = e[1];
    m.t[0] = t[0];
    m.t[1] = t[1];
    m.a = DistanceAndAngle(m.e[0], m.e[1], m.t[0], m.t[1], &m.length);
    const float b = m.a + kPi;
    const float h = ZoomFloat(kBandHalfWidth);
    m.band[0] = OffsetPoint(m.e, m.a + kHalfPi, h);
    m.band[1] = OffsetPoint(m.t, b - kHalfPi, h);
    m.band[2] = OffsetPoint(m.t, b + kHalfPi, h);
    m.band[3] = OffsetPoint(m.e, m.a - kHalfPi, h);
    float centre[2];
    Offset(m.e, m.a, ZoomFloat(kDiscSize), centre);
    m.eyeDisc = DiscSquare(centre);
    Offset(m.t, b, ZoomFloat(kDiscSize), centre);
    m.targetDisc = DiscSquare(centre);
    const float wing = h + ZoomFloat(kWingLength);
    const float* ends[2] = { m.e, m.t };
    for (int i = 0; i < 2; i++) {
        for (int side = 0; side < 2; side++) {
            const float angle = m.a + (side ? -kHalfPi : kHalfPi);
            m.wings[2 * i + side][0] = OffsetPoint(ends[i], angle, h);
            m.wings[2 * i + side][1] = OffsetPoint(ends[i], angle, wing);
        }
    }
    return m;
}

void DrawWings(HDC dc, const MarkerShape& m)
{
    for (const auto& wing : m.wings) {
        MoveToEx(dc, wing[0].x, wing[0].y, nullptr);
        LineTo(dc, wing[1].x, wing[1].y);
    }
}

// The wings and the band, inverted: the marker's outline while it is
// dragged.
void DrawDragOutline(HDC dc, const float* eye, const float* target)
{
    const MarkerShape m = MeasureMarker(eye, target);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    DrawWings(dc, m);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, m.band, 4);
    SelectObject(dc, oldPen);
}

void DrawTicks(HDC dc, const MarkerShape& m, const DesignSettings* s)
{
    // The smaller snap spacing (x when equal), as the plan shows it.
    const float spacing = s->snapSpacingZ < s->snapSpacingX ? s->snapSpacingZ : s->snapSpacingX;
    const float step = DesignToPageLength(spacing, s, 1);
    // No ticks for a step of nothing, and none finer than a unit of the
    // window, which could be no more than a smudge of millions of lines.
    if (!(step >= 1.0f)) return;
    const float h = ZoomFloat(kBandHalfWidth);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    for (int k = 1; step * (float)k < m.length; k++) {
        const float d = step * (float)k;
        const float tick = ZoomFloat(k % 2 == 1 ? kShortTick : kLongTick);
        float on[2];
        Offset(m.e, m.a, d, on);
        for (float side : { kHalfPi, -kHalfPi }) {
            const POINT outer = OffsetPoint(on, m.a + side, h);
            const POINT inner = OffsetPoint(on, m.a + side, h - tick);
            MoveToEx(dc, outer.x, outer.y, nullptr);
            LineTo(dc, inner.x, inner.y);
        }
    }
    SelectObject(dc, oldPen);
}

void DrawLabel(HDC dc, const MarkerShape& m, const DesignDocument* design)
{
    const DesignSettings* s = design->settings;
    const float* eye = design->cameraMarker;
    const float* target = design->cameraMarker + 2;
    const float distance = PageToDesignLength(Distance2D(eye[0], eye[1], target[0], target[1]),
                                              s, 0);
    char text[kLengthTextSize] = "";
    if (s->unitSystem == 3) FormatLengthByPrecision(distance, text, s, 1, sizeof text);
    else snprintf(text, sizeof text, "%0.2f m", InchesToMetres(distance));

    float degrees = m.a * kDegreesPerRadian;
    float offset = ZoomFloat(kLabelOffset);
    if (degrees > 90.0f && degrees < 270.0f) {
        // Kept upright, on the other side of the band.
        degrees -= 180.0f;
        offset = -offset;
    }
    const float middle[2] = { (m.e[0] + m.t[0]) / 2.0f, (m.e[1] + m.t[1]) / 2.0f };
    const POINT at = OffsetPoint(middle, m.a - kHalfPi, offset);
    LOGFONTA font = {};
    font.lfHeight = ZoomInt(kLabelHeight);
    if (font.lfHeight < 1) font.lfHeight = 1;
    font.lfEscapement = font.lfOrientation = (LONG)floorf(degrees * 10.0f + 0.5f);
    font.lfItalic = 1;
    strcpy(font.lfFaceName, "Arial");
    HFONT handle = CreateFontIndirectA(&font);
    HGDIOBJ oldFont = handle ? SelectObject(dc, handle) : nullptr;
    const COLORREF oldColour = SetTextColor(dc, RGB(0, 0, 0));
    const int oldBackground = SetBkMode(dc, TRANSPARENT);
    const UINT oldAlign = SetTextAlign(dc, TA_BASELINE | TA_CENTER);
    TextOutA(dc, at.x, at.y, text, (int)strlen(text));
    SetTextAlign(dc, oldAlign);
    SetBkMode(dc, oldBackground);
    SetTextColor(dc, oldColour);
    if (handle) {
        SelectObject(dc, oldFont);
        DeleteObject(handle);
    }
}

}  // namespace

int CameraToolHandler(int, int, float x, float y, float z, int16_t phase)
{
    (void)y;
    DesignSettings* s = Settings();
    if (!s) return 0;
    const float eyeX = gAnchorPoint[0], eyeZ = gAnchorPoint[2];
    float targetX = x, targetZ = z;
    ShowViewDistanceReadout(PageToDesignLength(Distance2D(targetX, targetZ, eyeX, eyeZ), s, 0));
    if (gToolInput.modifierFlags & kModifierShift) {
        // A straight view line: vertical or horizontal in the plan.
        if (fabsf(targetX - eyeX) <= fabsf(targetZ - eyeZ)) targetX = eyeX;
        else targetZ = eyeZ;
    }
    if (phase == 1 && gPlanWindow) {
        gFastRedraw = 1;
        SetupPreviewView();
        s->cameraX = eyeX;
        s->cameraZ = eyeZ;
        RenderPreview(s);
    }
    float length = 0.0f;
    const float direction = DistanceAndAngle(targetX, targetZ, eyeX, eyeZ, &length);
    DrawViewCone(eyeX, eyeZ, targetX, targetZ, length, direction);
    const float heading = direction * kDegreesPerRadian + 90.0f;
    if (heading != s->cameraHeading) {
        s->cameraHeading = heading;
        // The sky turns with the camera.
        UpdateSkyOffsets(s);
    }
    RenderPreview(s);
    if (phase != 3) return 0;

    int completed = 0;
    if (length >= kShortestCameraDrag) {
        completed = 1;
    } else {
        gCurrentTool = gToolAfterCamera;
        if (gPlanWindow)
            SetClassLongPtrA(gPlanWindow, GCLP_HCURSOR, (LONG_PTR)LoadCursorA(nullptr, IDC_ARROW));
        if (gToolbar) InvalidateRect(gToolbar, nullptr, TRUE);
    }
    ShowViewDistanceReadout(0.0f);
    gFastRedraw = 0;
    EndPlanGesture();
    InvalidatePlanView();
    return completed;
}

void DrawCameraMarker(HDC dc)
{
    DesignDocument* design = gCurrentDesign;
    if (!dc || !design || !design->settings || !design->showCamera) return;
    const float* eye = design->cameraMarker;
    const float* target = design->cameraMarker + 2;
    const MarkerShape m = MeasureMarker(eye, target);

    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, yellow ? (HGDIOBJ)yellow : GetStockObject(NULL_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, black ? (HGDIOBJ)black : GetStockObject(BLACK_PEN));

    const int mix = SetROP2(dc, R2_NOTXORPEN);
    HGDIOBJ bandPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    DrawWings(dc, m);
    SelectObject(dc, bandPen);
    SetROP2(dc, mix);
    Polygon(dc, m.band, 4);

    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    Ellipse(dc, m.eyeDisc.left, m.eyeDisc.top, m.eyeDisc.right, m.eyeDisc.bottom);
    Ellipse(dc, m.targetDisc.left, m.targetDisc.top, m.targetDisc.right, m.targetDisc.bottom);
    DrawLabel(dc, m, design);
    DrawTicks(dc, m, design->settings);

    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    if (yellow) DeleteObject(yellow);
    if (black) DeleteObject(black);
}

bool HitTestCameraMarker(int x, int y, int16_t* part)
{
    DesignDocument* design = gCurrentDesign;
    if (!part || !design || !design->settings || !design->showCamera) return false;
    *part = 0;
    const MarkerShape m = MeasureMarker(design->cameraMarker, design->cameraMarker + 2);
    HRGN band = CreatePolygonRgn(m.band, 4, ALTERNATE);
    if (!band) return false;
    const bool inside = PtInRegion(band, x, y) != 0;
    DeleteObject(band);
    if (!inside) return false;
    const POINT p = { x, y };
    *part = PtInRect(&m.eyeDisc, p) ? 2 : PtInRect(&m.targetDisc, p) ? 3 : 1;
    return true;
}

void DragCameraMarker(HDC dc, HWND plan, int x, int y, int16_t part)
{
    DesignDocument* design = gCurrentDesign;
    if (!dc || !plan || !design || !design->settings || !design->showCamera) return;
    DesignSettings* s = design->settings;
    float* eye = design->cameraMarker;
    float* target = design->cameraMarker + 2;
    if (s->snapToGrid) {
        float unused = 0.0f;
        SnapToGrid(s, &eye[0], &unused, &eye[1]);
        SnapToGrid(s, &target[0], &unused, &target[1]);
    }

    const int oldMix = SetROP2(dc, R2_NOTXORPEN);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    // The drag starts where the marker was pressed: a pointer that has
    // moved on by the time the drag begins still moves it by the whole way.
    POINT cursor = { x, y };
    float start[3] = {};
    ComputeInputPoint(cursor.x, cursor.y, &start[0], &start[1], &start[2], 1, nullptr, 1);
    const float keptEye[2] = { eye[0], eye[1] };
    const float keptTarget[2] = { target[0], target[1] };
    ShowLengthReadout(0.0f);
    DrawDragOutline(dc, eye, target);

    POINT last = cursor;
    while (MouseButtonsDown()) {
        CursorInWindowUnits(plan, &cursor);
        if (cursor.x == last.x && cursor.y == last.y) continue;
        last = cursor;
        DrawDragOutline(dc, eye, target);
        float p[3] = {};
        ComputeInputPoint(cursor.x, cursor.y, &p[0], &p[1], &p[2], 1, nullptr, 1);
        const float dx = p[0] - start[0], dz = p[2] - start[2];
        if (part == 1 || part == 2) {
            eye[0] = keptEye[0] + dx;
            eye[1] = keptEye[1] + dz;
        }
        if (part == 1 || part == 3) {
            target[0] = keptTarget[0] + dx;
            target[1] = keptTarget[1] + dz;
        }
        DrawDragOutline(dc, eye, target);
        ShowLengthReadout(PageToDesignLength(Distance2D(eye[0], eye[1], target[0], target[1]),
                                             s, 0));
    }
    DrawDragOutline(dc, eye, target);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    SetROP2(dc, oldMix);

    // An end dragged onto the other stays 72 units away, on the side it
    // came from when it landed right on it.
    float* moved = part == 2 ? eye : part == 3 ? target : nullptr;
    const float* fixed = part == 2 ? target : eye;
    const float* came = part == 2 ? keptEye : keptTarget;
    if (moved) {
        float length = 0.0f;
        float angle = DistanceAndAngle(fixed[0], fixed[1], moved[0], moved[1], &length);
        if (length < kNearestEyeTarget) {
            if (length == 0.0f) angle = DistanceAndAngle(fixed[0], fixed[1], came[0], came[1], &length);
            float ox = 0.0f, oz = 0.0f;
            PolarOffset(angle, kNearestEyeTarget, &ox, &oz);
            moved[0] = fixed[0] + ox;
            moved[1] = fixed[1] + oz;
        }
    }
    InvalidatePlanView();
}
