// The tool-variant list in the running program, end to end: a stand-in
// host starts the real Sheetwright on the sample house with the build's
// variant pictures in its folder. A click on the Rectangle tool fills the
// list in the library's place with its four pictures as their files hold
// them; a click on the square picture sinks it, and a drag in the plan then
// draws a square where the plain picture's drag draws a wide rectangle; the
// Multigon's tenth picture opens Customize Multigon. The screen is read
// back, so the suite has the desktop to itself.
#include "support/dialog_driver.h"
#include "support/gui.h"
#include "support/injected_input.h"
#include "support/screen_image.h"
#include "support/sheet_view.h"
#include "support/stand_in_host.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::DialogDriver;
using testing_support::FindVisibleChild;
using testing_support::HostMessageKind;
using testing_support::InputScript;
using testing_support::ScreenImage;
using testing_support::SheetView;
using testing_support::StandInHost;
using testing_support::TempDir;

const DWORD kStartTimeout = 60000;
const DWORD kPaintTimeout = 30000;

// The entries of the program's variant list, in order.
std::vector<HWND> Entries(HWND list)
{
    std::vector<HWND> entries;
    for (HWND child = GetWindow(list, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        entries.push_back(child);
    return entries;
}

// How many pixels of the entry's inside show the picture file as it is
// drawn at (1, 0), out of how many compared.
int PictureMatch(HWND entry, const std::string& file, int* compared)
{
    *compared = 0;
    HBITMAP picture = (HBITMAP)LoadImageA(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0,
                                          LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (!picture) return 0;
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, picture);
    ScreenImage image;
    int same = 0;
    if (image.Capture(entry))
        for (int y = 4; y < 46; y++)
            for (int x = 5; x < 48; x++) {
                (*compared)++;
                same += image.Colour(x, y) == GetPixel(memory, x - 1, y);
            }
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(picture);
    return same;
}

bool LooksSunken(HWND entry)
{
    ScreenImage image;
    return image.Capture(entry) && image.Colour(25, 2) == GetSysColor(COLOR_BTNSHADOW)
           && image.Colour(3, 25) == GetSysColor(COLOR_BTNSHADOW);
}

// The box around every pixel that differs between two pictures of a window.
bool ChangedBox(const ScreenImage& before, const ScreenImage& after, RECT* box)
{
    if (before.width() != after.width() || before.height() != after.height()) return false;
    box->left = box->top = 1 << 20;
    box->right = box->bottom = -1;
    for (int y = 0; y < after.height(); y++)
        for (int x = 0; x < after.width(); x++)
            if (before.Colour(x, y) != after.Colour(x, y)) {
                box->left = std::min<LONG>(box->left, x);
                box->top = std::min<LONG>(box->top, y);
                box->right = std::max<LONG>(box->right, x);
                box->bottom = std::max<LONG>(box->bottom, y);
            }
    return box->right >= 0;
}

class VariantsEndToEndDesktop : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (!host_) return;
        host_->RequestClose();
        host_->WaitForEnd(30000);
    }
    void Click(HWND window, int x, int y)
    {
        InputScript script;
        script.SetKeysProcess(host_->processId());
        script.LeftClick(window, x, y).Pause(100);
        ASSERT_TRUE(script.Run()) << script.failure();
    }
    // A drag in the plan with the current tool, and the box of what it
    // changed on the screen.
    void DragAndMeasure(POINT from, POINT to, RECT* changed)
    {
        ScreenImage before;
        ASSERT_TRUE(before.Capture(plan_));
        InputScript script;
        script.MoveTo(plan_, from.x, from.y)
            .LeftDown()
            .Pause(100)
            .MoveTo(plan_, (from.x + to.x) / 2, (from.y + to.y) / 2)
            .Pause(60)
            .MoveTo(plan_, to.x, to.y)
            .Pause(60)
            .LeftUp()
            .Pause(100);
        ASSERT_TRUE(script.Run()) << script.failure();
        ScreenImage after;
        RECT box = {};
        ASSERT_TRUE(testing_support::PumpUntil(
            [&] { return after.Capture(plan_) && ChangedBox(before, after, &box); }, kPaintTimeout))
            << "the drag drew nothing";
        // Let the plan finish its repaint before the box is taken.
        testing_support::PumpUntil([&] {
            ScreenImage again;
            RECT now = {};
            const bool steady = again.Capture(plan_) && ChangedBox(before, again, &now)
                                && EqualRect(&now, &box);
            box = now;
            return steady;
        }, 3000);
        *changed = box;
    }

    TempDir root_;
    std::unique_ptr<StandInHost> host_;
    HWND plan_ = nullptr;
};

TEST_F(VariantsEndToEndDesktop, TheShapeToolsListTheirPicturesAndAPictureChoosesTheVariant)
{
    ASSERT_FALSE(root_.path().empty());
    host_.reset(new StandInHost(root_.path()));
    sample_exchange::Options options;
    options.version = 9000;
    ASSERT_TRUE(host_->WriteExchangeFile(options));
    const std::string tools = host_->hostFolder() + "\\Tools";
    ASSERT_TRUE(testing_support::CopyFolder(testing_support::ProgramPath("Tools"), tools));
    ASSERT_TRUE(host_->Start(testing_support::ProgramPath("Sheetwright.exe")));
    ASSERT_TRUE(host_->WaitFor(HostMessageKind::kOpen, kStartTimeout)) << "no open message";
    HWND frame = host_->FindProgramWindow("FrameClass");
    ASSERT_NE(nullptr, frame);
    plan_ = host_->FindProgramChild("MainClass");
    ASSERT_NE(nullptr, plan_);
    SheetView sheet;
    ASSERT_TRUE(testing_support::PumpUntil(
        [&] { return testing_support::ReadSheet(plan_, &sheet); }, kPaintTimeout))
        << "no plan box on the sheet";

    // The Rectangle tool: four pictures in the list, the library gone.
    HWND rectangle = FindVisibleChild(frame, "ToolPaneClass", 7700);
    ASSERT_NE(nullptr, rectangle);
    Click(rectangle, 10, 10);
    HWND list = nullptr;
    ASSERT_TRUE(testing_support::PumpUntil(
        [&] {
            list = host_->FindProgramChild("PopListClass");
            return list && Entries(list).size() == 4;
        },
        kPaintTimeout))
        << "no list of four pictures";
    EXPECT_EQ(nullptr, host_->FindProgramChild("SymbarClass"));
    const std::vector<HWND> entries = Entries(list);
    for (int n = 0; n < 4; n++) {
        SCOPED_TRACE(n + 1);
        EXPECT_EQ(n + 1, GetDlgCtrlID(entries[n]));
        int compared = 0;
        const std::string file = tools + "\\Rects\\Rect" + std::to_string(n + 1) + ".TPV";
        EXPECT_EQ(42 * 43, PictureMatch(entries[n], file, &compared));
        EXPECT_EQ(42 * 43, compared);
        EXPECT_FALSE(LooksSunken(entries[n]));
    }

    // Where to draw: the widest free band of the plan beside the plan box.
    RECT client;
    GetClientRect(plan_, &client);
    POINT from = {}, to = {};
    if (client.bottom - sheet.frame.bottom > 90) {
        from = { sheet.frame.left + 20, sheet.frame.bottom + 20 };
    } else if (sheet.frame.top > 90) {
        from = { sheet.frame.left + 20, 20 };
    } else if (client.right - sheet.frame.right > 130) {
        from = { sheet.frame.right + 20, sheet.frame.top + 20 };
    } else {
        from = { 20, sheet.frame.top + 20 };
    }
    to = { from.x + 100, from.y + 50 };

    // The plain picture: the drag draws the rectangle it spans.
    Click(entries[0], 20, 20);
    ASSERT_TRUE(testing_support::PumpUntil([&] { return LooksSunken(entries[0]); }, kPaintTimeout));
    RECT wide = {};
    DragAndMeasure(from, to, &wide);
    EXPECT_GT(wide.right - wide.left, (wide.bottom - wide.top) + 30)
        << wide.left << "," << wide.top << " " << wide.right << "," << wide.bottom;

    // The square picture sinks, the plain one rises; the same drag further
    // on draws a square.
    Click(entries[2], 20, 20);
    ASSERT_TRUE(testing_support::PumpUntil([&] { return LooksSunken(entries[2]); }, kPaintTimeout));
    EXPECT_FALSE(LooksSunken(entries[0]));
    Click(plan_, from.x - 10, from.y - 10);   // the new rectangle let go
    const POINT from2 = { from.x + 140, from.y }, to2 = { to.x + 140, to.y };
    ASSERT_LT(to2.x + 10, client.right);
    RECT square = {};
    DragAndMeasure(from2, to2, &square);
    EXPECT_LE(std::abs((square.right - square.left) - (square.bottom - square.top)), 4)
        << square.left << "," << square.top << " " << square.right << "," << square.bottom;

    // The Multigon's tenth picture asks for its number of sides.
    HWND multigon = FindVisibleChild(frame, "ToolPaneClass", 7700 + 4 * 6);
    ASSERT_NE(nullptr, multigon);
    Click(multigon, 10, 10);
    ASSERT_TRUE(testing_support::PumpUntil([&] { return Entries(list).size() == 10; },
                                           kPaintTimeout));
    HWND custom = Entries(list)[9];
    RECT place;
    GetWindowRect(custom, &place);
    RECT inList;
    GetClientRect(list, &inList);
    MapWindowPoints(list, nullptr, (POINT*)&inList, 2);
    ASSERT_LE(place.top + 30, inList.bottom) << "the tenth picture is out of view";
    DialogDriver dialog("Customize Multigon", host_->processId());
    dialog.Look().Type(3, "8").Ok();
    dialog.Start();
    InputScript click;
    click.SetKeysProcess(host_->processId());
    click.LeftClick(custom, 20, 20);
    ASSERT_TRUE(click.Run(30000)) << click.failure();
    ASSERT_TRUE(dialog.Finish()) << dialog.failure();
    EXPECT_EQ("4", dialog.Seen().Text(3));
    EXPECT_EQ("Number of Sides:", dialog.Seen().Text(100));
    EXPECT_TRUE(testing_support::PumpUntil([&] { return LooksSunken(custom); }, kPaintTimeout));
    int compared = 0;
    EXPECT_EQ(42 * 43, PictureMatch(custom, tools + "\\Multigons\\Multigon10.TPV", &compared));
}

}  // namespace
