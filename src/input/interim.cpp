// Provisional forms of plan input state that the design model reads until
// the plan input and tools are built.
#include "input/input.h"
#include "model/records.h"
#include "model/model.h"
#include "app/app.h"
#include "plan/plan.h"

#include <cmath>
#include <cstring>

int16_t gCurrentTool = -1;

ToolInputState gToolInput = {};

// The snap strip comes with the tools: the mode only steps on.
int16_t gSnapMode = 500;
uint8_t gSnapKeyboardFlag = 0;

void CycleSnapMode(int)
{
    gSnapMode = gSnapMode >= 508 || gSnapMode < 500 ? 500 : (int16_t)(gSnapMode + 1);
}

void ResetToolState()
{
    DesignDocument* design = gCurrentDesign;
    if (!design) return;
    if (design->handleMode >= 0 && gToolInput.pendingObject && gToolInput.pendingObjectFlag
        && design->toolFlag && design->workingFloor)
        AddObjectToLayer(gToolInput.pendingObject, design->workingFloor);
    design->handleMode = -1;
    gToolInput.pendingObjectFlag = 0;
    gToolInput.pendingObject = nullptr;
    design->toolFlag = 0;
}

// ---- tool phases -----------------------------------------------------------------

ToolPhaseCall gToolPhaseLog[kToolPhaseLogSize];
int32_t gToolPhaseCount = 0;

namespace {

void RecordPhase(int16_t phase, int x, int y, int previousX, int previousY, int pressX,
                 int pressY)
{
    if (gToolPhaseCount >= kToolPhaseLogSize) {
        gToolPhaseCount++;
        return;
    }
    ToolPhaseCall& call = gToolPhaseLog[gToolPhaseCount];
    call.phase = phase;
    call.tool = gCurrentTool;
    call.point = { x, y };
    call.previous = { previousX, previousY };
    call.press = { pressX, pressY };
    gToolPhaseCount++;
}

}  // namespace

// The tools are not built yet: the phases record their calls and the
// modifier keys.
void BeginToolDrag(int x, int y)
{
    gToolInput.modifierFlags = (int16_t)(((GetAsyncKeyState(VK_SHIFT) & 0x8000) ? 1 : 0)
                                         | ((GetAsyncKeyState(VK_CONTROL) & 0x8000) ? 2 : 0));
    RecordPhase(1, x, y, x, y, x, y);
}

// A drag step is recorded when the point moved; the loop calls it many
// times a second.
void ContinueToolDrag(int x, int y, int previousX, int previousY, int pressX, int pressY)
{
    gToolInput.dragStarted = 1;
    if (x != previousX || y != previousY) RecordPhase(2, x, y, previousX, previousY, pressX, pressY);
}

void EndToolDrag(int x, int y, int previousX, int previousY, int pressX, int pressY)
{
    RecordPhase(3, x, y, previousX, previousY, pressX, pressY);
}

void ResizeSegmentToolHandler(int x, int y)
{
    RecordPhase(4, x, y, x, y, x, y);
}

// The point of the top plan view under the window point, without snapping.
void ComputeInputPoint(int x, int y, float* designX, float* designY, float* designZ, int,
                       HitRecord*, int)
{
    if (designX) *designX = UnzoomFloat((float)x);
    if (designY) *designY = 0.0f;
    if (designZ) *designZ = UnzoomFloat((float)y);
}

void ComputeInputElevation(float viewX, float viewY, float* x, float* y, float* z, uint8_t,
                           HitRecord*, uint8_t unzoom)
{
    if (!x || !y || !z) return;
    float px = viewX, py = viewY;
    float pz = SolvePlaneForCoordinate(px, py, gViewPlane[0], gViewPlane[1], gViewPlane[2],
                                       gViewPlane[3]);
    if (gViewPerspective) RemovePerspective(&px, &py, &pz, gPerspectiveDistance, 0.0f, 0.0f, 0.0f);
    TransformFromCamera(&px, &py, &pz, gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin,
                        gViewEye[0], gViewEye[1], gViewEye[2]);
    if (unzoom) {
        px = UnzoomFloat(px);
        py = UnzoomFloat(py);
        pz = UnzoomFloat(pz);
    }
    *x = px;
    *y = py;
    *z = pz;
}

// The camera marker is not drawn in the plan yet, so nothing can hit it.
bool HitTestCameraMarker(int, int, int16_t* part)
{
    if (part) *part = 0;
    return false;
}

void DragCameraMarker(HDC, HWND, int, int, int16_t)
{
}

// The snap strip is not built yet: its window behaves as a plain window.
LRESULT CALLBACK SnapPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

namespace {

// The value truncated toward zero to an integer and then to 16 bits.
float InterimTruncate16(float value)
{
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0.0f;
    return (float)(int16_t)(int32_t)value;
}

}  // namespace

bool SnapToGrid(const DesignSettings* settings, float* x, float* y, float* z)
{
    (void)y;
    if (!settings || !x || !z) return false;
    float gx = DesignToPageLength(settings->snapSpacingX, settings, 0);
    float gz = DesignToPageLength(settings->snapSpacingZ, settings, 0);
    if (gx == 0.0f || gz == 0.0f) return false;
    *x = gx * floorf(InterimTruncate16(*x) / gx);
    *z = gz * floorf(InterimTruncate16(*z) / gz);
    return true;
}

// The camera tool is not built yet, so no camera position exists to mark.
void DrawCameraMarker(HDC)
{
}

// The sampler without the CAD tools around it: the free arc of the model
// walked point by point.
void ShapeToPolygonPoints(HDC dc, const ShapeRect* shape, float startAngle, float sweep,
                          int16_t plane, float fixed, float* points, float* inTangents,
                          float* outTangents, uint8_t draw, int32_t* count, uint8_t closed,
                          float step)
{
    if (!dc || !shape || !count) return;
    if (sweep > -0.00001f && sweep < 0.00001f) sweep = 1.0f;
    *count = 0;
    DesignObject* arc = CreateFreeArc(shape->left, shape->top, shape->right, shape->bottom,
                                      startAngle, sweep, fixed, plane, step);
    if (!arc) return;
    int32_t n = 0;
    for (ObjectSegment* s = arc->firstSegment; s; s = s->next) n++;
    *count = closed ? (n > 0 ? n - 1 : 0) : n;
    int32_t slot = 0;
    for (ObjectSegment* s = arc->firstSegment; s; s = s->next) {
        if (!s->next && closed) break;
        if (points) memcpy(points + 3 * slot, s->point, sizeof s->point);
        if (inTangents) memcpy(inTangents + 3 * slot, s->inTangent, sizeof s->inTangent);
        if (outTangents) memcpy(outTangents + 3 * slot, s->outTangent, sizeof s->outTangent);
        slot++;
        if (draw && s->next) DrawOutlineSegment(dc, arc, s, s->next, kDrawAll, nullptr);
    }
    FreeDesignObject(arc);
}
