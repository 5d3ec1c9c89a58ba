// Move and Rotate by typed values, for the selection or the whole plan: each
// fills a transform and hands it to the design's object walk, which moves or
// turns what qualifies and rebuilds it.
#include "dialogs/dialogs.h"

#include "model/model.h"
#include "model/records.h"
#include "resource.h"
#include "ui/ui.h"

#include <cstring>

namespace {

// The object commands of the whole plan: every segment of every object of
// the shown floors.
const int32_t kMoveEntirePlan = 5361;
const int32_t kRotateEntirePlan = 5362;
const double kRadiansPerDegree = 0.017453292519943295;
const float kEmptyBoxLow = 32000.0f, kEmptyBoxHigh = -32000.0f;

FloorLayer* FirstFloor()
{
    return gCurrentDesign ? gCurrentDesign->firstLayer : nullptr;
}

// ---- move -----------------------------------------------------------------------

BOOL InitMove(HWND dialog, DesignSettings*)
{
    CheckRadioInGroup(dialog, IDC_MOVE_CARTESIAN, IDC_MOVE_CARTESIAN, IDC_MOVE_POLAR);
    WriteFieldLength(dialog, IDC_MOVE_FIRST, 0.0f, 1);
    WriteFieldLength(dialog, IDC_MOVE_SECOND, 0.0f, 0);
    SetFocus(GetDlgItem(dialog, IDC_MOVE_FIRST));
    return FALSE;   // the focus is in the first field
}

// Switching between offsets and angle-and-distance clears both values.
void ClickMove(HWND dialog, int id, DesignSettings*)
{
    if (id != IDC_MOVE_CARTESIAN && id != IDC_MOVE_POLAR) return;
    CheckRadioInGroup(dialog, id, IDC_MOVE_CARTESIAN, IDC_MOVE_POLAR);
    if (IsDlgButtonChecked(dialog, IDC_MOVE_CARTESIAN) == BST_CHECKED) {
        SetDlgItemTextA(dialog, IDC_MOVE_FIRST_LABEL, TranslateText("X Axis"));
        SetDlgItemTextA(dialog, IDC_MOVE_SECOND_LABEL, TranslateText("Y Axis"));
        WriteFieldLength(dialog, IDC_MOVE_FIRST, 0.0f, 0);
    } else {
        SetDlgItemTextA(dialog, IDC_MOVE_FIRST_LABEL, TranslateText("Angle"));
        SetDlgItemTextA(dialog, IDC_MOVE_SECOND_LABEL, TranslateText("Distance"));
        WriteFieldAngle(dialog, IDC_MOVE_FIRST, 0.0f, 0, 0);
    }
    WriteFieldLength(dialog, IDC_MOVE_SECOND, 0.0f, 0);
}

// The typed offset as a plan offset: a positive vertical offset moves up
// the plan (toward -z); an angle of 0 moves toward +x, 90 up the plan.
TransformRecord ReadMove(HWND dialog, DesignSettings* settings)
{
    TransformRecord record;
    memset(&record, 0, sizeof record);
    if (IsDlgButtonChecked(dialog, IDC_MOVE_CARTESIAN) == BST_CHECKED) {
        record.move[0] = DesignToPageLength(ReadFieldLength(dialog, IDC_MOVE_FIRST), settings, 0);
        record.move[2] = -DesignToPageLength(ReadFieldLength(dialog, IDC_MOVE_SECOND), settings, 0);
    } else {
        const float angle = ReadFieldAngle(dialog, IDC_MOVE_FIRST, 0);
        const float distance = DesignToPageLength(ReadFieldLength(dialog, IDC_MOVE_SECOND), settings, 0);
        PolarOffset((float)(angle * kRadiansPerDegree), distance, &record.move[0], &record.move[2]);
    }
    return record;
}

void ConfirmMove(HWND dialog, DesignSettings* settings)
{
    TransformRecord record = ReadMove(dialog, settings);
    ApplyCommandToAllObjects(FirstFloor(), 1, kObjMoveSelection, (intptr_t)&record);
}

void ConfirmMovePlan(HWND dialog, DesignSettings* settings)
{
    TransformRecord record = ReadMove(dialog, settings);
    ApplyCommandToAllObjects(FirstFloor(), 0, kMoveEntirePlan, (intptr_t)&record);
    UpdateAllGroupBounds(FirstFloor(), 0, 0, 0);
}

// ---- rotate -----------------------------------------------------------------------

// Each rotate dialog's angle unit: the id of its checked radio.
int16_t gRotateUnit = IDC_ROTATE_DEGREES;
int16_t gRotatePlanUnit = IDC_ROTATE_DEGREES;

// The rotate dialogs open where their templates place them, not centred.
void PlaceAtTemplate(HWND dialog)
{
    HWND owner = GetWindow(dialog, GW_OWNER);
    RECT at = { ROTATE_TEMPLATE_LEFT, ROTATE_TEMPLATE_TOP, 0, 0 };
    MapDialogRect(dialog, &at);
    POINT origin = { at.left, at.top };
    if (owner) ClientToScreen(owner, &origin);
    SetWindowPos(dialog, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void InitRotateWith(HWND dialog, int16_t* unit)
{
    PlaceAtTemplate(dialog);
    *unit = IDC_ROTATE_DEGREES;
    CheckRadioInGroup(dialog, IDC_ROTATE_DEGREES, IDC_ROTATE_DEGREES, IDC_ROTATE_RADIANS);
    WriteFieldAngle(dialog, IDC_ROTATE_ANGLE, 0.0f, 1, 0);
    SetFocus(GetDlgItem(dialog, IDC_ROTATE_ANGLE));
}

void ClickRotateWith(HWND dialog, int id, int16_t* unit)
{
    if (id != IDC_ROTATE_DEGREES && id != IDC_ROTATE_RADIANS) return;
    CheckRadioInGroup(dialog, id, IDC_ROTATE_DEGREES, IDC_ROTATE_RADIANS);
    *unit = (int16_t)id;
    WriteFieldAngle(dialog, IDC_ROTATE_ANGLE, 0.0f, 0, id == IDC_ROTATE_RADIANS ? 1 : 0);
}

// The angle, and the middle of the selection's extent as the pivot ((0, 0,
// 0) when nothing is selected).
TransformRecord ReadRotate(HWND dialog, int16_t unit)
{
    float box[6] = { kEmptyBoxLow, kEmptyBoxLow, kEmptyBoxLow, kEmptyBoxHigh, kEmptyBoxHigh, kEmptyBoxHigh };
    MeasureAllLayers3D(FirstFloor(), 1, box, 1);
    TransformRecord record;
    memset(&record, 0, sizeof record);
    record.centre[0] = box[kWorldMinX] + (box[kWorldMaxX] - box[kWorldMinX]) / 2.0f;
    record.centre[2] = box[kWorldMinZ] + (box[kWorldMaxZ] - box[kWorldMinZ]) / 2.0f;
    if (unit == IDC_ROTATE_DEGREES)
        record.angle = (float)(ReadFieldAngle(dialog, IDC_ROTATE_ANGLE, 0) * kRadiansPerDegree);
    else
        record.angle = ReadFieldAngle(dialog, IDC_ROTATE_ANGLE, 1);
    return record;
}

BOOL InitRotate(HWND dialog, DesignSettings*)
{
    InitRotateWith(dialog, &gRotateUnit);
    return FALSE;
}

BOOL InitRotatePlan(HWND dialog, DesignSettings*)
{
    InitRotateWith(dialog, &gRotatePlanUnit);
    return FALSE;
}

void ClickRotate(HWND dialog, int id, DesignSettings*) { ClickRotateWith(dialog, id, &gRotateUnit); }
void ClickRotatePlan(HWND dialog, int id, DesignSettings*) { ClickRotateWith(dialog, id, &gRotatePlanUnit); }

void ConfirmRotate(HWND dialog, DesignSettings*)
{
    TransformRecord record = ReadRotate(dialog, gRotateUnit);
    ApplyCommandToAllObjects(FirstFloor(), 1, kObjRotateSelection, (intptr_t)&record);
}

void ConfirmRotatePlan(HWND dialog, DesignSettings*)
{
    TransformRecord record = ReadRotate(dialog, gRotatePlanUnit);
    ApplyCommandToAllObjects(FirstFloor(), 0, kRotateEntirePlan, (intptr_t)&record);
    UpdateAllGroupBounds(FirstFloor(), 0, 0, 0);
}

const DialogBehaviour kMoveDialog = { InitMove, ClickMove, ConfirmMove, nullptr };
const DialogBehaviour kMovePlanDialog = { InitMove, ClickMove, ConfirmMovePlan, nullptr };
const DialogBehaviour kRotateDialog = { InitRotate, ClickRotate, ConfirmRotate, nullptr };
const DialogBehaviour kRotatePlanDialog = { InitRotatePlan, ClickRotatePlan, ConfirmRotatePlan, nullptr };

// Without a first floor the procedures leave every message alone.
INT_PTR Run(const DialogBehaviour& behaviour, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!FirstFloor()) return FALSE;
    return RunDialogProcedure(behaviour, dialog, message, wParam, lParam);
}

}  // namespace

INT_PTR CALLBACK MoveDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Run(kMoveDialog, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK MovePlanDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Run(kMovePlanDialog, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK RotateDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Run(kRotateDialog, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK RotatePlanDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Run(kRotatePlanDialog, dialog, message, wParam, lParam);
}

void ShowMoveDialog(int16_t)
{
    RunDialog(IDD_MOVE, MoveDlgProc);
}

void ShowRotateDialog(int16_t)
{
    RunDialog(IDD_ROTATE, RotateDlgProc);
}

int ShowMovePlanDialog(DesignSettings*)
{
    return (int)RunDialog(IDD_MOVE_PLAN, MovePlanDlgProc);
}

int ShowRotatePlanDialog(DesignSettings*)
{
    return (int)RunDialog(IDD_ROTATE_PLAN, RotatePlanDlgProc);
}
