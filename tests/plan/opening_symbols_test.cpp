// Door and window symbols in plan, read back from enhanced-metafile
// recordings, DIB pixels and DXF files: the blanked wall, jamb, face and
// centre lines, swing arcs and leaves, the panels of sliding, garage, pocket
// and bi-fold doors, windows, and the cases that draw nothing.
#include "plan/wall_fixture.h"

#include "support/testing.h"

#include <cstdlib>
#include <string>

using namespace plan_testing;

namespace {

const COLORREF kArcPen = RGB(255, 0, 0);
const float kPi = 3.14159265f;

struct Segment {
    int x1, y1, x2, y2;
};

bool SameLine(const Stroke& s, const Segment& e, int tolerance = 1)
{
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    return (close(s.x1, e.x1) && close(s.y1, e.y1) && close(s.x2, e.x2) && close(s.y2, e.y2))
        || (close(s.x1, e.x2) && close(s.y1, e.y2) && close(s.x2, e.x1) && close(s.y2, e.y1));
}

std::vector<Stroke> StrokesOf(const Recording& r, int style, COLORREF colour)
{
    std::vector<Stroke> out;
    for (const Stroke& s : StrokesIn(r, colour))
        if ((int)s.pen.lopnStyle == style) out.push_back(s);
    return out;
}

// Each expected line drawn once among the strokes, and no other stroke.
void ExpectLines(const std::vector<Stroke>& strokes, const std::vector<Segment>& expected,
                 const char* what)
{
    EXPECT_EQ(strokes.size(), expected.size()) << what;
    for (const Segment& e : expected) {
        int found = 0;
        for (const Stroke& s : strokes) found += SameLine(s, e) ? 1 : 0;
        EXPECT_EQ(found, 1) << what << ": " << e.x1 << "," << e.y1 << " - " << e.x2 << "," << e.y2;
    }
}

void ExpectPolygon(const std::vector<POINT>& polygon, const std::vector<POINT>& expected)
{
    ASSERT_EQ(polygon.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        EXPECT_NEAR(polygon[i].x, expected[i].x, 1) << i;
        EXPECT_NEAR(polygon[i].y, expected[i].y, 1) << i;
    }
}

// A wall along x from (100, 100) to (400, 100), 6 inches (12 units) thick,
// with an opening from S1 (200, 100) to S2 (272, 100): 72 units wide.
class OpeningSymbolTest : public WallFixture {
protected:
    void SetUp() override
    {
        WallFixture::SetUp();
        wall_ = Wall(6.0f, { { 100, 100 }, { 400, 100 } });
        ASSERT_NE(wall_, nullptr);
    }
    DesignObject* Door(int16_t style, uint8_t flipped = 0, float swingDegrees = 90.0f,
                       int16_t swingFlags = 4)
    {
        DesignObject* door = Opening(wall_, kKindDoor, style, { 200, 100 }, { 272, 100 });
        RecordOf(door)->flipped = flipped;
        RecordOf(door)->swingAngle = swingDegrees * kPi / 180.0f;
        RecordOf(door)->swingFlags = swingFlags;
        RecordOf(door)->height = 40.0f;
        return door;
    }
    // The symbol drawn on a recording whose selected pen, the object's pen
    // of the swing arc, is solid red.
    Recording Draw(DesignObject* o)
    {
        EmfRecorder emf;
        HPEN pen = CreatePen(PS_SOLID, 1, kArcPen);
        HGDIOBJ old = SelectObject(emf.dc(), pen);
        if (o->kind == kKindDoor) DrawDoorSymbol(emf.dc(), o);
        else DrawWindowSymbol(emf.dc(), o);
        SelectObject(emf.dc(), old);
        DeleteObject(pen);
        return emf.Finish();
    }
    COLORREF Paper() const { return Colour16(settings_->backgroundColor); }

    DesignObject* wall_ = nullptr;
};

TEST_F(OpeningSymbolTest, EachDoorStyleBlanksTheWallAndDrawsItsLinesAndPanels)
{
    // Unflipped, the hinge A is S2 (272, 100) and B is S1; the blank reaches
    // 6 + 3 units beyond the wall's faces; the face lines lie on them.
    const std::vector<Segment> faces = { { 272, 106, 200, 106 }, { 272, 94, 200, 94 } };
    const std::vector<Segment> centre = { { 272, 100, 200, 100 } };
    const std::vector<Segment> none;
    // Hinged styles: the leaf from 5 to 77 units out of the hinge along the
    // swing, which turns a quarter from the wall toward +z.
    const std::vector<Segment> leaf = { { 272, 105, 272, 177 } };
    // Sliding: A is S1; one panel on each side of the wall line.
    const std::vector<Segment> sliding = {
        { 236, 94, 236, 100 }, { 236, 94, 200, 94 }, { 236, 100, 200, 100 }, { 200, 94, 200, 100 },
        { 218, 106, 218, 100 }, { 218, 106, 254, 106 }, { 218, 100, 254, 100 }, { 254, 106, 254, 100 } };
    // Garage: the open door 40 units (its height) to the -pi/2 side of S1-S2.
    const std::vector<Segment> garage = { { 200, 100, 200, 140 }, { 272, 100, 272, 140 },
                                          { 200, 140, 272, 140 } };
    // Pocket: the panel from A (S2) half way to B, the pocket as far beyond A
    // in the paper colour, a quarter of the wall thick.
    const std::vector<Segment> pocketPanel = { { 236, 103, 236, 97 }, { 236, 103, 272, 103 },
                                               { 236, 97, 272, 97 } };
    const std::vector<Segment> pocket = { { 308, 103, 308, 97 }, { 308, 103, 272, 103 },
                                          { 308, 97, 272, 97 } };
    // Bi-fold: from S1 out to 0.4 L and 0.2 L aside, back to 0.8 L.
    const std::vector<Segment> bifold = { { 200, 100, 229, 114 }, { 229, 114, 258, 100 } };

    struct Case {
        int16_t style;
        const std::vector<Segment>& dotted;
        bool swing;
        const std::vector<Segment>& solid;
        int dashStyle;
        const std::vector<Segment>& dashed;
        const std::vector<Segment>& paper;
    };
    const Case cases[] = {
        { kDoorCasedOpening, faces, false, none, PS_DASH, none, none },
        { kDoorHinged, centre, true, leaf, PS_DASH, none, none },
        { kDoorSlidingGlass, none, false, sliding, PS_DASH, none, none },
        { kDoorGarage, centre, false, none, PS_DASH, garage, none },
        { kDoorArchedOpening, faces, false, none, PS_DASH, none, none },
        { kDoorEllipticalOpening, faces, false, none, PS_DASH, none, none },
        { kDoorArch, centre, true, leaf, PS_DASH, none, none },
        { kDoorEllipticalArch, centre, true, leaf, PS_DASH, none, none },
        { kDoorFrench, centre, true, leaf, PS_DASH, none, none },
        { kDoorNineLight, centre, true, leaf, PS_DASH, none, none },
        { kDoorPocket, none, false, pocketPanel, PS_DASH, none, pocket },
        { kDoorBifold, none, false, bifold, PS_DASH, none, none },
        { kDoorCustom, centre, false, none, PS_DASH, none, none },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        DesignObject* door = Door(c.style);
        Recording r = Draw(door);
        ASSERT_EQ(r.polygons.size(), 1u);
        ExpectPolygon(r.polygons[0], { { 272, 109 }, { 200, 109 }, { 200, 91 }, { 272, 91 } });
        EXPECT_EQ(r.polygonPens[0].lopnColor, Paper());
        EXPECT_EQ(r.polygonBrushes[0].lbColor, Paper());
        ExpectLines(StrokesOf(r, PS_DOT, Foreground()), c.dotted, "dotted");
        ExpectLines(StrokesOf(r, PS_SOLID, Foreground()), c.solid, "solid");
        ExpectLines(StrokesOf(r, c.dashStyle, Foreground()), c.dashed, "dashed");
        ExpectLines(StrokesOf(r, PS_SOLID, Paper()), c.paper, "paper");
        std::vector<Stroke> arc = StrokesIn(r, kArcPen);
        if (!c.swing) {
            EXPECT_TRUE(arc.empty());
            continue;
        }
        // The quarter arc of radius 69 about the hinge, from the open leaf
        // (272, 169) back to the closed door (203, 100).
        ASSERT_GE(arc.size(), 8u);
        EXPECT_NEAR(arc.front().x1, 272, 1);
        EXPECT_NEAR(arc.front().y1, 169, 1);
        EXPECT_NEAR(arc.back().x2, 203, 1);
        EXPECT_NEAR(arc.back().y2, 100, 1);
        for (const Stroke& s : arc) {
            EXPECT_NEAR(std::hypot(s.x2 - 272.0, s.y2 - 100.0), 69.0, 1.5);
            EXPECT_GE(s.x2, 202);
            EXPECT_GE(s.y2, 99);
        }
    }
}

TEST_F(OpeningSymbolTest, FlippingMovesTheHingeThePanelsAndTheSideOfGarageAndBifoldDoors)
{
    const std::vector<Segment> none;
    struct Case {
        int16_t style;
        std::vector<Segment> solid;
        std::vector<Segment> dashed;
    };
    const Case cases[] = {
        // The hinge at S1, the leaf a quarter turn toward -z.
        { kDoorHinged, { { 200, 95, 200, 23 } }, {} },
        // Panels from S2 toward S1.
        { kDoorSlidingGlass,
          { { 236, 106, 236, 100 }, { 236, 106, 272, 106 }, { 236, 100, 272, 100 }, { 272, 106, 272, 100 },
            { 254, 94, 254, 100 }, { 254, 94, 218, 94 }, { 254, 100, 218, 100 }, { 218, 94, 218, 100 } },
          {} },
        { kDoorGarage, {}, { { 200, 100, 200, 60 }, { 272, 100, 272, 60 }, { 200, 60, 272, 60 } } },
        { kDoorBifold, { { 200, 100, 229, 86 }, { 229, 86, 258, 100 } }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Recording r = Draw(Door(c.style, 1));
        ExpectLines(StrokesOf(r, PS_SOLID, Foreground()), c.solid, "solid");
        ExpectLines(StrokesOf(r, PS_DASH, Foreground()), c.dashed, "dashed");
    }
    // The flipped hinged door's arc runs from (200, 31) to the closed door
    // at (269, 100).
    Recording r = Draw(Door(kDoorHinged, 1));
    std::vector<Stroke> arc = StrokesIn(r, kArcPen);
    ASSERT_FALSE(arc.empty());
    EXPECT_NEAR(arc.front().x1, 200, 1);
    EXPECT_NEAR(arc.front().y1, 31, 1);
    EXPECT_NEAR(arc.back().x2, 269, 1);
    EXPECT_NEAR(arc.back().y2, 100, 1);
}

TEST_F(OpeningSymbolTest, ASwingIsDrawnOnlyWhenItsWholeDegreesLieWithinThreeAndHalfATurn)
{
    // Flipped: the hinge is S1 (200, 100) and the wall direction 0. The
    // leaf end is rounded to whole units before the sweep is measured, and
    // without bit 4 the sweep runs the other way (minus 360).
    struct Case {
        float degrees;
        int16_t flags;
        bool drawn;
        POINT leafEnd;   // the open end of the arc
    };
    const Case cases[] = {
        { 90.0f, 4, true, { 200, 31 } },
        { 90.0f, 0, false, {} },       // -270
        { -90.0f, 0, true, { 200, 169 } },
        { -90.0f, 4, false, {} },      // 270
        { 1.0f, 4, false, {} },        // the leaf end (271, 99): under a degree
        { 20.0f, 4, true, { 265, 77 } },
        { 190.0f, 4, false, {} },      // 190
        { 190.0f, 0, true, { 132, 112 } },   // -170
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " " << c.flags);
        Recording r = Draw(Door(kDoorHinged, 1, c.degrees, c.flags));
        ExpectLines(StrokesOf(r, PS_DOT, Foreground()), { { 200, 100, 272, 100 } }, "centre");
        std::vector<Stroke> arc = StrokesIn(r, kArcPen);
        size_t leaves = StrokesOf(r, PS_SOLID, Foreground()).size();
        if (!c.drawn) {
            EXPECT_TRUE(arc.empty());
            EXPECT_EQ(leaves, 0u);
            continue;
        }
        ASSERT_FALSE(arc.empty());
        EXPECT_EQ(leaves, 1u);
        EXPECT_NEAR(arc.front().x1, c.leafEnd.x, 1);
        EXPECT_NEAR(arc.front().y1, c.leafEnd.y, 1);
        EXPECT_NEAR(arc.back().x2, 269, 1);
        EXPECT_NEAR(arc.back().y2, 100, 1);
    }
}

TEST_F(OpeningSymbolTest, AWindowIsAnOutlinedRectangleAcrossTheWallOnlyInThePlan)
{
    DesignObject* window = Opening(wall_, kKindWindow, kWindowRectangular, { 200, 100 }, { 272, 100 });
    Recording r = Draw(window);
    ASSERT_EQ(r.polygons.size(), 1u);
    // From S2 to S1, 6 + 4 units beyond the faces.
    ExpectPolygon(r.polygons[0], { { 272, 110 }, { 200, 110 }, { 200, 90 }, { 272, 90 } });
    EXPECT_EQ(r.polygonPens[0].lopnColor, Foreground());
    EXPECT_EQ(r.polygonPens[0].lopnStyle, (UINT)PS_SOLID);
    EXPECT_EQ(r.polygonBrushes[0].lbColor, Paper());
    EXPECT_TRUE(r.strokes.empty());

    // A front elevation, or the perspective view, shows no window.
    gViewPitch = 0.0f;
    EXPECT_TRUE(Draw(window).polygons.empty());
    gViewPitch = 90.0f;
    gViewPerspective = 1;
    EXPECT_TRUE(Draw(window).polygons.empty());
    gViewPerspective = 0;
    EXPECT_EQ(Draw(window).polygons.size(), 1u);
}

TEST_F(OpeningSymbolTest, AnOpeningMissingWhatItIsDrawnFromDrawsNothing)
{
    struct Case {
        const char* what;
        void (*spoil)(DesignObject*);
    };
    const Case cases[] = {
        { "start link", [](DesignObject* o) { ((DoorWindowType*)o->kindData)->startSegment = nullptr; } },
        { "end link", [](DesignObject* o) { ((DoorWindowType*)o->kindData)->endSegment = nullptr; } },
        { "host wall", [](DesignObject* o) { o->owner = nullptr; } },
        { "second point", [](DesignObject* o) { o->firstSegment->next->prev = nullptr; } },
    };
    for (int16_t kind : { kKindDoor, kKindWindow }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << kind << " " << c.what);
            DesignObject* o = Opening(wall_, kind, (int16_t)(kind == kKindDoor ? (int)kDoorHinged : (int)kWindowRectangular),
                                      { 200, 100 }, { 272, 100 });
            RecordOf(o)->swingAngle = kPi / 2;
            RecordOf(o)->swingFlags = 4;
            DesignObject* owner = o->owner;
            ObjectSegment* second = o->firstSegment->next;
            DoorWindowType saved = *RecordOf(o);
            c.spoil(o);
            if (second->prev == nullptr) o->firstSegment->next = nullptr;
            Recording r = Draw(o);
            EXPECT_TRUE(r.polygons.empty());
            EXPECT_TRUE(r.strokes.empty());
            // Put back for the floor to free.
            *RecordOf(o) = saved;
            o->owner = owner;
            o->firstSegment->next = second;
            second->prev = o->firstSegment;
        }
    }
    // No kind data at all.
    DesignObject* bare = Door(kDoorHinged);
    void* record = bare->kindData;
    bare->kindData = nullptr;
    Recording r = Draw(bare);
    EXPECT_TRUE(r.polygons.empty());
    EXPECT_TRUE(r.strokes.empty());
    bare->kindData = record;
}

TEST_F(OpeningSymbolTest, PrintingBlanksInWhiteAndDrawsBlackUnlessInColour)
{
    DesignObject* door = Door(kDoorHinged);
    for (uint8_t colour : { 0, 1 }) {
        SCOPED_TRACE(colour);
        EmfRecorder page;
        gRecordingMetafile = 1;
        gOutputDC = page.dc();
        gMetafileScaleX = gMetafileScaleY = 2.0f;
        gPrintInColor = colour;
        DrawObject(page.dc(), door, nullptr, kDrawAll, nullptr);
        gRecordingMetafile = 0;
        gOutputDC = nullptr;
        Recording r = page.Finish();
        ASSERT_EQ(r.polygons.size(), 1u);
        ExpectPolygon(r.polygons[0], { { 544, 218 }, { 400, 218 }, { 400, 182 }, { 544, 182 } });
        EXPECT_EQ(r.polygonBrushes[0].lbColor, RGB(255, 255, 255));
        COLORREF ink = colour ? Foreground() : RGB(0, 0, 0);
        ExpectLines(StrokesOf(r, PS_DOT, ink), { { 544, 200, 400, 200 } }, "centre");
        // The arc in the object's pen and the leaf: all in the ink.
        EXPECT_GE(StrokesOf(r, PS_SOLID, ink).size(), 9u);
        EXPECT_EQ(StrokesOf(r, PS_SOLID, ink).size() + StrokesOf(r, PS_DOT, ink).size(),
                  r.strokes.size());
    }
}

TEST_F(OpeningSymbolTest, DuringADxfExportTheLinesAndTheBlanksLongEdgesGoToTheFile)
{
    testing_support::TempDir dir;
    struct Case {
        bool threeD;
        int16_t style;
        size_t dxfLines;
        size_t drawnStrokes;
    };
    const Case cases[] = {
        // 2D: the two long edges and the two face lines go out, nothing is
        // stroked on the context; the blank polygon is still drawn.
        { false, kDoorCasedOpening, 4, 0 },
        // 3D: the long edges, the centre line and the ten pieces of the arc
        // go out; the centre line is also drawn, and the leaf only drawn.
        { true, kDoorHinged, 13, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        DesignObject* door = Door(c.style);
        std::string path = dir.file(c.threeD ? "door3d.dxf" : "door2d.dxf");
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        (c.threeD ? gDxfLines3D : gDxfLines2D) = 1;
        gExportMode = 2;
        gExportFile = file;
        Recording r = Draw(door);
        CloseHandle(file);
        gDxfLines2D = gDxfLines3D = 0;
        std::vector<uint8_t> bytes = testing_support::ReadFileBytes(path);
        std::string text(bytes.begin(), bytes.end());
        size_t lines = 0;
        for (size_t at = text.find("LINE"); at != std::string::npos; at = text.find("LINE", at + 1))
            lines++;
        EXPECT_EQ(lines, c.dxfLines);
        EXPECT_EQ(r.polygons.size(), 1u);
        EXPECT_EQ(r.strokes.size(), c.drawnStrokes);
        // A long edge of the blank: (272, 109) to (200, 109).
        EXPECT_NE(text.find("10\r\n272.0000\r\n20\r\n-109.0000"), std::string::npos);
    }
}

TEST_F(OpeningSymbolTest, OnTheDibTheOpeningIsCutOutOfTheWallBody)
{
    DesignObject* door = Door(kDoorHinged);
    DibCanvas canvas(400, 300);
    ASSERT_TRUE(canvas.ok());
    // The wall body as the plan paints it, in the foreground colour.
    HBRUSH body = CreateSolidBrush(Foreground());
    RECT wall = { 100, 94, 400, 106 };
    FillRect(canvas.dc(), &wall, body);
    DeleteObject(body);
    DrawObject(canvas.dc(), door, nullptr, kDrawAll, nullptr);
    // Blanked across the opening, off the dotted centre line.
    EXPECT_EQ(canvas.At(230, 96), Paper());
    EXPECT_EQ(canvas.At(230, 104), Paper());
    // The wall either side is untouched.
    EXPECT_EQ(canvas.At(150, 96), Foreground());
    EXPECT_EQ(canvas.At(350, 104), Foreground());
    // The leaf and the arc, half way round, in the door's pen.
    EXPECT_EQ(canvas.At(272, 140), Foreground());
    int onArc = 0;
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++)
            onArc += canvas.At(223 + dx, 149 + dy) == Foreground() ? 1 : 0;
    EXPECT_GT(onArc, 0);
}

}  // namespace
