// The derived data of fixtures: the 3D parts a free-standing component
// copies from the 3D symbol library, and the length of a wall dimension,
// which is measured across the room to the wall it faces whenever walls
// move.
#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/records.h"
#include "openings/openings.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "ui/ui.h"

#include <cmath>

namespace {

// A wall dimension is measured with a ray of this length, plus half its own wall's thickness, cast
// square from its anchor. FindFacingWall shortens the ray to the nearest wall or leaves it as it
// was, RepositionWallHungObject stores the result as the placement's height, and
// PlaceComponentFromPlacement works out the outline from that. The 3D parts take a separate path,
// from the symbol library into the component's own part list.
const float kRayLength = 32000.0f;
const float kReachSlack = 20.0f;       // a wall is taken this far past the ray's end
const float kEdgeEndMargin = 1.0f;     // a crossing must lie this far inside the edge
// A ray left untouched is at least 32000 long, so a measured length of 30000 or more is read as no
// wall found.
const float kNoWallDistance = 30000.0f;
const float kShortestDimension = 10.0f;
const float kQuarterTurn = 1.5707964f;
const double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

float PlaneDistance(float x1, float z1, float x2, float z2)
{
    return std::hypot(x2 - x1, z2 - z1);
}

// Half the thickness of a wall in plan units.
float HalfThickness(const DesignObject* wall)
{
    return DesignToPageLength(wall->lineWidth, gCurrentDesign->settings, 0) / 2.0f;
}

// The edge P-Q is the dimension's own section.
bool IsOwnSection(const ObjectSegment* p, const ObjectSegment* q, const ObjectSegment* a,
                  const ObjectSegment* b)
{
    // Points are compared by address and in both orders, so another section lying at the same
    // place still counts as a wall to face.
    return (p == a && q == b) || (p == b && q == a);
}

}  // namespace

// ---- free-standing components ------------------------------------------------

void RebuildComponentSymbol(DesignObject* component)
{
    if (!gCurrentDesign || !gCurrentDesign->settings || !component) return;
    if (!IsLibraryComponentKind(component->kind)) return;
    FreeObjectSurfaces(component);
    // The list is unhooked before it is freed, so the component does not point at freed parts
    // while the new ones are made.
    DesignObject* oldParts = component->firstPart;
    component->firstPart = nullptr;
    FreeDetachedList(oldParts);

    // The centre is that of the outermost owner's box. For the first member of a group this is the
    // middle of the whole symbol, not of the one member that carries the parts.
    const DesignObject* outer = FindOutermostOwner(component);
    if (!outer) outer = component;
    const float centre[2] = { (outer->worldBox[kWorldMinX] + outer->worldBox[kWorldMaxX]) / 2.0f,
                              (outer->worldBox[kWorldMinZ] + outer->worldBox[kWorldMaxZ]) / 2.0f };
    PlaceLibrarySymbolParts(component, component->kind, centre);

    // An unturned component's copies already stand where they belong.
    if (component->rotation != 0.0f) {
        // Rotation is kept in degrees and the transform takes radians, so 90 becomes about 1.5708.
        // The turn is about the same centre the copies were placed on, which keeps them over the
        // plan symbol.
        TransformRecord turn = {};
        turn.angle = (float)(component->rotation * kRadiansPerDegree);
        turn.centre[0] = centre[0];
        turn.centre[2] = centre[1];
        for (DesignObject* part = component->firstPart; part; part = part->next)
            RotateAllSegments(part, &turn);
    }
    RefreshObject3D(component);
}

void RebuildComponentSymbolsOnFloor(FloorLayer* floor)
{
    if (!floor || !floor->shown) return;
    for (DesignObject* object = floor->firstObject; object; object = object->next) {
        if (object->kind != kKindGroup) continue;
        // The first member is where FreeComponentToolHandler puts the 3D parts. A group whose
        // first member holds none is left alone.
        DesignObject* first = object->firstChild;
        if (first && first->firstPart) RebuildComponentSymbol(first);
    }
}

void RebuildAllComponentSymbols(FloorLayer* firstFloor)
{
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next)
        RebuildComponentSymbolsOnFloor(floor);
}

// ---- wall dimensions ---------------------------------------------------------

void FindFacingWall(const float* anchor, float* farPoint, FloorLayer* floor,
                    const ObjectSegment* first, const ObjectSegment* second)
{
    // farPoint is both input and result: it gives the ray's direction and reach, and is moved to
    // the nearest wall found. When nothing is hit, or an argument is null, it keeps its value, and
    // RepositionWallHungObject relies on that.
    if (!anchor || !farPoint || !floor || !first || !second || !gCurrentDesign
        || !gCurrentDesign->settings)
        return;
    const float kx = anchor[0], kz = anchor[1];
    const float reach = PlaneDistance(kx, kz, farPoint[0], farPoint[1]);
    float best = kRayLength, bestX = 0.0f, bestZ = 0.0f;
    const DesignObject* bestWall = nullptr;
    auto tryEdge = [&](const DesignObject* wall, const ObjectSegment* p, const ObjectSegment* q) {
        if (IsOwnSection(p, q, first, second)) return;
        float x = 0.0f, z = 0.0f;
        // The crossing may lie off the ray or off the edge, so the tests below have to hold it to
        // both.
        IntersectLinesRounded(kx, kz, farPoint[0], farPoint[1], p->point[0], p->point[2],
                              q->point[0], q->point[2], &x, &z);
        const float fromAnchor = PlaneDistance(kx, kz, x, z);
        const float edge = PlaneDistance(p->point[0], p->point[2], q->point[0], q->point[2]);
        if (fromAnchor > reach + kReachSlack) return;
        // This drops crossings behind the anchor: one that lies 50 units behind it is reach + 50
        // away from the far point.
        if (PlaneDistance(farPoint[0], farPoint[1], x, z) > reach) return;
        if (!(fromAnchor < best)) return;
        // The crossing must be nearer to both ends than the edge's length less one. On an edge of
        // 100, a crossing 30 along passes with 30 and 70, while one 99.5 along, or past an end,
        // fails.
        if (!(PlaneDistance(p->point[0], p->point[2], x, z) < edge - kEdgeEndMargin)) return;
        if (!(PlaneDistance(q->point[0], q->point[2], x, z) < edge - kEdgeEndMargin)) return;
        best = fromAnchor;
        bestX = x;
        bestZ = z;
        bestWall = wall;
    };
    for (const DesignObject* wall = floor->firstObject; wall; wall = wall->next) {
        if (wall->kind != kKindWall) continue;
        const ObjectSegment* p = wall->firstSegment;
        for (; p && p->next; p = p->next) tryEdge(wall, p, p->next);
        // The loop stops on the last point, which a closed wall joins back to the first. A wall of
        // a single point has no such edge.
        if (wall->closed && p && p != wall->firstSegment) tryEdge(wall, p, wall->firstSegment);
    }
    if (!bestWall || best > reach + kReachSlack) return;

    float length = 0.0f;
    const float angle = DistanceAndAngle(kx, kz, bestX, bestZ, &length);
    // The crossing lies on the line through the wall's points, so half the thickness is taken off
    // to stop at its near side. The lower limit that follows keeps the length from reaching zero
    // or going negative when the wall is very close.
    length -= HalfThickness(bestWall);
    if (length < kShortestDimension) length = kShortestDimension;
    float du = 0.0f, dv = 0.0f;
    PolarOffset(angle, length, &du, &dv);
    const float x = kx + du, z = kz + dv;
    // A nearly axis-parallel dimension is made exactly parallel.
    farPoint[0] = std::fabs(kx - x) >= 1.0f ? x : kx;
    // With the anchor at z 100 and the end at 100.6 the difference is under one unit, so z becomes
    // exactly 100.
    farPoint[1] = std::fabs(kz - z) >= 1.0f ? z : kz;
}

void PlaceComponentFromPlacement(DesignObject* component)
{
    // The outline is worked out afresh from the placement: two ends on the section and a front
    // point off it. The checks come before the first point is written, so a component that no
    // longer fits keeps its old outline.
    if (!gCurrentDesign || !gCurrentDesign->settings || !component) return;
    DesignObject* wall = component->owner;
    DoorWindowType* placement = AttachmentPlacementOf(component);
    if (!wall || !wall->floor || !placement || !placement->startSegment
        || !placement->endSegment)
        return;
    float start = 0.0f, end = 0.0f;
    const float section = SectionLength(0, 0, placement->startSegment, placement->endSegment,
                                        &start, &end);
    const float width = placement->width, offset = placement->centreOffset;
    if (!(width < section)) return;
    const float* a = placement->startSegment->point;
    const float* b = placement->endSegment->point;
    float distance = 0.0f;
    const float angle = DistanceAndAngle(a[0], a[2], b[0], b[2], &distance);
    // The whole width must lie on the section: a width of 36 on a section of 120 allows centres
    // from 18 to 102.
    if (offset < width / 2.0f || offset + width / 2.0f > section) return;
    // This uses the distance between the two points, not the section length tested above, so the
    // two offsets add up to that distance.
    placement->endOffset = distance - offset;

    auto along = [&](float at, float* x, float* z) {
        float du = 0.0f, dv = 0.0f;
        PolarOffset(angle, at, &du, &dv);
        *x = a[0] + du;
        *z = a[2] + dv;
    };
    ObjectSegment* firstEnd = component->firstSegment;
    if (!firstEnd) return;
    along(offset - width / 2.0f, &firstEnd->point[0], &firstEnd->point[2]);
    firstEnd->point[1] = 0.0f;
    ObjectSegment* secondEnd = firstEnd->next;
    if (!secondEnd) return;
    along(offset + width / 2.0f, &secondEnd->point[0], &secondEnd->point[2]);
    secondEnd->point[1] = 0.0f;
    if (ObjectSegment* front = secondEnd->next) {
        float mx = 0.0f, mz = 0.0f, du = 0.0f, dv = 0.0f;
        along(offset, &mx, &mz);
        // The front point stands off at a right angle, on the side given by flipped, which holds
        // the side value the slide returned. For a wall dimension the height is the measured
        // length, so this point is its far end.
        PolarOffset(angle + (placement->flipped ? kQuarterTurn : -kQuarterTurn),
                    placement->height, &du, &dv);
        front->point[0] = mx + du;
        front->point[1] = 0.0f;
        front->point[2] = mz + dv;
    }
    // The count is that of the points held, whatever their number.
    component->segmentCount = CountOutlinePoints(component);
    UpdateObjectBounds(component);
    RebuildDoorWindowModel(component);
}

void RepositionWallHungObject(DesignObject* dimension, DesignObject* wall)
{
    if (!gCurrentDesign || !gCurrentDesign->settings || !gCurrentDesign->workingFloor) return;
    if (!dimension || !wall || wall->kind != kKindWall) return;
    if (dimension->subkind != kSubkindWallHungComponent) return;
    DoorWindowType* placement = AttachmentPlacementOf(dimension);
    if (!placement || !placement->startSegment || !placement->endSegment) return;

    const float h = HalfThickness(wall);
    const float* a = placement->startSegment->point;
    const float* b = placement->endSegment->point;
    float length = 0.0f;
    const float angle = DistanceAndAngle(a[0], a[2], b[0], b[2], &length);
    float du = 0.0f, dv = 0.0f;
    PolarOffset(angle, placement->centreOffset, &du, &dv);
    const float anchor[2] = { a[0] + du, a[2] + dv };
    // Half the own wall's thickness is added, so the ray still runs its full length beyond that
    // wall's face.
    PolarOffset(angle + (placement->flipped ? kQuarterTurn : -kQuarterTurn), kRayLength + h,
                &du, &dv);
    float farPoint[2] = { anchor[0] + du, anchor[1] + dv };
    // The anchor lies on the dimension's own section and would meet it at distance zero, so that
    // section is named to be skipped. Other sections of the same wall can still be hit.
    FindFacingWall(anchor, farPoint, gCurrentDesign->workingFloor, placement->startSegment,
                   placement->endSegment);
    const float measured = PlaneDistance(anchor[0], anchor[1], farPoint[0], farPoint[1]);
    // Without a wall to face, the earlier height stays, and the call at the end still moves the
    // dimension along with its section.
    if (measured < kNoWallDistance) {
        const ObjectSegment* firstPoint = dimension->firstSegment;
        // When the first point's dimensionReference is zero, half the own wall is added to the
        // length: 240 measured from a wall 6 thick is stored as 243.
        float stored = (!firstPoint || firstPoint->dimensionReference) ? measured : measured + h;
        placement->height = stored < kShortestDimension ? kShortestDimension : stored;
    }
    PlaceComponentFromPlacement(dimension);
}

void RemeasureWallDimensionsOfWall(DesignObject* wall)
{
    if (!wall || wall->kind != kKindWall) return;
    DesignObject* child = wall->firstChild;
    while (child) {
        // The next child is read first, so the walk does not depend on what remeasuring does to
        // this one.
        DesignObject* next = child->next;
        if (child->subkind == kSubkindWallHungComponent) RepositionWallHungObject(child, wall);
        child = next;
    }
}

void RemeasureWallDimensionsOnFloor(FloorLayer* floor)
{
    if (!floor || !floor->shown) return;
    for (DesignObject* object = floor->firstObject; object; object = object->next)
        if (object->kind == kKindWall) RemeasureWallDimensionsOfWall(object);
}

void RemeasureAllWallDimensions(FloorLayer* firstFloor)
{
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next)
        RemeasureWallDimensionsOnFloor(floor);
}
