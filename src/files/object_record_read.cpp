// The object record's reader: the body of a tag-200 record into a new
// object, its header and version fields, its segment list with the wall
// sides' embedded objects, and the inner object lists of the records that
// carry objects. Every object read is upgraded from an older version and
// rebuilt; on failure everything read for the record is freed.
#include "files/files.h"
#include "files/record_io.h"

#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/model.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

using namespace record_io;

namespace {

// The smallest segment record (kind, three flags, twelve floats, two
// materials, four floats, two colours): a segment count may not promise more
// records than the bytes left can hold.
const int64_t kMinSegmentRecordBytes = 2 + 3 + 48 + 4 + 4 + 16 + 12;

// Records nest (a wall's attachments, the parts of a custom door, the
// objects on a wall's sides); a file can nest them far deeper than any
// design does, so the depth is bounded before it can exhaust the stack.
const int kMaxRecordDepth = 32;
int gRecordDepth = 0;

// The kind that the last header read held in the stream, before a cabinet
// import turned it into a cabinet part.
int16_t gStoredKind = 0;

// A material in the stream form or as a plain int32. A plain slot holding
// the custom texture marker, or a custom texture code this run never gave
// out, names no texture: it is read as no material, so that the design
// saves into a file that reads back as the same design.
MaterialCode ReadMaterialSlot(bool streamForm)
{
    if (streamForm) return ReadMaterialCode();
    return KeptMaterialNumber(GetLong());
}

void FreeSide(WallSideRecord* side)
{
    if (!side) return;
    FreeDetachedList(side->objectA);
    FreeDetachedList(side->objectB);
    free(side);
}

// A wall segment's side reference, into a new side record. Before 10800
// every wall side gets a record holding the reference; in 10800 only a side
// whose embedded pair follows does (the pair's references and objects), so
// that a side without one is written again as it was read. Other kinds
// keep no side records.
int ReadSideReference(WallSideRecord** slot, bool wall)
{
    int32_t reference = GetLong();
    if (StreamReadFailed()) return 0;
    if (!wall) return 1;
    bool pair = ReadVersion() >= kDesignVersion10800;
    if (pair && reference != kEmbeddedReference) return 1;
    WallSideRecord* side = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
    if (!side) return AbandonStream();
    *slot = side;
    if (pair) return ReadEmbeddedObjectPair(side);
    side->referenceA = reference;
    return 1;
}

// One segment record; null on failure (stream abandoned) or out of memory
// (stream abandoned too: the rest of the record cannot be found).
ObjectSegment* ReadSegment(DesignObject* object)
{
    int32_t version = ReadVersion();
    // The fixed fields between the variable ones (materials, side
    // references) are taken a group at a time; a group that the data does
    // not hold whole stops the stream at its end.
    ValueUnpack head(2 + 3 + 12 * 4);
    if (!head.Ok()) return nullptr;
    int16_t kind = head.Short();
    uint8_t selected = head.Byte();
    uint8_t selectable = head.Byte();
    uint8_t pinned = head.Byte();
    float f[12];
    for (float& value : f) value = head.Float();
    ObjectSegment* s = NewObjectSegment(kind, selected, pinned, f[0], f[1], f[2], f[3], f[4], f[5],
                                        f[6], f[7], f[8], f[9], f[10], f[11], object);
    if (!s) {
        AbandonStream();
        return nullptr;
    }
    s->selectable = selectable;
    s->materialA = ReadMaterialCode();
    s->materialB = ReadMaterialCode();
    {
        ValueUnpack surface(4 * 4 + (int32_t)sizeof s->colorA + (int32_t)sizeof s->colorB);
        s->u = surface.Float();
        s->v = surface.Float();
        s->scaleU = surface.Float();
        s->scaleV = surface.Float();
        surface.Raw(s->colorA, sizeof s->colorA);
        surface.Raw(s->colorB, sizeof s->colorB);
    }
    if (StreamReadFailed()) {
        FreeSegmentRecord(s);
        return nullptr;
    }
    if (version >= kDesignVersion10300) {
        const bool v10400 = version >= kDesignVersion10400;
        {
            ValueUnpack flags(v10400 ? 16 : 4);
            if (v10400) {
                s->baseElevation = flags.Float();
                s->segmentValue = flags.Long();
                s->dimensionReference = flags.Short();
                s->dimensionFlipped = flags.Short();
            }
            s->segmentFlags = flags.Long();
        }
        bool wall = object->kind == kKindWall;
        int ok = !StreamReadFailed() && ReadSideReference(&s->sideA, wall);
        if (ok) {
            ValueUnpack offsets(8);
            s->offsetsA[0] = offsets.Float();
            s->offsetsA[1] = offsets.Float();
        }
        if (ok && !StreamReadFailed() && version >= kDesignVersion10350)
            ok = ReadSideReference(&s->sideB, wall);
        if (ok && !StreamReadFailed()) {
            const bool v10350 = version >= kDesignVersion10350;
            const bool v10450 = version >= kDesignVersion10450;
            const bool v10500 = version >= kDesignVersion10500;
            ValueUnpack tail((v10350 ? 4 : 0) + (v10350 && v10400 ? 4 : 0) + (v10400 ? 4 : 0)
                             + (v10450 ? 8 : 0) + (v10500 ? 4 : 0));
            if (v10350) {
                s->offsetsB[0] = tail.Float();
                if (v10400) s->offsetsB[1] = tail.Float();
            }
            if (v10400) s->segmentFloat = tail.Float();
            if (v10450) {
                s->percentA[0] = tail.Short();
                s->percentA[1] = tail.Short();
                s->percentB[0] = tail.Short();
                s->percentB[1] = tail.Short();
            }
            if (v10500) {
                int32_t id = tail.Long();
                // A pasted segment keeps its new id; a file restores the stored one.
                if (!gDesignStream.memoryMode) s->id = id;
            }
        }
        if (!ok || StreamReadFailed()) {
            FreeSegmentSides(s);
            FreeSegmentRecord(s);
            AbandonStream();
            return nullptr;
        }
    }
    UpgradeSegment(object, s);
    return s;
}

// A cabinet import turns every part into a cabinet part; what the record
// carried for its stored kind has been read and is let go here.
void ReleaseStoredKindData(DesignObject* object)
{
    FreeObjectKindData(object);
    object->kindData = nullptr;
    if (object->kind == kKindPhotoImage) {
        free(object->image);
        object->image = nullptr;
    }
    FreeDetachedList(object->firstChild);
    object->firstChild = nullptr;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) FreeSegmentSides(s);
}

DesignObject* ReadRecordBody(FloorLayer* floor, uint8_t addToFloor)
{
    DesignObject* object = NewBlankObject(floor);
    if (!object) return FailObject(nullptr);
    int16_t storedKind = 0;
    if (!ReadObjectOutline(object, &storedKind)) return FailObject(object);

    int32_t version = ReadVersion();
    bool imagePlant = version >= kDesignVersion10750 && object->subkind == kSubkindPhotoPlant;
    if (object->kind == kKindPlant && !imagePlant)
        object->plantInfo =
            NewPlantInfo(object->firstSegment ? object->firstSegment->materialA : 0);
    if (addToFloor && object->kind != kKindRoofPiece) AddObjectToLayer(object, floor);
    UpdateObjectBounds(object);

    if (storedKind != object->kind) {
        // The record holds the data of the kind it was stored with.
        int16_t kind = object->kind;
        object->kind = storedKind;
        int ok = ReadObjectKindData(object, floor);
        ReleaseStoredKindData(object);
        object->kind = kind;
        if (!ok) return FailObject(object);
    } else if (!ReadObjectKindData(object, floor)) {
        return FailObject(object);
    }

    if (object->kind == kKindPlant && imagePlant) {
        FreePlantInfo(object->plantInfo);
        object->plantInfo = NewPlantInfoFromFile((const char*)object->kindData);
    }
    if (gMergeMode) SetObjectSelected(object, 1, 0);
    if (object->kind != kKindGroup) {
        ComputePlanarTextureCoords(object);
        ComputePathTextureCoords(object);
        UpgradeAndRebuild(object, floor);
    }
    if (object->kind == kKindRoofPiece) {
        DeleteDesignObject(object);
        return nullptr;
    }
    return GroupDimensionWithLabel(object, addToFloor != 0);
}

}  // namespace

namespace record_io {

char* ReadCharacters(int32_t n, bool* ok)
{
    *ok = true;
    if (n == 0) return nullptr;
    if (!LengthFits(n)) {
        *ok = false;
        AbandonStream();
        return nullptr;
    }
    char* text = (char*)calloc((size_t)n + kSpareBytes, 1);
    if (!text) {
        SkipStreamBytes(n);
        *ok = !StreamReadFailed();
        return nullptr;
    }
    ReadStreamBytes(text, n);
    if (StreamReadFailed()) {
        free(text);
        *ok = false;
        return nullptr;
    }
    return text;
}

char* ReadLengthText(bool* ok)
{
    int32_t n = GetLong();
    if (StreamReadFailed()) {
        *ok = false;
        return nullptr;
    }
    return ReadCharacters(n, ok);
}

void ReadFont(LOGFONTA* font)
{
    ReadStreamBytes(font, (int32_t)kFontBytes);
    font->lfFaceName[LF_FACESIZE - 1] = '\0';
}

void ReadSharedHeaderFields(DesignObject* object)
{
    ValueUnpack fields(kSharedHeaderFieldBytes);
    object->closed = fields.Byte();
    object->shown = fields.Byte();
    fields.Color(object->penColor);
    fields.Color(object->secondColor);
    fields.Color(object->fillColor);
    object->lineWidth = fields.Float();
    object->lineStyle = fields.Short();
    object->fillPattern = fields.Short();
    object->contourCount = fields.Short();
    object->segmentCount = fields.Long();
    object->faceFlag = fields.Byte();
    object->facing = fields.Short();
}

void FreeSegmentSides(ObjectSegment* segment)
{
    FreeSide(segment->sideA);
    FreeSide(segment->sideB);
    segment->sideA = nullptr;
    segment->sideB = nullptr;
}

// An object that failed to read: freed with what it holds (FreeDesignObject
// takes it off its floor's list when it was added there).
DesignObject* FailObject(DesignObject* object)
{
    if (object) {
        // Side records are released by the free only for walls.
        if (object->kind != kKindWall) {
            for (ObjectSegment* s = object->firstSegment; s; s = s->next) FreeSegmentSides(s);
        }
        FreeDesignObject(object);
    }
    AbandonStream();
    return nullptr;
}

int FailRecord(DesignObject* object)
{
    FailObject(object);
    return 0;
}

DesignObject* NewBlankObject(FloorLayer* floor)
{
    return CreateDesignObject(0, 0, 0, nullptr, nullptr, 0.0f, 0, 0, nullptr, nullptr, nullptr,
                              nullptr, floor, nullptr);
}

DesignObject* GroupDimensionWithLabel(DesignObject* dimension, bool onFloor)
{
    if (!IsOldDimensionKind(dimension->kind) || !dimension->firstChild) return dimension;
    DesignObject* label = dimension->firstChild;
    dimension->firstChild = nullptr;
    label->owner = nullptr;
    FloorLayer* floor = dimension->floor;
    const uint16_t pen[3] = { 0xFFFF, 0xFFFF, 0xFFFF };
    const uint16_t fill[3] = { 0, 0, 0 };
    DesignObject* group = CreateDesignObject(kKindGroup, 0, 0, pen, fill, 0.0f, 6, 0, nullptr,
                                             nullptr, nullptr, nullptr, floor, nullptr);
    if (!group) {
        // The dimension is kept without its label.
        FreeDetachedList(label);
        return dimension;
    }
    const DesignSettings* settings = CurrentDesignSettings();
    group->planMask = settings ? settings->workingPlans : dimension->planMask;
    // The group takes the dimension's place at the end of the floor.
    if (onFloor && floor) {
        UnlinkObject(dimension);
        AddObjectToLayer(group, floor);
    }
    dimension->prev = dimension->next = nullptr;
    AppendChild(group, dimension);
    AppendChild(group, label);
    SetObjectSelected(dimension, 1, 0);
    SetObjectSelected(label, 1, 0);
    UpdateObjectBoundsEx(group, 0, 1);
    return group;
}

int ReadObjectOutline(DesignObject* object, int16_t* storedKind)
{
    if (!ReadObjectHeader(object)) return 0;
    if (storedKind) *storedKind = gStoredKind;
    int16_t contours = object->contourCount;
    object->contourCount = 0;
    object->segmentCount = 0;
    if (!ReadObjectSegments(object)) return 0;
    object->contourCount = ValidContourCount(contours, object->segmentCount);
    return 1;
}

void AppendToList(DesignObject** head, DesignObject* object)
{
    object->next = nullptr;
    DesignObject* last = *head;
    while (last && last->next) last = last->next;
    object->prev = last;
    if (last) last->next = object;
    else *head = object;
}

void AppendChild(DesignObject* owner, DesignObject* child)
{
    AppendToList(&owner->firstChild, child);
    child->owner = owner;
    child->floor = owner->floor;
}

// ---- inner object lists ----------------------------------------------------

int ReadObjectList(FloorLayer* floor, int16_t endTag, ObjectSink sink, void* context)
{
    DesignObject* last = nullptr;
    DesignObject* openGroup = nullptr;
    // Every pass consumes at least a tag, so the loop ends with the data.
    for (;;) {
        int16_t tag = GetShort();
        if (StreamReadFailed()) return 0;
        if (tag == endTag) return 1;
        if (tag == kRecordTagObject) {
            DesignObject* object = ReadObjectRecord(floor, 0);
            if (StreamReadFailed()) return 0;
            if (!object) continue;
            object->floor = nullptr;
            if (openGroup) {
                AppendChild(openGroup, object);
            } else {
                sink(object, context);
                last = object;
            }
        } else if (tag == kRecordTagGroupOpen && !openGroup && last
                   && last->kind == kKindGroup) {
            openGroup = last;
        } else if (tag == kRecordTagGroupClose && openGroup) {
            UpdateObjectBounds(openGroup);
            openGroup = nullptr;
        } else {
            return AbandonStream();
        }
    }
}

// The last object of the list is kept; the earlier ones have no place to go.
void KeepLastObject(DesignObject* object, void* context)
{
    DesignObject** kept = (DesignObject**)context;
    FreeDetachedList(*kept);
    *kept = object;
}

}  // namespace record_io

// ---- readers ---------------------------------------------------------------

DesignObject* ReadObjectRecord(FloorLayer* floor, uint8_t addToFloor)
{
    if (!floor) return nullptr;
    if (StreamReadFailed()) return nullptr;
    if (gRecordDepth >= kMaxRecordDepth) return FailObject(nullptr);
    gRecordDepth++;
    DesignObject* object = ReadRecordBody(floor, addToFloor);
    gRecordDepth--;
    return object;
}

int ReadObjectHeader(DesignObject* object)
{
    if (!object) return AbandonStream();
    int32_t version = ReadVersion();
    int16_t kind = GetShort();
    object->kind = kind;
    gStoredKind = kind;
    if (version >= kDesignVersion10700 && kind == kKindGroup) object->groupValue = GetLong();
    ReadSharedHeaderFields(object);
    object->material = ReadMaterialSlot(version >= kDesignVersion10800);
    if (StreamReadFailed()) return 0;
    {
        ValueUnpack texture((int32_t)sizeof object->textureExtentsA
                            + (int32_t)sizeof object->textureExtentsB + 2 + 4);
        texture.Raw(object->textureExtentsA, sizeof object->textureExtentsA);
        texture.Raw(object->textureExtentsB, sizeof object->textureExtentsB);
        object->textureAxis = texture.Short();
        object->plantAge = texture.Float();
    }
    if (StreamReadFailed()) return 0;

    if (version >= kDesignVersion10300) {
        bool streamForm = version >= kDesignVersion10500;
        const bool v10400 = version >= kDesignVersion10400;
        object->subkind = GetLong();
        object->material2 = ReadMaterialSlot(streamForm);
        object->material3 = ReadMaterialSlot(streamForm);
        if (StreamReadFailed()) return 0;
        {
            ValueUnpack colors(2 * 6 + (v10400 ? 4 + 1 : 0));
            colors.Color(object->color2);
            colors.Color(object->color3);
            if (v10400) {
                object->elevation = colors.Float();
                object->floatAboveTopography = colors.Byte();
            }
        }
        if (v10400) {
            object->material4 = ReadMaterialSlot(streamForm);
            GetColor(object->color4);
        }
        if (version >= kDesignVersion10450) {
            object->material5 = ReadMaterialSlot(streamForm);
            if (StreamReadFailed()) return 0;
            ValueUnpack fifth(6 + 2 * (int32_t)(sizeof object->percent / sizeof object->percent[0]));
            fifth.Color(object->color5);
            for (int16_t& p : object->percent) p = fifth.Short();
        }
        if (StreamReadFailed()) return 0;
        const int dims = v10400 ? 4 : 3;
        ValueUnpack placement((v10400 ? 4 : 0) + 4 + 4 * dims + 4 + 4);
        if (v10400) object->planMask = placement.Long();
        object->rotation = placement.Float();
        for (int i = 0; i < dims; i++) object->dims[i] = placement.Float();
        object->alignment = placement.Long();
        int32_t aux = placement.Long();
        // A text's stored value was its font's address in the writing
        // program; the font itself comes with the kind data.
        bool fontHolder = IsTextKind(kind) || kind == kKindTextBox;
        object->auxValue = fontHolder ? 0 : (intptr_t)aux;
        if (StreamReadFailed()) return 0;
        if (version >= kDesignVersion10800) {
            bool ok = true;
            char* name = ReadLengthText(&ok);
            if (!ok) return 0;
            free(object->name);
            object->name = name;
        }
        if (version >= kDesignVersion10500) {
            int32_t identifier = GetLong();
            // A pasted object keeps the identifier it was created with,
            // except that a pasted sheet object stays on the sheet.
            if (!gDesignStream.memoryMode || identifier == kLayoutSheetIdentifier)
                object->identifier = identifier;
        }
        if (StreamReadFailed()) return 0;
    }

    UpgradeObjectHeader(object, kind);
    if (gCabinetImport) {
        if (kind != kKindGroup && kind != kKindLibraryObject3D) object->kind = kKindCabinet;
        if (gCabinetOutForEditing) {
            object->planMask = gCabinetOutForEditing->planMask;
        } else if (gCurrentDesign && gCurrentDesign->settings) {
            object->planMask = gCurrentDesign->settings->workingPlans;
        }
    }
    return 1;
}

int ReadObjectSegments(DesignObject* object)
{
    if (!object) return AbandonStream();
    int32_t count = GetLong();
    if (StreamReadFailed()) return 0;
    if (count < 0 || count > StreamBytesLeft() / kMinSegmentRecordBytes) return AbandonStream();
    for (int32_t i = 0; i < count; i++) {
        ObjectSegment* s = ReadSegment(object);
        if (!s) return 0;
        AppendSegment(s, object);
    }
    object->segmentCount = CountSegments(object);
    if (ReadVersion() == kDesignVersion10350 && object->kind == kKindDeck) AddOldDeckSteps(object);
    return 1;
}

int ReadEmbeddedObjectPair(WallSideRecord* side)
{
    if (!side || !gCurrentDesign || !gCurrentDesign->workingFloor) return AbandonStream();
    FloorLayer* floor = gCurrentDesign->workingFloor;
    int16_t tag = GetShort();
    if (StreamReadFailed()) return 0;
    if (tag != kRecordTagEmbeddedPairOpen) return AbandonStream();
    int32_t references[2] = { 0, 0 };
    DesignObject* objects[2] = { nullptr, nullptr };
    for (int k = 0; k < 2; k++) {
        references[k] = GetLong();
        if (StreamReadFailed()) break;
        if (references[k] != kEmbeddedReference) continue;
        tag = GetShort();
        if (StreamReadFailed()) break;
        if (tag != kRecordTagEmbeddedObjectsOpen) {
            AbandonStream();
            break;
        }
        if (!ReadObjectList(floor, kRecordTagEmbeddedObjectsClose, KeepLastObject, &objects[k]))
            break;
    }
    if (!StreamReadFailed()) {
        tag = GetShort();
        if (!StreamReadFailed() && tag != kRecordTagEmbeddedPairClose) AbandonStream();
    }
    if (StreamReadFailed()) {
        FreeDetachedList(objects[0]);
        FreeDetachedList(objects[1]);
        return 0;
    }
    FreeDetachedList(side->objectA);
    FreeDetachedList(side->objectB);
    side->referenceA = references[0];
    side->referenceB = references[1];
    side->objectA = objects[0];
    side->objectB = objects[1];
    return 1;
}
