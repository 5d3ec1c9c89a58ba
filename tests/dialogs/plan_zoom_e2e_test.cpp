// Set Plan View Zoom in the running program: a stand-in host starts the
// real Sheetwright on the sample house; View > Set Plan View Zoom... chosen
// with the keys opens the dialog centred with the zoom in percent; a typed
// percentage redraws the sheet at that size, and Undo puts the size back.
// The sheet is read back from the screen, so the suite has the desktop to
// itself.
#include "support/dialog_driver.h"
#include "support/gui.h"
#include "support/injected_input.h"
#include "support/screen_image.h"
#include "support/stand_in_host.h"
#include "support/testing.h"

#include "resource.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

using testing_support::DialogDriver;
using testing_support::FindBlackFrame;
using testing_support::HostMessageKind;
using testing_support::InputScript;
using testing_support::ScreenImage;
using testing_support::StandInHost;
using testing_support::TempDir;

const DWORD kStartTimeout = 60000;
const DWORD kPaintTimeout = 30000;

// The width of the plan view box's frame as the plan window shows it; 0
// while none is drawn.
int FrameWidth(HWND plan)
{
    ScreenImage image;
    RECT frame = {};
    if (!image.Capture(plan) || !FindBlackFrame(image, &frame)) return 0;
    return frame.right - frame.left;
}

// Keys for the program's frame: the cursor in it first (the modifier keys
// follow the window under the pointer).
InputScript KeysFor(const StandInHost& host, HWND frame)
{
    InputScript keys;
    keys.SetKeysProcess(host.processId());
    keys.SetFocusWindow(frame);
    RECT r;
    GetWindowRect(frame, &r);
    keys.MoveToScreen((r.left + r.right) / 2, r.top + 60);
    return keys;
}

TEST(PlanZoomEndToEndDesktop, TypedZoomRedrawsTheSheetAndUndoTakesItBack)
{
    TempDir root;
    ASSERT_FALSE(root.path().empty());
    StandInHost host(root.path());
    sample_exchange::Options options;
    options.version = 9000;
    ASSERT_TRUE(host.WriteExchangeFile(options));
    ASSERT_TRUE(host.Start(testing_support::ProgramPath("Sheetwright.exe")));
    ASSERT_TRUE(host.WaitFor(HostMessageKind::kOpen, kStartTimeout)) << "no open message";
    HWND frame = host.FindProgramWindow("FrameClass");
    ASSERT_NE(nullptr, frame);
    HWND plan = host.FindProgramChild("MainClass");
    ASSERT_NE(nullptr, plan);

    int before = 0;
    ASSERT_TRUE(testing_support::PumpUntil([&] { return (before = FrameWidth(plan)) > 60; },
                                           kPaintTimeout))
        << "no plan box on the sheet";

    // View > Set Plan View Zoom... by its mnemonics; the dialog shows the
    // zoom in percent, selected.
    DialogDriver look("Set Plan View Zoom", host.processId());
    look.Look().Cancel();
    look.Start();
    InputScript menu = KeysFor(host, frame);
    menu.KeyDown(VK_MENU).Key('V').KeyUp(VK_MENU).Key('Z');
    ASSERT_TRUE(menu.Run()) << menu.failure();
    ASSERT_TRUE(look.Finish()) << look.failure();
    const testing_support::DialogLook& seen = look.Seen();
    const int width = seen.window.right - seen.window.left;
    const int height = seen.window.bottom - seen.window.top;
    EXPECT_EQ((GetSystemMetrics(SM_CXSCREEN) - width) / 2, seen.window.left);
    EXPECT_EQ((GetSystemMetrics(SM_CYSCREEN) - height) / 2, seen.window.top);
    EXPECT_EQ(IDC_PLAN_ZOOM_FIELD, seen.focusId);
    const std::string shown = seen.Text(IDC_PLAN_ZOOM_FIELD);
    const int percent = std::atoi(shown.c_str());
    ASSERT_GE(percent, 4) << shown;
    EXPECT_EQ((LONG)MAKELONG(0, shown.size()), (LONG)seen.focusSelection);

    // Twice the percentage: the sheet is drawn twice as large.
    const std::string typed = std::to_string(2 * percent);
    DialogDriver zoom("Set Plan View Zoom", host.processId());
    zoom.Type(IDC_PLAN_ZOOM_FIELD, typed.c_str()).Ok();
    zoom.Start();
    InputScript again = KeysFor(host, frame);
    again.KeyDown(VK_MENU).Key('V').KeyUp(VK_MENU).Key('Z');
    ASSERT_TRUE(again.Run()) << again.failure();
    ASSERT_TRUE(zoom.Finish()) << zoom.failure();
    int after = 0;
    const bool grown = testing_support::PumpUntil(
        [&] {
            after = FrameWidth(plan);
            return after > before * 3 / 2;
        },
        kPaintTimeout);
    EXPECT_TRUE(grown) << "the plan box stayed " << after << " wide (from " << before << ")";
    EXPECT_NEAR(2.0, (double)after / before, 0.15) << after << " from " << before;

    // The zoom was one undo step: Ctrl+Z gives the sheet its size back.
    InputScript undo = KeysFor(host, frame);
    undo.KeyDown(VK_CONTROL).Key('Z').KeyUp(VK_CONTROL);
    ASSERT_TRUE(undo.Run()) << undo.failure();
    int restored = 0;
    EXPECT_TRUE(testing_support::PumpUntil(
        [&] {
            restored = FrameWidth(plan);
            return std::abs(restored - before) <= 2;
        },
        kPaintTimeout))
        << "after Undo the plan box is " << restored << " wide, not " << before;

    host.RequestClose();
    EXPECT_TRUE(host.WaitForEnd(30000));
}

}  // namespace
