// Cubic Hermite spans between segments, span and outline lengths, the view
// rectangle of a span, and bicubic Hermite patches.
#include <gtest/gtest.h>

#include "model/model.h"
#include "support/design_fixture.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Checks the model's curve code against values worked out by hand, from the coefficients of a
// single axis up to whole patches. Chain supplies linked segments for the length tests, and Patch
// supplies four corner segments with their matrices for the patch tests. Tests that change the
// settings or the view globals create a CurrentDesign first, so that the changes end with the
// test. A Patch has to be built before it is evaluated, since its coefficient matrices start out
// unset.
const float kPi = 3.14159265f;

// A current design with plain settings; the camera globals are put back
// afterwards.
using CurrentDesign = testing_support::ScopedCurrentDesign;

void SetVec(float* v, float x, float y, float z)
{
    v[0] = x;
    v[1] = y;
    v[2] = z;
}

// An object of the kind with a chain of segments at the given points.
struct Chain {
    DesignObject object{};
    std::vector<ObjectSegment> segments;
    // The vector gets its full size before the loop runs, because owner, prev, next and
    // firstSegment hold addresses inside this Chain. Adding segments later could move them, and a
    // copied Chain would still point into the one it came from.
    Chain(int16_t kind, std::vector<std::array<float, 3>> pts, bool closed) : segments(pts.size())
    {
        object.kind = kind;
        object.closed = closed ? 1 : 0;
        object.contourCount = 1;
        for (size_t i = 0; i < pts.size(); i++) {
            SetVec(segments[i].point, pts[i][0], pts[i][1], pts[i][2]);
            segments[i].owner = &object;
            segments[i].prev = i ? &segments[i - 1] : nullptr;
            // The last segment keeps a null next even in a closed chain; only object.closed tells
            // that one more span leads back to the first segment.
            segments[i].next = i + 1 < pts.size() ? &segments[i + 1] : nullptr;
        }
        object.firstSegment = pts.empty() ? nullptr : &segments[0];
        object.segmentCount = (int32_t)pts.size();
    }
};

TEST(Curves, CoefficientsAndEvaluation)
{
    float a3, a2, a1, a0;
    // From 0 to 1 with both tangents 1 the curve is simply x = t, so a1 is the one coefficient
    // that is not zero.
    ComputeCubicCoefficients(0, 1, 1, 1, &a3, &a2, &a1, &a0);
    EXPECT_EQ(a3, 0.0f);
    EXPECT_EQ(a2, 0.0f);
    EXPECT_EQ(a1, 1.0f);
    EXPECT_EQ(a0, 0.0f);

    struct Case { float p0, t0, p1, t1; } cases[] = {
        { 0, 1, 1, 1 }, { 2, -3, 7, 4 }, { -5, 0, 5, 0 }, { 1, 10, 1, -10 },
    };
    for (const Case& c : cases) {
        // For P0 = 2, T0 = -3, P1 = 7, T1 = 4 the cubic is -9t^3 + 17t^2 - 3t + 2: its value at 1
        // is 7 and its slope there is -27 + 34 - 3 = 4.
        ComputeCubicCoefficients(c.p0, c.t0, c.p1, c.t1, &a3, &a2, &a1, &a0);
        float b3, b2, b1, b0;
        // The PQ variant takes both points and then both tangents, while the other takes each
        // point with its tangent. The comparison below is exact, with no allowance for rounding.
        ComputeCubicCoefficientsPQ(c.p0, c.p1, c.t0, c.t1, &b3, &b2, &b1, &b0);
        EXPECT_TRUE(a3 == b3 && a2 == b2 && a1 == b1 && a0 == b0);
        // The caller passes t, t^2 and t^3 itself. At 0 and 1 the powers are equal, so a wrong
        // order would go unnoticed here; the arc test evaluates at 0.5, 0.25, 0.125 and would
        // catch it.
        EXPECT_FLOAT_EQ(EvaluateCubic(a3, a2, a1, a0, 0, 0, 0), c.p0);
        EXPECT_FLOAT_EQ(EvaluateCubic(a3, a2, a1, a0, 1, 1, 1), c.p1);
        EXPECT_FLOAT_EQ(EvaluateCubicSlope(a3, a2, a1, 0, 0), c.t0);
        EXPECT_FLOAT_EQ(EvaluateCubicSlope(a3, a2, a1, 1, 1), c.t1);
    }

    float out = 0;
    // 0.25 * (10 - 2) = 2. The second call shows that the result pointer may be null.
    ScaledDifference(2, 10, 0.25f, &out);
    EXPECT_FLOAT_EQ(out, 2.0f);
    ScaledDifference(2, 10, 0.25f, nullptr);
}

TEST(Curves, ArcTangentsFollowTheCircle)
{
    float p0x, t0x, t1x, p1x, p0y, t0y, t1y, p1y;
    // The sweep is centred on the x axis, so a quarter circle runs from -45 to +45 degrees and its
    // ends lie at 10 * cos 45 = 7.0711. For each axis the outputs come as P0, T0, T1, P1.
    ArcToCubicTangents(kPi / 2, 10, &p0x, &t0x, &t1x, &p1x, &p0y, &t0y, &t1y, &p1y);
    EXPECT_NEAR(p0x, 7.0711f, 1e-4);
    EXPECT_NEAR(p0y, -7.0711f, 1e-4);
    EXPECT_NEAR(p1x, 7.0711f, 1e-4);
    EXPECT_NEAR(p1y, 7.0711f, 1e-4);
    // The tangent length that puts the middle of the span on the circle is 4 * r * tan(sweep / 4)
    // = 40 * tan 22.5 degrees = 16.569.
    EXPECT_NEAR(hypotf(t0x, t0y), 16.569f, 1e-3);
    EXPECT_NEAR(hypotf(t1x, t1y), 16.569f, 1e-3);
    EXPECT_NEAR(t0x * p0x + t0y * p0y, 0.0f, 1e-3);   // perpendicular to the radius
    EXPECT_NEAR(t1x * p1x + t1y * p1y, 0.0f, 1e-3);
    // The middle of the span lies on the circle.
    float a3, a2, a1, a0;
    // The coefficients want P0, T0, P1, T1, so the arc's last two outputs change places. At t =
    // 0.5 the x value is 7.0711 + (11.716 + 11.716) / 8 = 10.
    ComputeCubicCoefficients(p0x, t0x, p1x, t1x, &a3, &a2, &a1, &a0);
    EXPECT_NEAR(EvaluateCubic(a3, a2, a1, a0, 0.5f, 0.25f, 0.125f), 10.0f, 1e-3);
}

TEST(Curves, ArcOfNoSweepIsAPoint)
{
    float v[8];
    // The filler shows that each of the eight outputs is written, even when there is no arc to
    // build.
    for (float& f : v) f = -99;
    ArcToCubicTangents(0, 10, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
    // A formula that divides by the sweep or its sine would give NaN or infinity at zero.
    for (float f : v) EXPECT_TRUE(std::isfinite(f));
    EXPECT_EQ(v[0], 10.0f);  // P0 = P1 = (r, 0)
    EXPECT_EQ(v[3], 10.0f);
    EXPECT_EQ(v[4], 0.0f);
    EXPECT_EQ(v[7], 0.0f);
    EXPECT_EQ(v[1], 0.0f);   // both tangents zero
    EXPECT_EQ(v[2], 0.0f);
    EXPECT_EQ(v[5], 0.0f);
    EXPECT_EQ(v[6], 0.0f);
}

TEST(Curves, EvaluateCurvedSegmentRunsFromPToQ)
{
    ObjectSegment p{}, q{};
    SetVec(p.point, 1, 2, 3);
    SetVec(q.point, 11, -4, 9);
    SetVec(p.outTangent, 5, 0, -7);
    SetVec(q.inTangent, 2, 8, 1);
    float x, y, z;
    // A span uses the out tangent of its first segment and the in tangent of its second; the other
    // two tangents have no part in it.
    EvaluateCurvedSegment(&p, &q, 0, &x, &y, &z);
    EXPECT_FLOAT_EQ(x, 1); EXPECT_FLOAT_EQ(y, 2); EXPECT_FLOAT_EQ(z, 3);
    EvaluateCurvedSegment(&p, &q, 1, &x, &y, &z);
    EXPECT_FLOAT_EQ(x, 11); EXPECT_FLOAT_EQ(y, -4); EXPECT_FLOAT_EQ(z, 9);
    // Straight span: the middle is the midpoint; z may be left out.
    SetVec(p.outTangent, 0, 0, 0);
    SetVec(q.inTangent, 0, 0, 0);
    x = y = 0;
    EvaluateCurvedSegment(&p, &q, 0.5f, &x, &y, nullptr);
    EXPECT_FLOAT_EQ(x, 6);
    EXPECT_FLOAT_EQ(y, -1);
    // With a missing segment or a missing y output nothing is written, so x has to keep its 77
    // through both calls.
    x = 77;
    EvaluateCurvedSegment(&p, nullptr, 0.5f, &x, &y, &z);
    EvaluateCurvedSegment(&p, &q, 0.5f, &x, nullptr, &z);
    EXPECT_EQ(x, 77.0f);
}

TEST(Curves, CurveStepsComeFromTheDesign)
{
    // This must come before the CurrentDesign below, which would supply a step count of its own.
    EXPECT_EQ(CurveStepCount(), 10);   // no current design
    CurrentDesign design;
    struct Case { int16_t stored; int used; } cases[] = {
        { 10, 10 }, { 4, 4 }, { 1, 1 },
        { 0, 10 }, { -3, 10 },  // a damaged value would make sampling loops endless
    };
    for (const Case& c : cases) {
        design.settings->curveSteps = c.stored;
        EXPECT_EQ(CurveStepCount(), c.used) << c.stored;
    }
}

TEST(Curves, SpanLengthsInThePlan)
{
    CurrentDesign design;
    Chain c(12, { { 0, 5, 0 }, { 3, 9, 4 } }, false);
    ObjectSegment* p = &c.segments[0];
    ObjectSegment* q = &c.segments[1];
    // Only x and z are measured: sqrt(3 * 3 + 4 * 4) = 5. With the height difference of 4 it would
    // be 6.4.
    EXPECT_FLOAT_EQ(MeasureSpanLength(&c.object, p, q), 5.0f);  // height does not count

    // A "curved" span whose tangents are the chord runs straight at constant
    // speed, so the sampled length is the chord too.
    SetVec(p->outTangent, 3, 4, 4);
    SetVec(q->inTangent, 3, 4, 4);
    EXPECT_NEAR(MeasureSpanLength(&c.object, p, q), 5.0f, 1e-4);

    // A quarter circle of radius 10 sampled in 10 steps is a little short of 5 pi.
    float v[8];
    ArcToCubicTangents(kPi / 2, 10, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
    SetVec(p->point, v[0], 0, v[4]);
    SetVec(p->outTangent, v[1], 0, v[5]);
    SetVec(q->inTangent, v[2], 0, v[6]);
    SetVec(q->point, v[3], 0, v[7]);
    float arc = MeasureSpanLength(&c.object, p, q);
    // The exact arc is 15.708. Ten chords of 9 degrees each add up to 10 * 20 * sin 4.5 degrees =
    // 15.69, which the two bounds enclose.
    EXPECT_GT(arc, 15.6f);
    EXPECT_LT(arc, 15.72f);

    // Curve steps that cannot sample still give a length and do not hang.
    design.settings->curveSteps = -1;
    // A count of -1 falls back to 10 steps, so the result matches the earlier one.
    EXPECT_NEAR(MeasureSpanLength(&c.object, p, q), arc, 1e-4);

    EXPECT_EQ(MeasureSpanLength(nullptr, p, q), 0.0f);
    EXPECT_EQ(MeasureSpanLength(&c.object, nullptr, q), 0.0f);
    EXPECT_EQ(MeasureSpanLength(&c.object, p, nullptr), 0.0f);
}

TEST(Curves, ObjectLengths)
{
    CurrentDesign design;
    // Each side is 10 long: three spans make 30, and the closing span brings a closed outline to
    // 40.
    std::vector<std::array<float, 3>> square = { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 0, 10 }, { 0, 0, 10 } };
    struct Case { int16_t kind; bool closed; int16_t contours; float length; } cases[] = {
        { 12, true, 1, 40 },   // closed wall
        { 12, false, 1, 30 },  // open wall
        { 25, true, 1, 40 },   // fence
        { 45, false, 1, 30 },  // railing
        { 21, false, 1, 30 }, { 22, false, 1, 30 }, { 24, false, 1, 30 },
        { 26, false, 1, 30 }, { 27, false, 1, 30 }, { 38, false, 1, 30 },
        { 12, true, 2, 0 },    // two contours
        { 6, false, 1, 0 },    // a CAD line is not measured
        { 13, true, 1, 0 },    // nor a floor
    };
    for (const Case& k : cases) {
        Chain c(k.kind, square, k.closed);
        // Chain sets one contour, so the count of the case has to be put in afterwards.
        c.object.contourCount = k.contours;
        EXPECT_FLOAT_EQ(MeasureObjectLength(&c.object), k.length) << k.kind;
    }
    // Closed but empty: there is no first segment to close the outline to, and the length is 0.
    Chain none(12, {}, true);
    EXPECT_EQ(MeasureObjectLength(&none.object), 0.0f);
    EXPECT_EQ(MeasureObjectLength(nullptr), 0.0f);
}

TEST(Curves, SpanControlRectangleInTheTopView)
{
    CurrentDesign design;
    // Looking straight down, plan x becomes the horizontal screen coordinate and plan z the
    // vertical one.
    SetUpViewCamera(90, 0, &gViewTiltCos, &gViewTiltSin, &gViewTurnCos, &gViewTurnSin, 0);
    SetVec(gViewEye, 0, -96, 0);
    gViewPerspective = 0;

    // Tangents are offsets from their points, added at full length. In the straight case zero
    // tangents leave the box at the two points; read as positions they would pull its left edge to
    // 0. Far values end at -32766 and 32767, which fits a limit of 32767 either way before the 0.5
    // is added.
    struct Case {
        const char* what;
        float zoom;
        float p[3], out[3], in[3], q[3];
        LONG left, top, right, bottom;
    } cases[] = {
        { "straight", 1, { 10, 0, 20 }, { 0, 0, 0 }, { 0, 0, 0 }, { 30, 0, 5 }, 10, 5, 30, 20 },
        // + 0.5 and truncation toward zero: -8 becomes -7.
        { "control points count", 1, { 0, 0, 0 }, { -8, 0, 40 }, { 0, 0, 0 }, { 20, 0, 10 },
          -7, 0, 20, 40 },
        { "beyond 40000", 1, { 0, 0, 0 }, { 45000, 0, -50000 }, { 0, 0, 0 }, { 100, 0, 100 },
          0, -32766, 32767, 100 },
        { "negative rounding", 1, { -10.7f, 0, -3.2f }, { 0, 0, 0 }, { 0, 0, 0 }, { 4.6f, 0, 2.4f },
          -10, -2, 5, 2 },
        { "zoomed", 0.5f, { 10, 0, 20 }, { 0, 0, 0 }, { 0, 0, 0 }, { 30, 0, 6 }, 5, 3, 15, 10 },
    };
    for (const Case& c : cases) {
        design.settings->viewZoom = c.zoom;
        // The rectangle starts with other values because the call must replace it, not extend it:
        // merged with the old one, the straight case would have left = 1 instead of 10.
        RECT r = { 1, 2, 3, 4 };
        // The arguments are grouped by axis, first x, then y, then z, each as P, out tangent, in
        // tangent, Q.
        SpanControlRectInView(c.p[0], c.out[0], c.in[0], c.q[0], c.p[1], c.out[1], c.in[1], c.q[1],
                              c.p[2], c.out[2], c.in[2], c.q[2], &r);
        EXPECT_EQ(r.left, c.left) << c.what;
        EXPECT_EQ(r.top, c.top) << c.what;
        EXPECT_EQ(r.right, c.right) << c.what;
        EXPECT_EQ(r.bottom, c.bottom) << c.what;
    }
}

TEST(Curves, SpanControlRectangleInPerspective)
{
    CurrentDesign design;
    SetUpViewCamera(90, 0, &gViewTiltCos, &gViewTiltSin, &gViewTurnCos, &gViewTurnSin, 0);
    SetVec(gViewEye, 0, -96, 0);
    gViewPerspective = 1;
    // (10, 0, 20) scaled by 6 and seen from 576 below the eye: divided by 1.96.
    RECT r{};
    SpanControlRectInView(10, 0, 0, 10, 0, 0, 0, 0, 20, 0, 0, 20, &r);
    // 10 * 6 / 1.96 = 30.6 and 20 * 6 / 1.96 = 61.2; adding 0.5 and truncating gives 31 and 61.
    // Both ends coincide and the tangents are zero, so the rectangle shrinks to one point.
    EXPECT_EQ(r.left, 31);
    EXPECT_EQ(r.right, 31);
    EXPECT_EQ(r.top, 61);
    EXPECT_EQ(r.bottom, 61);
}

TEST(Curves, MatrixHelpers)
{
    float m[16], mt[16], prod[16];
    EXPECT_EQ(SetHermiteBasis(m), m);
    EXPECT_EQ(SetHermiteBasisTransposed(mt), mt);
    EXPECT_EQ(SetHermiteBasis(nullptr), nullptr);
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) EXPECT_EQ(m[4 * i + j], mt[4 * j + i]);
    float identity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    MultiplyMatrix4(m, identity, prod);
    EXPECT_EQ(0, memcmp(prod, m, sizeof m));
    // In place: out may be one of the inputs.
    memcpy(prod, m, sizeof m);
    // The product must not overwrite an element that later sums still read. A bytewise comparison
    // is fine, as the entries are small whole numbers that floats hold exactly.
    MultiplyMatrix4(prod, identity, prod);
    EXPECT_EQ(0, memcmp(prod, m, sizeof m));

    float row[4] = { 1, 2, 3, 4 }, out[4];
    RowTimesMatrix4(row, m, out);
    // Each output is the row times one column of the matrix. The first column is 2, -3, 0, 1,
    // giving 1 * 2 - 2 * 3 + 3 * 0 + 4 * 1 = 0.
    EXPECT_FLOAT_EQ(out[0], 2 - 6 + 0 + 4);
    EXPECT_FLOAT_EQ(out[1], -2 + 6);
    EXPECT_FLOAT_EQ(out[2], 1 - 4 + 3);
    EXPECT_FLOAT_EQ(out[3], 1 - 2);
    EXPECT_FLOAT_EQ(Dot4(row, row), 30);
    EXPECT_EQ(Dot4(row, nullptr), 0.0f);

    float u[4], v[4];
    // The powers run from the cube down to 1, in step with the rows of the basis matrix.
    SetPatchParameters(u, v, 2, 3);
    EXPECT_TRUE(u[0] == 8 && u[1] == 4 && u[2] == 2 && u[3] == 1);
    EXPECT_TRUE(v[0] == 27 && v[1] == 9 && v[2] == 3 && v[3] == 1);
}

// Four corner segments with the matrices and work space for one patch. Build fills kx, ky and kz,
// one coefficient matrix per axis, and Eval reads them, so Build has to run first and again after
// any change to a segment.
struct Patch {
    ObjectSegment s[4] = {};
    float m[16], mt[16], work[16], gx[16], gy[16], gz[16], kx[16], ky[16], kz[16];
    Patch()
    {
        SetVec(s[0].point, 0, 1, 0);
        SetVec(s[1].point, 10, 2, 1);
        SetVec(s[2].point, 1, 0, 12);
        SetVec(s[3].point, 11, 4, 10);
        for (int i = 0; i < 4; i++) {
            // The x parts of each kind of vector differ from segment to segment, so taking a
            // tangent from the wrong corner changes the result.
            SetVec(s[i].inTangent, 1.0f + i, 0.5f * i, -2.0f + i);
            SetVec(s[i].outTangent, 3.0f - i, 1.0f, 0.25f * i);
            SetVec(s[i].extra, -1.0f * i, 2.0f, 1.5f);
        }
        SetHermiteBasis(m);
        SetHermiteBasisTransposed(mt);
    }
    void Build(int grid)
    {
        // grid picks where the edge tangents come from: 0 treats the four segments as one loop, 1
        // as part of a grid of rows.
        BuildHermitePatchMatrices(gx, gy, gz, m, mt, work, kx, ky, kz, &s[0], &s[1], &s[2], &s[3], grid);
    }
    void Eval(float ps, float pt, float* p)
    {
        float u[4], v[4];
        EvaluateHermitePatch(kx, ky, kz, u, v, ps, pt, &p[0], &p[1], &p[2]);
    }
};

TEST(Curves, PatchCornersAreTheFourSegments)
{
    for (int grid = 0; grid <= 1; grid++) {
        Patch p;
        p.Build(grid);
        // The first parameter leads from the edge S0-S1 to the edge S2-S3, the second runs along
        // those edges. Both layouts share this order of corners and differ only in the tangents.
        const float corners[4][2] = { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 } };
        for (int i = 0; i < 4; i++) {
            float pt[3];
            p.Eval(corners[i][0], corners[i][1], pt);
            for (int c = 0; c < 3; c++)
                EXPECT_NEAR(pt[c], p.s[i].point[c], 1e-4) << "grid " << grid << " corner " << i;
        }
    }
}

TEST(Curves, PatchTangentsFollowTheLayout)
{
    // Loop: along the edge S0-S1 the tangents are S0 out and S1 in; across
    // it, from the edge S2-S0 run backwards, -S0 in.
    Patch loop;
    loop.Build(0);
    float* k[3] = { loop.kx, loop.ky, loop.kz };
    for (int c = 0; c < 3; c++) {
        float ds, dt;
        // One call handles one axis, so the loop goes through the x, y and z matrices in turn.
        HermitePatchPartials(k[c], 0, 0, &ds, &dt);
        EXPECT_NEAR(dt, loop.s[0].outTangent[c], 1e-4);
        EXPECT_NEAR(ds, -loop.s[0].inTangent[c], 1e-4);
        HermitePatchPartials(k[c], 0, 1, &ds, &dt);
        EXPECT_NEAR(dt, loop.s[1].inTangent[c], 1e-4);
        // The loop runs S0, S1, S3, S2. It leaves S1 towards S3, in the direction of growing s, so
        // the out tangent keeps its sign here.
        EXPECT_NEAR(ds, loop.s[1].outTangent[c], 1e-4);
    }
    // Grid: along the row the extra vectors, across it S0 out and S2 in.
    Patch grid;
    grid.Build(1);
    float* g[3] = { grid.kx, grid.ky, grid.kz };
    for (int c = 0; c < 3; c++) {
        float ds, dt;
        HermitePatchPartials(g[c], 0, 0, &ds, &dt);
        EXPECT_NEAR(dt, grid.s[0].extra[c], 1e-4);
        EXPECT_NEAR(ds, grid.s[0].outTangent[c], 1e-4);
        HermitePatchPartials(g[c], 1, 0, &ds, &dt);
        EXPECT_NEAR(dt, grid.s[2].extra[c], 1e-4);
        EXPECT_NEAR(ds, grid.s[2].inTangent[c], 1e-4);
    }
}

TEST(Curves, PatchPartialsMatchDifferences)
{
    Patch p;
    p.Build(0);
    const float params[][2] = { { 0.3f, 0.6f }, { 0.8f, 0.1f }, { 0.5f, 0.5f } };
    float* k[3] = { p.kx, p.ky, p.kz };
    for (const auto& st : params) {
        // For a cubic the central difference is off by just h * h times the leading coefficient,
        // about 1e-4 of it here. A much smaller step would let float rounding dominate the
        // quotient.
        const float h = 1e-2f;
        float a[3], b[3], c[3], d[3];
        p.Eval(st[0] + h, st[1], a);
        p.Eval(st[0] - h, st[1], b);
        p.Eval(st[0], st[1] + h, c);
        p.Eval(st[0], st[1] - h, d);
        for (int i = 0; i < 3; i++) {
            float ds, dt;
            HermitePatchPartials(k[i], st[0], st[1], &ds, &dt);
            EXPECT_NEAR(ds, (a[i] - b[i]) / (2 * h), 2e-2);
            EXPECT_NEAR(dt, (c[i] - d[i]) / (2 * h), 2e-2);
        }
    }
}

TEST(Curves, PatchNormalOfAFlatPatch)
{
    CurrentDesign design;
    // A front camera at the origin leaves vectors as they are.
    SetUpViewCamera(0, 0, &gViewTiltCos, &gViewTiltSin, &gViewTurnCos, &gViewTurnSin, 0);
    SetVec(gViewEye, 0, 0, 0);
    gViewPerspective = 0;
    Patch p;
    // With no height in the points and tangents the patch lies in the plane y = 0. The extra
    // vectors keep their height of 2, so the expected normal also relies on the loop layout
    // leaving them out.
    for (ObjectSegment& s : p.s) {
        s.point[1] = 0;
        s.inTangent[1] = 0;
        s.outTangent[1] = 0;
    }
    p.Build(0);
    float n[3] = { 9, 9, 9 };
    HermitePatchNormal(p.kx, p.ky, p.kz, 0.5f, 0.5f, &n[0], &n[1], &n[2]);
    EXPECT_NEAR(n[0], 0.0f, 1e-3);
    EXPECT_NEAR(n[2], 0.0f, 1e-3);
    // The sign depends on the direction of the two partials and is left open. A size above 1 shows
    // that the normal is not scaled to unit length.
    EXPECT_GT(fabsf(n[1]), 1.0f);

    float a[3] = { 1, 0, 0 }, b[3] = { 0, 0, 1 }, c[3];
    // x cross z is -y in this order of arguments; swapping a and b would turn the result round.
    CrossToView(a, b, c);
    EXPECT_NEAR(c[0], 0, 1e-6);
    EXPECT_NEAR(c[1], -1, 1e-6);
    EXPECT_NEAR(c[2], 0, 1e-6);
}

}  // namespace
