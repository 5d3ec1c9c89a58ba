// The redraw loop and the object dispatch, read back from enhanced-metafile
// recordings and DIB pixels: which objects belong to the picture, floor
// order and colours, pens by kind, outlines, curves, contours, children,
// previews, recording and DXF diversion.
#include "plan/plan_fixture.h"

#include "input/input.h"
#include "support/testing.h"

#include <algorithm>
#include <cstdio>
#include <string>

using namespace plan_testing;

namespace {

// Gives each test three named floors with the first as working floor, and turns each redraw into a
// Recording of the strokes, pens and texts it left behind. DrawAll goes through the floor list by
// way of DrawAllFloors, DrawOne hands one object straight to DrawObject. Both open a recorder of
// their own, so strokes of one call do not mix with those of the next, and a test can change
// settings or view globals between calls and compare the results.
class RedrawTest : public PlanFixture {
protected:
    void SetUp() override
    {
        PlanFixture::SetUp();
        gViewEye[1] = 0.0f;
        first_ = AddFloor(kFirstFloorName);
        second_ = AddFloor(kSecondFloorName);
        third_ = AddFloor(kThirdFloorName);
        // Colour checks depend on this: lines on first_ are expected in the foreground colour,
        // those on other shown floors in the inactive one.
        design_->workingFloor = first_;
    }

    Recording DrawAll(DrawMode mode = kDrawAll, const DragRecord* preview = nullptr)
    {
        EmfRecorder emf;
        DrawAllFloors(emf.dc(), design_->firstLayer, nullptr, mode, preview);
        return emf.Finish();
    }

    // Bypasses the floor walk, so floor order and floor colours play no part in what a test sees
    // of the object.
    Recording DrawOne(DesignObject* o, DrawMode mode = kDrawAll,
                      const DragRecord* preview = nullptr)
    {
        EmfRecorder emf;
        DrawObject(emf.dc(), o, nullptr, mode, preview);
        return emf.Finish();
    }

    FloorLayer* first_ = nullptr;
    FloorLayer* second_ = nullptr;
    FloorLayer* third_ = nullptr;
};

// The y coordinate tags the floor: 0 for the first, 10 for the second, 20 for the hidden third.
// Strokes are kept in drawing order, so finding y 0 at index 1 shows that the working floor is
// painted over the others although it was added first.
TEST_F(RedrawTest, WorkingFloorIsDrawnLastInTheForegroundAndOthersInTheInactiveColour)
{
    SheetObject(kKindOpenPolyline, 0, first_, { { 0, 0 }, { 100, 0 } });
    SheetObject(kKindOpenPolyline, 0, second_, { { 0, 10 }, { 100, 10 } });
    SheetObject(kKindOpenPolyline, 0, third_, { { 0, 20 }, { 100, 20 } });
    third_->shown = 0;
    // A copy to compare against after the redraw: painting a floor in the inactive colour must not
    // leave the user's foreground setting changed.
    uint16_t foreground[3];
    memcpy(foreground, settings_->foregroundColor, sizeof foreground);

    Recording r = DrawAll();
    ASSERT_EQ(r.strokes.size(), 2u);
    EXPECT_EQ(r.strokes[0].y1, 10);
    EXPECT_EQ(r.strokes[0].pen.lopnColor, Inactive());
    EXPECT_EQ(r.strokes[1].y1, 0);
    EXPECT_EQ(r.strokes[1].pen.lopnColor, Foreground());
    EXPECT_EQ(memcmp(settings_->foregroundColor, foreground, sizeof foreground), 0);
    // The two strokes differ in colour and so need a pen each, which leaves none created for the
    // hidden floor.
    EXPECT_EQ(r.createdPens, 2);
}

// The three ordinary floors stay empty, so any stroke must come from the view layer. Nothing but
// workingFloor changes between the two redraws, which makes it the one condition under test.
TEST_F(RedrawTest, AViewLayerIsDrawnOnlyWhenItIsTheWorkingFloor)
{
    FloorLayer* view = AddFloor(kViewLayerTopFirstFloor);
    design_->viewLayer = view;
    SheetObject(kKindOpenPolyline, 0, view, { { 0, 30 }, { 100, 30 } });
    EXPECT_TRUE(DrawAll().strokes.empty());
    design_->workingFloor = view;
    Recording r = DrawAll();
    ASSERT_EQ(r.strokes.size(), 1u);
    EXPECT_EQ(r.strokes[0].pen.lopnColor, Foreground());
}

TEST_F(RedrawTest, TheSheetShowsItsOwnObjectsAndALayoutBoxTheDesigns)
{
    DesignObject* sheet = SheetObject(kKindOpenPolyline, 0, first_, { { 0, 0 }, { 100, 0 } });
    DesignObject* host = SheetObject(kKindOpenPolyline, 0, first_, { { 0, 50 }, { 100, 50 } });
    host->identifier = 7;
    // A full plan mask rules out the plans as the reason why this object is missing from the first
    // redraw; its identifier has to be what keeps it out.
    host->planMask = 0x1FF;
    Recording r = DrawAll();
    ASSERT_EQ(r.strokes.size(), 1u);
    EXPECT_EQ(r.strokes[0].y1, 0);

    gDrawingLayoutBox = 1;
    // The sheet object gets the same mask before the second redraw, so that the two objects differ
    // in identifier alone and the layout box flag decides between y 0 and y 50.
    sheet->planMask = 0x1FF;
    r = DrawAll();
    ASSERT_EQ(r.strokes.size(), 1u);
    EXPECT_EQ(r.strokes[0].y1, 50);
}

// A wall with an empty plan mask still joins the electrical, floor and HVAC passes, but needs its
// own bit for the layout sheet. The other kinds need a bit in common with the pass: a polygon
// marked electrical is in an electrical and floor pass, one marked floor is not in a purely
// electrical pass.
TEST(IsObjectInPass, WallsDoorsAndWindowsJoinTheFloorPassesOthersFollowTheirPlans)
{
    struct Case {
        int16_t kind;
        int32_t planMask;
        int32_t pass;
        bool in;
    } cases[] = {
        { kKindWall, 0, kPlanElectrical, true },
        { kKindWall, 0, kPlanFloor, true },
        { kKindWall, 0, kPlanHvac, true },
        { kKindWall, 0, kPlanLayoutSheet, false },
        { kKindWall, kPlanLayoutSheet, kPlanLayoutSheet, true },
        { kKindWall, 0, kPlanFoundation, false },
        { kKindDoor, 0, kPlanPlumbing, true },
        { kKindWindow, 0, kPlanRoofing, false },
        { kKindClosedPolygon, kPlanElectrical, kPlanElectrical | kPlanFloor, true },
        { kKindClosedPolygon, kPlanFloor, kPlanElectrical, false },
        { kKindDeck, kPlanDeck, kPlanDeck, true },
    };
    for (const Case& c : cases) {
        DesignObject o{};
        o.kind = c.kind;
        o.planMask = c.planMask;
        EXPECT_EQ(IsObjectInPass(&o, c.pass), c.in) << c.kind << " " << c.planMask << " " << c.pass;
    }
    // A pass of -1 has all bits set, so the null object is the only possible reason for false.
    EXPECT_FALSE(IsObjectInPass(nullptr, -1));
}

TEST_F(RedrawTest, SelectedOnlyModeSkipsAnUnselectedParentAndDrawsItsSelectedChild)
{
    DesignObject* deck = SheetObject(kKindDeck, 1, first_, { { 0, 0 }, { 100, 0 }, { 100, 100 } });
    // The child is given no floor, so its line can reach the recording only by way of the deck it
    // is linked to.
    DesignObject* child = SheetObject(kKindOpenPolyline, 0, nullptr, { { 0, 60 }, { 50, 60 } });
    LinkChild(deck, child, true);
    // Selection is kept per segment, and one selected segment is enough for the object to count as
    // selected.
    child->firstSegment->selected = 1;
    Recording r = DrawAll(kDrawSelectedOnly);
    ASSERT_EQ(r.strokes.size(), 1u);
    EXPECT_EQ(r.strokes[0].y1, 60);
    // Three edges of the closed deck and one line of the child make four.
    EXPECT_EQ(DrawAll(kDrawAll).strokes.size(), 4u);
}

TEST_F(RedrawTest, AHiddenObjectIsNotDrawnButItsChildrenAre)
{
    DesignObject* parent = SheetObject(kKindClosedPolygon, 1, first_,
                                       { { 0, 0 }, { 100, 0 }, { 100, 100 } });
    DesignObject* child = SheetObject(kKindOpenPolyline, 0, nullptr, { { 0, 60 }, { 50, 60 } });
    LinkChild(parent, child, true);
    // The flag covers the object's own edges and not what hangs below it: the triangle's three
    // edges go, the child's line at y 60 stays.
    parent->shown = 0;
    Recording r = DrawAll();
    ASSERT_EQ(r.strokes.size(), 1u);
    EXPECT_EQ(r.strokes[0].y1, 60);
}

TEST_F(RedrawTest, AClosedKind113LeavesOutItsMiddleEdgeAndClosingEdge)
{
    // Five points of a closed object would normally give five edges. This kind drops the one from
    // 10 to 20 and the closing one from 40 back to 0, which leaves three.
    DesignObject* o = SheetObject(kKindInternal113, 1, first_,
                                  { { 0, 0 }, { 10, 0 }, { 20, 0 }, { 30, 0 }, { 40, 0 } });
    Recording r = DrawOne(o);
    ASSERT_EQ(r.strokes.size(), 3u);
    EXPECT_TRUE(HasStroke(r, 0, 0, 10, 0));
    EXPECT_FALSE(HasStroke(r, 10, 0, 20, 0));
    EXPECT_TRUE(HasStroke(r, 20, 0, 30, 0));
    EXPECT_TRUE(HasStroke(r, 30, 0, 40, 0));

    // The points and the closed flag stay as they were, so the two edges that now appear are due
    // to the kind alone.
    o->kind = kKindClosedPolygon;
    r = DrawOne(o);
    EXPECT_EQ(r.strokes.size(), 5u);
    EXPECT_TRUE(HasStroke(r, 40, 0, 0, 0));
}

TEST_F(RedrawTest, ACurvedEdgeIsSampledInEightToTwentyPiecesWhateverTheStepsSay)
{
    DesignObject* o = SheetObject(kKindOpenPolyline, 0, first_, { { 0, 0 }, { 200, 0 } });
    // Index 2 of a point or tangent is the plan's y direction, so these opposite tangents bend the
    // edge out of its straight line. Without them the edge would be a single stroke.
    o->firstSegment->outTangent[2] = 300.0f;
    o->firstSegment->next->inTangent[2] = -300.0f;
    struct Case {
        int16_t steps;
        float zoom;
        uint8_t fast;
        size_t pieces;
    } cases[] = {
        { 10, 1.0f, 0, 10 }, { 1, 1.0f, 0, 8 },  { 100, 1.0f, 0, 20 }, { 10, 2.0f, 0, 20 },
        { 0, 1.0f, 0, 8 },   { -7, 1.0f, 0, 8 }, { 30, 1.0f, 1, 15 },  { 12, 1.0f, 0, 12 },
    };
    // The piece count is the step setting times the zoom, halved in a fast redraw, then held
    // between 8 and 20. The order matters: 30 steps in a fast redraw give 15, whereas limiting to
    // 20 before halving would give 10. Zero and negative settings end up at 8.
    for (const Case& c : cases) {
        settings_->curveSteps = c.steps;
        settings_->viewZoom = c.zoom;
        gFastRedraw = c.fast;
        Recording r = DrawOne(o);
        EXPECT_EQ(r.strokes.size(), c.pieces) << c.steps << " " << c.zoom;
        // Calling front() or back() on an empty vector is undefined, so the test has to stop here
        // when nothing was drawn.
        ASSERT_FALSE(r.strokes.empty());
        // The samples run from the first point to the last.
        EXPECT_EQ(r.strokes.front().x1, 0);
        // The far end follows the zoom: 200 at zoom 1, 400 at zoom 2.
        EXPECT_EQ(r.strokes.back().x2, (int)(200 * c.zoom));
    }
}

TEST_F(RedrawTest, ContoursAreJoinedPointToPointAndCountsBeyondTheListStopAtItsEnd)
{
    DesignObject* o = SheetObject(kKindClosedPolygon, 1, first_,
                                  { { 0, 0 }, { 100, 0 }, { 100, 100 },
                                    { 10, 10 }, { 90, 10 }, { 90, 90 } });
    // The six points now count as two contours of three. Each contour closes on itself, giving 3 +
    // 3 edges, and each point is joined to its counterpart in the other contour, giving 3
    // connectors and 9 strokes in all.
    o->contourCount = 2;
    Recording r = DrawOne(o);
    EXPECT_EQ(r.strokes.size(), 9u);
    EXPECT_TRUE(HasStroke(r, 100, 100, 0, 0));    // closing edge of the first contour
    EXPECT_TRUE(HasStroke(r, 90, 90, 10, 10));     // and of the second
    EXPECT_TRUE(HasStroke(r, 100, 0, 90, 10));     // a connector

    // Connectors follow the second tangent triples, sampled at the curve
    // steps (one piece for a damaged step count).
    for (ObjectSegment* s = o->firstSegment; s; s = s->next) s->extra[0] = 20.0f;
    // Contour edges stay single strokes while each connector is cut into four: 6 + 3 * 4 = 18. The
    // minimum of eight pieces that holds for curved edges does not apply to connectors.
    settings_->curveSteps = 4;
    EXPECT_EQ(DrawOne(o).strokes.size(), 6u + 3u * 4u);
    settings_->curveSteps = 0;
    EXPECT_EQ(DrawOne(o).strokes.size(), 6u + 3u);

    // A count that claims more points than the list holds.
    for (ObjectSegment* s = o->firstSegment; s; s = s->next) s->extra[0] = 0.0f;
    // The list still ends after six points, so the walk has to stop at the null link and not trust
    // the count.
    o->segmentCount = 10;
    r = DrawOne(o);
    EXPECT_EQ(r.strokes.size(), 5u);
    // The point count is put right again first, so that the contour count is the only damaged
    // value in the next two checks.
    o->segmentCount = 6;
    o->contourCount = 0;
    EXPECT_TRUE(DrawOne(o).strokes.empty());
    o->contourCount = -3;
    EXPECT_TRUE(DrawOne(o).strokes.empty());
}

TEST_F(RedrawTest, APreviewMovesCopiesOfTheSegmentsAndLeavesTheDesignAlone)
{
    DesignObject* o = SheetObject(kKindOpenPolyline, 0, first_, { { 0, 0 }, { 100, 0 } });
    DragRecord drag{};
    // With the rest of the record zero, these two values are the whole shift: 50 in x and 30 in
    // plan y take the line from (0,0)-(100,0) to (50,30)-(150,30).
    drag.current[0] = 50.0f;
    drag.current[2] = 30.0f;
    Recording r = DrawAll(kDrawAll | kDrawPreviewMove, &drag);
    // Exactly one stroke means that the line is not drawn at its old place as well.
    ASSERT_EQ(r.strokes.size(), 1u);
    EXPECT_TRUE(HasStroke(r, 50, 30, 150, 30));
    EXPECT_EQ(o->firstSegment->point[0], 0.0f);
    EXPECT_EQ(o->firstSegment->next->point[2], 0.0f);
}

// One object is redrawn under changing kind and subkind, so its points cannot account for a
// difference. The cut-out shows that the subkind counts too: dotted for a deck, solid otherwise.
// Dashed and dotted pens have width 0 because plain GDI pens wider than one device unit lose their
// pattern.
TEST_F(RedrawTest, EachKindGetsItsPen)
{
    struct Case {
        int16_t kind;
        int32_t subkind;
        UINT style;
        LONG width;
    } cases[] = {
        { kKindOpenPolyline, 0, PS_SOLID, 1 },
        { kKindPropertyLine, 0, PS_DASH, 0 },
        { kKindEdging, 0, PS_DOT, 0 },
        { kKindCadShape, kSubkindSwitchConnector, PS_DOT, 0 },
        { kKindFloorCutOut, kKindDeck, PS_DOT, 0 },
        { kKindFloorCutOut, 0, PS_SOLID, 0 },
        { kKindPhotoImage, 0, PS_SOLID, 3 },
        { kKindDormerCutOut, 0, PS_DOT, 0 },
    };
    DesignObject* o = SheetObject(kKindOpenPolyline, 0, first_, { { 0, 0 }, { 100, 0 } });
    for (const Case& c : cases) {
        o->kind = c.kind;
        o->subkind = c.subkind;
        Recording r = DrawOne(o);
        ASSERT_FALSE(r.strokes.empty()) << c.kind;
        EXPECT_EQ(r.strokes[0].pen.lopnStyle, c.style) << c.kind;
        EXPECT_EQ(r.strokes[0].pen.lopnWidth.x, c.width) << c.kind;
        EXPECT_EQ(r.strokes[0].pen.lopnColor, Foreground()) << c.kind;
        EXPECT_EQ(r.createdPens, 1);
    }

    // Inverting feedback in red, and the mix put back afterwards.
    o->kind = kKindOpenPolyline;
    o->subkind = 0;
    Recording r = DrawOne(o, kDrawAll | kDrawXor);
    ASSERT_EQ(r.strokes.size(), 1u);
    EXPECT_EQ(r.strokes[0].pen.lopnColor, RGB(255, 0, 0));
    // In this mix, drawing the same line a second time restores the pixels, so feedback can be
    // erased by repeating it. The width falls to 0, although the same kind gets 1 in the table
    // above.
    EXPECT_EQ(r.strokes[0].rop, R2_NOTXORPEN);
    EXPECT_EQ(r.strokes[0].pen.lopnWidth.x, 0);
}

TEST_F(RedrawTest, RecordingScalesCoordinatesAndDrawsBlackUnlessPrintingInColour)
{
    DesignObject* o = SheetObject(kKindOpenPolyline, 0, first_, { { 10, 20 }, { 30, 40 } });
    EmfRecorder page;
    gRecordingMetafile = 1;
    gOutputDC = page.dc();
    gMetafileScaleX = 2.0f;
    gMetafileScaleY = 3.0f;
    // Passed as the context but expected to stay empty: while a metafile is recorded, output goes
    // to gOutputDC whatever context the caller hands in.
    EmfRecorder unused;
    DrawObject(unused.dc(), o, nullptr, kDrawAll, nullptr);
    gPrintInColor = 1;
    DrawObject(unused.dc(), o, nullptr, kDrawAll, nullptr);
    gRecordingMetafile = 0;
    // The global refers to a recorder that is local to this test, so it must not outlive it.
    gOutputDC = nullptr;
    Recording r = page.Finish();
    EXPECT_TRUE(unused.Finish().strokes.empty());
    ASSERT_EQ(r.strokes.size(), 2u);
    // Each axis has its own factor: x 10 and 30 become 20 and 60 at scale 2, y 20 and 40 become 60
    // and 120 at scale 3.
    EXPECT_TRUE(HasStroke(r, 20, 60, 60, 120));
    EXPECT_EQ(r.strokes[0].pen.lopnColor, RGB(0, 0, 0));
    EXPECT_EQ(r.strokes[1].pen.lopnColor, Foreground());
}

// The start point is well within range in each case, so a missing line shows that one bad end
// drops it all instead of shortening it. The limit of 30000 is itself outside, on either side of
// zero. It is tested after scaling: 14999 at scale 2 is 29998 and drawn, 15000 becomes 30000 and
// is dropped.
TEST_F(RedrawTest, ALineWithAnEndOutsideTheDeviceRangeIsDroppedWhole)
{
    struct Case {
        float x2;
        float scale;
        uint8_t recording;
        bool drawn;
    } cases[] = {
        { 29999, 1, 0, true },  { 30000, 1, 0, false }, { -30000, 1, 0, false },
        { 14999, 2, 1, true },  { 15000, 2, 1, false }, { 60000, 1, 0, false },
    };
    for (const Case& c : cases) {
        EmfRecorder emf;
        gRecordingMetafile = c.recording;
        gOutputDC = c.recording ? emf.dc() : nullptr;
        gMetafileScaleX = c.scale;
        DrawClippedLine(emf.dc(), 0, 0, 5, c.x2, 0, 5, 0);
        gRecordingMetafile = 0;
        gOutputDC = nullptr;
        EXPECT_EQ(emf.Finish().strokes.size(), c.drawn ? 1u : 0u) << c.x2;
    }
}

// The LINE entities of a DXF text: x1, y1, z1, x2, y2, z2 each.
std::vector<std::vector<double>> DxfLines(const std::string& text)
{
    std::vector<std::vector<double>> lines;
    std::vector<std::string> rows;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        // A last row without a line end runs to the end of the text; the step of two below then
        // passes the text's size and ends the loop.
        if (end == std::string::npos) end = text.size();
        rows.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    for (size_t i = 0; i + 1 < rows.size(); i++) {
        // DXF text is made of row pairs, a group code and then its value. Code 0 with the value
        // LINE opens a line entity.
        if (rows[i] != "0" || rows[i + 1] != "LINE") continue;
        // Codes that an entity lacks leave their coordinate at zero.
        std::vector<double> values(6, 0.0);
        const char* codes[6] = { "10", "20", "30", "11", "21", "31" };
        // Starts behind the LINE row and moves by pairs, so only code rows are compared with 0.
        // The next code 0 opens another entity and ends this one.
        for (size_t j = i + 2; j + 1 < rows.size() && rows[j] != "0"; j += 2)
            for (int k = 0; k < 6; k++)
                if (rows[j] == codes[k]) values[k] = atof(rows[j + 1].c_str());
        lines.push_back(values);
    }
    return lines;
}

TEST_F(RedrawTest, DxfExportsTakeTheLinesInsteadOfTheContext)
{
    SheetObject(kKindOpenPolyline, 0, first_, { { 10, 20 }, { 30, 40 } });
    DesignObject* high = SheetObject(kKindOpenPolyline, 0, first_, { { 0, 0 }, { 5, 0 } });
    high->firstSegment->point[1] = -12.0f;
    // Its far end lies beyond the device range, so the export is expected to hold two lines, not
    // three.
    SheetObject(kKindOpenPolyline, 0, first_, { { 0, 0 }, { 40000, 0 } });
    testing_support::TempDir dir;
    // The same drawing goes out twice, first with the 2D flag and then with the 3D flag, and only
    // the depth may differ.
    for (int pass = 0; pass < 2; pass++) {
        std::string path = dir.file(pass ? "three.dxf" : "two.dxf");
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        gDxfLines2D = pass == 0;
        gDxfLines3D = pass == 1;
        gExportMode = 2;
        gExportFile = file;
        Recording r = DrawAll();
        // The file was opened without sharing, so it has to be closed before it can be read back.
        CloseHandle(file);
        gDxfLines2D = gDxfLines3D = 0;
        EXPECT_TRUE(r.strokes.empty());
        std::vector<uint8_t> bytes = testing_support::ReadFileBytes(path);
        auto lines = DxfLines(std::string(bytes.begin(), bytes.end()));
        ASSERT_EQ(lines.size(), 2u) << "the line beyond the device range is not exported";
        // The y axis is turned over on the way out, as DXF counts y upwards: plan y 20 and 40
        // become -20 and -40.
        EXPECT_EQ(lines[0], (std::vector<double>{ 10, -20, 0, 30, -40, 0 }));
        // The depth of the 3D export is the view's: 12 above the plan.
        EXPECT_EQ(lines[1][2], pass ? 12.0 : 0.0);
    }
}

// Each piece has a y of its own to be recognised by: 0 for the wall's line, 5 for its outline, 9
// for the footing, 300 for the tread, 400 for a stair piece that must not appear. The wall and its
// outline object point at each other through kindData, while the footing hangs on firstPart and
// the stair pieces form a list.
TEST_F(RedrawTest, GeneratedPiecesAreDrawnUnderTheirObject)
{
    settings_->shownPlans = kPlanLayoutSheet | kPlanFoundation;
    DesignObject* wall = SheetObject(kKindWall, 0, first_, { { 0, 0 }, { 100, 0 } });
    wall->subkind = kSubkindExteriorWall;
    wall->planMask = kPlanLayoutSheet | kPlanFoundation;
    DesignObject* outline = MakeBlackObject(kKindOpenOutline, 0);
    outline->subkind = kSubkindWallOutline;
    outline->kindData = wall;
    outline->identifier = -1;
    LinkPoint(outline, 0, 0, 5);
    LinkPoint(outline, 100, 0, 5);
    wall->kindData = outline;
    DesignObject* footing = MakeBlackObject(kKindOpenPolyline, 0);
    LinkPoint(footing, 0, 0, 9);
    LinkPoint(footing, 100, 0, 9);
    wall->firstPart = footing;

    DesignObject* stair = SheetObject(kKindStaircase, 0, first_, { { 0, 200 }, { 10, 200 } });
    DesignObject* tread = MakeBlackObject(43, 0);
    LinkPoint(tread, 0, 0, 300);
    LinkPoint(tread, 50, 0, 300);
    DesignObject* other = MakeBlackObject(kKindOpenPolyline, 0);
    LinkPoint(other, 0, 0, 400);
    LinkPoint(other, 50, 0, 400);
    tread->next = other;
    other->prev = tread;
    stair->kindData = tread;

    // In the plan view the wall's outline object draws as a wall body (not
    // built yet); in another view as its outline.
    gViewPitch = 45.0f;
    Recording r = DrawAll();
    EXPECT_TRUE(HasStroke(r, 0, 9, 100, 9));
    EXPECT_TRUE(HasStroke(r, 0, 300, 50, 300));
    EXPECT_FALSE(HasStroke(r, 0, 400, 50, 400));
    EXPECT_TRUE(HasStroke(r, 0, 5, 100, 5));
    EXPECT_FALSE(HasStroke(r, 0, 0, 100, 0)) << "a wall without preview draws nothing itself";

    // The footing needs the foundation plan to be shown; taking that bit away removes it although
    // the wall itself remains in the pass.
    settings_->shownPlans = kPlanLayoutSheet;
    r = DrawAll();
    EXPECT_FALSE(HasStroke(r, 0, 9, 100, 9));
    // With a preview the wall's own outline shows the drag.
    DragRecord drag{};
    // The drag is all zero, so the wall's line appears at its unmoved coordinates.
    r = DrawAll(kDrawAll | kDrawPreviewMove, &drag);
    EXPECT_TRUE(HasStroke(r, 0, 0, 100, 0));
    EXPECT_FALSE(HasStroke(r, 0, 5, 100, 5)) << "a preview draws no generated pieces";

    // The links are cut before the pieces are freed, so that the wall and the stair, which stay in
    // the design, are not left pointing at released objects.
    wall->kindData = nullptr;
    wall->firstPart = nullptr;
    stair->kindData = nullptr;
    FreeDesignObject(outline);
    FreeDesignObject(footing);
    tread->next = other->prev = nullptr;
    FreeDesignObject(tread);
    FreeDesignObject(other);
}

// Covers three cases under one roof: a rectangular record draws the skylight's own points, no
// record draws nothing, and a custom record draws its pieces in place of the points. Of the two
// pieces, kind 61 is drawn and kind 19 is passed over.
TEST_F(RedrawTest, ACustomSkylightDrawsItsPlacedOutlinePieces)
{
    DesignObject* roof = SheetObject(kKindClosedPolygon, 1, first_, { { 0, 0 }, { 500, 0 }, { 500, 500 } });
    DesignObject* plain = SheetObject(kKindSkylight, 1, nullptr, { { 10, 10 }, { 20, 10 } });
    DesignObject* bare = SheetObject(kKindSkylight, 1, nullptr, { { 30, 30 }, { 40, 30 } });
    DesignObject* custom = SheetObject(kKindSkylight, 1, nullptr, { { 50, 50 }, { 60, 50 } });
    LinkChild(roof, plain, true);
    LinkChild(roof, bare, true);
    LinkChild(roof, custom, true);
    RoofOpeningType plainRecord{};
    plainRecord.style = kSkylightRectangular;
    plain->kindData = &plainRecord;
    DesignObject* piece = MakeBlackObject(61, 0);
    LinkPoint(piece, 70, 0, 70);
    LinkPoint(piece, 80, 0, 70);
    DesignObject* frame = MakeBlackObject(19, 0);
    LinkPoint(frame, 90, 0, 90);
    LinkPoint(frame, 99, 0, 90);
    piece->next = frame;
    RoofOpeningType customRecord{};
    customRecord.style = kSkylightCustom;
    customRecord.pieces = piece;
    custom->kindData = &customRecord;

    // A fatal assertion inside a helper leaves only the helper, so this wrapper is needed to end
    // the test when the window cannot be made.
    ASSERT_NO_FATAL_FAILURE(MakePlanWindow());
    Recording r = DrawAll();
    EXPECT_TRUE(HasStroke(r, 10, 10, 20, 10));
    EXPECT_FALSE(HasStroke(r, 30, 30, 40, 30)) << "a skylight without its record";
    EXPECT_FALSE(HasStroke(r, 50, 50, 60, 50));
    EXPECT_TRUE(HasStroke(r, 70, 70, 80, 70));
    EXPECT_FALSE(HasStroke(r, 90, 90, 99, 90));

    // A moved custom skylight carries its pieces along.
    custom->firstSegment->selected = 1;
    DragRecord drag{};
    // The pieces follow the skylight by 5 in x: 70 to 80 becomes 75 to 85, with y unchanged.
    drag.current[0] = 5.0f;
    r = DrawAll(kDrawAll | kDrawPreviewMove | 0x100, &drag);
    EXPECT_TRUE(HasStroke(r, 75, 70, 85, 70));
    // Moving the pieces along must leave no selection mark on them.
    EXPECT_FALSE(piece->firstSegment->selected);

    // Both records are locals of this test, so the skylights must let go of them before it
    // returns.
    plain->kindData = nullptr;
    custom->kindData = nullptr;
    piece->next = nullptr;
    FreeDesignObject(piece);
    FreeDesignObject(frame);
}

// The text appears both without a record and with a record whose value1 is zero. A value of 3
// suppresses it, and so does a pitch of 0, which is no longer the plan view.
TEST_F(RedrawTest, AValueBoxShowsZeroInThePlanViewWhileItsValueIsZero)
{
    float box[4] = { 10.0f, 20.0f, 40.0f, 80.0f };
    DesignObject* o = SheetObject(kKindValueDimension, 0, first_, {});
    memcpy(o->viewBox, box, sizeof box);
    Recording r = DrawOne(o);
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_EQ(r.texts[0], "0.00");

    DimensionValueRecord record{};
    record.value1 = 3;
    o->kindData = &record;
    EXPECT_TRUE(DrawOne(o).texts.empty());
    record.value1 = 0;
    EXPECT_EQ(DrawOne(o).texts.size(), 1u);
    gViewPitch = 0.0f;
    EXPECT_TRUE(DrawOne(o).texts.empty());
    o->kindData = nullptr;
}

TEST_F(RedrawTest, FloorsLandOnDibPixelsInTheirColours)
{
    DibCanvas canvas(120, 60);
    ASSERT_TRUE(canvas.ok());
    SheetObject(kKindOpenPolyline, 0, first_, { { 10, 10 }, { 100, 10 } });
    SheetObject(kKindOpenPolyline, 0, second_, { { 10, 30 }, { 100, 30 } });
    DrawAllFloors(canvas.dc(), design_->firstLayer, nullptr, kDrawAll, nullptr);
    EXPECT_EQ(canvas.At(50, 10), Foreground());
    EXPECT_EQ(canvas.At(50, 30), Inactive());
    EXPECT_EQ(canvas.At(50, 20), RGB(255, 255, 255));
    // GDI leaves out the last pixel of a line, so x 10 to 100 covers 90 pixels. The exact count
    // also shows that the second floor's line used none of the foreground colour.
    EXPECT_EQ(canvas.Count(Foreground()), 90);
}

}  // namespace
