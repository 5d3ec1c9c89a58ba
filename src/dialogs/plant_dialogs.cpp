// The plant library's searches: Find Plant by Name (a text and the
// categories to look in) and the Plant Finder (the five masks that narrow
// the plant library when its filter is on).
#include "dialogs/dialogs.h"

#include "ui/commands.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "plan/plan.h"
#include "ui/ui.h"
#include "view3d/view3d.h"
#include "resource.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Runs the plant dialogs: the two searches, the growth projection, the planting age, the zone map
// and the plant details. A Show function starts a dialog with its procedure, and the procedure
// reports back through the number it gives EndDialog. The searches edit working masks and the age
// dialogs edit a text field; shared state is written on OK, so Cancel leaves it as it was.
// Procedures that need the design settings fetch them through DialogSettings(), while the plant
// shown in the details reaches its procedure through a global.
int32_t gFindPlantCategories = 0xFFF;
char gFindPlantText[256] = "";

namespace {

// One bit stands for one category, so the starting mask 0xFFF has all twelve ticked. The check
// boxes need consecutive ids from IDC_FIND_PLANT_FIRST, because bit and box are matched by offset.
const int kFindPlantCategories = 12;
// At most this many characters of the search field are taken.
const int kFindPlantTextTaken = 249;

// The mask being edited. It is loaded when the dialog opens and copied to gFindPlantCategories on
// OK.
int32_t gFindPlantWorking = 0;

INT_PTR CALLBACK FindPlantDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        CentreDialogOnScreen(dialog);
        gFindPlantWorking = gFindPlantCategories;
        SetDlgItemTextA(dialog, IDC_FIND_PLANT_TEXT, gFindPlantText);
        for (int n = 0; n < kFindPlantCategories; n++)
            CheckDlgButton(dialog, IDC_FIND_PLANT_FIRST + n,
                           (gFindPlantWorking >> n) & 1 ? BST_CHECKED : BST_UNCHECKED);
        HWND field = GetDlgItem(dialog, IDC_FIND_PLANT_TEXT);
        SetFocus(field);
        // Selects the whole earlier text, so that typing replaces it.
        SendMessageA(field, EM_SETSEL, 0, -1);
        // FALSE keeps the focus set above; TRUE would let the system move it to the default
        // control.
        return FALSE;
    }
    case WM_COMMAND: {
        // Drops the edit field's own notifications, which also arrive as WM_COMMAND. Enter and Esc
        // still pass, since their high word is 0, the same as BN_CLICKED.
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        const int id = LOWORD(wParam);
        if (id >= IDC_FIND_PLANT_FIRST && id < IDC_FIND_PLANT_FIRST + kFindPlantCategories) {
            // Flips the bit of the clicked box: the box at offset 3 turns 0xFFF into 0xFF7. The
            // box is then redrawn from the mask, so the two cannot drift apart.
            gFindPlantWorking ^= 1 << (id - IDC_FIND_PLANT_FIRST);
            CheckDlgButton(dialog, id,
                           (gFindPlantWorking >> (id - IDC_FIND_PLANT_FIRST)) & 1 ? BST_CHECKED
                                                                                   : BST_UNCHECKED);
            return TRUE;
        }
        if (id == IDOK) {
            // One byte more than the limit, for the terminator; GetDlgItemTextA cuts longer text
            // to fit.
            char text[kFindPlantTextTaken + 1] = "";
            GetDlgItemTextA(dialog, IDC_FIND_PLANT_TEXT, text, sizeof text);
            lstrcpynA(gFindPlantText, text, sizeof gFindPlantText);
            // The stored mask is never empty: with no box ticked the search falls back to the
            // first category.
            gFindPlantCategories = gFindPlantWorking ? gFindPlantWorking : 1;
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    }
    default: return FALSE;
    }
}

// The Plant Finder's groups: the mask's index in plantFinderFilters
// (water, propagation, sunlight, soil, zones), its first check box and its
// number of boxes, and its "View All" button.
struct FinderGroup {
    int mask;
    int firstBox;
    int boxes;
    int viewAll;
};
// The box ids run without a gap from 5 to 34, in the order of this table, while the mask index
// follows the order of the stored filters. A changed box count must match both the template and
// the bits in the stored mask.
const FinderGroup kFinderGroups[] = {
    { 4, 5, 10, 100 },   // zones
    { 2, 15, 4, 101 },   // sunlight
    { 3, 19, 8, 102 },   // soil
    { 0, 27, 4, 103 },   // water
    { 1, 31, 4, 104 },   // propagation
};

// Working copies of the five filters, indexed by FinderGroup::mask and written to the settings on
// OK.
int32_t gFinderWorking[5] = {};

// Reads just as many low bits as the group has boxes, so higher bits in a mask do no harm here.
void CheckFinderGroup(HWND dialog, const FinderGroup& group)
{
    for (int n = 0; n < group.boxes; n++)
        CheckDlgButton(dialog, group.firstBox + n,
                       (gFinderWorking[group.mask] >> n) & 1 ? BST_CHECKED : BST_UNCHECKED);
}

INT_PTR CALLBACK PlantFinderDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    DesignSettings* settings = DialogSettings();
    if (!settings) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        CentreDialogOnScreen(dialog);
        for (int i = 0; i < 5; i++) gFinderWorking[i] = settings->plantFinderFilters[i];
        for (const FinderGroup& group : kFinderGroups) CheckFinderGroup(dialog, group);
        return TRUE;
    case WM_COMMAND: {
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        const int id = LOWORD(wParam);
        for (const FinderGroup& group : kFinderGroups) {
            if (id >= group.firstBox && id < group.firstBox + group.boxes) {
                // The mask is flipped without touching the box, so this relies on boxes that
                // toggle themselves when clicked.
                gFinderWorking[group.mask] ^= 1 << (id - group.firstBox);
                return TRUE;
            }
            if (id == group.viewAll) {
                // One value serves groups of every size, at the price of set bits that have no
                // box. In the water group, unticking the first box afterwards leaves 0xFFFE.
                gFinderWorking[group.mask] = 0xFFFF;
                CheckFinderGroup(dialog, group);
                return TRUE;
            }
        }
        if (id == IDOK) {
            bool any = false;
            // Counts just the bits that have a box: 4 boxes give the mask 0xF, 10 give 0x3FF.
            // Without this, View All followed by unticking all four water boxes would leave 0xFFF0
            // and pass as a choice. One ticked box in any group is enough; the other groups may be
            // empty.
            for (const FinderGroup& group : kFinderGroups)
                any = any || (gFinderWorking[group.mask] & ((1 << group.boxes) - 1)) != 0;
            if (!any) {
                ShowValidationMessage("No plant finder options are selected.  Please select at "
                                      "least one plant finder option for viewing plants.");
                return TRUE;
            }
            for (int i = 0; i < 5; i++) settings->plantFinderFilters[i] = gFinderWorking[i];
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    }
    default: return FALSE;
    }
}

}  // namespace

INT_PTR ShowFindPlantDialog()
{
    const INT_PTR result = RunDialog(IDD_FIND_PLANT, FindPlantDlgProc);
    // The search starts after the dialog has closed, with the text and mask that OK has just
    // stored.
    if (result == 1) gDialogHooks.findPlantByName(gFindPlantText, gFindPlantCategories);
    return result;
}

// Gives 0 without settings or on Cancel, and 1 once OK has stored the filters.
int16_t ShowPlantFinderDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    return (int16_t)RunDialog(IDD_PLANT_FINDER, PlantFinderDlgProc);
}

// ---- growth projection and planting age ----------------------------------------

// Set by the frame before it opens the zone map.
char gZoneMapPath[kZoneMapPathSize];


// Set by ShowPlantDetailsDialog for as long as its dialog runs, and null otherwise.
DesignObject* gDetailsPlant = nullptr;

namespace {

// An age field read as a whole number, checked before it is narrowed: a
// huge number is out of range, never wrapped into it.
int32_t ReadAgeField(HWND dialog)
{
    char text[kFieldTextSize] = "";
    GetDlgItemTextA(dialog, IDC_PLANT_AGE_FIELD, text, sizeof text);
    // Text without leading digits, an empty field included, reads as 0, and "12abc" reads as 12.
    // The growth dialog then rejects 0 as too low, while the planting dialog takes it as a valid
    // age.
    const long long value = _strtoi64(text, nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return (int32_t)value;
}

// Moves the field by one year for a click on the spin arrows, line up meaning older. A typed value
// outside the range is left alone: with limits 2 and 50, a 60 moves neither way, and 50 can only
// go down.
void StepAgeField(HWND dialog, WPARAM request, int32_t low, int32_t high)
{
    const int32_t value = ReadAgeField(dialog);
    int32_t next = value;
    if (LOWORD(request) == SB_LINEUP && value >= low && value < high) next = value + 1;
    else if (LOWORD(request) == SB_LINEDOWN && value > low && value <= high) next = value - 1;
    else return;
    WriteFieldInteger(dialog, IDC_PLANT_AGE_FIELD, next, 1);
}

// The limits are also written out in the validation messages below, so a change here needs the
// same change there.
const int32_t kGrowthYearsLow = 2, kGrowthYearsHigh = 50;
const int32_t kPlantedLow = 0, kPlantedHigh = 20;
// The growth steps before the whole years: 3, 6 and 9 months.
const int16_t kMonthSteps = 3;

INT_PTR CALLBACK GrowthProjectionDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    DesignSettings* settings = DialogSettings();
    if (!settings) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        CentreDialogOnScreen(dialog);
        // The step count includes the three month steps, so a count of 13 shows as 10 years.
        WriteFieldInteger(dialog, IDC_PLANT_AGE_FIELD, gGrowthStepCount - kMonthSteps, 1);
        return FALSE;
    case WM_VSCROLL:
        StepAgeField(dialog, wParam, kGrowthYearsLow, kGrowthYearsHigh);
        return TRUE;
    case WM_COMMAND: {
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        if (LOWORD(wParam) != IDOK) return FALSE;
        const int32_t years = ReadAgeField(dialog);
        if (years > kGrowthYearsHigh) {
            ShowValidationMessage("The maximum age cannot exceed 50 years.");
            return TRUE;
        }
        if (years < kGrowthYearsLow) {
            ShowValidationMessage("The maximum age cannot be less than 2 years.");
            return TRUE;
        }
        // The checks above hold the sum between 5 and 53, which fits 16 bits.
        gGrowthStepCount = (int16_t)(years + kMonthSteps);
        // Keeps the age on view within the new count: going from 50 years to 10 brings an age of
        // 53 down to 13.
        if (settings->growthProjectionAge > gGrowthStepCount)
            settings->growthProjectionAge = gGrowthStepCount;
        if (gFrameWindow) InvalidateRect(gFrameWindow, nullptr, TRUE);
        EndDialog(dialog, 1);
        return TRUE;
    }
    default: return FALSE;
    }
}

// The field opens at 0 whatever ages the plants have now, and OK sends the entered age as a
// command starting from the design's first layer.
INT_PTR CALLBACK PlantingAgeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    DesignSettings* settings = DialogSettings();
    if (!settings) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        CentreDialogOnScreen(dialog);
        WriteFieldInteger(dialog, IDC_PLANT_AGE_FIELD, 0, 1);
        return FALSE;
    case WM_VSCROLL:
        StepAgeField(dialog, wParam, kPlantedLow, kPlantedHigh);
        return TRUE;
    case WM_COMMAND: {
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        if (LOWORD(wParam) != IDOK) return FALSE;
        const int32_t age = ReadAgeField(dialog);
        if (age > kPlantedHigh) {
            ShowValidationMessage("The initial plant age cannot exceed 20 years.");
            return TRUE;
        }
        if (age < kPlantedLow) {
            ShowValidationMessage("The initial plant age cannot be less than 0.");
            return TRUE;
        }
        if (gCurrentDesign)
            ApplyCommandToAllObjects(gCurrentDesign->firstLayer, 1, kCmdPlantingAge, age);
        InvalidatePlanView();
        EndDialog(dialog, 1);
        return TRUE;
    }
    default: return FALSE;
    }
}

// ---- zone map --------------------------------------------------------------------

const int kZoneMapWidth = 506, kZoneMapHeight = 356;

INT_PTR CALLBACK ZoneMapProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        // Centres the window on the primary screen at a fixed outer size: on 1920 by 1080 its
        // corner lands at 707, 362.
        SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - kZoneMapWidth) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - kZoneMapHeight) / 2, kZoneMapWidth,
                     kZoneMapHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    case WM_PAINT: {
        if (!GetUpdateRect(dialog, nullptr, FALSE)) return FALSE;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(dialog, &paint);
        if (dc && gZoneMapPath[0]) PaintDibFile(0, dc, gZoneMapPath);
        // Runs even when no picture was drawn, because BeginPaint must be paired with EndPaint.
        EndPaint(dialog, &paint);
        return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // The picture painter holds no picture between paints: nothing to
        // let go of before closing.
        EndDialog(dialog, 1);
        return TRUE;
    default: return FALSE;
    }
}

// ---- plant details -------------------------------------------------------------

const char* const kPlantTypes[] = { "Flower", "Shrub", "Tree" };
// The order of these lists is the meaning of the stored codes, counted from 1, so words may be
// added at the end but not moved.
const char* const kSeasons[] = { "Winter", "Spring", "Summer", "Autumn" };
const char* const kAmounts[] = { "Minimal", "Average", "Moderate", "Excessive" };
const char* const kSoils[] = { "Sandy", "Sandy Loam", "Loam", "Silty Loam",
                               "Clay Loam", "Clay", "Alkaline", "Acidic" };

// A coded value's word; the template's placeholder stays for a code
// outside the list.
template <size_t N>
void ShowCode(HWND dialog, int id, int16_t code, const char* const (&words)[N])
{
    // Codes start at 1, so a SoilType of 3 shows "Loam". A code of 0 leaves the field untouched.
    if (code >= 1 && code <= (int16_t)N) SetDlgItemTextA(dialog, id, words[code - 1]);
}

void ShowInfoKey(HWND dialog, int id, const char* key, const char* info)
{
    char value[60] = "";
    GetPrivateProfileStringA("Description", key, "N/A", value, sizeof value, info);
    // The default above covers a missing key; this test covers a key that is present but blank.
    SetDlgItemTextA(dialog, id, value[0] ? value : "N/A");
}

// Combines three sources: the plant's own record, the "Description" section of the texture's info
// file, and the size computed for its present age. Without a first segment or a record the fields
// keep the template's text.
void FillPlantDetails(HWND dialog, const DesignSettings* settings)
{
    DesignObject* plant = gDetailsPlant;
    const PlantInfo* info = plant->plantInfo;
    if (!plant->firstSegment || !info) return;
    char path[MAX_PATH] = "";
    BuildTextureInfoPath(plant->firstSegment->materialA, path, sizeof path);
    // The extra zero byte ends the text even when the record's fixed-size field is filled to its
    // last byte.
    char name[sizeof info->CommonName + 1] = "";
    memcpy(name, info->CommonName, sizeof info->CommonName);
    SetDlgItemTextA(dialog, 9, name);
    char botanical[sizeof info->BotanicalName + 1] = "";
    memcpy(botanical, info->BotanicalName, sizeof info->BotanicalName);
    SetDlgItemTextA(dialog, 10, botanical);
    ShowCode(dialog, 100, info->Type, kPlantTypes);
    ShowInfoKey(dialog, 107, "FlowerColor", path);
    ShowInfoKey(dialog, 108, "PlantTexture", path);
    ShowInfoKey(dialog, 109, "FruitType", path);
    ShowInfoKey(dialog, 110, "FoliageChange", path);
    ShowInfoKey(dialog, 111, "Usage", path);
    ShowCode(dialog, 101, info->Propagation, kSeasons);
    ShowCode(dialog, 102, info->SunLight, kAmounts);
    ShowCode(dialog, 103, info->Water, kAmounts);
    ShowCode(dialog, 104, info->SoilType, kSoils);
    ShowInfoKey(dialog, 105, "Temperature", path);
    char zones[64] = "";
    for (int n = 0; n < 10; n++) {
        if (info->Zone[n] != 1) continue;
        char one[8];
        // All ten zones together take 31 characters, well within the buffer.
        snprintf(one, sizeof one, "%d, ", n + 1);
        strncat(zones, one, sizeof zones - strlen(zones) - 1);
    }
    const size_t length = strlen(zones);
    // Cuts the last comma and space: "3, 4, " becomes "3, 4". With no zone the text stays empty
    // and shows as N/A.
    if (length >= 2) zones[length - 2] = 0;
    SetDlgItemTextA(dialog, 106, zones[0] ? zones : "N/A");
    char age[32] = "";
    // For a plant, fillPattern holds its age in years. A negative value matches no case below and
    // blanks the field.
    const int16_t planted = plant->fillPattern;
    if (planted >= 2) snprintf(age, sizeof age, "%d Years Old", planted);
    else if (planted == 1) snprintf(age, sizeof age, "%d Year Old", planted);
    else if (planted == 0) lstrcpynA(age, "Seedling", sizeof age);
    SetDlgItemTextA(dialog, 41, age);
    float width = 0, height = 0;
    ComputePlantSizeAtAge(plant, &width, &height, 0);
    char text[48];
    // The computed height is in page units and must be converted first; the maximum height below
    // is passed on as stored.
    FormatPlantHeight(PageToDesignLength(height, settings, 0), settings, text, sizeof text);
    SetDlgItemTextA(dialog, 42, text);
    FormatPlantHeight(info->MaximumGrowthHeight, settings, text, sizeof text);
    SetDlgItemTextA(dialog, 43, text);
}

INT_PTR CALLBACK PlantDetailsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    DesignSettings* settings = DialogSettings();
    if (!settings || !gDetailsPlant) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        CentreDialogOnScreen(dialog);
        return TRUE;
    // The fields are filled on each paint rather than at the start, so FillPlantDetails must stay
    // cheap to repeat and free of lasting effects.
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(dialog, &paint);
        FillPlantDetails(dialog, settings);
        EndPaint(dialog, &paint);
        return TRUE;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

}  // namespace

// Writes metres for unit system 4, and feet and inches otherwise, also when settings is null. 100
// inches gives "2.54 m." or 8'-4".
void FormatPlantHeight(float inches, const DesignSettings* settings, char* text, size_t size)
{
    if (!text || size == 0) return;
    if (settings && settings->unitSystem == 4) {
        snprintf(text, size, "%0.2f m.", inches / 39.37);
        return;
    }
    long feet = (long)(inches / 12.0f);
    // Rounds what is left after the whole feet to the nearest inch: 70.7 inches gives 5 feet and
    // 11.
    long rest = (long)((inches / 12.0f - feet) * 12.0f + 0.5f);
    // Rounding can reach a full foot: 71.8 inches gives 5 feet and 12, which becomes 6'-0".
    if (rest == 12) {
        rest = 0;
        feet++;
    }
    if (feet != 0) snprintf(text, size, "%ld'-%ld\"", feet, rest);
    else snprintf(text, size, "%ld\"", rest);
}

// Gives 1 when OK was accepted, and 0 on Cancel or without settings.
int ShowGrowthProjectionDialog(DesignSettings* settings)
{
    return settings && (int16_t)RunDialog(IDD_GROWTH_PROJECTION, GrowthProjectionDlgProc) != 0;
}

int ShowPlantingAgeDialog(DesignSettings* settings)
{
    return settings && (int16_t)RunDialog(IDD_PLANTING_AGE, PlantingAgeDlgProc) != 0;
}

// Gives ZoneMapProc, which is local to this source, a name that other sources can link to.
INT_PTR CALLBACK ZoneMapDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ZoneMapProc(dialog, message, wParam, lParam);
}

// gZoneMapPath must be filled before this call; with an empty path the window opens without a
// picture.
void ShowZoneMapDialog(HWND owner)
{
    RunDialogOwnedBy(IDD_ZONE_MAP, ZoneMapDlgProc, owner);
}

int ShowPlantDetailsDialog(DesignSettings* settings, DesignObject* plant)
{
    // Later code reads plantInfo without knowing the object's kind, so anything but a plant with a
    // record is turned away here.
    if (!settings || !plant || plant->kind != kKindPlant || !plant->plantInfo) return 0;
    gDetailsPlant = plant;
    const INT_PTR result = RunDialog(IDD_PLANT_DETAILS, PlantDetailsDlgProc);
    // Cleared so that no pointer outlives the call, as the plant may be deleted later.
    gDetailsPlant = nullptr;
    return (int)result;
}
