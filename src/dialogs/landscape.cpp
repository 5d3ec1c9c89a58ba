// The landscape tools' defaults (pathway width and edging, fence style, gate
// width, the edging of ground fill regions) and the wrappers that edit one
// pathway, fence or fill region through the same dialogs.
#include "dialogs/dialogs.h"

#include "elements/elements.h"
#include "model/model.h"
#include "model/records.h"
#include "plan/plan.h"
#include "resource.h"
#include "scene/scene.h"
#include "ui/ui.h"

#include <cstring>

namespace {

// Edits the defaults for pathways, fences, gates and region edging, and applies the same dialogs
// to single objects. The dialogs know only DesignSettings: an Init handler loads a value from it,
// clicks change a pending choice, and confirming writes it back. To edit one object, its values
// are put into the settings, the dialog is run, and on OK the results are copied to the object,
// which is then rebuilt. The borrowed pathway and edging settings are restored afterwards, while
// an accepted fence style stays.
const int16_t kPatternEdged = 2, kPatternPlain = 1;

// ---- pathway --------------------------------------------------------------------------

uint8_t gPathwayEdgingChoice = 0;

// Loads the edging flag as a strict 0 or 1, so that the toggle in ClickPathway and the check box
// start from the same state.
BOOL InitPathway(HWND dialog, DesignSettings* settings)
{
    gPathwayEdgingChoice = settings->pathwayFlag ? 1 : 0;
    SetCheckBox(dialog, IDC_LANDSCAPE_EDGING, gPathwayEdgingChoice);
    SetFocus(GetDlgItem(dialog, IDC_LANDSCAPE_WIDTH));
    WriteFieldLength(dialog, IDC_LANDSCAPE_WIDTH, settings->pathwayWidth, 1);
    return FALSE;   // the focus is in the width
}

void ClickPathway(HWND dialog, int id, DesignSettings*)
{
    if (id != IDC_LANDSCAPE_EDGING) return;
    gPathwayEdgingChoice = gPathwayEdgingChoice ? 0 : 1;
    SetCheckBox(dialog, id, gPathwayEdgingChoice);
}

// Nothing is stored unless the width is taken: a refused width followed by
// Cancel leaves the edging as it was too.
bool ConfirmPathway(HWND dialog, DesignSettings* settings)
{
    const float width = ReadFieldLength(dialog, IDC_LANDSCAPE_WIDTH);
    // Written as a negated test so that a value that is not a number is refused along with zero
    // and negative widths.
    if (!(width > 0.0f)) {
        ShowValidationMessage("The Path Width must be greater than zero.");
        return false;
    }
    settings->pathwayFlag = gPathwayEdgingChoice;
    settings->pathwayWidth = width;
    // The pathway tool has its own copy of the width, which has to be set together with the
    // setting.
    gPathwayToolWidth = width;
    return true;
}

// The OK slot is empty because PathwayDlgProc handles that button itself and calls ConfirmPathway.
const DialogBehaviour kPathwayDialog = { InitPathway, ClickPathway, nullptr, nullptr };

// ---- fence ------------------------------------------------------------------------------

struct FenceStyleRow {
    // The value stored in the fenceStyle setting and in a fence's material field.
    int16_t style;
    int radio;
    // Goes to gFenceStyleIndex; it does not follow the order of the style numbers, so it cannot be
    // worked out from them.
    int32_t index;
    // Goes to gFenceToolMaterial together with the index.
    int32_t material;
};

const FenceStyleRow kFenceStyles[] = {
    { 703, IDC_FENCE_PRIVACY, 1, 2212 },
    { 700, IDC_FENCE_PRIVACY + 1, 3, 0 },
    { 701, IDC_FENCE_PRIVACY + 2, 4, 2202 },
    { 702, IDC_FENCE_SPLIT_RAIL, 5, 2214 },
};

// Finds the row by style number, or returns null for a number outside the table, which each caller
// has to allow for. Style 701 gives index 4 and material 2202. The row belongs to the constant
// table and is not to be freed.
const FenceStyleRow* FenceStyleOf(int16_t style)
{
    for (const FenceStyleRow& row : kFenceStyles)
        if (row.style == style) return &row;
    return nullptr;
}

int16_t gFenceStyleChoice = 703;

BOOL InitFence(HWND dialog, DesignSettings* settings)
{
    gFenceStyleChoice = settings->fenceStyle;
    // A style outside the four checks none.
    if (const FenceStyleRow* row = FenceStyleOf(gFenceStyleChoice))
        CheckRadioInGroup(dialog, row->radio, IDC_FENCE_PRIVACY, IDC_FENCE_SPLIT_RAIL);
    return TRUE;
}

// Looks the button up in the table, so other control ids match no row and change nothing.
void ClickFence(HWND dialog, int id, DesignSettings*)
{
    for (const FenceStyleRow& row : kFenceStyles) {
        if (row.radio != id) continue;
        gFenceStyleChoice = row.style;
        CheckRadioInGroup(dialog, id, IDC_FENCE_PRIVACY, IDC_FENCE_SPLIT_RAIL);
    }
}

// If no button was clicked, the style loaded by InitFence is stored again. For a style outside the
// table the generator's index and material keep their earlier values; SetFenceGeneratorStyle, used
// when a fence is edited, falls back to a row instead.
void ConfirmFence(HWND, DesignSettings* settings)
{
    settings->fenceStyle = gFenceStyleChoice;
    if (const FenceStyleRow* row = FenceStyleOf(gFenceStyleChoice)) {
        gFenceStyleIndex = row->index;
        gFenceToolMaterial = row->material;
    }
}

const DialogBehaviour kFenceDialog = { InitFence, ClickFence, ConfirmFence, nullptr };

// ---- gate ---------------------------------------------------------------------------------

BOOL InitGate(HWND dialog, DesignSettings* settings)
{
    SetFocus(GetDlgItem(dialog, IDC_LANDSCAPE_WIDTH));
    WriteFieldLength(dialog, IDC_LANDSCAPE_WIDTH, settings->gateWidth, 1);
    // FALSE tells the dialog manager to leave the focus where it was just set, in the width field.
    return FALSE;
}

// The gate width is taken as typed.
void ConfirmGate(HWND dialog, DesignSettings* settings)
{
    settings->gateWidth = ReadFieldLength(dialog, IDC_LANDSCAPE_WIDTH);
}

const DialogBehaviour kGateDialog = { InitGate, nullptr, ConfirmGate, nullptr };

// ---- edging -------------------------------------------------------------------------------

uint8_t gRegionEdgingChoice = 0;

BOOL InitEdging(HWND dialog, DesignSettings* settings)
{
    gRegionEdgingChoice = settings->edgingValue ? 1 : 0;
    SetCheckBox(dialog, IDC_LANDSCAPE_EDGING, gRegionEdgingChoice);
    return TRUE;
}

void ClickEdging(HWND dialog, int id, DesignSettings*)
{
    if (id != IDC_LANDSCAPE_EDGING) return;
    gRegionEdgingChoice = gRegionEdgingChoice ? 0 : 1;
    SetCheckBox(dialog, id, gRegionEdgingChoice);
}

void ConfirmEdging(HWND, DesignSettings* settings)
{
    settings->edgingValue = gRegionEdgingChoice;
}

const DialogBehaviour kEdgingDialog = { InitEdging, ClickEdging, ConfirmEdging, nullptr };

// The fence generator's style and material after a fence's style is
// accepted; a style of none of the four is built as split-rail.
void SetFenceGeneratorStyle(int16_t style)
{
    // A style such as 0 finds no row and takes 5 and 2214, the same pair as style 702.
    const FenceStyleRow* row = FenceStyleOf(style);
    gFenceStyleIndex = row ? row->index : 5;
    gFenceToolMaterial = row ? row->material : 2214;
}

}  // namespace

INT_PTR CALLBACK PathwayDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The settings are fetched here because ConfirmPathway is called from this procedure and needs
    // them.
    DesignSettings* settings = DialogSettings();
    if (!settings) return FALSE;
    // OK is handled here: the dialog stays open after a refused width.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDOK) {
        if (ConfirmPathway(dialog, settings)) EndDialog(dialog, IDOK);
        return TRUE;
    }
    return RunDialogProcedure(kPathwayDialog, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK FenceDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kFenceDialog, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK GateDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kGateDialog, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK EdgingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kEdgingDialog, dialog, message, wParam, lParam);
}

int ShowPathwayDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    // Passes on the dialog's own result instead of reducing it to 0 or 1, so callers must compare
    // with IDOK: -1 for a dialog that did not open is also nonzero. The fence, gate and edging
    // functions below do the same.
    return (int16_t)RunDialog(IDD_PATHWAY, PathwayDlgProc);
}

int ShowFenceDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    return (int16_t)RunDialog(IDD_FENCE, FenceDlgProc);
}

int ShowGateDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    return (int16_t)RunDialog(IDD_GATE, GateDlgProc);
}

int ShowEdgingDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    return (int16_t)RunDialog(IDD_EDGING, EdgingDlgProc);
}

// The result 1 only: a template that cannot be loaded (-1) is no OK.
void EditPathwayProperties(DesignObject* pathway, DesignSettings* settings)
{
    if (!pathway || !settings || pathway->kind != kKindPathway) return;
    // Both fields are saved before the pathway's values replace them, and are put back at the end
    // whether the dialog was accepted or cancelled.
    const uint8_t savedEdging = settings->pathwayFlag;
    const float savedWidth = settings->pathwayWidth;
    settings->pathwayWidth = pathway->lineWidth;
    settings->pathwayFlag = pathway->fillPattern == kPatternEdged ? 1 : 0;
    if (ShowPathwayDialog(settings) == IDOK) {
        pathway->lineWidth = settings->pathwayWidth;
        if (settings->pathwayFlag) {
            pathway->fillPattern = kPatternEdged;
            // The edging colour is copied only for an edged pathway; a plain one keeps its fill
            // colour.
            memcpy(pathway->fillColor, settings->edgingColor, sizeof pathway->fillColor);
        } else {
            pathway->fillPattern = kPatternPlain;
        }
        RebuildPathway(pathway);
        RefreshObject3D(pathway);
    }
    settings->pathwayFlag = savedEdging;
    settings->pathwayWidth = savedWidth;
}

// The fence's material field holds its style number, so it passes through the fenceStyle setting
// in both directions. Only a cancelled dialog restores the earlier setting.
void EditFenceProperties(DesignObject* fence, DesignSettings* settings)
{
    if (!fence || !settings || fence->kind != kKindFence) return;
    const int16_t savedStyle = settings->fenceStyle;
    settings->fenceStyle = (int16_t)fence->material;
    if (ShowFenceDialog(settings) == IDOK) {
        // The edited fence's style stays the fence tool's default.
        SetFenceGeneratorStyle(settings->fenceStyle);
        fence->material = settings->fenceStyle;
        // Rebuilt only after the generator's values and the fence's new style are set, and the 3D
        // form is refreshed last.
        RebuildFence(fence);
        RefreshObject3D(fence);
    } else {
        settings->fenceStyle = savedStyle;
    }
}

// Turns a ground fill region into an edged one or back, by changing both its kind and its fill
// pattern. An object of the edging kind is accepted only if its pattern is the edged one; other
// kinds are left alone.
void EditRegionEdging(DesignObject* region, DesignSettings* settings)
{
    if (!region || !settings) return;
    const bool edged = region->kind == kKindEdging && region->fillPattern == kPatternEdged;
    if (region->kind != kKindGroundFillRegion && !edged) return;
    const uint8_t savedEdging = settings->edgingValue;
    settings->edgingValue = region->fillPattern == kPatternEdged ? 1 : 0;
    if (ShowEdgingDialog(settings) == IDOK) {
        if (settings->edgingValue) {
            region->kind = kKindEdging;
            region->fillPattern = kPatternEdged;
            memcpy(region->fillColor, settings->edgingColor, sizeof region->fillColor);
            RebuildEdging(region);
        } else if (edged) {
            // The edging's pieces hang from kindData as a linked list. The region lets go of the
            // list before the pieces are freed, so it never points at freed memory.
            DesignObject* piece = (DesignObject*)region->kindData;
            region->kindData = nullptr;
            while (piece) {
                // Read before the piece is freed, since the link lies inside it.
                DesignObject* next = piece->next;
                FreeDesignObject(piece);
                piece = next;
            }
            region->kind = kKindGroundFillRegion;
            region->fillPattern = kPatternPlain;
        }
    }
    // Reached after both OK and Cancel, so the region's state does not remain as the default.
    settings->edgingValue = savedEdging;
}
