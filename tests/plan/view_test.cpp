// View modes from the camera, centring the lot in the plan window, the
// off-screen buffers and the scratch context, and the message pollers.
#include "plan/plan_fixture.h"

#include <string>

using namespace plan_testing;

namespace {

// Checks the plan view code against real windows, device contexts and the thread's message queue.
// The code under test works through globals such as the camera, the current design and the plan
// window, so the tests set these, make a call and put back what would mislead a later check. The
// surface made here stands in for the plan window until TearDown. The poller tests post to such a
// window too and need an empty queue, so they drain it before and after.
HWND MakeSurface(int width, int height)
{
    return MakeOwnDCWindow(width, height);
}

class ViewTest : public PlanFixture {
protected:
    // The global plan window is put back before the surface is destroyed, so that it does not name
    // a dead window. It is left alone if it no longer points at the surface.
    void TearDown() override
    {
        if (surface_) {
            if (gPlanWindow == surface_) gPlanWindow = savedPlanWindow_;
            DestroyWindow(surface_);
        }
        PlanFixture::TearDown();
    }
    // An ASSERT in here leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    // The old window is saved after the surface is known to exist.
    void UseSurface(int width, int height)
    {
        surface_ = MakeSurface(width, height);
        ASSERT_NE(surface_, nullptr);
        savedPlanWindow_ = gPlanWindow;
        gPlanWindow = surface_;
    }
    POINT Origin()
    {
        POINT p{};
        HDC dc = GetDC(surface_);
        GetWindowOrgEx(dc, &p);
        ReleaseDC(surface_, dc);
        return p;
    }
    HWND surface_ = nullptr;
    HWND savedPlanWindow_ = nullptr;
};

TEST_F(ViewTest, TheViewModeFollowsTheCamera)
{
    // The angles need not be exact: pitch 89.6 with heading 0.4 is still the plan. With
    // perspective on, the factor matters too: looking straight down, 1.0 gives the flat projection
    // and 2.0 gives no mode.
    struct Case {
        float pitch, heading;
        uint8_t perspective;
        float factor;
        ViewMode mode;
    } cases[] = {
        { 90, 0, 0, 6, kViewPlan },          { 89.6f, 0.4f, 0, 6, kViewPlan },
        { 0, 270, 0, 6, kViewLeft },         { 0, 90, 0, 6, kViewRight },
        { 0, 0, 0, 6, kViewFront },          { 0.3f, 180, 0, 6, kViewBack },
        { 0, 45, 0, 6, kViewOther },         { 30, 0, 0, 6, kViewOther },
        { 0, 315, 1, 6.0f, kViewProjected }, { 90, 0, 1, 1.0f, kViewProjectedFlat },
        { 90, 0, 1, 2.0f, kViewNone },
    };
    for (const Case& c : cases) {
        gViewPitch = c.pitch;
        gViewHeading = c.heading;
        gViewPerspective = c.perspective;
        gPerspectiveScale = c.factor;
        EXPECT_EQ(CurrentViewMode(), c.mode) << c.pitch << " " << c.heading;
    }
    gViewPerspective = 0;
    DesignDocument* design = gCurrentDesign;
    gCurrentDesign = nullptr;
    EXPECT_EQ(CurrentViewMode(), kViewNone);
    gCurrentDesign = design;
}

TEST_F(ViewTest, ResetToPlanViewStateReportsWhetherTheCameraMoved)
{
    uint8_t changed = 9;
    // Being 0.3 and 0.2 of a degree off does not count as a move, and neither does switching
    // perspective off.
    gViewPitch = 89.7f;
    gViewHeading = 0.2f;
    gViewPerspective = 1;
    settings_->viewKind = 1;
    EXPECT_EQ(ResetToPlanViewState(&changed), kViewPlan);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(gViewPerspective, 0);
    EXPECT_EQ(settings_->viewKind, 2);
    gViewPitch = 0.0f;
    EXPECT_EQ(ResetToPlanViewState(&changed), kViewPlan);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(gViewPitch, 90.0f);
}

TEST_F(ViewTest, CenterPlanViewPutsTheLotInTheMiddleOfThePlanWindow)
{
    ASSERT_NO_FATAL_FAILURE(UseSurface(800, 600));
    FloorLayer* floor = AddFloor();
    design_->workingFloor = floor;
    gViewEye[0] = 33.0f;
    gViewEye[1] = -96.0f;
    gViewEye[2] = 12.0f;
    CenterPlanView();
    // With the lot centred on 0, logical 0, 0 falls in the middle of the window, half of 800 and
    // half of 600 from its corner.
    POINT origin = Origin();
    EXPECT_EQ(origin.x, -400);
    EXPECT_EQ(origin.y, -300);
    EXPECT_EQ(gViewEye[0], 0.0f);
    EXPECT_EQ(gViewEye[1], 0.0f);
    EXPECT_EQ(gViewEye[2], 0.0f);
    EXPECT_EQ(settings_->viewReference[0], 2400.0f);
    EXPECT_EQ(settings_->viewReference[2], -2400.0f);

    // The unzoomed lot decides, truncated toward zero.
    settings_->lotRect[kBoxLeft] = -1000.5f;
    settings_->lotRect[kBoxRight] = 1500.0f;
    CenterPlanView();
    // Left edge plus half the spare width: -1000.5 + 850.25 is -150.25, which the cast turns into
    // -150; rounding down would give -151.
    EXPECT_EQ(Origin().x, (int)(-1000.5f + (2500.5f - 800.0f) / 2.0f));
}

TEST_F(ViewTest, AnOffscreenBufferCoversTheClientAreaAtTheWindowOrigin)
{
    ASSERT_NO_FATAL_FAILURE(UseSurface(320, 200));
    HDC windowDC = GetDC(surface_);
    // This origin outlives ReleaseDC only because the window keeps its own device context; the
    // buffer must then take it over.
    SetWindowOrgEx(windowDC, -50, 70, nullptr);
    ReleaseDC(surface_, windowDC);

    HGDIOBJ old = nullptr;
    HDC buffer = CreateOffscreenBuffer(surface_, &old, 1);
    ASSERT_NE(buffer, nullptr);
    ASSERT_NE(old, nullptr);
    POINT origin{};
    GetWindowOrgEx(buffer, &origin);
    EXPECT_EQ(origin.x, -50);
    EXPECT_EQ(origin.y, 70);
    BITMAP bm{};
    GetObjectA(GetCurrentObject(buffer, OBJ_BITMAP), sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 320);
    EXPECT_EQ(bm.bmHeight, 200);
    ReleaseOffscreenBuffer(buffer, old);

    DesignDocument* design = gCurrentDesign;
    gCurrentDesign = nullptr;
    EXPECT_EQ(CreateOffscreenBuffer(surface_, &old, 1), nullptr);
    gCurrentDesign = design;
    EXPECT_EQ(CreateOffscreenBuffer(nullptr, &old, 1), nullptr);
}

TEST_F(ViewTest, TheBufferFillIsTheDesignBackgroundExceptDuringAFastRedraw)
{
    DibCanvas canvas(40, 20);
    // Each half gets its own fill, and the odd colour cleared first shows up wherever a fill did
    // nothing.
    RECT left = { 0, 0, 20, 20 };
    RECT right = { 20, 0, 40, 20 };
    canvas.Clear(RGB(1, 2, 3));
    FillOffscreenBuffer(0, canvas.dc(), &left, kViewPlan);
    gFastRedraw = 1;
    FillOffscreenBuffer(0, canvas.dc(), &right, kViewPlan);
    EXPECT_EQ(canvas.At(5, 5), Colour16(settings_->backgroundColor));
    EXPECT_EQ(canvas.At(25, 5), RGB(255, 255, 255));
    gFastRedraw = 0;
    DesignDocument* design = gCurrentDesign;
    gCurrentDesign = nullptr;
    FillOffscreenBuffer(0, canvas.dc(), &left, kViewPlan);
    gCurrentDesign = design;
    EXPECT_EQ(canvas.At(5, 5), RGB(255, 255, 255));
}

// The black pixels of the scratch bitmap.
int CountScratchBlack()
{
    HBITMAP bitmap = (HBITMAP)GetCurrentObject(gScratchDC, OBJ_BITMAP);
    // A one-bit DIB has a colour table of two entries, which GetDIBits writes behind the header; a
    // plain BITMAPINFO has room for one.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = gScratchSize;
    info.header.biHeight = -gScratchSize;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    // A row takes 128 bytes, 1024 pixels at eight to the byte; the index below uses the same
    // stride.
    std::vector<uint8_t> bits((size_t)gScratchSize * 128);
    if (!GetDIBits(gScratchDC, bitmap, 0, gScratchSize, bits.data(), (BITMAPINFO*)&info,
                   DIB_RGB_COLORS))
        return -1;
    int black = 0;
    // The colour table tells which bit value is black, so the count holds for either polarity.
    bool zeroIsBlack = info.colours[0].rgbRed == 0;
    for (int y = 0; y < gScratchSize; y++)
        for (int x = 0; x < gScratchSize; x++) {
            // The leftmost pixel is the top bit of its byte: x = 10 is bit 5 of byte 1.
            bool bit = (bits[(size_t)y * 128 + x / 8] >> (7 - x % 8)) & 1;
            if (bit != zeroIsBlack) black++;
        }
    return black;
}

TEST(ScratchContext, APolygonsBlackPixelsGiveItsArea)
{
    ASSERT_EQ(gScratchDC, nullptr);
    CreateScratchDC();
    ASSERT_NE(gScratchDC, nullptr);
    ClearScratchDC();
    EXPECT_EQ(CountScratchBlack(), 0);
    // Logical 0, 0 is the middle of the square.
    POINT square[4] = { { -50, -50 }, { 50, -50 }, { 50, 50 }, { -50, 50 } };
    Polygon(gScratchDC, square, 4);
    // From -50 to 50 is 100 pixels each way; an outline on the far edges would make it 101 by 101.
    EXPECT_EQ(CountScratchBlack(), 10000);
    ClearScratchDC();
    POINT triangle[3] = { { -400, 400 }, { 400, 400 }, { 0, -400 } };
    Polygon(gScratchDC, triangle, 3);
    // Half of 800 times 800. The slanted edges cannot be exact, so half a percent is allowed, two
    // pixels for each of 800 rows.
    EXPECT_NEAR(CountScratchBlack(), 320000, 1600);
    DeleteScratchDC();
    EXPECT_EQ(gScratchDC, nullptr);
    EXPECT_EQ(gScratchOldBitmap, nullptr);
    ClearScratchDC();
}

// ---- message pollers --------------------------------------------------------------

class PollTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = MakeSurface(10, 10);
        ASSERT_NE(window_, nullptr);
        Drain();
    }
    void TearDown() override
    {
        DestroyWindow(window_);
        Drain();
    }
    void Drain()
    {
        // The null window filter also takes thread messages, such as a WM_QUIT left by a test.
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    void Post(UINT message, WPARAM wParam = 0)
    {
        ASSERT_TRUE(PostMessageA(window_, message, wParam, 0));
    }
    bool QueueEmpty()
    {
        MSG m;
        return !PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
    }
    HWND window_ = nullptr;
};

TEST_F(PollTest, RemovingPollersTakeTheFirstMessageWhetherItMatchesOrNot)
{
    typedef bool (*Poller)(MSG*);
    // The rows tell the pollers apart: a double click counts for the click poller but not for the
    // button one, and the no-tab poller reports Return but not Tab.
    struct Case {
        const char* name;
        Poller poll;
        UINT message;
        WPARAM wParam;
        bool reported;
    } cases[] = {
        { "click/mousemove", IsClickOrKeyPending, WM_MOUSEMOVE, 0, false },
        { "click/lbutton", IsClickOrKeyPending, WM_LBUTTONDOWN, 0, true },
        { "click/dblclk", IsClickOrKeyPending, WM_LBUTTONDBLCLK, 0, true },
        { "click/key", IsClickOrKeyPending, WM_KEYDOWN, 'A', true },
        { "click/lbuttonup", IsClickOrKeyPending, WM_LBUTTONUP, 0, false },
        { "notab/tab", IsClickOrKeyPendingNoTab, WM_KEYDOWN, VK_TAB, false },
        { "notab/return", IsClickOrKeyPendingNoTab, WM_KEYDOWN, VK_RETURN, true },
        { "notab/rbutton", IsClickOrKeyPendingNoTab, WM_RBUTTONDOWN, 0, true },
        { "button/dblclk", IsButtonOrKeyPending, WM_LBUTTONDBLCLK, 0, false },
        { "button/rbutton", IsButtonOrKeyPending, WM_RBUTTONDOWN, 0, true },
        { "any/ncright", IsAnyButtonPending, WM_NCRBUTTONDOWN, 0, true },
        { "any/key", IsAnyButtonPending, WM_KEYDOWN, 'A', false },
    };
    for (const Case& c : cases) {
        Post(c.message, c.wParam);
        MSG m{};
        EXPECT_EQ(c.poll(&m), c.reported) << c.name;
        // The caller gets the message even when the answer is false, since it is no longer in the
        // queue.
        EXPECT_EQ(m.message, c.message) << c.name;
        EXPECT_TRUE(QueueEmpty()) << c.name << ": the message was taken out";
        Drain();
    }
    MSG m{};
    EXPECT_FALSE(IsClickOrKeyPending(&m));
}

TEST_F(PollTest, PeekingPollersLeaveTheMessage)
{
    MSG m{};
    Post(WM_KEYDOWN, 'B');
    EXPECT_TRUE(PeekButtonOrKeyPending(&m));
    // Sees the same key press only because the poll before it left the message queued.
    EXPECT_TRUE(PeekMouseOrKeyPending(&m));
    EXPECT_FALSE(QueueEmpty());
    Drain();
    Post(WM_MOUSEMOVE);
    EXPECT_FALSE(PeekButtonOrKeyPending(&m));
    EXPECT_TRUE(PeekMouseOrKeyPending(&m));
    EXPECT_FALSE(QueueEmpty());
}

TEST_F(PollTest, AQuitRequestAndRegisteredMessagesSurviveAPoll)
{
    UINT registered = RegisterWindowMessageA("PLAN POLL TEST MESSAGE");
    ASSERT_GE(registered, 0xC000u);
    Post(registered, 42);
    MSG m{};
    EXPECT_FALSE(IsClickOrKeyPending(&m));
    // Unlike the unmatched messages above, a registered one is still there after the poll, with
    // its window and parameter.
    MSG left{};
    ASSERT_TRUE(PeekMessageA(&left, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(left.message, registered);
    EXPECT_EQ(left.wParam, 42u);
    EXPECT_EQ(left.hwnd, window_);

    // The exit code must come through with the quit message, which the poller shows in m while
    // answering false.
    PostQuitMessage(7);
    EXPECT_FALSE(IsAnyButtonPending(&m));
    EXPECT_EQ(m.message, (UINT)WM_QUIT);
    ASSERT_TRUE(PeekMessageA(&left, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(left.message, (UINT)WM_QUIT);
    EXPECT_EQ(left.wParam, 7u);
}

TEST(DoubleClickTime, ComesFromWinIniOr550)
{
    char saved[32] = "";
    // A length of 0 means the entry was missing or empty, and then it stays deleted at the end.
    DWORD had = GetProfileStringA("windows", "DoubleClickSpeed", "", saved, sizeof saved);
    ASSERT_TRUE(WriteProfileStringA("windows", "DoubleClickSpeed", "333"));
    EXPECT_EQ(ReadDoubleClickTime(), 333);
    WriteProfileStringA("windows", "DoubleClickSpeed", nullptr);
    EXPECT_EQ(ReadDoubleClickTime(), 550);
    if (had) WriteProfileStringA("windows", "DoubleClickSpeed", saved);
}

}  // namespace
