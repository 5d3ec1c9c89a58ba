// The 3D view in the running program, end to end: the real Sheetwright,
// started by a stand-in host on the sample house with a 3D view box on the
// sheet, opens the box's view on a real press into the box with the 3D view
// box tool, and the render window comes over the box; the fly-around, walk-through and final-quality
// commands render into it.
//
// Wine draws the OpenGL child window off screen (an X window under a 1 x 1
// parent outside the screen), so neither an X screenshot nor the screen's
// device context sees the render window's picture. The test reads it where
// the program puts it on the screen itself: a press beside the box closes
// the view, which captures the render window's picture into the box, and
// the sheet draws that picture. What the screen shows is read from the X
// server (ImageMagick's import of the root window).
#include "support/gui.h"
#include "support/injected_input.h"
#include "support/linux_tools.h"
#include "support/screen_image.h"
#include "support/stand_in_host.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using testing_support::FindVisibleChild;
using testing_support::HostMessageKind;
using testing_support::StandInHost;
using testing_support::TempDir;

const DWORD kStartTimeout = 60000;
const DWORD kPaintTimeout = 60000;
const int kCmdWalkThrough = 5189;
const int kCmdFlyAround = 5190;
const int kCmdRenderFinalQuality = 5285;
// The layout box strip's third button (tool 8002), by its child id.
const int kSpaceviewBoxToolButton = 8008;

// A picture of the screen's rectangle as the X server shows it, 0xRRGGBB.
struct XPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;     // top row first

    uint32_t At(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16
        | (uint32_t)b[at + 3] << 24;
}

std::string gXPictureFailure;

// `import -window root`, cut to the rectangle, as a 24-bit BMP file read
// back here; false when it could not be taken.
bool TakeXPicture(const std::string& folder, const RECT& r, XPicture* out)
{
    const std::string file = folder + "\\screen.bmp";
    DeleteFileA(file.c_str());
    char geometry[64];
    snprintf(geometry, sizeof geometry, "%ldx%ld+%ld+%ld", r.right - r.left, r.bottom - r.top,
             r.left, r.top);
    const testing_support::LinuxRun run = testing_support::RunLinuxProgram(
        { "import", "-window", "root", "-crop", geometry, "+repage", "-type", "TrueColor",
          "BMP3:" + testing_support::LinuxPath(file) });
    if (run.exitCode != 0) {
        gXPictureFailure = "import: " + run.output;
        return false;
    }
    const std::vector<uint8_t> b = testing_support::ReadFileBytes(file);
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || (b[28] != 24 && b[28] != 32)) {
        gXPictureFailure = "not a 24-bit BMP: " + std::to_string(b.size()) + " bytes";
        return false;
    }
    const int width = (int)U32(b, 18), height = std::abs((int)U32(b, 22));
    const bool bottomUp = (int)U32(b, 22) > 0;
    const int bytes = b[28] / 8;
    const size_t stride = ((size_t)width * bytes + 3) & ~(size_t)3;
    const size_t offset = U32(b, 10);
    if (offset + stride * height > b.size()) return false;
    out->width = width;
    out->height = height;
    out->pixels.assign((size_t)width * height, 0);
    for (int y = 0; y < height; y++) {
        const uint8_t* row = &b[offset + stride * (bottomUp ? height - 1 - y : y)];
        for (int x = 0; x < width; x++) {
            const uint8_t* p = row + (size_t)x * bytes;
            out->pixels[(size_t)y * width + x] = (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | p[0];
        }
    }
    return true;
}

size_t ColourCount(const XPicture& p)
{
    std::map<uint32_t, int> seen;
    for (uint32_t v : p.pixels) seen[v]++;
    return seen.size();
}

// The most common colour of a band of rows, and its share of the band.
uint32_t BandColour(const XPicture& p, int firstRow, int rows, double* share)
{
    std::map<uint32_t, int> seen;
    for (int y = firstRow; y < firstRow + rows; y++)
        for (int x = 0; x < p.width; x++) seen[p.At(x, y)]++;
    uint32_t best = 0;
    int count = 0;
    for (const auto& entry : seen)
        if (entry.second > count) {
            best = entry.first;
            count = entry.second;
        }
    *share = (double)count / ((double)rows * p.width);
    return best;
}

// The share of pixels of two pictures of one size that differ by more than
// `steps` in a channel.
double DifferingShare(const XPicture& a, const XPicture& b, int steps = 0)
{
    if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 1.0;
    size_t n = 0;
    for (size_t i = 0; i < a.pixels.size(); i++)
        for (int shift : { 0, 8, 16 })
            if (std::abs((int)((a.pixels[i] >> shift) & 0xFF) - (int)((b.pixels[i] >> shift) & 0xFF))
                > steps) {
                n++;
                break;
            }
    return (double)n / (double)a.pixels.size();
}

// A painted 3D view: shaded colours, the sky filling the top rows and the
// ground along the bottom, each its own colour.
::testing::AssertionResult PaintedView(const XPicture& p)
{
    if (p.width < 20 || p.height < 20) return ::testing::AssertionFailure() << "no picture";
    const size_t colours = ColourCount(p);
    double skyShare = 0.0, groundShare = 0.0;
    const uint32_t sky = BandColour(p, 0, 4, &skyShare);
    const uint32_t ground = BandColour(p, p.height - 4, 4, &groundShare);
    if (colours >= 10 && sky != ground && skyShare > 0.5 && sky != 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << colours << " colours, sky " << std::hex << sky << " (" << skyShare << ") ground "
        << ground << " (" << groundShare << ")";
}

TEST(SpaceviewBoxEndToEndDesktop, APressOpensTheBoxsViewAndTheThreeDCommandsPaintIt)
{
    TempDir root;
    ASSERT_FALSE(root.path().empty());
    StandInHost host(root.path());
    sample_exchange::Options options;
    options.version = 9000;
    options.spaceviewBox = true;
    ASSERT_TRUE(host.WriteExchangeFile(options));
    ASSERT_TRUE(host.Start(testing_support::ProgramPath("Sheetwright.exe")));
    ASSERT_TRUE(host.WaitFor(HostMessageKind::kOpen, kStartTimeout)) << "no open message";
    HWND frameWindow = host.FindProgramWindow("FrameClass");
    ASSERT_NE(frameWindow, nullptr);
    HWND plan = host.FindProgramChild("MainClass");
    ASSERT_NE(plan, nullptr);
    HWND boxTool = FindVisibleChild(frameWindow, "ToolPaneClass", kSpaceviewBoxToolButton);
    ASSERT_NE(boxTool, nullptr) << "no 3D view box tool button";
    // The host folder holds no placeholder picture for a 3D view box
    // without an image: the program says so once, and is answered.
    testing_support::BoxAnswerer answerer(IDOK, nullptr, host.processId());

    ASSERT_TRUE(answerer.WaitForBoxes(1)) << "the missing placeholder is not told";

    // The plan box, the largest black frame, of its own proportions, gives
    // the sheet's scale.
    const float* planBox = sample_exchange::kPlanBoxRect;   // top, left, bottom, right
    const float* viewBox = sample_exchange::kSpaceviewBoxRect;
    const float planRatio = (planBox[3] - planBox[1]) / (planBox[2] - planBox[0]);
    testing_support::ScreenImage image;
    RECT frame = {};
    ASSERT_TRUE(testing_support::PumpUntil(
        [&] {
            if (!image.Capture(plan) || !testing_support::FindBlackFrame(image, &frame))
                return false;
            const float ratio = (float)(frame.right - frame.left) / (frame.bottom - frame.top);
            return frame.right - frame.left > 100 && ratio > planRatio * 0.95f
                && ratio < planRatio * 1.05f;
        },
        kPaintTimeout))
        << "no plan box on the sheet";
    const float scaleX = (frame.right - frame.left) / (planBox[3] - planBox[1]);
    const float scaleY = (frame.bottom - frame.top) / (planBox[2] - planBox[0]);
    const int boxX = frame.left + (int)(((viewBox[1] + viewBox[3]) / 2 - planBox[1]) * scaleX);
    const int boxY = frame.top + (int)(((viewBox[0] + viewBox[2]) / 2 - planBox[0]) * scaleY);
    const int boxWidth = (int)((viewBox[3] - viewBox[1]) * scaleX);
    const int boxHeight = (int)((viewBox[2] - viewBox[0]) * scaleY);
    ASSERT_LT(boxY + boxHeight / 4, image.height()) << "the 3D view box lies below the window";

    POINT centre = { boxX, boxY };
    ClientToScreen(plan, &centre);
    // The box's picture as the sheet shows it, inside its frame.
    const RECT inner = { centre.x - boxWidth / 2 + 4, centre.y - boxHeight / 2 + 4,
                         centre.x + boxWidth / 2 - 4, centre.y + boxHeight / 2 - 4 };
    // A press on the sheet beside the box.
    const int besideX = frame.left + (int)((viewBox[1] - 900.0f - planBox[1]) * scaleX);

    // Each command renders into the opened box's render window; the
    // window's picture reaches the screen through the box: a press beside
    // the box closes its view, which captures the picture the render window
    // shows into the box, and the sheet draws it.
    struct Step {
        int command;
        const char* name;
    } steps[] = {
        { kCmdFlyAround, "fly-around" },
        { kCmdWalkThrough, "walk-through" },
        { kCmdRenderFinalQuality, "final quality" },
    };
    XPicture shown;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // With the 3D view box tool, a press into the box opens its view:
        // the render window over it. (The tool goes back to Select after
        // the press, so each step takes it again.)
        testing_support::InputScript open;
        open.LeftClick(boxTool, 6, 6).LeftClick(plan, boxX, boxY);
        ASSERT_TRUE(open.Run()) << open.failure();
        RECT r = {};
        ASSERT_TRUE(testing_support::PumpUntil(
            [&] {
                HWND render = host.FindProgramChild("RenderClass");
                return render && GetWindowRect(render, &r) && PtInRect(&r, centre);
            },
            kPaintTimeout))
            << "no render window over the box at " << centre.x << "," << centre.y
            << "; the render window: " << r.left << "," << r.top << " to " << r.right << ","
            << r.bottom << (host.FindProgramChild("RenderClass") ? "" : " (none)");
        EXPECT_NEAR(r.right - r.left, boxWidth, 6);
        EXPECT_NEAR(r.bottom - r.top, boxHeight, 6);

        ASSERT_TRUE(PostMessageA(frameWindow, WM_COMMAND, step.command, 0));
        testing_support::InputScript close;
        close.LeftClick(plan, besideX, boxY);
        ASSERT_TRUE(close.Run()) << close.failure();
        ASSERT_TRUE(testing_support::PumpUntil(
            [&] { return host.FindProgramChild("RenderClass") == nullptr; }, kPaintTimeout))
            << "the render window stays";

        XPicture next;
        const bool painted = testing_support::PumpUntil(
            [&] { return TakeXPicture(root.path(), inner, &next) && PaintedView(next); },
            kPaintTimeout);
        ASSERT_TRUE(painted) << gXPictureFailure << "; " << PaintedView(next).message();
        // Another camera, another picture; the final frame keeps the view.
        if (step.command == kCmdWalkThrough) {
            EXPECT_GT(DifferingShare(next, shown, 48), 0.05);
        } else if (step.command == kCmdRenderFinalQuality) {
            EXPECT_LT(DifferingShare(next, shown, 48), 0.05);
        }
        shown = next;
    }

    host.RequestClose();
    EXPECT_TRUE(host.WaitForEnd(30000));
}

}  // namespace
