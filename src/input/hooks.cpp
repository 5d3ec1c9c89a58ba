// What the input layer does for the layers below it.
#include "input/input.h"

#include "plan/plan.h"

void RegisterInputHooks()
{
    gPlanHooks.drawCameraMarker = DrawCameraMarker;
    gPlanHooks.computeInputElevation = ComputeInputElevation;
    gPlanHooks.computeInputPoint = ComputeInputPoint;
}
