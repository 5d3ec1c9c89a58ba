// Provisional forms of the opening and roof opening generators until they
// are built: wall faces get no holes, reveals or casings, and roof planes
// keep their whole polygons.
#include "scene/scene.h"

void GenerateOpeningSurfaces(SurfacePolygon*, float, float, const float*, DoorWindowType*, uint8_t,
                             float, float, float)
{
}

void AddRoofPlaneOpenings(DesignObject*, SurfacePolygon*, int32_t, int16_t)
{
}

void AddRoofOpenings(DesignObject*, SurfacePolygon*, int16_t)
{
}
