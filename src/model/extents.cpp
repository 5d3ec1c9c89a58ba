// Extents of objects: the view box (the plan window's logical coordinates
// under the current view camera) and the world box (design coordinates),
// grown by points, sampled curve spans, outlines with their children or the
// stored world boxes; the walkers over one object, one floor and all floors;
// the bound updates of objects and groups; and the centring of the selection
// on the lot.
#include "model/model.h"
#include "ui/ui.h"

#include <windows.h>

#include <cmath>
#include <cstring>

uint8_t gMeasureSheetOnly = 0;

namespace {

// Per-object command that moves the selected points (a TransformRecord).
const int32_t kCmdMoveSelection = 6000;

bool IsNeverCurvedKind(const ObjectSegment* s)
{
    return s->kind == kSegmentNeverCurved || s->kind == kSegmentNeverCurved4;
}

bool TangentIsZero(const float* t)
{
    return t[0] == 0.0f && t[1] == 0.0f && t[2] == 0.0f;
}

bool SpanIsStraight(const ObjectSegment* p, const ObjectSegment* q)
{
    return TangentIsZero(p->outTangent) && TangentIsZero(q->inTangent);
}

ObjectSegment* LastSegment(ObjectSegment* s)
{
    while (s && s->next) s = s->next;
    return s;
}

// The derived outline object that a wall rebuild keeps in the wall's
// kind data; the wall's boxes are those of this object.
DesignObject* WallOutline(const DesignObject* wall)
{
    return (DesignObject*)wall->kindData;
}

bool IsViewBoxEmpty(const float* box)
{
    return box[kBoxTop] == kEmptyBoxValue && box[kBoxLeft] == kEmptyBoxValue
        && box[kBoxBottom] == -kEmptyBoxValue && box[kBoxRight] == -kEmptyBoxValue;
}

bool IsBox3DEmpty(const float* box)
{
    return box[kWorldMinY] == kEmptyBoxValue && box[kWorldMinX] == kEmptyBoxValue
        && box[kWorldMinZ] == kEmptyBoxValue && box[kWorldMaxY] == -kEmptyBoxValue
        && box[kWorldMaxX] == -kEmptyBoxValue && box[kWorldMaxZ] == -kEmptyBoxValue;
}

// A stored world box whose minimum lies above its maximum on some axis (an
// object that never had a point) holds no extent; its "corners" at +-32000
// would otherwise stretch every box they are added to over the whole plan.
bool Box3DHoldsNothing(const float* box)
{
    return box[kWorldMinX] > box[kWorldMaxX] || box[kWorldMinY] > box[kWorldMaxY]
        || box[kWorldMinZ] > box[kWorldMaxZ];
}

void GrowAxis(float v, float* low, float* high)
{
    if (v < *low) *low = v;
    else if (v > *high) *high = v;
}

// The half pen width (HalfOffsets: a negative whole number) of an object
// whose pen is two or more pixels wide; false for thinner pens.
bool PenHalfWidth(DesignObject* object, float* half)
{
    int16_t width = gModelHooks.lineWidthInPixels(object, 0);
    if (width < 2) return false;
    int16_t a = 0, b = 0;
    HalfOffsets(width, &a, &b);
    *half = (float)a;
    return true;
}

// A point of the view walk, twice with the pen margin: once shifted by the
// half widths and once by their negatives.
void GrowViewBoxByPenPoint(float x, float y, float z, float* box, bool pen, float halfX,
                           float halfY)
{
    if (!pen) {
        GrowViewBoxByPoint(x, y, z, box);
        return;
    }
    GrowViewBoxByPoint(x + halfX, y + halfY, z, box);
    GrowViewBoxByPoint(x - halfX, y - halfY, z, box);
}

// Calls visit(p, q, sample) for the samples t = 0, 1/N, ... while t <= 1.01
// of the cubic Hermite span from P to Q, N the design's curve step count.
template <typename Visit>
void SampleSpan(const ObjectSegment* p, const ObjectSegment* q, Visit visit)
{
    float c[3][4];
    for (int i = 0; i < 3; i++)
        ComputeCubicCoefficients(p->point[i], p->outTangent[i], q->point[i], q->inTangent[i],
                                 &c[i][0], &c[i][1], &c[i][2], &c[i][3]);
    float step = 1.0f / (float)CurveStepCount();
    for (float t = 0.0f; t <= 1.01f; t += step) {
        float t2 = t * t;
        float t3 = t2 * t;
        float x = EvaluateCubic(c[0][0], c[0][1], c[0][2], c[0][3], t, t2, t3);
        float y = EvaluateCubic(c[1][0], c[1][1], c[1][2], c[1][3], t, t2, t3);
        float z = EvaluateCubic(c[2][0], c[2][1], c[2][2], c[2][3], t, t2, t3);
        visit(x, y, z);
    }
}

// The outline walk of one object without its children.
void GrowViewBoxByOwnOutline(DesignObject* object, uint8_t selectedOnly, float* box,
                             uint8_t pointsOnly, uint8_t penMargin)
{
    float half = 0.0f;
    bool pen = penMargin && PenHalfWidth(object, &half);
    ObjectSegment* prev = nullptr;
    for (ObjectSegment* s = object->firstSegment; s; prev = s, s = s->next) {
        if (selectedOnly && !s->selected) continue;
        if (!prev || pointsOnly || SpanIsStraight(prev, s) || IsNeverCurvedKind(prev)
            || IsNeverCurvedKind(s)) {
            GrowViewBoxByPenPoint(s->point[0], s->point[1], s->point[2], box, pen, half, half);
        } else {
            GrowViewBoxByCurve(prev, s, box, pen ? 1 : 0, half, half);
        }
    }
    if (!object->closed || pointsOnly || !object->firstSegment) return;
    ObjectSegment* first = object->firstSegment;
    ObjectSegment* last = LastSegment(first);
    if (selectedOnly && !first->selected) return;
    if (SpanIsStraight(last, first) || IsNeverCurvedKind(last) || IsNeverCurvedKind(first))
        return;
    GrowViewBoxByCurve(last, first, box, pen ? 1 : 0, half, half);
}

void GrowBox3DByOwnOutline(DesignObject* object, uint8_t selectedOnly, float* box,
                           uint8_t pointsOnly)
{
    ObjectSegment* prev = nullptr;
    for (ObjectSegment* s = object->firstSegment; s; prev = s, s = s->next) {
        if (selectedOnly && !s->selected) continue;
        if (!prev || pointsOnly || SpanIsStraight(prev, s))
            GrowBox3DByPoint(s->point[0], s->point[1], s->point[2], box);
        else
            GrowBox3DByCurve(prev, s, box);
    }
    if (!object->closed || pointsOnly || !object->firstSegment) return;
    ObjectSegment* first = object->firstSegment;
    ObjectSegment* last = LastSegment(first);
    if (selectedOnly && !first->selected) return;
    if (SpanIsStraight(last, first)) return;
    GrowBox3DByCurve(last, first, box);
}

bool SkippedBySheetFilter(const DesignObject* object)
{
    return gMeasureSheetOnly && object->identifier != kLayoutSheetIdentifier;
}

// The eight corners of a world box, in the order min z then max z, each
// face (min x, min y), (max x, min y), (max x, max y), (min x, max y).
template <typename Visit>
void VisitBoxCorners(const float* b, float grow, Visit visit)
{
    float minX = b[kWorldMinX] + grow, maxX = b[kWorldMaxX] - grow;
    float minY = b[kWorldMinY] + grow, maxY = b[kWorldMaxY] - grow;
    const float zs[2] = { b[kWorldMinZ], b[kWorldMaxZ] };
    for (float z : zs) {
        visit(minX, minY, z);
        visit(maxX, minY, z);
        visit(maxX, maxY, z);
        visit(minX, maxY, z);
    }
}

}  // namespace

void SetEmptyViewBox(float* box)
{
    if (!box) return;
    box[kBoxTop] = kEmptyBoxValue;
    box[kBoxLeft] = kEmptyBoxValue;
    box[kBoxBottom] = -kEmptyBoxValue;
    box[kBoxRight] = -kEmptyBoxValue;
}

void SetEmptyBox3D(float* box)
{
    if (!box) return;
    box[kWorldMinY] = kEmptyBoxValue;
    box[kWorldMinX] = kEmptyBoxValue;
    box[kWorldMinZ] = kEmptyBoxValue;
    box[kWorldMaxY] = -kEmptyBoxValue;
    box[kWorldMaxX] = -kEmptyBoxValue;
    box[kWorldMaxZ] = -kEmptyBoxValue;
}

// ---- view box ---------------------------------------------------------------

void GrowViewBoxByPoint(float x, float y, float z, float* box)
{
    if (!box) return;
    TransformPointToView(&x, &y, &z, gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin,
                         gViewEye[0], gViewEye[1], gViewEye[2], 1);
    if (gViewPerspective) ApplyPerspective(&x, &y, &z, gPerspectiveDistance, 0.0f, 0.0f, 0.0f);
    if (IsViewBoxEmpty(box)) {
        box[kBoxTop] = box[kBoxBottom] = y;
        box[kBoxLeft] = box[kBoxRight] = x;
        return;
    }
    GrowAxis(x, &box[kBoxLeft], &box[kBoxRight]);
    GrowAxis(y, &box[kBoxTop], &box[kBoxBottom]);
}

void GrowViewBoxByCurve(ObjectSegment* p, ObjectSegment* q, float* box, uint8_t penMargin,
                        float halfX, float halfY)
{
    if (!p || !q || !box) return;
    SampleSpan(p, q, [&](float x, float y, float z) {
        GrowViewBoxByPenPoint(x, y, z, box, penMargin != 0, halfX, halfY);
    });
}

void GrowViewBoxByOutline(DesignObject* object, uint8_t selectedOnly, float* box,
                          uint8_t pointsOnly, uint8_t penMargin)
{
    if (!object || !box) return;
    GrowViewBoxByOwnOutline(object, selectedOnly, box, pointsOnly, penMargin);
    for (DesignObject* child = object->firstChild; child; child = child->next)
        GrowViewBoxByOutline(child, selectedOnly, box, pointsOnly, penMargin);
}

void MeasureObjectView(DesignObject* object, uint8_t selectedOnly, float* box,
                       uint8_t pointsOnly, uint8_t penMargin)
{
    if (!object || !box) return;
    if (object->kind == kKindWall) {
        if (selectedOnly && !HasSelectedSegment(object)) return;
        object = WallOutline(object);
    }
    GrowViewBoxByOutline(object, selectedOnly, box, pointsOnly, penMargin);
}

void MeasureLayerViewWith(ViewMeasure measure, FloorLayer* floor, uint8_t selectedOnly,
                          float* box, uint8_t flag, uint8_t penMargin)
{
    if (!measure || !floor || !floor->shown || !box) return;
    for (DesignObject* object = floor->firstObject; object; object = object->next) {
        if (SkippedBySheetFilter(object)) continue;
        measure(object, selectedOnly, box, flag, penMargin);
    }
}

void MeasureLayerView(FloorLayer* floor, uint8_t selectedOnly, float* box, uint8_t pointsOnly,
                      uint8_t penMargin)
{
    MeasureLayerViewWith(MeasureObjectView, floor, selectedOnly, box, pointsOnly, penMargin);
}

void MeasureAllLayersView(FloorLayer* firstFloor, uint8_t selectedOnly, float* box,
                          uint8_t pointsOnly, uint8_t penMargin)
{
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next)
        MeasureLayerView(floor, selectedOnly, box, pointsOnly, penMargin);
}

void GrowViewBoxByObjectBox(DesignObject* object, uint8_t selectedOnly, float* box,
                            uint8_t passOn, uint8_t penMargin)
{
    if (!object || !box) return;
    DesignObject* measured = object;
    if (object->kind == kKindWall) {
        measured = WallOutline(object);
        if (!measured) return;
    }
    if (measured->kind != kKindGroup && (!selectedOnly || HasSelectedSegment(object))
        && !Box3DHoldsNothing(measured->worldBox)) {
        float half = 0.0f;
        bool pen = penMargin && PenHalfWidth(measured, &half);
        VisitBoxCorners(measured->worldBox, pen ? half : 0.0f, [&](float x, float y, float z) {
            GrowViewBoxByPoint(x, y, z, box);
        });
    }
    for (DesignObject* child = measured->firstChild; child; child = child->next)
        GrowViewBoxByObjectBox(child, selectedOnly, box, passOn, penMargin);
}

void MeasureLayerViewFast(FloorLayer* floor, uint8_t selectedOnly, float* box, uint8_t passOn,
                          uint8_t penMargin)
{
    MeasureLayerViewWith(GrowViewBoxByObjectBox, floor, selectedOnly, box, passOn, penMargin);
}

void MeasureAllLayersViewFast(FloorLayer* firstFloor, uint8_t selectedOnly, float* box,
                              uint8_t passOn, uint8_t penMargin)
{
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next)
        MeasureLayerViewFast(floor, selectedOnly, box, passOn, penMargin);
}

// ---- world box --------------------------------------------------------------

void GrowBox3DByPoint(float x, float y, float z, float* box)
{
    if (!box) return;
    if (IsBox3DEmpty(box)) {
        box[kWorldMinY] = box[kWorldMaxY] = y;
        box[kWorldMinX] = box[kWorldMaxX] = x;
        box[kWorldMinZ] = box[kWorldMaxZ] = z;
        return;
    }
    GrowAxis(y, &box[kWorldMinY], &box[kWorldMaxY]);
    GrowAxis(x, &box[kWorldMinX], &box[kWorldMaxX]);
    GrowAxis(z, &box[kWorldMinZ], &box[kWorldMaxZ]);
}

void GrowBox3DByCurve(ObjectSegment* p, ObjectSegment* q, float* box)
{
    if (!p || !q || !box) return;
    SampleSpan(p, q, [&](float x, float y, float z) { GrowBox3DByPoint(x, y, z, box); });
}

void GrowBox3DByOutline(DesignObject* object, uint8_t selectedOnly, float* box,
                        uint8_t pointsOnly)
{
    if (!object || !box) return;
    GrowBox3DByOwnOutline(object, selectedOnly, box, pointsOnly);
    for (DesignObject* child = object->firstChild; child; child = child->next) {
        if (child->kind == kKindRoofPiece) continue;
        GrowBox3DByOutline(child, selectedOnly, box, pointsOnly);
    }
}

void MeasureObject3D(DesignObject* object, uint8_t selectedOnly, float* box, uint8_t pointsOnly)
{
    if (!object || !box) return;
    if (object->kind == kKindWall) {
        if (selectedOnly && !HasSelectedSegment(object)) return;
        object = WallOutline(object);
    }
    GrowBox3DByOutline(object, selectedOnly, box, pointsOnly);
}

void MeasureLayer3DWith(Box3DMeasure measure, FloorLayer* floor, uint8_t selectedOnly,
                        float* box, uint8_t flag)
{
    if (!measure || !floor || !floor->shown || !box) return;
    for (DesignObject* object = floor->firstObject; object; object = object->next)
        measure(object, selectedOnly, box, flag);
}

void MeasureLayer3D(FloorLayer* floor, uint8_t selectedOnly, float* box, uint8_t pointsOnly)
{
    MeasureLayer3DWith(MeasureObject3D, floor, selectedOnly, box, pointsOnly);
}

void MeasureAllLayers3D(FloorLayer* firstFloor, uint8_t selectedOnly, float* box,
                        uint8_t pointsOnly)
{
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next)
        MeasureLayer3D(floor, selectedOnly, box, pointsOnly);
}

void MeasureObject3DDerived(DesignObject* object, uint8_t selectedOnly, float* box,
                            uint8_t pointsOnly)
{
    if (!object || !box) return;
    if (object->kind == kKindRoof || object->kind == kKindFreehandRoof) {
        if (selectedOnly && !HasSelectedSegment(object)) return;
        // What the roof rebuild derived, linked by next: a roof plane's
        // pieces from its kind data, a freehand roof's surface from its
        // generated parts.
        DesignObject* first = object->kind == kKindRoof ? (DesignObject*)object->kindData
                                                        : object->firstPart;
        for (DesignObject* plane = first; plane; plane = plane->next)
            GrowBox3DByOutline(plane, 0, box, pointsOnly);
        return;
    }
    MeasureObject3D(object, selectedOnly, box, pointsOnly);
}

void MeasureLayer3DDerived(FloorLayer* floor, uint8_t selectedOnly, float* box,
                           uint8_t pointsOnly)
{
    MeasureLayer3DWith(MeasureObject3DDerived, floor, selectedOnly, box, pointsOnly);
}

void MeasureAllLayers3DDerived(FloorLayer* firstFloor, uint8_t selectedOnly, float* box,
                               uint8_t pointsOnly)
{
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next)
        MeasureLayer3DDerived(floor, selectedOnly, box, pointsOnly);
}

void GrowBox3DByObjectBox(DesignObject* object, uint8_t selectedOnly, float* box,
                          uint8_t passOn)
{
    if (!object || !box) return;
    DesignObject* measured = object;
    if (object->kind == kKindWall) {
        measured = WallOutline(object);
        if (!measured) return;
    }
    if (measured->kind != kKindGroup && (!selectedOnly || HasSelectedSegment(object))
        && !Box3DHoldsNothing(measured->worldBox)) {
        VisitBoxCorners(measured->worldBox, 0.0f, [&](float x, float y, float z) {
            GrowBox3DByPoint(x, y, z, box);
        });
    }
    // A wall hands the walk on to its own children (its doors and windows).
    for (DesignObject* child = object->firstChild; child; child = child->next)
        GrowBox3DByObjectBox(child, selectedOnly, box, passOn);
}

void MeasureLayer3DFast(FloorLayer* floor, uint8_t selectedOnly, float* box, uint8_t passOn)
{
    MeasureLayer3DWith(GrowBox3DByObjectBox, floor, selectedOnly, box, passOn);
}

void MeasureAllLayers3DFast(FloorLayer* firstFloor, uint8_t selectedOnly, float* box,
                            uint8_t passOn)
{
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next)
        MeasureLayer3DFast(floor, selectedOnly, box, passOn);
}

// ---- bound updates ----------------------------------------------------------

namespace {

// Both boxes of an object whose spans are all straight and that has no
// children (and is no wall), in one walk over its points: the rebuilds
// measure their pieces by the thousand. Each point goes through the same
// steps as in the general walks; as the first point fills an empty box and
// no later one can empty it again, the boxes come out the same. False, with
// nothing changed, for any other object.
bool MeasureStraightOutline(DesignObject* object)
{
    if (object->kind == kKindWall || object->firstChild || !object->firstSegment) return false;
    for (const ObjectSegment* s = object->firstSegment; s; s = s->next)
        if (!TangentIsZero(s->inTangent) || !TangentIsZero(s->outTangent)) return false;
    StraightOutlineBoxes boxes;
    for (const ObjectSegment* s = object->firstSegment; s; s = s->next) boxes.Add(s->point);
    return boxes.Store(object);
}

}  // namespace

StraightOutlineBoxes::StraightOutlineBoxes()
    : zoomed_(ZoomInForce(&zoom_)),
      perspective_(gViewPerspective != 0),
      ct_(gViewTiltCos),
      st_(gViewTiltSin),
      cn_(gViewTurnCos),
      sn_(gViewTurnSin),
      ex_(gViewEye[0]),
      ey_(gViewEye[1]),
      ez_(gViewEye[2]),
      distance_(gPerspectiveDistance)
{
}

bool StraightOutlineBoxes::Store(DesignObject* object) const
{
    if (empty_ || !object) return false;
    memcpy(object->viewBox, view_, sizeof view_);
    memcpy(object->worldBox, world_, sizeof world_);
    return true;
}

void UpdateObjectBounds(DesignObject* object)
{
    UpdateObjectBoundsEx(object, 0, 0);
}

void UpdateObjectBoundsEx(DesignObject* object, uint8_t selectedOnly, uint8_t pointsOnly)
{
    if (!object) return;
    if (!selectedOnly && !pointsOnly && MeasureStraightOutline(object)) return;
    SetEmptyViewBox(object->viewBox);
    MeasureObjectView(object, selectedOnly, object->viewBox, pointsOnly, 0);
    SetEmptyBox3D(object->worldBox);
    MeasureObject3D(object, 0, object->worldBox, 0);
}

void UpdateFloorGroupBounds(FloorLayer* floor, uint8_t selectedOnly, uint8_t pointsOnly,
                            uint8_t selectedGroupsOnly)
{
    if (!floor || !floor->shown) return;
    for (DesignObject* object = floor->firstObject; object; object = object->next) {
        if (object->kind != kKindGroup) continue;
        if (selectedGroupsOnly && !IsAnySegmentSelected(object)) continue;
        UpdateObjectBoundsEx(object, selectedOnly, pointsOnly);
    }
}

void UpdateAllGroupBounds(FloorLayer* firstFloor, uint8_t selectedOnly, uint8_t pointsOnly,
                          uint8_t selectedGroupsOnly)
{
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next)
        UpdateFloorGroupBounds(floor, selectedOnly, pointsOnly, selectedGroupsOnly);
}

// ---- centring on the lot ----------------------------------------------------

namespace {

// The move that brings the centre of the world box onto the centre of the
// lot rectangle (rounded to whole numbers, centre in whole-number division).
void LotCentreMove(const DesignSettings* settings, const float* world, TransformRecord* move)
{
    long top = lroundf(settings->lotRect[kBoxTop]);
    long left = lroundf(settings->lotRect[kBoxLeft]);
    long bottom = lroundf(settings->lotRect[kBoxBottom]);
    long right = lroundf(settings->lotRect[kBoxRight]);
    long centreX = left + (right - left) / 2;
    long centreZ = top + (bottom - top) / 2;
    float worldX = (world[kWorldMinX] + world[kWorldMaxX]) / 2.0f;
    float worldZ = (world[kWorldMinZ] + world[kWorldMaxZ]) / 2.0f;
    memset(move, 0, sizeof(*move));
    move->move[0] = (float)centreX - worldX;
    move->move[1] = 0.0f;
    move->move[2] = (float)centreZ - worldZ;
}

bool CanCentre(FloorLayer* floor)
{
    return gCurrentDesign && gPlanWindow && gCurrentDesign->settings && floor;
}

}  // namespace

float* CentreOnLot(uint8_t selectedOnly, float* box)
{
    if (!box) return box;
    memset(box, 0, 4 * sizeof(float));
    FloorLayer* first = gCurrentDesign ? gCurrentDesign->firstLayer : nullptr;
    if (!CanCentre(first)) return box;
    float world[6];
    SetEmptyBox3D(world);
    MeasureAllLayers3D(first, selectedOnly, world, 1);
    TransformRecord move;
    LotCentreMove(gCurrentDesign->settings, world, &move);
    ApplyCommandToAllObjects(first, selectedOnly, kCmdMoveSelection, (intptr_t)&move);
    SetEmptyViewBox(box);
    MeasureAllLayersView(first, selectedOnly, box, 1, 0);
    return box;
}

float* CentreFloorOnLot(FloorLayer* floor, uint8_t selectedOnly, float* box)
{
    if (!box) return box;
    memset(box, 0, 4 * sizeof(float));
    if (!CanCentre(floor)) return box;
    float world[6];
    SetEmptyBox3D(world);
    MeasureLayer3D(floor, selectedOnly, world, 1);
    TransformRecord move;
    LotCentreMove(gCurrentDesign->settings, world, &move);
    ApplyCommandToFloorObjects(floor, selectedOnly, kCmdMoveSelection, (intptr_t)&move);
    SetEmptyViewBox(box);
    MeasureLayerView(floor, selectedOnly, box, 1, 0);
    return box;
}

// ---- text box redraw ----------------------------------------------------------

namespace {

void SetTextBoxRedrawOn(DesignObject* object, BOOL on)
{
    for (; object; object = object->next) {
        if (object->kind == kKindTextBox && object->kindData)
            SendMessageA((HWND)object->kindData, WM_SETREDRAW, on, 0);
        SetTextBoxRedrawOn(object->firstChild, on);
    }
}

}  // namespace

void SetTextBoxRedraw(DesignObject* object)
{
    if (!object || !object->floor) return;
    BOOL on = object->floor->shown ? TRUE : FALSE;
    if (object->kind == kKindTextBox && object->kindData)
        SendMessageA((HWND)object->kindData, WM_SETREDRAW, on, 0);
    SetTextBoxRedrawOn(object->firstChild, on);
}

// The floor walk of the view-layer activation never starts, so it changes
// no text box.
void TextBoxRedrawHook()
{
}
