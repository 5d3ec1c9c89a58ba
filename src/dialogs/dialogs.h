// Properties and settings dialogs and their value routines.
#ifndef SHEET_DIALOGS_DIALOGS_H
#define SHEET_DIALOGS_DIALOGS_H

struct DesignSettings;

// A design length in the settings' length unit (LengthUnitKind: 1 inch,
// 2 foot, 3 yard, 4 mile, 5 mm, 6 cm, 7 dm, 8 m) converted to inches, and
// back; any other unit, or no settings, leaves the value unchanged.
float DisplayToInches(float value, const DesignSettings* settings);
float InchesToDisplay(float inches, const DesignSettings* settings);

#endif
