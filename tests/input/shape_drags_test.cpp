// What the shape tools share while a shape is dragged out: the rectangle of
// two corners (ordered, from the centre, zoomed, square with Shift) and its
// window form, and where a point lies on an outline (the nearest span, and
// the nearest point of a straight or a curved span).
#include "input_fixture.h"

#include "model/settings.h"

#include <algorithm>
#include <cmath>

namespace {

struct RectCase {
    const char* what;
    float x1, y1, x2, y2;
    uint8_t zoom, centred;
    float zoomValue;
    ShapeRect shape;   // top, left, bottom, right
    RECT window;       // left, top, right, bottom
};

class ShapeDragTest : public input_testing::InputTest {
protected:
    static void ExpectRect(const RectCase& c, const ShapeRect& shape, const RECT& window)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(c.shape.top, shape.top);
        EXPECT_FLOAT_EQ(c.shape.left, shape.left);
        EXPECT_FLOAT_EQ(c.shape.bottom, shape.bottom);
        EXPECT_FLOAT_EQ(c.shape.right, shape.right);
        EXPECT_EQ(c.window.left, window.left);
        EXPECT_EQ(c.window.top, window.top);
        EXPECT_EQ(c.window.right, window.right);
        EXPECT_EQ(c.window.bottom, window.bottom);
    }

    // An outline of the sheet through the points (x, z).
    DesignObject* Outline(uint8_t closed, std::initializer_list<std::pair<float, float>> points)
    {
        return AddSheetObject(kKindOpenPolyline, closed, points);
    }

    static ObjectSegment* At(DesignObject* o, int index)
    {
        ObjectSegment* s = o->firstSegment;
        for (int i = 0; s && i < index; i++) s = s->next;
        return s;
    }
};

TEST_F(ShapeDragTest, TwoCornersGiveTheOrderedRectangleAndItsWindowForm)
{
    const RectCase cases[] = {
        { "dragged up and left", 10, 10, 4, 2, 0, 0, 1, { 2, 4, 10, 10 }, { 4, 2, 10, 10 } },
        { "centred on the first corner", 10, 10, 4, 2, 0, 1, 1, { 2, 4, 18, 16 },
          { 4, 2, 16, 18 } },
        // The window values are rounded half up; the centred growth is
        // rounded apart from the corner (10 - 4, where 6.5 would give 7).
        { "centred, down and right", 10, 10, 13.5f, 12, 0, 1, 1, { 8, 6.5f, 12, 13.5f },
          { 6, 8, 14, 12 } },
        { "fractions", 0, 0, 3.4f, 7.6f, 0, 0, 1, { 0, 0, 7.6f, 3.4f }, { 0, 0, 3, 8 } },
        // Rounded toward zero below zero: -2.7 + 0.5 is -2.
        { "below zero", -2.7f, -1.2f, 0, 0, 0, 0, 1, { -1.2f, -2.7f, 0, 0 }, { -2, 0, 0, 0 } },
        { "zoomed by 2", 10, 10, 4, 2, 1, 0, 2, { 4, 8, 20, 20 }, { 8, 4, 20, 20 } },
        { "the zoom flag unset at zoom 2", 10, 10, 4, 2, 0, 0, 2, { 2, 4, 10, 10 },
          { 4, 2, 10, 10 } },
        // The window keeps 16 bits.
        { "beyond 16 bits", 0, 0, 40000, 10, 0, 0, 1, { 0, 0, 10, 40000 }, { 0, 0, -25536, 10 } },
    };
    for (const RectCase& c : cases) {
        settings_->viewZoom = c.zoomValue;
        ShapeRect shape = {};
        RECT window = {};
        SetShapeRectFromCorners(c.x1, c.y1, c.x2, c.y2, &shape, &window, c.zoom, c.centred);
        ExpectRect(c, shape, window);
    }
    settings_->viewZoom = 1.0f;
    // Without a rectangle to fill nothing happens.
    RECT window = { 1, 2, 3, 4 };
    SetShapeRectFromCorners(0, 0, 5, 5, nullptr, &window, 0, 0);
    EXPECT_EQ(1, window.left);
    EXPECT_EQ(4, window.bottom);
}

TEST_F(ShapeDragTest, ShiftMakesTheSecondExtentEqualToTheFirst)
{
    const struct {
        int16_t keys;
        RectCase c;
    } cases[] = {
        { 0, { "without Shift", 0, 0, 5, -2, 0, 0, 1, { -2, 0, 0, 5 }, { 0, -1, 5, 0 } } },
        { kModifierShift, { "upwards: (5, -2) becomes (5, -5)", 0, 0, 5, -2, 0, 0, 1,
                            { -5, 0, 0, 5 }, { 0, -4, 5, 0 } } },
        { kModifierShift,
          { "downwards", 0, 0, 3, 8, 0, 0, 1, { 0, 0, 3, 3 }, { 0, 0, 3, 3 } } },
        { kModifierShift, { "level: the square extends to smaller y", 0, 0, 4, 0, 0, 0, 1,
                            { -4, 0, 0, 4 }, { 0, -3, 4, 0 } } },
        { kModifierShift, { "leftwards and centred", 10, 10, 6, 12, 0, 1, 1, { 6, 6, 14, 14 },
                            { 6, 6, 14, 14 } } },
    };
    // The window values round half up toward zero: -2 + 0.5 gives -1. The
    // module's second entry does the same in every case.
    for (auto constrain : { ConstrainEqualExtent, ConstrainEqualExtentTwin }) {
        for (const auto& k : cases) {
            const RectCase& c = k.c;
            ShapeRect shape = {};
            RECT window = {};
            constrain(k.keys, c.x1, c.y1, c.x2, c.y2, &shape, &window, c.zoom, c.centred);
            ExpectRect(c, shape, window);
        }
        // Without a rectangle to fill nothing happens.
        RECT window = { 1, 2, 3, 4 };
        constrain(kModifierShift, 0, 0, 5, 5, nullptr, &window, 0, 0);
        EXPECT_EQ(1, window.left);
        EXPECT_EQ(4, window.bottom);
    }
    EXPECT_EQ(0, ReturnFalse());
}

TEST_F(ShapeDragTest, TheNearestSpanIsTheNearestPointAndItsNearerNeighbour)
{
    DesignObject* open = Outline(0, { { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } });
    DesignObject* square = Outline(1, { { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } });
    ASSERT_NE(nullptr, open);
    ASSERT_NE(nullptr, square);
    struct Case {
        const char* what;
        DesignObject* object;
        float x, z;
        int first, second;
    } cases[] = {
        { "below the first edge, near its end", open, 60, -5, 0, 1 },
        { "beside the second edge", open, 110, 40, 1, 2 },
        // The first point's previous point is the last one, open or not.
        { "the first point of an open outline", open, -5, 30, 3, 0 },
        // All four corners equally far: the first in the outline's order.
        { "the middle of the square", square, 50, 50, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectSegment* first = nullptr;
        ObjectSegment* second = nullptr;
        FindNearestSpan(c.object, c.x, c.z, &first, &second);
        EXPECT_EQ(At(c.object, c.first), first);
        EXPECT_EQ(At(c.object, c.second), second);
    }
    DesignObject* empty = Outline(0, {});
    ObjectSegment* first = open->firstSegment;
    ObjectSegment* second = open->firstSegment;
    FindNearestSpan(empty, 0, 0, &first, &second);
    EXPECT_EQ(nullptr, first);
    EXPECT_EQ(nullptr, second);
}

TEST_F(ShapeDragTest, TheNearestPointOnASpanIsAFootOrAShortChordOfTheCurve)
{
    // Straight: both points are the foot of the perpendicular.
    DesignObject* line = Outline(0, { { 0, 0 }, { 100, 0 } });
    ASSERT_NE(nullptr, line);
    float a[2] = { -1, -1 }, b[2] = { -1, -1 };
    NearestPointOnSpan(At(line, 0), At(line, 1), 30, 40, a, b);
    EXPECT_NEAR(30.0f, a[0], 0.01f);
    EXPECT_NEAR(0.0f, a[1], 0.01f);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[1], b[1]);

    // A quarter circle of radius 100 about the origin from (100, 0) to
    // (0, 100).
    DesignObject* arc = Outline(0, { { 100, 0 }, { 0, 100 } });
    ASSERT_NE(nullptr, arc);
    const float k = 4.0f * (std::sqrt(2.0f) - 1.0f) / 3.0f * 100.0f * 3.0f;
    At(arc, 0)->outTangent[2] = k;
    At(arc, 1)->inTangent[0] = -k;
    struct Case {
        const char* what;
        float x, z;
        float nearX, nearZ;
    } cases[] = {
        { "outside at 45 degrees", 200, 200, 70.71f, 70.71f },
        { "inside at 30 degrees", 43.3f, 25, 86.6f, 50 },
        { "near the end", -20, 130, 0, 100 },
    };
    const float chord = 3.1416f * 50.0f / (5.0f * (float)CurveStepCount());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NearestPointOnSpan(At(arc, 0), At(arc, 1), c.x, c.z, a, b);
        // Two points of the curve, a step apart, about the nearest point.
        for (const float* p : { a, b }) EXPECT_NEAR(100.0f, std::hypot(p[0], p[1]), 0.1f);
        EXPECT_NEAR(chord, std::hypot(a[0] - b[0], a[1] - b[1]), chord * 0.1f);
        const float fromA = std::hypot(a[0] - c.nearX, a[1] - c.nearZ);
        const float fromB = std::hypot(b[0] - c.nearX, b[1] - c.nearZ);
        EXPECT_LE(std::min(fromA, fromB), chord * 0.6f);
        EXPECT_LE(std::max(fromA, fromB), chord * 1.6f);
    }
    // Before the start the chord starts at the span's first point.
    NearestPointOnSpan(At(arc, 0), At(arc, 1), 150, -50, a, b);
    EXPECT_FLOAT_EQ(100.0f, a[0]);
    EXPECT_FLOAT_EQ(0.0f, a[1]);

    NearestPointOnSpan(At(arc, 0), nullptr, 150, -50, a, b);
    EXPECT_EQ(0.0f, a[0]);
    EXPECT_EQ(0.0f, a[1]);
    EXPECT_EQ(0.0f, b[0]);
    EXPECT_EQ(0.0f, b[1]);
}

}  // namespace
