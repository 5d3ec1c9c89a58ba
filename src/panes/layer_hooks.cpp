// The hooks of the layers up to the panes: each lower layer declares what it
// needs done by a layer above it, and the programs (and the tests) hand it
// over here at their start.
#include "panes/panes.h"

void RegisterLayerHooks()
{
    RegisterStatusBarHooks();
}
