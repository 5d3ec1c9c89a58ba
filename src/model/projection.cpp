// The plan window's view camera: world points into the camera frame and back,
// the perspective divide and its inverse, the working plane of the view, and
// the jittered perspective frustum of the OpenGL 3D view's accumulation passes.
//
// World coordinates: x across the plan, y the height, z down the plan.
// View coordinates: x to the right, y down the window, z the depth.
#include "model/model.h"

#include <windows.h>
#include <GL/gl.h>

#include <cmath>

// The four values start at 0, which no angle gives as both cosine and sine: until they are set,
// TransformFromCamera called with them turns every point into the eye itself.
float gViewTiltCos = 0.0f;
float gViewTiltSin = 0.0f;
float gViewTurnCos = 0.0f;
float gViewTurnSin = 0.0f;
float gViewEye[3] = { 0.0f, -96.0f, 0.0f };
uint8_t gViewPerspective = 0;
// The d of the perspective divide. ApplyPerspective divides by it, so it must not be 0.
float gPerspectiveDistance = 600.0f;
float gPerspectiveScale = 6.0f;
// Coefficients a, b, c, d of the working plane a*x + b*y + c*z = d in view coordinates.
// SetUpViewCamera refreshes them, after the perspective divide when it is asked for.
float gViewPlane[4] = { 1.0f, 1.0f, 1.0f, 1.0f };

namespace {

const float kDegreeFactor = 0.017453292f;

// Three points of the view's working plane at the given level across the
// view (the height in the plan), taken from the lot rectangle by the view
// orientation, each value multiplied by the plan zoom.
void WorkingPlanePoints(const DesignSettings* settings, float level, float pts[3][3])
{
    // The rectangle is stored as top, left, bottom, right, so the vertical value comes first in
    // each pair.
    float top = settings->lotRect[0];
    float left = settings->lotRect[1];
    float bottom = settings->lotRect[2];
    float right = settings->lotRect[3];
    float p[3][3];
    switch (settings->viewKind) {
    case 2:
        p[0][0] = left;  p[0][1] = level; p[0][2] = top;
        p[1][0] = right; p[1][1] = level; p[1][2] = top;
        p[2][0] = right; p[2][1] = level; p[2][2] = bottom;
        break;
    case 1:
        p[0][0] = left;  p[0][1] = top;    p[0][2] = level;
        p[1][0] = right; p[1][1] = top;    p[1][2] = level;
        p[2][0] = right; p[2][1] = bottom; p[2][2] = level;
        break;
    case 3:
        p[0][0] = level; p[0][1] = top;    p[0][2] = left;
        p[1][0] = level; p[1][1] = top;    p[1][2] = right;
        p[2][0] = level; p[2][1] = bottom; p[2][2] = right;
        break;
    default:
        // Here the level is ignored: the plane is a fixed square at height 0, zoomed like the
        // others.
        p[0][0] = -100.0f; p[0][1] = 0.0f; p[0][2] = -100.0f;
        p[1][0] = 100.0f;  p[1][1] = 0.0f; p[1][2] = -100.0f;
        p[2][0] = 100.0f;  p[2][1] = 0.0f; p[2][2] = 100.0f;
        break;
    }
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) pts[i][j] = ZoomFloat(p[i][j]);
}

// The view reference value that lies across the orientation's plane.
float ReferenceLevel(const DesignSettings* settings)
{
    switch (settings->viewKind) {
    case 1: return settings->viewReference[2];
    case 3: return settings->viewReference[0];
    default: return settings->viewReference[1];
    }
}

// The plane through three points put through the given camera.
void PlaneInCamera(float pts[3][3], float ct, float st, float cn, float sn, uint8_t perspective,
                   float* a, float* b, float* c, float* d)
{
    // The points are overwritten in place. Three are enough even with perspective, because the
    // divide maps a plane to a plane.
    for (int i = 0; i < 3; i++) {
        TransformToCamera(&pts[i][0], &pts[i][1], &pts[i][2], ct, st, cn, sn,
                          gViewEye[0], gViewEye[1], gViewEye[2]);
        if (perspective)
            ApplyPerspective(&pts[i][0], &pts[i][1], &pts[i][2], gPerspectiveDistance,
                             0.0f, 0.0f, 0.0f);
    }
    PlaneFromThreePoints(pts[0][0], pts[0][1], pts[0][2], pts[1][0], pts[1][1], pts[1][2],
                         pts[2][0], pts[2][1], pts[2][2], a, b, c, d);
}

}  // namespace

void SetUpViewCamera(float tilt, float turn, float* tiltCos, float* tiltSin,
                     float* turnCos, float* turnSin, uint8_t perspective)
{
    // All four outputs are checked first, so a null one leaves everything unwritten.
    if (!tiltCos || !tiltSin || !turnCos || !turnSin) return;
    float ct = cosf(tilt * kDegreeFactor);
    float st = sinf(tilt * kDegreeFactor);
    float cn = cosf(turn * kDegreeFactor);
    float sn = sinf(turn * kDegreeFactor);
    *tiltCos = ct;
    *tiltSin = st;
    *turnCos = cn;
    *turnSin = sn;

    DesignSettings* settings = CurrentDesignSettings();
    // Without a design the cosines and sines are still handed back, but gViewPlane keeps its
    // earlier value.
    if (!settings) return;
    float pts[3][3];
    WorkingPlanePoints(settings, ReferenceLevel(settings), pts);
    // The plane uses gViewEye and gPerspectiveDistance as they stand now, so both must be set
    // before this call, and a later change to either needs another call.
    PlaneInCamera(pts, ct, st, cn, sn, perspective,
                  &gViewPlane[0], &gViewPlane[1], &gViewPlane[2], &gViewPlane[3]);
}

void TransformPointToView(float* x, float* y, float* z, float ct, float st, float cn,
                          float sn, float ex, float ey, float ez, uint8_t zoom)
{
    if (!x || !y || !z) return;
    // Zoom acts on the world point, before the camera. TransformFromCamera does not undo it, so a
    // point brought back is still in zoomed units.
    if (zoom) ZoomPoint(x, y, z);
    TransformToCamera(x, y, z, ct, st, cn, sn, ex, ey, ez);
}

void TransformFromCamera(float* x, float* y, float* z, float ct, float st, float cn,
                         float sn, float ex, float ey, float ez)
{
    if (!x || !y || !z) return;
    // Copies are needed because the results go back into the same variables. The tilt is undone
    // first, then the turn. With tilt 90, turn 0 and no perspective, view point (0, 0, 5) comes
    // back as about (ex, ey - 5, ez).
    float vx = *x, vy = *y, vz = *z;
    float m = ct * vz + st * vy;
    float wy = ct * vy - st * vz;
    float wx = cn * vx + sn * m;
    float wz = cn * m - sn * vx;
    // The scale is taken out before the eye is added, so the eye's position is not scaled.
    if (gViewPerspective) {
        wx /= gPerspectiveScale;
        wy /= gPerspectiveScale;
        wz /= gPerspectiveScale;
    }
    *x = wx + ex;
    *y = wy + ey;
    *z = wz + ez;
}

void ProjectionHook(float*, float*, float*, float*, float*, float*)
{
}

void ProjectSegmentToView(float* x1, float* y1, float* z1, float* x2, float* y2, float* z2,
                          uint8_t perspective)
{
    if (!x1 || !y1 || !z1 || !x2 || !y2 || !z2) return;
    // Both ends are zoomed here and replaced in place, so the caller passes unzoomed world points,
    // and passes them once.
    TransformPointToView(x1, y1, z1, gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin,
                         gViewEye[0], gViewEye[1], gViewEye[2], 1);
    TransformPointToView(x2, y2, z2, gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin,
                         gViewEye[0], gViewEye[1], gViewEye[2], 1);
    ProjectionHook(x1, y1, z1, x2, y2, z2);
    if (perspective) {
        ApplyPerspective(x1, y1, z1, gPerspectiveDistance, 0.0f, 0.0f, 0.0f);
        ApplyPerspective(x2, y2, z2, gPerspectiveDistance, 0.0f, 0.0f, 0.0f);
    }
    ProjectionHook(x1, y1, z1, x2, y2, z2);
}

void ApplyPerspective(float* x, float* y, float* z, float d, float ox, float oy, float oz)
{
    if (!x || !y || !z) return;
    float px = *x + ox;
    float py = *y + oy;
    float pz = *z + oz;
    // With d = 600 and no offsets, a point at x 10, depth 300 has e = 0.5 and becomes x 20, depth
    // 600. Beyond depth d, e is negative and the signs flip.
    float e = 1.0f - pz / d;
    // Depth equal to d would divide by zero; the small value gives very large but finite
    // coordinates instead.
    if (e == 0.0f) e = 0.0001f;
    *x = px / e;
    *y = py / e;
    *z = pz / e;
}

void RemovePerspective(float* x, float* y, float* z, float d, float ox, float oy, float oz)
{
    if (!x || !y || !z) return;
    float denom = d + *z;
    // A point at depth -d has no finite source; guarded as the divide is.
    if (denom == 0.0f) denom = 0.0001f;
    // The depth here is the divided one. With d = 600, depth 600 gives e = 600 / 1200 = 0.5, which
    // takes x 20 back to 10 and the depth to 300. The offsets come off last, as they were added
    // first.
    float e = d / denom;
    *x = *x * e - ox;
    *y = *y * e - oy;
    *z = *z * e - oz;
}

void PlaneFromThreePoints(float x1, float y1, float z1, float x2, float y2, float z2,
                          float x3, float y3, float z3, float* a, float* b, float* c, float* d)
{
    if (!a || !b || !c || !d) return;
    // The normal is the cross product of the two edges from the first point. It is not brought to
    // unit length, and points on one line give all zeros. For (0,0,5), (1,0,5), (1,1,5) the result
    // is a = 0, b = 0, c = 1, d = 5.
    float dx2 = x2 - x1, dy2 = y2 - y1, dz2 = z2 - z1;
    float dx3 = x3 - x1, dy3 = y3 - y1, dz3 = z3 - z1;
    float p1, p2;
    p1 = dy2 * dz3;
    p2 = dz2 * dy3;
    float na = p1 - p2;
    p1 = dz2 * dx3;
    p2 = dz3 * dx2;
    float nb = p1 - p2;
    p1 = dy3 * dx2;
    p2 = dy2 * dx3;
    float nc = p1 - p2;
    *a = na;
    *b = nb;
    *c = nc;
    *d = na * x1 + nb * y1 + nc * z1;
}

float SolvePlaneForCoordinate(float u, float v, float a, float b, float c, float d)
{
    // Solves a*u + b*v + c*w = d for w. The length of the normal cancels out, so the plane need
    // not be normalized.
    float rest = d - (a * u + b * v);
    // A plane parallel to the third axis has no single answer; the undivided remainder is returned
    // to avoid the division.
    if (c == 0.0f) return rest;
    return rest / c;
}

float SolveViewPlaneDepth(float u, float v, float height)
{
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return 0.0f;
    float pts[3][3];
    // The height is passed unzoomed, since the points are zoomed inside. The plane is built afresh
    // in local variables, leaving gViewPlane as it was.
    WorkingPlanePoints(settings, height, pts);
    float a, b, c, d;
    PlaneInCamera(pts, gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin,
                  gViewPerspective, &a, &b, &c, &d);
    // With gViewPerspective set, u, v and the returned depth are all values after the divide, so
    // RemovePerspective has to come before TransformFromCamera.
    return SolvePlaneForCoordinate(u, v, a, b, c, d);
}

