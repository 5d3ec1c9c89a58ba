// Ground masks: copies of the scene's exterior-wall and excavation surfaces
// that keep the ground away from the house and from excavations through the
// stencil buffer: flattened just above and below the eye, or stretched to a
// tall curtain. They are never drawn in colour.
#include "view3d/view3d.h"
#include "scene/scene.h"

#include <cstdlib>
#include <cstring>

float gEyeHeight = 96.0f;

namespace {

const int32_t kSubkindExcavation = 134;
// Heights of the six flat copies around the eye: E - 0.01, E - 0.1, E - 0.75,
// E + 0.01, E + 0.1, E + 0.75 (stored negated).
const float kEyeOffsets[6] = { 0.01f, 0.1f, 0.75f, -0.01f, -0.1f, -0.75f };
const float kCurtainHeight = 10000.0f;

void AppendMask(SurfaceGroup* copy)
{
    SurfaceGroup** link = &gGroundMasks;
    SurfaceGroup* prev = nullptr;
    while (*link) {
        prev = *link;
        link = &(*link)->next;
    }
    *link = copy;
    copy->prev = prev;
}

void SetEveryHeight(SurfaceGroup* copy, float y)
{
    for (SurfacePolygon* p = copy->polygons; p; p = p->next)
        for (int32_t i = 0; i < p->vertexCount; i++) p->vertices[i].y = y;
}

// Vertices 0 and 3 of every polygon go down to -10000, 1 and 2 up to +10000.
void StretchToCurtain(SurfaceGroup* copy)
{
    for (SurfacePolygon* p = copy->polygons; p; p = p->next)
        for (int32_t i = 0; i < p->vertexCount && i < 4; i++)
            p->vertices[i].y = (i == 0 || i == 3) ? kCurtainHeight : -kCurtainHeight;
}

void CopyMaterialSet(const SurfaceMaterialSet& from, SurfaceMaterialSet* to)
{
    to->material = from.material;
    memcpy(to->repeat, from.repeat, sizeof to->repeat);
    memcpy(to->scale, from.scale, sizeof to->scale);
}

}  // namespace

SurfaceGroup* CopyGroupToGroundMasks(const SurfaceGroup* source)
{
    if (!source) return nullptr;
    SurfaceGroup* copy = NewSurfaceGroup();
    if (!copy) return nullptr;
    copy->drawClass = source->drawClass;
    copy->sourceKind = source->sourceKind;
    memcpy(copy->colorA, source->colorA, sizeof copy->colorA);
    memcpy(copy->colorB, source->colorB, sizeof copy->colorB);
    CopyMaterialSet(source->firstSet, &copy->firstSet);
    CopyMaterialSet(source->secondSet, &copy->secondSet);
    copy->owningObject = source->owningObject;
    copy->sourceObject = source->sourceObject;
    copy->partObject = source->partObject;
    copy->partKind = source->partKind;
    copy->billboardHalfWidth = source->billboardHalfWidth;
    copy->billboardHeight = source->billboardHeight;
    for (const SurfacePolygon* p = source->polygons; p; p = p->next) {
        if (!p->vertices || p->vertexCount <= 0) continue;
        MeshVertex* vertices = (MeshVertex*)malloc((size_t)p->vertexCount * sizeof(MeshVertex));
        if (vertices) memcpy(vertices, p->vertices, (size_t)p->vertexCount * sizeof(MeshVertex));
        if (!vertices
            || !AddSurfacePolygon(vertices, p->vertexCount, p->normal[0], p->normal[1],
                                  p->normal[2], copy)) {
            free(vertices);
            FreeSurfaceGroup(copy);
            return nullptr;
        }
    }
    AppendMask(copy);
    return copy;
}

void BuildGroundMasks()
{
    SurfaceGroup* group = gGroundMasks;
    while (group) {
        SurfaceGroup* next = group->next;
        FreeSurfaceGroup(group);
        group = next;
    }
    gGroundMasks = nullptr;
    for (const SurfaceGroup* g = gScene3D; g; g = g->next) {
        const DesignObject* owner = g->owningObject;
        if (!owner || (owner->subkind != kSubkindExteriorWall && owner->subkind != kSubkindExcavation))
            continue;
        if (g->sourceKind == kSourceExteriorFootprint || g->sourceKind == kSourceExcavation) {
            for (float offset : kEyeOffsets)
                if (SurfaceGroup* copy = CopyGroupToGroundMasks(g))
                    SetEveryHeight(copy, offset - gEyeHeight);
        } else if (g->drawClass == kDrawWallFace || g->sourceKind == kKindExcavation) {
            if (SurfaceGroup* copy = CopyGroupToGroundMasks(g)) StretchToCurtain(copy);
        }
    }
}
