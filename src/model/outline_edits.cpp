// Reshaping an object's outline: flattening curved spans into points,
// smoothing and straightening, opening a closed outline, reversing contours
// and finding their direction and facing, offsetting outlines sideways,
// moving selected points, exchanging axes, and building extra contours by
// extrusion and revolution.
#include "model/model.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

float gMirrorCentre[2] = { 0.0f, 0.0f };

namespace {

const float kHalfPi = 1.5707964f;
const float kDegreesPerRadian = 57.29578f;
// How far beyond the lot rectangle an offset corner may lie before the
// corner is taken as the start of the outgoing offset edge instead.
const float kLotMargin = 100.0f;
// The distance from the first edge's midpoint at which the inside is probed.
const float kInteriorProbe = 2.0f;

enum : int16_t {
    kOrientationFront = 1,
    kOrientationPlan = 2,
    kOrientationSide = 3,
};

const DesignSettings* CurrentSettings()
{
    if (!gCurrentDesign) return nullptr;
    return gCurrentDesign->settings;
}

// The two coordinates (u, v) of the view orientation and the third one
// across the view; false for an orientation the model does not know.
bool ViewAxes(int16_t orientation, int* u, int* v, int* across)
{
    switch (orientation) {
    case kOrientationFront: *u = 0; *v = 1; *across = 2; return true;
    case kOrientationPlan: *u = 0; *v = 2; *across = 1; return true;
    case kOrientationSide: *u = 2; *v = 1; *across = 0; return true;
    default: return false;
    }
}

bool CurrentViewAxes(int* u, int* v, int* across)
{
    const DesignSettings* settings = CurrentSettings();
    return settings && ViewAxes(settings->viewKind, u, v, across);
}

bool IsZeroVector(const float* t)
{
    return t[0] == 0.0f && t[1] == 0.0f && t[2] == 0.0f;
}

void ZeroVector(float* t)
{
    t[0] = t[1] = t[2] = 0.0f;
}


// A copy of the segment's kind, selection, pin, tangents and extra, its
// point moved by `shift` along one axis (none for a negative axis).
ObjectSegment* CopyShape(const ObjectSegment* from, DesignObject* owner, int axis, float shift)
{
    float p[3] = { from->point[0], from->point[1], from->point[2] };
    if (axis >= 0) p[axis] += shift;
    return NewObjectSegment(from->kind, from->selected, from->pinned,
                            from->inTangent[0], from->inTangent[1], from->inTangent[2],
                            p[0], p[1], p[2],
                            from->outTangent[0], from->outTangent[1], from->outTangent[2],
                            from->extra[0], from->extra[1], from->extra[2], owner);
}

// Frees the segments after `keep` (the whole list for null); a new contour
// that could not be completed must not stay half built.
void DropSegmentsAfter(DesignObject* object, ObjectSegment* keep)
{
    ObjectSegment* s = keep ? keep->next : object->firstSegment;
    if (keep) keep->next = nullptr;
    else object->firstSegment = nullptr;
    object->lastSegment = keep;
    while (s) {
        ObjectSegment* next = s->next;
        FreeSegmentRecord(s);
        object->segmentCount--;
        s = next;
    }
}

// Whole numbers in the model's rounding (+0.5, truncated toward zero), kept
// well inside the int range so that products of two of them fit in 64 bits.
int32_t RoundCoordinate(float value)
{
    const float kLimit = 1073741824.0f;
    if (value != value) return 0;
    float r = value + 0.5f;
    if (r > kLimit) r = kLimit;
    if (r < -kLimit) r = -kLimit;
    return (int32_t)r;
}

struct IntPoint {
    int32_t u, v;
};

// The non-zero winding rule: the point is inside when the polygon winds
// around it at least once.
bool InsideByWinding(const IntPoint* polygon, int32_t n, IntPoint p)
{
    int winding = 0;
    for (int32_t i = 0; i < n; i++) {
        IntPoint a = polygon[i];
        IntPoint b = polygon[(i + 1) % n];
        int64_t cross = (int64_t)(b.u - a.u) * (p.v - a.v) - (int64_t)(p.u - a.u) * (b.v - a.v);
        if (a.v <= p.v) {
            if (b.v > p.v && cross > 0) winding++;
        } else if (b.v <= p.v && cross < 0) {
            winding--;
        }
    }
    return winding != 0;
}

bool IsPathKind(int16_t kind)
{
    return kind == kKindPropertyLine || kind == kKindEdging || kind == kKindGroundFillRegion
        || kind == kKindGroundFill || kind == kKindStaircase || kind == kKindRailing;
}

// The kinds whose contours are turned round: 3, closed polygons, open
// polylines, 10, 11, walls, the door and window piece 19 and panel pieces.
bool HasReversibleContours(int16_t kind)
{
    switch (kind) {
    case 3: case kKindClosedPolygon: case kKindOpenPolyline: case 10: case 11:
    case kKindWall: case 19: case kKindPanelPiece:
        return true;
    default:
        return false;
    }
}

bool IsCadLineShape(const DesignObject* object)
{
    return object->kind == kKindCadShape && object->subkind >= kSubkindCadLineStyleFirst
        && object->subkind <= kSubkindCadLineStyleLast;
}

}  // namespace

ObjectSegment* LastOutlinePoint(const DesignObject* object)
{
    ObjectSegment* s = object ? object->firstSegment : nullptr;
    while (s && s->next) s = s->next;
    return s;
}

int32_t CountOutlinePoints(const DesignObject* object)
{
    int32_t n = 0;
    for (const ObjectSegment* s = object ? object->firstSegment : nullptr; s; s = s->next) n++;
    return n;
}

// ---- curves -----------------------------------------------------------------

int FlattenCurvedSpan(DesignObject* object, ObjectSegment* p, ObjectSegment* q)
{
    if (!object || !p || !q || !CurrentSettings()) return 1;
    if (IsZeroVector(p->outTangent) && IsZeroVector(q->inTangent)) return 1;
    int n = CurveStepCount();
    if (n < 2) n = 2;
    ObjectSegment* after = p;
    for (int i = 1; i < n; i++) {
        float t = (float)i / (float)n;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        EvaluateCurvedSegment(p, q, t, &x, &y, &z);
        ObjectSegment* s = NewObjectSegment(kSegmentFlattened, 0, 0, 0, 0, 0, x, y, z, 0, 0, 0,
                                            0, 0, 0, object);
        if (!s) return 0;
        s->segmentFlags |= kFlattenedSegmentFlags;
        InsertSegment(s, object, after);
        after = s;
    }
    p->kind = kSegmentFlattened;
    p->segmentFlags |= kFlattenedSegmentFlags;
    ZeroVector(p->outTangent);
    ZeroVector(q->inTangent);
    return 1;
}

void FlattenCurvedSegments(DesignObject* object)
{
    if (!object) return;
    ObjectSegment* s = object->firstSegment;
    while (s && s->next) {
        // The points inserted between s and its successor are passed over.
        ObjectSegment* next = s->next;
        if (!FlattenCurvedSpan(object, s, next)) return;
        s = next;
    }
    // A single point has no closing span.
    if (object->closed && s && s != object->firstSegment)
        FlattenCurvedSpan(object, s, object->firstSegment);
}

void SmoothObjectOutline(DesignObject* object)
{
    if (!object) return;
    const DesignSettings* settings = CurrentSettings();
    if (!settings || !object->firstSegment || !object->firstSegment->next) return;
    int u, v, across;
    if (!ViewAxes(settings->viewKind, &u, &v, &across)) return;
    const float k = (float)settings->smoothingTension / 10.0f;
    ObjectSegment* first = object->firstSegment;
    ObjectSegment* last = LastOutlinePoint(object);
    for (ObjectSegment* s = first; s; s = s->next) {
        ObjectSegment* a = s->prev;
        ObjectSegment* b = s->next;
        if (!a || !b) {
            if (!object->closed) continue;
            if (!a) a = last;
            if (!b) b = first;
        }
        const int axes[2] = { u, v };
        for (int axis : axes) {
            float t = 0.0f;
            ScaledDifference(a->point[axis], b->point[axis], k, &t);
            s->inTangent[axis] = t;
            s->outTangent[axis] = t;
        }
    }
}

void ClearOutlineTangents(DesignObject* object)
{
    if (!object) return;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
        ZeroVector(s->inTangent);
        ZeroVector(s->outTangent);
    }
}

void SmoothIfPathKind(DesignObject* object)
{
    if (!object) return;
    if (IsPathKind(object->kind)) SmoothObjectOutline(object);
    else SetObjectSelected(object, 2, 1);
}

void StraightenIfPathKind(DesignObject* object)
{
    if (!object) return;
    if (IsPathKind(object->kind)) ClearOutlineTangents(object);
    else SetObjectSelected(object, 2, 1);
}

// ---- topology and direction ---------------------------------------------------

void OpenClosedOutline(DesignObject* object)
{
    if (!object || !object->closed) return;
    ObjectSegment* from = object->firstSegment;
    if (!from) {
        object->closed = 0;
        return;
    }
    ObjectSegment* copy = CopySegmentFields(from, object, 0.0f, 0.0f, 0);
    if (!copy) return;
    // A wall's side records belong to one segment each and carry what hangs
    // on the span that starts there. The new last point starts no span, so
    // it gets none: sharing the first point's records would free them twice,
    // and copies would double the objects on them.
    copy->sideA = nullptr;
    copy->sideB = nullptr;
    object->closed = 0;
    AppendSegment(copy, object);
}

ObjectSegment* ReverseSegmentChain(ObjectSegment* first, int32_t n)
{
    if (!first || n < 1) return first;
    ObjectSegment* head = nullptr;
    ObjectSegment* s = first;
    // A chain shorter than n is reversed as far as it goes.
    for (int32_t i = 0; i < n && s; i++) {
        ObjectSegment* next = s->next;
        s->next = head;
        if (head) head->prev = s;
        head = s;
        s = next;
    }
    head->prev = nullptr;
    first->next = nullptr;
    return head;
}

void ReverseObjectContours(DesignObject* object)
{
    if (!object || !HasReversibleContours(object->kind)) return;
    // A damaged or unset contour count counts as one contour.
    int32_t c = object->contourCount > 0 ? object->contourCount : 1;
    int32_t n = object->segmentCount / c;
    if (n < 1) return;
    ObjectSegment* rest = object->firstSegment;
    ObjectSegment* newFirst = nullptr;
    ObjectSegment* tail = nullptr;
    for (int32_t k = 0; k < c && rest; k++) {
        ObjectSegment* start = rest;
        ObjectSegment* follower = start;
        for (int32_t i = 0; i < n && follower; i++) follower = follower->next;
        ObjectSegment* head = ReverseSegmentChain(start, n);
        if (tail) tail->next = head;
        else newFirst = head;
        head->prev = tail;
        tail = start;
        rest = follower;
    }
    // Points beyond the counted contours (a count that does not divide the
    // points evenly) stay where they were, after the contours.
    if (tail) {
        tail->next = rest;
        if (rest) rest->prev = tail;
    }
    if (newFirst) object->firstSegment = newFirst;
    ResetSegmentTail(object);
}

namespace {

// Generated pieces of a few points each are made by the thousand: their
// outlines are copied on the stack rather than into a heap block.
const int32_t kStackPolygonPoints = 32;

// The side of a polygon of n >= 2 rounded points whose first edge runs from
// a to b: the inside is probed a little left of the edge's midpoint.
int SideOfFirstEdge(const IntPoint* polygon, int32_t n, const float* a, const float* b, int u,
                    int v)
{
    float length = 0.0f;
    float angle = DistanceAndAngle(a[u], a[v], b[u], b[v], &length);
    float du = 0.0f, dv = 0.0f;
    PolarOffset(angle + kHalfPi, kInteriorProbe, &du, &dv);
    IntPoint probe;
    probe.u = RoundCoordinate((a[u] + b[u]) / 2.0f + du);
    probe.v = RoundCoordinate((a[v] + b[v]) / 2.0f + dv);
    return InsideByWinding(polygon, n, probe) ? 1 : -1;
}

// Room for n rounded points: on the stack for a few, else a heap block
// freed with the buffer; null when that block cannot be had.
class RoundedPolygon {
public:
    explicit RoundedPolygon(int32_t n)
    {
        if (n > kStackPolygonPoints) heap_ = (IntPoint*)malloc(sizeof(IntPoint) * (size_t)n);
        points_ = n > kStackPolygonPoints ? heap_ : stack_;
    }
    ~RoundedPolygon() { free(heap_); }
    RoundedPolygon(const RoundedPolygon&) = delete;
    RoundedPolygon& operator=(const RoundedPolygon&) = delete;
    IntPoint* points() { return points_; }

private:
    IntPoint stack_[kStackPolygonPoints];
    IntPoint* heap_ = nullptr;
    IntPoint* points_ = nullptr;
};

}  // namespace

int FindInteriorSide(DesignObject* object)
{
    if (!object) return 0;
    const DesignSettings* settings = CurrentSettings();
    if (!settings) return 0;
    if (!object->firstSegment) return 1;
    int u, v, across;
    if (!ViewAxes(settings->viewKind, &u, &v, &across)) return 0;
    int32_t c = object->contourCount > 0 ? object->contourCount : 1;
    int32_t n = object->segmentCount / c;
    int32_t held = CountOutlinePoints(object);
    if (n > held) n = held;
    // Without a first edge there is no side to tell, and nothing to repair.
    if (n < 2) return 1;
    RoundedPolygon buffer(n);
    IntPoint* polygon = buffer.points();
    if (!polygon) return 0;
    ObjectSegment* s = object->firstSegment;
    for (int32_t i = 0; i < n; i++, s = s->next) {
        polygon[i].u = RoundCoordinate(s->point[u]);
        polygon[i].v = RoundCoordinate(s->point[v]);
    }
    const ObjectSegment* a = object->firstSegment;
    return SideOfFirstEdge(polygon, n, a->point, a->next->point, u, v);
}

int FindPointsInteriorSide(const float* points, int32_t n)
{
    const DesignSettings* settings = CurrentSettings();
    if (!settings) return 0;
    if (!points || n < 1) return 1;
    int u, v, across;
    if (!ViewAxes(settings->viewKind, &u, &v, &across)) return 0;
    if (n < 2) return 1;
    RoundedPolygon buffer(n);
    IntPoint* polygon = buffer.points();
    if (!polygon) return 0;
    for (int32_t i = 0; i < n; i++) {
        polygon[i].u = RoundCoordinate(points[3 * i + u]);
        polygon[i].v = RoundCoordinate(points[3 * i + v]);
    }
    return SideOfFirstEdge(polygon, n, &points[0], &points[3], u, v);
}

bool EnsureContourDirection(DesignObject* object, uint8_t repair)
{
    int side = FindInteriorSide(object);
    if (side == 1) return true;
    if (side == -1 && repair) ReverseObjectContours(object);
    return false;
}

void SetContourFacing(DesignObject* object)
{
    if (!object) return;
    if (object->kind == kKindWall) {
        object = (DesignObject*)object->kindData;
        if (!object) return;
    }
    if (object->faceFlag && object->closed && object->segmentCount > 2
        && object->contourCount > 1) {
        ObjectSegment* s[3];
        s[0] = object->firstSegment;
        s[1] = s[0] ? s[0]->next : nullptr;
        s[2] = s[1] ? s[1]->next : nullptr;
        if (s[2]) object->facing = FacingOfPoints(s[0]->point, s[1]->point, s[2]->point);
    }
    for (DesignObject* child = object->firstChild; child; child = child->next)
        SetContourFacing(child);
}

int16_t FacingOfPoints(const float* first, const float* second, const float* third)
{
    // The side is that of the plane through the points in the view camera
    // (TransformPointToView without the zoom): the sign of its normal's
    // depth part, which takes only the turned x and y of each point. Every
    // piece of a rebuild is faced here.
    const float* const points[3] = { first, second, third };
    const float ct = gViewTiltCos, st = gViewTiltSin, cn = gViewTurnCos, sn = gViewTurnSin;
    const float ex = gViewEye[0], ey = gViewEye[1], ez = gViewEye[2];
    float x[3], y[3];
    for (int i = 0; i < 3; i++) {
        float z = points[i][2];
        x[i] = points[i][0];
        y[i] = points[i][1];
        TransformToCamera(&x[i], &y[i], &z, ct, st, cn, sn, ex, ey, ez);
    }
    // As PlaneFromThreePoints works out its c.
    const float dx2 = x[1] - x[0], dy2 = y[1] - y[0];
    const float dx3 = x[2] - x[0], dy3 = y[2] - y[0];
    const float p1 = dy3 * dx2;
    const float p2 = dy2 * dx3;
    const float c = p1 - p2;
    return c > 0.0f ? -1 : 1;
}

void SetFacingAllLayers(FloorLayer* firstFloor)
{
    // The facing is judged from a fixed oblique camera; the view's own
    // camera is put back afterwards.
    const float tiltCos = gViewTiltCos, tiltSin = gViewTiltSin;
    const float turnCos = gViewTurnCos, turnSin = gViewTurnSin;
    float plane[4];
    for (int i = 0; i < 4; i++) plane[i] = gViewPlane[i];
    SetUpViewCamera(20.0f, 330.0f, &gViewTiltCos, &gViewTiltSin, &gViewTurnCos, &gViewTurnSin, 0);
    for (FloorLayer* layer = firstFloor; layer; layer = layer->next) {
        if (!layer->shown) continue;
        for (DesignObject* object = layer->firstObject; object; object = object->next)
            SetContourFacing(object);
    }
    gViewTiltCos = tiltCos;
    gViewTiltSin = tiltSin;
    gViewTurnCos = turnCos;
    gViewTurnSin = turnSin;
    for (int i = 0; i < 4; i++) gViewPlane[i] = plane[i];
}

// ---- offsets ------------------------------------------------------------------

namespace {

// OffsetEdge on bare points (three floats each).
void OffsetEdgePoints(const float* p, const float* q, float sign, float distance, float* start,
                      float* end)
{
    float length = 0.0f;
    float angle = DistanceAndAngle(p[0], p[2], q[0], q[2], &length);
    float du = 0.0f, dz = 0.0f;
    PolarOffset(angle + sign * kHalfPi, distance, &du, &dz);
    start[0] = p[0] + du;
    start[1] = p[1];
    start[2] = p[2] + dz;
    end[0] = q[0] + du;
    end[1] = p[1];
    end[2] = q[2] + dz;
}

}  // namespace

void OffsetEdge(const ObjectSegment* p, const ObjectSegment* q, float sign, float distance,
                float* start, float* end)
{
    if (!p || !q || !start || !end) return;
    OffsetEdgePoints(p->point, q->point, sign, distance, start, end);
}

bool OffsetOutlinePoints(const float* points, int32_t count, bool closed, int16_t side,
                         float distance, float* offset)
{
    const DesignSettings* settings = CurrentSettings();
    if (!settings || !points || !offset || count < 2) return false;
    const float sign = side == kOffsetSideRight ? -1.0f : 1.0f;
    const float lotLeft = fminf(settings->lotRect[kBoxLeft], settings->lotRect[kBoxRight]);
    const float lotRight = fmaxf(settings->lotRect[kBoxLeft], settings->lotRect[kBoxRight]);
    const float lotTop = fminf(settings->lotRect[kBoxTop], settings->lotRect[kBoxBottom]);
    const float lotBottom = fmaxf(settings->lotRect[kBoxTop], settings->lotRect[kBoxBottom]);

    for (int32_t k = 0; k < count; k++) {
        float inStart[3] = { 0, 0, 0 }, inEnd[3] = { 0, 0, 0 };
        float outStart[3] = { 0, 0, 0 }, outEnd[3] = { 0, 0, 0 };
        const bool hasIn = closed || k > 0;
        const bool hasOut = closed || k < count - 1;
        const float* here = points + 3 * k;
        if (hasIn)
            OffsetEdgePoints(points + 3 * ((k + count - 1) % count), here, sign, distance,
                             inStart, inEnd);
        if (hasOut)
            OffsetEdgePoints(here, points + 3 * ((k + 1) % count), sign, distance, outStart,
                             outEnd);
        float x, z, y;
        if (!hasIn) {
            x = outStart[0];
            z = outStart[2];
            y = here[1];
        } else if (!hasOut) {
            x = inEnd[0];
            z = inEnd[2];
            y = inStart[1];
        } else {
            x = kNoIntersection;
            z = kNoIntersection;
            IntersectLinesRounded(inStart[0], inStart[2], inEnd[0], inEnd[2], outStart[0],
                                  outStart[2], outEnd[0], outEnd[2], &x, &z);
            // Parallel edges give (32000, 32000); a corner far off the lot
            // comes from edges that are nearly so.
            if (!(x >= lotLeft - kLotMargin && x <= lotRight + kLotMargin
                  && z >= lotTop - kLotMargin && z <= lotBottom + kLotMargin)) {
                x = outStart[0];
                z = outStart[2];
            }
            y = inStart[1];
        }
        offset[3 * k] = x;
        offset[3 * k + 1] = y;
        offset[3 * k + 2] = z;
    }
    return true;
}

DesignObject* CreateOffsetOutline(DesignObject* object, int16_t side, float distance,
                                  uint8_t addToFloor)
{
    if (!object) return nullptr;
    if (!CurrentSettings()) return nullptr;
    // An outline of fewer than two points has no edge to offset.
    int32_t count = CountOutlinePoints(object);
    if (count < 2) return nullptr;
    // The source's points, then the offset ones, three floats each.
    float* points = (float*)malloc(sizeof(float) * 6 * (size_t)count);
    if (!points) return nullptr;
    float* offset = points + 3 * (size_t)count;
    int32_t k = 0;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next, k++)
        memcpy(points + 3 * k, s->point, sizeof s->point);
    OffsetOutlinePoints(points, count, object->closed != 0, side, distance, offset);

    DesignObject* result = CreateDesignObject(object->kind, object->closed, object->shown,
                                              object->penColor, object->fillColor,
                                              object->lineWidth, object->lineStyle,
                                              object->fillPattern, object->viewBox, nullptr,
                                              nullptr, nullptr, object->floor, nullptr);
    if (!result) {
        free(points);
        return nullptr;
    }
    for (k = 0; k < count; k++) {
        const float* p = offset + 3 * k;
        ObjectSegment* s = NewObjectSegment(kSegmentPoint, 1, 0, 0, 0, 0, p[0], p[1], p[2], 0, 0,
                                            0, 0, 0, 0, result);
        if (!s) {
            free(points);
            FreeDesignObject(result);
            return nullptr;
        }
        AppendSegment(s, result);
    }
    free(points);
    if (addToFloor) AddObjectToLayer(result, object->floor);
    UpdateObjectBounds(result);
    return result;
}

DesignObject* CreateSideOffsetPath(DesignObject* object, int16_t side, float distance)
{
    return CreateOffsetOutline(object, side, distance, 1);
}

DesignObject* OffsetOpenOutline(DesignObject* object, float distance, int16_t side)
{
    const DesignSettings* settings = CurrentSettings();
    if (!object || object->closed || !settings) return nullptr;
    return CreateOffsetOutline(object, side, DesignToPageLength(distance, settings, 0), 1);
}

DesignObject* OffsetClosedOutline(DesignObject* object, float distance, int16_t side)
{
    const DesignSettings* settings = CurrentSettings();
    if (!object || !object->closed || !settings) return nullptr;
    return CreateOffsetOutline(object, side, DesignToPageLength(distance, settings, 0), 1);
}

DesignObject* CreateAlignedOffsetPaths(DesignObject* object, float width, uint8_t addToFloor)
{
    if (!object || !gCurrentDesign) return nullptr;
    const DesignSettings* settings = gCurrentDesign->settings;
    if (!settings) return object;
    const float d = DesignToPageLength(width, settings, 0);
    const bool wasClosed = object->closed != 0;
    DesignObject* band = nullptr;
    DesignObject* other = nullptr;
    switch (object->alignment) {
    case 0:
        band = CreateOffsetOutline(object, kOffsetSideRight, d / 2.0f, addToFloor);
        // Without the first side the source stays as it is and is returned.
        if (!band) return object;
        other = CreateOffsetOutline(object, kOffsetSideLeft, d / 2.0f, 0);
        FreeDesignObject(object);
        break;
    case 1:
        band = object;
        other = CreateOffsetOutline(object, kOffsetSideLeft, d, 0);
        break;
    case 2:
        band = object;
        other = CreateOffsetOutline(object, kOffsetSideRight, d, 0);
        break;
    default:
        return object;
    }
    if (!other) return band;
    if (wasClosed) {
        DesignObject* both[2] = { band, other };
        for (DesignObject* o : both) {
            ObjectSegment* f = o->firstSegment;
            if (!f) continue;
            ObjectSegment* s = NewObjectSegment(kSegmentPoint, 1, 0, 0, 0, 0, f->point[0],
                                                f->point[1], f->point[2], 0, 0, 0, 0, 0, 0, o);
            if (s) AppendSegment(s, o);
        }
    }
    // The far side runs back, so the band's outline goes round once.
    ObjectSegment* s = LastOutlinePoint(other);
    other->firstSegment = nullptr;
    other->lastSegment = nullptr;
    other->segmentCount = 0;
    while (s) {
        ObjectSegment* prev = s->prev;
        AppendSegment(s, band);
        s = prev;
    }
    FreeDesignObject(other);
    band->closed = 1;
    band->contourCount = 1;
    band->segmentCount = CountOutlinePoints(band);
    return band;
}

// ---- point edits --------------------------------------------------------------

void MirrorSelectedSegments(DesignObject* object, uint8_t horizontal)
{
    if (!object) return;
    int u, v, across;
    if (CurrentViewAxes(&u, &v, &across)) {
        const int axis = horizontal ? u : v;
        const float centre = horizontal ? gMirrorCentre[0] : gMirrorCentre[1];
        for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
            if (!s->selected) continue;
            s->point[axis] = 2.0f * centre - s->point[axis];
            s->inTangent[axis] = -s->inTangent[axis];
            s->outTangent[axis] = -s->outTangent[axis];
        }
    }
    UpdateObjectBounds(object);
}

void ApplyKindOpToList(DesignObject* first, uint8_t direction)
{
    for (DesignObject* object = first; object; object = object->next) {
        for (ObjectSegment* s = object->firstSegment; s; s = s->next) s->selected = 1;
        MirrorSelectedSegments(object, direction);
        for (ObjectSegment* s = object->firstSegment; s; s = s->next) s->selected = 0;
    }
}

void NudgeSelectedSegments(DesignObject* object, float distance, int32_t direction)
{
    if (!object) return;
    int u, v, across;
    if (!CurrentViewAxes(&u, &v, &across)) return;
    int axis;
    float step;
    switch (direction) {
    case 0: axis = v; step = -distance; break;
    case 1: axis = u; step = -distance; break;
    case 2: axis = v; step = distance; break;
    case 3: axis = u; step = distance; break;
    default: return;
    }
    for (ObjectSegment* s = object->firstSegment; s; s = s->next)
        if (s->selected) s->point[axis] += step;
}

namespace {

void SwapAxes(DesignObject* object, int a, int b)
{
    if (!object) return;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
        float* vectors[3] = { s->inTangent, s->point, s->outTangent };
        for (float* vec : vectors) {
            float t = vec[a];
            vec[a] = vec[b];
            vec[b] = t;
        }
    }
}

}  // namespace

void SwapSegmentsYZ(DesignObject* object)
{
    SwapAxes(object, 1, 2);
}

void SwapSegmentsXZ(DesignObject* object)
{
    SwapAxes(object, 0, 2);
}

void FlattenObjectToPlan(DesignObject* object, uint8_t withChildren)
{
    if (!object) return;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
        float* vectors[4] = { s->inTangent, s->point, s->outTangent, s->extra };
        for (float* vec : vectors) {
            vec[2] = vec[1];
            vec[1] = 0.0f;
        }
    }
    if (!withChildren) return;
    for (DesignObject* child = object->firstChild; child; child = child->next)
        FlattenObjectToPlan(child, withChildren);
}

void ExtrudeOutline(DesignObject* object, float distance)
{
    if (!object || object->contourCount != 1) return;
    int u, v, across;
    if (!CurrentViewAxes(&u, &v, &across)) return;
    ObjectSegment* last = LastOutlinePoint(object);
    if (!last) return;
    for (ObjectSegment* s = object->firstSegment;; s = s->next) {
        ObjectSegment* copy = CopyShape(s, object, across, distance);
        if (!copy) {
            DropSegmentsAfter(object, last);
            return;
        }
        AppendSegment(copy, object);
        if (s == last) break;
    }
    object->contourCount = 2;
    UpdateObjectBounds(object);
    ComputePlanarTextureCoords(object);
    ComputePathTextureCoords(object);
}

void RevolveOutline(DesignObject* object, RevolveRecord* record)
{
    if (!object || !record || object->contourCount != 1) return;
    ObjectSegment* last = LastOutlinePoint(object);
    if (!last) return;
    // In single precision, so that the float nearest pi is 180 degrees.
    const float degrees = fabsf(record->sweep * kDegreesPerRadian);
    // The contour count must hold every step: a sweep beyond that (or not a
    // number) is refused.
    const float kMostSteps = 32766.0f;
    if (!(degrees <= kMostSteps * 90.0f)) return;
    int32_t n = (int32_t)ceilf(degrees / 90.0f);
    if (n < 1) n = 1;
    const float step = record->sweep / (float)n;
    for (int32_t i = 1; i <= n; i++) {
        record->drag.currentAngle = record->drag.startAngle + (float)i * step;
        for (ObjectSegment* s = object->firstSegment;; s = s->next) {
            ObjectSegment* copy = CopyShape(s, object, -1, 0.0f);
            if (!copy) {
                DropSegmentsAfter(object, last);
                return;
            }
            DragSegmentRotate(copy, 0, &record->drag);
            AppendSegment(copy, object);
            if (s == last) break;
        }
    }
    object->contourCount = (int16_t)(n + 1);
    UpdateObjectBounds(object);
}

void ResetShapeLineWidth(DesignObject* object)
{
    const DesignSettings* settings = CurrentSettings();
    if (!object || !settings || !IsCadLineShape(object)) return;
    object->lineWidth = (float)settings->shapeLineWidth;
}

void SetShapeFillPattern(DesignObject* object, int16_t pattern)
{
    if (!object || !object->closed || !IsCadLineShape(object)) return;
    if (object->subkind == 5 || object->subkind == 6) return;
    object->fillPattern = pattern;
}
