// Scrolling the sheet on the real window with real input: the sample
// house's sheet, zoomed in with the mouse wheel, is scrolled by dragging the
// thumbs to the ends of their bars and by clicking the arrows and the page
// areas; the plan window is read back from the screen, so the suite has the
// desktop to itself.
#include "frame_fixture.h"
#include "sample_exchange.h"
#include "support/injected_input.h"
#include "support/screen_image.h"

namespace {

using frame_testing::FrameTest;
using testing_support::Pump;
using testing_support::InputScript;
using testing_support::ScreenImage;

class SheetScrollDesktop : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (HasFatalFailure()) return;
        ShowWindow(frame_, SW_MAXIMIZE);
        ASSERT_NE(OpenDesign(), nullptr);
        // The picture the 3D view box shows while it has no image of its own.
        const std::string privateFolder = Path("\\Plugins\\Sheetwright\\Private");
        CreateDirectoryA(privateFolder.c_str(), nullptr);
        ASSERT_TRUE(CopyFileA(testing_support::ProgramPath("PlugIns/Sheetwright/Private/RFM.tph").c_str(),
                              (privateFolder + "\\RFM.tph").c_str(), FALSE));
        const std::string path = Path("\\Plugins\\Sheetwright\\Data.TXF");
        sample_exchange::Options options;
        options.version = 10000;
        options.spaceviewBox = true;
        ASSERT_TRUE(testing_support::WriteFileBytes(path, sample_exchange::SampleHouse(options)));
        snprintf(gExchangeFilePath, sizeof gExchangeFilePath, "%s", path.c_str());
        SendMessageA(frame_, WM_COMMAND, kCmdReadExchange, 0);
        Pump();
        design_ = gCurrentDesign;
        ASSERT_NE(design_, nullptr);
        ASSERT_NE(design_->settings, nullptr);
        plan_ = gPlanWindow;
        SetForegroundWindow(frame_);
        Pump();
    }

    // The sheet's boxes outlive the design window; the next test's plan
    // must not paint them (their picture went with this test's folder).
    void TearDown() override
    {
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = nullptr;
        FrameTest::TearDown();
    }

    // The wheel turned over the middle of the plan, one notch at a time.
    void ZoomIn(int notches)
    {
        RECT client;
        GetClientRect(plan_, &client);
        POINT middle = { client.right / 2, client.bottom / 2 };
        ClientToScreen(plan_, &middle);
        for (int i = 0; i < notches; i++) {
            SendMessageA(frame_, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA),
                         MAKELPARAM(middle.x, middle.y));
            Pump();
        }
    }

    // The thumb's centre in the bar's client area.
    static POINT Thumb(HWND bar, bool vertical)
    {
        SCROLLBARINFO info = {};
        info.cbSize = sizeof info;
        GetScrollBarInfo(bar, OBJID_CLIENT, &info);
        RECT client;
        GetClientRect(bar, &client);
        const int along = (info.xyThumbTop + info.xyThumbBottom) / 2;
        return vertical ? POINT{ client.right / 2, along } : POINT{ along, client.bottom / 2 };
    }

    // The plan's window origin: where the view stands on the sheet.
    POINT Origin() const
    {
        POINT origin = {};
        HDC dc = GetDC(plan_);
        GetWindowOrgEx(dc, &origin);
        ReleaseDC(plan_, dc);
        return origin;
    }

    static int Position(HWND bar) { return GetScrollPos(bar, SB_CTL); }
    static int Last(HWND bar)
    {
        int low = 0, high = 0;
        GetScrollRange(bar, SB_CTL, &low, &high);
        return high;
    }

    // Where the sheet ends against the grey surround, on the plan as the
    // screen shows it: the first row from the bottom (or column from the
    // right) at `across` that is not surround; -1 when the whole line is
    // surround or none of it is.
    int SheetEdge(bool vertical, int across)
    {
        ScreenImage image;
        if (!image.Capture(plan_)) return -1;
        const COLORREF surround = GetSysColor(COLOR_BTNSHADOW);
        auto isSurround = [&](int x, int y) { return Near(image.Colour(x, y), surround); };
        const int length = vertical ? image.height() : image.width();
        if (!(vertical ? isSurround(across, length - 1) : isSurround(length - 1, across)))
            return -1;
        for (int i = length - 1; i >= 0; i--)
            if (!(vertical ? isSurround(across, i) : isSurround(i, across))) return i;
        return -1;
    }

    // Waits until the plan has been painted and shows the edge.
    int WaitForEdge(bool vertical, int across)
    {
        int edge = -1;
        testing_support::PumpUntil([&] {
            edge = SheetEdge(vertical, across);
            return edge >= 0;
        });
        return edge;
    }

    // Whether `after` shows the picture of `before` moved down by `dy`
    // rows: of the pixels that differ between the two pictures as they
    // lie, most are the same once moved. Not all: the 3D view box's
    // picture is stretched many times over and cut by the window's edge,
    // and Wine resamples the part left in the window a few rows apart at
    // each scroll position; the frame, the lines and the sheet's edges
    // move exactly.
    static bool Near(COLORREF a, COLORREF b)
    {
        return abs(GetRValue(a) - GetRValue(b)) < 24 && abs(GetGValue(a) - GetGValue(b)) < 24
            && abs(GetBValue(a) - GetBValue(b)) < 24;
    }
    static bool MovedDown(const ScreenImage& before, const ScreenImage& after, int dy)
    {
        if (before.width() != after.width() || before.height() != after.height()) return false;
        int moved = 0, unmoved = 0;
        for (int y = 0; y + dy < before.height(); y++) {
            for (int x = 0; x < before.width(); x += 3) {
                if (!Near(before.Colour(x, y), after.Colour(x, y + dy))) moved++;
                if (!Near(before.Colour(x, y + dy), after.Colour(x, y + dy))) unmoved++;
            }
        }
        lastMoved_ = moved;
        lastUnmoved_ = unmoved;
        return unmoved > 1000 && moved * 5 < unmoved;
    }

    static inline int lastMoved_ = 0, lastUnmoved_ = 0;
    DesignDocument* design_ = nullptr;
    HWND plan_ = nullptr;
};

// Zoomed in, the sheet is several windows tall and wide. Dragging a thumb
// to the end of its bar brings the sheet's far edge (its bottom, under the
// 3D view box; its right side) into the window, with the surround beyond
// it; an arrow then scrolls the sheet back by the scroll step and a page
// area by the window's height.
TEST_F(SheetScrollDesktop, TheThumbsReachEveryEdgeOfTheSheet)
{
    ZoomIn(16);
    const float zoom = design_->settings->viewZoom;
    ASSERT_GT(zoom, 0.3f);
    RECT client;
    GetClientRect(plan_, &client);
    const float* lot = design_->settings->lotRect;
    ASSERT_GT((lot[kBoxBottom] - lot[kBoxTop]) * zoom, 2.0f * client.bottom);
    ASSERT_GT((lot[kBoxRight] - lot[kBoxLeft]) * zoom, 2.0f * client.right);

    HWND vertical = design_->vScrollBar;
    HWND horizontal = design_->hScrollBar;
    RECT bar;
    GetClientRect(vertical, &bar);
    const POINT down = Thumb(vertical, true);
    const int across = client.right / 4;

    InputScript toBottom;
    toBottom.MoveTo(vertical, down.x, down.y)
        .LeftDown()
        .MoveTo(vertical, down.x, (down.y + bar.bottom) / 2)
        .MoveTo(vertical, down.x, bar.bottom + 20)
        .LeftUp()
        .WaitUntil([&] { return Position(vertical) == Last(vertical); },
                   "the thumb at the bottom of its bar");
    ASSERT_TRUE(toBottom.Run()) << toBottom.failure();
    // The bottom of the sheet with a strip of the surround under it.
    const int bottom = WaitForEdge(true, across);
    ASSERT_GT(bottom, client.bottom / 2) << "the sheet's bottom edge is not on screen";
    EXPECT_LT(bottom, client.bottom - 1);

    // The up arrow: the sheet comes down by the scroll step, the picture
    // with it.
    const int step = design_->settings->scrollLineStep;
    ASSERT_GT(step, 0);
    ScreenImage atEnd;
    ASSERT_TRUE(atEnd.Capture(plan_));
    const POINT atEndOrigin = Origin();
    InputScript arrow;
    arrow.MoveTo(vertical, bar.right / 2, bar.right / 2).LeftDown().LeftUp();
    ASSERT_TRUE(arrow.Run()) << arrow.failure();
    EXPECT_EQ(Position(vertical), Last(vertical) - step);
    EXPECT_EQ(Origin().y, atEndOrigin.y - step);
    EXPECT_TRUE(testing_support::PumpUntil([&] {
        ScreenImage now;
        return now.Capture(plan_) && MovedDown(atEnd, now, step);
    })) << "the picture did not move down by " << step << ": " << lastMoved_
        << " pixels differ from the picture moved, " << lastUnmoved_ << " from it unmoved";

    // The page area above the thumb: the view moves up by the window's
    // height, and the picture with it.
    const POINT origin = Origin();
    const int before = Position(vertical);
    const POINT thumb = Thumb(vertical, true);
    InputScript page;
    page.MoveTo(vertical, bar.right / 2, thumb.y - 30).LeftDown().LeftUp();
    ASSERT_TRUE(page.Run()) << page.failure();
    EXPECT_EQ(Position(vertical), before - client.bottom);
    EXPECT_EQ(Origin().y, origin.y - client.bottom);

    // The horizontal thumb to the right end: the sheet's right side.
    GetClientRect(horizontal, &bar);
    const POINT right = Thumb(horizontal, false);
    InputScript toRight;
    toRight.MoveTo(horizontal, right.x, right.y)
        .LeftDown()
        .MoveTo(horizontal, (right.x + bar.right) / 2, right.y)
        .MoveTo(horizontal, bar.right + 20, right.y)
        .LeftUp()
        .WaitUntil([&] { return Position(horizontal) == Last(horizontal); },
                   "the thumb at the right end of its bar");
    ASSERT_TRUE(toRight.Run()) << toRight.failure();
    const int side = WaitForEdge(false, client.bottom / 2);
    EXPECT_GT(side, client.right / 2) << "the sheet's right side is not on screen";
    EXPECT_LT(side, client.right - 1);

    // And back to the top: the sheet's top edge, the surround above it.
    GetClientRect(vertical, &bar);
    const POINT up = Thumb(vertical, true);
    InputScript toTop;
    toTop.MoveTo(vertical, up.x, up.y)
        .LeftDown()
        .MoveTo(vertical, up.x, up.y / 2)
        .MoveTo(vertical, up.x, -20)
        .LeftUp()
        .WaitUntil([&] { return Position(vertical) == 0; }, "the thumb at the top of its bar");
    ASSERT_TRUE(toTop.Run()) << toTop.failure();
    testing_support::PumpUntil([&] {
        ScreenImage image;
        if (!image.Capture(plan_)) return false;
        const COLORREF surround = GetSysColor(COLOR_BTNSHADOW);
        return image.Colour(across, 0) == surround && image.Colour(across, client.bottom / 2) != surround;
    });
    ScreenImage image;
    ASSERT_TRUE(image.Capture(plan_));
    EXPECT_EQ(image.Colour(across, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_NE(image.Colour(across, client.bottom / 2), GetSysColor(COLOR_BTNSHADOW));
}

}  // namespace
