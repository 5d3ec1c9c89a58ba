// View snapshots: named copies of a design's 3D view state, kept in a list
// from the design document and found by name.
#include "model/model.h"
#include "ui/ui.h"

#include <cstdlib>
#include <cstring>

namespace {

// Exact comparison that never reads past the snapshot's name field, even
// when the field holds no terminator.
bool SnapshotNameIs(const ViewSnapshot* snapshot, const char* name)
{
    // A field filled to its last byte gives length 128, so only a 128-character argument can match
    // it. Checking the lengths first keeps memcmp inside both strings.
    size_t length = strnlen(snapshot->name, sizeof(snapshot->name));
    return strlen(name) == length && memcmp(snapshot->name, name, length) == 0;
}

// Leaves name, prev and next alone, so it can refresh a snapshot that is already in the list. It
// must stay the mirror of CopySnapshotToSettings: a member added to only one of them would not
// survive storing and applying.
void CopySettingsToSnapshot(const DesignSettings* s, ViewSnapshot* v)
{
    v->navigationMode = s->cameraMode;
    v->viewFlagA = s->viewFlag3519;
    v->flyAltitude = s->flyPitch;
    v->flyAzimuth = s->flyHeading;
    v->walkHeading = s->cameraHeading;
    v->walkPosition[0] = s->cameraX;
    v->walkPosition[1] = s->cameraZ;
    // Copied as bytes to keep the bit pattern. Assigning a float to the uint32_t would convert it,
    // turning 1.5 into 1.
    memcpy(&v->viewValues[0], &s->view1724, 4);
    memcpy(&v->viewValues[1], &s->view1728, 4);
    v->viewValues[2] = s->view1732[0];
    v->viewValues[3] = s->view1732[1];
    v->cutAwayHeight = s->cutAwayDepth;
    v->cutAwayState = s->cutAwayShown;
    v->categoryFilter = s->categoryFilter;
    v->viewFlagB = s->viewFlag420;
    v->modelViewToggle = s->modelViewToggle;
    v->viewFlagC = s->viewFlag2953;
    v->viewFlagD = s->viewFlag3520;
    v->elevationView = s->elevationView;
    v->renderMode = s->renderMode;
    v->glassviewOn = s->glassviewOn;
    v->spaceviewSetting = s->spaceviewSetting;
    v->lightingRange = s->lightingRange;
    v->skyShown = s->skyShown;
    v->skyValueA = s->skyValueA;
    v->skyValueB = s->skyValueB;
    v->skyPercent = s->skyPercent;
    v->skyValueC = s->skyValueC;
    v->groundValue = s->groundValue3D;
    v->viewFlagE = s->skyBrightnessFloorOn;
}

void CopySnapshotToSettings(const ViewSnapshot* v, DesignSettings* s)
{
    s->cameraMode = v->navigationMode;
    s->viewFlag3519 = v->viewFlagA;
    s->flyPitch = v->flyAltitude;
    s->flyHeading = v->flyAzimuth;
    s->cameraHeading = v->walkHeading;
    s->cameraX = v->walkPosition[0];
    s->cameraZ = v->walkPosition[1];
    memcpy(&s->view1724, &v->viewValues[0], 4);
    memcpy(&s->view1728, &v->viewValues[1], 4);
    s->view1732[0] = v->viewValues[2];
    s->view1732[1] = v->viewValues[3];
    s->cutAwayDepth = v->cutAwayHeight;
    s->cutAwayShown = v->cutAwayState;
    s->categoryFilter = v->categoryFilter;
    s->viewFlag420 = v->viewFlagB;
    s->modelViewToggle = v->modelViewToggle;
    s->viewFlag2953 = v->viewFlagC;
    s->viewFlag3520 = v->viewFlagD;
    s->elevationView = v->elevationView;
    s->renderMode = v->renderMode;
    s->glassviewOn = v->glassviewOn;
    s->spaceviewSetting = v->spaceviewSetting;
    s->lightingRange = v->lightingRange;
    s->skyShown = v->skyShown;
    s->skyValueA = v->skyValueA;
    s->skyValueB = v->skyValueB;
    s->skyPercent = v->skyPercent;
    s->skyValueC = v->skyValueC;
    s->groundValue3D = v->groundValue;
    s->skyBrightnessFloorOn = v->viewFlagE;
}

}  // namespace

// Captures the current settings in a new snapshot at the end of the list. The name stays empty, so
// the caller has to fill it before FindViewSnapshot can tell the snapshot from other unnamed ones.
// The list keeps ownership of the returned pointer.
ViewSnapshot* NewViewSnapshot()
{
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return nullptr;
    // The zero fill also supplies the null links: next ends the list, and prev stays null when
    // this is the first snapshot.
    ViewSnapshot* snapshot = (ViewSnapshot*)calloc(1, sizeof(ViewSnapshot));
    if (!snapshot) return nullptr;
    CopySettingsToSnapshot(settings, snapshot);

    // Appending at the tail keeps creation order, which the numbers passed to ApplyViewSnapshot
    // depend on.
    ViewSnapshot* last = gCurrentDesign->viewSnapshots;
    while (last && last->next) last = last->next;
    if (last) {
        last->next = snapshot;
        snapshot->prev = last;
    } else {
        gCurrentDesign->viewSnapshots = snapshot;
    }
    return snapshot;
}

void FreeViewSnapshots()
{
    if (!CurrentDesignSettings()) return;
    ViewSnapshot* snapshot = gCurrentDesign->viewSnapshots;
    while (snapshot) {
        // Read before the free, since the node's memory may not be touched afterwards.
        ViewSnapshot* next = snapshot->next;
        free(snapshot);
        snapshot = next;
    }
    // Without this, later searches and counts would walk freed nodes.
    gCurrentDesign->viewSnapshots = nullptr;
}

// The snapshot must belong to the current design's list, because only that list's head is updated.
// With A, B, C, freeing B joins A and C, while freeing A makes B the head with a null prev.
void FreeViewSnapshot(ViewSnapshot* snapshot)
{
    if (!gCurrentDesign || !snapshot) return;
    if (gCurrentDesign->viewSnapshots == snapshot) gCurrentDesign->viewSnapshots = snapshot->next;
    if (snapshot->prev) snapshot->prev->next = snapshot->next;
    if (snapshot->next) snapshot->next->prev = snapshot->prev;
    free(snapshot);
}

// Returns the first exact, case-sensitive match, so with duplicate names the oldest snapshot wins.
ViewSnapshot* FindViewSnapshot(const char* name)
{
    if (!CurrentDesignSettings() || !name) return nullptr;
    for (ViewSnapshot* s = gCurrentDesign->viewSnapshots; s; s = s->next) {
        if (SnapshotNameIs(s, name)) return s;
    }
    return nullptr;
}

int32_t CountViewSnapshots()
{
    if (!gCurrentDesign) return 0;
    int32_t count = 0;
    for (ViewSnapshot* s = gCurrentDesign->viewSnapshots; s; s = s->next) ++count;
    return count;
}

// Snapshots are numbered from 1 in list order, up to CountViewSnapshots. Returns 0 with the
// settings unchanged when n is out of range.
int ApplyViewSnapshot(int32_t n)
{
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings || n < 1) return 0;
    ViewSnapshot* snapshot = gCurrentDesign->viewSnapshots;
    // For n = 3 this takes two steps from the head. Running off the end leaves null.
    for (int32_t i = 1; snapshot && i < n; ++i) snapshot = snapshot->next;
    if (!snapshot) return 0;

    CopySnapshotToSettings(snapshot, settings);
    // The snapshot's name need not be terminated within its field; the copy
    // always is.
    size_t length = strnlen(snapshot->name, sizeof(snapshot->name));
    // Leaves room for the terminator: a name that would fill viewName or overrun it is cut to one
    // byte less than the field.
    if (length >= sizeof(settings->viewName)) length = sizeof(settings->viewName) - 1;
    memcpy(settings->viewName, snapshot->name, length);
    settings->viewName[length] = '\0';

    // This only marks the frame and its children for repainting, which happens later. With no
    // window the snapshot still counts as applied.
    if (gFrameWindow) {
        RedrawWindow(gFrameWindow, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    return 1;
}

// Overwrites the snapshot named by the settings' viewName, which ApplyViewSnapshot sets. It does
// not create one: an unknown name returns 0.
int StoreViewSnapshot()
{
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return 0;
    // The extra byte holds a terminator even when viewName is full and has none.
    char name[sizeof(settings->viewName) + 1];
    size_t length = strnlen(settings->viewName, sizeof(settings->viewName));
    memcpy(name, settings->viewName, length);
    name[length] = '\0';
    ViewSnapshot* snapshot = FindViewSnapshot(name);
    if (!snapshot) return 0;
    CopySettingsToSnapshot(settings, snapshot);
    return 1;
}
