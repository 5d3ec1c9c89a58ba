// Pathway, floor and excavation rebuilds. A pathway gets a surface band of
// its width along its centre line and, when edged, a row of edging stones
// along both borders; floors, floor cut-outs and cabinet outlines get an
// upright edge band of their thickness under every span; an excavation gets
// one thin prism along its outline.
#include "elements/elements.h"
#include "model/model.h"
#include "model/settings.h"

#include <cstdlib>
#include <cstring>

namespace {

// The pathway's edging flag (in its fill pattern) that asks for stones.
const int16_t kPathwayEdged = 2;
// The surface band lies this far below the centre line's points, and the
// excavation's prism is this thick.
const float kPathwaySurfaceDrop = 2.0f;
const float kExcavationPrismDepth = 1.0f;
const int32_t kSubkindExcavation = 134;

bool IsFloorLikeKind(int16_t kind)
{
    return kind == kKindFloor || kind == kKindFloorCutOut || kind == kKindCabinet;
}

int32_t CountPoints(const DesignObject* o)
{
    int32_t n = 0;
    for (const ObjectSegment* s = o->firstSegment; s; s = s->next) n++;
    return n;
}

void ClearTangents(ObjectSegment* s)
{
    if (!s) return;
    memset(s->inTangent, 0, sizeof s->inTangent);
    memset(s->outTangent, 0, sizeof s->outTangent);
}

ObjectSegment* NthPoint(DesignObject* o, int32_t n)
{
    ObjectSegment* s = o->firstSegment;
    for (int32_t i = 1; s && i < n; i++) s = s->next;
    return s;
}

// Both sides of every point of `to` take the fields of the point `from`.
void CopySidesOfPoint(DesignObject* to, const ObjectSegment* from)
{
    for (ObjectSegment* s = to->firstSegment; s; s = s->next) {
        s->materialA = from->materialA;
        s->materialB = from->materialB;
        memcpy(s->colorA, from->colorA, sizeof s->colorA);
        memcpy(s->colorB, from->colorB, sizeof s->colorB);
        memcpy(s->percentA, from->percentA, sizeof s->percentA);
        memcpy(s->percentB, from->percentB, sizeof s->percentB);
    }
}

// Moves the border's stones to the end of the pathway's pieces; the border
// keeps no pieces.
void TakeStones(DesignObject* pathway, DesignObject* border)
{
    DesignObject* stone = (DesignObject*)border->kindData;
    border->kindData = nullptr;
    while (stone) {
        DesignObject* next = stone->next;
        AppendPiece(pathway, stone);
        stone = next;
    }
}

// The stones of both borders, left then right; false when a border could
// not be made (the pathway then keeps no pieces at all).
bool BuildPathwayEdgings(DesignObject* pathway)
{
    ClearOutlineTangents(pathway);
    const float half = pathway->lineWidth / 2.0f;
    DesignObject* left = OffsetOpenOutline(pathway, half, kOffsetSideLeft);
    DesignObject* right = OffsetOpenOutline(pathway, half, kOffsetSideRight);
    SmoothObjectOutline(pathway);
    if (!left || !right) {
        FreeDesignObject(left);
        FreeDesignObject(right);
        return false;
    }
    for (DesignObject* border : { left, right }) {
        SmoothObjectOutline(border);
        border->kind = kKindEdging;
        border->contourCount = 1;
        RebuildEdging(border);
    }
    StartPieceList(pathway);
    TakeStones(pathway, left);
    TakeStones(pathway, right);
    FreeDesignObject(left);
    FreeDesignObject(right);
    return true;
}

void RebuildFloorEdges(DesignObject* object)
{
    FloorLayer* floor = object->floor;
    if (!floor && gCurrentDesign) floor = gCurrentDesign->workingFloor;
    if (!floor || !(object->dims[1] > 0.0f)) return;
    const float d = DesignToPageLength(object->dims[1], CurrentDesignSettings(), 0);
    StartPieceList(object);
    for (ObjectSegment* p = object->firstSegment; p; p = p->next) {
        // Every span, and always the one from the last point back to the
        // first.
        const ObjectSegment* r = p->next ? p->next : object->firstSegment;
        if (r == p) break;
        float base[6], top[6], in[6], out[6];
        const ObjectSegment* ends[2] = { p, r };
        for (int i = 0; i < 2; i++) {
            memcpy(&base[3 * i], ends[i]->point, sizeof ends[i]->point);
            memcpy(&top[3 * i], ends[i]->point, sizeof ends[i]->point);
            top[3 * i + 1] -= d;
            memcpy(&in[3 * i], ends[i]->inTangent, sizeof ends[i]->inTangent);
            memcpy(&out[3 * i], ends[i]->outTangent, sizeof ends[i]->outTangent);
        }
        DesignObject* band = CreateOpenPolyline(base, top, in, out, in, out, 2, floor, 0);
        if (!band) continue;
        UnlinkObject(band);
        band->kind = kKindInternal52;
        band->closed = 0;
        CopySidesOfPoint(band, p);
        AppendPiece(object, band);
    }
    EndPieceList();
}

void BuildExcavationPrism(DesignObject* excavation)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!settings || !(excavation->dims[1] > 0.0f)) return;
    const int32_t n = CountPoints(excavation);
    if (n < 1) return;
    FloorLayer* floor = gCurrentDesign->workingFloor ? gCurrentDesign->workingFloor
                                                     : excavation->floor;
    if (!floor) return;
    float* block = (float*)malloc(sizeof(float) * 3 * (size_t)n * 4);
    if (!block) return;
    float* lower = block;
    float* upper = block + 3 * n;
    float* in = block + 6 * n;
    float* out = block + 9 * n;
    int32_t i = 0;
    for (const ObjectSegment* s = excavation->firstSegment; s && i < n; s = s->next, i++) {
        memcpy(&lower[3 * i], s->point, sizeof s->point);
        memcpy(&upper[3 * i], s->point, sizeof s->point);
        upper[3 * i + 1] -= kExcavationPrismDepth;
        memcpy(&in[3 * i], s->inTangent, sizeof s->inTangent);
        memcpy(&out[3 * i], s->outTangent, sizeof s->outTangent);
    }
    DesignObject* prism = CreateClosedPolygon(lower, upper, in, out, in, out, n, floor, 0);
    free(block);
    if (!prism) return;
    prism->kind = kKindExcavation;
    prism->subkind = kSubkindExcavation;
    prism->faceFlag = 0;
    memcpy(prism->penColor, excavation->penColor, sizeof prism->penColor);
    memcpy(prism->fillColor, excavation->fillColor, sizeof prism->fillColor);
    UnlinkObject(prism);
    excavation->kindData = prism;
}

}  // namespace

DesignObject* BuildPathwaySurface(DesignObject* pathway)
{
    if (!pathway || !pathway->firstSegment || !CurrentDesignSettings()) return nullptr;
    if (!gCurrentDesign->firstLayer) return nullptr;
    if (!pathway->floor && !gCurrentDesign->workingFloor) return nullptr;
    ClearOutlineTangents(pathway);
    // The copy leaves the pathway's children behind.
    DesignObject* children = pathway->firstChild;
    pathway->firstChild = nullptr;
    DesignObject* copy = DuplicateObject(pathway, nullptr, nullptr, nullptr, 0, kDuplicateCopy);
    pathway->firstChild = children;
    if (!copy) return nullptr;
    if (!copy->floor) copy->floor = gCurrentDesign->workingFloor;
    DesignObject* band = CreateAlignedOffsetPaths(copy, pathway->lineWidth, 0);
    if (!band) return nullptr;
    if (pathway->auxValue == 0) {
        SmoothObjectOutline(pathway);
        SmoothObjectOutline(band);
        // Square ends: no tangents where the band turns round at the far end
        // and where it starts and ends.
        const int32_t m = CountPoints(band) / 2;
        if (m > 1) {
            ObjectSegment* turn = NthPoint(band, m);
            ClearTangents(turn);
            if (turn) ClearTangents(turn->next);
            ClearTangents(NthPoint(band, CountPoints(band)));
            ClearTangents(band->firstSegment);
        }
    }
    const ObjectSegment* first = pathway->firstSegment;
    for (int k = 0; k < 3; k++) band->penColor[k] = band->fillColor[k] = (uint16_t)first->colorA[k];
    band->kind = kKindInternal23;
    ComputePlanarTextureCoords(band);
    ComputePathTextureCoords(band);
    ComputePlanarTextureCoords(pathway);
    ComputePathTextureCoords(pathway);
    CopySidesOfPoint(band, first);
    for (ObjectSegment* s = band->firstSegment; s; s = s->next) s->point[1] += kPathwaySurfaceDrop;
    UnlinkObject(band);
    band->image = pathway;
    UpdateObjectBounds(band);
    return band;
}

void RebuildPathway(DesignObject* pathway)
{
    if (!pathway || pathway->kind != kKindPathway) return;
    FreeOwnedPieces(pathway);
    if (pathway->fillPattern == kPathwayEdged && !BuildPathwayEdgings(pathway)) {
        EndPieceList();
        return;
    }
    DesignObject* band = BuildPathwaySurface(pathway);
    StartPieceList(pathway);
    AppendPiece(pathway, band);
    EndPieceList();
}

void RebuildFloor(DesignObject* object)
{
    // Only the kinds with edge bands: any other kind's data is not a list
    // of pieces.
    if (!object || !IsFloorLikeKind(object->kind)) return;
    FreeOwnedPieces(object);
    RebuildFloorEdges(object);
}

void RebuildExcavation(DesignObject* excavation)
{
    if (!excavation || excavation->kind != kKindExcavation) return;
    FreeOwnedPieces(excavation);
    BuildExcavationPrism(excavation);
}

void RebuildPathwaysOnFloor(FloorLayer* floor)
{
    RebuildObjectsOnFloor(floor, RebuildPathway);
}

void RebuildFloorsOnFloor(FloorLayer* floor)
{
    RebuildObjectsOnFloor(floor, RebuildFloor);
}

void RebuildExcavationsOnFloor(FloorLayer* floor)
{
    RebuildObjectsOnFloor(floor, RebuildExcavation);
}

void RebuildAllPathways(FloorLayer* firstFloor)
{
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next) RebuildPathwaysOnFloor(floor);
}

void RebuildAllFloors(FloorLayer* firstFloor)
{
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next) RebuildFloorsOnFloor(floor);
}

void RebuildAllExcavations(FloorLayer* firstFloor)
{
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next)
        RebuildExcavationsOnFloor(floor);
}
