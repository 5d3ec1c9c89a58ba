// What the element kinds do for the layers below them, and what they need
// done by the dialogs.
#include "elements/elements.h"

#include "input/input.h"
#include "model/model.h"

namespace {

using namespace tool_rows;

// The element tools' hooks until the dialogs and the panes register their own.
int NoWallLengthDialog(ObjectSegment*, ObjectSegment*, DesignSettings*)
{
    // Answers 0 without showing anything and leaves both segments and the settings as they are.
    return 0;
}

// Accepts the object and leaves it unchanged, so a caller needs no special case while no dialog is
// registered.
void NoCustomSkylight(DesignObject*)
{
}

// The element tools in the input layer's dispatch.
const ToolDispatchEntry kElementTools[] = {
    Row(7000, 7000, Long(FoundationPerimeterToolHandler)),
    Row(7001, 7001, Long(StiffenerBeamToolHandler)),
    Row(7002, 7002, Long(FoundationPierToolHandler)),
    Row(7003, 7003, Long(PostTensionStrandToolHandler)),
    Row(7004, 7004, Long(FoundationSlopeToolHandler)),
    Row(7050, 7053, Long(WallToolHandler)),
    Row(7507, 7507, Long(WallToolHandler)),
    Row(7054, 7054, Long(CurvedWallToolHandler)),
    // Wall-mounted components and the wall dimension.
    Row(7055, 7055, ShortWithTool(WallComponentToolHandler)),
    Row(7100, 7101, ShortWithTool(WallComponentToolHandler)),
    Row(7103, 7103, ShortWithTool(WallComponentToolHandler)),
    Row(7105, 7107, ShortWithTool(WallComponentToolHandler)),
    Row(7112, 7116, ShortWithTool(WallComponentToolHandler)),
    Row(7200, 7207, ShortWithTool(WallComponentToolHandler)),
    Row(7209, 7210, ShortWithTool(WallComponentToolHandler)),
    Row(7407, 7407, ShortWithTool(WallComponentToolHandler)),
    Row(7803, 7803, ShortWithTool(WallComponentToolHandler)),
    // Components placed anywhere.
    Row(7102, 7102, ShortWithTool(FreeComponentToolHandler)),
    Row(7104, 7104, ShortWithTool(FreeComponentToolHandler)),
    Row(7109, 7111, ShortWithTool(FreeComponentToolHandler)),
    Row(7117, 7117, ShortWithTool(FreeComponentToolHandler)),
    Row(7208, 7208, ShortWithTool(FreeComponentToolHandler)),
    Row(7211, 7211, ShortWithTool(FreeComponentToolHandler)),
    Row(7401, 7406, ShortWithTool(FreeComponentToolHandler)),
    Row(7056, 7057, Short(DoorToolHandler)),
    Row(7058, 7058, Short(WindowToolHandler)),
    Preset(7059, 7059, kStair, 1, Long(StraightStairwayToolHandler)),
    Preset(7604, 7604, kStair, 1, Long(StraightStairwayToolHandler)),
    Preset(7060, 7060, kStair, 2, Long(CurvedStairwayToolHandler)),
    Preset(7605, 7605, kStair, 2, Long(CurvedStairwayToolHandler)),
    Preset(7061, 7061, kRailing, 1, Long(StraightRailingToolHandler)),
    Preset(7602, 7602, kRailing, 1, Long(StraightRailingToolHandler)),
    Preset(7062, 7062, kRailing, 2, Long(CurvedRailingToolHandler)),
    Preset(7603, 7603, kRailing, 2, Long(CurvedRailingToolHandler)),
    Row(7063, 7064, Long(FloorToolHandler)),
    Row(7108, 7108, Long(SwitchConnectorToolHandler)),
    // Roof styles: 1 hip, 2 gable, 3 hip/gable, 4 to 6 connectors, 7 shed.
    Preset(7300, 7300, kStyle, 2, Long(RoofOnWallToolHandler)),
    Preset(7301, 7301, kStyle, 1, Long(RoofOnWallToolHandler)),
    Preset(7302, 7302, kStyle, 3, Long(RoofOnWallToolHandler)),
    Preset(7303, 7303, kStyle, 4, Long(RoofOnWallToolHandler)),
    Preset(7304, 7304, kStyle, 5, Long(RoofOnWallToolHandler)),
    Preset(7305, 7305, kStyle, 6, Long(RoofOnWallToolHandler)),
    Preset(7309, 7309, kStyle, 7, Long(RoofOnWallToolHandler)),
    Row(7306, 7306, Long(FreehandRoofToolHandler)),
    Row(7307, 7307, Long(FourPointRoofToolHandler)),
    Row(7308, 7308, Long(ThreePointRoofToolHandler)),
    Row(7400, 7400, Long(AirDuctToolHandler)),
    Row(7500, 7500, Long(PropertyLineToolHandler)),
    Row(7501, 7501, Long(GroundFillToolHandler)),
    Row(7502, 7502, Long(PathwayToolHandler)),
    Row(7503, 7503, Long(FillToolHandler)),
    Row(7504, 7504, Long(EdgingToolHandler)),
    Row(7505, 7505, Long(FenceToolHandler)),
    Row(7506, 7506, Short(GateToolHandler)),
    Row(7508, 7508, Long(SprinklerHeadToolHandler)),
    Row(7509, 7509, Long(SlopeLotToolHandler)),
    Row(7510, 7510, Long(SlopeLotSectionToolHandler)),
    Row(7511, 7512, Long(TopographyLineToolHandler)),
    Row(7513, 7513, Long(ExcavateToolHandler)),
    Row(7600, 7601, Long(DeckToolHandler)),
};

}  // namespace

// Both hooks point at real functions from the start, so a call made before the dialogs register
// does nothing harmful instead of jumping through null. The entries are matched by position; their
// signatures differ, so swapping them would not compile.
ElementHooks gElementHooks = { NoWallLengthDialog, NoCustomSkylight };

// Connects the layers below to this one through the tool table and function pointers. It has to
// run before a tool is dispatched to these handlers or the model asks for a rebuild through these
// hooks.
void RegisterElementHooks()
{
    // The row count is worked out from the array, so a new row is counted without further change.
    // A row covers a range of tool numbers, such as 7050 to 7053 for walls. Where numbers share a
    // handler, as 7059 and 7604 do, the handler can tell them apart by gCurrentTool. The table has
    // static storage and outlives this call.
    RegisterToolTable(kElementTools, (int)(sizeof kElementTools / sizeof kElementTools[0]));
    gModelHooks.rebuildByKind = RebuildByKind;
    // The wall rebuild and the fitting of its attachments are also given separately. RebuildByKind
    // runs the two in this order for a wall; a caller using the single hooks has to see to the
    // order itself.
    gModelHooks.rebuildWall = RebuildWall;
    gModelHooks.fitWallAttachments = FitWallAttachments;
    // The begin and end hooks are set together, so whoever starts a pass through one has the other
    // to finish it.
    gModelHooks.beginWallMeasurePass = BeginWallMeasurePass;
    gModelHooks.endWallMeasurePass = EndWallMeasurePass;
    // This is the bare deck rebuild; going through rebuildByKind adds a RefreshObject3D after it.
    gModelHooks.rebuildDeck = RebuildDeck;
    // RebuildByKind has no case that calls this function, so the model gets it as a hook of its
    // own.
    gModelHooks.rebuildComponentSymbol = RebuildComponentSymbol;
}
