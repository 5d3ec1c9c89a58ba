// The object workshop's files: the exchange file handed to the workshop and
// read back when it returns, and the library object files (".TOB") that the
// library pane places. An older, smaller cousin of the design file: version
// 10000, its own header and its own object record on the design stream.
#include "files/files.h"
#include "files/record_io.h"

#include "ui/ui.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "plan/plan.h"
#include "scene/scene.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace record_io;

namespace {

const int32_t kWorkshopVersion = 10000;
// The kind of the 2D symbols that library objects flagged 2D become.
const int16_t kKindSymbol2D = 31;
// The settings block of the workshop's own files, skipped unread whatever
// length they state; the files this program writes carry none.
const int64_t kWorkshopSettingsBytes = 680;

// The workshop keeps its coordinates three times as large as the design.
const float kWorkshopScale = 3.0f;

const int16_t kTagDimensionLabel = 300;
const int16_t kTagNoDimensionLabel = 301;

// Sizes of the fixed parts of the records, for the checks of counts
// against the bytes left.
const int64_t kCommonFieldBytes = 2 + 1 + 1 + 18 + 4 + 2 + 2 + 2 + 4 + 1 + 2 + 4 + 32 + 2;
const int64_t kSegmentRecordBytes = 2 + 3 + 48 + 4 + 4 + 16;
const int64_t kDimensionTailBytes = 4 + 4 + 4;
const int64_t kLabelRecordBytes = 2 + 2 + 1 + 60;

const char kUnrecognizedCaption[] = "File Error - Unrecognized Format";
const char kNotWorkshopFile[] =
    "This file has been damaged, or was not created by Talvo! 3D Formcraft.";

// Set while a library object file whose companion file says Object2D=1 is
// read: its objects become 2D symbols.
bool gFormcraft2D = false;

// ---- writing ----------------------------------------------------------------

// The workshop takes an object's colours from its first segment: the fill
// from side A, the pen from side B. Only the file gets them; the design's
// object keeps its own.
void WriteFormcraftCommon(const DesignObject* object)
{
    int16_t kind = object->kind;
    if (kind == kKindLibraryObject3D || kind == kKindCadShape || kind == kKindSymbol2D)
        kind = object->closed ? kKindClosedPolygon : kKindOpenPolyline;
    uint16_t pen[3], fill[3];
    memcpy(pen, object->penColor, sizeof pen);
    memcpy(fill, object->fillColor, sizeof fill);
    if (const ObjectSegment* first = object->firstSegment) {
        for (int i = 0; i < 3; i++) {
            fill[i] = (uint16_t)first->colorA[i];
            pen[i] = (uint16_t)first->colorB[i];
        }
    }
    WriteShortBE(kind);
    WriteSharedHeaderFields(object, pen, fill);
    WriteLongBE(object->material);
    WriteStreamBytes(object->textureExtentsA, sizeof object->textureExtentsA);
    WriteStreamBytes(object->textureExtentsB, sizeof object->textureExtentsB);
    WriteShortBE(object->textureAxis);
}

void WriteFormcraftSegments(const DesignObject* object)
{
    WriteLongBE(CountSegments(object));
    for (const ObjectSegment* s = object->firstSegment; s; s = s->next) {
        WriteSegmentHead(s, kWorkshopScale);
        WriteLongBE(s->materialA);
        WriteLongBE(s->materialB);
        WriteFloatBE(s->u);
        WriteFloatBE(s->v);
        WriteFloatBE(s->scaleU);
        WriteFloatBE(s->scaleV);
    }
}

void WriteWallAttachments(DesignObject* wall)
{
    WriteLongBE(CountChildren(wall));
    for (DesignObject* child = wall->firstChild; child; child = child->next) {
        WriteShortBE(kRecordTagWallAttachment);
        WriteFormcraftCommon(child);
        WriteFormcraftSegments(child);
        DoorWindowType record;
        IndexedRecordCopy(wall, child, &record);
        uint8_t bytes[kDoorWindowRecordBytes];
        PackDoorWindowRecord(&record, bytes);
        WriteStreamBytes(bytes, kDoorWindowRecordBytes);
    }
}

// A dimension's label (the text object its value record names) travels
// with it; the record's first four bytes are its flags. The two floats of
// the workshop's record have no counterpart here.
void WriteDimensionData(const DesignObject* dimension)
{
    const DimensionValueRecord* record = (const DimensionValueRecord*)dimension->kindData;
    const DesignObject* label = record ? record->associated : nullptr;
    const DimensionValueRecord* text = label ? (const DimensionValueRecord*)label->kindData
                                             : nullptr;
    if (text) {
        WriteShortBE(kTagDimensionLabel);
        WriteFormcraftCommon(label);
        WriteFormcraftSegments(label);
        WriteShortBE(text->value1);
        WriteShortBE(text->value2);
        PutByte(text->value3);
        WriteStreamBytes(&text->font, (int32_t)kFontBytes);
    } else {
        WriteShortBE(kTagNoDimensionLabel);
    }
    int32_t flags = 0;
    if (record) flags = (int32_t)((uint32_t)(uint16_t)record->value1
                                  | ((uint32_t)(uint16_t)record->value2 << 16));
    WriteLongBE(flags);
    WriteFloatBE(0.0f);
    WriteFloatBE(0.0f);
}

// Written for every object of these kinds, also one without kind data (a
// wall not yet built, a text without text): a reader can only go by the
// kind, and a missing payload would put it out of step.
void WriteFormcraftKindData(DesignObject* object)
{
    int kind = object->kind;
    if (kind == kKindWall) {
        WriteWallAttachments(object);
    } else if (IsOldDimensionKind(kind)) {
        WriteDimensionData(object);
    } else if (IsTextKind(kind) || kind == kKindTextBox) {
        // A text without a font of its own is written with the default
        // text font, so that its reader stays in step.
        WriteObjectKindData(object);
    }
}

void WriteFormcraftObjectRecord(DesignObject* object)
{
    if (object->kind != kKindValueDimension) {
        WriteShortBE(kRecordTagObject);
        WriteFormcraftCommon(object);
        WriteFormcraftSegments(object);
        WriteFormcraftKindData(object);
    }
    if (object->kind == kKindWall || !object->firstChild) return;
    bool bracket = object->kind == kKindGroup && !object->owner
        && object->firstChild->kind != kKindDimension;
    if (bracket) WriteShortBE(kRecordTagGroupOpen);
    for (DesignObject* child = object->firstChild; child; child = child->next)
        WriteFormcraftObjectRecord(child);
    if (bracket) WriteShortBE(kRecordTagGroupClose);
}

// ---- reading ------------------------------------------------------------------

// A count or length of the file that cannot be met by the bytes left gives
// up the rest of the file.
bool Fits(int64_t count, int64_t bytesEach)
{
    if (count < 0) return false;
    return bytesEach == 0 || count <= StreamBytesLeft() / bytesEach;
}

int Skip(int64_t n)
{
    return SkipStreamBytes(n) && !StreamReadFailed();
}

// The fields of the common part that the object takes; the stored kind is
// returned.
int16_t ReadFormcraftCommon(DesignObject* object)
{
    int16_t kind = GetShort();
    ReadSharedHeaderFields(object);
    object->material = GetLong();
    ReadStreamBytes(object->textureExtentsA, sizeof object->textureExtentsA);
    ReadStreamBytes(object->textureExtentsB, sizeof object->textureExtentsB);
    object->textureAxis = GetShort();
    return kind;
}

// The segment list into the object, each point selected and given the
// object's colours; 0 when the list does not fit the file.
int ReadFormcraftSegments(DesignObject* object)
{
    int32_t count = GetLong();
    if (StreamReadFailed() || !Fits(count, kSegmentRecordBytes)) return 0;
    for (int32_t i = 0; i < count; i++) {
        int16_t kind = GetShort();
        GetByte();  // the stored selection: every point read is selected
        uint8_t selectable = GetByte();
        uint8_t pinned = GetByte();
        float f[12];
        for (float& value : f) value = GetFloat() / kWorkshopScale;
        MaterialCode materialA = GetLong();
        MaterialCode materialB = GetLong();
        float uv[4];
        for (float& value : uv) value = GetFloat();
        if (StreamReadFailed()) return 0;
        ObjectSegment* s = NewObjectSegment(kind, 1, pinned, f[0], f[1], f[2], f[3], f[4], f[5],
                                            f[6], f[7], f[8], f[9], f[10], f[11], object);
        // A segment that cannot be had is left out; the rest of the list
        // is read on.
        if (!s) continue;
        s->selectable = selectable;
        s->materialA = materialA;
        s->materialB = materialB;
        s->u = uv[0];
        s->v = uv[1];
        s->scaleU = uv[2];
        s->scaleV = uv[3];
        for (int c = 0; c < 3; c++) {
            s->colorA[c] = (int16_t)object->fillColor[c];
            s->colorB[c] = (int16_t)object->penColor[c];
        }
        if (materialA != 0) SetNoSideColor(s->colorA);
        if (materialB != 0) SetNoSideColor(s->colorB);
        AppendSegment(s, object);
    }
    return 1;
}

// Passes over the common part and the segment list of an object that the
// reader does not keep (a wall's attachment, a dimension's label).
int SkipFormcraftOutline()
{
    if (!Skip(kCommonFieldBytes)) return 0;
    int32_t count = GetLong();
    if (StreamReadFailed() || !Fits(count, kSegmentRecordBytes)) return 0;
    return Skip((int64_t)count * kSegmentRecordBytes);
}

int SkipLengthBlock()
{
    int32_t n = GetLong();
    if (StreamReadFailed() || !Fits(n, 1)) return 0;
    return Skip(n);
}

// A text box's payload: its text with the terminator the workshop writes,
// a block the workshop leaves empty, the alignment (1 centred, -1 right)
// and the font. 0 when a length does not fit the bytes left or the payload
// is cut short; the text is then freed.
struct TextBoxPayload {
    char* text;                   // terminated; null when empty
    int16_t alignment;
    LOGFONTA font;
};

int ReadTextBoxPayload(TextBoxPayload* payload)
{
    *payload = TextBoxPayload{};
    bool ok = true;
    int32_t n = GetLong();
    if (StreamReadFailed()) return 0;
    payload->text = ReadCharacters(n, &ok);
    if (ok) ok = SkipLengthBlock() != 0;
    if (ok) {
        payload->alignment = GetShort();
        ReadFont(&payload->font);
        ok = !StreamReadFailed();
    }
    if (!ok) {
        free(payload->text);
        payload->text = nullptr;
        return 0;
    }
    return 1;
}

// The payload that the record carries for the kind it was stored with.
// Every object read becomes a library object, a 2D symbol or a group, which
// keep no kind data: the payload is passed over so that the records after
// it are read in step.
int ReadFormcraftKindData(int16_t storedKind)
{
    if (storedKind == kKindWall) {
        int32_t count = GetLong();
        if (StreamReadFailed() || !Fits(count, 2 + kCommonFieldBytes + 4)) return 0;
        for (int32_t i = 0; i < count; i++) {
            if (GetShort() != kRecordTagWallAttachment || StreamReadFailed()) return 0;
            if (!SkipFormcraftOutline() || !Skip(kDoorWindowRecordBytes)) return 0;
        }
        return 1;
    }
    if (IsOldDimensionKind(storedKind)) {
        int16_t tag = GetShort();
        if (StreamReadFailed()) return 0;
        if (tag == kTagDimensionLabel && !(SkipFormcraftOutline() && Skip(kLabelRecordBytes)))
            return 0;
        return Skip(kDimensionTailBytes);
    }
    if (IsTextKind(storedKind)) return SkipLengthBlock() && Skip((int64_t)kFontBytes);
    if (storedKind == kKindTextBox) {
        TextBoxPayload payload;
        if (!ReadTextBoxPayload(&payload)) return 0;
        free(payload.text);
        return 1;
    }
    return 1;
}

// One object record into a new object made on the floor but not in its
// list; null when the record does not fit the file (the object is freed).
DesignObject* ReadFormcraftObject(FloorLayer* floor)
{
    DesignObject* object = CreateDesignObject(0, 0, 0, nullptr, nullptr, 1.0f, 6, 0, nullptr,
                                              nullptr, nullptr, nullptr, floor, nullptr);
    if (!object) return nullptr;
    int16_t storedKind = ReadFormcraftCommon(object);
    int16_t storedContours = object->contourCount;
    if (StreamReadFailed()) {
        FreeDesignObject(object);
        return nullptr;
    }
    if (storedKind == kKindGroup) object->kind = kKindGroup;
    else object->kind = gFormcraft2D ? kKindSymbol2D : (int16_t)kKindLibraryObject3D;
    const DesignSettings* settings = gCurrentDesign->settings;
    object->planMask = gObjectOutForEditing ? gObjectOutForEditing->planMask
                                            : settings->workingPlans;
    object->segmentCount = 0;
    if (!ReadFormcraftSegments(object) || !ReadFormcraftKindData(storedKind)
        || StreamReadFailed()) {
        FreeDesignObject(object);
        return nullptr;
    }
    // The counts follow the segments actually read: the outline code divides
    // by the contours.
    object->segmentCount = CountSegments(object);
    object->contourCount = ValidContourCount(storedContours, object->segmentCount);
    UpdateObjectBounds(object);
    SetObjectSelected(object, 1, 0);
    return object;
}

// What the record loop has read and not yet handed to the working floor.
struct ReadObjects {
    DesignObject* first;
    DesignObject* last;
    DesignObject* lastRead;
    DesignObject* openGroup;
    DesignObject* groupTail;
};

void FreeReadObjects(ReadObjects& r)
{
    FreeDetachedList(r.first);
    r.first = r.last = nullptr;
}

void CloseOpenGroup(ReadObjects& r)
{
    if (r.openGroup) UpdateObjectBoundsEx(r.openGroup, 0, 1);
    r.openGroup = nullptr;
    r.groupTail = nullptr;
}

// 0 when the record does not fit the file.
int ReadObjectTag(ReadObjects& r, FloorLayer* floor)
{
    DesignObject* object = ReadFormcraftObject(floor);
    r.lastRead = object;
    if (!object) return 0;
    if (!r.openGroup) {
        object->prev = r.last;
        if (r.last) r.last->next = object;
        else r.first = object;
        r.last = object;
    } else if (object->kind != kKindGroup) {
        object->owner = r.openGroup;
        object->prev = r.groupTail;
        if (r.groupTail) r.groupTail->next = object;
        else r.openGroup->firstChild = object;
        r.groupTail = object;
    } else {
        // A group inside a group is not kept; the members that follow join
        // the outer group.
        FreeDesignObject(object);
        r.lastRead = nullptr;
    }
    return 1;
}

// Reads the records up to the end tag or the end of the file into `r`; 0
// for a record that does not fit the file.
int ReadFormcraftRecords(ReadObjects& r, FloorLayer* floor)
{
    for (;;) {
        // The records also end where the file ends, between two records.
        if (StreamBytesLeft() == 0) return 1;
        int16_t tag = ReadRecordTag();
        if (StreamReadFailed()) return 0;
        switch (tag) {
        case kStreamEndTag:
            return 1;
        case kRecordTagFloor:
            // Floors are not taken over.
            if (!SkipFloorRecord()) return 0;
            break;
        case kRecordTagObject:
            if (!ReadObjectTag(r, floor)) return 0;
            break;
        case kRecordTagGroupOpen:
            // The object read last at the top opens the group, whatever its
            // kind. Groups do not nest: inside an open group the tag leaves
            // that group open, and the members that follow join it.
            if (!r.openGroup && r.lastRead && r.lastRead == r.last) {
                r.openGroup = r.lastRead;
                r.groupTail = r.openGroup->firstChild;
                while (r.groupTail && r.groupTail->next) r.groupTail = r.groupTail->next;
            }
            break;
        case kRecordTagGroupClose:
            CloseOpenGroup(r);
            break;
        default:
            break;
        }
    }
}

// The workshop's alignment as the edit window's style.
DWORD TextBoxAlignmentStyle(int16_t alignment)
{
    if (alignment == 1) return ES_CENTER;
    if (alignment == -1) return ES_RIGHT;
    return ES_LEFT;
}

// The companion file's name: the object file's with its last three
// characters replaced by "OBD".
bool IsFlagged2D(const char* path)
{
    size_t n = strlen(path);
    if (n <= 4 || n >= MAX_PATH) return false;
    char ini[MAX_PATH];
    memcpy(ini, path, n + 1);
    memcpy(ini + n - 3, "OBD", 3);
    return GetPrivateProfileIntA("Style", "Object2D", 0, ini) == 1;
}

}  // namespace

int ReadFormcraftTextBox(DesignObject* object)
{
    if (!object) return AbandonStream();
    TextBoxPayload payload;
    if (!ReadTextBoxPayload(&payload)) return 0;
    // An edit window the object had gives way to the one made here.
    if (object->kind == kKindTextBox && object->kindData) FreeObjectKindData(object);
    object->kind = kKindTextBox;
    HWND edit = nullptr;
    if (gPlanWindow) {
        const int left = (int)(object->viewBox[kBoxLeft] + 0.5f) + 3;
        const int top = (int)(object->viewBox[kBoxTop] + 0.5f) + 3;
        const int right = (int)(object->viewBox[kBoxRight] + 0.5f) - 3;
        const int bottom = (int)(object->viewBox[kBoxBottom] + 0.5f) - 3;
        edit = CreateTextEdit(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
                                  | WS_DISABLED | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN
                                  | TextBoxAlignmentStyle(payload.alignment),
                              left, top, right > left ? right - left : 0,
                              bottom > top ? bottom - top : 0, gPlanWindow);
    }
    if (edit) SetWindowTextA(edit, payload.text ? payload.text : "");
    object->kindData = edit;
    free(payload.text);
    return 1;
}

uint8_t WriteFormcraftExchangeFile(const char* path)
{
    DesignDocument* design = gCurrentDesign;
    // Without settings the segment lists could not be written, and a file
    // without them would not read back.
    if (!design || !design->settings || !path) return 0;
    if (!OpenStreamForWriting(path)) return 0;
    WriteLongBE(kWorkshopVersion);
    WriteShortBE(2);
    WriteLongBE(0);
    for (FloorLayer* floor = design->firstLayer; floor; floor = floor->next) {
        WriteFloorRecord(floor);
        for (DesignObject* object = floor->firstObject; object; object = object->next)
            if (IsAnySegmentSelected(object)) WriteFormcraftObjectRecord(object);
    }
    WriteShortBE(kStreamEndTag);
    if (gDesignStream.writeFailed) {
        DiscardStreamFile();
        return 0;
    }
    return CloseStream() ? 1 : 0;
}

uint8_t ReadFormcraftObjectFile(const char* path)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings || !design->workingFloor || !gPlanWindow || !path) return 0;
    gFormcraft2D = IsFlagged2D(path);
    if (!OpenStreamForReading(path)) {
        gFormcraft2D = false;
        return 0;
    }
    int32_t version = 0;
    int16_t word = 0;
    ReadLongBE(&version);
    ReadShortBE(&word);
    int ok = !StreamReadFailed() && version == kWorkshopVersion;
    if (ok) {
        int32_t settingsLength = 0;
        ReadLongBE(&settingsLength);
        ok = !StreamReadFailed() && Skip(kWorkshopSettingsBytes);
    }
    FloorLayer* floor = design->workingFloor;
    ReadObjects read = {};
    if (ok) ok = ReadFormcraftRecords(read, floor);
    CloseOpenGroup(read);
    DiscardStreamFile();
    gFormcraft2D = false;
    if (!ok) {
        // A damaged file adds nothing.
        FreeReadObjects(read);
        ShowMessageBox(TranslateText(kNotWorkshopFile), kUnrecognizedCaption,
                       MB_OK | MB_TASKMODAL | MB_ICONWARNING);
        return 0;
    }
    DesignObject* object = read.first;
    while (object) {
        DesignObject* next = object->next;
        object->prev = nullptr;
        object->next = nullptr;
        AddObjectToLayer(object, floor);
        if (object->kind != kKindGroup) {
            ComputePlanarTextureCoords(object);
            ComputePathTextureCoords(object);
            RebuildObject3D(object);
        }
        for (DesignObject* member = object->firstChild; member; member = member->next) {
            ComputePlanarTextureCoords(member);
            ComputePathTextureCoords(member);
            RebuildObject3D(member);
        }
        object = next;
    }
    EmptyChangeHook();
    ApplyCommandToAllObjects(design->firstLayer, 0, kObjZoomChanged, 0);
    return 1;
}
