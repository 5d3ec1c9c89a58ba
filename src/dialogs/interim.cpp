// Provisional forms of the dialog services that the lower subsystems call
// until the properties and settings dialogs are built.
#include "dialogs/dialogs.h"
#include "model/model.h"

float DisplayToInches(float value, const DesignSettings* settings)
{
    if (!settings) return value;
    switch (settings->lengthUnitKind) {
    case 2: return FeetToInches(value);
    case 3: return YardsToInches(value);
    case 4: return MilesToInches(value);
    case 5: return MillimetresToInches(value);
    case 6: return CentimetresToInches(value);
    case 7: return DecimetresToInches(value);
    case 8: return MetresToInches(value);
    default: return value;
    }
}

float InchesToDisplay(float inches, const DesignSettings* settings)
{
    if (!settings) return inches;
    switch (settings->lengthUnitKind) {
    case 2: return InchesToFeet(inches);
    case 3: return InchesToYards(inches);
    case 4: return InchesToMiles(inches);
    case 5: return InchesToMillimetres(inches);
    case 6: return InchesToCentimetres(inches);
    case 7: return InchesToDecimetres(inches);
    case 8: return InchesToMetres(inches);
    default: return inches;
    }
}

// ---- settings dialogs ----------------------------------------------------------

// The lot values come with the lot size dialog; until then the lot stays as
// it is.
void ClampToLotBounds(DesignSettings*)
{
}

// The dialogs are not built yet: each is answered as if cancelled.
int ShowNudgeDistanceDialog(DesignSettings*)
{
    return 0;
}

int ShowUndoPreferencesDialog(DesignSettings*)
{
    return 0;
}

int ShowSaveLayoutTemplateDialog(DesignSettings*)
{
    return 0;
}

void ShowMoveDialog(int16_t)
{
}

void ShowRotateDialog(int16_t)
{
}
