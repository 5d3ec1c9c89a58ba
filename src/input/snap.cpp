// The object snap: an input point moves onto the geometry under the
// pointer by the current snap mode (an end point, the middle of an edge,
// the centre or a corner of an object, the crossing of two edges, a point
// along an edge, the stored point). A click on the snap strip chooses a
// mode for one gesture, a double click keeps it; Tab steps through the
// modes. Distances to the pointer are measured on the screen.
#include "input/input.h"

#include "model/model.h"
#include "plan/plan.h"
#include "ui/ui.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// ApplySnapMode hit-tests the pointer and passes the record to ComputeSnapPoint, whose handler for
// the mode fills a plan point with the zoom divided out. That point is then zoomed, placed on the
// view plane and turned out of camera space into the caller's coordinates; when a handler returns
// false the caller's point stays as it was. The crossing of two edges also needs gSecondHitRecord
// filled beforehand. Mode changes go through MakeSnapModeCurrent, which keeps gSnapMode and
// gCurrentSnapButton in step. Stepping finds buttons by sibling order, so the window order must
// follow the mode numbers.
float gSnapSegmentOffset = 12.0f;

int16_t gSnapMode = kSnapNone;
HWND gCurrentSnapButton = nullptr;
uint8_t gSnapModeSticky = 0;
uint8_t gSnapKeyboardFlag = 1;
HitRecord gSecondHitRecord = {};

namespace {

// The number of snap buttons: 500 to 508.
const int kSnapButtonCount = 9;
const int16_t kLastSnapButtonMode = 508;

// A point on the screen in view units, before rounding.
struct ScreenPoint {
    float x, y;
};

DesignSettings* Settings()
{
    return gCurrentDesign ? gCurrentDesign->settings : nullptr;
}

// A design point (x, z at height 0) on the screen.
ScreenPoint OnScreen(float x, float z)
{
    // The projection changes two ends in place, so the point goes in as a segment of no length and
    // the second end is dropped.
    float vx = x, vy = 0.0f, vz = z, ux = x, uy = 0.0f, uz = z;
    ProjectSegmentToView(&vx, &vy, &vz, &ux, &uy, &uz, gViewPerspective);
    return { vx, vy };
}

// A screen point back in the design plane: the view's translation added,
// the zoom divided out.
void FromScreen(float vx, float vy, float* u, float* v)
{
    *u = UnzoomFloat(vx + gViewEye[0]);
    *v = UnzoomFloat(vy + gViewEye[2]);
}

float ScreenDistance(ScreenPoint p, int x, int y)
{
    return Distance2D(p.x, p.y, (float)x, (float)y);
}

// A span bent in any axis is a curve (in the plan the third axis bends it).
bool IsStraightSpan(const ObjectSegment* a, const ObjectSegment* b)
{
    // Only the tangents facing the span count, the one leaving a and the one entering b. The outer
    // two bend the neighbouring spans and may be non-zero here.
    for (int i = 0; i < 3; i++)
        if (a->outTangent[i] != 0.0f || b->inTangent[i] != 0.0f) return false;
    return true;
}

bool HasTangent(const ObjectSegment* s)
{
    for (int i = 0; i < 3; i++)
        if (s->inTangent[i] != 0.0f || s->outTangent[i] != 0.0f) return true;
    return false;
}

bool IsEdgeHit(const HitRecord* hit)
{
    // The flag alone is not enough: callers read both ends straight after this test.
    return hit->edgeHit && hit->segmentA && hit->segmentB;
}

void RepaintNow(HWND button)
{
    // RDW_UPDATENOW paints before the call returns instead of waiting for the message loop to
    // deliver WM_PAINT.
    if (button) RedrawWindow(button, nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
}

}  // namespace

void MakeSnapButtonHot(HWND button)
{
    gHoverButton = button;
    // Without a button, or when its area can't be read, the rectangle is emptied so that the
    // previous button's area does not linger.
    if (!button || !GetClientRect(button, &gHoverRect)) SetRectEmpty(&gHoverRect);
}

void MakeSnapModeCurrent(int16_t mode, HWND button)
{
    // The old button is remembered before it is overwritten, since both need repainting. The
    // globals are set before RepaintNow because it paints at once, and paint code that reads them
    // must find the new mode.
    HWND old = gCurrentSnapButton;
    gSnapMode = mode;
    gCurrentSnapButton = button;
    MakeSnapButtonHot(button);
    RepaintNow(old);
    if (old != button) RepaintNow(button);
}

bool SnapToEndpoint(HitRecord* hit, int x, int y, FloorLayer*, float* u, float* v)
{
    // A hit on a point wins over an edge. On an edge the end nearer the pointer on the screen is
    // taken; the comparison is strict, so with both ends 40 pixels away the second one wins.
    if (hit->pointHit && hit->segmentA) {
        *u = hit->segmentA->point[0];
        *v = hit->segmentA->point[2];
        return true;
    }
    if (IsEdgeHit(hit)) {
        const ObjectSegment* a = hit->segmentA;
        const ObjectSegment* b = hit->segmentB;
        const bool first = ScreenDistance(OnScreen(a->point[0], a->point[2]), x, y)
            < ScreenDistance(OnScreen(b->point[0], b->point[2]), x, y);
        const ObjectSegment* end = first ? a : b;
        *u = end->point[0];
        *v = end->point[2];
        return true;
    }
    if (hit->cornerHit && hit->object && hit->corner >= 1 && hit->corner <= 8) {
        // The corner handle that was hit: the hit test keeps its point.
        *u = hit->worldPoint[0];
        *v = hit->worldPoint[2];
        return true;
    }
    return false;
}

bool SnapToSegmentCenter(HitRecord* hit, int, int, FloorLayer*, float* u, float* v)
{
    // A pointer resting on an end point is refused, so it does not jump to the middle of an edge.
    if (hit->pointHit || !IsEdgeHit(hit)) return false;
    float x, y, z;
    // The curve is evaluated instead of averaging the ends, so a bent edge gives a point on the
    // bend and not on its chord.
    EvaluateCurvedSegment(hit->segmentA, hit->segmentB, 0.5f, &x, &y, &z);
    *u = x;
    *v = z;
    return true;
}

namespace {

bool MeasuredBox(DesignObject* object, float* box)
{
    if (!object) return false;
    // The box starts inside out, with minimum 32000 and maximum -32000, so that the first measured
    // point can set both. If nothing was measured it stays that way and the closing test returns
    // false.
    for (int i = 0; i < 3; i++) {
        box[i] = 32000.0f;
        box[i + 3] = -32000.0f;
    }
    MeasureObject3D(object, 0, box, 0);
    return box[kWorldMinX] <= box[kWorldMaxX] && box[kWorldMinZ] <= box[kWorldMaxZ];
}

}  // namespace

bool SnapToObjectCenter(HitRecord* hit, int, int, FloorLayer*, float* u, float* v)
{
    float box[6];
    if (!MeasuredBox(hit->object, box)) return false;
    *u = (box[kWorldMinX] + box[kWorldMaxX]) / 2.0f;
    *v = (box[kWorldMinZ] + box[kWorldMaxZ]) / 2.0f;
    return true;
}

bool SnapToObjectCorner(HitRecord* hit, int x, int y, FloorLayer*, float* u, float* v)
{
    float box[6];
    if (!MeasuredBox(hit->object, box)) return false;
    const ScreenPoint centre = OnScreen((box[kWorldMinX] + box[kWorldMaxX]) / 2.0f,
                                     (box[kWorldMinZ] + box[kWorldMaxZ]) / 2.0f);
    // The pointer's side of the centre picks the corner, in whole pixels. With the centre at (200,
    // 150) and the pointer at (230, 120), 200 < 230 takes the largest x and 150 < 120 fails, so
    // the smallest z is taken. A pointer exactly on the centre gets both minimums.
    const long cx = lroundf(centre.x), cy = lroundf(centre.y);
    *u = cx < x ? box[kWorldMaxX] : box[kWorldMinX];
    *v = cy < y ? box[kWorldMaxZ] : box[kWorldMinZ];
    return true;
}

bool SnapToIntersection(HitRecord* hit, int, int, FloorLayer*, float* u, float* v)
{
    const HitRecord& second = gSecondHitRecord;
    if (!hit->hit || !second.hit) return false;
    // An end point under the pointer is taken as the crossing itself, from the first hit if it has
    // one, else from the second, and no lines are intersected.
    const ObjectSegment* point = hit->pointHit ? hit->segmentA
        : second.pointHit ? second.segmentA : nullptr;
    if (point) {
        *u = point->point[0];
        *v = point->point[2];
        return true;
    }
    if (!hit->edgeHit || !second.edgeHit) return false;
    // The crossing of the two edges as the screen shows them, near the
    // pointer: the pieces of the edges that the hit tests found.
    const float z = ZoomFloat(1.0f);
    // The samples are divided by the zoom before the lines are crossed and the result is
    // multiplied by it again, so a zero factor has to stop here.
    if (z == 0.0f) return false;
    float ix, iy;
    IntersectLinesRounded(hit->samplePrev[0] / z, hit->samplePrev[1] / z, hit->sampleNext[0] / z,
                          hit->sampleNext[1] / z, second.samplePrev[0] / z,
                          second.samplePrev[1] / z, second.sampleNext[0] / z,
                          second.sampleNext[1] / z, &ix, &iy);
    // Nearly parallel edges can cross very far out. A crossing with either coordinate at 30000 or
    // beyond is refused and the input point stays put.
    if (fabsf(ix) >= 30000.0f || fabsf(iy) >= 30000.0f) return false;
    FromScreen(ix * z, iy * z, u, v);
    return true;
}

// This mode never yields a point: it returns false so that the input stays where it is, and its
// result is the edge left in gPerpEdgeStart and gPerpEdgeEnd. Both must be null for an edge to be
// stored, so the first edge hit is kept until they are cleared.
bool SnapToPerpendicular(HitRecord* hit, int, int, FloorLayer*, float*, float*)
{
    if (hit->pointHit && hit->segmentA) {
        ObjectSegment* a = hit->segmentA;
        // A hit on a point is turned into an edge to the previous point, or to the next at the
        // start of a chain. A point with no neighbour, or with a bend on either side, stands for
        // both ends.
        ObjectSegment* b = a->prev ? a->prev : a->next;
        if (!b || HasTangent(a)) b = a;
        hit->segmentB = b;
        hit->edgeHit = 1;
    }
    if (IsEdgeHit(hit) && !gPerpEdgeStart && !gPerpEdgeEnd) {
        gPerpEdgeStart = hit->segmentA;
        gPerpEdgeEnd = hit->segmentB;
    }
    return false;
}

bool SnapToSegmentOffset(HitRecord* hit, int x, int y, FloorLayer*, float* u, float* v)
{
    const DesignSettings* s = Settings();
    if (!s || hit->pointHit || !IsEdgeHit(hit)) return false;
    const ObjectSegment* a = hit->segmentA;
    const ObjectSegment* b = hit->segmentB;
    // The offset is stepped off in a straight line, which would leave a curved edge, so curves are
    // refused.
    if (!IsStraightSpan(a, b)) return false;
    const float length = DesignToPageLength(gSnapSegmentOffset, s, 0);
    const bool fromFirst = ScreenDistance(OnScreen(a->point[0], a->point[2]), x, y)
        < ScreenDistance(OnScreen(b->point[0], b->point[2]), x, y);
    // The step runs from the end nearer the pointer towards the other. With a length of 12 on an
    // edge from (0, 0) to (100, 0), a pointer near the first end gives (12, 0) and one near the
    // second gives (88, 0).
    const ObjectSegment* base = fromFirst ? a : b;
    const ObjectSegment* other = fromFirst ? b : a;
    float span = 0.0f;
    const float angle = DistanceAndAngle(base->point[0], base->point[2], other->point[0],
                                         other->point[2], &span);
    float du, dv;
    PolarOffset(angle, length, &du, &dv);
    *u = base->point[0] + du;
    *v = base->point[2] + dv;
    return true;
}

bool SnapToOnSegment(HitRecord* hit, int x, int y, FloorLayer*, float* u, float* v)
{
    if (hit->pointHit && hit->segmentA) {
        *u = hit->segmentA->point[0];
        *v = hit->segmentA->point[2];
        return true;
    }
    if (!IsEdgeHit(hit)) return false;
    const ScreenPoint a = OnScreen(hit->segmentA->point[0], hit->segmentA->point[2]);
    const ScreenPoint b = OnScreen(hit->segmentB->point[0], hit->segmentB->point[2]);
    // With the ends on the screen at (0, 0) and (100, 0) and the pointer at (30, 4), dA is about
    // 30.3 and dB about 70.1, so the point lands at (30.3, 0), a little past the foot of the
    // perpendicular at 30.
    const float dA = ScreenDistance(a, x, y), dB = ScreenDistance(b, x, y);
    // As far along the edge from its nearer end as the pointer is from it.
    const ScreenPoint from = dA < dB ? a : b;
    const ScreenPoint to = dA < dB ? b : a;
    float span = 0.0f;
    const float angle = DistanceAndAngle(from.x, from.y, to.x, to.y, &span);
    float du, dv;
    PolarOffset(angle, dA < dB ? dA : dB, &du, &dv);
    FromScreen(from.x + du, from.y + dv, u, v);
    return true;
}

bool SnapToStoredPoint(HitRecord*, int, int, FloorLayer*, float* u, float* v)
{
    const DesignSettings* s = Settings();
    if (!s) return false;
    *u = s->viewReference[0];
    *v = s->viewReference[2];
    return true;
}

bool ComputeSnapPoint(HitRecord* hit, int x, int y, int16_t mode, FloorLayer* firstFloor,
                      float* u, float* v)
{
    if (!u || !v) return false;
    // The stored point needs no geometry, so it is served before the hit is checked; the record
    // may be null here.
    if (mode == kSnapStoredPoint) return SnapToStoredPoint(hit, x, y, firstFloor, u, v);
    if (!hit || !hit->hit) return false;
    switch (mode) {
    case kSnapEndpoint: return SnapToEndpoint(hit, x, y, firstFloor, u, v);
    case kSnapSegmentCenter: return SnapToSegmentCenter(hit, x, y, firstFloor, u, v);
    case kSnapObjectCenter: return SnapToObjectCenter(hit, x, y, firstFloor, u, v);
    case kSnapObjectCorner: return SnapToObjectCorner(hit, x, y, firstFloor, u, v);
    case kSnapIntersection: return SnapToIntersection(hit, x, y, firstFloor, u, v);
    case kSnapPerpendicular: return SnapToPerpendicular(hit, x, y, firstFloor, u, v);
    case kSnapSegmentOffset: return SnapToSegmentOffset(hit, x, y, firstFloor, u, v);
    case kSnapOnSegment: return SnapToOnSegment(hit, x, y, firstFloor, u, v);
    default: return false;
    }
}

void ApplySnapMode(int x, int y, float* px, float* py, float* pz, uint8_t snap, HitRecord* hit,
                   uint8_t unzoom)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !px || !py || !pz) return;
    if (!snap || gSnapMode == -1 || gCurrentTool == -1) return;
    const int16_t mode = gSnapMode;
    HitRecord saved = {};
    if (hit) {
        // The caller's record serves as scratch space for the hit test and the handlers. It is
        // saved here and put back at the end, whether or not the point snapped.
        saved = *hit;
        hit->x = x;
        hit->y = y;
    }
    HitRecord* record = nullptr;
    bool allocated = false;
    bool found = false;
    if (design->firstLayer && mode != kSnapNone) {
        record = hit;
        if (!record) {
            // If this allocation fails, nothing counts as found, and the input point stays as it
            // is unless the mode is the stored point.
            record = (HitRecord*)calloc(1, sizeof(HitRecord));
            allocated = record != nullptr;
        }
        if (record) {
            *record = HitRecord();
            record->x = x;
            record->y = y;
            record->hit = HitTestAllLayers(design->firstLayer, record, 0, nullptr, 0);
            found = record->hit != 0;
            if (mode == kSnapIntersection) {
                gSecondHitRecord = HitRecord();
                gSecondHitRecord.x = x;
                gSecondHitRecord.y = y;
                // An ordinal of 2 asks the same hit test for the second hit under the pointer. The
                // old value is put back at once because the setting is global and would affect
                // later hit tests.
                const int16_t ordinal = gHitOrdinal;
                gHitOrdinal = 2;
                gSecondHitRecord.hit =
                    HitTestAllLayers(design->firstLayer, &gSecondHitRecord, 0, nullptr, 0);
                gHitOrdinal = ordinal;
                found = gSecondHitRecord.hit != 0;
            }
        }
    }
    // The handlers write to copies, so a refused snap can't leave the caller with a half-changed
    // point.
    float u = *px, v = *pz;
    if ((found || mode == kSnapStoredPoint)
        && ComputeSnapPoint(record, x, y, mode, design->firstLayer, &u, &v)) {
        float vx = ZoomFloat(u), vy = ZoomFloat(v);
        // The snapped point has only two coordinates; the third comes from the view plane.
        // Perspective is then taken out before the camera's turn and tilt, because the projection
        // has to be undone in reverse order.
        float vz = SolvePlaneForCoordinate(vx, vy, gViewPlane[0], gViewPlane[1], gViewPlane[2],
                                           gViewPlane[3]);
        if (gViewPerspective)
            RemovePerspective(&vx, &vy, &vz, gPerspectiveDistance, 0.0f, 0.0f, 0.0f);
        TransformFromCamera(&vx, &vy, &vz, gViewTiltCos, gViewTiltSin, gViewTurnCos,
                            gViewTurnSin, 0.0f, 0.0f, 0.0f);
        if (unzoom) {
            vx = UnzoomFloat(vx);
            vy = UnzoomFloat(vy);
            vz = UnzoomFloat(vz);
        }
        *px = vx;
        *py = vy;
        *pz = vz;
    }
    if (allocated) free(record);
    if (hit) *hit = saved;
}

// ---- choosing the mode --------------------------------------------------------------

bool CheckSnapCycleKey()
{
    if (!gCurrentSnapButton) return false;
    MSG msg;
    if (!IsClickOrKeyPending(&msg)) return false;
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB) return false;
    return CycleSnapMode();
}

bool CycleSnapMode(int)
{
    if (!gCurrentSnapButton || !gSnapKeyboardFlag) return false;
    // Mode and button advance together: 507 becomes 508 with the next sibling, while 508 would
    // become 509 and so wraps, going eight siblings back to the first of the nine. If a sibling is
    // missing, neither changes.
    int16_t mode = (int16_t)(gSnapMode + 1);
    HWND next = nullptr;
    if (mode <= kLastSnapButtonMode) {
        next = GetWindow(gCurrentSnapButton, GW_HWNDNEXT);
    } else {
        // From the last button back to the first.
        next = gCurrentSnapButton;
        for (int i = 0; i < kSnapButtonCount - 1 && next; i++) next = GetWindow(next, GW_HWNDPREV);
        mode = kSnapNone;
    }
    if (!next) return false;
    MakeSnapModeCurrent(mode, next);
    return true;
}

void ResetSnapModeToNone()
{
    if (!gCurrentSnapButton) return;
    // The stored point is given up even when the mode was kept by a double click; other modes are
    // given up only when not kept.
    if (!(gSnapMode == kSnapStoredPoint || (!gSnapModeSticky && gSnapMode != kSnapNone))) return;
    HWND strip = GetParent(gCurrentSnapButton);
    HWND button = strip ? GetWindow(strip, GW_CHILD) : nullptr;
    // The snap buttons are counted from the end of the strip, so other children may stand before
    // them. With 12 children, eight steps back from the last reach the fourth.
    if (button) button = GetWindow(button, GW_HWNDLAST);
    for (int i = 0; i < kSnapButtonCount - 1 && button; i++) button = GetWindow(button, GW_HWNDPREV);
    if (!button) return;
    MakeSnapModeCurrent(kSnapNone, button);
}
