// The title, the template save and the undo switch in the running program:
// a stand-in host starts the real Sheetwright on the sample house. A
// double-click on the sheet's title opens Edit Text, where a new text and
// the 90-degree radio turn the title on the screen; Ctrl+S names the sheet
// as a layout template, whose info file holds the typed name; Edit > Undo
// Preferences... turns undo off after its question, so that a move made
// afterwards is not undone by Ctrl+Z. The host reads the title and its
// place back from the sheet kept at File > Exit. Confirmed without a
// change, Edit Text leaves the title as it was, on the screen and in the
// sheet kept. Real input reaches the program, so the suite has the desktop
// to itself.
#include "running_program.h"
#include "support/dialog_driver.h"
#include "support/gui.h"
#include "support/injected_input.h"
#include "support/screen_image.h"
#include "support/stand_in_host.h"
#include "support/testing.h"

#include "resource.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using sample_exchange::WriteBack;
using testing_support::DialogDriver;
using testing_support::FindBlackFrame;
using testing_support::HostMessageKind;
using testing_support::InputScript;
using testing_support::ScreenImage;
using testing_support::StandInHost;
using testing_support::TempDir;

const DWORD kPaintTimeout = dialog_testing::kProgramPaintTimeout;
const char* const kProgramCaption = "Talvo! Sheetwright";

// The middle of the sample's title (page units), as the program sizes its
// box to its text.
const float kTitleMiddle[2] = { -1500.0f, -5000.0f };

// The bounds of the pixels inked in one capture and not in the other (when
// given), inside `area`; empty when none.
RECT InkOnlyIn(const ScreenImage& ink, const ScreenImage* other, const RECT& area)
{
    RECT found = { 1 << 20, 1 << 20, -1, -1 };
    if (other && (other->width() != ink.width() || other->height() != ink.height()))
        return RECT{};
    for (int y = std::max(0L, area.top); y < std::min((LONG)ink.height(), area.bottom); y++)
        for (int x = std::max(0L, area.left); x < std::min((LONG)ink.width(), area.right); x++) {
            if (!ink.Ink(x, y) || (other && other->Ink(x, y))) continue;
            found.left = std::min(found.left, (LONG)x);
            found.top = std::min(found.top, (LONG)y);
            found.right = std::max(found.right, (LONG)x + 1);
            found.bottom = std::max(found.bottom, (LONG)y + 1);
        }
    if (found.right < 0) return RECT{};
    return found;
}

// A popup menu of the program is on the screen.
bool ProgramMenuShown(DWORD process)
{
    struct Search {
        DWORD process;
        bool found;
    } search = { process, false };
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            Search* s = (Search*)data;
            char name[16] = "";
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            GetClassNameA(window, name, sizeof name);
            if (owner == s->process && strcmp(name, "#32768") == 0 && IsWindowVisible(window))
                s->found = true;
            return !s->found;
        },
        (LPARAM)&search);
    return search.found;
}

class TextTemplateUndoEndToEndDesktop : public dialog_testing::RunningProgramTest {
protected:
    // The plan window once it shows the sample's title in `area` (a line of
    // text, more than twice as wide as it is high) and two reads of it
    // agree. Two equal reads alone can come in a pause of a paint that has
    // not drawn the title yet. False when it never does.
    bool ShowsTitle(const RECT& area, ScreenImage* image)
    {
        UpdateWindow(plan_);
        return testing_support::PumpUntil(
            [&] {
                ScreenImage again;
                if (!image->Capture(plan_) || !again.Capture(plan_)
                    || image->pixels() != again.pixels())
                    return false;
                const RECT ink = InkOnlyIn(*image, nullptr, area);
                return ink.right - ink.left > 2 * (ink.bottom - ink.top);
            },
            kPaintTimeout);
    }

    std::vector<std::string> TemplateNames() const
    {
        std::vector<std::string> names;
        const std::string folder = host_->hostFolder() + "\\Plugins\\Sheetwright\\Templates";
        WIN32_FIND_DATAA data;
        HANDLE search = FindFirstFileA((folder + "\\*.TLI").c_str(), &data);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            char name[300] = "";
            GetPrivateProfileStringA("Description", "ObjectName", "", name, sizeof name,
                                     (folder + "\\" + data.cFileName).c_str());
            names.push_back(name);
        } while (FindNextFileA(search, &data));
        FindClose(search);
        return names;
    }

    // The sample's title shown in the plan window (`image`): its middle
    // and the area above the plan box, which stays as it is, that it is
    // looked for in.
    void FindTitle(ScreenImage* image)
    {
        title_ = At(kTitleMiddle[0], kTitleMiddle[1]);
        const int reach = (planBox_.right - planBox_.left) / 2;
        area_ = { title_.x - reach, 0, title_.x + reach, planBox_.top - 2 };
        ASSERT_TRUE(ShowsTitle(area_, image)) << "the sample's title was not shown";
    }

    // The title's Edit Text opened by a double-click on the title and
    // played by the driver; the dialog showed the title's text.
    void EditTitle(DialogDriver& edit)
    {
        edit.Start();
        InputScript click = Keys();
        click.DoubleClick(plan_, title_.x, title_.y);
        ASSERT_TRUE(click.Run()) << click.failure();
        ASSERT_TRUE(edit.Finish()) << edit.failure();
        EXPECT_EQ(sample_exchange::kTitleText, edit.Seen().Text(IDC_TEXT_FIELD));
    }

    POINT title_ = {};
    RECT area_ = {};
};

TEST_F(TextTemplateUndoEndToEndDesktop, TitleTurnedSavedAsTemplateAndUndoSwitchedOff)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ScreenImage before;
    ASSERT_NO_FATAL_FAILURE(FindTitle(&before));
    const RECT area = area_;

    // The title's dialog: a new text turned a quarter.
    DialogDriver edit("Edit Text", host_->processId());
    edit.Look().Type(IDC_TEXT_FIELD, "North Elevation").Click(IDC_TEXT_ANGLE_FIRST + 2).Ok();
    ASSERT_NO_FATAL_FAILURE(EditTitle(edit));
    EXPECT_EQ(IDC_TEXT_ANGLE_FIRST, edit.Seen().CheckedAmong(IDC_TEXT_ANGLE_FIRST,
                                                              IDC_TEXT_ANGLE_CUSTOM));

    // The old title went, the new one stands taller than wide.
    RECT gone = {}, came = {};
    const bool turned = testing_support::PumpUntil(
        [&] {
            ScreenImage after;
            if (!after.Capture(plan_)) return false;
            gone = InkOnlyIn(before, &after, area);
            came = InkOnlyIn(after, &before, area);
            return gone.right - gone.left > 2 * (gone.bottom - gone.top)
                && came.bottom - came.top > 2 * (came.right - came.left);
        },
        kPaintTimeout);
    EXPECT_TRUE(turned) << "the old title " << gone.right - gone.left << " x "
                        << gone.bottom - gone.top << ", the new one " << came.right - came.left
                        << " x " << came.bottom - came.top;

    // Edit > Undo Preferences... (two below the first item of Edit): undo off after
    // its question.
    testing_support::BoxAnswerer yes(IDYES, kProgramCaption, host_->processId());
    DialogDriver undo("Undo Preferences", host_->processId());
    undo.Look().Click(IDC_UNDO_DEACTIVATE).Ok();
    undo.Start();
    // A click on the empty sheet below the plan box brings the frame back
    // to the front after the library listed the new template.
    const POINT empty = At(0.0f, 6000.0f);
    InputScript menu = Keys();
    menu.LeftClick(plan_, empty.x, empty.y)
        .Pause(100)
        .KeyDown(VK_MENU)
        .Key('E')
        .KeyUp(VK_MENU)
        .WaitUntil([&] { return ProgramMenuShown(host_->processId()); }, "the Edit menu")
        .Key(VK_DOWN)   // the popup opened on its first item
        .Pause(100)
        .Key(VK_DOWN)
        .Pause(100)
        .Key(VK_RETURN);
    ASSERT_TRUE(menu.Run()) << menu.failure();
    ASSERT_TRUE(undo.Finish()) << undo.failure();
    ASSERT_TRUE(yes.WaitForBoxes(1)) << "no question before undo was turned off";
    EXPECT_FALSE(undo.Seen().Checked(IDC_UNDO_DEACTIVATE));
    EXPECT_NE(std::string::npos, yes.Texts()[0].find("Are you sure you want to Deactivate Undo?"));
    // Over the dialog that asks it.
    EXPECT_EQ(undo.dialog(), yes.Boxes()[0].owner);

    // Ctrl+S: the sheet as a layout template under the typed name.
    DialogDriver save("Save to Layout Template Library", host_->processId());
    save.Look().Type(IDC_TEMPLATE_NAME, "North sheet").Ok();
    save.Start();
    InputScript ctrlS = Keys();
    ctrlS.KeyDown(VK_CONTROL).Key('S').KeyUp(VK_CONTROL);
    ASSERT_TRUE(ctrlS.Run()) << ctrlS.failure();
    ASSERT_TRUE(save.Finish()) << save.failure();
    EXPECT_EQ("Layout Name", save.Seen().Text(IDC_TEMPLATE_NAME));
    // The program writes the description file while this looks: it can be
    // found before its name is in it.
    const std::vector<std::string> expected = { "North sheet" };
    std::vector<std::string> names;
    testing_support::PumpUntil([&] { return (names = TemplateNames()) == expected; }, 20000);
    ASSERT_EQ(expected, names);
    // The save draws the sheet again; the keys below wait until it stands.
    ASSERT_TRUE(testing_support::PumpUntil(
        [&] {
            ScreenImage first, second;
            if (!first.Capture(plan_)) return false;
            Sleep(200);
            return second.Capture(plan_) && first.pixels() == second.pixels();
        },
        kPaintTimeout))
        << "the sheet was not drawn again after the save";

    // A move afterwards stays after Ctrl+Z.
    InputScript selectAll = Keys();
    selectAll.KeyDown(VK_CONTROL).Key('A').KeyUp(VK_CONTROL);
    ASSERT_TRUE(selectAll.Run()) << selectAll.failure();
    DialogDriver move("Move", host_->processId());
    move.Type(IDC_MOVE_FIRST, "10'").Type(IDC_MOVE_SECOND, "0").Ok();
    move.Start();
    InputScript moveKeys = Keys();
    moveKeys.KeyDown(VK_MENU).Key('E').KeyUp(VK_MENU).Key('V');
    ASSERT_TRUE(moveKeys.Run()) << moveKeys.failure();
    ASSERT_TRUE(move.Finish()) << move.failure();
    InputScript ctrlZ = Keys();
    ctrlZ.KeyDown(VK_CONTROL).Key('Z').KeyUp(VK_CONTROL).Pause(300);
    ASSERT_TRUE(ctrlZ.Run()) << ctrlZ.failure();

    testing_support::BoxAnswerer keep(IDYES, kProgramCaption, host_->processId());
    InputScript exit = Keys();
    exit.KeyDown(VK_MENU).Key('F').KeyUp(VK_MENU).Key('X');
    ASSERT_TRUE(exit.Run()) << exit.failure();
    ASSERT_TRUE(host_->WaitForEnd(30000)) << "Sheetwright did not end after Exit";
    const WriteBack back = host_->ReadWriteBack();
    host_.reset();
    ASSERT_TRUE(back.complete);
    const WriteBack::SheetObject* written = dialog_testing::FindSheetObject(back, 144);
    ASSERT_NE(nullptr, written);
    EXPECT_EQ("North Elevation", written->text);
    const WriteBack::SheetObject* line = dialog_testing::FindSheetObject(back, 6);
    ASSERT_NE(nullptr, line);
    ASSERT_EQ(6u, line->points.size());
    const float dx = 120.0f / sample_exchange::kPlanScaleRatio * 72.0f;
    EXPECT_NEAR(-3000.0f + dx, line->points[0], 0.01f) << "the move was undone";
}

// OK in Edit Text without a change leaves the title as the host wrote it:
// the same size and place on the screen, the same font in the sheet kept.
TEST_F(TextTemplateUndoEndToEndDesktop, TheTitleConfirmedUnchangedStaysAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ScreenImage before;
    ASSERT_NO_FATAL_FAILURE(FindTitle(&before));
    const RECT area = area_;
    const RECT shown = InkOnlyIn(before, nullptr, area);

    DialogDriver edit("Edit Text", host_->processId());
    edit.Look().Ok();
    ASSERT_NO_FATAL_FAILURE(EditTitle(edit));

    // The sheet drawn again after the edit (its undo step repaints it before
    // the double-click's handling ends, which a round trip waits for) shows
    // the title where and as large as it was.
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(plan_, WM_NULL, 0, 0, SMTO_NORMAL, kPaintTimeout, &answer));
    RECT now = {};
    const bool same = testing_support::PumpUntil(
        [&] {
            ScreenImage after;
            if (!ShowsTitle(area, &after)) return false;
            now = InkOnlyIn(after, nullptr, area);
            return EqualRect(&now, &shown) != 0;
        },
        5000);
    EXPECT_TRUE(same) << "the title was " << shown.right - shown.left << " x "
                      << shown.bottom - shown.top << " at " << shown.left << ", " << shown.top
                      << "; it is " << now.right - now.left << " x " << now.bottom - now.top
                      << " at " << now.left << ", " << now.top;

    const WriteBack back = ExitKeepingTheSheet();
    const WriteBack::SheetObject* written = dialog_testing::FindSheetObject(back, 144);
    ASSERT_NE(nullptr, written);
    EXPECT_EQ(sample_exchange::kTitleText, written->text);
    EXPECT_EQ(-sample_exchange::kTitleFontHeight, written->fontHeight);
}

}  // namespace
