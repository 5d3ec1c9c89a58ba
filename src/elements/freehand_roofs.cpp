// Freehand roofs: one flat roof section of any outline that slopes in one
// direction at its pitch. The roof (kind 57) keeps its plan outline; its
// surface (kind 59, two contours, the lower on the slope plane and the upper
// 6 inches above) hangs from firstPart and is made again by every rebuild;
// its direction line (kind 58, 80 units through the centre of its box) is
// its first child, kept as the same object while its points follow the
// roof's rotation. Also the Freehand Roof tool and the Select tool's turn of
// the direction line in 15-degree steps.
#include "elements/elements.h"
#include "input/input.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "ui/ui.h"
#include "plan/plan.h"
#include "scene/scene.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Half the length, because LineEnds steps this far from the centre both ways.
const float kLineHalfLength = 40.0f;
// Distance from the origin at which ComputeFreehandRoofHeights takes its two probe points. The
// rise is scaled by the same number, so changing it leaves the slope as it is.
const float kPlaneProbe = 100.0f;
const float kSurfaceThickness = 6.0f;   // inches between the two contours
const float kNewRoofRotation = 270.0f;
const float kTurnStep = 15.0f;
const double kDegreesPerRadian = 57.29577951308232;
const float kQuarterTurn = 1.5707964f;
const uint16_t kRoofPen[3] = { 65535, 0, 0 };
const uint16_t kLinePen[3] = { 65535, 65535, 65535 };
const uint16_t kLineFill[3] = { 0, 0, 0 };
const MaterialCode kRoofingMaterial = 1255;
const uint16_t kSideAColour[3] = { 58000, 58000, 58000 };
const uint16_t kSideBColour[3] = { 57311, 52685, 46517 };

DesignSettings* Settings()
{
    return gCurrentDesign ? gCurrentDesign->settings : nullptr;
}

// Counts by walking the list, so the result does not depend on segmentCount, which
// MakeFreehandRoof fills from here.
int32_t CountPoints(const DesignObject* o)
{
    int32_t n = 0;
    for (const ObjectSegment* s = o->firstSegment; s; s = s->next) n++;
    return n;
}

// The plan centre (x, z) of the object's 3D box.
void BoxCentre(const DesignObject* o, float* cx, float* cz)
{
    *cx = (o->worldBox[kWorldMinX] + o->worldBox[kWorldMaxX]) / 2.0f;
    *cz = (o->worldBox[kWorldMinZ] + o->worldBox[kWorldMaxZ]) / 2.0f;
}

// The two ends of a direction line through the centre at the angle
// (radians): centre - offset and centre + offset.
void LineEnds(float cx, float cz, float angle, float* first, float* second)
{
    // A centre of (100, 50) and an offset of (40, 0) give the ends (60, 50) and (140, 50). The
    // order matters: the angle runs from the first end to the second, and the drag code relies on
    // that.
    float dx = 0.0f, dz = 0.0f;
    PolarOffset(angle, kLineHalfLength, &dx, &dz);
    first[0] = cx - dx;
    first[1] = cz - dz;
    second[0] = cx + dx;
    second[1] = cz + dz;
}

// Both boxes are emptied before measuring because measuring grows the box it is given. Without the
// reset the box would still cover the place the object has left.
void RemeasureFromEmpty(DesignObject* o)
{
    SetEmptyViewBox(o->viewBox);
    MeasureObjectView(o, 0, o->viewBox, 0, 0);
    SetEmptyBox3D(o->worldBox);
    MeasureObject3D(o, 0, o->worldBox, 0);
}

// Puts the line's two points at the ends for the roof's rotation; false
// when the line lacks a point.
// Puts the line's two points at the plan ends (first x, z, second x, z) at
// height 0 and measures it again; false when the line lacks a point.
bool SetLineEnds(DesignObject* line, const float* ends)
{
    // Both points are looked up before either is written, so a line that lacks one is left
    // unchanged.
    ObjectSegment* a = line->firstSegment;
    ObjectSegment* b = a ? a->next : nullptr;
    if (!a || !b) return false;
    a->point[0] = ends[0];
    a->point[1] = 0.0f;
    a->point[2] = ends[1];
    b->point[0] = ends[2];
    b->point[1] = 0.0f;
    b->point[2] = ends[3];
    RemeasureFromEmpty(line);
    return true;
}

// The line through the centre of the roof's box at the rotation (degrees).
void PlaceDirectionLine(DesignObject* line, DesignObject* roof, float degrees)
{
    // The centre comes from the roof's stored box, so the roof's bounds must be current before
    // this is called.
    float cx = 0.0f, cz = 0.0f;
    BoxCentre(roof, &cx, &cz);
    float ends[4];
    LineEnds(cx, cz, degrees / (float)kDegreesPerRadian, &ends[0], &ends[2]);
    SetLineEnds(line, ends);
}

// Copies exactly three 16-bit channels; both pointers must have room for that.
void CopyColour(uint16_t* to, const uint16_t* from)
{
    memcpy(to, from, 3 * sizeof(uint16_t));
}

// For the signed colours kept on segments. Values above 32767 wrap to negative ones: 58000 is
// stored as -7536, and 65535 as -1.
void CopyColour(int16_t* to, const uint16_t* from)
{
    for (int i = 0; i < 3; i++) to[i] = (int16_t)from[i];
}

// The surface takes the roof's rotation, face flag, colours, materials and
// scales, and every one of its points the roof's two sides.
void FinishSurface(DesignObject* surface, const DesignObject* roof)
{
    // Must run before ComputeFreehandRoofHeights. The texture coordinates are worked out while the
    // surface's rotation still holds the roof's angle and its points are still at height 0; the
    // height step then reuses the rotation field for a plane coefficient.
    surface->kind = kKindInternal59;
    surface->rotation = roof->rotation;
    SetContourFacing(surface);
    ComputePlanarTextureCoords(surface);
    ComputePathTextureCoords(surface);
    surface->faceFlag = 1;
    CopyColour(surface->penColor, roof->penColor);
    CopyColour(surface->fillColor, roof->fillColor);
    surface->material2 = roof->material2;
    surface->material3 = roof->material3;
    CopyColour(surface->color2, roof->color2);
    CopyColour(surface->color3, roof->color3);
    surface->material4 = roof->material4;
    CopyColour(surface->color4, roof->color4);
    memcpy(surface->percent, roof->percent, sizeof surface->percent);
    for (ObjectSegment* s = surface->firstSegment; s; s = s->next) {
        s->materialA = roof->material2;
        s->materialB = roof->material3;
        CopyColour(s->colorA, roof->color2);
        CopyColour(s->colorB, roof->color3);
        // The roof's four scales are split in pairs: entries 0 and 1 go to side A, 2 and 3 to side
        // B.
        s->percentA[0] = roof->percent[0];
        s->percentA[1] = roof->percent[1];
        s->percentB[0] = roof->percent[2];
        s->percentB[1] = roof->percent[3];
    }
}

// Takes the whole chain off the roof first, then cuts each part's links to its neighbours, owner
// and floor before freeing it, so no part is freed while it still points into the design. The next
// pointer is read before it is cleared.
void FreeSurfaces(DesignObject* roof)
{
    DesignObject* part = roof->firstPart;
    roof->firstPart = nullptr;
    while (part) {
        DesignObject* next = part->next;
        part->prev = part->next = nullptr;
        part->owner = nullptr;
        part->floor = nullptr;
        FreeDesignObject(part);
        part = next;
    }
}

}  // namespace

// ---- the roof's derived objects ------------------------------------------------------

bool HasRoofDirectionLine(DesignObject* roof)
{
    return FindRoofDirectionLine(roof) != nullptr;
}

// Searches by kind and not by position, so other children may stand before the line. Gives null
// for a null roof or one without a line.
DesignObject* FindRoofDirectionLine(DesignObject* roof)
{
    if (!roof) return nullptr;
    for (DesignObject* child = roof->firstChild; child; child = child->next)
        if (child->kind == kKindRoofPiece) return child;
    return nullptr;
}

// Makes the line with the roof as owner but does not link it into the roof's children; the caller
// does that, at the head in AddRoofDirectionLine or at the tail in RebuildFreehandRoof. `selected`
// is handed to both points. Returns null for a null roof or when the line or a point can't be
// made.
DesignObject* CreateRoofDirectionLine(DesignObject* roof, uint8_t selected)
{
    if (!roof) return nullptr;
    DesignObject* line = CreateDesignObject(kKindRoofPiece, 0, 1, kLinePen, kLineFill, 1.0f, 6, 0,
                                            nullptr, nullptr, nullptr, roof, roof->floor,
                                            nullptr);
    if (!line) return nullptr;
    line->contourCount = 1;
    line->lineWidth = roof->lineWidth;
    // Shown, picked and kept wherever its roof is.
    line->identifier = roof->identifier;
    // Adds the roof's plan bits to those the line was created with, so the roof's mask must be
    // final by now.
    line->planMask |= roof->planMask;
    float cx = 0.0f, cz = 0.0f;
    BoxCentre(roof, &cx, &cz);
    float first[2], second[2];
    LineEnds(cx, cz, roof->rotation / (float)kDegreesPerRadian, first, second);
    // The end at centre minus offset is appended first. DragFreehandRoofPoint tells the two ends
    // apart by whether the point has a predecessor.
    for (const float* end : { first, second }) {
        ObjectSegment* s = NewObjectSegment(kSegmentPoint, selected, 0, 0, 0, 0, end[0], 0.0f,
                                            end[1], 0, 0, 0, 0, 0, 0, line);
        // The line is not yet in any child list here. Its owner and floor are cleared before it is
        // freed, along with a first point that may already be appended.
        if (!s) {
            line->owner = nullptr;
            line->floor = nullptr;
            FreeDesignObject(line);
            return nullptr;
        }
        AppendSegment(s, line);
    }
    RemeasureFromEmpty(line);
    return line;
}

// Puts a line with selected points at the head of the children, without looking for an existing
// one, so it is meant for a new roof. A null roof is caught by the null line that comes back.
void AddRoofDirectionLine(DesignObject* roof)
{
    DesignObject* line = CreateRoofDirectionLine(roof, 1);
    if (!line) return;
    line->prev = nullptr;
    line->next = roof->firstChild;
    if (roof->firstChild) roof->firstChild->prev = line;
    roof->firstChild = line;
}

// Call it after MakeFreehandRoof, which overwrites the plan mask, and before AddRoofDirectionLine,
// which copies the identifier and mask to the line.
void PutOnLayoutSheet(DesignObject* object)
{
    if (!object) return;
    object->identifier = kLayoutSheetIdentifier;
    object->planMask |= kPlanLayoutSheet;
}

// Turns a finished outline into a roof by setting its fields; it makes no surface and no direction
// line. Without settings the outline is left untouched. The kind set here is what lets
// RebuildFreehandRoof accept the object.
void MakeFreehandRoof(DesignObject* roof, float elevation, float rotation)
{
    DesignSettings* settings = Settings();
    if (!roof || !settings) return;
    roof->kind = kKindFreehandRoof;
    roof->closed = 1;
    roof->planMask = kPlanRoofing;
    // The roof keeps its pitch in lineWidth, as the rise over a run of 12.
    roof->lineWidth = kFreehandRoofPitch;
    roof->elevation = elevation;
    roof->facing = 0;
    CopyColour(roof->penColor, kRoofPen);
    CopyColour(roof->fillColor, kRoofPen);
    roof->material = 0;
    roof->material2 = kRoofingMaterial;
    roof->material3 = 0;
    CopyColour(roof->color2, kSideAColour);
    CopyColour(roof->color3, kSideBColour);
    for (int i = 0; i < 4; i++) roof->percent[i] = 100;
    roof->rotation = rotation;
    ComputePlanarTextureCoords(roof);
    ComputePathTextureCoords(roof);
    roof->segmentCount = CountPoints(roof);
    // Comes last so that the box fits the finished outline; the direction line takes its centre
    // from that box.
    UpdateObjectBounds(roof);
}

// Fits a plane through the origin with the roof's pitch and direction, solves it for the lower
// contour, then shifts that contour so its extreme point lies at 0 and sets the upper contour
// above it. Heights grow toward negative y. With facing 0, solved values 0, -60 and 30 become -30,
// -90 and 0, and with a lift of 6 the upper contour gets -36, -96 and -6.
void ComputeFreehandRoofHeights(DesignObject* roof, DesignObject* surface)
{
    DesignSettings* settings = Settings();
    if (!roof || !surface || !settings) return;
    const float a = roof->rotation / (float)kDegreesPerRadian;
    float p1[2], p2[2];
    PolarOffset(a, kPlaneProbe, &p1[0], &p1[1]);
    PolarOffset(a + kQuarterTurn, kPlaneProbe, &p2[0], &p2[1]);
    // A pitch of 6 gives 6 / 12 * 100 = 50 at the probe distance of 100.
    const float b = roof->lineWidth / 12.0f * kPlaneProbe;
    // Plane in (x, z, height): a rise of b over 100 units along a, level
    // across it.
    float k1 = 0.0f, k2 = 0.0f, k3 = 0.0f, k4 = 0.0f;
    PlaneFromThreePoints(p1[0], p1[1], b, 0.0f, 0.0f, 0.0f, p2[0], p2[1], 0.0f, &k1, &k2, &k3, &k4);
    // The surface holds both contours in one list, the lower first, so half the count is one
    // contour. With two points or fewer there is no area to slope, and the heights and plane
    // fields stay as they were.
    const int32_t m = surface->segmentCount / 2;
    if (m <= 2) return;

    ObjectSegment* s = surface->firstSegment;
    for (int32_t i = 0; i < m && s; i++, s = s->next)
        s->point[1] = SolvePlaneForCoordinate(s->point[0], s->point[2], k1, k2, k3, k4);
    ObjectSegment* first = surface->firstSegment;
    // Starts from the first point and not from 0, so the extreme is right even when all solved
    // values lie on one side of 0.
    float kept = first ? first->point[1] : 0.0f;
    s = first ? first->next : nullptr;
    for (int32_t i = 1; i < m && s; i++, s = s->next) {
        if (roof->facing == 0) {
            if (s->point[1] > kept) kept = s->point[1];
        } else if (s->point[1] < kept) {
            kept = s->point[1];
        }
    }
    // Keeps the plane and the shift on the surface. The coefficients describe the plane before the
    // shift, so a height solved from them must have dims[3] subtracted to match the points. The
    // roof's own rotation remains the angle in degrees.
    surface->rotation = k1;
    surface->dims[0] = k2;
    surface->dims[1] = k3;
    surface->dims[2] = k4;
    surface->dims[3] = kept;

    const float lift = DesignToPageLength(kSurfaceThickness, settings, 0);
    ObjectSegment* lower = surface->firstSegment;
    // The lower contour must be shifted before the upper one is derived from it, or the upper
    // would miss the shift.
    for (int32_t i = 0; i < m && lower; i++, lower = lower->next) lower->point[1] -= kept;
    ObjectSegment* upper = surface->firstSegment;
    // Steps over the m lower points to reach the start of the second contour.
    for (int32_t i = 0; i < m && upper; i++) upper = upper->next;
    lower = surface->firstSegment;
    for (int32_t i = 0; i < m && upper && lower; i++, upper = upper->next, lower = lower->next)
        upper->point[1] = lower->point[1] - lift;
}

// Frees the old surface, builds a new one from the plan outline and brings the direction line back
// in place. Objects of other kinds are turned away here, which lets RebuildFreehandRoofsOnFloor
// pass whatever it meets.
void RebuildFreehandRoof(DesignObject* roof)
{
    DesignDocument* design = gCurrentDesign;
    if (!roof || !design || !design->settings || roof->kind != kKindFreehandRoof) return;
    FloorLayer* floor = roof->floor ? roof->floor : design->workingFloor;
    if (!floor) return;

    FreeObjectSurfaces(roof);
    FreeSurfaces(roof);

    const int32_t n = CountPoints(roof);
    // Three floats a point, so 4 points need 12. An empty outline still asks for one point's room,
    // because calloc may return null for a size of zero and that would be taken as a failure.
    const size_t entries = 3 * (size_t)(n > 0 ? n : 1);
    float* arrays[6] = {};
    bool complete = true;
    for (float*& array : arrays) {
        array = (float*)calloc(entries, sizeof(float));
        if (!array) complete = false;
    }
    // Buffers that were not obtained are null, and free ignores null, so one loop releases
    // whatever was obtained. The roof has no surface then until a later rebuild succeeds.
    if (!complete) {
        for (float* array : arrays) free(array);
        return;
    }
    float* lower = arrays[0];
    float* upper = arrays[1];
    int32_t i = 0;
    // Both contours start with the same plan points at the height 0 left by calloc;
    // ComputeFreehandRoofHeights separates them later.
    for (ObjectSegment* s = roof->firstSegment; s && i < n; s = s->next, i++) {
        lower[3 * i] = upper[3 * i] = s->point[0];
        lower[3 * i + 2] = upper[3 * i + 2] = s->point[2];
    }

    DesignObject* surface = CreatePolygonObject(lower, upper, arrays[2], arrays[3], arrays[4],
                                                arrays[5], n, floor, 1, kKindClosedPolygon, 1, 0);
    if (surface) {
        // Surfaces generated from it belong to the roof.
        surface->floor = nullptr;
        surface->image = roof;
        FinishSurface(surface, roof);
        ComputeFreehandRoofHeights(roof, surface);
        // Measured after the heights are set, so the box takes in the slope and the thickness.
        UpdateObjectBounds(surface);
        AppendToChain(&roof->firstPart, surface);
    }

    ValidateRoofAttachments(roof);

    // An existing line is reused. DragFreehandRoofPoint depends on this, as it goes on using its
    // line pointer after the rebuild.
    DesignObject* line = FindRoofDirectionLine(roof);
    if (!line) {
        line = CreateRoofDirectionLine(roof, 0);
        if (line) AppendToChain(&roof->firstChild, line);
    }
    if (line) PlaceDirectionLine(line, roof, roof->rotation);
    for (float* array : arrays) free(array);
}

// Skips a floor that is not shown, so roofs on hidden floors keep their present surfaces.
void RebuildFreehandRoofsOnFloor(FloorLayer* floor)
{
    if (!floor || !floor->shown) return;
    for (DesignObject* o = floor->firstObject; o;) {
        DesignObject* next = o->next;
        RebuildFreehandRoof(o);
        o = next;
    }
}

void RebuildAllFreehandRoofs(FloorLayer* firstFloor)
{
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next)
        RebuildFreehandRoofsOnFloor(floor);
}

// ---- the Freehand Roof tool ----------------------------------------------------------

void FreehandRoofToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase)
{
    // Phase 3 is the release. Even when no roof can be made, the gesture must be ended then.
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings || !design->workingFloor) {
        if (phase == 3) EndPlanGesture();
        return;
    }
    DesignObject* roof = RunPolygonInput(windowX, windowY, x, y, z, phase, 0, 1, 0,
                                         kKindFreehandRoof);
    if (phase != 3 || !roof) return;
    FloorLayer* floor = design->workingFloor;
    // The roof starts at the top of the working floor: a base of 100 and a height of 96 give 196.
    MakeFreehandRoof(roof, GetFloorBaseHeight(floor) + floor->height, kNewRoofRotation);
    PutOnLayoutSheet(roof);
    // Added before the rebuild, so the rebuild finds this line with its selected points and does
    // not make an unselected one.
    AddRoofDirectionLine(roof);
    RebuildFreehandRoof(roof);
    RebuildObject3D(roof);
    gToolInput.pendingObject = roof;
    gToolInput.pendingObjectFlag = 1;
    InvalidatePlanView();
}

// ---- the Select tool's turn of the direction line -------------------------------------

float SnapRoofDirection(float degrees)
{
    // Adds half a step and cuts off the fraction: 97 degrees gives 6.97, so 90, while 98 gives
    // 7.03, so 105. A value of 359 becomes 360, not 0. The cast cuts toward zero, so this rounds
    // to the nearest step for angles from 0 up.
    return (float)(int)(degrees / kTurnStep + 0.5f) * kTurnStep;
}

namespace {

// Holds the window's device context and pen for the drag and gives them back at the end of the
// block. The old pen is selected back before the new one is deleted, since a pen must not be
// deleted while it is selected in a context.
struct TurnPen {
    HDC dc = nullptr;
    HPEN pen = nullptr;
    HGDIOBJ oldPen = nullptr;
    int oldMode = R2_COPYPEN;
    ~TurnPen()
    {
        if (!dc) return;
        SetROP2(dc, oldMode);
        if (oldPen) SelectObject(dc, oldPen);
        if (pen) DeleteObject(pen);
        ReleaseDC(gPlanWindow, dc);
    }
};

// The direction (degrees, in 15-degree steps) that puts the dragged end
// toward the point q.
float TurnDirection(float cx, float cz, const float* q, bool secondDragged)
{
    // The angle must run from the line's first end to its second. With the second end dragged it
    // is taken from the centre to the pointer; with the first, from the pointer to the centre, so
    // the line does not flip by half a turn.
    float length = 0.0f;
    const float angle = secondDragged ? DistanceAndAngle(cx, cz, q[0], q[2], &length)
                                      : DistanceAndAngle(q[0], q[2], cx, cz, &length);
    ReadModifierKeys();
    return SnapRoofDirection(angle * (float)kDegreesPerRadian);
}

// Rounds x and z to whole units, so the drag loop can compare points exactly and ignore movement
// within one unit.
void InputPointRounded(const POINT& cursor, float* q)
{
    ComputeInputPoint(cursor.x, cursor.y, &q[0], &q[1], &q[2], 1, nullptr, 1);
    q[0] = std::round(q[0]);
    q[2] = std::round(q[2]);
}

}  // namespace

// Follows the pointer with a temporary line until the buttons are released, and only then changes
// the line and the roof. It needs a hit on one of the line's points, and the line must have an
// owner.
void DragFreehandRoofPoint()
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !gPlanWindow || !gHitRecord.object || !gHitRecord.segmentA) return;
    const HitRecord hit = gHitRecord;
    // Whether the line turned is told against the press point: a pointer
    // that went on before the drag began has still turned it.
    const POINT entry = { hit.x, hit.y };
    DesignObject* line = hit.object;
    DesignObject* roof = line->owner;
    if (!design->settings || !roof) return;

    float cx = 0.0f, cz = 0.0f;
    BoxCentre(roof, &cx, &cz);
    // The first point of the list has no predecessor, so a hit on a point that has one means the
    // second end.
    const bool secondDragged = hit.segmentA->prev != nullptr;

    POINT cursor = entry;
    bool read = false;
    float direction = 0.0f;
    float ends[4] = {};
    {
        TurnPen pen;
        pen.dc = GetDC(gPlanWindow);
        if (pen.dc) {
            // With a black pen, R2_NOTXORPEN inverts the pixels under the line, so drawing the
            // same line a second time restores the screen.
            pen.pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
            pen.oldPen = pen.pen ? SelectObject(pen.dc, pen.pen) : nullptr;
            pen.oldMode = SetROP2(pen.dc, R2_NOTXORPEN);
        }
        auto draw = [&] {
            if (pen.dc) DrawClippedLine(pen.dc, ends[0], 0.0f, ends[1], ends[2], 0.0f, ends[3], 1);
        };
        auto place = [&](float degrees) {
            LineEnds(cx, cz, degrees / (float)kDegreesPerRadian, &ends[0], &ends[2]);
        };
        float q[3] = {};
        // One pass is made before the loop, so the direction and ends are set even if the buttons
        // are already up.
        CursorInPlanUnits(&cursor);
        read = true;
        InputPointRounded(cursor, q);
        direction = TurnDirection(cx, cz, q, secondDragged);
        place(direction);
        draw();
        float previous[2] = { q[0], q[2] };
        while (MouseButtonsDown()) {
            CursorInPlanUnits(&cursor);
            InputPointRounded(cursor, q);
            if (q[0] == previous[0] && q[2] == previous[1]) {
                // With the pointer still, waits up to 10 milliseconds for input so the loop does
                // not spin at full speed.
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
                continue;
            }
            previous[0] = q[0];
            previous[1] = q[2];
            direction = TurnDirection(cx, cz, q, secondDragged);
            // The first draw erases the line at its old ends, so it must come before place changes
            // them.
            draw();
            place(direction);
            draw();
        }
        // Removes the last temporary line; the real one appears when the plan is drawn again.
        draw();
    }
    if (!read || (cursor.x == entry.x && cursor.y == entry.y)) return;

    if (!SetLineEnds(line, ends)) return;
    // The rotation must be set before the rebuild, which takes both the slope and the line's
    // position from it.
    roof->rotation = direction;
    RebuildFreehandRoof(roof);
    RefreshObject3D(roof);
    InvalidatePlanView();
    ApplySelectionAllLayers(design->firstLayer, 2, 1);
    SetObjectSelected(line, 1, 1);
}
