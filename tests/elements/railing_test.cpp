// Railing rebuilds: straight sections with their end balusters and two
// rails, the curved walk's units, posts at marked points only, the subkind
// by tangents, the deck's curved unit and the bounds that keep a damaged
// spacing from running away.
#include <gtest/gtest.h>

#include "elements/elements.h"
#include "model/model.h"
#include "support/design_fixture.h"
#include "support/model_chain.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

using testing_support::ChainKinds;
using testing_support::ChainObjects;

const float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Centre {
    float x, z;
};

// The plan centre of a prism's lower face.
Centre CentreOf(const DesignObject* piece)
{
    Centre c = { 0, 0 };
    int32_t n = 0;
    for (const ObjectSegment* s = piece->firstSegment; s; s = s->next) n++;
    int32_t face = n / 2;
    int32_t i = 0;
    for (const ObjectSegment* s = piece->firstSegment; s && i < face; s = s->next, i++) {
        c.x += s->point[0] / (float)face;
        c.z += s->point[2] / (float)face;
    }
    return c;
}

class RailingTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        floor_ = AddFloor();
        ASSERT_NE(floor_, nullptr);
        design_->workingFloor = floor_;
        gBalusterCount = 0;
        gPostCount = 0;
        gHandrailLength = 0.0f;
    }
    void TearDown() override { DropDesign(); }

    // A railing 36 inches high through the plan points; `spacing` inches
    // between balusters.
    DesignObject* Railing(const std::vector<std::pair<float, float>>& points, float spacing)
    {
        DesignObject* railing = MakeBlackObject(kKindRailing, 0);
        EXPECT_NE(railing, nullptr);
        railing->rotation = 36.0f;
        railing->dims[0] = spacing;
        railing->material2 = 2206;
        // The dialog's flags for posts; the builders go by the points.
        railing->alignment = 1;
        railing->auxValue = 1;
        for (auto& p : points) LinkPoint(railing, p.first, 0.0f, p.second);
        Place(railing, floor_);
        return railing;
    }

    static DesignObject* FirstPiece(const DesignObject* o) { return (DesignObject*)o->kindData; }

    static std::vector<DesignObject*> Pieces(const DesignObject* o, int16_t kind)
    {
        std::vector<DesignObject*> out;
        for (DesignObject* p : ChainObjects(FirstPiece(o)))
            if (p->kind == kind) out.push_back(p);
        return out;
    }

    static std::vector<float> BalusterXs(const DesignObject* o)
    {
        std::vector<float> xs;
        for (DesignObject* p : ChainObjects(FirstPiece(o))) {
            // Balusters are 2 square; posts 8, rails long.
            float w = p->worldBox[kWorldMaxX] - p->worldBox[kWorldMinX];
            if (p->kind == kPieceBaluster && w < 3.0f) xs.push_back(CentreOf(p).x);
        }
        return xs;
    }

    FloorLayer* floor_ = nullptr;
};

// A section has a baluster at each end and evenly between, a top rail at
// the handrail height and a bottom rail, both of kind 39; neighbouring
// sections each put one on their shared point.
TEST_F(RailingTest, StraightSectionsSpaceTheirBalusters)
{
    struct Case {
        std::vector<std::pair<float, float>> points;
        float spacing;
        std::vector<float> xs;
    } cases[] = {
        // 100 plan units at a spacing of 30: three gaps of 33.33.
        { { { 0, 0 }, { 100, 0 } }, 15.0f, { 0, 33.333f, 66.667f, 100 } },
        // Shorter than half the spacing: one at each end.
        { { { 0, 0 }, { 10, 0 } }, 15.0f, { 0, 10 } },
        { { { 0, 0 }, { 100, 0 }, { 100, 100 } }, 15.0f,
          { 0, 33.333f, 66.667f, 100, 100, 100, 100, 100 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points.size());
        gHandrailLength = 0.0f;
        DesignObject* railing = Railing(c.points, c.spacing);
        EXPECT_EQ(RebuildRailing(railing), railing);
        EXPECT_EQ(railing->subkind, kSubkindRailingStyle802);
        std::vector<float> xs = BalusterXs(railing);
        ASSERT_EQ(xs.size(), c.xs.size());
        for (size_t i = 0; i < xs.size(); i++) EXPECT_NEAR(xs[i], c.xs[i], 1e-2f) << i;
        // Two rails a section, no posts without marked points.
        size_t sections = c.points.size() - 1;
        EXPECT_EQ(Pieces(railing, kPieceBaluster).size(), xs.size() + 2 * sections);
        EXPECT_EQ(gPostCount, 0);
        FreeDesignObject(railing);
    }
    gHandrailLength = 0.0f;
    DesignObject* railing = Railing({ { 0, 0 }, { 100, 0 } }, 15.0f);
    RebuildRailing(railing);
    std::vector<DesignObject*> pieces = ChainObjects(FirstPiece(railing));
    ASSERT_EQ(pieces.size(), 6u);
    // The top rail at the handrail height (72 plan units), 4 wide, its
    // corners made to run round the inside on their left; its length is
    // the handrail's.
    EXPECT_TRUE(testing_support::PointsMatch(
        pieces[4], { { 100, -72, 2 }, { 100, -72, -2 }, { 0, -72, -2 }, { 0, -72, 2 },
                     { 100, -74, 2 }, { 100, -74, -2 }, { 0, -74, -2 }, { 0, -74, 2 } }));
    EXPECT_EQ(pieces[5]->firstSegment->point[1], 0.0f);
    EXPECT_NEAR(gHandrailLength, 100.0f, 1e-3f);
    EXPECT_EQ(pieces[0]->firstSegment->materialA, 2206);
}

// Posts stand only at points whose post bit is set, 40 inches high, on
// straight and curved railings alike.
TEST_F(RailingTest, PostsStandOnlyAtMarkedPoints)
{
    for (bool curved : { false, true }) {
        SCOPED_TRACE(curved);
        for (int marked : { 0, 1, 3 }) {
            gPostCount = 0;
            DesignObject* railing = Railing({ { 0, 0 }, { 100, 0 }, { 100, 100 } }, 6.0f);
            if (curved) railing->firstSegment->next->outTangent[2] = 10.0f;
            ObjectSegment* s = railing->firstSegment;
            for (int i = 0; i < marked; i++, s = s->next) s->segmentFlags |= kRailingPostPoint;
            RebuildRailing(railing);
            EXPECT_EQ(gPostCount, marked);
            std::vector<DesignObject*> posts;
            for (DesignObject* p : Pieces(railing, kPieceBaluster))
                if (p->worldBox[kWorldMaxX] - p->worldBox[kWorldMinX] > 7.0f
                    && p->worldBox[kWorldMaxZ] - p->worldBox[kWorldMinZ] > 7.0f)
                    posts.push_back(p);
            ASSERT_EQ((int)posts.size(), marked);
            if (marked > 0) {
                Centre first = CentreOf(posts[0]);
                EXPECT_NEAR(first.x, 0.0f, 1e-3f);
                EXPECT_NEAR(posts[0]->worldBox[kWorldMinY], -80.0f, 1e-3f);
            }
            FreeDesignObject(railing);
        }
    }
}

// One tangent anywhere makes a curved railing: a baluster every spacing
// along the path from its first point, the first without rails, each later
// one with a top and a bottom rail of kind 44 back to the one before.
TEST_F(RailingTest, ACurvedRailingPlacesUnitsAlongItsPath)
{
    DesignObject* railing = Railing({ { 0, 0 }, { 100, 0 } }, 15.0f);
    // Tangents along the chord keep the span straight and evenly timed.
    railing->firstSegment->outTangent[0] = 100.0f;
    railing->firstSegment->next->inTangent[0] = 100.0f;
    EXPECT_EQ(RebuildRailing(railing), railing);
    EXPECT_EQ(railing->subkind, kSubkindRailingStyle803);
    EXPECT_EQ(ChainKinds(FirstPiece(railing)),
              (std::vector<int>{ 39, 39, 44, 44, 39, 44, 44, 39, 44, 44 }));
    std::vector<DesignObject*> pieces = ChainObjects(FirstPiece(railing));
    const float xs[4] = { 0, 30, 60, 90 };
    const int at[4] = { 0, 1, 4, 7 };
    for (int i = 0; i < 4; i++) {
        EXPECT_NEAR(CentreOf(pieces[at[i]]).x, xs[i], 1e-2f) << i;
        // Balusters reach half an inch above the handrail height.
        EXPECT_NEAR(pieces[at[i]]->worldBox[kWorldMinY], -73.0f, 1e-3f);
    }
    // The second unit's top rail runs back to the first, 2 high.
    EXPECT_TRUE(testing_support::PointsMatch(
        pieces[2], { { 30, -73, -2 }, { 0, -73, -2 }, { 0, -73, 2 }, { 30, -73, 2 },
                     { 30, -75, -2 }, { 0, -75, -2 }, { 0, -75, 2 }, { 30, -75, 2 } },
        1e-2f));
    EXPECT_EQ(gBalusterCount, 4);
    EXPECT_NEAR(gHandrailLength, 90.0f, 1e-2f);

    // Without tangents the same railing is straight again.
    railing->firstSegment->outTangent[0] = 0.0f;
    railing->firstSegment->next->inTangent[0] = 0.0f;
    RebuildRailing(railing);
    EXPECT_EQ(railing->subkind, kSubkindRailingStyle802);
}

// A spacing of nothing, below nothing or not a number is one plan unit; a
// spacing of almost nothing would place units without end, so their number
// is bounded.
TEST_F(RailingTest, ADamagedSpacingStillEnds)
{
    struct Case {
        float spacing;
        bool curved;
        size_t least, most;
    } cases[] = {
        { 0.0f, false, 101, 101 },  { -4.0f, false, 101, 101 }, { kNaN, false, 101, 101 },
        { 0.0f, true, 100, 101 },   { kNaN, true, 100, 101 },   { 1e-30f, false, 1, 10001 },
        { 1e-30f, true, 1, 10000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spacing << " " << c.curved);
        DesignObject* railing = Railing({ { 0, 0 }, { 100, 0 } }, c.spacing);
        if (c.curved) {
            railing->firstSegment->outTangent[0] = 100.0f;
            railing->firstSegment->next->inTangent[0] = 100.0f;
        }
        gBalusterCount = 0;
        RebuildRailing(railing);
        EXPECT_GE((size_t)gBalusterCount, c.least);
        EXPECT_LE((size_t)gBalusterCount, c.most);
        FreeDesignObject(railing);
    }
}

// A deck's curved unit counts its baluster always but keeps it only when
// asked; its rails are built either way.
TEST_F(RailingTest, ADeckUnitMayLeaveItsBalusterOut)
{
    DesignObject* deck = MakeBlackObject(kKindDeck, 1);
    LinkPoint(deck, 0, 0, 0);
    Place(deck, floor_);
    const uint16_t colour[3] = { 1, 2, 3 };
    const int16_t scales[2] = { 100, 100 };
    for (uint8_t keep : { 0, 1 }) {
        SCOPED_TRACE((int)keep);
        gBalusterCount = 0;
        gStairBuild.railingFirst = 1;
        const float a[3] = { 0, 0, 0 }, b[3] = { 20, 0, 0 };
        BuildDeckCurvedRailingUnit(deck, a, 0.0f, 36.0f, 2206, colour, scales, keep);
        BuildDeckCurvedRailingUnit(deck, b, 0.0f, 36.0f, 2206, colour, scales, keep);
        EXPECT_EQ(gBalusterCount, 2);
        std::vector<int> expected =
            keep ? std::vector<int>{ 39, 39, 44, 44 } : std::vector<int>{ 44, 44 };
        EXPECT_EQ(ChainKinds(FirstPiece(deck)), expected);
        // The deck's height has no half inch added.
        DesignObject* top = Pieces(deck, kPieceSlopedRail).at(0);
        EXPECT_EQ(top->firstSegment->point[1], -72.0f);
        EXPECT_EQ(top->penColor[2], 3);
        FreeDetachedList(FirstPiece(deck));
        deck->kindData = nullptr;
    }
}

// A panel follows the whole outline: one contour at the points, one the
// handrail height above each, both with the points' tangents; it takes the
// railing's second material set and comes after the pieces it has.
TEST_F(RailingTest, APanelStandsAlongTheOutline)
{
    struct Case {
        std::vector<std::pair<float, float>> points;
        float handrail;
        bool curved;
    } cases[] = {
        { { { 0, 0 }, { 100, 0 } }, 36.0f, false },
        { { { 0, 0 }, { 100, 0 }, { 100, 100 } }, 42.0f, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points.size());
        DesignObject* railing = Railing(c.points, 15.0f);
        railing->rotation = c.handrail;
        railing->material3 = 1700;
        for (int i = 0; i < 3; i++) railing->color3[i] = (uint16_t)(10 + i);
        railing->percent[2] = 50;
        railing->percent[3] = 75;
        ObjectSegment* last = railing->firstSegment->next;
        if (c.curved) {
            last->point[1] = -20.0f;   // a point raised over the floor
            last->inTangent[2] = -30.0f;
            last->outTangent[0] = 30.0f;
        }
        RebuildRailing(railing);
        const size_t built = ChainObjects(FirstPiece(railing)).size();
        BuildRailingPanel(railing);
        std::vector<DesignObject*> pieces = ChainObjects(FirstPiece(railing));
        ASSERT_EQ(pieces.size(), built + 1);
        DesignObject* panel = pieces.back();
        EXPECT_EQ(panel->kind, kPieceBaluster);
        EXPECT_EQ(panel->subkind, kSubkindRailingPanel);
        EXPECT_EQ(panel->contourCount, 2);
        EXPECT_EQ(panel->closed, 0);
        const float reach = 2.0f * c.handrail;
        std::vector<testing_support::ExpectedPoint> expected;
        for (int contour = 0; contour < 2; contour++)
            for (const ObjectSegment* s = railing->firstSegment; s; s = s->next)
                expected.push_back({ s->point[0], s->point[1] - contour * reach, s->point[2] });
        EXPECT_TRUE(testing_support::PointsMatch(panel, expected));
        const ObjectSegment* p = panel->firstSegment;
        for (int contour = 0; contour < 2; contour++) {
            for (const ObjectSegment* s = railing->firstSegment; s; s = s->next, p = p->next) {
                ASSERT_NE(p, nullptr);
                for (int k = 0; k < 3; k++) {
                    EXPECT_EQ(p->inTangent[k], s->inTangent[k]);
                    EXPECT_EQ(p->outTangent[k], s->outTangent[k]);
                }
                EXPECT_EQ(p->materialA, 1700);
                EXPECT_EQ(p->materialB, 1700);
                EXPECT_EQ(p->colorB[2], 12);
                EXPECT_EQ(p->percentA[1], 75);
                EXPECT_EQ(p->percentB[0], 50);
            }
        }
        // Not on the floor: the railing owns it.
        for (DesignObject* o = floor_->firstObject; o; o = o->next) EXPECT_NE(o, panel);
        FreeDesignObject(railing);
    }
}

// A plate is laid out from its point along x, b long, from the point's
// height up to the owner's handrail height over y 0, then turned about the
// point in the plan to run along its direction.
TEST_F(RailingTest, APlateStandsFromItsPointAlongItsDirection)
{
    const float kPi = 3.14159265f;
    struct Case {
        float x, y, z, angle, width;
        float endX, endZ;
    } cases[] = {
        { 10, 0, 20, 0.0f, 30, 40, 20 },
        // A quarter turn runs toward negative z in the plan's convention.
        { 10, 0, 20, kPi / 2, 30, 10, -10 },
        // On a raised point the top stays at the handrail height over 0.
        { 10, -10, 20, kPi, 30, -20, 20 },
    };
    const uint16_t colour[3] = { 4, 5, 6 };
    const int16_t scales[2] = { 80, 90 };
    DesignObject* railing = Railing({ { 0, 0 }, { 100, 0 } }, 15.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        ObjectSegment* point = railing->firstSegment;
        point->point[0] = c.x;
        point->point[1] = c.y;
        point->point[2] = c.z;
        BuildRailingPlate(point, c.angle, c.width, railing, 2210, colour, scales);
        DesignObject* plate = ChainObjects(FirstPiece(railing)).back();
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->kind, kPieceBaluster);
        EXPECT_EQ(plate->subkind, kSubkindRailingPanel);
        EXPECT_TRUE(testing_support::PointsMatch(plate, { { c.x, c.y, c.z },
                                                          { c.x, -72, c.z },
                                                          { c.endX, -72, c.endZ },
                                                          { c.endX, c.y, c.endZ } }));
        EXPECT_EQ(plate->penColor[1], 5);
        EXPECT_EQ(plate->firstSegment->materialB, 2210);
        EXPECT_EQ(plate->firstSegment->colorA[2], 6);
        EXPECT_EQ(plate->firstSegment->percentB[1], 90);
        FreeDetachedList(FirstPiece(railing));
        railing->kindData = nullptr;
    }
    // Without an outline point nothing is built.
    DesignObject* bare = MakeBlackObject(kKindRailing, 0);
    Place(bare, floor_);
    BuildRailingPlate(railing->firstSegment, 0.0f, 30.0f, bare, 2210, colour, scales);
    BuildRailingPanel(bare);
    EXPECT_EQ(bare->kindData, nullptr);
}

// What is not a railing of one contour and two points keeps its pieces
// and subkind; a hidden floor keeps its railings as they are.
TEST_F(RailingTest, WhatCannotBeBuiltIsLeftAlone)
{
    DesignObject* single = Railing({ { 0, 0 } }, 6.0f);
    single->subkind = 5;
    DesignObject* stair = MakeBlackObject(kKindStaircase, 0);
    LinkPoint(stair, 0, 0, 0);
    LinkPoint(stair, 100, 0, 0);
    Place(stair, floor_);
    FloorLayer* hidden = AddFloor(kSecondFloorName, 0);
    DesignObject* upstairs = Railing({ { 0, 0 }, { 100, 0 } }, 6.0f);
    MoveObjectToLayer(upstairs, hidden);
    RebuildAllRailings(design_->firstLayer);
    EXPECT_EQ(single->subkind, 5);
    EXPECT_EQ(single->kindData, nullptr);
    EXPECT_EQ(stair->kindData, nullptr);
    EXPECT_EQ(upstairs->kindData, nullptr);
    EXPECT_EQ(RebuildRailing(nullptr), nullptr);
}

}  // namespace
