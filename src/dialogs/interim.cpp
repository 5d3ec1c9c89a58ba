// Provisional forms of the dialog services that the lower subsystems call
// until the properties and settings dialogs are built.
#include "dialogs/dialogs.h"
#include "model/model.h"
#include "app/app.h"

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


int ShowPlantDetailsDialog(DesignSettings*, DesignObject* plant)
{
    if (!plant || plant->kind != kKindPlant || !plant->plantInfo) return 0;
    return ConfirmUnchanged("Plant Details") ? 1 : 0;
}

// ---- settings dialogs of the frame's commands -------------------------------

// Until these dialogs are built, each is the same box under its title: OK
// counts as confirming the values as they are, Cancel as cancelling.
int ShowGrowthProjectionDialog(DesignSettings*) { return ConfirmUnchanged("Plant Growth Projection"); }
int ShowPlantingAgeDialog(DesignSettings*) { return ConfirmUnchanged("Planting Age"); }

void ShowZoneMapDialog(HWND)
{
    ConfirmUnchanged("Zone Map");
}
