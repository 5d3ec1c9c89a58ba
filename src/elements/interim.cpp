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

// The element tools are not built yet: their materials stay at no value
// until a tool sets them. The pathway width and the fence's style and
// material start as the landscape dialogs' defaults (36 inches, privacy).
float gPathwayToolWidth = 36.0f;
int32_t gPathwayToolMaterial = 0;
int32_t gFillToolMaterial = 0;
int32_t gEdgingToolMaterial = 0;
int32_t gFenceToolMaterial = 2212;
int32_t gFenceStyleIndex = 1;

namespace {

// The placed outline pieces of a custom roof opening.
const int16_t kOpeningOutlinePiece = 61;

}  // namespace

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

namespace {

void RebuildDeckObject(DesignObject* deck)
{
    RebuildDeck(deck);
}

void RebuildFloorObject(DesignObject* object)
{
    if (object->kind == kKindFloor || object->kind == kKindFloorCutOut) RebuildFloor(object);
}

}  // namespace

void RebuildAllPathways(FloorLayer* firstFloor)
{
    RebuildObjectsOnAllFloors(firstFloor, RebuildPathway);
}

void RebuildAllEdgings(FloorLayer* firstFloor)
{
    RebuildObjectsOnAllFloors(firstFloor, RebuildEdging);
}

void RebuildAllFences(FloorLayer* firstFloor)
{
    RebuildObjectsOnAllFloors(firstFloor, RebuildFence);
}

void RebuildAllRoofPieces(FloorLayer* firstFloor)
{
    RebuildObjectsOnAllFloors(firstFloor, RebuildRoofPieces);
}

void RebuildAllDecks(FloorLayer* firstFloor)
{
    RebuildObjectsOnAllFloors(firstFloor, RebuildDeckObject);
}

void RebuildAllFreehandRoofs(FloorLayer* firstFloor)
{
    RebuildObjectsOnAllFloors(firstFloor, RebuildFreehandRoof);
}

void RebuildAllFloors(FloorLayer* firstFloor)
{
    RebuildObjectsOnAllFloors(firstFloor, RebuildFloorObject);
}

void RebuildAllExcavations(FloorLayer* firstFloor)
{
    RebuildObjectsOnAllFloors(firstFloor, RebuildExcavation);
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

void GateToolHandler(float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}


// ---- what the Select tool asks of the walls and attachments ----------------
//
// Until the wall tools, the slides and the freehand roofs are built, each
// leaves the design as it is.

void SlideDeckSteps()
{
}

void DragFreehandRoofPoint()
{
}
