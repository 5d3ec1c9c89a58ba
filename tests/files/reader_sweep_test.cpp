// The readers that replace or add to the open design, swept over damaged
// copies of a rich file of their own: the design file, the layout template,
// the design template and the undo snapshot, each cut short and changed at
// seeded places. A read that fails must leave the design saving exactly the
// bytes it saved before; a file cut short must never be taken for a whole
// one.
#include "design_file_fixtures.h"

#include "panes/panes.h"
#include "support/message_box_catcher.h"
#include "support/sample_design.h"
#include "view3d/view3d.h"

#include <functional>
#include <random>

using namespace design_file_fixtures;

namespace {

// Where the records of a file with a settings block begin: the 6-byte
// header, the block's length and the 3650 bytes of the block.
const size_t kRecordsAfterSettings = 6 + 4 + 3650;

// How thoroughly the files are swept. Each read of a damaged file costs a
// message box and a save under Wine, so the suite cuts at a stride (cuts
// inside a settings block all meet its one short read) and changes a few
// hundred copies; with SHEET_FULL_SWEEP set in the environment every cut
// length and 2000 changed copies per reader are read.
struct SweepDepth {
    size_t cutsInRecords;      // spread evenly; 0: every length
    size_t strideInSettings;
    int mutations;
};

SweepDepth Depth()
{
    if (GetEnvironmentVariableA("SHEET_FULL_SWEEP", nullptr, 0) != 0) return { 0, 1, 2000 };
    return { 400, 61, 150 };
}

class ReaderSweepTest : public WindowedFileTestBase {
protected:
    void SetUp() override {
        WindowedFileTestBase::SetUp();
        BuildRichDesign();
    }

    // Three floors; on the first a wall with a door, a wall with a window,
    // a line, a text and a dimension of the design, and a line and a text
    // of the sheet; a plan box and a picture box.
    void BuildRichDesign() {
        using namespace testing_support;
        FloorLayer* first = AddFloor("First Floor");
        AddFloor("Second Floor");
        AddFloor("Third Floor");
        design->workingFloor = first;
        AddSampleWall(first, 0.0f, 0.0f, 240.0f, kKindDoor);
        AddSampleWall(first, 0.0f, 200.0f, 240.0f, kKindWindow);
        AddSampleLine(first, 0.0f, 400.0f, 120.0f);
        AddSampleText(first, 20.0f, 420.0f, "Kitchen");
        AddSampleDimension(first, 0.0f, -40.0f, 240.0f);
        AddSampleLine(first, -300.0f, -300.0f, 600.0f)->identifier = kLayoutSheetIdentifier;
        AddSampleText(first, -200.0f, -320.0f, "Sheet title")->identifier =
            kLayoutSheetIdentifier;
        LayoutBox* box = CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 6, nullptr);
        box->rect[2] = 300.0f;
        box->rect[3] = 400.0f;
        box = CreateLayoutBox(kLayoutBoxBitmap, 2.0f, 3, nullptr);
        strcpy(box->imagePath, "C:\\images\\a.bmp");
    }

    void RebuildDesign() {
        ReplaceDesign();
        BuildRichDesign();
    }

    // What a file written by `write` holds.
    Bytes Written(const std::function<int(const char*)>& write) {
        std::string path = dir.file("written.bin");
        EXPECT_EQ(write(path.c_str()), 1);
        return testing_support::ReadFileBytes(path);
    }

    // The bytes a layout file of the open design holds: every floor, the
    // boxes and the page.
    Bytes Saved() {
        return Written([](const char* p) { return (int)SaveLayoutFile(p); });
    }

    // Reads cuts of `file` (records from `recordsFrom` on, the settings
    // block before them, each at its stride, and the lengths around the
    // boundary) and seeded changes of it with `read`. A cut is always
    // refused; whatever is refused leaves the design saving the same bytes.
    // Returns how many changed files were read.
    int Sweep(const Bytes& file, size_t recordsFrom, const std::function<int(const char*)>& read,
              uint32_t seed) {
        const SweepDepth depth = Depth();
        const size_t records = file.size() > recordsFrom ? file.size() - recordsFrom : 0;
        const size_t strideInRecords =
            depth.cutsInRecords == 0 || records <= depth.cutsInRecords
                ? 1 : records / depth.cutsInRecords;
        if (file.empty()) {
            ADD_FAILURE() << "no file to sweep";
            return 0;
        }
        const std::string path = dir.file("swept.bin");
        testing_support::MessageBoxCatcher boxes;
        Bytes saved = Saved();
        for (size_t length = 0; length < file.size(); length++) {
            const size_t stride = length < recordsFrom ? depth.strideInSettings : strideInRecords;
            const bool boundary = length + 1 == recordsFrom || length == recordsFrom
                || length + 1 == file.size();
            if (length % stride != 0 && !boundary) continue;
            Bytes cut(file.begin(), file.begin() + (long)length);
            EXPECT_TRUE(testing_support::WriteFileBytes(path, cut));
            if (read(path.c_str()) != 0) {
                ADD_FAILURE() << "a cut at " << length << " of " << file.size() << " was read";
                return 0;
            }
            if (Saved() != saved) {
                ADD_FAILURE() << "a cut at " << length << " changed the design";
                return 0;
            }
        }
        std::mt19937 random(seed);
        int accepted = 0;
        for (int m = 0; m < depth.mutations; m++) {
            Bytes changed = file;
            int changes = 1 + (int)(random() % 4);
            for (int i = 0; i < changes; i++) changed[random() % changed.size()] = (uint8_t)random();
            EXPECT_TRUE(testing_support::WriteFileBytes(path, changed));
            if (read(path.c_str()) != 0) {
                accepted++;
                RebuildDesign();
                saved = Saved();
            } else if (Saved() != saved) {
                ADD_FAILURE() << "mutation " << m << " was refused but changed the design";
                return accepted;
            }
        }
        return accepted;
    }
};

// Both outcomes are met: changed names, coordinates and colours still make
// a file, changed tags and counts do not.
void ExpectBothOutcomes(int accepted)
{
    EXPECT_GT(accepted, 0);
    EXPECT_LT(accepted, Depth().mutations);
}

TEST_F(ReaderSweepTest, DesignFile)
{
    Bytes file = Written([](const char* p) { return (int)SavePrintFile(p); });
    ExpectBothOutcomes(Sweep(file, kRecordsAfterSettings,
                             [](const char* p) { return (int)LoadLayoutFile(p); }, 20240612u));
}

TEST_F(ReaderSweepTest, LayoutTemplate)
{
    gTemplateMode = 1;
    Bytes file = Written([](const char* p) { return (int)SaveLayoutFile(p); });
    gTemplateMode = 0;
    ExpectBothOutcomes(Sweep(file, 0,
                             [](const char* p) {
                                 gTemplateMode = 1;
                                 int read = LoadLayoutRecords(p, 1);
                                 gTemplateMode = 0;
                                 return read;
                             },
                             20240613u));
}

TEST_F(ReaderSweepTest, DesignTemplate)
{
    // A template of the versions the reader takes: a wall, a group of two
    // shapes, a pathway and a shape.
    Builder b;
    b.header(10500).be32(3650).fill(3650, 0x5A);
    b.floor("Skipped", 1, 1, 50.0f);
    Object10500(b, kKindWall, 0, { { 0, 0 }, { 100, 0 } });
    Object10500(b, kKindGroup, 0, {});
    b.be16(202);
    Object10500(b, 1, 0, { { 10, 20 }, { 30, 20 }, { 30, 60 } });
    Object10500(b, 1, 0, { { 50, 20 }, { 70, 20 }, { 70, 60 } });
    b.be16(203);
    Object10500(b, kKindPathway, 0, { { 0, 0 }, { 0, 100 } });
    b.be16(400);
    ExpectBothOutcomes(Sweep(b.bytes, kRecordsAfterSettings,
                             [](const char* p) { return (int)ReadTemplateFile(p); }, 20240614u));
}

// A design template and a copy buffer found by fuzzing from outside the
// project: each holds a window whose grille asks for 16,480 bars, a piece
// of its model each (the read ran for seconds). Both are damaged: turned
// away, the design saving the bytes it saved before.
TEST_F(ReaderSweepTest, FilesFoundByFuzzingAreTurnedAway)
{
    testing_support::MessageBoxCatcher boxes;
    const Bytes saved = Saved();
    const Bytes found = testing_support::ReadFixtureFile("template-hang-1545-min.bin");
    ASSERT_FALSE(found.empty());
    const std::string path = dir.file("found.bin");
    ASSERT_TRUE(testing_support::WriteFileBytes(path, found));
    EXPECT_EQ(ReadTemplateFile(path.c_str()), 0);
    EXPECT_EQ(Saved(), saved);

    const Bytes copied = testing_support::ReadFixtureFile("memory-hang-853.bin");
    ASSERT_FALSE(copied.empty());
    BeginMemoryWrite();
    WriteStreamBytes(copied.data(), (int32_t)copied.size());
    ASSERT_EQ(EndMemoryWrite(), 1);
    gDesignStream.readVersion = kDesignVersion10500;
    ASSERT_EQ(BeginMemoryRead(), 1);
    EXPECT_EQ(ReadDesignRecords(), 0);
    EndMemoryRead();
    EXPECT_EQ(Saved(), saved);
}

// A template's material held as a plain number: a custom texture code this
// run never gave out names no texture (a later registration would hand it
// to an unrelated one), and was saved as a nameless texture that read back
// as none, so the design taken did not save into a file that read back as
// itself. It is read as no material; a code the run gave out stays.
TEST_F(ReaderSweepTest, TemplateMaterialsSaveIntoAFileThatReadsBack)
{
    testing_support::MessageBoxCatcher boxes;
    const int32_t registered = RegisterCustomTexture("stone.bmp");
    ASSERT_GE(registered, 20000);
    struct Case {
        int32_t identifier, material, read;
    } cases[] = {
        { 501, 1476395008, 0 },                     // as the fuzzing found it
        { 502, gNextCustomTextureId + 2, 0 },       // the run's next ids
        { 503, gNextCustomTextureId, 0 },
        { 504, registered, registered },
        { 505, 1700, 1700 },                        // a library material
    };
    Builder b;
    b.header(10500).be32(3650).fill(3650, 0x5A);
    for (const Case& c : cases) {
        const size_t record = b.bytes.size();
        Object10500(b, 1, c.identifier, { { 10, 20 }, { 30, 20 }, { 30, 60 } });
        // The header's material: after the tag and 39 bytes of the body.
        for (int i = 0; i < 4; i++)
            b.bytes[record + 2 + 39 + (size_t)i] = (uint8_t)((uint32_t)c.material >> (24 - 8 * i));
    }
    b.be16(400);
    const std::string path = dir.file("materials.bin");
    ASSERT_TRUE(testing_support::WriteFileBytes(path, b.bytes));
    ASSERT_EQ(ReadTemplateFile(path.c_str()), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        const DesignObject* found = nullptr;
        for (const DesignObject* o = design->workingFloor->firstObject; o; o = o->next)
            if (o->identifier == c.identifier) found = o;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->material, c.read);
    }

    const Bytes saved = Written([](const char* p) { return (int)SavePrintFile(p); });
    ASSERT_FALSE(saved.empty());
    ASSERT_TRUE(testing_support::WriteFileBytes(path, saved));
    ASSERT_EQ(LoadLayoutFile(path.c_str()), 1);
    EXPECT_EQ(Written([](const char* p) { return (int)SavePrintFile(p); }), saved);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(ReaderSweepTest, UndoSnapshot)
{
    Bytes file = Written([](const char* p) { return (int)WriteUndoSnapshot(p); });
    ExpectBothOutcomes(Sweep(file, kRecordsAfterSettings,
                             [](const char* p) { return (int)ReadUndoSnapshot(p); }, 20240615u));
}

}  // namespace
