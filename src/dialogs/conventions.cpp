// What every properties and settings dialog shares: the module its template
// comes from, its owner, its place on the screen and the way it tells the
// user about a value it will not take.
#include "dialogs/dialogs.h"

#include "app/app.h"

uint8_t gIllustratedDialogs = 0;

DesignSettings* DialogSettings()
{
    return CurrentDesignSettings();
}

INT_PTR RunDialog(int templateId, DLGPROC procedure)
{
    return RunDialogOwnedBy(templateId, procedure, gFrameWindow);
}

INT_PTR RunDialogOwnedBy(int templateId, DLGPROC procedure, HWND owner)
{
    HINSTANCE module = gResourceInstance ? gResourceInstance : GetModuleHandleA(nullptr);
    return DialogBoxParamA(module, MAKEINTRESOURCEA(templateId), owner, procedure, 0);
}

void CentreDialogOnScreen(HWND dialog)
{
    if (!dialog) return;
    RECT r;
    if (!GetWindowRect(dialog, &r)) return;
    const int width = r.right - r.left, height = r.bottom - r.top;
    // The screen as it is now: the display may have changed since start-up.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
}

void ShowValidationMessage(const char* text)
{
    // The dialog's own texts stay as they are written: they are not looked
    // up in the language file.
    MessageBoxA(nullptr, text, gCaption, MB_TASKMODAL | MB_ICONINFORMATION);
}
