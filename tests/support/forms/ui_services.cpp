// The test forms of the frame's preferences file, linked into the model's
// tests in place of the frame: there is no preferences file to read or to
// record in.
#include "ui/ui.h"

void ReadColorPreferences()
{
}

int RecordRescueSlot(int32_t)
{
    return 0;
}
