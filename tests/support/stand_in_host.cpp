/*
 * Plays the host for one program under test and keeps what the two sides share: folders, exchange
 * file, message ids and process handles. WriteExchangeFile has to run before Start, because it
 * creates the file named on the command line and registers the messages that WaitFor and Count
 * look up. The window searches go by the process id that Start stored, so they see the latest
 * program started. The destructor ends that program if it is still running.
 */
#include "support/stand_in_host.h"
#include "support/testing.h"

#include <cstdio>

namespace testing_support {

namespace {

// Travels through the LPARAM of the enumeration callbacks. The found field stays null until a
// window matches, and the Find methods return it as it is.
struct ChildSearch {
    DWORD process;
    const char* className;
    HWND found;
};

bool IsWindowOf(HWND window, const ChildSearch* search)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    return process == search->process && strcmp(className, search->className) == 0
        && IsWindowVisible(window);
}

// EnumChildWindows goes down into grandchildren by itself, so no recursion is needed here;
// returning FALSE stops it at the first match.
BOOL CALLBACK FindChild(HWND window, LPARAM lParam)
{
    ChildSearch* search = (ChildSearch*)lParam;
    if (!IsWindowOf(window, search)) return TRUE;
    search->found = window;
    return FALSE;
}

BOOL CALLBACK FindTopLevel(HWND window, LPARAM lParam)
{
    ChildSearch* search = (ChildSearch*)lParam;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->process) return TRUE;
    if (search->found) return FALSE;
    EnumChildWindows(window, FindChild, lParam);
    // The result of the inner enumeration isn't used: found tells whether the outer one should
    // stop too.
    return search->found ? FALSE : TRUE;
}

BOOL CALLBACK FindOwnTopLevel(HWND window, LPARAM lParam)
{
    ChildSearch* search = (ChildSearch*)lParam;
    if (!IsWindowOf(window, search)) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

// The number lies between 50000 and 89999: process 41234 gives 50000 + 1234 = 51234. Hosts made in
// the same process share it, and so share their message names.
StandInHost::StandInHost(const std::string& root)
    : host_(root + "\\Host"), program_(root + "\\Program"),
      exchange_(root + "\\Host\\Plugins\\Sheetwright\\Data.TXF"),
      number_(50000 + (int32_t)(GetCurrentProcessId() % 40000))
{
    // CreateDirectoryA makes one level at a time, so parents come before children and root itself
    // must exist. Results are ignored, so folders that are already there do no harm.
    CreateDirectoryA(host_.c_str(), nullptr);
    CreateDirectoryA((host_ + "\\Plugins").c_str(), nullptr);
    CreateDirectoryA((host_ + "\\Plugins\\Sheetwright").c_str(), nullptr);
    // The plug-in's folder of undo snapshots, as the host installs it.
    CreateDirectoryA((host_ + "\\Plugins\\Sheetwright\\Data").c_str(), nullptr);
    CreateDirectoryA(program_.c_str(), nullptr);
}

StandInHost::~StandInHost()
{
    if (!process_.hProcess) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
        TerminateProcess(process_.hProcess, 99);
    // TerminateProcess only starts the ending; this waits up to five seconds for it to finish.
    WaitForSingleObject(process_.hProcess, 5000);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
}

bool StandInHost::WriteExchangeFile(sample_exchange::Options options)
{
    // The options are a copy, so the caller's own number and folder stay as they were.
    options.number = number_;
    options.hostDirectory = host_;
    written_ = sample_exchange::SampleHouse(options);
    const char* prefixes[3] = { "PLUGIN NOTIFY OPEN #", "PLUGIN NOTIFY CLOSING UPDATE #",
                                "PLUGIN NOTIFY CLOSING NO UPDATE #" };
    // The prefixes stand in the order of HostMessageKind, since Message uses the enum value as the
    // index. With number 51234 the first name is "PLUGIN NOTIFY OPEN #51234"; Windows gives every
    // process that registers the same text the same id.
    for (int i = 0; i < 3; i++) {
        char name[96];
        snprintf(name, sizeof name, "%s%ld", prefixes[i], (long)number_);
        messages_[i] = RegisterWindowMessageA(name);
        listener_.Listen(messages_[i]);
    }
    return WriteFileBytes(exchange_, written_);
}

bool StandInHost::Start(const std::string& program)
{
    // A program started again on the same folder (after the first ended).
    if (process_.hProcess) {
        // Closing handles doesn't end a process, so the earlier program must have ended by now.
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
        // Cleared so that a failed start leaves no closed handles behind for the destructor.
        process_ = {};
    }
    std::string line = "\"" + program + "\" \"" + exchange_ + "\"";
    // CreateProcessA takes a writable command line, hence the copy with its own terminating zero.
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    return CreateProcessA(program.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          program_.c_str(), &startup, &process_) != 0;
}

UINT StandInHost::Message(HostMessageKind kind) const
{
    // Zero until WriteExchangeFile has registered the names.
    return messages_[(int)kind];
}

bool StandInHost::WaitFor(HostMessageKind kind, DWORD timeout)
{
    return listener_.WaitFor(Message(kind), timeout);
}

int StandInHost::Count(HostMessageKind kind) const
{
    return listener_.Count(Message(kind));
}

void StandInHost::RequestClose() const
{
    char name[96];
    snprintf(name, sizeof name, "HUB REQUEST CLOSE #%ld", (long)number_);
    PostMessageA(HWND_BROADCAST, RegisterWindowMessageA(name), 0, 0);
}

bool StandInHost::WaitForEnd(DWORD timeout)
{
    if (!process_.hProcess) return false;
    return PumpUntil([this] { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; },
                     timeout);
}

DWORD StandInHost::ExitCode() const
{
    // Zero also when no program was started; a program still running gives STILL_ACTIVE (259).
    DWORD code = 0;
    if (process_.hProcess) GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

HWND StandInHost::FindProgramWindow(const char* className) const
{
    ChildSearch search = { process_.dwProcessId, className, nullptr };
    EnumWindows(FindOwnTopLevel, (LPARAM)&search);
    return search.found;
}

HWND StandInHost::FindProgramChild(const char* className) const
{
    ChildSearch search = { process_.dwProcessId, className, nullptr };
    EnumWindows(FindTopLevel, (LPARAM)&search);
    return search.found;
}

std::vector<uint8_t> StandInHost::ExchangeFileBytes() const
{
    return ReadFileBytes(exchange_);
}

sample_exchange::WriteBack StandInHost::ReadWriteBack() const
{
    return sample_exchange::ParseWriteBack(ExchangeFileBytes());
}

}  // namespace testing_support
