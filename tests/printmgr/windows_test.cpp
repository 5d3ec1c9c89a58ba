// The print manager's windows in the test's own process: a hidden frame
// without a 3D view window, a design window without a render child, and an
// end of the program that releases the cursors, the menu and the cached
// layout images once, whichever of the two destroy notices comes first.
#include <gtest/gtest.h>

#include "app/app.h"
#include "ui/commands.h"
#include "layout/layout.h"
#include "printmgr/printmgr.h"
#include "support/gui.h"
#include "support/testing.h"
#include "view3d/view3d.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int CountChildren(HWND parent, const char* className)
{
    struct Search {
        const char* name;
        int count;
    } search = { className, 0 };
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM lParam) -> BOOL {
            Search* s = (Search*)lParam;
            char name[64] = "";
            GetClassNameA(window, name, sizeof name);
            if (strcmp(name, s->name) == 0) s->count++;
            return TRUE;
        },
        (LPARAM)&search);
    return search.count;
}

TEST(PrintManagerWindows, TheHiddenFrameEndsTheProgramOnce)
{
    testing_support::TempDir dir;
    char* savedDirectory = gAppDirectory;
    gAppDirectory = strdup(dir.path().c_str());
    for (const char* folder : { "\\Plugins", "\\Plugins\\Sheetwright", "\\Plugins\\Sheetwright\\Data" })
        CreateDirectoryA((dir.path() + folder).c_str(), nullptr);
    const std::string cached = dir.path() + "\\Plugins\\Sheetwright\\Data\\layout1.BMP";
    ASSERT_TRUE(testing_support::WriteFileBytes(cached, { 'B', 'M' }));

    HINSTANCE instance = GetModuleHandleA(nullptr);
    testing_support::UnregisterProgramClasses();
    ASSERT_EQ(RegisterWindowClasses(instance), 1);
    LoadProgramCursors(instance);
    LoadMenuBar();
    ASSERT_NE(gMainMenu, nullptr);
    gPaperSizeReported = 0;
    gFrameWindow = CreateFrameWindow(instance);
    ASSERT_NE(gFrameWindow, nullptr);
    HWND frame = gFrameWindow;
    SendMessageA(frame, WM_COMMAND, kCmdNewDesign, 0);
    ASSERT_NE(gCurrentDesign, nullptr);
    ASSERT_NE(gPlanWindow, nullptr);
    EXPECT_FALSE(IsWindowVisible(frame));
    EXPECT_FALSE(IsWindowVisible(gPlanWindow));
    EXPECT_EQ(gSpaceviewWindow, nullptr);
    EXPECT_EQ(gRenderWindow, nullptr);
    EXPECT_EQ(CountChildren(frame, "SpaceviewClass"), 0);
    EXPECT_EQ(CountChildren(frame, "RenderClass"), 0);
    EXPECT_EQ(CountChildren(frame, "DocumentClass"), 1);

    {
        testing_support::BoxAnswerer boxes(IDOK);
        SendMessageA(frame, WM_COMMAND, kCmdExit, 0);
        EXPECT_EQ(boxes.Count(), 0u);
    }
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_EQ(gFrameWindow, nullptr);
    EXPECT_TRUE(testing_support::TakeQuitMessage());
    EXPECT_EQ(gMainMenu, nullptr);
    for (HCURSOR cursor : gProgramCursors) EXPECT_EQ(cursor, nullptr);
    EXPECT_FALSE(testing_support::FileExists(cached));

    testing_support::Pump();
    testing_support::UnregisterProgramClasses();
    gCurrentDesign = nullptr;
    gPlanWindow = nullptr;
    free(gAppDirectory);
    gAppDirectory = savedDirectory;
}

// The hidden frame owns the print manager's dialogs, which open over their
// owner: it takes the place of Sheetwright's frame, the window in front
// when the job began, and stays hidden; a window of another kind in front
// leaves it where it was made.
TEST(PrintManagerWindows, TheHiddenFrameLiesOverTheFrameThatStartedTheJob)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    testing_support::UnregisterProgramClasses();
    ASSERT_EQ(RegisterWindowClasses(instance), 1);
    HWND frame = CreateFrameWindow(instance);
    ASSERT_NE(frame, nullptr);
    HWND caller = CreateWindowExA(0, "FrameClass", "Talvo! Sheetwright",
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE, 150, 120, 700, 500, nullptr,
                                  nullptr, instance, nullptr);
    ASSERT_NE(caller, nullptr);
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 20, 30, 200, 100,
                                 nullptr, nullptr, instance, nullptr);
    ASSERT_NE(other, nullptr);
    RECT made = {}, placed = {}, wanted = {};
    GetWindowRect(frame, &made);

    PlaceOverCallersFrame(frame, other);
    GetWindowRect(frame, &placed);
    EXPECT_TRUE(EqualRect(&made, &placed));

    PlaceOverCallersFrame(frame, caller);
    GetWindowRect(frame, &placed);
    GetWindowRect(caller, &wanted);
    EXPECT_TRUE(EqualRect(&placed, &wanted))
        << placed.left << "," << placed.top << " " << placed.right << "," << placed.bottom;
    EXPECT_FALSE(IsWindowVisible(frame));
    EXPECT_FALSE(IsZoomed(frame));

    DestroyWindow(other);
    DestroyWindow(caller);
    DestroyWindow(frame);
    testing_support::Pump();
    testing_support::TakeQuitMessage();
    testing_support::UnregisterProgramClasses();
    gFrameWindow = nullptr;
}

}  // namespace
