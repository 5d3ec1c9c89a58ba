// The foundation plan tools (the perimeter wall, stiffener beams,
// post-tension strands, piers and slope arrows) and the air duct tool. The
// perimeter takes its outline click by click; the others work on one
// press-drag-release gesture from the anchor (the pier on the release).
#include "elements/elements.h"
#include "input/input.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "ui/ui.h"
#include "plan/plan.h"
#include "scene/scene.h"

#include <cmath>
#include <cstring>

namespace {

const PlanMask kPlanMaskFoundation = 1;
const PlanMask kPlanMaskHvac = 32;
// Only a perimeter wall drawn with no working floor takes this height; otherwise the floor's own
// height is used.
const float kHeightWithoutFloor = 96.0f;
const float kFlooringThickness = 0.5f;
// In the order of the wall's material, material2 and so on to material5. The perimeter handler
// copies them by index up to 5, so this array and its pointer array must stay the same length.
const MaterialCode kPerimeterMaterials[5] = { 1700, 2213, 2212, 2219, 850 };
// Feedback sizes: the band's half-width (inches), the strand's bar and
// head (zoomed units) and the slope arrow's head.
const float kBandHalfInches = 6.0f;
const float kStrandBar = 5.0f;
const float kStrandHead = 12.0f;
// 15 degrees in radians. One head line is turned by this to each side of the strand, so the head
// opens 30 degrees.
const float kStrandSpread = 0.2617993877991494f;
const float kSlopeHead = 50.0f;
const char* const kPerimeterMessage =
    "The Foundation Perimeter tool is used to define the entire perimeter of a foundation "
    "plan.\n\nClick & Release the Left mouse button to define each corner of the perimeter.  "
    "Click & Release the Right mouse button after the final corner has been defined.\n\nThe "
    "closing wall will automatically be created from the final corner to the starting corner "
    "to close the perimeter.";

// Null when no design is open. The tool handlers test this first, which is what lets them and
// DragLine read gCurrentDesign->workingFloor without a check of their own.
DesignSettings* Settings()
{
    return gCurrentDesign ? gCurrentDesign->settings : nullptr;
}

// Hands a finished object to gToolInput as the pending one. Its points must be final before the
// call, since the bounds are taken here.
void Created(DesignObject* o)
{
    o->identifier = kLayoutSheetIdentifier;
    UpdateObjectBounds(o);
    gToolInput.pendingObject = o;
    gToolInput.pendingObjectFlag = 1;
}

// Compares the points after rounding each coordinate to the nearest whole unit, so a tiny hand
// movement counts as none: 9.6 and 10.4 both give 10 and match. The limit is the rounding edge,
// not a distance: 10.4 and 10.6 differ.
bool SameWholePoint(const float* a, const float* b)
{
    for (int k = 0; k < 3; k++)
        if (std::floor(a[k] + 0.5f) != std::floor(b[k] + 0.5f)) return false;
    return true;
}

// The current point of a drag tool: snapped to 15-degree steps around the
// anchor unless Shift is held.
void DragPoint(float x, float y, float z, float* p)
{
    p[0] = x;
    p[1] = y;
    p[2] = z;
    // Snapping rewrites p in place. The handlers pass the same p to the feedback and to
    // FinishDrag, so the line created ends where the preview showed it.
    if (!(gToolInput.modifierFlags & kModifierShift)) SnapToFifteenDegrees(gAnchorPoint, p);
}

// The open polyline of two points from the anchor to the point, on the
// working floor; null when it could not be made.
DesignObject* DragLine(const float* p, int16_t kind, PlanMask mask)
{
    FloorLayer* floor = gCurrentDesign->workingFloor;
    if (!floor) return nullptr;
    const float* a = gAnchorPoint;
    // The end point takes the anchor's height, not its own, so the line is level. Projected does
    // the same for the preview.
    const float points[6] = { a[0], a[1], a[2], p[0], a[1], p[2] };
    static const float kNoTangents[6] = {};
    DesignObject* line = CreateOpenPolyline(points, nullptr, kNoTangents, kNoTangents, nullptr,
                                            nullptr, 2, floor, 1);
    if (!line) return nullptr;
    line->kind = kind;
    line->planMask = mask;
    return line;
}

// What every drag tool does at the release: the line when the drag moved,
// the end of the mouse capture always.
DesignObject* FinishDrag(const float* p, int16_t phase, int16_t kind, PlanMask mask)
{
    if (phase != 3) return nullptr;
    DesignObject* line = nullptr;
    // The test for movement looks at gReleasePoint, while the line itself ends at p, which may
    // have been snapped.
    if (!SameWholePoint(gAnchorPoint, gReleasePoint)) {
        line = DragLine(p, kind, mask);
        if (line) {
            Created(line);
            InvalidatePlanView();
        }
    }
    EndPlanGesture();
    // Null before the release, after a drag that did not move and when the line could not be made,
    // so callers set sizes only on a line that exists.
    return line;
}

struct ViewLine {
    float x1, y1, x2, y2;
};

ViewLine Projected(const float* a, const float* p)
{
    // Works on copies because the projection writes its results back through the pointers, and the
    // callers still need the plan coordinates for the dimension line.
    float x1 = a[0], y1 = a[1], z1 = a[2], x2 = p[0], y2 = a[1], z2 = p[2];
    ProjectSegmentToView(&x1, &y1, &z1, &x2, &y2, &z2, gViewPerspective);
    return { x1, y1, x2, y2 };
}

void Stroke(HDC dc, float x1, float y1, float x2, float y2)
{
    MoveToEx(dc, (int)std::lround(x1), (int)std::lround(y1), nullptr);
    LineTo(dc, (int)std::lround(x2), (int)std::lround(y2));
}

// The band of a beam or duct around the projected line: long sides and end
// caps in a one-pixel red pen of the style, then the line in the window's
// pen.
void DrawBand(HDC dc, const ViewLine& v, int style)
{
    const float half = DesignToPageLength(kBandHalfInches, Settings(), 1);
    float length = 0.0f;
    // Only the angle is used; the length is just the call's output. A quarter turn from it gives
    // the offset across the line: for a level line the long sides lie `half` above and below it.
    const float a = DistanceAndAngle(v.x1, v.y1, v.x2, v.y2, &length);
    float dx = 0.0f, dy = 0.0f;
    PolarOffset(a + kStairHalfPi, half, &dx, &dy);
    HPEN pen = CreatePen(style, 1, RGB(255, 0, 0));
    // Without a new pen the band is still drawn, in whatever pen the context holds.
    HGDIOBJ old = pen ? SelectObject(dc, pen) : nullptr;
    Stroke(dc, v.x1 + dx, v.y1 + dy, v.x2 + dx, v.y2 + dy);
    Stroke(dc, v.x1 - dx, v.y1 - dy, v.x2 - dx, v.y2 - dy);
    Stroke(dc, v.x1 + dx, v.y1 + dy, v.x1 - dx, v.y1 - dy);
    Stroke(dc, v.x2 + dx, v.y2 + dy, v.x2 - dx, v.y2 - dy);
    // The old pen goes back first: GDI must not be asked to delete a pen that is still selected,
    // and the centre line below is meant to use the window's pen.
    if (old) SelectObject(dc, old);
    if (pen) DeleteObject(pen);
    Stroke(dc, v.x1, v.y1, v.x2, v.y2);
}

// Takes the unprojected plan points, x and z, unlike the bands and strokes, which take view
// coordinates.
void DrawLength(HDC dc, const float* a, const float* p)
{
    DrawDimensionLine(dc, a[0], a[2], p[0], p[2], a[0], a[2], p[0], p[2], 1, 0.0f, 1, 0, 0.0f, 0,
                      nullptr);
}

// Runs the drawing on the plan window's context.
template <typename Draw>
void OnPlan(Draw draw)
{
    // With no window or context only the feedback is skipped; the handler still goes on to
    // FinishDrag, so the gesture ends properly.
    if (!gPlanWindow) return;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    draw(dc);
    ReleaseDC(gPlanWindow, dc);
}

}  // namespace

void FoundationPerimeterToolHandler(int wx, int wy, float x, float y, float z, int16_t phase)
{
    DesignSettings* settings = Settings();
    if (!settings) return;
    DesignObject* drawn = RunPolygonInput(wx, wy, x, y, z, phase, 0, 1, 1, kSubkindExteriorWall);
    if (phase != 3 || !drawn) return;
    int32_t points = 0;
    for (ObjectSegment* s = drawn->firstSegment; s; s = s->next) points++;
    // The outline is freed on both paths below, so gToolInput must let go of it first or it would
    // keep a dangling pointer.
    if (gToolInput.pendingObject == drawn) {
        gToolInput.pendingObject = nullptr;
        gToolInput.pendingObjectFlag = 0;
    }
    // Fewer than three corners enclose no area. The outline is freed and the plan invalidated
    // before the message box, which runs its own message loop and may let the plan repaint.
    if (points < 3) {
        FreeDesignObject(drawn);
        InvalidatePlanView();
        if (settings->CrosshairCursor) SetCursorShown(true);
        ShowMessageBox(kPerimeterMessage, gCaption, MB_TASKMODAL | MB_ICONINFORMATION);
        return;
    }
    // Must be asked while the drawn outline still exists. The wall's outline is then moved half a
    // thickness towards the interior: with a thickness of 8 it lies 4 inside the clicked corners.
    const bool interiorLeft = FindInteriorSide(drawn) == 1;
    const int16_t side = interiorLeft ? kOffsetSideLeft : kOffsetSideRight;
    DesignObject* wall = OffsetClosedOutline(drawn, settings->wallThickness / 2.0f, side);
    FreeDesignObject(drawn);
    InvalidatePlanView();
    if (!wall) return;
    FloorLayer* floor = gCurrentDesign->workingFloor;
    const float height = floor ? floor->height : kHeightWithoutFloor;
    wall->kind = kKindWall;
    wall->subkind = kSubkindExteriorWall;
    wall->closed = 1;
    wall->planMask = kPlanMaskFoundation;
    wall->contourCount = 1;
    wall->alignment = 0;
    wall->faceFlag = 0;
    wall->secondColor[0] = 0;
    wall->lineWidth = settings->wallThickness;
    memcpy(wall->penColor, settings->wallColor, sizeof wall->penColor);
    memcpy(wall->fillColor, settings->doorColor, sizeof wall->fillColor);
    // In a wall made here `rotation` carries the height, not an angle.
    wall->rotation = height;
    wall->dims[0] = settings->studSpacing;
    wall->dims[1] = kFlooringThickness;
    wall->dims[2] = settings->wallFoundationValue;
    ComputePlanarTextureCoords(wall);
    ComputePathTextureCoords(wall);
    MaterialCode* materials[5] = { &wall->material, &wall->material2, &wall->material3,
                                   &wall->material4, &wall->material5 };
    uint16_t* colours[4] = { wall->color2, wall->color3, wall->color4, wall->color5 };
    for (int i = 0; i < 5; i++) *materials[i] = kPerimeterMaterials[i];
    for (uint16_t* c : colours) c[0] = c[1] = c[2] = 0xFFFF;
    for (int16_t& p : wall->percent) p = 100;
    // A new wall point has no side records: the side that faces in is told
    // by the dimension side.
    for (ObjectSegment* s = wall->firstSegment; s; s = s->next) {
        s->selected = 0;
        GiveDefaultEdgeValues(s, height, interiorLeft ? 1 : 0);
        s->dimensionReference = 1;
    }
    // The rebuilds come after the sizes, materials and edge values are set, and Created comes last
    // so that the bounds are taken from the rebuilt wall.
    RebuildWall(wall);
    RebuildObject3D(wall);
    Created(wall);
}

void StiffenerBeamToolHandler(int, int, float x, float y, float z, int16_t phase)
{
    DesignSettings* settings = Settings();
    if (!settings) return;
    float p[3];
    DragPoint(x, y, z, p);
    OnPlan([&](HDC dc) {
        DrawBand(dc, Projected(gAnchorPoint, p), PS_DASH);
        DrawLength(dc, gAnchorPoint, p);
    });
    // The feedback above is drawn in every phase; a beam comes back only at the release. It is
    // already the pending object by then, and its depth and width are filled in afterwards.
    if (DesignObject* beam = FinishDrag(p, phase, kKindStiffenerBeam, kPlanMaskFoundation)) {
        beam->dims[1] = settings->stiffenerBeamDepth;
        beam->dims[2] = settings->stiffenerBeamWidth;
    }
}

void AirDuctToolHandler(int, int, float x, float y, float z, int16_t phase)
{
    DesignSettings* settings = Settings();
    if (!settings) return;
    float p[3];
    DragPoint(x, y, z, p);
    OnPlan([&](HDC dc) {
        const ViewLine v = Projected(gAnchorPoint, p);
        DrawBand(dc, v, PS_DOT);
        // Flow arrows along the duct and at its end.
        for (float t : { 0.25f, 0.5f, 0.75f, 1.0f }) {
            // A point the fraction t along the projected duct: from x 100 to 300, t = 0.25 gives
            // 150 and t = 1 the end itself.
            const float ex = v.x1 + (v.x2 - v.x1) * t, ey = v.y1 + (v.y2 - v.y1) * t;
            DrawLineEndMarks(dc, nullptr, ex, ey, v.x1, v.y1, kEndMarkOpenArrowBit);
        }
        DrawLength(dc, gAnchorPoint, p);
    });
    if (DesignObject* duct = FinishDrag(p, phase, kKindAirDuct, kPlanMaskHvac)) {
        duct->dims[1] = settings->airDuctWidth;
        duct->dims[2] = settings->airDuctValue;
    }
}

void PostTensionStrandToolHandler(int, int, float x, float y, float z, int16_t phase)
{
    if (!Settings()) return;
    float p[3];
    DragPoint(x, y, z, p);
    OnPlan([&](HDC dc) {
        const ViewLine v = Projected(gAnchorPoint, p);
        float length = 0.0f;
        const float a = DistanceAndAngle(v.x1, v.y1, v.x2, v.y2, &length);
        float dx = 0.0f, dy = 0.0f;
        // The bar crosses the strand at the anchor and reaches this far to each side, so it is
        // twice kStrandBar long before zooming.
        PolarOffset(a + kStairHalfPi, ZoomFloat(kStrandBar), &dx, &dy);
        Stroke(dc, v.x1 - dx, v.y1 - dy, v.x1 + dx, v.y1 + dy);
        Stroke(dc, v.x1, v.y1, v.x2, v.y2);
        // Measured from the end back to the start, so both head lines run backwards from the tip.
        const float back = DistanceAndAngle(v.x2, v.y2, v.x1, v.y1, &length);
        for (float turn : { kStrandSpread, -kStrandSpread }) {
            PolarOffset(back + turn, ZoomFloat(kStrandHead), &dx, &dy);
            Stroke(dc, v.x2, v.y2, v.x2 + dx, v.y2 + dy);
        }
        DrawLength(dc, gAnchorPoint, p);
    });
    FinishDrag(p, phase, kKindPostTensionStrand, kPlanMaskFoundation);
}

void FoundationSlopeToolHandler(int, int, float x, float y, float z, int16_t phase)
{
    // The settings are not used here; the test only makes sure a design is open for FinishDrag.
    if (!Settings()) return;
    float p[3];
    DragPoint(x, y, z, p);
    DrawSlopeArrow(gAnchorPoint, p, kSlopeHead, 0.0f);
    FinishDrag(p, phase, kKindFoundationSlope, kPlanMaskFoundation);
}

void FoundationPierToolHandler(int, int, float, float, float, int16_t phase)
{
    DesignSettings* settings = Settings();
    if (!settings || phase != 3) return;
    FloorLayer* floor = gCurrentDesign->workingFloor;
    // Half the side, converted to page units. If 24 converts to 24, h is 12 and a release at x
    // 100, z 50 gives a square from 88 to 112 and from 38 to 62.
    const float h = DesignToPageLength(settings->pierValue / 2.0f, settings, 0);
    const float* r = gReleasePoint;
    const float points[12] = { r[0] - h, r[1], r[2] - h, r[0] + h, r[1], r[2] - h,
                               r[0] + h, r[1], r[2] + h, r[0] - h, r[1], r[2] + h };
    static const float kNoTangents[12] = {};
    DesignObject* pier = floor ? CreateOpenPolyline(points, nullptr, kNoTangents, kNoTangents,
                                                    nullptr, nullptr, 4, floor, 1)
                               : nullptr;
    if (pier) {
        pier->kind = kKindPier;
        pier->planMask = kPlanMaskFoundation;
        // Keeps the full size as set, neither halved nor converted, unlike the outline's points.
        pier->rotation = settings->pierValue;
        Created(pier);
        InvalidatePlanView();
    }
    // Reached also when no pier could be made, so a release does not leave the gesture open.
    EndPlanGesture();
}
