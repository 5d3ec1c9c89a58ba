// The rebuilt pieces of fences, edgings, decks, railings and staircases,
// and the outlines, footing bands and opening models of walls, bit for bit: every piece's points, tangents, sides, texture values,
// bounds and order folded into one checksum per small design, against the
// checksums of the rebuilds whose shapes the other tests check. A rebuild
// made faster must give exactly the same pieces: a change that moves one
// point by the last bit of a float, swaps two pieces or drops one fails
// here.
#include <gtest/gtest.h>

#include "elements/elements.h"
#include "model/model.h"
#include "support/design_fixture.h"
#include "support/sample_design.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <utility>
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
        gViewPerspective = 0;
        memset(gViewEye, 0, sizeof gViewEye);
        SetUpViewCamera(20.0f, 330.0f, &gViewTiltCos, &gViewTiltSin, &gViewTurnCos,
                        &gViewTurnSin, 0);
        srand(1);
    }
    void TearDown() override
    {
        DropDesign();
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
    // Made with the fixture, before SetUp changes the camera, and put back
    // when the fixture goes.
    testing_support::ScopedViewCamera savedCamera_;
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
          // The rails of straight deck sides are of kind 39.
          RebuildAllDecks, 279, 0xb90ff5a3cbcabd2aull },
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

namespace {

// A wall's rebuilt parts: its outline, its footing band, and every
// attachment with the pieces of its model, in order.
Rebuilt ChecksumOfWalls(const FloorLayer* floor)
{
    Checksum sum;
    size_t pieces = 0;
    for (const DesignObject* o = floor->firstObject; o; o = o->next) {
        AddObject(&sum, o);
        for (const DesignObject* p = (const DesignObject*)o->kindData; p; p = p->next) {
            AddObject(&sum, p);
            pieces++;
        }
        for (const DesignObject* p = o->firstPart; p; p = p->next) {
            AddObject(&sum, p);
            pieces++;
        }
        for (const DesignObject* c = o->firstChild; c; c = c->next) {
            AddObject(&sum, c);
            const DoorWindowType* record = AttachmentPlacementOf(const_cast<DesignObject*>(c));
            for (const DesignObject* p = record ? record->model : nullptr; p; p = p->next) {
                AddObject(&sum, p);
                pieces++;
            }
        }
        sum.Add(pieces);
    }
    return { sum.value(), pieces };
}

class RebuiltWallsTest : public RebuiltPiecesTest {
protected:
    // A wall 96 high and `thickness` thick through the points (x, z) given
    // in turn; `bows` puts tangents on every other span.
    DesignObject* Wall(std::initializer_list<std::pair<float, float>> points, int32_t alignment,
                       uint8_t closed, float thickness, bool bows = false)
    {
        DesignObject* wall = Element(kKindWall, closed);
        wall->lineWidth = thickness;
        wall->alignment = alignment;
        wall->rotation = 96.0f;
        wall->dims[0] = 16.0f;
        wall->dims[1] = 96.0f;
        wall->dims[2] = 14.0f;
        wall->material = 1700;
        wall->penColor[1] = 300;
        wall->fillColor[2] = 4000;
        int i = 0;
        for (const auto& p : points) {
            ObjectSegment* s = Point(wall, p.first, 0.0f, p.second);
            s->materialA = 1700 + i;
            s->colorB[1] = (int16_t)(20 + i);
            s->offsetsA[0] = i % 3 == 2 ? 8.0f : 0.0f;
            if (bows && i % 2 == 1) {
                s->inTangent[2] = 40.0f;
                s->outTangent[0] = -25.0f;
            }
            i++;
        }
        UpdateObjectBounds(wall);
        return wall;
    }

    // An opening of the kind and style on the wall's span from its
    // `span`th point, `offset` from that point.
    void Opening(DesignObject* wall, int16_t kind, int16_t style, int span, float offset)
    {
        ObjectSegment* start = wall->firstSegment;
        for (int i = 0; i < span && start; i++) start = start->next;
        ASSERT_NE(start, nullptr);
        ObjectSegment* end = start->next ? start->next : wall->firstSegment;
        const uint16_t pen[3] = { 10, 20, 30 };
        const uint16_t fill[3] = { 40, 50, 60 };
        DesignObject* opening = CreateDesignObject(kind, 0, 1, pen, fill, 1.0f, 6, 0, nullptr,
                                                   nullptr, nullptr, wall, floor_, nullptr);
        ASSERT_NE(opening, nullptr);
        LinkPoint(opening, start->point[0], 0.0f, start->point[2]);
        LinkPoint(opening, end->point[0], 0.0f, end->point[2]);
        DoorWindowType* record = testing_support::NewSamplePlacement(kind, style, start, end);
        ASSERT_NE(record, nullptr);
        record->centreOffset = offset;
        opening->kindData = record;
        opening->owner = wall;
        DesignObject** link = &wall->firstChild;
        while (*link) link = &(*link)->next;
        if (link != &wall->firstChild) {
            DesignObject* prev = wall->firstChild;
            while (prev->next) prev = prev->next;
            opening->prev = prev;
        }
        *link = opening;
        UpdateObjectBounds(opening);
    }
};

}  // namespace

// Walls of every alignment, open and closed, straight and bowed, of two
// points and of many, exterior walls with their footing band, a wall at
// negative zero and one far off the lot, with doors and windows fitted.
TEST_F(RebuiltWallsTest, EveryWallPartIsTheSameBitForBit)
{
    auto make = [this] {
        DesignObject* straight = Wall({ { 10.0f, 20.0f }, { 250.0f, 20.0f } }, 0, 0, 6.0f);
        Opening(straight, kKindDoor, kDoorCasedOpening, 0, 60.0f);
        Opening(straight, kKindWindow, kWindowRectangular, 0, 170.0f);
        DesignObject* bent = Wall({ { -300.0f, 40.0f }, { -100.0f, 90.0f }, { -90.0f, 400.0f } },
                                  1, 0, 8.0f, true);
        Opening(bent, kKindDoor, kDoorHinged, 1, 150.0f);
        DesignObject* room = Wall({ { 0.0f, 500.0f }, { 360.0f, 500.0f }, { 360.0f, 800.0f },
                                    { 0.0f, 800.0f } },
                                  2, 1, 6.0f);
        room->subkind = kSubkindExteriorWall;
        Opening(room, kKindWindow, kWindowRectangular, 3, 150.0f);
        DesignObject* loop = Wall({ { 500.0f, 500.0f }, { 700.0f, 520.0f }, { 600.0f, 700.0f } },
                                  0, 1, 5.5f, true);
        loop->subkind = kSubkindExteriorWall;
        Opening(loop, kKindDoor, kDoorCasedOpening, 2, 50.0f);
        Wall({ { -0.0f, -0.0f }, { -0.0f, 300.0f }, { 0.0f, 300.001f } }, 0, 0, 4.0f);
        Wall({ { 90000.0f, 10.0f }, { 90100.0f, 10.0f }, { 90200.0f, 10.0f } }, 1, 0, 6.0f);
        Wall({ { 5.0f, 5.0f } }, 0, 0, 6.0f);
        Wall({ { 5.0f, 5.0f }, { 50.0f, 5.0f } }, 3, 0, 6.0f);
        DesignObject* longWall = Wall({}, 2, 0, 7.0f);
        for (int i = 0; i < 80; i++)
            Point(longWall, -1000.0f + 60.0f * (float)i, 0.0f,
                  -900.0f + (i % 2 ? 17.5f : 0.0f) + 0.25f * (float)i);
        UpdateObjectBounds(longWall);
        Opening(longWall, kKindWindow, kWindowRectangular, 40, 31.0f);
    };
    auto rebuild = [this] {
        RebuildAllWalls(floor_);
        FitAllWallAttachments(floor_);
    };
    srand(1);
    make();
    rebuild();
    const Rebuilt first = ChecksumOfWalls(floor_);
    EXPECT_EQ(first.pieces, 36u);
    EXPECT_EQ(first.checksum, 0x2bae769d6508734full);
    srand(1);
    rebuild();
    const Rebuilt second = ChecksumOfWalls(floor_);
    EXPECT_EQ(second.pieces, first.pieces);
    EXPECT_EQ(second.checksum, first.checksum);
}
