// Joining walls whose ends meet into one wall, closing a wall onto its own
// other end, fitting a wall end against the face of the wall it runs into,
// and keeping the attachments on the right wall and section points meanwhile.
#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "ui/ui.h"

#include <cmath>
#include <utility>

namespace {

bool IsWallObject(const DesignObject* object)
{
    return object && object->kind == kKindWall;
}

bool IsEnd(const ObjectSegment* s)
{
    return s && (!s->prev || !s->next);
}

// Takes the segment out of the object's list without freeing it.
void DetachSegment(DesignObject* object, ObjectSegment* s)
{
    if (s->prev) s->prev->next = s->next;
    else object->firstSegment = s->next;
    if (s->next) s->next->prev = s->prev;
    else object->lastSegment = s->prev;
    s->prev = s->next = nullptr;
    object->segmentCount--;
}

// The values of the wall edge that starts at a point.
struct EdgeValues {
    MaterialCode sides[2];
    int16_t colours[2][3];
    WallSideRecord* records[2];
    int32_t flags;
    int32_t style;
    int16_t further[2];
    float elevation, baseHeight, pitchA, pitchB, heightC, heightD;
    int16_t scales[2][2];
};

EdgeValues ReadEdge(const ObjectSegment* s)
{
    EdgeValues v;
    v.sides[0] = s->materialA;
    v.sides[1] = s->materialB;
    for (int i = 0; i < 3; i++) {
        v.colours[0][i] = s->colorA[i];
        v.colours[1][i] = s->colorB[i];
    }
    v.records[0] = s->sideA;
    v.records[1] = s->sideB;
    v.flags = s->segmentFlags;
    v.style = s->segmentValue;
    v.further[0] = s->dimensionReference;
    v.further[1] = s->dimensionFlipped;
    v.elevation = s->baseElevation;
    v.baseHeight = s->offsetsA[0];
    v.pitchA = s->offsetsA[1];
    v.pitchB = s->offsetsB[0];
    v.heightC = s->offsetsB[1];
    v.heightD = s->segmentFloat;
    for (int i = 0; i < 2; i++) {
        v.scales[0][i] = s->percentA[i];
        v.scales[1][i] = s->percentB[i];
    }
    return v;
}

// Writes the values; the side records only when asked (a join's take-over
// keeps the point's own records).
void WriteEdge(ObjectSegment* s, const EdgeValues& v, bool records)
{
    s->materialA = v.sides[0];
    s->materialB = v.sides[1];
    for (int i = 0; i < 3; i++) {
        s->colorA[i] = v.colours[0][i];
        s->colorB[i] = v.colours[1][i];
    }
    if (records) {
        s->sideA = v.records[0];
        s->sideB = v.records[1];
    }
    s->segmentFlags = v.flags;
    s->segmentValue = v.style;
    s->dimensionReference = v.further[0];
    s->dimensionFlipped = v.further[1];
    s->baseElevation = v.elevation;
    s->offsetsA[0] = v.baseHeight;
    s->offsetsA[1] = v.pitchA;
    s->offsetsB[0] = v.pitchB;
    s->offsetsB[1] = v.heightC;
    s->segmentFloat = v.heightD;
    for (int i = 0; i < 2; i++) {
        s->percentA[i] = v.scales[0][i];
        s->percentB[i] = v.scales[1][i];
    }
}

// The values a new wall point gets: plain style, no sides of its own, the
// working floor's height.
EdgeValues DefaultEdge()
{
    EdgeValues v = {};
    for (int i = 0; i < 3; i++) v.colours[0][i] = v.colours[1][i] = -1;
    FloorLayer* working = gCurrentDesign ? gCurrentDesign->workingFloor : nullptr;
    v.baseHeight = working ? working->height : kDefaultFloorHeight;
    v.pitchA = v.pitchB = 10.0f;
    v.heightC = v.baseHeight * 1.25f;
    v.heightD = v.baseHeight * 1.75f;
    for (auto& pair : v.scales) pair[0] = pair[1] = 100;
    return v;
}

// The values of an edge walked the other way: sides exchanged and the style
// mirrored, with the heights of the sloped styles turned round.
EdgeValues Mirrored(EdgeValues v)
{
    std::swap(v.sides[0], v.sides[1]);
    for (int i = 0; i < 3; i++) std::swap(v.colours[0][i], v.colours[1][i]);
    std::swap(v.records[0], v.records[1]);
    for (int i = 0; i < 2; i++) std::swap(v.scales[0][i], v.scales[1][i]);
    const int32_t old = v.style;
    static const int32_t pairs[][2] = { { 2, 3 }, { 5, 6 }, { 8, 10 }, { 9, 11 } };
    for (const auto& p : pairs) {
        if (old == p[0]) v.style = p[1];
        if (old == p[1]) v.style = p[0];
    }
    if (old == 1 || old == 4 || old == 5 || old == 6 || old == 7) {
        std::swap(v.baseHeight, v.heightC);
        std::swap(v.pitchA, v.pitchB);
    }
    return v;
}

// Before a wall's points are taken in reverse order: each point from the
// last to the second takes its previous point's values mirrored, and the
// first point the defaults, so that every edge keeps its values.
void ReverseEdgeValues(DesignObject* wall)
{
    ObjectSegment* last = LastOutlinePoint(wall);
    // The last point starts no edge; its side records are taken over by the
    // point before it.
    if (last && last->prev) {
        FreeWallSideRecord(last->sideA);
        FreeWallSideRecord(last->sideB);
        last->sideA = last->sideB = nullptr;
    }
    for (ObjectSegment* s = last; s && s->prev; s = s->prev) {
        WriteEdge(s, Mirrored(ReadEdge(s->prev)), true);
        WriteEdge(s->prev, DefaultEdge(), true);
    }
}

// The freed wall or point must not stay named by the last hit.
void ForgetInHitRecord(const DesignObject* wall, const ObjectSegment* point)
{
    if (wall && gHitRecord.object == wall) gHitRecord.object = nullptr;
    if (point) {
        if (gHitRecord.segmentA == point) gHitRecord.segmentA = nullptr;
        if (gHitRecord.segmentB == point) gHitRecord.segmentB = nullptr;
    }
}

void FinishWall(DesignObject* wall)
{
    RebuildWall(wall);
    FitWallAttachments(wall);
    RefreshObject3D(wall);
    InvalidatePlanView();
}

// Moves e and p to where the lines of their end edges cross, unless the
// lines are parallel.
void MeetAtCorner(ObjectSegment* e, ObjectSegment* p)
{
    ObjectSegment* en = e->prev ? e->prev : e->next;
    ObjectSegment* pn = p->prev ? p->prev : p->next;
    if (!en || !pn) return;
    float x = kNoIntersection, z = kNoIntersection;
    IntersectLinesRounded(e->point[0], e->point[2], en->point[0], en->point[2], p->point[0],
                          p->point[2], pn->point[0], pn->point[2], &x, &z);
    if (!(std::fabs(x) < 30000.0f && std::fabs(z) < 30000.0f)) return;
    e->point[0] = p->point[0] = x;
    e->point[2] = p->point[2] = z;
}

}  // namespace

void ReassignWallAttachments(DesignObject* wall, ObjectSegment* oldPoint, ObjectSegment* newPoint,
                             DesignObject* newOwner)
{
    if (!IsWallObject(wall) || !oldPoint || !newPoint || !IsWallObject(newOwner)) return;
    for (DesignObject* child = wall->firstChild; child; child = child->next) {
        child->owner = newOwner;
        DoorWindowType* placement = AttachmentPlacementOf(child);
        if (!placement) continue;
        if (placement->startSegment == oldPoint) placement->startSegment = newPoint;
        if (placement->endSegment == oldPoint) placement->endSegment = newPoint;
    }
}

void ReverseWallAttachments(DesignObject* wall)
{
    if (!IsWallObject(wall)) return;
    for (DesignObject* child = wall->firstChild; child; child = child->next) {
        DoorWindowType* placement = AttachmentPlacementOf(child);
        if (!placement) continue;
        std::swap(placement->startSegment, placement->endSegment);
        std::swap(placement->centreOffset, placement->endOffset);
        placement->flipped = placement->flipped ? 0 : 1;
    }
}

void MoveWallAttachments(DesignObject* from, DesignObject* to)
{
    if (!IsWallObject(from) || !IsWallObject(to) || from == to) return;
    DesignObject* moved = from->firstChild;
    from->firstChild = nullptr;
    if (!moved) return;
    DesignObject* last = to->firstChild;
    while (last && last->next) last = last->next;
    moved->prev = last;
    if (last) last->next = moved;
    else to->firstChild = moved;
    for (DesignObject* c = moved; c; c = c->next) {
        c->owner = to;
        c->floor = to->floor;
    }
}

void FreeWallAttachmentsAtPoint(DesignObject* wall, ObjectSegment* point)
{
    if (!IsWallObject(wall) || !point) return;
    DesignObject* child = wall->firstChild;
    while (child) {
        DesignObject* next = child->next;
        DoorWindowType* placement = AttachmentPlacementOf(child);
        if (placement && (placement->startSegment == point || placement->endSegment == point))
            FreeDesignObject(child);
        child = next;
    }
}

DesignObject* JoinWalls(DesignObject* wallA, ObjectSegment* a, DesignObject* wallB,
                        ObjectSegment* b)
{
    if (!IsWallObject(wallA) || !IsWallObject(wallB) || wallA == wallB || !a || !b)
        return wallB;
    if (a->owner != wallA || b->owner != wallB || !IsEnd(a) || !IsEnd(b)) return wallB;
    const bool aFirst = !a->prev, bFirst = !b->prev;
    DesignObject* survivor = wallB;
    DesignObject* absorbed = wallA;
    ObjectSegment* gone = a;
    if (aFirst && bFirst) {
        ReassignWallAttachments(wallA, a, b, wallB);
        ReverseWallAttachments(wallA);
        MoveWallAttachments(wallA, wallB);
        ReverseEdgeValues(wallA);
        // A's points after a, each put at B's head: they come before b
        // reversed.
        while (ObjectSegment* s = a->next) {
            DetachSegment(wallA, s);
            InsertSegment(s, wallB, nullptr);
        }
    } else if (aFirst && !bFirst) {
        ReassignWallAttachments(wallA, a, b, wallB);
        MoveWallAttachments(wallA, wallB);
        WriteEdge(b, ReadEdge(a), false);
        while (ObjectSegment* s = a->next) {
            DetachSegment(wallA, s);
            AppendSegment(s, wallB);
        }
    } else if (!aFirst && bFirst) {
        survivor = wallA;
        absorbed = wallB;
        gone = b;
        ReassignWallAttachments(wallB, b, a, wallA);
        MoveWallAttachments(wallB, wallA);
        WriteEdge(a, ReadEdge(b), false);
        while (ObjectSegment* s = b->next) {
            DetachSegment(wallB, s);
            AppendSegment(s, wallA);
        }
    } else {
        ReassignWallAttachments(wallA, a, b, wallB);
        ReverseWallAttachments(wallA);
        MoveWallAttachments(wallA, wallB);
        ReverseEdgeValues(wallA);
        // The edge from b now runs into A's point before a: its values are
        // those a took over from that point.
        WriteEdge(b, ReadEdge(a), false);
        while (ObjectSegment* s = a->prev) {
            DetachSegment(wallA, s);
            AppendSegment(s, wallB);
        }
    }
    if (wallA->subkind == kSubkindExteriorWall || wallB->subkind == kSubkindExteriorWall)
        wallA->subkind = wallB->subkind = kSubkindExteriorWall;
    survivor->segmentCount = CountOutlinePoints(survivor);
    ForgetInHitRecord(absorbed, gone);
    FreeDesignObject(absorbed);
    FinishWall(survivor);
    return survivor;
}

DesignObject* JoinWallAtEnd(DesignObject* wall, ObjectSegment* e)
{
    if (!gCurrentDesign || !gCurrentDesign->settings || !IsWallObject(wall) || !e) return wall;
    // Only an end joins: a point with both neighbours (the inner end of a
    // dragged edge) leaves the wall as it is.
    if (e->owner != wall || (e->prev && e->next)) return wall;
    ObjectSegment* o = e->prev ? wall->firstSegment : LastOutlinePoint(wall);
    FloorLayer* floor = gCurrentDesign->workingFloor;
    if (!o || o == e || !floor) return wall;
    DesignSettings* settings = gCurrentDesign->settings;

    HitRecord& hit = gHitRecord;
    float vx = e->point[0], vy = e->point[1], vz = e->point[2];
    TransformPointToView(&vx, &vy, &vz, gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin,
                         gViewEye[0], gViewEye[1], gViewEye[2], 1);
    hit.x = (int32_t)std::lround(vx);
    hit.y = (int32_t)std::lround(vy);
    hit.hit = 0;
    hit.object = nullptr;
    hit.segmentA = hit.segmentB = nullptr;

    const int16_t tolerance = settings->pickTolerance;
    settings->pickTolerance = (int16_t)ZoomInt(20);
    const int16_t walls[] = { kKindWall };
    DesignObject* other = nullptr;
    ObjectSegment* otherPoint = nullptr;
    ObjectSegment* ownEnd = nullptr;
    const bool canClose = !wall->closed && CountOutlinePoints(wall) > 2;
    for (DesignObject* object = floor->firstObject; object; object = object->next) {
        hit.pointHit = hit.edgeHit = 0;
        hit.segmentA = hit.segmentB = nullptr;
        if (!HitTestObject(object, &hit, 0, walls, 1)) continue;
        if (hit.object != wall) {
            other = hit.object;
            otherPoint = hit.pointHit ? hit.segmentA : nullptr;
            break;
        }
        ObjectSegment* p = hit.pointHit ? hit.segmentA : nullptr;
        if (!canClose || !IsEnd(p)) continue;
        if (p != e) {
            ownEnd = p;
        } else if (!e->prev) {
            ObjectSegment* last = LastOutlinePoint(wall);
            if (last && HitTestVertex(last, &hit, 0, 0)) ownEnd = last;
        }
    }
    settings->pickTolerance = tolerance;

    if (other && otherPoint) {
        if (!IsWallObject(other) || wall->closed || other->closed || !IsEnd(otherPoint))
            return wall;
        MeetAtCorner(e, otherPoint);
        return JoinWalls(wall, e, other, otherPoint);
    }
    if (other || !ownEnd) return wall;
    ObjectSegment* p = ownEnd;
    MeetAtCorner(e, p);
    ObjectSegment* gone = nullptr;
    if (!p->prev && !e->next) {
        ReassignWallAttachments(wall, e, p, wall);
        gone = e;
    } else if (!p->next && !e->prev) {
        for (int k = 0; k < 3; k++) e->point[k] = p->point[k];
        ReassignWallAttachments(wall, p, e, wall);
        gone = p;
    }
    if (gone) {
        ForgetInHitRecord(nullptr, gone);
        FreeObjectSegment(wall, gone);
        wall->segmentCount = CountOutlinePoints(wall);
        wall->closed = 1;
    }
    FinishWall(wall);
    return wall;
}

void AdjustWallEndAtJoin(DesignObject* wall, ObjectSegment* inner, ObjectSegment* end,
                         FloorLayer* floor)
{
    (void)wall;
    if (!inner || !end || !floor || !gCurrentDesign || !gCurrentDesign->settings) return;
    const float* i = inner->point;
    const float* e = end->point;
    const float length = std::hypot(e[0] - i[0], e[2] - i[2]);
    DesignObject* best = nullptr;
    float bestDistance = 0.0f, bestX = 0.0f, bestZ = 0.0f;
    for (DesignObject* w = floor->firstObject; w; w = w->next) {
        if (!IsWallObject(w)) continue;
        for (ObjectSegment* p = w->firstSegment; p; p = p->next) {
            ObjectSegment* q = p->next ? p->next : (w->closed ? w->firstSegment : nullptr);
            if (!q || q == p) continue;
            float x = kNoIntersection, z = kNoIntersection;
            IntersectLinesRounded(i[0], i[2], e[0], e[2], p->point[0], p->point[2],
                                  q->point[0], q->point[2], &x, &z);
            if (!(std::fabs(x) < 30000.0f && std::fabs(z) < 30000.0f)) continue;
            const float fromInner = std::hypot(x - i[0], z - i[2]);
            const float fromEnd = std::hypot(x - e[0], z - e[2]);
            const float edge = std::hypot(q->point[0] - p->point[0], q->point[2] - p->point[2]);
            if (fromInner > length + 20.0f || fromEnd > length) continue;
            if (!(std::hypot(x - p->point[0], z - p->point[2]) < edge - 1.0f
                  && std::hypot(x - q->point[0], z - q->point[2]) < edge - 1.0f))
                continue;
            if (!best || fromInner < bestDistance) {
                best = w;
                bestDistance = fromInner;
                bestX = x;
                bestZ = z;
            }
        }
    }
    if (!best) return;
    const float half = DesignToPageLength(best->lineWidth, gCurrentDesign->settings, 0) / 2.0f;
    float d = 0.0f;
    const float angle = DistanceAndAngle(i[0], i[2], bestX, bestZ, &d);
    if (d < 24.0f) return;
    float n = d - half;
    if (n < 10.0f) n = 10.0f;
    float du = 0.0f, dv = 0.0f;
    PolarOffset(angle, n, &du, &dv);
    const float tx = i[0] + du, tz = i[2] + dv;
    end->point[0] = std::fabs(tx - i[0]) < 1.0f ? i[0] : tx;
    end->point[2] = std::fabs(tz - i[2]) < 1.0f ? i[2] : tz;
}

void AdjustWallEnds(DesignObject* wall, FloorLayer* floor)
{
    // A closed wall has no ends to move: its first and last points are
    // corners that the closing edge joins.
    if (!IsWallObject(wall) || wall->closed || !floor) return;
    ObjectSegment* first = wall->firstSegment;
    ObjectSegment* second = first ? first->next : nullptr;
    if (!second) return;
    if (!second->next) {
        AdjustWallEndAtJoin(wall, first, second, floor);
    } else {
        AdjustWallEndAtJoin(wall, second, first, floor);
        ObjectSegment* last = wall->lastSegment;
        if (last && last->prev) AdjustWallEndAtJoin(wall, last->prev, last, floor);
    }
    FinishWall(wall);
}

void AdjustWallEndsOnFloor(FloorLayer* floor, FloorLayer* searched)
{
    if (!floor) return;
    // From the last object to the first; adjusting a wall frees no object of
    // the floor, so the previous link read before it stays good.
    DesignObject* object = floor->firstObject;
    while (object && object->next) object = object->next;
    while (object) {
        DesignObject* previous = object->prev;
        AdjustWallEnds(object, searched);
        object = previous;
    }
}
