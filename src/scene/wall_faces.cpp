// Wall faces: the plain side panels of a wall's outline object become the
// finished faces of the wall's sides, with their materials, openings, trims
// and top profiles; end caps and seams take the height of their segment, and
// joints between unequal segments are closed with grey infill.
#include "scene/scene.h"
#include "model/model.h"
#include "model/kind_records.h"

#include <cstdlib>
#include <initializer_list>

namespace {

const uint16_t kInfillGrey[3] = { 0xE0E0, 0xE0E0, 0xE0E0 };
const uint16_t kSteelFramingColour[3] = { 0xD8D8, 0xE4E4, 0xF0F0 };
const uint16_t kWhite[3] = { 0xFFFF, 0xFFFF, 0xFFFF };
// Applied to both material sets when the framing phase is on but no framing material is set; the
// colour is then kWhite.
const int32_t kFramingPanelTexture = 2202;

// The segment `steps` points on from `first`; with `wrap` the chain runs
// round from its end to its start. Null when an unwrapped walk runs out.
ObjectSegment* WalkChain(ObjectSegment* first, int32_t steps, bool wrap)
{
    // Zero steps give `first` itself. On a chain of three, four wrapped steps end on the second
    // segment, while an unwrapped walk is null from the third step on.
    ObjectSegment* s = first;
    for (int32_t i = 0; i < steps && s; i++) s = s->next ? s->next : (wrap ? first : nullptr);
    return s;
}

int32_t ChainLength(const ObjectSegment* s)
{
    // Relies on the last segment's next being null. That holds for closed walls too: closure is a
    // flag on the object, not a link back to the start.
    int32_t n = 0;
    for (; s; s = s->next) n++;
    return n;
}

ObjectSegment* LastPoint(ObjectSegment* first)
{
    while (first && first->next) first = first->next;
    return first;
}

// The face's side: what the panel is on the wall.
enum FaceRole { kFirstSide, kSecondSide, kEndCap, kSeam };

// The side's material set, or the framing look of a shaped face.
void SetSideMaterials(SurfaceGroup* group, ObjectSegment* point, bool firstSide)
{
    // The face's own side goes into secondSet and the opposite side into firstSet. Besides the
    // values, the group keeps addresses inside the point, so the point must outlive the group or
    // the links must be reset.
    SurfaceMaterialSet* front = &group->secondSet;
    SurfaceMaterialSet* back = &group->firstSet;
    struct Side {
        int32_t* material;
        int16_t* repeats;
        uint16_t* colour;
    } a = { &point->materialA, point->percentA, (uint16_t*)point->colorA },
      b = { &point->materialB, point->percentB, (uint16_t*)point->colorB };
    const Side& own = firstSide ? a : b;
    const Side& other = firstSide ? b : a;
    auto set = [](SurfaceMaterialSet* s, const Side& side) {
        s->material = *side.material;
        s->repeat[0] = side.repeats[0];
        s->repeat[1] = side.repeats[1];
        s->materialLink = side.material;
        s->repeatLink = side.repeats;
        s->colorLink = side.colour;
    };
    set(front, own);
    set(back, other);
    group->trimRecordLink = firstSide ? &point->sideA : &point->sideB;
    group->wallPointLink = point;

    const DesignSettings* settings = CurrentDesignSettings();
    // The framing phase overrides what was just set. GenerateWallFace returns early in this phase
    // for segments with top style 0, so only shaped ones get here from it.
    if (!settings || !settings->framingPhase) return;
    for (SurfaceMaterialSet* s : { front, back }) {
        if (settings->framingMaterial) {
            s->material = 0;
            s->materialLink = nullptr;
            s->repeatLink = nullptr;
            s->colorLink = nullptr;
        } else {
            s->material = kFramingPanelTexture;
            s->repeat[0] = s->repeat[1] = 100;
        }
    }
    const uint16_t* colour = settings->framingMaterial ? kSteelFramingColour : kWhite;
    for (int i = 0; i < 3; i++) group->colorA[i] = group->colorB[i] = colour[i];
}

void BuildOpenings(DesignObject* wall, ObjectSegment* point, ObjectSegment* end, bool firstSide,
                   SurfacePolygon* polygon, float q)
{
    // The list is threaded through the opening records themselves, so every path after this that
    // has a list must reach ReleaseOpeningList. The early return is for an empty list only.
    DoorWindowType* head = SortOpeningsOfSection(wall, point, firstSide);
    if (!head) return;
    const MeshVertex* c = polygon->vertices;
    const float baseHeight = ScenePageLength(SegmentBaseHeight(point));
    float length = 0.0f;
    // Angle and length are taken in the x-z plane from corner 3 to corner 0, which makes corner 3
    // the origin for both sides.
    const float angle = DistanceAndAngle(c[3].x, c[3].z, c[0].x, c[0].z, &length);
    const float origin[3] = { c[3].x, c[3].y, c[3].z };
    // The panel corner at the segment's start.
    const MeshVertex& start = firstSide ? c[3] : c[0];
    const bool open = !wall->closed;
    for (DoorWindowType* record = head; record; record = record->nextOpening) {
        // The sorted list also carries tub, shower, spa and wall-hung records; these get no
        // opening here.
        if (record->kind != kKindDoor && record->kind != kKindWindow) continue;
        float s = 0.0f;
        // s is the shift between the wall point and the panel's start corner. This test comes
        // first, so an open wall with a single segment takes 0 and not the end formula.
        if (open && point == wall->firstSegment) {
            s = 0.0f;
        } else if (open && end == LastPoint(wall->firstSegment)) {
            s = length - (record->centreOffset + record->endOffset);
        } else {
            // Elsewhere the panel's start corner is projected onto the wall line, and the distance
            // from the point gets a sign. On a segment from 0 to 100, a foot at 4 gives d1 = 100,
            // d2 = 96 and s = -4; a foot at -4 gives d2 = 104 and s = 4.
            float fx = 0.0f, fz = 0.0f;
            ProjectPointOnLineRounded(point->point[0], point->point[2], end->point[0],
                                      end->point[2], start.x, start.z, &fx, &fz);
            const float d1 =
                Distance2D(point->point[0], point->point[2], end->point[0], end->point[2]);
            const float d2 = Distance2D(fx, fz, end->point[0], end->point[2]);
            const float d = Distance2D(point->point[0], point->point[2], fx, fz);
            s = d2 <= d1 ? -d : d;
        }
        GenerateOpeningSurfaces(polygon, angle, length, origin, record, firstSide ? 0 : 1, s,
                                baseHeight, q);
    }
    ReleaseOpeningList(head);
}

// Raises the panel's top corners to X above corner 0 and gives the group
// the elevation.
void LiftPanelTop(SurfacePolygon* polygon, float x, float elevation)
{
    // Height grows towards smaller y. Both top corners are measured from corner 0, so the top
    // comes out level even if corner 3 lies at another height.
    MeshVertex* c = polygon->vertices;
    c[1].y = c[0].y - x;
    c[2].y = c[0].y - x;
    if (gCurrentGroup3D) gCurrentGroup3D->elevation = elevation;
}

// One grey quad across the wall at a joint, from the first-side corner to
// the second-side corner, X high.
void BuildInfillQuad(DesignObject* wall, const ObjectSegment* first, const ObjectSegment* second,
                     float x, float elevation)
{
    SurfaceGroup* group = NewSurfaceGroup();
    if (!group) return;
    MeshVertex* v = (MeshVertex*)malloc(4 * sizeof(MeshVertex));
    if (v) {
        // The order is bottom and top at the first corner, then top and bottom at the second; the
        // plane is taken from the first three.
        v[0] = MeshVertex{ first->point[0], first->point[1], first->point[2], 1, 0, 1 };
        v[1] = MeshVertex{ first->point[0], first->point[1] - x, first->point[2], 2, 0, 0 };
        v[2] = MeshVertex{ second->point[0], second->point[1] - x, second->point[2], 3, 1, 0 };
        v[3] = MeshVertex{ second->point[0], second->point[1], second->point[2], 4, 1, 1 };
        float nx, ny, nz, d;
        PlaneFromThreePoints(v[0].x, v[0].y, v[0].z, v[1].x, v[1].y, v[1].z, v[2].x, v[2].y,
                             v[2].z, &nx, &ny, &nz, &d);
        // Once the polygon is added, the vertices belong to the group; if adding fails they are
        // still ours to free.
        if (!AddSurfacePolygon(v, 4, nx, ny, nz, group)) free(v);
    } else {
        free(v);
    }
    for (int i = 0; i < 3; i++) group->colorA[i] = group->colorB[i] = kInfillGrey[i];
    group->elevation = elevation;
    // A group without a polygon is never attached, and one that can't be attached is freed here,
    // so nothing is left over on failure.
    if (!group->polygons || !AttachSurfaceGroup(group, wall)) FreeSurfaceGroup(group);
}

// Segments that differ in base height or elevation, or that are shaped,
// leave a step at their joint.
bool JointNeedsInfill(ObjectSegment* point, ObjectSegment* end)
{
    if (!end) return true;
    // Heights are compared exactly, so the smallest difference counts as a step. A shaped top on
    // either side is enough, even at equal heights.
    return SegmentBaseHeight(point) != SegmentBaseHeight(end)
        || SegmentElevation(point) != SegmentElevation(end) || SegmentTopStyle(point) != 0
        || SegmentTopStyle(end) != 0;
}

}  // namespace

// Insertion sort of the section's openings by centre offset, using the link fields in the records.
// A record can therefore be in one such list at a time, and the caller must release the list.
DoorWindowType* SortOpeningsOfSection(DesignObject* wall, ObjectSegment* point, bool ascending)
{
    DoorWindowType* head = nullptr;
    for (DesignObject* child = wall->firstChild; child; child = child->next) {
        const int kind = child->kind;
        if (kind != kKindDoor && kind != kKindWindow && kind != kKindTubShowerSpa
            && kind != kKindWallHungComponent)
            continue;
        DoorWindowType* record = (DoorWindowType*)child->kindData;
        if (!record || record->startSegment != point) continue;
        record->prevOpening = record->nextOpening = nullptr;
        DoorWindowType* after = nullptr;
        for (DoorWindowType* r = head; r; r = r->nextOpening) {
            // The comparison is strict, so equal offsets keep the order of the wall's children:
            // 30, 10, 30 ascending becomes 10, the first 30, the second 30.
            const bool before = ascending ? record->centreOffset < r->centreOffset
                                          : record->centreOffset > r->centreOffset;
            if (before) break;
            after = r;
        }
        // With no predecessor the record goes in front of the old head, which may be null for the
        // first one.
        DoorWindowType* next = after ? after->nextOpening : head;
        record->prevOpening = after;
        record->nextOpening = next;
        if (next) next->prevOpening = record;
        if (after) after->nextOpening = record;
        else head = record;
    }
    return head;
}

void ReleaseOpeningList(DoorWindowType* head)
{
    while (head) {
        // The successor must be read before the links are cleared, or the walk would stop after
        // one record.
        DoorWindowType* next = head->nextOpening;
        head->prevOpening = head->nextOpening = nullptr;
        head = next;
    }
}

// Works out from the face number which side, cap or seam the panel is, then finishes it to suit.
// The panel's group is taken from gCurrentGroup3D, so that must be set to the group holding the
// polygon.
void GenerateWallFace(DesignObject* outline, DesignObject* wall, ObjectSegment* previousBottom,
                      ObjectSegment* previousTop, ObjectSegment* currentBottom,
                      ObjectSegment* currentTop, int16_t face, SurfacePolygon* polygon)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!outline || !wall || !previousBottom || !previousTop || !currentBottom || !currentTop
        || !polygon || !settings)
        return;
    // The stored count is capped by the real chain length, so the face arithmetic below can't
    // count on points that aren't there.
    int32_t outlinePoints = outline->segmentCount;
    const int32_t chain = ChainLength(outline->firstSegment);
    if (outlinePoints > chain) outlinePoints = chain;
    const bool closed = wall->closed != 0;
    // n is the number of wall points: 12 outline points give 3 for an open wall, and 20 give 4 for
    // a closed one. Fewer than two make no segment.
    int32_t n = outlinePoints / 4;
    if (closed) n--;
    if (n < 2) return;

    // What the panel is, and the wall point of its segment.
    const int32_t f = face;
    // Open wall, 12 outline points, n = 3: faces 0 and 1 are first sides of segments 0 and 1, face
    // 2 is the end cap at point 2, and faces 3 and 4 are second sides of segments 1 and 0. Face 5
    // gives k = -1 and is dropped below.
    FaceRole role;
    int32_t k = -1;
    if (!closed) {
        if (f <= n - 2) role = kFirstSide, k = f;
        else if (f == n - 1) role = kEndCap, k = n - 1;
        else role = kSecondSide, k = outlinePoints / 2 - f - 2;
    } else {
        // Closed wall, n = 4: faces 0 to 3 are first sides, face 4 is the seam, and faces 5 to 8
        // are second sides of segments 3 down to 0. The seam keeps k = -1 and has no point.
        if (f <= n - 1) role = kFirstSide, k = f;
        else if (f == n) role = kSeam;
        else role = kSecondSide, k = 2 * n - f;
    }
    ObjectSegment* point = k >= 0 ? WalkChain(wall->firstSegment, k, closed) : nullptr;
    if (role != kSeam && !point) return;  // an open wall has no such point
    ObjectSegment* end = nullptr;
    if (point) end = point->next ? point->next : (closed ? wall->firstSegment : nullptr);
    // The first-side corner at the segment's end, across the joint from the
    // second-side face's start.
    ObjectSegment* jointCorner = nullptr;
    // The last segment of a closed wall is left out, so jointCorner stays null and no infill is
    // built for it.
    if (role == kSecondSide && k != n - 1) {
        jointCorner = WalkChain(outline->firstSegment, k + 1, outline->closed != 0);
        if (!jointCorner) return;
    }

    const float q = ScenePageLength(ObjectHeightValue(wall));
    const bool firstSide = role == kFirstSide;
    const bool hasCorners = polygon->vertexCount >= 4 && polygon->vertices;
    SurfaceGroup* group = gCurrentGroup3D;

    if (point && settings->framingPhase && SegmentTopStyle(point) == 0) {
        // Flat faces give way to the framing members.
        if (group) {
            // The panel may be in the list freed here, so nothing after this may touch it; hence
            // the return.
            FreeSurfacePolygonList(group->polygons);
            group->polygons = nullptr;
        }
        return;
    }

    if (point && end && (role == kFirstSide || role == kSecondSide)) {
        if (group) SetSideMaterials(group, point, firstSide);
        if (hasCorners) BuildOpenings(wall, point, end, firstSide, polygon, q);
        if (hasCorners && group) {
            if (point->kind == kSegmentFlattened || end->kind == kSegmentFlattened)
                group->sourceKind = kSourceJoinSurface;
            BuildWallTrims(polygon, point, firstSide, q);
            float length = 0.0f, height = 0.0f;
            if (RebuildWallFaceTop(polygon, point, firstSide, q, wall, &length, &height)
                && group) {
                // After a rebuilt top the materials are set again, and the texture repeats follow
                // from the length and height the rebuild returned. Sets with material 0 have no
                // texture to repeat.
                SetSideMaterials(group, point, firstSide);
                for (SurfaceMaterialSet* set : { &group->firstSet, &group->secondSet })
                    if (set->material != 0)
                        TexRepeatForMaterial(set->material, length, height, &set->scale[0],
                                             &set->scale[1]);
                group->drawClass = kDrawWallFace;
                group->elevation = SegmentElevation(point);
            }
        }
    }

    if (role == kSeam) {
        // The seam takes its height from the closing segment, which starts at the last wall point.
        ObjectSegment* last = WalkChain(wall->firstSegment, n - 1, false);
        if (last && hasCorners)
            LiftPanelTop(polygon, WallHeightAtSegmentEnd(last, 2) + q, SegmentElevation(last));
        return;
    }
    // The cap's point is the end of the chain and starts no segment, so height and elevation come
    // from the segment before it.
    if (role == kEndCap) {
        if (hasCorners && point->prev)
            LiftPanelTop(polygon, WallHeightAtSegmentEnd(point->prev, 2) + q,
                         SegmentElevation(point->prev));
        return;
    }
    // Infill is built from second-side faces only, so each joint is closed once. The last segment
    // of an open wall has no following segment to join.
    if (role != kSecondSide || !jointCorner || (!closed && k == n - 2)) return;
    if (!JointNeedsInfill(point, end)) return;
    // Both quads span the same two corners, one as high as this segment at its end (2), the other
    // as high as the next segment at its start (1), each with its own segment's elevation.
    BuildInfillQuad(wall, jointCorner, previousBottom, WallHeightAtSegmentEnd(point, 2) + q,
                    SegmentElevation(point));
    if (end)
        BuildInfillQuad(wall, jointCorner, previousBottom, WallHeightAtSegmentEnd(end, 1) + q,
                        SegmentElevation(end));
}
