// The program's message boxes: every box has an owner, so that the window
// the user worked in is active again with the keyboard focus once the box
// is answered, and file failures name the file and the system's reason.
#include "ui/ui.h"

#include <cstdio>
#include <cstring>

HWND MessageBoxOwner()
{
    // A box owned by a disabled window would enable it again when it
    // closes, behind the back of the dialog that disabled it.
    HWND active = GetActiveWindow();
    if (active && IsWindowEnabled(active)) return active;
    if (gFrameWindow && IsWindow(gFrameWindow) && IsWindowEnabled(gFrameWindow))
        return gFrameWindow;
    return active;
}

int ShowMessageBox(const char* text, const char* caption, UINT type)
{
    return MessageBoxA(MessageBoxOwner(), text, caption, type);
}

void FormatFileError(char* buffer, size_t size, const char* text, const char* path,
                     DWORD error)
{
    if (!buffer || size == 0) return;
    char reason[512] = "";
    if (error != 0) {
        DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, error, 0, reason, sizeof reason, nullptr);
        // The system's text ends in a line break.
        while (length > 0 && (reason[length - 1] == '\r' || reason[length - 1] == '\n'))
            reason[--length] = '\0';
        if (length == 0) snprintf(reason, sizeof reason, "%s %lu", TranslateText("System error"),
                                  (unsigned long)error);
    }
    snprintf(buffer, size, "%s\n\n%s%s%s", text ? text : "", path ? path : "",
             reason[0] ? "\n" : "", reason);
}
