// What the frame does when a sibling program reports back: the objects the
// workshop or the cabinet program returns are read from its exchange file
// and merged into the design, grouped, and put in the place of the object
// that was handed out for modification.
#include "app/app.h"
#include "ui/commands.h"
#include "files/files.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/records.h"
#include "panes/panes.h"
#include "plan/plan.h"
#include "scene/scene.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

uint8_t gEstimatorOpen = 0;
uint8_t gFormcraftRunning = 0;
uint8_t gCabcraftRunning = 0;

namespace {

const SelectionMode kSelect = 1;
const SelectionMode kDeselect = 2;

const int16_t kLibraryModeObjects = 3;

const char kWorkshopFile[] = "\\T!3DFCR.TMP";
const char kCabinetFile[] = "\\T!Cabinet.TMP";

// The cabinet's elevation: a native float at the end of its header block.
const size_t kCabinetElevationOffset = kCabinetGroupRecordBytes - sizeof(float);

// What is kept of the object handed out before its replacement is read.
struct OldObject {
    DesignObject* object;
    float elevation;
    int32_t planMask;
    float centreX;
    float centreZ;
};

bool ExchangePath(const char* file, char* path, size_t size)
{
    if (!gAppDirectory) return false;
    int length = snprintf(path, size, "%s%s", gAppDirectory, file);
    return length > 0 && (size_t)length < size;
}

void SendCommand(int command)
{
    if (gFrameWindow) SendMessageA(gFrameWindow, WM_COMMAND, (WPARAM)command, 0);
}

// The old object's elevation and plans, and the centre of its world box;
// afterwards nothing is selected.
OldObject MeasureOldObject(DesignDocument* design, DesignObject* object)
{
    OldObject old = { object, object->elevation, object->planMask, 0.0f, 0.0f };
    ApplySelectionAllLayers(design->firstLayer, kDeselect, 1);
    SetObjectSelected(object, kSelect, 0);
    float box[6] = { 32000.0f, 32000.0f, 32000.0f, -32000.0f, -32000.0f, -32000.0f };
    MeasureAllLayers3D(design->workingFloor, 1, box, 0);
    old.centreX = (box[kWorldMinX] + box[kWorldMaxX]) / 2.0f;
    old.centreZ = (box[kWorldMinZ] + box[kWorldMaxZ]) / 2.0f;
    ApplySelectionAllLayers(design->firstLayer, kDeselect, 1);
    return old;
}

// The group of the returned objects takes the old object's place: its
// plans, its centre; the old object is deleted.
void ReplaceOldObject(DesignDocument* design, const OldObject& old, DesignObject* group)
{
    if (group) group->planMask = old.planMask;
    TransformRecord move = {};
    move.move[0] = old.centreX;
    move.move[2] = old.centreZ;
    // The programs hand an object back centred on the origin, so moving it
    // by the old centre puts it in the old object's place. The walk over
    // the objects reaches the selected parts inside the new group.
    ApplyCommandToAllObjects(design->workingFloor, 1, kObjMoveSelection, (intptr_t)&move);
    ApplySelectionAllLayers(design->firstLayer, kDeselect, 0);
    SetObjectSelected(old.object, kSelect, 0);
    DeleteDesignObject(old.object);
}

// The returned objects, selected by the reader, grouped by the command;
// the group built, or null when none was.
DesignObject* GroupReturnedObjects(int command)
{
    gPendingGroup = nullptr;
    SendCommand(command);
    return gPendingGroup;
}

// The workshop may have saved an object to the library.
void RefreshObjectLibrary()
{
    if (gLibraryMode != kLibraryModeObjects) return;
    ListLibraryObjects();
    if (gLibraryPane) RedrawWindow(gLibraryPane, nullptr, nullptr,
                                   RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void GiveCabinetHeader(DesignObject* group, void* header)
{
    free(group->kindData);
    group->kindData = header;
    group->subkind = kSubkindCabinetGroup;
    memcpy(&group->elevation, (uint8_t*)header + kCabinetElevationOffset, sizeof(float));
}

}  // namespace

void TakeOverWorkshopObject()
{
    DesignDocument* design = gCurrentDesign;
    char path[MAX_PATH];
    if (design && ExchangePath(kWorkshopFile, path, sizeof path)) {
        if (!gObjectOutForEditing) {
            gMergeMode = 1;
            const uint8_t read = ReadFormcraftObjectFile(path);
            gMergeMode = 0;
            if (read) {
                SendCommand(kCmdGroupQuiet);
                PushUndoStep("Insert Object");
            }
        } else {
            const OldObject old = MeasureOldObject(design, gObjectOutForEditing);
            gMergeMode = 1;
            const uint8_t read = ReadFormcraftObjectFile(path);
            gMergeMode = 0;
            if (read) {
                DesignObject* group = GroupReturnedObjects(kCmdGroupQuiet);
                if (group) group->elevation = old.elevation;
                ReplaceOldObject(design, old, group);
                PushUndoStep("Modify Object");
            }
        }
    }
    ForgetWorkshopObject();
}

void ForgetWorkshopObject()
{
    gObjectOutForEditing = nullptr;
    gFormcraftRunning = 0;
    RefreshObjectLibrary();
}

void TakeOverCabinet()
{
    DesignDocument* design = gCurrentDesign;
    char path[MAX_PATH];
    if (design && ExchangePath(kCabinetFile, path, sizeof path)) {
        void* header = nullptr;
        if (!gCabinetOutForEditing) {
            gMergeMode = 1;
            const uint8_t read = ReadCabinetExchangeFile(path, &header);
            gMergeMode = 0;
            if (read && header) {
                DesignObject* group = GroupReturnedObjects(kCmdGroupAlways);
                if (group) GiveCabinetHeader(group, header);
                else free(header);
                PushUndoStep("Insert Cabinet");
            } else {
                free(header);
            }
        } else {
            const OldObject old = MeasureOldObject(design, gCabinetOutForEditing);
            // The reader sets the merge mode itself.
            const uint8_t read = ReadCabinetExchangeFile(path, &header);
            if (read && header) {
                DesignObject* group = GroupReturnedObjects(kCmdGroupAlways);
                if (group) GiveCabinetHeader(group, header);
                else free(header);
                ReplaceOldObject(design, old, group);
                PushUndoStep("Modify Cabinet");
            } else {
                free(header);
            }
        }
    }
    gCabinetOutForEditing = nullptr;
    gCabcraftRunning = 0;
    InvalidatePlanView();
    RebuildScene3D();
    ResetStatusBar();
}

void ForgetCabinet()
{
    gCabinetOutForEditing = nullptr;
    gCabcraftRunning = 0;
}
