// The ceiling height of a floor and the unit of measure from the frame's
// commands: a typed height kept within a foot and 1000 inches with the
// messages that say so, the floor's caption, and a unit change that moves no
// object but sets the working elevation and the readout afresh.
#include "dialog_fixture.h"

#include "support/gui.h"

#include <cstring>
#include <string>

namespace {

using namespace dialog_testing;
using testing_support::BoxAnswerer;

const char kNegative[] = "Negative ceiling heights are not allowed.  The negative ceiling height "
                         "will be converted to positive.";
const char kNotValid[] = "The ceiling height is not valid.  The ceiling height will be set to a "
                         "reasonable value.";

class FloorsUnitsTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        if (HasFatalFailure()) return;
        settings_->unitSystem = 3;
        first_ = FindFloorLayer(kFirstFloorName);
        ASSERT_NE(nullptr, first_);
    }
    FloorLayer* first_ = nullptr;
};

TEST_F(FloorsUnitsTest, CeilingHeightIsKeptInRangeWithItsMessages)
{
    struct Case {
        const char* typed;
        float stored;
        std::vector<std::string> messages;
    } cases[] = {
        { "110", 110.0f, {} },
        { "1000", 1000.0f, {} },
        { "12", 12.0f, {} },
        { "1000.5", 96.0f, { kNotValid } },
        { "0", 96.0f, { kNotValid } },
        { "-20", 20.0f, { kNegative } },
        { "-5", 96.0f, { kNegative, kNotValid } },
        { "tall", 96.0f, { kNotValid } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        first_->height = 120.0f;
        settings_->viewReference[1] = 50.0f;
        ClearUndoHistory();
        BoxAnswerer boxes(IDOK, gCaption);
        DialogDriver driver(kFirstFloorName);
        driver.Look().SetText(IDC_FLOOR_HEIGHT_FIELD, c.typed).Ok();
        ASSERT_TRUE(driver.Run([&] { Send(kCmdFloorHeightFirst); })) << driver.failure();
        EXPECT_EQ(LengthText(120.0f), driver.Seen().Text(IDC_FLOOR_HEIGHT_FIELD));
        EXPECT_EQ("Ceiling Height:", driver.Seen().Text(IDC_FLOOR_HEIGHT_LABEL));
        EXPECT_FLOAT_EQ(c.stored, first_->height);
        EXPECT_EQ(c.messages, boxes.Texts());
        EXPECT_EQ(0.0f, settings_->viewReference[1]);
        EXPECT_EQ("First Floor Ceiling Height", LastUndoLabel());
    }
}

// A floor the design does not have shows 96 under its own name; OK changes
// no floor, and Cancel changes nothing at all.
TEST_F(FloorsUnitsTest, MissingFloorAndCancelChangeNoHeight)
{
    // The design without a third floor: its layer under another name.
    FloorLayer* third = FindFloorLayer(kThirdFloorName);
    ASSERT_NE(nullptr, third);
    strcpy(third->name, "Attic");
    third->height = 100.0f;
    first_->height = 120.0f;
    DialogDriver driver(kThirdFloorName);
    driver.Look().SetText(IDC_FLOOR_HEIGHT_FIELD, "200").Ok();
    ASSERT_TRUE(driver.Run([&] { Send(kCmdFloorHeightFirst + 2); })) << driver.failure();
    EXPECT_EQ(LengthText(96.0f), driver.Seen().Text(IDC_FLOOR_HEIGHT_FIELD));
    EXPECT_EQ(nullptr, FindFloorLayer(kThirdFloorName));
    strcpy(third->name, kThirdFloorName);
    EXPECT_FLOAT_EQ(100.0f, third->height);
    EXPECT_FLOAT_EQ(120.0f, first_->height);

    // The working floor dialog has no template: its command opens nothing
    // and stores no step.
    ClearUndoHistory();
    const std::vector<uint8_t> before = SettingsBytes();
    EXPECT_EQ(1, Send(kCmdWorkingFloorDialog));
    EXPECT_EQ(0, UndoSteps());
    DialogDriver cancel(kFirstFloorName);
    cancel.SetText(IDC_FLOOR_HEIGHT_FIELD, "300").Cancel();
    ASSERT_TRUE(cancel.Run([&] { Send(kCmdFloorHeightFirst); })) << cancel.failure();
    EXPECT_FLOAT_EQ(120.0f, first_->height);
    EXPECT_TRUE(ChangedOffsets(before).empty());
    EXPECT_EQ(0, UndoSteps());
}

// Metric moves no object: lengths are inches either way. The working
// elevation starts again from the elevation arrow at rest (0), and the
// readout is merged afresh from the selection.
TEST_F(FloorsUnitsTest, MetricChangesTheUnitsButNoObject)
{
    DesignObject* wall = AddWall(100.0f, 100.0f, 400.0f, 100.0f);
    ASSERT_NE(nullptr, wall);
    const float x = wall->firstSegment->point[0], z = wall->firstSegment->point[2];
    settings_->workingElevation = 30.0f;
    settings_->selectionElevation.elevation = 77.0f;
    const std::string english = LengthText(100.0f);
    ClearUndoHistory();

    DialogDriver driver("Unit of Measure");
    driver.Look().Click(IDC_UNIT_METRIC).Look().Ok();
    ASSERT_TRUE(driver.Run([&] { Send(kCmdUnitOfMeasure); })) << driver.failure();
    EXPECT_EQ(IDC_UNIT_ENGLISH, driver.Seen(0).CheckedAmong(IDC_UNIT_ENGLISH, IDC_UNIT_METRIC));
    EXPECT_EQ(IDC_UNIT_METRIC, driver.Seen(1).CheckedAmong(IDC_UNIT_ENGLISH, IDC_UNIT_METRIC));
    EXPECT_EQ(4, settings_->unitSystem);
    EXPECT_EQ(0.0f, settings_->workingElevation);
    EXPECT_EQ(0.0f, settings_->selectionElevation.elevation);
    EXPECT_EQ(x, wall->firstSegment->point[0]);
    EXPECT_EQ(z, wall->firstSegment->point[2]);
    EXPECT_EQ("Unit of Measure", LastUndoLabel());
    // The same length now reads in metric units.
    EXPECT_NE(english, LengthText(100.0f));

    // OK without a change keeps the working elevation.
    settings_->workingElevation = 30.0f;
    DialogDriver again("Unit of Measure");
    again.Ok();
    ASSERT_TRUE(again.Run([&] { Send(kCmdUnitOfMeasure); })) << again.failure();
    EXPECT_EQ(4, settings_->unitSystem);
    EXPECT_EQ(30.0f, settings_->workingElevation);
    EXPECT_EQ(30.0f, settings_->selectionElevation.elevation);

    const std::vector<uint8_t> before = SettingsBytes();
    DialogDriver cancel("Unit of Measure");
    cancel.Click(IDC_UNIT_ENGLISH).Cancel();
    ASSERT_TRUE(cancel.Run([&] { Send(kCmdUnitOfMeasure); })) << cancel.failure();
    EXPECT_TRUE(ChangedOffsets(before).empty());
    EXPECT_EQ(4, settings_->unitSystem);
}

}  // namespace
