// The print manager's entry until its print jobs are built: it starts in
// the program directory with the shared language module, tells the user
// that it has nothing to print and ends.
#include "app/app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    gProgramInstance = instance;
    SetProgramDirectory();
    gResourceInstance = LoadProgramLanguageModule(instance);
    ShowMessageBox(TranslateText("Talvo! Sheetpress has nothing to print: this version cannot "
                                 "print layout sheets yet."),
                   TranslateText("Talvo! Sheetpress"), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    FreeLanguageModule();
    return 0;
}
