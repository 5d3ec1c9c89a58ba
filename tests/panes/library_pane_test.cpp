// The library pane on the real frame: the library commands and a layout box
// tool fill it with 53 x 53 entries one 52-pixel line apart, each library
// keeps its scroll position and selection, the PlantFinder filter narrows
// the plant list, a plant picked elsewhere is shown, the caption names the
// library, and the layout templates (written by the program's own template
// writer) are listed with their companions, named in the status bar when
// hovered and deleted from their "Delete Layout" popup with their boxes
// answered. The Desktop suite drives the pane with real input.
#include "strip_fixture.h"

#include "files/files.h"
#include "input/input.h"
#include "layout/layout.h"
#include "model/kind_records.h"
#include "model/layoutbox.h"
#include "model/model.h"
#include "scene/scene.h"
#include "support/dialog_driver.h"
#include "support/injected_input.h"

#include "resource.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using frame_testing::BoxAnswerer;
using strip_testing::Drawn;
using strip_testing::StripTest;
using testing_support::DialogDriver;
using testing_support::InputScript;

const int kLine = 52;

class LibraryPaneTest : public StripTest {
protected:
    void SetUp() override
    {
        StripTest::SetUp();
        if (HasFatalFailure()) return;
        ForgetLibraryMemory();
        gColourSetFirst = 0;
        gTextureFirst = 850;
        gTextureCount = 66;
        gObjectCategory = 1;
        gPlantFirst = 7000;
        gPlantCount = 461;
        gMouldingFirst = 100;
        gMouldingCount = 5;
        gLibrarySelection = -1;
        for (const char* folder : { "\\TEXTURES", "\\TEXTURES\\SHRUBS", "\\Objects",
                                    "\\Objects\\Kitchen", "\\Objects\\Kitchen\\Appliances",
                                    "\\Textures", "\\Textures\\Custom" })
            CreateDirectoryA(Path(folder).c_str(), nullptr);
        ShowWindow(gToolVariantList, SW_HIDE);
        ShowWindow(gLibraryPane, SW_SHOWNA);
    }

    static std::vector<HWND> Entries() { return strip_testing::ListEntries(gLibraryPane); }
    static const LibraryEntry* Record(HWND entry) { return strip_testing::EntryRecord(entry); }
    static RECT Place(HWND entry) { return strip_testing::EntryPlace(entry, gLibraryPane); }
    static int ClientHeight() { return strip_testing::ListClientHeight(gLibraryPane); }
    void Command(int id)
    {
        SendMessageA(frame_, WM_COMMAND, id, 0);
        frame_testing::Pump();
    }
    // A layout template written by the program's own template writer:
    // base + ".TLI" (name and description), ".TLD" and the ".TLP" preview.
    std::string WriteTemplate(const char* base, const char* name, const char* description)
    {
        const std::string path = Path("\\PlugIns\\Sheetwright\\Templates\\") + base;
        lstrcpynA(gStatusPromptText, name, kStatusPromptSize);
        lstrcpynA(gStatusPromptText2, description, kStatusPromptSize);
        EXPECT_EQ(1, SaveLayoutTemplateFiles(path.c_str()));
        gTemplateMode = 0;
        return path;
    }
    static void ListTemplates()
    {
        gLibraryMode = kPaneTemplates;
        gLibraryCommand = 8201;
        ListLayoutTemplates();
        frame_testing::Pump();
    }
    static std::string StatusText()
    {
        char text[256] = "";
        GetWindowTextA(gStatusBar, text, sizeof text);
        return text;
    }
};

// ---- built-in libraries ---------------------------------------------------------

TEST_F(LibraryPaneTest, LibraryCommandsFillThePaneWithOneEntryALine)
{
    const struct {
        int command;
        int16_t mode;
        size_t count;
        int16_t kind;
        int32_t firstItem;
    } cases[] = {
        { 5246, kPaneColours, 12, kEntryColour, 0 },
        { 5247, kPaneTextures, 66, kEntryTexture, 850 },
        { 5251, kPanePlants, 461, kEntryPlant, 7000 },
        { 5332, kPaneColourRamp, 45, kEntryColour, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Command(c.command);
        EXPECT_EQ(c.mode, gLibraryMode);
        const std::vector<HWND> entries = Entries();
        ASSERT_EQ(c.count, entries.size());
        EXPECT_EQ((int32_t)c.count, gLibraryEntryCount);
        const int32_t limit = (int32_t)c.count * kLine - ClientHeight() - 1;
        EXPECT_EQ(limit < 1 ? 0 : limit, gLibraryScrollMax);
        for (size_t i = 0; i < entries.size(); i++) {
            const LibraryEntry* entry = Record(entries[i]);
            ASSERT_NE(nullptr, entry);
            EXPECT_EQ(c.kind, entry->Kind);
            EXPECT_EQ((int32_t)i + 1, entry->Position);
            EXPECT_EQ((int)i + 1, GetDlgCtrlID(entries[i]));
            const int32_t item = c.kind == kEntryColour ? entry->ColourIndex : entry->Number;
            EXPECT_EQ(c.firstItem + (int32_t)i, item);
            const RECT r = Place(entries[i]);
            EXPECT_EQ(-1, r.left);
            EXPECT_EQ(-1 + kLine * (int)i, r.top);
            EXPECT_EQ(53, r.right - r.left);
            EXPECT_EQ(53, r.bottom - r.top);
        }
    }
    // Mode 6 lists nothing and keeps what the pane holds.
    gLibraryMode = kPaneEmpty;
    RefillLibraryPaneForMode();
    EXPECT_EQ(45u, Entries().size());
    // The second texture list is always empty.
    gLibraryMode = kPaneTextures2;
    RefillLibraryPane();
    EXPECT_EQ(0u, Entries().size());
    EXPECT_EQ(0, gLibraryScrollMax);
}

TEST_F(LibraryPaneTest, TheShrubsGetAnEmptyLineAfterTheirSixHundredTwentyEighthPlant)
{
    gPlantFirst = 5000;
    gPlantCount = 682;
    Command(5251);
    const std::vector<HWND> entries = Entries();
    ASSERT_EQ(682u, entries.size());
    EXPECT_EQ(683, gLibraryEntryCount);
    EXPECT_EQ(683 * kLine - ClientHeight() - 1, gLibraryScrollMax);
    EXPECT_EQ(-1 + kLine * 627, Place(entries[627]).top);
    EXPECT_EQ(-1 + kLine * 629, Place(entries[628]).top);
    EXPECT_EQ(5628, Record(entries[628])->Number);
}

TEST_F(LibraryPaneTest, ThePlantFinderListsOnlyPlantsThatPassEveryMask)
{
    struct Plant {
        const char* water;
        const char* zone;
    } plants[] = { { "2", "Zone3" }, { "3", "Zone3" }, { "2", nullptr }, { "2", "Zone9" } };
    for (int i = 0; i < 4; i++) {
        const std::string file = Path("\\TEXTURES\\SHRUBS\\SHRUB") + std::to_string(i + 1) + ".TTI";
        for (const char* key : { "SunLight", "Propagation" })
            WritePrivateProfileStringA("Description", key, "1", file.c_str());
        WritePrivateProfileStringA("Description", "SoilType", "3", file.c_str());
        WritePrivateProfileStringA("Description", "Water", plants[i].water, file.c_str());
        if (plants[i].zone) WritePrivateProfileStringA("Description", plants[i].zone, "1", file.c_str());
    }
    gPlantFirst = 5000;
    gPlantCount = 4;
    auto listed = [&] {
        Command(5251);
        std::vector<int32_t> numbers;
        for (HWND entry : Entries()) numbers.push_back(Record(entry)->Number);
        return numbers;
    };
    int32_t* masks = settings_->plantFinderFilters;
    for (int i = 0; i < 5; i++) masks[i] = 0xFFFF;
    settings_->libraryCategory = 1;
    // Every mask open: the filter is not applied.
    EXPECT_EQ(std::vector<int32_t>({ 5000, 5001, 5002, 5003 }), listed());
    // Water 2 only, zones left open: a plant without any zone is refused,
    // and the list closes up behind it.
    masks[kFinderWater] = 0x2;
    EXPECT_EQ(std::vector<int32_t>({ 5000, 5003 }), listed());
    EXPECT_EQ(-1 + kLine, Place(Entries()[1]).top);
    // Zone 3 only.
    masks[kFinderZones] = 0x4;
    EXPECT_EQ(std::vector<int32_t>({ 5000 }), listed());
    // Off: every plant again.
    settings_->libraryCategory = 0;
    EXPECT_EQ(4u, listed().size());
}

TEST_F(LibraryPaneTest, EachLibraryKeepsItsPositionAndMouldingsResetTheOthers)
{
    Command(5251);
    ASSERT_GT(gLibraryScrollMax, 3 * kLine);
    const RECT before = Place(Entries()[0]);
    SendMessageA(gLibraryPane, WM_VSCROLL, SB_LINEDOWN, 0);
    SendMessageA(gLibraryPane, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(2 * kLine, gLibraryScroll);
    EXPECT_EQ(before.top - 2 * kLine, Place(Entries()[0]).top);
    EXPECT_EQ(2 * kLine, GetScrollPos(gLibraryPane, SB_VERT));
    SendMessageA(gLibraryPane, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(kLine, gLibraryScroll);

    // The textures list starts at its own top; the plants come back where
    // they were left.
    Command(5247);
    EXPECT_EQ(0, gLibraryScroll);
    Command(5251);
    EXPECT_EQ(kLine, gLibraryScroll);
    EXPECT_EQ(before.top - kLine, Place(Entries()[0]).top);

    // A list that fits the pane all but a pixel does not scroll.
    gLibraryMode = kPaneColours;
    ShowWindow(gLibraryPane, SW_HIDE);
    RECT pane;
    GetWindowRect(gLibraryPane, &pane);
    const int frameHeight = (pane.bottom - pane.top) - ClientHeight();
    SetWindowPos(gLibraryPane, nullptr, 0, 0, pane.right - pane.left, 12 * kLine - 2 + frameHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RefillLibraryPane();
    ASSERT_EQ(1, gLibraryScrollMax);
    SendMessageA(gLibraryPane, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(0, gLibraryScroll);

    // A moulding refill sends the plants back to their top.
    gLibraryMode = kPaneMouldings;
    RefillLibraryPane();
    EXPECT_EQ(5u, Entries().size());
    EXPECT_EQ(kEntryMoulding, Record(Entries()[0])->Kind);
    Command(5251);
    EXPECT_EQ(0, gLibraryScroll);
}

TEST_F(LibraryPaneTest, APlantPickedInThePlanIsSelectedAtThePanesBottom)
{
    DesignObject* plant = CreatePlantObject(design_->workingFloor, 0, 5627);
    ASSERT_NE(nullptr, plant);
    ShowWindow(gLibraryPane, SW_HIDE);
    ShowWindow(gToolVariantList, SW_SHOWNA);
    ShowPlantInLibrary(plant);
    EXPECT_EQ(kPanePlants, gLibraryMode);
    EXPECT_EQ(5251, gLibraryCommand);
    EXPECT_EQ(628, gLibrarySelection);
    EXPECT_EQ(628 * kLine - ClientHeight() - 1, gLibraryScroll);
    EXPECT_TRUE(IsWindowVisible(gLibraryPane));
    EXPECT_FALSE(IsWindowVisible(gToolVariantList));
    // Its entry's bottom lies at the pane's bottom.
    HWND entry = GetDlgItem(gLibraryPane, 628);
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(ClientHeight(), Place(entry).bottom - 1);
}

TEST_F(LibraryPaneTest, FindingAPlantByNameShowsItOrSaysThereIsNone)
{
    WritePrivateProfileStringA("Description", "CommonName", "Glossy Abelia",
                               Path("\\TEXTURES\\SHRUBS\\SHRUB3.TTI").c_str());
    {
        BoxAnswerer boxes;
        char text[32] = "Abelia";
        FindPlantByName(text, 0);
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_EQ("No plants were found containing this name.  Please try your search again "
                  "using a more general plant name.",
                  boxes.Texts()[0]);
        EXPECT_EQ(frame_, boxes.Boxes()[0].owner);
    }
    BoxAnswerer boxes;
    char text[32] = "ABELIA";
    gLibraryMode = kPanePlants;
    FindPlantByName(text, 0xFFF);
    EXPECT_EQ(0u, boxes.Count());
    EXPECT_EQ(5000, gPlantFirst);
    EXPECT_EQ(682, gPlantCount);
    EXPECT_EQ(3, RememberedLibrarySelection(kPanePlants));
    EXPECT_EQ(2 * kLine, gLibraryScroll);
    EXPECT_EQ(682u, Entries().size());
}

TEST_F(LibraryPaneTest, TheCaptionNamesTheLibraryOverThePane)
{
    settings_->rampHue = 0;
    const struct {
        int16_t command;
        int16_t unitSystem;
        int32_t hue;
        int picture;
        bool button;
    } cases[] = {
        { 5246, 3, 0, 6015, true },    { 5371, 3, 0, 6014, true },  { 8201, 3, 0, 6034, true },
        { 5332, 3, 0, 16000, true },   { 5332, 3, 249, 16024, true }, { 5332, 3, 300, 16024, true },
        { 5332, 3, -20, 16000, true }, { 7700, 3, 0, 6033, false }, { 7059, 4, 0, 6999, false },
        { 7059, 3, 0, 6005, false },   { 1234, 3, 0, 6999, false },
    };
    for (const auto& c : cases) {
        settings_->unitSystem = c.unitSystem;
        settings_->rampHue = c.hue;
        bool button = !c.button;
        EXPECT_EQ(c.picture, LibraryCaptionPicture(c.command, settings_, &button)) << c.command;
        EXPECT_EQ(c.button, button) << c.command;
    }
    settings_->unitSystem = 3;

    // Drawn over the pane's top right, one pixel further in when pressed.
    RECT client;
    GetClientRect(frame_, &client);
    int s = GetSystemMetrics(SM_CXVSCROLL);
    if (s < 1) s = 15;
    const int x = client.right - (s + 1) / 2 - 53;
    gLibraryCommand = 8201;
    auto drawn = [&](int state) {
        return Drawn(client.right, 60, [state](HDC dc) { DrawLibraryCaption(dc, state); },
                     strip_testing::kNothing);
    };
    const Drawn face = strip_testing::Face(6034, 60, 20);
    const Drawn normal = drawn(0), pressed = drawn(2);
    int matched = 0, ink = 0;
    for (int y = 0; y < 14; y++)
        for (int dx = 0; dx < 53; dx++) {
            if (face.At(dx + 1, y + 1) == GetSysColor(COLOR_BTNFACE)) continue;
            ink++;
            matched += normal.At(x + dx, 28 + y) == face.At(dx + 1, y + 1);
            matched += pressed.At(x + 1 + dx, 29 + y) == face.At(dx + 1, y + 1);
        }
    EXPECT_GT(ink, 20);
    EXPECT_EQ(2 * ink, matched);

}

// ---- the layout templates ---------------------------------------------------------------

TEST_F(LibraryPaneTest, TemplatesAreListedWithTheirCompanionFiles)
{
    const std::string a = WriteTemplate("T1", "Front Elevation Sheet", "Two views");
    DeleteFileA((a + ".TLP").c_str());
    // A file that is no template beside them is not listed.
    testing_support::WriteFileBytes(Path("\\PlugIns\\Sheetwright\\Templates\\notes.txt"), { 'x' });
    ListTemplates();
    const std::vector<HWND> entries = Entries();
    ASSERT_EQ(1u, entries.size());
    const LibraryEntry* entry = Record(entries[0]);
    EXPECT_EQ(kEntryFile, entry->Kind);
    EXPECT_EQ(a + ".TLD", entry->MainPath);
    EXPECT_EQ(a + ".TLI", entry->InfoPath);
    EXPECT_EQ(nullptr, entry->PreviewPath);

    // Library objects and custom textures from their own folders.
    settings_->rampHue = 0;
    ASSERT_TRUE(testing_support::WriteFileBytes(Path("\\Objects\\Kitchen\\Appliances\\Range.TOB"), { 1 }));
    ASSERT_TRUE(testing_support::WriteFileBytes(Path("\\Objects\\Kitchen\\Appliances\\Range.TPV"), { 1 }));
    gObjectCategory = 36;
    Command(5248);
    ASSERT_EQ(1u, Entries().size());
    EXPECT_EQ(Path("\\Objects\\Kitchen\\Appliances\\Range.TOB"), Record(Entries()[0])->MainPath);
    EXPECT_EQ(Path("\\Objects\\Kitchen\\Appliances\\Range.TPV"), Record(Entries()[0])->PreviewPath);
    EXPECT_EQ(nullptr, Record(Entries()[0])->InfoPath);

    const std::string tti = Path("\\Textures\\Custom\\Slate.TTI");
    WritePrivateProfileStringA("Custom", "Source", "852", tti.c_str());
    WritePrivateProfileStringA("Color", "Red", "2", tti.c_str());
    Command(5371);
    ASSERT_EQ(1u, Entries().size());
    const LibraryEntry* custom = Record(Entries()[0]);
    EXPECT_EQ(852, custom->Number);
    EXPECT_EQ(100, custom->Width);
    EXPECT_EQ(100, custom->Height);
    EXPECT_EQ(2 * 257, custom->Tint[0]);
    EXPECT_EQ(65535, custom->Tint[2]);
    EXPECT_EQ(nullptr, custom->MainPath);
}

class LibraryPaneDesktop : public LibraryPaneTest {
protected:
    // A right click on the entry and "Delete Layout" chosen from its popup.
    bool DeleteWithPopup(HWND entry, std::string* item)
    {
        InputScript script;
        script.SetFocusWindow(frame_);
        script.MoveTo(entry, 20, 20).RightDown().WaitForMenu();
        script.WaitUntil([&] {
            HWND popup = testing_support::FindOwnPopupMenu();
            HMENU menu = popup ? (HMENU)SendMessageA(popup, MN_GETHMENU, 0, 0) : nullptr;
            if (!menu || GetMenuItemCount(menu) != 1) return false;
            char text[64] = "";
            GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
            *item = text;
            return true;
        }, "the popup's item");
        script.RightUp().Pause(50).Key(VK_DOWN).Key(VK_RETURN);
        script.WaitUntil([] { return testing_support::FindOwnPopupMenu() == nullptr; },
                         "the popup to close");
        const bool ran = script.Run();
        EXPECT_TRUE(ran) << script.failure();
        frame_testing::Pump();
        return ran;
    }
};

TEST_F(LibraryPaneDesktop, ALayoutBoxToolListsTheTemplatesAndHoveringNamesThem)
{
    WriteTemplate("T1", "Front Elevation Sheet", "Two views");
    WriteTemplate("T2", "Site Plan Sheet", "Lot and house");
    gLibraryMode = kPaneColours;
    gLibraryCommand = 5246;
    Command(5246);
    InputScript click;
    click.SetFocusWindow(frame_);
    click.LeftClick(Button(gLayoutBoxStrip, 8000), 10, 10);
    ASSERT_TRUE(click.Run()) << click.failure();
    frame_testing::Pump();
    EXPECT_EQ(kPaneTemplates, gLibraryMode);
    const std::vector<HWND> entries = Entries();
    ASSERT_EQ(2u, entries.size());
    // Each shows its preview: more than the bare face.
    for (HWND entry : entries) {
        testing_support::ScreenImage image;
        ASSERT_TRUE(image.Capture(entry));
        int ink = 0;
        for (int y = 2; y < image.height() - 2; y++)
            for (int x = 2; x < image.width() - 2; x++)
                ink += image.Colour(x, y) != GetSysColor(COLOR_BTNFACE);
        EXPECT_GT(ink, 200) << Record(entry)->MainPath;
    }
    // Hovering an entry names its template in the status bar; a move over
    // an entry counts as a change of the design.
    settings_->modified = 0;
    for (HWND entry : entries) {
        char name[128] = "";
        GetPrivateProfileStringA("Description", "ObjectName", "", name, sizeof name,
                                 Record(entry)->InfoPath);
        InputScript hover;
        hover.MoveTo(entry, 20, 20).MoveTo(entry, 22, 22);
        hover.WaitUntil([&] { return StatusText() == name; }, "the template's name");
        EXPECT_TRUE(hover.Run()) << hover.failure() << " shows " << StatusText();
    }
    EXPECT_EQ(1, settings_->modified);
}

// A template named "Done" has no name to show: hovering it after another
// leaves the status bar empty, not with the other's name.
TEST_F(LibraryPaneDesktop, HoveringATemplateNamedDoneEmptiesTheStatusBar)
{
    WriteTemplate("T1", "Front Elevation Sheet", "Two views");
    WriteTemplate("T2", "Done", "Nameless");
    ListTemplates();
    HWND named = nullptr, nameless = nullptr;
    for (HWND entry : Entries()) {
        const std::string path = Record(entry)->MainPath;
        (path.find("T2.TLD") != std::string::npos ? nameless : named) = entry;
    }
    ASSERT_NE(nullptr, named);
    ASSERT_NE(nullptr, nameless);
    InputScript hover;
    hover.MoveTo(named, 20, 20).MoveTo(named, 22, 22);
    hover.WaitUntil([&] { return StatusText() == "Front Elevation Sheet"; }, "the name");
    hover.MoveTo(nameless, 20, 20).MoveTo(nameless, 22, 22);
    hover.WaitUntil([&] { return gHoveredLibraryItem == Record(nameless)->Position; },
                    "the nameless entry hovered");
    ASSERT_TRUE(hover.Run()) << hover.failure() << " shows " << StatusText();
    frame_testing::Pump();
    EXPECT_EQ("", StatusText());
}

TEST_F(LibraryPaneDesktop, DeleteLayoutRemovesATemplateButNeverAMasterCopy)
{
    const std::string plain = WriteTemplate("T1", "Scratch Sheet", "Try-out");
    const std::string master = WriteTemplate("T2", "Standard Sheet", "Master Copy");
    const std::string bare = WriteTemplate("T3", "Bare Sheet", "master copy");
    DeleteFileA((bare + ".TLP").c_str());
    ListTemplates();
    ASSERT_EQ(3u, Entries().size());
    auto entryOf = [&](const std::string& base) -> HWND {
        for (HWND entry : Entries())
            if (Record(entry)->MainPath && base + ".TLD" == Record(entry)->MainPath) return entry;
        return nullptr;
    };

    // The master copy: chosen, and the box says no.
    {
        BoxAnswerer boxes(IDYES);
        std::string item;
        ASSERT_TRUE(DeleteWithPopup(entryOf(master), &item));
        EXPECT_EQ("Delete Layout", item);
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_EQ("Sorry, this layout cannot be deleted.", boxes.Texts()[0]);
        EXPECT_EQ(frame_, boxes.Boxes()[0].owner);
        EXPECT_TRUE(testing_support::FileExists(master + ".TLD"));
        EXPECT_EQ(3u, Entries().size());
    }
    // Answered No: nothing goes.
    {
        BoxAnswerer boxes(IDNO);
        std::string item;
        ASSERT_TRUE(DeleteWithPopup(entryOf(plain), &item));
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_NE(std::string::npos, boxes.Texts()[0].find("permanently delete the selected Layout"));
        EXPECT_EQ(frame_, boxes.Boxes()[0].owner);
        EXPECT_TRUE(testing_support::FileExists(plain + ".TLD"));
    }
    // Yes: its three files go and the list closes up.
    {
        BoxAnswerer boxes(IDYES);
        std::string item;
        ASSERT_TRUE(DeleteWithPopup(entryOf(plain), &item));
        EXPECT_EQ(1u, boxes.Count());
        for (const char* ext : { ".TLI", ".TLD", ".TLP" })
            EXPECT_FALSE(testing_support::FileExists(plain + ext)) << ext;
        EXPECT_EQ(2u, Entries().size());
    }
    // Another letter case protects nothing; its missing preview is reported
    // and the other two files still go.
    {
        BoxAnswerer boxes(IDYES);
        std::string item;
        ASSERT_TRUE(DeleteWithPopup(entryOf(bare), &item));
        ASSERT_EQ(2u, boxes.Count());
        EXPECT_EQ("An error was detected while attempting to delete the layout TLP file.",
                  boxes.Texts()[1]);
        for (const testing_support::ShownBox& box : boxes.Boxes()) EXPECT_EQ(frame_, box.owner);
        EXPECT_FALSE(testing_support::FileExists(bare + ".TLI"));
        EXPECT_FALSE(testing_support::FileExists(bare + ".TLD"));
        EXPECT_EQ(1u, Entries().size());
    }
}

// The "Delete Layout" popup counts as a change of the design whatever is
// chosen from it.
TEST_F(LibraryPaneDesktop, TheTemplatePopupMarksTheDesignChanged)
{
    WriteTemplate("T1", "Scratch Sheet", "Try-out");
    ListTemplates();
    ASSERT_EQ(1u, Entries().size());
    settings_->modified = 0;
    InputScript script;
    script.SetFocusWindow(frame_);
    script.MoveTo(Entries()[0], 20, 20).RightDown().WaitForMenu().RightUp().Pause(50);
    script.Key(VK_ESCAPE);
    script.WaitUntil([] { return testing_support::FindOwnPopupMenu() == nullptr; },
                     "the popup to close");
    ASSERT_TRUE(script.Run()) << script.failure();
    frame_testing::Pump();
    EXPECT_EQ(1, settings_->modified);
    EXPECT_EQ(1u, Entries().size());
}

TEST_F(LibraryPaneDesktop, ScrollBarAndClicksMoveAndSelectEntries)
{
    Command(5251);
    HWND first = Entries()[0];
    const int top = Place(first).top;
    // A click on the scroll bar's lower arrow moves the list one line.
    RECT pane;
    GetWindowRect(gLibraryPane, &pane);
    const int arrowX = pane.right - GetSystemMetrics(SM_CXVSCROLL) / 2 - 2;
    const int arrowY = pane.bottom - GetSystemMetrics(SM_CYVSCROLL) / 2 - 2;
    InputScript scroll;
    scroll.SetFocusWindow(frame_);
    scroll.MoveToScreen(arrowX, arrowY).LeftDown().Pause(50).LeftUp();
    scroll.WaitUntil([] { return gLibraryScroll == kLine; }, "one line scrolled");
    EXPECT_TRUE(scroll.Run()) << scroll.failure() << " at " << gLibraryScroll;
    EXPECT_EQ(top - kLine, Place(first).top);

    // A click selects an entry: it is the plants' selection from then on
    // and it is drawn sunken.
    // A click just after a popup closed without a choice is taken all the
    // same, and ends the popup's hold on the next click.
    gLibrarySelection = 2;
    InvalidateRect(GetDlgItem(gLibraryPane, 2), nullptr, TRUE);
    HWND third = GetDlgItem(gLibraryPane, 3);
    ASSERT_NE(nullptr, third);
    gLibraryCaptionPressed = 1;
    InputScript click;
    click.SetFocusWindow(frame_);
    click.MoveTo(third, 20, 20);
    click.WaitUntil([] { return *(volatile uint8_t*)&gLibraryCaptionPressed == 1; },
                    "the hold still on before the press");
    click.LeftDown().LeftUp();
    ASSERT_TRUE(click.Run()) << click.failure();
    frame_testing::Pump();
    EXPECT_EQ(0, gLibraryCaptionPressed);
    EXPECT_EQ(3, gLibrarySelection);
    EXPECT_EQ(3, RememberedLibrarySelection(kPanePlants));
    testing_support::ScreenImage image;
    ASSERT_TRUE(image.Capture(third));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), image.Colour(0, 20));
    EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), image.Colour(image.width() - 1, 20));
    // The entry selected before is plain again.
    ASSERT_TRUE(image.Capture(GetDlgItem(gLibraryPane, 2)));
    EXPECT_NE(GetSysColor(COLOR_BTNSHADOW), image.Colour(0, 20));
}

// A button held on an arrow of the pane's scroll bar runs the list a line
// at a time until the button goes up; the ends of the range stop it.
TEST_F(LibraryPaneDesktop, HoldingAScrollArrowRunsTheListUntilReleased)
{
    gPlantCount = 30;
    Command(5251);
    const int32_t limit = gLibraryScrollMax;
    ASSERT_GT(limit, 6 * kLine) << "the list is to run past a few lines";
    ASSERT_EQ(0, gLibraryScroll);
    HWND first = Entries()[0];
    const int top = Place(first).top;
    RECT pane;
    GetWindowRect(gLibraryPane, &pane);
    const int arrowX = pane.right - GetSystemMetrics(SM_CXVSCROLL) / 2 - 2;
    const int lowerY = pane.bottom - GetSystemMetrics(SM_CYVSCROLL) / 2 - 2;
    const int upperY = pane.top + GetSystemMetrics(SM_CYVSCROLL) / 2 + 2;

    // Held on the lower arrow: more than one line, whole lines only, and
    // nothing more once the button is up.
    InputScript down;
    down.SetFocusWindow(frame_);
    down.MoveToScreen(arrowX, lowerY).LeftDown();
    down.WaitUntil([] { return gLibraryScroll >= 3 * kLine; }, "three lines run");
    down.LeftUp();
    int32_t released = -1;
    down.WaitUntil([&] {
        released = gLibraryScroll;
        return !(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
    }, "the button up");
    down.Pause(300);
    ASSERT_TRUE(down.Run()) << down.failure() << " at " << gLibraryScroll;
    EXPECT_EQ(0, gLibraryScroll % kLine);
    EXPECT_LT(gLibraryScroll, limit);
    EXPECT_LE(gLibraryScroll, released + kLine) << "the list ran on after the release";
    EXPECT_EQ(gLibraryScroll, RememberedLibraryScroll(kPanePlants));
    EXPECT_EQ(top - gLibraryScroll, Place(first).top);
    EXPECT_EQ(gLibraryScroll, GetScrollPos(gLibraryPane, SB_VERT));

    // Held again: it stops at the end of the range and stays there.
    InputScript toEnd;
    toEnd.SetFocusWindow(frame_);
    toEnd.MoveToScreen(arrowX, lowerY).LeftDown();
    toEnd.WaitUntil([&] { return gLibraryScroll == limit; }, "the end of the list", 15000);
    toEnd.Pause(200);
    toEnd.WaitUntil([&] { return gLibraryScroll == limit; }, "the list still at its end");
    toEnd.LeftUp();
    ASSERT_TRUE(toEnd.Run(30000)) << toEnd.failure() << " at " << gLibraryScroll;
    EXPECT_EQ(limit, RememberedLibraryScroll(kPanePlants));
    EXPECT_EQ(top - limit, Place(first).top);

    // The upper arrow runs it back to the top, where it stops.
    InputScript up;
    up.SetFocusWindow(frame_);
    up.MoveToScreen(arrowX, upperY).LeftDown();
    up.WaitUntil([] { return gLibraryScroll == 0; }, "the top of the list", 15000);
    up.Pause(200);
    up.LeftUp();
    ASSERT_TRUE(up.Run(30000)) << up.failure() << " at " << gLibraryScroll;
    EXPECT_EQ(0, gLibraryScroll);
    EXPECT_EQ(0, RememberedLibraryScroll(kPanePlants));
    EXPECT_EQ(top, Place(first).top);
}

TEST_F(LibraryPaneDesktop, ADoubleClickOnAColourChangesItThroughTheColourChooser)
{
    Command(5246);
    HWND entry = GetDlgItem(gLibraryPane, 4);
    ASSERT_NE(nullptr, entry);
    settings_->modified = 0;
    DialogDriver chooser("Color");
    chooser.ChooseColour(10, 120, 230);
    chooser.Start();
    InputScript script;
    script.SetFocusWindow(frame_);
    script.DoubleClick(entry, 20, 20);
    EXPECT_TRUE(script.Run(30000)) << script.failure();
    EXPECT_TRUE(chooser.Finish()) << chooser.failure();
    frame_testing::Pump();
    EXPECT_EQ(RGB(10, 120, 230), settings_->palette[3] & 0xFFFFFF);
    EXPECT_EQ(1, settings_->modified);
    testing_support::ScreenImage image;
    ASSERT_TRUE(image.Capture(entry));
    EXPECT_EQ(RGB(10, 120, 230), image.Colour(25, 25));
}

// The outline of a dropped item flies to its place and leaves the screen
// as it was.
TEST_F(LibraryPaneDesktop, TheDropAnimationLeavesTheScreenAsItWas)
{
    RECT client;
    GetClientRect(frame_, &client);
    POINT from = { client.right - 40, 120 }, to = { client.right / 2, client.bottom / 2 };
    ClientToScreen(frame_, &from);
    ClientToScreen(frame_, &to);
    RedrawWindow(frame_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    testing_support::ScreenImage before, after;
    ASSERT_TRUE(before.Capture(frame_));
    const RECT end = { 0, 0, 10, 10 };
    const DWORD start = GetTickCount();
    AnimateDragRectangle(from.x, from.y, to.x, to.y, &end);
    // Thirty frames of at least 13 ms each.
    EXPECT_GE(GetTickCount() - start, 30u * 13u - 20u);
    ASSERT_TRUE(after.Capture(frame_));
    EXPECT_EQ(before.pixels(), after.pixels());
    AnimateDragRectangle(from.x, from.y, to.x, to.y, nullptr);
}

// ---- category menus and the colour ramp --------------------------------------------

TEST_F(LibraryPaneTest, TheRampRunsFromATintToTheFullColourAndDarkens)
{
    struct Case {
        int32_t hue, entry;
        COLORREF colour;
    } cases[] = {
        { 0, 1, RGB(255, 245, 245) },  { 0, 25, RGB(255, 5, 5) },  { 0, 26, RGB(245, 0, 0) },
        { 0, 45, RGB(55, 0, 0) },      { 0, 13, RGB(255, 125, 125) },
    };
    for (const Case& c : cases) {
        settings_->rampHue = c.hue;
        EXPECT_EQ(c.colour, ColorRampEntryColor(c.entry)) << c.hue << " " << c.entry;
    }
    // Another hue keeps the steps and turns the colour.
    settings_->rampHue = 85;
    const COLORREF green = ColorRampEntryColor(25);
    EXPECT_GT(GetGValue(green), 250);
    EXPECT_LT(GetRValue(green), 10);
    settings_->rampHue = 0;
}

class LibraryMenuDesktop : public LibraryPaneDesktop {
protected:
    // A 24-bit picture of one colour.
    static bool WriteBmp(const std::string& path, int width, int height, COLORREF colour)
    {
        const int row = (width * 3 + 3) & ~3;
        std::vector<uint8_t> bytes(54 + (size_t)row * height, 0);
        auto put32 = [&](size_t at, uint32_t v) { memcpy(&bytes[at], &v, 4); };
        bytes[0] = 'B';
        bytes[1] = 'M';
        put32(2, (uint32_t)bytes.size());
        put32(10, 54);
        put32(14, 40);
        put32(18, (uint32_t)width);
        put32(22, (uint32_t)height);
        bytes[26] = 1;
        bytes[28] = 24;
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) {
                uint8_t* p = &bytes[54 + (size_t)y * row + x * 3];
                p[0] = GetBValue(colour);
                p[1] = GetGValue(colour);
                p[2] = GetRValue(colour);
            }
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        DWORD written = 0;
        const bool ok = WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr)
                        && written == bytes.size();
        return CloseHandle(file) && ok;
    }
    // The caption's middle and the ramp's arrows, in the frame's client area.
    POINT CaptionPoint() const
    {
        RECT client;
        GetClientRect(frame_, &client);
        return { client.right - 20, 35 };
    }
    POINT ArrowPoint(bool up) const
    {
        RECT client;
        GetClientRect(frame_, &client);
        const int h = GetSystemMetrics(SM_CXVSCROLL) / 2;
        return { up ? client.right - h - 6 : client.right - (h + 55) + 7, 36 };
    }
    // The caption clicked and its popup read (item texts, their state)
    // before the keys choose from it; false when the script failed.
    bool ChooseFromMenu(std::vector<std::pair<std::string, UINT>>* items,
                        std::initializer_list<WORD> keys,
                        std::function<void(InputScript&)> then = nullptr)
    {
        const POINT at = CaptionPoint();
        InputScript script;
        script.SetFocusWindow(frame_);
        script.MoveTo(frame_, at.x, at.y).LeftDown().WaitForMenu();
        script.WaitUntil([&] {
            HWND popup = testing_support::FindOwnPopupMenu();
            HMENU menu = popup ? (HMENU)SendMessageA(popup, MN_GETHMENU, 0, 0) : nullptr;
            if (!menu || GetMenuItemCount(menu) < 1) return false;
            items->clear();
            for (int i = 0; i < GetMenuItemCount(menu); i++) {
                char text[80] = "";
                GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
                items->push_back({ text, GetMenuState(menu, i, MF_BYPOSITION) });
            }
            return true;
        }, "the library's popup");
        script.LeftUp().Pause(50);
        for (WORD key : keys) script.Key(key);
        script.WaitUntil([] { return testing_support::FindOwnPopupMenu() == nullptr; },
                         "the popup to close");
        if (then) then(script);
        const bool ran = script.Run(30000);
        EXPECT_TRUE(ran) << script.failure();
        frame_testing::Pump();
        return ran;
    }
    // A library shown as its caption names it.
    void Library(int16_t command)
    {
        gLibraryCommand = command;
        Command(command);
    }
    static UINT StateOf(const std::vector<std::pair<std::string, UINT>>& items, const char* text)
    {
        for (const auto& item : items)
            if (item.first == text) return item.second;
        ADD_FAILURE() << "no item " << text;
        return 0;
    }
};

TEST_F(LibraryMenuDesktop, ThePlantMenuTicksItsCategoryAndSwitchesToAnother)
{
    Library(5251);
    settings_->libraryCategory = 0;
    RememberLibraryScroll(kPanePlants, 3 * kLine);
    std::vector<std::pair<std::string, UINT>> items;
    // Down to the second category, "Shrubs".
    ASSERT_TRUE(ChooseFromMenu(&items, { VK_DOWN, VK_DOWN, VK_RETURN }));
    ASSERT_EQ(24u, items.size());
    EXPECT_TRUE(StateOf(items, "Trees") & MF_CHECKED);
    EXPECT_FALSE(StateOf(items, "Shrubs") & MF_CHECKED);
    EXPECT_TRUE(StateOf(items, "View All Plants") & MF_CHECKED);
    EXPECT_FALSE(StateOf(items, "View PlantFinder Selection") & MF_CHECKED);
    EXPECT_EQ(5000, gPlantFirst);
    EXPECT_EQ(682, gPlantCount);
    EXPECT_EQ(kPanePlants, gLibraryMode);
    // A new category starts at its top with the gap line after 628 plants.
    EXPECT_EQ(683, gLibraryEntryCount);
    EXPECT_EQ(0, gLibraryScroll);
    EXPECT_EQ(0, gLibraryCaptionPressed);

    // The last item shows the Australian zone map: its picture at its own
    // size in a 506 x 356 window in the middle of the screen, which Escape
    // leaves open and a click closes.
    CreateDirectoryA(Path("\\ZONES").c_str(), nullptr);
    const COLORREF map = RGB(30, 140, 200);
    ASSERT_TRUE(WriteBmp(Path("\\ZONES\\AUSTRALIA.HZN"), 40, 30, map));
    Commands().clear();
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    HWND zoneMap = nullptr;
    RECT zoneRect = {};
    COLORREF inside = 0, beyond = 0;
    ASSERT_TRUE(ChooseFromMenu(&items, { VK_UP, VK_RETURN }, [&](InputScript& script) {
        script.WaitUntil([&] {
            zoneMap = nullptr;
            for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
                char name[16] = "";
                DWORD process = 0;
                GetWindowThreadProcessId(w, &process);
                if (process == GetCurrentProcessId() && IsWindowVisible(w)
                    && GetClassNameA(w, name, sizeof name) && strcmp(name, "#32770") == 0)
                    zoneMap = w;
            }
            return zoneMap != nullptr;
        }, "the zone map");
        script.Pause(300);
        script.WaitUntil([&] {
            GetWindowRect(zoneMap, &zoneRect);
            testing_support::ScreenImage image;
            if (!image.Capture(zoneMap)) return false;
            inside = image.Colour(5, 5);
            beyond = image.Colour(60, 60);
            return inside == map;
        }, "the map's picture");
        script.Key(VK_ESCAPE).Key(VK_RETURN).Pause(200);
        script.WaitUntil([&] { return IsWindowVisible(zoneMap) != 0; }, "the map still open");
        script.MoveToScreen(cx / 2, cy / 2).LeftDown().LeftUp();
        script.WaitUntil([&] { return !IsWindow(zoneMap); }, "the map closed by the click");
    }));
    EXPECT_TRUE(StateOf(items, "Shrubs") & MF_CHECKED);
    ASSERT_FALSE(Commands().empty());
    EXPECT_EQ(5360, Commands().back());
    EXPECT_EQ(506, zoneRect.right - zoneRect.left);
    EXPECT_EQ(356, zoneRect.bottom - zoneRect.top);
    EXPECT_EQ((cx - 506) / 2, zoneRect.left);
    EXPECT_EQ(map, inside);
    EXPECT_NE(map, beyond) << "the picture is painted at its own size";
}

TEST_F(LibraryMenuDesktop, TheTextureMenuGreysWhatTheLibraryCannotDoAndOpensTheCustomTextures)
{
    Library(5247);
    gTextureCount = 66;
    std::vector<std::pair<std::string, UINT>> items;
    // Up past the two greyed items to "Custom".
    ASSERT_TRUE(ChooseFromMenu(&items, { VK_UP, VK_UP, VK_UP, VK_RETURN }));
    EXPECT_TRUE(StateOf(items, "Brick") & MF_CHECKED);
    EXPECT_TRUE(StateOf(items, "Customize Texture...") & MF_GRAYED);
    EXPECT_TRUE(StateOf(items, "Delete Custom Texture") & MF_GRAYED);
    EXPECT_EQ(kPaneCustomTextures, gLibraryMode);
    EXPECT_EQ(5371, gLibraryCommand);
    EXPECT_EQ(1, gTextureFirst);
    EXPECT_EQ(66, gTextureCount) << "the custom textures keep the count";

    // In the custom textures with one chosen, deleting it is offered and
    // customising is not; Escape leaves everything as it was.
    RememberLibrarySelection(kPaneCustomTextures, 0);
    ASSERT_TRUE(ChooseFromMenu(&items, { VK_ESCAPE, VK_ESCAPE }));
    EXPECT_TRUE(StateOf(items, "Customize Texture...") & MF_GRAYED);
    EXPECT_FALSE(StateOf(items, "Delete Custom Texture") & MF_GRAYED);
    EXPECT_TRUE(StateOf(items, "Custom") & MF_CHECKED);
    EXPECT_EQ(kPaneCustomTextures, gLibraryMode);
    EXPECT_EQ(0, gLibraryCaptionPressed);
}

TEST_F(LibraryMenuDesktop, TheSameColourSetKeepsItsPlaceAndAnotherStartsAtTheTop)
{
    Library(5246);
    gLibrarySelection = 5;
    RememberLibrarySelection(kPaneColours, 5);
    std::vector<std::pair<std::string, UINT>> items;
    ASSERT_TRUE(ChooseFromMenu(&items, { VK_DOWN, VK_RETURN }));
    EXPECT_EQ(7u, items.size());
    EXPECT_TRUE(StateOf(items, "Winter Colors") & MF_CHECKED);
    EXPECT_EQ(0, gColourSetFirst);
    EXPECT_EQ(5, RememberedLibrarySelection(kPaneColours));
    EXPECT_EQ(5, gLibrarySelection);
    // "Gray Tones", the last: the set of 60 with nothing selected.
    ASSERT_TRUE(ChooseFromMenu(&items, { VK_UP, VK_RETURN }));
    EXPECT_EQ(60, gColourSetFirst);
    EXPECT_EQ(-1, RememberedLibrarySelection(kPaneColours));
    EXPECT_EQ(-1, gLibrarySelection);
    ASSERT_EQ(12u, Entries().size());
    EXPECT_EQ(60, Record(Entries()[0])->ColourIndex);
}

TEST_F(LibraryMenuDesktop, TheRampArrowsStepTheHueWithinItsRange)
{
    gLibraryCommand = 5332;
    gLibraryMode = kPaneColourRamp;
    settings_->rampHue = 230;
    // The full colour, entry 25, at the top of the list.
    RememberLibraryScroll(kPaneColourRamp, 24 * kLine);
    RefillLibraryPane();
    frame_testing::Pump();
    // The template library's caption offers no menu: the ramp's neither.
    {
        const POINT at = CaptionPoint();
        InputScript click;
        click.SetFocusWindow(frame_);
        click.LeftClick(frame_, at.x - 15, at.y);
        ASSERT_TRUE(click.Run()) << click.failure();
        EXPECT_EQ(nullptr, testing_support::FindOwnPopupMenu());
    }
    struct Step {
        bool up;
        int32_t hue;
    } steps[] = { { true, 240 }, { true, 240 }, { false, 230 } };
    for (const Step& step : steps) {
        const POINT at = ArrowPoint(step.up);
        InputScript click;
        click.SetFocusWindow(frame_);
        click.LeftClick(frame_, at.x, at.y);
        ASSERT_TRUE(click.Run()) << click.failure();
        frame_testing::Pump();
        EXPECT_EQ(step.hue, settings_->rampHue) << (step.up ? "up" : "down");
        ASSERT_EQ(45u, Entries().size());
        // The entries show the ramp of the new hue.
        HWND full = GetDlgItem(gLibraryPane, 25);
        ASSERT_NE(nullptr, full);
        EXPECT_EQ(0, Place(full).top + 1);
        testing_support::ScreenImage image;
        ASSERT_TRUE(image.Capture(full));
        EXPECT_EQ(ColorRampEntryColor(25), image.Colour(25, 25));
    }
    settings_->rampHue = 0;
}

// ---- drops into the plan -------------------------------------------------------------

class LibraryDropDesktop : public LibraryPaneDesktop {
protected:
    void SetUp() override
    {
        LibraryPaneDesktop::SetUp();
        if (HasFatalFailure()) return;
        ShowWindow(plan_, SW_SHOW);
        RECT client;
        GetClientRect(plan_, &client);
        dropAt_ = { client.right / 2, client.bottom / 2 };
        const POINT logical = Logical(dropAt_.x, dropAt_.y);
        ComputeInputPoint(logical.x, logical.y, &drop_[0], &drop_[1], &drop_[2], 1, nullptr, 1);
        settings_->viewKind = 2;
    }
    // The lot around the drop point, or beside it.
    void LotAround(bool containing)
    {
        const float shift = containing ? 0.0f : 400.0f;
        settings_->lotRect[0] = drop_[2] - 100.0f + shift;
        settings_->lotRect[1] = drop_[0] - 100.0f;
        settings_->lotRect[2] = drop_[2] + 100.0f + shift;
        settings_->lotRect[3] = drop_[0] + 100.0f;
    }
    int Plants() const
    {
        int n = 0;
        for (DesignObject* o = design_->workingFloor->firstObject; o; o = o->next)
            n += o->kind == kKindPlant;
        return n;
    }
    static int Boxes()
    {
        int n = 0;
        for (LayoutBox* box = gLayoutBoxes; box; box = box->next) n++;
        return n;
    }
    static bool CursorIs(int which)
    {
        CURSORINFO info = {};
        info.cbSize = sizeof info;
        return GetCursorInfo(&info) && info.hCursor == gProgramCursors[which];
    }
    // The entry dragged to the drop point, the cursor read over it, and
    // released there.
    bool DragToPlan(HWND entry, int cursor, std::function<void(InputScript&)> whileOpen = nullptr)
    {
        // Each press at another place of the entry: two presses at one
        // place would make a double click.
        const int at = 12 + 18 * (presses_++ % 2);
        InputScript script;
        script.SetFocusWindow(frame_);
        script.MoveTo(entry, at, at).LeftDown().WaitForCapture(entry);
        script.MoveTo(plan_, dropAt_.x - 30, dropAt_.y).MoveTo(plan_, dropAt_.x, dropAt_.y);
        script.WaitUntil([=] { return CursorIs(cursor); }, "the drop cursor");
        script.LeftUp();
        if (whileOpen) whileOpen(script);
        script.WaitForNoCapture();
        const bool ran = script.Run(30000);
        EXPECT_TRUE(ran) << script.failure();
        frame_testing::Pump();
        return ran;
    }
    // A message-only window of a class of the test's own.
    static HWND MessageWindow(const char* className, WNDPROC procedure)
    {
        WNDCLASSA type = {};
        type.lpfnWndProc = procedure;
        type.hInstance = GetModuleHandleA(nullptr);
        type.lpszClassName = className;
        RegisterClassA(&type);
        return CreateWindowExA(0, className, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               type.hInstance, nullptr);
    }
    // A template of the boxes in the library, listed alone, and the sheet
    // left with one plan box at `rect`, on a lot around the drop point; the
    // template's entry.
    HWND ListTemplateOf(const char* name, std::initializer_list<LayoutBoxKind> kinds,
                        const float* rect)
    {
        LotAround(true);
        float below[4];
        memcpy(below, rect, sizeof below);
        for (LayoutBoxKind kind : kinds) {
            EXPECT_NE(nullptr, CreateLayoutBox(kind, 1.0f, 6, below));
            below[0] += 60.0f;
            below[2] += 60.0f;
        }
        WriteTemplate("T1", name, "Boxes");
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = nullptr;
        EXPECT_NE(nullptr, CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 6, rect));
        ListTemplates();
        EXPECT_EQ(1u, Entries().size());
        return Entries().empty() ? nullptr : Entries()[0];
    }

    POINT dropAt_ = {};
    float drop_[3] = {};
    int presses_ = 0;
};

TEST_F(LibraryDropDesktop, APlantDroppedOnTheLotStandsAtTheDropPointAndOffItNothingHappens)
{
    Command(5251);
    HWND entry = GetDlgItem(gLibraryPane, 6);
    ASSERT_NE(nullptr, entry);
    // A tool that stays current is in hand.
    HWND rectangle = Button(gShapeStrip, 7700);
    ASSERT_NE(nullptr, rectangle);
    gCurrentTool = 7700;
    gCurrentToolButton = rectangle;
    // Beside the lot: "NoDrag", nothing made, no undo step, the tool kept.
    LotAround(false);
    ASSERT_TRUE(DragToPlan(entry, kCursorNoDrag));
    EXPECT_EQ(0, Plants());
    EXPECT_EQ(0, UndoSteps());
    EXPECT_EQ(7700, gCurrentTool);

    // On the lot: the plant is made and taken up with the Select tool.
    LotAround(true);
    ASSERT_TRUE(DragToPlan(entry, kCursorFinger));
    ASSERT_EQ(1, Plants());
    EXPECT_EQ(1, UndoSteps());
    EXPECT_EQ("Insert Plant", LastUndoLabel());
    EXPECT_EQ(200, gCurrentTool);
    EXPECT_EQ(Button(gSelectToolStrip, 200), gCurrentToolButton);
    DesignObject* plant = design_->workingFloor->firstObject;
    while (plant && plant->kind != kKindPlant) plant = plant->next;
    ASSERT_NE(nullptr, plant);
    ASSERT_NE(nullptr, plant->firstSegment);
    EXPECT_EQ(7005, plant->firstSegment->materialA);
    // Its centre lies at the drop point.
    float box[6];
    SetEmptyBox3D(box);
    MeasureObject3D(plant, 0, box, 1);
    EXPECT_NEAR(drop_[0], (box[kWorldMinX] + box[kWorldMaxX]) / 2, 1.0f);
    EXPECT_NEAR(drop_[2], (box[kWorldMinZ] + box[kWorldMaxZ]) / 2, 1.0f);
    // Nothing stays selected.
    EXPECT_FALSE(plant->firstSegment->selected);
}

// A press on an entry while no design window is open only tells the user,
// over the frame; so does the repeated placement.
TEST_F(LibraryDropDesktop, APressWithoutADesignWindowOnlyTells)
{
    Command(5251);
    HWND entry = GetDlgItem(gLibraryPane, 6);
    ASSERT_NE(nullptr, entry);
    HWND plan = gPlanWindow;
    gPlanWindow = nullptr;
    BoxAnswerer boxes(IDOK, gCaption);
    InputScript script;
    script.SetFocusWindow(frame_);
    script.MoveTo(entry, 20, 20).LeftDown().LeftUp();
    const bool ran = script.Run();
    const bool told = boxes.WaitForBoxes(1);
    PlaceLibraryItemRepeatedly((LibraryEntry*)GetWindowLongPtrA(entry, 0), entry);
    gPlanWindow = plan;
    ASSERT_TRUE(ran) << script.failure();
    ASSERT_TRUE(told);
    ASSERT_EQ(2u, boxes.Count());
    for (const testing_support::ShownBox& box : boxes.Boxes()) {
        EXPECT_EQ("Please create a new design, or open an existing design before attempting to "
                  "place an object.",
                  box.text);
        EXPECT_EQ(frame_, box.owner);
    }
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_EQ(0, Plants());
}

TEST_F(LibraryDropDesktop, ATemplateDropAsksWhetherItReplacesTheLayout)
{
    const float rect[4] = { 10, 10, 60, 80 };
    HWND entry = ListTemplateOf("Two Boxes", { kLayoutBoxPlanView, kLayoutBoxPlanView }, rect);
    ASSERT_NE(nullptr, entry);
    struct Case {
        int answer;
        int boxes;
        int steps;
    } cases[] = { { IDCANCEL, 1, 0 }, { IDNO, 3, 1 }, { IDYES, 2, 3 } };
    const int32_t before = UndoSteps();
    for (const Case& c : cases) {
        BoxAnswerer answerer(c.answer, "Replace/Append Layout");
        ASSERT_TRUE(DragToPlan(entry, kCursorFinger));
        ASSERT_TRUE(answerer.WaitForBoxes(1));
        EXPECT_EQ("Replace current Layout Design?", answerer.Texts()[0]);
        EXPECT_EQ(c.boxes, Boxes()) << c.answer;
        EXPECT_EQ(c.steps, UndoSteps() - before) << c.answer;
        if (c.steps) {
            EXPECT_EQ("Layout Template Drop", LastUndoLabel());
        }
        entry = Entries()[0];
    }
}

// The entry's window procedure wrapped: whether the plan window had
// nothing left to paint as the entry's handling of the release ended.
WNDPROC gEntryProcedure = nullptr;
int gReleasesHandled = 0;
bool gPlanPaintedAtRelease = false;

LRESULT CALLBACK WatchedEntry(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CallWindowProcA(gEntryProcedure, window, message, wParam, lParam);
    if (message == WM_LBUTTONUP) {
        gReleasesHandled++;
        gPlanPaintedAtRelease = gPlanWindow && !GetUpdateRect(gPlanWindow, nullptr, FALSE);
    }
    return result;
}

// A template added to the layout while the 3D view window stands (a box's
// view was open before) is painted before the drop's release is done with,
// and the 3D model is not built for it: no view shows it.
TEST_F(LibraryDropDesktop, AnAppendedTemplateIsPaintedAsTheDropEndsWithoutBuildingThe3DModel)
{
    const float rect[4] = { 10, 10, 60, 80 };
    HWND entry = ListTemplateOf("Plan and View", { kLayoutBoxPlanView, kLayoutBoxSpaceview }, rect);
    ASSERT_NE(nullptr, entry);
    ASSERT_NE(nullptr, gSpaceviewWindow);
    ShowWindow(gSpaceviewWindow, SW_SHOWNOACTIVATE);
    RebuildScene3D();
    ASSERT_EQ(0, gScene3DStale);

    gEntryProcedure = (WNDPROC)SetWindowLongPtrA(entry, GWLP_WNDPROC, (LONG_PTR)WatchedEntry);
    gReleasesHandled = 0;
    gPlanPaintedAtRelease = false;
    {
        BoxAnswerer answerer(IDNO, "Replace/Append Layout");
        ASSERT_TRUE(DragToPlan(entry, kCursorFinger));
        ASSERT_TRUE(answerer.WaitForBoxes(1));
    }
    SetWindowLongPtrA(entry, GWLP_WNDPROC, (LONG_PTR)gEntryProcedure);
    ShowWindow(gSpaceviewWindow, SW_HIDE);
    EXPECT_EQ(3, Boxes());
    EXPECT_EQ(1, gReleasesHandled);
    EXPECT_TRUE(gPlanPaintedAtRelease) << "the drop's result waited for a later paint";
    // Built when a view next shows it.
    EXPECT_EQ(1, gScene3DStale);
}

TEST_F(LibraryDropDesktop, ADamagedTemplateLeavesTheLayoutAsItWas)
{
    LotAround(true);
    const float rect[4] = { 10, 10, 60, 80 };
    ASSERT_NE(nullptr, CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 6, rect));
    const std::string base = WriteTemplate("T1", "Cut Sheet", "Cut short");
    // The layout file cut inside its header.
    HANDLE file = CreateFileA((base + ".TLD").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "\x10\x27", 2, &written, nullptr));
    CloseHandle(file);
    ListTemplates();
    ASSERT_EQ(1u, Entries().size());
    const int32_t before = UndoSteps();
    BoxAnswerer answerer(IDYES, "Replace/Append Layout");
    ASSERT_TRUE(DragToPlan(Entries()[0], kCursorFinger));
    ASSERT_TRUE(answerer.WaitForBoxes(1));
    EXPECT_EQ(1, Boxes());
    EXPECT_EQ(before, UndoSteps());
}

// Starts the repeated placement on the entry window a message names.
LRESULT CALLBACK StartPlacement(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP + 8) {
        HWND on = (HWND)lParam;
        PlaceLibraryItemRepeatedly((LibraryEntry*)GetWindowLongPtrA(on, 0), on);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The right-button placement, which nothing in the program starts (a
// window of the test starts it on the entry): every right click in the
// plan on the lot reads the object there, a click beside the lot reads
// nothing, and the left click ends it with one undo step "Insert Objects"
// and the Select tool in hand.
TEST_F(LibraryDropDesktop, RepeatedPlacementReadsTheObjectAtEveryRightClickOnTheLot)
{
    LotAround(true);
    // The object file: a small shape as the workshop's file holds it,
    // with the settings block the library's files carry.
    FloorLayer* floor = design_->workingFloor;
    const float shape[9] = { 0, 0, 0, 10, 0, 0, 10, 0, 10 }, none[9] = {};
    DesignObject* source = CreateClosedPolygon(shape, nullptr, none, none, nullptr, nullptr, 3,
                                               floor, 1);
    ASSERT_NE(nullptr, source);
    source->kind = kKindCadShape;
    ApplySelectionAllLayers(design_->firstLayer, 2, 0);
    SetObjectSelected(source, 1, 0);
    const std::string exchange = Path("\\shape.tmp");
    ASSERT_EQ(1, WriteFormcraftExchangeFile(exchange.c_str()));
    std::vector<uint8_t> bytes = testing_support::ReadFileBytes(exchange);
    ASSERT_GT(bytes.size(), 10u);
    bytes.insert(bytes.begin() + 10, 680, 0);
    ASSERT_TRUE(testing_support::WriteFileBytes(Path("\\Objects\\Kitchen\\Appliances\\Range.TOB"),
                                                bytes));
    ApplySelectionAllLayers(design_->firstLayer, 2, 0);
    gObjectCategory = 36;
    Command(5248);
    ASSERT_EQ(1u, Entries().size());
    HWND entry = Entries()[0];
    gCurrentTool = 7700;
    gCurrentToolButton = Button(gShapeStrip, 7700);
    auto objects = [floor] {
        std::vector<DesignObject*> out;
        for (DesignObject* o = floor->firstObject; o; o = o->next)
            if (o->kind == kKindLibraryObject3D) out.push_back(o);
        return out;
    };

    HWND starter = MessageWindow("PlacementStarter", StartPlacement);
    ASSERT_NE(nullptr, starter);
    const int32_t steps = UndoSteps();
    InputScript script;
    script.SetFocusWindow(frame_);
    script.MoveTo(entry, 20, 20);
    script.WaitUntil([&] { return PostMessageA(starter, WM_APP + 8, 0, (LPARAM)entry) != 0; },
                     "the placement started");
    script.WaitForCapture(entry);
    script.MoveTo(plan_, dropAt_.x, dropAt_.y).RightDown().RightUp();
    script.MoveTo(plan_, dropAt_.x + 40, dropAt_.y + 20).RightDown().RightUp();
    // Beside the lot (it reaches 100 about the drop point): nothing.
    script.MoveTo(plan_, dropAt_.x, dropAt_.y + 300).RightDown().RightUp();
    script.MoveTo(plan_, dropAt_.x + 10, dropAt_.y + 20).LeftDown().LeftUp();
    script.WaitForNoCapture();
    ASSERT_TRUE(script.Run(30000)) << script.failure();
    frame_testing::Pump();
    DestroyWindow(starter);

    const std::vector<DesignObject*> placed = objects();
    ASSERT_EQ(2u, placed.size());
    const POINT first = Logical(dropAt_.x, dropAt_.y);
    const POINT second = Logical(dropAt_.x + 40, dropAt_.y + 20);
    float a[3], b[3];
    ComputeInputPoint(first.x, first.y, &a[0], &a[1], &a[2], 1, nullptr, 1);
    ComputeInputPoint(second.x, second.y, &b[0], &b[1], &b[2], 1, nullptr, 1);
    ASSERT_NE(nullptr, placed[0]->firstSegment);
    ASSERT_NE(nullptr, placed[1]->firstSegment);
    // The drop point's plan coordinates as whole numbers, as the lot test
    // takes them; the shape's first point lay at the origin.
    auto whole = [](float v) { return (float)(int)(v + 0.5f); };
    EXPECT_NEAR(whole(a[0]), placed[0]->firstSegment->point[0], 0.01f);
    EXPECT_NEAR(whole(a[2]), placed[0]->firstSegment->point[2], 0.01f);
    EXPECT_NEAR(whole(b[0]), placed[1]->firstSegment->point[0], 0.01f);
    EXPECT_NEAR(whole(b[2]), placed[1]->firstSegment->point[2], 0.01f);
    // Nothing stays selected.
    EXPECT_FALSE(placed[1]->firstSegment->selected);
    EXPECT_EQ(steps + 1, UndoSteps());
    EXPECT_EQ("Insert Objects", LastUndoLabel());
    EXPECT_EQ(200, gCurrentTool);
    EXPECT_EQ(0, gPlanDragActive);
    EXPECT_EQ(nullptr, GetCapture());
}

// ---- materials carried onto the 3D view -------------------------------------------

class LibraryMaterialDesktop : public LibraryDropDesktop {
protected:
    // Counts the messages of its own kind that reach it.
    static LRESULT CALLBACK Counter(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_APP + 7) Counted()++;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    static int& Counted()
    {
        static int n = 0;
        return n;
    }
};

TEST_F(LibraryMaterialDesktop, AColourDroppedOnThePlanAppliesNothing)
{
    ASSERT_NE(nullptr, gRenderWindow);
    Command(5246);
    HWND entry = GetDlgItem(gLibraryPane, 2);
    ASSERT_NE(nullptr, entry);
    // Hovering names what the entry does.
    InputScript hover;
    hover.MoveTo(entry, 20, 20).MoveTo(entry, 22, 22);
    hover.WaitUntil([&] {
        return StatusText() == "Double-click to edit color, click and drag to apply color";
    }, "the colour's hint");
    EXPECT_TRUE(hover.Run()) << hover.failure() << " shows " << StatusText();

    ASSERT_TRUE(DragToPlan(entry, kCursorNoDrag));
    EXPECT_EQ(0, UndoSteps());
    EXPECT_EQ(0, gLeftDragHeld);
}

TEST_F(LibraryMaterialDesktop, WireFrameRenderingRefusesColoursWithItsMessage)
{
    ASSERT_NE(nullptr, gRenderWindow);
    Command(5246);
    HWND entry = GetDlgItem(gLibraryPane, 2);
    ASSERT_NE(nullptr, entry);
    settings_->renderMode = 1;
    for (bool right : { false, true }) {
        BoxAnswerer boxes(IDOK, gCaption);
        InputScript script;
        script.SetFocusWindow(frame_);
        script.MoveTo(entry, 20, 20);
        if (right) script.RightDown().RightUp();
        else script.LeftDown().LeftUp();
        ASSERT_TRUE(script.Run()) << script.failure();
        ASSERT_TRUE(boxes.WaitForBoxes(1));
        EXPECT_EQ("Colors and textures cannot be applied when viewing in the Wire Frame 3D "
                  "Rendering Style.  Please change your 3D Rendering Style to Textured.",
                  boxes.Texts()[0]);
        EXPECT_EQ(frame_, boxes.Boxes()[0].owner);
        frame_testing::Pump();
        EXPECT_EQ(0, UndoSteps());
        EXPECT_EQ(nullptr, GetCapture());
    }
    settings_->renderMode = 3;
}

TEST_F(LibraryMaterialDesktop, RepeatedPaintingEndsWithALeftClickInOneUndoStep)
{
    ASSERT_NE(nullptr, gRenderWindow);
    if (settings_->renderMode == 1) settings_->renderMode = 3;
    Command(5246);
    HWND entry = GetDlgItem(gLibraryPane, 2);
    ASSERT_NE(nullptr, entry);
    HWND counter = MessageWindow("PaintingCounter", Counter);
    ASSERT_NE(nullptr, counter);
    Counted() = 0;
    InputScript script;
    script.SetFocusWindow(frame_);
    script.MoveTo(entry, 20, 20).RightDown().WaitForCapture(entry).RightUp();
    // Something posted meanwhile waits for the painting to end.
    script.WaitUntil([&] { return PostMessageA(counter, WM_APP + 7, 0, 0) != 0; }, "a post");
    for (int i = 0; i < 2; i++)
        script.MoveTo(plan_, dropAt_.x + 10 * i, dropAt_.y).RightDown().RightUp();
    script.Key('Q').Pause(100).WaitForCapture(entry);
    script.WaitUntil([&] { return Counted() == 0; }, "the post still waiting");
    script.MoveTo(plan_, dropAt_.x, dropAt_.y + 20).LeftDown().LeftUp();
    script.WaitForNoCapture();
    ASSERT_TRUE(script.Run(30000)) << script.failure();
    frame_testing::Pump();
    EXPECT_EQ(1, UndoSteps());
    EXPECT_EQ("Colors", LastUndoLabel());
    EXPECT_EQ(1, Counted()) << "the posted message was kept";
    EXPECT_EQ(0, gMaterialDragActive);
    DestroyWindow(counter);
}

}  // namespace
