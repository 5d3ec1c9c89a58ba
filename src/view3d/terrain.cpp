// The terrain height grid: node heights over the lot rectangle that the
// ground, the soil block and the placement of lot objects read, with the
// point-in-polygon tests of the renderer's plan geometry.
//
// The lot, its cell size and the grid come from designs, exchange and
// topography files: a grid is made only of a sane size.
#include "view3d/view3d.h"
#include "model/model.h"
#include "plan/plan.h"
#include "scene/scene.h"

#include <cmath>
#include <cstdlib>

namespace {

// Cell size of the settings when they hold none that can be used.
const float kDefaultCellSize = 72.0f;
// Grids of more nodes are not made: a lot or cell size that asks for one
// comes from a damaged file.
const int64_t kLargestTerrainNodes = 4 * 1024 * 1024;
// Slope heights at or beyond this are left out.
const float kSlopeHeightBound = 10000.0f;
const float kSlopeSectionHalfWidth = 12000.0f;
const float kHalfPi = 1.5707963f;

void DropTerrainGrid()
{
    free(gTerrainGrid.heights);
    gTerrainGrid.heights = nullptr;
    gTerrainGrid.rows = 0;
    gTerrainGrid.columns = 0;
}

// Cells along an extent: the extent truncated to whole units, divided by
// the cell size, truncated again; -1 when that is no sane count.
int64_t CellCount(float from, float to, float cell)
{
    const float whole = std::trunc(to - from);
    const float cells = whole / cell;
    if (!std::isfinite(cells) || cells < 0.0f || cells > (float)kLargestTerrainNodes) return -1;
    return (int64_t)cells;
}

// The plane of a lot slope: the slope's first point at height 0, falling
// by its descent angle along the direction to its second point.
struct SlopePlane {
    float a, b, c, d;
    float x0, z0, x1, z1;
    float angle, length, tangent;
};

bool MakeSlopePlane(DesignObject* object, SlopePlane* plane)
{
    ObjectSegment* first = object->firstSegment;
    if (!first || !first->next) return false;
    ObjectSegment* second = first->next;
    plane->x0 = first->point[0];
    plane->z0 = first->point[2];
    plane->x1 = second->point[0];
    plane->z1 = second->point[2];
    plane->angle = DistanceAndAngle(plane->x0, plane->z0, plane->x1, plane->z1, &plane->length);
    plane->tangent = std::tan(SegmentHeightValue(first) * 0.017453292f);
    float du, dv, su, sv;
    PolarOffset(plane->angle, 1000.0f, &du, &dv);
    PolarOffset(plane->angle + kHalfPi, 1000.0f, &su, &sv);
    // Points as (x, z, height), so that the height is the solved coordinate.
    PlaneFromThreePoints(plane->x0, plane->z0, 0.0f, plane->x0 + du, plane->z0 + dv,
                         -1000.0f * plane->tangent, plane->x0 + su, plane->z0 + sv, 0.0f,
                         &plane->a, &plane->b, &plane->c, &plane->d);
    return true;
}

bool WithinSlopeBound(float h)
{
    return h > -kSlopeHeightBound && h < kSlopeHeightBound;
}

// Adds the object's heights to the nodes it covers.
void AccumulateObject(DesignObject* object, float cell)
{
    TerrainGrid& grid = gTerrainGrid;
    const float left = grid.extent[kTerrainLeft], top = grid.extent[kTerrainTop];
    MeshVertex* outline = nullptr;
    int32_t count = 0;
    SlopePlane plane = {};
    MeshVertex section[4] = {};
    if (object->kind == kKindTopography) {
        // The points the chain really holds, whatever the object's count says.
        for (ObjectSegment* s = object->firstSegment; s; s = s->next) count++;
        outline = BuildOutlineVertices(object->firstSegment, &count);
        if (!outline || count < 1) {
            FreeBlock(outline);
            return;
        }
    } else if (object->kind == kKindLotSlope || object->kind == kKindLotSectionSlope) {
        if (!MakeSlopePlane(object, &plane)) return;
        float nx, nz;
        PolarOffset(plane.angle + kHalfPi, kSlopeSectionHalfWidth, &nx, &nz);
        const float corners[4][2] = { { plane.x0 + nx, plane.z0 + nz },
                                      { plane.x0 - nx, plane.z0 - nz },
                                      { plane.x1 - nx, plane.z1 - nz },
                                      { plane.x1 + nx, plane.z1 + nz } };
        for (int i = 0; i < 4; i++) {
            section[i].x = corners[i][0];
            section[i].z = corners[i][1];
        }
    } else {
        return;
    }
    const float beyond = -(plane.tangent * plane.length);
    for (int32_t r = 0; r <= grid.rows; r++)
        for (int32_t c = 0; c <= grid.columns; c++) {
            const float node[2] = { left + (float)c * cell, top + (float)r * cell };
            float& height = grid.heights[(size_t)r * (size_t)(grid.columns + 1) + (size_t)c];
            if (object->kind == kKindTopography) {
                if (PointInOutlineXZ(node, outline, count)) height += object->elevation;
                continue;
            }
            const float h = SolvePlaneForCoordinate(node[0], node[1], plane.a, plane.b, plane.c,
                                                    plane.d);
            if (object->kind == kKindLotSlope || PointInOutlineXZ(node, section, 4)) {
                if (WithinSlopeBound(h)) height += h;
            } else if (Distance2D(node[0], node[1], plane.x1, plane.z1)
                       < Distance2D(node[0], node[1], plane.x0, plane.z0)) {
                if (WithinSlopeBound(beyond)) height += beyond;
            }
        }
    FreeBlock(outline);
}

}  // namespace

void BuildTerrainGrid()
{
    DropTerrainGrid();
    const DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return;
    float cell = settings->terrainCellSize;
    if (!(cell > 0.0f) || !std::isfinite(cell)) cell = kDefaultCellSize;
    const float* lot = gTerrainGrid.extent;
    const int64_t rows = CellCount(lot[kTerrainTop], lot[kTerrainBottom], cell);
    const int64_t columns = CellCount(lot[kTerrainLeft], lot[kTerrainRight], cell);
    if (rows < 0 || columns < 0 || (rows + 1) * (columns + 1) > kLargestTerrainNodes) return;
    float* heights = (float*)calloc((size_t)((rows + 1) * (columns + 1)), sizeof(float));
    if (!heights) return;
    gTerrainGrid.heights = heights;
    gTerrainGrid.rows = (int32_t)rows;
    gTerrainGrid.columns = (int32_t)columns;
}

bool HasTerrainGrid()
{
    return gTerrainGrid.heights != nullptr;
}

bool TerrainGridIsFlat()
{
    if (!gTerrainGrid.heights) return true;
    const size_t count = (size_t)(gTerrainGrid.rows + 1) * (size_t)(gTerrainGrid.columns + 1);
    for (size_t i = 0; i < count; i++)
        if (gTerrainGrid.heights[i] != 0.0f) return false;
    return true;
}

void AccumulateTopography()
{
    DesignDocument* design = gCurrentDesign;
    const DesignSettings* settings = design ? design->settings : nullptr;
    if (!settings || settings->topographyFile[0]) return;
    if (!Scene3DViewInUse() || !gTerrainGrid.heights) return;
    float cell = settings->terrainCellSize;
    if (!(cell > 0.0f) || !std::isfinite(cell)) cell = kDefaultCellSize;
    for (FloorLayer* floor = design->firstLayer; floor; floor = floor->next)
        for (DesignObject* object = floor->firstObject; object; object = object->next) {
            if (MouseButtonsDown() != 0) {
                gRenderInterrupted = 1;
                return;
            }
            AccumulateObject(object, cell);
        }
}
