// The plan surface: background, lot with its grey surround, line and dot
// grids centred on the lot, the sheet's objects, and the scroll bars.
#include "plan/plan_fixture.h"

using namespace plan_testing;

namespace {

const COLORREF kGrid = RGB(168, 176, 200);
const COLORREF kGrey = RGB(128, 128, 128);

// The sheet painted into a 400 x 300 DIB whose logical origin puts the
// plan's 0, 0 in its middle; a popup of the same size stands in for the
// plan window (its client area decides the surround).
class PaintingTest : public PlanFixture {
protected:
    void SetUp() override
    {
        PlanFixture::SetUp();
        surface_ = MakeOwnDCWindow(400, 300);
        ASSERT_NE(surface_, nullptr);
        savedPlan_ = gPlanWindow;
        gPlanWindow = surface_;
        gViewEye[1] = 0.0f;
        // Spacings of 30 inches are 60 page units at the default plan scale.
        settings_->gridSpacingX = 30.0f;
        settings_->gridSpacingZ = 30.0f;
        SetLot(-100, -150, 100, 150);
        settings_->gridVisible = 1;
        settings_->planDisplayFlag = 1;
        settings_->gridStyle = 1;
    }
    void TearDown() override
    {
        gPlanWindow = savedPlan_;
        if (surface_) DestroyWindow(surface_);
        PlanFixture::TearDown();
    }
    void SetLot(float top, float left, float bottom, float right)
    {
        settings_->lotRect[kBoxTop] = top;
        settings_->lotRect[kBoxLeft] = left;
        settings_->lotRect[kBoxBottom] = bottom;
        settings_->lotRect[kBoxRight] = right;
    }
    void Paint(DibCanvas& canvas, DrawMode mode = kDrawAll)
    {
        SetWindowOrgEx(canvas.dc(), -200, -150, nullptr);
        RECT area = { -200, -150, 200, 150 };
        PaintPlanView(canvas.dc(), &area, mode);
    }
    Recording PaintRecorded(DrawMode mode = kDrawAll)
    {
        EmfRecorder emf;
        RECT area = { -200, -150, 200, 150 };
        PaintPlanView(emf.dc(), &area, mode);
        return emf.Finish();
    }
    COLORREF Background() const { return Colour16(settings_->backgroundColor); }

    HWND surface_ = nullptr;
    HWND savedPlan_ = nullptr;
};

TEST_F(PaintingTest, ALineGridIsCentredOnTheLotInsideItsGreySurround)
{
    DibCanvas canvas(400, 300);
    Paint(canvas);
    // Columns pass through the lot's centre and every 60 units from it
    // (negative coordinates round toward zero: -120 lands on -119).
    EXPECT_EQ(canvas.At(200, 170), kGrid);
    EXPECT_EQ(canvas.At(260, 170), kGrid);
    EXPECT_EQ(canvas.At(81, 170), kGrid);
    EXPECT_EQ(canvas.At(230, 170), Background());
    // Rows too: the lot is 200 high, so rows at -60, 0 and 60.
    EXPECT_EQ(canvas.At(110, 150), kGrid);
    EXPECT_EQ(canvas.At(110, 91), kGrid);
    EXPECT_EQ(canvas.At(110, 120), Background());
    // The surround: above, below, left and right of the lot.
    EXPECT_EQ(canvas.At(200, 20), kGrey);
    EXPECT_EQ(canvas.At(200, 280), kGrey);
    EXPECT_EQ(canvas.At(20, 150), kGrey);
    EXPECT_EQ(canvas.At(380, 150), kGrey);
    EXPECT_EQ(canvas.At(50, 49), kGrey);
    EXPECT_EQ(canvas.At(52, 52), Background());
}

TEST_F(PaintingTest, AWholeNumberOfSpacingsDrawsNoExtraEdgeLines)
{
    // 300 x 240 at 60: offsets 30 and 0.
    SetLot(-120, -150, 120, 150);
    Recording r = PaintRecorded();
    std::vector<Stroke> grid = StrokesIn(r, kGrid);
    // Rows -120 .. 120 (five, the edges among them); columns -120 .. 120
    // (five) and the two edge columns the offset adds.
    EXPECT_EQ(grid.size(), 12u);
    // The border under them in black.
    EXPECT_EQ(StrokesIn(r, RGB(0, 0, 0)).size(), 4u);
}

TEST_F(PaintingTest, WithoutTheViewPlaneOnlyTheBackgroundIsFilled)
{
    settings_->planDisplayFlag = 0;
    DibCanvas canvas(400, 300);
    canvas.Clear(RGB(1, 2, 3));
    Paint(canvas);
    EXPECT_EQ(canvas.Count(Background()), 400 * 300);
}

TEST_F(PaintingTest, TheWholeWord1024KeepsWhatTheContextShows)
{
    DibCanvas canvas(400, 300);
    canvas.Clear(RGB(1, 2, 3));
    Paint(canvas, kDrawKeepBackground);
    EXPECT_EQ(canvas.At(230, 170), RGB(1, 2, 3));
    EXPECT_EQ(canvas.At(200, 170), kGrid);
    Paint(canvas, kDrawKeepBackground | kDrawAll);
    EXPECT_EQ(canvas.At(230, 170), Background());
}

TEST_F(PaintingTest, WithoutTheGridThePlainBackgroundFillsTheSurroundInTheShadowColour)
{
    settings_->gridVisible = 0;
    DibCanvas canvas(400, 300);
    Paint(canvas);
    EXPECT_EQ(canvas.At(20, 20), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.At(200, 170), Background());
}

TEST_F(PaintingTest, TheDotGridSkipsDotsOffTheWindowOnScreenButNotWhileRecording)
{
    settings_->gridStyle = 2;
    SetLot(-600, -600, 600, 600);
    // 1200 across at 60: offsets 0, 21 x 21 dots, each two strokes.
    Recording screen = PaintRecorded();
    size_t shown = StrokesIn(screen, kGrid).size();
    EXPECT_GT(shown, 0u);
    EXPECT_LT(shown, 2u * 21 * 21);

    EmfRecorder page;
    gRecordingMetafile = 1;
    gOutputDC = page.dc();
    RECT area = { -200, -150, 200, 150 };
    PaintPlanView(page.dc(), &area, kDrawAll);
    Recording recorded = page.Finish();
    // Every dot, and the lot border in the grid pen.
    EXPECT_EQ(StrokesIn(recorded, kGrid).size(), 2u * 21 * 21 + 4u);

    // No grey surround on paper.
    DibCanvas canvas(400, 300);
    gOutputDC = canvas.dc();
    SetLot(-100, -150, 100, 150);
    Paint(canvas);
    gRecordingMetafile = 0;
    gOutputDC = nullptr;
    EXPECT_EQ(canvas.Count(kGrey), 0);
    EXPECT_EQ(canvas.At(20, 20), Background());
}

TEST_F(PaintingTest, ASpacingThatIsNotPositiveOrUnderOneUnitDrawsNoGrid)
{
    const float spacings[] = { 0.0f, -30.0f, 0.0001f, NAN };
    for (int style = 1; style <= 2; style++) {
        settings_->gridStyle = (int16_t)style;
        for (float spacing : spacings) {
            settings_->gridSpacingX = spacing;
            settings_->gridSpacingZ = spacing;
            Recording r = PaintRecorded();
            EXPECT_TRUE(StrokesIn(r, kGrid).size() <= 4u) << spacing;
        }
    }
    // Half a unit apart after zooming is still too close.
    settings_->gridSpacingX = settings_->gridSpacingZ = 1.0f;
    settings_->viewZoom = 0.2f;
    settings_->gridStyle = 1;
    EXPECT_TRUE(StrokesIn(PaintRecorded(), kGrid).empty());
}

TEST_F(PaintingTest, TheSheetsObjectsArePaintedUnderTheSheetsPlan)
{
    FloorLayer* floor = AddFloor();
    design_->workingFloor = floor;
    settings_->shownPlans = kPlanFloor;
    settings_->workingPlans = kPlanFloor;
    SheetObject(kKindOpenPolyline, 0, floor, { { -50, 30 }, { 50, 30 } });
    DibCanvas canvas(400, 300);
    Paint(canvas);
    EXPECT_EQ(canvas.At(220, 180), Foreground());
    EXPECT_EQ(settings_->shownPlans, kPlanLayoutSheet);
    EXPECT_EQ(settings_->workingPlans, kPlanLayoutSheet);
}

TEST_F(PaintingTest, ScrollBarsCoverTheWholeZoomedSheetAndALotThatFitsIsCentred)
{
    HWND horizontal = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | SBS_HORZ, 0, 0, 100, 10,
                                      surface_, nullptr, nullptr, nullptr);
    HWND vertical = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | SBS_VERT, 0, 0, 10, 100,
                                    surface_, nullptr, nullptr, nullptr);
    ASSERT_TRUE(horizontal && vertical);
    auto setOrigin = [&](int x, int y) {
        HDC dc = GetDC(surface_);
        SetWindowOrgEx(dc, x, y, nullptr);
        ReleaseDC(surface_, dc);
    };
    auto origin = [&] {
        POINT o{};
        HDC dc = GetDC(surface_);
        GetWindowOrgEx(dc, &o);
        ReleaseDC(surface_, dc);
        return o;
    };
    auto high = [](HWND bar) {
        int low = -1, top = -1;
        GetScrollRange(bar, SB_CTL, &low, &top);
        EXPECT_EQ(low, 0);
        return top;
    };

    // At zoom 0.5 the lot (150 x 100) with its margin of 36 on every side
    // fits the 400 x 300 window: no range, and the lot is centred.
    settings_->viewZoom = 0.5f;
    setOrigin(37, 12);
    UpdatePlanScrollBars(horizontal, vertical);
    EXPECT_EQ(high(horizontal), 0);
    EXPECT_EQ(high(vertical), 0);
    EXPECT_EQ(GetScrollPos(horizontal, SB_CTL), 0);
    EXPECT_EQ(origin().x, -200);
    EXPECT_EQ(origin().y, -150);

    // At zoom 1 the sheet runs from -222 to 222 across (-150 to 150 and the
    // margin of 72) and from -172 to 172 down: the ranges are that less the
    // window. Either end of a bar shows that edge
    // of the lot inside the window; an origin beyond an end is brought back.
    settings_->viewZoom = 1.0f;
    const struct {
        int x, y;                   // the origin before
        int positionX, positionY;
    } cases[] = {
        { -200, -150, 22, 22 },
        { -5000, -5000, 0, 0 },
        { 5000, 5000, 44, 44 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        setOrigin(c.x, c.y);
        UpdatePlanScrollBars(horizontal, vertical);
        EXPECT_EQ(high(horizontal), 444 - 400);
        EXPECT_EQ(high(vertical), 344 - 300);
        EXPECT_EQ(GetScrollPos(horizontal, SB_CTL), c.positionX);
        EXPECT_EQ(GetScrollPos(vertical, SB_CTL), c.positionY);
        const POINT o = origin();
        EXPECT_EQ(o.x, -222 + c.positionX);
        EXPECT_EQ(o.y, -172 + c.positionY);
        // The lot's four edges in device units, all within the window.
        for (int edge : { -150 - o.x, 150 - o.x }) EXPECT_TRUE(edge > 0 && edge < 400) << edge;
        for (int edge : { -100 - o.y, 100 - o.y }) EXPECT_TRUE(edge > 0 && edge < 300) << edge;
    }
}

TEST_F(PaintingTest, AScrollBarIsDrawnAgainWithTheNextPaintOnlyWhenItsFiguresChange)
{
    // A shown parent, so that a bar can have something to draw.
    HWND parent = MakeOwnDCWindow(400, 300, WS_POPUP | WS_VISIBLE, 0, 0);
    ASSERT_NE(parent, nullptr);
    struct Destroy {
        HWND window;
        ~Destroy() { DestroyWindow(window); }
    } destroy{ parent };
    HWND horizontal = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0,
                                      280, 380, 20, parent, nullptr, nullptr, nullptr);
    HWND vertical = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 380,
                                    0, 20, 280, parent, nullptr, nullptr, nullptr);
    ASSERT_TRUE(horizontal && vertical);
    UpdateWindow(parent);
    auto pending = [](HWND bar) { return GetUpdateRect(bar, nullptr, FALSE) != 0; };
    ASSERT_FALSE(pending(horizontal));
    ASSERT_FALSE(pending(vertical));

    // At zoom 1 the bars get ranges and positions: both wait for the next
    // paint, with their new figures already in place.
    settings_->viewZoom = 1.0f;
    HDC dc = GetDC(surface_);
    SetWindowOrgEx(dc, -200, -150, nullptr);
    ReleaseDC(surface_, dc);
    UpdatePlanScrollBars(horizontal, vertical);
    EXPECT_TRUE(pending(horizontal));
    EXPECT_TRUE(pending(vertical));
    int low = -1, high = -1;
    GetScrollRange(horizontal, SB_CTL, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 444 - 400);
    EXPECT_EQ(GetScrollPos(horizontal, SB_CTL), 22);
    EXPECT_EQ(GetScrollPos(vertical, SB_CTL), 22);
    UpdateWindow(parent);
    EXPECT_FALSE(pending(horizontal));
    EXPECT_FALSE(pending(vertical));

    // The same figures again: nothing to draw.
    UpdatePlanScrollBars(horizontal, vertical);
    EXPECT_FALSE(pending(horizontal));
    EXPECT_FALSE(pending(vertical));

    // Only the range changes (the zoom halves it to none): drawn again too.
    settings_->viewZoom = 0.5f;
    UpdatePlanScrollBars(horizontal, vertical);
    EXPECT_TRUE(pending(horizontal));
    EXPECT_TRUE(pending(vertical));
    GetScrollRange(vertical, SB_CTL, &low, &high);
    EXPECT_EQ(high, 0);
    EXPECT_EQ(GetScrollPos(vertical, SB_CTL), 0);
}

// A polyline's points gathered segment by segment: each segment adds its
// projected end, and its start too when the device range cut it; a
// segment wholly outside adds nothing, and nothing is written past the
// array's room.
TEST_F(PaintingTest, ProjectedSegmentPointsFollowTheDeviceRange)
{
    struct Case {
        const char* name;
        float start[3], end[3];
        std::vector<int32_t> added;
    } cases[] = {
        { "inside", { 10, 0, 20 }, { 30, 0, 40 }, { 30, 40 } },
        // Rounding adds 0.5 and truncates toward zero: -30000 becomes -29999.
        { "start cut", { -50000, 0, 0 }, { 100, 0, 0 }, { -29999, 0, 100, 0 } },
        { "end cut", { 0, 0, 0 }, { 60000, 0, 0 }, { 30000, 0 } },
        { "both cut", { -40000, 0, 10 }, { 40000, 0, 10 }, { -29999, 10, 30000, 10 } },
        { "wholly outside", { 40000, 0, 0 }, { 50000, 0, 10 }, {} },
        { "beside the range", { 31000, 0, -50000 }, { 31000, 0, 50000 }, {} },
    };
    int32_t points[16] = {};
    int32_t bytes = 8;   // one point already in place
    for (const Case& c : cases) {
        const int32_t before = bytes;
        std::fill(std::begin(points) + bytes / 4, std::end(points), 77);
        const int added = AppendProjectedSegmentPoints(points, 8, c.start, c.end, &bytes);
        EXPECT_EQ(added, (int)c.added.size() / 2) << c.name;
        EXPECT_EQ(bytes, before + 8 * added) << c.name;
        std::vector<int32_t> written(points + before / 4, points + bytes / 4);
        EXPECT_EQ(written, c.added) << c.name;
        EXPECT_EQ(points[bytes / 4], 77) << c.name;
    }
    // Seven points are in place: a start cut (two points) no longer fits in
    // eight, one end still does.
    ASSERT_EQ(bytes, 8 * 7);
    const float outside[3] = { -50000, 0, 0 }, inside[3] = { 5, 0, 6 };
    EXPECT_EQ(AppendProjectedSegmentPoints(points, 8, outside, inside, &bytes), 0);
    EXPECT_EQ(bytes, 8 * 7);
    EXPECT_EQ(AppendProjectedSegmentPoints(points, 8, inside, inside, &bytes), 1);
    EXPECT_EQ(AppendProjectedSegmentPoints(points, 8, inside, inside, &bytes), 0);
    EXPECT_EQ(bytes, 8 * 8);
    // The view's zoom applies.
    settings_->viewZoom = 2.0f;
    bytes = 0;
    EXPECT_EQ(AppendProjectedSegmentPoints(points, 8, inside, inside, &bytes), 1);
    EXPECT_EQ(points[0], 10);
    EXPECT_EQ(points[1], 12);
    EXPECT_EQ(AppendProjectedSegmentPoints(nullptr, 8, inside, inside, &bytes), 0);
}

}  // namespace
