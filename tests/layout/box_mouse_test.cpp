// The layout boxes under the mouse, called directly: the corner squares and
// rectangles of the hit tests, the first click and the press that follows
// it, Shift-click and marquee selection, and the box gestures run through
// the tool phases (a new box of each kind, moving and resizing) in the top
// plan view at zoom 1, where a window point is the design point.
#include "box_fixture.h"

#include "images/images.h"
#include "input/input.h"

namespace {

using box_testing::BoxFixture;
using box_testing::CountLayoutBoxes;
using box_testing::RectOf;

const int16_t kSelectTool = 200;

class BoxMouseTest : public BoxFixture {
protected:
    void SetUp() override
    {
        BoxFixture::SetUp();
        if (HasFatalFailure()) return;
        UseTool(kSelectTool);
        savedHit_ = gHitRecord;
        gHitRecord = HitRecord();
        savedDialog_ = gRunOpenFileDialog;
        savedCaptured_ = gPlanCaptured;
    }
    void TearDown() override
    {
        gHitRecord = savedHit_;
        gRunOpenFileDialog = savedDialog_;
        gPlanCaptured = savedCaptured_;
        BoxFixture::TearDown();
    }

    static HitRecord At(int x, int y)
    {
        HitRecord hit = {};
        hit.x = x;
        hit.y = y;
        return hit;
    }

    // A gesture of the current tool from the press to the release, through
    // the steps between.
    static void Gesture(std::initializer_list<POINT> points)
    {
        const POINT* p = points.begin();
        const POINT press = p[0];
        BeginToolDrag(press.x, press.y);
        POINT last = press;
        for (size_t i = 1; i < points.size(); i++) {
            ContinueToolDrag(p[i].x, p[i].y, last.x, last.y, press.x, press.y);
            last = p[i];
        }
        EndToolDrag(last.x, last.y, last.x, last.y, press.x, press.y);
    }

    HitRecord savedHit_ = {};
    BOOL(WINAPI* savedDialog_)(LPOPENFILENAMEA) = nullptr;
    int32_t savedCaptured_ = 0;
};

enum Expect { kNothing = -2, kWhole = -1, kTopLeft = 0, kTopRight, kBottomLeft, kBottomRight };

Expect Grabbed(const LayoutBox* box)
{
    if (!box->selected) return kNothing;
    if (box->wholeBoxHit) return kWhole;
    const uint8_t corners[4] = { box->cornerTopLeft, box->cornerTopRight, box->cornerBottomLeft,
                                 box->cornerBottomRight };
    int set = -1, count = 0;
    for (int i = 0; i < 4; i++)
        if (corners[i]) {
            set = i;
            count++;
        }
    return count == 1 ? (Expect)set : kNothing;
}

// A square reaches 4 pixels past its corner, not 5; a point inside the
// rectangle but outside every square grabs the box whole.
TEST_F(BoxMouseTest, CornerSquaresReachFourPixelsAndTheRestOfTheBoxGrabsItWhole)
{
    struct Case {
        int x, y;
        uint8_t hit;
        Expect grabbed;
    } cases[] = {
        { 100, 100, 1, kTopLeft },     { 104, 104, 1, kTopLeft },   { 95, 95, 1, kTopLeft },
        { 94, 100, 0, kNothing },      { 105, 100, 1, kWhole },     { 100, 105, 1, kWhole },
        { 304, 96, 1, kTopRight },     { 305, 100, 0, kNothing },   { 96, 204, 1, kBottomLeft },
        { 100, 205, 0, kNothing },     { 304, 204, 1, kBottomRight }, { 305, 200, 0, kNothing },
        { 300, 205, 0, kNothing },     { 200, 150, 1, kWhole },
    };
    for (const Case& c : cases) {
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = nullptr;
        LayoutBox* box = Box(kLayoutBoxPlanView, 100, 100, 200, 300);
        ASSERT_NE(nullptr, box);
        SetLayoutBoxSelection(box, 0);
        HitRecord hit = At(c.x, c.y);
        EXPECT_EQ(c.hit, PickLayoutBoxAtPoint(&hit)) << c.x << "," << c.y;
        EXPECT_EQ(c.grabbed, Grabbed(box)) << c.x << "," << c.y;
    }
}

// Of two squares of a small box that hold the point, the later one wins.
TEST_F(BoxMouseTest, APointInTwoSquaresOfASmallBoxGrabsTheLaterCorner)
{
    LayoutBox* box = Box(kLayoutBoxPlanView, 100, 100, 106, 106);
    SetLayoutBoxSelection(box, 0);
    HitRecord hit = At(103, 103);
    EXPECT_EQ(1, PickLayoutBoxAtPoint(&hit));
    EXPECT_EQ(kBottomRight, Grabbed(box));
}

// The first click selects (the press may not drag yet); the next press
// inside a wholly grabbed box moves it, and a press on any of its corners
// keeps that corner alone for a resize. A box grabbed by one corner
// answers 0 inside and on its other corners.
TEST_F(BoxMouseTest, FirstClickSelectsAndThePressAfterItMayDragWhatItGrabbed)
{
    LayoutBox* box = Box(kLayoutBoxPlanView, 100, 100, 200, 300);
    LayoutBox* other = Box(kLayoutBoxPlanView, 400, 100, 500, 300);
    SetLayoutBoxSelection(box, 0);
    int selected = -1;

    HitRecord inside = At(200, 150);
    EXPECT_EQ(1, SelectLayoutBoxAtPoint(&inside, &selected));
    EXPECT_EQ(0, selected);
    PickLayoutBoxAtPoint(&inside);
    EXPECT_EQ(kWhole, Grabbed(box));
    EXPECT_EQ(1, SelectLayoutBoxAtPoint(&inside, &selected));
    EXPECT_EQ(1, selected);
    EXPECT_EQ(kWhole, Grabbed(box));
    EXPECT_EQ(kWhole, Grabbed(other));

    // A press on a corner of the grabbed box deselects the rest.
    HitRecord corner = At(300, 200);
    EXPECT_EQ(1, SelectLayoutBoxAtPoint(&corner, &selected));
    EXPECT_EQ(1, selected);
    EXPECT_EQ(kBottomRight, Grabbed(box));
    EXPECT_EQ(kNothing, Grabbed(other));

    HitRecord topLeft = At(101, 99);
    EXPECT_EQ(1, SelectLayoutBoxAtPoint(&topLeft, &selected));
    EXPECT_EQ(0, selected);
    EXPECT_EQ(1, SelectLayoutBoxAtPoint(&inside, &selected));
    EXPECT_EQ(0, selected);

    // Nothing under the point, and no box for any tool but Select.
    HitRecord outside = At(350, 50);
    EXPECT_EQ(0, SelectLayoutBoxAtPoint(&outside, &selected));
    EXPECT_EQ(0, selected);
    gCurrentTool = 8000;
    EXPECT_EQ(0, SelectLayoutBoxAtPoint(&inside, &selected));
}

TEST_F(BoxMouseTest, ShiftClickTakesOneBoxOutAndMarqueeTakesBoxesWhollyInside)
{
    LayoutBox* a = Box(kLayoutBoxPlanView, 100, 100, 200, 200);
    LayoutBox* b = Box(kLayoutBoxBitmap, 100, 300, 200, 400);
    LayoutBox* c = Box(kLayoutBoxSpaceview, 300, 100, 400, 200);
    SetLayoutBoxSelection(c, 0);
    HitRecord onA = At(96, 96);   // a's top-left square, outside its rectangle
    DeselectLayoutBoxAtPoint(&onA, WM_LBUTTONDOWN, settings_);
    EXPECT_EQ(kNothing, Grabbed(a));
    EXPECT_EQ(kWhole, Grabbed(b));

    // The rectangle's right and bottom edges lie outside it.
    RECT around = { 90, 90, 410, 210 };
    SelectLayoutBoxesInRect(&around);
    EXPECT_EQ(kWhole, Grabbed(a));
    EXPECT_EQ(kWhole, Grabbed(b));
    EXPECT_EQ(kNothing, Grabbed(c));
    SetLayoutBoxSelection(a, 0);
    RECT edge = { 100, 100, 200, 200 };
    SelectLayoutBoxesInRect(&edge);
    EXPECT_EQ(kNothing, Grabbed(a));
}

TEST(RectCornersOverlap, ACornerOfTheSecondRectangleInTheFirst)
{
    const RECT a = { 0, 0, 100, 100 };
    struct Case {
        RECT b;
        uint8_t expected;
    } cases[] = {
        { { 50, 50, 150, 150 }, 1 },   // top-left inside
        { { -50, 50, 50, 150 }, 1 },   // top-right inside
        { { 100, 0, 200, 50 }, 0 },    // on the right edge: outside
        { { -10, -10, 110, 110 }, 0 }, // around it: no corner inside
        { { 10, 10, 20, 20 }, 1 },
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, RectCornersOverlap(&a, &c.b));
}

// ---- gestures ---------------------------------------------------------------------

BOOL WINAPI Cancelled(LPOPENFILENAMEA)
{
    return FALSE;
}

// The file the open-image dialog chooses.
std::string& ChosenPicture()
{
    static std::string path;
    return path;
}

BOOL WINAPI ChoosesPicture(LPOPENFILENAMEA record)
{
    snprintf(record->lpstrFile, record->nMaxFile, "%s", ChosenPicture().c_str());
    return TRUE;
}

TEST_F(BoxMouseTest, EachBoxToolDragsABoxOfItsKindAndAClickMakesNone)
{
    gCurrentTool = 8000;
    Gesture({ { 300, 200 }, { 250, 180 }, { 120, 90 } });
    ASSERT_EQ(1, CountLayoutBoxes());
    EXPECT_EQ(kLayoutBoxPlanView, gLayoutBoxes->kind);
    EXPECT_EQ((std::vector<float>{ 90, 120, 200, 300 }), RectOf(gLayoutBoxes));
    EXPECT_EQ(kWhole, Grabbed(gLayoutBoxes));
    EXPECT_EQ(kLayoutBoxPlanView, settings_->roofToolStyle);
    EXPECT_EQ(1, settings_->modified);

    // Press and release at one point: no box.
    Gesture({ { 50, 50 } });
    Gesture({ { 60, 60 }, { 61, 60 }, { 60, 60 } });
    EXPECT_EQ(1, CountLayoutBoxes());

    gCurrentTool = 8002;
    Gesture({ { 400, 100 }, { 500, 160 } });
    ASSERT_EQ(2, CountLayoutBoxes());
    LayoutBox* view = gLayoutBoxes->next;
    EXPECT_EQ(kLayoutBoxSpaceview, view->kind);
    EXPECT_EQ(1, view->spaceviewOpen);

    // A bitmap box asks for its picture; without one there is no box.
    gCurrentTool = 8001;
    gRunOpenFileDialog = Cancelled;
    Gesture({ { 600, 100 }, { 700, 160 } });
    EXPECT_EQ(2, CountLayoutBoxes());
    ChosenPicture() = folder_.path() + "\\porch.bmp";
    ASSERT_TRUE(testing_support::WriteFileBytes(
        ChosenPicture(), box_testing::TwoColourBmp(8, 8, RGB(0, 128, 0), RGB(0, 0, 255))));
    gRunOpenFileDialog = ChoosesPicture;
    Gesture({ { 600, 100 }, { 700, 160 } });
    ASSERT_EQ(3, CountLayoutBoxes());
    LayoutBox* bitmap = view->next;
    EXPECT_EQ(kLayoutBoxBitmap, bitmap->kind);
    EXPECT_STREQ(ChosenPicture().c_str(), bitmap->imagePath);
    EXPECT_EQ(1, bitmap->hasImage);
    EXPECT_EQ((std::vector<float>{ 100, 600, 160, 700 }), RectOf(bitmap));
}

// A picture that cannot be read is told of when it is placed, naming the
// file and why, instead of leaving an empty box: no new box is made, and a
// box given another picture keeps its own.
TEST_F(BoxMouseTest, APictureThatCannotBeReadIsToldOfWhenPlaced)
{
    const std::string good = folder_.path() + "\\porch.bmp";
    const std::vector<uint8_t> bmp = box_testing::TwoColourBmp(40, 40, RGB(200, 0, 0), RGB(0, 0, 200));
    ASSERT_TRUE(testing_support::WriteFileBytes(good, bmp));
    const std::string png = folder_.path() + "\\whole.png";
    ASSERT_EQ(WriteImageFile(good.c_str(), png.c_str()), 1);
    std::vector<uint8_t> cutPng = testing_support::ReadFileBytes(png);
    ASSERT_GT(cutPng.size(), 100u);
    cutPng.resize(cutPng.size() / 2);
    const std::string text = "These are my notes, not a picture.";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* why;
    } cases[] = {
        { "notes.jpg", std::vector<uint8_t>(text.begin(), text.end()), "damaged or cut short" },
        { "cut.png", cutPng, "damaged or cut short" },
        { "cut.bmp", std::vector<uint8_t>(bmp.begin(), bmp.begin() + bmp.size() / 2),
          "damaged or cut short" },
        { "notes.txt", std::vector<uint8_t>(text.begin(), text.end()), "extension" },
    };
    gCurrentTool = 8001;
    gRunOpenFileDialog = ChoosesPicture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChosenPicture() = folder_.path() + "\\" + c.name;
        ASSERT_TRUE(testing_support::WriteFileBytes(ChosenPicture(), c.bytes));
        testing_support::BoxAnswerer answerer(IDOK);
        Gesture({ { 600, 100 }, { 700, 160 } });
        EXPECT_EQ(0, CountLayoutBoxes());
        ASSERT_EQ(1u, answerer.Count());
        const std::string shown = answerer.Texts()[0];
        EXPECT_NE(std::string::npos, shown.find("could not be placed")) << shown;
        EXPECT_NE(std::string::npos, shown.find(ChosenPicture())) << shown;
        EXPECT_NE(std::string::npos, shown.find(c.why)) << shown;
    }

    // A box with a picture, offered one that cannot be read, keeps its own.
    ChosenPicture() = good;
    Gesture({ { 600, 100 }, { 700, 160 } });
    ASSERT_EQ(1, CountLayoutBoxes());
    ChosenPicture() = folder_.path() + "\\cut.png";
    char path[kLayoutImagePathBytes] = "unchanged";
    {
        testing_support::BoxAnswerer answerer(IDOK);
        EXPECT_FALSE(ChooseLayoutBoxImage(path));
        EXPECT_EQ(1u, answerer.Count());
    }
    EXPECT_STREQ("unchanged", path);
    EXPECT_STREQ(good.c_str(), gLayoutBoxes->imagePath);
}

TEST_F(BoxMouseTest, SelectToolMovesAllSelectedBoxesOrResizesFromTheOppositeCorner)
{
    LayoutBox* a = Box(kLayoutBoxPlanView, 100, 100, 200, 300);
    LayoutBox* b = Box(kLayoutBoxBitmap, 300, 100, 400, 300);
    // With two boxes selected, a corner grab moves them both.
    SetLayoutBoxSelection(b, 0);
    b->selected = 1;
    b->cornerTopLeft = 1;
    Gesture({ { 150, 150 }, { 160, 160 }, { 170, 180 } });
    EXPECT_EQ((std::vector<float>{ 130, 120, 230, 320 }), RectOf(a));
    EXPECT_EQ((std::vector<float>{ 330, 120, 430, 320 }), RectOf(b));

    // One box grabbed by its top-left corner: the bottom-right one stays.
    SetLayoutBoxSelection(a, 0);
    Gesture({ { 120, 330 }, { 80, 300 }, { 50, 260 } });
    EXPECT_EQ((std::vector<float>{ 260, 50, 430, 320 }), RectOf(b));
    // Dragged past the fixed corner, the rectangle turns the right way up.
    SetLayoutBoxSelection(b, 0);
    b->selected = 1;
    b->cornerBottomRight = 1;
    Gesture({ { 320, 430 }, { 10, 500 } });
    EXPECT_EQ((std::vector<float>{ 260, 10, 500, 50 }), RectOf(b));
    EXPECT_EQ(1, settings_->modified);
}

TEST_F(BoxMouseTest, WithoutASelectedBoxTheSelectGestureIsAMarqueeOverTheBoxes)
{
    LayoutBox* a = Box(kLayoutBoxPlanView, 100, 100, 200, 200);
    LayoutBox* b = Box(kLayoutBoxPlanView, 100, 300, 200, 400);
    SetLayoutBoxSelection(a, 0);
    SetLayoutBoxSelection(b, 0);
    Gesture({ { 90, 90 }, { 150, 150 }, { 250, 210 } });
    EXPECT_EQ(kWhole, Grabbed(a));
    EXPECT_EQ(kNothing, Grabbed(b));
    EXPECT_EQ((std::vector<float>{ 100, 100, 200, 200 }), RectOf(a));

    // A press that hit an object of the design belongs to the select tool's
    // own handler: the boxes stay where they are.
    gHitRecord.hit = 1;
    Gesture({ { 150, 150 }, { 180, 190 } });
    EXPECT_EQ((std::vector<float>{ 100, 100, 200, 200 }), RectOf(a));
}

}  // namespace
