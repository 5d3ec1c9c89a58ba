// The library pane filling its largest plant category, the 682 shrubs, with
// the PlantFinder on (every plant's description read and tested), against
// making as many entry windows in the pane and reading each info file's
// keys once in a plain loop (target: 1.5 or less). Medians of several
// rounds after a warm-up, the two sides in turn each round.
#include "bench_common.h"

#include "app/app.h"
#include "model/model.h"
#include "ui/commands.h"
#include "model/document.h"
#include "model/settings.h"
#include "panes/panes.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const int kRuns = 5;
// The plants timed are numbered kShrubs + i, so with 682 of them they run from 5000 to 5681; main
// writes an info file for each of these numbers.
const int32_t kShrubs = 5000;
const int32_t kShrubCount = 682;

// Handles what is waiting in the thread's queue and returns as soon as it is empty, because
// PeekMessageA does not block as GetMessageA would.
void Pump()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

volatile int gSink = 0;

// Clears the pane before the clock starts, so destroying the old entries is not counted. The new
// entries stay in the pane, where main can check their count.
double TimeRefill()
{
    gLibraryMode = kPanePlants;
    gPlantFirst = kShrubs;
    gPlantCount = kShrubCount;
    DestroyChildWindows(gLibraryPane);
    const double start = bench::Now();
    RefillLibraryPane();
    return bench::Now() - start;
}

// The same number of entry windows, and every key of each plant's info file
// read once.
double TimeBaseline()
{
    // Removes the entries TimeRefill left, so the plain windows also go into an empty pane.
    DestroyChildWindows(gLibraryPane);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    const double start = bench::Now();
    int sum = 0;
    for (int32_t i = 0; i < kShrubCount; i++) {
        char path[MAX_PATH] = "";
        BuildTextureInfoPath(kShrubs + i, path, sizeof path);
        char text[64];
        // At most 59 characters and the terminator are copied. The second read overwrites the
        // first, as only the cost of reading matters.
        GetPrivateProfileStringA("Description", "CommonName", "Done", text, 60, path);
        GetPrivateProfileStringA("Description", "BotanicalName", "Done", text, 60, path);
        // A key the file lacks gives 0 but must still be looked up; main writes only Zone5 and
        // Zone6 of the ten zones. Shrub 0 adds 2 + 2 + 1 + 3 + 60 + 4 + 1 + 1 + 12 = 86.
        for (const char* key : { "Type", "Propagation", "Water", "SunLight", "MaximumGrowthHeight",
                                 "SoilType", "Zone1", "Zone2", "Zone3", "Zone4", "Zone5", "Zone6",
                                 "Zone7", "Zone8", "Zone9", "Zone10", "AnnualGrowthRate" })
            sum += (int)GetPrivateProfileIntA("Description", key, 0, path);
        // Entries are 53 high but 52 apart, so neighbours share a border line: the tops are at -1,
        // 51, 103. For a child window the menu argument is its identifier, here counted from 1.
        CreateWindowExA(0, "SymEntryClass", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, -1,
                        -1 + 52 * i, 53, 53, gLibraryPane, (HMENU)(INT_PTR)(i + 1), instance,
                        nullptr);
    }
    gSink = sum;
    // The time is taken before the windows are destroyed, which keeps the teardown out of it as in
    // TimeRefill.
    const double seconds = bench::Now() - start;
    DestroyChildWindows(gLibraryPane);
    return seconds;
}

}  // namespace

int main()
{
    char folder[MAX_PATH] = "";
    GetTempPathA(sizeof folder, folder);
    std::string program = std::string(folder) + "sheet_bench_library";
    // CreateDirectoryA makes one level at a time, so parents come before their subfolders. A
    // folder left by an earlier run makes the call fail harmlessly, so the result is ignored.
    for (const char* sub : { "", "\\Plugins", "\\Plugins\\Sheetwright", "\\Plugins\\Sheetwright\\Data",
                             "\\Plugins\\Sheetwright\\Templates", "\\TEXTURES", "\\TEXTURES\\SHRUBS" })
        CreateDirectoryA((program + sub).c_str(), nullptr);
    gAppDirectory = _strdup(program.c_str());
    // Every shrub described so that it passes the filter.
    for (int32_t i = 0; i < kShrubCount; i++) {
        char path[MAX_PATH] = "";
        BuildTextureInfoPath(kShrubs + i, path, sizeof path);
        char text[512];
        snprintf(text, sizeof text,
                 "[Description]\r\nCommonName=Shrub %d\r\nBotanicalName=Frutex %d\r\nType=2\r\n"
                 "Propagation=2\r\nWater=%d\r\nSunLight=3\r\nMaximumGrowthHeight=60\r\n"
                 "SoilType=4\r\nZone5=1\r\nZone6=1\r\nAnnualGrowthRate=12\r\n",
                 (int)i, (int)i, 1 + (int)(i % 4));
        // CREATE_ALWAYS empties a file left by an earlier run, so no old keys remain in it.
        HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        if (file == INVALID_HANDLE_VALUE
            || !WriteFile(file, text, (DWORD)strlen(text), &written, nullptr)) {
            bench::PrintNote("cannot write the shrubs' info files");
            return 1;
        }
        CloseHandle(file);
    }

    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!RegisterWindowClasses(instance)) return 1;
    LoadProgramCursors(instance);
    HWND frame = CreateWindowExA(0, "FrameClass", "Talvo! Sheetwright",
                                 WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 1000,
                                 700, nullptr, nullptr, instance, nullptr);
    if (!frame) return 1;
    gFrameWindow = frame;
    ShowWindow(frame, SW_SHOW);
    UpdateWindow(frame);
    // SendMessageA returns only after the frame has handled the command, so the settings and the
    // pane can be checked below.
    SendMessageA(frame, WM_COMMAND, kCmdNewDesign, 0);
    Pump();
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings || !gLibraryPane) {
        bench::PrintNote("no frame with a design window");
        return 1;
    }
    ShowWindow(gLibraryPane, SW_SHOWNA);
    // The PlantFinder on with one mask narrowed: every plant is read.
    for (int i = 0; i < 5; i++) settings->plantFinderFilters[i] = 0xFFFF;
    settings->plantFinderFilters[kFinderWater] = 0xF;
    settings->libraryCategory = 1;

    TimeRefill();
    // The full list is one entry longer than the shrubs, 683. A shrub dropped by the filter would
    // leave the refill less work than the baseline and spoil the ratio.
    if (gLibraryEntryCount != kShrubCount + 1) {
        bench::PrintNote("the refill did not list every shrub");
        return 1;
    }
    TimeBaseline();
    bench::Runs refill, baseline;
    for (int run = 0; run < kRuns; run++) {
        refill.Add(TimeRefill());
        baseline.Add(TimeBaseline());
        // Runs outside both clocks, so messages left by one round do not pile up for the next.
        Pump();
    }
    bench::PrintRuns("plant_refill_ms", refill);
    bench::PrintRuns("plain_entries_and_keys_ms", baseline);
    bench::PrintRatio("plant_refill_ratio", refill, baseline, 1.5);

    settings->modified = 0;
    DestroyWindow(frame);
    Pump();
    return 0;
}
