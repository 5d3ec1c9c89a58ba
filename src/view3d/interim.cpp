// Provisional forms of 3D view services that the design model calls until
// the 3D view is built.
#include "view3d/view3d.h"

#include <cstdint>

// ---- camera values ---------------------------------------------------------------

float gEyeHeight = 96.0f;
int32_t gFieldOfViewStep = 5318;
uint8_t gRebuildLists3D = 0;

// ---- picking -----------------------------------------------------------------------

uint8_t gSelectionPass = 0;
float gPickPointX = 0.0f;
float gPickPointY = 0.0f;
