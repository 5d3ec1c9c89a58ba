// Cut, Copy and Paste through the program's own copy buffer: the design
// stream written to memory. The system clipboard is not used.
#include "files/files.h"

#include "ui/ui.h"
#include "elements/elements.h"
#include "model/model.h"
#include "model/records.h"
#include "plan/plan.h"
#include "scene/scene.h"

#include <cstdio>
#include <cstring>

char gCopySourceFloorName[256] = "";
float gPasteOffset = 36.0f;

const FloorRebuild kPasteRebuilds[] = {
    RebuildAllWalls,         FitAllWallAttachments, RebuildAllPathways,
    RebuildAllEdgings,       RebuildAllFences,      RebuildAllRoofPieces,
    RebuildAllStaircases,    RebuildAllRailings,    RebuildAllDecks,
    RebuildAllFreehandRoofs, RebuildAllFloors,      RebuildAllSnapviewImages,
    RebuildAllComponentSymbols, RebuildAllExcavations, nullptr,
};

namespace {

const float kPasteStep = 36.0f;
const int16_t kTopPlanViewCommand = 5149;
const SelectionMode kDeselect = 2;

// The floor the copied objects came from, found by its name: the floor a
// Copy saw may have been deleted since, so no reference to it is kept.
FloorLayer* CopySourceFloor()
{
    if (!gCopySourceFloorName[0]) return nullptr;
    return FindFloorLayer(gCopySourceFloorName);
}

// Groups none of whose members was selected come back empty.
void FreeEmptyGroups(FloorLayer* floor)
{
    if (!floor) return;
    DesignObject* object = floor->firstObject;
    while (object) {
        DesignObject* next = object->next;
        if (object->kind == kKindGroup && !object->firstChild) FreeDesignObject(object);
        object = next;
    }
}

}  // namespace

void CopySelectionToClipboard()
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return;
    gPasteOffset = kPasteStep;
    FreeStreamBuffer();
    gCopySourceFloorName[0] = '\0';
    if (design->workingFloor)
        snprintf(gCopySourceFloorName, sizeof gCopySourceFloorName, "%s",
                 design->workingFloor->name);

    gDesignStream.readVersion = kDesignVersion10500;
    gDesignStream.writeVersion = kDesignVersion10500;
    gDesignStream.headerWord = 2;
    BeginMemoryWrite();
    gDesignStream.memoryOffset = 0;
    // Every segment of each selected object goes with it.
    ApplyCommandToAllObjects(design->firstLayer, 1, kObjSelect, (intptr_t)design->settings);
    const int written = WriteRecordList();
    // A copy missing some of its records is never pasted.
    if (!EndMemoryWrite() || !written) FreeStreamBuffer();
}

void PasteFromClipboard()
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings || !gPlanWindow || !gDesignStream.memoryBuffer) return;

    FloorLayer* source = CopySourceFloor();
    FloorLayer* savedWorking = design->workingFloor;
    uint8_t savedShown = 0, savedEditable = 0;
    if (source) {
        savedShown = source->shown;
        savedEditable = source->editable;
        source->shown = 1;
        source->editable = 1;
        if (design->workingFloor != source)
            ShowMessageBox("The objects will be Pasted to the same floor they were Copied from.  "
                           "To Copy and Paste from one floor to another, use the Copy To Floor "
                           "option.",
                           gCaption, MB_TASKMODAL | MB_ICONINFORMATION);
        design->workingFloor = source;
    }

    gDesignStream.readVersion = kDesignVersion10500;
    gDesignStream.headerWord = 2;
    BeginMemoryRead();
    ApplySelectionAllLayers(design->firstLayer, kDeselect, 1);
    // A damaged buffer adds nothing: the reader leaves the design as it was.
    ReadDesignRecords();

    TransformRecord move = {};
    move.move[0] = gPasteOffset;
    move.move[2] = gPasteOffset;
    ApplyCommandToAllObjects(design->firstLayer, 1, kObjMoveSelection, (intptr_t)&move);
    gPasteOffset += kPasteStep;

    for (const FloorRebuild* rebuild = kPasteRebuilds; *rebuild; rebuild++)
        (*rebuild)(design->firstLayer);
    EndMemoryRead();

    FreeEmptyGroups(design->workingFloor);
    if (CurrentViewMode() != kTopPlanViewCommand && gFrameWindow)
        SendMessageA(gFrameWindow, WM_COMMAND, kTopPlanViewCommand, 0);
    gFrameHooks.applyToolCursor(1);

    if (source) {
        source->shown = savedShown;
        source->editable = savedEditable;
        design->workingFloor = savedWorking;
    }
    RebuildScene3D();
    InvalidatePlanView();
}
