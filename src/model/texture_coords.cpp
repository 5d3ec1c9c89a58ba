// Texture coordinates for the 3D builder: the planar pass projects an
// outline onto the coordinate plane that suits it and stores each point's
// place in that plane as u and v in 0..1; the path pass stores, for objects
// made of several contours, each point's distance along its contour and the
// contour's length.
#include "model/model.h"

#include <cstdlib>

namespace {

// Degrees to radians as the roof-piece turn uses it.
const float kDegreesToRadians = 0.017453292f;

// Coordinates of a point in the pass's working frame: the stored point, or,
// for the kinds that are measured turned, a turned copy of it.
struct PlanarPoint {
    float c[3];
};

// The working copy of one point: turned in the plan pair about (cx, cz) by
// `angle` the way RotateObjectAbout turns the object, without touching it.
PlanarPoint TurnedCopy(const ObjectSegment* s, bool turn, float angle, float cx, float cz)
{
    PlanarPoint p;
    p.c[0] = s->point[0];
    p.c[1] = s->point[1];
    p.c[2] = s->point[2];
    if (turn) RotatePointAbout(&p.c[0], &p.c[2], cx, cz, angle);
    return p;
}

// The roof-plane turn: the direction in the plan from the highest point H to
// the highest of the points that did not replace H at their turn. False
// when the outline has no such pair.
bool FindRidgeAngle(const DesignObject* object, float* angle)
{
    const ObjectSegment* high = nullptr;
    const ObjectSegment* second = nullptr;
    for (const ObjectSegment* s = object->firstSegment; s; s = s->next) {
        if (!high || s->point[1] > high->point[1]) {
            high = s;
        } else if (!second || s->point[1] > second->point[1]) {
            second = s;
        }
    }
    if (!high || !second) return false;
    float length = 0.0f;
    *angle = DistanceAndAngle(high->point[0], high->point[2], second->point[0],
                              second->point[2], &length);
    return true;
}

// A span measured straight when the start's out-tangent and the end's
// in-tangent are all zero, along the curve otherwise.
float MeasureContourSpan(ObjectSegment* p, ObjectSegment* q)
{
    if (IsStraightEdge(p, q))
        return Distance3D(p->point[0], p->point[1], p->point[2], q->point[0], q->point[1],
                          q->point[2]);
    return MeasureCurvedSpan(p, q);
}

// The walk of one contour: the sum after `k` spans, the contour's closing
// span included from k = n - 1 on. With `prefix` (n floats) it stores what
// k = 0, 1, ..., n - 1 would give one by one.
float WalkContour(DesignObject* object, uint8_t third, int32_t k, float* prefix)
{
    if (!object || object->contourCount <= 1) return 0.0f;
    const int32_t n = object->segmentCount / object->contourCount;
    if (n <= 1) return 0.0f;
    ObjectSegment* s = object->firstSegment;
    if (third && object->contourCount == 3) {
        for (int32_t i = 0; i < 2 * n && s; i++) s = s->next;
    }
    if (!s) return 0.0f;
    float length = 0.0f;
    int32_t spans = 0;
    if (prefix) prefix[0] = 0.0f;
    // A list shorter than its counts ends the walk early.
    while (spans < n - 1 && spans < k && s->next) {
        length += MeasureContourSpan(s, s->next);
        s = s->next;
        spans++;
        if (prefix) prefix[spans] = length;
    }
    if (prefix) {
        for (int32_t i = spans + 1; i < n; i++) prefix[i] = length;
    }
    // A closed object's contour runs back to the object's first point when
    // another contour follows it in the list.
    if (k >= n - 1 && spans == n - 1 && object->closed && s->next) {
        length += MeasureContourSpan(s, object->firstSegment);
        if (prefix) prefix[n - 1] = length;
    }
    return length;
}

}  // namespace

void ComputePlanarTextureCoords(DesignObject* object)
{
    if (!object || !gCurrentDesign || !gCurrentDesign->settings) return;
    if (object->contourCount <= 0 || !object->firstSegment) return;
    int32_t n = object->segmentCount / object->contourCount;
    if (n < 1) return;
    const DesignSettings* settings = gCurrentDesign->settings;
    const float cx = settings->viewReference[0];
    const float cz = settings->viewReference[2];

    // Roof planes and roof pieces are measured turned. The turn is applied
    // to copies of the points, so the stored outline never moves: turning it
    // and back in place would leave it a little off on every pass.
    bool turn = false;
    float angle = 0.0f;
    int16_t axis = 0;
    const int16_t kind = object->kind;
    if (kind == kKindRoofPlaneA || kind == kKindRoofPlaneC) {
        float w = 0.0f;
        if (FindRidgeAngle(object, &w) && w != 0.0f) {
            turn = true;
            angle = -w;
        }
        axis = 1;
    } else if (kind == kKindInternal59) {
        float w = (270.0f - object->rotation) * kDegreesToRadians;
        if (w != 0.0f) {
            turn = true;
            angle = w;
        }
        axis = 2;
    }

    // The extent of the first contour.
    float lo[3], hi[3];
    {
        PlanarPoint p = TurnedCopy(object->firstSegment, turn, angle, cx, cz);
        for (int c = 0; c < 3; c++) lo[c] = hi[c] = p.c[c];
    }
    int32_t i = 0;
    for (ObjectSegment* s = object->firstSegment; s && i < n; s = s->next, i++) {
        PlanarPoint p = TurnedCopy(s, turn, angle, cx, cz);
        for (int c = 0; c < 3; c++) {
            if (p.c[c] < lo[c]) lo[c] = p.c[c];
            if (p.c[c] > hi[c]) hi[c] = p.c[c];
        }
    }
    const float dx = hi[0] - lo[0];
    const float dy = hi[1] - lo[1];
    const float dz = hi[2] - lo[2];

    if (axis == 0) axis = PlanarTextureAxis(kind, dx, dy, dz);

    int cu, cv;
    StorePlanarExtents(object, axis, lo, hi, &cu, &cv);
    const float du = hi[cu] - lo[cu];
    const float dv = hi[cv] - lo[cv];
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
        PlanarPoint p = TurnedCopy(s, turn, angle, cx, cz);
        s->u = PlanarTextureValue(p.c[cu], lo[cu], du);
        s->v = PlanarTextureValue(p.c[cv], lo[cv], dv);
    }
}

void StorePlanarExtents(DesignObject* object, int16_t axis, const float lo[3], const float hi[3],
                        int* cu, int* cv)
{
    *cu = 0;
    *cv = 1;
    if (axis == 2) *cv = 2;
    else if (axis == 3) *cu = 2;
    const float extents[4] = { lo[*cv], lo[*cu], hi[*cv], hi[*cu] };
    for (int k = 0; k < 4; k++) {
        object->textureExtentsA[k] = extents[k];
        object->textureExtentsB[k] = extents[k];
    }
    object->textureAxis = axis;
}

int16_t PlanarTextureAxis(int16_t kind, float dx, float dy, float dz)
{
    // The flattest direction of the outline is the one left out.
    if (kind == kKindRoofPlaneB || kind == kKindStairPartFirst) return dx > dz ? 1 : 3;
    if (dx == dz && dy != 0.0f) return 1;
    if (dy <= dx && dy <= dz) return 2;
    if (dz <= dx && dz <= dy) return 1;
    if (dx <= dz && dx <= dy) return 3;
    return 2;
}

void ComputePathTextureCoords(DesignObject* object)
{
    if (!object) return;
    const int32_t c = object->contourCount;
    if (c < 2) return;
    const int32_t n = object->segmentCount / c;
    if (n < 2) return;

    // The running lengths along the first contour and, for exactly three
    // contours, along the third: MeasureContourLengthTo for every k at once.
    // Generated pieces have a handful of points each and are made by the
    // thousand, so short contours keep their lengths on the stack rather
    // than in two heap blocks per object.
    const int32_t kStackLengths = 32;
    float stackLengths[2 * kStackLengths] = {};
    float* heapLengths = nullptr;
    float* first = stackLengths;
    if (n > kStackLengths) {
        heapLengths = (float*)calloc(2 * (size_t)n, sizeof(float));
        if (!heapLengths) return;
        first = heapLengths;
    }
    float* third = first + n;
    const float l1 = WalkContour(object, 0, n, first);
    float l2 = l1;
    const float* later = first;
    if (c == 3) {
        l2 = WalkContour(object, 1, n, third);
        later = third;
    }

    int32_t k = 1;
    int32_t j = 1;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
        s->scaleV = j > 2 ? l2 : l1;
        s->scaleU = j > 2 ? later[k - 1] : first[k - 1];
        if (++k > n) {
            k = 1;
            j++;
        }
    }
    free(heapLengths);
}

float MeasureContourLength(DesignObject* object, uint8_t third)
{
    if (!object || object->contourCount <= 1) return 0.0f;
    return WalkContour(object, third, object->segmentCount / object->contourCount, nullptr);
}

float MeasureContourLengthTo(DesignObject* object, int32_t k, uint8_t third)
{
    if (k <= 0) return 0.0f;
    return WalkContour(object, third, k, nullptr);
}

float MeasureCurvedSpan(ObjectSegment* p, ObjectSegment* q)
{
    if (!p || !q || !gCurrentDesign || !gCurrentDesign->settings) return 0.0f;
    const int steps = CurveStepCount();
    float gx[16], gy[16], gz[16], m[16], mt[16], work[16], kx[16], ky[16], kz[16];
    SetHermiteBasis(m);
    SetHermiteBasisTransposed(mt);
    // Corners P, P, Q, Q in the grid layout: along the first parameter the
    // patch is the span from P with P's out-tangent to Q with Q's in-tangent.
    BuildHermitePatchMatrices(gx, gy, gz, m, mt, work, kx, ky, kz, p, p, q, q, 1);
    float uRow[4], vRow[4];
    float lastX = 0.0f, lastY = 0.0f, lastZ = 0.0f;
    EvaluateHermitePatch(kx, ky, kz, uRow, vRow, 0.0f, 0.0f, &lastX, &lastY, &lastZ);
    float length = 0.0f;
    for (int i = 0; i < steps; i++) {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        EvaluateHermitePatch(kx, ky, kz, uRow, vRow, (float)(i + 1) / (float)steps, 0.0f, &x,
                             &y, &z);
        length += Distance3D(lastX, lastY, lastZ, x, y, z);
        lastX = x;
        lastY = y;
        lastZ = z;
    }
    return length;
}
