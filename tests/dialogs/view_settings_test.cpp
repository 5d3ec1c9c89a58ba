// The view settings dialogs from the frame's commands: the 3D elevation
// zoom kept within 4 and 500 percent, the plan scale carrying the zooms
// with it, the two camera heights, the nudge distance and the trace image's
// size with its Original Size button.
#include "dialog_fixture.h"

#include "support/dialog_template.h"
#include "support/linux_tools.h"
#include "support/screen_image.h"
#include "view3d/view3d.h"

#include <cstring>
#include <string>

namespace {

using namespace dialog_testing;

// Each test puts known values into settings_ or the camera globals, opens a dialog with a frame
// command and lets a DialogDriver play the input. It then compares what Look recorded with the
// text expected from the old value, and the stored value with the one expected from the typed
// text. Confirmed and cancelled runs are told apart through the settings, their bytes or the undo
// history. The fixture fixes the units and the plan scale, so the expected numbers can be
// constants, and gives the two camera globals back after each test.
class ViewSettingsTest : public DialogTest {
protected:
    void SetUp() override
    {
        // The base runs first because the lines below write through settings_. A fatal failure in
        // it returns only from the base method, so it has to be asked for here.
        DialogTest::SetUp();
        if (HasFatalFailure()) return;
        settings_->unitSystem = 3;
        settings_->planScaleRatio = 36.0f;   // two page units to the inch
        // The camera heights are globals rather than settings, so they would carry a test's values
        // into the next one.
        savedEye_ = gEyeHeight;
        savedFly_ = gFlyAroundDistance;
    }
    void TearDown() override
    {
        gEyeHeight = savedEye_;
        gFlyAroundDistance = savedFly_;
        DialogTest::TearDown();
    }
    float savedEye_ = 0.0f, savedFly_ = 0.0f;
};

TEST_F(ViewSettingsTest, ElevationZoomIsHeldWithinItsRange)
{
    // Stored zooms of 0 and -3 open as 100. What is typed loses its fraction, then is held in
    // range: 150.7 gives 1.5, 2 is raised to 0.04 and 1000 lowered to 5. Text without a number
    // ends at the lower bound, as "tall" does.
    struct Case {
        float stored;
        const char* shown;
        const char* typed;
        float zoom;
    } cases[] = {
        { 0.0f, "100", "2", 0.04f },    { 1.25f, "125", "1000", 5.0f },
        { -3.0f, "100", "150.7", 1.5f }, { 2.0f, "200", "tall", 0.04f },
        { 0.5f, "50", "500", 5.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        settings_->elevationZoom = c.stored;
        DialogDriver driver("Set Elevation Zoom");
        // Look comes before the typing, so Seen holds the text the dialog opened with and not the
        // new one.
        driver.Look().SetText(IDC_ELEVATION_ZOOM_FIELD, c.typed).Ok();
        ASSERT_TRUE(driver.Run([&] { Send(kCmdElevationFront); })) << driver.failure();
        EXPECT_EQ(c.shown, driver.Seen().Text(IDC_ELEVATION_ZOOM_FIELD));
        EXPECT_EQ(IDC_ELEVATION_ZOOM_FIELD, driver.Seen().focusId);
        EXPECT_FLOAT_EQ(c.zoom, settings_->elevationZoom);
        EXPECT_EQ(1, settings_->elevationView);
    }
    // 30 lies within the range and would be stored as 0.3, so an unchanged 2.0 can only come from
    // Cancel.
    settings_->elevationZoom = 2.0f;
    DialogDriver cancel("Set Elevation Zoom");
    cancel.SetText(IDC_ELEVATION_ZOOM_FIELD, "30").Cancel();
    ASSERT_TRUE(cancel.Run([&] { Send(kCmdElevationFront); })) << cancel.failure();
    EXPECT_EQ(2.0f, settings_->elevationZoom);
}

// The zooms follow the scale; a stored choice that is none of the four
// counts as 1/3" = 1'.
TEST_F(ViewSettingsTest, PlanScaleCarriesTheZoomsWithIt)
{
    // The factor is the new scale over the old: from 1/3" to 1/4" (10 to 9) it is 0.75, from 1/8"
    // to 1/2" (8 to 11) it is 4. The stored 7 is no choice, so it opens as 10 and gives the same
    // 0.75.
    struct Case {
        int16_t stored;
        int shown;
        int chosen;
        float factor;
    } cases[] = {
        { 10, 10, 9, 0.75f }, { 9, 9, 9, 1.0f }, { 8, 8, 11, 4.0f }, { 7, 10, 9, 0.75f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " to " + std::to_string(c.chosen));
        settings_->zoomStep = c.stored;
        settings_->viewZoom = 1.0f;
        settings_->planViewZoom = 1.0f;
        // A start other than 1 shows that the zoom is multiplied and not replaced: with factor 4
        // it becomes 2.
        settings_->otherViewZoom = 0.5f;
        // Without this, the label checked below could be left from the case before.
        ClearUndoHistory();
        DialogDriver driver("Plan Scale");
        // The chosen number serves both as the radio's control id and as the zoomStep expected
        // after OK, so the two must stay equal.
        driver.Look().Click(c.chosen).Ok();
        ASSERT_TRUE(driver.Run([&] { Send(kCmdPlanScaleDialog); })) << driver.failure();
        EXPECT_EQ(c.shown, driver.Seen().CheckedAmong(IDC_PLAN_SCALE_EIGHTH, IDC_PLAN_SCALE_HALF));
        EXPECT_EQ(c.chosen, settings_->zoomStep);
        EXPECT_FLOAT_EQ(c.factor, settings_->viewZoom);
        EXPECT_FLOAT_EQ(c.factor, settings_->planViewZoom);
        EXPECT_FLOAT_EQ(0.5f * c.factor, settings_->otherViewZoom);
        EXPECT_EQ("Plan Scale", LastUndoLabel());
    }
    const std::vector<uint8_t> before = SettingsBytes();
    ClearUndoHistory();
    DialogDriver cancel("Plan Scale");
    cancel.Click(IDC_PLAN_SCALE_EIGHTH).Cancel();
    ASSERT_TRUE(cancel.Run([&] { Send(kCmdPlanScaleDialog); })) << cancel.failure();
    EXPECT_TRUE(ChangedOffsets(before).empty());
    EXPECT_EQ(0, UndoSteps());
}

// The camera heights are page units shown as lengths; the nudge distance
// is a length taken as typed, negative ones too.
TEST_F(ViewSettingsTest, CameraHeightsAndNudgeDistance)
{
    // At two page units to the inch, 96 opens as 48 inches, and the typed 6' is 72 inches, stored
    // as 144.
    gEyeHeight = 96.0f;
    DialogDriver walk("Walk-Through Elevation");
    walk.Look().SetText(IDC_CAMERA_HEIGHT_FIELD, "6'").Ok();
    ASSERT_TRUE(walk.Run([&] { Send(kCmdWalkElevationDialog); })) << walk.failure();
    EXPECT_EQ(LengthText(48.0f), walk.Seen().Text(IDC_CAMERA_HEIGHT_FIELD));
    EXPECT_EQ("Elevation:", walk.Seen().Text(IDC_CAMERA_HEIGHT_LABEL));
    EXPECT_FLOAT_EQ(144.0f, gEyeHeight);

    // The same conversion: 2000 units open as 1000 inches, and 50' is 600 inches, stored as 1200.
    gFlyAroundDistance = 2000.0f;
    DialogDriver fly("Fly-Around Altitude");
    fly.Look().SetText(IDC_CAMERA_HEIGHT_FIELD, "50'").Ok();
    ASSERT_TRUE(fly.Run([&] { Send(kCmdFlyAltitudeDialog); })) << fly.failure();
    EXPECT_EQ(LengthText(1000.0f), fly.Seen().Text(IDC_CAMERA_HEIGHT_FIELD));
    EXPECT_FLOAT_EQ(1200.0f, gFlyAroundDistance);

    DialogDriver flyCancel("Fly-Around Altitude");
    flyCancel.SetText(IDC_CAMERA_HEIGHT_FIELD, "1'").Cancel();
    ASSERT_TRUE(flyCancel.Run([&] { Send(kCmdFlyAltitudeDialog); })) << flyCancel.failure();
    EXPECT_FLOAT_EQ(1200.0f, gFlyAroundDistance);

    // Unlike the camera heights, this distance is not converted by the plan scale: 12 is shown as
    // the length 12, and -3 is stored as -3.
    settings_->nudgeDistance = 12.0f;
    DialogDriver nudge("Nudge Distance");
    nudge.Look().SetText(IDC_NUDGE_FIELD, "-3").Ok();
    ASSERT_TRUE(nudge.Run([&] { Send(kCmdNudgeDistance); })) << nudge.failure();
    EXPECT_EQ(LengthText(12.0f), nudge.Seen().Text(IDC_NUDGE_FIELD));
    EXPECT_EQ(IDC_NUDGE_FIELD, nudge.Seen().focusId);
    EXPECT_FLOAT_EQ(-3.0f, settings_->nudgeDistance);
}

// Percentages open truncated and are read back as numbers; Original Size
// sets both scales to 1 and, like OK, the image is shown and the step
// stored.
TEST_F(ViewSettingsTest, TraceImageSizeAndOriginalSize)
{
    strcpy(settings_->traceImagePath, "C:\\plans\\trace.bmp");
    settings_->traceImageShown = 0;
    // 0.999 is 99.9 percent and opens as 99. OK reads the field back, so even an untouched dialog
    // changes the scale to 0.99.
    settings_->traceScaleX = 0.999f;
    settings_->traceScaleY = 0.999f;
    ClearUndoHistory();
    DialogDriver keep("Resize Floorplan Trace Image");
    keep.Look().Ok();
    ASSERT_TRUE(keep.Run([&] { Send(kCmdResizeTraceImage); })) << keep.failure();
    EXPECT_EQ("99", keep.Seen().Text(IDC_TRACE_HORIZONTAL));
    EXPECT_EQ("99", keep.Seen().Text(IDC_TRACE_VERTICAL));
    EXPECT_FLOAT_EQ(0.99f, settings_->traceScaleX);
    EXPECT_FLOAT_EQ(0.99f, settings_->traceScaleY);
    EXPECT_EQ(1, settings_->traceImageShown);
    EXPECT_EQ("Resize Floorplan Trace Image", LastUndoLabel());

    DialogDriver typed("Resize Floorplan Trace Image");
    // Here the fraction is kept and no range is applied: 150.5 becomes 1.505 and -20 becomes -0.2.
    typed.SetText(IDC_TRACE_HORIZONTAL, "150.5").SetText(IDC_TRACE_VERTICAL, "-20").Ok();
    ASSERT_TRUE(typed.Run([&] { Send(kCmdResizeTraceImage); })) << typed.failure();
    EXPECT_FLOAT_EQ(1.505f, settings_->traceScaleX);
    EXPECT_FLOAT_EQ(-0.2f, settings_->traceScaleY);

    // Both are reset so that the checks below see what the button itself does.
    settings_->traceImageShown = 0;
    ClearUndoHistory();
    DialogDriver original("Resize Floorplan Trace Image");
    // No Ok follows, as the button ends the dialog by itself. The typed 30 is dropped: the scales
    // become 1, not 0.3.
    original.SetText(IDC_TRACE_HORIZONTAL, "30").Click(IDC_TRACE_ORIGINAL);
    ASSERT_TRUE(original.Run([&] { Send(kCmdResizeTraceImage); })) << original.failure();
    EXPECT_EQ(1.0f, settings_->traceScaleX);
    EXPECT_EQ(1.0f, settings_->traceScaleY);
    EXPECT_EQ(1, settings_->traceImageShown);
    EXPECT_EQ(1, UndoSteps());
}

// The illustrated welcome picture opens only with its flag and illustrated
// dialogs on, and the resources hold no template for it: nothing opens.
// Its procedure, run on a template of the same buttons, takes the
// illustrated size in the middle of the screen and paints its picture from
// the program folder.
TEST_F(ViewSettingsTest, InitialPictureTakesItsSizeAndPaintsItsPicture)
{
    EXPECT_EQ(0, ShowInitialPictureDialog(1));
    // Both globals are given back however the test ends.
    struct Restore {
        // The pointer is taken when restore is constructed, before the test redirects
        // gAppDirectory to its own folder.
        char* folder = gAppDirectory;
        ~Restore()
        {
            gIllustratedDialogs = 0;
            gAppDirectory = folder;
        }
    } restore;
    gIllustratedDialogs = 1;
    EXPECT_EQ(0, ShowInitialPictureDialog(0));
    EXPECT_EQ(0, ShowInitialPictureDialog(1));

    testing_support::TempDir folder;
    ASSERT_TRUE(CreateDirectoryA(folder.file("DC3DXIF").c_str(), nullptr));
    // The BMP3 prefix decides the format, whatever the XIF extension suggests, and TrueColor keeps
    // the single-coloured picture from being written with a palette.
    ASSERT_EQ(0, testing_support::RunLinuxProgram(
                     { "convert", "-size", "60x40", "xc:#2080E0", "-type", "TrueColor",
                       "BMP3:" + testing_support::LinuxPath(folder.file("DC3DXIF\\INITIAL.XIF")) })
                     .exitCode);
    // gAppDirectory is a plain char pointer into this string, so the string must stay alive and
    // unchanged while the dialogs run.
    std::string programFolder = folder.path();
    gAppDirectory = &programFolder[0];

    testing_support::DialogTemplate t("Welcome", 200, 150);
    t.Button(IDOK, "OK", 20, 120, 50, 14).Button(IDCANCEL, "Cancel", 80, 120, 50, 14);
    COLORREF inside = 0, outside = 0;
    auto look = [&](HWND dialog) {
        testing_support::ScreenImage image;
        if (!image.CaptureDrawn(dialog)) return false;
        // The first point is the middle of the 60 x 40 picture with its corner at 12, 15 in the
        // capture; the second lies above and to the left of it.
        inside = image.Colour(12 + 30, 15 + 20);
        outside = image.Colour(6, 6);
        return true;
    };
    for (int button : { IDOK, IDCANCEL }) {
        SCOPED_TRACE(button);
        // Neither button gives -1, which is also what the call returns when the dialog cannot be
        // created.
        INT_PTR result = -1;
        DialogDriver driver("Welcome");
        // The painting comes before the look at the pixels, and the button last, since it closes
        // the window being captured.
        driver.Look().Paint().Do(look, "the picture looked at");
        if (button == IDOK) driver.Ok();
        else driver.Cancel();
        ASSERT_TRUE(driver.Run([&] {
            result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), t.get(), frame_,
                                             InitialPictureDlgProc, 0);
        })) << driver.failure();
        EXPECT_EQ(button == IDOK ? 1 : 0, result);
        const RECT r = driver.Seen().window;
        // The size comes from the procedure, not from the 200 x 150 template. On a screen 1920
        // wide the left edge would be (1920 - 406) / 2 = 757.
        EXPECT_EQ(406, r.right - r.left);
        EXPECT_EQ(306, r.bottom - r.top);
        EXPECT_EQ((GetSystemMetrics(SM_CXSCREEN) - 406) / 2, r.left);
        EXPECT_EQ((GetSystemMetrics(SM_CYSCREEN) - 306) / 2, r.top);
        EXPECT_EQ(RGB(0x20, 0x80, 0xE0), inside);
        // A dialog filled with the picture's colour all over would pass the check above, but not
        // this one.
        EXPECT_NE(RGB(0x20, 0x80, 0xE0), outside);
    }
}

}  // namespace
