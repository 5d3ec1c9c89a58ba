// Blocks in use on the C runtime heap; the same before and after a build and
// free of a structure means that nothing of it was left behind.
#ifndef SHEET_TESTS_HEAP_USE_H
#define SHEET_TESTS_HEAP_USE_H

#include <cstddef>

namespace testing_support {

struct HeapUse {
    long blocks = 0;  // -1 when the heap walk failed
    size_t bytes = 0;
    bool operator==(const HeapUse& o) const { return blocks == o.blocks && bytes == o.bytes; }
};

HeapUse MeasureHeap();

}  // namespace testing_support

#endif
