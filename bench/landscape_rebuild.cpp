// The landscape rebuilds: RebuildAllFences and RebuildAllEdgings over 100
// fences of 20 sections each (the picked styles and the panel style in
// turn, every fifth section a gate) and 100 edgings 2,000 units long (half
// of them curved), against the baseline of creating and freeing the same
// pieces bare: one object with the same number of points for every piece
// the rebuilds made. After a warm-up the two sides take turns in each
// round; prints the median and spread of each and the ratio of the medians
// (target 2.5 or less).
#include "bench_common.h"
#include "rebuild_baseline.h"

#include "elements/elements.h"
#include "model/model.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const int kFences = 100;
const int kFenceSections = 20;
const float kSectionLength = 96.0f;
const int kEdgings = 100;
const float kEdgingLength = 2000.0f;
const int kEdgingSpans = 4;
const int kRuns = 7;
const double kLeastRunSeconds = 0.3;
const float kRowSpacing = 300.0f;   // between neighbouring elements, plan units

DesignObject* NewElement(int16_t kind, FloorLayer* floor)
{
    const uint16_t pen[3] = { 0, 0, 0 };
    DesignObject* o = CreateDesignObject(kind, 0, 1, pen, pen, 1.0f, 6, 0, nullptr, nullptr,
                                         nullptr, nullptr, floor, nullptr);
    if (o) AddObjectToLayer(o, floor);
    return o;
}

ObjectSegment* AddPoint(DesignObject* o, float x, float z, int16_t kind = 1)
{
    ObjectSegment* s = NewObjectSegment(kind, 0, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0, o);
    if (s) AppendSegment(s, o);
    return s;
}

// A fence zigzagging along its row; the style goes round 700 to 704.
void AddFence(FloorLayer* floor, int index)
{
    DesignObject* fence = NewElement(kKindFence, floor);
    if (!fence) return;
    fence->material = 700 + index % 5;
    fence->rotation = 36.0f;   // the panel style's sizes, inches
    fence->dims[0] = 48.0f;
    fence->dims[1] = 60.0f;
    fence->dims[2] = 4.0f;
    fence->dims[3] = 44.0f;
    const float z = (float)index * kRowSpacing;
    for (int i = 0; i <= kFenceSections; i++)
        AddPoint(fence, (float)i * kSectionLength, z + (i % 2 ? 30.0f : 0.0f),
                 i % 5 == 2 ? kSegmentKind6 : kSegmentPoint);
}

// An edging of four equal spans along its row, curved ones bowed.
void AddEdging(FloorLayer* floor, int index)
{
    DesignObject* edging = NewElement(kKindEdging, floor);
    if (!edging) return;
    const float span = kEdgingLength / kEdgingSpans;
    const float z = (float)(kFences + index) * kRowSpacing;
    for (int i = 0; i <= kEdgingSpans; i++) {
        ObjectSegment* s = AddPoint(edging, (float)i * span, z);
        if (s && index % 2) {
            s->inTangent[2] = (i % 2 ? -1.0f : 1.0f) * 100.0f;
            s->outTangent[2] = s->inTangent[2];
        }
    }
}

void RebuildAll(FloorLayer* first)
{
    RebuildAllFences(first);
    RebuildAllEdgings(first);
}

}  // namespace

int main()
{
    DesignSettings* settings = NewDesignSettings();
    DesignDocument* design = (DesignDocument*)calloc(1, sizeof(DesignDocument));
    if (!settings || !design) return 1;
    design->settings = settings;
    gCurrentDesign = design;
    FloorLayer* floor = NewFloorLayer(kFirstFloorName, 1, 1, nullptr);
    if (!floor) return 1;
    AppendFloorLayer(floor);
    design->workingFloor = floor;

    for (int i = 0; i < kFences; i++) AddFence(floor, i);
    for (int i = 0; i < kEdgings; i++) AddEdging(floor, i);

    RebuildAll(floor);  // warm-up
    const std::vector<int32_t> counts = bench::PiecePointCounts(floor);
    size_t points = 0;
    for (int32_t n : counts) points += (size_t)n;
    bench::BarePieces bare = { &counts, floor };

    // The sides take turns in every round.
    bench::Runs rebuilds, baselines;
    for (int run = 0; run < kRuns; run++) {
        rebuilds.Add(bench::TimeRuns([](void* f) { RebuildAll((FloorLayer*)f); }, floor,
                                     kLeastRunSeconds));
        baselines.Add(bench::TimeRuns(bench::CreateBarePieces, &bare, kLeastRunSeconds));
    }
    printf("landscape rebuild: %d fences of %d sections and %d edgings %.0f long, %zu pieces "
           "of %zu points\n",
           kFences, kFenceSections, kEdgings, kEdgingLength, counts.size(), points);
    bench::PrintRuns("rebuild", rebuilds);
    bench::PrintRuns("bare pieces", baselines);
    bench::PrintRatio("ratio", rebuilds, baselines, 2.5);

    while (design->firstLayer) DeleteFloorLayer(design->firstLayer);
    gCurrentDesign = nullptr;
    free(design);
    free(settings);
    return 0;
}
