// Where Sheetwright's design files differ from its print manager's: it
// shows every floor it reads, reads no images from layout box records,
// takes the colour scheme of its preferences for a design it loads, and
// records undo snapshots and the rescue state. The print manager builds its
// own forms of these functions in place of this file.
#include "files/files.h"

FloorLayer* ReadFloorRecord()
{
    return ReadFloorRecordBody(0);
}

int ReadLayoutBoxRecord(LayoutBox* box)
{
    return ReadLayoutBoxRecordBody(box, 0);
}

uint8_t LoadLayoutFile(const char* path)
{
    return ReadFullDesignFile(path, 1);
}

int PushUndoStep(const char* label)
{
    return RecordUndoStep(label);
}

uint8_t WriteUndoSnapshot(const char* path)
{
    return StoreUndoSnapshotFile(path);
}

int WriteRescueState(int32_t slot)
{
    return StoreRescueState(slot);
}
