// What the design files do for the layers below them, and what they need
// done by the layers above.
#include "files/files.h"

#include "plan/plan.h"

namespace {

// The design files' hooks until the layers above register their own.
int32_t NoBoxCommand(int32_t, void*)
{
    return 0;
}

void NoToolGroup(int16_t)
{
}

void NoToolGroupPlan()
{
}

}  // namespace

FileHooks gFileHooks = { NoBoxCommand, NoToolGroup, NoToolGroupPlan };

void RegisterFileHooks()
{
    gPlanHooks.emitDxfLine2D = EmitDxfLine2D;
    gPlanHooks.emitDxfLine3D = EmitDxfLine3D;
}
