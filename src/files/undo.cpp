// Undo and redo: a ring of snapshot files of the layout sheet (its settings,
// its objects and its layout boxes), one file per slot, stored after every
// change and restored in place of the sheet.
#include "files/files.h"

#include "model/layoutbox.h"
#include "ui/ui.h"
#include "model/model.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "view3d/view3d.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

UndoHistory gUndoHistory = { -1, -1, kUndoDefaultLevels, -1, 1, {} };
uint8_t gUndoSuspended = 0;

namespace {

// The messages name the slot file and the system's reason rather than
// guess at a full disk.
const char kStoreError[] = "An error was encountered while attempting to store the Undo state.";
const char kRestoreError[] =
    "An error was encountered while attempting to restore the Undo state.";
const char kResetError[] =
    "An error was encountered while attempting to restore the Undo state.  The error occurred "
    "while attempting to reset the database.";

void ShowUndoWarning(const char* text)
{
    ShowMessageBox(TranslateText(text), gCaption, MB_OK | MB_TASKMODAL | MB_ICONWARNING);
}

void ShowUndoFileWarning(const char* text, const char* path)
{
    char message[2 * MAX_PATH + 600];
    FormatFileError(message, sizeof message, TranslateText(text), path, gStreamError);
    ShowMessageBox(message, gCaption, MB_OK | MB_TASKMODAL | MB_ICONWARNING);
}

// A snapshot file: the 6-byte header, the settings block's int32 length,
// the settings, the records. The design's modified flag inside it says
// nothing about the sheet, so comparisons pass over it.
const size_t kSnapshotSettingsOffset = 6 + 4;
const size_t kSnapshotModifiedOffset = kSnapshotSettingsOffset + offsetof(DesignSettings, modified);

// The whole file in a new block; null when it cannot be read.
uint8_t* ReadWholeFile(const char* path, size_t* size)
{
    *size = 0;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER length;
    uint8_t* bytes = nullptr;
    if (GetFileSizeEx(file, &length) && length.QuadPart >= 0 && length.QuadPart < INT32_MAX) {
        bytes = (uint8_t*)malloc((size_t)length.QuadPart + 1);
        DWORD read = 0;
        if (bytes && ReadFile(file, bytes, (DWORD)length.QuadPart, &read, nullptr)
            && read == (DWORD)length.QuadPart) {
            *size = (size_t)length.QuadPart;
        } else {
            free(bytes);
            bytes = nullptr;
        }
    }
    CloseHandle(file);
    return bytes;
}

bool SameSnapshot(const uint8_t* a, size_t aSize, const uint8_t* b, size_t bSize)
{
    if (!a || !b || aSize != bSize) return false;
    const size_t flagEnd = kSnapshotModifiedOffset + sizeof(int32_t);
    if (aSize < flagEnd) return memcmp(a, b, aSize) == 0;
    return memcmp(a, b, kSnapshotModifiedOffset) == 0
        && memcmp(a + flagEnd, b + flagEnd, aSize - flagEnd) == 0;
}

uint8_t StoreSnapshot(const char* path);

// The number of slots in force: whatever was stored in `size`, every slot
// keeps a label.
int32_t RingSize()
{
    int32_t size = gUndoHistory.size;
    if (size < 1) return 1;
    if (size > kUndoMaxLevels) return kUndoMaxLevels;
    return size;
}

int32_t NextSlot(int32_t slot)
{
    return slot >= RingSize() ? 1 : slot + 1;
}

int32_t PreviousSlot(int32_t slot)
{
    return slot <= 1 ? RingSize() : slot - 1;
}

// ---- pictures kept for undo and redo ----

// A picture no box holds, with a copy of the box whose view it shows.
struct KeptPicture {
    LayoutBox view;
    uint8_t* bits;
    BITMAPINFO* info;
    uint32_t age;
};
KeptPicture gKept[kKeptBoxPictures] = {};
uint32_t gKeptAge = 0;

void FreeKept(KeptPicture& kept)
{
    free(kept.bits);
    free(kept.info);
    kept.bits = nullptr;
    kept.info = nullptr;
}

// The picture of the restored box taken from a box of the former sheet:
// the same box (its view and rectangle) first, then any of its view.
LayoutBox* FormerBoxWithPicture(LayoutBox* former, const LayoutBox* to)
{
    LayoutBox* sameView = nullptr;
    for (LayoutBox* from = former; from; from = from->next) {
        if (from->kind != kLayoutBoxSpaceview || !from->imageBits || !from->imageInfo
            || !SameLayoutBoxView(from, to))
            continue;
        if (memcmp(from->rect, to->rect, sizeof to->rect) == 0) return from;
        if (!sameView) sameView = from;
    }
    return sameView;
}

// ---- views folded into snapshots ----

// A view a 3D image box took back while the history showed `slot`: that
// snapshot stands for the sheet with the box's new view. The box is found
// again in a restored sheet by its kind, rectangle and former view (at its
// place in the list first).
struct FoldedView {
    int32_t slot;
    int32_t index;
    LayoutBox before;
    LayoutBox after;
};
const int kFoldedViews = 32;
FoldedView gFolded[kFoldedViews];
int gFoldCount = 0;
// The slot whose snapshot is being restored; 0 otherwise.
int32_t gRestoringSlot = 0;

// The snapshot of the slot was stored again: what was folded into it went.
void ForgetFoldedViews(int32_t slot)
{
    int kept = 0;
    for (int i = 0; i < gFoldCount; i++)
        if (slot > 0 && gFolded[i].slot != slot) gFolded[kept++] = gFolded[i];
    gFoldCount = kept;
}

// The views folded into the slot's snapshot given to the boxes restored
// from it, in the order they were taken.
void ApplyFoldedViews(int32_t slot, LayoutBox* restored)
{
    for (int i = 0; i < gFoldCount; i++) {
        const FoldedView& fold = gFolded[i];
        if (fold.slot != slot) continue;
        LayoutBox* target = nullptr;
        int32_t index = 0;
        for (LayoutBox* box = restored; box; box = box->next, index++) {
            if (box->kind != fold.before.kind
                || memcmp(box->rect, fold.before.rect, sizeof box->rect) != 0
                || !SameLayoutBoxView(box, &fold.before))
                continue;
            if (!target || index == fold.index) target = box;
        }
        if (target) CopyViewBetweenBoxes(target, &fold.after);
    }
}

// Snapshots carry no captured pictures: each restored 3D image box takes a
// picture of its view from the former sheet or from the kept ones, and the
// former sheet's pictures that none took are kept for a later step.
void KeepCapturedPictures(LayoutBox* former, LayoutBox* restored)
{
    for (LayoutBox* to = restored; to; to = to->next) {
        if (to->kind != kLayoutBoxSpaceview || to->imageBits || to->imageInfo) continue;
        if (LayoutBox* from = FormerBoxWithPicture(former, to)) {
            to->imageBits = from->imageBits;
            to->imageInfo = from->imageInfo;
            from->imageBits = nullptr;
            from->imageInfo = nullptr;
            continue;
        }
        for (KeptPicture& kept : gKept) {
            if (!kept.bits || !SameLayoutBoxView(&kept.view, to)) continue;
            to->imageBits = kept.bits;
            to->imageInfo = kept.info;
            kept.bits = nullptr;
            kept.info = nullptr;
            break;
        }
    }
    for (LayoutBox* from = former; from; from = from->next) {
        if (from->kind != kLayoutBoxSpaceview || !from->imageBits || !from->imageInfo) continue;
        KeepBoxPicture(from, from->imageBits, from->imageInfo);
        from->imageBits = nullptr;
        from->imageInfo = nullptr;
    }
}

bool HasLabel(int32_t slot)
{
    return slot >= 0 && slot < kUndoLabelCount;
}

// The objects of the sheet (identifier -1) on every floor, as they are
// before a snapshot is read; null with a count of 0 when there are none.
DesignObject** CollectSheetObjects(int32_t* count, bool* ok)
{
    *count = 0;
    *ok = true;
    int32_t n = 0;
    for (FloorLayer* f = gCurrentDesign->firstLayer; f; f = f->next)
        for (DesignObject* o = f->firstObject; o; o = o->next)
            if (o->identifier == kLayoutSheetIdentifier) n++;
    if (n == 0) return nullptr;
    DesignObject** list = (DesignObject**)calloc((size_t)n, sizeof(DesignObject*));
    if (!list) {
        *ok = false;
        return nullptr;
    }
    int32_t i = 0;
    for (FloorLayer* f = gCurrentDesign->firstLayer; f; f = f->next)
        for (DesignObject* o = f->firstObject; o; o = o->next)
            if (o->identifier == kLayoutSheetIdentifier) list[i++] = o;
    *count = n;
    return list;
}

// Whether the sheet as it is now differs from the snapshot `previous`
// (null when there is none): compared with the new snapshot when it was
// stored at `stored`, else with a copy written to the temporary folder. A
// sheet that cannot be compared counts as changed, so that no change is
// ever lost.
bool SheetDiffers(const uint8_t* previous, size_t previousSize, const char* stored)
{
    if (!previous) return true;
    char temporary[MAX_PATH] = "";
    const char* path = stored;
    if (!path) {
        char folder[MAX_PATH];
        DWORD length = GetTempPathA(sizeof folder, folder);
        if (length == 0 || length >= sizeof folder || !GetTempFileNameA(folder, "und", 0, temporary))
            return true;
        uint8_t writeOpen = gFileWriteOpen;
        int written = StoreSnapshot(temporary);
        gFileWriteOpen = writeOpen;
        if (!written) {
            DeleteFileA(temporary);
            return true;
        }
        path = temporary;
    }
    size_t size = 0;
    uint8_t* now = ReadWholeFile(path, &size);
    if (temporary[0]) DeleteFileA(temporary);
    bool differs = !SameSnapshot(previous, previousSize, now, size);
    free(now);
    return differs;
}

// Moves current by one slot (back for undo, forward for redo) and shows
// that slot's snapshot; current stays when it cannot be read.
void StepThroughHistory(bool back)
{
    UndoHistory& h = gUndoHistory;
    if (!h.enabled || h.oldest <= 0 || h.newest <= 0 || h.current <= 0) return;
    int32_t distance = back ? UndoRingDistance(h.oldest, h.current)
                            : UndoRingDistance(h.current, h.newest);
    if (distance <= 1) return;
    int32_t before = h.current;
    h.current = back ? PreviousSlot(h.current) : NextSlot(h.current);
    char path[MAX_PATH];
    gStreamError = 0;
    gRestoringSlot = h.current;
    const bool read = UndoSlotPath(h.current, path, sizeof path) && ReadUndoSnapshot(path);
    gRestoringSlot = 0;
    if (!read) {
        h.current = before;
        ShowUndoFileWarning(kRestoreError, path);
    }
    RecordRescueSlot(h.current);
}

}  // namespace

bool SameLayoutBoxView(const LayoutBox* a, const LayoutBox* b)
{
    return a->viewHeading == b->viewHeading && a->viewCameraX == b->viewCameraX
        && a->viewCameraZ == b->viewCameraZ && a->viewCutAwayPosition == b->viewCutAwayPosition
        && a->viewCutAwayDirection == b->viewCutAwayDirection && a->viewPitch == b->viewPitch
        && a->viewOrbitHeading == b->viewOrbitHeading && a->viewLightMode == b->viewLightMode
        && a->viewRenderPasses == b->viewRenderPasses
        && a->viewFinalQuality == b->viewFinalQuality && a->viewRenderMode == b->viewRenderMode
        && a->viewShadows == b->viewShadows && a->viewSeeThrough == b->viewSeeThrough
        && a->viewLightValue == b->viewLightValue
        && a->viewShadowQuality == b->viewShadowQuality && a->viewAlpha == b->viewAlpha
        && a->viewMoveSpeed == b->viewMoveSpeed
        && a->viewCategoryFilter == b->viewCategoryFilter
        && a->viewCameraMode == b->viewCameraMode
        && a->viewNavigationSpeed == b->viewNavigationSpeed
        && a->viewBrightness == b->viewBrightness && a->viewOtherZoom == b->viewOtherZoom
        && a->viewEyeHeight == b->viewEyeHeight && a->viewOrbitDistance == b->viewOrbitDistance;
}

void KeepBoxPicture(const LayoutBox* view, uint8_t* bits, BITMAPINFO* info)
{
    if (!view || !bits || !info) {
        free(bits);
        free(info);
        return;
    }
    // The slot of a picture of the same view, else a free one, else the
    // oldest.
    KeptPicture* slot = nullptr;
    for (KeptPicture& kept : gKept)
        if (kept.bits && SameLayoutBoxView(&kept.view, view)) slot = &kept;
    for (KeptPicture& kept : gKept)
        if (!slot && !kept.bits) slot = &kept;
    if (!slot) {
        slot = &gKept[0];
        for (KeptPicture& kept : gKept)
            if (kept.age < slot->age) slot = &kept;
    }
    FreeKept(*slot);
    slot->view = *view;
    slot->view.prev = slot->view.next = nullptr;
    slot->view.imageBits = nullptr;
    slot->view.imageInfo = nullptr;
    slot->bits = bits;
    slot->info = info;
    slot->age = ++gKeptAge;
}

void FreeKeptBoxPictures()
{
    for (KeptPicture& kept : gKept) FreeKept(kept);
}

void FoldBoxViewIntoUndoSnapshot(LayoutBox* box, const LayoutBox* before)
{
    const UndoHistory& h = gUndoHistory;
    if (!box || !before || gUndoSuspended || !h.enabled || h.oldest <= 0 || h.current <= 0)
        return;
    int32_t index = 0;
    for (const LayoutBox* b = gLayoutBoxes; b && b != box; b = b->next) index++;
    // Full: the oldest fold goes.
    if (gFoldCount == kFoldedViews) {
        memmove(&gFolded[0], &gFolded[1], sizeof gFolded[0] * (kFoldedViews - 1));
        gFoldCount--;
    }
    FoldedView& fold = gFolded[gFoldCount++];
    fold.slot = h.current;
    fold.index = index;
    fold.before = *before;
    fold.after = *box;
}

int32_t UndoRingDistance(int32_t from, int32_t to)
{
    int32_t size = RingSize();
    if (from <= 0 || to <= 0 || from > size || to > size) return 0;
    int32_t distance = 1;
    while (from != to) {
        from = NextSlot(from);
        distance++;
    }
    return distance;
}

void SetUndoLevels(int32_t levels)
{
    if (levels < 1) levels = 1;
    if (levels > kUndoMaxLevels) levels = kUndoMaxLevels;
    gUndoHistory.size = levels;
}

int UndoSlotPath(int32_t slot, char* path, size_t size)
{
    if (!path || size == 0) return 0;
    path[0] = '\0';
    if (!gAppDirectory) return 0;
    int n = snprintf(path, size, "%s\\PlugIns\\Sheetwright\\Data\\LayoutData%ld.dat",
                     gAppDirectory, (long)slot);
    if (n < 0 || (size_t)n >= size) {
        path[0] = '\0';
        return 0;
    }
    return 1;
}

int RecordUndoStep(const char* label)
{
    UndoHistory& h = gUndoHistory;
    DesignDocument* design = gCurrentDesign;
    if (gUndoSuspended || !label || !design || !design->settings) return 0;
    DesignSettings* settings = design->settings;
    // Without snapshots a change cannot be told from no change; it still
    // must not be lost when the design closes.
    if (!h.enabled) {
        settings->modified = 1;
        return 0;
    }

    // The design counts as modified only when the sheet differs from the
    // snapshot shown now.
    const int32_t wasModified = settings->modified;
    uint8_t* previous = nullptr;
    size_t previousSize = 0;
    char previousPath[MAX_PATH];
    if (h.oldest > 0 && h.current > 0
        && UndoSlotPath(h.current, previousPath, sizeof previousPath))
        previous = ReadWholeFile(previousPath, &previousSize);

    settings->modified = 1;
    InvalidatePlanView();
    if (gPlanWindow) UpdateWindow(gPlanWindow);

    const int32_t oldest = h.oldest, newest = h.newest, current = h.current;
    int32_t labelled = -1;
    char formerLabel[kUndoLabelBytes] = {};
    if (h.oldest < 0) {
        h.oldest = h.newest = h.current = 1;
    } else if (h.current > 0) {
        if (HasLabel(h.current)) {
            labelled = h.current;
            memcpy(formerLabel, h.labels[labelled], kUndoLabelBytes);
            // Labels longer than the slot's text are cut.
            strncpy(h.labels[labelled], label, kUndoLabelBytes - 1);
            h.labels[labelled][kUndoLabelBytes - 1] = '\0';
        }
        int32_t distance = UndoRingDistance(h.oldest, h.current);
        h.current = NextSlot(h.current);
        h.newest = h.current;
        if (distance >= RingSize()) h.oldest = NextSlot(h.oldest);
    }

    char path[MAX_PATH];
    UndoSlotPath(h.current, path, sizeof path);
    int stored = WriteUndoSnapshot(path);
    if (stored) ForgetFoldedViews(h.current);
    if (!stored) {
        h.oldest = oldest;
        h.newest = newest;
        h.current = current;
        if (labelled >= 0) memcpy(h.labels[labelled], formerLabel, kUndoLabelBytes);
    }
    if (!SheetDiffers(previous, previousSize, stored ? path : nullptr))
        settings->modified = wasModified;
    free(previous);
    RecordRescueSlot(h.current);
    return stored ? 1 : 0;
}

void UndoStep()
{
    StepThroughHistory(true);
}

void RedoStep()
{
    StepThroughHistory(false);
}

void ClearUndoHistory()
{
    UndoHistory& h = gUndoHistory;
    FreeKeptBoxPictures();
    ForgetFoldedViews(0);
    if (!h.enabled) return;
    memset(h.labels, 0, sizeof h.labels);
    h.oldest = h.newest = h.current = -1;
    // The first snapshot is where the sheet starts: it changes nothing.
    DesignSettings* settings = CurrentDesignSettings();
    const int32_t wasModified = settings ? settings->modified : 0;
    PushUndoStep(" ");
    if (settings && gCurrentDesign && gCurrentDesign->settings == settings)
        settings->modified = wasModified;
}

namespace {

// Writes the snapshot file without a word to the user; 1 when stored.
uint8_t StoreSnapshot(const char* path)
{
    gDesignStream.writeVersion = kDesignVersion10500;
    gFileWriteOpen = 1;
    if (!path || !path[0] || !OpenStreamForWriting(path)) return 0;
    HCURSOR cursor = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    gDesignStream.writeVersion = kDesignVersion10500;
    WriteDesignFileHeader();
    int ok = !gDesignStream.writeFailed && WriteSettingsBlock();
    if (ok) {
        gTemplateMode = 1;
        ok = WriteRecordList();
        gTemplateMode = 0;
    }
    if (ok) ok = CloseStream();
    else DiscardStreamFile();
    SetCursor(cursor);
    if (!ok) return 0;
    gFileWriteOpen = 0;
    return 1;
}

}  // namespace

uint8_t StoreUndoSnapshotFile(const char* path)
{
    gDesignStream.writeVersion = kDesignVersion10500;
    gFileWriteOpen = 1;
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return 0;
    gStreamError = 0;
    if (StoreSnapshot(path)) return 1;
    ShowUndoFileWarning(kStoreError, path ? path : "");
    return 0;
}

uint8_t ReadUndoSnapshot(const char* path)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings || !gPlanWindow || !path) return 0;
    if (!OpenStreamForReading(path)) return 0;
    HCURSOR cursor = SetCursor(LoadCursorA(nullptr, IDC_WAIT));

    // The sheet is replaced only by a snapshot that reads to its end.
    if (!design->firstLayer) {
        DiscardStreamFile();
        SetCursor(cursor);
        ShowUndoWarning(kResetError);
        return 0;
    }
    ReadDesignFileHeader();
    int32_t sheetCount = 0;
    bool listed = false;
    DesignObject** sheetObjects = CollectSheetObjects(&sheetCount, &listed);
    DesignSettings* kept = design->settings;
    DesignSettings* scratch = (DesignSettings*)malloc(sizeof(DesignSettings));
    if (gDesignStream.atEnd || !listed || !scratch) {
        free(scratch);
        free(sheetObjects);
        DiscardStreamFile();
        SetCursor(cursor);
        return 0;
    }
    // The settings reader frees the record it replaces: it is given a copy,
    // so that the design's own record survives a damaged snapshot.
    memcpy(scratch, kept, sizeof(DesignSettings));
    design->settings = scratch;
    LayoutBox* formerBoxes = gLayoutBoxes;
    gLayoutBoxes = nullptr;
    int ok = ReadSettingsBlock();
    if (ok) {
        gTemplateMode = 1;
        ok = ReadDesignRecords();
        gTemplateMode = 0;
    }
    DiscardStreamFile();
    if (!ok) {
        free(design->settings);
        design->settings = kept;
        gLayoutBoxes = formerBoxes;
        free(sheetObjects);
        SetCursor(cursor);
        return 0;
    }

    // The snapshot read: the former sheet goes.
    free(kept);
    DesignSettings* settings = design->settings;
    LayoutBox* restoredBoxes = gLayoutBoxes;
    gLayoutBoxes = formerBoxes;
    ApplyFoldedViews(gRestoringSlot, restoredBoxes);
    KeepCapturedPictures(formerBoxes, restoredBoxes);
    gFileHooks.applyLayoutBoxCommand(kLayoutBoxesClearAll, settings);
    if (restoredBoxes) {
        LayoutBox* last = gLayoutBoxes;
        while (last && last->next) last = last->next;
        restoredBoxes->prev = last;
        if (last) last->next = restoredBoxes;
        else gLayoutBoxes = restoredBoxes;
    }
    for (int32_t i = 0; i < sheetCount; i++) FreeDesignObject(sheetObjects[i]);
    free(sheetObjects);

    settings->modified = 1;
    MergedElevation record;
    FillElevationFromSettings(settings, &record);
    settings->selectionElevation = record;
    ApplyCommandToSelection(design->firstLayer, kObjMergeElevation, (intptr_t)settings);
    record = settings->selectionElevation;
    ShowMergedElevation(&record);

    InvalidatePlanView();
    // The model is built again when a view next shows it, not on every
    // step through the history; a restored box whose view is open builds
    // it as the box is drawn.
    DeferScene3DRebuild();
    SetCursor(cursor);
    gFileHooks.activateToolGroupPlan();
    return 1;
}
