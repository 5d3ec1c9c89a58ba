// The Wine prefix the scripts make has the fonts that Windows programs take
// for granted: Marlett draws the caption buttons (without it they show as
// the letters "0 1 r") and Tahoma is the dialog and menu font.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>

namespace {

int CALLBACK NoteFamily(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found)
{
    *(bool*)found = true;
    return 0;
}

TEST(Fonts, CaptionSymbolsAndTheDialogFontAreInstalled)
{
    HDC screen = GetDC(nullptr);
    ASSERT_NE(nullptr, screen);
    for (const char* face : { "Marlett", "Tahoma" }) {
        LOGFONTA wanted = {};
        wanted.lfCharSet = DEFAULT_CHARSET;
        strcpy(wanted.lfFaceName, face);
        bool found = false;
        EnumFontFamiliesExA(screen, &wanted, NoteFamily, (LPARAM)&found, 0);
        EXPECT_TRUE(found) << face << " is not installed in the prefix";
    }
    ReleaseDC(nullptr, screen);
}

}  // namespace
