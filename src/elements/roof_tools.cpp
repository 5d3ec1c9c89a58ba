// The roof tools that draw over walls: the roof-on-wall tools drag a
// rectangle whose longer side becomes the ridge of one roof plane of the
// tool's style; the four-point and three-point roof tools build one
// freehand roof section from a pressed wall edge, its eave along the level
// part of the wall's top and reaching toward the cursor by the drag.
#include "elements/elements.h"
#include "input/input.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "ui/ui.h"
#include "plan/plan.h"
#include "scene/scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

const float kQuarterTurn = 1.5707964f;
const double kDegreesPerRadian = 57.29578;
const MaterialCode kRoofingMaterial = 1255;
const int16_t kNoColour[3] = { -1, -1, -1 };
const int16_t kUndersideColour[3] = { (int16_t)57311, (int16_t)52685, (int16_t)46517 };
// The design's soffit choices: the left, right and base soffits, and
// whether soffits are made at all.
enum : int { kRoofSoffitLeft = 0, kRoofSoffitRight = 1, kRoofSoffitBase = 2, kRoofSoffitsMade = 3 };

bool SameWhenRounded(const float* a, const float* b)
{
    for (int i = 0; i < 3; i++)
        if ((int)(a[i] + 0.5f) != (int)(b[i] + 0.5f)) return false;
    return true;
}

// A line between two design points through the view projection, window
// coordinates truncated after adding a half.
void ProjectedLine(HDC dc, const float* a, const float* b)
{
    float x1 = a[0], y1 = a[1], z1 = a[2], x2 = b[0], y2 = b[1], z2 = b[2];
    ProjectSegmentToView(&x1, &y1, &z1, &x2, &y2, &z2, gViewPerspective);
    MoveToEx(dc, (int)(x1 + 0.5f), (int)(y1 + 0.5f), nullptr);
    LineTo(dc, (int)(x2 + 0.5f), (int)(y2 + 0.5f));
}

// ---- roof-on-wall ----------------------------------------------------------------------

// The corners C0..C3 of the rectangle from the anchor to p (x, z), at the
// anchor's height: C0 -> C1 runs along the longer side, a square along z.
void RoofCorners(const float* anchor, float px, float pz, float corners[4][3])
{
    const float ax = anchor[0], az = anchor[2];
    const float plan[4][2] = { { ax, pz }, { ax, az }, { px, az }, { px, pz } };
    const float across[4][2] = { { ax, az }, { px, az }, { px, pz }, { ax, pz } };
    const bool alongZ = std::fabs(az - pz) >= std::fabs(ax - px);
    for (int i = 0; i < 4; i++) {
        corners[i][0] = alongZ ? plan[i][0] : across[i][0];
        corners[i][1] = anchor[1];
        corners[i][2] = alongZ ? plan[i][1] : across[i][1];
    }
}

// The ridge ends R0 (over the C0-C3 end) and R1 (over the C1-C2 end), set
// in or extended along the ridge by the half span as the style asks.
void RidgePoints(const float corners[4][3], int32_t style, float* r0, float* r1)
{
    float run = 0.0f;
    DistanceAndAngle(corners[0][0], corners[0][2], corners[3][0], corners[3][2], &run);
    run /= 2.0f;
    float length = 0.0f;
    const float u = DistanceAndAngle(corners[0][0], corners[0][2], corners[1][0], corners[1][2],
                                     &length);
    float du = 0.0f, dv = 0.0f;
    PolarOffset(u, run, &du, &dv);
    for (int i = 0; i < 3; i++) {
        r0[i] = (corners[0][i] + corners[3][i]) / 2.0f;
        r1[i] = (corners[1][i] + corners[2][i]) / 2.0f;
    }
    // Steps along u (+1) or against it (-1) for each ridge end.
    int s0 = 0, s1 = 0;
    switch (style) {
    case kRoofHip: s0 = 1; s1 = -1; break;
    case kRoofHipGable: s0 = 1; break;
    case kRoofGableConnector: s0 = -1; break;
    case kRoofHipConnector: s0 = -1; s1 = -1; break;
    case kRoofCrossConnector: s0 = -1; s1 = 1; break;
    default: break;
    }
    r0[0] += s0 * du;
    r0[2] += s0 * dv;
    r1[0] += s1 * du;
    r1[2] += s1 * dv;
}

void DrawRoofRubberBand(HDC dc, const float corners[4][3], int32_t style)
{
    float r0[3], r1[3];
    RidgePoints(corners, style, r0, r1);
    auto eave = [&](const float* a, const float* b) {
        float x1 = a[0], y1 = a[1], z1 = a[2], x2 = b[0], y2 = b[1], z2 = b[2];
        TransformPointToView(&x1, &y1, &z1, gViewTiltCos, gViewTiltSin, gViewTurnCos,
                             gViewTurnSin, gViewEye[0], gViewEye[1], gViewEye[2], 1);
        TransformPointToView(&x2, &y2, &z2, gViewTiltCos, gViewTiltSin, gViewTurnCos,
                             gViewTurnSin, gViewEye[0], gViewEye[1], gViewEye[2], 1);
        MoveToEx(dc, (int)(x1 + 0.5f), (int)(y1 + 0.5f), nullptr);
        LineTo(dc, (int)(x2 + 0.5f), (int)(y2 + 0.5f));
    };
    eave(corners[0], corners[1]);
    eave(corners[2], corners[3]);
    if (style == kRoofHip || style == kRoofHipGable) ProjectedLine(dc, corners[0], corners[3]);
    if (style == kRoofHip || style == kRoofHipConnector) ProjectedLine(dc, corners[1], corners[2]);
    ProjectedLine(dc, corners[0], r0);
    ProjectedLine(dc, corners[3], r0);
    ProjectedLine(dc, corners[1], r1);
    ProjectedLine(dc, corners[2], r1);
    if (style != kRoofShed) ProjectedLine(dc, r0, r1);
}

// The new roof plane over the corners on the working floor; null when it
// cannot be made.
DesignObject* CreateRoofPlane(const float corners[4][3], FloorLayer* floor,
                              const DesignSettings* settings)
{
    float points[12] = {}, in[12] = {}, out[12] = {};
    for (int i = 0; i < 4; i++)
        for (int k = 0; k < 3; k++) points[3 * i + k] = corners[i][k];
    DesignObject* plane = CreateClosedPolygon(points, nullptr, in, out, nullptr, nullptr, 4, floor,
                                              1);
    if (!plane) return nullptr;
    plane->kind = kKindRoof;
    plane->planMask = kPlanRoofing;
    PutOnLayoutSheet(plane);
    plane->closed = 1;
    plane->fillPattern = settings->roofOnWallValue;
    plane->material = settings->roofToolStyle;
    plane->lineWidth = settings->roofPitch;
    plane->elevation = GetFloorBaseHeight(floor) + floor->height;
    if (ObjectSegment* first = plane->firstSegment) {
        first->materialA = kRoofingMaterial;
        first->materialB = 0;
        for (int i = 0; i < 3; i++) {
            first->colorA[i] = kNoColour[i];
            first->colorB[i] = kUndersideColour[i];
        }
        first->percentA[0] = first->percentA[1] = 100;
        first->percentB[0] = first->percentB[1] = 100;
    }
    return plane;
}

// The plan area of the object's stored box, in device units of the plan,
// grown by 5 and repainted with erasing.
void InvalidateObjectArea(DesignObject* object)
{
    if (!gPlanWindow) return;
    float box[4] = { 32000.0f, 32000.0f, -32000.0f, -32000.0f };
    GrowViewBoxByObjectBox(object, 0, box, 0, 0);
    POINT corners[2] = { { (LONG)std::lround(box[kBoxLeft]), (LONG)std::lround(box[kBoxTop]) },
                         { (LONG)std::lround(box[kBoxRight]),
                           (LONG)std::lround(box[kBoxBottom]) } };
    if (HDC dc = GetDC(gPlanWindow)) {
        LPtoDP(dc, corners, 2);
        ReleaseDC(gPlanWindow, dc);
    }
    RECT area = { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
    InflateRect(&area, 5, 5);
    InvalidateRect(gPlanWindow, &area, TRUE);
}

}  // namespace

void RoofOnWallToolHandler(int, int, float x, float y, float z, int16_t phase)
{
    (void)y;
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings || !design->workingFloor) {
        if (phase == 3) EndPlanGesture();
        return;
    }
    DesignSettings* settings = design->settings;
    const int32_t style = settings->roofToolStyle;
    if (HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr) {
        if (settings->autoDimensions) {
            DrawDimensionLine(dc, gAnchorPoint[0], z, x, z, gAnchorPoint[0], z, x, z, 1, 0.0f, 1,
                              0, 0.0f, 0, nullptr);
            DrawDimensionLine(dc, x, gAnchorPoint[2], x, z, x, gAnchorPoint[2], x, z, 1, 0.0f, 1,
                              0, 0.0f, 0, nullptr);
        }
        float corners[4][3];
        RoofCorners(gAnchorPoint, x, z, corners);
        DrawRoofRubberBand(dc, corners, style);
        ReleaseDC(gPlanWindow, dc);
    }
    if (phase != 3) return;

    if (!SameWhenRounded(gAnchorPoint, gReleasePoint)) {
        float corners[4][3];
        RoofCorners(gAnchorPoint, gReleasePoint[0], gReleasePoint[2], corners);
        if (DesignObject* plane = CreateRoofPlane(corners, design->workingFloor, settings)) {
            gToolInput.pendingObject = plane;
            gToolInput.pendingObjectFlag = 1;
            InvalidateObjectArea(plane);
            RebuildRoofPieces(plane);
            RebuildObject3D(plane);
            InvalidatePlanView();
        }
    }
    EndPlanGesture();
}

// ---- the early hip roof -----------------------------------------------------------

namespace {

const MaterialCode kEarlyRoofSlopeMaterial = 104;
const MaterialCode kEarlyRoofHipMaterial = 68;
const uint16_t kEarlyRoofFasciaColour = 32896;
// The eaves stand this far (page units) above the floor's top, and the
// fascia band under them is as deep.
const float kEarlyRoofFascia = 12.0f;

// The rectangle from the anchor to p at the anchor's height, and its ridge
// line: along z at the middle x when p lies right of the anchor, else along
// x at the middle z.
void DrawEarlyHipRubberBand(HDC dc, const float* anchor, float px, float pz)
{
    const float y = anchor[1];
    const float corners[4][3] = { { anchor[0], y, anchor[2] }, { px, y, anchor[2] },
                                  { px, y, pz }, { anchor[0], y, pz } };
    for (int i = 0; i < 4; i++) ProjectedLine(dc, corners[i], corners[(i + 1) % 4]);
    if (px > anchor[0]) {
        const float mx = (anchor[0] + px) / 2.0f;
        const float a[3] = { mx, y, anchor[2] }, b[3] = { mx, y, pz };
        ProjectedLine(dc, a, b);
    } else {
        const float mz = (anchor[2] + pz) / 2.0f;
        const float a[3] = { anchor[0], y, mz }, b[3] = { px, y, mz };
        ProjectedLine(dc, a, b);
    }
}

// One closed kind-14 polygon of the hip roof on the floor, one-faced, every
// point with the material on both sides and scale pairs of 100; with
// `second` a second contour of the same number of points.
DesignObject* EarlyRoofPolygon(const float* points, const float* second, int32_t count,
                               FloorLayer* floor, MaterialCode material)
{
    float none[12] = {};
    DesignObject* o = CreateClosedPolygon(points, second, none, none, second ? none : nullptr,
                                          second ? none : nullptr, count, floor, 1);
    if (!o) return nullptr;
    o->kind = kKindRoof;
    o->planMask = kPlanRoofing;
    PutOnLayoutSheet(o);
    o->closed = 1;
    o->faceFlag = 1;
    for (ObjectSegment* s = o->firstSegment; s; s = s->next) {
        s->materialA = s->materialB = material;
        s->percentA[0] = s->percentA[1] = s->percentB[0] = s->percentB[1] = 100;
    }
    return o;
}

}  // namespace

void EarlyHipRoofToolHandler(int, int, float x, float y, float z, int16_t phase)
{
    (void)y;
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) {
        if (phase == 3) EndPlanGesture();
        return;
    }
    if (HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr) {
        DrawEarlyHipRubberBand(dc, gAnchorPoint, x, z);
        ReleaseDC(gPlanWindow, dc);
    }
    if (phase != 3) return;
    FloorLayer* floor = design->workingFloor;
    if (floor && !SameWhenRounded(gAnchorPoint, gReleasePoint)) {
        if (gAnchorPoint[2] > gReleasePoint[2]) std::swap(gAnchorPoint[2], gReleasePoint[2]);
        const float* a = gAnchorPoint;
        const float* r = gReleasePoint;
        const float y0 = a[1] - DesignToPageLength(floor->height, design->settings, 0)
                         - kEarlyRoofFascia;
        const float slope = design->settings->roofPitch / 12.0f;
        // u runs across the ridge and v along it; the ridge lies at the
        // middle of u.
        const bool alongZ = r[0] > a[0];
        const float u0 = alongZ ? a[0] : a[2], u1 = alongZ ? r[0] : r[2];
        const float v0 = alongZ ? a[2] : a[0], v1 = alongZ ? r[2] : r[0];
        const float rise = std::fabs(u1 - u0) / 2.0f * slope;
        const float um = (u0 + u1) / 2.0f;
        // The ridge ends are set in from the end lines by the rise; they
        // meet at the middle at most, so that no face turns over itself.
        const float run = std::fabs(v1 - v0);
        const float inset = std::min(rise, run / 2.0f) * (v1 >= v0 ? 1.0f : -1.0f);
        const float ridgeY = y0 - rise;
        auto put = [&](float* out, float u, float py, float v) {
            out[0] = alongZ ? u : v;
            out[1] = py;
            out[2] = alongZ ? v : u;
        };
        float slopeA[12], slopeB[12], hipA[9], hipB[9];
        put(&slopeA[0], u0, y0, v0);
        put(&slopeA[3], um, ridgeY, v0 + inset);
        put(&slopeA[6], um, ridgeY, v1 - inset);
        put(&slopeA[9], u0, y0, v1);
        put(&slopeB[0], u1, y0, v1);
        put(&slopeB[3], um, ridgeY, v1 - inset);
        put(&slopeB[6], um, ridgeY, v0 + inset);
        put(&slopeB[9], u1, y0, v0);
        put(&hipA[0], u1, y0, v0);
        put(&hipA[3], um, ridgeY, v0 + inset);
        put(&hipA[6], u0, y0, v0);
        put(&hipB[0], u0, y0, v1);
        put(&hipB[3], um, ridgeY, v1 - inset);
        put(&hipB[6], u1, y0, v1);
        float eaves[12], fascia[12];
        put(&eaves[0], u0, y0, v0);
        put(&eaves[3], u1, y0, v0);
        put(&eaves[6], u1, y0, v1);
        put(&eaves[9], u0, y0, v1);
        for (int i = 0; i < 12; i++) fascia[i] = i % 3 == 1 ? y0 + kEarlyRoofFascia : eaves[i];
        DesignObject* made[5] = {
            EarlyRoofPolygon(slopeA, nullptr, 4, floor, kEarlyRoofSlopeMaterial),
            EarlyRoofPolygon(slopeB, nullptr, 4, floor, kEarlyRoofSlopeMaterial),
            EarlyRoofPolygon(hipA, nullptr, 3, floor, kEarlyRoofHipMaterial),
            EarlyRoofPolygon(hipB, nullptr, 3, floor, kEarlyRoofHipMaterial),
            EarlyRoofPolygon(eaves, fascia, 4, floor, 0),
        };
        if (DesignObject* band = made[4]) {
            for (int i = 0; i < 3; i++) band->penColor[i] = kEarlyRoofFasciaColour;
            for (ObjectSegment* s = band->firstSegment; s; s = s->next)
                for (int i = 0; i < 3; i++) s->colorB[i] = (int16_t)kEarlyRoofFasciaColour;
        }
        for (DesignObject* o : made)
            if (o) RebuildObject3D(o);
    }
    EndPlanGesture();
    InvalidatePlanView();
}

// ---- the four-point and three-point roofs ---------------------------------------------

namespace {

// Set by a press, cleared by a refusal: the drag and the release of a
// refused press show and make nothing.
uint8_t gWallRoofActive = 0;

const char kNotOnWall[] =
    "Please click-and-drag outward on a wall segment, to create this roof section.";
const char kGableFourPoint[] =
    "This is a gable-style wall segment and does not support the Four-Point Roof tool.";
const char kGableThreePoint[] =
    "This is a gable-style wall segment and does not support the Three-Point Roof tool.";

void Refuse(const char* text)
{
    if (gCurrentDesign->settings->CrosshairCursor) SetCursorShown(true);
    gWallRoofActive = 0;
    ShowMessageBox(text, gCaption, MB_TASKMODAL | MB_ICONINFORMATION);
}

struct Plan2 {
    float x, z;
};

Plan2 Offset(Plan2 p, float angle, float length)
{
    float du = 0.0f, dv = 0.0f;
    PolarOffset(angle, length, &du, &dv);
    return { p.x + du, p.z + dv };
}

// What a drag from a wall edge makes: the outline (3 or 4 points), the
// arrow from the edge's middle to its tip, and the eave height (page units).
struct WallRoofShape {
    Plan2 outline[4];
    int count;
    Plan2 middle, tip;
    float arrowAngle;   // radians, from the tip toward the wall
    float eaveHeight;
    bool finite;
};

bool SoffitCounts(const DesignSettings* s, int which)
{
    return s->roofSoffitChoices[kRoofSoffitsMade] != 0 && s->roofSoffitChoices[which] != 0;
}

bool IsFinite(Plan2 p)
{
    return std::isfinite(p.x) && std::isfinite(p.z);
}

WallRoofShape ComputeWallRoofShape(ObjectSegment* a, ObjectSegment* b, float qx, float qz,
                                   bool threePoint, const DesignSettings* settings)
{
    WallRoofShape shape = {};
    const float soffit = DesignToPageLength(settings->roofSoffitDepth, settings, 0);
    const bool base = SoffitCounts(settings, kRoofSoffitBase);
    const Plan2 A = { a->point[0], a->point[2] }, B = { b->point[0], b->point[2] };
    const Plan2 Q = { qx, qz };
    float L = 0.0f;
    const float t = DistanceAndAngle(A.x, A.z, B.x, B.z, &L);
    const Plan2 m0 = { (A.x + B.x) / 2.0f, (A.z + B.z) / 2.0f };
    const Plan2 minus = Offset(m0, t + kQuarterTurn, -10.0f);
    const Plan2 plus = Offset(m0, t + kQuarterTurn, 10.0f);
    const float f = std::hypot(Q.x - minus.x, Q.z - minus.z)
                            <= std::hypot(Q.x - plus.x, Q.z - plus.z)
                        ? -kQuarterTurn
                        : kQuarterTurn;
    const Plan2 M = base ? Offset(m0, t - f, soffit) : m0;
    float r = std::hypot(M.x - Q.x, M.z - Q.z);
    if (r == 0.0f) r = 1.0f;
    const Plan2 T = Offset(M, t + f, r);
    float unused = 0.0f;
    const float arrow = DistanceAndAngle(T.x, T.z, M.x, M.z, &unused);

    const float hb = DesignToPageLength(SegmentBaseHeight(a), settings, 0);
    const float hc = DesignToPageLength(SegmentHeightC(a), settings, 0);
    const float hd = DesignToPageLength(SegmentHeightD(a), settings, 0);
    const float kA = SegmentPitchA(a) / 12.0f, kB = SegmentPitchB(a) / 12.0f;
    Plan2 e1 = A, e2 = B;
    float h = hb;
    switch (SegmentTopStyle(a)) {
    case 4: e1 = Offset(A, t, (hd - hb) / kA); e2 = Offset(A, t, L - (hd - hc) / kB); h = hd; break;
    case 5: e1 = Offset(A, t, (hd - hb) / kA); e2 = Offset(A, t, L + (hd - hc) / kB); h = hd; break;
    case 6: e1 = Offset(A, t, -(hd - hb) / kA); e2 = Offset(A, t, L - (hd - hc) / kB); h = hd; break;
    case 7: e1 = Offset(A, t, -(hd - hb) / kA); e2 = Offset(A, t, L + (hd - hc) / kB); h = hd; break;
    case 8: e2 = Offset(A, t, L - (hc - hb) / kA); h = hc; break;
    case 9: e2 = Offset(A, t, L + (hc - hb) / kA); h = hc; break;
    case 10: e1 = Offset(A, t, (hc - hb) / kA); h = hc; break;
    case 11: e1 = Offset(A, t, -(hc - hb) / kA); h = hc; break;
    default: break;
    }
    Plan2 u = Offset({ 0.0f, 0.0f }, t, soffit);
    if (!threePoint) {
        if (SoffitCounts(settings, kRoofSoffitLeft)) e1 = { e1.x - u.x, e1.z - u.z };
        if (SoffitCounts(settings, kRoofSoffitRight)) e2 = { e2.x + u.x, e2.z + u.z };
    }
    Plan2 b1 = e1, b2 = e2;
    Plan2 ridge = Offset({ 0.0f, 0.0f }, arrow, r);
    if (base) {
        const Plan2 v = Offset({ 0.0f, 0.0f }, t - f, soffit);
        b1 = { e1.x + v.x, e1.z + v.z };
        b2 = { e2.x + v.x, e2.z + v.z };
        if (threePoint) {
            b1 = { b1.x - u.x, b1.z - u.z };
            b2 = { b2.x + u.x, b2.z + u.z };
        }
        ridge = Offset({ 0.0f, 0.0f }, arrow, r - soffit);
    }
    if (threePoint) {
        const Plan2 apex = { (e1.x + e2.x) / 2.0f - ridge.x, (e1.z + e2.z) / 2.0f - ridge.z };
        shape.outline[0] = apex;
        shape.outline[1] = b1;
        shape.outline[2] = b2;
        shape.count = 3;
    } else {
        shape.outline[0] = { e2.x - ridge.x, e2.z - ridge.z };
        shape.outline[1] = { e1.x - ridge.x, e1.z - ridge.z };
        shape.outline[2] = b1;
        shape.outline[3] = b2;
        shape.count = 4;
    }
    shape.middle = m0;
    shape.tip = T;
    shape.arrowAngle = arrow;
    shape.eaveHeight = h;
    // A sloped top with a pitch of 0 puts the eave ends at infinity.
    shape.finite = std::isfinite(h);
    for (int i = 0; i < shape.count; i++) shape.finite = shape.finite && IsFinite(shape.outline[i]);
    return shape;
}

void Line(HDC dc, Plan2 a, Plan2 b)
{
    DrawClippedLine(dc, a.x, 0.0f, a.z, b.x, 0.0f, b.z, 1);
}

void DrawWallRoofFeedback(HDC dc, const WallRoofShape& s)
{
    if (!s.finite) return;
    Line(dc, s.middle, s.tip);
    const float barb = 30.0f / (float)kDegreesPerRadian;
    Line(dc, s.tip, Offset(s.tip, s.arrowAngle + barb, 75.0f));
    Line(dc, s.tip, Offset(s.tip, s.arrowAngle - barb, 75.0f));
    const Plan2* p = s.outline;
    if (s.count == 4) {
        Line(dc, p[0], p[1]);
        Line(dc, p[0], p[3]);
        Line(dc, p[1], p[2]);
        Line(dc, p[2], p[3]);
    } else {
        Line(dc, p[0], p[2]);
        Line(dc, p[0], p[1]);
        Line(dc, p[1], p[2]);
    }
    DrawDimensionLine(dc, s.middle.x, s.middle.z, s.tip.x, s.tip.z, s.middle.x, s.middle.z,
                      s.tip.x, s.tip.z, 1, 5.0f, 1, 0, 5.0f, 0, nullptr);
}

void MakeWallRoof(const WallRoofShape& shape, DesignObject* wall)
{
    DesignDocument* design = gCurrentDesign;
    DesignSettings* settings = design->settings;
    FloorLayer* floor = design->workingFloor;
    float points[12] = {}, in[12] = {}, out[12] = {};
    for (int i = 0; i < shape.count; i++) {
        points[3 * i] = shape.outline[i].x;
        points[3 * i + 2] = shape.outline[i].z;
    }
    DesignObject* roof = CreateClosedPolygon(points, nullptr, in, out, nullptr, nullptr,
                                             shape.count, floor, 1);
    if (!roof) return;
    float eave = PageToDesignLength(shape.eaveHeight, settings, 0);
    if (SoffitCounts(settings, kRoofSoffitBase))
        eave -= settings->roofSoffitDepth * (kFreehandRoofPitch / 12.0f);
    MakeFreehandRoof(roof, GetFloorBaseHeight(floor) + eave + wall->elevation,
                     (float)(shape.arrowAngle * kDegreesPerRadian));
    PutOnLayoutSheet(roof);
    AddRoofDirectionLine(roof);
    RebuildFreehandRoof(roof);
    RebuildObject3D(roof);
    InvalidatePlanView();
}

void WallRoofToolHandler(float x, float z, int16_t phase, bool threePoint)
{
    DesignDocument* design = gCurrentDesign;
    if (phase == 1) gWallRoofActive = 1;
    if (!design || !design->settings || (phase != 1 && !gWallRoofActive)) {
        EndPlanGesture();
        return;
    }
    DesignSettings* settings = design->settings;
    const HitRecord& hit = gHitRecord;
    DesignObject* wall = hit.object;
    if (!hit.hit || !wall || !hit.edgeHit || !hit.segmentA || !hit.segmentB
        || wall->kind != kKindWall) {
        Refuse(kNotOnWall);
        EndPlanGesture();
        return;
    }
    const int32_t style = SegmentTopStyle(hit.segmentA);
    if (style >= 1 && style <= 3) {
        Refuse(threePoint ? kGableThreePoint : kGableFourPoint);
        EndPlanGesture();
        return;
    }
    const WallRoofShape shape =
        ComputeWallRoofShape(hit.segmentA, hit.segmentB, x, z, threePoint, settings);
    if (HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr) {
        DrawWallRoofFeedback(dc, shape);
        ReleaseDC(gPlanWindow, dc);
    }
    if (phase == 3 && shape.finite && !SameWhenRounded(gAnchorPoint, gReleasePoint)
        && design->workingFloor)
        MakeWallRoof(shape, wall);
    EndPlanGesture();
}

}  // namespace

void FourPointRoofToolHandler(int, int, float x, float, float z, int16_t phase)
{
    WallRoofToolHandler(x, z, phase, false);
}

void ThreePointRoofToolHandler(int, int, float x, float, float z, int16_t phase)
{
    WallRoofToolHandler(x, z, phase, true);
}
