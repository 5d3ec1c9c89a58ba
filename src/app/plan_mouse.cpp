// What one mouse press on the plan surface does before any tool sees it:
// the 3D camera marker, the layout boxes of the sheet and the design objects
// get the first chance at the press (selection, the properties of a
// double-clicked object, the context menu of a right-clicked one); only a
// press that none of them consumed goes to the active tool's gesture.
// Afterwards the readouts, the elevation pane and the pattern strip follow
// the selection.
#include "app/app.h"
#include "input/input.h"
#include "layout/layout.h"
#include "model/model.h"
#include "panes/panes.h"
#include "plan/plan.h"

#include <cstdlib>

namespace {

const SelectionMode kSelect = 1;
const SelectionMode kDeselect = 2;
const SelectionMode kToggle = 3;

const int16_t kToolSelectObjects = 200;
const int16_t kToolResizeSegment = 201;
const int16_t kToolRotate = 202;

// The pattern strip follows the style of the selection in this tool group.
const int16_t kPatternToolGroup = 8;

const float kEmptyMinimum = 32000.0f;
const float kEmptyMaximum = -32000.0f;
const float kMeasuredMinimum = 30000.0f;
const float kMeasuredMaximum = -30000.0f;

// One press, from the router to the exit.
struct PlanPress {
    HDC dc;
    HWND window;
    int x, y;
    UINT message;
    DesignDocument* design;
    DesignSettings* settings;
    HitRecord* hit;               // null when it could not be allocated
    int16_t shiftState;
    bool shift;
    SelectionMode mode;
    bool runGesture = true;
    bool keepToolCheck = true;
    bool onLayoutBox = false;
};

bool IsDoubleClick(UINT message)
{
    return message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK;
}

bool IsLayoutBoxTool(int16_t tool)
{
    return tool >= 8000 && tool <= 8002;
}

void DeselectAll(PlanPress& p)
{
    ApplySelectionAllLayers(p.design->firstLayer, kDeselect, 1);
}

bool HitTest(PlanPress& p, uint8_t selectedOnly, const int16_t* kinds, int count)
{
    if (!p.hit) return false;
    p.hit->hit = HitTestAllLayers(p.design->firstLayer, p.hit, selectedOnly, kinds, count);
    return p.hit->hit != 0;
}

// The end of a press that handled everything itself.
void Exit(PlanPress& p)
{
    free(p.hit);
    p.hit = nullptr;
    if (gPlanCaptured) {
        gPlanCaptured = 0;
        ReleaseCapture();
    }
}

// What the press does on the layout boxes. True when it is done with the
// press (the exit follows); false when it goes on to the objects, or to the
// tail with run-gesture cleared or set as the box asks.
enum class BoxOutcome { Exit, Objects, Tail };

BoxOutcome PressLayoutBoxes(PlanPress& p)
{
    if (IsLayoutBoxTool(gCurrentTool)) ApplyLayoutBoxCommand(kLayoutBoxesDeselect, p.settings);
    int selectedBefore = 0;
    HitRecord* hit = p.hit;
    HitRecord scratch = {};
    if (!hit) {
        scratch.x = p.x;
        scratch.y = p.y;
        scratch.callerValue = p.shiftState;
        hit = &scratch;
    }
    const bool onBox = SelectLayoutBoxAtPoint(hit, &selectedBefore) != 0;
    p.onLayoutBox = onBox;
    if (onBox && selectedBefore == 1) {
        hit->hit = 0;
        if (p.shift) {
            DeselectLayoutBoxAtPoint(hit, p.message, p.settings);
        } else {
            DeselectAll(p);
            if (IsDoubleClick(p.message) || p.message == WM_RBUTTONDOWN) {
                ShowLayoutBoxMenu(hit, p.message, p.settings);
                return BoxOutcome::Exit;
            }
            hit->hit = 0;
            return BoxOutcome::Tail;
        }
    } else if (onBox) {
        if (!p.shift) {
            ApplyLayoutBoxCommand(kLayoutBoxesDeselect, p.settings);
            DeselectAll(p);
        }
        PickLayoutBoxAtPoint(hit);
        InvalidatePlanView();
        return BoxOutcome::Exit;
    } else if (!p.shift) {
        ApplyLayoutBoxCommand(kLayoutBoxesDeselect, p.settings);
    }
    InvalidatePlanView();
    return BoxOutcome::Objects;
}

// The extras of a point or edge hit by the kind of the hit object.
void SelectHitExtras(PlanPress& p, DesignObject* object, bool pointHit)
{
    if (!object) return;
    if (p.mode == kSelect && object->kind == kKindPlant) ShowPlantInLibrary(object);
    switch (object->kind) {
    case kKindTubShowerSpa:
    case kKindText:
    case kKindText145:
        SetObjectSelected(object, p.mode, 1);
        break;
    case kKindFreehandRoof:
        if (p.mode == kSelect && object->firstChild)
            SetObjectSelected(object->firstChild, p.mode, 1);
        break;
    case kKindRoofPiece:
        SetObjectSelected(object, p.mode, 1);
        if (pointHit) DrawRotationHandle(object);
        break;
    default:
        // A CAD shape keeps the selection of its single point.
        break;
    }
}

// Select Objects, Resize Segment and Rotate. True when the press ended at
// the exit (a right press, which opened a menu).
bool PressWithSelectTools(PlanPress& p)
{
    if (!p.design->firstLayer || !p.hit) return false;
    const bool resize = gCurrentTool == kToolResizeSegment;
    // Doors, windows, components and deck steps win over the wall or deck
    // that holds them, and a selected object over an unselected one.
    const int16_t attachments[] = { kKindDoor, kKindWindow, kKindTubShowerSpa, kKindDeckSteps };
    if (!HitTest(p, 0, attachments, 4) && !HitTest(p, 1, nullptr, 0)) HitTest(p, 0, nullptr, 0);
    HitRecord* hit = p.hit;
    if (!hit->hit) {
        if (!p.shift && !resize) {
            DeselectAll(p);
            p.keepToolCheck = false;
        }
        return false;
    }

    if (resize) InvalidatePlanView();
    DesignObject* object = hit->object;
    if (hit->fillHit && object && !resize) {
        const bool anySelected = IsAnySegmentSelected(object);
        if (!p.shift && !anySelected) {
            DeselectAll(p);
            p.keepToolCheck = false;
        }
        if (!anySelected || p.shift) {
            SetObjectSelected(FindOutermostOwner(object), p.mode, 1);
            if (p.mode == kSelect && object->kind == kKindPlant) ShowPlantInLibrary(object);
            p.runGesture = false;
        }
    } else if (hit->pointHit && hit->segmentA) {
        const bool segmentSelected = hit->segmentA->selected != 0;
        if (!p.shift && !segmentSelected) {
            DeselectAll(p);
            p.keepToolCheck = false;
        }
        if (!segmentSelected || p.shift) {
            SelectHitSegment(hit->segmentA, object, p.mode, 1);
            if (!resize) SelectHitExtras(p, object, true);
            p.runGesture = resize;
        }
    } else if (hit->edgeHit && hit->segmentA && hit->segmentB) {
        const bool bothSelected = hit->segmentA->selected && hit->segmentB->selected;
        if (!p.shift && !bothSelected) {
            DeselectAll(p);
            p.keepToolCheck = false;
        }
        if (!bothSelected || p.shift) {
            SelectHitEdge(hit->segmentA, hit->segmentB, object, p.mode, 1);
            if (!resize) SelectHitExtras(p, object, false);
            p.runGesture = resize;
        }
    }

    if (IsDoubleClick(p.message)) {
        if (object) RunDoubleClickAction(object, hit, p.settings);
        p.runGesture = false;
        return false;
    }
    if (p.message == WM_RBUTTONDOWN) {
        if (object) ShowObjectMenu(object, hit, p.settings);
        else ShowPlanMenu();
        return true;
    }
    return false;
}

// A click of a placing tool on an existing attachment selects it instead.
void SelectExistingInstead(PlanPress& p)
{
    ApplyToolCursor(1);
    DeselectAll(p);
    SetObjectSelected(p.hit->object, kSelect, 1);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    p.runGesture = false;
}

bool IsWallMountedTool(int16_t tool)
{
    switch (tool) {
    case 7100: case 7101: case 7103: case 7105: case 7106: case 7107:
    case 7112: case 7113: case 7114: case 7115: case 7116:
    case 7200: case 7201: case 7202: case 7203: case 7204: case 7205: case 7206: case 7207:
    case 7209: case 7210:
    case 7407:
        return true;
    default:
        return false;
    }
}

void PressWithOtherTools(PlanPress& p)
{
    if (!p.design->firstLayer) return;
    const int16_t tool = gCurrentTool;
    const int16_t walls[] = { kKindWall };
    const int16_t openings[] = { kKindDoor, kKindWindow };
    const int16_t components[] = { kKindTubShowerSpa };
    const int16_t fences[] = { kKindFence };
    if (tool == 7055 || tool == 7307 || tool == 7308 || tool == 7803) {
        HitTest(p, 0, walls, 1);
    } else if (tool >= 7056 && tool <= 7058) {
        if (HitTest(p, 0, openings, 2) && p.hit->object) SelectExistingInstead(p);
        else HitTest(p, 0, walls, 1);
    } else if (IsWallMountedTool(tool)) {
        if (HitTest(p, 0, components, 1) && p.hit->object) SelectExistingInstead(p);
        else HitTest(p, 0, walls, 1);
    } else if (tool == 7506) {
        HitTest(p, 0, fences, 1);
    } else {
        DeselectAll(p);
    }
}

void ShowSelectionReadouts(PlanPress& p, float* worldBox)
{
    DesignObject* object = p.hit && p.hit->hit ? p.hit->object : nullptr;
    const bool wall = object && object->kind == kKindWall;
    if (wall) {
        ShowLengthReadout(0.0f);
        EmptyReadoutHook(object);
    }
    for (int i = 0; i < 3; i++) {
        worldBox[i] = kEmptyMinimum;
        worldBox[i + 3] = kEmptyMaximum;
    }
    MeasureAllLayers3DFast(p.design->firstLayer, 1, worldBox, 0);
    bool measured = true;
    for (int i = 0; i < 3; i++)
        if (!(worldBox[i] < kMeasuredMinimum && worldBox[i + 3] > kMeasuredMaximum)) measured = false;
    if (measured) {
        gSelectionSize[0] = PageToDesignLength(worldBox[kWorldMaxX] - worldBox[kWorldMinX], p.settings, 1);
        gSelectionSize[1] = PageToDesignLength(worldBox[kWorldMaxY] - worldBox[kWorldMinY], p.settings, 1);
        gSelectionSize[2] = PageToDesignLength(worldBox[kWorldMaxZ] - worldBox[kWorldMinZ], p.settings, 1);
    } else {
        gSelectionSize[0] = gSelectionSize[1] = gSelectionSize[2] = 0.0f;
    }
    if (!wall) ShowSizeReadout(gSelectionSize[0], gSelectionSize[2], gSelectionSize[1]);
}

void RunGesture(PlanPress& p, const float* viewBox, const float* worldBox)
{
    for (int i = 0; i < 4; i++) gGestureStartViewBox[i] = viewBox[i];
    for (int i = 0; i < 6; i++) gGestureStartWorldBox[i] = worldBox[i];
    const int16_t handleMode = ToolCursorIndex(gCurrentTool);
    p.design->handleMode = handleMode;
    gToolInput.pendingObjectFlag = 0;
    gToolInput.pendingObject = nullptr;
    p.design->toolFlag = 0;
    if (p.hit) {
        gHitRecord = *p.hit;
    } else {
        gHitRecord = HitRecord();
        gHitRecord.x = p.x;
        gHitRecord.y = p.y;
        gHitRecord.callerValue = p.shiftState;
    }
    RunToolGesture(p.dc, p.window, p.x, p.y);
    if (handleMode < 0 || !gToolInput.pendingObjectFlag) ResetToolState();
}

void SyncElevationAndStyle(PlanPress& p)
{
    MergedElevation elevation;
    FillElevationFromSettings(p.settings, &elevation);
    p.settings->selectionElevation = elevation;
    ApplyCommandToSelection(p.design->firstLayer, kObjMergeElevation, (intptr_t)p.settings);
    elevation = p.settings->selectionElevation;
    ShowMergedElevation(&elevation);

    if (gCurrentToolGroup != kPatternToolGroup) return;
    StyleChange style;
    FillStyleChangeFromSettings(p.settings, &style);
    p.settings->drawingStyle = style;
    ApplyCommandToAllObjects(p.design->firstLayer, 1, kObjMergeStyle, (intptr_t)p.settings);
    style = p.settings->drawingStyle;
    RedrawPatternStrip(&style);
}

// Everything a press does after the boxes and objects had their chance.
void Tail(PlanPress& p)
{
    if (!p.design->firstLayer) {
        Exit(p);
        return;
    }
    float worldBox[6];
    ShowSelectionReadouts(p, worldBox);
    float viewBox[4] = { kEmptyMinimum, kEmptyMinimum, kEmptyMaximum, kEmptyMaximum };
    MeasureAllLayersViewFast(p.design->firstLayer, 1, viewBox, 0, 0);

    if (p.runGesture) {
        RunGesture(p, viewBox, worldBox);
    } else if (gPlanCaptured) {
        gPlanCaptured = 0;
        ReleaseCapture();
        if (p.hit && p.hit->object && !p.shift) ShowObjectToolPopup(p.hit);
    }
    SyncElevationAndStyle(p);
    if (p.keepToolCheck) ApplyToolCursor(0);
    free(p.hit);
    p.hit = nullptr;
}

}  // namespace

void HandlePlanMouse(HDC dc, HWND window, int x, int y, UINT message)
{
    if (!window || !dc || !gCurrentDesign || gCurrentTool == -1) return;
    PlanPress p = {};
    p.dc = dc;
    p.window = window;
    p.x = x;
    p.y = y;
    p.message = message;
    p.design = gCurrentDesign;
    p.settings = p.design->settings;
    if (!p.settings) {
        Exit(p);
        return;
    }

    int16_t markerPart = 0;
    if (HitTestCameraMarker(x, y, &markerPart)) {
        DragCameraMarker(dc, window, x, y, markerPart);
        Exit(p);
        return;
    }

    p.shiftState = gCurrentTool == kToolResizeSegment ? 0 : (int16_t)GetAsyncKeyState(VK_SHIFT);
    p.shift = (p.shiftState & 0x8000) != 0;
    p.mode = p.shift ? kToggle : kSelect;
    p.hit = (HitRecord*)calloc(1, sizeof(HitRecord));
    if (p.hit) {
        p.hit->x = x;
        p.hit->y = y;
        p.hit->callerValue = p.shiftState;
    }

    switch (PressLayoutBoxes(p)) {
    case BoxOutcome::Exit:
        Exit(p);
        return;
    case BoxOutcome::Tail:
        Tail(p);
        return;
    case BoxOutcome::Objects:
        break;
    }

    const int16_t tool = gCurrentTool;
    if (tool == kToolSelectObjects || tool == kToolResizeSegment || tool == kToolRotate) {
        if (PressWithSelectTools(p)) {
            Exit(p);
            return;
        }
    } else {
        PressWithOtherTools(p);
    }
    Tail(p);
}
