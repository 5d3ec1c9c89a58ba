// Program start against a bare window: Sheetwright, started the way the host
// starts it (the sample house as exchange file, naming the host's folder
// with its "Plugins\Sheetwright"), and a bare Win32 window program of ours, both
// started with CreateProcess from the build folder. The clock runs
// from just before CreateProcess until the main window is visible, no
// message box of the program is open and the program answers a WM_NULL
// round trip; message boxes are answered as the end-to-end test answers
// them. One untimed start of each, then timed starts in turn; prints the
// medians and their ratio. Ends with a non-zero status when a program does
// not start or end.
#include "bench_common.h"
#include "sample_exchange.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const int kTimedStarts = 7;
const DWORD kStartTimeout = 60000;
const DWORD kEndTimeout = 30000;

struct Program {
    const char* name;        // as printed
    std::string path;
    std::string arguments;
    std::string directory;
    const char* windowClass;
    bool exitCommand;        // ended with command 1, else with WM_CLOSE
};

struct Search {
    DWORD process;
    const char* className;
    HWND found;
};

BOOL CALLBACK FindVisible(HWND window, LPARAM lParam)
{
    Search* search = (Search*)lParam;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->process || !IsWindowVisible(window)) return TRUE;
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (strcmp(name, search->className) != 0) return TRUE;
    search->found = window;
    return FALSE;
}

HWND FindWindowOf(DWORD process, const char* className)
{
    Search search = { process, className, nullptr };
    EnumWindows(FindVisible, (LPARAM)&search);
    return search.found;
}

// Answers a message box: No where it asks, else OK. Its caption and text.
std::string AnswerBox(HWND box)
{
    char caption[128] = "", text[512] = "";
    GetWindowTextA(box, caption, sizeof caption);
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    PostMessageA(box, WM_COMMAND, GetDlgItem(box, IDNO) ? IDNO : IDOK, 0);
    return std::string("\"") + caption + "\": \"" + text + "\"";
}

struct Start {
    bool ok = false;
    double seconds = 0.0;
    std::vector<std::string> boxes;
    std::string failure;
};

void LaunchAndEnd(const Program& program, Start* result)
{
    std::string line = "\"" + program.path + "\"";
    if (!program.arguments.empty()) line += " " + program.arguments;
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION info = {};

    double begin = bench::Now();
    if (!CreateProcessA(program.path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, program.directory.c_str(), &startup, &info)) {
        result->failure = "cannot start " + program.path;
        return;
    }
    HWND window = nullptr;
    HWND answered = nullptr;
    DWORD since = GetTickCount();
    while (GetTickCount() - since < kStartTimeout) {
        if (WaitForSingleObject(info.hProcess, 0) == WAIT_OBJECT_0) {
            result->failure = std::string(program.name) + " ended during its start";
            break;
        }
        HWND box = FindWindowOf(info.dwProcessId, "#32770");
        if (box) {
            if (box != answered) {
                result->boxes.push_back(AnswerBox(box));
                answered = box;
            }
        } else {
            window = FindWindowOf(info.dwProcessId, program.windowClass);
            DWORD_PTR reply = 0;
            // The round trip ends when the program's thread takes messages
            // again; a box that opened meanwhile keeps the clock running.
            if (window
                && SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &reply)
                && !FindWindowOf(info.dwProcessId, "#32770")
                && SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &reply)
                && !FindWindowOf(info.dwProcessId, "#32770")) {
                result->seconds = bench::Now() - begin;
                result->ok = true;
                break;
            }
        }
        // Polls at 1 ms, so that its own waiting hides nothing.
        WaitForSingleObject(info.hProcess, 1);
    }
    if (!result->ok && result->failure.empty())
        result->failure = std::string(program.name) + " did not start within the time allowed";

    // Ended outside the clock, its boxes answered.
    if (window) PostMessageA(window, program.exitCommand ? WM_COMMAND : WM_CLOSE,
                             program.exitCommand ? 1 : 0, 0);
    since = GetTickCount();
    bool ended = false;
    while (GetTickCount() - since < kEndTimeout) {
        if (WaitForSingleObject(info.hProcess, 5) == WAIT_OBJECT_0) {
            ended = true;
            break;
        }
        HWND box = FindWindowOf(info.dwProcessId, "#32770");
        if (box && box != answered) {
            AnswerBox(box);
            answered = box;
        }
    }
    if (!ended) {
        TerminateProcess(info.hProcess, 99);
        WaitForSingleObject(info.hProcess, 5000);
        if (result->failure.empty()) result->failure = std::string(program.name) + " did not end";
        result->ok = false;
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
}

// The host's side: its folder with "Plugins\Sheetwright", the folder the
// program runs in, and the sample house as the host's exchange file naming
// the host's folder, as the end-to-end test starts the program. The path of
// the exchange file, "" on failure.
std::string PrepareHost(const std::string& work)
{
    std::string host = work + "StartHost";
    CreateDirectoryA(work.c_str(), nullptr);
    CreateDirectoryA(host.c_str(), nullptr);
    CreateDirectoryA((host + "\\Plugins").c_str(), nullptr);
    CreateDirectoryA((host + "\\Plugins\\Sheetwright").c_str(), nullptr);
    CreateDirectoryA((work + "StartProgram").c_str(), nullptr);
    sample_exchange::Options options;
    options.number = 70000 + (int32_t)(GetCurrentProcessId() % 20000);
    options.hostDirectory = host;
    std::vector<uint8_t> exchange = sample_exchange::SampleHouse(options);
    std::string path = work + "Data.TXF";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return "";
    bool ok = fwrite(exchange.data(), 1, exchange.size(), f) == exchange.size();
    ok = fclose(f) == 0 && ok;
    return ok ? path : "";
}

int Fail(const std::string& what)
{
    fprintf(stderr, "start benchmark: %s\n", what.c_str());
    fflush(stderr);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // The programs lie in the build folder, above the benchmarks' own.
    std::string folder = bench::ProgramFolder();
    if (!folder.empty()) folder += "..\\";
    // The host's files go to the folder given, or the current one, named in
    // full: the programs run in a folder of their own.
    char full[MAX_PATH] = "";
    DWORD n = GetFullPathNameA(argc > 1 ? argv[1] : ".", sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full) return Fail("the work folder cannot be named");
    std::string work = full;
    if (work.back() != '\\' && work.back() != '/') work += "\\";
    std::string exchange = PrepareHost(work);
    if (folder.empty() || exchange.empty()) return Fail("cannot prepare the host's files");

    timeBeginPeriod(1);
    const Program programs[2] = {
        { "sheetwright", folder + "Sheetwright.exe", "\"" + exchange + "\"",
          work + "StartProgram", "FrameClass", true },
        { "bare_window", folder + "bare_window.exe", "", work + "StartProgram",
          "BareWindowClass", false },
    };
    std::vector<double> times[2];
    std::vector<std::string> sheetwrightBoxes;
    int boxedStarts = 0;
    for (int round = 0; round <= kTimedStarts; round++) {
        for (int p = 0; p < 2; p++) {
            Start start;
            LaunchAndEnd(programs[p], &start);
            if (!start.ok) return Fail(start.failure);
            if (round == 0) continue;   // the untimed first start
            times[p].push_back(start.seconds);
            if (p == 0 && !start.boxes.empty()) {
                boxedStarts++;
                sheetwrightBoxes = start.boxes;
            }
        }
    }
    timeEndPeriod(1);

    double sheetwright = bench::Median(times[0]) * 1000.0;
    double bare = bench::Median(times[1]) * 1000.0;
    bench::PrintFigure("sheetwright_start", sheetwright, "ms");
    bench::PrintFigure("bare_window_start", bare, "ms");
    bench::PrintRatio("start_ratio", sheetwright / bare, 1.5);
    if (boxedStarts) {
        char note[64];
        snprintf(note, sizeof note, "Sheetwright showed a message box in %d of %d timed starts",
                 boxedStarts, kTimedStarts);
        bench::PrintNote(std::string(note) + " (the clock ran until it was closed):");
        for (const std::string& box : sheetwrightBoxes) bench::PrintNote("  " + box);
    }
    return 0;
}
