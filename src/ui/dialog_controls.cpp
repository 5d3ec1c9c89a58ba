// The dialogs' small helpers of their controls, shared by every dialog of
// the program.
#include "ui/ui.h"

void CheckRadioInGroup(HWND dialog, int id, int first, int last)
{
    if (!dialog) return;
    CheckRadioButton(dialog, (int16_t)first, (int16_t)last, (int16_t)id);
}
