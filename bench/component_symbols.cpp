// The component symbol rebuild: RebuildAllComponentSymbols over 1,000
// free-standing components, each a group whose first member carries the 20
// parts of one 3D symbol (every tenth component turned), against
// DuplicateObject of the same 20,000 parts, copied and freed (target 2 or
// less). The sides take turns in every round; prints the medians, spreads
// and the ratio.
#include "bench_common.h"
#include "rebuild_baseline.h"

#include "elements/elements.h"
#include "files/files.h"
#include "model/model.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

const int kComponents = 1000;
const int kSymbolParts = 20;
const int kRuns = 7;
const double kLeastRunSeconds = 0.3;
const int16_t kKey = 68;

DesignObject* Square(int16_t kind, float x, float z, float y)
{
    const uint16_t pen[3] = { 0, 0, 0 };
    DesignObject* o = CreateDesignObject(kind, 1, 1, pen, pen, 1.0f, 6, 0, nullptr, nullptr,
                                         nullptr, nullptr, nullptr, nullptr);
    if (!o) return nullptr;
    const float corners[4][2] = { { -2, -2 }, { 2, -2 }, { 2, 2 }, { -2, 2 } };
    for (const auto& c : corners) {
        ObjectSegment* s = NewObjectSegment(1, 0, 0, 0, 0, 0, x + c[0], y, z + c[1], 0, 0, 0, 0,
                                            0, 0, o);
        if (s) AppendSegment(s, o);
    }
    UpdateObjectBounds(o);
    return o;
}

// The 3D symbol of the key: 20 parts in a row, linked as the library links
// them (children of one node).
DesignObject* MakeSymbol()
{
    DesignObject* node = (DesignObject*)calloc(1, sizeof(DesignObject));
    if (!node) return nullptr;
    node->kind = kKey;
    DesignObject* last = nullptr;
    for (int i = 0; i < kSymbolParts; i++) {
        DesignObject* part = Square(1, (float)(i - kSymbolParts / 2) * 4.0f, 0.0f, (float)i);
        if (!part) continue;
        part->owner = node;
        part->prev = last;
        if (last) last->next = part;
        else node->firstChild = part;
        last = part;
    }
    return node;
}

// A component group at (x, z): its first member of the key carrying a copy
// of the symbol's parts, a second plain member.
void AddComponent(FloorLayer* floor, float x, float z, float degrees)
{
    const uint16_t pen[3] = { 0, 0, 0 };
    DesignObject* group = CreateDesignObject(kKindGroup, 0, 1, pen, pen, 1.0f, 6, 0, nullptr,
                                             nullptr, nullptr, nullptr, floor, nullptr);
    DesignObject* member = Square(kKey, x, z, 0.0f);
    DesignObject* second = Square(1, x + 10.0f, z, 0.0f);
    if (!group || !member || !second) return;
    AddObjectToLayer(group, floor);
    member->owner = second->owner = group;
    member->floor = second->floor = floor;
    group->firstChild = member;
    member->next = second;
    second->prev = member;
    member->rotation = degrees;
    UpdateObjectBounds(group);
    const float offset[2] = { x, z };
    PlaceLibrarySymbolParts(member, kKey, offset);
}

void RebuildAll(void* floor)
{
    RebuildAllComponentSymbols((FloorLayer*)floor);
}

// The baseline: every part of every component's symbol copied as the
// rebuild copies it, and freed again.
void DuplicateParts(void* floor)
{
    const float offset[2] = { 0.0f, 0.0f };
    for (DesignObject* g = ((FloorLayer*)floor)->firstObject; g; g = g->next) {
        if (g->kind != kKindGroup || !g->firstChild) continue;
        for (DesignObject* part = gSymbols3D->firstChild; part; part = part->next) {
            DesignObject* copy = DuplicateObject(part, nullptr, nullptr, offset, 0,
                                                 kDuplicateWithoutChildren);
            if (copy) FreeDesignObject(copy);
        }
    }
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

int CountParts(FloorLayer* floor)
{
    int n = 0;
    for (DesignObject* g = floor->firstObject; g; g = g->next)
        if (g->kind == kKindGroup && g->firstChild)
            for (DesignObject* p = g->firstChild->firstPart; p; p = p->next) n++;
    return n;
}

}  // namespace

int main()
{
    bench::OneFloorDesign design;
    FloorLayer* floor = design.floor();
    if (!floor) return 1;
    gSymbols3D = MakeSymbol();
    if (!gSymbols3D) return 1;
    for (int i = 0; i < kComponents; i++)
        AddComponent(floor, (float)(i % 40) * 100.0f, (float)(i / 40) * 100.0f,
                     i % 10 == 0 ? 30.0f : 0.0f);

    RebuildAllComponentSymbols(floor);   // warm-up
    const int parts = CountParts(floor);
    if (parts != kComponents * kSymbolParts) {
        printf("error: %d parts after the rebuild, %d expected\n", parts,
               kComponents * kSymbolParts);
        return 1;
    }

    bench::Runs rebuilds, copies;
    for (int run = 0; run < kRuns; run++) {
        rebuilds.Add(TimeRuns(RebuildAll, floor));
        copies.Add(TimeRuns(DuplicateParts, floor));
    }
    printf("component symbols: %d components of %d parts\n", kComponents, kSymbolParts);
    bench::PrintRuns("rebuild", rebuilds);
    bench::PrintRuns("part copies", copies);
    bench::PrintRatio("rebuild ratio", rebuilds, copies, 2.0);

    return 0;
}
