// The staircase and railing dialogs, on the tool defaults from the frame's
// commands and on a placed staircase or railing from a double-click, and
// the wall segment dialog from the wall's context menu: its shape table,
// its checks with their messages, and the values written back.
#include "dialog_fixture.h"

#include "elements/elements.h"
#include "scene/scene.h"
#include "support/gui.h"

#include <string>
#include <vector>

namespace {

using namespace dialog_testing;
using testing_support::BoxAnswerer;

// Fixture for tests that drive a dialog from outside. A test puts a staircase, railing or wall on
// the sheet, lines up steps on a DialogDriver, and then opens the dialog inside Run, where those
// steps are carried out. Only after Run are the recorded looks, the object's fields, the settings
// and the undo history compared, so steps must be lined up before Run and looks read after it.
class StairsSegmentTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so this check keeps
        // the lines below from using settings_ after a failed setup.
        if (HasFatalFailure()) return;
        // The typed lengths count on this unit system: the tests expect "9'" to be read as 108 and
        // "7 3/4" as 7.75.
        settings_->unitSystem = 3;
        settings_->planScaleRatio = 36.0f;
    }

    // A straight staircase of the sheet from (100, 200) to (300, 200).
    DesignObject* Staircase()
    {
        DesignObject* stair = NewSheetObject(kKindStaircase, 0);
        if (!stair) return nullptr;
        stair->subkind = kSubkindStraightStaircase;
        AddPoint(stair, 100, 200);
        AddPoint(stair, 300, 200);
        // A staircase keeps its sizes in general fields: the dialog shows rotation as the width
        // (40), dims[0] as the riser (7.5) and dims[3] as the height (90).
        stair->rotation = 40.0f;
        stair->dims[0] = 7.5f;
        stair->dims[1] = 11.0f;
        stair->dims[2] = 34.0f;
        stair->dims[3] = 90.0f;
        // A flag that is neither 0 nor 1: the left rails box must still open checked for it.
        stair->alignment = 5;
        stair->auxValue = 0;
        stair->faceFlag = 1;
        stair->plantAge = 0.5f;
        AddObjectToLayer(stair, design_->workingFloor);
        // Comes after the points are in place. The tests then reach the staircase by a
        // double-click on its midpoint, (200, 200).
        UpdateObjectBounds(stair);
        return stair;
    }

    // The wall's context-menu entry for the span from its first point.
    void SegmentEntry(DesignObject* wall)
    {
        HitRecord hit = {};
        hit.hit = 1;
        hit.object = wall;
        hit.edgeHit = 1;
        // The span runs from the wall's first point to the next one, so the wall needs at least
        // one point. The tests read the results from this same first segment.
        hit.segmentA = wall->firstSegment;
        hit.segmentB = wall->firstSegment->next;
        RunObjectMenuCommand(wall, &hit, settings_, 10001);
    }
};

TEST_F(StairsSegmentTest, DoubleClickedStaircaseTakesTheDialogsValues)
{
    DesignObject* stair = Staircase();
    ASSERT_NE(nullptr, stair);
    // Defaults that differ from the staircase's own 40 and 7.5, so a dialog filled from the
    // defaults would fail the comparisons below.
    settings_->staircaseWidth = 48.0f;
    settings_->riserHeight = 7.0f;
    // Taken after the two assignments above, so that ChangedOffsets reports only what the dialog
    // itself changes.
    const std::vector<uint8_t> before = SettingsBytes();
    ClearUndoHistory();
    DialogDriver driver("Staircase Properties");
    // Look comes before any typing and therefore records the values the dialog opened with.
    driver.Look()
        .SetText(IDC_STAIR_RISER, "7 3/4")
        .SetText(IDC_STAIR_HEIGHT, "9'")
        .Click(IDC_STAIR_RIGHT_RAILS)
        .Click(IDC_STAIR_OPEN_STEPS)
        .Ok();
    ASSERT_TRUE(driver.Run([&] { DoubleClick(200, 200); })) << driver.failure();
    const DialogLook& look = driver.Seen();
    EXPECT_EQ(LengthText(90.0f), look.Text(IDC_STAIR_HEIGHT));
    EXPECT_EQ(LengthText(40.0f), look.Text(IDC_STAIR_WIDTH));
    EXPECT_EQ(LengthText(7.5f), look.Text(IDC_STAIR_RISER));
    EXPECT_TRUE(look.Checked(IDC_STAIR_LEFT_RAILS));
    EXPECT_FALSE(look.Checked(IDC_STAIR_RIGHT_RAILS));
    EXPECT_TRUE(look.Checked(IDC_STAIR_SKIRT_WALLS));
    // Only exactly 0 counts as open steps.
    EXPECT_FALSE(look.Checked(IDC_STAIR_OPEN_STEPS));

    // "7 3/4" gives 7.75 and "9'" gives 9 x 12 = 108. The width was not typed and stays 40.
    EXPECT_EQ(7.75f, stair->dims[0]);
    EXPECT_EQ(108.0f, stair->dims[3]);
    EXPECT_EQ(40.0f, stair->rotation);
    // The left rails box was not clicked, yet its 5 comes back as a plain 1; the click on the
    // right rails turned auxValue from 0 to 1.
    EXPECT_EQ(1, stair->alignment);
    EXPECT_EQ(1, stair->auxValue);
    // The open steps box opened unchecked at 0.5, so the click checked it, and checked is stored
    // as 0.
    EXPECT_EQ(0.0f, stair->plantAge);
    // Rebuilt: the staircase has its pieces.
    EXPECT_NE(nullptr, stair->kindData);
    // Editing a placed staircase must leave the tool defaults alone.
    EXPECT_TRUE(ChangedOffsets(before).empty());
    EXPECT_EQ("Staircase Properties", LastUndoLabel());

    // Cancel keeps the staircase but stores the step.
    ClearUndoHistory();
    DialogDriver cancel("Staircase Properties");
    cancel.SetText(IDC_STAIR_WIDTH, "60").Cancel();
    ASSERT_TRUE(cancel.Run([&] { DoubleClick(200, 200); })) << cancel.failure();
    EXPECT_EQ(40.0f, stair->rotation);
    EXPECT_EQ(1, UndoSteps());
    EXPECT_EQ("Staircase Properties", LastUndoLabel());
}

// The frame's commands edit the defaults and mark the design changed,
// without an undo step, whatever the answer.
TEST_F(StairsSegmentTest, DefaultsCommandsMarkTheDesignChanged)
{
    // The posts box opens checked from this flag; the click that follows is cancelled, so the flag
    // must still be 1 at the end.
    settings_->railingFlags[0] = 1;
    settings_->railingFlags[1] = 0;
    settings_->modified = 0;
    DialogDriver stairs("Staircase Properties");
    stairs.SetText(IDC_STAIR_TREAD, "12").Click(IDC_STAIR_LEFT_RAILS).Ok();
    // Set after the steps are lined up but before the dialog opens, so the left rails box starts
    // checked and the click clears the flag to 0.
    settings_->staircaseFlags[0] = 1;
    ASSERT_TRUE(stairs.Run([&] { Send(kCmdStaircaseProperties); })) << stairs.failure();
    EXPECT_EQ(12.0f, settings_->treadWidth);
    EXPECT_EQ(0, settings_->staircaseFlags[0]);
    EXPECT_NE(0, settings_->modified);
    EXPECT_EQ(0, UndoSteps());

    // Cleared again so that a nonzero value below can come only from the railing command, although
    // its dialog is cancelled.
    settings_->modified = 0;
    DialogDriver railing("Railing Properties");
    railing.Look().SetText(IDC_RAILING_SPACING, "4").Click(IDC_RAILING_POSTS).Cancel();
    ASSERT_TRUE(railing.Run([&] { Send(kCmdRailingProperties); })) << railing.failure();
    EXPECT_TRUE(railing.Seen().Checked(IDC_RAILING_POSTS));
    EXPECT_EQ(1, settings_->railingFlags[0]);
    EXPECT_NE(0, settings_->modified);
    EXPECT_EQ(0, UndoSteps());
}

// A railing's posts go to both of its flags; the second-posts default is
// left as it was before.
TEST_F(StairsSegmentTest, RailingTakesItsValuesAndKeepsTheSecondPostsDefault)
{
    DesignObject* railing = NewSheetObject(kKindRailing, 0);
    ASSERT_NE(nullptr, railing);
    AddPoint(railing, 100, 300);
    AddPoint(railing, 300, 300);
    // For a railing, rotation holds the height and dims[0] the spacing.
    railing->rotation = 36.0f;
    railing->dims[0] = 6.0f;
    railing->alignment = 0;
    AddObjectToLayer(railing, design_->workingFloor);
    UpdateObjectBounds(railing);
    // With this default at 0 and the posts switched on, a 1 left behind in it would show among the
    // changed offsets.
    settings_->railingFlags[1] = 0;
    const std::vector<uint8_t> before = SettingsBytes();
    DialogDriver driver("Railing Properties");
    driver.Look().SetText(IDC_RAILING_HEIGHT, "3' 6").Click(IDC_RAILING_POSTS).Ok();
    ASSERT_TRUE(driver.Run([&] { DoubleClick(200, 300); })) << driver.failure();
    EXPECT_EQ(LengthText(36.0f), driver.Seen().Text(IDC_RAILING_HEIGHT));
    EXPECT_FALSE(driver.Seen().Checked(IDC_RAILING_POSTS));
    // "3' 6" is 3 x 12 + 6 = 42.
    EXPECT_EQ(42.0f, railing->rotation);
    EXPECT_EQ(6.0f, railing->dims[0]);
    EXPECT_EQ(1, railing->alignment);
    EXPECT_EQ(1, railing->auxValue);
    EXPECT_TRUE(ChangedOffsets(before).empty());
    EXPECT_EQ("Railing Properties", LastUndoLabel());
}

// Each shape shows its own fields: (C, D, A, B).
TEST_F(StairsSegmentTest, WallSegmentShapesShowTheirFields)
{
    DesignObject* wall = AddWall(0, 50, 200, 50);
    ASSERT_NE(nullptr, wall);
    // One row for each shape from 0 to 11, with the columns in the order C, D, A, B. Row 1, for
    // example, shows C and both pitches but not D.
    const bool shown[12][4] = {
        { 0, 0, 0, 0 }, { 1, 0, 1, 1 }, { 0, 0, 1, 0 }, { 0, 0, 1, 0 },
        { 1, 1, 1, 1 }, { 1, 1, 1, 1 }, { 1, 1, 1, 1 }, { 1, 1, 1, 1 },
        { 1, 0, 1, 0 }, { 1, 0, 1, 0 }, { 1, 0, 1, 0 }, { 1, 0, 1, 0 },
    };
    DialogDriver driver("Wall Segment Properties");
    driver.Look();
    // Going down from 11 makes each click choose a shape other than the current one, because the
    // dialog opens on shape 0.
    for (int shape = 11; shape >= 0; shape--) driver.Click(IDC_SEGMENT_SHAPE_FIRST + shape).Look();
    driver.Cancel();
    ASSERT_TRUE(driver.Run([&] { SegmentEntry(wall); })) << driver.failure();
    EXPECT_EQ(IDC_SEGMENT_SHAPE_FIRST, driver.Seen(0).CheckedAmong(50, 61));
    for (int shape = 11; shape >= 0; shape--) {
        SCOPED_TRACE(shape);
        // Look 0 is the dialog as opened, so shape 11 is look 1 and shape 0 is look 12.
        const DialogLook& look = driver.Seen(12 - shape);
        EXPECT_EQ(IDC_SEGMENT_SHAPE_FIRST + shape, look.CheckedAmong(50, 61));
        EXPECT_EQ(shown[shape][0], look.Visible(IDC_SEGMENT_C));
        EXPECT_EQ(shown[shape][0], look.Visible(IDC_SEGMENT_C_LABEL));
        EXPECT_EQ(shown[shape][1], look.Visible(IDC_SEGMENT_D));
        EXPECT_EQ(shown[shape][2], look.Visible(IDC_SEGMENT_A));
        EXPECT_EQ(shown[shape][2], look.Visible(IDC_SEGMENT_A_UNIT));
        EXPECT_EQ(shown[shape][3], look.Visible(IDC_SEGMENT_B));
        EXPECT_EQ(shown[shape][3], look.Visible(IDC_SEGMENT_B_LABEL));
        EXPECT_TRUE(look.Visible(IDC_SEGMENT_BASE));
    }
}

// The checks by shape, each refused with its message and the dialog open
// (the failing field selected); then the values accepted go into the
// segment with the dimensioning bits, and the base below 1 becomes 1.
TEST_F(StairsSegmentTest, WallSegmentChecksAndWritesTheSegmentBack)
{
    DesignObject* wall = AddWall(0, 50, 200, 50);
    ASSERT_NE(nullptr, wall);
    ObjectSegment* s = wall->firstSegment;
    SegmentTopStyle(s) = 4;
    // C at 80 and D at 90 both lie below this base of 96; the first refusal names only Side-D.
    SegmentBaseHeight(s) = 96.0f;
    SegmentPitchA(s) = 6.0f;
    SegmentPitchB(s) = 8.0f;
    SegmentHeightC(s) = 80.0f;
    SegmentHeightD(s) = 90.0f;
    SegmentElevation(s) = 2.0f;
    // The flags are stored as negatives: with only the callouts bit set, the callouts box opens
    // unchecked and the dimension box checked. The 0x10 bit belongs to neither box and must
    // survive each OK.
    s->segmentFlags = 0x10 | kWallSegmentNoCallouts;
    // Differs from the segment's base of 96 and must still be 100 at the end, since the dialog
    // writes to the segment and not to this default.
    settings_->wallHeight = 100.0f;
    ClearUndoHistory();

    // Must exist before Run: it answers the message box of each refused OK and keeps the texts in
    // order.
    BoxAnswerer boxes(IDOK, gCaption);
    DialogDriver driver("Wall Segment Properties");
    // D at 100 clears the base of 96 but not C at 110. That conflict is still there when pitch A
    // is refused, so the pitches are checked before the sides. Shape 9 hides B and D, so neither
    // 51 nor the low D blocks the last OK, and C at 96 passes because it equals the base.
    driver.Look()
        .Do(RefusedOk, "D below the base")
        .SetText(IDC_SEGMENT_C, "110").SetText(IDC_SEGMENT_D, "100").Do(RefusedOk, "D below C")
        .Look()
        .SetText(IDC_SEGMENT_A, "0.5").Do(RefusedOk, "pitch A 0.5")
        .Look()
        .SetText(IDC_SEGMENT_A, "12").SetText(IDC_SEGMENT_B, "51").Do(RefusedOk, "pitch B 51")
        .Look()
        .Click(IDC_SEGMENT_SHAPE_FIRST + 9)
        .SetText(IDC_SEGMENT_C, "95").Do(RefusedOk, "C below the base")
        .SetText(IDC_SEGMENT_C, "96")
        .Click(IDC_SEGMENT_AUTO_DIMENSION)
        .Click(IDC_SEGMENT_CALLOUTS)
        .SetText(IDC_SEGMENT_ELEVATION, "1'")
        .Ok();
    ASSERT_TRUE(driver.Run([&] { SegmentEntry(wall); })) << driver.failure();
    const DialogLook& opened = driver.Seen(0);
    EXPECT_EQ(IDC_SEGMENT_SHAPE_FIRST + 4, opened.CheckedAmong(50, 61));
    EXPECT_EQ(LengthText(96.0f), opened.Text(IDC_SEGMENT_BASE));
    EXPECT_EQ(LengthText(2.0f), opened.Text(IDC_SEGMENT_ELEVATION));
    EXPECT_EQ("6.0", opened.Text(IDC_SEGMENT_A));
    EXPECT_EQ("8.0", opened.Text(IDC_SEGMENT_B));
    EXPECT_TRUE(opened.Checked(IDC_SEGMENT_AUTO_DIMENSION));
    EXPECT_FALSE(opened.Checked(IDC_SEGMENT_CALLOUTS));
    // Looks 1, 2 and 3 follow the second, third and fourth refusals; no look is taken after the
    // first and the fifth.
    EXPECT_EQ(IDC_SEGMENT_D, driver.Seen(1).focusId);
    EXPECT_EQ(IDC_SEGMENT_A, driver.Seen(2).focusId);
    EXPECT_EQ(IDC_SEGMENT_B, driver.Seen(3).focusId);
    EXPECT_NE(0u, driver.Seen(3).focusSelection);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ((std::vector<std::string>{
                  "The Side-D value cannot be smaller than the Wall Base Height value.",
                  "The Side-D value cannot be smaller than the Side-C value.",
                  "The Pitch-A value must be between 1 and 50.",
                  "The Pitch-B value must be between 1 and 50.",
                  "The Side-C value cannot be smaller than the Wall Base Height value." }),
              boxes.Texts());

    EXPECT_EQ(9, SegmentTopStyle(s));
    EXPECT_EQ(96.0f, SegmentHeightC(s));
    EXPECT_EQ(12.0f, SegmentPitchA(s));
    EXPECT_EQ(51.0f, SegmentPitchB(s));   // hidden for this shape: kept as typed
    EXPECT_EQ(12.0f, SegmentElevation(s));
    // Both boxes were clicked: the callouts bit is gone and the dimension bit is set.
    EXPECT_EQ(0x10 | kWallSegmentNoAutoDimension, s->segmentFlags);
    EXPECT_EQ(100.0f, settings_->wallHeight);
    EXPECT_EQ("Wall Segment Properties", LastUndoLabel());

    // A level top takes anything; a base below 1 becomes 1. Cancel after
    // that changes nothing and stores no step.
    DialogDriver level("Wall Segment Properties");
    // Shape 0 shows no pitch field, so the 0 typed into A passes unchecked and is stored. The
    // dimension box opens unchecked after the first OK, and this click clears its bit again.
    level.Click(IDC_SEGMENT_SHAPE_FIRST).SetText(IDC_SEGMENT_BASE, "0.5").SetText(IDC_SEGMENT_A, "0")
        .Click(IDC_SEGMENT_AUTO_DIMENSION).Ok();
    ASSERT_TRUE(level.Run([&] { SegmentEntry(wall); })) << level.failure();
    EXPECT_EQ(0, SegmentTopStyle(s));
    EXPECT_EQ(1.0f, SegmentBaseHeight(s));
    EXPECT_EQ(0.0f, SegmentPitchA(s));
    EXPECT_EQ(0x10, s->segmentFlags);
    // Counted after the OK above. Unlike the staircase dialog, a cancelled segment dialog must not
    // add a step.
    const int32_t steps = UndoSteps();
    DialogDriver cancel("Wall Segment Properties");
    cancel.Click(IDC_SEGMENT_SHAPE_FIRST + 2).SetText(IDC_SEGMENT_BASE, "50").Cancel();
    ASSERT_TRUE(cancel.Run([&] { SegmentEntry(wall); })) << cancel.failure();
    EXPECT_EQ(0, SegmentTopStyle(s));
    EXPECT_EQ(1.0f, SegmentBaseHeight(s));
    EXPECT_EQ(steps, UndoSteps());
}

}  // namespace
