// Openings cut to a shape: arched and elliptical openings, the arch door
// leaf and the shaped windows, with every expected point worked out here.
#include "openings/opening_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace {

using namespace testing_support;

const double kDegree = 3.14159265358979 / 180.0;

// A wall 6 inches thick (12 units) with 0.5 inch of flooring (1 unit) along
// the x axis: opening faces lie 6 + 2.1 (doors) or 6 + 2.0 (shaped windows)
// to either side, and the opening's bottom at y -1.
class ShapesTest : public OpeningFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpeningFixture::SetUp());
        wall_ = MakeWall(6.0f, 0.5f, -100, 0, 200, 0);
        ASSERT_NE(wall_, nullptr);
    }

    DesignObject* Window(int16_t style, float width, float height, uint8_t flipped = 0)
    {
        DesignObject* w = MakeOpening(wall_, kKindWindow, style, { 0, 0, 0 }, { width, 0, 0 },
                                      height);
        RecordOf(w)->flipped = flipped;
        return w;
    }

    DesignObject* wall_ = nullptr;
};

// The two contours of an opening whose first-face outline is `outline`
// (x, y at z = -off), the second at z = +off.
ExpectedPiece Faced(const std::vector<std::pair<double, double>>& outline, float off)
{
    ExpectedPiece piece{ 900, 2, {} };
    for (float z : { -off, off })
        for (const auto& p : outline) piece.points.push_back({ (float)p.first, (float)p.second, z });
    return piece;
}

// The arch samples every 10 degrees from `from` down to `to`: (|cos|, |sin|)
// times r.
std::vector<std::pair<double, double>> Arc(double from, double to, double r)
{
    std::vector<std::pair<double, double>> samples;
    for (double t = from; t > to - 9; t -= 10)
        samples.push_back({ std::fabs(r * std::cos(t * kDegree)), std::fabs(r * std::sin(t * kDegree)) });
    return samples;
}

TEST_F(ShapesTest, ArchedAndEllipticalOpeningsSpringAndPeakWhereTheirRiseSays)
{
    // 36 wide, 80 high: R = 18, half span 18; the arch springs at S = 62
    // (circle) or 71 (ellipse) above the bottom and peaks at 80.
    struct Case {
        int16_t style;
        double k;
        double straight;
    };
    for (const Case& c : { Case{ kDoorArchedOpening, 1.0, 62.0 }, Case{ kDoorEllipticalOpening, 0.5, 71.0 } }) {
        SCOPED_TRACE(c.style);
        DesignObject* door = MakeOpening(wall_, kKindDoor, c.style, { 0, 0, 0 }, { 36, 0, 0 }, 80.0f);
        RecordOf(door)->trimWidth = 4.0f;   // plays no part
        RebuildDoorWindowModel(door);
        std::vector<std::pair<double, double>> outline = { { 0, -1 } };
        for (auto [cx, sy] : Arc(180, 100, 18)) outline.push_back({ 18 - cx, -(c.k * sy + 1 + c.straight) });
        outline.push_back({ 18, -(18 * c.k + 1 + c.straight) });
        for (auto [cx, sy] : Arc(80, 0, 18)) outline.push_back({ 18 + cx, -(c.k * sy + 1 + c.straight) });
        outline.push_back({ 36, -1 });
        ASSERT_EQ(outline.size(), 21u);
        ASSERT_TRUE(ChainMatches(ModelOf(door), { Faced(outline, 8.1f) }));
        DesignObject* opening = ModelOf(door);
        EXPECT_FLOAT_EQ(opening->worldBox[kWorldMinY], -81.0f);
        for (ObjectSegment* s = opening->firstSegment; s; s = s->next) {
            EXPECT_EQ(s->materialA, 0);
            EXPECT_EQ((uint16_t)s->colorB[1], 53456);
        }
        EXPECT_EQ(opening->owner, door);
        EXPECT_EQ(opening->faceFlag, 1);
    }
}

TEST_F(ShapesTest, ArchFollowsTheFirstPointAndSurvivesOddSizes)
{
    // The end point follows P2's level; every arch point P1's.
    DesignObject* door = MakeOpening(wall_, kKindDoor, kDoorArchedOpening, { 0, 0, 0 },
                                     { 36, -5, 0 }, 20.0f);
    RebuildDoorWindowModel(door);
    std::vector<ExpectedPoint> points = OutlinePoints(ModelOf(door));
    ASSERT_EQ(points.size(), 42u);
    EXPECT_NEAR(points[0].y, -1, 1e-4);
    EXPECT_NEAR(points[20].y, -6, 1e-4);
    // S = 20 - 18 < 0: the arch's ends lie below the bottom.
    EXPECT_NEAR(points[1].y, -(1 + 2.0f), 1e-3);

    // A width of 0: radius 1 on a straight part of the height.
    DesignObject* narrow = MakeOpening(wall_, kKindDoor, kDoorArchedOpening, { 0, 0, 0 },
                                       { 10, 0, 0 }, 30.0f);
    RecordOf(narrow)->width = 0.0f;
    RebuildDoorWindowModel(narrow);
    points = OutlinePoints(ModelOf(narrow));
    ASSERT_EQ(points.size(), 42u);
    EXPECT_NEAR(points[10].y, -(1 + 1 + 30), 1e-3);   // crown: R k + base + S
    EXPECT_NEAR(points[10].x, 5, 1e-3);
}

TEST_F(ShapesTest, ArchDoorLeafHasItsArchedPaneAndFrame)
{
    // d = w = 72, height 160, hinged at P1 moved 3.0 in: H = 4, F = 75,
    // L = 71; B = -3; ri = 25.92, ro = 36; the arches centred on x 39.
    struct Case {
        int16_t style;
        double si, so, straight;
    };
    for (const Case& c : { Case{ kDoorArch, 1.0, 1.0, 121.0 },
                           Case{ kDoorEllipticalArch, 0.5, 0.5 * 36.0 / 25.92, 132.0 } }) {
        SCOPED_TRACE(c.style);
        DesignObject* door = MakeOpening(wall_, kKindDoor, c.style, { 0, 0, 0 }, { 72, 0, 0 }, 160.0f);
        RecordOf(door)->flipped = 1;
        RebuildDoorWindowModel(door);
        std::vector<DesignObject*> chain = ChainObjects(ModelOf(door));
        ASSERT_EQ(chain.size(), 11u);
        EXPECT_EQ(ChainKinds(ModelOf(door)),
                  (std::vector<int>{ 900, 20, 20, 20, 20, 20, 20, 20, 20, 128, 20 }));

        const double b = -3, hs = c.straight;
        auto level = [&](double f) { return (float)(b - f * hs); };
        // The boxes below the spring line, by the strip rule (leaf along +x).
        const ExpectedPoint hi = { 4 + 0.14f * 71, 0, 0 }, fi = { 75 - 0.14f * 71, 0, 0 };
        const ExpectedPoint m1 = { 39.5f + 0.07f * 71, 0, 0 }, m2 = { 39.5f - 0.07f * 71, 0, 0 };
        EXPECT_TRUE(PointsMatch(chain[1], LeafBox(fi, hi, 1, 0, 2, -3, level(0.11)).points));
        EXPECT_TRUE(PointsMatch(chain[4], LeafBox(fi, hi, 1, 0, 2, level(0.94), level(1)).points));
        EXPECT_TRUE(PointsMatch(chain[8], LeafBox(m2, m1, 1, 0, 2, level(1),
                                                  (float)(b - (hs + 25.92 * c.si))).points));

        // The pane: F at B, the outer arch from 180 to 0 degrees, H at B.
        std::vector<ExpectedPoint> pane = { { 75, -3, 0 } };
        for (double t = 180; t >= 0; t -= 10) {
            double along = 36 + 36 * std::cos(t * kDegree);
            pane.push_back({ (float)(75 - along), (float)(b - (hs + 36 * c.so * std::sin(t * kDegree))), 0 });
        }
        pane.push_back({ 4, -3, 0 });
        EXPECT_EQ(chain[9]->contourCount, 1);
        EXPECT_TRUE(PointsMatch(chain[9], pane));
        // Both arches end 157 above B at the top.
        EXPECT_NEAR(OutlinePoints(chain[9])[10].y, -3 - 157, 1e-3);

        // The frame: 42 points on one face (2.0 toward +z, the side b + pi/2
        // points to), the same 42 on the other.
        std::vector<ExpectedPoint> frame = OutlinePoints(chain[10]);
        ASSERT_EQ(frame.size(), 84u);
        EXPECT_EQ(chain[10]->contourCount, 2);
        EXPECT_NEAR(frame[0].x, fi.x, 1e-3);
        EXPECT_NEAR(frame[0].z, 2, 1e-3);
        EXPECT_NEAR(frame[10].y, b - (hs + 25.92 * c.si), 1e-3);   // inner apex
        EXPECT_NEAR(frame[10].x, 39, 1e-3);
        EXPECT_NEAR(frame[21].x, 4, 1e-3);                          // H at B
        EXPECT_NEAR(frame[31].y, -3 - 157, 1e-3);                   // outer apex
        EXPECT_NEAR(frame[41].x, 75, 1e-3);                         // F at B
        for (int i = 0; i < 42; i++) {
            EXPECT_NEAR(frame[42 + i].x, frame[i].x, 1e-4);
            EXPECT_NEAR(frame[42 + i].y, frame[i].y, 1e-4);
            EXPECT_NEAR(frame[42 + i].z, frame[i].z - 4, 1e-4);
        }
        ExpectDoorSurfaces(ModelOf(door));
        ExpectModelLinks(door);
    }
}

TEST_F(ShapesTest, ArchDoorLeafTurnsWithItsSwingAndCollapsesOnAPoint)
{
    DesignObject* door = MakeOpening(wall_, kKindDoor, kDoorArch, { 0, 0, 0 }, { 72, 0, 0 }, 160.0f);
    RecordOf(door)->flipped = 1;
    RecordOf(door)->swingAngle = 3.14159265f / 2;
    RebuildDoorWindowModel(door);
    // J = (3, 0) turned a right angle: F = (3, -71) and H = (3, 0); the pane's
    // apex stands 36 from F toward H, levels unchanged.
    DesignObject* pane = ChainObjects(ModelOf(door))[9];
    std::vector<ExpectedPoint> p = OutlinePoints(pane);
    EXPECT_NEAR(p[0].x, 3, 1e-3);
    EXPECT_NEAR(p[0].z, -71, 1e-3);
    EXPECT_NEAR(p[10].x, 3, 1e-3);
    EXPECT_NEAR(p[10].z, -35, 1e-3);
    EXPECT_NEAR(p[10].y, -160, 1e-3);

    // Coinciding points: d = 0, ri = 1; every piece is still made.
    DesignObject* point = MakeOpening(wall_, kKindDoor, kDoorEllipticalArch, { 5, 0, 5 },
                                      { 5, 0, 5 }, 60.0f);
    RecordOf(point)->width = 0.0f;
    RebuildDoorWindowModel(point);
    EXPECT_EQ(ChainObjects(ModelOf(point)).size(), 11u);
}

// A shaped window's outline as (u, v): along the wall from S, up from the
// bottom (y -1); the faces 8 to either side.
struct ShapeCase {
    int16_t style;
    float width, height;
    std::vector<std::pair<double, double>> uv;
};

std::vector<std::pair<double, double>> ToXY(const std::vector<std::pair<double, double>>& uv)
{
    std::vector<std::pair<double, double>> xy;
    for (auto [u, v] : uv) xy.push_back({ u, -1 - v });
    return xy;
}

std::vector<ShapeCase> ShapeCases()
{
    std::vector<ShapeCase> cases;
    auto arcUp = [](double from, double to, double r, double centre, double rise, double k,
                    double sign) {
        std::vector<std::pair<double, double>> p;
        for (auto [c, s] : Arc(from, to, r)) p.push_back({ centre + sign * c, rise + k * s });
        return p;
    };
    auto join = [](std::vector<std::pair<double, double>> a,
                   const std::vector<std::pair<double, double>>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Half round and chord: 18 high (9 for the chord) whatever the height.
    cases.push_back({ kWindowHalfRound, 36, 60,
                      join(join(arcUp(180, 100, 18, 18, 0, 1, -1), { { 18, 18 } }),
                           arcUp(80, 0, 18, 18, 0, 1, 1)) });
    cases.push_back({ kWindowChord, 36, 60,
                      join(join(arcUp(180, 100, 18, 18, 0, 0.5, -1), { { 18, 9 } }),
                           arcUp(80, 0, 18, 18, 0, 0.5, 1)) });
    // Arch: springs at 42, peaks at 60; 36 x 10 gets D = 1 and peaks at 19.
    for (float h : { 60.0f, 10.0f }) {
        double d = h < 18 ? 1 : h - 18;
        cases.push_back({ kWindowArch, 36, h,
                          join(join(join({ { 0, 0 } }, arcUp(180, 100, 18, 18, d, 1, -1)),
                                    { { 18, d + 18 } }),
                               join(arcUp(80, 0, 18, 18, d, 1, 1), { { 36, 0 } })) });
    }
    cases.push_back({ kWindowElliptical, 36, 60,
                      join(join(join({ { 0, 0 } }, arcUp(180, 100, 18, 18, 51, 0.5, -1)),
                                { { 18, 60 } }),
                           join(arcUp(80, 0, 18, 18, 51, 0.5, 1), { { 36, 0 } })) });
    // Quarter shapes 24 wide: half span 12, the arc's centre at 24.
    cases.push_back({ kWindowQuarterArch, 24, 60,
                      join(join({ { 0, 0 } }, arcUp(180, 100, 24, 24, 36, 1, -1)),
                           { { 24, 60 }, { 24, 0 } }) });
    cases.push_back({ kWindowQuarterArchPair, 24, 60,
                      join(join({ { 0, 0 } }, arcUp(180, 100, 24, 24, 36, 1, -1)),
                           { { 24, 60 }, { 24, 0 } }) });
    cases.push_back({ kWindowQuarterElliptical, 24, 60,
                      join(join({ { 0, 0 } }, arcUp(180, 100, 24, 24, 48, 0.5, -1)),
                           { { 24, 60 }, { 24, 0 } }) });
    cases.push_back({ kWindowQuarterRound, 24, 60,
                      join(arcUp(180, 100, 24, 24, 0, 1, -1), { { 24, 24 }, { 24, 0 } }) });
    cases.push_back({ kWindowQuarterChord, 24, 60,
                      join(arcUp(180, 100, 24, 24, 0, 0.5, -1), { { 24, 12 }, { 24, 0 } }) });
    // Chip corners: 30 x 10 cuts at 15 and rises to 16.
    cases.push_back({ kWindowChipCorner, 30, 10, { { 0, 0 }, { 0, 1 }, { 15, 16 }, { 30, 16 }, { 30, 0 } } });
    cases.push_back({ kWindowDoubleChipCorner, 40, 50,
                      { { 0, 0 }, { 0, 40 }, { 10, 50 }, { 30, 50 }, { 40, 40 }, { 40, 0 } } });
    cases.push_back({ kWindowTrapezoid, 20, 50, { { 0, 0 }, { 0, 30 }, { 20, 50 }, { 20, 0 } } });
    cases.push_back({ kWindowTrapezoid, 20, 10, { { 0, 0 }, { 0, 1 }, { 20, 21 }, { 20, 0 } } });
    cases.push_back({ kWindowTriangleCorner, 20, 99, { { 0, 0 }, { 20, 20 }, { 20, 0 } } });
    cases.push_back({ kWindowTriangle, 20, 99, { { 0, 0 }, { 10, 10 }, { 20, 0 } } });
    cases.push_back({ kWindowPentagon, 20, 30, { { 0, 0 }, { 0, 20 }, { 10, 30 }, { 20, 20 }, { 20, 0 } } });
    cases.push_back({ kWindowParallelogram, 20, 99, { { 0, 0 }, { 5, 20 }, { 20, 20 }, { 15, 0 } } });
    // The octagon ignores the height: 40 wide is 40 high.
    cases.push_back({ kWindowOctagon, 40, 7,
                      { { 20, 0 }, { 12, 0 }, { 0, 12 }, { 0, 28 }, { 12, 40 }, { 28, 40 },
                        { 40, 28 }, { 40, 12 }, { 28, 0 }, { 20, 0 } } });
    {
        std::vector<std::pair<double, double>> circle;
        for (auto [c, s] : Arc(270, 190, 18)) circle.push_back({ 18 - c, 18 - s });
        for (auto [c, s] : Arc(180, 100, 18)) circle.push_back({ 18 - c, 18 + s });
        for (auto [c, s] : Arc(90, 10, 18)) circle.push_back({ 18 + c, 18 + s });
        for (auto [c, s] : Arc(360, 270, 18)) circle.push_back({ 18 + c, 18 - s });
        cases.push_back({ kWindowCircle, 36, 5, circle });
    }
    return cases;
}

TEST_F(ShapesTest, ShapedWindowOutlinesByStyle)
{
    const size_t counts[] = { 19, 19, 21, 21, 21, 12, 12, 12, 11, 11, 5, 6, 4, 4, 3, 3, 5, 4, 10, 37 };
    std::vector<ShapeCase> cases = ShapeCases();
    ASSERT_EQ(cases.size(), std::size(counts));
    for (size_t i = 0; i < cases.size(); i++) {
        const ShapeCase& c = cases[i];
        SCOPED_TRACE(testing::Message() << c.style << " " << c.width << "x" << c.height);
        EXPECT_EQ(c.uv.size(), counts[i]);
        DesignObject* window = Window(c.style, c.width, c.height);
        RebuildDoorWindowModel(window);
        ASSERT_TRUE(ChainMatches(ModelOf(window), { Faced(ToXY(c.uv), 8.0f) }));
        // The window's own colours and surfaces on its faces.
        ExpectDoorSurfaces(ModelOf(window), 0);
        EXPECT_EQ(ModelOf(window)->owner, window);
    }
}

TEST_F(ShapesTest, FlippedShapesRunFromTheSecondPoint)
{
    // A quarter round flipped runs from P2 toward P1: its vertical side at
    // P1's end, its faces 8 to the other sides.
    DesignObject* window = Window(kWindowQuarterRound, 24, 60, 1);
    RebuildDoorWindowModel(window);
    std::vector<std::pair<double, double>> xy;
    for (auto [c, s] : Arc(180, 100, 24)) xy.push_back({ 24 - (24 - c), -1 - s });
    xy.push_back({ 0, -25 });
    xy.push_back({ 0, -1 });
    ExpectedPiece expected{ 900, 2, {} };
    for (float z : { 8.0f, -8.0f })
        for (auto [x, y] : xy) expected.points.push_back({ (float)x, (float)y, z });
    EXPECT_TRUE(ChainMatches(ModelOf(window), { expected }));

    // The octagon never swaps: flipped or not, the same outline.
    DesignObject* plain = Window(kWindowOctagon, 40, 40, 0);
    DesignObject* flipped = Window(kWindowOctagon, 40, 40, 1);
    RebuildDoorWindowModel(plain);
    RebuildDoorWindowModel(flipped);
    EXPECT_TRUE(PointsMatch(ModelOf(flipped), OutlinePoints(ModelOf(plain))));
}

TEST_F(ShapesTest, VerticalFlipTurnsShapes601To621UpsideDown)
{
    for (int16_t style : { kWindowArch, kWindowParallelogramPair, kWindowCircle, kWindowQuarterChord }) {
        SCOPED_TRACE(style);
        DesignObject* upright = Window(style, 36, 60);
        RecordOf(upright)->swingFlags = 2;
        RebuildDoorWindowModel(upright);
        DesignObject* turned = Window(style, 36, 60);
        RecordOf(turned)->swingFlags = 1;
        RebuildDoorWindowModel(turned);

        std::vector<ExpectedPoint> points = OutlinePoints(ModelOf(upright));
        bool mirrors = style <= kWindowParallelogramPair;
        if (mirrors) {
            // About the middle of the first quarter of the points.
            size_t n = points.size() / 4;
            float lo = 30000, hi = -30000;
            for (size_t i = 0; i < n; i++) {
                lo = std::min(lo, points[i].y);
                hi = std::max(hi, points[i].y);
            }
            for (ExpectedPoint& p : points) p.y = (lo + hi) - p.y;
        }
        EXPECT_TRUE(PointsMatch(ModelOf(turned), points));
    }
}

TEST_F(ShapesTest, AKeptModelIsNotMirroredAgain)
{
    // A rebuild that finds no host wall keeps the model already turned
    // upside down; it must not be turned back.
    DesignObject* window = Window(kWindowArch, 36, 60);
    RecordOf(window)->swingFlags = 1;
    RebuildDoorWindowModel(window);
    std::vector<ExpectedPoint> turned = OutlinePoints(ModelOf(window));
    DesignObject* host = window->owner;
    window->owner = nullptr;
    RebuildDoorWindowModel(window);
    window->owner = host;
    EXPECT_TRUE(PointsMatch(ModelOf(window), turned));
}

TEST_F(ShapesTest, PairedCodesBuildTheSameModel)
{
    const int16_t pairs[][2] = { { 605, 606 }, { 607, 608 }, { 609, 610 }, { 611, 612 },
                                 { 614, 615 }, { 616, 617 }, { 620, 621 }, { 624, 625 } };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair[0]);
        DesignObject* a = Window(pair[0], 30, 50);
        DesignObject* b = Window(pair[1], 30, 50);
        RebuildDoorWindowModel(a);
        RebuildDoorWindowModel(b);
        ASSERT_NE(ModelOf(a), nullptr);
        EXPECT_TRUE(PointsMatch(ModelOf(b), OutlinePoints(ModelOf(a))));
    }
}

}  // namespace
