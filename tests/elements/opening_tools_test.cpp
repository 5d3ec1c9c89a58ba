// Doors and windows placed on wall sections: where a drag puts an opening
// along its section, what the tools tell a user who presses beside a wall
// or on too short a section, and the tools and the Select slide on the
// real plan window with injected input.
#include <gtest/gtest.h>

#include "elements/elements.h"
#include "input/tool_drag_fixture.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/settings.h"
#include "model/ui_services.h"
#include "plan/plan.h"
#include "support/design_fixture.h"
#include "support/gui.h"

#include <cmath>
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

using input_testing::ToolDragTest;

class OpeningToolsDesktop : public ToolDragTest {
protected:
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

TEST_F(OpeningToolsDesktop, ADoorIsDraggedAlongTheWallAndSlidByTheSelectTool)
{
    DesignObject* wall = AddWall();
    ASSERT_NE(nullptr, wall);
    // A cased opening: no swing to ask for. 30 inches: 60 page units.
    settings_->doorStyle = kDoorCasedOpening;
    settings_->doorWidth = 30.0f;
    gCurrentTool = 7056;
    ASSERT_TRUE(Drag({ { 200, 100 }, { 230, 100 }, { 250, 100 } }));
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
    testing_support::InputScript script;
    script.SetFocusWindow(frame_);
    script.MoveTo(plan_, 240, 100).LeftDown();
    script.MoveTo(plan_, 255, 100).WaitForLoopTurns();
    script.MoveTo(plan_, 270, 100).WaitForLoopTurns();
    script.MoveTo(plan_, 300, 100).WaitForLoopTurns();
    script.LeftUp().WaitForNoCapture();
    ASSERT_TRUE(script.Run()) << script.failure();
    ASSERT_EQ(door, wall->firstChild);
    EXPECT_NEAR(280.0f, Point(door, 0)->point[0], 1.0f);
    EXPECT_NEAR(340.0f, Point(door, 1)->point[0], 1.0f);
    EXPECT_NEAR(210.0f, record->centreOffset, 1.0f);
    EXPECT_FLOAT_EQ(60.0f, record->width);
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
