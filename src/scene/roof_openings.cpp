// Roof opening stencils: skylights and dormer cut-outs are not cut out of
// the roof planes; each opening's outline joins the stencil list of the
// roof-plane group, with the opening builder's trims around it.
#include "scene/scene.h"
#include "model/model.h"
#include "model/kind_records.h"
#include "openings/openings.h"

#include <cstdlib>

namespace {

// The height by which a top-face stencil stands above the opening's outline.
const float kTopStencilLift = 12.0f;

// The stencils and trims of one opening on the plane; `matchPlane` limits
// them to openings that name the plane.
void AddOpeningOnPlane(DesignObject* child, SurfacePolygon* plane, bool matchPlane,
                       int32_t planeId, int16_t top)
{
    const bool skylight = child->kind == kKindSkylight;
    if (!skylight && child->kind != kKindDormerCutOut) return;
    RoofOpeningType* record = (RoofOpeningType*)child->kindData;
    // The record names the roof plane the opening sits on.
    if (!record || (matchPlane && record->sideCode != planeId)) return;
    if (!skylight) {
        AddOpeningStencil(child, plane, top, kSourceDormerStencil);
        if (top == 0) BuildRoofOpeningBand(child);
        return;
    }
    if (record->style == kSkylightCustom) {
        for (DesignObject* piece = record->pieces; piece; piece = piece->next) {
            if (piece->kind != kSourceOpeningHole) continue;
            AddOpeningStencil(piece, plane, top, kSourceSkylightStencil);
            if (top == 1) BuildOpeningTrimC(child, piece);
            else if (top == 0) BuildOpeningTrimD(child, piece);
        }
        return;
    }
    AddOpeningStencil(child, plane, top, kSourceSkylightStencil);
    if (top == 1) BuildOpeningTrimA(child);
    else if (top == 0) BuildOpeningTrimB(child);
}

}  // namespace

void AddRoofPlaneOpenings(DesignObject* roof, SurfacePolygon* plane, int32_t planeId, int16_t top)
{
    if (!roof || !plane) return;
    for (DesignObject* child = roof->firstChild; child; child = child->next)
        AddOpeningOnPlane(child, plane, true, planeId, top);
}

void AddRoofOpenings(DesignObject* roof, SurfacePolygon* plane, int16_t top)
{
    if (!roof || !plane) return;
    for (DesignObject* child = roof->firstChild; child; child = child->next)
        AddOpeningOnPlane(child, plane, false, 0, top);
}

void AddOpeningStencil(DesignObject* opening, SurfacePolygon* plane, int16_t top, int16_t kind)
{
    if (!opening || !plane || !CurrentDesignSettings()) return;
    // One vertex per point of the outline actually present.
    int32_t n = 0;
    for (ObjectSegment* s = opening->firstSegment; s; s = s->next) n++;
    if (n == 0) return;
    SurfaceGroup* group = NewSurfaceGroup();
    MeshVertex* v = (MeshVertex*)calloc((size_t)n, sizeof(MeshVertex));
    if (!group || !v || !AddSurfacePolygon(v, n, plane->normal[0], plane->normal[1],
                                           plane->normal[2], group)) {
        free(v);
        FreeSurfaceGroup(group);
        return;
    }
    group->elevation = opening->elevation;
    int32_t i = 0;
    for (ObjectSegment* s = opening->firstSegment; s && i < n; s = s->next, i++) {
        const float lift = top != 0 ? kTopStencilLift : 0.0f;
        v[i] = MeshVertex{ s->point[0], s->point[1] - lift, s->point[2], 0, 1.0f, 1.0f };
    }
    group->owningObject = group->sourceObject = group->partObject = gCurrentObject3D;
    group->sourceKind = kind;
    TessellatePolygon(group);
    if (!AddSurfaceGroupStencil(group, gCurrentGroup3D)) FreeSurfaceGroup(group);
}
