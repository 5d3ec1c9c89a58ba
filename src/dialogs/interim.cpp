// Provisional forms of the dialog services that the lower subsystems call
// until the properties and settings dialogs are built.
#include "dialogs/dialogs.h"
#include "model/model.h"
#include "app/app.h"

// ---- settings dialogs ----------------------------------------------------------

float gSnapSegmentOffset = 12.0f;

// The dialogs are not built yet: each is answered as if cancelled.
int ShowUndoPreferencesDialog(DesignSettings*)
{
    return 0;
}

int ShowSaveLayoutTemplateDialog(DesignSettings*)
{
    return 0;
}

void ShowSnapOffsetDialog()
{
}

// ---- properties dialogs of the plan's objects ------------------------------

// Until the properties dialogs are built, each shows a box under its
// dialog's title that says so; OK counts as confirming the values as they
// are, Cancel as cancelling.
namespace {

bool ConfirmUnchanged(const char* title)
{
    return MessageBoxA(gFrameWindow,
                       TranslateText("These properties cannot be edited in this version; the "
                                     "object keeps its values."),
                       title, MB_OKCANCEL | MB_ICONINFORMATION) == IDOK;
}

}  // namespace

void EditRoofElevation(DesignObject*, DesignSettings*) { ConfirmUnchanged("Roof Elevation"); }
void EditStaircaseProperties(DesignObject*, DesignSettings*) { ConfirmUnchanged("Staircase Properties"); }
void EditRailingProperties(DesignObject*, DesignSettings*) { ConfirmUnchanged("Railing Properties"); }
void EditFloorProperties(DesignObject*, DesignSettings*) { ConfirmUnchanged("Floor Properties"); }
void EditFloorCutoutProperties(DesignObject*, DesignSettings*) { ConfirmUnchanged("Floor Cutout Properties"); }
void EditPathwayProperties(DesignObject*, DesignSettings*) { ConfirmUnchanged("Pathway Properties"); }
void EditFenceProperties(DesignObject*, DesignSettings*) { ConfirmUnchanged("Fence Properties"); }
void EditDeckHeight(DesignObject*, DesignSettings*) { ConfirmUnchanged("Deck Height"); }
void EditDeckStepProperties(DesignObject*, DesignSettings*) { ConfirmUnchanged("Deck Step Properties"); }
void EditObjectElevation(DesignObject*) { ConfirmUnchanged("Elevation"); }

int ShowSegmentLengthDialog(DesignObject* object, ObjectSegment* first, ObjectSegment* second,
                            DesignSettings* settings)
{
    if (!object || !first || !second || !settings) return 0;
    return ConfirmUnchanged("Change Segment Length") ? 1 : 0;
}

bool EditWallSegmentProperties(DesignObject*, ObjectSegment*, DesignSettings*)
{
    return ConfirmUnchanged("Wall Segment Properties");
}

void EditDeckSegmentProperties(DesignObject*, ObjectSegment*, DesignSettings*)
{
    ConfirmUnchanged("Deck Segment Properties");
}

bool ShowCustomTopographyDialog(DesignSettings*, float*)
{
    return ConfirmUnchanged("Custom Topography");
}

bool ShowSlopeTopographyDialog(DesignSettings*, float*)
{
    return ConfirmUnchanged("Slope Topography Properties");
}

bool ShowFixtureDialog(DesignSettings*, float*, float*, int16_t subkind)
{
    return ConfirmUnchanged(subkind == 96 ? "Spa Tub Properties"
                            : subkind == 97 ? "Shower Properties" : "Tub/Shower Properties");
}

bool ShowStiffenerBeamDialog(DesignSettings*, float*, float*)
{
    return ConfirmUnchanged("Stiffener Beam Properties");
}

bool ShowFoundationPierDialog(DesignSettings*, float*)
{
    return ConfirmUnchanged("Foundation Pier Properties");
}

bool ShowHvacDuctDialog(DesignSettings*, float*, float*)
{
    return ConfirmUnchanged("HVAC Duct Properties");
}

int ShowPlantDetailsDialog(DesignSettings*, DesignObject* plant)
{
    if (!plant || plant->kind != kKindPlant || !plant->plantInfo) return 0;
    return ConfirmUnchanged("Plant Details") ? 1 : 0;
}

// ---- settings dialogs of the frame's commands -------------------------------

// Until these dialogs are built, each is the same box under its title: OK
// counts as confirming the values as they are, Cancel as cancelling.
int ShowCurvedWallToolDialog(DesignSettings*) { return ConfirmUnchanged("Curved Wall Options"); }
int ShowFourPointRoofToolDialog(DesignSettings*) { return ConfirmUnchanged("Four-Point Roof Options"); }
int ShowThreePointRoofToolDialog(DesignSettings*) { return ConfirmUnchanged("Three-Point Roof Options"); }
int ShowPathwayDialog(DesignSettings*) { return ConfirmUnchanged("Pathway Properties"); }
int ShowFenceDialog(DesignSettings*) { return ConfirmUnchanged("Fence Properties"); }
int ShowGateDialog(DesignSettings*) { return ConfirmUnchanged("Gate Properties"); }
int ShowEdgingDialog(DesignSettings*) { return ConfirmUnchanged("Edging Properties"); }
int ShowGrowthProjectionDialog(DesignSettings*) { return ConfirmUnchanged("Plant Growth Projection"); }
int ShowPlantingAgeDialog(DesignSettings*) { return ConfirmUnchanged("Planting Age"); }
int ShowStaircaseDialog(DesignSettings*) { return ConfirmUnchanged("Staircase Properties"); }
int ShowRailingDialog(DesignSettings*) { return ConfirmUnchanged("Railing Properties"); }
int ShowElevateRoofDialog(DesignSettings*) { return ConfirmUnchanged("Roof Elevation"); }
int ShowDeckHeightDialog(int, DesignSettings*) { return ConfirmUnchanged("Deck Height"); }
int ShowRoofElevationDialog(DesignSettings*) { return ConfirmUnchanged("Freehand Roof Elevation"); }
int ShowWorkingElevationDialog(DesignSettings*) { return ConfirmUnchanged("Set Working Elevation"); }
int ShowToolTipsDialog(DesignSettings*) { return ConfirmUnchanged("Tool Tips"); }

int ShowSetElevationDialog(DesignSettings*, float*, uint8_t* floatAbove)
{
    if (floatAbove) *floatAbove = 0;
    return ConfirmUnchanged("Set Object Elevation");
}

void ShowZoneMapDialog(HWND)
{
    ConfirmUnchanged("Zone Map");
}
