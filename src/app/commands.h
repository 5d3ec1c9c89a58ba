// The WM_COMMAND numbers of the menus, accelerators, context menus and tool
// buttons, and of the commands that code sends to the frame to reuse them.
#ifndef SHEET_APP_COMMANDS_H
#define SHEET_APP_COMMANDS_H

enum CommandId : int {
    kCmdNewDesign = 2,          // open a new design window
    kCmdWriteExchange = 5,      // write the host exchange file back
    kCmdTopPlanView = 5149,     // switch the plan to the top plan view
};

#endif
