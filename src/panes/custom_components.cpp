// Custom component doors, windows and skylights chosen in the library's
// preview pane: loading the chosen component file into a door's, window's
// or skylight's part lists, and giving it to the selection.
#include "panes/panes.h"

#include "elements/elements.h"
#include "files/files.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "openings/openings.h"
#include "scene/scene.h"
#include "ui/ui.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

int32_t gSelectedDoorItem = 1;
int32_t gSelectedWindowItem = 1;

namespace {

const char kNoAttachmentName[] = "Done";
const char kRoofAttachmentsMoved[] =
    "The roof is either not large enough to hold one or more of the attachments or at least "
    "one attachment was moved outside of the roof region.";
// The longest name a component's sidecar gives.
const int kAttachmentNameChars = 250;

// Appends the object at the end of a part list.
void AppendToList(DesignObject** list, DesignObject* object)
{
    object->next = nullptr;
    DesignObject* last = *list;
    while (last && last->next) last = last->next;
    object->prev = last;
    if (last) last->next = object;
    else *list = object;
}

// Whether one of the object's own points (not its children's) is selected.
bool HasSelectedPoint(const DesignObject* object)
{
    for (const ObjectSegment* s = object->firstSegment; s; s = s->next)
        if (s->selected) return true;
    return false;
}

// The selected doors (mode 14) or windows (mode 13) of the wall take the
// chosen component; true when one did.
bool ApplyComponentToWall(DesignObject* wall)
{
    const int16_t kind = gLibraryMode == kLibraryModeCustomDoors     ? kKindDoor
                         : gLibraryMode == kLibraryModeCustomWindows ? kKindWindow
                                                                     : 0;
    bool changed = false;
    for (DesignObject* child = wall->firstChild; child; child = child->next) {
        if (!kind || child->kind != kind || !child->kindData || !HasSelectedPoint(child)) continue;
        DoorWindowType* record = (DoorWindowType*)child->kindData;
        record->style = kind == kKindDoor ? (int16_t)kDoorCustom : (int16_t)kWindowCustom;
        LoadCustomDoorWindow(child);
        changed = true;
    }
    if (changed) {
        FitWallAttachments(wall);
        RefreshObject3D(wall);
    }
    return changed;
}

// The selected skylights of the roof take the chosen custom skylight and
// are refitted on the roof; adds to the count of those that no longer fit
// (and were removed). True when one changed.
bool ApplyComponentToRoof(DesignObject* roof, int* removed)
{
    bool changed = false;
    DesignObject* next = nullptr;
    for (DesignObject* skylight = roof->firstChild; skylight; skylight = next) {
        // A refit may free the skylight.
        next = skylight->next;
        if (skylight->kind != kKindSkylight || !skylight->kindData) continue;
        RoofOpeningType* record = (RoofOpeningType*)skylight->kindData;
        gLibraryMode = kLibraryModeCustomWindows;
        if (HasSelectedPoint(skylight)) {
            record->style = kSkylightCustom;
            LoadCustomSkylight(skylight);
            const float* box = skylight->worldBox;
            BuildRoofOpeningPieces(skylight, (box[kWorldMinX] + box[kWorldMaxX]) / 2.0f,
                                   (box[kWorldMinZ] + box[kWorldMaxZ]) / 2.0f, record->angle);
            changed = true;
        }
        if (!record->outlineSources || record->sideCode == 0) continue;
        float viewBox[4], worldBox[6];
        RoofOpeningExtent(skylight, viewBox, worldBox);
        // Without placed outline pieces there is no rectangle to take.
        if (worldBox[kWorldMinX] > worldBox[kWorldMaxX]) continue;
        SetRoofOpeningRectPoints(skylight, worldBox);
        memcpy(skylight->viewBox, viewBox, sizeof viewBox);
        memcpy(skylight->worldBox, worldBox, sizeof worldBox);
        skylight->owner = roof;
        const int gone = FitRoofAttachment(skylight, roof);
        *removed += gone;
        RefreshObject3D(roof);
        // A skylight that no longer fits was freed with its removal.
        if (!gone) SetObjectSelected(skylight, 1, 0);
    }
    return changed;
}

// Reads the component chosen in the preview pane into the temporary layer
// and names the object from the component's sidecar (no name without one);
// false, after telling `missing`, when no file is chosen.
bool ReadChosenComponent(DesignObject* object, const char* missing)
{
    char path[MAX_PATH];
    if (!GetPreviewSelectionPath(path, sizeof path)) {
        ShowMessageBox(TranslateText(missing), gCaption, MB_TASKMODAL | MB_ICONWARNING);
        return false;
    }
    ReadAttachmentFile(path);
    free(object->name);
    object->name = nullptr;
    char name[kAttachmentNameChars + 1];
    if (ReadSidecarText(path, 3, "tti", "AttachmentName", kNoAttachmentName, name, sizeof name)
        && strcmp(name, kNoAttachmentName) != 0)
        object->name = _strdup(name);
    return true;
}

}  // namespace


bool GetPreviewSelectionPath(char* path, size_t size)
{
    if (gSelectedDoorItem < 1) gSelectedDoorItem = 1;
    if (gSelectedWindowItem < 1) gSelectedWindowItem = 1;
    if (!path || size == 0) return false;
    path[0] = 0;
    if (!gCurrentDesign || !gCurrentDesign->settings) return false;
    int32_t item = gLibraryMode == kLibraryModeCustomDoors ? gSelectedDoorItem : gSelectedWindowItem;
    const LibraryEntry* entry = FindLibraryEntry(item);
    if (!entry || !entry->MainPath) return false;
    size_t length = strlen(entry->MainPath);
    if (length >= size) return false;
    memcpy(path, entry->MainPath, length + 1);
    return true;
}

void LoadCustomDoorWindow(DesignObject* object)
{
    if (!object || !gCurrentDesign || !gCurrentDesign->settings) return;
    DoorWindowType* record = (DoorWindowType*)object->kindData;
    if (!record) return;
    for (int i = 0; i < kDoorWindowPartLists; i++) {
        DesignObject** list = DoorWindowPartList(record, i);
        FreeDetachedList(*list);
        *list = nullptr;
    }
    const char* missing = gLibraryMode == kLibraryModeCustomDoors
                              ? "Cannot find the custom door file."
                              : "Cannot find the custom window file.";
    if (!BeginAttachmentLoad()) return;
    if (ReadChosenComponent(object, missing)) {
        for (DesignObject* part = gAttachDefLayer->firstObject; part; part = part->next) {
            DesignObject* copy = CopyPart(part, object, false);
            if (!copy) continue;
            DesignObject** list = &record->frameParts;
            if (part->kind == kPieceOutline) list = &record->outlineParts;
            else if (part->kind == kPiecePanel || part->kind == kPieceGlass) list = &record->paneParts;
            AppendToList(list, copy);
        }
    }
    EndAttachmentLoad();
}

void LoadCustomSkylight(DesignObject* skylight)
{
    if (!skylight || !gCurrentDesign || !gCurrentDesign->settings) return;
    RoofOpeningType* record = (RoofOpeningType*)skylight->kindData;
    if (!record) return;
    DesignObject** lists[kRoofOpeningSourceLists] = { &record->outlineSources,
                                                      &record->frameSources,
                                                      &record->glassSources,
                                                      &record->panelSources,
                                                      &record->extraSources };
    const int16_t kinds[kRoofOpeningSourceLists] = { kPieceOutline, kPieceGrilleBar, kPiecePanel,
                                                     kPieceGlass, kPieceSkylightExtra };
    for (DesignObject** list : lists) {
        FreeDetachedList(*list);
        *list = nullptr;
    }
    if (!BeginAttachmentLoad()) return;
    if (ReadChosenComponent(skylight, "Cannot find the custom skylight file.")) {
        for (DesignObject* part = gAttachDefLayer->firstObject; part; part = part->next) {
            DesignObject** list = nullptr;
            for (int i = 0; i < kRoofOpeningSourceLists; i++)
                if (part->kind == kinds[i]) list = lists[i];
            // A skylight has no use for the other kinds.
            if (!list) continue;
            DesignObject* copy = CopyPart(part, skylight, false);
            if (!copy) continue;
            // The component is drawn as seen in elevation; the skylight lies
            // in the plan.
            FlattenObjectToPlan(copy, 0);
            AppendToList(list, copy);
        }
    }
    EndAttachmentLoad();
}

void ApplyCustomComponentToSelection()
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings || !design->workingFloor) return;
    // Skylights switch the library mode to windows, whose item they take:
    // the step is named by what changed, doors only in the doors' mode.
    const bool doors = gLibraryMode == kLibraryModeCustomDoors;
    bool changed = false;
    bool doorsChanged = false;
    int removed = 0;
    for (DesignObject* object = design->workingFloor->firstObject; object;
         object = object->next) {
        if (object->kind == kKindWall && ApplyComponentToWall(object)) {
            changed = true;
            doorsChanged |= doors;
        }
        if (object->kind == kKindRoof || object->kind == kKindFreehandRoof)
            changed |= ApplyComponentToRoof(object, &removed);
    }
    InvalidatePlanView();
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    if (removed > 0)
        ShowMessageBox(TranslateText(kRoofAttachmentsMoved), gCaption,
                       MB_TASKMODAL | MB_ICONINFORMATION);
    if (changed)
        PushUndoStep(TranslateText(doorsChanged ? "Custom Door Type" : "Custom Window Type"));
}
