// Moving, mirroring, scaling, stretching and rotating the points of an
// object in the plane of the current view: the whole-object operations that
// change an object for good, the one-point previews that the plan drawing
// applies to its copies during a gesture, and the arithmetic on a pair of
// coordinates that both share.
#include "model/model.h"

#include <cmath>

namespace {

const double kRadiansToDegrees = 57.29577951308232;
const double kDegreesToRadiansExact = 0.017453292519943295;
const float kPi = 3.14159265358979f;
const float kTwoPi = 6.28318530717959f;

// The mirror command of the Horizontal item; every other command mirrors
// vertically.
const int32_t kMirrorHorizontal = 5363;

// The two coordinates an operation changes in the given view orientation:
// 1 (x, y), 2 (x, z), 3 (z, y). False for any other value.
bool ViewPair(int16_t orientation, int* u, int* v)
{
    switch (orientation) {
    case 1: *u = 0; *v = 1; return true;
    case 2: *u = 0; *v = 2; return true;
    case 3: *u = 2; *v = 1; return true;
    default: return false;
    }
}

// The view pair of the current design; false without settings or for an
// orientation that names none.
bool CurrentViewPair(int* u, int* v)
{
    if (!gCurrentDesign || !gCurrentDesign->settings) return false;
    return ViewPair(gCurrentDesign->settings->viewKind, u, v);
}

bool IsEligible(const ObjectSegment* s)
{
    return s->selected == 1 && s->pinned == 0;
}

// A tangent takes part in a transform only when the view pair of it is not
// all zero.
bool TangentSet(const float* t, int u, int v)
{
    return t[u] != 0.0f || t[v] != 0.0f;
}

// Topography and lot slopes shape the terrain grid.
bool ShapesTerrain(int16_t kind)
{
    return kind == kKindTopography || kind == kKindLotSlope || kind == kKindLotSectionSlope;
}

// The steps every whole-object change ends with.
void AfterChange(DesignObject* object, bool terrain)
{
    UpdateObjectBounds(object);
    ComputePlanarTextureCoords(object);
    ComputePathTextureCoords(object);
    object->surfacesStale = 1;
    if (terrain && ShapesTerrain(object->kind)) gModelHooks.buildTerrainGrid();
}

// Scales a point about (cu, cv) and its set tangents about the origin.
void ScaleSegment(ObjectSegment* s, int u, int v, float cu, float cv, float fu, float fv)
{
    if (TangentSet(s->inTangent, u, v))
        ScalePointAbout(&s->inTangent[u], &s->inTangent[v], 0.0f, 0.0f, fu, fv);
    ScalePointAbout(&s->point[u], &s->point[v], cu, cv, fu, fv);
    if (TangentSet(s->outTangent, u, v))
        ScalePointAbout(&s->outTangent[u], &s->outTangent[v], 0.0f, 0.0f, fu, fv);
}

// Turns a point about (cu, cv) and its set tangents about the origin.
void TurnSegment(ObjectSegment* s, int u, int v, float cu, float cv, float angle)
{
    if (TangentSet(s->inTangent, u, v))
        RotatePointAbout(&s->inTangent[u], &s->inTangent[v], 0.0f, 0.0f, angle);
    RotatePointAbout(&s->point[u], &s->point[v], cu, cv, angle);
    if (TangentSet(s->outTangent, u, v))
        RotatePointAbout(&s->outTangent[u], &s->outTangent[v], 0.0f, 0.0f, angle);
}

// Stretches a point and the tips of its set tangents; each tangent becomes
// its stretched tip minus the stretched point.
void StretchSegment(ObjectSegment* s, int u, int v, float a, float b, float c, float d, float e,
                    float f)
{
    const bool hasIn = TangentSet(s->inTangent, u, v);
    const bool hasOut = TangentSet(s->outTangent, u, v);
    float inU = s->point[u] + s->inTangent[u], inV = s->point[v] + s->inTangent[v];
    float outU = s->point[u] + s->outTangent[u], outV = s->point[v] + s->outTangent[v];
    if (hasIn) StretchPoint(a, b, c, d, &inU, &inV, e, f);
    if (hasOut) StretchPoint(a, b, c, d, &outU, &outV, e, f);
    StretchPoint(a, b, c, d, &s->point[u], &s->point[v], e, f);
    if (hasIn) {
        s->inTangent[u] = inU - s->point[u];
        s->inTangent[v] = inV - s->point[v];
    }
    if (hasOut) {
        s->outTangent[u] = outU - s->point[u];
        s->outTangent[v] = outV - s->point[v];
    }
}

void MoveSegments(DesignObject* object, const TransformRecord* record, bool selectedOnly)
{
    if (!object || !record) return;
    int u = 0, v = 0;
    if (CurrentViewPair(&u, &v)) {
        for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
            if (selectedOnly && !IsEligible(s)) continue;
            OffsetPoint2D(&s->point[u], &s->point[v], record->move[u], record->move[v]);
        }
    }
    AfterChange(object, true);
}

// A freehand roof's rotation after a turn by `degrees`, brought back into
// range once.
float TurnRotation(float rotation, double degrees)
{
    float sum = (float)(rotation + degrees);
    if (sum > 360.0f) sum -= 360.0f;
    else if (sum < 0.0f) sum += 360.0f;
    return sum;
}

void RotateSegments(DesignObject* object, const TransformRecord* record, bool selectedOnly)
{
    if (!object || !record) return;
    int u = 0, v = 0;
    if (CurrentViewPair(&u, &v)) {
        for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
            if (selectedOnly && !IsEligible(s)) continue;
            TurnSegment(s, u, v, record->centre[u], record->centre[v], record->angle);
        }
    }
    AfterChange(object, true);
    if (object->kind == kKindFreehandRoof)
        object->rotation = TurnRotation(object->rotation, record->angle * kRadiansToDegrees);
}

// The previews act on a copy the drawing owns, only with a design that has
// settings and, with the selected-only flag, only on a selected, unpinned
// segment.
bool PreviewPair(const ObjectSegment* segment, const DragRecord* drag, int* u, int* v)
{
    return segment && drag && CurrentViewPair(u, v);
}

bool PreviewSkips(const ObjectSegment* segment, uint32_t flags)
{
    return (flags & kPreviewSelectedOnly) && !IsEligible(segment);
}

}  // namespace

// ---- whole-object operations ------------------------------------------------

void MoveSelectedSegments(DesignObject* object, const TransformRecord* record)
{
    MoveSegments(object, record, true);
}

void MoveAllSegments(DesignObject* object, const TransformRecord* record)
{
    MoveSegments(object, record, false);
}

void MirrorObject(DesignObject* object, int32_t command)
{
    if (!object) return;
    if (object->kind == kKindWall) {
        for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
            MaterialCode material = s->materialA;
            s->materialA = s->materialB;
            s->materialB = material;
            for (int i = 0; i < 2; i++) {
                int16_t percent = s->percentA[i];
                s->percentA[i] = s->percentB[i];
                s->percentB[i] = percent;
            }
            for (int i = 0; i < 3; i++) {
                int16_t color = s->colorA[i];
                s->colorA[i] = s->colorB[i];
                s->colorB[i] = color;
            }
            WallSideRecord* side = s->sideA;
            s->sideA = s->sideB;
            s->sideB = side;
        }
    }
    const bool horizontal = command == kMirrorHorizontal;
    int u = 0, v = 0;
    if (CurrentViewPair(&u, &v)) {
        const int axis = horizontal ? u : v;
        for (ObjectSegment* s = object->firstSegment; s; s = s->next)
            s->point[axis] = -s->point[axis];
    }
    AfterChange(object, true);
    if (object->kind == kKindFreehandRoof) {
        const float a = (float)(object->rotation * kDegreesToRadiansExact);
        float ox = 0.0f, oy = 0.0f;
        PolarOffset(a, 1000.0f, &ox, &oy);
        if (horizontal) oy = -oy;
        else ox = -ox;
        float length = 0.0f;
        object->rotation =
            (float)(DistanceAndAngle(0.0f, 0.0f, ox, oy, &length) * kRadiansToDegrees);
    }
}

void ResizeSelectedSegments(DesignObject* object, const TransformRecord* record)
{
    if (!object || !record) return;
    int u = 0, v = 0;
    if (CurrentViewPair(&u, &v)) {
        for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
            if (!IsEligible(s)) continue;
            ScaleSegment(s, u, v, record->centre[u], record->centre[v], record->scale[u],
                         record->scale[v]);
        }
    }
    AfterChange(object, false);
}

void ResizeByHandle(DesignObject* object, const TransformRecord* record)
{
    if (!object || !record) return;
    int u = 0, v = 0;
    if (CurrentViewPair(&u, &v)) {
        for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
            if (!IsEligible(s)) continue;
            StretchSegment(s, u, v, record->handleStart[u], record->handleStart[v],
                           record->handleNow[u], record->handleNow[v], record->centre[u],
                           record->centre[v]);
        }
    }
    AfterChange(object, false);
}

void RotateSelectedSegments(DesignObject* object, const TransformRecord* record)
{
    RotateSegments(object, record, true);
}

void RotateAllSegments(DesignObject* object, const TransformRecord* record)
{
    RotateSegments(object, record, false);
}

void RotateObjectAbout(DesignObject* object, const TransformRecord* record)
{
    if (!object || !record) return;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next)
        TurnSegment(s, 0, 2, record->centre[0], record->centre[2], record->angle);
    UpdateObjectBounds(object);
}

// ---- previews -----------------------------------------------------------------

void DragSegmentPoint(ObjectSegment* segment, uint32_t flags, const DragRecord* drag)
{
    int u = 0, v = 0;
    if (!PreviewPair(segment, drag, &u, &v)) return;
    float du = ComputeDelta(drag->start[u], drag->current[u]);
    float dv = ComputeDelta(drag->start[v], drag->current[v]);
    if (flags & kPreviewConstrain) {
        if (fabsf(du) <= fabsf(dv)) du = 0.0f;
        else dv = 0.0f;
    }
    if (PreviewSkips(segment, flags)) return;
    OffsetPoint2D(&segment->point[u], &segment->point[v], du, dv);
}

void DragSegmentResize(ObjectSegment* segment, uint32_t flags, const DragRecord* drag)
{
    int u = 0, v = 0;
    if (!PreviewPair(segment, drag, &u, &v)) return;
    // The factors of the view pair; the constraint and the test for nothing
    // to scale follow the pair, so a plan or side view keeps the factor of
    // its second coordinate.
    float fu = ComputeScaleRatio(drag->start[u], drag->current[u], drag->reference[u]);
    float fv = ComputeScaleRatio(drag->start[v], drag->current[v], drag->reference[v]);
    if (flags & kPreviewConstrain) fv = fu;
    if (fu == 1.0f && fv == 1.0f) return;
    if (PreviewSkips(segment, flags)) return;
    ScaleSegment(segment, u, v, drag->reference[u], drag->reference[v], fu, fv);
}

void DragHandleResize(ObjectSegment* segment, uint32_t flags, const DragRecord* drag)
{
    int u = 0, v = 0;
    if (!PreviewPair(segment, drag, &u, &v)) return;
    if (PreviewSkips(segment, flags)) return;
    StretchSegment(segment, u, v, drag->start[u], drag->start[v], drag->current[u],
                   drag->current[v], drag->reference[u], drag->reference[v]);
}

void DragSegmentRotate(ObjectSegment* segment, uint32_t flags, const DragRecord* drag)
{
    int u = 0, v = 0;
    if (!PreviewPair(segment, drag, &u, &v)) return;
    const float angle = ComputeAngleDelta(drag->startAngle, drag->currentAngle);
    if (angle == 0.0f) return;
    if (PreviewSkips(segment, flags)) return;
    TurnSegment(segment, u, v, drag->reference[u], drag->reference[v], angle);
}

// ---- coordinate-pair arithmetic ---------------------------------------------

void OffsetPoint2D(float* u, float* v, float du, float dv)
{
    if (!u || !v) return;
    *u += du;
    *v += dv;
}

float ComputeDelta(float a, float b)
{
    return b - a;
}

void ScalePointAbout(float* u, float* v, float cu, float cv, float fu, float fv)
{
    if (!u || !v) return;
    *u = cu + (*u - cu) * fu;
    *v = cv + (*v - cv) * fv;
}

float ComputeScaleRatio(float a, float b, float c)
{
    const float span = a - c;
    if (span == 0.0f) return 1.0f;
    return (b - c) / span;
}

void StretchPoint(float a, float b, float c, float d, float* u, float* v, float e, float f)
{
    if (!u || !v) return;
    const float du = b != f ? (*v - f) / (b - f) * (c - a) : 0.0f;
    const float dv = a != e ? (*u - e) / (a - e) * (d - b) : 0.0f;
    *u += du;
    *v += dv;
}

void RotatePointAbout(float* u, float* v, float cu, float cv, float angle)
{
    if (!u || !v) return;
    float r = 0.0f;
    const float theta = DistanceAndAngle(cu, cv, *u, *v, &r);
    float du = 0.0f, dv = 0.0f;
    PolarOffset(theta + angle, r, &du, &dv);
    *u = cu + du;
    *v = cv + dv;
}

float ComputeAngleDelta(float a, float b)
{
    if (a > kPi) a -= kTwoPi;
    if (b > kPi) b -= kTwoPi;
    return b - a;
}

// ---- list operations ------------------------------------------------------------

void MoveObjectsInList(DesignObject* first, const TransformRecord* record)
{
    for (DesignObject* object = first; object; object = object->next) {
        SetObjectSelected(object, 1, 0);
        MoveSelectedSegments(object, record);
        SetObjectSelected(object, 2, 0);
    }
}

void RotateObjectsInList(DesignObject* first, const TransformRecord* record)
{
    for (DesignObject* object = first; object; object = object->next) {
        SetObjectSelected(object, 1, 0);
        RotateSelectedSegments(object, record);
        SetObjectSelected(object, 2, 0);
    }
}

void MirrorSelectedInList(DesignObject* first, uint8_t horizontal)
{
    for (DesignObject* object = first; object; object = object->next) {
        SetObjectSelected(object, 1, 0);
        MirrorSelectedSegments(object, horizontal);
        SetObjectSelected(object, 2, 0);
    }
}

void NudgeObjectsInList(DesignObject* first, float distance, int32_t direction)
{
    for (DesignObject* object = first; object; object = object->next) {
        SetObjectSelected(object, 1, 0);
        NudgeSelectedSegments(object, distance, direction);
        SetObjectSelected(object, 2, 0);
    }
}

void MirrorObjectsInList(DesignObject* first, int32_t command)
{
    for (DesignObject* object = first; object; object = object->next)
        MirrorObject(object, command);
}
