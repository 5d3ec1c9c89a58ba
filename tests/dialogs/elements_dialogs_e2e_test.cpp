// The building elements' dialogs in the running program: a stand-in host
// starts the real Sheetwright on the sample house with a wall, a staircase,
// a railing, a deck and a floor with a cutout on the sheet. The plan shows
// them; a double-click on the staircase opens Staircase Properties, where a
// new riser height is typed; a right click on the wall offers Wall Segment
// Properties..., whose dialog takes a new top shape and base height; the
// deck's menu inserts steps, whose own dialog a double-click opens. The
// host reads the values back from the sheet kept at File > Exit. Real input
// reaches the program, so the suite has the desktop to itself.
#include "dialogs/running_program.h"
#include "support/dialog_driver.h"
#include "support/injected_input.h"

#include "resource.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

namespace sample = sample_exchange;
using dialog_testing::FindSheetObject;
using sample_exchange::WriteBack;
using testing_support::DialogDriver;
using testing_support::InputScript;
using testing_support::ScreenImage;

// The items of the object menus: a wall's Cut, Copy, Paste, Clear, Move...,
// Rotate..., its properties, then Wall Segment Properties...; a deck's
// eleventh is Insert Steps (after its square footage, height, handrail and
// skirt trim).
const int kWallSegmentItem = 8;
const int kInsertStepsItem = 11;
const DWORD kMenuTimeout = 30000;

// A point of the sheet (page units).
struct SheetPoint {
    float x, z;
};

// The staircase's line, 90 page units past its first point: on its treads
// (its run at 8-inch risers is 180 units from there).
const SheetPoint kOnStairs = { sample::kSheetStair[0] + 90.0f, sample::kSheetStair[1] };
const SheetPoint kWallMiddle = { (sample::kSheetWall[0] + sample::kSheetWall[2]) / 2,
                                 sample::kSheetWall[1] };
// The middle of the deck's last side (from its fourth corner back to its
// first: the left side).
const SheetPoint kDeckSide = { sample::kSheetDeck[0],
                               (sample::kSheetDeck[1] + sample::kSheetDeck[3]) / 2 };

class ElementsDialogsEndToEndDesktop : public dialog_testing::RunningProgramTest {
protected:
    ElementsDialogsEndToEndDesktop() { options_.sheetElements = true; }

    POINT At(const SheetPoint& p) const { return RunningProgramTest::At(p.x, p.z); }

    // Ink within two pixels of the plan window's point.
    static bool InkNear(const ScreenImage& image, POINT p)
    {
        for (int y = p.y - 2; y <= p.y + 2; y++)
            for (int x = p.x - 2; x <= p.x + 2; x++)
                if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && image.Ink(x, y))
                    return true;
        return false;
    }

    // How far the ink of the staircase reaches along its line from its
    // first point, in pixels.
    int StairReach(const ScreenImage& image) const
    {
        const float* stair = sample::kSheetStair;
        const POINT start = RunningProgramTest::At(stair[0], stair[1]);
        const POINT end = RunningProgramTest::At(stair[2], stair[3]);
        int reach = 0;
        for (int x = start.x; x <= end.x && x < image.width(); x++) {
            bool ink = false;
            for (int y = start.y - 1; y <= start.y + 1; y++)
                ink = ink || (y >= 0 && y < image.height() && image.Ink(x, y));
            if (ink) reach = x - start.x;
        }
        return reach;
    }

    // The staircase's run on the screen for a riser height: a tread for
    // each whole riser of its storey, at the sheet's scale (72 page units
    // to the inch of paper).
    float StairRun(float riser) const
    {
        const float treads = std::trunc(sample::kWallHeight / riser);
        const float units = treads * sample::kTreadWidth * 72.0f / sample::kPlanScaleRatio;
        const float scale = (float)(planBox_.right - planBox_.left)
            / (sample::kPlanBoxRect[3] - sample::kPlanBoxRect[1]);
        return units * scale;
    }

    // A right click at the point, then, once the program shows its menu,
    // the item at `position` (counted from 1, the separators left out)
    // chosen by the keys. The menu belongs to the program, whose items this
    // process cannot read: the dialog the item opens tells it.
    bool ChooseFromObjectMenu(POINT at, int position)
    {
        InputScript right;
        right.RightClick(plan_, at.x, at.y);
        EXPECT_TRUE(right.Run()) << right.failure();
        const DWORD process = host_->processId();
        if (!testing_support::PumpUntil(
                [&] { return testing_support::FindProcessWindow(process, "#32768") != nullptr; },
                kMenuTimeout))
            return false;
        InputScript keys;
        keys.SetKeysProcess(process);
        for (int i = 0; i < position; i++) keys.Key(VK_DOWN);
        keys.Key(VK_RETURN);
        EXPECT_TRUE(keys.Run()) << keys.failure();
        return true;
    }
};

TEST_F(ElementsDialogsEndToEndDesktop, TheSheetsElementsShowAndTakeWhatIsTypedIntoTheirDialogs)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const DWORD process = host_->processId();

    // Each element draws where its points lie on the sheet.
    const float* railing = sample::kSheetRailing;
    const float* floor = sample::kSheetFloor;
    const float* cutout = sample::kSheetCutout;
    const std::vector<std::pair<const char*, SheetPoint>> shown = {
        { "wall", kWallMiddle },
        { "staircase", kOnStairs },
        { "railing", { (railing[0] + railing[2]) / 2, railing[1] } },
        { "deck", kDeckSide },
        { "floor", { (floor[0] + floor[2]) / 2, floor[1] } },
        { "cutout", { (cutout[0] + cutout[2]) / 2, cutout[3] } },
    };
    ScreenImage sheet;
    const char* missing = nullptr;
    testing_support::PumpUntil(
        [&] {
            missing = "the plan window";
            if (!sheet.Capture(plan_)) return false;
            missing = nullptr;
            for (const auto& element : shown)
                if (!missing && !InkNear(sheet, At(element.second))) missing = element.first;
            return missing == nullptr;
        },
        dialog_testing::kProgramPaintTimeout);
    ASSERT_EQ(nullptr, missing) << "no ink where the sheet's " << missing << " lies";
    // Its treads, 12 of them, as long as the run of 8-inch risers.
    const int reachBefore = StairReach(sheet);
    EXPECT_NEAR(StairRun(sample::kRiserHeight), reachBefore, 1.5f);

    // The staircase: a double-click on its treads; a riser of 6 inches.
    DialogDriver stairs("Staircase Properties", process);
    stairs.Look().Type(IDC_STAIR_RISER, "6").Ok();
    stairs.Start();
    const POINT onStairs = At(kOnStairs);
    InputScript twice;
    twice.DoubleClick(plan_, onStairs.x, onStairs.y);
    ASSERT_TRUE(twice.Run()) << twice.failure();
    ASSERT_TRUE(stairs.Finish()) << stairs.failure();
    EXPECT_EQ('8', stairs.Seen().Text(IDC_STAIR_RISER)[0]) << stairs.Seen().Text(IDC_STAIR_RISER);
    EXPECT_TRUE(stairs.Seen().Checked(IDC_STAIR_LEFT_RAILS));
    EXPECT_FALSE(stairs.Seen().Checked(IDC_STAIR_RIGHT_RAILS));
    EXPECT_TRUE(stairs.Seen().Checked(IDC_STAIR_SKIRT_WALLS));
    EXPECT_FALSE(stairs.Seen().Checked(IDC_STAIR_OPEN_STEPS));
    // 16 risers in place of 12: the treads reach further along the line,
    // once a click on the empty sheet took the selection's marks away.
    const POINT empty = RunningProgramTest::At(0.0f, 4500.0f);
    InputScript away;
    away.LeftClick(plan_, empty.x, empty.y);
    ASSERT_TRUE(away.Run()) << away.failure();
    int reachAfter = reachBefore;
    testing_support::PumpUntil(
        [&] {
            ScreenImage image;
            if (image.Capture(plan_)) reachAfter = StairReach(image);
            return std::fabs(reachAfter - StairRun(6.0f)) <= 1.5f;
        },
        dialog_testing::kProgramPaintTimeout);
    EXPECT_NEAR(StairRun(6.0f), reachAfter, 1.5f)
        << "the staircase was not drawn again with its new risers";

    // The wall: a right click on it offers its segment's properties; a
    // third top shape with its pitch of 6 on a base of 10 feet.
    DialogDriver segment("Wall Segment Properties", process);
    segment.Look().Click(IDC_SEGMENT_SHAPE_FIRST + 2).Type(IDC_SEGMENT_A, "6");
    segment.Type(IDC_SEGMENT_BASE, "10'").Ok();
    segment.Start();
    ASSERT_TRUE(ChooseFromObjectMenu(At(kWallMiddle), kWallSegmentItem)) << "no menu on the wall";
    ASSERT_TRUE(segment.Finish()) << segment.failure();
    EXPECT_EQ(IDC_SEGMENT_SHAPE_FIRST, segment.Seen().CheckedAmong(50, 61));
    EXPECT_FALSE(segment.Seen().Visible(IDC_SEGMENT_A));

    // The deck: steps inserted on its side from its menu, then their own
    // dialog opened by a double-click on them.
    ASSERT_TRUE(ChooseFromObjectMenu(At(kDeckSide), kInsertStepsItem)) << "no menu on the deck";
    DialogDriver steps("Deck Step Properties...", process);
    steps.Look().Cancel();
    steps.Start();
    const POINT onSteps = At(kDeckSide);
    InputScript again;
    again.DoubleClick(plan_, onSteps.x, onSteps.y);
    ASSERT_TRUE(again.Run()) << again.failure();
    ASSERT_TRUE(steps.Finish()) << steps.failure();
    EXPECT_FALSE(steps.Seen().Text(IDC_DECK_STEP_WIDTH).empty());

    const WriteBack back = ExitKeepingTheSheet();
    ASSERT_TRUE(back.complete);
    const WriteBack::SheetObject* staircase = FindSheetObject(back, 38);
    const WriteBack::SheetObject* wall = FindSheetObject(back, 12);
    ASSERT_TRUE(staircase && wall);
    EXPECT_EQ(6.0f, staircase->dims[0]);
    EXPECT_EQ(sample::kStairWidth, staircase->rotation);
    EXPECT_EQ(sample::kTreadWidth, staircase->dims[1]);
    ASSERT_EQ(2u, wall->shapes.size());
    EXPECT_EQ(2, wall->shapes[0]);
    EXPECT_EQ(120.0f, wall->baseHeights[0]);
    EXPECT_EQ(6.0f, wall->pitches[0]);
    // The sheet's other elements came through.
    for (int16_t kind : { 45, 51, 13, 48 }) EXPECT_NE(nullptr, FindSheetObject(back, kind)) << kind;
}

}  // namespace
