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
using testing_support::FindWalls;
using testing_support::HostMessageKind;
using testing_support::LongestRun;
using testing_support::ScreenImage;
using testing_support::StandInHost;
using testing_support::TempDir;
using testing_support::Walls;

const DWORD kStartTimeout = 60000;
const DWORD kPaintTimeout = 30000;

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
    // The plan may still be drawing the house when a long wall shows: the
    // picture is taken until two in a row find the same walls in the same
    // frame.
    RECT lastFrame = {};
    Walls last;
    const bool seen = testing_support::PumpUntil([&] {
        if (!image.Capture(plan) || !FindBlackFrame(image, &frame)) return false;
        walls = FindWalls(image, frame);
        const bool same = EqualRect(&frame, &lastFrame) && walls.horizontal == last.horizontal
            && walls.vertical == last.vertical && EqualRect(&walls.extent, &last.extent);
        lastFrame = frame;
        last = walls;
        if (!same) Sleep(250);
        return same && walls.horizontal > (frame.right - frame.left) / 2;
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
