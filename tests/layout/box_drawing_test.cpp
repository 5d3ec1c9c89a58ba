// Drawing layout boxes, read back from DIB pixels: frames and their pens,
// handles, the design fitted into plan view boxes and the design's state
// after them, captured images and placeholders of 3D image boxes, bitmap
// boxes stretched or in proportion, and the picture cache with its faults:
// names of their own, a damaged copy made again, unreadable pictures told
// after the paint.
#include "layout/box_fixture.h"

#include "app/app.h"
#include "view3d/view3d.h"

#include <cmath>

using namespace box_testing;
using plan_testing::DibCanvas;

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kFrame = RGB(128, 64, 32);

class BoxDrawingTest : public BoxFixture {
protected:
    void SetUp() override
    {
        BoxFixture::SetUp();
        const uint16_t blue[3] = { 0, 0, 0xFFFF };
        const uint16_t green[3] = { 0, 0xFFFF, 0 };
        memcpy(settings_->foregroundColor, blue, sizeof blue);
        memcpy(settings_->inactiveColor, green, sizeof green);
    }
    void TearDown() override
    {
        testing_support::BoxAnswerer answerer;
        ShowPendingLayoutBoxMessages();
        BoxFixture::TearDown();
    }

    LayoutBox* FramedBox(int16_t kind, float top, float left, float bottom, float right)
    {
        LayoutBox* box = Box(kind, top, left, bottom, right);
        box->frameColor[0] = 128 * 257;
        box->frameColor[1] = 64 * 257;
        box->frameColor[2] = 32 * 257;
        return box;
    }

    static void Draw(DibCanvas& canvas, LayoutBox* box, int32_t flags = kDrawAll)
    {
        RECT area = { 0, 0, canvas.width(), canvas.height() };
        DrawLayoutBox(canvas.dc(), box, flags, &area);
    }

    // The pixels inside a box's frame that are not white.
    static RECT InkInside(const DibCanvas& canvas, RECT frame)
    {
        RECT r = { frame.right, frame.bottom, frame.left - 1, frame.top - 1 };
        for (int y = frame.top + 2; y < frame.bottom - 1; y++)
            for (int x = frame.left + 2; x < frame.right - 1; x++)
                if (canvas.At(x, y) != kWhite) {
                    r.left = std::min(r.left, (LONG)x);
                    r.right = std::max(r.right, (LONG)x);
                    r.top = std::min(r.top, (LONG)y);
                    r.bottom = std::max(r.bottom, (LONG)y);
                }
        return r;
    }

    // A bitmap box over (top, left, bottom, right) showing the picture file.
    LayoutBox* PictureBox(const std::string& picture, float top, float left, float bottom,
                          float right)
    {
        LayoutBox* box = FramedBox(kLayoutBoxBitmap, top, left, bottom, right);
        strcpy(box->imagePath, picture.c_str());
        box->hasImage = 1;
        box->selected = 0;
        return box;
    }

    std::string WritePicture(const std::string& name, int width, int height, COLORREF top,
                             COLORREF bottom)
    {
        std::string path = folder_.file(name);
        EXPECT_TRUE(testing_support::WriteFileBytes(path, TwoColourBmp(width, height, top, bottom)));
        return path;
    }
};

// ---- frames and handles ---------------------------------------------------------------

TEST_F(BoxDrawingTest, FrameTakesItsPenFromTheBoxTheModeAndPrinting)
{
    struct Case {
        const char* name;
        float width;
        int16_t style;
        int32_t flags;
        bool printing;
        bool inColour;
        bool thumbnail;
        COLORREF colour;   // of a whole frame; kWhite for none
        float scale;
    };
    const Case cases[] = {
        { "solid", 1.0f, 0, kDrawAll, false, false, false, kFrame, 1.0f },
        { "no width", 0.0f, 0, kDrawAll, false, false, false, kWhite, 1.0f },
        { "inverting feedback", 1.0f, 0, kDrawXor, false, false, false, kRed, 1.0f },
        { "highlight", 1.0f, 0, kDrawHighlight, false, false, false, kRed, 1.0f },
        { "printed", 1.0f, 0, kDrawXor, true, false, false, kBlack, 2.0f },
        { "printed in colour", 1.0f, 0, kDrawAll, true, true, false, kFrame, 2.0f },
        { "thumbnail", 1.0f, 0, kDrawAll, false, false, true, kWhite, 1.0f },
    };
    for (const Case& c : cases) {
        DibCanvas canvas(400, 300);
        LayoutBox* box = FramedBox(kLayoutBoxBitmap, 20, 30, 120, 180);
        box->frameWidth = c.width;
        box->frameStyle = c.style;
        gRecordingMetafile = c.printing ? 1 : 0;
        gOutputDC = c.printing ? canvas.dc() : nullptr;
        gMetafileScaleX = gMetafileScaleY = c.scale;
        gPrintInColor = c.inColour ? 1 : 0;
        gDrawingThumbnail = c.thumbnail ? 1 : 0;
        Draw(canvas, box, c.flags);
        gRecordingMetafile = 0;
        gDrawingThumbnail = 0;
        const int s = (int)c.scale;
        const POINT onEdges[4] = { { 100 * s, 20 * s }, { 180 * s, 70 * s },
                                   { 100 * s, 120 * s }, { 30 * s, 70 * s } };
        for (const POINT& p : onEdges)
            EXPECT_EQ(canvas.At(p.x, p.y), c.colour) << c.name << " at " << p.x << "," << p.y;
        EXPECT_EQ(canvas.At(100 * s, 70 * s), kWhite) << c.name;
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = nullptr;
    }
}

TEST_F(BoxDrawingTest, PatternedFrameStylesDrawDashesRoundTheBox)
{
    DibCanvas canvas(400, 300);
    LayoutBox* box = FramedBox(kLayoutBoxBitmap, 20, 30, 220, 330);
    box->frameStyle = 9;   // dashes of 20 with gaps of 6
    Draw(canvas, box);
    for (int edge = 0; edge < 4; edge++) {
        int ink = 0, length = 0;
        for (int i = 0; i <= 300; i++) {
            POINT p = edge == 0 ? POINT{ 30 + i, 20 } : edge == 1 ? POINT{ 330, 20 + i * 2 / 3 }
                    : edge == 2 ? POINT{ 30 + i, 220 } : POINT{ 30, 20 + i * 2 / 3 };
            length++;
            if (canvas.At(p.x, p.y) == kFrame) ink++;
        }
        EXPECT_GT(ink, length * 6 / 10) << edge;
        EXPECT_LT(ink, length * 9 / 10) << edge;
    }
}

// Which corners of a selected box are inverted; a plan view box shows its
// handles only while they are shown, the other kinds always.
TEST_F(BoxDrawingTest, HandlesMarkTheActiveCornersOfSelectedBoxes)
{
    struct Case {
        const char* name;
        int16_t kind;
        uint8_t selected, whole, tl, tr, bl, br;
        uint8_t showHandles;
        bool marked[4];   // top-left, top-right, bottom-left, bottom-right
    };
    const Case cases[] = {
        { "whole box", kLayoutBoxPlanView, 1, 1, 0, 0, 0, 0, 1, { 1, 1, 1, 1 } },
        { "one corner", kLayoutBoxPlanView, 1, 0, 0, 1, 0, 0, 1, { 0, 1, 0, 0 } },
        { "two corners", kLayoutBoxSpaceview, 1, 0, 1, 0, 0, 1, 1, { 1, 0, 0, 1 } },
        { "not selected", kLayoutBoxPlanView, 0, 1, 1, 1, 1, 1, 1, { 0, 0, 0, 0 } },
        { "plan handles hidden", kLayoutBoxPlanView, 1, 1, 1, 1, 1, 1, 0, { 0, 0, 0, 0 } },
        { "image handles kept", kLayoutBoxSpaceview, 1, 1, 1, 1, 1, 1, 0, { 1, 1, 1, 1 } },
    };
    for (const Case& c : cases) {
        DibCanvas canvas(300, 200);
        LayoutBox* box = FramedBox(c.kind, 40, 50, 140, 250);
        box->frameWidth = 0.0f;
        box->selected = c.selected;
        box->wholeBoxHit = c.whole;
        box->cornerTopLeft = c.tl;
        box->cornerTopRight = c.tr;
        box->cornerBottomLeft = c.bl;
        box->cornerBottomRight = c.br;
        gShowBoxHandles = c.showHandles;
        Draw(canvas, box);
        const POINT corners[4] = { { 50, 40 }, { 250, 40 }, { 50, 140 }, { 250, 140 } };
        for (int i = 0; i < 4; i++) {
            // The 7 x 7 square from 3 before to 3 after the corner.
            RECT square = { corners[i].x - 3, corners[i].y - 3, corners[i].x + 4,
                            corners[i].y + 4 };
            RECT ink = ColourExtent(canvas, kBlack, square);
            if (c.marked[i]) {
                EXPECT_EQ(ink.left, square.left) << c.name << " corner " << i;
                EXPECT_EQ(ink.right, square.right - 1) << c.name << " corner " << i;
                EXPECT_EQ(ink.top, square.top) << c.name << " corner " << i;
                EXPECT_EQ(ink.bottom, square.bottom - 1) << c.name << " corner " << i;
            } else {
                EXPECT_GT(ink.left, ink.right) << c.name << " corner " << i;
            }
        }
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = nullptr;
    }
}

// ---- plan view boxes -------------------------------------------------------------------

// One object fitted into the box at several sheet zooms and eye points: its
// middle on the box's middle, a margin of 100 units on the tighter axis;
// the smallest zoom needs a fit far below the smallest zoom a user can set.
TEST_F(BoxDrawingTest, PlanBoxFitsTheDesignIntoItsRectangle)
{
    struct Case {
        float zoom, eyeX, eyeZ;
        float box[4];       // top, left, bottom, right
        float object[4];    // left, top, right, bottom
    };
    const Case cases[] = {
        { 1.0f, 0.0f, 0.0f, { 50, 50, 450, 650 }, { 0, 0, 200, 50 } },
        { 0.5f, -20.0f, -10.0f, { 100, 100, 900, 1300 }, { -300, 40, 100, 240 } },
        { 0.05f, 0.0f, 0.0f, { 2000, 2000, 7600, 11000 }, { 0, 0, 20000, 10000 } },
    };
    for (const Case& c : cases) {
        settings_->viewZoom = c.zoom;
        settings_->planViewZoom = c.zoom;
        gViewEye[0] = c.eyeX;
        gViewEye[2] = c.eyeZ;
        DesignObject* o = DesignRectangle(first_, c.object[0], c.object[1], c.object[2], c.object[3]);
        LayoutBox* box = FramedBox(kLayoutBoxPlanView, c.box[0], c.box[1], c.box[2], c.box[3]);
        box->selected = 0;
        DibCanvas canvas(700, 500);
        Draw(canvas, box);

        const float w = c.box[3] - c.box[1], h = c.box[2] - c.box[0];
        const float ew = c.object[2] - c.object[0] + 200, eh = c.object[3] - c.object[1] + 200;
        const float s = std::min(w / ew, h / eh);
        const float z = c.zoom * s;
        // The frame in the window, and where the object must lie in it.
        const RECT frame = { (LONG)std::lround(c.box[1] * c.zoom - c.eyeX),
                             (LONG)std::lround(c.box[0] * c.zoom - c.eyeZ),
                             (LONG)std::lround(c.box[3] * c.zoom - c.eyeX),
                             (LONG)std::lround(c.box[2] * c.zoom - c.eyeZ) };
        const float cx = (frame.left + frame.right) / 2.0f, cy = (frame.top + frame.bottom) / 2.0f;
        const float ow = (c.object[2] - c.object[0]) * z, oh = (c.object[3] - c.object[1]) * z;
        RECT ink = InkInside(canvas, frame);
        EXPECT_NEAR(ink.left, cx - ow / 2, 1.5) << c.zoom;
        EXPECT_NEAR(ink.right, cx + ow / 2, 1.5) << c.zoom;
        EXPECT_NEAR(ink.top, cy - oh / 2, 1.5) << c.zoom;
        EXPECT_NEAR(ink.bottom, cy + oh / 2, 1.5) << c.zoom;
        // The sheet's zoom and eye are as they were.
        EXPECT_EQ(settings_->viewZoom, c.zoom);
        EXPECT_EQ(settings_->planViewZoom, c.zoom);
        EXPECT_EQ(gViewEye[0], c.eyeX);
        EXPECT_EQ(gViewEye[2], c.eyeZ);
        FreeDesignObject(o);
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = nullptr;
    }
    settings_->viewZoom = settings_->planViewZoom = 1.0f;
    gViewEye[0] = gViewEye[2] = 0.0f;
}

// The box's floors and plans decide what is drawn and in which colour; after
// every box the design is back in the sheet's state.
TEST_F(BoxDrawingTest, PlanBoxDrawsItsFloorsAndPlansAndLeavesTheSheetState)
{
    // An object on each floor, side by side, and one of the roofing plan.
    DesignRectangle(first_, 0, 0, 100, 100);
    DesignRectangle(second_, 200, 0, 300, 100);
    DesignRectangle(third_, 400, 0, 500, 100);
    DesignRectangle(first_, 600, 0, 700, 100, kPlanRoofing);
    struct Case {
        const char* name;
        uint8_t first, second, third;
        int16_t active;
        int32_t plans;
        // The colour of each floor's object (kWhite: not drawn), then of the
        // roofing object.
        COLORREF colours[4];
    };
    const COLORREF F = kBlue, I = kGreen, N = kWhite;
    const Case cases[] = {
        { "all floors, first working", 1, 1, 1, 1, kPlanFloor, { F, I, I, N } },
        { "second alone, working", 0, 1, 0, 2, kPlanFloor, { N, F, N, N } },
        { "first and third, third working", 1, 0, 1, 3, kPlanFloor, { I, N, F, N } },
        { "roofing plan too", 1, 0, 0, 1, kPlanFloor | kPlanRoofing, { F, N, N, F } },
        { "roofing plan alone", 1, 1, 1, 1, kPlanRoofing, { N, N, N, F } },
        { "detail plan: nothing of the design", 1, 1, 1, 1, kPlanLayoutSheet, { N, N, N, N } },
    };
    for (const Case& c : cases) {
        LayoutBox* box = FramedBox(kLayoutBoxPlanView, 0, 0, 300, 1000);
        box->selected = 0;
        box->frameWidth = 0.0f;
        box->showFirstFloor = c.first;
        box->showSecondFloor = c.second;
        box->showThirdFloor = c.third;
        box->activeFloor = c.active;
        box->visiblePlans = c.plans;
        DibCanvas canvas(1000, 300);
        Draw(canvas, box);
        // Every object of the plans shown lies on one row; each keeps its
        // place among the others, whatever the fit.
        RECT ink = InkInside(canvas, RECT{ 0, 0, 1000, 300 });
        int drawn = 0;
        for (int i = 0; i < 4; i++) drawn += c.colours[i] != N;
        if (drawn == 0) {
            EXPECT_GT(ink.left, ink.right) << c.name;
        } else {
            std::vector<COLORREF> seen;
            const int y = (ink.top + ink.bottom) / 2;
            COLORREF last = kWhite;
            for (int x = 0; x < 1000; x++) {
                COLORREF p = canvas.At(x, ink.top);
                if (p != kWhite && p != last) seen.push_back(p);
                last = p;
            }
            std::vector<COLORREF> expected;
            for (COLORREF colour : c.colours)
                if (colour != N) expected.push_back(colour);
            EXPECT_EQ(seen, expected) << c.name << " row " << ink.top << " (" << y << ")";
        }
        // The sheet's state.
        EXPECT_EQ(settings_->shownPlans, kPlanLayoutSheet) << c.name;
        EXPECT_EQ(settings_->workingPlans, kPlanLayoutSheet) << c.name;
        EXPECT_EQ(design_->workingFloor, first_) << c.name;
        EXPECT_TRUE(first_->shown && first_->editable) << c.name;
        EXPECT_FALSE(second_->shown || second_->editable) << c.name;
        EXPECT_FALSE(third_->shown || third_->editable) << c.name;
        EXPECT_EQ(gDrawingLayoutBox, 0) << c.name;
        EXPECT_EQ(settings_->foregroundColor[2], 0xFFFF) << c.name;
        EXPECT_EQ(settings_->foregroundColor[1], 0) << c.name;
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = nullptr;
    }
}

TEST_F(BoxDrawingTest, PlanBoxLeavesOutTheSheetsOwnObjects)
{
    SheetObject(kKindOpenPolyline, 1, first_, { { 0, 0 }, { 5000, 0 }, { 5000, 5000 } });
    LayoutBox* box = FramedBox(kLayoutBoxPlanView, 0, 0, 300, 400);
    box->selected = 0;
    DibCanvas canvas(400, 300);
    Draw(canvas, box);
    RECT ink = InkInside(canvas, RECT{ 0, 0, 400, 300 });
    EXPECT_GT(ink.left, ink.right);

    // Measured or not, a design object is fitted without the sheet's.
    DesignRectangle(first_, 0, 0, 100, 50);
    DibCanvas again(400, 300);
    Draw(again, box);
    ink = InkInside(again, RECT{ 0, 0, 400, 300 });
    // 100 x 50 with its margins in 400 x 300: the depth decides.
    EXPECT_NEAR(ink.right - ink.left, 100 * std::min(400.0 / 300.0, 300.0 / 250.0), 1.0);
}

// ---- 3D image boxes -------------------------------------------------------------------

// The pure colour a pixel is closest to, of red, green, blue and white.
COLORREF Dominant(COLORREF c)
{
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    if (r > 200 && g > 200 && b > 200) return kWhite;
    if (r > 2 * g && r > 2 * b) return kRed;
    if (g > 2 * r && g > 2 * b) return kGreen;
    if (b > 2 * r && b > 2 * g) return kBlue;
    return c;
}

// A captured image: two rows, red above blue, as the 3D view's capture
// leaves it (bottom-up, 24 bits).
void GiveImage(LayoutBox* box, DWORD declaredBytes, WORD bits = 24)
{
    const int width = 2, height = 2, stride = 8;
    box->imageBits = (uint8_t*)calloc(1, stride * height);
    box->imageInfo = (BITMAPINFO*)calloc(1, sizeof(BITMAPINFO));
    uint8_t* bottom = box->imageBits;
    uint8_t* top = box->imageBits + stride;
    for (int x = 0; x < width; x++) {
        bottom[3 * x] = 255;      // blue
        top[3 * x + 2] = 255;     // red
    }
    BITMAPINFOHEADER& h = box->imageInfo->bmiHeader;
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bits;
    h.biCompression = BI_RGB;
    h.biSizeImage = declaredBytes;
}

TEST_F(BoxDrawingTest, ImageBoxStretchesItsCaptureOrShowsThePlaceholder)
{
    strcpy(gPrivate3DPicturePath, WritePicture("rfm.bmp", 8, 8, kGreen, kGreen).c_str());
    struct Case {
        const char* name;
        bool image;
        DWORD declared;
        WORD bits;
        bool printing;
        COLORREF upper, lower;
    };
    const Case cases[] = {
        { "capture", true, 16, 24, false, kRed, kBlue },
        { "capture printed", true, 16, 24, true, kRed, kBlue },
        { "no capture", false, 0, 24, false, kGreen, kGreen },
        { "no capture printed", false, 0, 24, true, kGreen, kGreen },
        { "rows beyond the bits", true, 15, 24, false, kGreen, kGreen },
        { "needs a colour table", true, 16, 8, false, kGreen, kGreen },
    };
    for (const Case& c : cases) {
        LayoutBox* box = FramedBox(kLayoutBoxSpaceview, 20, 20, 120, 120);
        box->selected = 0;
        if (c.image) GiveImage(box, c.declared, c.bits);
        DibCanvas canvas(300, 300);
        gRecordingMetafile = c.printing ? 1 : 0;
        gOutputDC = c.printing ? canvas.dc() : nullptr;
        gMetafileScaleX = gMetafileScaleY = c.printing ? 2.0f : 1.0f;
        Draw(canvas, box);
        gRecordingMetafile = 0;
        const int s = c.printing ? 2 : 1;
        // The inside of the frame: (21, 21) with 99 x 99 units. The stretch
        // blends the rows between their middles.
        EXPECT_EQ(Dominant(canvas.At(70 * s, 22 * s)), c.upper) << c.name;
        EXPECT_EQ(Dominant(canvas.At(22 * s, 26 * s)), c.upper) << c.name;
        EXPECT_EQ(Dominant(canvas.At(70 * s, 118 * s)), c.lower) << c.name;
        EXPECT_EQ(Dominant(canvas.At(118 * s, 114 * s)), c.lower) << c.name;
        EXPECT_EQ(canvas.At(70 * s, 20 * s - 1), kWhite) << c.name;
        EXPECT_EQ(canvas.At(70 * s, 120 * s + 1), kWhite) << c.name;
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = nullptr;
    }
}

TEST_F(BoxDrawingTest, ThumbnailsShowThePlaceholderOfEachKind)
{
    const COLORREF colours[3] = { kRed, kGreen, kBlue };
    const int16_t kinds[3] = { kLayoutBoxPlanView, kLayoutBoxSpaceview, kLayoutBoxBitmap };
    for (int i = 0; i < 3; i++) {
        std::string picture = WritePicture("tlh" + std::to_string(i + 1) + ".bmp", 4, 4,
                                           colours[i], colours[i]);
        strcpy(Placeholder(i + 1), picture.c_str());
    }
    DesignRectangle(first_, 0, 0, 100, 100);
    gDrawingThumbnail = 1;
    for (int i = 0; i < 3; i++) {
        LayoutBox* box = FramedBox(kinds[i], 10, 10, 60, 60);
        box->hasImage = 1;
        GiveImage(box, 16);
        DibCanvas canvas(100, 100);
        Draw(canvas, box);
        EXPECT_EQ(canvas.At(35, 35), colours[i]) << kinds[i];
        // No frame in a thumbnail.
        EXPECT_EQ(canvas.At(35, 10), kWhite) << kinds[i];
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = nullptr;
    }
    gDrawingThumbnail = 0;
}

// While the 3D view is open on a box, the render window lies over the
// box's inside and red brackets mark its corners; the box's own image is
// not painted.
TEST_F(BoxDrawingTest, AnOpenViewPlacesTheRenderWindowOverTheBox)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "BoxTestRenderClass";
    RegisterClassA(&wc);
    HWND spaceview = CreateWindowA("BoxTestRenderClass", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                   nullptr, nullptr, nullptr, nullptr);
    HWND render = CreateWindowA("BoxTestRenderClass", "", WS_POPUP, 0, 0, 10, 10, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_TRUE(spaceview && render);
    HWND savedSpaceview = gSpaceviewWindow, savedRender = gRenderWindow;
    gSpaceviewWindow = spaceview;
    gRenderWindow = render;

    LayoutBox* open = FramedBox(kLayoutBoxSpaceview, 40, 50, 140, 250);
    open->selected = 0;
    open->spaceviewOpen = 1;
    GiveImage(open, 16);
    settings_->cameraMode = 2;
    DibCanvas canvas(300, 200);
    Draw(canvas, open);
    RECT placed = {};
    GetWindowRect(render, &placed);
    EXPECT_TRUE(IsWindowVisible(render));
    EXPECT_EQ(placed.left, 53);
    EXPECT_EQ(placed.top, 43);
    EXPECT_EQ(placed.right - placed.left, 199);
    EXPECT_EQ(placed.bottom - placed.top, 99);
    EXPECT_EQ((HCURSOR)GetClassLongPtrA(render, GCLP_HCURSOR), gChopperCursor);
    // The top-left bracket: from (x + 5, y - 2) to (x - 2, y - 2) to (x - 2, y + 6).
    EXPECT_EQ(canvas.At(54, 38), kRed);
    EXPECT_EQ(canvas.At(48, 38), kRed);
    EXPECT_EQ(canvas.At(48, 45), kRed);
    // The bottom-right one: from (x + 3, y - 5) to (x + 3, y + 3) to (x - 5, y + 3).
    EXPECT_EQ(canvas.At(253, 136), kRed);
    EXPECT_EQ(canvas.At(253, 143), kRed);
    EXPECT_EQ(canvas.At(246, 143), kRed);
    EXPECT_EQ(canvas.At(150, 60), kWhite);

    // Printed, the box shows its image and no brackets.
    ShowWindow(render, SW_HIDE);
    DibCanvas paper(300, 200);
    gRecordingMetafile = 1;
    gOutputDC = paper.dc();
    Draw(paper, open);
    gRecordingMetafile = 0;
    EXPECT_FALSE(IsWindowVisible(render));
    EXPECT_EQ(Dominant(paper.At(150, 44)), kRed);
    EXPECT_EQ(paper.At(48, 38), kWhite);

    gSpaceviewWindow = savedSpaceview;
    gRenderWindow = savedRender;
    DestroyWindow(spaceview);
    DestroyWindow(render);
}

TEST_F(BoxDrawingTest, PaintableImagesNeedRowsWithinTheirBitsAndNoColourTable)
{
    struct Case {
        const char* name;
        LONG width, height;
        WORD bits;
        DWORD compression, size, declared;
        bool paintable;
    };
    const Case cases[] = {
        { "24 bits", 2, 2, 24, BI_RGB, 40, 16, true },
        { "top-down", 2, -2, 24, BI_RGB, 40, 16, true },
        { "32 bits", 3, 1, 32, BI_RGB, 40, 12, true },
        { "rows padded beyond", 3, 2, 24, BI_RGB, 40, 23, false },
        { "8 bits", 2, 2, 8, BI_RGB, 40, 16, false },
        { "bit fields", 2, 2, 32, BI_BITFIELDS, 40, 16, false },
        { "other header", 2, 2, 24, BI_RGB, 108, 16, false },
        { "no width", 0, 2, 24, BI_RGB, 40, 16, false },
        { "no height", 2, 0, 24, BI_RGB, 40, 16, false },
        { "huge", 0x7FFFFFFF, 0x7FFFFFFF, 32, BI_RGB, 40, 0xFFFFFFFF, false },
    };
    for (const Case& c : cases) {
        LayoutBox box = {};
        uint8_t bits[32] = {};
        BITMAPINFO info = {};
        box.imageBits = bits;
        box.imageInfo = &info;
        info.bmiHeader = { c.size, c.width, c.height, 1, c.bits, c.compression, c.declared,
                           0, 0, 0, 0 };
        EXPECT_EQ(LayoutImagePaintable(&box), c.paintable) << c.name;
    }
    LayoutBox empty = {};
    EXPECT_FALSE(LayoutImagePaintable(&empty));
    EXPECT_FALSE(LayoutImagePaintable(nullptr));
}

// ---- bitmap boxes ----------------------------------------------------------------------

TEST_F(BoxDrawingTest, BitmapBoxKeepsThePicturesProportionsOrStretchesIt)
{
    struct Case {
        const char* name;
        int width, height;   // of the picture
        uint8_t stretch;
        RECT drawn;          // inclusive
    };
    // The box is 100 x 100 units at (100, 100); inside it 99 x 99 from (101, 101).
    const Case cases[] = {
        { "wide, in proportion", 200, 100, 0, { 101, 126, 199, 175 } },
        { "tall, in proportion", 100, 200, 0, { 126, 101, 175, 199 } },
        { "wide, stretched", 200, 100, 1, { 101, 101, 199, 199 } },
    };
    for (const Case& c : cases) {
        std::string picture = WritePicture(std::string(c.name).substr(0, 4) + "pic.bmp", c.width,
                                           c.height, kRed, kBlue);
        LayoutBox* box = PictureBox(picture, 100, 100, 200, 200);
        box->stretchToFit = c.stretch;
        box->frameWidth = 0.0f;
        DibCanvas canvas(300, 300);
        Draw(canvas, box);
        RECT ink = InkInside(canvas, RECT{ 0, 0, 300, 300 });
        EXPECT_EQ(ink.left, c.drawn.left) << c.name;
        EXPECT_EQ(ink.top, c.drawn.top) << c.name;
        EXPECT_EQ(ink.right, c.drawn.right) << c.name;
        EXPECT_EQ(ink.bottom, c.drawn.bottom) << c.name;
        // Upright: red above, blue below.
        const int x = (c.drawn.left + c.drawn.right) / 2;
        EXPECT_EQ(canvas.At(x, c.drawn.top + 2), kRed) << c.name;
        EXPECT_EQ(canvas.At(x, c.drawn.bottom - 2), kBlue) << c.name;
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = nullptr;
    }
}

// Two pictures of one name in two folders get a cached copy each, and each
// box shows its own picture.
TEST_F(BoxDrawingTest, PicturesOfTheSameNameKeepCopiesOfTheirOwn)
{
    CreateDirectoryA(folder_.file("a").c_str(), nullptr);
    CreateDirectoryA(folder_.file("b").c_str(), nullptr);
    std::string red = WritePicture("a\\same.bmp", 4, 4, kRed, kRed);
    std::string blue = WritePicture("b\\same.bmp", 4, 4, kBlue, kBlue);
    PictureBox(red, 0, 0, 100, 100);
    PictureBox(blue, 0, 200, 100, 300);
    DibCanvas canvas(300, 100);
    for (LayoutBox* box = gLayoutBoxes; box; box = box->next) Draw(canvas, box);
    EXPECT_EQ(canvas.At(50, 50), kRed);
    EXPECT_EQ(canvas.At(250, 50), kBlue);
    EXPECT_EQ(CacheFiles().size(), 2u);
    // The clean-up at the program's end finds them.
    DeleteTemporaryLayoutImages();
    EXPECT_TRUE(CacheFiles().empty());
}

// The cache name: in the cache folder whatever the picture's path, a
// bounded name of its own for every path, the same for one file however
// its path is spelt; none for names of four characters or less.
TEST_F(BoxDrawingTest, CacheNamesStayInTheCacheFolder)
{
    const std::string folder = CacheFolder() + "\\";
    const char* paths[] = {
        "C:\\pictures\\garden.png",
        "C:\\other\\garden.png",
        "C:/pictures/garden.png",
        "D:garden.jpeg",
        "..\\..\\..\\Windows\\evil.bmp",
        "C:\\x\\a name with \"quotes\" and * and ? and <> and | in it.tif",
        "C:\\x\\long-name-0123456789012345678901234567890123456789012345678901234567890123456789.bmp",
    };
    std::vector<std::string> names;
    for (const char* p : paths) {
        char out[MAX_PATH] = "x";
        ASSERT_EQ(LayoutImageCachePath(p, out, sizeof out), 1) << p;
        std::string name(out);
        ASSERT_EQ(name.compare(0, folder.size(), folder), 0) << p;
        std::string rest = name.substr(folder.size());
        EXPECT_EQ(rest.find_first_of("\\/:*?\"<>|"), std::string::npos) << rest;
        EXPECT_LE(rest.size(), 64u) << rest;
        EXPECT_EQ(rest.substr(rest.size() - 4), ".bmp") << rest;
        names.push_back(rest);
    }
    EXPECT_NE(names[0], names[1]);
    EXPECT_EQ(names[0], names[2]);
    for (const char* shortName : { "C:\\x\\a.bm", "C:\\abcd", "" }) {
        char out[MAX_PATH] = "x";
        EXPECT_EQ(LayoutImageCachePath(shortName, out, sizeof out), 0) << shortName;
        EXPECT_STREQ(out, "");
    }
    char small[16] = "x";
    EXPECT_EQ(LayoutImageCachePath(paths[0], small, sizeof small), 0);
    EXPECT_STREQ(small, "");
}

TEST_F(BoxDrawingTest, ADamagedOrDeletedCopyIsMadeAgainFromThePicture)
{
    std::string picture = WritePicture("garden.bmp", 4, 4, kRed, kRed);
    LayoutBox* box = PictureBox(picture, 0, 0, 100, 100);
    testing_support::BoxAnswerer answerer;
    for (int round = 0; round < 3; round++) {
        DibCanvas canvas(100, 100);
        Draw(canvas, box);
        EXPECT_EQ(canvas.At(50, 50), kRed) << round;
        std::vector<std::string> files = CacheFiles();
        ASSERT_EQ(files.size(), 1u) << round;
        const std::string copy = CacheFolder() + "\\" + files[0];
        if (round == 0) {
            EXPECT_TRUE(testing_support::WriteFileBytes(copy, { 'n', 'o', 't', ' ', 'B', 'M' }));
        } else if (round == 1) {
            EXPECT_TRUE(DeleteFileA(copy.c_str()));
        }
    }
    testing_support::Pump();
    EXPECT_STREQ(box->imagePath, picture.c_str());
    EXPECT_EQ(answerer.Count(), 0u);
}

// A picture that can be neither read nor made again: the box lets go of it
// at once, and the user is told once, after the paint.
TEST_F(BoxDrawingTest, AnUnreadablePictureIsToldOnceAfterThePaint)
{
    std::string picture = WritePicture("gone.bmp", 4, 4, kRed, kRed);
    LayoutBox* box = PictureBox(picture, 0, 0, 100, 100);
    DibCanvas canvas(100, 100);
    Draw(canvas, box);
    std::vector<std::string> files = CacheFiles();
    ASSERT_EQ(files.size(), 1u);
    ASSERT_TRUE(DeleteFileA(picture.c_str()));
    ASSERT_TRUE(testing_support::WriteFileBytes(CacheFolder() + "\\" + files[0], { 0, 1, 2 }));

    testing_support::BoxAnswerer answerer(IDOK, gCaption);
    for (int paint = 0; paint < 3; paint++) Draw(canvas, box);
    EXPECT_EQ(box->imagePath[0], '\0');
    EXPECT_EQ(answerer.Count(), 0u) << "told inside the paint";
    ASSERT_TRUE(testing_support::PumpUntil([&] { return answerer.Count() >= 1; }));
    testing_support::Pump();
    ASSERT_EQ(answerer.Count(), 1u);
    EXPECT_EQ(answerer.Texts()[0], "Cannont open file: " + picture
                                       + "\n\nThe file needs to be reassigned to the BMP Layout Box.");
}

TEST_F(BoxDrawingTest, AMissingPlaceholderIsToldOnceARun)
{
    strcpy(gPrivate3DPicturePath, folder_.file("missing.tph").c_str());
    LayoutBox* box = FramedBox(kLayoutBoxSpaceview, 0, 0, 100, 100);
    box->hasImage = 1;
    box->selected = 0;
    strcpy(box->imagePath, "kept.png");
    testing_support::BoxAnswerer answerer(IDOK, gCaption);
    DibCanvas canvas(100, 100);
    for (int paint = 0; paint < 3; paint++) {
        Draw(canvas, box);
        testing_support::Pump();
    }
    ASSERT_TRUE(testing_support::PumpUntil([&] { return answerer.Count() >= 1; }));
    for (int paint = 0; paint < 3; paint++) {
        Draw(canvas, box);
        testing_support::Pump();
    }
    EXPECT_EQ(answerer.Count(), 1u);
    EXPECT_STREQ(box->imagePath, "kept.png");
}

}  // namespace
