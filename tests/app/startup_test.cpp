// Start-up services: the program directory and the exchange-file path, the
// frame's first show, the cursors, the menu bar, keys, marks and hints of
// the resources, the low-colour warning and the message loop.
#include "app/app.h"
#include "model/records.h"
#include "resource.h"
#include "support/gui.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;

// A null module name gives the handle of the running executable, so the resource tests below load
// from the test program itself.
HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

// Keeps the globals that a test changes and puts them back.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetCurrentDirectoryA(sizeof(savedDirectory_), savedDirectory_);
        // A copy is saved, not the pointer, because the tests free the global string and put
        // others in its place. Null is kept as null, since strdup must not be given one.
        savedAppDirectory_ = gAppDirectory ? strdup(gAppDirectory) : nullptr;
        savedResourceInstance_ = gResourceInstance;
        // The whole buffer is copied, not just the text up to its terminator, so TearDown can put
        // it back byte for byte.
        memcpy(savedExchangePath_, gExchangeFilePath, sizeof(savedExchangePath_));
    }
    void TearDown() override
    {
        SetCurrentDirectoryA(savedDirectory_);
        // This frees whatever string the test left behind. The saved copy then passes to the
        // global, which owns it from here on, so it must not be freed here as well.
        free(gAppDirectory);
        gAppDirectory = savedAppDirectory_;
        gResourceInstance = savedResourceInstance_;
        memcpy(gExchangeFilePath, savedExchangePath_, sizeof(savedExchangePath_));
    }
    // Replaces the global program directory with a heap copy, which the next call or TearDown
    // releases with free. Null stands for a program directory that was never set.
    void SetAppDirectory(const char* directory)
    {
        free(gAppDirectory);
        gAppDirectory = directory ? strdup(directory) : nullptr;
    }

private:
    char savedDirectory_[MAX_PATH] = "";
    char* savedAppDirectory_ = nullptr;
    HINSTANCE savedResourceInstance_ = nullptr;
    char savedExchangePath_[kExchangePathSize] = "";
};

// ---- program directory and exchange file ------------------------------------------

TEST_F(StartupTest, ProgramDirectoryIsTheCurrentDirectoryWithoutItsBackslash)
{
    TempDir dir;
    ASSERT_TRUE(SetCurrentDirectoryA(dir.path().c_str()));
    ASSERT_EQ(1, SetProgramDirectory());
    // The expected text is read back from Windows instead of being taken from dir.path(), so the
    // test does not depend on both spelling the directory alike.
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof(current), current);
    EXPECT_STREQ(current, gAppDirectory);
    EXPECT_NE('\\', gAppDirectory[strlen(gAppDirectory) - 1]);

    // A drive's root keeps no backslash either.
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
    ASSERT_EQ(1, SetProgramDirectory());
    EXPECT_STREQ("C:", gAppDirectory);
}

TEST_F(StartupTest, CommandLineBecomesTheExchangePathWithoutSurroundingQuotes)
{
    struct Case {
        const char* commandLine;
        const char* path;
    };
    // Quotes go only as a pair, one from each end, which takes at least two characters: \"\" has
    // two and leaves an empty path, while a lone quote has one and stays. Blanks are kept, as the
    // last case shows.
    const Case cases[] = {
        { "", "" },
        { "C:\\Host\\Data.TXF", "C:\\Host\\Data.TXF" },
        { "\"C:\\Program Files\\Host\\Data.TXF\"", "C:\\Program Files\\Host\\Data.TXF" },
        { "\"\"", "" },
        { "\"", "\"" },                              // one quote is not a pair
        { "\"C:\\Data.TXF", "\"C:\\Data.TXF" },      // no closing quote
        { "C:\\Data.TXF\"", "C:\\Data.TXF\"" },
        { "\"\"C:\\Data.TXF\"\"", "\"C:\\Data.TXF\"" },   // only one pair goes
        { " C:\\Data.TXF ", " C:\\Data.TXF " },
    };
    for (const Case& c : cases) {
        // The buffer starts with other text so that a call which writes nothing is noticed, above
        // all in the cases that expect an empty path.
        strcpy(gExchangeFilePath, "old");
        EXPECT_EQ(1, SetExchangeFilePath(c.commandLine)) << c.commandLine;
        EXPECT_STREQ(c.path, gExchangeFilePath) << c.commandLine;
    }
    // A null command line counts as an empty one: the call succeeds and the old path is cleared.
    strcpy(gExchangeFilePath, "old");
    EXPECT_EQ(1, SetExchangeFilePath(nullptr));
    EXPECT_STREQ("", gExchangeFilePath);
}

TEST_F(StartupTest, CommandLineThatDoesNotFitIsRefusedWhole)
{
    // This is the longest path that fits: kExchangePathSize - 1 characters and the terminator fill
    // the buffer exactly.
    std::string fits(kExchangePathSize - 1, 'a');
    ASSERT_EQ(1, SetExchangeFilePath(fits.c_str()));
    EXPECT_EQ(fits, gExchangeFilePath);

    // One character more leaves no room for the terminator. The buffer still holds the path of the
    // previous call, so finding it empty shows that a refusal clears it and neither keeps the old
    // path nor stores a cut one.
    std::string tooLong(kExchangePathSize, 'b');
    EXPECT_EQ(0, SetExchangeFilePath(tooLong.c_str()));
    EXPECT_STREQ("", gExchangeFilePath);

    // The quotes do not count: the path inside them fits.
    std::string quoted = "\"" + fits + "\"";
    // With its quotes the text has kExchangePathSize + 1 characters, more than the one refused
    // above, so the length has to be judged after the quotes are taken off.
    EXPECT_EQ(1, SetExchangeFilePath(quoted.c_str()));
    EXPECT_EQ(fits, gExchangeFilePath);
}

TEST_F(StartupTest, EmptyExchangePathBecomesTheDefaultInThePlugInFolder)
{
    SetAppDirectory("D:\\Apps");
    gExchangeFilePath[0] = '\0';
    EXPECT_EQ(1, SetDefaultExchangeFilePath());
    EXPECT_STREQ("D:\\Apps\\Plugins\\Sheetwright\\Data.TXF", gExchangeFilePath);

    // A path that is already set wins over the default, and keeping it counts as success.
    strcpy(gExchangeFilePath, "E:\\Given.TXF");
    EXPECT_EQ(1, SetDefaultExchangeFilePath());
    EXPECT_STREQ("E:\\Given.TXF", gExchangeFilePath);

    // A program directory too long for the buffer gives no cut path.
    std::string longDirectory(kExchangePathSize - 10, 'd');
    // The directory alone would fit, but it leaves only 10 bytes of the buffer, while
    // \\Plugins\\Sheetwright\\Data.TXF needs 29 characters and a terminator.
    SetAppDirectory(longDirectory.c_str());
    gExchangeFilePath[0] = '\0';
    EXPECT_EQ(0, SetDefaultExchangeFilePath());
    EXPECT_STREQ("", gExchangeFilePath);

    // Without a program directory there is nothing to build on, so the call fails and the path
    // stays empty instead of becoming a relative one.
    SetAppDirectory(nullptr);
    EXPECT_EQ(0, SetDefaultExchangeFilePath());
    EXPECT_STREQ("", gExchangeFilePath);
}

// The folders that undo snapshots, layout images, templates and the rescue
// state are written into exist from the start.
TEST_F(StartupTest, TheFoldersTheProgramWritesIntoAreMadeWhereMissing)
{
    TempDir dir;
    // Parents stand before their children, so the first folder reported as missing is the one
    // where the chain broke.
    const char* const folders[] = { "\\Plugins", "\\Plugins\\Sheetwright",
                                    "\\Plugins\\Sheetwright\\Data",
                                    "\\Plugins\\Sheetwright\\Templates" };
    SetAppDirectory(dir.path().c_str());
    for (int round = 0; round < 2; round++) {     // a second start finds them there
        EXPECT_EQ(1, CreateProgramFolders()) << round;
        for (const char* folder : folders) {
            DWORD attributes = GetFileAttributesA((dir.path() + folder).c_str());
            // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit among them, so the next
            // check alone would pass for a folder that does not exist.
            EXPECT_NE(INVALID_FILE_ATTRIBUTES, attributes) << folder;
            EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY) << folder;
        }
    }

    // A file where a folder belongs, or no program folder, is reported.
    TempDir blocked;
    // A plain file takes the name of the first folder, so neither that folder nor those below it
    // can be made.
    ASSERT_TRUE(testing_support::WriteFileBytes(blocked.file("Plugins"), { 1 }));
    SetAppDirectory(blocked.path().c_str());
    EXPECT_EQ(0, CreateProgramFolders());
    SetAppDirectory(nullptr);
    EXPECT_EQ(0, CreateProgramFolders());
}

TEST_F(StartupTest, StartupTextsComeFromTheProgramDirectory)
{
    SetAppDirectory("D:\\Apps");
    SetStartupTexts();
    EXPECT_STREQ("D:\\Apps\\Textures\\CustomTextures\\snapView.bmp", gSnapviewTexturePath);
    EXPECT_STREQ("Talvo! Sheetwright", gCaption);
    EXPECT_STREQ("\\T!PREFS.INI", gPrefsFileName);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), gScreenWidth);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), gScreenHeight);

    // The second call must clear the texture path that the first one set. A path built without a
    // directory would start at the root of the current drive.
    SetAppDirectory(nullptr);
    SetStartupTexts();
    EXPECT_STREQ("", gSnapviewTexturePath);
}

TEST(StartupFrame, ShownNormallyOnlyOnScreensLargerThan1020By766)
{
    struct Case {
        int width, height, show;
    };
    // Both sides must exceed their limit: 1024 x 766 is maximized because 766 is not above 766,
    // and 1020 x 1024 because 1020 is not above 1020. 1021 x 767 is the smallest size shown
    // normally.
    const Case cases[] = {
        { 1024, 768, SW_SHOWNORMAL },    { 1024, 766, SW_SHOWMAXIMIZED },
        { 1024, 767, SW_SHOWNORMAL },    { 1020, 1024, SW_SHOWMAXIMIZED },
        { 1021, 767, SW_SHOWNORMAL },    { 800, 600, SW_SHOWMAXIMIZED },
        { 1280, 1024, SW_SHOWNORMAL },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.show, FrameShowCommand(c.width, c.height)) << c.width << " x " << c.height;
}

TEST(StartupColours, CustomColoursOfTheColourChooser)
{
    // The table is a global, so it is cleared first; otherwise colours left by an earlier call
    // could pass for the ones set here.
    memset(gCustomColors, 0, sizeof(gCustomColors));
    SetCustomColors();
    // A COLORREF holds red in its lowest byte, then green, then blue, so 0xE0C100 is red 0, green
    // 0xC1 and blue 0xE0. The colour chooser takes an array of exactly 16 such values.
    const COLORREF expected[16] = {
        0xD3F2F9, 0x64AEE0, 0x1E7CB0, 0x97BCF4, 0xA2FFFF, 0x44C189, 0xA8D6EE, 0xE0FFC1,
        0xE0C100, 0xFFFFFF, 0x709BC7, 0x005AAA, 0xA2AE57, 0xAE8975, 0x4F8BC7, 0xC0D3FF,
    };
    for (int i = 0; i < 16; i++) EXPECT_EQ(expected[i], gCustomColors[i]) << i;
}

// ---- cursors -------------------------------------------------------------------------

TEST(StartupCursors, AllFortyFiveLoadFromTheResourcesAndAreDestroyed)
{
    LoadProgramCursors(Instance());
    EXPECT_EQ(45, (int)kProgramCursorCount);
    // The named cursors are there from the start; the others wait for their
    // first use.
    EXPECT_NE(nullptr, gFingerCursor);
    // The named globals hold the same handles as the table, not second copies, so each cursor has
    // to be destroyed once only, and both places must be cleared when that happens.
    EXPECT_EQ(gProgramCursors[kCursorFinger], gFingerCursor);
    EXPECT_EQ(gProgramCursors[kCursorFingerDrag], gFingerDragCursor);
    EXPECT_EQ(gProgramCursors[kCursorFoot], gFootCursor);
    EXPECT_EQ(gProgramCursors[kCursorChopper1], gChopperCursor);
    EXPECT_EQ(gProgramCursors[kCursorInvisible], gInvisibleCursor);
    // These checks have to come before the loop below, because asking for a cursor through
    // ProgramCursorHandle loads it and fills its place in the table.
    EXPECT_EQ(nullptr, gProgramCursors[kCursorWall]);
    EXPECT_EQ(nullptr, gProgramCursors[kCursorLayoutSpaceview]);
    HCURSOR loaded[kProgramCursorCount] = {};
    for (int i = 0; i < kProgramCursorCount; i++) {
        loaded[i] = ProgramCursorHandle(i);
        EXPECT_NE(nullptr, loaded[i]) << i;
        EXPECT_EQ(loaded[i], gProgramCursors[i]) << i;
    }
    // Each is loaded once: a second request gives the same cursor.
    for (int i = 0; i < kProgramCursorCount; i++) EXPECT_EQ(loaded[i], ProgramCursorHandle(i)) << i;
    // The valid indexes run from 0 to kProgramCursorCount - 1. The values just outside either end
    // give null instead of reading beyond the table.
    EXPECT_EQ(nullptr, ProgramCursorHandle(-1));
    EXPECT_EQ(nullptr, ProgramCursorHandle(kProgramCursorCount));

    // The cross of the drawing tools points at its middle; the finger at
    // its tip; the images keep their own size.
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(gProgramCursors[kCursorWall], &info));
    EXPECT_EQ(15u, info.xHotspot);
    EXPECT_EQ(15u, info.yHotspot);
    // GetIconInfo makes new bitmaps for its caller, who must delete them. A monochrome cursor has
    // no colour bitmap, so hbmColor may be null. Both have to go before info is filled again, or
    // their handles are lost.
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    ASSERT_TRUE(GetIconInfo(gFingerCursor, &info));
    EXPECT_EQ(12u, info.xHotspot);
    EXPECT_EQ(2u, info.yHotspot);
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    // This cursor is the yardstick for the program's own. Sizes of 0 without LR_DEFAULTSIZE keep
    // the size stored in the resource, and without LR_SHARED the cursor belongs to the test, which
    // destroys it below.
    HCURSOR direct = (HCURSOR)LoadImageA(Instance(), "CADRect", IMAGE_CURSOR, 0, 0,
                                         LR_LOADMAP3DCOLORS);
    ASSERT_NE(nullptr, direct);
    ICONINFO expected = {};
    ASSERT_TRUE(GetIconInfo(direct, &expected));
    ASSERT_TRUE(GetIconInfo(ProgramCursorHandle(kCursorCadRect), &info));
    EXPECT_EQ(expected.xHotspot, info.xHotspot);
    EXPECT_EQ(expected.yHotspot, info.yHotspot);
    BITMAP expectedMask = {}, mask = {};
    GetObjectA(expected.hbmMask, sizeof expectedMask, &expectedMask);
    // The mask of a monochrome cursor is twice as high as the cursor, since it holds two masks one
    // above the other. Both cursors come from the same resource, so comparing mask with mask holds
    // in either case.
    GetObjectA(info.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(expectedMask.bmWidth, mask.bmWidth);
    EXPECT_EQ(expectedMask.bmHeight, mask.bmHeight);
    for (ICONINFO* each : { &expected, &info }) {
        DeleteObject(each->hbmMask);
        if (each->hbmColor) DeleteObject(each->hbmColor);
    }
    DestroyCursor(direct);

    DestroyProgramCursors();
    for (int i = 0; i < kProgramCursorCount; i++) EXPECT_EQ(nullptr, gProgramCursors[i]) << i;
    EXPECT_EQ(nullptr, gFingerCursor);
    EXPECT_EQ(nullptr, gInvisibleCursor);
    // Once destroyed, none loads again behind the program's back.
    EXPECT_EQ(nullptr, ProgramCursorHandle(kCursorWall));
    DestroyProgramCursors();   // a second call finds nothing to destroy
}

TEST(StartupCursors, ModuleWithoutCursorsLeavesThemNull)
{
    // kernel32.dll is loaded in every Windows process but has none of the program's cursors, so
    // each load fails without any need for a special test module.
    LoadProgramCursors(GetModuleHandleA("kernel32.dll"));
    for (int i = 0; i < kProgramCursorCount; i++) EXPECT_EQ(nullptr, ProgramCursorHandle(i)) << i;
    // The requests of the line above have failed by now; a failed load must leave its place in the
    // table null, with no invalid handle for DestroyProgramCursors to meet.
    for (int i = 0; i < kProgramCursorCount; i++) EXPECT_EQ(nullptr, gProgramCursors[i]) << i;
    EXPECT_EQ(nullptr, gFingerCursor);
    DestroyProgramCursors();
}

// ---- menu bar, keys, marks and hints ----------------------------------------------------

void CollectMenuItems(HMENU menu, std::map<int, int>* counts, std::map<int, std::string>* texts)
{
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; i++) {
        char text[128] = "";
        MENUITEMINFOA item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_FTYPE;
        item.dwTypeData = text;
        // GetMenuItemInfoA overwrites cch with the length of the text it found, so the structure
        // and the buffer are set up anew for every item. Reusing them would cut the next text to
        // the length of the last one.
        item.cch = sizeof(text);
        ASSERT_TRUE(GetMenuItemInfoA(menu, (UINT)i, TRUE, &item));
        // A popup is entered recursively and not recorded itself, so the maps hold commands only.
        // Counting instead of just noting an id lets the caller detect a command that appears
        // twice.
        if (item.hSubMenu) {
            CollectMenuItems(item.hSubMenu, counts, texts);
        } else if (!(item.fType & MFT_SEPARATOR)) {
            (*counts)[(int)item.wID]++;
            (*texts)[(int)item.wID] = text;
        }
    }
}

// Adds a freshly loaded menu bar and accelerator table to the saved globals of StartupTest. The
// base SetUp has to run first, so that it saves gResourceInstance before this one replaces it, and
// the base TearDown last, so that it restores the value at the end.
class StartupMenuTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        gResourceInstance = Instance();
        LoadMenuBar();
        ASSERT_NE(nullptr, gMainMenu);
        ASSERT_NE(nullptr, gFrameAccelerators);
    }
    void TearDown() override
    {
        // DestroyMenu takes the submenus with it but not the bitmaps attached to items. These are
        // freed after the menu, so that no living menu refers to a deleted bitmap.
        DestroyMenu(gMainMenu);
        gMainMenu = nullptr;
        FreeMenuBitmaps();
        DestroyAcceleratorTable(gFrameAccelerators);
        gFrameAccelerators = nullptr;
        StartupTest::TearDown();
    }
};

TEST_F(StartupMenuTest, MenuBarHoldsEveryCommandOnceWithItsText)
{
    // The texts come back with their ampersands, which mark the access keys, so a changed access
    // key fails here as well.
    const char* const bar[] = { "&File", "&Edit", "&Setup", "&View", "&Help" };
    ASSERT_EQ(5, GetMenuItemCount(gMainMenu));
    for (int i = 0; i < 5; i++) {
        char text[32] = "";
        GetMenuStringA(gMainMenu, (UINT)i, text, sizeof(text), MF_BYPOSITION);
        EXPECT_STREQ(bar[i], text);
    }

    const std::map<int, std::string> expected = {
        { 8203, "&New\tCtrl+N" }, { 8200, "&Save as Layout Template...\tCtrl+S" },
        { 9, "&Print...\tCtrl+P" }, { 1, "E&xit Toolpack\tCtrl+Q" },
        { 5367, "&Undo\tCtrl+Z" }, { 5368, "&Redo\tCtrl+Y" },
        { 5369, "Undo Preferences..." }, { 18, "Cu&t\tCtrl+X" }, { 19, "&Copy\tCtrl+C" },
        { 20, "&Paste\tCtrl+V" }, { 5199, "Cle&ar\tDel" }, { 5003, "&Select All\tCtrl+A" },
        { 5036, "&Up" }, { 5037, "&Down" }, { 5038, "&Left" }, { 5039, "&Right" },
        { 5215, "Mo&ve..." }, { 5216, "&Rotate..." },
        { 5002, "&Paper Size...\tCtrl+L" }, { 30, "&Text..." },
        { 5262, "Reset &Plan View\tCtrl+E" }, { 5206, "Set Plan View &Zoom..." },
        { 5241, "Reset &3D View" }, { 5285, "Render 3D &Final Quality" },
        { 5291, "&Low" }, { 5292, "&High" }, { 5293, "&Ultra-High" }, { 5294, "&Excellent" },
        { 5189, "&Walk-Through" }, { 5239, "Walk-Through &Elevation..." },
        { 5190, "&Fly-Around" }, { 5240, "Fly-Around &Altitude..." },
        { 5253, "3D &Lighting..." }, { 5286, "3D &Shadows" }, { 5333, "&Low" },
        { 5334, "&High" }, { 5351, "&Front" }, { 5352, "&Back" }, { 5353, "&Left" },
        { 5354, "&Right" }, { 5325, "Re&nder Glassview" }, { 5202, "&Refresh\tCtrl+H" },
        { 5111, "&Contents...\tF1" }, { 5218, "&Index..." },
        { 5113, "&About Talvo! Sheetwright..." },
    };
    std::map<int, int> counts;
    std::map<int, std::string> texts;
    CollectMenuItems(gMainMenu, &counts, &texts);
    // The sizes are compared before the loop because counts[...] adds an entry with 0 for an id
    // that is missing. Equal sizes also rule out commands in the menu that the list does not know.
    EXPECT_EQ(expected.size(), counts.size());
    for (const auto& item : expected) {
        EXPECT_EQ(1, counts[item.first]) << item.first;
        EXPECT_EQ(item.second, texts[item.first]) << item.first;
    }
}

TEST_F(StartupMenuTest, SubmenusOfTheEditAndViewMenus)
{
    struct Case {
        int barPosition;
        const char* submenu;
        std::vector<int> commands;
    };
    // Positions on the bar count from 0, so 1 is the Edit menu and 3 the View menu. The order of
    // the commands matters, as they are compared place by place.
    const Case cases[] = {
        { 1, "&Nudge", { 5036, 5037, 5038, 5039 } },
        { 3, "3D Final &Quality", { 5291, 5292, 5293, 5294 } },
        { 3, "3D Viewing &Method", { 5189, 5239, 5190, 5240 } },
        { 3, "S&hadow Quality", { 5333, 5334 } },
        { 3, "3D &Elevation", { 5351, 5352, 5353, 5354 } },
    };
    for (const Case& c : cases) {
        HMENU parent = GetSubMenu(gMainMenu, c.barPosition);
        HMENU found = nullptr;
        // The submenu is looked up by its text, so items may be added or moved around it in the
        // parent menu without breaking this test.
        for (int i = 0; i < GetMenuItemCount(parent); i++) {
            char text[64] = "";
            GetMenuStringA(parent, (UINT)i, text, sizeof(text), MF_BYPOSITION);
            if (strcmp(text, c.submenu) == 0) found = GetSubMenu(parent, i);
        }
        ASSERT_NE(nullptr, found) << c.submenu;
        ASSERT_EQ((int)c.commands.size(), GetMenuItemCount(found)) << c.submenu;
        for (size_t i = 0; i < c.commands.size(); i++)
            EXPECT_EQ((UINT)c.commands[i], GetMenuItemID(found, (int)i)) << c.submenu << " " << i;
    }
}

TEST_F(StartupMenuTest, NudgeItemsCarryTheirArrowMarks)
{
    HMENU edit = GetSubMenu(gMainMenu, 1);
    std::vector<HBITMAP> marks;
    for (int command : { 5036, 5037, 5038, 5039 }) {
        MENUITEMINFOA item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_CHECKMARKS;
        // With FALSE the item is found by its command id, and Windows then searches the submenus
        // too. That is why the Edit menu will do, although the items lie in its Nudge submenu.
        ASSERT_TRUE(GetMenuItemInfoA(edit, (UINT)command, FALSE, &item)) << command;
        // The unchecked bitmap is what Windows draws beside an item without a check mark, so the
        // arrow shows although the item is never checked.
        EXPECT_NE(nullptr, item.hbmpUnchecked) << command;
        EXPECT_EQ(nullptr, item.hbmpChecked) << command;
        marks.push_back(item.hbmpUnchecked);
    }
    for (size_t i = 1; i < marks.size(); i++) EXPECT_NE(marks[0], marks[i]);
}

TEST_F(StartupMenuTest, MdiAccelKeysGiveTheirCommands)
{
    // The key is the virtual key with its modifiers, the value the command. Ctrl+O and Ctrl+W give
    // 3 and 4, which have no menu item, while the Del shown in the menu beside 5199 has no entry
    // in this table.
    const std::map<std::pair<WORD, BYTE>, WORD> expected = {
        { { 'A', FCONTROL }, 5003 }, { { 'C', FCONTROL }, 19 },   { { 'E', FCONTROL }, 5262 },
        { { 'H', FCONTROL }, 5202 }, { { 'L', FCONTROL }, 5002 }, { { 'N', FCONTROL }, 8203 },
        { { 'O', FCONTROL }, 3 },    { { 'P', FCONTROL }, 9 },    { { 'Q', FCONTROL }, 1 },
        { { 'S', FCONTROL }, 8200 }, { { 'V', FCONTROL }, 20 },   { { 'W', FCONTROL }, 4 },
        { { 'X', FCONTROL }, 18 },   { { 'Y', FCONTROL }, 5368 }, { { 'Z', FCONTROL }, 5367 },
        { { VK_F1, 0 }, 5111 },
    };
    // The array has room for 32 entries and 16 are expected, so surplus entries in the table raise
    // the count and are noticed instead of being cut off.
    ACCEL table[32];
    int count = CopyAcceleratorTableA(gFrameAccelerators, table, 32);
    ASSERT_EQ((int)expected.size(), count);
    for (int i = 0; i < count; i++) {
        // Every entry is a virtual key with no inversion.
        EXPECT_TRUE(table[i].fVirt & FVIRTKEY) << i;
        EXPECT_TRUE(table[i].fVirt & FNOINVERT) << i;
        // fVirt mixes the modifiers with the two flags checked above: a Ctrl entry holds FVIRTKEY
        // 1, FNOINVERT 2 and FCONTROL 8, together 11, and the mask leaves 8 to look up.
        BYTE modifiers = table[i].fVirt & (FCONTROL | FSHIFT | FALT);
        auto found = expected.find({ table[i].key, modifiers });
        ASSERT_NE(expected.end(), found) << "key " << table[i].key;
        EXPECT_EQ(found->second, table[i].cmd) << "key " << table[i].key;
    }
}

TEST_F(StartupMenuTest, EveryMenuCommandHasAStatusHint)
{
    std::map<int, int> counts;
    std::map<int, std::string> texts;
    CollectMenuItems(gMainMenu, &counts, &texts);
    // A hint is stored as a string resource under the id of its command, so a new menu item needs
    // a string with the same number. LoadStringA returns 0 when there is none.
    for (const auto& item : counts) {
        char hint[256] = "";
        EXPECT_GT(LoadStringA(Instance(), (UINT)item.first, hint, sizeof(hint)), 0)
            << item.first;
    }
    char hint[256] = "";
    LoadStringA(Instance(), IDM_UNDO_PREFERENCES, hint, sizeof(hint));
    EXPECT_STREQ("Set Undo Options (Turn Undo On/Off)", hint);
    LoadStringA(Instance(), IDM_LIGHTING_3D, hint, sizeof(hint));
    EXPECT_STREQ("Set the 3D lighting intensity for the design", hint);
    // 203 is not in the menu: the string table also holds hints for tools.
    LoadStringA(Instance(), 203, hint, sizeof(hint));
    EXPECT_STREQ("Pan Tool - used for scrolling and panning the 2D plan view (click-and-drag)",
                 hint);
}

TEST(StartupResources, BitmapsLoadWithMappedColoursAndTheIconLoads)
{
    struct Case {
        int id, width, height;
    };
    const Case cases[] = {
        { IDB_NUDGE_UP, 13, 13 },         { IDB_NUDGE_DOWN, 13, 13 },
        { IDB_NUDGE_LEFT, 13, 13 },       { IDB_NUDGE_RIGHT, 13, 13 },
        { IDB_PLANT_GROWTH, 88, 20 },     { IDB_PLANT_GROWTH_HOT, 88, 20 },
    };
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    for (const Case& c : cases) {
        HBITMAP bitmap = (HBITMAP)LoadImageA(Instance(), MAKEINTRESOURCEA(c.id), IMAGE_BITMAP, 0,
                                             0, LR_LOADMAP3DCOLORS);
        ASSERT_NE(nullptr, bitmap) << c.id;
        BITMAP info;
        GetObjectA(bitmap, sizeof(info), &info);
        EXPECT_EQ(c.width, info.bmWidth) << c.id;
        EXPECT_EQ(c.height, info.bmHeight) << c.id;
        // The grey background becomes the system's button face.
        HGDIOBJ old = SelectObject(dc, bitmap);
        // The sample must lie on the background and not on the drawing: column 0 serves for the
        // images 13 pixels wide, column 19 for those 88 pixels wide.
        int x = c.width == 13 ? 0 : 19;
        EXPECT_EQ(GetSysColor(COLOR_3DFACE), GetPixel(dc, x, 0) & 0xFFFFFF) << c.id;
        // A bitmap cannot be deleted while it is selected into a device context, so the old one is
        // put back first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);

    // The corner bitmap is left to the language modules.
    EXPECT_EQ(nullptr, LoadImageA(Instance(), MAKEINTRESOURCEA(IDB_CORNER), IMAGE_BITMAP, 0, 0,
                                  LR_LOADMAP3DCOLORS));
    EXPECT_NE(nullptr, LoadIconA(Instance(), MAKEINTRESOURCEA(IDI_PROGRAM)));
}

// ---- low-colour warning --------------------------------------------------------------

// The names of the DLLs that a program file imports at load time, in lower
// case. False when the file is no 64-bit program or its table lies outside it.
bool ReadLoadTimeImports(const std::string& path, std::vector<std::string>* names)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    fclose(f);
    // Subtracting from the file size, instead of adding offset and size, keeps large values from
    // wrapping round. In a file of 100 bytes, offset 96 with size 8 fails because only 4 bytes are
    // left.
    auto fits = [&](size_t offset, size_t size) {
        return offset <= bytes.size() && size <= bytes.size() - offset;
    };
    IMAGE_DOS_HEADER dos;
    if (!fits(0, sizeof dos)) return false;
    // Headers are copied out of the byte buffer instead of being read through a cast pointer,
    // since a file offset need not be aligned for the structure.
    memcpy(&dos, bytes.data(), sizeof dos);
    IMAGE_NT_HEADERS64 nt;
    // e_lfanew is signed, so a negative value is turned away before the cast to size_t would make
    // a huge offset of it.
    if (dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew < 0
        || !fits((size_t)dos.e_lfanew, sizeof nt))
        return false;
    memcpy(&nt, bytes.data() + dos.e_lfanew, sizeof nt);
    // 32-bit programs carry the same signature but another Magic, and their optional header is
    // laid out differently, so the 64-bit structure would read wrong fields from them.
    if (nt.Signature != IMAGE_NT_SIGNATURE
        || nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC)
        return false;
    // The section table follows the optional header, whose real length is given by the file header
    // and need not equal the size of the structure.
    const size_t sections = (size_t)dos.e_lfanew + offsetof(IMAGE_NT_HEADERS64, OptionalHeader)
        + nt.FileHeader.SizeOfOptionalHeader;
    const size_t count = nt.FileHeader.NumberOfSections;
    // This one check covers the whole table, so offsetOf can read any of its entries without
    // checking again.
    if (!fits(sections, count * sizeof(IMAGE_SECTION_HEADER))) return false;
    // An address of the loaded image as an offset into the file; 0 when no
    // section holds it.
    auto offsetOf = [&](uint32_t address) -> size_t {
        // With a section at address 0x2000 that has 0x400 bytes at file offset 0x600, address
        // 0x2010 gives 0x610. Address 0x2400 is already past the section's data and is looked for
        // in the next one.
        for (size_t i = 0; i < count; i++) {
            IMAGE_SECTION_HEADER section;
            memcpy(&section, bytes.data() + sections + i * sizeof section, sizeof section);
            if (address >= section.VirtualAddress
                && address - section.VirtualAddress < section.SizeOfRawData)
                return section.PointerToRawData + (address - section.VirtualAddress);
        }
        return 0;
    };
    const IMAGE_DATA_DIRECTORY& table =
        nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // One descriptor per DLL, ended by an empty one.
    for (size_t offset = offsetOf(table.VirtualAddress);; offset += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        IMAGE_IMPORT_DESCRIPTOR entry;
        // The offset is 0 only in the first round, when no section holds the import table. The
        // size check ends the walk in a file whose list has no closing descriptor; names found
        // until then stay in the vector.
        if (!offset || !fits(offset, sizeof entry)) return false;
        memcpy(&entry, bytes.data() + offset, sizeof entry);
        if (!entry.Name) return true;
        std::string name;
        // The name ends at a zero byte or, at the latest, at the end of the file. It is lowered
        // because the spelling differs between programs, so that USER32.dll and user32.dll compare
        // equal.
        for (size_t at = offsetOf(entry.Name); at && at < bytes.size() && bytes[at]; at++)
            name += (char)tolower(bytes[at]);
        names->push_back(name);
    }
}

// The common dialogs (with the shell and the print spooler that they bring)
// are loaded by their first call, not before the program's first window:
// the programs do not import them at load time. That the dialogs still work
// on first use is shown by the end-to-end tests that open them in the
// running program.
TEST(StartupImports, TheCommonDialogsAreNotLoadedWithTheProgram)
{
    for (const char* program : { "Sheetwright.exe", "PlugIns/Sheetwright/Sheetpress.exe" }) {
        SCOPED_TRACE(program);
        std::vector<std::string> loaded;
        ASSERT_TRUE(ReadLoadTimeImports(testing_support::ProgramPath(program), &loaded));
        // Finding user32.dll proves that the list was really read. Without it, an empty list would
        // also pass the check for comdlg32.dll.
        EXPECT_NE(loaded.end(), std::find(loaded.begin(), loaded.end(), "user32.dll"));
        EXPECT_EQ(loaded.end(), std::find(loaded.begin(), loaded.end(), "comdlg32.dll"));
    }
}

TEST(StartupWarning, LowColourDepthIsToldOnceAtEightBitsOrFewer)
{
    gCaption = "Talvo! Sheetwright";
    for (int bits : { 16, 24, 32 }) {
        // The flag is reset for each depth, so no round depends on what the one before it left
        // there.
        gColorWarningGiven = 0;
        EXPECT_EQ(0, WarnOfLowColorDepth(bits)) << bits;
        EXPECT_EQ(0, gColorWarningGiven) << bits;
    }
    for (int bits : { 8, 4 }) {
        gColorWarningGiven = 0;
        // The answerer has to be in place before the call, because a message box holds its caller
        // until somebody answers it.
        testing_support::BoxAnswerer answerer(IDOK);
        EXPECT_EQ(1, WarnOfLowColorDepth(bits)) << bits;
        std::vector<testing_support::ShownBox> boxes = answerer.Boxes();
        ASSERT_EQ(1u, boxes.size()) << bits;
        EXPECT_EQ("Talvo! Sheetwright", boxes[0].caption);
        EXPECT_EQ("This software appears best when using High Color 16-bit (65,000) or more "
                  "colors.  For best performance, change your Display settings to use High "
                  "Color 16-bit resolution (65,000 colors).",
                  boxes[0].text);
        EXPECT_EQ(1, gColorWarningGiven) << bits;
    }
    // The flag is global, so it is cleared again for whatever runs after this test.
    gColorWarningGiven = 0;
}

// ---- message loop ----------------------------------------------------------------------

std::vector<UINT> gLoopCommands;

LRESULT CALLBACK LoopWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        // Only the low word is the command id. The high word tells where it came from, 1 for an
        // accelerator and 0 for a menu, and would spoil the comparison for translated keys.
        gLoopCommands.push_back(LOWORD(wParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Gives the message loop two hidden windows, one as the frame and one as the plan, with the real
// accelerator table. Both share LoopWindowProc, which records the commands that reach them, and
// the globals they replace are put back afterwards.
class MessageLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = LoopWindowProc;
        windowClass.hInstance = Instance();
        windowClass.lpszClassName = "StartupLoopTestClass";
        // The class stays registered after the first test, so later calls fail here. The result is
        // not checked, because the windows can be created from the class that already exists.
        RegisterClassA(&windowClass);
        window_ = CreateWindowExA(0, "StartupLoopTestClass", "", WS_OVERLAPPED, 0, 0, 50, 50,
                                  nullptr, nullptr, Instance(), nullptr);
        plan_ = CreateWindowExA(0, "StartupLoopTestClass", "", WS_OVERLAPPED, 0, 0, 50, 50,
                                nullptr, nullptr, Instance(), nullptr);
        ASSERT_NE(nullptr, window_);
        savedFrame_ = gFrameWindow;
        savedPlan_ = gPlanWindow;
        savedDesign_ = gCurrentDesign;
        savedClient_ = gMdiClient;
        gFrameWindow = window_;
        gPlanWindow = plan_;
        gMdiClient = nullptr;
        gFrameAccelerators = LoadAcceleratorsA(Instance(), "MdiAccel");
        gLoopCommands.clear();
        // Anything left in the queue by earlier tests is not this test's.
        MSG message;
        // A null window takes in the messages of all the thread's windows and those posted to the
        // thread itself. A WM_QUIT left over would otherwise end the next loop at once.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {}
    }
    void TearDown() override
    {
        // An all-zero state releases every key, so the Ctrl key that one test holds down does not
        // reach the tests after it.
        BYTE keys[256] = {};
        SetKeyboardState(keys);
        DestroyAcceleratorTable(gFrameAccelerators);
        gFrameAccelerators = nullptr;
        gFrameWindow = savedFrame_;
        gPlanWindow = savedPlan_;
        gCurrentDesign = savedDesign_;
        gMdiClient = savedClient_;
        DestroyWindow(window_);
        DestroyWindow(plan_);
        for (float& c : gTrackedPoint) c = -999999.0f;
    }
    HWND window_ = nullptr;
    HWND plan_ = nullptr;

private:
    HWND savedFrame_ = nullptr;
    HWND savedPlan_ = nullptr;
    DesignDocument* savedDesign_ = nullptr;
    HWND savedClient_ = nullptr;
};

TEST_F(MessageLoopTest, ReturnsTheQuitParameterAfterDispatchingWhatCameBefore)
{
    PostMessageA(window_, WM_COMMAND, 42, 0);
    // Windows hands out WM_QUIT only when no posted message is left, so the command 42 is
    // dispatched first, and the 7 comes back as the result of the loop.
    PostQuitMessage(7);
    EXPECT_EQ(7u, RunMessageLoop());
    ASSERT_EQ(1u, gLoopCommands.size());
    EXPECT_EQ(42u, gLoopCommands[0]);
}

TEST_F(MessageLoopTest, FrameKeysBecomeTheirCommands)
{
    BYTE keys[256] = {};
    // The high bit marks a key as held down. The accelerator translation reads this state, so the
    // posted letters count as Ctrl+A and Ctrl+Q without any real key press.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    // The low word of the last argument is the repeat count, here 1, and bits 16 to 23 are the
    // scan code of the key, as a real key press would give them.
    PostMessageA(window_, WM_KEYDOWN, 'A', 0x001E0001);
    PostMessageA(window_, WM_KEYDOWN, 'Q', 0x00100001);
    PostQuitMessage(0);
    RunMessageLoop();
    ASSERT_EQ(2u, gLoopCommands.size());
    EXPECT_EQ((UINT)IDM_SELECT_ALL, gLoopCommands[0]);
    EXPECT_EQ((UINT)IDM_EXIT, gLoopCommands[1]);
}

TEST_F(MessageLoopTest, MouseLeavingThePlanRemovesTheCrossHair)
{
    // calloc leaves every other field zero or null, so the cross-hair setting is the only thing
    // that is switched on in this design.
    DesignDocument* design = (DesignDocument*)calloc(1, sizeof(DesignDocument));
    DesignSettings* settings = (DesignSettings*)calloc(1, sizeof(DesignSettings));
    settings->CrosshairCursor = 1;
    design->settings = settings;
    gCurrentDesign = design;

    // A move over the plan itself keeps the cross-hair.
    gTrackedPoint[0] = 10.0f;
    PostMessageA(plan_, WM_MOUSEMOVE, 0, 0);
    // Each run of the loop uses up its WM_QUIT, so a new one is posted before every run; without
    // it the loop would wait for ever.
    PostQuitMessage(0);
    RunMessageLoop();
    EXPECT_EQ(10.0f, gTrackedPoint[0]);

    // Any other window's move removes it.
    PostMessageA(window_, WM_MOUSEMOVE, 0, 0);
    PostQuitMessage(0);
    RunMessageLoop();
    // -999999 in the tracked point means that there is no cross-hair to draw; TearDown puts the
    // same value into all its coordinates.
    EXPECT_EQ(-999999.0f, gTrackedPoint[0]);

    // Without a design nothing is removed.
    gCurrentDesign = nullptr;
    gTrackedPoint[2] = 3.0f;
    // This time the move is over the window's frame area instead of its inside. The cross-hair
    // stays because there is no current design, although the window is not the plan.
    PostMessageA(window_, WM_NCMOUSEMOVE, 0, 0);
    PostQuitMessage(0);
    RunMessageLoop();
    EXPECT_EQ(3.0f, gTrackedPoint[2]);
    gTrackedPoint[2] = -999999.0f;
    // gCurrentDesign was set to null above, so it no longer points at the memory released here.
    free(settings);
    free(design);
}

}  // namespace
