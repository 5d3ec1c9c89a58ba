// What 3D generation does for the layers below it.
#include "scene/scene.h"

#include "model/model.h"

void RegisterSceneHooks()
{
    gModelHooks.rebuildObject3D = RebuildObject3D;
    gModelHooks.refreshObject3D = RefreshObject3D;
    gModelHooks.rebuildScene3D = RebuildScene3D;
    gModelHooks.freeObjectSurfaces = FreeObjectSurfaces;
}
