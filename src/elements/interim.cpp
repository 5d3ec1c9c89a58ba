// Provisional forms of element rebuilds that the design model calls until
// the element tools are built.
#include "elements/elements.h"

// Until walls are built they keep no derived outline; nothing to regenerate.
void RebuildWall(DesignObject*)
{
}

// Until attachments can be fitted they stay where they were placed.
void FitWallAttachments(DesignObject*)
{
}

// The symbol libraries are not read yet, so a component has no parts to
// re-create.
void RebuildComponentSymbol(DesignObject*)
{
}
