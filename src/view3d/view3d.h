// 3D view and rendering: the OpenGL 3D window, its cameras, rendering,
// textures, shadows, picking and image capture.
#ifndef SHEET_VIEW3D_VIEW3D_H
#define SHEET_VIEW3D_VIEW3D_H

#include <cstdint>

// Sets the viewport to the 3D window's client area and applies the camera
// transform of the current 3D view mode on top of the current matrices.
void SetCameraProjection(double a, double b, double c, double d, double e);

struct DesignObject;

// Removes from the 3D scene and frees every surface group made from the
// object.
void FreeObjectSurfaces(DesignObject* object);
// Rebuilds the object's 3D surfaces while the 3D view is visible, else marks
// the scene stale.
void RefreshObject3D(DesignObject* object);

// 1 when the point lies inside the polygon of `count` int32 x, y pairs by
// the crossing count of a horizontal ray to the right; 0 otherwise, for a
// count below 1 or absent arguments.
int16_t PointInPolygonXY(const int32_t* point, const int32_t* points, int32_t count);

#endif
