// The two default fonts of texts and dimensions, the font chooser and the
// window font kept by the program.
#include "ui/ui.h"

#include <commdlg.h>

#include <cstring>

LOGFONTA gFirstDefaultFont;
LOGFONTA gTextFontDefault;
COLORREF gFontColor = 0;

namespace {

void SetDefaultFont(LOGFONTA* font, LONG height)
{
    memset(font, 0, sizeof(*font));
    font->lfHeight = height;
    font->lfItalic = 1;
    font->lfPitchAndFamily = 0x34;
    strcpy(font->lfFaceName, "Arial");
}

// The font dialog on a copy of the font, so that a cancelled dialog leaves
// the font as it was.
int ChooseFontFor(HWND owner, LOGFONTA* font)
{
    LOGFONTA chosen = *font;
    CHOOSEFONTA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpLogFont = &chosen;
    dialog.Flags = CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS;
    const int result = ChooseFontA(&dialog);
    if (result) {
        *font = chosen;
        gFontColor = dialog.rgbColors;
    }
    return result;
}

// The window font of the font operations below.
LOGFONTA gWindowFontRecord;
HFONT gWindowFont = nullptr;

}  // namespace

void SetDefaultFonts()
{
    SetDefaultFont(&gFirstDefaultFont, -16);
    SetDefaultFont(&gTextFontDefault, -28);
}

int ChooseTextFont(HWND owner)
{
    return ChooseFontFor(owner, &gFirstDefaultFont);
}

int ChooseDimensionFont(HWND owner)
{
    return ChooseFontFor(owner, &gTextFontDefault);
}

void UseSystemFontOnWindow(HWND window)
{
    HFONT system = (HFONT)GetStockObject(SYSTEM_FONT);
    if (!system || !GetObjectA(system, sizeof gWindowFontRecord, &gWindowFontRecord)) return;
    HFONT font = CreateFontIndirectA(&gWindowFontRecord);
    if (!font) return;
    DeleteWindowFont();
    gWindowFont = font;
    if (window) SendMessageA(window, WM_SETFONT, (WPARAM)font, TRUE);
}

void RenewWindowFont(HWND window)
{
    HFONT font = CreateFontIndirectA(&gWindowFontRecord);
    if (!font) return;
    if (window) SendMessageA(window, WM_SETFONT, (WPARAM)font, TRUE);
    DeleteWindowFont();
    gWindowFont = font;
}

void DeleteWindowFont()
{
    if (gWindowFont) DeleteObject(gWindowFont);
    gWindowFont = nullptr;
}
