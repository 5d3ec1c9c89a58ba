// The wall and roof properties dialogs: on the tool defaults from the
// frame's commands, and on a wall or roof of the sheet through a
// double-click or its context menu, whose values go back into the object
// on OK only while the tool defaults stay as they were.
#include "dialog_fixture.h"

#include "support/injected_input.h"

namespace {

using namespace dialog_testing;

const char kInterior[] = "Interior Wall Properties";
const char kExterior[] = "Exterior Wall Properties";
const char kRoof[] = "Roof Properties";

class WallRoofTest : public DialogTest {
protected:
    // An exterior wall of the sheet along z = 50, with its thickness, plans
    // (the sheet's own among them, where the clicks find it), stud spacing,
    // flooring thickness and footing width.
    DesignObject* ExteriorWall(float thickness, int32_t plans)
    {
        DesignObject* wall = AddWall(0, 50, 200, 50);
        if (!wall) return nullptr;
        wall->subkind = kSubkindExteriorWall;
        wall->lineWidth = thickness;
        wall->planMask = plans | kPlanLayoutSheet;
        wall->dims[0] = 24.0f;
        wall->dims[1] = 0.75f;
        wall->dims[2] = 12.0f;
        wall->secondColor[0] = 0;
        return wall;
    }
    // A roof plane of the sheet: a closed square, hit on its edges.
    DesignObject* RoofPlane(float pitch, int16_t cathedral)
    {
        DesignObject* roof = AddBoxObject(kKindRoof, 20, 100, 120, 180);
        if (!roof) return nullptr;
        roof->lineWidth = pitch;
        roof->fillPattern = cathedral;
        return roof;
    }
    static bool AnySelected()
    {
        for (FloorLayer* f = gCurrentDesign->firstLayer; f; f = f->next)
            for (DesignObject* o = f->firstObject; o; o = o->next)
                if (IsAnySegmentSelected(o)) return true;
        return false;
    }
};

TEST_F(WallRoofTest, WallCommandEditsTheToolDefaults)
{
    gWallDialogKind = 0;
    settings_->wallThicknessChoice = 9;
    settings_->wallThickness = 4.0f;
    settings_->wallCustomThickness = 5.0f;
    settings_->studSpacing = 16.0f;
    const std::vector<uint8_t> before = SettingsBytes();
    DialogDriver driver(kInterior);
    driver.Look().Click(10).SetText(IDC_WALL_STUD_FIELD, "4").Ok();
    ASSERT_TRUE(driver.Run([&] { Send(kCmdWallProperties); })) << driver.failure();
    const DialogLook& look = driver.Seen();
    EXPECT_EQ(9, look.CheckedAmong(8, 14));
    EXPECT_EQ(LengthText(5.0f), look.Text(IDC_WALL_CUSTOM_FIELD));
    EXPECT_FALSE(look.Visible(IDC_WALL_AUTO_FLOORING));
    EXPECT_FALSE(look.Visible(IDC_WALL_FOUNDATION));
    EXPECT_EQ(10, settings_->wallThicknessChoice);
    EXPECT_EQ(6.0f, settings_->wallThickness);
    // A stud spacing below 6 inches is taken as the usual 16.
    EXPECT_EQ(16.0f, settings_->studSpacing);
    EXPECT_EQ(5.0f, settings_->wallCustomThickness);
    std::vector<size_t> changed = ChangedOffsets(before);
    for (size_t offset : changed) EXPECT_TRUE(offset >= 236 && offset < 246) << offset;

    // A custom thickness is the custom field's; Cancel changes nothing.
    DialogDriver custom(kInterior);
    custom.Click(IDC_WALL_THICKNESS_CUSTOM).SetText(IDC_WALL_CUSTOM_FIELD, "5 1/2").Ok();
    ASSERT_TRUE(custom.Run([&] { Send(kCmdWallProperties); })) << custom.failure();
    EXPECT_EQ(14, settings_->wallThicknessChoice);
    EXPECT_EQ(5.5f, settings_->wallThickness);
    EXPECT_EQ(5.5f, settings_->wallCustomThickness);
    const std::vector<uint8_t> confirmed = SettingsBytes();
    DialogDriver cancel(kInterior);
    cancel.Click(8).SetText(IDC_WALL_STUD_FIELD, "24").Cancel();
    ASSERT_TRUE(cancel.Run([&] { Send(kCmdWallProperties); })) << cancel.failure();
    EXPECT_TRUE(ChangedOffsets(confirmed).empty());
}

// An exterior wall of a custom thickness that belongs to the foundation and
// floor plans: the dialog shows its values; a preset thickness with
// automatic flooring turned off goes back into the wall, which then belongs
// to the foundation plan alone (its other plans dropped), and the tool
// defaults stay as they were.
TEST_F(WallRoofTest, DoubleClickedExteriorWallTakesTheDialogsValues)
{
    DesignObject* wall = ExteriorWall(5.0f, kPlanFoundation | kPlanFloor);
    ASSERT_NE(nullptr, wall);
    ClearUndoHistory();
    const std::vector<uint8_t> before = SettingsBytes();
    DialogDriver driver(kExterior);
    driver.Look().Click(11).Click(IDC_WALL_AUTO_FLOORING).Look().Ok();
    ASSERT_TRUE(driver.Run([&] { DoubleClick(100, 50); })) << driver.failure();

    const DialogLook& look = driver.Seen();
    EXPECT_EQ(14, look.CheckedAmong(8, 14));
    EXPECT_EQ(LengthText(5.0f), look.Text(IDC_WALL_CUSTOM_FIELD));
    EXPECT_EQ(LengthText(24.0f), look.Text(IDC_WALL_STUD_FIELD));
    EXPECT_TRUE(look.Checked(IDC_WALL_AUTO_FLOORING));
    EXPECT_TRUE(look.Enabled(IDC_WALL_FLOORING_FIELD));
    EXPECT_TRUE(look.Checked(IDC_WALL_FOUNDATION));
    EXPECT_TRUE(look.Enabled(IDC_WALL_FOOTING_FIELD));
    EXPECT_FALSE(driver.Seen(1).Checked(IDC_WALL_AUTO_FLOORING));
    EXPECT_FALSE(driver.Seen(1).Enabled(IDC_WALL_FLOORING_FIELD));
    EXPECT_FALSE(driver.Seen(1).Enabled(IDC_WALL_FLOORING_LABEL));

    EXPECT_EQ(8.0f, wall->lineWidth);
    EXPECT_EQ(kPlanFoundation, wall->planMask);
    EXPECT_EQ(1, wall->secondColor[0]);
    EXPECT_EQ(0.0f, wall->dims[1]);
    EXPECT_EQ(12.0f, wall->dims[2]);
    EXPECT_EQ(24.0f, wall->dims[0]);
    EXPECT_FALSE(AnySelected());
    EXPECT_TRUE(ChangedOffsets(before).empty());
    EXPECT_EQ("Wall Properties", LastUndoLabel());
}

TEST_F(WallRoofTest, CancelledWallKeepsItsValuesButStoresTheStep)
{
    DesignObject* wall = ExteriorWall(6.0f, kPlanFloor);
    ASSERT_NE(nullptr, wall);
    ClearUndoHistory();
    const std::vector<uint8_t> before = SettingsBytes();
    DialogDriver driver(kExterior);
    driver.Look().Click(8).Click(IDC_WALL_FOUNDATION).SetText(IDC_WALL_FOOTING_FIELD, "20").Cancel();
    ASSERT_TRUE(driver.Run([&] { DoubleClick(100, 50); })) << driver.failure();
    EXPECT_EQ(10, driver.Seen().CheckedAmong(8, 14));
    EXPECT_FALSE(driver.Seen().Checked(IDC_WALL_FOUNDATION));
    EXPECT_FALSE(driver.Seen().Enabled(IDC_WALL_FOOTING_FIELD));
    EXPECT_EQ(6.0f, wall->lineWidth);
    EXPECT_EQ(kPlanFloor | kPlanLayoutSheet, wall->planMask);
    EXPECT_EQ(12.0f, wall->dims[2]);
    EXPECT_TRUE(ChangedOffsets(before).empty());
    EXPECT_EQ(1, UndoSteps());
    EXPECT_EQ("Wall Properties", LastUndoLabel());

    // Including the foundation takes the footing width typed.
    DialogDriver foundation(kExterior);
    foundation.Click(IDC_WALL_FOUNDATION).SetText(IDC_WALL_FOOTING_FIELD, "20").Ok();
    ASSERT_TRUE(foundation.Run([&] { DoubleClick(100, 50); })) << foundation.failure();
    EXPECT_EQ(kPlanFoundation, wall->planMask);
    EXPECT_EQ(20.0f, wall->dims[2]);
}

TEST_F(WallRoofTest, RoofCommandEditsThePitchDefaults)
{
    settings_->roofPitchChoice = 12;
    settings_->roofPitch = 10.0f;
    settings_->roofCustomPitch = 7.0f;
    DialogDriver driver(kRoof);
    driver.Look().Click(IDC_ROOF_PITCH_CUSTOM).SetText(IDC_ROOF_CUSTOM_FIELD, "-7").Ok();
    ASSERT_TRUE(driver.Run([&] { Send(kCmdWallProperties + 3); })) << driver.failure();
    EXPECT_EQ(12, driver.Seen().CheckedAmong(9, 14));
    EXPECT_EQ("7.0", driver.Seen().Text(IDC_ROOF_CUSTOM_FIELD));
    EXPECT_FALSE(driver.Seen().Visible(IDC_ROOF_CATHEDRAL));
    EXPECT_FALSE(driver.Seen().InArea(IDC_ROOF_COLOR_BUTTON));
    EXPECT_EQ(14, settings_->roofPitchChoice);
    EXPECT_EQ(7.0f, settings_->roofPitch);
    EXPECT_EQ(7.0f, settings_->roofCustomPitch);

    // A preset keeps the custom pitch; the field is not read.
    DialogDriver preset(kRoof);
    preset.Click(9).SetText(IDC_ROOF_CUSTOM_FIELD, "3").Ok();
    ASSERT_TRUE(preset.Run([&] { Send(kCmdWallProperties + 3); })) << preset.failure();
    EXPECT_EQ(9, settings_->roofPitchChoice);
    EXPECT_EQ(4.0f, settings_->roofPitch);
    EXPECT_EQ(7.0f, settings_->roofCustomPitch);
}

TEST_F(WallRoofTest, DoubleClickedRoofPlaneTakesThePitchAndKeepsTheDefaults)
{
    DesignObject* roof = RoofPlane(6.0f, 1);
    ASSERT_NE(nullptr, roof);
    const std::vector<uint8_t> before = SettingsBytes();
    DialogDriver driver(kRoof);
    driver.Look().Click(12).Ok();
    ASSERT_TRUE(driver.Run([&] { DoubleClick(70, 100); })) << driver.failure();
    EXPECT_EQ(10, driver.Seen().CheckedAmong(9, 14));
    EXPECT_TRUE(driver.Seen().Checked(IDC_ROOF_CATHEDRAL));
    EXPECT_EQ(10.0f, roof->lineWidth);
    EXPECT_EQ(1, roof->fillPattern);
    EXPECT_TRUE(ChangedOffsets(before).empty());
    EXPECT_EQ("Roof Properties", LastUndoLabel());

    // A pitch of no radio shows as the custom one; Cancel keeps the roof.
    roof->lineWidth = 5.5f;
    DialogDriver cancel(kRoof);
    cancel.Look().Click(13).Cancel();
    ASSERT_TRUE(cancel.Run([&] { DoubleClick(70, 100); })) << cancel.failure();
    EXPECT_EQ(14, cancel.Seen().CheckedAmong(9, 14));
    EXPECT_EQ("5.5", cancel.Seen().Text(IDC_ROOF_CUSTOM_FIELD));
    EXPECT_EQ(5.5f, roof->lineWidth);
    EXPECT_TRUE(ChangedOffsets(before).empty());
}

// The freehand roof's context menu: its first plane takes the pitch too.
TEST_F(WallRoofTest, FreehandRoofGivesItsPitchToItsFirstPlane)
{
    DesignObject* roof = AddBoxObject(kKindFreehandRoof, 20, 100, 120, 180);
    ASSERT_NE(nullptr, roof);
    DesignObject* plane = NewSheetObject(kKindRoof, 1);
    ASSERT_NE(nullptr, plane);
    plane->owner = roof;
    roof->firstChild = plane;
    roof->lineWidth = plane->lineWidth = 4.0f;
    DialogDriver driver(kRoof);
    driver.Click(11).Ok();
    HitRecord hit = {};
    ASSERT_TRUE(driver.Run([&] { RunObjectMenuCommand(roof, &hit, settings_, 10000); }))
        << driver.failure();
    EXPECT_EQ(8.0f, roof->lineWidth);
    EXPECT_EQ(8.0f, plane->lineWidth);
    EXPECT_EQ("Freehand Roof Properties", LastUndoLabel());
}

// A wall double-clicked with the real mouse, its custom thickness typed
// with the keys.
class WallDesktop : public WallRoofTest {};

TEST_F(WallDesktop, RealDoubleClickAndTypedThickness)
{
    DesignObject* wall = ExteriorWall(6.0f, kPlanFloor);
    ASSERT_NE(nullptr, wall);
    DialogDriver driver(kExterior);
    driver.Click(IDC_WALL_THICKNESS_CUSTOM).Type(IDC_WALL_CUSTOM_FIELD, "7 1/2").Ok();
    testing_support::InputScript click;
    click.SetFocusWindow(frame_);
    click.DoubleClick(plan_, 100, 50);
    ASSERT_TRUE(driver.Run([&] { ASSERT_TRUE(click.Run()) << click.failure(); }))
        << driver.failure();
    EXPECT_EQ(7.5f, wall->lineWidth);
}

}  // namespace
