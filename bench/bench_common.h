// What the benchmark programs share: a clock, the best and the median of
// repeated timings, and the one line each figure is printed as.
#ifndef SHEET_BENCH_COMMON_H
#define SHEET_BENCH_COMMON_H

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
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

inline double Best(std::vector<double> times)
{
    return times.empty() ? 0.0 : *std::min_element(times.begin(), times.end());
}

inline double Median(std::vector<double> times)
{
    if (times.empty()) return 0.0;
    std::sort(times.begin(), times.end());
    size_t n = times.size();
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2.0;
}

// One figure: its name and its value, in milliseconds for times.
inline void PrintFigure(const char* name, double value, const char* unit)
{
    printf("%s %.3f %s\n", name, value, unit);
    fflush(stdout);
}

// A ratio with the target it is measured against.
inline void PrintRatio(const char* name, double ratio, double target)
{
    printf("%s %.2f (target %.1f or less: %s)\n", name, ratio, target,
           ratio <= target ? "met" : "not met");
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

}  // namespace bench

#endif
