// The Select tool's gesture on an object: the press decides from what was
// hit whether the gesture slides an attachment, drags one point, drags a
// wall end, moves a wall edge parallel to itself or moves the whole
// selection; every phase then works out the displacement (kept inside the
// lot and the limit lines for a whole selection) and draws the inverting
// feedback, which the next call erases; the release applies the move and
// joins, closes or fits a dragged wall end.
#include "elements/elements.h"

#include "input/input.h"

#include "ui/ui.h"
#include "elements/elements.h"
#include "model/model.h"
#include "plan/plan.h"
#include "scene/scene.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

SelectDragState gSelectDrag = {};

namespace {

const int16_t kSnapModeNone = 500;
const float kHalfPi = 1.5707964f;
const float kDegreesPerRadian = 57.29577951308232f;
// Intersections at or beyond this are no intersections.
const float kNoResult = 30000.0f;
// A wall end dragged nearer than this to its neighbour stays where it was;
// one that ends nearer than kShortestWallSpan after the fit is put back.
const float kNearestEndDrag = 10.0f;
const float kShortestWallSpan = 20.0f;
const float kLiveDimensionOffset = 30.0f;
const float kEdgeDimensionOffset = 15.0f;
const float kEdgeProbeLength = 100.0f;

// The flags of the floor feedback: selected objects drawn displaced by the
// gesture, inverted; 8 at the press.
const uint32_t kMoveFeedback = 0x116;
const uint32_t kPressFlag = 0x8;

bool KindIn(int16_t kind, const int16_t* kinds, size_t count)
{
    for (size_t i = 0; i < count; i++)
        if (kinds[i] == kind) return true;
    return false;
}

// Kinds whose points and edges the tool drags.
bool IsStretchKind(int16_t kind)
{
    static const int16_t kinds[] = { 8, 12, 13, 21, 22, 24, 25, 26, 27, 29, 30, 38, 45, 48, 50,
                                     51, 57, 62, 108, 114, 116, 117, 129, 130, 133, 134, 137,
                                     141, 142, 143, 144 };
    return KindIn(kind, kinds, sizeof kinds / sizeof kinds[0]);
}

// Kinds that the feedback shows by drawing the floors with the selection
// displaced. Lines, photo images and kind-137 dimensions are drawn so too:
// their outline is what the user moves, a box would hide it.
bool IsDrawnKind(int16_t kind)
{
    static const int16_t kinds[] = { 6, 12, 13, 14, 21, 22, 24, 25, 26, 27, 29, 30, 38, 45, 48,
                                     50, 51, 57, 62, 108, 114, 116, 117, 129, 130, 133, 134, 137,
                                     141, 142, 143, 144 };
    return KindIn(kind, kinds, sizeof kinds / sizeof kinds[0]);
}

bool IsSwitchConnector(const DesignObject* o)
{
    return o->kind == kKindCadShape && o->subkind == kSubkindSwitchConnector;
}

// A CAD shape of subkind 1 to 5 or 7 to 9 whose points may not be edited:
// it moves whole and gets the box feedback.
bool IsWholeShape(const DesignObject* o)
{
    return o->kind == kKindCadShape && o->subkind >= 1 && o->subkind <= 9 && o->subkind != 6
        && o->auxValue == 0;
}

bool ShiftHeld()
{
    return (gToolInput.modifierFlags & kModifierShift) != 0;
}

bool CtrlHeld()
{
    return (gToolInput.modifierFlags & kModifierCtrl) != 0;
}

bool FeedbackEdgeSet()
{
    for (float v : gFeedbackEdge)
        if (v == kNoTrackedPoint) return false;
    return true;
}

// The readout of an object's outline length.
void ShowObjectLength(DesignObject* o, const DesignSettings* s)
{
    ShowLengthReadout(0.0f);
    const float length = MeasureObjectLength(o);
    if (length > 0.0f) ShowLengthReadout(PageToDesignLength(length, s, 0));
}

// Limit lines compare whole numbers as the settings' 16-bit values hold
// them.
int16_t Whole16(float v)
{
    return (int16_t)(int32_t)v;
}

// The limits of a moved selection box: each correction moves the box and
// the copy's current point on that axis.
struct BoxLimits {
    float* box;              // the moved box
    const float* pressBox;   // the box at the press
    float* current;          // the copy's current point
    bool skipX;              // Ctrl in an elevation: x stays at the start

    void Correct(int axis, float c)
    {
        if (c == 0.0f || (skipX && axis == 0)) return;
        box[WorldBoxMin(axis)] += c;
        box[WorldBoxMax(axis)] += c;
        current[axis] += c;
    }

    void Range(int axis, float minimum, float maximum)
    {
        if (box[WorldBoxMin(axis)] < minimum) Correct(axis, minimum - box[WorldBoxMin(axis)]);
        else if (box[WorldBoxMax(axis)] > maximum) Correct(axis, maximum - box[WorldBoxMax(axis)]);
    }

    void RaiseTo(int axis, float minimum)
    {
        if (box[WorldBoxMin(axis)] < minimum) Correct(axis, minimum - box[WorldBoxMin(axis)]);
    }

    void LimitLine(int axis, uint8_t on, float line)
    {
        if (!on) return;
        const int16_t l = Whole16(line);
        if (Whole16(pressBox[WorldBoxMin(axis)]) >= l && Whole16(box[WorldBoxMin(axis)]) < l)
            Correct(axis, line - box[WorldBoxMin(axis)]);
        if (l >= Whole16(pressBox[WorldBoxMax(axis)]) && l < Whole16(box[WorldBoxMax(axis)]))
            Correct(axis, line - box[WorldBoxMax(axis)]);
    }
};

// A device context of the plan window for one piece of feedback, released
// at once; the gesture's pen and mode stay on the window's own context.
class PlanDC {
public:
    PlanDC() : dc_(gPlanWindow ? GetDC(gPlanWindow) : nullptr) {}
    ~PlanDC()
    {
        if (dc_) ReleaseDC(gPlanWindow, dc_);
    }
    PlanDC(const PlanDC&) = delete;
    PlanDC& operator=(const PlanDC&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// The wait cursor for the time of an edit.
class WaitCursor {
public:
    WaitCursor() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};

// A live dimension between two plan points; a second identical call
// erases it.
void LiveDimension(HDC dc, float ax, float az, float bx, float bz, uint8_t side, float offset)
{
    DrawDimensionLine(dc, ax, az, bx, bz, ax, az, bx, bz, side, offset, 1, 0, 0.0f, 0, nullptr);
}

// The live dimension of the span from p to q, the end at `moved` displaced
// by (dx, dz).
void SpanDimension(HDC dc, const ObjectSegment* p, const ObjectSegment* q,
                   const ObjectSegment* moved, float dx, float dz, uint8_t side, float offset)
{
    if (!p || !q) return;
    float ax = p->point[0], az = p->point[2], bx = q->point[0], bz = q->point[2];
    if (p == moved) {
        ax += dx;
        az += dz;
    }
    if (q == moved) {
        bx += dx;
        bz += dz;
    }
    LiveDimension(dc, ax, az, bx, bz, side, offset);
}

// The text of the drag angle in whole degrees.
void AngleText(char* text, size_t size, const char* format)
{
    const long degrees = (long)(gConstraintAngle * kDegreesPerRadian + 0.5f);
    snprintf(text, size, format, degrees);
}

// The angle label of a span drag at the point before (else after) the span,
// with the two live dimensions around `middle`.
void SpanDimensionsWithLabel(HDC dc, const SelectDragState& d, ObjectSegment* first,
                             ObjectSegment* middle, ObjectSegment* second, ObjectSegment* last,
                             float dx, float dz)
{
    SpanDimension(dc, first, middle, middle, dx, dz, 1, kLiveDimensionOffset);
    if (!ShiftHeld() && gToolInput.rubberBandDrawn && d.spanBefore) {
        char text[32];
        AngleText(text, sizeof text, TranslateText("%ld\xBA"));
        DrawElevationLabel(dc, text, d.spanBefore->point[0], d.spanBefore->point[2], 0.0f);
    }
    SpanDimension(dc, second, last, second, dx, dz, 1, kLiveDimensionOffset);
}

// ---- feedback -----------------------------------------------------------------------

void DrawWallEndFeedback(HDC dc, DesignObject* object, const SelectDragState& d,
                         const DragRecord& track, float x, float z, float dx, float dz,
                         const DesignSettings* s)
{
    if (d.endNeighbour)
        ShowLengthReadout(PageToDesignLength(
            Distance2D(track.current[0], track.current[2], d.endNeighbour->point[0],
                       d.endNeighbour->point[2]), s, 0));
    float x1, z1, x2, z2;
    if (d.spanBefore && d.spanStart) {
        ComputeWallSegmentEdges(object, d.spanBefore, d.spanStart, &x1, &z1, &x2, &z2);
        LiveDimension(dc, x1, z1, x2 + dx, z2 + dz, 1, kLiveDimensionOffset);
    }
    ObjectSegment* from = d.spanBefore ? d.spanBefore : d.spanAfter;
    if (!ShiftHeld() && gToolInput.rubberBandDrawn && from) {
        char text[32];
        AngleText(text, sizeof text, " %ld\xBA");
        const float extra = from == d.spanBefore ? 25.0f : 50.0f;
        const float distance = Distance2D(from->point[0], from->point[2], x, z) + extra;
        float ox = 0.0f, oz = 0.0f;
        PolarOffset(gConstraintAngle, distance, &ox, &oz);
        DrawElevationLabel(dc, text, from->point[0] + ox, from->point[2] + oz,
                           gConstraintAngle * kDegreesPerRadian);
    }
    if (d.spanStart && d.spanAfter) {
        ComputeWallSegmentEdges(object, d.spanStart, d.spanAfter, &x1, &z1, &x2, &z2);
        LiveDimension(dc, x1 + dx, z1 + dz, x2, z2, 1, kLiveDimensionOffset);
    }
}

void DrawEdgeFeedback(HDC dc, DesignObject* object, SelectDragState& d)
{
    if (object->kind == kKindWall && d.spanStart && d.spanEnd) {
        float mx = d.edgeMidPoint[0], mz = d.edgeMidPoint[1];
        ProjectPointOnLineRounded(gFeedbackEdge[0], gFeedbackEdge[1], gFeedbackEdge[2],
                                  gFeedbackEdge[3], mx, mz, &mx, &mz);
        d.edgeMidPoint[0] = mx;
        d.edgeMidPoint[1] = mz;
        float px = 0.0f, pz = 0.0f;
        PolarOffset(d.edgeAngle, kEdgeProbeLength, &px, &pz);
        d.edgeProbePoint[0] = mx + px;
        d.edgeProbePoint[1] = mz + pz;
        if (d.crossingsReady && d.crossings) {
            float ahead[2], behind[2];
            NearestWallIntersection(d.crossings, mx, mz, d.edgeProbePoint[0],
                                    d.edgeProbePoint[1], &ahead[0], &ahead[1], &behind[0],
                                    &behind[1], d.crossingCount);
            bool first = false;
            for (const float* c : { ahead, behind }) {
                if (!(c[0] < kNoResult && c[1] < kNoResult)) continue;
                DrawDimensionLineAlt(dc, mx, mz, c[0], c[1], mx, mz, c[0], c[1], 1, 0.0f, 1,
                                     first ? 1 : 0, 0.0f, 0, nullptr);
                first = true;
            }
        }
    }
    if (d.spanBefore && d.spanStart) {
        const float dx = gFeedbackEdge[0] - d.spanStart->point[0];
        const float dz = gFeedbackEdge[1] - d.spanStart->point[2];
        SpanDimension(dc, d.spanBefore, d.spanStart, d.spanStart, dx, dz,
                      d.spanBefore->dimensionFlipped == 0 ? 1 : 0, kEdgeDimensionOffset);
    }
    if (d.spanEnd && d.spanAfter) {
        const float dx = gFeedbackEdge[2] - d.spanEnd->point[0];
        const float dz = gFeedbackEdge[3] - d.spanEnd->point[2];
        SpanDimension(dc, d.spanEnd, d.spanAfter, d.spanEnd, dx, dz,
                      d.spanEnd->dimensionFlipped == 1 ? 1 : 0, kEdgeDimensionOffset);
    }
}

void DrawFeedback(DesignDocument* design, DesignObject* object, SelectDragState& d,
                  DragRecord& track, float x, float z, ViewMode mode, int16_t phase)
{
    PlanDC planDC;
    HDC dc = planDC.get();
    if (!dc) return;
    const DesignSettings* s = design->settings;
    const float dx = track.current[0] - track.start[0];
    const float dy = track.current[1] - track.start[1];
    const float dz = track.current[2] - track.start[2];
    const bool connector = IsSwitchConnector(object);

    if (!d.edgeDrag) {
        if (object->kind == kKindWall && d.endDrag && !connector) {
            DrawWallEndFeedback(dc, object, d, track, x, z, dx, dz, s);
        } else if (!d.pointDrag || !gHitRecord.pointHit || connector) {
            if (CountOutlinePoints(object) > 2 && d.spanStart && d.spanEnd && d.spanBefore
                && d.spanAfter && !connector)
                SpanDimensionsWithLabel(dc, d, d.spanBefore, d.spanStart, d.spanEnd,
                                        d.spanAfter, dx, dz);
        } else if (d.spanStart) {
            ObjectSegment* p = d.spanStart;
            const float saved[2] = { p->point[0], p->point[2] };
            p->point[0] += dx;
            p->point[2] += dz;
            const float length = MeasureObjectLength(object);
            p->point[0] = saved[0];
            p->point[2] = saved[1];
            ShowLengthReadout(length > 0.0f ? PageToDesignLength(length, s, 0) : length);
            SpanDimensionsWithLabel(dc, d, d.spanBefore, p, p, d.spanAfter, dx, dz);
        }
    } else if (gToolInput.dragStarted && FeedbackEdgeSet()) {
        DrawEdgeFeedback(dc, object, d);
    }

    // The point-edit mode asked without a tool or object is always on, so
    // the box shows only in the top view.
    const bool pointEdit = IsSegmentEditable(0, nullptr);
    const bool drawn = IsDrawnKind(object->kind);
    if ((!pointEdit || mode == kViewPlan) && (!drawn || IsWholeShape(object))) {
        float box[6];
        memcpy(box, d.selectionBox, sizeof box);
        const float move[3] = { dx, dy, dz };
        for (int axis = 0; axis < 3; axis++) {
            box[WorldBoxMin(axis)] += move[axis];
            box[WorldBoxMax(axis)] += move[axis];
        }
        DrawRubberBandOutline(dc, box);
    }

    const float* pressBox = gGestureStartViewBox;
    bool boxDiffers = false;
    for (int i = 0; i < 4; i++)
        if (floorf(object->viewBox[i] + 0.5f) != pressBox[i]) boxDiffers = true;
    const int16_t kind = object->kind;
    if (!(boxDiffers || pointEdit || kind == 6 || kind == 130 || kind == 137) || !drawn) return;
    RECT client;
    GetClientRect(gPlanWindow, &client);
    DPtoLP(dc, (POINT*)&client, 2);
    const uint32_t flags = kMoveFeedback | (phase == 1 ? kPressFlag : 0);
    if (!d.edgeDrag)
        DrawAllFloors(dc, design->firstLayer, &client, flags, &track);
    else if (gToolInput.dragStarted && FeedbackEdgeSet())
        DrawSelectionOutlineXor(dc, object, &client, flags, &track, &gHitRecord);
}

// ---- the press ---------------------------------------------------------------------

// The point before and after p, wrapping round a closed outline; null
// where that would be p itself.
void FindNeighbours(DesignObject* o, ObjectSegment* p, ObjectSegment** before,
                    ObjectSegment** after)
{
    *before = p->prev;
    *after = p->next;
    if (!o->closed) return;
    if (!*before) *before = LastOutlinePoint(o);
    if (!*after) *after = o->firstSegment;
    if (*before == p) *before = nullptr;
    if (*after == p) *after = nullptr;
}

// The spans of a closed outline of more than two points wrap: a missing
// point before becomes the last point, else a missing point after the
// first.
void WrapSpans(DesignObject* o, SelectDragState& d)
{
    if (!o->closed || CountOutlinePoints(o) <= 2) return;
    if (!d.spanBefore) d.spanBefore = LastOutlinePoint(o);
    else if (!d.spanAfter) d.spanAfter = o->firstSegment;
}

void StartPointDrag(DesignDocument* design, DesignObject* o, SelectDragState& d)
{
    ObjectSegment* p = gHitRecord.segmentA;
    if (o->kind == kKindWall) ShowLengthReadout(0.0f);
    else ShowObjectLength(o, design->settings);

    FindNeighbours(o, p, &d.prevNeighbour, &d.nextNeighbour);
    d.prevWasSelected = d.prevNeighbour ? d.prevNeighbour->selected : 0;
    d.nextWasSelected = d.nextNeighbour ? d.nextNeighbour->selected : 0;
    ApplySelectionAllLayers(design->firstLayer, 2, 0);
    p->selected = 1;
    d.pointDrag = 1;

    if (!p->prev || !p->next) {
        d.endObject = o;
        d.endPoint = p;
        d.endNeighbour = p->prev ? p->prev : p->next;
        d.endIsFirst = p->prev ? 0 : 1;
        d.endDrag = 1;
        if (o->kind == kKindWall) {
            if (d.endNeighbour)
                memcpy(d.savedNeighbourPoint, d.endNeighbour->point, sizeof d.savedNeighbourPoint);
            memcpy(d.savedEndPoint, p->point, sizeof d.savedEndPoint);
        }
    }
    d.spanStart = p;
    d.spanBefore = p->prev;
    d.spanAfter = p->next;
    WrapSpans(o, d);
}

void StartEdgeDrag(DesignDocument* design, DesignObject* o, SelectDragState& d)
{
    HitRecord& hit = gHitRecord;
    if (o->kind != kKindWall) ShowObjectLength(o, design->settings);
    switch (o->kind) {
    case kKindFence:
        if (hit.segmentA && hit.segmentA->kind == kSegmentKind6) {
            // A gate point: the gate's two points alone.
            ApplySelectionAllLayers(design->firstLayer, 2, 1);
            SetSegmentSelected(hit.segmentA, 1, 1);
            if (hit.segmentB) SetSegmentSelected(hit.segmentB, 1, 1);
        } else {
            SetObjectSelected(o, 1, 1);
        }
        break;
    case kKindFloor:
    case kKindFreehandRoof:
        if (!hit.segmentA || !hit.segmentB) SetObjectSelected(o, 1, 1);
        break;
    case kKindWall:
    case kKindExcavation:
        if (!AreAllSegmentsSelected(o) || CountOutlinePoints(o) == 2) d.edgeDrag = 1;
        break;
    case 141:
    case 142:
    case 143:
    case kKindDimension108:
        break;
    case kKindCadShape:
        if ((o->subkind == 2 || o->subkind == 4 || o->subkind == 5) && o->auxValue == 0)
            SetObjectSelected(o, 1, 1);
        break;
    default:
        SetObjectSelected(o, 1, 1);
        break;
    }
    if (hit.segmentA && hit.segmentB) {
        d.spanStart = hit.segmentA;
        d.spanEnd = hit.segmentB;
        d.spanBefore = hit.segmentA->prev;
        d.spanAfter = hit.segmentB->next;
        WrapSpans(o, d);
    }
    if (o->kind == kKindWall && d.spanStart && d.spanEnd) {
        const float* a = d.spanStart->point;
        const float* b = d.spanEnd->point;
        float length = 0.0f;
        const float angle = DistanceAndAngle(a[0], a[2], b[0], b[2], &length);
        float ox = 0.0f, oz = 0.0f;
        PolarOffset(angle, length / 2.0f, &ox, &oz);
        d.edgeMidPoint[0] = a[0] + ox;
        d.edgeMidPoint[1] = a[2] + oz;
        d.edgeAngle = angle + kHalfPi;
        PolarOffset(d.edgeAngle, kEdgeProbeLength, &ox, &oz);
        d.edgeProbePoint[0] = d.edgeMidPoint[0] + ox;
        d.edgeProbePoint[1] = d.edgeMidPoint[1] + oz;
        d.crossings = CollectWallIntersections(d.edgeMidPoint[0], d.edgeMidPoint[1],
                                               d.edgeProbePoint[0], d.edgeProbePoint[1],
                                               d.spanStart, d.spanEnd, &d.crossingCount);
        d.crossingsReady = 1;
    }
}

void Press(DesignDocument* design, DesignObject* o, SelectDragState& d, ViewMode mode)
{
    DesignSettings* s = design->settings;
    d.pointDrag = d.endDrag = d.endIsFirst = 0;
    d.endNeighbour = d.endPoint = nullptr;
    d.endObject = nullptr;
    d.spanBefore = d.spanStart = d.spanAfter = d.spanEnd = nullptr;
    if (CtrlHeld() && mode != kViewPlan) {
        // The move runs in x and height only.
        d.savedOrientation = s->viewKind;
        d.orientationReplaced = 1;
        s->viewKind = 1;
    }
    if (!IsStretchKind(o->kind)) return;

    HitRecord& hit = gHitRecord;
    const bool pointEditable = !IsWholeShape(o);
    const bool allSelected = o->kind != kKindWall && AreAllSegmentsSelected(o);
    const bool pointSelected = hit.pointHit && hit.segmentA && hit.segmentA->selected;
    if (hit.pointHit && hit.segmentA && pointEditable && (allSelected || pointSelected)
        && o->kind != kKindText) {
        StartPointDrag(design, o, d);
    } else if (!hit.edgeHit) {
        if (o->kind != kKindWall) SetObjectSelected(o, 1, 1);
    } else {
        StartEdgeDrag(design, o, d);
    }
}

// ---- displacement and limits -----------------------------------------------------

void LimitDisplacement(const DesignSettings* s, const SelectDragState& d, DragRecord& track,
                       bool ctrlElevation)
{
    const int16_t orientation = s->viewKind;
    if (orientation == 1 && ctrlElevation) track.current[0] = track.start[0];
    if (d.pointDrag) return;

    int a = 0, b = 2;
    ViewPlaneAxes(orientation, &a, &b);
    float box[6];
    memcpy(box, d.selectionBox, sizeof box);
    const float move[2] = { track.current[a] - track.start[a], track.current[b] - track.start[b] };
    box[WorldBoxMin(a)] += move[0];
    box[WorldBoxMax(a)] += move[0];
    box[WorldBoxMin(b)] += move[1];
    box[WorldBoxMax(b)] += move[1];

    BoxLimits limits = { box, d.selectionBox, track.current, orientation == 1 && ctrlElevation };
    const float* lot = s->lotRect;   // z min, x min, z max, x max
    const float* line = s->viewReference;
    switch (orientation) {
    case 1:
        limits.Range(0, lot[kBoxLeft], lot[kBoxRight]);
        limits.RaiseTo(1, lot[kBoxTop]);
        limits.LimitLine(0, s->limitLineXOn, line[0]);
        limits.LimitLine(1, s->limitLineYOn, line[1]);
        break;
    case 2:
        limits.Range(0, lot[kBoxLeft], lot[kBoxRight]);
        limits.Range(2, lot[kBoxTop], lot[kBoxBottom]);
        limits.LimitLine(0, s->limitLineXOn, line[0]);
        limits.LimitLine(2, s->limitLineZOn, line[2]);
        break;
    case 3:
        limits.Range(2, lot[kBoxTop], lot[kBoxBottom]);
        limits.RaiseTo(1, lot[kBoxTop]);
        limits.LimitLine(2, s->limitLineZOn, line[2]);
        limits.LimitLine(1, s->limitLineYOn, line[1]);
        break;
    default:
        break;
    }
}

// ---- the release ---------------------------------------------------------------------

// Moves p and q to the crossing of their end spans (each with its
// neighbour inside its outline); false when the lines do not cross.
bool MeetAtEndSpans(ObjectSegment* p, ObjectSegment* q)
{
    ObjectSegment* pn = p->prev ? p->prev : p->next;
    ObjectSegment* qn = q->prev ? q->prev : q->next;
    if (!pn || !qn) return false;
    float x = 0.0f, z = 0.0f;
    IntersectLinesRounded(pn->point[0], pn->point[2], p->point[0], p->point[2], qn->point[0],
                          qn->point[2], q->point[0], q->point[2], &x, &z);
    if (!(x < kNoResult && z < kNoResult)) return false;
    p->point[0] = q->point[0] = x;
    p->point[2] = q->point[2] = z;
    return true;
}

void RebuildWallAfterEdit(DesignObject* wall, DesignObject* refreshed)
{
    RebuildWall(wall);
    FitWallAttachments(wall);
    RefreshObject3D(refreshed);
}

// Forgets every reference of the gesture to a segment that is freed.
void ForgetSegment(SelectDragState& d, const ObjectSegment* gone)
{
    ObjectSegment** slots[] = { &d.prevNeighbour, &d.nextNeighbour, &d.endNeighbour,
                                &d.endPoint, &d.spanBefore, &d.spanStart, &d.spanAfter,
                                &d.spanEnd, &gHitRecord.segmentA, &gHitRecord.segmentB };
    for (ObjectSegment** slot : slots)
        if (*slot == gone) *slot = nullptr;
}

// The dragged wall end at the release: joined to an end of another wall
// under it, closing the wall onto its own other end, or fitted against the
// wall it runs into.
void ReleaseWallEnd(DesignDocument* design, DesignObject* hitObject, SelectDragState& d)
{
    DesignObject* wall = d.endObject;
    ObjectSegment* end = d.endPoint;
    DesignSettings* s = design->settings;
    FloorLayer* floor = design->workingFloor;
    if (!wall || !end || wall->kind != kKindWall || !floor) return;

    if (d.pointDrag && d.endIsFirst && d.endNeighbour) {
        const float* n = d.endNeighbour->point;
        const float now = Distance2D(end->point[0], end->point[2], n[0], n[2]);
        const float before = Distance2D(d.savedEndPoint[0], d.savedEndPoint[2], n[0], n[2]);
        ShiftAttachmentsAtPoint(wall, end, now - before);
    }

    HitRecord& hit = gHitRecord;
    hit.hit = 0;
    if (gSnapMode == kSnapModeNone) {
        hit.x = gReleaseWindowPoint.x;
        hit.y = gReleaseWindowPoint.y;
    } else {
        float vx = gReleasePoint[0], vy = gReleasePoint[1], vz = gReleasePoint[2];
        TransformPointToView(&vx, &vy, &vz, gViewTiltCos, gViewTiltSin, gViewTurnCos,
                             gViewTurnSin, gViewEye[0], gViewEye[1], gViewEye[2], 1);
        hit.x = (int32_t)(vx + 0.5f);
        hit.y = (int32_t)(vy + 0.5f);
    }
    hit.callerValue = 0;
    hit.object = nullptr;
    hit.segmentA = nullptr;
    hit.pointHit = 0;
    hit.edgeHit = 0;

    const int16_t tolerance = s->pickTolerance;
    s->pickTolerance = (int16_t)ZoomInt(20);
    const int16_t walls[] = { kKindWall };
    DesignObject* target = nullptr;
    ObjectSegment* targetPoint = nullptr;
    bool closing = false;
    HitRecord closingTarget = {};
    for (DesignObject* o = floor->firstObject; o; o = o->next) {
        hit.pointHit = hit.edgeHit = 0;
        hit.segmentA = hit.segmentB = nullptr;
        if (!HitTestObject(o, &hit, 0, walls, 1)) continue;
        if (hit.object != wall) {
            target = hit.object;
            targetPoint = hit.pointHit ? hit.segmentA : nullptr;
            break;
        }
        ObjectSegment* p = hit.pointHit ? hit.segmentA : nullptr;
        if (!p || (p->prev && p->next) || CountOutlinePoints(wall) <= 2 || wall->closed) continue;
        if (p != end) {
            closingTarget = hit;
            closing = true;
        } else if (!end->prev) {
            ObjectSegment* last = LastOutlinePoint(wall);
            if (last && HitTestVertex(last, &hit, 0, 0)) {
                hit.pointHit = 1;
                hit.segmentA = last;
                hit.object = wall;
                memcpy(hit.worldPoint, last->point, sizeof hit.worldPoint);
                closingTarget = hit;
                closing = true;
            }
        }
    }
    s->pickTolerance = tolerance;

    if (target && targetPoint) {
        const bool targetIsEnd = !targetPoint->prev || !targetPoint->next;
        if (!wall->closed && !target->closed && targetIsEnd) {
            if (gSnapMode == kSnapModeNone) MeetAtEndSpans(end, targetPoint);
            JoinWalls(wall, end, target, targetPoint);
            d.endObject = nullptr;
            d.endPoint = nullptr;
        }
    } else if (!closing) {
        AdjustWallEndAtJoin(wall, d.endNeighbour, end, floor);
        ObjectSegment* n = d.endNeighbour;
        if (n && Distance2D(n->point[0], n->point[2], end->point[0], end->point[2])
                     < kShortestWallSpan) {
            gToolInput.pendingObjectFlag = 0;
            memcpy(n->point, d.savedNeighbourPoint, sizeof n->point);
            memcpy(end->point, d.savedEndPoint, sizeof end->point);
        }
        RebuildWallAfterEdit(wall, hitObject);
    } else {
        ObjectSegment* closeOn = closingTarget.segmentA;
        ObjectSegment* gone = nullptr;
        if (closeOn && !closeOn->next && !end->prev) {
            if (gSnapMode != kSnapModeNone || !MeetAtEndSpans(end, closeOn))
                memcpy(end->point, closeOn->point, sizeof end->point);
            ReassignWallAttachments(wall, closeOn, end, wall);
            gone = closeOn;
        } else if (closeOn && !closeOn->prev && !end->next) {
            if (gSnapMode == kSnapModeNone) MeetAtEndSpans(end, closeOn);
            ReassignWallAttachments(wall, end, closeOn, wall);
            gone = end;
        }
        if (gone) {
            // The freed point must not stay named by the gesture or the hit
            // record; the hit flag is set again below for the undo label.
            ForgetSegment(d, gone);
            FreeObjectSegment(wall, gone);
            wall->closed = 1;
            if (gone == end) {
                d.endPoint = nullptr;
                d.endObject = nullptr;
            }
        }
        RebuildWallAfterEdit(wall, hitObject);
    }
    hit.hit = 1;
}

// A wall end that lay within the thickness T of the old edge line keeps its
// gap to the moved edge, along its own span.
void FollowMovedEdge(DesignDocument* design, DesignObject* hitObject, const float* oldEdge,
                     ObjectSegment* a, ObjectSegment* b)
{
    const float thickness = DesignToPageLength(hitObject->lineWidth, design->settings, 0);
    for (DesignObject* w = design->workingFloor->firstObject; w; w = w->next) {
        if (w->kind != kKindWall || w->closed) continue;
        bool changed = false;
        ObjectSegment* ends[2] = { w->firstSegment, LastOutlinePoint(w) };
        for (int i = 0; i < 2; i++) {
            ObjectSegment* e = ends[i];
            ObjectSegment* q = e ? (i == 0 ? e->next : e->prev) : nullptr;
            if (!e || !q || e == a || e == b) continue;
            float ix = 0.0f, iz = 0.0f;
            IntersectLinesRounded(oldEdge[0], oldEdge[1], oldEdge[2], oldEdge[3], q->point[0],
                                  q->point[2], e->point[0], e->point[2], &ix, &iz);
            const float gap = Distance2D(e->point[0], e->point[2], ix, iz);
            if (!(ix < kNoResult && iz < kNoResult) || gap >= thickness) continue;
            float jx = 0.0f, jz = 0.0f;
            IntersectLinesRounded(a->point[0], a->point[2], b->point[0], b->point[2],
                                  q->point[0], q->point[2], e->point[0], e->point[2], &jx, &jz);
            if (!(jx < kNoResult && jz < kNoResult)) continue;
            float length = 0.0f;
            const float angle = DistanceAndAngle(q->point[0], q->point[2], jx, jz, &length);
            float ox = 0.0f, oz = 0.0f;
            PolarOffset(angle, length - gap, &ox, &oz);
            e->point[0] = q->point[0] + ox;
            e->point[2] = q->point[2] + oz;
            changed = true;
        }
        if (changed) RebuildWallAfterEdit(w, w);
    }
}

// The release of a drag that moved: the selection, the one point or the
// edge goes where the feedback showed it.
void ApplyMove(DesignDocument* design, DesignObject*& hitObject, SelectDragState& d,
               DragRecord& track, bool ctrlElevation)
{
    if (d.endDrag && d.endNeighbour
        && Distance2D(track.current[0], track.current[2], d.endNeighbour->point[0],
                      d.endNeighbour->point[2]) < kNearestEndDrag) {
        track.current[0] = track.start[0];
        track.current[2] = track.start[2];
    }
    gToolInput.pendingObjectFlag = 1;
    TransformRecord record = {};
    for (int i = 0; i < 3; i++) record.move[i] = track.current[i] - track.start[i];
    if (ctrlElevation) record.move[0] = record.move[2] = 0.0f;

    WaitCursor wait;
    if (!d.edgeDrag) {
        ApplyCommandToAllObjects(design->firstLayer, 1, kObjMoveSelection, (intptr_t)&record);
    } else if (ObjectSegment* a = gHitRecord.segmentA) {
        ObjectSegment* b = gHitRecord.segmentB;
        const float oldEdge[4] = { a->point[0], a->point[2], b ? b->point[0] : 0.0f,
                                   b ? b->point[2] : 0.0f };
        // The constrained edge only when the point computation produced all
        // of it for this gesture; else the edge moves by the plain
        // displacement.
        const bool constrained = FeedbackEdgeSet();
        ObjectSegment* ends[2] = { a, b };
        for (int i = 0; i < 2; i++) {
            if (!ends[i]) continue;
            if (constrained) {
                ends[i]->point[0] = gFeedbackEdge[2 * i];
                ends[i]->point[2] = gFeedbackEdge[2 * i + 1];
            } else {
                ends[i]->point[0] += record.move[0];
                ends[i]->point[2] += record.move[2];
            }
        }
        if (b && hitObject && design->workingFloor)
            FollowMovedEdge(design, hitObject, oldEdge, a, b);
        if (hitObject) {
            hitObject = JoinWallAtEnd(hitObject, a);
            if (b) hitObject = JoinWallAtEnd(hitObject, b);
        }
    }
    if (hitObject && hitObject->kind == kKindWall) RebuildWallAfterEdit(hitObject, hitObject);
    InvalidatePlanView();
}

void Release(DesignDocument* design, DesignObject* hitObject, SelectDragState& d,
             DragRecord& track, bool ctrlElevation)
{
    DesignSettings* s = design->settings;
    const bool moved = gReleasePoint[0] != gAnchorPoint[0] || gReleasePoint[1] != gAnchorPoint[1]
        || gReleasePoint[2] != gAnchorPoint[2];
    if (moved) {
        ApplyMove(design, hitObject, d, track, ctrlElevation);
    } else if (hitObject->kind == kKindCadShape && hitObject->subkind >= 1
               && hitObject->subkind <= 9) {
        InvalidatePlanView();
    }
    if (!hitObject) hitObject = gHitRecord.object;

    gDragOutline = 0;
    EndPlanGesture();
    if (hitObject && IsSwitchConnector(hitObject)) SmoothObjectOutline(hitObject);
    if (gWallToolHandOver) {
        // The wall tool that handed the gesture over takes it back.
        gCurrentTool = gWallToolHandOver;
        gWallToolHandOver = 0;
    }
    if (d.orientationReplaced) {
        s->viewKind = d.savedOrientation;
        d.orientationReplaced = 0;
    }
    if (d.endDrag && d.endNeighbour) {
        if (d.endPoint && d.endObject) {
            ReleaseWallEnd(design, hitObject, d);
            InvalidatePlanView();
        }
        ShowLengthReadout(0.0f);
        d.endDrag = 0;
        d.endNeighbour = nullptr;
    }
    if (d.crossings) {
        free(d.crossings);
        d.crossings = nullptr;
        d.crossingCount = 0;
    }
    if (d.prevNeighbour && d.prevWasSelected) SetSegmentSelected(d.prevNeighbour, 1, 0);
    if (d.nextNeighbour && d.nextWasSelected) SetSegmentSelected(d.nextNeighbour, 1, 0);
}

bool IsHandOverKind(int16_t kind)
{
    return kind == kKindDoor || kind == kKindWindow || kind == kKindDeckSteps
        || kind == kKindTubShowerSpa || kind == kKindRoofPiece;
}

// A door, window, deck steps, wall component or freehand roof piece is
// slid by its own operation, which takes the rest of the gesture.
void HandOver(DesignObject* o, float x, float y, int16_t phase)
{
    if (phase != 1) return;
    switch (o->kind) {
    case kKindDoor:
    case kKindWindow:
        SlideDoorOrWindow(x, y, phase);
        break;
    case kKindDeckSteps:
        SlideDeckSteps();
        if (DesignObject* deck = o->owner) {
            RebuildDeck(deck);
            RefreshObject3D(deck);
        }
        break;
    case kKindTubShowerSpa:
        SlideWallComponent();
        break;
    default:
        DragFreehandRoofPoint();
        break;
    }
    EndPlanGesture();
}

}  // namespace

void SelectToolHandler(float x, float y, float z, int16_t phase)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return;
    DesignSettings* s = design->settings;
    SelectDragState& d = gSelectDrag;
    gDragOutline = 1;

    if (phase == 1) {
        free(d.crossings);
        d.crossings = nullptr;
        d.crossingCount = 0;
        d.edgeAngle = 0.0f;
        d.crossingsReady = 0;
        d.prevWasSelected = d.nextWasSelected = 0;
        d.prevNeighbour = d.nextNeighbour = nullptr;
        d.edgeDrag = 0;
        d.orientationReplaced = 0;
        // The edge of an earlier gesture must not be taken for this one's:
        // only the point computation of this gesture's drag sets it.
        for (float& v : gFeedbackEdge) v = kNoTrackedPoint;
        SetEmptyBox3D(d.selectionBox);
        MeasureAllLayers3D(design->workingFloor, 1, d.selectionBox, 0);
    }
    const ViewMode mode = CurrentViewMode();
    DesignObject* object = gHitRecord.object;
    if (!object) {
        if (phase == 3) {
            gDragOutline = 0;
            EndPlanGesture();
        }
        return;
    }
    if (IsHandOverKind(object->kind)) {
        HandOver(object, x, y, phase);
        gDragOutline = 0;
        return;
    }
    if (phase == 1) Press(design, object, d, mode);

    // The move of this call, kept inside the lot and the limit lines.
    const bool ctrlElevation = CtrlHeld() && mode != kViewPlan;
    DragRecord track = gGestureTrack;
    LimitDisplacement(s, d, track, ctrlElevation);
    DrawFeedback(design, object, d, track, x, z, mode, phase);
    if (phase == 3) Release(design, object, d, track, ctrlElevation);
}

void DrawWallSpanBand(HDC dc, float x1, float y1, float z1, float x2, float y2, float z2,
                      float width)
{
    if (!dc) return;
    float length = 0.0f;
    const float angle = DistanceAndAngle(x1, z1, x2, z2, &length);
    float ox = 0.0f, oz = 0.0f;
    PolarOffset(angle + kHalfPi, width / 2.0f, &ox, &oz);
    float corners[4][3] = { { x1 + ox, y1, z1 + oz }, { x2 + ox, y2, z2 + oz },
                            { x2 - ox, y2, z2 - oz }, { x1 - ox, y1, z1 - oz } };
    POINT points[4];
    for (int i = 0; i < 4; i++) {
        float* a = corners[i];
        float b[3] = { a[0], a[1], a[2] };
        ProjectSegmentToView(&a[0], &a[1], &a[2], &b[0], &b[1], &b[2], gViewPerspective);
        points[i].x = (LONG)floorf(a[0] + 0.5f);
        points[i].y = (LONG)floorf(a[1] + 0.5f);
    }
    FillPolygonWithoutOutline(dc, points, 4, RGB(255, 0, 0));
}

void DrawSelectionOutlineXor(HDC dc, DesignObject* wall, const RECT*, uint32_t flags,
                             const DragRecord* track, const HitRecord* hit)
{
    if (!dc || !wall || !hit || !track || !gCurrentDesign || !gCurrentDesign->settings) return;
    ObjectSegment* a = hit->segmentA;
    ObjectSegment* b = hit->segmentB;
    if (!a || !b) return;
    const bool inverting = (flags & kDrawXor) != 0;
    HPEN pen = CreatePen(PS_SOLID, 1, (flags & (kDrawXor | kDrawHighlight)) ? RGB(255, 0, 0)
                                                                            : RGB(0, 0, 0));
    HGDIOBJ oldPen = pen ? SelectObject(dc, pen) : nullptr;
    const int oldMix = inverting ? SetROP2(dc, R2_NOTXORPEN) : 0;
    const float width = DesignToPageLength(wall->lineWidth, gCurrentDesign->settings, 0);

    ObjectSegment* before = a->prev;
    if (!before && wall->closed) {
        before = LastOutlinePoint(wall);
        if (before == a || before == b) before = nullptr;
    }
    ObjectSegment* after = b->next;
    if (!after && wall->closed) {
        after = wall->firstSegment;
        if (after == a || after == b) after = nullptr;
    }
    const float ax = gFeedbackEdge[0], az = gFeedbackEdge[1];
    const float bx = gFeedbackEdge[2], bz = gFeedbackEdge[3];
    if (before)
        DrawWallSpanBand(dc, before->point[0], before->point[1], before->point[2], ax,
                         a->point[1], az, width);
    DrawWallSpanBand(dc, ax, a->point[1], az, bx, b->point[1], bz, width);
    if (after)
        DrawWallSpanBand(dc, bx, b->point[1], bz, after->point[0], after->point[1],
                         after->point[2], width);

    if (inverting) SetROP2(dc, oldMix);
    if (pen) {
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    SetBkMode(dc, TRANSPARENT);
}
