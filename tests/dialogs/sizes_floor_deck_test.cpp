// The size dialogs of foundation beams and piers, ducts and fixtures with
// their clamps; the floor and cutout dialogs from their context menus; the
// deck height, deck side and deck step dialogs from their menus and
// double-clicks and the deck height default from the frame's command; and
// the option dialogs that nothing in the program opens.
#include "dialog_fixture.h"

#include "scene/scene.h"
#include "support/gui.h"

#include <string>
#include <vector>

namespace {

using namespace dialog_testing;
using testing_support::BoxAnswerer;

// Base for the size tests. It fixes the unit system and plan scale, so typed lengths and page
// units convert the same way in each test, and holds one hit record for the calls that take one.
class SizesTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // A fatal failure inside the base SetUp only returns from that function, so it has to be
        // checked here before settings_ is used.
        if (HasFatalFailure()) return;
        settings_->unitSystem = 3;
        // At scale 36 one inch is two page units. A stored 72 therefore shows as 36 inches, and
        // 200 inches goes back as 400.
        settings_->planScaleRatio = 36.0f;
    }
    // Stays zeroed: the tests pass it to the menu and double-click handlers without filling in a
    // hit.
    HitRecord hit_ = {};
};

// Width 0 becomes 0.001 and depth 60 becomes 50, silently.
TEST_F(SizesTest, BeamPierAndDuctSizesAreClamped)
{
    // The box runs from x 20 to 120 with an edge at y 100, so the double-click at (70, 100) lands
    // in the middle of that edge.
    DesignObject* beam = AddBoxObject(kKindStiffenerBeam, 20, 100, 120, 180);
    ASSERT_NE(nullptr, beam);
    beam->dims[2] = 12.0f;   // width
    beam->dims[1] = 24.0f;   // depth
    ClearUndoHistory();
    DialogDriver driver("Stiffener Beam Properties");
    // Look comes before the typing, so Seen holds the values the dialog opened with and not the
    // typed ones.
    driver.Look().SetText(IDC_SIZE_FIRST, "0").SetText(IDC_SIZE_SECOND, "60").Ok();
    ASSERT_TRUE(driver.Run([&] { DoubleClick(70, 100); })) << driver.failure();
    EXPECT_EQ(LengthText(12.0f), driver.Seen().Text(IDC_SIZE_FIRST));
    EXPECT_EQ(LengthText(24.0f), driver.Seen().Text(IDC_SIZE_SECOND));
    EXPECT_EQ(IDC_SIZE_FIRST, driver.Seen().focusId);
    EXPECT_EQ("Width:", driver.Seen().Text(IDC_SIZE_FIRST_LABEL));
    EXPECT_FLOAT_EQ(0.001f, beam->dims[2]);
    EXPECT_EQ(50.0f, beam->dims[1]);
    EXPECT_EQ("Stiffener Beam Properties", LastUndoLabel());

    DesignObject* pier = AddBoxObject(kKindPier, 200, 100, 240, 140);
    ASSERT_NE(nullptr, pier);
    // A pier keeps its single size in rotation, which is why the checks below read that field and
    // expect no second edit field.
    pier->rotation = 16.0f;
    DialogDriver negative("Foundation Pier Properties");
    // A negative size ends at the same 0.001 floor as zero does.
    negative.Look().SetText(IDC_SIZE_FIRST, "-3").Ok();
    ASSERT_TRUE(negative.Run([&] { RunObjectMenuCommand(pier, &hit_, settings_, 10000); }))
        << negative.failure();
    EXPECT_EQ(LengthText(16.0f), negative.Seen().Text(IDC_SIZE_FIRST));
    EXPECT_FALSE(negative.Seen().Has(IDC_SIZE_SECOND));
    EXPECT_FLOAT_EQ(0.001f, pier->rotation);
    EXPECT_EQ("Foundation Pier Properties", LastUndoLabel());

    DesignObject* duct = AddBoxObject(kKindAirDuct, 300, 100, 400, 140);
    ASSERT_NE(nullptr, duct);
    // The duct's fields map the other way round from the beam's: the first field is dims[1] and
    // the second dims[2].
    duct->dims[1] = 10.0f;
    duct->dims[2] = 8.0f;
    DialogDriver empty("HVAC Duct Properties");
    // Empty text counts as a size too small and becomes 0.001, while 49, just under the 50 the
    // beam was held to, is kept as typed.
    empty.SetText(IDC_SIZE_FIRST, "").SetText(IDC_SIZE_SECOND, "49").Ok();
    ASSERT_TRUE(empty.Run([&] { DoubleClick(350, 100); })) << empty.failure();
    EXPECT_FLOAT_EQ(0.001f, duct->dims[1]);
    EXPECT_EQ(49.0f, duct->dims[2]);
    EXPECT_EQ("HVAC Duct Properties", LastUndoLabel());

    // Cancel: nothing, and no step.
    const int32_t steps = UndoSteps();
    DialogDriver cancel("HVAC Duct Properties");
    cancel.SetText(IDC_SIZE_FIRST, "20").Cancel();
    ASSERT_TRUE(cancel.Run([&] { DoubleClick(350, 100); })) << cancel.failure();
    // The value left by the previous OK must still be there, not the 20 typed before Cancel.
    EXPECT_FLOAT_EQ(0.001f, duct->dims[1]);
    EXPECT_EQ(steps, UndoSteps());
}

// The caption by the fixture; the length up to 200; the size goes back in
// page units (half inches at scale 36); every fixture's step is "Shower
// Properties".
TEST_F(SizesTest, FixtureCaptionClampAndRecord)
{
    DesignObject* wall = AddWall(0, 50, 300, 50);
    DesignObject* tub = AddBoxObject(kKindTubShowerSpa, 20, 100, 120, 180);
    ASSERT_TRUE(wall && tub);
    tub->owner = wall;
    // calloc zeroes the fields that are not set below.
    DoorWindowType* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
    ASSERT_NE(nullptr, record);
    // In page units: 120 is 60 inches wide and 72 is 36 inches, the text expected in the second
    // field.
    record->width = 120.0f;
    record->height = 72.0f;
    tub->kindData = record;
    const struct {
        int32_t subkind;
        const char* caption;
    } cases[] = { { 95, "Tub/Shower Properties" }, { 96, "Spa Tub Properties" },
                  { 97, "Shower Properties" }, { 12, "" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subkind);
        tub->subkind = c.subkind;
        // Each round expects the same step label, so the history is emptied first; otherwise a
        // label left by the round before could satisfy the check.
        ClearUndoHistory();
        DialogDriver driver(c.caption);
        driver.Look().SetText(IDC_SIZE_FIRST, "250").Ok();
        ASSERT_TRUE(driver.Run([&] { RunObjectMenuCommand(tub, &hit_, settings_, 10000); }))
            << driver.failure();
        EXPECT_EQ(LengthText(36.0f), driver.Seen().Text(IDC_SIZE_SECOND));
        // 250 inches is held to 200, and 200 inches times 2 is 400 page units.
        EXPECT_EQ(400.0f, record->width);
        // The field nobody edited must survive the trip to inches and back: 72 to 36 to 72.
        EXPECT_EQ(72.0f, record->height);
        EXPECT_EQ("Shower Properties", LastUndoLabel());
        // Back to 60 inches for the next round. Left at 400, the width would already equal the
        // expected result and the check would prove nothing.
        record->width = 120.0f;
    }
}

// The floor's thickness and the cutout's depth; the step is stored
// whatever the answer.
TEST_F(SizesTest, FloorAndCutoutFromTheirMenus)
{
    DesignObject* floor = AddBoxObject(kKindFloor, 20, 100, 120, 180);
    DesignObject* cutout = AddBoxObject(kKindFloorCutOut, 200, 100, 240, 140);
    ASSERT_TRUE(floor && cutout);
    floor->dims[1] = 6.0f;
    cutout->dims[1] = 3.0f;
    // Starts the count at zero for the UndoSteps check further down.
    ClearUndoHistory();
    DialogDriver driver("Floor Properties");
    // A whole number and a fraction are read together as 8.5, which a float holds exactly, so the
    // check can use plain equality.
    driver.Look().SetText(IDC_FLOOR_VALUE, "8 1/2").Ok();
    ASSERT_TRUE(driver.Run([&] { RunObjectMenuCommand(floor, &hit_, settings_, 10002); }))
        << driver.failure();
    EXPECT_EQ(LengthText(6.0f), driver.Seen().Text(IDC_FLOOR_VALUE));
    EXPECT_EQ("Floor Thickness:", driver.Seen().Text(IDC_FLOOR_VALUE_LABEL));
    EXPECT_EQ(8.5f, floor->dims[1]);
    EXPECT_EQ("Floor Properties", LastUndoLabel());

    DialogDriver cancel("Floor Cutout Properties");
    cancel.Look().SetText(IDC_FLOOR_VALUE, "9").Cancel();
    ASSERT_TRUE(cancel.Run([&] { RunObjectMenuCommand(cutout, &hit_, settings_, 10002); }))
        << cancel.failure();
    EXPECT_EQ("Floor Cutout Depth:", cancel.Seen().Text(IDC_FLOOR_VALUE_LABEL));
    EXPECT_EQ(3.0f, cutout->dims[1]);
    // One step from the floor's OK and one from the cutout's Cancel.
    EXPECT_EQ(2, UndoSteps());
    EXPECT_EQ("Floor Cutout Properties", LastUndoLabel());

    DialogDriver negative("Floor Cutout Properties");
    negative.SetText(IDC_FLOOR_VALUE, "-2").Ok();
    ASSERT_TRUE(negative.Run([&] { RunObjectMenuCommand(cutout, &hit_, settings_, 10002); }))
        << negative.failure();
    // Unlike the beam and pier sizes, this value is stored as typed, with no lower limit.
    EXPECT_EQ(-2.0f, cutout->dims[1]);
}

// Adds a ready-made deck to the size fixture, and two readers that flatten its linked sides into
// vectors in list order, so one comparison covers the whole deck. Entry 0 is the side that the
// double-click at (70, 100) hits.
class DeckTest : public SizesTest {
protected:
    // A deck of four sides, 24 inches high, balusters every 6 inches; each
    // side with a 36-inch handrail and another bit (8) of its own set.
    DesignObject* Deck()
    {
        DesignObject* deck = AddBoxObject(kKindDeck, 20, 100, 120, 180);
        if (!deck) return nullptr;
        // For a deck, rotation holds the height and dims[0] the baluster spacing, both in inches.
        deck->rotation = 24.0f;
        deck->dims[0] = 6.0f;
        for (ObjectSegment* s = deck->firstSegment; s; s = s->next) {
            // The dialog's own bits used in these tests are 0x1 for the handrail and 0x4 for the
            // skirt trim. 0x8 is neither, so it must come through each edit.
            s->segmentFlags = 0x8;
            // SegmentBaseHeight can be assigned to, and on a deck side it holds the handrail
            // height.
            SegmentBaseHeight(s) = 36.0f;
        }
        return deck;
    }
    static std::vector<int32_t> Flags(DesignObject* deck)
    {
        std::vector<int32_t> flags;
        for (ObjectSegment* s = deck->firstSegment; s; s = s->next) flags.push_back(s->segmentFlags);
        return flags;
    }
    static std::vector<float> Rails(DesignObject* deck)
    {
        std::vector<float> rails;
        for (ObjectSegment* s = deck->firstSegment; s; s = s->next)
            rails.push_back(SegmentBaseHeight(s));
        return rails;
    }
};

// Two routes open the same caption. The object's menu changes that one deck and leaves the
// settings alone; the frame's command changes only the default in the settings, and stores its
// step under another label.
TEST_F(DeckTest, DeckHeightRaisesEveryPointAndKeepsTheDefault)
{
    DesignObject* deck = Deck();
    ASSERT_NE(nullptr, deck);
    // Differs from the deck's own 24, so the text shown tells which of the two the dialog read.
    settings_->deckHeight = 20.0f;
    // Taken after the default is set, so that ChangedOffsets reports only what the dialog changes.
    const std::vector<uint8_t> before = SettingsBytes();
    DialogDriver driver("Deck Height");
    driver.Look().SetText(IDC_DECK_HEIGHT, "30").Ok();
    ASSERT_TRUE(driver.Run([&] { RunObjectMenuCommand(deck, &hit_, settings_, 10002); }))
        << driver.failure();
    EXPECT_EQ(LengthText(24.0f), driver.Seen().Text(IDC_DECK_HEIGHT));
    EXPECT_EQ(30.0f, deck->rotation);
    // point[1] is the height in page units with the sign reversed: 30 inches times 2 gives -60.
    for (ObjectSegment* s = deck->firstSegment; s; s = s->next) EXPECT_EQ(-60.0f, s->point[1]);
    EXPECT_TRUE(ChangedOffsets(before).empty());
    EXPECT_EQ("Deck Height", LastUndoLabel());

    // The frame's command sets the default itself; a step only on OK.
    ClearUndoHistory();
    DialogDriver cancel("Deck Height");
    cancel.SetText(IDC_DECK_HEIGHT, "40").Cancel();
    ASSERT_TRUE(cancel.Run([&] { Send(kCmdDeckHeight); })) << cancel.failure();
    EXPECT_EQ(20.0f, settings_->deckHeight);
    EXPECT_EQ(0, UndoSteps());
    DialogDriver ok("Deck Height");
    ok.Look().SetText(IDC_DECK_HEIGHT, "40").Ok();
    ASSERT_TRUE(ok.Run([&] { Send(kCmdDeckHeight); })) << ok.failure();
    // Still 20, so the 40 typed before Cancel was not kept anywhere.
    EXPECT_EQ(LengthText(20.0f), ok.Seen().Text(IDC_DECK_HEIGHT));
    EXPECT_EQ(40.0f, settings_->deckHeight);
    EXPECT_EQ("Deck Elevation", LastUndoLabel());
}

// The double-clicked side alone, or every side; the spacing goes to the
// deck either way; other bits stay.
TEST_F(DeckTest, DeckSideScopeAndOtherBits)
{
    DesignObject* deck = Deck();
    ASSERT_NE(nullptr, deck);
    const std::vector<uint8_t> before = SettingsBytes();
    DialogDriver driver("Deck Segment Properties...");
    driver.Look()
        .Click(IDC_DECK_HANDRAIL)
        .SetText(IDC_DECK_HANDRAIL_HEIGHT, "40")
        .SetText(IDC_DECK_SPACING, "5")
        .Ok();
    // The middle of the deck's first side, which runs from x 20 to 120 at y 100.
    ASSERT_TRUE(driver.Run([&] { DoubleClick(70, 100); })) << driver.failure();
    const DialogLook& look = driver.Seen();
    EXPECT_EQ(LengthText(36.0f), look.Text(IDC_DECK_HANDRAIL_HEIGHT));
    EXPECT_EQ(LengthText(6.0f), look.Text(IDC_DECK_SPACING));
    EXPECT_FALSE(look.Checked(IDC_DECK_HANDRAIL));
    // The dialog opens with the narrower scope chosen, so changing the entire deck takes a
    // deliberate click.
    EXPECT_EQ(IDC_DECK_SELECTED_SIDE, look.CheckedAmong(10, 11));
    // 0x8 with the handrail bit 0x1 makes 0x9, on the first side only.
    EXPECT_EQ((std::vector<int32_t>{ 0x9, 0x8, 0x8, 0x8 }), Flags(deck));
    EXPECT_EQ((std::vector<float>{ 40.0f, 36.0f, 36.0f, 36.0f }), Rails(deck));
    EXPECT_EQ(5.0f, deck->dims[0]);
    EXPECT_TRUE(ChangedOffsets(before).empty());
    EXPECT_EQ("Deck Segment Properties", LastUndoLabel());

    DialogDriver all("Deck Segment Properties...");
    // The dialog now opens on the first side's 0x9 and 40-inch rail. Adding the skirt trim gives
    // 0x8 + 0x1 + 0x4 = 0xD, and with the entire deck chosen the handrail and its height spread to
    // the other sides too, though neither was touched this time.
    all.Look().Click(IDC_DECK_ENTIRE_DECK).Click(IDC_DECK_SKIRT_TRIM).SetText(IDC_DECK_SPACING, "4").Ok();
    ASSERT_TRUE(all.Run([&] { DoubleClick(70, 100); })) << all.failure();
    EXPECT_TRUE(all.Seen().Checked(IDC_DECK_HANDRAIL));
    EXPECT_EQ((std::vector<int32_t>{ 0xD, 0xD, 0xD, 0xD }), Flags(deck));
    // Parentheses make four elements of 40; braces would make a vector holding 4 and 40.
    EXPECT_EQ(std::vector<float>(4, 40.0f), Rails(deck));
    EXPECT_EQ(4.0f, deck->dims[0]);

    DialogDriver cancel("Deck Segment Properties...");
    // The click would clear the handrail bit, so flags still at 0xD show that the change was
    // dropped.
    cancel.Click(IDC_DECK_HANDRAIL).SetText(IDC_DECK_SPACING, "9").Cancel();
    ASSERT_TRUE(cancel.Run([&] { DoubleClick(70, 100); })) << cancel.failure();
    EXPECT_EQ((std::vector<int32_t>{ 0xD, 0xD, 0xD, 0xD }), Flags(deck));
    EXPECT_EQ(4.0f, deck->dims[0]);
}

// The steps' sizes are page units: 120 shows as 60 inches at scale 36.
TEST_F(DeckTest, DeckStepsTakeTheirSizesInPageUnits)
{
    DesignObject* deck = Deck();
    ASSERT_NE(nullptr, deck);
    DesignObject* steps = NewSheetObject(kKindDeckSteps, 0);
    ASSERT_NE(nullptr, steps);
    DoorWindowType* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
    ASSERT_NE(nullptr, record);
    record->width = 120.0f;
    record->height = 48.0f;
    // The left and right choices are kept in verticalBars and horizontalBars; only the left is set
    // at the start.
    record->verticalBars = 1;
    steps->kindData = record;
    // The link is made in both directions by hand: the steps name the deck as owner, and the deck
    // lists them as its first child.
    steps->owner = deck;
    deck->firstChild = steps;
    // Unlike the steps' own 60 inches, so a dialog that read the default would show the wrong
    // width.
    settings_->deckStepWidth = 30.0f;
    const std::vector<uint8_t> before = SettingsBytes();

    DialogDriver cancel("Deck Step Properties...");
    cancel.SetText(IDC_DECK_STEP_WIDTH, "1'").Click(IDC_DECK_STEP_LEFT).Cancel();
    // No points are added to the steps, so the double-click action is run on the object directly
    // instead of through a click on the page.
    ASSERT_TRUE(cancel.Run([&] { RunDoubleClickAction(steps, &hit_, settings_); }))
        << cancel.failure();
    EXPECT_EQ(120.0f, record->width);
    EXPECT_EQ(1, record->verticalBars);

    DialogDriver driver("Deck Step Properties...");
    driver.Look().SetText(IDC_DECK_STEP_WIDTH, "4'").Click(IDC_DECK_STEP_RIGHT).Ok();
    ASSERT_TRUE(driver.Run([&] { RunDoubleClickAction(steps, &hit_, settings_); }))
        << driver.failure();
    EXPECT_EQ(LengthText(60.0f), driver.Seen().Text(IDC_DECK_STEP_WIDTH));
    EXPECT_EQ(LengthText(24.0f), driver.Seen().Text(IDC_DECK_STEP_HEIGHT));
    EXPECT_TRUE(driver.Seen().Checked(IDC_DECK_STEP_LEFT));
    EXPECT_FALSE(driver.Seen().Checked(IDC_DECK_STEP_RIGHT));
    // 4 feet is 48 inches, or 96 page units.
    EXPECT_EQ(96.0f, record->width);
    EXPECT_EQ(48.0f, record->height);
    // Left and right are independent ticks: choosing the right one leaves the left one set.
    EXPECT_EQ(1, record->verticalBars);
    EXPECT_EQ(1, record->horizontalBars);
    EXPECT_TRUE(ChangedOffsets(before).empty());
    EXPECT_EQ("Deck Step Properties", LastUndoLabel());
}

// Nothing in the program opens them: each records the radio chosen on OK
// only, and opens nothing for a zero flag.
TEST_F(SizesTest, ElectricalOptionsRecordTheirChoice)
{
    // Each row pairs a dialog with the global it writes. The last field is the id of its final
    // radio: choices start at 8, so 10 means three of them and 9 means two.
    const struct {
        int (*show)(int);
        int16_t* option;
        const char* caption;
        int last;
    } cases[] = {
        { ShowOutletOptionsDialog, &gOutletOption, "Receptacle Outlet Options", 10 },
        { ShowReceptacleMountDialog, &gReceptacleMountOption, "Receptacle Outlet Options", 9 },
        { Show220ReceptacleMountDialog, &gReceptacle220MountOption,
          "Receptacle (220) Outlet Options", 9 },
        { ShowMultiwaySwitchDialog, &gMultiwaySwitchOption, "Switch Options", 10 },
        { ShowSwitchKindDialog, &gSwitchKindOption, "Switch Options", 9 },
        { ShowVentLightDialog, &gVentLightOption, "Vent-Light Options", 9 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // The options are globals that outlive the test, so the value found is put back at the end
        // of the round.
        const int16_t saved = *c.option;
        *c.option = 8;
        DialogDriver cancel(c.caption);
        // Look comes before the click, so Seen shows the radio taken from the stored 8 and not the
        // one clicked afterwards.
        cancel.Look().Click(c.last).Cancel();
        // Neither 0 nor 1, so a call that never returned a result cannot pass for Cancel or OK.
        int result = -1;
        ASSERT_TRUE(cancel.Run([&] { result = c.show(1); })) << cancel.failure();
        EXPECT_EQ(0, result);
        EXPECT_EQ(8, cancel.Seen().CheckedAmong(8, 10));
        // Control 10 exists only in the dialogs with three choices.
        EXPECT_EQ(c.last == 10, cancel.Seen().Has(10));
        EXPECT_EQ(8, *c.option);
        DialogDriver ok(c.caption);
        ok.Click(c.last).Ok();
        ASSERT_TRUE(ok.Run([&] { result = c.show(1); })) << ok.failure();
        EXPECT_EQ(1, result);
        EXPECT_EQ(c.last, *c.option);
        // No driver is set up for this call, because with a zero flag there should be no dialog to
        // answer.
        EXPECT_EQ(0, c.show(0));
        *c.option = saved;
    }
}

}  // namespace
