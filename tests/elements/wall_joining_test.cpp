// Walls whose ends meet become one wall, a wall closes onto its own other
// end, a wall end stops on the face of the wall it runs into; the doors and
// windows stay where they were on the surviving wall.
#include <gtest/gtest.h>

#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "support/design_fixture.h"
#include "support/gui.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using Path = std::vector<std::pair<float, float>>;

class WallJoiningTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        floor_ = AddFloor();
        ASSERT_NE(floor_, nullptr);
        design_->workingFloor = floor_;
        UseTopPlanView();
    }
    void TearDown() override { DropDesign(); }

    // A wall 4 inches (8 page units) thick whose edges carry the style
    // 2, 5, 8, ... by their order, so that each edge can be told apart.
    DesignObject* Wall(const Path& points, int32_t subkind = 0, bool closed = false)
    {
        DesignObject* wall = MakeBlackObject(kKindWall, closed ? 1 : 0);
        wall->lineWidth = 4.0f;
        wall->subkind = subkind;
        wall->dims[2] = 12.0f;
        for (auto& p : points) {
            ObjectSegment* s = LinkPoint(wall, p.first, 0.0f, p.second);
            s->offsetsA[0] = 96.0f;
            s->offsetsB[1] = 120.0f;
        }
        Place(wall, floor_);
        RebuildWall(wall);
        return wall;
    }

    DesignObject* Window(DesignObject* wall, ObjectSegment* first, ObjectSegment* second,
                         float offset, float width)
    {
        DesignObject* window = MakeBlackObject(kKindWindow, 0);
        LinkPoint(window, 0, 0, 0);
        LinkPoint(window, 0, 0, 0);
        DoorWindowType* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
        record->kind = kKindWindow;
        record->style = 600;
        record->startSegment = first;
        record->endSegment = second;
        record->centreOffset = offset;
        record->endOffset = std::hypot(second->point[0] - first->point[0],
                                       second->point[2] - first->point[2]) - offset;
        record->width = width;
        record->height = 100.0f;
        window->kindData = record;
        window->owner = wall;
        window->floor = wall->floor;
        window->next = wall->firstChild;
        if (wall->firstChild) wall->firstChild->prev = window;
        wall->firstChild = window;
        FitWallAttachments(wall);
        return window;
    }

    static Path PathOf(const DesignObject* wall)
    {
        Path out;
        for (ObjectSegment* s = wall->firstSegment; s; s = s->next)
            out.push_back({ s->point[0], s->point[2] });
        return out;
    }
    static std::vector<int32_t> Styles(const DesignObject* wall)
    {
        std::vector<int32_t> out;
        for (ObjectSegment* s = wall->firstSegment; s && s->next; s = s->next)
            out.push_back(s->segmentValue);
        return out;
    }
    std::vector<DesignObject*> Walls() const
    {
        std::vector<DesignObject*> out;
        for (DesignObject* o = floor_->firstObject; o; o = o->next)
            if (o->kind == kKindWall) out.push_back(o);
        return out;
    }

    FloorLayer* floor_ = nullptr;
};

// The four end-to-end cases. A runs east along z 0 from x 100 to 300 with
// a bend, B westward from the meeting point at x 100 or from the far side.
// Edge styles: A's edges 2 then 5; B's edge 8. A reversed wall's edges are
// mirrored: 2 becomes 3, 5 becomes 6, 8 becomes 10.
TEST_F(WallJoiningTest, FourEndToEndCasesMakeOneWallThatKeepsEveryEdge)
{
    struct Case {
        const char* name;
        Path a, b;
        bool aFirst, bFirst;
        bool aSurvives;
        Path joined;
        std::vector<int32_t> styles;
    } cases[] = {
        { "first on first", { { 100, 0 }, { 300, 0 }, { 300, 200 } }, { { 100, 0 }, { 0, 0 } },
          true, true, false, { { 300, 200 }, { 300, 0 }, { 100, 0 }, { 0, 0 } }, { 6, 3, 8 } },
        { "first on last", { { 100, 0 }, { 300, 0 }, { 300, 200 } }, { { 0, 0 }, { 100, 0 } },
          true, false, false, { { 0, 0 }, { 100, 0 }, { 300, 0 }, { 300, 200 } }, { 8, 2, 5 } },
        { "last on first", { { 300, 200 }, { 300, 0 }, { 100, 0 } }, { { 100, 0 }, { 0, 0 } },
          false, true, true, { { 300, 200 }, { 300, 0 }, { 100, 0 }, { 0, 0 } }, { 2, 5, 8 } },
        { "last on last", { { 300, 200 }, { 300, 0 }, { 100, 0 } }, { { 0, 0 }, { 100, 0 } },
          false, false, false, { { 0, 0 }, { 100, 0 }, { 300, 0 }, { 300, 200 } }, { 8, 6, 3 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignObject* a = Wall(c.a);
        DesignObject* b = Wall(c.b);
        a->firstSegment->segmentValue = 2;
        a->firstSegment->next->segmentValue = 5;
        b->firstSegment->segmentValue = 8;
        ObjectSegment* endA = c.aFirst ? a->firstSegment : a->lastSegment;
        ObjectSegment* endB = c.bFirst ? b->firstSegment : b->lastSegment;
        DesignObject* joined = JoinWalls(a, endA, b, endB);
        ASSERT_EQ(joined, c.aSurvives ? a : b);
        ASSERT_EQ(Walls().size(), 1u);
        EXPECT_EQ(Walls()[0], joined);
        EXPECT_EQ(PathOf(joined), c.joined);
        EXPECT_EQ(Styles(joined), c.styles);
        EXPECT_EQ(joined->segmentCount, 4);
        EXPECT_EQ(joined->lastSegment->next, nullptr);
        EXPECT_EQ(joined->lastSegment->point[2], c.joined.back().second);
        for (ObjectSegment* s = joined->firstSegment; s; s = s->next) EXPECT_EQ(s->owner, joined);
        // Rebuilt: the outline is the footprint of all four points.
        ASSERT_NE(joined->kindData, nullptr);
        EXPECT_EQ(((DesignObject*)joined->kindData)->segmentCount, 16);
        FreeDesignObject(joined);
    }
}

TEST_F(WallJoiningTest, HeadToHeadWallsKeepTheirWindowsWhereTheyWere)
{
    DesignObject* a = Wall({ { 100, 0 }, { 300, 0 } }, kSubkindExteriorWall);
    DesignObject* b = Wall({ { 100, 0 }, { 0, 0 } });
    ObjectSegment* aFar = a->lastSegment;
    DesignObject* window = Window(a, a->firstSegment, aFar, 50, 40);
    ASSERT_EQ(window->firstSegment->point[0], 130.0f);
    ObjectSegment* meeting = b->firstSegment;
    gHitRecord.object = a;
    gHitRecord.segmentA = a->firstSegment;

    DesignObject* joined = JoinWalls(a, a->firstSegment, b, b->firstSegment);
    ASSERT_EQ(joined, b);
    EXPECT_EQ(PathOf(b), (Path{ { 300, 0 }, { 100, 0 }, { 0, 0 } }));
    // The freed wall and point are no longer named by the last hit.
    EXPECT_EQ(gHitRecord.object, nullptr);
    EXPECT_EQ(gHitRecord.segmentA, nullptr);
    // The window now hangs on B, measured from the far end of A, at the
    // same place, with its side flag toggled.
    ASSERT_EQ(b->firstChild, window);
    EXPECT_EQ(window->owner, b);
    DoorWindowType* record = (DoorWindowType*)window->kindData;
    EXPECT_EQ(record->startSegment, aFar);
    EXPECT_EQ(record->endSegment, meeting);
    EXPECT_FLOAT_EQ(record->centreOffset, 150.0f);
    EXPECT_FLOAT_EQ(record->endOffset, 50.0f);
    EXPECT_EQ(record->flipped, 1);
    EXPECT_FLOAT_EQ(window->firstSegment->point[0], 170.0f);
    EXPECT_FLOAT_EQ(window->lastSegment->point[0], 130.0f);
    // The exterior wall made the joined wall exterior, with a footing band.
    EXPECT_EQ(b->subkind, kSubkindExteriorWall);
    EXPECT_NE(b->firstPart, nullptr);

    // Points that are not ends join nothing.
    DesignObject* c = Wall({ { 0, 100 }, { 100, 100 } });
    EXPECT_EQ(JoinWalls(b, b->firstSegment->next, c, c->firstSegment), c);
    EXPECT_EQ(Walls().size(), 2u);
}

TEST_F(WallJoiningTest, AnEndJoinsAnotherWallsEndOrClosesOntoItsOwnOtherEnd)
{
    // An end 6 units from another wall's end (within the zoomed tolerance of
    // 20): both go to where the lines of their end edges cross.
    DesignObject* a = Wall({ { 100, 100 }, { 294, 100 } });
    DesignObject* b = Wall({ { 300, 106 }, { 300, 300 } });
    DesignObject* joined = JoinWallAtEnd(a, a->lastSegment);
    ASSERT_EQ(joined, a);
    EXPECT_EQ(PathOf(a), (Path{ { 100, 100 }, { 300, 100 }, { 300, 300 } }));
    EXPECT_EQ(Walls().size(), 1u);
    (void)b;

    // A wall of four points whose last point lies on its first closes: the
    // last point goes, and the window on the last edge now ends at the first.
    DesignObject* loop =
        Wall({ { 500, 100 }, { 700, 100 }, { 700, 300 }, { 500, 300 }, { 502, 102 } });
    ObjectSegment* last = loop->lastSegment;
    ObjectSegment* before = last->prev;
    DesignObject* window = Window(loop, before, last, 100, 40);
    EXPECT_EQ(JoinWallAtEnd(loop, last), loop);
    EXPECT_EQ(loop->closed, 1);
    EXPECT_EQ(loop->segmentCount, 4);
    EXPECT_EQ(((DoorWindowType*)window->kindData)->endSegment, loop->firstSegment);
    EXPECT_EQ(window->owner, loop);

    // A point with both neighbours is no end: the wall stays as it is.
    DesignObject* bent = Wall({ { 100, 500 }, { 300, 500 }, { 300, 700 } });
    DesignObject* nearby = Wall({ { 305, 505 }, { 500, 505 } });
    EXPECT_EQ(JoinWallAtEnd(bent, bent->firstSegment->next), bent);
    EXPECT_EQ(PathOf(bent), (Path{ { 100, 500 }, { 300, 500 }, { 300, 700 } }));
    EXPECT_EQ(PathOf(nearby), (Path{ { 305, 505 }, { 500, 505 } }));
    // Nor does an end far from every other end.
    EXPECT_EQ(JoinWallAtEnd(bent, bent->lastSegment), bent);
    EXPECT_EQ(Walls().size(), 4u);
}

// A wall 8 page units thick runs along x 300; an end edge from x 100 toward
// it stops on its nearby face at x 296.
TEST_F(WallJoiningTest, AnEndStopsOnTheFaceOfTheWallItRunsInto)
{
    Wall({ { 300, 0 }, { 300, 400 } });
    struct Case {
        float endX;
        float stoppedX;
    } cases[] = {
        { 286, 296 },  // 10 short of the face, 14 of the path
        { 310, 296 },  // overshooting the path
        { 270, 270 },  // 30 short of the path: out of reach
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endX);
        DesignObject* w = Wall({ { 100, 200 }, { c.endX, 200 } });
        AdjustWallEndAtJoin(w, w->firstSegment, w->lastSegment, floor_);
        EXPECT_FLOAT_EQ(w->lastSegment->point[0], c.stoppedX);
        EXPECT_FLOAT_EQ(w->lastSegment->point[2], 200.0f);
        FreeDesignObject(w);
    }
    // An end edge shorter than 24 to the crossing is left alone.
    DesignObject* stub = Wall({ { 280, 100 }, { 290, 100 } });
    AdjustWallEndAtJoin(stub, stub->firstSegment, stub->lastSegment, floor_);
    EXPECT_FLOAT_EQ(stub->lastSegment->point[0], 290.0f);
}

// Both ends of an open wall of more points stop on the faces of the walls
// they run into (8 page units thick, along x 100 and x 500); a wall of two
// points moves only its second point; a closed wall keeps its corners.
TEST_F(WallJoiningTest, BothEndsOfAnOpenWallStopOnTheWallsTheyRunInto)
{
    Wall({ { 100, 0 }, { 100, 400 } });
    Wall({ { 500, 0 }, { 500, 400 } });
    struct Case {
        const char* name;
        Path path;
        bool closed;
        Path adjusted;
    } cases[] = {
        { "short at the first end, over at the last",
          { { 110, 100 }, { 300, 100 }, { 300, 300 }, { 510, 300 } }, false,
          { { 104, 100 }, { 300, 100 }, { 300, 300 }, { 496, 300 } } },
        { "over at the first end, short at the last",
          { { 90, 150 }, { 300, 150 }, { 490, 150 } }, false,
          { { 104, 150 }, { 300, 150 }, { 496, 150 } } },
        { "two points: only the second moves", { { 110, 200 }, { 488, 200 } }, false,
          { { 110, 200 }, { 496, 200 } } },
        { "ends out of reach", { { 140, 250 }, { 300, 250 }, { 460, 250 } }, false,
          { { 140, 250 }, { 300, 250 }, { 460, 250 } } },
        { "closed", { { 110, 320 }, { 490, 320 }, { 300, 380 } }, true,
          { { 110, 320 }, { 490, 320 }, { 300, 380 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignObject* w = Wall(c.path, 0, c.closed);
        AdjustWallEnds(w, floor_);
        EXPECT_EQ(PathOf(w), c.adjusted);
        FreeDesignObject(w);
    }
}

// The wall is rebuilt and its attachments fitted after its ends moved: a
// window keeps its offset from the moved first point, one that now runs
// over the shortened last section goes, with one message.
TEST_F(WallJoiningTest, AWallWhoseEndsWereAdjustedIsRebuiltAndFitted)
{
    Wall({ { 100, 0 }, { 100, 400 } });
    Wall({ { 500, 0 }, { 500, 400 } });
    DesignObject* w = Wall({ { 110, 100 }, { 300, 100 }, { 300, 300 }, { 510, 300 } });
    ObjectSegment* first = w->firstSegment;
    ObjectSegment* last = w->lastSegment;
    DesignObject* kept = Window(w, first, first->next, 100, 40);
    Window(w, last->prev, last, 190, 20);
    ASSERT_EQ(w->firstChild->next, kept);
    testing_support::BoxAnswerer answerer(IDOK, gCaption);
    AdjustWallEnds(w, floor_);
    EXPECT_EQ(answerer.Count(), 1u);
    EXPECT_EQ(w->firstChild, kept);
    EXPECT_EQ(kept->next, nullptr);
    // The window's ends follow the first point from x 110 to 104.
    EXPECT_FLOAT_EQ(kept->firstSegment->point[0], 184.0f);
    EXPECT_FLOAT_EQ(kept->firstSegment->next->point[0], 224.0f);
    // The outline's end caps lie at the new ends.
    const DesignObject* outline = (const DesignObject*)w->kindData;
    ASSERT_NE(outline, nullptr);
    float least = 1e9f, most = -1e9f;
    for (ObjectSegment* s = outline->firstSegment; s; s = s->next) {
        least = std::min(least, s->point[0]);
        most = std::max(most, s->point[0]);
    }
    EXPECT_FLOAT_EQ(least, 104.0f);
    EXPECT_FLOAT_EQ(most, 496.0f);
}

// The walls of a floor are taken from the last to the first: the last
// wall's end reaches the cross wall first, and the first wall, which runs
// toward it, then finds its longer path and stops on its face.
TEST_F(WallJoiningTest, TheWallsOfAFloorAreAdjustedFromTheLastToTheFirst)
{
    DesignObject* q = Wall({ { 100, 200 }, { 286, 200 } });
    DesignObject* p = Wall({ { 300, 0 }, { 300, 190 } });
    DesignObject* r = Wall({ { 0, 210 }, { 600, 210 } });
    AdjustWallEndsOnFloor(floor_, floor_);
    EXPECT_EQ(PathOf(r), (Path{ { 0, 210 }, { 600, 210 } }));
    EXPECT_EQ(PathOf(p), (Path{ { 300, 0 }, { 300, 206 } }));
    EXPECT_EQ(PathOf(q), (Path{ { 100, 200 }, { 296, 200 } }));
    // Nothing is done without a floor to search.
    p->lastSegment->point[2] = 150.0f;
    AdjustWallEndsOnFloor(floor_, nullptr);
    EXPECT_EQ(PathOf(p), (Path{ { 300, 0 }, { 300, 150 } }));
}

}  // namespace
