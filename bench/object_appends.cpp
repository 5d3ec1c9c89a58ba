// Appending objects one by one: 10,000 objects appended to one floor with
// AddObjectToLayer (what every tool, paste and import does for each object
// it adds), against the same objects linked by hand with a kept tail. Each
// round does both in turn after a warm-up round; prints their medians and
// spread and the ratio (target: 2 or less). Ends with a non-zero status
// when an append left the list in another order.
#include "bench_common.h"

#include "model/document.h"
#include "model/model.h"
#include "model/settings.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const int kObjects = 10000;
const int kRounds = 15;

// Takes every object off the layer by hand, outside the clock.
void Clear(FloorLayer* layer, const std::vector<DesignObject*>& objects)
{
    for (DesignObject* o : objects) o->prev = o->next = nullptr;
    layer->firstObject = layer->lastObject = nullptr;
}

bool InOrder(FloorLayer* layer, const std::vector<DesignObject*>& objects)
{
    size_t i = 0;
    DesignObject* prev = nullptr;
    for (DesignObject* o = layer->firstObject; o; o = o->next, i++)
        if (i >= objects.size() || o != objects[i] || o->prev != prev || o->floor != layer)
            return false;
        else
            prev = o;
    return i == objects.size();
}

int Fail(const char* what)
{
    fprintf(stderr, "object append benchmark: %s\n", what);
    fflush(stderr);
    return 1;
}

}  // namespace

int main()
{
    DesignDocument* design = (DesignDocument*)calloc(1, sizeof(DesignDocument));
    if (!design) return Fail("out of memory");
    design->settings = NewDesignSettings();
    if (!design->settings) return Fail("out of memory");
    gCurrentDesign = design;
    FloorLayer* floor = NewFloorLayer(kFirstFloorName, 1, 1, nullptr);
    if (!floor) return Fail("out of memory");
    AppendFloorLayer(floor);

    const uint16_t black[3] = { 0, 0, 0 };
    std::vector<DesignObject*> objects;
    for (int i = 0; i < kObjects; i++) {
        DesignObject* o = CreateDesignObject(kKindLine, 0, 1, black, black, 1.0f, 6, 0, nullptr,
                                             nullptr, nullptr, nullptr, nullptr, nullptr);
        if (!o) return Fail("out of memory");
        objects.push_back(o);
    }

    bench::Runs appends, links;
    for (int round = 0; round <= kRounds; round++) {
        Clear(floor, objects);
        double t0 = bench::Now();
        for (DesignObject* o : objects) AddObjectToLayer(o, floor);
        double t1 = bench::Now();
        if (!InOrder(floor, objects)) return Fail("AddObjectToLayer left another order");

        Clear(floor, objects);
        double t2 = bench::Now();
        DesignObject* tail = nullptr;
        for (DesignObject* o : objects) {
            o->floor = floor;
            o->prev = tail;
            o->next = nullptr;
            if (tail) tail->next = o;
            else floor->firstObject = o;
            tail = o;
        }
        floor->lastObject = tail;
        double t3 = bench::Now();
        if (!InOrder(floor, objects)) return Fail("the bare links left another order");
        if (round == 0) continue;
        appends.Add(t1 - t0);
        links.Add(t3 - t2);
    }

    bench::PrintNote("object appends: " + std::to_string(kObjects) + " objects to one floor");
    bench::PrintRuns("add_object_to_layer", appends);
    bench::PrintRuns("bare_list_links", links);
    bench::PrintRatio("object_append_ratio", appends, links, 2.0);

    while (design->firstLayer) DeleteFloorLayer(design->firstLayer);
    gCurrentDesign = nullptr;
    free(design->settings);
    free(design);
    return 0;
}
