// The sample house with its stairs, end to end: the real Sheetwright started
// by a stand-in host builds the straight and the curved staircase and the
// railing from the exchange file, and the estimate (command 5303) hands the
// stand-in estimator their baluster, post and handrail totals.
#include "support/stand_in.h"
#include "support/stand_in_host.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using testing_support::HostMessageKind;
using testing_support::StandInHost;
using testing_support::TempDir;

const DWORD kStartTimeout = 60000;
const WPARAM kEstimateCommand = 5303;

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

}  // namespace
