// 3D view and rendering: the OpenGL 3D window, its cameras, rendering,
// textures, shadows, picking and image capture.
#ifndef SHEET_VIEW3D_VIEW3D_H
#define SHEET_VIEW3D_VIEW3D_H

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

#endif
