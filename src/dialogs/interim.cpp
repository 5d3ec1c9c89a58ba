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

void EditPathwayProperties(DesignObject*, DesignSettings*) { ConfirmUnchanged("Pathway Properties"); }
void EditFenceProperties(DesignObject*, DesignSettings*) { ConfirmUnchanged("Fence Properties"); }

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
int ShowToolTipsDialog(DesignSettings*) { return ConfirmUnchanged("Tool Tips"); }

void ShowZoneMapDialog(HWND)
{
    ConfirmUnchanged("Zone Map");
}
