// Height meshes: a regular grid of points (kind 10, subkind 173) whose
// heights form a smooth surface. Every node takes the colour of its facet
// shaded by the sun, smoothed over its neighbours, and the texture is laid
// on by generated object-linear coordinates.
//
// Rows, columns and points come from design files: a mesh whose points do
// not fill its grid draws black, and one of no cells draws nothing.
#include "view3d/view3d.h"
#include "model/model.h"
#include "openings/openings.h"
#include "scene/scene.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const int32_t kSubkindHeightMesh = 173;
const int32_t kHideMaterials = 0x10;
const int32_t kSmoothingReach = 2;

enum : int16_t {
    kModeWireFrame = 1,
    kModeForeground = 2,
    kModeRamp = 4,
    kModeCustomTexturesOnly = 11,
};

// The grid of a height mesh, in the object's per-kind slots.
int32_t MeshColumns(const DesignObject* o) { return o->alignment; }
int32_t MeshRows(const DesignObject* o) { return (int32_t)o->auxValue; }
float MeshCellWidth(const DesignObject* o) { return o->dims[0]; }
float MeshCellDepth(const DesignObject* o) { return o->dims[1]; }

int64_t NodeCount(int32_t columns, int32_t rows)
{
    // Widening to 64 bits before the additions and the product keeps large counts from a file from
    // overflowing. There is one more node than cells each way: 4 columns and 3 rows give 4 * 5 =
    // 20 nodes.
    return ((int64_t)rows + 1) * ((int64_t)columns + 1);
}

int64_t ChainLength(const DesignObject* object)
{
    int64_t n = 0;
    for (const ObjectSegment* s = object->firstSegment; s; s = s->next) n++;
    return n;
}

// The points fill the grid exactly, as the object says and as its chain
// holds.
bool PointsFillGrid(const DesignObject* object, int32_t columns, int32_t rows)
{
    // The stored count alone is not enough, because the heights are read by walking the chain.
    // Both must match before node indices can be trusted to reach real points.
    const int64_t nodes = NodeCount(columns, rows);
    return object->segmentCount == nodes && ChainLength(object) == nodes;
}

// The value of a shaded facet after the light intensity's contrast.
int32_t Contrast(int32_t value, float intensity)
{
    const float half = 32767.5f;
    float v = (float)value;
    // High intensity darkens only values below the middle and low intensity brightens only those
    // above it. At 49151.25 the factor is 0.5, so 20000 becomes 10000; at 16383.75 it is 1.5, so
    // 40000 becomes 60000.
    if (intensity >= half && v < half) v = std::trunc(v - v * (1.0f - (65535.0f - intensity) / half));
    else if (intensity < half && v > half) v = std::trunc(v + v * (1.0f - intensity / half));
    // The negated test also sends NaN to 0, and the upper limit is applied before the cast, so the
    // conversion stays in range.
    return !(v > 0.0f) ? 0 : v >= 65535.0f ? 65535 : (int32_t)v;
}

// The plane factor of a texture size: sizes up to 18 shrink it, larger
// ones stretch it.
float SizeFactor(int32_t size)
{
    // The factor peaks at 1 for size 18 and falls off on both sides: 9 and 36 both give 0.5. An
    // unknown size of 0 or less gives 1, which also avoids a division by zero.
    if (size <= 0) return 1.0f;
    if (size <= 18) return (float)size / 18.0f;
    return 18.0f / (float)size;
}

int32_t MeshTexture(const SurfaceGroup* group, const DesignSettings* settings)
{
    const SurfaceMaterialSet& set = group->drawClass == kDrawCap ? group->firstSet : group->secondSet;
    // Palette codes are resolved first, since the comparison with 20000 below must see the real
    // texture number. A result of 0 means the mesh is drawn untextured.
    int32_t texture = IsPaletteCode(set.material) ? ResolvePaletteCode(set.material) : set.material;
    const int16_t mode = settings->renderMode;
    if (mode == kModeForeground || mode == kModeRamp || (settings->categoryFilter & kHideMaterials))
        return 0;
    if (mode == kModeCustomTexturesOnly && texture < 20000) return 0;
    return texture;
}

}  // namespace

void ShadeHeightMesh(uint16_t* colours, const uint16_t* base, int32_t columns, int32_t rows,
                     float cellWidth, float cellDepth, const DesignObject* object)
{
    if (!colours || !base || !object || columns < 1 || rows < 1) return;
    const DesignSettings* settings = CurrentDesignSettings();
    const size_t nodes = (size_t)NodeCount(columns, rows);
    // The caller's buffer must hold three components for every node of the grid. It is cleared
    // before the remaining checks, so a mismatched chain or a failed allocation leaves every node
    // black.
    memset(colours, 0, nodes * 3 * sizeof(uint16_t));
    if (!settings || !PointsFillGrid(object, columns, rows)) return;
    float* heights = (float*)malloc(nodes * sizeof(float));
    uint16_t* shaded = (uint16_t*)calloc(nodes * 3, sizeof(uint16_t));
    if (!heights || !shaded) {
        free(heights);
        free(shaded);
        return;
    }
    size_t n = 0;
    // The chain is read row by row, so node (r, c) sits at r * (columns + 1) + c. With 4 columns,
    // row 2, column 3 is index 13.
    for (const ObjectSegment* s = object->firstSegment; s && n < nodes; s = s->next)
        heights[n++] = s->point[1];

    const size_t stride = (size_t)columns + 1;
    HsvColor hsv;
    ColorToHsv(base, &hsv);
    // Hue and saturation come from the base colour once; outside the ramp mode only the value
    // changes from node to node.
    const int32_t unshaded = hsv.value;
    const double level = BrightnessLevel(Brightness3D((DesignSettings*)settings));
    // The last row of nodes has no row below it to form a facet, so it is left out and keeps its
    // zeros.
    for (int32_t r = 0; r < rows; r++)
        for (int32_t c = 0; c <= columns; c++) {
            const size_t at = (size_t)r * stride + (size_t)c;
            float nx, ny, nz, d;
            PlaneFromThreePoints((float)c * cellWidth, heights[at], (float)r * cellDepth,
                                 (float)(c + 1) * cellWidth, heights[at + 1], (float)r * cellDepth,
                                 (float)c * cellWidth, heights[at + stride], (float)(r + 1) * cellDepth,
                                 &nx, &ny, &nz, &d);
            // A normal whose largest component reaches 1 is scaled to bring that component to
            // 0.99, keeping its direction: (0, -1, 0) becomes (0, -0.99, 0).
            const float largest = std::fmax(std::fabs(nx), std::fmax(std::fabs(ny), std::fabs(nz)));
            if (largest >= 1.0f) {
                nx *= 0.99f / largest;
                ny *= 0.99f / largest;
                nz *= 0.99f / largest;
            }
            // Each node starts again from the unshaded value, as the shading call changes it
            // through the pointer.
            int32_t value = unshaded;
            ShadeFactor(1, nx, ny, nz, base, &value, 1);
            value = Contrast(value, settings->lightingRange);
            uint16_t* colour = shaded + 3 * at;
            if (settings->renderMode == kModeRamp) {
                RampColour(settings, value, unshaded, colour);
            } else {
                const double v = std::trunc(value * level);
                HsvColor node = hsv;
                node.value = (uint16_t)(!(v > 0.0) ? 0 : v >= 65535.0 ? 65535 : v);
                HsvToColor(&node, colour);
            }
        }

    // Each node takes the mean of the 5 x 5 box of nodes around it, in
    // 8-bit components, clipped at the edges of the mesh.
    auto inRange = [](int32_t at, int32_t step, int32_t limit) {
        // Step 0 passes even for the node column at the limit itself, so every node counts at
        // least itself and the division by the count below is never by zero.
        return step == 0 || (at + step >= 0 && at + step < limit);
    };
    for (int32_t r = 0; r < rows; r++)
        for (int32_t c = 0; c <= columns; c++) {
            int32_t sum[3] = { 0, 0, 0 }, count = 0;
            for (int32_t dr = -kSmoothingReach; dr <= kSmoothingReach; dr++)
                for (int32_t dc = -kSmoothingReach; dc <= kSmoothingReach; dc++) {
                    if (!inRange(r, dr, rows) || !inRange(c, dc, columns)) continue;
                    // Reading from the separate unsmoothed buffer keeps means already written from
                    // feeding into later ones.
                    const uint16_t* from = shaded + 3 * ((size_t)(r + dr) * stride + (size_t)(c + dc));
                    for (int i = 0; i < 3; i++) sum[i] += from[i] / 257;
                    count++;
                }
            uint16_t* to = colours + 3 * ((size_t)r * stride + (size_t)c);
            // Dividing by the actual count keeps the edges from darkening: the first corner of a
            // mesh of at least 3 by 3 cells averages 9 nodes, not 25. Multiplying by 257 restores
            // 16 bits, 255 becoming 65535.
            for (int i = 0; i < 3; i++) to[i] = (uint16_t)(sum[i] / count * 257);
        }
    free(heights);
    free(shaded);
}

void DrawHeightMesh(SurfaceGroup* group, int16_t)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!group || !settings) return;
    const DesignObject* mesh = group->sourceObject;
    if (!mesh || (mesh->kind == kKindClosedOutline && mesh->subkind != kSubkindHeightMesh)) return;
    const int32_t columns = MeshColumns(mesh), rows = MeshRows(mesh);
    // This also protects the division and remainder by columns in the polygon loop.
    if (columns < 1 || rows < 1) return;

    const int16_t mode = settings->renderMode;
    const int32_t texture = MeshTexture(group, settings);
    if (texture != 0) LoadMissingTexture(texture);
    uint16_t base[3];
    if (mode == kModeForeground) memcpy(base, settings->foregroundColor, sizeof base);
    else if (mode == kModeRamp) memcpy(base, settings->backgroundColor, sizeof base);
    else SurfaceOwnColour(group, base);

    float coefficients[2] = { 0.0f, 0.0f };
    if (texture != 0) {
        int32_t width, height;
        TextureInfoSize(texture, &width, &height);
        coefficients[0] = SizeFactor(width) * 0.028f;
        coefficients[1] = SizeFactor(height) * 0.028f;
        BindDrawingTexture(texture, GL_LINEAR, GL_MODULATE, 0.5f);
        BeginTexGen();
    } else {
        glDisable(GL_TEXTURE_2D);
    }

    // A mesh whose points do not fill its grid has no node colours: black.
    uint16_t* colours = nullptr;
    // The check comes before the allocation, so the buffer size is bounded by points that really
    // exist. If the allocation fails, the shading returns at once and the mesh is drawn black.
    if (PointsFillGrid(mesh, columns, rows)) {
        colours = (uint16_t*)calloc((size_t)NodeCount(columns, rows) * 3, sizeof(uint16_t));
        ShadeHeightMesh(colours, base, columns, rows, MeshCellWidth(mesh), MeshCellDepth(mesh), mesh);
    }
    static const uint16_t kBlack[3] = { 0, 0, 0 };
    const size_t stride = (size_t)columns + 1;
    const uint8_t alpha = (uint8_t)(settings->spaceviewSetting & 0xFF);
    const bool edges = mode == kModeWireFrame || mode == kModeForeground;
    const int64_t cells = (int64_t)columns * rows;
    int64_t k = 0;
    for (const SurfacePolygon* p = group->polygons; p && k <= cells; p = p->next, k++) {
        // A skipped polygon still advances k, so the polygons after it keep their place in the
        // grid.
        if (p->vertexCount != 4 || !p->vertices) continue;
        // The projection axis depends on each polygon's own corners, and OpenGL does not accept
        // texture generation changes between glBegin and glEnd.
        if (texture != 0)
            SetTexGenPlanes(PickProjectionAxis(p->vertices, 4), coefficients[0], coefficients[1]);
        // Polygons are taken row by row: with 4 columns, k = 6 is row 1, column 2. Its corners
        // then take nodes (0,2), (1,2), (1,1) and (0,1).
        const int64_t E = k / columns, F = k % columns;
        // The first row and column have no predecessor and reuse their own index, so all four
        // corners of polygon 0 take node (0,0).
        const int64_t above = E > 0 ? E - 1 : 0, before = F > 0 ? F - 1 : 0;
        const int64_t nodes[4][2] = { { above, F }, { E, F }, { E, before }, { above, before } };
        glBegin(GL_POLYGON);
        glNormal3f(p->normal[0], p->normal[1], p->normal[2]);
        for (int i = 0; i < 4; i++) {
            const uint16_t* c =
                colours ? colours + 3 * ((size_t)nodes[i][0] * stride + (size_t)nodes[i][1]) : kBlack;
            SendSurfaceColour(c, alpha);
            if (edges) glEdgeFlag(GL_TRUE);
            const MeshVertex& v = p->vertices[i];
            // Heights are stored negated, so the sign is turned back for OpenGL.
            glVertex3f(v.x, -v.y, v.z);
        }
        glEnd();
    }
    free(colours);
    UnbindDrawingTexture(texture);
    if (texture != 0) EndTexGen();
}
