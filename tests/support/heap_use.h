// Blocks in use on the C runtime heap, with the object, segment and door
// and window records in use; the same before and after a build and free of a structure means
// that nothing of it was left behind.
//
// Inline: the test support library is linked after the program's libraries,
// so code of its own could not call into the record pools.
#ifndef SHEET_TESTS_HEAP_USE_H
#define SHEET_TESTS_HEAP_USE_H

#include "model/records.h"

#include <malloc.h>

#include <cstddef>

namespace testing_support {

struct HeapUse {
    long blocks = 0;  // -1 when the heap walk failed
    size_t bytes = 0;
    bool operator==(const HeapUse& o) const { return blocks == o.blocks && bytes == o.bytes; }
};

inline HeapUse MeasureHeap()
{
    HeapUse use;
    // Object, segment and door and window records live in pools of their
    // own, not on the heap: each record in use counts as a block of its
    // slot's size.
    for (const RecordPool* pool :
         { &ObjectRecordPool(), &SegmentRecordPool(), &DoorWindowRecordPool() }) {
        use.blocks += (long)pool->LiveRecords();
        use.bytes += pool->LiveRecords() * pool->SlotBytes();
    }
    _HEAPINFO info;
    info._pentry = nullptr;
    int status;
    while ((status = _heapwalk(&info)) == _HEAPOK) {
        if (info._useflag == _USEDENTRY) {
            use.blocks++;
            use.bytes += info._size;
        }
    }
    if (status != _HEAPEND) use.blocks = -1;
    return use;
}

}  // namespace testing_support

#endif
