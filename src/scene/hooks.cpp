// What 3D generation does for the layers below it, and what it needs done
// by the 3D view.
#include "scene/scene.h"

#include "model/model.h"

namespace {

// The scene's hook until the 3D view registers its own.
void NoPickNames()
{
}

}  // namespace

SceneHooks gSceneHooks = { NoPickNames };

void RegisterSceneHooks()
{
    gModelHooks.rebuildObject3D = RebuildObject3D;
    gModelHooks.refreshObject3D = RefreshObject3D;
    gModelHooks.rebuildScene3D = RebuildScene3D;
    gModelHooks.freeObjectSurfaces = FreeObjectSurfaces;
}
