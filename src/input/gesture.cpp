// One plan gesture in three phases: the press, the drag steps while a
// button is held and the release. Each phase computes the snapped design
// point, keeps the state every tool reads, selects the inverting red pen on
// the plan's own device context and calls the current tool's handler. A
// drag step first calls the handler with the previous point, which erases
// the feedback drawn there, then with the new point; a step that changes
// nothing draws nothing, so a still pointer does not flicker.
#include "input/input.h"

#include "model/model.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "ui/ui.h"

#include <cstring>

ToolInputState gToolInput = {};
MousePhase gMousePhase = 0;
float gAnchorPoint[3] = { 0.0f, 0.0f, 0.0f };
float gReleasePoint[3] = { 0.0f, 0.0f, 0.0f };
POINT gPressWindowPoint = { 0, 0 };
POINT gReleaseWindowPoint = { 0, 0 };
DragRecord gGestureTrack = {};
uint8_t gAutoScrolled = 0;
int32_t gFirstStepPending = 0;
float gResizeScale[3] = { 1.0f, 1.0f, 1.0f };
float gGestureStartViewBox[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
float gGestureStartWorldBox[6] = { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
float gSelectionSize[3] = { 0.0f, 0.0f, 0.0f };
ObjectSegment* gPerpEdgeStart = nullptr;
ObjectSegment* gPerpEdgeEnd = nullptr;
int32_t gSnapLockedAtPress = 0;
float gFeedbackEdge[4] = { kNoTrackedPoint, kNoTrackedPoint, kNoTrackedPoint, kNoTrackedPoint };
float gPrevFeedbackEdge[4] = { kNoTrackedPoint, kNoTrackedPoint, kNoTrackedPoint,
                               kNoTrackedPoint };
float gConstraintAngle = 0.0f;
float gPrevConstraintAngle = kNoTrackedPoint;
int16_t gStairToolVariant = 1;
int16_t gRailingToolVariant = 1;
// Nothing chooses the tool that follows the camera: the Select tool, with
// which every one-shot tool ends.
int16_t gToolAfterCamera = 200;
int16_t gWallToolHandOver = 0;

namespace {

// The inverting red pen of the gesture on the plan's own device context,
// and what it replaced.
struct GesturePen {
    HDC dc = nullptr;
    int oldMode = R2_COPYPEN;
    HPEN pen = nullptr;
    HGDIOBJ oldPen = nullptr;
};

void SelectInvertingPen(GesturePen& g)
{
    g.oldMode = SetROP2(g.dc, R2_NOTXORPEN);
    g.pen = CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
    g.oldPen = g.pen ? SelectObject(g.dc, g.pen) : nullptr;
}

GesturePen TakeGesturePen()
{
    GesturePen g;
    if (!gPlanWindow || !(g.dc = GetDC(gPlanWindow))) return g;
    SelectInvertingPen(g);
    return g;
}

void PutBackGesturePen(GesturePen& g)
{
    if (!g.dc) return;
    if (g.oldPen) SelectObject(g.dc, g.oldPen);
    if (g.pen) DeleteObject(g.pen);
    SetROP2(g.dc, g.oldMode);
    ReleaseDC(gPlanWindow, g.dc);
    g = GesturePen();
}

bool HasSettings()
{
    return gCurrentDesign && gCurrentDesign->settings;
}

bool GuideLinesOn()
{
    return HasSettings() && gCurrentDesign->settings->CrosshairCursor;
}

// The snapped point of a window point as the phases hand it to the tools:
// without a hit object the lot and the limit lines keep it in bounds on
// the anchor's side.
void GesturePoint(int x, int y, const float* anchor, float* p)
{
    p[0] = p[1] = p[2] = 0.0f;
    ComputeInputPoint(x, y, &p[0], &p[1], &p[2], 1, &gHitRecord, 1);
    if (gHitRecord.object) return;
    float own[3] = { p[0], p[1], p[2] };
    ConstrainToViewPlane(anchor ? anchor : own, p);
}

void SetCurrentPoint(const float* p)
{
    DragRecord& t = gGestureTrack;
    t.current[0] = p[0];
    t.current[1] = p[1];
    t.current[2] = p[2];
    float length = 0.0f;
    t.currentAngle = DistanceAndAngle(t.reference[0], t.reference[1], p[0], p[1], &length);
}

bool KeyDown(int key)
{
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}

}  // namespace

void ReadModifierKeys()
{
    int16_t flags = gToolInput.modifierFlags & ~(kModifierShift | kModifierCtrl);
    if (KeyDown(VK_SHIFT)) flags |= kModifierShift;
    if (KeyDown(VK_CONTROL)) flags |= kModifierCtrl;
    gToolInput.modifierFlags = flags;
}

bool ModifierKeysChanged()
{
    const int16_t flags = gToolInput.modifierFlags;
    return KeyDown(VK_SHIFT) != ((flags & kModifierShift) != 0)
        || KeyDown(VK_CONTROL) != ((flags & kModifierCtrl) != 0);
}

void BeginToolDrag(int x, int y)
{
    if (!HasSettings()) return;
    gToolInput.rubberBandDrawn = 0;
    gAutoScrolled = 0;
    gSnapKeyboardFlag = 0;
    gMousePhase = 1;
    gPressWindowPoint = { x, y };
    for (float& s : gResizeScale) s = 1.0f;
    ReadModifierKeys();
    GesturePen pen = TakeGesturePen();

    gPerpEdgeStart = gPerpEdgeEnd = nullptr;
    gSnapLockedAtPress = 0;
    float p[3];
    GesturePoint(x, y, nullptr, p);
    if (gPerpEdgeStart && gPerpEdgeEnd) {
        gSnapLockedAtPress = 1;
        gToolInput.snapSuppress = 1;
    }

    memcpy(gAnchorPoint, p, sizeof gAnchorPoint);
    DragRecord& t = gGestureTrack;
    memcpy(t.start, p, sizeof t.start);
    memcpy(t.current, p, sizeof t.current);
    t.reference[0] = t.reference[1] = t.reference[2] = 0.0f;
    if (gHitRecord.object) GetObjectCentre(gHitRecord.object, &t.reference[0], &t.reference[1]);
    float length = 0.0f;
    t.startAngle = DistanceAndAngle(t.reference[0], t.reference[1], p[0], p[1], &length);
    t.currentAngle = t.startAngle;

    if (GuideLinesOn()) DrawGuideLines(p[0], p[1], p[2]);
    DispatchToolMouse(x, y, p[0], p[1], p[2], 1);
    gFirstStepPending = 1;
    PutBackGesturePen(pen);
}

void ContinueToolDrag(int x, int y, int previousX, int previousY, int, int)
{
    if (!HasSettings()) return;
    gMousePhase = 2;

    // The previous point again, with the modifiers it was drawn with.
    float previous[3];
    const int16_t modifiers = gToolInput.modifierFlags;
    gToolInput.modifierFlags = gToolInput.previousModifierFlags;
    GesturePoint(previousX, previousY, gAnchorPoint, previous);
    gToolInput.modifierFlags = modifiers;

    if (!gToolInput.dragStarted) {
        for (float& v : gPrevFeedbackEdge) v = kNoTrackedPoint;
        gPrevConstraintAngle = kNoTrackedPoint;
    }
    gToolInput.dragStarted = 1;
    if (gFirstStepPending) {
        ResetSnapModeToNone();
        gFirstStepPending = 0;
    }
    gSnapKeyboardFlag = 1;
    CheckSnapCycleKey();
    gSnapKeyboardFlag = 0;

    // Whether the keys changed is judged against the words before this
    // step reads them.
    const bool keysChanged = ModifierKeysChanged();
    ReadModifierKeys();
    float p[3];
    GesturePoint(x, y, gAnchorPoint, p);
    if (p[0] == previous[0] && p[2] == previous[2] && !keysChanged && !gAutoScrolled) return;

    GesturePen pen = TakeGesturePen();
    SetCurrentPoint(previous);

    int scrolled = 0;
    if (gPlanWindow) {
        if (pen.dc) SetROP2(pen.dc, pen.oldMode);
        scrolled = AutoScrollPlanView(gPlanWindow, x, y);
        if (pen.dc) SetROP2(pen.dc, R2_NOTXORPEN);
    }
    if (!scrolled) {
        if (gAutoScrolled) {
            // The repaint took the old feedback away: nothing to erase.
            if (gPlanWindow)
                RedrawWindow(gPlanWindow, nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
            if (pen.dc) {
                // The paint may have left its own mode and pen on the context.
                SetROP2(pen.dc, R2_NOTXORPEN);
                if (pen.pen) SelectObject(pen.dc, pen.pen);
            }
            if (GuideLinesOn()) DrawTrackedPointMarker();
        } else {
            if (GuideLinesOn()) DrawGuideLines(previous[0], previous[1], previous[2]);
            // The erase sees the state the previous step drew with, the
            // modifier keys included, so that it draws the same figure.
            float edge[4], angle = gConstraintAngle;
            const int16_t keys = gToolInput.modifierFlags;
            memcpy(edge, gFeedbackEdge, sizeof edge);
            memcpy(gFeedbackEdge, gPrevFeedbackEdge, sizeof edge);
            gConstraintAngle = gPrevConstraintAngle;
            gToolInput.modifierFlags = gToolInput.previousModifierFlags;
            DispatchToolMouse(previousX, previousY, previous[0], previous[1], previous[2], 2);
            memcpy(gFeedbackEdge, edge, sizeof edge);
            gConstraintAngle = angle;
            gToolInput.modifierFlags = keys;
        }
    }

    gToolInput.rubberBandDrawn = 1;
    gPrevConstraintAngle = gConstraintAngle;
    SetCurrentPoint(p);
    if (GuideLinesOn()) DrawGuideLines(p[0], p[1], p[2]);
    DispatchToolMouse(x, y, p[0], p[1], p[2], 2);

    gAutoScrolled = scrolled ? 1 : 0;
    memcpy(gPrevFeedbackEdge, gFeedbackEdge, sizeof gPrevFeedbackEdge);
    gPrevConstraintAngle = gConstraintAngle;
    PutBackGesturePen(pen);
}

void EndToolDrag(int, int, int previousX, int previousY, int, int)
{
    if (!HasSettings()) return;
    gMousePhase = 3;
    gAutoScrolled = 0;
    gReleaseWindowPoint = { previousX, previousY };
    GesturePen pen = TakeGesturePen();

    float p[3];
    GesturePoint(previousX, previousY, gAnchorPoint, p);
    memcpy(gReleasePoint, p, sizeof gReleasePoint);
    gGestureTrack.current[0] = p[0];
    gGestureTrack.current[1] = p[1];
    float length = 0.0f;
    gGestureTrack.currentAngle = DistanceAndAngle(gGestureTrack.reference[0],
                                                  gGestureTrack.reference[1], p[0], p[1], &length);
    if (GuideLinesOn()) DrawGuideLines(p[0], p[1], p[2]);

    DispatchToolMouse(previousX, previousY, p[0], p[1], p[2], 3);

    PutBackGesturePen(pen);
    gPerpEdgeStart = gPerpEdgeEnd = nullptr;
    gSnapLockedAtPress = 0;
    gSnapKeyboardFlag = 1;
}

void EndPlanGesture()
{
    gPlanCaptured = 0;
    ReleaseCapture();
}

DesignDocument* ResetToolState()
{
    DesignDocument* design = gCurrentDesign;
    if (!design) return nullptr;
    DesignObject* created = gToolInput.pendingObject;
    if (design->handleMode >= 0 && gToolInput.pendingObjectFlag && created && design->toolFlag
        && design->workingFloor) {
        // An undone creation lies on no floor: it is discarded for good.
        AddObjectToLayer(created, design->workingFloor);
        FreeDesignObject(created);
    }
    design->handleMode = -1;
    gToolInput.pendingObjectFlag = 0;
    gToolInput.pendingObject = nullptr;
    design->toolFlag = 0;
    return design;
}

namespace {

// The view box of what the undo touches: the selection's, or the created
// object's.
void MeasureUndoArea(DesignDocument* design, DesignObject* created, float* box)
{
    box[kBoxTop] = box[kBoxLeft] = 32000.0f;
    box[kBoxBottom] = box[kBoxRight] = -32000.0f;
    if (created) MeasureObjectView(created, 0, box, 0, 0);
    else MeasureAllLayersViewFast(design->firstLayer, 1, box, 0, 1);
}

void RepaintUndoArea(const float* before, const float* after)
{
    if (!gPlanWindow) return;
    float box[4] = { before[kBoxTop] < after[kBoxTop] ? before[kBoxTop] : after[kBoxTop],
                     before[kBoxLeft] < after[kBoxLeft] ? before[kBoxLeft] : after[kBoxLeft],
                     before[kBoxBottom] > after[kBoxBottom] ? before[kBoxBottom]
                                                            : after[kBoxBottom],
                     before[kBoxRight] > after[kBoxRight] ? before[kBoxRight] : after[kBoxRight] };
    if (box[kBoxLeft] > box[kBoxRight] || box[kBoxTop] > box[kBoxBottom]) {
        InvalidateRect(gPlanWindow, nullptr, FALSE);
        return;
    }
    ZoomRectFloat(box);
    RECT rect = { (LONG)box[kBoxLeft] - 5, (LONG)box[kBoxTop] - 5, (LONG)box[kBoxRight] + 5,
                  (LONG)box[kBoxBottom] + 5 };
    if (HDC dc = GetDC(gPlanWindow)) {
        LPtoDP(dc, (POINT*)&rect, 2);
        ReleaseDC(gPlanWindow, dc);
    }
    InvalidateRect(gPlanWindow, &rect, FALSE);
}

}  // namespace

void UndoLastGesture()
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return;
    const int16_t kind = design->handleMode;
    const bool undo = !design->toolFlag;
    DesignObject* created = kind >= 13 && kind <= 21 ? gToolInput.pendingObject : nullptr;
    float before[4], after[4];
    MeasureUndoArea(design, created, before);

    TransformRecord record = {};
    for (float& s : record.scale) s = 1.0f;
    const float* from = undo ? gReleasePoint : gAnchorPoint;
    const float* to = undo ? gAnchorPoint : gReleasePoint;
    switch (kind) {
    case 7:
    case 8:
        for (int i = 0; i < 3; i++) record.move[i] = to[i] - from[i];
        ApplyCommandToAllObjects(design->firstLayer, 1, kObjMoveSelection, (intptr_t)&record);
        break;
    case 9:
        // The last resize's x and z factors about its centre.
        for (int i = 0; i < 2; i++) {
            const float s = gLastResizeFactor[i];
            record.scale[2 * i] = undo ? (s != 0.0f ? 1.0f / s : 1.0f) : s;
            record.centre[2 * i] = gLastResizeCentre[i];
        }
        ApplyCommandToAllObjects(design->firstLayer, 1, kObjResizeSelection, (intptr_t)&record);
        break;
    case 10:
        memcpy(record.handleStart, from, sizeof record.handleStart);
        memcpy(record.handleNow, to, sizeof record.handleNow);
        if (gHitRecord.object)
            GetObjectCentre(gHitRecord.object, &record.centre[0], &record.centre[2]);
        ApplyCommandToAllObjects(design->firstLayer, 1, kObjStretchByHandle, (intptr_t)&record);
        break;
    case 11:
        record.angle = undo ? -gLastRotationAngle : gLastRotationAngle;
        memcpy(record.centre, gLastRotationCentre, sizeof record.centre);
        ApplyCommandToAllObjects(design->firstLayer, 1, kObjRotateSelection, (intptr_t)&record);
        break;
    default:
        if (!created) return;
        if (undo) {
            UnlinkObject(created);
        } else if (design->workingFloor) {
            AddObjectToLayer(created, design->workingFloor);
            RefreshObject3D(created);
        }
        break;
    }
    design->toolFlag = undo ? 1 : 0;
    MeasureUndoArea(design, created, after);
    RepaintUndoArea(before, after);
}
