// The print manager's entry: one job from the command line, run through the
// hidden frame's commands before the message loop starts, then the exit
// command, so that the program always ends by itself.
#include "printmgr/printmgr.h"
#include "app/app.h"
#include "ui/commands.h"
#include "files/files.h"
#include "layout/layout.h"

#include <cstring>

PrintJobMode gPrintJob = 0;

namespace {

void SendFrameCommand(int command)
{
    if (gFrameWindow) SendMessageA(gFrameWindow, WM_COMMAND, (WPARAM)command, 0);
}

void RunJob()
{
    if (!gExchangeFilePath[0]) return;
    switch (gPrintJob) {
    case kPrintJobSetup:
        SendFrameCommand(kCmdReadExchange);
        SendFrameCommand(kCmdPrinterSetup);
        break;
    case kPrintJobPrint:
        SendFrameCommand(kCmdReadExchange);
        // The hand-over file replaced the design: the symbol libraries are
        // read again for it.
        LoadSymbolLibrary2D();
        LoadSymbolLibrary3D();
        SendFrameCommand(kCmdPrint);
        break;
    case kPrintJobPaperSize:
        SendFrameCommand(kCmdReadExchange);
        SendFrameCommand(kCmdPaperSize);
        break;
    default:
        break;
    }
}

}  // namespace

void PlaceOverCallersFrame(HWND frame, HWND caller)
{
    if (!frame || !caller || caller == frame) return;
    char name[32] = "";
    if (!GetClassNameA(caller, name, sizeof name) || strcmp(name, "FrameClass") != 0) return;
    RECT place;
    if (!GetWindowRect(caller, &place)) return;
    // Made maximised, the frame would keep the screen's place.
    const LONG_PTR style = GetWindowLongPtrA(frame, GWL_STYLE);
    SetWindowLongPtrA(frame, GWL_STYLE, style & ~(LONG_PTR)WS_MAXIMIZE);
    SetWindowPos(frame, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

const char* SkipProgramToken(const char* commandLine)
{
    if (!commandLine) return "";
    const char* p = commandLine;
    if (*p == '"') {
        p++;
        while (*p && *p != '"') p++;
        if (*p == '"') p++;
    } else {
        while (*p && *p != ' ' && *p != '\t') p++;
    }
    while (*p == ' ' || *p == '\t') p++;
    return p;
}

int TakePrintArguments(const char* arguments)
{
    gExchangeFilePath[0] = '\0';
    gPrintJob = 0;
    const size_t length = arguments ? strlen(arguments) : 0;
    // A line that does not fit would lose its end, and with it the job byte:
    // its last kept character would be taken for the job.
    if (length == 0 || length >= sizeof gExchangeFilePath) return 0;
    memcpy(gExchangeFilePath, arguments, length - 1);
    gExchangeFilePath[length - 1] = '\0';
    gPrintJob = (int8_t)arguments[length - 1];
    return gExchangeFilePath[0] ? 1 : 0;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR, int)
{
    gProgramInstance = instance;
    SetProgramDirectory();
    // The C runtime's view of the command line drops leading bytes up to
    // the blank: the job byte is read from the line as the system keeps it.
    TakePrintArguments(SkipProgramToken(GetCommandLineA()));

    if (!PrepareProgram(instance, previousInstance)) return 0;
    // Every message box of the print manager carries its own caption; the
    // hidden frame keeps Sheetwright's title.
    gCaption = TranslateText("Talvo! Sheetpress");

    // The frame is never shown. Its dialogs (print, printer set-up) and
    // message boxes open over it, so it lies where Sheetwright's frame,
    // which started this job and is still in front, lies.
    HWND caller = GetForegroundWindow();
    gFrameWindow = CreateFrameWindow(instance);
    if (!gFrameWindow) return EndWithoutFrame();
    PlaceOverCallersFrame(gFrameWindow, caller);
    SendFrameCommand(kCmdNewDesign);
    LoadSymbolLibrary2D();
    LoadSymbolLibrary3D();

    RunJob();
    SendFrameCommand(kCmdExit);

    WPARAM result = RunMessageLoop();
    FreeMenuBitmaps();
    return (int)result;
}
