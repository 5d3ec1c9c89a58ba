// The run command's stand-in host keeps the sheet between runs as the
// house design program keeps it with its design: the sheet Sheetwright
// wrote back is handed over again with the house, and comes back box for
// box. The merge is proven with the program's own writer and reader, and
// the host's program (run_host) on files as the run leaves them.
#include "exchange_fixture.h"

#include "support/started_program.h"

#include <algorithm>

namespace {

using exchange_testing::ExchangeFixture;
using namespace sample_exchange;

// The sheet of a write-back, as comparable values: every box and every
// sheet object in order.
struct SheetContent {
    std::vector<std::string> boxes;
    std::vector<std::string> objects;
};

SheetContent ContentOf(const WriteBack& back)
{
    SheetContent c;
    for (const WriteBack::Box& b : back.boxes) {
        std::string s = std::to_string(b.kind) + " " + b.path + " " + std::to_string(b.frameWidth);
        for (float f : b.rect) s += " " + std::to_string(f);
        c.boxes.push_back(s);
    }
    for (const WriteBack::SheetObject& o : back.objects) {
        std::string s = o.layer + " " + std::to_string(o.kind) + " \"" + o.text + "\"";
        for (float f : o.points) s += " " + std::to_string(f);
        for (float f : o.dims) s += " " + std::to_string(f);
        c.objects.push_back(s);
    }
    return c;
}

class HostSheetTest : public ExchangeFixture {
protected:
    // The sheet objects of a layer, in order.
    static std::vector<DesignObject*> SheetObjects(FloorLayer* layer)
    {
        std::vector<DesignObject*> found;
        for (DesignObject* o = layer ? layer->firstObject : nullptr; o; o = o->next)
            if (o->identifier == kLayoutSheetIdentifier) found.push_back(o);
        return found;
    }

    // The walls of the house on the first floor, and the first one's first
    // point: the house came over, where the run's sample sets it down.
    static int HouseWalls(float* x, float* z)
    {
        int walls = 0;
        for (DesignObject* o = Floor(kFirstFloorName)->firstObject; o; o = o->next) {
            if (o->identifier == kLayoutSheetIdentifier || o->kind != kKindWall) continue;
            if (walls++ == 0 && o->firstSegment) {
                *x = o->firstSegment->point[0];
                *z = o->firstSegment->point[2];
            }
        }
        return walls;
    }

    std::vector<uint8_t> WriteBackBytes()
    {
        const std::string out = dir_.file("Back.TXF");
        EXPECT_EQ(WriteHostExchangeFile(out.c_str()), 1);
        return testing_support::ReadFileBytes(out);
    }
};

TEST_F(HostSheetTest, TheSheetWrittenBackComesBackBoxForBoxWithTheHouse)
{
    Options options = RunSampleOptions(dir_.path());
    ASSERT_TRUE(WriteSample(options));
    ASSERT_EQ(ReadHostExchangeFile(path_.c_str()), 1);
    float x = 0.0f, z = 0.0f;
    const int walls = HouseWalls(&x, &z);
    ASSERT_GT(walls, 0);
    EXPECT_EQ(x, kRunHouseOrigin[0]);
    EXPECT_EQ(z, kRunHouseOrigin[1]);

    // The user's changes: the plan box moved and framed anew, the 3D view
    // box deleted, a 3D view box and a picture box added; the line under
    // the title deleted, a text added on the first floor and one on the
    // second.
    ASSERT_NE(gLayoutBoxes, nullptr);
    LayoutBox* plan = gLayoutBoxes;
    ASSERT_EQ(plan->kind, kLayoutBoxPlanView);
    LayoutBox* view = plan->next;
    ASSERT_TRUE(view && view->kind == kLayoutBoxSpaceview && !view->next);
    plan->rect[kBoxTop] += 300.0f;
    plan->rect[kBoxBottom] += 300.0f;
    plan->rect[kBoxLeft] -= 120.0f;
    plan->frameWidth = 3.0f;
    plan->next = nullptr;
    free(view);
    const float added[4] = { -5500.0f, -3000.0f, -4700.0f, 0.0f };
    LayoutBox* newView = CreateLayoutBox(kLayoutBoxSpaceview, 1.0f, 6, added);
    ASSERT_NE(newView, nullptr);
    newView->viewHeading = 250.0f;
    const float pictureRect[4] = { -5500.0f, 500.0f, -4700.0f, 3000.0f };
    LayoutBox* picture = CreateLayoutBox(kLayoutBoxBitmap, 2.0f, 6, pictureRect);
    ASSERT_NE(picture, nullptr);
    const std::string picturePath = dir_.file("porch.bmp");
    snprintf(picture->imagePath, sizeof picture->imagePath, "%s", picturePath.c_str());
    picture->hasImage = 1;

    std::vector<DesignObject*> sheet = SheetObjects(Floor(kFirstFloorName));
    ASSERT_FALSE(sheet.empty());
    ASSERT_EQ(sheet[0]->kind, kKindLine);
    FreeDesignObject(sheet[0]);
    for (auto [text, floor] : { std::pair<const char*, const char*>{ "North side", kFirstFloorName },
                                { "Upstairs", kSecondFloorName } }) {
        DesignObject* o = MakeBlackObject(kKindText, 0);
        ASSERT_NE(o, nullptr);
        o->identifier = kLayoutSheetIdentifier;
        o->kindData = _strdup(text);
        LinkPoint(o, 1200, 0, -4800);
        LinkPoint(o, 1900, 0, -4800);
        AddObjectToLayer(o, Floor(floor));
    }

    const std::vector<uint8_t> first = WriteBackBytes();
    const WriteBack back = ParseWriteBack(first);
    ASSERT_TRUE(back.complete);
    ASSERT_EQ(back.boxes.size(), 3u);
    const SheetContent written = ContentOf(back);

    // The host keeps the sheet and hands it over with the house.
    options.sheet = WriteBackSheet(first);
    ASSERT_FALSE(options.sheet.empty());
    EXPECT_EQ(options.sheet.front(), 600 & 0xFF);
    FreeSheet();
    ASSERT_TRUE(WriteSample(options));
    ASSERT_EQ(ReadHostExchangeFile(path_.c_str()), 1);

    // The house as before, and the sheet as it was written back: written
    // back again without a change, box for box and object for object.
    float x2 = 0.0f, z2 = 0.0f;
    EXPECT_EQ(HouseWalls(&x2, &z2), walls);
    EXPECT_EQ(x2, x);
    EXPECT_EQ(z2, z);
    const WriteBack again = ParseWriteBack(WriteBackBytes());
    ASSERT_TRUE(again.complete);
    const SheetContent read = ContentOf(again);
    EXPECT_EQ(read.boxes, written.boxes);
    EXPECT_EQ(read.objects, written.objects);
    // The changes themselves, as the program holds them.
    ASSERT_NE(gLayoutBoxes, nullptr);
    EXPECT_EQ(gLayoutBoxes->rect[kBoxTop], kPlanBoxRect[0] + 300.0f);
    EXPECT_EQ(gLayoutBoxes->rect[kBoxLeft], kPlanBoxRect[1] - 120.0f);
    EXPECT_EQ(gLayoutBoxes->frameWidth, 3.0f);
    ASSERT_NE(gLayoutBoxes->next, nullptr);
    EXPECT_EQ(gLayoutBoxes->next->kind, kLayoutBoxSpaceview);
    EXPECT_EQ(gLayoutBoxes->next->viewHeading, 250.0f);
    ASSERT_NE(gLayoutBoxes->next->next, nullptr);
    EXPECT_STREQ(gLayoutBoxes->next->next->imagePath, picturePath.c_str());
    EXPECT_EQ(gLayoutBoxes->next->next->hasImage, 1);
    std::vector<std::string> texts;
    for (const char* floor : { kFirstFloorName, kSecondFloorName })
        for (DesignObject* o : SheetObjects(Floor(floor))) {
            EXPECT_NE(o->kind, kKindLine) << "the deleted line came back";
            if (o->kind == kKindText) texts.push_back((const char*)o->kindData);
        }
    EXPECT_EQ(texts, (std::vector<std::string>{ kTitleText, "North side", "Upstairs" }));
}

// Only a whole write-back gives a sheet; its section ends at its final tag,
// whatever an older, longer file left after it.
TEST_F(HostSheetTest, OnlyAWholeWriteBackGivesASheet)
{
    ASSERT_TRUE(WriteSample(RunSampleOptions(dir_.path())));
    const std::vector<uint8_t> exchange = testing_support::ReadFileBytes(path_);
    ASSERT_EQ(ReadHostExchangeFile(path_.c_str()), 1);
    const std::vector<uint8_t> back = WriteBackBytes();
    const std::vector<uint8_t> sheet = WriteBackSheet(back);
    ASSERT_EQ(sheet.size(), back.size() - 12);
    EXPECT_TRUE(std::equal(sheet.begin(), sheet.end(), back.begin() + 12));

    std::vector<uint8_t> tailed = back;
    tailed.insert(tailed.end(), exchange.begin() + (long)back.size(), exchange.end());
    EXPECT_EQ(WriteBackSheet(tailed), sheet);
    EXPECT_TRUE(WriteBackSheet(exchange).empty()) << "a host's exchange file is no write-back";
    EXPECT_TRUE(WriteBackSheet(std::vector<uint8_t>(back.begin(), back.end() - 1)).empty());
    EXPECT_TRUE(WriteBackSheet({}).empty());
}

// The host program of the run command: it keeps the write-back it finds
// in the exchange file, hands the kept sheet over with the house until the
// next write-back, and forgets it when a fresh sample is asked for.
TEST_F(HostSheetTest, TheRunsHostKeepsTheSheetUntilAFreshSampleIsAskedFor)
{
    const std::string host = dir_.path();
    const std::string kept = host + "\\Host\\Sheet.TXF";
    ASSERT_TRUE(CreateDirectoryA((host + "\\Host").c_str(), nullptr));
    auto runHost = [&](const std::string& arguments) {
        testing_support::StartedProgram program;
        if (!program.Start(testing_support::ProgramPath("run_host.exe"), arguments, host))
            return false;
        return program.WaitForEnd(testing_support::kProgramStartTimeout) && program.ExitCode() == 0;
    };
    const std::string files = "Data.TXF Host\\Sheet.TXF";
    // The house alone, up to the end of its floors: the sheet follows.
    Options bare = RunSampleOptions(host);
    bare.objectsSection = false;
    const std::vector<uint8_t> house = SampleHouse(bare);

    // The first run: no kept sheet, the sample as it is.
    ASSERT_TRUE(runHost(files));
    EXPECT_EQ(testing_support::ReadFileBytes(path_), SampleHouse(RunSampleOptions(host)));
    EXPECT_FALSE(testing_support::FileExists(kept));

    // Sheetwright wrote back a sheet of one box (over the longer file).
    ASSERT_EQ(ReadHostExchangeFile(path_.c_str()), 1);
    FreeLayoutBoxes(gLayoutBoxes->next);
    gLayoutBoxes->next = nullptr;
    const std::vector<uint8_t> back = WriteBackBytes();
    std::vector<uint8_t> file = testing_support::ReadFileBytes(path_);
    std::copy(back.begin(), back.end(), file.begin());
    ASSERT_TRUE(testing_support::WriteFileBytes(path_, file));
    ASSERT_EQ(ParseWriteBack(back).boxes.size(), 1u);
    FreeSheet();

    // The next run keeps it and hands it over; so does the one after,
    // closed with No before (the file as the host wrote it).
    for (int run = 0; run < 2; run++) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(runHost(files));
        EXPECT_EQ(testing_support::ReadFileBytes(kept), back);
        std::vector<uint8_t> handed = house;
        const std::vector<uint8_t> sheet = WriteBackSheet(back);
        handed.insert(handed.end(), sheet.begin(), sheet.end());
        EXPECT_EQ(testing_support::ReadFileBytes(path_), handed);
        ASSERT_EQ(ReadHostExchangeFile(path_.c_str()), 1);
        ASSERT_NE(gLayoutBoxes, nullptr);
        EXPECT_EQ(gLayoutBoxes->next, nullptr);
        FreeSheet();
    }

    // A fresh sample forgets the kept sheet, whatever the file holds.
    ASSERT_TRUE(testing_support::WriteFileBytes(path_, back));
    ASSERT_TRUE(runHost(files + " --fresh"));
    EXPECT_FALSE(testing_support::FileExists(kept));
    EXPECT_EQ(testing_support::ReadFileBytes(path_), SampleHouse(RunSampleOptions(host)));
}

}  // namespace
