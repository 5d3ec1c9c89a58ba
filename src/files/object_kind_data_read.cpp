// The kind data of an object record as the reader takes it: texts and text
// boxes with their fonts, the dimension labels of older writers, picture
// file names, and the attachments of walls and decks with their door and
// window records, custom parts and trims.
#include "files/files.h"
#include "files/record_io.h"

#include "ui/ui.h"
#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/model.h"

#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace record_io;

namespace {

const char kEmptyText[] = "(empty)";

void FreeRecord(DoorWindowType* record)
{
    if (!record) return;
    FreeDoorWindowObjects(record);
    FreeDoorWindowRecord(record);
}

struct PartsContext {
    DoorWindowType* record;
    DesignObject* attachment;
};

// Custom parts are sorted by kind: outlines (61), panes (128), the rest.
void KeepPart(DesignObject* object, void* context)
{
    PartsContext* parts = (PartsContext*)context;
    DesignObject** list = DoorWindowPartList(parts->record, 1);
    if (object->kind == 61) list = DoorWindowPartList(parts->record, 0);
    else if (object->kind == kKindGlassPiece) list = DoorWindowPartList(parts->record, 2);
    AppendToList(list, object);
    object->owner = parts->attachment;
}

// The text read and its font become the object's kind data and font block
// (auxValue); without text the text is "(empty)" in the default dimension
// font. The text's width and depth come from its world box.
int FinishText(DesignObject* object, char* text, const LOGFONTA* font)
{
    void* block = calloc(1, kFontBytes + kSpareBytes);
    if (!text) {
        text = (char*)calloc(sizeof kEmptyText + kSpareBytes, 1);
        if (text) memcpy(text, kEmptyText, sizeof kEmptyText);
        font = &gTextFontDefault;
    }
    if (block) memcpy(block, font, kFontBytes);
    if (IsTextKind(object->kind)) {
        free(object->kindData);
        free((void*)object->auxValue);
    }
    object->kindData = text;
    object->auxValue = (intptr_t)block;
    object->dims[0] = fabsf(object->worldBox[kWorldMaxX] - object->worldBox[kWorldMinX]);
    object->dims[1] = fabsf(object->worldBox[kWorldMaxZ] - object->worldBox[kWorldMinZ]);
    return 1;
}

// Reads an attachment (header, segments, door and window record) of a wall
// or deck and makes it the host's last child; an attachment of a kind that
// cannot be one is read and dropped. 0 on failure.
int ReadAttachment(DesignObject* host, FloorLayer* floor)
{
    DesignObject* attachment = NewBlankObject(host->floor);
    if (!attachment) return AbandonStream();
    if (!ReadObjectOutline(attachment, nullptr)) return FailRecord(attachment);

    DoorWindowType* record = AllocateDoorWindowRecord();
    if (!record) return FailRecord(attachment);
    int ok = ReadVersion() >= kDesignVersion10800
        ? ReadDoorWindowRecord(record, attachment, floor)
        : ReadDoorWindowRecordOld(record, attachment);
    // A door or window whose grille no dialog gives comes from a damaged
    // file: its model would be bars without end.
    if (!ok || !GrilleCountsInRange(attachment->kind, record)) {
        FreeRecord(record);
        return FailRecord(attachment);
    }
    record->model = nullptr;
    record->prevOpening = nullptr;
    record->nextOpening = nullptr;
    if (host->kind == kKindDeck) {
        // Deck attachments carry no parts or trims.
        FreeDoorWindowObjects(record);
    }
    // Only the kinds that own a door and window record can be attachments;
    // any other kind (a text, say) would hang on the wall without the data
    // of its kind. Its bytes have been read; it is let go.
    if (!IsPlacementKind(attachment->kind)) {
        FreeRecord(record);
        FreeDesignObject(attachment);
        return 1;
    }
    attachment->kindData = record;
    AppendChild(host, attachment);
    UpdateObjectBounds(attachment);
    return 1;
}

int ReadAttachments(DesignObject* host, FloorLayer* floor)
{
    int16_t tag = host->kind == kKindWall ? kRecordTagWallAttachment : kRecordTagDeckAttachment;
    int32_t count = GetLong();
    if (StreamReadFailed()) return 0;
    // Every entry holds at least its tag.
    if (count < 0 || count > StreamBytesLeft() / 2) return AbandonStream();
    for (int32_t i = 0; i < count; i++) {
        int16_t entry = GetShort();
        if (StreamReadFailed()) return 0;
        if (entry != tag) continue;
        if (!ReadAttachment(host, floor)) return 0;
    }
    SegmentIndicesToRefs(host);
    return 1;
}

// The label object and record that older writers stored with a dimension;
// it becomes the dimension's child until GroupDimensionWithLabel groups the
// two.
int ReadDimensionLabel(DesignObject* dimension)
{
    FloorLayer* floor = dimension->floor;
    DesignObject* label = NewBlankObject(floor);
    if (!label) return AbandonStream();
    if (!ReadObjectOutline(label, nullptr)) return FailRecord(label);

    DimensionValueRecord value;
    memset(&value, 0, sizeof value);
    value.value1 = GetShort();
    value.value2 = GetShort();
    value.value3 = GetByte();
    value.value3High = GetByte();
    ReadFont(&value.font);
    GetLong();   // the dimension, as the old writer's reference
    if (StreamReadFailed()) return FailRecord(label);

    // The record belongs only on a label of a kind that keeps value records.
    if (label->kind == kKindValueDimension || IsOldDimensionKind(label->kind)) {
        DimensionValueRecord* record =
            (DimensionValueRecord*)calloc(1, sizeof(DimensionValueRecord));
        if (record) {
            *record = value;
            record->associated = dimension;
            label->kindData = record;
        }
    }
    if (!floor) {
        FreeDesignObject(label);
        return 1;
    }
    // The label waits as the dimension's child until the record has been
    // read to its end; the record reader then groups the two.
    AppendChild(dimension, label);
    UpdateObjectBounds(label);
    return 1;
}

int ReadOldDimensionData(DesignObject* dimension)
{
    if (dimension->subkind == dimension->kind) return 1;
    int16_t tag = GetShort();
    if (StreamReadFailed()) return 0;
    if (tag == kRecordTagDimensionLabel && !ReadDimensionLabel(dimension)) return 0;
    // An int32 and two floats of the old record.
    GetLong();
    GetFloat();
    GetFloat();
    if (StreamReadFailed()) return 0;
    dimension->subkind = dimension->kind;
    return 1;
}

// A file name as kind data or image of a picture object, which then takes a
// texture id of its own.
int ReadPictureName(DesignObject* object, void** slot)
{
    bool ok = true;
    char* name = ReadLengthText(&ok);
    if (!ok) return 0;
    if (name) {
        free(*slot);
        *slot = name;
    }
    GiveNewCustomTextureId(object);
    return 1;
}

}  // namespace

int ReadObjectKindData(DesignObject* object, FloorLayer* floor)
{
    if (!object) return AbandonStream();
    int kind = object->kind;
    int32_t version = ReadVersion();
    if (IsTextKind(kind)) return ReadTextData(object);
    if (kind == kKindTextBox) return ReadTextBoxData(object);
    if (IsOldDimensionKind(kind)) return ReadOldDimensionData(object);
    if (kind == kKindWall) return ReadAttachments(object, floor);
    if (kind == kKindDeck) {
        // Decks of 10000, 10300 and 10350 have no attachment list.
        if (version < kDesignVersion10351) return 1;
        return ReadAttachments(object, floor);
    }
    if (kind == kKindPlant && object->subkind == kSubkindPhotoPlant
        && version >= kDesignVersion10750)
        return ReadPictureName(object, &object->kindData);
    if (kind == kKindPhotoImage) return ReadPictureName(object, &object->image);
    return 1;
}

int ReadTextData(DesignObject* object)
{
    if (!object) return AbandonStream();
    int32_t n = GetLong();
    if (StreamReadFailed()) return 0;
    bool ok = true;
    char* text = ReadCharacters(n, &ok);
    if (!ok) return 0;
    LOGFONTA font;
    ReadFont(&font);
    if (StreamReadFailed()) {
        free(text);
        return 0;
    }
    return FinishText(object, text, &font);
}

int ReadTextBoxData(DesignObject* object)
{
    if (!object) return AbandonStream();
    // An edit window of the object gives way to the text it becomes.
    if (object->kind == kKindTextBox && object->kindData) FreeObjectKindData(object);
    object->kind = kKindText145;
    object->rotation = 0.0f;
    int32_t n = GetLong();
    if (StreamReadFailed()) return 0;
    bool ok = true;
    char* text = ReadCharacters(n, &ok);
    if (!ok) return 0;
    int32_t skipped = GetLong();
    if (!StreamReadFailed() && !LengthFits(skipped)) AbandonStream();
    if (!StreamReadFailed()) SkipStreamBytes(skipped);
    int16_t alignment = GetShort();
    LOGFONTA font;
    ReadFont(&font);
    if (StreamReadFailed()) {
        free(text);
        return 0;
    }
    object->alignment = alignment == 1 ? 1 : (alignment == -1 ? 2 : 0);
    return FinishText(object, text, &font);
}

int ReadDoorWindowRecord(DoorWindowType* record, DesignObject* attachment, FloorLayer* floor)
{
    if (!record) return AbandonStream();
    {
        // The fixed fields in one checked transfer: kind, style, the two
        // anchors, five floats, the three references that are not kept,
        // the flip, the swing, the bars and the trim width.
        ValueUnpack fixed(2 + 2 + 4 + 4 + 5 * 4 + 3 * 4 + 1 + 4 + 2 + 2 + 2 + 4);
        record->kind = fixed.Short();
        record->style = fixed.Short();
        record->startSegment = (ObjectSegment*)(intptr_t)fixed.Long();
        record->endSegment = (ObjectSegment*)(intptr_t)fixed.Long();
        record->centreOffset = fixed.Float();
        record->endOffset = fixed.Float();
        record->width = fixed.Float();
        record->height = fixed.Float();
        record->elevation = fixed.Float();
        fixed.Long();
        fixed.Long();
        fixed.Long();
        record->flipped = fixed.Byte();
        record->swingAngle = fixed.Float();
        record->swingFlags = fixed.Short();
        record->verticalBars = fixed.Short();
        record->horizontalBars = fixed.Short();
        record->trimWidth = fixed.Float();
    }
    if (StreamReadFailed()) return 0;

    if (record->style == kStyleCustomDoor || record->style == kStyleCustomWindow) {
        int16_t tag = GetShort();
        if (StreamReadFailed()) return 0;
        if (tag != kRecordTagComponentsOpen) return AbandonStream();
        PartsContext parts = { record, attachment };
        if (!ReadObjectList(floor, kRecordTagComponentsClose, KeepPart, &parts)) return 0;
    }

    struct {
        uint8_t* present;
        MaterialCode* material;
        int16_t* values;
        DesignObject** object;
    } trims[2] = {
        { &record->trimAPresent, &record->trimAMaterial, record->trimAValues, &record->trimAObject },
        { &record->trimBPresent, &record->trimBMaterial, record->trimBValues, &record->trimBObject },
    };
    for (auto& trim : trims) {
        *trim.present = GetByte();
        *trim.material = ReadMaterialCode();
        if (StreamReadFailed()) return 0;
        {
            ValueUnpack values(5 * 2);
            for (int i = 0; i < 5; i++) trim.values[i] = values.Short();
        }
        if (StreamReadFailed()) return 0;
        if (!*trim.present) continue;
        int16_t tag = GetShort();
        if (StreamReadFailed()) return 0;
        if (tag != kRecordTagEmbeddedObjectsOpen) return AbandonStream();
        if (!ReadObjectList(floor, kRecordTagEmbeddedObjectsClose, KeepLastObject, trim.object))
            return 0;
    }
    return 1;
}

int ReadDoorWindowRecordOld(DoorWindowType* record, DesignObject* attachment)
{
    if (!record) return AbandonStream();
    uint8_t bytes[kOldDoorWindowRecordBytes];
    ReadStreamBytes(bytes, sizeof bytes);
    if (StreamReadFailed()) return 0;
    int32_t start, end;
    float floats[5];
    memcpy(&record->kind, bytes + 0, 2);
    memcpy(&record->style, bytes + 2, 2);
    memcpy(&start, bytes + 4, 4);
    memcpy(&end, bytes + 8, 4);
    record->startSegment = (ObjectSegment*)(intptr_t)start;
    record->endSegment = (ObjectSegment*)(intptr_t)end;
    memcpy(floats, bytes + 12, sizeof floats);
    record->centreOffset = floats[0];
    record->endOffset = floats[1];
    record->width = floats[2];
    record->height = floats[3];
    record->elevation = floats[4];
    record->flipped = bytes[44];
    memcpy(&record->swingAngle, bytes + 46, 4);
    memcpy(&record->swingFlags, bytes + 50, 2);
    memcpy(&record->verticalBars, bytes + 52, 2);
    memcpy(&record->horizontalBars, bytes + 54, 2);
    memcpy(&record->trimWidth, bytes + 56, 4);
    // The trims of older doors and windows take the attachment's colour,
    // material and two of its percentages.
    if (attachment && (attachment->kind == kKindDoor || attachment->kind == kKindWindow)) {
        for (int i = 0; i < 3; i++) {
            record->trimAValues[2 + i] = (int16_t)attachment->fillColor[i];
            record->trimBValues[2 + i] = (int16_t)attachment->fillColor[i];
        }
        record->trimAMaterial = attachment->material;
        record->trimBMaterial = attachment->material;
        record->trimAValues[0] = record->trimBValues[0] = attachment->percent[8];
        record->trimAValues[1] = record->trimBValues[1] = attachment->percent[9];
    }
    return 1;
}

