// Dropping the library's objects, plants and layout templates into the
// plan: the entry captures the mouse at the press, an inverted box follows
// the pointer over the screen, the cursor says whether the point under it
// lies on the lot, and a release on the lot reads the object, makes the
// plant or loads the template there, with one undo step for objects and
// plants. A move over an entry without a drag names its item in the status
// bar.
#include "panes/panes.h"

#include "ui/commands.h"
#include "files/files.h"
#include "input/input.h"
#include "layout/layout.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "plan/plan.h"
#include "ui/ui.h"

#include <climits>
#include <cstring>

uint8_t gPlanDragActive = 0;
uint8_t gReadingLibraryObject = 0;
uint8_t gLayoutTemplateIO = 0;

namespace {

const char kNoDesignForObject[] =
    "Please create a new design, or open an existing design before attempting to place an "
    "object.";

// The feedback box's place on the screen while a drag is under way.
POINT gDropBoxAt = {};

// The plant numbers that Shift and Ctrl turn into their second form.
const int32_t kSecondFormFirst = 7000;
const int32_t kSecondFormLast = 7013;
const int32_t kSecondFormOffset = 461;

// A design coordinate as the lot test takes it: rounded to a 16-bit
// integer, clamped rather than wrapped.
int16_t LotUnit(float value)
{
    const float rounded = value + 0.5f;
    if (!(rounded > (float)SHRT_MIN)) return SHRT_MIN;
    if (rounded >= (float)SHRT_MAX) return SHRT_MAX;
    return (int16_t)rounded;
}

// The lot test of a design point for the plan's view: its left and top
// edges are inside, its right and bottom edges outside.
bool PointOnLot(const DesignSettings* settings, float x, float y, float z)
{
    const float* lot = settings->lotRect;   // top, left, bottom, right
    const float centreY = settings->viewReference[1];
    int16_t left, top, right, bottom, px, py;
    switch (settings->viewKind) {
    case 1:
        left = LotUnit(lot[1]);
        top = LotUnit(lot[0]);
        right = LotUnit(lot[3]);
        bottom = LotUnit(centreY);
        px = LotUnit(x);
        py = LotUnit(y);
        break;
    case 3:
        left = LotUnit(lot[0]);
        top = LotUnit(lot[0]);
        right = LotUnit(lot[2]);
        bottom = LotUnit(centreY);
        px = LotUnit(z);
        py = LotUnit(y);
        break;
    default:
        left = LotUnit(lot[1]);
        top = LotUnit(lot[0]);
        right = LotUnit(lot[3]);
        bottom = LotUnit(lot[2]);
        px = LotUnit(x);
        py = LotUnit(z);
        break;
    }
    return px >= left && px < right && py >= top && py < bottom;
}

// The design point under a screen point of the plan window.
void DesignPointAt(POINT screen, float* x, float* y, float* z)
{
    POINT p = screen;
    ScreenToClient(gPlanWindow, &p);
    if (HDC dc = GetDC(gPlanWindow)) {
        DPtoLP(dc, &p, 1);
        ReleaseDC(gPlanWindow, dc);
    }
    ComputeInputPoint(p.x, p.y, x, y, z, 1, nullptr, 1);
}

bool ScreenPointOnLot(POINT screen, const DesignSettings* settings)
{
    float x = 0, y = 0, z = 0;
    DesignPointAt(screen, &x, &y, &z);
    return PointOnLot(settings, x, y, z);
}

// The design point of a drop: the two coordinates of the view's plane as
// whole numbers, as the lot test takes them; the third as it is.
void DropPointAt(POINT screen, const DesignSettings* settings, float* x, float* y, float* z)
{
    DesignPointAt(screen, x, y, z);
    switch (settings->viewKind) {
    case 1: *x = LotUnit(*x); *y = LotUnit(*y); break;
    case 3: *z = LotUnit(*z); *y = LotUnit(*y); break;
    default: *x = LotUnit(*x); *z = LotUnit(*z); break;
    }
}

void SetProgramCursor(int which)
{
    if (HCURSOR cursor = ProgramCursorHandle(which)) SetCursor(cursor);
}

// The name of the entry's item in the status bar while the mouse is over it.
void ShowDropItemName(const LibraryEntry* entry)
{
    char path[MAX_PATH] = "";
    const char* info = entry->InfoPath;
    int32_t key = entry->Position;
    if (gLibraryMode == kPanePlants) {
        key = entry->Number;
        BuildTextureInfoPath(entry->Number, path, sizeof path);
        info = path[0] ? path : nullptr;
    }
    if (!info) {
        if (gHoveredLibraryItem != -1) ShowStatusHelpText(-1);
        gHoveredLibraryItem = -1;
        return;
    }
    if (key == gHoveredLibraryItem) return;
    gHoveredLibraryItem = key;
    char name[250];
    GetPrivateProfileStringA("Description", gLibraryMode == kPanePlants ? "CommonName" : "ObjectName",
                             "Done", name, sizeof name, info);
    if (strcmp(name, "Done") == 0) name[0] = 0;
    ShowStatusPrompt(name);
}

// The centre of the entry window on the screen.
POINT EntryCentre(HWND entry)
{
    RECT r;
    GetWindowRect(entry, &r);
    return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
}

// The inserted objects' outline flies from the entry to the drop point.
void FlyToDropPoint(HWND entry, POINT drop, FloorLayer* floor)
{
    float view[4];
    SetEmptyViewBox(view);
    MeasureLayerViewFast(floor, 1, view, 0, 0);
    RECT end = { 0, 0, 10, 10 };
    if (view[3] > view[1] && view[2] > view[0]) {
        const float width = view[3] - view[1], height = view[2] - view[0];
        end.right = width > 600.0f ? 600 : (LONG)width;
        end.bottom = height > 600.0f ? 600 : (LONG)height;
    }
    const POINT from = EntryCentre(entry);
    AnimateDragRectangle(from.x, from.y, drop.x, drop.y, &end);
}

// The selected objects of the working floor moved by the drop point: within
// the view's plane first, then along the remaining axis.
void MoveSelectionToPoint(DesignSettings* settings, FloorLayer* floor, float x, float y, float z)
{
    TransformRecord first = {}, second = {};
    int16_t otherView = 2;
    switch (settings->viewKind) {
    case 1:
        first.move[0] = x;
        first.move[1] = y;
        second.move[2] = z;
        otherView = 2;
        break;
    case 3:
        first.move[1] = y;
        first.move[2] = z;
        second.move[0] = x;
        otherView = 2;
        break;
    default:
        first.move[0] = x;
        first.move[2] = z;
        second.move[1] = y;
        otherView = 1;
        break;
    }
    ApplyCommandToFloorObjects(floor, 1, kObjMoveSelection, (intptr_t)&first);
    const int16_t view = settings->viewKind;
    settings->viewKind = otherView;
    ApplyCommandToFloorObjects(floor, 1, kObjMoveSelection, (intptr_t)&second);
    settings->viewKind = view;
}

// Loads the layout template after asking whether it replaces the layout.
void DropLayoutTemplate(const LibraryEntry* entry)
{
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    const int answer = MessageBoxA(gFrameWindow, "Replace current Layout Design?",
                                   "Replace/Append Layout", MB_ICONQUESTION | MB_YESNOCANCEL);
    if (answer != IDYES && answer != IDNO) return;
    // A template that cannot be read leaves the layout as it is: the
    // replacement would otherwise clear the sheet for nothing.
    if (!IsReadableLayoutFile(entry->MainPath)) {
        MessageBeep(MB_OK);
        return;
    }
    const bool replace = answer == IDYES;
    if (replace) SendMessageA(gFrameWindow, WM_COMMAND, kCmdNewSheet, 0);
    gLayoutTemplateIO = 1;
    if (replace) ApplyLayoutBoxCommand(kLayoutBoxesDeselect, nullptr);
    if (gPlanWindow && CurrentDesignSettings()) {
        SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        gTemplateMode = 1;
        const uint8_t loaded = LoadLayoutRecords(entry->MainPath, replace ? 1 : 0);
        gTemplateMode = 0;
        if (!loaded) MessageBeep(MB_OK);
        PushUndoStep("Layout Template Drop");
        InvalidatePlanView();
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    }
    gLayoutTemplateIO = 0;
}

// The entry's object file read into the working floor, its objects
// selected.
void ReadLibraryObject(const LibraryEntry* entry)
{
    gReadingLibraryObject = 1;
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    ReadFormcraftObjectFile(entry->MainPath);
    SetProgramCursor(kCursorFinger);
    gReadingLibraryObject = 0;
}

void InsertAtDropPoint(const LibraryEntry* entry, HWND window, POINT drop,
                       DesignSettings* settings)
{
    DesignDocument* design = gCurrentDesign;
    FloorLayer* floor = design->workingFloor;
    ApplySelectionAllLayers(design->firstLayer, 2, 1);
    float x = 0, y = 0, z = 0;
    DropPointAt(drop, settings, &x, &y, &z);
    const int16_t mode = gLibraryMode;
    if (entry->MainPath || mode == kPanePlants) {
        ApplySelectionAllLayers(design->firstLayer, 2, 1);
        switch (mode) {
        case kPanePlants: {
            int32_t number = entry->Number;
            if ((GetKeyState(VK_SHIFT) & 0x8000) && (GetKeyState(VK_CONTROL) & 0x8000)
                && number >= kSecondFormFirst && number <= kSecondFormLast)
                number += kSecondFormOffset;
            if (DesignObject* plant = CreatePlantObject(floor, 1, number))
                SetObjectSelected(plant, 1, 1);
            FlyToDropPoint(window, drop, floor);
            break;
        }
        case kPaneEmpty:
            SetCursor(LoadCursorA(nullptr, IDC_WAIT));
            ReadTemplateFile(entry->MainPath);
            SetProgramCursor(kCursorFinger);
            FlyToDropPoint(window, drop, floor);
            break;
        case kPaneTemplates:
            DropLayoutTemplate(entry);
            SetProgramCursor(kCursorFinger);
            break;
        default:
            ReadLibraryObject(entry);
            FlyToDropPoint(window, drop, floor);
            SendMessageA(gFrameWindow, WM_COMMAND, kCmdGroupQuiet, 0);
            break;
        }
        // The design may have gone with a command of the frame.
        if (gCurrentDesign != design || !CurrentDesignSettings()) return;
        MoveSelectionToPoint(settings, floor, x, y, z);
        ApplySelectionAllLayers(design->firstLayer, 2, 1);
        InvalidatePlanView();
        if (mode == kPanePlants) PushUndoStep("Insert Plant");
        else if (mode == kPaneObjects) PushUndoStep("Insert Object");
        // The drop's result is on the screen as the drop ends.
        PaintPlanViewNow();
    }
    float box[6];
    SetEmptyBox3D(box);
    MeasureLayer3DFast(floor, 0, box, 0);
    if (box[kWorldMinY] < 30000 && box[kWorldMinX] < 30000 && box[kWorldMinZ] < 30000
        && box[kWorldMaxY] > -30000 && box[kWorldMaxX] > -30000 && box[kWorldMaxZ] > -30000) {
        ShowSizeReadout(PageToDesignLength(box[kWorldMaxY] - box[kWorldMinY], settings, 0),
                        PageToDesignLength(box[kWorldMaxX] - box[kWorldMinX], settings, 0),
                        PageToDesignLength(box[kWorldMaxZ] - box[kWorldMinZ], settings, 0));
        // What was dropped is taken up with the Select tool.
        gFrameHooks.applyToolCursor(1);
    }
}

}  // namespace

void DropLibraryItemInPlan(LibraryEntry* entry, HWND window, UINT message)
{
    if (message == WM_LBUTTONDOWN && !gPlanWindow) {
        ShowMessageBox(kNoDesignForObject, gCaption, MB_TASKMODAL | MB_ICONINFORMATION);
        return;
    }
    DesignSettings* settings = CurrentDesignSettings();
    if (!window || !entry || !gCurrentDesign) return;
    POINT cursor;
    GetCursorPos(&cursor);
    switch (message) {
    case WM_MOUSEMOVE:
        if (!gPlanDragActive) {
            if (gFrameWindow && settings) ShowDropItemName(entry);
            return;
        }
        if (!gFrameWindow) return;
        DrawLibraryFeedbackBox(gDropBoxAt, false);
        gDropBoxAt = cursor;
        DrawLibraryFeedbackBox(gDropBoxAt, false);
        {
            HWND under = WindowFromPoint(cursor);
            if (under == gPlanWindow || under == window) {
                SetProgramCursor(kCursorFinger);
                if (settings && gPlanWindow)
                    SetProgramCursor(ScreenPointOnLot(cursor, settings) ? kCursorFinger
                                                                        : kCursorNoDrag);
            } else {
                SetProgramCursor(kCursorNoDrag);
            }
        }
        return;
    case WM_LBUTTONDOWN:
        gPlanDragActive = 1;
        SetCapture(window);
        if (gFrameWindow) {
            gDropBoxAt = cursor;
            DrawLibraryFeedbackBox(gDropBoxAt, false);
        }
        return;
    case WM_LBUTTONUP: {
        if (!gPlanDragActive || !gFrameWindow) return;
        gPlanDragActive = 0;
        ReleaseCapture();
        DrawLibraryFeedbackBox(gDropBoxAt, false);
        SetProgramCursor(kCursorFinger);
        if (!gPlanWindow || WindowFromPoint(cursor) != gPlanWindow) return;
        if (settings && !ScreenPointOnLot(cursor, settings)) return;
        if (!settings) return;
        InsertAtDropPoint(entry, window, cursor, settings);
        return;
    }
    default: return;
    }
}

void PlaceLibraryItemRepeatedly(LibraryEntry* entry, HWND window)
{
    if (!gPlanWindow) {
        ShowMessageBox(kNoDesignForObject, gCaption, MB_TASKMODAL | MB_ICONINFORMATION);
        return;
    }
    if (!window || !entry || !gFrameWindow || !gCurrentDesign) return;
    SetProgramCursor(kCursorFinger);
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return;
    DesignDocument* design = gCurrentDesign;
    const int16_t mode = gLibraryMode;
    FollowRepeatedClicks(window, &gPlanDragActive, [&](POINT cursor) {
        // A command of the frame may have taken the design away.
        if (gCurrentDesign != design || !CurrentDesignSettings() || !entry->MainPath) return;
        if (WindowFromPoint(cursor) != gPlanWindow || !ScreenPointOnLot(cursor, settings)) return;
        float x = 0, y = 0, z = 0;
        DropPointAt(cursor, settings, &x, &y, &z);
        // Only what this click reads is moved to its point.
        ApplySelectionAllLayers(design->firstLayer, 2, 1);
        if (mode == kPaneEmpty) {
            SetCursor(LoadCursorA(nullptr, IDC_WAIT));
            ReadTemplateFile(entry->MainPath);
            SetProgramCursor(kCursorFinger);
        } else {
            ReadLibraryObject(entry);
            SendMessageA(gFrameWindow, WM_COMMAND, kCmdGroupQuiet, 0);
        }
        if (gCurrentDesign != design || !CurrentDesignSettings()) return;
        MoveSelectionToPoint(settings, design->workingFloor, x, y, z);
        ApplySelectionAllLayers(design->firstLayer, 2, 1);
        InvalidatePlanView();
    });
    if (gCurrentDesign != design || !CurrentDesignSettings()) return;
    ShowSizeReadout(0.0f, 0.0f, 0.0f);
    gFrameHooks.applyToolCursor(1);
    if (mode == kPaneObjects) PushUndoStep("Insert Objects");
}
