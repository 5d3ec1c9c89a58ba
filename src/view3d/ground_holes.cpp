// Ground holes: the final-quality ground is left open where a foundation
// exterior wall run or an excavation stands. This decides which ground cells
// a hole outline touches, adds the outlines as hole loops of the trimmed
// ground patches, and first leaves out outlines that lie inside or across
// others.
//
// Outlines come from designs: they are walked as chains, and every array is
// sized from the chain itself.
#include "view3d/view3d.h"
#include "model/model.h"
#include "scene/scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Any mark other than 0 makes IsHoleObject pass over the object, so neither the cell test nor the
// trims see it until ClearHoleMarks.
const uint16_t kHoleLeftOut = 5;
// Intersections at or beyond this are no crossing (parallel lines give
// 32000).
const float kNoCrossing = 30000.0f;
// Slack, in plan units, for crossing points that have been rounded.
const float kNearSegment = 2.0f;

struct PlanPoint {
    float x, z;
};

// Foundation-plan exterior wall runs and excavations, whatever their mark.
bool IsHoleKind(const DesignObject* o)
{
    return (o->kind == kKindWall && o->subkind == kSubkindExteriorWall
            && o->planMask == kPlanFoundation)
           || o->kind == kKindExcavation;
}

bool IsHoleObject(DesignObject* o)
{
    return IsHoleKind(o) && HoleMark(o) == 0;
}

// The plan points of the object's segment chain.
std::vector<PlanPoint> Outline(const DesignObject* o)
{
    std::vector<PlanPoint> points;
    for (const ObjectSegment* s = o->firstSegment; s; s = s->next)
        points.push_back({ s->point[0], s->point[2] });
    return points;
}

// An outline needs at least three points to enclose anything. Each segment is checked before its
// next is read, so short chains end the loop early.
bool HasOutline(const DesignObject* o)
{
    const ObjectSegment* s = o->firstSegment;
    for (int n = 0; n < 3; n++, s = s->next)
        if (!s) return false;
    return true;
}

struct Box {
    float minX, maxX, minZ, maxZ;
};

Box ObjectBox(const DesignObject* o)
{
    return { o->worldBox[kWorldMinX], o->worldBox[kWorldMaxX], o->worldBox[kWorldMinZ],
             o->worldBox[kWorldMaxZ] };
}

// The comparisons are inclusive: boxes that merely share an edge or a corner overlap.
bool BoxesOverlapXZ(const Box& a, const Box& b)
{
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minZ <= b.maxZ && b.minZ <= a.maxZ;
}

Box SegmentBox(const PlanPoint& a, const PlanPoint& b)
{
    return { a.x < b.x ? a.x : b.x, a.x < b.x ? b.x : a.x, a.z < b.z ? a.z : b.z,
             a.z < b.z ? b.z : a.z };
}

// Tests the segment's box, not the distance to it, which suffices for a point already found on its
// line. The slack matters most for segments along an axis, whose box has no width: at x = 100 it
// accepts 98 to 102.
bool NearSegment(const PlanPoint& p, const PlanPoint& a, const PlanPoint& b)
{
    const Box box = SegmentBox(a, b);
    return p.x >= box.minX - kNearSegment && p.x <= box.maxX + kNearSegment
           && p.z >= box.minZ - kNearSegment && p.z <= box.maxZ + kNearSegment;
}

// Whether the segments a1-a2 and b1-b2 cross; the crossing point comes back.
bool SegmentsCross(const PlanPoint& a1, const PlanPoint& a2, const PlanPoint& b1,
                   const PlanPoint& b2, PlanPoint* at = nullptr)
{
    // A cheap rejection first, as this runs for each outline edge against each cell edge.
    if (!BoxesOverlapXZ(SegmentBox(a1, a2), SegmentBox(b1, b2))) return false;
    PlanPoint p = {};
    IntersectLinesRounded(a1.x, a1.z, a2.x, a2.z, b1.x, b1.z, b2.x, b2.z, &p.x, &p.z);
    // Written as negated comparisons so that a NaN counts as no crossing as well.
    if (!(p.x < kNoCrossing) || !(p.z < kNoCrossing)) return false;
    // The intersection is that of the endless lines, so the point must also lie by both segments.
    if (!NearSegment(p, a1, a2) || !NearSegment(p, b1, b2)) return false;
    if (at) *at = p;
    return true;
}

bool CrossesOutline(const PlanPoint& a, const PlanPoint& b, const std::vector<PlanPoint>& outline)
{
    const size_t n = outline.size();
    // The remainder joins the last point to the first: with 4 points, edge 3 runs from point 3 to
    // point 0. An empty outline never enters the loop, so there is no remainder by zero.
    for (size_t i = 0; i < n; i++)
        if (SegmentsCross(a, b, outline[i], outline[(i + 1) % n])) return true;
    return false;
}

// The outline in the x and y of vertices, as the point-in-polygon test reads
// them.
std::vector<MeshVertex> OutlineVertices(const std::vector<PlanPoint>& outline)
{
    std::vector<MeshVertex> vertices(outline.size());
    for (size_t i = 0; i < outline.size(); i++) {
        vertices[i].x = outline[i].x;
        vertices[i].y = outline[i].z;
    }
    return vertices;
}

// Only a result of 1 from the test counts as inside.
bool Inside(const PlanPoint& p, const std::vector<MeshVertex>& outline)
{
    const float point[2] = { p.x, p.z };
    return PointInPolygon3D(point, outline.data(), (int32_t)outline.size()) == 1;
}

// The boxes are compared first to spare the point tests; then each point of b must lie inside a.
// Without points b would pass, so callers check HasOutline beforehand.
bool OutlineContainsOutline(const DesignObject* a, const DesignObject* b)
{
    const Box ba = ObjectBox(a), bb = ObjectBox(b);
    if (!(ba.minX <= bb.minX && ba.maxX >= bb.maxX && ba.minZ <= bb.minZ && ba.maxZ >= bb.maxZ))
        return false;
    const std::vector<MeshVertex> outer = OutlineVertices(Outline(a));
    for (const PlanPoint& p : Outline(b))
        if (!Inside(p, outer)) return false;
    return true;
}

// The closing edge crosses no other edge, apart from where it meets its
// neighbours at the first and the last point.
bool OutlineClosesCleanly(const DesignObject* o)
{
    const std::vector<PlanPoint> outline = Outline(o);
    const size_t n = outline.size();
    if (n < 2) return true;
    const PlanPoint& first = outline[0];
    const PlanPoint& last = outline[n - 1];
    auto same = [](float a, float b, float c) {
        return std::trunc(a) == std::trunc(b) && std::trunc(b) == std::trunc(c);
    };
    // Goes through the edges between neighbouring points, leaving out the closing edge itself: 4
    // points give 3 edges.
    for (size_t i = 0; i + 1 < n; i++) {
        const PlanPoint& start = outline[i];
        const PlanPoint& end = outline[i + 1];
        PlanPoint at;
        if (!SegmentsCross(last, first, start, end, &at)) continue;
        // The closing edge naturally meets the edge that starts at the first point and the one
        // that ends at the last, and those meetings are excused. Coordinates are compared in whole
        // units, and agreement in x or in z alone is enough.
        if (same(at.x, first.x, start.x) || same(at.z, first.z, start.z)) continue;
        if (same(at.x, last.x, end.x) || same(at.z, last.z, end.z)) continue;
        return false;
    }
    return true;
}

// A ground cell: P0 (x0, z0), P3 (x0, z1), P1 (x1, z0), P2 (x1, z1).
struct Cell {
    PlanPoint corner[4];          // P0, P3, P1, P2
    Box box;
};

Cell MakeCell(const float* p0, const float* p3, const float* p1, const float* p2)
{
    Cell cell = {};
    const float* corners[4] = { p0, p3, p1, p2 };
    for (int i = 0; i < 4; i++) cell.corner[i] = { corners[i][0], corners[i][1] };
    // Assumes that P0 has the smallest x and z, P1 the largest x and P3 the largest z. Callers
    // must pass the corners in this order or the box comes out inverted.
    cell.box = { p0[0], p1[0], p0[1], p3[1] };
    return cell;
}

bool CellInsideOutline(const Cell& cell, const DesignObject* o, const std::vector<PlanPoint>& outline)
{
    const Box box = ObjectBox(o);
    if (!(cell.box.minX >= box.minX && cell.box.maxX <= box.maxX && cell.box.minZ >= box.minZ
          && cell.box.maxZ <= box.maxZ))
        return false;
    const std::vector<MeshVertex> vertices = OutlineVertices(outline);
    for (const PlanPoint& p : cell.corner)
        if (!Inside(p, vertices)) return false;
    return true;
}

bool CellEdgeCrossesOutline(const Cell& cell, const std::vector<PlanPoint>& outline)
{
    // The corners are not stored in order round the cell. Going round takes indexes 0, 1, 3, 2;
    // taking them as stored would test a diagonal.
    const PlanPoint* c = cell.corner;
    // P0-P3, P3-P2, P2-P1, P1-P0.
    return CrossesOutline(c[0], c[1], outline) || CrossesOutline(c[1], c[3], outline)
           || CrossesOutline(c[3], c[2], outline) || CrossesOutline(c[2], c[0], outline);
}

// Sets inside to 1 when the cell lies wholly within the hole but never resets it, so the caller
// must start it at 0. Groups are searched member by member, and the first hit ends the search.
bool CellTouchesHoleObject(const Cell& cell, DesignObject* o, uint8_t* inside)
{
    if (IsHoleObject(o)) {
        if (!HasOutline(o) || !BoxesOverlapXZ(cell.box, ObjectBox(o))) return false;
        const std::vector<PlanPoint> outline = Outline(o);
        if (CellInsideOutline(cell, o, outline)) {
            *inside = 1;
            return true;
        }
        return CellEdgeCrossesOutline(cell, outline);
    }
    if (o->kind == kKindGroup)
        for (DesignObject* member = o->firstChild; member; member = member->next)
            if (CellTouchesHoleObject(cell, member, inside)) return true;
    return false;
}

void AddHoleTrimForObject(TrimmedPatch* patch, const Cell& cell, DesignObject* o)
{
    if (IsHoleObject(o) && HasOutline(o) && OutlineClosesCleanly(o)) {
        const std::vector<PlanPoint> outline = Outline(o);
        const size_t n = outline.size();
        // One point more than the outline has, to repeat the first at the end and close the loop.
        std::vector<float> loop((n + 1) * 2);
        const float width = cell.box.maxX - cell.box.minX, depth = cell.box.maxZ - cell.box.minZ;
        for (size_t i = 0; i < n; i++) {
            // Patch coordinates run from 0 to 1 over the cell. For a cell from x = 100 to 200, a
            // point at 150 becomes 0.5 and one at 250 becomes 1.5; points outside are passed on
            // unclipped.
            loop[2 * i] = (outline[i].x - cell.box.minX) / width;
            loop[2 * i + 1] = (outline[i].z - cell.box.minZ) / depth;
        }
        // Gives the loops one common direction by reversing those the test reports. The first
        // point stays put: points 0, 1, 2, 3 become 0, 3, 2, 1.
        if (TestPolygonOrientation(o)) {
            for (size_t i = 1, j = n - 1; i < j; i++, j--) {
                std::swap(loop[2 * i], loop[2 * j]);
                std::swap(loop[2 * i + 1], loop[2 * j + 1]);
            }
        }
        loop[2 * n] = loop[0];
        loop[2 * n + 1] = loop[1];
        AddPatchHoleLoop(patch, loop.data(), (int32_t)(n + 1));
    }
    for (DesignObject* child = o->firstChild; child; child = child->next)
        AddHoleTrimForObject(patch, cell, child);
}

// Widened to double before subtracting, so large coordinates lose no precision in the product.
double BoxArea(const DesignObject* o)
{
    const Box b = ObjectBox(o);
    return ((double)b.maxX - b.minX) * ((double)b.maxZ - b.minZ);
}

// Compares A, along its edge e, with B and its children; true once A is
// marked.
bool ResolveHolePair(DesignObject* a, const PlanPoint& e1, const PlanPoint& e2, DesignObject* b)
{
    // Objects already marked fail IsHoleObject, so a hole that was left out cannot push out
    // another.
    if (b != a && IsHoleObject(b) && b->identifier != a->identifier
        && BoxesOverlapXZ(ObjectBox(a), ObjectBox(b)) && HasOutline(b)) {
        if (OutlineContainsOutline(a, b)) {
            HoleMark(b) = kHoleLeftOut;
        } else if (OutlineContainsOutline(b, a)) {
            HoleMark(a) = kHoleLeftOut;
            return true;
        } else if (CrossesOutline(e1, e2, Outline(b))) {
            // Where outlines cross, the one with the larger box stays: 100 by 80 beats 50 by 50.
            // On a tie A is left out, so one of the two always goes.
            if (BoxArea(a) > BoxArea(b)) {
                HoleMark(b) = kHoleLeftOut;
            } else {
                HoleMark(a) = kHoleLeftOut;
                return true;
            }
        }
    }
    for (DesignObject* child = b->firstChild; child; child = child->next)
        if (ResolveHolePair(a, e1, e2, child)) return true;
    return false;
}

void ResolveHoleOverlapsForObject(DesignObject* a, FloorLayer* floor)
{
    if (IsHoleObject(a) && HasOutline(a)) {
        const std::vector<PlanPoint> outline = Outline(a);
        const size_t n = outline.size();
        bool marked = false;
        // Each edge of A is tried against the objects of its own floor and the floors after it;
        // earlier floors have made their comparisons with A already. The search stops once A is
        // marked.
        for (size_t i = 0; i < n && !marked; i++)
            for (FloorLayer* f = floor; f && !marked; f = f->next)
                for (DesignObject* b = f->firstObject; b && !marked; b = b->next)
                    marked = ResolveHolePair(a, outline[i], outline[(i + 1) % n], b);
    }
    for (DesignObject* child = a->firstChild; child; child = child->next)
        ResolveHoleOverlapsForObject(child, floor);
}

void ClearHoleMarksOf(DesignObject* o)
{
    // Asks for the kind, not IsHoleObject, which would refuse exactly the marked objects that need
    // clearing.
    if (IsHoleKind(o)) HoleMark(o) = 0;
    for (DesignObject* child = o->firstChild; child; child = child->next) ClearHoleMarksOf(child);
}

// The floors whose objects are examined: "First Floor" and every one after
// it.
FloorLayer* FirstExaminedFloor()
{
    // Without a design or its settings there is no floor to start from, and the loops of the
    // callers do nothing.
    if (!gCurrentDesign || !gCurrentDesign->settings) return nullptr;
    return FindFloorLayer("First Floor");
}

}  // namespace

// Tells whether the ground cell needs special drawing: true with inside set to 1 means leave it
// out, true with inside still 0 means trim it. Overlaps should be resolved beforehand, since
// marked holes are ignored.
bool CellTouchesGroundHole(const float* p0, const float* p3, const float* p1, const float* p2,
                           uint8_t* inside)
{
    if (!p0 || !p3 || !p1 || !p2 || !inside) return false;
    const Cell cell = MakeCell(p0, p3, p1, p2);
    for (FloorLayer* floor = FirstExaminedFloor(); floor; floor = floor->next)
        for (DesignObject* o = floor->firstObject; o; o = o->next)
            if (CellTouchesHoleObject(cell, o, inside)) return true;
    return false;
}

void AddGroundHoleTrims(TrimmedPatch* patch, const float* p0, const float* p3, const float* p1,
                        const float* p2)
{
    if (!patch || !p0 || !p3 || !p1 || !p2) return;
    const Cell cell = MakeCell(p0, p3, p1, p2);
    // The loops are divided by the cell's width and depth, so an empty or inverted cell gets none.
    if (!(cell.box.maxX > cell.box.minX) || !(cell.box.maxZ > cell.box.minZ)) return;
    for (FloorLayer* floor = FirstExaminedFloor(); floor; floor = floor->next)
        for (DesignObject* o = floor->firstObject; o; o = o->next)
            AddHoleTrimForObject(patch, cell, o);
}

// Marks the holes to leave out. Call it before testing cells or adding trims, and ClearHoleMarks
// once they are done.
void ResolveOverlappingHoles()
{
    for (FloorLayer* floor = FirstExaminedFloor(); floor; floor = floor->next)
        for (DesignObject* a = floor->firstObject; a; a = a->next)
            ResolveHoleOverlapsForObject(a, floor);
}

bool CellTouchesBox(const float* p0, const float* p3, const float* p1, const float* p2,
                    const DesignObject* object)
{
    if (!p0 || !p3 || !p1 || !p2 || !object) return false;
    const Cell cell = MakeCell(p0, p3, p1, p2);
    const Box box = ObjectBox(object);
    auto within = [](float x, float z, const Box& b) {
        return x >= b.minX && x <= b.maxX && z >= b.minZ && z <= b.maxZ;
    };
    // A cell corner in the box covers a cell within a larger box; the second loop covers a small
    // box lying between the cell's corners.
    for (const PlanPoint& corner : cell.corner)
        if (within(corner.x, corner.z, box)) return true;
    const PlanPoint boxCorners[4] = { { box.minX, box.minZ }, { box.minX, box.maxZ },
                                      { box.maxX, box.minZ }, { box.maxX, box.maxZ } };
    for (const PlanPoint& corner : boxCorners)
        if (within(corner.x, corner.z, cell.box)) return true;
    return false;
}

void ClearHoleMarks()
{
    for (FloorLayer* floor = FirstExaminedFloor(); floor; floor = floor->next)
        for (DesignObject* o = floor->firstObject; o; o = o->next) ClearHoleMarksOf(o);
}
