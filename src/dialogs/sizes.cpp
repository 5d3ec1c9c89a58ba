// The size dialogs of foundation stiffener beams and piers, HVAC ducts and
// tub and shower fixtures, each clamping its lengths into a fixed range;
// and the option dialogs of the electrical symbols.
#include "dialogs/dialogs.h"

#include "resource.h"
#include "ui/ui.h"

// Runs two families of dialogs, each driven by a DialogBehaviour table that RunDialogProcedure
// works through. A size dialog copies the caller's lengths into shared variables, edits them there
// and copies them back only when RunDialog answers IDOK. An option dialog works through a pointer
// to one of the variables below, which hold the control ID of the confirmed radio, so the next
// opening starts from it. The working state is shared within a family, so only one dialog of each
// family can be open at a time.
int16_t gOutletOption = IDC_OPTION_FIRST;
int16_t gReceptacleMountOption = IDC_OPTION_FIRST;
int16_t gReceptacle220MountOption = IDC_OPTION_FIRST;
int16_t gMultiwaySwitchOption = IDC_OPTION_FIRST;
int16_t gSwitchKindOption = IDC_OPTION_FIRST;
int16_t gVentLightOption = IDC_OPTION_FIRST;

namespace {

// Stands in for a length of zero or less, so that a confirmed size is always positive.
const float kSmallestSize = 0.001f;
// Also the bound of the HVAC ducts, not of foundations alone.
const float kLargestFoundationSize = 50.0f;
const float kLargestFixtureSize = 200.0f;

// The subkinds with a caption of their own; any other keeps the caption of the dialog template.
const int32_t kSubkindTubShower = 95;
const int32_t kSubkindSpaTub = 96;
const int32_t kSubkindShower = 97;

// The lengths exchanged with the open dialog, its upper bound and the
// fixture it stands for.
float gSizeFirst = 0.0f;
float gSizeSecond = 0.0f;
float gSizeBound = kLargestFoundationSize;
int16_t gFixtureSubkind = 0;

// The negated test also catches NaN, for which every comparison is false. With a bound of 50, -3
// becomes 0.001, 72 becomes 50 and 0.0005 stays as it is, since only values not above zero are
// replaced. RunSizes must have set gSizeBound first.
float ClampSize(float value)
{
    if (!(value > 0.0f)) return kSmallestSize;
    return value > gSizeBound ? gSizeBound : value;
}

BOOL InitOneSize(HWND dialog, DesignSettings*)
{
    WriteFieldLength(dialog, IDC_SIZE_FIRST, gSizeFirst, 1);
    // FALSE in answer to WM_INITDIALOG keeps Windows from giving the focus to the default control.
    return FALSE;
}

BOOL InitTwoSizes(HWND dialog, DesignSettings*)
{
    // The second is written first, so that the first keeps the focus.
    WriteFieldLength(dialog, IDC_SIZE_SECOND, gSizeSecond, 1);
    WriteFieldLength(dialog, IDC_SIZE_FIRST, gSizeFirst, 1);
    return FALSE;
}

BOOL InitFixture(HWND dialog, DesignSettings* settings)
{
    const char* caption = gFixtureSubkind == kSubkindTubShower ? "Tub/Shower Properties"
                          : gFixtureSubkind == kSubkindSpaTub  ? "Spa Tub Properties"
                          : gFixtureSubkind == kSubkindShower  ? "Shower Properties"
                                                               : nullptr;
    if (caption) SetWindowTextA(dialog, caption);
    // The fields are those of any two-size dialog; only the caption depends on the fixture.
    return InitTwoSizes(dialog, settings);
}

void ConfirmOneSize(HWND dialog, DesignSettings*)
{
    gSizeFirst = ClampSize(ReadFieldLength(dialog, IDC_SIZE_FIRST));
}

// An out-of-range length is corrected without a message. The results stay in the shared variables
// until RunSizes hands them to the caller.
void ConfirmTwoSizes(HWND dialog, DesignSettings*)
{
    gSizeFirst = ClampSize(ReadFieldLength(dialog, IDC_SIZE_FIRST));
    gSizeSecond = ClampSize(ReadFieldLength(dialog, IDC_SIZE_SECOND));
}

const DialogBehaviour kOneSize = { InitOneSize, nullptr, ConfirmOneSize, nullptr };
const DialogBehaviour kTwoSizes = { InitTwoSizes, nullptr, ConfirmTwoSizes, nullptr };
const DialogBehaviour kFixture = { InitFixture, nullptr, ConfirmTwoSizes, nullptr };

// A null second means a dialog with one field. The lengths and the bound must be in place before
// RunDialog, because the init and confirm handlers read them while it runs.
bool RunSizes(int templateId, DLGPROC procedure, float bound, float* first, float* second)
{
    gSizeFirst = *first;
    gSizeSecond = second ? *second : 0.0f;
    gSizeBound = bound;
    // Any answer but IDOK leaves the caller's lengths untouched.
    if (RunDialog(templateId, procedure) != IDOK) return false;
    *first = gSizeFirst;
    if (second) *second = gSizeSecond;
    return true;
}

// ---- electrical options ------------------------------------------------------------

// The open option dialog's value, its last radio and its working choice.
int16_t* gOption = nullptr;
// The highest radio ID of the open dialog, which differs between the symbols.
int gOptionLast = IDC_OPTION_LAST;
int gOptionChoice = IDC_OPTION_FIRST;

// The stored option is itself a control ID, so it is checked without conversion.
BOOL InitOption(HWND dialog, DesignSettings*)
{
    gOptionChoice = gOption ? *gOption : IDC_OPTION_FIRST;
    CheckRadioInGroup(dialog, gOptionChoice, IDC_OPTION_FIRST, gOptionLast);
    return TRUE;
}

void ClickOption(HWND dialog, int id, DesignSettings*)
{
    // Clicks on controls outside the radio range are not choices.
    if (id < IDC_OPTION_FIRST || id > gOptionLast) return;
    // Kept apart from the caller's option until OK, so that cancelling drops it.
    gOptionChoice = id;
    CheckRadioInGroup(dialog, id, IDC_OPTION_FIRST, gOptionLast);
}

void ConfirmOption(HWND, DesignSettings*)
{
    if (gOption) *gOption = (int16_t)gOptionChoice;
}

const DialogBehaviour kOption = { InitOption, ClickOption, ConfirmOption, nullptr };

// A zero flag answers 0 without opening anything. On OK the option has already been written by
// ConfirmOption, so only the answer is left to return.
int RunOption(int flag, int templateId, DLGPROC procedure, int16_t* option, int last)
{
    if (!flag) return 0;
    gOption = option;
    gOptionLast = last;
    const INT_PTR result = RunDialog(templateId, procedure);
    // The pointer is valid only while the dialog runs.
    gOption = nullptr;
    return result == IDOK ? 1 : 0;
}

}  // namespace

INT_PTR CALLBACK StiffenerBeamDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kTwoSizes, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK FoundationPierDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kOneSize, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK HvacDuctDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kTwoSizes, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK FixtureDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kFixture, dialog, message, wParam, lParam);
}

// False means a null argument or no OK; width and depth are then unchanged.
bool ShowStiffenerBeamDialog(DesignSettings* settings, float* width, float* depth)
{
    if (!settings || !width || !depth) return false;
    return RunSizes(IDD_STIFFENER_BEAM, StiffenerBeamDlgProc, kLargestFoundationSize, width, depth);
}

bool ShowFoundationPierDialog(DesignSettings* settings, float* diameter)
{
    if (!settings || !diameter) return false;
    return RunSizes(IDD_FOUNDATION_PIER, FoundationPierDlgProc, kLargestFoundationSize, diameter,
                    nullptr);
}

bool ShowHvacDuctDialog(DesignSettings* settings, float* width, float* depth)
{
    if (!settings || !width || !depth) return false;
    return RunSizes(IDD_HVAC_DUCT, HvacDuctDlgProc, kLargestFoundationSize, width, depth);
}

bool ShowFixtureDialog(DesignSettings* settings, float* length, float* width, int16_t subkind)
{
    if (!settings || !length || !width) return false;
    // Set before RunSizes, because InitFixture picks the caption from it as the dialog opens.
    gFixtureSubkind = subkind;
    return RunSizes(IDD_FIXTURE, FixtureDlgProc, kLargestFixtureSize, length, width);
}

INT_PTR CALLBACK OutletOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kOption, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK ReceptacleMountDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kOption, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK Receptacle220MountDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kOption, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK MultiwaySwitchDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kOption, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK SwitchKindDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kOption, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK VentLightDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kOption, dialog, message, wParam, lParam);
}

// Returns only whether OK was pressed; the choice itself is read from gOutletOption. The last
// argument is the ID of this dialog's last radio.
int ShowOutletOptionsDialog(int flag)
{
    return RunOption(flag, IDD_OUTLET_OPTIONS, OutletOptionsDlgProc, &gOutletOption, 10);
}

int ShowReceptacleMountDialog(int flag)
{
    return RunOption(flag, IDD_RECEPTACLE_MOUNT, ReceptacleMountDlgProc, &gReceptacleMountOption, 9);
}

int Show220ReceptacleMountDialog(int flag)
{
    return RunOption(flag, IDD_RECEPTACLE_220_MOUNT, Receptacle220MountDlgProc,
                     &gReceptacle220MountOption, 9);
}

int ShowMultiwaySwitchDialog(int flag)
{
    return RunOption(flag, IDD_MULTIWAY_SWITCH, MultiwaySwitchDlgProc, &gMultiwaySwitchOption, 10);
}

int ShowSwitchKindDialog(int flag)
{
    return RunOption(flag, IDD_SWITCH_KIND, SwitchKindDlgProc, &gSwitchKindOption, 9);
}

int ShowVentLightDialog(int flag)
{
    return RunOption(flag, IDD_VENT_LIGHT, VentLightDlgProc, &gVentLightOption, 9);
}
