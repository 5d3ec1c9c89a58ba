// Small settings dialogs of the design's views: the zoom of the 3D view's
// elevations, the plan scale, the two 3D cameras' heights, the nudge
// distance and the size of the floor-plan trace image.
#include "dialogs/dialogs.h"

#include "model/model.h"
#include "plan/plan.h"
#include "resource.h"
#include "ui/ui.h"
#include "view3d/view3d.h"

#include <cmath>

namespace {

// ---- elevation zoom ----------------------------------------------------------------

// The 3D elevation views take 4 to 500 percent, in whole percent.
const float kSmallestElevationZoom = 0.04f;
// Zooms are stored as shares, 1.0 being 100 percent, so this is 500 percent.
const float kLargestElevationZoom = 5.0f;

// Rounds a positive share to the nearest percent: 0.336 gives 33.6 + 0.5 = 34.1, shown as 34.
// Values too large for int32_t, and NaN, fail the test and give 0, which keeps the cast defined.
int32_t ToWholePercent(float share)
{
    const double percent = share * 100.0 + 0.5;
    return std::fabs(percent) < 2.0e9 ? (int32_t)percent : 0;
}

BOOL InitElevationZoom(HWND dialog, DesignSettings* settings)
{
    // A zero, negative or NaN zoom is replaced in the settings as the dialog opens, not at OK. The
    // negated test is what catches NaN.
    if (!(settings->elevationZoom > 0.0f)) settings->elevationZoom = 1.0f;
    WriteFieldInteger(dialog, IDC_ELEVATION_ZOOM_FIELD, ToWholePercent(settings->elevationZoom), 1);
    SetFocus(GetDlgItem(dialog, IDC_ELEVATION_ZOOM_FIELD));
    return FALSE;
}

void ConfirmElevationZoom(HWND dialog, DesignSettings* settings)
{
    // The field holds whole percent and the float divisor keeps the fraction. Typing 2 gives 0.02,
    // raised to 0.04; typing 600 gives 6.0, lowered to 5.0.
    float zoom = ReadFieldInteger(dialog, IDC_ELEVATION_ZOOM_FIELD) / 100.0f;
    if (zoom < kSmallestElevationZoom) zoom = kSmallestElevationZoom;
    if (zoom > kLargestElevationZoom) zoom = kLargestElevationZoom;
    settings->elevationZoom = zoom;
}

// ---- plan scale --------------------------------------------------------------------

const int16_t kDefaultScaleChoice = IDC_PLAN_SCALE_THIRD;
// The choice being made in the open dialog. It reaches settings->zoomStep only at OK, so Cancel
// keeps the old scale.
int16_t gPlanScaleChoice = kDefaultScaleChoice;

// Design inches per plan inch of a scale choice; a stored choice outside
// the four counts as the default.
float ScaleRatio(int16_t choice)
{
    // The eighth scale draws a foot as 1/8 inch, so 12 * 8 = 96 design inches fill one plan inch.
    // The default branch is the third scale, 12 * 3 = 36.
    switch (choice) {
    case IDC_PLAN_SCALE_EIGHTH: return 96.0f;
    case IDC_PLAN_SCALE_QUARTER: return 48.0f;
    case IDC_PLAN_SCALE_HALF: return 24.0f;
    default: return 36.0f;
    }
}

// Relies on the resource ids of the four scale buttons lying together, with the eighth lowest and
// the half highest. Renumbering them would break this test and the radio group range.
bool IsScaleChoice(int id)
{
    return id >= IDC_PLAN_SCALE_EIGHTH && id <= IDC_PLAN_SCALE_HALF;
}

BOOL InitPlanScale(HWND dialog, DesignSettings* settings)
{
    // A stored value outside the four selects the third scale, the same scale ScaleRatio assumes
    // for it.
    gPlanScaleChoice = IsScaleChoice(settings->zoomStep) ? settings->zoomStep : kDefaultScaleChoice;
    CheckRadioInGroup(dialog, gPlanScaleChoice, IDC_PLAN_SCALE_EIGHTH, IDC_PLAN_SCALE_HALF);
    return TRUE;
}

void ClickPlanScale(HWND dialog, int id, DesignSettings*)
{
    if (!IsScaleChoice(id)) return;
    gPlanScaleChoice = (int16_t)id;
    CheckRadioInGroup(dialog, id, IDC_PLAN_SCALE_EIGHTH, IDC_PLAN_SCALE_HALF);
}

// The zooms follow the scale, so the plan is drawn larger or smaller by
// the ratio of the two scales.
void ConfirmPlanScale(HWND, DesignSettings* settings)
{
    // Must be worked out before zoomStep is overwritten, as it needs the old scale. Going from a
    // quarter to an eighth gives 48 / 96 = 0.5, so the plan halves in size; an unchanged scale
    // gives 1.
    const float factor = ScaleRatio(settings->zoomStep) / ScaleRatio(gPlanScaleChoice);
    settings->zoomStep = gPlanScaleChoice;
    // The three zooms take the same factor, which keeps their proportions to each other.
    settings->planViewZoom *= factor;
    settings->otherViewZoom *= factor;
    settings->viewZoom *= factor;
}

// ---- cameras and nudge ----------------------------------------------------------------

BOOL InitWalkThrough(HWND dialog, DesignSettings* settings)
{
    // gEyeHeight is kept in page units, so it is converted to a design length to be shown.
    // ConfirmWalkThrough converts it back with the same settings and last argument; the two calls
    // must stay a matching pair.
    WriteFieldLength(dialog, IDC_CAMERA_HEIGHT_FIELD, PageToDesignLength(gEyeHeight, settings, 0), 1);
    return TRUE;
}

void ConfirmWalkThrough(HWND dialog, DesignSettings* settings)
{
    gEyeHeight = DesignToPageLength(ReadFieldLength(dialog, IDC_CAMERA_HEIGHT_FIELD), settings, 0);
}

BOOL InitFlyAround(HWND dialog, DesignSettings* settings)
{
    // Uses the same height field as the walk-through dialog, but for gFlyAroundDistance.
    WriteFieldLength(dialog, IDC_CAMERA_HEIGHT_FIELD, PageToDesignLength(gFlyAroundDistance, settings, 0), 1);
    return TRUE;
}

// The value of settings->cameraMode that ConfirmFlyAround tests for.
const int16_t kCameraFlyAround = 2;

void ConfirmFlyAround(HWND dialog, DesignSettings* settings)
{
    gFlyAroundDistance = DesignToPageLength(ReadFieldLength(dialog, IDC_CAMERA_HEIGHT_FIELD), settings, 0);
    // Called after the new distance is stored, and only while the fly-around camera is the one in
    // use.
    if (settings->cameraMode == kCameraFlyAround) UpdateShadowDirectionIfShown(0.0f, 0.0f, 0.0f);
}

BOOL InitNudge(HWND dialog, DesignSettings* settings)
{
    SetFocus(GetDlgItem(dialog, IDC_NUDGE_FIELD));
    WriteFieldLength(dialog, IDC_NUDGE_FIELD, settings->nudgeDistance, 1);
    // FALSE answers WM_INITDIALOG so that Windows leaves the focus on the field chosen above.
    return FALSE;
}

void ConfirmNudge(HWND dialog, DesignSettings* settings)
{
    settings->nudgeDistance = ReadFieldLength(dialog, IDC_NUDGE_FIELD);
}

// ---- trace image size ------------------------------------------------------------------

const int kOriginalSizeResult = 2;

// Drops the fraction instead of rounding: 1.259 shows as 125, where ToWholePercent would give 126.
// NaN and values beyond the range of int32_t show as 0.
int32_t TruncatedPercent(float scale)
{
    const double percent = scale * 100.0;
    return std::fabs(percent) < 2.0e9 ? (int32_t)percent : 0;
}

BOOL InitTraceSize(HWND dialog, DesignSettings* settings)
{
    WriteFieldInteger(dialog, IDC_TRACE_HORIZONTAL, TruncatedPercent(settings->traceScaleX), 1);
    WriteFieldInteger(dialog, IDC_TRACE_VERTICAL, TruncatedPercent(settings->traceScaleY), 0);
    return TRUE;
}

// The original-size button acts at once: it sets both scales to 1 and closes the dialog, without
// reading the two fields.
void ClickTraceSize(HWND dialog, int id, DesignSettings* settings)
{
    if (id != IDC_TRACE_ORIGINAL) return;
    settings->traceScaleX = 1.0f;
    settings->traceScaleY = 1.0f;
    // A result other than IDOK lets the caller tell this button from a normal confirm.
    EndDialog(dialog, kOriginalSizeResult);
}

void ConfirmTraceSize(HWND dialog, DesignSettings* settings)
{
    // Percent back to a share: 125 is stored as 1.25. The two directions are independent, so the
    // image may be stretched.
    settings->traceScaleX = ReadFieldNumber(dialog, IDC_TRACE_HORIZONTAL) / 100.0f;
    settings->traceScaleY = ReadFieldNumber(dialog, IDC_TRACE_VERTICAL) / 100.0f;
}

const DialogBehaviour kElevationZoomDialog = { InitElevationZoom, nullptr, ConfirmElevationZoom, nullptr };
// Of these tables, only this one and the trace size have a click handler; the others just fill a
// field and read it at OK.
const DialogBehaviour kPlanScaleDialog = { InitPlanScale, ClickPlanScale, ConfirmPlanScale, nullptr };
const DialogBehaviour kWalkThroughDialog = { InitWalkThrough, nullptr, ConfirmWalkThrough, nullptr };
const DialogBehaviour kFlyAroundDialog = { InitFlyAround, nullptr, ConfirmFlyAround, nullptr };
const DialogBehaviour kNudgeDialog = { InitNudge, nullptr, ConfirmNudge, nullptr };
const DialogBehaviour kTraceSizeDialog = { InitTraceSize, ClickTraceSize, ConfirmTraceSize, nullptr };

// Reduces a dialog result to 1 for OK and 0 for anything else.
int Confirmed(INT_PTR result)
{
    return result == IDOK ? 1 : 0;
}

}  // namespace

INT_PTR CALLBACK ElevationZoomDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kElevationZoomDialog, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK PlanScaleDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kPlanScaleDialog, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK WalkThroughElevationDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kWalkThroughDialog, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK FlyAroundAltitudeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kFlyAroundDialog, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK NudgeDistanceDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kNudgeDialog, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK ResizeTraceImageDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kTraceSizeDialog, dialog, message, wParam, lParam);
}

// The settings are only checked for null here. RunDialog does not receive them, so the handlers
// work on the settings that RunDialogProcedure gives them.
int ShowElevationZoomDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    return Confirmed(RunDialog(IDD_ELEVATION_ZOOM, ElevationZoomDlgProc));
}

int ShowPlanScaleDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    return Confirmed(RunDialog(IDD_PLAN_SCALE, PlanScaleDlgProc));
}

int ShowWalkThroughElevationDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    return Confirmed(RunDialog(IDD_WALK_THROUGH_ELEVATION, WalkThroughElevationDlgProc));
}

int ShowFlyAroundAltitudeDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    return Confirmed(RunDialog(IDD_FLY_AROUND_ALTITUDE, FlyAroundAltitudeDlgProc));
}

int ShowNudgeDistanceDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    return Confirmed(RunDialog(IDD_NUDGE_DISTANCE, NudgeDistanceDlgProc));
}

// The illustrated welcome picture, which the resources do not hold.
INT_PTR CALLBACK InitialPictureDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        PlaceIllustratedDialog(dialog);
        // The picture painters share one bitmap slot with the trace image.
        FreeDibPalette();
        return TRUE;
    case WM_PAINT:
        // FALSE leaves the painting to the default dialog handling when illustrated dialogs are
        // off.
        if (!gIllustratedDialogs) return FALSE;
        PaintDialogPicture(dialog, "\\DC3DXIF\\INITIAL.XIF");
        return TRUE;
    case WM_COMMAND:
        // Ends with 1 rather than IDOK by name; ShowInitialPictureDialog tests for that 1.
        if (LOWORD(wParam) == IDOK) EndDialog(dialog, 1);
        else if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
        else return FALSE;
        return TRUE;
    default:
        return FALSE;
    }
}

// Returns 0 without opening anything when the flag is zero or illustrated dialogs are off, the
// same result as Cancel.
int ShowInitialPictureDialog(int flag)
{
    if (!flag || !gIllustratedDialogs) return 0;
    return RunDialog(IDD_INITIAL_PICTURE, InitialPictureDlgProc) == 1 ? 1 : 0;
}

// Passes the raw result on instead of using Confirmed, which would turn kOriginalSizeResult into
// 0.
int ShowResizeTraceImageDialog(DesignSettings*)
{
    return (int)RunDialog(IDD_RESIZE_TRACE_IMAGE, ResizeTraceImageDlgProc);
}
