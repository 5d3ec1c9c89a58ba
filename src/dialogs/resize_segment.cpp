// The Resize Segment tool: a click on an edge of an outline opens the
// segment length dialog of that span, which sets its length as typed.
#include "dialogs/dialogs.h"

#include "input/input.h"
#include "ui/ui.h"
#include "model/model.h"
#include "plan/plan.h"

void ResizeSegmentToolHandler(int x, int y)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return;
    float point[3];
    ComputeInputPoint(x, y, &point[0], &point[1], &point[2], 1, &gHitRecord, 1);
    const HitRecord& hit = gHitRecord;
    if (hit.hit && hit.object && hit.segmentA && hit.segmentB) {
        ShowSegmentLengthDialog(hit.object, hit.segmentA, hit.segmentB, design->settings);
        // Whether changed or not, the span is done with.
        ApplySelectionAllLayers(design->firstLayer, 2, 0);
        InvalidatePlanView();
    }
    EndPlanGesture();
}
