// What the layout sheets do for the layers below them.
#include "layout/layout.h"

#include "plan/plan.h"

void RegisterLayoutHooks()
{
    gPlanHooks.drawSheetLayoutBoxes = DrawSheetLayoutBoxes;
}
