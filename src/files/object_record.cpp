// The object record of the design stream: a design object's header and
// version fields, its segment list and the data of its kind, written and read
// field by field for every format version, and the upgrade and rebuild of
// every object read.
#include "files/files.h"

#include "app/app.h"
#include "app/commands.h"
#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "panes/panes.h"

#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// ---- constants -------------------------------------------------------------

// A wall side record whose objects travel with it in 10800.
const int32_t kEmbeddedReference = 0x10000;

// Door and window styles whose records carry custom part objects.
const int16_t kStyleCustomDoor = 512;
const int16_t kStyleCustomWindow = 626;

// The smallest segment record (kind, three flags, twelve floats, two
// materials, four floats, two colours): a segment count may not promise more
// records than the bytes left can hold.
const int64_t kMinSegmentRecordBytes = 2 + 3 + 48 + 4 + 4 + 16 + 12;

// The raw door and window record of the versions before 10800.
const int kOldDoorWindowRecordBytes = 60;

// A text's font block (a LOGFONT) and the spare bytes that the copies of
// texts, names and fonts carry.
const size_t kFontBytes = sizeof(LOGFONTA);
const size_t kSpareBytes = 5;

// Records nest (a wall's attachments, the parts of a custom door, the
// objects on a wall's sides); a file can nest them far deeper than any
// design does, so the depth is bounded before it can exhaust the stack.
const int kMaxRecordDepth = 32;
int gRecordDepth = 0;

// The kind that the last header read held in the stream, before a cabinet
// import turned it into a cabinet part.
int16_t gStoredKind = 0;

const char kEmptyText[] = "(empty)";

// ---- stream helpers --------------------------------------------------------

bool Failed()
{
    return gDesignStream.atEnd != 0;
}

// A record that cannot be read to its end leaves no way to find the next
// one: a refused read moves the stream to its end and sets atEnd, so every
// record loop above stops.
int Abandon()
{
    uint8_t scratch = 0;
    ReadStreamBytes(&scratch, -1);
    return 0;
}

int64_t BytesLeft()
{
    const DesignStream& s = gDesignStream;
    if (s.memoryMode) {
        if (!s.memoryBuffer || s.memoryOffset < 0 || s.memoryOffset > s.memorySize) return 0;
        return s.memorySize - s.memoryOffset;
    }
    if (!s.fileHandle) return 0;
    LARGE_INTEGER zero, here;
    zero.QuadPart = 0;
    if (!SetFilePointerEx(s.fileHandle, zero, &here, FILE_CURRENT)) return 0;
    return here.QuadPart < s.fileLength ? s.fileLength - here.QuadPart : 0;
}

// A length from the stream that is negative or promises more bytes than
// are left is refused before anything is allocated for it.
bool LengthFits(int32_t n)
{
    return n >= 0 && n <= BytesLeft();
}

uint8_t GetByte()
{
    uint8_t v = 0;
    ReadStreamBytes(&v, 1);
    return v;
}

int16_t GetShort()
{
    int16_t v = 0;
    ReadShortBE(&v);
    return v;
}

int32_t GetLong()
{
    int32_t v = 0;
    ReadLongBE(&v);
    return v;
}

float GetFloat()
{
    float v = 0.0f;
    ReadFloatBE(&v);
    return v;
}

void GetColor(uint16_t* color)
{
    for (int i = 0; i < 3; i++) color[i] = (uint16_t)GetShort();
}

void PutByte(uint8_t v)
{
    WriteStreamBytes(&v, 1);
}

void PutColor(const uint16_t* color)
{
    for (int i = 0; i < 3; i++) WriteShortBE((int16_t)color[i]);
}

// Skips n bytes without holding them all at once.
void SkipBytes(int32_t n)
{
    uint8_t scratch[256];
    while (n > 0 && !Failed()) {
        int32_t step = n < (int32_t)sizeof scratch ? n : (int32_t)sizeof scratch;
        ReadStreamBytes(scratch, step);
        n -= step;
    }
}

// A zero-filled heap copy of n characters from the stream with room for a
// terminator and the spare bytes; null when n is 0, on failure (stream
// abandoned) or when memory runs out (the bytes are skipped).
char* ReadCharacters(int32_t n, bool* ok)
{
    *ok = true;
    if (n == 0) return nullptr;
    if (!LengthFits(n)) {
        *ok = false;
        Abandon();
        return nullptr;
    }
    char* text = (char*)calloc((size_t)n + kSpareBytes, 1);
    if (!text) {
        SkipBytes(n);
        *ok = !Failed();
        return nullptr;
    }
    ReadStreamBytes(text, n);
    if (Failed()) {
        free(text);
        *ok = false;
        return nullptr;
    }
    return text;
}

// int32 length, then the characters; null for length 0.
char* ReadLengthText(bool* ok)
{
    int32_t n = GetLong();
    if (Failed()) {
        *ok = false;
        return nullptr;
    }
    return ReadCharacters(n, ok);
}

void WriteLengthText(const char* text)
{
    size_t n = text ? strlen(text) : 0;
    if (n > (size_t)INT32_MAX) n = 0;
    WriteLongBE((int32_t)n);
    if (n) WriteStreamBytes(text, (int32_t)n);
}

// A LOGFONT from the stream, its face name terminated.
void ReadFont(LOGFONTA* font)
{
    ReadStreamBytes(font, (int32_t)kFontBytes);
    font->lfFaceName[LF_FACESIZE - 1] = '\0';
}

// ---- kinds -----------------------------------------------------------------

bool IsTextKind(int kind)
{
    return kind == kKindText || kind == kKindText145;
}

bool IsOldDimensionKind(int kind)
{
    return kind >= kKindFirstDimension && kind <= kKindLastDimension;
}

// The kinds whose kind data is a door and window record.
bool IsPlacementKind(int kind)
{
    return kind == kKindDoor || kind == kKindWindow || kind == kKindDeckSteps
        || kind == kKindTubShowerSpa || kind == kKindWallHungComponent;
}

bool HasAttachments(int kind)
{
    return kind == kKindWall || kind == kKindDeck;
}

DoorWindowType* RecordOf(DesignObject* object)
{
    if (!object || !IsPlacementKind(object->kind)) return nullptr;
    return (DoorWindowType*)object->kindData;
}

void SetNoColor(uint16_t* color)
{
    color[0] = color[1] = color[2] = 0xFFFF;
}

void SetNoSideColor(int16_t* color)
{
    color[0] = color[1] = color[2] = -1;
}

// ---- freeing what a failed read leaves -------------------------------------

void FreeRecord(DoorWindowType* record)
{
    if (!record) return;
    FreeDoorWindowObjects(record);
    free(record);
}

void FreeSide(WallSideRecord* side)
{
    if (!side) return;
    FreeDetachedList(side->objectA);
    FreeDetachedList(side->objectB);
    free(side);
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
    Abandon();
    return nullptr;
}

int FailRecord(DesignObject* object)
{
    FailObject(object);
    return 0;
}

// Every contour holds at least one point; a stored count that no outline
// can have (none, negative, more contours than points) becomes one contour,
// which the outline code divides by.
int16_t ValidContourCount(int16_t stored, int32_t segments)
{
    int32_t most = segments > 1 ? segments : 1;
    if (stored < 1 || stored > most) return 1;
    return stored;
}

DesignObject* NewBlankObject(FloorLayer* floor)
{
    return CreateDesignObject(0, 0, 0, nullptr, nullptr, 0.0f, 0, 0, nullptr, nullptr, nullptr,
                              nullptr, floor, nullptr);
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

// Receives each object of an inner list in turn.
typedef void (*ObjectSink)(DesignObject* object, void* context);

// Reads tagged object records up to endTag, onto `floor` without adding them
// to it; each object read leaves the floor and goes to the sink. A group
// written there brackets its members with 202 and 203; they become its
// children. 0 on failure (the stream is abandoned).
int ReadObjectList(FloorLayer* floor, int16_t endTag, ObjectSink sink, void* context)
{
    DesignObject* last = nullptr;
    DesignObject* openGroup = nullptr;
    // Every pass consumes at least a tag, so the loop ends with the data.
    for (;;) {
        int16_t tag = GetShort();
        if (Failed()) return 0;
        if (tag == endTag) return 1;
        if (tag == kRecordTagObject) {
            DesignObject* object = ReadObjectRecord(floor, 0);
            if (Failed()) return 0;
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
            return Abandon();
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

// ---- writing ---------------------------------------------------------------

int32_t WriteVersion()
{
    return gDesignStream.writeVersion;
}

void WriteMaterialSlot(MaterialCode code, bool streamForm)
{
    if (streamForm) WriteMaterialCode(code);
    else WriteLongBE(code);
}

int32_t CountSegments(const DesignObject* object)
{
    int32_t n = 0;
    for (const ObjectSegment* s = object->firstSegment; s && n < INT32_MAX; s = s->next) n++;
    return n;
}

void WriteRecord(DesignObject* object, bool always);

// A dimension's kind data does not travel; the record marks it with its
// kind as subkind, which tells the reader that nothing follows.
void NormalizeDimension(DesignObject* object)
{
    if (!IsOldDimensionKind(object->kind)) return;
    object->subkind = object->kind;
    if (object->kindData) FreeObjectKindData(object);
    object->kindData = nullptr;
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
    int32_t count = 0;
    for (DesignObject* c = host->firstChild; c && count < INT32_MAX; c = c->next) count++;
    WriteLongBE(count);
    int16_t tag = host->kind == kKindWall ? kRecordTagWallAttachment : kRecordTagDeckAttachment;
    for (DesignObject* child = host->firstChild; child; child = child->next) {
        WriteShortBE(tag);
        WriteObjectHeader(child);
        WriteObjectSegments(child);
        // The live record keeps its anchors; a copy carries the indices.
        DoorWindowType record;
        memset(&record, 0, sizeof record);
        if (DoorWindowType* live = RecordOf(child)) {
            record = *live;
            SegmentRefToIndex(host, &record);
        }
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
// their children, whatever their selection.
void WriteRecord(DesignObject* object, bool always)
{
    if (!object) return;
    if (gDesignStream.memoryMode && !always && !IsAnySegmentSelected(object)) return;
    if (object->kind == kKindValueDimension) return;
    // Before the header, which carries the subkind that tells the reader
    // whether dimension data follows.
    NormalizeDimension(object);
    WriteShortBE(kRecordTagObject);
    WriteObjectHeader(object);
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
    for (DesignObject* child = object->firstChild; child; child = child->next)
        WriteRecord(child, always);
    if (cabinet) WriteShortBE(kRecordTagCabinetGroupClose);
    else if (bracket) WriteShortBE(kRecordTagGroupClose);
}

// ---- reading ---------------------------------------------------------------

int32_t ReadVersion()
{
    return gDesignStream.readVersion;
}

MaterialCode ReadMaterialSlot(bool streamForm)
{
    return streamForm ? ReadMaterialCode() : GetLong();
}

// The plans of an object from a file that predates them.
PlanMask PlanMaskForOldKind(int kind)
{
    if ((kind >= 21 && kind <= 28) || kind == kKindTopography) return kPlanLandscape;
    if (kind == kKindRoof || (kind >= 32 && kind <= 35) || kind == kKindRoofPlaneC)
        return kPlanRoofing;
    if (kind == kKindDeck || kind == kKindDeckSteps) return kPlanDeck;
    return kPlanFloor;
}

// A wall segment's side reference, into a new side record. Before 10800
// every wall side gets a record holding the reference; in 10800 only a side
// whose embedded pair follows does (the pair's references and objects), so
// that a side without one is written again as it was read. Other kinds
// keep no side records.
int ReadSideReference(WallSideRecord** slot, bool wall)
{
    int32_t reference = GetLong();
    if (Failed()) return 0;
    if (!wall) return 1;
    bool pair = ReadVersion() >= kDesignVersion10800;
    if (pair && reference != kEmbeddedReference) return 1;
    WallSideRecord* side = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
    if (!side) return Abandon();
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
    int16_t kind = GetShort();
    uint8_t selected = GetByte();
    uint8_t selectable = GetByte();
    uint8_t pinned = GetByte();
    float f[12];
    for (float& value : f) value = GetFloat();
    if (Failed()) return nullptr;
    ObjectSegment* s = NewObjectSegment(kind, selected, pinned, f[0], f[1], f[2], f[3], f[4], f[5],
                                        f[6], f[7], f[8], f[9], f[10], f[11], object);
    if (!s) {
        Abandon();
        return nullptr;
    }
    s->selectable = selectable;
    s->materialA = ReadMaterialCode();
    s->materialB = ReadMaterialCode();
    s->u = GetFloat();
    s->v = GetFloat();
    s->scaleU = GetFloat();
    s->scaleV = GetFloat();
    ReadStreamBytes(s->colorA, sizeof s->colorA);
    ReadStreamBytes(s->colorB, sizeof s->colorB);
    if (Failed()) {
        free(s);
        return nullptr;
    }
    if (version >= kDesignVersion10300) {
        if (version >= kDesignVersion10400) {
            s->baseElevation = GetFloat();
            s->segmentValue = GetLong();
            s->dimensionReference = GetShort();
            s->dimensionFlipped = GetShort();
        }
        s->segmentFlags = GetLong();
        bool wall = object->kind == kKindWall;
        int ok = ReadSideReference(&s->sideA, wall);
        s->offsetsA[0] = GetFloat();
        s->offsetsA[1] = GetFloat();
        if (ok && version >= kDesignVersion10350) {
            ok = ReadSideReference(&s->sideB, wall);
            s->offsetsB[0] = GetFloat();
            if (version >= kDesignVersion10400) s->offsetsB[1] = GetFloat();
        }
        if (version >= kDesignVersion10400) s->segmentFloat = GetFloat();
        if (version >= kDesignVersion10450) {
            s->percentA[0] = GetShort();
            s->percentA[1] = GetShort();
            s->percentB[0] = GetShort();
            s->percentB[1] = GetShort();
        }
        if (version >= kDesignVersion10500) {
            int32_t id = GetLong();
            // A pasted segment keeps its new id; a file restores the stored one.
            if (!gDesignStream.memoryMode) s->id = id;
        }
        if (!ok || Failed()) {
            FreeSegmentSides(s);
            free(s);
            Abandon();
            return nullptr;
        }
    }
    // A material slot with a texture has no colour.
    if (version < kDesignVersion10450) {
        if (s->materialA != 0) SetNoSideColor(s->colorA);
        if (s->materialB != 0) SetNoSideColor(s->colorB);
        if (object->kind == kKindRoof) {
            memcpy(s->colorB, s->colorA, sizeof s->colorB);
            if (s->materialA != 0) SetNoSideColor(s->colorA);
        }
    }
    return s;
}

// The per-side deck steps of version-10350 decks.
void AddOldDeckSteps(DesignObject* deck)
{
    ObjectSegment* first = deck->firstSegment;
    ObjectSegment* s = first;
    while (s && s->next) {
        ObjectSegment* next = s->next;
        AddDeckStepsFromSegment(deck, s, next);
        s = next;
    }
    if (deck->closed && first && first->next && s) AddDeckStepsFromSegment(deck, s, first);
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
// or deck and makes it the host's last child. 0 on failure.
int ReadAttachment(DesignObject* host, FloorLayer* floor)
{
    DesignObject* attachment = NewBlankObject(host->floor);
    if (!attachment) return Abandon();
    if (!ReadObjectHeader(attachment)) return FailRecord(attachment);
    int16_t contours = attachment->contourCount;
    attachment->contourCount = 0;
    attachment->segmentCount = 0;
    if (!ReadObjectSegments(attachment)) return FailRecord(attachment);
    attachment->contourCount = ValidContourCount(contours, attachment->segmentCount);

    DoorWindowType* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
    if (!record) return FailRecord(attachment);
    int ok = ReadVersion() >= kDesignVersion10800
        ? ReadDoorWindowRecord(record, attachment, floor)
        : ReadDoorWindowRecordOld(record, attachment);
    if (!ok) {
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
    // Only the kinds that own a door and window record keep it; on any
    // other kind the record would be taken for a different one.
    if (IsPlacementKind(attachment->kind)) {
        attachment->kindData = record;
    } else {
        FreeRecord(record);
    }
    AppendChild(host, attachment);
    UpdateObjectBounds(attachment);
    return 1;
}

int ReadAttachments(DesignObject* host, FloorLayer* floor)
{
    int16_t tag = host->kind == kKindWall ? kRecordTagWallAttachment : kRecordTagDeckAttachment;
    int32_t count = GetLong();
    if (Failed()) return 0;
    // Every entry holds at least its tag.
    if (count < 0 || count > BytesLeft() / 2) return Abandon();
    for (int32_t i = 0; i < count; i++) {
        int16_t entry = GetShort();
        if (Failed()) return 0;
        if (entry != tag) continue;
        if (!ReadAttachment(host, floor)) return 0;
    }
    SegmentIndicesToRefs(host);
    return 1;
}

// The label object and record that older writers stored with a dimension;
// the label joins the dimension's floor and the two are grouped.
int ReadDimensionLabel(DesignObject* dimension)
{
    FloorLayer* floor = dimension->floor;
    DesignObject* label = NewBlankObject(floor);
    if (!label) return Abandon();
    if (!ReadObjectHeader(label)) return FailRecord(label);
    int16_t contours = label->contourCount;
    label->contourCount = 0;
    label->segmentCount = 0;
    if (!ReadObjectSegments(label)) return FailRecord(label);
    label->contourCount = ValidContourCount(contours, label->segmentCount);

    DimensionValueRecord value;
    memset(&value, 0, sizeof value);
    value.value1 = GetShort();
    value.value2 = GetShort();
    value.value3 = GetByte();
    value.value3High = GetByte();
    ReadFont(&value.font);
    GetLong();   // the dimension, as the old writer's reference
    if (Failed()) return FailRecord(label);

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
    AddObjectToLayer(label, floor);
    UpdateObjectBounds(label);

    GroupObjectPair(dimension, label);
    return 1;
}

int ReadOldDimensionData(DesignObject* dimension)
{
    if (dimension->subkind == dimension->kind) return 1;
    int16_t tag = GetShort();
    if (Failed()) return 0;
    if (tag == kRecordTagDimensionLabel && !ReadDimensionLabel(dimension)) return 0;
    // An int32 and two floats of the old record.
    GetLong();
    GetFloat();
    GetFloat();
    if (Failed()) return 0;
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

// ---- upgrade and rebuild ---------------------------------------------------

void UpgradeWall(DesignObject* wall, FloorLayer* floor)
{
    int32_t version = ReadVersion();
    float height = floor ? floor->height : kDefaultFloorHeight;
    if (wall->rotation < 0.5f) wall->rotation = height;
    if (wall->dims[0] < 6.0f) wall->dims[0] = 16.0f;
    if (version >= kDesignVersion10400 && version < kDesignVersion10450) {
        wall->material5 = 850;
        SetNoColor(wall->color5);
        for (int16_t& p : wall->percent) p = 100;
        for (ObjectSegment* s = wall->firstSegment; s; s = s->next) {
            s->percentA[0] = s->percentA[1] = 100;
            s->percentB[0] = s->percentB[1] = 100;
        }
    } else if (version < kDesignVersion10400) {
        wall->alignment = 0;
        wall->dims[0] = 16.0f;
        wall->material = 1700;
        wall->secondColor[0] = 1;
        wall->material2 = 2213;
        wall->material3 = 2212;
        wall->material4 = 2213;
        wall->material5 = 850;
        SetNoColor(wall->color2);
        SetNoColor(wall->color3);
        SetNoColor(wall->color4);
        SetNoColor(wall->color5);
        for (int16_t& p : wall->percent) p = 100;
        wall->dims[1] = 0.5f;
        wall->dims[2] = 12.0f;
        float base = GetFloorBaseHeight(floor);
        int16_t flipped = 0;
        for (ObjectSegment* s = wall->firstSegment; s; s = s->next) {
            s->point[1] = 0.0f;
            s->materialA = 0;
            s->materialB = 0;
            s->segmentFlags = 0;
            FreeSegmentSides(s);
            s->segmentValue = 0;
            s->dimensionReference = 0;
            s->dimensionFlipped = flipped;
            flipped = (int16_t)(1 - flipped);
            s->baseElevation = base;
            if (s->offsetsA[0] < 0.5f) s->offsetsA[0] = height;
            s->offsetsA[1] = 10.0f;
            s->offsetsB[0] = 10.0f;
            s->offsetsB[1] = height * 1.25f;
            s->segmentFloat = height * 1.75f;
            s->percentA[0] = s->percentA[1] = 100;
            s->percentB[0] = s->percentB[1] = 100;
        }
    }
}

void UpgradeAndRebuild(DesignObject* object, FloorLayer* floor)
{
    int32_t version = ReadVersion();
    bool older = version < kDesignVersion10400;
    switch (object->kind) {
    case kKindWall:
        UpgradeWall(object, floor);
        RebuildWall(object);
        FitWallAttachments(object);
        break;
    case kKindRoof:
        if (version < kDesignVersion10750) {
            SetNoColor(object->color2);
            object->percent[0] = object->percent[1] = 100;
            object->material2 = 0;
        }
        RebuildRoofPieces(object);
        break;
    case kKindFence:
        if (version < kDesignVersion10800 && gCurrentDesign && gCurrentDesign->settings) {
            const float* defaults = gCurrentDesign->settings->fenceDefaults;
            object->rotation = defaults[0];
            object->dims[0] = defaults[1];
            object->dims[1] = defaults[3];
            object->dims[2] = defaults[2];
            object->dims[3] = defaults[4];
        }
        if (version < kDesignVersion10800) {
            object->material2 = 850;
            object->material3 = 850;
            object->material4 = 2200;
            SetNoColor(object->color2);
            SetNoColor(object->color3);
            SetNoColor(object->color4);
            for (int i = 0; i < 6; i++) object->percent[i] = 100;
        }
        RebuildFence(object);
        break;
    case kKindStaircase:
        if (older && floor) object->dims[3] = floor->height;
        RebuildStaircase(object);
        break;
    case kKindFreehandRoof:
        if (version < kDesignVersion10750) {
            object->material4 = 0;
            SetNoColor(object->color4);
            object->percent[4] = object->percent[5] = 100;
        }
        RebuildFreehandRoof(object);
        break;
    case kKindFloor:
    case kKindFloorCutOut:
    case kKindCabinet:
        RebuildFloor(object);
        break;
    case kKindPathway:
        RebuildPathway(object);
        break;
    case kKindEdging:
        RebuildEdging(object);
        break;
    case kKindRailing:
        RebuildRailing(object);
        break;
    case kKindDeck:
        RebuildDeck(object);
        break;
    case kKindPhotoImage:
        RebuildSnapviewImage3D(object);
        break;
    case kKindExcavation:
        RebuildExcavation(object);
        break;
    default:
        break;
    }
}

DesignObject* ReadRecordBody(FloorLayer* floor, uint8_t addToFloor)
{
    DesignObject* object = NewBlankObject(floor);
    if (!object) return FailObject(nullptr);
    if (!ReadObjectHeader(object)) return FailObject(object);
    int16_t storedKind = gStoredKind;

    int16_t contours = object->contourCount;
    object->contourCount = 0;
    object->segmentCount = 0;
    if (!ReadObjectSegments(object)) return FailObject(object);
    object->contourCount = ValidContourCount(contours, object->segmentCount);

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
    return object;
}

}  // namespace

// ---- writers ---------------------------------------------------------------

void WriteObjectRecord(DesignObject* object)
{
    WriteRecord(object, false);
}

void WriteObjectHeader(DesignObject* object)
{
    if (!object) return;
    int32_t version = WriteVersion();
    WriteShortBE(object->kind);
    if (version >= kDesignVersion10700 && object->kind == kKindGroup)
        WriteLongBE(object->groupValue);
    PutByte(object->closed);
    PutByte(object->shown);
    PutColor(object->penColor);
    PutColor(object->secondColor);
    PutColor(object->fillColor);
    WriteFloatBE(object->lineWidth);
    WriteShortBE(object->lineStyle);
    WriteShortBE(object->fillPattern);
    WriteShortBE(object->contourCount);
    WriteLongBE(object->segmentCount);
    PutByte(object->faceFlag);
    WriteShortBE(object->facing);
    WriteMaterialSlot(object->material, version >= kDesignVersion10800);
    WriteStreamBytes(object->textureExtentsA, sizeof object->textureExtentsA);
    WriteStreamBytes(object->textureExtentsB, sizeof object->textureExtentsB);
    WriteShortBE(object->textureAxis);
    WriteFloatBE(object->plantAge);
    if (version < kDesignVersion10300) return;

    bool streamForm = version >= kDesignVersion10500;
    WriteLongBE(object->subkind);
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
    if (version >= kDesignVersion10400) WriteLongBE(object->planMask);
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

void WriteObjectSegments(DesignObject* object)
{
    if (!object) return;
    int32_t version = WriteVersion();
    bool wall = object->kind == kKindWall;
    WriteLongBE(CountSegments(object));
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
        WriteShortBE(s->kind);
        PutByte(s->selected);
        PutByte(s->selectable);
        PutByte(s->pinned);
        const float* vectors[4] = { s->inTangent, s->point, s->outTangent, s->extra };
        for (const float* v : vectors)
            for (int i = 0; i < 3; i++) WriteFloatBE(v[i]);
        WriteMaterialCode(s->materialA);
        WriteMaterialCode(s->materialB);
        WriteFloatBE(s->u);
        WriteFloatBE(s->v);
        WriteFloatBE(s->scaleU);
        WriteFloatBE(s->scaleV);
        WriteStreamBytes(s->colorA, sizeof s->colorA);
        WriteStreamBytes(s->colorB, sizeof s->colorB);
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
        NormalizeDimension(object);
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
        WriteMaterialCode(trim.material);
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
    // The first 60 bytes of the record as the older versions held it in
    // memory: the references at 32 to 43 zeroed, byte 45 padding.
    uint8_t bytes[kOldDoorWindowRecordBytes];
    memset(bytes, 0, sizeof bytes);
    if (record) {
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
    }
    WriteStreamBytes(bytes, sizeof bytes);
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

// ---- readers ---------------------------------------------------------------

DesignObject* ReadObjectRecord(FloorLayer* floor, uint8_t addToFloor)
{
    if (!floor) return nullptr;
    if (Failed()) return nullptr;
    if (gRecordDepth >= kMaxRecordDepth) return FailObject(nullptr);
    gRecordDepth++;
    DesignObject* object = ReadRecordBody(floor, addToFloor);
    gRecordDepth--;
    return object;
}

int ReadObjectHeader(DesignObject* object)
{
    if (!object) return Abandon();
    int32_t version = ReadVersion();
    int16_t kind = GetShort();
    object->kind = kind;
    gStoredKind = kind;
    if (version >= kDesignVersion10700 && kind == kKindGroup) object->groupValue = GetLong();
    object->closed = GetByte();
    object->shown = GetByte();
    GetColor(object->penColor);
    GetColor(object->secondColor);
    GetColor(object->fillColor);
    object->lineWidth = GetFloat();
    object->lineStyle = GetShort();
    object->fillPattern = GetShort();
    object->contourCount = GetShort();
    object->segmentCount = GetLong();
    object->faceFlag = GetByte();
    object->facing = GetShort();
    object->material = ReadMaterialSlot(version >= kDesignVersion10800);
    ReadStreamBytes(object->textureExtentsA, sizeof object->textureExtentsA);
    ReadStreamBytes(object->textureExtentsB, sizeof object->textureExtentsB);
    object->textureAxis = GetShort();
    object->plantAge = GetFloat();
    if (Failed()) return 0;

    if (version >= kDesignVersion10300) {
        bool streamForm = version >= kDesignVersion10500;
        object->subkind = GetLong();
        object->material2 = ReadMaterialSlot(streamForm);
        object->material3 = ReadMaterialSlot(streamForm);
        GetColor(object->color2);
        GetColor(object->color3);
        if (version >= kDesignVersion10400) {
            object->elevation = GetFloat();
            object->floatAboveTopography = GetByte();
            object->material4 = ReadMaterialSlot(streamForm);
            GetColor(object->color4);
        }
        if (version >= kDesignVersion10450) {
            object->material5 = ReadMaterialSlot(streamForm);
            GetColor(object->color5);
            for (int16_t& p : object->percent) p = GetShort();
        }
        if (version >= kDesignVersion10400) object->planMask = GetLong();
        object->rotation = GetFloat();
        int dims = version >= kDesignVersion10400 ? 4 : 3;
        for (int i = 0; i < dims; i++) object->dims[i] = GetFloat();
        object->alignment = GetLong();
        int32_t aux = GetLong();
        // A text's stored value was its font's address in the writing
        // program; the font itself comes with the kind data.
        bool fontHolder = IsTextKind(kind) || kind == kKindTextBox;
        object->auxValue = fontHolder ? 0 : (intptr_t)aux;
        if (Failed()) return 0;
        if (version >= kDesignVersion10800) {
            bool ok = true;
            char* name = ReadLengthText(&ok);
            if (!ok) return 0;
            free(object->name);
            object->name = name;
        }
        if (version >= kDesignVersion10500) {
            int32_t identifier = GetLong();
            // A pasted object keeps the identifier it was created with.
            if (!gDesignStream.memoryMode) object->identifier = identifier;
        }
        if (Failed()) return 0;
    }

    // A material slot with a texture has no colour.
    if (version < kDesignVersion10450) {
        if (object->material2 != 0) SetNoColor(object->color2);
        if (object->material3 != 0) SetNoColor(object->color3);
        if (object->material4 != 0) SetNoColor(object->color4);
    }
    if (version < kDesignVersion10400) {
        object->elevation = 0.0f;
        object->floatAboveTopography = 0;
        object->planMask = PlanMaskForOldKind(kind);
    }
    if (version < kDesignVersion10700) {
        bool fixture = (kind >= 79 && kind <= 82) || (kind >= 146 && kind <= 149)
            || (kind == kKindTubShowerSpa && object->subkind == 83);
        bool cabinetFixture = kind >= 150 && kind <= 152;
        if (fixture || cabinetFixture) {
            object->alignment = 0;
            object->auxValue = 63;
            object->dims[0] = 80.0f;
            object->dims[1] = 2.0f;
            object->material = 0;
            if (cabinetFixture) object->secondColor[1] = 1;
        }
    }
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
    if (!object) return Abandon();
    int32_t count = GetLong();
    if (Failed()) return 0;
    if (count < 0 || count > BytesLeft() / kMinSegmentRecordBytes) return Abandon();
    for (int32_t i = 0; i < count; i++) {
        ObjectSegment* s = ReadSegment(object);
        if (!s) return 0;
        AppendSegment(s, object);
    }
    object->segmentCount = CountSegments(object);
    if (ReadVersion() == kDesignVersion10350 && object->kind == kKindDeck) AddOldDeckSteps(object);
    return 1;
}

int ReadObjectKindData(DesignObject* object, FloorLayer* floor)
{
    if (!object) return Abandon();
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
    if (!object) return Abandon();
    int32_t n = GetLong();
    if (Failed()) return 0;
    bool ok = true;
    char* text = ReadCharacters(n, &ok);
    if (!ok) return 0;
    LOGFONTA font;
    ReadFont(&font);
    if (Failed()) {
        free(text);
        return 0;
    }
    return FinishText(object, text, &font);
}

int ReadTextBoxData(DesignObject* object)
{
    if (!object) return Abandon();
    // An edit window of the object gives way to the text it becomes.
    if (object->kind == kKindTextBox && object->kindData) FreeObjectKindData(object);
    object->kind = kKindText145;
    object->rotation = 0.0f;
    int32_t n = GetLong();
    if (Failed()) return 0;
    bool ok = true;
    char* text = ReadCharacters(n, &ok);
    if (!ok) return 0;
    int32_t skipped = GetLong();
    if (!Failed() && !LengthFits(skipped)) Abandon();
    if (!Failed()) SkipBytes(skipped);
    int16_t alignment = GetShort();
    LOGFONTA font;
    ReadFont(&font);
    if (Failed()) {
        free(text);
        return 0;
    }
    object->alignment = alignment == 1 ? 1 : (alignment == -1 ? 2 : 0);
    return FinishText(object, text, &font);
}

int ReadDoorWindowRecord(DoorWindowType* record, DesignObject* attachment, FloorLayer* floor)
{
    if (!record) return Abandon();
    record->kind = GetShort();
    record->style = GetShort();
    record->startSegment = (ObjectSegment*)(intptr_t)GetLong();
    record->endSegment = (ObjectSegment*)(intptr_t)GetLong();
    record->centreOffset = GetFloat();
    record->endOffset = GetFloat();
    record->width = GetFloat();
    record->height = GetFloat();
    record->elevation = GetFloat();
    GetLong();
    GetLong();
    GetLong();
    record->flipped = GetByte();
    record->swingAngle = GetFloat();
    record->swingFlags = GetShort();
    record->verticalBars = GetShort();
    record->horizontalBars = GetShort();
    record->trimWidth = GetFloat();
    if (Failed()) return 0;

    if (record->style == kStyleCustomDoor || record->style == kStyleCustomWindow) {
        int16_t tag = GetShort();
        if (Failed()) return 0;
        if (tag != kRecordTagComponentsOpen) return Abandon();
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
        for (int i = 0; i < 5; i++) trim.values[i] = GetShort();
        if (Failed()) return 0;
        if (!*trim.present) continue;
        int16_t tag = GetShort();
        if (Failed()) return 0;
        if (tag != kRecordTagEmbeddedObjectsOpen) return Abandon();
        if (!ReadObjectList(floor, kRecordTagEmbeddedObjectsClose, KeepLastObject, trim.object))
            return 0;
    }
    return 1;
}

int ReadDoorWindowRecordOld(DoorWindowType* record, DesignObject* attachment)
{
    if (!record) return Abandon();
    uint8_t bytes[kOldDoorWindowRecordBytes];
    ReadStreamBytes(bytes, sizeof bytes);
    if (Failed()) return 0;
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

int ReadEmbeddedObjectPair(WallSideRecord* side)
{
    if (!side || !gCurrentDesign || !gCurrentDesign->workingFloor) return Abandon();
    FloorLayer* floor = gCurrentDesign->workingFloor;
    int16_t tag = GetShort();
    if (Failed()) return 0;
    if (tag != kRecordTagEmbeddedPairOpen) return Abandon();
    int32_t references[2] = { 0, 0 };
    DesignObject* objects[2] = { nullptr, nullptr };
    for (int k = 0; k < 2; k++) {
        references[k] = GetLong();
        if (Failed()) break;
        if (references[k] != kEmbeddedReference) continue;
        tag = GetShort();
        if (Failed()) break;
        if (tag != kRecordTagEmbeddedObjectsOpen) {
            Abandon();
            break;
        }
        if (!ReadObjectList(floor, kRecordTagEmbeddedObjectsClose, KeepLastObject, &objects[k]))
            break;
    }
    if (!Failed()) {
        tag = GetShort();
        if (!Failed() && tag != kRecordTagEmbeddedPairClose) Abandon();
    }
    if (Failed()) {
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

// ---- anchors and segment indices -------------------------------------------

void SegmentRefToIndex(DesignObject* host, DoorWindowType* record)
{
    if (!host || !record) return;
    ObjectSegment** anchors[2] = { &record->startSegment, &record->endSegment };
    for (ObjectSegment** anchor : anchors) {
        int32_t index = 0;
        int32_t found = 0;
        for (ObjectSegment* s = host->firstSegment; s && index < INT32_MAX; s = s->next, index++) {
            if (s == *anchor) {
                found = index;
                break;
            }
        }
        *anchor = (ObjectSegment*)(intptr_t)found;
    }
}

void SegmentIndexToRef(DesignObject* host, DoorWindowType* record)
{
    if (!host || !record) return;
    ObjectSegment** anchors[2] = { &record->startSegment, &record->endSegment };
    for (ObjectSegment** anchor : anchors) {
        int32_t index = (int32_t)(intptr_t)*anchor;
        ObjectSegment* s = host->firstSegment;
        for (int32_t i = 0; s && i < index; i++) s = s->next;
        *anchor = (index >= 0 && s) ? s : host->firstSegment;
    }
}

void SegmentRefsToIndices(DesignObject* host)
{
    if (!host) return;
    for (DesignObject* child = host->firstChild; child; child = child->next)
        SegmentRefToIndex(host, RecordOf(child));
}

void SegmentIndicesToRefs(DesignObject* host)
{
    if (!host) return;
    for (DesignObject* child = host->firstChild; child; child = child->next)
        SegmentIndexToRef(host, RecordOf(child));
}
