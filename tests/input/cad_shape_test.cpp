// The CAD rectangle and oval tools by real drags on the plan window, checked
// in the model (corners in their stored order, the oval's four points, the
// square, circle and from-centre variants, a drag that ends where it began),
// and the shape sampler against the cubic Hermite tangents of circular
// spans scaled onto the ellipse.
#include "cad_shape_fixture.h"

#include "model/model.h"
#include "model/settings.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

using input_testing::DragPoint;

const float kPi = 3.14159265358979f;

class CadShapeDesktop : public input_testing::CadShapeTest {
protected:
    void TearDown() override
    {
        gRectangleSquare = gRectangleFromCentre = gOvalCircle = gOvalFromCentre = 0;
        CadShapeTest::TearDown();
    }

    // The one shape a drag made, with the fields every CAD shape tool sets.
    DesignObject* DragOneShape(int16_t tool, int32_t subkind, POINT from, POINT to,
                               const char* label)
    {
        gCurrentTool = tool;
        const size_t before = ObjectsOfKind(kKindCadShape).size();
        if (!Drag({ { from.x, from.y }, { (from.x + to.x) / 2, (from.y + to.y) / 2 },
                    { to.x, to.y } }))
            return nullptr;
        return NewShape(before, subkind, 1, label);
    }
};

TEST_F(CadShapeDesktop, TheRectangleToolStoresTheDraggedCornersInOrder)
{
    struct Case {
        POINT from, to;
        uint8_t fromCentre;
        // The stored corners' x and z: (E.x, E.z), (E.x, S.z), S, (S.x, E.z).
        float corners[4][2];
    } cases[] = {
        { { 100, 110 }, { 180, 150 }, 0, { { 180, 150 }, { 180, 110 }, { 100, 110 }, { 100, 150 } } },
        // Up and to the left: the same rectangle, walked from the other side.
        { { 180, 150 }, { 100, 110 }, 0, { { 100, 110 }, { 100, 150 }, { 180, 150 }, { 180, 110 } } },
        // From the centre (140, 130) by (40, 20).
        { { 140, 130 }, { 180, 150 }, 1, { { 180, 150 }, { 180, 110 }, { 100, 110 }, { 100, 150 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " centred "
                                        << (int)c.fromCentre);
        gRectangleFromCentre = c.fromCentre;
        DesignObject* o = DragOneShape(7700, 1, c.from, c.to, "Rectangle CAD Tool");
        ASSERT_NE(nullptr, o);
        ExpectPlanPoints(o, { { c.corners[0][0], c.corners[0][1] },
                              { c.corners[1][0], c.corners[1][1] },
                              { c.corners[2][0], c.corners[2][1] },
                              { c.corners[3][0], c.corners[3][1] } });
        for (const ObjectSegment* p = o->firstSegment; p; p = p->next)
            for (int k = 0; k < 3; k++) {
                EXPECT_EQ(0.0f, p->inTangent[k]);
                EXPECT_EQ(0.0f, p->outTangent[k]);
            }
    }
    gRectangleFromCentre = 0;
    gRectangleSquare = 1;
    DesignObject* square = DragOneShape(7700, 1, { 100, 100 }, { 160, 130 }, "Rectangle CAD Tool");
    ASSERT_NE(nullptr, square);
    auto points = PlanPoints(square);
    ASSERT_EQ(4u, points.size());
    EXPECT_NEAR(std::fabs(points[0][0] - points[2][0]), std::fabs(points[0][1] - points[2][1]),
                0.01f);
}

TEST_F(CadShapeDesktop, TheOvalToolStoresFourPointsOnTheInscribedEllipse)
{
    struct Case {
        POINT from, to;
        uint8_t circle, fromCentre;
        float left, top, right, bottom;   // the ellipse's rectangle, x and z
    } cases[] = {
        { { 100, 120 }, { 200, 160 }, 0, 0, 100, 120, 200, 160 },
        { { 200, 160 }, { 100, 120 }, 0, 0, 100, 120, 200, 160 },
        { { 150, 140 }, { 200, 160 }, 0, 1, 100, 120, 200, 160 },
        // A circle: the depth follows the width.
        { { 100, 120 }, { 160, 140 }, 1, 0, 100, 120, 160, 180 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " circle "
                                        << (int)c.circle << " centred " << (int)c.fromCentre);
        gOvalCircle = c.circle;
        gOvalFromCentre = c.fromCentre;
        DesignObject* o = DragOneShape(7701, 2, c.from, c.to, "Circle/Oval CAD Tool");
        ASSERT_NE(nullptr, o);
        auto points = PlanPoints(o);
        ASSERT_EQ(4u, points.size());
        const float cx = (c.left + c.right) / 2, cz = (c.top + c.bottom) / 2;
        const float rx = (c.right - c.left) / 2, rz = (c.bottom - c.top) / 2;
        // The four ends of the axes, one of them rightmost, each once.
        int right = 0, ends = 0;
        for (const auto& p : points) {
            const float u = (p[0] - cx) / rx, v = (p[1] - cz) / rz;
            EXPECT_NEAR(1.0f, u * u + v * v, 1e-3f);
            if (std::fabs(std::fabs(u) - 1.0f) < 1e-3f || std::fabs(std::fabs(v) - 1.0f) < 1e-3f)
                ends++;
            if (std::fabs(u - 1.0f) < 1e-3f) right++;
        }
        EXPECT_EQ(4, ends);
        EXPECT_EQ(1, right);
        if (c.from.x < c.to.x) {
            EXPECT_NEAR(c.right, points[0][0], 1e-2f);
            EXPECT_NEAR(cz, points[0][1], 1e-2f);
        }
        // Curved spans: the tangents are not zero.
        const ObjectSegment* first = o->firstSegment;
        EXPECT_GT(std::fabs(first->outTangent[0]) + std::fabs(first->outTangent[2]), 1.0f);
    }
}

TEST_F(CadShapeDesktop, ADragEndingWhereItBeganMakesNothingAndLetsGo)
{
    for (int16_t tool : { 7700, 7701 }) {
        SCOPED_TRACE(tool);
        gCurrentTool = tool;
        const size_t before = ObjectsOfKind(kKindCadShape).size();
        ASSERT_TRUE(Drag({ { 150 + tool % 2 * 7, 150 }, { 190, 170 }, { 150 + tool % 2 * 7, 150 } }));
        EXPECT_EQ(before, ObjectsOfKind(kKindCadShape).size());
        EXPECT_EQ(0, gPlanCaptured);
        EXPECT_EQ(nullptr, GetCapture());
    }
}

// The oval in the front view (plane 1): without Shift a circle whose height
// is the dragged width, with Shift the pointer's height.
TEST_F(CadShapeDesktop, TheFrontViewOvalIsACircleUnlessShiftIsDown)
{
    settings_->viewKind = 1;
    for (bool shift : { false, true }) {
        SCOPED_TRACE(shift);
        const float s[3] = { 10.0f, 20.0f, 5.0f };
        const float e[3] = { 50.0f, 30.0f, 5.0f };
        memcpy(gAnchorPoint, s, sizeof s);
        memcpy(gReleasePoint, e, sizeof e);
        gToolInput.modifierFlags = shift ? kModifierShift : 0;
        DesignObject* o = CircleToolHandler(0, 0, e[0], e[1], e[2], 3);
        ASSERT_NE(nullptr, o);
        float low = 1e9f, high = -1e9f;
        for (const ObjectSegment* p = o->firstSegment; p; p = p->next) {
            EXPECT_NEAR(5.0f, p->point[2], 1e-3f);
            low = std::min(low, p->point[1]);
            high = std::max(high, p->point[1]);
        }
        EXPECT_NEAR(20.0f, low, 1e-3f);
        EXPECT_NEAR(shift ? 30.0f : 60.0f, high, 1e-3f);
    }
    gToolInput.modifierFlags = 0;
    settings_->viewKind = 2;
}

// The expected point and tangent k of an arc sampled from its end angle back
// to its start: on the circle of the larger extent, scaled onto the ellipse;
// the tangent of a circular span of angle d is 4 r tan(d / 4) long, along
// the way to the next point.
struct Sample {
    float u, v, tu, tv;
};

Sample Expected(const ShapeRect& r, float start, float sweep, float step, int k)
{
    const int n = std::max(1, (int)std::ceil(std::fabs(sweep / step) - 1e-6f));
    const float a = (start + sweep - k * sweep / n) * kPi / 180.0f;
    const float du = r.right - r.left, dv = r.bottom - r.top;
    const bool uLarger = std::fabs(du) >= std::fabs(dv);
    const float radius = (uLarger ? du : dv) / 2.0f;
    const float su = uLarger ? 1.0f : du / dv, sv = uLarger ? dv / du : 1.0f;
    const float cu = (r.left + r.right) / 2.0f, cv = (r.top + r.bottom) / 2.0f;
    const float span = std::fabs(sweep / n) * kPi / 180.0f;
    const float length = 4.0f * std::fabs(radius) * std::tan(span / 4.0f);
    const float sign = sweep > 0 ? 1.0f : -1.0f;
    Sample s;
    s.u = cu + radius * std::cos(a) * su;
    s.v = cv - radius * std::sin(a) * sv;
    // The direction of decreasing angle (for a positive sweep) in (u, v).
    s.tu = sign * length * std::sin(a) * su * (radius < 0 ? -1.0f : 1.0f);
    s.tv = sign * length * std::cos(a) * sv * (radius < 0 ? -1.0f : 1.0f);
    return s;
}

TEST_F(CadShapeDesktop, TheSamplerFollowsTheHermiteTangentsOfItsSpans)
{
    HDC dc = GetDC(plan_);
    struct Case {
        const char* name;
        ShapeRect rect;
        float start, sweep, step;
        int16_t plane;
        uint8_t closed;
        int count;
    } cases[] = {
        { "oval", { 10, 20, 50, 100 }, 0, 360, 90, 2, 1, 4 },
        { "tall oval", { 0, 0, 80, 40 }, 0, 360, 90, 2, 1, 4 },
        { "quarter arc", { 10, 20, 50, 100 }, 90, -90, 90, 2, 0, 2 },
        { "arc of 135", { 0, 0, 60, 60 }, 30, 135, 90, 2, 0, 3 },
        { "front view", { 10, 20, 50, 100 }, 0, 360, 90, 1, 1, 4 },
        { "side view", { 10, 20, 50, 100 }, 45, 180, 30, 3, 0, 7 },
        { "no sweep: one degree", { 0, 0, 60, 60 }, 0, 0, 90, 2, 0, 2 },
    };
    const float fixed = 7.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float points[3 * 8], in[3 * 8], out[3 * 8];
        int32_t count = -1;
        ShapeToPolygonPoints(dc, &c.rect, c.start, c.sweep, c.plane, fixed, points, in, out, 0,
                             &count, c.closed, c.step);
        ASSERT_EQ(c.count, count);
        const float sweep = c.sweep == 0.0f ? 1.0f : c.sweep;
        const int u = c.plane == 3 ? 2 : 0, v = c.plane == 1 || c.plane == 3 ? 1 : 2;
        const int w = 3 - u - v;
        for (int k = 0; k < count; k++) {
            const Sample e = Expected(c.rect, c.start, sweep, c.step, k);
            EXPECT_NEAR(e.u, points[3 * k + u], 1e-3f) << k;
            EXPECT_NEAR(e.v, points[3 * k + v], 1e-3f) << k;
            EXPECT_NEAR(fixed, points[3 * k + w], 1e-3f) << k;
            EXPECT_NEAR(e.tu, out[3 * k + u], 1e-2f) << k;
            EXPECT_NEAR(e.tv, out[3 * k + v], 1e-2f) << k;
            EXPECT_NEAR(e.tu, in[3 * k + u], 1e-2f) << k;
            EXPECT_NEAR(e.tv, in[3 * k + v], 1e-2f) << k;
        }
    }

    const ShapeRect r = { 0, 0, 60, 60 };
    int32_t count = -1;
    ShapeToPointArrays(dc, &r, 0, 0, 2, 0, nullptr, nullptr, nullptr, 0, &count, 0, 90);
    EXPECT_EQ(0, count);
    // Without a context nothing is sampled, not even the count.
    count = -1;
    ShapeToPolygonPoints(nullptr, &r, 0, 90, 2, 0, nullptr, nullptr, nullptr, 0, &count, 0, 90);
    EXPECT_EQ(-1, count);
    ReleaseDC(plan_, dc);
}

}  // namespace
