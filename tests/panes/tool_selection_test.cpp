// Choosing tools on the real frame: a click makes the tool current with its
// button and the plan's cursor, the layout box tools switch the library to
// the layout templates, a 2D tool puts the 3D window and its box view away,
// the 3D window's push buttons act and return to Select Objects, Resize
// Segment deselects; a double click opens the tool's dialog or keeps a snap
// mode; a tool chosen from code; and the question without a design.
#include "strip_fixture.h"

#include "dialogs/dialogs.h"
#include "support/dialog_driver.h"
#include "view3d/view3d.h"

#include "resource.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using frame_testing::BoxAnswerer;
using strip_testing::StripTest;
using testing_support::DialogDriver;

using ToolSelectionTest = StripTest;

HCURSOR Arrow()
{
    return LoadCursorA(nullptr, IDC_ARROW);
}

HCURSOR Cross()
{
    return LoadCursorA(nullptr, IDC_CROSS);
}

// A click makes the tool current with its button and gives the plan the
// tool's cursor: Rotate, Pan and Zoom their own, the shape and layout box
// tools the cross with their picture, the text tool the plain cross,
// Select Objects and Resize Segment the arrow.
TEST_F(ToolSelectionTest, AClickMakesTheToolCurrentWithItsCursor)
{
    struct Case {
        HWND strip;
        int16_t tool;
        HCURSOR cursor;
    } cases[] = {
        { gSelectToolStrip, 204, ProgramCursorHandle(kCursorZoom) },
        { gSelectToolStrip, 202, ProgramCursorHandle(kCursorRotate) },
        { gSelectToolStrip, 203, ProgramCursorHandle(kCursorHand) },
        { gSelectToolStrip, 201, Arrow() },
        { gShapeStrip, 7700, ProgramCursorHandle(kCursorCadRect) },
        { gShapeStrip, 7707, ProgramCursorHandle(kCursorCadSpline) },
        { gTextStrip, 7800, Cross() },
        { gTextStrip, 7802, Cross() },
        { gLayoutBoxStrip, 8000, ProgramCursorHandle(kCursorLayoutPlan) },
        { gLayoutBoxStrip, 8001, ProgramCursorHandle(kCursorLayoutBitmap) },
        { gLayoutBoxStrip, 8002, ProgramCursorHandle(kCursorLayoutSpaceview) },
        { gSelectToolStrip, 200, Arrow() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        ASSERT_NE(nullptr, c.cursor);
        HWND button = Button(c.strip, c.tool);
        HWND previous = gCurrentToolButton;
        Click(button);
        EXPECT_EQ(c.tool, gCurrentTool);
        EXPECT_EQ(button, gCurrentToolButton);
        EXPECT_EQ(button, gHoverButton);
        EXPECT_EQ(c.cursor, PlanCursor());
        EXPECT_NE(previous, gCurrentToolButton);
    }
    // The design's cross-hair hides the system cursor under every tool.
    settings_->CrosshairCursor = 1;
    Click(Button(gSelectToolStrip, 204));
    EXPECT_EQ(ProgramCursorHandle(kCursorInvisible), PlanCursor());
    settings_->CrosshairCursor = 0;
}

// The layout box tools switch the library pane to the layout templates in
// the place of the tool-variant list; the 3D view box tool keeps the 3D
// window, the others put it away with its box view stored.
TEST_F(ToolSelectionTest, LayoutBoxToolsListTheTemplatesAndOnlyTheThreeDBoxKeepsTheWindow)
{
    ASSERT_NE(nullptr, gSpaceviewWindow);
    const float rect[4] = { 10, 10, 110, 110 };
    LayoutBox* box = CreateLayoutBox(kLayoutBoxSpaceview, 1.0f, 6, rect);
    ASSERT_NE(nullptr, box);
    struct Case {
        int16_t tool;
        bool keepsWindow;
    } cases[] = { { 8002, true }, { 8001, false }, { 8000, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        ShowWindow(gLibraryPane, SW_HIDE);
        ShowWindow(gToolVariantList, SW_SHOWNA);
        ShowWindow(gSpaceviewWindow, SW_SHOWNA);
        box->spaceviewOpen = 1;
        gLibraryMode = 1;
        gLibraryCommand = 5246;
        Click(Button(gLayoutBoxStrip, c.tool));
        EXPECT_EQ(c.tool, gCurrentTool);
        EXPECT_EQ(10, gLibraryMode);
        EXPECT_EQ(8201, gLibraryCommand);
        EXPECT_TRUE(IsWindowVisible(gLibraryPane));
        EXPECT_FALSE(IsWindowVisible(gToolVariantList));
        EXPECT_EQ(c.keepsWindow, IsWindowVisible(gSpaceviewWindow) != 0);
        EXPECT_EQ(c.keepsWindow, box->spaceviewOpen != 0);
        Click(Button(gSelectToolStrip, 200));
    }
}

// A shape tool puts the 3D window away; its box takes the view back into
// its image, the 3D view is reset, and the variant list follows the tool.
TEST_F(ToolSelectionTest, AShapeToolPutsTheThreeDWindowAwayAndListsItsVariants)
{
    const float rect[4] = { 10, 10, 110, 110 };
    LayoutBox* box = CreateLayoutBox(kLayoutBoxSpaceview, 1.0f, 6, rect);
    ASSERT_NE(nullptr, box);
    box->spaceviewOpen = 1;
    ShowWindow(gSpaceviewWindow, SW_SHOWNA);
    ShowWindow(gToolVariantList, SW_HIDE);
    ShowWindow(gLibraryPane, SW_SHOWNA);
    Click(Button(gShapeStrip, 7700));
    EXPECT_EQ(7700, gCurrentTool);
    EXPECT_EQ(7700, gLibraryCommand);
    EXPECT_FALSE(IsWindowVisible(gSpaceviewWindow));
    EXPECT_EQ(0, box->spaceviewOpen);
    EXPECT_EQ(1, std::count(Commands().begin(), Commands().end(), 5241));
    EXPECT_TRUE(IsWindowVisible(gToolVariantList));
    EXPECT_FALSE(IsWindowVisible(gLibraryPane));
    // A double click on a shape tool is a click.
    Click(Button(gSelectToolStrip, 200));
    DoubleClick(Button(gShapeStrip, 7701));
    EXPECT_EQ(7701, gCurrentTool);
}

// The 3D window's push buttons: current while held, their command on a
// release inside, then Select Objects again with the arrow; the show/hide
// toggles flip their part's bit.
TEST_F(ToolSelectionTest, PushButtonsActOnReleaseAndReturnToSelect)
{
    EnsureSpaceviewChildren(gSpaceviewWindow);
    struct Case {
        int16_t tool;
        int command;
    } cases[] = { { 400, 5189 }, { 401, 5190 }, { 3430, 5253 }, { 3431, 5286 },
                  { 3432, 5325 }, { 3433, 5285 } };
    HWND select = Button(gSelectToolStrip, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        Commands().clear();
        HWND button = FindToolButton(c.tool < 3000 ? gWalkFlyStrip : gLightingStrip, c.tool);
        Click(button);
        ASSERT_EQ(1u, Commands().size());
        EXPECT_EQ(c.command, Commands()[0]);
        EXPECT_EQ(200, gCurrentTool);
        EXPECT_EQ(select, gCurrentToolButton);
        EXPECT_EQ(Arrow(), PlanCursor());
    }
    HWND plants = Button(gShowHideStrip, 3452);
    settings_->categoryFilter = 1;
    Click(plants);
    EXPECT_EQ(5, settings_->categoryFilter);
    Click(plants);
    EXPECT_EQ(1, settings_->categoryFilter);
    settings_->categoryFilter = 0;
    EXPECT_EQ(200, gCurrentTool);
}

// Show Spaceview Tools stores the boxes' open views, shows the 3D window and
// starts the walk-through, ending with Select Objects.
TEST_F(ToolSelectionTest, ShowSpaceviewToolsOpensTheWindowAndWalksThrough)
{
    const float rect[4] = { 10, 10, 110, 110 };
    LayoutBox* box = CreateLayoutBox(kLayoutBoxSpaceview, 1.0f, 6, rect);
    ASSERT_NE(nullptr, box);
    box->selected = 1;
    ShowWindow(gSpaceviewWindow, SW_HIDE);
    Click(Button(gLayoutBoxStrip, 8003));
    EXPECT_TRUE(IsWindowVisible(gSpaceviewWindow));
    EXPECT_EQ(0, box->selected);
    EXPECT_EQ(std::vector<int>{ 5189 }, Commands());
    EXPECT_EQ(200, gCurrentTool);
    ShowWindow(gSpaceviewWindow, SW_HIDE);
}

// The hidden 3D window holds no window of its own until it is first shown:
// Show Spaceview Tools shows it with its three strips and the cut-away pane
// in their places, their buttons working; showing it again makes none anew,
// and asking for them again keeps the ones made.
TEST_F(ToolSelectionTest, TheThreeDWindowMakesItsStripsAndPaneWhenItIsFirstShown)
{
    ASSERT_NE(nullptr, gSpaceviewWindow);
    ASSERT_FALSE(IsWindowVisible(gSpaceviewWindow));
    EXPECT_EQ(nullptr, GetWindow(gSpaceviewWindow, GW_CHILD));

    settings_->cutAwayShown = 0;
    settings_->cutAwayDepth = 0;
    Click(Button(gLayoutBoxStrip, 8003));
    ASSERT_TRUE(IsWindowVisible(gSpaceviewWindow));
    ASSERT_NE(nullptr, gWalkFlyStrip);
    ASSERT_NE(nullptr, gLightingStrip);
    ASSERT_NE(nullptr, gShowHideStrip);
    ASSERT_NE(nullptr, gSlicePane);
    ASSERT_NE(nullptr, gSliceThumb);
    RECT client;
    GetClientRect(gSpaceviewWindow, &client);
    struct Case {
        HWND window;
        RECT rect;
        int id;
        int buttons;
    } const cases[] = {
        { gWalkFlyStrip, { 23, 0, 58, 62 }, 4, 2 },
        { gLightingStrip, { 23, 62, 58, 176 }, 4, 4 },
        { gShowHideStrip, { 63, 0, 84, 224 }, 5, 10 },
        { gSlicePane, { 0, 31, 15, client.bottom }, 6, 1 },
    };
    std::vector<HWND> made;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(gSpaceviewWindow, GetParent(c.window));
        EXPECT_TRUE(IsWindowVisible(c.window));
        EXPECT_EQ(c.id, GetDlgCtrlID(c.window));
        RECT r;
        GetWindowRect(c.window, &r);
        MapWindowPoints(nullptr, gSpaceviewWindow, (POINT*)&r, 2);
        EXPECT_TRUE(EqualRect(&r, &c.rect))
            << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        int buttons = 0;
        for (HWND child = GetWindow(c.window, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            EXPECT_TRUE(IsWindowVisible(child));
            buttons++;
        }
        EXPECT_EQ(c.buttons, buttons);
        made.push_back(c.window);
    }
    // No cut-away: the thumb stands at the foot of the pane's track.
    RECT pane, thumb;
    GetClientRect(gSlicePane, &pane);
    GetWindowRect(gSliceThumb, &thumb);
    MapWindowPoints(nullptr, gSlicePane, (POINT*)&thumb, 2);
    EXPECT_EQ(pane.bottom - 7 - 6, thumb.top);

    // The buttons work: the plants toggle flips its part, a push button
    // sends its command.
    Commands().clear();
    settings_->categoryFilter = 1;
    Click(Button(gShowHideStrip, 3452));
    EXPECT_EQ(5, settings_->categoryFilter);
    settings_->categoryFilter = 0;
    Click(Button(gLightingStrip, 3430));
    EXPECT_EQ(std::vector<int>{ 5253 }, Commands());

    ShowWindow(gSpaceviewWindow, SW_HIDE);
    ShowWindow(gSpaceviewWindow, SW_SHOW);
    EnsureSpaceviewChildren(gSpaceviewWindow);
    std::vector<HWND> standing;
    for (HWND child = GetWindow(gSpaceviewWindow, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT))
        standing.push_back(child);
    EXPECT_EQ(4u, standing.size());
    for (HWND window : made)
        EXPECT_NE(standing.end(), std::find(standing.begin(), standing.end(), window));
    ShowWindow(gSpaceviewWindow, SW_HIDE);
}

// Resize Segment deselects everything; leaving it repaints the plan. The
// current tool's button clicked again changes nothing.
TEST_F(ToolSelectionTest, ResizeSegmentDeselectsAndALeavingRepaints)
{
    DesignObject* wall = AddWall(100, 100, 300, 100);
    ASSERT_NE(nullptr, wall);
    SetObjectSelected(wall, 1, 0);
    ASSERT_TRUE(IsAnySegmentSelected(wall));
    Click(Button(gSelectToolStrip, 201));
    EXPECT_FALSE(IsAnySegmentSelected(wall));
    ValidateRect(plan_, nullptr);
    Click(Button(gSelectToolStrip, 201));
    EXPECT_EQ(201, gCurrentTool);
    SetObjectSelected(wall, 1, 0);
    ValidateRect(plan_, nullptr);
    Click(Button(gSelectToolStrip, 202));
    EXPECT_TRUE(IsAnySegmentSelected(wall));
    EXPECT_TRUE(GetUpdateRect(plan_, nullptr, FALSE));
}

// The click that closed a popup only ends it.
TEST_F(ToolSelectionTest, TheClickThatClosedAPopupDoesNothing)
{
    gLibraryCaptionPressed = 1;
    Click(Button(gSelectToolStrip, 204));
    EXPECT_EQ(200, gCurrentTool);
    EXPECT_EQ(0, gLibraryCaptionPressed);
    Click(Button(gSelectToolStrip, 204));
    EXPECT_EQ(204, gCurrentTool);
}

// Double clicks: a snap button keeps its mode, Zoom opens the plan zoom
// dialog, Walk-Through the eye height's.
TEST_F(ToolSelectionTest, DoubleClicksOpenTheToolsDialogsAndKeepSnapModes)
{
    EnsureSpaceviewChildren(gSpaceviewWindow);
    HWND snap = GetDlgItem(gSnapStrip, 500 + 4 * 3);
    SendMessageA(snap, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    EXPECT_EQ(503, gSnapMode);
    EXPECT_EQ(1, gSnapModeSticky);
    EXPECT_EQ(snap, gCurrentSnapButton);
    gSnapModeSticky = 0;

    DialogDriver zoom("Set Plan View Zoom");
    zoom.Look().Cancel();
    ASSERT_TRUE(zoom.Run([&] { DoubleClick(Button(gSelectToolStrip, 204)); })) << zoom.failure();
    EXPECT_TRUE(zoom.Seen().Has(IDC_PLAN_ZOOM_FIELD));
    EXPECT_EQ(204, gCurrentTool);

    BoxAnswerer answerer(IDCANCEL);
    SendMessageA(Button(gWalkFlyStrip, 400), WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    ASSERT_EQ(1u, answerer.Count());
    EXPECT_EQ("Walk-Through Elevation", answerer.Boxes()[0].caption);
}

// SyncToolButtons presses the button of a select or shape tool from code;
// tools of strips this program does not make change nothing.
TEST_F(ToolSelectionTest, ToolsChosenFromCodePressTheirButtons)
{
    SyncToolButtons(7703);
    EXPECT_EQ(7703, gCurrentTool);
    EXPECT_EQ(Button(gShapeStrip, 7703), gCurrentToolButton);
    SyncToolButtons(203);
    EXPECT_EQ(203, gCurrentTool);
    settings_->doorWidth = 33.0f;
    SyncToolButtons(7057);
    SyncToolButtons(3430);
    EXPECT_EQ(203, gCurrentTool);
    EXPECT_EQ(33.0f, settings_->doorWidth);
}

// Without a design every tool button asks to make one; No leaves everything,
// Yes opens a new design window without choosing the tool.
TEST_F(ToolSelectionTest, WithoutADesignAToolAsksForOne)
{
    DesignDocument* design = gCurrentDesign;
    gCurrentDesign = nullptr;
    {
        BoxAnswerer answerer(IDNO);
        Click(Button(gSelectToolStrip, 204));
        ASSERT_EQ(1u, answerer.Count());
        EXPECT_NE(std::string::npos, answerer.Texts()[0].find("No design windows are open."));
        EXPECT_EQ(frame_, answerer.Boxes()[0].owner);
    }
    EXPECT_EQ(200, gCurrentTool);
    EXPECT_TRUE(Commands().empty());
    {
        BoxAnswerer answerer(IDYES);
        Click(Button(gShapeStrip, 7700));
        ASSERT_EQ(1u, answerer.Count());
    }
    ASSERT_FALSE(Commands().empty());
    EXPECT_EQ(kCmdNewDesign, Commands()[0]);
    EXPECT_EQ(200, gCurrentTool);
    EXPECT_EQ(2, DesignWindowCount());
    (void)design;
}

}  // namespace
