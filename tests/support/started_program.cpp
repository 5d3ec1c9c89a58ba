/*
 * Starts one program and watches it from outside through its process handle and id. Start fills
 * info_, which the other methods rely on, so it comes first. The three window queries share one
 * enumeration that both keeps the first matching top-level window and counts all matches, and they
 * differ in the visibility filter and in which result they return.
 */
#include "support/started_program.h"

// Must stand before psapi.h: version 2 maps its functions to the ones kernel32 exports, so
// psapi.lib isn't needed.
#define PSAPI_VERSION 2
#include <psapi.h>

#include <cstring>
#include <vector>

namespace testing_support {

namespace {

// With visibleOnly false, hidden windows match as well. The count covers top-level and child
// windows, while found is only ever a top-level one.
struct WindowSearch {
    DWORD process;
    const char* className;
    bool visibleOnly;
    HWND found;
    int count;
};

bool Matches(HWND window, const WindowSearch* search)
{
    char className[64] = "";
    GetClassNameA(window, className, sizeof(className));
    return strcmp(className, search->className) == 0
        && (!search->visibleOnly || IsWindowVisible(window));
}

// Leaves found alone, so Find and FindAny never return a child window.
BOOL CALLBACK CountChild(HWND window, LPARAM lParam)
{
    WindowSearch* search = (WindowSearch*)lParam;
    if (Matches(window, search)) search->count++;
    return TRUE;
}

BOOL CALLBACK VisitTopLevel(HWND window, LPARAM lParam)
{
    WindowSearch* search = (WindowSearch*)lParam;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->process) return TRUE;
    if (Matches(window, search)) {
        search->count++;
        // Keeps the first match but goes on enumerating, because the count needs every window.
        if (!search->found) search->found = window;
    }
    EnumChildWindows(window, CountChild, lParam);
    return TRUE;
}

}  // namespace

StartedProgram::~StartedProgram()
{
    // A program that did not end within the test's bounds is ended here.
    if (info_.hProcess) {
        if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(info_.hProcess, 99);
        // Termination is asynchronous, so the handle is waited on before it is closed.
        WaitForSingleObject(info_.hProcess, 5000);
        CloseHandle(info_.hProcess);
        CloseHandle(info_.hThread);
    }
}

bool StartedProgram::Start(const std::string& program, const std::string& arguments,
                           const std::string& directory)
{
    // The quotes keep a path with blanks in one piece: p.exe with arguments -a becomes "p.exe" -a.
    std::string commandLine = "\"" + program + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    return CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          directory.c_str(), &startup, &info_) != 0;
}

void StartedProgram::AnswerBoxes(int button)
{
    // The answerer is tied to the process id, so the program must have been started before.
    answerer_.reset(new BoxAnswerer(button, nullptr, info_.dwProcessId));
}

bool StartedProgram::HasLoaded(const char* name) const
{
    HMODULE modules[512];
    DWORD bytes = 0;
    // This can also fail while the program is still loading, so false may only mean not yet.
    if (!EnumProcessModules(info_.hProcess, modules, sizeof modules, &bytes)) return false;
    // The byte count is what the full list needs, which may exceed the array: 600 modules would be
    // reported, but only the first 512 were stored.
    for (DWORD i = 0; i < bytes / sizeof(HMODULE) && i < 512; i++) {
        char base[MAX_PATH] = "";
        if (GetModuleBaseNameA(info_.hProcess, modules[i], base, sizeof base)
            && _stricmp(base, name) == 0)
            return true;
    }
    return false;
}

HWND StartedProgram::Find(const char* className) const
{
    WindowSearch search = { info_.dwProcessId, className, true, nullptr, 0 };
    EnumWindows(VisitTopLevel, (LPARAM)&search);
    return search.found;
}

HWND StartedProgram::FindAny(const char* className) const
{
    WindowSearch search = { info_.dwProcessId, className, false, nullptr, 0 };
    EnumWindows(VisitTopLevel, (LPARAM)&search);
    return search.found;
}

int StartedProgram::CountWindows(const char* className) const
{
    WindowSearch search = { info_.dwProcessId, className, false, nullptr, 0 };
    EnumWindows(VisitTopLevel, (LPARAM)&search);
    return search.count;
}

bool StartedProgram::Ended() const
{
    // A zero timeout only polls, which lets WaitForEnd dispatch messages between checks.
    return WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0;
}

bool StartedProgram::WaitForEnd(DWORD timeout) const
{
    return PumpUntil([this] { return Ended(); }, timeout);
}

DWORD StartedProgram::ExitCode() const
{
    // Meaningful once Ended is true; before that the code is STILL_ACTIVE (259).
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

}  // namespace testing_support
