// Provisional forms of design model services until their full forms are
// built: the mirror of the selected points, and of the per-object commands
// the move of the selected points.
#include "model/model.h"
#include "app/app.h"

#include <cstdlib>

float gMirrorCentre[2] = { 0.0f, 0.0f };

void MirrorSelectedSegments(DesignObject* object, uint8_t horizontal)
{
    if (!object) return;
    int16_t orientation = 2;
    if (gCurrentDesign && gCurrentDesign->settings)
        orientation = gCurrentDesign->settings->viewKind;
    // The coordinate mirrored: x, y or z, by the view pair and the direction.
    int axis;
    float centre;
    if (horizontal) {
        axis = orientation == 3 ? 2 : 0;
        centre = gMirrorCentre[0];
    } else {
        axis = orientation == 2 ? 2 : 1;
        centre = gMirrorCentre[1];
    }
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
        if (!s->selected) continue;
        s->point[axis] = 2.0f * centre - s->point[axis];
        s->inTangent[axis] = -s->inTangent[axis];
        s->outTangent[axis] = -s->outTangent[axis];
    }
    UpdateObjectBounds(object);
}

namespace {

// The two coordinates of a point that a move changes in the design's view
// orientation: 1 (x, y), 2 (x, z), 3 (z, y); none for any other value.
bool InterimViewPair(int16_t orientation, int* u, int* v)
{
    switch (orientation) {
    case 1: *u = 0; *v = 1; return true;
    case 2: *u = 0; *v = 2; return true;
    case 3: *u = 2; *v = 1; return true;
    default: return false;
    }
}

// Attachments move with their host and are not moved themselves.
bool InterimMovesWithHost(int16_t kind)
{
    return kind == kKindDoor || kind == kKindWindow || kind == kKindDeckSteps
        || kind == kKindTubShowerSpa || kind == kKindRoofPiece || kind == kKindWallHungComponent;
}

// Only the move of the selected points (6000) is carried out: its eligible
// points (selected, not pinned) move by the view pair of the move, and the
// object's bounds are recomputed; then its children get the same call.
void InterimApplyCommandToObject(DesignObject* object, int32_t code, intptr_t value)
{
    const int32_t kMoveSelection = 6000;
    if (code != kMoveSelection || !value || !gCurrentDesign || !gCurrentDesign->settings) return;
    const TransformRecord* record = (const TransformRecord*)value;
    int u = 0, v = 0;
    if (!InterimMovesWithHost(object->kind)) {
        if (InterimViewPair(gCurrentDesign->settings->viewKind, &u, &v)) {
            for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
                if (!s->selected || s->pinned) continue;
                s->point[u] += record->move[u];
                s->point[v] += record->move[v];
            }
        }
        UpdateObjectBounds(object);
        object->surfacesStale = 1;
    }
    for (DesignObject* child = object->firstChild; child; child = child->next)
        InterimApplyCommandToObject(child, code, value);
}

}  // namespace

void ApplyCommandToFloorObjects(FloorLayer* layer, uint8_t selectedOnly, int32_t code,
                                intptr_t value)
{
    if (!layer || !layer->shown) return;
    DesignObject* object = layer->firstObject;
    while (object) {
        DesignObject* next = object->next;
        if (!selectedOnly || IsAnySegmentSelected(object))
            InterimApplyCommandToObject(object, code, value);
        object = next;
    }
}

void ApplyCommandToAllObjects(FloorLayer* firstLayer, uint8_t selectedOnly, int32_t code,
                              intptr_t value)
{
    for (FloorLayer* layer = firstLayer; layer; layer = layer->next)
        ApplyCommandToFloorObjects(layer, selectedOnly, code, value);
}
