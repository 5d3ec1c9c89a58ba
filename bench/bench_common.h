// What the benchmark programs share: a clock, the median and the spread of
// repeated timings, the one line each figure is printed as, and the
// answering of the program's own message boxes.
#ifndef SHEET_BENCH_COMMON_H
#define SHEET_BENCH_COMMON_H

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

// Seconds on the performance counter.
inline double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart / (double)frequency.QuadPart;
}

inline double Median(std::vector<double> values)
{
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

inline double Lowest(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

inline double Highest(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

// The runs of one side of a ratio, in seconds, one per round: the rounds
// take the sides in turn, so that a change in the machine's load falls on
// both alike.
struct Runs {
    std::vector<double> seconds;
    void Add(double s) { seconds.push_back(s); }
    double MedianMs() const { return Median(seconds) * 1000.0; }
};

// One figure: its name and its value.
inline void PrintFigure(const char* name, double value, const char* unit)
{
    printf("%s %.3f %s\n", name, value, unit);
    fflush(stdout);
}

// A timed figure: the median of its runs in milliseconds, with the spread
// (the fastest and the slowest run).
inline void PrintRuns(const char* name, const Runs& runs)
{
    printf("%s %.3f ms (median of %zu runs, spread %.3f to %.3f)\n", name, runs.MedianMs(),
           runs.seconds.size(), Lowest(runs.seconds) * 1000.0, Highest(runs.seconds) * 1000.0);
    fflush(stdout);
}

// A ratio with the target it is measured against; a target of 0 or less
// prints the ratio without one.
inline void PrintRatio(const char* name, double ratio, double target)
{
    if (target > 0.0)
        printf("%s %.2f (target %.1f or less: %s)\n", name, ratio, target,
               ratio <= target ? "met" : "not met");
    else
        printf("%s %.2f\n", name, ratio);
    fflush(stdout);
}

// The ratio of two medians, with the spread of the ratios of the rounds; a
// target of 0 or less prints the ratio without one.
inline void PrintRatio(const char* name, const Runs& measured, const Runs& baseline,
                       double target)
{
    std::vector<double> rounds;
    for (size_t i = 0; i < measured.seconds.size() && i < baseline.seconds.size(); i++)
        if (baseline.seconds[i] > 0.0) rounds.push_back(measured.seconds[i] / baseline.seconds[i]);
    const double ratio = baseline.MedianMs() > 0.0 ? measured.MedianMs() / baseline.MedianMs() : 0.0;
    if (target > 0.0)
        printf("%s %.2f (target %.1f or less: %s; rounds %.2f to %.2f)\n", name, ratio, target,
               ratio <= target ? "met" : "not met", Lowest(rounds), Highest(rounds));
    else
        printf("%s %.2f (rounds %.2f to %.2f)\n", name, ratio, Lowest(rounds), Highest(rounds));
    fflush(stdout);
}

inline void PrintNote(const std::string& text)
{
    printf("# %s\n", text.c_str());
    fflush(stdout);
}

// A seeded generator, so that every run builds the same figures.
class SeededRandom {
public:
    explicit SeededRandom(uint32_t seed) : seed_(seed) {}
    // A number from 0 to 2^24 - 1.
    uint32_t Next()
    {
        seed_ = seed_ * 1103515245u + 12345u;
        return (seed_ >> 8) & 0xFFFFFF;
    }
    float In(float low, float high)
    {
        return low + (high - low) * (float)(Next() % 100000) / 100000.0f;
    }

private:
    uint32_t seed_;
};

// The folder of this program, with a trailing backslash.
inline std::string ProgramFolder()
{
    char path[MAX_PATH] = "";
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    if (n == 0 || n >= sizeof path) return "";
    std::string folder(path, n);
    size_t cut = folder.find_last_of("\\/");
    return cut == std::string::npos ? "" : folder.substr(0, cut + 1);
}

// The private bytes now and at their peak. Wine keeps no peak of the
// private bytes (its peak is the current value); the peak working set,
// which holds every private page touched, stands in where it is larger.
struct Memory {
    double privateBytes = 0.0;
    double peakBytes = 0.0;
};

inline Memory MemoryNow()
{
    Memory m;
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), (PROCESS_MEMORY_COUNTERS*)&counters,
                              sizeof counters))
        return m;
    m.privateBytes = (double)(counters.PrivateUsage ? counters.PrivateUsage
                                                    : counters.PagefileUsage);
    m.peakBytes = (double)std::max(counters.PeakPagefileUsage, counters.PeakWorkingSetSize);
    return m;
}

// The peak of this process's private bytes: the peak of its commit charge
// (PeakPagefileUsage), never below the private bytes now. Wine keeps no such
// peak (there it is the private bytes now), so the peak working set, which
// holds every private page touched, stands in where it is larger; a figure
// is meant to be set against the same figure of an empty program. 0 when
// the counters cannot be read.
inline double PeakPrivateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), (PROCESS_MEMORY_COUNTERS*)&counters,
                              sizeof counters))
        return 0.0;
    SIZE_T peak = std::max(counters.PeakPagefileUsage, counters.PrivateUsage);
    return (double)std::max(peak, counters.PeakWorkingSetSize);
}

// Runs this program again with `arguments` and reads the numbers it prints
// (through a file at `outputPath`); false when it failed or printed fewer
// than `count`. Memory is measured in a process of its own, so that what
// this one did before does not count.
inline bool RunSelf(const std::string& arguments, const std::string& outputPath, size_t count,
                    std::vector<double>* values)
{
    char self[MAX_PATH] = "";
    DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
    if (n == 0 || n >= sizeof self) return false;
    SECURITY_ATTRIBUTES inherit = { sizeof inherit, nullptr, TRUE };
    HANDLE output = CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE) return false;
    std::string line = std::string("\"") + self + "\" " + arguments;
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION info = {};
    BOOL started = CreateProcessA(self, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                  nullptr, &startup, &info);
    CloseHandle(output);
    if (!started) return false;
    DWORD code = 1;
    bool ended = WaitForSingleObject(info.hProcess, 300000) == WAIT_OBJECT_0
                 && GetExitCodeProcess(info.hProcess, &code);
    if (!ended) TerminateProcess(info.hProcess, 99);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    FILE* f = fopen(outputPath.c_str(), "rb");
    if (!f) return false;
    values->clear();
    double v;
    while (fscanf(f, "%lf", &v) == 1) values->push_back(v);
    fclose(f);
    DeleteFileA(outputPath.c_str());
    return ended && code == 0 && values->size() >= count;
}

// A message box of this program means that what was measured failed: a
// thread answers each one, so that the run ends, and counts them.
inline volatile LONG gBoxesShown = 0;

inline BOOL CALLBACK AnswerOwnBox(HWND window, LPARAM)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    if (process == GetCurrentProcessId() && strcmp(name, "#32770") == 0 && IsWindowVisible(window)) {
        InterlockedIncrement(&gBoxesShown);
        PostMessageA(window, WM_COMMAND, IDOK, 0);
    }
    return TRUE;
}

inline DWORD WINAPI BoxAnswerer(LPVOID)
{
    for (;;) {
        EnumWindows(AnswerOwnBox, 0);
        Sleep(100);
    }
}

inline void StartBoxAnswerer()
{
    CreateThread(nullptr, 0, BoxAnswerer, nullptr, 0, nullptr);
}

}  // namespace bench

#endif
