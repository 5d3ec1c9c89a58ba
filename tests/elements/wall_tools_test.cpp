// The straight wall tools: new walls with their defaults, too short a drag,
// continuing a wall from its end, closing it, joining two walls at the
// release, starting square off a wall's side, and the crossings and
// collinear points the tool works with. The drags are real gestures on the
// plan window.
#include <gtest/gtest.h>

#include "elements/elements.h"
#include "input/tool_drag_fixture.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/settings.h"
#include "support/design_fixture.h"
#include "resource.h"
#include "support/dialog_driver.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Plan = std::vector<std::pair<float, float>>;

Plan PlanPoints(const DesignObject* o)
{
    Plan out;
    for (ObjectSegment* s = o ? o->firstSegment : nullptr; s; s = s->next)
        out.push_back({ s->point[0], s->point[2] });
    return out;
}

void ExpectPlan(const DesignObject* o, const Plan& want, float tolerance = 0.01f)
{
    const Plan got = PlanPoints(o);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got[i].first, want[i].first, tolerance);
        EXPECT_NEAR(got[i].second, want[i].second, tolerance);
    }
}

int CountWalls(FloorLayer* floor)
{
    int n = 0;
    for (DesignObject* o = floor->firstObject; o; o = o->next)
        if (o->kind == kKindWall) n++;
    return n;
}

DesignObject* FirstWall(FloorLayer* floor)
{
    for (DesignObject* o = floor->firstObject; o; o = o->next)
        if (o->kind == kKindWall) return o;
    return nullptr;
}

// ---- crossings and collinear points ---------------------------------------------

class WallGeometryTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        floor_ = AddFloor();
        ASSERT_NE(floor_, nullptr);
        design_->workingFloor = floor_;
    }
    void TearDown() override { DropDesign(); }

    DesignObject* Wall(const Plan& points, bool closed = false)
    {
        DesignObject* wall = MakeBlackObject(kKindWall, closed ? 1 : 0);
        wall->lineWidth = 4.0f;
        for (auto& p : points) LinkPoint(wall, p.first, 0.0f, p.second);
        Place(wall, floor_);
        return wall;
    }

    FloorLayer* floor_ = nullptr;
};

TEST_F(WallGeometryTest, GuideLineCrossingsAndTheNearestAheadAndBehind)
{
    Wall({ { 100, -50 }, { 100, 50 } });
    Wall({ { 300, -50 }, { 300, 50 } });
    Wall({ { -200, -50 }, { -200, 50 } });
    DesignObject* room = Wall({ { 500, -50 }, { 600, -50 }, { 600, 50 }, { 500, 50 } }, true);
    Wall({ { 0, 80 }, { 50, 80 } });   // parallel to the guide: never crossed
    // An edge ending just short of the guide line is not crossed.
    Wall({ { 400, 2 }, { 400, 50 } });
    int32_t count = 0;
    float* crossings = CollectWallIntersections(0, 0, 100, 0, nullptr, nullptr, &count);
    ASSERT_NE(crossings, nullptr);
    // The three walls, and the room's two sides across the line (its
    // closing edge too).
    EXPECT_EQ(count, 5);
    float ahead[2], behind[2];
    NearestWallIntersection(crossings, 0, 0, 100, 0, &ahead[0], &ahead[1], &behind[0],
                            &behind[1], count);
    EXPECT_NEAR(ahead[0], 100.0f, 0.01f);
    EXPECT_NEAR(behind[0], -200.0f, 0.01f);
    free(crossings);

    // The room's closing edge left out, and from beyond everything: nothing
    // ahead.
    crossings = CollectWallIntersections(0, 0, 100, 0, room->lastSegment, room->firstSegment,
                                         &count);
    EXPECT_EQ(count, 4);
    NearestWallIntersection(crossings, 700, 0, 800, 0, &ahead[0], &ahead[1], &behind[0],
                            &behind[1], count);
    EXPECT_EQ(ahead[0], 32000.0f);
    EXPECT_EQ(ahead[1], 32000.0f);
    EXPECT_NEAR(behind[0], 600.0f, 0.01f);
    free(crossings);
}

TEST_F(WallGeometryTest, PointsThatDoNotTurnTheWallAreRemoved)
{
    struct Case {
        const char* name;
        Plan points;
        bool closed;
        Plan want;
    } cases[] = {
        { "straight on", { { 0, 0 }, { 100, 0 }, { 200, 0 } }, false, { { 0, 0 }, { 200, 0 } } },
        { "under 2 degrees", { { 0, 0 }, { 100, 0 }, { 200, 2 } }, false, { { 0, 0 }, { 200, 2 } } },
        { "a real turn stays", { { 0, 0 }, { 100, 0 }, { 200, 10 } }, false,
          { { 0, 0 }, { 100, 0 }, { 200, 10 } } },
        { "turning back", { { 0, 0 }, { 100, 0 }, { 50, 1 } }, false, { { 0, 0 }, { 50, 1 } } },
        { "several in a row", { { 0, 0 }, { 50, 0 }, { 100, 0 }, { 150, 0 }, { 150, 100 } }, false,
          { { 0, 0 }, { 150, 0 }, { 150, 100 } } },
        { "closed: the last and the first",
          { { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 }, { 0, 50 } }, true,
          { { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } } },
        { "closed: the first on a side",
          { { 50, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 }, { 0, 0 } }, true,
          { { 100, 0 }, { 100, 100 }, { 0, 100 }, { 0, 0 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignObject* wall = Wall(c.points, c.closed);
        RemoveCollinearWallPoints(wall);
        ExpectPlan(wall, c.want);
        EXPECT_EQ(wall->segmentCount, (int32_t)c.want.size());
    }
    // A point of segment kind 10 stays.
    DesignObject* kept = Wall({ { 0, 0 }, { 100, 0 }, { 200, 0 } });
    kept->firstSegment->next->kind = kSegmentKind10;
    RemoveCollinearWallPoints(kept);
    EXPECT_EQ(PlanPoints(kept).size(), 3u);
}

// A door on the removed point's edges is placed on the merged edge.
TEST_F(WallGeometryTest, AttachmentsOnARemovedPointMoveToItsNeighbours)
{
    DesignObject* wall = Wall({ { 0, 0 }, { 100, 0 }, { 300, 0 } });
    ObjectSegment* a = wall->firstSegment;
    ObjectSegment* m = a->next;
    ObjectSegment* b = m->next;
    DesignObject* door = MakeBlackObject(kKindDoor, 0);
    LinkPoint(door, 0, 0, 0);
    LinkPoint(door, 0, 0, 0);
    auto* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
    record->kind = kKindDoor;
    record->style = kDoorCasedOpening;
    record->startSegment = m;
    record->endSegment = b;
    record->centreOffset = 50.0f;
    record->width = 40.0f;
    record->height = 160.0f;
    door->kindData = record;
    LinkChild(wall, door, true);
    RemoveCollinearWallPoints(wall);
    EXPECT_EQ(record->startSegment, a);
    EXPECT_EQ(record->endSegment, b);
}

// A wall of two points copied from two segments of another: the points
// with their edge values, the source's thickness, style, pattern, accents
// and scales, a black pen and fill, on the working floor; nothing without a
// source wall, both segments or a working floor.
TEST_F(WallGeometryTest, AWallIsMadeFromTwoSegmentsOfAnother)
{
    DesignObject* source = Wall({ { 0, 0 }, { 100, 0 }, { 100, 80 } });
    source->lineWidth = 6.0f;
    source->lineStyle = 3;
    source->fillPattern = 5;
    source->material = 1700;
    source->material2 = 2213;
    source->material3 = 2212;
    source->material4 = 2219;
    source->material5 = 850;
    const uint16_t accent[3] = { 10, 20, 30 };
    memcpy(source->color2, accent, sizeof accent);
    memcpy(source->color5, accent, sizeof accent);
    for (int i = 0; i < 10; i++) source->percent[i] = (int16_t)(50 + i);
    source->subkind = kSubkindExteriorWall;
    ObjectSegment* a = source->firstSegment->next;
    ObjectSegment* b = a->next;
    a->point[1] = -3.0f;
    a->offsetsA[0] = 96.0f;
    a->materialA = 1250;
    b->dimensionFlipped = 1;
    a->sideA = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
    ASSERT_NE(a->sideA, nullptr);

    DesignObject* wall = CreateWallFromSegments(source, a, b);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->kind, kKindWall);
    EXPECT_EQ(wall->closed, 0);
    EXPECT_EQ(wall->floor, floor_);
    EXPECT_EQ(CountWalls(floor_), 2);
    ExpectPlan(wall, { { 100, 0 }, { 100, 80 } });
    EXPECT_EQ(wall->segmentCount, 2);
    ObjectSegment* first = wall->firstSegment;
    EXPECT_NE(first, a);
    EXPECT_EQ(first->point[1], -3.0f);
    EXPECT_EQ(first->offsetsA[0], 96.0f);
    EXPECT_EQ(first->materialA, 1250);
    EXPECT_EQ(first->sideA, nullptr);
    EXPECT_EQ(first->owner, wall);
    EXPECT_EQ(first->next->dimensionFlipped, 1);
    EXPECT_EQ(wall->lineWidth, 6.0f);
    EXPECT_EQ(wall->lineStyle, 3);
    EXPECT_EQ(wall->fillPattern, 5);
    EXPECT_EQ(wall->material2, 2213);
    EXPECT_EQ(wall->material3, 2212);
    EXPECT_EQ(wall->material4, 2219);
    EXPECT_EQ(wall->material5, 850);
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(wall->color2[k], accent[k]);
        EXPECT_EQ(wall->color5[k], accent[k]);
        EXPECT_EQ(wall->penColor[k], 0);
        EXPECT_EQ(wall->fillColor[k], 0);
    }
    for (int i = 0; i < 10; i++) EXPECT_EQ(wall->percent[i], 50 + i);
    // The source is as it was.
    EXPECT_EQ(PlanPoints(source).size(), 3u);
    EXPECT_NE(a->sideA, nullptr);

    EXPECT_EQ(CreateWallFromSegments(nullptr, a, b), nullptr);
    EXPECT_EQ(CreateWallFromSegments(source, a, nullptr), nullptr);
    DesignObject* line = MakeBlackObject(kKindCadShape, 0);
    Place(line, floor_);
    EXPECT_EQ(CreateWallFromSegments(line, a, b), nullptr);
    design_->workingFloor = nullptr;
    EXPECT_EQ(CreateWallFromSegments(source, a, b), nullptr);
    design_->workingFloor = floor_;
    EXPECT_EQ(CountWalls(floor_), 2);
}

// ---- the tools on the real plan window ------------------------------------------

using input_testing::ToolDragTest;

class WallToolsDesktop : public ToolDragTest {
protected:
    void SetUp() override
    {
        ToolDragTest::SetUp();
        if (HasFatalFailure()) return;
        floor_ = design_->workingFloor;
        ASSERT_NE(floor_, nullptr);
    }

    // A wall of the working floor through the points, 4 inches thick, with
    // its outline, so that the tools find it.
    DesignObject* Wall(const Plan& points, int32_t subkind = 0)
    {
        DesignObject* wall = NewSheetObject(kKindWall, 0);
        if (!wall) return nullptr;
        for (auto& p : points) AddPoint(wall, p.first, p.second);
        wall->lineWidth = 4.0f;
        wall->rotation = 96.0f;
        wall->subkind = subkind;
        wall->dims[1] = 0.5f;
        AddObjectToLayer(wall, floor_);
        RebuildWall(wall);
        UpdateObjectBounds(wall);
        return wall;
    }

    // A window on the wall's first section, `offset` from its first point.
    DesignObject* Window(DesignObject* wall, float offset)
    {
        DesignObject* w = NewSheetObject(kKindWindow, 0);
        AddPoint(w, 0, 0);
        AddPoint(w, 0, 0);
        auto* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
        record->kind = kKindWindow;
        record->style = 601;
        record->startSegment = wall->firstSegment;
        record->endSegment = wall->firstSegment->next;
        record->centreOffset = offset;
        record->width = 40.0f;
        record->height = 80.0f;
        record->verticalBars = 1;
        w->kindData = record;
        w->owner = wall;
        w->floor = wall->floor;
        wall->firstChild = w;
        FitWallAttachments(wall);
        return w;
    }

    FloorLayer* floor_ = nullptr;
};

TEST_F(WallToolsDesktop, NewWallsTakeTheToolsDefaultsAndShortDragsMakeNothing)
{
    settings_->wallThickness = 6.0f;
    floor_->height = 108.0f;
    struct Case {
        int16_t tool;
        int z;
        int32_t subkind;
        PlanMask mask;
        bool undoable;   // the plan's gesture undo keeps the new wall
        float footing;
        uint16_t automaticFlooringOff;
        float baseHeight;
    } cases[] = {
        { 7050, 100, kSubkindExteriorWall, 1, true, 12.0f, 0, 108.0f },
        { 7052, 200, 0, 2, true, 0.0f, 1, 108.0f },
        { 7507, 300, 0, 128, false, 0.0f, 1, 36.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        gCurrentTool = c.tool;
        const int before = CountWalls(floor_);
        ASSERT_TRUE(Drag({ { 100, c.z }, { 150, c.z }, { 300, c.z } }));
        ASSERT_EQ(CountWalls(floor_), before + 1);
        DesignObject* wall = nullptr;
        for (DesignObject* o = floor_->firstObject; o; o = o->next)
            if (o->kind == kKindWall) wall = o;
        ASSERT_NE(wall, nullptr);
        ExpectPlan(wall, { { 100, (float)c.z }, { 300, (float)c.z } });
        EXPECT_EQ(wall->closed, 0);
        EXPECT_EQ(wall->identifier, kLayoutSheetIdentifier);   // drawn on the sheet
        EXPECT_EQ(wall->subkind, c.subkind);
        EXPECT_EQ(wall->planMask, c.mask);
        EXPECT_FLOAT_EQ(wall->lineWidth, 6.0f);
        EXPECT_FLOAT_EQ(wall->dims[1], 0.5f);
        EXPECT_FLOAT_EQ(wall->dims[2], c.footing);
        EXPECT_EQ(wall->secondColor[0], c.automaticFlooringOff);
        EXPECT_EQ(wall->material, 1700);
        EXPECT_EQ(wall->material2, 2213);
        EXPECT_EQ(wall->material5, 850);
        EXPECT_NE(wall->kindData, nullptr);   // its outline is built
        ObjectSegment* first = wall->firstSegment;
        EXPECT_FLOAT_EQ(first->offsetsA[0], c.baseHeight);
        EXPECT_FLOAT_EQ(first->offsetsB[1], c.baseHeight * 1.25f);
        EXPECT_EQ(first->dimensionFlipped, 0);
        EXPECT_EQ(first->next->dimensionFlipped, 1);
        if (c.undoable) {
            EXPECT_EQ(gToolInput.pendingObject, wall);
        }
    }
    // Under 20 units: nothing.
    gCurrentTool = 7052;
    const int before = CountWalls(floor_);
    ASSERT_TRUE(Drag({ { 100, 400 }, { 105, 400 }, { 115, 400 } }));
    EXPECT_EQ(CountWalls(floor_), before);
}

TEST_F(WallToolsDesktop, AWallIsContinuedFromItsEndAndClosedOnItsFirstPoint)
{
    DesignObject* wall = Wall({ { 100, 100 }, { 300, 100 } });
    ASSERT_NE(wall, nullptr);
    gCurrentTool = 7052;
    ASSERT_TRUE(Drag({ { 300, 100 }, { 300, 150 }, { 300, 300 } }));
    ASSERT_EQ(CountWalls(floor_), 1);
    ExpectPlan(wall, { { 100, 100 }, { 300, 100 }, { 300, 300 } });
    // The new point's dimension side follows its neighbour's.
    EXPECT_NE(wall->lastSegment->dimensionFlipped, wall->lastSegment->prev->dimensionFlipped);
    // From the last point back to the first: the wall closes.
    ASSERT_TRUE(Drag({ { 300, 300 }, { 250, 250 }, { 100, 100 } }));
    ASSERT_EQ(CountWalls(floor_), 1);
    EXPECT_EQ(wall->closed, 1);
    ExpectPlan(wall, { { 100, 100 }, { 300, 100 }, { 300, 300 } });
}

// The length tools ask for the exact length of the piece just drawn: OK
// moves its new point along it to the typed length, Cancel keeps the piece
// as drawn.
TEST_F(WallToolsDesktop, TheLengthToolsAskForThePiecesLength)
{
    gCurrentTool = 7051;
    testing_support::DialogDriver typed("Custom Wall Length");
    typed.SetText(IDC_SEGMENT_LENGTH, "40").Ok();
    typed.Start();
    ASSERT_TRUE(Drag({ { 100, 500 }, { 150, 500 }, { 300, 500 } }));
    ASSERT_TRUE(typed.Finish()) << typed.failure();
    DesignObject* wall = FirstWall(floor_);
    ASSERT_NE(wall, nullptr);
    const float length = DesignToPageLength(40.0f, settings_, 0);
    ExpectPlan(wall, { { 100, 500 }, { 100 + length, 500 } });
    EXPECT_NE(wall->kindData, nullptr);

    // The interior tool continues a wall round a corner; cancelled, the new
    // piece stays as drawn.
    DesignObject* other = Wall({ { 100, 100 }, { 300, 100 } });
    ASSERT_NE(other, nullptr);
    gCurrentTool = 7053;
    testing_support::DialogDriver cancelled("Custom Wall Length");
    cancelled.Cancel();
    cancelled.Start();
    ASSERT_TRUE(Drag({ { 300, 100 }, { 300, 150 }, { 300, 300 } }));
    ASSERT_TRUE(cancelled.Finish()) << cancelled.failure();
    ASSERT_EQ(CountWalls(floor_), 2);
    ExpectPlan(other, { { 100, 100 }, { 300, 100 }, { 300, 300 } });
}

// A wall of two points released on its own other end stays as it was: a
// closed wall of two points would be a wall doubled back on itself.
TEST_F(WallToolsDesktop, ATwoPointWallIsNotClosedOntoItself)
{
    DesignObject* wall = Wall({ { 100, 100 }, { 300, 100 } });
    ASSERT_NE(wall, nullptr);
    gCurrentTool = 7052;
    ASSERT_TRUE(Drag({ { 300, 100 }, { 200, 100 }, { 100, 100 } }));
    ASSERT_EQ(CountWalls(floor_), 1);
    EXPECT_EQ(FirstWall(floor_), wall);
    EXPECT_EQ(wall->closed, 0);
    ExpectPlan(wall, { { 100, 100 }, { 300, 100 } });
}

TEST_F(WallToolsDesktop, TwoWallsJoinAtTheReleaseLastToFirst)
{
    DesignObject* a = Wall({ { 100, 100 }, { 200, 100 } });
    DesignObject* b = Wall({ { 300, 200 }, { 300, 400 } });
    ASSERT_TRUE(a && b);
    gCurrentTool = 7052;
    ASSERT_TRUE(Drag({ { 200, 100 }, { 250, 150 }, { 300, 200 } }));
    ASSERT_EQ(CountWalls(floor_), 1);
    DesignObject* merged = FirstWall(floor_);
    ExpectPlan(merged, { { 100, 100 }, { 200, 100 }, { 300, 200 }, { 300, 400 } });
    EXPECT_EQ(merged->closed, 0);
}

// First point to first point: B runs reversed into A; a window on B keeps
// its place with its side turned; an interior wall joined with an
// exterior one becomes exterior.
TEST_F(WallToolsDesktop, FirstToFirstReversesTheReleasedWallAndKeepsItsWindow)
{
    DesignObject* a = Wall({ { 200, 100 }, { 100, 100 } }, kSubkindExteriorWall);
    DesignObject* b = Wall({ { 300, 200 }, { 300, 400 } });
    ASSERT_TRUE(a && b);
    DesignObject* window = Window(b, 100.0f);
    ASSERT_NE(window, nullptr);
    const auto* record = (const DoorWindowType*)window->kindData;
    const uint8_t side = record->flipped;
    const float z0 = window->firstSegment->point[2], z1 = window->firstSegment->next->point[2];
    gCurrentTool = 7052;
    ASSERT_TRUE(Drag({ { 200, 100 }, { 250, 150 }, { 300, 200 } }));
    ASSERT_EQ(CountWalls(floor_), 1);
    DesignObject* merged = FirstWall(floor_);
    ExpectPlan(merged, { { 300, 400 }, { 300, 200 }, { 200, 100 }, { 100, 100 } });
    EXPECT_EQ(merged->subkind, kSubkindExteriorWall);
    ASSERT_EQ(merged->firstChild, window);
    EXPECT_EQ(window->owner, merged);
    EXPECT_NE(record->flipped, side);
    EXPECT_EQ(record->startSegment, merged->firstSegment);
    // The same span of the wall, walked the other way.
    EXPECT_NEAR(window->firstSegment->point[2], z1, 0.01f);
    EXPECT_NEAR(window->firstSegment->next->point[2], z0, 0.01f);
}

// Pressed on the side of a 4-inch wall (8 units), the new wall starts on
// that wall's face on the cursor's side, square to it; released on the
// side of another wall it ends at that wall's face.
TEST_F(WallToolsDesktop, AWallStartedOnASideRunsSquareFromFaceToFace)
{
    Wall({ { 100, 100 }, { 400, 100 } });
    Wall({ { 100, 300 }, { 400, 300 } });
    gCurrentTool = 7052;
    ASSERT_TRUE(Drag({ { 200, 100 }, { 200, 150 }, { 200, 300 } }));
    ASSERT_EQ(CountWalls(floor_), 3);
    DesignObject* wall = nullptr;
    for (DesignObject* o = floor_->firstObject; o; o = o->next)
        if (o->kind == kKindWall) wall = o;
    ExpectPlan(wall, { { 200, 104 }, { 200, 296 } }, 0.6f);
    // Beside the first wall, on the other side.
    ASSERT_TRUE(Drag({ { 300, 100 }, { 300, 50 }, { 300, 20 } }));
    ASSERT_EQ(CountWalls(floor_), 4);
    for (DesignObject* o = floor_->firstObject; o; o = o->next)
        if (o->kind == kKindWall) wall = o;
    ExpectPlan(wall, { { 300, 96 }, { 300, 20 } }, 0.6f);
}

// The curved wall: the drag is the circle's diameter, the pointer then
// picks the sweep from the release and a click takes it. An angle step of
// 0 in the design (no wall could be sampled with it) is taken as 5 degrees.
TEST_F(WallToolsDesktop, ACurvedWallFollowsThePickedArcInBoundedSteps)
{
    settings_->curvedWallAngleStep = 0.0f;
    settings_->curveSteps = 30;   // fine enough not to coarsen 5-degree pieces
    floor_->height = 100.0f;
    gCurrentTool = 7054;
    testing_support::InputScript script;
    script.SetFocusWindow(frame_);
    script.MoveTo(plan_, 100, 200)
        .LeftDown()
        .WaitForCapture(plan_)
        .MoveTo(plan_, 200, 200)
        .WaitForLoopTurns()
        .MoveTo(plan_, 300, 200)
        .WaitForLoopTurns()
        .LeftUp()
        .MoveTo(plan_, 280, 140)
        .MoveTo(plan_, 200, 100)
        .LeftDown()
        .LeftUp()
        .WaitForNoCapture();
    ASSERT_TRUE(script.Run()) << script.failure();
    ASSERT_EQ(CountWalls(floor_), 1);
    DesignObject* wall = FirstWall(floor_);
    const Plan points = PlanPoints(wall);
    // A quarter in 5-degree pieces.
    ASSERT_EQ(points.size(), 19u);
    for (const auto& p : points)
        EXPECT_NEAR(std::hypot(p.first - 200.0f, p.second - 200.0f), 100.0f, 0.6f);
    const auto& a = points.front();
    const auto& b = points.back();
    const bool forward = std::fabs(a.first - 300.0f) < 0.6f;
    EXPECT_NEAR(forward ? a.first : b.first, 300.0f, 0.6f);
    EXPECT_NEAR(forward ? a.second : b.second, 200.0f, 0.6f);
    EXPECT_NEAR(forward ? b.first : a.first, 200.0f, 0.6f);
    EXPECT_NEAR(forward ? b.second : a.second, 100.0f, 0.6f);
    EXPECT_EQ(wall->firstSegment->next->kind, kSegmentFlattened);
    EXPECT_EQ(wall->firstSegment->segmentFlags, 3);
    EXPECT_EQ(wall->planMask, 2);
    EXPECT_FLOAT_EQ(wall->rotation, 100.0f);
    EXPECT_FLOAT_EQ(wall->dims[2], 12.0f);
    EXPECT_NE(wall->kindData, nullptr);
}

}  // namespace
