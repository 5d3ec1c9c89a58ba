// The dimension tools that measure a dragged line: the leader (its second
// leg clicked after the drag), the offset and length dimensions (their
// offset clicked after the drag), the plain dimension line and the angle
// between the dragged leg and a clicked one. Feedback is
// drawn inverted in view coordinates; the objects are built from plan x and
// z.
#include "input/input.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "plan/plan.h"
#include "ui/ui.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

const int16_t kLengthDimensionTool = 7805;
const float kShortestViewDimension = 6.0f;
const float kDegree = 0.017453292f;
const float kHalfPi = 1.5707964f;

bool HaveDesign()
{
    return gCurrentDesign && gCurrentDesign->settings;
}

bool ShiftDown()
{
    return (gToolInput.modifierFlags & kModifierShift) != 0;
}

// The point moved onto the nearest 15-degree direction from S in the plan
// (or in the plane of the two axes given).
void FifteenDegreeSteps(const float* s, float* p, int first = 0, int second = 2)
{
    float length = 0.0f;
    const float a = DistanceAndAngle(s[first], s[second], p[first], p[second], &length);
    const int k = (int)(a / kDegree / 15.0f + 0.5f);
    float du = 0.0f, dv = 0.0f;
    PolarOffset((float)k * 15.0f * kDegree, length, &du, &dv);
    p[first] = s[first] + du;
    p[second] = s[second] + dv;
}

struct ViewPt {
    float x, y;
};

ViewPt ToView(const float* p)
{
    ViewPt v = { 0.0f, 0.0f };
    PlanPointToView(p[0], p[2], &v.x, &v.y, true);
    return v;
}

// A design point in view coordinates with its height.
ViewPt ToViewWithHeight(const float* p)
{
    float x = p[0], y = p[1], z = p[2];
    TransformPointToView(&x, &y, &z, gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin,
                         gViewEye[0], gViewEye[1], gViewEye[2], 1);
    if (gViewPerspective) ApplyPerspective(&x, &y, &z, gPerspectiveDistance, 0.0f, 0.0f, 0.0f);
    return { x, y };
}

void Line(HDC dc, ViewPt a, ViewPt b)
{
    MoveToEx(dc, (int)floorf(a.x + 0.5f), (int)floorf(a.y + 0.5f), nullptr);
    LineTo(dc, (int)floorf(b.x + 0.5f), (int)floorf(b.y + 0.5f));
}

// A pointer point Q tracked without a button held until a left click, the
// band for it drawn inverted (drawn again to erase). Q starts as `start`.
// With `postMoves` a scroll of the plan is followed by a mouse move posted
// to it at the cursor. False when the input was given up (Escape, the
// program closing).
bool TrackPointer(float* q, bool watchModifiers,
                  const std::function<void(HDC, const float*)>& band, bool postMoves = false)
{
    HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr;
    if (!dc) return true;
    band(dc, q);
    POINT last = { INT_MIN, INT_MIN };
    bool force = false, scrolled = false, given = true;
    for (;;) {
        MSG message = {};
        const bool reported = IsClickOrKeyPending(&message);
        if (reported && message.message == WM_LBUTTONDOWN) break;
        if ((reported && message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE)
            || message.message == WM_QUIT) {
            given = false;
            break;
        }
        if (reported && message.message == WM_KEYDOWN && message.wParam == VK_TAB) {
            CycleSnapMode();
            force = true;
        }
        POINT cursor = { 0, 0 };
        CursorInPlanUnits(&cursor);
        const bool changed = watchModifiers && ModifierKeysChanged();
        if (cursor.x == last.x && cursor.y == last.y && !changed && !force && !scrolled) {
            if (!message.message) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            continue;
        }
        last = cursor;
        force = false;
        float next[3] = { 0.0f, 0.0f, 0.0f };
        ComputeInputPoint(cursor.x, cursor.y, &next[0], &next[1], &next[2], 1, nullptr, 1);
        band(dc, q);
        const int oldMode = SetROP2(dc, R2_COPYPEN);
        const bool scrolls = AutoScrollPlanView(gPlanWindow, cursor.x, cursor.y) != 0;
        SetROP2(dc, oldMode);
        if (scrolls && postMoves) {
            POINT client = cursor;
            LPtoDP(dc, &client, 1);
            PostMessageA(gPlanWindow, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
        }
        if (scrolled && !scrolls)
            RedrawWindow(gPlanWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        scrolled = scrolls;
        if (watchModifiers) ReadModifierKeys();
        memcpy(q, next, 3 * sizeof(float));
        band(dc, q);
    }
    band(dc, q);
    ReleaseDC(gPlanWindow, dc);
    return given;
}

void DrawMeasuredLine(const float* s, const float* p)
{
    HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr;
    if (!dc) return;
    Line(dc, ToView(s), ToView(p));
    ReleaseDC(gPlanWindow, dc);
}

// The measured line of the tools that go on to pick a point after the
// drag: 15-degree steps with Shift, the line from S drawn at every phase
// (the phase-3 drawing erases it) and E taking the adjusted point at the
// release. True for a release with a line to measure and a floor to put
// the dimension on.
bool MeasuredLineReleased(float x, float y, float z, int16_t phase)
{
    float p[3] = { x, y, z };
    const float* s = gAnchorPoint;
    if (ShiftDown()) FifteenDegreeSteps(s, p);
    DrawMeasuredLine(s, p);
    if (phase != 3) return false;
    gReleasePoint[0] = p[0];
    gReleasePoint[2] = p[2];
    return !SameInputPoint(s, gReleasePoint) && gCurrentDesign->workingFloor;
}

// The leader's second leg from the elbow; with Shift only along the larger
// of the two offsets.
void ConstrainSecondLeg(const float* e, float* q)
{
    if (std::fabs(q[0] - e[0]) > std::fabs(q[2] - e[2])) q[2] = e[2];
    else q[0] = e[0];
}

void ReleaseIfCaptured()
{
    if (gPlanCaptured) EndPlanGesture();
}

// The new dimension kept as the gesture's created object; on the layout
// sheet unless it is to stay with the design.
void KeepCreated(DesignObject* dimension, bool onSheet = true)
{
    if (!dimension) return;
    if (onSheet) dimension->identifier = -1;
    gToolInput.pendingObject = dimension;
    gToolInput.pendingObjectFlag = 1;
    InvalidatePlanView();
}

}  // namespace

void DrawLeaderSecondLeg(HDC dc, const float* elbow, const float* pointer)
{
    float q[3] = { pointer[0], pointer[1], pointer[2] };
    if (ShiftDown()) ConstrainSecondLeg(elbow, q);
    Line(dc, ToView(elbow), ToView(q));
}

bool DrawOrthogonalDimensionBand(HDC dc, const float* s, const float* e, const float* pointer)
{
    const ViewPt sv = ToView(s), ev = ToView(e), q = ToView(pointer);
    const float dx = q.x - (sv.x + ev.x) / 2.0f, dy = q.y - (sv.y + ev.y) / 2.0f;
    const bool vertical = sv.x == ev.x || (sv.y != ev.y && std::fabs(dy) < std::fabs(dx));
    const float inner = ZoomFloat(5.0f), beyond = ZoomFloat(7.0f);
    auto sign = [](float v) { return v < 0.0f ? -1.0f : 1.0f; };
    if (vertical) {
        for (const ViewPt& m : { ev, sv }) {
            const float k = sign(q.x - m.x);
            Line(dc, { m.x + k * inner, m.y }, { q.x + k * beyond, m.y });
        }
        Line(dc, { q.x, ev.y }, { q.x, sv.y });
    } else {
        for (const ViewPt& m : { ev, sv }) {
            const float k = sign(q.y - m.y);
            Line(dc, { m.x, m.y + k * inner }, { m.x, q.y + k * beyond });
        }
        Line(dc, { ev.x, q.y }, { sv.x, q.y });
    }
    return vertical;
}

namespace {

// The aligned dimension of S'-E' on the side of the pointer q, at its
// distance from the line, with an extension line at each end.
void DrawAlignedBand(HDC dc, ViewPt sv, ViewPt ev, ViewPt q)
{
    float length = 0.0f;
    const float d = DistanceAndAngle(sv.x, sv.y, ev.x, ev.y, &length);
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    PolarOffset(d + kHalfPi, 100.0f, &ax, &ay);
    PolarOffset(d - kHalfPi, 100.0f, &bx, &by);
    const float side = Distance2D(q.x, q.y, sv.x + ax, sv.y + ay)
                               >= Distance2D(q.x, q.y, sv.x + bx, sv.y + by)
                           ? d - kHalfPi
                           : d + kHalfPi;
    float fx = 0.0f, fy = 0.0f;
    ProjectPointOnLineRounded(sv.x, sv.y, ev.x, ev.y, q.x, q.y, &fx, &fy);
    const float r = Distance2D(q.x, q.y, fx, fy);
    float ox = 0.0f, oy = 0.0f;
    PolarOffset(side, r, &ox, &oy);
    Line(dc, { sv.x + ox, sv.y + oy }, { ev.x + ox, ev.y + oy });
    float nx = 0.0f, ny = 0.0f, fx2 = 0.0f, fy2 = 0.0f;
    PolarOffset(side, 5.0f, &nx, &ny);
    PolarOffset(side, r + 7.0f, &fx2, &fy2);
    for (const ViewPt& m : { sv, ev }) Line(dc, { m.x + nx, m.y + ny }, { m.x + fx2, m.y + fy2 });
}

}  // namespace

void DrawAlignedDimensionBand(HDC dc, const float* s, const float* e, const float* pointer)
{
    DrawAlignedBand(dc, ToView(s), ToView(e), ToView(pointer));
}

void LeaderDimensionToolHandler(float x, float y, float z, int16_t phase)
{
    if (!HaveDesign()) return;
    float p[3] = { x, y, z };
    const float* s = gAnchorPoint;
    if (ShiftDown()) FifteenDegreeSteps(s, p);
    if (phase != 3) {
        DrawMeasuredLine(s, p);
        return;
    }
    gReleasePoint[0] = p[0];
    gReleasePoint[2] = p[2];
    const float* e = gReleasePoint;
    FloorLayer* floor = gCurrentDesign->workingFloor;
    // A leader without a first leg is nothing: no elbow is asked for.
    if (!SameInputPoint(s, e) && floor) {
        float q[3] = { e[0], e[1], e[2] };
        const bool given = TrackPointer(q, true, [&](HDC dc, const float* pointer) {
            DrawLeaderSecondLeg(dc, e, pointer);
        });
        if (given) {
            if (ShiftDown()) ConstrainSecondLeg(e, q);
            KeepCreated(CreateLeaderDimension(s[0], s[2], e[0], e[2], q[0], q[2], floor));
        }
    }
    ReleaseIfCaptured();
}

void OffsetDimensionToolHandler(float x, float y, float z, int16_t phase)
{
    if (!HaveDesign()) return;
    const bool released = MeasuredLineReleased(x, y, z, phase);
    if (phase != 3) return;
    const float* s = gAnchorPoint;
    const float* e = gReleasePoint;
    FloorLayer* floor = gCurrentDesign->workingFloor;
    if (released) {
        const bool aligned = gCurrentTool == kLengthDimensionTool;
        float q[3] = { e[0], e[1], e[2] };
        bool vertical = false;
        const bool given = TrackPointer(q, false, [&](HDC dc, const float* pointer) {
            if (aligned) DrawAlignedDimensionBand(dc, s, e, pointer);
            else vertical = DrawOrthogonalDimensionBand(dc, s, e, pointer);
        });
        if (given) {
            KeepCreated(aligned ? CreateOffsetDimension(s[0], s[2], e[0], e[2], q[0], q[2], floor)
                                 : CreateLengthDimension(s[0], s[2], e[0], e[2], q[0], q[2],
                                                         floor, vertical ? 1 : 0));
        }
    }
    ReleaseIfCaptured();
}

void ViewLayerDimensionToolHandler(float x, float y, float z, int16_t phase)
{
    if (!HaveDesign()) return;
    DesignDocument* design = gCurrentDesign;
    int first = 0, second = 2;
    ViewPlaneAxes(design->settings->viewKind, &first, &second);
    float p[3] = { x, y, z };
    const float* s = gAnchorPoint;
    if (ShiftDown()) FifteenDegreeSteps(s, p, first, second);
    if (HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr) {
        Line(dc, ToViewWithHeight(s), ToViewWithHeight(p));
        ReleaseDC(gPlanWindow, dc);
    }
    if (phase != 3) {
        const float length = Distance2D(s[first], s[second], p[first], p[second]);
        ShowLengthReadout(PageToDesignLength(length, design->settings, 0));
        return;
    }
    ShowLengthReadout(0.0f);
    float* e = gReleasePoint;
    e[first] = p[first];
    e[second] = p[second];
    FloorLayer* layer = design->viewLayer;
    // A line of 6 page units or less measures nothing worth a dimension.
    if (layer && Distance3D(s[0], s[1], s[2], e[0], e[1], e[2]) > kShortestViewDimension) {
        float q[3] = { e[0], e[1], e[2] };
        const bool given = TrackPointer(
            q, false,
            [&](HDC dc, const float* pointer) {
                DrawAlignedBand(dc, ToViewWithHeight(s), ToViewWithHeight(e),
                                ToViewWithHeight(pointer));
            },
            true);
        if (given) {
            DesignObject* dimension = CreateOffsetDimension(s[first], s[second], e[first],
                                                            e[second], q[first], q[second], layer);
            if (dimension) {
                gToolInput.pendingObject = dimension;
                gToolInput.pendingObjectFlag = 1;
                // Shown at once with its handles, where it was made.
                SetObjectSelected(dimension->owner ? dimension->owner : dimension, 1, 1);
            }
        }
    }
    EndPlanGesture();
}

void DimensionToolHandler(int, int, float x, float y, float z, int16_t phase)
{
    if (!HaveDesign()) return;
    float p[3] = { x, y, z };
    const float* s = gAnchorPoint;
    if (!ShiftDown()) FifteenDegreeSteps(s, p);
    HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr;
    if (dc) {
        DrawDimensionLineAlt(dc, s[0], s[2], p[0], p[2], s[0], s[2], p[0], p[2], 1, 0.0f, 1, 0,
                             0.0f, 0, nullptr);
        ReleaseDC(gPlanWindow, dc);
    }
    if (phase != 3) return;
    FloorLayer* floor = gCurrentDesign->workingFloor;
    if (!SameInputPoint(s, gReleasePoint) && floor) {
        const float points[6] = { s[0], s[1], s[2], p[0], s[1], p[2] };
        const float none[6] = {};
        DesignObject* line =
            CreateOpenPolyline(points, nullptr, none, none, nullptr, nullptr, 2, floor, 1);
        if (line) {
            line->kind = kKindDimension137;
            line->planMask = gCurrentDesign->settings->workingPlans;
            KeepCreated(line);
        }
    }
    EndPlanGesture();
}

namespace {

const int32_t kOvalSubkind = 2;

// The line of the circle's diameter through its centre towards the pointer.
void DrawDiameterLine(HDC dc, const float* centre, float diameter, const float* pointer)
{
    float length = 0.0f;
    const float a = DistanceAndAngle(centre[0], centre[2], pointer[0], pointer[2], &length);
    float du = 0.0f, dv = 0.0f;
    PolarOffset(a, diameter / 2.0f, &du, &dv);
    const float a1[3] = { centre[0] + du, 0.0f, centre[2] + dv };
    const float a2[3] = { centre[0] - du, 0.0f, centre[2] - dv };
    Line(dc, ToView(a1), ToView(a2));
}

}  // namespace

bool DrawDiameterBand(HDC dc, const float* centre, float diameter, const float* pointer)
{
    if (dc) DrawDiameterLine(dc, centre, diameter, pointer);
    return Distance2D(centre[0], centre[2], pointer[0], pointer[2]) > diameter / 2.0f;
}

void DiameterDimensionToolHandler(float, float, float, int16_t phase)
{
    if (!HaveDesign() || phase != 1) return;
    const float* s = gAnchorPoint;
    HitRecord hit = {};
    const ViewPt press = ToView(s);
    hit.x = (int32_t)floorf(press.x + 0.5f);
    hit.y = (int32_t)floorf(press.y + 0.5f);
    HitTestIntoRecord(&hit);
    DesignObject* oval = hit.hit ? hit.object : nullptr;
    const ObjectSegment* p[4] = {};
    if (oval && oval->subkind == kOvalSubkind) {
        const ObjectSegment* c = oval->firstSegment;
        for (int i = 0; i < 4 && c; i++, c = c->next) p[i] = c;
    }
    FloorLayer* floor = gCurrentDesign->workingFloor;
    if (p[3] && floor) {
        const float d1 = Distance2D(p[0]->point[0], p[0]->point[2], p[2]->point[0], p[2]->point[2]);
        const float d2 = Distance2D(p[1]->point[0], p[1]->point[2], p[3]->point[0], p[3]->point[2]);
        // Only a circle has one diameter.
        if ((int)(d1 + 0.5f) == (int)(d2 + 0.5f)) {
            const float centre[3] = { (p[0]->point[0] + p[2]->point[0]) / 2.0f, 0.0f,
                                      (p[0]->point[2] + p[2]->point[2]) / 2.0f };
            float pointer[3] = { s[0], s[1], s[2] };
            HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr;
            if (dc) DrawDiameterBand(dc, centre, d1, pointer);
            POINT last = { INT_MIN, INT_MIN };
            while (MouseButtonsDown()) {
                POINT cursor = { 0, 0 };
                CursorInPlanUnits(&cursor);
                if (cursor.x == last.x && cursor.y == last.y) {
                    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
                    continue;
                }
                last = cursor;
                float next[3] = { 0.0f, 0.0f, 0.0f };
                ComputeInputPoint(cursor.x, cursor.y, &next[0], &next[1], &next[2], 1, nullptr, 1);
                if (dc) DrawDiameterBand(dc, centre, d1, pointer);
                memcpy(pointer, next, sizeof pointer);
                if (dc) DrawDiameterBand(dc, centre, d1, pointer);
            }
            if (dc) {
                DrawDiameterBand(dc, centre, d1, pointer);
                ReleaseDC(gPlanWindow, dc);
            }
            float length = 0.0f;
            const float a = DistanceAndAngle(centre[0], centre[2], pointer[0], pointer[2], &length);
            float du = 0.0f, dv = 0.0f;
            PolarOffset(a, d1 / 2.0f, &du, &dv);
            KeepCreated(CreateDiameterDimension(centre[0] + du, centre[2] + dv, centre[0] - du,
                                                 centre[2] - dv, floor));
        }
    }
    ReleaseIfCaptured();
}

namespace {

// The direction from the vertex to a point in compass degrees, in
// (-180, 180].
int16_t CompassDirection(ViewPt s, ViewPt p)
{
    float length = 0.0f;
    int16_t degrees = 0;
    RadiansToCompassDegrees(DistanceAndAngle(s.x, s.y, p.x, p.y, &length), &degrees);
    return degrees > 180 ? (int16_t)(degrees - 360) : degrees;
}

ViewPt Along(ViewPt from, ViewPt s, ViewPt towards, float distance)
{
    float length = 0.0f, dx = 0.0f, dy = 0.0f;
    PolarOffset(DistanceAndAngle(s.x, s.y, towards.x, towards.y, &length), distance, &dx, &dy);
    return { from.x + dx, from.y + dy };
}

// The arc about S' from the first leg round to the second leg's direction
// at the pointer's distance, and an extension line along each leg from 5
// beyond its start to 7 beyond the arc.
void DrawAngleBand(HDC dc, ViewPt s, ViewPt e, ViewPt second, ViewPt secondStart, ViewPt pointer)
{
    const float r = floorf(Distance2D(s.x, s.y, pointer.x, pointer.y) + 0.5f);
    const float inner = ZoomFloat(5.0f), beyond = ZoomFloat(7.0f);
    Line(dc, Along(e, s, e, inner), Along(s, s, e, r + beyond));
    const int16_t from = CompassDirection(s, e);
    int sweep = CompassDirection(s, second) - from;
    if (sweep > 180) sweep -= 360;
    if (sweep < -180) sweep += 360;
    const RECT box = { (LONG)floorf(s.x - r + 0.5f), (LONG)floorf(s.y - r + 0.5f),
                       (LONG)floorf(s.x + r + 0.5f), (LONG)floorf(s.y + r + 0.5f) };
    DrawArcInRect(&box, from, sweep);
    Line(dc, Along(secondStart, s, second, inner), Along(s, s, second, r + beyond));
}

}  // namespace

void DrawAngularDimensionBand(HDC dc, const float* s, const float* e, const float* pointer)
{
    const ViewPt sv = ToView(s), q = ToView(pointer);
    DrawAngleBand(dc, sv, ToView(e), q, sv, q);
}

void DrawAngularRadiusBand(HDC dc, const float* s, const float* e, const float* q,
                           const float* pointer)
{
    const ViewPt qv = ToView(q);
    DrawAngleBand(dc, ToView(s), ToView(e), qv, qv, ToView(pointer));
}

void UnlabelledDimensionToolHandler(float x, float y, float z, int16_t phase)
{
    if (!HaveDesign()) return;
    // Without a first leg there is no angle: no second leg is asked for.
    const bool released = MeasuredLineReleased(x, y, z, phase);
    if (phase != 3) return;
    const float* s = gAnchorPoint;
    const float* e = gReleasePoint;
    FloorLayer* floor = gCurrentDesign->workingFloor;
    if (released) {
        float q[3] = { e[0], e[1], e[2] };
        bool given = TrackPointer(q, false, [&](HDC dc, const float* pointer) {
            DrawAngularDimensionBand(dc, s, e, pointer);
        });
        float radius[3] = { q[0], q[1], q[2] };
        if (given) {
            given = TrackPointer(radius, false, [&](HDC dc, const float* pointer) {
                DrawAngularRadiusBand(dc, s, e, q, pointer);
            });
        }
        if (given) {
            const float r = Distance2D(s[0], s[2], radius[0], radius[2]);
            float length = 0.0f, ax = 0.0f, az = 0.0f, bx = 0.0f, bz = 0.0f;
            PolarOffset(DistanceAndAngle(s[0], s[2], e[0], e[2], &length), r, &ax, &az);
            PolarOffset(DistanceAndAngle(s[0], s[2], q[0], q[2], &length), r, &bx, &bz);
            // The angle is measured in the design: it stays there.
            KeepCreated(CreateThreePointDimension(s[0], s[2], e[0], e[2], q[0], q[2],
                                                  s[0] + bx, s[2] + bz, s[0] + ax, s[2] + az,
                                                  floor),
                        false);
        }
    }
    EndPlanGesture();
}
