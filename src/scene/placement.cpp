// Placement of generated surfaces: groups are built at the heights of their
// outlines and moved here to their real height, by the object's elevation,
// a wall part's elevation, onto the lot slope or onto the terrain.
#include "scene/scene.h"
#include "model/model.h"
#include "model/kind_records.h"

#include <cmath>

TerrainGrid gTerrainGrid = { nullptr, 0, 0, { 0.0f, 0.0f, 0.0f, 0.0f } };

namespace {

template <typename F>
void ForEachVertex(SurfaceGroup* group, F action)
{
    for (SurfacePolygon* polygon = group->polygons; polygon; polygon = polygon->next) {
        if (!polygon->vertices) continue;
        for (int32_t i = 0; i < polygon->vertexCount; i++) action(polygon->vertices[i]);
    }
}

// Source kinds that a terrain-following owner drapes over the ground vertex
// by vertex, and those it leaves where they are.
bool IsDrapedKind(int kind)
{
    return kind == 22 || kind == 23 || kind == 26 || kind == 27;
}

bool IsUnmovedKind(int kind)
{
    return kind == 15 || kind == 24 || kind == 136;
}

// The offset that raises the group's vertices for an owner that does not
// follow the terrain.
float ElevationOffset(const SurfaceGroup* group, DesignObject* owner)
{
    if (owner->kind == kKindWall) {
        DesignObject* part = group->partObject;
        if (!part) return ScenePageLength(group->elevation);
        if (part->kind == kKindWallHungComponent && part->kindData) {
            const DoorWindowType* record = (const DoorWindowType*)part->kindData;
            return ScenePageLength(group->elevation) - record->height;
        }
        if (group->drawClass == kDrawRaisedSymbol && group->sourceKind == 10)
            return ScenePageLength(group->elevation + owner->elevation);
        return ScenePageLength(group->elevation);
    }
    float a = ScenePageLength(owner->elevation);
    DesignObject* part = group->partObject;
    if (owner->kind == kKindGroup && owner->subkind == 170 && part) {
        const float partElevation = ScenePageLength(part->elevation);
        switch (part->kind) {
        case 10:
            if (part->subkind == 170 || (part->subkind >= 173 && part->subkind <= 176))
                a += partElevation;
            break;
        case 47:
        case 52:
        case 13:
        case 135:
        case 158:
        case 170:
            a += partElevation;
            break;
        case 134:
            a = partElevation;
            break;
        default:
            break;
        }
    }
    return a;
}

// The first slope of the entire lot with at least two points, walking the
// floors from the first.
DesignObject* FindLotSlope()
{
    if (!gCurrentDesign) return nullptr;
    for (FloorLayer* floor = gCurrentDesign->firstLayer; floor; floor = floor->next)
        for (DesignObject* object = floor->firstObject; object; object = object->next)
            if (object->kind == kKindLotSlope && object->firstSegment
                && object->firstSegment->next)
                return object;
    return nullptr;
}

// The first band [start + k cell, start + (k + 1) cell], k = 0 .. last,
// that holds v (a value on a grid line falls into the lower band); -1 when
// none does.
int32_t FindBand(double v, double start, double cell, int32_t last)
{
    if (!(v >= start)) return -1;
    double k = std::floor((v - start) / cell);
    if (!(k <= (double)last + 1.0)) return -1;
    int32_t band = (int32_t)k;
    if (band > 0 && v <= start + band * cell) band--;
    if (band <= last && v > start + (band + 1) * cell) band++;
    if (band > last || v > start + (band + 1) * cell) return -1;
    return band;
}

}  // namespace

float TerrainHeightAt(float x, float z, int16_t)
{
    const DesignSettings* settings = CurrentDesignSettings();
    const TerrainGrid& grid = gTerrainGrid;
    if (!grid.heights || !settings) return 0.0f;
    const int32_t nr = grid.rows, nc = grid.columns;
    const double cell = settings->terrainCellSize;
    if (nr < 0 || nc < 0 || !(cell > 0.0) || !std::isfinite(cell)) return 0.0f;
    const double zmin = grid.extent[kTerrainTop], xmin = grid.extent[kTerrainLeft];
    const double zmax = grid.extent[kTerrainBottom], xmax = grid.extent[kTerrainRight];
    auto H = [&](int32_t r, int32_t c) { return grid.heights[(size_t)r * (nc + 1) + c]; };
    // The row or column of nodes just inside the lot's edge; a lot narrower
    // than one cell has only one.
    const int32_t edgeRow = nr >= 1 ? 1 : nr;
    const int32_t edgeColumn = nc >= 1 ? 1 : nc;

    if (z < zmin || z > zmax) {
        if (!(xmin < x && x < xmax)) return 0.0f;
        const int32_t c = FindBand(x, xmin, cell, nc);
        return c < 0 ? 0.0f : -H(edgeRow, c);
    }
    if (x < xmin || x > xmax) {
        if (!(zmin < z && z < zmax)) return 0.0f;
        const int32_t r = FindBand(z, zmin, cell, nr);
        return r < 0 ? 0.0f : -H(r, edgeColumn);
    }

    float result = -10000.0f;
    const int32_t c = FindBand(x, xmin, cell, nc);
    int32_t r = FindBand(z, zmin, cell, nr);
    if (c >= 0 && r >= 0) {
        // A point on a grid line lies in the row of cells above it and in
        // the one below; the scan meets the upper row first.
        for (int pass = 0; pass < 2 && r <= nr; pass++, r++) {
            const double rz = zmin + r * cell;
            if (pass == 1 && !((double)z >= rz && (double)z <= rz + cell)) break;
            if (c < nc && r < nr) {
                const double cx = xmin + c * cell;
                const float fx = (float)((x - cx) / cell), fz = (float)((z - rz) / cell);
                const float h00 = H(r, c), h01 = H(r, c + 1), h10 = H(r + 1, c),
                            h11 = H(r + 1, c + 1);
                const float alongX = (h00 + (h01 - h00) * fx) * (1.0f - fz)
                    + (h10 + (h11 - h10) * fx) * fz;
                const float alongZ = (h00 + (h10 - h00) * fz) * (1.0f - fx)
                    + (h01 + (h11 - h01) * fz) * fx;
                return -((alongX + alongZ) * 0.5f);
            }
            if (H(r, c) > result) result = H(r, c);
        }
    }
    if (result == -10000.0f) result = 0.0f;
    return -result;
}

void PlaceOnLotSlope(SurfaceGroup* group)
{
    if (!group) return;
    DesignObject* slope = FindLotSlope();
    if (!slope) {
        ForEachVertex(group, [](MeshVertex& v) { v.y = -3.0f; });
        return;
    }
    ObjectSegment* p = slope->firstSegment;
    ObjectSegment* q = p->next;
    const float px = p->point[0], pz = p->point[2];
    const float descent = SegmentHeightValue(p);
    float length = 0.0f;
    const float theta = DistanceAndAngle(px, pz, q->point[0], q->point[2], &length);
    float ax = 0.0f, az = 0.0f, bx = 0.0f, bz = 0.0f;
    PolarOffset(theta, 1000.0f, &ax, &az);
    PolarOffset(theta + 1.5707964f, 1000.0f, &bx, &bz);
    const float aHeight = -std::tan(descent * 0.017453292519943295f) * 1000.0f;
    // The plane through P, A and B with the coordinates in the order x, z,
    // height.
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    PlaneFromThreePoints(px, pz, 0.0f, px + ax, pz + az, aHeight, px + bx, pz + bz, 0.0f, &a, &b,
                         &c, &d);
    ForEachVertex(group, [&](MeshVertex& v) {
        const float h = SolvePlaneForCoordinate(v.x, v.z, a, b, c, d);
        if (h > -10000.0f && h < 10000.0f) v.y = -(h + 3.0f);
    });
}

void PlaceSurfaceGroupElevation(SurfaceGroup* group, DesignObject* object)
{
    if (!CurrentDesignSettings() || !group || !object) return;
    DesignObject* owner = FindOutermostOwner(object);
    if (group->sourceKind == kKindPropertyLine) {
        PlaceOnLotSlope(group);
        return;
    }
    const int kind = group->sourceKind;
    if (!owner->floatAboveTopography) {
        const float a = ElevationOffset(group, owner);
        ForEachVertex(group, [a](MeshVertex& v) { v.y -= a; });
        return;
    }
    // Resting on the terrain: a becomes the highest ground point (smallest
    // y) under any vertex.
    float a = 10000.0f;
    ForEachVertex(group, [&](MeshVertex& v) {
        if (IsUnmovedKind(kind)) return;
        const float h = TerrainHeightAt(v.x, v.z, 0);
        if (IsDrapedKind(kind)) v.y = h - 6.0f;
        else if (h < a) a = h;
    });
    if (IsUnmovedKind(kind) || IsDrapedKind(kind)) return;
    ForEachVertex(group, [a](MeshVertex& v) { v.y += a; });
}

void PlaceObjectOnTerrain(DesignObject* object)
{
    if (!object || !CurrentDesignSettings()) return;
    DesignObject* owner = FindOutermostOwner(object);
    if (!owner->floatAboveTopography) {
        const float a = ScenePageLength(owner->elevation);
        for (ObjectSegment* s = object->firstSegment; s; s = s->next) s->point[1] -= a;
        return;
    }
    if (owner->kind == kKindPathway || owner->kind == kKindInternal23) {
        for (ObjectSegment* s = object->firstSegment; s; s = s->next)
            s->point[1] = TerrainHeightAt(s->point[0], s->point[2], 0);
        return;
    }
    if (owner->kind == kKindEdging) {
        ObjectSegment* first = object->firstSegment;
        if (!first) return;
        const float d = TerrainHeightAt(first->point[0], first->point[2], 0) - first->point[1];
        for (ObjectSegment* s = first; s; s = s->next) s->point[1] += d;
        return;
    }
    float lowest = 10000.0f;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
        const float h = TerrainHeightAt(s->point[0], s->point[2], 0);
        if (h < lowest) lowest = h;
    }
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) s->point[1] = lowest;
}
