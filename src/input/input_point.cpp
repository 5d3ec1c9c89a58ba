// The design point of every plan input: a window point projected into the
// design and divided by the zoom, then held by the current tool's rules
// (angle steps from the anchor, square extents, a dragged vertex or edge
// sliding along its neighbours) or snapped to the snap grid, moved onto the
// object snap of the current snap mode, and for the wall tools tested
// against the wall under it. Also the clamp into the lot and the limit
// lines, the sizing cursor of a drag direction and the plain grid snaps.
#include "input/input.h"

#include "model/model.h"
#include "plan/plan.h"
#include "ui/ui.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const float kNotSet = -999999.0f;
const double kRadiansPerDegree = 0.017453292519943295;
const float kPi = 3.14159265358979f;
// Coordinates this far out mean "no result" (parallel lines).
const float kNoResult = 30000.0f;
// Edge drags that bring a moved end this close to its neighbour, or the two
// moved ends this close to each other, are refused.
const float kNeighbourGap = 23.5f;
const float kEdgeGap = 47.5f;

const int16_t kToolSelectObjects = 200;
const int16_t kToolRotate = 202;
const int16_t kToolLine = 7702;
const int16_t kToolCircularArc = 7705;
const int16_t kToolText = 7800;

DesignSettings* Settings()
{
    return gCurrentDesign ? gCurrentDesign->settings : nullptr;
}

bool ShiftHeld()
{
    return (gToolInput.modifierFlags & kModifierShift) != 0;
}

bool CtrlHeld()
{
    return (gToolInput.modifierFlags & kModifierCtrl) != 0;
}

// The length floored to the snap grid's x spacing when the grid is on.
float FloorToGrid(const DesignSettings* s, float length)
{
    if (s->snapSpacingX == 0.0f || !s->snapToGrid) return length;
    const float g = DesignToPageLength(s->snapSpacingX, s, 0);
    if (g == 0.0f) return length;
    return g * floorf((float)Truncate16(length) / g);
}

void GridSnap(const DesignSettings* s, float* x, float* z)
{
    float y = 0.0f;
    SnapToGrid(s, x, &y, z);
}

bool IsWallTool(int16_t tool)
{
    return tool >= 7050 && tool <= 7053;
}

bool IsAnyWallTool(int16_t tool)
{
    return tool >= 7050 && tool <= 7054;
}

// The tools whose points turn in 5-degree steps around the anchor.
bool TakesDragAngle(int16_t tool)
{
    return tool == 7000 || (tool >= 7059 && tool <= 7064) || tool == 7306
        || (tool >= 7500 && tool <= 7502) || tool == 7504 || tool == 7505
        || (tool >= 7511 && tool <= 7513) || (tool >= 7600 && tool <= 7605) || tool == 7703
        || tool == 7707;
}

// The kinds whose points and edges the Select tool slides along their
// neighbours: walls, floors, roofs, ground fills and freehand roofs.
bool SlidesSegments(int16_t kind)
{
    return kind == kKindWall || kind == kKindFloor || kind == kKindRoof
        || kind == kKindGroundFill || kind == kKindFreehandRoof;
}

// The direction of a constrained drag, rounded to `step` degrees; without
// a length (the point on the anchor) the previous direction is kept.
void ConstrainByAngle(float ax, float az, float* x, float* z, uint8_t cursor, int step)
{
    DesignSettings* s = Settings();
    float length = Distance2D(ax, az, *x, *z);
    float angle = gConstraintAngle;
    if (length != 0.0f && !CtrlHeld()) {
        float ratio = (*x - ax) / length;
        if (ratio > 1.0f) ratio = 1.0f;
        if (ratio < -1.0f) ratio = -1.0f;
        angle = acosf(ratio);
        if (*z > az) angle = 2.0f * kPi - angle;
    }
    if (step <= 0) step = 5;
    const double steps = angle / kRadiansPerDegree / step;
    long n = (long)(steps < 0.0 ? steps - 0.5 : steps + 0.5);
    long degrees = n * step;
    if (degrees == 360) degrees = 0;
    angle = (float)(degrees * kRadiansPerDegree);
    gConstraintAngle = angle;
    length = FloorToGrid(s, length);
    *x = ax + cosf(angle) * length;
    *z = az - sinf(angle) * length;
    if (cursor) SetDragCursor(angle, 0);
}

// The grid snap that stands in for a constraint that does not apply.
void ConstraintFallback(float* x, float* z, uint8_t cursor)
{
    if (x && z) GridSnap(Settings(), x, z);
    gConstraintAngle = 0.0f;
    if (cursor) SetDragCursor(0.0f, 1);
}

// The angle in degrees of the direction from (x1, z1) to (x2, z2), folded
// into (-180, 180].
float FoldedDegrees(float x1, float z1, float x2, float z2)
{
    float length = 0.0f;
    float degrees = DistanceAndAngle(x1, z1, x2, z2, &length) / (float)kRadiansPerDegree;
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

bool DiffersByFiveDegrees(float a, float b)
{
    float d = a - b;
    while (d > 180.0f) d -= 360.0f;
    while (d <= -180.0f) d += 360.0f;
    return fabsf(d) >= 5.0f;
}

bool IsNoResult(float x, float z)
{
    return fabsf(x) >= kNoResult || fabsf(z) >= kNoResult;
}

// The neighbours of a point, wrapping round a closed outline; null when the
// neighbour would be one of the points named.
ObjectSegment* PointBefore(const DesignObject* o, ObjectSegment* p, const ObjectSegment* other)
{
    ObjectSegment* n = p->prev ? p->prev : (o->closed ? LastOutlinePoint(o) : nullptr);
    return n == p || n == other ? nullptr : n;
}

ObjectSegment* PointAfter(const DesignObject* o, ObjectSegment* p, const ObjectSegment* other)
{
    ObjectSegment* n = p->next ? p->next : (o->closed ? o->firstSegment : nullptr);
    return n == p || n == other ? nullptr : n;
}

void VertexDrag(HitRecord* hit, float ax, float az, float* x, float* z)
{
    const DesignSettings* s = Settings();
    DesignObject* o = hit->object;
    ObjectSegment* v = hit->segmentA;
    const float vx = v->point[0], vz = v->point[2];
    const float offsetX = ax - vx, offsetZ = az - vz;
    auto freeMove = [&](float px, float pz) {
        GridSnap(s, &px, &pz);
        *x = px + offsetX;
        *z = pz + offsetZ;
        SetDragCursor(0.0f, 1);
    };
    if (ShiftHeld()) {
        freeMove(*x, *z);
        return;
    }
    ObjectSegment* prev = PointBefore(o, v, nullptr);
    ObjectSegment* next = PointAfter(o, v, nullptr);
    if (!prev || !next) {
        if (ObjectSegment* n = prev ? prev : next)
            ConstrainDragAngle(n->point[0], n->point[2], x, z, 0, 1);
        *x += offsetX;
        *z += offsetZ;
        return;
    }
    const float px = *x, pz = *z;
    float f1x, f1z, f2x, f2z;
    ProjectPointOnLineRounded(prev->point[0], prev->point[2], vx, vz, px, pz, &f1x, &f1z);
    ProjectPointOnLineRounded(next->point[0], next->point[2], vx, vz, px, pz, &f2x, &f2z);
    // The farther foot chooses the edge the point slides along; the other
    // neighbour turns.
    const bool alongPrev = Distance2D(f1x, f1z, vx, vz) > Distance2D(f2x, f2z, vx, vz);
    const ObjectSegment* sliding = alongPrev ? prev : next;
    const ObjectSegment* turning = alongPrev ? next : prev;
    const float footX = alongPrev ? f1x : f2x, footZ = alongPrev ? f1z : f2z;
    // Where the point itself would go: the pointer holds it at the grab
    // offset.
    float cx = vx + (footX - ax), cz = vz + (footZ - az);
    const float tx = turning->point[0], tz = turning->point[2];
    ConstrainDragAngle(tx, tz, &cx, &cz, 0, 0);
    float ix, iz;
    IntersectLinesRounded(tx, tz, cx, cz, sliding->point[0], sliding->point[2], vx, vz, &ix, &iz);
    if (IsNoResult(ix, iz)) {
        freeMove(px, pz);
        return;
    }
    *x = ix + offsetX;
    *z = iz + offsetZ;
    float length = 0.0f;
    SetDragCursor(DistanceAndAngle(vx, vz, footX, footZ, &length), 0);
}

// The edge moved parallel through the pointer, its ends kept on the lines
// of the neighbouring edges; gFeedbackEdge gets the moved ends.
void EdgeDrag(HitRecord* hit, float ax, float az, float* x, float* z)
{
    const DesignSettings* s = Settings();
    DesignObject* o = hit->object;
    ObjectSegment* p = hit->segmentA;
    ObjectSegment* q = hit->segmentB;
    const float px = p->point[0], pz = p->point[2], qx = q->point[0], qz = q->point[2];
    const bool many = CountOutlinePoints(o) > 2;
    float mx = *x, mz = *z;
    if (many) GridSnap(s, &mx, &mz);
    auto freeEdge = [&] {
        gFeedbackEdge[0] = mx;
        gFeedbackEdge[1] = mz;
        gFeedbackEdge[2] = qx + (mx - px);
        gFeedbackEdge[3] = qz + (mz - pz);
        SetDragCursor(0.0f, 1);
        *x = mx;
        *z = mz;
    };
    auto refuse = [&] {
        memcpy(gFeedbackEdge, gPrevFeedbackEdge, sizeof gFeedbackEdge);
        *x = mx;
        *z = mz;
    };
    if (ShiftHeld()) {
        freeEdge();
        return;
    }
    float fx, fz;
    ProjectPointOnLineRounded(px, pz, qx, qz, mx, mz, &fx, &fz);
    if (!many) {
        float length = 0.0f;
        const float a = DistanceAndAngle(fx, fz, mx, mz, &length);
        length = FloorToGrid(s, length);
        float ox, oz;
        PolarOffset(a, length, &ox, &oz);
        gFeedbackEdge[0] = px + ox;
        gFeedbackEdge[1] = pz + oz;
        gFeedbackEdge[2] = qx + ox;
        gFeedbackEdge[3] = qz + oz;
        *x = ax + (mx - fx);
        *z = az + (mz - fz);
        SetDragCursor(a, 0);
        return;
    }
    ObjectSegment* e = PointBefore(o, p, q);
    ObjectSegment* f = PointAfter(o, q, p);
    if (!e && !f) {
        *x = ax + (mx - fx);
        *z = az + (mz - fz);
        SetDragCursor(0.0f, 1);
        return;
    }
    const float dx = mx - fx, dz = mz - fz;
    const float p2x = px + dx, p2z = pz + dz, q2x = qx + dx, q2z = qz + dz;
    float movedP[2] = { p2x, p2z }, movedQ[2] = { q2x, q2z };
    // An end whose neighbouring edge turns away from the edge stays on that
    // edge's line; one that continues the edge moves with it.
    struct End {
        ObjectSegment* neighbour;
        float ex, ez;          // the end itself
        float otherX, otherZ;  // the other end of the edge
        float* moved;
    };
    const End ends[2] = { { e, px, pz, qx, qz, movedP }, { f, qx, qz, px, pz, movedQ } };
    for (const End& end : ends) {
        if (!end.neighbour) continue;
        const float nx = end.neighbour->point[0], nz = end.neighbour->point[2];
        if (!DiffersByFiveDegrees(FoldedDegrees(end.otherX, end.otherZ, nx, nz),
                                  FoldedDegrees(end.otherX, end.otherZ, end.ex, end.ez)))
            continue;
        float ix, iz;
        IntersectLinesRounded(nx, nz, end.ex, end.ez, p2x, p2z, q2x, q2z, &ix, &iz);
        if (IsNoResult(ix, iz)) {
            freeEdge();
            return;
        }
        if (Distance2D(ix, iz, nx, nz) < kNeighbourGap) {
            refuse();
            return;
        }
        end.moved[0] = ix;
        end.moved[1] = iz;
    }
    gFeedbackEdge[0] = movedP[0];
    gFeedbackEdge[1] = movedP[1];
    gFeedbackEdge[2] = movedQ[0];
    gFeedbackEdge[3] = movedQ[1];
    float length = 0.0f;
    SetDragCursor(DistanceAndAngle(mx, mz, fx, fz, &length), 0);
    if (Distance2D(movedP[0], movedP[1], movedQ[0], movedQ[1]) < kEdgeGap) {
        refuse();
        return;
    }
    *x = mx;
    *z = mz;
}

// A limit line: the point may not cross it from the anchor's side.
void HoldOnLimitSide(float anchor, float* value, float line)
{
    const int16_t a = Truncate16(anchor), v = Truncate16(*value), l = Truncate16(line);
    if ((a >= l && v < l) || (l >= a && v > l)) *value = line;
}

void Clamp(float* value, float low, float high)
{
    if (*value < low) *value = low;
    if (*value > high) *value = high;
}

// The Select tool takes over from a wall tool pressed on a selected wall
// point or edge; the wall tool comes back at the release.
void HandWallToolToSelect(int16_t wallTool)
{
    gWallToolHandOver = wallTool;
    gCurrentTool = kToolSelectObjects;
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

// The wall under the window point becomes the gesture's hit.
void HitTestWallUnderPoint(DesignDocument* design, DesignSettings* s, int wx, int wy,
                           int16_t tool)
{
    HitRecord* fresh = (HitRecord*)calloc(1, sizeof(HitRecord));
    if (!fresh) {
        gHitRecord.hit = 0;
        return;
    }
    fresh->x = wx;
    fresh->y = wy;
    const int16_t saved = s->pickTolerance;
    s->pickTolerance = (int16_t)ZoomInt(50);
    const int16_t walls[] = { kKindWall };
    const uint8_t found = HitTestAllLayers(design->workingFloor, fresh, 0, walls, 1);
    s->pickTolerance = saved;
    if (found && (fresh->pointHit || fresh->edgeHit) && fresh->segmentA) {
        gHitRecord = *fresh;
        gHitRecord.hit = 1;
        const bool plainMode = gSnapMode == kSnapNone || gSnapMode == kSnapPerpendicular;
        if (fresh->pointHit) {
            if (fresh->segmentA->selected) HandWallToolToSelect(tool);
        } else if (fresh->edgeHit && fresh->segmentB) {
            if (!plainMode) gHitRecord.hit = 0;
            else if (fresh->segmentA->selected && fresh->segmentB->selected)
                HandWallToolToSelect(tool);
        }
    } else {
        gHitRecord.hit = 0;
    }
    free(fresh);
}

}  // namespace

bool SnapToGridNearest(const DesignSettings* settings, int x, int z, float* outX, float* outZ)
{
    if (!settings || !outX || !outZ) return false;
    const float gx = DesignToPageLength(settings->snapSpacingX, settings, 1);
    const float gz = DesignToPageLength(settings->snapSpacingZ, settings, 1);
    if (gx == 0.0f || gz == 0.0f) return false;
    *outX = gx * floorf((float)x / gx + 0.5f);
    *outZ = gz * floorf((float)z / gz + 0.5f);
    return true;
}

void ConstrainDragAngle(float anchorX, float anchorZ, float* x, float* z, uint8_t force,
                        uint8_t cursor)
{
    if (!Settings()) return;
    if (!x || !z || !gToolInput.dragStarted || (ShiftHeld() && !force)) {
        ConstraintFallback(x, z, cursor);
        return;
    }
    ConstrainByAngle(anchorX, anchorZ, x, z, cursor, 5);
}

void ConstrainOrthogonal(float anchorX, float anchorZ, float* x, float* z, uint8_t force,
                         uint8_t cursor, int step)
{
    if (!Settings()) return;
    if (!x || !z || !gToolInput.dragStarted || (!ShiftHeld() && !force)) {
        ConstraintFallback(x, z, cursor);
        return;
    }
    ConstrainByAngle(anchorX, anchorZ, x, z, cursor, step);
}

void ConstrainSegmentDrag(HitRecord* hit, float anchorX, float anchorZ, float* x, float* z)
{
    if (anchorX == kNotSet && anchorZ == kNotSet) return;
    if (!Settings() || !hit || !hit->object || !x || !z || !gToolInput.dragStarted) return;
    if (hit->pointHit && hit->segmentA) VertexDrag(hit, anchorX, anchorZ, x, z);
    else if (hit->edgeHit && hit->segmentA && hit->segmentB) EdgeDrag(hit, anchorX, anchorZ, x, z);
}

void ConstrainToViewPlane(const float* anchor, float* point)
{
    const DesignSettings* s = Settings();
    if (!s || !anchor || !point) return;
    const float* lot = s->lotRect;   // z min, x min, z max, x max
    float& x = point[0];
    float& y = point[1];
    float& z = point[2];
    switch (s->viewKind) {
    case 1:
        Clamp(&x, lot[kBoxLeft], lot[kBoxRight]);
        if (y < lot[kBoxTop]) y = lot[kBoxTop];
        if (s->limitLineXOn) HoldOnLimitSide(anchor[0], &x, s->viewReference[0]);
        if (s->limitLineYOn) HoldOnLimitSide(anchor[1], &y, s->viewReference[1]);
        break;
    case 2:
        Clamp(&x, lot[kBoxLeft], lot[kBoxRight]);
        Clamp(&z, lot[kBoxTop], lot[kBoxBottom]);
        if (s->limitLineXOn) HoldOnLimitSide(anchor[0], &x, s->viewReference[0]);
        if (s->limitLineZOn) HoldOnLimitSide(anchor[2], &z, s->viewReference[2]);
        break;
    case 3:
        Clamp(&z, lot[kBoxTop], lot[kBoxBottom]);
        if (y < lot[kBoxTop]) y = lot[kBoxTop];
        if (s->limitLineZOn) HoldOnLimitSide(anchor[2], &z, s->viewReference[2]);
        if (s->limitLineYOn) HoldOnLimitSide(anchor[1], &y, s->viewReference[1]);
        break;
    default:
        break;
    }
}

void ViewPlaneAxes(int16_t orientation, int* first, int* second)
{
    switch (orientation) {
    case 1: *first = 0; *second = 1; break;
    case 3: *first = 2; *second = 1; break;
    default: *first = 0; *second = 2; break;
    }
}

int WorldBoxMin(int axis)
{
    return axis == 0 ? kWorldMinX : axis == 1 ? kWorldMinY : kWorldMinZ;
}

int WorldBoxMax(int axis)
{
    return axis == 0 ? kWorldMaxX : axis == 1 ? kWorldMaxY : kWorldMaxZ;
}

void SetDragCursor(float angle, uint8_t useDefault)
{
    // The system's cursors are shared and never freed, so each is asked of
    // the window server once: a drag sets one at every point, and loading it
    // again costs more than the point's own hit test.
    enum { kAll, kWestEast, kNorthSouth, kNorthEast, kNorthWest, kCross, kShapes };
    static const LPCSTR kShapeIds[kShapes] = { IDC_SIZEALL, IDC_SIZEWE, IDC_SIZENS,
                                               IDC_SIZENESW, IDC_SIZENWSE, IDC_CROSS };
    static HCURSOR loaded[kShapes] = {};
    int shape = kAll;
    if (!useDefault) {
        const float d = angle / (float)kRadiansPerDegree;
        if (d < 22.5f || d > 337.5f || (d > 157.5f && d < 202.5f)) shape = kWestEast;
        else if ((d > 67.5f && d < 112.5f) || (d > 247.5f && d < 292.5f)) shape = kNorthSouth;
        else if ((d > 22.4f && d < 67.6f) || (d > 202.4f && d < 247.6f)) shape = kNorthEast;
        else if ((d > 112.4f && d < 157.6f) || (d > 292.4f && d < 337.6f)) shape = kNorthWest;
        else shape = kCross;
    }
    if (!loaded[shape]) loaded[shape] = LoadCursorA(nullptr, kShapeIds[shape]);
    SetCursor(loaded[shape]);
}

void ComputeInputPoint(int wx, int wy, float* outX, float* outY, float* outZ, uint8_t snap,
                       HitRecord* hit, uint8_t unzoom)
{
    DesignDocument* design = gCurrentDesign;
    if (!design) return;
    DesignSettings* s = design->settings;
    float x = (float)wx, y = (float)wy, z = 0.0f;
    if (s)
        TransformFromCamera(&x, &y, &z, gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin,
                            gViewEye[0], gViewEye[1], gViewEye[2]);
    if (unzoom) {
        x = UnzoomFloat(x);
        y = UnzoomFloat(y);
        z = UnzoomFloat(z);
    }
    auto store = [&] {
        if (outX) *outX = x;
        if (outY) *outY = y;
        if (outZ) *outZ = z;
    };
    if (!s || gCurrentTool == -1) {
        store();
        return;
    }

    const int16_t tool = gCurrentTool;
    const float ax = gAnchorPoint[0], az = gAnchorPoint[2];
    auto gridSnap = [&] {
        if (s->snapToGrid && snap) SnapToGrid(s, &x, &y, &z);
    };
    auto defaultCursor = [] { SetDragCursor(0.0f, 1); };
    bool applied = false;
    if (tool != kToolRotate && tool != kToolCircularArc) {
        if (gToolInput.snapSuppress || gSnapMode == kSnapPerpendicular) {
            gridSnap();
            if (tool != kToolLine) defaultCursor();
        } else if (hit && tool == kToolSelectObjects) {
            DesignObject* object = hit->hit ? hit->object : nullptr;
            applied = true;
            if (!object) {
            } else if (object->kind == kKindCadShape) {
                gridSnap();
                ConstrainOrthogonal(ax, az, &x, &z, 0, 1, 90);
            } else if (SlidesSegments(object->kind)) {
                if (hit->pointHit || hit->edgeHit) ConstrainSegmentDrag(hit, ax, az, &x, &z);
            } else {
                gridSnap();
                defaultCursor();
            }
        } else if ((hit && IsWallTool(tool)) || TakesDragAngle(tool)) {
            ConstrainDragAngle(ax, az, &x, &z, 0, 1);
            applied = true;
        } else if (tool == kToolLine) {
            gridSnap();
        } else {
            gridSnap();
            defaultCursor();
        }
    }

    if (!applied) {
        // The CAD shapes' own rules: equal extents, and the line's angle steps.
        auto equalExtents = [&](uint8_t flag) {
            if (ShiftHeld() == (flag != 0) || !gToolInput.dragStarted) return;
            const float d = fabsf(x - ax);
            z = z > az ? az + d : az - d;
        };
        switch (tool) {
        case 7700: equalExtents(gRectangleSquare); break;
        case 7701: equalExtents(gOvalCircle); break;
        case 7704: equalExtents(gArcEqualRadii); break;
        case kToolLine:
            if (ShiftHeld() || gSnapLockedAtPress) {
                defaultCursor();
            } else {
                gridSnap();
                ConstrainDragAngle(ax, az, &x, &z, 1, 1);
            }
            break;
        case 7706:
            if (!ShiftHeld()) ConstrainDragAngle(ax, az, &x, &z, 0, 0);
            break;
        default:
            break;
        }
    }

    if (gSnapMode != kSnapNone && !(IsAnyWallTool(tool) && gSnapMode == kSnapPerpendicular)) {
        ApplySnapMode(wx, wy, &x, &y, &z, snap, hit, unzoom);
        float vx = x, vy = y, vz = z;
        TransformPointToView(&vx, &vy, &vz, gViewTiltCos, gViewTiltSin, gViewTurnCos,
                             gViewTurnSin, gViewEye[0], gViewEye[1], gViewEye[2], unzoom);
        wx = (int)(vx + 0.5f);
        wy = (int)(vy + 0.5f);
    }

    // Only a gesture's point looks for the wall under it: a mere move of
    // the pointer hands no tool over.
    if (hit && IsAnyWallTool(tool)) HitTestWallUnderPoint(design, s, wx, wy, tool);
    store();
}

void ComputeInputElevation(float viewX, float viewY, float* x, float* y, float* z, uint8_t snap,
                           HitRecord* hit, uint8_t unzoom)
{
    if (!x || !y || !z) return;
    const DesignSettings* s = Settings();
    float px = viewX, py = viewY, pz;
    if (hit && hit->object && s) {
        const float* corner = hit->worldPoint;
        const float depth = s->viewKind == 1 ? corner[2] : s->viewKind == 3 ? corner[0] : corner[1];
        pz = SolveViewPlaneDepth(px, py, depth);
    } else {
        pz = SolvePlaneForCoordinate(px, py, gViewPlane[0], gViewPlane[1], gViewPlane[2],
                                     gViewPlane[3]);
    }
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
    if (s && s->snapToGrid && gCurrentTool != -1 && gCurrentTool != kToolText && snap)
        SnapToGrid(s, x, y, z);
}

// ---- polygon depth drags ---------------------------------------------------------

void DrawProjectedPolygon(HDC dc, const float* points, int n, uint8_t dotted)
{
    if (!dc || !points || n < 2) return;
    HPEN pen = dotted ? CreatePen(PS_DOT, 1, RGB(0, 0, 0)) : nullptr;
    HGDIOBJ old = pen ? SelectObject(dc, pen) : nullptr;
    for (int i = 0; i <= n; i++) {
        const float* p = points + 3 * (i % n);
        float x1 = p[0], y1 = p[1], z1 = p[2], x2 = x1, y2 = y1, z2 = z1;
        ProjectSegmentToView(&x1, &y1, &z1, &x2, &y2, &z2, gViewPerspective);
        if (i == 0) MoveToEx(dc, (int)x1, (int)y1, nullptr);
        else LineTo(dc, (int)x1, (int)y1);
    }
    if (pen) {
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}

namespace {

// The axis that points out of the view (plan: the height) and the cursor
// coordinate that the crossing view shows it on.
int DepthAxis(const DesignSettings* s)
{
    return s->viewKind == 1 ? 2 : s->viewKind == 3 ? 0 : 1;
}

void DrawDepthLines(HDC dc, const float* polygon, const float* copy, int n)
{
    for (int i = 0; i < n; i++) {
        float x1 = polygon[3 * i], y1 = polygon[3 * i + 1], z1 = polygon[3 * i + 2];
        float x2 = copy[3 * i], y2 = copy[3 * i + 1], z2 = copy[3 * i + 2];
        ProjectSegmentToView(&x1, &y1, &z1, &x2, &y2, &z2, gViewPerspective);
        MoveToEx(dc, (int)x1, (int)y1, nullptr);
        LineTo(dc, (int)x2, (int)y2);
    }
    DrawProjectedPolygon(dc, copy, n, 0);
}

// The shared loop: the copies follow the cursor along the depth axis while
// no message waits; a left press ends it. The figures are drawn inverting,
// so each step erases the previous one.
void RunDepthDrag(HDC dc, const float* const* polygons, float* const* copies, int count, int n)
{
    DesignSettings* s = Settings();
    if (!dc || !s || n < 1 || !gPlanWindow) return;
    const int axis = DepthAxis(s);
    const int oldMode = SetROP2(dc, R2_NOTXORPEN);
    POINT last = { -32768, -32768 };
    bool drawn = false;
    for (;;) {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage((int)msg.wParam);
                break;
            }
            if (msg.message == WM_LBUTTONDOWN) {
                // The depth where the button went down.
                POINT cursor;
                CursorInWindowUnits(gPlanWindow, &cursor);
                const float along = UnzoomFloat((float)(axis == 0 ? cursor.x : cursor.y));
                for (int k = 0; k < count; k++)
                    for (int i = 0; i < n; i++) copies[k][3 * i + axis] = (float)(int32_t)along;
                break;
            }
            // Escape gives the drag up: the copies go back where they were.
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
                if (drawn)
                    for (int k = 0; k < count; k++) DrawDepthLines(dc, polygons[k], copies[k], n);
                for (int k = 0; k < count; k++) memcpy(copies[k], polygons[k], 3 * n * sizeof(float));
                break;
            }
            if (msg.message < WM_KEYFIRST || msg.message > WM_MOUSELAST) DispatchMessageA(&msg);
            continue;
        }
        POINT cursor;
        CursorInWindowUnits(gPlanWindow, &cursor);
        if (cursor.x == last.x && cursor.y == last.y) {
            WaitMessage();
            continue;
        }
        last = cursor;
        if (drawn)
            for (int k = 0; k < count; k++) DrawDepthLines(dc, polygons[k], copies[k], n);
        const float along = UnzoomFloat((float)(axis == 0 ? cursor.x : cursor.y));
        const float depth = (float)(int32_t)along;
        for (int k = 0; k < count; k++)
            for (int i = 0; i < n; i++) copies[k][3 * i + axis] = depth;
        for (int k = 0; k < count; k++) DrawDepthLines(dc, polygons[k], copies[k], n);
        drawn = true;
        if (AutoScrollPlanView(gPlanWindow, cursor.x, cursor.y)) {
            POINT client = cursor;
            LPtoDP(dc, &client, 1);
            PostMessageA(gPlanWindow, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
        }
    }
    SetROP2(dc, oldMode);
    InvalidatePlanView();
}

}  // namespace

void DragPolygonDepth(HDC dc, const float* polygon, float* copy, int n)
{
    if (!polygon || !copy) return;
    const float* polygons[1] = { polygon };
    float* copies[1] = { copy };
    RunDepthDrag(dc, polygons, copies, 1, n);
}

void DragPolygonDepthPair(HDC dc, const float* first, float* firstCopy, const float* second,
                          float* secondCopy, int n)
{
    if (!first || !firstCopy || !second || !secondCopy) return;
    const float* polygons[2] = { first, second };
    float* copies[2] = { firstCopy, secondCopy };
    RunDepthDrag(dc, polygons, copies, 2, n);
}
