// Provisional forms of 3D view services that the design model calls until
// the 3D view is built.
#include "view3d/view3d.h"

// There is no 3D window yet, and without it the camera transform does nothing.
void SetCameraProjection(double, double, double, double, double)
{
}
