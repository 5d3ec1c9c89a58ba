// The measurement defaults of new designs with their section of the
// preferences file, and the units dialog that edits both the design's
// measurement settings and those defaults.
#include "model/model.h"
#include "ui/ui.h"
#include "resource.h"


#include <cstdio>
#include <cstring>
#include <initializer_list>

// Keeps five global defaults for new designs, reads and writes them as one section of the
// preferences file, and runs the dialog that edits them beside the current design's settings. Both
// halves of the dialog share the same code, told apart by a table of control ids. While the dialog
// is open, choices live in the controls and in one kept record per half; design and defaults
// change only when OK is pressed. Confirm then writes the settings and globals, saves the file and
// refreshes the selection, elevation readout and windows.
uint8_t gDefaultToImperial = 1;
uint8_t gForceNewPlanDefaults = 0;
int16_t gAngleFormatDefault = 0;
int16_t gImperialFormatDefault = 0;
int16_t gMetricFormatDefault = 0;

namespace {

// Loading and saving both use this name; changing it would leave settings already in the file
// unread.
const char kSection[] = "MeasurementEngine";
const int16_t kEnglish = 3;
const int16_t kMetric = 4;

// Bits of the imperial format word.
const int16_t kPrecisionBits[] = { 0x01, 0x02, 0x04, 0x08, 0x10 };
// Both flags are added to exactly one precision bit when the controls are read: quarters with feet
// and fractions give 0x04 + 0x20 + 0x40 = 0x64.
const int16_t kFeetInches = 0x20;
const int16_t kFractions = 0x40;
// Bits of the metric format word: metres, centimetres, millimetres.
const int16_t kReadoutBits[] = { 0x01, 0x02, 0x04 };
// What LoadMeasurementPrefs adds before it reads the section.
const int16_t kStartImperialBits = 0x70;
// Set on top of whatever bits the global already holds, so these serve as the fallback for keys
// missing from the file.
const int16_t kStartMetricBits = 0x01;
const int16_t kStartAngleFormat = 2;

// The order matters: SystemOf reads index 1 as metric and everything else as English.
const char* const kSystems[] = { "English Units", "Metric Units" };
// The degree sign is the byte 0xB0 in these lists.
const char* const kAngleFormats[] = { "#\xB0", "#.#\xB0", "#.##\xB0", "#.###\xB0", "#.####\xB0" };
// In the same order as kPrecisionBits, since the list index is used directly to pick the bit.
const char* const kPrecisions[] = { "Whole Inches (1\")", "Half Inches (1/2\")",
                                    "Quarter Inches (1/4\")", "Eighth Inches (1/8\")",
                                    "Sixteenth Inches (1/16\")" };
// In the order of kReadoutBits. These texts contain decimal points, so they are added through
// AddLocalisedItems.
const char* const kReadouts[] = { "#.#### m", "#.## cm", "#.# mm" };
// Index 0 stands for the feet flag both when the list is filled and when it is read.
const char* const kFeetChoices[] = { "Feet-Inches", "Inches" };

// The ids of one group of format controls: the design's or the defaults'.
struct FormatControls {
    // The precision list serves both systems: it holds the inch steps for English and the readout
    // formats for metric, and the label changes with it.
    int system, angle, label, precision, feetLabel, feet, fractions, decimals;
};
const FormatControls kDesignControls = { IDC_UNITS_SYSTEM, IDC_UNITS_ANGLE,
                                         IDC_UNITS_PRECISION_LABEL, IDC_UNITS_PRECISION,
                                         IDC_UNITS_FEET_LABEL, IDC_UNITS_FEET,
                                         IDC_UNITS_FRACTIONS, IDC_UNITS_DECIMALS };
// FillGroup recognises the defaults by the address of this object, so it must be passed by
// reference and never copied.
const FormatControls kDefaultControls = {
    IDC_UNITS_DEFAULT_SYSTEM, IDC_UNITS_DEFAULT_ANGLE, IDC_UNITS_DEFAULT_PRECISION_LABEL,
    IDC_UNITS_DEFAULT_PRECISION, IDC_UNITS_DEFAULT_FEET_LABEL, IDC_UNITS_DEFAULT_FEET,
    IDC_UNITS_DEFAULT_FRACTIONS, IDC_UNITS_DEFAULT_DECIMALS
};

// The flag words the dialog keeps while it is open, so that switching a
// system back and forth gives back the choices made before the switch, and
// the system each group shows.
struct KeptFormats {
    int16_t imperial;
    int16_t metric;
    int16_t shown;
};
// Shared by all messages of the dialog and refilled each time it opens, so nothing carries over
// from a cancelled session.
KeptFormats gKeptDesign = {};
KeptFormats gKeptDefaults = {};

bool PrefsPath(char* path, size_t size)
{
    // The two parts are joined without a separator, so the directory must already end in one.
    if (!gAppDirectory || !gAppDirectory[0] || !gPrefsFileName) return false;
    int n = snprintf(path, size, "%s%s", gAppDirectory, gPrefsFileName);
    // snprintf reports the length it needed, so a path cut by the buffer counts as a failure and
    // is not used.
    return n > 0 && (size_t)n < size;
}

// The lists are refilled on every system switch; without the reset the new entries would be added
// below the old ones.
void ResetList(HWND list)
{
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
}

// Adds the texts with the user's decimal separator.
void AddLocalisedItems(HWND list, const char* const* items, int count)
{
    for (int i = 0; i < count; i++) {
        // ApplyDecimalPointRule writes into its argument, so it gets a copy and the constant texts
        // stay untouched.
        char text[64];
        snprintf(text, sizeof text, "%s", items[i]);
        ApplyDecimalPointRule(text);
        SendMessageA(list, CB_ADDSTRING, 0, (LPARAM)text);
    }
}

void AddItems(HWND list, const char* const* items, int count)
{
    for (int i = 0; i < count; i++) SendMessageA(list, CB_ADDSTRING, 0, (LPARAM)items[i]);
}

// Gives CB_ERR, which is -1, when nothing is selected, so callers need a fallback for negative
// values.
int Selection(HWND dialog, int id)
{
    return (int)SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
}

void Select(HWND dialog, int id, int index)
{
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, (WPARAM)index, 0);
}

void ShowControl(HWND dialog, int id, bool show)
{
    if (HWND control = GetDlgItem(dialog, id)) ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

void EnableControl(HWND dialog, int id, bool enable)
{
    if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, enable ? TRUE : FALSE);
}

// The first set bit wins, as in the length formatter. Sixteenths are the answer both for their own
// bit and for no bit, so the fifth bit needs no test.
int PrecisionIndex(int16_t flags)
{
    for (int i = 0; i < 4; i++)
        if (flags & kPrecisionBits[i]) return i;
    return 4;
}

int ReadoutIndex(int16_t flags)
{
    if (flags & kReadoutBits[0]) return 0;
    if (flags & kReadoutBits[1]) return 1;
    return 2;
}

void FillControls(HWND dialog, const FormatControls& ids, int16_t system, int16_t flags)
{
    // Everything but metric is treated as English, so an unknown system still gets a usable set of
    // controls.
    const bool english = system != kMetric;
    SetDlgItemTextA(dialog, ids.label, english ? "Precision:" : "Readout Format:");
    HWND list = GetDlgItem(dialog, ids.precision);
    ResetList(list);
    if (english) {
        AddItems(list, kPrecisions, 5);
        Select(dialog, ids.precision, PrecisionIndex(flags));
        HWND feet = GetDlgItem(dialog, ids.feet);
        ResetList(feet);
        AddItems(feet, kFeetChoices, 2);
        Select(dialog, ids.feet, (flags & kFeetInches) ? 0 : 1);
        // Clears the whole id range from fractions to decimals before setting one, so these two
        // ids must be neighbours in the resource header.
        CheckRadioButton(dialog, ids.fractions, ids.decimals,
                         (flags & kFractions) ? ids.fractions : ids.decimals);
        // Whole inches have no part to show as a fraction or decimal, so the two buttons are
        // disabled but keep their check.
        const bool whole = (flags & kPrecisionBits[0]) != 0;
        EnableControl(dialog, ids.fractions, !whole);
        EnableControl(dialog, ids.decimals, !whole);
    } else {
        AddLocalisedItems(list, kReadouts, 3);
        Select(dialog, ids.precision, ReadoutIndex(flags));
    }
    // The feet and fraction controls have no metric meaning. They are hidden in metric and come
    // back when the group returns to English.
    for (int id : { ids.feetLabel, ids.feet, ids.fractions, ids.decimals })
        ShowControl(dialog, id, english);
    ShowControl(dialog, ids.label, true);
    ShowControl(dialog, ids.precision, true);
}

// Builds the word from zero, so exactly one precision bit is set. With nothing selected it falls
// back to whole inches.
int16_t ReadImperial(HWND dialog, const FormatControls& ids)
{
    int index = Selection(dialog, ids.precision);
    if (index < 0 || index > 4) index = 0;
    int16_t flags = kPrecisionBits[index];
    if (Selection(dialog, ids.feet) == 0) flags |= kFeetInches;
    // Whole inches have no fractions to show.
    if (index > 0 && IsDlgButtonChecked(dialog, ids.fractions) == BST_CHECKED)
        flags |= kFractions;
    return flags;
}

// Index 2 and no selection both give millimetres.
int16_t ReadMetric(HWND dialog, const FormatControls& ids)
{
    const int index = Selection(dialog, ids.precision);
    return index == 0 ? kReadoutBits[0] : index == 1 ? kReadoutBits[1] : kReadoutBits[2];
}

int16_t SystemOf(HWND dialog, int id)
{
    return Selection(dialog, id) == 1 ? kMetric : kEnglish;
}

// Picks the flag word that belongs to the shown system and fills the controls from it. The
// defaults go through their own function because that one also shows the force checkbox.
void FillGroup(HWND dialog, const FormatControls& ids, const KeptFormats& kept)
{
    const int16_t flags = kept.shown == kMetric ? kept.metric : kept.imperial;
    if (&ids == &kDefaultControls) FillDefaultFormatControls(dialog, kept.shown, flags);
    else FillFormatControls(dialog, kept.shown, flags);
}

// The system list of a group changed: what the group showed is kept, the
// other system is shown from what was kept for it.
void SwitchSystem(HWND dialog, const FormatControls& ids, KeptFormats* kept)
{
    const int16_t chosen = SystemOf(dialog, ids.system);
    if (chosen == kept->shown) return;
    // The controls must be read before shown changes, because they still hold the old system's
    // entries; index 1 is half inches in one list and centimetres in the other.
    if (kept->shown == kMetric) kept->metric = ReadMetric(dialog, ids);
    else kept->imperial = ReadImperial(dialog, ids);
    kept->shown = chosen;
    // Refills from the record. Quarters chosen in English are kept as 0x04 plus flags, so a trip
    // to metric and back selects quarters again.
    FillGroup(dialog, ids, *kept);
}

void PrecisionChanged(HWND dialog, const FormatControls& ids, const KeptFormats& kept)
{
    // In metric, index 0 of this list is metres and not whole inches, so it must not disable the
    // buttons.
    if (kept.shown == kMetric) return;
    const bool whole = Selection(dialog, ids.precision) == 0;
    EnableControl(dialog, ids.fractions, !whole);
    EnableControl(dialog, ids.decimals, !whole);
}

// The layer is part of the test because Confirm hands it to the selection calls.
bool DesignReady()
{
    return gCurrentDesign && gCurrentDesign->settings && gCurrentDesign->firstLayer;
}

void OpenDialog(HWND dialog)
{
    DesignSettings* settings = gCurrentDesign->settings;
    gKeptDesign.imperial = settings->imperialFormat;
    gKeptDesign.metric = settings->metricFormat;
    // Any value other than English becomes metric here, the same choice FormatLength makes, so the
    // dialog opens on the system the design is shown in.
    gKeptDesign.shown = settings->unitSystem == kEnglish ? kEnglish : kMetric;
    gKeptDefaults.imperial = gImperialFormatDefault;
    gKeptDefaults.metric = gMetricFormatDefault;
    gKeptDefaults.shown = gDefaultToImperial ? kEnglish : kMetric;

    for (int id : { IDC_UNITS_SYSTEM, IDC_UNITS_DEFAULT_SYSTEM }) {
        HWND list = GetDlgItem(dialog, id);
        ResetList(list);
        AddItems(list, kSystems, 2);
    }
    for (int id : { IDC_UNITS_ANGLE, IDC_UNITS_DEFAULT_ANGLE }) {
        HWND list = GetDlgItem(dialog, id);
        ResetList(list);
        // The count follows kLargestAngleFormat, so raising that constant also needs another text
        // in kAngleFormats.
        AddLocalisedItems(list, kAngleFormats, kLargestAngleFormat + 1);
    }
    // An angle format outside the list leaves nothing selected, and AngleChoice then keeps the
    // stored value on OK.
    Select(dialog, IDC_UNITS_ANGLE, settings->angleFormat);
    Select(dialog, IDC_UNITS_DEFAULT_ANGLE, gAngleFormatDefault);
    Select(dialog, IDC_UNITS_SYSTEM, gKeptDesign.shown == kEnglish ? 0 : 1);
    Select(dialog, IDC_UNITS_DEFAULT_SYSTEM, gKeptDefaults.shown == kEnglish ? 0 : 1);
    // Selecting by message sends no CBN_SELCHANGE, so the two groups have to be filled explicitly.
    FillGroup(dialog, kDesignControls, gKeptDesign);
    FillGroup(dialog, kDefaultControls, gKeptDefaults);
    CheckDlgButton(dialog, IDC_UNITS_FORCE_DEFAULTS,
                   gForceNewPlanDefaults ? BST_CHECKED : BST_UNCHECKED);
}

// The list index is the format value. The current value is returned when there is no valid
// selection, so OK cannot store -1.
int16_t AngleChoice(HWND dialog, int id, int16_t current)
{
    const int index = Selection(dialog, id);
    return index >= 0 && index <= kLargestAngleFormat ? (int16_t)index : current;
}

void Confirm(HWND dialog)
{
    DesignDocument* design = gCurrentDesign;
    DesignSettings* settings = design->settings;
    settings->angleFormat = AngleChoice(dialog, IDC_UNITS_ANGLE, settings->angleFormat);
    // Only the chosen system's word is written. The design's other word stays as it was before the
    // dialog opened, even if it was changed before a switch.
    if (SystemOf(dialog, IDC_UNITS_SYSTEM) == kMetric) {
        settings->unitSystem = kMetric;
        ReadMetricFormatControls(dialog, &settings->metricFormat);
    } else {
        settings->unitSystem = kEnglish;
        ReadImperialFormatControls(dialog, &settings->imperialFormat);
    }

    gAngleFormatDefault = AngleChoice(dialog, IDC_UNITS_DEFAULT_ANGLE, gAngleFormatDefault);
    gDefaultToImperial = SystemOf(dialog, IDC_UNITS_DEFAULT_SYSTEM) == kEnglish ? 1 : 0;
    gForceNewPlanDefaults =
        IsDlgButtonChecked(dialog, IDC_UNITS_FORCE_DEFAULTS) == BST_CHECKED ? 1 : 0;
    // The defaults follow the same rule: the word of the system not chosen keeps its earlier
    // value.
    if (gDefaultToImperial) ReadDefaultImperialControls(dialog, &gImperialFormatDefault);
    else ReadDefaultMetricControls(dialog, &gMetricFormatDefault);
    // Called after all five globals are set, because it writes whatever they hold at that moment.
    SaveMeasurementPrefs();

    // Every length shown changes: the selection and the readouts start over.
    const SelectionMode deselect = 2;
    ApplySelectionAllLayers(design->firstLayer, deselect, 1);
    ApplyCommandToSelection(design->firstLayer, kObjMergeElevation, (intptr_t)settings);
    MergedElevation record;
    // The elevation record is rebuilt from the new settings, stored in them as the selection's
    // record and then shown, so the stored and displayed values agree.
    FillElevationFromSettings(settings, &record);
    settings->selectionElevation = record;
    ShowMergedElevation(&record);
    // The handle is tested because RedrawWindow treats a null window as the desktop and would
    // repaint that instead.
    if (gPatternStrip)
        RedrawWindow(gPatternStrip, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    if (gFrameWindow)
        RedrawWindow(gFrameWindow, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    InvalidatePlanView();
}

}  // namespace

int16_t LoadMeasurementPrefs()
{
    char path[MAX_PATH];
    // Without a usable path nothing is changed, neither from the locale nor from the start values.
    if (!PrefsPath(path, sizeof path)) return gMetricFormatDefault;
    char measure[8] = "";
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, measure, sizeof measure);
    // The locale reports "1" for the U.S. system. This is only the starting point, and a
    // DefaultToImperial key in the file overrides it.
    gDefaultToImperial = strcmp(measure, "1") == 0 ? 1 : 0;
    gAngleFormatDefault = kStartAngleFormat;
    // From a word of 0 this gives 0x70: sixteenths, feet and fractions.
    gImperialFormatDefault |= kStartImperialBits;
    gMetricFormatDefault |= kStartMetricBits;

    // The file is outside input: only what the dialog can show is taken.
    const UINT imperial = GetPrivateProfileIntA(kSection, "DefaultToImperial",
                                                gDefaultToImperial, path);
    gDefaultToImperial = imperial != 0 ? 1 : 0;
    const UINT force = GetPrivateProfileIntA(kSection, "ForceNewPlanDefaults",
                                             gForceNewPlanDefaults, path);
    gForceNewPlanDefaults = force != 0 ? 1 : 0;
    const int angle = (int)GetPrivateProfileIntA(kSection, "AngleFormat", gAngleFormatDefault,
                                                 path);
    // A number outside the list is ignored and the start value stays, whereas the flag words below
    // are masked down to their known bits.
    if (angle >= 0 && angle <= kLargestAngleFormat) gAngleFormatDefault = (int16_t)angle;
    gImperialFormatDefault = (int16_t)(GetPrivateProfileIntA(kSection, "ImperialFormat",
                                                             gImperialFormatDefault, path)
                                       & kImperialFormatBits);
    gMetricFormatDefault = (int16_t)(GetPrivateProfileIntA(kSection, "MetricFormat",
                                                           gMetricFormatDefault, path)
                                     & kMetricFormatBits);
    return gMetricFormatDefault;
}

int SaveMeasurementPrefs()
{
    char path[MAX_PATH];
    if (!PrefsPath(path, sizeof path)) return 0;
    // The key names must match those read by LoadMeasurementPrefs; a misspelt key would be written
    // but never read back.
    const struct {
        const char* key;
        int value;
    } values[] = {
        { "DefaultToImperial", gDefaultToImperial },
        { "ForceNewPlanDefaults", gForceNewPlanDefaults },
        { "AngleFormat", gAngleFormatDefault },
        { "ImperialFormat", gImperialFormatDefault },
        { "MetricFormat", gMetricFormatDefault },
    };
    int written = 1;
    for (const auto& v : values) {
        char text[16];
        snprintf(text, sizeof text, "%d", v.value);
        // A failed key does not stop the loop, so the remaining ones are still tried; the result
        // is 1 only if each was written.
        if (!WritePrivateProfileStringA(kSection, v.key, text, path)) written = 0;
    }
    return written;
}

void FillFormatControls(HWND dialog, int16_t system, int16_t flags)
{
    FillControls(dialog, kDesignControls, system, flags);
}

void FillDefaultFormatControls(HWND dialog, int16_t system, int16_t flags)
{
    FillControls(dialog, kDefaultControls, system, flags);
    // The checkbox applies to either system, so it is shown whichever set of controls was just
    // filled.
    ShowControl(dialog, IDC_UNITS_FORCE_DEFAULTS, true);
}

// This reader and the three below ignore a null pointer and otherwise overwrite the whole word, so
// bits without a control are lost.
void ReadImperialFormatControls(HWND dialog, int16_t* flags)
{
    if (flags) *flags = ReadImperial(dialog, kDesignControls);
}

void ReadMetricFormatControls(HWND dialog, int16_t* flags)
{
    if (flags) *flags = ReadMetric(dialog, kDesignControls);
}

void ReadDefaultImperialControls(HWND dialog, int16_t* flags)
{
    if (flags) *flags = ReadImperial(dialog, kDefaultControls);
}

void ReadDefaultMetricControls(HWND dialog, int16_t* flags)
{
    if (flags) *flags = ReadMetric(dialog, kDefaultControls);
}

INT_PTR CALLBACK MeasurementEngineDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        // Checked before anything is filled in, because OpenDialog reads the design's settings
        // without testing them.
        if (!DesignReady()) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        OpenDialog(dialog);
        return TRUE;
    case WM_COMMAND: {
        // Checked again for each command, since Confirm uses the design, its settings and its
        // first layer directly.
        if (!DesignReady()) return FALSE;
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        switch (id) {
        case IDC_UNITS_SYSTEM:
            // Combo boxes also send notifications for focus and for opening the list; only a
            // changed selection matters here.
            if (code == CBN_SELCHANGE) SwitchSystem(dialog, kDesignControls, &gKeptDesign);
            return TRUE;
        case IDC_UNITS_DEFAULT_SYSTEM:
            if (code == CBN_SELCHANGE) SwitchSystem(dialog, kDefaultControls, &gKeptDefaults);
            return TRUE;
        case IDC_UNITS_PRECISION:
            if (code == CBN_SELCHANGE) PrecisionChanged(dialog, kDesignControls, gKeptDesign);
            return TRUE;
        case IDC_UNITS_DEFAULT_PRECISION:
            if (code == CBN_SELCHANGE)
                PrecisionChanged(dialog, kDefaultControls, gKeptDefaults);
            return TRUE;
        case IDOK:
            // The choices are read from the controls, so this has to run before the dialog is
            // ended.
            Confirm(dialog);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    }
    default:
        // FALSE leaves the message to the default dialog handling.
        return FALSE;
    }
}
