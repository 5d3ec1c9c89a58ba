// The cabinet exchange file: the selected cabinet written for the cabinet
// program, its return file merged into the working floor as cabinet parts,
// and the deck steps that version-10350 decks kept as side flags.
#include "outside_file_fixtures.h"
#include "support/gui.h"

#include "model/kind_records.h"

using namespace outside_file_fixtures;
using design_file_fixtures::Count;

namespace {

const char kFormatCaption[] = "File Error - Unrecognized Format";
const char kNotCabinet[] =
    "This file has been damaged, or was created by a more recent version of Talvo! Cabcraft.";

// A version-10450 object record (tag included) with plain points at the
// given heights, its elevation and no kind data but a wall's empty
// attachment list.
void Object10450(Builder& b, int16_t kind, float elevation, const std::vector<float>& heights)
{
    b.be16(200).be16(kind).u8(1).u8(1);
    for (int i = 0; i < 9; i++) b.be16(0);
    b.beF(1.0f).be16(6).be16(0).be16(1).be32((int32_t)heights.size()).u8(1).be16(1);
    b.be32(0).fill(32, 0).be16(2).beF(0.0f);                  // material, extents, axis, age
    b.be32(0).be32(0).be32(0);                                 // subkind, materials 2 and 3
    for (int i = 0; i < 6; i++) b.be16(0);                     // colours 2 and 3
    b.beF(elevation).u8(0).be32(0);                            // elevation, float, material 4
    for (int i = 0; i < 3; i++) b.be16(0);                     // colour 4
    b.be32(0);                                                 // material 5
    for (int i = 0; i < 13; i++) b.be16(i < 3 ? 0 : 100);      // colour 5, percent
    b.be32(kPlanFloor).beF(96.0f);                             // plans, rotation
    for (int i = 0; i < 4; i++) b.beF(0.0f);                   // dims
    b.be32(0).be32(0);                                         // alignment, aux value
    b.be32((int32_t)heights.size());
    float x = 0.0f;
    for (float y : heights) {
        b.be16(1).u8(0).u8(1).u8(0);
        const float v[12] = { 0, 0, 0, x, y, 0, 0, 0, 0, 0, 0, 0 };
        for (float f : v) b.beF(f);
        b.be32(0).be32(0).beF(0).beF(0).beF(1).beF(1).fill(12, 0);
        b.beF(0).be32(0).be16(0).be16(0).be32(0);              // base, value, dimension, flags
        b.be32(0).beF(0).beF(0).be32(0).beF(0).beF(0).beF(0);  // sides and segment float
        b.be16(100).be16(100).be16(100).be16(100);
        x += 10.0f;
    }
    if (kind == kKindWall) b.be32(0);
}

// The header block: 154 bytes of the cabinet program's own, then the
// elevation as a native float.
Bytes HeaderBlock(float elevation)
{
    Bytes block(158);
    for (int i = 0; i < 154; i++) block[i] = (uint8_t)(i * 7);
    memcpy(&block[154], &elevation, 4);
    return block;
}

Builder CabinetFile(int32_t version, float elevation)
{
    Builder b;
    b.header(version).be32(158).add(HeaderBlock(elevation));
    return b;
}

class CabinetFileTest : public OutsideFileTest {
protected:
    void SetUp() override
    {
        OutsideFileTest::SetUp();
        working = AddWorkingFloors();
        design->settings->workingPlans = kPlanElectrical;
        design->settings->workingElevation = 12.0f;
    }

    void TearDown() override
    {
        gMergeMode = 0;
        OutsideFileTest::TearDown();
    }

    // A cabinet group with its header and two parts of two points each.
    DesignObject* AddCabinet(float elevation)
    {
        DesignObject* group = AddObject(working, kKindGroup, 0);
        group->subkind = kSubkindCabinetGroup;
        group->elevation = elevation;
        Bytes block = HeaderBlock(0.0f);
        group->kindData = malloc(158);
        memcpy(group->kindData, block.data(), 158);
        for (int i = 0; i < 2; i++) {
            DesignObject* part = AddObject(working, kKindCabinet, 0);
            UnlinkObject(part);
            for (int k = 0; k < 2; k++)
                AppendSegment(NewObjectSegment(1, 1, 0, 0, 0, 0, 10.0f * k, 36.0f, 24.0f * i, 0,
                                               0, 0, 0, 0, 0, part),
                              part);
            part->owner = group;
            part->floor = working;
            part->prev = group->firstChild ? group->firstChild : nullptr;
            if (group->firstChild) group->firstChild->next = part;
            else group->firstChild = part;
        }
        return group;
    }

    uint8_t Read(const Bytes& bytes, void** header)
    {
        return ReadCabinetExchangeFile(WriteFixture(bytes, "T!Cabinet.TMP").c_str(), header);
    }

    FloorLayer* working = nullptr;
};

// The file: header 10450 and 2, the header block with the cabinet's
// elevation, the parts' records, the end tag. Read back as the cabinet
// program would return it for a modification, it brings the same parts as
// cabinet parts and the same header.
TEST_F(CabinetFileTest, ExchangeFileHoldsTheCabinetAndReadsBack)
{
    DesignObject* cabinet = AddCabinet(30.0f);
    std::string path = dir.file("T!Cabinet.TMP");
    ASSERT_EQ(WriteCabinetExchangeFile(path.c_str()), 1);
    EXPECT_EQ(gFileWriteOpen, 0);
    Bytes file = testing_support::ReadFileBytes(path);
    Builder head = CabinetFile(10450, 30.0f);
    ASSERT_GT(file.size(), head.bytes.size() + 4);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + (long)head.bytes.size()), head.bytes);
    EXPECT_EQ(Bytes(file.begin() + (long)head.bytes.size(),
                    file.begin() + (long)head.bytes.size() + 4),
              (Bytes{ 0, 200, 0, kKindCabinet }));
    EXPECT_EQ(Bytes(file.end() - 2, file.end()), (Bytes{ 1, 0x90 }));
    float stored;
    memcpy(&stored, (uint8_t*)cabinet->kindData + 154, 4);
    EXPECT_EQ(stored, 30.0f);

    ApplySelectionAllLayers(design->firstLayer, 2, 0);
    gCabinetOutForEditing = cabinet;
    void* header = nullptr;
    ASSERT_EQ(ReadCabinetExchangeFile(path.c_str(), &header), 1);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(0, memcmp(header, file.data() + 10, 158));
    free(header);
    ASSERT_EQ(Count(working->firstObject), 3);
    for (DesignObject* part = cabinet->next; part; part = part->next) {
        EXPECT_EQ(part->kind, kKindCabinet);
        EXPECT_TRUE(IsAnySegmentSelected(part));
        EXPECT_EQ(part->segmentCount, 2);
    }
    EXPECT_EQ(cabinet->next->next->firstSegment->point[2], 24.0f);
}

// Nothing is written without a selected cabinet group that has its header:
// no file appears, and the write counts as not done.
TEST_F(CabinetFileTest, WriterNeedsASelectedCabinetWithItsHeader)
{
    DesignObject* cabinet = AddCabinet(0.0f);
    std::string path = dir.file("T!Cabinet.TMP");
    ApplySelectionAllLayers(design->firstLayer, 2, 0);
    EXPECT_EQ(WriteCabinetExchangeFile(path.c_str()), 0);
    EXPECT_EQ(gFileWriteOpen, 1);
    EXPECT_FALSE(testing_support::FileExists(path));

    SetObjectSelected(cabinet, 1, 0);
    free(cabinet->kindData);
    cabinet->kindData = nullptr;
    EXPECT_EQ(WriteCabinetExchangeFile(path.c_str()), 0);
    EXPECT_FALSE(testing_support::FileExists(path));

    // A loose cabinet part is no cabinet with a header either.
    DesignObject* loose = AddObject(working, kKindCabinet, 0);
    AppendSegment(NewObjectSegment(1, 1, 0, 0, 0, 0, 1, 2, 3, 0, 0, 0, 0, 0, 0, loose), loose);
    ApplySelectionAllLayers(design->firstLayer, 2, 0);
    SetObjectSelected(loose, 1, 0);
    EXPECT_EQ(WriteCabinetExchangeFile(path.c_str()), 0);
    EXPECT_FALSE(testing_support::FileExists(path));
}

// A new cabinet: its header takes the design's working elevation; every
// part but a library object becomes a cabinet part with the working plans,
// selected, its elevation moved into its points.
TEST_F(CabinetFileTest, NewCabinetIsMergedAtTheWorkingElevation)
{
    Builder b = CabinetFile(10450, 30.0f);
    Object10450(b, kKindWall, 10.0f, { 60.0f, 60.0f });
    Object10450(b, kKindLibraryObject3D, 10.0f, { 60.0f });
    b.be16(400);
    gMergeMode = 1;   // as the caller sets it for a new cabinet
    void* header = nullptr;
    ASSERT_EQ(Read(b.bytes, &header), 1);
    EXPECT_EQ(gMergeMode, 1);
    EXPECT_EQ(gCabinetImport, 0);
    ASSERT_NE(header, nullptr);
    float elevation;
    memcpy(&elevation, (uint8_t*)header + 154, 4);
    EXPECT_EQ(elevation, 12.0f);
    EXPECT_EQ(0, memcmp(header, HeaderBlock(0.0f).data(), 154));
    free(header);

    ASSERT_EQ(Count(working->firstObject), 2);
    DesignObject* part = working->firstObject;
    EXPECT_EQ(part->kind, kKindCabinet);
    EXPECT_EQ(part->planMask, kPlanElectrical);
    EXPECT_TRUE(IsAnySegmentSelected(part));
    EXPECT_EQ(part->elevation, 0.0f);
    float lift = DesignToPageLength(10.0f, design->settings, 0);
    EXPECT_NE(lift, 0.0f);
    EXPECT_EQ(part->firstSegment->point[1], 60.0f - lift);
    DesignObject* library = part->next;
    EXPECT_EQ(library->kind, kKindLibraryObject3D);
    EXPECT_EQ(library->elevation, 10.0f);
    EXPECT_EQ(library->firstSegment->point[1], 60.0f);
}

// A modified cabinet keeps the elevation the cabinet program stored, and its
// parts take the plans of the cabinet handed out.
TEST_F(CabinetFileTest, ModifiedCabinetKeepsItsElevationAndPlans)
{
    DesignObject* old = AddCabinet(0.0f);
    old->planMask = kPlanPlumbing;
    ApplySelectionAllLayers(design->firstLayer, 2, 0);
    gCabinetOutForEditing = old;
    Builder b = CabinetFile(10500, 30.0f);
    b.be16(400);
    Builder withPart = CabinetFile(10450, 30.0f);
    Object10450(withPart, 1, 0.0f, { 5.0f });
    withPart.be16(400);
    void* header = nullptr;
    ASSERT_EQ(Read(withPart.bytes, &header), 1);
    float elevation;
    memcpy(&elevation, (uint8_t*)header + 154, 4);
    EXPECT_EQ(elevation, 30.0f);
    free(header);
    EXPECT_EQ(gMergeMode, 0);
    ASSERT_NE(old->next, nullptr);
    EXPECT_EQ(old->next->kind, kKindCabinet);
    EXPECT_EQ(old->next->planMask, kPlanPlumbing);
    // Version 10500 is taken too; a file without parts merges nothing.
    header = nullptr;
    ASSERT_EQ(Read(b.bytes, &header), 1);
    EXPECT_NE(header, nullptr);
    free(header);
    EXPECT_EQ(Count(working->firstObject), 2);
}

// Another version, a cut header block and damaged parts are told, add
// nothing and give no header; a file that cannot be opened is not told.
TEST_F(CabinetFileTest, OtherVersionsAndDamagedFilesAreToldAndMergeNothing)
{
    Builder older = CabinetFile(10000, 1.0f);
    older.be16(400);
    Builder cutHeader;
    cutHeader.header(10450).be32(158).fill(100, 0);
    Builder cutPart = CabinetFile(10450, 1.0f);
    Object10450(cutPart, 1, 0.0f, { 1.0f, 2.0f });
    cutPart.bytes.resize(cutPart.bytes.size() - 30);
    struct Case { const char* name; Bytes bytes; };
    const Case cases[] = { { "version 10000", older.bytes },
                           { "header block cut", cutHeader.bytes },
                           { "part cut", cutPart.bytes } };
    AddCabinet(0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignPicture before = DesignPicture::Take();
        void* header = &before;
        std::vector<std::string> texts;
        {
            testing_support::BoxAnswerer answerer(IDOK, kFormatCaption);
            EXPECT_EQ(Read(c.bytes, &header), 0);
            texts = answerer.Texts();
        }
        EXPECT_EQ(header, nullptr);
        EXPECT_EQ(texts, std::vector<std::string>{ kNotCabinet });
        EXPECT_TRUE(DesignPicture::Take() == before);
    }
    void* header = nullptr;
    EXPECT_EQ(ReadCabinetExchangeFile(dir.file("missing.TMP").c_str(), &header), 0);
}

TEST_F(CabinetFileTest, DamagedFilesNeverCrashOrHalfChangeTheDesign)
{
    Builder b = CabinetFile(10450, 30.0f);
    Object10450(b, kKindWall, 10.0f, { 60.0f, 60.0f });
    Object10450(b, kKindGroup, 0.0f, {});
    b.be16(202);
    Object10450(b, 1, 0.0f, { 1.0f });
    b.be16(203).be16(400);
    int failures = ExpectDamageSurvived(
        b.bytes, "damaged.TMP",
        [](const std::string& path) {
            void* header = nullptr;
            uint8_t read = ReadCabinetExchangeFile(path.c_str(), &header);
            free(header);
            return (int)read;
        },
        1500, 20261215u);
    EXPECT_GT(failures, 100);
}

// A version-10350 deck side flagged with steps gets a steps object whose
// width and height are the side's stored step lengths and whose handrails
// follow the flags 0x08 and 0x10; a side without the flag gets none.
TEST_F(CabinetFileTest, OldDeckSideFlagsBecomeDeckSteps)
{
    DesignObject* deck = AddObject(working, kKindDeck, 0);
    for (int i = 0; i < 3; i++)
        AppendSegment(NewObjectSegment(1, 0, 0, 0, 0, 0, 200.0f * i, 0, 0, 0, 0, 0, 0, 0, 0, deck),
                      deck);
    ObjectSegment* first = deck->firstSegment;
    first->segmentFlags = 0x02 | 0x08;
    first->offsetsA[1] = 30.0f;
    first->offsetsB[0] = 20.0f;
    first->next->segmentFlags = 0x08 | 0x10;   // no steps bit

    AddDeckStepsFromSegment(deck, first->next, first->next->next);
    EXPECT_EQ(deck->firstChild, nullptr);
    AddDeckStepsFromSegment(deck, first, first->next);
    ASSERT_NE(deck->firstChild, nullptr);
    DesignObject* steps = deck->firstChild;
    EXPECT_EQ(steps->kind, kKindDeckSteps);
    EXPECT_EQ(steps->owner, deck);
    ASSERT_NE(steps->kindData, nullptr);
    const DoorWindowType* record = (const DoorWindowType*)steps->kindData;
    EXPECT_EQ(record->width, DesignToPageLength(30.0f, design->settings, 0));
    EXPECT_EQ(record->height, DesignToPageLength(20.0f, design->settings, 0));
    EXPECT_EQ(record->verticalBars, 1);
    EXPECT_EQ(record->horizontalBars, 0);
    EXPECT_EQ(record->startSegment, first);
}

}  // namespace
