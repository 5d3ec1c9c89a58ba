// The view centre is kept on the lot, whichever program computed the lot.
#include "model/model.h"

namespace {

float Clamp(float value, float low, float high)
{
    if (value > high) return high;
    if (value < low) return low;
    return value;
}

}  // namespace

void KeepViewCentreInLot(DesignSettings* settings)
{
    if (!settings) return;
    const float* lot = settings->lotRect;
    settings->viewReference[0] = Clamp(settings->viewReference[0], lot[kBoxLeft], lot[kBoxRight]);
    settings->viewReference[2] = Clamp(settings->viewReference[2], lot[kBoxTop], lot[kBoxBottom]);
}
