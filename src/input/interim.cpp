// Provisional forms of the plan tools that later steps build: the handlers
// the dispatcher calls and the shape sampler.
#include "input/input.h"
#include "model/records.h"
#include "model/model.h"
#include "app/app.h"
#include "files/files.h"
#include "layout/layout.h"
#include "plan/plan.h"

#include <cmath>
#include <cstring>

namespace {

// The tools of the later steps take no part in a gesture yet: each lets the
// gesture end at the release.
void EndAtRelease(int16_t phase)
{
    if (phase == 3) EndPlanGesture();
}

}  // namespace

void TextToolHandler(float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}
