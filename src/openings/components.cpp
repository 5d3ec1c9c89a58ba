// The models of wall attachments other than doors and windows: a wall-
// mounted component's parts, fresh from its library symbol and placed
// against its wall, and the flat panel of a kind-157 attachment.
#include "openings/openings.h"
#include "model/kind_records.h"
#include "model/model.h"

namespace {

// Rebuilds the parts of a wall-mounted component from its library symbol, and separately makes the
// flat four-point panel of a kind-157 attachment. PlaceComponentParts checks the object and hands
// it to PlaceParts, which swaps in new symbol parts, carries surfaces over from the old ones, then
// scales, turns and shifts the points in that order. BuildKind157Outline starts from the opening
// context instead and stores its panel as the record's model. Height grows toward smaller y, so
// both paths subtract heights.
const float kHalfPi = 1.5707964f;
const float kPi = 3.14159274f;

// The bath fixtures: the only components scaled to their record's size.
bool IsBathFixture(int32_t subkind)
{
    return subkind == 95 || subkind == 96 || subkind == 97;
}

// The user's colours and materials of an old part, and of its points, go
// to the new part at the same place.
void CarrySurfaces(DesignObject* to, const DesignObject* from)
{
    for (int k = 0; k < 3; k++) {
        to->penColor[k] = from->penColor[k];
        to->fillColor[k] = from->fillColor[k];
        to->color2[k] = from->color2[k];
        to->color3[k] = from->color3[k];
        to->color4[k] = from->color4[k];
        to->color5[k] = from->color5[k];
    }
    to->material = from->material;
    to->material2 = from->material2;
    to->material3 = from->material3;
    to->material4 = from->material4;
    to->material5 = from->material5;
    for (int k = 0; k < 10; k++) to->percent[k] = from->percent[k];
    const ObjectSegment* s = from->firstSegment;
    // Both point lists are walked in step until the shorter one ends, so surplus points of the new
    // part keep the surfaces they came with.
    for (ObjectSegment* t = to->firstSegment; t && s; t = t->next, s = s->next) {
        t->materialA = s->materialA;
        t->materialB = s->materialB;
        for (int k = 0; k < 3; k++) {
            t->colorA[k] = s->colorA[k];
            t->colorB[k] = s->colorB[k];
        }
        for (int k = 0; k < 2; k++) {
            t->percentA[k] = s->percentA[k];
            t->percentB[k] = s->percentB[k];
        }
    }
}

// A tangent is scaled or turned about the origin only when it is not zero
// in the plan.
bool HasPlanTangent(const float* t)
{
    return t[0] != 0.0f || t[2] != 0.0f;
}

// extent over the record's size; 1 when they are equal, and 1 when the
// symbol has no extent on that axis (a missing or flat symbol).
float FixtureScale(float size, float extent)
{
    // The negated test also catches negative and NaN extents, so none of them reaches the
    // division. A size of 60 over an extent of 40 gives 1.5.
    if (size == extent || !(extent > 0.0f)) return 1.0f;
    return size / extent;
}

// Reads the current design, its settings and the record without testing them, so the caller must
// have done so.
void PlaceParts(DesignObject* object, DoorWindowType* record)
{
    DesignSettings* settings = gCurrentDesign->settings;
    // The old list is detached, not freed, because its surfaces are still needed below. From here
    // on this function must free it on each way out.
    DesignObject* oldParts = object->firstPart;
    object->firstPart = nullptr;
    const float origin[2] = { 0.0f, 0.0f };
    PlaceLibrarySymbolParts(object, object->subkind, origin);

    float box[6];
    SetEmptyBox3D(box);
    const DesignObject* old = oldParts;
    // Old and new parts are paired by position alone. The same pass gathers one box around all the
    // new parts, still unscaled and unturned.
    for (DesignObject* part = object->firstPart; part; part = part->next) {
        if (old) {
            CarrySurfaces(part, old);
            old = old->next;
        }
        MeasureObject3D(part, 0, box, 0);
    }
    // The pivot is the middle of the symbol's width on its lowest z edge. Scaling and turning
    // leave this point in place, so the depth grows away from that edge.
    float pivotX = (box[kWorldMinX] + box[kWorldMaxX]) / 2.0f;
    float pivotZ = box[kWorldMinZ];

    DesignObject* host = object->owner;
    // With no host there is no wall to measure from, so the new parts stay where the symbol put
    // them.
    if (!host) {
        FreeDetachedList(oldParts);
        return;
    }
    bool onWall = host->kind == kKindWall;
    // A host that is not a wall has no line width to use as thickness, so a design length of 4.0
    // stands in for it.
    float half = DesignToPageLength(onWall ? host->lineWidth : 4.0f, settings, 0) / 2.0f;
    // The lift is the elevation, plus the flooring thickness on a wall: flooring of 2 and an
    // elevation of 30 raise each point by 32.
    float lower = (onWall ? DesignToPageLength(WallFlooringThickness(host), settings, 0) : 0.0f)
                  + record->elevation;

    float turn = 0.0f, shiftX = 0.0f, shiftZ = 0.0f;
    // Without both wall points the turn and shifts stay zero, and the parts are only scaled and
    // lifted.
    if (record->startSegment && record->endSegment) {
        const float* a = record->startSegment->point;
        const float* b = record->endSegment->point;
        float length = 0.0f;
        float angle = DistanceAndAngle(a[0], a[2], b[0], b[2], &length);
        OpeningPoint centre = OffsetAlong({ a[0], a[1], a[2] }, angle, record->centreOffset);
        float fx = 0.0f, fz = 0.0f;
        // The wall face lies half a thickness to one side of the centre line. Flipping takes the
        // opposite side and adds a half turn, so the same side of the symbol faces away from the
        // wall either way.
        PolarOffset(record->flipped ? angle + kHalfPi : angle - kHalfPi, half, &fx, &fz);
        turn = record->flipped ? angle + kPi : angle;
        shiftX = centre.x + fx;
        shiftZ = centre.z + fz;
    }

    float sx = 1.0f, sz = 1.0f;
    if (IsBathFixture(object->subkind)) {
        sx = FixtureScale(record->width, box[kWorldMaxX] - box[kWorldMinX]);
        // The record's height is used as the plan depth here, since it scales z; y is not scaled.
        sz = FixtureScale(record->height, box[kWorldMaxZ] - box[kWorldMinZ]);
    }

    for (DesignObject* part = object->firstPart; part; part = part->next) {
        for (ObjectSegment* s = part->firstSegment; s; s = s->next) {
            // Scaling must come before turning, while the symbol's width and depth still lie along
            // x and z. Tangents are directions, so they are scaled and turned about zero and never
            // shifted.
            if (sx != 1.0f || sz != 1.0f) {
                if (HasPlanTangent(s->inTangent))
                    ScalePointAbout(&s->inTangent[0], &s->inTangent[2], 0, 0, sx, sz);
                ScalePointAbout(&s->point[0], &s->point[2], pivotX, pivotZ, sx, sz);
                if (HasPlanTangent(s->outTangent))
                    ScalePointAbout(&s->outTangent[0], &s->outTangent[2], 0, 0, sx, sz);
            }
            if (turn != 0.0f) {
                if (HasPlanTangent(s->inTangent))
                    RotatePointAbout(&s->inTangent[0], &s->inTangent[2], 0, 0, turn);
                RotatePointAbout(&s->point[0], &s->point[2], pivotX, pivotZ, turn);
                if (HasPlanTangent(s->outTangent))
                    RotatePointAbout(&s->outTangent[0], &s->outTangent[2], 0, 0, turn);
            }
            s->point[0] += shiftX;
            s->point[2] += shiftZ;
            s->point[1] -= lower;
        }
        // Texture coordinates come last because they depend on the final points.
        ComputePlanarTextureCoords(part);
        ComputePathTextureCoords(part);
    }
    FreeDetachedList(oldParts);
}

}  // namespace

// The new panel is finished before the old model is freed, so an early return leaves the record's
// previous model in place.
void BuildKind157Outline(DesignObject* object)
{
    OpeningContext c;
    if (!GetOpeningContext(object, &c, true)) return;
    DoorWindowType* record = c.record;
    OpeningPoint p1 = { c.p1->point[0], c.p1->point[1], c.p1->point[2] };
    OpeningPoint p2 = { c.p2->point[0], c.p2->point[1], c.p2->point[2] };
    float d = 0.0f;
    float a12 = DistanceAndAngle(p1.x, p1.z, p2.x, p2.z, &d);
    // The panel goes a quarter turn to one side of the line from the first point to the second;
    // flipping selects the other side.
    float side = record->flipped ? a12 + kHalfPi : a12 - kHalfPi;
    // The panel stands off the wall face by its offset, a design length.
    float out = c.wallThickness / 2.0f + DesignToPageLength(record->swingAngle, c.settings, 0);
    OpeningPoint q1 = OffsetAlong(p1, side, out);
    OpeningPoint q2 = OffsetAlong(p2, side, out);

    const float box[4] = { 0.0f, 0.0f, 100.0f, 100.0f };
    DesignObject* panel = CreateDesignObject(kPieceSillOutline, 0, 1, object->penColor,
                                             object->fillColor, 1.0f, 6, 0, box, nullptr,
                                             nullptr, object, object->floor, nullptr);
    if (!panel) return;
    panel->contourCount = 2;
    panel->faceFlag = 0;
    // Both material slots, like both colour slots and texture pairs below, take the object's one
    // surface, so the two sides of the panel match.
    panel->material2 = object->material2;
    panel->material3 = object->material2;
    for (int k = 0; k < 3; k++) {
        panel->color2[k] = object->color2[k];
        panel->color3[k] = object->color2[k];
    }
    for (int k = 0; k < 2; k++) {
        panel->percent[k] = object->percent[k];
        panel->percent[2 + k] = object->percent[k];
    }
    // The corners run second point then first, at the lower level and again one height up. With y
    // 0, base 10 and height 80 the levels are -10 and -90.
    const OpeningPoint points[4] = { { q2.x, p2.y - c.base, q2.z },
                                     { q1.x, p1.y - c.base, q1.z },
                                     { q2.x, p2.y - c.base - record->height, q2.z },
                                     { q1.x, p1.y - c.base - record->height, q1.z } };
    for (const OpeningPoint& p : points) {
        // The panel is not yet attached to the record, so a failed point means it has to be freed
        // here.
        if (!AddModelPoint(panel, p.x, p.y, p.z)) {
            FreeDetachedList(panel);
            return;
        }
    }
    for (ObjectSegment* s = panel->firstSegment; s; s = s->next) {
        s->materialA = object->material2;
        s->materialB = object->material2;
        for (int k = 0; k < 3; k++) {
            s->colorA[k] = (int16_t)object->color2[k];
            s->colorB[k] = (int16_t)object->color2[k];
        }
        for (int k = 0; k < 2; k++) {
            s->percentA[k] = object->percent[k];
            s->percentB[k] = object->percent[k];
        }
    }
    FreeModelChain(record);
    record->model = panel;
    UpdateObjectBounds(panel);
    ComputePlanarTextureCoords(panel);
    ComputePathTextureCoords(panel);
}

void PlaceComponentParts(DesignObject* object)
{
    // Wall-hung components share this kind but are left untouched. The kind check also has to come
    // before kindData is cast to a DoorWindowType.
    if (!object || object->kind != kKindTubShowerSpa || object->subkind == kSubkindWallHungComponent)
        return;
    if (!gCurrentDesign || !gCurrentDesign->settings || !object->kindData) return;
    PlaceParts(object, (DoorWindowType*)object->kindData);
}
