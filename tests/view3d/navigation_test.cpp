// The loops that change the 3D view while a mouse button is really held:
// walking and flying by dragging in the render window, the cut-away
// thumb's drag, and the plant growth steps; driven with real input from a
// thread of the test.
#include "preview_fixture.h"
#include "support/injected_input.h"
#include "ui/commands.h"
#include "model/kind_records.h"
#include "panes/panes.h"
#include "plan/plan.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>

using namespace render_testing;
using testing_support::InputScript;

namespace {

// Real presses go to whatever window is under the cursor: these run with
// the desktop to themselves.
class NavigationDesktop : public PreviewFixture {
protected:
    static constexpr int kCentre = kSide / 2;
    // The loops move the camera by a step a frame, and a frame of the
    // software renderer can take long on a busy machine: a wait for the
    // camera to get somewhere ends as soon as it is there, and is bounded
    // only for a loop that has stopped.
    static constexpr DWORD kFrames = 30000;
    static constexpr DWORD kRunLimit = 120000;
    HCURSOR savedCursors_[kProgramCursorCount] = {};

    // Presses the left button at a point of the render window (the centre
    // unless given; presses in a row lie apart, so that none is a double
    // click) and waits until the navigation runs; the steps that follow run
    // while it does.
    //
    // The navigation is running once the loop has shown a frame of its
    // cursor animation: that pass has taken the press point and looked at the
    // buttons, so a move or a right press that follows is one made during
    // the drag. (The flag of the navigation is set before the view is made
    // ready, which on a busy machine can outlast the next steps.)
    static InputScript& PressInRenderWindow(InputScript& script, int x = kCentre, int y = kCentre)
    {
        // Not a frame of the last navigation's cursor.
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return script.MoveTo(gRenderWindow, x, y)
            .LeftDown()
            .WaitForCapture(gRenderWindow)
            .WaitUntil([] { return gNavigating3D == 1 && LoopHasAnimatedTheCursor(); },
                       "the navigation's loop", kFrames);
    }

    // Cursors told apart: the walk shows the right foot before its loop and
    // the left one every other half second in it; the flight shows the
    // helicopter only from its loop; the zoom drag shows which way it zooms.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PreviewFixture::SetUp());
        for (int i = 0; i < kProgramCursorCount; i++) savedCursors_[i] = gProgramCursors[i];
        gProgramCursors[kCursorFootRight] = LoadCursor(nullptr, IDC_SIZENS);
        gProgramCursors[kCursorFootLeft] = LoadCursor(nullptr, IDC_SIZEALL);
        gProgramCursors[kCursorChopper1] = LoadCursor(nullptr, IDC_NO);
        gProgramCursors[kCursorChopper2] = LoadCursor(nullptr, IDC_HELP);
        gProgramCursors[kCursorZoomIn] = LoadCursor(nullptr, IDC_UPARROW);
        gProgramCursors[kCursorZoomOut] = LoadCursor(nullptr, IDC_SIZEWE);
    }
    void TearDown() override
    {
        for (int i = 0; i < kProgramCursorCount; i++) gProgramCursors[i] = savedCursors_[i];
        PreviewFixture::TearDown();
    }

    // The cursor the test's thread shows, as another thread sees it.
    static HCURSOR CursorShown()
    {
        CURSORINFO info = {};
        info.cbSize = sizeof info;
        return GetCursorInfo(&info) ? info.hCursor : nullptr;
    }

    static bool LoopHasAnimatedTheCursor()
    {
        const HCURSOR shown = CursorShown();
        return shown == gProgramCursors[kCursorFootLeft]
            || shown == gProgramCursors[kCursorChopper1]
            || shown == gProgramCursors[kCursorChopper2];
    }

    static InputScript& Release(InputScript& script)
    {
        return script.LeftUp().WaitForNoCapture();
    }

    // The camera values as a test thread reads them while the loop runs.
    volatile float& Z() { return *(volatile float*)&settings_->cameraZ; }
    volatile float& Heading() { return *(volatile float*)&settings_->cameraHeading; }
};

TEST_F(NavigationDesktop, ADragUpwardsWalksForwardsWhileHeldAndAStillButtonChangesNothing)
{
    settings_->textureMode = 9;     // forward divisor 1, no smoothing
    std::atomic<bool> stillUnchanged{ false };
    InputScript script;
    PressInRenderWindow(script)
        // The walk's next cursor frame: the passes before it, at the press
        // point, are over.
        .WaitUntil([] { return CursorShown() == gProgramCursors[kCursorFootRight]; },
                   "the next frame of the walk", kFrames)
        .WaitUntil(
            [&] {
                stillUnchanged = Z() == 0.0f && Heading() == 0.0f;
                return true;
            },
            "the still button")
        .MoveTo(gRenderWindow, kCentre, kCentre - 30)
        .WaitUntil([&] { return Z() < -300.0f; }, "walking forwards", kFrames);
    Release(script);
    ASSERT_TRUE(script.Run(kRunLimit)) << script.failure();
    EXPECT_TRUE(stillUnchanged);
    EXPECT_LT(settings_->cameraZ, -300.0f);
    EXPECT_NEAR(settings_->cameraX, 0.0f, 0.01f);
    EXPECT_EQ(settings_->cameraHeading, 0.0f);
    EXPECT_EQ(gRendering3D, 0);
    EXPECT_EQ(gLiveUpdate3D, 0);
    EXPECT_EQ(gNavigating3D, 0);

    // Downwards walks back.
    const float reached = settings_->cameraZ;
    InputScript back;
    PressInRenderWindow(back, kCentre - 30, kCentre - 30)
        .MoveTo(gRenderWindow, kCentre - 30, kCentre)
        .WaitUntil([&] { return Z() > reached + 300.0f; }, "walking backwards", kFrames);
    Release(back);
    ASSERT_TRUE(back.Run(kRunLimit)) << back.failure();
    EXPECT_NEAR(settings_->cameraX, 0.0f, 0.01f);
}

TEST_F(NavigationDesktop, ADragToTheSideKeepsTurningWhileHeld)
{
    settings_->textureMode = 9;     // turn divisor 10: 3 degrees a pass for 30 pixels
    gSkyScrollEnabled = 1;
    std::atomic<float> lowest{ 360.0f }, highest{ 0.0f };
    InputScript script;
    PressInRenderWindow(script)
        .MoveTo(gRenderWindow, kCentre + 30, kCentre)
        // Many passes: from 0 down through 357 to below 270.
        .WaitUntil(
            [&] {
                const float h = Heading();
                lowest = std::min(lowest.load(), h);
                highest = std::max(highest.load(), h);
                return h > 180.0f && h < 270.0f;
            },
            "turning on", kFrames);
    Release(script);
    ASSERT_TRUE(script.Run(kRunLimit)) << script.failure();
    EXPECT_GT(settings_->cameraHeading, 180.0f);
    EXPECT_LT(settings_->cameraHeading, 270.0f);
    EXPECT_GE(lowest.load(), 0.0f);
    EXPECT_LT(highest.load(), 360.0f);
    EXPECT_EQ(settings_->cameraX, 0.0f);
    EXPECT_EQ(settings_->cameraZ, 0.0f);
    // The sky turns with the heading.
    EXPECT_FLOAT_EQ(gSkyTextureS[0], settings_->cameraHeading / -90.0f);
}

TEST_F(NavigationDesktop, FlyingKeepsThePitchAndDistanceInRangeAndEachRightPressReversesTheChange)
{
    settings_->cameraMode = 2;
    settings_->flyPitch = 15.0f;
    settings_->flyHeading = 0.0f;
    settings_->textureMode = 10;    // turn divisor 5, distance step 35, no smoothing
    gFlyAroundDistance = 49900.0f;
    gRightButtonRaises = 1;
    std::atomic<float> lowestPitch{ 90.0f }, highestPitch{ -90.0f }, farthest{ 0.0f };
    auto pitchIs = [&](float wanted) {
        return [&, wanted] {
            const float p = *(volatile float*)&settings_->flyPitch;
            lowestPitch = std::min(lowestPitch.load(), p);
            highestPitch = std::max(highestPitch.load(), p);
            return p == wanted;
        };
    };
    auto distance = [&] {
        const float d = *(volatile float*)&gFlyAroundDistance;
        farthest = std::max(farthest.load(), d);
        return d;
    };
    InputScript script;
    PressInRenderWindow(script)
        .MoveTo(gRenderWindow, kCentre, kCentre + 40)
        .WaitUntil(pitchIs(5.0f), "the lowest pitch")
        .MoveTo(gRenderWindow, kCentre, kCentre - 40)
        .WaitUntil(pitchIs(25.0f), "the highest pitch")
        .MoveTo(gRenderWindow, kCentre, kCentre)
        .RightDown()
        .WaitUntil([&] { return distance() == 50000.0f; }, "the farthest distance", kFrames)
        .Pause(100)
        .WaitUntil([&] { return distance() == 50000.0f; }, "staying at the farthest")
        .RightUp()
        .WaitUntil([] { return gRightButtonRaises == 0; }, "the first reversal")
        .RightDown()
        .WaitUntil([&] { return distance() < 49000.0f; }, "coming closer", kFrames)
        .RightUp()
        .WaitUntil([] { return gRightButtonRaises == 1; }, "the second reversal");
    Release(script);
    ASSERT_TRUE(script.Run(kRunLimit)) << script.failure();
    EXPECT_EQ(lowestPitch.load(), 5.0f);
    EXPECT_EQ(highestPitch.load(), 25.0f);
    EXPECT_EQ(farthest.load(), 50000.0f);
    EXPECT_LT(gFlyAroundDistance, 49000.0f);
    EXPECT_EQ(settings_->flyPitch, 25.0f);
    EXPECT_EQ(settings_->flyHeading, 0.0f);
}

TEST_F(NavigationDesktop, WalkingEachRightPressReversesTheEyeHeightChange)
{
    settings_->textureMode = 9;     // eye-height step 10
    gRightButtonRaises = 1;
    auto eye = [] { return *(volatile float*)&gEyeHeight; };
    // Each step of 10 waits for a frame of the loop, and a frame can take
    // long on a busy machine: the waits end as soon as the eye got there,
    // and their bounds are for a loop that no longer runs.
    const float start = eye();
    InputScript script;
    PressInRenderWindow(script)
        .RightDown()
        .WaitUntil([&] { return eye() > start + 30.0f; }, "rising", kFrames)
        .RightUp()
        .WaitUntil([] { return gRightButtonRaises == 0; }, "the reversal")
        .RightDown()
        .WaitUntil([&] { return eye() < 0.0f; }, "sinking below the ground", kFrames)
        .RightUp()
        // Seen while the left button is still held.
        .WaitUntil([] { return gRightButtonRaises == 1; }, "the second reversal");
    Release(script);
    ASSERT_TRUE(script.Run(kRunLimit)) << script.failure();
    EXPECT_LT(gEyeHeight, 0.0f);
    EXPECT_EQ(gRightButtonRaises, 1);
    EXPECT_EQ(settings_->cameraZ, 0.0f);
}

// A window of the test that counts the registered messages it receives.
std::atomic<int> gRegisteredSeen{ 0 };
UINT gRegisteredMessage = 0;

LRESULT CALLBACK RecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == gRegisteredMessage && message != 0) gRegisteredSeen++;
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(NavigationDesktop, AQuitRequestAndAnotherProgramsMessageOutlastTheDrag)
{
    gRegisteredMessage = RegisterWindowMessageA("SheetNavigationTestMessage");
    WNDCLASSA recorderClass = {};
    recorderClass.lpfnWndProc = RecorderProc;
    recorderClass.hInstance = GetModuleHandleA(nullptr);
    recorderClass.lpszClassName = "NavigationTestRecorder";
    RegisterClassA(&recorderClass);
    HWND recorder = CreateWindowExA(0, "NavigationTestRecorder", "", WS_POPUP, 0, 0, 1, 1, nullptr,
                                    nullptr, recorderClass.hInstance, nullptr);
    ASSERT_NE(recorder, nullptr);
    gRegisteredSeen = 0;
    const DWORD thread = GetCurrentThreadId();
    std::atomic<int> seenDuringDrag{ -1 };
    InputScript script;
    PressInRenderWindow(script)
        .WaitUntil(
            [&] {
                PostMessageA(recorder, gRegisteredMessage, 7, 0);
                PostThreadMessageA(thread, WM_QUIT, 3, 0);
                return true;
            },
            "the messages posted")
        .MoveTo(gRenderWindow, kCentre, kCentre - 30)
        .WaitUntil([&] { return Z() < -100.0f; }, "walking on", kFrames)
        .WaitUntil(
            [&] {
                seenDuringDrag = gRegisteredSeen.load();
                return true;
            },
            "the count");
    Release(script);
    ASSERT_TRUE(script.Run(kRunLimit)) << script.failure();
    EXPECT_EQ(seenDuringDrag.load(), 0);
    EXPECT_EQ(gRegisteredSeen.load(), 1);
    MSG quit;
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 3u);
    DestroyWindow(recorder);
    UnregisterClassA("NavigationTestRecorder", recorderClass.hInstance);
}

// ---- the cut-away thumb --------------------------------------------------------

class CutAwayDesktop : public NavigationDesktop {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(NavigationDesktop::SetUp());
        settings_->cutAwayShown = 0;
        MeasureSceneExtent();
        host_ = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE, 300, 0, 40,
                                140, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(host_, nullptr);
        pane_ = CreateWindowExA(WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE, "SlicePaneClass", "",
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 10, 15,
                                120, host_, (HMENU)(INT_PTR)6, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(pane_, nullptr);
        ASSERT_NE(gSliceThumb, nullptr);
        GetClientRect(pane_, &client_);
        testing_support::Pump();
    }

    void TearDown() override
    {
        if (host_) DestroyWindow(host_);
        NavigationDesktop::TearDown();
    }

    int32_t DepthAt(int y)
    {
        const double scale = (double)client_.bottom / gCutAwayRange;
        if (y > client_.bottom - 7) return 0;
        if (y < 6) y = 6;
        return (int32_t)((client_.bottom - y) / scale + 0.5);
    }

    int ThumbTop()
    {
        RECT r;
        GetWindowRect(gSliceThumb, &r);
        MapWindowPoints(nullptr, pane_, (POINT*)&r, 2);
        return r.top;
    }

    volatile int32_t& Depth() { return *(volatile int32_t*)&settings_->cutAwayDepth; }

    HWND host_ = nullptr;
    HWND pane_ = nullptr;
    RECT client_ = {};
};

TEST_F(CutAwayDesktop, TheThumbAndTheDepthFollowTheCursorWhileHeld)
{
    ASSERT_FLOAT_EQ(gCutAwayRange, 400.0f);
    const int B = client_.bottom;
    // The cursor's rows, each followed by the depth and the thumb: inside,
    // above the track (the whole range), below it (no cut-away).
    const int rows[] = { 60, 30, 2, B - 3, 90 };
    std::atomic<int> thumbTops[5] = {};
    InputScript script;
    script.MoveTo(pane_, 7, 60).LeftDown().WaitForCapture(pane_);
    // The loop stores the depth before it moves the thumb: the thumb is
    // waited for, not taken as it is when the depth has changed.
    auto centre = [B](int row) { return std::min(std::max(row, 6), B - 7); };
    for (int i = 0; i < 5; i++) {
        const int32_t wanted = DepthAt(rows[i]);
        const int top = centre(rows[i]) - 6;
        script.MoveTo(pane_, 7, rows[i])
            .WaitUntil([&, wanted] { return Depth() == wanted; }, "the depth")
            .WaitUntil(
                [&, i, top] {
                    thumbTops[i] = ThumbTop();
                    return thumbTops[i] == top;
                },
                "the thumb at the cursor");
    }
    Release(script);
    const bool ran = script.Run(kRunLimit);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(thumbTops[i].load(), centre(rows[i]) - 6) << "row " << rows[i];
    ASSERT_TRUE(ran) << script.failure();
    EXPECT_EQ(settings_->cutAwayDepth, DepthAt(90));
    EXPECT_EQ(gRendering3D, 0);
    EXPECT_EQ(gLiveUpdate3D, 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(CutAwayDesktop, APressBelowTheTrackEndsWithoutCutAway)
{
    settings_->cutAwayDepth = 250;
    UpdateSliceSlider();
    InputScript script;
    script.MoveTo(pane_, 7, client_.bottom - 2)
        .LeftDown()
        .WaitForCapture(pane_)
        .WaitUntil([&] { return Depth() == 0; }, "no cut-away");
    Release(script);
    ASSERT_TRUE(script.Run(kRunLimit)) << script.failure();
    EXPECT_EQ(settings_->cutAwayDepth, 0);
    EXPECT_EQ(ThumbTop(), client_.bottom - 7 - 6);
}

// ---- plant growth ---------------------------------------------------------------

// A plant whose height doubles every year, shown by a billboard group of
// the scene; the frame and a Spaceview window stand in for the program's.
class GrowthDesktop : public NavigationDesktop {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(NavigationDesktop::SetUp());
        savedFrame_ = gFrameWindow;
        savedSpaceview_ = gSpaceviewWindow;
        gFrameWindow = parent_;
        spaceview_ = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 400, 0, 20, 20,
                                     nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(spaceview_, nullptr);
        gSpaceviewWindow = spaceview_;
        plant_ = MakeColouredObject(kKindPlant, 1);
        plant_->plantInfo = NewPlantInfo(0);
        ASSERT_NE(plant_->plantInfo, nullptr);
        plant_->plantInfo->AnnualGrowthRate = 100.0f;
        plant_->plantInfo->MaximumGrowthHeight = 30000;
        plant_->plantAge = 5.0f;
        plant_->fillPattern = 0;
        Place(plant_, floor_);
        const uint16_t green[3] = { 0, 40000, 0 };
        const float normal[3] = { 0.0f, 0.0f, 1.0f };
        billboard_ = Face(-10, 0, 10, 20, -300, green, normal, kKindPlant, &gScene3D);
        billboard_->drawClass = kDrawPlantBillboard;
        billboard_->sourceObject = plant_;
        savedSteps_ = gGrowthStepCount;
        gGrowthStepCount = 23;
    }

    void TearDown() override
    {
        gGrowthStepCount = savedSteps_;
        gFrameWindow = savedFrame_;
        gSpaceviewWindow = savedSpaceview_;
        DestroyWindow(spaceview_);
        NavigationDesktop::TearDown();
    }

    void ShowSpaceview(bool shown)
    {
        ShowWindow(spaceview_, shown ? SW_SHOWNOACTIVATE : SW_HIDE);
    }

    DesignObject* plant_ = nullptr;
    SurfaceGroup* billboard_ = nullptr;
    HWND spaceview_ = nullptr;
    HWND savedFrame_ = nullptr, savedSpaceview_ = nullptr;
    int16_t savedSteps_ = 23;
};

TEST_F(GrowthDesktop, AClickStepsOnceAndStopsAtBothEnds)
{
    ShowSpaceview(true);
    struct Case {
        int step, direction;
        float shownStep, ageChange;
    } cases[] = {
        { 18, 1, 19, 1 }, { 19, -1, 18, -1 }, { 23, 1, 23, 0 }, { 1, -1, 1, 0 }, { 0, -1, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " by " << c.direction);
        settings_->growthProjectionAge = (float)c.step;
        plant_->plantAge = 5.0f;
        AnimatePlantGrowth(c.step, c.direction);
        EXPECT_EQ(settings_->growthProjectionAge, c.shownStep);
        EXPECT_EQ(plant_->plantAge, 5.0f + c.ageChange);
        EXPECT_EQ(gGrowthAnimating, 0);
        EXPECT_EQ(gLiveUpdate3D, 0);
    }
    // The billboard took the plant's size at its last age (4 years): 12
    // doubled each year.
    EXPECT_FLOAT_EQ(billboard_->billboardHeight, 12.0f * 16.0f);
    EXPECT_FLOAT_EQ(billboard_->billboardHalfWidth, 0.85f * 12.0f * 16.0f / 2.0f);
}

TEST_F(GrowthDesktop, HoldingTheButtonStepsToTheEndOfTheRangeAndWaitsForTheRelease)
{
    // The growth buttons' press runs the animation while the button is held.
    PressWindow press(300, 200);
    ASSERT_NE(press.window(), nullptr);
    struct Case {
        const char* name;
        bool shown;
        int step, direction;
        float last, ageChange;
    } cases[] = {
        { "in the 3D view", true, 20, 1, 23, 3 },
        // The plan's growth command ages the design's plants.
        { "in the plan", false, 3, -1, 1, -2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowSpaceview(c.shown);
        settings_->growthProjectionAge = (float)c.step;
        plant_->plantAge = 5.0f;
        std::atomic<bool> animating{ false };
        std::function<void()> run = [&] { AnimatePlantGrowth(c.step, c.direction); };
        press.OnPress(&run);
        auto shownStep = [&] { return *(volatile float*)&settings_->growthProjectionAge; };
        InputScript script;
        script.MoveTo(press.window(), 20, 20)
            .LeftDown()
            .WaitUntil([&, c] { return shownStep() == c.last; }, "the end of the range")
            .Pause(300)
            .WaitUntil(
                [&, c] {
                    animating = gGrowthAnimating == 1 && shownStep() == c.last;
                    return true;
                },
                "still held")
            .LeftUp();
        const bool ran = script.Run();
        press.OnPress(nullptr);
        ASSERT_TRUE(ran) << script.failure();
        EXPECT_TRUE(animating);
        EXPECT_EQ(gGrowthAnimating, 0);
        EXPECT_EQ(settings_->growthProjectionAge, c.last);
        EXPECT_EQ(plant_->plantAge, 5.0f + c.ageChange);
    }
}

}  // namespace

namespace {

// ---- the plan's zoom drag --------------------------------------------------------

TEST_F(NavigationDesktop, TheZoomDragOfThePlanKeepsTheZoomInItsRange)
{
    settings_->viewZoom = 0.5f;
    gViewPerspective = 0;
    // A flat plan: each pass of the loop that zooms puts the plan's offset
    // back, which tells the script that the loop has taken its first look at
    // the cursor (the press point) before the cursor moves on.
    const float savedScale = gPerspectiveScale;
    gPerspectiveScale = 1.0f;
    settings_->viewReference[1] = 123.0f;
    const ViewMode mode = CurrentViewMode();
    PressWindow press(300, 300);
    ASSERT_NE(press.window(), nullptr);
    std::function<void()> run = [] { ZoomDragPlan(); };
    press.OnPress(&run);
    std::atomic<float> lowest{ 10.0f }, highest{ 0.0f }, held{ 0.0f };
    auto zoom = [&] {
        const float z = *(volatile float*)&settings_->viewZoom;
        lowest = std::min(lowest.load(), z);
        highest = std::max(highest.load(), z);
        return z;
    };
    auto zoomIs = [&](float wanted) { return [&, wanted] { return fabsf(zoom() - wanted) < 1e-4f; }; };
    InputScript script;
    volatile float& offset = settings_->viewReference[1];
    script.MoveTo(press.window(), 30, 40)
        .LeftDown()
        .WaitUntil([&] { return offset == 0.0f; }, "the loop's first pass")
        .MoveTo(press.window(), 30, 20)       // 20 up: 0.2 in
        .WaitUntil(zoomIs(0.7f), "zooming in")
        .MoveTo(press.window(), 30, 25)       // 5 down: 0.05 out
        .WaitUntil(zoomIs(0.65f), "zooming out")
        .MoveTo(press.window(), 30, -30)      // 55 up would pass 1.0: kept
        // Nothing changes while the zoom is kept but the cursor, which turns
        // to zooming in as the loop sees the point that the next move is
        // measured from.
        .WaitUntil([] { return CursorShown() == gProgramCursors[kCursorZoomIn]; },
                   "the cursor of zooming in")
        .WaitUntil(
            [&] {
                held = zoom();
                return true;
            },
            "the zoom below 1")
        .MoveTo(press.window(), 30, 70)       // 100 down: below the smallest
        .WaitUntil(zoomIs(0.04f), "the smallest zoom")
        .LeftUp();
    const bool ran = script.Run();
    press.OnPress(nullptr);
    gPerspectiveScale = savedScale;
    ASSERT_TRUE(ran) << script.failure();
    EXPECT_NEAR(held.load(), 0.65f, 1e-4f);
    EXPECT_GE(lowest.load(), 0.04f);
    EXPECT_LT(highest.load(), 1.0f);
    EXPECT_FLOAT_EQ(settings_->viewZoom, 0.04f);
    if (mode == kViewPlan) {
        EXPECT_FLOAT_EQ(settings_->planViewZoom, 0.04f);
    }
    EXPECT_EQ(gLiveUpdate3D, 0);
}

}  // namespace
