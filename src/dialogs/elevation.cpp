// The dialogs that set heights: a custom topography's elevation change, a
// lot slope's descent angle, the elevation of objects (or their floating
// above the terrain), the working elevation of new objects, a vertical
// shift of the selected roofs and a freehand roof section's elevation.
#include "dialogs/dialogs.h"

#include "elements/elements.h"
#include "model/model.h"
#include "model/records.h"
#include "plan/plan.h"
#include "resource.h"
#include "scene/scene.h"
#include "ui/ui.h"

#include <cstdio>

// Runs six small dialogs around one length or angle field, most of them passing values through the
// globals below. A caller fills the global, a Show function runs the dialog, and the caller uses
// the global only after a confirmed result. The slope and roof shift dialogs handle OK in their
// own procedures, ahead of RunDialogProcedure, because one may refuse the value and the other acts
// after closing. EditObjectElevation and EditRoofElevation apply the results to an object and
// refresh its 3D form.
float gElevationDialogValue = 0.0f;
// 1 means floating above the terrain and 0 a fixed elevation; -1 means the choice does not apply
// and disables the check box.
int16_t gElevationFloatFlag = 0;
// Shared by two dialogs with different units: twice a height change for custom topography, degrees
// for a slope. Each Show function loads it first, so no value carries over between them.
float gTopographyValue = 0.0f;
float gFreehandRoofElevation = 96.0f;
int16_t gFreehandRoofKeepsHighest = 0;

namespace {

// Working elevations outside this open interval (inches) are not taken.
const float kWorkingElevationLimit = 1201.0f;
// A roof shift beyond this many page units either way moves nothing.
const float kRoofShiftLimit = 5000.0f;
// The limit itself is accepted: 60 passes and 60.5 is refused.
const float kSteepestDescent = 60.0f;

// The radio choice while the dialog is open, copied to gFreehandRoofKeepsHighest only on
// confirmation so that Cancel changes nothing.
int16_t gRoofKeepsHighestChoice = 0;

// ---- custom topography ------------------------------------------------------------

BOOL InitCustomTopography(HWND dialog, DesignSettings*)
{
    // The object keeps twice the change that the user sees.
    WriteFieldLength(dialog, IDC_ELEVATION_FIELD, gTopographyValue / 2.0f, 1);
    return FALSE;
}

void ConfirmCustomTopography(HWND dialog, DesignSettings*)
{
    // Undoes the halving done for display: a stored 24 shows as 12, and typing 15 stores 30. Both
    // places must use the same factor.
    gTopographyValue = 2.0f * ReadFieldLength(dialog, IDC_ELEVATION_FIELD);
}

const DialogBehaviour kCustomTopography = { InitCustomTopography, nullptr,
                                            ConfirmCustomTopography, nullptr };

// ---- slope topography -------------------------------------------------------------

BOOL InitSlopeTopography(HWND dialog, DesignSettings*)
{
    char text[32];
    snprintf(text, sizeof text, "%0.1f", gTopographyValue);
    SetDlgItemTextA(dialog, IDC_ELEVATION_FIELD, text);
    HWND field = GetDlgItem(dialog, IDC_ELEVATION_FIELD);
    // Selecting from 0 to -1 marks the whole text, so typing replaces it. FALSE is what a
    // WM_INITDIALOG handler returns when it has set the focus itself.
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0, -1);
    return FALSE;
}

// The message of a refused value, the focus left where it was.
void Refuse(const char* text)
{
    // Taken before the message, which moves the focus to its own window. The handle is tested
    // again afterwards because the control could have gone in the meantime.
    HWND focus = GetFocus();
    ShowValidationMessage(text);
    if (focus && IsWindow(focus)) SetFocus(focus);
}

bool ReadDescentAngle(HWND dialog)
{
    const float angle = ReadFieldNumber(dialog, IDC_ELEVATION_FIELD);
    // Written as a negation so that a NaN is refused together with zero and negative angles.
    if (!(angle > 0.0f)) {
        Refuse("The Descent Angle must be greater than 0 degrees.");
        return false;
    }
    if (angle > kSteepestDescent) {
        Refuse("The Descent Angle should not exceed 60 degrees.");
        return false;
    }
    // Reached only by an accepted angle, so a refused one leaves the earlier value in place.
    gTopographyValue = angle;
    return true;
}

// There is no confirm callback: SlopeTopographyDlgProc takes OK before this table is consulted.
const DialogBehaviour kSlopeTopography = { InitSlopeTopography, nullptr, nullptr, nullptr };

// ---- set elevation ------------------------------------------------------------------

void ShowFloatChoice(HWND dialog)
{
    SetCheckBox(dialog, IDC_ELEVATION_FLOAT, gElevationFloatFlag == 1);
    // A floating object follows the terrain, so its elevation cannot be typed until the box is
    // cleared.
    SetFieldDisabled(dialog, IDC_ELEVATION_FIELD, gElevationFloatFlag == 1);
}

BOOL InitSetElevation(HWND dialog, DesignSettings*)
{
    WriteFieldLength(dialog, IDC_ELEVATION_FIELD, gElevationDialogValue, 1);
    // The length field is left enabled here, since walls use this state and still take an
    // elevation.
    if (gElevationFloatFlag == -1) {
        SetFieldDisabled(dialog, IDC_ELEVATION_FLOAT, 1);
    } else {
        SetFieldDisabled(dialog, IDC_ELEVATION_FLOAT, 0);
        ShowFloatChoice(dialog);
    }
    return FALSE;
}

void ClickSetElevation(HWND dialog, int id, DesignSettings*)
{
    if (id != IDC_ELEVATION_FLOAT || gElevationFloatFlag == -1) return;
    // The global changes at once, even if Cancel follows. EditObjectElevation therefore reads it
    // only after OK and loads it anew for each object.
    gElevationFloatFlag = gElevationFloatFlag == 1 ? 0 : 1;
    ShowFloatChoice(dialog);
}

void ConfirmSetElevation(HWND dialog, DesignSettings*)
{
    // Read even while floating: the callers decide what it means.
    gElevationDialogValue = ReadFieldLength(dialog, IDC_ELEVATION_FIELD);
}

const DialogBehaviour kSetElevation = { InitSetElevation, ClickSetElevation, ConfirmSetElevation,
                                        nullptr };

// ---- working elevation --------------------------------------------------------------

BOOL InitWorkingElevation(HWND dialog, DesignSettings* settings)
{
    WriteFieldLength(dialog, IDC_ELEVATION_FIELD, settings->workingElevation, 1);
    return FALSE;
}

void ConfirmWorkingElevation(HWND dialog, DesignSettings* settings)
{
    const float value = ReadFieldLength(dialog, IDC_ELEVATION_FIELD);
    // A value outside the limits, or a NaN, is dropped without a message and the old elevation
    // stays: 1200 is taken, 1201 is not. The dialog still closes as confirmed.
    if (value > -kWorkingElevationLimit && value < kWorkingElevationLimit)
        settings->workingElevation = value;
}

const DialogBehaviour kWorkingElevation = { InitWorkingElevation, nullptr,
                                            ConfirmWorkingElevation, nullptr };

// ---- elevate roof ---------------------------------------------------------------------

BOOL InitElevateRoof(HWND dialog, DesignSettings*)
{
    // The length is a shift from where the roofs are, not an absolute height, so it starts at
    // zero.
    WriteFieldLength(dialog, IDC_ELEVATION_FIELD, 0.0f, 1);
    return FALSE;
}

// The selected roofs of the working floor move along the axis that points
// out of the current view, by the length typed (up for a positive one).
void ElevateSelectedRoofs(DesignSettings* settings, float inches)
{
    DesignDocument* design = gCurrentDesign;
    // Upward is the negative direction of the move, so a typed 12 gives minus its page length. The
    // limits below apply to this converted value.
    const float d = -DesignToPageLength(inches, settings, 0);
    if (design && design->workingFloor && d > -kRoofShiftLimit && d < kRoofShiftLimit) {
        TransformRecord record = {};
        int16_t kind = 0;
        // The move is made as if in another view, whose kind goes with the component of the record
        // that is filled: view 1 uses kind 2 and move[2], view 2 uses kind 1 and move[1], view 3
        // uses kind 2 and move[0]. For other views kind stays 0 and nothing moves.
        switch (settings->viewKind) {
        case 2: kind = 1; record.move[1] = d; break;
        case 1: kind = 2; record.move[2] = d; break;
        case 3: kind = 2; record.move[0] = d; break;
        default: break;
        }
        if (kind) {
            // The move command works on the selection, so everything but roofs is taken out of it
            // first. Those objects are not selected again afterwards.
            for (DesignObject* o = design->workingFloor->firstObject; o; o = o->next)
                if (o->kind != kKindRoof) SetObjectSelected(o, 2, 0);
            const int16_t saved = settings->viewKind;
            // The command must run with the substitute view kind in place; the real one is put
            // back straight after it, before the plan is redrawn.
            settings->viewKind = kind;
            ApplyCommandToFloorObjects(design->workingFloor, 1, kObjMoveSelection,
                                       (intptr_t)&record);
            settings->viewKind = saved;
        }
    }
    InvalidatePlanView();
}

const DialogBehaviour kElevateRoof = { InitElevateRoof, nullptr, nullptr, nullptr };

// ---- freehand roof elevation ----------------------------------------------------------

BOOL InitRoofElevation(HWND dialog, DesignSettings*)
{
    WriteFieldLength(dialog, IDC_ELEVATION_FIELD, gFreehandRoofElevation, 1);
    gRoofKeepsHighestChoice = gFreehandRoofKeepsHighest;
    CheckRadioInGroup(dialog,
                      gRoofKeepsHighestChoice ? IDC_ROOF_ELEVATION_HIGHEST
                                              : IDC_ROOF_ELEVATION_LOWEST,
                      IDC_ROOF_ELEVATION_LOWEST, IDC_ROOF_ELEVATION_HIGHEST);
    return FALSE;
}

void ClickRoofElevation(HWND dialog, int id, DesignSettings*)
{
    // Only a change of choice passes; a click on the radio already chosen ends in the return
    // below.
    if (id == IDC_ROOF_ELEVATION_LOWEST && gRoofKeepsHighestChoice) {
        gRoofKeepsHighestChoice = 0;
    } else if (id == IDC_ROOF_ELEVATION_HIGHEST && !gRoofKeepsHighestChoice) {
        gRoofKeepsHighestChoice = 1;
    } else {
        return;
    }
    CheckRadioInGroup(dialog, id, IDC_ROOF_ELEVATION_LOWEST, IDC_ROOF_ELEVATION_HIGHEST);
}

void ConfirmRoofElevation(HWND dialog, DesignSettings*)
{
    gFreehandRoofElevation = ReadFieldLength(dialog, IDC_ELEVATION_FIELD);
    gFreehandRoofKeepsHighest = gRoofKeepsHighestChoice;
}

const DialogBehaviour kRoofElevation = { InitRoofElevation, ClickRoofElevation,
                                         ConfirmRoofElevation, nullptr };

bool Confirmed(INT_PTR result)
{
    // Any result other than IDOK, including a failure to open the dialog, counts as not confirmed.
    return result == IDOK;
}

}  // namespace

INT_PTR CALLBACK CustomTopographyDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kCustomTopography, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK SlopeTopographyDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!DialogSettings()) return FALSE;
    // OK is handled here: the dialog stays open after a message.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDOK) {
        // A refused angle skips EndDialog but still returns TRUE below, so the click is finished
        // and the user can correct the value.
        if (ReadDescentAngle(dialog)) EndDialog(dialog, IDOK);
        return TRUE;
    }
    return RunDialogProcedure(kSlopeTopography, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK SetElevationDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kSetElevation, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK WorkingElevationDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kWorkingElevation, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK ElevateRoofDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    DesignSettings* settings = DialogSettings();
    if (!settings) return FALSE;
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDOK) {
        // The dialog is gone before the roofs move, so that the plan it
        // covered is drawn afresh.
        const float inches = ReadFieldLength(dialog, IDC_ELEVATION_FIELD);
        // EndDialog only marks the dialog for closing; its modal loop ends after this procedure
        // returns. The roofs have therefore already moved when ShowElevateRoofDialog reports 1.
        EndDialog(dialog, IDOK);
        ElevateSelectedRoofs(settings, inches);
        return TRUE;
    }
    return RunDialogProcedure(kElevateRoof, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK RoofElevationDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kRoofElevation, dialog, message, wParam, lParam);
}

bool ShowCustomTopographyDialog(DesignSettings* settings, float* value)
{
    if (!settings || !value) return false;
    gTopographyValue = *value;
    // On Cancel the caller's value is left untouched, although the global may differ from it.
    if (!Confirmed(RunDialog(IDD_CUSTOM_TOPOGRAPHY, CustomTopographyDlgProc))) return false;
    *value = gTopographyValue;
    return true;
}

bool ShowSlopeTopographyDialog(DesignSettings* settings, float* angle)
{
    if (!settings || !angle) return false;
    gTopographyValue = *angle;
    if (!Confirmed(RunDialog(IDD_SLOPE_TOPOGRAPHY, SlopeTopographyDlgProc))) return false;
    *angle = gTopographyValue;
    return true;
}

int ShowSetElevationDialog()
{
    return Confirmed(RunDialog(IDD_SET_ELEVATION, SetElevationDlgProc)) ? 1 : 0;
}

int ShowWorkingElevationDialog()
{
    return Confirmed(RunDialog(IDD_WORKING_ELEVATION, WorkingElevationDlgProc)) ? 1 : 0;
}

int ShowElevateRoofDialog()
{
    return Confirmed(RunDialog(IDD_ELEVATE_ROOF, ElevateRoofDlgProc)) ? 1 : 0;
}

int ShowRoofElevationDialog()
{
    return Confirmed(RunDialog(IDD_ROOF_ELEVATION, RoofElevationDlgProc)) ? 1 : 0;
}

void EditObjectElevation(DesignObject* object)
{
    if (!object) return;
    // An object inside a group or other owner is raised through its outermost owner, so the whole
    // assembly moves together. A wall is the exception and keeps its own elevation.
    DesignObject* outer = FindOutermostOwner(object);
    if (!outer) return;
    const bool wall = object->kind == kKindWall;
    if (wall) {
        gElevationDialogValue = object->elevation;
        gElevationFloatFlag = -1;
    } else {
        gElevationDialogValue = outer->elevation;
        gElevationFloatFlag = outer->floatAboveTopography ? 1 : 0;
    }
    if (ShowSetElevationDialog()) {
        if (wall) {
            object->elevation = gElevationDialogValue;
        } else if (gElevationFloatFlag == 1) {
            // The typed elevation is ignored while floating, so the stored one is still there when
            // floating is switched off later.
            outer->floatAboveTopography = 1;
        } else {
            outer->elevation = gElevationDialogValue;
            if (gElevationFloatFlag == 0) outer->floatAboveTopography = 0;
        }
    }
    // The surfaces follow whatever the answer.
    if (outer->kind == kKindGroup) {
        // A group is refreshed through its direct members, one by one, rather than as an object
        // itself.
        for (DesignObject* member = outer->firstChild; member; member = member->next)
            RefreshObject3D(member);
    } else {
        RefreshObject3D(outer);
    }
}

void EditRoofElevation(DesignObject* roof, DesignSettings* settings)
{
    if (!roof || !settings || roof->kind != kKindFreehandRoof) return;
    // The globals also hold the values for later use of the dialog, so they are only borrowed for
    // this roof and are restored after either answer.
    const float savedElevation = gFreehandRoofElevation;
    const int16_t savedHighest = gFreehandRoofKeepsHighest;
    gFreehandRoofElevation = roof->elevation;
    // For a freehand roof the facing field carries the lowest or highest choice: nonzero selects
    // the highest radio.
    gFreehandRoofKeepsHighest = roof->facing;
    if (ShowRoofElevationDialog()) {
        roof->elevation = gFreehandRoofElevation;
        roof->facing = gFreehandRoofKeepsHighest;
        // The roof is rebuilt from the new elevation and choice before its 3D form is refreshed;
        // the other order would refresh the old shape.
        RebuildFreehandRoof(roof);
        RefreshObject3D(roof);
    }
    gFreehandRoofElevation = savedElevation;
    gFreehandRoofKeepsHighest = savedHighest;
}
