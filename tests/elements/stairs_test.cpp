// Staircase rebuilds: the riser count, the straight generator's flights,
// stringers, under-flight pieces and landings, the path generator's steps
// along a sampled path, the framing phase, the running totals and the
// release of the pieces with their staircase.
#include <gtest/gtest.h>

#include "elements/elements.h"
#include "model/model.h"
#include "support/design_fixture.h"
#include "support/heap_use.h"
#include "support/model_chain.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using testing_support::ChainKinds;
using testing_support::ChainObjects;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// At the default plan scale one inch is two plan units.
float Plan(float inches)
{
    return 2.0f * inches;
}

struct StairSpec {
    float width = 36.0f;
    float riser = 7.5f;
    float tread = 10.0f;
    float handrail = 36.0f;
    float height = 30.0f;
    int32_t left = 1;
    int32_t right = 1;
    uint8_t skirt = 0;
    float closed = 1.0f;
    int16_t lineStyle = 0;
    int16_t fillPattern = 0;
};

// A piece's plan centre and the y of its lower and upper faces (first and
// last point), for prisms of two contours.
struct PieceShape {
    float x, z, lower, upper;
};

PieceShape ShapeOf(const DesignObject* piece)
{
    PieceShape shape = { 0, 0, 0, 0 };
    int32_t n = 0;
    for (const ObjectSegment* s = piece->firstSegment; s; s = s->next) n++;
    int32_t perFace = piece->contourCount == 2 ? n / 2 : n;
    int32_t i = 0;
    for (const ObjectSegment* s = piece->firstSegment; s; s = s->next, i++) {
        if (i < perFace) {
            shape.x += s->point[0] / (float)perFace;
            shape.z += s->point[2] / (float)perFace;
            shape.lower = s->point[1];
        }
        shape.upper = s->point[1];
    }
    return shape;
}

class StairsTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        floor_ = AddFloor();
        ASSERT_NE(floor_, nullptr);
        design_->workingFloor = floor_;
        ZeroTotals();
    }
    void TearDown() override { DropDesign(); }

    static void ZeroTotals()
    {
        gBalusterCount = 0;
        gPostCount = 0;
        gHandrailLength = 0.0f;
    }

    DesignObject* Staircase(const std::vector<std::pair<float, float>>& points, int32_t subkind,
                            const StairSpec& spec = StairSpec())
    {
        DesignObject* stair = MakeBlackObject(kKindStaircase, 0);
        EXPECT_NE(stair, nullptr);
        stair->subkind = subkind;
        stair->rotation = spec.width;
        stair->dims[0] = spec.riser;
        stair->dims[1] = spec.tread;
        stair->dims[2] = spec.handrail;
        stair->dims[3] = spec.height;
        stair->alignment = spec.left;
        stair->auxValue = spec.right;
        stair->faceFlag = spec.skirt;
        stair->plantAge = spec.closed;
        stair->lineStyle = spec.lineStyle;
        stair->fillPattern = spec.fillPattern;
        stair->material2 = 2206;
        stair->material3 = 1700;
        for (int i = 0; i < 3; i++) stair->color2[i] = stair->color3[i] = 0xFFFF;
        for (auto& p : points) {
            ObjectSegment* s = LinkPoint(stair, p.first, 0.0f, p.second);
            s->materialA = 77;
            s->colorA[0] = 1000;
        }
        Place(stair, floor_);
        return stair;
    }

    static DesignObject* FirstPiece(const DesignObject* o) { return (DesignObject*)o->kindData; }

    static std::vector<DesignObject*> Pieces(const DesignObject* o, int16_t kind)
    {
        std::vector<DesignObject*> out;
        for (DesignObject* p : ChainObjects(FirstPiece(o)))
            if (p->kind == kind) out.push_back(p);
        return out;
    }

    // Every coordinate of every piece, in order.
    static std::vector<float> AllPoints(const DesignObject* o)
    {
        std::vector<float> out;
        for (DesignObject* p : ChainObjects(FirstPiece(o)))
            for (const ObjectSegment* s = p->firstSegment; s; s = s->next)
                out.insert(out.end(), s->point, s->point + 3);
        return out;
    }

    FloorLayer* floor_ = nullptr;
};

// The riser count truncates the total rise over the riser height (at least
// one riser; a riser height that is not a positive number gives one); each
// riser is built the rise over the count plus a hundredth of an inch high,
// and the stored riser height reads back unchanged. Both generators build
// one tread per riser on a path long enough for more.
TEST_F(StairsTest, RiserCountAndBuildRiserHeight)
{
    struct Case {
        float height, riser;
        int treads;
    } cases[] = {
        { 108.0f, 7.5f, 14 }, { 97.3f, 7.0f, 13 }, { 5.0f, 7.5f, 1 },  { 50.0f, 0.0f, 1 },
        { 50.0f, -3.0f, 1 },  { 50.0f, kNaN, 1 },  { 50.0f, kInf, 1 }, { 0.0f, 7.5f, 0 },
        { kNaN, 7.5f, 0 },    { -20.0f, 7.5f, 0 }, { kInf, 7.5f, 0 },
    };
    for (int32_t subkind : { kSubkindStraightStaircase, kSubkindCurvedStaircase }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << subkind << ": " << c.height << " / " << c.riser);
            StairSpec spec;
            spec.height = c.height;
            spec.riser = c.riser;
            spec.left = spec.right = 0;
            DesignObject* stair = Staircase({ { 0, 0 }, { 1000, 0 } }, subkind, spec);
            EXPECT_EQ(RebuildStaircase(stair), stair);
            std::vector<DesignObject*> treads = Pieces(stair, kPieceTread);
            ASSERT_EQ((int)treads.size(), c.treads);
            EXPECT_EQ(std::memcmp(&stair->dims[0], &c.riser, sizeof c.riser), 0);
            if (c.treads == 0) continue;
            float d = Plan(c.height / (float)c.treads + 0.01f);
            for (int i = 0; i < c.treads; i++) {
                PieceShape shape = ShapeOf(treads[i]);
                EXPECT_NEAR(shape.lower, -d * (float)i, 1e-3f * (float)(i + 1));
                EXPECT_NEAR(shape.upper, -d * (float)(i + 1), 1e-3f * (float)(i + 1));
            }
        }
    }
}

// A rise over a riser height of almost nothing, and a tread width of
// nothing, below nothing, not a number or almost nothing, come from damaged
// files: the rebuild ends with a bounded number of treads.
TEST_F(StairsTest, AbsurdRisersAndTreadsAreBounded)
{
    struct Case {
        float riser, tread;
        int32_t subkind;
        int least, most;
    } cases[] = {
        { 1e-4f, 0.5f, kSubkindCurvedStaircase, 1000, 1000 },
        { 1e-4f, 0.5f, kSubkindStraightStaircase, 1000, 1000 },
        { 7.5f, 0.0f, kSubkindStraightStaircase, 14, 14 },
        { 7.5f, -5.0f, kSubkindStraightStaircase, 14, 14 },
        { 7.5f, kNaN, kSubkindStraightStaircase, 14, 14 },
        { 7.5f, 1e-30f, kSubkindStraightStaircase, 14, 14 },
        // A path walked every nothing stacks its steps at its start; one
        // walked every not-a-number places none.
        { 7.5f, 0.0f, kSubkindCurvedStaircase, 14, 14 },
        { 7.5f, kNaN, kSubkindCurvedStaircase, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.subkind << ": " << c.riser << " " << c.tread);
        StairSpec spec;
        spec.height = c.riser < 1.0f ? 1e7f : 108.0f;
        spec.riser = c.riser;
        spec.tread = c.tread;
        spec.left = spec.right = 0;
        DesignObject* stair = Staircase({ { 0, 0 }, { 3000, 0 } }, c.subkind, spec);
        RebuildStaircase(stair);
        int treads = (int)Pieces(stair, kPieceTread).size();
        EXPECT_LE(treads, c.most);
        EXPECT_GE(treads, c.least);
        FreeDesignObject(stair);
    }
}

// One straight flight of four risers on a path of ten treads: per tread the
// tread and its two balusters a side (a start post on the first, an end
// post on the last), then the stepped stringers, the under-flight piece and
// the two rails.
TEST_F(StairsTest, AStraightFlightBuildsItsPiecesInOrder)
{
    DesignObject* stair = Staircase({ { 0, 0 }, { 200, 0 } }, kSubkindStraightStaircase);
    RebuildStaircase(stair);
    const std::vector<int> expected = {
        43, 39, 39, 39, 39, 39, 39,  // first tread: balusters and start post a side
        43, 39, 39, 39, 39,          // second
        43, 39, 39, 39, 39,          // third
        43, 39, 39, 39, 39, 39, 39,  // last: balusters and end post a side
        8,  8,  8,                   // stringers, under-flight piece
        39, 39,                      // rails
    };
    EXPECT_EQ(ChainKinds(FirstPiece(stair)), expected);
    EXPECT_EQ(gBalusterCount, 16);
    EXPECT_EQ(gPostCount, 4);
    // Each rail runs the four treads' 80 plan units.
    EXPECT_NEAR(gHandrailLength, 160.0f, 1e-3f);

    const float d = Plan(30.0f / 4.0f + 0.01f);
    std::vector<DesignObject*> pieces = ChainObjects(FirstPiece(stair));
    // The first tread spans the stair's width (36 either side of the path)
    // and the first tread width.
    EXPECT_TRUE(testing_support::PointsMatch(
        pieces[0], { { 0, 0, -36 }, { 0, 0, 36 }, { 20, 0, 36 }, { 20, 0, -36 },
                     { 0, -d, -36 }, { 0, -d, 36 }, { 20, -d, 36 }, { 20, -d, -36 } }));
    // Its left balusters stand at a quarter and three quarters of it, 5
    // inside the side, on its top; the first is half a riser shorter.
    PieceShape b1 = ShapeOf(pieces[1]), b2 = ShapeOf(pieces[2]);
    EXPECT_NEAR(b1.x, 5.0f, 1e-3f);
    EXPECT_NEAR(b2.x, 15.0f, 1e-3f);
    EXPECT_NEAR(b1.z, -31.0f, 1e-3f);
    EXPECT_NEAR(b1.lower, -d, 1e-3f);
    EXPECT_NEAR(b1.lower - b1.upper, Plan(36.0f) - 7.5f + d * 0.25f, 1e-3f);
    EXPECT_NEAR((b2.lower - b2.upper) - (b1.lower - b1.upper), d / 2.0f, 1e-3f);
    // The start post stands on the base, 40 inches high, 8 square.
    PieceShape start = ShapeOf(pieces[3]);
    EXPECT_NEAR(start.x, 0.0f, 1e-3f);
    EXPECT_NEAR(start.z, -31.0f, 1e-3f);
    EXPECT_EQ(start.lower, 0.0f);
    EXPECT_NEAR(start.upper, -Plan(40.0f), 1e-3f);
    // The end post stands on the last tread.
    PieceShape end = ShapeOf(pieces[20]);
    EXPECT_NEAR(end.x, 80.0f, 1e-3f);
    EXPECT_NEAR(end.lower, -4.0f * d, 1e-3f);
    // The left rail climbs from over the first tread top to over the last.
    const float hr = Plan(36.0f) - 8.0f;
    EXPECT_TRUE(testing_support::PointsMatch(
        pieces[27], { { 0, -d - hr, -29 }, { 80, -5 * d - hr, -29 }, { 80, -5 * d - hr, -33 },
                      { 0, -d - hr, -33 }, { 0, -d - hr - 2, -29 },
                      { 80, -5 * d - hr - 2, -29 }, { 80, -5 * d - hr - 2, -33 },
                      { 0, -d - hr - 2, -33 } }));
    // The left stringer steps up 3 under each tread top, 0.1 outside the
    // side, and its lower edge runs from the top back to the first tread.
    std::vector<testing_support::ExpectedPoint> stringer = { { 0, 0, -36.1f } };
    for (int u = 1; u <= 4; u++) {
        float y = -(float)u * d + 3.0f;
        stringer.push_back({ 20.0f * (float)(u - 1), y, -36.1f });
        stringer.push_back({ 20.0f * (float)u, y, -36.1f });
    }
    stringer.push_back({ 80, -3 * d, -36.1f });
    stringer.push_back({ 20, 0, -36.1f });
    EXPECT_TRUE(testing_support::PointsMatch(pieces[24], stringer));
    EXPECT_EQ(pieces[24]->firstSegment->materialA, 77);
    EXPECT_EQ(pieces[24]->firstSegment->materialB, 77);
    // The treads take the tread set, the balusters the railing set.
    EXPECT_EQ(pieces[0]->firstSegment->materialB, 1700);
    EXPECT_EQ(pieces[1]->firstSegment->materialA, 2206);
}

// The under-flight piece needs closed steps (exactly 1.0) and no skirt
// walls; with the stringer foot switch on, a flight of more than three
// treads gets two; open steps are slabs a quarter riser thick.
TEST_F(StairsTest, UnderFlightAndOpenStepRules)
{
    struct Case {
        float closed;
        uint8_t skirt;
        int16_t fill;
        int soffits;
    } cases[] = {
        { 1.0f, 0, 0, 1 }, { 0.0f, 0, 0, 0 }, { 1.0f, 1, 0, 0 },
        { 0.5f, 0, 0, 0 }, { 1.0f, 0, 1, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.closed << " " << (int)c.skirt << " " << c.fill);
        StairSpec spec;
        spec.closed = c.closed;
        spec.skirt = c.skirt;
        spec.fillPattern = c.fill;
        DesignObject* stair = Staircase({ { 0, 0 }, { 200, 0 } }, kSubkindStraightStaircase,
                                        spec);
        RebuildStaircase(stair);
        EXPECT_EQ((int)Pieces(stair, kPieceStringer).size(), 2 + c.soffits);
        const float d = Plan(7.51f);
        PieceShape tread = ShapeOf(Pieces(stair, kPieceTread).at(1));
        EXPECT_NEAR(tread.upper, -2 * d, 1e-3f);
        EXPECT_NEAR(tread.lower, c.closed != 0.0f ? -d : -1.75f * d, 1e-3f);
        FreeDesignObject(stair);
    }
}

// A corner: the first flight ends at the shorter (inner) side, a square
// landing fills the turn, its outer side gets boards and two level
// railings, its inner corner a post, and the next flight climbs to the top.
TEST_F(StairsTest, ALandingTurnsTheCorner)
{
    StairSpec spec;
    spec.height = 96.0f;
    DesignObject* stair =
        Staircase({ { 0, 0 }, { 200, 0 }, { 200, 200 } }, kSubkindStraightStaircase, spec);
    RebuildStaircase(stair);
    const float d = Plan(8.01f);
    std::vector<DesignObject*> treads = Pieces(stair, kPieceTread);
    // Eight treads, the landing, then three to the top.
    ASSERT_EQ(treads.size(), 12u);
    DesignObject* landing = treads[8];
    // Its corners, made to run round the inside on their left.
    EXPECT_TRUE(testing_support::PointsMatch(
        landing, { { 164, -8 * d, 36 }, { 236, -8 * d, 36 }, { 236, -8 * d, -36 },
                   { 164, -8 * d, -36 }, { 164, -9 * d, 36 }, { 236, -9 * d, 36 },
                   { 236, -9 * d, -36 }, { 164, -9 * d, -36 } }));
    PieceShape second = ShapeOf(treads[9]);
    EXPECT_NEAR(second.x, 200.0f, 1e-3f);
    EXPECT_NEAR(second.z, 36.0f + 10.25f, 1e-3f);
    EXPECT_NEAR(second.lower, -9 * d, 1e-3f);
    EXPECT_EQ(Pieces(stair, kPieceLandingBoard).size(), 2u);

    std::vector<PieceShape> members;
    for (DesignObject* p : Pieces(stair, kPieceBaluster)) members.push_back(ShapeOf(p));
    auto hasMember = [&](float x, float z, float lower) {
        for (const PieceShape& m : members)
            if (std::fabs(m.x - x) < 1e-2f && std::fabs(m.z - z) < 1e-2f
                && std::fabs(m.lower - lower) < 1e-2f)
                return true;
        return false;
    };
    // The inner corner post, and the outer railing's posts 2 inside its
    // ends with four balusters evenly between at the landing's top.
    EXPECT_TRUE(hasMember(164 + 5 / 1.5f, 36 - 5 / 1.5f, -9 * d));
    EXPECT_TRUE(hasMember(166, -31, -9 * d));
    EXPECT_TRUE(hasMember(231.5f, -31, -9 * d));
    for (float x : { 181.5f, 193.0f, 204.5f, 216.0f }) EXPECT_TRUE(hasMember(x, -31, -9 * d)) << x;
}

// The path generator: a tread line at the start and one every tread width;
// per step the tread, both side pieces, the under-step piece (from the
// second step on) and per railed side two balusters, the sloped handrail
// and a post at the start and the end.
TEST_F(StairsTest, APathStaircaseStepsAlongItsPath)
{
    DesignObject* stair = Staircase({ { 0, 0 }, { 300, 0 } }, kSubkindCurvedStaircase);
    RebuildStaircase(stair);
    const std::vector<int> expected = {
        43, 40, 40, 39, 39, 44, 39, 39, 39, 44, 39,     // start posts
        43, 40, 40, 9, 39, 39, 44, 39, 39, 44,
        43, 40, 40, 9, 39, 39, 44, 39, 39, 44,
        43, 40, 40, 9, 39, 39, 44, 39, 39, 39, 44, 39,  // end posts
    };
    EXPECT_EQ(ChainKinds(FirstPiece(stair)), expected);
    const float d = Plan(7.51f);
    EXPECT_EQ(gBalusterCount, 16);
    EXPECT_EQ(gPostCount, 4);
    EXPECT_NEAR(gHandrailLength, 8.0f * std::sqrt(400.0f + d * d), 1e-2f);

    std::vector<DesignObject*> pieces = ChainObjects(FirstPiece(stair));
    EXPECT_TRUE(testing_support::PointsMatch(
        pieces[0], { { 0, 0, -36 }, { 0, 0, 36 }, { 20, 0, 36 }, { 20, 0, -36 },
                     { 0, -d, -36 }, { 0, -d, 36 }, { 20, -d, 36 }, { 20, -d, -36 } },
        1e-2f));
    // The second step's left side piece: from a riser below its back to
    // the tread's foot, topped 3 under the tread top.
    EXPECT_TRUE(testing_support::PointsMatch(
        pieces[12], { { 20, 0, -36.1f }, { 40, -d, -36.1f }, { 40, -2 * d + 3, -36.1f },
                      { 20, -2 * d + 3, -36.1f } },
        1e-2f));
    EXPECT_TRUE(testing_support::PointsMatch(
        pieces[14], { { 20, 0, -36.1f }, { 40, -d, -36.1f }, { 40, -d, 36.1f },
                      { 20, 0, 36.1f } },
        1e-2f));
    EXPECT_EQ(pieces[14]->closed, 0);
    // The first step's left handrail.
    const float hr = Plan(36.0f) - 8.0f;
    EXPECT_TRUE(testing_support::PointsMatch(
        pieces[5], { { 0, -d - hr, -29 }, { 20, -2 * d - hr, -29 }, { 20, -2 * d - hr, -33 },
                     { 0, -d - hr, -33 }, { 0, -d - hr - 2, -29 }, { 20, -2 * d - hr - 2, -29 },
                     { 20, -2 * d - hr - 2, -33 }, { 0, -d - hr - 2, -33 } },
        1e-2f));
}

// A path one and a half tread widths long has one step; open steps and
// skirt walls build no under-step pieces, and skirt walls take the side
// pieces down to the path.
TEST_F(StairsTest, PathStaircaseStepRules)
{
    struct Case {
        float length;
        float closed;
        uint8_t skirt;
        int treads, underSteps;
        float sideBottom;  // of the second step's left side piece, at its back
    } cases[] = {
        { 30, 1.0f, 0, 1, 0, 0 },
        { 300, 0.0f, 0, 4, 0, 0 },
        { 300, 1.0f, 1, 4, 0, 0 },
        { 300, 1.0f, 0, 4, 3, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " " << c.closed << " " << (int)c.skirt);
        StairSpec spec;
        spec.closed = c.closed;
        spec.skirt = c.skirt;
        DesignObject* stair = Staircase({ { 0, 0 }, { c.length, 0 } }, kSubkindCurvedStaircase,
                                        spec);
        RebuildStaircase(stair);
        EXPECT_EQ((int)Pieces(stair, kPieceTread).size(), c.treads);
        EXPECT_EQ((int)Pieces(stair, kPieceUnderStep).size(), c.underSteps);
        std::vector<DesignObject*> sides = Pieces(stair, kPieceSide);
        if (c.treads > 1) {
            EXPECT_NEAR(sides.at(2)->firstSegment->point[1], c.sideBottom, 1e-3f);
            EXPECT_NEAR(sides.at(2)->firstSegment->next->point[1],
                        c.skirt ? 0.0f : -Plan(7.51f), 1e-3f);
        }
        FreeDesignObject(stair);
    }
}

// A quarter circle of radius 100: every tread line is centred on the arc
// and the lines lie a tread width apart along it.
TEST_F(StairsTest, TreadLinesFollowACurvedPath)
{
    StairSpec spec;
    spec.height = 96.0f;
    DesignObject* stair = Staircase({ { 0, 0 }, { 100, 100 } }, kSubkindCurvedStaircase, spec);
    // Hermite tangents of a quarter circle about (100, 0).
    const float k = 4.0f * std::tan(3.14159265f / 8.0f) * 100.0f;
    stair->firstSegment->outTangent[2] = k;
    stair->firstSegment->next->inTangent[0] = k;
    RebuildStaircase(stair);
    std::vector<DesignObject*> treads = Pieces(stair, kPieceTread);
    // 157 units of arc hold seven steps.
    ASSERT_EQ(treads.size(), 7u);
    float previous[2] = { 0, 0 };
    for (size_t i = 0; i < treads.size(); i++) {
        SCOPED_TRACE(i);
        // The far tread line: the third and fourth points.
        const ObjectSegment* r = treads[i]->firstSegment->next->next;
        const ObjectSegment* l = r->next;
        float cx = (r->point[0] + l->point[0]) / 2, cz = (r->point[2] + l->point[2]) / 2;
        EXPECT_NEAR(std::hypot(cx - 100.0f, cz), 100.0f, 0.5f);
        EXPECT_NEAR(std::hypot(l->point[0] - r->point[0], l->point[2] - r->point[2]), 72.0f,
                    1e-2f);
        EXPECT_NEAR(std::hypot(cx - previous[0], cz - previous[1]), 20.0f, 0.5f);
        previous[0] = cx;
        previous[1] = cz;
    }
}

// In the framing phase the treads are of the framing material, there are
// no handrails and the flights' rails are base plates; afterwards the
// staircase holds exactly what it held.
TEST_F(StairsTest, TheFramingPhaseBuildsFramingAndPutsTheFieldsBack)
{
    settings_->framingPhase = 1;
    StairSpec spec;
    spec.height = 96.0f;
    DesignObject* stair =
        Staircase({ { 0, 0 }, { 200, 0 }, { 200, 200 } }, kSubkindStraightStaircase, spec);
    stair->color3[1] = 4242;
    stair->percent[2] = 150;
    RebuildStaircase(stair);
    EXPECT_EQ(gBalusterCount, 0);
    EXPECT_EQ(gPostCount, 0);
    EXPECT_EQ(Pieces(stair, kPieceLandingBoard).size(), 0u);
    for (DesignObject* tread : Pieces(stair, kPieceTread)) {
        EXPECT_EQ(tread->firstSegment->materialA, 2203);
        EXPECT_EQ(tread->firstSegment->percentA[0], 100);
    }
    std::vector<DesignObject*> plates = Pieces(stair, kPieceBaluster);
    ASSERT_EQ(plates.size(), 4u);  // two per flight
    for (DesignObject* plate : plates) EXPECT_EQ(plate->firstSegment->materialB, 2202);
    EXPECT_EQ(stair->material3, 1700);
    EXPECT_EQ(stair->color3[1], 4242);
    EXPECT_EQ(stair->percent[2], 150);
    EXPECT_EQ(stair->alignment, 1);
    EXPECT_EQ(stair->auxValue, 1);
    EXPECT_EQ(stair->dims[0], 7.5f);
}

// Rebuilding gives the same pieces again, and the totals grow by the same
// amounts each time; only the estimate resets them.
TEST_F(StairsTest, RebuildingAgainGivesTheSamePiecesAndGrowsTheTotalsAlike)
{
    for (int32_t subkind : { kSubkindStraightStaircase, kSubkindCurvedStaircase }) {
        SCOPED_TRACE(subkind);
        ZeroTotals();
        DesignObject* stair =
            Staircase({ { 0, 0 }, { 200, 0 }, { 200, 200 } }, subkind, StairSpec());
        RebuildStaircase(stair);
        const std::vector<float> first = AllPoints(stair);
        const std::vector<int> kinds = ChainKinds(FirstPiece(stair));
        const int32_t balusters = gBalusterCount, posts = gPostCount;
        const float length = gHandrailLength;
        ASSERT_GT(balusters, 0);
        RebuildStaircase(stair);
        EXPECT_EQ(ChainKinds(FirstPiece(stair)), kinds);
        EXPECT_EQ(AllPoints(stair), first);
        EXPECT_EQ(gBalusterCount, 2 * balusters);
        EXPECT_EQ(gPostCount, 2 * posts);
        EXPECT_NEAR(gHandrailLength, 2.0f * length, 1e-2f);
        FreeDesignObject(stair);
    }
}

// A rebuild shows the wait cursor and puts back the cursor it found; the
// rebuilds made inside a whole-design rebuild leave the wait cursor up
// until the outermost one ends.
TEST_F(StairsTest, TheWaitCursorLastsTheWholeRebuild)
{
    const HCURSOR arrow = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    const HCURSOR wait = LoadCursorA(nullptr, (LPCSTR)IDC_WAIT);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(wait, nullptr);
    ASSERT_NE(arrow, wait);
    DesignObject* straight =
        Staircase({ { 0, 0 }, { 200, 0 }, { 200, 200 } }, kSubkindStraightStaircase);
    DesignObject* curved = Staircase({ { 0, 0 }, { 200, 0 } }, kSubkindCurvedStaircase);

    SetCursor(arrow);
    RebuildAllStaircases(design_->firstLayer);
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_NE(FirstPiece(straight), nullptr);
    EXPECT_NE(FirstPiece(curved), nullptr);
    RebuildStaircase(curved);
    EXPECT_EQ(GetCursor(), arrow);

    {
        BuildWaitCursor whole;
        EXPECT_EQ(GetCursor(), wait);
        RebuildStaircase(straight);
        EXPECT_EQ(GetCursor(), wait);
        RebuildStaircase(curved);
        EXPECT_EQ(GetCursor(), wait);
    }
    EXPECT_EQ(GetCursor(), arrow);
}

// What is not a staircase of one contour and two points, or lies on a
// hidden floor, stays as it is; without a design there is nothing to do.
TEST_F(StairsTest, WhatCannotBeBuiltIsLeftAlone)
{
    DesignObject* shape = MakeBlackObject(kKindCadShape, 0);
    LinkPoint(shape, 0, 0, 0);
    LinkPoint(shape, 100, 0, 0);
    Place(shape, floor_);
    EXPECT_EQ(RebuildStaircase(shape), shape);
    EXPECT_EQ(shape->kindData, nullptr);

    DesignObject* single = Staircase({ { 0, 0 } }, kSubkindCurvedStaircase);
    DesignObject* twoContours = Staircase({ { 0, 0 }, { 200, 0 } }, kSubkindCurvedStaircase);
    twoContours->contourCount = 2;
    RebuildAllStaircases(design_->firstLayer);
    EXPECT_EQ(single->kindData, nullptr);
    EXPECT_EQ(twoContours->kindData, nullptr);

    FloorLayer* hidden = AddFloor(kSecondFloorName, 0);
    DesignObject* upstairs = Staircase({ { 0, 0 }, { 200, 0 } }, kSubkindCurvedStaircase);
    MoveObjectToLayer(upstairs, hidden);
    RebuildAllStaircases(design_->firstLayer);
    EXPECT_EQ(upstairs->kindData, nullptr);
    hidden->shown = 1;
    RebuildAllStaircases(design_->firstLayer);
    EXPECT_NE(upstairs->kindData, nullptr);

    EXPECT_EQ(RebuildStaircase(nullptr), nullptr);
    gCurrentDesign = nullptr;
    EXPECT_EQ(RebuildStaircase(upstairs), nullptr);
    gCurrentDesign = design_;
}

// The pieces belong to their staircase or railing and are freed with it.
TEST_F(StairsTest, PiecesAreFreedWithTheirOwner)
{
    // Once, so that what the first rebuild sets up for good is in place.
    DesignObject* warm = Staircase({ { 0, 0 }, { 200, 0 } }, kSubkindCurvedStaircase);
    RebuildStaircase(warm);
    FreeDesignObject(warm);

    testing_support::HeapUse before = testing_support::MeasureHeap();
    ASSERT_GE(before.blocks, 0);
    for (int32_t subkind : { kSubkindStraightStaircase, kSubkindCurvedStaircase }) {
        DesignObject* stair =
            Staircase({ { 0, 0 }, { 200, 0 }, { 200, 200 } }, subkind, StairSpec());
        RebuildStaircase(stair);
        RebuildStaircase(stair);
        ASSERT_NE(stair->kindData, nullptr);
        FreeDesignObject(stair);
    }
    DesignObject* railing = MakeBlackObject(kKindRailing, 0);
    railing->rotation = 36.0f;
    railing->dims[0] = 6.0f;
    LinkPoint(railing, 0, 0, 0);
    LinkPoint(railing, 100, 0, 100)->outTangent[0] = 50.0f;
    Place(railing, floor_);
    RebuildRailing(railing);
    ASSERT_NE(railing->kindData, nullptr);
    FreeDesignObject(railing);
    EXPECT_EQ(testing_support::MeasureHeap(), before);
}

TEST_F(StairsTest, ReverseOutlineOrderRelinksEveryPoint)
{
    DesignObject* stair = Staircase({ { 0, 0 }, { 10, 0 }, { 20, 0 }, { 30, 0 } },
                                    kSubkindCurvedStaircase);
    ReverseOutlineOrder(stair);
    std::vector<float> xs;
    const ObjectSegment* last = nullptr;
    for (const ObjectSegment* s = stair->firstSegment; s; s = s->next) {
        EXPECT_EQ(s->prev, last);
        xs.push_back(s->point[0]);
        last = s;
    }
    EXPECT_EQ(xs, (std::vector<float>{ 30, 20, 10, 0 }));
}

// The stair module's own chain reversal keeps the contract of the model's:
// the first n points from a start (as far as the chain goes) come back in
// reverse order from the returned head, linked both ways, and the links
// round the reversed stretch are exactly those the model's leaves.
TEST_F(StairsTest, ReversePointChainMatchesTheModelsReversal)
{
    struct Case {
        int start;
        int32_t n;
        int head;
        std::vector<int> order;
    } cases[] = {
        { 0, 0, 0, { 0, 1, 2, 3, 4 } }, { 0, 1, 0, { 0 } },          { 0, 3, 2, { 2, 1, 0 } },
        { 0, 5, 4, { 4, 3, 2, 1, 0 } }, { 0, 9, 4, { 4, 3, 2, 1, 0 } }, { 1, 2, 2, { 2, 1 } },
        { 2, 7, 4, { 4, 3, 2 } },
    };
    const std::vector<std::pair<float, float>> points = { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 },
                                                          { 4, 0 } };
    DesignObject* ours = Staircase(points, kSubkindCurvedStaircase);
    DesignObject* model = Staircase(points, kSubkindCurvedStaircase);
    std::vector<ObjectSegment*> a, b;
    for (ObjectSegment* s = ours->firstSegment; s; s = s->next) a.push_back(s);
    for (ObjectSegment* s = model->firstSegment; s; s = s->next) b.push_back(s);
    ASSERT_EQ(a.size(), 5u);
    auto relink = [](DesignObject* o, std::vector<ObjectSegment*>& chain) {
        for (size_t i = 0; i < chain.size(); i++) {
            chain[i]->prev = i ? chain[i - 1] : nullptr;
            chain[i]->next = i + 1 < chain.size() ? chain[i + 1] : nullptr;
        }
        o->firstSegment = chain[0];
    };
    auto index = [](const std::vector<ObjectSegment*>& chain, const ObjectSegment* s) {
        for (size_t i = 0; i < chain.size(); i++)
            if (chain[i] == s) return (int)i;
        return -1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " n " << c.n);
        ObjectSegment* head = ReversePointChain(a[c.start], c.n);
        ObjectSegment* modelHead = ReverseSegmentChain(b[c.start], c.n);
        EXPECT_EQ(index(a, head), c.head);
        EXPECT_EQ(index(b, modelHead), c.head);
        std::vector<int> order;
        const ObjectSegment* last = nullptr;
        for (const ObjectSegment* s = head; s && order.size() < 10; s = s->next) {
            EXPECT_EQ(s->prev, last);
            order.push_back(index(a, s));
            last = s;
        }
        EXPECT_EQ(order, c.order);
        for (size_t i = 0; i < a.size(); i++) {
            EXPECT_EQ(index(a, a[i]->next), index(b, b[i]->next)) << i;
            EXPECT_EQ(index(a, a[i]->prev), index(b, b[i]->prev)) << i;
        }
        relink(ours, a);
        relink(model, b);
    }
    EXPECT_EQ(ReversePointChain(nullptr, 3), nullptr);
}

}  // namespace
