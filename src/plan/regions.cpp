// Plan regions painted as filled polygons: the area inside the exterior
// walls, decks, and the body of every wall drawn from its outline object.
#include "plan/plan.h"

#include "model/model.h"

#include <cstdlib>
#include <vector>

namespace {

COLORREF Colour(const uint16_t* c)
{
    return RGB(c[0] / 257, c[1] / 257, c[2] / 257);
}

// The hatched brush of brush modes 1 and 2.
HBRUSH CreateHatchedRegionBrush(int32_t brushMode, COLORREF colour)
{
    return CreateHatchBrush(brushMode == 1 ? HS_BDIAGONAL : HS_FDIAGONAL, colour);
}

// The polygon of the object's first contour (segment count / contour count
// points, never more than the list holds) in view coordinates, and the
// same points rounded for the device (scaled while recording), closed by
// the first point again. Empty for a contour count below 1.
void RegionPolygon(const DesignObject* object, std::vector<float>& view, std::vector<POINT>& device)
{
    view.clear();
    device.clear();
    if (object->contourCount < 1) return;
    int32_t n = object->segmentCount / object->contourCount;
    for (const ObjectSegment* s = object->firstSegment; s && (int32_t)(view.size() / 2) < n; s = s->next) {
        float x = s->point[0], y = 0.0f, z = s->point[2];
        TransformPointToView(&x, &y, &z, gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin,
                             gViewEye[0], gViewEye[1], gViewEye[2], 1);
        view.push_back(x);
        view.push_back(y);
        if (gRecordingMetafile) {
            x *= gMetafileScaleX;
            y *= gMetafileScaleY;
        }
        device.push_back({ RoundToDevice(x), RoundToDevice(y) });
    }
    if (device.empty()) return;
    device.push_back(device.front());
    view.push_back(view[0]);
    view.push_back(view[1]);
}

// Each edge of the polygon, the closing one included, to the running DXF
// export.
void ExportRegionEdges(const std::vector<float>& view)
{
    for (size_t i = 0; i + 3 < view.size(); i += 2) {
        if (gDxfLines2D)
            gPlanHooks.emitDxfLine2D(view[i], view[i + 1], view[i + 2], view[i + 3], gExportMode, gExportFile);
        else if (gDxfLines3D)
            gPlanHooks.emitDxfLine3D(view[i], view[i + 1], 0.0f, view[i + 2], view[i + 3], 0.0f, gExportMode,
                          gExportFile);
    }
}

void PaintPolygon(HDC dc, const std::vector<POINT>& points, int penStyle, int penWidth,
                  COLORREF penColour, HBRUSH brush)
{
    HPEN pen = CreatePen(penStyle, penWidth, penColour);
    HGDIOBJ oldPen = pen ? SelectObject(dc, pen) : nullptr;
    HGDIOBJ oldBrush = SelectObject(dc, brush ? (HGDIOBJ)brush : GetStockObject(NULL_BRUSH));
    Polygon(dc, points.data(), (int)points.size());
    SelectObject(dc, oldBrush);
    if (pen) {
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
}

// The fill both region routines share; `keepColours` paints recordings in
// the colours asked for (decks), otherwise recordings without colour
// printing are solid black.
void FillRegion(HDC dc, DesignObject* object, int penStyle, int penWidth,
                const uint16_t* penColor, const uint16_t* fillColor, int32_t brushMode,
                bool keepColours)
{
    std::vector<float> view;
    std::vector<POINT> points;
    RegionPolygon(object, view, points);
    if (points.empty()) return;
    ExportRegionEdges(view);
    SetPolyFillMode(dc, WINDING);
    HDC target = dc;
    COLORREF pen = Colour(penColor), fill = Colour(fillColor);
    if (gRecordingMetafile && gOutputDC) {
        target = gOutputDC;
        SetPolyFillMode(target, WINDING);
        if (!keepColours && !gPrintInColor) {
            pen = fill = RGB(0, 0, 0);
            brushMode = 0;
        }
    }
    if (brushMode == -1) {
        PaintPolygon(target, points, penStyle, penWidth, pen, nullptr);
    } else if (brushMode == 1 || brushMode == 2) {
        HBRUSH brush = CreateHatchedRegionBrush(brushMode, fill);
        PaintPolygon(target, points, penStyle, penWidth, pen, brush);
        if (brush) DeleteObject(brush);
    } else {
        PlanBrush solid(target, fill);
        PaintPolygon(target, points, penStyle, penWidth, pen, solid.get());
    }
}

bool CanFill(HDC dc, const DesignObject* object, const uint16_t* penColor,
             const uint16_t* fillColor)
{
    return dc && object && penColor && fillColor && gCurrentDesign && gCurrentDesign->settings
        && object->firstSegment;
}

// The length labels of an outline's edges (the closing edge of a closed
// one too), on the side of its interior turned by `sign`; an edge is left
// out when its first point's flags hold `skipMask` (all of it with
// `wholeMask`, any of it otherwise).
void DecorateEdges(HDC dc, DesignObject* object, int32_t skipMask, bool wholeMask, int sign)
{
    int32_t count = 0;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) count++;
    if (count < 2) return;
    int interior = count > 2 ? sign * FindInteriorSide(object) : -1;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
        ObjectSegment* next = s->next ? s->next : (object->closed ? object->firstSegment : nullptr);
        if (!next || next == s) continue;
        int32_t flags = s->segmentFlags & skipMask;
        bool skip = wholeMask ? flags == skipMask : flags != 0;
        if (!skip) DrawEdgeDimension(dc, object, s, next, interior == -1 ? 1 : 0);
    }
}

}  // namespace

void FillWallRegion(HDC dc, DesignObject* object, int penStyle, int penWidth,
                    const uint16_t* penColor, const uint16_t* fillColor, int32_t brushMode)
{
    if (!CanFill(dc, object, penColor, fillColor)) return;
    FillRegion(dc, object, penStyle, penWidth, penColor, fillColor, brushMode, false);
}

void FillDeckRegion(HDC dc, DesignObject* object, int penStyle, int penWidth,
                    const uint16_t* penColor, const uint16_t* fillColor, int32_t brushMode)
{
    if (!CanFill(dc, object, penColor, fillColor)) return;
    // A copy of the deck whose curved spans are straight points.
    DesignObject* flat = DuplicateObject(object, nullptr, nullptr, nullptr, 0, kDuplicateCopy);
    if (!flat) return;
    FlattenCurvedSegments(flat);
    FillRegion(dc, flat, penStyle, penWidth, penColor, fillColor, brushMode, true);
    FreeDesignObject(flat);
}

void DrawWallOutlineObject(HDC dc, DesignObject* outline, DesignObject* wall)
{
    if (!dc || !outline || !wall || !gCurrentDesign || !gCurrentDesign->settings) return;
    const DesignSettings* settings = gCurrentDesign->settings;
    if (IsObjectInPass(wall, settings->shownPlans))
        FillWallRegion(dc, outline, PS_SOLID, 1, settings->foregroundColor,
                       settings->foregroundColor, 0);
    DecorateEdges(dc, wall, kWallSegmentNoAutoDimension | kWallSegmentNoCallouts, true, 1);
}

void DrawObjectEdgesThick(HDC dc, DesignObject* object, DrawMode mode, const DragRecord* preview)
{
    if (!dc || !object || !gCurrentDesign || !gCurrentDesign->settings) return;
    HPEN pen = CreatePen(PS_SOLID, 2, ForegroundColour());
    HGDIOBJ old = pen ? SelectObject(dc, pen) : nullptr;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
        ObjectSegment* next = s->next ? s->next : (object->closed ? object->firstSegment : nullptr);
        if (next && next != s) DrawOutlineSegment(dc, object, s, next, mode, preview);
    }
    if (pen) {
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    DecorateEdges(dc, object, kWallSegmentNoAutoDimension, false, 1);
}

void DrawObjectEdgeDecorations(HDC dc, DesignObject* object)
{
    if (!dc || !object || !gCurrentDesign || !gCurrentDesign->settings) return;
    DecorateEdges(dc, object, kWallSegmentNoAutoDimension, false, -1);
}
