// Provisional forms of element rebuilds that the design model calls until
// the element tools are built.
#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/records.h"
#include "app/app.h"
#include "files/files.h"
#include "input/input.h"
#include "openings/openings.h"
#include "plan/plan.h"

#include <cmath>
#include <cstdlib>
#include <vector>

// The element tools are not built yet: their width and materials stay at
// no value until a tool sets them.
float gPathwayToolWidth = 0.0f;
int32_t gPathwayToolMaterial = 0;
int32_t gFillToolMaterial = 0;
int32_t gEdgingToolMaterial = 0;
int32_t gFenceToolMaterial = 0;

namespace {

// The placed outline pieces of a custom roof opening.
const int16_t kOpeningOutlinePiece = 61;

// Exterior walls stand on a base half an inch below their points.
const float kExteriorWallBaseOffset = 0.5f;
// A mitre longer than this many half thicknesses (a very sharp corner) is
// cut back to it, so that a near reversal does not throw a spike.
const float kLongestMitre = 4.0f;

// The left normal of the plan edge (x1, z1) -> (x2, z2) as seen on the
// screen (z grows downward); false for an edge of no length.
bool EdgeNormal(float x1, float z1, float x2, float z2, float* nx, float* nz)
{
    float dx = x2 - x1, dz = z2 - z1;
    float length = std::sqrt(dx * dx + dz * dz);
    if (!(length > 1e-6f)) return false;
    *nx = dz / length;
    *nz = -dx / length;
    return true;
}

// The corner at a wall point on the side of `sign` (+1 left, -1 right), half
// the thickness away: where the offset lines of the two edges meet, or the
// plain offset of the one edge at an open end.
void SideCorner(const float* prev, const float* here, const float* next, float half, float sign,
                float* x, float* z)
{
    float ax = 0, az = 0, bx = 0, bz = 0;
    bool hasA = prev && EdgeNormal(prev[0], prev[2], here[0], here[2], &ax, &az);
    bool hasB = next && EdgeNormal(here[0], here[2], next[0], next[2], &bx, &bz);
    if (!hasA && !hasB) {
        *x = here[0];
        *z = here[2];
        return;
    }
    if (!hasA) ax = bx, az = bz;
    if (!hasB) bx = ax, bz = az;
    float mx = ax + bx, mz = az + bz;
    float cosine = ax * bx + az * bz;
    float scale;
    if (1.0f + cosine < 1e-4f) {
        // The wall turns back on itself: the plain offset of the next edge.
        mx = bx, mz = bz;
        scale = 1.0f;
    } else {
        scale = 1.0f / (1.0f + cosine);
        float mitre = std::sqrt(mx * mx + mz * mz) * scale;
        if (mitre > kLongestMitre) scale *= kLongestMitre / mitre;
    }
    *x = here[0] + sign * half * mx * scale;
    *z = here[2] + sign * half * mz * scale;
}

bool AppendOutlinePoint(DesignObject* outline, float x, float y, float z)
{
    ObjectSegment* s = NewObjectSegment(kSegmentPoint, 0, 0, 0, 0, 0, x, y, z, 0, 0, 0, 0, 0, 0,
                                        outline);
    if (!s) return false;
    AppendSegment(s, outline);
    return true;
}

}  // namespace

// Until the wall builder exists a wall gets the derived outline object the
// drawing and the 3D build need: the band of its path at its thickness
// (kind 10 for a closed wall, 11 for an open one, subkind 140), naming the
// wall in its kind data and its link slot (image), kept in the wall's kind
// data. Its first contour goes
// along the left side in wall order and back along the right side; a closed
// wall's sides start and end at its first point. The second contour is the
// same band lowered by the wall's base offset. Curved spans are followed by
// their points only.
void RebuildWall(DesignObject* wall)
{
    if (!wall || wall->kind != kKindWall || !gCurrentDesign) return;
    const DesignSettings* settings = gCurrentDesign->settings;
    if (!settings) return;
    FreeObjectKindData(wall);

    int32_t count = 0;
    for (ObjectSegment* s = wall->firstSegment; s; s = s->next) count++;
    float thickness = DesignToPageLength(std::fabs(wall->lineWidth), settings, 0);
    if (count < 2 || !std::isfinite(thickness)) return;
    float half = thickness / 2.0f;
    bool closed = wall->closed != 0;

    std::vector<const float*> points;
    points.reserve((size_t)count);
    for (ObjectSegment* s = wall->firstSegment; s; s = s->next) points.push_back(s->point);
    // Each side's corners in wall order; a closed wall's repeat the first.
    int32_t perSide = closed ? count + 1 : count;
    std::vector<float> left((size_t)perSide * 3), right((size_t)perSide * 3);
    for (int32_t i = 0; i < perSide; i++) {
        int32_t k = i % count;
        const float* prev = k > 0 ? points[(size_t)k - 1] : (closed ? points.back() : nullptr);
        const float* next = k + 1 < count ? points[(size_t)k + 1] : (closed ? points[0] : nullptr);
        float* l = &left[(size_t)i * 3];
        float* r = &right[(size_t)i * 3];
        SideCorner(prev, points[(size_t)k], next, half, 1.0f, &l[0], &l[2]);
        SideCorner(prev, points[(size_t)k], next, half, -1.0f, &r[0], &r[2]);
        l[1] = r[1] = points[(size_t)k][1];
    }

    const uint16_t* pen = wall->penColor;
    DesignObject* outline = CreateDesignObject(closed ? kKindClosedOutline : kKindOpenOutline,
                                               wall->closed, 1, pen, wall->fillColor, 1.0f, 6, 0,
                                               nullptr, nullptr, nullptr, nullptr, wall->floor,
                                               wall);
    if (!outline) return;
    outline->subkind = kSubkindWallOutline;
    // The outline names its wall in its kind data and its link slot.
    outline->image = wall;
    outline->planMask = wall->planMask;
    outline->elevation = wall->elevation;
    float drop = wall->subkind == kSubkindExteriorWall
        ? DesignToPageLength(kExteriorWallBaseOffset, settings, 0) : 0.0f;
    bool ok = true;
    for (int contour = 0; contour < 2 && ok; contour++) {
        float dy = contour == 0 ? 0.0f : -drop;
        for (int32_t i = 0; i < perSide && ok; i++)
            ok = AppendOutlinePoint(outline, left[(size_t)i * 3], left[(size_t)i * 3 + 1] + dy,
                                    left[(size_t)i * 3 + 2]);
        for (int32_t i = perSide - 1; i >= 0 && ok; i--)
            ok = AppendOutlinePoint(outline, right[(size_t)i * 3], right[(size_t)i * 3 + 1] + dy,
                                    right[(size_t)i * 3 + 2]);
    }
    if (!ok) {
        outline->kindData = nullptr;
        FreeDesignObject(outline);
        return;
    }
    outline->contourCount = 2;
    UpdateObjectBounds(outline);
    wall->kindData = outline;
}

// Until attachments can be fitted they stay where they were placed; their
// derived models (the cut through the wall, frames, leaves and glass) are
// built again from their records, so that the wall shows them in 3D.
void FitWallAttachments(DesignObject* wall)
{
    if (!wall || wall->kind != kKindWall || !gCurrentDesign || !gCurrentDesign->settings) return;
    for (DesignObject* child = wall->firstChild; child; child = child->next)
        RebuildDoorWindowModel(child);
}

// Until the element builders exist no object has derived pieces to free or
// regenerate; the object read or edited stays as it is.
void RebuildFloor(DesignObject*)
{
}

void RebuildRoofPieces(DesignObject*)
{
}

void RebuildPathway(DesignObject*)
{
}

void RebuildEdging(DesignObject*)
{
}

void RebuildFence(DesignObject*)
{
}

DesignObject* RebuildDeck(DesignObject* deck)
{
    return deck;
}

void RebuildFreehandRoof(DesignObject*)
{
}

void RebuildExcavation(DesignObject*)
{
}

// The skylight builder is not built yet: a roof opening keeps no generated
// pieces, and the opening is drawn from its own outline.
void BuildRoofOpeningPieces(DesignObject*, float, float, float)
{
}

void AddRoofOpeningOutline(DesignObject*, uint8_t)
{
}

void RoofOpeningExtent(DesignObject* opening, float* viewBox, float* worldBox)
{
    if (!opening || !opening->kindData || !viewBox || !worldBox) return;
    SetEmptyViewBox(viewBox);
    SetEmptyBox3D(worldBox);
    const RoofOpeningType* record = (const RoofOpeningType*)opening->kindData;
    for (DesignObject* piece = record->pieces; piece; piece = piece->next) {
        if (piece->kind != kOpeningOutlinePiece) continue;
        MeasureObjectView(piece, 0, viewBox, 0, 0);
        MeasureObject3D(piece, 0, worldBox, 0);
    }
}

void SetRoofOpeningRectPoints(DesignObject* object, const float* worldBox)
{
    if (!object || !worldBox) return;
    FreeSegmentList(object);
    const float corners[4][2] = { { worldBox[kWorldMinX], worldBox[kWorldMinZ] },
                                  { worldBox[kWorldMaxX], worldBox[kWorldMinZ] },
                                  { worldBox[kWorldMaxX], worldBox[kWorldMaxZ] },
                                  { worldBox[kWorldMinX], worldBox[kWorldMaxZ] } };
    for (const auto& corner : corners) {
        ObjectSegment* s = NewObjectSegment(1, 0, 0, 0, 0, 0, corner[0], 0, corner[1], 0, 0, 0, 0,
                                            0, 0, object);
        if (s) AppendSegment(s, object);
    }
}

// Roofs are not cut into face pieces yet, and a roof without pieces keeps
// its attachments as they are.
int FitRoofAttachment(DesignObject*, DesignObject*)
{
    return 0;
}

// Roofs are not cut into face pieces yet: an opening lies on the roof's
// plane itself.
DesignObject* FindRoofOpeningCut(DesignObject*, DesignObject*)
{
    return nullptr;
}

// The steps object on the side from P to Q, centred, as wide as the
// design's default (at most the side less 5) and with its placement
// record; the deck builder that draws the steps comes with the deck tools.
void InsertDeckSteps(DesignObject* deck, ObjectSegment* p, ObjectSegment* q)
{
    if (!deck || !p || !q || !gCurrentDesign || !gCurrentDesign->settings) return;
    const DesignSettings* settings = gCurrentDesign->settings;
    float dx = q->point[0] - p->point[0], dz = q->point[2] - p->point[2];
    float length = std::sqrt(dx * dx + dz * dz);
    if (!(length > 0.0f)) return;
    float width = DesignToPageLength(settings->deckStepWidth, settings, 0);
    if (width > length - 5.0f) width = length - 5.0f;
    DoorWindowType* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
    DesignObject* steps = CreateDesignObject(kKindDeckSteps, 0, 1, nullptr, nullptr, 1.0f, 6, 0,
                                             nullptr, nullptr, nullptr, deck,
                                             gCurrentDesign->workingFloor, nullptr);
    if (!record || !steps) {
        free(record);
        if (steps) FreeDesignObject(steps);
        return;
    }
    for (float along : { length / 2.0f - width / 2.0f, length / 2.0f + width / 2.0f }) {
        float t = along / length;
        ObjectSegment* s = NewObjectSegment(kSegmentPoint, 0, 0, 0, 0, 0, p->point[0] + dx * t,
                                            0.0f, p->point[2] + dz * t, 0, 0, 0, 0, 0, 0, steps);
        if (s) AppendSegment(s, steps);
    }
    record->kind = kKindDeckSteps;
    record->startSegment = p;
    record->endSegment = q;
    record->centreOffset = length / 2.0f;
    record->endOffset = length - record->centreOffset;
    record->width = width;
    record->height = DesignToPageLength(settings->deckStepHeight, settings, 0);
    record->verticalBars = 1;
    record->horizontalBars = 1;
    steps->kindData = record;
    steps->floor = deck->floor;
    DesignObject* last = deck->firstChild;
    while (last && last->next) last = last->next;
    steps->prev = last;
    if (last) last->next = steps;
    else deck->firstChild = steps;
    UpdateObjectBounds(steps);
}

// The symbol libraries are not read yet, so a component has no parts to
// re-create.
void RebuildComponentSymbol(DesignObject*)
{
}

namespace {

// One copy of a symbol part in the component's parts: kind 111, deselected.
// A group is not a part; its copy would belong to nothing and is dropped.
void CopySymbolPart(DesignObject* source, DesignObject* component, const float* offset)
{
    DesignObject* copy = DuplicateObject(source, nullptr, nullptr, offset, 0,
                                         kDuplicateWithoutChildren);
    if (!copy) return;
    if (copy->kind == kKindGroup) {
        FreeDesignObject(copy);
        return;
    }
    AppendSymbolPart(copy, component);
    copy->kind = kKindInternal111;
    SetObjectSelected(copy, 2, 0);
}

}  // namespace

// The library symbol's 3D parts, copied as the component tools will copy
// them once they are built.
void PlaceLibrarySymbolParts(DesignObject* component, int32_t key, const float* offset)
{
    if (!gCurrentDesign || !component || !offset) return;
    DesignObject* node = gSymbols3D;
    while (node && node->kind != key) node = node->next;
    for (DesignObject* part = node ? node->firstChild : nullptr; part; part = part->next) {
        CopySymbolPart(part, component, offset);
        for (DesignObject* child = part->firstChild; child; child = child->next)
            CopySymbolPart(child, component, offset);
    }
    InvalidatePlanView();
}

namespace {

// The action on every top-level object of the kinds (a list ending in 0)
// on every floor; the next object is taken first, as a rebuild may replace
// the one it is given.
void ForEachOfKinds(FloorLayer* firstFloor, const int16_t* kinds,
                    void (*action)(DesignObject*))
{
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next) {
        DesignObject* object = floor->firstObject;
        while (object) {
            DesignObject* next = object->next;
            for (const int16_t* kind = kinds; *kind; kind++)
                if (object->kind == *kind) {
                    action(object);
                    break;
                }
            object = next;
        }
    }
}

void ForEachOfKind(FloorLayer* firstFloor, int16_t kind, void (*action)(DesignObject*))
{
    const int16_t kinds[] = { kind, 0 };
    ForEachOfKinds(firstFloor, kinds, action);
}

void RebuildDeckObject(DesignObject* deck)
{
    RebuildDeck(deck);
}

}  // namespace

void RebuildAllWalls(FloorLayer* firstFloor)
{
    ForEachOfKind(firstFloor, kKindWall, RebuildWall);
}

void FitAllWallAttachments(FloorLayer* firstFloor)
{
    ForEachOfKind(firstFloor, kKindWall, FitWallAttachments);
}

void RebuildAllPathways(FloorLayer* firstFloor)
{
    ForEachOfKind(firstFloor, kKindPathway, RebuildPathway);
}

void RebuildAllEdgings(FloorLayer* firstFloor)
{
    ForEachOfKind(firstFloor, kKindEdging, RebuildEdging);
}

void RebuildAllFences(FloorLayer* firstFloor)
{
    ForEachOfKind(firstFloor, kKindFence, RebuildFence);
}

void RebuildAllRoofPieces(FloorLayer* firstFloor)
{
    ForEachOfKind(firstFloor, kKindRoof, RebuildRoofPieces);
}

void RebuildAllDecks(FloorLayer* firstFloor)
{
    ForEachOfKind(firstFloor, kKindDeck, RebuildDeckObject);
}

void RebuildAllFreehandRoofs(FloorLayer* firstFloor)
{
    ForEachOfKind(firstFloor, kKindFreehandRoof, RebuildFreehandRoof);
}

void RebuildAllFloors(FloorLayer* firstFloor)
{
    const int16_t kinds[] = { kKindFloor, kKindFloorCutOut, 0 };
    ForEachOfKinds(firstFloor, kinds, RebuildFloor);
}

void RebuildAllComponentSymbols(FloorLayer* firstFloor)
{
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next) {
        DesignObject* object = floor->firstObject;
        while (object) {
            DesignObject* next = object->next;
            if (IsLibraryComponentKind(object->kind)) RebuildComponentSymbol(object);
            object = next;
        }
    }
}

void RebuildAllExcavations(FloorLayer* firstFloor)
{
    ForEachOfKind(firstFloor, kKindExcavation, RebuildExcavation);
}

// Walls are not joined until the wall tools are built: the wall stays as
// it is.
DesignObject* JoinWallAtEnd(DesignObject* wall, ObjectSegment*)
{
    return wall;
}

// Wall-hung components keep their place until the fixture tools are built.
void RepositionWallHungObject(DesignObject*, DesignObject*)
{
}

// ---- tool handlers ---------------------------------------------------------------

namespace {

// The element tools take no part in a gesture yet: each lets the gesture
// end at the release.
void EndAtRelease(int16_t phase)
{
    if (phase == 3) EndPlanGesture();
}

}  // namespace

void FoundationPerimeterToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void StiffenerBeamToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void FoundationPierToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void PostTensionStrandToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void FoundationSlopeToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void WallToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void CurvedWallToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void StraightStairwayToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void StraightRailingToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void CurvedRailingToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void FloorToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void SwitchConnectorToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void RoofOnWallToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void FreehandRoofToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void FourPointRoofToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void ThreePointRoofToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void AirDuctToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void PropertyLineToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void GroundFillToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void PathwayToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void FillToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void EdgingToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void FenceToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void SprinklerHeadToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void SlopeLotToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void SlopeLotSectionToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void TopographyLineToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void ExcavateToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void DeckToolHandler(int, int, float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void DoorToolHandler(float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void WindowToolHandler(float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void GateToolHandler(float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void WallComponentToolHandler(float, float, float, int16_t phase, int16_t)
{
    EndAtRelease(phase);
}

void FreeComponentToolHandler(float, float, float, int16_t phase, int16_t)
{
    EndAtRelease(phase);
}

// ---- what the Select tool asks of the walls and attachments ----------------
//
// Until the wall joining, the attachment fitting, the slides and the
// freehand roofs are built, each leaves the design as it is.

DesignObject* JoinWalls(DesignObject*, ObjectSegment*, DesignObject* wallB, ObjectSegment*)
{
    return wallB;
}

void AdjustWallEndAtJoin(DesignObject*, ObjectSegment*, ObjectSegment*, FloorLayer*)
{
}

void ReassignWallAttachments(DesignObject*, ObjectSegment*, ObjectSegment*, DesignObject*)
{
}

void ShiftAttachmentsAtPoint(DesignObject*, ObjectSegment*, float)
{
}

float* CollectWallIntersections(float, float, float, float, ObjectSegment*, ObjectSegment*,
                                int32_t* count)
{
    if (count) *count = 0;
    return nullptr;
}

void NearestWallIntersection(const float*, float, float, float, float, float* aheadX,
                             float* aheadZ, float* behindX, float* behindZ, int32_t)
{
    const float none = 32000.0f;
    if (aheadX) *aheadX = none;
    if (aheadZ) *aheadZ = none;
    if (behindX) *behindX = none;
    if (behindZ) *behindZ = none;
}

void SlideDoorOrWindow(float, float, int16_t)
{
}

void SlideDeckSteps()
{
}

void SlideWallComponent()
{
}

void DragFreehandRoofPoint()
{
}
