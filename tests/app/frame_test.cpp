// The frame window: its children and their layout, the registered messages
// of the host, the print manager and the sibling programs, the wheel zoom,
// the hot controls of its client area, the close sequence and the cached
// layout images.
#include "frame_fixture.h"

#include "plan/plan.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace frame_testing;

std::string ClassOf(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

// The window's rectangle in the frame's client coordinates.
RECT PlaceIn(HWND frame, HWND child)
{
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, frame, (POINT*)&rect, 2);
    return rect;
}

int ScrollAllowance()
{
    int v = GetSystemMetrics(SM_CXVSCROLL);
    return (v < 1 ? 15 : v) + 1;
}

// Where the panes and strips along the frame's right and bottom edges stand
// in a client of w by h.
struct EdgePlace {
    HWND window;
    int x, y, width, height;
};

std::vector<EdgePlace> EdgePlaces(int w, int h)
{
    const int v = ScrollAllowance();
    return {
        { gToolVariantList, w - (v + 53), 42, v + 53, h - 59 },
        { gLibraryPane, w - (v + 53), 42, v + 53, h - 59 },
        { gSnapStrip, w - (v + 75), 27, 23, 208 },
        { gTextStrip, w - (v + 75), 237, 23, h - 254 },
        { gStatusBar, 0, h - 17, w, 17 },
        { gFloorButtonStrip, 0, h - 146, 21, 32 },
    };
}

void ExpectPlaced(HWND frame, const std::vector<EdgePlace>& places)
{
    for (const EdgePlace& p : places) {
        SCOPED_TRACE(GetDlgCtrlID(p.window));
        ASSERT_NE(nullptr, p.window);
        RECT rect = PlaceIn(frame, p.window);
        EXPECT_EQ(p.x, rect.left);
        EXPECT_EQ(p.y, rect.top);
        EXPECT_EQ(p.width, rect.right - rect.left);
        EXPECT_EQ(p.height, rect.bottom - rect.top);
    }
}

// ---- creation and layout ---------------------------------------------------------

TEST_F(FrameTest, CreationMakesEveryChildWithItsClassIdAndVisibility)
{
    struct Child {
        HWND window;
        const char* className;
        int id;
        bool visible;
    };
    const Child children[] = {
        { gMdiClient, "MDIClient", 1, true },
        { gToolbar, "ToolbarClass", 9, false },
        { gSelectToolStrip, "ToolClass", 2, true },
        { gShapeStrip, "ToolClass", 107, true },
        { gSnapStrip, "ToolClass", 109, true },
        { gTextStrip, "ToolClass", 111, true },
        { gPatternStrip, "ToolClass", 112, true },
        { gLayoutBoxStrip, "ToolClass", 112, true },
        { gFloorButtonStrip, "ToolClass", 5, false },
        { gSpaceviewWindow, "SpaceviewClass", 11, false },
        { gStatusBar, "StatusBarClass", 12, true },
        { gLibraryPane, "SymbarClass", 13, false },
        { gToolVariantList, "PopListClass", 14, true },
    };
    for (const Child& c : children) {
        SCOPED_TRACE(c.id);
        ASSERT_NE(nullptr, c.window);
        EXPECT_EQ(frame_, GetParent(c.window));
        EXPECT_STRCASEEQ(c.className, ClassOf(c.window).c_str());
        EXPECT_EQ(c.id, GetDlgCtrlID(c.window));
        EXPECT_EQ(c.visible, IsWindowVisible(c.window) != 0);
    }
    // The tooltip control is made when first needed (the first mouse
    // move), once, owned by the frame, with the tooltips of the strips'
    // buttons that waited for it.
    ASSERT_NE(nullptr, EnsureToolTips());
    EXPECT_EQ(gToolTips, EnsureToolTips());
    EXPECT_STRCASEEQ(TOOLTIPS_CLASSA, ClassOf(gToolTips).c_str());
    EXPECT_EQ(frame_, GetWindow(gToolTips, GW_OWNER));
    {
        char text[64] = "";
        TTTOOLINFOA info = {};
        info.cbSize = sizeof info;
        info.hwnd = gSelectToolStrip;
        info.uId = (UINT_PTR)GetDlgItem(gSelectToolStrip, 216);
        info.lpszText = text;
        SendMessageA(gToolTips, TTM_GETTEXTA, sizeof text, (LPARAM)&info);
        EXPECT_STREQ("Zoom", text);
    }
    char title[64] = "";
    GetWindowTextA(gSpaceviewWindow, title, sizeof title);
    EXPECT_STREQ("Spaceview", title);

    // The strips that the layout does not move keep their places.
    struct Place {
        HWND window;
        RECT rect;
    };
    const Place places[] = {
        { gSelectToolStrip, { 0, 27, 21, 147 } },
        { gShapeStrip, { 21, 0, 296, 28 } },
        { gPatternStrip, { 301, 0, 664, 28 } },
        { gLayoutBoxStrip, { 664, 0, 801, 28 } },
    };
    for (const Place& p : places) {
        RECT rect = PlaceIn(frame_, p.window);
        EXPECT_TRUE(EqualRect(&p.rect, &rect)) << rect.left << "," << rect.top << ","
                                               << rect.right << "," << rect.bottom;
    }
    // New shapes of the layout-box strip's time on are drawn unfilled.
    EXPECT_EQ(0, gCurrentFillPattern);

    ASSERT_NE(nullptr, gTextMeasureDC);
    BITMAP bitmap = {};
    ASSERT_NE(0, GetObjectA(GetCurrentObject(gTextMeasureDC, OBJ_BITMAP), sizeof bitmap, &bitmap));
    EXPECT_EQ(500, bitmap.bmWidth);
    EXPECT_EQ(500, bitmap.bmHeight);
}

TEST_F(FrameTest, ResizeLaysOutTheChildrenAroundTheDesignWindows)
{
    const int w = 1000, h = 700, v = ScrollAllowance();
    SendMessageA(frame_, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w, h));
    std::vector<EdgePlace> places = EdgePlaces(w, h);
    places.push_back({ gMdiClient, 23, 28, (w - 44) - (v + 54), h - 45 });
    ExpectPlaced(frame_, places);
    RECT toolbar;
    GetWindowRect(gToolbar, &toolbar);
    EXPECT_EQ(1, toolbar.right - toolbar.left);
    EXPECT_EQ(1, toolbar.bottom - toolbar.top);

    const RECT bar = { 533, 5, 621, 25 }, minus = { 533, 5, 551, 24 }, plus = { 603, 5, 621, 24 };
    EXPECT_TRUE(EqualRect(&bar, &gPlantGrowthBarRect));
    EXPECT_TRUE(EqualRect(&minus, &gPlantGrowthMinusRect));
    EXPECT_TRUE(EqualRect(&plus, &gPlantGrowthPlusRect));
}

// The panes and strips along the right and bottom edges stand in their
// places as soon as the frame is made, before it is first shown; showing
// it moves none of them again (a move of a shown strip erases and draws it
// and its buttons once more).
std::vector<HWND> gMovedChildren;

LRESULT CALLBACK RecordChildMoves(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* sent = (const CWPSTRUCT*)lParam;
    if (code == HC_ACTION && sent && sent->message == WM_WINDOWPOSCHANGED) {
        const WINDOWPOS* pos = (const WINDOWPOS*)sent->lParam;
        if (pos && (pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
            gMovedChildren.push_back(sent->hwnd);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(FrameTest, TheEdgePanesAreInPlaceBeforeTheFrameIsFirstShown)
{
    DestroyFrame();
    frame_ = gFrameWindow = CreateWindowExA(0, "FrameClass", "Talvo! Sheetwright",
                                            WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN
                                                | WS_CLIPSIBLINGS,
                                            0, 0, 1000, 700, nullptr, nullptr, Instance(),
                                            nullptr);
    ASSERT_NE(nullptr, frame_);
    ASSERT_FALSE(IsWindowVisible(frame_));
    RECT client;
    GetClientRect(frame_, &client);
    const int w = client.right, h = client.bottom;
    const std::vector<EdgePlace> places = EdgePlaces(w, h);
    ASSERT_NO_FATAL_FAILURE(ExpectPlaced(frame_, places));

    gMovedChildren.clear();
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, RecordChildMoves, nullptr,
                                   GetCurrentThreadId());
    ASSERT_NE(nullptr, hook);
    ShowWindow(frame_, SW_SHOWNORMAL);
    UpdateWindow(frame_);
    UnhookWindowsHookEx(hook);
    GetClientRect(frame_, &client);
    ASSERT_EQ(w, client.right) << "the frame's client changed when it was shown";
    ASSERT_EQ(h, client.bottom);
    for (const EdgePlace& p : places) {
        SCOPED_TRACE(GetDlgCtrlID(p.window));
        for (HWND moved : gMovedChildren) EXPECT_NE(moved, p.window);
    }
    RegisterHandOverMessages(ExchangeNumber());
}

// A design window opened while the frame was larger is restored to a size
// that fits the client it is in now, with its caption and buttons visible.
TEST_F(FrameTest, RestoredDesignWindowsLieInsideTheClient)
{
    MoveWindow(frame_, 0, 0, 1200, 900, TRUE);
    HWND design = OpenDesign();
    ASSERT_TRUE(IsZoomed(design));
    for (SIZE frame : { SIZE{ 800, 600 }, SIZE{ 650, 480 } }) {
        SCOPED_TRACE(frame.cx);
        MoveWindow(frame_, 0, 0, frame.cx, frame.cy, TRUE);
        SendMessageA(gMdiClient, WM_MDIRESTORE, (WPARAM)design, 0);
        Pump();
        ASSERT_FALSE(IsZoomed(design));
        RECT client, window;
        GetClientRect(gMdiClient, &client);
        GetWindowRect(design, &window);
        MapWindowPoints(nullptr, gMdiClient, (POINT*)&window, 2);
        EXPECT_GE(window.left, 0);
        EXPECT_GE(window.top, 0);
        EXPECT_LE(window.right, client.right);
        EXPECT_LE(window.bottom, client.bottom);
        EXPECT_GT(window.right - window.left, 0);
        SendMessageA(gMdiClient, WM_MDIMAXIMIZE, (WPARAM)design, 0);
    }
}

// The sizes that windows of the frame's class are given, in order.
std::vector<SIZE> gFrameSizes;

LRESULT CALLBACK RecordFrameSizes(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* call = (const CWPSTRUCT*)lParam;
    if (code == HC_ACTION && call->message == WM_SIZE && ClassOf(call->hwnd) == "FrameClass")
        gFrameSizes.push_back({ LOWORD(call->lParam), HIWORD(call->lParam) });
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The program's frame as the start makes and first shows it: shown
// normally, it is laid out once, at its own size (not first at the
// screen's); shown maximised, it fills the screen.
TEST_F(FrameTest, TheStartsFrameIsLaidOutOnceForTheWayItIsFirstShown)
{
    DestroyFrame();
    // The screen's size and the hook are put back however the test ends.
    struct Kept {
        int16_t width = gScreenWidth, height = gScreenHeight;
        HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, RecordFrameSizes, nullptr,
                                       GetCurrentThreadId());
        ~Kept()
        {
            if (hook) UnhookWindowsHookEx(hook);
            gScreenWidth = width;
            gScreenHeight = height;
        }
    } kept;
    ASSERT_NE(nullptr, kept.hook);
    gScreenWidth = (int16_t)GetSystemMetrics(SM_CXSCREEN);
    gScreenHeight = (int16_t)GetSystemMetrics(SM_CYSCREEN);
    ASSERT_EQ(SW_SHOWNORMAL, FrameShowCommand(gScreenWidth, gScreenHeight))
        << "the display is too small to show the frame normally";

    gFrameSizes.clear();
    frame_ = gFrameWindow = CreateFrameWindow(Instance(), false);
    ASSERT_NE(nullptr, frame_);
    ShowWindow(frame_, SW_SHOWNORMAL);
    UpdateWindow(frame_);
    EXPECT_FALSE(IsZoomed(frame_));
    RECT place, client;
    GetWindowRect(frame_, &place);
    GetClientRect(frame_, &client);
    EXPECT_EQ(105, place.left);
    EXPECT_EQ(75, place.top);
    EXPECT_EQ(gScreenWidth - 210, place.right - place.left);
    EXPECT_EQ(gScreenHeight - 150, place.bottom - place.top);
    ASSERT_EQ(1u, gFrameSizes.size());
    EXPECT_EQ(client.right, gFrameSizes[0].cx);
    EXPECT_EQ(client.bottom, gFrameSizes[0].cy);
    // The children were laid out for that size.
    RECT status = PlaceIn(frame_, gStatusBar);
    EXPECT_EQ(client.bottom, status.bottom);
    DestroyFrame();

    gFrameSizes.clear();
    frame_ = gFrameWindow = CreateFrameWindow(Instance(), true);
    ASSERT_NE(nullptr, frame_);
    ShowWindow(frame_, SW_SHOWMAXIMIZED);
    UpdateWindow(frame_);
    EXPECT_TRUE(IsZoomed(frame_));
    GetClientRect(frame_, &client);
    ASSERT_FALSE(gFrameSizes.empty());
    EXPECT_EQ(client.right, gFrameSizes.back().cx);
    EXPECT_GT(client.right, gScreenWidth - 210);
}

// The classes of the design windows' and their plans' windows that got a
// WM_SIZE, in order.
std::vector<std::string> gDesignSizes;

LRESULT CALLBACK RecordDesignSizes(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* call = (const CWPSTRUCT*)lParam;
    if (code == HC_ACTION && call->message == WM_SIZE) {
        const std::string name = ClassOf(call->hwnd);
        if (name == "DocumentClass" || name == "MainClass" || name == "MDIClient")
            gDesignSizes.push_back(name);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The start's design window, opened while the frame is still hidden, is
// made at the size it shows at: the frame's first showing sizes neither the
// client area nor the design window nor its plan again. It fills the client
// area, maximised, and its restored place lies inside it.
TEST_F(FrameTest, TheStartsDesignWindowIsMadeAtTheSizeItShowsAt)
{
    DestroyFrame();
    struct Kept {
        int16_t width = gScreenWidth, height = gScreenHeight;
        HHOOK hook = nullptr;
        ~Kept()
        {
            if (hook) UnhookWindowsHookEx(hook);
            gScreenWidth = width;
            gScreenHeight = height;
        }
    } kept;
    gScreenWidth = (int16_t)GetSystemMetrics(SM_CXSCREEN);
    gScreenHeight = (int16_t)GetSystemMetrics(SM_CYSCREEN);
    ASSERT_EQ(SW_SHOWNORMAL, FrameShowCommand(gScreenWidth, gScreenHeight))
        << "the display is too small to show the frame normally";

    frame_ = gFrameWindow = CreateFrameWindow(Instance(), false);
    ASSERT_NE(nullptr, frame_);
    HWND design = OpenDesign();
    ASSERT_NE(nullptr, design);
    ASSERT_FALSE(IsWindowVisible(frame_));
    HWND plan = gPlanWindow;
    ASSERT_NE(nullptr, plan);
    RECT planBefore;
    GetWindowRect(plan, &planBefore);

    gDesignSizes.clear();
    kept.hook = SetWindowsHookExA(WH_CALLWNDPROC, RecordDesignSizes, nullptr, GetCurrentThreadId());
    ASSERT_NE(nullptr, kept.hook);
    ShowWindow(frame_, SW_SHOWNORMAL);
    UpdateWindow(frame_);
    UnhookWindowsHookEx(kept.hook);
    kept.hook = nullptr;
    EXPECT_TRUE(gDesignSizes.empty()) << gDesignSizes.size() << " sizes, the first of "
                                      << gDesignSizes.front();

    RECT frameClient, area, designClient, planAfter;
    GetClientRect(frame_, &frameClient);
    GetClientRect(gMdiClient, &area);
    const RECT client = PlaceIn(frame_, gMdiClient);
    const int v = ScrollAllowance();
    EXPECT_EQ(23, client.left);
    EXPECT_EQ(28, client.top);
    EXPECT_EQ((frameClient.right - 44) - (v + 54), client.right - client.left);
    EXPECT_EQ(frameClient.bottom - 45, client.bottom - client.top);
    ASSERT_TRUE(IsZoomed(design));
    GetClientRect(design, &designClient);
    EXPECT_EQ(area.right, designClient.right);
    EXPECT_EQ(area.bottom, designClient.bottom);
    GetWindowRect(plan, &planAfter);
    EXPECT_TRUE(EqualRect(&planBefore, &planAfter));
    const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    EXPECT_EQ(designClient.right - cx + 2, planAfter.right - planAfter.left);
    EXPECT_EQ(designClient.bottom - cy + 2, planAfter.bottom - planAfter.top);

    // Restored, the window keeps to the client, cascaded from its corner.
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    ASSERT_TRUE(GetWindowPlacement(design, &placement));
    const RECT& normal = placement.rcNormalPosition;
    EXPECT_GE(normal.left, 1);
    EXPECT_EQ(normal.left, normal.top);
    EXPECT_EQ(area.right - 1, normal.right);
    EXPECT_EQ(area.bottom - 29, normal.bottom);
}

// ---- registered messages --------------------------------------------------------

// A sibling program's or the print manager's broadcast, as it reaches the
// frame, posted to the frame alone: a broadcast would reach the frames and
// listeners of the tests that run beside this one as well (and the print
// manager tests count the reports their own program broadcasts).
void PostAsBroadcast(UINT message)
{
    PostMessageA(gFrameWindow, message, 0, 0);
}

TEST_F(FrameTest, TheFirstFrameRegistersEveryMessageAndNumbersTheHostOnesWithTheTick)
{
    DestroyFrame();
    gMessagesRegistered = 0;
    const DWORD before = GetTickCount();
    frame_ = CreateWindowExA(0, "FrameClass", "first", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400,
                             nullptr, nullptr, Instance(), nullptr);
    gFrameWindow = frame_;
    ASSERT_NE(nullptr, frame_);
    EXPECT_EQ(1, gMessagesRegistered);

    struct Named {
        UINT number;
        std::string name;
    };
    const long tick = (long)(int32_t)gRegistrationTick;
    const Named named[] = {
        { gMsgWorkbenchClosing, "WORKBENCH CLOSING" },
        { gMsgWorkbenchClosingNoUpdate, "WORKBENCH CLOSING WITH NO UPDATE" },
        { gMsgUpdateCustomTexture, "UPDATE CUSTOM TEXTURE" },
        { gMsgCabinetClosing, "CABINET CLOSING" },
        { gMsgCabinetClosingNoUpdate, "CABINET CLOSING WITH NO UPDATE" },
        { gMsgFramePrintOpen, "FRAME PRINT OPEN" },
        { gMsgFramePrintClose, "FRAME PRINT CLOSE" },
        { gMsgEstimatorUpdate, kMsgEstimatorUpdate },
        { gMsgEstimatorClosed, kMsgEstimatorClosed },
        // The host messages carry the tick count of the registration.
        { gMsgHubRequestClose, Format("HUB REQUEST CLOSE #", tick) },
        { gMsgPlugInNotifyOpen, Format("PLUGIN NOTIFY OPEN #", tick) },
        { gMsgPlugInClosingUpdate, Format("PLUGIN NOTIFY CLOSING UPDATE #", tick) },
        { gMsgPlugInClosingNoUpdate, Format("PLUGIN NOTIFY CLOSING NO UPDATE #", tick) },
    };
    for (const Named& n : named) {
        SCOPED_TRACE(n.name);
        EXPECT_NE(0u, n.number);
        EXPECT_EQ(RegisterWindowMessageA(n.name.c_str()), n.number);
    }
    EXPECT_LE(gRegistrationTick - before, 5000u);

    // A second frame registers nothing again: the tick it would take can
    // never be this one.
    const uint32_t sentinel = ~gRegistrationTick;
    gRegistrationTick = sentinel;
    HWND second = CreateWindowExA(0, "FrameClass", "second", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                  nullptr, nullptr, Instance(), nullptr);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(sentinel, gRegistrationTick);
    // Its children took the first frame's place in the globals: start again.
    DestroyWindow(second);
    DestroyFrame();
    CreateFrame();
}

TEST_F(FrameTest, TheHostsCloseRequestEndsTheProgramWithoutAskingEvenWithChanges)
{
    OpenDesign();
    ASSERT_NE(nullptr, gCurrentDesign);
    gCurrentDesign->settings->modified = 1;
    MessageListener listener;
    listener.Listen(gMsgPlugInClosingNoUpdate);
    listener.Listen(gMsgPlugInClosingUpdate);
    BoxAnswerer answerer(IDCANCEL);

    PostMessageA(HWND_BROADCAST, gMsgHubRequestClose, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(frame_) && !listener.Received().empty(); }));
    ASSERT_TRUE(listener.Settle());
    EXPECT_FALSE(IsWindow(frame_));
    EXPECT_TRUE(answerer.Boxes().empty());
    EXPECT_TRUE(listener.Got(gMsgPlugInClosingNoUpdate));
    EXPECT_FALSE(listener.Got(gMsgPlugInClosingUpdate));
    EXPECT_EQ(-1, RescueState());
}

TEST_F(FrameTest, RegisteredMessagesAreIgnoredBeforeRegistrationAndWithoutADesign)
{
    // No design: the close request is not acted on. The frame has had it
    // once a broadcast posted after it is back.
    MessageListener listener;
    PostMessageA(HWND_BROADCAST, gMsgHubRequestClose, 0, 0);
    ASSERT_TRUE(listener.Settle());
    EXPECT_TRUE(IsWindow(frame_));

    OpenDesign();
    gMessagesRegistered = 0;
    SendMessageA(frame_, gMsgHubRequestClose, 0, 0);
    gFormcraftRunning = 1;
    SendMessageA(frame_, gMsgWorkbenchClosingNoUpdate, 0, 0);
    gMessagesRegistered = 1;
    EXPECT_TRUE(IsWindow(frame_));
    EXPECT_EQ(1, gFormcraftRunning);

    // Nor without a program directory.
    char* directory = gAppDirectory;
    gAppDirectory = nullptr;
    SendMessageA(frame_, gMsgWorkbenchClosingNoUpdate, 0, 0);
    gAppDirectory = directory;
    EXPECT_EQ(1, gFormcraftRunning);
}

// Each report of the print manager, one after the other, rebuilds the lot
// from the printer settings file (12 inches of lot per unit of paper, read
// as feet) and centres the page in the plan window; a size missing, or of 0
// or less, takes the default page.
TEST_F(FrameTest, PrintManagerClosingReadsThePaperSize)
{
    OpenDesign();
    DesignSettings* settings = gCurrentDesign->settings;
    const std::string file = Path("\\Plugins\\Sheetwright\\TvoPrIn.tpi");
    struct Case {
        const char* width;   // null: no settings file
        const char* height;
        float paperWidth, paperHeight;
    };
    const Case cases[] = {
        { "400", "300", 400.0f, 300.0f },
        { nullptr, nullptr, 363.0f, 500.0f },
        { "386", "500", 386.0f, 500.0f },
        { "0", "-20", 363.0f, 500.0f },
        { "-1", "250", 363.0f, 250.0f },
    };
    gPaperSizeKnown = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width ? c.width : "none");
        DeleteFileA(file.c_str());
        if (c.width) {
            WritePrivateProfileStringA("PaperSize", "Width", c.width, file.c_str());
            WritePrivateProfileStringA("PaperSize", "Height", c.height, file.c_str());
            WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());
        }
        settings->lotWidth = settings->lotDepth = 1.0f;
        // The paper size was known: the report is taken all the same.
        ASSERT_EQ(gPaperSizeKnown, 1);
        PostAsBroadcast(gMsgFramePrintClose);
        EXPECT_TRUE(PumpUntil([&] { return settings->lotWidth != 1.0f; }));
        EXPECT_EQ(gPaperSizeKnown, 1);
        EXPECT_EQ(c.paperWidth, settings->lotWidth);
        EXPECT_EQ(c.paperHeight, settings->lotDepth);
        const float lot[4] = { -12.0f * c.paperHeight, -12.0f * c.paperWidth,
                               12.0f * c.paperHeight, 12.0f * c.paperWidth };
        for (int i = 0; i < 4; i++) EXPECT_EQ(lot[i], settings->lotRect[i]);
        RECT client;
        GetClientRect(gPlanWindow, &client);
        POINT origin = { 0, 0 };
        HDC dc = GetDC(gPlanWindow);
        GetWindowOrgEx(dc, &origin);
        ReleaseDC(gPlanWindow, dc);
        EXPECT_EQ(origin.x, (int)(lot[1] + (lot[3] - lot[1] - client.right) / 2.0f));
        EXPECT_EQ(origin.y, (int)(lot[0] + (lot[2] - lot[0] - client.bottom) / 2.0f));
    }
}

// How often the plan window is painted.
int gPlanPaints = 0;

LRESULT CALLBACK CountPlanPaints(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* call = (const CWPSTRUCT*)lParam;
    if (code == HC_ACTION && call->message == WM_PAINT && call->hwnd == gPlanWindow)
        gPlanPaints++;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The program's own broadcasts (after reading the exchange file, and when
// the design window closes) come back to its frame, which repaints the
// plan where it changed, at once; a plan that shows the design already is
// not drawn again. A sibling program's message draws the whole plan.
TEST_F(FrameTest, OwnBroadcastsPaintWhatChangedAndSiblingMessagesTheWholePlan)
{
    OpenDesign();
    ASSERT_NE(nullptr, gPlanWindow);
    UpdateWindow(gPlanWindow);
    struct Hook {
        HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, CountPlanPaints, nullptr,
                                       GetCurrentThreadId());
        ~Hook()
        {
            if (hook) UnhookWindowsHookEx(hook);
        }
    } hook;
    ASSERT_NE(nullptr, hook.hook);
    for (UINT message : { gMsgPlugInNotifyOpen, gMsgPlugInClosingUpdate, gMsgPlugInClosingNoUpdate }) {
        SCOPED_TRACE(message);
        gPlanPaints = 0;
        SendMessageA(frame_, message, 0, 0);
        EXPECT_EQ(0, gPlanPaints);
        RECT changed = { 10, 10, 60, 40 };
        InvalidateRect(gPlanWindow, &changed, TRUE);
        SendMessageA(frame_, message, 0, 0);
        EXPECT_EQ(1, gPlanPaints);
        EXPECT_FALSE(GetUpdateRect(gPlanWindow, nullptr, FALSE));
    }
    gPlanPaints = 0;
    gCabcraftRunning = 1;
    SendMessageA(frame_, gMsgCabinetClosingNoUpdate, 0, 0);
    EXPECT_EQ(0, gCabcraftRunning);
    EXPECT_EQ(1, gPlanPaints);
}

TEST_F(FrameTest, SiblingProgramsClosingMessagesEndTheirHandOut)
{
    OpenDesign();
    DesignObject* handedOut = (DesignObject*)calloc(1, sizeof(DesignObject));
    struct Case {
        UINT message;
        uint8_t* running;
        DesignObject** object;
    };
    const Case cases[] = {
        { gMsgWorkbenchClosing, &gFormcraftRunning, &gObjectOutForEditing },
        { gMsgWorkbenchClosingNoUpdate, &gFormcraftRunning, &gObjectOutForEditing },
        { gMsgCabinetClosing, &gCabcraftRunning, &gCabinetOutForEditing },
        { gMsgCabinetClosingNoUpdate, &gCabcraftRunning, &gCabinetOutForEditing },
    };
    for (const Case& c : cases) {
        *c.running = 1;
        *c.object = handedOut;
        PostAsBroadcast(c.message);
        EXPECT_TRUE(PumpUntil([&] { return *c.running == 0; }));
        EXPECT_EQ(nullptr, *c.object);
    }
    FreeObjectRecord(handedOut);

    gEstimatorOpen = 1;
    PostAsBroadcast(gMsgEstimatorClosed);
    EXPECT_TRUE(PumpUntil([] { return gEstimatorOpen == 0; }));
}

TEST_F(FrameTest, NewCustomTextureShowsTheCustomTextureLibraryInPlaceOfTheToolVariants)
{
    OpenDesign();
    ASSERT_TRUE(IsWindowVisible(gToolVariantList));
    ASSERT_FALSE(IsWindowVisible(gLibraryPane));
    PostAsBroadcast(gMsgUpdateCustomTexture);
    EXPECT_TRUE(PumpUntil([] { return gLibraryMode == 9; }));
    EXPECT_EQ(5371, gLibraryCommand);
    EXPECT_TRUE(IsWindowVisible(gLibraryPane));
    EXPECT_FALSE(IsWindowVisible(gToolVariantList));
}

// ---- message boxes ------------------------------------------------------------------

// Tests that need the desktop to themselves (activation, focus, real input)
// run alone: their suite names end in "Desktop".
class FrameDesktop : public FrameTest {};

// An answered box gives the activation and the keyboard focus back to the
// window the user worked in.
TEST_F(FrameDesktop, AnsweredMessageBoxesLeaveTheFrameActiveWithTheFocus)
{
    OpenDesign();
    ASSERT_TRUE(PumpUntil([&] {
        SetForegroundWindow(frame_);
        return GetForegroundWindow() == frame_;
    }));
    SetFocus(gPlanWindow);
    for (int command : { kCmdAbout, kCmdHelpContents }) {
        SCOPED_TRACE(command);
        BoxAnswerer answerer(IDOK);
        HandleFrameCommand(frame_, (WPARAM)command, 0);
        ASSERT_EQ(1u, answerer.Count());
        EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == frame_; }));
        EXPECT_EQ(frame_, GetActiveWindow());
        HWND focus = GetFocus();
        EXPECT_TRUE(focus && (focus == frame_ || IsChild(frame_, focus)));
    }

    // While a dialog holds the frame disabled, its boxes belong to the
    // dialog, which the frame would otherwise enable behind its back.
    HWND dialog = CreateWindowExA(WS_EX_DLGMODALFRAME, "#32770", "dialog",
                                  WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 200, 100, frame_,
                                  nullptr, Instance(), nullptr);
    ASSERT_NE(nullptr, dialog);
    EnableWindow(frame_, FALSE);
    SetActiveWindow(dialog);
    EXPECT_EQ(dialog, MessageBoxOwner());
    EnableWindow(frame_, TRUE);
    DestroyWindow(dialog);
    EXPECT_TRUE(PumpUntil([&] {
        SetActiveWindow(frame_);
        return MessageBoxOwner() == frame_;
    }));
}

// The frame's activations and the plan's keys, counted by the window
// procedures that the test puts in front of theirs.
WNDPROC gFrameProcBefore = nullptr;
WNDPROC gPlanProcBefore = nullptr;
int gFrameActivations = 0;
std::vector<WPARAM> gPlanKeys;

LRESULT CALLBACK CountingFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE)
        || (message == WM_NCACTIVATE && wParam))
        gFrameActivations++;
    return CallWindowProcA(gFrameProcBefore, window, message, wParam, lParam);
}

LRESULT CALLBACK KeyRecordingPlanProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN) gPlanKeys.push_back(wParam);
    return CallWindowProcA(gPlanProcBefore, window, message, wParam, lParam);
}

// At the start the design window opens while the frame is still hidden:
// the hidden frame is not activated (another program stays in front until
// the frame appears), and once the frame is shown the plan has the focus
// and takes the keys typed.
TEST_F(FrameDesktop, DesignOpenedInAHiddenFrameTakesTheFocusOnlyOnceTheFrameIsShown)
{
    ShowWindow(frame_, SW_HIDE);
    HWND other = CreateWindowExA(0, "STATIC", "in front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50,
                                 50, 200, 100, nullptr, nullptr, Instance(), nullptr);
    ASSERT_NE(nullptr, other);
    ASSERT_TRUE(PumpUntil([&] {
        SetForegroundWindow(other);
        return GetForegroundWindow() == other;
    }));
    gFrameActivations = 0;
    gFrameProcBefore = (WNDPROC)SetWindowLongPtrA(frame_, GWLP_WNDPROC,
                                                  (LONG_PTR)CountingFrameProc);

    HWND design = OpenDesign();
    ASSERT_NE(nullptr, design);
    ASSERT_NE(nullptr, gPlanWindow);
    EXPECT_TRUE(IsChild(design, gPlanWindow));
    EXPECT_EQ(0, gFrameActivations);
    EXPECT_FALSE(IsWindowVisible(frame_));
    EXPECT_EQ(other, GetActiveWindow());
    EXPECT_EQ(other, GetForegroundWindow());

    ShowFrameWithPlanFocus(SW_SHOWNORMAL);
    Pump();
    EXPECT_TRUE(IsWindowVisible(frame_));
    EXPECT_GE(gFrameActivations, 1);
    EXPECT_EQ(frame_, GetActiveWindow());
    EXPECT_EQ(gPlanWindow, GetFocus());
    SetWindowLongPtrA(frame_, GWLP_WNDPROC, (LONG_PTR)gFrameProcBefore);
    DestroyWindow(other);

    gPlanKeys.clear();
    gPlanProcBefore = (WNDPROC)SetWindowLongPtrA(gPlanWindow, GWLP_WNDPROC,
                                                 (LONG_PTR)KeyRecordingPlanProc);
    ASSERT_TRUE(PumpUntil([&] {
        SetForegroundWindow(frame_);
        return GetForegroundWindow() == frame_;
    }));
    EXPECT_EQ(gPlanWindow, GetFocus());
    INPUT keys[2] = {};
    for (int i = 0; i < 2; i++) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = VK_F24;
        keys[i].ki.dwFlags = i ? KEYEVENTF_KEYUP : 0;
    }
    ASSERT_EQ(2u, SendInput(2, keys, sizeof(INPUT)));
    EXPECT_TRUE(PumpUntil([] { return !gPlanKeys.empty(); })) << "the key did not reach the plan";
    EXPECT_EQ(std::vector<WPARAM>{ VK_F24 }, gPlanKeys);
    SetWindowLongPtrA(gPlanWindow, GWLP_WNDPROC, (LONG_PTR)gPlanProcBefore);
}

// ---- closing ---------------------------------------------------------------------

TEST_F(FrameTest, CancelledCloseKeepsTheFrameAndRecordsNoCleanExit)
{
    HWND design = OpenDesign();
    gCurrentDesign->settings->modified = 1;
    {
        BoxAnswerer answerer(IDCANCEL);
        SendMessageA(frame_, WM_CLOSE, 0, 0);
        ASSERT_EQ(1u, answerer.Boxes().size());
        EXPECT_EQ("Update Current Design?", answerer.Boxes()[0].text);
    }
    EXPECT_TRUE(IsWindow(frame_));
    EXPECT_TRUE(IsWindow(design));
    EXPECT_EQ(99, RescueState());
    EXPECT_FALSE(TakeQuitMessage());
}

TEST_F(FrameTest, DestroyEndsTheLoopOnceAndDeletesTheCachedLayoutImages)
{
    OpenDesign();
    const std::string data = Path("\\Plugins\\Sheetwright\\Data\\");
    for (const char* name : { "box1.BMP", "box2.bmp", "notes.txt" })
        testing_support::WriteFileBytes(data + name, { 1, 2, 3 });

    // The design window's close tells the frame first; the frame's own
    // destruction comes after.
    SendMessageA(frame_, WM_DESTROY, 0, 0);
    EXPECT_TRUE(TakeQuitMessage());
    EXPECT_FALSE(testing_support::FileExists(data + "box1.BMP"));
    EXPECT_FALSE(testing_support::FileExists(data + "box2.bmp"));
    EXPECT_TRUE(testing_support::FileExists(data + "notes.txt"));
    EXPECT_TRUE(IsWindow(frame_));

    // Without a design nothing is deleted.
    testing_support::WriteFileBytes(data + "box3.BMP", { 1 });
    HWND plan = gPlanWindow;
    gPlanWindow = nullptr;
    DeleteTemporaryLayoutImages();
    gPlanWindow = plan;
    EXPECT_TRUE(testing_support::FileExists(data + "box3.BMP"));
}

// ---- wheel zoom ------------------------------------------------------------------

TEST_F(FrameTest, WheelZoomsInStepsBelowOneAndNotBelowTheMinimum)
{
    OpenDesign();
    DesignSettings* settings = gCurrentDesign->settings;
    struct Case {
        float zoom;
        int delta;
        float expected;
        bool applied;
    };
    const Case cases[] = {
        { 0.50f, 120, 0.52f, true },
        { 0.50f, -120, 0.48f, true },
        { 0.50f, 30, 0.48f, true },     // a step under 48 zooms out
        { 0.99f, 120, 0.99f, false },   // 1.01 is not below 1.0
        { 0.05f, -120, 0.04f, true },
        { 0.04f, -120, 0.04f, true },
    };
    RECT plan;
    GetClientRect(gPlanWindow, &plan);
    POINT centre = { plan.right / 2, plan.bottom / 2 };
    ClientToScreen(gPlanWindow, &centre);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom << " " << c.delta);
        settings->viewZoom = c.zoom;
        settings->planViewZoom = 0.0f;
        gViewEye[0] = 10.0f * c.zoom;
        gViewEye[1] = -96.0f * c.zoom;
        gViewEye[2] = 20.0f * c.zoom;
        EXPECT_EQ(0, SendMessageA(frame_, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)c.delta),
                                  MAKELPARAM(centre.x, centre.y)));
        EXPECT_NEAR(c.expected, settings->viewZoom, 1e-5);
        if (c.applied) {
            EXPECT_NEAR(c.expected, settings->planViewZoom, 1e-5);
            EXPECT_NEAR(10.0f * c.expected, gViewEye[0], 1e-3);
            EXPECT_NEAR(20.0f * c.expected, gViewEye[2], 1e-3);
        } else {
            EXPECT_EQ(0.0f, settings->planViewZoom);
        }
    }
    gViewEye[0] = 0.0f;
    gViewEye[1] = -96.0f;
    gViewEye[2] = 0.0f;
}

// ---- the frame's own controls ------------------------------------------------------

TEST_F(FrameTest, MouseOverTheFramesControlsHighlightsTheOneUnderIt)
{
    OpenDesign();
    SendMessageA(frame_, WM_SIZE, SIZE_RESTORED, MAKELPARAM(1000, 700));
    RECT client;
    GetClientRect(frame_, &client);
    const int w = client.right, v = ScrollAllowance(), h = v / 2;
    const RECT none = { 0, 0, 0, 0 };
    struct Case {
        int16_t libraryCommand;
        int16_t toolGroup;
        POINT point;
        RECT hover;
    };
    const Case cases[] = {
        { 0, 1, { w - 5, 35 }, { w - (v + 55) + 1, 29, w, 43 } },
        { 5332, 1, { w - (h + 55) + 5, 35 }, { w - (h + 55) + 1, 29, w - (h + 55) + 13, 43 } },
        { 5332, 1, { w - h - 5, 35 }, { w - h - 12, 29, w - h, 43 } },
        { 0, 7, { 600, 10 }, { 533, 5, 621, 25 } },
        { 0, 1, { 600, 10 }, none },   // the plant-growth control only in the landscape group
        { 0, 7, { 300, 300 }, none },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        gLibraryCommand = c.libraryCommand;
        gCurrentToolGroup = c.toolGroup;
        SendMessageA(frame_, WM_MOUSEMOVE, 0, MAKELPARAM(c.point.x, c.point.y));
        if (EqualRect(&c.hover, &none)) {
            EXPECT_EQ(nullptr, gHoverButton);
        } else {
            EXPECT_EQ(frame_, gHoverButton);
            EXPECT_TRUE(EqualRect(&c.hover, &gHoverRect));
        }
        SendMessageA(frame_, WM_MOUSEMOVE, 0, MAKELPARAM(300, 300));
        EXPECT_EQ(nullptr, gHoverButton);
    }
    EXPECT_EQ(0, gCaptionHot);
    EXPECT_EQ(0, gPlantGrowthHot);

    // While a library popup has just closed, the next press only ends it.
    gLibraryCaptionPressed = 1;
    EXPECT_EQ(0, SendMessageA(frame_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 300)));
    EXPECT_EQ(0, gLibraryCaptionPressed);
}

}  // namespace
