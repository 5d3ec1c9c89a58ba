// The template library in the running program, end to end: the sample
// templates are written into the host's folder by the build's template
// tool, a stand-in host starts the real Sheetwright on the sample house, a
// click on the Domicad Layout Box tool shows the templates under their
// caption, each with its preview; the pointer on an entry names its
// template in the status bar, and a right click offers "Delete Layout".
// The screen is read back, so the suite has the desktop to itself.
#include "support/gui.h"
#include "support/injected_input.h"
#include "support/screen_image.h"
#include "support/stand_in_host.h"
#include "support/started_program.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testing_support::FindVisibleChild;
using testing_support::HostMessageKind;
using testing_support::InputScript;
using testing_support::ScreenImage;
using testing_support::StandInHost;
using testing_support::StartedProgram;
using testing_support::TempDir;

const DWORD kStartTimeout = 60000;

std::vector<HWND> Children(HWND parent)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

// Pixels of the window as the screen shows it that are not the button face.
int Ink(HWND window)
{
    ScreenImage image;
    if (!image.Capture(window)) return 0;
    int n = 0;
    for (int y = 2; y < image.height() - 2; y++)
        for (int x = 2; x < image.width() - 2; x++)
            n += image.Colour(x, y) != GetSysColor(COLOR_BTNFACE);
    return n;
}

std::string WindowText(HWND window)
{
    char text[256] = "";
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_ABORTIFHUNG, 2000,
                        &result);
    return text;
}

// Whether the process shows a popup menu.
bool MenuShown(DWORD process)
{
    return testing_support::FindProcessWindow(process, "#32768") != nullptr;
}

TEST(LibraryEndToEndDesktop, TheLayoutBoxToolShowsTheTemplateLibrary)
{
    TempDir root;
    ASSERT_FALSE(root.path().empty());
    StandInHost host(root.path());
    sample_exchange::Options options;
    options.version = 9000;
    ASSERT_TRUE(host.WriteExchangeFile(options));

    // The build's template tool fills the host's template library.
    {
        StartedProgram tool;
        ASSERT_TRUE(tool.Start(testing_support::ProgramPath("make_sample_templates.exe"),
                               "\"" + host.hostFolder() + "\"", host.hostFolder()));
        ASSERT_TRUE(tool.WaitForEnd(kStartTimeout)) << "the template tool did not end";
        ASSERT_EQ(0u, tool.ExitCode());
    }
    const std::string templates = host.hostFolder() + "\\PlugIns\\Sheetwright\\Templates\\";
    for (const char* file : { "Plan and Views", "Full Plan", "Two Views" })
        for (const char* ext : { ".TLI", ".TLD", ".TLP" })
            ASSERT_TRUE(testing_support::FileExists(templates + file + ext)) << file << ext;

    ASSERT_TRUE(host.Start(testing_support::ProgramPath("Sheetwright.exe")));
    ASSERT_TRUE(host.WaitFor(HostMessageKind::kOpen, kStartTimeout)) << "no open message";
    HWND frame = host.FindProgramWindow("FrameClass");
    ASSERT_NE(nullptr, frame);
    HWND statusBar = host.FindProgramChild("StatusBarClass");
    ASSERT_NE(nullptr, statusBar);
    HWND tool = FindVisibleChild(frame, "ToolPaneClass", 8000);
    ASSERT_NE(nullptr, tool);

    InputScript click;
    click.SetKeysProcess(host.processId());
    click.LeftClick(tool, 10, 10).Pause(100);
    HWND pane = nullptr;
    click.WaitUntil([&] {
        pane = host.FindProgramChild("SymbarClass");
        return pane && IsWindowVisible(pane) && Children(pane).size() == 3;
    }, "three templates in the library pane", 20000);
    ASSERT_TRUE(click.Run(40000)) << click.failure();

    // Each entry shows its preview picture; the caption names the library.
    const std::vector<HWND> entries = Children(pane);
    for (HWND entry : entries) {
        char name[32] = "";
        GetClassNameA(entry, name, sizeof name);
        EXPECT_STREQ("SymEntryClass", name);
        EXPECT_GT(Ink(entry), 300);
        RECT r;
        GetWindowRect(entry, &r);
        EXPECT_EQ(53, r.right - r.left);
    }
    {
        ScreenImage image;
        ASSERT_TRUE(image.Capture(frame));
        RECT paneRect;
        GetWindowRect(pane, &paneRect);
        POINT top = { paneRect.left, paneRect.top };
        ScreenToClient(frame, &top);
        int ink = 0;
        for (int y = top.y - 14; y < top.y; y++)
            for (int x = top.x - 10; x < top.x + 70 && x < image.width(); x++)
                ink += x >= 0 && y >= 0 && image.Black(x, y);
        EXPECT_GT(ink, 20) << "no caption over the pane";
    }

    // The pointer on each entry, coming from the empty part of the pane
    // below them, names its template in the status bar.
    std::vector<std::string> names;
    for (HWND entry : entries) {
        InputScript hover;
        hover.MoveTo(pane, 20, 4 * 52).Pause(100).MoveTo(entry, 20, 20).MoveTo(entry, 24, 24);
        hover.WaitUntil([&] {
            const std::string text = WindowText(statusBar);
            for (const char* n : { "Plan and 3D View", "Full Sheet Plan", "Two 3D Views" })
                if (text == n) return true;
            return false;
        }, "a template's name in the status bar", 8000);
        ASSERT_TRUE(hover.Run()) << hover.failure() << " shows " << WindowText(statusBar);
        names.push_back(WindowText(statusBar));
    }
    const std::vector<std::string> hovered = names;
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::vector<std::string>({ "Full Sheet Plan", "Plan and 3D View", "Two 3D Views" }),
              names);

    // A right click offers to delete the template: its one item, on the
    // protected template, is answered that it cannot be deleted.
    const auto master = std::find(hovered.begin(), hovered.end(), "Full Sheet Plan");
    ASSERT_NE(hovered.end(), master);
    testing_support::BoxAnswerer boxes(IDOK, nullptr, host.processId());
    InputScript menu;
    menu.SetKeysProcess(host.processId());
    menu.MoveTo(entries[master - hovered.begin()], 20, 20).RightDown();
    menu.WaitUntil([&] { return MenuShown(host.processId()); }, "the entry's popup menu", 8000);
    menu.RightUp().Pause(50).Key(VK_DOWN).Key(VK_RETURN);
    menu.WaitUntil([&] { return boxes.Count() == 1; }, "the program's box", 8000);
    ASSERT_TRUE(menu.Run()) << menu.failure();
    ASSERT_TRUE(boxes.WaitForBoxes(1));
    EXPECT_EQ("Sorry, this layout cannot be deleted.", boxes.Texts()[0]);
    // The protected template's files stay, and the pane, listed again after
    // the box in the program's own time, shows all three once more.
    for (const char* ext : { ".TLI", ".TLD", ".TLP" })
        EXPECT_TRUE(testing_support::FileExists(templates + "Full Plan" + ext)) << ext;
    InputScript settle;
    settle.WaitUntil([&] { return Children(pane).size() == 3; }, "three templates listed again",
                     8000);
    EXPECT_TRUE(settle.Run()) << settle.failure() << ": " << Children(pane).size() << " listed";
}

}  // namespace
