// The jittered OpenGL frustum of the 3D view's camera.
#include <gtest/gtest.h>

#include "support/gl_context.h"
#include "view3d/view3d.h"

#include <windows.h>
#include <GL/gl.h>

namespace {

using testing_support::GlContext;

// Sets a viewport, calls SetFrustumFromFieldOfView and reads the matrices back from OpenGL. A
// field of 90 degrees at near 1 gives top = tan 45 = 1, and the aspect of 2 gives right = 2. The
// last two cases are the divisors of zero: without a viewport or a focus the frustum shift must be
// 0, while the eye's move still applies.
TEST(Projection, JitteredFrustum)
{
    GlContext gl;
    ASSERT_NE(gl.rc, nullptr);
    struct Case {
        const char* what;
        int viewportWidth, viewportHeight;
        double jx, jy, ex, ey, focus;
        float p8, p9, tx, ty;   // frustum shift terms and model-view translation
    } cases[] = {
        { "no jitter", 100, 50, 0, 0, 0, 0, 1, 0, 0, 0, 0 },
        // dx = -(0.5 * 4 / 100), dy = -(0.25 * 2 / 50): (r + l) / (r - l) = 2 dx / 4.
        { "pixel jitter", 100, 50, 0.5, 0.25, 0, 0, 1, -0.01f, -0.01f, 0, 0 },
        // dx = -(0.1 * 1 / 2), dy = -(0.2 * 1 / 2); the eye moves by (-0.1, -0.2).
        { "eye jitter", 100, 50, 0, 0, 0.1, 0.2, 2, -0.025f, -0.1f, -0.1f, -0.2f },
        { "no viewport", 0, 0, 0.5, 0.25, 0, 0, 1, 0, 0, 0, 0 },
        { "no focus", 100, 50, 0, 0, 0.1, 0.2, 0, 0, 0, -0.1f, -0.2f },
    };
    for (const Case& c : cases) {
        // The viewport has to be set before the call, which gets no size in pixels among its
        // arguments.
        glViewport(0, 0, c.viewportWidth, c.viewportHeight);
        SetFrustumFromFieldOfView(90, 2, 1, 10, c.jx, c.jy, c.ex, c.ey, c.focus);
        float p[16], m[16];
        glGetFloatv(GL_PROJECTION_MATRIX, p);
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW) << c.what;
        // Frustum left -2, right 2, bottom -1, top 1, near 1, far 10.
        EXPECT_NEAR(p[0], 0.5f, 1e-5) << c.what;
        EXPECT_NEAR(p[5], 1.0f, 1e-5) << c.what;
        // For the pixel jitter dx = -0.02, so this term is 2 * -0.02 / 4 = -0.01.
        EXPECT_NEAR(p[8], c.p8, 1e-5) << c.what;
        EXPECT_NEAR(p[9], c.p9, 1e-5) << c.what;
        EXPECT_NEAR(p[10], -11.0f / 9.0f, 1e-5) << c.what;
        EXPECT_NEAR(p[14], -20.0f / 9.0f, 1e-5) << c.what;
        EXPECT_NEAR(m[12], c.tx, 1e-6) << c.what;
        EXPECT_NEAR(m[13], c.ty, 1e-6) << c.what;
        EXPECT_EQ(m[0], 1.0f) << c.what;
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << c.what;
    }
}

}  // namespace
