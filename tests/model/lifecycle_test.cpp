// Object lifecycle: outline lists, unlinking, copying outlines, the Clear of
// a wall span, re-anchoring attachments, and freeing and deleting objects
// with everything they own, leaving no block behind and no link to a freed
// record.
#include "model/model.h"
#include "model/kind_records.h"
#include "ui/ui.h"
#include "scene/scene.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "support/design_fixture.h"
#include "support/heap_use.h"
#include "support/gui.h"
#include "support/testing.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_support::HeapUse;
using testing_support::MeasureHeap;

// Fixture for the tests of how objects are linked, copied and freed. It makes one design with one
// floor and builds records by hand: NewObject and AddPoint make loose ones, MakeWall and
// AddOpening make linked ones. A test then runs one operation and reads the result back through Xs
// and FloorObjects, while ExpectLinksSound walks every list of the design. An object that never
// joins a floor or an owner has to be freed by the test itself.
class LifecycleTest : public testing_support::DesignFixture {
protected:
    // The design comes first because the settings and the floor belong to it; a fatal failure in
    // MakeDesign ends the set-up before either is touched.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(false));
        settings_->viewKind = 2;
        settings_->curveSteps = 10;
        floor_ = AddFloor();
        ASSERT_NE(floor_, nullptr);
        // These globals outlive a single test. A pointer left from an earlier one could equal the
        // address of a new record and be taken for it.
        gObjectOutForEditing = nullptr;
        gCabinetOutForEditing = nullptr;
        // A hidden 3D view: a refresh or rebuild asked of it only marks the
        // scene stale, which the tests observe.
        savedSpaceview_ = gSpaceviewWindow;
        // STATIC is a window class that Windows registers itself, so no class has to be set up,
        // and a style of 0 lacks WS_VISIBLE, which keeps the window off the screen.
        gSpaceviewWindow = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr,
                                         nullptr, nullptr);
        ASSERT_NE(gSpaceviewWindow, nullptr);
    }
    // The design is dropped while gSpaceviewWindow still names a live window, and only then is the
    // window destroyed and the earlier handle put back.
    void TearDown() override
    {
        DropDesign();
        if (gSpaceviewWindow) DestroyWindow(gSpaceviewWindow);
        gSpaceviewWindow = savedSpaceview_;
    }
    HWND savedSpaceview_ = nullptr;

    // An object on no floor; the test places or frees it.
    DesignObject* NewObject(int16_t kind, uint8_t closed = 0)
    {
        DesignObject* o = MakeBlackObject(kind, closed, testing_support::kUnmeasuredBox);
        // A fatal ASSERT can't be used here because it returns without a value; the helper records
        // the failure and goes on.
        EXPECT_NE(o, nullptr);
        return o;
    }
    // Points lie in the plan at elevation 0. Each goes to the end of the outline, so the order of
    // the calls is the order of the points.
    ObjectSegment* AddPoint(DesignObject* o, float x, float z, uint8_t selected = 0)
    {
        ObjectSegment* s = NewObjectSegment(1, selected, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0,
                                            nullptr);
        AppendSegment(s, o);
        return s;
    }
    // A wall on the floor with points at x = 0, 100, 200 ...; `selected`
    // lists the 1-based points that are selected.
    DesignObject* MakeWall(int points, uint8_t closed, std::vector<int> selected)
    {
        DesignObject* wall = NewObject(kKindWall, closed);
        // Counting from 1 matches the numbers in `selected`; point i lies at x = 100 * (i - 1), so
        // point 3 is at 200.
        for (int i = 1; i <= points; i++) {
            bool on = false;
            for (int n : selected) on = on || n == i;
            AddPoint(wall, 100.0f * (i - 1), 0.0f, on ? 1 : 0);
        }
        AddObjectToLayer(wall, floor_);
        return wall;
    }
    // Finds a point by its 1-based number: for n = 3 the loop steps twice and stops on the third.
    // A number past the end gives null, because the walk stops at the end of the list.
    ObjectSegment* Point(DesignObject* o, int n)
    {
        ObjectSegment* s = o->firstSegment;
        while (s && --n > 0) s = s->next;
        return s;
    }
    void AddChild(DesignObject* owner, DesignObject* child) { LinkChild(owner, child, true); }
    // A window (or door) of the wall on the span that starts at `anchor`.
    DesignObject* AddOpening(DesignObject* wall, ObjectSegment* anchor,
                             int16_t kind = kKindWindow)
    {
        DesignObject* o = NewObject(kind);
        // The opening lies inside a 100-wide span: on an anchor at x = 100 its points are at 110
        // and 140.
        AddPoint(o, anchor->point[0] + 10, 0);
        AddPoint(o, anchor->point[0] + 40, 0);
        DoorWindowType* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
        record->kind = kind;
        record->startSegment = anchor;
        // An anchor that is the wall's last point has no next, so the end is null here even on a
        // closed wall. Several tests rely on that to see whether the closing span is worked out
        // from the wall itself.
        record->endSegment = anchor->next;
        o->kindData = record;
        AddChild(wall, o);
        return o;
    }
    // Reduces an outline to the x of its points in list order. The tests give the points of an
    // outline different whole-number x values, so one exact comparison shows which points are left
    // and in what order.
    static std::vector<float> Xs(const DesignObject* o)
    {
        std::vector<float> xs;
        for (const ObjectSegment* s = o->firstSegment; s; s = s->next) xs.push_back(s->point[0]);
        return xs;
    }
    // Takes a snapshot of the floor's list, so a caller may delete objects while looping over the
    // result. The pointers in it are not updated when an object is freed.
    std::vector<DesignObject*> FloorObjects() const
    {
        std::vector<DesignObject*> list;
        for (DesignObject* o = floor_->firstObject; o; o = o->next) list.push_back(o);
        return list;
    }

    // Walks every link of the design: list neighbours agree, every child
    // names its owner and floor, every segment its object, counts match, and
    // every anchor is a segment of the host that holds the attachment.
    void ExpectLinksSound()
    {
        // The walk adds to seen_ without clearing it. A test that calls this a second time has to
        // clear the set first, or every object still there is reported as reached twice.
        for (FloorLayer* layer = design_->firstLayer; layer; layer = layer->next)
            ExpectListSound(layer->firstObject, nullptr, layer);
    }
    // Checks one list of siblings and calls itself for the children of each, with that object as
    // the expected owner and the same floor, so members of nested groups are covered too.
    void ExpectListSound(DesignObject* head, DesignObject* owner, FloorLayer* floor)
    {
        DesignObject* prev = nullptr;
        for (DesignObject* o = head; o; o = o->next) {
            // insert returns false in `second` for a pointer already in the set, which catches an
            // object that sits in two lists at once.
            EXPECT_TRUE(seen_.insert(o).second) << "object reached twice";
            EXPECT_EQ(o->prev, prev);
            EXPECT_EQ(o->owner, owner);
            EXPECT_EQ(o->floor, floor);
            int32_t count = 0;
            ObjectSegment* sprev = nullptr;
            for (ObjectSegment* s = o->firstSegment; s; s = s->next) {
                EXPECT_EQ(s->prev, sprev);
                EXPECT_EQ(s->owner, o);
                sprev = s;
                count++;
            }
            EXPECT_EQ(o->segmentCount, count);
            // For an outline without points sprev is still null, so the tail has to be null as
            // well and not name a point that was removed.
            EXPECT_EQ(o->lastSegment, sprev);
            // Anchors are checked only for doors and windows directly under a wall that carry a
            // record. The start has to be a point of that wall; the end may be null, as AddOpening
            // leaves it on the last point.
            if (owner && owner->kind == kKindWall && o->kindData
                && (o->kind == kKindDoor || o->kind == kKindWindow)) {
                DoorWindowType* record = (DoorWindowType*)o->kindData;
                EXPECT_TRUE(Holds(owner, record->startSegment));
                EXPECT_TRUE(!record->endSegment || Holds(owner, record->endSegment));
            }
            ExpectListSound(o->firstChild, o, floor);
            prev = o;
        }
    }
    // Compares addresses only and never reads through `wanted`, so it can be asked about a point
    // that has already been freed. A null `wanted` gives false.
    static bool Holds(const DesignObject* o, const ObjectSegment* wanted)
    {
        for (const ObjectSegment* s = o->firstSegment; s; s = s->next)
            if (s == wanted) return true;
        return false;
    }

    FloorLayer* floor_ = nullptr;
    // Objects reached so far by ExpectListSound, kept across its recursive calls and across
    // separate walks of one test.
    std::set<DesignObject*> seen_;
};

TEST_F(LifecycleTest, AppendAndInsertKeepTheListAndCount)
{
    DesignObject* o = NewObject(kKindClosedPolygon);
    ObjectSegment* a = NewObjectSegment(1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    // AppendSegment returns the new number of points: 1 for the first, 2 for the next.
    EXPECT_EQ(AppendSegment(a, o), 1);
    EXPECT_EQ(o->firstSegment, a);
    EXPECT_EQ(a->owner, o);
    EXPECT_EQ(a->prev, nullptr);
    ObjectSegment* c = NewObjectSegment(1, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(AppendSegment(c, o), 2);
    ObjectSegment* b = NewObjectSegment(1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    // The third argument is the point to insert after; null, as in the next insertion, puts the
    // new point at the head. Starting from 1 and 3 the list becomes 1, 2, 3 and then 0, 1, 2, 3.
    InsertSegment(b, o, a);
    ObjectSegment* head = NewObjectSegment(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    InsertSegment(head, o, nullptr);
    EXPECT_EQ(o->segmentCount, 4);
    EXPECT_EQ(Xs(o), (std::vector<float>{ 0, 1, 2, 3 }));
    EXPECT_EQ(b->prev, a);
    EXPECT_EQ(c->prev, b);
    EXPECT_EQ(a->prev, head);
    EXPECT_EQ(head->owner, o);
    // A missing point or a missing object gives 0, which a successful append can't return since
    // the outline then has at least one point.
    EXPECT_EQ(AppendSegment(nullptr, o), 0);
    EXPECT_EQ(AppendSegment(a, nullptr), 0);
    FreeDesignObject(o);
}

// The object's tail follows every way its outline is linked, emptied or
// copied: each step ends with the tail on the last point, so that the next
// append lands at the end.
TEST_F(LifecycleTest, EveryWayOfLinkingAnOutlineKeepsItsTail)
{
    // Finds the last point by following next from the head, so the tail is compared with the list
    // itself and not with another stored value. For an empty outline both have to be null.
    auto expectTail = [](DesignObject* o, const char* step) {
        ObjectSegment* last = nullptr;
        for (ObjectSegment* s = o->firstSegment; s; s = s->next) last = s;
        EXPECT_EQ(o->lastSegment, last) << step;
    };
    DesignObject* o = NewObject(kKindClosedPolygon);
    expectTail(o, "made");
    ObjectSegment* a = NewObjectSegment(1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    InsertSegment(a, o, nullptr);
    expectTail(o, "first point inserted into an empty outline");
    ObjectSegment* c = NewObjectSegment(1, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    InsertSegment(c, o, a);
    expectTail(o, "inserted after the last point");
    ObjectSegment* b = NewObjectSegment(1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    InsertSegment(b, o, a);
    expectTail(o, "inserted inside");
    EXPECT_EQ(Xs(o), (std::vector<float>{ 1, 2, 3 }));

    DesignObject* copy = NewObject(kKindClosedPolygon);
    AddPoint(copy, 0, 0);
    const float offset[2] = { 10, 0 };
    // The copy is added after the points already there and each copied x is moved by offset[0]:
    // the existing 0 stays and 1, 2, 3 become 11, 12, 13.
    CopySegmentList(o, copy, offset, 0);
    expectTail(copy, "outline copied onto a point");
    EXPECT_EQ(Xs(copy), (std::vector<float>{ 0, 11, 12, 13 }));
    FreeDesignObject(copy);
    AddObjectToLayer(o, floor_);
    DesignObject* duplicate = DuplicateObject(o, nullptr, nullptr, offset, 1, kDuplicateCopy);
    ASSERT_NE(duplicate, nullptr);
    expectTail(duplicate, "duplicated");

    // Only the outline goes and the object stays usable. Were the tail left on the freed last
    // point, the next AddPoint would link the new one to a freed record.
    FreeSegmentList(o);
    expectTail(o, "freed");
    AddPoint(o, 4, 0);
    expectTail(o, "appended after being freed");
    EXPECT_EQ(Xs(o), (std::vector<float>{ 4 }));

    // An outline made elsewhere and handed to a new object, and one linked
    // by hand past the tail: the tail is found at their ends.
    ObjectSegment* p = NewObjectSegment(1, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    ObjectSegment* q = NewObjectSegment(1, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    p->next = q;
    q->prev = p;
    const uint16_t black[3] = { 0, 0, 0 };
    DesignObject* handed = CreateDesignObject(kKindOpenPolyline, 0, 1, black, black, 1.0f, 6, 0,
                                              nullptr, p, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(handed, nullptr);
    // The two points were made without an owner and joined by hand, so their owner and the
    // object's count are filled in by hand as well.
    p->owner = q->owner = handed;
    handed->segmentCount = 2;
    expectTail(handed, "handed a list");
    ObjectSegment* r = NewObjectSegment(1, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, handed);
    // Only next is set, so the object's tail may still name q when the next point is appended. The
    // append has to move on to r first; linking straight after q would lose 7 and leave 5, 6, 8.
    q->next = r;
    r->prev = q;
    handed->segmentCount = 3;
    AddPoint(handed, 8, 0);
    EXPECT_EQ(Xs(handed), (std::vector<float>{ 5, 6, 7, 8 }));
    EXPECT_EQ(handed->lastSegment, Point(handed, 4));
    FreeDesignObject(handed);
}

TEST_F(LifecycleTest, UnlinkFixesTheListThatHoldsTheObject)
{
    DesignObject* a = NewObject(kKindLine);
    DesignObject* b = NewObject(kKindLine);
    DesignObject* c = NewObject(kKindLine);
    for (DesignObject* o : { a, b, c }) AddObjectToLayer(o, floor_);

    // Taking out the middle object joins its two neighbours to each other and clears its own prev,
    // next and floor, so it can be placed again or freed without touching the old list.
    EXPECT_EQ(UnlinkObject(b), b);
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(c->prev, a);
    EXPECT_EQ(b->prev, nullptr);
    EXPECT_EQ(b->next, nullptr);
    EXPECT_EQ(b->floor, nullptr);
    UnlinkObject(a);
    // The removed object was the first on the floor, so the floor's head has to move on to the
    // next one.
    EXPECT_EQ(floor_->firstObject, c);
    EXPECT_EQ(c->prev, nullptr);

    // The head of a group's members; the owner is kept.
    DesignObject* group = NewObject(kKindGroup);
    AddObjectToLayer(group, floor_);
    AddChild(group, a);
    AddChild(group, b);
    UnlinkObject(a);
    EXPECT_EQ(group->firstChild, b);
    EXPECT_EQ(a->owner, group);
    // An object that only names the group, in no list of it, leaves the
    // group's members alone.
    UnlinkObject(a);
    // With no prev, `a` looks like the head of a list. If it were taken for one, its null next
    // would go into firstChild and the group would lose `b`.
    EXPECT_EQ(group->firstChild, b);
    EXPECT_EQ(UnlinkObject(nullptr), nullptr);

    // `a` is in no list by now, so nothing else would free it. Its owner is cleared first, which
    // leaves the group out of the freeing altogether.
    a->owner = nullptr;
    FreeDesignObject(a);
    ExpectLinksSound();
}

TEST_F(LifecycleTest, CopySegmentListCopiesValuesAndWallSides)
{
    DesignObject* wall = NewObject(kKindWall);
    // The source point gets values that differ from the defaults in many fields, and the point
    // itself is not selected, so a field the copy leaves out shows up in the comparisons below.
    ObjectSegment* s = AddPoint(wall, 10, 20, 0);
    s->pinned = 1;
    s->kind = kSegmentNeverCurved;
    s->outTangent[0] = 5;
    s->extra[2] = 7;
    s->materialA = 1234;
    s->materialB = -1001;
    s->u = 0.25f;
    s->scaleV = 2.0f;
    s->colorA[1] = 9;
    s->baseElevation = 3;
    s->segmentValue = 11;
    s->dimensionReference = 1;
    s->dimensionFlipped = 1;
    s->segmentFlags = 0x3;
    s->offsetsB[1] = 4;
    s->segmentFloat = 6;
    s->percentB[0] = 50;
    s->sideA = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
    s->sideA->referenceA = 77;
    s->sideA->referenceB = 78;
    s->sideA->materials[0] = 5;
    s->sideA->objectA = NewObject(kKindCadShape);
    AddPoint(s->sideA->objectA, 1, 1);
    AddPoint(wall, 30, 40, 0);

    DesignObject* copy = NewObject(kKindWall);
    const float offset[2] = { 100, -10 };
    // offset holds the shifts in x and z: x goes from 10 to 110 and z from 20 to 10. The last
    // argument becomes the selected flag of the copied points, whatever the source has.
    CopySegmentList(wall, copy, offset, 1);
    ASSERT_EQ(copy->segmentCount, 2);
    ObjectSegment* c = copy->firstSegment;
    // Each copied point gets an id of its own, so the two outlines can be told apart.
    EXPECT_NE(c->id, s->id);
    EXPECT_EQ(c->owner, copy);
    EXPECT_EQ(c->selected, 1);
    EXPECT_EQ(c->pinned, 1);
    EXPECT_EQ(c->kind, kSegmentNeverCurved);
    EXPECT_EQ(c->point[0], 110);
    EXPECT_EQ(c->point[2], 10);
    EXPECT_EQ(c->outTangent[0], 5);
    EXPECT_EQ(c->extra[2], 7);
    EXPECT_EQ(c->materialA, 1234);
    EXPECT_EQ(c->materialB, -1001);
    EXPECT_EQ(c->u, 0.25f);
    EXPECT_EQ(c->scaleV, 2.0f);
    EXPECT_EQ(c->colorA[1], 9);
    // colorB is not set on the source here, so -1 is the value a new point starts with.
    EXPECT_EQ(c->colorB[0], -1);
    EXPECT_EQ(c->baseElevation, 3);
    EXPECT_EQ(c->segmentValue, 11);
    EXPECT_EQ(c->dimensionReference, 1);
    EXPECT_EQ(c->dimensionFlipped, 1);
    EXPECT_EQ(c->segmentFlags, 0x3);
    EXPECT_EQ(c->offsetsB[1], 4);
    EXPECT_EQ(c->segmentFloat, 6);
    EXPECT_EQ(c->percentB[0], 50);
    // The side record is the copy's own, with its own attached object.
    ASSERT_NE(c->sideA, nullptr);
    EXPECT_NE(c->sideA, s->sideA);
    EXPECT_EQ(c->sideA->referenceA, 77);
    EXPECT_EQ(c->sideA->referenceB, 78);
    // The side's references are carried over but its materials are not: the source has 5 and the
    // copy starts at 0.
    EXPECT_EQ(c->sideA->materials[0], 0);
    ASSERT_NE(c->sideA->objectA, nullptr);
    // The attached object is duplicated with its outline. If both sides named one object, freeing
    // the two walls would free it twice.
    EXPECT_NE(c->sideA->objectA, s->sideA->objectA);
    EXPECT_EQ(c->sideA->objectA->segmentCount, 1);
    EXPECT_EQ(c->sideA->objectB, nullptr);
    EXPECT_EQ(c->sideB, nullptr);

    // Freeing both gives back every block of both.
    HeapUse before = MeasureHeap();
    // The measurement is taken while the wall and its first copy are both alive, so only what this
    // third wall takes and gives back can change it.
    DesignObject* again = NewObject(kKindWall);
    CopySegmentList(wall, again, offset, 0);
    FreeDesignObject(again);
    EXPECT_TRUE(MeasureHeap() == before);
    FreeDesignObject(copy);
    FreeDesignObject(wall);
}

// The Clear of a wall with only some points selected, by the shape of the
// wall and the points selected: the points of every wall left on the floor
// (x of each point) and whether each is closed.
TEST_F(LifecycleTest, ClearOnAWallRemovesOnlyTheSelectedSpan)
{
    // One wall and the expected floor after the Clear. `selected` holds 1-based point numbers;
    // `walls` and `closedAfter` run in parallel, one entry for each wall left, in floor order.
    struct Case {
        const char* name;
        int points;
        uint8_t closed;
        std::vector<int> selected;
        std::vector<std::vector<float>> walls;
        std::vector<uint8_t> closedAfter;
    };
    // Clearing removes the span and not its end points, unless a point would be left alone: open {
    // 2, 3 } gives 0, 100 and 200, 300, 400, while open { 1, 2 } drops the lone 0. A closed wall
    // opens at the gap and its list starts again at the span's far end, so { 2, 3 } gives 200,
    // 300, 0, 100. With one point, three points or two that are not neighbours the wall stays as
    // it was, closed flag included.
    const std::vector<Case> cases = {
        { "open, a span inside splits the wall", 5, 0, { 2, 3 },
          { { 0, 100 }, { 200, 300, 400 } }, { 0, 0 } },
        { "open, the first span", 5, 0, { 1, 2 }, { { 100, 200, 300, 400 } }, { 0 } },
        { "open, the last span", 4, 0, { 3, 4 }, { { 0, 100, 200 } }, { 0 } },
        { "closed, last and first: the closing span", 4, 1, { 1, 4 },
          { { 0, 100, 200, 300 } }, { 0 } },
        { "closed, the first span", 4, 1, { 1, 2 }, { { 100, 200, 300, 0 } }, { 0 } },
        { "closed, a span inside", 4, 1, { 2, 3 }, { { 200, 300, 0, 100 } }, { 0 } },
        { "closed, the span before the last point", 4, 1, { 3, 4 },
          { { 300, 0, 100, 200 } }, { 0 } },
        { "three points selected", 5, 0, { 1, 2, 3 }, { { 0, 100, 200, 300, 400 } }, { 0 } },
        { "open, not neighbours inside", 5, 0, { 2, 4 }, { { 0, 100, 200, 300, 400 } }, { 0 } },
        { "open, not neighbours, the second last", 4, 0, { 2, 4 },
          { { 0, 100, 200, 300 } }, { 0 } },
        { "open, first and last", 4, 0, { 1, 4 }, { { 0, 100, 200, 300 } }, { 0 } },
        { "closed, not neighbours, the second last", 5, 1, { 2, 5 },
          { { 0, 100, 200, 300, 400 } }, { 1 } },
        { "one point selected", 3, 0, { 2 }, { { 0, 100, 200 } }, { 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignObject* wall = MakeWall(c.points, c.closed, c.selected);
        DeleteDesignObject(wall);
        // The floor is read afresh, because one Clear can leave two walls where there was one.
        std::vector<DesignObject*> left = FloorObjects();
        ASSERT_EQ(left.size(), c.walls.size());
        for (size_t i = 0; i < left.size(); i++) {
            EXPECT_EQ(Xs(left[i]), c.walls[i]);
            EXPECT_EQ(left[i]->closed, c.closedAfter[i]);
            EXPECT_EQ(left[i]->kind, kKindWall);
        }
        // The objects of the last case have been freed and their addresses may be used again, so
        // old entries would look like objects reached twice.
        seen_.clear();
        ExpectLinksSound();
        FreeLayerObjects(floor_);
    }
}

TEST_F(LifecycleTest, ClearOfAWallSpanLeavesNothingBehind)
{
    HeapUse before = MeasureHeap();
    DesignObject* wall = MakeWall(5, 0, { 2, 3 });
    // The window is on the span from point 1 and the door on the span from point 4. Neither is on
    // the span from 2 to 3, so the Clear is not refused.
    AddOpening(wall, Point(wall, 1));
    AddOpening(wall, Point(wall, 4), kKindDoor);
    // Point 2 ends the first part and point 4 goes to the second, so side records are tested on
    // both walls that come out of the split.
    Point(wall, 2)->sideB = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
    Point(wall, 2)->sideB->objectA = NewObject(kKindCadShape);
    Point(wall, 4)->sideA = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
    Point(wall, 4)->sideA->objectB = NewObject(kKindCadShape);
    // Set to 0 after the wall is built, so that the 1 found later can only come from the Clear.
    gScene3DStale = 0;
    DeleteDesignObject(wall);
    ASSERT_EQ(FloorObjects().size(), 2u);
    EXPECT_EQ(gScene3DStale, 1);
    FreeLayerObjects(floor_);
    // Measured after both parts are freed, so a difference means that the split lost a block or
    // left one without an owner.
    HeapUse after = MeasureHeap();
    EXPECT_TRUE(after == before) << "blocks " << before.blocks << " -> " << after.blocks;
}

// Attachments of a split wall stay with the part that keeps their span; a
// window whose span went to the other part disappears from this one.
TEST_F(LifecycleTest, AttachmentsFollowTheSpanTheySitOn)
{
    DesignObject* wall = MakeWall(5, 0, { 2, 3 });
    DesignObject* first = AddOpening(wall, Point(wall, 1));
    AddOpening(wall, Point(wall, 4), kKindDoor);
    DeleteDesignObject(wall);
    std::vector<DesignObject*> walls = FloorObjects();
    ASSERT_EQ(walls.size(), 2u);

    // The original record keeps the first part, 0 and 100, and a new wall after it on the floor
    // takes 200, 300 and 400.
    ASSERT_EQ(walls[0], wall);
    ASSERT_EQ(wall->firstChild, first);
    EXPECT_EQ(first->next, nullptr);
    DoorWindowType* kept = (DoorWindowType*)first->kindData;
    EXPECT_EQ(kept->startSegment, Point(wall, 1));
    EXPECT_EQ(kept->endSegment, Point(wall, 2));

    DesignObject* split = walls[1];
    ASSERT_NE(split->firstChild, nullptr);
    EXPECT_EQ(split->firstChild->kind, kKindDoor);
    EXPECT_EQ(split->firstChild->next, nullptr);
    DoorWindowType* moved = (DoorWindowType*)split->firstChild->kindData;
    // The door was on points 4 and 5 of the old wall. In the new one these are points 2 and 3, at
    // x = 300 and 400, and the record has to name the new wall's own points.
    EXPECT_EQ(moved->startSegment, Point(split, 2));
    EXPECT_EQ(moved->endSegment, Point(split, 3));
    EXPECT_EQ(moved->startSegment->point[0], 300);
    ExpectLinksSound();
}

TEST_F(LifecycleTest, ASpanWithAnAttachmentIsNotCleared)
{
    DesignObject* wall = MakeWall(4, 0, { 2, 3 });
    AddOpening(wall, Point(wall, 2));
    // Both start on a real point, so finding them null afterwards shows that a refusal clears the
    // results and doesn't just leave them alone.
    ObjectSegment* a = Point(wall, 1);
    ObjectSegment* b = Point(wall, 1);
    {
        // Answers the message box, which would otherwise wait for a click, and keeps its text.
        // Each block has its own answerer, so the count of 1 below belongs to the delete alone.
        testing_support::BoxAnswerer answerer(IDOK, gCaption);
        EXPECT_FALSE(FindSelectedWallSpan(wall, &a, &b));
        EXPECT_EQ(answerer.Texts(),
                  std::vector<std::string>{
                      "The wall segment contains one or more attached components (such as "
                      "windows, doors, electrical/plumbing/hvac components, or attached wall "
                      "dimensions).  Please remove these components before deleting the wall "
                      "segment." });
    }
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    {
        testing_support::BoxAnswerer answerer(IDOK, gCaption);
        DeleteDesignObject(wall);
        EXPECT_EQ(answerer.Count(), 1u);
    }
    ASSERT_EQ(FloorObjects().size(), 1u);
    // A refused Clear changes nothing: all four points and the window are still there.
    EXPECT_EQ(Xs(wall), (std::vector<float>{ 0, 100, 200, 300 }));
    EXPECT_NE(wall->firstChild, nullptr);

    // The closing span of a loop starts at its last point.
    DesignObject* loop = MakeWall(4, 1, { 1, 4 });
    EXPECT_FALSE(HasAttachmentOnSpan(loop, Point(loop, 1), Point(loop, 4)));
    AddOpening(loop, Point(loop, 4));
    // The window starts at point 4 and its stored end is null, so the span has to be recognised
    // from its start, although the points are passed as first and last. The span from 1 to 2
    // shares point 1 but has no attachment.
    EXPECT_TRUE(HasAttachmentOnSpan(loop, Point(loop, 1), Point(loop, 4)));
    EXPECT_FALSE(HasAttachmentOnSpan(loop, Point(loop, 1), Point(loop, 2)));
    EXPECT_FALSE(HasAttachmentOnSpan(nullptr, Point(loop, 1), Point(loop, 4)));
}

// A wall that is Cleared with every point selected goes whole, with its
// attachments, side objects, parts, name and the rest.
TEST_F(LifecycleTest, DeletingWholeObjectsLeavesNothingBehind)
{
    // Made before the measurement, so it is part of the baseline and has to be the only object
    // left at the end.
    DesignObject* keep = MakeWall(2, 0, {});
    HeapUse before = MeasureHeap();

    DesignObject* wall = MakeWall(3, 0, { 1, 2, 3 });
    DesignObject* door = AddOpening(wall, Point(wall, 1), kKindDoor);
    DoorWindowType* record = (DoorWindowType*)door->kindData;
    // The parts hang on the door's record and name the door as owner, but are not among its
    // children. Each list is two long, so freeing only the head of a list would show.
    for (DesignObject** list : { &record->model, &record->frameParts, &record->extraParts[3] }) {
        DesignObject* part = NewObject(kKindDoorWindowPieceFirst);
        AddPoint(part, 1, 1);
        part->owner = door;
        DesignObject* second = NewObject(kKindGlassPiece);
        second->owner = door;
        part->next = second;
        second->prev = part;
        *list = part;
    }
    record->trimAObject = NewObject(kKindCadShape);
    record->trimAObject->owner = door;
    record->trimAPresent = 1;
    Point(wall, 2)->sideA = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
    Point(wall, 2)->sideA->objectA = NewObject(kKindCadShape);
    // Side objects that name the wall as owner leave its children alone.
    Point(wall, 2)->sideA->objectA->owner = wall;
    wall->firstPart = NewObject(kKindWall);
    wall->firstPart->owner = wall;
    // image names the same record as firstPart. It has to be freed once, not once for each field
    // that reaches it.
    wall->image = wall->firstPart;
    wall->kindData = NewObject(kKindWall);   // the derived outline
    ((DesignObject*)wall->kindData)->subkind = kSubkindWallOutline;
    AddPoint((DesignObject*)wall->kindData, 0, 0);
    wall->name = _strdup("north");
    wall->nameBlock = calloc(1, 32);

    DesignObject* roof = NewObject(kKindRoof);
    AddObjectToLayer(roof, floor_);
    DesignObject* plane = NewObject(kKindRoofPlaneA);
    plane->next = NewObject(kKindRoofPlaneB);
    plane->next->prev = plane;
    roof->kindData = plane;

    DesignObject* photo = NewObject(kKindPhotoImage);
    // For a photo, image is a block of characters, while for the wall above it names an object, so
    // how the field is freed depends on the kind.
    photo->image = _strdup("C:\\pictures\\porch.bmp");
    AddObjectToLayer(photo, floor_);
    DesignObject* plant = NewObject(kKindPlant);
    plant->plantInfo = (PlantInfo*)calloc(1, sizeof(PlantInfo));
    plant->kindData = _strdup("C:\\plants\\rose.bmp");
    AddObjectToLayer(plant, floor_);

    DesignObject* group = NewObject(kKindGroup);
    AddObjectToLayer(group, floor_);
    DesignObject* member = NewObject(kKindCircle);
    AddPoint(member, 1, 1, 1);
    AddChild(group, member);
    DesignObject* text = NewObject(kKindText);
    // auxValue is an integer field that carries the address of the text's font block, which has to
    // go with the text.
    text->auxValue = (intptr_t)calloc(1, sizeof(LOGFONTA));
    AddChild(group, text);

    // FloorObjects returns a copy of the list, so deleting an object doesn't disturb the loop.
    for (DesignObject* o : FloorObjects())
        if (o != keep) DeleteDesignObject(o);
    HeapUse after = MeasureHeap();
    EXPECT_TRUE(after == before) << "blocks " << before.blocks << " -> " << after.blocks
                                 << ", bytes " << before.bytes << " -> " << after.bytes;
    EXPECT_EQ(FloorObjects(), std::vector<DesignObject*>{ keep });
    ExpectLinksSound();
}

TEST_F(LifecycleTest, FreeingAMemberOrAttachmentLeavesItsOwnerSound)
{
    DesignObject* group = NewObject(kKindGroup);
    AddObjectToLayer(group, floor_);
    DesignObject* members[3];
    for (DesignObject*& m : members) {
        m = NewObject(kKindLine);
        AddChild(group, m);
    }
    DesignObject* wall = MakeWall(3, 0, {});
    DesignObject* w1 = AddOpening(wall, Point(wall, 1));
    DesignObject* w2 = AddOpening(wall, Point(wall, 2));

    // The middle member goes first and then the head, so both ways of closing the list are tried;
    // freeing the last one below has to leave firstChild null.
    FreeDesignObject(members[1]);
    FreeDesignObject(members[0]);
    FreeDesignObject(w1);
    EXPECT_EQ(group->firstChild, members[2]);
    EXPECT_EQ(wall->firstChild, w2);
    ExpectLinksSound();
    FreeDesignObject(members[2]);
    EXPECT_EQ(group->firstChild, nullptr);
    seen_.clear();
    ExpectLinksSound();
}

TEST_F(LifecycleTest, ObjectsOutForEditingAreForgottenWhenFreed)
{
    DesignObject* workshop = MakeWall(2, 0, {});
    DesignObject* cabinet = NewObject(kKindCabinet);
    AddObjectToLayer(cabinet, floor_);
    gObjectOutForEditing = workshop;
    gCabinetOutForEditing = cabinet;
    DeleteDesignObject(workshop);
    EXPECT_EQ(gObjectOutForEditing, nullptr);
    // Deleting one object clears only the global that names it; the cabinet stays recorded until
    // it is freed itself.
    EXPECT_EQ(gCabinetOutForEditing, cabinet);
    FreeDesignObject(cabinet);
    EXPECT_EQ(gCabinetOutForEditing, nullptr);

    DesignObject* group = NewObject(kKindGroup);
    gPendingGroup = group;
    FreeDesignObject(group);
    EXPECT_EQ(gPendingGroup, nullptr);

    DesignObject* living = MakeWall(2, 0, {});
    DesignObject* other = NewObject(kKindLine);
    // Freeing an unrelated line must not clear the reference, so the global has to be compared
    // with the freed object and not simply reset.
    gObjectOutForEditing = living;   // a reference to another object stays
    FreeDesignObject(other);
    EXPECT_EQ(gObjectOutForEditing, living);
    gObjectOutForEditing = nullptr;
}

TEST_F(LifecycleTest, FreeingTerrainRebuildsTheWhole3DModel)
{
    for (int16_t kind : { kKindTopography, kKindLotSlope, kKindLotSectionSlope }) {
        // The object is on no floor and the flag is reset for each kind, so the kind alone is what
        // raises it. The rectangle below is the counter-example that leaves it at 0.
        gScene3DStale = 0;
        FreeDesignObject(NewObject(kind));
        EXPECT_EQ(gScene3DStale, 1) << kind;
    }
    gScene3DStale = 0;
    FreeDesignObject(NewObject(kKindRectangle));
    EXPECT_EQ(gScene3DStale, 0);
}

TEST_F(LifecycleTest, RemoveDetachedAttachmentsReanchorsOrFrees)
{
    DesignObject* wall = MakeWall(4, 0, {});
    DesignObject* onFirst = AddOpening(wall, Point(wall, 1));
    // Point 4 is the last point of an open wall and starts no span, so this window has nothing to
    // sit on and is one of those freed.
    DesignObject* onLast = AddOpening(wall, Point(wall, 4));
    DesignObject* gone = AddOpening(wall, Point(wall, 2));
    DesignObject* plain = NewObject(kKindDimension);   // no placement: stays
    AddChild(wall, plain);
    // The second point leaves the wall; the first span now ends at the third.
    ObjectSegment* first = Point(wall, 1);
    ObjectSegment* second = Point(wall, 2);
    ObjectSegment* third = Point(wall, 3);
    first->next = third;
    third->prev = first;
    wall->segmentCount = 3;
    // The window on the second point still holds its address. The clean-up has to compare such
    // anchors with the wall's points without reading through them.
    FreeSegmentRecord(second);

    RemoveDetachedAttachments(wall);
    std::vector<DesignObject*> children;
    for (DesignObject* c = wall->firstChild; c; c = c->next) children.push_back(c);
    EXPECT_EQ(children, (std::vector<DesignObject*>{ onFirst, plain }));
    // The window on the first point stays because its start is still in the wall. Its end named
    // the freed point and now names the new neighbour, which was the third.
    EXPECT_EQ(((DoorWindowType*)onFirst->kindData)->endSegment, Point(wall, 2));
    (void)onLast;
    (void)gone;

    // On a loop the last point's span ends at the first point.
    DesignObject* loop = MakeWall(3, 1, {});
    DesignObject* closing = AddOpening(loop, Point(loop, 3));
    RemoveDetachedAttachments(loop);
    ASSERT_EQ(loop->firstChild, closing);
    // AddOpening left this end null, so it has to be filled in with the first point because the
    // wall is closed.
    EXPECT_EQ(((DoorWindowType*)closing->kindData)->endSegment, loop->firstSegment);

    // Frees what sits on the span that starts at the given point; the closing window starts at
    // point 3 and was the only child.
    FreeSegmentAttachments(loop, Point(loop, 3));
    EXPECT_EQ(loop->firstChild, nullptr);
    ExpectLinksSound();
}

TEST_F(LifecycleTest, WholeWallSelectionAndTheSelectedSpan)
{
    // Null and objects other than walls count as wholly selected, even with an unselected point as
    // below; only a wall can be selected in part.
    EXPECT_TRUE(IsWholeWallSelected(nullptr));
    DesignObject* line = NewObject(kKindLine);
    AddPoint(line, 0, 0, 0);
    EXPECT_TRUE(IsWholeWallSelected(line));
    FreeDesignObject(line);
    EXPECT_TRUE(IsWholeWallSelected(MakeWall(3, 0, { 1, 2, 3 })));
    EXPECT_FALSE(IsWholeWallSelected(MakeWall(3, 0, { 1, 3 })));

    DesignObject* wall = MakeWall(4, 0, { 2, 4 });
    ObjectSegment* a = nullptr;
    ObjectSegment* b = nullptr;
    // Two selected points are enough and need not be neighbours: points 2 and 4 are returned in
    // list order. Whether they bound a real span is not decided here, and a Clear of such a wall
    // leaves it whole.
    EXPECT_TRUE(FindSelectedWallSpan(wall, &a, &b));
    EXPECT_EQ(a, Point(wall, 2));
    EXPECT_EQ(b, Point(wall, 4));
    // Any number of selected points other than two gives no span, here three and then one.
    EXPECT_FALSE(FindSelectedWallSpan(MakeWall(4, 0, { 1, 2, 4 }), &a, &b));
    EXPECT_FALSE(FindSelectedWallSpan(MakeWall(4, 0, { 3 }), &a, &b));
    EXPECT_FALSE(FindSelectedWallSpan(nullptr, &a, &b));
}

TEST_F(LifecycleTest, FindSelectedObjectByIndexCountsOverLayers)
{
    FloorLayer* second = NewFloorLayer(kSecondFloorName, 1, 1, nullptr);
    AppendFloorLayer(second);
    DesignObject* a = MakeWall(2, 0, { 1 });
    MakeWall(2, 0, {});
    DesignObject* b = NewObject(kKindLine);
    AddPoint(b, 0, 0, 1);
    AddObjectToLayer(b, second);
    // The index starts at 1 and runs on from floor to floor. A single selected point makes an
    // object count, the unselected wall is passed over, and 0 or a number past the last one gives
    // null.
    EXPECT_EQ(FindSelectedObjectByIndex(1), a);
    EXPECT_EQ(FindSelectedObjectByIndex(2), b);
    EXPECT_EQ(FindSelectedObjectByIndex(3), nullptr);
    EXPECT_EQ(FindSelectedObjectByIndex(0), nullptr);
}

// A dimension's or label's value record naming its partner, as the readers
// make it.
DimensionValueRecord* NewValueRecord(DesignObject* associated)
{
    // calloc leaves the other fields at zero. The record is put in an object's kindData and is
    // freed together with that object.
    DimensionValueRecord* r = (DimensionValueRecord*)calloc(1, sizeof(DimensionValueRecord));
    r->associated = associated;
    return r;
}

// A dimension and its label name each other through their value records;
// whichever goes first, the other stops naming it.
TEST_F(LifecycleTest, FreeingADimensionOrItsLabelClearsTheReferences)
{
    DesignObject* dimension = NewObject(kKindDimension);
    DesignObject* label = NewObject(kKindValueDimension);
    AddObjectToLayer(dimension, floor_);
    AddObjectToLayer(label, floor_);
    dimension->kindData = NewValueRecord(label);
    label->kindData = NewValueRecord(dimension);
    // The label keeps its record and only the link in it is cleared; otherwise freeing the label
    // later would follow a pointer to a freed dimension.
    FreeDesignObject(dimension);
    EXPECT_EQ(((DimensionValueRecord*)label->kindData)->associated, nullptr);

    dimension = NewObject(kKindDimension104);
    AddObjectToLayer(dimension, floor_);
    dimension->kindData = NewValueRecord(label);
    ((DimensionValueRecord*)label->kindData)->associated = dimension;
    // The same pair in the other order, with the second dimension kind: now the label goes first
    // and the dimension has to stop naming it.
    FreeDesignObject(label);
    EXPECT_EQ(((DimensionValueRecord*)dimension->kindData)->associated, nullptr);
    FreeDesignObject(dimension);

    // A dimension without a record (as older files leave it) and its label
    // in one group.
    DesignObject* group = NewObject(kKindGroup);
    AddObjectToLayer(group, floor_);
    dimension = NewObject(kKindDimension);
    label = NewObject(kKindValueDimension);
    AddChild(group, dimension);
    AddChild(group, label);
    label->kindData = NewValueRecord(dimension);
    // This dimension has no record of its own to lead to its label, so the label that still names
    // it has to be found another way.
    FreeDesignObject(dimension);
    EXPECT_EQ(((DimensionValueRecord*)label->kindData)->associated, nullptr);

    // The host of a value box, grouped with it.
    DesignObject* host = NewObject(kKindRectangle);
    AddChild(group, host);
    ((DimensionValueRecord*)label->kindData)->associated = host;
    FreeDesignObject(host);
    EXPECT_EQ(((DimensionValueRecord*)label->kindData)->associated, nullptr);
    // A label whose host is an ordinary object leaves the host's kind data.
    host = NewObject(kKindRectangle);
    AddChild(group, host);
    int marker = 7;
    // For a rectangle kindData is not a value record. The marker shows that freeing the label
    // neither writes through the field nor frees it.
    host->kindData = &marker;
    ((DimensionValueRecord*)label->kindData)->associated = host;
    FreeDesignObject(label);
    EXPECT_EQ(host->kindData, &marker);
    // The marker is a local variable, so the field has to be cleared before the host is freed.
    host->kindData = nullptr;
}

// Freeing a whole floor: every object goes with what it holds, the value
// records of its dimensions and labels are let go whatever their order, and
// a partner on another floor stops naming what was freed.
TEST_F(LifecycleTest, FreeingAFloorOfManyDimensionsLeavesNothingBehind)
{
    FloorLayer* other = AddFloor(kSecondFloorName);
    ASSERT_NE(other, nullptr);
    // Made before the measurement and placed on the other floor, so it outlives the freeing
    // without counting as a difference.
    DesignObject* outside = NewObject(kKindDimension);
    AddObjectToLayer(outside, other);

    std::vector<DesignObject*> dimensions;
    // Room for all the pointers is taken before the measurement, so growth of the vector isn't
    // mistaken for a block left behind.
    dimensions.reserve(3000);
    HeapUse before = MeasureHeap();
    for (int i = 0; i < 3000; i++) {
        DesignObject* dimension = NewObject(i % 2 ? kKindDimension104 : kKindDimension);
        AddPoint(dimension, (float)i, 0);
        AddPoint(dimension, (float)i + 50.0f, 0);
        AddObjectToLayer(dimension, floor_);
        dimensions.push_back(dimension);
    }
    // Pairs that name each other, the label before or after its dimension.
    for (int i = 0; i + 1 < 3000; i += 2) {
        // Neighbours pair up as 0 with 1, 2 with 3 and so on, 1500 pairs in all. Each pair is a
        // loop of references, so the second one to go must not follow its link to the first.
        DesignObject* a = dimensions[i];
        DesignObject* b = dimensions[i + 1];
        a->kindData = NewValueRecord(b);
        b->kindData = NewValueRecord(a);
    }
    // A group whose label names a dimension of the floor and back.
    DesignObject* group = NewObject(kKindGroup);
    DesignObject* label = NewObject(kKindValueDimension);
    AddChild(group, label);
    AddObjectToLayer(group, floor_);
    DesignObject* named = NewObject(kKindDimension);
    AddObjectToLayer(named, floor_);
    label->kindData = NewValueRecord(named);
    named->kindData = NewValueRecord(label);
    // A label of this floor whose dimension lies on the other floor.
    DesignObject* away = NewObject(kKindValueDimension);
    AddObjectToLayer(away, floor_);
    away->kindData = NewValueRecord(outside);
    outside->kindData = NewValueRecord(away);

    FreeLayerObjects(floor_);
    EXPECT_EQ(floor_->firstObject, nullptr);
    EXPECT_EQ(floor_->lastObject, nullptr);
    ASSERT_NE(outside->kindData, nullptr);
    EXPECT_EQ(((DimensionValueRecord*)outside->kindData)->associated, nullptr);
    // This record was allocated after the measurement and its owner survives, so it is freed by
    // hand to make the totals comparable.
    free(outside->kindData);
    outside->kindData = nullptr;
    HeapUse after = MeasureHeap();
    EXPECT_TRUE(after == before) << "blocks " << before.blocks << " -> " << after.blocks;

    // The floor takes objects again.
    DesignObject* again = NewObject(kKindLine);
    EXPECT_EQ(AddObjectToLayer(again, floor_), again);
    // The tail was null after the freeing, so the new object is both first and last. A tail left
    // on a freed object would have been used to link it.
    EXPECT_EQ(floor_->lastObject, again);
}

// The walk that frees a floor reads ahead of itself: whatever it reads
// ahead, every record of every kind of list goes back, once.
TEST_F(LifecycleTest, FreeingAFloorOfLongOutlinesWallsGroupsAndTextsGivesBackEveryRecord)
{
    // The pools count live records by type, so a record that was lost, or given back twice, shows
    // with its type, which the heap totals don't tell.
    const size_t objectsBefore = ObjectRecordPool().LiveRecords();
    const size_t segmentsBefore = SegmentRecordPool().LiveRecords();
    const size_t placementsBefore = DoorWindowRecordPool().LiveRecords();
    HeapUse before = MeasureHeap();
    size_t objects = 0, segments = 0;
    // 60 rounds give 15 of each shape, mixed along the floor so that the walk keeps passing from
    // one kind of list to another.
    for (int i = 0; i < 60; i++) {
        switch (i % 4) {
        case 0: {  // an outline far longer than the read-ahead's lead
            DesignObject* line = NewObject(kKindLine);
            for (int p = 0; p < 300; p++) AddPoint(line, (float)p, (float)i);
            AddObjectToLayer(line, floor_);
            objects++;
            segments += 300;
            break;
        }
        case 1: {  // a wall with a door and a window
            DesignObject* wall = MakeWall(4, 0, {});
            AddOpening(wall, Point(wall, 1), kKindDoor);
            AddOpening(wall, Point(wall, 2));
            objects += 3;
            // Four points of the wall and two for each of the two openings: 4 + 2 * 2 = 8, on
            // three objects.
            segments += 4 + 2 * 2;
            break;
        }
        case 2: {  // a group of many members, each with an outline
            DesignObject* group = NewObject(kKindGroup);
            for (int m = 0; m < 40; m++) {
                DesignObject* member = NewObject(kKindLine);
                for (int p = 0; p < 5; p++) AddPoint(member, (float)p, (float)m);
                AddChild(group, member);
            }
            AddObjectToLayer(group, floor_);
            // The group itself and its 40 members; only the members have points, 40 * 5 = 200.
            objects += 41;
            segments += 40 * 5;
            break;
        }
        default: {  // a text with its characters and its font
            DesignObject* text = NewObject(kKindText);
            AddPoint(text, 0, (float)i);
            // The characters and the font are heap blocks and not object or point records, so only
            // the heap measurement at the end covers them.
            text->kindData = strdup("Room");
            text->auxValue = (intptr_t)calloc(1, sizeof(LOGFONTA));
            AddObjectToLayer(text, floor_);
            objects++;
            segments++;
            break;
        }
        }
    }
    // Checks the tally before freeing: every four rounds add 46 objects and 509 points, 690 and
    // 7635 in all. Without this, counts that return to their start would prove little.
    ASSERT_EQ(ObjectRecordPool().LiveRecords(), objectsBefore + objects);
    ASSERT_EQ(SegmentRecordPool().LiveRecords(), segmentsBefore + segments);

    FreeLayerObjects(floor_);
    EXPECT_EQ(floor_->firstObject, nullptr);
    EXPECT_EQ(floor_->lastObject, nullptr);
    EXPECT_EQ(ObjectRecordPool().LiveRecords(), objectsBefore);
    EXPECT_EQ(SegmentRecordPool().LiveRecords(), segmentsBefore);
    EXPECT_EQ(DoorWindowRecordPool().LiveRecords(), placementsBefore);
    HeapUse after = MeasureHeap();
    EXPECT_TRUE(after == before) << "blocks " << before.blocks << " -> " << after.blocks;
}

TEST_F(LifecycleTest, GetObjectCentreWritesNothingForNull)
{
    // The starting values differ from 0, so untouched results can be told from a centre written as
    // 0, 0.
    float x = 5, y = 6;
    GetObjectCentre(nullptr, &x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    // An object with no points has the empty box, whose centre is 0, 0.
    DesignObject* empty = NewObject(kKindLine);
    GetObjectCentre(empty, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    FreeDesignObject(empty);
}

}  // namespace
