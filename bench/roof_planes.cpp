// The roof plane rebuild: RebuildAllRoofPieces over 500 roof planes of
// every style (hip, gable, hip/gable, the three connectors, shed), half of
// them with a rectangular skylight on their front slope that the rebuild
// fits again, against the baseline of creating the same pieces bare: one
// CreateClosedPolygon of the same point count for every piece the rebuild
// made, freed again. After a warm-up the two sides take turns in each
// round; prints the median and spread of each and the ratio of the medians
// (target 4 or less).
#include "bench_common.h"
#include "rebuild_baseline.h"

#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/model.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const int kPlanes = 500;
const int kStyles = 7;
const int kRuns = 7;
const double kLeastRunSeconds = 0.3;
const float kSpacing = 400.0f;   // between neighbouring planes, plan units
const float kLength = 240.0f;    // along the ridge
const float kSpan = 160.0f;      // across it

ObjectSegment* AddPoint(DesignObject* o, float x, float z)
{
    ObjectSegment* s = NewObjectSegment(1, 0, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0, o);
    if (s) AppendSegment(s, o);
    return s;
}

DesignObject* NewObject(int16_t kind, FloorLayer* floor)
{
    const uint16_t pen[3] = { 0, 0, 0 };
    return CreateDesignObject(kind, 1, 1, pen, pen, 1.0f, 6, 0, nullptr, nullptr, nullptr,
                              nullptr, floor, nullptr);
}

// A skylight 40 x 30 on the front slope (side 11, the C0-C1 eave side),
// with its two outline copies.
void AddSkylight(DesignObject* roof, float x, float z)
{
    DesignObject* skylight = NewObject(kKindSkylight, roof->floor);
    RoofOpeningType* record = (RoofOpeningType*)calloc(1, sizeof(RoofOpeningType));
    if (!skylight || !record) {
        free(record);
        if (skylight) FreeDesignObject(skylight);
        return;
    }
    AddPoint(skylight, x + 100.0f, z + 20.0f);
    AddPoint(skylight, x + 140.0f, z + 20.0f);
    AddPoint(skylight, x + 140.0f, z + 50.0f);
    AddPoint(skylight, x + 100.0f, z + 50.0f);
    record->kind = kKindSkylight;
    record->style = kSkylightRectangular;
    record->width = 40.0f;
    record->length = 30.0f;
    record->angle = 90.0f;
    record->sideCode = kRoofSideFront;
    record->opening = skylight;
    skylight->kindData = record;
    skylight->owner = roof;
    roof->firstChild = skylight;
    AddRoofOpeningOutline(skylight, 1);
    AddRoofOpeningOutline(skylight, 0);
}

void AddRoof(FloorLayer* floor, float x, float z, int32_t style, bool skylight)
{
    DesignObject* roof = NewObject(kKindRoof, floor);
    if (!roof) return;
    AddObjectToLayer(roof, floor);
    roof->lineWidth = 8.0f;
    roof->material = style;
    AddPoint(roof, x, z);
    AddPoint(roof, x + kLength, z);
    AddPoint(roof, x + kLength, z + kSpan);
    AddPoint(roof, x, z + kSpan);
    if (skylight) AddSkylight(roof, x, z);
}

// The point count of every piece the rebuild holds.
std::vector<int32_t> PiecePointCounts(FloorLayer* floor)
{
    std::vector<int32_t> counts;
    for (DesignObject* o = floor->firstObject; o; o = o->next)
        for (DesignObject* p = (DesignObject*)o->kindData; p; p = p->next) {
            int32_t n = 0;
            for (ObjectSegment* s = p->firstSegment; s; s = s->next) n++;
            counts.push_back(n);
        }
    return counts;
}

// The same pieces made bare as closed polygons and freed.
void CreatePiecesBare(const std::vector<int32_t>& counts, FloorLayer* floor)
{
    static const float kNone[12] = {};
    const float square[12] = { 0, 0, 0, 10, 0, 0, 10, 0, 10, 0, 0, 10 };
    std::vector<DesignObject*> made;
    made.reserve(counts.size());
    for (int32_t n : counts) {
        DesignObject* o = CreateClosedPolygon(square, nullptr, kNone, kNone, nullptr, nullptr, n,
                                              floor, 1);
        if (o) made.push_back(o);
    }
    for (DesignObject* o : made) FreeDesignObject(o);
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

struct BareContext {
    const std::vector<int32_t>* counts;
    FloorLayer* floor;
};

}  // namespace

int main()
{
    bench::OneFloorDesign design;
    FloorLayer* floor = design.floor();
    if (!floor) return 1;

    for (int i = 0; i < kPlanes; i++)
        AddRoof(floor, (float)(i % 25) * kSpacing, (float)(i / 25) * kSpacing, 1 + i % kStyles,
                (i / kStyles) % 2 == 0);

    // A skylight the refit removed would be told about: answered, and
    // seen in the count of those kept.
    bench::StartBoxAnswerer();
    RebuildAllRoofPieces(floor);   // warm-up
    int skylights = 0;
    for (DesignObject* o = floor->firstObject; o; o = o->next)
        skylights += o->firstChild != nullptr;
    const std::vector<int32_t> counts = PiecePointCounts(floor);
    size_t points = 0;
    for (int32_t n : counts) points += (size_t)n;
    BareContext bare = { &counts, floor };

    // The sides take turns in every round.
    bench::Runs rebuilds, baselines;
    for (int run = 0; run < kRuns; run++) {
        rebuilds.Add(TimeRuns([](void* f) { RebuildAllRoofPieces((FloorLayer*)f); }, floor));
        baselines.Add(TimeRuns(
            [](void* c) {
                BareContext* b = (BareContext*)c;
                CreatePiecesBare(*b->counts, b->floor);
            },
            &bare));
    }
    printf("roof pieces: %d planes of %d styles, %d with a skylight kept, %zu pieces of %zu "
           "points\n",
           kPlanes, kStyles, skylights, counts.size(), points);
    bench::PrintRuns("rebuild", rebuilds);
    bench::PrintRuns("bare pieces", baselines);
    bench::PrintRatio("ratio", rebuilds, baselines, 4.0);
    if (bench::gBoxesShown > 0) bench::PrintNote("a skylight was removed: the measure is void");

    return 0;
}
