// Floors and view layers: the named layers of a design, one list from the
// design's first layer, floors before view layers.
#include "model/model.h"

#include <cstdlib>
#include <cstring>

namespace {

// View commands of the frame that choose a view layer.
const int kCmdTopPlanView = 5149;
const int kCmdLeftView = 5151;
const int kCmdRightView = 5152;
const int kCmdFrontView = 5153;
const int kCmdBackView = 5154;

// Exact comparison that never reads past the layer's name field, even when
// the field holds no terminator.
bool LayerNameIs(const FloorLayer* layer, const char* name)
{
    size_t length = strnlen(layer->name, sizeof(layer->name));
    return strlen(name) == length && memcmp(layer->name, name, length) == 0;
}

FloorLayer* LastLayer(FloorLayer* layer)
{
    while (layer && layer->next) layer = layer->next;
    return layer;
}

// The view layer of a floor's plan view, by the floor's name; the first
// floor's when the working floor is none of the three.
const char* TopViewNameForFloor(const FloorLayer* floor)
{
    if (floor && LayerNameIs(floor, kSecondFloorName)) return kViewLayerTopSecondFloor;
    if (floor && LayerNameIs(floor, kThirdFloorName)) return kViewLayerTopThirdFloor;
    return kViewLayerTopFirstFloor;
}

// Only the layer's own list is walked; children of a group are not visited here.
void DeselectLayerObjects(FloorLayer* layer)
{
    for (DesignObject* object = layer->firstObject; object; object = object->next)
        SetObjectSelected(object, 2, 0);
}

}  // namespace

// The new layer belongs to no list until AppendFloorLayer links it, and calloc leaves its other
// fields zero. Objects passed in keep their own floor pointers, so the caller sets those. Gives
// null when memory runs out.
FloorLayer* NewFloorLayer(const char* name, uint8_t shown, uint8_t editable,
                          DesignObject* firstObject)
{
    FloorLayer* layer = (FloorLayer*)calloc(1, sizeof(FloorLayer));
    if (!layer) return nullptr;
    if (name) {
        // One byte is held back so that the zeroed field always ends in a terminator. A name too
        // long for it is cut, and FindFloorLayer will then not match the full name.
        size_t length = strnlen(name, sizeof(layer->name) - 1);
        memcpy(layer->name, name, length);
    }
    layer->shown = shown;
    layer->editable = editable;
    layer->firstObject = firstObject;
    layer->lastObject = firstObject;
    while (layer->lastObject && layer->lastObject->next) layer->lastObject = layer->lastObject->next;
    layer->height = kDefaultFloorHeight;
    return layer;
}

// The layer's own next link is not cleared, so it must arrive with none. Since layers only go on
// the end, floors have to be appended before view layers to keep the list's order.
void AppendFloorLayer(FloorLayer* layer)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !layer) return;
    FloorLayer* last = LastLayer(design->firstLayer);
    // The first layer of an empty design also becomes its working floor; later ones leave the
    // working floor alone.
    if (!last) {
        design->firstLayer = layer;
        design->workingFloor = layer;
        layer->prev = nullptr;
        return;
    }
    last->next = layer;
    layer->prev = last;
}

// Joins the neighbours and clears the layer's links, but does not touch the design's firstLayer: a
// caller removing the head must move that pointer first, as DeleteFloorLayer does.
FloorLayer* UnlinkFloorLayer(FloorLayer* layer)
{
    if (!layer) return nullptr;
    if (layer->prev) layer->prev->next = layer->next;
    if (layer->next) layer->next->prev = layer->prev;
    layer->prev = nullptr;
    layer->next = nullptr;
    return layer;
}

void DeleteFloorLayer(FloorLayer* layer)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !layer) return;
    // Must be read before UnlinkFloorLayer clears the links. With layers A, B, C, deleting B hands
    // the working floor to A, while deleting A makes B the head. For the only layer it is null,
    // leaving the design empty.
    FloorLayer* replacement = layer->prev ? layer->prev : layer->next;
    if (design->firstLayer == layer) design->firstLayer = replacement;
    if (design->workingFloor == layer) design->workingFloor = replacement;
    // The design must not keep naming a freed layer.
    if (design->viewLayer == layer) design->viewLayer = nullptr;
    if (design->topoLayer == layer) design->topoLayer = nullptr;
    UnlinkFloorLayer(layer);
    FreeLayerObjects(layer);
    free(layer);
}

// Where two layers share a name, the one nearer the head is found.
FloorLayer* FindFloorLayer(const char* name)
{
    if (!name || !gCurrentDesign) return nullptr;
    for (FloorLayer* layer = gCurrentDesign->firstLayer; layer; layer = layer->next) {
        if (LayerNameIs(layer, name)) return layer;
    }
    return nullptr;
}

// Adds the heights of the layers before this one, so the result depends on list order and leaves
// out the layer's own height: after floors of 100 and 120 the third starts at 220, the first at 0.
float GetFloorBaseHeight(const FloorLayer* layer)
{
    float base = 0.0f;
    if (!layer) return base;
    for (const FloorLayer* below = layer->prev; below; below = below->prev)
        base += below->height;
    return base;
}

// The layer's last object: the kept one when it is still linked into the
// layer's list (followed to the end, should objects have been linked after
// it by hand), else found by a walk from the head.
static DesignObject* LastObjectOf(FloorLayer* layer)
{
    DesignObject* last = layer->lastObject;
    // An object since moved to another layer fails the floor test; one no longer reached from its
    // predecessor, or from the head when it has none, fails the link test.
    const bool linked = last && last->floor == layer
                        && (last->prev ? last->prev->next == last : layer->firstObject == last);
    if (!linked) last = layer->firstObject;
    while (last && last->next) last = last->next;
    return last;
}

// Returns the object itself when it is the layer's first, otherwise the object it was linked
// behind. The links are overwritten without mending old neighbours, so the object must already be
// out of any list.
DesignObject* AddObjectToLayer(DesignObject* object, FloorLayer* layer)
{
    if (!object || !layer) return nullptr;
    DesignObject* last = layer->firstObject ? LastObjectOf(layer) : nullptr;
    object->floor = layer;
    object->next = nullptr;
    object->prev = last;
    layer->lastObject = object;
    if (!last) {
        layer->firstObject = object;
        return object;
    }
    last->next = object;
    return last;
}

void MoveObjectToLayer(DesignObject* object, FloorLayer* layer)
{
    if (!object || !layer) return;
    // Unlinking comes first because AddObjectToLayer overwrites the links that lead to the old
    // neighbours.
    UnlinkObject(object);
    AddObjectToLayer(object, layer);
    // AddObjectToLayer sets the floor of the object alone; this carries it down to the children.
    SetObjectLayerRecursive(object, layer);
}

void SetObjectLayerRecursive(DesignObject* object, FloorLayer* layer)
{
    if (!object) return;
    object->floor = layer;
    for (DesignObject* child = object->firstChild; child; child = child->next)
        SetObjectLayerRecursive(child, layer);
}

FloorLayer* GetViewLayerForCommand(int command)
{
    DesignDocument* design = gCurrentDesign;
    if (!design) return nullptr;

    const char* name = kViewLayerTopFirstFloor;
    switch (command) {
    case kCmdTopPlanView:
        // The working floor counts only when all three floors exist. With just the first and
        // second, the first floor's plan view is chosen even while working on the second.
        if (FindFloorLayer(kFirstFloorName) && FindFloorLayer(kSecondFloorName)
            && FindFloorLayer(kThirdFloorName))
            name = TopViewNameForFloor(design->workingFloor);
        break;
    case kCmdLeftView: name = kViewLayerLeft; break;
    case kCmdRightView: name = kViewLayerRight; break;
    case kCmdFrontView: name = kViewLayerFront; break;
    case kCmdBackView: name = kViewLayerBack; break;
    default: break;
    }

    FloorLayer* layer = FindFloorLayer(name);
    if (layer) return layer;
    // A missing view layer is made on demand, empty, shown and editable, at the end of the list.
    layer = NewFloorLayer(name, 1, 1, nullptr);
    if (!layer) return nullptr;
    AppendFloorLayer(layer);
    return layer;
}

FloorLayer* ActivateViewLayer(FloorLayer* layer)
{
    DesignDocument* design = gCurrentDesign;
    if (!design) return nullptr;

    static const struct { const char* view; const char* floor; } kTopViews[] = {
        { kViewLayerTopFirstFloor, kFirstFloorName },
        { kViewLayerTopSecondFloor, kSecondFloorName },
        { kViewLayerTopThirdFloor, kThirdFloorName },
    };
    static const char* const kElevationViews[] = {
        kViewLayerFront, kViewLayerBack, kViewLayerLeft, kViewLayerRight,
    };

    FloorLayer* last = nullptr;
    for (FloorLayer* current = design->firstLayer; current; current = current->next) {
        last = current;
        bool done = false;
        for (const auto& top : kTopViews) {
            if (!LayerNameIs(current, top.view)) continue;
            done = true;
            FloorLayer* floor = FindFloorLayer(top.floor);
            // Without its floor, a plan view keeps its flags and selection as they were.
            if (!floor) break;
            DeselectLayerObjects(current);
            current->shown = floor->shown ? 1 : 0;
            current->editable = 0;
            break;
        }
        if (done) continue;
        for (const char* view : kElevationViews) {
            if (!LayerNameIs(current, view)) continue;
            DeselectLayerObjects(current);
            current->shown = 0;
            current->editable = 0;
            break;
        }
    }

    // With no layer to activate, the view layers stay reset and the list's last layer is returned,
    // or null for an empty list.
    if (!layer) return last;
    // Set after the loop, which would otherwise switch the chosen view layer off again.
    layer->shown = 1;
    layer->editable = 1;
    return layer;
}

void MoveAnnotationsToViewLayer(FloorLayer* floor, int command)
{
    FloorLayer* target = GetViewLayerForCommand(command);
    // Moving within one layer would append each object behind the walk again
    // and never end.
    if (!target || !floor || target == floor) return;
    DesignObject* object = floor->firstObject;
    while (object) {
        // Taken before the move, which resets the object's next link.
        DesignObject* next = object->next;
        const DesignObject* tested = object;
        // A group is judged by its first child alone and moves whole: a text box followed by a
        // wall goes, a wall followed by a text box stays, and so does an empty group.
        if (object->kind == kKindGroup) tested = object->firstChild;
        if (tested && (tested->kind == kKindTextBox || tested->kind == kKindValueDimension
                       || tested->kind == kKindDimension))
            MoveObjectToLayer(object, target);
        object = next;
    }
}

bool IsObjectInPass(const DesignObject* object, int32_t passMask)
{
    if (!object) return false;
    // Walls, doors and windows appear in these four plans whatever their own planMask; in other
    // passes they need a shared bit like the rest.
    const int32_t drawnWithWalls = kPlanFloor | kPlanElectrical | kPlanPlumbing | kPlanHvac;
    if ((object->kind == kKindWall || object->kind == kKindDoor || object->kind == kKindWindow)
        && (passMask & drawnWithWalls))
        return true;
    return (passMask & object->planMask) != 0;
}
