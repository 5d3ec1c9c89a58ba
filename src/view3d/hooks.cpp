// What the 3D view does for the layers below it.
#include "view3d/view3d.h"

#include "model/model.h"
#include "scene/scene.h"

void RegisterView3DHooks()
{
    gModelHooks.buildTerrainGrid = BuildTerrainGrid;
    gSceneHooks.forgetPickNames = ForgetPickNames;
}
