// Provisional forms of 3D view services that the design model calls until
// the 3D view is built.
#include "view3d/view3d.h"
#include "scene/scene.h"

// There is no 3D window yet, and without it the camera transform does nothing.
void SetCameraProjection(double, double, double, double, double)
{
}

// No 3D scene is built yet, so no surface group can come from the object.
void FreeObjectSurfaces(DesignObject*)
{
}

// Without a 3D view the surfaces wait for the next rebuild of the scene.
void RefreshObject3D(DesignObject* object)
{
    if (object) gScene3DStale = 1;
}
