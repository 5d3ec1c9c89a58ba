// Provisional forms of plan input state that the design model reads until
// the plan input and tools are built.
#include "input/input.h"
#include "model/records.h"
#include "model/model.h"
#include "app/app.h"

#include <cmath>

int16_t gCurrentTool = -1;

// No tool builds an object over several presses yet, so no pending object
// can exist: ending a gesture only resets the design's gesture state.
void ResetToolState()
{
    DesignDocument* design = gCurrentDesign;
    if (!design) return;
    design->handleMode = -1;
    design->toolFlag = 0;
}

// The snap strip is not built yet: its window behaves as a plain window.
LRESULT CALLBACK SnapPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

namespace {

// The value truncated toward zero to an integer and then to 16 bits.
float InterimTruncate16(float value)
{
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0.0f;
    return (float)(int16_t)(int32_t)value;
}

}  // namespace

bool SnapToGrid(const DesignSettings* settings, float* x, float* y, float* z)
{
    (void)y;
    if (!settings || !x || !z) return false;
    float gx = DesignToPageLength(settings->snapSpacingX, settings, 0);
    float gz = DesignToPageLength(settings->snapSpacingZ, settings, 0);
    if (gx == 0.0f || gz == 0.0f) return false;
    *x = gx * floorf(InterimTruncate16(*x) / gx);
    *z = gz * floorf(InterimTruncate16(*z) / gz);
    return true;
}

// The camera tool is not built yet, so no camera position exists to mark.
void DrawCameraMarker(HDC)
{
}
