// The view and 3D commands of the frame: the plan window's view modes and
// zoom, the arrangement of the plan and 3D windows, the 3D view's camera,
// drawing style, quality, shadows and phases, and the 3D images.
#include "app/app.h"
#include "app/command_handlers.h"
#include "ui/commands.h"
#include "dialogs/dialogs.h"
#include "elements/elements.h"
#include "files/files.h"
#include "layout/layout.h"
#include "model/model.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "view3d/view3d.h"

#include <cstdio>

// Records the on/off command, not the window's real visibility: switching off in the top plan view
// clears it while the 3D window stays up, and ShowSpaceview can show the window without setting
// it.
uint8_t gSpaceviewShown = 0;

namespace {

const float kTopPlanPitch = 90.0f;
const float kBelowPitch = 270.0f;
const float kFlatScale = 1.0f;
const float kProjectedScale = 6.0f;
const float kAerialPitch = 20.0f;
const float kAerialHeading = 330.0f;
const float kProjectedHeading = 315.0f;

// The walk-through camera of the lot-edge views stands this far inside the
// lot's edge.
const float kLotEdgeInset = 125.0f;

// Values of the cameraMode setting. SetSpaceviewCursor takes anything but walk-through as
// fly-around, while Reset3DView takes anything but fly-around as walk-through, so a third mode
// would need changes in both.
const int16_t kWalkThrough = 1;
const int16_t kFlyAround = 2;

const float kResetFlyPitch = 20.0f;
const float kResetFlyHeading = 330.0f;
const float kResetFlyDistance = 1500.0f;
const int32_t kDefaultRenderPasses = 8;
// Reset3DView sets this mode, and ToggleGlassview returns to it when the glass view goes off.
const int16_t kDefaultRenderMode = 5;
const int16_t kGlassviewRenderMode = 6;
const float kDefaultLightingRange = 25000.0f;
const int16_t kDefaultSpaceviewSetting = 235;

// The design window lies below a strip this high in the split view.
const int kSplitTop = 17;

// The 3D view needs both its outer window and the render window; commands that draw into it or
// switch its camera give up quietly when either is absent.
bool HasSpaceview() { return gSpaceviewWindow && gRenderWindow; }

// Shows the 3D window, rebuilding a model that went stale while it was
// hidden or while no view showed it, and brings it to the top where it
// stands.
void ShowSpaceview()
{
    if (!gSpaceviewWindow) return;
    if (!IsWindowVisible(gSpaceviewWindow)) ShowWindow(gSpaceviewWindow, SW_SHOW);
    // Tested even when the window was already visible, since the model can go stale in that state
    // too. The rebuild comes before the window is raised.
    if (gScene3DStale) RebuildScene3D();
    SetWindowPos(gSpaceviewWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Draws at once instead of queuing a paint, and does nothing without a render window, so callers
// need no check of their own.
void RedrawRenderWindowNow()
{
    if (gRenderWindow) RedrawSpaceview();
}

// The render window repainted at once with its display lists made again.
void RedrawRenderWindowRebuilt()
{
    // The flag is global and applies to whatever draws while it is set, so it is raised for this
    // one redraw and cleared straight after.
    gRebuildLists3D = 1;
    RedrawRenderWindowNow();
    gRebuildLists3D = 0;
}

// RDW_ALLCHILDREN with RDW_UPDATENOW repaints the window and its child windows before the call
// returns, so they show a changed setting without waiting for the message loop.
void RedrawSpaceviewStrip()
{
    if (gSpaceviewWindow)
        RedrawWindow(gSpaceviewWindow, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// The cursor is set last and follows the camera mode in the settings; null settings leave it
// alone.
void ShowSpaceviewNow(const CommandContext& c)
{
    ShowSpaceview();
    RedrawRenderWindowNow();
    SetSpaceviewCursor(c.settings);
}

// For commands that change the design's settings but push no undo step; the flag is then set
// directly.
void MarkModified(const CommandContext& c)
{
    if (c.settings) c.settings->modified = 1;
}

// The walk-through eye halfway up the working floor.
void PlaceWalkCamera(const CommandContext& c)
{
    // The eye is the floor's base plus half its height, both converted to page lengths: a base of
    // 120 and a height of 96 give 120 + 48 = 168. Without a working floor the previous eye height
    // stays.
    if (FloorLayer* floor = c.workingFloor) {
        gEyeHeight = DesignToPageLength(GetFloorBaseHeight(floor), c.settings, 0)
                     + DesignToPageLength(floor->height, c.settings, 0) / 2.0f;
    }
    UpdateShadowDirectionIfShown(0.0f, 0.0f, 0.0f);
}

// Sets the four globals of the plan's camera together. CenterPlanView and the repaint come after
// it in the callers.
void SetPlanCamera(float pitch, float heading, float scale, uint8_t projected)
{
    gViewPitch = pitch;
    gViewHeading = heading;
    gPerspectiveScale = scale;
    gViewPerspective = projected;
}

// The top plan view (5149) or the view from below (5150).
void ShowPlanFromAbove(const CommandContext& c, int command)
{
    ApplyToolCursor(1);
    c.settings->viewKind = 2;
    // The view from below differs in pitch and scale but is likewise drawn with the perspective
    // flag off.
    if (command == kCmdTopPlanView) SetPlanCamera(kTopPlanPitch, 0.0f, kFlatScale, 0);
    else SetPlanCamera(kBelowPitch, 0.0f, kProjectedScale, 0);
    CenterPlanView();
    // The top plan view returns to the zoom remembered for it, whereas the view from below keeps
    // the zoom in force.
    if (command == kCmdTopPlanView) c.settings->viewZoom = c.settings->planViewZoom;
    // Only a change of layer is activated and repainted here; when the command leads to the layer
    // already in view, both steps are skipped.
    FloorLayer* layer = GetViewLayerForCommand(command);
    if (layer != c.design->viewLayer) {
        c.design->viewLayer = layer;
        ActivateViewLayer(layer);
        InvalidatePlanView();
    }
}

// The walk-through camera at an edge of the lot, looking inwards.
void ShowFromLotEdge(const CommandContext& c, int command)
{
    // Each edge sets a heading that looks into the lot and a position 125 inside that edge,
    // centred on 0 along the other axis. With a left edge at -600 and a right edge at 600, cameraX
    // becomes -475 or 475; with a front edge at 500, cameraZ becomes 375 and heading 0 looks
    // towards falling z.
    DesignSettings* s = c.settings;
    const float* lot = s->lotRect;   // top, left, bottom, right
    switch (command) {
    case kCmdLotEdgeLeft:
        s->cameraHeading = 270.0f; s->cameraX = lot[1] + kLotEdgeInset; s->cameraZ = 0.0f;
        break;
    case kCmdLotEdgeRight:
        s->cameraHeading = 90.0f; s->cameraX = lot[3] - kLotEdgeInset; s->cameraZ = 0.0f;
        break;
    case kCmdLotEdgeFront:
        s->cameraHeading = 0.0f; s->cameraX = 0.0f; s->cameraZ = lot[2] - kLotEdgeInset;
        break;
    // Serves the back edge, the one command of the four sent here that has no case of its own.
    default:
        s->cameraHeading = 180.0f; s->cameraX = 0.0f; s->cameraZ = lot[0] + kLotEdgeInset;
        break;
    }
    // The mode must be stored before SetSpaceviewCursor, which chooses the cursor from it.
    s->cameraMode = kWalkThrough;
    SetSpaceviewCursor(s);
    PlaceWalkCamera(c);
    InvalidatePlanView();
}

// The plan's own projected views: 5155, 5162 and 5179.
void ShowProjectedPlan(const CommandContext& c, int command)
{
    DesignSettings* s = c.settings;
    ApplyToolCursor(1);
    switch (command) {
    case kCmdProjectedView:
        s->viewKind = 2;
        // The heading of 315 holds only while the layer is switched and the plan is centred. The
        // walk-through camera's heading and its x and z then replace it, so the projected view
        // looks from where the 3D camera stands.
        SetPlanCamera(0.0f, kProjectedHeading, kProjectedScale, 1);
        ActivateViewLayer(nullptr);
        CenterPlanView();
        gViewHeading = s->cameraHeading;
        gViewEye[0] = s->cameraX;
        gViewEye[2] = s->cameraZ;
        c.design->viewLayer = nullptr;
        break;
    // Sets pitch, heading and the perspective flag one by one and leaves gPerspectiveScale at its
    // last value. It then takes the zoom shared by the views other than the top plan.
    case kCmdAerialView:
        s->viewKind = 2;
        gViewPitch = kAerialPitch;
        gViewHeading = kAerialHeading;
        gViewPerspective = 0;
        ActivateViewLayer(nullptr);
        CenterPlanView();
        c.design->viewLayer = nullptr;
        s->viewZoom = s->otherViewZoom;
        break;
    // The flat projected view keeps the current view kind and view layer. Its aerial heading is
    // replaced at once by the camera's own, so only the pitch, scale and perspective flag remain
    // from the call.
    default:
        SetPlanCamera(kAerialPitch, kAerialHeading, kFlatScale, 1);
        s->viewZoom = s->otherViewZoom;
        gViewHeading = s->cameraHeading;
        break;
    }
    InvalidatePlanView();
}

void SetRenderMode(const CommandContext& c, int command)
{
    // Modes count from 1 in command order: the first command gives 1, the next one 2. The command
    // numbers therefore have to stay consecutive.
    const int16_t mode = (int16_t)(command - kCmdRenderModeFirst + 1);
    // Choosing the mode already in force costs nothing; without this test the first and last modes
    // would rebuild the whole scene again.
    if (c.settings->renderMode == mode) return;
    c.settings->renderMode = mode;
    // The first and last modes rebuild the model and redraw the 3D view at once, while the modes
    // between them just mark the plan view for repainting.
    if (command == kCmdRenderModeFirst || command == kCmdRenderModeLast) {
        RebuildScene3D();
        RedrawSpaceview();
    } else {
        InvalidatePlanView();
    }
}

// Walk-through (5189) or fly-around (5190).
void ChooseCameraMode(const CommandContext& c, int16_t mode)
{
    if (!HasSpaceview()) return;
    // Zero means no elevation; ShowElevation stores 1 to 4. Choosing a camera mode thus leaves an
    // elevation view.
    c.settings->elevationView = 0;
    ShowSpaceview();
    // This changes the cursor of the window class, so it applies to each window of that class and
    // replaces a tool cursor set there earlier.
    if (gPlanWindow)
        SetClassLongPtrA(gPlanWindow, GCLP_HCURSOR, (LONG_PTR)LoadCursorA(nullptr, IDC_ARROW));
    c.settings->cameraMode = mode;
    SetSpaceviewCursor(c.settings);
    UpdateShadowDirectionIfShown(0.0f, 0.0f, 0.0f);
    if (c.settings->shadowsOn) UpdateShadowDirection(c.settings);
    InvalidateRect(gRenderWindow, nullptr, FALSE);
}

void ToggleSpaceview(const CommandContext& c)
{
    if (!HasSpaceview()) return;
    // Follows the flag and not the window's visibility, so a window that another command brought
    // up while the flag was clear is treated as switched off, and the command shows it.
    if (gSpaceviewShown) {
        // The top plan view keeps its 3D window.
        if (CurrentViewMode() != kViewPlan) ShowWindow(gSpaceviewWindow, SW_HIDE);
        gSpaceviewShown = 0;
        return;
    }
    // A plan of 8 bits per pixel or fewer brings up the message, and the flag then keeps later
    // toggles from repeating it.
    if (gPlanWindow && !gColorWarningGiven && PlanColorDepth() <= 8) {
        ShowMessageBox(TranslateText("The Talvo! Spaceview appears best when using 65000 or "
                                     "more colors.  For optimal performance, change your "
                                     "Display settings to use 16-bit color resolution (65000 "
                                     "colors)."),
                       gCaption, MB_OK | MB_TASKMODAL);
        gColorWarningGiven = 1;
    }
    gSpaceviewShown = 1;
    // From the top plan view the window comes up through the walk-through command, which also
    // clears the elevation view and selects that camera. From other views it is simply shown with
    // its present camera.
    if (CurrentViewMode() == kViewPlan) SendCommand(c.frame, kCmdWalkThrough);
    else ShowSpaceview();
}

// The reset that follows a layout box taking its view back (sent with the
// render window as the command's window) stores no undo step: nothing the
// user changed is undone by it.
void Reset3DView(const CommandContext& c)
{
    DesignSettings* s = c.settings;
    // Only the camera of the current mode is reset; the other keeps its position. The drawing
    // settings below are reset in both cases.
    if (s->cameraMode == kFlyAround) {
        s->flyPitch = kResetFlyPitch;
        s->flyHeading = kResetFlyHeading;
        gFlyAroundDistance = kResetFlyDistance;
        UpdateShadowDirectionIfShown(0.0f, 0.0f, 0.0f);
    } else {
        s->cameraHeading = 0.0f;
        s->cameraX = 0.0f;
        // The same place as the front lot edge view: a front edge at 500 puts the camera at z =
        // 375, looking into the lot with heading 0. The eye height comes from PlaceWalkCamera.
        s->cameraZ = s->lotRect[2] - kLotEdgeInset;
        PlaceWalkCamera(c);
    }
    s->cutAwayDepth = 0;
    s->cutAwayShown = 0;
    s->renderPasses = kDefaultRenderPasses;
    s->previewOption = 0;
    s->renderMode = kDefaultRenderMode;
    s->shadowsOn = 0;
    s->glassviewOn = 0;
    s->lightingRange = kDefaultLightingRange;
    s->shadowQuality = 0;
    s->spaceviewSetting = kDefaultSpaceviewSetting;
    s->categoryFilter = 0;
    InvalidatePlanView();
    // The test for a render window comes first because lParam may be 0, which would otherwise
    // equal a null window handle and suppress the undo step.
    const bool handedBack = gRenderWindow && (HWND)c.lParam == gRenderWindow;
    if (!handedBack) PushUndoStep(TranslateText("Reset 3D View"));
}

void RenderFinalQuality(const CommandContext& c)
{
    if (!HasSpaceview()) return;
    // The preview option is turned off for this one rendering and put back afterwards, so the
    // user's choice survives.
    const int32_t preview = c.settings->previewOption;
    c.settings->previewOption = 0;
    // Shown before the two flags go up, so that a rebuild of a stale model is finished and the
    // flags cover just the final drawing.
    ShowSpaceview();
    gRebuildLists3D = 1;
    gFinalQuality = 1;
    RedrawRenderWindowNow();
    gRebuildLists3D = 0;
    gFinalQuality = 0;
    c.settings->previewOption = preview;
    MarkModified(c);
}

void ToggleShadows(const CommandContext& c)
{
    c.settings->shadowsOn = c.settings->shadowsOn ? 0 : 1;
    // The window and its children are repainted first, then the render window is drawn with new
    // display lists.
    RedrawSpaceviewStrip();
    RedrawRenderWindowRebuilt();
    MarkModified(c);
}

void ShowPhase(const CommandContext& c, bool framing)
{
    ShowSpaceview();
    if (gSpaceviewWindow)
        SetWindowTextA(gSpaceviewWindow, framing ? "Talvo! Spaceview (Framing Phase)"
                                                 : "Talvo! Spaceview (Completion Phase)");
    // Stored before the staircases and the scene are rebuilt, so the new model is made with the
    // new phase already in the settings. The staircases go first, so the scene is built from their
    // renewed state.
    c.settings->framingPhase = framing ? 1 : 0;
    RebuildAllStaircases(c.firstFloor);
    RebuildScene3D();
    RedrawRenderWindowNow();
    MarkModified(c);
}

void ToggleGlassview(const CommandContext& c)
{
    DesignSettings* s = c.settings;
    s->glassviewOn = s->glassviewOn ? 0 : 1;
    // Turning the glass view off goes back to the default mode 5, not to the mode that was in use
    // before it was turned on.
    s->renderMode = s->glassviewOn ? kGlassviewRenderMode : kDefaultRenderMode;
    RedrawSpaceviewStrip();
    RedrawRenderWindowRebuilt();
    ShowSpaceview();
}

// The design window maximised over the whole MDI client, the 3D window
// hidden.
void ShowPlanFullView()
{
    // The 3D window is hidden even when no design window is found. ShowSpaceviewNow must therefore
    // come after this function wherever both are wanted.
    if (gSpaceviewWindow) ShowWindow(gSpaceviewWindow, SW_HIDE);
    HWND design = DesignWindowOfPlan();
    if (!design || !gMdiClient) return;
    RECT client;
    GetClientRect(gMdiClient, &client);
    WINDOWPLACEMENT placement = {};
    // Windows requires the length to be filled in before GetWindowPlacement is called; without it
    // the call fails.
    placement.length = sizeof placement;
    GetWindowPlacement(design, &placement);
    // This is the rectangle the window takes when it is later restored from its maximised state.
    // In a client of 1000 by 700 it runs from (1,1) to (999,699).
    SetRect(&placement.rcNormalPosition, 1, 1, client.right - 1, client.bottom - 1);
    placement.showCmd = SW_SHOWMAXIMIZED;
    SetWindowPlacement(design, &placement);
}

void ShowSplitView(const CommandContext& c)
{
    HWND design = DesignWindowOfPlan();
    if (design && gMdiClient) {
        RECT client;
        GetClientRect(gMdiClient, &client);
        // The window is brought out of its maximised or minimised state before it is moved, so
        // that MoveWindow sizes a normal window.
        ShowWindow(design, SW_SHOWNORMAL);
        // The design takes the left half below the strip: in a client of 1000 by 700 it lies at
        // (1,17) and is 500 wide and 683 high. The 3D window is raised afterwards but not moved or
        // sized here.
        MoveWindow(design, 1, kSplitTop, client.right / 2, client.bottom - kSplitTop, TRUE);
        CenterPlanView();
    }
    ShowSpaceviewNow(c);
}

void SaveSpaceviewAsBmp(const CommandContext& c)
{
    InitLayoutImageOpenDialog(c.frame);
    // The shared path is both the name proposed to the dialog and the path used for saving. If the
    // dialog is cancelled, the function returns before the cursor or the 3D window is touched.
    CopyText(gSharedPath, sizeof gSharedPath, TranslateText("Untitled.BMP"));
    gSharedFileTitle[0] = '\0';
    if (!ChooseBmpExportFile(c.frame, gSharedPath, gSharedFileTitle)) return;
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    // Asks for the 3D window to be shown and redrawn before its image is saved.
    SendCommand(c.frame, kCmdSpaceviewFull);
    SaveSpaceviewImage(gSharedPath);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

void ShowElevation(const CommandContext& c, int command)
{
    // Indexed by the command's distance from the front elevation, so the four command numbers must
    // stay consecutive and in this order. The stored values do not follow that order: the back
    // command, at index 1, stores 3, and the left, at index 2, stores 2.
    static const int16_t kViews[] = { 1, 3, 2, 4 };   // front, back, left, right
    c.settings->elevationView = kViews[command - kCmdElevationFront];
    ShowSpaceview();
    ShowElevationZoomDialog(c.settings);
    InvalidatePlanView();
}

void SetFieldOfView(int command)
{
    // Each row holds the fly-around angle and then the walk-through angle, which is 7 degrees
    // wider. The third command picks row 2, giving 38 and 45.
    static const float kAngles[][2] = {
        { 28.0f, 35.0f }, { 33.0f, 40.0f }, { 38.0f, 45.0f }, { 43.0f, 50.0f }, { 48.0f, 55.0f },
    };
    const float* angles = kAngles[command - kCmdFieldOfViewFirst];
    gFlyAroundFieldOfView = angles[0];
    gWalkFieldOfView = angles[1];
    // Keeps the command number itself, not an index from 0 to 4.
    gFieldOfViewStep = command;
}

void Print3DView(const CommandContext& c, int command)
{
    SendCommand(c.frame, kCmdSpaceviewFull);
    PrintSpaceview(command);
}

}  // namespace

// Call this after cameraMode changes, since the cursor is chosen from the stored mode. A cursor
// that is null leaves the class cursor as it was.
void SetSpaceviewCursor(const DesignSettings* settings)
{
    if (!settings || !gRenderWindow) return;
    HCURSOR cursor = settings->cameraMode == kWalkThrough ? gFootCursor : gChopperCursor;
    if (cursor) SetClassLongPtrA(gRenderWindow, GCLP_HCURSOR, (LONG_PTR)cursor);
}

// Returns true when the command belongs to this group, even if missing settings or windows meant
// that nothing was done, and false for a command not listed. Many helpers above use the settings
// without checking them, so a new case that calls such a helper must test s first.
bool HandleViewCommand(const CommandContext& c, int command)
{
    DesignSettings* s = c.settings;
    switch (command) {
    case kCmdZoom100:
        if (!s) return true;
        s->viewZoom = 1.0f;
        CenterPlanView();
        // The zoom of 1 is also stored as the remembered zoom of the current kind of view, so
        // returning to that view does not bring back the old one.
        if (CurrentViewMode() == kViewPlan) s->planViewZoom = 1.0f;
        else s->otherViewZoom = 1.0f;
        return true;
    case kCmdTopPlanView:
    case kCmdViewFromBelow:
        if (s && c.design) ShowPlanFromAbove(c, command);
        return true;
    case kCmdLotEdgeLeft:
    case kCmdLotEdgeRight:
    case kCmdLotEdgeFront:
    case kCmdLotEdgeBack:
        if (s) ShowFromLotEdge(c, command);
        return true;
    case kCmdProjectedView:
    case kCmdAerialView:
    case kCmdProjectedFlatView:
        if (s && c.design) ShowProjectedPlan(c, command);
        return true;
    case kCmdRenderModeFirst:
    case kCmdRenderModeFirst + 1:
    case kCmdRenderModeFirst + 2:
    case kCmdRenderModeFirst + 3:
    case kCmdRenderModeLast:
        if (s) SetRenderMode(c, command);
        return true;
    case kCmdWalkThrough:
        if (s) ChooseCameraMode(c, kWalkThrough);
        return true;
    case kCmdFlyAround:
        if (s) ChooseCameraMode(c, kFlyAround);
        return true;
    case kCmdRefresh:
        if (gPlanWindow) InvalidatePlanView();
        return true;
    case kCmdPlanZoomDialog:
        // The repaint and the undo step follow only when the dialog reports success; the plan
        // scale and lighting dialogs below work the same way.
        if (s && ShowPlanZoomDialog(s)) {
            InvalidatePlanView();
            PushUndoStep(TranslateText("Plan View Zoom"));
        }
        return true;
    case kCmdPlanScaleDialog:
        if (s && ShowPlanScaleDialog(s)) {
            InvalidatePlanView();
            PushUndoStep(TranslateText("Plan Scale"));
        }
        return true;
    case kCmdSpaceviewOnOff:
        ToggleSpaceview(c);
        return true;
    case kCmdWalkElevationDialog:
        if (s && ShowWalkThroughElevationDialog(s) && gRenderWindow)
            InvalidateRect(gRenderWindow, nullptr, FALSE);
        return true;
    case kCmdFlyAltitudeDialog:
        if (s && ShowFlyAroundAltitudeDialog(s) && gRenderWindow)
            InvalidateRect(gRenderWindow, nullptr, FALSE);
        return true;
    case kCmdReset3DView:
        if (s) Reset3DView(c);
        return true;
    case kCmdExportSpaceviewBmp:
        SaveSpaceviewAsBmp(c);
        return true;
    case kCmdLightingDialog:
        if (s && ShowLightingDialog(s)) {
            // The sun's direction is renewed before the scene is rebuilt, so that the rebuild
            // finds the new lighting in place.
            UpdateSunDirection();
            RebuildScene3D();
            if (gRenderWindow) InvalidateRect(gRenderWindow, nullptr, FALSE);
            PushUndoStep(TranslateText("3D Lighting"));
        }
        return true;
    case kCmdPlanFullView:
        ShowPlanFullView();
        return true;
    case kCmdQuarterView:
        // The order matters: the full view hides the 3D window, and the next call shows it again
        // on top of the maximised design window.
        ShowPlanFullView();
        ShowSpaceviewNow(c);
        return true;
    case kCmdSplitView:
        ShowSplitView(c);
        return true;
    case kCmdSpaceviewFull:
    case kCmdSpaceviewWindow:
        ShowSpaceviewNow(c);
        return true;
    case kCmdTextureModeFirst:
    case kCmdTextureModeFirst + 1:
    case kCmdTextureModeLast:
        // Texture modes start at 6: the first command stores 6 and the next one 7. Nothing is
        // redrawn here.
        if (s) s->textureMode = (int16_t)(6 + command - kCmdTextureModeFirst);
        return true;
    case kCmdPreviewOptionOn:
    case kCmdPreviewOptionOff:
        if (!s) return true;
        s->previewOption = command == kCmdPreviewOptionOn ? 1 : 0;
        RedrawRenderWindowNow();
        MarkModified(c);
        return true;
    case kCmdRenderFinal:
        if (s) RenderFinalQuality(c);
        return true;
    case kCmdShadows:
        if (s) ToggleShadows(c);
        return true;
    case kCmdFramingPhase:
    case kCmdCompletionPhase:
        if (s) ShowPhase(c, command == kCmdFramingPhase);
        return true;
    case kCmdFinalQualityLow:
    case kCmdFinalQualityHigh:
    case kCmdFinalQualityUltra:
    case kCmdFinalQualityExcellent: {
        static const int32_t kPasses[] = { 4, 8, 15, 24 };
        if (!s) return true;
        // Stored before the render command is sent, so the final drawing finds the new number of
        // passes. The second entry, 8, is also the value that Reset3DView restores.
        s->renderPasses = kPasses[command - kCmdFinalQualityLow];
        SendCommand(c.frame, kCmdRenderFinal);
        MarkModified(c);
        return true;
    }
    case kCmdFieldOfViewFirst:
    case kCmdFieldOfViewFirst + 1:
    case kCmdFieldOfViewFirst + 2:
    case kCmdFieldOfViewFirst + 3:
    case kCmdFieldOfViewLast:
        // Needs no settings, because the angles are globals. Nothing is repainted here, so they
        // take effect at the next drawing that reads them.
        SetFieldOfView(command);
        return true;
    case kCmdInert5321:
        // Reported as handled although it does nothing.
        return true;
    case kCmdModelViewToggle:
        if (!s) return true;
        s->modelViewToggle = s->modelViewToggle ? 0 : 1;
        RebuildScene3D();
        InvalidatePlanView();
        MarkModified(c);
        return true;
    case kCmdGlassview:
        if (s) ToggleGlassview(c);
        return true;
    case kCmdShadowQualityLow:
    case kCmdShadowQualityHigh:
        if (!s) return true;
        s->shadowQuality = command == kCmdShadowQualityLow ? 0 : 5;
        InvalidatePlanView();
        return true;
    case kCmdElevationFront:
    case kCmdElevationBack:
    case kCmdElevationLeft:
    case kCmdElevationRight:
        if (s) ShowElevation(c, command);
        return true;
    case kCmdFramingWood:
        if (!s) return true;
        s->framingMaterial = 0;
        // In the completion phase the new material is just stored; only a model showing the
        // framing is rebuilt and redrawn.
        if (s->framingPhase) {
            RebuildScene3D();
            RedrawRenderWindowNow();
        }
        return true;
    case kCmdPrint3DLow:
    case kCmdPrint3DHigh:
    case kCmdPrint3DUltra:
    case kCmdPrint3DExcellent:
        Print3DView(c, command);
        return true;
    default:
        return false;
    }
}

// Sets the current zoom and the top plan's remembered zoom to the minimum, and leaves the zoom
// remembered for the other views alone. The plan is centred after the zoom is set, and the undo
// step is pushed last, once the settings hold their new values.
void ResetPlanView(HWND window, DesignSettings* settings)
{
    if (!gCurrentDesign || !window || !settings) return;
    settings->viewZoom = kMinimumViewZoom;
    settings->planViewZoom = kMinimumViewZoom;
    CenterPlanView();
    InvalidatePlanView();
    PushUndoStep(TranslateText("Reset Plan View"));
}
