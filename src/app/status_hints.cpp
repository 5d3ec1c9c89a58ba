// The help line of the status bar: the hint of the tool button or menu item
// under the mouse, a prompt of a long operation, or the default hint. Every
// part of the program changes it through ShowStatusHelpText.
#include "app/app.h"
#include "panes/panes.h"

#include <cstring>

char gStatusPromptText[kStatusPromptSize];
char gStatusPromptText2[kStatusPromptSize];
char gStatusPromptText3[kStatusPromptSize];
int gStatusHelpId = -1;

namespace {

enum : int {
    kDefaultHint = -1,
    kPromptHint3 = -3,
    kPromptHint = -4,
};

int CopyPrompt(const char* prompt, char* buffer)
{
    const size_t length = strnlen(prompt, kStatusPromptSize - 1);
    memcpy(buffer, prompt, length);
    buffer[length] = '\0';
    return (int)length;
}

}  // namespace

int GetStatusPromptText(int id, char* buffer)
{
    if (!buffer || id != kPromptHint) return 0;
    return CopyPrompt(gStatusPromptText, buffer);
}

int GetStatusPromptText3(int id, char* buffer)
{
    if (!buffer || id != kPromptHint3) return 0;
    return CopyPrompt(gStatusPromptText3, buffer);
}

void ShowStatusHelpText(int id)
{
    // The same hint again (the mouse moving over one button) draws nothing.
    if (id == gStatusHelpId || !gFrameWindow) return;
    gStatusHelpId = id;
    if (id == kDefaultHint) {
        ClearStatusBar();
        DrawStatusBarText(TranslateText("Press F1 for Help"));
        return;
    }
    char text[kStatusPromptSize] = "";
    if (id == kPromptHint3) GetStatusPromptText3(id, text);
    else if (id == kPromptHint) GetStatusPromptText(id, text);
    else if (LoadStringA(gResourceInstance, (UINT)id, text, sizeof text) <= 0) text[0] = '\0';
    // A hint without a text leaves the bar as it was.
    if (!text[0]) return;
    ClearStatusBar();
    DrawStatusBarText(text);
}
