// Deep copies of objects with their outlines, kind data and children; the
// release of kind data; and the owner relation of groups and attachments.
#include "model/model.h"
#include "model/kind_records.h"
#include "ui/ui.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

DesignObject* gPendingGroup = nullptr;

namespace {

const float kNoOffset[2] = { 0.0f, 0.0f };

// A font block of a text object: a LOGFONT kept in a block a little larger.
const size_t kFontBytes = 60;
const size_t kFontBlockBytes = 65;
static_assert(sizeof(LOGFONTA) == kFontBytes, "a text font block holds one LOGFONT");

// Heap strings of kind data are kept with a few spare bytes.
const size_t kStringSpareBytes = 5;

bool IsPlacementKind(int kind)
{
    return kind == kKindDoor || kind == kKindWindow || kind == kKindDeckSteps
        || kind == kKindTubShowerSpa || kind == kKindWallHungComponent;
}

bool IsTextKind(int kind)
{
    return kind == kKindText || kind == kKindText145;
}

bool IsDimensionKind(int kind)
{
    return (kind >= kKindFirstDimension && kind <= kKindLastDimension)
        || kind == kKindValueDimension;
}

char* CopyString(const char* text)
{
    size_t length = strlen(text);
    char* copy = (char*)malloc(length + kStringSpareBytes);
    if (copy) memcpy(copy, text, length + 1);
    return copy;
}

// A copy of one object that a placement record holds; its owner is the copied
// attachment, and it is in no list but the record's.
DesignObject* CopyRecordObject(DesignObject* element, DesignObject* owner)
{
    DesignObject* copy = DuplicateObject(element, nullptr, nullptr, kNoOffset, 0, kDuplicateCopy);
    if (copy) copy->owner = owner;
    return copy;
}

DesignObject* CopyRecordList(DesignObject* first, DesignObject* owner)
{
    DesignObject* head = nullptr;
    DesignObject* last = nullptr;
    for (DesignObject* element = first; element; element = element->next) {
        DesignObject* copy = CopyRecordObject(element, owner);
        if (!copy) continue;
        copy->prev = last;
        if (last) last->next = copy;
        else head = copy;
        last = copy;
    }
    return head;
}

// The segment of `to` at the position `wanted` has in `from`, or null.
ObjectSegment* MatchingSegment(DesignObject* from, DesignObject* to, ObjectSegment* wanted)
{
    if (!wanted) return nullptr;
    ObjectSegment* t = to->firstSegment;
    for (ObjectSegment* f = from->firstSegment; f && t; f = f->next, t = t->next)
        if (f == wanted) return t;
    return nullptr;
}

DoorWindowType* CopyPlacement(DesignObject* source, DesignObject* copy)
{
    const DoorWindowType* from = (const DoorWindowType*)source->kindData;
    DoorWindowType* to = AllocateDoorWindowRecord();
    if (!to) return nullptr;
    to->kind = from->kind;
    to->style = from->style;
    to->centreOffset = from->centreOffset;
    to->endOffset = from->endOffset;
    to->width = from->width;
    to->height = from->height;
    to->elevation = from->elevation;
    to->flipped = from->flipped;
    to->swingAngle = from->swingAngle;
    to->swingFlags = from->swingFlags;
    to->verticalBars = from->verticalBars;
    to->horizontalBars = from->horizontalBars;
    to->trimWidth = from->trimWidth;
    to->trimAPresent = from->trimAPresent;
    to->trimAMaterial = from->trimAMaterial;
    to->trimBPresent = from->trimBPresent;
    to->trimBMaterial = from->trimBMaterial;
    memcpy(to->trimAValues, from->trimAValues, sizeof(to->trimAValues));
    memcpy(to->trimBValues, from->trimBValues, sizeof(to->trimBValues));

    // The anchors name the same positions in the copied host wall.
    if (source->owner && copy->owner) {
        to->startSegment = MatchingSegment(source->owner, copy->owner, from->startSegment);
        to->endSegment = MatchingSegment(source->owner, copy->owner, from->endSegment);
    }
    // The generated model and the chain of an edge's openings are rebuilt
    // for the copy; they stay empty.

    DoorWindowType* sourceRecord = (DoorWindowType*)source->kindData;
    for (int i = 0; i < kDoorWindowPartLists; i++)
        *DoorWindowPartList(to, i) = CopyRecordList(*DoorWindowPartList(sourceRecord, i), copy);
    if (from->trimAObject) to->trimAObject = CopyRecordObject(from->trimAObject, copy);
    if (from->trimBObject) to->trimBObject = CopyRecordObject(from->trimBObject, copy);
    return to;
}

// Frees every object of a list no longer linked anywhere, each on its own;
// a reference to `owner` kept in an object's kind data is let go first.
void FreeListOf(DesignObject* object, const DesignObject* owner)
{
    while (object) {
        DesignObject* next = object->next;
        if (owner && object->kindData == owner) object->kindData = nullptr;
        object->prev = nullptr;
        object->next = nullptr;
        object->owner = nullptr;
        object->floor = nullptr;
        FreeDesignObject(object);
        object = next;
    }
}

// Derived objects that a rebuild keeps in the kind data of walls (the
// outline object), roofs (the list of roof planes), staircases and railings
// (their generated pieces): they belong to the object and go with it.
void FreeDerivedObjects(DesignObject* object)
{
    DesignObject* derived = (DesignObject*)object->kindData;
    object->kindData = nullptr;
    if (!derived) return;
    // A wall keeps one outline object; a roof a list of planes.
    if (object->kind == kKindWall) derived->next = nullptr;
    // Each one lets go of a reference back to the object just before it is
    // freed (so that freeing it cannot free the object), in the one walk
    // that frees them: a rebuild frees thousands of pieces this way.
    FreeListOf(derived, object);
}

void FreePlacement(DesignObject* object)
{
    DoorWindowType* record = (DoorWindowType*)object->kindData;
    object->kindData = nullptr;
    if (record->prevOpening && record->prevOpening->nextOpening == record)
        record->prevOpening->nextOpening = record->nextOpening;
    if (record->nextOpening && record->nextOpening->prevOpening == record)
        record->nextOpening->prevOpening = record->prevOpening;
    FreeDoorWindowObjects(record);
    record->trimAPresent = 0;
    record->trimBPresent = 0;
    FreeDoorWindowRecord(record);
}

// The partner named by a value record keeps a reference back; it must not
// outlive the record's object.
void FreeValueRecord(DesignObject* object)
{
    DimensionValueRecord* record = (DimensionValueRecord*)object->kindData;
    object->kindData = nullptr;
    DesignObject* partner = record->associated;
    if (partner && partner != object && IsDimensionKind(partner->kind) && partner->kindData) {
        DimensionValueRecord* back = (DimensionValueRecord*)partner->kindData;
        if (back->associated == object) back->associated = nullptr;
    }
    free(record);
}

}  // namespace

void GiveNewCustomTextureId(DesignObject* object)
{
    int32_t id = gNextCustomTextureId;
    object->material2 = id;
    object->material3 = id;
    object->material4 = id;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
        s->materialA = id;
        s->materialB = id;
    }
    gNextCustomTextureId++;
}

void FreeDetachedList(DesignObject* object)
{
    FreeListOf(object, nullptr);
}

void FreeRoofOpeningRecord(RoofOpeningType* record)
{
    if (!record) return;
    DesignObject* lists[] = { record->pieces, record->outlineSources, record->frameSources,
                              record->glassSources, record->panelSources, record->extraSources };
    for (DesignObject* list : lists) FreeDetachedList(list);
    free(record);
}

void FreeDoorWindowObjects(DoorWindowType* record)
{
    if (!record) return;
    FreeDetachedList(record->model);
    record->model = nullptr;
    for (int i = 0; i < kDoorWindowPartLists; i++) {
        DesignObject** list = DoorWindowPartList(record, i);
        FreeDetachedList(*list);
        *list = nullptr;
    }
    FreeDetachedList(record->trimAObject);
    FreeDetachedList(record->trimBObject);
    record->trimAObject = nullptr;
    record->trimBObject = nullptr;
}

DesignObject* DuplicateObject(DesignObject* source, DesignObject* newOwner, DesignObject* after,
                              const float* offset, uint8_t addToFloor, int command)
{
    if (!source) return nullptr;
    if (!offset) offset = kNoOffset;
    const float emptyBox[4] = { kEmptyBoxValue, kEmptyBoxValue, -kEmptyBoxValue,
                                -kEmptyBoxValue };
    DesignObject* copy = CreateDesignObject(
        source->kind, source->closed, source->shown, source->penColor, source->fillColor,
        source->lineWidth, source->lineStyle, source->fillPattern, emptyBox, nullptr, nullptr,
        nullptr, source->floor, nullptr);
    if (!copy) return nullptr;

    memcpy(copy->secondColor, source->secondColor, sizeof(copy->secondColor));
    copy->contourCount = source->contourCount;
    copy->faceFlag = source->faceFlag;
    copy->facing = source->facing;
    copy->material = source->material;
    memcpy(copy->textureExtentsA, source->textureExtentsA, sizeof(copy->textureExtentsA));
    memcpy(copy->textureExtentsB, source->textureExtentsB, sizeof(copy->textureExtentsB));
    copy->textureAxis = source->textureAxis;
    copy->plantAge = source->plantAge;
    copy->subkind = source->subkind;
    copy->material2 = source->material2;
    copy->material3 = source->material3;
    memcpy(copy->color2, source->color2, sizeof(copy->color2));
    memcpy(copy->color3, source->color3, sizeof(copy->color3));
    copy->elevation = source->elevation;
    copy->floatAboveTopography = source->floatAboveTopography;
    copy->material4 = source->material4;
    memcpy(copy->color4, source->color4, sizeof(copy->color4));
    copy->material5 = source->material5;
    memcpy(copy->color5, source->color5, sizeof(copy->color5));
    memcpy(copy->percent, source->percent, sizeof(copy->percent));
    copy->planMask = source->planMask;
    copy->rotation = source->rotation;
    memcpy(copy->dims, source->dims, sizeof(copy->dims));
    copy->alignment = source->alignment;
    // A copy of a sheet object belongs to the sheet as well: otherwise it
    // could be neither picked nor selected, and templates and undo would
    // leave it out.
    if (source->identifier == kLayoutSheetIdentifier) copy->identifier = kLayoutSheetIdentifier;
    // A text object owns the font block in auxValue: the copy gets a block of
    // its own from CopyObjectKindData and never shares the source's.
    if (!IsTextKind(source->kind)) copy->auxValue = source->auxValue;
    copy->plantInfo = CopyPlantInfo(source->plantInfo);
    if (source->name && source->name[0]) copy->name = CopyString(source->name);

    bool select = command == kDuplicateMirrorHorizontal || command == kDuplicateMirrorVertical
        || command == kDuplicateWithoutChildren;
    CopySegmentList(source, copy, offset, select ? 1 : 0);
    int32_t copied = 0;
    int32_t listed = 0;
    for (ObjectSegment* s = copy->firstSegment; s; s = s->next) copied++;
    for (ObjectSegment* s = source->firstSegment; s; s = s->next) listed++;
    // A copy cut short by lack of memory keeps the count of what it holds.
    if (copied == listed) copy->segmentCount = source->segmentCount;

    if (command == kDuplicateMirrorHorizontal) MirrorSelectedSegments(copy, 1);
    else if (command == kDuplicateMirrorVertical) MirrorSelectedSegments(copy, 0);

    if (after) {
        // Linked between `after` and its former successor.
        copy->prev = after;
        copy->next = after->next;
        if (after->next) after->next->prev = copy;
        after->next = copy;
        copy->owner = after->owner;
    } else if (newOwner) {
        // The first child; the children the owner had follow it.
        copy->owner = newOwner;
        copy->prev = nullptr;
        copy->next = newOwner->firstChild;
        if (newOwner->firstChild) newOwner->firstChild->prev = copy;
        newOwner->firstChild = copy;
    } else if (addToFloor) {
        AddObjectToLayer(copy, source->floor);
    }

    // After linking: placement anchors are found through the copy's owner.
    CopyObjectKindData(source, copy);
    UpdateObjectBounds(copy);

    if (command != kDuplicateWithoutChildren) {
        DesignObject* previous = nullptr;
        for (DesignObject* child = source->firstChild; child; child = child->next) {
            DesignObject* childCopy = DuplicateObject(child, copy, previous, offset, addToFloor,
                                                      command);
            if (childCopy) previous = childCopy;
        }
    }
    return copy;
}

void CopyObjectKindData(DesignObject* source, DesignObject* copy)
{
    if (!source || !copy || !gCurrentDesign) return;
    int kind = source->kind;

    if (IsTextKind(kind)) {
        void* font = nullptr;
        if (source->auxValue) {
            font = calloc(1, kFontBlockBytes);
            if (font) memcpy(font, (const void*)source->auxValue, kFontBytes);
        }
        copy->auxValue = (intptr_t)font;
    }
    if (kind == kKindPhotoImage) {
        const char* imageName = (const char*)source->image;
        if (imageName && imageName[0]) {
            copy->image = CopyString(imageName);
            GiveNewCustomTextureId(copy);
        }
        return;
    }
    if (!source->kindData) return;

    if (IsPlacementKind(kind)) {
        copy->kindData = CopyPlacement(source, copy);
    } else if (IsTextKind(kind)) {
        copy->kindData = CopyString((const char*)source->kindData);
    } else if (kind == kKindMetafilePicture) {
        const MetafileRecord* from = (const MetafileRecord*)source->kindData;
        MetafileRecord* to = (MetafileRecord*)malloc(sizeof(MetafileRecord));
        if (to) {
            *to = *from;
            to->metafile = from->metafile ? CopyMetaFileA(from->metafile, nullptr) : nullptr;
        }
        copy->kindData = to;
    } else if (kind == kKindGroup && source->subkind == kSubkindCabinetGroup) {
        void* to = malloc(kCabinetGroupRecordBytes);
        if (to) memcpy(to, source->kindData, kCabinetGroupRecordBytes);
        copy->kindData = to;
    } else if (kind == kKindPlant && source->subkind == kSubkindPhotoPlant) {
        const char* path = (const char*)source->kindData;
        if (path[0]) {
            copy->kindData = CopyString(path);
            GiveNewCustomTextureId(copy);
        }
    }
}

void FreeObjectKindData(DesignObject* object)
{
    if (!object) return;
    int kind = object->kind;
    if (IsTextKind(kind)) {
        // The font block is released even when the text string is absent.
        free((void*)object->auxValue);
        object->auxValue = 0;
    }
    if (!object->kindData) return;

    if (IsPlacementKind(kind)) {
        FreePlacement(object);
    } else if (kind == kKindPlant || IsTextKind(kind)
               || (kind == kKindGroup && object->subkind == kSubkindCabinetGroup)) {
        free(object->kindData);
        object->kindData = nullptr;
    } else if (IsDimensionKind(kind)) {
        FreeValueRecord(object);
    } else if (kind == kKindTextBox) {
        HWND edit = (HWND)object->kindData;
        object->kindData = nullptr;
        if (gCurrentDesign) {
            EmptyChangeHook();
            if (gPlanWindow) SendMessageA(gPlanWindow, WM_ACTIVATE, WA_ACTIVE, 0);
        }
        if (IsWindow(edit)) DestroyWindow(edit);
    } else if (kind == kKindMetafilePicture) {
        MetafileRecord* record = (MetafileRecord*)object->kindData;
        object->kindData = nullptr;
        if (record->metafile) DeleteMetaFile(record->metafile);
        free(record);
    } else if (kind == kKindWall || kind == kKindRoof || kind == kKindStaircase
               || kind == kKindRailing || kind == kKindPhotoImage || kind == kKindFence
               || kind == kKindEdging || kind == kKindPathway || kind == kKindFloor
               || kind == kKindFloorCutOut || kind == kKindCabinet || kind == kKindExcavation
               || kind == kKindDeck) {
        // A photo image's kindData lists its billboards. A freehand roof
        // keeps its surface in its generated parts, not here.
        FreeDerivedObjects(object);
    } else if (kind == kKindSkylight || kind == kKindDormerCutOut) {
        RoofOpeningType* record = (RoofOpeningType*)object->kindData;
        object->kindData = nullptr;
        FreeRoofOpeningRecord(record);
    }
}

DesignObject* FindOutermostOwner(DesignObject* object)
{
    if (!object) return nullptr;
    while (object->owner) object = object->owner;
    return object;
}

bool IsGroupedObject(const DesignObject* object)
{
    if (!object) return false;
    int kind = object->kind;
    if (object->owner && kind != kKindDoor && kind != kKindWindow && kind != kKindDeckSteps
        && kind != kKindRoofPiece && kind != kKindTubShowerSpa && kind != kKindWallHungComponent)
        return true;
    return object->firstChild && kind != kKindWall && kind != kKindDeck
        && kind != kKindFreehandRoof;
}

DesignObject* AddToPendingGroup(DesignObject* object)
{
    DesignObject* group = gPendingGroup;
    if (!object || !group || object == group) return group;
    UnlinkObject(object);
    DesignObject* last = group->firstChild;
    while (last && last->next) last = last->next;
    object->prev = last;
    object->next = nullptr;
    if (last) last->next = object;
    else group->firstChild = object;
    object->owner = group;
    // Members carry their group's floor.
    SetObjectLayerRecursive(object, group->floor);
    return group;
}

void Ungroup(DesignObject* object)
{
    if (!object || object->kind != kKindGroup) return;
    FloorLayer* floor = object->floor;
    // The members go to the group's floor; a group on no floor has none to
    // give them, so it stays as it is.
    if (!floor) return;
    DesignObject* member = object->firstChild;
    object->firstChild = nullptr;
    FreeDesignObject(object);
    while (member) {
        DesignObject* next = member->next;
        member->owner = nullptr;
        AddObjectToLayer(member, floor);
        SetObjectSelected(member, 2, 0);
        UpdateObjectBounds(member);
        member = next;
    }
}
