// Undo Preferences from the Edit menu's command (its two questions and the
// history each answer leaves), the freehand roof and curved wall options
// asked as their tools are chosen, Tips & Tricks on a tips file of the
// test's own, and Save as Layout Template from its command, whose name and
// description end up in the template's info file.
#include "dialog_fixture.h"

#include "ui/commands.h"
#include "panes/panes.h"
#include "support/gui.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace dialog_testing;
using testing_support::BoxAnswerer;

// The tools whose options are asked (no strip of this build holds them).
const int16_t kCurvedWallTool = 7054, kFourPointRoofTool = 7307, kThreePointRoofTool = 7308;

const char* const kLevelsQuestion =
    "Changing the Undo Levels will clear the existing Undo history.  Do you want to change the "
    "Undo Levels?";
const char* const kDeactivateQuestion =
    "Deactivating Undo will also deactivate the Auto-Recovery feature which attempts to recover "
    "unsaved designs in the event of a power failure.\n\nAre you sure you want to Deactivate "
    "Undo?";

class SettingsToolsTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        if (HasFatalFailure()) return;
        settings_->unitSystem = 3;
        savedTool_ = gCurrentTool;
        savedToolButton_ = gCurrentToolButton;
    }
    void TearDown() override
    {
        gUndoHistory.enabled = 1;
        SetUndoLevels(kUndoDefaultLevels);
        gCurrentTool = savedTool_;
        gCurrentToolButton = savedToolButton_;
        DialogTest::TearDown();
    }

    // A history of the first snapshot and `steps` steps after it.
    void MakeHistory(int steps)
    {
        ClearUndoHistory();
        for (int i = 0; i < steps; i++) {
            DesignObject* line = AddBoxObject(kKindText145, 10.0f * i, 0, 10.0f * i + 5, 5);
            ASSERT_NE(nullptr, line);
            ASSERT_EQ(1, PushUndoStep("Step"));
        }
        ASSERT_EQ(steps, UndoSteps());
    }

    // The tool made current as a click on its button would make it: the
    // strips of this build carry no button for these tools.
    void ChooseTool(int16_t tool)
    {
        ToolButton record = { tool, nullptr };
        HWND window = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 10, 10, frame_, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, window);
        SelectTool(&record, window, WM_LBUTTONDOWN, POINT{ 1, 1 });
        gCurrentToolButton = savedToolButton_;
        DestroyWindow(window);
    }

    int16_t savedTool_ = 0;
    HWND savedToolButton_ = nullptr;
};

TEST_F(SettingsToolsTest, UndoPreferencesAskBeforeChangingAndAlwaysRestartTheHistory)
{
    struct Case {
        const char* name;
        uint8_t enabled;
        int32_t levels;
        const char* typed;
        bool deactivate;
        int answer;                     // to every question
        std::vector<std::string> asked;
        uint8_t enabledAfter;
        int32_t levelsAfter;
    } cases[] = {
        { "same levels: no question", 1, 25, "25", false, IDYES, {}, 1, 25 },
        { "levels changed, No", 1, 25, "30", false, IDNO, { kLevelsQuestion }, 1, 25 },
        { "levels changed, Yes", 1, 25, "30", false, IDYES, { kLevelsQuestion }, 1, 30 },
        { "deactivate, No", 1, 25, "25", true, IDNO, { kDeactivateQuestion }, 1, 25 },
        { "off, turned on", 0, 25, "25", true, IDNO, {}, 1, 25 },
        { "above the limit is held to 50", 1, 25, "80", false, IDYES, { kLevelsQuestion }, 1, 50 },
        { "50 typed above the limit of 50 asks nothing", 1, 50, "999", false, IDNO, {}, 1, 50 },
        { "negative is held to 1", 1, 25, "-4", false, IDYES, { kLevelsQuestion }, 1, 1 },
        // Left off, the deactivating question comes again.
        { "off: the levels without their question", 0, 25, "12", false, IDYES,
          { kDeactivateQuestion }, 0, 12 },
        { "zero is held to 1", 0, 25, "0", false, IDYES, { kDeactivateQuestion }, 0, 1 },
        { "not a number is held to 1", 0, 25, "many", false, IDYES, { kDeactivateQuestion }, 0, 1 },
        { "deactivate, Yes", 1, 25, "25", true, IDYES, { kDeactivateQuestion }, 0, 25 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gUndoHistory.enabled = 1;
        SetUndoLevels(c.levels);
        MakeHistory(2);
        gUndoHistory.enabled = c.enabled;
        BoxAnswerer answerer(c.answer, gCaption);
        DialogDriver driver("Undo Preferences");
        driver.Look().SetText(IDC_UNDO_LEVELS, c.typed);
        if (c.deactivate) driver.Click(IDC_UNDO_DEACTIVATE);
        driver.Ok();
        ASSERT_TRUE(driver.Run([&] { Send(kCmdUndoPreferences); })) << driver.failure();
        EXPECT_EQ(std::to_string(c.levels), driver.Seen().Text(IDC_UNDO_LEVELS));
        EXPECT_EQ(IDC_UNDO_LEVELS, driver.Seen().focusId);
        EXPECT_EQ(c.enabled == 0, driver.Seen().Checked(IDC_UNDO_DEACTIVATE));
        EXPECT_EQ(c.asked, answerer.Texts());
        EXPECT_EQ(c.enabledAfter, gUndoHistory.enabled);
        EXPECT_EQ(c.levelsAfter, gUndoHistory.size);
        // A new history: the first snapshot alone, or none with undo off.
        EXPECT_EQ(0, UndoSteps());
        if (c.enabledAfter) {
            EXPECT_EQ(gUndoHistory.oldest, gUndoHistory.current);
            EXPECT_GT(gUndoHistory.current, 0);
        } else {
            EXPECT_EQ(-1, gUndoHistory.current);
        }
    }

    // With undo off, a change stores no step and Undo does nothing.
    ASSERT_EQ(0, gUndoHistory.enabled);
    DesignObject* kept = AddBoxObject(kKindText145, 300, 300, 310, 310);
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(0, PushUndoStep("Add"));
    Send(kCmdUndo);
    bool onFloor = false;
    for (DesignObject* o = design_->workingFloor->firstObject; o; o = o->next)
        onFloor = onFloor || o == kept;
    EXPECT_TRUE(onFloor);

    // Cancel changes nothing, not even the history.
    gUndoHistory.enabled = 1;
    SetUndoLevels(20);
    MakeHistory(3);
    BoxAnswerer none(IDYES, gCaption);
    DialogDriver cancel("Undo Preferences");
    cancel.SetText(IDC_UNDO_LEVELS, "40").Click(IDC_UNDO_DEACTIVATE).Cancel();
    ASSERT_TRUE(cancel.Run([&] { Send(kCmdUndoPreferences); })) << cancel.failure();
    EXPECT_EQ(0u, none.Count());
    EXPECT_EQ(1, gUndoHistory.enabled);
    EXPECT_EQ(20, gUndoHistory.size);
    EXPECT_EQ(3, UndoSteps());
}

// The options are asked every time their tool is chosen.
TEST_F(SettingsToolsTest, FreehandRoofAndCurvedWallOptionsAskedAsTheToolIsChosen)
{
    settings_->roofSoffitChoices[0] = 1;   // left
    settings_->roofSoffitChoices[1] = 0;   // right
    settings_->roofSoffitChoices[2] = 1;   // base
    settings_->roofSoffitChoices[3] = 1;   // soffits made
    settings_->roofSoffitDepth = 18.0f;
    DialogDriver four("Four-Point Roof Tool Properties");
    four.Look()
        .SetText(IDC_ROOF_TOOL_DEPTH, "2'")
        .Click(IDC_ROOF_TOOL_NO_SOFFIT)
        .Click(IDC_ROOF_TOOL_RIGHT)
        .Click(IDC_ROOF_TOOL_BASE)
        .Look()
        .Ok();
    ASSERT_TRUE(four.Run([&] { ChooseTool(kFourPointRoofTool); })) << four.failure();
    EXPECT_EQ(kFourPointRoofTool, gCurrentTool);
    EXPECT_EQ(LengthText(18.0f), four.Seen().Text(IDC_ROOF_TOOL_DEPTH));
    EXPECT_EQ(IDC_ROOF_TOOL_DEPTH, four.Seen().focusId);
    EXPECT_FALSE(four.Seen().Checked(IDC_ROOF_TOOL_NO_SOFFIT));
    EXPECT_TRUE(four.Seen().Checked(IDC_ROOF_TOOL_BASE));
    EXPECT_TRUE(four.Seen().Checked(IDC_ROOF_TOOL_LEFT));
    EXPECT_FALSE(four.Seen().Checked(IDC_ROOF_TOOL_RIGHT));
    EXPECT_TRUE(four.Seen(1).Checked(IDC_ROOF_TOOL_NO_SOFFIT));
    EXPECT_TRUE(four.Seen(1).Checked(IDC_ROOF_TOOL_RIGHT));
    EXPECT_FLOAT_EQ(24.0f, settings_->roofSoffitDepth);
    // "No Soffit" keeps the sides' choices as they were set.
    EXPECT_EQ(1, settings_->roofSoffitChoices[0]);
    EXPECT_EQ(1, settings_->roofSoffitChoices[1]);
    EXPECT_EQ(0, settings_->roofSoffitChoices[2]);
    EXPECT_EQ(0, settings_->roofSoffitChoices[3]);

    // The three-point roof: only the base, the soffits and the depth.
    DialogDriver three("Three-Point Roof Tool Properties");
    three.Look().SetText(IDC_ROOF_TOOL_DEPTH, "6").Click(IDC_ROOF_TOOL_NO_SOFFIT)
        .Click(IDC_ROOF_TOOL_BASE).Ok();
    ASSERT_TRUE(three.Run([&] { ChooseTool(kThreePointRoofTool); })) << three.failure();
    EXPECT_TRUE(three.Seen().Checked(IDC_ROOF_TOOL_NO_SOFFIT));
    EXPECT_FALSE(three.Seen().Has(IDC_ROOF_TOOL_LEFT));
    EXPECT_FLOAT_EQ(6.0f, settings_->roofSoffitDepth);
    EXPECT_EQ(1, settings_->roofSoffitChoices[2]);
    EXPECT_EQ(1, settings_->roofSoffitChoices[3]);
    EXPECT_EQ(1, settings_->roofSoffitChoices[1]);

    // The curved wall's angle: held to 5..90 as an absolute number, shown
    // rounded.
    struct Case {
        float stored;
        const char* shown;
        const char* typed;
        float step;
    } cases[] = {
        { 15.0f, "15", "2.5", 5.0f }, { 5.0f, "5", "-30", 30.0f }, { 30.0f, "30", "120", 90.0f },
        { 90.0f, "90", "7.5", 7.5f }, { 7.5f, "8", "steep", 5.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        settings_->curvedWallAngleStep = c.stored;
        gCurrentTool = 200;
        DialogDriver curved("Curved Wall Tool Properties");
        curved.Look().SetText(IDC_CURVED_WALL_ANGLE, c.typed).Ok();
        ASSERT_TRUE(curved.Run([&] { ChooseTool(kCurvedWallTool); })) << curved.failure();
        EXPECT_EQ(c.shown, curved.Seen().Text(IDC_CURVED_WALL_ANGLE));
        EXPECT_FLOAT_EQ(c.step, settings_->curvedWallAngleStep);
    }

    // Cancel leaves every option as it was.
    const std::vector<uint8_t> before = SettingsBytes();
    for (int16_t tool : { kCurvedWallTool, kFourPointRoofTool, kThreePointRoofTool }) {
        gCurrentTool = 200;
        const char* caption = tool == kCurvedWallTool ? "Curved Wall Tool Properties"
                              : tool == kFourPointRoofTool ? "Four-Point Roof Tool Properties"
                                                           : "Three-Point Roof Tool Properties";
        DialogDriver cancel(caption);
        cancel.SetText(5, "45");
        if (tool != kCurvedWallTool) cancel.Click(IDC_ROOF_TOOL_NO_SOFFIT);
        cancel.Cancel();
        ASSERT_TRUE(cancel.Run([&] { ChooseTool(tool); })) << cancel.failure();
    }
    EXPECT_TRUE(ChangedOffsets(before).empty());
}

// Tips & Tricks reads the current tool's section of the tips file in the
// program folder: Next and Back wrap round the section's count.
TEST_F(SettingsToolsTest, TipsFollowTheCurrentToolAndWrapRound)
{
    {
        std::ofstream tips(std::string(gAppDirectory) + "\\TalvoTT.TTT", std::ios::binary);
        tips << "[Door]\r\nDoorCount=3\r\nDoor1=Doors snap to walls.\r\n"
                "Door2=Double-click a door to change it.\r\nDoor3=Doors swing inwards.\r\n"
                "[Gen]\r\nGenCount=-7\r\nGen1=General tip.\r\n";
        ASSERT_TRUE(tips.good());
    }
    gTipSection[0] = '\0';
    gCurrentTool = 7057;
    DialogDriver door("Door Tool Tips");
    door.Look()
        .Click(IDC_TIPS_NEXT).Click(IDC_TIPS_NEXT).Look()
        .Click(IDC_TIPS_NEXT).Look()
        .Click(IDC_TIPS_BACK).Look()
        .Cancel();
    ASSERT_TRUE(door.Run([&] { Send(kCmdToolTips); })) << door.failure();
    EXPECT_EQ("Doors snap to walls.", door.Seen(0).Text(IDC_TIPS_TEXT));
    EXPECT_EQ("1 of 3", door.Seen(0).Text(IDC_TIPS_POSITION));
    EXPECT_EQ("Doors swing inwards.", door.Seen(1).Text(IDC_TIPS_TEXT));
    EXPECT_EQ("3 of 3", door.Seen(1).Text(IDC_TIPS_POSITION));
    EXPECT_EQ("1 of 3", door.Seen(2).Text(IDC_TIPS_POSITION));
    EXPECT_EQ("Doors swing inwards.", door.Seen(3).Text(IDC_TIPS_TEXT));
    EXPECT_EQ("3 of 3", door.Seen(3).Text(IDC_TIPS_POSITION));
    EXPECT_EQ("Did you know...", door.Seen(0).Text(IDC_TIPS_HEADING));
    EXPECT_EQ(3, gTipNumber);

    // A layout box tool has no tips: the section shown last stays.
    gCurrentTool = 8000;
    DialogDriver none("(No Tool Selected)");
    none.Look().Cancel();
    ASSERT_TRUE(none.Run([&] { Send(kCmdToolTips); })) << none.failure();
    EXPECT_EQ("Doors snap to walls.", none.Seen().Text(IDC_TIPS_TEXT));
    EXPECT_EQ("1 of 3", none.Seen().Text(IDC_TIPS_POSITION));

    // A damaged count counts as none; a section the file lacks shows an
    // empty tip 1 of 0, and Back then tip 0.
    gCurrentTool = 200;
    DialogDriver general("Tips & Tricks");
    general.Look().Cancel();
    ASSERT_TRUE(general.Run([&] { Send(kCmdToolTips); })) << general.failure();
    EXPECT_EQ("General tip.", general.Seen().Text(IDC_TIPS_TEXT));
    EXPECT_EQ("1 of 0", general.Seen().Text(IDC_TIPS_POSITION));
    gCurrentTool = 7058;
    DialogDriver window("Window Tool Tips");
    window.Look().Click(IDC_TIPS_BACK).Look().Click(IDC_TIPS_NEXT).Look().Cancel();
    ASSERT_TRUE(window.Run([&] { Send(kCmdToolTips); })) << window.failure();
    EXPECT_EQ("", window.Seen(0).Text(IDC_TIPS_TEXT));
    EXPECT_EQ("1 of 0", window.Seen(0).Text(IDC_TIPS_POSITION));
    EXPECT_EQ("0 of 0", window.Seen(1).Text(IDC_TIPS_POSITION));
    EXPECT_EQ("1 of 0", window.Seen(2).Text(IDC_TIPS_POSITION));
}

// The dialog's two texts go into the template's info file; Cancel saves
// nothing.
TEST_F(SettingsToolsTest, SaveAsLayoutTemplateTakesTheNameAndDescription)
{
    const std::string folder = std::string(gAppDirectory) + "\\Plugins\\Sheetwright\\Templates";
    auto infoFiles = [&] {
        std::vector<std::string> found;
        WIN32_FIND_DATAA data;
        HANDLE search = FindFirstFileA((folder + "\\*.TLI").c_str(), &data);
        if (search == INVALID_HANDLE_VALUE) return found;
        do found.push_back(folder + "\\" + data.cFileName);
        while (FindNextFileA(search, &data));
        FindClose(search);
        return found;
    };

    DialogDriver cancel("Save to Layout Template Library");
    cancel.Look().SetText(IDC_TEMPLATE_NAME, "Porch").Cancel();
    ASSERT_TRUE(cancel.Run([&] { Send(kCmdSaveLayoutTemplate); })) << cancel.failure();
    EXPECT_EQ("Layout Name", cancel.Seen().Text(IDC_TEMPLATE_NAME));
    EXPECT_EQ("Layout Description", cancel.Seen().Text(IDC_TEMPLATE_DESCRIPTION));
    EXPECT_TRUE(infoFiles().empty());

    // 300 characters typed: 249 are kept.
    const std::string longDescription(300, 'd');
    DialogDriver save("Save to Layout Template Library");
    save.SetText(IDC_TEMPLATE_NAME, "Front porch")
        .SetText(IDC_TEMPLATE_DESCRIPTION, longDescription.c_str())
        .Ok();
    ASSERT_TRUE(save.Run([&] { Send(kCmdSaveLayoutTemplate); })) << save.failure();
    const std::vector<std::string> files = infoFiles();
    ASSERT_EQ(1u, files.size());
    char text[400] = "";
    GetPrivateProfileStringA("Description", "ObjectName", "", text, sizeof text, files[0].c_str());
    EXPECT_STREQ("Front porch", text);
    GetPrivateProfileStringA("Description", "ObjectDescription", "", text, sizeof text,
                             files[0].c_str());
    EXPECT_EQ(std::string(249, 'd'), text);
}

}  // namespace
