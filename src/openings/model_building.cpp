// The making of generated pieces and the model chain they join.
#include "openings/openings.h"
#include "model/kind_records.h"
#include "model/model.h"

#include <cmath>

namespace {

// Turns lists of plan points into linked model objects and gathers the inputs that the opening
// builders share. A builder first fills an OpeningContext, works out its corners with OffsetAlong,
// then hands them to AddModelPiece, which creates, fills and finishes one object before linking it
// to the record's chain. The smaller helpers also serve builders that put a piece together step by
// step.
const float kNewPieceBox[4] = { 0.0f, 0.0f, 100.0f, 100.0f };

// The pair of the ten texture values that an object's surfaces repeat by.
const int kTexturePairIndex = 8;

}  // namespace

float WallFlooringThickness(const DesignObject* wall)
{
    return wall ? wall->dims[1] : 0.0f;
}

// The context is cleared before the design is checked, so a later failure leaves it zeroed rather
// than half filled. The kind data is cast unchecked: call this only for kinds that keep a
// DoorWindowType there.
bool GetOpeningContext(DesignObject* object, OpeningContext* context, bool needWorkingFloor)
{
    if (!object || !context) return false;
    *context = OpeningContext{};
    if (!gCurrentDesign || !gCurrentDesign->settings) return false;
    if (needWorkingFloor && !gCurrentDesign->workingFloor) return false;
    DoorWindowType* record = (DoorWindowType*)object->kindData;
    DesignObject* wall = object->owner;
    if (!record || !wall) return false;
    ObjectSegment* p1 = object->firstSegment;
    ObjectSegment* p2 = p1 ? p1->next : nullptr;
    if (!p2) return false;
    DesignSettings* settings = gCurrentDesign->settings;
    context->object = object;
    context->record = record;
    context->wall = wall;
    context->settings = settings;
    context->p1 = p1;
    context->p2 = p2;
    // Only the flooring is converted; the elevation is added as it stands. Builders subtract the
    // sum, as y grows downward: a point at y 100 with base 10 puts the opening's bottom at 90.
    context->base = DesignToPageLength(WallFlooringThickness(wall), settings, 0) + record->elevation;
    context->wallThickness = DesignToPageLength(wall->lineWidth, settings, 0);
    return true;
}

// A negative length steps backward along the angle, which the sill outline uses to start before
// the opening.
OpeningPoint OffsetAlong(OpeningPoint p, float angle, float length)
{
    float dx = 0.0f, dz = 0.0f;
    PolarOffset(angle, length, &dx, &dz);
    p.x += dx;
    p.z += dz;
    return p;
}

int16_t RoundToShort(float v)
{
    float r = v + 0.5f;
    // NaN fails this comparison too and gives 0. Clamping before the cast keeps it in range; 2.6
    // becomes 3.1, then 3.
    if (!(r > -32767.0f)) return r != r ? 0 : -32767;
    if (r > 32767.0f) return 32767;
    return (int16_t)(int)r;
}

DesignObject* NewModelPiece(DesignObject* owner, int16_t kind, int16_t contours)
{
    if (!owner) return nullptr;
    DesignObject* piece = CreateDesignObject(kind, 1, 1, owner->penColor, owner->fillColor, 1.0f,
                                             6, 0, kNewPieceBox, nullptr, nullptr, owner,
                                             owner->floor, nullptr);
    if (piece) piece->contourCount = contours;
    return piece;
}

bool AddModelPoint(DesignObject* piece, float x, float y, float z)
{
    ObjectSegment* s = NewObjectSegment(kSegmentPoint, 1, 0, 0, 0, 0, x, y, z, 0, 0, 0, 0, 0, 0,
                                        piece);
    if (!s) return false;
    AppendSegment(s, piece);
    return true;
}

void TakeOwnerColours(DesignObject* piece, const DesignObject* owner)
{
    if (!piece || !owner) return;
    for (int k = 0; k < 3; k++) {
        piece->penColor[k] = owner->penColor[k];
        piece->fillColor[k] = owner->fillColor[k];
    }
}

void TakeOwnerSurfaces(DesignObject* piece, const DesignObject* owner)
{
    if (!piece || !owner) return;
    for (ObjectSegment* s = piece->firstSegment; s; s = s->next) {
        s->materialA = owner->material;
        s->materialB = owner->material;
        for (int k = 0; k < 3; k++) {
            s->colorA[k] = (int16_t)owner->fillColor[k];
            s->colorB[k] = (int16_t)owner->fillColor[k];
        }
        for (int k = 0; k < 2; k++) {
            s->percentA[k] = owner->percent[kTexturePairIndex + k];
            s->percentB[k] = owner->percent[kTexturePairIndex + k];
        }
    }
}

// The chain's order matters: FinishDoorWindowModel takes its mirror line from the first object.
// Clearing next means that one piece is linked per call.
void AppendToModel(DoorWindowType* record, DesignObject* piece)
{
    if (!record || !piece) return;
    piece->next = nullptr;
    if (!record->model) {
        piece->prev = nullptr;
        record->model = piece;
        return;
    }
    DesignObject* last = record->model;
    while (last->next) last = last->next;
    last->next = piece;
    piece->prev = last;
}

void FreeModelChain(DoorWindowType* record)
{
    if (!record) return;
    DesignObject* chain = record->model;
    // Emptied before the freeing, so the record never points at freed objects.
    record->model = nullptr;
    FreeDetachedList(chain);
}

PieceOutcome AddModelPiece(DesignObject* owner, DoorWindowType* record, int16_t kind,
                           int16_t contours, const OpeningPoint* points, int count,
                           uint8_t reverse)
{
    DesignObject* piece = NewModelPiece(owner, kind, contours);
    if (!piece) return kPieceSkipped;
    for (int i = 0; i < count; i++) {
        if (!AddModelPoint(piece, points[i].x, points[i].y, points[i].z)) {
            // The piece is not linked yet, so freeing it leaves the record's chain untouched.
            FreeDetachedList(piece);
            return kPieceStopped;
        }
    }
    // Surfaces are set per segment, so this must follow the last point.
    TakeOwnerSurfaces(piece, owner);
    if (reverse) ReverseObjectContours(piece);
    UpdateObjectBounds(piece);
    ComputePlanarTextureCoords(piece);
    ComputePathTextureCoords(piece);
    AppendToModel(record, piece);
    return kPieceMade;
}
