// What the dialogs do for the layers below them.
#include "dialogs/dialogs.h"

#include "elements/elements.h"
#include "input/input.h"

namespace {

using namespace tool_rows;

// The text tools in the input layer's dispatch.
const ToolDispatchEntry kDialogTools[] = {
    Row(7800, 7801, Short(TextToolHandler)),
};

}  // namespace

void RegisterDialogHooks()
{
    RegisterToolTable(kDialogTools, (int)(sizeof kDialogTools / sizeof kDialogTools[0]));
    gElementHooks.showCustomWallLengthDialog = ShowCustomWallLengthDialog;
}
