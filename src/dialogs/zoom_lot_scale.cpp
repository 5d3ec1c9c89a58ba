// The plan zoom dialog (a percentage of the plan scale's own size), the lot
// size dialog and the free plan scale dialog with the rescaling of the
// design it can ask for.
#include "dialogs/dialogs.h"

#include "layout/layout.h"
#include "model/model.h"
#include "model/records.h"
#include "plan/plan.h"
#include "resource.h"
#include "scene/scene.h"
#include "ui/ui.h"
#include "view3d/view3d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The zoom a percentage may set: the plan view up to its full size, the
// elevation views up to three times it.
const float kSmallestZoom = 0.04f;
// Both upper limits are shares of the plan scale's own size, applied before the multiplication by
// PlanScaleZoomFactor.
const float kLargestPlanZoom = 1.0f;
const float kLargestElevationZoom = 3.0f;

// Lot sizes above this many feet or metres are cut to it; a lot grown to
// the design reaches at most this many page units from its middle.
const float kLargestLotSize = 500.0f;
// At 72 units to the inch this is 100 inches of paper from the middle, or 200 across.
const float kLargestLotReach = 7200.0f;
// The lot unit codes are the list positions plus one, so "Feet" has to be added to the list before
// "Meters".
const int16_t kLotInFeet = 1;
const int16_t kLotInMetres = 2;
const int16_t kUnitSystemEnglish = 3;
const int16_t kUnitSystemMetric = 4;
const float kPointsPerInch = 72.0f;

// The illustrated lot size dialog's picture.
const char kLotPicture[] = "\\DC3DXIF\\LOT.XIF";

// The stored unit code is the index here plus one (Inches 1, Feet 2, Meters 8), so changing the
// order would change the meaning of saved codes.
const char* const kLengthUnitNames[] = { "Inches",      "Feet",        "Yards",      "Miles",
                                         "Millimeters", "Centimeters", "Decimeters", "Meters" };

// The view the plan zoom dialog opened in: its OK sets that view's zoom.
ViewMode gZoomDialogView = kViewNone;

float Clamp(float value, float low, float high)
{
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

BOOL InitPlanZoomDialog(HWND dialog, DesignSettings* settings)
{
    SetFocus(GetDlgItem(dialog, IDC_PLAN_ZOOM_FIELD));
    // Remembered at opening so that ReadPlanZoomDialog applies the plan or elevation limits that
    // go with the percentage shown.
    gZoomDialogView = CurrentViewMode();
    const float zoom = gZoomDialogView == kViewPlan ? settings->planViewZoom : settings->otherViewZoom;
    // The 0.5 makes the later cast round to the nearest whole number: a zoom of 0.5625 with a
    // factor of 0.75 gives 75.5, shown as 75.
    double percent = zoom / PlanScaleZoomFactor(settings->zoomStep) * 100.0 + 0.5;
    // Written as a negated test so that a NaN, which fails every comparison, is caught along with
    // infinities and values too large for int32_t; converting those would be undefined.
    if (!(std::fabs(percent) < 2.0e9)) percent = 0.0;
    WriteFieldInteger(dialog, IDC_PLAN_ZOOM_FIELD, (int32_t)percent, 1);
    return FALSE;   // the focus is in the field
}

// Limits the percentage and scales it by the plan scale's factor. With a factor of 1.5, an entry
// of 150 gives 1.5 in the plan view, where the share is cut to 1, and 2.25 in another view.
void ReadPlanZoomDialog(HWND dialog, DesignSettings* settings)
{
    const float share = ReadFieldInteger(dialog, IDC_PLAN_ZOOM_FIELD) / 100.0f;
    const double factor = PlanScaleZoomFactor(settings->zoomStep);
    float zoom;
    if (gZoomDialogView == kViewPlan) {
        zoom = (float)(Clamp(share, kSmallestZoom, kLargestPlanZoom) * factor);
        settings->planViewZoom = zoom;
    } else {
        zoom = (float)(Clamp(share, kSmallestZoom, kLargestElevationZoom) * factor);
        settings->otherViewZoom = zoom;
    }
    // The zoom in use follows the per-view setting, so the two must change together.
    settings->viewZoom = zoom;
}

// ---- lot size -------------------------------------------------------------------

float FeetToMetres(float feet)
{
    return InchesToMetres(FeetToInches(feet));
}

float MetresToFeet(float metres)
{
    return InchesToFeet(MetresToInches(metres));
}

// Shows the lot in the unit that fits the unit system. The conversion works on local copies, so
// the settings keep their old size and unit until the dialog is confirmed.
BOOL InitLotSizeDialog(HWND dialog, DesignSettings* settings)
{
    if (gIllustratedDialogs) PlaceIllustratedDialog(dialog);
    SendDlgItemMessageA(dialog, IDC_LOT_UNIT, CB_ADDSTRING, 0, (LPARAM)TranslateText("Feet"));
    SendDlgItemMessageA(dialog, IDC_LOT_UNIT, CB_ADDSTRING, 0, (LPARAM)TranslateText("Meters"));
    float width = settings->lotWidth, depth = settings->lotDepth;
    int16_t unit = settings->lotSizeUnit;
    // Converts only when the stored unit differs, so a size is not converted twice: 100 feet
    // become 30.48 metres, shown as 30.
    if (settings->unitSystem == kUnitSystemMetric && unit != kLotInMetres) {
        unit = kLotInMetres;
        width = FeetToMetres(width);
        depth = FeetToMetres(depth);
    } else if (settings->unitSystem == kUnitSystemEnglish && unit != kLotInFeet) {
        unit = kLotInFeet;
        width = MetresToFeet(width);
        depth = MetresToFeet(depth);
    }
    SendDlgItemMessageA(dialog, IDC_LOT_UNIT, CB_SETCURSEL, (WPARAM)(unit - 1), 0);
    char text[64];
    snprintf(text, sizeof text, "%0.0f", depth);
    SetDlgItemTextA(dialog, IDC_LOT_DEPTH, text);
    snprintf(text, sizeof text, "%0.0f", width);
    SetDlgItemTextA(dialog, IDC_LOT_WIDTH, text);
    if (HWND field = GetDlgItem(dialog, IDC_LOT_WIDTH)) {
        SetFocus(field);
        // Selects the whole text, so that typing replaces the width.
        SendMessageA(field, EM_SETSEL, 0, -1);
    }
    return FALSE;   // the focus is in the width
}

// The lot grows to take in the design, each half at most kLargestLotReach
// from the middle; its size is recomputed in the lot's unit.
void GrowLotToDesign(DesignSettings* settings, const float* box)
{
    ShowValidationMessage(
        "The new lot size is smaller than the boundary of the design.  The lot size will be "
        "adjusted to fit the boundary of the design.");
    // The farther of two opposite sides sets the reach for both, which keeps the lot centred on
    // the origin: a box from -100 to 300 gives a lot from -300 to 300.
    float reachX = std::max(std::fabs(box[kBoxLeft]), std::fabs(box[kBoxRight]));
    float reachZ = std::max(std::fabs(box[kBoxTop]), std::fabs(box[kBoxBottom]));
    reachX = std::min(reachX, kLargestLotReach);
    reachZ = std::min(reachZ, kLargestLotReach);
    settings->lotRect[kBoxTop] = -reachZ;
    settings->lotRect[kBoxLeft] = -reachX;
    settings->lotRect[kBoxBottom] = reachZ;
    settings->lotRect[kBoxRight] = reachX;
    // Page units become paper inches and then real inches: a reach of 720 at a ratio of 48 gives
    // 1440 / 72 * 48 = 960 inches, or 80 feet.
    float width = reachX * 2.0f / kPointsPerInch * settings->planScaleRatio;
    float depth = reachZ * 2.0f / kPointsPerInch * settings->planScaleRatio;
    if (settings->lotSizeUnit == kLotInFeet) {
        width = InchesToFeet(width);
        depth = InchesToFeet(depth);
    } else if (settings->lotSizeUnit == kLotInMetres) {
        width = InchesToMetres(width);
        depth = InchesToMetres(depth);
    }
    settings->lotWidth = width;
    settings->lotDepth = depth;
}

// Takes over the size and unit, has the lot rectangle brought up to date, then measures the design
// and enlarges the lot if the design sticks out of it.
void ReadLotSizeDialog(HWND dialog, DesignSettings* settings)
{
    settings->lotWidth = std::fabs(ReadFieldNumber(dialog, IDC_LOT_WIDTH));
    settings->lotDepth = std::fabs(ReadFieldNumber(dialog, IDC_LOT_DEPTH));
    const LRESULT selection = SendDlgItemMessageA(dialog, IDC_LOT_UNIT, CB_GETCURSEL, 0, 0);
    // A list without a selection returns a negative value, and the previous unit stays.
    if (selection >= 0) settings->lotSizeUnit = (int16_t)(selection + 1);
    // The sizes are cut before the lot is computed from them, so that the
    // lot never takes a size the settings do not keep.
    if (settings->lotWidth > kLargestLotSize || settings->lotDepth > kLargestLotSize) {
        settings->lotWidth = kLargestLotSize;
        settings->lotDepth = kLargestLotSize;
    }
    // Must run before the comparison below, which reads lotRect.
    ClampToLotBounds(settings);
    // Starts inside out, the opposite signs leaving the box empty until measuring widens it.
    float box[4] = { kEmptyBoxValue, kEmptyBoxValue, -kEmptyBoxValue, -kEmptyBoxValue };
    if (gCurrentDesign) MeasureAllLayersViewFast(gCurrentDesign->firstLayer, 0, box, 0, 0);
    // The measured box has to be in the lot's own units before the two are compared.
    UnzoomRectFloat(box);
    const float* lot = settings->lotRect;
    // One side beyond the lot is enough to make it grow; a design that just touches the edge still
    // fits.
    if (lot[kBoxLeft] > box[kBoxLeft] || lot[kBoxTop] > box[kBoxTop]
        || lot[kBoxRight] < box[kBoxRight] || lot[kBoxBottom] < box[kBoxBottom])
        GrowLotToDesign(settings, box);
}

// ---- free plan scale ------------------------------------------------------------------

uint8_t gRescaleObjects = 0;

// The unit codes start at 1 and the list positions at 0; ChosenUnit adds the one back.
void FillUnitList(HWND dialog, int id, int16_t unit)
{
    for (const char* name : kLengthUnitNames)
        SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, (LPARAM)TranslateText(name));
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, (WPARAM)(unit - 1), 0);
}

// Falls back on the unit passed in when the list has no selection.
int16_t ChosenUnit(HWND dialog, int id, int16_t unit)
{
    const LRESULT selection = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
    return selection >= 0 ? (int16_t)(selection + 1) : unit;
}

BOOL InitFreePlanScaleDialog(HWND dialog, DesignSettings* settings)
{
    // Rescaling is off each time the dialog opens, so it has to be asked for anew.
    settings->planScaleRescale = 0;
    gRescaleObjects = 0;
    WriteFieldLength(dialog, IDC_FREE_SCALE_PAPER, settings->planScaleFirst, 1);
    WriteFieldLength(dialog, IDC_FREE_SCALE_DESIGN, settings->planScaleSecond, 0);
    SetFocus(GetDlgItem(dialog, IDC_FREE_SCALE_PAPER));
    FillUnitList(dialog, IDC_FREE_SCALE_PAPER_UNIT, settings->scaleUnitFirst);
    FillUnitList(dialog, IDC_FREE_SCALE_DESIGN_UNIT, settings->lengthUnitKind);
    return FALSE;   // the focus is in the paper length
}

void ReadFreePlanScaleDialog(HWND dialog, DesignSettings* settings)
{
    settings->planScaleFirst = ReadFieldLength(dialog, IDC_FREE_SCALE_PAPER);
    settings->planScaleSecond = ReadFieldLength(dialog, IDC_FREE_SCALE_DESIGN);
    settings->planScaleRescale = gRescaleObjects;
    settings->scaleUnitFirst = ChosenUnit(dialog, IDC_FREE_SCALE_PAPER_UNIT, settings->scaleUnitFirst);
    settings->lengthUnitKind = ChosenUnit(dialog, IDC_FREE_SCALE_DESIGN_UNIT, settings->lengthUnitKind);
    // The old ratio must be taken before UpdatePlanScaleRatio replaces it, since rescaling needs
    // both.
    const float before = settings->planScaleRatio;
    UpdatePlanScaleRatio(settings);
    if (gRescaleObjects) RescaleDesignObjects(before, settings->planScaleRatio);
}

// Stands in the confirm slot in place of ReadLotSizeDialog, so that the scene is rebuilt only
// after the new lot is in the settings.
void ConfirmLotSize(HWND dialog, DesignSettings* settings)
{
    ReadLotSizeDialog(dialog, settings);
    RebuildScene3D();
    if (!gIllustratedDialogs) RedrawSpaceview();
}

INT_PTR LotSizeMessage(HWND dialog, UINT message, WPARAM, LPARAM, DesignSettings*)
{
    // Only the illustrated dialog paints itself; otherwise the message is reported as not handled.
    if (message != WM_PAINT || !gIllustratedDialogs) return FALSE;
    PaintDialogPicture(dialog, kLotPicture);
    return TRUE;
}

void FreePlanScaleClick(HWND dialog, int id, DesignSettings*)
{
    if (id != IDC_FREE_SCALE_RESCALE) return;
    gRescaleObjects = gRescaleObjects ? 0 : 1;
    SetCheckBox(dialog, IDC_FREE_SCALE_RESCALE, gRescaleObjects);
}

const DialogBehaviour kPlanZoomDialog = { InitPlanZoomDialog, nullptr, ReadPlanZoomDialog,
                                          nullptr };
const DialogBehaviour kLotSizeDialog = { InitLotSizeDialog, nullptr, ConfirmLotSize,
                                         LotSizeMessage };
const DialogBehaviour kFreePlanScaleDialog = { InitFreePlanScaleDialog, FreePlanScaleClick,
                                               ReadFreePlanScaleDialog, nullptr };

// The show functions that count only OK: a template that cannot be loaded
// (-1) changed nothing and is no confirmation.
bool Confirmed(INT_PTR result)
{
    return result == IDOK;
}

}  // namespace

// InitPlanZoomDialog divides by this factor, so a new case must not return 0. Choices without a
// case count as 1.
double PlanScaleZoomFactor(int16_t choice)
{
    switch (choice) {
    case 8: return 0.375;
    case 9: return 0.75;
    case 11: return 1.5;
    default: return 1.0;
    }
}

INT_PTR CALLBACK PlanZoomDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kPlanZoomDialog, dialog, message, wParam, lParam);
}

bool ShowPlanZoomDialog(DesignSettings* settings)
{
    if (!settings) return false;
    return Confirmed(RunDialog(IDD_PLAN_ZOOM, PlanZoomDlgProc));
}

INT_PTR CALLBACK LotSizeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kLotSizeDialog, dialog, message, wParam, lParam);
}

bool ShowLotSizeDialog(int flag)
{
    if (!flag) return false;
    // Both templates run on the same procedure, so they need the same control ids.
    const int id = gIllustratedDialogs ? IDD_LOT_SIZE_ILLUSTRATED : IDD_LOT_SIZE;
    return Confirmed(RunDialog(id, LotSizeDlgProc));
}

INT_PTR CALLBACK FreePlanScaleDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kFreePlanScaleDialog, dialog, message, wParam, lParam);
}

bool ShowFreePlanScaleDialog(int flag)
{
    if (!flag) return false;
    return Confirmed(RunDialog(IDD_FREE_PLAN_SCALE, FreePlanScaleDlgProc));
}

// The ratio is real inches for each inch of paper: 1 inch standing for 4 feet gives 48. The sign
// is dropped.
void UpdatePlanScaleRatio(DesignSettings* settings)
{
    if (!settings) return;
    const float paper = PaperUnitToInches(settings->planScaleFirst, settings);
    // A paper length of 0 cannot be divided by, so the previous ratio stays in force.
    if (paper == 0.0f) return;
    settings->planScaleRatio = std::fabs(DisplayToInches(settings->planScaleSecond, settings) / paper);
}

// Applies one factor about one fixed point to the object and then to its children at every depth.
// Sharing the point keeps the parts in place relative to each other.
void RescaleObjectTree(DesignObject* object, float factor, float x, float y)
{
    if (!object) return;
    TransformRecord record = {};
    for (int i = 0; i < 3; i++) record.scale[i] = factor;
    record.centre[0] = x;
    record.centre[1] = y;
    record.centre[2] = y;
    ResizeSelectedSegments(object, &record);
    for (DesignObject* child = object->firstChild; child; child = child->next)
        RescaleObjectTree(child, factor, x, y);
}

// Resizes the objects of all floors so that they keep their real size under a new plan scale
// ratio.
void RescaleDesignObjects(float from, float to)
{
    const DesignSettings* settings = DialogSettings();
    // The new ratio is the divisor below, so 0 ends the call before the selection is touched.
    if (!gCurrentDesign || !settings || to == 0.0f) return;
    FloorLayer* first = gCurrentDesign->firstLayer;
    // This call and the one after the loop belong together: the first sets the selection for
    // ResizeSelectedSegments, the last clears it.
    ApplySelectionAllLayers(first, 1, 1);
    // Going from a ratio of 48 to 96 gives 0.5: the same real length takes half the paper.
    const float factor = from / to;
    // Walks only the top-level objects; RescaleObjectTree goes down to the children, so none is
    // scaled twice.
    for (FloorLayer* floor = first; floor; floor = floor->next)
        for (DesignObject* object = floor->firstObject; object; object = object->next)
            RescaleObjectTree(object, factor, settings->viewReference[0], settings->viewReference[1]);
    ApplySelectionAllLayers(first, 1, 0);
}
