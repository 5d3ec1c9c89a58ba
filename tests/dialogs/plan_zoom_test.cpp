// Set Plan View Zoom from the frame's command: the zoom shown as a
// percentage of the plan scale's own size, a typed percentage kept within
// the view's range, the plan redrawn and one undo step on OK only.
#include "dialog_fixture.h"

#include "plan/plan.h"
#include "support/injected_input.h"

#include <string>

namespace {

using namespace dialog_testing;
using testing_support::InputScript;

const char kCaption[] = "Set Plan View Zoom";

class PlanZoomTest : public DialogTest {
protected:
    // Sets the view the dialog opens in: the plan, or the front elevation.
    void UseView(bool plan)
    {
        gViewPitch = plan ? 90.0f : 0.0f;
        gViewHeading = 0.0f;
        ASSERT_EQ(plan ? kViewPlan : kViewFront, CurrentViewMode());
    }
    void TearDown() override
    {
        gViewPitch = 90.0f;
        gViewHeading = 0.0f;
        DialogTest::TearDown();
    }
};

TEST_F(PlanZoomTest, PercentOfThePlanScaleIsShownAndTheTypedOneKeptInRange)
{
    struct Case {
        bool plan;
        int16_t scaleChoice;
        float zoom;            // of the view the dialog opens in
        const char* shown;
        const char* typed;
        float stored;
    } cases[] = {
        { true, 10, 0.6f, "60", "150", 1.0f },
        { true, 10, 0.6f, "60", "2", 0.04f },
        { true, 8, 0.375f, "100", "100", 0.375f },
        { true, 11, 0.75f, "50", "50", 0.75f },
        { true, 10, 0.5f, "50", "not a number", 0.04f },
        { true, 9, 0.3f, "40", "80", 0.6f },
        { false, 10, 0.5f, "50", "300", 3.0f },
        { false, 10, 0.5f, "50", "400", 3.0f },
        { false, 8, 0.375f, "100", "1", 0.015f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plan ? "plan " : "elevation ") + c.typed);
        ASSERT_NO_FATAL_FAILURE(UseView(c.plan));
        settings_->zoomStep = c.scaleChoice;
        settings_->planViewZoom = c.plan ? c.zoom : 0.6f;
        settings_->otherViewZoom = c.plan ? 0.5f : c.zoom;
        const float untouched = c.plan ? settings_->otherViewZoom : settings_->planViewZoom;
        DialogDriver driver(kCaption);
        driver.Look().SetText(IDC_PLAN_ZOOM_FIELD, c.typed).Ok();
        ASSERT_TRUE(driver.Run([&] { Send(kCmdPlanZoomDialog); })) << driver.failure();
        EXPECT_EQ(c.shown, driver.Seen().Text(IDC_PLAN_ZOOM_FIELD));
        const float stored = c.plan ? settings_->planViewZoom : settings_->otherViewZoom;
        EXPECT_FLOAT_EQ(c.stored, stored);
        EXPECT_FLOAT_EQ(c.stored, settings_->viewZoom);
        EXPECT_FLOAT_EQ(untouched, c.plan ? settings_->otherViewZoom : settings_->planViewZoom);
        EXPECT_EQ("Plan View Zoom", LastUndoLabel());
    }
}

// The field is read as far as its first 254 characters: a percentage typed
// after them is not seen.
TEST_F(PlanZoomTest, OnlyTheFirst254CharactersOfTheFieldAreRead)
{
    settings_->zoomStep = 10;
    std::string text(253, '0');
    text += "57";
    DialogDriver driver(kCaption);
    driver.SetText(IDC_PLAN_ZOOM_FIELD, text.c_str()).Ok();
    ASSERT_TRUE(driver.Run([&] { Send(kCmdPlanZoomDialog); })) << driver.failure();
    EXPECT_FLOAT_EQ(0.05f, settings_->planViewZoom);
}

// Cancel changes nothing and stores no step; a template that cannot be
// loaded (a language module without it) opens nothing, changes nothing and
// stores no step either.
TEST_F(PlanZoomTest, CancelAndAMissingTemplateChangeNothing)
{
    ClearUndoHistory();
    const std::vector<uint8_t> before = SettingsBytes();
    DialogDriver driver(kCaption);
    driver.SetText(IDC_PLAN_ZOOM_FIELD, "25").Cancel();
    ASSERT_TRUE(driver.Run([&] { Send(kCmdPlanZoomDialog); })) << driver.failure();
    EXPECT_TRUE(ChangedOffsets(before).empty());
    EXPECT_EQ(0, UndoSteps());

    HINSTANCE saved = gResourceInstance;
    gResourceInstance = GetModuleHandleA("kernel32.dll");
    const uint8_t done = Send(kCmdPlanZoomDialog);
    gResourceInstance = saved;
    EXPECT_EQ(1, done);
    EXPECT_TRUE(ChangedOffsets(before).empty());
    EXPECT_EQ(0, UndoSteps());
}

// The frame's menu command: the dialog opens centred on the screen with the
// percentage selected in its field, so that typing replaces it; the typed
// zoom is stored with one undo step. (The end-to-end test sees the sheet
// redrawn at it.)
class PlanZoomDesktop : public PlanZoomTest {};

TEST_F(PlanZoomDesktop, MenuCommandOpensCentredAndTheTypedZoomRedrawsThePlan)
{
    settings_->zoomStep = 10;
    settings_->planViewZoom = 0.6f;
    ClearUndoHistory();

    DialogDriver driver(kCaption);
    driver.Look().Type(IDC_PLAN_ZOOM_FIELD, "80").Ok();
    ASSERT_TRUE(driver.Run([&] { SendMessageA(frame_, WM_COMMAND, kCmdPlanZoomDialog, 0); }))
        << driver.failure();

    const DialogLook& look = driver.Seen();
    EXPECT_EQ("60", look.Text(IDC_PLAN_ZOOM_FIELD));
    EXPECT_EQ(IDC_PLAN_ZOOM_FIELD, look.focusId);
    EXPECT_EQ(MAKELONG(0, 2), (LONG)look.focusSelection);
    const int width = look.window.right - look.window.left;
    const int height = look.window.bottom - look.window.top;
    EXPECT_EQ((GetSystemMetrics(SM_CXSCREEN) - width) / 2, look.window.left);
    EXPECT_EQ((GetSystemMetrics(SM_CYSCREEN) - height) / 2, look.window.top);
    EXPECT_EQ("Zoom:", look.Text(IDC_PLAN_ZOOM_LABEL));
    EXPECT_EQ("%", look.Text(IDC_PLAN_ZOOM_SIGN));

    EXPECT_FLOAT_EQ(0.8f, settings_->planViewZoom);
    EXPECT_FLOAT_EQ(0.8f, settings_->viewZoom);
    EXPECT_EQ(1, UndoSteps());
    EXPECT_EQ("Plan View Zoom", LastUndoLabel());
}

}  // namespace
