// The frame's shared services on the real frame: the menu bar as WM_INITMENU
// leaves it, the status hints through WM_MENUSELECT, the design keys, the
// design window's title and the tool strip windows.
#include "app/plan_test_fixture.h"
#include "layout/layout.h"
#include "model/layoutbox.h"
#include "support/dialog_driver.h"

namespace {

using frame_testing::PlanTest;

class MenuStateTest : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        if (HasFatalFailure()) return;
        savedMenu_ = gMainMenu;
        gMainMenu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAIN_MENU));
        ASSERT_NE(nullptr, gMainMenu);
        SetMenu(frame_, gMainMenu);
        savedResources_ = gResourceInstance;
        gResourceInstance = GetModuleHandleA(nullptr);
    }

    void TearDown() override
    {
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = nullptr;
        SetMenu(frame_, nullptr);
        DestroyMenu(gMainMenu);
        gMainMenu = savedMenu_;
        gResourceInstance = savedResources_;
        gStatusHelpId = -1;
        PlanTest::TearDown();
    }

    void InitMenu() { SendMessageA(frame_, WM_INITMENU, (WPARAM)gMainMenu, 0); }

    std::string ItemText(int item) const
    {
        char text[300] = "";
        GetMenuStringA(gMainMenu, item, text, sizeof text, MF_BYCOMMAND);
        return text;
    }
    bool Greyed(int item) const
    {
        return (GetMenuState(gMainMenu, item, MF_BYCOMMAND) & MF_GRAYED) != 0;
    }
    bool Checked(int item) const
    {
        return (GetMenuState(gMainMenu, item, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }

    void Key(HWND window, WPARAM key) { SendMessageA(window, WM_KEYDOWN, key, 0); }

    std::string StatusText() const { return testing_support::WindowText(gStatusBar); }

    HMENU savedMenu_ = nullptr;
    HINSTANCE savedResources_ = nullptr;
};

// The Undo and Redo items name the step they would undo or redo (the slot
// before current, and current), around the ring; without such a step they
// read plainly and are greyed.
TEST_F(MenuStateTest, UndoAndRedoItemsNameTheirSteps)
{
    const std::string longLabel(63, 'L');
    struct Case {
        int32_t oldest, newest, current;
        const char* undo;   // null: the plain, greyed item
        const char* redo;
    } cases[] = {
        { -1, -1, -1, nullptr, nullptr },          // empty
        { 1, 1, 1, nullptr, nullptr },             // one snapshot
        { 1, 3, 3, "Second", nullptr },            // two steps, none undone
        { 1, 3, 2, "First", "Second" },            // one undone
        { 1, 3, 1, nullptr, "First" },             // both undone
        { 24, 2, 1, "Last Slot", "Wrapped" },      // the ring wrapped: slot before 1 is 25
        { 1, 4, 4, longLabel.c_str(), nullptr },   // a label of the whole slot
    };
    gUndoHistory.size = 25;
    strcpy(gUndoHistory.labels[1], "First");
    strcpy(gUndoHistory.labels[2], "Second");
    strcpy(gUndoHistory.labels[25], "Last Slot");
    strcpy(gUndoHistory.labels[3], longLabel.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        if (c.current == 1 && c.oldest == 24) strcpy(gUndoHistory.labels[1], "Wrapped");
        gUndoHistory.oldest = c.oldest;
        gUndoHistory.newest = c.newest;
        gUndoHistory.current = c.current;
        InitMenu();
        if (c.undo) {
            EXPECT_EQ(std::string("&Undo ") + c.undo + "\tCtrl+Z", ItemText(IDM_UNDO));
            EXPECT_FALSE(Greyed(IDM_UNDO));
        } else {
            EXPECT_EQ("&Undo\tCtrl+Z", ItemText(IDM_UNDO));
            EXPECT_TRUE(Greyed(IDM_UNDO));
        }
        if (c.redo) {
            EXPECT_EQ(std::string("&Redo ") + c.redo + "\tCtrl+Y", ItemText(IDM_REDO));
            EXPECT_FALSE(Greyed(IDM_REDO));
        } else {
            EXPECT_EQ("&Redo\tCtrl+Y", ItemText(IDM_REDO));
            EXPECT_TRUE(Greyed(IDM_REDO));
        }
    }

    // A real step: its label is offered for undoing.
    ClearUndoHistory();
    ASSERT_EQ(1, PushUndoStep("Move"));
    InitMenu();
    EXPECT_EQ("&Undo Move\tCtrl+Z", ItemText(IDM_UNDO));
}

// The 3D items act on a 3D layout box's view: greyed unless a box shows its
// view, and then checked by the design's 3D settings, one item per group.
TEST_F(MenuStateTest, ThreeDItemsFollowTheOpenBoxViewAndTheSettings)
{
    ASSERT_NE(nullptr, gSpaceviewWindow);
    const int items[] = { 5241, 5285, 5253, 5286, 5325, 5333, 5334, 5351, 5352, 5353, 5354,
                          5291, 5292, 5293, 5294, 5189, 5190, 5239, 5240 };
    InitMenu();
    for (int item : items) EXPECT_TRUE(Greyed(item)) << item;

    const float rect[4] = { 0, 0, 100, 100 };
    LayoutBox* box = CreateLayoutBox(kLayoutBoxSpaceview, 1.0f, 6, rect);
    ASSERT_NE(nullptr, box);
    InitMenu();
    for (int item : items) EXPECT_TRUE(Greyed(item)) << item;

    box->spaceviewOpen = 1;
    struct Case {
        int16_t shadowQuality, elevationView;
        uint8_t glassview, shadows;
        int32_t passes;
        int16_t camera;
        std::vector<int> checked;
    } cases[] = {
        { 0, 1, 0, 1, 4, 1, { 5333, 5351, 5286, 5291, 5189 } },
        { 5, 2, 1, 0, 15, 2, { 5334, 5353, 5325, 5293, 5190 } },
        { 5, 3, 0, 0, 24, 0, { 5334, 5352, 5294, 5190 } },
        { 0, 4, 0, 0, 8, 1, { 5333, 5354, 5292, 5189 } },
        { 0, 9, 0, 0, 7, 1, { 5333, 5292, 5189 } },   // no elevation, passes of no item
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passes);
        settings_->shadowQuality = c.shadowQuality;
        settings_->elevationView = c.elevationView;
        settings_->glassviewOn = c.glassview;
        settings_->shadowsOn = c.shadows;
        settings_->renderPasses = c.passes;
        settings_->cameraMode = c.camera;
        InitMenu();
        for (int item : items) {
            EXPECT_FALSE(Greyed(item)) << item;
            const bool expected =
                std::find(c.checked.begin(), c.checked.end(), item) != c.checked.end();
            EXPECT_EQ(expected, Checked(item)) << item;
        }
    }
}

// WM_MENUSELECT shows the item's hint; popups and the system menu the
// default hint. The same hint again draws nothing; an id without a hint
// leaves the bar as it was.
TEST_F(MenuStateTest, MenuSelectShowsTheHintOfTheItem)
{
    static int setTexts = 0;
    static WNDPROC original = nullptr;
    original = (WNDPROC)SetWindowLongPtrA(
        gStatusBar, GWLP_WNDPROC, (LONG_PTR)(WNDPROC)[](HWND w, UINT m, WPARAM wp, LPARAM lp) {
            if (m == WM_SETTEXT) setTexts++;
            return CallWindowProcA(original, w, m, wp, lp);
        });
    gStatusHelpId = -2;
    auto select = [&](int item, UINT flags) {
        SendMessageA(frame_, WM_MENUSELECT, MAKEWPARAM(item, flags), (LPARAM)gMainMenu);
    };

    select(IDM_PRINT, MF_HILITE);
    EXPECT_EQ("Print the layout sheet", StatusText());
    EXPECT_EQ(IDM_PRINT, gStatusHelpId);
    setTexts = 0;
    select(IDM_PRINT, MF_HILITE);
    EXPECT_EQ(0, setTexts);

    select(0, MF_POPUP | MF_HILITE);
    EXPECT_EQ("Press F1 for Help", StatusText());
    select(IDM_UNDO, MF_HILITE);
    EXPECT_EQ("Undo the last change", StatusText());
    select(0, MF_SYSMENU);
    EXPECT_EQ("Press F1 for Help", StatusText());

    select(4242, MF_HILITE);
    EXPECT_EQ("Press F1 for Help", StatusText());
    EXPECT_EQ(4242, gStatusHelpId);
    SetWindowLongPtrA(gStatusBar, GWLP_WNDPROC, (LONG_PTR)original);
}

// A prompt shows through -4 (and -3); a second prompt shows only after its
// caller resets the remembered id, as every prompt-setting caller does.
TEST_F(MenuStateTest, PromptsShowAfterTheRememberedIdIsReset)
{
    strcpy(gStatusPromptText, "Press ESCAPE to cancel redraw");
    gStatusHelpId = -1;
    ShowStatusHelpText(-4);
    EXPECT_EQ("Press ESCAPE to cancel redraw", StatusText());

    strcpy(gStatusPromptText, "Second prompt");
    ShowStatusHelpText(-4);
    EXPECT_EQ("Press ESCAPE to cancel redraw", StatusText());
    gStatusHelpId = -1;
    ShowStatusHelpText(-4);
    EXPECT_EQ("Second prompt", StatusText());

    strcpy(gStatusPromptText3, "Library prompt");
    ShowStatusHelpText(-3);
    EXPECT_EQ("Library prompt", StatusText());
    // An empty prompt of -3 leaves the bar as it was; an empty prepared
    // text (-4) is shown as it is: the bar is empty.
    gStatusPromptText3[0] = '\0';
    gStatusHelpId = -1;
    ShowStatusHelpText(-3);
    EXPECT_EQ("Library prompt", StatusText());
    gStatusPromptText[0] = '\0';
    ShowStatusHelpText(-4);
    EXPECT_EQ("", StatusText());
    strcpy(gStatusPromptText3, "Library prompt");

    char buffer[kStatusPromptSize];
    EXPECT_EQ(14, GetStatusPromptText3(-3, buffer));
    EXPECT_STREQ("Library prompt", buffer);
    EXPECT_EQ(0, GetStatusPromptText3(-4, buffer));
    EXPECT_EQ(0, GetStatusPromptText(-4, nullptr));
}

// The window's whole area as its window device context holds it.
std::vector<COLORREF> WindowPixels(HWND window, int* width, int* height)
{
    RECT r;
    GetWindowRect(window, &r);
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    HDC dc = GetWindowDC(window);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, *width, *height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, *width, *height, dc, 0, 0, SRCCOPY);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < *height; y++)
        for (int x = 0; x < *width; x++) pixels.push_back(GetPixel(memory, x, y));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, dc);
    return pixels;
}

// The caption painter writes the current hint into a window's title bar:
// the caption colour from the system-menu box to the title buttons, the
// text 5 pixels in, in the caption text colour; the frame, the box and the
// buttons stay as they were.
TEST_F(MenuStateTest, TheCaptionPainterWritesTheHintBetweenTheTitleButtons)
{
    HWND window = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 420,
                                  120, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    UpdateWindow(window);
    testing_support::Pump();
    const int frameX = GetSystemMetrics(SM_CXSIZEFRAME), frameY = GetSystemMetrics(SM_CYSIZEFRAME);
    const int button = GetSystemMetrics(SM_CXSIZE);
    int width = 0, height = 0;
    const std::vector<COLORREF> before = WindowPixels(window, &width, &height);
    const int left = frameX + button, right = width - frameX - 3 * button;
    const int top = frameY, bottom = frameY + GetSystemMetrics(SM_CYCAPTION) - 1;

    // The extent of the text in the system font.
    auto textWidth = [&](const char* text) {
        HDC dc = GetWindowDC(window);
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        SIZE size = {};
        GetTextExtentPoint32A(dc, text, (int)strlen(text), &size);
        SelectObject(dc, old);
        ReleaseDC(window, dc);
        return (int)size.cx;
    };
    struct Case {
        const char* name;
        int id;
        const char* prompt;
        const char* shown;
        bool active;
    } cases[] = {
        { "prompt", -4, "Caption hint", "Caption hint", true },
        { "inactive prompt", -4, "Caption hint", "Caption hint", false },
        { "string table entry", IDM_PRINT, "", "Print the layout sheet", true },
        { "no entry", 4242, "", "", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        strcpy(gStatusPromptText, c.prompt);
        gStatusHelpId = c.id;
        PaintCaptionHint(window, c.active);
        const std::vector<COLORREF> after = WindowPixels(window, &width, &height);
        const COLORREF back = GetSysColor(c.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        const COLORREF ink = GetSysColor(c.active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
        const int textEnd = left + 5 + textWidth(c.shown);
        int inked = 0, stray = 0;
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                const size_t i = (size_t)y * width + x;
                const bool inCaption = x >= left && x < right && y >= top && y < bottom;
                if (!inCaption) {
                    if (after[i] != before[i]) stray++;
                    continue;
                }
                if (x < left + 5 || x >= textEnd) EXPECT_EQ(after[i], back) << x << "," << y;
                else if (after[i] == ink) inked++;
                else EXPECT_EQ(after[i], back) << x << "," << y;
            }
        }
        EXPECT_EQ(stray, 0);
        if (c.shown[0]) EXPECT_GT(inked, 20);
        else EXPECT_EQ(inked, 0);
    }
    // A window without a caption is left alone.
    HWND plain = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE | WS_BORDER, 40, 200, 200,
                                 60, nullptr, nullptr, nullptr, nullptr);
    const std::vector<COLORREF> plainBefore = WindowPixels(plain, &width, &height);
    gStatusHelpId = -4;
    strcpy(gStatusPromptText, "Caption hint");
    PaintCaptionHint(plain, true);
    EXPECT_TRUE(WindowPixels(plain, &width, &height) == plainBefore);
    PaintCaptionHint(nullptr, true);
    DestroyWindow(plain);
    DestroyWindow(window);
}

// The readout pane's texts: the zoom as a whole percentage, the plan scale
// as its two sides with their units.
TEST_F(MenuStateTest, ZoomAndScaleReadoutTexts)
{
    char text[64];
    struct ZoomCase {
        float zoom;
        const char* text;
    } zooms[] = { { 1.0f, "100%" }, { 1.5f, "150%" }, { 0.25f, "25%" }, { 0.333f, "33%" } };
    for (const ZoomCase& c : zooms) {
        FormatZoomReadout(c.zoom, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.zoom;
    }
    DesignSettings* settings = CurrentDesignSettings();
    ASSERT_NE(settings, nullptr);
    struct ScaleCase {
        float first, second;
        int16_t firstUnit, secondUnit;
        const char* text;
    } scales[] = {
        { 1.0f, 1.0f / 36.0f, 1, 1, "1.00\" = 0.03\"" },
        { 0.25f, 1.0f, 1, 2, "0.25\" = 1.00'" },
        { 1.0f, 50.0f, 6, 8, "1.00 cm = 50.00 m" },
        { 2.0f, 3.0f, 3, 4, "2.00 yd = 3.00 mi" },
        { 1.0f, 100.0f, 5, 7, "1.00 mm = 100.00 dm" },
        { 1.0f, 2.0f, 0, 9, "1.00 = 2.00" },
    };
    for (const ScaleCase& c : scales) {
        settings->planScaleFirst = c.first;
        settings->planScaleSecond = c.second;
        settings->scaleUnitFirst = c.firstUnit;
        settings->lengthUnitKind = c.secondUnit;
        FormatScaleReadout(settings, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
    FormatScaleReadout(nullptr, text, sizeof text);
    EXPECT_STREQ(text, "");
    char small[6];
    FormatScaleReadout(settings, small, sizeof small);
    EXPECT_STREQ(small, "1.00 ");
}

// Delete and Backspace delete the selection, the arrows nudge it, each in
// one undo step; Tab steps the snap mode, even without a design, from any
// window of the program.
TEST_F(MenuStateTest, DesignKeysDeleteNudgeAndCycleTheSnapMode)
{
    DesignObject* kept = AddBoxObject(kKindClosedPolygon, 0, 0, 10, 10);
    DesignObject* doomed = AddBoxObject(kKindClosedPolygon, 50, 0, 60, 10);
    ASSERT_TRUE(kept && doomed);
    SetObjectSelected(doomed, 1, 0);
    Key(plan_, VK_DELETE);
    int count = 0;
    for (DesignObject* o = design_->workingFloor->firstObject; o; o = o->next) count++;
    EXPECT_EQ(1, count);
    EXPECT_EQ(kept, design_->workingFloor->firstObject);
    EXPECT_EQ("Delete", LastUndoLabel());

    SetObjectSelected(kept, 1, 0);
    struct Case {
        WPARAM key;
        const char* label;
        float dx, dz;
    } cases[] = {
        { VK_LEFT, "Nudge Left", -1, 0 },
        { VK_RIGHT, "Nudge Right", 1, 0 },
        { VK_UP, "Nudge Up", 0, -1 },
        { VK_DOWN, "Nudge Down", 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const float x = kept->firstSegment->point[0], z = kept->firstSegment->point[2];
        const int32_t steps = UndoSteps();
        Key(frame_, c.key);
        EXPECT_EQ(c.label, LastUndoLabel());
        EXPECT_EQ(steps + 1, UndoSteps());
        const float movedX = kept->firstSegment->point[0] - x, movedZ = kept->firstSegment->point[2] - z;
        EXPECT_TRUE(c.dx == 0 ? movedX == 0 : movedX * c.dx > 0) << movedX;
        EXPECT_TRUE(c.dz == 0 ? movedZ == 0 : movedZ * c.dz > 0) << movedZ;
    }

    // Snap to Segment-Offset chosen on the snap strip (its button carries
    // the control id 500 + 4 x 7).
    HWND offsetButton = GetDlgItem(gSnapStrip, 528);
    ASSERT_NE(nullptr, offsetButton);
    // The mode asks for its offset; the offset is kept as it was.
    testing_support::DialogDriver offset("Snap to Segment-Offset");
    offset.Cancel();
    ASSERT_TRUE(offset.Run([&] { SendMessageA(offsetButton, WM_LBUTTONDOWN, MK_LBUTTON, 0); }))
        << offset.failure();
    ASSERT_EQ(507, gSnapMode);
    HWND info = CreateWindowExA(0, "MiscClass", "", WS_CHILD, 0, 0, 10, 10, frame_, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, info);
    Key(info, VK_TAB);
    EXPECT_EQ(508, gSnapMode);
    DestroyWindow(info);
    gCurrentDesign = nullptr;
    const int32_t steps = UndoSteps();
    Key(frame_, VK_TAB);
    EXPECT_EQ(500, gSnapMode);
    EXPECT_EQ(0, gSnapKeyboardFlag);
    // Without a design the other keys do nothing.
    Key(frame_, VK_DELETE);
    Key(frame_, VK_LEFT);
    EXPECT_EQ(steps, UndoSteps());
    gCurrentDesign = design_;
}

// The design window's title by the title mode; a missing or overlong name,
// and the program's own caption that a design read from the host's file is
// named by, show as "Untitled"; an unknown mode changes nothing.
TEST_F(MenuStateTest, DesignWindowTitleFollowsTheTitleMode)
{
    HWND designWindow = GetParent(plan_);
    char* savedName = design_->name;
    std::string name = "Cottage";
    const std::string longName(245, 'n');
    const std::string justShort(244, 's');
    const std::string program = gCaption;
    struct Case {
        int16_t mode;
        const std::string* name;
        std::string title;
    } cases[] = {
        { 5100, &name, "Cottage" },
        { 5101, &name, "Cottage (X-Y)" },
        { 5102, &name, "X-Y" },
        { 5103, &name, "First Floor" },
        { 5100, &longName, "Untitled" },
        { 5100, &justShort, justShort },
        { 5101, nullptr, "Untitled (X-Y)" },
        { 5100, &program, "Untitled" },
        { 5101, &program, "Untitled (X-Y)" },
        { 5104, &name, "Untitled (X-Y)" },   // no change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        design_->name = c.name ? (char*)c.name->c_str() : nullptr;
        settings_->titleMode = c.mode;
        UpdateDesignWindowTitle(settings_);
        EXPECT_EQ(c.title, testing_support::WindowText(designWindow));
    }
    design_->name = savedName;
}

// A strip window owns a copy of its description and holds one button per tool; it
// is created hidden. The popup form is larger by its frame and caption.
TEST_F(MenuStateTest, ToolStripWindowsKeepTheirSpecAndButtons)
{
    const ToolStripSpec spec = { 3, 7700, 5 };
    HWND strip = CreateToolStripWindow(&spec, 10, 20, 34, 140, 1234, frame_);
    ASSERT_NE(nullptr, strip);
    EXPECT_FALSE(IsWindowVisible(strip));
    EXPECT_EQ(1234, GetDlgCtrlID(strip));
    char className[32] = "";
    GetClassNameA(strip, className, sizeof className);
    EXPECT_STREQ("ToolClass", className);
    const ToolStripSpec* copy = (const ToolStripSpec*)GetWindowLongPtrA(strip, 0);
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(&spec, copy);
    EXPECT_EQ(0, memcmp(&spec, copy, sizeof spec));
    int buttons = 0;
    for (HWND b = GetWindow(strip, GW_CHILD); b; b = GetWindow(b, GW_HWNDNEXT)) buttons++;
    EXPECT_EQ(5, buttons);
    RECT inner;
    GetWindowRect(strip, &inner);
    DestroyWindow(strip);

    HWND popup = CreateToolStripPopup(&spec, 10, 20, 34, 140, 1235, frame_);
    ASSERT_NE(nullptr, popup);
    RECT outer;
    GetWindowRect(popup, &outer);
    EXPECT_EQ(inner.right - inner.left + 2 * GetSystemMetrics(SM_CXDLGFRAME),
              outer.right - outer.left);
    EXPECT_EQ(inner.bottom - inner.top + GetSystemMetrics(SM_CYSMCAPTION)
                  + 2 * GetSystemMetrics(SM_CYDLGFRAME),
              outer.bottom - outer.top);
    DestroyWindow(popup);

    EXPECT_EQ(nullptr, CreateToolStripWindow(nullptr, 0, 0, 10, 10, 1, frame_));
}

}  // namespace
