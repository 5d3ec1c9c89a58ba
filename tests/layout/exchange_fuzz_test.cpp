// Hostile exchange files: the sample of every version cut at every length,
// and seeded mutations aimed at its counts, lengths and tags. Each read runs
// under a watchdog and must neither crash, hang nor leak, and a file that is
// turned away must leave the held design as it was.
#include "exchange_fixture.h"

#include "support/heap_use.h"
#include "support/message_box_catcher.h"

#include <algorithm>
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
            alive_ = true;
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
        // The thread's start takes and gives back heap blocks of its own:
        // the heap is only measured once it runs.
        while (!alive_) std::this_thread::yield();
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
    std::atomic<bool> alive_{ false };
    std::atomic<DWORD> started_{ 0 };
    std::atomic<bool> running_{ false };
    char label_[128] = "";
};

// What a design must hold after a read the reader accepted, whatever the
// file said: each element's contours between one and its points and, when
// `counters` (a merged return file), the counters above every identifier and
// segment id in use, so a new element takes a free one.
void ExpectElementSound(const DesignObject* o, const char* label, bool counters)
{
    const int32_t points = std::max<int32_t>(o->segmentCount, 1);
    if (o->contourCount < 1 || o->contourCount > points)
        ADD_FAILURE() << label << ": element " << o->identifier << " has " << o->contourCount
                      << " contours for " << o->segmentCount << " points";
    if (counters) {
        if (o->identifier >= gNextObjectId)
            ADD_FAILURE() << label << ": identifier " << o->identifier
                          << " is not below the counter " << gNextObjectId;
        for (const ObjectSegment* s = o->firstSegment; s; s = s->next)
            if (s->id >= gNextSegmentId)
                ADD_FAILURE() << label << ": segment id " << s->id
                              << " is not below the counter " << gNextSegmentId;
    }
    for (const DesignObject* child = o->firstChild; child; child = child->next)
        ExpectElementSound(child, label, counters);
}

void ExpectSound(const DesignDocument* design, const char* label, bool counters)
{
    if (counters && (gNextObjectId < 1 || gNextSegmentId < 1))
        ADD_FAILURE() << label << ": a counter wrapped to " << gNextObjectId << ", "
                      << gNextSegmentId;
    for (const FloorLayer* f = design->firstLayer; f; f = f->next)
        for (const DesignObject* o = f->firstObject; o; o = o->next)
            ExpectElementSound(o, label, counters);
}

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
        if (result >= 0) ExpectSound(design_, label, false);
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
    // A damaged file can leave a door that no longer fits its wall, which the
    // reader's fit reports in a box: it is kept from coming up.
    testing_support::MessageBoxCatcher boxes_;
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
    // Reads one cut; a turned-away cut must keep the held design.
    auto readCut = [&](size_t length, char* label, size_t size) {
        snprintf(label, size, "version %d cut at %zu", version, length);
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + (long)length);
        DesignSettings* held = design_->settings;
        HostExchangeResult result = ReadBytes(cut, label);
        if (result < 0) ExpectHeldDesign(held, label);
    };
    // Walking the heap costs far more than a read, so it is walked around a
    // run of cuts: every cut gives all it took back, so the run does too.
    // A run that keeps something is read again cut by cut to name the cut.
    const size_t kRun = 64;
    char label[64];
    for (size_t start = 0; start < whole.size(); start += kRun) {
        const size_t end = std::min(whole.size(), start + kRun);
        testing_support::HeapUse before = testing_support::MeasureHeap();
        for (size_t length = start; length < end && !HasFailure(); length++)
            readCut(length, label, sizeof label);
        if (HasFailure()) return;
        if (testing_support::MeasureHeap() == before) continue;
        for (size_t length = start; length < end; length++) {
            testing_support::HeapUse cutBefore = testing_support::MeasureHeap();
            readCut(length, label, sizeof label);
            if (!(testing_support::MeasureHeap() == cutBefore))
                ADD_FAILURE() << label << ": the heap was not given back";
            if (HasFailure()) return;
        }
        ADD_FAILURE() << "version " << version << " cuts " << start << " to " << end - 1
                      << ": the heap was not given back";
        return;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, ExchangeCutTest, ::testing::ValuesIn(kVersions));

// Positions in the sample where a count or length, or a tag, may lie: the
// mutations go there more often than anywhere else.
struct Targets {
    std::vector<size_t> counts;
    std::vector<size_t> tags;
};

// The tags of the host's exchange file that mutations aim at and put in.
const std::vector<int16_t> kHostTags = { 100, 200, 211, 213, 214, 216, 300, 301, 302, 303, 304,
                                         306, 307, 500, 600, 601, 602, 603, 604, 605, 620, 621,
                                         622, 623 };

Targets FindTargets(const std::vector<uint8_t>& b, const std::vector<int16_t>& tags = kHostTags)
{
    Targets t;
    for (size_t i = 0; i + 4 <= b.size(); i++) {
        int32_t v = (int32_t)(b[i] | b[i + 1] << 8 | b[i + 2] << 16 | (uint32_t)b[i + 3] << 24);
        if (v >= 1 && v <= 4096) t.counts.push_back(i);
        int16_t s = (int16_t)(b[i] | b[i + 1] << 8);
        for (int16_t tag : tags)
            if (s == tag) t.tags.push_back(i);
    }
    return t;
}

void Mutate(std::vector<uint8_t>& b, const Targets& t, std::mt19937& random,
            const std::vector<int16_t>& tags = kHostTags)
{
    static const int32_t kCounts[] = { -1, 0, 1, 2, 0x10000, 0x7FFFFFFF, (int32_t)0x80000000,
                                       1000000, 65535, 4097 };
    int kind = (int)(random() % 4);
    if (kind == 0 && !t.counts.empty()) {
        size_t at = t.counts[random() % t.counts.size()];
        int32_t v = kCounts[random() % (sizeof kCounts / sizeof kCounts[0])];
        for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)((uint32_t)v >> (8 * i));
    } else if (kind == 1 && !t.tags.empty()) {
        size_t at = t.tags[random() % t.tags.size()];
        // The file's tags, and two that no record has.
        size_t pick = random() % (tags.size() + 2);
        int16_t v = pick < tags.size() ? tags[pick] : pick == tags.size() ? 0 : -1;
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

// Mutants found by fuzzing from outside the project: a window whose grille
// asks for 20,480 bars (its model was built for seconds, a piece each), and
// a file without all three floors, which replaced the held design although
// its read failed. Both are damaged files: turned away, the design kept.
TEST_F(ExchangeFuzzTest, FilesFoundByFuzzingAreTurnedAway)
{
    const char* const found[] = { "host-hang-3695-min.TXF",
                                  "host-failed_changed_design-9137-min.TXF" };
    for (const char* name : found) {
        const std::vector<uint8_t> bytes = testing_support::ReadFixtureFile(name);
        ASSERT_FALSE(bytes.empty()) << name;
        DesignSettings* held = design_->settings;
        EXPECT_EQ(ReadBytes(bytes, name), kExchangeDamaged) << name;
        ExpectHeldDesign(held, name);
    }
}


// ---- plug-in return files ------------------------------------------------------------

// Return files cut and mutated as above, merged into a design with the
// three floors and an element on each: no crash, hang or leak, and a file
// turned away leaves the design's layers and boxes as they were.
class ReturnFuzzTest : public ExchangeFuzzTest {
protected:
    // What a merge may change: each layer's elements (by identifier) and
    // the number of boxes.
    struct Shape {
        std::vector<std::vector<int32_t>> layers;
        int boxes = 0;
        bool operator==(const Shape& o) const { return layers == o.layers && boxes == o.boxes; }
    };

    static Shape ShapeOf(DesignDocument* design)
    {
        Shape s;
        for (FloorLayer* f = design->firstLayer; f; f = f->next) {
            s.layers.emplace_back();
            for (DesignObject* o = f->firstObject; o; o = o->next)
                s.layers.back().push_back(o->identifier);
        }
        for (LayoutBox* b = gLayoutBoxes; b; b = b->next) s.boxes++;
        return s;
    }

    void MakeFloors()
    {
        int32_t identifier = 51;
        for (const char* name : { kFirstFloorName, kSecondFloorName, kThirdFloorName }) {
            FloorLayer* floor = AddFloor(name);
            DesignObject* o = MakeBlackObject(kKindOpenPolyline, 1);
            o->identifier = identifier++;
            LinkPoint(o, 0, 0, 0);
            LinkPoint(o, 10, 0, 10);
            Place(o, floor);
        }
        design_->workingFloor = design_->firstLayer;
    }

    // Merges the bytes into fresh floors, then frees everything again.
    PlugInReturnResult ReadReturn(const std::vector<uint8_t>& bytes, const char* label)
    {
        MakeFloors();
        const Shape before = ShapeOf(design_);
        EXPECT_TRUE(OpenExchangeFromMemory(bytes.data(), (int32_t)bytes.size()));
        watchdog_.Begin(label);
        PlugInReturnResult result = ReadOpenPlugInReturn();
        watchdog_.End();
        if (result < 0 && !(ShapeOf(design_) == before))
            ADD_FAILURE() << label << ": a refused file changed the design";
        if (result == kReturnMerged) ExpectSound(design_, label, true);
        FreeSheet();
        return result;
    }

    // Read twice, the heap compared around the second reading.
    PlugInReturnResult ReadTwice(const std::vector<uint8_t>& bytes, const char* label)
    {
        ReadReturn(bytes, label);
        testing_support::HeapUse before = testing_support::MeasureHeap();
        PlugInReturnResult result = ReadReturn(bytes, label);
        if (!(testing_support::MeasureHeap() == before))
            ADD_FAILURE() << label << ": the heap was not given back";
        return result;
    }
};

std::vector<uint8_t> SampleReturn()
{
    sample_exchange::ReturnOptions o;
    o.deleteOnLayer = 52;
    o.deleteToWorkingFloor = 53;
    o.deleteInGroup = 54;
    return sample_exchange::SampleReturnFile(o);
}

TEST_F(ReturnFuzzTest, EveryCutOfAReturnFileIsHandled)
{
    std::vector<uint8_t> whole = SampleReturn();
    ASSERT_EQ(kReturnMerged, ReadTwice(whole, "whole"));
    for (size_t length = 0; length < whole.size(); length++) {
        char label[64];
        snprintf(label, sizeof label, "return file cut at %zu", length);
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + (long)length);
        ReadTwice(cut, label);
        if (HasFailure()) return;
    }
}

TEST_F(ReturnFuzzTest, SeededMutationsOfAReturnFileAreHandled)
{
    const std::vector<int16_t> tags = { 300, 302, 303, 306, 307, 308, 309, 310, 500, 600, 601,
                                        602, 603, 604, 605 };
    std::vector<uint8_t> whole = SampleReturn();
    Targets targets = FindTargets(whole, tags);
    ASSERT_FALSE(targets.tags.empty());
    std::mt19937 random(20240612);
    int merged = 0, refused = 0;
    for (int m = 0; m < 600; m++) {
        char label[64];
        snprintf(label, sizeof label, "return mutant %d", m);
        std::vector<uint8_t> mutant = whole;
        int changes = 1 + (int)(random() % 3);
        for (int c = 0; c < changes; c++) Mutate(mutant, targets, random, tags);
        (ReadTwice(mutant, label) == kReturnMerged ? merged : refused)++;
        if (HasFailure()) return;
    }
    EXPECT_GT(merged, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
