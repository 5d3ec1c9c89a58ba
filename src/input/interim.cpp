// Provisional forms of the plan tools that later steps build: the handlers
// the dispatcher calls, the marquee, the Resize Segment tool, the camera
// marker and the shape sampler.
#include "input/input.h"
#include "model/records.h"
#include "model/model.h"
#include "app/app.h"
#include "files/files.h"
#include "layout/layout.h"
#include "plan/plan.h"

#include <cmath>
#include <cstring>

uint8_t gRectangleSquare = 0;
uint8_t gOvalCircle = 0;
uint8_t gArcEqualRadii = 0;

namespace {

// The tools of the later steps take no part in a gesture yet: each lets the
// gesture end at the release.
void EndAtRelease(int16_t phase)
{
    if (phase == 3) EndPlanGesture();
}

}  // namespace

void SelectToolHandler(float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void RotateToolHandler(float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void ResizeToolHandler(float, float, int16_t phase)
{
    EndAtRelease(phase);
}

// The camera is not placed yet, so its gesture never completes.
int CameraToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
    return 0;
}

void RectangleToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void CircleToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void LineToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void PolygonCurveToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void ArcToolHandler(int, int, float, float, float, int16_t phase, int16_t)
{
    EndAtRelease(phase);
}

void MultigonToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void TextToolHandler(float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void LeaderDimensionToolHandler(float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void OffsetDimensionToolHandler(float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void DimensionToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void DiameterDimensionToolHandler(float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void UnlabelledDimensionToolHandler(float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void CurvedStairwayToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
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
    EndPlanGesture();
}

// The segment length dialog comes with the Resize Segment tool.
void ResizeSegmentToolHandler(int, int)
{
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
