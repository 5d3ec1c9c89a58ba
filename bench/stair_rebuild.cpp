// The staircase and railing rebuilds: RebuildAllStaircases and
// RebuildAllRailings over 200 staircases (half straight with a landing,
// half curved; 16 risers, both handrails) and 200 railings (half straight
// with a corner, half curved; posts at their ends), against the baseline
// of creating and freeing the same pieces bare: one object with the same
// number of points for every piece the rebuilds made. After a warm-up the
// two sides take turns in each round; prints the median and spread of
// each and the ratio of the medians (target 2.5 or less).
#include "bench_common.h"
#include "rebuild_baseline.h"

#include "elements/elements.h"
#include "model/model.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const int kStaircases = 200;
const int kRailings = 200;
const int kRuns = 7;
const double kLeastRunSeconds = 0.3;
const float kSpacing = 400.0f;   // between neighbouring elements, plan units
// A quarter circle of radius 120 as one Hermite span.
const float kQuarterTangent = 4.0f * 0.41421356f * 120.0f;

DesignObject* NewElement(int16_t kind, FloorLayer* floor)
{
    const uint16_t pen[3] = { 0, 0, 0 };
    DesignObject* o = CreateDesignObject(kind, 0, 1, pen, pen, 1.0f, 6, 0, nullptr, nullptr,
                                         nullptr, nullptr, floor, nullptr);
    if (o) AddObjectToLayer(o, floor);
    return o;
}

ObjectSegment* AddPoint(DesignObject* o, float x, float z)
{
    ObjectSegment* s = NewObjectSegment(1, 0, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0, o);
    if (s) AppendSegment(s, o);
    return s;
}

void AddStaircase(FloorLayer* floor, float x, float z, bool curved)
{
    DesignObject* stair = NewElement(kKindStaircase, floor);
    if (!stair) return;
    stair->subkind = curved ? kSubkindCurvedStaircase : kSubkindStraightStaircase;
    stair->rotation = 36.0f;
    stair->dims[0] = 7.0f;
    stair->dims[1] = 10.0f;
    stair->dims[2] = 36.0f;
    stair->dims[3] = 16 * 7.0f;
    stair->alignment = 1;
    stair->auxValue = 1;
    stair->plantAge = 1.0f;
    stair->material2 = 2206;
    stair->material3 = 1700;
    if (curved) {
        ObjectSegment* a = AddPoint(stair, x, z);
        ObjectSegment* b = AddPoint(stair, x + 120.0f, z + 120.0f);
        if (a && b) {
            a->outTangent[2] = kQuarterTangent;
            b->inTangent[0] = kQuarterTangent;
        }
    } else {
        AddPoint(stair, x, z);
        AddPoint(stair, x + 200.0f, z);
        AddPoint(stair, x + 200.0f, z + 200.0f);
    }
}

void AddRailing(FloorLayer* floor, float x, float z, bool curved)
{
    DesignObject* railing = NewElement(kKindRailing, floor);
    if (!railing) return;
    railing->rotation = 36.0f;
    railing->dims[0] = 6.0f;
    railing->material2 = 2206;
    ObjectSegment* first = AddPoint(railing, x, z);
    ObjectSegment* last = nullptr;
    if (curved) {
        last = AddPoint(railing, x + 120.0f, z + 120.0f);
        if (first && last) {
            first->outTangent[2] = kQuarterTangent;
            last->inTangent[0] = kQuarterTangent;
        }
    } else {
        AddPoint(railing, x + 200.0f, z);
        last = AddPoint(railing, x + 200.0f, z + 200.0f);
    }
    if (first) first->segmentFlags |= kRailingPostPoint;
    if (last) last->segmentFlags |= kRailingPostPoint;
}

void RebuildBoth(FloorLayer* first)
{
    RebuildAllStaircases(first);
    RebuildAllRailings(first);
}

}  // namespace

int main()
{
    bench::OneFloorDesign design;
    FloorLayer* floor = design.floor();
    if (!floor) return 1;

    for (int i = 0; i < kStaircases; i++)
        AddStaircase(floor, (float)(i % 20) * kSpacing, (float)(i / 20) * kSpacing, i % 2 == 1);
    for (int i = 0; i < kRailings; i++)
        AddRailing(floor, (float)(i % 20) * kSpacing, (float)(12 + i / 20) * kSpacing,
                   i % 2 == 1);

    RebuildBoth(floor);  // warm-up
    const std::vector<int32_t> counts = bench::PiecePointCounts(floor);
    size_t points = 0;
    for (int32_t n : counts) points += (size_t)n;
    bench::BarePieces bare = { &counts, floor };

    // The sides take turns in every round.
    bench::Runs rebuilds, baselines;
    for (int run = 0; run < kRuns; run++) {
        rebuilds.Add(bench::TimeRuns([](void* f) { RebuildBoth((FloorLayer*)f); }, floor,
                                     kLeastRunSeconds));
        baselines.Add(bench::TimeRuns(bench::CreateBarePieces, &bare, kLeastRunSeconds));
    }
    printf("stair rebuild: %d staircases and %d railings, %zu pieces of %zu points\n",
           kStaircases, kRailings, counts.size(), points);
    bench::PrintRuns("rebuild", rebuilds);
    bench::PrintRuns("bare pieces", baselines);
    bench::PrintRatio("ratio", rebuilds, baselines, 2.5);

    return 0;
}
