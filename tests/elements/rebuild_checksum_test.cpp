// The rebuilt pieces of fences, edgings, decks, railings and staircases,
// bit for bit: every piece's points, tangents, sides, texture values,
// bounds and order folded into one checksum per small design, against the
// checksums of the rebuilds whose shapes the other tests check. A rebuild
// made faster must give exactly the same pieces: a change that moves one
// point by the last bit of a float, swaps two pieces or drops one fails
// here.
#include <gtest/gtest.h>

#include "elements/elements.h"
#include "model/model.h"
#include "support/design_fixture.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// FNV-1a over the bytes of each value folded in.
class Checksum {
public:
    template <typename T>
    void Add(const T& value)
    {
        unsigned char bytes[sizeof(T)];
        memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            hash_ ^= b;
            hash_ *= 1099511628211ull;
        }
    }
    template <typename T, size_t N>
    void Add(const T (&values)[N])
    {
        for (const T& v : values) Add(v);
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037ull;
};

// Everything of an object and its points that a rebuild sets, pointers
// and run-wide ids left out.
void AddObject(Checksum* sum, const DesignObject* o)
{
    sum->Add(o->kind);
    sum->Add(o->closed);
    sum->Add(o->shown);
    sum->Add(o->penColor);
    sum->Add(o->secondColor);
    sum->Add(o->fillColor);
    sum->Add(o->lineWidth);
    sum->Add(o->lineStyle);
    sum->Add(o->fillPattern);
    sum->Add(o->viewBox);
    sum->Add(o->worldBox);
    sum->Add(o->contourCount);
    sum->Add(o->segmentCount);
    sum->Add(o->faceFlag);
    sum->Add(o->facing);
    sum->Add(o->material);
    sum->Add(o->textureExtentsA);
    sum->Add(o->textureExtentsB);
    sum->Add(o->textureAxis);
    sum->Add(o->surfacesStale);
    sum->Add(o->plantAge);
    sum->Add(o->subkind);
    sum->Add(o->material2);
    sum->Add(o->material3);
    sum->Add(o->color2);
    sum->Add(o->color3);
    sum->Add(o->elevation);
    sum->Add(o->material4);
    sum->Add(o->color4);
    sum->Add(o->material5);
    sum->Add(o->color5);
    sum->Add(o->percent);
    sum->Add(o->rotation);
    sum->Add(o->dims);
    sum->Add(o->alignment);
    sum->Add(o->identifier);
    int32_t points = 0;
    for (const ObjectSegment* s = o->firstSegment; s; s = s->next, points++) {
        sum->Add(s->kind);
        sum->Add(s->selected);
        sum->Add(s->selectable);
        sum->Add(s->pinned);
        sum->Add(s->inTangent);
        sum->Add(s->point);
        sum->Add(s->outTangent);
        sum->Add(s->extra);
        sum->Add(s->materialA);
        sum->Add(s->materialB);
        sum->Add(s->u);
        sum->Add(s->v);
        sum->Add(s->scaleU);
        sum->Add(s->scaleV);
        sum->Add(s->colorA);
        sum->Add(s->colorB);
        sum->Add(s->baseElevation);
        sum->Add(s->segmentValue);
        sum->Add(s->segmentFlags);
        sum->Add(s->offsetsA);
        sum->Add(s->offsetsB);
        sum->Add(s->segmentFloat);
        sum->Add(s->percentA);
        sum->Add(s->percentB);
    }
    sum->Add(points);
}

struct Rebuilt {
    uint64_t checksum;
    size_t pieces;
};

// Every object of the floor in order, with its children and then its
// pieces in build order.
Rebuilt ChecksumOfFloor(const FloorLayer* floor)
{
    Checksum sum;
    size_t pieces = 0;
    for (const DesignObject* o = floor->firstObject; o; o = o->next) {
        AddObject(&sum, o);
        for (const DesignObject* c = o->firstChild; c; c = c->next) AddObject(&sum, c);
        for (const DesignObject* p = (const DesignObject*)o->kindData; p; p = p->next) {
            AddObject(&sum, p);
            pieces++;
        }
        sum.Add(pieces);
    }
    return { sum.value(), pieces };
}

class RebuiltPiecesTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        floor_ = AddFloor();
        ASSERT_NE(floor_, nullptr);
        design_->workingFloor = floor_;
        // The view boxes and the facing are taken through the view camera:
        // a fixed oblique one, whatever the tests before left.
        savedTilt_[0] = gViewTiltCos;
        savedTilt_[1] = gViewTiltSin;
        savedTurn_[0] = gViewTurnCos;
        savedTurn_[1] = gViewTurnSin;
        memcpy(savedEye_, gViewEye, sizeof savedEye_);
        memcpy(savedPlane_, gViewPlane, sizeof savedPlane_);
        savedPerspective_ = gViewPerspective;
        gViewPerspective = 0;
        memset(gViewEye, 0, sizeof gViewEye);
        SetUpViewCamera(20.0f, 330.0f, &gViewTiltCos, &gViewTiltSin, &gViewTurnCos,
                        &gViewTurnSin, 0);
        srand(1);
    }
    void TearDown() override
    {
        DropDesign();
        gViewTiltCos = savedTilt_[0];
        gViewTiltSin = savedTilt_[1];
        gViewTurnCos = savedTurn_[0];
        gViewTurnSin = savedTurn_[1];
        memcpy(gViewEye, savedEye_, sizeof savedEye_);
        memcpy(gViewPlane, savedPlane_, sizeof savedPlane_);
        gViewPerspective = savedPerspective_;
    }

    DesignObject* Element(int16_t kind, uint8_t closed = 0)
    {
        DesignObject* o = MakeBlackObject(kind, closed);
        EXPECT_NE(o, nullptr);
        Place(o, floor_);
        return o;
    }

    static ObjectSegment* Point(DesignObject* o, float x, float y, float z,
                                int16_t kind = kSegmentPoint)
    {
        return LinkPoint(o, x, y, z, kind);
    }

    // A fence of the style zigzagging from (x, z) over `sections` sections
    // of 96, every fifth point from the third a gate point; its points
    // carry distinct sides.
    DesignObject* Fence(int32_t style, float x, float z, int sections, bool closed = false)
    {
        DesignObject* fence = Element(kKindFence, closed ? 1 : 0);
        fence->material = style;
        fence->rotation = 36.0f;
        fence->dims[0] = 48.0f;
        fence->dims[1] = 60.0f;
        fence->dims[2] = 4.0f;
        fence->dims[3] = 44.0f;
        fence->material2 = 2300;
        fence->material4 = 2210;
        for (int i = 0; i <= sections; i++) {
            ObjectSegment* s = Point(fence, x + (float)i * 96.0f, 0.0f,
                                     z + (i % 2 ? 30.0f : 0.0f),
                                     i % 5 == 2 ? kSegmentKind6 : kSegmentPoint);
            s->materialA = 3000 + i;
            s->materialB = 4000 + i;
            for (int k = 0; k < 3; k++) {
                s->colorA[k] = (int16_t)(100 + i + k);
                s->colorB[k] = (int16_t)(200 + i + k);
            }
            s->percentA[0] = s->percentA[1] = (int16_t)(50 + i);
            s->percentB[0] = s->percentB[1] = (int16_t)(60 + i);
        }
        return fence;
    }

    // An edging of four spans along +x from (x, z), every other span bowed
    // when `curved`.
    DesignObject* Edging(float x, float z, float length, bool curved, bool closed = false)
    {
        DesignObject* edging = Element(kKindEdging, closed ? 1 : 0);
        for (int i = 0; i <= 4; i++) {
            ObjectSegment* s = Point(edging, x + (float)i * length / 4.0f, 0.0f,
                                     z + (closed && i % 2 ? 70.0f : 0.0f));
            s->materialA = 3100 + i;
            s->colorB[0] = (int16_t)(7 + i);
            if (curved) {
                s->inTangent[2] = (i % 2 ? -1.0f : 1.0f) * 100.0f;
                s->outTangent[2] = s->inTangent[2];
            }
        }
        return edging;
    }

    // A railed, trimmed deck 24 high with steps on its first side and its
    // second; its third side curved when `curved`.
    DesignObject* Deck(float x, float z, bool curved)
    {
        DesignObject* deck = Element(kKindDeck, 1);
        deck->rotation = 24.0f;
        deck->dims[0] = 6.0f;
        deck->plantAge = 1.0f;
        deck->material = 1301;
        deck->material2 = 2300;
        deck->material3 = 2210;
        const float corners[4][2] = { { x, z + 160.0f }, { x + 240.0f, z + 160.0f },
                                      { x + 240.0f, z }, { x, z } };
        for (const auto& c : corners) {
            ObjectSegment* s = Point(deck, c[0], -24.0f, c[1]);
            s->segmentFlags = kDeckSegmentHandrail | kDeckSegmentSkirtTrim;
            s->offsetsA[0] = 36.0f;
        }
        ObjectSegment* front = deck->firstSegment;
        if (curved) {
            front->next->next->outTangent[2] = -60.0f;
            front->next->next->next->inTangent[2] = 60.0f;
        }
        EXPECT_NE(InsertDeckSteps(deck, front, front->next), nullptr);
        EXPECT_NE(InsertDeckSteps(deck, front->next, front->next->next), nullptr);
        return deck;
    }

    // A railing 36 high with balusters every 6 and posts at its ends: two
    // straight sections, or a quarter circle of radius 120.
    DesignObject* Railing(float x, float z, bool curved)
    {
        DesignObject* railing = Element(kKindRailing);
        railing->rotation = 36.0f;
        railing->dims[0] = 6.0f;
        railing->material2 = 2206;
        ObjectSegment* first = Point(railing, x, 0.0f, z);
        ObjectSegment* last = nullptr;
        if (curved) {
            last = Point(railing, x + 120.0f, 0.0f, z + 120.0f);
            first->outTangent[2] = kQuarterTangent;
            last->inTangent[0] = kQuarterTangent;
        } else {
            Point(railing, x + 200.0f, 0.0f, z);
            last = Point(railing, x + 200.0f, 0.0f, z + 200.0f);
        }
        first->segmentFlags |= kRailingPostPoint;
        last->segmentFlags |= kRailingPostPoint;
        return railing;
    }

    DesignObject* Staircase(float x, float z, bool curved)
    {
        DesignObject* stair = Element(kKindStaircase);
        stair->subkind = curved ? kSubkindCurvedStaircase : kSubkindStraightStaircase;
        stair->rotation = 36.0f;
        stair->dims[0] = 7.0f;
        stair->dims[1] = 10.0f;
        stair->dims[2] = 36.0f;
        stair->dims[3] = 16 * 7.0f;
        stair->alignment = 1;
        stair->auxValue = 1;
        stair->plantAge = 1.0f;
        stair->material2 = 2206;
        stair->material3 = 1700;
        if (curved) {
            ObjectSegment* a = Point(stair, x, 0.0f, z);
            ObjectSegment* b = Point(stair, x + 120.0f, 0.0f, z + 120.0f);
            a->outTangent[2] = kQuarterTangent;
            b->inTangent[0] = kQuarterTangent;
        } else {
            Point(stair, x, 0.0f, z);
            Point(stair, x + 200.0f, 0.0f, z);
            Point(stair, x + 200.0f, 0.0f, z + 200.0f);
        }
        return stair;
    }

    // A quarter circle of radius 120 as one Hermite span.
    static constexpr float kQuarterTangent = 4.0f * 0.41421356f * 120.0f;

    FloorLayer* floor_ = nullptr;
    float savedTilt_[2] = {}, savedTurn_[2] = {}, savedEye_[3] = {}, savedPlane_[4] = {};
    uint8_t savedPerspective_ = 0;
};

struct Case {
    const char* name;
    std::function<void()> make;
    void (*rebuild)(FloorLayer*);
    size_t pieces;
    uint64_t checksum;
};

}  // namespace

TEST_F(RebuiltPiecesTest, EveryPieceIsTheSameBitForBit)
{
    const Case cases[] = {
        { "fences of the picked styles",
          [this] {
              for (int style = 700; style <= 703; style++)
                  Fence(style, 13.0f * (float)style, 300.0f * (float)(style - 700), 7);
              Fence(700, 40.0f, 1500.0f, 4, true);
          },
          RebuildAllFences, 477, 0xbc8c1f26240e508eull },
        { "panel fences",
          [this] {
              Fence(704, -70.0f, 20.0f, 9);
              Fence(704, 500.0f, 900.0f, 5, true);
          },
          RebuildAllFences, 65, 0x87067c6761316ba3ull },
        { "edgings",
          [this] {
              Edging(0.0f, 0.0f, 2000.0f, false);
              Edging(37.0f, 300.0f, 2000.0f, true);
              Edging(-400.0f, 650.0f, 500.0f, false, true);
          },
          RebuildAllEdgings, 257, 0x31621133edf616a1ull },
        { "decks with steps",
          [this] {
              Deck(0.0f, 0.0f, false);
              Deck(440.0f, 17.0f, true);
          },
          RebuildAllDecks, 279, 0x11d2a8bb6c521032ull },
        { "railings",
          [this] {
              Railing(0.0f, 0.0f, false);
              Railing(400.0f, 33.0f, true);
          },
          RebuildAllRailings, 90, 0x8e623c8e116a2157ull },
        { "staircases",
          [this] {
              Staircase(0.0f, 0.0f, false);
              Staircase(400.0f, 33.0f, true);
          },
          RebuildAllStaircases, 187, 0xc2adc784088c6c5dull },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (design_->firstLayer) DeleteFloorLayer(design_->firstLayer);
        floor_ = AddFloor();
        ASSERT_NE(floor_, nullptr);
        design_->workingFloor = floor_;
        srand(1);
        c.make();
        c.rebuild(floor_);
        const Rebuilt first = ChecksumOfFloor(floor_);
        EXPECT_EQ(first.pieces, c.pieces);
        EXPECT_EQ(first.checksum, c.checksum);
        // A second rebuild of the same design replaces the pieces with the
        // same ones.
        srand(1);
        c.rebuild(floor_);
        const Rebuilt second = ChecksumOfFloor(floor_);
        EXPECT_EQ(second.pieces, first.pieces);
        EXPECT_EQ(second.checksum, first.checksum);
    }
}
