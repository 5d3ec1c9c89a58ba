// The CAD rectangle and oval tools, the way every CAD shape tool finishes
// its figure, and the sampler that turns an ellipse or elliptic arc
// inscribed in a rectangle into points with cubic Hermite tangents.
#include "input/input.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "plan/plan.h"
#include "ui/ui.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Draws the rectangle or oval at each handler call and builds the stored shape only in phase 3.
// Both handlers take gAnchorPoint as one corner, through a CentredAnchor that may move it for the
// length of the call, and the opposite corner from their arguments or, for the stored shape, from
// gReleasePoint. The resulting points go to FinishCadShape, which creates the object on the
// working floor, records it as the pending object and ends the gesture. A release at the anchor
// makes no shape but still has to end the gesture.
uint8_t gRectangleSquare = 0;
uint8_t gRectangleFromCentre = 0;
uint8_t gOvalCircle = 0;
uint8_t gOvalFromCentre = 0;
uint8_t gArcEqualRadii = 0;

namespace {

const int32_t kRectangleSubkind = 1;
const int32_t kOvalSubkind = 2;

// The anchor of a from-centre variant: the press point mirrored through the
// pointer's opposite, for one call only.
struct CentredAnchor {
    float saved[3];
    bool active;
    CentredAnchor(bool fromCentre, float x, float y, float z) : active(fromCentre)
    {
        memcpy(saved, gAnchorPoint, sizeof saved);
        if (!active) return;
        // An anchor at 100 with the pointer at 130 moves to 70, so the figure spans 70 to 130
        // about the pressed point. Whatever reads gAnchorPoint while this record lives gets the
        // moved value.
        gAnchorPoint[0] = 2.0f * saved[0] - x;
        gAnchorPoint[1] = 2.0f * saved[1] - y;
        gAnchorPoint[2] = 2.0f * saved[2] - z;
    }
    // Restoring at the end of the scope covers the handlers' early returns and keeps the next call
    // from mirroring an already mirrored anchor.
    ~CentredAnchor()
    {
        if (active) memcpy(gAnchorPoint, saved, sizeof saved);
    }
};

// The live width of a plan figure between the anchor and the pointer.
void DrawLiveWidth(HDC dc, const float* s, const float* p)
{
    const float m = (s[2] + p[2]) / 2.0f;
    DrawDimensionLineAlt(dc, s[0], m, p[0], m, s[0], m, p[0], m, 1, 0.0f, 1, 0, 0.0f, 0,
                         nullptr);
}

// The four corners in the order the rectangle is stored, in the plane
// through the anchor S.
void RectangleCorners(int16_t plane, const float* s, const float* e, float c[4][3])
{
    // Neighbouring entries of a row share an edge, and so do the last and the first, so the
    // corners can be joined in order. In plane 2, S (0, 5, 0) and E (40, 9, 30) give (40, 5, 30),
    // (40, 5, 0), (0, 5, 0) and (0, 5, 30): the height of E is dropped.
    const float table[3][4][3] = {
        { { e[0], e[1], s[2] }, { e[0], s[1], s[2] }, { s[0], s[1], s[2] }, { s[0], e[1], s[2] } },
        { { e[0], s[1], e[2] }, { e[0], s[1], s[2] }, { s[0], s[1], s[2] }, { s[0], s[1], e[2] } },
        { { s[0], e[1], e[2] }, { s[0], s[1], e[2] }, { s[0], s[1], s[2] }, { s[0], e[1], s[2] } },
    };
    const int row = plane == 1 ? 0 : plane == 3 ? 2 : 1;
    memcpy(c, table[row], sizeof table[row]);
}

// The oval's rectangle and fixed coordinate for the anchor S and the point P.
ShapeRect OvalRect(int16_t plane, const float* s, const float* p, float* fixed)
{
    const bool shift = (gToolInput.modifierFlags & kModifierShift) != 0;
    switch (plane) {
    case 1: {
        *fixed = s[2];
        // Without Shift the second extent copies the first, sign included: from (10, 10) to (50,
        // 25) the far edge lies at 50, a box of 40 by 40. With Shift the pointer's own coordinate
        // counts.
        const float b = shift ? p[1] : s[1] + (p[0] - s[0]);
        return { s[1], s[0], b, p[0] };
    }
    case 3: {
        *fixed = s[0];
        const float b = shift ? p[1] : s[1] + (p[2] - s[2]);
        return { s[1], s[2], b, p[2] };
    }
    default:
        *fixed = s[1];
        return { s[2], s[0], p[2], p[0] };
    }
}

}  // namespace

void DrawProjectedLine(HDC dc, const float* a, const float* b)
{
    // The projection gets copies because it takes its points by address and the caller's must stay
    // as they are. floorf rounds the same way on both sides of zero, where a plain cast would cut
    // towards it.
    float p[3] = { a[0], a[1], a[2] };
    float q[3] = { b[0], b[1], b[2] };
    ProjectSegmentToView(&p[0], &p[1], &p[2], &q[0], &q[1], &q[2], gViewPerspective);
    MoveToEx(dc, (int)floorf(p[0] + 0.5f), (int)floorf(p[1] + 0.5f), nullptr);
    LineTo(dc, (int)floorf(q[0] + 0.5f), (int)floorf(q[1] + 0.5f));
}

bool SameInputPoint(const float* a, const float* b)
{
    for (int i = 0; i < 3; i++) {
        const float u = a[i] + 0.5f, v = b[i] + 0.5f;
        // The range test keeps the casts below defined and also turns away NaN; such points count
        // as different. Within the range 10.6 and 11.4 both become 11 and match, while 11.4 and
        // 11.6 give 11 and 12.
        if (!(u > -32768.0f && u < 32768.0f && v > -32768.0f && v < 32768.0f)) return false;
        if ((int16_t)(int32_t)u != (int16_t)(int32_t)v) return false;
    }
    return true;
}

DesignObject* FinishCadShape(int32_t subkind, const float* points, const float* inTangents,
                             const float* outTangents, int32_t count, bool closed)
{
    DesignDocument* design = gCurrentDesign;
    FloorLayer* floor = design ? design->workingFloor : nullptr;
    DesignObject* shape = nullptr;
    // A count of 0 or a null array means that no shape is to be made. The function then returns
    // null but still reaches EndPlanGesture, and callers use this to finish an input that has no
    // result.
    if (floor && points && inTangents && outTangents && count > 0) {
        shape = closed ? CreateClosedPolygon(points, nullptr, inTangents, outTangents, nullptr,
                                             nullptr, count, floor, 1)
                       : CreateOpenPolyline(points, nullptr, inTangents, outTangents, nullptr,
                                            nullptr, count, floor, 1);
    }
    if (shape) {
        shape->kind = kKindCadShape;
        shape->subkind = subkind;
        if (design->settings) shape->planMask = design->settings->workingPlans;
        shape->lineWidth = -1.0f;
        // Bit 0: the object is left out of automatic dimensioning.
        shape->alignment |= 1;
        shape->auxValue = 0;
        shape->identifier = -1;
        gToolInput.pendingObject = shape;
        gToolInput.pendingObjectFlag = 1;
        // The box starts inside out, so that the first extent merged into it sets all four sides.
        // It is in logical units while InvalidateRect takes client pixels, hence the conversion
        // before the margin of 5 pixels is added.
        float box[4] = { 32000.0f, 32000.0f, -32000.0f, -32000.0f };
        GrowViewBoxByObjectBox(shape, 0, box, 0, 0);
        RECT area = { (LONG)box[kBoxLeft], (LONG)box[kBoxTop], (LONG)box[kBoxRight],
                      (LONG)box[kBoxBottom] };
        if (gPlanWindow) {
            HDC dc = GetDC(gPlanWindow);
            if (dc) {
                LPtoDP(dc, (POINT*)&area, 2);
                ReleaseDC(gPlanWindow, dc);
            }
            InflateRect(&area, 5, 5);
            InvalidateRect(gPlanWindow, &area, TRUE);
        }
    }
    EndPlanGesture();
    return shape;
}

void RectangleToolHandler(int, int, float x, float y, float z, int16_t phase)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return;
    const int16_t plane = design->settings->viewKind;
    CentredAnchor anchor(gRectangleFromCentre != 0, x, y, z);
    const float* s = gAnchorPoint;
    const float p[3] = { x, y, z };

    HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr;
    if (dc) {
        float c[4][3];
        RectangleCorners(plane, s, p, c);
        for (int i = 0; i < 4; i++) DrawProjectedLine(dc, c[i], c[(i + 1) % 4]);
        if (plane == 2) DrawLiveWidth(dc, s, p);
        ReleaseDC(gPlanWindow, dc);
    }
    if (phase != 3) return;
    const float* e = gReleasePoint;
    if (SameInputPoint(s, e)) {
        EndPlanGesture();
        return;
    }
    float corners[4][3];
    RectangleCorners(plane, s, e, corners);
    const float none[4][3] = {};
    FinishCadShape(kRectangleSubkind, &corners[0][0], &none[0][0], &none[0][0], 4, true);
}

DesignObject* CircleToolHandler(int, int, float x, float y, float z, int16_t phase)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return nullptr;
    const DesignSettings* settings = design->settings;
    const int16_t plane = settings->viewKind;
    CentredAnchor anchor(gOvalFromCentre != 0, x, y, z);
    const float* s = gAnchorPoint;
    const float p[3] = { x, y, z };

    HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr;
    if (dc) {
        if (plane == 2) {
            const bool shift = (gToolInput.modifierFlags & kModifierShift) != 0;
            ShowDiameterReadout((gOvalCircle != 0) != shift
                                    ? PageToDesignLength(p[0] - s[0], settings, 1)
                                    : 0.0f);
        }
        float fixed = 0.0f;
        const ShapeRect rect = OvalRect(plane, s, p, &fixed);
        int32_t count = 0;
        ShapeToPolygonPoints(dc, &rect, 0.0f, 360.0f, plane, fixed, nullptr, nullptr, nullptr, 1,
                             &count, 1, 90.0f);
        if (plane == 2) DrawLiveWidth(dc, s, p);
    }
    DesignObject* oval = nullptr;
    if (phase == 3) {
        const float* e = gReleasePoint;
        if (SameInputPoint(s, e)) {
            EndPlanGesture();
        } else {
            float fixed = 0.0f;
            const ShapeRect rect = OvalRect(plane, s, e, &fixed);
            float points[3 * 4], in[3 * 4], out[3 * 4];
            int32_t count = 0;
            // Without the plan's context the points are sampled on the
            // drawing's own: the user's drag is not dropped.
            ShapeToPolygonPoints(dc ? dc : gScratchDC, &rect, 0.0f, 360.0f, plane, fixed, points,
                                 in, out, 0, &count, 1, 90.0f);
            // Four samples make the full oval, and the arrays have room for just that many.
            // Another count is passed on as 0, so no shape is made and the gesture still ends.
            oval = FinishCadShape(kOvalSubkind, points, in, out, count == 4 ? 4 : 0, true);
        }
        ShowDiameterReadout(0.0f);
    }
    if (dc) ReleaseDC(gPlanWindow, dc);
    return oval;
}
