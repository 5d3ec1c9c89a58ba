// Provisional forms of the dialog services that the lower subsystems call
// until the properties and settings dialogs are built. Every dialog those
// subsystems call stands in its own file now; new provisional forms go here.
#include "dialogs/dialogs.h"
