// What the shape tools share while a shape is dragged out: the rectangle of
// two dragged corners (optionally drawn from its centre, and square with
// Shift), and where a point lies on an object's outline.
#include "input/input.h"
#include "model/model.h"
#include "model/records.h"
#include "plan/plan.h"

#include <cmath>

namespace {

// A window coordinate: the value rounded half up toward zero, cut to 16
// bits as the window rectangle keeps it. A value beyond any window is 0.
LONG WindowValue(float v)
{
    const float w = v + 0.5f;
    if (!(w > -2147483648.0f && w < 2147483648.0f)) return 0;
    return (int16_t)(int32_t)w;
}

LONG Cut16(LONG v)
{
    return (int16_t)v;
}

// One axis of the rectangle: the smaller and larger of the two values; a
// centred rectangle grows away from the first corner by the dragged extent.
void OrderAxis(float first, float second, bool centred, float* low, float* high, LONG* windowLow,
               LONG* windowHigh)
{
    if (first >= second) {
        const float grow = centred ? first - second : 0.0f;
        *low = second;
        *high = first + grow;
        *windowLow = WindowValue(second);
        *windowHigh = Cut16(WindowValue(first) + WindowValue(grow));
    } else {
        const float grow = centred ? second - first : 0.0f;
        *low = first - grow;
        *high = second;
        *windowLow = Cut16(WindowValue(first) - WindowValue(grow));
        *windowHigh = WindowValue(second);
    }
}

float SpanDistance(const ObjectSegment* s, float x, float z)
{
    return Distance2D(s->point[0], s->point[2], x, z);
}

}  // namespace

bool IsPlanStraightSpan(const ObjectSegment* a, const ObjectSegment* b)
{
    return a->outTangent[0] == 0.0f && a->outTangent[2] == 0.0f && b->inTangent[0] == 0.0f
           && b->inTangent[2] == 0.0f;
}

void SetShapeRectFromCorners(float x1, float y1, float x2, float y2, ShapeRect* shape,
                             RECT* window, uint8_t zoom, uint8_t centred)
{
    if (!shape || !window) return;
    if (zoom) {
        x1 = ZoomFloat(x1);
        y1 = ZoomFloat(y1);
        x2 = ZoomFloat(x2);
        y2 = ZoomFloat(y2);
    }
    OrderAxis(y1, y2, centred != 0, &shape->top, &shape->bottom, &window->top, &window->bottom);
    OrderAxis(x1, x2, centred != 0, &shape->left, &shape->right, &window->left, &window->right);
}

void ConstrainEqualExtent(int16_t modifiers, float x1, float y1, float x2, float y2,
                          ShapeRect* shape, RECT* window, uint8_t zoom, uint8_t centred)
{
    if (!shape || !window) return;
    if (modifiers & kModifierShift) {
        const float extent = std::fabs(x2 - x1);
        y2 = y2 > y1 ? y1 + extent : y1 - extent;
    }
    SetShapeRectFromCorners(x1, y1, x2, y2, shape, window, zoom, centred);
}

void ConstrainEqualExtentTwin(int16_t modifiers, float x1, float y1, float x2, float y2,
                              ShapeRect* shape, RECT* window, uint8_t zoom, uint8_t centred)
{
    ConstrainEqualExtent(modifiers, x1, y1, x2, y2, shape, window, zoom, centred);
}

uint8_t ReturnFalse()
{
    return 0;
}

void FindNearestSpan(const DesignObject* object, float x, float z, ObjectSegment** first,
                     ObjectSegment** second)
{
    if (first) *first = nullptr;
    if (second) *second = nullptr;
    if (!object || !first || !second) return;
    ObjectSegment* nearest = nullptr;
    ObjectSegment* last = nullptr;
    float best = 32000.0f;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
        const float d = SpanDistance(s, x, z);
        if (d < best) {
            best = d;
            nearest = s;
        }
        last = s;
    }
    if (!nearest) return;
    // The neighbours wrap at the ends, open outlines too.
    ObjectSegment* previous = nearest->prev ? nearest->prev : last;
    ObjectSegment* next = nearest->next ? nearest->next : object->firstSegment;
    if (SpanDistance(previous, x, z) >= SpanDistance(next, x, z)) {
        *first = nearest;
        *second = next;
    } else {
        *first = previous;
        *second = nearest;
    }
}

void NearestPointOnSpan(const ObjectSegment* first, const ObjectSegment* second, float x, float z,
                        float* a, float* b)
{
    if (!a || !b) return;
    a[0] = a[1] = b[0] = b[1] = 0.0f;
    if (!first || !second) return;
    if (IsPlanStraightSpan(first, second)) {
        ProjectPointOnLineRounded(first->point[0], first->point[2], second->point[0],
                                  second->point[2], x, z, &a[0], &a[1]);
        b[0] = a[0];
        b[1] = a[1];
        return;
    }
    float cx[4], cz[4];
    ComputeCubicCoefficients(first->point[0], first->outTangent[0], second->point[0],
                             second->inTangent[0], &cx[0], &cx[1], &cx[2], &cx[3]);
    ComputeCubicCoefficients(first->point[2], first->outTangent[2], second->point[2],
                             second->inTangent[2], &cz[0], &cz[1], &cz[2], &cz[3]);
    auto at = [&](float t, float* out) {
        out[0] = EvaluateCubic(cx[0], cx[1], cx[2], cx[3], t, t * t, t * t * t);
        out[1] = EvaluateCubic(cz[0], cz[1], cz[2], cz[3], t, t * t, t * t * t);
    };
    const int n = 5 * CurveStepCount();
    const float step = 1.0f / (float)n;
    float best = 32000.0f, bestT = 0.0f, nearest[2] = { 0.0f, 0.0f };
    // The samples run a little past the end, as far as 1.01.
    for (int i = 0; (float)i * step <= 1.01f; i++) {
        const float t = (float)i * step;
        float p[2];
        at(t, p);
        const float d = Distance2D(p[0], p[1], x, z);
        if (d < best) {
            best = d;
            bestT = t;
            nearest[0] = p[0];
            nearest[1] = p[1];
        }
    }
    // A short chord about the nearest sample: the direction of the curve
    // there.
    float before = bestT - step, after = bestT + step;
    if (before < 0.0f) before = bestT + step;
    if (after > 1.01f) after = bestT - step;
    float pb[2], pa[2];
    at(before, pb);
    at(after, pa);
    if (Distance2D(pb[0], pb[1], x, z) >= Distance2D(pa[0], pa[1], x, z)) {
        a[0] = nearest[0];
        a[1] = nearest[1];
        b[0] = pa[0];
        b[1] = pa[1];
    } else {
        a[0] = pb[0];
        a[1] = pb[1];
        b[0] = nearest[0];
        b[1] = nearest[1];
    }
}
