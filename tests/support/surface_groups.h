// Comparing lists of 3D surface groups with the polygons a test worked out:
// source kinds, one polygon per group, its vertices within a tolerance, and
// its normal along the plane of its first three vertices.
//
// Inline only: it reads the records and calls nothing of the programs.
#ifndef SHEET_TESTS_SURFACE_GROUPS_H
#define SHEET_TESTS_SURFACE_GROUPS_H

#include "scene/scene.h"
#include "support/model_chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace testing_support {

struct ExpectedPolygon {
    int16_t sourceKind;
    std::vector<ExpectedPoint> points;
};

inline std::vector<SurfaceGroup*> GroupList(SurfaceGroup* first)
{
    std::vector<SurfaceGroup*> groups;
    for (SurfaceGroup* g = first; g; g = g->next) groups.push_back(g);
    return groups;
}

// The polygon's normal points the way of (v1 - v0) x (v2 - v0).
inline bool NormalAlongFirstThree(const SurfacePolygon* p)
{
    if (p->vertexCount < 3) return true;
    const MeshVertex* v = p->vertices;
    double ax = v[1].x - v[0].x, ay = v[1].y - v[0].y, az = v[1].z - v[0].z;
    double bx = v[2].x - v[0].x, by = v[2].y - v[0].y, bz = v[2].z - v[0].z;
    double n[3] = { ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx };
    double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    double got = std::sqrt(p->normal[0] * p->normal[0] + p->normal[1] * p->normal[1]
                           + p->normal[2] * p->normal[2]);
    if (len == 0.0) return got == 0.0;
    if (got == 0.0) return false;
    for (int k = 0; k < 3; k++)
        if (std::fabs(n[k] / len - p->normal[k] / got) > 1e-3) return false;
    return true;
}

// The groups hold exactly the expected polygons, one each, in order.
inline ::testing::AssertionResult GroupsMatch(const std::vector<SurfaceGroup*>& groups,
                                              const std::vector<ExpectedPolygon>& expected,
                                              float tolerance = 1e-3f)
{
    if (groups.size() != expected.size())
        return ::testing::AssertionFailure()
               << groups.size() << " groups, expected " << expected.size();
    for (size_t i = 0; i < groups.size(); i++) {
        const SurfaceGroup* g = groups[i];
        const ExpectedPolygon& e = expected[i];
        if (g->sourceKind != e.sourceKind)
            return ::testing::AssertionFailure() << "group " << i << " has source kind "
                                                 << g->sourceKind << ", expected " << e.sourceKind;
        if (!g->polygons || g->polygons->next)
            return ::testing::AssertionFailure() << "group " << i << " does not hold one polygon";
        const SurfacePolygon* p = g->polygons;
        if (p->vertexCount != (int32_t)e.points.size())
            return ::testing::AssertionFailure() << "group " << i << " has " << p->vertexCount
                                                 << " vertices, expected " << e.points.size();
        for (size_t k = 0; k < e.points.size(); k++) {
            const MeshVertex& v = p->vertices[k];
            const ExpectedPoint& q = e.points[k];
            if (!(std::fabs(v.x - q.x) <= tolerance && std::fabs(v.y - q.y) <= tolerance
                  && std::fabs(v.z - q.z) <= tolerance))
                return ::testing::AssertionFailure()
                       << "group " << i << " vertex " << k << " is (" << v.x << ", " << v.y
                       << ", " << v.z << "), expected (" << q.x << ", " << q.y << ", " << q.z
                       << ")";
        }
        if (!NormalAlongFirstThree(p))
            return ::testing::AssertionFailure() << "group " << i << " has a normal off its plane";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support

#endif
