// Provisional forms of the opening-surface services that 3D generation calls
// until the door, window and opening builder provides them.
#include "openings/openings.h"
#include "model/model.h"
#include "scene/scene.h"

#include <cstdlib>
#include <initializer_list>

void MoveObjectToOrigin(DesignObject* object)
{
    if (!object) return;
    float box[6];
    SetEmptyBox3D(box);
    GrowBox3DByOutline(object, 0, box, 1);
    if (box[kWorldMinX] > box[kWorldMaxX]) return;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
        s->point[0] -= box[kWorldMinX];
        s->point[2] -= box[kWorldMinZ];
    }
    UpdateObjectBounds(object);
}

// Until the trim builder exists a profile is swept as one quad per profile
// edge between the two corners, without end caps, in the side's base-trim
// (slot 0) or crown (slot 1) finish.
void BuildTrimMeshPolygons(WallSideRecord* side, const float* start, const float* end,
                           const float* profile, int count, float, int slot)
{
    if (!side || !start || !end || !profile || count < 3 || !gCurrentGroup3D) return;
    const int finish = slot == 0 ? kFinishBaseTrim : kFinishCrown;
    for (int i = 0; i + 2 <= count; i++) {
        const float* p = &profile[3 * ((i + 1) % count)];
        const float* q = &profile[3 * ((i + 2) % count)];
        SurfaceGroup* group = NewSurfaceGroup();
        if (!group) return;
        MeshVertex* v = (MeshVertex*)calloc(4, sizeof(MeshVertex));
        if (!v) {
            FreeSurfaceGroup(group);
            return;
        }
        const float* corner[4] = { start, end, end, start };
        const float* point[4] = { p, p, q, q };
        for (int k = 0; k < 4; k++) {
            v[k].x = corner[k][0] + point[k][0];
            v[k].y = corner[k][1] + point[k][1];
            v[k].z = corner[k][2] + point[k][2];
        }
        float nx, ny, nz, d;
        PlaneFromThreePoints(v[0].x, v[0].y, v[0].z, v[1].x, v[1].y, v[1].z, v[2].x, v[2].y,
                             v[2].z, &nx, &ny, &nz, &d);
        if (!AddSurfacePolygon(v, 4, nx, ny, nz, group)) free(v);
        group->sourceKind = kSourceTrim;
        group->trimRecordLink = gCurrentGroup3D->trimRecordLink;
        for (SurfaceMaterialSet* set : { &group->firstSet, &group->secondSet }) {
            set->material = side->materials[finish];
            set->materialLink = &side->materials[finish];
        }
        if (!group->polygons || !AddSurfaceGroupChild(group, gCurrentGroup3D))
            FreeSurfaceGroup(group);
    }
}
