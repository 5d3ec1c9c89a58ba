// Provisional forms of application services that the lower subsystems call
// until the frame is built.
#include "app/app.h"

DesignDocument* gCurrentDesign = nullptr;
HWND gPlanWindow = nullptr;
uint8_t gPlanRepaintPending = 0;
HWND gFrameWindow = nullptr;
HWND gPatternStrip = nullptr;
DesignObject* gObjectOutForEditing = nullptr;
DesignObject* gCabinetOutForEditing = nullptr;

const char* gCaption = "Talvo! Sheetwright";
