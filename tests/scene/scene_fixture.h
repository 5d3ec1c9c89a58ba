// Shared helpers of the 3D scene tests: a current design with default
// settings (page units are twice the inches), outlines as vertex arrays,
// areas and the groups of the scene.
#ifndef SHEET_TESTS_SCENE_FIXTURE_H
#define SHEET_TESTS_SCENE_FIXTURE_H

#include "support/design_fixture.h"
#include "scene/scene.h"
#include "view3d/view3d.h"
#include "elements/elements.h"
#include "model/kind_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace scene_testing {

struct Point3 {
    float x, y, z;
};

struct PlanPoint {
    float x, z;
};

// A heap vertex array of the points with the given flags (0 when absent).
inline MeshVertex* MakeVertices(const std::vector<Point3>& points,
                                const std::vector<int16_t>& flags = {})
{
    MeshVertex* v = (MeshVertex*)calloc(points.size(), sizeof(MeshVertex));
    for (size_t i = 0; i < points.size(); i++) {
        v[i].x = points[i].x;
        v[i].y = points[i].y;
        v[i].z = points[i].z;
        v[i].flag = i < flags.size() ? flags[i] : 0;
        v[i].u = (float)i;
        v[i].v = 1.0f;
    }
    return v;
}

// The normal that NewSurfacePolygon would be handed for a planar outline.
inline void OutlineNormal(const std::vector<Point3>& p, float* n)
{
    n[0] = n[1] = n[2] = 0.0f;
    for (size_t i = 0; i < p.size(); i++) {
        const Point3& a = p[i];
        const Point3& b = p[(i + 1) % p.size()];
        n[0] += (a.y - b.y) * (a.z + b.z);
        n[1] += (a.z - b.z) * (a.x + b.x);
        n[2] += (a.x - b.x) * (a.y + b.y);
    }
}

inline SurfacePolygon* AddOutline(SurfaceGroup* group, const std::vector<Point3>& points,
                                  const std::vector<int16_t>& flags = {})
{
    float n[3];
    OutlineNormal(points, n);
    MeshVertex* v = MakeVertices(points, flags);
    SurfacePolygon* p = AddSurfacePolygon(v, (int32_t)points.size(), n[0], n[1], n[2], group);
    if (!p) free(v);
    return p;
}

// Area of a planar polygon in space (half the length of the vector area).
inline double PolygonArea(const MeshVertex* v, int32_t n)
{
    double ax = 0, ay = 0, az = 0;
    for (int32_t i = 0; i < n; i++) {
        const MeshVertex& a = v[i];
        const MeshVertex& b = v[(i + 1) % n];
        ax += (double)a.y * b.z - (double)a.z * b.y;
        ay += (double)a.z * b.x - (double)a.x * b.z;
        az += (double)a.x * b.y - (double)a.y * b.x;
    }
    return 0.5 * std::sqrt(ax * ax + ay * ay + az * az);
}

inline double OutlineArea(const std::vector<Point3>& p)
{
    MeshVertex* v = MakeVertices(p);
    double a = PolygonArea(v, (int32_t)p.size());
    free(v);
    return a;
}

inline std::vector<SurfaceGroup*> SceneGroups()
{
    std::vector<SurfaceGroup*> groups;
    for (SurfaceGroup* g = gScene3D; g; g = g->next) groups.push_back(g);
    return groups;
}

inline int CountPolygons(const SurfaceGroup* group)
{
    int n = 0;
    for (SurfacePolygon* p = group->polygons; p; p = p->next) n++;
    return n;
}

// The scene's prev links mirror its next links.
inline bool SceneLinksConsistent()
{
    SurfaceGroup* prev = nullptr;
    for (SurfaceGroup* g = gScene3D; g; g = g->next) {
        if (g->prev != prev) return false;
        prev = g;
    }
    return true;
}

// A current design with default settings and a first floor; the scene,
// the terrain grid and the current-object globals are empty before each
// test and emptied after it.
class SceneFixture : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        floor_ = AddFloor();
        savedGrid_ = gTerrainGrid;
        gTerrainGrid = TerrainGrid{ nullptr, 0, 0, { 0, 0, 0, 0 } };
        FreeScene3D();
        gCurrentObject3D = gCurrentPart3D = nullptr;
        gCurrentGroup3D = nullptr;
    }
    void TearDown() override
    {
        if (spaceview_) {
            DestroyWindow(spaceview_);
            spaceview_ = nullptr;
            gSpaceviewWindow = savedSpaceview_;
        }
        FreeScene3D();
        gCurrentObject3D = gCurrentPart3D = nullptr;
        gCurrentGroup3D = nullptr;
        free(gTerrainGrid.heights);
        gTerrainGrid = savedGrid_;
        DropDesign();
    }

    // A real Spaceview window standing for the 3D view in use (shown) or
    // hidden; the scene is built only while it is visible.
    void ShowSpaceview(bool visible = true)
    {
        if (!spaceview_) {
            savedSpaceview_ = gSpaceviewWindow;
            spaceview_ = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "Spaceview", WS_POPUP, 0, 0,
                                         90, 333, nullptr, nullptr, nullptr, nullptr);
            ASSERT_NE(spaceview_, nullptr);
            gSpaceviewWindow = spaceview_;
        }
        ShowWindow(spaceview_, visible ? SW_SHOWNOACTIVATE : SW_HIDE);
        ASSERT_EQ(IsWindowVisible(spaceview_) != 0, visible);
    }

    // A grid of (rows + 1) x (columns + 1) heights (inches, row after row)
    // over the extent from (left, top) with the settings' cell size.
    void MakeTerrain(float left, float top, float right, float bottom, int32_t rows,
                     int32_t columns, const std::vector<float>& heights, float cell)
    {
        settings_->terrainCellSize = cell;
        free(gTerrainGrid.heights);
        gTerrainGrid.heights = (float*)calloc(heights.size(), sizeof(float));
        memcpy(gTerrainGrid.heights, heights.data(), heights.size() * sizeof(float));
        gTerrainGrid.rows = rows;
        gTerrainGrid.columns = columns;
        gTerrainGrid.extent[kTerrainLeft] = left;
        gTerrainGrid.extent[kTerrainRight] = right;
        gTerrainGrid.extent[kTerrainTop] = top;
        gTerrainGrid.extent[kTerrainBottom] = bottom;
    }

    // An object of the kind on the first floor with a closed square outline
    // of the given side at height 0.
    DesignObject* MakeSquareObject(int16_t kind, float side = 100.0f)
    {
        DesignObject* o = MakeColouredObject(kind, 1);
        LinkPoint(o, 0, 0, 0);
        LinkPoint(o, side, 0, 0);
        LinkPoint(o, side, 0, side);
        LinkPoint(o, 0, 0, side);
        Place(o, floor_);
        return o;
    }

    // A wall of the points (plan x, z) with its outline object from the wall
    // rebuild; exterior walls stand on a base offset of half an inch.
    DesignObject* Wall(const std::vector<PlanPoint>& points, bool closed, bool exterior,
                       FloorLayer* floor)
    {
        DesignObject* wall = MakeColouredObject(kKindWall, closed ? 1 : 0);
        for (const PlanPoint& p : points) {
            ObjectSegment* s = LinkPoint(wall, p.x, 0, p.z);
            SegmentBaseHeight(s) = 96.0f;
        }
        wall->lineWidth = 6.0f;
        wall->elevation = 0.0f;
        wall->planMask = kPlanFloor;
        wall->subkind = exterior ? kSubkindExteriorWall : 0;
        InteriorWallFlag(wall) = exterior ? 0 : 1;
        ObjectHeightValue(wall) = exterior ? 0.5f : 0.0f;
        Place(wall, floor);
        RebuildWall(wall);
        EXPECT_NE(wall->kindData, nullptr);
        return wall;
    }

    // A door on the wall's first point whose model is one closed box of two
    // contours (four panels, two caps).
    DesignObject* Door(DesignObject* wall)
    {
        DesignObject* door = MakeColouredObject(kKindDoor, 0);
        Place(door, nullptr);
        LinkChild(wall, door, true);
        DoorWindowType* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
        record->kind = kKindDoor;
        record->style = 501;
        record->startSegment = wall->firstSegment;
        record->endSegment = wall->firstSegment->next;
        door->kindData = record;
        DesignObject* box = MakeColouredObject(20, 1);
        for (int k = 0; k < 2; k++) {
            LinkPoint(box, 10, -80.0f * k, -3);
            LinkPoint(box, 40, -80.0f * k, -3);
            LinkPoint(box, 40, -80.0f * k, 3);
            LinkPoint(box, 10, -80.0f * k, 3);
        }
        box->contourCount = 2;
        box->owner = door;
        record->model = box;
        return door;
    }

    FloorLayer* floor_ = nullptr;
    TerrainGrid savedGrid_{};
    HWND spaceview_ = nullptr;
    HWND savedSpaceview_ = nullptr;
};

}  // namespace scene_testing

#endif
