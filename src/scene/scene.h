// 3D model generation: the per-kind generators that turn design objects into
// surface groups and polygons.
#ifndef SHEET_SCENE_SCENE_H
#define SHEET_SCENE_SCENE_H

#include <cstdint>

// Set when the model changed while the 3D window was hidden; showing the 3D
// window rebuilds the model when it is set.
extern uint8_t gScene3DStale;

// Rebuilds the whole 3D model of the current design while the 3D window is
// shown, otherwise marks the model stale.
void RebuildScene3D();

struct DesignObject;

// Regenerates the 3D surfaces of one object (a plant's billboard) while the
// 3D window is visible; while it is hidden only marks the model stale.
// Nothing without a 3D window, a current design with settings, or an object.
void RebuildObject3D(DesignObject* object);

// ---- scene records -------------------------------------------------------------

#include "model/mesh.h"

struct DesignObject;
struct ObjectSegment;

// One polygon of a surface; owns its vertex array.
struct SurfacePolygon {
    SurfacePolygon* prev;
    MeshVertex* vertices;
    int32_t vertexCount;
    float normal[3];              // not normalised
    SurfacePolygon* next;
};

// The material, repeat and colour of a surface, with links to the fields of
// the record they were copied from (null when they cannot be changed from
// the 3D view).
struct SurfaceMaterialSet {
    int32_t material;             // MaterialCode
    int16_t repeat[2];            // texture repeat percentages u, v (100 at creation)
    int16_t* repeatLink;
    float scale[2];               // texture coordinate scales u, v (1.0 at creation)
    int32_t* materialLink;
    uint16_t* colorLink;
};

// One surface of one design object; the scene list gScene3D owns its groups,
// a group owns its polygons, its stencil list and its child list.
struct SurfaceGroup {
    SurfaceGroup* prev;
    int16_t drawClass;
    int16_t sourceKind;
    SurfacePolygon* polygons;
    uint16_t colorA[3];
    uint16_t colorB[3];
    SurfaceMaterialSet firstSet;  // caps (draw class 6)
    SurfaceMaterialSet secondSet; // every other draw class
    DesignObject* owningObject;
    DesignObject* sourceObject;
    DesignObject* partObject;
    int16_t partKind;
    float billboardHalfWidth;
    float billboardHeight;
    SurfaceGroup* stencilList;
    SurfaceGroup* childList;
    float elevation;
    void* trimRecordLink;
    ObjectSegment* wallPointLink;
    int16_t alpha;                // 255 opaque
    SurfaceGroup* next;
};

// Head of the surface groups of the current 3D scene, in attachment order.
extern SurfaceGroup* gScene3D;

// Frees the group's polygons, each group of its stencil and child lists, and
// the group; null is ignored. The caller unlinks it first or empties the
// list that holds it.
void FreeSurfaceGroup(SurfaceGroup* group);

#endif
