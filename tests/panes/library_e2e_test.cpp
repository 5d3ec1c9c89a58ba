// The template library in the running program, end to end: the sample
// templates are written into the host's folder by the build's template
// tool, a stand-in host starts the real Sheetwright on the sample house, a
// click on the Domicad Layout Box tool shows the templates under their
// caption, each with its preview; the pointer on an entry names its
// template in the status bar, and a right click offers "Delete Layout".
// Dragged onto the sheet, a template asks whether it replaces the layout:
// No adds its boxes beside the sample's plan box, Yes puts them and the
// template's lot in place of the layout, Cancel leaves it; the host reads
// the sheet's boxes back.
// The screen is read back, so the suite has the desktop to itself.
#include "dialogs/running_program.h"
#include "model/document.h"
#include "sample_templates.h"
#include "support/gui.h"
#include "support/injected_input.h"
#include "support/screen_image.h"
#include "support/stand_in_host.h"
#include "support/started_program.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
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

// ---- a template dropped onto the sheet ---------------------------------------------

class TemplateDropEndToEndDesktop : public dialog_testing::RunningProgramTest {
protected:
    // The program on the sample house; the host's folder holds the
    // placeholder pictures of boxes without content and the sample
    // templates, and the Domicad Layout Box tool shows the template library.
    void StartWithTemplates()
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        const std::string plugIn = host_->hostFolder() + "\\Plugins\\Sheetwright";
        ASSERT_TRUE(testing_support::CopyFolder(
            testing_support::ProgramPath("PlugIns/Sheetwright/Private"), plugIn + "\\Private"));
        {
            StartedProgram tool;
            ASSERT_TRUE(tool.Start(testing_support::ProgramPath("make_sample_templates.exe"),
                                   "\"" + host_->hostFolder() + "\"", host_->hostFolder()));
            ASSERT_TRUE(tool.WaitForEnd(kStartTimeout)) << "the template tool did not end";
            ASSERT_EQ(0u, tool.ExitCode());
        }
        statusBar_ = host_->FindProgramChild("StatusBarClass");
        ASSERT_NE(nullptr, statusBar_);
        HWND tool = FindVisibleChild(frame_, "ToolPaneClass", 8000);
        ASSERT_NE(nullptr, tool);
        InputScript click;
        click.SetKeysProcess(host_->processId());
        click.LeftClick(tool, 10, 10);
        click.WaitUntil([&] {
            pane_ = host_->FindProgramChild("SymbarClass");
            return pane_ && IsWindowVisible(pane_) && Children(pane_).size() == 3;
        }, "three templates in the library pane", 20000);
        ASSERT_TRUE(click.Run(40000)) << click.failure();
    }

    // The library entry whose template is named so, found by the name the
    // status bar shows with the pointer on it.
    HWND EntryNamed(const char* name)
    {
        auto named = [&] {
            const std::string text = WindowText(statusBar_);
            for (const sample_templates::Template& t : sample_templates::kTemplates)
                if (text == t.name) return true;
            return false;
        };
        // What each entry showed, for the message of a search that fails.
        search_.clear();
        for (HWND entry : Children(pane_)) {
            // From the empty part of the pane below the entries, which
            // takes the last entry's name away.
            InputScript hover;
            hover.MoveTo(pane_, 20, 4 * 52).MoveTo(pane_, 24, 4 * 52 + 4);
            hover.WaitUntil([&] { return !named(); }, "no template's name in the status bar", 8000);
            hover.MoveTo(entry, 20, 20).MoveTo(entry, 24, 24);
            hover.WaitUntil(named, "a template's name in the status bar", 8000);
            const bool hovered = hover.Run();
            const std::string shown = WindowText(statusBar_);
            if (hovered && shown == name) return entry;
            search_ += " [" + (hovered ? shown : hover.failure() + ", the status bar showing \""
                                                     + shown + "\" under " + UnderCursor())
                + "]";
        }
        search_ = std::string("no entry named ") + name + ":" + search_;
        return nullptr;
    }

    // The window under the cursor and where the cursor is.
    static std::string UnderCursor()
    {
        POINT at = { 0, 0 };
        GetCursorPos(&at);
        return testing_support::Describe(WindowFromPoint(at)) + " at ("
            + std::to_string(at.x) + ", " + std::to_string(at.y) + ")";
    }

    // The entry dragged into the middle of the plan box on the sheet (on
    // the lot) and released there; the question answered with `answer`.
    void DropOnSheet(HWND entry, int answer)
    {
        testing_support::BoxAnswerer question(answer, "Replace/Append Layout", host_->processId());
        const POINT at = { (planBox_.left + planBox_.right) / 2,
                           (planBox_.top + planBox_.bottom) / 2 };
        InputScript drag;
        drag.MoveTo(entry, 12 + 18 * (drops_++ % 2), 20).LeftDown().WaitForCapture(entry);
        drag.MoveTo(plan_, at.x - 40, at.y).MoveTo(plan_, at.x - 10, at.y).MoveTo(plan_, at.x, at.y);
        drag.LeftUp();
        ASSERT_TRUE(drag.Run(30000)) << drag.failure();
        ASSERT_TRUE(question.WaitForBoxes(1)) << "no question after the drop";
        EXPECT_EQ("Replace current Layout Design?", question.Texts()[0]);
    }

    // The template's boxes as the template tool laid them out on a new
    // design's lot.
    static std::vector<sample_exchange::WriteBack::Box> TemplateBoxes(const char* name)
    {
        std::vector<sample_exchange::WriteBack::Box> boxes;
        DesignSettings* fresh = NewDesignSettings();
        EXPECT_NE(nullptr, fresh);
        if (!fresh) return boxes;
        for (const sample_templates::Template& t : sample_templates::kTemplates) {
            if (strcmp(t.name, name) != 0) continue;
            for (int i = 0; i < t.count; i++) {
                sample_exchange::WriteBack::Box box;
                box.kind = t.boxes[i].kind;
                sample_templates::BoxRect(t.boxes[i], fresh->lotRect, box.rect);
                boxes.push_back(box);
            }
        }
        free(fresh);
        return boxes;
    }

    static sample_exchange::WriteBack::Box SamplePlanBox()
    {
        sample_exchange::WriteBack::Box box;
        box.kind = kLayoutBoxPlanView;
        for (int i = 0; i < 4; i++) box.rect[i] = sample_exchange::kPlanBoxRect[i];
        return box;
    }

    // The boxes read back are these, in any order, each rectangle within a
    // tenth of a page unit.
    static ::testing::AssertionResult SameBoxes(
        const std::vector<sample_exchange::WriteBack::Box>& back,
        std::vector<sample_exchange::WriteBack::Box> expected)
    {
        std::string text;
        for (const auto& b : back)
            text += " " + std::to_string(b.kind) + " (" + std::to_string(b.rect[0]) + ", "
                + std::to_string(b.rect[1]) + ", " + std::to_string(b.rect[2]) + ", "
                + std::to_string(b.rect[3]) + ")";
        if (back.size() != expected.size())
            return ::testing::AssertionFailure()
                << back.size() << " boxes instead of " << expected.size() << ":" << text;
        for (const auto& b : back) {
            auto same = std::find_if(expected.begin(), expected.end(), [&](const auto& e) {
                if (e.kind != b.kind) return false;
                for (int i = 0; i < 4; i++)
                    if (std::abs(e.rect[i] - b.rect[i]) > 0.1f) return false;
                return true;
            });
            if (same == expected.end())
                return ::testing::AssertionFailure() << "a box of no expected place:" << text;
            expected.erase(same);
        }
        return ::testing::AssertionSuccess();
    }

    // The sheet's pixels in a rectangle of the plan window, row by row.
    std::vector<uint32_t> SheetPixels(const RECT& r) const
    {
        std::vector<uint32_t> pixels;
        testing_support::ScreenImage image;
        if (!image.Capture(plan_) || r.right > image.width() || r.bottom > image.height())
            return pixels;
        for (int y = std::max(0L, r.top); y < r.bottom; y++)
            for (int x = std::max(0L, r.left); x < r.right; x++)
                pixels.push_back(image.pixels()[(size_t)y * image.width() + x]);
        return pixels;
    }

    HWND statusBar_ = nullptr;
    HWND pane_ = nullptr;
    std::string search_;
    int drops_ = 0;
};

TEST_F(TemplateDropEndToEndDesktop, CancelLeavesTheLayoutAndNoAddsTheTemplatesBoxes)
{
    ASSERT_NO_FATAL_FAILURE(StartWithTemplates());
    HWND entry = EntryNamed("Plan and 3D View");
    ASSERT_NE(nullptr, entry) << search_;
    ASSERT_NO_FATAL_FAILURE(DropOnSheet(entry, IDCANCEL));
    // Where the template's plan box goes, the sheet shows the house's plan
    // box before; after No the new box is drawn over it.
    const std::vector<sample_exchange::WriteBack::Box> added = TemplateBoxes("Plan and 3D View");
    ASSERT_EQ(3u, added.size());
    const POINT from = At(added[0].rect[1], added[0].rect[0]);
    const POINT to = At(added[0].rect[3], added[0].rect[2]);
    const RECT area = { from.x + 2, from.y + 2, to.x - 2, to.y - 2 };
    ASSERT_GT(area.right - area.left, 20);
    ASSERT_GT(area.bottom - area.top, 20);
    const std::vector<uint32_t> before = SheetPixels(area);
    entry = EntryNamed("Plan and 3D View");
    ASSERT_NE(nullptr, entry) << search_;
    ASSERT_NO_FATAL_FAILURE(DropOnSheet(entry, IDNO));
    double changed = 0.0;
    EXPECT_TRUE(testing_support::PumpUntil(
        [&] {
            const std::vector<uint32_t> after = SheetPixels(area);
            size_t n = 0;
            for (size_t i = 0; i < after.size() && i < before.size(); i++) n += after[i] != before[i];
            changed = after.empty() ? 0.0 : (double)n / after.size();
            return changed > 0.05;
        },
        dialog_testing::kProgramPaintTimeout))
        << "the template's plan box is not drawn on the sheet: " << changed << " changed";

    const sample_exchange::WriteBack back = ExitKeepingTheSheet();
    std::vector<sample_exchange::WriteBack::Box> expected = added;
    expected.push_back(SamplePlanBox());
    EXPECT_TRUE(SameBoxes(back.boxes, expected));
    // The sheet's own title stays beside the boxes, and its lot.
    EXPECT_NE(nullptr, dialog_testing::FindSheetObject(back, 144));
    for (int i = 0; i < 4; i++) EXPECT_EQ(sample_exchange::kLotRect[i], back.page[i]) << i;
}

TEST_F(TemplateDropEndToEndDesktop, YesReplacesTheLayoutWithTheTemplates)
{
    ASSERT_NO_FATAL_FAILURE(StartWithTemplates());
    HWND entry = EntryNamed("Two 3D Views");
    ASSERT_NE(nullptr, entry) << search_;
    ASSERT_NO_FATAL_FAILURE(DropOnSheet(entry, IDYES));

    const sample_exchange::WriteBack back = ExitKeepingTheSheet();
    const std::vector<sample_exchange::WriteBack::Box> expected = TemplateBoxes("Two 3D Views");
    ASSERT_EQ(2u, expected.size());
    EXPECT_TRUE(SameBoxes(back.boxes, expected));
    // The sample's plan box and the sheet's title went with the layout;
    // the sheet takes the template's lot.
    EXPECT_EQ(nullptr, dialog_testing::FindSheetObject(back, 144));
    DesignSettings* fresh = NewDesignSettings();
    ASSERT_NE(nullptr, fresh);
    for (int i = 0; i < 4; i++) EXPECT_EQ(fresh->lotRect[i], back.page[i]) << i;
    free(fresh);
}

}  // namespace
