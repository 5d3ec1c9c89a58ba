// Provisional forms of application services that the lower subsystems call
// until the frame is built.
#include "app/app.h"

// ---- view commands ---------------------------------------------------------------

uint8_t gSpaceviewShown = 0;

// ---- object kind conversion --------------------------------------------------

// No menu of the program offers the conversions yet.
void ConvertObjectKind(DesignObject*, int)
{
}
