// Cubic Hermite spans between outline segments and bicubic Hermite patches.
//
// A span from segment P to its successor Q runs from P's point to Q's point
// with P's out-tangent and Q's in-tangent; it is straight when both tangents
// are zero. Each coordinate is a cubic a3 t^3 + a2 t^2 + a1 t + a0, t in [0, 1].
#include "model/model.h"

#include <windows.h>

#include <cmath>
#include <cstring>

namespace {

// Used when no design or settings are loaded, or when the stored count is below 1. Ten steps give
// a parameter step of 0.1.
const int kDefaultCurveSteps = 10;

// The comparison is exact, with no tolerance: a component of 0.0001 already makes the span a
// curve.
bool TangentIsZero(const float* t)
{
    return t[0] == 0.0f && t[1] == 0.0f && t[2] == 0.0f;
}

// Only the two tangents facing this span count. P's in-tangent and Q's out-tangent shape the
// neighbouring spans.
bool SpanIsStraight(const ObjectSegment* p, const ObjectSegment* q)
{
    return TangentIsZero(p->outTangent) && TangentIsZero(q->inTangent);
}

// View coordinates become 16-bit GDI values: clamped, then + 0.5 truncated.
LONG ViewToInt(float v)
{
    // This test must precede the clamps: NaN fails both comparisons and would reach the integer
    // conversion, whose result is then undefined.
    if (v != v) v = 0.0f;  // NaN from a degenerate camera
    if (v > 32767.0f) v = 32767.0f;
    if (v < -32767.0f) v = -32767.0f;
    // The upper limit survives the added half, since 32767.5 truncates to 32767. The cast
    // truncates toward zero, so 2.6 gives 3 and -2.6 gives -2.
    return (LONG)(int32_t)(v + 0.5f);
}

// Works in place: the three values go in as model coordinates and come out as view coordinates.
// Perspective comes second because it takes the transformed point.
void ProjectControlPoint(float* x, float* y, float* z)
{
    TransformPointToView(x, y, z, gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin,
                         gViewEye[0], gViewEye[1], gViewEye[2], 1);
    if (gViewPerspective) ApplyPerspective(x, y, z, gPerspectiveDistance, 0.0f, 0.0f, 0.0f);
}

}  // namespace

int CurveStepCount()
{
    if (!gCurrentDesign || !gCurrentDesign->settings) return kDefaultCurveSteps;
    int n = gCurrentDesign->settings->curveSteps;
    // A count read from a file may be 0 or negative; sampling loops would then
    // never end, so such a count means the default.
    if (n < 1) return kDefaultCurveSteps;
    return n;
}

// Solves for the cubic with value p0 and slope t0 at t = 0, and value p1 and slope t1 at t = 1.
// For p0 = 0, t0 = 3, p1 = 1, t1 = 0 the coefficients are 1, -3, 3, 0: the value at 1 is 1 - 3 + 3
// = 1 and the slope there is 3 - 6 + 3 = 0.
void ComputeCubicCoefficients(float p0, float t0, float p1, float t1,
                              float* a3, float* a2, float* a1, float* a0)
{
    if (!a3 || !a2 || !a1 || !a0) return;
    *a3 = 2.0f * p0 - 2.0f * p1 + t0 + t1;
    *a2 = -3.0f * p0 + 3.0f * p1 - 2.0f * t0 - t1;
    *a1 = t0;
    *a0 = p0;
}

// Same result with both points before both tangents. All four inputs are floats, so the compiler
// won't catch a call that mixes up the two orders.
void ComputeCubicCoefficientsPQ(float p0, float p1, float t0, float t1,
                                float* a3, float* a2, float* a1, float* a0)
{
    ComputeCubicCoefficients(p0, t0, p1, t1, a3, a2, a1, a0);
}

// The caller supplies the powers so that one set serves several coordinates. t2 and t3 must be the
// square and cube of t; this is not checked.
float EvaluateCubic(float a3, float a2, float a1, float a0, float t, float t2, float t3)
{
    return a3 * t3 + a2 * t2 + a1 * t + a0;
}

// Derivative of EvaluateCubic with respect to t; a0 drops out. With coefficients 1, -3, 3 and t =
// 0.5 it gives 0.75 - 3 + 3 = 0.75.
float EvaluateCubicSlope(float a3, float a2, float a1, float t, float t2)
{
    return 3.0f * a3 * t2 + 2.0f * a2 * t + a1;
}

void ScaledDifference(float a, float b, float k, float* out)
{
    if (!out) return;
    *out = k * (b - a);
}

// Builds one Hermite span for an arc about the origin, from -angle/2 to +angle/2 in radians, so it
// is symmetric about the x axis. The outputs are ordered point, tangent, tangent, point for each
// coordinate.
void ArcToCubicTangents(float angle, float radius,
                        float* p0x, float* t0x, float* t1x, float* p1x,
                        float* p0y, float* t0y, float* t1y, float* p1y)
{
    if (!p0x || !t0x || !t1x || !p1x || !p0y || !t0y || !t1y || !p1y) return;
    float h = angle / 2.0f;
    float ch = cosf(h);
    float sh = sinf(h);
    // The factor 4 puts the middle of the span exactly on the circle: at t = 0.5 the tangents add
    // k/4 to x, and radius * ch + radius * (1 - ch) = radius. For radius 1 and a quarter circle, k
    // is about 1.17.
    float k = 4.0f * radius * (1.0f - ch);
    *p0x = radius * ch;
    *p0y = -radius * sh;
    *p1x = radius * ch;
    *p1y = radius * sh;
    *t0x = k;
    *t1x = -k;
    if (angle == 0.0f) {
        // No sweep: both ends meet at (r, 0) and the span is a point; the
        // tangents' limit is zero (and tan 0 must not be divided by).
        *t0y = 0.0f;
        *t1y = 0.0f;
        return;
    }
    // Dividing by the tangent of the half angle makes each end tangent perpendicular to the radius
    // at that end.
    float across = k / tanf(h);
    *t0y = across;
    *t1y = across;
}

// Only z may be null. A straight span also works, but its points are not evenly spaced in t: at t
// = 0.25 the point has covered 3/16 - 2/64, about 0.156 of the way.
void EvaluateCurvedSegment(ObjectSegment* p, ObjectSegment* q, float t,
                           float* x, float* y, float* z)
{
    if (!p || !q || !x || !y) return;
    float t2 = t * t;
    float t3 = t2 * t;
    float out[3];
    for (int i = 0; i < 3; i++) {
        float a3, a2, a1, a0;
        ComputeCubicCoefficients(p->point[i], p->outTangent[i], q->point[i], q->inTangent[i],
                                 &a3, &a2, &a1, &a0);
        out[i] = EvaluateCubic(a3, a2, a1, a0, t, t2, t3);
    }
    *x = out[0];
    *y = out[1];
    if (z) *z = out[2];
}

float MeasureSpanLength(DesignObject* object, ObjectSegment* p, ObjectSegment* q)
{
    if (!object || !p || !q) return 0.0f;
    // A straight span needs no sampling; its plan length is the distance in coordinates 0 and 2.
    if (SpanIsStraight(p, q))
        return Distance2D(p->point[0], p->point[2], q->point[0], q->point[2]);

    float c[3][4];
    for (int i = 0; i < 3; i++)
        ComputeCubicCoefficients(p->point[i], p->outTangent[i], q->point[i], q->inTangent[i],
                                 &c[i][0], &c[i][1], &c[i][2], &c[i][3]);
    float step = 1.0f / (float)CurveStepCount();
    float length = 0.0f;
    float lastX = 0.0f, lastZ = 0.0f;
    bool first = true;
    // The limit lies above 1 because repeated addition of step can overshoot 1 slightly, and the
    // end point would then be lost. With ten steps there are eleven samples and ten chords; the
    // next t, 1.1, ends the loop.
    for (float t = 0.0f; t <= 1.01f; t += step) {
        float t2 = t * t;
        float t3 = t2 * t;
        float x = EvaluateCubic(c[0][0], c[0][1], c[0][2], c[0][3], t, t2, t3);
        float z = EvaluateCubic(c[2][0], c[2][1], c[2][2], c[2][3], t, t2, t3);
        // The height is part of the span but the length is measured in the plan.
        if (!first) length += Distance2D(lastX, lastZ, x, z);
        first = false;
        lastX = x;
        lastZ = z;
    }
    return length;
}

// Sums the plan lengths of the spans. Zero is also the answer for a null object, a kind not
// listed, a contour count other than one or an empty outline, so callers cannot tell these from a
// true zero length.
float MeasureObjectLength(DesignObject* object)
{
    if (!object) return 0.0f;
    switch (object->kind) {
    case 12: case 21: case 22: case 24: case 25: case 26: case 27: case 38: case 45:
        break;
    default:
        return 0.0f;
    }
    if (object->contourCount != 1 || !object->firstSegment) return 0.0f;
    float length = 0.0f;
    ObjectSegment* s = object->firstSegment;
    // The loop stops on the last segment, not past it, because the closing span below starts from
    // s. The list must end in null even for a closed object.
    for (; s->next; s = s->next) length += MeasureSpanLength(object, s, s->next);
    if (object->closed) length += MeasureSpanLength(object, s, object->firstSegment);
    return length;
}

void SpanControlRectInView(float px, float pOutX, float qInX, float qx,
                           float py, float pOutY, float qInY, float qy,
                           float pz, float pOutZ, float qInZ, float qz, RECT* rect)
{
    if (!rect) return;
    // Q's in-tangent points forward along the span, so it is subtracted to step back from Q. The
    // span's Bezier control points lie a third of the way along these tangents, so before
    // projection the four points' hull encloses the curve.
    float pts[4][3] = {
        { px, py, pz },
        { px + pOutX, py + pOutY, pz + pOutZ },
        { qx - qInX, qy - qInY, qz - qInZ },
        { qx, qy, qz },
    };
    // The points are projected before the extremes are taken, since a rotation can change which
    // point is outermost.
    for (int i = 0; i < 4; i++) ProjectControlPoint(&pts[i][0], &pts[i][1], &pts[i][2]);
    float minX = pts[0][0], maxX = pts[0][0], minY = pts[0][1], maxY = pts[0][1];
    for (int i = 1; i < 4; i++) {
        if (pts[i][0] < minX) minX = pts[i][0];
        if (pts[i][0] > maxX) maxX = pts[i][0];
        if (pts[i][1] < minY) minY = pts[i][1];
        if (pts[i][1] > maxY) maxY = pts[i][1];
    }
    NormalizeRect(ViewToInt(minX), ViewToInt(minY), ViewToInt(maxX), ViewToInt(maxY), rect);
}

float* SetHermiteBasis(float* m)
{
    // Rows stand for t^3, t^2, t and 1, columns for start point, end point, start tangent and end
    // tangent. The numbers must agree with ComputeCubicCoefficients.
    static const float kBasis[16] = {
        2, -2, 1, 1,
        -3, 3, -2, -1,
        0, 0, 1, 0,
        1, 0, 0, 0,
    };
    if (!m) return nullptr;
    memcpy(m, kBasis, sizeof kBasis);
    return m;
}

float* SetHermiteBasisTransposed(float* m)
{
    // Must stay the exact transpose of kBasis: it stands on the right of the geometry matrix and
    // handles the second parameter.
    static const float kBasisT[16] = {
        2, -3, 0, 1,
        -2, 3, 0, 0,
        1, -2, 1, 0,
        1, -1, 0, 0,
    };
    if (!m) return nullptr;
    memcpy(m, kBasisT, sizeof kBasisT);
    return m;
}

void MultiplyMatrix4(const float* a, const float* b, float* out)
{
    if (!a || !b || !out) return;
    // The product is collected locally, so out may be the same array as a or b. Matrices are
    // stored row by row.
    float r[16];
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            float sum = 0.0f;
            for (int k = 0; k < 4; k++) sum += a[4 * i + k] * b[4 * k + j];
            r[4 * i + j] = sum;
        }
    memcpy(out, r, sizeof r);
}

void RowTimesMatrix4(const float* row, const float* m, float* out)
{
    if (!row || !m || !out) return;
    float r[4];
    for (int j = 0; j < 4; j++) {
        float sum = 0.0f;
        for (int k = 0; k < 4; k++) sum += row[k] * m[4 * k + j];
        r[j] = sum;
    }
    memcpy(out, r, sizeof r);
}

float Dot4(const float* a, const float* b)
{
    if (!a || !b) return 0.0f;
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

// Powers run from the cube down to 1, matching the row order of the basis matrices; s = 0.5 gives
// 0.125, 0.25, 0.5, 1.
void SetPatchParameters(float* u, float* v, float s, float t)
{
    if (!u || !v) return;
    u[0] = s * s * s;
    u[1] = s * s;
    u[2] = s;
    u[3] = 1.0f;
    v[0] = t * t * t;
    v[1] = t * t;
    v[2] = t;
    v[3] = 1.0f;
}

// Corners S0, S1, S3, S2 are consecutive points of a closed four-point
// outline: the edge S3-S2 runs backwards, hence its negated tangents.
void LoadPatchGeometryLoop(float* gx, float* gy, float* gz, ObjectSegment* s0,
                           ObjectSegment* s1, ObjectSegment* s2, ObjectSegment* s3)
{
    if (!gx || !gy || !gz || !s0 || !s1 || !s2 || !s3) return;
    float* g[3] = { gx, gy, gz };
    for (int c = 0; c < 3; c++) {
        // s runs down the rows and t along the columns, so S0, S1, S2, S3 sit at (s, t) = (0,0),
        // (0,1), (1,0), (1,1). Top right holds the tangents along t, bottom left those along s,
        // and the twist terms are zero.
        float* m = g[c];
        m[0] = s0->point[c];     m[1] = s1->point[c];     m[2] = s0->outTangent[c];  m[3] = s1->inTangent[c];
        m[4] = s2->point[c];     m[5] = s3->point[c];     m[6] = -s2->inTangent[c];  m[7] = -s3->outTangent[c];
        // The closing edge S2-S0 runs against s, so its two tangents are negated as well, while
        // S1-S3 runs with s and keeps its signs.
        m[8] = -s0->inTangent[c]; m[9] = s1->outTangent[c]; m[10] = 0.0f;           m[11] = 0.0f;
        m[12] = -s2->outTangent[c]; m[13] = s3->inTangent[c]; m[14] = 0.0f;         m[15] = 0.0f;
    }
}

// Corners from two rows of a mesh: the spans S0-S2 and S1-S3 give the
// tangents across, each corner's extra vector the tangent along the row.
void LoadPatchGeometryGrid(float* gx, float* gy, float* gz, ObjectSegment* s0,
                           ObjectSegment* s1, ObjectSegment* s2, ObjectSegment* s3)
{
    if (!gx || !gy || !gz || !s0 || !s1 || !s2 || !s3) return;
    float* g[3] = { gx, gy, gz };
    for (int c = 0; c < 3; c++) {
        float* m = g[c];
        m[0] = s0->point[c];      m[1] = s1->point[c];      m[2] = s0->extra[c];  m[3] = s1->extra[c];
        m[4] = s2->point[c];      m[5] = s3->point[c];      m[6] = s2->extra[c];  m[7] = s3->extra[c];
        // Both spans run in the direction of growing s, so no sign changes here.
        m[8] = s0->outTangent[c]; m[9] = s1->outTangent[c]; m[10] = 0.0f;        m[11] = 0.0f;
        m[12] = s2->inTangent[c]; m[13] = s3->inTangent[c]; m[14] = 0.0f;        m[15] = 0.0f;
    }
}

// Forms m * G * mt for each coordinate, so m and mt must already hold the basis and its transpose.
// The g arrays and work are scratch and are overwritten; the k arrays can then serve many
// evaluations.
void BuildHermitePatchMatrices(float* gx, float* gy, float* gz, const float* m,
                               const float* mt, float* work, float* kx, float* ky, float* kz,
                               ObjectSegment* s0, ObjectSegment* s1, ObjectSegment* s2,
                               ObjectSegment* s3, int grid)
{
    if (!gx || !gy || !gz || !m || !mt || !work || !kx || !ky || !kz ||
        !s0 || !s1 || !s2 || !s3)
        return;
    if (grid)
        LoadPatchGeometryGrid(gx, gy, gz, s0, s1, s2, s3);
    else
        LoadPatchGeometryLoop(gx, gy, gz, s0, s1, s2, s3);
    const float* g[3] = { gx, gy, gz };
    float* k[3] = { kx, ky, kz };
    for (int c = 0; c < 3; c++) {
        MultiplyMatrix4(m, g[c], work);
        MultiplyMatrix4(work, mt, k[c]);
    }
}

// u and v are scratch for the powers of s and t. At s = t = 0 both are (0, 0, 0, 1), which picks
// out k[15], the coordinate of S0.
void EvaluateHermitePatch(const float* kx, const float* ky, const float* kz, float* u,
                          float* v, float s, float t, float* x, float* y, float* z)
{
    if (!kx || !ky || !kz || !u || !v || !x || !y || !z) return;
    SetPatchParameters(u, v, s, t);
    float row[4];
    RowTimesMatrix4(u, kx, row);
    *x = Dot4(row, v);
    RowTimesMatrix4(u, ky, row);
    *y = Dot4(row, v);
    RowTimesMatrix4(u, kz, row);
    *z = Dot4(row, v);
}

// Differentiates the same polynomial for one coordinate. The last row has no s and is absent from
// ds; the last column has no t and is absent from dt.
void HermitePatchPartials(const float* k, float s, float t, float* ds, float* dt)
{
    if (!k || !ds || !dt) return;
    float t2 = t * t;
    float t3 = t2 * t;
    float s2 = s * s;
    float s3 = s2 * s;
    *ds = 3.0f * s2 * (k[0] * t3 + k[1] * t2 + k[2] * t + k[3])
        + 2.0f * s * (k[4] * t3 + k[5] * t2 + k[6] * t + k[7])
        + (k[8] * t3 + k[9] * t2 + k[10] * t + k[11]);
    *dt = s3 * (3.0f * k[0] * t2 + 2.0f * k[1] * t + k[2])
        + s2 * (3.0f * k[4] * t2 + 2.0f * k[5] * t + k[6])
        + s * (3.0f * k[8] * t2 + 2.0f * k[9] * t + k[10])
        + (3.0f * k[12] * t2 + 2.0f * k[13] * t + k[14]);
}

void HermitePatchNormal(const float* kx, const float* ky, const float* kz, float s, float t,
                        float* nx, float* ny, float* nz)
{
    if (!kx || !ky || !kz || !nx || !ny || !nz) return;
    // The partials are taken a little inside the patch from (s, t).
    float ds[3], dt[3];
    // At a corner with zero tangents the partials vanish and give no normal; at (0, 0) the offset
    // samples (0.01, 0.01) instead.
    HermitePatchPartials(kx, s + 0.01f, t + 0.01f, &ds[0], &dt[0]);
    HermitePatchPartials(ky, s + 0.01f, t + 0.01f, &ds[1], &dt[1]);
    HermitePatchPartials(kz, s + 0.01f, t + 0.01f, &ds[2], &dt[2]);
    float n[3];
    // The order ds, dt fixes the side the normal points to; swapping them reverses it. The cross
    // product is not scaled to unit length here.
    CrossToView(ds, dt, n);
    *nx = n[0];
    *ny = n[1];
    *nz = n[2];
}

void CrossToView(const float* a, const float* b, float* n)
{
    if (!a || !b || !n) return;
    // Locals keep the inputs intact until all three components are done, so n may share storage
    // with a or b. Parallel or zero inputs give a zero vector before the transform.
    float x = a[1] * b[2] - a[2] * b[1];
    float y = a[2] * b[0] - a[0] * b[2];
    float z = a[0] * b[1] - a[1] * b[0];
    n[0] = x;
    n[1] = y;
    n[2] = z;
    VectorToView(&n[0], &n[1], &n[2]);
}

// Uses the same view globals as ProjectControlPoint but passes 0 as the last argument, and never
// applies perspective.
void VectorToView(float* x, float* y, float* z)
{
    TransformPointToView(x, y, z, gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin,
                         gViewEye[0], gViewEye[1], gViewEye[2], 0);
}
