// Reading component and trim files through the temporary attachment layer,
// the library preview entry chosen for them, and the trim attachment loader.
#include "panes/panes.h"

#include "files/files.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "openings/openings.h"
#include "ui/ui.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Compared with the Position of the library entries when the trim's path is built; a value below 1
// yields no path.
int32_t gSelectedTrimItem = 1;

namespace {

const char kAttachDefLayerName[] = "AttachDefLayer";
// The longest name a trim's sidecar gives.
const int kTrimNameChars = 250;
// A wall side's reference when an embedded object is attached on that side.
const int32_t kEmbeddedObjectReference = 0x10000;

}  // namespace

// On success the caller must finish with EndAttachmentLoad, which frees only the layer the global
// points to at that time. On false there is nothing to end.
bool BeginAttachmentLoad()
{
    gAttachDefLayer = NewFloorLayer(kAttachDefLayerName, 1, 1, nullptr);
    return gAttachDefLayer != nullptr;
}

// The flag is up only while the file is being read. No result is passed back, so a caller learns
// whether anything arrived by looking at the layer, as LoadTrimAttachment does with firstObject.
void ReadAttachmentFile(const char* path)
{
    gLoadingAttachment = 1;
    ReadTemplateFile(path);
    gLoadingAttachment = 0;
}

void EndAttachmentLoad()
{
    FloorLayer* layer = gAttachDefLayer;
    // The global is cleared before the layer is torn down, so it never points to freed memory. A
    // call without a layer does nothing.
    gAttachDefLayer = nullptr;
    if (!layer) return;
    FreeLayerObjects(layer);
    free(layer);
}

// The last `replaced` characters of the path give way to the extension: "base.abc" with 4 replaced
// keeps 4 characters and becomes "base.tti". True means only that the lookup was made; a missing
// file or key gives the fallback text.
bool ReadSidecarText(const char* path, size_t replaced, const char* extension, const char* key,
                     const char* fallback, char* text, size_t size)
{
    if (!text || size == 0) return false;
    text[0] = 0;
    size_t length = path ? strlen(path) : 0;
    // The second test also keeps the unsigned subtraction below from wrapping round to a huge
    // length.
    if (length <= 4 || length < replaced) return false;
    char sidecar[MAX_PATH];
    size_t keep = length - replaced;
    size_t extra = strlen(extension);
    // Equality is refused to leave room for the terminator: with a 260-byte buffer, 255 + 4 fits
    // and 256 + 4 does not.
    if (keep + extra >= sizeof sidecar) return false;
    memcpy(sidecar, path, keep);
    memcpy(sidecar + keep, extension, extra + 1);
    GetPrivateProfileStringA("Description", key, fallback, text, (DWORD)size, sidecar);
    return true;
}

// The entries are reached through the pane's child windows, so there is nothing to find while the
// pane does not exist. The caller gets the window's own pointer and must not free it.
const LibraryEntry* FindLibraryEntry(int32_t item)
{
    if (!gLibraryPane) return nullptr;
    for (HWND child = GetWindow(gLibraryPane, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
        const LibraryEntry* entry = (const LibraryEntry*)GetWindowLongPtrA(child, 0);
        if (entry && entry->Position == item) return entry;
    }
    return nullptr;
}

// A zero argument leaves its flag as it was. Note the opposite senses: unpin clears a flag, while
// the other two set theirs.
void SetAllSegmentFlags(DesignObject* object, uint8_t unpin, uint8_t makeSelectable,
                        uint8_t select)
{
    if (!object) return;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
        if (unpin) s->pinned = 0;
        if (makeSelectable) s->selectable = 1;
        if (select) s->selected = 1;
    }
}

bool GetTrimSelectionPath(char* path, size_t size)
{
    if (!path || size == 0) return false;
    path[0] = 0;
    if (!gCurrentDesign || !gCurrentDesign->settings || gSelectedTrimItem < 1) return false;
    const LibraryEntry* entry = FindLibraryEntry(gSelectedTrimItem);
    if (!entry || !entry->MainPath || !gAppDirectory) return false;
    int n = snprintf(path, size, "%s\\Components\\Trim\\%s", gAppDirectory, entry->MainPath);
    // snprintf returns the length it needed, so a result equal to the size has already lost its
    // last character. A cut path is emptied rather than returned.
    if (n < 0 || (size_t)n >= size) {
        path[0] = 0;
        return false;
    }
    return true;
}

// A wall takes the trim through `pair`; a door or window takes it in its own record, where a
// nonzero doorSide picks trim A and zero picks trim B.
void LoadTrimAttachment(DesignObject* object, uint8_t doorSide, WallSideRecord* pair)
{
    if (!object || !gCurrentDesign || !gCurrentDesign->settings || !gAppDirectory) return;
    if (!BeginAttachmentLoad()) return;
    char path[MAX_PATH];
    if (GetTrimSelectionPath(path, sizeof path)) {
        ReadAttachmentFile(path);
        DesignObject* profile = gAttachDefLayer->firstObject;
        if (profile) {
            SetAllSegmentFlags(profile, 1, 1, 1);
            const float origin[2] = { 0.0f, 0.0f };
            // The profile goes away with the temporary layer at the end, so the object receives a
            // duplicate that outlives it.
            DesignObject* copy = DuplicateObject(profile, nullptr, nullptr, origin, 0,
                                                 kDuplicateCopy);
            if (copy) {
                copy->floor = object->floor;
                // The copy hangs from a single pointer in a record, not from a layer's list, so it
                // must have no neighbours.
                copy->prev = nullptr;
                copy->next = nullptr;
                DoorWindowType* record = (DoorWindowType*)object->kindData;
                bool attached = false;
                if (object->kind == kKindWall && pair) {
                    // The side owns its embedded object: the old one is released before the
                    // pointer is replaced.
                    FreeDetachedList(pair->objectA);
                    pair->objectA = nullptr;
                    pair->referenceA = 0;
                    pair->referenceA = kEmbeddedObjectReference;
                    pair->objectA = copy;
                    attached = true;
                } else if ((object->kind == kKindDoor || object->kind == kKindWindow) && record) {
                    uint8_t* present = doorSide ? &record->trimAPresent : &record->trimBPresent;
                    DesignObject** trim = doorSide ? &record->trimAObject : &record->trimBObject;
                    FreeDetachedList(*trim);
                    *trim = nullptr;
                    *present = 0;
                    *present = 1;
                    *trim = copy;
                    attached = true;
                }
                if (!attached) {
                    // Nothing takes the copy.
                    FreeDetachedList(copy);
                } else {
                    char name[kTrimNameChars + 1];
                    // Without a sidecar name the copy keeps the name it has.
                    if (ReadSidecarText(path, 4, ".tti", "TrimName", "", name, sizeof name)
                        && name[0]) {
                        // Duplicating first means that a failed allocation leaves the old name in
                        // place.
                        char* copyName = _strdup(name);
                        if (copyName) {
                            free(copy->name);
                            copy->name = copyName;
                        }
                    }
                }
            }
        }
    }
    // Every path after a successful BeginAttachmentLoad comes through here, even when no trim was
    // chosen or read.
    EndAttachmentLoad();
}
