// The mouse-driven loops that change the 3D view while a button is held:
// walking and flying through the model by dragging in the render window,
// and stepping the plants' growth. Each polls the buttons and the cursor
// itself and dispatches no messages: whatever arrives meanwhile (a quit
// request, a message of another program) stays queued for the message
// loop. The view is redrawn through the cached preview pipeline and ends
// with a full frame.
#include "view3d/view3d.h"
#include "ui/ui.h"
#include "ui/commands.h"
#include "model/model.h"
#include "plan/plan.h"
#include "scene/scene.h"

#include <cmath>

uint8_t gLiveUpdate3D = 0;
uint8_t gGrowthAnimating = 0;
int16_t gGrowthStepCount = 23;

namespace {

const float kDegreesToRadians = 0.017453292f;
const int16_t kCameraFlyAround = 2;
const int16_t kSpeedExcavations = 6;
const float kLowestPitch = 5.0f;
const float kHighestPitch = 25.0f;
const float kFarthestFlight = 50000.0f;
const DWORD kChopperFrame = 150;
const DWORD kFootFrame = 500;
const DWORD kGrowthHold = 150;
const DWORD kGrowthPlanStep = 250;

// How a drag drives the camera at each speed level.
struct NavigationPace {
    int turnDivisor;
    int forwardDivisor;
    int flySmoothing;
    float distanceStep;
    float eyeHeightStep;

    // Halved with integer division and doubled again; never 0.
    int WalkSmoothing() const
    {
        const int even = flySmoothing / 2 * 2;
        return even != 0 ? even : 1;
    }
};

NavigationPace PaceOf(int16_t speed)
{
    switch (speed) {
    case 6: return { 50, 20, 10, 1.0f, 1.0f };
    case 7: return { 30, 10, 6, 10.0f, 3.0f };
    case 8: return { 15, 2, 2, 30.0f, 6.0f };
    case 9: return { 10, 1, 1, 35.0f, 10.0f };
    case 10: return { 5, 1, 1, 35.0f, 10.0f };
    default: return { 20, 3, 3, 25.0f, 5.0f };
    }
}

bool HasBothFloors()
{
    return FindFloorLayer("First Floor") && FindFloorLayer("Third Floor");
}

float NormalisedHeading(float heading)
{
    if (heading < 0.0f) return heading + 360.0f;
    if (heading > 359.0f) return heading - 360.0f;
    return heading;
}

void ShowCursor(ProgramCursor cursor)
{
    if (HCURSOR shown = ProgramCursorHandle(cursor)) SetCursor(shown);
}

void DrawPreviewUpdate(DesignSettings* s)
{
    DrawPreviewFrame(s);
    DrawPreviewGroups(gScene3D);
    SwapPreview();
}

void RepaintRenderWindow()
{
    if (!gRenderWindow) return;
    InvalidateRect(gRenderWindow, nullptr, FALSE);
    UpdateWindow(gRenderWindow);
}

// Waits until the milliseconds have passed since the start, polling the
// tick count.
void WaitSince(DWORD start, DWORD milliseconds)
{
    while (GetTickCount() - start < milliseconds) {
    }
}

// The animated cursor of a navigation: the helicopter's two frames while
// flying, the feet while walking.
struct CursorAnimation {
    bool flying;
    int state;
    DWORD changed;

    void Step()
    {
        const DWORD now = GetTickCount();
        if (now - changed <= (flying ? kChopperFrame : kFootFrame)) return;
        changed = now;
        const bool first = state == 1;
        if (flying) ShowCursor(first ? kCursorChopper1 : kCursorChopper2);
        else ShowCursor(first ? kCursorFootRight : kCursorFootLeft);
        state = first ? 2 : 1;
    }
};

// One growth step shown: the step stored and the bar drawn; while the
// direction is not 0 the plants grow by it, in the 3D view (`live`: the
// preview, else a full frame) or in the plan.
void ShowGrowthStep(DesignSettings* s, int step, int direction, bool shown, bool live)
{
    s->growthProjectionAge = (float)step;
    if (HDC dc = GetDC(gFrameWindow)) {
        gStatusBarHooks.drawPlantGrowthBar(dc, step);
        ReleaseDC(gFrameWindow, dc);
    }
    if (direction == 0) return;
    if (shown) {
        RaisePlantSurfaces((float)direction);
        if (live) DrawPreviewUpdate(s);
        else RedrawSpaceview();
        return;
    }
    const DWORD start = GetTickCount();
    ApplyCommandToAllObjects(gCurrentDesign->firstLayer, 0, kCmdPlantGrowth, direction);
    InvalidatePlanView();
    UpdateWindow(gPlanWindow);
    if (live) WaitSince(start, kGrowthPlanStep);
}

}  // namespace

void NavigateSpaceview()
{
    DesignSettings* s = CurrentDesignSettings();
    if (!s || !gPlanWindow || !gRenderWindow || !HasBothFloors()) return;
    const bool flying = s->cameraMode == kCameraFlyAround;
    CursorAnimation animation = { flying, 0, GetTickCount() };
    if (!flying) {
        ShowCursor(kCursorFootRight);
        animation.state = 2;
    }
    gLiveUpdate3D = 1;
    gRendering3D = 1;
    SetupPreviewView();

    const NavigationPace pace = PaceOf(s->textureMode);
    const int smoothing = flying ? pace.flySmoothing : pace.WalkSmoothing();
    float cameraX = s->cameraX, cameraZ = s->cameraZ;
    float pitch = s->flyPitch;
    float heading = flying ? s->flyHeading : s->cameraHeading;

    POINT anchor;
    CursorInWindowUnits(gRenderWindow, &anchor);
    POINT smoothed = anchor;
    // A right press made during the drag turns the direction of the
    // right-button change when it is released; the press that started the
    // navigation turned it already.
    bool rightSeenUp = false, rightPressedHere = false;
    while (MouseButtonsDown() & 0xFF) {
        const bool right = IsRightButtonDown();
        if (!right) {
            if (rightPressedHere) gRightButtonRaises = gRightButtonRaises ? 0 : 1;
            rightPressedHere = false;
            rightSeenUp = true;
        } else if (rightSeenUp) {
            rightPressedHere = true;
        }
        animation.Step();

        POINT cursor;
        CursorInWindowUnits(gRenderWindow, &cursor);
        if (cursor.x != smoothed.x || cursor.y != smoothed.y) {
            smoothed.x = anchor.x + (cursor.x - anchor.x) / smoothing;
            smoothed.y = anchor.y + (cursor.y - anchor.y) / smoothing;
        }
        const int dx = smoothed.x - anchor.x, dy = smoothed.y - anchor.y;
        if (dx == 0 && dy == 0 && !right) continue;

        if (flying) {
            if (dy != 0 || right) {
                pitch -= (float)dy / pace.turnDivisor;
                if (pitch < kLowestPitch) pitch = kLowestPitch;
                if (pitch > kHighestPitch) pitch = kHighestPitch;
                if (right) {
                    if (gRightButtonRaises) gFlyAroundDistance += pace.distanceStep;
                    else if (gFlyAroundDistance > pace.distanceStep)
                        gFlyAroundDistance -= pace.distanceStep;
                    if (gFlyAroundDistance > kFarthestFlight) gFlyAroundDistance = kFarthestFlight;
                }
            }
            if (dx != 0) heading -= (float)dx / pace.turnDivisor;
            heading = NormalisedHeading(heading);
            s->flyPitch = pitch;
            s->flyHeading = heading;
            if (gSkyScrollEnabled) UpdateSkyOffsets(s);
        } else {
            float step = 0.0f;
            if (dx != 0) heading -= (float)dx / pace.turnDivisor;
            if (dy != 0) step = (float)dy / pace.forwardDivisor;
            heading = NormalisedHeading(heading);
            // Dragging upwards walks forwards, downwards backwards.
            const float g = (heading + 90.0f) * kDegreesToRadians;
            if (dy != 0) {
                cameraX -= step * cosf(g);
                cameraZ += step * sinf(g);
            }
            s->cameraX = cameraX;
            s->cameraZ = cameraZ;
            s->cameraHeading = heading;
            if (right) gEyeHeight += gRightButtonRaises ? pace.eyeHeightStep : -pace.eyeHeightStep;
            if (dx != 0 && gSkyScrollEnabled) UpdateSkyOffsets(s);
            // The ground masks follow the eye height.
            if (right && s->textureMode == kSpeedExcavations) BuildGroundMasks();
        }
        DrawPreviewUpdate(s);
    }
    if (!flying) ShowCursor(kCursorFootLeft);
    gRendering3D = 0;
    gLiveUpdate3D = 0;
    RepaintRenderWindow();
}

void RaisePlantSurfaces(float years)
{
    for (SurfaceGroup* g = gScene3D; g; g = g->next) {
        if (g->drawClass != kDrawPlantBillboard && g->drawClass != kDrawPhotoPlantBillboard) continue;
        DesignObject* plant = g->sourceObject;
        if (!plant) continue;
        plant->plantAge += years;
        if (plant->plantAge < 1.0f) plant->plantAge = 1.0f;
        float width = 1.0f, height = 1.0f;
        ComputePlantSizeAtAge(plant, &width, &height, 0);
        g->billboardHalfWidth = width / 2.0f;
        g->billboardHeight = height;
    }
}

void AnimatePlantGrowth(int step, int direction)
{
    DesignSettings* s = CurrentDesignSettings();
    if (!gPlanWindow || !gFrameWindow || !s || !gRenderWindow || !gSpaceviewWindow) return;
    gGrowthAnimating = 1;
    const bool shown = IsWindowVisible(gSpaceviewWindow) != FALSE;
    if (shown) {
        gLiveUpdate3D = 1;
        SetupPreviewView();
    }
    WaitSince(GetTickCount(), kGrowthHold);

    const int last = gGrowthStepCount;
    int lastShown = step;
    if (MouseButtonsDown() & 0xFF) {
        // Held: one step per pass until an end of the range, then nothing
        // more until the release.
        while (MouseButtonsDown() & 0xFF) {
            step += direction;
            if (step <= 0 || step > last) {
                step = step <= 0 ? 0 : last + 1;
                direction = 0;
            }
            if (step >= 1 && step <= last && step != lastShown) {
                ShowGrowthStep(s, step, direction, shown, true);
                lastShown = step;
            }
        }
    } else {
        step += direction;
        if (step < 1 || step > last) {
            step = step < 1 ? 1 : last;
            direction = 0;
        }
        if (step != lastShown) ShowGrowthStep(s, step, direction, shown, false);
    }
    gLiveUpdate3D = 0;
    ApplyCommandToAllObjects(gCurrentDesign->firstLayer, 0, kCmdPlantSize, 0);
    if (shown) InvalidatePlanView();
    gGrowthAnimating = 0;
}

// ---- the plan's zoom drag and camera drags -------------------------------------

namespace {

const float kSmallestDragZoom = 0.04f;
const DrawMode kRepaintWhole = 0x400;

// The camera drags of the plan: the walk-through camera, its cursor on the
// render window and the preview set up; false when something they need is
// missing.
bool BeginPlanCameraDrag(DesignSettings* s)
{
    if (!s || !gPlanWindow || !gRenderWindow || !HasBothFloors()) return false;
    if (s->cameraMode != 1) {
        s->cameraMode = 1;
        InvalidateRect(gRenderWindow, nullptr, FALSE);
    }
    if (HCURSOR foot = ProgramCursorHandle(kCursorFoot))
        SetClassLongPtrA(gRenderWindow, GCLP_HCURSOR, (LONG_PTR)foot);
    gLiveUpdate3D = 1;
    SetupPreviewView();
    return true;
}

// While a button is held, each move of the cursor in the plan window is
// handed to `follow` and the preview redrawn.
template <typename Follow>
void FollowPlanCursor(DesignSettings* s, const Follow& follow)
{
    POINT last = { -32768, -32768 };
    while (MouseButtonsDown() & 0xFF) {
        POINT cursor;
        CursorInWindowUnits(gPlanWindow, &cursor);
        if (cursor.x == last.x && cursor.y == last.y) continue;
        last = cursor;
        follow(cursor);
        DrawPreviewUpdate(s);
    }
    gLiveUpdate3D = 0;
    RepaintRenderWindow();
}

}  // namespace

void ZoomDragPlan()
{
    DesignSettings* s = CurrentDesignSettings();
    if (!gPlanWindow || !HasBothFloors() || !s) return;
    const ViewMode mode = CurrentViewMode();
    const uint8_t gridShown = s->gridVisible;
    if (s->renderMode == 3 || s->renderMode == 5) UpdateSunDirection();

    HGDIOBJ oldBitmap = nullptr;
    HDC buffer = CreateOffscreenBuffer(gPlanWindow, &oldBitmap, 1);
    HDC plan = GetDC(gPlanWindow);
    RECT client;
    GetClientRect(gPlanWindow, &client);
    COLORREF oldText = 0;
    if (plan) {
        oldText = SetTextColor(plan, RGB(192, 192, 192));
        DPtoLP(plan, (POINT*)&client, 2);
    }
    if (buffer) FillOffscreenBuffer(0, buffer, &client, mode);

    POINT cursor;
    CursorInWindowUnits(gPlanWindow, &cursor);
    int previousY = cursor.y;
    float unzoomed[3];
    for (int i = 0; i < 3; i++) unzoomed[i] = UnzoomFloat(gViewEye[i]);
    ProgramCursor shown = kCursorZoom;
    bool first = true;
    while (MouseButtonsDown() & 0xFF) {
        CursorInWindowUnits(gPlanWindow, &cursor);
        if (cursor.y == previousY && !first) continue;
        first = false;
        const ProgramCursor wanted = cursor.y > previousY   ? kCursorZoomOut
                                     : cursor.y < previousY ? kCursorZoomIn
                                                            : shown;
        if (wanted != shown) {
            ShowCursor(wanted);
            shown = wanted;
        }
        float zoom = s->viewZoom + (float)(previousY - cursor.y) / 100.0f;
        if (zoom < kSmallestDragZoom) zoom = kSmallestDragZoom;
        if (gViewPerspective && gPerspectiveScale != 1.0f) {
            // A tilted plan pans along its heading instead.
            const float d = (float)(cursor.y - previousY);
            const float h = gViewHeading;
            if (h >= 315.0f || h < 45.0f) gViewEye[1] += d;
            else if (h >= 135.0f && h < 225.0f) gViewEye[1] -= d;
            else if (h >= 45.0f && h < 135.0f) gViewEye[0] += d;
            else gViewEye[0] -= d;
        } else if (!(zoom > 0.03f && zoom < 1.0f)) {
            previousY = cursor.y;
            continue;
        } else {
            s->viewZoom = zoom;
            for (int i = 0; i < 3; i++) gViewEye[i] = unzoomed[i] * zoom;
            if (gPerspectiveScale == 1.0f) ResetPlanViewOffset();
        }
        previousY = cursor.y;
        if (!buffer) continue;
        gShowBoxHandles = 0;
        gFrameHooks.drawSheetIntoBuffer(buffer, &client);
        gShowBoxHandles = 1;
        if (plan)
            BitBlt(plan, client.left, client.top, client.right - client.left,
                   client.bottom - client.top, buffer, client.left, client.top, SRCCOPY);
        FillOffscreenBuffer(0, buffer, &client, mode);
    }
    if (plan) {
        SetTextColor(plan, oldText);
        ReleaseDC(gPlanWindow, plan);
    }
    if (buffer) ReleaseOffscreenBuffer(buffer, oldBitmap);

    ShowCursor(kCursorZoom);
    gLiveUpdate3D = 0;
    if (gCurrentDesign->hScrollBar && gCurrentDesign->vScrollBar)
        UpdatePlanScrollBars(gCurrentDesign->hScrollBar, gCurrentDesign->vScrollBar);
    s->gridVisible = gridShown;
    RepaintPlanView(nullptr, mode == kViewPlan || s->renderMode == 1 ? kDrawAll : kRepaintWhole);
    if (mode == kViewPlan) s->planViewZoom = s->viewZoom;
    else if (mode == kViewProjectedFlat || mode == kViewOther) s->otherViewZoom = s->viewZoom;
}

void TurnCameraInPlan()
{
    DesignSettings* s = CurrentDesignSettings();
    if (!BeginPlanCameraDrag(s)) return;
    FollowPlanCursor(s, [s](POINT cursor) {
        float x = s->cameraX, y = 0.0f, z = s->cameraZ;
        TransformPointToView(&x, &y, &z, gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin,
                             gViewEye[0], gViewEye[1], gViewEye[2], 1);
        float length = 0.0f;
        const float angle = DistanceAndAngle(x, y, (float)cursor.x, (float)cursor.y, &length);
        s->cameraHeading = NormalisedHeading(angle * 57.29578f - 90.0f);
        if (gSkyScrollEnabled) UpdateSkyOffsets(s);
    });
}

void MoveCameraInPlan()
{
    DesignSettings* s = CurrentDesignSettings();
    if (!BeginPlanCameraDrag(s)) return;
    FollowPlanCursor(s, [s](POINT cursor) {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        gPlanHooks.computeInputPoint(cursor.x, cursor.y, &x, &y, &z, 0, nullptr, 1);
        s->cameraX = x;
        s->cameraZ = z;
    });
}
