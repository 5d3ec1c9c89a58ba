// MeshVertex: one entry of the growable vertex arrays that the 3D generation,
// the terrain builder and the estimator's area measure work on.
#ifndef SHEET_MODEL_MESH_H
#define SHEET_MODEL_MESH_H

#include <cstddef>
#include <cstdint>

// The records of an array follow each other 22 bytes apart with no padding,
// and the arrays' byte counters count in that unit.
#pragma pack(push, 1)
struct MeshVertex {
    float x, y, z;  // the point in world coordinates (y the height)
    int16_t flag;   // vertex flag; the outline builders write 0
    float u, v;     // texture coordinates
};
#pragma pack(pop)

static_assert(sizeof(MeshVertex) == 22, "MeshVertex stride");
static_assert(offsetof(MeshVertex, x) == 0, "MeshVertex layout");
static_assert(offsetof(MeshVertex, y) == 4, "MeshVertex layout");
static_assert(offsetof(MeshVertex, z) == 8, "MeshVertex layout");
static_assert(offsetof(MeshVertex, flag) == 12, "MeshVertex layout");
static_assert(offsetof(MeshVertex, u) == 14, "MeshVertex layout");
static_assert(offsetof(MeshVertex, v) == 18, "MeshVertex layout");

const int32_t kMeshVertexBytes = 22;

#endif
