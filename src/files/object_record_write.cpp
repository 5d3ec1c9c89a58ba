// The object record's writer: a design object's header and version fields,
// its segment list and the data of its kind, field by field for the version
// being written, with the children, attachments, custom parts, trims and
// embedded objects that travel inside it.
#include "files/files.h"
#include "files/record_io.h"

#include "model/ui_services.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "panes/panes.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

using namespace record_io;

namespace {

// A material in the stream form (a custom texture by its name) or as a plain
// int32. A code equal to the custom texture marker names no texture (an
// older file's plain slot can hold it) and is stored as no material.
void WriteMaterialSlot(MaterialCode code, bool streamForm)
{
    if (code == kCustomTextureMarker) code = 0;
    if (streamForm) WriteMaterialCode(code);
    else WriteLongBE(code);
}

void WriteRecord(DesignObject* object, bool always, const int32_t* plans = nullptr);
void WriteHeader(DesignObject* object, int32_t planMask);

// A dimension's kind data does not travel; its record carries the kind as
// subkind, which tells the reader that nothing follows. Only the record is
// marked so: the object being written (the live sheet for an undo snapshot
// or the copy buffer) keeps its subkind and its kind data, end marks and
// all.
int32_t RecordSubkind(const DesignObject* object)
{
    return IsOldDimensionKind(object->kind) ? object->kind : object->subkind;
}

void WriteSideReference(const WallSideRecord* side, bool wall)
{
    if (WriteVersion() >= kDesignVersion10800) {
        if (wall && side) {
            WriteLongBE(kEmbeddedReference);
            WriteEmbeddedObjectPair(side);
        } else {
            WriteLongBE(0);
        }
        return;
    }
    WriteLongBE(side ? side->referenceA : 0);
}

void WritePairEntry(int32_t reference, DesignObject* object)
{
    if (reference == kEmbeddedReference && object) {
        WriteLongBE(kEmbeddedReference);
        WriteShortBE(kRecordTagEmbeddedObjectsOpen);
        WriteRecord(object, true);
        WriteShortBE(kRecordTagEmbeddedObjectsClose);
    } else if (reference == kEmbeddedReference) {
        WriteLongBE(0);
    } else {
        WriteLongBE(reference);
    }
}

void WriteAttachments(DesignObject* host)
{
    WriteLongBE(CountChildren(host));
    int16_t tag = host->kind == kKindWall ? kRecordTagWallAttachment : kRecordTagDeckAttachment;
    for (DesignObject* child = host->firstChild; child; child = child->next) {
        WriteShortBE(tag);
        WriteObjectHeader(child);
        WriteObjectSegments(child);
        DoorWindowType record;
        IndexedRecordCopy(host, child, &record);
        if (WriteVersion() >= kDesignVersion10800) WriteDoorWindowRecord(&record);
        else WriteDoorWindowRecordOld(&record);
    }
}

void WriteTextData(DesignObject* object)
{
    WriteLengthText((const char*)object->kindData);
    const LOGFONTA* font = object->auxValue ? (const LOGFONTA*)object->auxValue : &gFirstDefaultFont;
    WriteStreamBytes(font, (int32_t)kFontBytes);
}

void WriteTextBoxData(DesignObject* object)
{
    HWND edit = (HWND)object->kindData;
    LOGFONTA font = gFirstDefaultFont;
    if (!edit || !IsWindow(edit)) {
        WriteLongBE(0);
        WriteLongBE(0);
        WriteShortBE(0);
        WriteStreamBytes(&font, (int32_t)kFontBytes);
        return;
    }
    int length = GetWindowTextLengthA(edit);
    if (length < 0) length = 0;
    char* text = (char*)calloc((size_t)length + 1, 1);
    if (text) length = GetWindowTextA(edit, text, length + 1);
    else length = 0;
    if (length < 0) length = 0;
    WriteLongBE(length + 1);
    WriteStreamBytes(text ? text : "", length + 1);
    free(text);
    WriteLongBE(0);
    LONG_PTR style = GetWindowLongPtrA(edit, GWL_STYLE);
    int16_t alignment = 0;
    if (style & ES_CENTER) alignment = 1;
    else if (style & ES_RIGHT) alignment = -1;
    WriteShortBE(alignment);
    HFONT handle = (HFONT)SendMessageA(edit, WM_GETFONT, 0, 0);
    LOGFONTA windowFont;
    if (handle && GetObjectA(handle, sizeof windowFont, &windowFont) == (int)sizeof windowFont)
        font = windowFont;
    WriteStreamBytes(&font, (int32_t)kFontBytes);
}

// Writes the object with its children. Objects written as part of another
// record (embedded objects, custom parts, trim objects) always go out, with
// their children, whatever their selection. `plans`, when given, is the plan
// mask the record carries in place of the object's own.
void WriteRecord(DesignObject* object, bool always, const int32_t* plans)
{
    if (!object) return;
    if (gDesignStream.memoryMode && !always && !IsAnySegmentSelected(object)) return;
    if (object->kind == kKindValueDimension) return;
    WriteShortBE(kRecordTagObject);
    const int32_t written = plans ? *plans : object->planMask;
    WriteHeader(object, written);
    WriteObjectSegments(object);
    WriteObjectKindData(object);
    if (HasAttachments(object->kind) || !object->firstChild) return;

    bool bracket = object->kind == kKindGroup && !object->owner
        && object->firstChild->kind != kKindDimension;
    // A cabinet group without its header is bracketed as a plain group: the
    // reader takes the bytes after 206 for a header.
    bool cabinet = bracket && object->subkind == kSubkindCabinetGroup && object->kindData;
    if (cabinet) {
        float elevation = object->elevation;
        memcpy((uint8_t*)object->kindData + kCabinetGroupRecordBytes - sizeof(float), &elevation,
               sizeof elevation);
        WriteShortBE(kRecordTagCabinetGroupOpen);
        WriteCabinetHeader(object->kindData);
    } else if (bracket) {
        WriteShortBE(kRecordTagGroupOpen);
    }
    // Children outside a group's bracket come back as objects of the floor
    // (or of an enclosing group), drawn in the plans their own masks name;
    // here they were drawn only with their owner (a roof's openings under
    // the roof's plans), so they carry the owner's plans, and a sheet
    // printed from the hand-over file shows what the screen shows.
    for (DesignObject* child = object->firstChild; child; child = child->next)
        WriteRecord(child, always, bracket ? nullptr : &written);
    if (cabinet) WriteShortBE(kRecordTagCabinetGroupClose);
    else if (bracket) WriteShortBE(kRecordTagGroupClose);
}


}  // namespace

namespace record_io {

void WriteSegmentHead(const ObjectSegment* s, float scale)
{
    WriteShortBE(s->kind);
    PutByte(s->selected);
    PutByte(s->selectable);
    PutByte(s->pinned);
    const float* vectors[4] = { s->inTangent, s->point, s->outTangent, s->extra };
    for (const float* v : vectors)
        for (int i = 0; i < 3; i++) WriteFloatBE(v[i] * scale);
}

void WriteLengthText(const char* text)
{
    size_t n = text ? strlen(text) : 0;
    if (n > (size_t)INT32_MAX) n = 0;
    WriteLongBE((int32_t)n);
    if (n) WriteStreamBytes(text, (int32_t)n);
}

void WriteSharedHeaderFields(const DesignObject* object, const uint16_t* pen,
                             const uint16_t* fill)
{
    PutByte(object->closed);
    PutByte(object->shown);
    PutColor(pen);
    PutColor(object->secondColor);
    PutColor(fill);
    WriteFloatBE(object->lineWidth);
    WriteShortBE(object->lineStyle);
    WriteShortBE(object->fillPattern);
    WriteShortBE(object->contourCount);
    WriteLongBE(object->segmentCount);
    PutByte(object->faceFlag);
    WriteShortBE(object->facing);
}

int32_t CountChildren(const DesignObject* object)
{
    int32_t count = 0;
    for (const DesignObject* c = object->firstChild; c && count < INT32_MAX; c = c->next) count++;
    return count;
}

bool IndexedRecordCopy(DesignObject* host, DesignObject* attachment, DoorWindowType* copy)
{
    memset(copy, 0, sizeof *copy);
    DoorWindowType* live = RecordOf(attachment);
    if (!live) return false;
    // The live record keeps its anchors; the copy carries the indices.
    *copy = *live;
    SegmentRefToIndex(host, copy);
    return true;
}

void PackDoorWindowRecord(const DoorWindowType* record, uint8_t* bytes)
{
    memset(bytes, 0, kDoorWindowRecordBytes);
    if (!record) return;
    // The anchors hold segment indices here (SegmentRefToIndex).
    int32_t start = (int32_t)(intptr_t)record->startSegment;
    int32_t end = (int32_t)(intptr_t)record->endSegment;
    const float floats[5] = { record->centreOffset, record->endOffset, record->width,
                              record->height, record->elevation };
    memcpy(bytes + 0, &record->kind, 2);
    memcpy(bytes + 2, &record->style, 2);
    memcpy(bytes + 4, &start, 4);
    memcpy(bytes + 8, &end, 4);
    memcpy(bytes + 12, floats, sizeof floats);
    bytes[44] = record->flipped;
    memcpy(bytes + 46, &record->swingAngle, 4);
    memcpy(bytes + 50, &record->swingFlags, 2);
    memcpy(bytes + 52, &record->verticalBars, 2);
    memcpy(bytes + 54, &record->horizontalBars, 2);
    memcpy(bytes + 56, &record->trimWidth, 4);
    // The part lists (60 to 87) and the trim objects are references that
    // no file can carry.
    bytes[88] = record->trimAPresent;
    memcpy(bytes + 90, &record->trimAMaterial, 4);
    memcpy(bytes + 94, record->trimAValues, sizeof record->trimAValues);
    bytes[108] = record->trimBPresent;
    memcpy(bytes + 110, &record->trimBMaterial, 4);
    memcpy(bytes + 114, record->trimBValues, sizeof record->trimBValues);
}


}  // namespace record_io

// ---- writers ---------------------------------------------------------------

void WriteObjectRecord(DesignObject* object)
{
    WriteRecord(object, false);
}

void WriteObjectHeader(DesignObject* object)
{
    if (object) WriteHeader(object, object->planMask);
}

namespace {

void WriteHeader(DesignObject* object, int32_t planMask)
{
    int32_t version = WriteVersion();
    WriteShortBE(object->kind);
    if (version >= kDesignVersion10700 && object->kind == kKindGroup)
        WriteLongBE(object->groupValue);
    WriteSharedHeaderFields(object, object->penColor, object->fillColor);
    WriteMaterialSlot(object->material, version >= kDesignVersion10800);
    PutStreamValue(object->textureExtentsA, sizeof object->textureExtentsA);
    PutStreamValue(object->textureExtentsB, sizeof object->textureExtentsB);
    WriteShortBE(object->textureAxis);
    WriteFloatBE(object->plantAge);
    if (version < kDesignVersion10300) return;

    bool streamForm = version >= kDesignVersion10500;
    WriteLongBE(RecordSubkind(object));
    WriteMaterialSlot(object->material2, streamForm);
    WriteMaterialSlot(object->material3, streamForm);
    PutColor(object->color2);
    PutColor(object->color3);
    if (version >= kDesignVersion10400) {
        WriteFloatBE(object->elevation);
        PutByte(object->floatAboveTopography);
        WriteMaterialSlot(object->material4, streamForm);
        PutColor(object->color4);
    }
    if (version >= kDesignVersion10450) {
        WriteMaterialSlot(object->material5, streamForm);
        PutColor(object->color5);
        for (int16_t p : object->percent) WriteShortBE(p);
    }
    if (version >= kDesignVersion10400) WriteLongBE(planMask);
    WriteFloatBE(object->rotation);
    int dims = version >= kDesignVersion10400 ? 4 : 3;
    for (int i = 0; i < dims; i++) WriteFloatBE(object->dims[i]);
    WriteLongBE(object->alignment);
    // A text keeps its font in auxValue; the font travels with the kind data.
    bool fontHolder = IsTextKind(object->kind) || object->kind == kKindTextBox;
    WriteLongBE(fontHolder ? 0 : (int32_t)object->auxValue);
    if (version >= kDesignVersion10800) WriteLengthText(object->name);
    if (version >= kDesignVersion10500) WriteLongBE(object->identifier);
}

}  // namespace

void WriteObjectSegments(DesignObject* object)
{
    if (!object) return;
    int32_t version = WriteVersion();
    bool wall = object->kind == kKindWall;
    WriteLongBE(CountSegments(object));
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
        WriteSegmentHead(s, 1.0f);
        WriteMaterialSlot(s->materialA, true);
        WriteMaterialSlot(s->materialB, true);
        WriteFloatBE(s->u);
        WriteFloatBE(s->v);
        WriteFloatBE(s->scaleU);
        WriteFloatBE(s->scaleV);
        PutStreamValue(s->colorA, sizeof s->colorA);
        PutStreamValue(s->colorB, sizeof s->colorB);
        if (version < kDesignVersion10300) continue;
        if (version >= kDesignVersion10400) {
            WriteFloatBE(s->baseElevation);
            WriteLongBE(s->segmentValue);
            WriteShortBE(s->dimensionReference);
            WriteShortBE(s->dimensionFlipped);
        }
        WriteLongBE(s->segmentFlags);
        WriteSideReference(s->sideA, wall);
        WriteFloatBE(s->offsetsA[0]);
        WriteFloatBE(s->offsetsA[1]);
        if (version >= kDesignVersion10350) {
            WriteSideReference(s->sideB, wall);
            WriteFloatBE(s->offsetsB[0]);
            if (version >= kDesignVersion10400) WriteFloatBE(s->offsetsB[1]);
        }
        if (version >= kDesignVersion10400) WriteFloatBE(s->segmentFloat);
        if (version >= kDesignVersion10450) {
            WriteShortBE(s->percentA[0]);
            WriteShortBE(s->percentA[1]);
            WriteShortBE(s->percentB[0]);
            WriteShortBE(s->percentB[1]);
        }
        if (version >= kDesignVersion10500) WriteLongBE(s->id);
    }
}

void WriteObjectKindData(DesignObject* object)
{
    if (!object) return;
    int kind = object->kind;
    if (IsOldDimensionKind(kind)) {
        // Nothing: the header's subkind told the reader so.
    } else if (HasAttachments(kind)) {
        WriteAttachments(object);
    } else if (IsTextKind(kind)) {
        WriteTextData(object);
    } else if (kind == kKindTextBox) {
        WriteTextBoxData(object);
    } else if (kind == kKindPlant && object->subkind == kSubkindPhotoPlant) {
        if (WriteVersion() >= kDesignVersion10750) WriteLengthText((const char*)object->kindData);
    } else if (kind == kKindPhotoImage) {
        WriteLengthText((const char*)object->image);
    }
}

void WriteDoorWindowRecord(const DoorWindowType* record)
{
    DoorWindowType zero;
    memset(&zero, 0, sizeof zero);
    if (!record) record = &zero;
    WriteShortBE(record->kind);
    WriteShortBE(record->style);
    WriteLongBE((int32_t)(intptr_t)record->startSegment);
    WriteLongBE((int32_t)(intptr_t)record->endSegment);
    WriteFloatBE(record->centreOffset);
    WriteFloatBE(record->endOffset);
    WriteFloatBE(record->width);
    WriteFloatBE(record->height);
    WriteFloatBE(record->elevation);
    // The model chain and the opening links are not stored.
    WriteLongBE(0);
    WriteLongBE(0);
    WriteLongBE(0);
    PutByte(record->flipped);
    WriteFloatBE(record->swingAngle);
    WriteShortBE(record->swingFlags);
    WriteShortBE(record->verticalBars);
    WriteShortBE(record->horizontalBars);
    WriteFloatBE(record->trimWidth);
    if (record->style == kStyleCustomDoor || record->style == kStyleCustomWindow) {
        WriteShortBE(kRecordTagComponentsOpen);
        for (int i = 0; i < kDoorWindowPartLists; i++) {
            DesignObject* list = *DoorWindowPartList(const_cast<DoorWindowType*>(record), i);
            for (DesignObject* part = list; part; part = part->next) WriteRecord(part, true);
        }
        WriteShortBE(kRecordTagComponentsClose);
    }
    const struct {
        uint8_t present;
        MaterialCode material;
        const int16_t* values;
        DesignObject* object;
    } trims[2] = {
        { record->trimAPresent, record->trimAMaterial, record->trimAValues, record->trimAObject },
        { record->trimBPresent, record->trimBMaterial, record->trimBValues, record->trimBObject },
    };
    for (const auto& trim : trims) {
        uint8_t flag = (trim.present && trim.object) ? trim.present : 0;
        PutByte(flag);
        WriteMaterialSlot(trim.material, true);
        for (int i = 0; i < 5; i++) WriteShortBE(trim.values[i]);
        if (flag) {
            WriteShortBE(kRecordTagEmbeddedObjectsOpen);
            WriteRecord(trim.object, true);
            WriteShortBE(kRecordTagEmbeddedObjectsClose);
        }
    }
}

void WriteDoorWindowRecordOld(const DoorWindowType* record)
{
    uint8_t bytes[kDoorWindowRecordBytes];
    PackDoorWindowRecord(record, bytes);
    WriteStreamBytes(bytes, kOldDoorWindowRecordBytes);
}

void WriteEmbeddedObjectPair(const WallSideRecord* side)
{
    WriteShortBE(kRecordTagEmbeddedPairOpen);
    if (side) {
        WritePairEntry(side->referenceA, side->objectA);
        WritePairEntry(side->referenceB, side->objectB);
    } else {
        WriteLongBE(0);
        WriteLongBE(0);
    }
    WriteShortBE(kRecordTagEmbeddedPairClose);
}

