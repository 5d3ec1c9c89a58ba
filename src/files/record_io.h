// What the object record's writer, readers and upgrades share: the record's
// constants, the kinds whose records carry more than the common part, the
// value readers and writers over the design stream, and the steps that the
// readers of the parts of a record call in one another. Only the sources of
// the design files include it; the rest of the program uses files.h.
#ifndef SHEET_FILES_RECORD_IO_H
#define SHEET_FILES_RECORD_IO_H

#include "files/files.h"

#include "model/kind_records.h"
#include "model/model.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace record_io {

// ---- constants -------------------------------------------------------------

// A wall side record whose objects travel with it in 10800.
const int32_t kEmbeddedReference = 0x10000;

// Door and window styles whose records carry custom part objects.
const int16_t kStyleCustomDoor = 512;
const int16_t kStyleCustomWindow = 626;

// The raw door and window record as the older programs held it in memory
// (little-endian, 32-bit references): 128 bytes, of which the versions
// before 10800 store the first 60.
const int kDoorWindowRecordBytes = 128;
const int kOldDoorWindowRecordBytes = 60;

// A text's font block (a LOGFONT) and the spare bytes that the copies of
// texts, names and fonts carry.
const size_t kFontBytes = sizeof(LOGFONTA);
const size_t kSpareBytes = 5;

// ---- kinds -----------------------------------------------------------------

inline bool IsTextKind(int kind)
{
    return kind == kKindText || kind == kKindText145;
}

inline bool IsOldDimensionKind(int kind)
{
    return kind >= kKindFirstDimension && kind <= kKindLastDimension;
}

// The kinds whose kind data is a door and window record; the only kinds a
// wall's or a deck's attachment may be.
inline bool IsPlacementKind(int kind)
{
    return kind == kKindDoor || kind == kKindWindow || kind == kKindDeckSteps
        || kind == kKindTubShowerSpa || kind == kKindWallHungComponent;
}

inline bool HasAttachments(int kind)
{
    return kind == kKindWall || kind == kKindDeck;
}

inline DoorWindowType* RecordOf(DesignObject* object)
{
    if (!object || !IsPlacementKind(object->kind)) return nullptr;
    return (DoorWindowType*)object->kindData;
}

inline void SetNoColor(uint16_t* color)
{
    color[0] = color[1] = color[2] = 0xFFFF;
}

inline void SetNoSideColor(int16_t* color)
{
    color[0] = color[1] = color[2] = -1;
}

// ---- values ----------------------------------------------------------------

// The int32 that opens a custom texture's name in the stream form of a
// material code. No code other than a custom texture's may be written as
// it: every reader of the stream form would take the bytes after it for a
// name.
const int32_t kCustomTextureMarker = -1;

inline int32_t ReadVersion()
{
    return gDesignStream.readVersion;
}

inline int32_t WriteVersion()
{
    return gDesignStream.writeVersion;
}

// A value read from the stream, 0 when the read was refused.
inline uint8_t GetByte()
{
    uint8_t v = 0;
    TakeStreamValue(&v, 1);
    return v;
}

inline int16_t GetShort()
{
    int16_t v = 0;
    ReadShortBE(&v);
    return v;
}

inline int32_t GetLong()
{
    int32_t v = 0;
    ReadLongBE(&v);
    return v;
}

inline float GetFloat()
{
    float v = 0.0f;
    ReadFloatBE(&v);
    return v;
}

inline void GetColor(uint16_t* color)
{
    for (int i = 0; i < 3; i++) color[i] = (uint16_t)GetShort();
}

// A length from the stream that is negative or promises more bytes than
// are left is refused before anything is allocated for it.
inline bool LengthFits(int32_t n)
{
    return n >= 0 && n <= StreamBytesLeft();
}

inline int32_t CountSegments(const DesignObject* object)
{
    int32_t n = 0;
    for (const ObjectSegment* s = object->firstSegment; s && n < INT32_MAX; s = s->next) n++;
    return n;
}

inline void PutByte(uint8_t v)
{
    PutStreamValue(&v, 1);
}

inline void PutColor(const uint16_t* color)
{
    for (int i = 0; i < 3; i++) WriteShortBE((int16_t)color[i]);
}

// ---- the fields that the design file's object header and the workshop's
// common part share: closed, shown, the pen, second and fill colours, line
// width, style and fill pattern, the contour and segment counts, the face
// flag and the facing (object_record_read.cpp, object_record_write.cpp) ----

void ReadSharedHeaderFields(DesignObject* object);
// The writer takes the pen and fill colours apart, which the workshop's
// file takes from the object's first segment.
void WriteSharedHeaderFields(const DesignObject* object, const uint16_t* pen,
                             const uint16_t* fill);
int32_t CountChildren(const DesignObject* object);
// A segment's kind, its three flags and its four vectors, each coordinate
// multiplied by `scale` (1 in design files).
void WriteSegmentHead(const ObjectSegment* segment, float scale);
// A copy of a wall or deck attachment's record with its anchors turned into
// segment indices of the host (SegmentRefToIndex); all zero, and false, for
// an attachment without a record.
bool IndexedRecordCopy(DesignObject* host, DesignObject* attachment, DoorWindowType* copy);

// ---- texts (object_record_read.cpp, object_record_write.cpp) -----------------

// A zero-filled heap copy of n characters from the stream with room for a
// terminator and the spare bytes; null when n is 0, on failure (stream
// abandoned) or when memory runs out (the bytes are skipped).
char* ReadCharacters(int32_t n, bool* ok);
// int32 length, then the characters; null for length 0.
char* ReadLengthText(bool* ok);
void WriteLengthText(const char* text);
// The record in its raw 128-byte form: the fields at their offsets, the
// references that cannot be stored (model, openings, part lists, trim
// objects) zero; all zero for a null record. Its anchors must hold segment
// indices.
void PackDoorWindowRecord(const DoorWindowType* record, uint8_t* bytes);
// A LOGFONT from the stream, its face name terminated.
void ReadFont(LOGFONTA* font);

// ---- reading the parts of a record (object_record_read.cpp) ------------------

// Frees a wall segment's side records with their objects.
void FreeSegmentSides(ObjectSegment* segment);
// An object that failed to read is freed with what it holds and the rest of
// the stream given up; null, or 0 for FailRecord.
DesignObject* FailObject(DesignObject* object);
int FailRecord(DesignObject* object);
// A blank object made on `floor` (not added to its list) for a record.
DesignObject* NewBlankObject(FloorLayer* floor);
// Reads the header, the version fields and the segment list into the
// object; the stored contour count is kept when an outline can have it,
// else one contour. *storedKind (may be null) receives the kind the header
// held before a cabinet import changed it. 0 on failure; the object is then
// the caller's to free.
int ReadObjectOutline(DesignObject* object, int16_t* storedKind);
// The label that an older writer stored with a dimension is the dimension's
// child once read; the two then become the members of a new group, which
// takes the dimension's place (at the end of its floor's list when the
// dimension was on it) and is returned. Any other object is returned as it
// is.
DesignObject* GroupDimensionWithLabel(DesignObject* dimension, bool onFloor);
void AppendToList(DesignObject** head, DesignObject* object);
// Makes the child the owner's last child, on the owner's floor.
void AppendChild(DesignObject* owner, DesignObject* child);

// Receives each object of an inner list in turn.
typedef void (*ObjectSink)(DesignObject* object, void* context);
// Reads tagged object records up to endTag, onto `floor` without adding them
// to it; each object read leaves the floor and goes to the sink. A group
// written there brackets its members with 202 and 203; they become its
// children. 0 on failure (the stream is abandoned).
int ReadObjectList(FloorLayer* floor, int16_t endTag, ObjectSink sink, void* context);
// A sink that keeps the last object of the list in *(DesignObject**)context.
void KeepLastObject(DesignObject* object, void* context);

// ---- upgrades of older versions (object_upgrade.cpp) --------------------------

// After the header of an older version was read: a slot with a texture has
// no colour, plans for objects that predate them, fixtures' defaults.
// `kind` is the kind the record was stored with.
void UpgradeObjectHeader(DesignObject* object, int16_t kind);
// After a segment of an older version was read: sides with a texture have
// no colour (roofs keep their first side's colour on the second).
void UpgradeSegment(const DesignObject* object, ObjectSegment* segment);
// The steps that version-10350 decks kept as flags of their sides.
void AddOldDeckSteps(DesignObject* deck);
// The defaults of fields an older version lacks, then RebuildReadObject.
void UpgradeAndRebuild(DesignObject* object, FloorLayer* floor);
// The rebuild of the derived geometry of an object just read, by its kind.
// A wall's attachments are fitted (FitReadWallAttachments: a read of a
// whole record list measures the wall dimensions once, at its end).
void RebuildReadObject(DesignObject* object);

}  // namespace record_io

#endif
