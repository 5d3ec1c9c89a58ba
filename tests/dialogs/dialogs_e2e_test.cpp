// Move, Rotate, the grid sheet and the 3D lighting in the running program:
// a stand-in host starts the real Sheetwright on the sample house. Edit >
// Select All, then Edit > Move... or Edit > Rotate..., chosen with the keys,
// move or turn the sheet's line and title, which the host reads back from
// the sheet kept at File > Exit; the Grid Properties sheet takes a spacing
// and Grid Lines and shows them when opened again; over the view of a new
// 3D view box, View > 3D Lighting... opens with its compass. Real input
// reaches the program, so the suite has the desktop to itself.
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
#include <commctrl.h>
#include <prsht.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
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


// A step on the page the property sheet shows.
std::function<bool(HWND)> OnPage(std::function<bool(HWND)> action)
{
    return [action](HWND sheet) {
        HWND page = (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
        return page && action(page);
    };
}

std::function<bool(HWND)> ShowPage(int index)
{
    return [index](HWND sheet) { return SendMessageA(sheet, PSM_SETCURSEL, index, 0) != 0; };
}

bool ClickButton(HWND page, int id)
{
    HWND button = GetDlgItem(page, id);
    if (!button) return false;
    SendMessageA(button, BM_CLICK, 0, 0);
    return true;
}

class DialogsEndToEndDesktop : public dialog_testing::RunningProgramTest {};

// The sample's line under the title, from (-3000, -4600) to (3000, -4600),
// as (x, y, z) triples, and the middle of the title's box (the program
// sizes the box to its text).
const std::vector<float> kLine = { -3000, 0, -4600, 3000, 0, -4600 };
const float kTitleMiddle[2] = { -1500.0f, -5000.0f };

// The middle (x, z) of an object's points.
std::pair<float, float> Middle(const WriteBack::SheetObject& o)
{
    float x = 0.0f, z = 0.0f;
    const size_t n = o.points.size() / 3;
    for (size_t i = 0; i < n; i++) {
        x += o.points[3 * i];
        z += o.points[3 * i + 2];
    }
    return n ? std::make_pair(x / n, z / n) : std::make_pair(0.0f, 0.0f);
}

TEST_F(DialogsEndToEndDesktop, SelectAllThenMoveMovesTheSheetsObjectsByTheTypedDistance)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ChooseFromMenuBar('E', 'S');
    DialogDriver move("Move", host_->processId());
    move.Look().Type(IDC_MOVE_FIRST, "10'").Type(IDC_MOVE_SECOND, "0").Ok();
    move.Start();
    ChooseFromMenuBar('E', 'V');
    ASSERT_TRUE(move.Finish()) << move.failure();
    EXPECT_TRUE(move.Seen().Checked(IDC_MOVE_CARTESIAN));

    const WriteBack back = ExitKeepingTheSheet();
    ASSERT_TRUE(back.complete);
    // 10 feet at the design's scale (inches per plan inch) in page units of
    // 72 to the inch.
    const float dx = 120.0f / sample_exchange::kPlanScaleRatio * 72.0f;
    const WriteBack::SheetObject* line = dialog_testing::FindSheetObject(back, 6);
    const WriteBack::SheetObject* title = dialog_testing::FindSheetObject(back, 144);
    ASSERT_TRUE(line && title);
    ASSERT_EQ(kLine.size(), line->points.size());
    for (size_t i = 0; i < kLine.size(); i++)
        EXPECT_NEAR(kLine[i] + (i % 3 == 0 ? dx : 0.0f), line->points[i], 0.01f) << i;
    ASSERT_EQ(12u, title->points.size());
    EXPECT_NEAR(kTitleMiddle[0] + dx, Middle(*title).first, 0.01f);
    EXPECT_NEAR(kTitleMiddle[1], Middle(*title).second, 0.01f);
    // The layout box is no design object: it stays.
    ASSERT_EQ(1u, back.boxes.size());
    for (int i = 0; i < 4; i++) EXPECT_EQ(sample_exchange::kPlanBoxRect[i], back.boxes[0].rect[i]);
}

TEST_F(DialogsEndToEndDesktop, SelectAllThenRotateTurnsThemAndGridPropertiesTakesLines)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ChooseFromMenuBar('E', 'S');
    DialogDriver rotate("Rotate", host_->processId());
    rotate.Look().Type(IDC_ROTATE_ANGLE, "90").Ok();
    rotate.Start();
    // "&Rotate..." shares its letter with "&Redo": the last item of Edit.
    InputScript keys = Keys();
    keys.KeyDown(VK_MENU).Key('E').KeyUp(VK_MENU).Key(VK_UP).Key(VK_RETURN);
    ASSERT_TRUE(keys.Run()) << keys.failure();
    ASSERT_TRUE(rotate.Finish()) << rotate.failure();
    EXPECT_EQ(IDC_ROTATE_DEGREES, rotate.Seen().CheckedAmong(IDC_ROTATE_DEGREES, IDC_ROTATE_RADIANS));

    // Grid Properties: 500 inches apart, as lines. No menu or key of this
    // program issues the command (its entry stands in a menu that a right
    // press on the sheet never opens), so the frame is sent it; opened
    // again, the sheet shows what it took.
    DialogDriver grid("Grid Properties", host_->processId());
    grid.Do(OnPage([](HWND page) {
                return SetDlgItemTextA(page, IDC_GRID_SPACING_X, "500")
                    && SetDlgItemTextA(page, IDC_GRID_SPACING_Z, "250");
            }), "the spacings typed")
        .Do(ShowPage(1), "the style page shown")
        .Do(OnPage([](HWND page) { return ClickButton(page, IDC_GRID_STYLE_LINES); }),
            "Grid Lines clicked")
        .Ok();
    grid.Start();
    PostMessageA(frame_, WM_COMMAND, 5046, 0);
    ASSERT_TRUE(grid.Finish()) << grid.failure();
    std::string spacing[2];
    bool lines = false, dots = true;
    DialogDriver again("Grid Properties", host_->processId());
    again.Do(OnPage([&](HWND page) {
                 char text[64] = "";
                 GetDlgItemTextA(page, IDC_GRID_SPACING_X, text, sizeof text);
                 spacing[0] = text;
                 GetDlgItemTextA(page, IDC_GRID_SPACING_Z, text, sizeof text);
                 spacing[1] = text;
                 return true;
             }), "the spacings read")
        .Do(ShowPage(1), "the style page shown")
        .Do(OnPage([&](HWND page) {
                 lines = IsDlgButtonChecked(page, IDC_GRID_STYLE_LINES) == BST_CHECKED;
                 dots = IsDlgButtonChecked(page, IDC_GRID_STYLE_DOTS) == BST_CHECKED;
                 return true;
             }), "the style read")
        .Cancel();
    again.Start();
    PostMessageA(frame_, WM_COMMAND, 5046, 0);
    ASSERT_TRUE(again.Finish()) << again.failure();
    EXPECT_EQ("41'-8\"", spacing[0]);
    EXPECT_EQ("20'-10\"", spacing[1]);
    EXPECT_TRUE(lines);
    EXPECT_FALSE(dots);

    // A quarter turn: every span between two points of the line and the
    // title's middle is turned, (dx, dz) becoming (dz, -dx), wherever the
    // turn's middle lay.
    const WriteBack back = ExitKeepingTheSheet();
    ASSERT_TRUE(back.complete);
    const WriteBack::SheetObject* line = dialog_testing::FindSheetObject(back, 6);
    const WriteBack::SheetObject* title = dialog_testing::FindSheetObject(back, 144);
    ASSERT_TRUE(line && title);
    ASSERT_EQ(6u, line->points.size());
    const float p[2] = { line->points[0], line->points[2] };
    const float q[2] = { line->points[3], line->points[5] };
    EXPECT_NEAR(0.0f, q[0] - p[0], 0.5f);
    EXPECT_NEAR(-6000.0f, q[1] - p[1], 0.5f);
    const std::pair<float, float> middle = Middle(*title);
    const float span[2] = { kTitleMiddle[0] - kLine[0], kTitleMiddle[1] - kLine[2] };
    EXPECT_NEAR(span[1], middle.first - p[0], 0.5f);
    EXPECT_NEAR(-span[0], middle.second - p[1], 0.5f);
}

TEST_F(DialogsEndToEndDesktop, LightingOpensWithItsCompassOverAnOpen3DView)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // The 3D items act on the view of a 3D view box: the 3D view box tool
    // draws one below the plan box, which opens on its view.
    const float* plan = sample_exchange::kPlanBoxRect;   // top, left, bottom, right
    const float scale = (planBox_.right - planBox_.left) / (plan[3] - plan[1]);
    auto at = [&](float x, float z) {
        return POINT{ planBox_.left + (LONG)((x - plan[1]) * scale),
                      planBox_.top + (LONG)((z - plan[0]) * scale) };
    };
    const POINT from = at(-1200.0f, 3000.0f), to = at(1300.0f, 5500.0f);
    HWND tool = testing_support::FindVisibleChild(frame_, "ToolPaneClass", 8008);
    ASSERT_NE(nullptr, tool);
    InputScript draw = Keys();
    draw.Key(VK_SHIFT)
        .LeftClick(tool, 10, 10)
        .Pause(100)
        .MoveTo(plan_, from.x, from.y)
        .LeftDown()
        .Pause(100)
        .MoveTo(plan_, (from.x + to.x) / 2, (from.y + to.y) / 2)
        .Pause(60)
        .MoveTo(plan_, to.x, to.y)
        .Pause(60)
        .LeftUp()
        .WaitUntil([&] { return host_->FindProgramChild("SpaceviewClass") != nullptr; },
                   "the 3D view window");
    ASSERT_TRUE(draw.Run()) << draw.failure();

    // View > 3D Lighting...: the compass's eight directions round its
    // middle, one of them chosen.
    DialogDriver lighting("3D Lighting", host_->processId());
    lighting.Look().Cancel();
    lighting.Start();
    ChooseFromMenuBar('V', 'L');
    ASSERT_TRUE(lighting.Finish()) << lighting.failure();
    const testing_support::DialogLook& compass = lighting.Seen();
    for (int id = IDC_LIGHT_DIRECTION_FIRST; id <= IDC_LIGHT_DIRECTION_LAST; id++)
        EXPECT_TRUE(compass.Visible(id)) << id;
    EXPECT_NE(0, compass.CheckedAmong(IDC_LIGHT_DIRECTION_FIRST, IDC_LIGHT_DIRECTION_LAST));
    EXPECT_TRUE(compass.Visible(IDC_LIGHT_COMPASS_FIRST + 8));

}

}  // namespace
