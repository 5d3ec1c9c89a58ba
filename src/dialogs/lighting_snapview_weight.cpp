// The 3D lighting dialog (the light's direction on a compass, brightness and
// intensity on two bars), the Snapview properties of a photo image (its width
// and height, and a mirroring) and the custom line weight.
#include "dialogs/dialogs.h"

#include "elements/elements.h"
#include "model/model.h"
#include "model/records.h"
#include "plan/plan.h"
#include "resource.h"
#include "scene/scene.h"
#include "ui/ui.h"

#include <cstdio>
#include <cstring>

// Runs the dialogs for the 3D light, the size and mirroring of a photo image, and the custom line
// weight. Lighting and line weight are read from and written to the settings, apart from the
// brightness, which is a global of its own. The Snapview dialog knows nothing of the image:
// EditSnapviewProperties puts the sizes, in inches, into these globals, runs the dialog, and on OK
// converts them back to page lengths and reshapes the image. Scroll messages reach their handlers
// through the last slot of the handler tables.
float gSnapviewWidth = 0.0f;
float gSnapviewHeight = 0.0f;
int16_t gSnapviewFlip = 0;

namespace {

// ---- 3D lighting ----------------------------------------------------------------

// The light's place for each compass direction 0..7, from the bottom of the
// compass turning through the left.
const float kLightPositions[8][3] = {
    { 0.0f, 100.0f, 200.0f },    { -200.0f, 100.0f, 200.0f }, { -200.0f, 100.0f, 0.0f },
    { -200.0f, 100.0f, -200.0f }, { 0.0f, 100.0f, -200.0f },  { 200.0f, 100.0f, -200.0f },
    { 200.0f, 100.0f, 0.0f },    { 200.0f, 100.0f, 200.0f },
};
// The lightingRange setting runs down from this value as the intensity rises.
const float kFullChannel = 65535.0f;
const int kBarLowest = 1, kBarHighest = 100;

// Holds the control id of the checked direction; subtracting the first id gives the direction
// 0..7.
int gLightRadio = IDC_LIGHT_DIRECTION_FIRST;
int gBrightnessPosition = 0;
int gIntensityPosition = 0;

BOOL InitLighting(HWND dialog, DesignSettings* settings)
{
    int brightness = (int)((gShadeBrightness - 0.5f) / 2.0f * 100.0f + 0.5f);
    if (brightness < kBarLowest) brightness = kBarLowest;
    if (brightness > kBarHighest) brightness = kBarHighest;
    gBrightnessPosition = brightness;
    const int32_t direction = settings->lightingValue;
    // A direction outside 0..7 is shown as direction 0.
    gLightRadio = IDC_LIGHT_DIRECTION_FIRST + (direction >= 0 && direction <= 7 ? direction : 0);
    CheckRadioInGroup(dialog, gLightRadio, IDC_LIGHT_DIRECTION_FIRST, IDC_LIGHT_DIRECTION_LAST);
    HWND brightnessBar = GetDlgItem(dialog, IDC_LIGHT_BRIGHTNESS);
    // The range is set before the position, because a scroll bar limits a new position to the
    // range it has at that moment.
    SetScrollRange(brightnessBar, SB_CTL, kBarLowest, kBarHighest, FALSE);
    SetScrollPos(brightnessBar, SB_CTL, gBrightnessPosition, TRUE);
    // The intensity is not clamped: the bar keeps it within its range.
    float intensity = (kFullChannel - settings->lightingRange) / kFullChannel * 100.0f + 0.5f;
    // Converting a float that is not a number, or is too large for an int, is undefined, so such a
    // value becomes 0 first; the bar then raises it to 1.
    if (!(intensity > -1.0e6f && intensity < 1.0e6f)) intensity = 0.0f;
    HWND intensityBar = GetDlgItem(dialog, IDC_LIGHT_INTENSITY);
    SetScrollRange(intensityBar, SB_CTL, kBarLowest, kBarHighest, FALSE);
    SetScrollPos(intensityBar, SB_CTL, (int)intensity, TRUE);
    // Takes the position the bar accepted. A lightingRange of 65535 works out as 0, for instance,
    // and is read back as 1.
    gIntensityPosition = GetScrollPos(intensityBar, SB_CTL);
    return TRUE;
}

void ClickLighting(HWND dialog, int id, DesignSettings*)
{
    if (id < IDC_LIGHT_DIRECTION_FIRST || id > IDC_LIGHT_DIRECTION_LAST || id == gLightRadio) return;
    CheckRadioInGroup(dialog, id, IDC_LIGHT_DIRECTION_FIRST, IDC_LIGHT_DIRECTION_LAST);
    gLightRadio = id;
}

// A bar's arrows and page areas move its value by one; the thumb sets it.
// The value is read back from the bar, which keeps it within 1..100.
INT_PTR ScrollLighting(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, DesignSettings*)
{
    if (message != WM_HSCROLL) return FALSE;
    HWND bar = (HWND)lParam;
    int* value = nullptr;
    // The test for null matters: GetDlgItem returns null for a control that does not exist, and
    // lParam is null when the message does not come from a scroll bar control.
    if (bar && bar == GetDlgItem(dialog, IDC_LIGHT_BRIGHTNESS)) value = &gBrightnessPosition;
    else if (bar && bar == GetDlgItem(dialog, IDC_LIGHT_INTENSITY)) value = &gIntensityPosition;
    if (!value) return FALSE;
    int next = *value;
    switch (LOWORD(wParam)) {
    case SB_LINELEFT:
    case SB_PAGELEFT: next -= 1; break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT: next += 1; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: next = (int16_t)HIWORD(wParam); break;
    // Other codes, such as the end of scrolling, count as handled and move nothing.
    default: return TRUE;
    }
    // A step past the end is cut by the bar: from 1, a step left asks for 0 and leaves 1.
    SetScrollPos(bar, SB_CTL, next, TRUE);
    *value = GetScrollPos(bar, SB_CTL);
    return TRUE;
}

// Stores the direction both as a number and as the light's position, so the two stay in agreement.
void ConfirmLighting(HWND, DesignSettings* settings)
{
    if (gLightRadio >= IDC_LIGHT_DIRECTION_FIRST && gLightRadio <= IDC_LIGHT_DIRECTION_LAST) {
        const int direction = gLightRadio - IDC_LIGHT_DIRECTION_FIRST;
        settings->lightingValue = direction;
        memcpy(settings->lightPosition, kLightPositions[direction], sizeof settings->lightPosition);
    } else {
        settings->lightingValue = 0;
    }
    // Positions 1..100 become brightness 0.52..2.5; position 50 gives 1.5.
    gShadeBrightness = gBrightnessPosition / 100.0f * 2.0f + 0.5f;
    // Runs the other way from the bar: intensity 25 stores 65535 - 16383.75 = 49151.25, and 100
    // stores 0.
    settings->lightingRange = kFullChannel - gIntensityPosition / 100.0f * kFullChannel;
    InvalidatePlanView();
}

const DialogBehaviour kLightingDialog = { InitLighting, ClickLighting, ConfirmLighting, ScrollLighting };

// ---- Snapview properties --------------------------------------------------------

const float kInchesPerMetre = 39.37f;
const int16_t kUnitSystemMetric = 4;

int16_t gSnapviewFlipChoice = 0;

// A height as the dialog shows it: metres with two decimals, or feet and
// whole inches.
void WriteHeightText(HWND dialog, int id, float inches, const DesignSettings* settings)
{
    char text[64] = "";
    if (settings->unitSystem == kUnitSystemMetric) {
        snprintf(text, sizeof text, "%0.2f m.", inches / kInchesPerMetre);
    } else {
        float value = inches;
        // Keeps the conversion to long defined for huge values and for a value that is not a
        // number.
        if (!(value > -1.0e9f && value < 1.0e9f)) value = 0.0f;
        long feet = (long)(value / 12.0f);
        long rest = (long)((value / 12.0f - feet) * 12.0f + 0.5f);
        // Rounding the inches can fill up a foot: 71.8 inches split into 5 feet and 11.8, which
        // rounds to 12, so the text becomes 6'-0" and not 5'-12".
        if (rest == 12) {
            feet += 1;
            rest = 0;
        }
        // Lengths under a foot leave the feet out: 8 inches are written as 8", 30 inches as 2'-6".
        if (feet != 0)
            snprintf(text, sizeof text, "%ld'-%ld\"", feet, rest);
        else
            snprintf(text, sizeof text, "%ld\"", rest);
    }
    SetDlgItemTextA(dialog, id, text);
}

BOOL InitSnapview(HWND dialog, DesignSettings* settings)
{
    // Starts at 0 each time, because the box asks for a mirroring now and does not show whether
    // the image is already mirrored.
    gSnapviewFlipChoice = 0;
    CheckDlgButton(dialog, IDC_SNAPVIEW_FLIP, BST_UNCHECKED);
    WriteHeightText(dialog, IDC_SNAPVIEW_WIDTH, gSnapviewWidth, settings);
    WriteHeightText(dialog, IDC_SNAPVIEW_HEIGHT, gSnapviewHeight, settings);
    if (HWND field = GetDlgItem(dialog, IDC_SNAPVIEW_WIDTH)) {
        SetFocus(field);
        // Selects the whole text, so typing replaces the width.
        SendMessageA(field, EM_SETSEL, 0, -1);
    }
    return FALSE;   // the focus is in the width
}

void ClickSnapview(HWND dialog, int id, DesignSettings*)
{
    if (id != IDC_SNAPVIEW_FLIP) return;
    gSnapviewFlipChoice = gSnapviewFlipChoice ? 0 : 1;
    CheckDlgButton(dialog, id, gSnapviewFlipChoice ? BST_CHECKED : BST_UNCHECKED);
}

bool ReadSnapviewSizes(HWND dialog)
{
    // Written even if a size is refused below; each further OK writes it again, and
    // EditSnapviewProperties looks at it only after the dialog was accepted.
    gSnapviewFlip = gSnapviewFlipChoice;
    const float width = ReadFieldLength(dialog, IDC_SNAPVIEW_WIDTH);
    if (!(width > 0.0f)) {
        ShowValidationMessage("The Snapview Width must be greater than zero.");
        return false;
    }
    const float height = ReadFieldLength(dialog, IDC_SNAPVIEW_HEIGHT);
    if (!(height > 0.0f)) {
        ShowValidationMessage("The Snapview Height must be greater than zero.");
        return false;
    }
    // Both sizes are stored together once both have passed, so a refused height does not leave a
    // new width behind.
    gSnapviewWidth = width;
    gSnapviewHeight = height;
    return true;
}

// The OK slot is empty because SnapviewPropertiesDlgProc calls ReadSnapviewSizes itself.
const DialogBehaviour kSnapviewDialog = { InitSnapview, ClickSnapview, nullptr, nullptr };

// ---- line weight ------------------------------------------------------------------

const int32_t kArrowLightest = 1, kArrowHeaviest = 20;

BOOL InitLineWeight(HWND dialog, DesignSettings* settings)
{
    SetFocus(GetDlgItem(dialog, IDC_LINE_WEIGHT_FIELD));
    WriteFieldInteger(dialog, IDC_LINE_WEIGHT_FIELD, settings->customLineWidth, 1);
    return FALSE;   // the focus is in the field
}

// The arrows run through 1..20 and wrap round.
INT_PTR ScrollLineWeight(HWND dialog, UINT message, WPARAM wParam, LPARAM, DesignSettings*)
{
    if (message != WM_VSCROLL) return FALSE;
    // The step starts from the number now in the field, typed or not. Up turns 5 into 6, and 20 or
    // 35 into 1; down turns 5 into 4, and 1 or 35 into 20.
    const int32_t n = ReadFieldInteger(dialog, IDC_LINE_WEIGHT_FIELD);
    int32_t next;
    if (LOWORD(wParam) == SB_LINEUP)
        next = n >= kArrowLightest && n < kArrowHeaviest ? n + 1 : kArrowLightest;
    else if (LOWORD(wParam) == SB_LINEDOWN)
        next = n > kArrowLightest && n <= kArrowHeaviest ? n - 1 : kArrowHeaviest;
    else
        return TRUE;
    WriteFieldInteger(dialog, IDC_LINE_WEIGHT_FIELD, next, 1);
    return TRUE;
}

void ConfirmLineWeight(HWND dialog, DesignSettings* settings)
{
    // A weight beyond what the setting holds is kept at its nearest end
    // rather than wrapped into an unrelated one.
    int32_t n = ReadFieldInteger(dialog, IDC_LINE_WEIGHT_FIELD);
    // A typed 40000 is stored as 32767.
    if (n > INT16_MAX) n = INT16_MAX;
    if (n < INT16_MIN) n = INT16_MIN;
    // The weight becomes both the current shape line width and the custom width that
    // InitLineWeight shows next time.
    settings->shapeLineWidth = (int16_t)n;
    settings->customLineWidth = (int16_t)n;
}

const DialogBehaviour kLineWeightDialog = { InitLineWeight, nullptr, ConfirmLineWeight,
                                            ScrollLineWeight };

}  // namespace

INT_PTR CALLBACK LightingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without a frame window no message is handled, the initial fill included.
    if (!gFrameWindow) return FALSE;
    return RunDialogProcedure(kLightingDialog, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK SnapviewPropertiesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!DialogSettings()) return FALSE;
    // OK is handled here: the dialog stays open after a message.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDOK) {
        if (ReadSnapviewSizes(dialog)) EndDialog(dialog, IDOK);
        return TRUE;
    }
    return RunDialogProcedure(kSnapviewDialog, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK LineWeightDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kLineWeightDialog, dialog, message, wParam, lParam);
}

int ShowLightingDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    return RunDialog(IDD_LIGHTING, LightingDlgProc) == IDOK ? 1 : 0;
}

int ShowSnapviewPropertiesDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    return RunDialog(IDD_SNAPVIEW, SnapviewPropertiesDlgProc) == IDOK ? 1 : 0;
}

int ShowLineWeightDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    return RunDialog(IDD_LINE_WEIGHT, LineWeightDlgProc) == IDOK ? 1 : 0;
}

// The image's width is the distance between its first two points, and its height is kept in the
// rotation field, both as page lengths. An image with fewer than two points is left alone, and so
// is one whose dialog is cancelled.
void EditSnapviewProperties(DesignObject* image, DesignSettings* settings)
{
    if (!image || !settings || image->kind != kKindPhotoImage) return;
    ObjectSegment* p = image->firstSegment;
    ObjectSegment* q = p ? p->next : nullptr;
    if (!q) return;
    const float oldWidth = Distance2D(p->point[0], p->point[2], q->point[0], q->point[2]);
    gSnapviewWidth = PageToDesignLength(oldWidth, settings, 0);
    gSnapviewHeight = PageToDesignLength(image->rotation, settings, 0);
    gSnapviewFlip = 0;
    if (!ShowSnapviewPropertiesDialog(settings)) return;
    image->rotation = DesignToPageLength(gSnapviewHeight, settings, 0);
    const float newWidth = DesignToPageLength(gSnapviewWidth, settings, 0);
    if (newWidth != oldWidth) {
        // The image keeps its middle and its direction.
        const float mx = (p->point[0] + q->point[0]) / 2.0f;
        // The middle and the angle are both taken from the old points, so they have to be worked
        // out before either point is moved.
        const float mz = (p->point[2] + q->point[2]) / 2.0f;
        float length = 0.0f;
        const float angle = DistanceAndAngle(p->point[0], p->point[2], q->point[0], q->point[2], &length);
        float dx = 0.0f, dz = 0.0f;
        // Half the new width goes to each side of the middle: points at x 0 and 100 with the same
        // z and a new width of 60 end up at 20 and 80.
        PolarOffset(angle, newWidth / 2.0f, &dx, &dz);
        p->point[0] = mx - dx;
        p->point[2] = mz - dz;
        q->point[0] = mx + dx;
        q->point[2] = mz + dz;
    }
    // Turns the present state over, so mirroring twice brings the image back.
    if (gSnapviewFlip) image->faceFlag = image->faceFlag ? 0 : 1;
    // The bounds and the 3D image come after the height, points and mirroring are final, since
    // they are made anew from the changed image.
    UpdateObjectBounds(image);
    RebuildSnapviewImage3D(image);
    RefreshObject3D(image);
    InvalidatePlanView();
}
