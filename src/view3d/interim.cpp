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

int16_t PointInPolygonXY(const int32_t* point, const int32_t* points, int32_t count)
{
    if (!point || !points || count < 1) return 0;
    int32_t px = point[0], py = point[1];
    int crossings = 0;
    for (int32_t i = 0; i < count; i++) {
        // Edges from vertex i - 1 to vertex i, the first from the last vertex.
        const int32_t* p1 = &points[2 * (i == 0 ? count - 1 : i - 1)];
        const int32_t* p2 = &points[2 * i];
        int32_t minY = p1[1] < p2[1] ? p1[1] : p2[1];
        int32_t maxY = p1[1] < p2[1] ? p2[1] : p1[1];
        int32_t maxX = p1[0] < p2[0] ? p2[0] : p1[0];
        if (!(py > minY && py <= maxY && px <= maxX && p1[1] != p2[1])) continue;
        if (p1[0] == p2[0]) {
            crossings++;
            continue;
        }
        double xcross = (double)(py - p1[1]) * (double)(p2[0] - p1[0]) / (double)(p2[1] - p1[1])
            + p1[0];
        if (px <= (int32_t)(xcross + 0.5)) crossings++;
    }
    return (int16_t)(crossings & 1);
}
