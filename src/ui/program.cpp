// The program's module, the host's exchange file and the texts and colours
// that start-up sets for every window.
#include "ui/ui.h"

#include <cstring>

HINSTANCE gProgramInstance = nullptr;
char gExchangeFilePath[kExchangePathSize] = "";
char gSnapviewTexturePath[kExchangePathSize] = "";
const char* gCaption = "Talvo! Sheetwright";
const char* gPrefsFileName = "\\T!PREFS.INI";
COLORREF gCustomColors[16] = {};

namespace {

const COLORREF kCustomColors[16] = {
    0xD3F2F9, 0x64AEE0, 0x1E7CB0, 0x97BCF4, 0xA2FFFF, 0x44C189, 0xA8D6EE, 0xE0FFC1,
    0xE0C100, 0xFFFFFF, 0x709BC7, 0x005AAA, 0xA2AE57, 0xAE8975, 0x4F8BC7, 0xC0D3FF,
};

}  // namespace

void SetCustomColors()
{
    memcpy(gCustomColors, kCustomColors, sizeof(gCustomColors));
}

