// Custom component doors, windows and skylights: loading a component file
// into the record's part lists, and building the model from those parts,
// scaled to the opening, stood in the wall and swung on its hinge.
#include "openings/openings.h"
#include "ui/ui.h"
#include "elements/elements.h"
#include "files/files.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "panes/panes.h"
#include "plan/plan.h"
#include "scene/scene.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

FloorLayer* gAttachDefLayer = nullptr;
uint8_t gLoadingAttachment = 0;
int32_t gSelectedDoorItem = 1;
int32_t gSelectedWindowItem = 1;

namespace {

const float kOpeningFaceClearance = 2.1f;
// Frames stand this far in front of the wall's centre plane before they turn.
const float kFrameStandOff = 0.1f;
// Panes whose third per-kind value is this are glass.
const float kGlassPaneMarker = 4.0f;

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

// The texture pair of an object: the last of its ten texture values.
void CopyTexturePair(DesignObject* to, int first, const DesignObject* from)
{
    to->percent[first] = from->percent[8];
    to->percent[first + 1] = from->percent[9];
}

// An unlinked copy of a part, owned by `owner` and on its floor; with
// ownerTexture its first and last pairs of texture values are the owner's
// texture pair.
DesignObject* CopyPart(DesignObject* part, DesignObject* owner, bool ownerTexture)
{
    const float origin[2] = { 0.0f, 0.0f };
    DesignObject* copy = DuplicateObject(part, nullptr, nullptr, origin, 0, kDuplicateCopy);
    if (!copy) return nullptr;
    copy->owner = owner;
    copy->floor = owner->floor;
    if (ownerTexture) {
        CopyTexturePair(copy, 0, owner);
        CopyTexturePair(copy, 8, owner);
    }
    return copy;
}

// Scales the object's points by (sx, sy) about the origin in the front view
// pair (x, y).
void ScaleInFrontView(DesignSettings* settings, DesignObject* object, float sx, float sy)
{
    SetObjectSelected(object, 1, 0);
    TransformRecord resize = {};
    resize.scale[0] = sx;
    resize.scale[1] = sy;
    resize.scale[2] = 1.0f;
    int16_t viewKind = settings->viewKind;
    settings->viewKind = 1;
    ResizeSelectedSegments(object, &resize);
    settings->viewKind = viewKind;
}

// Turns the object's selected points in the plan by `angle` about (cx, cz).
void TurnInPlan(DesignSettings* settings, DesignObject* object, float angle, float cx, float cz)
{
    SetObjectSelected(object, 1, 0);
    TransformRecord turn = {};
    turn.angle = angle;
    turn.centre[0] = cx;
    turn.centre[2] = cz;
    int16_t viewKind = settings->viewKind;
    settings->viewKind = 2;
    RotateSelectedSegments(object, &turn);
    settings->viewKind = viewKind;
}

void MeasureAndTexture(DesignObject* object)
{
    UpdateObjectBounds(object);
    ComputePlanarTextureCoords(object);
    ComputePathTextureCoords(object);
}

// The frame of a custom model: laid flat, given the thickness of its line
// width, stood up 0.1 before the wall's centre plane, scaled, turned to the
// wall, placed and swung about the hinge.
DesignObject* BuildCustomFrame(DesignObject* part, DesignObject* owner, DesignSettings* settings,
                               float sx, float sy, float a, OpeningPoint centre, float base,
                               OpeningPoint hinge, float swing)
{
    DesignObject* copy = CopyPart(part, owner, true);
    if (!copy) return nullptr;
    for (ObjectSegment* s = copy->firstSegment; s; s = s->next) {
        float* triples[4] = { s->point, s->inTangent, s->outTangent, s->extra };
        for (float* t : triples) {
            t[2] = t[1];
            t[1] = 0.0f;
        }
    }
    FlattenWithShapeSteps(settings, copy);
    int32_t alignment = copy->alignment;
    copy->alignment = 0;
    DesignObject* frame = CreateAlignedOffsetPaths(copy, PageToDesignLength(copy->lineWidth,
                                                                           settings, 0), 0);
    if (!frame) return nullptr;
    frame->alignment = alignment;
    frame->owner = owner;
    frame->floor = owner->floor;
    CopyTexturePair(frame, 0, owner);
    CopyTexturePair(frame, 8, owner);
    for (ObjectSegment* s = frame->firstSegment; s; s = s->next) {
        float* triples[4] = { s->point, s->inTangent, s->outTangent, s->extra };
        for (float* t : triples) {
            t[1] = t[2];
            t[2] = 0.0f;
        }
        s->point[2] = kFrameStandOff;
    }
    TakeOwnerSurfaces(frame, owner);
    ScaleInFrontView(settings, frame, sx, sy);
    for (ObjectSegment* s = frame->firstSegment; s; s = s->next) {
        RotatePointAbout(&s->point[0], &s->point[2], 0.0f, 0.0f, a);
        s->point[0] += centre.x;
        s->point[1] -= base;
        s->point[2] += centre.z;
        RotatePointAbout(&s->point[0], &s->point[2], hinge.x, hinge.z, swing);
    }
    MeasureAndTexture(frame);
    return frame;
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

void MeasureChildrenExtent(const DoorWindowType* record, float* width, float* height)
{
    if (width) *width = 0.0f;
    if (height) *height = 0.0f;
    if (!record || !record->outlineParts) return;
    float box[6];
    SetEmptyBox3D(box);
    for (DesignObject* part = record->outlineParts; part; part = part->next)
        MeasureObject3D(part, 0, box, 0);
    if (width) *width = box[kWorldMaxX] - box[kWorldMinX];
    if (height) *height = box[kWorldMaxY] - box[kWorldMinY];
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

void MeasureChildObjectsExtent(const RoofOpeningType* record, float* width, float* depth,
                               float* box)
{
    if (width) *width = 0.0f;
    if (depth) *depth = 0.0f;
    float own[6];
    float* measured = box ? box : own;
    SetEmptyBox3D(measured);
    if (!record || !record->outlineSources) return;
    for (DesignObject* part = record->outlineSources; part; part = part->next)
        MeasureObject3D(part, 0, measured, 0);
    if (width) *width = measured[kWorldMaxX] - measured[kWorldMinX];
    if (depth) *depth = measured[kWorldMaxZ] - measured[kWorldMinZ];
}

void BuildCustomDoorWindow(DesignObject* object)
{
    OpeningContext c;
    if (!GetOpeningContext(object, &c, true)) return;
    DoorWindowType* record = c.record;
    DesignSettings* settings = c.settings;
    FreeModelChain(record);

    OpeningPoint p1 = { c.p1->point[0], c.p1->point[1], c.p1->point[2] };
    OpeningPoint p2 = { c.p2->point[0], c.p2->point[1], c.p2->point[2] };
    float d = 0.0f;
    float a = DistanceAndAngle(p1.x, p1.z, p2.x, p2.z, &d);
    OpeningPoint centre = OffsetAlong(p1, a, d / 2.0f);
    float off = c.wallThickness / 2.0f + kOpeningFaceClearance;
    OpeningPoint hinge = record->flipped ? p1 : p2;
    float w0 = 0.0f, h0 = 0.0f;
    MeasureChildrenExtent(record, &w0, &h0);
    // Parts without an outline, or an outline without extent, keep their size.
    float sx = w0 > 0.0f ? record->width / w0 : 1.0f;
    float sy = h0 > 0.0f ? record->height / h0 : 1.0f;

    for (DesignObject* part = record->frameParts; part; part = part->next) {
        DesignObject* frame = BuildCustomFrame(part, object, settings, sx, sy, a, centre, c.base,
                                               hinge, record->swingAngle);
        if (frame) AppendToModel(record, frame);
    }

    float lo = record->paneParts ? record->paneParts->dims[3] : 0.0f;
    float hi = lo;
    for (DesignObject* pane = record->paneParts; pane; pane = pane->next) {
        if (pane->dims[3] < lo) lo = pane->dims[3];
        if (pane->dims[3] > hi) hi = pane->dims[3];
    }
    for (DesignObject* part = record->paneParts; part; part = part->next) {
        DesignObject* pane = CopyPart(part, object, true);
        if (!pane) continue;
        // The panes' depths spread over 0.9 to 1.0; equal depths all take 1.0.
        pane->dims[3] = hi > lo ? ((pane->dims[3] - hi) / (hi - lo)) * 0.1f + 1.0f : 1.0f;
        ScaleInFrontView(settings, pane, sx, sy);
        TurnInPlan(settings, pane, a, 0.0f, 0.0f);
        for (ObjectSegment* s = pane->firstSegment; s; s = s->next) {
            s->point[0] += centre.x;
            s->point[1] -= c.base;
            s->point[2] += centre.z;
        }
        if (pane->dims[2] == kGlassPaneMarker) {
            pane->kind = kPieceGlass;
            for (ObjectSegment* s = pane->firstSegment; s; s = s->next) {
                s->materialA = 0;
                s->materialB = 0;
                for (int k = 0; k < 3; k++) {
                    s->colorA[k] = -1;
                    s->colorB[k] = -1;
                }
                for (int k = 0; k < 2; k++) {
                    s->percentA[k] = object->percent[8 + k];
                    s->percentB[k] = object->percent[8 + k];
                }
            }
        } else {
            TakeOwnerSurfaces(pane, object);
        }
        TurnInPlan(settings, pane, record->swingAngle, hinge.x, hinge.z);
        MeasureAndTexture(pane);
        AppendToModel(record, pane);
    }

    // The cut through the wall, once on each face; it does not swing.
    for (float side : { -1.0f, 1.0f }) {
        for (DesignObject* part = record->outlineParts; part; part = part->next) {
            DesignObject* outline = CopyPart(part, object, false);
            if (!outline) continue;
            FlattenWithShapeSteps(settings, outline);
            outline->contourCount = 1;
            outline->kind = kPieceOpening;
            outline->closed = 1;
            outline->faceFlag = 1;
            ScaleInFrontView(settings, outline, sx, sy);
            for (ObjectSegment* s = outline->firstSegment; s; s = s->next) {
                s->point[2] += side * (off + 1.0f);
                RotatePointAbout(&s->point[0], &s->point[2], 0.0f, 0.0f, a);
                s->point[0] += centre.x;
                s->point[1] -= c.base;
                s->point[2] += centre.z;
            }
            UpdateObjectBounds(outline);
            AppendToModel(record, outline);
        }
    }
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
