// The whole 3D scene rebuild: houses of closed exterior walls with 10, 40,
// 160 and 640 wall segments in all (a window on every third segment, base
// trim on the first side, a floor slab under each house). RebuildScene3D of
// the whole design is timed with the 3D view in use (the Spaceview window
// shown): repeated until well above the timer's resolution, the median of
// several runs after a warm-up. Prints per size the milliseconds, groups
// and polygons, then the ratio of the 640 time to the 10 time (target:
// linear growth, within 70x). Then a fresh copy of this program builds the
// 640-segment design and its scene alone and reports its memory: the
// private bytes and their peak above those of the program before, next to
// the size of the design's file, and how much the private bytes grow over
// further rebuilds of the same scene (a leak would show there).
#include "bench_common.h"

#include "app/app.h"
#include "elements/elements.h"
#include "files/files.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "openings/openings.h"
#include "scene/scene.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const int kSegmentsPerHouse = 10;
const int kSizes[] = { 10, 40, 160, 640 };
const int kRuns = 7;
// Each timed run repeats the rebuild until it has taken at least this long.
const double kLeastRunSeconds = 0.2;
const float kHouseRadius = 300.0f;  // scene units
// The rebuilds after the first whose growth of the private bytes is shown.
const int kLeakRebuilds = 20;

DesignObject* NewObject(int16_t kind, uint8_t closed, FloorLayer* floor)
{
    const uint16_t pen[3] = { 200 * 257, 200 * 257, 200 * 257 };
    const uint16_t fill[3] = { 176 * 257, 124 * 257, 30 * 257 };
    return CreateDesignObject(kind, closed, 1, pen, fill, 1.0f, 6, 0, nullptr, nullptr, nullptr,
                              nullptr, floor, nullptr);
}

ObjectSegment* AddPoint(DesignObject* o, float x, float z)
{
    ObjectSegment* s = NewObjectSegment(1, 0, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0, o);
    if (s) AppendSegment(s, o);
    return s;
}

// A window in the middle of the segment that starts at the point.
void AddWindow(DesignObject* wall, ObjectSegment* point, float length)
{
    DesignObject* window = NewObject(kKindWindow, 0, wall->floor);
    DoorWindowType* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
    if (!window || !record) {
        FreeDoorWindowRecord(record);
        if (window) FreeDesignObject(window);
        return;
    }
    record->kind = kKindWindow;
    record->style = 600;
    record->startSegment = point;
    record->endSegment = point->next ? point->next : wall->firstSegment;
    record->width = 36.0f;
    record->height = 48.0f;
    record->elevation = 24.0f;
    record->centreOffset = length / 2.0f;
    record->endOffset = length / 2.0f;
    record->trimWidth = 3.0f;
    window->kindData = record;
    window->owner = wall;
    DesignObject** link = &wall->firstChild;
    DesignObject* prev = nullptr;
    while (*link) {
        prev = *link;
        link = &(*link)->next;
    }
    *link = window;
    window->prev = prev;
    RebuildDoorWindowModel(window);
}

// One house centred at (cx, cz): a closed exterior wall of ten segments
// round a floor slab.
void AddHouse(FloorLayer* floor, float cx, float cz)
{
    DesignObject* wall = NewObject(kKindWall, 1, floor);
    DesignObject* slab = NewObject(kKindFloor, 1, floor);
    if (!wall || !slab) return;
    wall->subkind = kSubkindExteriorWall;
    wall->lineWidth = 6.0f;
    wall->elevation = 0.0f;
    wall->planMask = kPlanFloor;
    ObjectHeightValue(wall) = 0.5f;
    WallStudSpacing(wall) = 16.0f;
    slab->elevation = 0.0f;
    slab->planMask = kPlanFloor;
    for (int i = 0; i < kSegmentsPerHouse; i++) {
        const float a = 6.2831853f * i / kSegmentsPerHouse;
        const float x = cx + kHouseRadius * std::cos(a), z = cz - kHouseRadius * std::sin(a);
        ObjectSegment* p = AddPoint(wall, x, z);
        AddPoint(slab, x, z);
        if (!p) continue;
        SegmentBaseHeight(p) = 96.0f;
        WallSideRecord* side = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
        if (side) {
            side->referenceA = kTrimBase1 | kTrimBase2 | 0x10;
            for (int k = 0; k < 5; k++) side->repeats[k][0] = side->repeats[k][1] = 100;
        }
        p->sideA = side;
    }
    AddObjectToLayer(slab, floor);
    AddObjectToLayer(wall, floor);
    RebuildWall(wall);
    const float segment = 2.0f * kHouseRadius * std::sin(3.14159265f / kSegmentsPerHouse);
    int i = 0;
    for (ObjectSegment* p = wall->firstSegment; p; p = p->next, i++)
        if (i % 3 == 0) AddWindow(wall, p, segment);
    UpdateObjectBounds(wall);
    UpdateObjectBounds(slab);
}

void BuildDesign(DesignDocument* design, int segments)
{
    while (design->firstLayer) DeleteFloorLayer(design->firstLayer);
    FloorLayer* floor = NewFloorLayer(kFirstFloorName, 1, 1, nullptr);
    AppendFloorLayer(floor);
    design->workingFloor = floor;
    const int houses = segments / kSegmentsPerHouse;
    const int perRow = (int)std::ceil(std::sqrt((double)houses));
    for (int h = 0; h < houses; h++)
        AddHouse(floor, (h % perRow) * 3.0f * kHouseRadius, (h / perRow) * 3.0f * kHouseRadius);
}

void CountScene(int* groups, int* polygons)
{
    *groups = *polygons = 0;
    for (SurfaceGroup* g = gScene3D; g; g = g->next) {
        ++*groups;
        for (SurfacePolygon* p = g->polygons; p; p = p->next) ++*polygons;
        for (SurfaceGroup* lists : { g->stencilList, g->childList })
            for (SurfaceGroup* c = lists; c; c = c->next) {
                ++*groups;
                for (SurfacePolygon* p = c->polygons; p; p = p->next) ++*polygons;
            }
    }
}

// The copy of this program that builds the largest design and its scene
// alone: its private bytes and their peak before, the same after the
// scene, the private bytes after further rebuilds and the size of the
// design's file, one value a line.
int BuildForMemory()
{
    DesignSettings* settings = NewDesignSettings();
    DesignDocument* design = (DesignDocument*)calloc(1, sizeof(DesignDocument));
    gPlanWindow = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    gSpaceviewWindow = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "Spaceview",
                                       WS_POPUP | WS_VISIBLE, 0, 0, 90, 333, nullptr, nullptr,
                                       nullptr, nullptr);
    if (!settings || !design || !gPlanWindow || !gSpaceviewWindow) return 1;
    design->settings = settings;
    gCurrentDesign = design;
    const double emptyPrivate = bench::MemoryNow().privateBytes;
    const double emptyPeak = bench::PeakPrivateBytes();
    BuildDesign(design, kSizes[sizeof kSizes / sizeof kSizes[0] - 1]);
    RebuildScene3D();
    const double builtPrivate = bench::MemoryNow().privateBytes;
    const double builtPeak = bench::PeakPrivateBytes();
    for (int i = 0; i < kLeakRebuilds; i++) RebuildScene3D();
    const double rebuiltPrivate = bench::MemoryNow().privateBytes;
    const char* path = "scene_design.dat";
    if (SavePrintFile(path) != 1) return 1;
    WIN32_FILE_ATTRIBUTE_DATA file = {};
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &file)) return 1;
    DeleteFileA(path);
    if (emptyPeak <= 0.0 || builtPeak <= 0.0) return 1;
    printf("%.0f\n%.0f\n%.0f\n%.0f\n%.0f\n%lu\n", emptyPrivate, emptyPeak, builtPrivate,
           builtPeak, rebuiltPrivate, (unsigned long)file.nFileSizeLow);
    fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && strcmp(argv[1], "--memory") == 0) return BuildForMemory();

    DesignSettings* settings = NewDesignSettings();
    DesignDocument* design = (DesignDocument*)calloc(1, sizeof(DesignDocument));
    if (!settings || !design) return 1;
    design->settings = settings;
    gCurrentDesign = design;

    // The scene is built only while the 3D view is in use.
    gSpaceviewWindow = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "Spaceview",
                                       WS_POPUP | WS_VISIBLE, 0, 0, 90, 333, nullptr, nullptr,
                                       nullptr, nullptr);
    if (!gSpaceviewWindow || !IsWindowVisible(gSpaceviewWindow)) {
        fprintf(stderr, "scene rebuild: the Spaceview window could not be shown\n");
        return 1;
    }

    // One design per size; the runs of the sizes take turns, so that a
    // change in the machine's load falls on all of them alike.
    const int sizes = (int)(sizeof kSizes / sizeof kSizes[0]);
    std::vector<DesignDocument*> designs;
    for (int i = 0; i < sizes; i++) {
        DesignDocument* d = i == 0 ? design : (DesignDocument*)calloc(1, sizeof(DesignDocument));
        if (!d) return 1;
        d->settings = settings;
        gCurrentDesign = d;
        BuildDesign(d, kSizes[i]);
        designs.push_back(d);
    }
    std::vector<int> groups(sizes), polygons(sizes);
    for (int i = 0; i < sizes; i++) {
        gCurrentDesign = designs[(size_t)i];
        RebuildScene3D();  // warm-up
        CountScene(&groups[(size_t)i], &polygons[(size_t)i]);
    }

    std::vector<bench::Runs> runs((size_t)sizes);
    for (int run = 0; run < kRuns; run++) {
        for (int i = 0; i < sizes; i++) {
            gCurrentDesign = designs[(size_t)i];
            int repeats = 0;
            const double t0 = bench::Now();
            double t1 = t0;
            do {
                RebuildScene3D();
                repeats++;
                t1 = bench::Now();
            } while (t1 - t0 < kLeastRunSeconds);
            runs[(size_t)i].Add((t1 - t0) / repeats);
        }
    }
    bench::PrintNote("scene rebuild: RebuildScene3D of houses of closed exterior walls");
    for (int i = 0; i < sizes; i++) {
        char name[64];
        snprintf(name, sizeof name, "scene_rebuild_%d_walls", kSizes[i]);
        bench::PrintRuns(name, runs[(size_t)i]);
        bench::PrintNote("  " + std::to_string(groups[(size_t)i]) + " groups, "
                         + std::to_string(polygons[(size_t)i]) + " polygons");
    }
    bench::PrintRatio("scene_rebuild_640_to_10", runs.back(), runs.front(), 70.0);

    std::vector<double> memory;
    if (!bench::RunSelf("--memory", "scene_memory.txt", 6, &memory) || memory[5] <= 0.0) {
        fprintf(stderr, "scene rebuild: the 640-segment scene could not be built alone\n");
        return 1;
    }
    const double peakAbove = memory[3] - memory[1];
    bench::PrintFigure("scene_640_design_file_bytes", memory[5], "bytes");
    bench::PrintFigure("scene_640_private_bytes", memory[2] - memory[0],
                       "bytes above the empty program, design and scene");
    bench::PrintFigure("scene_640_peak_private_bytes", peakAbove,
                       "bytes above the empty program's peak, design and scene");
    bench::PrintRatio("scene_640_peak_to_file", peakAbove / memory[5], 0.0);
    char growth[64];
    snprintf(growth, sizeof growth, "scene_640_growth_over_%d_rebuilds", kLeakRebuilds);
    bench::PrintFigure(growth, memory[4] - memory[2], "bytes of private bytes");

    FreeScene3D();
    for (size_t i = 1; i < designs.size(); i++) {
        gCurrentDesign = designs[i];
        while (designs[i]->firstLayer) DeleteFloorLayer(designs[i]->firstLayer);
        free(designs[i]);
    }
    gCurrentDesign = design;
    FreeScene3D();
    while (design->firstLayer) DeleteFloorLayer(design->firstLayer);
    DestroyWindow(gSpaceviewWindow);
    gSpaceviewWindow = nullptr;
    gCurrentDesign = nullptr;
    free(design);
    free(settings);
    return 0;
}
