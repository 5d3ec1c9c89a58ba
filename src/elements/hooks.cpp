// What the element kinds do for the layers below them.
#include "elements/elements.h"

#include "model/model.h"

void RegisterElementHooks()
{
    gModelHooks.rebuildByKind = RebuildByKind;
    gModelHooks.rebuildWall = RebuildWall;
    gModelHooks.fitWallAttachments = FitWallAttachments;
    gModelHooks.beginWallMeasurePass = BeginWallMeasurePass;
    gModelHooks.endWallMeasurePass = EndWallMeasurePass;
    gModelHooks.rebuildDeck = RebuildDeck;
    gModelHooks.rebuildComponentSymbol = RebuildComponentSymbol;
}
