// Hit-testing: what lies under a point of the plan window (a point of an
// outline, an edge, a whole object, the fill of a CAD shape or a corner of a
// selected object's world box). Every test works in view coordinates: the
// design points are carried through the plan's view camera and compared
// with the test point there, so one test serves every view.
#include "model/model.h"
#include "ui/ui.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

HitRecord gHitRecord = {};
int16_t gHitOrdinal = 1;

namespace {

const int kResizeSegmentTool = 201;
const int kDefaultPickTolerance = 5;
const int kBoxHandleHalf = 5;        // the fixed size of the box corner handles
const float kViewLimit = 32767.0f;

// Kinds that are hit anywhere in their box (besides subkind 89).
const int16_t kWholeObjectKinds[] = { 15, 28, 31, 56, 115, 136, 145, 157, 200, 201, 301, 302 };
// Attachments that children are tested for only when they pass the filter.
const int16_t kFilteredChildKinds[] = { kKindDoor, kKindWindow, kKindTubShowerSpa,
                                        kKindWallHungComponent };

template <size_t N>
bool KindIn(int16_t kind, const int16_t (&kinds)[N])
{
    for (int16_t k : kinds)
        if (k == kind) return true;
    return false;
}

bool KindInList(int16_t kind, const int16_t* kinds, int count)
{
    for (int i = 0; i < count; i++)
        if (kinds[i] == kind) return true;
    return false;
}

bool IsWholeObject(const DesignObject* object)
{
    return KindIn(object->kind, kWholeObjectKinds) || object->subkind == kSubkind89;
}

int PickTolerance()
{
    const DesignSettings* settings = CurrentDesignSettings();
    return settings ? settings->pickTolerance : kDefaultPickTolerance;
}

// Point grow: t, but 2 for a tolerance of 1 or less.
int PointGrow()
{
    int t = PickTolerance();
    return t <= 1 ? 2 : t;
}

// Edge grow: t - 1, but 1 for a tolerance of 1 or less.
int EdgeGrow()
{
    int t = PickTolerance();
    return t <= 1 ? 1 : t - 1;
}

float ClampView(float v)
{
    if (v != v) return 0.0f;
    if (v > kViewLimit) return kViewLimit;
    if (v < -kViewLimit) return -kViewLimit;
    return v;
}

// A clamped view coordinate as a whole number: + 0.5, truncated toward zero.
LONG RoundView(float v)
{
    return (LONG)(ClampView(v) + 0.5f);
}

void ProjectToView(float* x, float* y, float* z)
{
    TransformPointToView(x, y, z, gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin,
                         gViewEye[0], gViewEye[1], gViewEye[2], 1);
    if (gViewPerspective) ApplyPerspective(x, y, z, gPerspectiveDistance, 0.0f, 0.0f, 0.0f);
}

// Left and top inclusive, right and bottom exclusive.
bool RectHolds(const RECT& r, const HitRecord* record)
{
    return record->x >= r.left && record->x < r.right && record->y >= r.top
        && record->y < r.bottom;
}

// Grows a rectangle by `grow` on every side and applies the pen grow
// (growX, growY, zero or negative) the same way.
void GrowRect(RECT* r, int grow, int growX, int growY)
{
    r->left += -grow + growX;
    r->top += -grow + growY;
    r->right += grow - growX;
    r->bottom += grow - growY;
}

// The pen grow of an object: half its zoomed pen width (a negative whole
// number) when the pen is two or more pixels wide, else 0.
void PenGrow(DesignObject* object, int* growX, int* growY)
{
    int16_t a = 0, b = 0;
    int16_t width = gModelHooks.lineWidthInPixels(object, 1);
    if (width >= 2) HalfOffsets(width, &a, &b);
    *growX = a;
    *growY = b;
}

void ClearHitFields(HitRecord* record)
{
    record->hit = 0;
    record->pointHit = 0;
    record->edgeHit = 0;
    record->fillHit = 0;
    record->cornerHit = 0;
    record->corner = 0;
    record->segmentA = nullptr;
    record->segmentB = nullptr;
    record->object = nullptr;
    memset(record->worldPoint, 0, sizeof(record->worldPoint));
}

// The corner (1..8) of a world box: x, y, z each minimum or maximum.
void BoxCorner(const float* box, int corner, float* x, float* y, float* z)
{
    static const uint8_t kMaxX[8] = { 0, 1, 1, 0, 0, 1, 1, 0 };
    static const uint8_t kMaxY[8] = { 0, 0, 1, 1, 0, 0, 1, 1 };
    int i = corner - 1;
    *x = kMaxX[i] ? box[kWorldMaxX] : box[kWorldMinX];
    *y = kMaxY[i] ? box[kWorldMaxY] : box[kWorldMinY];
    *z = i >= 4 ? box[kWorldMaxZ] : box[kWorldMinZ];
}

uint8_t HitTestBoxCorners(DesignObject* object, HitRecord* record)
{
    for (int corner = 1; corner <= 8; corner++) {
        float x, y, z;
        BoxCorner(object->worldBox, corner, &x, &y, &z);
        if (!HitTestBoxCorner(x, y, z, record)) continue;
        record->cornerHit = 1;
        record->corner = (int16_t)corner;
        record->object = object;
        record->worldPoint[0] = x;
        record->worldPoint[1] = y;
        record->worldPoint[2] = z;
        return 1;
    }
    return 0;
}

// The fill polygon that the drawing of a closed, filled CAD shape keeps:
// int32 x, y pairs in nameBlock with their count in spareValue.
uint8_t HitTestCadFill(DesignObject* object, HitRecord* record)
{
    if (object->kind != kKindCadShape || object->subkind < kSubkindCadLineStyleFirst
        || object->subkind > kSubkindCadLineStyleLast)
        return 0;
    const int32_t* points = (const int32_t*)object->nameBlock;
    int32_t count = object->spareValue;
    if (!points || count < 1) return 0;
    int32_t point[2] = { record->x, record->y };
    if (PointInPolygonXY(point, points, count) != 1) return 0;
    record->fillHit = 1;
    record->object = object;
    return 1;
}

// A whole-object hit; a wall-hung component none of whose first three
// points lies under the test point also counts as an edge hit.
uint8_t HitWholeObject(DesignObject* object, HitRecord* record)
{
    record->pointHit = 1;
    if (object->subkind == kSubkindWallHungComponent) {
        ObjectSegment* s = object->firstSegment;
        int tested = 0;
        bool onPoint = false;
        for (; s && tested < 3; s = s->next, tested++)
            if (HitTestVertex(s, record, 0, 0)) onPoint = true;
        if (tested == 3 && !onPoint) record->edgeHit = 1;
    }
    record->segmentA = object->firstSegment;
    record->object = object;
    return 1;
}

bool ChildIsTested(const DesignObject* child)
{
    if (!KindIn(child->kind, kFilteredChildKinds)) return true;
    const DesignSettings* settings = CurrentDesignSettings();
    return settings && IsObjectInPass(child, settings->shownPlans)
        && child->identifier == kLayoutSheetIdentifier;
}

// The segments of an object's list, in list order; the count is that of
// the real list, whatever segmentCount says. Null when there are none or
// memory runs out.
ObjectSegment** SegmentArray(DesignObject* object, int* count)
{
    int n = 0;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) n++;
    *count = n;
    if (n == 0) return nullptr;
    ObjectSegment** array = (ObjectSegment**)calloc((size_t)n, sizeof(ObjectSegment*));
    if (!array) return nullptr;
    int i = 0;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) array[i++] = s;
    return array;
}

// Several contours of n points each, one after another: the edges of
// neighbouring contours and the rungs between their points.
uint8_t HitTestContours(DesignObject* object, HitRecord* record, int growX, int growY)
{
    int total = 0;
    ObjectSegment** s = SegmentArray(object, &total);
    if (!s) return 0;
    int contours = object->contourCount;
    int n = total / contours;
    uint8_t hit = 0;
    auto edge = [&](int a, int b) {
        return HitTestEdge(object, s[a], s[b], record, growX, growY) != 0;
    };
    for (int j = 0; n > 0 && j + 1 < contours && !hit; j++) {
        int c0 = j * n, c1 = (j + 1) * n;
        for (int k = 0; k + 1 < n && !hit; k++) {
            if (j == 0 && edge(c0 + k, c0 + k + 1)) hit = 1;
            else if (edge(c1 + k, c1 + k + 1)) hit = 1;
            else if (edge(c0 + k, c1 + k)) hit = 1;
        }
        if (hit) break;
        if (object->closed) {
            if (j == 0 && edge(c0 + n - 1, c0)) hit = 1;
            else if (edge(c1 + n - 1, c1)) hit = 1;
        }
        if (!hit && edge(c0 + n - 1, c1 + n - 1)) hit = 1;
    }
    free(s);
    return hit;
}

}  // namespace

uint8_t HitTestAllLayers(FloorLayer* firstFloor, HitRecord* record, uint8_t selectedOnly,
                         const int16_t* kinds, int kindCount)
{
    if (!firstFloor || !record) return 0;
    FloorLayer* floor = firstFloor;
    while (floor->next) floor = floor->next;
    for (;; floor = floor->prev) {
        if (HitTestLayer(floor, record, selectedOnly, kinds, kindCount)) return 1;
        if (floor == firstFloor || !floor->prev) break;
    }
    return 0;
}

uint8_t HitTestLayer(FloorLayer* floor, HitRecord* record, uint8_t selectedOnly,
                     const int16_t* kinds, int kindCount)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!floor || !record || !settings || !floor->shown || !floor->editable
        || !floor->firstObject)
        return 0;
    DesignObject* object = floor->firstObject;
    while (object->next) object = object->next;
    int count = 1;
    for (; object; object = object->prev) {
        if (!IsObjectInPass(object, settings->shownPlans)
            || object->identifier != kLayoutSheetIdentifier)
            continue;
        uint8_t hit = 0;
        if (IsAnySegmentSelected(object) && !IsSegmentEditable(gCurrentTool, object))
            hit = HitTestBoxCorners(object, record);
        if (!hit) hit = HitTestObject(object, record, selectedOnly, kinds, kindCount);
        if (!hit) continue;
        if (count == gHitOrdinal) return 1;
        ClearHitFields(record);
        count++;
    }
    return 0;
}

uint8_t HitTestObject(DesignObject* object, HitRecord* record, uint8_t selectedOnly,
                      const int16_t* kinds, int kindCount)
{
    if (!object || !record || !gCurrentDesign) return 0;
    bool own = !kinds || KindInList(object->kind, kinds, kindCount);
    if (own && selectedOnly && !IsAnySegmentSelected(object)) own = false;
    if (own) {
        float box[4];
        SetEmptyViewBox(box);
        GrowViewBoxByObjectBox(object, 0, box, 0, 1);
        RECT r = { RoundView(box[kBoxLeft]), RoundView(box[kBoxTop]),
                   RoundView(box[kBoxRight]), RoundView(box[kBoxBottom]) };
        GrowRect(&r, EdgeGrow(), 0, 0);
        if (RectHolds(r, record)) {
            if (gCurrentTool != kResizeSegmentTool && IsWholeObject(object))
                return HitWholeObject(object, record);
            if (HitTestOutline(object, record)) return 1;
            if (!selectedOnly && HitTestCadFill(object, record)) return 1;
        }
    }
    if (gCurrentTool == kResizeSegmentTool) return 0;
    for (DesignObject* child = object->firstChild; child; child = child->next) {
        if (!ChildIsTested(child)) continue;
        if (HitTestObject(child, record, selectedOnly, kinds, kindCount)) return 1;
    }
    return 0;
}

uint8_t HitTestOutline(DesignObject* object, HitRecord* record)
{
    if (!object || !record || !object->firstSegment) return 0;
    int growX = 0, growY = 0;
    PenGrow(object, &growX, &growY);
    // A count of 0 or less (a damaged file) is taken as one contour.
    if (object->contourCount > 1) return HitTestContours(object, record, growX, growY);
    ObjectSegment* s = object->firstSegment;
    for (; s->next; s = s->next)
        if (HitTestEdge(object, s, s->next, record, growX, growY)) return 1;
    if (object->closed && HitTestEdge(object, s, object->firstSegment, record, growX, growY))
        return 1;
    return 0;
}

uint8_t HitTestEdge(DesignObject* object, ObjectSegment* segmentA, ObjectSegment* segmentB,
                    HitRecord* record, int growX, int growY)
{
    if (!segmentA || !segmentB || !record) return 0;
    if (!HitTestEdgeLine(segmentA, segmentB, record, growX, growY)) return 0;
    bool eitherSelectable = segmentA->selectable || segmentB->selectable;
    if (gCurrentTool != kResizeSegmentTool) {
        ObjectSegment* ends[2] = { segmentA, segmentB };
        for (ObjectSegment* end : ends) {
            if (!HitTestVertex(end, record, growX, growY)) continue;
            // A point that may not be selected hides the edge under it.
            if (!end->selectable) return 0;
            record->pointHit = 1;
            record->segmentA = end;
            record->object = object;
            memcpy(record->worldPoint, end->point, sizeof(record->worldPoint));
            return 1;
        }
    }
    if (!eitherSelectable) return 0;
    record->edgeHit = 1;
    record->segmentA = segmentA;
    record->segmentB = segmentB;
    record->object = object;
    return 1;
}

uint8_t HitTestEdgeLine(ObjectSegment* segmentA, ObjectSegment* segmentB, HitRecord* record,
                        int growX, int growY)
{
    if (!segmentA || !segmentB || !record) return 0;
    ObjectSegment* p = segmentA;
    ObjectSegment* q = segmentB;
    bool curved = false;
    for (int i = 0; i < 3; i++)
        if (p->outTangent[i] != 0.0f || q->inTangent[i] != 0.0f) curved = true;
    // The Resize Segment tool works on straight edges only.
    if (gCurrentTool == kResizeSegmentTool && curved) return 0;

    int samples = CurrentDesignSettings() ? 2 * CurveStepCount() : 10;
    int ge = EdgeGrow();
    RECT bound;
    SpanControlRectInView(p->point[0], p->outTangent[0], q->inTangent[0], q->point[0],
                          p->point[1], p->outTangent[1], q->inTangent[1], q->point[1],
                          p->point[2], p->outTangent[2], q->inTangent[2], q->point[2], &bound);
    GrowRect(&bound, ge, growX, growY);
    if (!RectHolds(bound, record)) return 0;

    float c[3][4];
    for (int i = 0; i < 3; i++)
        ComputeCubicCoefficients(p->point[i], p->outTangent[i], q->point[i], q->inTangent[i],
                                 &c[i][0], &c[i][1], &c[i][2], &c[i][3]);
    float prevView[3] = {};
    float prevT = 0.0f;
    for (int i = 0; i <= samples; i++) {
        float t = (float)i / (float)samples;
        float t2 = t * t, t3 = t2 * t;
        float world[3], view[3];
        for (int k = 0; k < 3; k++) world[k] = EvaluateCubic(c[k][0], c[k][1], c[k][2], c[k][3],
                                                             t, t2, t3);
        memcpy(view, world, sizeof(view));
        ProjectToView(&view[0], &view[1], &view[2]);
        for (float& v : view) v = ClampView(v);
        if (i > 0) {
            RECT r;
            NormalizeRect(RoundView(prevView[0]), RoundView(prevView[1]), RoundView(view[0]),
                          RoundView(view[1]), &r);
            GrowRect(&r, ge, growX, growY);
            if (RectHolds(r, record)) {
                memcpy(record->samplePrev, prevView, sizeof(prevView));
                memcpy(record->sampleNext, view, sizeof(view));
                record->tPrev = prevT;
                record->tNext = t;
                memcpy(record->worldPoint, world, sizeof(world));
                return 1;
            }
        }
        memcpy(prevView, view, sizeof(view));
        prevT = t;
    }
    return 0;
}

uint8_t HitTestVertex(ObjectSegment* segment, HitRecord* record, int growX, int growY)
{
    if (!segment || !record) return 0;
    float x = segment->point[0], y = segment->point[1], z = segment->point[2];
    ProjectToView(&x, &y, &z);
    LONG vx = RoundView(x), vy = RoundView(y);
    int gp = PointGrow();
    RECT r = { vx, vy, vx, vy };
    GrowRect(&r, gp, growX, growY);
    return RectHolds(r, record) ? 1 : 0;
}

uint8_t HitTestBoxCorner(float x, float y, float z, HitRecord* record)
{
    if (!record) return 0;
    ProjectToView(&x, &y, &z);
    LONG vx = RoundView(x), vy = RoundView(y);
    RECT r = { vx, vy, vx, vy };
    GrowRect(&r, kBoxHandleHalf, 0, 0);
    return RectHolds(r, record) ? 1 : 0;
}
