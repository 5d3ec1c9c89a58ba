// The design file format: floor and layout box records, the settings block
// and page trailer, the record loop with its groups and modes, the writers'
// choices by mode, byte-exact round trips, and reads of damaged files that
// leave the open design as it was.
#include "design_file_fixtures.h"

#include "model/kind_records.h"
#include "model/pluginblob.h"
#include "view3d/view3d.h"

#include <cmath>

using namespace design_file_fixtures;

namespace {

// Feeds hand-built byte streams to the design file readers and compares what the writers put out
// byte for byte. A typical test fills a Builder, opens it with OpenFixture, which also takes the
// header, calls one reader and inspects the current design or gLayoutBoxes; writers run inside
// WrittenBytes on a file of their own. Readers and writers share global state: the current design,
// the mode flags and gDesignStream. So a mode is set before the call it steers and cleared later,
// by TearDown at the latest, and one fixture's stream is discarded before the next is opened.
class DesignFileTest : public DesignFileTestBase {};

// ---- floor records ------------------------------------------------------------

TEST_F(DesignFileTest, FloorRecordsAreReadShownTerminatedAndAppendedInOrder)
{
    Builder b;
    // The header must match what OpenFixture consumes, since the record loop starts right after
    // it. The three floors cover a plain name, a short name that reading changes, and a name that
    // fills its field. Tag 400 ends the list; without it the read would fail.
    b.header(10500)
        .floor("First Floor", 0, 0, 108.0f)
        .floor("X_TOP", 0, 1, 96.0f)
        .be16(100).fill(256, 'Z').u8(1).u8(1).beF(50.0f)   // a name without terminator
        .be16(400);
    OpenFixture(b.bytes);
    ASSERT_EQ(ReadDesignRecords(), 1);

    FloorLayer* f = design->firstLayer;
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->name, "First Floor");
    EXPECT_EQ(f->shown, 1);       // shown whatever the file held
    EXPECT_EQ(f->editable, 0);
    EXPECT_EQ(f->height, 108.0f);
    // The design had no floor before the read, so the first floor of the file becomes the working
    // floor, and the later ones do not displace it.
    EXPECT_EQ(design->workingFloor, f);
    f = f->next;
    ASSERT_NE(f, nullptr);
    // The stored name and the name in memory differ here: "X_TOP" comes back as
    // "X_TOP_FIRST_FLOOR". Code that looks a floor up after a read must use the longer form.
    EXPECT_STREQ(f->name, "X_TOP_FIRST_FLOOR");
    EXPECT_EQ(f->shown, 1);
    EXPECT_EQ(f->prev, design->firstLayer);
    f = f->next;
    ASSERT_NE(f, nullptr);
    // All 256 bytes of the field held 'Z', so the reader gives up the last one for the terminator
    // and 255 remain. Without that, strlen would run on into the fields behind the name.
    EXPECT_EQ(strlen(f->name), 255u);
    EXPECT_EQ(f->name[0], 'Z');
    EXPECT_EQ(f->height, 50.0f);
    EXPECT_EQ(f->next, nullptr);
}

TEST_F(DesignFileTest, LastFloorRecordChoosesTheViewCamera)
{
    struct Case { const char* name; int16_t orientation; float tiltSin, turnCos, turnSin; };
    // Orientation 2 is the view from above, with a tilt sine of 1; 1 is front and back, told apart
    // by the turn cosine, 1 or -1; 3 is left and right, told apart by the turn sine, -1 or 1. A
    // name without a view prefix, "Second Floor", gets the view from above.
    const Case cases[] = {
        { "X_TOP_SECOND_FLOOR", 2, 1.0f, 1.0f, 0.0f },
        { "X_FRONT", 1, 0.0f, 1.0f, 0.0f },
        { "X_BACK", 1, 0.0f, -1.0f, 0.0f },
        { "X_LEFT", 3, 0.0f, 0.0f, -1.0f },
        { "X_RIGHT", 3, 0.0f, 0.0f, 1.0f },
        { "Second Floor", 2, 1.0f, 1.0f, 0.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The design is kept from case to case, so the view kind is cleared first; otherwise a
        // read that set nothing could pass on the value left by the case before.
        design->settings->viewKind = 0;
        Builder b;
        // The file opens with an X_FRONT floor, so a reader that let the first record decide would
        // give orientation 1 for the top, left and right cases and fail there.
        b.header(10500).floor("X_FRONT", 1, 1, 96.0f).floor(c.name, 1, 1, 96.0f).be16(400);
        OpenFixture(b.bytes);
        ASSERT_EQ(ReadDesignRecords(), 1);
        DiscardStreamFile();
        EXPECT_EQ(design->settings->viewKind, c.orientation);
        EXPECT_NEAR(gViewTiltSin, c.tiltSin, 1e-5);
        EXPECT_NEAR(gViewTurnCos, c.turnCos, 1e-5);
        EXPECT_NEAR(gViewTurnSin, c.turnSin, 1e-5);
    }
}

TEST_F(DesignFileTest, FloorRecordWriterZeroFillsTheNameField)
{
    FloorLayer* f = AddFloor("Ab");
    // "Ab" takes bytes 0 to 2 with its terminator, and the next 20 bytes are filled with 'q'. A
    // writer that copied the field as it lies in memory would put them in the file, while
    // Builder's floor pads with zeros up to 256.
    memset(f->name + 3, 'q', 20);   // stale bytes after the terminator
    f->shown = 0;
    f->editable = 1;
    f->height = 1.0f;
    Bytes written = WrittenBytes([&] { WriteFloorRecord(f); });
    Builder expected;
    expected.floor("Ab", 0, 1, 1.0f);
    EXPECT_EQ(written, expected.bytes);
}

// ---- layout boxes -------------------------------------------------------------

// A tag-604 record with a distinct value in every field; `kind` as stored.
Builder LayoutBoxRecord(int16_t kind, bool withImage, int32_t imageLength)
{
    Builder b;
    b.be16(604).be16(kind).u8(0).u8(1).u8(0).be16(3).u8(1);
    b.fill(kLayoutImagePathBytes, 'p');           // a path without terminator
    b.u8(1).be32(0x102).be16(-7);
    // The colour triple, and the rectangle below, go in as raw memory, unlike the big-endian
    // numbers around them: 0x1234 lies in the file as 34 12 on this platform. The reader must take
    // these blocks without swapping their bytes.
    const uint16_t color[3] = { 0x1234, 0x5678, 0x9ABC };
    b.raw(color, 6).beF(2.5f).be16(9);
    const float rect[4] = { -10.0f, -20.0f, 30.0f, 40.0f };
    b.raw(rect, 16).u8(0).u8(1).u8(0).u8(1).u8(0).u8(1);
    if (withImage) {
        // The image part starts with its length. Pixels and the 44 bytes of a BITMAPINFO (a
        // 40-byte header and one colour entry) follow for a positive length, so an empty image
        // costs four bytes.
        b.be32(imageLength);
        if (imageLength > 0) b.fill(imageLength, 0xEE).fill(44, 0x44);
    }
    b.u8(1).beF(11.0f).beF(12.0f).beF(13.0f).be32(14).be16(15).beF(16.0f).beF(17.0f);
    b.be32(18).be32(19).be32(20).be16(21).u8(1).u8(0).beF(22.0f);
    b.be16(23).be16(24).be16(25).be16(26).be32(27).be16(28);
    b.be32(29).beF(30.0f).beF(31.0f).beF(32.0f).beF(33.0f);
    return b;
}

TEST_F(DesignFileTest, LayoutBoxRecordIsReadFieldByFieldAndWrittenBackTheSame)
{
    // Neighbouring fields hold different numbers where their type allows it, so a reader that
    // skips or swaps a field shifts the values after it, and the checks further down the record
    // catch that.
    Bytes record = LayoutBoxRecord(7, false, 0).bytes;
    Builder file;
    file.header(10500).raw(record.data(), record.size()).be16(400);
    OpenFixture(file.bytes);
    ASSERT_EQ(ReadDesignRecords(), 1);
    ASSERT_EQ(CountBoxes(), 1);
    LayoutBox* box = gLayoutBoxes;
    EXPECT_EQ(box->kind, kLayoutBoxBitmap);      // kind 7 becomes a bitmap box
    EXPECT_EQ(box->showFirstFloor, 0);
    EXPECT_EQ(box->showSecondFloor, 1);
    EXPECT_EQ(box->activeFloor, 3);
    EXPECT_EQ(box->stretchToFit, 1);
    EXPECT_EQ(strlen(box->imagePath), (size_t)kLayoutImagePathBytes - 1);
    // The image flag is kept from the file although no pixels were loaded, as the null imageBits
    // below shows. Code that draws a box can't take the flag as proof that pixels exist.
    EXPECT_EQ(box->hasImage, 1);
    EXPECT_EQ(box->visiblePlans, 0x102);
    EXPECT_EQ(box->reservedShort, -7);
    EXPECT_EQ(box->frameColor[2], 0x9ABC);
    EXPECT_EQ(box->frameWidth, 2.5f);
    EXPECT_EQ(box->frameStyle, 9);
    EXPECT_EQ(box->rect[1], -20.0f);
    EXPECT_EQ(box->selected, 0);                 // selection flags from the file
    EXPECT_EQ(box->cornerBottomRight, 1);
    EXPECT_EQ(box->spaceviewOpen, 1);
    EXPECT_EQ(box->viewCameraZ, 13.0f);
    EXPECT_EQ(box->viewCutAwayDirection, 15);
    EXPECT_EQ(box->viewFinalQuality, 20);
    EXPECT_EQ(box->viewSeeThrough, 0);
    EXPECT_EQ(box->reservedViewShort, 25);
    EXPECT_EQ(box->viewCameraMode, 28);
    EXPECT_EQ(box->viewNavigationSpeed, 29);
    EXPECT_EQ(box->viewOrbitDistance, 33.0f);
    EXPECT_EQ(box->imageBits, nullptr);

    // Writing differs from the bytes read in two places: the kind, read as 7, goes out as 12, and
    // the path now ends in a zero byte.
    Bytes expected = LayoutBoxRecord(12, false, 0).bytes;
    // The sum is the offset of the path's last byte: tag 2, kind 2, three flags, active floor 2
    // and stretch flag 1 make 10, then the length of the path less one.
    expected[2 + 2 + 3 + 2 + 1 + kLayoutImagePathBytes - 1] = 0;   // the terminated path
    EXPECT_EQ(WrittenBytes([&] { WriteLayoutBoxRecord(box); }), expected);
}

TEST_F(DesignFileTest, PrintFileCarriesTheImagesOfSpaceviewBoxesOnly)
{
    LayoutBox* withImage = CreateLayoutBox(kLayoutBoxSpaceview, 1.0f, 6, nullptr);
    withImage->imageInfo = (BITMAPINFO*)calloc(1, sizeof(BITMAPINFO));
    // One pixel of 24 bits in a row padded to 4 bytes, and two bytes more.
    withImage->imageInfo->bmiHeader.biSize = 40;
    // A width of one 24-bit pixel gives rows of 4 bytes, but biSizeImage says 6. The writer must
    // go by biSizeImage: a size worked out from width and height would drop the last two bytes,
    // and the size checks below would fail.
    withImage->imageInfo->bmiHeader.biWidth = 1;
    withImage->imageInfo->bmiHeader.biHeight = 1;
    withImage->imageInfo->bmiHeader.biPlanes = 1;
    withImage->imageInfo->bmiHeader.biBitCount = 24;
    withImage->imageInfo->bmiHeader.biSizeImage = 6;
    withImage->imageBits = (uint8_t*)malloc(6);
    memcpy(withImage->imageBits, "pixels", 6);
    LayoutBox* without = CreateLayoutBox(kLayoutBoxSpaceview, 1.0f, 6, nullptr);
    LayoutBox* plan = CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 6, nullptr);

    // No mode is set for this write, so it gives the record without an image part. It is the
    // yardstick for the three writes made in print file mode.
    Bytes templateForm = WrittenBytes([&] { WriteLayoutBoxRecord(withImage); });
    gPrintFileMode = 1;
    Bytes printForm = WrittenBytes([&] { WriteLayoutBoxRecord(withImage); });
    Bytes emptyForm = WrittenBytes([&] { WriteLayoutBoxRecord(without); });
    Bytes planForm = WrittenBytes([&] { WriteLayoutBoxRecord(plan); });
    gPrintFileMode = 0;

    // Adds up the fields before the image part: 563 bytes. The terms follow the order of
    // LayoutBoxRecord, from the tag to the six one-byte flags after the rectangle, so a field
    // added there must be added here too.
    const size_t head = 2 + 2 + 3 + 2 + 1 + 512 + 1 + 4 + 2 + 6 + 4 + 2 + 16 + 6;
    // With pixels the record grows by a length, 6 pixel bytes and the 44-byte bitmap header, 54 in
    // all. A 3D view box without pixels grows by the zero length alone, and a plan box doesn't
    // grow at all, so a reader must know the box kind before it looks for a length.
    ASSERT_EQ(printForm.size(), templateForm.size() + 4 + 6 + 44);
    EXPECT_EQ(planForm.size(), templateForm.size());
    ASSERT_EQ(emptyForm.size(), templateForm.size() + 4);
    EXPECT_EQ(Bytes(emptyForm.begin() + head, emptyForm.begin() + head + 4), Bytes(4, 0));
    EXPECT_EQ(Bytes(printForm.begin() + head, printForm.begin() + head + 10),
              (Bytes{ 0, 0, 0, 6, 'p', 'i', 'x', 'e', 'l', 's' }));

    // The print manager's reader takes the image back after the flags.
    LayoutBox* copy = (LayoutBox*)calloc(1, sizeof(LayoutBox));
    // Cuts out the 54 bytes of the image part so that they stand right after a file header, where
    // ReadLayoutBoxImage can be called without reading the rest of the box.
    Bytes image(printForm.begin() + head, printForm.begin() + head + 54);
    OpenFixture(Builder().header(10800).raw(image.data(), image.size()).bytes);
    EXPECT_EQ(ReadLayoutBoxImage(copy), 1);
    ASSERT_NE(copy->imageBits, nullptr);
    EXPECT_EQ(memcmp(copy->imageBits, "pixels", 6), 0);
    EXPECT_EQ(copy->imageInfo->bmiHeader.biSizeImage, 6u);
    DiscardStreamFile();

    // A length beyond the data, or a negative one, is refused and the box
    // keeps what it had.
    uint8_t* bits = copy->imageBits;
    // The value 20 is the subtle case: the pixels fit in the 60 bytes that follow, but they leave
    // 40, four short of the bitmap header. The old pixels may therefore be given up once both
    // parts have been read, not before.
    for (int32_t bad : { 1000000, -5, 20 }) {
        OpenFixture(Builder().header(10800).be32(bad).fill(60, 1).bytes);
        EXPECT_EQ(ReadLayoutBoxImage(copy), 0);
        EXPECT_EQ(copy->imageBits, bits);
        DiscardStreamFile();
    }
    // This box was not put in gLayoutBoxes, so FreeBoxes will not reach it and its parts are freed
    // here.
    free(copy->imageBits);
    free(copy->imageInfo);
    free(copy);
}

// ---- settings block and page trailer ------------------------------------------

TEST_F(DesignFileTest, OldSettingsBlocksTakeTheirVersionsSizeAndAreRepaired)
{
    struct Case { int32_t version; int32_t bytes; };
    // The size of an old block follows from the version alone. Neighbouring versions can share
    // one: 10350 and 10351 both take 1444 bytes, and 10700 to 10750 take 1904.
    const Case cases[] = {
        { 10000, 794 }, { 10300, 1418 }, { 10350, 1444 }, { 10351, 1444 }, { 10400, 1592 },
        { 10410, 1614 }, { 10450, 1650 }, { 10500, 1798 }, { 10700, 1904 }, { 10701, 1904 },
        { 10750, 1904 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(DesignSettingsBytes(c.version), c.bytes);
        // The values set here differ from the repaired ones checked below, so a field that was
        // repaired can be told from one that came through unchanged.
        DesignSettings* block = NewDesignSettings();
        block->paintAtPointValue = 1;         // textures in the slots: no colours
        block->groundValue = 1;
        block->studSpacing = 2.0f;
        block->modified = 1;
        block->elevationZoom = 3.0f;
        block->shadowsOn = 1;
        block->curvedWallAngleStep = 7.0f;
        block->shadowQuality = 1;
        block->reserved1480 = 0;
        Builder b;
        // The stored length of 99999 is wrong on purpose: a reader that trusted it would run past
        // the end. An old block is the leading part of the present structure, so the first bytes
        // of a full one serve as the fixture.
        b.header(c.version).be32(99999).raw(block, c.bytes).be16(400);
        free(block);
        OpenFixture(b.bytes);
        DesignSettings* old = design->settings;
        ASSERT_EQ(ReadOldSettingsBlock(c.version), 1);
        // A successful read puts a new record in place of the old one, so pointers to the settings
        // taken before the read must not be used after it. A failed read keeps the old record.
        EXPECT_NE(design->settings, old);
        EXPECT_EQ(ReadRecordTag(), 400);   // exactly the version's bytes were taken
        DiscardStreamFile();

        const DesignSettings* s = design->settings;
        EXPECT_EQ(s->previewColor[0], 0xFFFF);
        EXPECT_EQ(s->layoutColor[2], 0xFFFF);
        // The two limits make three groups. Up to 10351, stud spacing, the modified flag and the
        // elevation zoom are reset to 16, 0 and 1; from 10400 on the file's 2, 1 and 3 stay. From
        // 10450 on, the shadow settings and the curved wall step are reset instead.
        bool oldest = c.version <= 10351;
        bool middle = c.version >= 10450;
        EXPECT_EQ(s->studSpacing, oldest ? 16.0f : 2.0f);
        EXPECT_EQ(s->modified, oldest ? 0 : 1);
        EXPECT_EQ(s->elevationZoom, oldest ? 1.0f : 3.0f);
        // Lets the versions from 10450 on through, whose blocks hold 1650 bytes or more. The 1614
        // bytes of version 10410 fall below the limit, so these fields are not judged by the
        // file's values there.
        if (c.bytes > 1638) {
            EXPECT_EQ(s->shadowsOn, middle ? 0 : 1);
            EXPECT_EQ(s->curvedWallAngleStep, middle ? 42.0f : 7.0f);
            EXPECT_EQ(s->shadowQuality, middle ? 5 : 1);
            EXPECT_EQ(s->reserved1480, middle ? 0x100u : 0u);
        }
    }
    EXPECT_EQ(DesignSettingsBytes(10800), 3650);
    // A version that isn't in the table has size 0, and reading its block fails rather than taking
    // a guess at the size.
    EXPECT_EQ(DesignSettingsBytes(10600), 0);
    EXPECT_EQ(ReadOldSettingsBlock(10600), 0);
    // The size to skip is not the size to read: version 10500 reads 1798 bytes but skips 3650,
    // while 10400 gives 1592 for both. The two functions can't stand in for each other.
    EXPECT_EQ(SkippedSettingsBytes(10500), 3650);
    EXPECT_EQ(SkippedSettingsBytes(10400), 1592);
    EXPECT_EQ(SkippedSettingsBytes(10700), 0);
}

TEST_F(DesignFileTest, FullSettingsBlockIsRepairedTerminatedAndRoundTrips)
{
    DesignSettings* block = NewDesignSettings();
    // Unlike the old blocks from 10400 on, a full block has its stud spacing, modified flag and
    // zoom reset: 5 becomes 16, 1 becomes 0 and -1 becomes 1.
    block->studSpacing = 5.0f;
    block->modified = 1;
    block->elevationZoom = -1.0f;
    block->paintAtPointValue = 1;        // the colour rule is for older versions only
    block->previewColor[0] = 257;
    // Both texts fill their fields to the last byte, so the reader has to put a terminator over
    // the last character. The lengths below are therefore one less than the fields.
    memset(block->viewName, 'v', sizeof block->viewName);
    memset(block->traceImagePath, 't', sizeof block->traceImagePath);
    OpenFixture(Builder().header(10800).be32(3650).raw(block, 3650).bytes);
    ASSERT_EQ(ReadSettingsBlock(), 1);
    DiscardStreamFile();
    DesignSettings* s = design->settings;
    EXPECT_EQ(s->studSpacing, 16.0f);
    EXPECT_EQ(s->modified, 0);
    EXPECT_EQ(s->elevationZoom, 1.0f);
    EXPECT_EQ(s->previewColor[0], 257);
    EXPECT_EQ(strlen(s->viewName), sizeof s->viewName - 1);
    EXPECT_EQ(strlen(s->traceImagePath), sizeof s->traceImagePath - 1);

    Bytes written = WrittenBytes([] { WriteSettingsBlock(); });
    Builder expected;
    // The expected bytes come from the settings after the repair, not from the block that was
    // read, because the two differ in the repaired fields and the terminators.
    expected.be32(3650).raw(s, 3650);
    EXPECT_EQ(written, expected.bytes);
    free(block);
}

TEST_F(DesignFileTest, ShortSettingsBlockLeavesTheSettingsAlone)
{
    DesignSettings* old = design->settings;
    old->studSpacing = 33.0f;
    // The stored length promises 3650 bytes and 3000 follow. The reader has to find this out
    // before it touches the current settings; the old block below is short by a single byte.
    OpenFixture(Builder().header(10800).be32(3650).fill(3000, 0).bytes);
    EXPECT_EQ(ReadSettingsBlock(), 0);
    DiscardStreamFile();
    OpenFixture(Builder().header(10000).be32(794).fill(793, 0).bytes);
    EXPECT_EQ(ReadOldSettingsBlock(10000), 0);
    EXPECT_EQ(design->settings, old);
    EXPECT_EQ(old->studSpacing, 33.0f);
}

TEST_F(DesignFileTest, SkippedSettingsBlockIgnoresItsStoredLength)
{
    OpenFixture(Builder().header(10500).be32(12).fill(3650, 9).be16(400).bytes);
    // Skipping 12 bytes, as the stored length says, would land inside the run of nines and the
    // next tag would not be 400. The size passed by the caller is what counts.
    EXPECT_EQ(SkipSettingsBlock(SkippedSettingsBytes(10500)), 1);
    EXPECT_EQ(ReadRecordTag(), 400);
    DiscardStreamFile();
    OpenFixture(Builder().header(10500).be32(12).fill(100, 9).bytes);
    // Skipping past the end is reported as a failure, so a file cut inside the block is noticed
    // here and not at the next record.
    EXPECT_EQ(SkipSettingsBlock(3650), 0);
}

TEST_F(DesignFileTest, PageTrailerHoldsTheLotAndPaperSize)
{
    DesignSettings* s = design->settings;
    const float lot[4] = { 1.0f, 2.0f, 3.0f, 4.0f };
    memcpy(s->lotRect, lot, sizeof lot);
    s->lotWidth = 612.0f;
    s->lotDepth = 792.0f;
    Bytes written = WrittenBytes([] { WritePageTrailer(); });
    Builder expected;
    // The trailer is 24 bytes of floats as they lie in memory, not big-endian: four for the lot
    // and two for its width and depth.
    expected.raw(lot, 16).raw(&s->lotWidth, 4).raw(&s->lotDepth, 4);
    ASSERT_EQ(written, expected.bytes);

    s->lotWidth = 0.0f;
    OpenFixture(Builder().header(10500).raw(written.data(), written.size()).bytes);
    // With 0 the trailer is read and reported as good, but the width stays at the 0 set above.
    // With 1 the same bytes are stored.
    EXPECT_EQ(ReadPageTrailer(0), 1);
    EXPECT_EQ(s->lotWidth, 0.0f);
    DiscardStreamFile();
    OpenFixture(Builder().header(10500).raw(written.data(), written.size()).bytes);
    EXPECT_EQ(ReadPageTrailer(1), 1);
    EXPECT_EQ(s->lotWidth, 612.0f);
    EXPECT_EQ(s->lotDepth, 792.0f);
    DiscardStreamFile();
    // Twenty bytes hold the rectangle and the full width but lack the depth. A reader that stored
    // fields as they came would change the width to 612; it must stay 5, so storing waits until
    // the trailer is complete.
    OpenFixture(Builder().header(10500).raw(written.data(), 20).bytes);
    s->lotWidth = 5.0f;
    EXPECT_EQ(ReadPageTrailer(1), 0);
    EXPECT_EQ(s->lotWidth, 5.0f);
}

// ---- the record loop ------------------------------------------------------------

TEST_F(DesignFileTest, GroupBracketsCollectTheirMembers)
{
    Builder b;
    b.header(10500).floor("First Floor", 1, 1, 96.0f);
    // Tag 202 opens the object read just before it as a group, and 203 closes it. The rectangle
    // after 203 has to land on the floor again, with no owner.
    b.be16(200).object10500(1000, 0).be16(202);
    b.be16(200).object10500(1, 0).be16(200).object10500(1, 0).be16(203);
    b.be16(200).object10500(1, 0);
    b.be16(200).object10500(1000, 0).be16(206).be32(158);
    uint8_t header[158] = {};
    header[0] = 0x5A;
    float elevation = 12.5f;
    // The last four of the 158 header bytes, 154 to 157, are an elevation in memory order. The
    // reader copies it to the object too, so 12.5 is expected in the cabinet's own field.
    memcpy(header + 154, &elevation, 4);
    b.raw(header, sizeof header).be16(200).object10500(1, 0).be16(207);
    b.be16(203).be16(207);   // closing with no group open changes nothing
    b.be16(400);
    OpenFixture(b.bytes);
    ASSERT_EQ(ReadDesignRecords(), 1);

    FloorLayer* floor = design->firstLayer;
    ASSERT_NE(floor, nullptr);
    // Three objects lie on the floor: the group, the loose rectangle and the cabinet. The three
    // members hang under their groups and must not be counted again here.
    ASSERT_EQ(Count(floor->firstObject), 3);
    DesignObject* group = floor->firstObject;
    EXPECT_EQ(group->kind, kKindGroup);
    ASSERT_EQ(Count(group->firstChild), 2);
    for (DesignObject* m = group->firstChild; m; m = m->next) {
        EXPECT_EQ(m->owner, group);
        EXPECT_EQ(m->floor, floor);
    }
    EXPECT_EQ(group->firstChild->next->prev, group->firstChild);
    EXPECT_EQ(group->next->kind, 1);
    EXPECT_EQ(group->next->owner, nullptr);

    DesignObject* cabinet = group->next->next;
    EXPECT_EQ(cabinet->subkind, kSubkindCabinetGroup);
    ASSERT_NE(cabinet->kindData, nullptr);
    EXPECT_EQ(((uint8_t*)cabinet->kindData)[0], 0x5A);
    EXPECT_EQ(cabinet->elevation, 12.5f);
    EXPECT_EQ(Count(cabinet->firstChild), 1);
}

TEST_F(DesignFileTest, GroupMemberKeepsItsOwnAttachments)
{
    // A wall with two points and one door, as a member of a group.
    Builder wall;
    // The wall is spelled out field by field because object10500 ends with an empty segment list.
    // The order is the same; what differs is the closed flag, the segment count of 2 and the
    // wall's own sizes.
    wall.be16(12).u8(0).u8(1);
    for (int i = 0; i < 9; i++) wall.be16(0);
    wall.beF(1.0f).be16(6).be16(0).be16(1).be32(2).u8(1).be16(1);
    wall.be32(0).fill(32, 0).be16(2).beF(0.0f);
    wall.be32(0).be32(0).be32(0);
    for (int i = 0; i < 6; i++) wall.be16(0);
    wall.beF(0.0f).u8(0).be32(0);
    for (int i = 0; i < 3; i++) wall.be16(0);
    wall.be32(0);
    for (int i = 0; i < 13; i++) wall.be16(i < 3 ? 0 : 100);
    wall.be32(2).beF(96.0f).beF(16.0f).beF(0.5f).beF(12.0f).beF(0.0f);
    wall.be32(0).be32(0).be32(0);
    wall.be32(2);
    for (int s = 0; s < 2; s++) {
        wall.be16(1).u8(0).u8(1).u8(0);
        // Index 3 is the x coordinate of the point, so the two points lie at x = 0 and x = 100 and
        // the wall has one span for the door to sit on.
        for (int i = 0; i < 12; i++) wall.beF(i == 3 ? 100.0f * s : 0.0f);
        wall.be32(0).be32(0).beF(0.0f).beF(0.0f).beF(1.0f).beF(1.0f);
        const int16_t noColor[6] = { -1, -1, -1, -1, -1, -1 };
        wall.raw(noColor, 12);
        wall.beF(0.0f).be32(0).be16(0).be16(0).be32(0);
        wall.be32(0).beF(0.0f).beF(0.0f).be32(0).beF(0.0f).beF(0.0f).beF(0.0f);
        wall.be16(100).be16(100).be16(100).be16(100).be32(0);
    }
    // One door, old record: on the wall's span, 10 wide at its middle.
    uint8_t door[60] = {};
    const int16_t kind = 16, style = 500;
    // The door names its span by the numbers of the wall's points: 0 and 1 are the ends, and a
    // centre of 50 lies halfway along the 100 units. The record is copied in memory order, unlike
    // the object record before it.
    const int32_t start = 0, end = 1;
    const float centre = 50.0f, rest = 50.0f, width = 10.0f;
    memcpy(door + 0, &kind, 2);
    memcpy(door + 2, &style, 2);
    memcpy(door + 4, &start, 4);
    memcpy(door + 8, &end, 4);
    memcpy(door + 12, &centre, 4);
    memcpy(door + 16, &rest, 4);
    memcpy(door + 20, &width, 4);
    wall.be32(1).be16(201).object10500(16, 0).raw(door, sizeof door);

    Builder b;
    b.header(10500).floor("First Floor", 1, 1, 96.0f);
    b.be16(200).object10500(1000, 0).be16(202);
    b.be16(200).raw(wall.bytes.data(), wall.bytes.size()).be16(203).be16(400);
    OpenFixture(b.bytes);
    ASSERT_EQ(ReadDesignRecords(), 1);
    DesignObject* group = design->firstLayer->firstObject;
    ASSERT_NE(group, nullptr);
    DesignObject* member = group->firstChild;
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->kind, kKindWall);
    // The wall is a child of the group and has a child itself, so the two lists must not be mixed.
    // The door has to hang under the wall with the wall as its owner, not under the open group.
    ASSERT_NE(member->firstChild, nullptr);
    EXPECT_EQ(member->firstChild->kind, kKindDoor);
    EXPECT_EQ(member->firstChild->owner, member);
}

// A version-10500 wall from (0, 0) to (240, 0), tag included, with one
// attachment: `kind` with `points` points and an old record of the style
// and grille, 36 wide at the wall's middle.
void WallWithOpening10500(Builder& b, int16_t kind, int16_t style, int points, int16_t columns,
                          int16_t rows)
{
    Object10500(b, kKindWall, 7, { { 0, 0 }, { 240, 0 } });
    // Object10500 ends a wall with a zero attachment count. Those four bytes are cut off and a
    // count of 1 is written in their place, followed by tag 201 and the attachment.
    b.bytes.resize(b.bytes.size() - 4);   // no attachment list
    b.be32(1).be16(201).object10500(kind, 8);
    b.bytes.resize(b.bytes.size() - 4);   // its empty segment list
    b.be32(points);
    // The opening is 36 wide around 120, from 102 to 138. Points 12 apart reach that far with four
    // of them, at 102, 114, 126 and 138; with two they stop at 114, so the stored points need not
    // match the span.
    for (int i = 0; i < points; i++) Segment10500(b, 102.0f + 12.0f * (float)i, 0.0f);
    // The old record lies as it lies in memory: little-endian.
    uint8_t record[60] = {};
    const int32_t start = 0, end = 1;
    const float fields[5] = { 120.0f, 120.0f, 36.0f, 80.0f, 0.0f };
    const float trim = 3.0f;
    memcpy(record + 0, &kind, 2);
    memcpy(record + 2, &style, 2);
    memcpy(record + 4, &start, 4);
    memcpy(record + 8, &end, 4);
    memcpy(record + 12, fields, sizeof fields);
    memcpy(record + 52, &columns, 2);
    memcpy(record + 54, &rows, 2);
    memcpy(record + 56, &trim, 4);
    b.raw(record, sizeof record);
}

// The objects under `object` (itself, its children, a door's or window's
// model) whose segment count is not the number of segments they link.
int CountsOffTheirLists(const DesignObject* object)
{
    int off = 0;
    // Walks the siblings as well as going down, so one call on a first child covers the whole
    // list. A null start gives 0, which ends the recursion at objects without children or a model.
    for (; object; object = object->next) {
        int32_t linked = 0;
        for (const ObjectSegment* s = object->firstSegment; s; s = s->next) linked++;
        if (linked != object->segmentCount) off++;
        off += CountsOffTheirLists(object->firstChild);
        // The kind is tested before the cast because kindData means different things by kind: for
        // a text it is a string, and reading that as a door record would follow a wild pointer.
        if ((object->kind == kKindDoor || object->kind == kKindWindow) && object->kindData)
            off += CountsOffTheirLists(((const DoorWindowType*)object->kindData)->model);
    }
    return off;
}

// A grouped wall's door, fitted to its span once read, keeps a segment count
// that is the number of its points, however many the record brought.
TEST_F(DesignFileTest, EveryObjectReadCountsTheSegmentsItLinks)
{
    for (int points : { 2, 3, 4 }) {
        SCOPED_TRACE(points);
        Builder b;
        b.header(10500).floor("First Floor", 1, 1, 96.0f);
        Object10500(b, kKindGroup, 5, {});
        b.be16(202);
        WallWithOpening10500(b, kKindDoor, kDoorHinged, points, 1, 0);
        b.be16(203).be16(400);
        OpenFixture(b.bytes);
        ASSERT_EQ(ReadDesignRecords(), 1);
        DiscardStreamFile();
        DesignObject* group = design->firstLayer->firstObject;
        ASSERT_NE(group, nullptr);
        ASSERT_NE(group->firstChild, nullptr);
        DesignObject* door = group->firstChild->firstChild;
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(door->segmentCount, points);
        EXPECT_NE(((DoorWindowType*)door->kindData)->model, nullptr);
        EXPECT_EQ(CountsOffTheirLists(group), 0);
        // The next round looks at the first object of the first layer, so what this round read has
        // to go first.
        ReplaceDesign();
    }
}

// Each grille bar is a piece of the window's model: the window dialog's
// most bars each way are read and built, one bar more (or a count below
// none) is a damaged file, which adds nothing.
TEST_F(DesignFileTest, GrillesBeyondTheWindowDialogsAreDamage)
{
    struct Case {
        int16_t kind, style, columns, rows;
        bool read;
    } cases[] = {
        { kKindWindow, kWindowRectangular, kMostGrilleBars, kMostGrilleBars, true },
        { kKindWindow, kWindowRectangular, kMostGrilleBars + 1, 0, false },
        { kKindWindow, kWindowRectangular, 0, 16480, false },
        { kKindWindow, kWindowRectangular, -1, 1, false },
        { kKindDoor, kDoorSlidingGlass, 1, kMostGrilleBars + 1, false },
        // A style without bars carries the counts all the same.
        { kKindDoor, kDoorHinged, 20480, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.columns << "x" << c.rows);
        Builder b;
        b.header(10500).floor("First Floor", 1, 1, 96.0f);
        // The wall has two plain points for its opening, so the grille counts are what changes
        // from case to case. They sit at offsets 52 and 54 of the old record.
        WallWithOpening10500(b, c.kind, c.style, 2, c.columns, c.rows);
        b.be16(400);
        OpenFixture(b.bytes);
        EXPECT_EQ(ReadDesignRecords(), c.read ? 1 : 0);
        DiscardStreamFile();
        if (c.read) {
            DesignObject* window = design->firstLayer->firstObject->firstChild;
            ASSERT_NE(window, nullptr);
            int pieces = 0;
            for (DesignObject* p = ((DoorWindowType*)window->kindData)->model; p; p = p->next)
                pieces++;
            // The model is a flat list: one piece for the opening and one for each bar. With the
            // most bars both ways that is 1 + 2 * kMostGrilleBars pieces.
            EXPECT_EQ(pieces, 1 + c.columns + c.rows);   // the opening group and the bars
        } else {
            // The floor record before the wall was sound, yet it isn't kept either: the failure of
            // one attachment undoes the whole list.
            EXPECT_EQ(design->firstLayer, nullptr);
        }
        ReplaceDesign();
    }
}

TEST_F(DesignFileTest, TemplateAndMergeReadsPlaceObjectsOnExistingFloors)
{
    FloorLayer* first = AddFloor("First Floor");
    FloorLayer* second = AddFloor("Second Floor");
    FloorLayer* topo = AddFloor("TopoLayer");
    design->topoLayer = topo;
    // The working floor is set to the second floor so that the two modes can be told apart: a
    // template read goes by the name "First Floor", a merge by the working floor.
    design->workingFloor = second;
    DesignObject* kept = AddObject(first, 1, 0);

    Builder b;
    b.header(10500).be16(200).object10500(1, -1).be16(200).object10500(1, -1).be16(400);
    gTemplateMode = 1;
    OpenFixture(b.bytes);
    ASSERT_EQ(ReadDesignRecords(), 1);
    DiscardStreamFile();
    gTemplateMode = 0;
    ASSERT_EQ(Count(first->firstObject), 3);
    EXPECT_EQ(first->firstObject, kept);
    // The objects read are joined behind the one that was there, and both directions of the link
    // have to be set.
    EXPECT_EQ(kept->next->prev, kept);
    EXPECT_EQ(kept->next->floor, first);

    // Merge: the floor record steers nothing but the view and is not added.
    Builder m;
    m.header(10500).floor("X_LEFT", 1, 1, 96.0f).be16(200).object10500(1, 0).be16(400);
    gMergeMode = 1;
    OpenFixture(m.bytes);
    ASSERT_EQ(ReadDesignRecords(), 1);
    DiscardStreamFile();
    EXPECT_EQ(Count(second->firstObject), 1);
    EXPECT_EQ(second->next, topo);
    EXPECT_EQ(topo->next, nullptr);
    EXPECT_EQ(design->settings->viewKind, 3);

    // Merge mode is still on, so this shows that the topography import outweighs it: the same
    // bytes now go to the layer in topoLayer and not to the working floor.
    gTopographyImport = 1;
    OpenFixture(m.bytes);
    ASSERT_EQ(ReadDesignRecords(), 1);
    EXPECT_EQ(Count(topo->firstObject), 1);
    EXPECT_EQ(topo->firstObject->floor, topo);
}

TEST_F(DesignFileTest, MemoryStreamPassesOverFloorRecords)
{
    FloorLayer* working = AddFloor("First Floor");
    Builder b;
    // The floor and box tags stand without bodies. On a memory stream the loop steps over the two
    // tag bytes alone; if it read a body, it would swallow the object or the end tag behind it.
    b.be16(100).be16(200).object10500(1, 0).be16(604).be16(400);
    BeginMemoryWrite();
    WriteStreamBytes(b.bytes.data(), (int32_t)b.bytes.size());
    ASSERT_EQ(EndMemoryWrite(), 1);
    // This stream has no file header to take a version from, so the version is set by hand; the
    // object record is laid out for 10500.
    gDesignStream.readVersion = 10500;
    design->settings->viewKind = 1;
    ASSERT_EQ(BeginMemoryRead(), 1);
    ASSERT_EQ(ReadDesignRecords(), 1);
    EndMemoryRead();
    EXPECT_EQ(working->next, nullptr);
    EXPECT_EQ(Count(working->firstObject), 1);
    EXPECT_EQ(CountBoxes(), 0);
    EXPECT_EQ(design->settings->viewKind, 2);   // the copy buffer shows the top view
}

TEST_F(DesignFileTest, DamagedRecordListsLeaveTheDesignAsItWas)
{
    FloorLayer* first = AddFloor("First Floor");
    AddObject(first, 1, -1);
    CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 6, nullptr);
    design->settings->viewKind = 1;

    Bytes box = LayoutBoxRecord(10, false, 0).bytes;
    Builder valid;
    // A floor, an object and a box come first, so in the cases built on this list the reader
    // already has sound records in hand when the damage turns up and has to undo them.
    valid.floor("Second Floor", 1, 1, 96.0f).be16(200).object10500(1, 0);
    valid.raw(box.data(), box.size());

    struct Case { const char* what; Bytes records; uint8_t templateMode; };
    std::vector<Case> cases;
    cases.push_back({ "no end tag", valid.bytes, 0 });
    cases.push_back({ "unknown tag", Builder(valid).be16(555).be16(400).bytes, 0 });
    // The open design has a "First Floor", but outside the template and merge modes it doesn't
    // count: the object needs a floor from the same file.
    cases.push_back({ "object before any floor", Builder().be16(200).object10500(1, 0).be16(400).bytes, 0 });
    cases.push_back({ "object with no First Floor to go to",
                      Builder().be16(200).object10500(1, 0).be16(400).bytes, 1 });
    cases.push_back({ "group opened by a rectangle",
                      Builder(valid).be16(200).object10500(1, 0).be16(202).be16(400).bytes, 0 });
    cases.push_back({ "group inside a group",
                      Builder(valid).be16(200).object10500(1000, 0).be16(202)
                          .be16(200).object10500(1000, 0).be16(202).be16(400).bytes, 0 });
    Bytes cutBox = Builder(valid).raw(box.data(), 300).bytes;
    cases.push_back({ "layout box cut short", cutBox, 0 });
    Bytes cutFloor = Builder(valid).be16(100).fill(100, 'x').bytes;
    cases.push_back({ "floor record cut short", cutFloor, 0 });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.templateMode) {
            // Nothing named "First Floor": rename it for this case only.
            strcpy(first->name, "Other");
        }
        // The picture is taken after the rename, so that the rename itself doesn't count as a
        // change made by the reader.
        DesignPicture before = DesignPicture::Take();
        gTemplateMode = c.templateMode;
        OpenFixture(Builder().header(10500).raw(c.records.data(), c.records.size()).bytes);
        EXPECT_EQ(ReadDesignRecords(), 0);
        DiscardStreamFile();
        gTemplateMode = 0;
        EXPECT_TRUE(DesignPicture::Take() == before);
        EXPECT_EQ(design->settings->viewKind, 1);
        strcpy(first->name, "First Floor");
    }
}

TEST_F(DesignFileTest, FailedReadIntoAnEmptyDesignLeavesItEmpty)
{
    Builder b;
    b.header(10500).floor("First Floor", 1, 1, 96.0f).be16(200).object10500(1, 0);
    OpenFixture(b.bytes);
    EXPECT_EQ(ReadDesignRecords(), 0);
    EXPECT_EQ(design->firstLayer, nullptr);
    // A successful read would have made the new floor the working floor. After a failure that
    // pointer must be null as well, or it would point at a floor that isn't in the design.
    EXPECT_EQ(design->workingFloor, nullptr);
}

// ---- writers ------------------------------------------------------------------

TEST_F(DesignFileTest, RecordListWriterFollowsTheModes)
{
    FloorLayer* first = AddFloor("First Floor");
    AddFloor("Second Floor");
    DesignObject* host = AddObject(first, 1, 0);
    AppendSegment(NewObjectSegment(1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, host), host);
    AddObject(first, 1, -1);
    CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 6, nullptr);
    gDesignStream.writeVersion = 10500;

    // Reads a big-endian tag at an offset and gives -1 when two bytes aren't there, so an output
    // that is too short fails a comparison instead of being read past its end.
    auto tagAt = [](const Bytes& bytes, size_t at) {
        return at + 1 < bytes.size() ? (int)(int16_t)((bytes[at] << 8) | bytes[at + 1]) : -1;
    };
    Bytes plain = WrittenBytes([] { EXPECT_EQ(WriteRecordList(), 1); });
    Bytes sheet = WrittenBytes([] {
        gTemplateMode = 1;
        EXPECT_EQ(WriteRecordList(), 1);
        gTemplateMode = 0;
    });
    Bytes print = WrittenBytes([] {
        gPrintFileMode = 1;
        EXPECT_EQ(WriteRecordList(), 1);
        gPrintFileMode = 0;
    });
    // The print file differs from the plain one by the box alone, so the difference is the size of
    // a plan box record. It places the box tag in the template below without spelling out the
    // record.
    size_t boxBytes = print.size() - plain.size();

    // Without a mode: both floors with their objects, no boxes.
    EXPECT_EQ(tagAt(plain, 0), 100);
    // A floor record is 264 bytes: tag 2, name 256, two flags and a height of 4. The first
    // object's tag follows right behind it.
    EXPECT_EQ(tagAt(plain, 264), 200);
    EXPECT_EQ(tagAt(plain, plain.size() - 2), 400);
    // The print file adds the box before the end tag.
    EXPECT_EQ(tagAt(print, plain.size() - 2), 604);
    EXPECT_EQ(tagAt(print, print.size() - 2), 400);
    // The template holds the sheet's object and the box, and no floors.
    EXPECT_EQ(tagAt(sheet, 0), 200);
    EXPECT_EQ(tagAt(sheet, sheet.size() - 2 - boxBytes), 604);
    // Taking the two floor records and the end tag from the plain size leaves both objects; adding
    // the box gives the limit. The template must stay below it, which it can't do if it also holds
    // the object whose identifier is 0.
    EXPECT_LT(sheet.size(), plain.size() - 2 * 264 - 2 + boxBytes);

    // The copy buffer holds the selected object and no floor records.
    host->firstSegment->selected = 1;
    BeginMemoryWrite();
    EXPECT_EQ(WriteRecordList(), 1);
    EXPECT_EQ(EndMemoryWrite(), 1);
    Bytes memory(gDesignStream.memoryBuffer, gDesignStream.memoryBuffer + gDesignStream.memorySize);
    EXPECT_EQ(tagAt(memory, 0), 200);
    EXPECT_EQ(tagAt(memory, memory.size() - 2), 400);
    EXPECT_LT(memory.size(), plain.size() - 2 * 264);
}

// The record list is written with the floors' lists followed ahead of the
// writer: a floor of more objects, longer segment lists and more children
// than that walk keeps at hand, texts with their fonts, walls with
// attachments and a text box whose kind data is a window handle, must give
// the bytes of each floor's record and each object's record written alone.
TEST_F(DesignFileTest, RecordListWriterGivesTheBytesOfEachRecordWrittenAlone)
{
    FloorLayer* first = AddFloor("First Floor");
    FloorLayer* second = AddFloor("Second Floor");
    AddFloor("Third Floor");
    auto addPoints = [](DesignObject* o, int n) {
        for (int i = 0; i < n; i++)
            AppendSegment(NewObjectSegment(1, 0, 0, 0, 0, 0, 2.0f * i, 0, 3.0f * i, 0, 0, 0, 0, 0,
                                           0, o), o);
    };
    // The objects get one to five points, and every third has the identifier -1. The 300 points
    // added next make one list far longer than its neighbours.
    for (int i = 0; i < 40; i++) addPoints(AddObject(first, 1, i % 3 ? 0 : -1), 1 + i % 5);
    addPoints(AddObject(first, 1, 0), 300);
    DesignObject* group = AddObject(first, kKindGroup, 0);
    DesignObject* tail = nullptr;
    for (int i = 0; i < 200; i++) {
        DesignObject* m = CreateDesignObject(1, 1, 1, nullptr, nullptr, 1.0f, 6, 0, nullptr,
                                             nullptr, nullptr, group, first, nullptr);
        addPoints(m, 1 + i % 4);
        // The members are linked by hand, in both directions, and the first one is hung on the
        // group. The order of this list is the order in which the writer must put them out.
        m->prev = tail;
        if (tail) tail->next = m;
        else group->firstChild = m;
        tail = m;
    }
    for (int i = 0; i < 30; i++) {
        DesignObject* text = AddObject(second, kKindText, 0);
        addPoints(text, 1);
        text->kindData = _strdup(i % 2 ? "Kitchen" : "Hall");
        if (i % 3) {
            LOGFONTA* font = (LOGFONTA*)calloc(1, sizeof(LOGFONTA));
            ASSERT_NE(font, nullptr);
            font->lfHeight = 10 + i;
            strcpy(font->lfFaceName, "Arial");
            // For a text, auxValue holds a pointer to its font. Two out of three texts get one, so
            // texts with and without a font lie side by side in the list.
            text->auxValue = (intptr_t)font;
        }
    }
    DesignObject* box = AddObject(second, kKindTextBox, 0);
    addPoints(box, 2);
    box->kindData = (void*)(intptr_t)0x1234;   // no window of this process
    for (int i = 0; i < 12; i++) {
        DesignObject* wall = AddObject(second, kKindWall, 0);
        addPoints(wall, 2 + i % 3);
        for (int k = 0; k < 1 + i % 2; k++) {
            DesignObject* door = CreateDesignObject(kKindDoor, 1, 1, nullptr, nullptr, 1.0f, 6,
                                                    0, nullptr, nullptr, nullptr, wall, second,
                                                    nullptr);
            addPoints(door, 2);
            DoorWindowType* record = AllocateDoorWindowRecord();
            ASSERT_NE(record, nullptr);
            record->kind = kKindDoor;
            record->width = 30.0f + k;
            // In memory a door points at the segments of its span, whereas the record in a file
            // holds their numbers. The segments must therefore belong to this wall, which has at
            // least two.
            record->startSegment = wall->firstSegment;
            record->endSegment = wall->firstSegment->next;
            door->kindData = record;
            // Each door goes in at the head, so on a wall with two doors the second one made is
            // written first.
            door->next = wall->firstChild;
            if (wall->firstChild) wall->firstChild->prev = door;
            wall->firstChild = door;
        }
    }

    for (int32_t version : { 10500, 10800 }) {
        SCOPED_TRACE(version);
        gDesignStream.writeVersion = version;
        Bytes whole = WrittenBytes([] { EXPECT_EQ(WriteRecordList(), 1); });
        Bytes alone = WrittenBytes([&] {
            // Repeats the writer's order with single calls: a floor, then its objects, then the
            // next floor. No mode is set, so no layout boxes belong in the list and the end tag
            // follows directly.
            for (FloorLayer* f = design->firstLayer; f; f = f->next) {
                WriteFloorRecord(f);
                for (DesignObject* o = f->firstObject; o; o = o->next) WriteObjectRecord(o);
            }
            WriteShortBE(kStreamEndTag);
        });
        // Two empty outputs would be equal too, so a least size is asked for first.
        EXPECT_GT(whole.size(), 20000u);
        EXPECT_TRUE(whole == alone);
    }
    // The value is a made-up handle and not memory. It is cleared before TearDown frees the
    // floor's objects, so that the freeing code doesn't act on it.
    box->kindData = nullptr;
}

class DesignRoundTripTest : public DesignFileTestBase {
protected:
    // Three floors, objects with points, a group of the sheet, layout boxes.
    void BuildSample(bool withSpaceviewBox) {
        FloorLayer* first = AddFloor("First Floor");
        FloorLayer* second = AddFloor("Second Floor");
        AddFloor("Third Floor");
        second->height = 120.0f;
        second->editable = 0;
        DesignObject* shape = AddObject(first, 1, -1);
        // Four points at (0, 0), (10, 5), (20, 10) and (30, 15), so the shape has real coordinates
        // for the texture values worked out by DeriveAsRead.
        for (int i = 0; i < 4; i++) {
            ObjectSegment* s = NewObjectSegment(1, 0, 0, 0, 0, 0, 10.0f * i, 0, 5.0f * i, 0, 0,
                                                0, 0, 0, 0, shape);
            AppendSegment(s, shape);
        }
        shape->penColor[0] = 257 * 200;
        DesignObject* group = AddObject(second, kKindGroup, -1);
        DesignObject* tail = nullptr;
        for (int i = 0; i < 2; i++) {
            DesignObject* m = CreateDesignObject(1, 1, 1, nullptr, nullptr, 1.0f, 6, 0, nullptr,
                                                 nullptr, nullptr, group, second, nullptr);
            // The members carry -1 like their group, since the template mode picks objects by that
            // identifier.
            m->identifier = -1;
            AppendSegment(NewObjectSegment(1, 0, 0, 0, 0, 0, 1.0f + i, 0, 2.0f, 0, 0, 0, 0, 0,
                                           0, m), m);
            m->prev = tail;
            if (tail) tail->next = m;
            else group->firstChild = m;
            tail = m;
        }
        AddObject(second, 1, 0);
        // A wall whose first span carries an object on its side A.
        DesignObject* wall = AddObject(first, kKindWall, 0);
        wall->rotation = 96.0f;
        wall->dims[0] = 16.0f;
        for (int i = 0; i < 2; i++) {
            ObjectSegment* s = NewObjectSegment(1, 0, 0, 0, 0, 0, 100.0f * i, 0, 0, 0, 0, 0, 0,
                                                0, 0, wall);
            s->sideA = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
            s->sideB = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
            AppendSegment(s, wall);
        }
        WallSideRecord* side = wall->firstSegment->sideA;
        side->referenceA = 0x10000;
        // The object on the wall's side belongs to no floor and no owner; the side record is the
        // one link to it. Walks over floors and children don't reach it, which is why DeriveAsRead
        // looks at the sides separately.
        side->objectA = CreateDesignObject(1, 1, 1, nullptr, nullptr, 1.0f, 6, 0, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr);
        AppendSegment(NewObjectSegment(1, 0, 0, 0, 0, 0, 3.0f, 0, 4.0f, 0, 0, 0, 0, 0, 0,
                                       side->objectA), side->objectA);
        LayoutBox* box = CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 6, nullptr);
        box->rect[2] = 300.0f;
        CreateLayoutBox(kLayoutBoxBitmap, 2.0f, 3, nullptr);
        strcpy(gLayoutBoxes->next->imagePath, "C:\\images\\a.bmp");
        if (withSpaceviewBox) CreateLayoutBox(kLayoutBoxSpaceview, 1.0f, 6, nullptr);
        // Reading a settings block clears this flag. If it were set in the first file, the second
        // could not match it.
        design->settings->modified = 0;
        for (FloorLayer* f = design->firstLayer; f; f = f->next)
            for (DesignObject* o = f->firstObject; o; o = o->next) DeriveAsRead(o);
    }

    // What reading derives from an object's points: its texture
    // coordinates, so that the sample is written as it will read back.
    static void DeriveAsRead(DesignObject* object) {
        // A group is passed over because it has no points of its own, but its children are still
        // visited below.
        if (object->kind != kKindGroup) {
            ComputePlanarTextureCoords(object);
            ComputePathTextureCoords(object);
        }
        for (DesignObject* c = object->firstChild; c; c = c->next) DeriveAsRead(c);
        for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
            if (s->sideA && s->sideA->objectA) DeriveAsRead(s->sideA->objectA);
        }
    }

    // Header, settings block, records, end tag and trailer.
    Bytes WriteDesignFile(int32_t version) {
        return WrittenBytes([&] {
            gDesignStream.writeVersion = version;
            WriteDesignFileHeader();
            EXPECT_EQ(WriteSettingsBlock(), 1);
            EXPECT_EQ(WriteRecordList(), 1);
            EXPECT_EQ(WritePageTrailer(), 1);
        });
    }
};

TEST_F(DesignRoundTripTest, FilesReadBackWriteTheSameBytes)
{
    enum { kPlain, kTemplate, kPrint };
    for (int32_t version : { 10450, 10500, 10800 }) {
        for (int mode : { kPlain, kTemplate, kPrint }) {
            // 10450 records carry no identifier, and a template is made of
            // the objects whose identifier is -1.
            if (version == 10450 && mode == kTemplate) continue;
            SCOPED_TRACE(version * 10 + mode);
            ReplaceDesign();
            // The Sheetwright reader never takes a 3D view box's image, so
            // print files are tried without such a box.
            BuildSample(mode != kPrint);
            gTemplateMode = mode == kTemplate;
            gPrintFileMode = mode == kPrint;
            Bytes first = WriteDesignFile(version);
            // The boxes are counted before the design is replaced, because that frees them.
            // Without a mode the writer leaves boxes out, so none may come back.
            int boxes = mode == kPlain ? 0 : CountBoxes();
            ReplaceDesign();
            // A template's objects go to the design's "First Floor".
            if (mode == kTemplate) AddFloor("First Floor");

            OpenFixture(first);
            EXPECT_EQ(gDesignStream.readVersion, version);
            ASSERT_EQ(ReadSettingsBlock(), 1);
            ASSERT_EQ(ReadDesignRecords(), 1);
            ASSERT_EQ(ReadPageTrailer(1), 1);
            DiscardStreamFile();
            EXPECT_EQ(CountBoxes(), boxes);
            if (version == 10800 && mode != kTemplate) {
                // The side object came back inside the wall.
                DesignObject* wall = design->firstLayer->firstObject->next;
                ASSERT_NE(wall, nullptr);
                ASSERT_EQ(wall->kind, kKindWall);
                ASSERT_NE(wall->firstSegment->sideA, nullptr);
                EXPECT_NE(wall->firstSegment->sideA->objectA, nullptr);
            }
            // The modes stay on until this second write is done: they choose the records to write,
            // so clearing them earlier would compare two different kinds of file.
            EXPECT_EQ(WriteDesignFile(version), first);
            gTemplateMode = gPrintFileMode = 0;
        }
    }
}

// ---- plug-in data blocks --------------------------------------------------------

TEST_F(DesignFileTest, PlugInBlocksAreFiledUnderTheirKeysOnceAllAreRead)
{
    PlugInBlob* node = (PlugInBlob*)calloc(1, sizeof(PlugInBlob));
    node->key = 77;
    design->plugInData = node;

    Builder good;
    // Key 5 has no node in the design, so its block is read and then dropped. The write below
    // shows this: key 77 alone comes out, followed by the end tag 601.
    good.header(10500).be16(600).be32(77).be32(3).raw("abc", 3)
        .be16(600).be32(5).be32(2).raw("zz", 2).be16(601);
    OpenFixture(good.bytes);
    ASSERT_EQ(ReadPlugInBlobs(), 1);
    DiscardStreamFile();
    ASSERT_NE(node->data, nullptr);
    EXPECT_EQ(node->size, 3);
    EXPECT_EQ(memcmp(node->data, "abc", 3), 0);

    Bytes written = WrittenBytes([] { EXPECT_EQ(WritePlugInBlobs(), 1); });
    EXPECT_EQ(written, Builder().be16(600).be32(77).be32(3).raw("abc", 3).be16(601).bytes);

    void* kept = node->data;
    Builder bad;
    // The first block is sound and would replace the data of key 77; the second claims 999999
    // bytes that aren't there. Blocks are filed after the last one has been read, so the node
    // keeps "abc".
    bad.header(10500).be16(600).be32(77).be32(2).raw("xy", 2).be16(600).be32(77).be32(999999);
    OpenFixture(bad.bytes);
    EXPECT_EQ(ReadPlugInBlobs(), 0);
    EXPECT_EQ(node->data, kept);

    free(node->data);
    free(node);
    // The node was made by the test and is freed by it; the pointer is cleared so that nothing
    // reaches the freed node through the design.
    design->plugInData = nullptr;
}

}  // namespace
