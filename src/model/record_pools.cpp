// The pools the design's object and segment records come from.
#include "model/records.h"
#include "model/kind_records.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Every slot is aligned like a block of malloc.
const size_t kSlotAlignment = 16;

// A chunk is one unit of the system's address space allocation.
const size_t kChunkBytes = 64 * 1024;

size_t RoundToSlot(size_t bytes)
{
    bytes = std::max<size_t>(bytes, 1);
    return (bytes + kSlotAlignment - 1) / kSlotAlignment * kSlotAlignment;
}

size_t SlotsPerChunk(size_t recordBytes)
{
    return std::max<size_t>(1, kChunkBytes / RoundToSlot(recordBytes));
}

void* TakePages(size_t bytes)
{
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void GivePages(void* pages, size_t)
{
    VirtualFree(pages, 0, MEM_RELEASE);
}

const RecordPool::ChunkSource kSystemPages = { TakePages, GivePages };

// Allocate asks for the lines of the slot it will give out this many calls
// on, for writing. A slot given back long ago has left the cache; a design
// read from a file takes tens of thousands of records in a row, and waiting
// for each record's lines as it was cleared cost more than reading the
// record itself. Fetched while the records before it are filled, the slot
// is at hand when its turn comes.
const size_t kFetchDistance = 4;
const size_t kCacheLineBytes = 64;

void FetchAhead(const char* slot, size_t bytes)
{
    for (size_t at = 0; at < bytes; at += kCacheLineBytes) __builtin_prefetch(slot + at, 1, 3);
    __builtin_prefetch(slot + bytes - 1, 1, 3);
}

}  // namespace

RecordPool::RecordPool(size_t recordBytes, size_t slotsPerChunk, const ChunkSource* source)
    : slotBytes_(RoundToSlot(recordBytes)),
      slotsPerChunk_(std::max<size_t>(1, slotsPerChunk)),
      source_(source ? *source : kSystemPages)
{
}

RecordPool::~RecordPool()
{
    for (size_t i = 0; i < chunkCount_; i++)
        source_.give(chunks_[i].begin, (size_t)(chunks_[i].end - chunks_[i].begin));
    if (chunks_) GivePages(chunks_, chunkCapacity_ * sizeof(Chunk));
    if (freeSlots_) GivePages(freeSlots_, freeCapacity_ * sizeof(void*));
}

bool RecordPool::AddChunk()
{
    if (slotsPerChunk_ > SIZE_MAX / slotBytes_) return false;
    // The list of chunks grows by doubling, in pages of its own.
    if (chunkCount_ == chunkCapacity_) {
        size_t capacity = chunkCapacity_ ? chunkCapacity_ * 2 : kChunkBytes / sizeof(Chunk);
        Chunk* grown = (Chunk*)TakePages(capacity * sizeof(Chunk));
        if (!grown) return false;
        if (chunks_) {
            memcpy(grown, chunks_, chunkCount_ * sizeof(Chunk));
            GivePages(chunks_, chunkCapacity_ * sizeof(Chunk));
        }
        chunks_ = grown;
        chunkCapacity_ = capacity;
    }
    // The stack of freed slots has room for every slot, so that freeing a
    // record never needs memory.
    const size_t slots = (chunkCount_ + 1) * slotsPerChunk_;
    if (slots > freeCapacity_) {
        size_t capacity = std::max(slots, freeCapacity_ * 2);
        if (capacity > SIZE_MAX / sizeof(void*)) return false;
        void** grown = (void**)TakePages(capacity * sizeof(void*));
        if (!grown) return false;
        if (freeSlots_) {
            memcpy(grown, freeSlots_, freeCount_ * sizeof(void*));
            GivePages(freeSlots_, freeCapacity_ * sizeof(void*));
        }
        freeSlots_ = grown;
        freeCapacity_ = capacity;
    }
    const size_t bytes = slotBytes_ * slotsPerChunk_;
    char* begin = (char*)source_.take(bytes);
    if (!begin) return false;
    Chunk* at = std::upper_bound(chunks_, chunks_ + chunkCount_, begin,
                                 [](const char* p, const Chunk& c) { return p < c.begin; });
    memmove(at + 1, at, (size_t)(chunks_ + chunkCount_ - at) * sizeof(Chunk));
    at->begin = begin;
    at->end = begin + bytes;
    chunkCount_++;
    fresh_ = begin;
    freshEnd_ = begin + bytes;
    return true;
}

void* RecordPool::Allocate()
{
    char* slot;
    if (freeCount_) {
        slot = (char*)freeSlots_[--freeCount_];
        if (freeCount_ >= kFetchDistance)
            FetchAhead((const char*)freeSlots_[freeCount_ - kFetchDistance], slotBytes_);
    } else {
        if (fresh_ == freshEnd_ && !AddChunk()) return nullptr;
        slot = fresh_;
        fresh_ += slotBytes_;
        if ((size_t)(freshEnd_ - fresh_) >= kFetchDistance * slotBytes_)
            FetchAhead(fresh_ + (kFetchDistance - 1) * slotBytes_, slotBytes_);
    }
    memset(slot, 0, slotBytes_);
    live_++;
    return slot;
}

bool RecordPool::AllocateMany(void** records, size_t count)
{
    // The freed slots are taken from the top of their stack, then fresh
    // ones, as one call of Allocate after another would take them.
    const size_t reused = std::min(count, freeCount_);
    const size_t wanted = count - reused;
    const size_t freshLeft = (size_t)(freshEnd_ - fresh_) / slotBytes_;
    if (wanted > freshLeft) {
        // More than the newest chunk holds: the records are made one by one,
        // new chunks added as they are needed, and a failure gives back
        // those already taken, so that it takes nothing.
        size_t i = 0;
        for (; i < count; i++) {
            records[i] = Allocate();
            if (!records[i]) break;
        }
        if (i == count) return true;
        while (i > 0) Free(records[--i]);
        return false;
    }
    for (size_t i = 0; i < reused; i++) records[i] = freeSlots_[--freeCount_];
    for (size_t i = reused; i < count; i++) {
        records[i] = fresh_;
        fresh_ += slotBytes_;
    }
    // All the slots' lines are asked for before the first is cleared, and
    // the slot Allocate would fetch next is fetched as it would be.
    for (size_t i = 0; i < count; i++) FetchAhead((const char*)records[i], slotBytes_);
    if (freeCount_ >= kFetchDistance) {
        FetchAhead((const char*)freeSlots_[freeCount_ - kFetchDistance], slotBytes_);
    } else if (!freeCount_ && (size_t)(freshEnd_ - fresh_) >= kFetchDistance * slotBytes_) {
        FetchAhead(fresh_ + (kFetchDistance - 1) * slotBytes_, slotBytes_);
    }
    for (size_t i = 0; i < count; i++) memset(records[i], 0, slotBytes_);
    live_ += count;
    return true;
}

const RecordPool::Chunk* RecordPool::ChunkOf(const void* record) const
{
    const char* p = (const char*)record;
    const Chunk* after = std::upper_bound(chunks_, chunks_ + chunkCount_, p,
                                          [](const char* q, const Chunk& c) { return q < c.begin; });
    if (after == chunks_) return nullptr;
    const Chunk* chunk = after - 1;
    return p < chunk->end ? chunk : nullptr;
}

bool RecordPool::Holds(const void* record) const
{
    const Chunk* chunk = record ? ChunkOf(record) : nullptr;
    return chunk && (size_t)((const char*)record - chunk->begin) % slotBytes_ == 0;
}

void RecordPool::Free(void* record)
{
    if (!record) return;
    const Chunk* chunk = ChunkOf(record);
    if (!chunk) {
        free(record);
        return;
    }
    // A pointer into the middle of a slot is no record: giving it out again
    // would overlap a living one, so it is left alone.
    if ((size_t)((char*)record - chunk->begin) % slotBytes_ != 0) return;
    // More frees than slots can only be a record freed twice.
    if (freeCount_ == freeCapacity_) return;
    freeSlots_[freeCount_++] = record;
    live_--;
}

// The pools live as long as the program, in storage of their own: records
// may still be freed while the program's statics are destroyed.
RecordPool& ObjectRecordPool()
{
    alignas(RecordPool) static char storage[sizeof(RecordPool)];
    static RecordPool* pool =
        new (storage) RecordPool(sizeof(DesignObject), SlotsPerChunk(sizeof(DesignObject)));
    return *pool;
}

RecordPool& SegmentRecordPool()
{
    alignas(RecordPool) static char storage[sizeof(RecordPool)];
    static RecordPool* pool =
        new (storage) RecordPool(sizeof(ObjectSegment), SlotsPerChunk(sizeof(ObjectSegment)));
    return *pool;
}

DesignObject* AllocateObjectRecord()
{
    return (DesignObject*)ObjectRecordPool().Allocate();
}

void FreeObjectRecord(DesignObject* object)
{
    ObjectRecordPool().Free(object);
}

ObjectSegment* AllocateSegmentRecord()
{
    return (ObjectSegment*)SegmentRecordPool().Allocate();
}

bool AllocateSegmentRecords(ObjectSegment** segments, size_t count)
{
    return SegmentRecordPool().AllocateMany((void**)segments, count);
}

void FreeSegmentRecord(ObjectSegment* segment)
{
    SegmentRecordPool().Free(segment);
}

RecordPool& DoorWindowRecordPool()
{
    alignas(RecordPool) static char storage[sizeof(RecordPool)];
    static RecordPool* pool = new (storage)
        RecordPool(sizeof(DoorWindowType), SlotsPerChunk(sizeof(DoorWindowType)));
    return *pool;
}

DoorWindowType* AllocateDoorWindowRecord()
{
    return (DoorWindowType*)DoorWindowRecordPool().Allocate();
}

void FreeDoorWindowRecord(DoorWindowType* record)
{
    DoorWindowRecordPool().Free(record);
}
