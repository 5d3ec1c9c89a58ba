// The height dialogs: a custom topography's change and a lot slope's
// descent angle from a double-click, the selection's elevation and the
// working elevation from the frame's commands, the elevation of a roof,
// library object or wall through its wrapper, the roof shift out of the
// view and a freehand roof section's elevation.
#include "dialog_fixture.h"

#include "scene/scene.h"
#include "support/gui.h"

#include <string>
#include <vector>

namespace {

using namespace dialog_testing;
using testing_support::BoxAnswerer;

class ElevationTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        if (HasFatalFailure()) return;
        settings_->unitSystem = 3;
        settings_->planScaleRatio = 36.0f;
        settings_->viewKind = 2;
        savedRoofElevation_ = gFreehandRoofElevation;
        savedRoofHighest_ = gFreehandRoofKeepsHighest;
    }
    void TearDown() override
    {
        gFreehandRoofElevation = savedRoofElevation_;
        gFreehandRoofKeepsHighest = savedRoofHighest_;
        DialogTest::TearDown();
    }

    // OK sent so that it returns once its message was answered: the dialog
    // must still be open then.
    static std::vector<float> Heights(DesignObject* object)
    {
        std::vector<float> y;
        for (ObjectSegment* s = object->firstSegment; s; s = s->next) y.push_back(s->point[1]);
        return y;
    }

private:
    float savedRoofElevation_ = 96.0f;
    int16_t savedRoofHighest_ = 0;
};

// The object keeps twice the change shown: 24 shows as 12, -6 is kept as
// -12; Cancel keeps it and stores no step.
TEST_F(ElevationTest, CustomTopographyShowsHalfAndStoresTwiceTheChange)
{
    DesignObject* hill = AddBoxObject(kKindTopography, 20, 100, 120, 180);
    ASSERT_NE(nullptr, hill);
    hill->lineWidth = 24.0f;
    DialogDriver driver("Custom Topography");
    driver.Look().SetText(IDC_ELEVATION_FIELD, "-6").Ok();
    ASSERT_TRUE(driver.Run([&] { DoubleClick(70, 100); })) << driver.failure();
    EXPECT_EQ(LengthText(12.0f), driver.Seen().Text(IDC_ELEVATION_FIELD));
    EXPECT_EQ(IDC_ELEVATION_FIELD, driver.Seen().focusId);
    EXPECT_EQ("+ Raise", driver.Seen().Text(IDC_TOPOGRAPHY_RAISE));
    EXPECT_EQ(-12.0f, hill->lineWidth);
    EXPECT_EQ("Custom Topography", LastUndoLabel());

    const int32_t steps = UndoSteps();
    DialogDriver cancel("Custom Topography");
    cancel.SetText(IDC_ELEVATION_FIELD, "40").Cancel();
    ASSERT_TRUE(cancel.Run([&] { DoubleClick(70, 100); })) << cancel.failure();
    EXPECT_EQ(-12.0f, hill->lineWidth);
    EXPECT_EQ(steps, UndoSteps());
}

// Not above 0 (a text that is no number reads 0) and above 60 are refused
// with the dialog open and the focus where it was; 60 goes into the first
// two points.
TEST_F(ElevationTest, DescentAngleIsCheckedAndGoesIntoBothFirstPoints)
{
    DesignObject* slope = AddBoxObject(kKindLotSlope, 20, 100, 120, 180);
    ASSERT_NE(nullptr, slope);
    SegmentHeightValue(slope->firstSegment) = 30.0f;
    BoxAnswerer boxes(IDOK, gCaption);
    DialogDriver driver("Slope Topography Properties");
    driver.Look();
    for (const char* refused : { "0", "-5", "steep", "60.5" })
        driver.SetText(IDC_ELEVATION_FIELD, refused).Do(RefusedOk, refused);
    driver.Look().SetText(IDC_ELEVATION_FIELD, "60").Ok();
    ASSERT_TRUE(driver.Run([&] { DoubleClick(70, 100); })) << driver.failure();
    EXPECT_EQ("30.0", driver.Seen(0).Text(IDC_ELEVATION_FIELD));
    EXPECT_EQ(IDC_ELEVATION_FIELD, driver.Seen(0).focusId);
    EXPECT_EQ(IDC_ELEVATION_FIELD, driver.Seen(1).focusId);
    const std::string low = "The Descent Angle must be greater than 0 degrees.";
    EXPECT_EQ((std::vector<std::string>{ low, low, low,
                                         "The Descent Angle should not exceed 60 degrees." }),
              boxes.Texts());
    EXPECT_EQ(60.0f, SegmentHeightValue(slope->firstSegment));
    EXPECT_EQ(60.0f, SegmentHeightValue(slope->firstSegment->next));
    EXPECT_EQ(0.0f, SegmentHeightValue(slope->firstSegment->next->next));
    EXPECT_EQ("Slope Topography Properties", LastUndoLabel());
}

// The frame's Set Elevation starts from the readout's elevation; the typed
// elevation goes to every selected object; floating leaves a wall where it
// is and says so.
TEST_F(ElevationTest, SetElevationCommandMovesOrFloatsTheSelection)
{
    DesignObject* box = AddBoxObject(kKindLibraryObject3D, 20, 100, 120, 180);
    DesignObject* wall = AddWall(200, 50, 300, 50);
    ASSERT_TRUE(box && wall);
    box->elevation = 30.0f;
    SetObjectSelected(box, 1, 0);
    settings_->selectionElevation.valid = 1;
    settings_->selectionElevation.elevation = 30.0f;
    ClearUndoHistory();
    DialogDriver driver("Set Elevation");
    driver.Look().SetText(IDC_ELEVATION_FIELD, "3'").Ok();
    ASSERT_TRUE(driver.Run([&] { Send(kCmdObjectElevation); })) << driver.failure();
    EXPECT_EQ(LengthText(30.0f), driver.Seen().Text(IDC_ELEVATION_FIELD));
    EXPECT_TRUE(driver.Seen().Enabled(IDC_ELEVATION_FLOAT));
    EXPECT_FALSE(driver.Seen().Checked(IDC_ELEVATION_FLOAT));
    EXPECT_FLOAT_EQ(36.0f, box->elevation);
    EXPECT_EQ("Object Elevation", LastUndoLabel());

    SetObjectSelected(wall, 1, 0);
    BoxAnswerer told(IDOK, gCaption);
    DialogDriver floating("Set Elevation");
    floating.Click(IDC_ELEVATION_FLOAT).Look().Ok();
    ASSERT_TRUE(floating.Run([&] { Send(kCmdObjectElevation); })) << floating.failure();
    EXPECT_TRUE(floating.Seen().Checked(IDC_ELEVATION_FLOAT));
    EXPECT_FALSE(floating.Seen().Enabled(IDC_ELEVATION_FIELD));
    EXPECT_EQ(1, box->floatAboveTopography);
    EXPECT_FLOAT_EQ(36.0f, box->elevation);
    EXPECT_EQ(0, wall->floatAboveTopography);
    EXPECT_EQ((std::vector<std::string>{ "Walls and Cabinets cannot float above the topography.  "
                                         "The elevation of these objects will not be changed." }),
              told.Texts());

    // Cancel: nothing, not even a step.
    const int32_t steps = UndoSteps();
    DialogDriver cancel("Set Elevation");
    cancel.SetText(IDC_ELEVATION_FIELD, "9'").Cancel();
    ASSERT_TRUE(cancel.Run([&] { Send(kCmdObjectElevation); })) << cancel.failure();
    EXPECT_FLOAT_EQ(36.0f, box->elevation);
    EXPECT_EQ(steps, UndoSteps());
}

// Through the wrapper: a wall takes the elevation into itself with the box
// disabled; a library object floats keeping its elevation, or takes the
// elevation and stops floating; a roof's entry stores "Roof Elevation".
TEST_F(ElevationTest, ObjectElevationWrapperByKind)
{
    DesignObject* wall = AddWall(200, 50, 300, 50);
    ASSERT_NE(nullptr, wall);
    DialogDriver onWall("Set Elevation");
    onWall.Look().SetText(IDC_ELEVATION_FIELD, "14").Ok();
    ASSERT_TRUE(onWall.Run([&] { EditObjectElevation(wall); })) << onWall.failure();
    EXPECT_FALSE(onWall.Seen().Enabled(IDC_ELEVATION_FLOAT));
    EXPECT_EQ(14.0f, wall->elevation);

    DesignObject* box = AddBoxObject(kKindLibraryObject3D, 20, 100, 120, 180);
    ASSERT_NE(nullptr, box);
    box->elevation = 10.0f;
    HitRecord hit = {};
    DialogDriver floating("Set Elevation");
    floating.Look().Click(IDC_ELEVATION_FLOAT).SetText(IDC_ELEVATION_FIELD, "50").Ok();
    ASSERT_TRUE(floating.Run([&] { RunObjectMenuCommand(box, &hit, settings_, 10001); }))
        << floating.failure();
    EXPECT_EQ(LengthText(10.0f), floating.Seen().Text(IDC_ELEVATION_FIELD));
    EXPECT_EQ(1, box->floatAboveTopography);
    EXPECT_EQ(10.0f, box->elevation);
    EXPECT_EQ("Elevate Object", LastUndoLabel());

    DialogDriver grounded("Set Elevation");
    grounded.Look().Click(IDC_ELEVATION_FLOAT).SetText(IDC_ELEVATION_FIELD, "50").Ok();
    ASSERT_TRUE(grounded.Run([&] { RunObjectMenuCommand(box, &hit, settings_, 10001); }))
        << grounded.failure();
    EXPECT_TRUE(grounded.Seen().Checked(IDC_ELEVATION_FLOAT));
    EXPECT_EQ(0, box->floatAboveTopography);
    EXPECT_EQ(50.0f, box->elevation);

    DesignObject* roof = AddBoxObject(kKindRoof, 200, 100, 300, 180);
    ASSERT_NE(nullptr, roof);
    ClearUndoHistory();
    DialogDriver cancel("Set Elevation");
    cancel.SetText(IDC_ELEVATION_FIELD, "70").Cancel();
    ASSERT_TRUE(cancel.Run([&] { RunObjectMenuCommand(roof, &hit, settings_, 10001); }))
        << cancel.failure();
    EXPECT_EQ(0.0f, roof->elevation);
    // Cancelled, the step is stored all the same.
    EXPECT_EQ("Roof Elevation", LastUndoLabel());
}

TEST_F(ElevationTest, WorkingElevationIsTakenOnlyInsideItsRange)
{
    settings_->workingElevation = 5.0f;
    const struct {
        const char* typed;
        float kept;
    } cases[] = { { "1200.5", 1200.5f }, { "1201", 1200.5f }, { "-1201", 1200.5f },
                  { "-20", -20.0f } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ClearUndoHistory();
        DialogDriver driver("Set Working Elevation");
        driver.Look().SetText(IDC_ELEVATION_FIELD, c.typed).Ok();
        ASSERT_TRUE(driver.Run([&] { Send(kCmdWorkingElevation); })) << driver.failure();
        EXPECT_EQ(IDC_ELEVATION_FIELD, driver.Seen().focusId);
        EXPECT_FLOAT_EQ(c.kept, settings_->workingElevation);
        // Ignored or not, the step is stored.
        EXPECT_EQ("Working Elevation", LastUndoLabel());
    }
}

// 12 inches at scale 36 are 24 page units: the selected roofs of the
// working floor rise (y toward negative), the other objects are left
// unselected where they were; a shift past 5000 page units does nothing.
TEST_F(ElevationTest, ElevateRoofMovesTheSelectedRoofsOutOfTheView)
{
    DesignObject* roof = AddBoxObject(kKindRoof, 20, 100, 120, 180);
    DesignObject* other = AddBoxObject(kKindRoof, 200, 100, 300, 180);
    DesignObject* line = AddBoxObject(kKindLibraryObject3D, 20, 300, 120, 380);
    ASSERT_TRUE(roof && other && line);
    SetObjectSelected(roof, 1, 0);
    SetObjectSelected(line, 1, 0);

    DialogDriver beyond("Elevate Roof");
    beyond.SetText(IDC_ELEVATION_FIELD, "300'").Ok();
    ASSERT_TRUE(beyond.Run([&] { Send(kCmdElevateRoof); })) << beyond.failure();
    EXPECT_EQ(std::vector<float>(4, 0.0f), Heights(roof));
    EXPECT_TRUE(IsAnySegmentSelected(line));

    DialogDriver driver("Elevate Roof");
    driver.Look().SetText(IDC_ELEVATION_FIELD, "12").Ok();
    ASSERT_TRUE(driver.Run([&] { Send(kCmdElevateRoof); })) << driver.failure();
    EXPECT_EQ(LengthText(0.0f), driver.Seen().Text(IDC_ELEVATION_FIELD));
    EXPECT_EQ(std::vector<float>(4, -24.0f), Heights(roof));
    EXPECT_EQ(std::vector<float>(4, 0.0f), Heights(other));
    EXPECT_EQ(std::vector<float>(4, 0.0f), Heights(line));
    EXPECT_FALSE(IsAnySegmentSelected(line));
    EXPECT_EQ(100.0f, roof->firstSegment->point[2]);
    EXPECT_EQ(2, settings_->viewKind);
    EXPECT_EQ("Roof Elevation", LastUndoLabel());

    // From the front, the roofs move along z.
    settings_->viewKind = 1;
    DialogDriver front("Elevate Roof");
    front.SetText(IDC_ELEVATION_FIELD, "6").Ok();
    ASSERT_TRUE(front.Run([&] { Send(kCmdElevateRoof); })) << front.failure();
    EXPECT_EQ(88.0f, roof->firstSegment->point[2]);
    EXPECT_EQ(-24.0f, roof->firstSegment->point[1]);
    EXPECT_EQ(1, settings_->viewKind);
}

// The double-clicked freehand roof shows its elevation and the point that
// keeps it; OK writes both back, and the program's values stay as they
// were. The frame's command edits those values themselves.
TEST_F(ElevationTest, FreehandRoofElevationAndTheProgramsValues)
{
    DesignObject* roof = AddBoxObject(kKindFreehandRoof, 20, 100, 120, 180);
    ASSERT_NE(nullptr, roof);
    roof->elevation = 100.0f;
    roof->facing = 1;
    gFreehandRoofElevation = 96.0f;
    gFreehandRoofKeepsHighest = 0;
    DialogDriver driver("Set Roof Elevation");
    driver.Look().Click(IDC_ROOF_ELEVATION_LOWEST).SetText(IDC_ELEVATION_FIELD, "10'").Ok();
    ASSERT_TRUE(driver.Run([&] { DoubleClick(70, 100); })) << driver.failure();
    EXPECT_EQ(LengthText(100.0f), driver.Seen().Text(IDC_ELEVATION_FIELD));
    EXPECT_EQ(IDC_ROOF_ELEVATION_HIGHEST, driver.Seen().CheckedAmong(6, 7));
    EXPECT_EQ(120.0f, roof->elevation);
    EXPECT_EQ(0, roof->facing);
    EXPECT_EQ(96.0f, gFreehandRoofElevation);
    EXPECT_EQ(0, gFreehandRoofKeepsHighest);
    EXPECT_EQ("Freehand Roof Elevation", LastUndoLabel());

    DialogDriver command("Set Roof Elevation");
    command.Look().Click(IDC_ROOF_ELEVATION_HIGHEST).SetText(IDC_ELEVATION_FIELD, "9'").Ok();
    ASSERT_TRUE(command.Run([&] { Send(kCmdFreehandRoofElevation); })) << command.failure();
    EXPECT_EQ(IDC_ROOF_ELEVATION_LOWEST, command.Seen().CheckedAmong(6, 7));
    EXPECT_EQ(108.0f, gFreehandRoofElevation);
    EXPECT_EQ(1, gFreehandRoofKeepsHighest);
    EXPECT_EQ(120.0f, roof->elevation);

    // Not a freehand roof: nothing opens.
    DesignObject* plain = AddBoxObject(kKindRoof, 200, 100, 300, 180);
    ASSERT_NE(nullptr, plain);
    BoxAnswerer any(IDCANCEL);
    EditRoofElevation(plain, settings_);
    EXPECT_EQ(0u, any.Count());
}

}  // namespace
