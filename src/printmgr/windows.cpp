// The print manager's frame and design window: no 3D view window and no
// render child, nothing taken from the sibling programs, and a design window
// whose close only reports the paper size and ends the program. It keeps no
// rescue state.
#include "files/files.h"
#include "printmgr/printmgr.h"
#include "app/app.h"
#include "ui/commands.h"

uint8_t HandleProgramCommand(HWND frame, int command)
{
    switch (command) {
    case kCmdReadExchange:
        PreparePrintJob(frame);
        return 1;
    case kCmdPrint:
        PrintHandOverSheet(frame);
        return 1;
    default:
        return 0;
    }
}

HWND CreateSpaceviewWindow(HWND)
{
    return nullptr;
}

// The print manager hands nothing out and shows no library: the frame only
// repaints its hidden plan window.
void TakeSiblingMessage(UINT)
{
}

// The design window has no render child and is never shown on its own.
void FinishDesignWindow(HWND)
{
}

void ActivateDesignScene(DesignSettings*)
{
}

// Nothing is handed back to the host: the paper size is reported when this
// run wrote it, and the frame's end of the program runs at once.
bool CloseDesignWindow()
{
    if (gPaperSizeReported && gMsgFramePrintClose)
        PostMessageA(HWND_BROADCAST, gMsgFramePrintClose, 0, 0);
    if (gFrameWindow) SendMessageA(gFrameWindow, WM_DESTROY, 0, 0);
    return true;
}

// There is nothing to rescue: the print manager keeps no state between
// runs. Nothing to record is no failure.
int WriteRescueState(int32_t)
{
    return 1;
}
