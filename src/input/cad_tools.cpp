// The CAD line, multigon and quarter-arc tools: drags from the press point
// that show their figure inverted and make one CAD shape at the release.
#include "input/input.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "plan/plan.h"
#include "ui/ui.h"

#include <cmath>
#include <cstring>
#include <array>
#include <climits>
#include <vector>

// Turns drags from gAnchorPoint into lines, multigons and arcs, calculating in the two coordinates
// of the current view plane. Each handler maps anchor and pointer through ToPlane, draws its
// figure at each call, and in phase 3 either just ends the gesture or hands world points to
// FinishCadShape. The circular arc needs a second step: the release fixes its radius, then
// PickArcSweep runs its own input loop until a click takes the sweep. DrawArcRubberBand both draws
// that band and computes the sweep, so the value returned belongs to the arc shown.
uint8_t gLineFromCentre = 0;
uint8_t gPolygonClosed = 1;
uint8_t gCurveClosed = 1;

namespace {

const int32_t kMultigonSubkind = 4;
const int32_t kArcSubkind = 5;
const int32_t kLineSubkind = 6;
const float kTwoPi = 6.2831855f;
const float kHalfPi = 1.5707964f;
const float kPi = 3.1415927f;
const int16_t kCircularArcTool = 7705;
const int16_t kSprinklerHeadTool = 7508;

// A world point's coordinates in the view plane (1: x, y; 2: x, z; 3: z, y)
// and back, with the plane's fixed coordinate.
void ToPlane(int16_t plane, const float* p, float* u, float* v)
{
    int a = 0, b = 2;
    ViewPlaneAxes(plane, &a, &b);
    *u = p[a];
    *v = p[b];
}

float FixedOf(int16_t plane, const float* p)
{
    // This has to be the axis that ViewPlaneAxes leaves out for the same plane, because FromPlane
    // writes the value back there.
    return plane == 1 ? p[2] : plane == 3 ? p[0] : p[1];
}

void FromPlane(int16_t plane, float u, float v, float fixed, float* out)
{
    int a = 0, b = 2;
    ViewPlaneAxes(plane, &a, &b);
    out[a] = u;
    out[b] = v;
    // The three axis indices add up to 3, so the one left over is 3 - a - b. Plane 3 uses z and y,
    // indices 2 and 1, which leaves 0 for x.
    out[3 - a - b] = fixed;
}

// A press snapped perpendicular onto an edge: the start slides along the
// edge to the foot of the perpendicular through the pointer, so that the
// line stays square to the outline. On a curve the span nearest to the
// pointer is looked up again and the foot taken on a short chord of it.
void SlidePerpendicularStart(const float* p)
{
    if (!gSnapLockedAtPress || !gPerpEdgeStart || !gPerpEdgeEnd) return;
    const ObjectSegment* a = gPerpEdgeStart;
    const ObjectSegment* b = gPerpEdgeEnd;
    if (!IsPlanStraightSpan(a, b)) {
        ObjectSegment* first = nullptr;
        ObjectSegment* second = nullptr;
        FindNearestSpan(a->owner, p[0], p[2], &first, &second);
        if (!first || !second) return;
        // The span found replaces the locked edge, so the next call starts from it and the line's
        // start can travel along a curve from span to span.
        gPerpEdgeStart = first;
        gPerpEdgeEnd = second;
        float c1[2], c2[2];
        NearestPointOnSpan(first, second, p[0], p[2], c1, c2);
        // Chord ends that coincide give no direction to project on, so the point itself serves as
        // the foot.
        if (c1[0] == c2[0] && c1[1] == c2[1]) {
            gAnchorPoint[0] = c1[0];
            gAnchorPoint[2] = c1[1];
        } else {
            ProjectPointOnLine(c1[0], c1[1], c2[0], c2[1], p[0], p[2], &gAnchorPoint[0],
                               &gAnchorPoint[2]);
        }
        return;
    }
    float length = 0.0f;
    // A quarter turn added to the edge's direction gives the perpendicular, and a second point 100
    // units along it from the pointer defines the line to intersect. For an edge from (0, 0) to
    // (200, 0) and a pointer at (80, 50) the anchor slides to (80, 0). Only x and z change; the
    // anchor's y stays.
    const float across =
        DistanceAndAngle(a->point[0], a->point[2], b->point[0], b->point[2], &length) + kHalfPi;
    if (length == 0.0f) return;
    float du = 0.0f, dv = 0.0f;
    PolarOffset(across, 100.0f, &du, &dv);
    float x = 0.0f, z = 0.0f;
    IntersectLinesRounded(a->point[0], a->point[2], b->point[0], b->point[2], p[0], p[2],
                          p[0] + du, p[2] + dv, &x, &z);
    if (x == kNoIntersection && z == kNoIntersection) return;
    gAnchorPoint[0] = x;
    gAnchorPoint[2] = z;
}

// The multigon's corners about the centre S, the last one towards P.
std::vector<std::array<float, 3>> MultigonCorners(int16_t plane, const float* s, const float* p,
                                                 int sides)
{
    float su, sv, pu, pv;
    ToPlane(plane, s, &su, &sv);
    ToPlane(plane, p, &pu, &pv);
    float r = 0.0f;
    const float a0 = DistanceAndAngle(su, sv, pu, pv, &r);
    std::vector<std::array<float, 3>> corners(sides);
    for (int i = 0; i < sides; i++) {
        float du = 0.0f, dv = 0.0f;
        // Counting from i + 1 puts the last corner a full turn from the pointer's direction, so it
        // falls on P itself. With 4 sides the corners lie 90, 180, 270 and 360 degrees on from it.
        PolarOffset(a0 + (float)(i + 1) * kTwoPi / (float)sides, r, &du, &dv);
        FromPlane(plane, su + du, sv + dv, FixedOf(plane, s), corners[i].data());
    }
    return corners;
}

int MultigonSides(const DesignSettings* settings)
{
    // The lower limit of 3 is the smallest figure with an area, and it also keeps MultigonCorners
    // from dividing by zero.
    return settings->multigonSides >= 3 ? settings->multigonSides : 3;
}

}  // namespace

// The sampler takes the rectangle of a whole ellipse, but only the quarter joining S and P is
// wanted. The box between the two is therefore doubled, sideways beyond P and vertically beyond S,
// and the start angle is picked by the pointer's quadrant to suit the fixed sweep of -90 degrees
// in ArcToolHandler. A pointer level with S counts as right or below.
void QuarterArcTowards(float su, float sv, float pu, float pv, int16_t modifiers, ShapeRect* rect,
                       float* start)
{
    RECT window;
    ConstrainEqualExtent(modifiers, su, sv, pu, pv, rect, &window, 0, 0);
    ShapeRect& r = *rect;
    const bool right = pu >= su;
    const bool below = pv >= sv;
    // Take S at (0, 0), P at (10, 20) and a box that spans them: right becomes 20 and top becomes
    // -20. The ellipse in 0 to 20 by -20 to 20 has its centre at (10, 0) and passes through both S
    // and P.
    if (right) r.right = 2.0f * r.right - r.left;
    else r.left = 2.0f * r.left - r.right;
    if (below) r.top = 2.0f * r.top - r.bottom;
    else r.bottom = 2.0f * r.bottom - r.top;
    *start = right ? (below ? -90.0f : -180.0f) : (below ? 0.0f : 90.0f);
}

void LineToolHandler(int, int, float x, float y, float z, int16_t phase)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return;
    const int16_t plane = design->settings->viewKind;
    const float p[3] = { x, y, z };
    // This may move gAnchorPoint itself, so it has to run before the anchor is read into su and
    // sv.
    SlidePerpendicularStart(p);
    const float* s = gAnchorPoint;
    float su, sv, pu, pv;
    ToPlane(plane, s, &su, &sv);
    ToPlane(plane, p, &pu, &pv);
    if (gLineFromCentre) {
        // The pressed point becomes the midpoint: pressed at 50 with the pointer at 80, the line
        // runs from 20 to 80. Only the local copies change, so repeated calls do not add up.
        su = 2.0f * su - pu;
        sv = 2.0f * sv - pv;
    }
    const float fixed = FixedOf(plane, s);
    float ends[2][3];
    FromPlane(plane, su, sv, fixed, ends[0]);
    FromPlane(plane, pu, pv, fixed, ends[1]);

    HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr;
    if (dc) {
        DrawProjectedLine(dc, ends[0], ends[1]);
        DrawDimensionLine(dc, su, sv, pu, pv, su, sv, pu, pv, 1, 5.0f, 1, 0, 0.0f, 0, nullptr);
        ReleaseDC(gPlanWindow, dc);
    }
    if (phase != 3) return;
    if (SameInputPoint(s, gReleasePoint)) {
        EndPlanGesture();
        return;
    }
    const float none[2][3] = {};
    DesignObject* line =
        FinishCadShape(kLineSubkind, &ends[0][0], &none[0][0], &none[0][0], 2, false);
    if (line) line->fillPattern = 0;
}

void MultigonToolHandler(int, int, float x, float y, float z, int16_t phase)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return;
    const int16_t plane = design->settings->viewKind;
    const int sides = MultigonSides(design->settings);
    const float p[3] = { x, y, z };
    const float* s = gAnchorPoint;

    HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr;
    if (dc) {
        const auto corners = MultigonCorners(plane, s, p, sides);
        for (int i = 0; i < sides; i++)
            DrawProjectedLine(dc, corners[i].data(), corners[(i + 1) % sides].data());
        ReleaseDC(gPlanWindow, dc);
    }
    if (phase != 3) return;
    const float* e = gReleasePoint;
    if (SameInputPoint(s, e) || !design->workingFloor) {
        EndPlanGesture();
        return;
    }
    float su, sv, eu, ev;
    ToPlane(plane, s, &su, &sv);
    ToPlane(plane, e, &eu, &ev);
    DesignObject* built = CreateMultigonObject(su, sv, eu, ev, design->workingFloor,
                                               (int16_t)sides, 1, FixedOf(plane, s));
    std::vector<float> points, none;
    if (built) {
        // Built in x and y with the fixed coordinate in z.
        for (ObjectSegment* c = built->firstSegment; c; c = c->next) {
            float w[3];
            // FinishCadShape takes world coordinates, so each corner goes back through the view
            // plane. The built object is only a source of corners and is freed once they are
            // copied.
            FromPlane(plane, c->point[0], c->point[1], c->point[2], w);
            points.insert(points.end(), w, w + 3);
        }
        FreeDesignObject(built);
    }
    none.assign(points.size(), 0.0f);
    FinishCadShape(kMultigonSubkind, points.data(), none.data(), none.data(),
                   (int32_t)(points.size() / 3), true);
}

float DrawArcRubberBand(int centreU, int centreV, int startU, int startV, int pointerU,
                        int pointerV, float startAngle, float radius, int16_t)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return 0.0f;
    const int16_t plane = design->settings->viewKind;
    const float fixed = FixedOf(plane, gAnchorPoint);
    const float cu = (float)centreU, cv = (float)centreV;
    const ShapeRect square = { cv - radius, cu - radius, cv + radius, cu + radius };
    float length = 0.0f;
    float a = DistanceAndAngle(cu, cv, (float)pointerU, (float)pointerV, &length);
    float startDeg = startAngle * 180.0f / kPi;
    if (startDeg < 0.0f) startDeg += 360.0f;
    float du = 0.0f, dv = 0.0f;
    PolarOffset(a, radius, &du, &dv);
    // The drawn radius ends on the circle in the pointer's direction, however far away the pointer
    // is: only its angle matters once the radius is fixed.
    const float onCircle[2] = { floorf(cu + du + 0.5f), floorf(cv + dv + 0.5f) };
    // With both angles brought within half a turn of zero their difference stays below a full
    // turn, so one correction by 360 is enough. A start at 170 degrees and a pointer at 190 become
    // 170 and -170; the difference of -340 then turns into a sweep of 20.
    if (a > kPi) a -= 2.0f * kPi;
    if (startAngle > kPi) startAngle -= 2.0f * kPi;
    float sweep = (a - startAngle) * 180.0f / kPi;
    if (sweep < 0.0f) sweep += 360.0f;
    // Shift takes the other way round the circle: a sweep of 20 degrees becomes -340, and a sweep
    // of 0 becomes a full turn backwards.
    if (gToolInput.modifierFlags & kModifierShift) sweep -= 360.0f;

    HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr;
    // Callers need the sweep as a result, so it is returned even when there is nothing to draw on.
    if (!dc) return sweep;
    if (gCurrentTool != kSprinklerHeadTool) {
        char text[kLengthTextSize];
        FormatAngle(sweep, text, sizeof text);
        DrawElevationLabel(dc, text, cu, cv, 0.0f);
    }
    int32_t count = 0;
    ShapeToPolygonPoints(dc, &square, startDeg, sweep, plane, fixed, nullptr, nullptr, nullptr, 1,
                         &count, 0, 90.0f);
    float centre[3], circle[3], start[3];
    FromPlane(plane, cu, cv, fixed, centre);
    FromPlane(plane, onCircle[0], onCircle[1], fixed, circle);
    FromPlane(plane, (float)startU, (float)startV, fixed, start);
    DrawProjectedLine(dc, centre, circle);
    DrawProjectedLine(dc, centre, start);
    ReleaseDC(gPlanWindow, dc);
    return sweep;
}

namespace {

int RoundToInt(float v)
{
    return (int)floorf(v + 0.5f);
}

// The full circle about S through the pointer and its radius, inverted.
void DrawCircleAbout(HDC dc, int16_t plane, const float* s, const float* p)
{
    float su, sv, pu, pv;
    ToPlane(plane, s, &su, &sv);
    ToPlane(plane, p, &pu, &pv);
    const float r = Distance2D(su, sv, pu, pv);
    const ShapeRect square = { sv - r, su - r, sv + r, su + r };
    int32_t count = 0;
    ShapeToPolygonPoints(dc, &square, 0.0f, 360.0f, plane, FixedOf(plane, s), nullptr, nullptr,
                         nullptr, 1, &count, 1, 90.0f);
    float end[3];
    FromPlane(plane, pu, pv, FixedOf(plane, s), end);
    DrawProjectedLine(dc, s, end);
}

// The sweep picked by the pointer after the release that fixed the radius:
// a left click takes it. False when the input was given up (Escape, the
// program closing).
bool PickArcSweep(int16_t plane, const float* s, const float* e, int16_t tool, float* startDeg,
                  float* sweep, float* radius)
{
    float su, sv, eu, ev;
    ToPlane(plane, s, &su, &sv);
    ToPlane(plane, e, &eu, &ev);
    // The band works in whole units, so centre and start are rounded before the radius is
    // measured. ArcToolHandler rounds the centre the same way for its rectangle; the two must
    // agree or the stored arc would lie beside the band.
    const int cu = RoundToInt(su), cv = RoundToInt(sv);
    const int startU = RoundToInt(eu), startV = RoundToInt(ev);
    const float a0 = DistanceAndAngle((float)cu, (float)cv, (float)startU, (float)startV, radius);
    // These hold the pointer position of the band on screen. Drawing again with the same values
    // removes it, so they may change only after the erase.
    int pointerU = startU, pointerV = startV;
    *sweep = DrawArcRubberBand(cu, cv, startU, startV, pointerU, pointerV, a0, *radius, tool);
    *startDeg = a0 * 180.0f / kPi;
    POINT last = { INT_MIN, INT_MIN };
    bool force = false;
    for (;;) {
        MSG message = {};
        const bool reported = IsButtonOrKeyPending(&message);
        if (reported && message.message == WM_LBUTTONDOWN) {
            // The click takes the sweep already shown and only erases the band; the pointer is not
            // read again.
            DrawArcRubberBand(cu, cv, startU, startV, pointerU, pointerV, a0, *radius, tool);
            return true;
        }
        // Escape gives the input up, as does the program's end.
        if ((reported && message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE)
            || message.message == WM_QUIT) {
            DrawArcRubberBand(cu, cv, startU, startV, pointerU, pointerV, a0, *radius, tool);
            return false;
        }
        if (reported && message.message == WM_KEYDOWN && message.wParam == VK_TAB) {
            CycleSnapMode();
            force = true;
        }
        // Every message taken (a move, a key) lets the band follow the
        // pointer and the keys before the next one is read.
        POINT cursor = { 0, 0 };
        CursorInPlanUnits(&cursor);
        const bool changed = ModifierKeysChanged();
        // last starts at INT_MIN, so the first pass gets through. After a message was taken the
        // loop goes straight on to the next one; otherwise it waits at most 10 milliseconds before
        // it looks at the pointer and the keys again.
        if (cursor.x == last.x && cursor.y == last.y && !changed && !force) {
            // Nothing to follow: wait for input rather than spin.
            if (!message.message) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            continue;
        }
        last = cursor;
        force = false;
        float q[3] = { 0.0f, 0.0f, 0.0f };
        ComputeInputPoint(cursor.x, cursor.y, &q[0], &q[1], &q[2], 0, nullptr, 1);
        float qu, qv;
        ToPlane(plane, q, &qu, &qv);
        // The old band has to go before the view scrolls and before ReadModifierKeys runs.
        // DrawArcRubberBand reads the Shift flag, so under a changed flag this call would draw the
        // opposite arc and leave the old one standing.
        DrawArcRubberBand(cu, cv, startU, startV, pointerU, pointerV, a0, *radius, tool);
        if (gPlanWindow) AutoScrollPlanView(gPlanWindow, cursor.x, cursor.y);
        ReadModifierKeys();
        pointerU = RoundToInt(qu);
        pointerV = RoundToInt(qv);
        *sweep = DrawArcRubberBand(cu, cv, startU, startV, pointerU, pointerV, a0, *radius, tool);
    }
}

}  // namespace

void ArcToolHandler(int, int, float x, float y, float z, int16_t phase, int16_t tool)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return;
    const int16_t plane = design->settings->viewKind;
    const float p[3] = { x, y, z };
    const float* s = gAnchorPoint;
    const float fixed = FixedOf(plane, s);
    float su, sv, pu, pv;
    ToPlane(plane, s, &su, &sv);
    ToPlane(plane, p, &pu, &pv);
    ShapeRect rect;
    float start = 0.0f;
    float sweep = -90.0f;
    // For the circular arc rect stays unset here and is filled in only after PickArcSweep has
    // delivered the radius.
    if (tool != kCircularArcTool) QuarterArcTowards(su, sv, pu, pv, 0, &rect, &start);

    HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr;
    if (dc) {
        if (tool == kCircularArcTool) {
            DrawCircleAbout(dc, plane, s, p);
        } else {
            int32_t count = 0;
            ShapeToPolygonPoints(dc, &rect, start, sweep, plane, fixed, nullptr, nullptr,
                                 nullptr, 1, &count, 0, 90.0f);
        }
    }
    if (phase == 3) {
        if (design->settings->CrosshairCursor) SetCursorShown(true);
        bool make = !SameInputPoint(s, gReleasePoint) && design->workingFloor;
        if (make && tool == kCircularArcTool) {
            float radius = 0.0f;
            make = PickArcSweep(plane, s, gReleasePoint, tool, &start, &sweep, &radius);
            // The circle about the centre as the sweep loop drew it.
            rect.top = (float)RoundToInt(sv) - radius;
            rect.bottom = (float)RoundToInt(sv) + radius;
            rect.left = (float)RoundToInt(su) - radius;
            rect.right = (float)RoundToInt(su) + radius;
        }
        if (!make) {
            EndPlanGesture();
        } else {
            const int most = 6;
            float points[3 * most], in[3 * most], out[3 * most];
            int32_t count = 0;
            ShapeToPolygonPoints(dc ? dc : gScratchDC, &rect, start, sweep, plane, fixed, points,
                                 in, out, 0, &count, 0, 90.0f);
            // Fewer than two points make no arc. The count of 0 still goes to FinishCadShape,
            // which then creates nothing and ends the gesture.
            if (count < 2 || count > most) count = 0;
            if (count) {
                // An open arc has no span before its first point or after its last, so the
                // tangents pointing outwards there are cleared. Those of the spans in between stay
                // as sampled.
                memset(in, 0, 3 * sizeof(float));
                memset(&out[3 * (count - 1)], 0, 3 * sizeof(float));
            }
            DesignObject* arc = FinishCadShape(kArcSubkind, points, in, out, count, false);
            if (arc) arc->fillPattern = 0;
        }
    }
    if (dc) ReleaseDC(gPlanWindow, dc);
}
