// Dimension lines, end marks and their length texts; plan labels, size
// labels and the text objects. Geometry of texts is taken from measured
// extents of the same font, never from fixed pixel counts; texts,
// reference points and escapements are read from metafile text records.
#include "plan/plan_fixture.h"

#include "app/app.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace plan_testing;

namespace {

struct TextExtent {
    int width;     // GetTextExtentPoint32A
    int ascent;
};

// The extent of a text in a font of the given height, measured on a
// screen-compatible context as the drawers measure.
TextExtent Measure(const LOGFONTA& base, LONG height, const char* text)
{
    LOGFONTA font = base;
    font.lfHeight = height;
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT made = CreateFontIndirectA(&font);
    HGDIOBJ old = SelectObject(dc, made);
    SIZE size{};
    GetTextExtentPoint32A(dc, text, (int)strlen(text), &size);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    DeleteObject(made);
    DeleteDC(dc);
    return { size.cx, metrics.tmAscent };
}

class TextTest : public LabelFixture {
protected:
    // A text object with its own font and text, four corners around (x, z).
    DesignObject* TextObject(int16_t kind, const char* text, LONG height, float x, float z)
    {
        DesignObject* o = MakeBlackObject(kind, 1);
        o->identifier = kLayoutSheetIdentifier;
        o->planMask = kPlanLayoutSheet;
        o->kindData = strdup(text);
        LOGFONTA* font = (LOGFONTA*)calloc(1, sizeof(LOGFONTA));
        font->lfHeight = height;
        strcpy(font->lfFaceName, "Arial");
        o->auxValue = (intptr_t)font;
        const float corners[4][2] = { { x - 10, z - 10 }, { x + 10, z - 10 }, { x + 10, z + 10 }, { x - 10, z + 10 } };
        for (const auto& c : corners) LinkPoint(o, c[0], 0, c[1]);
        return o;
    }
};

// ---- dimension lines ----------------------------------------------------------------------

TEST_F(TextTest, APlainDimensionLineLiesBesideItsPointsWithExtensionLinesMarksAndText)
{
    EmfRecorder emf;
    DrawDimensionLine(emf.dc(), 0, 0, 200, 0, 0, 0, 200, 0, 0, 5, 0, 0, 5, 0, nullptr);
    Recording r = emf.Finish();
    // Extension lines from 8 to 27 units off the points, the line at 20.
    EXPECT_TRUE(HasStroke(r, 0, 8, 0, 27));
    EXPECT_TRUE(HasStroke(r, 200, 8, 200, 27));
    EXPECT_TRUE(HasStroke(r, 0, 20, 200, 20));
    // Tick marks (+45) at both ends of the line.
    const float d = 9.0f * 0.70710678f;
    EXPECT_TRUE(HasStroke(r, RoundToDevice(d), RoundToDevice(20 - d), RoundToDevice(-d), RoundToDevice(20 + d)));
    EXPECT_TRUE(HasStroke(r, RoundToDevice(200 - d), RoundToDevice(20 + d), RoundToDevice(200 + d), RoundToDevice(20 - d)));
    // The length on a blanked box across the middle, glyphs centred on the
    // line.
    ASSERT_EQ(r.texts.size(), 1u);
    std::string text = Length(200);
    EXPECT_EQ(r.texts[0], text);
    TextExtent extent = Measure(settings_->textFont, -16, text.c_str());
    EXPECT_EQ(r.textPoints[0].x, 100);
    EXPECT_EQ(r.textPoints[0].y, 20 + extent.ascent / 2);
    EXPECT_EQ(r.textEscapements[0], 0);
    ASSERT_EQ(r.polygons.size(), 1u);
    int left = 1000, right = -1000;
    for (const POINT& p : r.polygons[0]) {
        left = std::min(left, (int)p.x);
        right = std::max(right, (int)p.x);
    }
    int hw = (extent.width + 2 + 4) / 2;
    EXPECT_NEAR(right - left, 2 * hw, 1);
    EXPECT_EQ(r.polygonBrushes[0].lbColor, Colour16(settings_->backgroundColor));
    EXPECT_EQ(r.polygonPens[0].lopnStyle, (UINT)PS_NULL);
}

TEST_F(TextTest, HiddenDimensionsHideOnlyThePlainLine)
{
    settings_->autoDimensions = 0;
    EmfRecorder plain, alt, live;
    DrawDimensionLine(plain.dc(), 0, 0, 200, 0, 0, 0, 200, 0, 0, 5, 0, 0, 5, 0, nullptr);
    DrawDimensionLineAlt(alt.dc(), 0, 0, 200, 0, 0, 0, 200, 0, 0, 5, 0, 0, 5, 0, nullptr);
    DrawDimensionLine(live.dc(), 0, 0, 200, 0, 0, 0, 200, 0, 0, 5, 1, 0, 5, 0, nullptr);
    EXPECT_TRUE(plain.Finish().strokes.empty());
    Recording a = alt.Finish();
    // On the points: extension lines across them, the line at the offset.
    EXPECT_TRUE(HasStroke(a, 0, -14, 0, 15) || HasStroke(a, 0, 15, 0, -14));
    EXPECT_TRUE(HasStroke(a, 0, 5, 200, 5));
    Recording l = live.Finish();
    EXPECT_FALSE(l.strokes.empty());
    for (const Stroke& s : l.strokes) {
        EXPECT_EQ(s.pen.lopnColor, RGB(0, 0, 255));
        EXPECT_EQ(s.rop, R2_NOTXORPEN);
    }
}

TEST_F(TextTest, AShortDimensionShowsOnlyItsText)
{
    EmfRecorder emf;
    DrawDimensionLine(emf.dc(), 0, 0, 60, 0, 0, 0, 60, 0, 0, 5, 0, 0, 5, 0, " R");
    Recording r = emf.Finish();
    EXPECT_TRUE(r.strokes.empty());
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_EQ(r.texts[0], Length(60) + " R");
    TextExtent extent = Measure(settings_->textFont, -16, r.texts[0].c_str());
    EXPECT_EQ(r.textPoints[0].y, 15 + extent.ascent / 2);
}

TEST_F(TextTest, LengthTextsReadLeftToRightAndTurnATenthWhilePrinting)
{
    struct Case {
        float bx, bz;
        LONG escapement;
    } cases[] = {
        { 200, 0, 0 },      // along +x
        { -200, 0, 3600 },  // right to left: flipped
        { 0, -200, 900 },   // up the page: 90 degrees, not flipped
        { 0, 200, 4500 },   // down: 270 degrees, flipped
    };
    for (const Case& c : cases) {
        EmfRecorder emf;
        DrawDimensionLine(emf.dc(), 0, 0, c.bx, c.bz, 0, 0, c.bx, c.bz, 0, 5, 0, 0, 5, 0, nullptr);
        Recording r = emf.Finish();
        ASSERT_EQ(r.textEscapements.size(), 1u);
        EXPECT_EQ(r.textEscapements[0], c.escapement) << c.bx << " " << c.bz;
    }
    EmfRecorder page;
    gRecordingMetafile = 1;
    gOutputDC = page.dc();
    DrawDimensionLine(page.dc(), 0, 0, 200, 0, 0, 0, 200, 0, 0, 5, 0, 0, 5, 0, nullptr);
    gRecordingMetafile = 0;
    Recording r = page.Finish();
    ASSERT_EQ(r.textEscapements.size(), 1u);
    EXPECT_EQ(r.textEscapements[0], 1);
}

TEST(FontHeights, ZoomedThenTruncatedAndNeverZero)
{
    testing_support::ScopedCurrentDesign design;
    struct Case {
        float height, zoom;
        LONG result;
    } cases[] = { { -16, 1, -16 }, { -16, 0.6f, -10 }, { -1, 0.2f, -1 }, { 0, 1, -1 }, { 20, 0.5f, 9 } };
    for (const Case& c : cases) {
        design.settings->viewZoom = c.zoom;
        EXPECT_EQ(ZoomedFontHeight(c.height), c.result) << c.height << " " << c.zoom;
    }
}

TEST_F(TextTest, ALiveDimensionDrawnTwiceLeavesThePlanAsItWas)
{
    HDC block = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 500, 500);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(block, bitmap);
    for (int form = 0; form < 2; form++) {
        gTextMeasureDC = form ? block : nullptr;
        DibCanvas canvas(400, 200);
        canvas.Clear(RGB(250, 240, 230));
        std::vector<uint32_t> before = canvas.Pixels();
        DrawDimensionLine(canvas.dc(), 50, 50, 300, 80, 50, 50, 300, 80, 1, 5, 1, 0, 5, 0, nullptr);
        EXPECT_NE(canvas.Pixels(), before) << form;
        EXPECT_EQ(GetROP2(canvas.dc()), R2_NOTXORPEN);
        DrawDimensionLine(canvas.dc(), 50, 50, 300, 80, 50, 50, 300, 80, 1, 5, 1, 0, 5, 0, nullptr);
        EXPECT_EQ(canvas.Pixels(), before) << form;

        DrawWallPreviewBand(canvas.dc(), 60, 100, 300, 100, 20, 0);
        EXPECT_NE(canvas.Pixels(), before);
        DrawWallPreviewBand(canvas.dc(), 60, 100, 300, 100, 20, 0);
        EXPECT_EQ(canvas.Pixels(), before) << "the band too, in the inverting mix";

        DrawElevationLabel(canvas.dc(), "Elev: 3'", 200, 150, 0);
        EXPECT_NE(canvas.Pixels(), before);
        DrawElevationLabel(canvas.dc(), "Elev: 3'", 200, 150, 0);
        EXPECT_EQ(canvas.Pixels(), before);
    }
    gTextMeasureDC = nullptr;
    SelectObject(block, old);
    DeleteObject(bitmap);
    DeleteDC(block);
}

// ---- end marks ------------------------------------------------------------------------------

TEST_F(TextTest, EndMarksDrawTheFirstShapeOfTheirWordAndAReversedOneItsLeader)
{
    DesignObject line{};
    line.kind = 102;
    const float d = 9.0f * 0.70710678f;
    auto tick = [&](const Recording& r) {
        return HasStroke(r, RoundToDevice(100 + d), RoundToDevice(100 - d), RoundToDevice(100 - d),
                         RoundToDevice(100 + d));
    };
    {
        EmfRecorder emf;
        DrawLineEndMarks(emf.dc(), &line, 100, 100, 200, 100, kEndMarkTickPlusBit | kEndMarkDotBit);
        Recording r = emf.Finish();
        EXPECT_EQ(r.strokes.size(), 1u);
        EXPECT_TRUE(tick(r));
    }
    {
        // Reversed: the same tick, and a leader of 36 beyond the end.
        EmfRecorder emf;
        DrawLineEndMarks(emf.dc(), &line, 100, 100, 200, 100, kEndMarkTickPlusBit | kEndMarkReversed);
        Recording r = emf.Finish();
        EXPECT_EQ(r.strokes.size(), 2u);
        EXPECT_TRUE(HasStroke(r, 100, 100, 64, 100));
    }
    {
        line.kind = kKindDimension103;
        EmfRecorder emf;
        DrawLineEndMarks(emf.dc(), &line, 100, 100, 200, 100, kEndMarkTickPlusBit | kEndMarkReversed);
        EXPECT_EQ(emf.Finish().strokes.size(), 1u);
    }
    {
        // A filled arrowhead in the symbol colour; a hollow one in white.
        EmfRecorder emf;
        DrawLineEndMarks(emf.dc(), &line, 100, 100, 200, 100, kEndMarkFilledArrowBit | kEndMarkOpenArrowBit);
        DrawLineEndMarks(emf.dc(), &line, 100, 100, 200, 100, kEndMarkHollowArrowBit);
        Recording r = emf.Finish();
        ASSERT_EQ(r.polygons.size(), 2u);
        EXPECT_EQ(r.polygons[0][0].x, 100);
        EXPECT_EQ(r.polygons[0][1].x, RoundToDevice(100 + 12 * cosf(0.2617994f)));
        EXPECT_EQ(r.polygonBrushes[0].lbColor, Foreground());
        EXPECT_EQ(r.polygonBrushes[1].lbColor, RGB(255, 255, 255));
        EXPECT_TRUE(r.strokes.empty());
    }
}

TEST_F(TextTest, DimensionEndMarkStylesFillInTheDesignColoursAndBlackOnPaper)
{
    {
        EmfRecorder emf;
        DrawDimensionEndMark(emf.dc(), 50, 50, 150, 50, kEndMarkFilledArrow, 0);
        DrawDimensionEndMark(emf.dc(), 50, 50, 150, 50, kEndMarkHollowArrow, 1);
        DrawDimensionEndMark(emf.dc(), 50, 50, 150, 50, kEndMarkOpenArrow, 0);
        DrawDimensionEndMark(emf.dc(), 50, 50, 150, 50, 5093, 0);
        Recording r = emf.Finish();
        ASSERT_EQ(r.polygons.size(), 2u);
        EXPECT_EQ(r.polygonBrushes[0].lbColor, Foreground());
        EXPECT_EQ(r.polygonBrushes[1].lbColor, Colour16(settings_->backgroundColor));
        EXPECT_EQ(r.strokes.size(), 2u);
    }
    EmfRecorder page;
    gRecordingMetafile = 1;
    gPrintInColor = 1;
    gOutputDC = page.dc();
    DrawDimensionEndMark(page.dc(), 50, 50, 150, 50, kEndMarkFilledArrow, 0);
    DrawDimensionEndMark(page.dc(), 50, 50, 150, 50, kEndMarkHollowArrow, 0);
    gRecordingMetafile = 0;
    Recording r = page.Finish();
    ASSERT_EQ(r.polygons.size(), 2u);
    EXPECT_EQ(r.polygonBrushes[0].lbColor, RGB(0, 0, 0)) << "black even in colour";
    EXPECT_EQ(r.polygonBrushes[1].lbColor, RGB(255, 255, 255));
}

// ---- labels and text objects -----------------------------------------------------------------

TEST_F(TextTest, APlanLabelSitsSixUnitsBelowItsPointInItsOwnDirection)
{
    EmfRecorder emf;
    DrawPlanLabel(emf.dc(), "DECK", 100, 50, 0);
    DrawPlanLabel(emf.dc(), "DECK", 100, 50, 90);
    Recording r = emf.Finish();
    ASSERT_EQ(r.texts.size(), 2u);
    EXPECT_EQ(r.texts[0], "DECK");
    EXPECT_EQ(r.textPoints[0].x, 100);
    EXPECT_EQ(r.textPoints[0].y, 56);
    EXPECT_EQ(r.textEscapements[0], 0);
    EXPECT_EQ(r.textPoints[1].x, 106);
    EXPECT_EQ(r.textPoints[1].y, 50);
    EXPECT_EQ(r.textEscapements[1], 900);
    EXPECT_EQ(r.textFonts[0].lfHeight, -16);
    EXPECT_EQ(std::wstring(r.textFonts[0].lfFaceName), L"Arial");

    EmfRecorder page;
    gRecordingMetafile = 1;
    gOutputDC = page.dc();
    gMetafileScaleX = gMetafileScaleY = 2.0f;
    DrawPlanLabel(page.dc(), "DECK", 100, 50, 0);
    gRecordingMetafile = 0;
    r = page.Finish();
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_EQ(r.textEscapements[0], 1) << "0.1 degrees on paper";
    EXPECT_EQ(r.textPoints[0].y, 112);
    EXPECT_EQ(r.textFonts[0].lfHeight, -32);
}

TEST_F(TextTest, WhileAPlanIsPaintedItsLastFontsStayMadeAndTheContextGetsItsOwnFontBack)
{
    EmfRecorder emf;
    HDC dc = emf.dc();
    const HGDIOBJ own = GetCurrentObject(dc, OBJ_FONT);
    LOGFONTA courier{};
    courier.lfHeight = -20;
    strcpy(courier.lfFaceName, "Courier New");
    HFONT other = CreateFontIndirectA(&courier);
    ASSERT_NE(other, nullptr);
    HGDIOBJ kept = nullptr, turned = nullptr;
    std::vector<HGDIOBJ> later;
    {
        PlanFontKeeping keeping(dc);
        DrawPlanLabel(dc, "DECK", 100, 50, 0);
        kept = GetCurrentObject(dc, OBJ_FONT);
        EXPECT_NE(kept, own);
        DrawPlanLabel(dc, "PORCH", 200, 50, 0);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), kept) << "the same font is not made again";
        DrawPlanLabel(dc, "STEPS", 300, 50, 90);
        turned = GetCurrentObject(dc, OBJ_FONT);
        EXPECT_NE(turned, kept);
        EXPECT_EQ(GetObjectType(kept), (DWORD)OBJ_FONT) << "the font before stays made";
        DrawPlanLabel(dc, "DOCK", 100, 60, 0);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), kept) << "and is selected again";

        // A font that other drawing selected over the kept one stays its own.
        const HGDIOBJ before = SelectObject(dc, other);
        EXPECT_EQ(before, kept);
        DrawPlanLabel(dc, "SHED", 100, 80, 0);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), other);
        SelectObject(dc, before);
        DrawPlanLabel(dc, "GATE", 100, 90, 90);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), turned);

        // Three more turns make five fonts: the one made first gives its
        // place to the last.
        ASSERT_EQ(PlanFontKeeping::kKeptFonts, 4);
        for (float degrees : { 30.0f, 45.0f, 60.0f }) {
            DrawPlanLabel(dc, "PATH", 150, 100, degrees);
            later.push_back(GetCurrentObject(dc, OBJ_FONT));
        }
        EXPECT_EQ(GetObjectType(kept), 0u);
        EXPECT_EQ(GetObjectType(turned), (DWORD)OBJ_FONT);
        for (HGDIOBJ font : later) EXPECT_EQ(GetObjectType(font), (DWORD)OBJ_FONT);
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), own);
    EXPECT_EQ(GetObjectType(turned), 0u);
    for (HGDIOBJ font : later) EXPECT_EQ(GetObjectType(font), 0u);
    EXPECT_EQ(GetObjectType(other), (DWORD)OBJ_FONT);
    DeleteObject(other);

    // Every text in its own font, as without the keeping.
    Recording r = emf.Finish();
    const std::vector<std::string> texts = { "DECK", "PORCH", "STEPS", "DOCK", "SHED",
                                             "GATE", "PATH", "PATH", "PATH" };
    ASSERT_EQ(r.texts, texts);
    const LONG escapements[] = { 0, 0, 900, 0, 0, 900, 300, 450, 600 };
    for (size_t i = 0; i < texts.size(); i++) {
        EXPECT_EQ(r.textEscapements[i], escapements[i]) << i;
        EXPECT_EQ(r.textFonts[i].lfHeight, -16) << i;
        EXPECT_EQ(std::wstring(r.textFonts[i].lfFaceName), L"Arial") << i;
    }
}

// A wall's chain as a plan draws it, along and across: dimensions in the
// text font with the size labels of openings (in half the default font)
// between them.
static std::vector<uint32_t> DrawnChains(bool keeping)
{
    DibCanvas canvas(420, 420);
    std::unique_ptr<PlanFontKeeping> scope(keeping ? new PlanFontKeeping(canvas.dc()) : nullptr);
    DoorWindowType window{};
    window.kind = kKindWindow;
    window.width = 36.0f;
    window.height = 48.0f;
    for (int i = 0; i < 3; i++) {
        const float y = 60.0f + 90.0f * i, x = 300.0f + 40.0f * i;
        DrawDimensionLine(canvas.dc(), 20, y, 120, y, 20, y, 120, y, 0, 5, 0, 0, 5, 0, nullptr);
        DrawOpeningSizeLabel(canvas.dc(), &window, 20, y, 220, y, 120, y, 1, 5);
        DrawDimensionLine(canvas.dc(), 120, y, 220, y, 120, y, 220, y, 0, 5, 0, 0, 5, 0, nullptr);
        DrawDimensionLine(canvas.dc(), x, 20, x, 160, x, 20, x, 160, 1, 5, 0, 0, 5, 0, nullptr);
        DrawOpeningSizeLabel(canvas.dc(), &window, x, 20, x, 300, x, 160, 0, 5);
        DrawDimensionLine(canvas.dc(), x, 160, x, 300, x, 160, x, 300, 1, 5, 0, 0, 5, 0, nullptr);
    }
    return canvas.Pixels();
}

TEST_F(TextTest, ChainsDrawnWhileFontsAreKeptAreThePixelsOfChainsDrawnAlone)
{
    const std::vector<uint32_t> alone = DrawnChains(false);
    const long drawn = std::count_if(alone.begin(), alone.end(),
                                     [](uint32_t v) { return (v & 0xFFFFFF) != 0xFFFFFF; });
    EXPECT_GT(drawn, 1000);
    EXPECT_TRUE(DrawnChains(true) == alone);
}

// Texts in Arial of the quality given, at a few sizes and one turned,
// drawn black on a white canvas.
static std::vector<uint32_t> DrawnTexts(BYTE quality)
{
    DibCanvas canvas(240, 160);
    SetBkMode(canvas.dc(), TRANSPARENT);
    const LONG heights[] = { -9, -13, -24 };
    const LONG escapements[] = { 0, 0, 450 };
    for (int i = 0; i < 3; i++) {
        LOGFONTA font{};
        font.lfHeight = heights[i];
        font.lfEscapement = font.lfOrientation = escapements[i];
        font.lfQuality = quality;
        strcpy(font.lfFaceName, "Arial");
        HFONT made = CreateFontIndirectA(&font);
        HGDIOBJ old = SelectObject(canvas.dc(), made);
        TextOutA(canvas.dc(), 10 + 20 * i, 20 + 45 * i, "Room 12 Porch", 13);
        SelectObject(canvas.dc(), old);
        DeleteObject(made);
    }
    return canvas.Pixels();
}

// Pixels neither white nor black: the grey edges of smoothed glyphs.
static int GreyPixels(const std::vector<uint32_t>& pixels)
{
    int grey = 0;
    for (uint32_t v : pixels) {
        v &= 0xFFFFFF;
        if (v != 0 && v != 0xFFFFFF) grey++;
    }
    return grey;
}

TEST(TextQuality, SmoothingOffIsNonAntialiasedStandardIsAntialiasedClearTypeStaysTheDefault)
{
    EXPECT_EQ(TextQualityOfSmoothing(FALSE, FE_FONTSMOOTHINGSTANDARD), NONANTIALIASED_QUALITY);
    EXPECT_EQ(TextQualityOfSmoothing(FALSE, FE_FONTSMOOTHINGCLEARTYPE), NONANTIALIASED_QUALITY);
    EXPECT_EQ(TextQualityOfSmoothing(TRUE, FE_FONTSMOOTHINGSTANDARD), ANTIALIASED_QUALITY);
    EXPECT_EQ(TextQualityOfSmoothing(TRUE, FE_FONTSMOOTHINGCLEARTYPE), DEFAULT_QUALITY);
    // Each names what it draws: grey edges only when antialiased.
    EXPECT_EQ(GreyPixels(DrawnTexts(NONANTIALIASED_QUALITY)), 0);
    EXPECT_GT(GreyPixels(DrawnTexts(ANTIALIASED_QUALITY)), 50);
}

TEST_F(TextTest, OnScreenAPlanFontOfTheDefaultQualityNamesTheSystemsSmoothingAndLooksTheSame)
{
    // The system's setting is only read: changing it would reach every
    // process of the session that starts meanwhile.
    BOOL smoothing = FALSE;
    UINT type = 0;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETFONTSMOOTHING, 0, &smoothing, 0));
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETFONTSMOOTHINGTYPE, 0, &type, 0));
    const BYTE named = ScreenTextQuality();
    EXPECT_EQ(named, TextQualityOfSmoothing(smoothing, type));
    // The named quality draws the very pixels of the default one.
    const std::vector<uint32_t> byDefault = DrawnTexts(DEFAULT_QUALITY);
    const long drawn = std::count_if(byDefault.begin(), byDefault.end(),
                                     [](uint32_t v) { return (v & 0xFFFFFF) != 0xFFFFFF; });
    EXPECT_GT(drawn, 100);
    EXPECT_TRUE(DrawnTexts(named) == byDefault);

    // A plan label's font (of the default quality) asks for it by name
    // while painted...
    DibCanvas canvas(200, 100);
    {
        PlanFontKeeping keeping(canvas.dc());
        DrawPlanLabel(canvas.dc(), "DECK", 100, 50, 0);
        LOGFONTA selected{};
        const HGDIOBJ font = GetCurrentObject(canvas.dc(), OBJ_FONT);
        ASSERT_NE(GetObjectA(font, sizeof selected, &selected), 0);
        EXPECT_EQ(selected.lfQuality, named);
        EXPECT_EQ(std::string(selected.lfFaceName), "Arial");
    }
    // ...and keeps the design's quality on a recorded page.
    EmfRecorder page;
    gRecordingMetafile = 1;
    gOutputDC = page.dc();
    DrawPlanLabel(page.dc(), "DECK", 100, 50, 0);
    gRecordingMetafile = 0;
    gOutputDC = nullptr;
    Recording r = page.Finish();
    ASSERT_EQ(r.textFonts.size(), 1u);
    EXPECT_EQ(r.textFonts[0].lfQuality, DEFAULT_QUALITY);
}

TEST_F(TextTest, SizeLabelsCarryTheDoorsStyleSuffixAndReadLeftToRight)
{
    DoorWindowType record{};
    record.kind = kKindDoor;
    record.width = 72.0f;
    record.height = 160.0f;
    std::string size = Length(72) + " x " + Length(160);
    struct Case {
        int16_t kind, style;
        const char* suffix;
    } cases[] = { { kKindDoor, 504, " Arch" }, { kKindDoor, 501, "" }, { kKindDoor, 511, " BF" },
                  { kKindDoor, 512, "" }, { kKindWindow, 502, "" } };
    for (const Case& c : cases) {
        record.kind = c.kind;
        record.style = c.style;
        EmfRecorder emf;
        DrawOpeningSizeLabel(emf.dc(), &record, 0, 0, 200, 0, 100, 0, 0, 5);
        Recording r = emf.Finish();
        ASSERT_EQ(r.texts.size(), 1u);
        EXPECT_EQ(r.texts[0], size + c.suffix) << c.style;
    }
    // Half the label font's height; along a wall drawn right to left the
    // text is turned half round and stays centred on its offset point.
    record.kind = kKindDoor;
    record.style = 501;
    EmfRecorder emf;
    DrawOpeningSizeLabel(emf.dc(), &record, 200, 100, 0, 100, 100, 100, 0, 5);
    Recording r = emf.Finish();
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_EQ(r.textEscapements[0], 3600);
    EXPECT_EQ(r.textFonts[0].lfHeight, -8);
    TextExtent extent = Measure(gFirstDefaultFont, -8, size.c_str());
    EXPECT_EQ(r.textPoints[0].x, 100);
    // 13 units off the wall line, the baseline half the ascent below that.
    EXPECT_EQ(r.textPoints[0].y, 87 + extent.ascent / 2);

    settings_->doorWindowCallouts = 0;
    EmfRecorder none;
    DrawOpeningSizeLabel(none.dc(), &record, 0, 0, 200, 0, 100, 0, 0, 5);
    EXPECT_TRUE(none.Finish().texts.empty());
}

TEST_F(TextTest, ARotatedTextRewritesItsCornersToItsMeasuredWidth)
{
    DesignObject* o = TextObject(kKindText, "Hello plan", -20, 200, 100);
    Place(o, nullptr);
    EmfRecorder emf;
    DrawObject(emf.dc(), o, nullptr, kDrawAll, nullptr);
    Recording r = emf.Finish();
    int hw = Measure(*(const LOGFONTA*)o->auxValue, -20, "Hello plan").width / 2;
    EXPECT_EQ(o->alignment, hw);
    // Centre less half the width less 20 up the page (which is z + 20).
    EXPECT_NEAR(o->firstSegment->point[0], 200.0f - hw, 0.01f);
    EXPECT_NEAR(o->firstSegment->point[2], 120.0f, 0.01f);
    EXPECT_NEAR(o->firstSegment->next->next->point[0], 200.0f + hw, 0.01f);
    EXPECT_NEAR(o->firstSegment->next->next->point[2], 80.0f, 0.01f);
    EXPECT_NEAR(o->viewBox[kBoxLeft], 200.0f - hw, 0.5f);
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_EQ(r.texts[0], "Hello plan");
    EXPECT_EQ(r.textPoints[0].y, 106);

    // A longer text gets wider corners at the next redraw; the box stays 40
    // high. Turned a quarter, the box turns with it.
    free(o->kindData);
    o->kindData = strdup("Hello plan, longer");
    o->rotation = 90.0f;
    EmfRecorder again;
    DrawObject(again.dc(), o, nullptr, kDrawAll, nullptr);
    int wider = Measure(*(const LOGFONTA*)o->auxValue, -20, "Hello plan, longer").width / 2;
    EXPECT_GT(wider, hw);
    EXPECT_NEAR(o->firstSegment->point[2], 100.0f + wider, 0.01f);
    EXPECT_NEAR(o->firstSegment->point[0], 220.0f, 0.01f);
    Recording turned = again.Finish();
    ASSERT_EQ(turned.textEscapements.size(), 1u);
    EXPECT_EQ(turned.textEscapements[0], 900);

    // Nothing is measured or rewritten in a thumbnail.
    gDrawingThumbnail = 1;
    EmfRecorder thumb;
    DrawObject(thumb.dc(), o, nullptr, kDrawAll, nullptr);
    EXPECT_TRUE(thumb.Finish().texts.empty());
}

TEST_F(TextTest, AMultiLineTextIsWrappedIntoItsBoxAndAlignedRight)
{
    DesignObject* o = TextObject(kKindText145, "one two three four five six seven eight", -16, 150, 100);
    Place(o, nullptr);
    // A box 100 wide: the text wraps.
    o->firstSegment->point[0] = 100;
    o->firstSegment->next->next->point[0] = 200;
    o->alignment = 2;
    EmfRecorder emf;
    DrawObject(emf.dc(), o, nullptr, kDrawAll, nullptr);
    Recording r = emf.Finish();
    ASSERT_GE(r.texts.size(), 2u);
    for (size_t i = 0; i < r.texts.size(); i++) {
        std::string line = r.texts[i];
        while (!line.empty() && line.back() == ' ') line.pop_back();
        int width = Measure(*(const LOGFONTA*)o->auxValue, -16, line.c_str()).width;
        EXPECT_NEAR(r.textPoints[i].x + width, 200, 2) << line;
        EXPECT_EQ(r.textEscapements[i], 0);
    }
}

TEST_F(TextTest, AFontFromAFileWithoutTerminatorIsStillUsedSafely)
{
    DesignObject* o = TextObject(kKindText145, "safe", -16, 150, 100);
    Place(o, nullptr);
    LOGFONTA* font = (LOGFONTA*)o->auxValue;
    memset(font->lfFaceName, 'A', sizeof font->lfFaceName);
    memset(settings_->textFont.lfFaceName, 'Z', sizeof settings_->textFont.lfFaceName);
    EmfRecorder emf;
    DrawObject(emf.dc(), o, nullptr, kDrawAll, nullptr);
    DrawDimensionLine(emf.dc(), 0, 0, 200, 0, 0, 0, 200, 0, 0, 5, 0, 0, 5, 0, nullptr);
    Recording r = emf.Finish();
    ASSERT_EQ(r.texts.size(), 2u);
    EXPECT_EQ(r.texts[0], "safe");
    EXPECT_EQ(std::wstring(r.textFonts[0].lfFaceName).size(), (size_t)LF_FACESIZE - 1);
}

}  // namespace

namespace {

TEST_F(TextTest, DecksSprinklersAndWallHungFixturesLabelThemselves)
{
    FloorLayer* floor = AddFloor();
    design_->workingFloor = floor;
    DesignObject* deck = SheetObject(kKindDeck, 1, floor, { { 0, 0 }, { 100, 0 }, { 100, 60 } });
    UpdateObjectBounds(deck);
    DesignObject* sprinkler = SheetObject(kKindSprinklerHead, 0, floor, { { 200, 200 }, { 300, 200 } });
    sprinkler->rotation = 90.0f;
    Recording r;
    {
        EmfRecorder emf;
        DrawAllFloors(emf.dc(), design_->firstLayer, nullptr, kDrawAll, nullptr);
        r = emf.Finish();
    }
    // The deck's edges carry their length labels before its own label.
    ASSERT_EQ(r.texts.size(), 6u);
    EXPECT_EQ(r.texts[0], Length(100) + " (Open)");
    EXPECT_EQ(r.texts[1], Length(60) + " (Open)");
    EXPECT_EQ(r.texts[3], "DECK");
    EXPECT_EQ(r.textPoints[3].x, 50);
    EXPECT_EQ(r.textPoints[3].y, 36);
    EXPECT_EQ(r.texts[4], Length(100) + " R");
    char angle[kLengthTextSize];
    FormatAngle(90.0f, angle, sizeof angle);
    EXPECT_EQ(r.texts[5], std::string(angle) + " Sprinkler");
    EXPECT_EQ(r.textPoints[5].x, 300);
    EXPECT_EQ(r.textPoints[5].y, 191);

    // A wall-hung fixture: its depth out from the wall at its distance
    // along it, from the wall face when its first point asks so.
    DesignObject* wall = SheetObject(kKindWall, 0, floor, { { 0, 400 }, { 300, 400 } });
    wall->lineWidth = 12.0f;
    DesignObject* fixture = SheetObject(kKindTubShowerSpa, 0, nullptr, { { 100, 400 }, { 160, 400 } });
    fixture->subkind = kSubkindWallHungComponent;
    fixture->owner = wall;
    DoorWindowType* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
    record->startSegment = wall->firstSegment;
    record->endSegment = wall->firstSegment->next;
    record->centreOffset = 120.0f;
    record->height = 40.0f;
    fixture->kindData = record;
    for (int face = 0; face < 2; face++) {
        fixture->firstSegment->offsetFlag = (int16_t)face;
        EmfRecorder emf;
        DrawObject(emf.dc(), fixture, nullptr, kDrawAll, nullptr);
        Recording f = emf.Finish();
        ASSERT_EQ(f.texts.size(), 1u);
        // Q lies 40 below the wall line at 120 along it; the start moves
        // by half the 24-unit wall when measured from the face.
        EXPECT_EQ(f.texts[0], Length(face ? 28.0f : 40.0f)) << face;
        // The text reads down the line's right side, centred on it.
        TextExtent extent = Measure(settings_->textFont, -16, f.texts[0].c_str());
        EXPECT_EQ(f.textPoints[0].x, 120 + extent.ascent / 2);
        EXPECT_EQ(f.textPoints[0].y, face ? 426 : 420);
        EXPECT_EQ(f.textEscapements[0], 4500);
    }
    fixture->kindData = nullptr;
    FreeDoorWindowRecord(record);
}

}  // namespace

namespace plan_testing {
namespace {

// A contour on the design's topography layer is labelled with its elevation
// at every second point and at its last, plain or (with a point selected)
// live; the same contour on a floor gets no labels.
TEST_F(TextTest, TopographyContoursAreLabelledWithTheirElevation)
{
    FloorLayer* floor = AddFloor();
    FloorLayer* topo = AddFloor(kTopographyLayerName);
    ASSERT_TRUE(floor && topo);
    gCurrentDesign->topoLayer = topo;
    DesignObject* contour = SheetObject(kKindTopography, 0, topo,
                                        { { 20, 20 }, { 60, 20 }, { 100, 20 }, { 140, 20 }, { 180, 20 } });
    contour->lineWidth = 48.0f;
    for (bool selected : { false, true }) {
        SCOPED_TRACE(selected);
        contour->firstSegment->selected = selected;
        EmfRecorder emf;
        DrawObject(emf.dc(), contour, nullptr, kDrawAll, nullptr);
        Recording r = emf.Finish();
        ASSERT_EQ(r.texts.size(), 3u);  // points 2, 4 and 5
        for (const std::string& t : r.texts) EXPECT_EQ(t, Length(48.0f));
    }
    DesignObject* onFloor = SheetObject(kKindTopography, 0, floor, { { 20, 60 }, { 60, 60 } });
    onFloor->lineWidth = 48.0f;
    EmfRecorder none;
    DrawObject(none.dc(), onFloor, nullptr, kDrawAll, nullptr);
    EXPECT_TRUE(none.Finish().texts.empty());
    gCurrentDesign->topoLayer = nullptr;
}

}  // namespace
}  // namespace plan_testing
