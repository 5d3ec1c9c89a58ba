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
#include <cstring>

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

// ---- values gathered for one transfer ----------------------------------------

// A record's fields, gathered big-endian in a buffer of the writer's own and
// handed to the stream in one transfer: a design holds millions of values,
// and one stream call each cost more than the bytes themselves. Whatever
// would not fit passes what was gathered on first, so the bytes always
// leave in the order of the calls. Flush before anything is written to the
// stream past the pack, and at the end; the stream checks and reports the
// writes as it does any other.
class ValuePack {
public:
    ValuePack() = default;
    ValuePack(const ValuePack&) = delete;
    ValuePack& operator=(const ValuePack&) = delete;

    void Byte(uint8_t v)
    {
        Room(1);
        bytes_[n_++] = v;
    }
    void Short(int16_t v)
    {
        const uint16_t u = __builtin_bswap16((uint16_t)v);
        Put(&u, 2);
    }
    void Long(int32_t v)
    {
        const uint32_t u = __builtin_bswap32((uint32_t)v);
        Put(&u, 4);
    }
    void Float(float v)
    {
        uint32_t u;
        memcpy(&u, &v, sizeof u);
        u = __builtin_bswap32(u);
        Put(&u, 4);
    }
    void Color(const uint16_t* color)
    {
        for (int i = 0; i < 3; i++) Short((int16_t)color[i]);
    }
    // Native bytes, as the stream's raw transfer writes them.
    void Raw(const void* bytes, int32_t n)
    {
        if (n <= 0) return;
        if (n > kBytes) {
            Flush();
            WriteStreamBytes(bytes, n);
            return;
        }
        Put(bytes, n);
    }
    // int32 length, then the characters; a length of 0 for none.
    void Text(const char* text);
    // A material in the stream form (a custom texture by its name).
    void Material(MaterialCode code);
    void Flush()
    {
        if (n_) WriteStreamBytes(bytes_, n_);
        n_ = 0;
    }

private:
    static const int32_t kBytes = 512;
    void Room(int32_t n)
    {
        if (n_ > kBytes - n) Flush();
    }
    void Put(const void* bytes, int32_t n)
    {
        Room(n);
        memcpy(bytes_ + n_, bytes, (size_t)n);
        n_ += n;
    }
    uint8_t bytes_[kBytes];
    int32_t n_ = 0;
};

// A record's fixed fields taken from the stream in one checked transfer
// and then apart, in order. When the stream holds fewer bytes than asked,
// nothing is taken, the stream stops at its end as any refused read does
// (StreamReadFailed), and every value given out is 0.
class ValueUnpack {
public:
    explicit ValueUnpack(int32_t n)
    {
        if (n > 0 && n <= kBytes && TakeStreamValue(bytes_, n)) n_ = n;
        else if (n != 0) AbandonStream();
    }
    ValueUnpack(const ValueUnpack&) = delete;
    ValueUnpack& operator=(const ValueUnpack&) = delete;

    bool Ok() const { return n_ > 0; }
    uint8_t Byte()
    {
        uint8_t v = 0;
        Take(&v, 1);
        return v;
    }
    int16_t Short()
    {
        uint16_t v = 0;
        Take(&v, 2);
        return (int16_t)__builtin_bswap16(v);
    }
    int32_t Long()
    {
        uint32_t v = 0;
        Take(&v, 4);
        return (int32_t)__builtin_bswap32(v);
    }
    float Float()
    {
        uint32_t v = 0;
        Take(&v, 4);
        v = __builtin_bswap32(v);
        float f;
        memcpy(&f, &v, sizeof f);
        return f;
    }
    void Color(uint16_t* color)
    {
        for (int i = 0; i < 3; i++) color[i] = (uint16_t)Short();
    }
    // Native bytes; left unchanged when the transfer was refused.
    void Raw(void* bytes, int32_t n) { Take(bytes, n); }

private:
    static const int32_t kBytes = 512;
    // A value past the bytes taken is 0 (a caller's count that does not
    // match its fields reads nothing beyond the buffer).
    void Take(void* to, int32_t n)
    {
        if (n <= 0 || at_ > n_ - n) return;
        memcpy(to, bytes_ + at_, (size_t)n);
        at_ += n;
    }
    uint8_t bytes_[kBytes];
    int32_t n_ = 0;
    int32_t at_ = 0;
};

inline void PutColor(const uint16_t* color)
{
    for (int i = 0; i < 3; i++) WriteShortBE((int16_t)color[i]);
}

// ---- the fields that the design file's object header and the workshop's
// common part share: closed, shown, the pen, second and fill colours, line
// width, style and fill pattern, the contour and segment counts, the face
// flag and the facing (object_record_read.cpp, object_record_write.cpp) ----

// closed, shown, three colours, line width, style, fill pattern, contour
// count, segment count, face flag, facing.
const int32_t kSharedHeaderFieldBytes = 1 + 1 + 3 * 6 + 4 + 2 + 2 + 2 + 4 + 1 + 2;
void ReadSharedHeaderFields(DesignObject* object);
// The writer takes the pen and fill colours apart, which the workshop's
// file takes from the object's first segment.
void WriteSharedHeaderFields(const DesignObject* object, const uint16_t* pen,
                             const uint16_t* fill);
void PackSharedHeaderFields(ValuePack& pack, const DesignObject* object, const uint16_t* pen,
                            const uint16_t* fill);
int32_t CountChildren(const DesignObject* object);
// A segment's kind, its three flags and its four vectors, each coordinate
// multiplied by `scale` (1 in design files).
void WriteSegmentHead(const ObjectSegment* segment, float scale);
void PackSegmentHead(ValuePack& pack, const ObjectSegment* segment, float scale);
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
// A wall's attachments are fitted (inside a measure pass: a read of a
// whole record list measures the wall dimensions once, at its end).
void RebuildReadObject(DesignObject* object);

}  // namespace record_io

#endif
