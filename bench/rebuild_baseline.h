// The baseline of the rebuild benchmarks: the pieces a rebuild made,
// created bare (an object and its points each, no geometry) and freed; and
// the timing of a piece of work repeated for long enough to be measured.
#ifndef SHEET_BENCH_REBUILD_BASELINE_H
#define SHEET_BENCH_REBUILD_BASELINE_H

#include "bench_common.h"

#include "model/model.h"

#include <cstdlib>
#include <vector>

namespace bench {

// A design of one floor, made the current design with that floor its
// working one, as the rebuild benchmarks start from; freed with everything
// on it. `floor()` is null when it could not be made.
class OneFloorDesign {
public:
    OneFloorDesign()
    {
        settings_ = NewDesignSettings();
        design_ = (DesignDocument*)calloc(1, sizeof(DesignDocument));
        if (!settings_ || !design_) return;
        design_->settings = settings_;
        gCurrentDesign = design_;
        floor_ = NewFloorLayer(kFirstFloorName, 1, 1, nullptr);
        if (!floor_) return;
        AppendFloorLayer(floor_);
        design_->workingFloor = floor_;
    }
    ~OneFloorDesign()
    {
        while (design_ && design_->firstLayer) DeleteFloorLayer(design_->firstLayer);
        if (gCurrentDesign == design_) gCurrentDesign = nullptr;
        free(design_);
        free(settings_);
    }
    OneFloorDesign(const OneFloorDesign&) = delete;
    OneFloorDesign& operator=(const OneFloorDesign&) = delete;
    FloorLayer* floor() const { return floor_; }

private:
    DesignSettings* settings_ = nullptr;
    DesignDocument* design_ = nullptr;
    FloorLayer* floor_ = nullptr;
};

// The point count of every piece held in the kind data of the floor's
// objects.
inline std::vector<int32_t> PiecePointCounts(FloorLayer* floor)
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

// The same pieces made bare and freed: an object and its points each.
inline void CreatePiecesBare(const std::vector<int32_t>& counts, FloorLayer* floor)
{
    const uint16_t pen[3] = { 0, 0, 0 };
    DesignObject* head = nullptr;
    DesignObject* last = nullptr;
    for (int32_t n : counts) {
        DesignObject* o = CreateDesignObject(kKindClosedPolygon, 1, 1, pen, pen, 1.0f, 6, 0,
                                             nullptr, nullptr, nullptr, nullptr, floor, nullptr);
        if (!o) continue;
        for (int32_t i = 0; i < n; i++) {
            ObjectSegment* s = NewObjectSegment(1, 0, 0, 0, 0, 0, (float)i, 0, (float)i, 0, 0, 0,
                                                0, 0, 0, o);
            if (s) AppendSegment(s, o);
        }
        o->prev = last;
        if (last) last->next = o;
        else head = o;
        last = o;
    }
    FreeDetachedList(head);
}

struct BarePieces {
    const std::vector<int32_t>* counts;
    FloorLayer* floor;
};

inline void CreateBarePieces(void* pieces)
{
    const BarePieces* b = (const BarePieces*)pieces;
    CreatePiecesBare(*b->counts, b->floor);
}

// Seconds of one run of the work, repeated for at least `leastSeconds`.
inline double TimeRuns(void (*work)(void*), void* context, double leastSeconds)
{
    int repeats = 0;
    const double start = Now();
    double now;
    do {
        work(context);
        repeats++;
        now = Now();
    } while (now - start < leastSeconds);
    return (now - start) / repeats;
}

}  // namespace bench

#endif
