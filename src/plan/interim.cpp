// Provisional forms of plan drawing services until their own parts are
// built: the selection marks and the per-kind drawers that DrawObject
// dispatches to (each draws nothing yet).
#include "plan/plan.h"
#include "app/app.h"
#include "model/model.h"

namespace {

short InterimViewShort(double value)
{
    value += 0.5;
    if (!(value > -32767.0)) return -32767;
    if (value > 32767.0) return 32767;
    return (short)value;
}

}  // namespace

namespace {

// A design point in the plan window's logical coordinates.
POINT InterimViewPoint(const float* p)
{
    float x = p[0], y = p[1], z = p[2];
    TransformPointToView(&x, &y, &z, gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin,
                         gViewEye[0], gViewEye[1], gViewEye[2], 1);
    if (gViewPerspective) ApplyPerspective(&x, &y, &z, gPerspectiveDistance, 0.0f, 0.0f, 0.0f);
    POINT point = { InterimViewShort(x), InterimViewShort(y) };
    return point;
}

// The object's points joined in list order, and with `children` those of
// its children, on a context set up for inverting.
void InterimInvertPoints(HDC dc, const DesignObject* object, bool children)
{
    bool first = true;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
        POINT p = InterimViewPoint(s->point);
        if (first) MoveToEx(dc, p.x, p.y, NULL);
        else LineTo(dc, p.x, p.y);
        first = false;
    }
    if (!children) return;
    for (const DesignObject* child = object->firstChild; child; child = child->next)
        InterimInvertPoints(dc, child, true);
}

void InterimInvertLines(DesignObject* object, int width, bool children)
{
    if (!object || !gPlanWindow) return;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    HPEN pen = CreatePen(PS_SOLID, width, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    int oldRop = SetROP2(dc, R2_NOT);
    InterimInvertPoints(dc, object, children);
    SetROP2(dc, oldRop);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    ReleaseDC(gPlanWindow, dc);
}

}  // namespace

void DrawMoveOutline(DesignObject* object)
{
    InterimInvertLines(object, 1, true);
}

void DrawRotationHandle(DesignObject* object)
{
    if (!object) return;
    InterimInvertLines(object, object->kind == kKindRoofPiece ? 5 : 1, false);
}

// The handle square of the point, inverted: whole when filled, else its frame.
void ToggleHandleMarks(ObjectSegment* segment, uint8_t filled)
{
    if (!segment || !gPlanWindow) return;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    POINT p = InterimViewPoint(segment->point);
    if (filled) {
        PatBlt(dc, p.x - 3, p.y - 3, 7, 7, DSTINVERT);
    } else {
        PatBlt(dc, p.x - 3, p.y - 3, 7, 1, DSTINVERT);
        PatBlt(dc, p.x - 3, p.y + 3, 7, 1, DSTINVERT);
        PatBlt(dc, p.x - 3, p.y - 2, 1, 5, DSTINVERT);
        PatBlt(dc, p.x + 3, p.y - 2, 1, 5, DSTINVERT);
    }
    ReleaseDC(gPlanWindow, dc);
}

void InvertHandleRect(HDC dc, float x, float y, float z)
{
    if (!dc) return;
    const float p[3] = { x, y, z };
    POINT v = InterimViewPoint(p);
    RECT square = { v.x - 3, v.y - 3, v.x + 4, v.y + 4 };
    InvertRect(dc, &square);
}

// ---- per-kind drawers not built yet -----------------------------------------

void DrawDoorSymbol(HDC, DesignObject*) {}
void DrawWindowSymbol(HDC, DesignObject*) {}
void DrawEdgeDimensions(HDC, DesignObject*) {}
void DrawTwoPointDimension(HDC, DesignObject*) {}
void DrawLeader(HDC, DesignObject*) {}
void DrawDimensionObject(HDC, DesignObject*) {}
void DrawContourElevationLabel(HDC, DesignObject*, const ObjectSegment*) {}
void DrawEdgeDimension(HDC, DesignObject*, ObjectSegment*, ObjectSegment*, uint8_t) {}
void DrawSelectionHandles(FloorLayer*) {}
