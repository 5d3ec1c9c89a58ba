// The design commands sent to the real frame: moving and copying between
// floors, the working floor and the floors shown, grid, colours (the real
// colour dialog answered), the drawing style, grouping, the trace image,
// the library modes, the zone maps and the tool keys.
#include "dialogs/dialogs.h"
#include "plan_test_fixture.h"

#include "plan/plan.h"
#include "support/dialog_driver.h"

#include <cstring>

namespace {

using namespace frame_testing;
using testing_support::DialogDriver;

// Commands go to the frame through Send, and the tests read the outcome from the design, the
// settings and the undo list. Where a command opens a dialog, a BoxAnswerer or DialogDriver is set
// up before it is sent, because a modal dialog holds Send until something closes it.
class DesignCommandTest : public PlanTest {
protected:
    // Makes an open shape of two points, from x, z to x + 40, z, and links it into the given
    // floor. The bounds are updated after the points they depend on; null means the object could
    // not be made.
    DesignObject* Line(FloorLayer* floor, float x, float z)
    {
        DesignObject* o = NewSheetObject(kKindCadShape, 0);
        if (!o) return nullptr;
        AddPoint(o, x, z);
        AddPoint(o, x + 40.0f, z);
        AddObjectToLayer(o, floor);
        UpdateObjectBounds(o);
        return o;
    }
    // Compares pointers along the floor's own list, so it finds this very object and not an equal
    // copy. It does not look inside the objects it passes, which the grouping test relies on.
    static bool OnFloor(const DesignObject* object, const FloorLayer* floor)
    {
        for (DesignObject* o = floor->firstObject; o; o = o->next)
            if (o == object) return true;
        return false;
    }
    static FloorLayer* Floor(const char* name) { return FindFloorLayer(name); }
};

// The third floor has none above it and the first none below, so the four commands must answer
// with one box and leave both the object's floor and the undo count alone.
TEST_F(DesignCommandTest, MovingOrCopyingBeyondTheTopOrBottomFloorOnlyTells)
{
    FloorLayer* first = Floor(kFirstFloorName);
    FloorLayer* third = Floor(kThirdFloorName);
    ASSERT_TRUE(first && third);
    const struct {
        int command;
        FloorLayer* working;
        const char* text;
    } cases[] = {
        { kCmdMoveToFloorAbove, third, "top floor to move" },
        { kCmdCopyToFloorAbove, third, "top floor to copy" },
        { kCmdMoveToFloorBelow, first, "bottom floor to move" },
        { kCmdCopyToFloorBelow, first, "bottom floor to copy" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        design_->workingFloor = c.working;
        DesignObject* line = Line(c.working, 0.0f, 0.0f);
        ASSERT_NE(nullptr, line);
        // With something selected, it is the floor limit that stops the command and not an empty
        // selection.
        SetObjectSelected(line, 1, 0);
        const int32_t steps = UndoSteps();
        // Made anew in each pass, so its count starts from zero for every row.
        BoxAnswerer answerer(IDOK);
        EXPECT_EQ(1, Send(c.command));
        ASSERT_EQ(1u, answerer.Count());
        // The fragment names both the floor and the action, which is enough to tell the four
        // messages apart.
        EXPECT_NE(std::string::npos, answerer.Texts()[0].find(c.text));
        // Owned by the frame, which has the focus back once it is answered.
        EXPECT_EQ(frame_, answerer.Boxes()[0].owner);
        EXPECT_TRUE(OnFloor(line, c.working));
        EXPECT_EQ(steps, UndoSteps());
    }
}

TEST_F(DesignCommandTest, MoveToTheFloorAboveTakesTheSelectionInOneStep)
{
    FloorLayer* first = Floor(kFirstFloorName);
    FloorLayer* second = Floor(kSecondFloorName);
    design_->workingFloor = first;
    DesignObject* line = Line(first, 0.0f, 0.0f);
    // A second, unselected line on the same floor: a command that moved the whole floor would be
    // caught by it.
    DesignObject* kept = Line(first, 0.0f, 50.0f);
    ASSERT_TRUE(line && kept);
    SetObjectSelected(line, 1, 0);
    Send(kCmdMoveToFloorAbove);
    EXPECT_TRUE(OnFloor(line, second));
    EXPECT_TRUE(OnFloor(kept, first));
    EXPECT_EQ("Move To Upper Floor", LastUndoLabel());
}

// The steps build on one another, so their order matters. The working floor, the shown flag and
// the editable flag are checked separately because the commands change them separately.
TEST_F(DesignCommandTest, WorkingFloorCommandsSetTheWorkingAndShownFloors)
{
    FloorLayer* floors[3] = { Floor(kFirstFloorName), Floor(kSecondFloorName),
                              Floor(kThirdFloorName) };
    ASSERT_TRUE(floors[0] && floors[1] && floors[2]);
    DesignObject* upstairs = Line(floors[1], 0.0f, 0.0f);
    ASSERT_NE(nullptr, upstairs);

    // Showing all the floors must not move the working floor, which is still the first.
    Send(kCmdViewAllFloors);
    for (FloorLayer* f : floors) EXPECT_EQ(1, f->shown);
    EXPECT_EQ(floors[0], design_->workingFloor);

    Send(kCmdWorkOnThirdFloor);
    EXPECT_EQ(floors[2], design_->workingFloor);
    // Editable follows the working floor: the third gains it and the first loses it.
    EXPECT_EQ(1, floors[2]->editable);
    EXPECT_EQ(0, floors[0]->editable);
    EXPECT_EQ("View Working Floor", LastUndoLabel());

    // Working on another floor deselects the objects of the one left.
    Send(kCmdWorkOnSecondFloor);
    SetObjectSelected(upstairs, 1, 0);
    // Proves that the selection took hold; otherwise the check after the next command would pass
    // with nothing ever having been selected.
    ASSERT_TRUE(IsAnySegmentSelected(upstairs));
    Send(kCmdWorkOnThirdFloor);
    EXPECT_FALSE(IsAnySegmentSelected(upstairs));

    // Working floor only: the others hidden.
    Send(kCmdViewWorkingFloorOnly);
    EXPECT_EQ(0, floors[0]->shown);
    EXPECT_EQ(0, floors[1]->shown);
    EXPECT_EQ(1, floors[2]->shown);
    EXPECT_EQ(floors[2], design_->workingFloor);

    // Work on the first floor: it is shown, the others stay as they were.
    Send(kCmdWorkOnFirstFloor);
    // The shown flags go from 0, 0, 1 to 1, 0, 1: the command adds its own floor and does not
    // reset the rest.
    EXPECT_EQ(floors[0], design_->workingFloor);
    EXPECT_EQ(1, floors[0]->shown);
    EXPECT_EQ(0, floors[1]->shown);
    EXPECT_EQ(1, floors[2]->shown);
    // The third floor is still shown but can no longer be edited.
    EXPECT_EQ(0, floors[2]->editable);
}

TEST_F(DesignCommandTest, GridCommandsToggleAndRecordTheirSteps)
{
    // A toggle's result depends on where it starts, so the value is set first. This one is tested
    // from 0 to 1 and the snap below from 1 to 0.
    settings_->gridVisible = 0;
    Send(kCmdGridVisible);
    EXPECT_EQ(1, settings_->gridVisible);
    EXPECT_EQ("Grid Visible", LastUndoLabel());
    settings_->snapToGrid = 1;
    Send(kCmdSnapToGrid);
    EXPECT_EQ(0, settings_->snapToGrid);
    EXPECT_EQ("Snap to Grid", LastUndoLabel());
    // The style commands set a value instead of toggling it: 2 for dots and 1 for lines. With dots
    // sent first, the lines command has a change to show.
    Send(kCmdGridDots);
    EXPECT_EQ(2, settings_->gridStyle);
    EXPECT_EQ("Grid Dot Style", LastUndoLabel());
    Send(kCmdGridLines);
    EXPECT_EQ(1, settings_->gridStyle);
    EXPECT_EQ("Grid Line Style", LastUndoLabel());
    // Grid Properties records its step even when cancelled.
    const int32_t steps = UndoSteps();
    {
        BoxAnswerer answerer(IDCANCEL);
        Send(kCmdGridProperties);
        EXPECT_EQ(1u, answerer.Count());
    }
    EXPECT_EQ(steps + 1, UndoSteps());
    EXPECT_EQ("Grid Properties", LastUndoLabel());

    for (int mode = kCmdTitleModeFirst; mode <= kCmdTitleModeLast; mode++) {
        Send(mode);
        // The setting stores the command number itself, not an offset from the first mode.
        EXPECT_EQ(mode, settings_->titleMode);
    }
}

TEST_F(DesignCommandTest, ScreenColoursComeFromTheColourDialogAndReset)
{
    {
        DialogDriver colour("Color");
        colour.ChooseColour(10, 20, 30);
        // The command is passed to Run as a function because Send does not return until the dialog
        // has closed; failure() then tells what went wrong.
        EXPECT_TRUE(colour.Run([&] { Send(kCmdBackgroundColour); })) << colour.failure();
    }
    // The dialog works in bytes and the settings in 16 bits. Multiplying by 257 maps 0 to 255 onto
    // 0 to 65535, so 10 becomes 2570 and 255 would become 65535.
    EXPECT_EQ(10 * 257, settings_->backgroundColor[0]);
    EXPECT_EQ(20 * 257, settings_->backgroundColor[1]);
    EXPECT_EQ(30 * 257, settings_->backgroundColor[2]);

    // Cancelled: unchanged.
    {
        BoxAnswerer answerer(IDCANCEL, "Color");
        Send(kCmdInactiveFloorColour);
        EXPECT_EQ(1u, answerer.Count());
    }
    // The test never sets this value, so it relies on the colour the fixture's settings start
    // with.
    EXPECT_EQ(53456, settings_->inactiveColor[0]);

    // The foreground colour goes to the selected objects' style as well.
    DesignObject* line = Line(design_->workingFloor, 0.0f, 0.0f);
    ASSERT_NE(nullptr, line);
    SetObjectSelected(line, 1, 0);
    {
        DialogDriver colour("Color");
        colour.ChooseColour(200, 100, 0);
        EXPECT_TRUE(colour.Run([&] { Send(kCmdForegroundColour); })) << colour.failure();
    }
    EXPECT_EQ(200 * 257, settings_->foregroundColor[0]);
    // The flag marks color1 as set in the drawing style. The second component, 100, is stored
    // there as 25700, in the same 16-bit form as in the settings.
    EXPECT_EQ(1, settings_->drawingStyle.color1Valid);
    EXPECT_EQ(100 * 257, settings_->drawingStyle.color1[1]);

    // Both colours were changed above, so the values expected below can only come from the reset.
    Send(kCmdResetColours);
    const uint16_t foreground[3] = { 0, 16448, 34952 };
    const uint16_t background[3] = { 63736, 63736, 65535 };
    // sizeof covers three 16-bit values, so all the components are compared at once.
    EXPECT_EQ(0, memcmp(foreground, settings_->foregroundColor, sizeof foreground));
    EXPECT_EQ(0, memcmp(background, settings_->backgroundColor, sizeof background));
}

TEST_F(DesignCommandTest, LineStyleTogglesReturnToSolid)
{
    // The three bits in 0xE00 and the command number both describe the line style. They are set to
    // the solid state together, so the first command starts from a known place.
    settings_->displayFlags &= ~0xE00;
    settings_->lineStyleCommand = 5053;
    Send(kCmdLineStyleDashed);
    EXPECT_EQ(5054, settings_->lineStyleCommand);
    // The mask leaves the other display flags out of the comparison, whatever they hold.
    EXPECT_EQ(0x200, settings_->displayFlags & 0xE00);
    EXPECT_EQ(1, settings_->drawingStyle.lineStyleCommandValid);
    // Sending the style that is already on turns it off: 5054 goes back to 5053 and the 0x200 bit
    // is cleared.
    Send(kCmdLineStyleDashed);
    EXPECT_EQ(5053, settings_->lineStyleCommand);
    EXPECT_EQ(0, settings_->displayFlags & 0xE00);
}

TEST_F(DesignCommandTest, ShapeLineWidthsAndStylesTakeTheirValues)
{
    // Row 5127 expects this 12. No other width row uses it, so the match shows that the custom
    // setting was read.
    settings_->customLineWidth = 12;
    const struct {
        int command;
        int16_t width;
    } widths[] = { { 5122, 1 }, { 5123, 2 }, { 5124, 4 }, { 5125, 6 }, { 5126, 8 },
                   { 5127, 12 }, { 5135, 0 }, { 5136, -1 } };
    for (const auto& w : widths) {
        SCOPED_TRACE(w.command);
        Send(w.command);
        EXPECT_EQ(w.width, settings_->shapeLineWidth);
        EXPECT_EQ(w.width, settings_->drawingStyle.lineWidth);
        // The flag is expected for widths 0 and -1 too, so these count as chosen values and not as
        // no choice.
        EXPECT_EQ(1, settings_->drawingStyle.lineWidthValid);
    }
    // The styles do not follow the command numbers throughout: 5387 gives 14 and 5388 gives 13, so
    // they cannot be worked out from an offset.
    const struct {
        int command;
        int16_t style;
    } styles[] = { { 5129, 6 }, { 5130, 7 }, { 5131, 8 }, { 5132, 9 }, { 5133, 10 },
                   { 5386, 12 }, { 5387, 14 }, { 5388, 13 } };
    for (const auto& s : styles) {
        SCOPED_TRACE(s.command);
        Send(s.command);
        EXPECT_EQ(s.style, settings_->shapeLineStyle);
        EXPECT_EQ(s.style, settings_->drawingStyle.lineStyle);
    }
    for (int command = kCmdLineWeightFirst; command <= kCmdLineWeightLast; command++) {
        Send(command);
        EXPECT_EQ(command, settings_->lineWeightCommand);
        EXPECT_EQ(command, settings_->drawingStyle.lineWeightCommand);
    }
}

TEST_F(DesignCommandTest, OneSelectedObjectIsGroupedOnlyByTheAlwaysCommands)
{
    // No line in the loop resets gPendingGroup, so the two commands that expect it to be null come
    // before the two that set it.
    for (int command : { kCmdGroup, kCmdGroupQuiet, kCmdGroupAlways, kCmdGroupAlwaysHandles }) {
        SCOPED_TRACE(command);
        // The line from the pass before could still be selected, and two selected objects would no
        // longer test the case of one.
        ApplySelectionAllLayers(design_->firstLayer, 2, 0);
        DesignObject* line = Line(design_->workingFloor, 0.0f, 0.0f);
        ASSERT_NE(nullptr, line);
        SetObjectSelected(line, 1, 0);
        Send(command);
        const bool always = command == kCmdGroupAlways || command == kCmdGroupAlwaysHandles;
        EXPECT_EQ(always, gPendingGroup != nullptr);
        // A grouped line leaves the floor's own list, so being grouped and being found on the
        // floor must be opposites.
        EXPECT_EQ(always, OnFloor(line, design_->workingFloor) == false);
    }
}

TEST_F(DesignCommandTest, TraceImageCommandsAskForAnImageWithoutOneAndRecordTheirStep)
{
    settings_->traceImagePath[0] = '\0';
    settings_->traceImageShown = 0;
    for (int command : { kCmdTraceImageVisible, kCmdResizeTraceImage }) {
        SCOPED_TRACE(command);
        const int32_t steps = UndoSteps();
        BoxAnswerer answerer(IDCANCEL);
        Send(command);
        EXPECT_EQ(1u, answerer.Count());   // the open dialog of command 5280
        EXPECT_EQ(0, settings_->traceImageShown);
        // The step is recorded although the dialog was cancelled and the image is still not shown.
        EXPECT_EQ(steps + 1, UndoSteps());
    }
    // With a path set, the command flips the flag directly, from 0 to 1 and back. No answerer is
    // set up because no dialog is expected.
    strcpy(settings_->traceImagePath, "C:\\plan.bmp");
    Send(kCmdTraceImageVisible);
    EXPECT_EQ(1, settings_->traceImageShown);
    EXPECT_EQ("Floorplan Trace Image Visibility", LastUndoLabel());
    Send(kCmdTraceImageVisible);
    EXPECT_EQ(0, settings_->traceImageShown);
}

TEST_F(DesignCommandTest, LibraryCommandsSetTheLibraryMode)
{
    // Modes and commands do not run in parallel, and 5247 and 5249 share mode 2, so each pair is
    // written out.
    const struct {
        int command;
        int16_t mode;
    } cases[] = { { 5246, 1 }, { 5247, 2 }, { 5248, 3 }, { 5249, 2 }, { 5250, 6 },
                  { 5251, 4 }, { 5332, 8 }, { 5371, 9 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(1, Send(c.command));
        EXPECT_EQ(c.mode, gLibraryMode);
    }
}

TEST_F(DesignCommandTest, ZoneMapsTakeTheirMapInTheProgramFolder)
{
    {
        // The map, a dialog without a caption, closes on a click.
        testing_support::DialogDriver map("");
        // A posted message is queued and the call returns at once, so the driver is not held
        // inside the map's own handler while the map closes.
        map.Do([](HWND dialog) {
            return PostMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10)) != 0;
        }, "a click on the map");
        EXPECT_TRUE(map.Run([&] { Send(kCmdZoneMapFirst + 2); })) << map.failure();
    }
    EXPECT_EQ(std::string(gAppDirectory) + "\\ZONES\\EUROPE.HZN", gZoneMapPath);

    // A program folder too long for the path opens no map at all.
    char* saved = gAppDirectory;
    // The folder alone is as long as kZoneMapPathSize, before the map's file name is added.
    std::string longFolder(kZoneMapPathSize, 'x');
    // The global is aimed at the string's own buffer, so longFolder has to outlive the command and
    // the old pointer has to be put back before the test ends.
    gAppDirectory = &longFolder[0];
    {
        BoxAnswerer answerer(IDOK);
        Send(kCmdZoneMapLast);
        EXPECT_EQ(0u, answerer.Count());
    }
    gAppDirectory = saved;
    // The path must be emptied, not left holding the EUROPE.HZN path from the first half of the
    // test.
    EXPECT_STREQ("", gZoneMapPath);
}

// The tool buttons that received a press, by their tool.
std::vector<int16_t> gPressedTools;
// One variable serves every button. The loop that installs the recorder overwrites it for each
// child, so the children of the strip must share one window procedure.
WNDPROC gButtonProc = nullptr;

// Notes the tool and then passes the message on, so the button still behaves as before. The
// ToolButton pointer is read from the window's extra bytes at offset 0; a press on a window
// without one is recorded as -1, so it is not lost.
LRESULT CALLBACK RecordingButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN) {
        const ToolButton* button = (const ToolButton*)GetWindowLongPtrA(window, 0);
        gPressedTools.push_back(button ? button->toolId : (int16_t)-1);
    }
    return CallWindowProcA(gButtonProc, window, message, wParam, lParam);
}

TEST_F(DesignCommandTest, ToolKeysPressTheButtonOfTheirTool)
{
    ASSERT_NE(nullptr, gSelectToolStrip);
    gPressedTools.clear();
    for (HWND child = GetWindow(gSelectToolStrip, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT))
        gButtonProc = (WNDPROC)SetWindowLongPtrA(child, GWLP_WNDPROC,
                                                 (LONG_PTR)RecordingButtonProc);
    const struct {
        int command;
        int16_t tool;
    } cases[] = { { kCmdKeyRotateTool, 202 }, { kCmdKeyPanTool, 203 },
                  { kCmdKeyZoomTool, 204 }, { kCmdKeySelectTool, 200 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        gPressedTools.clear();
        EXPECT_EQ(1, Send(c.command));
        // The press need not have arrived when Send returns, so messages are pumped until one is
        // recorded.
        ASSERT_TRUE(PumpUntil([&] { return !gPressedTools.empty(); }));
        // Comparing the whole list also catches a second press or one on another button.
        EXPECT_EQ(std::vector<int16_t>{ c.tool }, gPressedTools);
    }
    // Tools that the select strip does not hold: nothing is pressed.
    gPressedTools.clear();
    for (int command = kCmdKeyOtherToolFirst; command <= kCmdKeyWalkFlyTool; command++)
        EXPECT_EQ(1, Send(command));
    // Pending messages are handled first; a press still in the queue would otherwise go unnoticed
    // by the check for none.
    Pump();
    EXPECT_TRUE(gPressedTools.empty());
}

TEST_F(DesignCommandTest, PropertiesDialogsRecordTheirStepsOnlyOnOk)
{
    const struct {
        int command;
        const char* label;   // null: no undo step
    } cases[] = {
        { 5172, nullptr }, { 5177, nullptr },
        { 5236, "Plant Growth Projection" }, { 5237, "Planting Age" },
        { 5299, "Roof Elevation" }, { 5310, "Deck Elevation" },
        { 5323, "Freehand Roof Elevation" }, { 5327, "Working Elevation" },
        { 5156, "First Floor Ceiling Height" }, { 5158, "Third Floor Ceiling Height" },
        { 5011, "Unit of Measure" },
    };
    // A row with a null label expects no undo step, even after OK.
    for (const auto& c : cases) ExpectStepOnlyOnOk(c.command, c.label);
}

TEST_F(DesignCommandTest, ToolbarCommandShowsAndHidesTheStrip)
{
    HWND strip = design_->toolbarWindow;
    ASSERT_NE(nullptr, strip);
    settings_->toolbarShown = 0;
    Send(kCmdToolbar);
    EXPECT_EQ(1, settings_->toolbarShown);
    // IsWindowVisible also needs every parent to be visible, so a strip that was shown still
    // reports false inside a hidden parent. The second half accepts that case.
    EXPECT_TRUE(IsWindowVisible(strip) || !IsWindowVisible(GetParent(strip)));
    Send(kCmdToolbar);
    EXPECT_EQ(0, settings_->toolbarShown);
    // No such exception is needed here: a hidden strip reports false whatever its parent does.
    EXPECT_FALSE(IsWindowVisible(strip));
}

TEST_F(DesignCommandTest, PlanCommandsMoveTheSelectionAndSwitchToolGroups)
{
    DesignObject* line = Line(design_->workingFloor, 0.0f, 0.0f);
    ASSERT_NE(nullptr, line);
    SetObjectSelected(line, 1, 0);
    // The offset from the first command is the number of the plan's bit, so + 2 gives the mask 1
    // << 2, which is 4.
    Send(kCmdMoveToPlanFirst + 2);
    EXPECT_EQ((PlanMask)1 << 2, line->planMask);
    EXPECT_FALSE(IsAnySegmentSelected(line));
    EXPECT_EQ("Move To Plan", LastUndoLabel());

    // Counting down makes group 0 the last one chosen. The group is the offset from the first
    // command, whereas the precision below stores the command number itself.
    for (int command = kCmdWorkOnPlanLast; command >= kCmdWorkOnPlanFirst; command--) {
        Send(command);
        EXPECT_EQ(command - kCmdWorkOnPlanFirst, gCurrentToolGroup);
    }
    for (int command = kCmdPrecisionFirst; command <= kCmdPrecisionLast; command++) {
        Send(command);
        EXPECT_EQ(command, settings_->lengthPrecision);
    }
}

TEST_F(DesignCommandTest, DeletingACustomTextureRemovesItsFilesAfterAskingAndReportsWhatFails)
{
    ASSERT_NE(nullptr, gLibraryPane);
    // The preview path is used for the entry, but no such file is written. Deleting the texture
    // therefore finds the info file and fails on the preview, which brings up the error box.
    const std::string info = Path("\\Blue.TTI"), preview = Path("\\Blue.TPV");
    const std::string otherInfo = Path("\\Red.TTI");
    for (const std::string& file : { info, otherInfo })
        ASSERT_TRUE(testing_support::WriteFileBytes(file, std::vector<uint8_t>{ 1 }));
    // The entries as the custom texture list makes them: each window owns
    // its record.
    DestroyChildWindows(gLibraryPane);
    ASSERT_NE(nullptr, CreateCustomTextureEntry(gLibraryPane, nullptr, otherInfo.c_str(), -1, 1, 2));
    ASSERT_NE(nullptr, CreateCustomTextureEntry(gLibraryPane, preview.c_str(), info.c_str(), 51, 2, 2));
    // Mode 9 is the one command 5371 sets. Selection 2 picks the entry for Blue, and Red is there
    // to show that its file survives.
    gLibraryMode = 9;
    gLibrarySelection = 2;
    {
        // Answering No ends the command after the question: there is no second box and the file
        // stays.
        BoxAnswerer answerer(IDNO);
        Send(kCmdDeleteCustomTexture);
        ASSERT_EQ(1u, answerer.Count());
        EXPECT_EQ(frame_, answerer.Boxes()[0].owner);
    }
    EXPECT_TRUE(testing_support::FileExists(info));
    {
        // Yes answers the question and also closes the error box after it. The failed preview must
        // not stop the info file from being deleted.
        BoxAnswerer answerer(IDYES);
        Send(kCmdDeleteCustomTexture);
        ASSERT_EQ(2u, answerer.Count());
        EXPECT_EQ("Error Deleting TPV File", answerer.Boxes()[1].caption);
        for (const auto& box : answerer.Boxes()) EXPECT_EQ(frame_, box.owner);
    }
    EXPECT_FALSE(testing_support::FileExists(info));
    EXPECT_TRUE(testing_support::FileExists(otherInfo));
}

}  // namespace
