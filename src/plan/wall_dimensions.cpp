// Wall edges measured along their faces: the face end points of an edge,
// the live dimensions shown while an opening slides along a wall, and the
// dimension chains of an edge through the doors and windows set into it.
// The openings of an edge are linked in order of their centre offsets
// afresh at every call; the links are never read between calls.
#include "plan/plan.h"

#include "model/kind_records.h"
#include "model/model.h"

uint8_t gOpeningLabelAlternate = 0;

namespace {

const float kHalfPi = 1.5707964f;
// The test points that tell on which side a neighbouring wall turns.
const float kSideProbe = 100.0f;
// Openings closer than this to the one before get their labels on
// alternating sides.
const float kCloseOpenings = 48.0f;
const float kChainOffset = 5.0f;
const float kOverallOffset = 25.0f;
const float kChainGap = 5.0f;
const float kLiveOffset = 25.0f;
const float kLiveOffsetCrowded = 45.0f;

bool HasDoorWindowRecord(int kind)
{
    return kind == kKindDoor || kind == kKindWindow || kind == kKindDeckSteps
        || kind == kKindTubShowerSpa || kind == kKindWallHungComponent;
}

// The records of the wall's children on the edge that starts at `s` and
// that `accept` takes, linked through prevOpening and nextOpening by
// ascending centre offset (equal offsets keep the children's order); the
// first record, or null.
template <typename Accept>
DoorWindowType* LinkEdgeOpenings(DesignObject* wall, const ObjectSegment* s, Accept accept)
{
    DoorWindowType* head = nullptr;
    for (DesignObject* child = wall->firstChild; child; child = child->next) {
        if (!HasDoorWindowRecord(child->kind) || !child->kindData) continue;
        DoorWindowType* record = (DoorWindowType*)child->kindData;
        if (record->startSegment != s || !accept(child)) continue;
        DoorWindowType* before = nullptr;
        DoorWindowType* after = head;
        while (after && !(after->centreOffset > record->centreOffset)) {
            before = after;
            after = after->nextOpening;
        }
        record->prevOpening = before;
        record->nextOpening = after;
        if (before) before->nextOpening = record;
        else head = record;
        if (after) after->prevOpening = record;
    }
    return head;
}

PlanPoint PointOf(const ObjectSegment* s)
{
    return { s->point[0], s->point[2] };
}

// Whether a neighbouring point lies on the left of the edge S-N.
bool NeighbourOnLeft(PlanPoint s, PlanPoint n, PlanPoint neighbour)
{
    PlanPoint mid = Midpoint(s, n);
    float theta = PlanAngle(s, n);
    PlanPoint right = PolarFrom(mid, theta - kHalfPi, kSideProbe);
    PlanPoint left = PolarFrom(mid, theta + kHalfPi, kSideProbe);
    return Distance2D(neighbour.x, neighbour.z, right.x, right.z)
        > Distance2D(neighbour.x, neighbour.z, left.x, left.z);
}

void Dimension(HDC dc, PlanPoint a, PlanPoint b, PlanPoint m1, PlanPoint m2, uint8_t side,
               float offset, uint8_t live, uint8_t skipSecond)
{
    DrawDimensionLine(dc, a.x, a.z, b.x, b.z, m1.x, m1.z, m2.x, m2.z, side, offset, live,
                      skipSecond, kChainGap, 0, nullptr);
}

// The flag says whether the label of an opening `distance` from the one
// before goes to the other side: only when it is close, not the first and
// the one before did not already go there.
void AlternateLabel(float distance, bool first)
{
    gOpeningLabelAlternate =
        distance < kCloseOpenings && !first && !gOpeningLabelAlternate ? 1 : 0;
}

}  // namespace

void ComputeWallSegmentEdges(DesignObject* wall, ObjectSegment* s, ObjectSegment* n, float* x1,
                             float* z1, float* x2, float* z2)
{
    if (!wall || !s || !n || !x1 || !z1 || !x2 || !z2) return;
    if (!gCurrentDesign || !gCurrentDesign->settings) return;
    PlanPoint start = PointOf(s), end = PointOf(n);
    if (wall->kind == kKindWall && s->dimensionReference != 0) {
        const ObjectSegment* before = s->prev;
        if (!before && wall->closed) {
            before = n;
            while (before->next) before = before->next;
        }
        const ObjectSegment* after = n->next;
        if (!after && wall->closed) after = wall->firstSegment;
        float thickness = DesignToPageLength(wall->lineWidth, gCurrentDesign->settings, 0);
        float theta = PlanAngle(start, end);
        bool dimensionLeft = s->dimensionFlipped == 0;
        if (before) {
            bool toward = NeighbourOnLeft(PointOf(s), PointOf(n), PointOf(before)) == dimensionLeft;
            start = PolarFrom(start, theta, toward ? thickness / 2.0f : -thickness / 2.0f);
        }
        if (after) {
            bool toward = NeighbourOnLeft(PointOf(s), PointOf(n), PointOf(after)) == dimensionLeft;
            end = PolarFrom(end, theta, toward ? -thickness / 2.0f : thickness / 2.0f);
        }
    }
    *x1 = start.x;
    *z1 = start.z;
    *x2 = end.x;
    *z2 = end.z;
}

void DrawWallSegmentDimension(HDC dc, DesignObject* wall, ObjectSegment* s, ObjectSegment* n,
                              float x, float z, DesignObject* placing)
{
    if (!dc || !wall || !s || !n || !gCurrentDesign || !gCurrentDesign->settings) return;
    int32_t pass = gCurrentDesign->settings->shownPlans;
    PlanPoint e1 = PointOf(s), e2 = PointOf(n);
    ComputeWallSegmentEdges(wall, s, n, &e1.x, &e1.z, &e2.x, &e2.z);
    int count = 0;
    DoorWindowType* head = LinkEdgeOpenings(wall, s, [&](DesignObject* child) {
        bool taken = child != placing && child->subkind != kSubkindWallHungComponent
            && IsObjectInPass(child, pass);
        if (taken) count++;
        return taken;
    });
    float offset = count > 1 || (placing && count > 0) ? kLiveOffsetCrowded : kLiveOffset;
    uint8_t side = s->dimensionFlipped == 0 ? 1 : 0;
    PlanPoint cursor = { x, z };
    PlanPoint before = e1, after = e2;
    if (head) {
        float reach = Distance2D(e1.x, e1.z, cursor.x, cursor.z);
        float theta = PlanAngle(e1, e2);
        for (const DoorWindowType* r = head; r; r = r->nextOpening) {
            PlanPoint at = PolarFrom(PointOf(s), theta, r->centreOffset);
            if (r->centreOffset > reach) {
                after = at;
                break;
            }
            before = at;
        }
    }
    Dimension(dc, e1, e2, before, cursor, side, offset, 1, 0);
    Dimension(dc, e1, e2, after, cursor, side, offset, 1, 1);
}

void DrawWallSegmentChain(HDC dc, DesignObject* wall, ObjectSegment* s, ObjectSegment* n,
                          uint8_t side)
{
    if (!dc || !wall || !s || !n || !gCurrentDesign || !gCurrentDesign->settings) return;
    const DesignSettings* settings = gCurrentDesign->settings;
    DoorWindowType* head = LinkEdgeOpenings(wall, s, [](DesignObject*) { return true; });
    PlanPoint a = PointOf(s), b = PointOf(n);
    float theta = PlanAngle(a, b);
    PlanPoint previous = a;
    gOpeningLabelAlternate = 0;
    int count = 0;
    for (const DoorWindowType* r = head; r; r = r->nextOpening, count++) {
        PlanPoint at = PolarFrom(a, theta, r->centreOffset);
        if (settings->autoDimensions) Dimension(dc, a, b, previous, at, side, kChainOffset, 0, 0);
        if (settings->doorWindowCallouts) {
            AlternateLabel(Distance2D(previous.x, previous.z, at.x, at.z), count == 0);
            uint8_t labelSide = gOpeningLabelAlternate ? side : !side;
            DrawOpeningSizeLabel(dc, r, a.x, a.z, b.x, b.z, at.x, at.z, labelSide, kChainOffset);
        }
        previous = at;
    }
    if (!settings->autoDimensions) return;
    Dimension(dc, a, b, previous, b, side, kChainOffset, 0, 0);
    if (count >= 2) Dimension(dc, a, b, a, b, side, kOverallOffset, 0, 0);
}

void DrawWallDimensionChain(HDC dc, DesignObject* wall, ObjectSegment* s, ObjectSegment* n)
{
    if (!dc || !wall || !s || !n || !gCurrentDesign || !gCurrentDesign->settings) return;
    const DesignSettings* settings = gCurrentDesign->settings;
    PlanPoint e1 = PointOf(s), e2 = PointOf(n);
    ComputeWallSegmentEdges(wall, s, n, &e1.x, &e1.z, &e2.x, &e2.z);
    uint8_t side = s->dimensionFlipped == 0 ? 1 : 0;
    bool noDimensions = (s->segmentFlags & kWallSegmentNoAutoDimension) != 0;
    bool noLabels = (s->segmentFlags & kWallSegmentNoCallouts) != 0;
    bool exterior = wall->subkind == kSubkindExteriorWall;
    bool floorPass = (settings->shownPlans & kPlanFloor) != 0;

    DoorWindowType* head = nullptr;
    if (!exterior || floorPass)
        head = LinkEdgeOpenings(wall, s, [](DesignObject* child) {
            return child->kind == kKindDoor || child->kind == kKindWindow;
        });
    if (!head) {
        if (noDimensions) return;
        float offset = kChainOffset;
        if (exterior && !floorPass)
            offset += DesignToPageLength(wall->dims[2] / 2.0f, settings, 0);
        Dimension(dc, e1, e2, e1, e2, side, offset, 0, 0);
        return;
    }
    float theta = PlanAngle(e1, e2);
    PlanPoint previous = e1;
    gOpeningLabelAlternate = 0;
    int count = 0;
    for (const DoorWindowType* r = head; r; r = r->nextOpening, count++) {
        PlanPoint at = PolarFrom(PointOf(s), theta, r->centreOffset);
        if (!noDimensions) Dimension(dc, e1, e2, previous, at, side, kChainOffset, 0, 0);
        float distance = Distance2D(previous.x, previous.z, at.x, at.z);
        previous = at;
        if (noLabels) continue;
        AlternateLabel(distance, count == 0);
        uint8_t labelSide = gOpeningLabelAlternate ? side : !side;
        DrawOpeningSizeLabel(dc, r, e1.x, e1.z, e2.x, e2.z, at.x, at.z, labelSide, kChainOffset);
    }
    if (noDimensions) return;
    Dimension(dc, e1, e2, previous, e2, side, kChainOffset, 0, 0);
    if (count >= 2) Dimension(dc, e1, e2, e1, e2, side, kOverallOffset, 0, 0);
}
