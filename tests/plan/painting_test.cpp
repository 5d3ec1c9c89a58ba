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

TEST_F(PaintingTest, ScrollBarsFollowTheZoomedLotAndALotThatFitsIsCentred)
{
    HWND horizontal = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | SBS_HORZ, 0, 0, 100, 10,
                                      surface_, nullptr, nullptr, nullptr);
    HWND vertical = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | SBS_VERT, 0, 0, 10, 100,
                                    surface_, nullptr, nullptr, nullptr);
    ASSERT_TRUE(horizontal && vertical);
    HDC dc = GetDC(surface_);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    ReleaseDC(surface_, dc);

    // 300 x 200 at zoom 0.5 doubles to 300 x 200: narrower than the window.
    settings_->viewZoom = 0.5f;
    UpdatePlanScrollBars(horizontal, vertical);
    int low = -1, high = -1;
    GetScrollRange(horizontal, SB_CTL, &low, &high);
    EXPECT_EQ(high, 0);
    EXPECT_EQ(GetScrollPos(horizontal, SB_CTL), 0);
    POINT origin{};
    dc = GetDC(surface_);
    GetWindowOrgEx(dc, &origin);
    ReleaseDC(surface_, dc);
    EXPECT_EQ(origin.x, -200);
    EXPECT_EQ(origin.y, -150);

    // At zoom 1 the doubled lot is 598 x 398 (-150 rounds to -149): the
    // ranges are that less the window less 2.
    settings_->viewZoom = 1.0f;
    UpdatePlanScrollBars(horizontal, vertical);
    GetScrollRange(horizontal, SB_CTL, &low, &high);
    EXPECT_EQ(high, 598 - 398);
    GetScrollRange(vertical, SB_CTL, &low, &high);
    EXPECT_EQ(high, 398 - 298);
    EXPECT_EQ(GetScrollPos(horizontal, SB_CTL), -200 + 300);
    EXPECT_EQ(GetScrollPos(vertical, SB_CTL), -150 + 200);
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
