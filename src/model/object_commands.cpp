// Per-object commands: the walks that hand one command code and one value to
// every object of the shown floors (or to the selected ones), and the two
// dispatchers that carry a code out on one object: colours, line weights,
// nudging, moving, resizing, rotating and mirroring, texture passes, plant
// sizes, duplicating, grouping, stacking order, moving between floors and
// plans, elevations and deleting. After a change of shape each kind gets its
// own rebuild and its 3D surfaces are renewed.
#include "model/model.h"
#include "model/kind_records.h"
#include "ui/ui.h"
#include "ui/commands.h"

#include <windows.h>

#include <cmath>
#include <cstring>

uint8_t gTooManyGroups = 0;
int32_t gSelectionCounter = 0;
float gElevationValue = 0.0f;
uint8_t gCannotFloat = 0;

namespace {

const double kRadiansToDegrees = 57.29577951308232;
const double kDegreesToRadians = 0.017453292519943295;
// Counting groups stops once an object holds more than this many.
const int32_t kMostGroups = 25;
// The least base elevation of a wall starts from this value.
const float kNoBaseElevation = 10000.0f;
// Door swing sides.
const int16_t kSwingSideA = 4;
const int16_t kSwingSideB = 0;

// The groups counted by code 2001 for the top-level object being visited.
int32_t gGroupCounter = 0;

// The middle of the object's 3D box in coordinate `axis` (0 x, 1 y, 2 z).
float BoxMiddle(const DesignObject* object, int axis)
{
    static const int kMinimum[3] = { kWorldMinX, kWorldMinY, kWorldMinZ };
    int low = kMinimum[axis];
    return (object->worldBox[low] + object->worldBox[low + 3]) / 2.0f;
}

// The two coordinates that the current view orientation works in:
// 1 (x, y), 2 (x, z), 3 (z, y); false for any other value or no settings.
bool CurrentViewPair(int* u, int* v)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return false;
    switch (settings->viewKind) {
    case 1: *u = 0; *v = 1; return true;
    case 2: *u = 0; *v = 2; return true;
    case 3: *u = 2; *v = 1; return true;
    default: return false;
    }
}

// Objects that sit on a host and move with it.
bool IsAttachmentKind(int kind)
{
    return kind == kKindDoor || kind == kKindWindow || kind == kKindDeckSteps
        || kind == kKindTubShowerSpa || kind == kKindRoofPiece
        || kind == kKindWallHungComponent;
}

// Attachments whose kind data is a DoorWindowType.
bool IsPlacementKind(int kind)
{
    return kind == kKindDoor || kind == kKindWindow || kind == kKindDeckSteps
        || kind == kKindTubShowerSpa || kind == kKindWallHungComponent;
}

// Library symbols and components that carry a rotation and rebuild their
// parts from the symbol libraries.
bool IsComponentSymbolKind(int kind)
{
    return kind == 68 || kind == 69 || kind == 71 || kind == 72 || (kind >= 79 && kind <= 82)
        || kind == 88 || kind == 98 || kind == 110 || (kind >= 117 && kind <= 123);
}

// Kinds whose kind data is a DimensionValueRecord.
bool HasValueRecord(const DesignObject* object)
{
    int kind = object->kind;
    return object->kindData
        && ((kind >= kKindFirstDimension && kind <= kKindLastDimension)
            || kind == kKindValueDimension);
}

bool IsCadLineShape(const DesignObject* object)
{
    return object->kind == kKindCadShape && object->subkind >= kSubkindCadLineStyleFirst
        && object->subkind <= kSubkindCadLineStyleLast;
}

// The objects a code leaves alone (their children are still visited).
bool IsSkippedByCode(const DesignObject* object, int32_t code)
{
    int kind = object->kind;
    switch (code) {
    case kCmdMoveEntirePlan:
    case kObjMoveSelection:
        return IsAttachmentKind(kind);
    case kObjRotateSelection:
        return IsAttachmentKind(kind) || kind == kKindValueDimension;
    case kCmdRotateEntirePlan:
        return IsAttachmentKind(kind) || kind == kKindDimension;
    case kObjResizeSelection:
        return kind == kKindDoor || kind == kKindWindow || kind == kKindPlant
            || kind == kKindDeckSteps || kind == kKindTubShowerSpa || kind == kKindRoofPiece
            || kind == kKindPier || kind == kKindSprinklerHead || kind == kKindText
            || kind == kKindWallHungComponent || object->subkind == kSubkind89;
    case kCmdSnapSelectionToGrid:
        return IsPlacementKind(kind);
    default:
        return false;
    }
}

// The size of a plant at its age, applied to its outline.
void ResizePlantToAge(DesignObject* plant)
{
    float width = 0.0f, height = 0.0f;
    ComputePlantSizeAtAge(plant, &width, &height, 1);
}

// Deselection that the walks rely on: an object that stays selected would be
// visited again, so the flags are cleared even where no plan window exists
// for the drawing selection.
void DeselectObject(DesignObject* object, uint8_t redraw)
{
    SetObjectSelected(object, 2, redraw);
    SetSegmentsSelected(object, 0);
}

void SelectWholeObject(DesignObject* object)
{
    SetObjectSelected(object, 1, 0);
    if (!HasUnselectableSegment(object)) SetSegmentsSelected(object, 1);
}

// A group's bounds after a command, and the parts of its first member when
// that is a component symbol with generated parts.
void FinishGroup(DesignObject* group)
{
    if (!group || group->kind != kKindGroup) return;
    UpdateObjectBoundsEx(group, 0, 1);
    DesignObject* first = group->firstChild;
    if (first && IsComponentSymbolKind(first->kind) && first->firstPart)
        gModelHooks.rebuildComponentSymbol(first);
}

bool IsChildOf(const DesignObject* owner, const DesignObject* candidate)
{
    for (const DesignObject* child = owner->firstChild; child; child = child->next)
        if (child == candidate) return true;
    return false;
}

// ---- colours ------------------------------------------------------------------

void SetObjectColour(DesignObject* object, const uint16_t* colour, bool fill)
{
    if (!object) return;
    memcpy(fill ? object->fillColor : object->penColor, colour, 3 * sizeof(uint16_t));
}

void SetChainColour(DesignObject* first, const uint16_t* colour, bool fill)
{
    for (DesignObject* piece = first; piece; piece = piece->next) SetObjectColour(piece, colour, fill);
}

// A pen (5019) or fill (5134) colour: walls pass it to their outline
// object, doors, windows and deck steps to every piece of their record.
void ApplyColour(DesignObject* object, const uint16_t* colour, bool fill)
{
    if (!HasSelectedSegment(object)) return;
    SetObjectColour(object, colour, fill);
    int kind = object->kind;
    if (kind == kKindWall) {
        SetObjectColour((DesignObject*)object->kindData, colour, fill);
    } else if ((kind == kKindDoor || kind == kKindWindow || kind == kKindDeckSteps)
               && object->kindData) {
        DoorWindowType* record = (DoorWindowType*)object->kindData;
        SetChainColour(record->model, colour, fill);
        for (int i = 0; i < kDoorWindowPartLists; i++)
            SetChainColour(*DoorWindowPartList(record, i), colour, fill);
        SetObjectColour(record->trimAObject, colour, fill);
        SetObjectColour(record->trimBObject, colour, fill);
    }
}

// ---- rotation and mirroring of whole plans and selections --------------------

// Plants, texts, text boxes and dimension labels keep their shape: their
// centre turns about the pivot and the object moves by the difference, which
// is also written into the caller's record. The centre is taken from the 3D
// box in the view pair: the view box is zoomed, the pivot is not.
void TurnCentreAndMove(DesignObject* object, TransformRecord* record, const TransformRecord* turn,
                       bool all)
{
    int u = 0, v = 0;
    if (CurrentViewPair(&u, &v)) {
        float cu = BoxMiddle(object, u);
        float cv = BoxMiddle(object, v);
        float nu = cu, nv = cv;
        RotatePointAbout(&nu, &nv, turn->centre[u], turn->centre[v], turn->angle);
        TransformRecord move = *turn;
        for (int i = 0; i < 3; i++) move.move[i] = 0.0f;
        move.move[u] = nu - cu;
        move.move[v] = nv - cv;
        memcpy(record->move, move.move, sizeof(record->move));
        if (all) MoveAllSegments(object, &move);
        else MoveSelectedSegments(object, &move);
    }
    if (object->kind == kKindPlant) ResizePlantToAge(object);
}

// 6003 turns the selection about the record's centre, 5362 the entire plan
// about the origin.
void RotateForCommand(DesignObject* object, TransformRecord* record, bool all)
{
    int kind = object->kind;
    TransformRecord turn = *record;
    if (all) {
        for (float& c : turn.centre) c = 0.0f;
    } else if (kind == kKindStaircase) {
        SetObjectSelected(object, 1, 1);
    }

    if (kind == kKindPlant || kind == kKindText || kind == kKindText145 || kind == kKindTextBox
        || kind == kKindValueDimension) {
        TurnCentreAndMove(object, record, &turn, all);
    } else if (all) {
        RotateAllSegments(object, &turn);
    } else {
        RotateSelectedSegments(object, &turn);
    }

    float degrees = (float)(turn.angle * kRadiansToDegrees);
    if (IsComponentSymbolKind(kind)) {
        object->rotation += degrees;
    } else if (kind == kKindGroup && object->subkind == kSubkindCabinetGroup) {
        // The cabinet header is the cabinet program's own block; the group
        // keeps its turn in its rotation.
        object->rotation += degrees;
        if (object->rotation < 0.0f) object->rotation += 360.0f;
        else if (object->rotation > 360.0f) object->rotation -= 360.0f;
    }
    gModelHooks.rebuildByKind(object, true);
}

// The host of a door or tub fits its attachments again and renews its 3D.
void RefitHost(DesignObject* attachment)
{
    DesignObject* host = attachment->owner;
    if (!host) return;
    if (host->kind == kKindWall) gModelHooks.fitWallAttachments(host);
    gModelHooks.refreshObject3D(host);
}

// 5363 mirrors the entire plan horizontally, 5364 vertically.
void MirrorForCommand(DesignObject* object, int32_t code)
{
    int kind = object->kind;
    if (kind == kKindDoor) {
        if (object->kindData) {
            DoorWindowType* record = (DoorWindowType*)object->kindData;
            record->swingAngle = -record->swingAngle;
            double degrees = record->swingAngle * kRadiansToDegrees;
            bool sideA = (degrees > -360.0 && degrees < -180.0) || (degrees >= 0.0 && degrees <= 180.0);
            record->swingFlags = sideA ? kSwingSideA : kSwingSideB;
        }
        RefitHost(object);
        return;
    }
    if (kind == kKindTubShowerSpa) {
        if (object->kindData) {
            DoorWindowType* record = (DoorWindowType*)object->kindData;
            record->flipped = record->flipped ? 0 : 1;
        }
        RefitHost(object);
        return;
    }
    if (kind == kKindWindow || kind == kKindDeckSteps || kind == kKindRoofPiece
        || kind == kKindWallHungComponent)
        return;
    if (IsComponentSymbolKind(kind)) {
        // Symbols keep their shape: they move to the mirrored place of their
        // outermost owner's centre.
        const DesignObject* outer = FindOutermostOwner(object);
        TransformRecord move = {};
        if (code == kCmdMirrorPlanHorizontal)
            move.move[0] = -(outer->worldBox[kWorldMinX] + outer->worldBox[kWorldMaxX]);
        else
            move.move[2] = -(outer->worldBox[kWorldMinZ] + outer->worldBox[kWorldMaxZ]);
        MoveAllSegments(object, &move);
        gModelHooks.refreshObject3D(object);
        return;
    }
    MirrorObject(object, code);
    gModelHooks.rebuildByKind(object, true);
}

// ---- nudging, stretching and plants ------------------------------------------

void NudgeForCommand(DesignObject* object, int32_t code, const DesignSettings* settings)
{
    bool vertical = code == kCmdNudgeUp || code == kCmdNudgeDown;
    float step;
    if (settings->snapToGrid) {
        step = DesignToPageLength(vertical ? settings->snapSpacingZ : settings->snapSpacingX,
                                  settings, 0);
    } else {
        float zoom = settings->viewZoom;
        if (!(zoom >= kMinimumViewZoom)) zoom = kMinimumViewZoom;
        step = 1.0f / zoom;
    }
    int16_t direction = 0;
    switch (code) {
    case kCmdNudgeUp: direction = 0; break;
    case kCmdNudgeLeft: direction = 1; break;
    case kCmdNudgeDown: direction = 2; break;
    default: direction = 3; break;
    }
    NudgeSelectedSegments(object, step, direction);
    gModelHooks.rebuildByKind(object, true);
}

// Text boxes and dimension labels move by what the handle stretch does to
// the centre of their box (in the view pair of their 3D box, unzoomed like
// the handles); every other object is stretched.
void StretchForCommand(DesignObject* object, const TransformRecord* record)
{
    if (object->kind == kKindTextBox || object->kind == kKindValueDimension) {
        int u = 0, v = 0;
        if (CurrentViewPair(&u, &v)) {
            float cu = BoxMiddle(object, u);
            float cv = BoxMiddle(object, v);
            float nu = cu, nv = cv;
            StretchPoint(record->handleStart[u], record->handleStart[v], record->handleNow[u],
                         record->handleNow[v], &nu, &nv, record->centre[u], record->centre[v]);
            TransformRecord move = {};
            move.move[u] = nu - cu;
            move.move[v] = nv - cv;
            MoveSelectedSegments(object, &move);
        }
    } else {
        ResizeByHandle(object, record);
    }
    gModelHooks.rebuildByKind(object, false);
}

// A plant that grew by `years`: its size at the new age, and the plan area
// it covers, widened for the growth, repainted.
void GrowPlant(DesignObject* plant, float years)
{
    plant->plantAge += years;
    if (!(plant->plantAge >= 1.0f)) plant->plantAge = 1.0f;
    float width = 0.0f, height = 0.0f;
    ComputePlantSizeAtAge(plant, &width, &height, 1);
    if (!gPlanWindow) return;
    int margin = (int)(width * 1.15f + 0.5f) - (int)width + 5;
    const float* box = plant->viewBox;
    POINT corners[2] = {
        { (LONG)box[kBoxLeft] - margin, (LONG)box[kBoxTop] - margin },
        { (LONG)box[kBoxRight] + margin, (LONG)box[kBoxBottom] + margin },
    };
    HDC dc = GetDC(gPlanWindow);
    if (dc) {
        LPtoDP(dc, corners, 2);
        ReleaseDC(gPlanWindow, dc);
    }
    RECT area = { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
    InvalidateRect(gPlanWindow, &area, FALSE);
}

// ---- elevations ---------------------------------------------------------------

// The base elevation of the first point of every span whose two points are
// selected (on a closed wall also the closing span) is set to, or with `add`
// raised by, `value`; the wall's elevation becomes the least base
// elevation of its span starts.
void ApplyWallSpanElevation(DesignObject* wall, float value, bool add)
{
    if (IsWholeWallSelected(wall)) wall->elevation = add ? wall->elevation + value : value;
    ObjectSegment* last = nullptr;
    for (ObjectSegment* s = wall->firstSegment; s; s = s->next) {
        if (s->next && s->selected && s->next->selected)
            s->baseElevation = add ? s->baseElevation + value : value;
        last = s;
    }
    ObjectSegment* first = wall->firstSegment;
    if (wall->closed && last && last != first && last->selected && first->selected)
        last->baseElevation = add ? last->baseElevation + value : value;

    float least = kNoBaseElevation;
    bool counted = false;
    for (ObjectSegment* s = wall->firstSegment; s; s = s->next) {
        if (!s->next && !wall->closed) break;
        if (s->baseElevation < least) least = s->baseElevation;
        counted = true;
    }
    if (counted) wall->elevation = least;
}

// The 3D surfaces of an object whose elevation changed (a group's members).
void RefreshElevated(DesignObject* object)
{
    if (object->kind == kKindGroup) {
        for (DesignObject* child = object->firstChild; child; child = child->next)
            gModelHooks.refreshObject3D(child);
    } else {
        gModelHooks.refreshObject3D(object);
    }
}

// 5324: the outermost owner takes gElevationValue (feet) as its elevation; a
// wall only where its points are selected, with the attachments that are
// selected on their own.
void SetElevationForCommand(DesignObject* object)
{
    DesignObject* outer = FindOutermostOwner(object);
    const DesignSettings* settings = CurrentDesignSettings();
    float elevation = gElevationValue * 12.0f;
    bool refit = false;
    if (outer->kind != kKindWall) {
        outer->elevation = elevation;
    } else {
        ApplyWallSpanElevation(outer, elevation, false);
        for (DesignObject* child = outer->firstChild; child; child = child->next) {
            int kind = child->kind;
            if (kind != kKindDoor && kind != kKindWindow && kind != kKindTubShowerSpa
                && kind != kKindWallHungComponent)
                continue;
            if (!child->kindData || !HasSelectedSegment(child) || !AreAllSegmentsSelected(child))
                continue;
            DoorWindowType* placement = (DoorWindowType*)child->kindData;
            bool spanSelected = placement->startSegment && placement->endSegment
                && placement->startSegment->selected && placement->endSegment->selected;
            if (spanSelected) continue;
            placement->elevation = DesignToPageLength(elevation, settings, 0);
            refit = true;
        }
    }
    outer->floatAboveTopography = 0;
    if (refit) {
        gModelHooks.rebuildWall(outer);
        gModelHooks.fitWallAttachments(outer);
    }
    RefreshElevated(outer);
}

// The floor next to the working floor in the direction of the code, and the
// elevation shift of moving there; null when there is none.
FloorLayer* AdjacentFloor(int32_t code, float* shift)
{
    if (!gCurrentDesign || !gCurrentDesign->settings) return nullptr;
    FloorLayer* working = gCurrentDesign->workingFloor;
    if (!working) return nullptr;
    if (code == kCmdMoveToFloorBelow || code == kCmdCopyToFloorBelow) {
        FloorLayer* target = working->prev;
        if (target) *shift = -target->height;
        return target;
    }
    if (code == kCmdMoveToFloorAbove || code == kCmdCopyToFloorAbove) {
        *shift = working->height;
        return working->next;
    }
    return nullptr;
}

// ---- the dispatcher of all objects -----------------------------------------------

// Carries the code out on the object alone; false when the object was freed.
bool RunObjectCommand(DesignObject* object, int32_t code, intptr_t value, bool* changed)
{
    int kind = object->kind;
    DesignSettings* settings = (DesignSettings*)value;
    TransformRecord* record = (TransformRecord*)value;
    if (IsSkippedByCode(object, code)) return true;

    switch (code) {
    case kCmdDelete:
    case kCmdClear: {
        if (!IsPlacementKind(kind) || !HasSelectedSegment(object) || HasPinnedSegment(object))
            return true;
        DesignObject* host = object->owner;
        if (code == kCmdDelete) FreeDesignObject(object);
        else DeleteDesignObject(object);
        if (host) {
            if (host->kind == kKindDeck) gModelHooks.rebuildDeck(host);
            gModelHooks.refreshObject3D(host);
        }
        return false;
    }
    case kCmdDimensionFont: {
        if (!value || !HasValueRecord(object)) return true;
        DimensionValueRecord* target = nullptr;
        if (kind == kKindValueDimension) {
            target = (DimensionValueRecord*)object->kindData;
        } else if (kind == kKindDimension) {
            DesignObject* label = ((DimensionValueRecord*)object->kindData)->associated;
            if (label && label != object && HasValueRecord(label))
                target = (DimensionValueRecord*)label->kindData;
        }
        if (!target) return true;
        memcpy(&target->font, (const LOGFONTA*)value, sizeof(LOGFONTA));
        *changed = true;
        return true;
    }
    case kObjCountGroups:
        if (kind == kKindGroup && !gTooManyGroups && ++gGroupCounter > kMostGroups)
            gTooManyGroups = 1;
        return true;
    case kCmdSnapSelectionToGrid: {
        DesignSettings* current = CurrentDesignSettings();
        if (!current) return true;
        for (ObjectSegment* s = object->firstSegment; s; s = s->next)
            SnapToGrid(current, &s->point[0], &s->point[1], &s->point[2]);
        gModelHooks.rebuildByKind(object, false);
        *changed = true;
        return true;
    }
    case kCmdForegroundColour:
        if (settings) ApplyColour(object, settings->foregroundColor, false);
        return true;
    case kCmdFillColour:
        if (settings) ApplyColour(object, settings->shapeFillColor, true);
        return true;
    case kCmdMirrorSelectionHorizontal:
    case kCmdMirrorSelectionVertical:
        MirrorSelectedSegments(object, code == kCmdMirrorSelectionHorizontal ? 1 : 0);
        *changed = true;
        return true;
    case kCmdNudgeUp:
    case kCmdNudgeDown:
    case kCmdNudgeLeft:
    case kCmdNudgeRight:
        if (!settings) return true;
        NudgeForCommand(object, code, settings);
        *changed = true;
        return true;
    case kCmdSmoothSelection:
        SmoothObjectOutline(object);
        *changed = true;
        return true;
    case kCmdStraightenSelection:
        ClearOutlineTangents(object);
        *changed = true;
        return true;
    case kCmdShapeLineStyle:
        if (settings && IsCadLineShape(object)) object->lineStyle = settings->shapeLineStyle;
        return true;
    case kCmdShapeLineWidth:
        ResetShapeLineWidth(object);
        return true;
    case kCmdMaterialSideA:
    case kCmdMaterialSideB:
        for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
            if (code == kCmdMaterialSideA) s->materialA = (MaterialCode)value;
            else s->materialB = (MaterialCode)value;
        }
        return true;
    case kCmdPlanarTexture:
        ComputePlanarTextureCoords(object);
        return true;
    case kCmdPathTexture:
        ComputePathTextureCoords(object);
        return true;
    case kCmdSmoothPath:
    case kCmdStraightenPath: {
        bool path = kind == kKindPropertyLine || kind == kKindEdging
            || kind == kKindGroundFillRegion || kind == kKindGroundFill
            || kind == kKindStaircase || kind == kKindRailing;
        if (code == kCmdSmoothPath) SmoothIfPathKind(object);
        else StraightenIfPathKind(object);
        if (!path) return true;
        if (kind == kKindEdging || kind == kKindStaircase || kind == kKindRailing)
            gModelHooks.rebuildByKind(object, false);
        *changed = true;
        return true;
    }
    case kCmdPlantSize:
        if (kind == kKindPlant) ResizePlantToAge(object);
        return true;
    case kCmdPlantingAge:
        if (kind != kKindPlant) return true;
        object->fillPattern = (int16_t)value;
        ResizePlantToAge(object);
        return true;
    case kCmdPlantGrowth:
        if (kind == kKindPlant) GrowPlant(object, (float)value);
        return true;
    case kCmdMoveEntirePlan:
    case kObjMoveSelection:
        if (!record) return true;
        if (code == kCmdMoveEntirePlan) MoveAllSegments(object, record);
        else MoveSelectedSegments(object, record);
        gModelHooks.rebuildByKind(object, true);
        return true;
    case kCmdRotateEntirePlan:
    case kObjRotateSelection:
        if (record) RotateForCommand(object, record, code == kCmdRotateEntirePlan);
        return true;
    case kCmdMirrorPlanHorizontal:
    case kCmdMirrorPlanVertical:
        MirrorForCommand(object, code);
        return true;
    case kObjResizeSelection:
        if (!record) return true;
        ResizeSelectedSegments(object, record);
        if (kind == kKindText145) gModelHooks.enforceMinimumBoxSize(object);
        else gModelHooks.rebuildByKind(object, false);
        return true;
    case kObjStretchByHandle:
        if (record && kind != kKindPlant) StretchForCommand(object, record);
        return true;
    case kObjExtrude:
        if (value && object->contourCount == 1) ExtrudeOutline(object, ((const float*)value)[16]);
        return true;
    case kObjRevolve:
        if (!value || object->contourCount != 1) return true;
        MessageBeep(MB_OK);
        RevolveOutline(object, (RevolveRecord*)value);
        return true;
    case kObjFillPattern:
        SetShapeFillPattern(object, (int16_t)value);
        return true;
    case kObjSelect:
        SetObjectSelected(object, 1, 1);
        return true;
    case kObjDimensionValue1:
    case kObjDimensionValue2:
    case kObjDimensionValue3: {
        if (kind != kKindValueDimension || !object->kindData) return true;
        DimensionValueRecord* values = (DimensionValueRecord*)object->kindData;
        if (code == kObjDimensionValue1) values->value1 = (int16_t)value;
        else if (code == kObjDimensionValue2) values->value2 = (int16_t)value;
        else values->value3 = (uint8_t)value;
        *changed = true;
        return true;
    }
    case kObjMergeStyle:
        if (settings) MergeObjectStyle(1, &settings->drawingStyle, object);
        return true;
    case kObjMergeElevation:
        if (settings) MergeObjectElevation(&settings->selectionElevation, object);
        return true;
    default:
        if (code >= kCmdLineWeightFirst && code <= kCmdLineWeightLast && kind >= kKindFirstDimension
            && kind <= kKindLastDimension)
            gModelHooks.setObjectLineWeight(object, code);
        return true;
    }
}

// The object, then each of its children; false when the object was freed.
bool ApplyToObjectAndChildren(DesignObject* object, uint8_t selectedOnly, int32_t code,
                              intptr_t value)
{
    bool changed = false;
    if (!RunObjectCommand(object, code, value, &changed)) return false;
    if (changed) UpdateObjectBounds(object);
    DesignObject* child = object->firstChild;
    while (child) {
        DesignObject* next = child->next;
        ApplyToObjectAndChildren(child, selectedOnly, code, value);
        // A rebuild may have dropped the next member; the walk ends there.
        if (next && !IsChildOf(object, next)) break;
        child = next;
    }
    return true;
}

bool PassesSelectionFilter(const DesignObject* object, int32_t code)
{
    if (code == kCmdSetElevation || code == kObjMergeElevation) return IsAnyPartSelected(object);
    return IsAnySegmentSelected(object);
}

// ---- the dispatcher of the selection -----------------------------------------------

// 5006, 5008 and 5138: copies of the object, each rebuilt with its 3D.
void DuplicateForCommand(DesignObject* object, int32_t code, const DesignSettings* settings)
{
    if (!object->floor) return;
    float offset[2] = { 0.0f, 0.0f };
    int32_t copies = 1;
    if (code == kDuplicateCopy) {
        if (!settings) return;
        offset[0] = DesignToPageLength(settings->duplicateOffsetX, settings, 0);
        offset[1] = DesignToPageLength(settings->duplicateOffsetY, settings, 0);
        copies = settings->duplicateCount;
    }
    DesignObject* last = object;
    for (int32_t i = 0; i < copies; i++) {
        DesignObject* copy = DuplicateObject(last, nullptr, nullptr, offset, 1, code);
        if (!copy) break;
        if (code != kDuplicateCopy) DeselectObject(copy, 0);
        gModelHooks.rebuildByKind(copy, false);
        FinishGroup(copy);
        last = copy;
    }
}

// 5025: the object joins the group being built, made on its floor when
// there is none yet.
void GroupForCommand(DesignObject* object)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!object->floor || !settings) return;
    if (!gPendingGroup) {
        const uint16_t pen[3] = { 0xFFFF, 0xFFFF, 0xFFFF };
        const uint16_t fill[3] = { 0, 0, 0 };
        DesignObject* group = CreateDesignObject(kKindGroup, 0, 0, pen, fill, 0.0f, 6, 0,
                                                 nullptr, nullptr, nullptr, nullptr,
                                                 object->floor, nullptr);
        if (!group) return;
        group->planMask = settings->workingPlans;
        AddObjectToLayer(group, object->floor);
        gPendingGroup = group;
    }
    AddToPendingGroup(object);
    UpdateObjectBoundsEx(gPendingGroup, 0, 1);
}

// 5170, 5171: a selected copy on the floor above or below; the object itself
// stays and is deselected.
void CopyToAdjacentFloor(DesignObject* object, int32_t code)
{
    float shift = 0.0f;
    if (!object->floor || !AdjacentFloor(code, &shift)) return;
    const float noOffset[2] = { 0.0f, 0.0f };
    DesignObject* copy = DuplicateObject(object, nullptr, nullptr, noOffset, 1, kDuplicateCopy);
    if (!copy) return;
    gModelHooks.rebuildByKind(copy, true);
    DeselectObject(object, 0);
    SelectWholeObject(copy);
    MoveToAdjacentFloor(copy, code);
    // The copy ends selected on its new floor, ready for the next edit.
    SelectWholeObject(copy);
    gModelHooks.refreshObject3D(copy);
    FinishGroup(copy);
}

// 5105 and 5106: the object moves to the end of the last shown layer or the
// head of the first shown one.
void RestackObject(DesignObject* object, bool front)
{
    if (!gCurrentDesign) return;
    FloorLayer* target = nullptr;
    for (FloorLayer* layer = gCurrentDesign->firstLayer; layer; layer = layer->next) {
        if (!layer->shown) continue;
        target = layer;
        if (!front) break;
    }
    if (!target) return;
    if (front) {
        MoveObjectToLayer(object, target);
    } else {
        UnlinkObject(object);
        object->prev = nullptr;
        object->next = target->firstObject;
        if (target->firstObject) target->firstObject->prev = object;
        target->firstObject = object;
        SetObjectLayerRecursive(object, target);
    }
    DeselectObject(object, 1);
}

// 5326: walls and cabinets stand on their floor; everything else follows
// the terrain.
void FloatAboveTopography(DesignObject* object)
{
    if (object->kind == kKindWall
        || (object->kind == kKindGroup && object->subkind == kSubkindCabinetGroup)) {
        object->floatAboveTopography = 0;
        gCannotFloat = 1;
    } else {
        object->floatAboveTopography = 1;
    }
    gModelHooks.refreshObject3D(object);
}

// A command walks many objects and fits each wall it rebuilds: the working
// floor's wall dimensions are measured once, when the walk ends, instead of
// once per wall (a walk of the floor each).
class WallMeasurePass {
public:
    WallMeasurePass() { gModelHooks.beginWallMeasurePass(); }
    ~WallMeasurePass() { gModelHooks.endWallMeasurePass(true); }
    WallMeasurePass(const WallMeasurePass&) = delete;
    WallMeasurePass& operator=(const WallMeasurePass&) = delete;
};

}  // namespace

// ---- walks --------------------------------------------------------------------

void ApplyCommandToAllObjects(FloorLayer* firstLayer, uint8_t selectedOnly, int32_t code,
                              intptr_t value)
{
    WallMeasurePass pass;
    for (FloorLayer* layer = firstLayer; layer; layer = layer->next)
        ApplyCommandToFloorObjects(layer, selectedOnly, code, value);
}

void ApplyCommandToFloorObjects(FloorLayer* layer, uint8_t selectedOnly, int32_t code,
                                intptr_t value)
{
    WallMeasurePass pass;
    if (!layer || !layer->shown) return;
    DesignObject* object = layer->firstObject;
    while (object) {
        DesignObject* next = object->next;
        if (!selectedOnly || PassesSelectionFilter(object, code)) {
            if (code == kObjCountGroups) gGroupCounter = 0;
            int16_t kind = object->kind;
            bool exists = ApplyToObjectAndChildren(object, selectedOnly, code, value);
            if (exists && code != kObjCountGroups && kind == kKindGroup) FinishGroup(object);
        }
        object = next;
    }
}

void ApplyCommandToObject(DesignObject* object, uint8_t selectedOnly, int32_t code,
                          intptr_t value)
{
    if (!object) return;
    WallMeasurePass pass;
    ApplyToObjectAndChildren(object, selectedOnly, code, value);
}

void ApplyCommandToSelection(FloorLayer* firstLayer, int32_t code, intptr_t value)
{
    WallMeasurePass pass;
    for (FloorLayer* layer = firstLayer; layer; layer = layer->next)
        ApplyCommandToFloorSelection(layer, code, value);
}

void ApplyCommandToFloorSelection(FloorLayer* layer, int32_t code, intptr_t value)
{
    WallMeasurePass pass;
    if (!layer || !layer->shown) return;
    DesignObject* object = layer->firstObject;
    while (object) {
        DesignObject* next = object->next;
        if (PassesSelectionFilter(object, code)) ApplyCommandToSelectedObject(object, code, value);
        object = next;
    }
}

void ApplyCommandToSelectedObject(DesignObject* object, int32_t code, intptr_t value)
{
    if (!object) return;
    DesignSettings* settings = (DesignSettings*)value;
    switch (code) {
    case kCmdDelete:
        if (!HasPinnedSegment(object)) FreeDesignObject(object);
        return;
    case kCmdClear:
        if (!HasPinnedSegment(object)) DeleteDesignObject(object);
        return;
    case kObjCountSelected:
        gSelectionCounter++;
        return;
    case kDuplicateCopy:
    case kDuplicateMirrorHorizontal:
    case kDuplicateMirrorVertical:
        DuplicateForCommand(object, code, settings);
        FinishGroup(object);
        return;
    case kCmdGroup:
        GroupForCommand(object);
        FinishGroup(object);
        return;
    case kCmdUngroup:
        Ungroup(object);
        return;
    case kCmdBringToFront:
    case kCmdSendToBack:
        RestackObject(object, code == kCmdBringToFront);
        return;
    case kCmdMoveToFloorAbove:
    case kCmdMoveToFloorBelow:
        MoveToAdjacentFloor(object, code);
        gModelHooks.refreshObject3D(object);
        FinishGroup(object);
        return;
    case kCmdCopyToFloorAbove:
    case kCmdCopyToFloorBelow:
        CopyToAdjacentFloor(object, code);
        FinishGroup(object);
        return;
    case kCmdSetElevation:
        SetElevationForCommand(object);
        return;
    case kCmdFloatAboveTopography:
        FloatAboveTopography(object);
        return;
    case kObjMergeElevation:
        if (settings) MergeObjectElevation(&settings->selectionElevation, object);
        return;
    default:
        if (code >= kCmdMoveToPlanFirst && code <= kCmdMoveToPlanLast)
            object->planMask = (PlanMask)1 << (code - kCmdMoveToPlanFirst);
        return;
    }
}

// ---- floors above and below ---------------------------------------------------------

void ShiftElevationToAdjacentFloor(DesignObject* object, int32_t code)
{
    float shift = 0.0f;
    if (!object || !AdjacentFloor(code, &shift)) return;
    DesignObject* outer = FindOutermostOwner(object);
    if (outer->kind == kKindWall) ApplyWallSpanElevation(outer, shift, true);
    else outer->elevation += shift;
    outer->floatAboveTopography = 0;
    RefreshElevated(outer);
}

void MoveToAdjacentFloor(DesignObject* object, int32_t code)
{
    float shift = 0.0f;
    // Without a floor in that direction the object stays where it is.
    FloorLayer* target = object ? AdjacentFloor(code, &shift) : nullptr;
    if (!target) return;
    ShiftElevationToAdjacentFloor(object, code);
    MoveObjectToLayer(object, target);
    DeselectObject(object, 0);
    if (object->kind == kKindWall) {
        gModelHooks.rebuildWall(object);
        gModelHooks.fitWallAttachments(object);
    }
}
