// One drag step of a plan gesture over a large sheet: the two point
// computations a step makes (the previous point again and the new one),
// each with Snap to Endpoint, over 5,000 seeded sheet objects, against one
// bare HitTestAllLayers at the same window points. Each round times both in
// turn after a warm-up round; prints their medians and spread and the ratio
// (target: 3 or less).
#include "bench_common.h"
#include "plan_design.h"

#include "app/app.h"
#include "input/input.h"
#include "model/model.h"

#include <cstdlib>
#include <vector>

namespace {

const int kObjects = 5000;
const int kPoints = 400;
const int kRuns = 7;
const int kWidth = 1200;
const int kHeight = 900;

bench::SeededRandom gRandom(4711u);

// Open and closed outlines of three to six points of the layout sheet,
// spread over the sheet.
void BuildSheet(DesignDocument* design)
{
    FloorLayer* floor = NewFloorLayer(kFirstFloorName, 1, 1, nullptr);
    AppendFloorLayer(floor);
    design->workingFloor = floor;
    const uint16_t black[3] = { 0, 0, 0 };
    for (int n = 0; n < kObjects; n++) {
        const bool closed = n % 2 == 0;
        DesignObject* o = CreateDesignObject(closed ? kKindClosedPolygon : kKindOpenPolyline,
                                             closed ? 1 : 0, 1, black, black, 1.0f, 6, 0, nullptr,
                                             nullptr, nullptr, nullptr, nullptr, nullptr);
        if (!o) continue;
        o->identifier = kLayoutSheetIdentifier;
        o->planMask = kPlanLayoutSheet;
        const float cx = gRandom.In(20, kWidth - 20), cz = gRandom.In(20, kHeight - 20);
        const int points = 3 + (int)(gRandom.Next() % 4);
        for (int p = 0; p < points; p++) {
            ObjectSegment* s = NewObjectSegment(1, 0, 0, 0, 0, 0, cx + gRandom.In(-15, 15), 0,
                                                cz + gRandom.In(-15, 15), 0, 0, 0, 0, 0, 0, o);
            AppendSegment(s, o);
        }
        AddObjectToLayer(o, floor);
        UpdateObjectBounds(o);
    }
}

}  // namespace

int main()
{
    bench::PlanDesign plan;
    if (!plan.ready()) return 1;
    DesignDocument* design = plan.design();
    BuildSheet(design);

    // The plan view box tool with Snap to Endpoint, dragging.
    gCurrentTool = 8000;
    gSnapMode = kSnapEndpoint;
    gToolInput.dragStarted = 1;
    std::vector<POINT> points;
    for (int i = 0; i < kPoints; i++)
        points.push_back({ (LONG)gRandom.In(0, kWidth), (LONG)gRandom.In(0, kHeight) });

    int hits = 0;
    for (const POINT& p : points) {
        HitRecord record = {};
        record.x = p.x;
        record.y = p.y;
        if (HitTestAllLayers(design->firstLayer, &record, 0, nullptr, 0)) hits++;
    }

    bench::Runs steps, bare;
    volatile float sink = 0.0f;
    for (int run = 0; run <= kRuns; run++) {
        double t0 = bench::Now();
        for (size_t i = 1; i < points.size(); i++) {
            float x, y, z;
            ComputeInputPoint(points[i - 1].x, points[i - 1].y, &x, &y, &z, 1, &gHitRecord, 1);
            sink = sink + x;
            ComputeInputPoint(points[i].x, points[i].y, &x, &y, &z, 1, &gHitRecord, 1);
            sink = sink + z;
        }
        double t1 = bench::Now();
        for (size_t i = 1; i < points.size(); i++) {
            HitRecord record = {};
            record.x = points[i].x;
            record.y = points[i].y;
            record.hit = HitTestAllLayers(design->firstLayer, &record, 0, nullptr, 0);
            sink = sink + record.hit;
        }
        double t2 = bench::Now();
        if (run > 0) {
            steps.Add((t1 - t0) / (kPoints - 1));
            bare.Add((t2 - t1) / (kPoints - 1));
        }
    }

    bench::PrintNote("drag step: " + std::to_string(kObjects) + " sheet objects, "
                     + std::to_string(kPoints) + " pointer positions, "
                     + std::to_string(hits) + " over an object");
    bench::PrintRuns("drag_step", steps);
    bench::PrintRuns("bare_hit_test", bare);
    bench::PrintRatio("drag_step_ratio", steps, bare, 3.0);
    return 0;
}
