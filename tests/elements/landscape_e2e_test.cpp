// The sample house's front garden, end to end: the real Sheetwright started
// by a stand-in host reads the fence with its gate, the edged pathway and
// the curved edging from the exchange file and builds their pieces; the
// sheet's plan view box draws them, the 3D view box's captured picture
// shows the fence's boards, the pathway's band and the stones in their own
// colours, and the write-back on Exit holds the sheet as the host handed it
// over, with none of the generated pieces.
#include "support/gui.h"
#include "support/house_view.h"
#include "support/injected_input.h"
#include "support/screen_image.h"
#include "support/stand_in_host.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using testing_support::HostMessageKind;
using testing_support::RgbPicture;
using testing_support::StandInHost;
using testing_support::TempDir;

const DWORD kStartTimeout = 60000;
const DWORD kPaintTimeout = 60000;
const WPARAM kCmdExit = 1;

// The pixels of the picture with the hue of a colour.
int HuePixels(const RgbPicture& p, const int* colour)
{
    int n = 0;
    for (uint32_t v : p.pixels) n += testing_support::HasHueOf(v, colour);
    return n;
}

bool InkNear(const testing_support::ScreenImage& image, int x, int y, int reach)
{
    for (int j = y - reach; j <= y + reach; j++)
        for (int i = x - reach; i <= x + reach; i++)
            if (i >= 0 && j >= 0 && i < image.width() && j < image.height() && image.Ink(i, j))
                return true;
    return false;
}

class LandscapeEndToEndDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(root_.path().empty());
        host_.reset(new StandInHost(root_.path()));
        ASSERT_TRUE(testing_support::InstallTextures(host_->hostFolder()));
        ASSERT_TRUE(testing_support::CopyFolder(
            testing_support::ProgramPath("PlugIns/Sheetwright/Private"),
            host_->hostFolder() + "\\Plugins\\Sheetwright\\Private"));
        sample_exchange::Options options;
        options.version = 9000;
        options.spaceviewBox = true;
        options.landscape = true;
        ASSERT_TRUE(host_->WriteExchangeFile(options));
        ASSERT_TRUE(host_->Start(testing_support::ProgramPath("Sheetwright.exe")));
        ASSERT_TRUE(host_->WaitFor(HostMessageKind::kOpen, kStartTimeout)) << "no open message";
        frame_ = host_->FindProgramWindow("FrameClass");
        plan_ = host_->FindProgramChild("MainClass");
        ASSERT_NE(frame_, nullptr);
        ASSERT_NE(plan_, nullptr);
    }

    void TearDown() override
    {
        if (host_ && !ended_) {
            host_->RequestClose();
            host_->WaitForEnd(30000);
        }
    }

    TempDir root_;
    std::unique_ptr<StandInHost> host_;
    HWND frame_ = nullptr;
    HWND plan_ = nullptr;
    bool ended_ = false;
};

TEST_F(LandscapeEndToEndDesktop, TheFrontGardenShowsInThePlanAndInTheThreeDBox)
{
    using namespace sample_exchange;
    // The plan box: the largest black frame of its proportions, the house's
    // walls inside it giving the plan's scale.
    const float* planBox = kPlanBoxRect;   // top, left, bottom, right
    const float planRatio = (planBox[3] - planBox[1]) / (planBox[2] - planBox[0]);
    testing_support::ScreenImage image;
    RECT frame = {};
    testing_support::Walls walls;
    auto mapX = [&](float x) {
        return walls.extent.left
            + (int)std::lround(x * (walls.extent.right - walls.extent.left) / kHouseWidth);
    };
    auto mapY = [&](float z) {
        return walls.extent.top
            + (int)std::lround(z * (walls.extent.bottom - walls.extent.top) / kHouseDepth);
    };
    // The share of the points along a line of the plan with ink near them.
    auto inked = [&](float x0, float z0, float x1, float z1) {
        const int steps = std::max(std::abs(mapX(x1) - mapX(x0)), std::abs(mapY(z1) - mapY(z0)));
        if (steps == 0) return 0.0f;
        int n = 0;
        for (int i = 0; i <= steps; i++) {
            const float t = (float)i / steps;
            n += InkNear(image, mapX(x0 + (x1 - x0) * t), mapY(z0 + (z1 - z0) * t), 1);
        }
        return (float)n / (steps + 1);
    };
    const float pathTop = -8.0f, pathEnd = kPathwayEnd;
    // The edging's bow: ink at its middle, which lies off the chord. The plan
    // may still be drawing when the fence and the pathway show, so the
    // picture is taken again until the edging is in it too.
    const float bowZ = kEdgingLine - kEdgingBow;
    const bool drawn = testing_support::PumpUntil(
        [&] {
            if (!image.Capture(plan_) || !testing_support::FindBlackFrame(image, &frame))
                return false;
            const float ratio = (float)(frame.right - frame.left) / (frame.bottom - frame.top);
            if (ratio < planRatio * 0.95f || ratio > planRatio * 1.05f) return false;
            walls = testing_support::FindWalls(image, frame);
            if (walls.horizontal < 60 || walls.extent.right <= walls.extent.left) return false;
            return inked(kFence[0], kFenceLine, kFence[1], kFenceLine) > 0.6f
                && inked(kDoorOffset, pathTop, kDoorOffset, pathEnd) > 0.6f
                && InkNear(image, mapX((kEdging[0] + kEdging[1]) / 2), mapY(bowZ), 2);
        },
        kPaintTimeout);
    EXPECT_TRUE(drawn) << "fence " << inked(kFence[0], kFenceLine, kFence[1], kFenceLine)
                       << ", pathway " << inked(kDoorOffset, pathTop, kDoorOffset, pathEnd);
    EXPECT_TRUE(InkNear(image, mapX((kEdging[0] + kEdging[1]) / 2), mapY(bowZ), 2));
    EXPECT_FALSE(InkNear(image, mapX((kEdging[0] + kEdging[1]) / 2), mapY(kEdgingLine), 1));

    // The 3D view box's view opened and closed, which captures the picture.
    testing_support::SampleSheetOnScreen sheet;
    ASSERT_TRUE(testing_support::FindSampleSheetOnScreen(plan_, kPaintTimeout, &sheet));
    ASSERT_TRUE(
        testing_support::OpenAndCloseSpaceviewBox(*host_, frame_, plan_, sheet, kPaintTimeout));

    // The captured picture: the fence's boards, the pathway's band and the
    // stones each in their colour (no other surface of the sample has those
    // hues), the house's brick behind them.
    RgbPicture picture;
    int fence = 0, pathway = 0, stones = 0, brick = 0;
    const bool shown = testing_support::PumpUntil(
        [&] {
            picture = testing_support::SpaceviewBoxPicture(plan_, sheet);
            if (picture.pixels.empty()) return false;
            fence = HuePixels(picture, kFenceColour);
            pathway = HuePixels(picture, kPathwayColour);
            stones = HuePixels(picture, kEdgingColour);
            brick = HuePixels(picture, kWallOutsideColour);
            const size_t all = picture.pixels.size();
            return fence > (int)(all / 100) && pathway > 8 && stones > 8 && brick > (int)(all / 50);
        },
        kPaintTimeout);
    EXPECT_TRUE(shown) << picture.width << "x" << picture.height << " picture: fence " << fence
                       << ", pathway " << pathway << ", stones " << stones << ", brick " << brick
                       << " pixels";
    // The fence stands between the eye and the door's wall: its boards lie
    // in the lower half of the picture.
    int fenceLow = 0;
    for (int y = picture.height / 2; y < picture.height; y++)
        for (int x = 0; x < picture.width; x++)
            fenceLow += testing_support::HasHueOf(picture.At(x, y), kFenceColour);
    EXPECT_GT(fenceLow, fence * 3 / 4);

    // Exit keeping the sheet: the write-back holds the sheet's own line and
    // title and its two boxes, and nothing of the garden.
    testing_support::BoxAnswerer keep(IDYES, nullptr, host_->processId());
    ASSERT_TRUE(PostMessageA(frame_, WM_COMMAND, kCmdExit, 0));
    ASSERT_TRUE(host_->WaitForEnd(30000)) << "Sheetwright did not end after Exit";
    ended_ = true;
    const WriteBack back = host_->ReadWriteBack();
    testing_support::ExpectSampleWriteBackHead(back, 9000);
    ASSERT_EQ(back.objects.size(), 2u);
    bool title = false;
    for (const WriteBack::SheetObject& o : back.objects) title |= o.text == kTitleText;
    EXPECT_TRUE(title);
    ASSERT_EQ(back.boxes.size(), 2u);
    for (const WriteBack::Box& b : back.boxes) {
        const float* want = b.kind == 10 ? kPlanBoxRect : kSpaceviewBoxRect;
        for (int i = 0; i < 4; i++) EXPECT_EQ(b.rect[i], want[i]) << "box of kind " << b.kind;
    }
}

}  // namespace
