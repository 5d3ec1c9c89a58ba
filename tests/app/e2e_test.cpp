// The real programs, started as the host starts them: Sheetwright with an
// exchange file, ended by the Exit command, and Sheetpress.
#include "sample_exchange.h"
#include "support/gui.h"
#include "support/screen_image.h"
#include "support/started_program.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::BoxAnswerer;
using testing_support::MessageListener;
using testing_support::ProgramPath;
using testing_support::PumpUntil;
using testing_support::ShownBox;
using testing_support::StartedProgram;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

const DWORD kStartTimeout = testing_support::kProgramStartTimeout;

const char kCaption[] = "Talvo! Sheetwright";
const char kNoExchangeFile[] =
    "The Plug-In Exchange file could not be opened, so an empty layout sheet is shown.";
const char kNoHostToUpdate[] =
    "The layout sheet was changed, but no design was handed over by Talvo! Domicad, so the "
    "changes cannot be kept.  Close the layout sheet anyway?";

// Starts Sheetwright in `folder` with `arguments`, answers its boxes with
// `button`, and waits until the first, the start-up notice, was answered.
// The frame, or null.
HWND StartUntilNotice(StartedProgram* sheetwright, const std::string& arguments,
                      const std::string& folder, int button)
{
    if (!sheetwright->Start(ProgramPath("Sheetwright.exe"), arguments, folder)) return nullptr;
    sheetwright->AnswerBoxes(button);
    if (!sheetwright->Answerer().WaitForBoxes(1, kStartTimeout)) return nullptr;
    return sheetwright->Find("FrameClass");
}

int ReadRescueState(const std::string& prefsPath)
{
    return (int)GetPrivateProfileIntA("State", "Rescue", 12345, prefsPath.c_str());
}

UINT HostMessage(const char* prefix, int32_t number)
{
    char name[96];
    snprintf(name, sizeof(name), "%s%ld", prefix, (long)number);
    return RegisterWindowMessageA(name);
}

std::string Describe(const std::vector<ShownBox>& boxes)
{
    std::string text;
    for (const ShownBox& box : boxes) text += "[" + box.caption + ": " + box.text + "] ";
    return text;
}

// The host's folder with its plug-in folder, and at `exchangePath` the
// sample house as the host hands it over: its header names the exchange
// number and the host's folder.
void WriteHostAndExchange(const std::string& host, int32_t number,
                          const std::string& exchangePath)
{
    ASSERT_TRUE(CreateDirectoryA(host.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((host + "\\Plugins").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((host + "\\Plugins\\Sheetwright").c_str(), nullptr));
    sample_exchange::Options options;
    options.version = 10000;
    options.number = number;
    options.hostDirectory = host;
    ASSERT_TRUE(WriteFileBytes(exchangePath, sample_exchange::SampleHouse(options)));
}

// The frame is the foreground window and holds the keyboard focus, itself
// or one of its windows.
bool FocusInFrame(HWND frame)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(frame, nullptr), &info)) return false;
    return GetForegroundWindow() == frame && info.hwndFocus
        && (info.hwndFocus == frame || IsChild(frame, info.hwndFocus));
}

bool PressKey(WORD key)
{
    INPUT keys[2] = {};
    for (int i = 0; i < 2; i++) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = key;
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return SendInput(2, keys, sizeof(INPUT)) == 2;
}

// Sheetwright, started by the host with an exchange file whose header names
// the exchange number and the host's folder, runs until Exit (command 1):
// it records a clean exit in the host's plug-in folder and tells the host
// that it closed without an update.
TEST(EndToEnd, SheetwrightStartsWithTheExchangeFileAndExitsCleanly)
{
    TempDir root;
    ASSERT_FALSE(root.path().empty());
    std::string host = root.file("Host");
    std::string program = root.file("Program");
    const int32_t number = 70000 + (int32_t)(GetCurrentProcessId() % 20000);
    std::string exchangePath = root.file("Data.TXF");
    ASSERT_NO_FATAL_FAILURE(WriteHostAndExchange(host, number, exchangePath));
    // The plug-in's folder of undo snapshots, as the host installs it.
    ASSERT_TRUE(CreateDirectoryA((host + "\\Plugins\\Sheetwright\\Data").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(program.c_str(), nullptr));
    std::string prefs = host + "\\Plugins\\Sheetwright\\T!PREFS.INI";
    ASSERT_TRUE(WritePrivateProfileStringA("State", "Rescue", "7", prefs.c_str()));

    MessageListener listener;
    const UINT open = HostMessage("PLUGIN NOTIFY OPEN #", number);
    const UINT noUpdate = HostMessage("PLUGIN NOTIFY CLOSING NO UPDATE #", number);
    const UINT update = HostMessage("PLUGIN NOTIFY CLOSING UPDATE #", number);
    listener.Listen(open);
    listener.Listen(noUpdate);
    listener.Listen(update);

    StartedProgram sheetwright;
    ASSERT_TRUE(sheetwright.Start(ProgramPath("Sheetwright.exe"), "\"" + exchangePath + "\"",
                                  program))
        << ProgramPath("Sheetwright.exe");
    sheetwright.AnswerBoxes(IDNO);

    // Reading the exchange file ends with the open message to the host; the
    // frame is shown before the file is read.
    ASSERT_TRUE(listener.WaitFor(open, kStartTimeout)) << "no open message";
    HWND frame = sheetwright.Find("FrameClass");
    ASSERT_NE(nullptr, frame);
    // The title of a maximised design window follows the frame's own: the
    // host named no design, so it is untitled, and the program's name
    // shows once.
    const std::string caption = testing_support::WindowText(frame);
    EXPECT_TRUE(caption == kCaption || caption == std::string(kCaption) + " - [Untitled]")
        << caption;
    // The help control (and the OLE it brings) waits for the first request.
    EXPECT_FALSE(sheetwright.HasLoaded("hhctrl.ocx"));
    EXPECT_TRUE(sheetwright.HasLoaded("user32.dll"));

    // Whatever else start-up had to say would come before the Exit posted
    // now, and every box up to the program's end is kept.
    PostMessageA(frame, WM_COMMAND, 1, 0);
    ASSERT_TRUE(sheetwright.WaitForEnd()) << "Sheetwright did not end after Exit";
    EXPECT_EQ(0u, sheetwright.ExitCode());
    // The design was read without a word, and nothing was changed.
    std::vector<ShownBox> boxes = sheetwright.Answerer().Boxes();
    EXPECT_EQ(0u, boxes.size()) << Describe(boxes);

    // The closing message was posted before the program ended.
    EXPECT_TRUE(listener.WaitFor(noUpdate)) << "no closing message for exchange number " << number;
    ASSERT_TRUE(listener.Settle());
    EXPECT_EQ(1, listener.Count(noUpdate));
    EXPECT_FALSE(listener.Got(update));
    // The clean exit is recorded in the plug-in folder of the host's
    // directory, which the exchange file's header named.
    EXPECT_EQ(-1, ReadRescueState(prefs));
}

// Started without an exchange file, the program shows an empty sheet. A
// changed sheet then has no host to go back to: closing asks whether it may
// go, writes no exchange file, and the next start finds nothing damaged.
TEST(EndToEnd, WithoutAHostNothingIsWrittenBack)
{
    TempDir root;
    ASSERT_FALSE(root.path().empty());
    const std::string exchange = root.file("Plugins\\Sheetwright\\Data.TXF");
    for (int start = 1; start <= 2; start++) {
        SCOPED_TRACE(start);
        StartedProgram sheetwright;
        HWND frame = StartUntilNotice(&sheetwright, "", root.path(), IDYES);
        ASSERT_NE(nullptr, frame) << "no start-up notice";
        // The folder of the undo snapshots is there from the start.
        EXPECT_TRUE(testing_support::FileExists(root.file("Plugins\\Sheetwright\\Data")));

        if (start == 1) {
            // A wheel step zooms the design; the New that follows stores an
            // undo step of a sheet whose settings changed.
            RECT area;
            GetWindowRect(frame, &area);
            PostMessageA(frame, WM_MOUSEWHEEL, MAKEWPARAM(0, 120),
                         MAKELPARAM((area.left + area.right) / 2, (area.top + area.bottom) / 2));
            PostMessageA(frame, WM_COMMAND, 8203, 0);
        }
        PostMessageA(frame, WM_COMMAND, 1, 0);
        ASSERT_TRUE(sheetwright.WaitForEnd()) << "Sheetwright did not end after Exit";
        EXPECT_EQ(0u, sheetwright.ExitCode());

        std::vector<ShownBox> boxes = sheetwright.Answerer().Boxes();
        std::vector<std::string> texts;
        for (const ShownBox& box : boxes) texts.push_back(box.text);
        std::vector<std::string> expected = { kNoExchangeFile };
        if (start == 1) expected.push_back(kNoHostToUpdate);
        EXPECT_EQ(expected, texts) << Describe(boxes);
        EXPECT_FALSE(testing_support::FileExists(exchange));
    }
}

// After the start-up notice is answered, keys typed on the keyboard reach
// the frame: Ctrl+Q ends the program.
TEST(EndToEndDesktop, KeysReachTheFrameOnceTheStartupNoticeIsAnswered)
{
    TempDir root;
    ASSERT_FALSE(root.path().empty());
    StartedProgram sheetwright;
    HWND frame = StartUntilNotice(&sheetwright, "", root.path(), IDOK);
    ASSERT_NE(nullptr, frame) << "no start-up notice";

    // Nothing but the answer gives the frame the activation and the focus.
    ASSERT_TRUE(PumpUntil([&] { return FocusInFrame(frame); }))
        << "the frame did not get the focus back";

    INPUT keys[4] = {};
    const WORD sequence[4][2] = { { VK_CONTROL, 0 }, { 'Q', 0 }, { 'Q', KEYEVENTF_KEYUP },
                                  { VK_CONTROL, KEYEVENTF_KEYUP } };
    for (int i = 0; i < 4; i++) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = sequence[i][0];
        keys[i].ki.dwFlags = sequence[i][1];
    }
    ASSERT_EQ(4u, SendInput(4, keys, sizeof(INPUT)));
    EXPECT_TRUE(sheetwright.WaitForEnd()) << "Ctrl+Q did not reach the frame";
    EXPECT_EQ(0u, sheetwright.ExitCode());
    std::vector<ShownBox> boxes = sheetwright.Answerer().Boxes();
    ASSERT_EQ(1u, boxes.size()) << Describe(boxes);
    EXPECT_EQ(kNoExchangeFile, boxes[0].text);
}

// Starts Sheetwright as the host does, on the sample house in `root`, with
// the pointer away from where the frame appears (it would light what it
// rests on), and waits until the design is read. The frame, or null.
HWND StartOnHostExchange(StartedProgram* sheetwright, const TempDir& root)
{
    const std::string host = root.file("Host");
    const int32_t number = 70000 + (int32_t)(GetCurrentProcessId() % 20000);
    const std::string exchangePath = root.file("Data.TXF");
    WriteHostAndExchange(host, number, exchangePath);
    if (testing::Test::HasFatalFailure()) return nullptr;
    MessageListener listener;
    const UINT open = HostMessage("PLUGIN NOTIFY OPEN #", number);
    listener.Listen(open);
    if (!SetCursorPos(0, 0)) return nullptr;
    if (!sheetwright->Start(ProgramPath("Sheetwright.exe"), "\"" + exchangePath + "\"",
                            root.path()))
        return nullptr;
    sheetwright->AnswerBoxes(IDNO);
    if (!listener.WaitFor(open, kStartTimeout)) return nullptr;
    return sheetwright->Find("FrameClass");
}

// The common controls (the tooltips' module) are no part of the first
// window: the program loads them when the mouse first reaches a window
// with a tooltip.
TEST(EndToEndDesktop, CommonControlsLoadWhenTheMouseFirstReachesATooltip)
{
    TempDir root;
    ASSERT_FALSE(root.path().empty());
    StartedProgram sheetwright;
    HWND frame = StartOnHostExchange(&sheetwright, root);
    ASSERT_NE(nullptr, frame) << "the design was not read";
    EXPECT_FALSE(sheetwright.HasLoaded("comctl32.dll"));

    // The pointer resting on a tool button (Zoom) brings them.
    struct Search {
        HWND found;
    } search = { nullptr };
    EnumChildWindows(
        frame,
        [](HWND child, LPARAM data) -> BOOL {
            char name[64] = "";
            GetClassNameA(child, name, sizeof name);
            if (GetDlgCtrlID(child) != 216 || strcmp(name, "ToolPaneClass") != 0
                || !IsWindowVisible(child))
                return TRUE;
            ((Search*)data)->found = child;
            return FALSE;
        },
        (LPARAM)&search);
    ASSERT_NE(nullptr, search.found) << "no Zoom button";
    RECT button;
    ASSERT_TRUE(GetWindowRect(search.found, &button));
    const POINT middle = { (button.left + button.right) / 2, (button.top + button.bottom) / 2 };
    EXPECT_TRUE(PumpUntil([&] {
        SetCursorPos(middle.x, middle.y + 1);
        SetCursorPos(middle.x, middle.y);
        return sheetwright.HasLoaded("comctl32.dll");
    })) << "resting on a tool button did not bring the common controls";

    PostMessageA(frame, WM_COMMAND, 1, 0);
    ASSERT_TRUE(sheetwright.WaitForEnd()) << "Sheetwright did not end after Exit";
    EXPECT_EQ(0u, sheetwright.ExitCode());
    std::vector<ShownBox> boxes = sheetwright.Answerer().Boxes();
    EXPECT_EQ(0u, boxes.size()) << Describe(boxes);
}

// Answers a message of the program's thread: what was posted or sent to it
// before, its paints included once the queue is empty, is done.
bool ProgramIdle(HWND frame)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result)) return false;
    Sleep(300);
    return SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result) != 0;
}

// The frame comes up active, its caption and its menu bar (with the design
// window's buttons) drawn as they are drawn again on request: the first
// appearance leaves nothing undrawn or in the inactive colours.
TEST(EndToEndDesktop, FrameAppearsWithItsCaptionAndMenuBarDrawnActive)
{
    TempDir root;
    ASSERT_FALSE(root.path().empty());
    StartedProgram sheetwright;
    HWND frame = StartOnHostExchange(&sheetwright, root);
    ASSERT_NE(nullptr, frame) << "the design was not read";
    ASSERT_TRUE(PumpUntil([&] { return FocusInFrame(frame); })) << "the frame is not active";
    ASSERT_TRUE(ProgramIdle(frame));

    // The strip above the client area: the caption and the menu bar.
    RECT window;
    ASSERT_TRUE(GetWindowRect(frame, &window));
    POINT clientTop = { 0, 0 };
    ASSERT_TRUE(ClientToScreen(frame, &clientTop));
    const RECT strip = { window.left, window.top, window.right, clientTop.y };
    const int width = strip.right - strip.left, height = strip.bottom - strip.top;
    ASSERT_GT(height, GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) / 2);
    testing_support::ScreenImage image;
    ASSERT_TRUE(image.CaptureScreen(strip));
    const std::vector<uint32_t> first = image.pixels();

    // Its caption in the active colour: the caption's gradient starts with
    // it beside the icon.
    const COLORREF active = GetSysColor(COLOR_ACTIVECAPTION);
    int activePixels = 0;
    for (uint32_t v : first) {
        const int r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
        if (abs(r - GetRValue(active)) <= 12 && abs(g - GetGValue(active)) <= 12
            && abs(b - GetBValue(active)) <= 12)
            activePixels++;
    }
    EXPECT_GT(activePixels, 100) << "the caption is not drawn in the active colour";

    RedrawWindow(frame, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    ASSERT_TRUE(ProgramIdle(frame));
    ASSERT_TRUE(image.CaptureScreen(strip));
    const std::vector<uint32_t>& again = image.pixels();
    ASSERT_EQ(first.size(), again.size());
    int differing = 0, firstRow = -1;
    for (size_t i = 0; i < first.size(); i++)
        if ((first[i] & 0xFFFFFF) != (again[i] & 0xFFFFFF)) {
            if (firstRow < 0) firstRow = (int)(i / width);
            differing++;
        }
    EXPECT_EQ(0, differing) << "the caption and menu bar as first shown differ from their "
                               "redrawn look, from row "
                            << firstRow << " of " << height;

    PostMessageA(frame, WM_COMMAND, 1, 0);
    ASSERT_TRUE(sheetwright.WaitForEnd()) << "Sheetwright did not end after Exit";
    EXPECT_EQ(0u, sheetwright.ExitCode());
    std::vector<ShownBox> boxes = sheetwright.Answerer().Boxes();
    EXPECT_EQ(0u, boxes.size()) << Describe(boxes);
}

// F1 opens the help file of the program's plug-in folder in the HTML Help
// window, which takes its title from the file, and Help, Index... opens the
// same file: no box tells of a help file that could not be opened.
TEST(EndToEndDesktop, F1AndHelpIndexOpenTheProgramsHelpFile)
{
    TempDir root;
    ASSERT_FALSE(root.path().empty());
    // The folder the program starts in plays its program folder, with the
    // build's help file in its plug-in folder.
    ASSERT_TRUE(CreateDirectoryA(root.file("PlugIns").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(root.file("PlugIns\\Sheetwright").c_str(), nullptr));
    ASSERT_TRUE(CopyFileA(ProgramPath("PlugIns\\Sheetwright\\Layout.chm").c_str(),
                          root.file("PlugIns\\Sheetwright\\Layout.chm").c_str(), TRUE));
    StartedProgram sheetwright;
    HWND frame = StartUntilNotice(&sheetwright, "", root.path(), IDOK);
    ASSERT_NE(nullptr, frame) << "no start-up notice";
    ASSERT_TRUE(PumpUntil([&] { return FocusInFrame(frame); }))
        << "the frame did not get the focus back";

    ASSERT_TRUE(PressKey(VK_F1));
    HWND help = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (help = sheetwright.Find("HH Parent")) != nullptr; },
                          kStartTimeout))
        << "F1 opened no help window; boxes: " << Describe(sheetwright.Answerer().Boxes());
    EXPECT_EQ("Sheetwright Help", testing_support::WindowText(help));
    // Its contents tab lists the file's table of contents.
    HWND contents = nullptr;
    EXPECT_TRUE(PumpUntil([&] {
        contents = nullptr;
        EnumChildWindows(
            help,
            [](HWND child, LPARAM found) -> BOOL {
                char name[64] = "";
                GetClassNameA(child, name, sizeof name);
                if (strcmp(name, "SysTreeView32") != 0) return TRUE;
                *(HWND*)found = child;
                return FALSE;
            },
            (LPARAM)&contents);
        return contents && SendMessageA(contents, TVM_GETCOUNT, 0, 0) >= 8;
    })) << "the help window shows no table of contents";

    PostMessageA(frame, WM_COMMAND, 5218, 0);
    PostMessageA(frame, WM_COMMAND, 1, 0);
    ASSERT_TRUE(sheetwright.WaitForEnd()) << "Sheetwright did not end after Exit";
    EXPECT_EQ(0u, sheetwright.ExitCode());
    std::vector<ShownBox> boxes = sheetwright.Answerer().Boxes();
    ASSERT_EQ(1u, boxes.size()) << Describe(boxes);
    EXPECT_EQ(kNoExchangeFile, boxes[0].text);
}

}  // namespace
