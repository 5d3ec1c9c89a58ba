// Hostile exchange files: the sample of every version cut at every length,
// and seeded mutations aimed at its counts, lengths and tags. Each read runs
// under a watchdog and must neither crash, hang nor leak, and a file that is
// turned away must leave the held design as it was.
#include "exchange_fixture.h"

#include "support/heap_use.h"

#include <atomic>
#include <random>
#include <thread>

namespace {

using exchange_testing::ExchangeFixture;

const int32_t kVersions[] = { 5000, 7500, 8000, 9000, 10000 };
// The longest a single read may take before the watchdog calls it a hang.
const DWORD kReadLimitMs = 20000;

// Ends the process when a read does not come back in time: a hang must fail
// the run, not stall it.
class Watchdog {
public:
    Watchdog()
    {
        thread_ = std::thread([this] {
            while (!stop_) {
                Sleep(100);
                DWORD started = started_;
                if (running_ && (int32_t)(GetTickCount() - started) > (int32_t)kReadLimitMs) {
                    fprintf(stderr, "exchange fuzz: a read hung (%s)\n", label_);
                    fflush(stderr);
                    TerminateProcess(GetCurrentProcess(), 3);
                }
            }
        });
    }
    ~Watchdog()
    {
        stop_ = true;
        thread_.join();
    }
    void Begin(const char* label)
    {
        snprintf(label_, sizeof label_, "%s", label);
        started_ = GetTickCount();
        running_ = true;
    }
    void End() { running_ = false; }

private:
    std::thread thread_;
    std::atomic<bool> stop_{ false };
    std::atomic<DWORD> started_{ 0 };
    std::atomic<bool> running_{ false };
    char label_[128] = "";
};

class ExchangeFuzzTest : public ExchangeFixture {
protected:
    // Reads the bytes as the exchange file; the design read (if any) is
    // dropped again so that the heap can be compared.
    HostExchangeResult ReadBytes(const std::vector<uint8_t>& bytes, const char* label)
    {
        EXPECT_TRUE(OpenExchangeFromMemory(bytes.data(), (int32_t)bytes.size()));
        watchdog_.Begin(label);
        HostExchangeResult result = ReadOpenHostExchange();
        watchdog_.End();
        FreeSheet();
        return result;
    }

    // The read of a damaged file leaves the design as it was: here, its
    // settings record and no layers.
    void ExpectHeldDesign(const DesignSettings* held, const char* label)
    {
        if (design_->settings != held || design_->firstLayer || gLayoutBoxes)
            ADD_FAILURE() << label << ": the held design was changed";
    }

    Watchdog watchdog_;
};

std::vector<uint8_t> SampleOf(int32_t version, const std::string& dir)
{
    sample_exchange::Options o;
    o.version = version;
    o.hostDirectory = dir;
    return sample_exchange::SampleHouse(o);
}

// Every cut of every version's sample is read or turned away cleanly; a
// turned-away file keeps the design, and nothing is left on the heap. (The
// reads go straight to the reader, which tells nobody; telling the user is
// the file command's part.)
// One version a case, so that the test run can spread the versions over
// its shards.
class ExchangeCutTest : public ExchangeFuzzTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(ExchangeCutTest, EveryCutOfTheSampleIsHandled)
{
    const int32_t version = GetParam();
    std::vector<uint8_t> whole = SampleOf(version, dir_.path());
    ASSERT_EQ(ReadBytes(whole, "whole"), kExchangeRead) << version;
    for (size_t length = 0; length < whole.size(); length++) {
        char label[64];
        snprintf(label, sizeof label, "version %d cut at %zu", version, length);
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + (long)length);
        DesignSettings* held = design_->settings;
        testing_support::HeapUse before = testing_support::MeasureHeap();
        HostExchangeResult result = ReadBytes(cut, label);
        if (result < 0) ExpectHeldDesign(held, label);
        if (!(testing_support::MeasureHeap() == before))
            ADD_FAILURE() << label << ": the heap was not given back";
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, ExchangeCutTest, ::testing::ValuesIn(kVersions));

// Positions in the sample where a count or length, or a tag, may lie: the
// mutations go there more often than anywhere else.
struct Targets {
    std::vector<size_t> counts;
    std::vector<size_t> tags;
};

Targets FindTargets(const std::vector<uint8_t>& b)
{
    static const int16_t kTags[] = { 100, 200, 211, 213, 214, 216, 300, 301, 302, 303, 304, 306,
                                     307, 500, 600, 601, 602, 603, 604, 605, 620, 621, 622, 623 };
    Targets t;
    for (size_t i = 0; i + 4 <= b.size(); i++) {
        int32_t v = (int32_t)(b[i] | b[i + 1] << 8 | b[i + 2] << 16 | (uint32_t)b[i + 3] << 24);
        if (v >= 1 && v <= 4096) t.counts.push_back(i);
        int16_t s = (int16_t)(b[i] | b[i + 1] << 8);
        for (int16_t tag : kTags)
            if (s == tag) t.tags.push_back(i);
    }
    return t;
}

void Mutate(std::vector<uint8_t>& b, const Targets& t, std::mt19937& random)
{
    static const int32_t kCounts[] = { -1, 0, 1, 2, 0x10000, 0x7FFFFFFF, (int32_t)0x80000000,
                                       1000000, 65535, 4097 };
    static const int16_t kTags[] = { 100, 200, 211, 213, 214, 216, 300, 301, 302, 303, 304, 306,
                                     307, 500, 600, 601, 602, 603, 604, 605, 620, 621, 622, 623,
                                     0, -1 };
    int kind = (int)(random() % 4);
    if (kind == 0 && !t.counts.empty()) {
        size_t at = t.counts[random() % t.counts.size()];
        int32_t v = kCounts[random() % (sizeof kCounts / sizeof kCounts[0])];
        for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)((uint32_t)v >> (8 * i));
    } else if (kind == 1 && !t.tags.empty()) {
        size_t at = t.tags[random() % t.tags.size()];
        int16_t v = kTags[random() % (sizeof kTags / sizeof kTags[0])];
        b[at] = (uint8_t)v;
        b[at + 1] = (uint8_t)((uint16_t)v >> 8);
    } else {
        // A few bytes anywhere.
        int n = 1 + (int)(random() % 3);
        for (int i = 0; i < n; i++) b[random() % b.size()] = (uint8_t)random();
    }
}

// Seeded mutations of every version's sample: no crash, hang or leak, and
// a turned-away file keeps the design. Each mutant is read twice and the
// heap compared between the two readings, so that what a first reading
// keeps for the rest of the run (a custom texture's name) is not taken for
// a leak.
TEST_F(ExchangeFuzzTest, SeededMutationsAreHandled)
{
    const int kMutantsPerVersion = 400;
    std::mt19937 random(20240611);
    int accepted = 0, refused = 0;
    for (int32_t version : kVersions) {
        std::vector<uint8_t> whole = SampleOf(version, dir_.path());
        Targets targets = FindTargets(whole);
        ASSERT_FALSE(targets.counts.empty());
        ASSERT_FALSE(targets.tags.empty());
        for (int m = 0; m < kMutantsPerVersion; m++) {
            char label[64];
            snprintf(label, sizeof label, "version %d mutant %d", version, m);
            std::vector<uint8_t> mutant = whole;
            int changes = 1 + (int)(random() % 3);
            for (int c = 0; c < changes; c++) Mutate(mutant, targets, random);
            ReadBytes(mutant, label);
            DesignSettings* held = design_->settings;
            testing_support::HeapUse before = testing_support::MeasureHeap();
            HostExchangeResult result = ReadBytes(mutant, label);
            (result >= 0 ? accepted : refused)++;
            if (result < 0) ExpectHeldDesign(held, label);
            if (!(testing_support::MeasureHeap() == before))
                ADD_FAILURE() << label << ": the heap was not given back";
            if (HasFailure()) return;
        }
    }
    // Both outcomes were met, so the mutations reached the readers' checks.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
