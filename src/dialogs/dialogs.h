// Properties and settings dialogs and their value routines.
#ifndef SHEET_DIALOGS_DIALOGS_H
#define SHEET_DIALOGS_DIALOGS_H

#include <cstdint>

struct DesignSettings;

// A design length in the settings' length unit (LengthUnitKind: 1 inch,
// 2 foot, 3 yard, 4 mile, 5 mm, 6 cm, 7 dm, 8 m) converted to inches, and
// back; any other unit, or no settings, leaves the value unchanged.
float DisplayToInches(float value, const DesignSettings* settings);
float InchesToDisplay(float inches, const DesignSettings* settings);

// ---- settings dialogs ----------------------------------------------------------

// Recomputes the lot rectangle from the lot size and keeps the view centre
// inside it.
void ClampToLotBounds(DesignSettings* settings);
// Modal dialogs; those with a result give non-zero on OK and 0 on Cancel.
// The Save as Layout Template dialog fills gStatusPromptText (the name) and
// gStatusPromptText2 (the description). Move and rotate take the tool (200
// or 202) and act on the selection.
int ShowNudgeDistanceDialog(DesignSettings* settings);
int ShowUndoPreferencesDialog(DesignSettings* settings);
int ShowSaveLayoutTemplateDialog(DesignSettings* settings);
void ShowMoveDialog(int16_t tool);
void ShowRotateDialog(int16_t tool);

#endif
