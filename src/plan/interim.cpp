// Provisional forms of plan drawing services until their own parts are
// built: the per-kind drawers that DrawObject dispatches to (each draws
// nothing yet).
#include "plan/plan.h"
#include "app/app.h"
#include "model/model.h"

// ---- per-kind drawers not built yet -----------------------------------------

void DrawContourElevationLabel(HDC, DesignObject*, const ObjectSegment*) {}
