// Provisional forms of plan input state that the design model reads until
// the plan input and tools are built.
#include "input/input.h"
#include "model/records.h"
#include "model/model.h"
#include "app/app.h"
#include "files/files.h"
#include "layout/layout.h"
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

namespace {

// The design point of a window point, as the phases hand it to the tools.
struct PhasePoint {
    float x, y, z;
};

PhasePoint PointAt(int x, int y)
{
    PhasePoint p = {};
    ComputeInputPoint(x, y, &p.x, &p.y, &p.z, 0, &gHitRecord, 1);
    return p;
}

void Dispatch(int x, int y, int16_t phase)
{
    const PhasePoint p = PointAt(x, y);
    DispatchToolMouse(x, y, p.x, p.y, p.z, phase);
}

}  // namespace

float gAnchorPoint[3] = { 0.0f, 0.0f, 0.0f };
POINT gPressWindowPoint = { 0, 0 };

// Until the tools are built, the phases record their calls and the modifier
// keys, and dispatch to the layout box gestures, the only handlers there
// are.
void BeginToolDrag(int x, int y)
{
    gToolInput.modifierFlags = (int16_t)(((GetAsyncKeyState(VK_SHIFT) & 0x8000) ? 1 : 0)
                                         | ((GetAsyncKeyState(VK_CONTROL) & 0x8000) ? 2 : 0));
    RecordPhase(1, x, y, x, y, x, y);
    const PhasePoint p = PointAt(x, y);
    gAnchorPoint[0] = p.x;
    gAnchorPoint[1] = p.y;
    gAnchorPoint[2] = p.z;
    gPressWindowPoint = { x, y };
    DispatchToolMouse(x, y, p.x, p.y, p.z, 1);
}

// A drag step is recorded and dispatched when the point moved; the loop
// calls it many times a second. The handler first sees the previous point,
// which erases what it drew there, then the new one.
void ContinueToolDrag(int x, int y, int previousX, int previousY, int pressX, int pressY)
{
    gToolInput.dragStarted = 1;
    if (x == previousX && y == previousY) return;
    RecordPhase(2, x, y, previousX, previousY, pressX, pressY);
    Dispatch(previousX, previousY, 2);
    Dispatch(x, y, 2);
}

// The release is dispatched at the last drag point, where the handler's
// feedback was drawn.
void EndToolDrag(int x, int y, int previousX, int previousY, int pressX, int pressY)
{
    RecordPhase(3, x, y, previousX, previousY, pressX, pressY);
    Dispatch(previousX, previousY, 3);
}

namespace {

const int16_t kToolSelectObjects = 200;

bool IsLayoutBoxTool(int16_t tool)
{
    return tool >= 8000 && tool <= 8002;
}

// The kind of box each layout box tool makes.
int16_t LayoutBoxKindOfTool(int16_t tool)
{
    if (tool == 8001) return kLayoutBoxBitmap;
    if (tool == 8002) return kLayoutBoxSpaceview;
    return kLayoutBoxPlanView;
}

// The select tool's press on empty space drags the selected layout boxes:
// all of them by the distance when more than one is selected or a box is
// grabbed whole, else the one box by its grabbed corner, from the opposite
// corner. True when a box took the gesture.
bool DragSelectedLayoutBoxes(int windowX, int windowY, float x, float y, float z,
                             int16_t phase)
{
    int selected = 0;
    for (LayoutBox* box = gLayoutBoxes; box; box = box->next)
        if (box->selected) selected++;
    bool handled = false;
    for (LayoutBox* box = gLayoutBoxes; box; box = box->next) {
        if (!box->selected) continue;
        handled = true;
        if (selected > 1 || box->wholeBoxHit) {
            DragLayoutBoxes(box, windowX, windowY, x, y, z, phase, 1);
            continue;
        }
        const float* r = box->rect;
        const uint8_t corners[4] = { box->cornerTopLeft, box->cornerTopRight,
                                     box->cornerBottomLeft, box->cornerBottomRight };
        // The corner opposite the grabbed one stays where it is.
        const float opposite[4][2] = { { r[kBoxRight], r[kBoxBottom] },
                                       { r[kBoxLeft], r[kBoxBottom] },
                                       { r[kBoxRight], r[kBoxTop] },
                                       { r[kBoxLeft], r[kBoxTop] } };
        int corner = 0;
        while (corner < 4 && !corners[corner]) corner++;
        if (corner == 4) {
            handled = false;
            continue;
        }
        gAnchorPoint[0] = opposite[corner][0];
        gAnchorPoint[1] = 0.0f;
        gAnchorPoint[2] = opposite[corner][1];
        DragLayoutBoxes(box, windowX, windowY, x, y, z, phase, 0);
    }
    return handled;
}

}  // namespace

// Until the tools are built, only the layout box tools and the select
// tool's gestures on empty space (the layout boxes, or a marquee) have
// handlers.
void DispatchToolMouse(int windowX, int windowY, float x, float y, float z, int16_t phase)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings || gCurrentTool == -1) return;
    DesignSettings* settings = design->settings;
    if (IsLayoutBoxTool(gCurrentTool)) {
        settings->roofToolStyle = LayoutBoxKindOfTool(gCurrentTool);
        settings->modified = 1;
        DragNewLayoutBox(windowX, windowY, x, y, z, phase);
        return;
    }
    if (gCurrentTool != kToolSelectObjects || gHitRecord.hit) return;
    if (!DragSelectedLayoutBoxes(windowX, windowY, x, y, z, phase)) {
        MarqueeSelect(windowX, windowY, x, y, z, phase);
        return;
    }
    settings->modified = 1;
    if (phase == 3) PushUndoStep(TranslateText("Move Layout"));
}

// Until the select tools are built, the marquee selects the layout boxes
// inside it; it is drawn as a dotted window rectangle.
void MarqueeSelect(int windowX, int windowY, float, float, float, int16_t phase)
{
    if (HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr) {
        const int oldMix = SetROP2(dc, R2_NOTXORPEN);
        HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        const POINT p = gPressWindowPoint;
        POINT outline[5] = { p, { windowX, p.y }, { windowX, windowY }, { p.x, windowY }, p };
        Polyline(dc, outline, 5);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
        SetROP2(dc, oldMix);
        ReleaseDC(gPlanWindow, dc);
    }
    if (phase != 3) return;
    RECT rect;
    NormalizeRect(gPressWindowPoint.x, gPressWindowPoint.y, windowX + 1, windowY + 1, &rect);
    SelectLayoutBoxesInRect(&rect);
    gPlanCaptured = 0;
    ReleaseCapture();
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
