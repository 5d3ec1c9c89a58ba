// What the dialogs do for the layers below them, and what they need done by
// the panes.
#include "dialogs/dialogs.h"

#include "elements/elements.h"
#include "input/input.h"

namespace {

using namespace tool_rows;

// The dialogs' hooks until the panes register their own.
void NoPlantSearch(char*, int32_t)
{
}

void NoUnitPanes()
{
}

// The text tools in the input layer's dispatch.
const ToolDispatchEntry kDialogTools[] = {
    Row(7800, 7801, Short(TextToolHandler)),
};

}  // namespace

DialogHooks gDialogHooks = { NoPlantSearch, NoUnitPanes };

void RegisterDialogHooks()
{
    RegisterToolTable(kDialogTools, (int)(sizeof kDialogTools / sizeof kDialogTools[0]));
    gElementHooks.showCustomWallLengthDialog = ShowCustomWallLengthDialog;
}
