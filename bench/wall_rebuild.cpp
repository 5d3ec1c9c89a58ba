// The wall rebuild and the attachment fit: RebuildAllWalls over 2,000
// walls (half interior, half exterior with their footing bands; straight,
// bent and closed) against as many bare two-contour CreateClosedPolygon
// outlines of the same point counts (target 8 or less); then
// FitAllWallAttachments with one door on every wall against
// RebuildDoorWindowModel of the same doors (target 1.5 or less). The sides
// take turns in every round; prints the medians, spreads and ratios.
#include "bench_common.h"
#include "rebuild_baseline.h"

#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "openings/openings.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const int kWalls = 2000;
const int kRuns = 7;
const double kLeastRunSeconds = 0.3;
const float kSpacing = 400.0f;

ObjectSegment* AddPoint(DesignObject* o, float x, float z)
{
    ObjectSegment* s = NewObjectSegment(1, 0, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0, o);
    if (s) AppendSegment(s, o);
    return s;
}

// A wall at (x, z): straight, bent or a closed room by `shape`; every other
// one exterior. A door 60 wide in the middle of its first span.
void AddWall(FloorLayer* floor, float x, float z, int shape, bool exterior)
{
    const uint16_t pen[3] = { 0, 0, 0 };
    DesignObject* wall = CreateDesignObject(kKindWall, shape == 2, 1, pen, pen, 6.0f, 6, 0,
                                            nullptr, nullptr, nullptr, nullptr, floor, nullptr);
    if (!wall) return;
    AddObjectToLayer(wall, floor);
    wall->subkind = exterior ? kSubkindExteriorWall : 0;
    wall->dims[1] = 0.5f;
    wall->dims[2] = 12.0f;
    ObjectSegment* a = AddPoint(wall, x, z);
    ObjectSegment* b = AddPoint(wall, x + 300.0f, z);
    if (shape >= 1) AddPoint(wall, x + 300.0f, z + 300.0f);
    if (shape == 2) AddPoint(wall, x, z + 300.0f);
    DesignObject* door = CreateDesignObject(kKindDoor, 0, 1, pen, pen, 1.0f, 6, 0, nullptr,
                                            nullptr, nullptr, wall, floor, nullptr);
    DoorWindowType* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
    if (!door || !record || !a || !b) {
        FreeDoorWindowRecord(record);
        if (door) FreeDesignObject(door);
        return;
    }
    AddPoint(door, x + 120.0f, z);
    AddPoint(door, x + 180.0f, z);
    record->kind = kKindDoor;
    record->style = kDoorCasedOpening;
    record->startSegment = a;
    record->endSegment = b;
    record->centreOffset = 150.0f;
    record->endOffset = 150.0f;
    record->width = 60.0f;
    record->height = 160.0f;
    record->verticalBars = 1;
    record->trimWidth = 3.0f;
    door->kindData = record;
    door->owner = wall;
    wall->firstChild = door;
}

// The point count of every wall's outline.
std::vector<int32_t> OutlinePointCounts(FloorLayer* floor)
{
    std::vector<int32_t> counts;
    for (DesignObject* o = floor->firstObject; o; o = o->next)
        if (o->kind == kKindWall && o->kindData)
            counts.push_back(CountOutlinePoints((DesignObject*)o->kindData) / 2);
    return counts;
}

struct BareContext {
    const std::vector<int32_t>* counts;
    FloorLayer* floor;
};

// As many two-contour polygons of the same point counts, made and freed.
void CreateOutlinesBare(void* context)
{
    BareContext* c = (BareContext*)context;
    std::vector<float> points, tangents;
    for (int32_t n : *c->counts) {
        points.assign((size_t)n * 3, 0.0f);
        tangents.assign((size_t)n * 3, 0.0f);
        for (int32_t i = 0; i < n; i++) {
            points[(size_t)i * 3] = (float)(i % 2) * 100.0f;
            points[(size_t)i * 3 + 2] = (float)(i / 2) * 100.0f;
        }
        DesignObject* o = CreateClosedPolygon(points.data(), points.data(), tangents.data(),
                                              tangents.data(), tangents.data(), tangents.data(),
                                              n, c->floor, 0);
        if (o) FreeDesignObject(o);
    }
}

void RebuildDoors(void* context)
{
    FloorLayer* floor = (FloorLayer*)context;
    for (DesignObject* o = floor->firstObject; o; o = o->next)
        for (DesignObject* c = o->firstChild; c; c = c->next) RebuildDoorWindowModel(c);
}

double TimeRuns(void (*work)(void*), void* context)
{
    int repeats = 0;
    const double start = bench::Now();
    double now;
    do {
        work(context);
        repeats++;
        now = bench::Now();
    } while (now - start < kLeastRunSeconds);
    return (now - start) / repeats;
}

}  // namespace

int main()
{
    bench::OneFloorDesign design;
    FloorLayer* floor = design.floor();
    if (!floor) return 1;
    for (int i = 0; i < kWalls; i++)
        AddWall(floor, (float)(i % 50) * kSpacing, (float)(i / 50) * kSpacing, i % 3, i % 2 == 1);

    RebuildAllWalls(floor);   // warm-up
    FitAllWallAttachments(floor);
    const std::vector<int32_t> counts = OutlinePointCounts(floor);
    BareContext bare = { &counts, floor };

    bench::Runs rebuilds, outlines, fits, doors;
    for (int run = 0; run < kRuns; run++) {
        rebuilds.Add(TimeRuns([](void* f) { RebuildAllWalls((FloorLayer*)f); }, floor));
        outlines.Add(TimeRuns(CreateOutlinesBare, &bare));
        fits.Add(TimeRuns([](void* f) { FitAllWallAttachments((FloorLayer*)f); }, floor));
        doors.Add(TimeRuns(RebuildDoors, floor));
    }
    printf("wall rebuild: %d walls, %zu outlines\n", kWalls, counts.size());
    bench::PrintRuns("rebuild", rebuilds);
    bench::PrintRuns("bare outlines", outlines);
    bench::PrintRatio("rebuild ratio", rebuilds, outlines, 8.0);
    bench::PrintRuns("fit", fits);
    bench::PrintRuns("door models", doors);
    bench::PrintRatio("fit ratio", fits, doors, 1.5);

    return 0;
}
