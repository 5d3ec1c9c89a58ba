// Provisional forms of 3D model generation services that the design model
// calls until the 3D generators are built.
#include "scene/scene.h"
#include "model/records.h"
#include "app/app.h"

#include <cstdlib>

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

SurfaceGroup* gScene3D = nullptr;

namespace {

void FreePolygonList(SurfacePolygon* polygon)
{
    while (polygon) {
        SurfacePolygon* next = polygon->next;
        free(polygon->vertices);
        free(polygon);
        polygon = next;
    }
}

// Groups of a stencil or child list have no lists of their own.
void FreeGroupList(SurfaceGroup* group)
{
    while (group) {
        SurfaceGroup* next = group->next;
        FreePolygonList(group->polygons);
        free(group);
        group = next;
    }
}

}  // namespace

void FreeSurfaceGroup(SurfaceGroup* group)
{
    if (!group) return;
    FreePolygonList(group->polygons);
    FreeGroupList(group->stencilList);
    FreeGroupList(group->childList);
    free(group);
}
