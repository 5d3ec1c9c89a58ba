// The plant dialogs opened from the frame's commands: the growth projection
// and planting age with their ranges, messages and hidden scroll bars, the
// Plant Finder's masks with its refusal of an empty choice, Find Plant by
// Name's categories and text, and the plant details read from the plant and
// its info file.
#include "dialog_fixture.h"

#include "ui/commands.h"
#include "model/model.h"
#include "model/records.h"
#include "panes/panes.h"
#include "support/gui.h"
#include "view3d/view3d.h"

namespace {

using namespace dialog_testing;
using testing_support::BoxAnswerer;

// The tests compare these texts whole with what the message box shows, so a change to the wording,
// a limit or a full stop in the program needs the same change here.
const char kMaxOver[] = "The maximum age cannot exceed 50 years.";
const char kMaxUnder[] = "The maximum age cannot be less than 2 years.";
const char kAgeOver[] = "The initial plant age cannot exceed 20 years.";
const char kAgeUnder[] = "The initial plant age cannot be less than 0.";

// The growth step count is a global that outlives a test, so the fixture puts it back, leaving
// later tests the count they would have had.
class PlantDialogsTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        savedSteps_ = gGrowthStepCount;
    }
    void TearDown() override
    {
        // Restored before the base class takes down what its own SetUp built, the reverse of the
        // order in SetUp.
        gGrowthStepCount = savedSteps_;
        DialogTest::TearDown();
    }
    int16_t savedSteps_ = 23;
};

// The step count runs three ahead of the years in the field: 23 steps open the dialog at "20", and
// a typed 10 stores 13. An accepted age also pulls the shown step down to the new count when it
// lies beyond it, so 18 becomes 13 after "10" but stays 18 after "50". A refused age leaves both
// as they were.
TEST_F(PlantDialogsTest, GrowthProjectionTakesTwoToFiftyYearsAndKeepsTheStepWithin)
{
    // 65538 is 65536 + 2, so cut to 16 bits it would pass as a valid 2; the maximum message shows
    // that the range is checked on the wider number. Text without digits is refused like a number
    // below the minimum.
    struct Case {
        const char* typed;
        int16_t steps;      // gGrowthStepCount after
        float growthStep;   // the shown step after, from 18
        const char* message;
    } cases[] = {
        { "50", 53, 18.0f, nullptr },
        { "10", 13, 13.0f, nullptr },
        { "2", 5, 5.0f, nullptr },
        { "51", 23, 18.0f, kMaxOver },
        { "1", 23, 18.0f, kMaxUnder },
        { "65538", 23, 18.0f, kMaxOver },   // not wrapped into range
        { "many", 23, 18.0f, kMaxUnder },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // An accepted case changes both values, so each case sets them again and its results do
        // not depend on the one before.
        gGrowthStepCount = 23;
        settings_->growthProjectionAge = 18.0f;
        // With the history empty, zero steps after a refusal and the label after an accepted age
        // can come from this case alone.
        ClearUndoHistory();
        BoxAnswerer boxes(IDOK, gCaption);
        DialogDriver driver("Plant Growth Projection");
        // Look comes before SetText so that Seen holds the field as the dialog opened it, not the
        // typed text.
        driver.Look().SetText(IDC_PLANT_AGE_FIELD, c.typed);
        // A refused value leaves the dialog open after its message.
        if (c.message) driver.Click(IDOK).Cancel();
        else driver.Ok();
        ASSERT_TRUE(driver.Run([&] { Send(kCmdGrowthProjection); })) << driver.failure();
        EXPECT_EQ("20", driver.Seen().Text(IDC_PLANT_AGE_FIELD));
        EXPECT_EQ(IDC_PLANT_AGE_FIELD, driver.Seen().focusId);
        EXPECT_EQ(c.steps, gGrowthStepCount);
        EXPECT_FLOAT_EQ(c.growthStep, settings_->growthProjectionAge);
        if (c.message) {
            ASSERT_EQ(1u, boxes.Count());
            EXPECT_EQ(c.message, boxes.Texts()[0]);
            EXPECT_EQ(0, UndoSteps());
        } else {
            EXPECT_EQ(0u, boxes.Count());
            EXPECT_EQ("Plant Growth Projection", LastUndoLabel());
        }
    }
}

// SB_LINEUP adds a year and SB_LINEDOWN takes one off, and at either end of the range the age
// stays put: 2 to 50 for the projection, 0 to 20 for planting.
TEST_F(PlantDialogsTest, TheHiddenScrollBarsStepTheAgesWithinTheirRanges)
{
    struct Case {
        int command;
        const char* caption;
        const char* start;
        int code;
        const char* after;
    } cases[] = {
        { kCmdGrowthProjection, "Plant Growth Projection", "49", SB_LINEUP, "50" },
        { kCmdGrowthProjection, "Plant Growth Projection", "50", SB_LINEUP, "50" },
        { kCmdGrowthProjection, "Plant Growth Projection", "3", SB_LINEDOWN, "2" },
        { kCmdGrowthProjection, "Plant Growth Projection", "2", SB_LINEDOWN, "2" },
        { kCmdPlantingAgeDialog, "Planting Age", "19", SB_LINEUP, "20" },
        { kCmdPlantingAgeDialog, "Planting Age", "20", SB_LINEUP, "20" },
        { kCmdPlantingAgeDialog, "Planting Age", "0", SB_LINEDOWN, "0" },
        { kCmdPlantingAgeDialog, "Planting Age", "1", SB_LINEDOWN, "0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " " + c.start);
        DialogDriver driver(c.caption);
        // The starting age is put in the field just before the scroll, so the step has to work
        // from the field's text, not from the age the dialog opened with. Cancel then keeps the
        // cases from storing anything.
        driver.SetText(IDC_PLANT_AGE_FIELD, c.start)
            .Scroll(IDC_PLANT_AGE_SCROLL, c.code)
            .Look()
            .Cancel();
        ASSERT_TRUE(driver.Run([&] { Send(c.command); })) << driver.failure();
        EXPECT_EQ(c.after, driver.Seen().Text(IDC_PLANT_AGE_FIELD));
        EXPECT_FALSE(driver.Seen().InArea(IDC_PLANT_AGE_SCROLL));
    }
}

// Two plants are made and one is selected, so the test can tell setting the selection from setting
// every plant. A plant's age is held in its fillPattern.
TEST_F(PlantDialogsTest, PlantingAgeSetsTheSelectedPlantsAndRefusesOutOfRange)
{
    DesignObject* chosen = CreatePlantObject(design_->workingFloor, 1, 7005);
    DesignObject* other = CreatePlantObject(design_->workingFloor, 1, 7006);
    ASSERT_NE(nullptr, chosen);
    ASSERT_NE(nullptr, other);
    ApplySelectionAllLayers(design_->firstLayer, 2, 0);
    SetObjectSelected(chosen, 1, 0);
    // The order matters: "7" and then "0" leave the plant at 0, which the refused cases after them
    // must not change. 4294967303 is 2^32 + 7, which would pass as 7 if it wrapped at 32 bits.
    struct Case {
        const char* typed;
        int16_t age;
        const char* message;
    } cases[] = {
        { "7", 7, nullptr },   { "0", 0, nullptr },  { "21", 0, kAgeOver },
        { "-1", 0, kAgeUnder }, { "4294967303", 0, kAgeOver },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ClearUndoHistory();
        BoxAnswerer boxes(IDOK, gCaption);
        DialogDriver driver("Planting Age");
        driver.Look().SetText(IDC_PLANT_AGE_FIELD, c.typed);
        // A refused value leaves the dialog open after its message.
        if (c.message) driver.Click(IDOK).Cancel();
        else driver.Ok();
        ASSERT_TRUE(driver.Run([&] { Send(kCmdPlantingAgeDialog); })) << driver.failure();
        // The field opens at 0 whatever the plant's age: the second case starts with the plant at
        // 7 and still sees "0".
        EXPECT_EQ("0", driver.Seen().Text(IDC_PLANT_AGE_FIELD));
        EXPECT_EQ(c.age, chosen->fillPattern);
        EXPECT_EQ(0, other->fillPattern);
        if (c.message) {
            ASSERT_EQ(1u, boxes.Count());
            EXPECT_EQ(c.message, boxes.Texts()[0]);
            EXPECT_EQ(0, UndoSteps());
        } else {
            EXPECT_EQ("Planting Age", LastUndoLabel());
        }
    }
    // Cancel leaves the age.
    chosen->fillPattern = 3;
    // The plant's 3 differs both from the 0 the field opens with and from the typed 9, so storing
    // either one would show.
    DialogDriver driver("Planting Age");
    driver.SetText(IDC_PLANT_AGE_FIELD, "9").Cancel();
    ASSERT_TRUE(driver.Run([&] { Send(kCmdPlantingAgeDialog); })) << driver.failure();
    EXPECT_EQ(3, chosen->fillPattern);
}

TEST_F(PlantDialogsTest, ThePlantFinderNeedsOneBoxAndStoresTheMasksOnOk)
{
    // Every mask bit starts set, which shows that clearing the boxes touches just the bits that
    // have one: the zones keep 0xFC00 and sunlight keeps 0xFFF0.
    for (int32_t& mask : settings_->plantFinderFilters) mask = 0xFFFF;
    // Every box cleared: refused; then "View All" of the soil group: taken.
    {
        BoxAnswerer boxes(IDOK, gCaption);
        DialogDriver driver("Plant Finder...");
        driver.Look();
        // A click toggles a box, so one click on each of the checked boxes clears them all.
        // Starting from other masks, this loop would check some instead.
        for (int id = 5; id <= 34; id++) driver.Click(id);
        // The first OK is refused and leaves the dialog open, so button 102 can fill the soil
        // group before the second look and the OK that stores the masks.
        driver.Click(IDOK).Click(102).Look().Ok();
        ASSERT_TRUE(driver.Run([&] { ShowPlantFinderDialog(settings_); })) << driver.failure();
        EXPECT_TRUE(driver.Seen(0).Checked(5));
        EXPECT_TRUE(driver.Seen(0).Checked(34));
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_EQ("No plant finder options are selected.  Please select at least one plant finder "
                  "option for viewing plants.",
                  boxes.Texts()[0]);
        // Box 19 belongs to the soil group and box 18 does not, so the pair shows that "View All"
        // stays within its own group.
        EXPECT_TRUE(driver.Seen(1).Checked(19));
        EXPECT_FALSE(driver.Seen(1).Checked(18));
        EXPECT_EQ(0xFFFF, settings_->plantFinderFilters[3]);   // soil
        EXPECT_EQ(0xFFFF & ~0x3FF, settings_->plantFinderFilters[4]);   // zones
        EXPECT_EQ(0xFFFF & ~0xF, settings_->plantFinderFilters[2]);   // sunlight
    }
    // Zone 3 alone is enough.
    for (int32_t& mask : settings_->plantFinderFilters) mask = 0;
    {
        DialogDriver driver("Plant Finder...");
        // The zone boxes start at id 5 with bit 0, so box 7 gives bit 2, which is 0x4.
        driver.Click(7).Ok();
        ASSERT_TRUE(driver.Run([&] { ShowPlantFinderDialog(settings_); })) << driver.failure();
        EXPECT_EQ(0x4, settings_->plantFinderFilters[4]);
    }
    // Cancel stores nothing.
    {
        DialogDriver driver("Plant Finder...");
        driver.Click(27).Cancel();
        // Starts at a value other than the expected 0, so the result must have come from the
        // dialog.
        int16_t result = -1;
        ASSERT_TRUE(driver.Run([&] { result = ShowPlantFinderDialog(settings_); }))
            << driver.failure();
        EXPECT_EQ(0, result);
        EXPECT_EQ(0, settings_->plantFinderFilters[0]);
    }
    // No driver is waiting here, so null settings have to return 0 without opening a dialog.
    EXPECT_EQ(0, ShowPlantFinderDialog(nullptr));
}

TEST_F(PlantDialogsTest, FindPlantKeepsItsCategoriesAndSearchesTheTreesWhenNoneIsChecked)
{
    gFindPlantCategories = 0xFFF;
    gFindPlantText[0] = 0;
    // Answers a message box if the search puts one up; the test does not count them, because the
    // outcome of the search is not its subject.
    BoxAnswerer boxes(IDOK, gCaption);
    DialogDriver driver("Find Plant by Name");
    driver.Look();
    // All twelve categories start checked, so one click each leaves none.
    for (int id = 10; id <= 21; id++) driver.Click(id);
    driver.SetText(IDC_FIND_PLANT_TEXT, "Oak").Ok();
    ASSERT_TRUE(driver.Run([&] { ShowFindPlantDialog(); })) << driver.failure();
    EXPECT_TRUE(driver.Seen().Checked(21));
    EXPECT_EQ(IDC_FIND_PLANT_TEXT, driver.Seen().focusId);
    // An empty choice falls back to bit 0, the trees, which is box 10 when the dialog opens again
    // below.
    EXPECT_EQ(1, gFindPlantCategories);
    // The search ran on the text, which it lowered.
    EXPECT_STREQ("oak", gFindPlantText);

    DialogDriver again("Find Plant by Name");
    again.Look().Cancel();
    ASSERT_TRUE(again.Run([&] { ShowFindPlantDialog(); })) << again.failure();
    EXPECT_EQ("oak", again.Seen().Text(IDC_FIND_PLANT_TEXT));
    EXPECT_TRUE(again.Seen().Checked(10));
    EXPECT_FALSE(again.Seen().Checked(11));
}

// The plant's record is filled with known values and its info file with two entries, so that each
// text in the dialog can be traced to its source.
TEST_F(PlantDialogsTest, PlantDetailsShowThePlantAndItsInfoFile)
{
    DesignObject* plant = CreatePlantObject(design_->workingFloor, 1, 7005);
    ASSERT_NE(nullptr, plant);
    ASSERT_NE(nullptr, plant->plantInfo);
    PlantInfo* info = plant->plantInfo;
    lstrcpynA(info->CommonName, "Red Oak", sizeof info->CommonName);
    lstrcpynA(info->BotanicalName, "Quercus rubra", sizeof info->BotanicalName);
    info->Type = 3;
    info->Propagation = 2;
    info->SunLight = 9;   // outside its list: the placeholder stays
    info->Water = 1;
    info->SoilType = 8;
    // Cleared first, or zones the new plant already had would join the list.
    memset(info->Zone, 0, sizeof info->Zone);
    info->Zone[2] = info->Zone[3] = info->Zone[4] = 1;
    info->MaximumGrowthHeight = 66;
    plant->fillPattern = 1;
    char path[MAX_PATH] = "";
    BuildTextureInfoPath(7005, path, sizeof path);
    ASSERT_NE('\0', path[0]);
    std::string folder = path;
    folder.resize(folder.rfind('\\'));
    // CreateDirectory makes one level at a time, so the parent folder comes first. The results are
    // not checked because the folders may already exist; if one could not be made, the writes
    // below fail.
    CreateDirectoryA(folder.substr(0, folder.rfind('\\')).c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    ASSERT_TRUE(WritePrivateProfileStringA("Description", "FlowerColor", "Crimson", path));
    ASSERT_TRUE(WritePrivateProfileStringA("Description", "Usage", "", path));

    DialogDriver driver("Plant Details");
    driver.Paint().Look().Cancel();
    int result = -1;
    ASSERT_TRUE(driver.Run([&] { result = ShowPlantDetailsDialog(settings_, plant); }))
        << driver.failure();
    EXPECT_EQ(0, result);
    // The global must not go on pointing at the plant once the dialog has closed.
    EXPECT_EQ(nullptr, gDetailsPlant);
    const DialogLook& seen = driver.Seen();
    EXPECT_EQ("Red Oak", seen.Text(9));
    EXPECT_EQ("Quercus rubra", seen.Text(10));
    EXPECT_EQ("Tree", seen.Text(100));
    EXPECT_EQ("Spring", seen.Text(101));
    // A value outside its list leaves the control with the text from the template.
    EXPECT_EQ("Botanical Name:", seen.Text(102));
    EXPECT_EQ("Minimal", seen.Text(103));
    EXPECT_EQ("Acidic", seen.Text(104));
    EXPECT_EQ("Crimson", seen.Text(107));
    EXPECT_EQ("N/A", seen.Text(108));
    EXPECT_EQ("N/A", seen.Text(111));
    // Zones are counted from 1 on screen and from 0 in the array, so indexes 2, 3 and 4 read as 3,
    // 4 and 5.
    EXPECT_EQ("3, 4, 5", seen.Text(106));
    EXPECT_EQ("1 Year Old", seen.Text(41));
    // 66 inches are 5 feet of 12 and 6 over.
    EXPECT_EQ("5'-6\"", seen.Text(43));
    // Removed so that a later test opening the details of plant 7005 does not read these entries.
    DeleteFileA(path);

    // Not a plant: nothing.
    EXPECT_EQ(0, ShowPlantDetailsDialog(settings_, nullptr));
}

// Inches are rounded before they are split into feet: 11.97 becomes 12 and reads 1'-0", not
// 0'-12". Heights under a foot drop the feet part, and metric settings convert at 0.0254 metres to
// the inch, so 100 inches read 2.54 m.
TEST(PlantHeightText, FeetAndInchesOrMetres)
{
    DesignSettings english = {}, metric = {};
    english.unitSystem = 3;
    metric.unitSystem = 4;
    struct Case {
        float inches;
        const DesignSettings* settings;
        const char* text;
    } cases[] = {
        { 66.0f, &english, "5'-6\"" }, { 11.97f, &english, "1'-0\"" },
        { 8.0f, &english, "8\"" },     { 100.0f, &metric, "2.54 m." },
    };
    for (const Case& c : cases) {
        char text[48] = "";
        FormatPlantHeight(c.inches, c.settings, text, sizeof text);
        EXPECT_STREQ(c.text, text) << c.inches;
    }
}

}  // namespace
