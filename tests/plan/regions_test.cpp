// Region fills (exterior wall regions, decks, wall bodies) and CAD shapes
// with their fill patterns, read back from enhanced-metafile recordings.
#include "plan/plan_fixture.h"

#include "elements/elements.h"
#include "support/heap_use.h"
#include "support/testing.h"

using namespace plan_testing;

namespace {

// Provides one working floor, a closed square to put on it, and two colours that keep pen and
// brush apart: red goes in as the edge colour and blue as the fill, so a mix-up of the two shows
// in the recording. The fill functions can then be called directly on the square, or reached
// through a full redraw of the floor.
class RegionTest : public PlanFixture {
protected:
    void SetUp() override
    {
        PlanFixture::SetUp();
        gViewEye[1] = 0.0f;
        floor_ = AddFloor();
        design_->workingFloor = floor_;
    }
    DesignObject* Square(int16_t kind, float size = 100.0f)
    {
        // The corner order matters to the tests: index 2 is the corner opposite the origin, and
        // the closing edge runs from (0, size) back to (0, 0).
        return SheetObject(kind, 1, floor_, { { 0, 0 }, { size, 0 }, { size, size }, { 0, size } });
    }
    FloorLayer* floor_ = nullptr;
    // Colours have 16 bits per channel here, so 65535 is expected back as 255 in a GDI colour.
    const uint16_t red_[3] = { 65535, 0, 0 };
    const uint16_t blue_[3] = { 0, 0, 65535 };
};

// Mode -1 leaves the region empty, 1 and 2 choose the two diagonal hatches, and other values such
// as 0 or 7 fall back to a solid brush. The pen is the same in each mode.
TEST_F(RegionTest, FillWallRegionPaintsTheFirstContourWithTheBrushOfItsMode)
{
    DesignObject* o = Square(kKindClosedPolygon);
    struct Case {
        int32_t mode;
        UINT style;
        ULONG_PTR hatch;
    } cases[] = { { -1, BS_NULL, 0 }, { 1, BS_HATCHED, HS_BDIAGONAL }, { 2, BS_HATCHED, HS_FDIAGONAL },
                  { 0, BS_SOLID, 0 }, { 7, BS_SOLID, 0 } };
    for (const Case& c : cases) {
        EmfRecorder emf;
        FillWallRegion(emf.dc(), o, PS_DOT, 1, red_, blue_, c.mode);
        Recording r = emf.Finish();
        ASSERT_EQ(r.polygons.size(), 1u) << c.mode;
        // Four points and the first again.
        ASSERT_EQ(r.polygons[0].size(), 5u);
        EXPECT_EQ(r.polygons[0][2].x, 100);
        EXPECT_EQ(r.polygons[0][4].x, r.polygons[0][0].x);
        EXPECT_EQ(r.polygonPens[0].lopnStyle, (UINT)PS_DOT);
        EXPECT_EQ(r.polygonPens[0].lopnColor, RGB(255, 0, 0));
        EXPECT_EQ(r.polygonBrushes[0].lbStyle, c.style) << c.mode;
        // GDI gives lbHatch no meaning for solid and null brushes, and ignores the colour of a
        // null brush, so these fields are compared only where they count.
        if (c.style == BS_HATCHED) {
            EXPECT_EQ(r.polygonBrushes[0].lbHatch, c.hatch);
        }
        if (c.style != BS_NULL) {
            EXPECT_EQ(r.polygonBrushes[0].lbColor, RGB(0, 0, 255));
        }
    }
}

TEST_F(RegionTest, PrintingInBlackAndWhiteTurnsEveryRegionSolidBlack)
{
    DesignObject* o = Square(kKindClosedPolygon);
    // Mode -1 is the telling case: on screen it paints no fill at all, but in black and white it
    // is filled like the others.
    for (int32_t mode : { -1, 1, 0 }) {
        EmfRecorder page;
        gRecordingMetafile = 1;
        gOutputDC = page.dc();
        FillWallRegion(page.dc(), o, PS_SOLID, 1, red_, blue_, mode);
        gPrintInColor = 1;
        FillWallRegion(page.dc(), o, PS_SOLID, 1, red_, blue_, mode);
        // Reset within the loop, so that the first polygon of the next round is in black and white
        // again. Index 0 is always that one and index 1 the coloured one.
        gPrintInColor = 0;
        gRecordingMetafile = 0;
        Recording r = page.Finish();
        ASSERT_EQ(r.polygons.size(), 2u);
        EXPECT_EQ(r.polygonBrushes[0].lbStyle, (UINT)BS_SOLID) << mode;
        EXPECT_EQ(r.polygonBrushes[0].lbColor, RGB(0, 0, 0));
        EXPECT_EQ(r.polygonPens[0].lopnColor, RGB(0, 0, 0));
        EXPECT_EQ(r.polygonPens[1].lopnColor, RGB(255, 0, 0)) << "in colour";
    }
}

TEST_F(RegionTest, TheRegionTakesOnlyPointsTheListHolds)
{
    DesignObject* o = Square(kKindClosedPolygon);
    // Claims forty points where the list holds four. The polygon must stop at the end of the list:
    // four points plus the repeated first make five.
    o->segmentCount = 40;
    EmfRecorder a;
    FillWallRegion(a.dc(), o, PS_SOLID, 1, red_, blue_, 0);
    Recording r = a.Finish();
    ASSERT_EQ(r.polygons.size(), 1u);
    EXPECT_EQ(r.polygons[0].size(), 5u);

    o->segmentCount = 4;
    // Four points over two contours make two each, and only the first contour is filled: two
    // points plus the repeated first make three.
    o->contourCount = 2;
    EmfRecorder b;
    FillWallRegion(b.dc(), o, PS_SOLID, 1, red_, blue_, 0);
    r = b.Finish();
    ASSERT_EQ(r.polygons.size(), 1u);
    EXPECT_EQ(r.polygons[0].size(), 3u);

    // Neither count describes a usable contour, so no polygon may come out.
    for (int16_t contours : { 0, -2 }) {
        o->contourCount = contours;
        EmfRecorder c;
        FillWallRegion(c.dc(), o, PS_SOLID, 1, red_, blue_, 0);
        EXPECT_TRUE(c.Finish().polygons.empty()) << contours;
    }
}

TEST_F(RegionTest, DuringADxfExportARegionsOutlineGoesOutClosingEdgeIncluded)
{
    DesignObject* o = Square(kKindClosedPolygon);
    testing_support::TempDir dir;
    std::string path = dir.file("region.dxf");
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    gDxfLines2D = 1;
    gExportMode = 2;
    gExportFile = file;
    EmfRecorder emf;
    FillWallRegion(emf.dc(), o, PS_SOLID, 1, red_, blue_, 0);
    // Opened without sharing, the file can be read back only after this handle is closed.
    CloseHandle(file);
    gDxfLines2D = 0;
    std::vector<uint8_t> bytes = testing_support::ReadFileBytes(path);
    std::string text(bytes.begin(), bytes.end());
    size_t lines = 0;
    for (size_t at = text.find("LINE"); at != std::string::npos; at = text.find("LINE", at + 1)) lines++;
    EXPECT_EQ(lines, 4u);
    // The last corner is (0, 100) and y is turned over for DXF, so the closing edge starts at 0,
    // -100.
    EXPECT_NE(text.find("10\r\n0.0000\r\n20\r\n-100.0000"), std::string::npos) << "closing edge";
}

TEST_F(RegionTest, ADeckIsFilledAlongItsCurveInItsOwnColoursEvenOnPaper)
{
    DesignObject* deck = SheetObject(kKindDeck, 1, floor_, { { 0, 0 }, { 100, 0 }, { 100, 100 } });
    // These tangents bend the first span only. A straight triangle would give four points, its
    // three corners and the first again, so a larger polygon has to come from samples along the
    // curve.
    deck->firstSegment->outTangent[2] = -80.0f;
    deck->firstSegment->next->inTangent[2] = 80.0f;
    settings_->curveSteps = 6;
    EmfRecorder page;
    gRecordingMetafile = 1;
    gOutputDC = page.dc();
    FillDeckRegion(page.dc(), deck, PS_NULL, 1, red_, blue_, 2);
    gRecordingMetafile = 0;
    Recording r = page.Finish();
    ASSERT_EQ(r.polygons.size(), 1u);
    EXPECT_GT(r.polygons[0].size(), 5u) << "the curved span is followed";
    EXPECT_EQ(r.polygonBrushes[0].lbStyle, (UINT)BS_HATCHED);
    EXPECT_EQ(r.polygonBrushes[0].lbHatch, (ULONG_PTR)HS_FDIAGONAL);
    // The metafile is recorded without asking for colour, which turns a wall region black; the
    // deck keeps the blue it was given.
    EXPECT_EQ(r.polygonBrushes[0].lbColor, RGB(0, 0, 255));
    EXPECT_EQ(deck->segmentCount, 3) << "the deck itself keeps its points";
}

// One wall goes through three situations: on the sheet, where its region is hatched ahead of the
// deck's; in a layout box, where it is tinted; and with a wall tool active, where it is outlined.
// The hatch directions tell the wall's polygon from the deck's.
TEST_F(RegionTest, TheRedrawFillsExteriorWallRegionsDecksAndTheLayoutBoxTint)
{
    settings_->shownPlans = kPlanLayoutSheet | kPlanFoundation;
    DesignObject* wall = Square(kKindWall);
    wall->subkind = kSubkindExteriorWall;
    wall->planMask = kPlanLayoutSheet | kPlanFoundation;
    Square(kKindDeck, 50.0f);
    EmfRecorder emf;
    DrawAllFloors(emf.dc(), design_->firstLayer, nullptr, kDrawAll, nullptr);
    Recording r = emf.Finish();
    ASSERT_GE(r.polygons.size(), 2u);
    EXPECT_EQ(r.polygonBrushes[0].lbHatch, (ULONG_PTR)HS_BDIAGONAL);
    EXPECT_EQ(r.polygonBrushes[0].lbColor, Inactive());
    EXPECT_EQ(r.polygonPens[0].lopnStyle, (UINT)PS_NULL);
    EXPECT_EQ(r.polygonBrushes[1].lbHatch, (ULONG_PTR)HS_FDIAGONAL);

    // A plan-view layout box tints the floor area of the design's walls.
    wall->identifier = 0;
    gDrawingLayoutBox = 1;
    EmfRecorder box;
    DrawAllFloors(box.dc(), design_->firstLayer, nullptr, kDrawAll, nullptr);
    gDrawingLayoutBox = 0;
    r = box.Finish();
    ASSERT_FALSE(r.polygons.empty());
    EXPECT_EQ(r.polygonBrushes[0].lbStyle, (UINT)BS_SOLID);
    EXPECT_EQ(r.polygonBrushes[0].lbColor, RGB(242, 242, 255));

    // The wall tools outline the region with a dotted pen.
    wall->identifier = kLayoutSheetIdentifier;
    UseTool(7050);
    EmfRecorder tool;
    DrawAllFloors(tool.dc(), design_->firstLayer, nullptr, kDrawAll, nullptr);
    r = tool.Finish();
    ASSERT_FALSE(r.polygons.empty());
    // The outline is looked for in the last polygon painted, as the ordinary fills of wall and
    // deck can come before it.
    EXPECT_EQ(r.polygonPens.back().lopnStyle, (UINT)PS_DOT);
    EXPECT_EQ(r.polygonBrushes.back().lbStyle, (UINT)BS_NULL);
}

TEST_F(RegionTest, AWallShowsAsASolidBodyOfItsOutlineOnlyInItsPass)
{
    DesignObject* wall = SheetObject(kKindWall, 0, floor_, { { 0, 50 }, { 200, 50 } });
    wall->lineWidth = 18.0f;    // 36 page units thick
    // Builds the outline object that the redraw fills as the wall's body, and leaves it in
    // kindData.
    RebuildWall(wall);
    ASSERT_NE(wall->kindData, nullptr);
    Recording r;
    {
        EmfRecorder emf;
        DrawAllFloors(emf.dc(), design_->firstLayer, nullptr, kDrawAll, nullptr);
        r = emf.Finish();
    }
    ASSERT_EQ(r.polygons.size(), 1u);
    EXPECT_EQ(r.polygonBrushes[0].lbStyle, (UINT)BS_SOLID);
    EXPECT_EQ(r.polygonBrushes[0].lbColor, Foreground());
    // The starting values lie beyond the wall on the wrong side, so the first point replaces both.
    int top = 1000, bottom = -1000;
    for (const POINT& p : r.polygons[0]) {
        top = std::min(top, (int)p.y);
        bottom = std::max(bottom, (int)p.y);
    }
    // The centre line is at y 50 and the body reaches 18 to each side: 50 - 18 = 32 and 50 + 18 =
    // 68.
    EXPECT_EQ(top, 32);
    EXPECT_EQ(bottom, 68);

    // The outline object of a wall outside the pass draws no body.
    DesignObject* outline = (DesignObject*)wall->kindData;
    settings_->shownPlans = kPlanElectrical;
    // An empty mask leaves the wall's kind as its only claim to a pass. That is enough for the
    // electrical plan and not for the foundation plan.
    wall->planMask = 0;
    EmfRecorder other;
    DrawWallOutlineObject(other.dc(), outline, wall);
    settings_->shownPlans = kPlanFoundation;
    EmfRecorder outside;
    DrawWallOutlineObject(outside.dc(), outline, wall);
    EXPECT_EQ(other.Finish().polygons.size(), 1u) << "walls are in every electrical pass";
    EXPECT_TRUE(outside.Finish().polygons.empty());
}

// ---- CAD shapes -------------------------------------------------------------------------

class CadShapeTest : public RegionTest {
protected:
    DesignObject* Shape(uint8_t closed, int16_t pattern, int16_t style, float width = 1.0f)
    {
        DesignObject* o = SheetObject(kKindCadShape, closed, floor_,
                                      { { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } });
        o->subkind = 1;
        o->fillPattern = pattern;
        o->lineStyle = style;
        o->lineWidth = width;
        return o;
    }
};

// Drawing changes the shape itself. The dashed style 9 is replaced by 6 in the object, because a
// closed filled shape gets solid edges, and the filled polygon is stored for later use.
TEST_F(CadShapeTest, AClosedFilledShapeGetsSolidEdgesItsPatternAndKeepsItsPolygon)
{
    DesignObject* o = Shape(1, 5, 9);
    Recording r = [&] {
        EmfRecorder emf;
        DrawObject(emf.dc(), o, nullptr, kDrawAll, nullptr);
        return emf.Finish();
    }();
    EXPECT_EQ(r.strokes.size(), 4u) << "solid edges, not dashes";
    EXPECT_EQ(o->lineStyle, 6);
    ASSERT_EQ(r.polygons.size(), 1u);
    EXPECT_EQ(r.polygonBrushes[0].lbStyle, (UINT)BS_HATCHED);
    EXPECT_EQ(r.polygonBrushes[0].lbHatch, (ULONG_PTR)HS_DIAGCROSS);
    EXPECT_EQ(r.polygonBrushes[0].lbColor, Foreground());
    ASSERT_NE(o->nameBlock, nullptr);
    ASSERT_EQ(o->spareValue, 4);
    // The cache holds x and y in turn, with spareValue as the number of points. Index 2 is thus
    // the x of the second corner and index 5 the y of the third.
    const int32_t* cached = (const int32_t*)o->nameBlock;
    EXPECT_EQ(cached[2], 100);
    EXPECT_EQ(cached[5], 100);
}

// Style 9 is the same as in the closed case, but here it survives and gives dashes. The fill
// pattern has no effect on an open shape, so no polygon is cached either.
TEST_F(CadShapeTest, AnOpenShapeIsNotFilledAndADashedOneDrawsDashes)
{
    DesignObject* o = Shape(0, 3, 9);
    EmfRecorder emf;
    DrawObject(emf.dc(), o, nullptr, kDrawAll, nullptr);
    Recording r = emf.Finish();
    EXPECT_TRUE(r.polygons.empty());
    EXPECT_EQ(o->nameBlock, nullptr);
    EXPECT_EQ(o->lineStyle, 9);
    // Three edges of 100 in dashes of 20 and gaps of 6.
    EXPECT_GT(r.strokes.size(), 3u * 3u);
}

TEST_F(CadShapeTest, APreviewDrawsTheOutlineOnlyAndDropsTheCachedPolygon)
{
    // The ordinary redraw that follows fills the cache; without it the preview would have nothing
    // to drop.
    DesignObject* o = Shape(1, 2, 6);
    { EmfRecorder first; DrawObject(first.dc(), o, nullptr, kDrawAll, nullptr); }
    ASSERT_NE(o->nameBlock, nullptr);
    DragRecord drag{};
    EmfRecorder emf;
    DrawObject(emf.dc(), o, nullptr, kDrawAll | kDrawPreviewMove, &drag);
    Recording r = emf.Finish();
    EXPECT_TRUE(r.polygons.empty());
    EXPECT_EQ(r.strokes.size(), 4u);
    // A polygon cached before the drag would no longer match the moved shape, so the pointer and
    // the point count are both cleared.
    EXPECT_EQ(o->nameBlock, nullptr);
    EXPECT_EQ(o->spareValue, 0);
}

TEST_F(CadShapeTest, AShapeOfNoWidthDrawsNoEdgesButIsFilled)
{
    DesignObject* o = Shape(1, 2, 6, 0.0f);
    EmfRecorder emf;
    DrawObject(emf.dc(), o, nullptr, kDrawAll, nullptr);
    Recording r = emf.Finish();
    // The loop accepts no strokes at all as well as strokes with an invisible pen; either way no
    // edge can be seen.
    for (const Stroke& s : r.strokes) EXPECT_EQ(s.pen.lopnStyle, (UINT)PS_NULL);
    ASSERT_EQ(r.polygons.size(), 1u);
    EXPECT_EQ(r.polygonBrushes[0].lbColor, Foreground());
}

// Differs from wall regions, which turn black in the same state: the shape's fill keeps its
// colour.
TEST_F(CadShapeTest, OnBlackAndWhitePaperASolidShapeKeepsTheForegroundColour)
{
    DesignObject* o = Shape(1, 2, 6);
    EmfRecorder page;
    gRecordingMetafile = 1;
    gOutputDC = page.dc();
    // At scale 2 the corner at 100 is recorded at 200. Such points hold for this page alone and
    // would be wrong on screen.
    gMetafileScaleX = gMetafileScaleY = 2.0f;
    DrawObject(page.dc(), o, nullptr, kDrawAll, nullptr);
    gRecordingMetafile = 0;
    Recording r = page.Finish();
    ASSERT_EQ(r.polygons.size(), 1u);
    EXPECT_EQ(r.polygonBrushes[0].lbColor, Foreground());
    EXPECT_EQ(r.polygons[0][2].x, 200) << "recorded points are scaled";
    EXPECT_EQ(o->nameBlock, nullptr) << "paper leaves no cached polygon";
}

TEST_F(CadShapeTest, ControlPointsAreSkippedAndTheCacheGoesWithTheShape)
{
    // Taken before the shape exists, so that the comparison at the end covers the object, its
    // points and the cached polygon.
    testing_support::HeapUse before = testing_support::MeasureHeap();
    DesignObject* o = MakeBlackObject(kKindCadShape, 1);
    o->subkind = 2;
    o->fillPattern = 1;
    o->identifier = kLayoutSheetIdentifier;
    LinkPoint(o, 0, 0, 0);
    // This point only steers the outline: the edge runs straight from 0 to 100 with no stop at 50,
    // and three of the four points reach the cache.
    LinkPoint(o, 50, 0, 0, kSegmentNeverCurved);
    LinkPoint(o, 100, 0, 0);
    LinkPoint(o, 100, 0, 100);
    {
        EmfRecorder emf;
        DrawObject(emf.dc(), o, nullptr, kDrawAll, nullptr);
        Recording r = emf.Finish();
        EXPECT_TRUE(HasStroke(r, 0, 0, 100, 0));
        EXPECT_FALSE(HasStroke(r, 0, 0, 50, 0));
    }
    EXPECT_EQ(o->spareValue, 3);
    ASSERT_NE(o->nameBlock, nullptr);
    // The shape was not put on a floor, so the test frees it itself, and that call has to release
    // the cached polygon too.
    FreeDesignObject(o);
    EXPECT_TRUE(testing_support::MeasureHeap() == before);
}

}  // namespace
