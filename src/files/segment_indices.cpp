// The anchors of a door and window record: in files the two host segments
// travel as their 0-based positions in the host's segment list.
#include "files/files.h"
#include "files/record_io.h"

#include "model/kind_records.h"
#include "model/model.h"

#include <cstdint>

using namespace record_io;

// Converts both anchors of a record in place, so the same pointer fields hold either segment
// addresses or list positions. The two host-level functions apply this to the host's direct
// children. Each direction must run once, in turn: a second pass to indices matches no segment and
// resets both anchors to 0.
void SegmentRefToIndex(DesignObject* host, DoorWindowType* record)
{
    if (!host || !record) return;
    ObjectSegment** anchors[2] = { &record->startSegment, &record->endSegment };
    for (ObjectSegment** anchor : anchors) {
        int32_t index = 0;
        int32_t found = 0;
        for (ObjectSegment* s = host->firstSegment; s && index < INT32_MAX; s = s->next, index++) {
            // An anchor not in the list, null included, keeps index 0.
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
        // With three segments, index 2 reaches the last; index 5 runs off the end and falls back
        // to the first.
        for (int32_t i = 0; s && i < index; i++) s = s->next;
        *anchor = (index >= 0 && s) ? s : host->firstSegment;
    }
}

void SegmentRefsToIndices(DesignObject* host)
{
    if (!host) return;
    // Children without a record pass null, which the callee ignores.
    for (DesignObject* child = host->firstChild; child; child = child->next)
        SegmentRefToIndex(host, RecordOf(child));
}

void SegmentIndicesToRefs(DesignObject* host)
{
    if (!host) return;
    for (DesignObject* child = host->firstChild; child; child = child->next)
        SegmentIndexToRef(host, RecordOf(child));
}
