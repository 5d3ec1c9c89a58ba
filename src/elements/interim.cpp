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

// Until the element builders exist no object has derived pieces to free or
// regenerate; the object read or edited stays as it is.
void RebuildFloor(DesignObject*)
{
}

void RebuildRoofPieces(DesignObject*)
{
}

void RebuildPathway(DesignObject*)
{
}

void RebuildEdging(DesignObject*)
{
}

void RebuildFence(DesignObject*)
{
}

void RebuildStaircase(DesignObject*)
{
}

void RebuildRailing(DesignObject*)
{
}

DesignObject* RebuildDeck(DesignObject* deck)
{
    return deck;
}

void RebuildFreehandRoof(DesignObject*)
{
}

void RebuildExcavation(DesignObject*)
{
}

// The deck builder is not built yet, so there are no deck steps to add.
void InsertDeckSteps(DesignObject*, ObjectSegment*, ObjectSegment*)
{
}

// The symbol libraries are not read yet, so a component has no parts to
// re-create.
void RebuildComponentSymbol(DesignObject*)
{
}
