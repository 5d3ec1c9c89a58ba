// Provisional forms of element rebuilds that the design model calls until
// the element tools are built.
#include "elements/elements.h"
#include "model/records.h"

// The element tools are not built yet: their width and materials stay at
// no value until a tool sets them.
float gPathwayToolWidth = 0.0f;
int32_t gPathwayToolMaterial = 0;
int32_t gFillToolMaterial = 0;
int32_t gEdgingToolMaterial = 0;
int32_t gFenceToolMaterial = 0;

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

namespace {

void ForEachWall(FloorLayer* firstFloor, void (*action)(DesignObject*))
{
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next)
        for (DesignObject* object = floor->firstObject; object; object = object->next)
            if (object->kind == kKindWall) action(object);
}

}  // namespace

void RebuildAllWalls(FloorLayer* firstFloor)
{
    ForEachWall(firstFloor, RebuildWall);
}

void FitAllWallAttachments(FloorLayer* firstFloor)
{
    ForEachWall(firstFloor, FitWallAttachments);
}
