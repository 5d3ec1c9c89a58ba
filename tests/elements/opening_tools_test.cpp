// Doors and windows placed on wall sections: where a drag puts an opening
// along its section, what the tools tell a user who presses beside a wall
// or on too short a section, and the tools and the Select slide on the
// real plan window with injected input.
#include <gtest/gtest.h>

#include "dialogs/dialogs.h"
#include "elements/elements.h"
#include "input/tool_drag_fixture.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/settings.h"
#include "ui/ui.h"
#include "panes/panes.h"
#include "plan/plan.h"
#include "support/design_fixture.h"
#include "support/gui.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class OpeningPlacementTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        floor_ = AddFloor();
        ASSERT_NE(floor_, nullptr);
        design_->workingFloor = floor_;
    }
    void TearDown() override { DropDesign(); }

    FloorLayer* floor_ = nullptr;
};

// Ends along a section from (0, 0) east, for an opening of the width with
// the cursor at x; the keep flags tell which end stays.
TEST_F(OpeningPlacementTest, TheOpeningEndsStayInsideTheSectionAndAtLeast18Wide)
{
    DesignObject* wall = MakeBlackObject(kKindWall, 0);
    ObjectSegment* a = LinkPoint(wall, 0, 0, 0);
    ObjectSegment* b = LinkPoint(wall, 40, 0, 0);
    Place(wall, floor_);
    struct Case {
        const char* name;
        float length, width, cursor;
        uint8_t keepFirst, keepSecond;
        float first, second;   // the ends before (for a dragged end) and after
        float wantFirst, wantSecond;
    } cases[] = {
        { "centred at 20 runs to the end", 40, 35, 20, 0, 0, 0, 0, 5, 40 },
        { "centred at 25 runs from the start", 40, 35, 25, 0, 0, 0, 0, 0, 35 },
        { "free in the middle", 200, 30, 100, 0, 0, 0, 0, 85, 115 },
        { "beyond the end", 200, 30, 260, 0, 0, 0, 0, 165, 195 },
        { "first end dragged", 200, 30, 60, 0, 1, 50, 80, 60, 80 },
        { "first end dragged onto the second", 200, 30, 79, 0, 1, 50, 80, 62, 80 },
        { "second end dragged", 200, 30, 120, 1, 0, 50, 80, 50, 120 },
        { "second end dragged onto the first", 200, 30, 52, 1, 0, 50, 80, 50, 68 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b->point[0] = c.length;
        const float size[2] = { c.width, 100 };
        float first[2] = { c.first, 0 }, second[2] = { c.second, 0 };
        ComputeOpeningEnds(a, b, size, 0, 0, c.length, c.cursor, 0, first, second, c.keepFirst,
                           c.keepSecond);
        EXPECT_NEAR(first[0], c.wantFirst, 1e-3);
        EXPECT_NEAR(second[0], c.wantSecond, 1e-3);
        EXPECT_NEAR(first[1], 0, 1e-3);
    }
}

// A click takes the swing when the leaf is 3 to 180 whole degrees from
// closed, either way, rounded to the nearest degree.
TEST(DoorSwingTest, ASwingWithin2DegreesOfClosedOrBeyondAHalfTurnIsRefused)
{
    struct Case {
        float degrees;
        bool taken;
    } cases[] = {
        { 0.0f, false },     { 2.49f, false },   { 2.5f, true },      { 3.0f, true },
        { 90.0f, true },     { 180.0f, true },   { 180.49f, true },   { 180.5f, false },
        { -2.49f, false },   { -2.5f, true },    { -2.9f, true },     { -3.4f, true },
        { -90.0f, true },    { -179.7f, true },  { -180.49f, true },  { -180.5f, false },
        { -270.0f, false },  { 359.0f, false },  { std::nanf(""), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(DoorSwingIsAccepted(c.degrees), c.taken);
    }
}

TEST_F(OpeningPlacementTest, PressesBesideAWallOrOnAShortSectionAreAnswered)
{
    DesignObject* wall = MakeBlackObject(kKindWall, 0);
    ObjectSegment* a = LinkPoint(wall, 0, 0, 0);
    ObjectSegment* b = LinkPoint(wall, 40, 0, 0);
    Place(wall, floor_);
    DesignObject* line = MakeBlackObject(kKindOpenPolyline, 0);
    ObjectSegment* la = LinkPoint(line, 0, 0, 100);
    ObjectSegment* lb = LinkPoint(line, 400, 0, 100);
    Place(line, floor_);
    settings_->viewKind = 2;

    auto hitOn = [](DesignObject* o, ObjectSegment* s, ObjectSegment* t) {
        HitRecord hit = {};
        hit.hit = 1;
        hit.edgeHit = 1;
        hit.object = o;
        hit.segmentA = s;
        hit.segmentB = t;
        return hit;
    };
    const float door36[2] = { 36, 160 };
    const float window36[3] = { 36, 112, 48 };
    struct Case {
        const char* name;
        bool door;
        HitRecord hit;
        std::vector<std::string> texts;
    } cases[] = {
        { "door on nothing", true, HitRecord{},
          { "Please click-and-drag on a wall section to place this door." } },
        { "window on nothing", false, HitRecord{},
          { "Please click-and-drag on a wall section to place this window." } },
        { "door on a line", true, hitOn(line, la, lb),
          { "Please click-and-drag on a wall section to place this door." } },
        { "window on a line", false, hitOn(line, la, lb), {} },
        // 40 - 5 is less than 36.
        { "door on a short section", true, hitOn(wall, a, b),
          { "The wall section is not wide enough for this door.  Please click-and-drag on a "
            "longer wall section to place this door." } },
        { "window on a short section", false, hitOn(wall, a, b),
          { "The wall section is not wide enough for this window.  Please click-and-drag on a "
            "longer wall section to place this window." } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::BoxAnswerer answerer(IDOK, gCaption);
        if (c.door) PlaceDoorOnWall(0, 0, 0, 1, c.hit, 0, door36);
        else PlaceWindowOnWall(0, 0, 0, 1, c.hit, 0, window36);
        EXPECT_EQ(answerer.Texts(), c.texts);
        EXPECT_EQ(wall->firstChild, nullptr);
    }
    // Only the press acts, and only in the plan orientation.
    {
        testing_support::BoxAnswerer answerer(IDOK, gCaption);
        PlaceDoorOnWall(0, 0, 0, 3, HitRecord{}, 0, door36);
        settings_->viewKind = 1;
        PlaceDoorOnWall(0, 0, 0, 1, hitOn(wall, a, b), 0, door36);
        EXPECT_EQ(answerer.Count(), 0u);
    }
}

// ---- on the real plan window ----------------------------------------------------

using input_testing::DrawnFeedback;
using input_testing::ToolDragTest;
using testing_support::InputScript;

// Where along the wall (z 100) an opening runs.
struct Span {
    int from, to;
};

class OpeningToolsDesktop : public ToolDragTest {
protected:
    // The opening's loop keeps the opening's ends to itself and draws them
    // as a thick inverting stroke along the wall: a step is awaited until
    // the stroke ends at the ends of `now` (it runs just inside them and
    // not 4 beyond them) and is gone where `was` lay apart from it.
    static void StrokeAlong(const DrawnFeedback& feedback, InputScript& script, Span now, Span was)
    {
        const int wall = 100;
        std::vector<POINT> on = { { now.from + 1, wall }, { now.to - 1, wall } };
        std::vector<POINT> off = { { now.from - 4, wall }, { now.to + 4, wall } };
        for (int x : { was.from + 4, was.to - 4 })
            if (x < now.from - 5 || x > now.to + 5) off.push_back({ x, wall });
        feedback.Shows(script, on, off, "the opening's stroke along the wall");
    }

    // A drag's steps awaited on the stroke at each span (the first at the
    // press).
    static ShownAt Strokes(const DrawnFeedback& feedback, std::vector<Span> spans)
    {
        return [feedback, spans](InputScript& script, size_t i) {
            StrokeAlong(feedback, script, spans[i], spans[i - 1]);
        };
    }

    // The plan as drawn before the next gesture.
    DrawnFeedback PlanBefore()
    {
        testing_support::Pump();
        DrawnFeedback feedback(plan_);
        EXPECT_TRUE(feedback.taken()) << "the plan could not be read";
        return feedback;
    }

    // A cased opening pressed and let go at 250 on a new wall: 60 wide
    // from 220 to 280. Null when it was not placed.
    DesignObject* PlaceCasedOpening()
    {
        DesignObject* wall = AddWall();
        if (!wall) return nullptr;
        settings_->doorStyle = kDoorCasedOpening;
        settings_->doorWidth = 30.0f;
        gCurrentTool = 7056;
        if (!Drag({ { 250, 100 } })) return nullptr;
        return wall->firstChild;
    }

    // A wall of the layout sheet along z 100 from x 100 to 400.
    DesignObject* AddWall()
    {
        DesignObject* wall = AddOutline(kKindWall, 0, { { 100, 100 }, { 400, 100 } });
        if (!wall) return nullptr;
        wall->lineWidth = 4.0f;
        wall->rotation = 96.0f;
        RebuildWall(wall);
        UpdateObjectBounds(wall);
        return wall;
    }
};

TEST_F(OpeningToolsDesktop, ADoorIsDraggedAlongTheWallAndSlidAndResizedByTheSelectTool)
{
    DesignObject* wall = AddWall();
    ASSERT_NE(nullptr, wall);
    // A cased opening: no swing to ask for. 30 inches: 60 page units.
    settings_->doorStyle = kDoorCasedOpening;
    settings_->doorWidth = 30.0f;
    gCurrentTool = 7056;
    // The tool follows the pointer along the wall in a loop of its own.
    ASSERT_TRUE(Drag({ { 200, 100 }, { 230, 100 }, { 250, 100 } },
                     Strokes(PlanBefore(), { { 170, 230 }, { 200, 260 }, { 220, 280 } })));
    DesignObject* door = wall->firstChild;
    ASSERT_NE(nullptr, door);
    EXPECT_EQ(kKindDoor, door->kind);
    EXPECT_EQ(wall, door->owner);
    // Centred where the cursor was let go: 150 along the section.
    ASSERT_EQ(2, CountPoints(door));
    EXPECT_NEAR(220.0f, Point(door, 0)->point[0], 1.0f);
    EXPECT_NEAR(280.0f, Point(door, 1)->point[0], 1.0f);
    EXPECT_EQ(100.0f, Point(door, 0)->point[2]);
    const DoorWindowType* record = (const DoorWindowType*)door->kindData;
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(kDoorCasedOpening, record->style);
    EXPECT_EQ(Point(wall, 0), record->startSegment);
    EXPECT_EQ(Point(wall, 1), record->endSegment);
    EXPECT_NEAR(150.0f, record->centreOffset, 1.0f);
    EXPECT_NEAR(150.0f, record->endOffset, 1.0f);
    EXPECT_FLOAT_EQ(60.0f, record->width);
    EXPECT_NE(nullptr, record->model);
    EXPECT_EQ(nullptr, door->next);

    // The Select tool slides it by its edge: the grabbed point keeps its
    // distance to the cursor.
    // The slide takes the mouse at the press, without the plan's capture.
    gCurrentTool = 200;
    const DrawnFeedback slid = PlanBefore();
    InputScript script;
    script.SetFocusWindow(frame_);
    script.MoveTo(plan_, 240, 100).LeftDown();
    script.MoveTo(plan_, 255, 100);
    StrokeAlong(slid, script, { 235, 295 }, { 220, 280 });
    script.MoveTo(plan_, 270, 100);
    StrokeAlong(slid, script, { 250, 310 }, { 235, 295 });
    script.MoveTo(plan_, 300, 100);
    StrokeAlong(slid, script, { 280, 340 }, { 250, 310 });
    script.LeftUp().WaitForNoCapture();
    ASSERT_TRUE(script.Run()) << script.failure();
    ASSERT_EQ(door, wall->firstChild);
    EXPECT_NEAR(280.0f, Point(door, 0)->point[0], 1.0f);
    EXPECT_NEAR(340.0f, Point(door, 1)->point[0], 1.0f);
    EXPECT_NEAR(210.0f, record->centreOffset, 1.0f);
    EXPECT_FLOAT_EQ(60.0f, record->width);

    // A press on its second end resizes it: the first end stays, the
    // second follows the cursor, and no nearer than 18 to the first.
    struct Resize {
        int from, to;
        float second, width;
    } resizes[] = { { 340, 380, 380, 100 }, { 380, 285, 298, 18 } };
    for (const Resize& r : resizes) {
        SCOPED_TRACE(r.to);
        const DrawnFeedback resized = PlanBefore();
        const int middle = (r.from + r.to) / 2;
        const int narrowest = 280 + 18;
        InputScript resize;
        resize.SetFocusWindow(frame_);
        resize.MoveTo(plan_, r.from, 100).LeftDown();
        resize.MoveTo(plan_, middle, 100);
        StrokeAlong(resized, resize, { 280, std::max(middle, narrowest) }, { 280, r.from });
        resize.MoveTo(plan_, r.to, 100);
        StrokeAlong(resized, resize, { 280, std::max(r.to, narrowest) },
                    { 280, std::max(middle, narrowest) });
        resize.LeftUp().WaitForNoCapture();
        ASSERT_TRUE(resize.Run()) << resize.failure();
        ASSERT_EQ(door, wall->firstChild);
        EXPECT_NEAR(280.0f, Point(door, 0)->point[0], 1.0f);
        EXPECT_NEAR(r.second, Point(door, 1)->point[0], 1.0f);
        EXPECT_NEAR(r.width, record->width, 1.0f);
        EXPECT_NEAR(180.0f + r.width / 2.0f, record->centreOffset, 1.0f);
        EXPECT_EQ(100.0f, Point(door, 1)->point[2]);
    }
}

// A hinged door placed by a drag asks for its swing: the end nearer the
// cursor hinges, and the click sets the side and the angle from the closed
// leaf to the cursor; a click with the leaf within 2 degrees of closed
// leaves the door closed. The wall runs along z 100; each door is 60 wide.
TEST_F(OpeningToolsDesktop, AHingedDoorTakesItsSwingFromTheClickAfterTheDrag)
{
    DesignObject* wall = AddWall();
    ASSERT_NE(nullptr, wall);
    // The Door tool is chosen by a click on its button, which sets the
    // hinged style and the width of 30 inches (60 page units).
    settings_->doorStyle = kDoorCasedOpening;
    settings_->doorWidth = 12.0f;
    HWND doorButton = ChooseToolByButton(7057);
    ASSERT_NE(nullptr, doorButton);
    ASSERT_EQ(7057, gCurrentTool);
    EXPECT_EQ(doorButton, gCurrentToolButton);
    EXPECT_EQ(kDoorHinged, settings_->doorStyle);
    EXPECT_FLOAT_EQ(30.0f, settings_->doorWidth);
    struct Case {
        const char* name;
        int pressX, releaseX;     // along the wall
        POINT swingTo;            // where the swing is clicked
        uint8_t hingeFlag;
        int16_t side;
        float angle;              // radians
    } cases[] = {
        // Hinged at the first end (220, 100); the cursor 10 along, 40 below:
        // the leaf turns from east to 75.96 degrees below, the long way
        // round in the plan's angles (284.04 degrees, not normalised).
        { "swung", 200, 250, { 230, 140 }, 1, 0, 4.9574f },
        // Hinged at the first end (320, 100); the cursor 25 along and 1
        // below turns the leaf 2.29 degrees: no swing.
        { "nearly closed", 340, 350, { 345, 101 }, 0, 0, 0.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gToolInput.modifierFlags = 0;
        const DrawnFeedback placed = PlanBefore();
        const int middle = (c.pressX + c.releaseX) / 2;
        size_t doors = 0;
        for (DesignObject* o = wall->firstChild; o; o = o->next) doors++;
        InputScript script;
        script.SetFocusWindow(frame_);
        script.MoveTo(plan_, c.pressX, 100).LeftDown().WaitForCapture(plan_);
        script.MoveTo(plan_, middle, 100);
        StrokeAlong(placed, script, { middle - 30, middle + 30 }, { c.pressX - 30, c.pressX + 30 });
        script.MoveTo(plan_, c.releaseX, 100);
        StrokeAlong(placed, script, { c.releaseX - 30, c.releaseX + 30 },
                    { middle - 30, middle + 30 });
        // The drag ends with the door made; the swing is asked for while the
        // plan still holds the mouse, and the gesture ends with the click,
        // which takes the swing where it is made.
        script.LeftUp();
        script.WaitUntil(
            [wall, doors] {
                size_t now = 0;
                for (DesignObject* o = wall->firstChild; o; o = o->next) now++;
                return now == doors + 1;
            },
            "the door made at the release");
        script.MoveTo(plan_, c.swingTo.x, c.swingTo.y);
        script.LeftDown().LeftUp().WaitForNoCapture();
        ASSERT_TRUE(script.Run()) << script.failure();

        DesignObject* door = wall->firstChild;
        while (door && door->next) door = door->next;
        ASSERT_NE(nullptr, door);
        ASSERT_EQ(kKindDoor, door->kind);
        const DoorWindowType* record = (const DoorWindowType*)door->kindData;
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(kDoorHinged, record->style);
        ASSERT_EQ(2, CountPoints(door));
        EXPECT_NEAR(c.releaseX - 30.0f, Point(door, 0)->point[0], 1.0f);
        EXPECT_NEAR(c.releaseX + 30.0f, Point(door, 1)->point[0], 1.0f);
        EXPECT_EQ(c.hingeFlag, record->flipped);
        EXPECT_EQ(c.side, record->swingFlags);
        EXPECT_NEAR(c.angle, record->swingAngle, 0.02);
        // The rest of the record and the object as the tool makes them: 80
        // inches high at the floor, one grille column, the trim of 3 inches;
        // the door colour, no fill, the stain finish, on the floor plan.
        EXPECT_FLOAT_EQ(160.0f, record->height);
        EXPECT_FLOAT_EQ(0.0f, record->elevation);
        EXPECT_EQ(1, record->verticalBars);
        EXPECT_EQ(0, record->horizontalBars);
        EXPECT_FLOAT_EQ(3.0f, record->trimWidth);
        EXPECT_EQ(wall, door->owner);
        EXPECT_EQ(2218, door->material);
        EXPECT_EQ(kPlanFloor, door->planMask & kPlanFloor);
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(settings_->doorColor[k], door->penColor[k]);
            EXPECT_EQ(65535, door->fillColor[k]);
        }
        // The door's model is built with the swing it took.
        EXPECT_NE(nullptr, record->model);
        EXPECT_EQ(nullptr, GetCapture());
    }
    // Both doors stand on the wall, one behind the other.
    ASSERT_NE(nullptr, wall->firstChild);
    EXPECT_NE(nullptr, wall->firstChild->next);
    DestroyWindow(doorButton);
}

// A user who presses on an opening and moves on before the slide begins:
// the grabbed point still keeps its distance to the cursor over the whole
// way, as the slide starts where the opening was pressed.
TEST_F(OpeningToolsDesktop, TheSlideStartsWhereTheOpeningWasPressed)
{
    DesignObject* door = PlaceCasedOpening();
    ASSERT_NE(nullptr, door);
    gCurrentTool = 200;
    const DrawnFeedback slid = PlanBefore();
    bool ran = false;
    InputScript script;
    {
        // Pressed 10 left of the middle, the pointer is 30 on as the press
        // is taken: the opening follows it with its middle 10 right of it,
        // from 250 to 310 (a slide from the pointer's point would leave it
        // where it was). The script moves the pointer no further: Wine can
        // put it back to the hook's point after a move of another thread.
        input_testing::PointerGoesOnAtPress goesOn(
            testing_support::ClientPointOnScreen(plan_, 270, 100), [] { return true; });
        ASSERT_TRUE(goesOn.hooked());
        script.SetFocusWindow(frame_);
        script.MoveTo(plan_, 240, 100).LeftDown();
        StrokeAlong(slid, script, { 250, 310 }, { 220, 280 });
        // Let go where the pointer went.
        script.MoveTo(plan_, 270, 100).LeftUp().WaitForNoCapture();
        ran = script.Run();
    }
    ASSERT_TRUE(ran) << script.failure();
    EXPECT_NEAR(250.0f, Point(door, 0)->point[0], 1.0f);
    EXPECT_NEAR(310.0f, Point(door, 1)->point[0], 1.0f);
}

// With a coarse snap grid a door still slides by whole inches, and the grid
// shown keeps its spacing all the while: the slide takes the snap grid
// down to an inch for its time only. Grabbed 10 left of its middle and
// let go 30 on, the door runs from 250 to 310, off the grid of 24 inches
// (48 page units).
TEST_F(OpeningToolsDesktop, ADoorSlidesOffACoarseSnapGridAndTheShownGridStays)
{
    DesignObject* door = PlaceCasedOpening();
    ASSERT_NE(nullptr, door);
    settings_->snapToGrid = 1;
    settings_->snapSpacingX = settings_->snapSpacingZ = 24.0f;
    const float shownX = settings_->gridSpacingX, shownZ = settings_->gridSpacingZ;
    ASSERT_NE(1.0f, shownX);
    gCurrentTool = 200;
    const DrawnFeedback slid = PlanBefore();
    const DesignSettings* settings = settings_;
    InputScript script;
    script.SetFocusWindow(frame_);
    script.MoveTo(plan_, 240, 100).LeftDown();
    script.MoveTo(plan_, 255, 100);
    StrokeAlong(slid, script, { 235, 295 }, { 220, 280 });
    script.WaitUntil(
        [settings, shownX, shownZ] {
            const volatile DesignSettings* s = settings;
            return s->gridSpacingX == shownX && s->gridSpacingZ == shownZ
                   && s->snapSpacingX == 1.0f && s->snapSpacingZ == 1.0f;
        },
        "the grid shown as it was and the snap grid an inch while the door slides");
    script.MoveTo(plan_, 270, 100);
    StrokeAlong(slid, script, { 250, 310 }, { 235, 295 });
    script.LeftUp().WaitForNoCapture();
    ASSERT_TRUE(script.Run()) << script.failure();
    EXPECT_NEAR(250.0f, Point(door, 0)->point[0], 1.0f);
    EXPECT_NEAR(310.0f, Point(door, 1)->point[0], 1.0f);
    EXPECT_EQ(shownX, settings_->gridSpacingX);
    EXPECT_EQ(shownZ, settings_->gridSpacingZ);
    EXPECT_EQ(24.0f, settings_->snapSpacingX);
    EXPECT_EQ(24.0f, settings_->snapSpacingZ);
}

// A click that the swing's loop takes after the pointer has gone on (a
// quick click and move while the swing is drawn) sets the swing where it
// was made. The click at (230, 140) and the pointer then at (270, 60) are
// in the queue before the loop begins: a swing from the pointer would hinge
// at the other end.
TEST_F(OpeningToolsDesktop, TheSwingIsTakenWhereTheClickWasMade)
{
    DesignObject* door = PlaceCasedOpening();
    ASSERT_NE(nullptr, door);
    DoorWindowType* record = (DoorWindowType*)door->kindData;
    ASSERT_NE(nullptr, record);
    const POINT click = testing_support::ClientPointOnScreen(plan_, 230, 140);
    const POINT after = testing_support::ClientPointOnScreen(plan_, 270, 60);
    ASSERT_TRUE(SetCursorPos(click.x, click.y));
    INPUT press[2] = {};
    press[0].type = press[1].type = INPUT_MOUSE;
    press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ASSERT_EQ(2u, SendInput(2, press, sizeof(INPUT)));
    ASSERT_TRUE(SetCursorPos(after.x, after.y));
    gToolInput.modifierFlags = 0;
    PickDoorSwing(door);
    testing_support::Pump();
    EXPECT_EQ(1, record->flipped);
    EXPECT_EQ(0, record->swingFlags);
    EXPECT_NEAR(4.9574f, record->swingAngle, 0.02);
}

// The Window tool, chosen by its button, places a window where the drag
// along the wall ends: 36 by 56 inches at 24 above the floor (72, 112 and
// 48 page units), the design's style and grille, and the side flag from
// the Window Properties dialog's last "Flip Horizontally". No swing is
// asked: the gesture ends at the release.
TEST_F(OpeningToolsDesktop, TheWindowToolPlacesAWindowWhereTheDragAlongTheWallEnds)
{
    DesignObject* wall = AddWall();
    ASSERT_NE(nullptr, wall);
    settings_->windowWidth = 20.0f;
    // The settings' grille as a file may bring it: beyond the 4 bars the
    // window dialog gives across, within them down.
    settings_->windowGrilleColumns = 9;
    settings_->windowGrilleRows = 3;
    HWND windowButton = ChooseToolByButton(7058);
    ASSERT_NE(nullptr, windowButton);
    const uint8_t flipH = gWindowFlipH, flipV = gWindowFlipV;
    gWindowFlipH = 1;
    gWindowFlipV = 0;
    EXPECT_EQ(7058, gCurrentTool);
    EXPECT_FLOAT_EQ(36.0f, settings_->windowWidth);
    // The tool follows the pointer along the wall in a loop of its own.
    const bool dragged = Drag({ { 300, 100 }, { 280, 100 }, { 250, 100 } },
                              Strokes(PlanBefore(), { { 264, 336 }, { 244, 316 }, { 214, 286 } }));
    gWindowFlipH = flipH;
    gWindowFlipV = flipV;
    DestroyWindow(windowButton);
    ASSERT_TRUE(dragged);

    DesignObject* window = wall->firstChild;
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(nullptr, window->next);
    EXPECT_EQ(kKindWindow, window->kind);
    EXPECT_EQ(wall, window->owner);
    ASSERT_EQ(2, CountPoints(window));
    EXPECT_NEAR(214.0f, Point(window, 0)->point[0], 1.0f);
    EXPECT_NEAR(286.0f, Point(window, 1)->point[0], 1.0f);
    EXPECT_EQ(100.0f, Point(window, 1)->point[2]);
    const DoorWindowType* record = (const DoorWindowType*)window->kindData;
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(kKindWindow, record->kind);
    EXPECT_EQ(settings_->windowStyle, record->style);
    EXPECT_EQ(Point(wall, 0), record->startSegment);
    EXPECT_EQ(Point(wall, 1), record->endSegment);
    EXPECT_NEAR(150.0f, record->centreOffset, 1.0f);
    EXPECT_NEAR(150.0f, record->endOffset, 1.0f);
    EXPECT_FLOAT_EQ(72.0f, record->width);
    EXPECT_FLOAT_EQ(112.0f, record->height);
    EXPECT_FLOAT_EQ(48.0f, record->elevation);
    EXPECT_EQ(1, record->flipped);
    EXPECT_EQ(0, record->swingFlags);
    EXPECT_FLOAT_EQ(0.0f, record->swingAngle);
    EXPECT_EQ(kMostGrilleBars, record->verticalBars);
    EXPECT_EQ(3, record->horizontalBars);
    EXPECT_FLOAT_EQ(3.0f, record->trimWidth);
    EXPECT_NE(nullptr, record->model);
    EXPECT_EQ(2218, window->material);
    for (int k = 0; k < 3; k++) EXPECT_EQ(settings_->windowColor[k], window->penColor[k]);
}

TEST_F(OpeningToolsDesktop, AWindowPressedBesideEveryWallIsAnsweredAndNothingIsMade)
{
    DesignObject* wall = AddWall();
    ASSERT_NE(nullptr, wall);
    gCurrentTool = 7058;
    testing_support::BoxAnswerer answerer(IDOK, gCaption);
    ASSERT_TRUE(Drag({ { 200, 300 }, { 230, 300 }, { 250, 300 } }));
    ASSERT_TRUE(answerer.WaitForBoxes(1));
    EXPECT_EQ(answerer.Texts(), std::vector<std::string>{ "Please click-and-drag on a wall "
                                                          "section to place this window." });
    EXPECT_EQ(nullptr, wall->firstChild);
}

}  // namespace
