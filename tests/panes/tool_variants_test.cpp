// The tool-variant list on the real frame, driven with real input: a click
// on each CAD shape button lists its variants (count, ids, places, pictures,
// scroll range); a click on a picture presses it, makes its tool current
// again and writes the variant's flags or defaults; the door and window
// variants open their dialogs; the multigon's tenth picture asks for a
// number of sides in Customize Multigon; a metric design empties the lists
// of the tools that have none there.
#include "elements/elements.h"
#include "strip_fixture.h"

#include "dialogs/dialogs.h"
#include "input/input.h"
#include "model/model.h"
#include "support/dialog_driver.h"
#include "support/injected_input.h"
#include "support/testing.h"

#include "resource.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using strip_testing::StripTest;
using testing_support::DialogDriver;
using testing_support::InputScript;
using testing_support::ScreenImage;

const int kLine = 52;

class ToolVariantDesktop : public StripTest {
protected:
    void SetUp() override
    {
        StripTest::SetUp();
        if (HasFatalFailure()) return;
        // The build's pictures in this program folder, as a host holds them.
        ASSERT_TRUE(testing_support::CopyFolder(testing_support::ProgramPath("Tools"),
                                                Path("\\Tools")));
        gCustomMultigonSides = 4;
        gDoorFinish = gWindowFinish = 1;
        gRectangleSquare = gRectangleFromCentre = gOvalCircle = gOvalFromCentre = 0;
        gLineFromCentre = gArcEqualRadii = 0;
        gPolygonClosed = gCurveClosed = 1;
        settings_->unitSystem = 3;
        gLibraryCommand = 8201;
        ShowWindow(gLibraryPane, SW_SHOWNA);
        ShowWindow(gToolVariantList, SW_HIDE);
    }
    void TearDown() override
    {
        gPolygonClosed = gCurveClosed = 1;
        gRectangleSquare = gRectangleFromCentre = gOvalCircle = gOvalFromCentre = 0;
        gLineFromCentre = gArcEqualRadii = 0;
        StripTest::TearDown();
    }

    static std::vector<HWND> Entries() { return strip_testing::ListEntries(gToolVariantList); }
    static const LibraryEntry* Record(HWND entry) { return strip_testing::EntryRecord(entry); }
    static RECT Place(HWND entry) { return strip_testing::EntryPlace(entry, gToolVariantList); }
    static int ClientHeight() { return strip_testing::ListClientHeight(gToolVariantList); }
    // A real click on a window, with the frame brought forward for it.
    void ClickOn(HWND window, int x = 20, int y = 20)
    {
        InputScript click;
        click.SetFocusWindow(frame_);
        click.LeftClick(window, x, y);
        ASSERT_TRUE(click.Run()) << click.failure();
        frame_testing::Pump();
    }
    // The entry of a variant number, brought into view first.
    HWND Entry(int32_t number)
    {
        HWND entry = GetDlgItem(gToolVariantList, number);
        if (!entry) return nullptr;
        const RECT r = Place(entry);
        if (r.top < 0 || r.bottom > ClientHeight()) {
            SendMessageA(gToolVariantList, WM_VSCROLL,
                         MAKEWPARAM(SB_THUMBPOSITION, (number - 1) * kLine), 0);
            frame_testing::Pump();
        }
        return entry;
    }
    // The variants of a tool that has no button here, listed as a click on
    // its button would list them.
    static void ListVariantsOf(int16_t tool)
    {
        gLibraryCommand = tool;
        LayOutToolVariants(gToolVariantList);
        ShowWindow(gToolVariantList, SW_SHOWNA);
        ShowWindow(gLibraryPane, SW_HIDE);
        frame_testing::Pump();
    }
    // Whether the entry shows its sunken edge: the edge's top line in the
    // shadow colour over the picture's white.
    static bool LooksSunken(HWND entry)
    {
        ScreenImage image;
        return image.Capture(entry) && image.Colour(25, 2) == GetSysColor(COLOR_BTNSHADOW)
               && image.Colour(3, 25) == GetSysColor(COLOR_BTNSHADOW);
    }
};

// A click on each CAD shape button fills the list in the library pane's
// place: one 53 x 53 entry per variant a line apart, ids 1 to N, the
// tool's pictures shown as their files hold them, nothing pressed, the
// scroll range for the list's height. Circular Arc has no variants.
TEST_F(ToolVariantDesktop, EachShapeButtonListsItsVariantsWithTheirPictures)
{
    const struct {
        int16_t tool;
        int count;
        const char* picture;   // of the first variant, below the program folder
    } cases[] = {
        { 7700, 4, "\\Tools\\Rects\\Rect" },         { 7701, 4, "\\Tools\\Ovals\\Oval" },
        { 7702, 2, "\\Tools\\Lines\\Line" },         { 7703, 2, "\\Tools\\Polygons\\Polygon" },
        { 7704, 2, "\\Tools\\Arcs\\Arc" },           { 7705, 0, nullptr },
        { 7706, 10, "\\Tools\\Multigons\\Multigon" }, { 7707, 2, "\\Tools\\Splines\\Spline" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        ClickOn(Button(gShapeStrip, c.tool), 10, 10);
        EXPECT_EQ(c.tool, gLibraryCommand);
        EXPECT_EQ(c.tool, gCurrentTool);
        EXPECT_TRUE(IsWindowVisible(gToolVariantList));
        EXPECT_FALSE(IsWindowVisible(gLibraryPane));
        const std::vector<HWND> entries = Entries();
        ASSERT_EQ((size_t)c.count, entries.size());
        EXPECT_EQ(c.count, gToolVariantCount);
        EXPECT_EQ(-1, gLibrarySelection);
        int minimum = -1, maximum = -1;
        GetScrollRange(gToolVariantList, SB_VERT, &minimum, &maximum);
        const int expected = std::max(0, c.count * kLine - ClientHeight() - 1);
        EXPECT_EQ(0, minimum);
        EXPECT_EQ(expected, maximum);
        EXPECT_EQ(expected, gToolVariantScrollMax);
        EXPECT_EQ(0, gToolVariantScroll);
        for (int n = 0; n < c.count; n++) {
            SCOPED_TRACE(n + 1);
            HWND entry = GetDlgItem(gToolVariantList, n + 1);
            ASSERT_NE(nullptr, entry);
            const RECT r = Place(entry);
            EXPECT_EQ(-1, r.left);
            EXPECT_EQ(-1 + kLine * n, r.top);
            EXPECT_EQ(53, r.right - r.left);
            EXPECT_EQ(53, r.bottom - r.top);
            ASSERT_NE(nullptr, Record(entry));
            EXPECT_EQ(1, Record(entry)->Kind);
            EXPECT_EQ(n + 1, Record(entry)->Position);
            char path[MAX_PATH] = "";
            BuildToolVariantPicturePath(Record(entry)->Kind, n + 1, path, sizeof path);
            const std::string file = Path(c.picture) + std::to_string(n + 1) + ".TPV";
            EXPECT_EQ(file, path);
            EXPECT_TRUE(testing_support::FileExists(file));
            // The picture as the screen shows it at (1, 0) of the entry,
            // inside the place of the edges.
            if (r.bottom > ClientHeight()) continue;
            HBITMAP picture = (HBITMAP)LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0,
                                                  LR_LOADFROMFILE | LR_CREATEDIBSECTION);
            ASSERT_NE(nullptr, picture);
            HDC memory = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(memory, picture);
            ScreenImage image;
            ASSERT_TRUE(image.Capture(entry));
            int same = 0, inked = 0;
            for (int y = 4; y < 46; y++)
                for (int x = 5; x < 48; x++) {
                    const COLORREF want = GetPixel(memory, x - 1, y);
                    same += image.Colour(x, y) == want;
                    inked += want != RGB(255, 255, 255);
                }
            SelectObject(memory, old);
            DeleteDC(memory);
            DeleteObject(picture);
            EXPECT_EQ(42 * 43, same);
            EXPECT_GT(inked, 40);
            EXPECT_FALSE(LooksSunken(entry));
        }
    }
}

// The sunken frame: two one-pixel rings in the highlight colour round the
// window's client area, the inside left as it was.
TEST_F(ToolVariantDesktop, TheSunkenFrameRingsTheClientArea)
{
    ClickOn(Button(gShapeStrip, 7702), 10, 10);
    HWND entry = Entry(1);
    ASSERT_NE(nullptr, entry);
    const strip_testing::Drawn drawn(53, 53, [entry](HDC dc) { DrawSunkenFrame(entry, dc); },
                                     strip_testing::kNothing);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    for (int at : { 0, 1, 51, 52 }) {
        SCOPED_TRACE(at);
        EXPECT_EQ(highlight, drawn.At(at, 26));
        EXPECT_EQ(highlight, drawn.At(26, at));
    }
    EXPECT_EQ(strip_testing::kNothing, drawn.At(2, 26));
    EXPECT_EQ(strip_testing::kNothing, drawn.At(26, 26));
    EXPECT_EQ(4 * 52 + 4 * 50, drawn.Count(highlight));
}

// A click on a picture presses it (and lets go of the one before), writes
// the variant's flags and marks the design changed, also when the same
// picture is clicked again; the tool becomes current again when another
// had been chosen meanwhile.
TEST_F(ToolVariantDesktop, AClickOnAPictureSetsTheShapeFlagsAndPressesIt)
{
    struct Case {
        int16_t tool;
        int32_t number;
        uint8_t* first;
        uint8_t* second;
        uint8_t firstValue, secondValue;
    } cases[] = {
        { 7700, 3, &gRectangleSquare, &gRectangleFromCentre, 1, 0 },
        { 7700, 2, &gRectangleSquare, &gRectangleFromCentre, 0, 1 },
        { 7700, 4, &gRectangleSquare, &gRectangleFromCentre, 1, 1 },
        { 7700, 1, &gRectangleSquare, &gRectangleFromCentre, 0, 0 },
        { 7701, 4, &gOvalCircle, &gOvalFromCentre, 1, 1 },
        { 7701, 2, &gOvalCircle, &gOvalFromCentre, 0, 1 },
        { 7702, 2, &gLineFromCentre, nullptr, 1, 0 },
        { 7702, 1, &gLineFromCentre, nullptr, 0, 0 },
        { 7703, 2, &gPolygonClosed, nullptr, 0, 0 },
        { 7703, 1, &gPolygonClosed, nullptr, 1, 0 },
        { 7704, 2, &gArcEqualRadii, nullptr, 1, 0 },
        { 7707, 2, &gCurveClosed, nullptr, 0, 0 },
        { 7707, 1, &gCurveClosed, nullptr, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tool) + " variant " + std::to_string(c.number));
        if (gLibraryCommand != c.tool) ClickOn(Button(gShapeStrip, c.tool), 10, 10);
        HWND before = gLibrarySelection > 0 ? GetDlgItem(gToolVariantList, gLibrarySelection)
                                            : nullptr;
        settings_->modified = 0;
        HWND entry = Entry(c.number);
        ASSERT_NE(nullptr, entry);
        ClickOn(entry);
        EXPECT_EQ(c.firstValue, *c.first);
        if (c.second) {
            EXPECT_EQ(c.secondValue, *c.second);
        }
        EXPECT_EQ(c.number, gLibrarySelection);
        EXPECT_EQ(1, settings_->modified);
        EXPECT_TRUE(LooksSunken(entry));
        if (before && before != entry) {
            EXPECT_FALSE(LooksSunken(before));
        }
    }

    // The same picture again: written again, the design changed again.
    ClickOn(Button(gShapeStrip, 7700), 10, 10);
    ClickOn(Entry(3));
    gRectangleSquare = 0;
    settings_->modified = 0;
    ClickOn(Entry(3));
    EXPECT_EQ(1, gRectangleSquare);
    EXPECT_EQ(1, settings_->modified);
    EXPECT_TRUE(LooksSunken(Entry(3)));

    // Select Objects chosen, then a picture: the shape tool is current
    // again with its button.
    ClickOn(Button(gSelectToolStrip, 200), 10, 10);
    EXPECT_EQ(200, gCurrentTool);
    ClickOn(Entry(4));
    EXPECT_EQ(7700, gCurrentTool);
    EXPECT_EQ(Button(gShapeStrip, 7700), gCurrentToolButton);
    EXPECT_EQ(1, gRectangleSquare);
    EXPECT_EQ(1, gRectangleFromCentre);
}

// The pointer over a picture raises it; moving to the next lowers the
// first.
TEST_F(ToolVariantDesktop, HoveringAPictureRaisesIt)
{
    ClickOn(Button(gShapeStrip, 7701), 10, 10);
    HWND first = Entry(1), second = Entry(2);
    ASSERT_TRUE(first && second);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    auto raised = [&](HWND entry) {
        ScreenImage image;
        return image.Capture(entry) && image.Colour(3, 25) == light
               && image.Colour(50, 25) == shadow;
    };
    InputScript hover;
    hover.MoveTo(first, 20, 20).MoveTo(first, 22, 22);
    hover.WaitUntil([&] { return gHoverButton == first; }, "the first picture hovered");
    ASSERT_TRUE(hover.Run()) << hover.failure();
    frame_testing::Pump();
    EXPECT_TRUE(raised(first));
    InputScript next;
    next.MoveTo(second, 20, 20).MoveTo(second, 22, 22);
    next.WaitUntil([&] { return gHoverButton == second; }, "the second picture hovered");
    ASSERT_TRUE(next.Run()) << next.failure();
    frame_testing::Pump();
    EXPECT_TRUE(raised(second));
    EXPECT_FALSE(raised(first));
}

// The multigon's pictures set its sides (there is no four-sided one); the
// tenth asks for the number in Customize Multigon, which first shows 4,
// selected in its field; what OK takes is kept for the next opening, text
// that is no number gives the fewest sides, 3, while Cancel and a count
// beyond 360 (or a text too long to read) keep the count it held.
TEST_F(ToolVariantDesktop, TheMultigonPicturesSetItsSidesAndTheLastAsksForThem)
{
    ClickOn(Button(gShapeStrip, 7706), 10, 10);
    const int16_t sides[] = { 3, 5, 6, 7, 8, 9, 10, 11, 12 };
    for (int n = 1; n <= 9; n++) {
        ClickOn(Entry(n));
        EXPECT_EQ(sides[n - 1], settings_->multigonSides) << n;
    }

    const std::string longText(300, '7');
    const struct {
        const char* typed;   // null: Cancel
        bool keys;           // typed with the keyboard, else set
        int32_t sides;
    } cases[] = {
        { "7", true, 7 },        { "-5", true, 5 },        { "0", true, 3 },
        { "2", true, 3 },        { "12.9", true, 12 },     { "360", true, 360 },
        { "361", true, 360 },    { "abc", true, 3 },       { "", false, 3 },
        { "360", true, 360 },    { "99999999999", true, 360 }, { longText.c_str(), false, 360 },
        { "9", true, 9 },        { nullptr, false, 9 },
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? std::string(c.typed).substr(0, 20) : "Cancel");
        settings_->multigonSides = 6;
        DialogDriver dialog("Customize Multigon");
        dialog.Look();
        if (!c.typed) dialog.Cancel();
        else if (c.keys) dialog.Type(IDC_MULTIGON_SIDES, c.typed).Ok();
        else dialog.SetText(IDC_MULTIGON_SIDES, c.typed).Ok();
        const int32_t held = gCustomMultigonSides;
        dialog.Start();
        InputScript click;
        click.SetFocusWindow(frame_);
        click.LeftClick(Entry(10), 20, 20);
        ASSERT_TRUE(click.Run(30000)) << click.failure();
        ASSERT_TRUE(dialog.Finish()) << dialog.failure();
        frame_testing::Pump();
        const testing_support::DialogLook& seen = dialog.Seen();
        EXPECT_EQ(std::to_string(held), seen.Text(IDC_MULTIGON_SIDES));
        EXPECT_EQ(IDC_MULTIGON_SIDES, seen.focusId);
        EXPECT_EQ(MAKELONG(0, std::to_string(held).size()), (LONG)seen.focusSelection);
        EXPECT_EQ("Number of Sides:", seen.Text(IDC_MULTIGON_LABEL));
        if (first) {
            EXPECT_EQ("4", seen.Text(IDC_MULTIGON_SIDES));
        }
        first = false;
        EXPECT_EQ(c.sides, gCustomMultigonSides);
        EXPECT_EQ(c.sides, settings_->multigonSides);
        EXPECT_EQ(10, gLibrarySelection);
    }
}

// The door and window pictures give their style, colour and size or
// grille rules, then open the tool's dialog on the new defaults (answered
// here with Cancel, which keeps them). The finish chooses the pictures and
// the colour.
TEST_F(ToolVariantDesktop, DoorAndWindowPicturesSetTheirDefaultsAndOpenTheirDialogs)
{
    const uint16_t stain[3] = { 45232, 31868, 7710 }, paint[3] = { 49344, 49344, 49344 };
    struct Door {
        int16_t finish;
        int16_t styleBefore;
        int32_t number;
        int16_t style;
        float width;   // the size before is 50 x 90, trim 5
        float height, trim;
    } doors[] = {
        { 1, 503, 11, 502, 72, 80, 3 }, { 1, 502, 12, 503, 72, 80, 3 },
        { 2, 503, 12, 503, 50, 90, 5 }, { 1, 502, 1, 500, 30, 80, 3 },
        { 2, 504, 1, 500, 50, 90, 5 },  { 1, 500, 10, 511, 50, 90, 5 },
    };
    for (const Door& d : doors) {
        SCOPED_TRACE(d.number);
        gDoorFinish = d.finish;
        ListVariantsOf(7057);
        ASSERT_EQ(12u, Entries().size());
        char path[MAX_PATH] = "";
        BuildToolVariantPicturePath(d.finish, d.number, path, sizeof path);
        EXPECT_EQ(Path(d.finish == 2 ? "\\Tools\\Doors\\PDoor" : "\\Tools\\Doors\\SDoor")
                      + std::to_string(d.number) + ".TPV",
                  path);
        settings_->doorStyle = d.styleBefore;
        settings_->doorWidth = 50;
        settings_->doorHeight = 90;
        settings_->doorTrimWidth = 5;
        DialogDriver dialog("Door Properties");
        dialog.Look().Cancel();
        dialog.Start();
        InputScript click;
        click.SetFocusWindow(frame_);
        click.LeftClick(Entry(d.number), 20, 20);
        ASSERT_TRUE(click.Run(30000)) << click.failure();
        ASSERT_TRUE(dialog.Finish()) << dialog.failure();
        frame_testing::Pump();
        EXPECT_EQ(d.style, settings_->doorStyle);
        EXPECT_FLOAT_EQ(d.width, settings_->doorWidth);
        EXPECT_FLOAT_EQ(d.height, settings_->doorHeight);
        EXPECT_FLOAT_EQ(d.trim, settings_->doorTrimWidth);
        const uint16_t* colour = d.finish == 2 ? paint : stain;
        for (int i = 0; i < 3; i++) EXPECT_EQ(colour[i], settings_->doorColor[i]);
        EXPECT_EQ(Record(Entry(d.number))->Kind, d.finish);
    }

    struct Window {
        int16_t finish;
        int16_t columnsBefore, rowsBefore;
        int32_t number;
        int16_t style, columns, rows;
    } windows[] = {
        { 1, 0, 1, 2, 600, 3, 3 },  { 2, 2, 1, 2, 600, 2, 1 },  { 1, 4, 4, 1, 600, 0, 1 },
        { 1, 2, 2, 3, 601, 2, 2 },  { 2, 2, 2, 19, 623, 2, 2 }, { 1, 0, 1, 8, 624, 0, 1 },
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.number);
        gWindowFinish = w.finish;
        ListVariantsOf(7058);
        ASSERT_EQ(19u, Entries().size());
        settings_->windowGrilleColumns = w.columnsBefore;
        settings_->windowGrilleRows = w.rowsBefore;
        DialogDriver dialog("Window Properties");
        dialog.Look().Cancel();
        dialog.Start();
        InputScript click;
        click.SetFocusWindow(frame_);
        click.LeftClick(Entry(w.number), 20, 20);
        ASSERT_TRUE(click.Run(30000)) << click.failure();
        ASSERT_TRUE(dialog.Finish()) << dialog.failure();
        frame_testing::Pump();
        EXPECT_EQ(w.style, settings_->windowStyle);
        EXPECT_EQ(w.columns, settings_->windowGrilleColumns);
        EXPECT_EQ(w.rows, settings_->windowGrilleRows);
        const uint16_t* colour = w.finish == 2 ? paint : stain;
        for (int i = 0; i < 3; i++) EXPECT_EQ(colour[i], settings_->windowColor[i]);
    }
}

// The building tools' pictures write their defaults: lengths read in
// centimetres in metric designs where the table says so, the stairway,
// railing, tub, shower, pathway and gate lists empty there.
TEST_F(ToolVariantDesktop, BuildingToolPicturesWriteTheirDefaultsByTheDesignsUnits)
{
    const float cm = 0.3937f;
    struct Case {
        int16_t tool;
        int32_t number;
        bool metric;
        float* field;
        float value;
    } cases[] = {
        { 7050, 4, false, &settings_->wallThickness, 8 },
        { 7050, 4, true, &settings_->wallThickness, 8 * cm },
        { 7001, 1, true, &settings_->stiffenerBeamWidth, 8 * cm },
        { 7001, 1, true, &settings_->stiffenerBeamDepth, 12 * cm },
        { 7000, 9, false, &settings_->wallFoundationValue, 24 },
        { 7063, 1, true, &settings_->floorToolValue, 1 * cm },
        { 7400, 7, true, &settings_->airDuctValue, 18 * cm },
        { 7300, 5, true, &settings_->roofPitch, 12 },
        { 7600, 7, true, &settings_->deckHeight, 48 },
        { 7059, 8, false, &settings_->staircaseWidth, 96 },
        { 7206, 6, false, &settings_->componentValues[3], 72 },
        { 7509, 5, true, &settings_->lotSlopeValue, 15 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tool) + " variant " + std::to_string(c.number));
        settings_->unitSystem = c.metric ? 4 : 3;
        ListVariantsOf(c.tool);
        *c.field = -1;
        ClickOn(Entry(c.number));
        EXPECT_NEAR(c.value, *c.field, 1e-4);
    }
    // The topography rise is kept in page units.
    settings_->unitSystem = 3;
    ListVariantsOf(7511);
    ClickOn(Entry(1));
    EXPECT_FLOAT_EQ(DesignToPageLength(-36, settings_, 0), settings_->topographyLineValue);
    settings_->unitSystem = 4;
    ListVariantsOf(7512);
    ClickOn(Entry(1));
    EXPECT_NEAR(DesignToPageLength(-36 * cm, settings_, 0), settings_->topographyLineValue, 1e-3);
    // The electrical choices.
    ListVariantsOf(7106);
    ClickOn(Entry(3));
    EXPECT_EQ(10, settings_->wallComponentValues[2]);

    // In a metric design the lists without metric variants are empty, the
    // others keep theirs; the unit dialog's reset (-1) empties the list.
    const struct {
        int16_t tool;
        size_t english, metric;
    } counts[] = { { 7059, 8, 0 }, { 7062, 6, 0 }, { 7205, 6, 0 }, { 7207, 3, 0 },
                   { 7502, 8, 0 }, { 7506, 6, 0 }, { 7050, 6, 6 }, { 7700, 4, 4 },
                   { 7706, 10, 10 }, { 7511, 6, 6 }, { -1, 0, 0 }, { 5246, 0, 0 } };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.tool);
        settings_->unitSystem = 3;
        ListVariantsOf(c.tool);
        EXPECT_EQ(c.english, Entries().size());
        settings_->unitSystem = 4;
        ListVariantsOf(c.tool);
        EXPECT_EQ(c.metric, Entries().size());
    }
}

// The list scrolls a line or a page at a time within its range; a range of
// one or none takes no request.
TEST_F(ToolVariantDesktop, TheListScrollsWithinItsRange)
{
    ClickOn(Button(gShapeStrip, 7706), 10, 10);
    RECT window, client;
    GetWindowRect(gToolVariantList, &window);
    GetClientRect(gToolVariantList, &client);
    const int chrome = (window.bottom - window.top) - client.bottom;
    MapWindowPoints(nullptr, frame_, (POINT*)&window, 2);
    MoveWindow(gToolVariantList, window.left, window.top, window.right - window.left, 300 + chrome,
               TRUE);
    frame_testing::Pump();
    ASSERT_EQ(300, ClientHeight());
    EXPECT_EQ(10u, Entries().size());
    EXPECT_EQ(219, gToolVariantScrollMax);
    auto scroll = [](int code, int position = 0) {
        SendMessageA(gToolVariantList, WM_VSCROLL, MAKEWPARAM(code, position), 0);
        frame_testing::Pump();
    };
    scroll(SB_THUMBPOSITION, 200);
    EXPECT_EQ(200, gToolVariantScroll);
    EXPECT_EQ(-1 - 200, Place(GetDlgItem(gToolVariantList, 1)).top);
    scroll(SB_LINEDOWN);
    EXPECT_EQ(219, gToolVariantScroll);
    EXPECT_EQ(219, GetScrollPos(gToolVariantList, SB_VERT));
    EXPECT_EQ(-1 - 219 + 9 * kLine, Place(GetDlgItem(gToolVariantList, 10)).top);
    scroll(SB_PAGEUP);
    EXPECT_EQ(0, gToolVariantScroll);
    // A page (the height less a line, 248) is more than the range.
    scroll(SB_PAGEDOWN);
    EXPECT_EQ(219, gToolVariantScroll);
    scroll(SB_LINEUP);
    EXPECT_EQ(219 - kLine, gToolVariantScroll);
    scroll(SB_THUMBPOSITION, 0);
    EXPECT_EQ(-1, Place(GetDlgItem(gToolVariantList, 1)).top);
    // A real click on the lower arrow of the scroll bar moves one line.
    SCROLLBARINFO bar = {};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(gToolVariantList, OBJID_VSCROLL, &bar));
    POINT arrow = { (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2,
                    bar.rcScrollBar.bottom - bar.dxyLineButton / 2 };
    InputScript click;
    click.MoveToScreen(arrow.x, arrow.y).LeftDown().Pause(50).LeftUp();
    click.WaitUntil([] { return gToolVariantScroll != 0; }, "the list to move");
    ASSERT_TRUE(click.Run()) << click.failure();
    EXPECT_EQ(0, gToolVariantScroll % kLine);
    EXPECT_EQ(-1 - gToolVariantScroll, Place(GetDlgItem(gToolVariantList, 1)).top);

    // Four entries in a 207-pixel list: a range of 0; a line down does
    // nothing.
    ClickOn(Button(gShapeStrip, 7700), 10, 10);
    MoveWindow(gToolVariantList, window.left, window.top, window.right - window.left,
               4 * kLine - 1 + chrome, TRUE);
    frame_testing::Pump();
    EXPECT_EQ(0, gToolVariantScrollMax);
    scroll(SB_LINEDOWN);
    EXPECT_EQ(0, gToolVariantScroll);
    EXPECT_EQ(-1, Place(GetDlgItem(gToolVariantList, 1)).top);
}

}  // namespace
