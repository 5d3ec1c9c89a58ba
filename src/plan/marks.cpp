// Selection marks drawn over the finished plan in inverting mixes: handle
// squares of selected points, the coloured dots of the Resize Segment tool,
// the highlighted outline of doors, windows, deck steps, roof pieces and
// staircases, the dotted box and corner squares of a whole object, the live
// labels of selected points, and the dotted outline of a drag. Each mark
// inverts what lies under it, so the same call draws and erases it: the
// selection code draws a mark once around each change of a selected flag
// and a full repaint draws every current mark once.
#include "plan/plan.h"

#include "ui/ui.h"
#include "model/model.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

int16_t gMarkDotSign = 1;

namespace {

const int kResizeSegmentTool = 201;
const int kHandleLow = 3;    // the square runs from r(x) - 3 to r(x) + 4
const int kHandleHigh = 4;
const int kDotLow = 4;       // the dot from r(x) - 4 to r(x) + 5
const int kDotHigh = 5;
const int kRoofPieceOutlineWidth = 5;
const float kRoofArrowArm = 30.0f;
const float kQuarterPi = 0.7853981633974483f;
const float kHalfPi = 1.5707964f;
// The degree mark of the descent label.
const char kDegreeMark[] = "\xBA";

// A context of the plan window for one mark, released at the end of the
// scope.
class PlanWindowDC {
public:
    PlanWindowDC() : dc_(gPlanWindow ? GetDC(gPlanWindow) : nullptr) {}
    ~PlanWindowDC()
    {
        if (dc_) ReleaseDC(gPlanWindow, dc_);
    }
    PlanWindowDC(const PlanWindowDC&) = delete;
    PlanWindowDC& operator=(const PlanWindowDC&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// The mix mode of a context for the scope.
class ScopedMix {
public:
    ScopedMix(HDC dc, int mode) : dc_(dc), old_(SetROP2(dc, mode)) {}
    ~ScopedMix()
    {
        if (old_) SetROP2(dc_, old_);
    }
    ScopedMix(const ScopedMix&) = delete;
    ScopedMix& operator=(const ScopedMix&) = delete;

private:
    HDC dc_;
    int old_;
};

// A design point in the plan window's logical units: transformed with the
// zoom, in perspective when the view is, rounded.
POINT ViewPoint(float x, float y, float z)
{
    TransformPointToView(&x, &y, &z, gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin,
                         gViewEye[0], gViewEye[1], gViewEye[2], 1);
    if (gViewPerspective) ApplyPerspective(&x, &y, &z, gPerspectiveDistance, 0.0f, 0.0f, 0.0f);
    return { RoundToDevice(x), RoundToDevice(y) };
}

bool IsHighlightedKind(int kind)
{
    return kind == kKindDoor || kind == kKindWindow || kind == kKindDeckSteps
        || kind == kKindRoofPiece || kind == kKindStaircase;
}

// "Elev: %s" (translated) with the length in place of its "%s".
void ElevationText(float inches, char* text, size_t size)
{
    char length[kLengthTextSize];
    FormatLength(inches, length, sizeof length);
    const char* values[1] = { length };
    FillTextPattern(text, size, TranslateText("Elev: %s"), values, 1);
}

// The coloured dot of the Resize Segment tool, in the context's own mix.
void DrawResizeDot(HDC dc, ObjectSegment* segment)
{
    POINT p = ViewPoint(segment->point[0], segment->point[1], segment->point[2]);
    COLORREF fill = gMarkDotSign > 0 ? RGB(255, 0, 0) : RGB(0, 255, 0);
    {
        ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
        ScopedGdiObject brush(dc, CreateSolidBrush(fill));
        Ellipse(dc, p.x - kDotLow, p.y - kDotLow, p.x + kDotHigh, p.y + kDotHigh);
    }
    segment->markSign = gMarkDotSign;
    gMarkDotSign = (int16_t)-gMarkDotSign;
}

// The segment at the same place in the other object's list, or null.
const ObjectSegment* MatchingSegment(const DesignObject* object, const ObjectSegment* segment,
                                     const DesignObject* other)
{
    const ObjectSegment* match = other->firstSegment;
    for (const ObjectSegment* s = object->firstSegment; s && match; s = s->next, match = match->next)
        if (s == segment) return match;
    return nullptr;
}

}  // namespace

// A topography contour's elevation at one of its points: live (a second
// call erases it) while the contour has a selected point, plain otherwise.
void DrawContourElevationLabel(HDC dc, DesignObject* contour, const ObjectSegment* point)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!contour || !point || !settings) return;
    char text[kLengthTextSize];
    FormatLength(PageToDesignLength(contour->lineWidth, settings, 0), text, sizeof text);
    if (IsAnySegmentSelected(contour)) DrawElevationLabel(dc, text, point->point[0], point->point[2], 0.0f);
    else DrawPlanLabel(dc, text, point->point[0], point->point[2], 0.0f);
}

namespace {

// The live label of a selected point by its owner's kind.
void DrawPointLabel(HDC dc, ObjectSegment* segment)
{
    DesignObject* owner = segment->owner;
    const DesignSettings* settings = CurrentDesignSettings();
    if (!owner || !settings) return;
    float x = segment->point[0], z = segment->point[2];
    char text[2 * kLengthTextSize + 64];
    switch (owner->kind) {
    case kKindTopography:
        DrawContourElevationLabel(dc, owner, segment);
        return;
    case kKindFreehandRoof: {
        // The surface's lower contour carries the heights, point for point.
        const DesignObject* heights = owner->firstPart;
        const ObjectSegment* match = heights ? MatchingSegment(owner, segment, heights) : nullptr;
        if (!match) return;
        float h = PageToDesignLength(fabsf(match->point[1]), settings, 0);
        ElevationText(owner->facing != 0 ? owner->elevation - h : owner->elevation + h, text,
                      sizeof text);
        DrawElevationLabel(dc, text, x, z, 0.0f);
        return;
    }
    case kKindLotSlope: {
        char degrees[32];
        snprintf(degrees, sizeof degrees, "%0.0f", (double)segment->offsetsA[0]);
        snprintf(text, sizeof text, "%s%s%s", TranslateText("Descent: "), degrees,
                 TranslateText(kDegreeMark));
        DrawElevationLabel(dc, text, x, z, 0.0f);
        return;
    }
    default:
        return;
    }
}

void DrawHighlightEdge(HDC dc, const ObjectSegment* a, const ObjectSegment* b)
{
    DrawClippedLine(dc, a->point[0], a->point[1], a->point[2], b->point[0], b->point[1],
                    b->point[2], 0);
}

// The marks of the selected points of an object and its children, and the
// highlighted outlines of those that have one.
void TogglePointMarks(DesignObject* object)
{
    if (object->kind != kKindValueDimension) {
        for (ObjectSegment* s = object->firstSegment; s; s = s->next)
            if (s->selected) ToggleHandleMarks(s, 1);
        if (IsHighlightedKind(object->kind) && IsAnySegmentSelected(object))
            DrawRotationHandle(object);
    }
    for (DesignObject* child = object->firstChild; child; child = child->next)
        TogglePointMarks(child);
}

// The plan view's rounded coordinates of a box differ in all three
// directions.
bool Differs(float a, float b)
{
    return RoundToDevice(a) != RoundToDevice(b);
}

// A line between two design points projected and rounded.
void ProjectedLine(HDC dc, float x1, float y1, float z1, float x2, float y2, float z2)
{
    ProjectSegmentToView(&x1, &y1, &z1, &x2, &y2, &z2, gViewPerspective);
    MovePenTo(dc, RoundToDevice(x1), RoundToDevice(y1));
    LineTo(dc, RoundToDevice(x2), RoundToDevice(y2));
}

// The closed outline through four design points (three floats each).
void ProjectedRectangle(HDC dc, const float (&corners)[4][3])
{
    for (int i = 0; i < 4; i++) {
        const float* a = corners[i];
        const float* b = corners[(i + 1) % 4];
        ProjectedLine(dc, a[0], a[1], a[2], b[0], b[1], b[2]);
    }
}

// The four corners of the box's face that is flat in one direction (0 x,
// 1 y, 2 z), at its lowest value in that direction.
void FlatFace(const float* box, int flat, float (&corners)[4][3])
{
    float lo[3] = { box[kWorldMinX], box[kWorldMinY], box[kWorldMinZ] };
    float hi[3] = { box[kWorldMaxX], box[kWorldMaxY], box[kWorldMaxZ] };
    // The two other directions, in the order the face is walked.
    int u = flat == 0 ? 1 : 0;
    int v = flat == 2 ? 1 : 2;
    const int walk[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    for (int i = 0; i < 4; i++) {
        corners[i][flat] = lo[flat];
        corners[i][u] = walk[i][0] ? hi[u] : lo[u];
        corners[i][v] = walk[i][1] ? hi[v] : lo[v];
    }
}

// The direction (0 x, 1 y, 2 z) in which the box is flat, first x, then z,
// then y; -1 when it is flat in none.
int FirstFlatDirection(const float* box)
{
    if (!Differs(box[kWorldMinX], box[kWorldMaxX])) return 0;
    if (!Differs(box[kWorldMinZ], box[kWorldMaxZ])) return 2;
    if (!Differs(box[kWorldMinY], box[kWorldMaxY])) return 1;
    return -1;
}

bool IsSolidBox(const float* box)
{
    return FirstFlatDirection(box) < 0;
}

// The band over a wall edge, `width` page units wide, as a polygon in the
// plan window's units.
void EdgeBand(HDC dc, const ObjectSegment* a, const ObjectSegment* b, float width)
{
    PlanPoint p = { a->point[0], a->point[2] }, q = { b->point[0], b->point[2] };
    float theta = PlanAngle(p, q);
    PlanPoint plan[4] = { PolarFrom(p, theta + kHalfPi, width / 2.0f),
                          PolarFrom(q, theta + kHalfPi, width / 2.0f),
                          PolarFrom(q, theta - kHalfPi, width / 2.0f),
                          PolarFrom(p, theta - kHalfPi, width / 2.0f) };
    POINT corners[4];
    for (int i = 0; i < 4; i++) corners[i] = ViewPoint(plan[i].x, 0.0f, plan[i].z);
    Polygon(dc, corners, 4);
}

// Every edge of the object (the closing one of a closed object too) handed
// to `edge`.
template <typename Edge>
void ForEachEdge(DesignObject* object, Edge edge)
{
    ObjectSegment* first = object->firstSegment;
    if (!first) return;
    ObjectSegment* last = first;
    for (ObjectSegment* s = first; s->next; s = s->next) {
        edge(s, s->next);
        last = s->next;
    }
    if (object->closed && last != first) edge(last, first);
}

}  // namespace

void DrawSelectionHandles(FloorLayer* firstFloor)
{
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next) {
        if (!floor->shown) continue;
        for (DesignObject* object = floor->firstObject; object; object = object->next)
            DrawObjectSelectionHandles(object);
    }
}

void DrawObjectSelectionHandles(DesignObject* object)
{
    if (!object) return;
    if (IsSegmentEditable(gCurrentTool, object) || object->kind == kKindLine)
        TogglePointMarks(object);
    else if (IsAnySegmentSelected(object))
        DrawMoveOutline(object);
}

void ToggleHandleMarks(ObjectSegment* segment, uint8_t)
{
    if (!segment) return;
    PlanWindowDC dc;
    if (!dc.get()) return;
    if (gCurrentTool == kResizeSegmentTool) {
        DrawResizeDot(dc.get(), segment);
        return;
    }
    {
        ScopedMix mix(dc.get(), R2_NOTXORPEN);
        InvertHandleRect(dc.get(), segment->point[0], segment->point[1], segment->point[2]);
    }
    DrawPointLabel(dc.get(), segment);
}

void InvertHandleRect(HDC dc, float x, float y, float z)
{
    if (!dc) return;
    POINT p = ViewPoint(x, y, z);
    RECT square = { p.x - kHandleLow, p.y - kHandleLow, p.x + kHandleHigh, p.y + kHandleHigh };
    InvertRect(dc, &square);
}

void DrawMoveOutline(DesignObject* object)
{
    if (!object) return;
    PlanWindowDC dc;
    if (!dc.get()) return;
    const float* b = object->worldBox;
    {
        ScopedMix mix(dc.get(), R2_NOT);
        bool noBox = object->kind == kKindTextBox
            || (object->kind == kKindCadShape && object->subkind >= kSubkindCadLineStyleFirst
                && object->subkind <= kSubkindCadLineStyleLast);
        if (!noBox) DrawRubberBandOutline(dc.get(), b);
        if (IsSolidBox(b) && !noBox) {
            bool plan = CurrentViewMode() == kViewPlan;
            for (float z : { b[kWorldMinZ], b[kWorldMaxZ] }) {
                InvertHandleRect(dc.get(), b[kWorldMinX], b[kWorldMinY], z);
                InvertHandleRect(dc.get(), b[kWorldMaxX], b[kWorldMinY], z);
                if (plan) continue;
                InvertHandleRect(dc.get(), b[kWorldMaxX], b[kWorldMaxY], z);
                InvertHandleRect(dc.get(), b[kWorldMinX], b[kWorldMaxY], z);
            }
        } else if (!IsSolidBox(b)) {
            float corners[4][3];
            FlatFace(b, FirstFlatDirection(b), corners);
            for (const float* c : corners) InvertHandleRect(dc.get(), c[0], c[1], c[2]);
        }
    }
    if (object->kind != kKindRoof) return;
    char text[2 * kLengthTextSize + 64];
    ElevationText(object->elevation, text, sizeof text);
    for (ObjectSegment* s = object->firstSegment; s; s = s->next)
        DrawElevationLabel(dc.get(), text, s->point[0], s->point[2], 0.0f);
}

void DrawRotationHandle(DesignObject* object)
{
    if (!object) return;
    PlanWindowDC dc;
    if (!dc.get()) return;
    bool roofPiece = object->kind == kKindRoofPiece;
    ScopedGdiObject pen(dc.get(), CreatePen(PS_SOLID, roofPiece ? kRoofPieceOutlineWidth : 1,
                                            RGB(0, 0, 0)));
    ScopedMix mix(dc.get(), R2_NOTXORPEN);
    const ObjectSegment* tip = nullptr;
    const ObjectSegment* from = nullptr;
    ForEachEdge(object, [&](const ObjectSegment* a, const ObjectSegment* b) {
        DrawHighlightEdge(dc.get(), a, b);
        from = a;
        tip = b;
    });
    if (!roofPiece || !tip) return;
    PlanPoint p = { tip->point[0], tip->point[2] };
    float back = PlanAngle(p, { from->point[0], from->point[2] });
    for (float turn : { kQuarterPi, -kQuarterPi }) {
        PlanPoint arm = PolarFrom(p, back + turn, kRoofArrowArm);
        DrawClippedLine(dc.get(), arm.x, 0.0f, arm.z, p.x, 0.0f, p.z, 0);
    }
}

void DrawRubberBandOutline(HDC dc, const float* box)
{
    if (!dc || !box) return;
    ScopedGdiObject pen(dc, CreatePen(PS_DOT, 1, RGB(0, 0, 0)));
    ScopedMix mix(dc, R2_NOTXORPEN);
    bool plan = CurrentViewMode() == kViewPlan;
    if (!plan && IsSolidBox(box)) {
        const float xs[2] = { box[kWorldMinX], box[kWorldMaxX] };
        const float ys[2] = { box[kWorldMinY], box[kWorldMaxY] };
        const float zs[2] = { box[kWorldMinZ], box[kWorldMaxZ] };
        for (int i = 0; i < 2; i++) {
            for (int j = 0; j < 2; j++) {
                ProjectedLine(dc, xs[0], ys[i], zs[j], xs[1], ys[i], zs[j]);
                ProjectedLine(dc, xs[i], ys[0], zs[j], xs[i], ys[1], zs[j]);
                ProjectedLine(dc, xs[i], ys[j], zs[0], xs[i], ys[j], zs[1]);
            }
        }
        return;
    }
    int flat = 1;
    if (!plan && Differs(box[kWorldMinY], box[kWorldMaxY]))
        flat = !Differs(box[kWorldMinX], box[kWorldMaxX]) ? 0 : 2;
    float corners[4][3];
    FlatFace(box, flat, corners);
    ProjectedRectangle(dc, corners);
}

void InvertWallEdgeDimensions(DesignObject* wall)
{
    if (!wall || wall->kind != kKindWall) return;
    PlanWindowDC dc;
    if (!dc.get()) return;
    ScopedGdiObject pen(dc.get(), CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    ScopedMix mix(dc.get(), R2_NOTXORPEN);
    ForEachEdge(wall, [&](const ObjectSegment* a, const ObjectSegment* b) {
        DrawDimensionLine(dc.get(), a->point[0], a->point[2], b->point[0], b->point[2],
                          a->point[0], a->point[2], b->point[0], b->point[2], 1, 5.0f, 1, 0, 5.0f,
                          0, nullptr);
    });
}

void InvertSelectedWallEdges(DesignObject* wall)
{
    if (!wall || wall->kind != kKindWall || !gCurrentDesign || !gCurrentDesign->settings) return;
    PlanWindowDC dc;
    if (!dc.get()) return;
    float width = DesignToPageLength(wall->lineWidth, gCurrentDesign->settings, 0);
    ScopedGdiObject brush(dc.get(), CreateSolidBrush(RGB(255, 0, 0)));
    HGDIOBJ oldPen = SelectObject(dc.get(), GetStockObject(NULL_PEN));
    {
        ScopedMix mix(dc.get(), R2_NOTXORPEN);
        ForEachEdge(wall, [&](const ObjectSegment* a, const ObjectSegment* b) {
            if (a->selected && b->selected) EdgeBand(dc.get(), a, b, width);
        });
    }
    SelectObject(dc.get(), oldPen);
}
