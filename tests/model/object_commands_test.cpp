// Per-object commands: the two walks and their filters, and the codes on all
// objects (nudge, colours, fonts, plants, moves, rotations and mirrors of the
// plan, deletion of attachments) and on the selection (duplicate, group,
// stacking order, floors above and below, plans, elevations).
#include "model/model.h"
#include "model/kind_records.h"
#include "ui/commands.h"
#include "elements/elements.h"
#include "input/input.h"

#include <gtest/gtest.h>

#include "support/design_fixture.h"

#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Checks object commands end to end: a test builds a small design by hand, sends one command code
// through a walk or straight to an object, then reads the changed fields and lists. The fixture
// supplies three floors, an empty selection state and builders that link points, children and
// placement records directly. Commands find their targets through the selected flag on points, so
// the flag given to each point decides what a test proves. Command values travel as integers, and
// some of them are pointers to settings, a font or a transform that the handler reads or writes.
const int16_t kSelectTool = 200;
// A quarter turn in radians, the unit of the angle in a transform record. An object's own rotation
// field counts in degrees, so the tests below mix both units.
const float kHalfPi = 1.57079633f;

// The floor pointers are set anew for each test, because the design they belong to is built in
// SetUp and dropped in TearDown. Tests may hide a floor or change its height without affecting the
// next one.
class ObjectCommandsTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        // MakeDesign and MakePlanWindow can fail fatally inside a helper. Without this wrapper
        // SetUp would run on after such a failure and work on a design that isn't there.
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        UseTool(kSelectTool);
        ASSERT_NO_FATAL_FAILURE(MakePlanWindow());
        UseTopPlanView();
        first_ = NewFloorLayer(kFirstFloorName, 1, 1, nullptr);
        second_ = NewFloorLayer(kSecondFloorName, 1, 1, nullptr);
        third_ = NewFloorLayer(kThirdFloorName, 1, 1, nullptr);
        // The order of appending is the order from bottom to top: the commands for the floor above
        // and below rely on second_ lying over first_.
        AppendFloorLayer(first_);
        AppendFloorLayer(second_);
        AppendFloorLayer(third_);
        // These are globals that outlive a test. Reset here, a count or flag left by an earlier
        // test can't satisfy or spoil a check in this one.
        gPendingGroup = nullptr;
        gTooManyGroups = 0;
        gSelectionCounter = 0;
        gCannotFloat = 0;
    }
    void TearDown() override
    {
        // The group test leaves this global set, so it is cleared before the design goes and can't
        // point at an object of a dropped design.
        gPendingGroup = nullptr;
        DropDesign();
    }

    // With a null floor the object goes on the fixture's loose_ list instead of a floor. A caller
    // that then hands it to an owner must take it off that list again with pop_back, straight
    // after the call, while it is still the last entry.
    DesignObject* NewObject(int16_t kind, FloorLayer* floor)
    {
        DesignObject* o = MakeBlackObject(kind, 0);
        EXPECT_NE(o, nullptr);
        Place(o, floor);
        return o;
    }
    // Appends a point at height 0 and returns it. Points are selected unless told otherwise, so a
    // test about unselected objects has to pass 0 explicitly.
    ObjectSegment* Point(DesignObject* o, float x, float z, uint8_t selected = 1)
    {
        ObjectSegment* s = NewObjectSegment(1, selected, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0,
                                            o);
        AppendSegment(s, o);
        return s;
    }
    // Links a new object at the tail of the owner's child list, so children keep their order of
    // creation. The child takes the owner's floor but isn't in that floor's object list, which is
    // why Count and Holds don't see it.
    DesignObject* Child(DesignObject* owner, int16_t kind)
    {
        DesignObject* c = NewObject(kind, nullptr);
        // The owner now holds the child, so the loose entry is dropped; otherwise the child would
        // be held in two places.
        loose_.pop_back();
        c->owner = owner;
        c->floor = owner->floor;
        DesignObject* last = owner->firstChild;
        while (last && last->next) last = last->next;
        c->prev = last;
        if (last) last->next = c;
        else owner->firstChild = c;
        return c;
    }
    // Ties an attachment to the wall span between two of the wall's points. The record starts
    // zeroed, so a test sets just the offsets and sizes it needs. It replaces the object's
    // kindData without freeing what was there.
    DoorWindowType* Placement(DesignObject* o, ObjectSegment* start, ObjectSegment* end)
    {
        DoorWindowType* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
        record->startSegment = start;
        record->endSegment = end;
        o->kindData = record;
        return record;
    }
    // Counts the objects directly on the floor. A group counts as one and attachments of a wall
    // aren't counted.
    static int Count(const FloorLayer* floor)
    {
        int n = 0;
        for (const DesignObject* o = floor->firstObject; o; o = o->next) n++;
        return n;
    }
    // Compares addresses without reading the wanted object, and looks at the top level of the
    // floor only.
    static bool Holds(const FloorLayer* floor, const DesignObject* wanted)
    {
        for (const DesignObject* o = floor->firstObject; o; o = o->next)
            if (o == wanted) return true;
        return false;
    }
    // The object at the end of the list, or null for an empty floor. The end of the list is the
    // front of the stacking order.
    static DesignObject* Last(const FloorLayer* floor)
    {
        DesignObject* o = floor->firstObject;
        while (o && o->next) o = o->next;
        return o;
    }
    intptr_t Settings() const { return (intptr_t)settings_; }

    FloorLayer* first_ = nullptr;
    FloorLayer* second_ = nullptr;
    FloorLayer* third_ = nullptr;
};

// ---- walks ------------------------------------------------------------------------

TEST_F(ObjectCommandsTest, WalksSkipHiddenFloorsAndFilterTheSelection)
{
    // Three objects separate the two filters: one selected, one unselected on the same shown
    // floor, and one selected on a floor that gets hidden. The last would pass the selection
    // filter, so only the hidden floor can keep it out.
    DesignObject* selected = NewObject(kKindOpenPolyline, first_);
    Point(selected, 0, 0, 1);
    DesignObject* unselected = NewObject(kKindOpenPolyline, first_);
    Point(unselected, 0, 0, 0);
    DesignObject* hidden = NewObject(kKindOpenPolyline, second_);
    Point(hidden, 0, 0, 1);
    second_->shown = 0;

    // The second argument restricts the walk to selected objects. The walk starts at the given
    // floor and goes on to the floors after it.
    ApplyCommandToAllObjects(first_, 1, kCmdMaterialSideA, 77);
    EXPECT_EQ(selected->firstSegment->materialA, 77);
    EXPECT_EQ(unselected->firstSegment->materialA, 0);
    EXPECT_EQ(hidden->firstSegment->materialA, 0);

    // Without the selected-only flag every object of a shown floor is reached.
    ApplyCommandToAllObjects(first_, 0, kCmdMaterialSideB, 12);
    EXPECT_EQ(unselected->firstSegment->materialB, 12);
    EXPECT_EQ(hidden->firstSegment->materialB, 0);

    gSelectionCounter = 0;
    ApplyCommandToSelection(first_, kObjCountSelected, 0);
    // Two objects are selected, but one lies on the hidden floor, so the count is 1.
    EXPECT_EQ(gSelectionCounter, 1);
}

TEST_F(ObjectCommandsTest, GroupCountStopsAboveTwentyFiveNestedGroups)
{
    // A chain of nested groups around one selected line, counted per object.
    auto nested = [&](int depth) {
        DesignObject* top = NewObject(kKindGroup, first_);
        DesignObject* inner = top;
        // The loop starts at 1 because the top group is already the first level: depth 25 gives
        // the top and 24 groups inside it, then the line.
        for (int i = 1; i < depth; i++) inner = Child(inner, kKindGroup);
        Point(Child(inner, kKindLine), 0, 0, 1);
        return top;
    };
    // Two chains of 25 make 50 groups in one walk. The flag must stay 0, which shows that the
    // count starts again for each object and doesn't add up over the selection.
    nested(25);
    nested(25);
    ApplyCommandToAllObjects(first_, 1, kObjCountGroups, 0);
    EXPECT_EQ(gTooManyGroups, 0);

    // One level more crosses the limit. The group has no points of its own; the selected line at
    // the bottom is enough for the selected-only walk to reach it.
    nested(26);
    ApplyCommandToAllObjects(first_, 1, kObjCountGroups, 0);
    EXPECT_EQ(gTooManyGroups, 1);
}

TEST_F(ObjectCommandsTest, PointerValuesAboveFourGigabytesReachTheHandlers)
{
    // The value carries a pointer: it must survive any address of this build.
    void* block = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE | MEM_TOP_DOWN,
                               PAGE_READWRITE);
    ASSERT_NE(block, nullptr);
    // Checks the premise of the test: below this address a value cut to 32 bits would still be a
    // good pointer, and the test would prove nothing.
    EXPECT_GT((uintptr_t)block, (uintptr_t)0xFFFFFFFFu);
    // Fresh pages from VirtualAlloc are zeroed, so the fields not set here, such as move[1], are
    // 0.
    TransformRecord* move = (TransformRecord*)block;
    move->move[0] = 5.0f;
    move->move[2] = -3.0f;
    DesignObject* o = NewObject(kKindOpenPolyline, first_);
    Point(o, 1, 1, 1);
    Point(o, 2, 2, 0);

    // The first point goes from (1, 1) to (1 + 5, 1 - 3) = (6, -2). The second is unselected and
    // stays at 2: the move works on points, not on the object as a whole.
    ApplyCommandToAllObjects(first_, 1, kObjMoveSelection, (intptr_t)move);
    EXPECT_FLOAT_EQ(o->firstSegment->point[0], 6.0f);
    EXPECT_FLOAT_EQ(o->firstSegment->point[2], -2.0f);
    EXPECT_FLOAT_EQ(o->firstSegment->next->point[0], 2.0f);
    VirtualFree(block, 0, MEM_RELEASE);
}

// ---- codes on all objects -------------------------------------------------------------

TEST_F(ObjectCommandsTest, NudgeStepsByTheSnapGridOrOneOverTheZoom)
{
    // One expected step: the snap setting, the command code and the shift in x and z. Up on the
    // plan is towards smaller z.
    struct Case {
        uint8_t snap;
        int32_t code;
        float dx, dz;
    };
    const float free = 1.0f / 0.6f;   // 1.6667 at zoom 0.6
    settings_->viewZoom = 0.6f;
    settings_->snapSpacingX = 2.0f;   // 4 page units at the default scale
    settings_->snapSpacingZ = 3.0f;   // 6 page units
    // Each axis has its own spacing. Different values for x and z make a handler that mixes up the
    // two fail.
    const float gx = DesignToPageLength(2.0f, settings_, 0);
    const float gz = DesignToPageLength(3.0f, settings_, 0);
    const Case cases[] = {
        { 0, kCmdNudgeUp, 0, -free },  { 0, kCmdNudgeDown, 0, free },
        { 0, kCmdNudgeLeft, -free, 0 }, { 0, kCmdNudgeRight, free, 0 },
        { 1, kCmdNudgeUp, 0, -gz },    { 1, kCmdNudgeDown, 0, gz },
        { 1, kCmdNudgeLeft, -gx, 0 },  { 1, kCmdNudgeRight, gx, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        settings_->snapToGrid = c.snap;
        DesignObject* o = NewObject(kKindOpenPolyline, first_);
        // One selected and one unselected point on the same object show that a nudge may stretch
        // an object instead of moving it.
        ObjectSegment* moved = Point(o, 10, 20, 1);
        ObjectSegment* kept = Point(o, 30, 40, 0);
        ApplyCommandToAllObjects(first_, 1, c.code, Settings());
        EXPECT_NEAR(moved->point[0], 10 + c.dx, 1e-4);
        EXPECT_NEAR(moved->point[2], 20 + c.dz, 1e-4);
        EXPECT_FLOAT_EQ(kept->point[0], 30);
        EXPECT_FLOAT_EQ(kept->point[2], 40);
        // Removed before the next case, so that each walk meets just the object made for it.
        FreeDesignObject(o);
    }
    EXPECT_NEAR(free, 1.6667f, 1e-4);
}

// A nudge of many selected walls rebuilds and fits each one, and measures
// the working floor's wall dimensions once, when the walk ends (once per
// wall walked the floor again for every wall: a selection of n walls took
// n times the floor's walls). A dimension on a wall left in place reaches
// the moved walls.
TEST_F(ObjectCommandsTest, ANudgeOfManyWallsMeasuresTheWallDimensionsOnceAfterTheWalk)
{
    // The counter checked below belongs to measuring the working floor, so the walls have to stand
    // on that floor.
    design_->workingFloor = first_;
    settings_->snapToGrid = 1;
    settings_->snapSpacingZ = 3.0f;
    const float step = DesignToPageLength(3.0f, settings_, 0);
    // Makes a wall 400 long, parallel to the x axis at the given z. The rebuild comes last because
    // it needs both points and the width.
    auto wall = [&](float z, uint8_t selected) {
        DesignObject* w = NewObject(kKindWall, first_);
        w->lineWidth = 4.0f;
        w->dims[1] = 0.5f;
        Point(w, 0, z, selected);
        Point(w, 400, z, selected);
        RebuildWall(w);
        return w;
    };
    DesignObject* kept = wall(0.0f, 0);
    // A wall dimension on the kept wall, 100 along it, facing +z.
    DesignObject* dimension = Child(kept, kKindTubShowerSpa);
    dimension->subkind = kSubkindWallHungComponent;
    for (int i = 0; i < 3; i++) Point(dimension, 0, 0, 0);
    DoorWindowType* record = Placement(dimension, kept->firstSegment, kept->firstSegment->next);
    record->kind = kSubkindWallHungComponent;
    record->centreOffset = 100.0f;
    // A stale height. The measurement after the nudge has to replace it, so a measurement left out
    // would show as 50.
    record->height = 50.0f;
    const int kMoved = 40;
    // The moved walls stand at z 120, 160 and so on up to 1680, so the first one stays the nearest
    // to the kept wall.
    for (int i = 0; i < kMoved; i++) wall(120.0f + 40.0f * i, 1);

    // Building the walls may already have measured the floor, so the checks use the difference
    // from here and not the counter itself.
    const uint32_t before = gWorkingFloorMeasures;
    ApplyCommandToAllObjects(first_, 1, kCmdNudgeDown, Settings());
    // Forty walls were fitted but the floor was measured once. A count near 40 would mean that the
    // measuring had gone back into the per-wall step.
    EXPECT_EQ(gWorkingFloorMeasures - before, 1u);
    // The nearest moved wall's path is now at 120 + step; the dimension
    // measures to it from the kept wall's path (centres).
    EXPECT_NEAR(record->height, 120.0f + step, 0.01f);
    EXPECT_NEAR(dimension->lastSegment->point[2], 120.0f + step, 0.01f);

    // The same through the selection walk: the moved walls go to the floor
    // above, each fitted there. A wall fitted on its own, outside any walk,
    // measures at once.
    const uint32_t second = gWorkingFloorMeasures;
    ApplyCommandToSelection(first_, kCmdMoveToFloorAbove, Settings());
    EXPECT_EQ(Count(second_), kMoved);
    // Just the kept wall remains; its dimension is a child and doesn't add to the count.
    EXPECT_EQ(Count(first_), 1);
    EXPECT_EQ(gWorkingFloorMeasures - second, 1u);
    FitWallAttachments(kept);
    EXPECT_EQ(gWorkingFloorMeasures - second, 2u);
}

TEST_F(ObjectCommandsTest, ColourReachesTheWallOutlineAndTheDoorPieces)
{
    DesignObject* wall = NewObject(kKindWall, first_);
    Point(wall, 0, 0);
    Point(wall, 100, 0);
    // The outline hangs on the wall through kindData and has no points, so no selection test on
    // the outline itself could reach it. The colour must be passed on by the wall.
    DesignObject* outline = NewObject(kKindClosedPolygon, nullptr);
    loose_.pop_back();
    wall->kindData = outline;
    DesignObject* door = Child(wall, kKindDoor);
    Point(door, 50, 0);
    DoorWindowType* record = Placement(door, wall->firstSegment, wall->firstSegment->next);
    // The piece is reached through the door's placement record, one step further than the outline.
    record->model = NewObject(kKindDoorWindowPieceFirst, nullptr);
    loose_.pop_back();
    DesignObject* other = NewObject(kKindLine, first_);
    Point(other, 0, 0, 0);

    // Both bytes of each component are non-zero (257 is 0x0101), and the three differ, so a
    // shortened or reordered copy fails the comparison.
    const uint16_t colour[3] = { 257, 514, 771 };
    memcpy(settings_->foregroundColor, colour, sizeof colour);
    ApplyCommandToAllObjects(first_, 1, kCmdForegroundColour, Settings());
    for (DesignObject* o : { wall, outline, door, record->model })
        EXPECT_EQ(memcmp(o->penColor, colour, sizeof colour), 0);
    EXPECT_EQ(other->penColor[0], 0);

    const uint16_t fill[3] = { 1, 2, 3 };
    memcpy(settings_->shapeFillColor, fill, sizeof fill);
    ApplyCommandToAllObjects(first_, 1, kCmdFillColour, Settings());
    EXPECT_EQ(memcmp(record->model->fillColor, fill, sizeof fill), 0);
    EXPECT_EQ(memcmp(outline->fillColor, fill, sizeof fill), 0);
}

TEST_F(ObjectCommandsTest, DimensionFontValuesAndBoundsOfChangedLabels)
{
    DesignObject* label = NewObject(kKindValueDimension, first_);
    Point(label, 10, 20);
    Point(label, 50, 40);
    DimensionValueRecord* labelRecord =
        (DimensionValueRecord*)calloc(1, sizeof(DimensionValueRecord));
    label->kindData = labelRecord;
    DesignObject* dimension = NewObject(kKindDimension, first_);
    Point(dimension, 0, 0);
    DimensionValueRecord* dimensionRecord =
        (DimensionValueRecord*)calloc(1, sizeof(DimensionValueRecord));
    // The dimension and its label point at each other through their records, so a command given to
    // one can find the other.
    dimensionRecord->associated = label;
    labelRecord->associated = dimension;
    dimension->kindData = dimensionRecord;
    label->worldBox[kWorldMinX] = 999.0f;   // stale

    LOGFONTA font = {};
    font.lfHeight = -28;
    strcpy(font.lfFaceName, "Courier");
    // Sent straight to the dimension, without a walk. The font ends up in the label's record,
    // while the dimension's own record keeps its zero height.
    ApplyCommandToObject(dimension, 0, kCmdDimensionFont, (intptr_t)&font);
    EXPECT_EQ(labelRecord->font.lfHeight, -28);
    EXPECT_STREQ(labelRecord->font.lfFaceName, "Courier");
    EXPECT_EQ(dimensionRecord->font.lfHeight, 0);

    // The walk passes both objects and both carry the same type of record, yet the numbers land in
    // the label's alone: value1 of the dimension stays 0.
    ApplyCommandToAllObjects(first_, 0, kObjDimensionValue1, 7);
    ApplyCommandToAllObjects(first_, 0, kObjDimensionValue2, -3);
    ApplyCommandToAllObjects(first_, 0, kObjDimensionValue3, 2);
    EXPECT_EQ(labelRecord->value1, 7);
    EXPECT_EQ(labelRecord->value2, -3);
    EXPECT_EQ(labelRecord->value3, 2);
    EXPECT_EQ(dimensionRecord->value1, 0);
    // The changed label's boxes are measured again from its points.
    EXPECT_FLOAT_EQ(label->worldBox[kWorldMinX], 10.0f);
    EXPECT_FLOAT_EQ(label->worldBox[kWorldMaxX], 50.0f);
    EXPECT_FLOAT_EQ(label->viewBox[kBoxRight], ZoomFloat(50.0f));
}

// Covers the three combinations that matter: selected, selected but pinned, and unselected.
TEST_F(ObjectCommandsTest, DeleteFreesSelectedUnpinnedAttachmentsOnly)
{
    DesignObject* wall = NewObject(kKindWall, first_);
    ObjectSegment* a = Point(wall, 0, 0, 0);
    ObjectSegment* b = Point(wall, 100, 0, 0);
    DesignObject* door = Child(wall, kKindDoor);
    Point(door, 20, 0, 1);
    Placement(door, a, b);
    DesignObject* pinned = Child(wall, kKindWindow);
    Point(pinned, 40, 0, 1)->pinned = 1;
    Placement(pinned, a, b);
    DesignObject* window = Child(wall, kKindWindow);
    Point(window, 60, 0, 0);
    Placement(window, a, b);

    // The selected-only flag is 0 here and the unselected window still survives, so the delete
    // code tests the selection for itself. The door is freed by this call and its pointer must not
    // be used afterwards.
    ApplyCommandToAllObjects(first_, 0, kCmdDelete, 0);
    // The door was the first child, so the list head has to move on to the next one.
    EXPECT_EQ(wall->firstChild, pinned);
    EXPECT_EQ(pinned->next, window);
    EXPECT_EQ(window->next, nullptr);
    EXPECT_TRUE(Holds(first_, wall));
}

TEST_F(ObjectCommandsTest, PlantCommandsResizeAtTheirAge)
{
    DesignObject* plant = NewObject(kKindPlant, first_);
    Point(plant, 0, 0);
    Point(plant, 10, 0);
    Point(plant, 10, 10);
    Point(plant, 0, 10);
    UpdateObjectBounds(plant);
    plant->plantInfo = (PlantInfo*)calloc(1, sizeof(PlantInfo));
    plant->plantInfo->AnnualGrowthRate = 10.0f;
    // Far above the sizes in this test, so the growth below runs without reaching it.
    plant->plantInfo->MaximumGrowthHeight = 30000;
    plant->plantAge = 2.0f;

    ApplyCommandToAllObjects(first_, 0, kCmdPlantSize, 0);
    // Two years at 10 percent a year give the factor 1.1 twice.
    const float width = 0.85f * 12.0f * 1.1f * 1.1f;   // 12.342
    EXPECT_NEAR(plant->worldBox[kWorldMaxX] - plant->worldBox[kWorldMinX], width, 1e-3);
    // The two edges add up to 10, as they did for the square from 0 to 10: the plant is resized
    // about its centre at 5.
    EXPECT_NEAR(plant->worldBox[kWorldMinX] + plant->worldBox[kWorldMaxX], 10.0f, 1e-3);

    // The age offset counts with three years more.
    ApplyCommandToAllObjects(first_, 0, kCmdPlantingAge, 1);
    // For a plant the age offset is kept in the fillPattern field. The exponent 6 below is the age
    // 2, plus the offset 1, plus 3.
    EXPECT_EQ(plant->fillPattern, 1);
    EXPECT_NEAR(plant->worldBox[kWorldMaxX] - plant->worldBox[kWorldMinX],
                0.85f * 12.0f * powf(1.1f, 6), 1e-2);

    // Such a value would take the age far below zero; it stops at 1 instead.
    ApplyCommandToAllObjects(first_, 0, kCmdPlantGrowth, -40);
    EXPECT_FLOAT_EQ(plant->plantAge, 1.0f);
}

TEST_F(ObjectCommandsTest, RotatingThePlanTurnsTheWallWithItsDoorOnIt)
{
    DesignObject* wall = NewObject(kKindWall, first_);
    ObjectSegment* a = Point(wall, 10, 0, 0);
    ObjectSegment* b = Point(wall, 20, 0, 0);
    DesignObject* door = Child(wall, kKindDoor);
    Point(door, 13, 0, 0);
    Point(door, 17, 0, 0);
    DoorWindowType* placed = Placement(door, a, b);
    placed->centreOffset = 5.0f;
    placed->width = 4.0f;
    DesignObject* library = NewObject(68, first_);
    Point(library, 0, 0, 0);
    // In degrees: the quarter turn adds 90 to these 10, while the record below gives the same turn
    // in radians.
    library->rotation = 10.0f;

    TransformRecord turn = {};
    turn.angle = kHalfPi;
    turn.centre[0] = 123.0f;   // the entire plan turns about the origin
    // Nothing is selected, and the flag is 0, so the whole plan turns. A point (x, z) goes to (z,
    // -x): (10, 0) becomes (0, -10).
    ApplyCommandToAllObjects(first_, 0, kCmdRotateEntirePlan, (intptr_t)&turn);
    EXPECT_NEAR(a->point[0], 0.0f, 1e-4);
    EXPECT_NEAR(a->point[2], -10.0f, 1e-4);
    EXPECT_NEAR(b->point[2], -20.0f, 1e-4);
    // The door is placed on the turned wall again, 5 from its first point.
    EXPECT_NEAR(door->firstSegment->point[0], 0.0f, 1e-4);
    EXPECT_NEAR(door->firstSegment->point[2], -13.0f, 1e-4);
    EXPECT_NEAR(door->lastSegment->point[2], -17.0f, 1e-4);
    EXPECT_NEAR(library->rotation, 100.0f, 1e-3);
}

TEST_F(ObjectCommandsTest, RotatingAPlantMovesItAndReportsTheDisplacement)
{
    DesignObject* plant = NewObject(kKindPlant, first_);
    Point(plant, 10, 0);
    Point(plant, 12, 0);
    Point(plant, 12, 2);
    Point(plant, 10, 2);
    UpdateObjectBounds(plant);
    settings_->viewZoom = 0.6f;   // the centre is the same at any zoom

    // The record carries data both ways: the angle and the centre, here the origin, go in, and the
    // displacement comes back in move.
    TransformRecord turn = {};
    turn.angle = kHalfPi;
    ApplyCommandToAllObjects(first_, 1, kObjRotateSelection, (intptr_t)&turn);
    // The centre (11, 1) turns to (1, -11): the plant keeps its shape.
    EXPECT_NEAR(turn.move[0], -10.0f, 1e-4);
    EXPECT_NEAR(turn.move[1], 0.0f, 1e-4);
    EXPECT_NEAR(turn.move[2], -12.0f, 1e-4);
    // The first point moves by (-10, -12), from (10, 0) to (0, -12). Turned as a point it would
    // have come to (0, -10), so this tells a moved plant from a rotated one.
    EXPECT_NEAR(plant->firstSegment->point[0], 0.0f, 1e-4);
    EXPECT_NEAR(plant->firstSegment->point[2], -12.0f, 1e-4);
    EXPECT_NEAR(plant->firstSegment->next->point[0], 2.0f, 1e-4);
}

TEST_F(ObjectCommandsTest, MirroringThePlanFlipsDoorsTubsAndMovesSymbols)
{
    DesignObject* wall = NewObject(kKindWall, first_);
    ObjectSegment* a = Point(wall, 10, 0);
    ObjectSegment* b = Point(wall, 20, 0);
    DesignObject* door = Child(wall, kKindDoor);
    Point(door, 13, 0);
    Point(door, 17, 0);
    DoorWindowType* swing = Placement(door, a, b);
    // Centre 5 along the wall from x 10, with width 4, puts the door between 13 and 17, which
    // matches its points above.
    swing->centreOffset = 5.0f;
    swing->width = 4.0f;
    swing->swingAngle = (float)(30.0 * 0.017453292519943295);
    // Set beforehand so that the 0 expected after the mirror proves the side is worked out from
    // the new angle and not kept.
    swing->swingFlags = 4;
    DesignObject* tub = Child(wall, kKindTubShowerSpa);
    Point(tub, 12, 0);
    DoorWindowType* side = Placement(tub, a, b);
    DesignObject* symbol = NewObject(69, first_);
    Point(symbol, 4, 0);
    Point(symbol, 6, 8);
    UpdateObjectBounds(symbol);

    ApplyCommandToAllObjects(first_, 0, kCmdMirrorPlanHorizontal, 0);
    EXPECT_FLOAT_EQ(a->point[0], -10.0f);
    // The door stays on the mirrored wall, 5 from its first point.
    EXPECT_FLOAT_EQ(door->firstSegment->point[0], -13.0f);
    EXPECT_FLOAT_EQ(door->lastSegment->point[0], -17.0f);
    EXPECT_NEAR(swing->swingAngle * 57.29578f, -30.0f, 1e-3);
    EXPECT_EQ(swing->swingFlags, 0);
    EXPECT_EQ(side->flipped, 1);
    // Moved by minus twice its centre (5): not mirrored, so still 4 to 6 wide.
    EXPECT_FLOAT_EQ(symbol->firstSegment->point[0], -6.0f);
    EXPECT_FLOAT_EQ(symbol->firstSegment->next->point[0], -4.0f);

    // A swing of -100 degrees becomes 100: side 4.
    swing->swingAngle = (float)(-100.0 * 0.017453292519943295);
    // The second mirror runs along the other axis and negates the swing as well; the tub's flag
    // toggles back to 0.
    ApplyCommandToAllObjects(first_, 0, kCmdMirrorPlanVertical, 0);
    EXPECT_EQ(swing->swingFlags, 4);
    EXPECT_EQ(side->flipped, 0);
}

// ---- codes on the selection -----------------------------------------------------------

TEST_F(ObjectCommandsTest, MoveToPlanSetsExactlyThatPlanBit)
{
    DesignObject* o = NewObject(kKindLine, first_);
    Point(o, 0, 0, 1);
    // The bit is computed from the distance to the first code, so the codes and the plan bits have
    // to stay in the same order.
    for (int32_t code = kCmdMoveToPlanFirst; code <= kCmdMoveToPlanLast; code++) {
        // Starts with nine bits set, so a handler that merely added its bit would fail.
        o->planMask = 0x1FF;
        ApplyCommandToSelection(first_, code, 0);
        EXPECT_EQ(o->planMask, 1 << (code - kCmdMoveToPlanFirst));
    }
    EXPECT_EQ(o->planMask, kPlanLandscape);
}

TEST_F(ObjectCommandsTest, DuplicatesFollowTheOffsetAndStayUnselected)
{
    settings_->duplicateCount = 2;
    DesignObject* source = NewObject(kKindOpenPolyline, first_);
    Point(source, 10, 10, 1);
    ApplyCommandToFloorSelection(first_, kDuplicateCopy, Settings());

    ASSERT_EQ(Count(first_), 3);
    const float dx = DesignToPageLength(0.5f, settings_, 0);
    const float dz = DesignToPageLength(-0.5f, settings_, 0);
    // With two page units to a design unit the offset is (1, -1), so the copies lie at (11, 9) and
    // (12, 8). Each is placed from the source by a multiple of the offset.
    DesignObject* copy1 = source->next;
    DesignObject* copy2 = copy1->next;
    EXPECT_FLOAT_EQ(copy1->firstSegment->point[0], 10 + dx);
    EXPECT_FLOAT_EQ(copy1->firstSegment->point[2], 10 + dz);
    EXPECT_FLOAT_EQ(copy2->firstSegment->point[0], 10 + 2 * dx);
    EXPECT_FLOAT_EQ(copy2->firstSegment->point[2], 10 + 2 * dz);
    EXPECT_TRUE(IsAnySegmentSelected(source));
    EXPECT_FALSE(IsAnySegmentSelected(copy1));
    EXPECT_FALSE(IsAnySegmentSelected(copy2));

    // The mirrored duplicate is one copy in place, mirrored and deselected.
    gMirrorCentre[0] = 0.0f;
    ApplyCommandToFloorSelection(first_, kDuplicateMirrorHorizontal, Settings());
    // Just one object more, although duplicateCount is still 2: the mirrored duplicate ignores the
    // count.
    ASSERT_EQ(Count(first_), 4);
    EXPECT_FLOAT_EQ(Last(first_)->firstSegment->point[0], -10.0f);
    EXPECT_FALSE(IsAnySegmentSelected(Last(first_)));
}

TEST_F(ObjectCommandsTest, GroupAndUngroupTheSelection)
{
    DesignObject* a = NewObject(kKindLine, first_);
    Point(a, 0, 0, 1);
    DesignObject* b = NewObject(kKindLine, first_);
    Point(b, 5, 5, 1);
    DesignObject* c = NewObject(kKindLine, first_);
    Point(c, 9, 9, 0);
    settings_->workingPlans = kPlanDeck;

    ApplyCommandToFloorSelection(first_, kCmdGroup, 0);
    ASSERT_NE(gPendingGroup, nullptr);
    DesignObject* group = gPendingGroup;
    EXPECT_EQ(group->kind, kKindGroup);
    EXPECT_EQ(group->planMask, kPlanDeck);
    // The new group joins the floor but isn't shown yet.
    EXPECT_EQ(group->shown, 0);
    EXPECT_EQ(group->firstChild, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->owner, group);
    // Both lines have left the floor's own list, so c is now its head, and the group is appended
    // behind it.
    EXPECT_EQ(first_->firstObject, c);
    EXPECT_EQ(c->next, group);
    // The box covers a and b alone; c at 9 isn't a member.
    EXPECT_FLOAT_EQ(group->worldBox[kWorldMaxX], 5.0f);

    ApplyCommandToFloorSelection(first_, kCmdUngroup, 0);
    // The count is three again because the members return to the floor and the group itself is
    // gone.
    EXPECT_EQ(Count(first_), 3);
    EXPECT_EQ(a->owner, nullptr);
    EXPECT_FALSE(IsAnySegmentSelected(a));
    EXPECT_FALSE(IsAnySegmentSelected(b));
}

TEST_F(ObjectCommandsTest, BringToFrontAndSendToBackUseTheShownLayers)
{
    // Hiding the top floor makes second_ the highest shown one, so that is where bringing to the
    // front must put the object.
    third_->shown = 0;
    DesignObject* keep = NewObject(kKindLine, second_);
    Point(keep, 0, 0, 0);
    DesignObject* front = NewObject(kKindLine, first_);
    Point(front, 0, 0, 1);
    ApplyCommandToSelection(first_, kCmdBringToFront, 0);
    EXPECT_EQ(Last(second_), front);
    EXPECT_EQ(front->floor, second_);
    // The deselection matters for the next step: a line still selected would be sent to the back
    // together with the other.
    EXPECT_FALSE(IsAnySegmentSelected(front));

    DesignObject* back = NewObject(kKindLine, second_);
    Point(back, 0, 0, 1);
    // Gives first_ an object to be placed before; on an empty floor, the front and the end of the
    // list would be the same.
    NewObject(kKindLine, first_);
    ApplyCommandToSelection(first_, kCmdSendToBack, 0);
    EXPECT_EQ(first_->firstObject, back);
    EXPECT_EQ(back->prev, nullptr);
    EXPECT_EQ(back->floor, first_);
    EXPECT_FALSE(IsAnySegmentSelected(back));
}

TEST_F(ObjectCommandsTest, CopyToTheFloorAboveLeavesASelectedCopyThere)
{
    first_->height = 100.0f;
    DesignObject* source = NewObject(kKindOpenPolyline, first_);
    Point(source, 3, 4, 1);
    source->elevation = 10.0f;

    ApplyCommandToFloorSelection(first_, kCmdCopyToFloorAbove, 0);
    ASSERT_EQ(Count(second_), 1);
    DesignObject* copy = second_->firstObject;
    EXPECT_TRUE(Holds(first_, source));
    // The selection passes from the source to the copy, so a following command acts on the copy.
    EXPECT_FALSE(IsAnySegmentSelected(source));
    EXPECT_FLOAT_EQ(source->elevation, 10.0f);
    EXPECT_TRUE(IsAnySegmentSelected(copy));
    // The copy rises by the height of the floor it leaves: 10 + 100.
    EXPECT_FLOAT_EQ(copy->elevation, 110.0f);
    EXPECT_FLOAT_EQ(copy->firstSegment->point[0], 3.0f);

    // Below the first floor there is none: nothing is copied or moved.
    SetSegmentsSelected(source, 1);
    // The source has to be selected again, since the copy above deselected it; otherwise these
    // commands would have nothing to act on.
    ApplyCommandToFloorSelection(first_, kCmdCopyToFloorBelow, 0);
    ApplyCommandToFloorSelection(first_, kCmdMoveToFloorBelow, 0);
    EXPECT_EQ(Count(first_), 1);
    EXPECT_EQ(Count(second_), 1);
    EXPECT_TRUE(Holds(first_, source));
}

TEST_F(ObjectCommandsTest, MoveToTheFloorBelowShiftsWallSpansByItsHeight)
{
    design_->workingFloor = second_;
    first_->height = 90.0f;
    DesignObject* wall = NewObject(kKindWall, second_);
    // The third point is unselected, so of the two spans only the first has both ends selected.
    ObjectSegment* p[3] = { Point(wall, 0, 0, 1), Point(wall, 10, 0, 1), Point(wall, 20, 0, 0) };
    for (ObjectSegment* s : p) s->baseElevation = 100.0f;
    wall->elevation = 100.0f;
    DesignObject* other = NewObject(kKindLine, second_);
    Point(other, 0, 0, 1);

    ApplyCommandToFloorSelection(second_, kCmdMoveToFloorBelow, 0);
    // The wall changes floor as a whole, even though just a part of it is selected.
    EXPECT_EQ(wall->floor, first_);
    EXPECT_EQ(other->floor, first_);
    EXPECT_EQ(Count(second_), 0);
    // Only the span between the two selected points goes down.
    EXPECT_FLOAT_EQ(p[0]->baseElevation, 10.0f);
    EXPECT_FLOAT_EQ(p[1]->baseElevation, 100.0f);
    // The wall's own elevation follows the lowest span, the smaller of 10 and 100.
    EXPECT_FLOAT_EQ(wall->elevation, 10.0f);
    EXPECT_FLOAT_EQ(other->elevation, settings_->workingElevation - 90.0f);
    EXPECT_FALSE(IsAnySegmentSelected(wall));
}

TEST_F(ObjectCommandsTest, SetElevationOnWallSpansAndLooseAttachments)
{
    DesignObject* wall = NewObject(kKindWall, first_);
    ObjectSegment* p[4] = { Point(wall, 0, 0, 1), Point(wall, 10, 0, 1), Point(wall, 20, 0, 1),
                            Point(wall, 30, 0, 0) };
    for (ObjectSegment* s : p) s->baseElevation = 5.0f;
    p[3]->baseElevation = 1.0f;   // the end of an open wall starts no span
    DesignObject* door = Child(wall, kKindDoor);
    Point(door, 25, 0, 1);
    // The door sits on the last span, which isn't raised because p[3] is unselected. Its elevation
    // is set through its own selected point.
    DoorWindowType* placement = Placement(door, p[2], p[3]);
    DesignObject* line = NewObject(kKindLine, first_);
    Point(line, 0, 0, 1);
    line->floatAboveTopography = 1;

    gElevationValue = 2.0f;   // feet
    ApplyCommandToSelection(first_, kCmdSetElevation, 0);
    // Two feet are stored as 24. The spans from p[0] and p[1] have both ends selected and take it.
    EXPECT_FLOAT_EQ(p[0]->baseElevation, 24.0f);
    EXPECT_FLOAT_EQ(p[1]->baseElevation, 24.0f);
    EXPECT_FLOAT_EQ(p[2]->baseElevation, 5.0f);
    EXPECT_FLOAT_EQ(p[3]->baseElevation, 1.0f);
    // The lowest of the span bases 24, 24 and 5. The 1 on p[3] doesn't count, since no span starts
    // there.
    EXPECT_FLOAT_EQ(wall->elevation, 5.0f);
    // A placement holds page units, so the 24 is converted, unlike the base of a wall span.
    EXPECT_FLOAT_EQ(placement->elevation, DesignToPageLength(24.0f, settings_, 0));
    EXPECT_FLOAT_EQ(line->elevation, 24.0f);
    // A fixed elevation ends floating above the topography.
    EXPECT_EQ(line->floatAboveTopography, 0);
}

TEST_F(ObjectCommandsTest, OnlyWallsAndCabinetsCannotFloat)
{
    DesignObject* wall = NewObject(kKindWall, first_);
    Point(wall, 0, 0, 1);
    DesignObject* plant = NewObject(kKindPlant, first_);
    Point(plant, 0, 0, 1);
    ApplyCommandToSelection(first_, kCmdFloatAboveTopography, 0);
    EXPECT_EQ(plant->floatAboveTopography, 1);
    EXPECT_EQ(wall->floatAboveTopography, 0);
    // The command doesn't stop at the refused wall: the plant is still set, and the global records
    // the refusal.
    EXPECT_EQ(gCannotFloat, 1);
    EXPECT_TRUE(Holds(first_, wall));

    gCannotFloat = 0;
    DesignObject* cabinet = NewObject(kKindGroup, first_);
    cabinet->subkind = kSubkindCabinetGroup;
    Point(Child(cabinet, kKindCabinet), 0, 0, 1);
    // With the wall out of the selection, the flag reset above can be raised again by the cabinet
    // group alone. The group is recognised by its subkind and selected through its child.
    SetSegmentsSelected(wall, 0);
    ApplyCommandToFloorSelection(first_, kCmdFloatAboveTopography, 0);
    EXPECT_EQ(cabinet->floatAboveTopography, 0);
    EXPECT_EQ(gCannotFloat, 1);
}

TEST_F(ObjectCommandsTest, ClearOnTheSelectionSparesPinnedObjects)
{
    DesignObject* gone = NewObject(kKindLine, first_);
    Point(gone, 0, 0, 1);
    DesignObject* pinned = NewObject(kKindLine, first_);
    Point(pinned, 0, 0, 1)->pinned = 1;
    ApplyCommandToSelection(first_, kCmdClear, 0);
    // The first line was freed, so the pinned one becomes the head of the list even though it is
    // selected too.
    EXPECT_EQ(first_->firstObject, pinned);
    EXPECT_EQ(pinned->next, nullptr);
}

}  // namespace
