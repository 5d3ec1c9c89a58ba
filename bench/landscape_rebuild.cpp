// The landscape rebuilds: RebuildAllDecks, RebuildAllFences and
// RebuildAllEdgings over 100 railed decks with steps (every other one with
// a curved side), 100 fences of 20 sections each (the picked styles and the
// panel style in turn, every fifth section a gate) and 100 edgings 2,000
// units long (half of them curved), against the baseline of creating and freeing the same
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
const int kDecks = 100;
const float kDeckWidth = 240.0f;
const float kDeckDepth = 160.0f;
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

// A railed, trimmed deck 24 inches high with steps on its front side and
// one on its right side; every other deck's back side is curved.
void AddDeck(FloorLayer* floor, int index)
{
    DesignObject* deck = NewElement(kKindDeck, floor);
    if (!deck) return;
    deck->closed = 1;
    deck->rotation = 24.0f;
    deck->dims[0] = 6.0f;
    deck->plantAge = 1.0f;
    deck->material = 1301;
    deck->material2 = 2300;
    deck->material3 = 2210;
    const float x = (float)(index % 10) * (kDeckWidth + 200.0f);
    const float z = (float)(kFences + kEdgings + index / 10) * kRowSpacing;
    const float corners[4][2] = { { x, z + kDeckDepth }, { x + kDeckWidth, z + kDeckDepth },
                                  { x + kDeckWidth, z }, { x, z } };
    for (const auto& c : corners) {
        ObjectSegment* s = AddPoint(deck, c[0], c[1]);
        if (!s) return;
        s->point[1] = -24.0f;
        s->segmentFlags = kDeckSegmentHandrail | kDeckSegmentSkirtTrim;
        s->offsetsA[0] = 36.0f;
    }
    ObjectSegment* front = deck->firstSegment;
    if (index % 2) {
        front->next->next->outTangent[2] = -60.0f;
        front->next->next->next->inTangent[2] = 60.0f;
    }
    InsertDeckSteps(deck, front, front->next);
    InsertDeckSteps(deck, front->next, front->next->next);
}

void RebuildAll(FloorLayer* first)
{
    RebuildAllDecks(first);
    RebuildAllFences(first);
    RebuildAllEdgings(first);
}

}  // namespace

int main()
{
    bench::OneFloorDesign design;
    FloorLayer* floor = design.floor();
    if (!floor) return 1;

    for (int i = 0; i < kFences; i++) AddFence(floor, i);
    for (int i = 0; i < kEdgings; i++) AddEdging(floor, i);
    for (int i = 0; i < kDecks; i++) AddDeck(floor, i);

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
    printf("landscape rebuild: %d decks with steps, %d fences of %d sections and %d edgings "
           "%.0f long, %zu pieces of %zu points\n",
           kDecks, kFences, kFenceSections, kEdgings, kEdgingLength, counts.size(), points);
    bench::PrintRuns("rebuild", rebuilds);
    bench::PrintRuns("bare pieces", baselines);
    bench::PrintRatio("ratio", rebuilds, baselines, 2.5);

    return 0;
}
