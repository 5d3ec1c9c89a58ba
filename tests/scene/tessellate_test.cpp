// Tessellation through the GLU tessellator and our ear clipper, and the
// point-in-polygon test.
#include "scene_fixture.h"
#include "support/heap_use.h"

#include <algorithm>
#include <limits>
#include <string>

using namespace scene_testing;

namespace {

class TessellateTest : public SceneFixture {};

// The outline's vertex index of a triangle corner, found by position.
int OutlineIndex(const std::vector<Point3>& outline, const MeshVertex& v)
{
    for (size_t i = 0; i < outline.size(); i++)
        if (outline[i].x == v.x && outline[i].y == v.y && outline[i].z == v.z) return (int)i;
    return -1;
}

// Projects a point onto the plane coordinates the outline spans most.
void Project(const float* n, float x, float y, float z, float* out)
{
    const float ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
    if (ax >= ay && ax >= az) {
        out[0] = z;
        out[1] = y;
    } else if (ay >= ax && ay >= az) {
        out[0] = x;
        out[1] = z;
    } else {
        out[0] = x;
        out[1] = y;
    }
}

bool InsideOutline(const std::vector<Point3>& outline, float x, float y, float z)
{
    float n[3];
    OutlineNormal(outline, n);
    std::vector<MeshVertex> projected(outline.size());
    for (size_t i = 0; i < outline.size(); i++) {
        float p[2];
        Project(n, outline[i].x, outline[i].y, outline[i].z, p);
        projected[i] = MeshVertex{ p[0], p[1], 0, 0, 0, 0 };
    }
    float p[2];
    Project(n, x, y, z, p);
    return PointInPolygon3D(p, projected.data(), (int32_t)outline.size()) == 1;
}

// The triangles cover the outline exactly: their areas sum to its area and
// each one's centre lies inside it; every corner is an outline vertex; an
// edge carries flag 0 exactly when it joins neighbours of the outline.
void ExpectExactCover(const std::vector<Point3>& outline, SurfacePolygon* triangles,
                      const std::string& name, bool ownFlagsOnly)
{
    const int n = (int)outline.size();
    double area = 0.0;
    int count = 0;
    for (SurfacePolygon* t = triangles; t; t = t->next, count++) {
        ASSERT_EQ(t->vertexCount, 3) << name;
        area += PolygonArea(t->vertices, 3);
        const MeshVertex* v = t->vertices;
        EXPECT_TRUE(InsideOutline(outline, (v[0].x + v[1].x + v[2].x) / 3,
                                  (v[0].y + v[1].y + v[2].y) / 3, (v[0].z + v[1].z + v[2].z) / 3))
            << name << " triangle " << count;
        for (int k = 0; k < 3; k++) {
            const int i = OutlineIndex(outline, v[k]);
            const int j = OutlineIndex(outline, v[(k + 1) % 3]);
            ASSERT_GE(i, 0) << name;
            ASSERT_GE(j, 0) << name;
            const bool onOutline = (i + 1) % n == j || (j + 1) % n == i;
            if (onOutline) EXPECT_EQ(v[k].flag, 0) << name << " edge " << i << "-" << j;
            else EXPECT_NE(v[k].flag, 0) << name << " edge " << i << "-" << j;
            if (ownFlagsOnly) {
                EXPECT_TRUE(v[k].flag == 0 || v[k].flag == 1) << name;
            }
        }
    }
    EXPECT_GE(count, n - 2) << name;
    EXPECT_NEAR(area, OutlineArea(outline), 1e-3 * OutlineArea(outline)) << name;
}

struct OutlineCase {
    const char* name;
    std::vector<Point3> points;
    std::vector<int16_t> flags;
};

std::vector<OutlineCase> Outlines()
{
    return {
        { "convex pentagon in the plan",
          { { 0, 0, 0 }, { 40, 0, 0 }, { 50, 0, 30 }, { 20, 0, 50 }, { -10, 0, 30 } }, {} },
        { "concave L in a wall plane",
          { { 0, 0, 0 }, { 60, 0, 0 }, { 60, -20, 0 }, { 20, -20, 0 }, { 20, -60, 0 },
            { 0, -60, 0 } },
          {} },
        { "concave L in a side plane",
          { { 5, 0, 0 }, { 5, 0, 60 }, { 5, -20, 60 }, { 5, -20, 20 }, { 5, -60, 20 },
            { 5, -60, 0 } },
          {} },
        { "hexagon with a vertex flagged hidden",
          { { 0, 0, 0 }, { 30, 0, -5 }, { 60, 0, 0 }, { 60, 0, 40 }, { 30, 0, 45 },
            { 0, 0, 40 } },
          { 0, kHiddenEdgeFlag, 0, 0, 0, 0 } },
        { "comb with three teeth",
          { { 0, 0, 0 }, { 70, 0, 0 }, { 70, 0, 40 }, { 60, 0, 40 }, { 60, 0, 10 },
            { 40, 0, 10 }, { 40, 0, 40 }, { 30, 0, 40 }, { 30, 0, 10 }, { 10, 0, 10 },
            { 10, 0, 40 }, { 0, 0, 40 } },
          {} },
    };
}

TEST_F(TessellateTest, TrianglesCoverEachOutlineExactlyWithOutlineEdgesFlagged)
{
    for (const OutlineCase& c : Outlines()) {
        SurfaceGroup* g = NewSurfaceGroup();
        AddOutline(g, c.points, c.flags);
        TessellatePolygon(g);
        ExpectExactCover(c.points, g->polygons, c.name, false);
        FreeSurfaceGroup(g);
    }
}

TEST_F(TessellateTest, TheEarClipperCoversTheSameOutlinesWithItsOwnFlags)
{
    for (const OutlineCase& c : Outlines()) {
        if (!c.flags.empty()) continue;  // hidden edges are checked below
        SurfaceGroup* g = NewSurfaceGroup();
        AddOutline(g, c.points);
        SurfacePolygon* list = EarClipPolygon(g->polygons, nullptr);
        ExpectExactCover(c.points, list, c.name, true);
        FreeSurfacePolygonList(list);
        FreeSurfaceGroup(g);
    }
}

TEST_F(TessellateTest, SmallPolygonsAreCopiedWithTheirHiddenEdgesAsInnerEdges)
{
    SurfaceGroup* g = NewSurfaceGroup();
    AddOutline(g, { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 0, 10 }, { 0, 0, 10 } },
               { 0, kHiddenEdgeFlag, 3, 0 });
    AddOutline(g, { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 0, 10 } }, { kHiddenEdgeFlag, 7, -2 });
    TessellatePolygon(g);
    ASSERT_EQ(CountPolygons(g), 2);
    const MeshVertex* q = g->polygons->vertices;
    EXPECT_EQ(g->polygons->vertexCount, 4);
    EXPECT_EQ(std::vector<int>({ q[0].flag, q[1].flag, q[2].flag, q[3].flag }),
              std::vector<int>({ 0, 1, 0, 0 }));
    const MeshVertex* t = g->polygons->next->vertices;
    EXPECT_EQ(std::vector<int>({ t[0].flag, t[1].flag, t[2].flag }), std::vector<int>({ 1, 0, 0 }));
    EXPECT_FLOAT_EQ(q[2].x, 10.0f);
    EXPECT_FLOAT_EQ(q[2].u, 2.0f);
    FreeSurfaceGroup(g);

    SurfaceGroup* empty = NewSurfaceGroup();
    TessellatePolygon(empty);
    EXPECT_EQ(empty->polygons, nullptr);
    FreeSurfaceGroup(empty);
    TessellatePolygon(nullptr);
}

// Whatever GLU would make of a self-crossing outline is dropped: only the
// ear clipper's triangles (flags 0 and 1, corners of the outline) or, when
// it finds no ear, the outline itself remain.
void ExpectOnlyEarClipperOutput(const SurfaceGroup* g, const std::vector<Point3>& outline,
                                const char* name)
{
    ASSERT_NE(g->polygons, nullptr) << name;
    for (SurfacePolygon* t = g->polygons; t; t = t->next) {
        for (int k = 0; k < t->vertexCount; k++) {
            EXPECT_GE(OutlineIndex(outline, t->vertices[k]), 0) << name;
            if (t->vertexCount == 3) {
                EXPECT_TRUE(t->vertices[k].flag == 0 || t->vertices[k].flag == 1) << name;
            }
        }
    }
}

TEST_F(TessellateTest, SelfCrossingOutlinesGoWhollyToTheEarClipper)
{
    // A five-pointed star drawn in one stroke: every corner's cut-off lies
    // outside the star, so the clipper finds no ear and the face stays.
    std::vector<Point3> star;
    for (int k = 0; k < 5; k++) {
        const double a = 3.14159265358979 / 2 + k * 4 * 3.14159265358979 / 5;
        star.push_back({ (float)(100 * std::cos(a)), 0.0f, (float)(100 * std::sin(a)) });
    }
    SurfaceGroup* g = NewSurfaceGroup();
    AddOutline(g, star);
    TessellatePolygon(g);
    ExpectOnlyEarClipperOutput(g, star, "pentagram");
    FreeSurfaceGroup(g);

    // A corner given twice makes GLU merge the two: the clipper cuts the
    // outline into triangles that cover it.
    const std::vector<Point3> doubled = { { 0, 0, 0 }, { 100, 0, 0 }, { 100, 0, 100 },
                                          { 100, 0, 100 }, { 0, 0, 100 }, { -20, 0, 50 } };
    g = NewSurfaceGroup();
    AddOutline(g, doubled);
    TessellatePolygon(g);
    ExpectOnlyEarClipperOutput(g, doubled, "doubled corner");
    double area = 0.0;
    for (SurfacePolygon* t = g->polygons; t; t = t->next) {
        EXPECT_EQ(t->vertexCount, 3);
        area += PolygonArea(t->vertices, 3);
    }
    EXPECT_NEAR(area, OutlineArea(doubled), 1e-3);
    FreeSurfaceGroup(g);
}

TEST_F(TessellateTest, EarClippedFlagsFollowTheOutlineNumbering)
{
    // A pentagon: the edge from the last vertex back to the first is an
    // outline edge too.
    const std::vector<Point3> pentagon = { { 0, 0, 0 }, { 40, 0, 0 }, { 50, 0, 30 },
                                           { 20, 0, 50 }, { -10, 0, 30 } };
    SurfaceGroup* g = NewSurfaceGroup();
    AddOutline(g, pentagon);
    SurfacePolygon* list = EarClipPolygon(g->polygons, nullptr);
    ExpectExactCover(pentagon, list, "pentagon", true);
    FreeSurfacePolygonList(list);
    FreeSurfaceGroup(g);

    // A hidden vertex makes both triangle edges that meet at it inner edges.
    g = NewSurfaceGroup();
    AddOutline(g, pentagon, { 0, 0, kHiddenEdgeFlag, 0, 0 });
    list = EarClipPolygon(g->polygons, nullptr);
    ASSERT_NE(list, nullptr);
    int edgesAtHidden = 0;
    for (SurfacePolygon* t = list; t; t = t->next) {
        for (int k = 0; k < 3; k++) {
            const int i = OutlineIndex(pentagon, t->vertices[k]);
            const int j = OutlineIndex(pentagon, t->vertices[(k + 1) % 3]);
            if (i == 2 || j == 2) {
                edgesAtHidden++;
                EXPECT_EQ(t->vertices[k].flag, 1) << i << "-" << j;
            }
        }
    }
    EXPECT_GE(edgesAtHidden, 2);
    FreeSurfacePolygonList(list);
    FreeSurfaceGroup(g);
}

// A chain of groups is tessellated group by group, each keeping its own
// polygons; a group whose faces all came to nothing keeps its old ones.
TEST_F(TessellateTest, AChainIsTessellatedGroupByGroup)
{
    const std::vector<OutlineCase> outlines = Outlines();
    std::vector<SurfaceGroup*> chain;
    for (const OutlineCase& c : outlines) {
        SurfaceGroup* g = NewSurfaceGroup();
        AddOutline(g, c.points, c.flags);
        if (!chain.empty()) {
            chain.back()->next = g;
            g->prev = chain.back();
        }
        chain.push_back(g);
    }
    SurfaceGroup* empty = NewSurfaceGroup();
    chain.back()->next = empty;
    TessellateGroupChain(chain.front());
    for (size_t i = 0; i < outlines.size(); i++)
        ExpectExactCover(outlines[i].points, chain[i]->polygons, outlines[i].name, false);
    EXPECT_EQ(empty->polygons, nullptr);
    chain.back()->next = nullptr;
    FreeSurfaceGroup(empty);
    for (SurfaceGroup* g : chain) {
        g->next = g->prev = nullptr;
        FreeSurfaceGroup(g);
    }
    TessellateGroupChain(nullptr);
}

// A ladder outline runs up one rail and back down the other: its rungs are
// quads whose rail edges are outline edges and whose rung edges are inner.
TEST_F(TessellateTest, LadderOutlinesSplitIntoRungs)
{
    // Up the left rail at x 0 (z 0, 10, 20, 30), back down the right at x 5.
    const std::vector<Point3> ladder = { { 0, 0, 0 },  { 0, 0, 10 }, { 0, 0, 20 }, { 0, 0, 30 },
                                         { 5, 0, 30 }, { 5, 0, 20 }, { 5, 0, 10 }, { 5, 0, 0 } };
    SurfaceGroup* g = NewSurfaceGroup();
    AddOutline(g, ladder);
    const float* normal = g->polygons->normal;
    SurfacePolygon* rungs = SplitLadderPolygon(g->polygons, nullptr);
    ASSERT_EQ(rungs != nullptr, true);
    int count = 0;
    double area = 0.0;
    for (SurfacePolygon* q = rungs; q; q = q->next, count++) {
        ASSERT_EQ(q->vertexCount, 4);
        const MeshVertex* v = q->vertices;
        // Rung i: left rail from z 10 i to 10 (i + 1), right rail back.
        EXPECT_EQ(v[0].x, 0.0f);
        EXPECT_EQ(v[0].z, 10.0f * count);
        EXPECT_EQ(v[1].z, 10.0f * (count + 1));
        EXPECT_EQ(v[2].x, 5.0f);
        EXPECT_EQ(v[2].z, 10.0f * (count + 1));
        EXPECT_EQ(v[3].z, 10.0f * count);
        EXPECT_EQ(std::vector<int>({ v[0].flag, v[1].flag, v[2].flag, v[3].flag }),
                  std::vector<int>({ 0, 1, 0, 1 }));
        EXPECT_EQ(q->normal[1], normal[1]);
        area += PolygonArea(v, 4);
    }
    EXPECT_EQ(count, 3);
    EXPECT_NEAR(area, OutlineArea(ladder), 1e-4);
    FreeSurfacePolygonList(rungs);

    // Retessellating a ladder group (source kind 23) gives the same rungs;
    // any other group is ear-clipped.
    g->sourceKind = kKindInternal23;
    RetessellateGroup(g);
    EXPECT_EQ(CountPolygons(g), 3);
    EXPECT_EQ(g->polygons->vertexCount, 4);
    FreeSurfaceGroup(g);
    const OutlineCase comb = Outlines().back();
    g = NewSurfaceGroup();
    AddOutline(g, comb.points);
    AddOutline(g, { { 0, 0, 50 }, { 10, 0, 50 }, { 10, 0, 60 } }, { kHiddenEdgeFlag, 0, 0 });
    RetessellateGroup(g);
    SurfacePolygon* last = g->polygons;
    while (last->next) last = last->next;
    EXPECT_EQ(last->vertexCount, 3);
    EXPECT_EQ(last->vertices[0].flag, 1);
    // The comb's triangles come first and cover it.
    SurfacePolygon* before = last->prev;
    before->next = nullptr;
    last->prev = nullptr;
    ExpectExactCover(comb.points, g->polygons, comb.name, true);
    FreeSurfacePolygonList(last);
    FreeSurfaceGroup(g);

    // A ladder of four vertices is one copied quad; a group whose only face
    // the clipper cannot use keeps it.
    g = NewSurfaceGroup();
    AddOutline(g, { { 0, 0, 0 }, { 0, 0, 10 }, { 5, 0, 10 }, { 5, 0, 0 } }, { 0, kHiddenEdgeFlag, 0, 7 });
    g->sourceKind = kKindInternal23;
    RetessellateGroup(g);
    ASSERT_EQ(CountPolygons(g), 1);
    EXPECT_EQ(g->polygons->vertices[1].flag, 1);
    EXPECT_EQ(g->polygons->vertices[3].flag, 0);
    FreeSurfaceGroup(g);
    g = NewSurfaceGroup();
    SurfacePolygon* broken = AddOutline(g, { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 0, 1 }, { 0, 0, 1 }, { 0, 0, 0.5f } });
    broken->vertices[2].x = std::numeric_limits<float>::quiet_NaN();
    RetessellateGroup(g);
    EXPECT_EQ(g->polygons, broken);
    FreeSurfaceGroup(g);
    RetessellateGroup(nullptr);
    EXPECT_EQ(SplitLadderPolygon(nullptr, nullptr), nullptr);
}

TEST_F(TessellateTest, DamagedPolygonsNeitherCrashNorLeak)
{
    testing_support::HeapUse before = testing_support::MeasureHeap();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    SurfaceGroup* g = NewSurfaceGroup();
    AddOutline(g, { { 0, 0, 0 }, { 10, 0, 0 }, { nan, 0, 5 }, { 10, 0, 10 }, { 0, 0, 10 },
                    { -5, 0, 5 } });
    AddOutline(g, { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 0, inf }, { 5, 0, 12 }, { 0, 0, 10 } });
    AddOutline(g, { { 0, 0, 0 }, { 1, 0, 0 } });   // two vertices
    // Every vertex at one point: GLU finds nothing to fill.
    AddOutline(g, { { 3, 0, 3 }, { 3, 0, 3 }, { 3, 0, 3 }, { 3, 0, 3 }, { 3, 0, 3 } });
    TessellatePolygon(g);
    ASSERT_NE(g->polygons, nullptr);
    int small = 0;
    for (SurfacePolygon* p = g->polygons; p; p = p->next) {
        for (int32_t i = 0; i < p->vertexCount; i++)
            EXPECT_TRUE(std::isfinite(p->vertices[i].x) && std::isfinite(p->vertices[i].z));
        if (p->vertexCount == 2) small++;
    }
    EXPECT_EQ(small, 1);
    FreeSurfaceGroup(g);
    EXPECT_TRUE(testing_support::MeasureHeap() == before);
}

TEST_F(TessellateTest, PointInPolygonCountsCrossingsToTheRight)
{
    const MeshVertex square[4] = { { 0, 0, 0, 0, 0, 0 }, { 1, 0, 0, 0, 0, 0 },
                                   { 1, 1, 0, 0, 0, 0 }, { 0, 1, 0, 0, 0, 0 } };
    struct Case {
        float x, y;
        int16_t inside;
    } cases[] = {
        { 0.5f, 0.5f, 1 }, { 1.5f, 0.5f, 0 }, { -0.5f, 0.5f, 0 }, { 0.5f, 1.5f, 0 },
        // On the right edge: a vertical edge counts when the point is level
        // with it and not to its right, so the point is inside.
        { 1.0f, 0.5f, 1 },
        // Level with the bottom edge: horizontal edges never count, and the
        // point is not above the lower end of either vertical edge.
        { 0.5f, 0.0f, 0 },
        { 0.5f, 1.0f, 1 },
    };
    for (const Case& c : cases) {
        const float p[2] = { c.x, c.y };
        EXPECT_EQ(PointInPolygon3D(p, square, 4), c.inside) << c.x << "," << c.y;
    }
    const float p[2] = { 0.5f, 0.5f };
    EXPECT_EQ(PointInPolygon3D(p, square, 0), 0);
    EXPECT_EQ(PointInPolygon3D(p, square, 2), 0);
    EXPECT_EQ(PointInPolygon3D(nullptr, square, 4), 0);
    EXPECT_EQ(PointInPolygon3D(p, nullptr, 4), 0);
}

}  // namespace
