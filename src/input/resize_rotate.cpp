// The Resize and Rotate tools: the selection scaled about the corner of its
// box opposite the grabbed one, or turned about the middle of its box; and
// the handle stretch, which slants the selection along one axis. The
// feedback redraws the moved selection with the inverting pen, and the
// release applies the transform through the objects' commands.
#include "input/input.h"

#include "model/model.h"
#include "plan/plan.h"
#include "ui/ui.h"

#include <cmath>
#include <cstring>

float gLastResizeFactor[2] = { 1.0f, 1.0f };
float gLastResizeCentre[2] = { 0.0f, 0.0f };
float gLastRotationAngle = 0.0f;
float gLastRotationCentre[3] = { 0.0f, 0.0f, 0.0f };

namespace {

const float kDegreesPerRadian = 57.29577951308232f;
// Every resized extent is at least this long.
const float kSmallestExtent = 10.0f;
// A box side within this of the box's middle is not dragged.
const float kThinHalfWidth = 4.0f;
const float kNoAngle = 32000.0f;

const uint32_t kResizeFeedback = 0x126;
const uint32_t kRotateFeedback = 0x186;
const uint32_t kStretchFeedback = 0x146;
const uint32_t kPressFlag = 0x8;
const uint32_t kShiftFlag = 0x200;

// The resize gesture: the minimum factor of each axis (0 where the
// selection has no extent, which keeps that axis unscaled) and the view
// orientation Ctrl replaced.
struct ResizeState {
    float minimumFactor[3];
    int16_t savedOrientation;
    uint8_t orientationReplaced;
};
ResizeState gResize = {};

bool ShiftHeld()
{
    return (gToolInput.modifierFlags & kModifierShift) != 0;
}

bool CtrlHeld()
{
    return (gToolInput.modifierFlags & kModifierCtrl) != 0;
}

// The factor of an axis held at its minimum magnitude, with its sign (a
// zero factor takes the positive minimum). An axis without a minimum has
// no extent to scale and stays at 1.
float ClampFactor(float factor, float minimum)
{
    if (minimum <= 0.0f) return 1.0f;
    if (fabsf(factor) >= minimum) return factor;
    return factor < 0.0f ? -minimum : minimum;
}

// The selection's view box widened by 5 pixels, repainted with erasing.
void InvalidateSelection(DesignDocument* design)
{
    if (!gPlanWindow) return;
    float box[4];
    SetEmptyViewBox(box);
    MeasureAllLayersViewFast(design->firstLayer, 1, box, 0, 1);
    if (box[kBoxLeft] > box[kBoxRight] || box[kBoxTop] > box[kBoxBottom]) return;
    ZoomRectFloat(box);
    RECT rect = { (LONG)box[kBoxLeft], (LONG)box[kBoxTop], (LONG)box[kBoxRight],
                  (LONG)box[kBoxBottom] };
    if (HDC dc = GetDC(gPlanWindow)) {
        LPtoDP(dc, (POINT*)&rect, 2);
        ReleaseDC(gPlanWindow, dc);
    }
    InflateRect(&rect, 5, 5);
    InvalidateRect(gPlanWindow, &rect, TRUE);
}

// The floors drawn with the selection transformed by the copy of the
// gesture, inverted: the next identical call erases it.
void DrawTransformedFloors(DesignDocument* design, uint32_t flags, const DragRecord& track)
{
    if (!gPlanWindow) return;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    RECT client;
    GetClientRect(gPlanWindow, &client);
    DPtoLP(dc, (POINT*)&client, 2);
    DrawAllFloors(dc, design->firstLayer, &client, flags, &track);
    ReleaseDC(gPlanWindow, dc);
}

bool IsTopOrElevation(ViewMode mode)
{
    return mode == kViewPlan || mode == kViewLeft || mode == kViewRight || mode == kViewFront
        || mode == kViewBack;
}

// The size readout of the selection scaled by the factors (x, y, z).
void ShowScaledSize(const float* f)
{
    ShowSizeReadout(gSelectionSize[0] * f[0], gSelectionSize[2] * f[2],
                    gSelectionSize[1] * f[1]);
}

}  // namespace

void ResizeToolHandler(float, float, int16_t phase)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return;
    DesignSettings* s = design->settings;
    float box[6];
    memcpy(box, gGestureStartWorldBox, sizeof box);
    DragRecord track = gGestureTrack;
    const ViewMode mode = CurrentViewMode();

    if (phase == 1) {
        gLastResizeFactor[0] = gLastResizeFactor[1] = 1.0f;
        for (float& m : gResize.minimumFactor) m = 0.0f;
        gResize.orientationReplaced = 0;
        if (CtrlHeld() && mode != kViewPlan) {
            // Only the height changes.
            gResize.savedOrientation = s->viewKind;
            gResize.orientationReplaced = 1;
            s->viewKind = 1;
        }
    }
    const int16_t orientation = s->viewKind;
    int axes[2] = { 0, 2 };
    ViewPlaneAxes(orientation, &axes[0], &axes[1]);

    // The grabbed corner moves; the opposite one stays.
    float middle[2];
    for (int i = 0; i < 2; i++) {
        const int a = axes[i];
        const float low = box[WorldBoxMin(a)], high = box[WorldBoxMax(a)];
        middle[i] = low + (high - low) / 2.0f;
        const bool movesHigh = gAnchorPoint[a] > middle[i];
        const float moving = movesHigh ? high : low;
        const float anchor = movesHigh ? low : high;
        track.start[a] = moving;
        track.reference[a] = anchor;
        gAnchorPoint[a] = moving;
        gResizeScale[a] = movesHigh ? 1.0f : -1.0f;
        const float extent = anchor - moving;
        gResize.minimumFactor[a] = extent != 0.0f ? fabsf(kSmallestExtent / extent) : 0.0f;
    }
    // A box narrower than twice kThinHalfWidth is not dragged on that axis:
    // about its middle the minimum factor alone makes it kSmallestExtent.
    for (int i = 0; i < 2; i++) {
        const int a = axes[i];
        if (fabsf(track.start[a] - middle[i]) < kThinHalfWidth) {
            track.reference[a] = middle[i];
            track.current[a] = track.start[a];
            break;
        }
    }
    const bool ctrlElevation = CtrlHeld() && mode != kViewPlan;
    if (orientation == 1 && ctrlElevation) track.current[0] = track.start[0];

    // The factors: each axis of the view plane held at its minimum, then
    // Shift keeps only the larger one and Ctrl in an elevation the height.
    float f[3];
    for (int a = 0; a < 3; a++)
        f[a] = ComputeScaleRatio(track.start[a], track.current[a], track.reference[a]);
    for (int a : axes) f[a] = ClampFactor(f[a], gResize.minimumFactor[a]);
    if (ShiftHeld()) {
        if (fabsf(f[axes[0]]) <= fabsf(f[axes[1]])) f[axes[0]] = 1.0f;
        else f[axes[1]] = 1.0f;
    }
    if (ctrlElevation) f[axes[0]] = 1.0f;

    if (gHitRecord.object) {
        if (phase == 3) InvalidateSelection(design);
        float shown[3] = { 1.0f, 1.0f, 1.0f };
        float scaled[6];
        memcpy(scaled, box, sizeof scaled);
        for (int a : axes) {
            shown[a] = f[a];
            const float c = track.reference[a];
            const float low = c + (scaled[WorldBoxMin(a)] - c) * f[a];
            const float high = c + (scaled[WorldBoxMax(a)] - c) * f[a];
            scaled[WorldBoxMin(a)] = low < high ? low : high;
            scaled[WorldBoxMax(a)] = low < high ? high : low;
        }
        ShowScaledSize(shown);
        const bool pointEdit = IsSegmentEditable(0, nullptr);
        if (!pointEdit || IsTopOrElevation(mode)) {
            if (HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr) {
                DrawRubberBandOutline(dc, scaled);
                ReleaseDC(gPlanWindow, dc);
            }
        }
        bool boxDiffers = false;
        for (int i = 0; i < 4; i++)
            if (gHitRecord.object->viewBox[i] != gGestureStartViewBox[i]) boxDiffers = true;
        if (!IsTopOrElevation(mode)
            && (boxDiffers || pointEdit || gHitRecord.object->kind == kKindLine)) {
            // The preview shows what the release applies: the copy's moving
            // corner goes where the final factors put it (so no
            // equal-factor preview).
            DragRecord preview = track;
            for (int a : axes)
                preview.current[a] = track.reference[a] + f[a] * (track.start[a] - track.reference[a]);
            const uint32_t flags = kResizeFeedback | (phase == 1 ? kPressFlag : 0);
            DrawTransformedFloors(design, flags, preview);
        }
    }

    if (phase != 3) return;
    gToolInput.pendingObjectFlag = 1;
    TransformRecord record = {};
    for (int a = 0; a < 3; a++) {
        record.scale[a] = f[a];
        record.centre[a] = track.reference[a];
    }
    {
        HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        ApplyCommandToAllObjects(design->firstLayer, 1, kObjResizeSelection, (intptr_t)&record);
        SetCursor(previous);
    }
    gLastResizeFactor[0] = f[0];
    gLastResizeFactor[1] = f[2];
    gLastResizeCentre[0] = track.reference[0];
    gLastResizeCentre[1] = track.reference[2];
    InvalidateSelection(design);
    ShowScaledSize(f);
    EndPlanGesture();
    if (gResize.orientationReplaced) {
        s->viewKind = gResize.savedOrientation;
        gResize.orientationReplaced = 0;
    }
}

void RotateToolHandler(float x, float y, float z, int16_t phase)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return;
    const DesignSettings* s = design->settings;
    if (phase == 1) ShowSizeReadout(0.0f, 0.0f, 0.0f);

    const float* box = gGestureStartWorldBox;
    const int16_t orientation = s->viewKind;
    int u = 0, v = 2;
    ViewPlaneAxes(orientation, &u, &v);
    const float cu = box[WorldBoxMin(u)] + (box[WorldBoxMax(u)] - box[WorldBoxMin(u)]) / 2.0f;
    const float cv = box[WorldBoxMin(v)] + (box[WorldBoxMax(v)] - box[WorldBoxMin(v)]) / 2.0f;
    float point[3] = { x, y, z };
    // Whether the pointer moved from the press, judged before the release
    // point is put onto its constraint line.
    const bool moved = gReleasePoint[0] != gAnchorPoint[0] || gReleasePoint[1] != gAnchorPoint[1]
        || gReleasePoint[2] != gAnchorPoint[2];

    if (orientation == 2 && !ShiftHeld()) {
        // In the plan the pointer goes onto the nearer axis line or
        // diagonal through the centre: the angle turns in 45-degree steps.
        const float dx = fabsf(point[0] - cu), dz = fabsf(point[2] - cv);
        if (dx <= dz / 2.0f || dz <= dx / 2.0f) {
            if (dx <= dz) point[0] = cu;
            else point[2] = cv;
        } else {
            point[2] = point[2] < cv ? cv - dx : cv + dx;
        }
        if (phase == 3) {
            gReleasePoint[0] = point[0];
            gReleasePoint[2] = point[2];
        }
    }
    float length = 0.0f;
    const float current = DistanceAndAngle(cu, cv, point[u], point[v], &length);
    if (phase == 1) gGestureTrack.startAngle = current;
    const float angle = ComputeAngleDelta(gGestureTrack.startAngle, current);
    if (orientation == 2) {
        float degrees = angle * kDegreesPerRadian;
        if (degrees < 0.0f) degrees += 360.0f;
        ShowAngleReadout(degrees);
    }

    DragRecord track = gGestureTrack;
    track.reference[u] = cu;
    track.reference[v] = cv;
    track.currentAngle = current;
    if (gHitRecord.object) {
        if (phase == 3 && moved) InvalidateSelection(design);
        const uint32_t flags = kRotateFeedback | (phase == 1 ? kPressFlag : 0)
            | (ShiftHeld() ? kShiftFlag : 0);
        DrawTransformedFloors(design, flags, track);
    }
    if (phase != 3) return;
    if (moved) {
        gToolInput.pendingObjectFlag = 1;
        TransformRecord record = {};
        record.angle = angle;
        memcpy(record.centre, track.reference, sizeof record.centre);
        gLastRotationAngle = angle;
        memcpy(gLastRotationCentre, record.centre, sizeof gLastRotationCentre);
        HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        ApplyCommandToAllObjects(design->firstLayer, 1, kObjRotateSelection, (intptr_t)&record);
        SetCursor(previous);
        InvalidateSelection(design);
    }
    EndPlanGesture();
    InvalidatePlanView();
    ShowAngleReadout(kNoAngle);
}

namespace {

// The middle of the selection's box at the press: the stretch's fixed point.
float gStretchReference[3] = { 0.0f, 0.0f, 0.0f };

}  // namespace

void StretchDragHandler(float x, float y, float z, int16_t phase)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return;
    int u = 0, v = 2;
    ViewPlaneAxes(design->settings->viewKind, &u, &v);
    const float* box = gGestureStartWorldBox;
    if (phase == 1) {
        for (int a = 0; a < 3; a++) {
            const float low = box[WorldBoxMin(a)], high = box[WorldBoxMax(a)];
            gStretchReference[a] = low + (high - low) / 2.0f;
            gResizeScale[a] = gAnchorPoint[a] > gStretchReference[a] ? 1.0f : -1.0f;
        }
    }
    // Only the axis dragged the farther moves (the second one when both
    // are dragged as far).
    DragRecord track = gGestureTrack;
    memcpy(track.start, gAnchorPoint, sizeof track.start);
    const float point[3] = { x, y, z };
    memcpy(track.current, point, sizeof track.current);
    if (fabsf(point[u] - gAnchorPoint[u]) > fabsf(point[v] - gAnchorPoint[v]))
        track.current[v] = gAnchorPoint[v];
    else
        track.current[u] = gAnchorPoint[u];
    memcpy(track.reference, gStretchReference, sizeof track.reference);

    const uint32_t flags = kStretchFeedback | (phase == 1 ? kPressFlag : 0)
        | (ShiftHeld() ? kShiftFlag : 0);
    DrawTransformedFloors(design, flags, track);
    if (phase != 3) return;
    TransformRecord record = {};
    for (float& f : record.scale) f = 1.0f;
    memcpy(record.centre, track.reference, sizeof record.centre);
    memcpy(record.handleStart, track.start, sizeof record.handleStart);
    memcpy(record.handleNow, track.current, sizeof record.handleNow);
    InvalidateSelection(design);
    ApplyCommandToAllObjects(design->firstLayer, 1, kObjStretchByHandle, (intptr_t)&record);
    InvalidateSelection(design);
    EndPlanGesture();
}
