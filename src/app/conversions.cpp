// Changing a wall's side in place (interior or exterior), with the rebuild
// of everything that depends on it.
#include "app/app.h"
#include "elements/elements.h"
#include "model/model.h"
#include "plan/plan.h"
#include "scene/scene.h"

namespace {

const SelectionMode kDeselect = 2;
const float kConvertedStudValue = 0.5f;

void SetWallSide(DesignObject* wall, bool interior)
{
    SetObjectSelected(wall, kDeselect, 0);
    // A foundation-only exterior wall moves to the floor plan as an
    // interior wall; the way back leaves the plan as it is.
    if (interior && wall->planMask == kPlanFoundation) wall->planMask = kPlanFloor;
    wall->subkind = interior ? 0 : kSubkindExteriorWall;
    wall->dims[1] = kConvertedStudValue;
    wall->secondColor[0] = interior ? 1 : 0;
    RebuildWall(wall);
    FitWallAttachments(wall);
    RebuildObject3D(wall);
    InvalidatePlanView();
}

}  // namespace

void ConvertWallToInterior(DesignObject* object)
{
    if (object && object->kind == kKindWall) SetWallSide(object, true);
}

void ConvertWallToExterior(DesignObject* object)
{
    if (object && object->kind == kKindWall) SetWallSide(object, false);
}
