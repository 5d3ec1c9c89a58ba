// Vertex arrays: an outline as a flat, growable block of MeshVertex records,
// straight edges as their start points and curved edges sampled into short
// pieces, each point with texture coordinates.
#include "model/model.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

uint8_t gPickingPass = 0;

namespace {

bool EdgeIsStraight(const ObjectSegment* p, const ObjectSegment* q)
{
    for (int i = 0; i < 3; i++)
        if (p->outTangent[i] != 0.0f || q->inTangent[i] != 0.0f) return false;
    return true;
}

// Grows the block by one record and returns it, or null after freeing the
// block when it cannot grow (the owner then holds no array at all).
MeshVertex* GrowByOne(MeshVertex** array, int32_t* byteSize)
{
    bool sizeValid = *byteSize >= 0 && *byteSize <= INT32_MAX - kMeshVertexBytes;
    int32_t newSize = sizeValid ? *byteSize + kMeshVertexBytes : 0;
    void* grown = sizeValid ? realloc(*array, (size_t)newSize) : nullptr;
    if (!grown) {
        free(*array);
        *array = nullptr;
        *byteSize = 0;
        return nullptr;
    }
    *array = (MeshVertex*)grown;
    *byteSize = newSize;
    return &(*array)[newSize / kMeshVertexBytes - 1];
}

}  // namespace

int AppendMeshVertex(MeshVertex** array, float x, float y, float z, int32_t* byteSize,
                     int16_t flag, float u, float v)
{
    if (!array || !*array || !byteSize) return 0;
    MeshVertex* rec = GrowByOne(array, byteSize);
    if (!rec) return 0;
    rec->x = x;
    rec->y = y;
    rec->z = z;
    rec->flag = flag;
    rec->u = u;
    rec->v = v;
    return 1;
}

void AppendEdgeVertices(MeshVertex** array, ObjectSegment* p, ObjectSegment* q,
                        int32_t* byteSize, int32_t* added)
{
    if (!array || !p || !q || !byteSize || !added) return;
    if (!gCurrentDesign || !gCurrentDesign->settings) return;
    *added = 0;
    int n = CurveStepCount();

    if (EdgeIsStraight(p, q) || gPickingPass) {
        *added = AppendMeshVertex(array, p->point[0], p->point[1], p->point[2], byteSize, 0,
                                  p->u, p->v);
        return;
    }

    // Curved: texture coordinates come from the owner's planar extents.
    DesignObject* owner = p->owner;
    if (!owner) return;
    float top = owner->textureExtentsB[0];
    float left = owner->textureExtentsB[1];
    float bottom = owner->textureExtentsB[2];
    float right = owner->textureExtentsB[3];
    float width = right - left;
    float height = bottom - top;
    if (width == 0.0f) width = 1.0f;
    if (height == 0.0f) height = 1.0f;

    float c[3][4];
    for (int i = 0; i < 3; i++)
        ComputeCubicCoefficients(p->point[i], p->outTangent[i], q->point[i], q->inTangent[i],
                                 &c[i][0], &c[i][1], &c[i][2], &c[i][3]);
    float step = 1.0f / (float)n;
    // The end point belongs to the next edge and is not repeated here.
    float bound = 1.01f - step;
    for (float t = 0.0f; t <= bound; t += step) {
        float t2 = t * t;
        float t3 = t2 * t;
        float x = EvaluateCubic(c[0][0], c[0][1], c[0][2], c[0][3], t, t2, t3);
        float y = EvaluateCubic(c[1][0], c[1][1], c[1][2], c[1][3], t, t2, t3);
        float z = EvaluateCubic(c[2][0], c[2][1], c[2][2], c[2][3], t, t2, t3);
        float a, b;
        switch (owner->textureAxis) {
        case 1: a = x; b = y; break;
        case 3: a = z; b = y; break;
        default: a = x; b = z; break;  // axis 2, the plan
        }
        int ok = AppendMeshVertex(array, x, y, z, byteSize, 0, (a - left) / width,
                                  (b - top) / height);
        *added += ok;
        if (!ok) return;
    }
}

MeshVertex* BuildOutlineVertices(ObjectSegment* first, int32_t* count)
{
    if (!first || !count || *count <= 2) return nullptr;
    int32_t n = *count;
    *count = 0;
    MeshVertex* array = (MeshVertex*)calloc(1, (size_t)kMeshVertexBytes);
    if (!array) return nullptr;
    int32_t byteSize = 0;  // the first append reuses the first record

    ObjectSegment* current = first;
    for (int32_t i = 0; i < n - 1 && current->next && array; i++) {
        int32_t added = 0;
        AppendEdgeVertices(&array, current, current->next, &byteSize, &added);
        *count += added;
        current = current->next;
    }
    if (array) {
        // Every outline is closed here, whatever the object's closed flag.
        int32_t added = 0;
        AppendEdgeVertices(&array, current, first, &byteSize, &added);
        *count += added;
    }
    return array;
}

MeshVertex* BuildOutlineVerticesReverse(ObjectSegment* first, int32_t* count)
{
    if (!first || !count || *count <= 2) return nullptr;
    int32_t n = *count;
    *count = 0;
    MeshVertex* array = (MeshVertex*)calloc(1, (size_t)kMeshVertexBytes);
    if (!array) return nullptr;
    int32_t byteSize = 0;

    ObjectSegment* last = first;
    for (int32_t i = 0; i < n - 1 && last->next; i++) last = last->next;

    ObjectSegment* current = last;
    for (int32_t i = 0; i < n - 1 && current->prev && array; i++) {
        int32_t added = 0;
        AppendEdgeVertices(&array, current, current->prev, &byteSize, &added);
        *count += added;
        current = current->prev;
    }
    if (array) {
        int32_t added = 0;
        AppendEdgeVertices(&array, current, last, &byteSize, &added);
        *count += added;
    }
    return array;
}

void AppendProjectedVertex(MeshVertex** array, float x, float y, float z, int32_t* byteSize,
                           uint8_t project, int16_t flag)
{
    if (!array || !*array || !byteSize) return;
    if (project) {
        TransformPointToView(&x, &y, &z, gViewTiltCos, gViewTiltSin, gViewTurnCos,
                             gViewTurnSin, gViewEye[0], gViewEye[1], gViewEye[2], 1);
        if (gViewPerspective)
            ApplyPerspective(&x, &y, &z, gPerspectiveDistance, 0.0f, 0.0f, 0.0f);
    }
    MeshVertex* rec = GrowByOne(array, byteSize);
    if (!rec) return;
    rec->x = x;
    rec->y = y;
    rec->z = z;
    rec->flag = flag;
    // This vertex carries no texture coordinates; zero rather than leftovers.
    rec->u = 0.0f;
    rec->v = 0.0f;
}

void FreeBlock(void* block)
{
    if (block) free(block);
}
