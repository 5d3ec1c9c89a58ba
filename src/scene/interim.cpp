// Provisional forms of 3D model generation services that the design model
// calls until the 3D generators are built.
#include "scene/scene.h"

uint8_t gScene3DStale = 0;

// There is no 3D window yet, so the model can only be marked stale.
void RebuildScene3D()
{
    gScene3DStale = 1;
}
