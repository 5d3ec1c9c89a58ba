// The object record's writer: a design object's header and version fields,
// its segment list and the data of its kind, field by field for the version
// being written, with the children, attachments, custom parts, trims and
// embedded objects that travel inside it.
#include "files/files.h"
#include "files/record_io.h"

#include "ui/ui.h"
#include "model/kind_records.h"
#include "model/model.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

using namespace record_io;

namespace {

// A material in the stream form (a custom texture by its name) or as a plain
// int32, into a pack. A code equal to the custom texture marker names no
// texture (an older file's plain slot can hold it) and is stored as no
// material.
void PackMaterialSlot(ValuePack& pack, MaterialCode code, bool streamForm)
{
    if (code == kCustomTextureMarker) code = 0;
    if (streamForm) pack.Material(code);
    else pack.Long(code);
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

// The same into a pack; a side whose objects follow passes the pack on
// first, since its objects go to the stream directly.
void PackSideReference(ValuePack& pack, const WallSideRecord* side, bool wall)
{
    if (WriteVersion() >= kDesignVersion10800) {
        if (wall && side) {
            pack.Flush();
            WriteSideReference(side, wall);
        } else {
            pack.Long(0);
        }
        return;
    }
    pack.Long(side ? side->referenceA : 0);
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

void ValuePack::Text(const char* text)
{
    size_t n = text ? strlen(text) : 0;
    if (n > (size_t)INT32_MAX) n = 0;
    Long((int32_t)n);
    Raw(text, (int32_t)n);
}

void ValuePack::Material(MaterialCode code)
{
    // Codes below the custom textures are plain int32s; a custom texture
    // goes by its name.
    if (code < 20000) {
        Long(code);
        return;
    }
    Flush();
    WriteMaterialCode(code);
}

void PackSegmentHead(ValuePack& pack, const ObjectSegment* s, float scale)
{
    pack.Short(s->kind);
    pack.Byte(s->selected);
    pack.Byte(s->selectable);
    pack.Byte(s->pinned);
    const float* vectors[4] = { s->inTangent, s->point, s->outTangent, s->extra };
    for (const float* v : vectors)
        for (int i = 0; i < 3; i++) pack.Float(v[i] * scale);
}

void WriteSegmentHead(const ObjectSegment* s, float scale)
{
    ValuePack pack;
    PackSegmentHead(pack, s, scale);
    pack.Flush();
}

void WriteLengthText(const char* text)
{
    size_t n = text ? strlen(text) : 0;
    if (n > (size_t)INT32_MAX) n = 0;
    WriteLongBE((int32_t)n);
    if (n) WriteStreamBytes(text, (int32_t)n);
}

void PackSharedHeaderFields(ValuePack& pack, const DesignObject* object, const uint16_t* pen,
                            const uint16_t* fill)
{
    pack.Byte(object->closed);
    pack.Byte(object->shown);
    pack.Color(pen);
    pack.Color(object->secondColor);
    pack.Color(fill);
    pack.Float(object->lineWidth);
    pack.Short(object->lineStyle);
    pack.Short(object->fillPattern);
    pack.Short(object->contourCount);
    pack.Long(object->segmentCount);
    pack.Byte(object->faceFlag);
    pack.Short(object->facing);
}

void WriteSharedHeaderFields(const DesignObject* object, const uint16_t* pen,
                             const uint16_t* fill)
{
    ValuePack pack;
    PackSharedHeaderFields(pack, object, pen, fill);
    pack.Flush();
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
    ValuePack pack;
    pack.Short(object->kind);
    if (version >= kDesignVersion10700 && object->kind == kKindGroup)
        pack.Long(object->groupValue);
    PackSharedHeaderFields(pack, object, object->penColor, object->fillColor);
    PackMaterialSlot(pack, object->material, version >= kDesignVersion10800);
    pack.Raw(object->textureExtentsA, sizeof object->textureExtentsA);
    pack.Raw(object->textureExtentsB, sizeof object->textureExtentsB);
    pack.Short(object->textureAxis);
    pack.Float(object->plantAge);
    if (version < kDesignVersion10300) {
        pack.Flush();
        return;
    }

    bool streamForm = version >= kDesignVersion10500;
    pack.Long(RecordSubkind(object));
    PackMaterialSlot(pack, object->material2, streamForm);
    PackMaterialSlot(pack, object->material3, streamForm);
    pack.Color(object->color2);
    pack.Color(object->color3);
    if (version >= kDesignVersion10400) {
        pack.Float(object->elevation);
        pack.Byte(object->floatAboveTopography);
        PackMaterialSlot(pack, object->material4, streamForm);
        pack.Color(object->color4);
    }
    if (version >= kDesignVersion10450) {
        PackMaterialSlot(pack, object->material5, streamForm);
        pack.Color(object->color5);
        for (int16_t p : object->percent) pack.Short(p);
    }
    if (version >= kDesignVersion10400) pack.Long(planMask);
    pack.Float(object->rotation);
    int dims = version >= kDesignVersion10400 ? 4 : 3;
    for (int i = 0; i < dims; i++) pack.Float(object->dims[i]);
    pack.Long(object->alignment);
    // A text keeps its font in auxValue; the font travels with the kind data.
    bool fontHolder = IsTextKind(object->kind) || object->kind == kKindTextBox;
    pack.Long(fontHolder ? 0 : (int32_t)object->auxValue);
    if (version >= kDesignVersion10800) pack.Text(object->name);
    if (version >= kDesignVersion10500) pack.Long(object->identifier);
    pack.Flush();
}

}  // namespace

void WriteObjectSegments(DesignObject* object)
{
    if (!object) return;
    int32_t version = WriteVersion();
    bool wall = object->kind == kKindWall;
    ValuePack pack;
    pack.Long(CountSegments(object));
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
        PackSegmentHead(pack, s, 1.0f);
        PackMaterialSlot(pack, s->materialA, true);
        PackMaterialSlot(pack, s->materialB, true);
        pack.Float(s->u);
        pack.Float(s->v);
        pack.Float(s->scaleU);
        pack.Float(s->scaleV);
        pack.Raw(s->colorA, sizeof s->colorA);
        pack.Raw(s->colorB, sizeof s->colorB);
        if (version < kDesignVersion10300) continue;
        if (version >= kDesignVersion10400) {
            pack.Float(s->baseElevation);
            pack.Long(s->segmentValue);
            pack.Short(s->dimensionReference);
            pack.Short(s->dimensionFlipped);
        }
        pack.Long(s->segmentFlags);
        PackSideReference(pack, s->sideA, wall);
        pack.Float(s->offsetsA[0]);
        pack.Float(s->offsetsA[1]);
        if (version >= kDesignVersion10350) {
            PackSideReference(pack, s->sideB, wall);
            pack.Float(s->offsetsB[0]);
            if (version >= kDesignVersion10400) pack.Float(s->offsetsB[1]);
        }
        if (version >= kDesignVersion10400) pack.Float(s->segmentFloat);
        if (version >= kDesignVersion10450) {
            pack.Short(s->percentA[0]);
            pack.Short(s->percentA[1]);
            pack.Short(s->percentB[0]);
            pack.Short(s->percentB[1]);
        }
        if (version >= kDesignVersion10500) pack.Long(s->id);
    }
    pack.Flush();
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
    ValuePack pack;
    pack.Short(record->kind);
    pack.Short(record->style);
    pack.Long((int32_t)(intptr_t)record->startSegment);
    pack.Long((int32_t)(intptr_t)record->endSegment);
    pack.Float(record->centreOffset);
    pack.Float(record->endOffset);
    pack.Float(record->width);
    pack.Float(record->height);
    pack.Float(record->elevation);
    // The model chain and the opening links are not stored.
    pack.Long(0);
    pack.Long(0);
    pack.Long(0);
    pack.Byte(record->flipped);
    pack.Float(record->swingAngle);
    pack.Short(record->swingFlags);
    pack.Short(record->verticalBars);
    pack.Short(record->horizontalBars);
    pack.Float(record->trimWidth);
    pack.Flush();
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
        pack.Byte(flag);
        PackMaterialSlot(pack, trim.material, true);
        for (int i = 0; i < 5; i++) pack.Short(trim.values[i]);
        pack.Flush();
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

