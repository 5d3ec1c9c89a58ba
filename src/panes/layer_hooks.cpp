// The hooks of the layers up to the panes: each lower layer declares what it
// needs done by a layer above it, and the programs (and the tests) hand it
// over here at their start.
#include "panes/panes.h"

#include "dialogs/dialogs.h"
#include "elements/elements.h"
#include "files/files.h"
#include "input/input.h"
#include "layout/layout.h"
#include "model/model.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "view3d/view3d.h"

void RegisterLayerHooks()
{
    RegisterPlanHooks();
    RegisterSceneHooks();
    RegisterView3DHooks();
    RegisterInputHooks();
    RegisterElementHooks();
    RegisterFileHooks();
    RegisterLayoutHooks();
    RegisterDialogHooks();
    RegisterStatusBarHooks();
    gModelHooks.layOutElevationPane = LayOutElevationPane;
    gFileHooks.selectToolGroup = SelectToolGroup;
    gFileHooks.activateToolGroupPlan = ActivateToolGroupPlan;
    gDialogHooks.findPlantByName = FindPlantByName;
    gDialogHooks.refreshUnitPanes = RefreshUnitPanes;
    gElementHooks.loadCustomSkylight = LoadCustomSkylight;
}
