// Pathway, floor and excavation rebuilds: the pathway's surface band with
// its square ends and its stone borders, the edge bands of floors, cut-outs
// and cabinet outlines, the excavation's prism, hidden floors, and the
// pieces of every kind that keeps them freed with their owner.
#include <gtest/gtest.h>

#include "elements/elements.h"
#include "model/model.h"
#include "support/heap_use.h"
#include "support/landscape_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

bool ZeroTangents(const ObjectSegment* s)
{
    for (int k = 0; k < 3; k++)
        if (s->inTangent[k] != 0.0f || s->outTangent[k] != 0.0f) return false;
    return true;
}

std::vector<ObjectSegment*> PointsOf(const DesignObject* o)
{
    std::vector<ObjectSegment*> points;
    for (ObjectSegment* s = o->firstSegment; s; s = s->next) points.push_back(s);
    return points;
}

class PathwaysFloorsTest : public testing_support::LandscapeFixture {
protected:
    // An object of the kind through the plan points.
    DesignObject* Outline(int16_t kind, const std::vector<std::pair<float, float>>& points,
                          bool closed, FloorLayer* floor = nullptr)
    {
        std::vector<At> at;
        for (auto& p : points) at.push_back({ p.first, p.second });
        return Line(kind, at, closed, floor);
    }

    DesignObject* Pathway(const std::vector<std::pair<float, float>>& points, int16_t edging,
                          int32_t alignment = 0, intptr_t straight = 0)
    {
        DesignObject* o = Outline(kKindPathway, points, false);
        o->lineWidth = 36.0f;   // 72 plan units
        o->fillPattern = edging;
        o->alignment = alignment;
        o->auxValue = straight;
        return o;
    }

};

// ---- pathways ----------------------------------------------------------------------

// The surface band is the only piece without edging; with the edging flag 2
// the stones of one border come first, those of the other next, and the
// band last.
TEST_F(PathwaysFloorsTest, PathwayPiecesByEdgingFlag)
{
    for (int16_t flag : { 0, 1, 2, 3 }) {
        SCOPED_TRACE(testing::Message() << "edging flag " << flag);
        DesignObject* pathway = Pathway({ { 0, 0 }, { 190, 0 } }, flag);
        RebuildPathway(pathway);
        std::vector<DesignObject*> pieces = Pieces(pathway);
        ASSERT_FALSE(pieces.empty());
        DesignObject* band = pieces.back();
        EXPECT_EQ(band->kind, kKindInternal23);
        EXPECT_EQ(band->image, pathway);
        EXPECT_EQ(band->closed, 1);
        EXPECT_EQ(band->floor, nullptr);
        EXPECT_EQ(band->penColor[0], 100);
        EXPECT_EQ(band->fillColor[2], 100);
        for (ObjectSegment* s : PointsOf(band)) {
            EXPECT_EQ(s->materialA, 3000);
            EXPECT_EQ(s->materialB, 4000);
            EXPECT_EQ(s->colorB[1], 200);
            EXPECT_EQ(s->percentB[0], 60);
            EXPECT_NEAR(s->point[1], 2.0f, 1e-4f);
            // Half the width each side of the centre line.
            EXPECT_NEAR(std::fabs(s->point[2]), 36.0f, 1e-3f);
        }
        if (flag != 2) {
            EXPECT_EQ(pieces.size(), 1u);
            continue;
        }
        // Ten stones a border (0 to 180 every 20), one border after the
        // other, half the width off the centre line.
        ASSERT_EQ(pieces.size(), 21u);
        float firstSide = 0;
        for (size_t i = 0; i + 1 < pieces.size(); i++) {
            EXPECT_EQ(pieces[i]->kind, kKindEdging);
            float cz = 0, cx = 0;
            for (ObjectSegment* s : PointsOf(pieces[i])) {
                cz += s->point[2] / 8;
                cx += s->point[0] / 8;
            }
            EXPECT_NEAR(std::fabs(cz), 36.0f, 1e-2f) << i;
            EXPECT_NEAR(cx, 20.0f * (float)(i % 10), 1e-2f) << i;
            if (i == 0) firstSide = cz;
            EXPECT_EQ(cz * firstSide > 0, i < 10) << i;
        }
    }
}

// Smoothed bands keep square ends: no tangents at the two points where the
// band turns round, nor at its first and last; a straight pathway's band has
// none anywhere. The band of alignment 1 or 2 lies wholly to one side.
TEST_F(PathwaysFloorsTest, PathwayBandEndsAndSides)
{
    const std::vector<std::pair<float, float>> bend = { { 0, 0 }, { 100, 0 }, { 150, 80 } };
    DesignObject* smooth = Pathway(bend, 0);
    RebuildPathway(smooth);
    ASSERT_EQ(Pieces(smooth).size(), 1u);
    std::vector<ObjectSegment*> band = PointsOf(Pieces(smooth)[0]);
    ASSERT_EQ(band.size(), 6u);
    for (size_t i : { 0u, 2u, 3u, 5u }) EXPECT_TRUE(ZeroTangents(band[i])) << i;
    EXPECT_FALSE(ZeroTangents(band[1]));
    EXPECT_FALSE(ZeroTangents(band[4]));

    DesignObject* straight = Pathway(bend, 0, 0, 1);
    RebuildPathway(straight);
    ASSERT_EQ(Pieces(straight).size(), 1u);
    for (ObjectSegment* s : PointsOf(Pieces(straight)[0])) EXPECT_TRUE(ZeroTangents(s));

    float sides[2] = { 0, 0 };
    for (int32_t alignment : { 1, 2 }) {
        DesignObject* pathway = Pathway({ { 0, 0 }, { 200, 0 } }, 0, alignment);
        RebuildPathway(pathway);
        ASSERT_EQ(Pieces(pathway).size(), 1u);
        float low = 1e9f, high = -1e9f;
        for (ObjectSegment* s : PointsOf(Pieces(pathway)[0])) {
            low = std::min(low, s->point[2]);
            high = std::max(high, s->point[2]);
        }
        EXPECT_NEAR(high - low, 72.0f, 1e-3f);
        EXPECT_TRUE(std::fabs(low) < 1e-3f || std::fabs(high) < 1e-3f);
        sides[alignment - 1] = low + high;
    }
    EXPECT_LT(sides[0] * sides[1], 0.0f);
}

// An edged pathway whose borders cannot be offset (a closed centre line)
// keeps no pieces; nor does one without points; other kinds are left alone.
TEST_F(PathwaysFloorsTest, PathwaysThatCannotBeBuilt)
{
    DesignObject* closed = Pathway({ { 0, 0 }, { 100, 0 }, { 100, 100 } }, 2);
    closed->closed = 1;
    RebuildPathway(closed);
    EXPECT_EQ(closed->kindData, nullptr);
    DesignObject* empty = MakeBlackObject(kKindPathway, 0);
    Place(empty, floor_);
    RebuildPathway(empty);
    EXPECT_EQ(empty->kindData, nullptr);
    EXPECT_EQ(BuildPathwaySurface(empty), nullptr);
    DesignObject* line = Outline(kKindOpenPolyline, { { 0, 0 }, { 100, 0 } }, false);
    line->fillPattern = 2;
    RebuildPathway(line);
    EXPECT_EQ(line->kindData, nullptr);
    // Only the pathways and the line stay on the floor: borders and bands
    // never reach it.
    int objects = 0;
    for (DesignObject* o = floor_->firstObject; o; o = o->next) objects++;
    EXPECT_EQ(objects, 3);
}

// ---- floors, cut-outs and cabinet outlines ----------------------------------------------

// One upright band of the thickness under every span, the last from the
// last point back to the first whether or not the outline is closed; each
// takes its first point's sides and keeps the points' tangents.
TEST_F(PathwaysFloorsTest, FloorEdgeBandsOnePerSpan)
{
    const std::vector<std::pair<float, float>> square = { { 0, 0 }, { 100, 0 }, { 100, 100 },
                                                          { 0, 100 } };
    for (int16_t kind : { kKindFloor, kKindFloorCutOut, kKindCabinet }) {
        for (bool closed : { true, false }) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << (closed ? " closed" : " open"));
            DesignObject* floor = Outline(kind, square, closed);
            floor->dims[1] = 12.0f;
            floor->firstSegment->next->outTangent[0] = 30.0f;
            RebuildFloor(floor);
            std::vector<DesignObject*> bands = Pieces(floor);
            ASSERT_EQ(bands.size(), 4u);
            for (size_t i = 0; i < 4; i++) {
                const DesignObject* band = bands[i];
                EXPECT_EQ(band->kind, kKindInternal52);
                EXPECT_EQ(band->closed, 0);
                EXPECT_EQ(band->contourCount, 2);
                EXPECT_EQ(band->floor, nullptr);
                std::vector<ObjectSegment*> p = PointsOf(band);
                ASSERT_EQ(p.size(), 4u);
                const auto& from = square[i];
                const auto& to = square[(i + 1) % 4];
                const float expected[4][3] = { { from.first, 0, from.second },
                                               { to.first, 0, to.second },
                                               { from.first, -24, from.second },
                                               { to.first, -24, to.second } };
                for (int k = 0; k < 4; k++) {
                    for (int a = 0; a < 3; a++)
                        EXPECT_NEAR(p[k]->point[a], expected[k][a], 1e-4f) << i << "," << k;
                    EXPECT_EQ(p[k]->materialA, 3000 + (int)i);
                    EXPECT_EQ(p[k]->materialB, 4000 + (int)i);
                    EXPECT_EQ(p[k]->colorA[0], 100 + (int)i);
                    EXPECT_EQ(p[k]->percentB[1], 60 + (int)i);
                }
                // The curved span's start keeps its tangent in both contours.
                EXPECT_EQ(p[0]->outTangent[0], i == 1 ? 30.0f : 0.0f);
                EXPECT_EQ(p[2]->outTangent[0], i == 1 ? 30.0f : 0.0f);
            }
        }
    }
}

TEST_F(PathwaysFloorsTest, FloorsWithoutThicknessAndOtherKindsGetNoBands)
{
    for (float thickness : { 0.0f, -4.0f, std::nanf("") }) {
        DesignObject* floor = Outline(kKindFloor, { { 0, 0 }, { 50, 0 }, { 50, 50 } }, true);
        floor->dims[1] = thickness;
        RebuildFloor(floor);
        EXPECT_EQ(floor->kindData, nullptr) << thickness;
    }
    // A kind whose data is no piece list keeps it.
    DesignObject* line = Outline(kKindOpenPolyline, { { 0, 0 }, { 50, 0 } }, false);
    line->dims[1] = 12.0f;
    RebuildFloor(line);
    RebuildExcavation(line);
    EXPECT_EQ(line->kindData, nullptr);
    RebuildFloor(nullptr);
    RebuildExcavation(nullptr);
}

// ---- excavations ---------------------------------------------------------------------

// Any positive depth gives the same prism one unit thick along the outline.
TEST_F(PathwaysFloorsTest, ExcavationPrism)
{
    const std::vector<std::pair<float, float>> outline = { { 0, 0 }, { 80, 0 }, { 40, 60 } };
    for (float depth : { 0.0f, 36.0f, 500.0f }) {
        SCOPED_TRACE(testing::Message() << "depth " << depth);
        DesignObject* pit = Outline(kKindExcavation, outline, true);
        pit->subkind = 134;
        pit->dims[1] = depth;
        const uint16_t pen[3] = { 7, 8, 9 }, fill[3] = { 10, 11, 12 };
        memcpy(pit->penColor, pen, sizeof pen);
        memcpy(pit->fillColor, fill, sizeof fill);
        RebuildExcavation(pit);
        std::vector<DesignObject*> pieces = Pieces(pit);
        if (depth == 0.0f) {
            EXPECT_TRUE(pieces.empty());
            continue;
        }
        ASSERT_EQ(pieces.size(), 1u);
        DesignObject* prism = pieces[0];
        EXPECT_EQ(prism->kind, kKindExcavation);
        EXPECT_EQ(prism->subkind, 134);
        EXPECT_EQ(prism->faceFlag, 0);
        EXPECT_EQ(prism->contourCount, 2);
        EXPECT_EQ(prism->floor, nullptr);
        EXPECT_EQ(prism->penColor[1], 8);
        EXPECT_EQ(prism->fillColor[2], 12);
        std::vector<ObjectSegment*> p = PointsOf(prism);
        ASSERT_EQ(p.size(), 6u);
        // The outline at its own height, then a unit up; each contour
        // holds every outline point once (the factory may turn it round).
        for (size_t c = 0; c < 2; c++) {
            bool seen[3] = {};
            for (size_t i = 3 * c; i < 3 * c + 3; i++) {
                EXPECT_NEAR(p[i]->point[1], c == 0 ? 0.0f : -1.0f, 1e-4f);
                for (size_t k = 0; k < 3; k++)
                    seen[k] |= std::fabs(p[i]->point[0] - outline[k].first) < 1e-4f
                        && std::fabs(p[i]->point[2] - outline[k].second) < 1e-4f;
            }
            EXPECT_TRUE(seen[0] && seen[1] && seen[2]) << "contour " << c;
        }
        // Nothing joined the floor.
        DesignObject* last = floor_->firstObject;
        while (last && last->next) last = last->next;
        EXPECT_EQ(last, pit);
    }
}

// ---- whole-design rebuilds and freeing ---------------------------------------------------

TEST_F(PathwaysFloorsTest, WholeDesignRebuildsSkipHiddenFloors)
{
    FloorLayer* hidden = AddFloor(kSecondFloorName, 0);
    ASSERT_NE(hidden, nullptr);
    const std::vector<std::pair<float, float>> square = { { 0, 0 }, { 60, 0 }, { 60, 60 },
                                                          { 0, 60 } };
    std::vector<DesignObject*> shown, unshown;
    for (FloorLayer* f : { floor_, hidden }) {
        std::vector<DesignObject*>& list = f == floor_ ? shown : unshown;
        for (int16_t kind : { kKindFloor, kKindFloorCutOut, kKindCabinet, kKindExcavation }) {
            DesignObject* o = Outline(kind, square, true, f);
            o->dims[1] = 12.0f;
            list.push_back(o);
        }
        DesignObject* path = Outline(kKindPathway, { { 0, 0 }, { 100, 0 } }, false, f);
        path->lineWidth = 24.0f;
        list.push_back(path);
    }
    RebuildAllFloors(design_->firstLayer);
    RebuildAllExcavations(design_->firstLayer);
    RebuildAllPathways(design_->firstLayer);
    const size_t expected[5] = { 4, 4, 4, 1, 1 };
    for (size_t i = 0; i < shown.size(); i++) {
        EXPECT_EQ(Pieces(shown[i]).size(), expected[i]) << i;
        EXPECT_EQ(unshown[i]->kindData, nullptr) << i;
    }
    // The floor pass leaves the excavation and the pathway to their own.
    for (DesignObject* p : Pieces(shown[3])) EXPECT_EQ(p->kind, kKindExcavation);
    RebuildPathwaysOnFloor(nullptr);
    RebuildFloorsOnFloor(nullptr);
    RebuildExcavationsOnFloor(nullptr);
}

// Freeing an object of any kind that keeps pieces frees them too.
TEST_F(PathwaysFloorsTest, PiecesOfEveryKindAreFreedWithTheirOwner)
{
    const std::vector<std::pair<float, float>> square = { { 0, 0 }, { 60, 0 }, { 60, 60 },
                                                          { 0, 60 } };
    auto build = [&](int16_t kind) {
        DesignObject* o = nullptr;
        if (kind == kKindPathway) {
            o = Pathway({ { 0, 0 }, { 100, 0 }, { 150, 50 } }, 2);
        } else {
            o = Outline(kind, square, kind != kKindEdging);
            o->material = 701;
            o->dims[1] = 12.0f;
        }
        // Twice: the second rebuild frees what the first one built.
        for (int round = 0; round < 2; round++) {
            switch (kind) {
            case kKindFence: RebuildFence(o); break;
            case kKindEdging: RebuildEdging(o); break;
            case kKindPathway: RebuildPathway(o); break;
            case kKindExcavation: RebuildExcavation(o); break;
            default: RebuildFloor(o); break;
            }
        }
        return o;
    };
    for (int16_t kind : { kKindFence, kKindEdging, kKindPathway, kKindFloor, kKindFloorCutOut,
                          kKindCabinet, kKindExcavation }) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        FreeDesignObject(build(kind));
        const testing_support::HeapUse before = testing_support::MeasureHeap();
        ASSERT_GE(before.blocks, 0);
        DesignObject* o = build(kind);
        EXPECT_NE(o->kindData, nullptr);
        FreeDesignObject(o);
        EXPECT_EQ(testing_support::MeasureHeap(), before);
    }
}

}  // namespace
