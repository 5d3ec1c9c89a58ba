// The model rebuild: dispatch, the opening group, the leaves, the garage
// door, the divider bars, the mirror pass and the sills, with every expected
// point worked out here from the rules of the builders.
#include "openings/opening_fixture.h"
#include "support/heap_use.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace testing_support;

// A wall 6 inches thick (12 units) with 0.5 inch of flooring (1 unit) along
// the x axis; openings from (0, 0, 0) to (36, 0, 0), 80 high.
class RebuildTest : public OpeningFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpeningFixture::SetUp());
        wall_ = MakeWall(6.0f, 0.5f, -100, 0, 200, 0);
        ASSERT_NE(wall_, nullptr);
    }

    DesignObject* Door(int16_t style, float elevation = 0.0f)
    {
        return MakeOpening(wall_, kKindDoor, style, { 0, 0, 0 }, { 36, 0, 0 }, 80.0f, elevation);
    }

    DesignObject* wall_ = nullptr;
};

// The opening group of a 36 x 80 opening along x whose bottom lies at y:
// each face 6 + 2.1 from the line, first the face at -z.
ExpectedPiece OpeningGroup(float bottom, float x1 = 0.0f, float x2 = 36.0f, float h = 80.0f)
{
    const float off = 8.1f;
    return { 900, 2,
             { { x2, bottom, -off }, { x2, bottom - h, -off }, { x1, bottom - h, -off },
               { x1, bottom, -off }, { x2, bottom, off }, { x2, bottom - h, off },
               { x1, bottom - h, off }, { x1, bottom, off } } };
}

TEST_F(RebuildTest, CasedOpeningIsTheGreyGroupAloneStandingOnTheFlooringAndElevation)
{
    struct Case {
        float flooring;    // inches
        float elevation;   // model units
        float bottom;      // the opening's bottom y
    };
    const Case cases[] = { { 0.5f, 0.0f, -1.0f }, { 0.5f, 10.0f, -11.0f }, { 0.0f, 10.0f, -10.0f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elevation);
        wall_->dims[1] = c.flooring;
        DesignObject* door = Door(kDoorCasedOpening, c.elevation);
        DoorWindowType* record = RecordOf(door);
        // Neither the trim, the flip, the swing nor the grille reach the group.
        record->trimWidth = 5.0f;
        record->flipped = 1;
        record->swingAngle = 1.0f;
        record->horizontalBars = 3;
        RebuildDoorWindowModel(door);
        ASSERT_TRUE(ChainMatches(ModelOf(door), { OpeningGroup(c.bottom) }));
        DesignObject* group = ModelOf(door);
        EXPECT_EQ(group->faceFlag, 1);
        for (ObjectSegment* s = group->firstSegment; s; s = s->next) {
            EXPECT_EQ(s->materialA, 0);
            EXPECT_EQ(s->materialB, 0);
            for (int k = 0; k < 3; k++) {
                EXPECT_EQ((uint16_t)s->colorA[k], 53456);
                EXPECT_EQ((uint16_t)s->colorB[k], 53456);
            }
        }
        ExpectModelLinks(door);
    }
}

TEST_F(RebuildTest, OpeningGroupFollowsAWallAtAnAngle)
{
    // A wall from (0, 0) toward (3, -4) in the plan: the opening from P1 to
    // P2 = 10 along it; the faces lie 8.1 to either side.
    DesignObject* door = MakeOpening(wall_, kKindDoor, kDoorCasedOpening, { 0, 0, 0 },
                                     { 6, 0, -8 }, 80.0f);
    RebuildDoorWindowModel(door);
    const float ux = 0.6f, uz = -0.8f;   // along the wall
    const float nx = uz, nz = -ux;       // the side its angle plus a right angle points to
    const float off = 8.1f;
    ExpectedPoint a = { 6 + off * nx, 0, -8 + off * nz }, b = { off * nx, 0, off * nz };
    ExpectedPoint a2 = { 6 - off * nx, 0, -8 - off * nz }, b2 = { -off * nx, 0, -off * nz };
    ASSERT_TRUE(ChainMatches(ModelOf(door),
                             { { 900, 2,
                                 { { a.x, -1, a.z }, { a.x, -81, a.z }, { b.x, -81, b.z },
                                   { b.x, -1, b.z }, { a2.x, -1, a2.z }, { a2.x, -81, a2.z },
                                   { b2.x, -81, b2.z }, { b2.x, -1, b2.z } } } }));
}

// The nine boxes and the pane of a hinged or pocket leaf from H to F.
std::vector<ExpectedPiece> HingedLeaf(ExpectedPoint h, ExpectedPoint f, float t, float bottom,
                                      float height)
{
    float length = std::hypot(f.x - h.x, f.z - h.z);
    float ux = (f.x - h.x) / length, uz = (f.z - h.z) / length;
    auto level = [&](float fraction) { return bottom - fraction * height; };
    ExpectedPoint hi = Along(h, ux, uz, 0.14f * length), fi = Along(f, ux, uz, -0.14f * length);
    ExpectedPoint m = Along(h, ux, uz, length / 2);
    ExpectedPoint m1 = Along(m, ux, uz, 0.07f * length), m2 = Along(m, ux, uz, -0.07f * length);
    return {
        LeafBox(h, hi, ux, uz, t, bottom, level(1)),
        LeafBox(f, fi, ux, uz, t, bottom, level(1)),
        LeafBox(fi, hi, ux, uz, t, bottom, level(0.11f)),
        LeafBox(fi, hi, ux, uz, t, level(0.40f), level(0.49f)),
        LeafBox(fi, hi, ux, uz, t, level(0.78f), level(0.84f)),
        LeafBox(fi, hi, ux, uz, t, level(0.94f), level(1)),
        LeafBox(m2, m1, ux, uz, t, level(0.11f), level(0.40f)),
        LeafBox(m2, m1, ux, uz, t, level(0.49f), level(0.78f)),
        LeafBox(m2, m1, ux, uz, t, level(0.84f), level(0.94f)),
        FlatPiece(128, h, f, level(1), bottom),
    };
}

TEST_F(RebuildTest, HingedAndPocketLeavesStandOnWholeNumberEnds)
{
    // The leaf is 3.0 lower than the opening and stands 2.0 above its bottom
    // (-1): B = -3 and hL = 77. Ends worked out by the rounding rule, which
    // cuts toward zero: a negative offset lands one unit short.
    struct Case {
        int16_t style;
        uint8_t flipped;
        float swing;
        ExpectedPoint h, f;
        float t;
    };
    const Case cases[] = {
        // Hinged at P1 (0, 0): F = 0 + R(36) = 36; H = 36 + R(-36) = 1.
        { kDoorHinged, 1, 0.0f, { 1, 0, 0 }, { 36, 0, 0 }, 2.0f },
        // Hinged at P2 (36, 0): F = 36 + R(-36) = 1; H = 1 + R(35) = 36.
        { kDoorHinged, 0, 0.0f, { 36, 0, 0 }, { 1, 0, 0 }, 2.0f },
        // Swung a right angle about P1: F0 = (0, -35), F = (0, R(-36)) = (0, -35).
        { kDoorHinged, 1, kPi / 2, { 0, 0, 0 }, { 0, 0, -35 }, 2.0f },
        // A pocket door ignores the swing: J = P2 moved 18 beyond it, (54, 0);
        // F = 54 + R(-36) = 19; H = 19 + R(35) = 54.
        { kDoorPocket, 0, 1.0f, { 54, 0, 0 }, { 19, 0, 0 }, 1.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " flipped " << (int)c.flipped << " swing "
                                        << c.swing);
        DesignObject* door = Door(c.style);
        RecordOf(door)->flipped = c.flipped;
        RecordOf(door)->swingAngle = c.swing;
        RebuildDoorWindowModel(door);
        std::vector<ExpectedPiece> expected = { OpeningGroup(-1) };
        for (ExpectedPiece& p : HingedLeaf(c.h, c.f, c.t, -3.0f, 77.0f)) expected.push_back(p);
        EXPECT_TRUE(ChainMatches(ModelOf(door), expected));
        ExpectDoorSurfaces(ModelOf(door));
        ExpectModelLinks(door);
        // The ends are whole numbers exactly: the pane runs from H to F.
        DesignObject* pane = ChainObjects(ModelOf(door)).back();
        ASSERT_EQ(pane->segmentCount, 4);
        EXPECT_EQ(pane->firstSegment->point[0], c.h.x);
        EXPECT_EQ(pane->firstSegment->point[2], c.h.z);
        EXPECT_EQ(pane->firstSegment->next->point[0], c.f.x);
        EXPECT_EQ(pane->firstSegment->next->point[2], c.f.z);
        if (c.style == kDoorPocket) EXPECT_EQ(RecordOf(door)->swingAngle, 0.0f);
        else EXPECT_EQ(RecordOf(door)->swingAngle, c.swing);
    }
}

TEST_F(RebuildTest, BifoldLeavesFoldIntoAVOnTheFlippedSide)
{
    struct Case {
        uint8_t flipped;
        ExpectedPoint h1, f1, f2;
    };
    const Case cases[] = {
        { 1, { 1, 0, 0 }, { 13, 0, -11 }, { 24, 0, 1 } },
        { 0, { 1, 0, 1 }, { 13, 0, 13 }, { 25, 0, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.flipped);
        DesignObject* door = Door(kDoorBifold);
        RecordOf(door)->flipped = c.flipped;
        RecordOf(door)->swingAngle = 2.0f;
        RebuildDoorWindowModel(door);
        EXPECT_FLOAT_EQ(RecordOf(door)->swingAngle, 0.7853982f);
        std::vector<ExpectedPiece> expected = { OpeningGroup(-1) };
        for (auto [h, f] : { std::pair{ c.h1, c.f1 }, std::pair{ c.f1, c.f2 } }) {
            float length = std::hypot(f.x - h.x, f.z - h.z);
            float ux = (f.x - h.x) / length, uz = (f.z - h.z) / length;
            auto level = [](float fraction) { return -3.0f - fraction * 77.0f; };
            ExpectedPoint hi = Along(h, ux, uz, 0.2f * length), fi = Along(f, ux, uz, -0.2f * length);
            expected.push_back(LeafBox(h, hi, ux, uz, 2, -3, level(1)));
            expected.push_back(LeafBox(f, fi, ux, uz, 2, -3, level(1)));
            expected.push_back(LeafBox(fi, hi, ux, uz, 2, -3, level(0.11f)));
            expected.push_back(LeafBox(fi, hi, ux, uz, 2, level(0.40f), level(0.49f)));
            expected.push_back(LeafBox(fi, hi, ux, uz, 2, level(0.78f), level(0.84f)));
            expected.push_back(LeafBox(fi, hi, ux, uz, 2, level(0.94f), level(1)));
            expected.push_back(FlatPiece(128, h, f, level(1), -3));
        }
        EXPECT_TRUE(ChainMatches(ModelOf(door), expected));
        ExpectDoorSurfaces(ModelOf(door));
    }
}

TEST_F(RebuildTest, FrenchAndNineLightLeavesWithTheirMuntins)
{
    // Hinged at P1 moved 1.0 in: J = (1, 0), F = 37, H = 37 + R(-36) = 2;
    // L = 35, H' = 6.9, F' = 32.1.
    const ExpectedPoint h = { 2, 0, 0 }, f = { 37, 0, 0 }, hi = { 6.9f, 0, 0 }, fi = { 32.1f, 0, 0 };
    auto level = [](float fraction) { return -3.0f - fraction * 77.0f; };
    auto muntinX = [](float share, float side) {
        return ExpectedPoint{ 6.9f + share * 25.2f + side, 0, 0 };
    };
    auto horizontal = [&](float low, float high, float k) {
        float c = level(low) + (level(high) - level(low)) * k;
        return FlatPiece(20, hi, fi, c + 1.0f, c - 1.0f);
    };

    DesignObject* french = Door(kDoorFrench);
    RecordOf(french)->flipped = 1;
    RebuildDoorWindowModel(french);
    std::vector<ExpectedPiece> expected = {
        OpeningGroup(-1),
        LeafBox(h, hi, 1, 0, 2, -3, level(1)),
        LeafBox(f, fi, 1, 0, 2, -3, level(1)),
        LeafBox(fi, hi, 1, 0, 2, -3, level(0.11f)),
        LeafBox(fi, hi, 1, 0, 2, level(0.94f), level(1)),
        FlatPiece(20, muntinX(0.33f, -1), muntinX(0.33f, 1), level(0.11f), level(0.94f)),
        FlatPiece(20, muntinX(0.66f, -1), muntinX(0.66f, 1), level(0.11f), level(0.94f)),
        horizontal(0.11f, 0.94f, 0.2f),
        horizontal(0.11f, 0.94f, 0.4f),
        horizontal(0.11f, 0.94f, 0.6f),
        horizontal(0.11f, 0.94f, 0.8f),
    };
    EXPECT_TRUE(ChainMatches(ModelOf(french), expected));
    // The first horizontal muntin is centred 21.252 above B.
    EXPECT_NEAR(OutlinePoints(ChainObjects(ModelOf(french))[7])[0].y, -3.0f - 21.252f + 1.0f, 1e-3);
    ExpectDoorSurfaces(ModelOf(french));

    DesignObject* nine = Door(kDoorNineLight);
    RecordOf(nine)->flipped = 1;
    RebuildDoorWindowModel(nine);
    const ExpectedPoint m1 = { 2 + 17.5f + 2.45f, 0, 0 }, m2 = { 2 + 17.5f - 2.45f, 0, 0 };
    expected = {
        OpeningGroup(-1),
        LeafBox(h, hi, 1, 0, 2, -3, level(1)),
        LeafBox(f, fi, 1, 0, 2, -3, level(1)),
        LeafBox(fi, hi, 1, 0, 2, -3, level(0.11f)),
        LeafBox(fi, hi, 1, 0, 2, level(0.40f), level(0.49f)),
        LeafBox(fi, hi, 1, 0, 2, level(0.94f), level(1)),
        FlatPiece(20, muntinX(0.33f, -1), muntinX(0.33f, 1), level(0.49f), level(0.94f)),
        FlatPiece(20, muntinX(0.66f, -1), muntinX(0.66f, 1), level(0.49f), level(0.94f)),
        horizontal(0.49f, 0.94f, 0.33f),
        horizontal(0.49f, 0.94f, 0.66f),
        LeafBox(m2, m1, 1, 0, 2, level(0.11f), level(0.40f)),
        FlatPiece(128, h, f, level(0.49f), -3),
    };
    EXPECT_TRUE(ChainMatches(ModelOf(nine), expected));
    // Muntins centred 49.1645 and 60.599 above B.
    EXPECT_NEAR(OutlinePoints(ChainObjects(ModelOf(nine))[8])[0].y, -3.0f - 49.1645f + 1.0f, 1e-3);
    EXPECT_NEAR(OutlinePoints(ChainObjects(ModelOf(nine))[9])[0].y, -3.0f - 60.599f + 1.0f, 1e-3);
}

// A garage door box from A to A2 along +x, 2.0 to either side: A - 2z,
// A + 2z, A2 + 2z, A2 - 2z at y0, then at y1.
ExpectedPiece GarageBox(float a, float a2, float y0, float y1)
{
    std::vector<ExpectedPoint> p;
    for (float y : { y0, y1 })
        for (ExpectedPoint q : { ExpectedPoint{ a, y, -2 }, ExpectedPoint{ a, y, 2 },
                                 ExpectedPoint{ a2, y, 2 }, ExpectedPoint{ a2, y, -2 } })
            p.push_back(q);
    return { 20, 2, p };
}

TEST_F(RebuildTest, GarageDoorSectionsFollowTheDesignSizes)
{
    // 192 x 84 inches: 384 x 168 units; columns of 48 (8), rows of 42 (4);
    // members 8 wide (4 in) and 16 high (8 in); v = -1.
    DesignObject* door = MakeOpening(wall_, kKindDoor, kDoorGarage, { 0, 0, 0 }, { 384, 0, 0 },
                                     168.0f);
    RecordOf(door)->flipped = 1;
    RebuildDoorWindowModel(door);
    const float v = -1.0f, h = 168.0f;
    std::vector<ExpectedPiece> expected = { OpeningGroup(v, 0, 384, h) };
    for (int i = 1; i < 8; i++) expected.push_back(GarageBox(48 * i - 4, 48 * i + 4, v, v - h));
    for (int j = 1; j < 4; j++)
        expected.push_back(GarageBox(0, 384, v - (42 * j - 8), v - (42 * j + 8)));
    expected.push_back(GarageBox(0, 4, v, v - h));
    expected.push_back(GarageBox(380, 384, v, v - h));
    expected.push_back(GarageBox(0, 384, v, v - 8));
    expected.push_back(GarageBox(0, 384, v - (h - 8), v - h));
    expected.push_back(FlatPiece(128, { 0, 0, 0 }, { 384, 0, 0 }, v - h, v));
    EXPECT_TRUE(ChainMatches(ModelOf(door), expected));
    EXPECT_EQ(expected.size(), 16u);
    ExpectDoorSurfaces(ModelOf(door));

    // Under 36 by 31.5 inches: one column and one row, no inner member.
    DesignObject* small = MakeOpening(wall_, kKindDoor, kDoorGarage, { 0, 0, 0 }, { 70, 0, 0 }, 62.0f);
    RebuildDoorWindowModel(small);
    EXPECT_TRUE(ChainMatches(ModelOf(small), { OpeningGroup(v, 0, 70, 62), GarageBox(0, 4, v, v - 62),
                                               GarageBox(66, 70, v, v - 62), GarageBox(0, 70, v, v - 8),
                                               GarageBox(0, 70, v - 54, v - 62),
                                               FlatPiece(128, { 0, 0, 0 }, { 70, 0, 0 }, v - 62, v) }));
}

TEST_F(RebuildTest, GarageMembersKeepTheirDesignSizeAtAnotherScale)
{
    // At 1:72 one inch is one unit: members 4 wide, but still 4.0 thick.
    settings_->planScaleRatio = 72.0f;
    DesignObject* door = MakeOpening(wall_, kKindDoor, kDoorGarage, { 0, 0, 0 }, { 48, 0, 0 }, 42.0f);
    RebuildDoorWindowModel(door);
    // Base: 0.5 inch of flooring is 0.5 unit; the faces lie 3 + 2.1 out.
    std::vector<DesignObject*> chain = ChainObjects(ModelOf(door));
    ASSERT_GE(chain.size(), 3u);
    // n = 48 / 24 + 0.5 = 2: one vertical member at 24 +- 2; m = 42 / 21 + 0.5 = 2.
    EXPECT_TRUE(PointsMatch(chain[1], GarageBox(22, 26, -0.5f, -42.5f).points));
    EXPECT_TRUE(PointsMatch(chain[2], GarageBox(0, 48, -0.5f - 17, -0.5f - 25).points));
}

// The counts that decide how many pieces a model makes stop at their
// bounds: a garage door at 100 columns (about every 24 inches) and 100 rows
// (21 inches), however large it is; a grille at the window dialog's 4 bars
// each way, whatever its record holds.
TEST_F(RebuildTest, PieceCountsStopAtTheirBounds)
{
    // At two units to the inch a column is 48 units and a row 42.
    struct Case {
        float width, height;
        size_t columns, rows;
    } cases[] = {
        { 4800.0f, 168.0f, 100, 4 },      // 100 columns exactly
        { 96000.0f, 168.0f, 100, 4 },     // 2000 asked for
        { 384.0f, 4200.0f, 8, 100 },      // 100 rows exactly
        { 384.0f, 1.0e9f, 8, 100 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        DesignObject* door = MakeOpening(wall_, kKindDoor, kDoorGarage, { 0, 0, 0 },
                                         { c.width, 0, 0 }, c.height);
        RebuildDoorWindowModel(door);
        std::vector<DesignObject*> chain = ChainObjects(ModelOf(door));
        // The group, the inner members, two stiles, two rails and the pane.
        EXPECT_EQ(chain.size(), 1 + (c.columns - 1) + (c.rows - 1) + 5);
        // The first vertical member stands on the first column line.
        const float pitch = c.width / (float)c.columns;
        ASSERT_GE(chain.size(), 2u);
        const std::vector<ExpectedPoint> first = OutlinePoints(chain[1]);
        ASSERT_FALSE(first.empty());
        EXPECT_NEAR(first[0].x, pitch - 4.0f, pitch * 1e-4f);
    }

    DesignObject* window = MakeOpening(wall_, kKindWindow, kWindowRectangular, { 0, 0, 0 },
                                       { 36, 0, 0 }, 80.0f);
    RecordOf(window)->verticalBars = 9;
    RecordOf(window)->horizontalBars = 20480;
    RebuildDoorWindowModel(window);
    EXPECT_EQ(ChainObjects(ModelOf(window)).size(), 1u + 2 * kMostGrilleBars);
}

// A divider bar's four points, stored in reverse order.
ExpectedPiece Bar(std::vector<ExpectedPoint> p)
{
    return { 19, 1, { p[3], p[2], p[1], p[0] } };
}

TEST_F(RebuildTest, DividerBarsOfSlidingDoorsAndWindows)
{
    // Corners on the wall's centre line: bottom y -1, top -81, x 0 and 36.
    struct Case {
        int16_t kind, style, vertical, horizontal;
        std::vector<ExpectedPiece> bars;
    };
    auto horizontalBar = [](float y, float p) {
        return Bar({ { 0, y + p, 0 }, { 0, y - p, 0 }, { 36, y - p, 0 }, { 36, y + p, 0 } });
    };
    auto verticalBar = [](float x, float p) {
        return Bar({ { x - p, -1, -0.5f }, { x - p, -81, -0.5f }, { x + p, -81, -0.5f },
                     { x + p, -1, -0.5f } });
    };
    const Case cases[] = {
        // The door tool's sliding door: one bar 6.0 wide in the middle.
        { kKindDoor, kDoorSlidingGlass, 1, 0, { verticalBar(18, 3) } },
        // A double hung window: one rail 4.0 high at half the height.
        { kKindWindow, kWindowRectangular, 0, 1, { horizontalBar(-41, 2) } },
        { kKindWindow, kWindowRectangular, 1, 0, { verticalBar(18, 2) } },
        { kKindWindow, kWindowRectangular, 0, 0, {} },
        // A grille: horizontal bars first at quarters, then vertical at thirds.
        { kKindWindow, kWindowRectangular, 2, 3,
          { horizontalBar(-21, 1), horizontalBar(-41, 1), horizontalBar(-61, 1), verticalBar(12, 1),
            verticalBar(24, 1) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.vertical << "x" << c.horizontal);
        DesignObject* o = MakeOpening(wall_, c.kind, c.style, { 0, 0, 0 }, { 36, 0, 0 }, 80.0f);
        RecordOf(o)->verticalBars = c.vertical;
        RecordOf(o)->horizontalBars = c.horizontal;
        RebuildDoorWindowModel(o);
        std::vector<ExpectedPiece> expected = { OpeningGroup(-1) };
        expected.insert(expected.end(), c.bars.begin(), c.bars.end());
        EXPECT_TRUE(ChainMatches(ModelOf(o), expected));
        ExpectDoorSurfaces(ModelOf(o));
    }
}

TEST_F(RebuildTest, StylesOutsideTheTablesAndMissingInputsKeepTheOldModel)
{
    DesignObject* door = Door(kDoorHinged);
    RebuildDoorWindowModel(door);
    DesignObject* model = ModelOf(door);
    ASSERT_NE(model, nullptr);
    ExpectedPoint first = OutlinePoints(model)[0];

    // Codes outside the tables.
    RecordOf(door)->style = 513;
    RebuildDoorWindowModel(door);
    EXPECT_EQ(ModelOf(door), model);
    DesignObject* window = MakeOpening(wall_, kKindWindow, 627, { 0, 0, 0 }, { 36, 0, 0 }, 40.0f);
    RebuildDoorWindowModel(window);
    EXPECT_EQ(ModelOf(window), nullptr);

    // No host wall, then no second point.
    RecordOf(door)->style = kDoorHinged;
    DesignObject* host = door->owner;
    door->owner = nullptr;
    RebuildDoorWindowModel(door);
    EXPECT_EQ(ModelOf(door), model);
    door->owner = host;
    ObjectSegment* second = door->firstSegment->next;
    door->firstSegment->next = nullptr;
    RebuildDoorWindowModel(door);
    EXPECT_EQ(ModelOf(door), model);
    door->firstSegment->next = second;
    EXPECT_TRUE(PointsMatch(model, OpeningGroup(-1).points));
    EXPECT_FLOAT_EQ(first.y, -1.0f);

    // Objects of other kinds are left alone.
    RebuildDoorWindowModel(wall_);
    RebuildDoorWindowModel(nullptr);
}

TEST_F(RebuildTest, CoincidingPointsStillMakeEveryPiece)
{
    // A leaf of zero length: every piece is made, flat, at its hinge.
    struct Case {
        int16_t style;
        size_t objects;   // the group included
    };
    const Case cases[] = { { kDoorHinged, 11 }, { kDoorPocket, 11 }, { kDoorBifold, 15 },
                           { kDoorFrench, 11 },  { kDoorNineLight, 12 },
                           // One column; 80 / 42 + 0.5 gives two rows.
                           { kDoorGarage, 7 },   { kDoorSlidingGlass, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        DesignObject* door = MakeOpening(wall_, kKindDoor, c.style, { 5, 0, 5 }, { 5, 0, 5 }, 80.0f);
        RebuildDoorWindowModel(door);
        EXPECT_EQ(ChainObjects(ModelOf(door)).size(), c.objects);
        for (DesignObject* o : ChainObjects(ModelOf(door)))
            for (ObjectSegment* p = o->firstSegment; p; p = p->next)
                for (float v : p->point) EXPECT_TRUE(std::isfinite(v));
    }
}

TEST_F(RebuildTest, RebuildingTwiceLeavesOneChainAndFreeingTheDoorFreesIt)
{
    const int16_t styles[] = { kDoorHinged, kDoorBifold, kDoorGarage, kDoorFrench,
                               kDoorNineLight, kDoorSlidingGlass, kDoorPocket, kDoorCasedOpening };
    for (int16_t style : styles) {
        // Nothing of the test allocates between the measures.
        std::vector<int> kinds, again;
        kinds.reserve(32);
        again.reserve(32);
        HeapUse before = MeasureHeap();
        DesignObject* door = Door(style);
        RebuildDoorWindowModel(door);
        HeapUse once = MeasureHeap();
        for (DesignObject* o = ModelOf(door); o; o = o->next) kinds.push_back(o->kind);
        DesignObject* first = ModelOf(door);
        RebuildDoorWindowModel(door);
        HeapUse twice = MeasureHeap();
        for (DesignObject* o = ModelOf(door); o; o = o->next) again.push_back(o->kind);
        bool replaced = ModelOf(door) != first;
        UnlinkObject(door);
        FreeDesignObject(door);
        HeapUse freed = MeasureHeap();

        SCOPED_TRACE(style);
        EXPECT_GT(kinds.size(), 0u);
        EXPECT_EQ(again, kinds);
        EXPECT_TRUE(replaced);
        EXPECT_TRUE(twice == once);
        EXPECT_TRUE(freed == before);
    }
}

TEST_F(RebuildTest, MirrorPassTurnsTheChainAboutItsFirstQuarter)
{
    DesignObject* window = MakeOpening(wall_, kKindWindow, kWindowRectangular, { 0, 0, 0 },
                                       { 36, 0, 0 }, 80.0f);
    RecordOf(window)->horizontalBars = 1;
    // Style 600 is never turned upside down.
    RecordOf(window)->swingFlags = 1;
    RebuildDoorWindowModel(window);
    std::vector<ExpectedPiece> upright = {
        OpeningGroup(-1), Bar({ { 0, -39, 0 }, { 0, -43, 0 }, { 36, -43, 0 }, { 36, -39, 0 } }) };
    ASSERT_TRUE(ChainMatches(ModelOf(window), upright));

    // The group's first two points span y -1 .. -81: m = -41, y := -82 - y.
    ObjectSegment* s = ModelOf(window)->firstSegment;
    s->outTangent[1] = 5.0f;
    FinishDoorWindowModel(window, 0);
    std::vector<ExpectedPiece> mirrored = upright;
    for (ExpectedPiece& piece : mirrored)
        for (ExpectedPoint& p : piece.points) p.y = -82.0f - p.y;
    EXPECT_TRUE(ChainMatches(ModelOf(window), mirrored));
    EXPECT_EQ(s->outTangent[1], -5.0f);
    EXPECT_FLOAT_EQ(ModelOf(window)->worldBox[kWorldMinY], -81.0f);

    // Across: x about the middle of 36 and 36, the first two points' x.
    FinishDoorWindowModel(window, 1);
    for (ExpectedPiece& piece : mirrored)
        for (ExpectedPoint& p : piece.points) p.x = 72.0f - p.x;
    EXPECT_TRUE(ChainMatches(ModelOf(window), mirrored));

    // A first object of fewer than four points mirrors about 0.
    DesignObject* piece = NewModelPiece(window, 20, 1);
    ASSERT_NE(piece, nullptr);
    ASSERT_TRUE(AddModelPoint(piece, 1, 7, 2));
    ASSERT_TRUE(AddModelPoint(piece, 3, -5, 4));
    piece->next = RecordOf(window)->model;
    RecordOf(window)->model->prev = piece;
    RecordOf(window)->model = piece;
    FinishDoorWindowModel(window, 0);
    EXPECT_TRUE(PointsMatch(piece, { { 1, -7, 2 }, { 3, 5, 4 } }));
}

TEST_F(RebuildTest, SillOutlineAndSillPlateThatNothingCalls)
{
    DesignObject* door = Door(kDoorHinged);
    DoorWindowType* record = RecordOf(door);
    record->trimWidth = 3.5f;    // 7 units
    RebuildDoorWindowModel(door);
    size_t before = ChainObjects(ModelOf(door)).size();

    // T = 7, extended 8.75 at both ends, 6 + 3 in front of the wall centre,
    // 5.25 deep below the opening's bottom (-1); the second contour lies on
    // the other face.
    BuildSillOutline(door, kDoorHinged);
    std::vector<DesignObject*> chain = ChainObjects(ModelOf(door));
    ASSERT_EQ(chain.size(), before + 1);
    DesignObject* sill = chain.back();
    EXPECT_EQ(sill->kind, 18);
    EXPECT_EQ(sill->owner, door);
    EXPECT_TRUE(PointsMatch(sill, { { -8.75f, 4.25f, -9 }, { -8.75f, -1, -9 }, { 44.75f, -1, -9 },
                                    { 44.75f, 4.25f, -9 }, { -8.75f, 4.25f, 9 }, { -8.75f, -1, 9 },
                                    { 44.75f, -1, 9 }, { 44.75f, 4.25f, 9 } }));
    ExpectDoorSurfaces(sill, 0);

    // The plate: from t + 1 = 8 inside each end, across the whole wall, 0.5 high.
    BuildSillPlate(door, wall_, record);
    chain = ChainObjects(ModelOf(door));
    ASSERT_EQ(chain.size(), before + 2);
    EXPECT_EQ(chain.back()->kind, 8);
    EXPECT_TRUE(PointsMatch(chain.back(), { { 28, -1, -6 }, { 28, -1.5f, -6 }, { 8, -1.5f, -6 },
                                            { 8, -1, -6 }, { 28, -1, 6 }, { 28, -1.5f, 6 },
                                            { 8, -1.5f, 6 }, { 8, -1, 6 } }));
}

}  // namespace
