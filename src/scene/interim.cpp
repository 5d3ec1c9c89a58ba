// Provisional forms of 3D model generation services that the design model
// calls until the 3D generators are built.
#include "scene/scene.h"
#include "model/records.h"
#include "app/app.h"

uint8_t gScene3DStale = 0;

// There is no 3D window yet, so the model can only be marked stale.
void RebuildScene3D()
{
    gScene3DStale = 1;
}

// Without the generators the object's surfaces wait for the next rebuild of
// the model.
void RebuildObject3D(DesignObject* object)
{
    if (!object || !gSpaceviewWindow || !gCurrentDesign || !gCurrentDesign->settings) return;
    gScene3DStale = 1;
}
