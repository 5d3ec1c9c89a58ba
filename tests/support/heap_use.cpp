/*
 * Walks the C runtime heap entry by entry and totals the used blocks and their bytes, with -1
 * blocks for a walk that does not finish with _HEAPEND.
 */
#include "support/heap_use.h"

#include <malloc.h>

namespace testing_support {

HeapUse MeasureHeap()
{
    HeapUse use;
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
