// Provisional forms of layout sheet and host hand-over services that the
// application frame calls until the layout sheets are built.
#include "layout/layout.h"
