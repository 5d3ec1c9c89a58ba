// What the input layer does for the layers below it, and what it needs done
// by the layers above.
#include "input/input.h"

#include "plan/plan.h"

namespace {

// The input layer's hook until the layout sheets register their own.
void NoLayoutBoxes(const RECT*)
{
}

}  // namespace

InputHooks gInputHooks = { NoLayoutBoxes };

void RegisterInputHooks()
{
    gPlanHooks.drawCameraMarker = DrawCameraMarker;
    gPlanHooks.computeInputElevation = ComputeInputElevation;
    gPlanHooks.computeInputPoint = ComputeInputPoint;
}
