// The design services in which the print manager differs: it reads only the
// hand-over file, whose 3D image boxes carry their images and whose floors
// keep the shown flag they were stored with; it prints with the hand-over
// file's colours; it keeps the lot it was handed; it records no undo.
#include "layout/layout.h"
#include "model/model.h"
#include "printmgr/printmgr.h"
#include "dialogs/dialogs.h"
#include "files/files.h"

FloorLayer* ReadFloorRecord()
{
    return ReadFloorRecordBody(1);
}

int ReadLayoutBoxRecord(LayoutBox* box)
{
    return ReadLayoutBoxRecordBody(box, 1);
}

uint8_t LoadLayoutFile(const char* path)
{
    return ReadFullDesignFile(path, 0);
}

void ClampToLotBounds(DesignSettings* settings)
{
    KeepViewCentreInLot(settings);
}

int PushUndoStep(const char*)
{
    return 0;
}

uint8_t WriteUndoSnapshot(const char*)
{
    return 1;
}
