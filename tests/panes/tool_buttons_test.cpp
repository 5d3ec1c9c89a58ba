// The tool strips of the real frame and its 3D window: every button's
// class, place, control id, record, face and tooltip; the faces a button
// paints by the current tool and the design's 3D settings; the raised and
// sunken edges of a hovered and a current button; the strips' own lines;
// the hint a hovered button puts in the status bar; and the pixels of
// buttons whose strips were uncovered.
#include "strip_fixture.h"

#include "view3d/view3d.h"

#include <commctrl.h>

#include <string>

namespace {

using strip_testing::ButtonFace;
using strip_testing::Drawn;
using strip_testing::Face;
using strip_testing::kNothing;
using strip_testing::StripTest;
using testing_support::ScreenImage;

std::string ClassOf(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

RECT PlaceInParent(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, GetParent(window), (POINT*)&rect, 2);
    return rect;
}

std::string TipOf(HWND strip, HWND button)
{
    char text[256] = "";
    TTTOOLINFOA info = {};
    info.cbSize = sizeof info;
    info.hwnd = strip;
    info.uId = (UINT_PTR)button;
    info.lpszText = text;
    SendMessageA(EnsureToolTips(), TTM_GETTEXTA, sizeof text, (LPARAM)&info);
    return text;
}

struct Expected {
    int index;
    int x, y, width, height;
};

struct StripCase {
    const char* name;
    HWND strip;
    const char* className;
    int16_t first;
    int count;
    int faceWidth, faceHeight;   // of the buttons given (the pattern strip's first two)
    std::vector<Expected> buttons;
    std::vector<const char*> tips;   // by index; null for none
};

using ToolStripsTest = StripTest;

// Each strip's buttons stand where their kind puts them, carry their tool
// (control id first + 4 j), their face and, for the tools that have a name,
// their tooltip (registered with the 64-bit record size: a 32-bit size is
// refused by the tooltip control, which would leave every button without).
TEST_F(ToolStripsTest, EveryStripHoldsItsButtonsWithPlacesFacesAndTooltips)
{
    EnsureSpaceviewChildren(gSpaceviewWindow);
    ASSERT_NE(nullptr, gWalkFlyStrip);
    const StripCase cases[] = {
        { "select", gSelectToolStrip, "ToolPaneClass", 200, 5, 19, 21,
          { { 0, 0, 0, 21, 23 }, { 1, 0, 22, 21, 23 }, { 4, 0, 88, 21, 23 } },
          { "Select Objects", "Resize Segment (Custom Length)", "Rotate", "Pan", "Zoom" } },
        { "shapes", gShapeStrip, "ToolPaneClass", 7700, 8, 32, 25,
          { { 0, 1, 0, 34, 27 }, { 1, 34, 0, 34, 27 }, { 7, 232, 0, 34, 27 } },
          { "Rectangle", "Circle/Oval", "Line", "Polygon", "Arc", "Circular Arc", "Multigon",
            "Curve" } },
        { "snap", gSnapStrip, "SnapPaneClass", 500, 9, 19, 21,
          { { 0, 0, 2, 21, 23 }, { 1, 0, 24, 21, 23 }, { 2, 0, 46, 21, 23 },
            { 8, 0, 178, 21, 23 } },
          { "(No Snap)", "Snap to Endpoint", "Snap to Segment-Center", "Snap to Object-Center",
            "Snap to Object-Corner", "Snap to Intersection", "Snap to Perpendicular",
            "Snap to Segment-Offset", "Snap to On-Segment" } },
        { "text", gTextStrip, "ToolPaneClass", 7800, 3, 19, 21,
          { { 0, 0, 2, 21, 23 }, { 2, 0, 46, 21, 23 } },
          { "Multi-Line Text", "Rotated Text", "Leader Dimension" } },
        { "patterns", gPatternStrip, "PatternPaneClass", 900, 11, 32, 25,
          { { 0, 1, 0, 34, 27 }, { 1, 34, 0, 34, 27 }, { 2, 67, 0, 32, 25 },
            { 3, 99, 0, 32, 25 }, { 10, 323, 0, 32, 25 } },
          { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
            nullptr, nullptr } },
        { "layout boxes", gLayoutBoxStrip, "ToolPaneClass", 8000, 4, 32, 25,
          { { 0, 1, 0, 34, 27 }, { 3, 100, 0, 34, 27 } },
          { "Domicad Layout Box", "Image Layout Box", "Spaceview Layout Box",
            "Show Spaceview Tools" } },
        { "floor", gFloorButtonStrip, "ToolPaneClass", 3300, 1, 19, 21,
          { { 0, 0, 0, 21, 23 } }, { nullptr } },
        { "walk and fly", gWalkFlyStrip, "ToolPaneClass", 400, 2, 32, 25,
          { { 0, 1, 0, 34, 27 }, { 1, 1, 26, 34, 27 } }, { "Walk-Through", "Fly-Around" } },
        { "lighting", gLightingStrip, "ToolPaneClass", 3430, 4, 32, 25,
          { { 0, 1, 0, 34, 27 }, { 3, 1, 78, 34, 27 } },
          { "Lighting", "Shadows", "Glassview", "Render Final Quality" } },
        { "show/hide", gShowHideStrip, "ToolPaneClass", 3450, 10, 18, 21,
          { { 0, 1, 0, 20, 23 }, { 9, 1, 198, 20, 23 } },
          { "Show/Hide 3D Doors", "Show/Hide 3D Objects", "Show/Hide 3D Plants",
            "Show/Hide 3D Roofs", "Show/Hide 3D Materials", "Show/Hide 3D Topography",
            "Animate 3D Background", "Show/Hide 3D Electrical", "Show/Hide 3D Plumbing",
            "Show/Hide 3D HVAC" } },
    };
    int tips = 0;
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(nullptr, c.strip);
        int j = 0;
        for (HWND b = GetWindow(c.strip, GW_CHILD); b; b = GetWindow(b, GW_HWNDNEXT), j++) {
            SCOPED_TRACE(j);
            EXPECT_EQ(c.className, ClassOf(b));
            EXPECT_EQ(c.first + 4 * j, GetDlgCtrlID(b));
            EXPECT_TRUE(IsWindowVisible(b) || !IsWindowVisible(c.strip));
            const ToolButton* record = (const ToolButton*)GetWindowLongPtrA(b, 0);
            ASSERT_NE(nullptr, record);
            EXPECT_EQ(c.first + j, record->toolId);
            BITMAP face = {};
            ASSERT_TRUE(GetObjectA(record->bitmap, sizeof face, &face));
            const bool small = c.first == 900 && j >= 2;
            EXPECT_EQ(small ? 30 : c.faceWidth, face.bmWidth);
            EXPECT_EQ(small ? 23 : c.faceHeight, face.bmHeight);
            // Kept as a DIB section, which blits with the same colours and
            // asks the window server nothing when it is made or selected.
            DIBSECTION section = {};
            EXPECT_EQ((int)sizeof section, GetObjectA(record->bitmap, sizeof section, &section));
            const char* tip = j < (int)c.tips.size() ? c.tips[j] : nullptr;
            EXPECT_EQ(tip ? tip : "", TipOf(c.strip, b));
            tips += tip != nullptr;
        }
        EXPECT_EQ(c.count, j);
        for (const Expected& e : c.buttons) {
            SCOPED_TRACE(e.index);
            HWND b = GetDlgItem(c.strip, c.first + 4 * e.index);
            ASSERT_NE(nullptr, b);
            const RECT place = PlaceInParent(b);
            EXPECT_EQ(e.x, place.left);
            EXPECT_EQ(e.y, place.top);
            EXPECT_EQ(e.width, place.right - place.left);
            EXPECT_EQ(e.height, place.bottom - place.top);
        }
    }
    // No button has a second tool: the strips' tools are those named.
    int registered = 0;
    ASSERT_NE(nullptr, EnsureToolTips());
    const int count = (int)SendMessageA(gToolTips, TTM_GETTOOLCOUNT, 0, 0);
    for (int i = 0; i < count; i++) {
        TTTOOLINFOA info = {};
        info.cbSize = sizeof info;
        if (!SendMessageA(gToolTips, TTM_ENUMTOOLSA, i, (LPARAM)&info)) continue;
        for (const StripCase& c : cases) registered += info.hwnd == c.strip;
    }
    EXPECT_EQ(tips, registered);
    // Making the select strip made Select Objects current with its button.
    EXPECT_EQ(GetDlgItem(gSelectToolStrip, 200), gCurrentToolButton);
}

// A strip of a kind without buttons, or without its description, gets none.
TEST_F(ToolStripsTest, KindsWithoutButtonsMakeNone)
{
    for (int16_t kind : { 0, 2, 6, 20, 36, 81 }) {
        SCOPED_TRACE(kind);
        const ToolStripSpec spec = { kind, 7000, 3 };
        HWND strip = CreateToolStripWindow(&spec, 0, 0, 100, 40, 999, frame_);
        ASSERT_NE(nullptr, strip);
        EXPECT_EQ(nullptr, GetWindow(strip, GW_CHILD));
        DestroyWindow(strip);
    }
    const int16_t toolBefore = gCurrentTool;
    const ToolStripSpec select = { 1, 200, 5 };
    CreateToolButtons(nullptr, frame_testing::Instance(), &select);
    EXPECT_EQ(toolBefore, gCurrentTool);
}

// The face a button paints: the current tool's own (+ 2000), none for a
// current tool without one (Lighting), the Shadows and see-through faces by
// the settings whether current or not, and a hidden 3D part's face (+ 20).
TEST_F(ToolStripsTest, FacesFollowTheCurrentToolAndTheThreeDSettings)
{
    EnsureSpaceviewChildren(gSpaceviewWindow);
    HWND zoom = Button(gSelectToolStrip, 204);
    HWND lighting = Button(gLightingStrip, 3430);
    HWND shadows = Button(gLightingStrip, 3431);
    HWND glass = Button(gLightingStrip, 3432);
    HWND plants = Button(gShowHideStrip, 3452);
    ASSERT_TRUE(zoom && lighting && shadows && glass && plants);

    EXPECT_TRUE(ButtonFace(zoom, 21, 23) == Face(204, 21, 23));
    EXPECT_FALSE(Face(204, 21, 23) == Face(2204, 21, 23));
    gCurrentTool = 204;
    EXPECT_TRUE(ButtonFace(zoom, 21, 23) == Face(2204, 21, 23));

    gCurrentTool = 3430;
    EXPECT_EQ(34 * 27, ButtonFace(lighting, 34, 27).Count(kNothing));

    struct Case {
        uint8_t shadowsOn, glassOn;
        int32_t hidden;
        int shadowsFace, glassFace, plantsFace;
    } cases[] = {
        { 0, 0, 0, 11050, 11052, 3452 },
        { 1, 1, 4, 11051, 11053, 3472 },
        { 1, 0, ~4, 11051, 11052, 3452 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shadowsFace);
        settings_->shadowsOn = c.shadowsOn;
        settings_->glassviewOn = c.glassOn;
        settings_->categoryFilter = c.hidden;
        for (int16_t current : { (int16_t)200, (int16_t)3431 }) {
            gCurrentTool = current;
            EXPECT_TRUE(ButtonFace(shadows, 34, 27) == Face(c.shadowsFace, 34, 27));
        }
        EXPECT_TRUE(ButtonFace(glass, 34, 27) == Face(c.glassFace, 34, 27));
        EXPECT_TRUE(ButtonFace(plants, 20, 23) == Face(c.plantsFace, 20, 23));
    }
    EXPECT_FALSE(Face(11050, 34, 27) == Face(11051, 34, 27));
    EXPECT_FALSE(Face(3452, 20, 23) == Face(3472, 20, 23));
    settings_->categoryFilter = 0;
    settings_->shadowsOn = 0;
    settings_->glassviewOn = 0;
    gCurrentTool = 200;
}

// The current tool's button is sunken, the hovered one raised, the others
// flat; moving onto the strip takes the raised edge away. The select strip
// draws its line along its bottom.
TEST_F(ToolStripsTest, CurrentButtonsAreSunkenAndHoveredOnesRaised)
{
    HWND select = Button(gSelectToolStrip, 200);
    HWND pan = Button(gSelectToolStrip, 203);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    ASSERT_NE(light, shadow);
    auto edges = [](HWND button) {
        ScreenImage image;
        EXPECT_TRUE(image.CaptureDrawn(button));
        return std::make_pair(image.Colour(1, 12), image.Colour(20, 12));
    };
    RedrawWindow(gSelectToolStrip, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(std::make_pair(shadow, light), edges(select));
    EXPECT_EQ(face, edges(pan).second);

    Hover(pan);
    EXPECT_EQ(pan, gHoverButton);
    EXPECT_EQ(std::make_pair(light, shadow), edges(pan));
    SendMessageA(gSelectToolStrip, WM_MOUSEMOVE, 0, MAKELPARAM(10, 115));
    EXPECT_EQ(nullptr, gHoverButton);
    EXPECT_EQ(face, edges(pan).second);

    ScreenImage strip;
    ASSERT_TRUE(strip.CaptureDrawn(gSelectToolStrip));
    EXPECT_EQ(shadow, strip.Colour(10, 118));
    EXPECT_EQ(light, strip.Colour(10, 119));
}

// Hovering a tool shows its hint (not again while the design window's
// activation holds it back); a text or 3D toggle button is highlighted
// without a hint.
TEST_F(ToolStripsTest, HoveringShowsTheToolsHintInTheStatusBar)
{
    EnsureSpaceviewChildren(gSpaceviewWindow);
    gStatusHelpId = -1;
    ShowStatusHelpText(-2);
    Hover(Button(gSelectToolStrip, 204));
    EXPECT_EQ("Zoom Tool - used for zooming in and out of the 2D plan view (click-and-drag up/down)",
              testing_support::WindowText(gStatusBar));
    Hover(Button(gLayoutBoxStrip, 8001));
    EXPECT_EQ("Image Layout (Defines a bounding box for each image displayed)",
              testing_support::WindowText(gStatusBar));
    for (HWND quiet : { Button(gTextStrip, 7800), Button(gShowHideStrip, 3450) }) {
        Hover(quiet);
        EXPECT_EQ(quiet, gHoverButton);
        EXPECT_EQ("Image Layout (Defines a bounding box for each image displayed)",
                  testing_support::WindowText(gStatusBar));
    }
    gSkipStatusHint = 1;
    Hover(Button(gSelectToolStrip, 200));
    EXPECT_EQ(0, gSkipStatusHint);
    EXPECT_EQ("Image Layout (Defines a bounding box for each image displayed)",
              testing_support::WindowText(gStatusBar));
    // Without the program active nothing is highlighted.
    gHoverEnabled = 0;
    ClearHoverHighlight();
    Hover(Button(gSelectToolStrip, 201));
    EXPECT_EQ(nullptr, gHoverButton);
}

enum class Edge { kNone, kRaised, kSunken };

// What a button of this size must show: the button face colour, the
// resource picture `face` copied at (1, 1), and the one-pixel edge of its
// state on the client rectangle less a pixel all round (top and left lines
// in the first colour, right and bottom in the second, each line without
// its end point). The buttons of a vertical strip share a row with the
// next one down, which paints after them: that row is the next button's
// top row, plain button face.
Drawn ExpectedButton(int width, int height, int face, Edge edge, bool nextBelow = false)
{
    return Drawn(width, height, [&](HDC dc) {
        HBITMAP picture = (HBITMAP)LoadImageA(gResourceInstance ? gResourceInstance
                                                                : GetModuleHandleA(nullptr),
                                              MAKEINTRESOURCEA(face), IMAGE_BITMAP, 0, 0,
                                              LR_LOADMAP3DCOLORS);
        ASSERT_NE(nullptr, picture) << face;
        BITMAP size = {};
        GetObjectA(picture, sizeof size, &size);
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, picture);
        BitBlt(dc, 1, 1, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
        DeleteObject(picture);
        if (edge == Edge::kNone) return;
        const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
        const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
        const COLORREF first = edge == Edge::kRaised ? light : shadow;
        const COLORREF second = edge == Edge::kRaised ? shadow : light;
        const int left = 1, top = 1, right = width - 1, bottom = height - 1;
        for (int x = left; x < right; x++) SetPixel(dc, x, top, first);
        for (int y = top; y < bottom; y++) SetPixel(dc, left, y, first);
        for (int y = top; y < bottom; y++) SetPixel(dc, right, y, second);
        for (int x = right; x > left - 1; x--) SetPixel(dc, x, bottom, second);
        if (nextBelow)
            for (int x = 0; x < width; x++) SetPixel(dc, x, bottom, GetSysColor(COLOR_BTNFACE));
    }, GetSysColor(COLOR_BTNFACE));
}

// The pixels that differ between what the button's window holds and what
// it must show, with the first of them named.
int Mismatches(HWND button, const Drawn& expected, std::string* first)
{
    ScreenImage shown;
    if (!shown.CaptureDrawn(button)) {
        *first = "no picture of the window";
        return -1;
    }
    int count = 0;
    for (int y = 0; y < shown.height(); y++)
        for (int x = 0; x < shown.width(); x++)
            if (shown.Colour(x, y) != expected.At(x, y) && count++ == 0)
                *first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return count;
}

void Uncover(HWND strip)
{
    RedrawWindow(strip, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// The buttons the picture checks look at: Select, Pan and Zoom, a layout
// box, a text tool and the snap strip's No Snap.
struct SampleButtons {
    HWND select, pan, zoom, imageBox, text, noSnap;
    bool Found() const { return select && pan && zoom && imageBox && text && noSnap; }
};

SampleButtons FindSampleButtons()
{
    return { FindToolButton(gSelectToolStrip, 200), FindToolButton(gSelectToolStrip, 203),
             FindToolButton(gSelectToolStrip, 204), FindToolButton(gLayoutBoxStrip, 8001),
             FindToolButton(gTextStrip, 7800), GetDlgItem(gSnapStrip, 500) };
}

// Each sample button holds, pixel for pixel, the face of its state and its
// edge, with Select and No Snap current (sunken), Zoom's edge as given and
// the others plain.
void ExpectSampleButtonsPixelForPixel(const SampleButtons& b, Edge zoomEdge)
{
    struct Case {
        const char* name;
        HWND button;
        int width, height, face;
        Edge edge;
        bool nextBelow;
    } cases[] = {
        { "select", b.select, 21, 23, 2200, Edge::kSunken, true },
        { "pan", b.pan, 21, 23, 203, Edge::kNone, true },
        { "zoom", b.zoom, 21, 23, 204, zoomEdge, false },
        { "image box", b.imageBox, 34, 27, 8001, Edge::kNone, false },
        { "text", b.text, 21, 23, 7800, Edge::kNone, true },
        { "no snap", b.noSnap, 21, 23, 2500, Edge::kSunken, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string first;
        const Drawn expected = ExpectedButton(c.width, c.height, c.face, c.edge, c.nextBelow);
        EXPECT_EQ(0, Mismatches(c.button, expected, &first)) << "first at " << first;
    }
}

// After their strips are uncovered (invalidated, erased and painted at
// once, as a frame brought back to the front gets them) the buttons hold,
// pixel for pixel, the face of their state and its edge: Select current
// (its current face, sunken), Pan plain, Zoom hovered (raised), a layout
// box and a text tool plain, and the snap strip's current mode with its
// chosen face, sunken. A button whose state changed while only a corner of
// it was uncovered shows the new state whole, face and edge together.
TEST_F(ToolStripsTest, UncoveredButtonsShowTheirFaceAndEdgePixelForPixel)
{
    const SampleButtons b = FindSampleButtons();
    ASSERT_TRUE(b.Found());
    ASSERT_EQ(200, gCurrentTool);
    ASSERT_EQ(b.noSnap, gCurrentSnapButton);
    ASSERT_EQ(0, gSnapModeSticky);
    Hover(b.zoom);
    ASSERT_EQ(b.zoom, gHoverButton);

    for (HWND strip : { gSelectToolStrip, gLayoutBoxStrip, gTextStrip, gSnapStrip }) Uncover(strip);
    // The same faces must tell the states apart, or the check proves
    // nothing.
    ASSERT_FALSE(ExpectedButton(21, 23, 200, Edge::kNone)
                 == ExpectedButton(21, 23, 2200, Edge::kSunken));
    ASSERT_FALSE(ExpectedButton(21, 23, 204, Edge::kNone)
                 == ExpectedButton(21, 23, 204, Edge::kRaised));
    ExpectSampleButtonsPixelForPixel(b, Edge::kRaised);

    // Pan becomes the hovered button with nothing repainted; then only its
    // top left corner is uncovered.
    ClearHoverHighlight();
    gHoverButton = b.pan;
    GetClientRect(b.pan, &gHoverRect);
    const RECT corner = { 0, 0, 3, 3 };
    RedrawWindow(b.pan, &corner, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    std::string first;
    EXPECT_EQ(0, Mismatches(b.pan, ExpectedButton(21, 23, 203, Edge::kRaised), &first))
        << "first at " << first;
    // Taking the highlight away repaints the whole button alone, the row it
    // shares with Zoom too.
    ClearHoverHighlight();
    EXPECT_EQ(0, Mismatches(b.pan, ExpectedButton(21, 23, 203, Edge::kNone), &first))
        << "first at " << first;
}

// The erases the strips' buttons get, counted by a hook on the windows'
// sent messages.
int gButtonErases = 0;

LRESULT CALLBACK CountButtonErases(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const CWPSTRUCT* sent = (const CWPSTRUCT*)lParam;
        if (sent->message == WM_ERASEBKGND) {
            const std::string name = ClassOf(sent->hwnd);
            if (name == "ToolPaneClass" || name == "SnapPaneClass" || name == "PatternPaneClass")
                gButtonErases++;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// When the frame appears its strips are painted whole, their buttons with
// them: no button is erased on its own first (each erase costs a device
// context and several window server requests under Wine, for some hundred
// buttons), and each button shows its face and state pixel for pixel.
TEST_F(ToolStripsTest, AFrameThatAppearsErasesNoButtonOnItsOwn)
{
    const SampleButtons b = FindSampleButtons();
    ASSERT_TRUE(b.Found());
    ASSERT_EQ(200, gCurrentTool);
    ASSERT_EQ(b.noSnap, gCurrentSnapButton);
    ClearHoverHighlight();

    ShowWindow(frame_, SW_HIDE);
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, CountButtonErases, nullptr,
                                   GetCurrentThreadId());
    ASSERT_TRUE(hook);
    gButtonErases = 0;
    ShowWindow(frame_, SW_SHOWNORMAL);
    UpdateWindow(frame_);
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(0, gButtonErases);

    ExpectSampleButtonsPixelForPixel(b, Edge::kNone);
}

}  // namespace

// A strip draws its buttons when it is painted, but not a child that draws
// outside its paint: the readout pane's figures, drawn through its own
// context whenever they change, stay when the strip around it is uncovered
// and the pane is not.
TEST_F(ToolStripsTest, UncoveringAStripKeepsTheReadoutsFigures)
{
    const ToolStripSpec spec = { 5, 102, 1 };
    HWND strip = CreateToolStripWindow(&spec, 200, 200, 500, 24, 900, frame_);
    ASSERT_TRUE(strip);
    ShowWindow(strip, SW_SHOWNA);
    UpdateWindow(strip);
    ASSERT_TRUE(gReadoutPane);
    ASSERT_EQ(strip, GetParent(gReadoutPane));
    // The pane takes its height where a strip of readouts is laid out.
    SetWindowPos(gReadoutPane, nullptr, 0, 0, 400, 20, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateWindow(strip);
    RECT pane;
    GetClientRect(gReadoutPane, &pane);
    const RECT mark = { pane.right / 2, 3, pane.right / 2 + 8, 9 };
    const COLORREF red = RGB(255, 0, 0);
    HDC dc = GetDC(gReadoutPane);
    ASSERT_TRUE(dc);
    HBRUSH brush = CreateSolidBrush(red);
    FillRect(dc, &mark, brush);
    DeleteObject(brush);
    ReleaseDC(gReadoutPane, dc);

    RedrawWindow(strip, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ScreenImage shown;
    ASSERT_TRUE(shown.CaptureDrawn(gReadoutPane));
    EXPECT_EQ(red, shown.Colour(mark.left + 4, mark.top + 3)) << "the figures were painted over";
    DestroyWindow(strip);
}
