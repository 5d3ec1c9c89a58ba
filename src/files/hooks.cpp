// What the design files do for the layers below them.
#include "files/files.h"

#include "plan/plan.h"

void RegisterFileHooks()
{
    gPlanHooks.emitDxfLine2D = EmitDxfLine2D;
    gPlanHooks.emitDxfLine3D = EmitDxfLine3D;
}
