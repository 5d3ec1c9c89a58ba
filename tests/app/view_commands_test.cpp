// The view and 3D commands sent to the real frame: the plan's view modes and
// zoom copies, the lot-edge cameras, the 3D view switched on and off, Reset
// 3D View, the final quality, field of view and rendering toggles, the
// window arrangements and the elevation dialog; Reset Plan View on a plan
// window of its own.
#include "plan_test_fixture.h"
#include "support/plan_window_fixture.h"

#include "plan/plan.h"
#include "scene/scene.h"

#include <cstring>

namespace {

using namespace frame_testing;

// Menu commands go through Send to the real frame window, and the tests then read what they left
// in the plan's settings, in the program's globals and in the windows on screen. The fixture
// builds on PlanTest, which supplies the open plan, and saves the camera and cursor globals,
// because these outlive a test and would carry over into the next. Many tests first store a wrong
// value or hide the 3D window, so that a passing check proves that the command did the work. The
// last test stands apart: it uses PlanWindowTest and calls ResetPlanView directly, without the
// frame.
class ViewCommandTest : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so without this
        // check the lines below would run on a plan that was never opened.
        if (HasFatalFailure()) return;
        ASSERT_NE(nullptr, gSpaceviewWindow);
        ASSERT_NE(nullptr, gRenderWindow);
        // Taken as given already, so that no low-colour box stops a test that has no answerer for
        // it. The warning test sets the flag back to 0.
        gColorWarningGiven = 1;
        // The on/off command flips this flag, so from 0 the first send in a test switches the view
        // on.
        gSpaceviewShown = 0;
        savedEye_ = gEyeHeight;
        savedDistance_ = gFlyAroundDistance;
        savedPitch_ = gViewPitch;
        savedHeading_ = gViewHeading;
        savedScale_ = gPerspectiveScale;
        savedFoot_ = gFootCursor;
        savedChopper_ = gChopperCursor;
        // Two different system cursors, so that the walk-through and fly-around checks can tell
        // which one the render window took. System cursors are shared and need no destroying.
        gFootCursor = LoadCursorA(nullptr, IDC_CROSS);
        gChopperCursor = LoadCursorA(nullptr, IDC_SIZEALL);
    }
    void TearDown() override
    {
        gEyeHeight = savedEye_;
        gFlyAroundDistance = savedDistance_;
        gViewPitch = savedPitch_;
        gViewHeading = savedHeading_;
        gPerspectiveScale = savedScale_;
        gFootCursor = savedFoot_;
        gChopperCursor = savedChopper_;
        gViewPerspective = 0;
        gSpaceviewShown = 0;
        // The field of view is not saved like the rest but put back to fixed values.
        SetFieldOfViewDefaults();
        // The base goes last, the reverse of SetUp, so the plan is still there while the globals
        // are put back.
        PlanTest::TearDown();
    }
    // The values match what command 5318 stores, the middle row of the field of view test: 38 for
    // fly-around and 45 for walk-through.
    static void SetFieldOfViewDefaults()
    {
        gFlyAroundFieldOfView = 38.0f;
        gWalkFieldOfView = 45.0f;
        gFieldOfViewStep = 5318;
    }

    // The plan window is a child of the design's window. The arrangements maximise and place that
    // parent, so the checks on them must ask it and not plan_.
    HWND DesignWindow() const { return GetParent(plan_); }

    float savedEye_ = 0, savedDistance_ = 0, savedPitch_ = 0, savedHeading_ = 0, savedScale_ = 0;
    HCURSOR savedFoot_ = nullptr, savedChopper_ = nullptr;
};

TEST_F(ViewCommandTest, ViewModesSetTheCameraAndTakeTheirOwnZoom)
{
    // The two copies differ, so the working viewZoom shows which of them a command took: 0.6 for
    // the plan, 0.25 for another view.
    settings_->planViewZoom = 0.6f;
    settings_->otherViewZoom = 0.25f;
    settings_->cameraHeading = 45.0f;
    settings_->cameraX = 120.0f;
    settings_->cameraZ = -80.0f;

    EXPECT_EQ(1, Send(kCmdAerialView));
    EXPECT_EQ(kViewOther, CurrentViewMode());
    EXPECT_FLOAT_EQ(0.25f, settings_->viewZoom);
    // Outside the plan view there is no view layer; the top plan view below brings one back.
    EXPECT_EQ(nullptr, design_->viewLayer);

    // 100% in another view is the other view's zoom.
    EXPECT_EQ(1, Send(kCmdZoom100));
    EXPECT_FLOAT_EQ(1.0f, settings_->viewZoom);
    EXPECT_FLOAT_EQ(1.0f, settings_->otherViewZoom);
    EXPECT_FLOAT_EQ(0.6f, settings_->planViewZoom);

    EXPECT_EQ(1, Send(kCmdProjectedView));
    EXPECT_EQ(kViewProjected, CurrentViewMode());
    // The projected view starts from the walk-through camera in the settings: its heading becomes
    // the view's heading, and its X and Z become elements 0 and 2 of the eye.
    EXPECT_FLOAT_EQ(45.0f, gViewHeading);
    EXPECT_FLOAT_EQ(120.0f, gViewEye[0]);
    EXPECT_FLOAT_EQ(-80.0f, gViewEye[2]);

    EXPECT_EQ(1, Send(kCmdProjectedFlatView));
    EXPECT_EQ(kViewProjectedFlat, CurrentViewMode());

    EXPECT_EQ(1, Send(kCmdTopPlanView));
    EXPECT_EQ(kViewPlan, CurrentViewMode());
    EXPECT_EQ(2, settings_->viewKind);
    // The plan's own copy comes back untouched, although 100% was chosen in another view in
    // between.
    EXPECT_FLOAT_EQ(0.6f, settings_->viewZoom);
    EXPECT_EQ(GetViewLayerForCommand(kCmdTopPlanView), design_->viewLayer);
    EXPECT_EQ(1, Send(kCmdZoom100));
    EXPECT_FLOAT_EQ(1.0f, settings_->planViewZoom);
    EXPECT_FLOAT_EQ(1.0f, settings_->otherViewZoom);   // set by the first 100%
}

TEST_F(ViewCommandTest, LotEdgeViewsPutTheWalkThroughCameraInsideTheLot)
{
    const float* lot = settings_->lotRect;   // top, left, bottom, right
    struct Case {
        int command;
        float heading, x, z;
    };
    // Left and right move the camera along X, front and back along Z, with the other coordinate at
    // 0. The 125 is added to the left and top edges and taken from the right and bottom ones,
    // which puts the camera inside on all four sides. With a left edge at -1000, X becomes -875.
    const Case cases[] = {
        { kCmdLotEdgeLeft, 270.0f, lot[1] + 125.0f, 0.0f },
        { kCmdLotEdgeRight, 90.0f, lot[3] - 125.0f, 0.0f },
        { kCmdLotEdgeFront, 0.0f, 0.0f, lot[2] - 125.0f },
        { kCmdLotEdgeBack, 180.0f, 0.0f, lot[0] + 125.0f },
    };
    FloorLayer* floor = design_->workingFloor;
    ASSERT_NE(nullptr, floor);
    // The expected eye is halfway up the working floor: the floor's base height plus half its own
    // height, both turned from design to page lengths first.
    const float eye = DesignToPageLength(GetFloorBaseHeight(floor), settings_, 0)
                      + DesignToPageLength(floor->height, settings_, 0) / 2.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Fly-around mode and an impossible eye height go in before each command, so the checks
        // for mode 1 and the new height cannot pass on values left by the case before.
        settings_->cameraMode = 2;
        gEyeHeight = -1.0f;
        EXPECT_EQ(1, Send(c.command));
        EXPECT_FLOAT_EQ(c.heading, settings_->cameraHeading);
        EXPECT_FLOAT_EQ(c.x, settings_->cameraX);
        EXPECT_FLOAT_EQ(c.z, settings_->cameraZ);
        EXPECT_EQ(1, settings_->cameraMode);
        EXPECT_FLOAT_EQ(eye, gEyeHeight);
    }
}

TEST_F(ViewCommandTest, SwitchingThe3DViewOffInThePlanViewKeepsItsWindow)
{
    // Hidden first, so that its being visible afterwards is the command's doing.
    ShowWindow(gSpaceviewWindow, SW_HIDE);
    EXPECT_EQ(1, Send(kCmdSpaceviewOnOff));
    EXPECT_EQ(1, gSpaceviewShown);
    // In the plan view it goes on as the walk-through.
    EXPECT_TRUE(IsWindowVisible(gSpaceviewWindow));
    EXPECT_EQ(1, settings_->cameraMode);
    EXPECT_EQ(0, settings_->elevationView);

    EXPECT_EQ(1, Send(kCmdSpaceviewOnOff));
    EXPECT_EQ(0, gSpaceviewShown);
    // The flag is 0 but the window stays: in the plan view, switching off does not hide it.
    EXPECT_TRUE(IsWindowVisible(gSpaceviewWindow));

    // Another view hides it.
    Send(kCmdAerialView);
    // The flag was left at 0 above, so this send switches the view on and the next one switches it
    // off, this time hiding the window.
    Send(kCmdSpaceviewOnOff);
    EXPECT_EQ(1, gSpaceviewShown);
    EXPECT_TRUE(IsWindowVisible(gSpaceviewWindow));
    Send(kCmdSpaceviewOnOff);
    EXPECT_EQ(0, gSpaceviewShown);
    EXPECT_FALSE(IsWindowVisible(gSpaceviewWindow));
}

TEST_F(ViewCommandTest, TheLowColourWarningIsShownOnceAtMost)
{
    // The warning depends on the plan's colour depth; either way it is
    // shown at most once in a run.
    gColorWarningGiven = 0;
    // The answerer closes a message box with OK and counts it. Without it a box would wait for a
    // user and Send would not return.
    BoxAnswerer answerer(IDOK);
    // Starting from off, three sends go on, off, on. The view is switched on twice, so a warning
    // that came every time would be counted twice.
    Send(kCmdSpaceviewOnOff);
    Send(kCmdSpaceviewOnOff);
    Send(kCmdSpaceviewOnOff);
    // At 8 bits or fewer one box is expected and the flag is set; at a greater depth there is no
    // box and the flag stays 0.
    const bool lowColour = PlanColorDepth() <= 8;
    EXPECT_EQ(lowColour ? 1u : 0u, answerer.Count());
    EXPECT_EQ(lowColour ? 1 : 0, gColorWarningGiven);
}

TEST_F(ViewCommandTest, Reset3DViewKeepsTheCameraModeAndResetsItsValues)
{
    // Fly-around: its angles and distance.
    settings_->cameraMode = 2;
    settings_->flyPitch = 60.0f;
    settings_->flyHeading = 10.0f;
    // This heading belongs to the walk-through. A reset in fly-around mode must leave it at 33
    // while flyHeading goes from 10 to 330.
    settings_->cameraHeading = 33.0f;
    gFlyAroundDistance = 400.0f;
    settings_->renderPasses = 24;
    settings_->renderMode = 2;
    settings_->shadowsOn = 1;
    settings_->glassviewOn = 1;
    settings_->previewOption = 1;
    settings_->shadowQuality = 5;
    settings_->categoryFilter = 7;
    settings_->cutAwayDepth = 300;
    settings_->cutAwayShown = 1;
    settings_->lightingRange = 1.0f;
    settings_->spaceviewSetting = 1;
    EXPECT_EQ(1, Send(kCmdReset3DView));
    EXPECT_EQ(2, settings_->cameraMode);
    EXPECT_FLOAT_EQ(20.0f, settings_->flyPitch);
    EXPECT_FLOAT_EQ(330.0f, settings_->flyHeading);
    // The distance is a global and not one of the plan's settings, yet the same command resets it.
    EXPECT_FLOAT_EQ(1500.0f, gFlyAroundDistance);
    EXPECT_FLOAT_EQ(33.0f, settings_->cameraHeading);
    EXPECT_EQ(8, settings_->renderPasses);
    EXPECT_EQ(5, settings_->renderMode);
    EXPECT_EQ(0, settings_->shadowsOn);
    EXPECT_EQ(0, settings_->glassviewOn);
    EXPECT_EQ(0, settings_->previewOption);
    EXPECT_EQ(0, settings_->shadowQuality);
    EXPECT_EQ(0, settings_->categoryFilter);
    EXPECT_EQ(0, settings_->cutAwayDepth);
    EXPECT_EQ(0, settings_->cutAwayShown);
    EXPECT_FLOAT_EQ(25000.0f, settings_->lightingRange);
    EXPECT_EQ(235, settings_->spaceviewSetting);
    EXPECT_EQ("Reset 3D View", LastUndoLabel());

    // Walk-through: 125 inside the lot's bottom edge, looking along 0.
    settings_->cameraMode = 1;
    settings_->cameraX = 50.0f;
    Send(kCmdReset3DView);
    EXPECT_EQ(1, settings_->cameraMode);
    EXPECT_FLOAT_EQ(0.0f, settings_->cameraHeading);
    EXPECT_FLOAT_EQ(0.0f, settings_->cameraX);
    // This is the same place and heading that the front lot-edge command gives.
    EXPECT_FLOAT_EQ(settings_->lotRect[2] - 125.0f, settings_->cameraZ);
    EXPECT_FLOAT_EQ(20.0f, settings_->flyPitch);

    // Sent on the render window's behalf, after a layout box took its view
    // back, it resets all the same but stores no undo step.
    const int32_t steps = UndoSteps();
    // Moved away from 0 again, so the next check shows that the reset really ran.
    settings_->cameraX = 70.0f;
    // The render window's handle in lParam is the one difference from the plain command two sends
    // later, which adds a step.
    Send(kCmdReset3DView, (LPARAM)gRenderWindow);
    EXPECT_FLOAT_EQ(0.0f, settings_->cameraX);
    EXPECT_EQ(steps, UndoSteps());
    Send(kCmdReset3DView);
    EXPECT_EQ(steps + 1, UndoSteps());
}

TEST_F(ViewCommandTest, AFinalQualityChoiceRendersAtOnceAndKeepsThePreviewOption)
{
    const struct {
        int command;
        int32_t passes;
    } cases[] = { { kCmdFinalQualityLow, 4 }, { kCmdFinalQualityHigh, 8 },
                  { kCmdFinalQualityUltra, 15 }, { kCmdFinalQualityExcellent, 24 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Hidden and cleared anew for each case, since the case before left the window visible and
        // the plan modified.
        ShowWindow(gSpaceviewWindow, SW_HIDE);
        settings_->previewOption = 1;
        settings_->modified = 0;
        EXPECT_EQ(1, Send(c.command));
        EXPECT_EQ(c.passes, settings_->renderPasses);
        // The render showed the 3D window.
        EXPECT_TRUE(IsWindowVisible(gSpaceviewWindow));
        EXPECT_EQ(1, settings_->previewOption);
        // Both flags are 0 by the time Send returns, so no final-quality state and no pending
        // rebuild of the 3D lists is left behind.
        EXPECT_EQ(0, gFinalQuality);
        EXPECT_EQ(0, gRebuildLists3D);
        EXPECT_EQ(1, settings_->modified);
    }
}

TEST_F(ViewCommandTest, FieldOfViewCommandsChangeOnlyTheStoredAngles)
{
    // From 5316 on, each command widens both angles by 5, and the walk-through is always 7 wider:
    // 5319 is three steps up, so 28 + 15 = 43 and 35 + 15 = 50.
    const struct {
        int command;
        float fly, walk;
    } cases[] = { { 5316, 28, 35 }, { 5317, 33, 40 }, { 5318, 38, 45 }, { 5319, 43, 50 },
                  { 5320, 48, 55 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        settings_->modified = 0;
        EXPECT_EQ(1, Send(c.command));
        EXPECT_FLOAT_EQ(c.fly, gFlyAroundFieldOfView);
        EXPECT_FLOAT_EQ(c.walk, gWalkFieldOfView);
        // The command number itself is stored as the current step.
        EXPECT_EQ(c.command, gFieldOfViewStep);
        // The angles are globals, not plan settings, so choosing one does not mark the plan as
        // modified.
        EXPECT_EQ(0, settings_->modified);
    }
}

TEST_F(ViewCommandTest, RenderingTogglesAndModes)
{
    settings_->renderMode = 5;
    settings_->glassviewOn = 0;
    Send(kCmdGlassview);
    EXPECT_EQ(1, settings_->glassviewOn);
    // Glassview also moves the render mode, from 5 to 6 when it goes on and back to 5 when it goes
    // off.
    EXPECT_EQ(6, settings_->renderMode);
    EXPECT_TRUE(IsWindowVisible(gSpaceviewWindow));
    Send(kCmdGlassview);
    EXPECT_EQ(0, settings_->glassviewOn);
    EXPECT_EQ(5, settings_->renderMode);

    // The render mode is the command's place in its range counted from 1. The command numbers must
    // therefore stay consecutive and in order.
    for (int command = kCmdRenderModeFirst; command <= kCmdRenderModeLast; command++) {
        Send(command);
        EXPECT_EQ(command - kCmdRenderModeFirst + 1, settings_->renderMode);
    }

    settings_->shadowsOn = 0;
    settings_->modified = 0;
    Send(kCmdShadows);
    EXPECT_EQ(1, settings_->shadowsOn);
    EXPECT_EQ(1, settings_->modified);
    EXPECT_EQ(0, gRebuildLists3D);
    Send(kCmdShadows);
    EXPECT_EQ(0, settings_->shadowsOn);

    Send(kCmdPreviewOptionOn);
    EXPECT_EQ(1, settings_->previewOption);
    Send(kCmdPreviewOptionOff);
    EXPECT_EQ(0, settings_->previewOption);

    // Read and not assumed, because the test does not set this value first; the command must turn
    // it into the opposite.
    const int32_t toggle = settings_->modelViewToggle;
    Send(kCmdModelViewToggle);
    EXPECT_EQ(toggle ? 0 : 1, settings_->modelViewToggle);

    Send(kCmdShadowQualityHigh);
    EXPECT_EQ(5, settings_->shadowQuality);
    Send(kCmdShadowQualityLow);
    EXPECT_EQ(0, settings_->shadowQuality);

    for (int command = kCmdTextureModeFirst; command <= kCmdTextureModeLast; command++) {
        Send(command);
        // Texture modes count from 6: the first command stores 6, the next 7.
        EXPECT_EQ(6 + command - kCmdTextureModeFirst, settings_->textureMode);
    }

    char title[128] = "";
    Send(kCmdFramingPhase);
    EXPECT_EQ(1, settings_->framingPhase);
    GetWindowTextA(gSpaceviewWindow, title, sizeof title);
    EXPECT_STREQ("Talvo! Spaceview (Framing Phase)", title);
    Send(kCmdCompletionPhase);
    EXPECT_EQ(0, settings_->framingPhase);
    GetWindowTextA(gSpaceviewWindow, title, sizeof title);
    EXPECT_STREQ("Talvo! Spaceview (Completion Phase)", title);

    // Starts as a walk-through with an elevation chosen, so that Fly Around has both to change:
    // the mode becomes 2 and the elevation is cleared.
    settings_->cameraMode = 1;
    settings_->elevationView = 3;
    Send(kCmdFlyAround);
    EXPECT_EQ(2, settings_->cameraMode);
    EXPECT_EQ(0, settings_->elevationView);
    // The cursor is read from the window class, where the camera commands put it, and not from the
    // window.
    EXPECT_EQ((LONG_PTR)gChopperCursor, GetClassLongPtrA(gRenderWindow, GCLP_HCURSOR));
    Send(kCmdWalkThrough);
    EXPECT_EQ(1, settings_->cameraMode);
    EXPECT_EQ((LONG_PTR)gFootCursor, GetClassLongPtrA(gRenderWindow, GCLP_HCURSOR));
}

TEST_F(ViewCommandTest, ElevationsAlwaysEndInTheElevationZoomDialog)
{
    // The stored numbers run front 1, left 2, back 3, right 4, which is not the order of the rows.
    const struct {
        int command;
        int16_t view;
    } cases[] = { { kCmdElevationFront, 1 }, { kCmdElevationBack, 3 }, { kCmdElevationLeft, 2 },
                  { kCmdElevationRight, 4 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ShowWindow(gSpaceviewWindow, SW_HIDE);
        // A new answerer for each case starts its count at 0. It cancels the dialog, and the
        // elevation chosen by the command stays all the same.
        BoxAnswerer answerer(IDCANCEL);
        EXPECT_EQ(1, Send(c.command));
        EXPECT_EQ(c.view, settings_->elevationView);
        EXPECT_TRUE(IsWindowVisible(gSpaceviewWindow));
        // Fatal on purpose: with no box recorded, the next line would read past the end of an
        // empty list.
        ASSERT_EQ(1u, answerer.Count());
        EXPECT_EQ("Set Elevation Zoom", answerer.Boxes()[0].caption);
    }
}

TEST_F(ViewCommandTest, DialogCommandsRecordTheirStepOnlyOnOk)
{
    const struct {
        int command;
        const char* label;   // null: no undo step
    } cases[] = { { kCmdPlanScaleDialog, "Plan Scale" },
                  { kCmdLightingDialog, "3D Lighting" },
                  { kCmdWalkElevationDialog, nullptr },
                  { kCmdFlyAltitudeDialog, nullptr } };
    for (const auto& c : cases) ExpectStepOnlyOnOk(c.command, c.label);
}

TEST_F(ViewCommandTest, WindowArrangementsPlaceTheDesignAndThe3DWindows)
{
    RECT client;
    GetClientRect(gMdiClient, &client);

    Send(kCmdSplitView);
    EXPECT_FALSE(IsZoomed(DesignWindow()));
    RECT r;
    GetWindowRect(DesignWindow(), &r);
    // GetWindowRect gives screen coordinates. The rectangle is mapped as two points into the MDI
    // client, whose coordinates the expected values use.
    MapWindowPoints(nullptr, gMdiClient, (POINT*)&r, 2);
    // In a client area of 1000 by 700 the design's window stands at 1, 17 and is 500 wide and 683
    // high.
    EXPECT_EQ(1, r.left);
    EXPECT_EQ(17, r.top);
    EXPECT_EQ(client.right / 2, r.right - r.left);
    EXPECT_EQ(client.bottom - 17, r.bottom - r.top);
    EXPECT_TRUE(IsWindowVisible(gSpaceviewWindow));

    Send(kCmdPlanFullView);
    EXPECT_TRUE(IsZoomed(DesignWindow()));
    EXPECT_FALSE(IsWindowVisible(gSpaceviewWindow));
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    // A maximised window's own rectangle is the maximised one, so the place it would be restored
    // to is read from its placement. The length field must be set before the call.
    GetWindowPlacement(DesignWindow(), &placement);
    EXPECT_EQ(1, placement.rcNormalPosition.left);
    EXPECT_EQ(1, placement.rcNormalPosition.top);
    EXPECT_EQ(client.right - 1, placement.rcNormalPosition.right);
    EXPECT_EQ(client.bottom - 1, placement.rcNormalPosition.bottom);

    Send(kCmdQuarterView);
    EXPECT_TRUE(IsZoomed(DesignWindow()));
    EXPECT_TRUE(IsWindowVisible(gSpaceviewWindow));

    for (int command : { kCmdSpaceviewFull, kCmdSpaceviewWindow }) {
        // Hidden before each command, so that the second cannot pass on the window the first one
        // showed.
        ShowWindow(gSpaceviewWindow, SW_HIDE);
        Send(command);
        EXPECT_TRUE(IsWindowVisible(gSpaceviewWindow));
    }
}

TEST_F(ViewCommandTest, ImageCommandsThatCannotRunYetSaySo)
{
    // Printing the 3D view shows the full 3D view first.
    ShowWindow(gSpaceviewWindow, SW_HIDE);
    // One message box is expected, and it has to be answered for Send to return.
    BoxAnswerer answerer(IDOK);
    Send(kCmdPrint3DLow);
    EXPECT_TRUE(IsWindowVisible(gSpaceviewWindow));
    EXPECT_EQ(1u, answerer.Count());
}

TEST_F(PlanWindowTest, ResetPlanViewZoomsOutAndCentres)
{
    // The undo step itself is not the matter here.
    const uint8_t savedSuspended = gUndoSuspended;
    gUndoSuspended = 1;
    settings_->viewZoom = 2.0f;
    settings_->planViewZoom = 2.0f;
    // Cleared first, so that the 1 below proves that the reset asked for a repaint.
    gPlanRepaintPending = 0;
    ResetPlanView(window_, settings_);
    EXPECT_EQ(1, gPlanRepaintPending);
    EXPECT_EQ(kMinimumViewZoom, settings_->viewZoom);
    EXPECT_EQ(kMinimumViewZoom, settings_->planViewZoom);
    EXPECT_EQ(-200, Origin().x);  // the lot's centre in the middle of 400 x 300
    EXPECT_EQ(-150, Origin().y);

    // Back to 2, so a reset that still ran would show as the minimum zoom. The three calls lack
    // the window, the settings and the current design in turn, and none may change the zoom.
    settings_->viewZoom = 2.0f;
    ResetPlanView(nullptr, settings_);
    ResetPlanView(window_, nullptr);
    gCurrentDesign = nullptr;
    ResetPlanView(window_, settings_);
    EXPECT_EQ(2.0f, settings_->viewZoom);
    gUndoSuspended = savedSuspended;
}

}  // namespace
