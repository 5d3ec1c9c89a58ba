// CAD shapes (kind 29, subkind 1..9): edges in the shape's pen width and
// line style, and a closed shape's fill pattern. While the edges are drawn
// their points are collected into a polygon that is then filled; on screen
// the shape keeps that polygon (in nameBlock, its count in spareValue) for
// hit-testing its fill.
#include "plan/plan.h"

#include "model/model.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The state of one shape drawing; empty between two drawings.
LinePattern gCadLinePattern = {};
// On only while a closed shape with a fill pattern is drawn outside a drag preview. CollectPoint
// drops every point while this is 0, so DrawCadShape must set it before the first edge.
uint8_t gCadCollecting = 0;
// Points in view pixels, for the screen; the scaled list below takes their place while a metafile
// is recorded. A point goes into one list or the other.
std::vector<POINT> gCadPolygon;
std::vector<POINT> gCadPolygonScaled;

const int16_t kSolidLineStyle = 6;

// The caller owns the brush and must delete it. Pattern 0 and numbers above 8 give null, which
// FillCollected takes as nothing to fill.
HBRUSH CreatePatternBrush(int16_t pattern)
{
    COLORREF foreground = ForegroundColour();
    switch (pattern) {
    case 1: return CreateSolidBrush(PaperColour());
    case 2: return CreateSolidBrush(foreground);
    case 3: return CreateHatchBrush(HS_FDIAGONAL, foreground);
    case 4: return CreateHatchBrush(HS_BDIAGONAL, foreground);
    case 5: return CreateHatchBrush(HS_DIAGCROSS, foreground);
    case 6: return CreateHatchBrush(HS_HORIZONTAL, foreground);
    case 7: return CreateHatchBrush(HS_VERTICAL, foreground);
    case 8: return CreateHatchBrush(HS_CROSS, foreground);
    default: return nullptr;
    }
}

// Pointer and count are cleared together, so a reader of the cached polygon can't meet a count
// without its points. The block must come from malloc, as it does in DrawCadShape.
void FreeCachedPolygon(DesignObject* shape)
{
    free(shape->nameBlock);
    shape->nameBlock = nullptr;
    shape->spareValue = 0;
}

// The projected start of an edge, scaled while recording, added to the
// polygon being collected.
void CollectPoint(const float* point)
{
    if (!gCadCollecting) return;
    float x = point[0], y = point[1], z = point[2];
    // The projection works on a segment, so the point is passed as both of its ends and the second
    // result is ignored.
    float x2 = x, y2 = y, z2 = z;
    ProjectSegmentToView(&x, &y, &z, &x2, &y2, &z2, gViewPerspective);
    if (gRecordingMetafile)
        gCadPolygonScaled.push_back({ RoundToDevice(x * gMetafileScaleX), RoundToDevice(y * gMetafileScaleY) });
    else
        gCadPolygon.push_back({ RoundToDevice(x), RoundToDevice(y) });
}

// Polygon joins the last point to the first by itself, so the start of each edge is enough to
// describe the outline.
void FillCollected(HDC dc, const std::vector<POINT>& points, int16_t pattern)
{
    if (!dc || points.empty()) return;
    HBRUSH brush = CreatePatternBrush(pattern);
    if (!brush) return;
    COLORREF oldBack = SetBkColor(dc, PaperColour());
    // An opaque background paints the gaps between hatch lines in the paper colour; otherwise
    // whatever lies beneath would show through.
    SetBkMode(dc, OPAQUE);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Polygon(dc, points.data(), (int)points.size());
    // A brush can't be deleted properly while it is selected, so the old one goes back first.
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, oldBack);
}

// Travels through SampleCubicEdge as its context pointer and comes back in CurvedPiece.
struct ShapeEdge {
    HDC dc;
    int16_t lineStyle;
};

// One piece of a curved edge: solid (collected) or along the pattern.
void CurvedPiece(const float* from, const float* to, void* context)
{
    const ShapeEdge* edge = (const ShapeEdge*)context;
    if (edge->lineStyle == kSolidLineStyle) {
        DrawClippedLine(edge->dc, from[0], from[1], from[2], to[0], to[1], to[2], 0);
        // Only the start is collected, since the end of this piece is the start of the next one
        // and would appear twice.
        CollectPoint(from);
    } else {
        DrawPatternedLine(edge->dc, from[0], from[2], to[0], to[2], &gCadLinePattern, 0);
    }
}

bool IsControlPoint(const ObjectSegment* s)
{
    return s->kind == kSegmentNeverCurved || s->kind == kSegmentNeverCurved4;
}

// Each array may be null; one that is given needs room for three floats per counted point. An arc
// of 9 segments gives a count of 9, or 8 when closed, which is 24 floats.
void SampleShape(HDC dc, const ShapeRect* shape, float startAngle, float sweep, int16_t plane,
                 float fixed, float* points, float* inTangents, float* outTangents, uint8_t draw,
                 int32_t* count, uint8_t closed, float step)
{
    *count = 0;
    DesignObject* arc = CreateFreeArc(shape->left, shape->top, shape->right, shape->bottom,
                                      startAngle, sweep, fixed, plane, step);
    // The count was set to 0 beforehand, so a caller sees an empty result when no arc could be
    // made.
    if (!arc) return;
    int32_t n = 0;
    // A sweep of nothing is no arc at all.
    if (sweep != 0.0f)
        for (ObjectSegment* s = arc->firstSegment; s; s = s->next) n++;
    *count = closed ? (n > 0 ? n - 1 : 0) : n;
    int32_t slot = 0;
    for (ObjectSegment* s = n ? arc->firstSegment : nullptr; s; s = s->next) {
        // The last segment of a closed shape is not copied, but the edge leading to it was already
        // drawn in the previous round.
        if (!s->next && closed) break;
        if (points) memcpy(points + 3 * slot, s->point, sizeof s->point);
        if (inTangents) memcpy(inTangents + 3 * slot, s->inTangent, sizeof s->inTangent);
        if (outTangents) memcpy(outTangents + 3 * slot, s->outTangent, sizeof s->outTangent);
        slot++;
        if (draw && s->next) DrawOutlineSegment(dc, arc, s, s->next, kDrawAll, nullptr);
    }
    FreeDesignObject(arc);
}

}  // namespace

// Edges are drawn from copies of the two segments, so a drag preview moves what is seen and leaves
// the shape itself unchanged.
void DrawCadShapeEdge(HDC dc, DesignObject* shape, const ObjectSegment* from,
                      const ObjectSegment* to, DrawMode mode, const DragRecord* preview, int, int)
{
    if (!shape || !from || !to) return;
    ObjectSegment a = *from, b = *to;
    ApplyDragPreview(&a, shape, mode, preview);
    ApplyDragPreview(&b, shape, mode, preview);
    // Tested after the preview is applied. One nonzero component in either tangent facing this
    // edge makes it a curve.
    bool straight = a.outTangent[0] == 0.0f && a.outTangent[1] == 0.0f && a.outTangent[2] == 0.0f
        && b.inTangent[0] == 0.0f && b.inTangent[1] == 0.0f && b.inTangent[2] == 0.0f;
    if (straight) {
        if (shape->lineStyle < 7) {
            DrawClippedLine(dc, a.point[0], a.point[1], a.point[2], b.point[0], b.point[1],
                            b.point[2], 0);
            CollectPoint(a.point);
        } else {
            DrawPatternedLine(dc, a.point[0], a.point[2], b.point[0], b.point[2], &gCadLinePattern, 0);
        }
        return;
    }
    const DesignSettings* settings = CurrentDesignSettings();
    int steps = settings ? settings->curveSteps : 10;
    // The step count follows the zoom but stays within 8 to 20: a zoomed value of 5 becomes 8, and
    // 40 becomes 20.
    steps = ZoomInt(steps < 1 ? 1 : steps);
    if (steps < 8) steps = 8;
    if (steps > 20) steps = 20;
    ShapeEdge edge = { dc, shape->lineStyle };
    SampleCubicEdge(a.point, a.outTangent, b.point, b.inTangent, steps, CurvedPiece, &edge);
}

void DrawCadShape(HDC dc, DesignObject* shape, const RECT*, DrawMode mode,
                  const DragRecord* preview)
{
    if (!gCurrentDesign || !gCurrentDesign->settings || !dc || !shape) return;
    bool recording = gRecordingMetafile && gOutputDC;
    int oldRop = 0;
    if (!gRecordingMetafile) oldRop = SetROP2(dc, R2_COPYPEN);

    if (IsObjectDrawnInMode(shape, mode)) {
        // Inverting the pixels means that drawing the same edges a second time removes them again.
        if (mode & kDrawXor) SetROP2(dc, R2_NOT);
        HDC penDC = dc;
        HPEN pen = nullptr;
        if (mode & kDrawHighlight) {
            pen = CreatePen(PS_DOT, 0, RGB(0, 0, 0));
        } else {
            int width = LineWidthInPixels(shape, 1);
            // A dragged shape with no line width still gets one pixel so that it can be seen;
            // outside a preview, width 0 selects the null pen.
            if (preview && width == 0) width = 1;
            pen = width == 0 ? nullptr : CreatePen(PS_SOLID, width, ForegroundColour());
            if (recording) penDC = gOutputDC;
        }
        HGDIOBJ oldPen = SelectObject(penDC, pen ? (HGDIOBJ)pen : GetStockObject(NULL_PEN));
        COLORREF oldText = SetTextColor(penDC, ForegroundColour());

        if (shape->lineStyle != kSolidLineStyle)
            BuildLinePattern(shape->lineStyle, &gCadLinePattern, shape->lineWidth);
        // The style is forced to solid before any edge is drawn because patterned edges are not
        // collected, and the polygon would then lack their points.
        if (shape->fillPattern != 0 && shape->closed && !preview) {
            // A filled closed shape keeps solid edges from now on.
            shape->lineStyle = kSolidLineStyle;
            gCadCollecting = 1;
        }

        // Control points are stepped over, so edges join the neighbours on either side. For A,
        // control, B, C the loop draws A-B and B-C and leaves C in `last`; a closed shape then
        // gets C-A. A single point draws nothing.
        ObjectSegment* first = shape->firstSegment;
        while (first && IsControlPoint(first)) first = first->next;
        ObjectSegment* last = first;
        for (ObjectSegment* s = first; s;) {
            ObjectSegment* next = s->next;
            while (next && IsControlPoint(next)) next = next->next;
            if (!next) break;
            DrawCadShapeEdge(dc, shape, s, next, mode, preview, 0, 0);
            last = s = next;
        }
        if (shape->closed && first && last != first)
            DrawCadShapeEdge(dc, shape, last, first, mode, preview, 0, 0);

        // Without collecting, as in a drag preview or for an unfilled shape, an earlier polygon no
        // longer fits and is dropped.
        if (!gCadCollecting) {
            FreeCachedPolygon(shape);
        } else if (!gRecordingMetafile) {
            FreeCachedPolygon(shape);
            // Points are stored as x, y pairs of 32-bit values: four corners take 32 bytes and
            // give a count of 4. If the allocation fails the shape keeps no polygon, yet the fill
            // below is still painted from the vector.
            size_t bytes = gCadPolygon.size() * 2 * sizeof(int32_t);
            int32_t* points = bytes ? (int32_t*)malloc(bytes) : nullptr;
            if (points) {
                for (size_t i = 0; i < gCadPolygon.size(); i++) {
                    points[2 * i] = gCadPolygon[i].x;
                    points[2 * i + 1] = gCadPolygon[i].y;
                }
                shape->nameBlock = points;
                shape->spareValue = (int32_t)gCadPolygon.size();
            }
            if (shape->fillPattern > 0) FillCollected(dc, gCadPolygon, shape->fillPattern);
        } else if (recording && shape->fillPattern > 0) {
            FillCollected(gOutputDC, gCadPolygonScaled, shape->fillPattern);
        }
        // The lists are shared by all shapes, so they must be emptied here or the next filled
        // shape would begin with these points.
        gCadCollecting = 0;
        gCadPolygon.clear();
        gCadPolygonScaled.clear();

        SetTextColor(penDC, oldText);
        SelectObject(penDC, oldPen);
        if (pen) DeleteObject(pen);
    }
    if (!gRecordingMetafile) SetROP2(dc, oldRop);
}

// A sweep within 0.00001 of zero is replaced by 1, so it still yields an arc. ShapeToPointArrays
// passes the sweep on unchanged, and exactly 0 gives it a count of 0.
void ShapeToPolygonPoints(HDC dc, const ShapeRect* shape, float startAngle, float sweep,
                          int16_t plane, float fixed, float* points, float* inTangents,
                          float* outTangents, uint8_t draw, int32_t* count, uint8_t closed,
                          float step)
{
    if (!dc || !shape || !count) return;
    if (sweep > -0.00001f && sweep < 0.00001f) sweep = 1.0f;
    SampleShape(dc, shape, startAngle, sweep, plane, fixed, points, inTangents, outTangents, draw,
                count, closed, step);
}

void ShapeToPointArrays(HDC dc, const ShapeRect* shape, float startAngle, float sweep,
                        int16_t plane, float fixed, float* points, float* inTangents,
                        float* outTangents, uint8_t draw, int32_t* count, uint8_t closed,
                        float step)
{
    if (!dc || !shape || !count) return;
    SampleShape(dc, shape, startAngle, sweep, plane, fixed, points, inTangents, outTangents, draw,
                count, closed, step);
}
