// The sample house with its stairs, end to end: the real Sheetwright started
// by a stand-in host builds the straight and the curved staircase and the
// railing from the exchange file; the estimate (command 5303) hands the
// stand-in estimator their baluster, post and handrail totals, and the
// sheet's plan view box shows their treads and the railing beside the house.
#include "support/gui.h"
#include "support/screen_image.h"
#include "support/stand_in.h"
#include "support/stand_in_host.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using testing_support::HostMessageKind;
using testing_support::ScreenImage;
using testing_support::StandInHost;
using testing_support::TempDir;

const DWORD kStartTimeout = 60000;
const WPARAM kEstimateCommand = 5303;
const DWORD kPaintTimeout = 30000;

int32_t Long(const std::vector<uint8_t>& b, size_t at)
{
    return (int32_t)((uint32_t)b[at] << 24 | (uint32_t)b[at + 1] << 16 | (uint32_t)b[at + 2] << 8
                     | b[at + 3]);
}

// The estimator file as the estimator reads it: the version and the header
// word, the unit system, then items (tag 200: code, number, ... a 64-byte label and four
// reserved longs) up to the end tag 400; the number of each item by code.
std::map<int32_t, int32_t> ItemNumbers(const std::vector<uint8_t>& bytes, bool* complete)
{
    const size_t kItemBytes = 11 * 4 + 64 + 4 * 4;
    std::map<int32_t, int32_t> numbers;
    *complete = false;
    size_t at = 8;
    while (at + 2 <= bytes.size()) {
        const int tag = bytes[at] << 8 | bytes[at + 1];
        at += 2;
        if (tag == 400) {
            *complete = at == bytes.size();
            break;
        }
        if (tag != 200 || at + kItemBytes > bytes.size()) break;
        numbers[Long(bytes, at)] = Long(bytes, at + 4);
        at += kItemBytes;
    }
    return numbers;
}

TEST(StairsEndToEnd, TheEstimateCountsTheSampleStairsAndRailing)
{
    TempDir root;
    ASSERT_FALSE(root.path().empty());
    StandInHost host(root.path());
    sample_exchange::Options options;
    options.version = 10000;
    options.stairs = true;
    ASSERT_TRUE(host.WriteExchangeFile(options));
    ASSERT_TRUE(testing_support::CopySelfAs(host.hostFolder() + "\\T!3DCST.EXE"));
    ASSERT_TRUE(host.Start(testing_support::ProgramPath("Sheetwright.exe")));
    ASSERT_TRUE(host.WaitFor(HostMessageKind::kOpen, kStartTimeout)) << "no open message";
    HWND frame = host.FindProgramWindow("FrameClass");
    ASSERT_NE(nullptr, frame);

    ASSERT_TRUE(PostMessageA(frame, WM_COMMAND, kEstimateCommand, 0));
    const std::string line = testing_support::TakeRecordedCommandLine(host.hostFolder());
    EXPECT_NE(std::string::npos, line.find("T!CST.TMP")) << line;
    bool complete = false;
    const std::map<int32_t, int32_t> numbers = ItemNumbers(
        testing_support::ReadFileBytes(host.hostFolder() + "\\StandIn.received"), &complete);
    EXPECT_TRUE(complete);
    // Twelve risers to the 96-inch floor (1.5 page units to the inch).
    using namespace sample_exchange;
    const float inch = 1.5f;
    const int risers = (int)(96.0f / kRiserHeight);
    // The straight flight's run is cut into whole treads (the nearest count
    // of the tread width), of which one per riser is built; the railing's
    // sections into whole spacings, with a baluster at each end.
    const float straightRun = (kStraightStair[2] - kStraightStair[0]) / inch;
    const int straightTreads = (int)(straightRun / kTreadWidth + 0.5f);
    const float firstSection = (kRailing[2] - kRailing[0]) / inch;
    const float secondSection = (kRailing[3] - kRailing[1]) / inch;
    const int railingBalusters = (int)(firstSection / kBalusterSpacing + 0.5f) + 1
        + (int)(secondSection / kBalusterSpacing + 0.5f) + 1;
    // Each staircase: two balusters a side on every tread and a post at
    // each end of each side; the railing: a post at each of its points.
    EXPECT_EQ(2 * (risers * 2 * 2) + railingBalusters,
              numbers.count(10007) ? numbers.at(10007) : -1);
    EXPECT_EQ(4 + 4 + 3, numbers.count(10005) ? numbers.at(10005) : -1);
    // The handrails: both sides of the straight flight along the plan,
    // both sides of the curved one (a tread width along the path and a
    // riser up for each step) and the railing's top rail; in whole feet,
    // rounded up.
    const float straightRail = risers * (straightRun / straightTreads);
    const float curvedRail = risers * std::hypot(kTreadWidth, kRiserHeight);
    const float inches = 2 * straightRail + 2 * curvedRail + firstSection + secondSection;
    EXPECT_EQ((int32_t)(inches / 12.0f) + 1, numbers.count(10004) ? numbers.at(10004) : -1);

    host.RequestClose();
    EXPECT_TRUE(host.WaitForEnd(30000));
}

// Where a point of the sample's plan (page units) lies in the plan window,
// by the house's walls: their extent spans the house's width and depth.
struct PlanMap {
    RECT walls;
    float sx, sz;

    explicit PlanMap(const RECT& extent)
        : walls(extent),
          sx((extent.right - extent.left) / sample_exchange::kHouseWidth),
          sz((extent.bottom - extent.top) / sample_exchange::kHouseDepth)
    {
    }
    int X(float x) const { return walls.left + (int)std::lround(x * sx); }
    int Y(float z) const { return walls.top + (int)std::lround(z * sz); }
};

bool InkNear(const ScreenImage& image, int x, int y, int reach)
{
    for (int j = y - reach; j <= y + reach; j++)
        for (int i = x - reach; i <= x + reach; i++)
            if (i >= 0 && j >= 0 && i < image.width() && j < image.height() && image.Ink(i, j))
                return true;
    return false;
}

// The straight staircase's tread lines: the separate columns across its
// run that carry ink over most of the stair's width.
int TreadLines(const ScreenImage& image, const PlanMap& map)
{
    using namespace sample_exchange;
    const float across = kStairWidth * 1.5f * map.sz;
    const int top = map.Y(kStraightStair[1] - kStairWidth * 1.5f);
    const int bottom = map.Y(kStraightStair[1] + kStairWidth * 1.5f);
    int lines = 0;
    bool inLine = false;
    for (int x = map.X(kStraightStair[0]) - 2; x <= map.X(kStraightStair[2]) + 2; x++) {
        const int run = testing_support::LongestRun(top, bottom, [&](int y) { return image.Ink(x, y); });
        const bool line = run >= across * 0.6f;
        if (line && !inLine) lines++;
        inLine = line;
    }
    return lines;
}

// The share of the points along a line of the plan (page units, a point
// every pixel) with ink within a pixel.
float InkedShare(const ScreenImage& image, const PlanMap& map, float x0, float z0, float x1,
                 float z1)
{
    const int steps = std::max(std::abs(map.X(x1) - map.X(x0)), std::abs(map.Y(z1) - map.Y(z0)));
    if (steps == 0) return 0.0f;
    int inked = 0;
    for (int i = 0; i <= steps; i++) {
        const float t = (float)i / steps;
        inked += InkNear(image, map.X(x0 + (x1 - x0) * t), map.Y(z0 + (z1 - z0) * t), 1);
    }
    return (float)inked / (steps + 1);
}

// Whether the curved staircase's sides and the railing's two sections are
// drawn yet: the plan paints them after the straight staircase, and the
// screen can be read between the two.
bool CurvedStairAndRailingDrawn(const ScreenImage& image, const PlanMap& map, int risers)
{
    using namespace sample_exchange;
    const float radius = kCurvedStair[2] - kCurvedStair[0];
    const float length = risers * kTreadWidth * 1.5f;
    const float aside = 0.7f * kStairWidth * 1.5f / 2;
    for (float along = 0.1f * length; along < 0.95f * length; along += 0.1f * length) {
        const float turn = along / radius;
        for (float r : { radius - aside, radius + aside })
            if (!InkNear(image, map.X(kCurvedStair[2] - r * std::cos(turn)),
                         map.Y(kCurvedStair[1] + r * std::sin(turn)), 2))
                return false;
    }
    return InkedShare(image, map, kRailing[0], kRailing[1], kRailing[2], kRailing[1]) > 0.3f
        && InkedShare(image, map, kRailing[2], kRailing[1], kRailing[2], kRailing[3]) > 0.3f;
}

// The sample's stairs in the plan view box: the straight staircase with a
// line per tread, the curved one along its quarter circle (and not along
// the chord from its foot to its head), the railing's dotted line round
// its corner. The plan window is read back from the screen, so the suite
// has the desktop to itself.
TEST(StairsEndToEndDesktop, ThePlanBoxShowsTheTreadsOfBothStaircasesAndTheRailing)
{
    using namespace sample_exchange;
    TempDir root;
    ASSERT_FALSE(root.path().empty());
    StandInHost host(root.path());
    Options options;
    options.version = 10000;
    options.stairs = true;
    ASSERT_TRUE(host.WriteExchangeFile(options));
    ASSERT_TRUE(host.Start(testing_support::ProgramPath("Sheetwright.exe")));
    ASSERT_TRUE(host.WaitFor(HostMessageKind::kOpen, kStartTimeout)) << "no open message";
    HWND plan = host.FindProgramChild("MainClass");
    ASSERT_NE(plan, nullptr);

    const int risers = (int)(96.0f / kRiserHeight);
    ScreenImage image;
    RECT frame = {};
    testing_support::Walls walls;
    int treads = 0;
    const bool seen = testing_support::PumpUntil(
        [&] {
            if (!image.Capture(plan) || !testing_support::FindBlackFrame(image, &frame))
                return false;
            walls = testing_support::FindWalls(image, frame);
            if (walls.horizontal < 60 || walls.extent.right <= walls.extent.left) return false;
            treads = TreadLines(image, PlanMap(walls.extent));
            return treads >= risers
                && CurvedStairAndRailingDrawn(image, PlanMap(walls.extent), risers);
        },
        kPaintTimeout);
    const PlanMap map(walls.extent);
    // When the wait ran out with the straight staircase drawn, the checks
    // below say what of the rest is missing.
    ASSERT_TRUE(seen || treads >= risers)
        << "the straight staircase shows " << treads << " tread lines; walls "
                      << walls.extent.left << "," << walls.extent.top << " to "
                      << walls.extent.right << "," << walls.extent.bottom;
    // One line per tread built and the stair's two ends, no more.
    EXPECT_LE(treads, risers + 3);
    EXPECT_NEAR(map.sx, map.sz, map.sx * 0.05f);

    // The curved staircase's treads and sides follow its path: on either
    // side of the path's line (which the plan draws for the staircase
    // itself), at points of the quarter circle (centre at the head's x and
    // the foot's z) up to the length of its treads; the chord's middle lies
    // clear of it.
    const float radius = kCurvedStair[2] - kCurvedStair[0];
    const float length = risers * kTreadWidth * 1.5f;
    const float aside = 0.7f * kStairWidth * 1.5f / 2;
    for (float along = 0.1f * length; along < 0.95f * length; along += 0.1f * length) {
        const float turn = along / radius;
        for (float r : { radius - aside, radius + aside }) {
            const float x = kCurvedStair[2] - r * std::cos(turn);
            const float z = kCurvedStair[1] + r * std::sin(turn);
            EXPECT_TRUE(InkNear(image, map.X(x), map.Y(z), 2))
                << "nothing drawn on the curved stair " << along << " units from its foot, "
                << r - radius << " units beside its path";
        }
    }
    const float chordX = (kCurvedStair[0] + kCurvedStair[2]) / 2;
    const float chordZ = (kCurvedStair[1] + kCurvedStair[3]) / 2;
    EXPECT_FALSE(InkNear(image, map.X(chordX), map.Y(chordZ), 2))
        << "the curved staircase is drawn along its chord";

    // The railing: a dotted line along both its sections.
    EXPECT_GT(InkedShare(image, map, kRailing[0], kRailing[1], kRailing[2], kRailing[1]), 0.3f);
    EXPECT_GT(InkedShare(image, map, kRailing[2], kRailing[1], kRailing[2], kRailing[3]), 0.3f);
    // Clear of any line inside its corner.
    EXPECT_LT(InkedShare(image, map, kRailing[0], (kRailing[1] + kRailing[3]) / 2,
                         (kRailing[0] + kRailing[2]) / 2, (kRailing[1] + kRailing[3]) / 2),
              0.05f);

    host.RequestClose();
    EXPECT_TRUE(host.WaitForEnd(30000));
}

}  // namespace
