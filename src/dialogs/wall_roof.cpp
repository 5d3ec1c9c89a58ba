// The wall properties dialog (thickness, stud spacing, automatic flooring,
// foundation) and the roof properties dialog (pitch, cathedral ceiling), on
// the tool defaults or, through their wrappers, on one wall or roof.
#include "dialogs/dialogs.h"

#include "elements/elements.h"
#include "model/model.h"
#include "model/records.h"
#include "resource.h"
#include "scene/scene.h"
#include "ui/ui.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Picks the template in ShowWallPropertiesDialog: kSubkindExteriorWall opens the exterior dialog
// and other values the interior one. EditWallProperties sets it from the wall and does not set it
// back.
int32_t gWallDialogKind = 0;
uint8_t gWallAutoFlooring = 1;
// ReadWallDialog sets this to 0 while automatic flooring is off, whatever the disabled field still
// shows.
float gWallFlooringThickness = 0.0f;
float gWallFootingWidth = 0.0f;
// Compared with kFoundationIncluded throughout, so the starting 0 counts as left out. After a
// click or an EditWallProperties call it holds one of the two constants below.
int32_t gWallFoundation = 0;

namespace {

// EditWallProperties writes these two values straight into an exterior wall's planMask, so they
// are stored data and cannot be renumbered freely.
const int32_t kFoundationIncluded = 1;
const int32_t kFoundationLeftOut = 2;
// Stud spacings below this are taken for a mistake: the usual 16 inches.
const float kSmallestStudSpacing = 6.0f;
const float kUsualStudSpacing = 16.0f;

// The preset thicknesses of the radios 8..13, and the pitches of 9..13.
const float kWallThicknesses[] = { 2, 4, 6, 8, 10, 12 };
// Indexed by the radio's id less IDC_ROOF_PITCH_4, so the order here must follow the order of the
// ids.
const float kRoofPitches[] = { 4, 6, 8, 10, 12 };

// The working values while a dialog is open.
struct WallDialogValues {
    // The control id of the checked radio, not an index; the settings store the same id.
    int16_t choice;
    float custom;
    // The thickness of the last preset clicked, or the settings' thickness until then. It is used
    // on OK unless the custom radio is checked.
    float preset;
    float flooring;
};
WallDialogValues gWall = {};

struct RoofDialogValues {
    int16_t choice;
    // 1 means a cathedral ceiling; the other values show as an unchecked box.
    int16_t cathedral;
    float custom;
    float preset;
};
RoofDialogValues gRoof = {};

void EnableFlooring(HWND dialog, bool on)
{
    SetFieldDisabled(dialog, IDC_WALL_FLOORING_FIELD, !on);
    SetFieldDisabled(dialog, IDC_WALL_FLOORING_LABEL, !on);
}

void EnableFooting(HWND dialog, bool on)
{
    SetFieldDisabled(dialog, IDC_WALL_FOOTING_FIELD, !on);
    SetFieldDisabled(dialog, IDC_WALL_FOOTING_LABEL, !on);
}

// Copies the settings into gWall and fills the controls. The custom field gets the custom
// thickness even when a preset is checked, so that a later switch to custom starts from it.
BOOL InitWallDialog(HWND dialog, DesignSettings* settings)
{
    gWall.choice = settings->wallThicknessChoice;
    gWall.custom = settings->wallCustomThickness;
    gWall.preset = settings->wallThickness;
    gWall.flooring = gWallFlooringThickness;
    WriteFieldLength(dialog, IDC_WALL_CUSTOM_FIELD, gWall.custom, 0);
    WriteFieldLength(dialog, IDC_WALL_STUD_FIELD, settings->studSpacing, 0);
    CheckRadioInGroup(dialog, gWall.choice, IDC_WALL_THICKNESS_2, IDC_WALL_THICKNESS_CUSTOM);
    SetCheckBox(dialog, IDC_WALL_AUTO_FLOORING, gWallAutoFlooring);
    EnableFlooring(dialog, gWallAutoFlooring != 0);
    WriteFieldLength(dialog, IDC_WALL_FLOORING_FIELD, gWall.flooring, gWallAutoFlooring);
    const bool foundation = gWallFoundation == kFoundationIncluded;
    SetCheckBox(dialog, IDC_WALL_FOUNDATION, foundation);
    EnableFooting(dialog, foundation);
    WriteFieldLength(dialog, IDC_WALL_FOOTING_FIELD, gWallFootingWidth, foundation);
    return TRUE;
}

// Moves the check mark and records the id that ReadWallDialog will look at. A click on the radio
// already checked changes nothing.
void ChooseWallRadio(HWND dialog, int id)
{
    if (id == gWall.choice) return;
    CheckRadioInGroup(dialog, id, IDC_WALL_THICKNESS_2, IDC_WALL_THICKNESS_CUSTOM);
    gWall.choice = (int16_t)id;
}

// Turns the working values and the fields into settings. A custom entry of 5 sets both
// wallThickness and wallCustomThickness to 5, while the 6 inch preset sets only wallThickness and
// leaves the remembered custom value alone.
void ReadWallDialog(HWND dialog, DesignSettings* settings)
{
    settings->wallThicknessChoice = gWall.choice;
    if (gWall.choice == IDC_WALL_THICKNESS_CUSTOM) {
        settings->wallThickness = ReadFieldLength(dialog, IDC_WALL_CUSTOM_FIELD);
        settings->wallCustomThickness = settings->wallThickness;
    } else {
        settings->wallThickness = gWall.preset;
    }
    settings->studSpacing = ReadFieldLength(dialog, IDC_WALL_STUD_FIELD);
    // An entry of 4 becomes 16, while exactly 6 is kept, since only smaller values are replaced.
    if (settings->studSpacing < kSmallestStudSpacing) settings->studSpacing = kUsualStudSpacing;
    gWallFlooringThickness =
        gWallAutoFlooring ? ReadFieldLength(dialog, IDC_WALL_FLOORING_FIELD) : 0.0f;
    gWallFootingWidth = ReadFieldLength(dialog, IDC_WALL_FOOTING_FIELD);
}

void WallClick(HWND dialog, int id, DesignSettings*)
{
    // The range test keeps the table index valid and needs consecutive radio ids: the third radio
    // has offset 2, which gives kWallThicknesses[2], a thickness of 6.
    if (id >= IDC_WALL_THICKNESS_2 && id <= IDC_WALL_THICKNESS_12) {
        gWall.preset = kWallThicknesses[id - IDC_WALL_THICKNESS_2];
        ChooseWallRadio(dialog, id);
        return;
    }
    switch (id) {
    case IDC_WALL_THICKNESS_CUSTOM:
        // ChooseWallRadio makes the same test, but leaving here also keeps a repeated click from
        // rewriting the field.
        if (id == gWall.choice) return;
        ChooseWallRadio(dialog, id);
        // The value comes from the field and not from gWall.custom, so a thickness typed before
        // the click survives.
        WriteFieldLength(dialog, IDC_WALL_CUSTOM_FIELD,
                         ReadFieldLength(dialog, IDC_WALL_CUSTOM_FIELD), 1);
        return;
    case IDC_WALL_AUTO_FLOORING:
        gWallAutoFlooring = gWallAutoFlooring ? 0 : 1;
        SetCheckBox(dialog, id, gWallAutoFlooring);
        EnableFlooring(dialog, gWallAutoFlooring != 0);
        // The field is enabled first and then rewritten from its own content; turning the flooring
        // off leaves the text as it is.
        if (gWallAutoFlooring)
            WriteFieldLength(dialog, IDC_WALL_FLOORING_FIELD,
                             ReadFieldLength(dialog, IDC_WALL_FLOORING_FIELD), 1);
        return;
    case IDC_WALL_FOUNDATION:
        // The state swings between the two constants; the starting 0 takes the other branch and
        // becomes included.
        if (gWallFoundation == kFoundationIncluded) {
            gWallFoundation = kFoundationLeftOut;
            SetCheckBox(dialog, id, 0);
            EnableFooting(dialog, false);
        } else {
            gWallFoundation = kFoundationIncluded;
            SetCheckBox(dialog, id, 1);
            EnableFooting(dialog, true);
            gWallFootingWidth = ReadFieldLength(dialog, IDC_WALL_FOOTING_FIELD);
            WriteFieldLength(dialog, IDC_WALL_FOOTING_FIELD, gWallFootingWidth, 1);
        }
        return;
    default:
        return;
    }
}

BOOL InitRoofDialog(HWND dialog, DesignSettings* settings)
{
    gRoof.choice = settings->roofPitchChoice;
    gRoof.cathedral = settings->roofOnWallValue;
    gRoof.custom = settings->roofCustomPitch;
    gRoof.preset = settings->roofPitch;
    char text[32];
    // One decimal is shown, so 7.46 appears as 7.5, and ReadRoofDialog takes a custom pitch from
    // this field.
    snprintf(text, sizeof text, "%0.1f", gRoof.custom);
    SetDlgItemTextA(dialog, IDC_ROOF_CUSTOM_FIELD, text);
    CheckRadioInGroup(dialog, gRoof.choice, IDC_ROOF_PITCH_4, IDC_ROOF_PITCH_CUSTOM);
    SetCheckBox(dialog, IDC_ROOF_CATHEDRAL, gRoof.cathedral == 1);
    return TRUE;
}

void RoofClick(HWND dialog, int id, DesignSettings*)
{
    if (id >= IDC_ROOF_PITCH_4 && id <= IDC_ROOF_PITCH_CUSTOM) {
        // The table has five entries and the custom radio would be the sixth, so it must not be
        // looked up; it leaves the last preset in place.
        if (id != IDC_ROOF_PITCH_CUSTOM) gRoof.preset = kRoofPitches[id - IDC_ROOF_PITCH_4];
        if (id != gRoof.choice) {
            CheckRadioInGroup(dialog, id, IDC_ROOF_PITCH_4, IDC_ROOF_PITCH_CUSTOM);
            gRoof.choice = (int16_t)id;
        }
    } else if (id == IDC_ROOF_CATHEDRAL) {
        // A value other than 1 turns into 1, so after a click only 0 or 1 remains.
        gRoof.cathedral = gRoof.cathedral == 1 ? 0 : 1;
        SetCheckBox(dialog, id, gRoof.cathedral);
    }
}

void ReadRoofDialog(HWND dialog, DesignSettings* settings)
{
    settings->roofOnWallValue = gRoof.cathedral;
    settings->roofPitchChoice = gRoof.choice;
    if (gRoof.choice == IDC_ROOF_PITCH_CUSTOM) {
        // The sign is dropped, so -6 gives a pitch of 6. The result is also remembered as the next
        // custom pitch.
        settings->roofPitch = std::fabs(ReadFieldNumber(dialog, IDC_ROOF_CUSTOM_FIELD));
        settings->roofCustomPitch = settings->roofPitch;
    } else {
        settings->roofPitch = gRoof.preset;
    }
}

// The slots hold the handlers for opening, clicks and confirming, then one for further messages,
// which the wall and roof dialogs do without.
const DialogBehaviour kWallDialog = { InitWallDialog, WallClick, ReadWallDialog, nullptr };
const DialogBehaviour kRoofDialog = { InitRoofDialog, RoofClick, ReadRoofDialog, nullptr };

}  // namespace

INT_PTR CALLBACK WallPropertiesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kWallDialog, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK RoofPropertiesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunDialogProcedure(kRoofDialog, dialog, message, wParam, lParam);
}

int ShowWallPropertiesDialog(DesignSettings* settings)
{
    // 0 differs from IDOK, so EditWallProperties treats missing settings like a cancelled dialog.
    // The pointer is not passed on: the handlers use the settings RunDialogProcedure hands them,
    // and an edit reaches the caller only when both are the same object.
    if (!settings) return 0;
    const int id = gWallDialogKind == (int32_t)kSubkindExteriorWall ? IDD_EXTERIOR_WALL
                                                                    : IDD_INTERIOR_WALL;
    return (int)RunDialog(id, WallPropertiesDlgProc);
}

int ShowRoofPropertiesDialog(DesignSettings* settings)
{
    if (!settings) return 0;
    return (int)RunDialog(IDD_ROOF, RoofPropertiesDlgProc);
}

// Loads the wall into the tool settings and the gWall globals, runs the tool's own dialog on them
// and, on OK, copies the result back to the wall. The settings are then restored; the globals keep
// the values of this edit.
void EditWallProperties(DesignObject* wall, DesignSettings* settings)
{
    if (!wall || !settings || wall->kind != kKindWall) return;
    const bool exterior = wall->subkind == kSubkindExteriorWall;
    gWallDialogKind = exterior ? (int32_t)kSubkindExteriorWall : (int32_t)kKindWall;
    // A bit test, so a wall that is in the foundation plan and in others as well opens with the
    // box checked.
    gWallFoundation = (wall->planMask & kPlanFoundation) ? kFoundationIncluded : kFoundationLeftOut;

    // These four must be saved before the wall's values overwrite them below.
    const int16_t savedChoice = settings->wallThicknessChoice;
    const float savedCustom = settings->wallCustomThickness;
    const float savedThickness = settings->wallThickness;
    const float savedStuds = settings->studSpacing;

    // A wall's second colour's first channel says that automatic flooring is
    // off; its dimensions hold the stud spacing, flooring thickness and
    // footing width.
    gWallAutoFlooring = wall->secondColor[0] == 0 ? 1 : 0;
    gWallFlooringThickness = wall->dims[1];
    gWallFootingWidth = wall->dims[2];
    settings->studSpacing = wall->dims[0];
    const float thickness = wall->lineWidth;
    settings->wallThicknessChoice = IDC_WALL_THICKNESS_CUSTOM;
    // Exact comparison works because the presets are whole numbers: a thickness of 6 matches at i
    // = 2 and picks the third radio, while 5.5 matches nothing and stays custom. The bound must
    // follow the length of kWallThicknesses.
    for (int i = 0; i < 6; i++)
        if (thickness == kWallThicknesses[i]) settings->wallThicknessChoice = (int16_t)(IDC_WALL_THICKNESS_2 + i);
    settings->wallThickness = thickness;
    if (settings->wallThicknessChoice == IDC_WALL_THICKNESS_CUSTOM)
        settings->wallCustomThickness = thickness;

    if (ShowWallPropertiesDialog(settings) == IDOK) {
        wall->dims[0] = settings->studSpacing;
        wall->lineWidth = settings->wallThickness;
        wall->dims[1] = gWallFlooringThickness;
        wall->dims[2] = gWallFootingWidth;
        wall->secondColor[0] = gWallAutoFlooring ? 0 : 1;
        // An exterior wall belongs to the foundation plan or the floor plan
        // alone, as the foundation box says.
        if (exterior) wall->planMask = gWallFoundation;
        // The rebuild comes after the last field is stored, and the attachments are fitted to the
        // wall only once it has been rebuilt.
        RebuildWall(wall);
        FitWallAttachments(wall);
        if (gCurrentDesign) ApplySelectionAllLayers(gCurrentDesign->firstLayer, 2, 0);
        RefreshObject3D(wall);
    }

    // Runs after OK and after Cancel alike, so editing one wall does not change what the wall tool
    // draws next.
    settings->wallThicknessChoice = savedChoice;
    settings->wallCustomThickness = savedCustom;
    settings->wallThickness = savedThickness;
    settings->studSpacing = savedStuds;
}

// Works like EditWallProperties, with the pitch held in the roof's lineWidth and the cathedral
// choice in its fillPattern. Other kinds of object are turned away before a setting is touched.
void EditRoofProperties(DesignObject* roof, DesignSettings* settings)
{
    if (!roof || !settings) return;
    if (roof->kind != kKindRoof && roof->kind != kKindFreehandRoof) return;

    // The roof colour default (the three words from the roof tool's style)
    // is kept as it is around the dialog.
    const int16_t savedStyle = settings->roofToolStyle;
    int16_t savedColour[2];
    memcpy(savedColour, settings->values324, sizeof savedColour);
    const int16_t savedChoice = settings->roofPitchChoice;
    const float savedCustom = settings->roofCustomPitch;
    const float savedPitch = settings->roofPitch;
    const int16_t savedCathedral = settings->roofOnWallValue;

    settings->roofOnWallValue = roof->fillPattern == 1 ? 1 : 0;
    const float pitch = roof->lineWidth;
    settings->roofPitch = pitch;
    settings->roofPitchChoice = IDC_ROOF_PITCH_CUSTOM;
    // A pitch of 8 matches at i = 2 and checks the third radio; 7 matches none, stays custom and
    // goes into the custom field.
    for (int i = 0; i < 5; i++)
        if (pitch == kRoofPitches[i]) settings->roofPitchChoice = (int16_t)(IDC_ROOF_PITCH_4 + i);
    if (settings->roofPitchChoice == IDC_ROOF_PITCH_CUSTOM) settings->roofCustomPitch = pitch;

    if (ShowRoofPropertiesDialog(settings) == IDOK) {
        roof->lineWidth = settings->roofPitch;
        // Only a plain roof takes over the cathedral choice; for a freehand roof the box has no
        // effect on the object.
        if (roof->kind == kKindRoof) {
            roof->fillPattern = settings->roofOnWallValue;
            RebuildRoofPieces(roof);
        } else {
            // The first child carries the pitch too and must have it before the rebuild; a roof
            // without children skips this.
            if (roof->firstChild) roof->firstChild->lineWidth = settings->roofPitch;
            RebuildFreehandRoof(roof);
        }
        RefreshObject3D(roof);
    }

    settings->roofToolStyle = savedStyle;
    memcpy(settings->values324, savedColour, sizeof savedColour);
    settings->roofPitchChoice = savedChoice;
    settings->roofCustomPitch = savedCustom;
    settings->roofPitch = savedPitch;
    settings->roofOnWallValue = savedCathedral;
}
