// The ceiling height of one of the three floors, the working floor with the
// shown floors, and the unit system. Lengths are kept in inches whatever the
// units, so a unit change rescales nothing: it changes how lengths are shown
// and read, and the working elevation with the readout that shows it.
#include "dialogs/dialogs.h"

#include "model/model.h"
#include "model/records.h"
#include "plan/plan.h"
#include "resource.h"
#include "ui/ui.h"
#include "view3d/view3d.h"

#include <cstring>

// Runs three modal dialogs: one floor's ceiling height, the working and shown floors, and the unit
// system. Each Show function opens its dialog through RunDialog, and the dialog procedure passes
// its messages with a table of handlers to RunDialogProcedure. Clicks change only variables of
// this file; the Confirm handlers write to the floors or the settings, so a cancelled dialog
// changes neither. The floor number travels in this variable, which has to be set before the
// height dialog opens. After OK in the units dialog the elevation readout is built again.
int16_t gFloorHeightTarget = 0;
int32_t gElevationArrowPosition = 22;
FloorLayer* gFloorHeightLayer = nullptr;

namespace {

// Entries 0 to 2 are floors 1 to 3, so a floor number loses one to index this table and a loop
// index gains one to become a working choice.
const char* const kFloorNames[] = { kFirstFloorName, kSecondFloorName, kThirdFloorName };

// A ceiling is at least a foot and at most 1000 inches high; outside that
// it is set to the usual 8 feet.
const float kLowestCeiling = 12.0f;
const float kHighestCeiling = 1000.0f;

// These two are compared directly with the unitSystem setting. With another value there, neither
// radio button is checked and the value is kept until one is clicked.
const int16_t kUnitSystemEnglish = 3;
const int16_t kUnitSystemMetric = 4;

// The elevation pane's arrow rests at 22 steps; each step away from it is a
// foot or a metre of working elevation.
const int32_t kElevationArrowRest = 22;


// ---- floor height -------------------------------------------------------------

BOOL InitFloorHeight(HWND dialog, DesignSettings*)
{
    // Cleared first, so that a target outside 1..3 cannot leave the layer of an earlier run for
    // ConfirmFloorHeight to write to.
    gFloorHeightLayer = nullptr;
    float height = kDefaultFloorHeight;
    if (gFloorHeightTarget >= 1 && gFloorHeightTarget <= 3) {
        const char* name = kFloorNames[gFloorHeightTarget - 1];
        gFloorHeightLayer = FindFloorLayer(name);
        SetWindowTextA(dialog, name);
        // Without a layer the field shows the default height, and ConfirmFloorHeight then stores
        // nothing.
        if (gFloorHeightLayer) height = gFloorHeightLayer->height;
    }
    WriteFieldLength(dialog, IDC_FLOOR_HEIGHT_FIELD, height, 0);
    return TRUE;
}

void ConfirmFloorHeight(HWND dialog, DesignSettings*)
{
    if (gFloorHeightLayer) {
        float height = ReadFieldLength(dialog, IDC_FLOOR_HEIGHT_FIELD);
        // The sign is turned before the range is checked: -96 becomes 96 and is kept after one
        // message, while -5 becomes 5, falls below 12 and ends as the default after a second
        // message.
        if (height < 0.0f) {
            height = -height;
            ShowValidationMessage("Negative ceiling heights are not allowed.  The negative ceiling "
                                  "height will be converted to positive.");
        }
        if (height < kLowestCeiling || height > kHighestCeiling) {
            height = kDefaultFloorHeight;
            ShowValidationMessage("The ceiling height is not valid.  The ceiling height will be "
                                  "set to a reasonable value.");
        }
        gFloorHeightLayer->height = height;
    }
    ResetPlanViewOffset();
}

// The slots are the initial fill, clicks, OK and other messages; a null slot means this dialog has
// no handler of that sort.
const DialogBehaviour kFloorHeightDialog = { InitFloorHeight, nullptr, ConfirmFloorHeight, nullptr };

// ---- working floor ------------------------------------------------------------

uint8_t gWorkingShown[3];
// Floor number 1..3, or 0 while no floor is editable.
int gWorkingChoice = 0;

BOOL InitWorkingFloor(HWND dialog, DesignSettings*)
{
    gWorkingChoice = 0;
    for (int i = 0; i < 3; i++) {
        // A floor that is not found keeps this 0, so its shown box starts unchecked.
        gWorkingShown[i] = 0;
        const FloorLayer* floor = FindFloorLayer(kFloorNames[i]);
        if (!floor) continue;
        gWorkingShown[i] = floor->shown;
        if (floor->editable) {
            gWorkingChoice = i + 1;
            CheckDlgButton(dialog, IDC_WORKING_FLOOR_FIRST + i, BST_CHECKED);
        }
    }
    for (int i = 0; i < 3; i++)
        CheckDlgButton(dialog, IDC_SHOWN_FLOOR_FIRST + i, gWorkingShown[i] ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

// Keeps the boxes and the radio buttons in step with the pending choice. Choosing a working floor
// does not tick its shown box; ConfirmWorkingFloor turns that floor on by itself.
void ClickWorkingFloor(HWND dialog, int id, DesignSettings*)
{
    if (id >= IDC_SHOWN_FLOOR_FIRST && id < IDC_SHOWN_FLOOR_FIRST + 3) {
        uint8_t& shown = gWorkingShown[id - IDC_SHOWN_FLOOR_FIRST];
        shown = shown ? 0 : 1;
        CheckDlgButton(dialog, id, shown ? BST_CHECKED : BST_UNCHECKED);
    } else if (id >= IDC_WORKING_FLOOR_FIRST && id < IDC_WORKING_FLOOR_FIRST + 3) {
        const int choice = id - IDC_WORKING_FLOOR_FIRST + 1;
        if (choice != gWorkingChoice) {
            CheckRadioInGroup(dialog, id, IDC_WORKING_FLOOR_FIRST, IDC_WORKING_FLOOR_FIRST + 2);
            gWorkingChoice = choice;
        }
    }
}

// Copies the pending choices to the floors that exist and makes at most one of them editable. If
// no existing floor was chosen, working stays null, and the design's working floor and the eye
// height are left as they were.
void ConfirmWorkingFloor(HWND, DesignSettings* settings)
{
    FloorLayer* working = nullptr;
    for (int i = 0; i < 3; i++) {
        FloorLayer* floor = FindFloorLayer(kFloorNames[i]);
        if (!floor) continue;
        floor->shown = gWorkingShown[i];
        if (gWorkingChoice == i + 1) {
            floor->editable = 1;
            floor->shown = 1;   // the floor worked on is always seen
            working = floor;
            if (gCurrentDesign) gCurrentDesign->workingFloor = floor;
        } else {
            ApplySelectionLayer(floor, 2, 0);
            floor->editable = 0;
        }
    }
    // Comes after the loop, so the shown and editable flags of all three floors are settled before
    // the plan's layer is looked up and activated.
    if (gCurrentDesign && CurrentViewMode() == kViewPlan) {
        gCurrentDesign->viewLayer = GetViewLayerForCommand(kViewPlan);
        ActivateViewLayer(gCurrentDesign->viewLayer);
    }
    ResetPlanViewOffset();
    if (working) {
        // The eye goes halfway up the working floor: with a base at 105 inches and a height of 96,
        // it is the page length of 105 plus that of 48.
        gEyeHeight = DesignToPageLength(GetFloorBaseHeight(working), settings, 0) +
                     DesignToPageLength(working->height, settings, 0) / 2.0f;
        if (settings->cameraMode == 1) NotifyViewChanged(0.0f, 0.0f, 0.0f);
    }
}

const DialogBehaviour kWorkingFloorDialog = { InitWorkingFloor, ClickWorkingFloor,
                                              ConfirmWorkingFloor, nullptr };

// ---- unit of measure ----------------------------------------------------------

int16_t gUnitChoice = kUnitSystemEnglish;

BOOL InitUnitOfMeasure(HWND dialog, DesignSettings* settings)
{
    gUnitChoice = settings->unitSystem;
    if (gUnitChoice == kUnitSystemEnglish || gUnitChoice == kUnitSystemMetric)
        CheckDlgButton(dialog, gUnitChoice == kUnitSystemEnglish ? IDC_UNIT_ENGLISH : IDC_UNIT_METRIC,
                       BST_CHECKED);
    return TRUE;
}

void ClickUnitOfMeasure(HWND dialog, int id, DesignSettings*)
{
    if (id != IDC_UNIT_ENGLISH && id != IDC_UNIT_METRIC) return;
    const int16_t choice = id == IDC_UNIT_ENGLISH ? kUnitSystemEnglish : kUnitSystemMetric;
    if (choice == gUnitChoice) return;
    CheckRadioInGroup(dialog, id, IDC_UNIT_ENGLISH, IDC_UNIT_METRIC);
    gUnitChoice = choice;
}

// Compares with the old unit system, so the setting itself is written last. The arrow's steps are
// kept and only their size changes: at position 19 the arrow is 3 steps from rest, which is 36
// inches in English units and about 118 inches in metric.
void ConfirmUnitOfMeasure(HWND, DesignSettings* settings)
{
    if (gUnitChoice != settings->unitSystem) {
        const float arrow = (float)(kElevationArrowRest - gElevationArrowPosition);
        if (gUnitChoice == kUnitSystemMetric) {
            settings->workingElevation = MetresToInches(arrow);
            // The readout's value is in feet here as well, hence the division by 12; 3 metres give
            // about 9.84.
            gElevationValue = MetresToInches(arrow) / 12.0f;
        } else {
            settings->workingElevation = arrow * 12.0f;
            gElevationValue = arrow;
        }
    }
    settings->unitSystem = gUnitChoice;
}

// What follows OK once the dialog has closed: the readout merged afresh
// from the selection, the select tool, and the panes that show lengths.
void RefreshAfterUnitChange(DesignSettings* settings)
{
    // The record is first filled from the settings and then merged with the selection, so the
    // order matters: filling it second would overwrite what the objects put in.
    FillElevationFromSettings(settings, &settings->selectionElevation);
    if (gCurrentDesign)
        ApplyCommandToSelection(gCurrentDesign->firstLayer, kObjMergeElevation, (intptr_t)settings);
    // A copy is shown, so the display works on its own record and not on the one in the settings.
    MergedElevation record = settings->selectionElevation;
    ShowMergedElevation(&record);
    gFrameHooks.applyToolCursor(1);
    gDialogHooks.refreshUnitPanes();
}

const DialogBehaviour kUnitOfMeasureDialog = { InitUnitOfMeasure, ClickUnitOfMeasure,
                                               ConfirmUnitOfMeasure, nullptr };

}  // namespace

INT_PTR CALLBACK FloorHeightDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kFloorHeightDialog, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK WorkingFloorDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kWorkingFloorDialog, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK UnitOfMeasureDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kUnitOfMeasureDialog, dialog, message, wParam, lParam);
}

int ShowFloorHeightDialog(DesignSettings* settings, int floor)
{
    if (!settings) return 0;
    // Set before the dialog runs, because InitFloorHeight picks the layer from it.
    gFloorHeightTarget = (int16_t)floor;
    return RunDialog(IDD_FLOOR_HEIGHT, FloorHeightDlgProc) == IDOK ? 1 : 0;
}

int ShowWorkingFloorDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    return RunDialog(IDD_WORKING_FLOOR, WorkingFloorDlgProc) == IDOK ? 1 : 0;
}

int ShowUnitOfMeasureDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    const int id = gIllustratedDialogs ? IDD_UNIT_ILLUSTRATED : IDD_UNIT_OF_MEASURE;
    if (RunDialog(id, UnitOfMeasureDlgProc) != IDOK) return 0;
    // Runs on each OK, even when the same units were confirmed.
    RefreshAfterUnitChange(settings);
    return 1;
}
