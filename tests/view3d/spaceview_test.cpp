// The Spaceview tool window: its strips and cut-away pane, the painted
// controls with their bitmaps, hover hints and real clicks, and its close,
// which hands the view back to the layout boxes it was opened for.
#include "support/capture_windows.h"
#include "support/design_fixture.h"
#include "support/gui.h"
#include "support/injected_input.h"
#include "support/message_box_catcher.h"
#include "view3d/view3d.h"
#include "app/app.h"
#include "layout/layout.h"
#include "model/layoutbox.h"
#include "panes/panes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The commands the frame was sent; a "Reset 3D View" moves the walk-through
// eye, so that a view stored after it shows.
std::vector<WPARAM> gFrameCommands;

LRESULT CALLBACK TestFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        gFrameCommands.push_back(wParam);
        if (wParam == 5241 && gCurrentDesign && gCurrentDesign->settings)
            gCurrentDesign->settings->cameraX += 1000.0f;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class SpaceviewTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        AddFloor();
        HINSTANCE instance = GetModuleHandleA(nullptr);
        testing_support::UnregisterProgramClasses();
        ASSERT_EQ(1, RegisterWindowClasses(instance));
        WNDCLASSA frameClass = {};
        frameClass.lpfnWndProc = TestFrameProc;
        frameClass.hInstance = instance;
        frameClass.hbrBackground = (HBRUSH)(COLOR_APPWORKSPACE + 1);
        frameClass.lpszClassName = "SpaceviewTestFrame";
        RegisterClassA(&frameClass);
        saved_ = { gFrameWindow, gSpaceviewWindow, gResourceInstance, gRenderWindow,
                   gFieldOfViewStep, gSkyScrollEnabled, gLayoutBoxes };
        gResourceInstance = instance;
        gRenderWindow = nullptr;
        gLayoutBoxes = nullptr;
        gFrameCommands.clear();
        frame_ = CreateWindowExA(0, "SpaceviewTestFrame", "Frame",
                                 WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 300, 420, nullptr,
                                 nullptr, instance, nullptr);
        ASSERT_NE(frame_, nullptr);
        gFrameWindow = frame_;
        window_ = CreateWindowExA(WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW, "SpaceviewClass", "Spaceview",
                                  WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION
                                      | WS_SYSMENU | WS_VISIBLE,
                                  10, 20, 90, 333, frame_, (HMENU)(INT_PTR)11, instance, nullptr);
        ASSERT_NE(window_, nullptr);
        gSpaceviewWindow = window_;
        testing_support::Pump();
    }

    void TearDown() override
    {
        if (frame_) DestroyWindow(frame_);
        gWalkFlyStrip = gLightingStrip = gShowHideStrip = nullptr;
        gSlicePane = gSliceThumb = nullptr;
        gHoverButton = nullptr;
        FreeLayoutBoxes(gLayoutBoxes);
        gFrameWindow = saved_.frame;
        gSpaceviewWindow = saved_.spaceview;
        gResourceInstance = saved_.resources;
        gRenderWindow = saved_.render;
        gFieldOfViewStep = saved_.fieldOfView;
        gSkyScrollEnabled = saved_.skyScroll;
        gLayoutBoxes = saved_.boxes;
        UnregisterClassA("SpaceviewTestFrame", GetModuleHandleA(nullptr));
        testing_support::UnregisterProgramClasses();
        DropDesign();
    }

    // The window's client pixel, as painted.
    COLORREF ClientPixel(int x, int y)
    {
        RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        HDC dc = GetDC(window_);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(window_, dc);
        return c;
    }

    RECT Client()
    {
        RECT c;
        GetClientRect(window_, &c);
        return c;
    }

    static RECT ChildRect(HWND child)
    {
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(HWND_DESKTOP, GetParent(child), (POINT*)&r, 2);
        return r;
    }

    struct Saved {
        HWND frame, spaceview;
        HINSTANCE resources;
        HWND render;
        int32_t fieldOfView;
        uint8_t skyScroll;
        LayoutBox* boxes;
    } saved_{};
    HWND frame_ = nullptr;
    HWND window_ = nullptr;
};

// A click or hover zone of the painted controls: its rectangle from the
// client's left and its top or bottom edge, as the user sees the buttons.
struct ZoneCase {
    const char* name;
    int left, top, right, bottom;
    bool fromTop;
    const char* hint;
};

const ZoneCase kSlowerZone = { "slower", 22, -71, 33, -61, false,
                               "Slow the walk-through and fly-around speed, and improve the "
                               "rendering quality in the Spaceview window" };
const ZoneCase kFasterZone = { "faster", 65, -71, 76, -61, false,
                               "Accelerate the walk-through and fly-around speed, and lower the "
                               "rendering quality in the Spaceview window" };
const ZoneCase kNarrowerZone = { "narrower", 22, -42, 33, -32, false,
                                 "Narrow the walk-through and fly-around field of view in the "
                                 "Spaceview window" };
const ZoneCase kWiderZone = { "wider", 65, -42, 76, -32, false,
                              "Widen the walk-through and fly-around field of view in the "
                              "Spaceview window" };
const ZoneCase kCutUpZone = { "cut up", 0, 0, 14, 7, true,
                              "Change the cross-section cutaway direction in the Spaceview window" };
const ZoneCase kCutDownZone = { "cut down", 0, 23, 14, 30, true,
                                "Change the cross-section cutaway direction in the Spaceview "
                                "window" };
const ZoneCase kLeftZone = { "left", 30, -114, 38, -106, false,
                             "Set the viewpoint direction from the left-edge of the lot" };
const ZoneCase kRightZone = { "right", 46, -114, 54, -106, false,
                              "Set the viewpoint direction from the right-edge of the lot" };
const ZoneCase kTopZone = { "top", 38, -120, 46, -112, false,
                            "Set the viewpoint direction from the top-edge of the lot" };
const ZoneCase kBottomZone = { "bottom", 38, -108, 46, -100, false,
                               "Set the viewpoint direction from the bottom-edge of the lot" };
const ZoneCase kMoreTransparentZone = { "more transparent", 22, -12, 33, -2, false,
                                        "Increase the level of surface transparency in the "
                                        "walk-through and fly-around renderings" };
const ZoneCase kLessTransparentZone = { "less transparent", 65, -12, 76, -2, false,
                                        "Decrease the level of surface transparency in the "
                                        "walk-through and fly-around renderings" };

RECT ZoneOf(const ZoneCase& z, const RECT& client)
{
    const int base = z.fromTop ? client.top : client.bottom;
    return RECT{ client.left + z.left, base + z.top, client.left + z.right, base + z.bottom };
}

POINT Centre(const RECT& r)
{
    return POINT{ (r.left + r.right) / 2, (r.top + r.bottom) / 2 + 1 };
}

TEST_F(SpaceviewTest, CreatesItsThreeStripsAndTheCutAwayPaneInTheirPlaces)
{
    ASSERT_NE(gWalkFlyStrip, nullptr);
    ASSERT_NE(gLightingStrip, nullptr);
    ASSERT_NE(gShowHideStrip, nullptr);
    ASSERT_NE(gSlicePane, nullptr);
    struct Case {
        HWND window;
        RECT rect;
        int id;
        const char* className;
    } const cases[] = {
        { gWalkFlyStrip, { 23, 0, 58, 62 }, 4, "ToolClass" },
        { gLightingStrip, { 23, 62, 58, 176 }, 4, "ToolClass" },
        { gShowHideStrip, { 63, 0, 84, 224 }, 5, "ToolClass" },
        { gSlicePane, { 0, 31, 15, Client().bottom }, 6, "SlicePaneClass" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        EXPECT_EQ(GetParent(c.window), window_);
        EXPECT_TRUE(IsWindowVisible(c.window));
        EXPECT_EQ(GetDlgCtrlID(c.window), c.id);
        char name[32] = "";
        GetClassNameA(c.window, name, sizeof name);
        EXPECT_STREQ(name, c.className);
        const RECT r = ChildRect(c.window);
        EXPECT_EQ(r.left, c.rect.left);
        EXPECT_EQ(r.top, c.rect.top);
        EXPECT_EQ(r.right, c.rect.right);
        EXPECT_EQ(r.bottom, c.rect.bottom);
    }
    // A new size keeps the pane to the bottom.
    SetWindowPos(window_, nullptr, 0, 0, 90, 300, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(ChildRect(gSlicePane).bottom, Client().bottom);
    EXPECT_EQ(ChildRect(gShowHideStrip).left, 63);
}

TEST_F(SpaceviewTest, PaintsTheBitmapsOfTheCurrentValues)
{
    const RECT c = Client();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF red = RGB(220, 0, 0);
    const COLORREF grey = GetSysColor(COLOR_BTNSHADOW);

    // The cut-away direction: the plan's red edge at the bottom, then the
    // top; a direction out of range shows the first picture.
    struct Cut {
        int16_t direction;
        int x, y;
    } const cuts[] = { { 0, 7, 19 }, { 1, 3, 14 }, { 2, 7, 10 }, { 3, 11, 14 }, { 9, 7, 19 } };
    for (const Cut& cut : cuts) {
        settings_->cutAwayShown = cut.direction;
        EXPECT_EQ(ClientPixel(c.left + cut.x, c.top + cut.y), red) << cut.direction;
    }
    settings_->cutAwayShown = 0;
    EXPECT_NE(ClientPixel(c.left + 7, c.top + 10), red);

    // The arrows of a control that can do no more are grey: the slower
    // arrow at speed 6, the wider arrow at the widest field of view.
    const POINT slowerArrow = { c.left + 20 + 7, c.bottom - 80 + 14 };
    settings_->textureMode = 8;
    const COLORREF active = ClientPixel(slowerArrow.x, slowerArrow.y);
    EXPECT_EQ(active, RGB(0, 0, 0));
    settings_->textureMode = 6;
    EXPECT_EQ(ClientPixel(slowerArrow.x, slowerArrow.y), grey);
    const POINT widerArrow = { c.left + 20 + 51, c.bottom - 50 + 13 };
    gFieldOfViewStep = 5318;
    EXPECT_EQ(ClientPixel(widerArrow.x, widerArrow.y), RGB(0, 0, 0));
    gFieldOfViewStep = 5320;
    EXPECT_EQ(ClientPixel(widerArrow.x, widerArrow.y), grey);

    // The transparency control shows only in Glassview.
    const POINT lessArrow = { c.left + 20 + 51, c.bottom - 23 + 16 };
    settings_->glassviewOn = 0;
    EXPECT_EQ(ClientPixel(lessArrow.x, lessArrow.y), face);
    settings_->glassviewOn = 1;
    settings_->spaceviewSetting = 235;
    EXPECT_EQ(ClientPixel(lessArrow.x, lessArrow.y), RGB(0, 0, 0));
    settings_->spaceviewSetting = 255;
    EXPECT_EQ(ClientPixel(lessArrow.x, lessArrow.y), grey);

    // Without a design only the field of view and the elevation arrows.
    DesignDocument* design = gCurrentDesign;
    gCurrentDesign = nullptr;
    EXPECT_EQ(ClientPixel(c.left + 7, c.top + 19), face);
    EXPECT_EQ(ClientPixel(widerArrow.x, widerArrow.y), grey);
    gCurrentDesign = design;
}

TEST_F(SpaceviewTest, ClosingStoresTheViewInEveryOpenBoxInListOrderAndRendersIt)
{
    testing_support::CaptureWindows windows;
    ASSERT_TRUE(windows.ok());
    const float rect[4] = { 0, 0, 100, 100 };
    LayoutBox* first = CreateLayoutBox(kLayoutBoxSpaceview, 1.0f, 0, rect);
    LayoutBox* shut = CreateLayoutBox(kLayoutBoxSpaceview, 1.0f, 0, rect);
    LayoutBox* second = CreateLayoutBox(kLayoutBoxSpaceview, 1.0f, 0, rect);
    ASSERT_NE(second, nullptr);
    for (LayoutBox* box : { first, shut, second }) SetLayoutBoxSelection(box, 1);
    first->spaceviewOpen = second->spaceviewOpen = 1;
    settings_->cameraX = 5.0f;

    SendMessageA(window_, WM_CLOSE, 0, 0);

    EXPECT_FALSE(IsWindowVisible(window_));
    EXPECT_TRUE(IsWindow(window_));
    // A reset after each box: the second box has the view after the first
    // reset.
    EXPECT_EQ(gFrameCommands, (std::vector<WPARAM>{ 5241, 5241 }));
    EXPECT_EQ(first->viewCameraX, 5.0f);
    EXPECT_EQ(second->viewCameraX, 1005.0f);
    for (LayoutBox* box : { first, second }) {
        EXPECT_EQ(box->spaceviewOpen, 0);
        ASSERT_NE(box->imageBits, nullptr);
        ASSERT_NE(box->imageInfo, nullptr);
        EXPECT_EQ(box->imageInfo->bmiHeader.biBitCount, 24);
    }
    EXPECT_EQ(shut->imageBits, nullptr);
    for (LayoutBox* box : { first, shut, second }) {
        EXPECT_EQ(box->selected, 0);
        EXPECT_EQ(box->wholeBoxHit, 0);
        EXPECT_EQ(box->cornerBottomRight, 0);
    }

    // Without settings no view is stored and no image made, but the flag
    // is cleared and the view reset.
    ShowWindow(window_, SW_SHOW);
    gFrameCommands.clear();
    shut->spaceviewOpen = 1;
    DesignSettings* settings = design_->settings;
    design_->settings = nullptr;
    SendMessageA(window_, WM_CLOSE, 0, 0);
    design_->settings = settings;
    EXPECT_EQ(gFrameCommands, (std::vector<WPARAM>{ 5241 }));
    EXPECT_EQ(shut->spaceviewOpen, 0);
    EXPECT_EQ(shut->imageBits, nullptr);
    EXPECT_FALSE(IsWindowVisible(window_));
}

class SpaceviewDesktop : public SpaceviewTest {
protected:
    // The cursor moved into the zone twice (the raised edge follows the
    // second move), then the edge's top-left pixel.
    bool HoverShowsRaisedEdge(const ZoneCase& z)
    {
        RECT r = ZoneOf(z, Client());
        // The up arrow's hover zone starts a pixel below its click zone.
        if (&z == &kCutUpZone) r.top++;
        const POINT p = Centre(r);
        testing_support::InputScript script;
        script.MoveTo(window_, p.x, p.y).MoveTo(window_, p.x + 1, p.y);
        EXPECT_TRUE(script.Run()) << script.failure();
        testing_support::Pump();
        HDC dc = GetDC(window_);
        const COLORREF corner = GetPixel(dc, r.left, r.top);
        ReleaseDC(window_, dc);
        return corner == GetSysColor(COLOR_BTNHIGHLIGHT);
    }

    // The cursor leaves the controls first, so that each zone is new.
    void LeaveControls()
    {
        testing_support::InputScript away;
        away.MoveTo(window_, 60, 40);
        EXPECT_TRUE(away.Run()) << away.failure();
    }

    void Click(const ZoneCase& z)
    {
        const POINT p = Centre(ZoneOf(z, Client()));
        testing_support::InputScript script;
        script.LeftClick(window_, p.x, p.y);
        ASSERT_TRUE(script.Run()) << script.failure();
        testing_support::Pump();
    }
};

TEST_F(SpaceviewDesktop, HoveringAButtonShowsItsHintAndARaisedEdgeWhileItCanAct)
{
    settings_->glassviewOn = 1;
    settings_->spaceviewSetting = 235;
    settings_->textureMode = 8;
    gFieldOfViewStep = 5318;
    for (const ZoneCase* z : { &kCutUpZone, &kCutDownZone, &kSlowerZone, &kFasterZone,
                               &kNarrowerZone, &kWiderZone, &kLeftZone, &kRightZone, &kTopZone,
                               &kBottomZone, &kMoreTransparentZone, &kLessTransparentZone }) {
        SCOPED_TRACE(z->name);
        LeaveControls();
        EXPECT_TRUE(HoverShowsRaisedEdge(*z));
        EXPECT_STREQ(gStatusPromptText, z->hint);
        EXPECT_EQ(gStatusPromptText2[0], '\0');
        EXPECT_EQ(gHoverButton, window_);
    }
    // A button that can do no more shows the hint without the edge.
    settings_->textureMode = 6;
    gFieldOfViewStep = 5320;
    settings_->spaceviewSetting = 175;
    for (const ZoneCase* z : { &kSlowerZone, &kWiderZone, &kMoreTransparentZone }) {
        SCOPED_TRACE(z->name);
        LeaveControls();
        EXPECT_FALSE(HoverShowsRaisedEdge(*z));
        EXPECT_STREQ(gStatusPromptText, z->hint);
    }
    // Outside the transparency control's time there is no zone there.
    settings_->glassviewOn = 0;
    LeaveControls();
    gStatusPromptText[0] = '\0';
    HoverShowsRaisedEdge(kLessTransparentZone);
    EXPECT_STREQ(gStatusPromptText, "");
    EXPECT_EQ(gHoverButton, nullptr);
}

TEST_F(SpaceviewDesktop, ClicksStepTheSpeedFieldOfViewTransparencyAndCutAwayWithinTheirLimits)
{
    // Speed: faster up to 10 turns the sky scroll off; slower turns it on.
    settings_->textureMode = 9;
    gSkyScrollEnabled = 1;
    Click(kFasterZone);
    EXPECT_EQ(settings_->textureMode, 10);
    EXPECT_EQ(gSkyScrollEnabled, 0);
    Click(kFasterZone);
    EXPECT_EQ(settings_->textureMode, 10);
    Click(kSlowerZone);
    EXPECT_EQ(settings_->textureMode, 9);
    EXPECT_EQ(gSkyScrollEnabled, 1);
    settings_->textureMode = 6;
    gSkyScrollEnabled = 0;
    Click(kSlowerZone);
    EXPECT_EQ(settings_->textureMode, 6);
    EXPECT_EQ(gSkyScrollEnabled, 0);

    // Field of view: each step is sent to the frame; none past the ends.
    gFieldOfViewStep = 5317;
    Click(kNarrowerZone);
    Click(kNarrowerZone);
    Click(kWiderZone);
    EXPECT_EQ(gFieldOfViewStep, 5317);
    EXPECT_EQ(gFrameCommands, (std::vector<WPARAM>{ 5316, 5317 }));

    // Transparency, only in Glassview, by 20 between 175 and 255.
    settings_->spaceviewSetting = 235;
    settings_->glassviewOn = 0;
    Click(kLessTransparentZone);
    EXPECT_EQ(settings_->spaceviewSetting, 235);
    settings_->glassviewOn = 1;
    Click(kLessTransparentZone);
    Click(kLessTransparentZone);
    EXPECT_EQ(settings_->spaceviewSetting, 255);
    Click(kMoreTransparentZone);
    EXPECT_EQ(settings_->spaceviewSetting, 235);

    // The cut-away direction wraps both ways and each change ends the cut.
    struct Cut {
        const ZoneCase* zone;
        int16_t from, to;
    } const cuts[] = { { &kCutUpZone, 3, 4 }, { &kCutUpZone, 4, 0 }, { &kCutDownZone, 0, 4 },
                       { &kCutDownZone, 2, 1 } };
    for (const Cut& cut : cuts) {
        settings_->cutAwayShown = cut.from;
        settings_->cutAwayDepth = 300;
        Click(*cut.zone);
        EXPECT_EQ(settings_->cutAwayShown, cut.to) << cut.from;
        EXPECT_EQ(settings_->cutAwayDepth, 0);
    }
}

TEST_F(SpaceviewDesktop, TheElevationArrowsSetTheirViews)
{
    // The elevation zoom dialog may come up after each arrow: kept away.
    testing_support::MessageBoxCatcher boxes;
    struct Arrow {
        const ZoneCase* zone;
        int16_t view;
    } const arrows[] = { { &kLeftZone, 2 }, { &kRightZone, 4 }, { &kTopZone, 3 },
                         { &kBottomZone, 1 } };
    for (const Arrow& a : arrows) {
        settings_->elevationView = 0;
        Click(*a.zone);
        EXPECT_EQ(settings_->elevationView, a.view) << a.zone->name;
    }
    // Without a design a click changes nothing.
    settings_->textureMode = 8;
    DesignDocument* design = gCurrentDesign;
    gCurrentDesign = nullptr;
    Click(kFasterZone);
    gCurrentDesign = design;
    EXPECT_EQ(settings_->textureMode, 8);
}

}  // namespace
