// The hand-over file as the print manager reads it: 3D image boxes carry
// their images, floors keep their shown flag, the colours are the file's.
// The file comes from another program: an image block is kept only when
// its header describes what its bits hold, and reading stays in step.
#include <gtest/gtest.h>

#include "app/app.h"
#include "dialogs/dialogs.h"
#include "files/files.h"
#include "layout/layout.h"
#include "model/model.h"
#include "printmgr/printmgr.h"
#include "support/design_fixture.h"
#include "support/message_box_catcher.h"
#include "support/testing.h"
#include "view3d/view3d.h"

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

const uint16_t kFileForeground[3] = { 10 * 257, 20 * 257, 30 * 257 };

// A 24-bit image of the size in one colour (blue, green, red bytes), rows
// padded to 4 bytes, as the 3D view's capture leaves it in a box.
void GiveImage(LayoutBox* box, int width, int height, uint8_t blue, uint8_t green, uint8_t red)
{
    const int row = (width * 3 + 3) & ~3;
    const size_t size = (size_t)row * (height < 0 ? -height : height);
    box->imageBits = (uint8_t*)calloc(size, 1);
    for (int y = 0; y < (height < 0 ? -height : height); y++) {
        for (int x = 0; x < width; x++) {
            uint8_t* p = box->imageBits + (size_t)y * row + x * 3;
            p[0] = blue;
            p[1] = green;
            p[2] = red;
        }
    }
    box->imageInfo = (BITMAPINFO*)calloc(1, sizeof(BITMAPINFO));
    BITMAPINFOHEADER& h = box->imageInfo->bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = BI_RGB;
    h.biSizeImage = (DWORD)size;
    h.biXPelsPerMeter = h.biYPelsPerMeter = 2952;
}

class HandOverReadingTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        ASSERT_NO_FATAL_FAILURE(MakePlanWindow());
        savedBoxes_ = gLayoutBoxes;
        gLayoutBoxes = nullptr;
        savedDirectory_ = gAppDirectory;
        gAppDirectory = strdup(dir_.path().c_str());
    }
    void TearDown() override
    {
        EndMemoryRead();
        FreeStreamBuffer();
        gPrintFileMode = 0;
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = savedBoxes_;
        free(gAppDirectory);
        gAppDirectory = savedDirectory_;
        // A load replaced the settings record.
        settings_ = design_->settings;
        DropDesign();
    }

    // The box's record as the hand-over file carries it: tag, kind, body.
    static Bytes Record(LayoutBox* box)
    {
        gPrintFileMode = 1;
        BeginMemoryWrite();
        WriteLayoutBoxRecord(box);
        EndMemoryWrite();
        gPrintFileMode = 0;
        Bytes bytes(gDesignStream.memoryBuffer, gDesignStream.memoryBuffer + gDesignStream.memorySize);
        FreeStreamBuffer();
        return bytes;
    }

    // Reads the body of a record (after its tag and kind) of the kind into
    // a new box; the box and the reader's result.
    struct Read {
        LayoutBox* box;
        int result;
        int32_t offset;   // where the reading stopped
    };
    static Read ReadBody(int16_t kind, const Bytes& bytes)
    {
        BeginMemoryWrite();
        WriteStreamBytes(bytes.data(), (int32_t)bytes.size());
        EndMemoryWrite();
        BeginMemoryRead();
        LayoutBox* box = (LayoutBox*)calloc(1, sizeof(LayoutBox));
        box->kind = kind;
        int result = ReadLayoutBoxRecord(box);
        Read read = { box, result, gDesignStream.memoryOffset };
        EndMemoryRead();
        FreeStreamBuffer();
        return read;
    }

    static Bytes Body(const Bytes& record) { return Bytes(record.begin() + 4, record.end()); }

    LayoutBox* savedBoxes_ = nullptr;
    char* savedDirectory_ = nullptr;
    testing_support::TempDir dir_;
};

// The image block: the length, the bits, the 40-byte header, the 4 filler
// bytes, then the box's 3D-view-open flag; rows are padded to 4 bytes. Boxes
// of the other kinds carry no block at all.
TEST_F(HandOverReadingTest, ImageBlocksFollowTheSelectionFlagsOfThreeDImageBoxes)
{
    LayoutBox plain = {};
    plain.kind = kLayoutBoxPlanView;
    plain.viewOrbitDistance = 7.5f;
    const size_t base = Record(&plain).size();
    const size_t flagsEnd = 4 + 3 + 2 + 1 + kLayoutImagePathBytes + 1 + 4 + 2 + 6 + 4 + 2 + 16 + 6;

    struct Case {
        int16_t kind;
        int width, height;
        int32_t length;   // -1: no block
    } cases[] = {
        { kLayoutBoxPlanView, 0, 0, -1 },
        { kLayoutBoxBitmap, 0, 0, -1 },
        { kLayoutBoxSpaceview, 0, 0, 0 },
        { kLayoutBoxSpaceview, 300, 200, 180000 },
        { kLayoutBoxSpaceview, 301, 2, 904 * 2 },
        { kLayoutBoxSpaceview, 5, -3, 16 * 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.width));
        LayoutBox box = {};
        box.kind = c.kind;
        box.spaceviewOpen = 1;
        box.viewOrbitDistance = 7.5f;
        if (c.width) GiveImage(&box, c.width, c.height, 1, 2, 3);
        Bytes record = Record(&box);
        const size_t block = c.length < 0 ? 0 : 4 + (c.length ? c.length + 44 : 0);
        ASSERT_EQ(record.size(), base + block);
        if (c.length >= 0) {
            const uint8_t* p = &record[flagsEnd];
            EXPECT_EQ((int32_t)(p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]), c.length);
            if (c.length) {
                BITMAPINFOHEADER header;
                memcpy(&header, p + 4 + c.length, sizeof header);
                EXPECT_EQ(header.biWidth, c.width);
                EXPECT_EQ(header.biSizeImage, (DWORD)c.length);
            }
            // The 3D-view-open flag comes right after the block.
            EXPECT_EQ(record[flagsEnd + block], 1);
        }

        Read read = ReadBody(c.kind, Body(record));
        EXPECT_EQ(read.result, 1);
        EXPECT_EQ(read.offset, (int32_t)(record.size() - 4));
        EXPECT_EQ(read.box->spaceviewOpen, 1);
        EXPECT_EQ(read.box->viewOrbitDistance, 7.5f);
        if (c.length > 0) {
            ASSERT_NE(read.box->imageBits, nullptr);
            ASSERT_NE(read.box->imageInfo, nullptr);
            EXPECT_EQ(memcmp(read.box->imageBits, box.imageBits, c.length), 0);
            EXPECT_EQ(memcmp(&read.box->imageInfo->bmiHeader, &box.imageInfo->bmiHeader,
                             sizeof(BITMAPINFOHEADER)),
                      0);
        } else {
            EXPECT_EQ(read.box->imageBits, nullptr);
            EXPECT_EQ(read.box->imageInfo, nullptr);
        }
        FreeLayoutBoxes(read.box);
        free(box.imageBits);
        free(box.imageInfo);
    }
}

// A header that does not describe an uncompressed 24-bit picture whose rows
// fit the bits: the box goes without its image, the whole block is passed
// over and the fields after it are read in their places.
TEST_F(HandOverReadingTest, AnImageWhoseHeaderDoesNotFitItsBitsIsDropped)
{
    struct Case {
        const char* what;
        void (*spoil)(BITMAPINFOHEADER*);
    } cases[] = {
        { "header size", [](BITMAPINFOHEADER* h) { h->biSize = 124; } },
        { "planes", [](BITMAPINFOHEADER* h) { h->biPlanes = 2; } },
        { "bits per pixel", [](BITMAPINFOHEADER* h) { h->biBitCount = 32; } },
        { "compression", [](BITMAPINFOHEADER* h) { h->biCompression = BI_RLE8; } },
        { "no width", [](BITMAPINFOHEADER* h) { h->biWidth = 0; } },
        { "negative width", [](BITMAPINFOHEADER* h) { h->biWidth = -4; } },
        { "no height", [](BITMAPINFOHEADER* h) { h->biHeight = 0; } },
        { "one row too many", [](BITMAPINFOHEADER* h) { h->biHeight = 7; } },
        { "rows too wide", [](BITMAPINFOHEADER* h) { h->biWidth = 7; } },
        { "height the lowest int", [](BITMAPINFOHEADER* h) { h->biHeight = INT32_MIN; } },
        { "width beyond 32 bits of bytes",
          [](BITMAPINFOHEADER* h) { h->biWidth = INT32_MAX; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutBox box = {};
        box.kind = kLayoutBoxSpaceview;
        box.spaceviewOpen = 1;
        box.viewOrbitDistance = 7.5f;
        GiveImage(&box, 5, 6, 9, 9, 9);   // rows of 16 bytes
        c.spoil(&box.imageInfo->bmiHeader);
        Bytes record = Record(&box);
        Read read = ReadBody(kLayoutBoxSpaceview, Body(record));
        EXPECT_EQ(read.result, 1);
        EXPECT_EQ(read.offset, (int32_t)(record.size() - 4));
        EXPECT_EQ(read.box->imageBits, nullptr);
        EXPECT_EQ(read.box->imageInfo, nullptr);
        EXPECT_EQ(read.box->spaceviewOpen, 1);
        EXPECT_EQ(read.box->viewOrbitDistance, 7.5f);
        FreeLayoutBoxes(read.box);
        free(box.imageBits);
        free(box.imageInfo);
    }
}

// A record cut anywhere, or an image block mutated at random in its length,
// its header or its bits, is read without a read past the data: the reader
// either fails (the data is damaged) or keeps an image whose header fits
// the bits it holds.
TEST_F(HandOverReadingTest, CutAndMutatedImageBlocksAreReadSafely)
{
    LayoutBox box = {};
    box.kind = kLayoutBoxSpaceview;
    GiveImage(&box, 4, 3, 50, 60, 70);
    const Bytes body = Body(Record(&box));
    const size_t flagsEnd = 3 + 2 + 1 + kLayoutImagePathBytes + 1 + 4 + 2 + 6 + 4 + 2 + 16 + 6;
    const size_t blockEnd = flagsEnd + 4 + 36 + 44;

    for (size_t cut = 0; cut < body.size(); cut++) {
        Read read = ReadBody(kLayoutBoxSpaceview, Bytes(body.begin(), body.begin() + cut));
        EXPECT_EQ(read.result, 0) << cut;
        EXPECT_LE(read.offset, (int32_t)cut);
        FreeLayoutBoxes(read.box);
    }

    std::mt19937 random(20240601);
    int kept = 0;
    for (int round = 0; round < 3000; round++) {
        Bytes mutated = body;
        const int changes = 1 + (int)(random() % 4);
        for (int i = 0; i < changes; i++) {
            // The length's bytes and the header are hit most often.
            size_t at = random() % 3 == 0 ? flagsEnd + random() % 4
                                           : flagsEnd + 4 + random() % (blockEnd - flagsEnd - 4);
            mutated[at] = (uint8_t)random();
        }
        Read read = ReadBody(kLayoutBoxSpaceview, mutated);
        ASSERT_LE(read.offset, (int32_t)mutated.size());
        if (read.box->imageInfo) {
            kept++;
            const BITMAPINFOHEADER& h = read.box->imageInfo->bmiHeader;
            ASSERT_NE(read.box->imageBits, nullptr);
            EXPECT_EQ(h.biSize, 40u);
            EXPECT_EQ(h.biPlanes, 1);
            EXPECT_EQ(h.biBitCount, 24);
            EXPECT_EQ(h.biCompression, (DWORD)BI_RGB);
            ASSERT_GT(h.biWidth, 0);
            ASSERT_NE(h.biHeight, 0);
            const int64_t rows = h.biHeight < 0 ? -(int64_t)h.biHeight : h.biHeight;
            EXPECT_LE((((int64_t)h.biWidth * 3 + 3) & ~3) * rows, (int64_t)h.biSizeImage);
            EXPECT_EQ(h.biClrUsed, 0u);
        }
        FreeLayoutBoxes(read.box);
    }
    // Mutations of the bits alone leave the image as it was.
    EXPECT_GT(kept, 0);
    free(box.imageBits);
    free(box.imageInfo);
}

// The whole hand-over file, written by the layout program's writer: the 3D
// image box has its image, a floor hidden in the layout program stays
// hidden, and the sheet keeps the colours and the camera mode it was handed,
// whatever the preferences file says.
TEST_F(HandOverReadingTest, TheHandOverFileKeepsItsImagesFloorsAndColours)
{
    AddFloor(kFirstFloorName);
    AddFloor(kSecondFloorName, 0, 0);
    AddFloor(kThirdFloorName);
    design_->workingFloor = design_->firstLayer;
    memcpy(settings_->foregroundColor, kFileForeground, sizeof kFileForeground);
    settings_->cameraMode = 2;
    const float rect[4] = { -100.0f, -200.0f, 100.0f, 200.0f };
    LayoutBox* image = CreateLayoutBox(kLayoutBoxSpaceview, 1.0f, 6, rect);
    ASSERT_NE(image, nullptr);
    GiveImage(image, 16, 8, 0, 0, 255);
    ASSERT_NE(CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 6, rect), nullptr);

    const std::string file = dir_.file("PRINT.TMP");
    gPrintFileMode = 1;
    ASSERT_EQ(SavePrintFile(file.c_str()), 1);
    gPrintFileMode = 0;
    FreeLayoutBoxes(gLayoutBoxes);
    gLayoutBoxes = nullptr;
    // The design the print manager opens: new settings, its own floors.
    SetDefaultDesignSettings(settings_);
    const std::string prefs = dir_.file("T!PREFS.INI");
    WritePrivateProfileStringA("ForegroundColor", "Red", "200", prefs.c_str());
    WritePrivateProfileStringA("ForegroundColor", "Green", "200", prefs.c_str());
    WritePrivateProfileStringA("ForegroundColor", "Blue", "200", prefs.c_str());

    testing_support::MessageBoxCatcher boxes;
    ASSERT_EQ(LoadLayoutFile(file.c_str()), 1);
    settings_ = design_->settings;
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(memcmp(settings_->foregroundColor, kFileForeground, sizeof kFileForeground), 0);
    EXPECT_EQ(settings_->cameraMode, 2);
    FloorLayer* second = FindFloorLayer(kSecondFloorName);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->shown, 0);
    EXPECT_NE(design_->workingFloor, second);
    ASSERT_NE(gLayoutBoxes, nullptr);
    EXPECT_EQ(gLayoutBoxes->kind, kLayoutBoxSpaceview);
    ASSERT_NE(gLayoutBoxes->imageBits, nullptr);
    EXPECT_EQ(gLayoutBoxes->imageInfo->bmiHeader.biWidth, 16);
    EXPECT_EQ(gLayoutBoxes->imageBits[2], 255);
    ASSERT_NE(gLayoutBoxes->next, nullptr);
    EXPECT_EQ(gLayoutBoxes->next->imageBits, nullptr);
}

// The print manager keeps the lot it was handed: only the view centre is
// kept inside it, whether or not a paper size was applied.
TEST_F(HandOverReadingTest, TheLotStaysAsHandedOverAndOnlyTheViewCentreIsClamped)
{
    const float lot[4] = { -6000.0f, -4356.0f, 6000.0f, 4356.0f };
    memcpy(settings_->lotRect, lot, sizeof lot);
    settings_->lotWidth = 10.0f;
    settings_->lotDepth = 10.0f;
    for (uint8_t known : { 0, 1 }) {
        gPaperSizeKnown = known;
        settings_->viewReference[0] = 5000.0f;
        settings_->viewReference[1] = 77.0f;
        settings_->viewReference[2] = -7000.0f;
        ClampToLotBounds(settings_);
        EXPECT_EQ(settings_->viewReference[0], 4356.0f);
        EXPECT_EQ(settings_->viewReference[1], 77.0f);
        EXPECT_EQ(settings_->viewReference[2], -6000.0f);
        EXPECT_EQ(memcmp(settings_->lotRect, lot, sizeof lot), 0);
    }
    gPaperSizeKnown = 0;
    ClampToLotBounds(nullptr);
}

}  // namespace
