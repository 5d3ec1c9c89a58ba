// What plan drawing does for the layers below it, and what it needs done by
// the layers above.
#include "plan/plan.h"

#include "model/model.h"

namespace {

// Plan drawing's hooks until the layers above register their own.
void NoCameraMarker(HDC)
{
}

void NoDesignPoint(float, float, float* x, float* y, float* z, uint8_t, HitRecord*, uint8_t)
{
    if (x) *x = 0.0f;
    if (y) *y = 0.0f;
    if (z) *z = 0.0f;
}

void NoWindowPoint(int, int, float* x, float* y, float* z, uint8_t, HitRecord*, uint8_t)
{
    if (x) *x = 0.0f;
    if (y) *y = 0.0f;
    if (z) *z = 0.0f;
}

void NoLayoutBoxes(HDC, int, const RECT*)
{
}

void NoDxfLine2D(float, float, float, float, int16_t, HANDLE)
{
}

void NoDxfLine3D(float, float, float, float, float, float, int16_t, HANDLE)
{
}

}  // namespace

PlanHooks gPlanHooks = { NoCameraMarker, NoDesignPoint, NoWindowPoint, NoLayoutBoxes, NoDxfLine2D,
                         NoDxfLine3D };

void RegisterPlanHooks()
{
    gModelHooks.toggleHandleMarks = ToggleHandleMarks;
    gModelHooks.drawRotationHandle = DrawRotationHandle;
    gModelHooks.drawMoveOutline = DrawMoveOutline;
    gModelHooks.lineWidthInPixels = LineWidthInPixels;
    gModelHooks.setObjectLineWeight = SetObjectLineWeight;
    gModelHooks.enforceMinimumBoxSize = EnforceMinimumBoxSize;
}
