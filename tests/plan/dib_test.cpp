// BMP picture files built byte by byte: what is read, what is refused, and
// the pixels painted at size, at a position and stretched.
#include "plan/plan_fixture.h"

#include "app/app.h"

#include "support/gui.h"
#include "support/testing.h"

#include <cmath>
#include <cstring>

#include <string>
#include <vector>

using namespace plan_testing;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {

// Describes a picture file field by field. Nothing checks that the fields agree, so a test can
// state a size, count or type that the bytes behind it don't bear out. The defaults make a 2 x 2
// true-colour picture.
struct BmpSpec {
    int32_t width = 2;
    int32_t height = 2;
    uint16_t bits = 24;
    uint32_t compression = BI_RGB;
    // Goes into the header as it stands, whatever the length of `table`: a file may carry 256
    // entries and still state 0.
    uint32_t colorsUsed = 0;
    uint32_t headerSize = 40;
    int32_t imageSizeField = -1;      // -1: the true size
    const char* type = "BM";
    std::vector<uint32_t> table;      // 0x00RRGGBB entries
    std::vector<uint8_t> pixels;      // rows as stored, padded by the builder
    bool zeroBitsOffset = false;
    // Must not exceed the length of the built file, since the subtraction in BuildBmp is unsigned.
    size_t cut = 0;                   // bytes cut from the end
    bool headerOnly = false;          // no colour table and no pixels
};

// Low byte first, the order BMP files use, so the result doesn't depend on how the machine stores
// integers.
void Put16(std::vector<uint8_t>& b, uint16_t v)
{
    b.push_back(v & 0xFF);
    b.push_back(v >> 8);
}

void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; i++) b.push_back((v >> (8 * i)) & 0xFF);
}

// Bytes per stored row, rounded up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 +
// 31) / 32 = 3 words, 12 bytes. A width of -2 wraps to a row of about half a gigabyte, so a spec
// with a negative width has to set headerOnly.
uint32_t Stride(const BmpSpec& s)
{
    return ((s.bits * (uint32_t)s.width + 31) / 32) * 4;
}

// The rows of `pixels` (unpadded, bytes per row = bits * width / 8
// rounded up) padded to whole 32-bit words.
std::vector<uint8_t> PaddedRows(const BmpSpec& s)
{
    uint32_t rowBytes = (s.bits * (uint32_t)s.width + 7) / 8;
    // A negative height marks a top-down picture in a BMP; its magnitude is still the number of
    // rows.
    uint32_t rows = (uint32_t)(s.height < 0 ? -s.height : s.height);
    std::vector<uint8_t> out;
    for (uint32_t r = 0; r < rows; r++) {
        for (uint32_t i = 0; i < Stride(s); i++) {
            size_t at = (size_t)r * rowBytes + i;
            // The first test keeps the next row's bytes out of this row's padding; the second
            // fills up with zeros when the spec gives too few pixels.
            out.push_back(i < rowBytes && at < s.pixels.size() ? s.pixels[at] : 0);
        }
    }
    return out;
}

// Lays out the 14-byte file header, the info header, the table and the rows, in that order. The
// rows are made first because the size fields written ahead of them need their length.
std::vector<uint8_t> BuildBmp(const BmpSpec& s)
{
    // With headerOnly, 16 zero bytes stand in for the rows, so a picture of absurd dimensions
    // never has its rows built in memory.
    std::vector<uint8_t> rows = s.headerOnly ? std::vector<uint8_t>(16) : PaddedRows(s);
    std::vector<uint8_t> b;
    b.push_back(s.type[0]);
    b.push_back(s.type[1]);
    // Counted from the start of the file: 14 + 40 = 54 without a table, 14 + 40 + 1024 = 1078 with
    // 256 entries.
    uint32_t offset = 14 + s.headerSize + (uint32_t)s.table.size() * 4;
    Put32(b, offset + (uint32_t)rows.size());
    Put32(b, 0);
    Put32(b, s.zeroBitsOffset ? 0 : offset);
    Put32(b, s.headerSize);
    // The 12-byte header holds its width and height in 16 bits each and ends after the bit count.
    if (s.headerSize == 12) {
        Put16(b, (uint16_t)s.width);
        Put16(b, (uint16_t)s.height);
        Put16(b, 1);
        Put16(b, s.bits);
    } else {
        // The fields from here to the second zero fill 40 bytes; a longer header is filled up with
        // zeros to its stated size, so the table starts where `offset` says.
        Put32(b, (uint32_t)s.width);
        Put32(b, (uint32_t)s.height);
        Put16(b, 1);
        Put16(b, s.bits);
        Put32(b, s.compression);
        Put32(b, s.imageSizeField < 0 ? (uint32_t)rows.size() : (uint32_t)s.imageSizeField);
        Put32(b, 2835);
        Put32(b, 2835);
        Put32(b, s.colorsUsed);
        Put32(b, 0);
        while (b.size() < 14 + s.headerSize) b.push_back(0);
    }
    // An entry 0x00RRGGBB written low byte first comes out as blue, green, red, zero, which is the
    // order of a BMP colour table.
    for (uint32_t c : s.table) Put32(b, c);
    b.insert(b.end(), rows.begin(), rows.end());
    // Cut last, so the size fields still state the full length and the file ends sooner than it
    // claims.
    if (s.cut) b.resize(b.size() - s.cut);
    return b;
}

// Writes pictures into a temporary folder and passes them to the reader, which leaves its result
// in the globals gDibBlock and gDibBitsOffset.
class DibTest : public PlanFixture {
protected:
    std::string Write(const BmpSpec& spec, const char* name = "picture.bmp")
    {
        std::string path = dir_.file(name);
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(WriteFileBytes(path, BuildBmp(spec)));
        return path;
    }
    // Reads into a fresh block as the callers do; the header as read, or
    // all zero when the read failed.
    int Read(const std::string& path, BITMAPINFOHEADER* header = nullptr)
    {
        gDibBlock = GlobalAlloc(GMEM_MOVEABLE, kDibBlockStartBytes);
        int ok = ReadDibFile(0, path.c_str());
        if (header) {
            memset(header, 0, sizeof *header);
            if (ok) {
                // The block is movable, so its address holds only while it is locked; the header
                // is copied out before the block is freed.
                void* p = GlobalLock(gDibBlock);
                memcpy(header, p, sizeof *header);
                GlobalUnlock(gDibBlock);
            }
        }
        // Freed after a refused read too. gDibBitsOffset is left alone, so a test can still check
        // it after this call.
        GlobalFree(gDibBlock);
        gDibBlock = nullptr;
        return ok;
    }
    TempDir dir_;
};

// A 2 x 2 picture, stored bottom row first: red, green / blue, white.
BmpSpec FourColours24()
{
    BmpSpec s;
    s.pixels = { 0, 0, 255, 0, 255, 0,          // bottom row, blue-green-red bytes
                 255, 0, 0, 255, 255, 255 };
    return s;
}

TEST_F(DibTest, ATrueColourPictureHasNoTableAndPaintsAtItsPosition)
{
    BmpSpec spec = FourColours24();
    std::string path = Write(spec);
    BITMAPINFOHEADER header;
    ASSERT_EQ(Read(path, &header), 1);
    EXPECT_EQ(header.biClrUsed, 0u);
    // Counted from the info header, not from the start of the file: the 54 in the file less the
    // 14-byte file header.
    EXPECT_EQ(gDibBitsOffset, 40u);
    // Two rows of 6 bytes, each padded to 8.
    EXPECT_EQ(header.biSizeImage, 16u);

    DibCanvas canvas(20, 20);
    PaintDibFileAt(0, canvas.dc(), path.c_str(), 5, 7);
    // Bottom-up rows: the first stored row is the picture's lowest.
    EXPECT_EQ(canvas.At(5, 8), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(6, 8), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(5, 7), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(6, 7), RGB(255, 255, 255));
    // Just left of the picture and, next, just below it: the canvas keeps its white ground.
    EXPECT_EQ(canvas.At(4, 7), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(5, 9), RGB(255, 255, 255));

    // A black ground shows where the picture ends, which white can't do beside its white pixel.
    canvas.Clear(RGB(0, 0, 0));
    PaintDibFile(0, canvas.dc(), path.c_str());
    EXPECT_EQ(canvas.At(0, 1), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(gDibPalette, nullptr);
}

TEST_F(DibTest, AStretchedPaintFillsItsRectangleAndZeroSizesPaintAtSize)
{
    std::string path = Write(FourColours24());
    DibCanvas canvas(40, 40);
    // The size comes first, then the position: 20 x 20 at (10, 10) covers 10 to 29 both ways, and
    // the colours change at 20.
    PaintDibFileStretched(0, canvas.dc(), path.c_str(), 20, 20, 10, 10);
    EXPECT_EQ(canvas.At(12, 25), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(27, 25), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(12, 12), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(27, 12), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(31, 31), RGB(255, 255, 255));
    canvas.Clear(RGB(0, 0, 0));
    // Zero sizes keep the picture's own 2 x 2 at (3, 4), so its lower left pixel is (3, 5) and x =
    // 5 is already outside.
    PaintDibFileStretched(0, canvas.dc(), path.c_str(), 0, 0, 3, 4);
    EXPECT_EQ(canvas.At(3, 5), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(5, 5), RGB(0, 0, 0));
}

TEST_F(DibTest, AnEightBitPictureWithoutACountGetsAFullTableAndPalette)
{
    BmpSpec spec;
    spec.width = 3;
    spec.height = 1;
    spec.bits = 8;
    spec.table.assign(256, 0);
    spec.table[1] = 0xFF0000;
    spec.table[200] = 0x00FF00;
    spec.pixels = { 1, 200, 0 };
    std::string path = Write(spec);
    BITMAPINFOHEADER header;
    ASSERT_EQ(Read(path, &header), 1);
    // The file states 0 colours, which for 8 bits means the full 256; the reader writes that count
    // into the header, and CreateDibPalette relies on it.
    EXPECT_EQ(header.biClrUsed, 256u);
    EXPECT_EQ(gDibBitsOffset, 40u + 1024u);

    DibCanvas canvas(8, 4);
    PaintDibFile(0, canvas.dc(), path.c_str());
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(1, 0), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(2, 0), RGB(0, 0, 0));

    // Read by hand here, since Read frees the block and the palette is made from the header and
    // table inside it.
    gDibBlock = GlobalAlloc(GMEM_MOVEABLE, kDibBlockStartBytes);
    ASSERT_EQ(ReadDibFile(0, path.c_str()), 1);
    BITMAPINFOHEADER* locked = (BITMAPINFOHEADER*)GlobalLock(gDibBlock);
    HPALETTE palette = CreateDibPalette(locked);
    ASSERT_NE(palette, nullptr);
    PALETTEENTRY entries[256];
    EXPECT_EQ(GetPaletteEntries(palette, 0, 256, entries), 256u);
    EXPECT_EQ(entries[1].peRed, 255);
    EXPECT_EQ(entries[200].peGreen, 255);
    DeleteObject(palette);
    // With no colours counted the result is the stock palette, a shared system object, so it is
    // not deleted as the one above is.
    locked->biClrUsed = 0;
    EXPECT_EQ(CreateDibPalette(locked), (HPALETTE)GetStockObject(DEFAULT_PALETTE));
    GlobalUnlock(gDibBlock);
    GlobalFree(gDibBlock);
    gDibBlock = nullptr;
}

TEST_F(DibTest, AMissingImageSizeIsComputedFromRowsPaddedToFourBytes)
{
    BmpSpec spec;
    spec.width = 3;
    spec.height = 2;
    spec.imageSizeField = 0;
    spec.pixels = { 0, 0, 255, 0, 0, 255, 0, 0, 255,  255, 0, 0, 255, 0, 0, 255, 0, 0 };
    std::string path = Write(spec);
    BITMAPINFOHEADER header;
    ASSERT_EQ(Read(path, &header), 1);
    // 3 pixels take 9 bytes, padded to 12, times 2 rows.
    EXPECT_EQ(header.biSizeImage, 24u);
    DibCanvas canvas(4, 4);
    PaintDibFile(0, canvas.dc(), path.c_str());
    // The last pixel of each row: a row length of 9 instead of 12 would shift the upper row and
    // show here.
    EXPECT_EQ(canvas.At(2, 1), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(2, 0), RGB(0, 0, 255));
}

TEST_F(DibTest, SixteenAndThirtyTwoBitPicturesHaveNoColourTable)
{
    BmpSpec s16;
    s16.width = 1;
    s16.height = 1;
    s16.bits = 16;
    s16.pixels = { 0x00, 0x7C };    // 5-5-5: full red
    std::string p16 = Write(s16, "sixteen.bmp");
    BmpSpec s32;
    s32.width = 1;
    s32.height = 1;
    s32.bits = 32;
    s32.pixels = { 0x00, 0xFF, 0x00, 0x00 };    // green
    std::string p32 = Write(s32, "thirtytwo.bmp");
    for (const std::string& path : { p16, p32 }) {
        BITMAPINFOHEADER header;
        ASSERT_EQ(Read(path, &header), 1) << path;
        EXPECT_EQ(header.biClrUsed, 0u);
        EXPECT_EQ(gDibBitsOffset, 40u);
    }
    DibCanvas canvas(2, 2);
    PaintDibFile(0, canvas.dc(), p16.c_str());
    EXPECT_EQ(GetRValue(canvas.At(0, 0)), 255);
    EXPECT_EQ(GetGValue(canvas.At(0, 0)), 0);
    // Painted at (1, 1) so that it lies clear of the first picture's pixel.
    PaintDibFileAt(0, canvas.dc(), p32.c_str(), 1, 1);
    EXPECT_EQ(canvas.At(1, 1), RGB(0, 255, 0));
}

TEST_F(DibTest, ALongerInfoHeaderPutsTheColourTableAfterItself)
{
    BmpSpec spec;
    spec.headerSize = 108;
    spec.width = 2;
    spec.height = 1;
    spec.bits = 1;
    spec.colorsUsed = 2;
    spec.table = { 0x0000FF, 0xFFFF00 };
    spec.pixels = { 0x40 };    // first pixel colour 0, second colour 1
    std::string path = Write(spec);
    ASSERT_EQ(Read(path), 1);
    // The 108-byte header plus two entries of 4 bytes; a reader that assumed 40 bytes would take
    // header zeros for colours.
    EXPECT_EQ(gDibBitsOffset, 108u + 8u);
    DibCanvas canvas(4, 2);
    PaintDibFile(0, canvas.dc(), path.c_str());
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(1, 0), RGB(255, 255, 0));
}

// Each case departs from a readable picture in one respect, and must be refused by the reader and
// leave the canvas untouched by the painter.
TEST_F(DibTest, DamagedOrUnsupportedFilesAreRefused)
{
    struct Case {
        const char* name;
        BmpSpec spec;
    };
    std::vector<Case> cases;
    {
        BmpSpec s = FourColours24();
        s.type = "BA";
        cases.push_back({ "wrong type", s });
    }
    {
        BmpSpec s = FourColours24();
        s.headerSize = 12;
        cases.push_back({ "core header", s });
    }
    {
        BmpSpec s = FourColours24();
        // The last row ends in 2 padding bytes, so cutting 3 also takes a byte of the last pixel.
        s.cut = 3;
        cases.push_back({ "short bits", s });
    }
    {
        BmpSpec s = FourColours24();
        // A row would take 300,000 bytes and the picture 30,000,000,000, more than 32 bits can
        // hold, so a size worked out in 32 bits would wrap.
        s.width = 100000;
        s.height = 100000;
        s.headerOnly = true;
        cases.push_back({ "huge picture", s });
    }
    {
        BmpSpec s = FourColours24();
        s.width = -2;
        s.headerOnly = true;
        cases.push_back({ "negative width", s });
    }
    {
        BmpSpec s = FourColours24();
        s.compression = BI_RLE8;
        cases.push_back({ "compressed", s });
    }
    {
        BmpSpec s = FourColours24();
        s.bits = 7;
        cases.push_back({ "odd bit count", s });
    }
    {
        // Without a stated count 8 bits call for 256 entries, 1024 bytes, but only the 4 bytes of
        // one padded row follow the header.
        BmpSpec s;
        s.bits = 8;
        s.width = 2;
        s.height = 1;
        s.pixels = { 0, 1 };
        cases.push_back({ "table missing", s });
    }
    {
        BmpSpec s = FourColours24();
        // The builder does write all 600 bytes, so the refusal comes from the stated size and not
        // from a file that ends early.
        s.headerSize = 600;
        cases.push_back({ "absurd header", s });
    }
    for (const Case& c : cases) {
        std::string path = Write(c.spec, "bad.bmp");
        EXPECT_EQ(Read(path), 0) << c.name;
        DibCanvas canvas(4, 4);
        PaintDibFile(0, canvas.dc(), path.c_str());
        // All 16 pixels still white means nothing was painted.
        EXPECT_EQ(canvas.Count(RGB(255, 255, 255)), 16) << c.name;
    }
    // An image size field claiming more than the file holds is not trusted.
    BmpSpec big = FourColours24();
    big.imageSizeField = 0x7FFFFFF0;
    EXPECT_EQ(Read(Write(big, "big.bmp")), 1);
    EXPECT_EQ(Read(dir_.file("absent.bmp")), 0);
}

// The trace image lies centred on the design origin at its trace scale,
// its place and size following the plan zoom alike.
TEST_F(DibTest, TheTraceImageIsCentredOnTheOriginAtEveryZoom)
{
    std::string path = Write(FourColours24());
    struct Case {
        float zoom, scaleX, scaleY;
        // Two pixels times zoom times scale: 2 x 0.5 x 10 = 10 wide and 2 x 0.5 x 20 = 20 high in
        // the last case.
        int w, h;   // the painted size in device pixels
    } cases[] = { { 1.0f, 5.0f, 5.0f, 10, 10 }, { 2.0f, 5.0f, 5.0f, 20, 20 },
                  { 0.5f, 10.0f, 20.0f, 10, 20 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        settings_->viewZoom = c.zoom;
        settings_->traceScaleX = c.scaleX;
        settings_->traceScaleY = c.scaleY;
        DibCanvas canvas(60, 60);
        // Moves the design origin to the middle of the canvas; a 10 x 10 image then starts at 30 -
        // 5 = 25.
        SetViewportOrgEx(canvas.dc(), 30, 30, nullptr);
        PaintTraceImageFile(0, canvas.dc(), path.c_str());
        const int left = 30 - c.w / 2, top = 30 - c.h / 2;
        // Blue top left, white top right, red bottom left, green bottom right.
        EXPECT_EQ(canvas.At(left, top), RGB(0, 0, 255));
        EXPECT_EQ(canvas.At(left + c.w - 1, top), RGB(255, 255, 255));
        EXPECT_EQ(canvas.At(left, top + c.h - 1), RGB(255, 0, 0));
        EXPECT_EQ(canvas.At(left + c.w - 1, top + c.h - 1), RGB(0, 255, 0));
        // Nothing outside: the canvas is white, so look beside the coloured
        // corners.
        EXPECT_EQ(canvas.At(left - 1, top + c.h - 1), RGB(255, 255, 255));
        EXPECT_EQ(canvas.At(left, top + c.h), RGB(255, 255, 255));
        // Red fills exactly one quarter: 25, 100 and 50 pixels in the three cases.
        EXPECT_EQ(canvas.Count(RGB(255, 0, 0)), c.w / 2 * (c.h / 2));
        // Zoom is applied for the painting only; the stored scale must come through unchanged.
        EXPECT_EQ(settings_->traceScaleX, c.scaleX);
    }
    // Scales no picture can have paint nothing.
    settings_->viewZoom = 1.0f;
    // Zero, negative, not a number and far too large. Only the horizontal scale is bad; the
    // vertical one keeps its last good value.
    for (float bad : { 0.0f, -3.0f, std::nanf(""), 1.0e9f }) {
        settings_->traceScaleX = bad;
        DibCanvas canvas(20, 20);
        SetViewportOrgEx(canvas.dc(), 10, 10, nullptr);
        PaintTraceImageFile(0, canvas.dc(), path.c_str());
        EXPECT_EQ(canvas.Count(RGB(255, 255, 255)), 400) << bad;
    }
}

// A trace image that cannot be read is forgotten by the design, and the
// user is asked whether to load another; Yes asks the frame for that.
TEST_F(DibTest, AMissingTraceImageIsForgottenAndTheUserAsked)
{
    // A window of the test's own stands in as the frame, so the request for a new image lands in a
    // queue the test can read.
    HWND frame = MakeOwnDCWindow(10, 10);
    ASSERT_NE(frame, nullptr);
    HWND savedFrame = gFrameWindow;
    gFrameWindow = frame;
    for (int button : { IDNO, IDYES }) {
        SCOPED_TRACE(button);
        strcpy(settings_->traceImagePath, "C:\\nowhere\\plan.bmp");
        settings_->traceImageShown = 1;
        settings_->traceScaleX = settings_->traceScaleY = 3.0f;
        DibCanvas canvas(10, 10);
        // Has to exist before the paint call, which doesn't return until its message box is
        // answered.
        testing_support::BoxAnswerer answerer(button, gCaption);
        PaintTraceImageFile(0, canvas.dc(), dir_.file("gone.bmp").c_str());
        // Fatal, because the next check indexes the first text.
        ASSERT_EQ(answerer.Texts().size(), 1u);
        EXPECT_EQ(answerer.Texts()[0],
                  "The Floorplan Trace image file associated with this design was not found.  "
                  "The file was either deleted or has been moved to a different directory "
                  "location.  Would you like to load a new Floorplan Trace image file?");
        EXPECT_STREQ(settings_->traceImagePath, "");
        EXPECT_EQ(settings_->traceImageShown, 0);
        EXPECT_EQ(settings_->traceScaleX, 1.0f);
        EXPECT_EQ(settings_->traceScaleY, 1.0f);
        EXPECT_EQ(canvas.Count(RGB(255, 255, 255)), 100);
        MSG message;
        // The message is filled in only when one is found, so wParam is read second. PM_REMOVE
        // takes it off the queue, leaving nothing for a later pass.
        bool asked = PeekMessageA(&message, frame, WM_COMMAND, WM_COMMAND, PM_REMOVE)
            && message.wParam == 5280;
        EXPECT_EQ(asked, button == IDYES);
    }
    gFrameWindow = savedFrame;
    DestroyWindow(frame);
}

TEST(ReadInChunks, ReadsWholePiecesOrNothing)
{
    TempDir dir;
    std::vector<uint8_t> bytes(70000);
    // As 7 is odd, the pattern runs through all 256 byte values before it repeats, so bytes out of
    // place by less than that show up.
    for (size_t i = 0; i < bytes.size(); i++) bytes[i] = (uint8_t)(i * 7);
    std::string path = dir.file("chunks.bin");
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    std::vector<uint8_t> into(80000);
    EXPECT_EQ(ReadInChunks(file, into.data(), 70000), 70000u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), into.begin()));
    // Without going back to the start, the second read would find nothing at all instead of 70000
    // of the 75000 bytes asked for.
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    // A file 5000 bytes short gives 0, not the count that could be read, so callers need only
    // compare with zero.
    EXPECT_EQ(ReadInChunks(file, into.data(), 75000), 0u);
    CloseHandle(file);
}

}  // namespace
