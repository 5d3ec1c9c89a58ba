// The current width and materials of the landscape tools. Each starts as
// the tool's default; the pathway, fence and edging dialogs change them, and
// a design template's objects of those kinds take them when they are fitted
// to the design.
#include "elements/elements.h"

float gPathwayToolWidth = 36.0f;
int32_t gPathwayToolMaterial = 1103;
int32_t gFillToolMaterial = 1115;
int32_t gEdgingToolMaterial = 2202;
// The privacy fence's material and style, the fence dialog's first choice.
int32_t gFenceToolMaterial = 2212;
int32_t gFenceStyleIndex = 1;
