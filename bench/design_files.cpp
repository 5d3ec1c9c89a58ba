// Design file load and save against the raw file system: a design of
// 10,000 objects on three floors is saved as a version-10800 file by the
// print hand-over writer and read back by the full design file reader; the
// same bytes are written with one WriteFile and read with one ReadFile.
// Each round does all four in turn; prints the median and the spread of
// each and the ratio of load + save to raw write + read. Then a fresh copy
// of this program loads the saved design alone and reports its memory: the
// private bytes and their peak above those of the program before the load,
// set against the file's size (the median of a few such loads). Ends with a
// non-zero status when the round trip does not hold.
#include "bench_common.h"

#include "app/app.h"
#include "files/files.h"
#include "model/model.h"
#include "support/sample_design.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

const int kObjects = 10000;
const int kRepetitions = 11;
const int kMemoryRuns = 3;
const char* const kFloors[3] = { kFirstFloorName, kSecondFloorName, kThirdFloorName };

// ---- designs ----------------------------------------------------------------------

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
    DesignDocument* saved = gCurrentDesign;
    gCurrentDesign = design;
    while (design->firstLayer) DeleteFloorLayer(design->firstLayer);
    free(design->settings);
    free(design);
    gCurrentDesign = saved == design ? nullptr : saved;
}

// 10,000 top-level objects spread evenly over the three floors: walls that
// carry a door or a window, CAD lines, texts and dimensions in turn, at
// places drawn with a fixed seed.
bool BuildDesign(DesignDocument* design)
{
    gCurrentDesign = design;
    FloorLayer* floors[3];
    for (int i = 0; i < 3; i++) {
        floors[i] = NewFloorLayer(kFloors[i], 1, 1, nullptr);
        if (!floors[i]) return false;
        AppendFloorLayer(floors[i]);
    }
    std::mt19937 random(16u);
    std::uniform_real_distribution<float> place(-2000.0f, 2000.0f);
    std::uniform_real_distribution<float> size(48.0f, 480.0f);
    char text[32];
    for (int i = 0; i < kObjects; i++) {
        FloorLayer* floor = floors[i % 3];
        float x = place(random), z = place(random), length = size(random);
        DesignObject* object = nullptr;
        switch ((i / 3) % 4) {
        case 0:
            object = testing_support::AddSampleWall(floor, x, z, length,
                                                    (i / 12) % 2 ? kKindWindow : kKindDoor);
            break;
        case 1:
            object = testing_support::AddSampleLine(floor, x, z, length);
            break;
        case 2:
            snprintf(text, sizeof text, "Room %d", i);
            object = testing_support::AddSampleText(floor, x, z, text);
            break;
        default:
            object = testing_support::AddSampleDimension(floor, x, z, length);
            break;
        }
        if (!object) return false;
    }
    return true;
}

// The kinds of the top-level objects of each floor, with their child and
// segment counts, in list order.
std::vector<std::vector<int64_t>> Inventory(DesignDocument* design)
{
    std::vector<std::vector<int64_t>> floors;
    for (const char* name : kFloors) {
        std::vector<int64_t> objects;
        FloorLayer* floor = nullptr;
        for (FloorLayer* f = design->firstLayer; f; f = f->next)
            if (strcmp(f->name, name) == 0) floor = f;
        if (floor) {
            for (DesignObject* o = floor->firstObject; o; o = o->next) {
                int64_t children = 0;
                for (DesignObject* c = o->firstChild; c; c = c->next) children++;
                objects.push_back(((int64_t)o->kind << 32) | (children << 16) | o->segmentCount);
            }
        }
        floors.push_back(objects);
    }
    return floors;
}

// ---- files ------------------------------------------------------------------------

std::vector<uint8_t> ReadWhole(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    fclose(f);
    return bytes;
}

bool Save(DesignDocument* design, const std::string& path)
{
    gCurrentDesign = design;
    return SavePrintFile(path.c_str()) == 1;
}

bool Load(DesignDocument* design, const std::string& path)
{
    gCurrentDesign = design;
    return LoadLayoutFile(path.c_str()) == 1;
}

// One WriteFile of the bytes to a new file, and one ReadFile of them back.
bool RawWrite(const std::string& path, const std::vector<uint8_t>& bytes)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(h, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
    return CloseHandle(h) && ok && written == bytes.size();
}

bool RawRead(const std::string& path, std::vector<uint8_t>* bytes)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD got = 0;
    BOOL ok = ReadFile(h, bytes->data(), (DWORD)bytes->size(), &got, nullptr);
    return CloseHandle(h) && ok && got == bytes->size();
}

int Fail(const char* what)
{
    fprintf(stderr, "design file benchmark: %s\n", what);
    fflush(stderr);
    return 1;
}

// ---- memory ------------------------------------------------------------------------

// The copy of this program that loads the design: it prints its private
// bytes and their peak before and after the load, one value a line.
int LoadForMemory(const char* path)
{
    gPlanWindow = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    DesignDocument* design = NewDesign();
    if (!gPlanWindow || !design) return Fail("no plan window or design");
    const double emptyPrivate = bench::MemoryNow().privateBytes;
    const double emptyPeak = bench::PeakPrivateBytes();
    if (!Load(design, path)) return Fail("the design could not be loaded");
    const double loadedPrivate = bench::MemoryNow().privateBytes;
    const double loadedPeak = bench::PeakPrivateBytes();
    printf("%.0f\n%.0f\n%.0f\n%.0f\n", emptyPrivate, emptyPeak, loadedPrivate, loadedPeak);
    fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::StartBoxAnswerer();
    if (argc > 2 && strcmp(argv[1], "--memory") == 0) return LoadForMemory(argv[2]);

    // The files go to the folder given, or to the current one.
    std::string folder = argc > 1 && strcmp(argv[1], "--repeat") != 0 ? argv[1] : ".";
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += "\\";
    const std::string designPath = folder + "bench_design.dat";
    const std::string againPath = folder + "bench_design_again.dat";
    const std::string rawPath = folder + "bench_design_raw.dat";
    const std::string memoryPath = folder + "bench_design_memory.txt";

    // The reader needs a plan window; a hidden one does.
    gPlanWindow = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    if (!gPlanWindow) return Fail("no plan window");

    DesignDocument* built = NewDesign();
    if (!built || !BuildDesign(built)) return Fail("the design could not be built");
    // For a profiler: --repeat load|save N only saves or loads the design
    // N times.
    if (argc > 3 && strcmp(argv[1], "--repeat") == 0) {
        const bool saving = strcmp(argv[2], "save") == 0;
        const int times = atoi(argv[3]);
        if (!Save(built, designPath)) return Fail("the design could not be saved");
        for (int i = 0; i < times; i++) {
            if (saving) {
                if (!Save(built, designPath)) return Fail("the design could not be saved");
                continue;
            }
            DesignDocument* fresh = NewDesign();
            if (!fresh || !Load(fresh, designPath)) return Fail("the design could not be loaded");
            FreeDesign(fresh);
        }
        return 0;
    }

    // The round trip, untimed: save, load into a fresh design, the same
    // objects on each floor, and the same bytes written again.
    if (!Save(built, designPath)) return Fail("the design could not be saved");
    DesignDocument* loaded = NewDesign();
    if (!loaded || !Load(loaded, designPath)) return Fail("the saved design could not be read");
    if (Inventory(loaded) != Inventory(built)) return Fail("the design read back differs");
    if (!Save(loaded, againPath)) return Fail("the design read back could not be saved");
    std::vector<uint8_t> bytes = ReadWhole(designPath);
    if (bytes.empty() || bytes != ReadWhole(againPath))
        return Fail("writing the design read back gave other bytes");
    FreeDesign(loaded);

    // One untimed round, then the timed rounds.
    bench::Runs saves, loads, writes, reads, designSides, rawSides;
    std::vector<uint8_t> back(bytes.size());
    for (int round = 0; round <= kRepetitions; round++) {
        double t = bench::Now();
        bool saved = Save(built, designPath);
        double saveTime = bench::Now() - t;

        DesignDocument* fresh = NewDesign();
        if (!fresh) return Fail("out of memory");
        t = bench::Now();
        bool read = Load(fresh, designPath);
        double loadTime = bench::Now() - t;
        FreeDesign(fresh);

        t = bench::Now();
        bool rawWritten = RawWrite(rawPath, bytes);
        double writeTime = bench::Now() - t;
        t = bench::Now();
        bool rawRead = RawRead(rawPath, &back);
        double readTime = bench::Now() - t;

        if (!saved || !read || !rawWritten || !rawRead || back != bytes)
            return Fail("a timed repetition failed");
        if (round == 0) continue;
        saves.Add(saveTime);
        loads.Add(loadTime);
        writes.Add(writeTime);
        reads.Add(readTime);
        designSides.Add(saveTime + loadTime);
        rawSides.Add(writeTime + readTime);
    }
    if (bench::gBoxesShown) return Fail("a message box was shown");

    bench::PrintFigure("design_file_bytes", (double)bytes.size(), "bytes");
    bench::PrintRuns("design_save", saves);
    bench::PrintRuns("design_load", loads);
    bench::PrintRuns("raw_write", writes);
    bench::PrintRuns("raw_read", reads);
    bench::PrintRuns("design_load_save", designSides);
    bench::PrintRuns("raw_write_read", rawSides);
    bench::PrintRatio("design_load_save_ratio", designSides, rawSides, 2.0);

    // The memory of the load, in fresh processes: the median of a few.
    const double fileBytes = (double)bytes.size();
    std::vector<double> emptyBytes, privateAbove, peakAbove, peakRatios;
    for (int run = 0; run < kMemoryRuns; run++) {
        std::vector<double> memory;
        if (!bench::RunSelf("--memory \"" + designPath + "\"", memoryPath, 4, &memory))
            return Fail("the design could not be loaded alone for its memory");
        emptyBytes.push_back(memory[0]);
        privateAbove.push_back(memory[2] - memory[0]);
        peakAbove.push_back(memory[3] - memory[1]);
        peakRatios.push_back((memory[3] - memory[1]) / fileBytes);
    }
    char note[160];
    snprintf(note, sizeof note, "memory: median of %d loads in fresh processes, peak ratios %.2f to %.2f",
             kMemoryRuns, bench::Lowest(peakRatios), bench::Highest(peakRatios));
    bench::PrintNote(note);
    bench::PrintFigure("empty_program_private_bytes", bench::Median(emptyBytes), "bytes");
    bench::PrintFigure("loaded_design_private_bytes", bench::Median(privateAbove),
                       "bytes above the empty program");
    bench::PrintFigure("loaded_design_peak_bytes", bench::Median(peakAbove),
                       "bytes above the empty program");
    bench::PrintRatio("loaded_design_peak_to_file", bench::Median(peakAbove) / fileBytes, 4.0);

    DeleteFileA(designPath.c_str());
    DeleteFileA(againPath.c_str());
    DeleteFileA(rawPath.c_str());
    FreeDesign(built);
    return 0;
}
