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

namespace {

// The placed outline pieces of a custom roof opening.
const int16_t kOpeningOutlinePiece = 61;

}  // namespace

// Until the element builders exist no object has derived pieces to free or
// regenerate; the object read or edited stays as it is.
void RebuildRoofPieces(DesignObject*)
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

void ValidateRoofAttachments(DesignObject*)
{
}

// Roofs are not cut into face pieces yet: an opening lies on the roof's
// plane itself.
DesignObject* FindRoofOpeningCut(DesignObject*, DesignObject*)
{
    return nullptr;
}

void RebuildAllRoofPieces(FloorLayer* firstFloor)
{
    RebuildObjectsOnAllFloors(firstFloor, RebuildRoofPieces);
}

