// The drawing primitives: dashes that keep their phase round corners, arcs
// between compass bearings, pen widths, the symbol line's routes, the
// cursor counter and the small rectangle helpers.
#include "plan/plan_fixture.h"

#include "elements/elements.h"
#include "support/testing.h"

using namespace plan_testing;

namespace {

class PrimitivesTest : public PlanFixture {
protected:
    void SetUp() override
    {
        PlanFixture::SetUp();
        // The base fixture leaves this coordinate of the eye alone, so it is set here after the
        // base SetUp.
        gViewEye[1] = 0.0f;
    }
};

TEST_F(PrimitivesTest, ADashContinuesRoundACorner)
{
    LinePattern pattern{};
    BuildLinePattern(7, &pattern, 1.0f);
    // Pieces take turns, a dash at even indexes and a gap at odd ones. The four add up to 79
    // units: 60, 6, 7 and 6.
    ASSERT_EQ(pattern.pieceCount, 4);
    EXPECT_EQ(pattern.pieces[0], 60.0f);
    EXPECT_EQ(pattern.pieces[1], 6.0f);
    EmfRecorder emf;
    DrawPatternedLine(emf.dc(), 0, 0, 40, 0, &pattern, 0);
    // The pattern object carries the phase from call to call: the first line used 40 of the
    // 60-unit dash, and with 1 as its last argument this call goes on from there.
    DrawPatternedLine(emf.dc(), 40, 0, 40, 100, &pattern, 1);
    Recording r = emf.Finish();
    ASSERT_GE(r.strokes.size(), 4u);
    // The 60-unit dash begun 40 units before the corner ends 20 after it,
    // then a gap of 6, a dash of 7, a gap of 6 and the next long dash.
    EXPECT_TRUE(HasStroke(r, 0, 0, 40, 0));
    EXPECT_TRUE(HasStroke(r, 40, 0, 40, 20));
    EXPECT_TRUE(HasStroke(r, 40, 26, 40, 33));
    EXPECT_TRUE(HasStroke(r, 40, 39, 40, 99));
    // The walk stopped 1 unit into the gap after that dash.
    EXPECT_EQ(pattern.index, 1);
    // The long dash ended at 99 and the line at 100, so 1 unit of the gap at index 1 is used up.
    EXPECT_NEAR(pattern.used, 1.0f, 0.01f);
}

TEST_F(PrimitivesTest, PatternPiecesWidenTheirGapsWithThePenAndFollowTheZoom)
{
    struct Case {
        // A style with its pen width and view zoom, then the number of pieces and the lengths
        // expected; pieces beyond the count are not compared.
        int16_t style;
        float width;
        float zoom;
        int count;
        float pieces[6];
    } cases[] = {
        { 8, 1.0f, 1.0f, 6, { 60, 6, 7, 6, 7, 6 } },
        { 9, 1.0f, 1.0f, 2, { 20, 6 } },
        { 11, 8.0f, 1.0f, 4, { 8, 18, 8, 36 } },
        { 13, 1.0f, 2.0f, 2, { 4, 12 } },
        { 14, 0.5f, 1.0f, 4, { 60, 6, 2, 6 } },
    };
    for (const Case& c : cases) {
        settings_->viewZoom = c.zoom;
        LinePattern p{};
        // A position left over from an earlier walk: building a pattern has to set both back to
        // the start.
        p.index = 3;
        p.used = 5.0f;
        BuildLinePattern(c.style, &p, c.width);
        EXPECT_EQ(p.pieceCount, c.count) << c.style;
        EXPECT_EQ(p.index, 0);
        EXPECT_EQ(p.used, 0.0f);
        for (int i = 0; i < c.count; i++) EXPECT_FLOAT_EQ(p.pieces[i], c.pieces[i]) << c.style;
    }
    LinePattern untouched{};
    untouched.pieceCount = 2;
    untouched.pieces[0] = 5.0f;
    // Style 6 has no pattern to build here, and the piece already in the caller's structure stays
    // as it was.
    BuildLinePattern(6, &untouched, 1.0f);
    EXPECT_EQ(untouched.pieces[0], 5.0f);
}

TEST_F(PrimitivesTest, APatternOfEmptyPiecesEndsItsWalk)
{
    // All four pieces have length zero, so stepping through them never moves along the line. The
    // call has to notice this and return; otherwise the test would not end.
    LinePattern pattern{};
    pattern.pieceCount = 4;
    EmfRecorder emf;
    DrawPatternedLine(emf.dc(), 0, 0, 100, 0, &pattern, 0);
    EXPECT_TRUE(emf.Finish().strokes.empty());
}

TEST_F(PrimitivesTest, AnArcRunsClockwiseFromItsStartBearingAndIsLeftOutWhenItsRadialsMeet)
{
    EmfRecorder emf;
    gRecordingMetafile = 1;
    // DrawArcInRect takes no context of its own, so while recording its output is found through
    // gOutputDC.
    gOutputDC = emf.dc();
    RECT square = { 0, 0, 100, 100 };
    DrawArcInRect(&square, 0, 90);
    RECT wide = { 0, 0, 200, 100 };
    DrawArcInRect(&wide, 90, -90);
    // A sweep of 0 and one of 360 both bring the end radial back onto the start. GDI's Arc draws a
    // whole ellipse when its radials coincide, so neither call may leave a record.
    DrawArcInRect(&square, 45, 0);
    DrawArcInRect(&square, 30, 360);
    Recording r = emf.Finish();
    ASSERT_EQ(r.arcs.size(), 2u);
    // Up (0) to right (90) clockwise is, for GDI, counter-clockwise from
    // the right radial to the top one.
    EXPECT_EQ(r.arcs[0].ptlStart.x, 150);
    // The radial points lie a full side away from the centre, not on the curve: from 50, 50 the
    // right one is 50 + 100 = 150 and the top one 50 - 100 = -50 before rounding.
    EXPECT_EQ(r.arcs[0].ptlStart.y, 50);
    // -50 rounds to -49: + 0.5, truncated toward zero.
    EXPECT_EQ(r.arcs[0].ptlEnd.x, 50);
    EXPECT_EQ(r.arcs[0].ptlEnd.y, -49);
    // A negative sweep gives the radials the other way round; the short
    // side scales the radial across it.
    EXPECT_EQ(r.arcs[1].ptlStart.x, 300);
    // In the wide rectangle the centre is 100, 50. The right radial is 200 away at 300 and the top
    // one 100 away at -50, so each axis follows its own side.
    EXPECT_EQ(r.arcs[1].ptlStart.y, 50);
    EXPECT_EQ(r.arcs[1].ptlEnd.x, 100);
    EXPECT_EQ(r.arcs[1].ptlEnd.y, -49);
}

TEST_F(PrimitivesTest, LineWidthsInPixels)
{
    struct Case {
        float width;
        float zoom;
        // Whether the view zoom counts: 2.6 at zoom 2 gives 5.2 and so 5 pixels with it, but 3
        // without it.
        uint8_t zoomed;
        uint8_t recording;
        float scale;
        int16_t pixels;
    } cases[] = {
        { -0.05f, 1, 1, 0, 1, 0 }, { -0.5f, 1, 1, 0, 1, 1 }, { 0.3f, 1, 1, 0, 1, 1 },
        { 0.0f, 1, 1, 0, 1, 0 },   { 2.6f, 1, 0, 0, 1, 3 },  { 2.6f, 2, 1, 0, 1, 5 },
        { 2.6f, 2, 0, 0, 1, 3 },   { 3.0f, 1, 0, 1, 2, 6 },
    };
    DesignObject o{};
    // A small width does not vanish by rounding: 0.3 still gives 1 pixel, and so does -0.5, while
    // 0 and -0.05 give 0. While recording, the metafile scale multiplies the width, 3.0 at scale 2
    // giving 6.
    for (const Case& c : cases) {
        o.lineWidth = c.width;
        settings_->viewZoom = c.zoom;
        gRecordingMetafile = c.recording;
        gMetafileScaleX = c.scale;
        EXPECT_EQ(LineWidthInPixels(&o, c.zoomed), c.pixels) << c.width;
    }
    gRecordingMetafile = 0;
    // Without an object the width is one pixel.
    EXPECT_EQ(LineWidthInPixels(nullptr, 1), 1);

    // The 7s show whether the offsets are written at all. A width of 1 leaves them alone; a width
    // of 5 gives -2, half the width rounded down and negated.
    int16_t a = 7, b = 7;
    HalfOffsets(1, &a, &b);
    EXPECT_EQ(a, 7);
    HalfOffsets(5, &a, &b);
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, -2);
}

TEST_F(PrimitivesTest, DeviceRoundingTruncatesTowardZeroAfterAddingAHalf)
{
    // Traced: -2.7 + 0.5 = -2.2 gives -2, 2.5 + 0.5 gives 3, and -0.6 + 0.5 = -0.1 gives 0. A
    // value too large is held at 32767, and one that is not a number becomes 0.
    EXPECT_EQ(RoundToDevice(-2.7f), -2);
    EXPECT_EQ(RoundToDevice(2.5f), 3);
    EXPECT_EQ(RoundToDevice(-0.6f), 0);
    EXPECT_EQ(RoundToDevice(1e9f), 32767);
    EXPECT_EQ(RoundToDevice(NAN), 0);
}

TEST_F(PrimitivesTest, TheSymbolLineGoesToTheRecordingOrTheExportsUnclipped)
{
    testing_support::TempDir dir;
    std::string path = dir.file("symbol.dxf");
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    gExportFile = file;
    gExportMode = 2;

    EmfRecorder page;
    gRecordingMetafile = 1;
    gMetafileScaleX = 2.0f;
    gMetafileScaleY = 2.0f;
    gDxfLines3D = 1;
    // The far end, 40000, lies beyond the 32767 that device rounding allows, so the exported
    // figure shows whether the line was clipped on its way to the file.
    DrawSymbolLine(page.dc(), 10, 20, 40000, 20);
    gRecordingMetafile = 0;
    gDxfLines3D = 0;
    gDxfLines2D = 1;
    EmfRecorder screen;
    // With recording off and the 2D export on, the line belongs to the file alone; the screen
    // recording has to stay empty.
    DrawSymbolLine(screen.dc(), 1, 2, 3, 4);
    gDxfLines2D = 0;
    // The file was opened without sharing, so it has to be closed before it can be read back.
    CloseHandle(file);

    Recording r = page.Finish();
    ASSERT_EQ(r.strokes.size(), 1u);
    // The page gets scaled coordinates, 10 * 2 = 20 across and 20 * 2 = 40 down, while the file
    // keeps the unscaled 40000.
    EXPECT_EQ(r.strokes[0].x1, 20);
    EXPECT_EQ(r.strokes[0].y2, 40);
    EXPECT_TRUE(screen.Finish().strokes.empty());
    std::vector<uint8_t> bytes = testing_support::ReadFileBytes(path);
    std::string text(bytes.begin(), bytes.end());
    // The 3D entity of the recorded line, then the 2D one of the other.
    size_t first = text.find("LINE");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find("11\r\n40000.0000"), std::string::npos);
    EXPECT_NE(text.find("LINE", first + 1), std::string::npos);
    // Group codes 11 and 21 are the x and y of a DXF line's end point. DXF's y runs upward, so the
    // plan's 4 is written as -4.
    EXPECT_NE(text.find("21\r\n-4.0000"), std::string::npos);
}

TEST_F(PrimitivesTest, TheStairArrowHeadPointsBackAlongItsLine)
{
    EmfRecorder emf;
    DrawStairArrow(emf.dc(), nullptr, 100, 100, 0, 100);
    Recording r = emf.Finish();
    ASSERT_EQ(r.strokes.size(), 2u);
    for (const Stroke& s : r.strokes) {
        EXPECT_EQ(s.x1, 100);
        EXPECT_EQ(s.y1, 100);
        // 50 units at 25 degrees off the line back towards B.
        EXPECT_EQ(s.x2, RoundToDevice(100.0f - 50.0f * cosf(25.0f * 0.017453292f)));
        EXPECT_EQ(abs(s.y2 - 100), (int)(50.0f * sinf(25.0f * 0.017453292f) + 0.5f));
    }
    // Different ends put one stroke on each side of the line.
    EXPECT_NE(r.strokes[0].y2, r.strokes[1].y2);

    // While printing, the strokes go to the page scaled, not to the screen.
    EmfRecorder page, screen;
    gRecordingMetafile = 1;
    gOutputDC = page.dc();
    gMetafileScaleX = 2.0f;
    gMetafileScaleY = 3.0f;
    DrawStairArrow(screen.dc(), nullptr, 100, 100, 0, 100);
    gRecordingMetafile = 0;
    EXPECT_TRUE(screen.Finish().strokes.empty());
    Recording printed = page.Finish();
    ASSERT_EQ(printed.strokes.size(), 2u);
    for (size_t i = 0; i < 2; i++) {
        EXPECT_EQ(printed.strokes[i].x1, 200);
        EXPECT_EQ(printed.strokes[i].y1, 300);
        // The scale is applied before rounding: 2 * 54.68 gives 109, where doubling the rounded 55
        // would give 110.
        EXPECT_EQ(printed.strokes[i].x2,
                  RoundToDevice(2.0f * (100.0f - 50.0f * cosf(25.0f * 0.017453292f))));
    }
    // The two ends lie evenly about the line at y = 300, 237 + 363 here, so their sum is twice
    // 300.
    EXPECT_EQ(printed.strokes[0].y2 + printed.strokes[1].y2, 600);
}

TEST(UprightQuad, FillsThePixelsOfItsPolygonAndLeavesEveryOtherQuadToThePolygon)
{
    HBRUSH brush = CreateSolidBrush(RGB(20, 160, 40));
    ASSERT_NE(brush, nullptr);
    // The polygon with no outline, as the callers draw it otherwise.
    auto polygon = [brush](DibCanvas& canvas, const POINT* corners) {
        // With the null pen just the interior is filled. The old objects are selected again
        // afterwards, so the brush is free to be deleted at the end.
        HGDIOBJ oldPen = SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
        HGDIOBJ oldBrush = SelectObject(canvas.dc(), brush);
        Polygon(canvas.dc(), corners, 4);
        SelectObject(canvas.dc(), oldBrush);
        SelectObject(canvas.dc(), oldPen);
    };
    // Upright boxes both ways round, from each corner, partly off the
    // canvas, one pixel wide and empty.
    const RECT boxes[] = { { 5, 7, 31, 19 }, { 30, 2, 12, 25 }, { -6, -4, 9, 11 },
                           { 40, 30, 52, 47 }, { 20, 20, 21, 29 }, { 8, 9, 8, 30 },
                           { 3, 14, 40, 14 } };
    for (const RECT& b : boxes) {
        const POINT ways[2][4] = {
            { { b.left, b.top }, { b.right, b.top }, { b.right, b.bottom }, { b.left, b.bottom } },
            { { b.left, b.top }, { b.left, b.bottom }, { b.right, b.bottom }, { b.right, b.top } }
        };
        for (const auto& way : ways) {
            // Two directions and four starting corners make eight orders of the same box, and each
            // must fill the same pixels.
            for (int first = 0; first < 4; first++) {
                POINT corners[4];
                for (int i = 0; i < 4; i++) corners[i] = way[(first + i) % 4];
                // Fresh canvases for each order, so an earlier fill cannot hide a missing pixel.
                DibCanvas fast(48, 40), drawn(48, 40);
                // True means the quad was dealt with, even when the box is empty and no pixel
                // changes.
                EXPECT_TRUE(FillUprightQuad(fast.dc(), corners, brush));
                polygon(drawn, corners);
                EXPECT_TRUE(fast.Pixels() == drawn.Pixels())
                    << b.left << "," << b.top << " - " << b.right << "," << b.bottom << " from "
                    << first;
            }
        }
    }

    // A turned quad, another mix, other units and a metafile are the
    // polygon's: nothing is drawn.
    const POINT turned[4] = { { 10, 5 }, { 30, 9 }, { 26, 29 }, { 6, 25 } };
    const POINT upright[4] = { { 10, 5 }, { 30, 5 }, { 30, 25 }, { 10, 25 } };
    DibCanvas canvas(48, 40);
    const std::vector<uint32_t> blank = canvas.Pixels();
    EXPECT_FALSE(FillUprightQuad(canvas.dc(), turned, brush));
    // One condition is changed at a time and put back before the next, so each refusal has a
    // single cause. This mix depends on the pixels already there, which a plain fill would
    // overwrite.
    SetROP2(canvas.dc(), R2_NOTXORPEN);
    EXPECT_FALSE(FillUprightQuad(canvas.dc(), upright, brush));
    SetROP2(canvas.dc(), R2_COPYPEN);
    SetMapMode(canvas.dc(), MM_LOENGLISH);
    EXPECT_FALSE(FillUprightQuad(canvas.dc(), upright, brush));
    SetMapMode(canvas.dc(), MM_TEXT);
    // Checked after all the refusals on this canvas: returning false must also mean that nothing
    // was drawn.
    EXPECT_TRUE(canvas.Pixels() == blank);
    HDC emf = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(emf, nullptr);
    EXPECT_FALSE(FillUprightQuad(emf, upright, brush));
    DeleteEnhMetaFile(CloseEnhMetaFile(emf));
    DeleteObject(brush);
}

TEST(CursorCounter, SetCursorShownReachesExactlyZeroOrMinusOne)
{
    // ShowCursor moves a counter by one, and the cursor shows while it is 0 or more. The calls
    // push it away from the target by several steps, so a single step back would not reach it.
    for (int i = 0; i < 3; i++) ShowCursor(FALSE);
    EXPECT_EQ(SetCursorShown(true), 0);
    for (int i = 0; i < 2; i++) ShowCursor(TRUE);
    EXPECT_EQ(SetCursorShown(false), -1);
    // Ends with the counter at 0, so the cursor is left shown.
    EXPECT_EQ(SetCursorShown(true), 0);
}

TEST(RectHelpers, NormalizeAreaAndLowEdges)
{
    RECT r{};
    // The corners come as x, y pairs in whatever order, and each axis is sorted by itself: 30 and
    // 10 change places while 5 and 25 stay.
    NormalizeRect(30, 5, 10, 25, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right, 30);
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.bottom, 25);
    EXPECT_TRUE(RectHasNoArea(nullptr));
    RECT point = { 4, 4, 4, 4 };
    RECT line = { 4, 4, 9, 4 };
    EXPECT_TRUE(RectHasNoArea(&point));
    // A rectangle counts as having no area when it has collapsed both ways. This one is 5 wide and
    // 0 high, and is still kept.
    EXPECT_FALSE(RectHasNoArea(&line));
    POINT corners[4] = { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };
    // The low edges move in by one, 0 to 1 on both axes, and the high edges stay at 10.
    ShrinkRectLowEdges(corners);
    EXPECT_EQ(corners[0].x, 1);
    EXPECT_EQ(corners[0].y, 1);
    EXPECT_EQ(corners[2].x, 10);
    EXPECT_EQ(corners[3].y, 10);
}

TEST_F(PrimitivesTest, ClipRectTestUsesTheZoomedBoxGrownByOne)
{
    DesignObject o{};
    o.kind = kKindClosedPolygon;
    float box[4] = { 10, 10, 20, 20 };
    memcpy(o.viewBox, box, sizeof box);
    // The box ends at 20 and grows to 21, so a clip starting at 21 still touches it and one
    // starting at 22 does not.
    RECT touching = { 21, 0, 30, 30 };
    RECT beyond = { 22, 0, 30, 30 };
    EXPECT_TRUE(IsObjectInClipRect(&o, &touching));
    EXPECT_FALSE(IsObjectInClipRect(&o, &beyond));
    settings_->viewZoom = 2.0f;
    // At zoom 2 the box runs from 20 to 40, which now reaches the clip that starts at 22.
    EXPECT_TRUE(IsObjectInClipRect(&o, &beyond));
    // An object of kind 104 passes whatever its box says, even with a clip far away from it; a
    // missing object never passes.
    o.kind = 104;
    RECT away = { 900, 900, 999, 999 };
    EXPECT_TRUE(IsObjectInClipRect(&o, &away));
    EXPECT_FALSE(IsObjectInClipRect(nullptr, &away));
}

}  // namespace
