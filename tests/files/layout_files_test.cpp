// Files on the design stream: layout files and templates, the print
// hand-over file, full design files, symbol libraries and design templates;
// their round trips, their failures and the topography file name check.
#include "design_file_fixtures.h"
#include "support/gui.h"

#include "elements/elements.h"
#include "model/kind_records.h"
#include "view3d/view3d.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace design_file_fixtures;

namespace {

// The two captions tell the box answerer which message box to expect: this one for failed saves,
// the next for files that cannot be read.
const char kSaveCaption[] = "File Save Error";
const char kFormatCaption[] = "File Error - Unrecognized Format";
const char kSaveText[] =
    "An error was encountered while attempting to save this file.  Make sure this file's "
    "attributes are not set to Read Only, and that the file location is not located on a Read "
    "Only device.\n\nUse the Save As menu option to save this file in a different location.";
// Differs from kSaveText by the word "print" alone, so the failure test can tell which of the two
// save functions raised the message.
const char kSavePrintText[] =
    "An error was encountered while attempting to save this print file.  Make sure this file's "
    "attributes are not set to Read Only, and that the file location is not located on a Read "
    "Only device.\n\nUse the Save As menu option to save this file in a different location.";
// Shared by the layout record and full design file tests. Symbol and template files report damage
// in words of their own, spelled out in their tests.
const char kDamagedDesignText[] =
    "This file has been damaged, or was created by a more recent version of Talvo! Domicad.";

// Header of a symbol or template file: its settings block is skipped
// whatever length it states.
Builder SkippedSettingsFile(int32_t version)
{
    Builder b;
    // The stated length, 1798, disagrees on purpose with the 3650 filler bytes that follow. A
    // reader that trusted the number would stop 1852 bytes early and take 0x5A5A for a record tag.
    b.header(version).be32(1798).fill(3650, 0x5A);
    return b;
}

// 20 wide and 40 deep with its middle at (20, 40), well off the origin, so a reader that forgets
// to centre a part gives visibly different bounds.
const Points kSquare = { { 10, 20 }, { 30, 20 }, { 30, 60 }, { 10, 60 } };

// Base fixture for the file tests here. It adds builders for small known designs, and clears the
// two global symbol lists after each test so that one test's library does not reach the next.
class LayoutFilesTest : public WindowedFileTestBase {
protected:
    void TearDown() override {
        FreeLibrary(&gSymbols2D);
        FreeLibrary(&gSymbols3D);
        WindowedFileTestBase::TearDown();
    }

    static void FreeLibrary(DesignObject** head) {
        // The list is taken over and the caller's head cleared before anything is freed, so the
        // global never points at a released node. An empty list falls straight through the loop.
        DesignObject* node = *head;
        *head = nullptr;
        while (node) {
            // The successor has to be read first: the next line clears the link and the one after
            // frees the node.
            DesignObject* next = node->next;
            node->prev = node->next = nullptr;
            FreeDesignObject(node);
            node = next;
        }
    }

    // A sheet object (a rectangle) with its texture coordinates as a read
    // derives them, so that it writes back the same bytes.
    DesignObject* AddShape(FloorLayer* floor, int32_t identifier, float x) {
        // The shape is of kind 1 with three points at x, x + 10 and x + 20. An identifier of -1
        // puts it on the sheet itself, 0 makes it an ordinary floor object, and templates treat
        // the two differently.
        DesignObject* o = AddObject(floor, 1, identifier);
        for (int i = 0; i < 3; i++)
            AppendSegment(NewObjectSegment(1, 0, 0, 0, 0, 0, x + 10.0f * i, 0, 5.0f * i, 0, 0, 0,
                                           0, 0, 0, o), o);
        // The coordinates are computed from the segments, so this has to come after all three are
        // appended. Without it the first save would hold other values than a save made after a
        // read, and the byte comparisons would fail.
        ComputePlanarTextureCoords(o);
        ComputePathTextureCoords(o);
        return o;
    }

    // These names matter beyond the labels: a full design file that lacks one of them is refused,
    // as the damaged file test shows.
    void AddThreeFloors() {
        AddFloor("First Floor");
        AddFloor("Second Floor");
        AddFloor("Third Floor");
    }

    // A sheet with a sheet object, a floor object and two layout boxes.
    void BuildSheet() {
        // The floors come first because the shapes hang on the first and second of them. The sheet
        // object goes on the first floor and the floor object on the second, so a count per floor
        // shows which of them a file carried.
        AddThreeFloors();
        AddShape(design->firstLayer, -1, 0.0f);
        AddShape(design->firstLayer->next, 0, 50.0f);
        LayoutBox* box = CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 6, nullptr);
        box->rect[2] = 300.0f;
        box = CreateLayoutBox(kLayoutBoxBitmap, 2.0f, 3, nullptr);
        strcpy(box->imagePath, "C:\\images\\a.bmp");
        // Unusual page values, so that the trailer bytes can be recognised in the file and a load
        // that leaves the page alone can be told from one that sets it.
        design->settings->lotRect[1] = -1234.5f;
        design->settings->lotWidth = 850.0f;
        design->settings->lotDepth = 1100.0f;
    }

};

// ---- layout files and templates --------------------------------------------------

TEST_F(LayoutFilesTest, TemplateHoldsTheSheetObjectsBoxesAndTrailerAndReadsBackTheSame)
{
    BuildSheet();
    std::string path = dir.file("sheet.tld");
    // The mode is a global that the save reads. With it set, the file takes the sheet objects and
    // layout boxes; with it clear, the floors' objects and no boxes. It is put back right after
    // each call so that later saves are not affected.
    gTemplateMode = 1;
    ASSERT_EQ(SaveLayoutFile(path.c_str()), 1);
    gTemplateMode = 0;
    // A completed save leaves this flag at 0. A failed one leaves it at 1, which the unwritable
    // target test checks.
    EXPECT_EQ(gFileWriteOpen, 0);
    Bytes first = testing_support::ReadFileBytes(path);

    // Header 10500 and 2, then the sheet object's record; the end tag and
    // the trailer of the lot rectangle and paper size close the file.
    ASSERT_GT(first.size(), 6u + 2 + 24);
    // The version is a four byte big-endian number: 0x2904 is 10500. The two byte 2 follows, and
    // then tag 200, which opens an object record.
    EXPECT_EQ(Bytes(first.begin(), first.begin() + 8), (Bytes{ 0, 0, 0x29, 0x04, 0, 2, 0, 200 }));
    Builder trailer;
    // Tag 400 is written big-endian, while the page values are compared as they lie in memory.
    // Together they make 2 + 16 + 4 + 4 = 26 bytes, the length cut from the end of the file below.
    trailer.be16(400).raw(design->settings->lotRect, 16).raw(&design->settings->lotWidth, 4)
        .raw(&design->settings->lotDepth, 4);
    EXPECT_EQ(Bytes(first.end() - 26, first.end()), trailer.bytes);

    // Reading into a new design makes sure that what is counted below came from the file and was
    // not left over from BuildSheet.
    ReplaceDesign();
    AddThreeFloors();
    gTemplateMode = 1;
    ASSERT_EQ(LoadLayoutRecords(path.c_str(), 1), 1);
    gTemplateMode = 0;
    EXPECT_EQ(Count(design->firstLayer->firstObject), 1);   // the sheet object only
    // The shape with identifier 0 was on this floor when the template was saved; a template leaves
    // it out.
    EXPECT_EQ(Count(design->firstLayer->next->firstObject), 0);
    EXPECT_EQ(CountBoxes(), 2);
    EXPECT_EQ(design->settings->lotRect[1], -1234.5f);
    EXPECT_EQ(design->settings->lotDepth, 1100.0f);

    std::string again = dir.file("again.tld");
    gTemplateMode = 1;
    ASSERT_EQ(SaveLayoutFile(again.c_str()), 1);
    gTemplateMode = 0;
    // Equal bytes after a save, a load and a second save show that no stored value was lost or
    // altered, including those without a check of their own.
    EXPECT_EQ(testing_support::ReadFileBytes(again), first);
}

TEST_F(LayoutFilesTest, LayoutFileCarriesEveryFloorAndKeepsThePageWhenAsked)
{
    // Template mode stays off here, so the same sheet gives a file with the floor objects in it
    // and without the boxes.
    BuildSheet();
    std::string path = dir.file("plan.tld");
    ASSERT_EQ(SaveLayoutFile(path.c_str()), 1);
    Bytes first = testing_support::ReadFileBytes(path);

    ReplaceDesign();
    // A marker value. The second argument of the load is 0 below, which asks it to leave the page
    // as it is, so 77 has to survive although the file's trailer says 850.
    design->settings->lotWidth = 77.0f;
    ASSERT_EQ(LoadLayoutRecords(path.c_str(), 0), 1);
    EXPECT_EQ(design->settings->lotWidth, 77.0f);           // the trailer was not kept
    EXPECT_EQ(CountBoxes(), 0);                             // boxes only travel in templates
    ASSERT_NE(FindFloorLayer("Second Floor"), nullptr);
    EXPECT_EQ(Count(FindFloorLayer("Second Floor")->firstObject), 1);

    // The load did not take the page from the trailer, so the values of BuildSheet are set again
    // by hand. Otherwise the second file would differ from the first in its last 24 bytes.
    design->settings->lotRect[1] = -1234.5f;
    design->settings->lotWidth = 850.0f;
    design->settings->lotDepth = 1100.0f;
    std::string again = dir.file("again.tld");
    ASSERT_EQ(SaveLayoutFile(again.c_str()), 1);
    EXPECT_EQ(testing_support::ReadFileBytes(again), first);
}

TEST_F(LayoutFilesTest, LayoutRecordsOfAnotherVersionOrDamagedAreReported)
{
    AddThreeFloors();
    struct Case { const char* name; Bytes bytes; };
    Builder newer;
    // Complete in form, with an end tag and a full 24 byte trailer, so the version number is all
    // that can be refused. Full design files do use 10800; layout records do not.
    newer.header(10800).be16(400).fill(24, 0);
    Builder cut;
    cut.header(10500);
    Object10500(cut, 1, -1, kSquare);
    // Takes the last 10 bytes off the object record, so the file ends before the record does and
    // has no end tag.
    cut.bytes.resize(cut.bytes.size() - 10);
    Builder noTrailer;
    // The trailer needs 24 bytes and gets 10, after an end tag that reads correctly.
    noTrailer.header(10500).be16(400).fill(10, 0);
    const Case cases[] = {
        { "newer version", newer.bytes },
        { "cut short", cut.bytes },
        { "trailer cut short", noTrailer.bytes },
        { "no header", Bytes{ 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A snapshot of the design, compared after the load, catches changes that a few counts
        // would miss. A refused file must leave no trace.
        DesignPicture before = DesignPicture::Take();
        std::vector<std::string> texts;
        {
            // The answerer presses OK on the box, which would otherwise hold up the test. It lives
            // in a block of its own, so the texts are copied out before it goes.
            testing_support::BoxAnswerer answerer(IDOK, kFormatCaption);
            EXPECT_EQ(LoadLayoutRecords(WriteFixture(c.bytes).c_str(), 1), 0);
            texts = answerer.Texts();
        }
        EXPECT_EQ(texts, std::vector<std::string>{ kDamagedDesignText });
        EXPECT_TRUE(DesignPicture::Take() == before);
    }
    EXPECT_EQ(LoadLayoutRecords(dir.file("missing.tld").c_str(), 1), 0);   // no message
}

TEST_F(LayoutFilesTest, TemplateCutInsideItsTrailerAddsNothing)
{
    // Every record of the template reads; only the page trailer is short.
    BuildSheet();
    std::string path = dir.file("sheet.tld");
    gTemplateMode = 1;
    ASSERT_EQ(SaveLayoutFile(path.c_str()), 1);
    Bytes whole = testing_support::ReadFileBytes(path);
    // The trailer is 24 bytes long, so cuts of 1, 10 and 23 all end inside it and leave the end
    // tag and the records whole. The reader therefore has to hold back what it has read until the
    // trailer is in.
    for (size_t cut : { (size_t)1, (size_t)10, (size_t)23 }) {
        SCOPED_TRACE(cut);
        Bytes shorter(whole.begin(), whole.end() - cut);
        DesignPicture before = DesignPicture::Take();
        std::vector<std::string> texts;
        {
            testing_support::BoxAnswerer answerer(IDOK, kFormatCaption);
            EXPECT_EQ(LoadLayoutRecords(WriteFixture(shorter).c_str(), 1), 0);
            texts = answerer.Texts();
        }
        EXPECT_EQ(texts, std::vector<std::string>{ kDamagedDesignText });
        EXPECT_TRUE(DesignPicture::Take() == before);
        EXPECT_EQ(Count(design->firstLayer->firstObject), 1);
        EXPECT_EQ(CountBoxes(), 2);
    }
    // The whole file still adds its sheet object and boxes.
    EXPECT_EQ(LoadLayoutRecords(path.c_str(), 1), 1);
    gTemplateMode = 0;
    EXPECT_EQ(Count(design->firstLayer->firstObject), 2);
    EXPECT_EQ(CountBoxes(), 4);
}

TEST_F(LayoutFilesTest, WritingOverALongerFileReplacesItWhole)
{
    BuildSheet();
    std::string fresh = dir.file("fresh.tld");
    ASSERT_EQ(SaveLayoutFile(fresh.c_str()), 1);
    std::string old = dir.file("old.tld");
    // The old content is longer than the new file and filled with a byte of its own. A save that
    // wrote over the start without cutting the file would leave a tail of 0xEE and fail the
    // comparison.
    ASSERT_TRUE(testing_support::WriteFileBytes(old, Bytes(20000, 0xEE)));
    ASSERT_EQ(SaveLayoutFile(old.c_str()), 1);
    EXPECT_EQ(testing_support::ReadFileBytes(old), testing_support::ReadFileBytes(fresh));
}

TEST_F(LayoutFilesTest, UnwritableTargetKeepsTheOldFileAndIsReported)
{
    BuildSheet();
    std::string readOnly = dir.file("locked.tld");
    const Bytes oldBytes(100, 0x11);
    ASSERT_TRUE(testing_support::WriteFileBytes(readOnly, oldBytes));
    ASSERT_TRUE(SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    std::string noFolder = dir.file("no such folder\\x.tld");

    // Both save functions share a signature, so one loop can try each of them against each target.
    // Only the expected text differs.
    struct Case { const char* name; uint8_t (*save)(const char*); const char* text; };
    const Case cases[] = {
        { "layout file", SaveLayoutFile, kSaveText },
        { "print file", SavePrintFile, kSavePrintText },
    };
    struct Target { std::string path; long reason; };
    // Writing to a read-only file gives a known system error. For the missing folder the test
    // accepts any reason.
    const Target targets[] = { { readOnly, ERROR_ACCESS_DENIED }, { noFolder, kAnyReason } };
    for (const Case& c : cases) {
        for (const Target& target : targets) {
            const std::string& path = target.path;
            SCOPED_TRACE(std::string(c.name) + " " + path);
            // Reset before each attempt, because the failed save before it left the flag at 1 and
            // the check below would pass without the save touching it.
            gFileWriteOpen = 0;
            std::vector<std::string> texts;
            {
                testing_support::BoxAnswerer answerer(IDOK, kSaveCaption);
                EXPECT_EQ(c.save(path.c_str()), 0);
                texts = answerer.Texts();
            }
            ExpectFileMessage(texts, c.text, path, target.reason);
            EXPECT_EQ(gFileWriteOpen, 1);
        }
    }
    // After both functions have failed, the 100 old bytes are still there: the target must not be
    // emptied before it is known that it can be written.
    EXPECT_EQ(testing_support::ReadFileBytes(readOnly), oldBytes);
    EXPECT_FALSE(testing_support::FileExists(noFolder));
    // Windows does not delete a read-only file, so the attribute is cleared to let the test folder
    // be removed.
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(LayoutFilesTest, SaveNeedsTheFrameAndADesign)
{
    BuildSheet();
    // Without the client window the save returns 0 before it creates a file. The pointer is put
    // back before the next case so that the missing design is then the one thing wrong.
    gMdiClient = nullptr;
    EXPECT_EQ(SaveLayoutFile(dir.file("a.tld").c_str()), 0);
    EXPECT_FALSE(testing_support::FileExists(dir.file("a.tld")));
    gMdiClient = window;
    gCurrentDesign = nullptr;
    EXPECT_EQ(SavePrintFile(dir.file("b.tmp").c_str()), 0);
    // Restored before the last check, since the rest of the fixture works on the current design.
    gCurrentDesign = design;
    EXPECT_FALSE(testing_support::FileExists(dir.file("b.tmp")));
}

// ---- the print hand-over file and full design files -----------------------------------

TEST_F(LayoutFilesTest, PrintFileHoldsSettingsFloorsAndBoxImagesAndReadsBackTheSame)
{
    BuildSheet();
    LayoutBox* spaceview = CreateLayoutBox(kLayoutBoxSpaceview, 1.0f, 6, nullptr);
    // The pixel data and its header are separate heap blocks owned by the box. The header's
    // biSizeImage has to agree with the 8 bytes allocated, as the file stores that size in front
    // of the pixels.
    spaceview->imageBits = (uint8_t*)malloc(8);
    memset(spaceview->imageBits, 0xC3, 8);
    spaceview->imageInfo = (BITMAPINFO*)calloc(1, sizeof(BITMAPINFO));
    spaceview->imageInfo->bmiHeader.biSizeImage = 8;
    std::string path = dir.file("PRINT.TMP");
    gPrintFileMode = 1;
    ASSERT_EQ(SavePrintFile(path.c_str()), 1);
    gPrintFileMode = 0;
    Bytes bytes = testing_support::ReadFileBytes(path);

    Builder start;
    // The expected opening: version 10800, the settings length and the settings as they lie in
    // memory, then tag 100 with the first floor's name in a 256 byte field.
    start.header(10800).be32(3650).raw(design->settings, 3650).be16(100).text("First Floor", 256);
    ASSERT_GT(bytes.size(), start.bytes.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + start.bytes.size()), start.bytes);
    Builder image;
    image.be32(8).fill(8, 0xC3);
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), image.bytes.begin(), image.bytes.end()),
              bytes.end());
    // 0x0190 is 400, the end tag. In a layout file 24 bytes of page data would follow it; here the
    // page travels in the settings block at the front.
    EXPECT_EQ(Bytes(bytes.end() - 2, bytes.end()), (Bytes{ 0x01, 0x90 }));   // no trailer

    // Without a 3D view box (whose image this reader never takes) the file
    // reads into a design that writes it again byte for byte.
    LayoutBox* last = gLayoutBoxes->next->next;
    last->prev->next = nullptr;
    free(last->imageBits);
    free(last->imageInfo);
    free(last);
    gPrintFileMode = 1;
    ASSERT_EQ(SavePrintFile(path.c_str()), 1);
    gPrintFileMode = 0;
    Bytes first = testing_support::ReadFileBytes(path);

    ReplaceDesign();
    // A floor that is not in the file. If the load kept it, the file written afterwards would no
    // longer equal the first.
    AddFloor("Old Floor");
    ASSERT_EQ(LoadLayoutFile(path.c_str()), 1);
    gPrintFileMode = 1;
    ASSERT_EQ(SavePrintFile(path.c_str()), 1);
    gPrintFileMode = 0;
    EXPECT_EQ(testing_support::ReadFileBytes(path), first);
}

// A wall dimension measures across the room to the facing wall. A read
// measures the floor's wall dimensions once, with every wall of the file in
// place, whatever the order of the walls in the file.
TEST_F(LayoutFilesTest, ALoadMeasuresWallDimensionsWithEveryWallRead)
{
    AddThreeFloors();
    FloorLayer* floor = design->firstLayer;
    design->workingFloor = floor;
    // Each wall is an open line of two points from x = 0 to x = 400 at the given z, so the two
    // walls run parallel with 120 between their lines.
    auto wall = [&](float z) {
        DesignObject* w = AddObject(floor, kKindWall, 0);
        w->closed = 0;
        w->lineWidth = 4.0f;
        w->dims[1] = 0.5f;
        for (float x : { 0.0f, 400.0f })
            AppendSegment(NewObjectSegment(1, 0, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0, w), w);
        return w;
    };
    // The measuring wall is made first so that it comes before the facing wall in the file. A load
    // that measured while reading this wall would not find the other one yet.
    DesignObject* own = wall(0.0f);
    wall(120.0f);
    DesignObject* d = CreateDesignObject(kKindTubShowerSpa, 1, 1, nullptr, nullptr, 1.0f, 6, 0,
                                         nullptr, nullptr, nullptr, own, floor, nullptr);
    ASSERT_NE(d, nullptr);
    d->subkind = kSubkindWallHungComponent;
    d->planMask = kPlanFloor;
    for (int i = 0; i < 3; i++)
        AppendSegment(NewObjectSegment(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, d), d);
    DoorWindowType* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
    record->kind = kSubkindWallHungComponent;
    // The record points into the segments of its own wall, and the dimension is hung below that
    // wall as its child, so the load has to rebuild both ties for the new objects.
    record->startSegment = own->firstSegment;
    record->endSegment = own->firstSegment->next;
    record->centreOffset = 100.0f;
    // A wrong value on purpose. If the load merely kept the stored number, 77 would come back in
    // place of the measured 120.
    record->height = 77.0f;
    d->kindData = record;
    own->firstChild = d;

    std::string path = dir.file("walls.dat");
    ASSERT_EQ(SavePrintFile(path.c_str()), 1);
    ReplaceDesign();
    ASSERT_EQ(LoadLayoutFile(path.c_str()), 1);
    FloorLayer* read = FindFloorLayer(kFirstFloorName);
    ASSERT_NE(read, nullptr);
    DesignObject* readWall = read->firstObject;
    ASSERT_NE(readWall, nullptr);
    ASSERT_EQ(readWall->kind, kKindWall);
    DesignObject* readDimension = readWall->firstChild;
    ASSERT_NE(readDimension, nullptr);
    ASSERT_NE(readDimension->kindData, nullptr);
    // The facing wall's near face lies 116 away, and half the own wall
    // (4) is added: the second wall, read after the first, was measured.
    EXPECT_NEAR(((DoorWindowType*)readDimension->kindData)->height, 120.0f, 0.01f);
}

class DesignFileReadTest : public LayoutFilesTest {
protected:
    // A full design file: settings block (the fixture's own, with the
    // layout colour 0, 192, 0 and camera mode 2), the three floors (the
    // first not editable) and a shape on the third floor.
    Bytes DesignFile(int32_t version = 10800, bool threeFloors = true) {
        // The settings are made on the heap, changed, copied into the file bytes and freed at
        // once. The values set here are ones the read test can recognise, or see replaced.
        DesignSettings* s = NewDesignSettings();
        s->layoutColor[0] = 0;
        s->layoutColor[1] = 192;
        s->layoutColor[2] = 0;
        s->cameraMode = 2;
        s->lotWidth = 640.0f;
        Builder b;
        b.header(version).be32(3650).raw(s, 3650);
        free(s);
        // Both flags are 0 here. The load turns the shown flag on again but leaves this floor not
        // editable, which is why the second floor becomes the working floor.
        b.floor("First Floor", 0, 0, 108.0f);
        // With false the file is still well formed but holds just the first floor, for the case
        // where needed floors are missing.
        if (threeFloors) {
            b.floor("Second Floor", 1, 1, 96.0f).floor("Third Floor", 1, 1, 96.0f);
            Object10500(b, 1, 0, kSquare, version);
        }
        b.be16(400);
        return b.bytes;
    }

    // Gives the design a floor, objects and a page width that no test file contains, so the tests
    // can tell a design that was replaced from one that was left alone.
    void BuildOldDesign() {
        FloorLayer* old = AddFloor("Old Floor");
        AddShape(old, 0, 0.0f);
        AddShape(old, -1, 5.0f);
        design->settings->lotWidth = 99.0f;
    }
};

TEST_F(DesignFileReadTest, DesignFileReplacesTheFloorsAndTakesItsSettings)
{
    BuildOldDesign();
    ASSERT_EQ(LoadLayoutFile(WriteFixture(DesignFile()).c_str()), 1);
    EXPECT_EQ(FindFloorLayer("Old Floor"), nullptr);
    FloorLayer* second = FindFloorLayer("Second Floor");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(FindFloorLayer("Third Floor"), nullptr);
    EXPECT_EQ(Count(FindFloorLayer("Third Floor")->firstObject), 1);
    EXPECT_EQ(design->firstLayer->shown, 1);                 // shown whatever the file held
    EXPECT_EQ(design->workingFloor, second);                 // first shown and editable
    EXPECT_EQ(design->viewLayer, nullptr);
    DesignSettings* s = design->settings;
    EXPECT_EQ(s->lotWidth, 640.0f);
    // Not every setting is taken as stored: the file says camera mode 2 and the load makes it 1.
    // In the same way the stored layout colour 0, 192, 0 becomes the three values checked below.
    EXPECT_EQ(s->cameraMode, 1);
    EXPECT_EQ(s->layoutColor[0], 24415);
    EXPECT_EQ(s->layoutColor[1], 36751);
    EXPECT_EQ(s->layoutColor[2], 12079);
}

TEST_F(DesignFileReadTest, DamagedDesignFileLeavesTheDesignAsItWas)
{
    BuildOldDesign();
    Bytes cut = DesignFile();
    cut.resize(cut.size() - 30);                 // inside the shape's record
    Bytes unknown = DesignFile();
    // Bytes 2 and 3 are the low half of the big-endian version: 0x2968 is 10600. It lies between
    // 10500 and 10800, so accepting a range of versions would be wrong.
    unknown[2] = 0x29;                           // version 10600
    unknown[3] = 0x68;
    Bytes full = DesignFile();
    // The header and the length take 10 bytes, so 990 of the 3650 settings bytes are left.
    Bytes shortSettings(full.begin(), full.begin() + 1000);
    // A well-formed file that lacks a floor the design needs, whether it
    // never had it or one byte of its name changed, must not cost the user
    // the design either.
    Bytes renamed = DesignFile();
    const char second[] = "Second Floor";
    auto at = std::search(renamed.begin(), renamed.end(), second, second + strlen(second));
    ASSERT_NE(at, renamed.end());
    // Index 7 is the F after "Second ". Floor names are matched with their case, so this floor
    // counts as missing.
    at[7] = 'f';                                 // "Second floor"
    struct Case { const char* name; Bytes bytes; };
    const Case cases[] = {
        { "records cut short", cut },
        { "unknown version", unknown },
        { "settings cut short", shortSettings },
        { "two floors missing", DesignFile(10800, false) },
        { "one floor name changed", renamed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignPicture before = DesignPicture::Take();
        std::vector<std::string> texts;
        {
            testing_support::BoxAnswerer answerer(IDOK, kFormatCaption);
            EXPECT_EQ(LoadLayoutFile(WriteFixture(c.bytes).c_str()), 0);
            texts = answerer.Texts();
        }
        EXPECT_EQ(texts, std::vector<std::string>{ kDamagedDesignText });
        EXPECT_TRUE(DesignPicture::Take() == before);
        EXPECT_NE(FindFloorLayer("Old Floor"), nullptr);
        EXPECT_EQ(FindFloorLayer("First Floor"), nullptr);
        // The settings stand ahead of the floors in the file, so they were read before most of
        // these faults came up. The old width shows that they are not applied until the whole file
        // has passed.
        EXPECT_EQ(design->settings->lotWidth, 99.0f);
    }
    EXPECT_EQ(LoadLayoutFile(dir.file("missing.dat").c_str()), 0);   // no message
}

TEST_F(DesignFileReadTest, OlderDesignFilesTakeTheirSettingsSize)
{
    // A 10500 design holds the 1798 settings bytes of its version.
    DesignSettings* s = NewDesignSettings();
    s->lotWidth = 321.0f;
    Builder b;
    // The block is simply the first 1798 bytes of today's settings. The page width lies within
    // them, so it can be checked after the load.
    b.header(10500).be32(1798).raw(s, 1798);
    free(s);
    b.floor("First Floor", 1, 1, 96.0f).floor("Second Floor", 1, 1, 96.0f)
        .floor("Third Floor", 1, 1, 96.0f).be16(400);
    ASSERT_EQ(LoadLayoutFile(WriteFixture(b.bytes).c_str()), 1);
    EXPECT_EQ(design->settings->lotWidth, 321.0f);
    // All three floors have both flags set here, so the first one is chosen as working floor,
    // unlike in the file that DesignFile builds.
    EXPECT_EQ(design->workingFloor, design->firstLayer);
}

TEST(TopographyFileName, OnlyAPlainNameBesideTheDesignIsTaken)
{
    struct Case { const char* design; const char* name; int ok; const char* path; };
    // The name replaces what follows the last backslash, slash or colon of the design's path, and
    // a path with none gives the bare name. An empty name is accepted and gives an empty path.
    // Separators, colons, control characters and two dots in a row are refused, even inside a name
    // such as "hill..ttp".
    const Case cases[] = {
        { "C:\\plans\\house.dat", "hill.ttp", 1, "C:\\plans\\hill.ttp" },
        { "C:/plans/house.dat", "hill.ttp", 1, "C:/plans/hill.ttp" },
        { "house.dat", "hill.ttp", 1, "hill.ttp" },
        { "C:house.dat", "hill.ttp", 1, "C:hill.ttp" },
        { "C:\\plans\\house.dat", "", 1, "" },
        { "C:\\plans\\house.dat", "..\\secret.ttp", 0, "" },
        { "C:\\plans\\house.dat", "sub\\hill.ttp", 0, "" },
        { "C:\\plans\\house.dat", "sub/hill.ttp", 0, "" },
        { "C:\\plans\\house.dat", "C:hill.ttp", 0, "" },
        { "C:\\plans\\house.dat", "\\\\server\\share\\hill.ttp", 0, "" },
        { "C:\\plans\\house.dat", "..", 0, "" },
        { "C:\\plans\\house.dat", ".", 0, "" },
        { "C:\\plans\\house.dat", "hill..ttp", 0, "" },
        { "C:\\plans\\house.dat", "hi\tll.ttp", 0, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand, so the comparison also shows that a refused name empties the buffer
        // instead of leaving the old path in it.
        char path[MAX_PATH] = "stale";
        EXPECT_EQ(BuildTopographyPath(c.design, c.name, path, sizeof path), c.ok);
        EXPECT_STREQ(path, c.path);
    }
    // A name that does not fit is refused.
    std::string longName(MAX_PATH, 'a');
    // The name alone has MAX_PATH characters, so with the folder and the terminator it cannot fit.
    // It is refused whole, not shortened.
    char path[MAX_PATH] = "stale";
    EXPECT_EQ(BuildTopographyPath("C:\\plans\\house.dat", longName.c_str(), path, sizeof path), 0);
    EXPECT_STREQ(path, "");
}

TEST_F(DesignFileReadTest, UnterminatedTopographyNameIsReadSafely)
{
    DesignSettings* s = NewDesignSettings();
    // Fills the field to its last byte and leaves no terminating zero, as a damaged file might.
    memset(s->topographyFile, 'T', sizeof s->topographyFile);
    Builder b;
    b.header(10800).be32(3650).raw(s, 3650);
    free(s);
    b.floor("First Floor", 1, 1, 96.0f).floor("Second Floor", 1, 1, 96.0f)
        .floor("Third Floor", 1, 1, 96.0f).be16(400);
    ASSERT_EQ(LoadLayoutFile(WriteFixture(b.bytes).c_str()), 1);
    // The load ends the name within its field, so the last character gives way to the zero. The
    // settings were freed above, but sizeof uses only the type and does not read them.
    EXPECT_EQ(strlen(design->settings->topographyFile), sizeof s->topographyFile - 1);
}

// ---- symbol libraries -----------------------------------------------------------------

class SymbolLibraryTest : public LayoutFilesTest {
protected:
    void SetUp() override {
        LayoutFilesTest::SetUp();
        AddThreeFloors();
        // CreateDirectoryA makes one level at a time, so the outer folder has to come first.
        CreateDirectoryA(dir.file("OBJECTS").c_str(), nullptr);
        CreateDirectoryA(dir.file("OBJECTS\\SYMBOL2D").c_str(), nullptr);
    }

    void WriteSymbol(const char* name, const Bytes& bytes) {
        // A failed ASSERT in a helper leaves the helper, not the test that called it; the test is
        // marked as failed and goes on.
        ASSERT_TRUE(testing_support::WriteFileBytes(dir.file(std::string("OBJECTS\\SYMBOL2D\\") + name),
                                                    bytes));
    }

    static DesignObject* Node(int16_t kind) {
        // Gives the first node of the kind, or null when the library has none, so the tests check
        // the result before they look at a node's parts in detail.
        for (DesignObject* n = gSymbols2D; n; n = n->next)
            if (n->kind == kind) return n;
        return nullptr;
    }

    static void PartBox(DesignObject* node, float* box) {
        // Starts from an empty box that each part then extends, so the result spans all the parts
        // of the node.
        SetEmptyBox3D(box);
        for (DesignObject* p = node->firstChild; p; p = p->next) MeasureObject3D(p, 0, box, 0);
    }
};

TEST_F(SymbolLibraryTest, PartsTakeTheKindOfTheirNodeAndAreCentred)
{
    Builder single = SkippedSettingsFile(10500);
    Object10500(single, 1, 0, kSquare);
    single.be16(400);
    WriteSymbol("SWSINGL2D.TTM", single.bytes);
    Builder floorOutlet = SkippedSettingsFile(10500);
    // A floor record may stand before the parts. It has to be read past without adding a floor,
    // while the first file shows that the record may also be absent.
    floorOutlet.floor("Skipped", 1, 1, 96.0f);
    Object10500(floorOutlet, 8, 0, kSquare);
    floorOutlet.be16(400);
    WriteSymbol("RECFLR2D.TTM", floorOutlet.bytes);

    LoadSymbolLibrary2D();
    int nodes = 0;
    for (DesignObject* n = gSymbols2D; n; n = n->next) nodes++;
    // The library has its full set of nodes although just two symbol files exist; a node whose
    // file is missing simply has no parts.
    EXPECT_EQ(nodes, 44);
    EXPECT_EQ(gSymbols2D->kind, 55);
    EXPECT_EQ(Count(design->workingFloor->firstObject), 0);   // nothing joins the design

    DesignObject* sw = Node(73);
    ASSERT_NE(sw, nullptr);
    ASSERT_EQ(Count(sw->firstChild), 1);
    DesignObject* part = sw->firstChild;
    // The object was written as kind 1 and takes 73 from its node. It belongs to that node and to
    // no floor.
    EXPECT_EQ(part->kind, 73);
    EXPECT_EQ(part->owner, sw);
    EXPECT_EQ(part->floor, nullptr);
    float box[6];
    PartBox(sw, box);
    // The square ran from 10 to 30 in x and from 20 to 60 in z. Centring its width gives -10 to
    // 10; in depth this symbol is moved to start at 0, giving 0 to 40.
    EXPECT_NEAR(box[kWorldMinX], -10.0f, 1e-4);
    EXPECT_NEAR(box[kWorldMaxX], 10.0f, 1e-4);
    EXPECT_NEAR(box[kWorldMinZ], 0.0f, 1e-4);
    EXPECT_NEAR(box[kWorldMaxZ], 40.0f, 1e-4);

    DesignObject* outlet = Node(68);
    ASSERT_NE(outlet, nullptr);
    ASSERT_EQ(Count(outlet->firstChild), 1);
    PartBox(outlet, box);
    EXPECT_NEAR(box[kWorldMinZ], -20.0f, 1e-4);               // centred in depth too
    EXPECT_NEAR(box[kWorldMaxZ], 20.0f, 1e-4);
    EXPECT_EQ(Count(Node(55)->firstChild), 0);                // no file: no parts
}

TEST_F(SymbolLibraryTest, PartsThatCarryDataOfTheirOwnAreDroppedAndGroupsFlattened)
{
    Builder b = SkippedSettingsFile(10500);
    // A text: its text and font follow the segment list.
    b.be16(200);
    b.object10500(kKindText, 0);
    // The reader has to consume these bytes even though it drops the text. Otherwise it would look
    // for the next tag inside them and never reach the group.
    b.be32(3).raw("abc", 3).fill(sizeof(LOGFONTA), 0);
    // A group with one member.
    Object10500(b, kKindGroup, 0, {});
    // Tags 202 and 203 enclose the members of the group.
    b.be16(202);
    Object10500(b, 1, 0, kSquare);
    b.be16(203).be16(400);
    WriteSymbol("SWSINGL2D.TTM", b.bytes);
    LoadSymbolLibrary2D();
    DesignObject* sw = Node(73);
    ASSERT_NE(sw, nullptr);
    // The square is the one part left, with its four segments and no children: the text is gone,
    // and the group gave up its member and vanished.
    ASSERT_EQ(Count(sw->firstChild), 1);
    EXPECT_EQ(sw->firstChild->segmentCount, 4);
    EXPECT_EQ(sw->firstChild->firstChild, nullptr);
}

TEST_F(SymbolLibraryTest, DamagedOrNewerSymbolFilesAreReportedAndGiveNoParts)
{
    Builder cut = SkippedSettingsFile(10500);
    Object10500(cut, 1, 0, kSquare);
    Object10500(cut, 1, 0, kSquare);
    // The first object is whole and the second ends 20 bytes short. The node still gets no parts,
    // so the good object is thrown away with the damaged one.
    cut.bytes.resize(cut.bytes.size() - 20);
    WriteSymbol("RECGFI2D.TTM", cut.bytes);
    Builder newer;
    newer.header(10700).be32(0).be16(400);
    WriteSymbol("RECSW2D.TTM", newer.bytes);
    std::vector<std::string> texts;
    {
        testing_support::BoxAnswerer answerer(IDOK, kFormatCaption);
        LoadSymbolLibrary2D();
        texts = answerer.Texts();
    }
    const std::string text =
        "A symbol file has been damaged, or was created by a more recent version of Talvo! "
        "Domicad.";
    // One message for each bad file: the first failure does not stop the loader from going on to
    // the others.
    EXPECT_EQ(texts, (std::vector<std::string>{ text, text }));
    ASSERT_NE(Node(65), nullptr);
    EXPECT_EQ(Node(65)->firstChild, nullptr);
    EXPECT_EQ(Node(66)->firstChild, nullptr);
}

TEST(SymbolParts, GroupsStayOutOfTheComponentsParts)
{
    // Plain zeroed objects on the stack are enough, since the function just links what it is
    // given. Nothing here is freed.
    DesignObject component = {};
    DesignObject group = {};
    group.kind = kKindGroup;
    DesignObject a = {}, b = {};
    a.kind = b.kind = 1;
    // The group is returned like a part, so the caller gets a result either way, but it is not
    // linked into the list.
    EXPECT_EQ(AppendSymbolPart(&group, &component), &group);
    EXPECT_EQ(component.firstPart, nullptr);
    EXPECT_EQ(AppendSymbolPart(&a, &component), &a);
    EXPECT_EQ(AppendSymbolPart(&b, &component), &b);
    // Parts are added at the end: a stays first, and the links between a and b are set in both
    // directions.
    EXPECT_EQ(component.firstPart, &a);
    EXPECT_EQ(a.next, &b);
    EXPECT_EQ(b.prev, &a);
    EXPECT_EQ(b.next, nullptr);
}

// ---- design templates ---------------------------------------------------------------------

class TemplateFileTest : public LayoutFilesTest {
protected:
    void SetUp() override {
        LayoutFilesTest::SetUp();
        AddThreeFloors();
        // Template pathways take their width and material from the pathway tool, so it gets values
        // that a default would not produce by chance.
        gPathwayToolWidth = 7.5f;
        gPathwayToolMaterial = 321;
    }
    void TearDown() override {
        // The tool settings are globals that outlive the design, so they are set back for the
        // tests that follow.
        gPathwayToolWidth = 0.0f;
        gPathwayToolMaterial = 0;
        LayoutFilesTest::TearDown();
    }
};

TEST_F(TemplateFileTest, TemplateObjectsAreFittedToTheDesign)
{
    Builder b = SkippedSettingsFile(10500);
    b.floor("Skipped", 1, 1, 50.0f);
    // One object for each rule: a wall, a pathway, a roof piece that is dropped, and a group whose
    // member must stay inside it.
    Object10500(b, kKindWall, 0, { { 0, 0 }, { 100, 0 } });
    Object10500(b, kKindPathway, 0, { { 0, 0 }, { 0, 100 } });
    Object10500(b, kKindRoofPiece, 0, { { 0, 0 } });
    Object10500(b, kKindGroup, 0, {});
    b.be16(202);
    Object10500(b, 1, 0, kSquare);
    b.be16(203).be16(400);
    ASSERT_EQ(ReadTemplateFile(WriteFixture(b.bytes).c_str()), 1);

    FloorLayer* floor = design->workingFloor;
    ASSERT_EQ(Count(floor->firstObject), 3);                  // the roof piece never arrives
    DesignObject* wall = floor->firstObject;
    ASSERT_EQ(wall->kind, kKindWall);
    EXPECT_EQ(wall->lineWidth, 4.0f);                         // the settings' wall thickness
    EXPECT_EQ(wall->material, 1700);
    EXPECT_EQ(wall->material2, 0);
    EXPECT_EQ(wall->color2[0], 0xFFFF);
    // The height comes from the floor of the design that receives the wall, not from the floor
    // record in the template, which is skipped.
    EXPECT_EQ(wall->rotation, floor->height);
    EXPECT_EQ(wall->dims[0], 16.0f);
    // The objects arrive selected.
    EXPECT_TRUE(IsAnySegmentSelected(wall));
    DesignObject* path = wall->next;
    ASSERT_EQ(path->kind, kKindPathway);
    EXPECT_EQ(path->lineWidth, 7.5f);
    // The tool's material reaches both segments of the pathway, and both material fields are
    // sampled, one on each segment.
    EXPECT_EQ(path->firstSegment->materialA, 321);
    EXPECT_EQ(path->firstSegment->next->materialB, 321);
    DesignObject* group = path->next;
    ASSERT_EQ(group->kind, kKindGroup);
    // Unlike in a symbol library, a group in a template keeps its form, with the square as its
    // child.
    ASSERT_EQ(Count(group->firstChild), 1);
    EXPECT_EQ(group->firstChild->owner, group);
}

TEST_F(TemplateFileTest, DamagedOrNewerTemplatesAreReported)
{
    // The first object is whole; the file ends inside the second.
    Builder cut = SkippedSettingsFile(10500);
    Object10500(cut, 1, 0, kSquare);
    Object10500(cut, 1, 0, kSquare);
    cut.bytes.resize(cut.bytes.size() - 12);
    Builder newer;
    // The settings block has the size that belongs to version 10800 and the end tag is in place,
    // so nothing but the version is at fault. A full design file may have this version; a template
    // may not.
    newer.header(10800).be32(3650).fill(3650, 0).be16(400);
    const std::string text =
        "This template file has been damaged, or was created by a more recent version of Talvo! "
        "Domicad.";
    for (const Bytes& bytes : { cut.bytes, newer.bytes }) {
        std::vector<std::string> texts;
        {
            testing_support::BoxAnswerer answerer(IDOK, kFormatCaption);
            EXPECT_EQ(ReadTemplateFile(WriteFixture(bytes).c_str()), 0);
            texts = answerer.Texts();
        }
        EXPECT_EQ(texts, std::vector<std::string>{ text });
    }
    // A damaged template adds nothing, not even the objects before the damage.
    EXPECT_EQ(Count(design->workingFloor->firstObject), 0);
    EXPECT_EQ(ReadTemplateFile(dir.file("missing.tmp").c_str()), 0);
}

}  // namespace
