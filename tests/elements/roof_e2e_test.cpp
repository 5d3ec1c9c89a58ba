// The sample house's roof, end to end: the real Sheetwright started by a
// stand-in host builds the gable roof's pieces from the exchange file and
// fits its skylight onto the slope that holds it; the sheet's 3D view box,
// flying around the house, captures a picture in which the roof's slopes,
// its yellow edge faces and the skylight's opening in the slope show, the
// skylight's frame in its own grey around it; the host's request to close
// leaves its file as it wrote it.
#include "support/gui.h"
#include "support/house_view.h"
#include "support/injected_input.h"
#include "support/screen_image.h"
#include "support/stand_in_host.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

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

// What the picture shows of the roof: the share of its pixels in the
// slopes' colour and in the edge faces' colour, and the largest patch of
// other pixels that the slopes enclose on every side (an opening in a
// slope: nothing outside the roof reaches it without crossing the roof),
// with the shares of black in that patch and in its rim (its pixels next
// to the slopes: the frame around the opening).
struct RoofInPicture {
    double slopes = 0.0, edges = 0.0;
    int largestEnclosed = 0;
    double enclosedBlack = 0.0, rimBlack = 0.0;
};

bool IsBlack(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) < 40 && ((pixel >> 8) & 0xFF) < 40 && (pixel & 0xFF) < 40;
}

RoofInPicture MeasureRoof(const RgbPicture& p)
{
    RoofInPicture r;
    if (p.width < 20 || p.height < 20) return r;
    const size_t n = p.pixels.size();
    std::vector<uint8_t> roof(n, 0);
    size_t slopes = 0, edges = 0;
    for (size_t i = 0; i < n; i++) {
        roof[i] = testing_support::HasHueOf(p.pixels[i], sample_exchange::kRoofColour);
        slopes += roof[i];
        edges += testing_support::HasHueOf(p.pixels[i], sample_exchange::kRoofEdgeColour);
    }
    r.slopes = (double)slopes / n;
    r.edges = (double)edges / n;
    // Every pixel that is not the roof's and is reached from the
    // picture's border without crossing the roof's pixels is outside.
    std::vector<uint8_t> outside(n, 0);
    std::vector<size_t> todo;
    auto reach = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= p.width || y >= p.height) return;
        const size_t i = (size_t)y * p.width + x;
        if (roof[i] || outside[i]) return;
        outside[i] = 1;
        todo.push_back(i);
    };
    for (int x = 0; x < p.width; x++) reach(x, 0), reach(x, p.height - 1);
    for (int y = 0; y < p.height; y++) reach(0, y), reach(p.width - 1, y);
    while (!todo.empty()) {
        const size_t i = todo.back();
        todo.pop_back();
        const int x = (int)(i % p.width), y = (int)(i / p.width);
        reach(x + 1, y), reach(x - 1, y), reach(x, y + 1), reach(x, y - 1);
    }
    // The enclosed patches, each measured by its size and its black.
    std::vector<uint8_t> seen(n, 0);
    for (size_t start = 0; start < n; start++) {
        if (roof[start] || outside[start] || seen[start]) continue;
        int size = 0, black = 0, rim = 0, rimBlack = 0;
        seen[start] = 1;
        todo.push_back(start);
        while (!todo.empty()) {
            const size_t i = todo.back();
            todo.pop_back();
            size++;
            black += IsBlack(p.pixels[i]);
            const int x = (int)(i % p.width), y = (int)(i / p.width);
            const int nx[4] = { x + 1, x - 1, x, x };
            const int ny[4] = { y, y, y + 1, y - 1 };
            bool onRim = false;
            for (int k = 0; k < 4; k++) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= p.width || ny[k] >= p.height) continue;
                const size_t j = (size_t)ny[k] * p.width + nx[k];
                onRim = onRim || roof[j];
                if (roof[j] || outside[j] || seen[j]) continue;
                seen[j] = 1;
                todo.push_back(j);
            }
            rim += onRim;
            rimBlack += onRim && IsBlack(p.pixels[i]);
        }
        if (size > r.largestEnclosed) {
            r.largestEnclosed = size;
            r.enclosedBlack = (double)black / size;
            r.rimBlack = rim ? (double)rimBlack / rim : 0.0;
        }
    }
    return r;
}

class RoofEndToEndDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(root_.path().empty());
        host_.reset(new StandInHost(root_.path()));
        ASSERT_TRUE(testing_support::InstallTextures(host_->hostFolder()));
        ASSERT_TRUE(testing_support::CopyFolder(
            testing_support::ProgramPath("PlugIns/Sheetwright/Private"),
            host_->hostFolder() + "\\Plugins\\Sheetwright\\Private"));
    }

    void TearDown() override
    {
        if (host_ && host_->processId()) {
            host_->RequestClose();
            host_->WaitForEnd(30000);
        }
    }

    RgbPicture BoxPicture() { return testing_support::SpaceviewBoxPicture(plan_, sheet_); }

    // Starts the program on the sample and captures the 3D view box's
    // picture by opening and closing its view.
    void StartAndCapture(const sample_exchange::Options& options)
    {
        ASSERT_TRUE(host_->WriteExchangeFile(options));
        ASSERT_TRUE(host_->Start(testing_support::ProgramPath("Sheetwright.exe")));
        ASSERT_TRUE(host_->WaitFor(HostMessageKind::kOpen, kStartTimeout)) << "no open message";
        frame_ = host_->FindProgramWindow("FrameClass");
        plan_ = host_->FindProgramChild("MainClass");
        ASSERT_NE(frame_, nullptr);
        ASSERT_NE(plan_, nullptr);
        ASSERT_TRUE(testing_support::FindSampleSheetOnScreen(plan_, kPaintTimeout, &sheet_));
        ASSERT_TRUE(testing_support::OpenAndCloseSpaceviewBox(*host_, frame_, plan_, sheet_,
                                                              kPaintTimeout));
    }

    // Waits until the box's picture shows the roof's slopes; the last
    // picture's measure.
    RoofInPicture WaitForRoof()
    {
        RoofInPicture measured;
        testing_support::PumpUntil(
            [&] {
                measured = MeasureRoof(BoxPicture());
                return measured.slopes > 0.05 && measured.edges > 0.002;
            },
            kPaintTimeout);
        return measured;
    }

    TempDir root_;
    std::unique_ptr<StandInHost> host_;
    HWND frame_ = nullptr;
    HWND plan_ = nullptr;
    testing_support::SampleSheetOnScreen sheet_;
};

TEST_F(RoofEndToEndDesktop, TheThreeDBoxShowsTheRoofWithItsSkylightAndTheFileStays)
{
    sample_exchange::Options options;
    options.version = 9000;
    options.spaceviewBox = true;
    options.flyAroundView = true;
    ASSERT_NO_FATAL_FAILURE(StartAndCapture(options));
    const RoofInPicture roof = WaitForRoof();
    EXPECT_GT(roof.slopes, 0.05) << "the roof's slopes";
    EXPECT_GT(roof.edges, 0.002) << "the roof's edge faces";
    EXPECT_GE(roof.largestEnclosed, 12) << "the skylight's opening in the slope";
    // The skylight is no black hole: its frame shows in its grey around the
    // opening, and the house shows through it.
    EXPECT_LT(roof.rimBlack, 0.25) << "the skylight's frame";
    EXPECT_LT(roof.enclosedBlack, 0.1) << "the skylight";

    // The host's request: the program ends without a word and hands
    // nothing back.
    testing_support::BoxAnswerer answerer(IDNO, nullptr, host_->processId());
    host_->RequestClose();
    ASSERT_TRUE(host_->WaitForEnd(30000));
    EXPECT_TRUE(host_->WaitFor(HostMessageKind::kClosingNoUpdate));
    EXPECT_EQ(answerer.Count(), 0u);
    EXPECT_EQ(host_->ExchangeFileBytes(), host_->written());
}

// The same house without its skylight (a file of before skylights): the
// slopes show whole, with no opening in them.
TEST_F(RoofEndToEndDesktop, WithoutASkylightTheSlopesShowWhole)
{
    sample_exchange::Options options;
    options.version = 8000;
    options.spaceviewBox = true;
    options.flyAroundView = true;
    ASSERT_NO_FATAL_FAILURE(StartAndCapture(options));
    const RoofInPicture roof = WaitForRoof();
    EXPECT_GT(roof.slopes, 0.05);
    EXPECT_LT(roof.largestEnclosed, 12);
}

}  // namespace
