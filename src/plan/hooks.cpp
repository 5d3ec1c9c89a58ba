// What plan drawing does for the layers below it.
#include "plan/plan.h"

#include "model/model.h"

void RegisterPlanHooks()
{
    gModelHooks.toggleHandleMarks = ToggleHandleMarks;
    gModelHooks.drawRotationHandle = DrawRotationHandle;
    gModelHooks.drawMoveOutline = DrawMoveOutline;
    gModelHooks.lineWidthInPixels = LineWidthInPixels;
    gModelHooks.setObjectLineWeight = SetObjectLineWeight;
    gModelHooks.enforceMinimumBoxSize = EnforceMinimumBoxSize;
}
