// The per-kind plan symbols: bath fixtures and wall boxes on their wall's
// face with the library symbols they show, the staircase annotation, the
// slope arrows and plants, the foundation and duct symbols and the roof
// plan. Lines are read back as metafile strokes, texts as metafile text
// records, circles as pixels of a DIB section, exports from the DXF file.
#include "plan/plan_fixture.h"

#include "app/app.h"
#include "support/testing.h"

#include <algorithm>
#include <cstdlib>

using namespace plan_testing;

namespace {

const float kHalfPi = 1.5707964f;

// The reference point of a plan label at (x, z) turned by the degrees: 6
// units below the point in the label's own direction.
POINT LabelAt(float x, float z, float degrees)
{
    // At 0 degrees the angle handed on is -90 degrees, so the offset lies across the reading
    // direction and not along it. The sum is rounded once at the end; rounding the point first
    // could miss the drawn text by a unit.
    float dx = 0.0f, dz = 0.0f;
    PolarOffset((float)(degrees * 0.017453292519943295) - kHalfPi, 6.0f, &dx, &dz);
    return { RoundToDevice(x + dx), RoundToDevice(z + dz) };
}

// Gives the place of the first record equal to the whole text, or -1. A part does not match, so
// looking for "12" passes over a longer text that contains it.
int TextIndex(const Recording& r, const std::string& text)
{
    for (size_t i = 0; i < r.texts.size(); i++)
        if (r.texts[i] == text) return (int)i;
    return -1;
}

// Looks at every record and does not stop at the first with the right words, because one text can
// occur several times: a hip roof writes its pitch and "12" once for each of four arrows. The
// position must match to the unit.
bool HasTextAt(const Recording& r, const std::string& text, POINT at)
{
    for (size_t i = 0; i < r.texts.size(); i++)
        if (r.texts[i] == text && r.textPoints[i].x == at.x && r.textPoints[i].y == at.y)
            return true;
    return false;
}

std::string Inches(float inches)
{
    // Expected texts come from FormatLength too, so the tests pin which length is written and
    // where, and leave the notation of feet and inches to the formatter.
    char text[kLengthTextSize];
    FormatLength(inches, text, sizeof text);
    return text;
}

// Whether a dark pixel lies within one pixel of (x, y).
bool DarkNear(const DibCanvas& canvas, int x, int y)
{
    // The 3 x 3 neighbourhood absorbs rounding in circles and slanted rays. Brightness is judged
    // by the red channel alone, which does for dark marks on a light ground; a pure red mark would
    // not count as dark.
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if (GetRValue(canvas.At(x + dx, y + dy)) < 128) return true;
    return false;
}

// A DXF file that the export hooks write while the test runs.
class DxfCapture {
public:
    // From here until Close the export globals are set, so drawing calls made in between can write
    // to the file. A test that needs other flags must change them after this constructor has run.
    // The share mode of 0 keeps the file from being opened a second time while this handle is
    // open.
    DxfCapture()
    {
        path_ = dir_.file("plan.dxf");
        file_ = CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
        gExportFile = file_;
        gExportMode = 2;
        gDxfLines2D = 1;
    }
    ~DxfCapture() { Close(); }
    // Ends the capture as well as reading it: the handle has to be closed before the file can be
    // opened again. Anything drawn after this call goes to the device, so call it after the last
    // drawing that should be exported.
    std::string Text()
    {
        Close();
        std::vector<uint8_t> bytes = testing_support::ReadFileBytes(path_);
        return std::string(bytes.begin(), bytes.end());
    }
    // Counts each place where the letters LINE stand, not parsed entities. A name such as POLYLINE
    // would count as well, so the figures hold for drawings that export plain lines.
    static int Lines(const std::string& text)
    {
        int n = 0;
        for (size_t at = text.find("LINE"); at != std::string::npos; at = text.find("LINE", at + 1))
            n++;
        return n;
    }

private:
    // Can run twice, from Text and then from the destructor: the handle is set to
    // INVALID_HANDLE_VALUE after the first closing. The globals go back to fixed values and not to
    // saved ones, so two captures must not overlap; the end of one would switch off the other.
    // gDxfLines3D is not touched here, and a test that sets it has to clear it.
    void Close()
    {
        gDxfLines2D = 0;
        gExportFile = nullptr;
        gExportMode = 0;
        if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
    }
    // Declared first and so destroyed last. The destructor's body has closed the file by then,
    // which matters because Windows does not delete a file held open with a share mode of 0.
    testing_support::TempDir dir_;
    std::string path_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
};

// Runs each test with a symbol library of its own. The global list is set aside in SetUp, tests
// push entries with AddSymbol or load them from a file, and TearDown frees those and puts the
// earlier list back. The drawing functions find their symbols through that global, which is why an
// entry needs no further registration.
class SymbolTest : public LabelFixture {
protected:
    void SetUp() override
    {
        LabelFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so the failure has to be
        // asked for here before a floor is added to a design that may not exist.
        if (HasFatalFailure()) return;
        savedSymbols_ = gSymbols2D;
        gSymbols2D = nullptr;
        floor_ = AddFloor();
    }
    void TearDown() override
    {
        while (gSymbols2D) {
            DesignObject* next = gSymbols2D->next;
            // Out of the list both ways, or freeing it would write into the
            // node freed before it.
            gSymbols2D->prev = nullptr;
            // The successor is already held in a local, so cutting the link does not lose the rest
            // of the list.
            gSymbols2D->next = nullptr;
            FreeDesignObject(gSymbols2D);
            gSymbols2D = next;
        }
        gSymbols2D = savedSymbols_;
        LabelFixture::TearDown();
    }

    // Turns real inches into plan units with the fixture's settings. Expected positions go through
    // it, so they follow the scale in the settings and hold no fixed factor.
    float Page(float inches) const { return DesignToPageLength(inches, settings_, 0); }

    // A library entry of the code whose one part is the closed outline.
    DesignObject* AddSymbol(int16_t code, std::initializer_list<std::pair<float, float>> outline)
    {
        // calloc leaves the links and numbers that are not set here at zero. The entry goes to the
        // head of the list, and the part is returned, not the entry, so that a test can open the
        // outline, bend an edge or hang a child on it.
        DesignObject* node = (DesignObject*)calloc(1, sizeof(DesignObject));
        node->kind = code;
        DesignObject* part = MakeBlackObject(code, 1);
        for (const auto& p : outline) LinkPoint(part, p.first, 0.0f, p.second);
        part->owner = node;
        node->firstChild = part;
        node->next = gSymbols2D;
        gSymbols2D = node;
        return part;
    }

    // A straight wall of the given thickness (inches) from A to B.
    DesignObject* AddWall(float ax, float az, float bx, float bz, float thickness)
    {
        // The two points give the wall's centre line. The faces lie half the thickness to each
        // side, which is why the tests reckon the face as Page(6) / 2 for a wall of 6 inches.
        DesignObject* wall = SheetObject(kKindWall, 0, floor_, { { ax, az }, { bx, bz } });
        wall->lineWidth = thickness;
        return wall;
    }

    // An attachment of the wall between S1 and S2 with its placement record.
    DesignObject* Attach(DesignObject* wall, int16_t kind, int32_t subkind, float x1, float x2,
                         float width, float height, uint8_t flipped)
    {
        // Both points take the z of the wall's first point, so this suits walls that run along x.
        // The record names the wall's own two points as its ends; the wall must therefore have at
        // least two, and they must outlive the record. Width and height are stored as given, in
        // plan units for the tubs.
        DesignObject* o = MakeBlackObject(kind, 0);
        LinkPoint(o, x1, 0, wall->firstSegment->point[2]);
        LinkPoint(o, x2, 0, wall->firstSegment->point[2]);
        o->subkind = subkind;
        DoorWindowType* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
        record->kind = kind;
        record->startSegment = wall->firstSegment;
        record->endSegment = wall->firstSegment->next;
        record->width = width;
        record->height = height;
        record->flipped = flipped;
        o->kindData = record;
        LinkChild(wall, o, true);
        return o;
    }

    FloorLayer* floor_ = nullptr;
    DesignObject* savedSymbols_ = nullptr;
};

// ---- bath fixtures, wall boxes and library symbols ------------------------------------------

TEST_F(SymbolTest, ATubIsTheLibrarySymbolStretchedToItsSizeOnTheWallFaceWithItsLabels)
{
    // The standard tub, 60 x 30 inches, from the wall face outward.
    float half = Page(60) / 2, depth = Page(30);
    // The symbol's origin is the middle of the edge that touches the wall, with z growing away
    // from it. Placing it therefore needs just the middle of the opening on the wall's face.
    AddSymbol(95, { { -half, 0 }, { half, 0 }, { half, depth }, { -half, depth } });
    DesignObject* wall = AddWall(0, 0, 400, 0, 6);
    float width = Page(72), height = Page(30);
    float face = Page(6) / 2;
    struct Case {
        uint8_t flipped;
        float side;      // +1: the face below the wall line (z grows), -1 above
    } cases[] = { { 0, 1.0f }, { 1, -1.0f } };
    for (const Case& c : cases) {
        // The second pass hangs another tub on the same wall. The count of four strokes still
        // holds, since the drawing call is given one fixture and not the wall.
        DesignObject* tub = Attach(wall, kKindTubShowerSpa, 95, 100, 100 + width, width, height,
                                   c.flipped);
        EmfRecorder emf;
        DrawBathFixture(emf.dc(), tub, 95);
        Recording r = emf.Finish();
        // 1.2 times as long along the wall, as deep as the standard.
        int left = 100, right = RoundToDevice(100 + width);
        // Face and depth are added before rounding. Rounding each and then adding could differ by
        // a unit from the edge that is drawn.
        int inner = RoundToDevice(c.side * face), outer = RoundToDevice(c.side * (face + height));
        ASSERT_EQ(r.strokes.size(), 4u) << (int)c.flipped;
        EXPECT_TRUE(HasStroke(r, left, inner, right, inner));
        EXPECT_TRUE(HasStroke(r, right, inner, right, outer));
        EXPECT_TRUE(HasStroke(r, right, outer, left, outer));
        EXPECT_TRUE(HasStroke(r, left, outer, left, inner));
        // The size and the name across the middle, along the wall.
        float px = 100 + width / 2, pz = c.side * face;
        std::string size = Inches(72) + "Lx" + Inches(30) + "W";
        EXPECT_TRUE(HasTextAt(r, size, LabelAt(px, pz + c.side * (height / 2 - 8), 0)));
        EXPECT_TRUE(HasTextAt(r, "Tub/Shower", LabelAt(px, pz + c.side * (height / 2 + 8), 0)));
        EXPECT_EQ(r.texts.size(), 2u);
    }
}

TEST_F(SymbolTest, OtherCodesDrawTheirSymbolUnscaledWithoutLabelsOrNothing)
{
    AddSymbol(73, { { -5, 0 }, { 5, 0 }, { 0, 10 } });
    AddSymbol(68, { { -5, 0 }, { 5, 0 }, { 0, 10 } });    // a code the plan never draws
    DesignObject* wall = AddWall(0, 0, 400, 0, 6);
    float face = Page(6) / 2;
    // Three ways a code can behave. 73 draws its three edges at library size: the opening from 100
    // to 200 has its middle at 150, and the edge of -5 to 5 lands on 145 to 155, not stretched to
    // 100. 68 has an entry and still draws nothing, so the code decides and not the library. 97
    // has no entry, yet keeps its two labels.
    struct Case {
        int32_t subkind;
        size_t strokes;
        size_t texts;
    } cases[] = {
        { 73, 3, 0 },
        { 68, 0, 0 },
        { 97, 0, 2 },       // a shower missing from the library: its labels alone
    };
    for (const Case& c : cases) {
        DesignObject* o = Attach(wall, kKindTubShowerSpa, c.subkind, 100, 200, 100, 60, 0);
        EmfRecorder emf;
        DrawBathFixture(emf.dc(), o, c.subkind);
        Recording r = emf.Finish();
        EXPECT_EQ(r.strokes.size(), c.strokes) << c.subkind;
        EXPECT_EQ(r.texts.size(), c.texts) << c.subkind;
        if (c.strokes) {
            EXPECT_TRUE(HasStroke(r, 145, RoundToDevice(face), 155, RoundToDevice(face)));
        }
    }
    // A fixture whose wall record has lost an end draws nothing.
    DesignObject* broken = Attach(wall, kKindTubShowerSpa, 73, 100, 200, 100, 60, 0);
    ((DoorWindowType*)broken->kindData)->endSegment = nullptr;
    // Code 73 drew three strokes above, so an empty recording here can be put down to the missing
    // end segment.
    EmfRecorder emf;
    DrawBathFixture(emf.dc(), broken, 73);
    EXPECT_TRUE(emf.Finish().strokes.empty());
}

TEST_F(SymbolTest, ACurvedSymbolEdgeTakesEightToTwentyPiecesWhateverTheZoom)
{
    DesignObject* part = AddSymbol(55, { { 0, 0 }, { 100, 0 } });
    // Left closed, the part would get a second edge back to its start, and the strokes counted
    // below would no longer be the pieces of one curve.
    part->closed = 0;
    part->firstSegment->outTangent[2] = 80.0f;
    part->firstSegment->next->inTangent[2] = -80.0f;
    struct Case {
        float zoom;
        uint8_t recording;
        size_t pieces;
    } cases[] = {
        { 1.0f, 0, 8 },      // a third of 10 curve steps, raised to 8
        { 10.0f, 0, 20 },    // 30, cut to 20
        { 1.0f, 1, 10 },     // all 10 steps on paper
    };
    // The recorder is a metafile in each case; what makes the drawing count as paper is
    // gRecordingMetafile together with gOutputDC. Both are cleared straight after the call, before
    // anything is checked, so a case cannot leak into the next one. Each piece of the curve is one
    // stroke, which makes the stroke count the piece count.
    for (const Case& c : cases) {
        settings_->viewZoom = c.zoom;
        EmfRecorder emf;
        gRecordingMetafile = c.recording;
        gOutputDC = c.recording ? emf.dc() : nullptr;
        DrawFixtureSymbolPart(emf.dc(), 0.0f, 0.0f, 0.0f, 55, 1.0f, 1.0f);
        gRecordingMetafile = 0;
        gOutputDC = nullptr;
        EXPECT_EQ(emf.Finish().strokes.size(), c.pieces) << c.zoom << " " << (int)c.recording;
    }
}

TEST_F(SymbolTest, ASymbolIsTurnedAndScaledAboutItsPlaceAndItsPartsChildrenFollow)
{
    // The order of the steps shows in the numbers. Scaling first makes the part 20 long, and the
    // turn about (200, 100) then takes its end to (200, 80). The child runs along z, is not
    // stretched, and ends at (210, 100). Turning first and stretching along x afterwards would
    // give (200, 90) and (220, 100).
    DesignObject* part = AddSymbol(90, { { 0, 0 }, { 10, 0 } });
    part->closed = 0;
    DesignObject* child = MakeBlackObject(90, 0);
    LinkPoint(child, 0, 0, 0);
    LinkPoint(child, 0, 0, 10);
    child->owner = part;
    part->firstChild = child;
    EmfRecorder emf;
    // A quarter turn: plan x becomes -z (up the page); doubled along x.
    DrawFixtureSymbolPart(emf.dc(), kHalfPi, 200, 100, 90, 2.0f, 1.0f);
    Recording r = emf.Finish();
    ASSERT_EQ(r.strokes.size(), 2u);
    EXPECT_TRUE(HasStroke(r, 200, 100, 200, 80));
    EXPECT_TRUE(HasStroke(r, 200, 100, 210, 100));
}

TEST_F(SymbolTest, AWallBoxIsAnOpenBoxStandingOutFromTheFaceItsRecordNames)
{
    DesignObject* wall = AddWall(0, 0, 400, 0, 6);
    // The box stands out by half the depth in its record: 12 inches there give Page(12) / 2 here.
    // Its fourth side, the one on the wall's face, is not drawn, which leaves three strokes.
    float face = Page(6) / 2, depth = Page(12) / 2;
    for (uint8_t flipped = 0; flipped < 2; flipped++) {
        DesignObject* box = Attach(wall, kKindWallHungComponent, 0, 100, 180, 80, 0, flipped);
        ((DoorWindowType*)box->kindData)->swingAngle = 12.0f;    // the depth, inches
        float side = flipped ? -1.0f : 1.0f;
        int inner = RoundToDevice(side * face), outer = RoundToDevice(side * (face + depth));
        EmfRecorder emf;
        DrawWallBox(emf.dc(), box);
        Recording r = emf.Finish();
        ASSERT_EQ(r.strokes.size(), 3u);
        EXPECT_TRUE(HasStroke(r, 100, inner, 100, outer));
        EXPECT_TRUE(HasStroke(r, 100, outer, 180, outer));
        EXPECT_TRUE(HasStroke(r, 180, outer, 180, inner));
    }
}

TEST_F(SymbolTest, ATubSymbolFileWrittenByTheDesignWriterIsDrawnThroughTheObjectDispatch)
{
    // The symbol file of the standard tub, written as a design file.
    testing_support::TempDir dir;
    CreateDirectoryA(dir.file("OBJECTS").c_str(), nullptr);
    CreateDirectoryA(dir.file("OBJECTS\\SYMBOL2D").c_str(), nullptr);
    float half = Page(60) / 2, depth = Page(30);
    // The outline is written far from 0, 0 on purpose of the check: the strokes expected further
    // down lie at the opening, so the place it had in the file must not carry over into the plan.
    float x0 = 1000 - half, x1 = 1000 + half, z0 = 500, z1 = 500 + depth;
    DesignObject* outline = SheetObject(kKindRectangle, 1, nullptr,
                                        { { x0, z0 }, { x1, z0 }, { x1, z1 }, { x0, z1 } });
    std::string path = dir.file("OBJECTS\\SYMBOL2D\\STDTUB2D.TTM");
    // The order is that of a design file: version chosen, then header, settings, the object and
    // the end tag. The stream has to be closed before the library loader opens the same file.
    ASSERT_EQ(OpenStreamForWriting(path.c_str()), 1);
    gDesignStream.writeVersion = kDesignVersion10500;
    WriteDesignFileHeader();
    ASSERT_EQ(WriteSettingsBlock(), 1);
    WriteObjectRecord(outline);
    WriteShortBE(kStreamEndTag);
    ASSERT_EQ(CloseStream(), 1);

    char* savedDirectory = gAppDirectory;
    std::string folder = dir.path();
    // The global is a plain char pointer into this string's buffer, so the string must stay alive
    // and unchanged until the old pointer is put back. That is done right after loading, before
    // the checks, so a failed one cannot leave it dangling.
    gAppDirectory = &folder[0];
    design_->workingFloor = floor_;
    LoadSymbolLibrary2D();
    gAppDirectory = savedDirectory;

    DesignObject* wall = AddWall(0, 0, 400, 0, 6);
    DesignObject* tub = Attach(wall, kKindTubShowerSpa, 95, 100, 100 + Page(60), Page(60),
                               Page(30), 0);
    // Attach builds a bare object, and calling DrawBathFixture directly needs no more. DrawObject
    // goes by what is shown on the sheet, so the tub gets the sheet's identifier and mask first.
    tub->identifier = kLayoutSheetIdentifier;
    tub->planMask = kPlanLayoutSheet;
    EmfRecorder emf;
    DrawObject(emf.dc(), tub, nullptr, kDrawAll, nullptr);
    Recording r = emf.Finish();
    // Centred on the opening and standing on the face, at its own size.
    float face = Page(6) / 2;
    // The tub is given the library's own 60 x 30 inches, so neither direction is stretched and the
    // outline comes out at the size it was written with.
    int inner = RoundToDevice(face), outer = RoundToDevice(face + depth);
    ASSERT_EQ(r.strokes.size(), 4u);
    EXPECT_TRUE(HasStroke(r, 100, inner, RoundToDevice(100 + Page(60)), inner));
    EXPECT_TRUE(HasStroke(r, 100, outer, 100, inner));
    EXPECT_NE(TextIndex(r, "Tub/Shower"), -1);
}

// ---- staircases -----------------------------------------------------------------------------

class StairTest : public SymbolTest {
protected:
    // The first point is the start, from which labels and arrow are measured. The measures are in
    // inches, and a rise of 100 over risers of 7.5 gives 13.33, written as 13R.
    DesignObject* Stair(int32_t subkind, float x1, float z1, float x2, float z2)
    {
        DesignObject* stair = SheetObject(kKindStaircase, 0, floor_, { { x1, z1 }, { x2, z2 } });
        stair->subkind = subkind;
        stair->rotation = 48.0f;      // width
        stair->dims[0] = 7.5f;        // riser height
        stair->dims[1] = 10.0f;       // tread depth
        stair->dims[3] = 100.0f;      // total rise
        return stair;
    }
};

TEST_F(StairTest, AStraightStairIsLabelledBelowItsStartWithAnArrowUpTheStair)
{
    // Up the page from (200, 300): the labels read across the stair.
    DesignObject* stair = Stair(800, 200, 300, 200, 100);
    EmfRecorder emf;
    DrawStaircase(emf.dc(), stair);
    Recording r = emf.Finish();
    ASSERT_EQ(r.texts.size(), 3u);
    // Distances count from the start at z = 300. The width stands 10 units behind it and the
    // risers and treads 27 behind. Ahead, on the stair, come "Up" at 20.25 and the arrow's shaft
    // from 27 to 54, that is from z = 273 to 246.
    EXPECT_TRUE(HasTextAt(r, Inches(48) + "W", LabelAt(200, 310, 360)));
    EXPECT_TRUE(HasTextAt(r, "13R x " + Inches(10) + "T", LabelAt(200, 327, 360)));
    EXPECT_TRUE(HasTextAt(r, "Up", LabelAt(200, 300 - 20.25f, 360)));
    ASSERT_EQ(r.strokes.size(), 1u);
    EXPECT_TRUE(HasStroke(r, 200, 273, 200, 246));
    // A filled head at the outer end.
    ASSERT_EQ(r.polygons.size(), 1u);
    // The head's first point is its tip, so this one point shows that the head sits on the end of
    // the shaft.
    EXPECT_EQ(r.polygons[0][0].x, 200);
    EXPECT_EQ(r.polygons[0][0].y, 246);
}

TEST_F(StairTest, TheRiserCountIsTheWholePartAndAtLeastOne)
{
    // The divisions behind the table: 100 / 7.5 = 13.33 gives 13; 5 / 7.5 = 0.67 would give 0 and
    // is raised to 1; a riser of 0 cannot be divided by and gives 1 too; 96 / 8 is exactly 12 and
    // must not slip to 11.
    struct Case {
        float rise, riser;
        const char* count;
    } cases[] = { { 100, 7.5f, "13R" }, { 5, 7.5f, "1R" }, { 100, 0, "1R" }, { 96, 8, "12R" } };
    for (const Case& c : cases) {
        DesignObject* stair = Stair(800, 200, 300, 200, 100);
        stair->dims[3] = c.rise;
        stair->dims[0] = c.riser;
        EmfRecorder emf;
        DrawStaircase(emf.dc(), stair);
        Recording r = emf.Finish();
        EXPECT_NE(TextIndex(r, std::string(c.count) + " x " + Inches(10) + "T"), -1) << c.count;
    }
}

TEST_F(StairTest, TheArrowGoesAloneToATwoDimensionalExportAndNeverToTheOtherOne)
{
    DesignObject* stair = Stair(800, 200, 300, 200, 100);
    {
        // The block ends the first capture before the second one starts, since its destructor
        // resets the globals they share. While the 2D flag is set the shaft becomes the file's
        // single line and the device gets neither shaft nor head, but the three texts are still
        // drawn there.
        DxfCapture capture;
        EmfRecorder emf;
        DrawStaircase(emf.dc(), stair);
        Recording r = emf.Finish();
        EXPECT_TRUE(r.strokes.empty());
        EXPECT_TRUE(r.polygons.empty());
        EXPECT_EQ(r.texts.size(), 3u);
        EXPECT_EQ(DxfCapture::Lines(capture.Text()), 1);
    }
    DxfCapture capture;
    gDxfLines2D = 0;
    gDxfLines3D = 1;
    EmfRecorder emf;
    DrawStaircase(emf.dc(), stair);
    // Cleared by hand, because the capture does not reset this flag and later tests would inherit
    // it.
    gDxfLines3D = 0;
    Recording r = emf.Finish();
    EXPECT_EQ(r.strokes.size(), 1u);
    EXPECT_EQ(r.polygons.size(), 1u);
    EXPECT_EQ(DxfCapture::Lines(capture.Text()), 0);
}

TEST_F(StairTest, HiddenDimensionsHideTheWholeAnnotation)
{
    // For a stair this switch takes the arrow away along with the texts. A roof differs: there it
    // removes the length labels and leaves the pitch arrows.
    settings_->autoDimensions = 0;
    DesignObject* stair = Stair(800, 200, 300, 200, 100);
    EmfRecorder emf;
    DrawStaircase(emf.dc(), stair);
    Recording r = emf.Finish();
    EXPECT_TRUE(r.texts.empty());
    EXPECT_TRUE(r.strokes.empty());
    EXPECT_TRUE(r.polygons.empty());
}

TEST_F(StairTest, ACurvedStairFollowsItsFirstEdgeEvenWithNoCurveSteps)
{
    // The first edge leaves S1 along +x; the chord runs down and right.
    struct Case {
        int16_t steps;
        LONG low, high;     // escapement range of the labels
    } cases[] = { { 10, 2650, 2700 }, { 0, 2550, 2650 } };
    // Escapements are tenths of a degree. Labels read across the stair, so an edge leaving along
    // +x gives 2700, and a little less as the curve bends down. The chord at 45 degrees would give
    // 2250, outside both ranges, so the test tells the edge's direction from the chord's.
    for (const Case& c : cases) {
        settings_->curveSteps = c.steps;
        DesignObject* stair = Stair(801, 0, 0, 200, 200);
        stair->firstSegment->outTangent[0] = 300.0f;
        stair->firstSegment->next->inTangent[2] = 300.0f;
        EmfRecorder emf;
        DrawStaircase(emf.dc(), stair);
        Recording r = emf.Finish();
        ASSERT_EQ(r.texts.size(), 3u) << c.steps;
        for (size_t i = 0; i < 3; i++) {
            EXPECT_GE(r.textEscapements[i], c.low) << c.steps;
            EXPECT_LE(r.textEscapements[i], c.high) << c.steps;
            // Beside S1, not thrown away by a direction that is no number.
            EXPECT_LT(abs((int)r.textPoints[i].x) + abs((int)r.textPoints[i].y), 60) << c.steps;
        }
    }
}

// ---- slope arrows and plants ------------------------------------------------------------

TEST_F(SymbolTest, SlopeArrowsDrawTheirShaftHeadBarsAndLabels)
{
    const float cos30 = 0.8660254f, sin30 = 0.5f;
    // The three kinds share a shaft and a head of two strokes at 30 degrees. A head of 150, for
    // instance, reaches back 150 x 0.866 = 129.9 from x = 500 and 75 to either side of z = 200.
    // The flags say which bars and labels a kind adds.
    struct Case {
        int16_t kind;
        float head;
        bool endBar, startBar, descent, length;
    } cases[] = {
        { kKindLotSlope, 150, false, true, true, false },
        { kKindLotSectionSlope, 75, true, true, true, true },
        { kKindFoundationSlope, 50, false, false, false, false },
    };
    for (const Case& c : cases) {
        // From S1 (100, 200) to S2 (500, 200): the head at S2.
        DesignObject* o = SheetObject(c.kind, 0, floor_, { { 100, 200 }, { 500, 200 } });
        // Set for all three kinds, though the foundation arrow is expected to ignore it and write
        // "Slope". The others show the 5.3 as a whole number.
        o->firstSegment->offsetsA[0] = 5.3f;
        EmfRecorder emf;
        if (c.kind == kKindLotSlope) DrawLotSlopeArrow(emf.dc(), o);
        else if (c.kind == kKindLotSectionSlope) DrawLotSectionSlopeArrow(emf.dc(), o);
        else DrawSlopeArrow(emf.dc(), o);
        Recording r = emf.Finish();
        EXPECT_TRUE(HasStroke(r, 500, 200, 100, 200)) << c.kind;
        int hx = RoundToDevice(500 - c.head * cos30);
        EXPECT_TRUE(HasStroke(r, 500, 200, hx, RoundToDevice(200 + c.head * sin30))) << c.kind;
        EXPECT_TRUE(HasStroke(r, 500, 200, hx, RoundToDevice(200 - c.head * sin30))) << c.kind;
        EXPECT_EQ(HasStroke(r, 500, 300, 500, 100), c.endBar) << c.kind;
        EXPECT_EQ(HasStroke(r, 100, 0, 100, 400), c.startBar) << c.kind;
        // The flags add as 0 or 1: 3 strokes for the foundation arrow, 4 for the lot slope with
        // its start bar, 5 for the lot section with both bars.
        EXPECT_EQ(r.strokes.size(), 3u + c.endBar + c.startBar) << c.kind;
        EXPECT_EQ(HasTextAt(r, "Elevation=0", LabelAt(85, 200, 270)), c.startBar) << c.kind;
        std::string middle = c.descent ? "Descent: 5\xBA" : "Slope";
        EXPECT_TRUE(HasTextAt(r, middle, LabelAt(300, 185, 0))) << c.kind;
        char length[kLengthTextSize];
        FormatLength(PageToDesignLength(400, settings_, 0), length, sizeof length);
        EXPECT_EQ(TextIndex(r, length) != -1, c.length) << c.kind;
    }
}

TEST_F(SymbolTest, APlantIsATwelveRayStarInACircleAndExportsOnlyItsSpokes)
{
    // Its square from (100, 100) to (200, 200): centre (150, 150), radius 50.
    DesignObject* plant = SheetObject(kKindPlant, 1, floor_,
                                      { { 100, 100 }, { 200, 100 }, { 200, 200 }, { 100, 200 } });
    for (int pass = 0; pass < 2; pass++) {
        DibCanvas canvas(300, 300);
        std::string dxf;
        {
            DxfCapture capture;
            // Has to follow the capture's constructor, which sets the flag. With it cleared the
            // first pass draws the rays on the device, while the second sends them to the file.
            if (pass == 0) gDxfLines2D = 0;
            DrawPlantSymbol(canvas.dc(), plant);
            dxf = capture.Text();
        }
        // The circle of 0.8 the radius is drawn on the device in both passes.
        // A point at a distance from the centre in a direction (degrees).
        auto at = [&](float distance, float degrees, bool dark) {
            float dx = 0.0f, dz = 0.0f;
            PolarOffset(degrees * 0.017453292f, distance, &dx, &dz);
            return DarkNear(canvas, RoundToDevice(150 + dx), RoundToDevice(150 + dz)) == dark;
        };
        // At 45 degrees the probe falls between the rays at 30 and 60 degrees. A dark pixel at 40
        // is then the circle, 0.8 x 50, and a light one at 46 shows that nothing else is there.
        EXPECT_TRUE(at(40, 45, true)) << pass;
        EXPECT_TRUE(at(46, 45, false)) << pass;
        // Rays of the full radius at 0 degrees, of 0.9 at 30 degrees.
        bool drawn = pass == 0;
        // The long ray reaches 50 and the short one 45. A probe at 48 therefore finds the first
        // and misses the second, and one at 44 finds the short ray outside the circle at 40.
        EXPECT_TRUE(at(48, 0, drawn)) << pass;
        EXPECT_TRUE(at(44, 30, drawn)) << pass;
        EXPECT_TRUE(at(48, 30, false)) << pass;
        EXPECT_EQ(DxfCapture::Lines(dxf), drawn ? 0 : 6) << pass;
    }
}

// ---- foundation and duct symbols -----------------------------------------------------------

TEST_F(SymbolTest, ABeamIsABandOfItsWidthWithItsLengthWidthAndDepthBesideIt)
{
    DesignObject* beam = SheetObject(kKindStiffenerBeam, 0, floor_, { { 100, 100 }, { 400, 100 } });
    beam->dims[1] = 18.0f;     // depth
    beam->dims[2] = 12.0f;     // width
    int w = RoundToDevice(Page(12) / 2);
    // The band's four strokes must be there in both rounds; the switch governs the label alone.
    // The loop ends with dimensions shown.
    for (uint8_t shown = 0; shown < 2; shown++) {
        settings_->autoDimensions = shown;
        EmfRecorder emf;
        DrawBoxObject(emf.dc(), beam);
        Recording r = emf.Finish();
        ASSERT_EQ(r.strokes.size(), 4u);
        EXPECT_TRUE(HasStroke(r, 100, 100 - w, 400, 100 - w));
        EXPECT_TRUE(HasStroke(r, 100, 100 + w, 400, 100 + w));
        EXPECT_TRUE(HasStroke(r, 100, 100 - w, 100, 100 + w));
        EXPECT_TRUE(HasStroke(r, 400, 100 - w, 400, 100 + w));
        char length[kLengthTextSize];
        FormatLength(PageToDesignLength(300, settings_, 0), length, sizeof length);
        std::string label = std::string(length) + "L, " + Inches(12) + " W, " + Inches(18) + " D";
        EXPECT_EQ(r.texts, shown ? std::vector<std::string>{ label } : std::vector<std::string>{});
    }
    DxfCapture capture;
    EmfRecorder emf;
    DrawBoxObject(emf.dc(), beam);
    EXPECT_TRUE(emf.Finish().strokes.empty());
    EXPECT_EQ(DxfCapture::Lines(capture.Text()), 4);
}

TEST_F(SymbolTest, APierSnapsItsOutlineToItsDiameterAndExportsAsAnX)
{
    DesignObject* pier = SheetObject(kKindPier, 1, floor_,
                                     { { 190, 190 }, { 210, 190 }, { 210, 210 }, { 190, 210 } });
    pier->rotation = 12.0f;
    // The pier keeps its diameter of 12 inches in rotation, so the outline must reach Page(6) from
    // its centre at (200, 200), whatever size it was drawn with.
    float r = Page(6);
    settings_->autoDimensions = 0;      // the diameter is written anyway
    EmfRecorder emf;
    DrawPier(emf.dc(), pier);
    Recording rec = emf.Finish();
    const float expected[4][2] = { { 200 - r, 200 - r }, { 200 + r, 200 - r },
                                   { 200 + r, 200 + r }, { 200 - r, 200 + r } };
    // Drawing changes the object itself: its points, and the view and world boxes with them. Code
    // that reads the pier's extent sees the size it had before until it has been drawn once.
    ObjectSegment* s = pier->firstSegment;
    for (int i = 0; i < 4; i++, s = s->next) {
        EXPECT_FLOAT_EQ(s->point[0], expected[i][0]);
        EXPECT_FLOAT_EQ(s->point[2], expected[i][1]);
    }
    EXPECT_FLOAT_EQ(pier->viewBox[kBoxLeft], 200 - r);
    EXPECT_FLOAT_EQ(pier->viewBox[kBoxBottom], 200 + r);
    EXPECT_FLOAT_EQ(pier->worldBox[kWorldMaxX], 200 + r);
    ASSERT_EQ(rec.texts.size(), 1u);
    EXPECT_EQ(rec.texts[0], Inches(12) + " DIA");
    POINT at = LabelAt(200 + r + 33, 200, 0);
    EXPECT_EQ(rec.textPoints[0].x, at.x);
    EXPECT_EQ(rec.textPoints[0].y, at.y);

    DibCanvas canvas(400, 400);
    DrawPier(canvas.dc(), pier);
    EXPECT_TRUE(DarkNear(canvas, 200, RoundToDevice(200 - r)));
    // The light centre tells the circle on the device from the X of the export, whose lines would
    // cross there.
    EXPECT_FALSE(DarkNear(canvas, 200, 200));

    DxfCapture capture;
    DrawPier(canvas.dc(), pier);
    std::string dxf = capture.Text();
    EXPECT_EQ(DxfCapture::Lines(dxf), 2);
    char corner[32];
    // In DXF the group code 10 comes on a line of its own before the X of an entity's first point.
    // Finding it with 200 - r ties the exported lines to the snapped outline and not to the 190 it
    // was made with.
    snprintf(corner, sizeof corner, "10\r\n%0.4f", (double)(200 - r));
    EXPECT_NE(dxf.find(corner), std::string::npos);
}

TEST_F(SymbolTest, AStrandIsALineWithABarAtItsStartAndAnArrowheadAtItsEnd)
{
    DesignObject* strand =
        SheetObject(kKindPostTensionStrand, 0, floor_, { { 100, 100 }, { 300, 100 } });
    EmfRecorder emf;
    DrawStrand(emf.dc(), strand);
    Recording r = emf.Finish();
    ASSERT_EQ(r.strokes.size(), 2u);
    // The bar crosses the strand's start and reaches 5 units to each side.
    EXPECT_TRUE(HasStroke(r, 100, 95, 100, 105));
    EXPECT_TRUE(HasStroke(r, 100, 100, 300, 100));
    ASSERT_EQ(r.polygons.size(), 1u);
    EXPECT_EQ(r.polygons[0][0].x, 300);

    DxfCapture capture;
    EmfRecorder exported;
    DrawStrand(exported.dc(), strand);
    EXPECT_TRUE(exported.Finish().polygons.empty());
    EXPECT_EQ(DxfCapture::Lines(capture.Text()), 2);
}

TEST_F(SymbolTest, ADuctsFlowArrowAndLabelSitByTheUnitSystemAndItsHeadByTheOutput)
{
    // The duct's middle is at x = 250. A step of 25 puts the label at 225 and the arrow's tip at
    // 250 + 16.67; a step of 55 gives 195 and 250 + 36.67. The third case repeats the first on
    // paper and must keep the same places.
    struct Case {
        int16_t units;
        uint8_t recording;
        float step;
    } cases[] = { { 3, 0, 25 }, { 4, 0, 55 }, { 3, 1, 25 } };
    // Multiplying by 257 repeats the byte in both halves of the 16-bit channel, so its upper byte
    // is exactly the wanted 10, 200 or 30.
    const uint16_t green[3] = { 10 * 257, 200 * 257, 30 * 257 };
    memcpy(settings_->foregroundColor, green, sizeof green);
    for (const Case& c : cases) {
        settings_->unitSystem = c.units;
        DesignObject* duct = SheetObject(kKindAirDuct, 0, floor_, { { 100, 100 }, { 400, 100 } });
        duct->dims[1] = 12.0f;
        duct->dims[2] = 8.0f;
        EmfRecorder emf;
        gRecordingMetafile = c.recording;
        gOutputDC = c.recording ? emf.dc() : nullptr;
        DrawDuct(emf.dc(), duct);
        gRecordingMetafile = 0;
        gOutputDC = nullptr;
        Recording r = emf.Finish();
        int tip = RoundToDevice(250 + c.step / 1.5f);
        EXPECT_TRUE(HasStroke(r, 250, 100, tip, 100)) << c.units;
        std::string size = Inches(12) + "x" + Inches(8);
        EXPECT_TRUE(HasTextAt(r, size, LabelAt(250 - c.step, 100, 0))) << c.units;
        // The arrow in a plain pen of the foreground colour, on paper too.
        for (const Stroke& s : r.strokes) {
            if (s.y1 != 100 || s.y2 != 100) continue;
            EXPECT_EQ(s.pen.lopnStyle, (UINT)PS_SOLID);
            EXPECT_EQ(s.pen.lopnColor, Foreground());
        }
        // Paper: a filled head; screen: an open one of two strokes.
        int filledHeads = 0;
        // Heads are picked out by their first point at the tip, so other polygons in the drawing
        // do not disturb the count.
        for (const auto& polygon : r.polygons)
            if (polygon[0].x == tip && polygon[0].y == 100) filledHeads++;
        EXPECT_EQ(filledHeads, c.recording ? 1 : 0) << c.units;
        int strokesFromTip = 0;
        // The shaft starts at 250 and so is not counted; what starts at the tip and runs back is a
        // stroke of the open head.
        for (const Stroke& s : r.strokes)
            if (s.x1 == tip && s.y1 == 100 && s.x2 < tip) strokesFromTip++;
        EXPECT_EQ(strokesFromTip, c.recording ? 0 : 2) << c.units;
    }
    settings_->autoDimensions = 0;
    DesignObject* duct = SheetObject(kKindAirDuct, 0, floor_, { { 100, 100 }, { 400, 100 } });
    EmfRecorder emf;
    DrawDuct(emf.dc(), duct);
    EXPECT_TRUE(emf.Finish().texts.empty());
}

// ---- roof plans ---------------------------------------------------------------------------------

class RoofTest : public SymbolTest {
protected:
    // A roof plane over the rectangle (0, 0) - (400, 2s): P0 P1 the eave
    // along the ridge, P0 P3 across it.
    DesignObject* Roof(int32_t style, float span = 200)
    {
        DesignObject* roof = SheetObject(kKindRoof, 1, floor_,
                                         { { 0, 0 }, { 400, 0 }, { 400, span }, { 0, span } });
        // For a roof the style is kept in material and the pitch in lineWidth. With the usual span
        // of 200 the ridge lies at z = 100, and a pitch of 6 in 12 raises it by 50 units.
        roof->material = style;
        roof->lineWidth = 6.0f;      // rise per 12
        return roof;
    }
    Recording Draw(DesignObject* roof)
    {
        EmfRecorder emf;
        DrawRoofPlan(emf.dc(), roof);
        return emf.Finish();
    }
    // The texts of the pitch arrows: the pitch and its base.
    static int ArrowLabels(const Recording& r, const char* base)
    {
        // Each arrow writes its base as a text of its own, so the number of such texts is the
        // number of arrows.
        return (int)std::count(r.texts.begin(), r.texts.end(), std::string(base));
    }
};

TEST_F(RoofTest, AHipRoofPullsItsRidgeInAndShowsHipsLabelsAndFourArrows)
{
    Recording r = Draw(Roof(1));
    // Two eaves, two ends, four hips and the ridge. The ridge is drawn in from each end by half
    // the span, 100, and so runs from x = 100 to 300, which lays the hips at 45 degrees.
    const int lines[][4] = { { 0, 0, 400, 0 },     { 400, 200, 0, 200 }, { 0, 0, 0, 200 },
                             { 400, 0, 400, 200 }, { 0, 0, 100, 100 },   { 0, 200, 100, 100 },
                             { 400, 0, 300, 100 }, { 400, 200, 300, 100 }, { 100, 100, 300, 100 } };
    for (const auto& l : lines)
        EXPECT_TRUE(HasStroke(r, l[0], l[1], l[2], l[3])) << l[0] << " " << l[1] << " " << l[2];
    // Nine lines, four arrows of three strokes.
    EXPECT_EQ(r.strokes.size(), 9u + 12u);
    // An arrow is 80 long and centred on its slope: between the ridge at 100 and the eave at 200
    // the middle is 150, which gives 110 to 190.
    EXPECT_TRUE(HasStroke(r, 200, 110, 200, 190));
    EXPECT_TRUE(HasStroke(r, 200, 90, 200, 10));
    EXPECT_TRUE(HasStroke(r, 90, 100, 10, 100));
    EXPECT_TRUE(HasStroke(r, 310, 100, 390, 100));
    // The head of the first arrow: 30 units at 45 degrees each side.
    const float d = 30.0f * 0.70710678f;
    EXPECT_TRUE(HasStroke(r, RoundToDevice(200 - d), RoundToDevice(190 - d), 200, 190));
    EXPECT_TRUE(HasStroke(r, RoundToDevice(200 + d), RoundToDevice(190 - d), 200, 190));
    // Nine length labels (the ridge's with its height) and two per arrow.
    EXPECT_EQ(r.texts.size(), 9u + 8u);
    char rise[kLengthTextSize];
    // The ridge's height is half the span times the pitch over 12, here 100 x 6 / 12 = 50 units,
    // turned back into a design length.
    FormatLength(PageToDesignLength(100 * 6.0f / 12.0f, settings_, 0), rise, sizeof rise);
    char ridge[kLengthTextSize];
    FormatLength(PageToDesignLength(200, settings_, 0), ridge, sizeof ridge);
    EXPECT_NE(TextIndex(r, std::string(ridge) + ", RidgeHt=" + rise), -1);
    char pitch[kLengthTextSize];
    FormatPitch(6.0f, pitch, sizeof pitch);
    EXPECT_EQ(ArrowLabels(r, "12"), 4);
    // Pitch and base stand 12 units to either side of the arrow's middle, turned by 90 degrees to
    // read along it.
    EXPECT_TRUE(HasTextAt(r, pitch, LabelAt(188, 150, 90)));
    EXPECT_TRUE(HasTextAt(r, "12", LabelAt(212, 150, 90)));
}

TEST_F(RoofTest, EachStyleDrawsItsEndsLabelsAndArrows)
{
    struct Case {
        int32_t style;
        uint8_t dimensions;
        int16_t units;
        size_t lines;       // roof lines
        size_t labels;      // length labels
        int arrows;
        const char* base;
    } cases[] = {
        { 2, 1, 3, 9, 7, 2, "12" },    // gable: end lines without labels, ridge unmoved
        { 3, 1, 3, 9, 8, 3, "12" },
        { 4, 1, 3, 8, 7, 2, "12" },    // connectors: no P0-P3 end
        { 5, 1, 3, 8, 8, 3, "12" },
        { 6, 1, 3, 7, 7, 2, "12" },    // and no P1-P2 end either
        { 7, 1, 3, 7, 7, 0, "12" },    // shed: no end lines, no arrows
        { 9, 1, 3, 7, 7, 0, "12" },    // unknown: as the shed
        { 1, 0, 3, 9, 0, 4, "12" },    // no dimensions: the pitches still show
        { 1, 1, 4, 9, 9, 4, "10" },    // metric
    };
    // Each arrow adds three strokes and two texts to the roof's own. Style 3, for instance, must
    // give 9 + 9 = 18 strokes and 8 + 6 = 14 texts.
    for (const Case& c : cases) {
        settings_->autoDimensions = c.dimensions;
        settings_->unitSystem = c.units;
        Recording r = Draw(Roof(c.style));
        EXPECT_EQ(r.strokes.size(), c.lines + 3 * (size_t)c.arrows) << c.style;
        EXPECT_EQ(r.texts.size(), c.labels + 2 * (size_t)c.arrows) << c.style;
        EXPECT_EQ(ArrowLabels(r, c.base), c.arrows) << c.style;
    }
    settings_->autoDimensions = 1;
    settings_->unitSystem = 3;
    Recording gable = Draw(Roof(2));
    EXPECT_TRUE(HasStroke(gable, 0, 0, 0, 100));       // corner to the unmoved ridge end
    EXPECT_TRUE(HasStroke(gable, 0, 100, 400, 100));   // the ridge
}

TEST_F(RoofTest, ANarrowRoofsArrowsStartOnTheFarSideAndStillRunEightyUnits)
{
    // Centring explains the places: the slope from 50 to 100 has its middle at 75, and 40 to each
    // side gives 35 to 115. The arrow begins beyond the ridge and ends beyond the eave. The other
    // slope's middle is 25, which gives 65 to -15.
    Recording r = Draw(Roof(2, 100));     // half span 50
    EXPECT_TRUE(HasStroke(r, 200, 35, 200, 115));
    // Device units round toward zero: -15 is drawn at -14.
    EXPECT_TRUE(HasStroke(r, 200, 65, 200, RoundToDevice(-15)));
}

TEST_F(RoofTest, ARoofPieceArrowCarriesItsOwnPitchAndARoofWithFewPointsNothing)
{
    DesignObject* piece = SheetObject(kKindRoofPiece, 0, floor_, { { 100, 100 }, { 100, 20 } });
    piece->lineWidth = 8.0f;
    EmfRecorder emf;
    DrawRoofPieceArrow(emf.dc(), piece);
    Recording r = emf.Finish();
    EXPECT_EQ(r.strokes.size(), 3u);
    EXPECT_TRUE(HasStroke(r, 100, 100, 100, 20));
    char pitch[kLengthTextSize];
    FormatPitch(8.0f, pitch, sizeof pitch);
    EXPECT_NE(TextIndex(r, pitch), -1);

    // Style 1 would draw a full hip roof, so the empty result comes from having three points where
    // the plan needs four.
    DesignObject* three = SheetObject(kKindRoof, 1, floor_, { { 0, 0 }, { 400, 0 }, { 400, 200 } });
    three->material = 1;
    EXPECT_TRUE(Draw(three).strokes.empty());
}

}  // namespace
