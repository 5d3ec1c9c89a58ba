// Provisional forms of plan input state that the design model reads until
// the plan input and tools are built.
#include "input/input.h"
#include "model/records.h"
#include "app/app.h"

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
