// The cameras of the 3D view: the walk-through eye, the fly-around camera
// circling its target, and the orthographic elevations from the four sides.
#include "ui/ui.h"
#include "view3d/view3d.h"
#include "model/model.h"
#include "model/records.h"

#include <GL/gl.h>

#include <cmath>

namespace {

const double kDegrees = 3.14159265358979323846 / 180.0;

// The horizontal range an elevation shows, and its turn about (0, -1, 0).
struct ElevationSide {
    float angle;
    float left, right;
};

ElevationSide SideOf(int16_t view, const float* box)
{
    switch (view) {
    case 2: return { 270.0f, box[kWorldMinZ], box[kWorldMaxZ] };
    case 3: return { 180.0f, -box[kWorldMaxX], -box[kWorldMinX] };
    case 4: return { 90.0f, -box[kWorldMaxZ], -box[kWorldMinZ] };
    default: return { 0.0f, box[kWorldMinX], box[kWorldMaxX] };
    }
}

// The design's 3D box without the objects of the layout sheet itself (its
// title, lines and notes share the first floor): they are no part of the
// house the elevation frames.
void MeasureDesignObjects3D(float* box)
{
    for (FloorLayer* floor = gCurrentDesign->firstLayer; floor; floor = floor->next) {
        if (!floor->shown) continue;
        for (DesignObject* object = floor->firstObject; object; object = object->next)
            if (object->identifier != kLayoutSheetIdentifier)
                MeasureObject3DDerived(object, 0, box, 1);
    }
}

}  // namespace

void ApplySpaceviewCamera(const DesignSettings* s)
{
    if (!s) return;
    if (s->cameraMode == 1) {
        glRotatef(s->cameraHeading, 0.0f, -1.0f, 0.0f);
    } else {
        const double pitch = s->flyPitch * kDegrees, heading = s->flyHeading * kDegrees;
        const double d = gFlyAroundDistance * cos(pitch);
        const double v = -gFlyAroundDistance * sin(pitch);
        glRotatef(s->flyPitch, 1.0f, 0.0f, 0.0f);
        glRotatef(s->flyHeading + 90.0f, 0.0f, 1.0f, 0.0f);
        glTranslatef((float)(d * cos(heading)), (float)v, (float)(d * sin(heading)));
    }
    glTranslatef(-s->cameraX, -gEyeHeight, -s->cameraZ);
}

void LoadElevationCamera(DesignSettings* s, double fieldOfView, double aspect, double jitterX,
                         double jitterY)
{
    if (!s || !gCurrentDesign) return;
    if (!(s->elevationZoom > 0.0f)) s->elevationZoom = 1.0f;
    float box[6];
    SetEmptyBox3D(box);
    MeasureDesignObjects3D(box);
    if (box[kWorldMinX] > box[kWorldMaxX]) {
        // No objects: the lot (top, left, bottom, right) at the ground.
        box[kWorldMinY] = box[kWorldMaxY] = 0.0f;
        box[kWorldMinX] = s->lotRect[1];
        box[kWorldMaxX] = s->lotRect[3];
        box[kWorldMinZ] = s->lotRect[0];
        box[kWorldMaxZ] = s->lotRect[2];
    }
    const ElevationSide side = SideOf(s->elevationView, box);

    RECT client = {};
    if (gRenderWindow) GetClientRect(gRenderWindow, &client);
    const double clientWidth = client.right > 0 ? client.right : 1;
    const double clientHeight = client.bottom > 0 ? client.bottom : 1;
    double halfWidth = fabs((double)side.right - side.left) / 2.0;
    // A lot of no width still gets a box that OpenGL accepts.
    if (!(halfWidth > 0.0)) halfWidth = 1.0;
    const double halfHeight = clientHeight / clientWidth * halfWidth;
    const double shift = -((double)box[kWorldMaxY] - box[kWorldMinY]) / 2.0;

    // The jitter of a frustum whose near plane lies at three viewport widths.
    GLint viewport[4] = { 0, 0, 1, 1 };
    glGetIntegerv(GL_VIEWPORT, viewport);
    const double vw = viewport[2] > 0 ? viewport[2] : 1, vh = viewport[3] > 0 ? viewport[3] : 1;
    const double t = 3.0 * vw * tan(fieldOfView * kDegrees / 2.0);
    const double dx = -(jitterX * 2.0 * t * aspect / vw);
    const double dy = -(jitterY * 2.0 * t / vh);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(side.left + dx, side.right + dx, -halfHeight + dy, halfHeight + dy, -30000.0, 30000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glRotatef(side.angle, 0.0f, -1.0f, 0.0f);
    glTranslatef(0.0f, (float)shift, 0.0f);
    if (s->elevationZoom != 1.0f) glScalef(s->elevationZoom, s->elevationZoom, s->elevationZoom);
}

void SetJitteredFrustum(double left, double right, double bottom, double top,
                        double nearPlane, double farPlane, double pixelJitterX,
                        double pixelJitterY, double eyeJitterX, double eyeJitterY,
                        double focus)
{
    GLint viewport[4] = { 0, 0, 0, 0 };
    glGetIntegerv(GL_VIEWPORT, viewport);
    // A viewport of no size (a minimised window) has no pixel to shift by.
    double pixelX = viewport[2] > 0 ? pixelJitterX * (right - left) / viewport[2] : 0.0;
    double pixelY = viewport[3] > 0 ? pixelJitterY * (top - bottom) / viewport[3] : 0.0;
    // Without a focus distance the eye does not move the image plane.
    double eyeX = focus != 0.0 ? eyeJitterX * nearPlane / focus : 0.0;
    double eyeY = focus != 0.0 ? eyeJitterY * nearPlane / focus : 0.0;
    double dx = -(pixelX + eyeX);
    double dy = -(pixelY + eyeY);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(left + dx, right + dx, bottom + dy, top + dy, nearPlane, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef((float)-eyeJitterX, (float)-eyeJitterY, 0.0f);
    SetCameraProjection(1.0, 1.0, 1.0, 1.0, 1.0);
}

void SetFrustumFromFieldOfView(double fieldOfView, double aspect, double nearPlane,
                               double farPlane, double pixelJitterX, double pixelJitterY,
                               double eyeJitterX, double eyeJitterY, double focus)
{
    double h = fieldOfView * 3.14159265358979323846 / 180.0 / 2.0;
    double top = nearPlane / (cos(h) / sin(h));
    double bottom = -top;
    double right = top * aspect;
    double left = -right;
    SetJitteredFrustum(left, right, bottom, top, nearPlane, farPlane, pixelJitterX,
                       pixelJitterY, eyeJitterX, eyeJitterY, focus);
}
