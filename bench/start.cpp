// Program start against a bare window: Sheetwright, started the way the host
// starts it (the sample house as exchange file, naming the host's folder
// with its "Plugins\Sheetwright"), and a bare Win32 window program of ours,
// both started with CreateProcess from the build folder. The clock runs
// from just before CreateProcess until the main window is visible, no
// message box of the program is open and the program answers a WM_NULL
// round trip; message boxes are answered as the end-to-end test answers
// them.
//
// The window tree, a program that makes only the windows Sheetwright shows
// as it starts and nothing else, is started too and set against the bare
// window and Sheetwright: the part of the start that the windows alone
// cost under this system.
//
// Sheetwright is also started on a large design (the sample house and
// 10,000 elements more); that start is set against the sample house's start
// plus the time this process takes to read the same file with the
// program's own reader. A copy of Sheetwright that prints the time of each
// start-up step is started on both files too, and a copy of the bare window
// that does the same; the median of each step is printed, counted from
// CreateProcess.
//
// One untimed round, then timed rounds, each starting every program in
// turn; prints the medians, their spread and the ratios. Ends with a
// non-zero status when a program does not start or end.
#include "bench_common.h"
#include "sample_exchange.h"

#include "layout/layout.h"
#include "model/document.h"
#include "model/model.h"
#include "model/settings.h"
#include "ui/ui.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

const int kTimedRounds = 7;   // unless the second argument names another count
const int kLargeElements = 10000;
const DWORD kStartTimeout = 60000;
const DWORD kEndTimeout = 30000;

struct Program {
    const char* name;        // as printed
    std::string path;
    std::string arguments;
    std::string directory;
    const char* windowClass;
    bool exitCommand;        // ended with command 1, else with WM_CLOSE
    bool traced;             // prints its start-up steps to its output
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
    // Of a traced start: each step's name and its seconds from the call
    // of CreateProcess, in the order printed.
    std::vector<std::pair<std::string, double>> steps;
};

// A traced start's steps from its output: one line per step, the
// performance counter's value and the step's name.
void ReadSteps(const std::string& path, LARGE_INTEGER begin, Start* result)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return;
    char line[256];
    while (fgets(line, sizeof line, f)) {
        char* end = nullptr;
        long long counter = strtoll(line, &end, 10);
        if (end == line || *end != ' ') continue;
        std::string step(end + 1);
        while (!step.empty() && (step.back() == '\n' || step.back() == '\r')) step.pop_back();
        result->steps.emplace_back(step, (double)(counter - begin.QuadPart)
                                             / (double)frequency.QuadPart);
    }
    fclose(f);
}

void LaunchAndEnd(const Program& program, const std::string& tracePath, Start* result)
{
    std::string line = "\"" + program.path + "\"";
    if (!program.arguments.empty()) line += " " + program.arguments;
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    HANDLE trace = INVALID_HANDLE_VALUE;
    if (program.traced) {
        SECURITY_ATTRIBUTES inherit = { sizeof inherit, nullptr, TRUE };
        trace = CreateFileA(tracePath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (trace == INVALID_HANDLE_VALUE) {
            result->failure = "cannot create " + tracePath;
            return;
        }
        startup.dwFlags |= STARTF_USESTDHANDLES;
        startup.hStdOutput = trace;
        startup.hStdError = trace;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    }
    PROCESS_INFORMATION info = {};

    LARGE_INTEGER beginCounter;
    QueryPerformanceCounter(&beginCounter);
    double begin = bench::Now();
    BOOL created = CreateProcessA(program.path.c_str(), commandLine.data(), nullptr, nullptr,
                                  program.traced, 0, nullptr, program.directory.c_str(), &startup,
                                  &info);
    if (trace != INVALID_HANDLE_VALUE) CloseHandle(trace);
    if (!created) {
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
    if (program.traced && result->ok) ReadSteps(tracePath, beginCounter, result);
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

// The host's side: its folder with "Plugins\Sheetwright", the folder the
// program runs in, and the host's exchange files naming the host's folder,
// as the end-to-end test starts the program: the sample house ("Data.TXF")
// and the large design ("Large.TXF"). False on failure.
bool PrepareHost(const std::string& work, std::string* sample, std::string* large)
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
    *sample = work + "Data.TXF";
    *large = work + "Large.TXF";
    if (!WriteBytes(*sample, sample_exchange::SampleHouse(options))) return false;
    options.extraElements = kLargeElements;
    return WriteBytes(*large, sample_exchange::SampleHouse(options));
}

// ---- the same file read in this process ------------------------------------------

DesignDocument* NewDesign()
{
    DesignDocument* design = (DesignDocument*)calloc(1, sizeof(DesignDocument));
    if (!design) return nullptr;
    design->settings = NewDesignSettings();
    if (!design->settings) {
        free(design);
        return nullptr;
    }
    return design;
}

void FreeDesign(DesignDocument* design)
{
    if (!design) return;
    gCurrentDesign = design;
    while (design->firstLayer) DeleteFloorLayer(design->firstLayer);
    free(design->settings);
    free(design);
    gCurrentDesign = nullptr;
}

// Reads the exchange file into a new design with the program's reader; the
// seconds it took, or a negative value when it failed.
double ReadInProcess(const std::string& path)
{
    DesignDocument* design = NewDesign();
    if (!design) return -1.0;
    gCurrentDesign = design;
    double begin = bench::Now();
    int read = ReadHostExchangeFile(path.c_str());
    double seconds = bench::Now() - begin;
    FreeDesign(design);
    return read == 1 ? seconds : -1.0;
}

// ---- printing -----------------------------------------------------------------------

// The median of each traced step over the traced starts, in the order of
// the first start; a step that comes more than once in a start (a paint)
// is told by its count.
void PrintSteps(const char* title, const std::vector<Start>& starts)
{
    if (starts.empty() || starts[0].steps.empty()) return;
    bench::PrintNote(std::string(title) + ": each step's end, ms after CreateProcess (median of "
                     + std::to_string(starts.size()) + " traced starts), and its own ms");
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> ends;
    for (const Start& start : starts) {
        std::map<std::string, int> seen;
        for (const auto& step : start.steps) {
            int n = ++seen[step.first];
            std::string key = n == 1 ? step.first : step.first + " (" + std::to_string(n) + ")";
            if (&start == &starts[0]) order.push_back(key);
            ends[key].push_back(step.second);
        }
    }
    double previous = 0.0;
    for (const std::string& key : order) {
        double end = bench::Median(ends[key]) * 1000.0;
        char text[200];
        snprintf(text, sizeof text, "  %8.1f %7.1f  %s", end, end - previous, key.c_str());
        bench::PrintNote(text);
        previous = end;
    }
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
    std::string benchFolder = bench::ProgramFolder();
    if (benchFolder.empty()) return Fail("the benchmark's folder cannot be named");
    std::string folder = benchFolder + "..\\";
    // The host's files go to the folder given, or the current one, named in
    // full: the programs run in a folder of their own.
    char full[MAX_PATH] = "";
    DWORD n = GetFullPathNameA(argc > 1 ? argv[1] : ".", sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full) return Fail("the work folder cannot be named");
    std::string work = full;
    if (work.back() != '\\' && work.back() != '/') work += "\\";
    std::string sample, large;
    if (!PrepareHost(work, &sample, &large)) return Fail("cannot prepare the host's files");

    // The reader in this process needs a plan window; a hidden one does.
    bench::StartBoxAnswerer();
    gPlanWindow = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    if (!gPlanWindow) return Fail("no plan window");

    int timedRounds = kTimedRounds;
    if (argc > 2) {
        char* end = nullptr;
        long asked = strtol(argv[2], &end, 10);
        if (end == argv[2] || *end || asked < 1 || asked > 100)
            return Fail("the count of rounds must be a number from 1 to 100");
        timedRounds = (int)asked;
    }

    timeBeginPeriod(1);
    const std::string programDirectory = work + "StartProgram";
    enum {
        kSample, kBare, kWindowTree, kLarge, kTracedSample, kTracedLarge, kTracedBare, kPrograms
    };
    const Program programs[kPrograms] = {
        { "sheetwright", folder + "Sheetwright.exe", "\"" + sample + "\"", programDirectory,
          "FrameClass", true, false },
        { "bare_window", folder + "bare_window.exe", "", programDirectory, "BareWindowClass",
          false, false },
        { "window_tree", folder + "window_tree.exe", "", programDirectory, "TreeFrame", false,
          false },
        { "sheetwright (large design)", folder + "Sheetwright.exe", "\"" + large + "\"",
          programDirectory, "FrameClass", true, false },
        { "sheetwright (traced)", benchFolder + "sheetwright_traced.exe", "\"" + sample + "\"",
          programDirectory, "FrameClass", true, true },
        { "sheetwright (traced, large design)", benchFolder + "sheetwright_traced.exe",
          "\"" + large + "\"", programDirectory, "FrameClass", true, true },
        { "bare_window (traced)", benchFolder + "bare_window_traced.exe", "", programDirectory,
          "BareWindowClass", false, true },
    };
    const std::string tracePath = work + "start_steps.txt";
    bench::Runs runs[kPrograms];
    bench::Runs reads;
    std::vector<Start> traced[3];
    std::vector<std::string> boxes[kPrograms];
    int boxedStarts[kPrograms] = {};
    for (int round = 0; round <= timedRounds; round++) {
        for (int p = 0; p < kPrograms; p++) {
            Start start;
            LaunchAndEnd(programs[p], tracePath, &start);
            if (!start.ok) return Fail(start.failure);
            if (round == 0) continue;   // the untimed first round
            runs[p].Add(start.seconds);
            if (p == kTracedSample) traced[0].push_back(start);
            if (p == kTracedLarge) traced[1].push_back(start);
            if (p == kTracedBare) traced[2].push_back(start);
            if (!start.boxes.empty()) {
                boxedStarts[p]++;
                boxes[p] = start.boxes;
            }
        }
        double read = ReadInProcess(large);
        if (read < 0.0) return Fail("the large design could not be read in this process");
        if (round > 0) reads.Add(read);
    }
    timeEndPeriod(1);
    DeleteFileA(tracePath.c_str());
    if (bench::gBoxesShown) return Fail("reading the large design showed a message box");

    bench::PrintRuns("sheetwright_start", runs[kSample]);
    bench::PrintRuns("bare_window_start", runs[kBare]);
    bench::PrintRatio("start_ratio", runs[kSample], runs[kBare], 1.5);
    bench::PrintRuns("window_tree_start", runs[kWindowTree]);
    bench::PrintRatio("window_tree_to_bare_window", runs[kWindowTree], runs[kBare], 0.0);
    bench::PrintRatio("start_to_window_tree", runs[kSample], runs[kWindowTree], 0.0);

    // The large start against the sample's start and the reading of the
    // same objects: each round's sum, so that the spread stays honest.
    bench::Runs expected;
    for (size_t i = 0; i < runs[kSample].seconds.size() && i < reads.seconds.size(); i++)
        expected.Add(runs[kSample].seconds[i] + reads.seconds[i]);
    bench::PrintFigure("large_design_elements", kLargeElements, "elements");
    bench::PrintRuns("large_design_read", reads);
    bench::PrintRuns("sheetwright_large_start", runs[kLarge]);
    bench::PrintRatio("large_start_to_start", runs[kLarge], runs[kSample], 0.0);
    bench::PrintRatio("large_start_ratio", runs[kLarge], expected, 1.5);

    PrintSteps("sample house start", traced[0]);
    PrintSteps("large design start", traced[1]);
    PrintSteps("bare window start", traced[2]);
    for (int p = 0; p < kPrograms; p++) {
        if (!boxedStarts[p]) continue;
        char note[160];
        snprintf(note, sizeof note, "%s showed a message box in %d of %d timed starts",
                 programs[p].name, boxedStarts[p], timedRounds);
        bench::PrintNote(std::string(note) + " (the clock ran until it was closed):");
        for (const std::string& box : boxes[p]) bench::PrintNote("  " + box);
    }
    return 0;
}
