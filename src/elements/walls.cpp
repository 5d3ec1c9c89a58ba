// Wall outlines and footing bands, and the fitting of a wall's attachments
// (doors, windows, wall components, wall dimensions) to its sections.
#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "ui/ui.h"
#include "openings/openings.h"
#include "plan/plan.h"
#include "scene/scene.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The floor on which a wall's temporary and derived objects are made: its
// own, else the working floor; null without a design with settings. A wall
// read from a file has its floor before the floor joins the design's list,
// so the list itself is not asked for.
FloorLayer* WallTargetFloor(const DesignObject* wall)
{
    if (!gCurrentDesign || !gCurrentDesign->settings) return nullptr;
    return wall->floor ? wall->floor : gCurrentDesign->workingFloor;
}

// A copy of the wall's path and fields without its attachments, in no list,
// on the target floor.
DesignObject* CopyWallPath(DesignObject* wall, FloorLayer* floor)
{
    DesignObject* attachments = wall->firstChild;
    wall->firstChild = nullptr;
    DesignObject* copy = DuplicateObject(wall, nullptr, nullptr, nullptr, 0, kDuplicateCopy);
    wall->firstChild = attachments;
    if (!copy) return nullptr;
    copy->floor = floor;
    copy->segmentCount = CountOutlinePoints(copy);
    return copy;
}

// The arrays of one or two contours of n points: points, in- and
// out-tangents of the base ring, then of the top ring. They share one
// block, on the stack for the few points most walls have: every wall of a
// design read is rebuilt, and heap blocks made that rebuild spend much of
// its time in the heap.
struct RingArrays {
    static const int32_t kHeldPoints = 16;
    float* array[6] = {};
    float* block = nullptr;
    float held[6 * 3 * kHeldPoints];
    bool Allocate(int32_t n, int count)
    {
        if (count < 1 || count > 6) return false;
        size_t entries = 3 * (size_t)(n > 0 ? n : 1);
        float* storage = held;
        if (entries * (size_t)count > sizeof held / sizeof held[0]) {
            block = (float*)calloc(entries * (size_t)count, sizeof(float));
            if (!block) return false;
            storage = block;
        } else {
            memset(held, 0, entries * (size_t)count * sizeof(float));
        }
        for (int i = 0; i < count; i++) array[i] = storage + entries * (size_t)i;
        return true;
    }
    ~RingArrays()
    {
        free(block);
    }
};

// The points and tangents of the ring's segments; the top ring (when asked
// for) takes the points at height `topY`.
void FillRing(const DesignObject* ring, RingArrays& arrays, bool top, float topY)
{
    int32_t i = 0;
    for (ObjectSegment* s = ring->firstSegment; s; s = s->next, i++) {
        for (int k = 0; k < 3; k++) {
            arrays.array[0][i * 3 + k] = s->point[k];
            arrays.array[1][i * 3 + k] = s->inTangent[k];
            arrays.array[2][i * 3 + k] = s->outTangent[k];
            if (!top) continue;
            arrays.array[3][i * 3 + k] = k == 1 ? topY : s->point[k];
            arrays.array[4][i * 3 + k] = s->inTangent[k];
            arrays.array[5][i * 3 + k] = s->outTangent[k];
        }
    }
}

// 1 for a wall whose edges all stand alike: plain style everywhere, one
// segment elevation and one base height (the last point's values count
// only where a closed wall has an edge from it).
uint8_t UniformEdgesFlag(const DesignObject* wall)
{
    const ObjectSegment* first = wall->firstSegment;
    if (!first) return 1;
    for (const ObjectSegment* s = first; s; s = s->next)
        if (s->segmentValue != 0) return 0;
    for (const ObjectSegment* s = first->next; s && s->next; s = s->next)
        if (s->baseElevation != first->baseElevation) return 0;
    for (const ObjectSegment* s = first->next; s; s = s->next) {
        if (s->offsetsA[0] == first->offsetsA[0]) continue;
        if (s->next || wall->closed) return 0;
    }
    return 1;
}

bool IsWall(const DesignObject* object)
{
    return object && object->kind == kKindWall;
}

}  // namespace

DoorWindowType* AttachmentPlacementOf(DesignObject* object)
{
    if (!object) return nullptr;
    switch (object->kind) {
    case kKindDoor:
    case kKindWindow:
    case kKindDeckSteps:
    case kKindTubShowerSpa:
    case kKindWallHungComponent:
        return (DoorWindowType*)object->kindData;
    default:
        return nullptr;
    }
}

namespace {

// The closed outline of the wall's footprint as a ring of arrays, made
// straight from the wall's points: the band that CreateAlignedOffsetPaths
// makes of a copy of the wall's path (the copy's points are the wall's
// plus a zero offset), its first side forward and its second back, the
// first point again at the end of each side of a closed wall. The copy and
// the two sides were objects of their own, made and freed again for every
// wall read. Only for the alignments 0 to 2 and two points or more; false
// otherwise, and when memory runs out.
bool FillFootprintRing(const DesignObject* wall, RingArrays& arrays, int32_t* n, float topY)
{
    const int32_t count = CountOutlinePoints(wall);
    if (count < 2 || wall->alignment < 0 || wall->alignment > 2) return false;
    const DesignSettings* settings = gCurrentDesign->settings;
    const float d = DesignToPageLength(wall->lineWidth, settings, 0);
    const bool closed = wall->closed != 0;
    // The path, then the first side's offset points, then the second's.
    const int32_t kHeld = 16;
    float held[3 * 3 * kHeld];
    float* block = nullptr;
    float* path = held;
    if (count > kHeld) {
        block = (float*)malloc(sizeof(float) * 9 * (size_t)count);
        if (!block) return false;
        path = block;
    }
    float* firstSide = path + 3 * (size_t)count;
    float* secondSide = firstSide + 3 * (size_t)count;
    int32_t k = 0;
    for (const ObjectSegment* s = wall->firstSegment; s; s = s->next, k++) {
        path[3 * k] = s->point[0] + 0.0f;
        path[3 * k + 1] = s->point[1];
        path[3 * k + 2] = s->point[2] + 0.0f;
    }
    // Alignment 0 centres the band on the path; 1 and 2 take the path as
    // the first side, with its tangents, and the second side left or right.
    const bool centred = wall->alignment == 0;
    bool ok = true;
    if (centred) {
        ok = OffsetOutlinePoints(path, count, closed, kOffsetSideRight, d / 2.0f, firstSide)
            && OffsetOutlinePoints(path, count, closed, kOffsetSideLeft, d / 2.0f, secondSide);
    } else {
        ok = OffsetOutlinePoints(path, count, closed,
                                 wall->alignment == 1 ? kOffsetSideLeft : kOffsetSideRight, d,
                                 secondSide);
    }
    const int32_t side = count + (closed ? 1 : 0);
    ok = ok && arrays.Allocate(2 * side, 6);
    if (ok) {
        float** a = arrays.array;
        const float* first = centred ? firstSide : path;
        // Every point goes to the base ring and, at the top's height, to
        // the top ring; tangents (the path's own, else none) to both.
        auto put = [&](int32_t i, const float* point, const ObjectSegment* tangents) {
            for (int c = 0; c < 3; c++) {
                a[0][i * 3 + c] = point[c];
                a[3][i * 3 + c] = c == 1 ? topY : point[c];
                if (!tangents) continue;
                a[1][i * 3 + c] = a[4][i * 3 + c] = tangents->inTangent[c];
                a[2][i * 3 + c] = a[5][i * 3 + c] = tangents->outTangent[c];
            }
        };
        const ObjectSegment* s = wall->firstSegment;
        for (k = 0; k < count; k++, s = s->next) put(k, first + 3 * k, centred ? nullptr : s);
        if (closed) put(count, first, nullptr);
        int32_t i = side;
        if (closed) put(i++, secondSide, nullptr);
        for (k = count - 1; k >= 0; k--) put(i++, secondSide + 3 * k, nullptr);
        *n = 2 * side;
    }
    free(block);
    return ok;
}

}  // namespace

DesignObject* BuildWallOutline(DesignObject* wall)
{
    if (!IsWall(wall)) return nullptr;
    FloorLayer* floor = WallTargetFloor(wall);
    // A thickness that is not a number would put every point nowhere.
    if (!floor || !std::isfinite(wall->lineWidth)) return nullptr;
    const DesignSettings* settings = gCurrentDesign->settings;
    const float topY = -DesignToPageLength(wall->dims[1], settings, 0);
    RingArrays arrays;
    int32_t n = 0;
    DesignObject* footprint = nullptr;
    bool closed = true;
    if (!FillFootprintRing(wall, arrays, &n, topY)) {
        // The other walls (a point or none, an alignment of no side) take
        // the band from objects, as CreateAlignedOffsetPaths leaves it.
        DesignObject* copy = CopyWallPath(wall, floor);
        if (!copy) return nullptr;
        footprint = CreateAlignedOffsetPaths(copy, wall->lineWidth, 0);
        if (!footprint) return nullptr;
        n = CountOutlinePoints(footprint);
        closed = footprint->closed != 0;
        if (n > 0 && arrays.Allocate(n, 6)) FillRing(footprint, arrays, true, topY);
        else n = 0;
    }
    DesignObject* outline = nullptr;
    if (n > 0) {
        float** a = arrays.array;
        if (closed) {
            // Made in no list, so that the ring keeps its order: the 3D
            // faces are told from it (first face forward, then the second
            // back), and a ring turned round would put each side's
            // materials on the other face.
            outline = CreatePolygonObject(a[0], a[3], a[1], a[2], a[4], a[5], n, floor, 0,
                                          kKindClosedOutline, 1, 0);
            if (outline) {
                SetContourFacing(outline);
                outline->faceFlag = UniformEdgesFlag(wall);
                ComputePlanarTextureCoords(outline);
                ComputePathTextureCoords(outline);
            }
        } else {
            outline = CreatePolygonObject(a[0], a[3], a[1], a[2], a[4], a[5], n, floor, 0,
                                          kKindOpenOutline, 0, 0);
            if (outline) ComputePathTextureCoords(outline);
        }
    }
    if (footprint) FreeDesignObject(footprint);
    if (!outline) return nullptr;
    for (int k = 0; k < 3; k++) {
        outline->penColor[k] = wall->penColor[k];
        outline->fillColor[k] = wall->fillColor[k];
    }
    outline->floor = nullptr;
    outline->image = wall;
    outline->subkind = kSubkindWallOutline;
    return outline;
}

DesignObject* BuildExteriorWallOffsetOutline(DesignObject* wall)
{
    if (!IsWall(wall)) return nullptr;
    FloorLayer* floor = WallTargetFloor(wall);
    if (!floor || !std::isfinite(wall->dims[2])) return nullptr;
    DesignObject* copy = CopyWallPath(wall, floor);
    if (!copy) return nullptr;
    copy->alignment = 0;
    // The band is the footing width wide at every plan scale: the width is
    // converted once, by the offset itself, as the plan's exterior wall
    // dimension expects.
    DesignObject* ring = CreateAlignedOffsetPaths(copy, wall->dims[2], 0);
    if (!ring) return nullptr;
    int32_t n = CountOutlinePoints(ring);
    RingArrays arrays;
    DesignObject* band = nullptr;
    if (n > 0 && arrays.Allocate(n, 3)) {
        FillRing(ring, arrays, false, 0.0f);
        float** a = arrays.array;
        band = CreatePolygonObject(a[0], nullptr, a[1], a[2], nullptr, nullptr, n, floor, 0,
                                   kKindInternal113, ring->closed, 0);
    }
    FreeDesignObject(ring);
    if (!band) return nullptr;
    for (int k = 0; k < 3; k++) {
        band->penColor[k] = wall->penColor[k];
        band->fillColor[k] = wall->fillColor[k];
    }
    band->floor = nullptr;
    return band;
}

void RebuildWall(DesignObject* wall)
{
    if (!IsWall(wall)) return;
    FreeObjectSurfaces(wall);
    FreeObjectKindData(wall);
    wall->kindData = BuildWallOutline(wall);
    DesignObject* band = wall->firstPart;
    wall->firstPart = nullptr;
    if (band) FreeDetachedList(band);
    if (wall->subkind == kSubkindExteriorWall) wall->firstPart = BuildExteriorWallOffsetOutline(wall);
}

void RebuildObjectsOnFloor(FloorLayer* floor, void (*rebuild)(DesignObject*))
{
    if (!floor || !floor->shown || !rebuild) return;
    DesignObject* object = floor->firstObject;
    while (object) {
        DesignObject* next = object->next;
        rebuild(object);
        object = next;
    }
}

void RebuildObjectsOnAllFloors(FloorLayer* firstFloor, void (*rebuild)(DesignObject*))
{
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next)
        RebuildObjectsOnFloor(floor, rebuild);
}

void RebuildWallsOnFloor(FloorLayer* floor)
{
    RebuildObjectsOnFloor(floor, RebuildWall);
}

void RebuildAllWalls(FloorLayer* firstFloor)
{
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next) RebuildWallsOnFloor(floor);
}

// ---- fitting attachments -------------------------------------------------------

float SectionLength(float, float, ObjectSegment* first, ObjectSegment* second, float* start,
                    float* end)
{
    if (!first || !second || !start || !end) return 0.0f;
    float length = std::hypot(second->point[0] - first->point[0],
                              second->point[2] - first->point[2]);
    *start = 0.0f;
    *end = length;
    return length;
}

int16_t FitWallAttachment(DesignObject* attachment)
{
    if (!gCurrentDesign || !gCurrentDesign->settings || !attachment) return 0;
    DesignObject* wall = attachment->owner;
    DoorWindowType* placement = AttachmentPlacementOf(attachment);
    if (!IsWall(wall) || !wall->floor || !placement || !placement->startSegment
        || !placement->endSegment)
        return 0;
    const float* a = placement->startSegment->point;
    float start = 0.0f, end = 0.0f;
    float length = SectionLength(0, 0, placement->startSegment, placement->endSegment, &start,
                                 &end);
    float width = placement->width, depth = placement->height;
    float offset = placement->centreOffset;
    bool fits = length > width && !(offset < width / 2.0f) && !(length < offset + width / 2.0f);
    if (!fits) {
        bool counted = attachment->subkind != kSubkindWallHungComponent;
        FreeDesignObject(attachment);
        return counted ? 1 : 0;
    }
    float angle = DistanceAndAngle(a[0], a[2], placement->endSegment->point[0],
                                   placement->endSegment->point[2], &length);
    auto along = [&](float distance, float* x, float* z) {
        float du = 0.0f, dv = 0.0f;
        PolarOffset(angle, distance, &du, &dv);
        *x = a[0] + du;
        *z = a[2] + dv;
    };
    placement->endOffset = length - offset;
    ObjectSegment* first = attachment->firstSegment;
    if (!first) return 0;
    along(offset - width / 2.0f, &first->point[0], &first->point[2]);
    first->point[1] = 0.0f;
    ObjectSegment* second = first->next;
    if (!second) return 0;
    along(offset + width / 2.0f, &second->point[0], &second->point[2]);
    second->point[1] = 0.0f;
    ObjectSegment* third = second->next;
    if (third) {
        float cx = 0.0f, cz = 0.0f, du = 0.0f, dv = 0.0f;
        along(offset, &cx, &cz);
        PolarOffset(angle + (placement->flipped ? kStairHalfPi : -kStairHalfPi), depth, &du, &dv);
        third->point[0] = cx + du;
        third->point[1] = 0.0f;
        third->point[2] = cz + dv;
    }
    // The count is that of the points held: a record may bring more than
    // the three that are placed, and the count must agree with the list.
    attachment->segmentCount = CountOutlinePoints(attachment);
    UpdateObjectBounds(attachment);
    RebuildDoorWindowModel(attachment);
    return 0;
}

namespace {

// The fit of one wall's attachments without remeasuring the wall
// dimensions: a fit moves no wall, so a pass over many walls measures once.
int16_t FitAttachmentsOfWall(DesignObject* wall)
{
    if (!gCurrentDesign || !gCurrentDesign->settings || !IsWall(wall)) return 0;
    int16_t removed = 0;
    DesignObject* child = wall->firstChild;
    while (child) {
        DesignObject* next = child->next;
        removed = (int16_t)(removed + FitWallAttachment(child));
        child = next;
    }
    if (removed) {
        if (gCurrentDesign->settings->CrosshairCursor) SetCursorShown(true);
        ShowMessageBox("The wall is not long enough to fit all of the attachments, requiring one "
                       "or more windows, doors, or electrical/plumbing fixtures to be removed.",
                       gCaption, MB_TASKMODAL | MB_ICONINFORMATION);
    }
    return removed;
}

void FitWallObject(DesignObject* object)
{
    FitAttachmentsOfWall(object);
}

void RemeasureWorkingFloor()
{
    if (!gCurrentDesign || !gCurrentDesign->settings) return;
    gWorkingFloorMeasures++;
    RemeasureWallDimensionsOnFloor(gCurrentDesign->workingFloor);
}

}  // namespace

uint32_t gWorkingFloorMeasures = 0;

namespace {

int gWallPassDepth = 0;
bool gWallPassFitted = false;

}  // namespace

int16_t FitWallAttachments(DesignObject* wall)
{
    // Inside a pass the floor is measured once, when the pass ends: walls
    // fitted one by one would otherwise walk the whole floor each.
    if (gWallPassDepth > 0) {
        gWallPassFitted = true;
    } else {
        RemeasureWorkingFloor();
    }
    return FitAttachmentsOfWall(wall);
}

void BeginWallMeasurePass()
{
    if (gWallPassDepth++ == 0) gWallPassFitted = false;
}

void EndWallMeasurePass(bool measure)
{
    if (gWallPassDepth == 0 || --gWallPassDepth > 0) return;
    if (measure && gWallPassFitted) RemeasureWorkingFloor();
    gWallPassFitted = false;
}

void FitWallAttachmentsOnFloor(FloorLayer* floor)
{
    RemeasureWorkingFloor();
    RebuildObjectsOnFloor(floor, FitWallObject);
}

void FitAllWallAttachments(FloorLayer* firstFloor)
{
    RemeasureWorkingFloor();
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next)
        RebuildObjectsOnFloor(floor, FitWallObject);
}

void ShiftAttachmentsAtPoint(DesignObject* wall, ObjectSegment* segment, float distance)
{
    if (!IsWall(wall) || !segment) return;
    for (DesignObject* child = wall->firstChild; child; child = child->next) {
        DoorWindowType* placement = AttachmentPlacementOf(child);
        if (placement && placement->startSegment == segment) placement->centreOffset += distance;
    }
}
