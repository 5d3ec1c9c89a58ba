// OpenGL 1.1 and GLU work on a hidden window: clears read back and the
// tessellator triangulates concave outlines.
#include <gtest/gtest.h>
#include "support/gl_context.h"
#include <windows.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <vector>
#include <cmath>

namespace {

using GlWindow = testing_support::GlContext;

// Each float channel is scaled by 255 on its way to a byte, so 0.2, 0.4 and 0.8 read back as 51,
// 102 and 204; the tolerance of 2 leaves room for rounding.
TEST(Platform, OpenGlClearReadsBack) {
    GlWindow w;
    ASSERT_NE(w.rc, nullptr);
    glViewport(0, 0, 64, 64);
    glClearColor(0.2f, 0.4f, 0.8f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    unsigned char px[4] = {};
    // Nothing swaps the buffers here, so the clear is read from the back buffer.
    glReadBuffer(GL_BACK);
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_NEAR(px[0], 51, 2);
    EXPECT_NEAR(px[1], 102, 2);
    EXPECT_NEAR(px[2], 204, 2);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// Filled by the callbacks during one polygon; verts holds pointers into the caller's points, not
// copies, and pending counts the corners of the triangle in progress.
struct TessOut {
    std::vector<double*> verts;
    GLenum mode = 0;
    int triangles = 0;
    int pending = 0;
    bool error = false;
};

void CALLBACK OnBegin(GLenum mode, void* data) {
    auto* t = static_cast<TessOut*>(data);
    t->mode = mode;
    t->pending = 0;
}
// v is the third argument of gluTessVertex, handed back unchanged.
void CALLBACK OnVertex(void* v, void* data) {
    auto* t = static_cast<TessOut*>(data);
    t->verts.push_back(static_cast<double*>(v));
    if (t->mode == GL_TRIANGLES && ++t->pending == 3) { t->triangles++; t->pending = 0; }
}
void CALLBACK OnEnd(void*) {}
void CALLBACK OnEdge(GLboolean, void*) {}
void CALLBACK OnError(GLenum, void* data) { static_cast<TessOut*>(data)->error = true; }

TEST(Platform, GluTessellatesConcavePolygon) {
    GlWindow w;
    ASSERT_NE(w.rc, nullptr);
    // An L shape: six corners, concave at (1,1); area 3.
    double pts[6][3] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    GLUtesselator* tess = gluNewTess();
    ASSERT_NE(tess, nullptr);
    TessOut out;
    // The edge-flag callback makes GLU deliver independent triangles only.
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, (void(CALLBACK*)())OnBegin);
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, (void(CALLBACK*)())OnVertex);
    gluTessCallback(tess, GLU_TESS_END_DATA, (void(CALLBACK*)())OnEnd);
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, (void(CALLBACK*)())OnEdge);
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, (void(CALLBACK*)())OnError);
    // &out reaches each _DATA callback as its last argument.
    gluTessBeginPolygon(tess, &out);
    gluTessBeginContour(tess);
    for (auto& p : pts) gluTessVertex(tess, p, p);
    gluTessEndContour(tess);
    // Triangulation may wait until this call, so pts must stay alive and unchanged up to here.
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    EXPECT_FALSE(out.error);
    // A simple polygon of n corners splits into n - 2 triangles: 6 - 2 = 4.
    ASSERT_EQ(out.triangles, 4);
    double area = 0;
    for (size_t i = 0; i + 2 < out.verts.size(); i += 3) {
        const double *a = out.verts[i], *b = out.verts[i + 1], *c = out.verts[i + 2];
        // Half the cross product of two edges, whatever the winding: (0,0), (2,0), (2,1) gives 0.5
        // * |2 * 1 - 2 * 0| = 1.
        area += 0.5 * std::abs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]));
    }
    EXPECT_NEAR(area, 3.0, 1e-9);
}

}  // namespace
