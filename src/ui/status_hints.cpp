// The help line of the status bar: the hint of the tool button or menu item
// under the mouse, a prompt of a long operation, or the default hint. Every
// part of the program changes it through ShowStatusHelpText.
#include "ui/ui.h"

#include <cstring>

char gStatusPromptText[kStatusPromptSize];
char gStatusPromptText2[kStatusPromptSize];
char gStatusPromptText3[kStatusPromptSize];
int gStatusHelpId = -1;

int32_t gBusyStep = 0;
uint32_t gBusyLastTick = 0;
uint32_t gProgressLastTick = 0;
uint8_t gProgressDrawn = 0;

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

// The status bar's writers until the status bar registers its own.
void NoStatusBar()
{
}

void NoStatusBarText(const char*)
{
}

void NoProgressBar(int32_t, int32_t)
{
}

void NoBuildProgressStep(int32_t, int32_t, uint32_t)
{
}

void NoBusyStep(const char*, uint32_t)
{
}

void NoPlantGrowthBar(HDC, int)
{
}

}  // namespace

StatusBarHooks gStatusBarHooks = { NoStatusBar, NoStatusBarText, NoStatusBar, NoProgressBar,
                                   NoBuildProgressStep, NoBusyStep, NoPlantGrowthBar };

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
        gStatusBarHooks.clearStatusBar();
        gStatusBarHooks.drawStatusBarText(TranslateText("Press F1 for Help"));
        return;
    }
    char text[kStatusPromptSize] = "";
    if (id == kPromptHint3) GetStatusPromptText3(id, text);
    else if (id == kPromptHint) GetStatusPromptText(id, text);
    else if (LoadStringA(gResourceInstance, (UINT)id, text, sizeof text) <= 0) text[0] = '\0';
    // A string id without a text leaves the bar as it was; an empty
    // prepared text is shown as it is: the bar is left empty.
    if (!text[0] && id != kPromptHint) return;
    gStatusBarHooks.clearStatusBar();
    if (text[0]) gStatusBarHooks.drawStatusBarText(text);
}

void ShowStatusPrompt(const char* text)
{
    lstrcpynA(gStatusPromptText, text ? text : "", kStatusPromptSize);
    gStatusPromptText2[0] = '\0';
    gStatusHelpId = kDefaultHint;
    ShowStatusHelpText(kPromptHint);
}

void PaintCaptionHint(HWND window, bool active)
{
    if (!window || !IsWindow(window)) return;
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    if ((style & WS_CAPTION) != WS_CAPTION) return;
    char text[kStatusPromptSize] = "";
    if (gStatusHelpId == kDefaultHint) {
        CopyPrompt(TranslateText("Press F1 for Help"), text);
    } else if (gStatusHelpId == kPromptHint3) {
        GetStatusPromptText3(gStatusHelpId, text);
    } else if (gStatusHelpId == kPromptHint) {
        GetStatusPromptText(gStatusHelpId, text);
    } else if (LoadStringA(gResourceInstance, (UINT)gStatusHelpId, text, sizeof text) <= 0) {
        text[0] = '\0';
    }

    // The caption in window coordinates: inside the frame, between the
    // system-menu box and the three title buttons.
    RECT bounds;
    if (!GetWindowRect(window, &bounds)) return;
    const bool sizing = (style & WS_THICKFRAME) != 0;
    const int frameX = GetSystemMetrics(sizing ? SM_CXSIZEFRAME : SM_CXFIXEDFRAME);
    const int frameY = GetSystemMetrics(sizing ? SM_CYSIZEFRAME : SM_CYFIXEDFRAME);
    const int button = GetSystemMetrics(SM_CXSIZE);
    const bool buttons = (style & WS_SYSMENU) != 0;
    RECT caption;
    caption.left = frameX + (buttons ? button : 0);
    caption.right = (bounds.right - bounds.left) - frameX - (buttons ? 3 * button : 0);
    caption.top = frameY;
    caption.bottom = frameY + GetSystemMetrics(SM_CYCAPTION) - 1;
    if (caption.right <= caption.left || caption.bottom <= caption.top) return;

    HDC dc = GetWindowDC(window);
    if (!dc) return;
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    const int height = caption.bottom - caption.top;
    const int y = metrics.tmHeight <= height ? caption.top + (height - metrics.tmHeight) / 2
                                             : caption.top;
    ExtTextOutA(dc, caption.left + 5, y, ETO_OPAQUE | ETO_CLIPPED, &caption, text,
                (UINT)strlen(text), nullptr);
    SelectObject(dc, oldFont);
    ReleaseDC(window, dc);
}
