// The run command's sample in the real program: Sheetwright puts the eye
// of the host's current 3D view at the plan's origin, and the run's sample
// sets its house down in front of it, so that a 3D view box drawn anywhere
// on the sheet shows the house from outside (brick walls under the sky),
// as the sample's own 3D view box does.
#include "support/gui.h"
#include "support/house_view.h"
#include "support/injected_input.h"
#include "support/stand_in_host.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

namespace {

using testing_support::HasHueOf;
using testing_support::HostMessageKind;
using testing_support::RgbPicture;
using testing_support::StandInHost;
using testing_support::TempDir;

const DWORD kStartTimeout = 60000;
const DWORD kPaintTimeout = 60000;

// The shares of a picture's pixels with the brick's hue, and of its top
// rows with the sky's.
struct Seen {
    double brick = 0.0, sky = 0.0;
};

Seen Look(const RgbPicture& p)
{
    Seen s;
    if (p.width < 10 || p.height < 10) return s;
    int brick = 0, sky = 0;
    const int band = p.height / 10;
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++) {
            brick += HasHueOf(p.At(x, y), sample_exchange::kWallOutsideColour);
            if (y < band) sky += HasHueOf(p.At(x, y), sample_exchange::kSkyColour);
        }
    s.brick = (double)brick / p.pixels.size();
    s.sky = (double)sky / ((double)band * p.width);
    return s;
}

TEST(RunSampleEndToEndDesktop, ANewThreeDViewBoxShowsTheHouseFromOutside)
{
    TempDir root;
    ASSERT_FALSE(root.path().empty());
    StandInHost host(root.path());
    const std::string plugIn = host.hostFolder() + "\\Plugins\\Sheetwright";
    ASSERT_TRUE(testing_support::InstallTextures(host.hostFolder()));
    ASSERT_TRUE(testing_support::CopyFolder(
        testing_support::ProgramPath("PlugIns/Sheetwright/Private"), plugIn + "\\Private"));
    ASSERT_TRUE(host.WriteExchangeFile(sample_exchange::RunSampleOptions(host.hostFolder())));
    ASSERT_TRUE(host.Start(testing_support::ProgramPath("Sheetwright.exe")));
    ASSERT_TRUE(host.WaitFor(HostMessageKind::kOpen, kStartTimeout)) << "no open message";
    HWND frame = host.FindProgramWindow("FrameClass");
    HWND plan = host.FindProgramChild("MainClass");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(plan, nullptr);
    testing_support::SampleSheetOnScreen sheet;
    ASSERT_TRUE(testing_support::FindSampleSheetOnScreen(plan, kPaintTimeout, &sheet));

    // A new box, drawn first thing with the 3D view box tool on the empty
    // sheet above the plan box, right of the title (sheet units: top -5900,
    // left -1000, bottom -4700, right 3800), opens its view on the current
    // 3D view; a press beside it closes the view and captures the picture.
    // (A view handed back to its box resets the 3D view to the lot's edge:
    // a box drawn after that sees the house from afar.)
    const float* planBox = sample_exchange::kPlanBoxRect;   // top, left, bottom, right
    const RECT& f = sheet.planFrame;
    const float sx = (f.right - f.left) / (planBox[3] - planBox[1]);
    const float sy = (f.bottom - f.top) / (planBox[2] - planBox[0]);
    auto x = [&](float v) { return f.left + (int)((v - planBox[1]) * sx); };
    auto y = [&](float v) { return f.top + (int)((v - planBox[0]) * sy); };
    const RECT box = { x(-1000.0f), y(-5900.0f), x(3800.0f), y(-4700.0f) };
    ASSERT_GT(box.top, 0) << "the sheet's top lies above the window";
    HWND tool = testing_support::FindVisibleChild(frame, "ToolPaneClass", 8008);
    ASSERT_NE(tool, nullptr);
    testing_support::InputScript draw;
    draw.LeftClick(tool, 6, 6)
        .MoveTo(plan, box.left, box.top)
        .LeftDown()
        .WaitForCapture(plan)
        .MoveTo(plan, (box.left + box.right) / 2, (box.top + box.bottom) / 2)
        .Pause(40)
        .MoveTo(plan, box.right, box.bottom)
        .Pause(40)
        .LeftUp();
    ASSERT_TRUE(draw.Run()) << draw.failure();
    ASSERT_TRUE(testing_support::PumpUntil(
        [&] { return host.FindProgramChild("RenderClass") != nullptr; }, kPaintTimeout))
        << "the new box's view does not open";
    // The first view builds the house's model first, which takes a while.
    ASSERT_TRUE(testing_support::PumpUntil(
        [&] {
            DWORD_PTR result = 0;
            return SendMessageTimeoutA(plan, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &result) != 0;
        },
        kPaintTimeout))
        << "the program does not come back from the view";
    testing_support::InputScript close;
    close.LeftClick(plan, sheet.beside.x, sheet.beside.y);
    ASSERT_TRUE(close.Run()) << close.failure();
    ASSERT_TRUE(testing_support::PumpUntil(
        [&] { return host.FindProgramChild("RenderClass") == nullptr; }, kPaintTimeout))
        << "the render window stays";

    RgbPicture picture;
    Seen seen;
    testing_support::PumpUntil(
        [&] {
            testing_support::ScreenImage image;
            if (!image.Capture(plan)) return false;
            picture = testing_support::ScreenPicture(image).Cut(
                RECT{ box.left + 4, box.top + 4, box.right - 4, box.bottom - 4 });
            seen = Look(picture);
            return seen.brick > 0.04 && seen.sky > 0.5;
        },
        kPaintTimeout);
    EXPECT_GT(seen.brick, 0.04) << "the house's brick walls in a picture of " << picture.width
                               << " x " << picture.height;
    EXPECT_GT(seen.sky, 0.5) << "the sky above it";

    // The sample's own box, its view moved with the house, shows it too.
    ASSERT_TRUE(
        testing_support::OpenAndCloseSpaceviewBox(host, frame, plan, sheet, kPaintTimeout));
    RgbPicture own;
    EXPECT_TRUE(testing_support::PumpUntil(
        [&] { return (bool)testing_support::ShowsSampleHouse(
                  own = testing_support::SpaceviewBoxPicture(plan, sheet)); },
        kPaintTimeout))
        << testing_support::ShowsSampleHouse(own).message();

    host.RequestClose();
    EXPECT_TRUE(host.WaitForEnd(30000));
}

}  // namespace
