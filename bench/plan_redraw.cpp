// The redraw of a large design: DrawAllFloors over 10,000 seeded objects
// (straight and curved outlines on three floors) into a 32-bit DIB section,
// against the bare MoveToEx/LineTo calls that draw the same lines on the same
// device context set-up, and against bare Polyline calls that draw the same
// lines joined where one continues the last (the fewest calls that draw
// them). Each round draws the three in turn after a warm-up round; prints
// their medians and spread and the ratios (target against the separate
// lines: 1.6 or less; the one against the polylines is shown without one).
#include "bench_common.h"
#include "plan_design.h"

#include "app/app.h"
#include "model/model.h"
#include "plan/plan.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const int kObjects = 10000;
const int kRuns = 15;
const int kWidth = 1200;
const int kHeight = 900;

bench::SeededRandom gRandom(12345u);

// A design of kObjects sheet objects spread over three floors: two thirds
// straight polylines and polygons, one third curved spans.
void BuildDesign(DesignDocument* design)
{
    FloorLayer* floors[3];
    const char* names[3] = { kFirstFloorName, kSecondFloorName, kThirdFloorName };
    for (int i = 0; i < 3; i++) {
        floors[i] = NewFloorLayer(names[i], 1, 1, nullptr);
        AppendFloorLayer(floors[i]);
    }
    design->workingFloor = floors[0];
    const uint16_t black[3] = { 0, 0, 0 };
    for (int n = 0; n < kObjects; n++) {
        bool curved = n % 3 == 2;
        DesignObject* o = CreateDesignObject(curved ? kKindOpenPolyline : kKindClosedPolygon,
                                             curved ? 0 : 1, 1, black, black, 1.0f, 6, 0, nullptr,
                                             nullptr, nullptr, nullptr, nullptr, nullptr);
        if (!o) continue;
        o->identifier = kLayoutSheetIdentifier;
        o->planMask = kPlanLayoutSheet;
        float cx = gRandom.In(20, kWidth - 20), cz = gRandom.In(20, kHeight - 20);
        int points = 3 + (int)(gRandom.Next() % 4);
        for (int p = 0; p < points; p++) {
            float x = cx + gRandom.In(-15, 15), z = cz + gRandom.In(-15, 15);
            ObjectSegment* s = NewObjectSegment(1, 0, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0, o);
            if (curved) {
                s->outTangent[0] = gRandom.In(-20, 20);
                s->outTangent[2] = gRandom.In(-20, 20);
                s->inTangent[0] = s->outTangent[0];
                s->inTangent[2] = s->outTangent[2];
            }
            AppendSegment(s, o);
        }
        AddObjectToLayer(o, floors[n % 3]);
    }
}

struct Line {
    int x1, y1, x2, y2;
};

// The lines DrawAllFloors draws, read back from a metafile recording.
std::vector<Line> RecordedLines(FloorLayer* first)
{
    std::vector<Line> lines;
    HDC emf = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    DrawAllFloors(emf, first, nullptr, kDrawAll, nullptr);
    HENHMETAFILE file = CloseEnhMetaFile(emf);
    struct State {
        std::vector<Line>* lines;
        POINT at;
    } state{ &lines, { 0, 0 } };
    EnumEnhMetaFile(
        nullptr, file,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* rec, int, LPARAM param) -> int {
            State* s = reinterpret_cast<State*>(param);
            if (rec->iType == EMR_MOVETOEX) {
                const EMRMOVETOEX* m = reinterpret_cast<const EMRMOVETOEX*>(rec);
                s->at = { m->ptl.x, m->ptl.y };
            } else if (rec->iType == EMR_LINETO) {
                const EMRLINETO* l = reinterpret_cast<const EMRLINETO*>(rec);
                s->lines->push_back({ (int)s->at.x, (int)s->at.y, (int)l->ptl.x, (int)l->ptl.y });
                s->at = { l->ptl.x, l->ptl.y };
            }
            return 1;
        },
        &state, nullptr);
    DeleteEnhMetaFile(file);
    return lines;
}

// The lines as polylines: a line that starts where the last one ended
// continues its polyline.
std::vector<std::vector<POINT>> JoinedLines(const std::vector<Line>& lines)
{
    std::vector<std::vector<POINT>> runs;
    for (const Line& l : lines) {
        if (runs.empty() || runs.back().back().x != l.x1 || runs.back().back().y != l.y1)
            runs.push_back({ { l.x1, l.y1 } });
        runs.back().push_back({ l.x2, l.y2 });
    }
    return runs;
}

}  // namespace

int main()
{
    bench::PlanDesign plan;
    if (!plan.ready()) return 1;
    DesignDocument* design = plan.design();
    BuildDesign(design);

    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = kWidth;
    bi.bmiHeader.biHeight = -kHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dc || !bitmap) return 1;
    SelectObject(dc, bitmap);
    RECT all = { 0, 0, kWidth, kHeight };

    std::vector<Line> lines = RecordedLines(design->firstLayer);
    std::vector<std::vector<POINT>> polylines = JoinedLines(lines);

    bench::Runs redraws, bares, barePolylines;
    for (int run = 0; run <= kRuns; run++) {
        FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        GdiFlush();
        double t0 = bench::Now();
        DrawAllFloors(dc, design->firstLayer, nullptr, kDrawAll, nullptr);
        GdiFlush();
        double t1 = bench::Now();
        if (run > 0) redraws.Add(t1 - t0);

        FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 64, 136));
        HGDIOBJ old = SelectObject(dc, pen);
        GdiFlush();
        t0 = bench::Now();
        for (const Line& l : lines) {
            MoveToEx(dc, l.x1, l.y1, nullptr);
            LineTo(dc, l.x2, l.y2);
        }
        GdiFlush();
        t1 = bench::Now();
        SelectObject(dc, old);
        DeleteObject(pen);
        if (run > 0) bares.Add(t1 - t0);

        FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        pen = CreatePen(PS_SOLID, 1, RGB(0, 64, 136));
        old = SelectObject(dc, pen);
        GdiFlush();
        t0 = bench::Now();
        for (const std::vector<POINT>& p : polylines) Polyline(dc, p.data(), (int)p.size());
        GdiFlush();
        t1 = bench::Now();
        SelectObject(dc, old);
        DeleteObject(pen);
        if (run > 0) barePolylines.Add(t1 - t0);
    }

    bench::PrintNote("plan redraw: " + std::to_string(kObjects) + " objects, "
                     + std::to_string(lines.size()) + " lines in "
                     + std::to_string(polylines.size()) + " polylines");
    bench::PrintRuns("plan_redraw", redraws);
    bench::PrintRuns("bare_move_to_line_to", bares);
    bench::PrintRuns("bare_polylines", barePolylines);
    bench::PrintRatio("plan_redraw_ratio", redraws, bares, 1.6);
    bench::PrintRatio("plan_redraw_to_bare_polylines", redraws, barePolylines, 0.0);

    DeleteObject(bitmap);
    DeleteDC(dc);
    return 0;
}
