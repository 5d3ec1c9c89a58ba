// What every properties and settings dialog shares: the module its template
// comes from, its owner, its place on the screen and the way it tells the
// user about a value it will not take.
#include "dialogs/dialogs.h"

#include "model/model.h"
#include "plan/plan.h"
#include "ui/ui.h"

#include <cstdio>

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

void PlaceIllustratedDialog(HWND dialog)
{
    const int width = 406, height = 306;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    SetWindowPos(dialog, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void PaintDialogPicture(HWND dialog, const char* name)
{
    RECT update;
    if (!GetUpdateRect(dialog, &update, FALSE)) return;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    if (dc && gAppDirectory) {
        char path[MAX_PATH];
        const int n = snprintf(path, sizeof path, "%s%s", gAppDirectory, name);
        // A folder too long for the name paints nothing rather than
        // another file.
        if (n > 0 && n < (int)sizeof path) PaintDibFileAt(0, dc, path, 12, 15);
    }
    EndPaint(dialog, &paint);
}

INT_PTR RunDialogProcedure(const DialogBehaviour& behaviour, HWND dialog, UINT message,
                           WPARAM wParam, LPARAM lParam)
{
    DesignSettings* settings = DialogSettings();
    if (!settings) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        CentreDialogOnScreen(dialog);
        return behaviour.init ? behaviour.init(dialog, settings) : TRUE;
    case WM_COMMAND: {
        // Edit and list notifications share the numbers of the buttons of
        // other dialogs: only clicks count.
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        const int id = LOWORD(wParam);
        if (id == IDOK) {
            if (behaviour.confirm) behaviour.confirm(dialog, settings);
            EndDialog(dialog, IDOK);
        } else if (id == IDCANCEL) {
            EndDialog(dialog, 0);
        } else if (behaviour.click) {
            behaviour.click(dialog, id, settings);
        } else {
            return FALSE;
        }
        return TRUE;
    }
    default:
        return behaviour.other ? behaviour.other(dialog, message, wParam, lParam, settings) : FALSE;
    }
}

void ShowValidationMessage(const char* text)
{
    // The dialog's own texts stay as they are written: they are not looked
    // up in the language file.
    ShowMessageBox(text, gCaption, MB_TASKMODAL | MB_ICONINFORMATION);
}
