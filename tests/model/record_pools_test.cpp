// The pools of object, segment and door and window records: records made
// zero-filled and apart, freed one by one in any order and given out again, a pool of many
// chunks, a chunk that cannot be had, and records that came from calloc.
#include "model/model.h"
#include "model/kind_records.h"
#include "model/record_prefetch.h"

#include <gtest/gtest.h>

#include "support/heap_use.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <vector>

namespace {

using testing_support::HeapUse;
using testing_support::MeasureHeap;

// Chunks from malloc, counted; the source refuses once `left` reaches 0
// (a negative count never refuses).
struct CountingSource {
    static int taken;
    static int left;
    static void* Take(size_t bytes)
    {
        if (left == 0) return nullptr;
        if (left > 0) left--;
        taken++;
        return malloc(bytes);
    }
    static void Give(void* chunk, size_t) { free(chunk); }
};
int CountingSource::taken = 0;
int CountingSource::left = -1;
const RecordPool::ChunkSource kCounting = { CountingSource::Take, CountingSource::Give };

class RecordPoolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CountingSource::taken = 0;
        CountingSource::left = -1;
    }

    // Writes a pattern of the record's number over its whole slot.
    static void Mark(void* record, size_t bytes, int n)
    {
        memset(record, n & 0xFF, bytes);
    }
    static bool HasMark(const void* record, size_t bytes, int n)
    {
        const unsigned char* p = (const unsigned char*)record;
        for (size_t i = 0; i < bytes; i++)
            if (p[i] != (unsigned char)(n & 0xFF)) return false;
        return true;
    }
    static bool IsZero(const void* record, size_t bytes)
    {
        return HasMark(record, bytes, 0);
    }
};

TEST_F(RecordPoolsTest, RecordsAreZeroAlignedAndApartAndComeBackInAnyOrder)
{
    const size_t kBytes = 72;
    RecordPool pool(kBytes, 10, &kCounting);
    ASSERT_GE(pool.SlotBytes(), kBytes);
    const int n = 95;  // ten chunks, the last one part used
    std::vector<void*> records;
    for (int i = 0; i < n; i++) {
        void* r = pool.Allocate();
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(IsZero(r, kBytes)) << i;
        EXPECT_EQ((uintptr_t)r % 16, 0u) << i;
        EXPECT_TRUE(pool.Holds(r));
        Mark(r, kBytes, i + 1);
        records.push_back(r);
    }
    // No record overlaps another: every one still holds its own pattern.
    for (int i = 0; i < n; i++) EXPECT_TRUE(HasMark(records[i], kBytes, i + 1)) << i;
    EXPECT_EQ(std::set<void*>(records.begin(), records.end()).size(), (size_t)n);
    EXPECT_EQ(pool.LiveRecords(), (size_t)n);
    EXPECT_EQ(pool.Chunks(), 10u);
    EXPECT_EQ(CountingSource::taken, 10);
    EXPECT_FALSE(pool.Holds((char*)records[0] + 8));

    // Every other record, then the rest in a shuffled order; the records
    // still held keep their contents.
    std::vector<int> order;
    for (int i = 0; i < n; i += 2) order.push_back(i);
    std::vector<int> rest;
    for (int i = 1; i < n; i += 2) rest.push_back(i);
    std::shuffle(rest.begin(), rest.end(), std::mt19937(7u));
    order.insert(order.end(), rest.begin(), rest.end());
    std::set<void*> freed;
    for (size_t k = 0; k < order.size(); k++) {
        pool.Free(records[order[k]]);
        freed.insert(records[order[k]]);
        EXPECT_EQ(pool.LiveRecords(), n - k - 1);
        if (k == order.size() / 2) {
            for (int i = 0; i < n; i++) {
                if (!freed.count(records[i])) {
                    EXPECT_TRUE(HasMark(records[i], kBytes, i + 1)) << i;
                }
            }
        }
    }

    // The freed slots are given out again, zero-filled, before any new
    // chunk is taken; the last freed comes first.
    void* again = pool.Allocate();
    EXPECT_EQ(again, records[order.back()]);
    std::set<void*> reused = { again };
    for (int i = 1; i < n; i++) {
        void* r = pool.Allocate();
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(IsZero(r, kBytes));
        reused.insert(r);
    }
    EXPECT_EQ(reused, freed);
    EXPECT_EQ(pool.Chunks(), 10u);
    EXPECT_EQ(CountingSource::taken, 10);
}

TEST_F(RecordPoolsTest, AChunkThatCannotBeHadIsReportedAndNothingHeldIsLost)
{
    RecordPool pool(sizeof(DesignObject), 4, &kCounting);
    CountingSource::left = 2;
    std::vector<DesignObject*> records;
    for (int i = 0; i < 8; i++) {
        records.push_back((DesignObject*)pool.Allocate());
        ASSERT_NE(records.back(), nullptr);
        records.back()->kind = (int16_t)(i + 1);
    }
    // The third chunk is refused: no record, and asking again is refused
    // again rather than giving out memory it does not have.
    EXPECT_EQ(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.LiveRecords(), 8u);
    EXPECT_EQ(pool.Chunks(), 2u);
    for (int i = 0; i < 8; i++) EXPECT_EQ(records[i]->kind, i + 1);

    // A record freed meanwhile can be given out without a new chunk.
    pool.Free(records[5]);
    DesignObject* reused = (DesignObject*)pool.Allocate();
    EXPECT_EQ(reused, records[5]);
    EXPECT_EQ(pool.Allocate(), nullptr);

    // Once memory can be had again the pool grows.
    CountingSource::left = -1;
    EXPECT_NE(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.Chunks(), 3u);
}

// Chunks cut in order from an arena of its own per pool, so that two pools
// given the same calls give records at the same places in their arenas.
template <int Arena>
struct ArenaSource {
    static const size_t kBytes = 64 * 1024;
    alignas(16) static char arena[kBytes];
    static size_t used;
    static int left;
    static void* Take(size_t bytes)
    {
        if (left == 0 || used + bytes > kBytes) return nullptr;
        if (left > 0) left--;
        void* chunk = arena + used;
        used += (bytes + 15) / 16 * 16;
        return chunk;
    }
    static void Give(void*, size_t) {}
    static size_t At(const void* record) { return (size_t)((const char*)record - arena); }
};
template <int Arena> alignas(16) char ArenaSource<Arena>::arena[ArenaSource<Arena>::kBytes];
template <int Arena> size_t ArenaSource<Arena>::used = 0;
template <int Arena> int ArenaSource<Arena>::left = -1;

TEST_F(RecordPoolsTest, ManyRecordsInOneRequestAreTheOnesAsManyCallsWouldGive)
{
    using A = ArenaSource<1>;
    using B = ArenaSource<2>;
    const RecordPool::ChunkSource sourceA = { A::Take, A::Give };
    const RecordPool::ChunkSource sourceB = { B::Take, B::Give };
    const size_t kBytes = 72;
    RecordPool many(kBytes, 10, &sourceA);
    RecordPool single(kBytes, 10, &sourceB);
    // Some records made and some of them freed in a shuffled order, so that
    // the requests take freed slots, fresh ones and new chunks.
    std::vector<void*> madeA, madeB;
    for (int i = 0; i < 25; i++) {
        madeA.push_back(many.Allocate());
        madeB.push_back(single.Allocate());
        ASSERT_NE(madeA.back(), nullptr);
        ASSERT_NE(madeB.back(), nullptr);
    }
    std::vector<int> order(25);
    for (int i = 0; i < 25; i++) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(11u));
    for (int k = 0; k < 13; k++) {
        Mark(madeA[order[k]], kBytes, 0x5A);
        many.Free(madeA[order[k]]);
        single.Free(madeB[order[k]]);
    }
    const size_t requests[] = { 3, 0, 8, 1, 4, 15, 9, 31 };
    int n = 0;
    for (size_t count : requests) {
        SCOPED_TRACE(count);
        std::vector<void*> got(count + 1, nullptr);
        ASSERT_TRUE(many.AllocateMany(got.data(), count));
        for (size_t i = 0; i < count; i++) {
            void* expected = single.Allocate();
            ASSERT_NE(expected, nullptr);
            ASSERT_NE(got[i], nullptr);
            EXPECT_EQ(A::At(got[i]), B::At(expected)) << i;
            EXPECT_TRUE(IsZero(got[i], kBytes)) << i;
            EXPECT_TRUE(many.Holds(got[i]));
            Mark(got[i], kBytes, ++n);
        }
        EXPECT_EQ(got[count], nullptr);
        EXPECT_EQ(many.LiveRecords(), single.LiveRecords());
        EXPECT_EQ(many.Chunks(), single.Chunks());
    }
    // A request that needs a chunk that cannot be had takes nothing: the
    // freed and fresh slots it would have used are still there.
    A::left = 0;
    const size_t live = many.LiveRecords();
    std::vector<void*> refused(40, nullptr);
    EXPECT_FALSE(many.AllocateMany(refused.data(), refused.size()));
    EXPECT_EQ(many.LiveRecords(), live);
    const size_t chunks = many.Chunks();
    size_t fromHeld = 0;
    while (void* r = many.Allocate()) {
        EXPECT_TRUE(IsZero(r, kBytes));
        fromHeld++;
    }
    EXPECT_EQ(fromHeld, chunks * 10 - live);
    EXPECT_EQ(many.Chunks(), chunks);
}

TEST_F(RecordPoolsTest, AQuarterMillionRecordsMadeFreedAndMadeAgain)
{
    RecordPool pool(sizeof(ObjectSegment), 200, &kCounting);
    const int n = 250000;
    std::vector<ObjectSegment*> records(n);
    for (int i = 0; i < n; i++) {
        records[i] = (ObjectSegment*)pool.Allocate();
        ASSERT_NE(records[i], nullptr) << i;
        records[i]->id = i;
    }
    EXPECT_EQ(pool.Chunks(), (size_t)(n + 199) / 200);
    int wrong = 0;
    for (int i = 0; i < n; i++)
        if (records[i]->id != i || !pool.Holds(records[i])) wrong++;
    EXPECT_EQ(wrong, 0);
    for (int i = n - 1; i >= 0; i--) pool.Free(records[i]);
    EXPECT_EQ(pool.LiveRecords(), 0u);
    const int chunks = CountingSource::taken;
    for (int i = 0; i < n; i++) ASSERT_NE(pool.Allocate(), nullptr) << i;
    EXPECT_EQ(CountingSource::taken, chunks);
}

TEST_F(RecordPoolsTest, ObjectsAndSegmentsComeFromTheirPoolsAndGoBack)
{
    RecordPool& objects = ObjectRecordPool();
    RecordPool& segments = SegmentRecordPool();
    const size_t objectsBefore = objects.LiveRecords();
    const size_t segmentsBefore = segments.LiveRecords();
    DesignObject* o = AllocateObjectRecord();
    ObjectSegment* s = AllocateSegmentRecord();
    ASSERT_NE(o, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(objects.Holds(o));
    EXPECT_TRUE(segments.Holds(s));
    EXPECT_TRUE(IsZero(o, sizeof *o));
    EXPECT_TRUE(IsZero(s, sizeof *s));
    EXPECT_EQ(objects.LiveRecords(), objectsBefore + 1);
    FreeObjectRecord(o);
    FreeSegmentRecord(s);
    EXPECT_EQ(objects.LiveRecords(), objectsBefore);
    EXPECT_EQ(segments.LiveRecords(), segmentsBefore);

    // A record made with calloc goes back to the heap, and the pool never
    // gives out its address.
    HeapUse before = MeasureHeap();
    DesignObject* loose = (DesignObject*)calloc(1, sizeof(DesignObject));
    ObjectSegment* looseSegment = (ObjectSegment*)calloc(1, sizeof(ObjectSegment));
    ASSERT_NE(loose, nullptr);
    ASSERT_NE(looseSegment, nullptr);
    EXPECT_FALSE(objects.Holds(loose));
    FreeObjectRecord(loose);
    FreeSegmentRecord(looseSegment);
    HeapUse after = MeasureHeap();
    EXPECT_TRUE(after == before) << "blocks " << before.blocks << " -> " << after.blocks;
    EXPECT_EQ(objects.LiveRecords(), objectsBefore);
    DesignObject* next = AllocateObjectRecord();
    EXPECT_NE(next, loose);
    FreeObjectRecord(next);
}

TEST_F(RecordPoolsTest, DoorAndWindowRecordsComeFromTheirPoolAndGoBackOneByOne)
{
    RecordPool& records = DoorWindowRecordPool();
    const size_t before = records.LiveRecords();
    const HeapUse heapBefore = MeasureHeap();
    std::vector<DoorWindowType*> made;
    for (int i = 0; i < 1000; i++) {
        DoorWindowType* r = AllocateDoorWindowRecord();
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(records.Holds(r));
        EXPECT_TRUE(IsZero(r, sizeof *r));
        Mark(r, sizeof *r, i);
        made.push_back(r);
    }
    EXPECT_EQ(records.LiveRecords(), before + 1000);
    // None overlaps another: every record still holds its own mark.
    for (int i = 0; i < 1000; i++) EXPECT_TRUE(HasMark(made[i], sizeof *made[i], i)) << i;
    // Freed one by one in a shuffled order, then made again zero-filled.
    std::mt19937 random(7u);
    std::shuffle(made.begin(), made.end(), random);
    for (DoorWindowType* r : made) FreeDoorWindowRecord(r);
    made.clear();
    made.shrink_to_fit();
    EXPECT_EQ(records.LiveRecords(), before);
    DoorWindowType* again = AllocateDoorWindowRecord();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(IsZero(again, sizeof *again));
    FreeDoorWindowRecord(again);

    // A record made with calloc (as older callers and tests make them) goes
    // back to the heap through the same call.
    DoorWindowType* loose = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
    ASSERT_NE(loose, nullptr);
    EXPECT_FALSE(records.Holds(loose));
    FreeDoorWindowRecord(loose);
    FreeDoorWindowRecord(nullptr);
    EXPECT_EQ(records.LiveRecords(), before);
    const HeapUse heapAfter = MeasureHeap();
    EXPECT_TRUE(heapAfter == heapBefore)
        << "blocks " << heapBefore.blocks << " -> " << heapAfter.blocks;
}

}  // namespace

// ---- reading records ahead of a walk ------------------------------------------------

namespace {

// Regions of memory whose reads are watched. Each starts unreadable; the
// first read of it is noted (whether it came from the read-ahead, and
// where the walk was) and then let through by making the region readable.
// A region the walk has left behind is made unreadable again, as freeing
// its records would leave them.
struct WatchedRegion {
    char* begin = nullptr;
    size_t bytes = 0;
    int reads = 0;
    int readsAhead = 0;   // reads made inside Advance before the walk reached it
    int readsBehind = 0;  // reads made inside Advance after the walk had passed it
};

struct Watch {
    static std::vector<WatchedRegion>* regions;
    static bool inAdvance;
    static int walkerAt;
    static std::vector<int>* owners;  // the object each region belongs to

    static LONG CALLBACK OnFault(EXCEPTION_POINTERS* info)
    {
        if (info->ExceptionRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || !regions)
            return EXCEPTION_CONTINUE_SEARCH;
        char* at = (char*)info->ExceptionRecord->ExceptionInformation[1];
        for (size_t i = 0; i < regions->size(); i++) {
            WatchedRegion& r = (*regions)[i];
            if (at < r.begin || at >= r.begin + r.bytes) continue;
            r.reads++;
            if (inAdvance && (*owners)[i] > walkerAt) r.readsAhead++;
            if (inAdvance && (*owners)[i] < walkerAt) r.readsBehind++;
            DWORD old = 0;
            VirtualProtect(r.begin, r.bytes, PAGE_READWRITE, &old);
            return EXCEPTION_CONTINUE_EXECUTION;
        }
        return EXCEPTION_CONTINUE_SEARCH;
    }
};
std::vector<WatchedRegion>* Watch::regions = nullptr;
bool Watch::inAdvance = false;
int Watch::walkerAt = -1;
std::vector<int>* Watch::owners = nullptr;

void Protect(WatchedRegion& r, DWORD access)
{
    DWORD old = 0;
    ASSERT_TRUE(VirtualProtect(r.begin, r.bytes, access, &old));
}

}  // namespace

// A list of objects, each with a long segment list and children with
// segment lists of their own, every object's records in pages of their own.
// The walk reads each object's records itself and then leaves them
// unreadable, as the walk that frees a floor frees them. The read-ahead
// must reach the records of the objects ahead of the walk before the walk
// does, and must never read a record under an object the walk has passed,
// though the lists it was following there are far from done.
TEST(RecordPrefetcherTest, ReadsAheadOfTheWalkAndNeverUnderObjectsItHasPassed)
{
    const int kObjects = 40, kSegments = 60, kChildren = 3, kChildSegments = 20;
    std::vector<WatchedRegion> regions;
    std::vector<int> owners;
    std::vector<DesignObject*> objects;
    // Region 2n holds object n's own record, region 2n + 1 its segments,
    // its children and their segments.
    const size_t contentBytes = kSegments * sizeof(ObjectSegment)
        + kChildren * (sizeof(DesignObject) + kChildSegments * sizeof(ObjectSegment));
    for (int n = 0; n < kObjects; n++) {
        for (size_t bytes : { sizeof(DesignObject), contentBytes }) {
            WatchedRegion r;
            r.bytes = bytes;
            r.begin = (char*)VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
            ASSERT_NE(r.begin, nullptr);
            regions.push_back(r);
            owners.push_back(n);
        }
        DesignObject* object = (DesignObject*)regions[2 * n].begin;
        object->kind = kKindLine;
        char* at = regions[2 * n + 1].begin;
        auto chain = [&](DesignObject* owner, int count) {
            ObjectSegment* last = nullptr;
            for (int i = 0; i < count; i++) {
                ObjectSegment* s = (ObjectSegment*)at;
                at += sizeof(ObjectSegment);
                s->prev = last;
                if (last) last->next = s;
                else owner->firstSegment = s;
                last = s;
            }
            owner->lastSegment = last;
            owner->segmentCount = (int16_t)count;
        };
        chain(object, kSegments);
        DesignObject* lastChild = nullptr;
        for (int c = 0; c < kChildren; c++) {
            DesignObject* child = (DesignObject*)at;
            at += sizeof(DesignObject);
            child->kind = kKindLine;
            child->owner = object;
            chain(child, kChildSegments);
            child->prev = lastChild;
            if (lastChild) lastChild->next = child;
            else object->firstChild = child;
            lastChild = child;
        }
        if (n > 0) {
            objects.back()->next = object;
            object->prev = objects.back();
        }
        objects.push_back(object);
    }

    Watch::regions = &regions;
    Watch::owners = &owners;
    Watch::walkerAt = -1;
    PVOID handler = AddVectoredExceptionHandler(1, Watch::OnFault);
    ASSERT_NE(handler, nullptr);
    for (WatchedRegion& r : regions) Protect(r, PAGE_NOACCESS);

    int walked = 0, segmentsSeen = 0, childSegmentsSeen = 0;
    {
        RecordPrefetcher ahead(objects[0]);
        DesignObject* object = objects[0];
        while (object) {
            Watch::inAdvance = true;
            ahead.Advance();
            Watch::inAdvance = false;
            Watch::walkerAt = walked;
            // The walk's own reads of the object and everything under it.
            for (ObjectSegment* s = object->firstSegment; s; s = s->next) segmentsSeen++;
            for (DesignObject* c = object->firstChild; c; c = c->next)
                for (ObjectSegment* s = c->firstSegment; s; s = s->next) childSegmentsSeen++;
            DesignObject* next = object->next;
            // Gone, as freed records are.
            Protect(regions[2 * walked], PAGE_NOACCESS);
            Protect(regions[2 * walked + 1], PAGE_NOACCESS);
            object = next;
            walked++;
            Watch::walkerAt = walked;
        }
    }
    RemoveVectoredExceptionHandler(handler);
    Watch::regions = nullptr;
    Watch::owners = nullptr;

    EXPECT_EQ(walked, kObjects);
    EXPECT_EQ(segmentsSeen, kObjects * kSegments);
    EXPECT_EQ(childSegmentsSeen, kObjects * kChildren * kChildSegments);
    for (size_t i = 0; i < regions.size(); i++) {
        EXPECT_EQ(regions[i].readsBehind, 0) << "region " << i << " of object " << owners[i];
        // Every object but the first, and the contents of every object, were
        // first read by the read-ahead.
        if (i >= 1) {
            EXPECT_EQ(regions[i].readsAhead, 1) << "region " << i;
        }
        EXPECT_GE(regions[i].reads, 1) << "region " << i;
        VirtualFree(regions[i].begin, 0, MEM_RELEASE);
    }
}
