// Deck rebuilds: skirt bands by the trim flag (and on the straightened
// outline of a curved deck), side railings split around steps with posts
// where the steps have no handrail, the curved railing walk, the stairs'
// risers, the insertion and refit of steps with their message, and the
// pieces going with their deck.
#include <gtest/gtest.h>

#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/settings.h"
#include "support/design_fixture.h"
#include "support/gui.h"
#include "support/heap_use.h"
#include "support/message_box_catcher.h"
#include "support/model_chain.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using testing_support::ChainObjects;

const float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Plan2 {
    float x, z;
};

// The plan centre and the plan extent (largest side of its box) of a
// piece's points.
struct Footprint {
    float x, z, size;
};

Footprint FootprintOf(const DesignObject* piece)
{
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const ObjectSegment* s = piece->firstSegment; s; s = s->next) {
        minX = std::min(minX, s->point[0]);
        maxX = std::max(maxX, s->point[0]);
        minZ = std::min(minZ, s->point[2]);
        maxZ = std::max(maxZ, s->point[2]);
    }
    return { (minX + maxX) / 2.0f, (minZ + maxZ) / 2.0f, std::max(maxX - minX, maxZ - minZ) };
}

class DeckTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        // One inch is one plan unit.
        settings_->planScaleRatio = 72.0f;
        floor_ = AddFloor();
        ASSERT_NE(floor_, nullptr);
        design_->workingFloor = floor_;
    }
    void TearDown() override { DropDesign(); }

    // A deck 24 high through the plan points, every side with `flags`.
    DesignObject* Deck(const std::vector<Plan2>& points, int32_t flags, float spacing = 6.0f,
                       FloorLayer* floor = nullptr)
    {
        DesignObject* deck = MakeBlackObject(kKindDeck, 1);
        EXPECT_NE(deck, nullptr);
        deck->rotation = 24.0f;
        deck->dims[0] = spacing;
        deck->material = 1301;
        deck->material2 = 2300;
        deck->material3 = 2210;
        deck->plantAge = 1.0f;
        for (const Plan2& p : points) {
            ObjectSegment* s = LinkPoint(deck, p.x, -24.0f, p.z);
            s->segmentFlags = flags;
            s->offsetsA[0] = 36.0f;
            s->materialA = s->materialB = 2300;
        }
        Place(deck, floor ? floor : floor_);
        return deck;
    }

    DesignObject* Square(int32_t flags)
    {
        return Deck({ { 0, 0 }, { 400, 0 }, { 400, 300 }, { 0, 300 } }, flags);
    }

    static std::vector<DesignObject*> Pieces(const DesignObject* deck, int16_t kind)
    {
        std::vector<DesignObject*> out;
        for (DesignObject* p : ChainObjects((DesignObject*)deck->kindData))
            if (p->kind == kind) out.push_back(p);
        return out;
    }

    // The steps on the deck's side `index` (from its point index to the
    // next), `offset` from its start, `width` wide and `height` high.
    DesignObject* Steps(DesignObject* deck, int index, float offset, float width, float height,
                        int16_t left = 1, int16_t right = 1)
    {
        ObjectSegment* p = deck->firstSegment;
        for (int i = 0; i < index; i++) p = p->next;
        DoorWindowType* placement = InsertDeckSteps(deck, p, p->next ? p->next : deck->firstSegment);
        EXPECT_NE(placement, nullptr);
        if (!placement) return nullptr;
        placement->centreOffset = offset;
        placement->width = width;
        placement->height = height;
        placement->verticalBars = left;
        placement->horizontalBars = right;
        DesignObject* steps = deck->firstChild;
        while (steps->next) steps = steps->next;
        return steps;
    }

    FloorLayer* floor_ = nullptr;
};

// ---- skirt bands -----------------------------------------------------------------

TEST_F(DeckTest, SkirtBandsReachTheGroundOnlyWhereTheSideHasTrim)
{
    struct Case {
        const char* name;
        int32_t flags;
        float bottom;   // the lower edge's height
    } cases[] = {
        { "trim", kDeckSegmentSkirtTrim, 0.0f },
        { "no trim", 0, -24.0f + 12.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignObject* deck = Square(c.flags);
        deck->penColor[0] = 77;
        ASSERT_EQ(RebuildDeck(deck), deck);
        std::vector<DesignObject*> bands = Pieces(deck, kKindInternal52);
        // One per side, the closing side too.
        ASSERT_EQ(bands.size(), 4u);
        const DesignObject* closing = bands[3];
        ASSERT_EQ(closing->contourCount, 2);
        const ObjectSegment* low = closing->firstSegment;
        EXPECT_FLOAT_EQ(low->point[0], 0.0f);
        EXPECT_FLOAT_EQ(low->point[2], 300.0f);
        EXPECT_FLOAT_EQ(low->point[1], c.bottom);
        EXPECT_FLOAT_EQ(low->next->point[2], 0.0f);
        const ObjectSegment* high = low->next->next;
        ASSERT_NE(high, nullptr);
        EXPECT_FLOAT_EQ(high->point[1], -24.0f);
        EXPECT_EQ(low->materialA, 1301);
        EXPECT_EQ(low->colorA[0], 77);
        EXPECT_EQ(closing->floor, nullptr);   // held by the deck alone
        // No railing without the handrail flag.
        EXPECT_TRUE(Pieces(deck, kPieceBaluster).empty());
    }
}

TEST_F(DeckTest, ACurvedSideGetsABandPerStraightenedPieceAndTheDeckKeepsItsCurve)
{
    DesignObject* deck = Square(kDeckSegmentSkirtTrim);
    ObjectSegment* p = deck->firstSegment;
    p->outTangent[2] = -150.0f;
    p->next->inTangent[2] = 150.0f;
    RebuildDeck(deck);
    // The curve step count is 10: the curved side becomes 10 pieces.
    EXPECT_EQ(Pieces(deck, kKindInternal52).size(), 3u + (size_t)settings_->curveSteps);
    EXPECT_FLOAT_EQ(p->outTangent[2], -150.0f);
    int points = 0;
    for (ObjectSegment* s = deck->firstSegment; s; s = s->next) points++;
    EXPECT_EQ(points, 4);
    // Every band's upper edge starts on the curve: none lies on the chord
    // between its ends but the first.
    int offChord = 0;
    for (DesignObject* band : Pieces(deck, kKindInternal52))
        if (std::fabs(band->firstSegment->point[2]) > 1.0f
            && band->firstSegment->point[2] < 0.0f)
            offChord++;
    EXPECT_EQ(offChord, settings_->curveSteps - 1);
}

// ---- railings and openings ---------------------------------------------------------

TEST_F(DeckTest, ASideWithStepsHasTwoRunsAndPostsWhereTheStepsHaveNoHandrail)
{
    struct Case {
        int16_t left, right;
        int posts;
    } cases[] = { { 1, 1, 0 }, { 0, 1, 1 }, { 1, 0, 1 }, { 0, 0, 2 } };
    std::vector<float> onePostAt;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << c.right);
        DesignObject* deck = Square(kDeckSegmentHandrail);
        // Only the first side has a railing.
        for (ObjectSegment* s = deck->firstSegment->next; s; s = s->next) s->segmentFlags = 0;
        Steps(deck, 0, 200.0f, 60.0f, 24.0f, c.left, c.right);
        RebuildDeck(deck);
        std::vector<float> posts;
        int railsOnSide = 0, inOpening = 0, atEdges = 0;
        for (DesignObject* piece : ChainObjects((DesignObject*)deck->kindData)) {
            // The rails of a straight side are of the balusters' kind, as
            // those of a free-standing straight railing.
            EXPECT_NE(piece->kind, kPieceSlopedRail);
            const Footprint f = FootprintOf(piece);
            if (std::fabs(f.z) > 0.5f) continue;   // not on the side line
            if (piece->kind != kPieceBaluster) continue;
            if (f.size > 20.0f) {
                railsOnSide++;
                continue;
            }
            const bool atEdge = std::fabs(f.x - 170.0f) < 0.5f || std::fabs(f.x - 230.0f) < 0.5f;
            if (f.size > 7.0f && f.size < 12.0f) {
                // The stairs' own posts stand inside the opening.
                if (atEdge) posts.push_back(f.x);
                continue;
            }
            if (f.x > 171.0f && f.x < 229.0f) inOpening++;
            if (atEdge) atEdges++;
        }
        // A top and a bottom rail for each of the two runs.
        EXPECT_EQ(railsOnSide, 4);
        EXPECT_EQ(inOpening, 0);
        EXPECT_EQ(atEdges, 2);
        ASSERT_EQ((int)posts.size(), c.posts);
        if (c.posts == 1) onePostAt.push_back(posts[0]);
        // The steps were built: 24 high, so 3 treads.
        EXPECT_EQ(Pieces(deck, kPieceTread).size(), 3u);
    }
    // Without the left handrail the post stands at the other end of the
    // opening than without the right one.
    ASSERT_EQ(onePostAt.size(), 2u);
    EXPECT_GT(std::fabs(onePostAt[0] - onePostAt[1]), 50.0f);
}

TEST_F(DeckTest, APostPointTakesTheTallerHandrailOfItsTwoSides)
{
    DesignObject* deck = Square(kDeckSegmentHandrail);
    ObjectSegment* first = deck->firstSegment;
    first->segmentFlags |= kRailingPostPoint;
    deck->lastSegment->offsetsA[0] = 42.0f;
    RebuildDeck(deck);
    const DesignObject* post = nullptr;
    for (DesignObject* piece : Pieces(deck, kPieceBaluster)) {
        const Footprint f = FootprintOf(piece);
        if (f.size > 7.0f && std::fabs(f.x) < 0.5f && std::fabs(f.z) < 0.5f) post = piece;
    }
    ASSERT_NE(post, nullptr);
    float top = 0.0f;
    for (const ObjectSegment* s = post->firstSegment; s; s = s->next) top = std::min(top, s->point[1]);
    EXPECT_NEAR(top, -24.0f - 46.0f, 0.01f);
}

TEST_F(DeckTest, ACurvedSideHasABalusterEverySpacingAndNoneAtItsEnd)
{
    struct Case {
        const char* name;
        float spacing;
        float step;   // the spacing the walk takes
    } cases[] = { { "6 inches", 6.0f, 6.0f }, { "none", 0.0f, 1.0f }, { "not a number", kNaN, 1.0f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignObject* deck = Deck({ { 0, 0 }, { 200, 0 }, { 200, 200 } }, 0, c.spacing);
        ObjectSegment* p = deck->firstSegment;
        p->segmentFlags = kDeckSegmentHandrail;
        p->outTangent[2] = -100.0f;
        p->next->inTangent[2] = 100.0f;
        RebuildDeck(deck);
        std::vector<Footprint> balusters;
        for (DesignObject* piece : Pieces(deck, kPieceBaluster))
            balusters.push_back(FootprintOf(piece));
        ASSERT_GT(balusters.size(), 10u);
        EXPECT_NEAR(balusters.front().x, 0.0f, 0.01f);
        EXPECT_NEAR(balusters.front().z, 0.0f, 0.01f);
        float arc = 0.0f;
        for (size_t i = 1; i < balusters.size(); i++) {
            const float d = std::hypot(balusters[i].x - balusters[i - 1].x,
                                       balusters[i].z - balusters[i - 1].z);
            EXPECT_NEAR(d, c.step, 0.05f * c.step + 0.05f) << i;
            arc += d;
        }
        const Footprint& last = balusters.back();
        const float toEnd = std::hypot(last.x - 200.0f, last.z);
        EXPECT_GT(toEnd, 0.5f);
        EXPECT_LT(toEnd, 2.0f * c.step + 0.5f);
        // The rails run on to the end point.
        bool railAtEnd = false;
        for (DesignObject* rail : Pieces(deck, kPieceSlopedRail))
            for (const ObjectSegment* s = rail->firstSegment; s; s = s->next)
                if (std::hypot(s->point[0] - 200.0f, s->point[2]) < 2.5f) railAtEnd = true;
        EXPECT_TRUE(railAtEnd);
    }
}

// ---- steps ------------------------------------------------------------------------

TEST_F(DeckTest, RisersAreOneInSevenToTheNearestAndBounded)
{
    struct Case {
        float height;
        int32_t risers;
    } cases[] = { { 24.0f, 3 }, { 3.0f, 1 }, { 24.5f, 4 }, { 0.0f, 1 },
                  { kNaN, 1 },  { 1e30f, 1000 }, { std::numeric_limits<float>::infinity(), 1 } };
    for (const Case& c : cases) EXPECT_EQ(DeckStepRisers(c.height), c.risers) << c.height;

    // The steps' treads, and their height never above the deck's.
    struct Built {
        float height;
        size_t treads;
    } built[] = { { 24.0f, 3u }, { 3.0f, 1u }, { 1000.0f, 3u }, { kNaN, 0u } };
    float x = 0.0f;
    for (const Built& b : built) {
        SCOPED_TRACE(b.height);
        DesignObject* deck = Deck({ { x, 0 }, { x + 200, 0 }, { x + 200, 200 } }, 0);
        Steps(deck, 0, 100.0f, 40.0f, b.height);
        RebuildDeck(deck);
        EXPECT_EQ(Pieces(deck, kPieceTread).size(), b.treads);
        x += 400.0f;
    }
}

TEST_F(DeckTest, InsertedStepsAreCentredAndNarrowedToTheSide)
{
    struct Case {
        float length;
        bool made;
        float width;
    } cases[] = { { 200.0f, true, 60.0f }, { 40.0f, true, 35.0f }, { 5.0f, false, 0.0f },
                  { 3.0f, false, 0.0f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        DesignObject* deck = Deck({ { 0, 0 }, { c.length, 0 }, { c.length, 100 } }, 0);
        DoorWindowType* placement = InsertDeckSteps(deck, deck->firstSegment,
                                                    deck->firstSegment->next);
        EXPECT_EQ(placement != nullptr, c.made);
        if (!c.made) {
            EXPECT_EQ(deck->firstChild, nullptr);
            continue;
        }
        DesignObject* steps = deck->firstChild;
        ASSERT_NE(steps, nullptr);
        EXPECT_EQ(steps->kind, kKindDeckSteps);
        EXPECT_EQ(steps->owner, deck);
        EXPECT_EQ(steps->kindData, placement);
        EXPECT_FLOAT_EQ(placement->width, c.width);
        EXPECT_FLOAT_EQ(placement->centreOffset, c.length / 2.0f);
        EXPECT_FLOAT_EQ(placement->endOffset, c.length / 2.0f);
        EXPECT_FLOAT_EQ(placement->height, 24.0f);
        EXPECT_EQ(placement->verticalBars, 1);
        EXPECT_EQ(placement->horizontalBars, 1);
        ASSERT_NE(steps->firstSegment, nullptr);
        ASSERT_NE(steps->firstSegment->next, nullptr);
        EXPECT_FLOAT_EQ(steps->firstSegment->point[0], (c.length - c.width) / 2.0f);
        EXPECT_FLOAT_EQ(steps->firstSegment->next->point[0], (c.length + c.width) / 2.0f);
        EXPECT_EQ(steps->firstSegment->next->next, nullptr);
    }
}

TEST_F(DeckTest, RefitNarrowsAndMovesStepsAndRemovesThoseThatCannotFit)
{
    struct Case {
        const char* name;
        float width, offset;
        int16_t removed;
        float wantWidth, wantOffset;
    } cases[] = {
        { "narrowed", 50.0f, 20.0f, 0, 30.0f, 20.0f },
        { "near the start", 50.0f, 10.0f, 0, 30.0f, 20.0f },
        { "past the end", 50.0f, 35.0f, 0, 30.0f, 20.0f },
        { "fits as it is", 20.0f, 12.0f, 0, 20.0f, 12.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignObject* deck = Deck({ { 0, 0 }, { 40, 0 }, { 40, 100 } }, 0);
        DesignObject* steps = Steps(deck, 0, c.offset, c.width, 24.0f);
        ASSERT_NE(steps, nullptr);
        EXPECT_EQ(RefitDeckSteps(steps), c.removed);
        const auto* placement = (const DoorWindowType*)steps->kindData;
        EXPECT_FLOAT_EQ(placement->width, c.wantWidth);
        EXPECT_FLOAT_EQ(placement->centreOffset, c.wantOffset);
        EXPECT_FLOAT_EQ(placement->endOffset, 40.0f - c.wantOffset);
        EXPECT_FLOAT_EQ(steps->firstSegment->point[0], c.wantOffset - c.wantWidth / 2.0f);
        EXPECT_FLOAT_EQ(steps->firstSegment->next->point[0], c.wantOffset + c.wantWidth / 2.0f);
    }
}

TEST_F(DeckTest, StepsOnASideTooShortAreRemovedAndTheUserIsToldOnce)
{
    DesignObject* deck = Deck({ { 0, 0 }, { 200, 0 }, { 200, 100 } }, 0);
    DesignObject* kept = Steps(deck, 1, 50.0f, 40.0f, 24.0f);
    Steps(deck, 0, 100.0f, 60.0f, 24.0f);
    Steps(deck, 0, 150.0f, 30.0f, 24.0f);
    ASSERT_NE(kept, nullptr);
    // The first side shrinks to 8: nothing can stand on it.
    deck->firstSegment->next->point[0] = 8.0f;
    deck->firstSegment->next->next->point[0] = 8.0f;
    testing_support::BoxAnswerer answerer;
    EXPECT_EQ(ReportRemovedDeckSteps(deck), 2);
    EXPECT_EQ(deck->firstChild, kept);
    EXPECT_EQ(kept->next, nullptr);
    ASSERT_EQ(answerer.Count(), 1u);
    EXPECT_EQ(answerer.Texts()[0],
              "A deck side was shortened, or a step was sized larger than the deck side, "
              "requiring one or more steps to be removed.");
    // The rebuild refits too: nothing more to remove, no further message.
    RebuildDeck(deck);
    EXPECT_EQ(answerer.Count(), 1u);
    // Any other object is left alone.
    DesignObject* railing = MakeBlackObject(kKindRailing, 0);
    Place(railing, floor_);
    EXPECT_EQ(RebuildDeck(railing), railing);
    EXPECT_EQ(railing->kindData, nullptr);
    EXPECT_EQ(ReportRemovedDeckSteps(railing), 0);
}

TEST_F(DeckTest, TheFloorPassSkipsHiddenFloorsAndEveryPieceGoesWithTheDeck)
{
    DesignObject* shown = Square(kDeckSegmentHandrail);
    FloorLayer* hidden = AddFloor("Second", 0);
    ASSERT_NE(hidden, nullptr);
    DesignObject* away = MakeBlackObject(kKindDeck, 1);
    for (Plan2 p : { Plan2{ 0, 0 }, Plan2{ 100, 0 }, Plan2{ 100, 100 } })
        LinkPoint(away, p.x, -24.0f, p.z)->segmentFlags = kDeckSegmentHandrail;
    Place(away, hidden);
    RebuildAllDecks(design_->firstLayer);
    EXPECT_NE(shown->kindData, nullptr);
    EXPECT_EQ(away->kindData, nullptr);

    // Warm up what the first rebuild sets up for good, then measure.
    FreeDesignObject(shown);
    testing_support::MessageBoxCatcher boxes;
    testing_support::HeapUse before = testing_support::MeasureHeap();
    ASSERT_GE(before.blocks, 0);
    DesignObject* deck = Square(kDeckSegmentHandrail | kDeckSegmentSkirtTrim);
    deck->firstSegment->outTangent[2] = -80.0f;
    Steps(deck, 2, 150.0f, 60.0f, 24.0f, 0, 0);
    RebuildDeck(deck);
    RebuildDeck(deck);
    ASSERT_NE(deck->kindData, nullptr);
    FreeDesignObject(deck);
    EXPECT_EQ(testing_support::MeasureHeap(), before);
}

// The side steps of an older design, built for a whole side without a steps
// object, are the stairs that a steps object of their width and height
// centred on the side would get, with the handrails of the side's flags;
// their height is taken as stored (inches), never converted back from plan
// units, and kept under the deck's height.
TEST_F(DeckTest, SideStepsAreTheStairsOfACentredOpeningOfTheirSize)
{
    using testing_support::ExpectedPiece;
    auto piecesOf = [](const DesignObject* deck) {
        std::vector<ExpectedPiece> out;
        for (DesignObject* p : ChainObjects((DesignObject*)deck->kindData))
            out.push_back({ p->kind, p->contourCount, testing_support::OutlinePoints(p) });
        return out;
    };
    struct Case {
        const char* name;
        float scaleRatio;
        float width, height;   // the side's values: plan units, inches
        int32_t flags;
        int16_t left, right;
        float stepsHeight;     // plan units of the steps object alike
        size_t treads;
    } cases[] = {
        { "left handrail", 72.0f, 40.0f, 24.0f, 0x8, 1, 0, 24.0f, 3u },
        { "right handrail", 72.0f, 60.0f, 17.0f, 0x10, 0, 1, 17.0f, 2u },
        { "both", 72.0f, 40.0f, 24.0f, 0x18, 1, 1, 24.0f, 3u },
        { "higher than the deck", 72.0f, 40.0f, 100.0f, 0x8, 1, 0, 100.0f, 3u },
        // Two plan units an inch: 24 inches are 48 plan units.
        { "at another scale", 36.0f, 40.0f, 24.0f, 0x8, 1, 0, 48.0f, 3u },
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings_->planScaleRatio = c.scaleRatio;
        DesignObject* side = Deck({ { x, 0 }, { x + 200, 0 }, { x + 200, 200 } }, 0);
        ObjectSegment* p = side->firstSegment;
        p->segmentFlags = c.flags | 0x2;
        p->offsetsA[1] = c.width;
        p->offsetsB[0] = c.height;
        BuildDeckSideSteps(side, p, p->next);
        EXPECT_EQ(Pieces(side, kPieceTread).size(), c.treads);
        // The same side with a steps object in the middle of it.
        DesignObject* alike = Deck({ { x, 0 }, { x + 200, 0 }, { x + 200, 200 } }, 0);
        DesignObject* steps = Steps(alike, 0, 100.0f, c.width, c.stepsHeight, c.left, c.right);
        ASSERT_NE(steps, nullptr);
        BuildDeckSteps(alike, alike->firstSegment, alike->firstSegment->next, steps);
        EXPECT_TRUE(testing_support::ChainMatches((DesignObject*)side->kindData, piecesOf(alike),
                                                  1e-3f));
        x += 400.0f;
    }
    settings_->planScaleRatio = 72.0f;
    // What is not a deck, or a side without its points, builds nothing.
    DesignObject* railing = MakeBlackObject(kKindRailing, 0);
    LinkPoint(railing, 0, 0, 0);
    LinkPoint(railing, 100, 0, 0);
    Place(railing, floor_);
    BuildDeckSideSteps(railing, railing->firstSegment, railing->firstSegment->next);
    EXPECT_EQ(railing->kindData, nullptr);
    DesignObject* deck = Square(0);
    BuildDeckSideSteps(deck, deck->firstSegment, nullptr);
    EXPECT_EQ(deck->kindData, nullptr);
}

// The refit over every floor: the decks of the shown floors lose the steps
// that no longer fit, each deck telling the user once; a hidden floor's
// deck keeps its steps.
TEST_F(DeckTest, TheRefitOverAllFloorsSkipsHiddenOnesAndTellsPerDeck)
{
    FloorLayer* second = AddFloor("Second", 1);
    FloorLayer* hidden = AddFloor("Third", 0);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(hidden, nullptr);
    std::vector<DesignObject*> decks;
    for (FloorLayer* floor : { floor_, second, hidden }) {
        DesignObject* deck = Deck({ { 0, 0 }, { 200, 0 }, { 200, 100 } }, 0, 6.0f, floor);
        Steps(deck, 0, 100.0f, 60.0f, 24.0f);
        Steps(deck, 1, 50.0f, 40.0f, 24.0f);
        // The first side shrinks to 8: nothing can stand on it.
        deck->firstSegment->next->point[0] = 8.0f;
        deck->firstSegment->next->next->point[0] = 8.0f;
        decks.push_back(deck);
    }
    testing_support::BoxAnswerer answerer;
    EXPECT_EQ(ReportRemovedDeckStepsOnAllFloors(design_->firstLayer), 2);
    EXPECT_EQ(answerer.Count(), 2u);
    for (size_t i = 0; i < decks.size(); i++) {
        size_t left = 0;
        for (DesignObject* c = decks[i]->firstChild; c; c = c->next) left++;
        EXPECT_EQ(left, i < 2 ? 1u : 2u) << i;
    }
    // Nothing more to remove: nothing more is said.
    EXPECT_EQ(ReportRemovedDeckStepsOnAllFloors(design_->firstLayer), 0);
    EXPECT_EQ(answerer.Count(), 2u);
    EXPECT_EQ(ReportRemovedDeckStepsOnAllFloors(nullptr), 0);
}

}  // namespace
