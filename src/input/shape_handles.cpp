// The shape editing module's hooks, handle drags and corner and span
// operations: the depth drag (the selection's box pulled out of the view
// and the selection extruded by it), the move-rotate gesture (a base line,
// then a turn shown until the next press), the hook handlers that hand a
// gesture to the corner and span operations, and the geometry of rounding
// or cutting a corner and of a point on a span.
#include "input/input.h"


#include "model/model.h"
#include "plan/plan.h"
#include "ui/ui.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

void DragStepHook(float, float, float, float, int16_t) {}

// The parameters match ShapeHookForm so that RunShapeHook can call it. The body leaves the hit
// record as it was, so copying the record back afterwards changes nothing, and only the end of the
// gesture in phase 3 has an effect.
void EmptyShapeHook(float, float, int16_t, float, float, float, float, HitRecord*, int16_t, uint8_t)
{
}

void EmptyShapeResizeHook(DesignObject*, ObjectSegment*, ObjectSegment*, ObjectSegment*, float) {}

void EmptyClosedSpanHook(DesignObject*, ObjectSegment*, ObjectSegment*, float) {}

void EmptyOpenSpanHook(DesignObject*, ObjectSegment*, ObjectSegment*, float) {}

namespace {

const double kRadiansPerDegree = 0.017453292519943295;
const float kPi = 3.14159265358979f;

// Whole-object kinds a corner drag leaves alone.

const int16_t kKindFirstWhole = 200;
const int16_t kKindSecondWhole = 201;

// CornerNeighbour passes over such points and CornerDragHandler refuses to drag one.
// SpanHookDispatch makes its own test, which also turns away kind 3.
bool IsSkippedPoint(const ObjectSegment* s)
{
    return s->kind == 2 || s->kind == 4;
}

// Shifts a radian angle by whole turns into -pi to pi, both ends included: 1.5 pi becomes -0.5 pi.
// Applied to the difference of two directions, it gives the smaller signed angle between them.
float IntoHalfTurn(float a)
{
    while (a > kPi) a -= 2.0f * kPi;
    while (a < -kPi) a += 2.0f * kPi;
    return a;
}

// A null record and a record without an object both give null, so one test by the caller covers
// both before it reads the rest of the record.
DesignObject* HitObject(const HitRecord* hit)
{
    return hit ? hit->object : nullptr;
}

}  // namespace

// ---- the depth drag -------------------------------------------------------------------

namespace {

// The four corners of the selection's box in the view plane at the box's
// near and far depth, their dragged copies, and the corners as they were
// pressed (the corner nearest the press first).
struct DepthDrag {
    // Each array holds twelve floats, four corners of three coordinates, and belongs to this
    // struct until FreeDepthArrays releases it. A nearFace that is not null also tells phase 3
    // that a press left a box behind.
    float* nearFace = nullptr;
    float* nearFaceCopy = nullptr;
    float* farFace = nullptr;
    float* farFaceCopy = nullptr;
    float* nearPressed = nullptr;
    float* farPressed = nullptr;
    // Signed shift along the depth axis, carried from the press to the phase 3 call; zero means
    // there is nothing to extrude.
    float change = 0.0f;
};
DepthDrag gDepth;

void FreeDepthArrays()
{
    // Each pointer is cleared as it is freed, so calling this twice does no harm, and a cleared
    // nearFace reads as no drag pending.
    for (float** a : { &gDepth.nearFace, &gDepth.nearFaceCopy, &gDepth.farFace, &gDepth.farFaceCopy,
                       &gDepth.nearPressed, &gDepth.farPressed }) {
        free(*a);
        *a = nullptr;
    }
}

int DepthAxisOf(int u, int v)
{
    // The axes are numbered 0, 1 and 2 and add up to 3, so the one left over is the remainder: u =
    // 0 and v = 2 give 1. It holds only while u and v differ.
    return 3 - u - v;
}

}  // namespace

// Phase 1 builds the box, hands it to DragPolygonDepthPair and stores the depth change read back
// from the near copy. Phase 3 turns that change into an extrude command. The other phases do
// nothing.
void DepthDragHandler(float x, float y, float z, int16_t phase)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return;
    int u = 0, v = 2;
    ViewPlaneAxes(design->settings->viewKind, &u, &v);
    const int d = DepthAxisOf(u, v);
    if (phase == 1) {
        // Arrays can remain from a press that never reached phase 3; the allocations below would
        // overwrite their pointers and leak them.
        FreeDepthArrays();
        gDepth.change = 0.0f;
        for (float** a : { &gDepth.nearFace, &gDepth.nearFaceCopy, &gDepth.farFace, &gDepth.farFaceCopy,
                           &gDepth.nearPressed, &gDepth.farPressed }) {
            *a = (float*)calloc(12, sizeof(float));
            // The arrays not yet reached are still null from the clearing above, so the common
            // release works after a partial allocation too.
            if (!*a) {
                FreeDepthArrays();
                EndPlanGesture();
                return;
            }
        }
        const float* box = gGestureStartWorldBox;
        // Nothing selected: nothing to pull out.
        if (!(box[WorldBoxMin(u)] <= box[WorldBoxMax(u)] && box[WorldBoxMin(d)] <= box[WorldBoxMax(d)])) {
            // A minimum above its maximum marks the empty box. A flat box, with the two equal,
            // passes the test and can still be pulled out.
            FreeDepthArrays();
            EndPlanGesture();
            return;
        }
        // Read together, cu and cv go round the rectangle: (min, min), (max, min), (max, max),
        // (min, max). Successive indices must stay adjacent corners, as the arrays filled from
        // them are passed on as a polygon.
        const float cu[4] = { box[WorldBoxMin(u)], box[WorldBoxMax(u)], box[WorldBoxMax(u)],
                              box[WorldBoxMin(u)] };
        const float cv[4] = { box[WorldBoxMin(v)], box[WorldBoxMin(v)], box[WorldBoxMax(v)],
                              box[WorldBoxMax(v)] };
        const float press[3] = { x, y, z };
        int nearest = 0;
        float best = 3.0e38f;
        // Distances are taken in the view plane only. On a tie the lower index stays, because a
        // later corner must be strictly nearer.
        for (int i = 0; i < 4; i++) {
            const float dist = Distance2D(cu[i], cv[i], press[u], press[v]);
            if (dist < best) {
                best = dist;
                nearest = i;
            }
        }
        for (int i = 0; i < 4; i++) {
            // Starts the round at the nearest corner without breaking its order: nearest = 2 gives
            // corners 2, 3, 0, 1. The pressed corner is therefore at index 0 in both faces.
            const int c = (nearest + i) % 4;
            float* n = gDepth.nearFace + 3 * i;
            float* f = gDepth.farFace + 3 * i;
            n[u] = f[u] = cu[c];
            n[v] = f[v] = cv[c];
            n[d] = box[WorldBoxMin(d)];
            f[d] = box[WorldBoxMax(d)];
        }
        // The copies start equal to the pressed corners, so a drag that moves nothing reads as a
        // change of exactly zero.
        memcpy(gDepth.nearFaceCopy, gDepth.nearFace, 12 * sizeof(float));
        memcpy(gDepth.farFaceCopy, gDepth.farFace, 12 * sizeof(float));
        memcpy(gDepth.nearPressed, gDepth.nearFace, 12 * sizeof(float));
        memcpy(gDepth.farPressed, gDepth.farFace, 12 * sizeof(float));
        // Without a window or device context the copies stay unmoved, the change below is zero and
        // the gesture ends at once.
        HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr;
        if (dc) {
            DragPolygonDepthPair(dc, gDepth.nearFace, gDepth.nearFaceCopy, gDepth.farFace, gDepth.farFaceCopy, 4);
            ReleaseDC(gPlanWindow, dc);
        }
        // Element d of the array is the depth of corner 0, the one nearest the press. A near depth
        // going from 10 to 25 gives a change of 15.
        gDepth.change = gDepth.nearFaceCopy[d] - gDepth.nearPressed[d];
        // Given up (or put back where it was): the gesture ends here, as no
        // release of the press is left to end it.
        if (gDepth.change == 0.0f) {
            FreeDepthArrays();
            EndPlanGesture();
            InvalidatePlanView();
        }
        return;
    }
    if (phase != 3) return;
    // Both values are taken before the arrays are freed and the change is reset, since that clears
    // what they are read from.
    const float change = gDepth.change;
    const bool pressed = gDepth.nearFace != nullptr;
    FreeDepthArrays();
    gDepth.change = 0.0f;
    // A drag given up (or never begun) changes nothing.
    if (pressed && change != 0.0f) {
        // The amount travels in the last float, index 16; the sixteen before it stay zero.
        float record[17] = {};
        record[16] = change;
        ApplyCommandToAllObjects(design->firstLayer, 1, kObjExtrude, (intptr_t)record);
    }
    InvalidatePlanView();
    EndPlanGesture();
}

// ---- move and rotate ------------------------------------------------------------------

namespace {

const int kMarkRadius = 4;

POINT gMoveRotatePress = { 0, 0 };
// The end of the base line as last drawn. Erasing depends on drawing to exactly this point again,
// so it may change only after the old line has been removed.
POINT gMoveRotateLast = { 0, 0 };
float gMoveRotatePressPoint[3] = { 0.0f, 0.0f, 0.0f };
// True while an inverted base line is on the screen. Without it the first erase would draw a line
// instead of removing one.
bool gMoveRotateDrawn = false;

void DrawMark(HDC dc, POINT p)
{
    // The hollow brush keeps the inside of the circle from being painted over; the former brush is
    // put back afterwards.
    HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // GDI leaves out the right and bottom edges of the bounding box, so the extra 1 keeps the mark
    // even about its centre: radius 4 covers -4 to +4.
    Ellipse(dc, p.x - kMarkRadius, p.y - kMarkRadius, p.x + kMarkRadius + 1, p.y + kMarkRadius + 1);
    SelectObject(dc, brush);
}

// The base line with a mark at each end, inverted.
void DrawBaseLine(HDC dc, POINT from, POINT to)
{
    // R2_NOT inverts the pixels beneath, so a second call with the same points restores the
    // picture. All erasing of the base line relies on this.
    const int mode = SetROP2(dc, R2_NOT);
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
    DrawMark(dc, from);
    DrawMark(dc, to);
    SetROP2(dc, mode);
}

// The direction of a screen vector, counter-clockwise from the right.
float ScreenAngle(float dx, float dy)
{
    // Window y grows downward, hence the minus sign: a vector straight up, (0, -10), gives +pi/2.
    return atan2f(-dy, dx);
}

// The turn: the pointer's direction about the pivot is read against the
// base line's; runs until a left press (true) or until the user gives it
// up with Escape or the program quits (false).
bool RunRotationLoop(HDC dc, POINT base, POINT pivot, float* degrees)
{
    *degrees = 0.0f;
    // A position far from any usual pointer position, so the first pass sees a move and draws the
    // figure.
    POINT last = { -32768, -32768 };
    bool drawn = false;
    bool accepted = false;
    for (;;) {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The quit message was taken off the queue here, so it is posted again for the
                // outer message loop.
                PostQuitMessage((int)msg.wParam);
                break;
            }
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
            if (msg.message == WM_LBUTTONDOWN) {
                // The turn where the button went down.
                POINT cursor;
                // The final angle is measured with a null device context, which draws nothing; the
                // figure still on the screen is the one at last, erased after the loop.
                CursorInWindowUnits(gPlanWindow, &cursor);
                *degrees = DrawRotationFeedback(nullptr, base, pivot, cursor);
                accepted = true;
                break;
            }
            // Messages from WM_KEYFIRST to WM_MOUSELAST are dropped, so keys and mouse input do
            // not reach the windows during the turn. The range takes in WM_COMMAND and WM_TIMER as
            // well; messages outside it, such as painting, are dispatched.
            if (msg.message < WM_KEYFIRST || msg.message > WM_MOUSELAST) DispatchMessageA(&msg);
            continue;
        }
        POINT cursor;
        CursorInWindowUnits(gPlanWindow, &cursor);
        if (cursor.x == last.x && cursor.y == last.y) {
            // Waits up to 20 ms for new input while the pointer rests, so the loop does not spin.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            continue;
        }
        // The old figure must be inverted away with its own pointer position before last is
        // replaced.
        if (drawn) DrawRotationFeedback(dc, base, pivot, last);
        last = cursor;
        *degrees = DrawRotationFeedback(dc, base, pivot, cursor);
        drawn = true;
    }
    if (drawn) DrawRotationFeedback(dc, base, pivot, last);
    return accepted;
}

}  // namespace

// Measures the counter-clockwise turn from the direction base to pivot to the direction pivot to
// pointer. With base (0, 0), pivot (100, 0) and pointer (100, -50) it gives 90. A device context
// also draws the figure inverted, so a repeated call with the same points erases it; null only
// measures.
float DrawRotationFeedback(HDC dc, POINT base, POINT pivot, POINT pointer)
{
    const float from = ScreenAngle((float)(pivot.x - base.x), (float)(pivot.y - base.y));
    const float to = ScreenAngle((float)(pointer.x - pivot.x), (float)(pointer.y - pivot.y));
    // The two directions each lie within half a turn either way, so the difference can be
    // negative: -90 becomes 270 below.
    float degrees = (float)((to - from) / kRadiansPerDegree);
    while (degrees < 0.0f) degrees += 360.0f;
    while (degrees >= 360.0f) degrees -= 360.0f;
    // Within 5 degrees of a whole turn is a whole turn.
    if (degrees > 355.0f) degrees = 360.0f;
    if (dc) {
        const int mode = SetROP2(dc, R2_NOT);
        DrawMark(dc, base);
        DrawMark(dc, pivot);
        MoveToEx(dc, base.x, base.y, nullptr);
        LineTo(dc, pivot.x, pivot.y);
        MoveToEx(dc, pivot.x, pivot.y, nullptr);
        LineTo(dc, pointer.x, pointer.y);
        SetROP2(dc, mode);
    }
    return degrees;
}

// Phase 1 starts the base line, phase 2 stretches it, and phase 3 runs the turn and applies the
// result. Each return after GetDC has to release the context first.
void MoveRotateDragHandler(int windowX, int windowY, float x, float y, float z, int16_t phase)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings || !gPlanWindow) return;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    const POINT here = { windowX, windowY };
    if (phase == 1) {
        gMoveRotatePress = gMoveRotateLast = here;
        gMoveRotatePressPoint[0] = x;
        gMoveRotatePressPoint[1] = y;
        gMoveRotatePressPoint[2] = z;
        DrawBaseLine(dc, here, here);
        gMoveRotateDrawn = true;
        ReleaseDC(gPlanWindow, dc);
        return;
    }
    // Removes the line of the previous call before any phase other than 1 goes on; the stored end
    // point is still the drawn one here.
    if (gMoveRotateDrawn) DrawBaseLine(dc, gMoveRotatePress, gMoveRotateLast);
    gMoveRotateDrawn = false;
    if (phase == 2) {
        DrawBaseLine(dc, gMoveRotatePress, here);
        gMoveRotateLast = here;
        gMoveRotateDrawn = true;
        ReleaseDC(gPlanWindow, dc);
        return;
    }
    if (phase != 3) {
        ReleaseDC(gPlanWindow, dc);
        return;
    }
    // The drag is closed before RunRotationLoop begins taking messages itself; the press that
    // accepts the turn belongs to that loop.
    EndPlanGesture();
    float degrees = 0.0f;
    // A release on the pressed pixel leaves a base line without direction, so the turn is not
    // started and nothing is applied.
    const bool moved = here.x != gMoveRotatePress.x || here.y != gMoveRotatePress.y;
    const bool accepted = moved && RunRotationLoop(dc, gMoveRotatePress, here, &degrees);
    ReleaseDC(gPlanWindow, dc);
    if (!accepted) {
        InvalidatePlanView();
        return;
    }
    // Moved along the base line, then turned about its end.
    int u = 0, v = 2;
    ViewPlaneAxes(design->settings->viewKind, &u, &v);
    const float release[3] = { x, y, z };
    TransformRecord move = {};
    // The record is zero-filled, and a move must not change the size, so each scale factor is set
    // to 1.
    for (float& f : move.scale) f = 1.0f;
    // Press (2, 0, 3) and release (5, 0, 7) give a move of (3, 0, 4).
    for (int a = 0; a < 3; a++) move.move[a] = release[a] - gMoveRotatePressPoint[a];
    ApplyCommandToAllObjects(design->firstLayer, 1, kObjMoveSelection, (intptr_t)&move);
    // The turn has to follow the move: its centre is the release point, which is where the pressed
    // point lies once the selection has been moved.
    TransformRecord turn = {};
    for (float& f : turn.scale) f = 1.0f;
    turn.angle = (float)(degrees * kRadiansPerDegree);
    memcpy(turn.centre, release, sizeof turn.centre);
    ApplyCommandToAllObjects(design->firstLayer, 1, kObjRotateSelection, (intptr_t)&turn);
    // Carries the same gesture as the two commands above: start at the press, current and
    // reference points at the release, and the turn's angle in radians as the sweep.
    RevolveRecord revolve = {};
    memcpy(revolve.drag.start, gMoveRotatePressPoint, sizeof revolve.drag.start);
    memcpy(revolve.drag.current, release, sizeof revolve.drag.current);
    memcpy(revolve.drag.reference, release, sizeof revolve.drag.reference);
    revolve.sweep = turn.angle;
    ApplyCommandToAllObjects(design->firstLayer, 1, kObjRevolve, (intptr_t)&revolve);
    InvalidatePlanView();
}

// ---- the hook handlers ----------------------------------------------------------------

namespace {

typedef void (*ShapeHookForm)(float x, float z, int16_t phase, float pressX, float pressY,
                              float currentX, float currentY, HitRecord* hit, int16_t modifiers,
                              uint8_t flag);

void RunShapeHook(ShapeHookForm hook, int windowX, int windowY, int16_t phase)
{
    // The hook works on a copy that replaces gHitRecord when it returns. Its changes to the record
    // last, but anything written directly to gHitRecord during the call is overwritten.
    HitRecord copy = gHitRecord;
    hook((float)windowX, (float)windowY, phase, (float)gPressWindowPoint.x,
         (float)gPressWindowPoint.y, (float)gReleaseWindowPoint.x, (float)gReleaseWindowPoint.y,
         &copy, gToolInput.modifierFlags, 0);
    gHitRecord = copy;
    // The gesture ends only after the hook has handled the release.
    if (phase == 3) EndPlanGesture();
}

}  // namespace

// Like the two handlers below, it ignores the three unnamed coordinates and passes on the window
// position; the hit record tells the hook what was pressed.
void ShapeHookToolHandler(int windowX, int windowY, float, float, float, int16_t phase)
{
    RunShapeHook(EmptyShapeHook, windowX, windowY, phase);
}

void CornerDragToolHandler(int windowX, int windowY, float, float, float, int16_t phase)
{
    RunShapeHook(CornerDragHandler, windowX, windowY, phase);
}

void SpanHookToolHandler(int windowX, int windowY, float, float, float, int16_t phase)
{
    RunShapeHook(SpanHookDispatch, windowX, windowY, phase);
}

// ---- corners --------------------------------------------------------------------------

namespace {

// The neighbour of a point in one direction, skipping the points that carry
// no corner of their own, wrapping at the ends.
ObjectSegment* CornerNeighbour(DesignObject* object, ObjectSegment* point, bool forward)
{
    // The last point is needed to wrap backward from the first one.
    ObjectSegment* last = object->firstSegment;
    while (last && last->next) last = last->next;
    ObjectSegment* s = point;
    for (;;) {
        s = forward ? (s->next ? s->next : object->firstSegment) : (s->prev ? s->prev : last);
        // Coming back to the starting point means no other corner exists. That arrival is also
        // what ends the search, so the point must belong to this object's list.
        if (!s || s == point) return nullptr;
        if (!IsSkippedPoint(s)) return s;
    }
}

}  // namespace

// Steps the same distance from the vertex toward each neighbour and returns the straight length
// between the two points: a distance of 10 at a right angle gives about 14.14. The distance is not
// limited to the length of the sides, and either output may be null.
float CornerSetbackLength(const float* vertex, const float* previous, const float* next,
                          float distance, float* onPrevious, float* onNext)
{
    const float* ends[2] = { previous, next };
    float* outs[2] = { onPrevious, onNext };
    float p[2][2];
    for (int i = 0; i < 2; i++) {
        float length = 0.0f, du = 0.0f, dv = 0.0f;
        const float a = DistanceAndAngle(vertex[0], vertex[1], ends[i][0], ends[i][1], &length);
        // A neighbour lying on the vertex has no direction, so its point stays at the vertex.
        if (length > 0.0f) PolarOffset(a, distance, &du, &dv);
        p[i][0] = vertex[0] + du;
        p[i][1] = vertex[1] + dv;
        if (outs[i]) {
            outs[i][0] = p[i][0];
            outs[i][1] = p[i][1];
        }
    }
    return Distance2D(p[0][0], p[0][1], p[1][0], p[1][1]);
}

void CornerDragHandler(float x, float z, int16_t phase, float, float, float, float, HitRecord* hit,
                       int16_t, uint8_t)
{
    DesignObject* object = HitObject(hit);
    // The object test comes first because HitObject gives null for a null record, which makes
    // reading hit safe in the rest of the condition.
    if (!object || !hit->pointHit || !hit->segmentA) return;
    if (object->kind == kKindLine || object->kind == kKindFirstWhole
        || object->kind == kKindSecondWhole)
        return;
    ObjectSegment* point = hit->segmentA;
    if (IsSkippedPoint(point)) return;
    ObjectSegment* previous = CornerNeighbour(object, point, false);
    ObjectSegment* next = CornerNeighbour(object, point, true);
    if (!previous || !next) return;
    const float vertex[2] = { point->point[0], point->point[2] };
    const float before[2] = { previous->point[0], previous->point[2] };
    const float after[2] = { next->point[0], next->point[2] };
    const float d = Distance2D(x, z, vertex[0], vertex[1]);
    const float length = CornerSetbackLength(vertex, before, after, d, nullptr, nullptr);
    // Earlier phases change nothing; only the release passes the length on and runs the selection
    // call.
    if (phase != 3) return;
    EmptyShapeResizeHook(object, point, previous, next, length);
    if (gCurrentDesign) ApplySelectionAllLayers(gCurrentDesign->firstLayer, 2, 1);
}

namespace {

// The corner's geometry from the directions to its neighbours: `along` is
// the distance of the tangent points from the vertex, `radius` the arc's.
bool CornerGeometry(const float* vertex, const float* previous, const float* next, float* along,
                    float* radius, bool fromRadius, float* onPrevious, float* onNext,
                    float* centre, float* movedVertex, uint8_t preview)
{
    float lengthA = 0.0f, lengthB = 0.0f;
    const float a = IntoHalfTurn(
        DistanceAndAngle(vertex[0], vertex[1], previous[0], previous[1], &lengthA));
    const float b = IntoHalfTurn(DistanceAndAngle(vertex[0], vertex[1], next[0], next[1], &lengthB));
    // Wrapping the difference keeps corners across the half-turn mark right: directions of 170 and
    // -170 degrees differ by -340, wrapped to 20, so half is 10. The sign is kept because the
    // bisector needs it.
    const float half = IntoHalfTurn(b - a) / 2.0f;
    const float t = tanf(fabsf(half));
    const float s = sinf(fabsf(half));
    // The outputs start at the vertex, so a false return still leaves defined points, all on the
    // corner itself.
    for (float* p : { onPrevious, onNext, centre, movedVertex }) {
        if (!p) continue;
        p[0] = vertex[0];
        p[1] = vertex[1];
    }
    // Straight on or folded back: there is no corner to round.
    if (lengthA <= 0.0f || lengthB <= 0.0f || !(t > 1.0e-6f) || !(s > 1.0e-6f)) return false;
    // The tangent points lie radius / tan(half) from the vertex: in a 60 degree corner a radius of
    // 5 gives about 8.66. The other case solves the same relation for the radius.
    if (fromRadius) *along = *radius / t;
    else *radius = *along * t;
    float du = 0.0f, dv = 0.0f;
    if (onPrevious) {
        PolarOffset(a, *along, &du, &dv);
        onPrevious[0] = vertex[0] + du;
        onPrevious[1] = vertex[1] + dv;
    }
    if (onNext) {
        PolarOffset(b, *along, &du, &dv);
        onNext[0] = vertex[0] + du;
        onNext[1] = vertex[1] + dv;
    }
    // Because half is signed, adding it to the first direction gives the bisector whichever way
    // the corner turns.
    const float bisector = a + half;
    float c[2];
    // The centre lies radius / sin(half) from the vertex: about 7.07 for a radius of 5 at a right
    // angle.
    PolarOffset(bisector, *radius / s, &du, &dv);
    c[0] = vertex[0] + du;
    c[1] = vertex[1] + dv;
    if (centre) {
        centre[0] = c[0];
        centre[1] = c[1];
    }
    // One radius short of the centre is the arc's point nearest the vertex, here about 2.07 away.
    PolarOffset(bisector, *radius / s - *radius, &du, &dv);
    if (movedVertex) {
        movedVertex[0] = vertex[0] + du;
        movedVertex[1] = vertex[1] + dv;
    }
    if (preview && onPrevious && onNext) DrawCornerArcPreview(c, *radius, onPrevious, onNext);
    return true;
}

}  // namespace

// The radius is given and the distance along the sides is worked out. It is not limited to the
// neighbours' distances, so a large radius puts the tangent points beyond them.
bool CornerRoundPoints(const float* vertex, const float* previous, const float* next, float radius,
                       float* onPrevious, float* onNext, float* centre, float* movedVertex,
                       uint8_t preview)
{
    float along = 0.0f;
    return CornerGeometry(vertex, previous, next, &along, &radius, true, onPrevious, onNext,
                          centre, movedVertex, preview);
}

// The counterpart of CornerRoundPoints: the setback is kept and the radius follows from it, so a
// setback of 5 in a 120 degree corner gives a radius of about 8.66.
bool CornerSetbackPoints(const float* vertex, const float* previous, const float* next,
                         float setback, float* onPrevious, float* onNext, float* centre,
                         float* movedVertex, uint8_t preview)
{
    float radius = 0.0f;
    return CornerGeometry(vertex, previous, next, &setback, &radius, false, onPrevious, onNext,
                          centre, movedVertex, preview);
}

void DrawCornerArcPreview(const float* centre, float radius, const float* first,
                          const float* second)
{
    // Centre, radius and points are all zoomed before angles and box are taken, so these agree in
    // window units.
    const float c[2] = { ZoomFloat(centre[0]), ZoomFloat(centre[1]) };
    const float r = ZoomFloat(radius);
    auto compass = [&](const float* p) {
        float length = 0.0f;
        int16_t degrees = 0;
        RadiansToCompassDegrees(DistanceAndAngle(c[0], c[1], ZoomFloat(p[0]), ZoomFloat(p[1]),
                                                 &length),
                                &degrees);
        return (int)degrees;
    };
    const int from = compass(first);
    // Takes the shorter way round: from 350 to 20 degrees the difference of -330 becomes 30.
    int sweep = compass(second) - from;
    while (sweep > 180) sweep -= 360;
    while (sweep < -180) sweep += 360;
    // Adding a half and taking the floor rounds to the nearest pixel on both sides of zero, where
    // a plain cast would cut toward zero.
    const RECT box = { (LONG)floorf(c[0] - r + 0.5f), (LONG)floorf(c[1] - r + 0.5f),
                       (LONG)floorf(c[0] + r + 0.5f), (LONG)floorf(c[1] + r + 0.5f) };
    DrawArcInRect(&box, from, sweep);
}

// Sets only the two tangents facing each other across the arc. Both points must already be in
// place, as the first one's direction from the centre decides how the tangents are turned.
void SetCornerArcTangents(ObjectSegment* first, ObjectSegment* second, const float* centre,
                          float radius, float angle)
{
    if (!first || !second || !centre) return;
    float p0x, t0x, t1x, p1x, p0y, t0y, t1y, p1y;
    // The arc's table turns the other way round from the plan's directions
    // (those of DistanceAndAngle and RotatePointAbout).
    ArcToCubicTangents(-angle, radius, &p0x, &t0x, &t1x, &p1x, &p0y, &t0y, &t1y, &p1y);
    // The arc's start comes onto the first point.
    float length = 0.0f, unused = 0.0f;
    // The angle from the table's starting point to the first point, both seen from the arc's
    // centre.
    const float turn =
        DistanceAndAngle(centre[0], centre[1], first->point[0], first->point[2], &length)
        - DistanceAndAngle(0.0f, 0.0f, p0x, p0y, &unused);
    // Tangents are offsets from their points, not positions, so they turn about the origin.
    RotatePointAbout(&t0x, &t0y, 0.0f, 0.0f, turn);
    RotatePointAbout(&t1x, &t1y, 0.0f, 0.0f, turn);
    first->outTangent[0] = t0x;
    // The arc lies flat in the plan: the table's y goes to coordinate 2 and coordinate 1 is
    // zeroed.
    first->outTangent[1] = 0.0f;
    first->outTangent[2] = t0y;
    second->inTangent[0] = t1x;
    second->inTangent[1] = 0.0f;
    second->inTangent[2] = t1y;
}

// ---- spans ----------------------------------------------------------------------------

void EvaluateSpanWithSlope(const ObjectSegment* first, const ObjectSegment* second, float t,
                           float* point, float* slope)
{
    // On a null argument neither output is written, so the caller cannot count on their values.
    if (!first || !second || !point || !slope) return;
    if (IsPlanStraightSpan(first, second)) {
        for (int i = 0; i < 2; i++) {
            // Outputs 0 and 1 hold the plan's coordinates 0 and 2.
            const int a = i == 0 ? 0 : 2;
            // Linear and not limited to 0 to 1: t = 0.25 between 10 and 30 gives 15.
            point[i] = first->point[a] + t * (second->point[a] - first->point[a]);
            slope[i] = 0.0f;
        }
        return;
    }
    for (int i = 0; i < 2; i++) {
        const int a = i == 0 ? 0 : 2;
        float c3, c2, c1, c0;
        ComputeCubicCoefficients(first->point[a], first->outTangent[a], second->point[a],
                                 second->inTangent[a], &c3, &c2, &c1, &c0);
        point[i] = EvaluateCubic(c3, c2, c1, c0, t, t * t, t * t * t);
        slope[i] = EvaluateCubicSlope(c3, c2, c1, t, t * t);
    }
}

// Acts on the press alone and only for kinds below 100. It finds the span and the position t on
// it, then chooses the hook by whether the outline is closed.
void SpanHookDispatch(float, float, int16_t phase, float, float, float, float, HitRecord* hit,
                      int16_t, uint8_t)
{
    DesignObject* object = HitObject(hit);
    if (phase != 1 || !object || object->kind >= 100) return;
    ObjectSegment* first = nullptr;
    ObjectSegment* second = nullptr;
    float t = 0.0f;
    if (hit->pointHit && hit->segmentA) {
        first = hit->segmentA;
        // A hit point stands for the start of the span after it, with t = 0. The last point wraps
        // to the first only in a closed outline.
        second = first->next ? first->next : (object->closed ? object->firstSegment : nullptr);
        // Together with the missing successor of the last point, this makes a press on either end
        // of an open outline do nothing; its inner points still work.
        if (!object->closed && !first->prev) second = nullptr;
    } else if (hit->edgeHit && hit->segmentA && hit->segmentB) {
        first = hit->segmentA;
        second = hit->segmentB;
        // The middle of the two parameters found by the hit: 0.4 and 0.5 give 0.45.
        t = (hit->tPrev + hit->tNext) / 2.0f;
    }
    if (!first || !second) return;
    // One such point at either end is enough to leave the span alone.
    for (const ObjectSegment* s : { first, second })
        if (s->kind == 2 || s->kind == 3 || s->kind == 4) return;
    if (object->closed) EmptyClosedSpanHook(object, first, second, t);
    else EmptyOpenSpanHook(object, first, second, t);
}
