// Distances, direction angles, compass bearings, outline orientation and
// lines in slope form with their sentinels.
#include <gtest/gtest.h>

#include "model/model.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

const float kPi = 3.14159265f;

TEST(Geometry, DistanceAndAngleFollowsTheScreenConvention)
{
    struct Case { float x2, y2, angle, length; } cases[] = {
        { 10, 0, 0.0f, 10 },            // right
        { 0, -10, kPi / 2, 10 },        // up: the second coordinate grows downward
        { -10, 0, kPi, 10 },            // left
        { 0, 10, 3 * kPi / 2, 10 },     // down
        { 3, -4, acosf(0.6f), 5 },
        { 3, 4, 2 * kPi - acosf(0.6f), 5 },
        { 0, 0, 0.0f, 0 },              // same point
    };
    for (const Case& c : cases) {
        float len = -1;
        float a = DistanceAndAngle(0, 0, c.x2, c.y2, &len);
        EXPECT_NEAR(a, c.angle, 1e-5) << c.x2 << "," << c.y2;
        EXPECT_FLOAT_EQ(len, c.length) << c.x2 << "," << c.y2;
    }
    EXPECT_EQ(DistanceAndAngle(0, 0, 10, 0, nullptr), 0.0f);
}

// The directions and offsets of the arguments met are kept: every call
// must give the very bits of the first call with that argument, however
// the calls between have filled and emptied what is kept, and +0 and -0
// are different arguments.
TEST(Geometry, PolarOffsetAndDistanceAndAngleRepeatTheirResultsBitForBit)
{
    std::vector<float> angles;
    for (int i = 0; i < 20; i++) angles.push_back(0.37f * (float)i - 1.0f);
    angles.push_back(0.0f);
    angles.push_back(-0.0f);
    angles.push_back(std::nanf(""));
    std::vector<std::pair<float, float>> offsets;
    std::vector<float> directions;
    for (float a : angles) {
        float du = 0.0f, dv = 0.0f;
        PolarOffset(a, 7.5f, &du, &dv);
        offsets.push_back({ du, dv });
        float len = 0.0f;
        directions.push_back(DistanceAndAngle(0.0f, 0.0f, std::cos(a), std::sin(a), &len));
    }
    auto same = [](float a, float b) { return memcmp(&a, &b, sizeof a) == 0; };
    // Forward, backward and in strides, so that every argument comes back
    // both while it is still kept and after it was pushed out.
    for (int stride : { 1, 3, 7, 11 }) {
        for (size_t k = 0; k < angles.size(); k++) {
            const size_t i = (k * (size_t)stride) % angles.size();
            const size_t j = angles.size() - 1 - i;
            for (size_t at : { i, j, i }) {
                float du = 0.0f, dv = 0.0f;
                PolarOffset(angles[at], 7.5f, &du, &dv);
                EXPECT_TRUE(same(du, offsets[at].first)) << at;
                EXPECT_TRUE(same(dv, offsets[at].second)) << at;
                float len = 0.0f;
                const float a = DistanceAndAngle(0.0f, 0.0f, std::cos(angles[at]),
                                                 std::sin(angles[at]), &len);
                EXPECT_TRUE(same(a, directions[at])) << at;
            }
        }
    }
    // The offset of +0 points down the y axis by -0, that of -0 by +0.
    const size_t plus = angles.size() - 3, minus = angles.size() - 2;
    EXPECT_TRUE(std::signbit(offsets[plus].second));
    EXPECT_FALSE(std::signbit(offsets[minus].second));
    EXPECT_EQ(offsets[plus].first, 7.5f);
}

// Far more arguments than the table of kept results has slots, many of
// them neighbouring floats that differ in their last bits: each first call
// gives the cosine, sine or direction of its own argument (never the kept
// result of another that shares its slot), and every later call, after
// the others have taken and retaken the slots, the very same bits.
TEST(Geometry, KeptResultsStayThoseOfTheirOwnArgumentsWhenManyShareTheSlots)
{
    std::vector<float> angles;
    float a = 1.0f;
    for (int i = 0; i < 1500; i++, a = std::nextafter(a, 2.0f)) angles.push_back(a);
    for (int i = 1; i < 3500; i++) angles.push_back(-3.0f + 0.0017f * (float)i);
    auto same = [](float x, float y) { return memcmp(&x, &y, sizeof x) == 0; };
    struct Kept {
        float du, dv, direction;
    };
    std::vector<Kept> first;
    for (float t : angles) {
        Kept k = {};
        PolarOffset(t, 1.0f, &k.du, &k.dv);
        EXPECT_NEAR(k.du, std::cos((double)t), 2e-7) << t;
        EXPECT_NEAR(k.dv, -std::sin((double)t), 2e-7) << t;
        // A direction below the x axis is the arc cosine of its ratio.
        const double u = std::fabs(std::fmod((double)t, 3.0)) + 0.05;
        float len = 0.0f;
        k.direction = DistanceAndAngle(0.0f, 0.0f, (float)std::cos(u), (float)-std::sin(u), &len);
        EXPECT_NEAR(k.direction, u, 2e-6) << t;
        first.push_back(k);
    }
    const size_t n = angles.size();
    for (int pass = 0; pass < 2; pass++) {
        for (size_t k = 0; k < n; k++) {
            const size_t i = pass == 0 ? n - 1 - k : (k % 2 ? k / 2 : n - 1 - k / 2);
            const float t = angles[i];
            float du = 0.0f, dv = 0.0f;
            PolarOffset(t, 1.0f, &du, &dv);
            EXPECT_TRUE(same(du, first[i].du)) << i;
            EXPECT_TRUE(same(dv, first[i].dv)) << i;
            const double u = std::fabs(std::fmod((double)t, 3.0)) + 0.05;
            float len = 0.0f;
            const float d =
                DistanceAndAngle(0.0f, 0.0f, (float)std::cos(u), (float)-std::sin(u), &len);
            EXPECT_TRUE(same(d, first[i].direction)) << i;
        }
    }
}

TEST(Geometry, DistanceAndAngleStaysBelowTwoPi)
{
    // A point a hair below the horizontal: the arc cosine is exactly 0, and
    // the direction must come out as 0, never as 2 pi.
    float len = 0;
    float a = DistanceAndAngle(0, 0, 10, 1e-6f, &len);
    EXPECT_EQ(a, 0.0f);
    EXPECT_FLOAT_EQ(len, 10.0f);
    // A distance whose square underflows comes out shorter than its x
    // difference; the direction is still 0, not NaN.
    EXPECT_EQ(DistanceAndAngle(0, 0, 4.5e-23f, 0, &len), 0.0f);
    EXPECT_FLOAT_EQ(DistanceAndAngle(0, 0, -4.5e-23f, 0, &len), kPi);
}

TEST(Geometry, PolarOffsetInvertsDistanceAndAngle)
{
    float du = 0, dv = 0;
    PolarOffset(kPi / 2, 10, &du, &dv);
    EXPECT_NEAR(du, 0.0f, 1e-5);
    EXPECT_FLOAT_EQ(dv, -10.0f);

    const float points[][2] = { { 7, 2 }, { -3, 5 }, { -4, -9 }, { 6, -1 }, { 0, 12 } };
    for (const auto& p : points) {
        float len;
        float a = DistanceAndAngle(1, 1, p[0], p[1], &len);
        PolarOffset(a, len, &du, &dv);
        EXPECT_NEAR(1 + du, p[0], 1e-4);
        EXPECT_NEAR(1 + dv, p[1], 1e-4);
    }

    du = dv = 5;
    PolarOffset(1, 1, &du, nullptr);
    PolarOffset(1, 1, nullptr, &dv);
    EXPECT_EQ(du, 5.0f);
    EXPECT_EQ(dv, 5.0f);
}

TEST(Geometry, Distance3DCountsEveryAxis)
{
    EXPECT_FLOAT_EQ(Distance3D(1, 2, 3, 3, 5, 9), 7.0f);
    EXPECT_FLOAT_EQ(Distance2D(1, 1, 4, 5), 5.0f);
}

TEST(Geometry, CompassBearings)
{
    struct Case { float radians; int16_t degrees; } cases[] = {
        { kPi / 2, 0 },          // up is north
        { 0, 90 },               // right is east
        { 3 * kPi / 2, 180 },
        { kPi, 270 },
        { -kPi / 2, 180 },       // negative angles wrap
        { 1.5708f, 360 },        // a little above pi/2 rounds up to 360
        { kPi / 4, 45 },
    };
    for (const Case& c : cases) {
        int16_t out = -1;
        EXPECT_EQ(RadiansToCompassDegrees(c.radians, &out), c.degrees) << c.radians;
        EXPECT_EQ(out, c.degrees) << c.radians;
    }
    EXPECT_EQ(RadiansToCompassDegrees(1, nullptr), 0);
}

// An object whose outline is the given (x, z) points, as one chain.
struct Outline {
    DesignObject object{};
    std::vector<ObjectSegment> segments;
    explicit Outline(std::vector<std::pair<float, float>> pts) : segments(pts.size())
    {
        for (size_t i = 0; i < pts.size(); i++) {
            segments[i].point[0] = pts[i].first;
            segments[i].point[2] = pts[i].second;
            segments[i].owner = &object;
            segments[i].prev = i ? &segments[i - 1] : nullptr;
            segments[i].next = i + 1 < pts.size() ? &segments[i + 1] : nullptr;
        }
        object.firstSegment = pts.empty() ? nullptr : &segments[0];
        object.segmentCount = (int32_t)pts.size();
    }
};

TEST(Geometry, PolygonOrientation)
{
    Outline clockwise({ { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } });
    Outline counter({ { 0, 10 }, { 10, 10 }, { 10, 0 }, { 0, 0 } });
    Outline flat({ { 0, 0 }, { 5, 5 }, { 10, 10 } });
    Outline empty({});
    EXPECT_TRUE(TestPolygonOrientation(&clockwise.object));
    EXPECT_FALSE(TestPolygonOrientation(&counter.object));
    EXPECT_TRUE(TestPolygonOrientation(&flat.object));   // no area
    EXPECT_TRUE(TestPolygonOrientation(&empty.object));
    EXPECT_FALSE(TestPolygonOrientation(nullptr));
}

TEST(Geometry, SlopesAndTheVerticalSentinel)
{
    struct Case { float x2, y2, exact, rounded; } cases[] = {
        { 0.2f, 5, 25.0f, kVerticalSlope },          // rounded: dx + 0.5 truncates to 0
        { -1.4f, 5, 5 / -1.4f, kVerticalSlope },
        { -1.6f, 5, -3.125f, -3.125f },
        { 0.5f, 5, 10.0f, 10.0f },                  // 0.5 is not vertical
        { -1.5f, 6, -4.0f, -4.0f },                 // nor is -1.5
        { 0, 5, kVerticalSlope, kVerticalSlope },
        // Long runs keep their slope: the rounding is not cut to 16 bits.
        { 65536.0f, 65536.0f, 1.0f, 1.0f },
        { -65536.0f, 65536.0f, -1.0f, -1.0f },
        { 131072.0f, 65536.0f, 0.5f, 0.5f },
        { 65535.6f, 0, 0, 0 },                      // rounds to 65536
        { 4, 2, 0.5f, 0.5f },
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(LineSlope(0, 0, c.x2, c.y2), c.exact) << c.x2;
        EXPECT_FLOAT_EQ(LineSlopeRounded(0, 0, c.x2, c.y2), c.rounded) << c.x2;
    }
    EXPECT_FLOAT_EQ(LineIntercept(2, 7, 3), 1.0f);
}

TEST(Geometry, IntersectionsOfLines)
{
    struct Case {
        const char* what;
        float l1[4], l2[4];
        float ex, ey;     // IntersectLines
        float rx, ry;     // IntersectLinesRounded
    } cases[] = {
        { "x axis and vertical", { 0, 0, 10, 0 }, { 3, 0, 3, 7 }, 3, 0, 3, 0 },
        { "vertical and x axis", { 3, 0, 3, 7 }, { 0, 0, 10, 0 }, 3, 0, 3, 0 },
        { "crossing diagonals", { 0, 0, 10, 10 }, { 0, 10, 10, 0 }, 5, 5, 5, 5 },
        { "parallel", { 0, 0, 10, 0 }, { 0, 5, 10, 5 }, 32000, 32000, 32000, 32000 },
        { "coincident", { 0, 0, 10, 10 }, { 2, 2, 7, 7 }, 32000, 32000, 32000, 32000 },
        { "both vertical", { 1, 0, 1, 5 }, { 4, 0, 4, 5 }, 32000, 32000, 32000, 32000 },
        { "zero-length first", { 2, 3, 2, 3 }, { 0, 1, 10, 1 }, 2, 1, 2, 1 },
        // Rounded: a line with an x difference inside (-1.5, 0.5) is vertical.
        { "nearly vertical", { 0, 0, 0.25f, 10 }, { -5, 4, 5, 4 }, 0.1f, 4, 0, 4 },
        // A horizontal run of 65536 units is no vertical line for either.
        { "long horizontal", { 0, 0, 65536, 0 }, { 7, -3, 7, 3 }, 7, 0, 7, 0 },
    };
    for (const Case& c : cases) {
        float x = 0, y = 0;
        IntersectLines(c.l1[0], c.l1[1], c.l1[2], c.l1[3], c.l2[0], c.l2[1], c.l2[2], c.l2[3], &x, &y);
        EXPECT_NEAR(x, c.ex, 1e-4) << c.what;
        EXPECT_NEAR(y, c.ey, 1e-4) << c.what;
        IntersectLinesRounded(c.l1[0], c.l1[1], c.l1[2], c.l1[3], c.l2[0], c.l2[1], c.l2[2],
                              c.l2[3], &x, &y);
        EXPECT_NEAR(x, c.rx, 1e-4) << c.what;
        EXPECT_NEAR(y, c.ry, 1e-4) << c.what;
    }
}

TEST(Geometry, RoundedIntersectionTreatsNearSlopesAsParallel)
{
    // Slopes 1.0 and 1.0005: the exact twin finds the far crossing.
    float x = 0, y = 0;
    IntersectLines(0, 0, 1000, 1000, 0, 1, 1000, 1001.5f, &x, &y);
    EXPECT_NEAR(x, -2000.0f, 1.0f);
    EXPECT_NEAR(y, -2000.0f, 1.0f);
    IntersectLinesRounded(0, 0, 1000, 1000, 0, 1, 1000, 1001.5f, &x, &y);
    EXPECT_EQ(x, kNoIntersection);
    EXPECT_EQ(y, kNoIntersection);

    x = y = 7;
    IntersectLines(0, 0, 1, 1, 0, 1, 1, 0, nullptr, &y);
    IntersectLinesRounded(0, 0, 1, 1, 0, 1, 1, 0, &x, nullptr);
    EXPECT_EQ(x, 7.0f);
    EXPECT_EQ(y, 7.0f);
}

TEST(Geometry, FeetOfPerpendiculars)
{
    struct Case {
        const char* what;
        float line[4], p[2];
        float ex, ey, rx, ry;
    } cases[] = {
        { "horizontal", { 0, 0, 10, 0 }, { 5, 5 }, 5, 0, 5, 0 },
        { "vertical", { 2, 0, 2, 9 }, { 5, 5 }, 2, 5, 2, 5 },
        { "diagonal", { 0, 0, 10, 10 }, { 10, 0 }, 5, 5, 5, 5 },
        { "zero length", { 3, 4, 3, 4 }, { 8, 1 }, 3, 1, 3, 1 },
        { "long horizontal", { 0, 0, 65536, 0 }, { 9, 4 }, 9, 0, 9, 0 },
        { "nearly vertical", { 0, 0, 0.2f, 5 }, { 5, 5 }, 0, 0, 0, 5 },  // exact foot below
    };
    for (const Case& c : cases) {
        float x = 0, y = 0;
        ProjectPointOnLineRounded(c.line[0], c.line[1], c.line[2], c.line[3], c.p[0], c.p[1], &x, &y);
        EXPECT_NEAR(x, c.rx, 1e-4) << c.what;
        EXPECT_NEAR(y, c.ry, 1e-4) << c.what;
        if (c.what[0] == 'n') continue;  // the exact foot is checked below
        ProjectPointOnLine(c.line[0], c.line[1], c.line[2], c.line[3], c.p[0], c.p[1], &x, &y);
        EXPECT_NEAR(x, c.ex, 1e-4) << c.what;
        EXPECT_NEAR(y, c.ey, 1e-4) << c.what;
    }
    // The exact twin sees (0, 0)-(0.2, 5) as a steep line: the foot lies on it.
    float x = 0, y = 0;
    ProjectPointOnLine(0, 0, 0.2f, 5, 5, 5, &x, &y);
    EXPECT_NEAR(y, 25.0f * x, 1e-3);
    EXPECT_NEAR((x - 5) * 0.2f + (y - 5) * 5.0f, 0.0f, 1e-3);  // perpendicular

    x = y = 7;
    ProjectPointOnLine(0, 0, 1, 1, 3, 3, nullptr, &y);
    ProjectPointOnLineRounded(0, 0, 1, 1, 3, 3, &x, nullptr);
    EXPECT_EQ(x, 7.0f);
    EXPECT_EQ(y, 7.0f);
}

}  // namespace
