// What the layout sheets do for the layers below them.
#include "layout/layout.h"

#include "elements/elements.h"
#include "files/files.h"
#include "input/input.h"
#include "plan/plan.h"

namespace {

using namespace tool_rows;

// The Select tool on the sheet and the layout box tools in the input
// layer's dispatch.
const ToolDispatchEntry kLayoutTools[] = {
    Row(200, 200, Short(SelectToolHandler), Long(SelectOnSheet)),
    Row(216, 216, Short(SelectToolHandler), Long(SelectOnSheet)),
    Preset(8000, 8000, kStyle, kLayoutBoxPlanView, Long(DragNewLayoutBox)),
    Preset(8001, 8001, kStyle, kLayoutBoxBitmap, Long(DragNewLayoutBox)),
    Preset(8002, 8002, kStyle, kLayoutBoxSpaceview, Long(DragNewLayoutBox)),
};

}  // namespace

void RegisterLayoutHooks()
{
    RegisterToolTable(kLayoutTools, (int)(sizeof kLayoutTools / sizeof kLayoutTools[0]));
    gInputHooks.selectLayoutBoxesInRect = SelectLayoutBoxesInRect;
    gFileHooks.applyLayoutBoxCommand = ApplyLayoutBoxCommand;
    gPlanHooks.drawSheetLayoutBoxes = DrawSheetLayoutBoxes;
}
