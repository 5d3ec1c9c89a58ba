// The life of objects and segments: linking segments into outlines, taking
// objects out of their lists, copying outlines, the user's Clear (which on a
// wall removes only the selected span and may split the wall in two) and
// freeing an object with everything it owns.
#include "model/model.h"
#include "model/kind_records.h"
#include "model/record_prefetch.h"
#include "ui/ui.h"

#include <windows.h>

#include <cstdlib>

namespace {

// The objects a wall span can carry; their kind data is a DoorWindowType.
bool IsPlacementKind(int kind)
{
    return kind == kKindDoor || kind == kKindWindow || kind == kKindDeckSteps
        || kind == kKindTubShowerSpa || kind == kKindWallHungComponent;
}

DoorWindowType* PlacementOf(DesignObject* object)
{
    if (!object || !IsPlacementKind(object->kind)) return nullptr;
    return (DoorWindowType*)object->kindData;
}

// Dimensions (100..108) and dimension labels (201) keep a value record that
// names their partner.
bool IsDimensionKind(int kind)
{
    return (kind >= kKindFirstDimension && kind <= kKindLastDimension)
        || kind == kKindValueDimension;
}

// Takes an object that a record (not a list) holds out of every link before
// it is freed, so that freeing it touches no list of a living object.
void FreeDetachedObject(DesignObject* object)
{
    if (!object) return;
    object->prev = nullptr;
    object->next = nullptr;
    object->owner = nullptr;
    object->floor = nullptr;
    FreeDesignObject(object);
}

void FreeWallSide(WallSideRecord* side)
{
    if (!side) return;
    FreeDetachedObject(side->objectA);
    FreeDetachedObject(side->objectB);
    free(side);
}

// Frees one segment that is no longer in any list, with the side records a
// wall segment owns.
void FreeSegment(DesignObject* owner, ObjectSegment* segment)
{
    if (owner && owner->kind == kKindWall) {
        FreeWallSide(segment->sideA);
        FreeWallSide(segment->sideB);
    }
    FreeSegmentRecord(segment);
}

// Takes a segment out of its object's list, fixing both neighbours and the
// count; the segment keeps nothing of the list.
void RemoveSegment(DesignObject* object, ObjectSegment* segment)
{
    if (segment->prev) segment->prev->next = segment->next;
    else object->firstSegment = segment->next;
    if (segment->next) segment->next->prev = segment->prev;
    else object->lastSegment = segment->prev;
    segment->prev = nullptr;
    segment->next = nullptr;
    object->segmentCount--;
}

// The tail the object keeps; an outline that was linked by hand past it (or
// without one) is followed to its end once, so the tail is right again.
ObjectSegment* LastSegment(DesignObject* object)
{
    ObjectSegment* segment = object->firstSegment ? object->lastSegment : nullptr;
    if (!segment) segment = object->firstSegment;
    while (segment && segment->next) segment = segment->next;
    return segment;
}

bool HoldsSegment(const DesignObject* object, const ObjectSegment* wanted)
{
    for (const ObjectSegment* s = object->firstSegment; s; s = s->next)
        if (s == wanted) return true;
    return false;
}

// A label or dimension must not keep naming an object that is freed. The
// freed object's own value record clears its partner's reference (see
// FreeObjectKindData); a dimension read without a record, or the host of a
// value box, is found only by the records of the list it shares with its
// label (their group, or the floor once ungrouped).
void ClearValueReferencesTo(DesignObject* object)
{
    bool grouped = object->owner && object->owner->kind == kKindGroup;
    if (!grouped && !IsDimensionKind(object->kind)) return;
    DesignObject* head = object;
    while (head->prev) head = head->prev;
    for (DesignObject* other = head; other; other = other->next) {
        if (other == object || !other->kindData || !IsDimensionKind(other->kind)) continue;
        DimensionValueRecord* record = (DimensionValueRecord*)other->kindData;
        if (record->associated == object) record->associated = nullptr;
    }
}

// No global may keep naming an object that is freed.
void ForgetObjectOutForEditing(DesignObject* object)
{
    if (gObjectOutForEditing == object) gObjectOutForEditing = nullptr;
    if (gCabinetOutForEditing == object) gCabinetOutForEditing = nullptr;
    if (gPendingGroup == object) gPendingGroup = nullptr;
}

// Everything FreeDesignObject does after the surfaces are gone; a whole
// deletion does the same, as deleting each child or part whole frees it.
void ReleaseObject(DesignObject* object)
{
    if (object->nameBlock) {
        free(object->nameBlock);
        object->nameBlock = nullptr;
        object->image = nullptr;
    }
    ClearValueReferencesTo(object);
    UnlinkObject(object);
    FreeObjectKindData(object);
    FreeSegmentList(object);
    FreePlantInfo(object->plantInfo);
    object->plantInfo = nullptr;
    free(object->name);
    object->name = nullptr;

    if (object->kind == kKindTopography || object->kind == kKindLotSlope
        || object->kind == kKindLotSectionSlope)
        gModelHooks.rebuildScene3D();
    if (object->kind == kKindPhotoImage && object->image) {
        free(object->image);
        object->image = nullptr;
    }

    // Each child unlinks itself from this object's list as it goes.
    DesignObject* child = object->firstChild;
    while (child) {
        DesignObject* next = child->next;
        FreeDesignObject(child);
        child = next;
    }
    object->firstChild = nullptr;

    // Generated parts hang from firstPart, a list UnlinkObject may not know.
    DesignObject* part = object->firstPart;
    object->firstPart = nullptr;
    while (part) {
        DesignObject* next = part->next;
        FreeDetachedObject(part);
        part = next;
    }
    FreeObjectRecord(object);
}

// A wall whose outline changed: attachments re-anchored or dropped, derived
// geometry and 3D surfaces renewed.
void FinishWallEdit(DesignObject* wall)
{
    RemoveDetachedAttachments(wall);
    gModelHooks.rebuildWall(wall);
    gModelHooks.fitWallAttachments(wall);
    gModelHooks.refreshObject3D(wall);
}

// Clear on a wall with only some points selected: removes the span between
// the two selected points. Returns false when nothing could be removed.
bool DeleteWallSpan(DesignObject* wall)
{
    ObjectSegment* a = nullptr;
    ObjectSegment* b = nullptr;
    if (!FindSelectedWallSpan(wall, &a, &b)) return false;

    bool adjacent = a->next == b;
    bool aFirst = wall->firstSegment == a;
    bool bLast = b->next == nullptr;
    DesignObject* split = nullptr;

    if (aFirst && adjacent) {
        if (wall->closed) {
            // The wall now runs from B through the old closing span to A.
            RemoveSegment(wall, a);
            AppendSegment(a, wall);
            wall->closed = 0;
        } else {
            RemoveSegment(wall, a);
            FreeSegment(wall, a);
        }
    } else if (bLast && !(wall->closed && adjacent)) {
        // On a loop the two points bound the closing span only when A is the
        // first point; on an open wall they must be neighbours. Any other
        // pair bounds no span, and removing one would take away a span the
        // user did not select, with whatever is attached to it.
        if (wall->closed) {
            if (!aFirst) return false;
            wall->closed = 0;
        } else {
            if (!adjacent) return false;
            RemoveSegment(wall, b);
            FreeSegment(wall, b);
        }
    } else if (adjacent && wall->closed) {
        while (wall->firstSegment != b) {
            ObjectSegment* head = wall->firstSegment;
            RemoveSegment(wall, head);
            AppendSegment(head, wall);
        }
        wall->closed = 0;
    } else if (adjacent) {
        // The part after the span becomes a wall of its own on the same
        // floor; without that copy nothing is cut, so no part is lost.
        const float noOffset[2] = { 0.0f, 0.0f };
        if (!wall->floor) return false;
        split = DuplicateObject(wall, nullptr, nullptr, noOffset, 1, kDuplicateCopy);
        if (!split) return false;
        int32_t kept = 0;
        for (ObjectSegment* s = wall->firstSegment; s && s != b; s = s->next) kept++;
        while (a->next) {
            ObjectSegment* gone = a->next;
            RemoveSegment(wall, gone);
            FreeSegment(wall, gone);
        }
        for (int32_t i = 0; i < kept && split->firstSegment; i++) {
            ObjectSegment* gone = split->firstSegment;
            RemoveSegment(split, gone);
            FreeSegment(split, gone);
        }
    } else {
        return false;
    }

    FinishWallEdit(wall);
    if (split) FinishWallEdit(split);
    return true;
}

}  // namespace

int32_t AppendSegment(ObjectSegment* segment, DesignObject* object)
{
    if (!segment || !object) return 0;
    segment->owner = object;
    segment->next = nullptr;
    ObjectSegment* last = LastSegment(object);
    segment->prev = last;
    if (last) last->next = segment;
    else object->firstSegment = segment;
    object->lastSegment = segment;
    return ++object->segmentCount;
}

void InsertSegment(ObjectSegment* segment, DesignObject* object, ObjectSegment* after)
{
    if (!segment || !object) return;
    segment->owner = object;
    if (after) {
        segment->prev = after;
        segment->next = after->next;
        if (after->next) after->next->prev = segment;
        after->next = segment;
    } else {
        segment->prev = nullptr;
        segment->next = object->firstSegment;
        if (object->firstSegment) object->firstSegment->prev = segment;
        object->firstSegment = segment;
    }
    if (!segment->next) object->lastSegment = segment;
    object->segmentCount++;
}

void ResetSegmentTail(DesignObject* object)
{
    if (!object) return;
    object->lastSegment = nullptr;
    object->lastSegment = LastSegment(object);
}

DesignObject* UnlinkObject(DesignObject* object)
{
    if (!object) return nullptr;
    // Only the holder that names the object as its head takes the next one;
    // an object that merely names an owner leaves the owner's lists alone.
    DesignObject* owner = object->owner;
    if (object->prev) {
        object->prev->next = object->next;
    } else if (owner && owner->firstChild == object) {
        owner->firstChild = object->next;
    } else if (owner && owner->firstPart == object) {
        owner->firstPart = object->next;
    } else if (object->floor && object->floor->firstObject == object) {
        object->floor->firstObject = object->next;
    }
    if (object->floor && object->floor->lastObject == object)
        object->floor->lastObject = object->prev;
    if (object->next) object->next->prev = object->prev;
    object->prev = nullptr;
    object->next = nullptr;
    object->floor = nullptr;
    return object;
}

void FreeSegmentList(DesignObject* object)
{
    if (!object) return;
    ObjectSegment* segment = object->firstSegment;
    while (segment) {
        ObjectSegment* next = segment->next;
        FreeSegment(object, segment);
        segment = next;
    }
    object->firstSegment = nullptr;
    object->lastSegment = nullptr;
    object->segmentCount = 0;
}

void FreeObjectSegment(DesignObject* object, ObjectSegment* segment)
{
    if (!object || !segment || !HoldsSegment(object, segment)) return;
    RemoveSegment(object, segment);
    FreeSegment(object, segment);
}

ObjectSegment* CopySegmentFields(const ObjectSegment* from, DesignObject* owner, float dx,
                                 float dz, uint8_t selected)
{
    if (!from) return nullptr;
    ObjectSegment* copy = NewObjectSegment(
        from->kind, selected, from->pinned,
        from->inTangent[0], from->inTangent[1], from->inTangent[2],
        from->point[0] + dx, from->point[1], from->point[2] + dz,
        from->outTangent[0], from->outTangent[1], from->outTangent[2],
        from->extra[0], from->extra[1], from->extra[2], owner);
    if (!copy) return nullptr;
    copy->materialA = from->materialA;
    copy->materialB = from->materialB;
    copy->u = from->u;
    copy->v = from->v;
    copy->scaleU = from->scaleU;
    copy->scaleV = from->scaleV;
    for (int i = 0; i < 3; i++) {
        copy->colorA[i] = from->colorA[i];
        copy->colorB[i] = from->colorB[i];
    }
    copy->baseElevation = from->baseElevation;
    copy->segmentValue = from->segmentValue;
    copy->dimensionReference = from->dimensionReference;
    copy->dimensionFlipped = from->dimensionFlipped;
    copy->segmentFlags = from->segmentFlags;
    for (int i = 0; i < 2; i++) {
        copy->offsetsA[i] = from->offsetsA[i];
        copy->offsetsB[i] = from->offsetsB[i];
        copy->percentA[i] = from->percentA[i];
        copy->percentB[i] = from->percentB[i];
    }
    copy->segmentFloat = from->segmentFloat;
    return copy;
}

void CopySegmentList(DesignObject* source, DesignObject* target, const float* offset,
                     uint8_t selected)
{
    if (!source || !target || !offset) return;
    const float dx = offset[0];
    const float dz = offset[1];
    for (ObjectSegment* from = source->firstSegment; from; from = from->next) {
        ObjectSegment* copy = CopySegmentFields(from, target, dx, dz, selected);
        if (!copy) return;
        if (source->kind == kKindWall) {
            // A wall's side records are owned per segment: each copy gets its
            // own, with its own copies of the attached objects.
            const float noOffset[2] = { 0.0f, 0.0f };
            WallSideRecord* const sources[2] = { from->sideA, from->sideB };
            WallSideRecord** const targets[2] = { &copy->sideA, &copy->sideB };
            for (int i = 0; i < 2; i++) {
                if (!sources[i]) continue;
                WallSideRecord* side = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
                if (!side) continue;
                side->referenceA = sources[i]->referenceA;
                side->referenceB = sources[i]->referenceB;
                side->objectA = DuplicateObject(sources[i]->objectA, nullptr, nullptr,
                                                noOffset, 0, kDuplicateCopy);
                side->objectB = DuplicateObject(sources[i]->objectB, nullptr, nullptr,
                                                noOffset, 0, kDuplicateCopy);
                *targets[i] = side;
            }
        } else {
            copy->sideA = from->sideA;
            copy->sideB = from->sideB;
        }
        AppendSegment(copy, target);
    }
}

void FreeDesignObject(DesignObject* object)
{
    if (!object) return;
    gModelHooks.freeObjectSurfaces(object);
    ForgetObjectOutForEditing(object);
    ReleaseObject(object);
}

void FreeLayerObjects(FloorLayer* floor)
{
    if (!floor) return;
    // Every value record of the list lets go of its partner (and a partner
    // elsewhere of it) first. Each object can then leave the list on its own
    // before it is freed, and nothing walks the rest of the list for the
    // records that name it: that walk, once for every dimension, made
    // freeing a floor of many dimensions quadratic.
    for (DesignObject* o = floor->firstObject; o; o = o->next) {
        if (!IsDimensionKind(o->kind) || !o->kindData) continue;
        DimensionValueRecord* record = (DimensionValueRecord*)o->kindData;
        DesignObject* partner = record->associated;
        record->associated = nullptr;
        if (partner && partner != o && IsDimensionKind(partner->kind) && partner->kindData) {
            DimensionValueRecord* back = (DimensionValueRecord*)partner->kindData;
            if (back->associated == o) back->associated = nullptr;
        }
    }
    // The records of the objects ahead are read while those before them are
    // freed: a floor of thousands of objects otherwise waits for each of its
    // records in turn.
    RecordPrefetcher ahead(floor->firstObject);
    while (DesignObject* object = floor->firstObject) {
        ahead.Advance();
        floor->firstObject = object->next;
        if (object->next) object->next->prev = nullptr;
        object->next = nullptr;
        object->prev = nullptr;
        FreeDesignObject(object);
    }
    floor->lastObject = nullptr;
}

void DeleteDesignObject(DesignObject* object)
{
    if (!object) return;
    gModelHooks.freeObjectSurfaces(object);
    ForgetObjectOutForEditing(object);
    if (object->kind == kKindWall && !IsWholeWallSelected(object)) {
        if (!DeleteWallSpan(object)) gModelHooks.refreshObject3D(object);
        return;
    }
    // Deleted whole. Its children and parts go whole as well: a child wall
    // with only some points selected must not outlive its owner as a span
    // deletion would leave it.
    ReleaseObject(object);
}

void RemoveDetachedAttachments(DesignObject* wall)
{
    if (!wall || wall->kind != kKindWall) return;
    DesignObject* child = wall->firstChild;
    while (child) {
        DesignObject* next = child->next;
        DoorWindowType* placement = PlacementOf(child);
        ObjectSegment* anchor = placement ? placement->startSegment : nullptr;
        if (anchor) {
            if (!HoldsSegment(wall, anchor)) {
                FreeDesignObject(child);
            } else if (anchor->next) {
                placement->endSegment = anchor->next;
            } else if (wall->closed) {
                placement->endSegment = wall->firstSegment;
            } else {
                FreeDesignObject(child);
            }
        }
        child = next;
    }
}

bool IsWholeWallSelected(DesignObject* object)
{
    if (!object || object->kind != kKindWall) return true;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next)
        if (!s->selected) return false;
    return true;
}

bool FindSelectedWallSpan(DesignObject* wall, ObjectSegment** first, ObjectSegment** second)
{
    if (!wall || wall->kind != kKindWall) return false;
    ObjectSegment* a = nullptr;
    ObjectSegment* b = nullptr;
    ObjectSegment* s = wall->firstSegment;
    for (; s; s = s->next) {
        if (!s->selected) continue;
        if (!a) {
            a = s;
        } else {
            b = s;
            break;
        }
    }
    if (!b) return false;
    for (s = b->next; s; s = s->next)
        if (s->selected) return false;
    if (HasAttachmentOnSpan(wall, a, b)) {
        ShowMessageBox("The wall segment contains one or more attached components (such as "
                       "windows, doors, electrical/plumbing/hvac components, or attached wall "
                       "dimensions).  Please remove these components before deleting the wall "
                       "segment.",
                       gCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        if (first) *first = nullptr;
        if (second) *second = nullptr;
        return false;
    }
    if (first) *first = a;
    if (second) *second = b;
    return true;
}

bool HasAttachmentOnSpan(DesignObject* wall, ObjectSegment* first, ObjectSegment* second)
{
    if (!wall || !first || !second || wall->kind != kKindWall) return false;
    ObjectSegment* start = first->next == second ? first : second;
    for (DesignObject* child = wall->firstChild; child; child = child->next) {
        DoorWindowType* placement = PlacementOf(child);
        if (placement && placement->startSegment == start) return true;
    }
    return false;
}

void GetObjectCentre(DesignObject* object, float* x, float* y)
{
    if (!object) return;
    float box[4] = { kEmptyBoxValue, kEmptyBoxValue, -kEmptyBoxValue, -kEmptyBoxValue };
    MeasureObjectView(object, 0, box, 0, 0);
    if (x) *x = box[kBoxLeft] + (box[kBoxRight] - box[kBoxLeft]) / 2.0f;
    if (y) *y = box[kBoxTop] + (box[kBoxBottom] - box[kBoxTop]) / 2.0f;
}

DesignObject* FindSelectedObjectByIndex(int n)
{
    if (!gCurrentDesign || n < 1) return nullptr;
    int found = 0;
    for (FloorLayer* layer = gCurrentDesign->firstLayer; layer; layer = layer->next) {
        for (DesignObject* object = layer->firstObject; object; object = object->next) {
            if (IsAnySegmentSelected(object) && ++found == n) return object;
        }
    }
    return nullptr;
}

void FreeSegmentAttachments(DesignObject* wall, ObjectSegment* segment)
{
    if (!wall || !segment) return;
    DesignObject* child = wall->firstChild;
    while (child) {
        DesignObject* next = child->next;
        DoorWindowType* placement = PlacementOf(child);
        if (placement && placement->startSegment == segment) FreeDesignObject(child);
        child = next;
    }
}

void FreeWallSideRecord(WallSideRecord* side)
{
    FreeWallSide(side);
}
