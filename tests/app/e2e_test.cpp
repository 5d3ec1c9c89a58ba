// The real programs, started as the host starts them: Sheetwright with an
// exchange file, ended by the Exit command, and Sheetpress.
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;
using testing_support::WriteFileBytes;

const DWORD kStartTimeout = 30000;   // a cold Wine may take a while
const DWORD kEndTimeout = 20000;
// Start-up counts as done when the program has shown nothing new this long.
const DWORD kQuietTime = 2000;

// The build folder as a Windows path (Wine maps the Unix root to Z:).
std::string ProgramPath(const char* name)
{
    std::string path = std::string(SHEET_BINARY_DIR) + "/" + name;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path[0] == '\\' ? "Z:" + path : path;
}

// ---- a listener for the host's messages -------------------------------------------

UINT gListenFor[2] = {};
bool gHeard[2] = {};

LRESULT CALLBACK ListenerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    for (int i = 0; i < 2; i++)
        if (gListenFor[i] && message == gListenFor[i]) gHeard[i] = true;
    return DefWindowProcA(window, message, wParam, lParam);
}

void Pump()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// ---- the started program ----------------------------------------------------------

struct WindowSearch {
    DWORD process;
    const char* className;
    HWND found;
};

BOOL CALLBACK FindProcessWindow(HWND window, LPARAM lParam)
{
    WindowSearch* search = (WindowSearch*)lParam;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char className[64] = "";
    GetClassNameA(window, className, sizeof(className));
    if (process != search->process || strcmp(className, search->className) != 0) return TRUE;
    if (!IsWindowVisible(window)) return TRUE;
    search->found = window;
    return FALSE;
}

class StartedProgram {
public:
    ~StartedProgram()
    {
        // A program that did not end within the test's bounds is ended here.
        if (info_.hProcess) {
            if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(info_.hProcess, 99);
            WaitForSingleObject(info_.hProcess, 5000);
            CloseHandle(info_.hProcess);
            CloseHandle(info_.hThread);
        }
    }
    bool Start(const std::string& program, const std::string& arguments,
               const std::string& directory)
    {
        std::string commandLine = "\"" + program + "\" " + arguments;
        std::vector<char> line(commandLine.begin(), commandLine.end());
        line.push_back('\0');
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        return CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              directory.c_str(), &startup, &info_) != 0;
    }
    HWND Find(const char* className) const
    {
        WindowSearch search = { info_.dwProcessId, className, nullptr };
        EnumWindows(FindProcessWindow, (LPARAM)&search);
        return search.found;
    }
    bool Ended() const { return WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0; }
    DWORD ExitCode() const
    {
        DWORD code = 0;
        GetExitCodeProcess(info_.hProcess, &code);
        return code;
    }
    // Answers a message box of the program: No where it asks, else OK.
    // Returns its caption, or "" when no new box is up.
    std::string AnswerBox() const
    {
        HWND box = Find("#32770");
        if (!box || box == answered_) return "";
        answered_ = box;
        char caption[128] = "";
        GetWindowTextA(box, caption, sizeof(caption));
        int button = GetDlgItem(box, IDNO) ? IDNO : IDOK;
        PostMessageA(box, WM_COMMAND, (WPARAM)button, 0);
        return caption[0] ? caption : "(untitled)";
    }
    // Waits for the program to end, answering its message boxes and
    // receiving broadcasts; false on timeout.
    bool WaitForEnd(DWORD timeout, std::vector<std::string>* boxes) const
    {
        DWORD start = GetTickCount();
        while (GetTickCount() - start < timeout) {
            Pump();
            if (Ended()) return true;
            std::string caption = AnswerBox();
            if (!caption.empty() && boxes) boxes->push_back(caption);
            MsgWaitForMultipleObjects(1, &info_.hProcess, FALSE, 50, QS_ALLINPUT);
        }
        return false;
    }

private:
    PROCESS_INFORMATION info_ = {};
    mutable HWND answered_ = nullptr;
};

void AppendLong(std::vector<uint8_t>* bytes, int32_t value)
{
    for (int i = 0; i < 4; i++) bytes->push_back((uint8_t)((uint32_t)value >> (8 * i)));
}

int ReadRescueState(const std::string& prefsPath)
{
    return (int)GetPrivateProfileIntA("State", "Rescue", 12345, prefsPath.c_str());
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
    ASSERT_TRUE(CreateDirectoryA(host.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((host + "\\Plugins").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((host + "\\Plugins\\Sheetwright").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(program.c_str(), nullptr));
    std::string prefs = host + "\\Plugins\\Sheetwright\\T!PREFS.INI";
    ASSERT_TRUE(WritePrivateProfileStringA("State", "Rescue", "7", prefs.c_str()));

    // The header of the exchange file: number, version 10000, the header
    // word, the host's folder and an empty second text.
    const int32_t number = 70000 + (int32_t)(GetCurrentProcessId() % 20000);
    std::vector<uint8_t> exchange;
    AppendLong(&exchange, number);
    AppendLong(&exchange, 10000);
    exchange.push_back(2);
    exchange.push_back(0);
    AppendLong(&exchange, (int32_t)host.size());
    exchange.insert(exchange.end(), host.begin(), host.end());
    AppendLong(&exchange, 0);
    std::string exchangePath = root.file("Data.TXF");
    ASSERT_TRUE(WriteFileBytes(exchangePath, exchange));

    char name[96];
    snprintf(name, sizeof(name), "PLUGIN NOTIFY CLOSING NO UPDATE #%ld", (long)number);
    gListenFor[0] = RegisterWindowMessageA(name);
    snprintf(name, sizeof(name), "PLUGIN NOTIFY CLOSING UPDATE #%ld", (long)number);
    gListenFor[1] = RegisterWindowMessageA(name);
    gHeard[0] = gHeard[1] = false;
    WNDCLASSA listenerClass = {};
    listenerClass.lpfnWndProc = ListenerProc;
    listenerClass.hInstance = GetModuleHandleA(nullptr);
    listenerClass.lpszClassName = "EndToEndHostListener";
    RegisterClassA(&listenerClass);
    HWND listener = CreateWindowExA(0, "EndToEndHostListener", "host", WS_OVERLAPPED, 0, 0, 10,
                                    10, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, listener);

    StartedProgram sheetwright;
    ASSERT_TRUE(sheetwright.Start(ProgramPath("Sheetwright.exe"), "\"" + exchangePath + "\"",
                                  program))
        << ProgramPath("Sheetwright.exe");

    // Start-up ends in the message loop: the frame is shown before the
    // exchange file is read, and whatever the program has to say while it
    // reads the file is answered, until nothing more has come for a while.
    HWND frame = nullptr;
    DWORD start = GetTickCount(), quietSince = GetTickCount();
    std::vector<std::string> boxes;
    while (GetTickCount() - start < kStartTimeout && !sheetwright.Ended()) {
        Pump();
        std::string caption = sheetwright.AnswerBox();
        if (!caption.empty()) {
            boxes.push_back(caption);
            quietSince = GetTickCount();
        }
        if (!frame) {
            frame = sheetwright.Find("FrameClass");
            quietSince = GetTickCount();
        }
        if (frame && GetTickCount() - quietSince > kQuietTime) break;
        Sleep(20);
    }
    ASSERT_NE(nullptr, frame) << "no frame window within the start-up time";
    // The title of a maximised design window may follow the frame's own.
    char caption[64] = "";
    GetWindowTextA(frame, caption, sizeof(caption));
    EXPECT_EQ(0, strncmp(caption, "Talvo! Sheetwright", 18)) << caption;
    for (const std::string& box : boxes) EXPECT_EQ("Talvo! Sheetwright", box);

    PostMessageA(frame, WM_COMMAND, 1, 0);
    std::vector<std::string> closingBoxes;
    ASSERT_TRUE(sheetwright.WaitForEnd(kEndTimeout, &closingBoxes))
        << "Sheetwright did not end after Exit";
    EXPECT_TRUE(closingBoxes.empty()) << closingBoxes.front();
    EXPECT_EQ(0u, sheetwright.ExitCode());

    // The broadcast was posted before the program ended.
    DWORD heardBy = GetTickCount();
    while (!gHeard[0] && GetTickCount() - heardBy < 5000) {
        Pump();
        Sleep(10);
    }
    EXPECT_TRUE(gHeard[0]) << "no closing message for exchange number " << number;
    EXPECT_FALSE(gHeard[1]);
    // The clean exit is recorded in the plug-in folder of the host's
    // directory, which the exchange file's header named.
    EXPECT_EQ(-1, ReadRescueState(prefs));
    DestroyWindow(listener);
}

// The print manager cannot print yet: it says so and ends by itself.
TEST(EndToEnd, SheetpressSaysItHasNothingToPrintAndEnds)
{
    TempDir root;
    ASSERT_FALSE(root.path().empty());
    StartedProgram sheetpress;
    std::string handOver = root.file("PRINT.TMP") + "\x02";
    ASSERT_TRUE(sheetpress.Start(ProgramPath("Sheetpress.exe"), handOver, root.path()));
    std::vector<std::string> boxes;
    ASSERT_TRUE(sheetpress.WaitForEnd(kStartTimeout, &boxes)) << "Sheetpress did not end";
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Talvo! Sheetpress", boxes[0]);
    EXPECT_EQ(0u, sheetpress.ExitCode());
}

}  // namespace
