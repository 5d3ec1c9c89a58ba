// The entry point of Sheetwright: start-up, the message loop and the end of
// the program. The print manager has an entry of its own.
#include "app/app.h"
#include "ui/commands.h"
#include "files/files.h"
#include "layout/layout.h"
#include "plan/plan.h"

namespace {

void SendFrameCommand(int command)
{
    SendMessageA(gFrameWindow, WM_COMMAND, (WPARAM)command, 0);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int)
{
    TraceStartStep("entry");
    gUndoSuspended = 0;
    gProgramInstance = instance;
    SetProgramDirectory();
    // The undo snapshots, the layout images and the rescue state are
    // written below the program folder from the first change on.
    CreateProgramFolders();
    bool pathTaken = SetExchangeFilePath(commandLine) != 0;
    TraceStartStep("program folders");
    if (!PrepareProgram(instance, previousInstance)) return 0;

    const int show = FrameShowCommand(gScreenWidth, gScreenHeight);
    gFrameWindow = CreateFrameWindow(instance, show == SW_SHOWMAXIMIZED);
    if (!gFrameWindow) return EndWithoutFrame();
    TraceStartStep("frame");

    SendFrameCommand(kCmdNewDesign);
    // The exchange file is read once the frame shows; the design's name
    // does not wait for it, or the frame's caption would change right after
    // it first appeared.
    NameDesignForHost();
    TraceStartStep("design window");
    LoadSymbolLibrary2D();
    LoadSymbolLibrary3D();
    TraceStartStep("symbol libraries");

    ShowFrameWithPlanFocus(show);
    TraceStartStep("frame: ShowWindow");
    UpdateWindow(gFrameWindow);
    TraceStartStep("frame shown");
    // A command line too long for a path is not replaced by the default
    // file: the read then fails rather than showing another design.
    if (pathTaken) SetDefaultExchangeFilePath();
    SendFrameCommand(kCmdReadExchange);
    gStartupDone = 1;
    TraceStartStep("exchange file");

    int colorDepth = PlanColorDepth();
    if (colorDepth > 0) WarnOfLowColorDepth(colorDepth);
    CreateScratchDC();
    if (gSpaceviewWindow) ShowWindow(gSpaceviewWindow, SW_HIDE);
    TraceStartStep("colour check and scratch context");

    WPARAM result = RunMessageLoop();
    DeleteScratchDC();
    FreeMenuBitmaps();
    return (int)result;
}
