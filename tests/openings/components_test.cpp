// Wall-mounted components placed from their library symbol, and the flat
// panel of kind-157 attachments.
#include "openings/opening_fixture.h"
#include "files/files.h"
#include "support/heap_use.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using namespace testing_support;

// A wall 6 inches thick (half 6 units) with 0.5 inch of flooring (1 unit)
// from (0, 0) to (100, 0), and a 3D symbol library of one symbol, key 95 (a
// tub): part A, a 20 x 20 square in the plan with one child point, then
// part B.
class ComponentTest : public OpeningFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpeningFixture::SetUp());
        wall_ = MakeWall(6.0f, 0.5f, 0, 0, 100, 0);
        ASSERT_NE(wall_, nullptr);
        savedSymbols_ = gSymbols3D;
        node_ = (DesignObject*)calloc(1, sizeof(DesignObject));
        ASSERT_NE(node_, nullptr);
        node_->kind = 95;
        DesignObject* a = MakeBlackObject(kKindClosedPolygon, 1);
        for (ExpectedPoint p : kSquare) LinkPoint(a, p.x, p.y, p.z);
        a->material = 500;
        DesignObject* child = MakeBlackObject(kKindClosedPolygon, 1);
        LinkPoint(child, 0, -3, 10);
        a->firstChild = child;
        child->owner = a;
        DesignObject* b = MakeBlackObject(kKindClosedPolygon, 1);
        LinkPoint(b, -2, -5, 5);
        LinkPoint(b, 2, -5, 5);
        b->material = 600;
        node_->firstChild = a;
        a->owner = node_;
        a->next = b;
        b->prev = a;
        b->owner = node_;
        gSymbols3D = node_;
    }

    void TearDown() override
    {
        gSymbols3D = savedSymbols_;
        if (node_) {
            FreeDetachedList(node_->firstChild);
            FreeObjectRecord(node_);
        }
        OpeningFixture::TearDown();
    }

    // A component of the subkind on the wall, its centre 50 along it.
    DesignObject* Component(int32_t subkind, uint8_t flipped, float width = 20.0f)
    {
        DesignObject* c = MakeOpening(wall_, kKindTubShowerSpa, 0, { 40, 0, 0 }, { 60, 0, 0 }, 20.0f);
        c->subkind = subkind;
        DoorWindowType* record = RecordOf(c);
        record->kind = (int16_t)subkind;
        record->centreOffset = 50.0f;
        record->width = width;
        record->height = 20.0f;
        record->flipped = flipped;
        return c;
    }

    static constexpr ExpectedPoint kSquare[4] = { { -10, 0, 0 }, { 10, 0, 0 }, { 10, 0, 20 }, { -10, 0, 20 } };

    DesignObject* wall_ = nullptr;
    DesignObject* node_ = nullptr;
    DesignObject* savedSymbols_ = nullptr;
};

TEST_F(ComponentTest, PartsAreCopiedFromTheSymbolAndSetAgainstTheWall)
{
    struct Case {
        uint8_t flipped;
        float width;
        std::vector<ExpectedPoint> square, child, b;
    };
    const Case cases[] = {
        // Pivot (0, 0): moved to the centre (50, 0) plus 6 out of the wall.
        { 0, 20, { { 40, -1, 6 }, { 60, -1, 6 }, { 60, -1, 26 }, { 40, -1, 26 } },
          { { 50, -4, 16 } }, { { 48, -6, 11 }, { 52, -6, 11 } } },
        // Flipped: turned half round about the pivot, 6 out on the other side.
        { 1, 20, { { 60, -1, -6 }, { 40, -1, -6 }, { 40, -1, -26 }, { 60, -1, -26 } },
          { { 50, -4, -16 } }, { { 52, -6, -11 }, { 48, -6, -11 } } },
        // 10 longer than the symbol: stretched in x only, about the pivot.
        { 0, 30, { { 35, -1, 6 }, { 65, -1, 6 }, { 65, -1, 26 }, { 35, -1, 26 } },
          { { 50, -4, 16 } }, { { 47, -6, 11 }, { 53, -6, 11 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (int)c.flipped << " " << c.width);
        DesignObject* component = Component(95, c.flipped, c.width);
        RebuildDoorWindowModel(component);
        ASSERT_TRUE(ChainMatches(component->firstPart, { { 111, 1, c.square }, { 111, 1, c.child },
                                                          { 111, 1, c.b } }));
        EXPECT_EQ(component->firstPart->material, 500);
        EXPECT_EQ(RecordOf(component)->model, nullptr);
    }
}

TEST_F(ComponentTest, UserColoursCarryOverAsFarAsBothListsGo)
{
    DesignObject* component = Component(95, 0);
    RebuildDoorWindowModel(component);
    DesignObject* first = component->firstPart;
    ASSERT_NE(first, nullptr);
    first->material = 7;
    first->penColor[0] = 11;
    first->material4 = 8;
    first->color5[2] = 9;
    first->percent[3] = 42;
    first->firstSegment->next->materialB = 13;
    first->firstSegment->colorA[1] = 14;
    first->firstSegment->percentB[0] = 15;
    // The old list is cut to this one part: the other new parts keep the
    // symbol's own colours.
    FreeDetachedList(first->next);
    first->next = nullptr;

    RebuildDoorWindowModel(component);
    std::vector<DesignObject*> parts = ChainObjects(component->firstPart);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0]->material, 7);
    EXPECT_EQ(parts[0]->penColor[0], 11);
    EXPECT_EQ(parts[0]->material4, 8);
    EXPECT_EQ(parts[0]->color5[2], 9);
    EXPECT_EQ(parts[0]->percent[3], 42);
    EXPECT_EQ(parts[0]->firstSegment->next->materialB, 13);
    EXPECT_EQ(parts[0]->firstSegment->colorA[1], 14);
    EXPECT_EQ(parts[0]->firstSegment->percentB[0], 15);
    EXPECT_EQ(parts[2]->material, 600);
    // The pivot and scale still cover every new part.
    EXPECT_TRUE(PointsMatch(parts[0], { { 40, -1, 6 }, { 60, -1, 6 }, { 60, -1, 26 }, { 40, -1, 26 } }));
}

TEST_F(ComponentTest, WallHungMissingSectionsAndFlatSymbols)
{
    // Subkind 138 keeps its parts untouched.
    DesignObject* hung = Component(kSubkindWallHungComponent, 0);
    DesignObject* mine = MakeBlackObject(kKindClosedPolygon, 1);
    hung->firstPart = mine;
    RebuildDoorWindowModel(hung);
    EXPECT_EQ(hung->firstPart, mine);
    EXPECT_EQ(mine->next, nullptr);

    // Without its second section segment: not turned or moved, only lowered.
    DesignObject* loose = Component(95, 1);
    RecordOf(loose)->endSegment = nullptr;
    RebuildDoorWindowModel(loose);
    EXPECT_TRUE(PointsMatch(loose->firstPart, { { -10, -1, 0 }, { 10, -1, 0 }, { 10, -1, 20 }, { -10, -1, 20 } }));

    // A symbol without depth: the z scale stays 1 instead of dividing by 0.
    for (DesignObject* part = node_->firstChild; part; part = part->next)
        for (ObjectSegment* s = part->firstSegment; s; s = s->next) s->point[2] = 0.0f;
    for (ObjectSegment* s = node_->firstChild->firstChild->firstSegment; s; s = s->next) s->point[2] = 0.0f;
    DesignObject* flat = Component(96, 0);
    node_->kind = 96;
    RebuildDoorWindowModel(flat);
    EXPECT_TRUE(PointsMatch(flat->firstPart, { { 40, -1, 6 }, { 60, -1, 6 }, { 60, -1, 6 }, { 40, -1, 6 } }));

    // A key with no symbol leaves no parts.
    DesignObject* unknown = Component(97, 0);
    RebuildDoorWindowModel(unknown);
    EXPECT_EQ(unknown->firstPart, nullptr);
}

TEST_F(ComponentTest, RebuildingAndFreeingLeaveNothingBehind)
{
    std::vector<int> kinds;
    kinds.reserve(8);
    HeapUse before = MeasureHeap();
    DesignObject* component = Component(95, 0);
    RebuildDoorWindowModel(component);
    HeapUse once = MeasureHeap();
    RebuildDoorWindowModel(component);
    HeapUse twice = MeasureHeap();
    for (DesignObject* o = component->firstPart; o; o = o->next) kinds.push_back(o->kind);
    UnlinkObject(component);
    FreeDesignObject(component);
    HeapUse freed = MeasureHeap();
    EXPECT_EQ(kinds, (std::vector<int>{ 111, 111, 111 }));
    EXPECT_TRUE(twice == once);
    EXPECT_TRUE(freed == before);
}

// Kind 157: a panel 40 wide, 30 high, parallel to the wall.
TEST_F(ComponentTest, WallPanelStandsOffTheFaceOnItsSide)
{
    struct Case {
        uint8_t flipped;
        float offset;    // inches
        int16_t swingFlags;
        float z;
        std::vector<float> ys;
    };
    const Case cases[] = {
        { 0, 2.0f, 0, 10, { -1, -1, -31, -31 } },
        { 0, 0.0f, 0, 6, { -1, -1, -31, -31 } },
        { 1, 2.0f, 0, -10, { -1, -1, -31, -31 } },
        // Turned upside down about its first point's level.
        { 0, 2.0f, 1, 10, { -1, -1, 29, 29 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (int)c.flipped << " " << c.offset << " " << c.swingFlags);
        DesignObject* panel = MakeOpening(wall_, kKindWallHungComponent, 0, { 0, 0, 0 }, { 40, 0, 0 }, 30.0f);
        panel->material2 = 77;
        panel->color2[0] = 1;
        panel->color2[1] = 2;
        panel->color2[2] = 3;
        panel->percent[0] = 40;
        panel->percent[1] = 50;
        DoorWindowType* record = RecordOf(panel);
        record->flipped = c.flipped;
        record->swingAngle = c.offset;
        record->swingFlags = c.swingFlags;
        RebuildDoorWindowModel(panel);
        ASSERT_TRUE(ChainMatches(ModelOf(panel), { { 18, 2,
                                                     { { 40, c.ys[0], c.z }, { 0, c.ys[1], c.z },
                                                       { 40, c.ys[2], c.z }, { 0, c.ys[3], c.z } } } }));
        DesignObject* model = ModelOf(panel);
        EXPECT_EQ(model->closed, 0);
        EXPECT_EQ(model->faceFlag, 0);
        EXPECT_EQ(model->material2, 77);
        EXPECT_EQ(model->material3, 77);
        EXPECT_EQ(model->color3[2], 3);
        EXPECT_EQ(model->percent[2], 40);
        EXPECT_EQ(model->percent[3], 50);
        for (ObjectSegment* s = model->firstSegment; s; s = s->next) {
            EXPECT_EQ(s->materialA, 77);
            EXPECT_EQ(s->materialB, 77);
            EXPECT_EQ(s->colorA[1], 2);
            EXPECT_EQ(s->colorB[2], 3);
            EXPECT_EQ(s->percentA[0], 40);
            EXPECT_EQ(s->percentB[1], 50);
        }
        EXPECT_EQ(model->owner, panel);
    }
}

}  // namespace
