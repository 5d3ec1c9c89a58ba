// The host's house on the sheet, end to end: the real Sheetwright started by
// a stand-in host on the sample house shows the house's walls inside the
// sheet's plan view box. The plan window is read back from the screen, so
// the suite has the desktop to itself.
#include "support/gui.h"
#include "support/screen_image.h"
#include "support/stand_in_host.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using testing_support::FindBlackFrame;
using testing_support::HostMessageKind;
using testing_support::LongestRun;
using testing_support::ScreenImage;
using testing_support::StandInHost;
using testing_support::TempDir;

const DWORD kStartTimeout = 60000;
const DWORD kPaintTimeout = 30000;

// The walls of the house inside the frame: the longest horizontal and
// vertical runs of thick ink (two pixels across: the wall bodies, not the
// one-pixel dimension lines beside them), and where they lie. Doors and
// windows blank their walls, so a wall with an opening counts by its longer
// piece.
struct Walls {
    int horizontal = 0, vertical = 0;
    RECT extent = { 32767, 32767, -32767, -32767 };
};

Walls FindWalls(const ScreenImage& image, const RECT& frame)
{
    Walls w;
    const int inset = 3;
    const int left = frame.left + inset, right = frame.right - inset;
    const int top = frame.top + inset, bottom = frame.bottom - inset;
    auto across = [&](int y) {
        return LongestRun(left, right, [&](int x) { return image.Ink(x, y) && image.Ink(x, y + 1); });
    };
    auto down = [&](int x) {
        return LongestRun(top, bottom, [&](int y) { return image.Ink(x, y) && image.Ink(x + 1, y); });
    };
    for (int y = top; y < bottom; y++) w.horizontal = std::max(w.horizontal, across(y));
    for (int x = left; x < right; x++) w.vertical = std::max(w.vertical, down(x));
    // The wall rectangle: the rows and columns that carry long runs.
    for (int y = top; y < bottom; y++) {
        if (across(y) < w.horizontal / 3) continue;
        w.extent.top = std::min(w.extent.top, (LONG)y);
        w.extent.bottom = std::max(w.extent.bottom, (LONG)y);
    }
    for (int x = left; x < right; x++) {
        if (down(x) < w.vertical / 3) continue;
        w.extent.left = std::min(w.extent.left, (LONG)x);
        w.extent.right = std::max(w.extent.right, (LONG)x);
    }
    return w;
}

// The host's sample house (960 x 720 units of walls) drawn in its plan view
// box: the walls lie inside the box frame, keep the house's proportions,
// fill most of the box, and sit about its middle.
TEST(PlanBoxEndToEndDesktop, HostHouseIsDrawnInsideThePlanBox)
{
    TempDir root;
    ASSERT_FALSE(root.path().empty());
    StandInHost host(root.path());
    sample_exchange::Options options;
    options.version = 9000;
    ASSERT_TRUE(host.WriteExchangeFile(options));
    ASSERT_TRUE(host.Start(testing_support::ProgramPath("Sheetwright.exe")));
    ASSERT_TRUE(host.WaitFor(HostMessageKind::kOpen, kStartTimeout)) << "no open message";
    HWND frameWindow = host.FindProgramWindow("FrameClass");
    ASSERT_NE(frameWindow, nullptr);
    HWND plan = host.FindProgramChild("MainClass");
    ASSERT_NE(plan, nullptr);

    ScreenImage image;
    RECT frame = {};
    Walls walls;
    const bool seen = testing_support::PumpUntil([&] {
        if (!image.Capture(plan) || !FindBlackFrame(image, &frame)) return false;
        walls = FindWalls(image, frame);
        return walls.horizontal > (frame.right - frame.left) / 2;
    }, kPaintTimeout);
    ASSERT_TRUE(seen) << "no plan box with the house's walls on the sheet; frame "
                      << frame.left << "," << frame.top << "," << frame.right << ","
                      << frame.bottom << " longest wall run " << walls.horizontal;

    // The box keeps the proportions of its sheet rectangle.
    const float* box = sample_exchange::kPlanBoxRect;   // top, left, bottom, right
    const float boxRatio = (box[3] - box[1]) / (box[2] - box[0]);
    const float frameWidth = (float)(frame.right - frame.left);
    const float frameHeight = (float)(frame.bottom - frame.top);
    EXPECT_NEAR(frameWidth / frameHeight, boxRatio, 0.03f);

    // The walls: the house's proportions, within the frame.
    const float houseRatio = sample_exchange::kHouseWidth / sample_exchange::kHouseDepth;
    EXPECT_NEAR((float)walls.horizontal / (float)walls.vertical, houseRatio, 0.08f)
        << walls.horizontal << " x " << walls.vertical;
    EXPECT_GT(walls.extent.left, frame.left);
    EXPECT_LT(walls.extent.right, frame.right);
    EXPECT_GT(walls.extent.top, frame.top);
    EXPECT_LT(walls.extent.bottom, frame.bottom);
    EXPECT_GT(walls.vertical, frameHeight * 0.5f);
    // About the middle of the box.
    const float wallsX = (walls.extent.left + walls.extent.right) / 2.0f;
    const float wallsY = (walls.extent.top + walls.extent.bottom) / 2.0f;
    EXPECT_NEAR(wallsX, (frame.left + frame.right) / 2.0f, frameWidth * 0.05f);
    EXPECT_NEAR(wallsY, (frame.top + frame.bottom) / 2.0f, frameHeight * 0.05f);

    host.RequestClose();
    EXPECT_TRUE(host.WaitForEnd(30000));
}

}  // namespace
