// The plan window's view camera, the perspective divide and its inverse and
// the working plane of the view.
#include <gtest/gtest.h>

#include "model/model.h"
#include "support/design_fixture.h"

#include <windows.h>
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A current design with plain settings; the camera globals are put back
// afterwards.
struct CameraState {
    // Declared first, so it is constructed before the constructor body overwrites the eye and the
    // perspective flag, and destroyed only after the destructor body has run.
    testing_support::ScopedViewCamera savedCamera;
    DesignDocument document{};
    DesignSettings* settings;
    DesignDocument* savedDesign;
    CameraState()
    {
        // Zero-filled, so a setting not assigned below, such as viewReference, starts at 0. The
        // destructor frees this block.
        settings = (DesignSettings*)calloc(1, sizeof(DesignSettings));
        settings->curveSteps = 10;
        settings->viewZoom = 1.0f;
        settings->viewKind = 2;
        settings->lotRect[0] = -2400;   // top, left, bottom, right
        settings->lotRect[1] = -2400;
        settings->lotRect[2] = 2400;
        settings->lotRect[3] = 2400;
        document.settings = settings;
        // Only remembered here. The fixture's design does not become current until a test calls
        // MakeCurrent, which lets a test run the camera code with another design or none.
        savedDesign = gCurrentDesign;
        gViewPerspective = 0;
        gViewEye[0] = 0;
        gViewEye[1] = -96;
        gViewEye[2] = 0;
    }
    ~CameraState()
    {
        // The pointer is put back before the settings are freed, so the global does not go on
        // naming a design whose settings are gone.
        gCurrentDesign = savedDesign;
        free(settings);
    }
    void MakeCurrent() { gCurrentDesign = &document; }
    // Passes on gViewPerspective as it stands at the call, so a test that wants perspective must
    // set that flag first.
    void SetCamera(float tilt, float turn)
    {
        SetUpViewCamera(tilt, turn, &gViewTiltCos, &gViewTiltSin, &gViewTurnCos, &gViewTurnSin,
                        gViewPerspective);
    }
};

// No CameraState is made here, so the globals are read as the program or earlier tests left them.
// The test therefore depends on other tests restoring what they change.
TEST(Projection, StartValues)
{
    // Before any set-up the camera holds its documented start values.
    EXPECT_EQ(gViewEye[0], 0.0f);
    EXPECT_EQ(gViewEye[1], -96.0f);
    EXPECT_EQ(gViewEye[2], 0.0f);
    // This distance and scale are what the expected 576 and 1.96 in the later perspective cases
    // are worked out from.
    EXPECT_EQ(gPerspectiveDistance, 600.0f);
    EXPECT_EQ(gPerspectiveScale, 6.0f);
}

TEST(Projection, TransformToCamera)
{
    CameraState state;
    struct Case {
        const char* what;
        float tilt, turn, p[3], eye[3], expect[3];
    } cases[] = {
        { "top view", 90, 0, { 10, 0, 20 }, { 0, -96, 0 }, { 10, 20, -96 } },
        { "front elevation", 0, 0, { 10, 5, 20 }, { 0, 0, 0 }, { 10, 5, 20 } },
        { "turned a quarter", 0, 90, { 10, 5, 20 }, { 0, 0, 0 }, { -20, 5, 10 } },
        { "back elevation", 0, 180, { 10, 5, 20 }, { 1, 1, 1 }, { -9, 4, -19 } },
    };
    for (const Case& c : cases) {
        float ct, st, cn, sn;
        SetUpViewCamera(c.tilt, c.turn, &ct, &st, &cn, &sn, 0);
        float x = c.p[0], y = c.p[1], z = c.p[2];
        // The eye is taken off before turning. For the back elevation (10, 5, 20) less (1, 1, 1)
        // is (9, 4, 19), and the half turn negates x and z to give (-9, 4, -19). In the top view y
        // + 96 becomes the negated depth and z becomes the vertical coordinate.
        TransformToCamera(&x, &y, &z, ct, st, cn, sn, c.eye[0], c.eye[1], c.eye[2]);
        EXPECT_NEAR(x, c.expect[0], 1e-4) << c.what;
        EXPECT_NEAR(y, c.expect[1], 1e-4) << c.what;
        EXPECT_NEAR(z, c.expect[2], 1e-4) << c.what;
    }
}

TEST(Projection, FromCameraUndoesToCamera)
{
    CameraState state;
    const float angles[][2] = { { 90, 0 }, { 30, 45 }, { 65, 210 }, { 0, 330 } };
    const float points[][3] = { { 10, 0, 20 }, { -140, 96, 300 }, { 0.5f, -7, -60 } };
    for (uint8_t persp = 0; persp <= 1; persp++) {
        // The global flag is varied while the set-up argument stays 0, so the round trip has to
        // hold whichever value the global has.
        gViewPerspective = persp;
        for (const auto& a : angles)
            for (const auto& p : points) {
                float ct, st, cn, sn;
                SetUpViewCamera(a[0], a[1], &ct, &st, &cn, &sn, 0);
                float x = p[0], y = p[1], z = p[2];
                TransformToCamera(&x, &y, &z, ct, st, cn, sn, 3, -96, 7);
                // Needs the same four factors and the same eye as the forward call, or the point
                // would not come back to p.
                TransformFromCamera(&x, &y, &z, ct, st, cn, sn, 3, -96, 7);
                EXPECT_NEAR(x, p[0], 1e-3);
                EXPECT_NEAR(y, p[1], 1e-3);
                EXPECT_NEAR(z, p[2], 1e-3);
            }
    }
}

TEST(Projection, ZoomFlagScalesFirst)
{
    CameraState state;
    state.MakeCurrent();
    state.settings->viewZoom = 0.5f;
    float ct, st, cn, sn;
    SetUpViewCamera(0, 0, &ct, &st, &cn, &sn, 0);
    float x = 10, y = 5, z = 20;
    // With the last argument 1 the point is halved to (5, 2.5, 10) and then the eye (1, 1, 1) is
    // taken off. Zooming the eye as well would give 4.5 for x.
    TransformPointToView(&x, &y, &z, ct, st, cn, sn, 1, 1, 1, 1);
    EXPECT_FLOAT_EQ(x, 4);   // the eye is not zoomed
    EXPECT_FLOAT_EQ(y, 1.5f);
    EXPECT_FLOAT_EQ(z, 9);
    x = 10, y = 5, z = 20;
    TransformPointToView(&x, &y, &z, ct, st, cn, sn, 1, 1, 1, 0);
    EXPECT_FLOAT_EQ(x, 9);
    EXPECT_FLOAT_EQ(y, 4);
    EXPECT_FLOAT_EQ(z, 19);
}

TEST(Projection, PerspectiveDivideAndItsInverse)
{
    float x = 60, y = 30, z = 300;
    // The factor is 600 / (600 - z), here 600 / 300 = 2, and it applies to z too. The inverse uses
    // 600 / (600 + z), so 600 / 1200 = 0.5 brings the point back.
    ApplyPerspective(&x, &y, &z, 600, 0, 0, 0);
    EXPECT_FLOAT_EQ(x, 120);
    EXPECT_FLOAT_EQ(y, 60);
    EXPECT_FLOAT_EQ(z, 600);
    RemovePerspective(&x, &y, &z, 600, 0, 0, 0);
    EXPECT_FLOAT_EQ(x, 60);
    EXPECT_FLOAT_EQ(y, 30);
    EXPECT_FLOAT_EQ(z, 300);

    // At the eye plane the divisor becomes 0.0001.
    x = 1, y = 2, z = 600;
    ApplyPerspective(&x, &y, &z, 600, 0, 0, 0);
    EXPECT_NEAR(x, 10000.0f, 1.0f);
    EXPECT_NEAR(y, 20000.0f, 2.0f);
    EXPECT_NEAR(z, 6000000.0f, 600.0f);

    // A view point at depth -d is guarded the same way instead of dividing by 0.
    x = 5, y = 6, z = -600;
    RemovePerspective(&x, &y, &z, 600, 0, 0, 0);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(z));
    // The guard stands in for 600 + z here, so the factor is 600 / 0.0001 = 6000000. In the
    // forward case it stood in for 1 - z / 600, which gave 10000.
    EXPECT_NEAR(x, 5 * 6000000.0f, 5 * 600.0f);

    // With offsets, the inverse takes them back off.
    const float pts[][3] = { { 60, 30, 300 }, { -12, 40, -250 }, { 3, -3, 590 } };
    for (const auto& p : pts) {
        x = p[0], y = p[1], z = p[2];
        ApplyPerspective(&x, &y, &z, 600, 10, -20, 5);
        RemovePerspective(&x, &y, &z, 600, 10, -20, 5);
        EXPECT_NEAR(x, p[0], 1e-2);
        EXPECT_NEAR(y, p[1], 1e-2);
        EXPECT_NEAR(z, p[2], 1e-2);
    }
    // A null coordinate must simply be tolerated. Nothing is asserted, so the test passes if both
    // calls return.
    ApplyPerspective(nullptr, &y, &z, 600, 0, 0, 0);
    RemovePerspective(&x, &y, nullptr, 600, 0, 0, 0);
}

TEST(Projection, PlanesAndTheirSolutions)
{
    float a = 9, b = 9, c = 9, d = 9;
    // The normal is the cross product of the edges from the first point: (1, 0, 0) x (0, 0, 1) =
    // (0, -1, 0). Swapping the last two points would flip its sign.
    PlaneFromThreePoints(0, 0, 0, 1, 0, 0, 0, 0, 1, &a, &b, &c, &d);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, -1.0f);
    EXPECT_EQ(c, 0.0f);
    EXPECT_EQ(d, 0.0f);
    PlaneFromThreePoints(1, 2, 3, 4, 2, 3, 1, 5, 3, &a, &b, &c, &d);   // z = 3
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    // The normal is not brought to unit length. Edges (3, 0, 0) and (0, 3, 0) give c = 9, and d =
    // 9 * 3 = 27 from a*x + b*y + c*z = d.
    EXPECT_EQ(c, 9.0f);
    EXPECT_EQ(d, 27.0f);
    PlaneFromThreePoints(0, 0, 0, 1, 0, 0, 0, 0, 1, &a, &b, nullptr, &d);

    // Solves for the third coordinate as d - a*u - b*v = 10 - 2 - 3 = 5, which is then divided by
    // c unless c is 0.
    EXPECT_FLOAT_EQ(SolvePlaneForCoordinate(2, 3, 1, 1, 0, 10), 5.0f);   // c 0: undivided
    EXPECT_FLOAT_EQ(SolvePlaneForCoordinate(2, 3, 1, 1, 2, 10), 2.5f);
}

TEST(Projection, CameraSetUpWithoutADesign)
{
    CameraState state;
    gCurrentDesign = nullptr;
    float plane[4];
    // Copied so that the set-up can be shown to leave the working plane untouched, byte for byte,
    // when no design is current.
    memcpy(plane, gViewPlane, sizeof plane);
    float ct = 0, st = 0, cn = 0, sn = 0;
    SetUpViewCamera(60, 30, &ct, &st, &cn, &sn, 0);
    EXPECT_NEAR(ct, 0.5f, 1e-6);
    EXPECT_NEAR(st, 0.8660254f, 1e-6);
    EXPECT_NEAR(cn, 0.8660254f, 1e-6);
    EXPECT_NEAR(sn, 0.5f, 1e-6);
    EXPECT_EQ(0, memcmp(plane, gViewPlane, sizeof plane));

    ct = 7;
    SetUpViewCamera(0, 0, &ct, &st, &cn, nullptr, 0);
    // One null output stops the others from being written as well: cos 0 would have made this 1.
    EXPECT_EQ(ct, 7.0f);
    EXPECT_EQ(SolveViewPlaneDepth(1, 2, 3), 0.0f);
}

TEST(Projection, WorkingPlaneOfEachOrientation)
{
    CameraState state;
    state.MakeCurrent();
    state.settings->viewReference[0] = 30;   // x
    state.settings->viewReference[1] = 0;    // y
    state.settings->viewReference[2] = -50;  // z
    struct Case {
        const char* what;
        int16_t kind;
        float tilt, turn;
        uint8_t perspective;
        float depth;
    } cases[] = {
        { "plan from above", 2, 90, 0, 0, -96 },
        { "front elevation", 1, 0, 0, 0, -50 },
        { "side elevation", 3, 0, 90, 0, 30 },
        // Scaled by 6 the plan lies 576 below the eye; divided by 1.96.
        { "plan in perspective", 2, 90, 0, 1, -576.0f / 1.96f },
    };
    for (const Case& c : cases) {
        state.settings->viewKind = c.kind;
        gViewPerspective = c.perspective;
        // Comes after the view kind and the perspective flag are set, because gViewPlane is worked
        // out from them during the set-up.
        state.SetCamera(c.tilt, c.turn);
        // The same depth at three separate view points shows that the plane lies parallel to the
        // screen in each of these views.
        for (float u : { -300.0f, 0.0f, 125.0f })
            EXPECT_NEAR(SolvePlaneForCoordinate(u, 2 * u, gViewPlane[0], gViewPlane[1],
                                                gViewPlane[2], gViewPlane[3]), c.depth, 0.05f)
                << c.what;
    }
}

TEST(Projection, DepthUnderAViewPoint)
{
    CameraState state;
    state.MakeCurrent();
    // Straight from above the depth of height h is -(h + 96), zoomed.
    state.SetCamera(90, 0);
    EXPECT_NEAR(SolveViewPlaneDepth(10, 10, 48), -144.0f, 1e-3);
    state.settings->viewZoom = 0.5f;
    // The height is zoomed but the eye is not: -(24 + 96) = -120. The camera is not set up again,
    // so the zoom is read when the depth is solved.
    EXPECT_NEAR(SolveViewPlaneDepth(10, 10, 48), -120.0f, 1e-3);
    state.settings->viewZoom = 1.0f;

    // In a tilted, turned view a world point at height h projects to a view
    // point whose solved depth is its own, with and without perspective.
    for (int i = 0; i < 4; i++) state.settings->lotRect[i] = i < 2 ? -100.0f : 100.0f;
    const float worlds[][3] = { { 10, 40, -25 }, { -60, 40, 8 }, { 0, 40, 0 } };
    for (uint8_t persp = 0; persp <= 1; persp++) {
        gViewPerspective = persp;
        // Repeated for each perspective value, since the flag is an input of the set-up.
        state.SetCamera(35, 20);
        for (const auto& w : worlds) {
            float x = w[0], y = w[1], z = w[2];
            TransformPointToView(&x, &y, &z, gViewTiltCos, gViewTiltSin, gViewTurnCos,
                                 gViewTurnSin, gViewEye[0], gViewEye[1], gViewEye[2], 1);
            if (persp) ApplyPerspective(&x, &y, &z, gPerspectiveDistance, 0, 0, 0);
            // The tolerance grows with the depth to allow for float rounding, with 0.01 as a floor
            // for depths near 0.
            EXPECT_NEAR(SolveViewPlaneDepth(x, y, w[1]), z, fabsf(z) * 1e-4f + 0.01f)
                << "perspective " << (int)persp;
        }
    }
    // The front elevation: the plane at depth h.
    state.settings->viewKind = 1;
    gViewPerspective = 0;
    state.SetCamera(0, 0);
    // In this view the third argument is a position along z rather than a height, and with the eye
    // at z = 0 it comes back unchanged.
    EXPECT_NEAR(SolveViewPlaneDepth(5, 5, 70), 70.0f, 1e-3);
}

TEST(Projection, SegmentsIntoTheView)
{
    CameraState state;
    state.MakeCurrent();
    state.SetCamera(90, 0);
    float a[3] = { 10, 0, 20 }, b[3] = { -5, 48, 7 };
    ProjectSegmentToView(&a[0], &a[1], &a[2], &b[0], &b[1], &b[2], 0);
    EXPECT_NEAR(a[0], 10, 1e-4);
    EXPECT_NEAR(a[1], 20, 1e-4);
    EXPECT_NEAR(a[2], -96, 1e-4);
    EXPECT_NEAR(b[0], -5, 1e-4);
    EXPECT_NEAR(b[1], 7, 1e-4);
    EXPECT_NEAR(b[2], -144, 1e-4);

    gViewPerspective = 1;
    float c[3] = { 10, 0, 20 }, d[3] = { 10, 0, 20 };
    ProjectSegmentToView(&c[0], &c[1], &c[2], &d[0], &d[1], &d[2], 1);
    // The point is scaled by 6 to (60, 120) at depth -576, then divided by 1 + 576 / 600 = 1.96.
    // The tilt and turn factors from the earlier SetCamera are still in use.
    EXPECT_NEAR(c[0], 60 / 1.96f, 1e-3);
    EXPECT_NEAR(c[1], 120 / 1.96f, 1e-3);
    EXPECT_NEAR(d[0], 60 / 1.96f, 1e-3);

    float keep = 3;
    ProjectSegmentToView(&keep, &c[1], &c[2], &d[0], nullptr, &d[2], 1);
    // A null among the six pointers leaves this coordinate as it was.
    EXPECT_EQ(keep, 3.0f);
}

}  // namespace
