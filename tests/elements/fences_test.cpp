// Fence and edging rebuilds: boards, rails and gates of the picked styles
// placed along each section, the panel style's posts and panels, the closing
// section of a closed fence, stones every 20 along an edging's outline, the
// objects that are left alone, hidden floors, and the bounds that keep sizes
// from a damaged file from running away.
#include <gtest/gtest.h>

#include "elements/elements.h"
#include "model/model.h"
#include "support/heap_use.h"
#include "support/landscape_fixture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Where a piece lies along its section: the start and end of its extent
// along the section's direction from the section's start, its greatest
// distance off the section's line in the plan, and its height range (y
// grows downward: `top` is the smallest y).
struct Placed {
    const DesignObject* piece;
    int32_t points;
    float from, to;
    float off;
    float top, bottom;
};

Placed PlaceOf(const DesignObject* piece, float x0, float z0, float angle)
{
    const float ux = std::cos(angle), uz = -std::sin(angle);
    Placed p = { piece, 0, 1e30f, -1e30f, 0.0f, 1e30f, -1e30f };
    for (const ObjectSegment* s = piece->firstSegment; s; s = s->next) {
        const float dx = s->point[0] - x0, dz = s->point[2] - z0;
        const float along = dx * ux + dz * uz;
        const float across = std::fabs(-dx * uz + dz * ux);
        p.points++;
        p.from = std::min(p.from, along);
        p.to = std::max(p.to, along);
        p.off = std::max(p.off, across);
        p.top = std::min(p.top, s->point[1]);
        p.bottom = std::max(p.bottom, s->point[1]);
    }
    return p;
}

class FencesTest : public testing_support::LandscapeFixture {
protected:
    // A fence (of the style) or an edging through the plan points.
    DesignObject* Line(int16_t kind, const std::vector<At>& points, int32_t style = 700,
                       bool closed = false, FloorLayer* floor = nullptr)
    {
        DesignObject* o = LandscapeFixture::Line(kind, points, closed, floor);
        o->material = style;
        return o;
    }

    // The panel style's sizes (inches) and accents.
    static void PanelStyle(DesignObject* fence, float panelWidth, float postWidth)
    {
        fence->material = 704;
        fence->rotation = panelWidth;
        fence->dims[0] = 48.0f;   // panel height
        fence->dims[1] = 60.0f;   // post height
        fence->dims[2] = postWidth;
        fence->dims[3] = 40.0f;   // gate height
        fence->material2 = 5001;
        fence->material4 = 5003;
        for (int k = 0; k < 3; k++) {
            fence->color2[k] = 11;
            fence->color4[k] = 33;
        }
        fence->percent[0] = fence->percent[1] = 71;
        fence->percent[4] = fence->percent[5] = 75;
    }

    static std::vector<Placed> Along(const DesignObject* o, float x0, float z0, float angle)
    {
        std::vector<Placed> out;
        for (DesignObject* p : Pieces(o)) out.push_back(PlaceOf(p, x0, z0, angle));
        return out;
    }
};

// ---- ordinary sections of the picked styles --------------------------------------

// Boards (five points) and rails (pairs of four) tile the section from its
// start to its end in build order; every board but the last is the style's
// width, the last one no wider, rails fill the gaps between boards but for
// the privacy style, and every piece stands in the section's upright plane.
TEST_F(FencesTest, BoardsAndRailsTileEachSectionByStyleAndLength)
{
    struct Style {
        int32_t code;
        float board, height, gap;
        bool rails;
    };
    const Style styles[] = { { 700, 12, 72, 6, true },
                             { 701, 12, 96, 6, true },
                             { 702, 16, 72, 6, true },
                             { 703, 10, 144, 0, false } };
    const float lengths[] = { 5.0f, 10.0f, 12.0f, 13.0f, 36.0f, 100.0f, 257.5f };
    // Directions: along x, up the screen (smaller z), and a diagonal.
    const float angles[] = { 0.0f, 1.5707964f, 2.3f };
    for (const Style& style : styles) {
        for (float length : lengths) {
            for (float angle : angles) {
                SCOPED_TRACE(testing::Message() << "style " << style.code << ", length " << length
                                                << ", angle " << angle);
                const float x0 = 40.0f, z0 = -25.0f;
                const float x1 = x0 + length * std::cos(angle);
                const float z1 = z0 - length * std::sin(angle);
                DesignObject* fence = Line(kKindFence, { { x0, z0 }, { x1, z1 } }, style.code);
                RebuildFence(fence);
                std::vector<Placed> pieces = Along(fence, x0, z0, angle);
                ASSERT_FALSE(pieces.empty());
                float reached = 0.0f;
                for (size_t i = 0; i < pieces.size(); i++) {
                    const Placed& p = pieces[i];
                    EXPECT_EQ(p.piece->kind, kKindFence);
                    EXPECT_LT(p.off, 1e-3f);
                    EXPECT_NEAR(p.from, reached, 1e-3f);
                    const float width = p.to - p.from;
                    const bool last = i + 1 == pieces.size();
                    if (p.points == 5) {
                        // A board: its point at the top, its foot on the ground.
                        EXPECT_NEAR(p.top, -style.height, 1e-3f);
                        EXPECT_NEAR(p.bottom, 0.0f, 1e-3f);
                        if (!last) EXPECT_NEAR(width, style.board, 1e-3f);
                        else EXPECT_LE(width, style.board + 1e-3f);
                    } else {
                        ASSERT_EQ(p.points, 4);
                        ASSERT_TRUE(style.rails);
                        ASSERT_LT(i + 1, pieces.size());
                        const Placed& upper = pieces[++i];
                        ASSERT_LT(i + 1, pieces.size());
                        EXPECT_EQ(upper.points, 4);
                        EXPECT_NEAR(upper.from, p.from, 1e-3f);
                        EXPECT_NEAR(width, style.gap, 1e-3f);
                        // Eight high, centred a quarter and 0.6 of the height up.
                        EXPECT_NEAR(p.bottom - p.top, 8.0f, 1e-3f);
                        EXPECT_NEAR((p.top + p.bottom) / 2, -0.25f * style.height, 1e-3f);
                        EXPECT_NEAR((upper.top + upper.bottom) / 2, -0.6f * style.height, 1e-3f);
                        EXPECT_EQ(pieces[i + 1].points, 5);   // a board follows
                    }
                    reached = p.to;
                }
                EXPECT_NEAR(reached, length, 2e-3f * std::max(1.0f, length / 100.0f));
                EXPECT_EQ(pieces.back().points, 5);
            }
        }
    }
}

// The worked examples: a picket section of 36 and one of 10.
TEST_F(FencesTest, PicketSectionsOfThirtySixAndTen)
{
    DesignObject* fence = Line(kKindFence, { { 0, 0 }, { 36, 0 } });
    RebuildFence(fence);
    std::vector<Placed> p = Along(fence, 0, 0, 0);
    ASSERT_EQ(p.size(), 5u);
    const float expected[5][3] = {
        { 5, 0, 12 }, { 4, 12, 18 }, { 4, 12, 18 }, { 5, 18, 30 }, { 5, 30, 36 }
    };
    for (size_t i = 0; i < p.size(); i++) {
        EXPECT_EQ(p[i].points, (int32_t)expected[i][0]) << i;
        EXPECT_NEAR(p[i].from, expected[i][1], 1e-4f) << i;
        EXPECT_NEAR(p[i].to, expected[i][2], 1e-4f) << i;
    }
    DesignObject* shortFence = Line(kKindFence, { { 0, 0 }, { 10, 0 } });
    RebuildFence(shortFence);
    p = Along(shortFence, 0, 0, 0);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].points, 5);
    EXPECT_NEAR(p[0].to - p[0].from, 10.0f, 1e-4f);
}

// Pieces take the fence's first point's side fields, and the pen its first
// side colour; a style outside the known ones builds nothing.
TEST_F(FencesTest, PiecesTakeTheFirstPointsSidesAndUnknownStylesBuildNothing)
{
    DesignObject* fence = Line(kKindFence, { { 0, 0 }, { 30, 0 }, { 60, 0 } });
    RebuildFence(fence);
    for (DesignObject* piece : Pieces(fence)) {
        EXPECT_EQ(piece->penColor[0], 100);
        EXPECT_EQ(piece->floor, nullptr);
        for (ObjectSegment* s = piece->firstSegment; s; s = s->next) {
            EXPECT_EQ(s->materialA, 3000);
            EXPECT_EQ(s->materialB, 4000);
            EXPECT_EQ(s->colorB[2], 200);
            EXPECT_EQ(s->percentA[1], 50);
            EXPECT_EQ(s->percentB[0], 60);
        }
    }
    for (int32_t style : { 0, 699, 705, 2212 }) {
        fence->material = style;
        RebuildFence(fence);
        EXPECT_EQ(fence->kindData, nullptr) << style;
    }
    EXPECT_EQ(floor_->firstObject, fence);
    EXPECT_EQ(fence->next, nullptr);
}

// ---- gates and closed fences -------------------------------------------------------

TEST_F(FencesTest, GateSectionsOfThePickedStyles)
{
    struct Case {
        int32_t style;
        float length;
        size_t pieces;
    };
    // 49.9 is too short for a gate; the privacy style's rails have no extent.
    const Case cases[] = { { 700, 49.9f, 0 }, { 700, 50.0f, 7 }, { 701, 80.0f, 7 },
                           { 703, 60.0f, 3 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << ", length " << c.length);
        DesignObject* fence = Line(kKindFence, { { 0, 0, kSegmentKind6 }, { 0, c.length } },
                                   c.style);
        const float angle = -1.5707964f;   // toward larger z
        RebuildFence(fence);
        std::vector<Placed> p = Along(fence, 0, 0, angle);
        ASSERT_EQ(p.size(), c.pieces);
        if (!c.pieces) continue;
        const float g = c.style == 703 ? 0.0f : 6.0f;
        const float h = c.style == 701 ? 96.0f : c.style == 703 ? 144.0f : 72.0f;
        size_t i = 0;
        if (g > 0) {
            for (float at : { 0.0f, c.length - g })
                for (int rail = 0; rail < 2; rail++, i++) {
                    EXPECT_EQ(p[i].points, 4);
                    EXPECT_NEAR(p[i].from, at, 1e-3f);
                    EXPECT_NEAR(p[i].to, at + g, 1e-3f);
                    // Rails keep the first point's fields.
                    EXPECT_EQ(p[i].piece->firstSegment->materialA, 3000);
                }
        }
        // Hinge stile, latch stile, then the leaf with its raised middle.
        const float stiles[2] = { g, c.length - g - 6.0f };
        for (float at : stiles) {
            EXPECT_EQ(p[i].points, 4);
            EXPECT_NEAR(p[i].from, at, 1e-3f);
            EXPECT_NEAR(p[i].to, at + 6.0f, 1e-3f);
            EXPECT_NEAR(p[i].top, -h, 1e-3f);
            i++;
        }
        const Placed& leaf = p[i];
        EXPECT_EQ(leaf.points, 6);
        EXPECT_NEAR(leaf.from, g + 6.0f, 1e-3f);
        EXPECT_NEAR(leaf.to - leaf.from, c.length - 2 * g - 12.0f, 1e-3f);
        EXPECT_NEAR(leaf.top, -h - 6.0f, 1e-3f);
    }
}

TEST_F(FencesTest, AGateInTheMiddleTakesItsOwnPointsFields)
{
    DesignObject* fence = Line(kKindFence, { { 0, 0 }, { 30, 0 }, { 80, 0, kSegmentKind6 },
                                             { 140, 0 }, { 160, 0 } });
    RebuildFence(fence);
    int gatePieces = 0;
    for (const Placed& p : Along(fence, 0, 0, 0)) {
        const bool inGate = p.from >= 80.0f - 1e-3f && p.to <= 140.0f + 1e-3f;
        // Stiles stand on the ground, rails do not.
        const bool stileOrLeaf = p.points == 6 || (p.points == 4 && p.bottom > -1e-3f);
        if (inGate && stileOrLeaf) {
            gatePieces++;
            EXPECT_EQ(p.piece->firstSegment->materialA, 3002);
            EXPECT_EQ(p.piece->penColor[1], 102);
        } else {
            EXPECT_EQ(p.piece->firstSegment->materialA, 3000);
        }
    }
    EXPECT_EQ(gatePieces, 3);
}

TEST_F(FencesTest, OnlyAClosedFenceGetsItsClosingSection)
{
    for (bool closed : { false, true }) {
        DesignObject* fence =
            Line(kKindFence, { { 0, 0 }, { 36, 0 }, { 36, 36 } }, 700, closed);
        RebuildFence(fence);
        // The closing section runs from (36, 36) back to the start, down the
        // diagonal: pieces off both straight sections lie on it.
        int onDiagonal = 0;
        const float angle = std::atan2(36.0f, -36.0f);   // toward (0, 0) from (36, 36)
        for (const Placed& p : Along(fence, 36, 36, angle))
            if (p.off < 1e-3f && p.from > 1.0f) onDiagonal++;
        if (closed) EXPECT_GT(onDiagonal, 4);
        else EXPECT_EQ(onDiagonal, 0);
    }
}

// ---- the panel style ---------------------------------------------------------------

// Posts (subkind 154) and panels alternate along a section; the first
// section starts with a post, and every section ends with one.
TEST_F(FencesTest, PanelStyleSectionsStandPanelsBetweenPosts)
{
    struct Case {
        float length;        // plan units
        float panelWidth;    // inches
        float postWidth;     // inches
    };
    const Case cases[] = { { 300, 36, 4 }, { 150, 36, 4 }, { 80, 36, 4 }, { 6, 36, 4 },
                           { 1000, 20, 6 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length);
        DesignObject* fence = Line(kKindFence, { { 0, 0 }, { c.length, 0 }, { c.length, 50 } });
        PanelStyle(fence, c.panelWidth, c.postWidth);
        RebuildFence(fence);
        const float w = 2 * c.panelWidth, pw = 2 * c.postWidth;
        std::vector<Placed> p = Along(fence, 0, 0, 0);
        ASSERT_FALSE(p.empty());
        // The first section's pieces (the second section's lie off its line
        // or past its end).
        std::vector<Placed> first;
        for (const Placed& q : p)
            if (q.off < pw && q.from > -pw && q.to < c.length + pw / 2 + 1e-3f) first.push_back(q);
        ASSERT_GE(first.size(), 2u);
        EXPECT_EQ(first.front().piece->subkind, 154);
        EXPECT_NEAR((first.front().from + first.front().to) / 2, 0.0f, 1e-3f);
        float covered = 0;
        for (size_t i = 0; i < first.size(); i++) {
            const Placed& q = first[i];
            const bool post = q.piece->subkind == 154;
            EXPECT_EQ(q.piece->contourCount, post ? 2 : 1);
            if (post) {
                EXPECT_NEAR(q.to - q.from, pw, 1e-3f);
                EXPECT_NEAR(q.top, -120.0f, 1e-3f);
                EXPECT_NEAR(q.bottom, -1.0f, 1e-3f);
                EXPECT_EQ(q.piece->firstSegment->materialA, 5001);
                EXPECT_EQ(q.piece->penColor[0], 11);
                EXPECT_EQ(q.piece->firstSegment->percentB[1], 71);
            } else {
                // A panel runs from one post's middle plus half a post to the next.
                EXPECT_LE(q.to - q.from, w + 1e-3f);
                EXPECT_NEAR(q.top, -96.0f, 1e-3f);
                EXPECT_EQ(q.piece->firstSegment->materialA, 3000);
                ASSERT_GT(i, 0u);
                EXPECT_EQ(first[i - 1].piece->subkind, 154);
                EXPECT_NEAR(q.from, first[i - 1].to, 1e-3f);
                covered += q.to - q.from;
            }
        }
        // The end post stands on the section's end.
        EXPECT_EQ(first.back().piece->subkind, 154);
        EXPECT_NEAR((first.back().from + first.back().to) / 2, c.length, 1e-3f);
        // Panels and posts fill the section between the two end posts' middles.
        int posts = 0;
        for (const Placed& q : first) posts += q.piece->subkind == 154;
        EXPECT_NEAR(covered + (posts - 1) * pw, std::max(c.length, pw), 1e-2f);
    }
}

// A section that ends at a gate point ends with a post half a post before
// it; the gate section is one leaf (subkind 155) across it and a post half
// a post past its end.
TEST_F(FencesTest, PanelStyleGates)
{
    DesignObject* fence =
        Line(kKindFence, { { 0, 0 }, { 200, 0, kSegmentKind6 }, { 280, 0 }, { 400, 0 } });
    PanelStyle(fence, 36, 4);
    RebuildFence(fence);
    const float pw = 8.0f;
    std::vector<Placed> p = Along(fence, 0, 0, 0);
    std::vector<float> posts;
    const Placed* leaf = nullptr;
    for (const Placed& q : p) {
        if (q.piece->subkind == 154) posts.push_back((q.from + q.to) / 2);
        if (q.piece->subkind == 155) {
            EXPECT_EQ(leaf, nullptr);
            leaf = &q;
        }
    }
    ASSERT_NE(leaf, nullptr);
    EXPECT_NEAR(leaf->from, 200.0f, 1e-3f);
    EXPECT_NEAR(leaf->to, 280.0f, 1e-3f);
    EXPECT_NEAR(leaf->top, -80.0f, 1e-3f);
    EXPECT_EQ(leaf->piece->firstSegment->materialB, 5003);
    EXPECT_EQ(leaf->piece->firstSegment->colorA[0], 33);
    EXPECT_EQ(leaf->piece->firstSegment->percentA[0], 75);
    EXPECT_EQ(leaf->piece->penColor[0], 100);   // the first point's colour
    auto has = [&](float x) {
        return std::any_of(posts.begin(), posts.end(),
                           [&](float at) { return std::fabs(at - x) < 1e-3f; });
    };
    EXPECT_TRUE(has(0.0f));
    EXPECT_TRUE(has(200.0f - pw / 2));
    EXPECT_TRUE(has(280.0f + pw / 2));
    EXPECT_TRUE(has(400.0f));
    EXPECT_FALSE(has(200.0f));
}

// Sizes no fence has, from a damaged file: with a panel width of nothing
// or less, or panels and posts that together take no room, the sections
// get their posts alone; a panel width of almost nothing stops at a bound;
// sizes that are not numbers build nothing.
TEST_F(FencesTest, PanelStyleSizesThatCannotStandEndTheRebuild)
{
    enum Outcome { kPostsOnly, kPanels, kBounded };
    struct Case {
        float panelWidth, postWidth;
        Outcome outcome;
    };
    const Case cases[] = { { 0.0f, 4.0f, kPostsOnly },     { -10.0f, 4.0f, kPostsOnly },
                           { 3.0f, -8.0f, kPostsOnly },    { 1e-4f, -1e-4f, kPostsOnly },
                           { 1e-4f, 4.0f, kPanels },       { 1e-4f, 1e-4f, kBounded } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "panel " << c.panelWidth << ", post " << c.postWidth);
        DesignObject* fence = Line(kKindFence, { { 0, 0 }, { 500, 0 }, { 900, 0 } });
        PanelStyle(fence, c.panelWidth, c.postWidth);
        RebuildFence(fence);
        std::vector<DesignObject*> pieces = Pieces(fence);
        if (c.outcome == kPostsOnly) {
            ASSERT_EQ(pieces.size(), 3u);
            for (DesignObject* piece : pieces) EXPECT_EQ(piece->subkind, 154);
        } else if (c.outcome == kPanels) {
            EXPECT_GT(pieces.size(), 200u);
            EXPECT_LT(pieces.size(), 300u);
        } else {
            EXPECT_EQ(pieces.size(), 20000u);
        }
    }
    DesignObject* fence = Line(kKindFence, { { 0, 0 }, { 500, 0 } });
    PanelStyle(fence, kNaN, 4.0f);
    RebuildFence(fence);
    EXPECT_EQ(fence->kindData, nullptr);
    gCurrentDesign = nullptr;
    PanelStyle(fence, 36.0f, 4.0f);
    RebuildFence(fence);
    gCurrentDesign = design_;
    EXPECT_EQ(fence->kindData, nullptr);
}

// A point that is not a number builds no section; a length of millions
// stops at a bound.
TEST_F(FencesTest, DamagedPointsDoNotRunAway)
{
    DesignObject* fence = Line(kKindFence, { { 0, 0 }, { kNaN, 0 }, { 50, 0 } });
    RebuildFence(fence);
    EXPECT_EQ(fence->kindData, nullptr);
    DesignObject* distant = Line(kKindFence, { { 0, 0 }, { 3e7f, 0 } });
    RebuildFence(distant);
    EXPECT_EQ(Pieces(distant).size(), 20000u);
    DesignObject* edging = Line(kKindEdging, { { 0, 0 }, { 3e7f, 0 } });
    RebuildEdging(edging);
    EXPECT_EQ(Pieces(edging).size(), 20000u);
}

// ---- edgings --------------------------------------------------------------------------

// The length walked along straight plan pieces through the points.
float WalkedTo(const std::vector<std::pair<float, float>>& path, float x, float z)
{
    float walked = 0, best = 1e30f, bestAt = -1;
    for (size_t i = 0; i + 1 < path.size(); i++) {
        const float dx = path[i + 1].first - path[i].first, dz = path[i + 1].second - path[i].second;
        const float l = std::sqrt(dx * dx + dz * dz);
        const float t = std::clamp(((x - path[i].first) * dx + (z - path[i].second) * dz) / (l * l),
                                   0.0f, 1.0f);
        const float ex = path[i].first + t * dx - x, ez = path[i].second + t * dz - z;
        const float d = std::sqrt(ex * ex + ez * ez);
        if (d < best) {
            best = d;
            bestAt = walked + t * l;
        }
        walked += l;
    }
    return best < 1e-2f ? bestAt : -1.0f;
}

// Stones stand every 20 along the outline from the first point on, across
// points, on sampled pieces longer than 20 and round a closed outline; each
// is 8 square and 12 to 24 high over the point, of the first point's sides.
TEST_F(FencesTest, EdgingStonesEveryTwentyAlongTheOutline)
{
    struct Case {
        std::vector<At> points;
        bool closed;
        int16_t curveSteps;
        size_t stones;
    };
    const Case cases[] = {
        { { { 0, 0 }, { 85, 0 } }, false, 10, 5 },
        { { { 10, 10 }, { 40, 10 }, { 40, 65 } }, false, 10, 5 },
        { { { 0, 0 }, { 0, -85 } }, false, 1, 5 },          // pieces of 20 and more
        { { { 0, 0 }, { 50, 0 }, { 50, 45 }, { 0, 45 } }, true, 10, 10 },
        { { { 0, 0 }, { 50, 0 }, { 50, 45 }, { 0, 45 } }, false, 10, 8 },
        { { { 0, 0 }, { 5, 0 } }, false, 10, 1 },
    };
    int heightsSeen[25] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        settings_->curveSteps = c.curveSteps;
        DesignObject* edging = Line(kKindEdging, c.points, 0, c.closed);
        RebuildEdging(edging);
        std::vector<std::pair<float, float>> path;
        for (const At& p : c.points) path.push_back({ p.x, p.z });
        if (c.closed) path.push_back(path.front());
        std::vector<DesignObject*> stones = Pieces(edging);
        ASSERT_EQ(stones.size(), c.stones);
        for (size_t i = 0; i < stones.size(); i++) {
            DesignObject* stone = stones[i];
            EXPECT_EQ(stone->kind, kKindEdging);
            EXPECT_EQ(stone->contourCount, 2);
            float cx = 0, cz = 0, top = 0, bottom = -1e30f;
            int n = 0;
            for (ObjectSegment* s = stone->firstSegment; s; s = s->next, n++) {
                cx += s->point[0] / 8;
                cz += s->point[2] / 8;
                top = std::min(top, s->point[1]);
                bottom = std::max(bottom, s->point[1]);
                EXPECT_EQ(s->materialA, 3000);
                EXPECT_EQ(s->colorB[0], 200);
            }
            ASSERT_EQ(n, 8);
            EXPECT_NEAR(WalkedTo(path, cx, cz), 20.0f * i, 2e-2f);
            EXPECT_NEAR(bottom, -1.0f, 1e-4f);
            const float k = -top;
            EXPECT_GE(k, 12.0f);
            EXPECT_LE(k, 24.0f);
            if (k >= 12.0f && k <= 24.0f) heightsSeen[(int)k]++;
            // Eight square in the plan.
            const ObjectSegment* a = stone->firstSegment;
            const ObjectSegment* b = a->next;
            EXPECT_NEAR(std::hypot(b->point[0] - a->point[0], b->point[2] - a->point[2]), 8.0f,
                        1e-3f);
        }
    }
    // The heights vary (43 stones over 13 heights).
    int distinct = 0;
    for (int seen : heightsSeen) distinct += seen > 0;
    EXPECT_GT(distinct, 3);
}

// A curved edging gets its stones along the curve, no further apart than 20
// in a straight line, and its last stone within 20 of its end.
TEST_F(FencesTest, EdgingStonesFollowACurvedOutline)
{
    DesignObject* edging = Line(kKindEdging, { { 0, 0 }, { 200, 0 } });
    edging->firstSegment->outTangent[2] = -300.0f;
    edging->firstSegment->next->inTangent[2] = 300.0f;
    RebuildEdging(edging);
    std::vector<DesignObject*> stones = Pieces(edging);
    ASSERT_GT(stones.size(), 11u);   // the curve is longer than the chord of 200
    float px = 0, pz = 0;
    for (size_t i = 0; i < stones.size(); i++) {
        float cx = 0, cz = 0;
        for (ObjectSegment* s = stones[i]->firstSegment; s; s = s->next) {
            cx += s->point[0] / 8;
            cz += s->point[2] / 8;
        }
        if (i == 0) {
            EXPECT_NEAR(cx, 0.0f, 1e-3f);
            EXPECT_NEAR(cz, 0.0f, 1e-3f);
        } else {
            const float d = std::hypot(cx - px, cz - pz);
            EXPECT_LE(d, 20.0f + 1e-3f);
            EXPECT_GT(d, 15.0f);
        }
        EXPECT_LT(cz, 1e-3f);   // the curve bulges toward smaller z
        px = cx;
        pz = cz;
    }
    EXPECT_LT(std::hypot(200.0f - px, pz), 20.0f);
}

// ---- what is left alone ----------------------------------------------------------------

TEST_F(FencesTest, ObjectsThatAreNotBuildableKeepTheirPieces)
{
    for (int16_t kind : { kKindFence, kKindEdging }) {
        DesignObject* o = Line(kind, { { 0, 0 }, { 100, 0 } });
        if (kind == kKindFence) RebuildFence(o);
        else RebuildEdging(o);
        void* pieces = o->kindData;
        ASSERT_NE(pieces, nullptr);
        o->contourCount = 2;
        RebuildFence(o);
        RebuildEdging(o);
        EXPECT_EQ(o->kindData, pieces);
        o->contourCount = 1;
        FreeSegmentList(o);
        LinkPoint(o, 0, 0, 0);
        RebuildFence(o);
        RebuildEdging(o);
        EXPECT_EQ(o->kindData, pieces);
        // The other kind's rebuild leaves it too.
        LinkPoint(o, 50, 0, 0);
        if (kind == kKindFence) RebuildEdging(o);
        else RebuildFence(o);
        EXPECT_EQ(o->kindData, pieces);
    }
    RebuildFence(nullptr);
    RebuildEdging(nullptr);
}

TEST_F(FencesTest, WholeDesignRebuildsSkipHiddenFloors)
{
    FloorLayer* hidden = AddFloor(kSecondFloorName, 0);
    FloorLayer* third = AddFloor(kThirdFloorName);
    ASSERT_NE(hidden, nullptr);
    ASSERT_NE(third, nullptr);
    DesignObject* fences[3] = { Line(kKindFence, { { 0, 0 }, { 40, 0 } }),
                                Line(kKindFence, { { 0, 0 }, { 40, 0 } }, 700, false, hidden),
                                Line(kKindFence, { { 0, 0 }, { 40, 0 } }, 700, false, third) };
    DesignObject* edgings[3] = { Line(kKindEdging, { { 0, 0 }, { 40, 0 } }),
                                 Line(kKindEdging, { { 0, 0 }, { 40, 0 } }, 0, false, hidden),
                                 Line(kKindEdging, { { 0, 0 }, { 40, 0 } }, 0, false, third) };
    RebuildAllFences(design_->firstLayer);
    RebuildAllEdgings(design_->firstLayer);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(fences[i]->kindData == nullptr, i == 1) << i;
        EXPECT_EQ(edgings[i]->kindData == nullptr, i == 1) << i;
    }
    // Fences' pieces never reach an edging and the other way round.
    for (DesignObject* p : Pieces(fences[0])) EXPECT_EQ(p->kind, kKindFence);
    for (DesignObject* p : Pieces(edgings[0])) EXPECT_EQ(p->kind, kKindEdging);
    RebuildFencesOnFloor(nullptr);
    RebuildEdgingsOnFloor(nullptr);
}

// Pieces belong to their fence or edging: a rebuild frees the old ones and
// freeing the object frees the new ones.
TEST_F(FencesTest, PiecesAreFreedWithTheirOwner)
{
    for (int16_t kind : { kKindFence, kKindEdging }) {
        DesignObject* warm = Line(kind, { { 0, 0 }, { 100, 0 } });
        RebuildFence(warm);
        RebuildEdging(warm);
        FreeDesignObject(warm);
    }

    const testing_support::HeapUse before = testing_support::MeasureHeap();
    ASSERT_GE(before.blocks, 0);
    DesignObject* fence = Line(kKindFence, { { 0, 0 }, { 100, 0, kSegmentKind6 }, { 200, 0 } });
    DesignObject* panels = Line(kKindFence, { { 0, 0 }, { 300, 0 } });
    PanelStyle(panels, 36, 4);
    DesignObject* edging = Line(kKindEdging, { { 0, 0 }, { 100, 0 }, { 100, 100 } }, 0, true);
    for (int round = 0; round < 2; round++) {
        RebuildFence(fence);
        RebuildFence(panels);
        RebuildEdging(edging);
    }
    ASSERT_NE(fence->kindData, nullptr);
    ASSERT_NE(panels->kindData, nullptr);
    ASSERT_NE(edging->kindData, nullptr);
    FreeDesignObject(fence);
    FreeDesignObject(panels);
    FreeDesignObject(edging);
    EXPECT_EQ(testing_support::MeasureHeap(), before);
}

}  // namespace
