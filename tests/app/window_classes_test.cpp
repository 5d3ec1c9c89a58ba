// The program's window classes: names, procedures, styles, cursors, brushes
// and window words, the stop at the first failed registration, the help
// file path and the default fonts.
#include "app/app.h"
#include "input/input.h"
#include "layout/layout.h"
#include "panes/panes.h"
#include "view3d/view3d.h"
#include "support/gui.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// RegisterWindowClasses is run on a clean slate, and what Windows then reports for each class is
// compared with the table kExpected. Class registrations belong to the whole process, so the
// fixture removes the program's classes before and after each test; a class left over would make
// the next registration fail. The table's order matters too, because the test of a failed
// registration tells by index which classes come before and after the failure. The other tests
// look at the globals that registration fills, the help file path and the default fonts.
enum Cursor { kArrowCursor, kFingerCursor, kFingerDragCursor, kSizeNSCursor };

// One row of the table. The cursor is a kind and not a handle, because the handles are known only
// at run time; the first test turns it into one.
struct ExpectedClass {
    const char* name;
    WNDPROC procedure;
    UINT style;
    Cursor cursor;
    COLORREF brush;   // CLR_INVALID: the button-face colour; 1: button shadow
};

// These two are markers in the brush column, not colours to paint with. The first test replaces
// them with the system colours of the moment; any other value is compared as it stands.
const COLORREF kFace = CLR_INVALID;
const COLORREF kShadow = 1;

// The rows stand in the order of registration, with ToolPaneClass at index 8. Moving a row breaks
// the test of a failed registration, and a new class needs the size here and the 24 in that test's
// loop changed as well.
const ExpectedClass kExpected[24] = {
    { "FrameClass", FrameWndProc, 0x0003, kArrowCursor, kFace },
    { "DocumentClass", DocumentWndProc, 0x0003, kArrowCursor, kFace },
    { "MainClass", MainWndProc, 0x202B, kArrowCursor, RGB(248, 248, 255) },
    { "ToolbarClass", ToolbarWndProc, 0x0023, kArrowCursor, kFace },
    { "SymbarClass", SymbarWndProc, 0x0023, kArrowCursor, kFace },
    { "SymEntryClass", SymEntryWndProc, 0x0008, kFingerDragCursor, kFace },
    { "MiscClass", MiscWndProc, 0x0023, kArrowCursor, kFace },
    { "ToolClass", ToolWndProc, 0x0008, kFingerCursor, kFace },
    { "ToolPaneClass", ToolPaneWndProc, 0x0008, kFingerCursor, kFace },
    { "SnapPaneClass", SnapPaneWndProc, 0x0008, kFingerCursor, kFace },
    { "ReadoutPaneClass", ReadoutPaneWndProc, 0x0020, kArrowCursor, kFace },
    { "PatternPaneClass", PatternPaneWndProc, 0x0000, kArrowCursor, kFace },
    { "ToolTabClass", ToolTabWndProc, 0x0008, kArrowCursor, kFace },
    { "RenderClass", RenderWndProc, 0x282B, kArrowCursor, kShadow },
    { "SpaceviewClass", SpaceviewWndProc, 0x2823, kArrowCursor, kFace },
    { "StatusBarClass", StatusBarWndProc, 0x0023, kArrowCursor, kFace },
    { "PopListClass", PopListWndProc, 0x0023, kArrowCursor, kFace },
    { "PopEntryClass", PopEntryWndProc, 0x0008, kFingerCursor, kFace },
    { "PlugInListClass", PlugInListWndProc, 0x0023, kArrowCursor, kFace },
    { "PlugInEntryClass", PlugInEntryWndProc, 0x0028, kFingerCursor, kFace },
    { "ElevationPaneClass", ElevationPaneWndProc, 0x0823, kSizeNSCursor, kFace },
    { "ElevationArrowClass", ElevationArrowWndProc, 0x0023, kFingerCursor, kFace },
    { "SlicePaneClass", SlicePaneWndProc, 0x0823, kSizeNSCursor, kFace },
    { "SliceTrackClass", SliceTrackWndProc, 0x0023, kFingerCursor, kFace },
};

// Classes are registered for a module, so registering and looking up must use the same handle.
HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

bool IsRegistered(const char* name)
{
    // GetClassInfoExA needs cbSize set beforehand and returns 0 for a class that is not
    // registered.
    WNDCLASSEXA info = {};
    info.cbSize = sizeof(info);
    return GetClassInfoExA(Instance(), name, &info) != 0;
}

class WindowClassesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Needed before the test too, since other tests in the same process may have registered
        // these classes.
        testing_support::UnregisterProgramClasses();
        savedDirectory_ = gAppDirectory;
        // With no directory set, a test starts from a known state and can put in a string of its
        // own.
        gAppDirectory = nullptr;
    }
    void TearDown() override
    {
        testing_support::UnregisterProgramClasses();
        // Frees the test's own string before the saved pointer goes back; the other way round, the
        // program's string would be freed. Freeing null does nothing.
        free(gAppDirectory);
        gAppDirectory = savedDirectory_;
        // Just cleared, not destroyed: the hand cursor used in the test is a shared system cursor.
        gFingerCursor = nullptr;
        gFingerDragCursor = nullptr;
    }
    char* savedDirectory_ = nullptr;
};

TEST_F(WindowClassesTest, RegistersEveryClassWithItsProcedureStyleCursorBrushAndWindowWord)
{
    // A program cursor for "Finger"; "FingerDrag" did not load.
    gFingerCursor = LoadCursorA(nullptr, IDC_HAND);
    ASSERT_NE(gFingerCursor, nullptr);
    gFingerDragCursor = nullptr;
    ASSERT_EQ(RegisterWindowClasses(Instance()), 1);

    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR sizeNS = LoadCursorA(nullptr, IDC_SIZENS);
    for (const ExpectedClass& expected : kExpected) {
        SCOPED_TRACE(expected.name);
        WNDCLASSEXA info = {};
        info.cbSize = sizeof(info);
        ASSERT_TRUE(GetClassInfoExA(Instance(), expected.name, &info));
        EXPECT_EQ(info.lpfnWndProc, expected.procedure);
        EXPECT_EQ(info.style, expected.style);
        EXPECT_EQ(info.cbClsExtra, 0);
        // FrameClass has no extra window bytes; the other classes have room for one pointer.
        int word = std::string(expected.name) == "FrameClass" ? 0 : (int)sizeof(LONG_PTR);
        EXPECT_EQ(info.cbWndExtra, word);
        EXPECT_EQ(info.lpszMenuName, nullptr);
        HCURSOR cursor = expected.cursor == kFingerCursor ? gFingerCursor
                       : expected.cursor == kSizeNSCursor ? sizeNS
                       : arrow;   // the arrow also stands in for the missing "FingerDrag"
        // Handles can be compared directly, as LoadCursorA returns the same shared handle for a
        // system cursor each time.
        EXPECT_EQ(info.hCursor, cursor);

        LOGBRUSH brush = {};
        // A brush handle says nothing about its colour, so the brush is read back and its style
        // and colour are compared.
        ASSERT_EQ(GetObjectA(info.hbrBackground, sizeof(brush), &brush), (int)sizeof(brush));
        EXPECT_EQ(brush.lbStyle, (UINT)BS_SOLID);
        // The system colours depend on the user's settings, so they are asked for here and not
        // written into the table.
        COLORREF colour = expected.brush == kFace ? GetSysColor(COLOR_BTNFACE)
                        : expected.brush == kShadow ? GetSysColor(COLOR_BTNSHADOW)
                        : expected.brush;
        EXPECT_EQ(brush.lbColor, colour);
    }
}

TEST_F(WindowClassesTest, EveryClassCarriesTheProgramsIconAndOneSmallIconOfIt)
{
    ASSERT_EQ(RegisterWindowClasses(Instance()), 1);
    HICON icon = LoadIconA(Instance(), MAKEINTRESOURCEA(1));
    ASSERT_NE(icon, nullptr);
    HICON smallIcon = nullptr;
    for (const ExpectedClass& expected : kExpected) {
        SCOPED_TRACE(expected.name);
        WNDCLASSEXA info = {};
        info.cbSize = sizeof(info);
        ASSERT_TRUE(GetClassInfoExA(Instance(), expected.name, &info));
        // LoadIconA gives the same shared handle for the same resource, so equal handles mean the
        // same icon.
        EXPECT_EQ(info.hIcon, icon);
        ASSERT_NE(info.hIconSm, nullptr);
        // One small icon serves every class, made once.
        if (!smallIcon) smallIcon = info.hIconSm;
        EXPECT_EQ(info.hIconSm, smallIcon);
    }
    // It has the caption's size, taken from the program's icon.
    ICONINFO parts = {};
    // GetIconInfo makes copies of the icon's bitmaps, which the caller has to delete, as is done
    // below.
    ASSERT_TRUE(GetIconInfo(smallIcon, &parts));
    BITMAP mask = {};
    ASSERT_TRUE(GetObjectA(parts.hbmMask, sizeof mask, &mask));
    // Only the width is checked on the mask: an icon without a colour bitmap keeps two masks
    // stacked in it, so its height is doubled. The height is checked on the colour bitmap.
    EXPECT_EQ(mask.bmWidth, GetSystemMetrics(SM_CXSMICON));
    if (parts.hbmColor) {
        BITMAP colour = {};
        ASSERT_TRUE(GetObjectA(parts.hbmColor, sizeof colour, &colour));
        EXPECT_EQ(colour.bmWidth, GetSystemMetrics(SM_CXSMICON));
        EXPECT_EQ(colour.bmHeight, GetSystemMetrics(SM_CYSMICON));
        DeleteObject(parts.hbmColor);
    }
    DeleteObject(parts.hbmMask);
}

TEST_F(WindowClassesTest, WindowWordHoldsAWholePointer)
{
    ASSERT_EQ(RegisterWindowClasses(Instance()), 1);
    HWND window = CreateWindowExA(0, "MiscClass", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  Instance(), nullptr);
    ASSERT_NE(window, nullptr);
    // A value with bits above the low 32, as a 64-bit heap pointer can have.
    LONG_PTR value = (LONG_PTR)0x123456789ABCDEF0LL;
    // SetWindowLongPtrA returns the previous value, which may well be 0, so failure can be told
    // only by clearing the last error first and reading it afterwards.
    SetLastError(0);
    SetWindowLongPtrA(window, 0, value);
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_EQ(GetWindowLongPtrA(window, 0), value);
    DestroyWindow(window);
}

TEST_F(WindowClassesTest, AFailedRegistrationStopsThere)
{
    // The ninth class already exists, so its registration fails.
    WNDCLASSA taken = {};
    // A procedure unlike the program's own, so the end of the test can show that this class was
    // not replaced.
    taken.lpfnWndProc = DefWindowProcA;
    taken.hInstance = Instance();
    taken.lpszClassName = "ToolPaneClass";
    ASSERT_TRUE(RegisterClassA(&taken));

    EXPECT_EQ(RegisterWindowClasses(Instance()), 0);
    // The eight classes before the failure stay registered and the fifteen after it are not tried.
    // Index 8 is left out, since that name exists either way; it is checked after the loop.
    for (int i = 0; i < 24; i++) {
        SCOPED_TRACE(kExpected[i].name);
        if (i < 8) {
            EXPECT_TRUE(IsRegistered(kExpected[i].name));
        } else if (i > 8) {
            EXPECT_FALSE(IsRegistered(kExpected[i].name));
        }
    }
    WNDCLASSEXA info = {};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetClassInfoExA(Instance(), "ToolPaneClass", &info));
    EXPECT_EQ(info.lpfnWndProc, DefWindowProcA);
}

TEST_F(WindowClassesTest, HelpFilePath)
{
    char buffer[MAX_PATH];
    // Without a directory the path still gets its backslash.
    EXPECT_EQ(BuildHelpFilePath(buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "\\T!ExpSummit.hlp");

    // Must be a heap copy, because TearDown frees it.
    gAppDirectory = _strdup("C:\\Talvo");
    EXPECT_EQ(BuildHelpFilePath(buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "C:\\Talvo\\T!ExpSummit.hlp");

    // A path that does not fit is not cut to another file's name.
    char small[20];
    memset(small, 'x', sizeof(small));
    // The path has 24 characters and needs 25 bytes with its end, but the buffer has 20. The call
    // returns 0 and leaves an empty string; the fill of x shows that it was written.
    EXPECT_EQ(BuildHelpFilePath(small, sizeof(small)), 0);
    EXPECT_STREQ(small, "");

    // Registration keeps the path for the help commands.
    gHelpFilePath[0] = '\0';
    ASSERT_EQ(RegisterWindowClasses(Instance()), 1);
    EXPECT_STREQ(gHelpFilePath, "C:\\Talvo\\T!ExpSummit.hlp");
}

TEST_F(WindowClassesTest, RegistrationSetsTheDefaultFonts)
{
    // Filled with a pattern first, so that a field which registration left unset would not pass as
    // 0.
    memset(&gFirstDefaultFont, 0x55, sizeof(gFirstDefaultFont));
    memset(&gTextFontDefault, 0x55, sizeof(gTextFontDefault));
    ASSERT_EQ(RegisterWindowClasses(Instance()), 1);

    // The two fonts are expected to differ in height alone. A negative height asks for the height
    // of the characters and not of the whole cell.
    struct { const LOGFONTA* font; LONG height; } cases[] = {
        { &gFirstDefaultFont, -16 },
        { &gTextFontDefault, -28 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        const LOGFONTA& f = *c.font;
        EXPECT_EQ(f.lfHeight, c.height);
        EXPECT_EQ(f.lfWidth, 0);
        EXPECT_EQ(f.lfEscapement, 0);
        EXPECT_EQ(f.lfOrientation, 0);
        EXPECT_EQ(f.lfWeight, 0);
        EXPECT_EQ(f.lfItalic, 1);
        EXPECT_EQ(f.lfUnderline, 0);
        EXPECT_EQ(f.lfStrikeOut, 0);
        EXPECT_EQ(f.lfCharSet, 0);
        EXPECT_EQ(f.lfOutPrecision, 0);
        EXPECT_EQ(f.lfClipPrecision, 0);
        EXPECT_EQ(f.lfQuality, 0);
        EXPECT_EQ(f.lfPitchAndFamily, 0x34);
        EXPECT_STREQ(f.lfFaceName, "Arial");
    }
}

}  // namespace
