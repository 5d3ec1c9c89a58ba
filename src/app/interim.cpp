// Provisional forms of application services that the lower subsystems call
// until the frame is built.
#include "app/app.h"

DesignDocument* gCurrentDesign = nullptr;

const char* gCaption = "Talvo! Sheetwright";
