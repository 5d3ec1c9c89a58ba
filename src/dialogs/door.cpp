// The door properties dialog: the door tool's style and sizes and, for an
// existing door, its swing angle and hinge side (or flip state).
#include "dialogs/dialogs.h"

#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/records.h"
#include "resource.h"
#include "scene/scene.h"
#include "ui/ui.h"

#include <cmath>
#include <initializer_list>

// Lets the user pick a door style and type its sizes, for the door tool or for one placed door.
// InitDoorDialog copies the settings into gDoor, clicks change gDoor and the visible controls, and
// ReadDoorDialog puts the result back into the settings and the globals below. EditDoorProperties
// wraps that cycle: it loads a door's record into the same settings and globals, runs the dialog
// and writes the record back on OK. gEditingExistingDoor must be set before the dialog opens,
// because it decides whether the swing and flip controls appear and are read.
uint8_t gDoorElevation = 0;
float gDoorSwingAngle = 45.0f;
uint8_t gDoorFlipped = 0;
uint8_t gEditingExistingDoor = 0;
// Means "change the current state", not the state itself: on OK a checked box inverts
// gDoorFlipped. Both check boxes share it, since only one of them is shown at a time.
uint8_t gDoorToggleChecked = 0;

namespace {

const double kDegreesPerRadian = 57.29577951308232;
const double kRadiansPerDegree = 0.017453292519943295;
const int16_t kSwingOpensInward = 4;
// The door's elevation is kept in one byte of whole inches.
const float kHighestDoorElevation = 255.0f;

// The style radios in the order of their ids 3023..3034.
const int16_t kRadioStyles[] = { kDoorCasedOpening, kDoorArchedOpening, kDoorEllipticalOpening,
                                 kDoorHinged,       kDoorArch,          kDoorEllipticalArch,
                                 kDoorFrench,       kDoorNineLight,     kDoorPocket,
                                 kDoorBifold,       kDoorSlidingGlass,  kDoorGarage };

// Index 10 of kRadioStyles; this and the garage radio must stay in step with that table and with
// IsWide.
const int kRadioSlidingGlass = IDC_DOOR_STYLE_FIRST + 10;
const int kRadioGarage = IDC_DOOR_STYLE_LAST;

// The default sizes after a switch between narrow and wide doors.
const float kNarrowWidth = 30.0f, kWideWidth = 72.0f, kDoorHeight = 80.0f, kTrimWidth = 3.0f;

bool IsSwinging(int16_t style)
{
    return style == kDoorHinged || style == kDoorArch || style == kDoorEllipticalArch
        || style == kDoorFrench || style == kDoorNineLight;
}

// Doors that can be flipped: garage, pocket and bi-fold doors.
bool HasFlipState(int16_t style)
{
    return style == kDoorGarage || style == kDoorPocket || style == kDoorBifold;
}

bool IsWide(int16_t style)
{
    return style == kDoorSlidingGlass || style == kDoorGarage;
}

// The radio of a style; every style not listed shows as a cased opening.
int RadioOfStyle(int16_t style)
{
    // The reverse of the lookup in ChooseStyle, so the table order must match the radio ids. A
    // style at index 3 gives IDC_DOOR_STYLE_FIRST + 3.
    for (int i = 0; i < (int)(sizeof kRadioStyles / sizeof kRadioStyles[0]); i++)
        if (kRadioStyles[i] == style) return IDC_DOOR_STYLE_FIRST + i;
    return IDC_DOOR_STYLE_FIRST;
}

// The whole inches of a length, held to the byte the door keeps them in.
uint8_t ElevationByte(float inches)
{
    // The sign and the fraction are dropped: -12.7 gives 12, and 300 is held to 255. The negated
    // comparison below also catches a NaN, which would otherwise reach the cast.
    double whole = std::trunc(std::fabs((double)inches));
    if (!(whole <= kHighestDoorElevation)) whole = kHighestDoorElevation;
    return (uint8_t)whole;
}

struct DoorDialogValues {
    int16_t style;
    int radio;
    float width, height, trim;
    float elevation;
};
// One instance serves the dialog, so its values last from InitDoorDialog to ReadDoorDialog. The
// sizes are read again from the fields on OK; style is taken from here.
DoorDialogValues gDoor = {};

void HideAttributes(HWND dialog)
{
    for (int id : { IDC_DOOR_REVERSE_HINGES, IDC_DOOR_SWING_LABEL, IDC_DOOR_SWING_FIELD,
                    IDC_DOOR_ATTRIBUTES_GROUP, IDC_DOOR_FLIP })
        HideField(dialog, id);
}

void ShowSwingAttributes(HWND dialog)
{
    // For the door tool there is no door to swing or flip, so the controls stay hidden as
    // InitDoorDialog left them.
    if (!gEditingExistingDoor) return;
    // A NaN or an angle too large for the integer cast shows as 0. The cast drops the fraction, so
    // 45.7 shows as 45.
    const float angle = std::fabs(gDoorSwingAngle) < 1.0e9f ? gDoorSwingAngle : 0.0f;
    WriteFieldInteger(dialog, IDC_DOOR_SWING_FIELD, (int32_t)angle, 0);
    SetCheckBox(dialog, IDC_DOOR_REVERSE_HINGES, gDoorToggleChecked);
    for (int id : { IDC_DOOR_REVERSE_HINGES, IDC_DOOR_SWING_LABEL, IDC_DOOR_SWING_FIELD,
                    IDC_DOOR_ATTRIBUTES_GROUP })
        ShowField(dialog, id);
    // The style chosen before may have been one with a flip state, whose box would otherwise stay
    // visible.
    HideField(dialog, IDC_DOOR_FLIP);
}

void ShowFlipAttributes(HWND dialog)
{
    if (!gEditingExistingDoor) return;
    SetCheckBox(dialog, IDC_DOOR_FLIP, gDoorToggleChecked);
    for (int id : { IDC_DOOR_REVERSE_HINGES, IDC_DOOR_SWING_LABEL, IDC_DOOR_SWING_FIELD })
        HideField(dialog, id);
    ShowField(dialog, IDC_DOOR_ATTRIBUTES_GROUP);
    ShowField(dialog, IDC_DOOR_FLIP);
}

void WriteSizes(HWND dialog, float width, float height, float trim)
{
    gDoor.width = width;
    gDoor.height = height;
    gDoor.trim = trim;
    WriteFieldLength(dialog, IDC_DOOR_WIDTH, width, 0);
    WriteFieldLength(dialog, IDC_DOOR_HEIGHT, height, 0);
    WriteFieldLength(dialog, IDC_DOOR_TRIM, trim, 0);
}

BOOL InitDoorDialog(HWND dialog, DesignSettings* settings)
{
    gDoor.style = settings->doorStyle;
    gDoor.width = settings->doorWidth;
    gDoor.height = settings->doorHeight;
    gDoor.trim = settings->doorTrimWidth;
    gDoor.elevation = gDoorElevation;
    HideAttributes(dialog);
    if (gEditingExistingDoor) {
        // Each edit starts with no change requested, whatever the door's present flip state is.
        gDoorToggleChecked = 0;
        if (IsSwinging(gDoor.style)) ShowSwingAttributes(dialog);
        else if (HasFlipState(gDoor.style)) ShowFlipAttributes(dialog);
    }
    gDoor.radio = RadioOfStyle(gDoor.style);
    CheckRadioInGroup(dialog, gDoor.radio, IDC_DOOR_STYLE_FIRST, IDC_DOOR_STYLE_LAST);
    WriteFieldLength(dialog, IDC_DOOR_HEIGHT, gDoor.height, 0);
    WriteFieldLength(dialog, IDC_DOOR_ELEVATION, gDoor.elevation, 0);
    WriteFieldLength(dialog, IDC_DOOR_TRIM, gDoor.trim, 0);
    WriteFieldLength(dialog, IDC_DOOR_WIDTH, gDoor.width, 1);
    return TRUE;
}

void ChooseStyle(HWND dialog, int radio)
{
    const int16_t previous = gDoor.style;
    // Set before the early return on purpose: a door with an unlisted style already shows the
    // first radio, and clicking that radio must still turn it into a cased opening. Without a
    // click the unlisted style is kept.
    gDoor.style = kRadioStyles[radio - IDC_DOOR_STYLE_FIRST];
    if (radio == gDoor.radio) return;
    CheckRadioInGroup(dialog, radio, IDC_DOOR_STYLE_FIRST, IDC_DOOR_STYLE_LAST);
    gDoor.radio = radio;
    if (IsSwinging(gDoor.style)) ShowSwingAttributes(dialog);
    else if (HasFlipState(gDoor.style)) ShowFlipAttributes(dialog);
    else HideAttributes(dialog);
    // A switch between a wide door (sliding glass, garage) and a narrow
    // one gives the usual sizes of the new kind.
    if (radio == kRadioSlidingGlass || radio == kRadioGarage) {
        // From a hinged door 36 wide, choosing garage gives 72 by 80 with trim 3. From sliding
        // glass to garage both are wide, so the typed sizes stay.
        if (!IsWide(previous)) WriteSizes(dialog, kWideWidth, kDoorHeight, kTrimWidth);
    } else if (IsWide(previous)) {
        WriteSizes(dialog, kNarrowWidth, kDoorHeight, kTrimWidth);
    }
}

void ReadDoorDialog(HWND dialog, DesignSettings* settings)
{
    settings->doorStyle = gDoor.style;
    // Negative lengths are taken as positive ones, for the height and trim too.
    settings->doorWidth = std::fabs(ReadFieldLength(dialog, IDC_DOOR_WIDTH));
    settings->doorHeight = std::fabs(ReadFieldLength(dialog, IDC_DOOR_HEIGHT));
    settings->doorTrimWidth = std::fabs(ReadFieldLength(dialog, IDC_DOOR_TRIM));
    gDoorElevation = ElevationByte(ReadFieldLength(dialog, IDC_DOOR_ELEVATION));
    if (!gEditingExistingDoor) return;
    // Only a swinging style shows the angle field, so for other styles the loaded angle is left
    // alone.
    if (IsSwinging(gDoor.style)) gDoorSwingAngle = ReadFieldNumber(dialog, IDC_DOOR_SWING_FIELD);
    // The box may have been checked under an earlier style in the same session; it counts only if
    // the final style can swing or flip.
    if ((IsSwinging(gDoor.style) || HasFlipState(gDoor.style)) && gDoorToggleChecked)
        gDoorFlipped = gDoorFlipped ? 0 : 1;
}

void DoorClick(HWND dialog, int id, DesignSettings*)
{
    if (id >= IDC_DOOR_STYLE_FIRST && id <= IDC_DOOR_STYLE_LAST) {
        ChooseStyle(dialog, id);
    } else if (id == IDC_DOOR_REVERSE_HINGES || id == IDC_DOOR_FLIP) {
        gDoorToggleChecked = gDoorToggleChecked ? 0 : 1;
        SetCheckBox(dialog, id, gDoorToggleChecked);
    }
}

const DialogBehaviour kDoorDialog = { InitDoorDialog, DoorClick, ReadDoorDialog, nullptr };

}  // namespace

INT_PTR CALLBACK DoorPropertiesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kDoorDialog, dialog, message, wParam, lParam);
}

int ShowDoorPropertiesDialog(DesignSettings* settings)
{
    // The argument is only checked for null. The callbacks get their settings from
    // RunDialogProcedure, so values loaded by EditDoorProperties reach them only if both are the
    // same object.
    if (!settings) return 0;
    return (int)RunDialog(IDD_DOOR, DoorPropertiesDlgProc);
}

void EditDoorProperties(DesignObject* door, DesignSettings* settings)
{
    if (!door || !settings || door->kind != kKindDoor || !door->kindData) return;
    DoorWindowType* record = (DoorWindowType*)door->kindData;
    settings->doorStyle = record->style;
    // The record keeps width, height and elevation in page units, which are converted here and
    // back after OK. The trim width is copied unconverted both ways.
    settings->doorWidth = PageToDesignLength(record->width, settings, 0);
    settings->doorHeight = PageToDesignLength(record->height, settings, 0);
    settings->doorTrimWidth = record->trimWidth;
    gDoorElevation = ElevationByte(PageToDesignLength(record->elevation, settings, 0));
    // The record holds radians and the dialog degrees: 0.7854 becomes about 45.
    gDoorSwingAngle = (float)(record->swingAngle * kDegreesPerRadian);
    gDoorFlipped = record->flipped;
    gEditingExistingDoor = 1;

    if (ShowDoorPropertiesDialog(settings) == IDOK) {
        const int16_t style = settings->doorStyle;
        // Tests the style chosen in the dialog, not the one the door had. A style that neither
        // swings nor flips leaves the record's flip, angle and swing flags as they were.
        if (IsSwinging(style)) {
            record->flipped = gDoorFlipped;
            record->swingAngle = (float)(gDoorSwingAngle * kRadiansPerDegree);
            const float a = gDoorSwingAngle;
            // The two ranges describe the same half turn: 90 and -270 both set the flag, while -90
            // and 270 both clear it. The ends 0 and 180 count as inward, -180 does not.
            const bool inward = (a >= 0.0f && a <= 180.0f) || (a > -360.0f && a < -180.0f);
            record->swingFlags = inward ? kSwingOpensInward : 0;
        } else if (HasFlipState(style)) {
            record->flipped = gDoorFlipped;
        }
        record->style = style;
        record->trimWidth = settings->doorTrimWidth;
        record->width = DesignToPageLength(settings->doorWidth, settings, 0);
        record->height = DesignToPageLength(settings->doorHeight, settings, 0);
        record->elevation = DesignToPageLength(gDoorElevation, settings, 0);
        if (record->elevation < 0.0f) record->elevation = 0.0f;
        // The attachments are fitted with the new sizes before the wall's 3D form is refreshed. A
        // door without an owner gets neither step.
        if (DesignObject* wall = door->owner) {
            FitWallAttachments(wall);
            RefreshObject3D(wall);
        }
    }
    // The door tool goes on with this door's style and sizes.
    gEditingExistingDoor = 0;
}
