// The plug-in list over ".TEG" registrations and ".ico" icons written by the
// test in a program folder of its own: the entries' places, ids and tool
// tips, the scroll range, a second scan, which registrations are refused,
// the start of a stand-in plug-in program that records its command line,
// and the design's plug-in data list.
#include "support/design_fixture.h"

#include "layout/layout.h"
#include "model/pluginblob.h"
#include "support/gui.h"
#include "support/stand_in.h"
#include "support/testing.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using testing_support::BoxAnswerer;

// A 32 x 32 icon of one colour, 32 bits per pixel.
std::vector<uint8_t> SolidIcon(COLORREF colour)
{
    std::vector<uint8_t> f;
    auto u16 = [&f](uint32_t v) { f.push_back((uint8_t)v); f.push_back((uint8_t)(v >> 8)); };
    auto u32 = [&u16](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    const uint32_t pixels = 32 * 32 * 4, mask = 32 * 4;
    u16(0);
    u16(1);                         // an icon
    u16(1);                         // one image
    f.push_back(32);
    f.push_back(32);
    f.push_back(0);
    f.push_back(0);
    u16(1);
    u16(32);
    u32(40 + pixels + mask);
    u32(22);
    u32(40);
    u32(32);
    u32(64);                        // the colours and the mask
    u16(1);
    u16(32);
    for (int i = 0; i < 6; i++) u32(0);
    for (int i = 0; i < 32 * 32; i++) {
        f.push_back(GetBValue(colour));
        f.push_back(GetGValue(colour));
        f.push_back(GetRValue(colour));
        f.push_back(0xFF);
    }
    f.insert(f.end(), mask, 0);
    return f;
}

class PlugInListTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        ASSERT_NO_FATAL_FAILURE(MakePlanWindow());
        savedDirectory_ = gAppDirectory;
        gAppDirectory = _strdup(dir_.path().c_str());
        CreateDirectoryA(Path("\\PlugIns").c_str(), nullptr);
        testing_support::UnregisterProgramClasses();
        ASSERT_EQ(1, RegisterWindowClasses(GetModuleHandleA(nullptr)));
        parent_ = CreateWindowExA(0, "STATIC", "plug-ins", WS_POPUP, 0, 0, 120, 400, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, parent_);
        savedTips_ = gToolTips;
        gToolTips = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0,
                                    0, 0, parent_, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, gToolTips);
    }
    void TearDown() override
    {
        if (list_) DestroyWindow(list_);
        if (parent_) DestroyWindow(parent_);
        if (gToolTips) DestroyWindow(gToolTips);
        gToolTips = savedTips_;
        testing_support::UnregisterProgramClasses();
        FreePlugInBlobs();
        free(gAppDirectory);
        gAppDirectory = savedDirectory_;
        DropDesign();
    }

    std::string Path(const std::string& relative) const { return dir_.path() + relative; }

    // "Sketcher", registered without a program file, listed: its entry and
    // the entry's descriptor.
    void ListSketcher(HWND* entry, PlugInDescriptor** descriptor)
    {
        std::map<std::string, std::string> keys = PlugIn("Alpha", 5);
        keys["DisplayName"] = "Sketcher";
        ASSERT_NO_FATAL_FAILURE(Register("a.TEG", keys));
        ASSERT_NO_FATAL_FAILURE(MakeList(200));
        *entry = GetWindow(list_, GW_CHILD);
        ASSERT_NE(nullptr, *entry);
        *descriptor = (PlugInDescriptor*)GetWindowLongPtrA(*entry, 0);
        ASSERT_NE(nullptr, *descriptor);
    }

    // A registration file of the plug-in folder with the given keys.
    void Register(const std::string& file, const std::map<std::string, std::string>& keys)
    {
        std::string text = "[Description]\r\n";
        for (const auto& k : keys) text += k.first + "=" + k.second + "\r\n";
        ASSERT_TRUE(testing_support::WriteFileBytes(Path("\\PlugIns\\" + file),
                                                    std::vector<uint8_t>(text.begin(), text.end())));
    }

    // A plug-in's folder with its icon (and a program when `program` is
    // set), and the keys of a valid registration for it.
    std::map<std::string, std::string> PlugIn(const std::string& folder, int id,
                                              const std::string& program = "")
    {
        const std::string path = Path("\\PlugIns\\" + folder);
        CreateDirectoryA(path.c_str(), nullptr);
        EXPECT_TRUE(testing_support::WriteFileBytes(path + "\\tool.ico", SolidIcon(RGB(255, 0, 0))));
        if (!program.empty()) {
            EXPECT_TRUE(testing_support::CopySelfAs(path + "\\" + program));
        }
        return { { "Directory", folder }, { "Image", "tool.ico" },
                 { "PlugIn", program.empty() ? "Tool.exe" : program }, { "ID", std::to_string(id) },
                 { "Type", "1" }, { "DisplayName", "Tool " + std::to_string(id) },
                 { "DisplayDescription", "Does things " + std::to_string(id) } };
    }

    void MakeList(int height)
    {
        if (list_) DestroyWindow(list_);
        list_ = CreateWindowExA(0, "PlugInListClass", "", WS_CHILD | WS_VSCROLL, 0, 0, 70, height,
                                parent_, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, list_);
    }

    // The list's entries by control id, with their rectangles in the list.
    std::map<int, RECT> Entries() const
    {
        std::map<int, RECT> entries;
        for (HWND c = GetWindow(list_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            RECT r;
            GetWindowRect(c, &r);
            MapWindowPoints(nullptr, list_, (POINT*)&r, 2);
            entries[GetDlgCtrlID(c)] = r;
        }
        return entries;
    }

    // The registration files in the order the folder lists them.
    std::vector<std::string> FolderOrder() const
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(Path("\\PlugIns\\*.TEG").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            names.push_back(found.cFileName);
        } while (FindNextFileA(search, &found));
        FindClose(search);
        return names;
    }

    testing_support::TempDir dir_;
    char* savedDirectory_ = nullptr;
    HWND parent_ = nullptr;
    HWND list_ = nullptr;
    HWND savedTips_ = nullptr;
};

TEST_F(PlugInListTest, EntriesLieSeventyTwoApartAndAnInvalidFileKeepsItsPlaceEmpty)
{
    Register("a.TEG", PlugIn("Alpha", 1));
    std::map<std::string, std::string> broken = PlugIn("Beta", 2);
    broken["Type"] = "0";
    Register("b.TEG", broken);
    Register("c.TEG", PlugIn("Gamma", 3));
    ASSERT_NO_FATAL_FAILURE(MakeList(100));

    const std::vector<std::string> order = FolderOrder();
    ASSERT_EQ(3u, order.size());
    std::map<int, RECT> entries = Entries();
    ASSERT_EQ(2u, entries.size());
    for (size_t k = 1; k <= order.size(); k++) {
        const bool valid = order[k - 1] != "b.TEG";
        ASSERT_EQ(valid ? 1u : 0u, entries.count((int)k)) << order[k - 1];
        if (!valid) continue;
        const RECT r = entries[(int)k];
        EXPECT_EQ(-1, r.left);
        EXPECT_EQ(-1 + 72 * ((int)k - 1), r.top);
        EXPECT_EQ(53, r.right - r.left);
        EXPECT_EQ(73, r.bottom - r.top);
    }
    // The range counts every file: three places of 72 below a client area
    // of 100.
    RECT client;
    GetClientRect(list_, &client);
    int low = -1, high = -1;
    GetScrollRange(list_, SB_VERT, &low, &high);
    EXPECT_EQ(0, low);
    EXPECT_EQ(3 * 72 - client.bottom - 1, high);
    EXPECT_EQ(2, (int)SendMessageA(gToolTips, TTM_GETTOOLCOUNT, 0, 0));

    // Sizing scans again: the old entries and their tool tips go first.
    SetWindowPos(list_, nullptr, 0, 0, 70, 500, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    EXPECT_EQ(2u, Entries().size());
    EXPECT_EQ(2, (int)SendMessageA(gToolTips, TTM_GETTOOLCOUNT, 0, 0));
    // A list taller than its entries does not scroll.
    GetScrollRange(list_, SB_VERT, &low, &high);
    EXPECT_EQ(0, high);
    EXPECT_TRUE(GetWindowLongA(list_, GWL_STYLE) & WS_VISIBLE);
}

// Every value the command line is built from stays inside the plug-in's
// folder; a registration that names nothing to show or start gets no entry.
TEST_F(PlugInListTest, ARegistrationNeedsAFolderIconProgramIdAndTypeInsideThePlugInFolder)
{
    ASSERT_NO_FATAL_FAILURE(MakeList(100));
    CreateDirectoryA(Path("\\Other").c_str(), nullptr);
    struct Case {
        const char* key;
        const char* value;     // null: the key is left out
        bool valid;
    } const cases[] = {
        { "ID", "7", true },
        { "PlugIn", "Tool Program.exe", true },    // a blank inside the name
        { "PlugIn", "tool.exe -quiet", true },     // refused when started: no such program
        { "Directory", nullptr, false },
        { "Image", nullptr, false },
        { "PlugIn", nullptr, false },
        { "ID", "0", false },
        { "Type", "-1", false },
        { "Directory", "..\\Other", false },
        { "Directory", "Alpha\\..\\..\\Other", false },
        { "Directory", "C:\\Other", false },
        { "Directory", "\\Other", false },
        { "Directory", "Missing", false },
        { "PlugIn", "..\\..\\Other\\tool.exe", false },
        { "PlugIn", "\\Windows\\notepad.exe", false },
        { "PlugIn", "tool.exe\" \"other.exe", false },
        { "PlugIn", "C:tool.exe", false },
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> keys = PlugIn("Alpha", 7);
        if (c.value) keys[c.key] = c.value;
        else keys.erase(c.key);
        ASSERT_NO_FATAL_FAILURE(Register("x.TEG", keys));
        HWND entry = ReadPlugInRegistration(list_, Path("\\PlugIns\\x.TEG").c_str(), 0, 1);
        EXPECT_EQ(c.valid, entry != nullptr) << c.key << "=" << (c.value ? c.value : "(none)");
        if (entry) DestroyWindow(entry);
    }
}

TEST_F(PlugInListTest, AClickStartsThePlugInFromTheProgramFolderWithItsExchangeFile)
{
    // A folder with a blank in its name cannot split the program's path.
    Register("tool.TEG", PlugIn("Tool Box", 12, "PlugInStandIn.EXE"));
    ASSERT_NO_FATAL_FAILURE(MakeList(200));
    AddPlugInBlobNode(Path("\\PlugIns\\tool.TEG").c_str());
    HWND entry = GetWindow(list_, GW_CHILD);
    ASSERT_NE(nullptr, entry);
    settings_->modified = 0;
    SendMessageA(entry, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    const std::string folder = Path("\\PlugIns\\Tool Box");
    const std::string line = testing_support::TakeRecordedCommandLine(folder);
    EXPECT_EQ("\"" + folder + "\\PlugInStandIn.EXE\" " + folder + "\\Data.TXF", line);
    const std::vector<uint8_t> cwd = testing_support::ReadFileBytes(folder + "\\StandIn.cwd");
    EXPECT_EQ(0, _stricmp(dir_.path().c_str(), std::string(cwd.begin(), cwd.end()).c_str()));
    EXPECT_EQ(1, settings_->modified);
}

// Without a data node for the plug-in's ID, or for a show-only
// registration, nothing is tried (so nothing is told).
TEST_F(PlugInListTest, WithoutDataOrForAShowOnlyRegistrationNothingIsStarted)
{
    HWND entry = nullptr;
    PlugInDescriptor* descriptor = nullptr;
    ASSERT_NO_FATAL_FAILURE(ListSketcher(&entry, &descriptor));
    {
        BoxAnswerer answerer;
        SendMessageA(entry, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
        EXPECT_EQ(0u, answerer.Count());
        EXPECT_EQ(1, settings_->modified);
    }
    AddPlugInBlobNode(Path("\\PlugIns\\a.TEG").c_str());
    BoxAnswerer answerer;
    descriptor->developerId = kPlugInShowOnlyDeveloper;
    LaunchPlugIn(descriptor, entry);
    EXPECT_EQ(0u, answerer.Count());
}

// The window the user works in is the active one: the suite has the desktop
// to itself, as no other test's window may take the activation meanwhile.
class PlugInListDesktop : public PlugInListTest {};

// A program that cannot be started is told, by name, in a box that belongs
// to the window the user works in.
TEST_F(PlugInListDesktop, AFailureIsToldInABoxOwnedByTheActiveWindow)
{
    HWND entry = nullptr;
    PlugInDescriptor* descriptor = nullptr;
    ASSERT_NO_FATAL_FAILURE(ListSketcher(&entry, &descriptor));
    AddPlugInBlobNode(Path("\\PlugIns\\a.TEG").c_str());
    {
        BoxAnswerer answerer;
        ShowWindow(parent_, SW_SHOW);
        SetForegroundWindow(parent_);
        ASSERT_TRUE(testing_support::PumpUntil([&] { return GetActiveWindow() == parent_; }))
            << "the window did not become the active one";
        LaunchPlugIn(descriptor, entry);
        ASSERT_EQ(1u, answerer.Count());
        EXPECT_EQ(parent_, answerer.Boxes()[0].owner);
        EXPECT_EQ("Sketcher Cannot Open", answerer.Boxes()[0].caption);
        EXPECT_EQ("An error was detected while opening the Plug-In:  Sketcher\n\nPlease make sure "
                  "this Plug-In was properly installed and enough memory is available.",
                  answerer.Boxes()[0].text);
    }
}

TEST_F(PlugInListTest, TheDesignKeepsOneDataNodePerRegistrationAndFilesBlocksByKey)
{
    Register("a.TEG", PlugIn("Alpha", 21));
    Register("b.TEG", PlugIn("Beta", 22));
    ScanPlugInBlobKeys();
    std::vector<int32_t> keys;
    for (PlugInBlob* n = design_->plugInData; n; n = n->next) keys.push_back(n->key);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ((std::vector<int32_t>{ 21, 22 }), keys);
    // A list that exists is not scanned again.
    ScanPlugInBlobKeys();
    int nodes = 0;
    for (PlugInBlob* n = design_->plugInData; n; n = n->next) nodes++;
    EXPECT_EQ(2, nodes);

    void* block = malloc(4);
    memcpy(block, "data", 4);
    StorePlugInBlob(block, 4, 22);
    void* stray = malloc(4);
    StorePlugInBlob(stray, 4, 99);    // no node: the block stays the caller's
    free(stray);
    for (PlugInBlob* n = design_->plugInData; n; n = n->next) {
        if (n->key == 22) {
            EXPECT_EQ(block, n->data);
        }
    }
    FreePlugInBlobs();
    EXPECT_EQ(nullptr, design_->plugInData);
}

}  // namespace
