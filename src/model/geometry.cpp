// Plane and space formulas: distances, direction angles, polar offsets,
// compass bearings, outline orientation and lines in slope form.
//
// Everything is single precision: the stored result of every step is a float,
// so that results agree with the rest of the program bit for bit.
#include "model/model.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

const float kTwoPi = 6.2831855f;

// Truncates toward zero into an int32 the way the processor does: a value
// outside the int32 range (or NaN) gives INT32_MIN.
int32_t TruncateToInt32(float v)
{
    if (!(v > -2147483648.0f && v < 2147483648.0f)) return INT32_MIN;
    return (int32_t)v;
}

// The slope-form intersection shared by the exact and the rounded twins.
void IntersectWithSlopes(float m1, float m2, bool parallel, float x1, float y1,
                         float x3, float y3, float* x, float* y)
{
    if (parallel) {
        *x = kNoIntersection;
        *y = kNoIntersection;
        return;
    }
    if (m1 == kVerticalSlope) {
        float b2 = LineIntercept(x3, y3, m2);
        *x = x1;
        *y = m2 * x1 + b2;
        return;
    }
    if (m2 == kVerticalSlope) {
        float b1 = LineIntercept(x1, y1, m1);
        *x = x3;
        *y = m1 * x3 + b1;
        return;
    }
    float b1 = LineIntercept(x1, y1, m1);
    float b2 = LineIntercept(x3, y3, m2);
    float ix = (b2 - b1) / (m1 - m2);
    *x = ix;
    *y = m1 * ix + b1;
}

// Foot of the perpendicular from (px, py) to the line through (x1, y1) with slope m.
void FootWithSlope(float m, float x1, float y1, float px, float py, float* x, float* y)
{
    if (m == kVerticalSlope) {
        *x = x1;
        *y = py;
        return;
    }
    if (m == 0.0f) {
        *x = px;
        *y = y1;
        return;
    }
    float mp = -1.0f / m;
    float b = LineIntercept(x1, y1, m);
    float bp = LineIntercept(px, py, mp);
    float fx = (bp - b) / (m - mp);
    *x = fx;
    *y = m * fx + b;
}

// The results of a costly function of one float for the arguments met so
// far, each kept in the slot of a table that its bits pick (a later
// argument of the same slot takes its place). The rebuilds turn and place
// tens of thousands of pieces by a few thousand angles and ratios (a fence
// section's direction, the quarter turn of the inside probe, the directions
// of a post's corners, the steps of a curved staircase), so most calls
// repeat an argument met a little earlier. An argument is matched by its
// exact bits, so a kept result is the very one the call would give again.
// The model runs on one thread.
template <int SlotBits, int Results>
class KeptResults {
public:
    // The results for `x`, or null when they are not kept.
    const float* Find(float x) const
    {
        const uint32_t bits = Bits(x);
        const Slot& slot = slots_[SlotOf(bits)];
        return slot.filled && slot.key == bits ? slot.results : nullptr;
    }
    // Keeps the results of `x` in its slot; returns them to be filled.
    float* Keep(float x)
    {
        const uint32_t bits = Bits(x);
        Slot& slot = slots_[SlotOf(bits)];
        slot.key = bits;
        slot.filled = true;
        return slot.results;
    }

private:
    struct Slot {
        uint32_t key;
        bool filled;
        float results[Results];
    };
    static uint32_t Bits(float x)
    {
        uint32_t bits;
        memcpy(&bits, &x, sizeof bits);
        return bits;
    }
    // Neighbouring angles differ in their low bits: the multiplication
    // spreads those over the slot number.
    static uint32_t SlotOf(uint32_t bits) { return (bits * 2654435761u) >> (32 - SlotBits); }
    Slot slots_[1u << SlotBits] = {};
};

// A thousand and more slots each: some 16 and 12 KB.
KeptResults<10, 2> gRecentTurns;    // cosine, sine
KeptResults<10, 1> gRecentRatios;   // arc cosine

void CosineAndSine(float angle, float* c, float* s)
{
    if (const float* kept = gRecentTurns.Find(angle)) {
        *c = kept[0];
        *s = kept[1];
        return;
    }
    float* kept = gRecentTurns.Keep(angle);
    kept[0] = *c = cosf(angle);
    kept[1] = *s = sinf(angle);
}

float ArcCosine(float ratio)
{
    if (const float* kept = gRecentRatios.Find(ratio)) return kept[0];
    float* kept = gRecentRatios.Keep(ratio);
    return kept[0] = acosf(ratio);
}

// Crossing count over the edges from vertex i - 1 to vertex i, the last
// back to the first.
template <typename Point>
int16_t CrossingTest(double px, double py, int32_t count, const Point& at, bool integral)
{
    int crossings = 0;
    for (int32_t i = 0; i < count; i++) {
        double x1, y1, x2, y2;
        at(i == 0 ? count - 1 : i - 1, &x1, &y1);
        at(i, &x2, &y2);
        const double minY = y1 < y2 ? y1 : y2, maxY = y1 < y2 ? y2 : y1;
        const double maxX = x1 < x2 ? x2 : x1;
        if (!(py > minY && py <= maxY && px <= maxX && y1 != y2)) continue;
        if (x1 == x2) {
            crossings++;
            continue;
        }
        const double xcross = (py - y1) * (x2 - x1) / (y2 - y1) + x1;
        if (integral ? px <= (double)(int64_t)(xcross + 0.5) : px <= xcross) crossings++;
    }
    return (int16_t)(crossings & 1);
}

}  // namespace

float Distance2D(float x1, float y1, float x2, float y2)
{
    float dx = x2 - x1;
    float dy = y2 - y1;
    return sqrtf(dx * dx + dy * dy);
}

float Distance3D(float x1, float y1, float z1, float x2, float y2, float z2)
{
    float dx = x2 - x1;
    float dy = y2 - y1;
    float dz = z2 - z1;
    return sqrtf(dx * dx + dy * dy + dz * dz);
}

float DistanceAndAngle(float x1, float y1, float x2, float y2, float* length)
{
    if (!length) return 0.0f;
    float len = Distance2D(x1, y1, x2, y2);
    *length = len;
    if (len == 0.0f) return 0.0f;
    float ratio = (x2 - x1) / len;
    // A length that lost bits to underflow can leave the ratio just past 1.
    if (ratio > 1.0f) ratio = 1.0f;
    if (ratio < -1.0f) ratio = -1.0f;
    float a = ArcCosine(ratio);
    if (y2 > y1) {
        // A point a hair below the horizontal gives a = 0; the direction is
        // then 0, not 2 pi, so that angles stay in [0, 2 pi).
        float angle = kTwoPi - a;
        return angle >= kTwoPi ? 0.0f : angle;
    }
    return a;
}

void PolarOffset(float angle, float length, float* du, float* dv)
{
    if (!du || !dv) return;
    float c = 0.0f, s = 0.0f;
    CosineAndSine(angle, &c, &s);
    *du = c * length;
    *dv = -(length * s);
}

int16_t RadiansToCompassDegrees(float angle, int16_t* degrees)
{
    if (!degrees) return 0;
    float deg = (float)(angle * 57.29577951308232);
    if (deg < 0.0f) deg += 360.0f;
    float c = 90.0f - deg;
    if (c < 0.0f) c += 360.0f;
    int16_t d = (int16_t)TruncateToInt32(c + 0.5f);
    *degrees = d;
    return d;
}

int TestPolygonOrientation(DesignObject* object)
{
    if (!object) return 0;
    ObjectSegment* first = object->firstSegment;
    if (!first) return 1;
    float sum = 0.0f;
    for (ObjectSegment* s = first; s; s = s->next) {
        // The point after the last one is the first: the chain is closed.
        ObjectSegment* n = s->next ? s->next : first;
        float term = s->point[0] * n->point[2] - s->point[2] * n->point[0];
        sum += term;
    }
    return sum >= 0.0f ? 1 : 0;
}

float LineSlope(float x1, float y1, float x2, float y2)
{
    float dx = x2 - x1;
    if (dx == 0.0f) return kVerticalSlope;
    return (y2 - y1) / dx;
}

float LineSlopeRounded(float x1, float y1, float x2, float y2)
{
    float dx = x2 - x1;
    // Rounded to a whole number: differences in (-1.5, 0.5) count as
    // vertical. The rounding keeps 32 bits, so that long runs (65536 units
    // and its multiples) keep their slope.
    int32_t rounded = TruncateToInt32(dx + 0.5f);
    if (rounded == 0) return kVerticalSlope;
    return (y2 - y1) / dx;
}

float LineIntercept(float x, float y, float slope)
{
    return y - x * slope;
}

void IntersectLines(float x1, float y1, float x2, float y2,
                    float x3, float y3, float x4, float y4, float* x, float* y)
{
    if (!x || !y) return;
    float m1 = LineSlope(x1, y1, x2, y2);
    float m2 = LineSlope(x3, y3, x4, y4);
    IntersectWithSlopes(m1, m2, m1 == m2, x1, y1, x3, y3, x, y);
}

void IntersectLinesRounded(float x1, float y1, float x2, float y2,
                           float x3, float y3, float x4, float y4, float* x, float* y)
{
    if (!x || !y) return;
    float m1 = LineSlopeRounded(x1, y1, x2, y2);
    float m2 = LineSlopeRounded(x3, y3, x4, y4);
    float diff = m1 - m2;
    IntersectWithSlopes(m1, m2, diff > -0.001f && diff < 0.001f, x1, y1, x3, y3, x, y);
}

void ProjectPointOnLine(float x1, float y1, float x2, float y2,
                        float px, float py, float* x, float* y)
{
    if (!x || !y) return;
    FootWithSlope(LineSlope(x1, y1, x2, y2), x1, y1, px, py, x, y);
}

void ProjectPointOnLineRounded(float x1, float y1, float x2, float y2,
                               float px, float py, float* x, float* y)
{
    if (!x || !y) return;
    FootWithSlope(LineSlopeRounded(x1, y1, x2, y2), x1, y1, px, py, x, y);
}

void NormalizeRect(int x1, int y1, int x2, int y2, RECT* rect)
{
    if (!rect) return;
    rect->left = x1 < x2 ? x1 : x2;
    rect->right = x1 < x2 ? x2 : x1;
    rect->top = y1 < y2 ? y1 : y2;
    rect->bottom = y1 < y2 ? y2 : y1;
}

void HalfOffsets(int16_t width, int16_t* a, int16_t* b)
{
    if (width < 2 || !a || !b) return;
    *a = (int16_t)-(width / 2);
    *b = (int16_t)-(width / 2);
}

int16_t PointInOutlineXZ(const float* point, const MeshVertex* vertices, int32_t count)
{
    if (!point || !vertices || count < 1) return 0;
    return CrossingTest(point[0], point[1], count,
                        [vertices](int32_t i, double* x, double* y) {
                            *x = vertices[i].x;
                            *y = vertices[i].z;
                        },
                        false);
}

int16_t PointInPolygonXY(const int32_t* point, const int32_t* points, int32_t count)
{
    if (!point || !points || count < 1) return 0;
    return CrossingTest(point[0], point[1], count,
                        [points](int32_t i, double* x, double* y) {
                            *x = points[2 * i];
                            *y = points[2 * i + 1];
                        },
                        true);
}

int16_t Truncate16(float value)
{
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0;
    return (int16_t)(int32_t)value;
}

bool SnapToGrid(const DesignSettings* settings, float* x, float* y, float* z)
{
    (void)y;
    if (!settings || !x || !z) return false;
    const float gx = DesignToPageLength(settings->snapSpacingX, settings, 0);
    const float gz = DesignToPageLength(settings->snapSpacingZ, settings, 0);
    if (gx == 0.0f || gz == 0.0f) return false;
    *x = gx * floorf((float)Truncate16(*x) / gx);
    *z = gz * floorf((float)Truncate16(*z) / gz);
    return true;
}
