// Provisional forms of the wall face, wall framing and roof opening
// generators until they are built: walls keep their plain side panels and
// roof planes their whole polygons.
#include "scene/scene.h"

void GenerateWallFace(DesignObject*, DesignObject*, ObjectSegment*, ObjectSegment*, ObjectSegment*,
                      ObjectSegment*, int16_t, SurfacePolygon*)
{
}

void GenerateWallFraming(DesignObject*)
{
}

void AddRoofPlaneOpenings(DesignObject*, SurfacePolygon*, int32_t, int16_t)
{
}

void AddRoofOpenings(DesignObject*, SurfacePolygon*, int16_t)
{
}
