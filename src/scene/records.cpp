// The scene records: surface groups and polygons, the scene list with its
// stencil and child lists, and the operations that create, attach and free
// them.
#include "scene/scene.h"
#include "model/model.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <unordered_map>

SurfaceGroup* gScene3D = nullptr;
SurfaceGroup* gGroundMasks = nullptr;
uint32_t gSceneList = 0;
uint8_t gSceneChanged = 0;

DesignObject* gCurrentObject3D = nullptr;
DesignObject* gCurrentPart3D = nullptr;
SurfaceGroup* gCurrentGroup3D = nullptr;

namespace {

// The last group of gScene3D, so that appending does not walk the list: a
// whole rebuild stays linear in the number of groups. The tail is trusted
// only while the head it was found for is still the head (other code may
// empty or replace the list); it is re-found from the head otherwise.
SurfaceGroup* sSceneTail = nullptr;
SurfaceGroup* sSceneTailHead = nullptr;

SurfaceGroup* SceneTail()
{
    if (!gScene3D) return nullptr;
    SurfaceGroup* tail = (sSceneTailHead == gScene3D && sSceneTail) ? sSceneTail : gScene3D;
    while (tail->next) tail = tail->next;
    sSceneTail = tail;
    sSceneTailHead = gScene3D;
    return tail;
}

void ForgetSceneTail()
{
    sSceneTail = nullptr;
    sSceneTailHead = nullptr;
}

// How many groups of gScene3D each source object made, so that freeing an
// object that made none (every temporary copy the generators free) does not
// walk the whole scene. The counts describe the list whose head was last
// seen here; a list put in place by other code is walked.
std::unordered_map<const DesignObject*, int32_t>* sSourceCounts = nullptr;
// False while the list holds groups that joined it some other way.
bool sCountsCoverList = true;

void ForgetSourceCounts(bool listEmpty)
{
    delete sSourceCounts;
    sSourceCounts = nullptr;
    sCountsCoverList = listEmpty;
}

bool MayHaveGroups(const DesignObject* object)
{
    if (sSceneTailHead != gScene3D || !sCountsCoverList) return true;
    return sSourceCounts && sSourceCounts->count(object) != 0;
}

void FreeGroupList(SurfaceGroup* group)
{
    while (group) {
        SurfaceGroup* next = group->next;
        FreeSurfaceGroup(group);
        group = next;
    }
}

void AppendToList(SurfaceGroup** head, SurfaceGroup* group)
{
    SurfaceGroup* last = *head;
    while (last && last->next) last = last->next;
    group->next = nullptr;
    group->prev = last;
    if (last) last->next = group;
    else *head = group;
}

void InitMaterialSet(SurfaceMaterialSet* set)
{
    set->repeat[0] = 100;
    set->repeat[1] = 100;
    set->scale[0] = 1.0f;
    set->scale[1] = 1.0f;
}

}  // namespace

float ScenePageLength(float inches)
{
    return DesignToPageLength(inches, CurrentDesignSettings(), 0);
}

bool SceneFramingPhase()
{
    const DesignSettings* settings = CurrentDesignSettings();
    return settings && settings->framingPhase;
}

SurfaceGroup* NewSurfaceGroup()
{
    SurfaceGroup* group = (SurfaceGroup*)calloc(1, sizeof(SurfaceGroup));
    if (!group) return nullptr;
    InitMaterialSet(&group->firstSet);
    InitMaterialSet(&group->secondSet);
    group->billboardHalfWidth = 1.0f;
    group->billboardHeight = 1.0f;
    group->alpha = 255;
    return group;
}

void FreeSurfaceGroup(SurfaceGroup* group)
{
    if (!group) return;
    FreeSurfacePolygonList(group->polygons);
    // Groups in these lists have no lists of their own as the generators
    // make them; freeing them as whole groups loses nothing if one does.
    FreeGroupList(group->stencilList);
    FreeGroupList(group->childList);
    free(group);
}

SurfacePolygon* NewSurfacePolygon(MeshVertex* vertices, int32_t count, float nx, float ny,
                                  float nz)
{
    if (!vertices) return nullptr;
    SurfacePolygon* polygon = (SurfacePolygon*)calloc(1, sizeof(SurfacePolygon));
    if (!polygon) return nullptr;
    // The largest component (a later one only when strictly larger) becomes
    // 0.99 when it reaches 1.
    float m = std::fabs(nx);
    if (std::fabs(ny) > m) m = std::fabs(ny);
    if (std::fabs(nz) > m) m = std::fabs(nz);
    if (m >= 1.0f) {
        const float k = 0.99f / m;
        nx *= k;
        ny *= k;
        nz *= k;
    }
    polygon->vertices = vertices;
    polygon->vertexCount = count;
    polygon->normal[0] = nx;
    polygon->normal[1] = ny;
    polygon->normal[2] = nz;
    return polygon;
}

SurfacePolygon* AddSurfacePolygon(MeshVertex* vertices, int32_t count, float nx, float ny,
                                  float nz, SurfaceGroup* group)
{
    if (!vertices || !group) return nullptr;
    SurfacePolygon* polygon = NewSurfacePolygon(vertices, count, nx, ny, nz);
    if (!polygon) return nullptr;
    SurfacePolygon* last = group->polygons;
    while (last && last->next) last = last->next;
    polygon->prev = last;
    if (last) last->next = polygon;
    else group->polygons = polygon;
    return polygon;
}

void FreeSurfacePolygon(SurfacePolygon* polygon)
{
    if (!polygon) return;
    free(polygon->vertices);
    free(polygon);
}

void FreeSurfacePolygonList(SurfacePolygon* first)
{
    while (first) {
        SurfacePolygon* next = first->next;
        FreeSurfacePolygon(first);
        first = next;
    }
}

int AttachSurfaceGroup(SurfaceGroup* group, DesignObject* owner)
{
    if (!group || !owner || !CurrentDesignSettings()) return 0;
    group->owningObject = owner;
    group->sourceObject = gCurrentObject3D;
    group->partObject = gCurrentPart3D;
    if (gCurrentPart3D) group->partKind = gCurrentPart3D->kind;
    PlaceSurfaceGroupElevation(group, gCurrentObject3D);
    const bool keepAsMade = group->drawClass == kDrawPlantBillboard
        || group->drawClass == kDrawPhotoPlantBillboard || group->drawClass == kDrawPicture
        || owner->kind == kKindRoof;
    if (!keepAsMade) TessellatePolygon(group);

    // A list started afresh, or put in place by other code, is counted from
    // here on; the groups already in the latter are not.
    if (sSceneTailHead != gScene3D) ForgetSourceCounts(gScene3D == nullptr);
    SurfaceGroup* tail = SceneTail();
    group->prev = tail;
    group->next = nullptr;
    if (tail) tail->next = group;
    else gScene3D = group;
    sSceneTail = group;
    sSceneTailHead = gScene3D;
    if (!sSourceCounts) sSourceCounts = new std::unordered_map<const DesignObject*, int32_t>();
    ++(*sSourceCounts)[group->sourceObject];
    gSceneChanged = 1;
    return 1;
}

int AddSurfaceGroupStencil(SurfaceGroup* group, SurfaceGroup* parent)
{
    if (!group || !parent) return 0;
    PlaceSurfaceGroupElevation(group, gCurrentObject3D);
    AppendToList(&parent->stencilList, group);
    return 1;
}

int AddSurfaceGroupChild(SurfaceGroup* group, SurfaceGroup* parent)
{
    if (!group || !parent) return 0;
    PlaceSurfaceGroupElevation(group, gCurrentObject3D);
    group->owningObject = gCurrentObject3D;
    group->sourceObject = gCurrentObject3D;
    group->partObject = gCurrentPart3D;
    if (gCurrentPart3D) group->partKind = gCurrentPart3D->kind;
    AppendToList(&parent->childList, group);
    return 1;
}

void DropSceneList()
{
    gSceneHooks.forgetPickNames();
    if (gSceneList == 0) return;
    glDeleteLists(gSceneList, 1);
    gSceneList = 0;
}

void FreeScene3D()
{
    if (!gScene3D) return;
    DropSceneList();
    FreeGroupList(gScene3D);
    gScene3D = nullptr;
    FreeGroupList(gGroundMasks);
    gGroundMasks = nullptr;
    ForgetSceneTail();
    ForgetSourceCounts(true);
}

void FreeObjectSurfaces(DesignObject* object)
{
    if (!object || !gScene3D) return;
    DropSceneList();
    if (!MayHaveGroups(object)) return;
    if (sSceneTailHead != gScene3D) ForgetSceneTail();
    SurfaceGroup* group = gScene3D;
    while (group) {
        SurfaceGroup* next = group->next;
        if (group->sourceObject == object) {
            if (group->prev) group->prev->next = next;
            else gScene3D = next;
            if (next) next->prev = group->prev;
            if (sSceneTail == group) sSceneTail = group->prev;
            FreeSurfaceGroup(group);
        }
        group = next;
    }
    sSceneTailHead = gScene3D;
    if (sSourceCounts) sSourceCounts->erase(object);
    if (!gScene3D) {
        ForgetSceneTail();
        ForgetSourceCounts(true);
    }
}
