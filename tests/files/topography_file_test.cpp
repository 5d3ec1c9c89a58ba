// The topography file: its terrain grid and lot values, the topography
// objects that fill a new topography layer, and the files it refuses.
#include "outside_file_fixtures.h"
#include "scene/scene.h"
#include "support/gui.h"

#include "view3d/view3d.h"

using namespace outside_file_fixtures;
using design_file_fixtures::Count;
using design_file_fixtures::Object10500;
using testing_support::ShownBox;

namespace {

// Builds small topography files in memory, imports them through ImportTopographyFile and checks
// what reaches the design settings, the topography layer, the global terrain grid and the design
// stream. The fixture starts from a known old layer and grid extent, so that what stays in place
// tells a refused import from an accepted one. File9000 adds records to the head that
// TopographyHead builds, and the tests then vary version, counts or length. ExpectRefused wants
// one message box and then the state that ExpectOldLayerAndFlatGrid describes.
const char kFormatCaption[] = "File Error - Unrecognized Format";
const char kNotTopography[] =
    "This file has been damaged, or was created by a more recent version of Talvo! Terrana.";

// Items 1 to 12: version, cell size, width, depth, unit, extent, rows and
// columns, then the heights 1, 2, 3 ... row after row (none for counts
// that promise more than a small grid).
Builder TopographyHead(int32_t version, int32_t rows, int32_t columns)
{
    Builder b;
    b.be32(version).beF(24.0f).beF(1200.0f).beF(900.0f).be16(3);
    b.beF(-600.0f).beF(600.0f).beF(-450.0f).beF(450.0f).be32(rows).be32(columns);
    // Heights lie on the corners of the cells, one more than the cells each way: 1 x 2 cells give
    // 2 * 3 = 6 heights, 1 to 6. The upper bounds also keep rows + 1 from overflowing when a test
    // passes 0x7FFFFFFF.
    if (rows > 0 && columns > 0 && rows < 100 && columns < 100)
        for (int i = 0; i < (rows + 1) * (columns + 1); i++) b.beF((float)(i + 1));
    return b;
}

Builder LittleEndian(Builder b, int32_t value)
{
    // raw takes the bytes as they lie in memory, which on Windows is low byte first. The record
    // version is stored this way, unlike the big-endian head before it.
    return b.raw(&value, 4);
}

// A version-9000 file with a 1 x 2 grid whose records are of the stated
// version: a topography object (identifier 30) and a rectangle, end tag.
Builder File9000(int32_t recordVersion = 10500)
{
    Builder b = LittleEndian(TopographyHead(9000, 1, 2), recordVersion);
    Object10500(b, kKindTopography, 30, { { 0, 0 }, { 100, 0 }, { 100, 100 } }, recordVersion);
    // The rectangle stands last, so a file cut near its end still holds a whole topography object.
    Object10500(b, 1, 1, { { 0, 0 }, { 10, 10 } }, recordVersion);
    b.be16(400);
    return b;
}

class TopographyFileTest : public OutsideFileTest {
protected:
    void SetUp() override
    {
        OutsideFileTest::SetUp();
        AddWorkingFloors();
        design->topoLayer = NewFloorLayer("TopoLayer", 1, 1, nullptr);
        oldTopography = AddObject(design->topoLayer, kKindTopography, 77);
        // These extents differ from the 600 and 450 in TopographyHead, so a refused file that
        // leaks its extent into the grid is noticed.
        gTerrainGrid.extent[kTerrainLeft] = -120.0f;
        gTerrainGrid.extent[kTerrainRight] = 120.0f;
        gTerrainGrid.extent[kTerrainTop] = -120.0f;
        gTerrainGrid.extent[kTerrainBottom] = 120.0f;
    }

    void TearDown() override
    {
        if (design->topoLayer) DeleteFloorLayer(design->topoLayer);
        // The grid is global and outlives the fixture; without the reset the next test would start
        // with a pointer to freed heights.
        free(gTerrainGrid.heights);
        gTerrainGrid = TerrainGrid{};
        OutsideFileTest::TearDown();
    }

    uint8_t Import(const Bytes& bytes, const char* name = "site.TOP")
    {
        return ImportTopographyFile(WriteFixture(bytes, name).c_str());
    }

    // Imports a file that must be refused with the damaged-file message.
    void ExpectRefused(const Bytes& bytes)
    {
        // The boxes are copied out because the answerer ends with the inner block, before the
        // checks below.
        std::vector<ShownBox> boxes;
        {
            testing_support::BoxAnswerer answerer(IDOK, kFormatCaption);
            EXPECT_EQ(Import(bytes), 0);
            boxes = answerer.Boxes();
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, kNotTopography);
        ExpectOldLayerAndFlatGrid();
    }

    void ExpectOldLayerAndFlatGrid()
    {
        ASSERT_NE(design->topoLayer, nullptr);
        EXPECT_EQ(design->topoLayer->firstObject, oldTopography);
        // The files state a lot width of 1200, so a value read before the refusal would show here.
        EXPECT_EQ(design->settings->lotWidth, NewDesignSettingsLotWidth());
        // Flat does not mean absent: after a failed import the heights must be allocated, while
        // the extent stays as SetUp left it.
        ASSERT_NE(gTerrainGrid.heights, nullptr);
        EXPECT_TRUE(TerrainGridIsFlat());
        EXPECT_EQ(gTerrainGrid.extent[kTerrainRight], 120.0f);
    }

    static float NewDesignSettingsLotWidth()
    {
        DesignSettings* fresh = NewDesignSettings();
        float width = fresh->lotWidth;
        free(fresh);
        return width;
    }

    // Compared by address and never dereferenced, so a layer rebuilt with equal contents would not
    // pass for the old one.
    DesignObject* oldTopography = nullptr;
};

TEST_F(TopographyFileTest, Version9000GridLotAndTopographyObjectsReplaceTheDesigns)
{
    // The records state version 10500 although the design stream was last
    // at another version; the caller's merge flags survive the import.
    gDesignStream.readVersion = 10800;
    gMergeMode = 1;
    gTopographyImport = 0;
    ASSERT_EQ(Import(File9000(10500).bytes), 1);
    EXPECT_EQ(gMergeMode, 1);
    EXPECT_EQ(gTopographyImport, 0);
    EXPECT_EQ(gDesignStream.readVersion, 10800);

    DesignSettings* s = design->settings;
    EXPECT_EQ(s->terrainCellSize, 24.0f);
    EXPECT_EQ(s->lotWidth, 1200.0f);
    EXPECT_EQ(s->lotDepth, 900.0f);
    EXPECT_EQ(s->lotSizeUnit, 3);
    EXPECT_EQ(gTerrainGrid.extent[kTerrainLeft], -600.0f);
    EXPECT_EQ(gTerrainGrid.extent[kTerrainBottom], 450.0f);
    ASSERT_EQ(gTerrainGrid.rows, 1);
    ASSERT_EQ(gTerrainGrid.columns, 2);
    ASSERT_NE(gTerrainGrid.heights, nullptr);
    for (int i = 0; i < 6; i++) EXPECT_EQ(gTerrainGrid.heights[i], (float)(i + 1));

    // The rectangle is dropped; the topography object arrives unselected on
    // a new "TopoLayer" that is none of the design's floors.
    FloorLayer* topo = design->topoLayer;
    ASSERT_NE(topo, nullptr);
    EXPECT_STREQ(topo->name, "TopoLayer");
    ASSERT_EQ(Count(topo->firstObject), 1);
    DesignObject* object = topo->firstObject;
    EXPECT_EQ(object->kind, kKindTopography);
    EXPECT_EQ(object->identifier, 30);
    EXPECT_EQ(object->segmentCount, 3);
    EXPECT_FALSE(IsAnySegmentSelected(object));
    // The floors start empty, so an object found on one would have come from the file.
    for (FloorLayer* f = design->firstLayer; f; f = f->next) {
        EXPECT_NE(f, topo);
        EXPECT_EQ(f->firstObject, nullptr) << f->name;
    }
}

TEST_F(TopographyFileTest, Version8000SkipsItsSettingsBlockAndReadsRecordsAs10800)
{
    Builder b = TopographyHead(8000, 0, 5);            // no heights
    // The block is its length followed by that many bytes. The 0xEE filler would spoil the lot
    // values or the records if the reader used it or skipped the wrong number of bytes.
    b.be32(3478).fill(3478, 0xEE);
    Object10500(b, kKindTopography, 31, { { 0, 0 }, { 50, 0 }, { 50, 50 } }, 10800);
    b.be16(400);
    ASSERT_EQ(Import(b.bytes), 1);
    EXPECT_EQ(design->settings->lotDepth, 900.0f);
    EXPECT_EQ(gTerrainGrid.extent[kTerrainTop], -450.0f);
    // Zero rows are accepted and leave no heights at all, unlike a failed import, which leaves a
    // flat grid.
    EXPECT_EQ(gTerrainGrid.heights, nullptr);
    EXPECT_EQ(gTerrainGrid.rows, 0);
    ASSERT_NE(design->topoLayer->firstObject, nullptr);
    EXPECT_EQ(design->topoLayer->firstObject->identifier, 31);
}

TEST_F(TopographyFileTest, TheStreamBeingReadIsPutBackAfterTheImport)
{
    // The value after the header is still unread when the import starts, so reading it afterwards
    // proves that both the file and its position came back.
    OpenFixture(Builder().header(10500).be32(0x01020304).bytes);
    ASSERT_EQ(Import(File9000().bytes, "nested.TOP"), 1);
    int32_t value = 0;
    ReadLongBE(&value);
    EXPECT_EQ(value, 0x01020304);
    EXPECT_EQ(gDesignStream.readVersion, 10500);
}

TEST_F(TopographyFileTest, AFileMissingFromItsFolderIsTakenFromTheContentFolder)
{
    CreateDirectoryA(dir.file("Content").c_str(), nullptr);
    // The file exists in the Content subfolder alone, while the import is given the path directly
    // under dir.
    ASSERT_TRUE(testing_support::WriteFileBytes(dir.file("Content\\hill.TOP"), File9000().bytes));
    ASSERT_EQ(ImportTopographyFile(dir.file("hill.TOP").c_str()), 1);
    EXPECT_EQ(design->topoLayer->firstObject->identifier, 30);
}

TEST_F(TopographyFileTest, NoFileGivesAFlatGridAndKeepsEverythingElse)
{
    testing_support::BoxAnswerer answerer(IDOK);
    EXPECT_EQ(ImportTopographyFile(""), 0);
    ExpectOldLayerAndFlatGrid();
    EXPECT_EQ(ImportTopographyFile(dir.file("absent.TOP").c_str()), 0);
    ExpectOldLayerAndFlatGrid();
    // A missing file is not reported as damaged: both calls fail without a message box.
    EXPECT_EQ(answerer.Count(), 0u);
}

TEST_F(TopographyFileTest, OtherVersionsAndImpossibleGridsAreRefused)
{
    Builder huge = TopographyHead(9000, 0x7FFFFFFF, 0x7FFFFFFF);
    // 65536 * 65536 is 2^32, which is 0 in 32 bits, so a size check on a 32-bit product would see
    // no heights to read.
    Builder wraps = TopographyHead(9000, 65535, 65535);   // 2^32 heights
    Builder cut = File9000();
    // This removes the two-byte end tag and 18 bytes before it. The topography object has been
    // read by then, yet it must not replace the old layer.
    cut.bytes.resize(cut.bytes.size() - 20);
    struct Case { const char* name; Bytes bytes; };
    const Case cases[] = {
        { "version 8500", TopographyHead(8500, 1, 1).bytes },
        { "records of an unknown version", File9000(12345).bytes },
        { "counts beyond the file", huge.bytes },
        { "counts whose product wraps", wraps.bytes },
        { "records cut short", cut.bytes },
    };
    // The cases share one fixture, so each refusal must also leave the state that the next one
    // checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRefused(c.bytes);
    }
}

TEST_F(TopographyFileTest, DamagedFilesNeverCrashOrChangeTheTopographyLayer)
{
    const Bytes valid = File9000().bytes;
    int failures = ExpectDamageSurvived(
        valid, "damaged.TOP",
        [&](const std::string& path) {
            FloorLayer* topo = design->topoLayer;
            DesignObject* first = topo ? topo->firstObject : nullptr;
            uint8_t read = ImportTopographyFile(path.c_str());
            if (!read) {
                EXPECT_EQ(design->topoLayer, topo);
                EXPECT_EQ(topo ? topo->firstObject : nullptr, first);
            } else {
                // Some damage, such as a changed height, can still give a readable file; the layer
                // it brought is then deleted before the next try.
                DeleteFloorLayer(design->topoLayer);
            }
            return (int)read;
        },
        2000, 15);
    EXPECT_GT(failures, (int)valid.size() / 2);
}

}  // namespace
