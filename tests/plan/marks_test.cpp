// Selection marks and drag outlines on a real window standing in for the
// plan window: every kind of mark inverts what lies under it, so drawing it
// twice leaves every pixel as it was; squares land on the points and box
// corners the view shows; the Resize Segment tool's dots; and a selection
// that the design model changes shows and clears consistently with a full
// repaint.
#include "plan/wall_fixture.h"

#include "app/app.h"
#include "input/input.h"
#include "support/gui.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

using namespace plan_testing;

namespace {

// Client size of the test window, shared by Paint, Capture and the row stride in PixelAt, so all
// three must agree. With the plan view's origin at (0, 0) the tests' coordinates are pixels, and
// their points stay inside 320 x 240.
const int kWidth = 320;
const int kHeight = 240;
// Neither colour is its own inverse or the inverse of the other: the ground inverts to (55, 75,
// 95), the stripe to (215, 135, 35). An inverted pixel therefore can't be mistaken for a painted
// one.
const COLORREF kGround = RGB(200, 180, 160);
const COLORREF kStripe = RGB(40, 120, 220);

COLORREF Inverted(COLORREF c)
{
    return RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c));
}

// Gives each test a visible window in the place of gPlanWindow and the means to compare pictures
// of it. A test chooses the view, builds objects, calls Paint and Capture, draws a mark and
// captures again; Changed and InvertedAround then judge the difference. Projected and Origin read
// the current view globals and the window's origin, so the view has to be set before either is
// used.
class MarkTest : public WallFixture {
protected:
    void SetUp() override
    {
        WallFixture::SetUp();
        // Away from the corner where other tests' windows appear.
        window_ = MakeOwnDCWindow(kWidth, kHeight, WS_POPUP | WS_VISIBLE, 900, 700);
        ASSERT_NE(window_, nullptr);
        UpdateWindow(window_);
        testing_support::Pump();
        savedPlanWindow_ = gPlanWindow;
        gPlanWindow = window_;
        savedSign_ = gMarkDotSign;
        UseTool(-1);
    }
    void TearDown() override
    {
        // The globals are put back before the window is destroyed, so gPlanWindow never holds a
        // dead handle.
        gMarkDotSign = savedSign_;
        gPlanWindow = savedPlanWindow_;
        // Google Test runs TearDown even when the assertion in SetUp failed, and then there is no
        // window to destroy.
        if (window_) DestroyWindow(window_);
        WallFixture::TearDown();
    }

    // The window's origin, in logical units, at the pixel (0, 0).
    POINT Origin()
    {
        HDC dc = GetDC(window_);
        POINT origin{};
        GetWindowOrgEx(dc, &origin);
        ReleaseDC(window_, dc);
        return origin;
    }
    // The origin has to outlast ReleaseDC, which works because the window keeps its own DC. With a
    // common DC the next GetDC would start from the defaults, and Paint, Capture and the marks
    // would disagree about where a point lies.
    void SetOrigin(int x, int y)
    {
        HDC dc = GetDC(window_);
        SetWindowOrgEx(dc, x, y, nullptr);
        ReleaseDC(window_, dc);
    }
    // The window filled with a ground and stripes of another colour, so
    // inverting mixes meet more than one colour.
    void Paint()
    {
        HDC dc = GetDC(window_);
        POINT o{};
        GetWindowOrgEx(dc, &o);
        HBRUSH ground = CreateSolidBrush(kGround);
        HBRUSH stripe = CreateSolidBrush(kStripe);
        // Offsetting by the origin covers the same client pixels whatever the view; without it an
        // oblique view would leave part of the window unpainted.
        RECT all = { o.x, o.y, o.x + kWidth, o.y + kHeight };
        FillRect(dc, &all, ground);
        // Stripes 12 pixels wide start every 40 pixels: 0 to 11, 40 to 51 and so on, eight in all.
        for (int x = 0; x < kWidth; x += 40) {
            RECT band = { o.x + x, o.y, o.x + x + 12, o.y + kHeight };
            FillRect(dc, &band, stripe);
        }
        DeleteObject(ground);
        DeleteObject(stripe);
        ReleaseDC(window_, dc);
    }
    std::vector<uint32_t> Capture()
    {
        DibCanvas canvas(kWidth, kHeight);
        HDC dc = GetDC(window_);
        POINT o{};
        GetWindowOrgEx(dc, &o);
        // The source corner is logical, so starting at the origin puts client pixel (0, 0) at
        // canvas pixel (0, 0) in every view.
        BitBlt(canvas.dc(), 0, 0, kWidth, kHeight, dc, o.x, o.y, SRCCOPY);
        ReleaseDC(window_, dc);
        return canvas.Pixels();
    }
    static COLORREF PixelAt(const std::vector<uint32_t>& p, int x, int y)
    {
        uint32_t v = p[(size_t)y * kWidth + x];
        // A 32-bit DIB pixel holds red in bits 16 to 23, while a COLORREF holds it in the lowest
        // byte. For example 0x00C8B4A0 becomes RGB(200, 180, 160), the ground colour.
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    static int Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        int n = 0;
        for (size_t i = 0; i < a.size(); i++) n += a[i] != b[i];
        return n;
    }
    // How many pixels of the 7 x 7 square around the logical point show
    // the inverse of what they showed before.
    int InvertedAround(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after,
                       POINT logical)
    {
        // Subtracting the origin turns the logical point into a client pixel.
        POINT o = Origin();
        int n = 0;
        for (int dy = -3; dy <= 3; dy++) {
            for (int dx = -3; dx <= 3; dx++) {
                int x = logical.x - o.x + dx, y = logical.y - o.y + dy;
                // Pixels outside the window are skipped, so only a square wholly inside can reach
                // 49; one centred on pixel (0, 0) could reach no more than 16.
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
                // Only an odd number of inversions counts. Where two marks cross, the pixel is
                // back to its old colour and is left out.
                n += PixelAt(after, x, y) == Inverted(PixelAt(before, x, y));
            }
        }
        return n;
    }
    // A design point in the window's logical units, as the view shows it.
    static POINT Projected(float x, float y, float z)
    {
        // The transform writes its result into the by-value parameters, so the caller's point is
        // untouched.
        TransformPointToView(&x, &y, &z, gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin,
                             gViewEye[0], gViewEye[1], gViewEye[2], 1);
        return { RoundToDevice(x), RoundToDevice(y) };
    }
    // A view turned 30 degrees down and 30 around, its origin moved so
    // the point (150, -40, 100) shows in the middle of the window.
    void UseObliqueView()
    {
        gViewPitch = 30.0f;
        gViewHeading = 30.0f;
        // The camera must be set up before Projected is called, because Projected reads the sines
        // and cosines written here. The origin then becomes the projected centre less (160, 120),
        // which leaves that centre at pixel (160, 120).
        SetUpViewCamera(30, 30, &gViewTiltCos, &gViewTiltSin, &gViewTurnCos, &gViewTurnSin, 0);
        POINT centre = Projected(150, -40, 100);
        SetOrigin(centre.x - kWidth / 2, centre.y - kHeight / 2);
    }
    void UsePlanView()
    {
        gViewPitch = 90.0f;
        gViewHeading = 0.0f;
        UseTopPlanView();
        // Undoes the shift that UseObliqueView makes, so that plan coordinates x and z are window
        // pixels again.
        SetOrigin(0, 0);
    }
    // A box {min y, min x, min z, max y, max x, max z} given to the object.
    static void SetBox(DesignObject* o, std::initializer_list<float> box)
    {
        // Height grows downward, so min y is the top: { -80, 100, 60, 0, 200, 140 } reaches from
        // 80 above to 0, over x 100 to 200 and z 60 to 140. The copy doesn't check its length, so
        // a box must have six values.
        std::copy(box.begin(), box.end(), o->worldBox);
    }
    static void SelectAll(DesignObject* o)
    {
        // Sets the flags alone and draws nothing, unlike SetObjectSelected, so a test can still
        // take its picture without marks.
        for (ObjectSegment* s = o->firstSegment; s; s = s->next) s->selected = 1;
    }
    void ClearFloor()
    {
        while (floor_->firstObject) FreeDesignObject(floor_->firstObject);
    }

    HWND window_ = nullptr;
    HWND savedPlanWindow_ = nullptr;
    int16_t savedSign_ = 1;
};

TEST_F(MarkTest, EveryMarkDrawnTwiceLeavesEveryPixelAsItWas)
{
    // make works in two stages: the outer function builds the objects when the loop reaches the
    // case, after the tool and view are set, and returns the drawing to be run twice. The returned
    // lambdas capture their object pointers by value, because the outer function's locals are gone
    // by then.
    struct Case {
        const char* what;
        int16_t tool;
        bool oblique;
        // Builds the objects and returns the drawing of the mark.
        std::function<std::function<void()>()> make;
    };
    const Case cases[] = {
        { "point square", -1, false, [&] {
              DesignObject* line = SheetObject(kKindLine, 0, floor_, { { 60, 60 }, { 200, 120 } });
              SelectAll(line);
              return std::function<void()>([line] { ToggleHandleMarks(line->firstSegment, 1); });
          } },
        { "door outline", -1, false, [&] {
              DesignObject* wall = Wall(6.0f, { { 20, 100 }, { 300, 100 } });
              DesignObject* door = Opening(wall, kKindDoor, kDoorHinged, { 100, 100 }, { 172, 100 });
              SelectAll(door);
              return std::function<void()>([door] { DrawRotationHandle(door); });
          } },
        { "roof piece outline and arrowhead", -1, false, [&] {
              DesignObject* piece = SheetObject(kKindRoofPiece, 1, floor_, { { 60, 60 }, { 220, 60 }, { 140, 180 } });
              return std::function<void()>([piece] { DrawRotationHandle(piece); });
          } },
        { "whole object in plan", 200, false, [&] {
              DesignObject* o = SheetObject(kKindClosedPolygon, 1, floor_, { { 60, 60 }, { 220, 60 }, { 220, 180 } });
              SetBox(o, { -40, 60, 60, 0, 220, 180 });
              return std::function<void()>([o] { DrawMoveOutline(o); });
          } },
        { "whole object in another view", 200, true, [&] {
              DesignObject* o = SheetObject(kKindClosedPolygon, 1, floor_, { { 100, 60 }, { 200, 60 }, { 200, 140 } });
              SetBox(o, { -80, 100, 60, 0, 200, 140 });
              return std::function<void()>([o] { DrawMoveOutline(o); });
          } },
        { "roof plane with its elevations", 200, false, [&] {
              DesignObject* roof = SheetObject(kKindRoof, 1, floor_, { { 60, 60 }, { 220, 60 }, { 220, 180 } });
              roof->elevation = 96.0f;
              SetBox(roof, { 0, 60, 60, 0, 220, 180 });
              return std::function<void()>([roof] { DrawMoveOutline(roof); });
          } },
        { "topography elevation", -1, false, [&] {
              DesignObject* topo = SheetObject(kKindTopography, 0, floor_, { { 80, 120 }, { 240, 120 } });
              topo->lineWidth = 48.0f;
              SelectAll(topo);
              return std::function<void()>([topo] { ToggleHandleMarks(topo->firstSegment, 1); });
          } },
        { "freehand roof height", -1, false, [&] {
              DesignObject* roof = SheetObject(kKindFreehandRoof, 1, floor_, { { 80, 80 }, { 240, 80 }, { 160, 200 } });
              DesignObject* heights = SheetObject(kKindInternal59, 1, nullptr, { { 80, 80 }, { 240, 80 }, { 160, 200 } });
              // The heights object repeats the roof's three points, and this second one is the
              // match of the roof point that is marked below.
              heights->firstSegment->next->point[1] = -60.0f;
              roof->firstPart = heights;
              // The heights object now hangs from the roof, so it leaves the loose_ list and
              // doesn't have two owners.
              loose_.erase(std::remove(loose_.begin(), loose_.end(), heights), loose_.end());
              roof->elevation = 96.0f;
              SelectAll(roof);
              return std::function<void()>([roof] { ToggleHandleMarks(roof->firstSegment->next, 1); });
          } },
        { "slope descent", -1, false, [&] {
              DesignObject* slope = SheetObject(kKindLotSlope, 0, floor_, { { 80, 120 }, { 240, 120 } });
              slope->firstSegment->offsetsA[0] = 12.4f;
              SelectAll(slope);
              return std::function<void()>([slope] { ToggleHandleMarks(slope->firstSegment, 1); });
          } },
        { "every mark of the floors", 200, false, [&] {
              DesignObject* line = SheetObject(kKindLine, 0, floor_, { { 30, 30 }, { 120, 50 } });
              SelectAll(line);
              DesignObject* box = SheetObject(kKindClosedPolygon, 1, floor_, { { 150, 60 }, { 280, 60 }, { 280, 200 } });
              box->firstSegment->selected = 1;
              SetBox(box, { 0, 150, 60, 0, 280, 200 });
              DesignObject* wall = Wall(6.0f, { { 20, 150 }, { 140, 150 } });
              DesignObject* window = Opening(wall, kKindWindow, kWindowRectangular, { 50, 150 }, { 90, 150 });
              SelectAll(window);
              SheetObject(kKindClosedPolygon, 1, floor_, { { 10, 200 }, { 60, 200 }, { 60, 230 } });
              return std::function<void()>([this] { DrawSelectionHandles(design_->firstLayer); });
          } },
        { "drag outline in plan", -1, false, [&] {
              return std::function<void()>([this] {
                  const float box[6] = { -30, 40, 50, 0, 260, 190 };
                  HDC dc = GetDC(window_);
                  DrawRubberBandOutline(dc, box);
                  ReleaseDC(window_, dc);
              });
          } },
        { "drag outline in another view", -1, true, [&] {
              return std::function<void()>([this] {
                  const float box[6] = { -80, 100, 60, 0, 200, 140 };
                  HDC dc = GetDC(window_);
                  DrawRubberBandOutline(dc, box);
                  ReleaseDC(window_, dc);
              });
          } },
        { "live dimensions of a slid opening", -1, false, [&] {
              DesignObject* wall = Wall(6.0f, { { 20, 160 }, { 300, 160 } });
              WindowAt(wall, 60);
              WindowAt(wall, 220);
              return std::function<void()>([this, wall] {
                  HDC dc = GetDC(window_);
                  // The cursor stands between the two windows, so the dimensions run to a window
                  // on either side.
                  DrawWallSegmentDimension(dc, wall, wall->firstSegment, wall->firstSegment->next, 130, 160, nullptr);
                  ReleaseDC(window_, dc);
              });
          } },
        { "wall edge dimensions", -1, false, [&] {
              DesignObject* wall = Wall(6.0f, { { 40, 80 }, { 280, 80 }, { 280, 200 } });
              return std::function<void()>([wall] { InvertWallEdgeDimensions(wall); });
          } },
        { "selected wall edges", -1, false, [&] {
              DesignObject* wall = Wall(6.0f, { { 40, 80 }, { 280, 80 }, { 280, 200 }, { 40, 200 } }, 1);
              SelectAll(wall);
              return std::function<void()>([wall] { InvertSelectedWallEdges(wall); });
          } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gCurrentTool = c.tool;
        if (c.oblique) UseObliqueView();
        else UsePlanView();
        std::function<void()> draw = c.make();
        Paint();
        std::vector<uint32_t> before = Capture();
        draw();
        std::vector<uint32_t> once = Capture();
        // Without this check a mark that draws nothing would pass the comparison after the second
        // drawing.
        EXPECT_GT(Changed(before, once), 0);
        draw();
        EXPECT_EQ(Changed(before, Capture()), 0);
        // Objects left behind would keep their selection, and the case that draws the marks of all
        // floors would pick them up too.
        ClearFloor();
    }
    UsePlanView();
}

TEST_F(MarkTest, AWholeObjectShowsFourCornerSquaresInPlanAndEightInOtherViews)
{
    UseTool(200);
    DesignObject* o = SheetObject(kKindClosedPolygon, 1, floor_, { { 100, 60 }, { 200, 60 }, { 200, 140 } });
    SetBox(o, { -80, 100, 60, 0, 200, 140 });
    SelectAll(o);
    // The box's extremes, combined as 2 x 2 x 2 corners.
    const float xs[2] = { 100, 200 }, ys[2] = { -80, 0 }, zs[2] = { 60, 140 };
    for (bool oblique : { false, true }) {
        SCOPED_TRACE(oblique ? "oblique" : "plan");
        if (oblique) UseObliqueView();
        else UsePlanView();
        Paint();
        std::vector<uint32_t> before = Capture();
        DrawObjectSelectionHandles(o);
        std::vector<uint32_t> after = Capture();
        // In plan a corner's upper and lower squares would fall on one
        // place and cancel: the four lower corners show once.
        int squares = 0;
        for (float x : xs)
            for (float z : zs)
                for (float y : ys) {
                    if (!oblique && y != 0.0f) continue;
                    // A full square is 49 pixels. The limit of 35 leaves room for pixels that the
                    // dotted outline inverts back where it runs into a corner.
                    squares += InvertedAround(before, after, Projected(x, y, z)) >= 35;
                }
        EXPECT_EQ(squares, oblique ? 8 : 4);
        // The dotted outline: in plan the rectangle's edges between the
        // corners, here along its top edge.
        if (!oblique) {
            // Four full squares change at most 196 pixels, so exceeding 220 takes the outline as
            // well.
            EXPECT_GT(Changed(before, after), 4 * 45 + 40);
        }
        DrawObjectSelectionHandles(o);
        EXPECT_EQ(Changed(before, Capture()), 0);
    }
    // The loop ends in the oblique view, and this fixture's TearDown doesn't reset the view.
    UsePlanView();
}

TEST_F(MarkTest, TextBoxesGetNoDottedBoxAndSquaresOnlyWhenFlat)
{
    UseTool(200);
    DesignObject* text = SheetObject(kKindTextBox, 1, floor_, { { 80, 80 }, { 200, 80 }, { 200, 140 }, { 80, 140 } });
    SelectAll(text);
    struct Case {
        std::initializer_list<float> box;
        int squares;
    };
    const Case cases[] = {
        { { -20, 80, 80, 0, 200, 140 }, 0 },   // extent in every direction
        { { 0, 80, 80, 0, 200, 140 }, 4 },     // flat in height
    };
    for (const Case& c : cases) {
        SetBox(text, c.box);
        Paint();
        std::vector<uint32_t> before = Capture();
        DrawObjectSelectionHandles(text);
        std::vector<uint32_t> after = Capture();
        // An exact count rules out a dotted box: 0 pixels for the box with height, 4 x 49 = 196
        // for the flat one.
        EXPECT_EQ(Changed(before, after), c.squares * 49);
        int found = 0;
        for (float x : { 80.0f, 200.0f })
            for (float z : { 80.0f, 140.0f }) found += InvertedAround(before, after, Projected(x, 0, z)) == 49;
        EXPECT_EQ(found, c.squares);
    }
}

TEST_F(MarkTest, LabelsOfSelectedPointsFollowTheirOwnersKind)
{
    // A slope of the entire lot labels its descent beside the square; a
    // section slope (133) shows the square alone.
    DesignObject* lot = SheetObject(kKindLotSlope, 0, floor_, { { 100, 120 }, { 240, 120 } });
    DesignObject* section = SheetObject(kKindLotSectionSlope, 0, floor_, { { 100, 120 }, { 240, 120 } });
    for (DesignObject* o : { lot, section }) {
        o->firstSegment->offsetsA[0] = 10.0f;
        SelectAll(o);
        Paint();
        std::vector<uint32_t> before = Capture();
        // Only the first point is marked, so one square of 49 is expected although both points are
        // selected.
        ToggleHandleMarks(o->firstSegment, 1);
        std::vector<uint32_t> after = Capture();
        EXPECT_EQ(InvertedAround(before, after, { 100, 120 }), 49);
        if (o == section) {
            EXPECT_EQ(Changed(before, after), 49);
        } else {
            // The square accounts for 49 pixels; the label must add more than 20.
            EXPECT_GT(Changed(before, after), 49 + 20);
        }
    }
    // A freehand roof point without its surface's matching point gets
    // only its square.
    DesignObject* roof = SheetObject(kKindFreehandRoof, 1, floor_, { { 80, 80 }, { 240, 80 }, { 160, 200 } });
    // This roof has no firstPart, so there is no height to label.
    SelectAll(roof);
    Paint();
    std::vector<uint32_t> before = Capture();
    ToggleHandleMarks(roof->firstSegment, 1);
    EXPECT_EQ(Changed(before, Capture()), 49);
}

TEST_F(MarkTest, TheResizeSegmentToolDotsPointsRedThenGreenAndKeepsTheirSigns)
{
    UseTool(201);
    gMarkDotSign = 1;
    DesignObject* line = SheetObject(kKindLine, 0, floor_, { { 80, 80 }, { 220, 160 } });
    SelectAll(line);
    Paint();
    DrawObjectSelectionHandles(line);
    std::vector<uint32_t> after = Capture();
    // The first dot lies on a stripe (80 to 91) and the second on the ground, yet both show pure
    // colours: these dots are painted over the picture, not inverted into it.
    EXPECT_EQ(PixelAt(after, 80, 80), RGB(255, 0, 0));
    EXPECT_EQ(PixelAt(after, 220, 160), RGB(0, 255, 0));
    // The outline of the dot is black.
    EXPECT_EQ(PixelAt(after, 76, 80), RGB(0, 0, 0));
    EXPECT_EQ(line->firstSegment->markSign, 1);
    EXPECT_EQ(line->firstSegment->next->markSign, -1);
    // The sign flips once for each point, so two points bring it back to 1 and the next drawing
    // would start with red again.
    EXPECT_EQ(gMarkDotSign, 1);
}

TEST_F(MarkTest, ASelectionShowsAndClearsInStepWithARepaintOfThePlan)
{
    DesignObject* line = SheetObject(kKindLine, 0, floor_, { { 60, 60 }, { 200, 120 } });
    DesignObject* door = nullptr;
    {
        DesignObject* wall = Wall(6.0f, { { 20, 180 }, { 300, 180 } });
        door = Opening(wall, kKindDoor, kDoorHinged, { 100, 180 }, { 172, 180 });
        wall->identifier = kLayoutSheetIdentifier;
        wall->planMask = kPlanLayoutSheet;
        door->planMask = kPlanLayoutSheet;
    }
    // The reference picture comes from the repaint itself rather than from Paint, since later
    // pictures are compared with repainted ones.
    RepaintPlanView(nullptr, kDrawAll);
    std::vector<uint32_t> plain = Capture();

    // Selecting draws the marks at once; no repaint comes before the capture.
    SetObjectSelected(line, 1, 1);
    SetObjectSelected(door, 1, 1);
    std::vector<uint32_t> selected = Capture();
    // Two squares at the line's ends; the door's two squares and its
    // outline.
    EXPECT_EQ(InvertedAround(plain, selected, { 60, 60 }), 49);
    EXPECT_EQ(InvertedAround(plain, selected, { 200, 120 }), 49);
    // The line's two squares make 98 pixels; the door must add more than 60.
    EXPECT_GT(Changed(plain, selected), 2 * 49 + 60);

    // A full repaint draws every current mark once: the same picture.
    RepaintPlanView(nullptr, kDrawAll);
    // A mark that the repaint left out, or drew twice so that it cancelled, would show up here as
    // a difference.
    EXPECT_EQ(Changed(selected, Capture()), 0);

    // The value 2 clears the selection. The marks being removed are now those the repaint drew, so
    // both ways of drawing must cover the same pixels or traces would remain.
    SetObjectSelected(line, 2, 1);
    SetObjectSelected(door, 2, 1);
    EXPECT_EQ(Changed(plain, Capture()), 0);
}

}  // namespace
