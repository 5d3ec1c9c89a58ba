// The straight wall tools: a drag draws one wall piece, continues an open
// wall from its end, joins into another wall's end at the release, or
// starts square off a wall's side with the distances to the walls on
// either side shown while it is drawn. Also the crossings of a guide line
// with the walls, and the removal of points that do not turn a wall.
#include "elements/elements.h"
#include "input/input.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "ui/ui.h"

#include <climits>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// Turns plan gestures into walls and tidies the result. WallToolHandler runs on press, drag and
// release: the press fills gWall, later calls read it, and the release sends it through
// CompleteWall and then EndWallGesture, which frees the crossings and zeroes the record.
// CompleteWall closes, joins, extends or creates depending on which wall ends were met. The curved
// tool bypasses gWall: it takes a circle from the drag, runs its own pointer loop for the sweep,
// and turns the arc's points into a wall. Joins can free a wall, so code after one must go on with
// the returned pointer.
const int16_t kExteriorTool = 7050;
const int16_t kExteriorLengthTool = 7051;
const int16_t kInteriorLengthTool = 7053;
const int16_t kRetainingWallTool = 7507;
// Capacity of a crossings array in points, not floats: 998 crossings take 1996 floats, stored as
// x, z pairs. Crossings found after that are dropped without a signal.
const int32_t kMostCrossings = 998;
// Page units from anchor to release. A shorter drag makes nothing, so a plain click with a wall
// tool leaves the design alone; a drag of 12 by 16 measures exactly 20 and still counts.
const float kShortestPiece = 20.0f;
const float kGuideOffset = 50.0f;
// Sets only the direction of a guide line. The crossings are tested against the extent of the wall
// edges and not of the guide, so walls far beyond these 100 units, and behind the start, are found
// too.
const float kGuideLength = 100.0f;
const float kQuarterTurn = 1.5707964f;
const float kRetainingWallHeight = 36.0f;
const float kFootingWidth = 12.0f;
const float kFlooringThickness = 0.5f;
const MaterialCode kWallMaterial = 1700;
const MaterialCode kAccentMaterials[4] = { 2213, 2212, 2219, 850 };
const double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
const int16_t kCurvedWallTool = 7054;

// What one straight wall gesture knows from its press to its release.
struct WallGesture {
    // Taken at the press and put back by EndWallGesture, which must read it before the record is
    // zeroed. Null means there is no cursor to restore.
    HCURSOR savedCursor;
    float thickness;               // page units: the band and the face offsets
    HitRecord pressHit;
    DesignObject* pressWall;       // the open wall whose end was pressed
    ObjectSegment* pressEnd;
    DesignObject* releaseWall;     // the open wall whose end the release met
    ObjectSegment* releaseEnd;
    DesignObject* pressEdgeWall;   // the wall whose side was pressed
    ObjectSegment* pressEdge[2];
    DesignObject* releaseEdgeWall;
    ObjectSegment* releaseEdge[2];
    // In radians, running from pressEdge[0] to pressEdge[1]. The guide lines run along it and are
    // set off at a quarter turn to it.
    float edgeAngle;
    float guides[2][4];            // start x, z and end x, z of guide lines A and B
    // Owned here: calloc blocks from CollectWallIntersections, released by FreeCrossings. They
    // have to be freed before gWall is cleared with memset, or the only pointers to them are lost.
    float* crossings[2];
    int32_t crossingCounts[2];
    // Used after the release to ask for an exact length. The collinear cleanup may have freed
    // either point by then, so test the pointer with IsPointOf before reading through it.
    ObjectSegment* pieceFixed;     // the new piece of wall: the point it keeps
    ObjectSegment* pieceMoved;     // and the point a typed length moves
};
// Cleared with memset at the press and at the end of a gesture, so its fields must stay plain data
// for which all zero bits mean "nothing met". Its object and point pointers are borrowed from the
// design.
WallGesture gWall = {};

bool ShiftHeld()
{
    return (gToolInput.modifierFlags & kModifierShift) != 0;
}

bool IsOpenWall(const DesignObject* o)
{
    return o && o->kind == kKindWall && !o->closed;
}

// A point has to belong to this very wall and lack a neighbour on at least one side. The sole
// point of a one-point wall therefore counts as an end, and null does not.
bool IsEndPoint(const DesignObject* wall, const ObjectSegment* s)
{
    return s && s->owner == wall && (!s->prev || !s->next);
}

void FreeBlockIfSet(void* block)
{
    if (block) free(block);
}

// May be called repeatedly, since the pointers and counts are reset after the free.
void FreeCrossings()
{
    for (int i = 0; i < 2; i++) {
        FreeBlockIfSet(gWall.crossings[i]);
        gWall.crossings[i] = nullptr;
        gWall.crossingCounts[i] = 0;
    }
}

// The base height of a new wall point: a retaining wall's own, else the
// working floor's.
float PointBaseHeight(int16_t tool)
{
    if (tool == kRetainingWallTool) return kRetainingWallHeight;
    FloorLayer* floor = gCurrentDesign->workingFloor;
    return floor ? floor->height : kDefaultFloorHeight;
}

}  // namespace

// Resets the values of the edge that starts at this point. The heights scale with the base: 96
// gives 120 for the 1.25 height and 168 for the 1.75 one. The caller picks dimensionSide, which
// alternates between 0 and 1 from one point to the next along a new wall. Needs a current design
// with settings.
void GiveDefaultEdgeValues(ObjectSegment* s, float baseHeight, int16_t dimensionSide)
{
    const DesignSettings* settings = gCurrentDesign->settings;
    s->materialA = s->materialB = 0;
    for (int i = 0; i < 3; i++) s->colorA[i] = s->colorB[i] = (int16_t)settings->wallColor[i];
    s->segmentFlags = 0;
    // The side record pointers are overwritten and not freed, so call this only on a point that
    // owns no side records yet.
    s->sideA = s->sideB = nullptr;
    s->segmentValue = 0;
    s->dimensionReference = 0;
    s->dimensionFlipped = dimensionSide;
    s->baseElevation = 0.0f;
    s->offsetsA[0] = baseHeight;
    s->offsetsA[1] = 10.0f;
    s->offsetsB[0] = 10.0f;
    s->offsetsB[1] = baseHeight * 1.25f;
    s->segmentFloat = baseHeight * 1.75f;
    s->percentA[0] = s->percentA[1] = s->percentB[0] = s->percentB[1] = 100;
}

namespace {

// The point names the wall as its owner, but callers still have to link it with AppendSegment or
// InsertSegment. May return null.
ObjectSegment* NewWallPoint(DesignObject* wall, float x, float y, float z)
{
    return NewObjectSegment(1, 0, 0, 0, 0, 0, x, y, z, 0, 0, 0, 0, 0, 0, wall);
}

// The materials, accents and scales of a new wall, its path the centre
// line; what the tools draw belongs to the layout sheet.
void GiveNewWallMaterials(DesignObject* wall)
{
    wall->material = kWallMaterial;
    MaterialCode* accents[4] = { &wall->material2, &wall->material3, &wall->material4,
                                 &wall->material5 };
    uint16_t* accentColours[4] = { wall->color2, wall->color3, wall->color4, wall->color5 };
    for (int i = 0; i < 4; i++) {
        *accents[i] = kAccentMaterials[i];
        for (int k = 0; k < 3; k++) accentColours[i][k] = 65535;
    }
    for (int16_t& p : wall->percent) p = 100;
    wall->alignment = 0;
    wall->identifier = kLayoutSheetIdentifier;
}

// A new straight wall of the tool from a to b on the working floor; null
// when it could not be made.
DesignObject* CreateStraightWall(int16_t tool, const float* a, const float* b)
{
    DesignSettings* settings = gCurrentDesign->settings;
    FloorLayer* floor = gCurrentDesign->workingFloor;
    if (!floor) return nullptr;
    // Only the two exterior tools count as exterior. The retaining wall tool takes the other
    // branch below, with no footing width and subkind 0, and differs by its base height and plan
    // mask.
    const bool exterior = tool == kExteriorTool || tool == kExteriorLengthTool;
    DesignObject* wall = CreateDesignObject(kKindWall, 0, 1, settings->wallColor,
                                            settings->doorColor, settings->wallThickness, 6, 0,
                                            nullptr, nullptr, nullptr, nullptr, floor, nullptr);
    if (!wall) return nullptr;
    const float base = PointBaseHeight(tool);
    ObjectSegment* first = NewWallPoint(wall, a[0], a[1], a[2]);
    // Takes its height from a and not from b, so the new wall is level even when the two input
    // points differ in height.
    ObjectSegment* second = NewWallPoint(wall, b[0], a[1], b[2]);
    // Neither point is linked into the wall yet, so a point that was made has to be freed by
    // itself before the wall goes.
    if (!first || !second) {
        if (first) FreeObjectSegment(wall, first);
        if (second) FreeObjectSegment(wall, second);
        FreeDesignObject(wall);
        return nullptr;
    }
    AppendSegment(first, wall);
    AppendSegment(second, wall);
    GiveDefaultEdgeValues(first, base, 0);
    // The second point gets the opposite dimension side to the first. ExtendWall carries the
    // alternation on from whichever end it lengthens.
    GiveDefaultEdgeValues(second, base, 1);
    wall->dims[0] = settings->studSpacing;
    wall->dims[1] = kFlooringThickness;
    wall->dims[2] = exterior ? kFootingWidth : 0.0f;
    wall->secondColor[0] = exterior ? 0 : 1;
    wall->subkind = exterior ? kSubkindExteriorWall : 0;
    wall->planMask = tool == kRetainingWallTool ? 128 : exterior ? 1 : 2;
    GiveNewWallMaterials(wall);
    // Comes last, once the wall has both points and its values.
    AddObjectToLayer(wall, floor);
    return wall;
}

// A new end point of the wall at (x, z) and the anchor's height, before its
// first point or after its last as `atStart` says, copying the end's
// selection and pin bytes and tangents; its neighbour's dimension side
// decides its own.
ObjectSegment* ExtendWall(DesignObject* wall, ObjectSegment* end, const float* p, bool atStart,
                          int16_t tool)
{
    ObjectSegment* s = NewWallPoint(wall, p[0], gAnchorPoint[1], p[2]);
    if (!s) return nullptr;
    s->selected = end->selected;
    s->selectable = end->selectable;
    s->pinned = end->pinned;
    memcpy(s->inTangent, end->inTangent, sizeof s->inTangent);
    memcpy(s->outTangent, end->outTangent, sizeof s->outTangent);
    // Alternates with the old end: a neighbour on side 0 gives 1, any other value gives 0.
    // WallToolHandler picks the side of the preview band by the same rule.
    GiveDefaultEdgeValues(s, PointBaseHeight(tool), end->dimensionFlipped == 0 ? 1 : 0);
    // An edge keeps its values on its starting point. Put at the head, the new point starts the
    // new edge and brings the defaults; put at the tail, the old last point starts it, and the
    // values already stored there come into use.
    if (atStart) InsertSegment(s, wall, nullptr);
    else AppendSegment(s, wall);
    wall->segmentCount = CountOutlinePoints(wall);
    return s;
}

// The straight-join rule: the release end R slides along its own end edge
// so that the new piece keeps the drawn direction from S. Only without
// Shift and without an object snap; `differentWalls` allows the axis
// fallback for parallel lines.
void StraightJoin(ObjectSegment* r, const float* s, const float* input, bool differentWalls)
{
    if (ShiftHeld() || gSnapMode != kSnapNone || !r) return;
    // An end point has one neighbour, and the line through both is the track the end may slide on.
    // Without a neighbour there is no direction to keep, so nothing moves.
    ObjectSegment* n = r->prev ? r->prev : r->next;
    if (!n) return;
    float du = 0.0f, dv = 0.0f;
    // The 100 units only give the drawn line a second point. With S at (0, 0), drawing along x,
    // and an end edge from (200, 5) to (200, 300), the lines cross at (200, 0) and R moves there,
    // so the new piece is straight and the old edge keeps its direction.
    PolarOffset(gConstraintAngle, 100.0f, &du, &dv);
    float x = kNoIntersection, z = kNoIntersection;
    IntersectLinesRounded(s[0], s[2], s[0] + du, s[2] + dv, r->point[0], r->point[2],
                          n->point[0], n->point[2], &x, &z);
    // Both values still being kNoIntersection means the lines are parallel; a change in either one
    // means a crossing was found.
    if (x != kNoIntersection || z != kNoIntersection) {
        r->point[0] = x;
        r->point[2] = z;
        return;
    }
    if (!differentWalls) return;
    // With parallel lines, a drag exactly along one axis still comes out straight: the release end
    // takes over S's coordinate on the axis that did not change.
    if (input[0] == gAnchorPoint[0]) r->point[0] = s[0];
    else if (input[2] == gAnchorPoint[2]) r->point[2] = s[2];
}

// The anchor on the face of the pressed wall, square from the input point.
void PlaceAnchorOnPressedFace(const float* p)
{
    // Finds the foot of the input point on the wall's centre line, then walks from the input
    // towards it, stopping half a thickness short. For a wall along z = 0 that is 6 thick and a
    // pointer at z = 50, the walk is 50 - 3 = 47 and the anchor lands at z = 3, on the pointer's
    // side. The anchor's height is not touched. Both pressEdge points must be set.
    const float* a = gWall.pressEdge[0]->point;
    const float* b = gWall.pressEdge[1]->point;
    float fx = 0.0f, fz = 0.0f;
    ProjectPointOnLineRounded(a[0], a[2], b[0], b[2], p[0], p[2], &fx, &fz);
    float length = 0.0f;
    const float angle = DistanceAndAngle(p[0], p[2], fx, fz, &length);
    float du = 0.0f, dv = 0.0f;
    PolarOffset(angle, length - gWall.thickness / 2.0f, &du, &dv);
    gAnchorPoint[0] = p[0] + du;
    gAnchorPoint[2] = p[2] + dv;
}

// Shows how far the start of the drawn piece lies from the walls on either side. Of the two guide
// lines it takes the one whose start is nearer the pointer, which is the one on the side being
// drawn on. Guides hold x, z pairs, so index 1 of a guide is compared with index 2 of the point.
void DrawPerpendicularDistances(HDC dc, const float* p)
{
    const float* a = gWall.guides[0];
    const float* b = gWall.guides[1];
    const int pick = std::hypot(a[0] - p[0], a[1] - p[2]) < std::hypot(b[0] - p[0], b[1] - p[2])
                         ? 0
                         : 1;
    const float* g = gWall.guides[pick];
    // This check also protects the arrays below: NearestWallIntersection returns without writing
    // its outputs when there are no crossings, and they would then be read unset.
    if (!gWall.crossings[pick] || gWall.crossingCounts[pick] <= 0) return;
    float ahead[2], behind[2];
    NearestWallIntersection(gWall.crossings[pick], g[0], g[1], g[2], g[3], &ahead[0], &ahead[1],
                            &behind[0], &behind[1], gWall.crossingCounts[pick]);
    for (const float* c : { ahead, behind }) {
        // A direction in which no wall was crossed still holds kNoIntersection and gets no
        // dimension line.
        if (c[0] >= 30000.0f || c[1] >= 30000.0f) continue;
        DrawDimensionLineAlt(dc, g[0], g[1], c[0], c[1], g[0], g[1], c[0], c[1], 1, 0.0f, 1, 0,
                             0.0f, 0, nullptr);
    }
}

// Sorts the press into four cases: empty space, which leaves the anchor alone; a point of an open
// wall; a wall's side; and a corner of a closed wall. Only an end of an open wall sets pressWall,
// and only a side sets pressEdgeWall, so CompleteWall never sees both.
void PressWallTool(const float* p)
{
    // Must come before the memset, which would drop the array pointers of a gesture that did not
    // reach its end.
    FreeCrossings();
    const HCURSOR saved = SetCursor(LoadCursorA(nullptr, IDC_CROSS));
    memset(&gWall, 0, sizeof gWall);
    gWall.savedCursor = saved;
    const DesignSettings* settings = gCurrentDesign->settings;
    gWall.thickness = DesignToPageLength(settings->wallThickness, settings, 0);
    gWall.pressHit = gHitRecord;
    const HitRecord& hit = gHitRecord;
    DesignObject* object = hit.hit ? hit.object : nullptr;
    if (!object || object->kind != kKindWall) return;
    // An inner point of an open wall only lends its position to the anchor. An end point is also
    // remembered, so that the release extends or joins that wall.
    if (hit.pointHit && hit.segmentA && !object->closed) {
        if (IsEndPoint(object, hit.segmentA)) {
            gWall.pressWall = object;
            gWall.pressEnd = hit.segmentA;
        }
        memcpy(gAnchorPoint, hit.segmentA->point, sizeof gAnchorPoint);
    } else if (hit.edgeHit && hit.segmentA && hit.segmentB) {
        // The pressed wall's own width replaces the setting, because the anchor has to sit on that
        // wall's face, half its width from the centre line.
        gWall.thickness = DesignToPageLength(object->lineWidth, settings, 0);
        gWall.pressEdgeWall = object;
        gWall.pressEdge[0] = hit.segmentA;
        gWall.pressEdge[1] = hit.segmentB;
        // Stays set for the rest of the drag and is cleared by EndWallGesture.
        gToolInput.snapSuppress = 1;
        PlaceAnchorOnPressedFace(p);
        const float* a = hit.segmentA->point;
        const float* b = hit.segmentB->point;
        float length = 0.0f;
        gWall.edgeAngle = DistanceAndAngle(a[0], a[2], b[0], b[2], &length);
        float fx = 0.0f, fz = 0.0f;
        ProjectPointOnLineRounded(a[0], a[2], b[0], b[2], p[0], p[2], &fx, &fz);
        float ox = 0.0f, oz = 0.0f, ax = 0.0f, az = 0.0f;
        // The guides start 50 units to either side of the pressed spot and run parallel to the
        // edge. For an edge along x and a foot at (200, 0) they start at (200, 50) and (200, -50),
        // and both point 100 units further along x.
        PolarOffset(gWall.edgeAngle + kQuarterTurn, kGuideOffset, &ox, &oz);
        PolarOffset(gWall.edgeAngle, kGuideLength, &ax, &az);
        const float sides[2] = { 1.0f, -1.0f };
        for (int i = 0; i < 2; i++) {
            float* g = gWall.guides[i];
            g[0] = fx + sides[i] * ox;
            g[1] = fz + sides[i] * oz;
            g[2] = g[0] + ax;
            g[3] = g[1] + az;
            // Collected once at the press and reused on every redraw, so the whole floor is not
            // searched at each pointer move.
            gWall.crossings[i] = CollectWallIntersections(g[0], g[1], g[2], g[3], nullptr,
                                                          nullptr, &gWall.crossingCounts[i]);
        }
    } else if (hit.pointHit && hit.segmentA) {
        memcpy(gAnchorPoint, hit.segmentA->point, sizeof gAnchorPoint);
    }
}

// Remembers what the release met. A point hit wins over an edge hit, and the end that was pressed
// is refused as a target. The other end of the same wall is accepted, which is how a drag closes a
// wall.
void ReleaseHitWallTool(float* p)
{
    const HitRecord& hit = gHitRecord;
    DesignObject* object = hit.hit ? hit.object : nullptr;
    if (!object || object->kind != kKindWall) return;
    if (hit.edgeHit && !hit.pointHit && hit.segmentA && hit.segmentB) {
        gWall.releaseEdgeWall = object;
        gWall.releaseEdge[0] = hit.segmentA;
        gWall.releaseEdge[1] = hit.segmentB;
    } else if (hit.pointHit && IsOpenWall(object) && IsEndPoint(object, hit.segmentA)
               && hit.segmentA != gWall.pressEnd) {
        gWall.releaseWall = object;
        gWall.releaseEnd = hit.segmentA;
        // Both the global release point and the handler's own copy move onto the wall end, so the
        // preview, the shortest-drag test and the finished wall agree on one position.
        memcpy(gReleasePoint, hit.segmentA->point, sizeof gReleasePoint);
        memcpy(p, hit.segmentA->point, 3 * sizeof(float));
    }
}

// The wall's new edge piece ends at the face of the wall released on.
void EndAtReleasedFace(float* end, const float* input)
{
    // Crosses the drawn line with the released wall's centre line and stops half that wall's width
    // before it. From an anchor at x = 0 to a wall crossed at x = 100 that is 6 thick, the end
    // becomes x = 97. If the lines are parallel, the end stays where the pointer left it.
    const float* a = gWall.releaseEdge[0]->point;
    const float* b = gWall.releaseEdge[1]->point;
    float x = kNoIntersection, z = kNoIntersection;
    IntersectLinesRounded(gAnchorPoint[0], gAnchorPoint[2], input[0], input[2], a[0], a[2], b[0],
                          b[2], &x, &z);
    if (x == kNoIntersection && z == kNoIntersection) return;
    const DesignSettings* settings = gCurrentDesign->settings;
    const float thickness = DesignToPageLength(gWall.releaseEdgeWall->lineWidth, settings, 0);
    float length = 0.0f;
    const float angle = DistanceAndAngle(gAnchorPoint[0], gAnchorPoint[2], x, z, &length);
    float du = 0.0f, dv = 0.0f;
    PolarOffset(angle, length - thickness / 2.0f, &du, &dv);
    end[0] = gAnchorPoint[0] + du;
    end[2] = gAnchorPoint[2] + dv;
}

// Joins two different walls: the press end S of A and the release end R of
// B get a new edge between them. A new point of A at R is merged with R by
// the join, which keeps every edge's values and the attachments of both;
// when both ends are first points or both last points, B is the wall taken
// in reverse order. The new piece's edge starts at the default elevation.
DesignObject* JoinDifferentWalls(DesignObject* a, ObjectSegment* s, DesignObject* b,
                                 ObjectSegment* r, int16_t tool)
{
    // Read before ExtendWall runs: adding a point at the head gives s a previous point, and the
    // test would then answer differently.
    const bool pressFirst = !s->prev, releaseFirst = !r->prev;
    ObjectSegment* added = ExtendWall(a, s, r->point, pressFirst, tool);
    if (!added) return a;
    // When s was the last point, the new edge starts at s and would use the elevation stored
    // there. When s was the first point, the added point starts the edge and already has elevation
    // 0.
    if (!pressFirst) s->baseElevation = 0.0f;
    // The join frees a wall and a point, so the last hit is cleared first and cannot go on naming
    // them.
    gHitRecord = HitRecord();
    // JoinWalls reverses its first wall when the two points are both first or both last. Passing B
    // first keeps A's order. The surviving wall can be A or B, depending on the ends, so callers
    // use the returned pointer.
    if (pressFirst == releaseFirst) return JoinWalls(b, r, a, added);
    return JoinWalls(a, added, b, r);
}

// The release of a straight wall gesture: the case by what the press and
// the release met; the resulting wall, and whether it is a new piece.
DesignObject* CompleteWall(int16_t tool, float* p, bool* joinedOrExtended)
{
    *joinedOrExtended = false;
    float end[3] = { p[0], p[1], p[2] };
    // Only for a piece running from one wall's side to another's. The end of an extension is
    // fitted by AdjustWallEndAtJoin further down.
    if (gWall.pressEdgeWall && gWall.releaseEdgeWall) EndAtReleasedFace(end, p);
    DesignObject* a = gWall.pressWall;
    ObjectSegment* s = gWall.pressEnd;
    DesignObject* b = gWall.releaseWall;
    ObjectSegment* r = gWall.releaseEnd;

    if (a && b) {
        *joinedOrExtended = true;
        // The two ends differ here, since the release refuses the pressed one. No point is added:
        // the closed flag alone makes the edge from the last point back to the first.
        if (a == b) {
            // A wall of two points would close onto itself: nothing is made.
            if (CountOutlinePoints(a) <= 2) return nullptr;
            StraightJoin(r, s->point, p, false);
            a->closed = 1;
            RebuildWall(a);
            FitWallAttachments(a);
            InvalidatePlanView();
            return a;
        }
        StraightJoin(r, s->point, p, true);
        return JoinDifferentWalls(a, s, b, r, tool);
    }
    if (a) {
        *joinedOrExtended = true;
        // Whether the new point goes to the head or the tail follows from which neighbour s lacks.
        // If no point could be made, the wall is returned unextended and the piece pointers stay
        // null, so no length is asked for.
        ObjectSegment* added = ExtendWall(a, s, end, !s->prev, tool);
        if (added) AdjustWallEndAtJoin(a, s, added, gCurrentDesign->workingFloor);
        gWall.pieceFixed = added ? s : nullptr;
        gWall.pieceMoved = added;
        RebuildWall(a);
        return a;
    }
    // Drawn from elsewhere into an open wall's end: the existing wall is extended backwards from
    // that end to the anchor, and no second wall is made. The end is straightened first, so the
    // new edge starts from its final position.
    if (b) {
        *joinedOrExtended = true;
        StraightJoin(r, gAnchorPoint, p, false);
        ObjectSegment* added = ExtendWall(b, r, gAnchorPoint, !r->prev, tool);
        if (added) AdjustWallEndAtJoin(b, r, added, gCurrentDesign->workingFloor);
        gWall.pieceFixed = added ? r : nullptr;
        gWall.pieceMoved = added;
        RebuildWall(b);
        return b;
    }
    DesignObject* wall = CreateStraightWall(tool, gAnchorPoint, end);
    if (!wall) return nullptr;
    RebuildWall(wall);
    gWall.pieceFixed = wall->firstSegment;
    gWall.pieceMoved = wall->firstSegment ? wall->firstSegment->next : nullptr;
    gToolInput.pendingObject = wall;
    gToolInput.pendingObjectFlag = 1;
    InvalidatePlanView();
    if (gWall.pressEdgeWall) {
        // A wall started from a wall's side joins an open wall whose end
        // lies at its start.
        DesignObject* other = nullptr;
        ObjectSegment* otherEnd = nullptr;
        // A separate record, so that the search does not disturb gHitRecord. It needs view
        // coordinates, hence the transform of the anchor.
        HitRecord probe = {};
        float vx = gAnchorPoint[0], vy = gAnchorPoint[1], vz = gAnchorPoint[2];
        TransformPointToView(&vx, &vy, &vz, gViewTiltCos, gViewTiltSin, gViewTurnCos,
                             gViewTurnSin, gViewEye[0], gViewEye[1], gViewEye[2], 1);
        probe.x = (int32_t)std::lround(vx);
        probe.y = (int32_t)std::lround(vy);
        DesignSettings* settings = gCurrentDesign->settings;
        const int16_t tolerance = settings->pickTolerance;
        // The setting is borrowed for this search and put back right after the loop. Leave the
        // loop with break and not with return, or the widened tolerance would stay in the user's
        // settings.
        settings->pickTolerance = (int16_t)ZoomInt(20);
        const int16_t walls[] = { kKindWall };
        for (DesignObject* o = gCurrentDesign->workingFloor->firstObject; o; o = o->next) {
            // The new wall is passed over because its own first point lies exactly at the probed
            // place.
            if (o == wall || !IsOpenWall(o)) continue;
            probe.pointHit = probe.edgeHit = 0;
            probe.segmentA = probe.segmentB = nullptr;
            if (HitTestObject(o, &probe, 0, walls, 1) && probe.pointHit
                && IsEndPoint(o, probe.segmentA)) {
                other = o;
                otherEnd = probe.segmentA;
                break;
            }
        }
        settings->pickTolerance = tolerance;
        if (other) {
            // The far end is fitted here because null is returned below, and EndWallGesture then
            // skips its own fitting step.
            AdjustWallEndAtJoin(wall, wall->firstSegment, wall->firstSegment->next,
                                gCurrentDesign->workingFloor);
            RebuildWall(wall);
            // The new wall joins by its first point, and in that position JoinWalls absorbs and
            // frees it whichever end the other wall offers. Every pointer to it or its points
            // therefore has to be dropped beforehand: the pending object, the hit record and the
            // piece points.
            gToolInput.pendingObject = nullptr;
            gToolInput.pendingObjectFlag = 0;
            gHitRecord = HitRecord();
            gWall.pieceFixed = gWall.pieceMoved = nullptr;
            JoinWalls(wall, wall->firstSegment, other, otherEnd);
            *joinedOrExtended = true;
            return nullptr;
        }
    }
    return wall;
}

// Compares addresses and never reads through point, so it can be asked about a point that may
// already have been freed.
bool IsPointOf(const DesignObject* wall, const ObjectSegment* point)
{
    for (const ObjectSegment* s = wall->firstSegment; s; s = s->next)
        if (s == point) return true;
    return false;
}

// The exterior and interior length tools ask for the exact length of the
// piece just drawn; the typed length moves its new point along the piece.
void AskPieceLength(DesignObject* wall)
{
    ObjectSegment* moved = gWall.pieceMoved;
    // Ends quietly when the gesture made no piece or the new point is no longer in the wall.
    if (!moved || !IsPointOf(wall, moved)) return;
    ObjectSegment* fixed = gWall.pieceFixed;
    // A straight extension loses its old end point to the collinear
    // cleanup: the piece then runs from the new point's neighbour.
    if (!fixed || !IsPointOf(wall, fixed)) fixed = moved->prev ? moved->prev : moved->next;
    if (!fixed) return;
    DesignSettings* settings = gCurrentDesign->settings;
    if (settings->CrosshairCursor) SetCursorShown(true);
    // Only a true result leads to a rebuild, and the attachments are fitted after it, against the
    // wall's new geometry.
    if (gElementHooks.showCustomWallLengthDialog(fixed, moved, settings)) {
        RebuildWall(wall);
        FitWallAttachments(wall);
        InvalidatePlanView();
    }
}

// The hit test finds an object by its stored bounds first: every wall of
// the floor that a gesture made, moved, joined or merged gets them again.
void UpdateWallBoundsOnFloor(FloorLayer* floor)
{
    if (!floor) return;
    for (DesignObject* o = floor->firstObject; o; o = o->next)
        if (o->kind == kKindWall) UpdateObjectBounds(o);
}

// Runs after every release, also when the drag was too short or the wall is null, because the
// cursor, the snap flag and gWall have to be restored in those cases too.
void EndWallGesture(int16_t tool, DesignObject* wall, bool joinedOrExtended)
{
    FreeCrossings();
    if (wall && wall->kind == kKindWall) {
        // Only a separate new piece has its start fitted here, with the second point as the inner
        // one. Extensions have already fitted their new end, and joined ends must stay where they
        // met.
        if (CountOutlinePoints(wall) >= 2 && !joinedOrExtended) {
            AdjustWallEndAtJoin(wall, wall->firstSegment, wall->firstSegment->next,
                                gCurrentDesign->workingFloor);
            RebuildWall(wall);
        }
        // Has to run before the length is asked for: it can free the piece's old end point, and
        // AskPieceLength then measures from the neighbour that is left.
        RemoveCollinearWallPoints(wall);
        if (tool == kExteriorLengthTool || tool == kInteriorLengthTool) AskPieceLength(wall);
        wall->faceFlag = 0;
        RefreshObject3D(wall);
        SetObjectSelected(wall, 2, 0);
    }
    // Outside the null check on purpose: a piece that joined at its start comes back as null
    // although a wall on the floor has changed.
    UpdateWallBoundsOnFloor(gCurrentDesign->workingFloor);
    RemeasureWallDimensionsOnFloor(gCurrentDesign->workingFloor);
    EndPlanGesture();
    if (gWall.savedCursor) SetCursor(gWall.savedCursor);
    gToolInput.snapSuppress = 0;
    memset(&gWall, 0, sizeof gWall);
}

}  // namespace

// ---- the straight wall tools ---------------------------------------------------

void WallToolHandler(int, int, float x, float y, float z, int16_t phase)
{
    if (!gCurrentDesign || !gCurrentDesign->settings) return;
    const int16_t tool = gCurrentTool;
    float p[3] = { x, y, z };
    if (phase == 1) PressWallTool(p);
    // Runs before the anchor and the preview are worked out, because it may move p onto a wall
    // end.
    if (phase == 3) ReleaseHitWallTool(p);
    // Repeated on every call, so the anchor slides along the pressed face with the pointer and the
    // piece stays square to it.
    if (gWall.pressEdgeWall && gWall.pressEdge[0] && gWall.pressEdge[1])
        PlaceAnchorOnPressedFace(p);

    HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr;
    if (dc) {
        if (gWall.pressEdgeWall) DrawPerpendicularDistances(dc, p);
        float length = 0.0f;
        DistanceAndAngle(gAnchorPoint[0], gAnchorPoint[2], p[0], p[2], &length);
        ShowLengthReadout(PageToDesignLength(length, gCurrentDesign->settings, 0));
        const uint8_t side = gWall.pressEnd && gWall.pressEnd->dimensionFlipped != 0 ? 0 : 1;
        DrawWallPreviewBand(dc, gAnchorPoint[0], gAnchorPoint[2], p[0], p[2], gWall.thickness,
                            side);
        ReleaseDC(gPlanWindow, dc);
    }
    if (phase != 3) return;

    DesignObject* wall = nullptr;
    bool joinedOrExtended = false;
    const float dragged = std::hypot(gReleasePoint[0] - gAnchorPoint[0],
                                     gReleasePoint[2] - gAnchorPoint[2]);
    // Measured to gReleasePoint, which may have been moved onto a wall end, and not to the raw
    // pointer.
    if (!(dragged < kShortestPiece)) wall = CompleteWall(tool, p, &joinedOrExtended);
    EndWallGesture(tool, wall, joinedOrExtended);
}

// ---- the curved wall tool ------------------------------------------------------

namespace {

// In degrees, in either direction. A smaller sweep makes no wall.
const float kLeastSweep = 5.0f;
const float kLeastAngleStep = 5.0f;
const float kMostAngleStep = 90.0f;
// Room for the arc's points in each of the three arrays. The smallest step of 5 degrees needs 74
// of them for a full circle, so lowering kLeastAngleStep means checking this too.
const int32_t kMostArcPoints = 400;

// The design's angle step of the curved wall, held to what the settings
// dialog allows: a step of 0 would make no wall and a tiny one millions of
// points.
float CurvedWallStep()
{
    const float step = gCurrentDesign->settings->curvedWallAngleStep;
    // Written as a negated comparison so that a value that is not a number also falls back to the
    // least step.
    if (!(step >= kLeastAngleStep)) return kLeastAngleStep;
    if (step > kMostAngleStep) return kMostAngleStep;
    return step;
}

// The circle whose diameter runs from the anchor to p: its centre and radius.
void CurvedWallCircle(const float* p, float* centre, float* radius)
{
    // A drag from (0, 0) to (200, 0) gives the centre (100, 0) and the radius 100, so both the
    // anchor and p lie on the circle.
    float length = 0.0f;
    const float angle = DistanceAndAngle(gAnchorPoint[0], gAnchorPoint[2], p[0], p[2], &length);
    *radius = length / 2.0f;
    float du = 0.0f, dv = 0.0f;
    PolarOffset(angle, *radius, &du, &dv);
    centre[0] = gAnchorPoint[0] + du;
    centre[1] = gAnchorPoint[2] + dv;
}

void DrawCurvedWallCircle(HDC dc, const float* p)
{
    float centre[2], radius = 0.0f;
    CurvedWallCircle(p, centre, &radius);
    ShapeRect shape = {};
    RECT window = {};
    SetShapeRectFromCorners(centre[0], centre[1], centre[0] + radius, centre[1] + radius, &shape,
                            &window, 0, 1);
    int32_t count = 0;
    // No point arrays are passed, since the preview needs only the drawn circle. The release makes
    // the same kind of call with arrays to get the points.
    ShapeToPointArrays(dc, &shape, 0.0f, 360.0f, 2, gAnchorPoint[1], nullptr, nullptr, nullptr, 1,
                       &count, 0, CurvedWallStep());
    float x1 = gAnchorPoint[0], y1 = gAnchorPoint[1], z1 = gAnchorPoint[2];
    float x2 = p[0], y2 = gAnchorPoint[1], z2 = p[2];
    ProjectSegmentToView(&x1, &y1, &z1, &x2, &y2, &z2, gViewPerspective);
    MoveToEx(dc, (int)std::lround(x1), (int)std::lround(y1), nullptr);
    LineTo(dc, (int)std::lround(x2), (int)std::lround(y2));
    DrawDimensionLine(dc, gAnchorPoint[0], gAnchorPoint[2], p[0], p[2], gAnchorPoint[0],
                      gAnchorPoint[2], p[0], p[2], 1, 0.0f, 1, 0, 0.0f, 0, nullptr);
}

// The sweep picked after the release: the band follows the pointer until a
// left press takes it.
float PickCurvedWallSweep(const float* centre, float radius, const float* start)
{
    // Centre and start are rounded before the start angle is taken, so the angle matches the
    // whole-unit points the band is drawn with.
    const int cu = (int)std::lround(centre[0]), cv = (int)std::lround(centre[1]);
    const int su = (int)std::lround(start[0]), sv = (int)std::lround(start[2]);
    float length = 0.0f;
    const float a0 = DistanceAndAngle((float)cu, (float)cv, (float)su, (float)sv, &length);
    int pu = su, pv = sv;
    float sweep = DrawArcRubberBand(cu, cv, su, sv, pu, pv, a0, radius, kCurvedWallTool);
    FollowPointerUntilLeftPress([&](const float* q, POINT cursor) {
        // Repeats the previous band with unchanged arguments before pu and pv move on, so the
        // calls come in pairs; the call after the loop completes the last pair. The scrolling sits
        // between the two, while no new band has been drawn yet.
        DrawArcRubberBand(cu, cv, su, sv, pu, pv, a0, radius, kCurvedWallTool);
        if (gPlanWindow) {
            HDC dc = GetDC(gPlanWindow);
            const int mode = dc ? SetROP2(dc, R2_COPYPEN) : R2_COPYPEN;
            AutoScrollPlanView(gPlanWindow, cursor.x, cursor.y);
            if (dc) {
                SetROP2(dc, mode);
                ReleaseDC(gPlanWindow, dc);
            }
        }
        // Read before the new band is drawn, so that a key change without pointer movement is
        // taken into account.
        ReadModifierKeys();
        pu = (int)std::lround(q[0]);
        pv = (int)std::lround(q[2]);
        sweep = DrawArcRubberBand(cu, cv, su, sv, pu, pv, a0, radius, kCurvedWallTool);
    });
    DrawArcRubberBand(cu, cv, su, sv, pu, pv, a0, radius, kCurvedWallTool);
    return sweep;
}

// The curved wall's fields on the polyline made from the arc's points.
void MakeCurvedWall(DesignObject* wall)
{
    DesignSettings* settings = gCurrentDesign->settings;
    FloorLayer* floor = gCurrentDesign->workingFloor;
    const float height = floor ? floor->height : kDefaultFloorHeight;
    wall->kind = kKindWall;
    wall->closed = 0;
    wall->lineWidth = settings->wallThickness;
    for (int i = 0; i < 3; i++) {
        wall->penColor[i] = settings->wallColor[i];
        wall->fillColor[i] = settings->doorColor[i];
    }
    wall->dims[0] = settings->studSpacing;
    wall->dims[1] = kFlooringThickness;
    wall->dims[2] = kFootingWidth;
    wall->secondColor[0] = 1;
    wall->subkind = 0;
    wall->planMask = 2;
    GiveNewWallMaterials(wall);
    wall->rotation = height;
    int16_t side = 0;
    // Gives the points the dimension sides 0, 1, 0, 1 and so on from the first point.
    for (ObjectSegment* s = wall->firstSegment; s; s = s->next, side = side ? 0 : 1) {
        GiveDefaultEdgeValues(s, height, side);
        // Must follow GiveDefaultEdgeValues, which sets the flags to 0.
        s->segmentFlags = 3;
        // Only points with neighbours on both sides are marked; the two ends keep their kind.
        if (s->prev && s->next) s->kind = kSegmentFlattened;
        memset(s->inTangent, 0, sizeof s->inTangent);
        memset(s->outTangent, 0, sizeof s->outTangent);
    }
}

}  // namespace

// A nested message loop that returns only on a left press or on quitting. The press itself does
// not call follow, so the caller keeps what the last move gave it. The callback gets the input
// point rounded to whole units and the cursor it came from.
void FollowPointerUntilLeftPress(const std::function<void(const float*, POINT)>& follow)
{
    // A position no cursor has, so that the first pass calls follow even if the pointer has not
    // moved.
    POINT last = { LONG_MIN, LONG_MIN };
    for (;;) {
        MSG message = {};
        const bool pending = IsButtonOrKeyPending(&message);
        if (pending && message.message == WM_LBUTTONDOWN) return;
        // The quit message is posted again because this loop has consumed it and the outer loop
        // still needs to see it.
        if (message.message == WM_QUIT) {
            PostQuitMessage((int)message.wParam);
            return;
        }
        POINT cursor = { 0, 0 };
        CursorInPlanUnits(&cursor);
        const bool keys = ModifierKeysChanged();
        if (cursor.x == last.x && cursor.y == last.y && !keys) {
            // Waits up to 10 ms for input, so an idle pointer does not keep the processor busy.
            // With a message pending the loop goes round at once.
            if (!pending) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            continue;
        }
        last = cursor;
        float q[3] = { 0.0f, 0.0f, 0.0f };
        ComputeInputPoint(cursor.x, cursor.y, &q[0], &q[1], &q[2], 1, nullptr, 1);
        q[0] = std::round(q[0]);
        q[2] = std::round(q[2]);
        follow(q, cursor);
    }
}

void CurvedWallToolHandler(int, int, float x, float y, float z, int16_t phase)
{
    if (!gCurrentDesign || !gCurrentDesign->settings) return;
    DesignSettings* settings = gCurrentDesign->settings;
    if (phase == 1) {
        const HitRecord& hit = gHitRecord;
        if (hit.hit && hit.pointHit && hit.segmentA && IsOpenWall(hit.object))
            memcpy(gAnchorPoint, hit.segmentA->point, sizeof gAnchorPoint);
    }
    const float p[3] = { x, y, z };
    if (HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr) {
        DrawCurvedWallCircle(dc, p);
        ReleaseDC(gPlanWindow, dc);
    }
    if (phase != 3) return;

    if (settings->CrosshairCursor) SetCursorShown(true);
    float centre[2], radius = 0.0f;
    CurvedWallCircle(p, centre, &radius);
    // Blocks here until the user presses again. The release of the drag has fixed only the circle.
    const float sweep = PickCurvedWallSweep(centre, radius, p);
    FloorLayer* floor = gCurrentDesign->workingFloor;
    // Compared in whole units: 9.6 and 10.4 both round to 10 and count as the same place.
    const bool moved = std::lround(gAnchorPoint[0]) != std::lround(gReleasePoint[0])
                       || std::lround(gAnchorPoint[1]) != std::lround(gReleasePoint[1])
                       || std::lround(gAnchorPoint[2]) != std::lround(gReleasePoint[2]);
    HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr;
    if (std::fabs(sweep) >= kLeastSweep && floor && moved && dc) {
        float length = 0.0f;
        const float start = DistanceAndAngle(centre[0], centre[1], p[0], p[2], &length)
                            * (float)kDegreesPerRadian;
        ShapeRect shape = {};
        RECT window = {};
        SetShapeRectFromCorners(centre[0], centre[1], centre[0] + radius, centre[1] + radius,
                                &shape, &window, 0, 1);
        float* points = (float*)calloc((size_t)kMostArcPoints * 3, sizeof(float));
        float* in = (float*)calloc((size_t)kMostArcPoints * 3, sizeof(float));
        float* out = (float*)calloc((size_t)kMostArcPoints * 3, sizeof(float));
        int32_t count = 0;
        // Sized for the whole circle at the smallest step: 360 / 5 + 2.
        if (points && in && out)
            ShapeToPointArrays(dc, &shape, start, sweep, 2, gAnchorPoint[1], points, in, out, 0,
                               &count, 0, CurvedWallStep());
        // Also covers a failed allocation: the count is then still 0, no wall is made, and the
        // frees below accept null.
        if (count >= 2 && count <= kMostArcPoints) {
            // An open wall has nothing before its first point or after its last, so those two
            // tangents are cleared. With 10 points the last one starts at index 27.
            memset(in, 0, 3 * sizeof(float));
            memset(&out[3 * (count - 1)], 0, 3 * sizeof(float));
            DesignObject* wall = CreateOpenPolyline(points, nullptr, in, out, nullptr, nullptr,
                                                    count, floor, 1);
            if (wall) {
                MakeCurvedWall(wall);
                RebuildWall(wall);
                wall->faceFlag = 0;
                // May free the curved wall by merging it into another one, so from here on only
                // the returned wall is used.
                DesignObject* result = JoinWallAtEnd(wall, wall->firstSegment);
                if (result && !result->closed && result->kind == kKindWall)
                    result = JoinWallAtEnd(result, LastOutlinePoint(result));
                if (result) RefreshObject3D(result);
                UpdateWallBoundsOnFloor(floor);
            }
        }
        free(points);
        free(in);
        free(out);
    }
    if (dc) ReleaseDC(gPlanWindow, dc);
    EndPlanGesture();
    InvalidatePlanView();
}

// ---- crossings of guide lines with the walls -----------------------------------

float* CollectWallIntersections(float startX, float startZ, float endX, float endZ,
                                ObjectSegment* excludedA, ObjectSegment* excludedB,
                                int32_t* count)
{
    // The count is zeroed before any early return, so a caller that gets null also reads 0. A
    // returned array belongs to the caller, who must free it, even when the count is 0.
    if (count) *count = 0;
    if (!gCurrentDesign || !gCurrentDesign->workingFloor || !count) return nullptr;
    float* points = (float*)calloc((size_t)kMostCrossings * 2, sizeof(float));
    if (!points) return nullptr;
    int32_t n = 0;
    auto edge = [&](const ObjectSegment* p, const ObjectSegment* q) {
        // The excluded edge is recognised in either direction, so callers need not know the order
        // of its two points.
        if ((p == excludedA && q == excludedB) || (p == excludedB && q == excludedA)) return;
        float x = kNoIntersection, z = kNoIntersection;
        IntersectLinesRounded(startX, startZ, endX, endZ, p->point[0], p->point[2], q->point[0],
                              q->point[2], &x, &z);
        if (!(x < 30000.0f && z < 30000.0f)) return;
        // One unit of slack on each side lets edges parallel to an axis pass the strict test: an
        // edge lying wholly at z = 100 accepts 99 to 101, where without the slack its range would
        // be empty. A guide through a shared corner can be recorded by both edges.
        const float minX = std::fmin(p->point[0], q->point[0]) - 1.0f;
        const float maxX = std::fmax(p->point[0], q->point[0]) + 1.0f;
        const float minZ = std::fmin(p->point[2], q->point[2]) - 1.0f;
        const float maxZ = std::fmax(p->point[2], q->point[2]) + 1.0f;
        if (!(x > minX && x < maxX && z > minZ && z < maxZ)) return;
        if (n >= kMostCrossings) return;
        points[2 * n] = x;
        points[2 * n + 1] = z;
        n++;
    };
    for (DesignObject* wall = gCurrentDesign->workingFloor->firstObject; wall; wall = wall->next) {
        if (wall->kind != kKindWall) continue;
        ObjectSegment* s = wall->firstSegment;
        for (; s && s->next; s = s->next) edge(s, s->next);
        // The loop above leaves s on the last point, which is where the closing edge starts. A
        // wall of one point has no such edge.
        if (wall->closed && s && s != wall->firstSegment) edge(s, wall->firstSegment);
    }
    *count = n;
    return points;
}

void NearestWallIntersection(const float* crossings, float startX, float startZ, float endX,
                             float endZ, float* aheadX, float* aheadZ, float* behindX,
                             float* behindZ, int32_t count)
{
    // On invalid input the outputs are left untouched; otherwise they start as kNoIntersection and
    // keep it for a direction without a crossing.
    if (!crossings || count <= 0 || !gCurrentDesign || !aheadX || !aheadZ || !behindX
        || !behindZ)
        return;
    *aheadX = *aheadZ = *behindX = *behindZ = kNoIntersection;
    float length = 0.0f;
    const float a = DistanceAndAngle(startX, startZ, endX, endZ, &length);
    float du = 0.0f, dv = 0.0f;
    // Two probes, 5 units ahead of the start and 5 behind, decide the side of a crossing. With the
    // start at (0, 0) and the direction along x, they lie at (5, 0) and (-5, 0). A crossing at
    // (30, 0) is 25 and 35 away and so lies ahead; one at (-12, 0) is 17 and 7 away and lies
    // behind.
    PolarOffset(a, 5.0f, &du, &dv);
    const float fx = startX + du, fz = startZ + dv;
    const float kx = startX - du, kz = startZ - dv;
    float bestAhead = 0.0f, bestBehind = 0.0f;
    bool haveAhead = false, haveBehind = false;
    for (int32_t i = 0; i < count; i++) {
        const float x = crossings[2 * i], z = crossings[2 * i + 1];
        const float toK = std::hypot(x - kx, z - kz), toF = std::hypot(x - fx, z - fz);
        // A crossing exactly at the start is equally far from both probes and counts as behind.
        if (toK <= toF) {
            if (!haveBehind || toK < bestBehind) {
                bestBehind = toK;
                *behindX = x;
                *behindZ = z;
                haveBehind = true;
            }
        } else if (!haveAhead || toF < bestAhead) {
            bestAhead = toF;
            *aheadX = x;
            *aheadZ = z;
            haveAhead = true;
        }
    }
}

// ---- points that do not turn a wall --------------------------------------------

void RepointAttachmentsAtRemovedPoint(DesignObject* wall, ObjectSegment* removed,
                                      ObjectSegment* previous, ObjectSegment* next)
{
    if (!wall || !removed) return;
    for (DesignObject* child = wall->firstChild; child; child = child->next) {
        DoorWindowType* placement = AttachmentPlacementOf(child);
        if (!placement) continue;
        // With points A, B and C and B removed, a door on A-B changes its end to C and one on B-C
        // changes its start to A, so both now lie on A-C. Their offsets are not adjusted here;
        // RemoveCollinearWallPoints fits the attachments afterwards.
        if (placement->startSegment == removed) placement->startSegment = previous;
        if (placement->endSegment == removed) placement->endSegment = next;
    }
}

namespace {

// A direction in whole degrees brought into (-180, 180].
double SignedDegrees(const ObjectSegment* from, const ObjectSegment* to)
{
    float length = 0.0f;
    double d = DistanceAndAngle(from->point[0], from->point[2], to->point[0], to->point[2],
                                &length)
               * kDegreesPerRadian;
    while (d > 180.0) d -= 360.0;
    while (d <= -180.0) d += 360.0;
    // So 270 becomes -90, and -180 becomes 180. The fraction is kept; the caller rounds the
    // difference of two directions, not the directions themselves.
    return d;
}

// Rounds by adding a half and cutting off, so 44.6 gives 45. The result is not wrapped and serves
// only to test two directions for equality.
int WholeDegrees(const ObjectSegment* from, const ObjectSegment* to)
{
    float length = 0.0f;
    const double d = DistanceAndAngle(from->point[0], from->point[2], to->point[0],
                                      to->point[2], &length)
                     * kDegreesPerRadian;
    return (int)(d + 0.5);
}

// Attachments and the last hit are moved off the point before it is freed, since both hold plain
// pointers to it. The count is taken again once it has left the list.
void RemovePoint(DesignObject* wall, ObjectSegment* s, ObjectSegment* previous,
                 ObjectSegment* next)
{
    RepointAttachmentsAtRemovedPoint(wall, s, previous, next);
    if (gHitRecord.segmentA == s) gHitRecord.segmentA = nullptr;
    if (gHitRecord.segmentB == s) gHitRecord.segmentB = nullptr;
    FreeObjectSegment(wall, s);
    wall->segmentCount = CountOutlinePoints(wall);
}

}  // namespace

void RemoveCollinearWallPoints(DesignObject* wall)
{
    if (!wall || wall->kind != kKindWall || CountOutlinePoints(wall) <= 2) return;
    bool removed = false;
    ObjectSegment* previous = wall->firstSegment;
    // Looks at a middle point between two neighbours, so the first and last points are never
    // candidates in this loop. After a removal, previous stays where it is and its new neighbour
    // is tested against it; a run of straight points thus shrinks one by one.
    while (previous && previous->next && previous->next->next) {
        ObjectSegment* s = previous->next;
        ObjectSegment* next = s->next;
        // Points of this kind are kept whatever the angle, here and in the closed-wall checks
        // below.
        if (s->kind != kSegmentKind10) {
            // The rounded turn must be below 2, so directions of 89.4 and 90.6 degrees give 1 and
            // the point goes, while a turn of 2 degrees stays. A difference of 179 to 181, as
            // between 0 and 180, is a wall doubling straight back on itself, and that point goes
            // too.
            const int d = (int)(std::fabs(SignedDegrees(previous, s) - SignedDegrees(s, next))
                                + 0.5);
            if (d < 2 || (d > 178 && d < 182)) {
                RemovePoint(wall, s, previous, next);
                removed = true;
                continue;
            }
        }
        previous = s;
    }
    // In a closed wall the first and last points are corners as well, with the closing edge as one
    // of their sides, and the loop above did not test them.
    if (wall->closed && CountOutlinePoints(wall) > 2) {
        ObjectSegment* last = LastOutlinePoint(wall);
        ObjectSegment* first = wall->firstSegment;
        if (last && last->prev && last->kind != kSegmentKind10
            && WholeDegrees(last->prev, last) == WholeDegrees(last, first)) {
            RemovePoint(wall, last, last->prev, first);
            removed = true;
        }
        // Fetched again because the previous step may have freed the last point. The count is
        // checked again too, so that two points always remain.
        last = LastOutlinePoint(wall);
        first = wall->firstSegment;
        if (CountOutlinePoints(wall) > 2 && first && first->next && last
            && first->kind != kSegmentKind10
            && WholeDegrees(last, first) == WholeDegrees(first, first->next)) {
            RemovePoint(wall, first, last, first->next);
            removed = true;
        }
    }
    // The rebuild waits until the removals are over and runs once, and not at all if the wall was
    // left as it was.
    if (removed) {
        RebuildWall(wall);
        FitWallAttachments(wall);
        InvalidatePlanView();
    }
}

// Makes a separate two-point wall on the working floor from copies of two points, leaving the
// source as it is. Line width, style, fill pattern, accents and scales are taken over; the main
// material and the attachments are not. Returns null when the source is no wall, a point is
// missing, there is no working floor or an allocation fails.
DesignObject* CreateWallFromSegments(const DesignObject* source, const ObjectSegment* first,
                                     const ObjectSegment* second)
{
    if (!source || source->kind != kKindWall || !first || !second || !gCurrentDesign) return nullptr;
    FloorLayer* floor = gCurrentDesign->workingFloor;
    if (!floor) return nullptr;
    static const uint16_t kNoColour[3] = { 0, 0, 0 };
    DesignObject* wall = CreateDesignObject(kKindWall, 0, 1, kNoColour, kNoColour,
                                            source->lineWidth, source->lineStyle,
                                            source->fillPattern, nullptr, nullptr, nullptr,
                                            nullptr, floor, nullptr);
    if (!wall) return nullptr;
    for (const ObjectSegment* from : { first, second }) {
        ObjectSegment* s = CopySegmentFields(from, wall, 0.0f, 0.0f, from->selected);
        if (!s) {
            FreeDesignObject(wall);
            return nullptr;
        }
        AppendSegment(s, wall);
    }
    wall->segmentCount = 2;
    wall->material2 = source->material2;
    wall->material3 = source->material3;
    wall->material4 = source->material4;
    wall->material5 = source->material5;
    memcpy(wall->color2, source->color2, sizeof wall->color2);
    memcpy(wall->color3, source->color3, sizeof wall->color3);
    memcpy(wall->color4, source->color4, sizeof wall->color4);
    memcpy(wall->color5, source->color5, sizeof wall->color5);
    memcpy(wall->percent, source->percent, sizeof wall->percent);
    AddObjectToLayer(wall, floor);
    return wall;
}
