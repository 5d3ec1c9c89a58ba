// Image files: every format ReadImageFile takes becomes a 24-bit BMP that
// ImageMagick reads as the same picture as the source; the writers, crop
// and rotate produce files ImageMagick reads as expected; damaged files,
// absurd sizes and unwritable targets are refused without leaving files
// behind.
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <functional>
#include <string>
#include <vector>

#include "images/images.h"
#include "layout/image_fixture.h"
#include "layout/layout.h"
#include "support/linux_tools.h"
#include "support/testing.h"

using namespace image_fixture;
using testing_support::DifferentPixelCount;
using testing_support::FileExists;
using testing_support::IdentifyImage;
using testing_support::LinuxPath;
using testing_support::PeakImageDifference;
using testing_support::RunLinuxProgram;
using testing_support::WriteFileBytes;

namespace {

// Most tests build an input file in memory or with a codec library, convert it and compare the BMP
// with ImageMagick's reading of the same file, so few expected pictures are written by hand.
// Conversions report through the globals gImageWidth, gImageHeight and gImageUnrecognised, which
// must be read before the next conversion. GoogleTest makes a new fixture object for each test,
// while the cases inside one test share the folder, and therefore names such as out.bmp.
class ImageFiles : public ::testing::Test {
protected:
    testing_support::TempDir dir;

    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value:
    // a failed write is recorded and the test goes on with the path. Loops pass the same name
    // again and again, each case replacing the bytes of the one before.
    std::string Put(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::string path = dir.file(name);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }

    // Converts `source` and checks the BMP against it with ImageMagick:
    // a 24-bit BMP of the same size whose pixels differ by at most
    // `tolerance` (0 to 1) from ImageMagick's reading of `reference`
    // (the source itself unless told).
    void ExpectConverted(const std::string& source, int width, int height, double tolerance = 0,
                         std::string reference = "")
    {
        std::string bmp = dir.file("out.bmp");
        // A BMP left by the previous case would otherwise be compared if the conversion reported
        // success without writing.
        DeleteFileA(bmp.c_str());
        // A failing ASSERT leaves only this helper, so a caller's loop still goes on to its next
        // case.
        ASSERT_EQ(ReadImageFile(source.c_str(), bmp.c_str()), 1);
        EXPECT_EQ(gImageWidth, width);
        EXPECT_EQ(gImageHeight, height);
        EXPECT_EQ(gImageUnrecognised, 0);
        EXPECT_EQ(IdentifyImage(bmp), "BMP3 " + std::to_string(width) + " " + std::to_string(height));
        std::vector<uint8_t> bytes = testing_support::ReadFileBytes(bmp);
        // The file header takes 14 bytes and the info header 40, so 54 is the least a BMP3 can
        // have; it also keeps the index 28 below in range.
        ASSERT_GE(bytes.size(), 54u);
        // The bit count lies 14 bytes into the info header, at 14 + 14 = 28. Its low byte is
        // enough to tell 24 from the other depths.
        EXPECT_EQ(bytes[28], 24) << "bits per pixel";
        // A negative result means that the comparison itself failed. It needs its own check, since
        // a negative number would pass the test against the tolerance.
        double difference = PeakImageDifference(bmp, reference.empty() ? source : reference);
        EXPECT_GE(difference, 0) << "ImageMagick could not compare the pictures";
        EXPECT_LE(difference, tolerance);
    }
};

// One step of eight bits, and a little: a narrower or wider channel made
// eight bits wide may be rounded either way.
const double kRoundingTolerance = 1.5 / 255;

// An info header's table holds blue, green, red and a reserved zero, four bytes an entry; the old
// core header leaves the fourth byte out. 256 entries thus take 1024 or 768 bytes.
Bytes PaletteTable(int count, bool threeBytes = false)
{
    Bytes table;
    for (int i = 0; i < count; i++) {
        table.bgr(PaletteColour(i));
        if (!threeBytes) table.u8(0);
    }
    return table;
}

// Stored rows of a BMP, each filled by `row` and padded to 4 bytes.
Bytes BmpRows(int rows, const std::function<void(int, Bytes&)>& row)
{
    // `row` is called in stored order: y = 0 is the first row in the file, which is the bottom of
    // the picture when the height is positive and the top when it is negative.
    Bytes bits;
    for (int y = 0; y < rows; y++) {
        Bytes one;
        row(y, one);
        // Five 24-bit pixels take 15 bytes: 15 % 4 = 3, so one zero follows. For a row of 12 bytes
        // the inner term gives 4, which the outer remainder turns into no padding at all.
        bits.add(one).zeros((4 - one.size() % 4) % 4);
    }
    return bits;
}

TEST_F(ImageFiles, BmpFilesOfEveryLayoutConvert)
{
    // Five-bit channels are widened to eight bits, which readers may round
    // either way.
    struct Case {
        // Named in the trace, so that a failure inside the shared helper tells which layout it
        // belongs to.
        const char* what;
        int width, height;
        Bytes file;
        double tolerance = 0;
    };
    std::vector<Case> cases;
    cases.push_back({ "24-bit, rows from the bottom, padded", 5, 3, PatternBmp(5, 3) });
    // The height of -3 marks rows stored from the top; the converted picture must still report a
    // height of 3.
    cases.push_back({ "24-bit, rows from the top", 5, 3,
                      BmpFile(5, -3, 24, BI_RGB, 0, Bytes(), BmpRows(3, [](int y, Bytes& b) {
                                  for (int x = 0; x < 5; x++) b.bgr(PatternColour(x, y));
                              })) });
    cases.push_back({ "8-bit, colours-used 0 means 256", 6, 3,
                      BmpFile(6, 3, 8, BI_RGB, 0, PaletteTable(256), BmpRows(3, [](int y, Bytes& b) {
                                  // The indices run up to 5 * 40 + 2 * 7 = 214, so a reader that
                                  // took the count of 0 for an empty or a short table would get
                                  // these colours wrong.
                                  for (int x = 0; x < 6; x++) b.u8((x * 40 + y * 7) & 255);
                              })) });
    cases.push_back({ "4-bit, odd width", 5, 2,
                      BmpFile(5, 2, 4, BI_RGB, 16, PaletteTable(16), BmpRows(2, [](int y, Bytes& b) {
                                  // Five pixels fill two and a half bytes; the low half of the
                                  // third is filler. The first stored row has the indices 0, 1, 3,
                                  // 15, 10, the second 2, 3, 3, 15, 10 (0x01 + 0x22 = 0x23).
                                  b.u8(0x01 + y * 0x22).u8(0x3F).u8(0xA0);
                              })) });
    cases.push_back({ "1-bit", 11, 2,
                      BmpFile(11, 2, 1, BI_RGB, 2, PaletteTable(2), BmpRows(2, [](int y, Bytes& b) {
                                  // The leftmost pixel is the highest bit. Eight pixels come from
                                  // the first byte and three from the top of 0xE0, whose other
                                  // five bits lie outside the picture.
                                  b.u8(y ? 0xA5 : 0x3C).u8(0xE0);
                              })) });
    cases.push_back({ "16-bit 5-5-5", 4, 3,
                      BmpFile(4, 3, 16, BI_RGB, 0, Bytes(), BmpRows(3, [](int y, Bytes& b) {
                                  for (int x = 0; x < 4; x++) {
                                      Rgb c = PatternColour(x, y);
                                      // Red goes to bits 10 to 14, green to 5 to 9 and blue to 0
                                      // to 4. A channel of 200 is stored as 25, which widens to 25
                                      // * 255 / 31 = 205.6: 205 or 206 depending on the reader,
                                      // hence the tolerance.
                                      b.le16(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
                                  }
                              })), kRoundingTolerance });
    // With BI_BITFIELDS the red, green and blue masks follow the header, in the place where a
    // palette would stand, so they are passed as the table.
    cases.push_back({ "32-bit with channel masks", 4, 3,
                      BmpFile(4, 3, 32, BI_BITFIELDS, 0,
                              Bytes().le32(0xFF0000).le32(0xFF00).le32(0xFF),
                              BmpRows(3, [](int y, Bytes& b) {
                                  // The fourth byte is outside the three masks, so its 255 must
                                  // not reach the picture.
                                  for (int x = 0; x < 4; x++) b.bgr(PatternColour(x, y)).u8(255);
                              })) });
    // Runs, an end of line, a literal run of six, an end of line, a run to
    // the end of the picture.
    cases.push_back({ "8-bit run-length coded", 6, 3,
                      BmpFile(6, 3, 8, BI_RLE8, 4, PaletteTable(4),
                              Bytes().u8(3).u8(1).u8(3).u8(2).u8(0).u8(0)
                                  .u8(0).u8(6).u8(0).u8(1).u8(2).u8(3).u8(2).u8(1).u8(0).u8(0)
                                  .u8(6).u8(3).u8(0).u8(1)) });
    // A run here alternates two colours: 5 and 0x12 give 1, 2, 1, 2, 1. The literal run of five
    // takes 3, 4, 5, 6, 7 from three bytes, and as literal data must end on an even byte, a zero
    // follows before the end mark 0, 1.
    cases.push_back({ "4-bit run-length coded", 5, 2,
                      BmpFile(5, 2, 4, BI_RLE4, 16, PaletteTable(16),
                              Bytes().u8(5).u8(0x12).u8(0).u8(0)
                                  .u8(0).u8(5).u8(0x34).u8(0x56).u8(0x70).u8(0).u8(0).u8(1)) });
    {
        // The old core header: 12 bytes, three-byte colour entries.
        Bytes file;
        Bytes table = PaletteTable(256, true);
        Bytes bits = BmpRows(2, [](int y, Bytes& b) {
            for (int x = 0; x < 3; x++) b.u8(x * 50 + y);
        });
        // The pixels start after the 14-byte file header, the 12-byte core header and 256 * 3 =
        // 768 bytes of colours, at 794. Two rows of three bytes padded to four make the file 802
        // bytes long.
        uint32_t offset = 14 + 12 + (uint32_t)table.size();
        file.text("BM").le32(offset + (uint32_t)bits.size()).le32(0).le32(offset);
        // The core header has 16-bit width and height and no field for compression or colours
        // used, so the table has to be complete for the bit depth.
        file.le32(12).le16(3).le16(2).le16(1).le16(8).add(table).add(bits);
        cases.push_back({ "core header", 3, 2, file });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectConverted(Put("in.bmp", c.file), c.width, c.height, c.tolerance);
    }
}

TEST_F(ImageFiles, TargaFilesConvert)
{
    // Builds the 18-byte header, a two-byte identification field, the colour map and the pixel
    // data, in the order Targa requires.
    auto targa = [](int type, int mapLength, int width, int height, int depth, int descriptor,
                    const Bytes& map, const Bytes& data) {
        Bytes b;
        // The first byte gives the length of the text "id" written after the header. A reader that
        // did not skip it would take those two bytes for map or pixel data and shift everything
        // after them.
        b.u8(2).u8(mapLength ? 1 : 0).u8(type).le16(0).le16(mapLength).u8(mapLength ? 24 : 0);
        // In the descriptor 0x20 means that rows are stored from the top, and the low four bits
        // count the alpha bits: 0x28 is a top-down picture with eight of them.
        b.le16(0).le16(0).le16(width).le16(height).u8(depth).u8(descriptor).text("id");
        return b.add(map).add(data);
    };
    auto pixels = [](int width, int height, int depth) {
        Bytes b;
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) {
                Rgb c = PatternColour(x, y);
                // The same 5-5-5 packing as in a 16-bit BMP, with the top bit left at zero. At
                // depth 8 the green channel serves as the grey value.
                if (depth == 16) b.le16(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
                else if (depth == 8) b.u8(c.g);
                else b.bgr(c);
                // Depth 32 has come through the bgr branch above and gets an opaque alpha byte
                // here.
                if (depth == 32) b.u8(255);
            }
        return b;
    };
    Bytes map;
    for (int i = 0; i < 16; i++) map.bgr(PaletteColour(i));
    Bytes indices;
    // As 5 and 16 share no factor, the twelve indices all differ (0, 5, 10, 15, 4, 9 and so on),
    // so a swapped row or column shows.
    for (int i = 0; i < 12; i++) indices.u8((i * 5) % 16);
    // A run of five crossing into the next row, four literal pixels, a run
    // of three.
    Bytes packets;
    // The high bit marks a run and the low seven bits hold the count less one: 0x84 is a run of
    // five, 0x03 four literal pixels and 0x82 a run of three. 5 + 4 + 3 fills the 4 by 3 picture
    // exactly.
    packets.u8(0x84).bgr(PaletteColour(1)).u8(0x03);
    for (int i = 0; i < 4; i++) packets.bgr(PaletteColour(10 + i));
    packets.u8(0x82).bgr(PaletteColour(2));

    struct Case {
        const char* what;
        int width, height;
        Bytes file;
        double tolerance;
    } cases[] = {
        { "24-bit, rows from the bottom", 5, 3, targa(2, 0, 5, 3, 24, 0, Bytes(), pixels(5, 3, 24)), 0 },
        { "24-bit, rows from the top", 5, 3, targa(2, 0, 5, 3, 24, 0x20, Bytes(), pixels(5, 3, 24)), 0 },
        { "32-bit", 4, 2, targa(2, 0, 4, 2, 32, 0x28, Bytes(), pixels(4, 2, 32)), 0 },
        { "16-bit", 4, 3, targa(2, 0, 4, 3, 16, 0x20, Bytes(), pixels(4, 3, 16)), kRoundingTolerance },
        { "grey", 4, 3, targa(3, 0, 4, 3, 8, 0, Bytes(), pixels(4, 3, 8)), 0 },
        { "colour-mapped", 4, 3, targa(1, 16, 4, 3, 8, 0x20, map, indices), 0 },
        { "run-length coded", 4, 3, targa(10, 0, 4, 3, 24, 0x20, Bytes(), packets), 0 },
    };
    // ImageMagick keeps a Targa's rows as stored and notes their order
    // aside: its reference is turned upright first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string source = Put("in.tga", c.file), upright = dir.file("upright.bmp");
        ASSERT_EQ(RunLinuxProgram({ "convert", LinuxPath(source), "-auto-orient",
                                    "BMP3:" + LinuxPath(upright) }).exitCode, 0);
        // Size and pixels are compared with the upright copy, so a picture whose stored row order
        // was ignored fails here.
        ExpectConverted(source, c.width, c.height, c.tolerance, upright);
    }
}

// One PCX scan line run-length coded: runs of up to 63, single bytes from
// 0xC0 up coded as runs of one.
Bytes PcxCoded(const std::vector<uint8_t>& line)
{
    Bytes out;
    for (size_t i = 0; i < line.size();) {
        size_t run = 1;
        while (i + run < line.size() && line[i + run] == line[i] && run < 63) run++;
        // The two top bits mark a count and leave six bits for it, hence the limit of 63. A lone
        // byte from 0xC0 up would be read as a count, so it needs one of its own: 1, 1, 1, 200, 6
        // becomes C3 01 C1 C8 06.
        if (run > 1 || line[i] >= 0xC0) out.u8(0xC0 | (unsigned)run);
        out.u8(line[i]);
        i += run;
    }
    return out;
}

// `line` returns one scan line with the planes one after another, `lineBytes` bytes for each
// plane, filler included. `tail` is appended uncoded after the pixels.
Bytes PcxFile(int bits, int planes, int width, int height, int lineBytes, const Bytes& headerPalette,
              const std::function<std::vector<uint8_t>(int)>& line, const Bytes& tail = Bytes())
{
    Bytes b;
    // The header stores the last column and row, not the size: a picture of 7 by 3 is written as 6
    // and 2.
    b.u8(0x0A).u8(5).u8(1).u8(bits).le16(0).le16(0).le16(width - 1).le16(height - 1).le16(72).le16(72);
    Bytes palette = headerPalette;
    // The header has room for exactly 16 colours of three bytes; a shorter palette is filled up so
    // that the fields after it keep their places.
    palette.resize(48);
    // With the 54 closing zeros the header comes to 128 bytes, where the coded lines begin.
    b.add(palette).u8(0).u8(planes).le16(lineBytes).le16(1).le16(0).le16(0).zeros(54);
    for (int y = 0; y < height; y++) b.add(PcxCoded(line(y)));
    return b.add(tail);
}

TEST_F(ImageFiles, PcxFilesConvert)
{
    Bytes tail;
    // The marker 12 and the 768 colour bytes after it have to be the last 769 bytes of the file,
    // since readers look for the 256-colour palette from the end.
    tail.u8(12);
    for (int i = 0; i < 256; i++) tail.rgb(PaletteColour(i));
    Bytes sixteen;
    for (int i = 0; i < 16; i++) sixteen.rgb(PaletteColour(i * 9));

    struct Case {
        const char* what;
        int width, height;
        Bytes file;
    } cases[] = {
        { "256 colours with the palette at the end", 7, 3,
          PcxFile(8, 1, 7, 3, 8, Bytes(), [](int y) {
              // Eight stored bytes for a width of seven: the last one is filler and no pixel. The
              // 200 and 250 stand alone but are above 0xC0, so they go through the run-of-one case
              // of PcxCoded.
              std::vector<uint8_t> line = { 1, 1, 1, 200, (uint8_t)(y * 3), 250, 7, 0 };
              return line;
          }, tail) },
        { "24-bit in three planes", 5, 3,
          PcxFile(8, 3, 5, 3, 6, Bytes(), [](int y) {
              std::vector<uint8_t> line;
              for (int p = 0; p < 3; p++) {
                  for (int x = 0; x < 5; x++) {
                      // Halving x repeats colours (columns 0, 0, 1, 1, 2), which puts runs into
                      // the planes.
                      Rgb c = PatternColour(x / 2, y);
                      line.push_back(p == 0 ? c.r : p == 1 ? c.g : c.b);
                  }
                  // Pads the five samples of the plane to the six bytes promised in the header.
                  line.push_back(0);
              }
              return line;
          }) },
        { "16 colours in four planes", 9, 2,
          PcxFile(1, 4, 9, 2, 2, sixteen, [](int y) {
              // Each plane gives one bit of the index, the first plane the lowest. In row 0 the
              // first pixel has the bits 1, 1, 1, 0, index 7; the ninth, from the second bytes,
              // has 1, 0, 1, 0, index 5. In row 1 the third plane becomes 0x78, so the first pixel
              // drops to index 3.
              return std::vector<uint8_t>{ 0xAA, 0x80, 0xCC, 0x00, (uint8_t)(0xF0 >> y), 0x80, 0x0F, 0x00 };
          }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectConverted(Put("in.pcx", c.file), c.width, c.height);
    }

    // Black and white: a set bit is white. (ImageMagick takes a set bit
    // for the first colour of the header, so the picture is given here.)
    const uint8_t rows[2][2] = { { 0x5A, 0xC8 }, { 0xF0, 0xC8 } };
    Bytes mono = PcxFile(1, 1, 13, 2, 2, Bytes().rgb({ 0, 0, 0 }).rgb({ 255, 255, 255 }), [&](int y) {
        return std::vector<uint8_t>(rows[y], rows[y] + 2);
    });
    std::string expected = Put("expected.bmp", PixelBmp(13, 2, [&](int x, int y) {
        // Takes the bits from the highest down: for x = 9 in row 0 it is byte 1, 0xC8, shifted
        // right by 6, which leaves a set lowest bit and so white. Of each second byte only five
        // bits are used, 13 - 8.
        uint8_t v = (rows[y][x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
        return Rgb{ v, v, v };
    }));
    ExpectConverted(Put("mono.pcx", mono), 13, 2, 0, expected);
}

// A Photoshop file: header, colour mode data, empty resources, a layer
// section that holds no layers, and the composite.
Bytes PsdFile(int channels, int width, int height, int depth, int mode, const Bytes& modeData,
              int compression, const Bytes& composite)
{
    Bytes b;
    // Photoshop numbers are big-endian and the height comes before the width. The six zeros are
    // reserved, and the header is 26 bytes in all.
    b.text("8BPS").be16(1).zeros(6).be16(channels).be32(height).be32(width).be16(depth).be16(mode);
    // Each section starts with its own length: the mode data (768 bytes of colours for an indexed
    // picture, none otherwise), then image resources of length 0.
    b.be32((uint32_t)modeData.size()).add(modeData).be32(0);
    // The layer section is eight bytes long and holds two zero lengths. A reader must step over it
    // to reach the compression word and the composite.
    b.be32(8).be32(0).be32(0);
    return b.be16(compression).add(composite);
}

// PackBits: repeated bytes as runs, the rest as literals.
Bytes PackBits(const std::vector<uint8_t>& row)
{
    Bytes out;
    for (size_t i = 0; i < row.size();) {
        size_t run = 1;
        while (i + run < row.size() && row[i + run] == row[i] && run < 128) run++;
        if (run >= 2) {
            // Read as a signed byte, the count is 1 - run: a run of three is stored as 254, or -2.
            // Runs of 2 to 128 give 255 to 129, so the value 128, which PackBits gives no data, is
            // not produced.
            out.u8(257 - run).u8(row[i]);
            i += run;
            continue;
        }
        size_t literal = 1;
        // A literal stretch ends where two equal bytes begin, so that the next round can code them
        // as a run. 5, 7, 7, 7 becomes 0, 5, 254, 7: one literal, then a run of three.
        while (i + literal < row.size() && literal < 128 &&
               !(i + literal + 1 < row.size() && row[i + literal] == row[i + literal + 1]))
            literal++;
        out.u8(literal - 1);
        out.insert(out.end(), row.begin() + i, row.begin() + i + literal);
        i += literal;
    }
    return out;
}

TEST_F(ImageFiles, PhotoshopCompositesConvert)
{
    const int w = 5, h = 3;
    // One row of one channel, as Photoshop stores planes. PatternColour is asked for the whole
    // colour and one component of it is kept.
    auto plane = [&](int channel, int bytesPerSample, int y) {
        std::vector<uint8_t> row;
        for (int x = 0; x < w; x++) {
            Rgb c = PatternColour(x, y);
            uint8_t v = channel == 0 ? c.r : channel == 1 ? c.g : c.b;
            row.push_back(v);
            // The low byte of a big-endian sample. For 200 it is 600 - 512 = 88, and 51288 / 257 =
            // 199.6 comes back as 199 or 200, which the rounding tolerance allows.
            if (bytesPerSample == 2) row.push_back((uint8_t)(v * 3));
        }
        return row;
    };
    Bytes raw, raw16, grey, indexed;
    // The composite holds every row of one channel before the next channel starts, so the channel
    // loop has to be the outer one.
    for (int c = 0; c < 3; c++)
        for (int y = 0; y < h; y++) {
            raw.add(plane(c, 1, y));
            raw16.add(plane(c, 2, y));
        }
    for (int y = 0; y < h; y++) grey.add(plane(1, 1, y));
    // Indices from 0 to 4 * 3 + 2 = 14; the expected picture below uses the same formula.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) indexed.u8(x * 3 + y);
    Bytes palette;
    // The colour table is planar too: 256 reds, then 256 greens, then 256 blues.
    for (int c = 0; c < 3; c++)
        for (int i = 0; i < 256; i++) {
            Rgb colour = PaletteColour(i);
            palette.u8(c == 0 ? colour.r : c == 1 ? colour.g : colour.b);
        }
    // Run-length coded: the table of row sizes for every channel, then the rows.
    Bytes counts, rows;
    for (int c = 0; c < 3; c++)
        for (int y = 0; y < h; y++) {
            std::vector<uint8_t> row = plane(c, 1, y);
            // Three equal samples in a row, so that each packed row is sure to contain a run.
            row[1] = row[2] = row[3];
            Bytes packed = PackBits(row);
            // The sizes of all nine rows (three channels of three) come before the first packed
            // row, which is why they are gathered apart from the data.
            counts.be16((unsigned)packed.size());
            rows.add(packed);
        }
    struct Case {
        const char* what;
        Bytes file;
        double tolerance;
    } cases[] = {
        { "RGB", PsdFile(3, w, h, 8, 3, Bytes(), 0, raw), 0 },
        { "RGB, 16 bits a channel", PsdFile(3, w, h, 16, 3, Bytes(), 0, raw16), kRoundingTolerance },
        { "RGB, run-length coded", PsdFile(3, w, h, 8, 3, Bytes(), 1, Bytes(counts).add(rows)), 0 },
        { "greyscale", PsdFile(1, w, h, 8, 1, Bytes(), 0, grey), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectConverted(Put("in.psd", c.file), w, h, c.tolerance);
    }
    // ImageMagick does not read indexed Photoshop files: the picture is
    // given here.
    std::string expected = Put("expected.bmp", PixelBmp(w, h, [](int x, int y) {
        return PaletteColour(x * 3 + y);
    }));
    ExpectConverted(Put("indexed.psd", PsdFile(1, w, h, 8, 2, palette, 0, indexed)), w, h, 0, expected);
}

TEST_F(ImageFiles, CodecFilesConvert)
{
    const int w = 12, h = 7;
    std::vector<uint8_t> rgb = PatternPixels(w, h);

    // PNG: plain RGB; 16-bit grey; a palette with transparent entries,
    // interlaced; RGBA (transparent parts are put on white).
    std::string png = dir.file("rgb.png");
    ASSERT_TRUE(WritePng(png, w, h, PNG_COLOR_TYPE_RGB, 8, false, rgb));
    ExpectConverted(png, w, h);

    std::vector<uint8_t> grey16;
    // 16-bit PNG samples are big-endian: the high byte climbs to 83 * 3 = 249 and the low byte
    // stays at 0x80.
    for (int i = 0; i < w * h; i++) grey16.push_back((uint8_t)(i * 3)), grey16.push_back(0x80);
    std::string greyPng = dir.file("grey.png");
    ASSERT_TRUE(WritePng(greyPng, w, h, PNG_COLOR_TYPE_GRAY, 16, false, grey16));
    ExpectConverted(greyPng, w, h, kRoundingTolerance);

    std::vector<Rgb> palette;
    for (int i = 0; i < 8; i++) palette.push_back(PaletteColour(i * 20));
    std::vector<uint8_t> indices;
    for (int i = 0; i < w * h; i++) indices.push_back((uint8_t)(i % 8));
    std::string palettePng = dir.file("palette.png");
    // The three alpha values belong to the first three palette entries: clear, half and opaque.
    // PNG treats the entries without a value as opaque.
    ASSERT_TRUE(WritePng(palettePng, w, h, PNG_COLOR_TYPE_PALETTE, 8, true, indices, palette,
                         { 0, 128, 255 }));
    std::string flat = dir.file("flat.png");
    // A 24-bit BMP has no alpha, so the reference is the same picture laid on white beforehand;
    // the rounding of the blend may differ by a step.
    ASSERT_TRUE(testing_support::FlattenImageOnWhite(palettePng, flat));
    ExpectConverted(palettePng, w, h, kRoundingTolerance, flat);

    std::vector<uint8_t> rgba;
    for (int i = 0; i < w * h; i++) {
        rgba.insert(rgba.end(), rgb.begin() + i * 3, rgb.begin() + i * 3 + 3);
        // The alpha climbs by 9 a pixel and wraps past 255 (pixel 28 has 252, pixel 29 has 5), so
        // the 84 pixels pass through the range more than once.
        rgba.push_back((uint8_t)(i * 9));
    }
    std::string rgbaPng = dir.file("rgba.png");
    ASSERT_TRUE(WritePng(rgbaPng, w, h, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, rgba));
    ASSERT_TRUE(testing_support::FlattenImageOnWhite(rgbaPng, flat));
    ExpectConverted(rgbaPng, w, h, kRoundingTolerance, flat);

    // JPEG: colour and grey, read as closely as the codec allows; CMYK
    // with Adobe's inverted inks.
    std::string jpeg = dir.file("photo.jpg");
    ASSERT_TRUE(WriteJpeg(jpeg, w, h, 3, JCS_RGB, rgb));
    // The two decoders may differ by 0.02 of the full range, about five steps of 255.
    ExpectConverted(jpeg, w, h, 0.02);
    std::vector<uint8_t> greySamples;
    for (int i = 0; i < w * h; i++) greySamples.push_back(rgb[i * 3 + 1]);
    std::string greyJpeg = dir.file("grey.jpg");
    ASSERT_TRUE(WriteJpeg(greyJpeg, w, h, 1, JCS_GRAYSCALE, greySamples));
    ExpectConverted(greyJpeg, w, h, 0.02);

    std::vector<uint8_t> inks;
    // With inverted inks 255 means no ink. Black is therefore absent, and the other three values
    // are the red, green and blue of the result: 200, 100, 50.
    for (int i = 0; i < w * h; i++) inks.insert(inks.end(), { 200, 100, 50, 255 });
    std::string cmyk = dir.file("inks.jpg");
    ASSERT_TRUE(WriteJpeg(cmyk, w, h, 4, JCS_CMYK, inks));
    std::string bmp = dir.file("inks.bmp");
    ASSERT_EQ(ReadImageFile(cmyk.c_str(), bmp.c_str()), 1);
    std::string expected = Put("expected.bmp", TwoBlockBmp(w, h, { 200, 100, 50 }, { 200, 100, 50 }));
    EXPECT_EQ(DifferentPixelCount(bmp, expected, 2), 0);

    // TIFF: the first page of two (the page query, then the first page
    // from the file's start), a palette page, LZW, grey with alpha.
    std::vector<uint8_t> other(20 * 3 * 3, 90);
    std::string pages = dir.file("pages.tif");
    ASSERT_TRUE(WriteTiff(pages, { { w, h, 3, PHOTOMETRIC_RGB, COMPRESSION_LZW, rgb, {} },
                                   { 20, 3, 3, PHOTOMETRIC_RGB, COMPRESSION_NONE, other, {} } }));
    // "[0]" is ImageMagick's selector for the first page of a file with several.
    ExpectConverted(pages, w, h, 0, pages + "[0]");
    std::string paletteTiff = dir.file("palette.tif");
    ASSERT_TRUE(WriteTiff(paletteTiff, { { w, h, 1, PHOTOMETRIC_PALETTE, COMPRESSION_ADOBE_DEFLATE,
                                           indices, palette } }));
    ExpectConverted(paletteTiff, w, h);
    std::vector<uint8_t> rgbaTiff = rgba;
    // With every alpha value opaque the colours are those of the plain RGB picture, so its PNG can
    // serve as the reference.
    for (size_t i = 3; i < rgbaTiff.size(); i += 4) rgbaTiff[i] = 255;
    std::string alphaTiff = dir.file("alpha.tif");
    ASSERT_TRUE(WriteTiff(alphaTiff, { { w, h, 4, PHOTOMETRIC_RGB, COMPRESSION_NONE, rgbaTiff, {} } }));
    ExpectConverted(alphaTiff, w, h, 0, png);

    // Tiled TIFF, plain and LZW, with tiles past the right and bottom edges.
    const int tw = 40, th = 30;
    std::vector<uint8_t> wide = PatternPixels(tw, th);
    for (int compression : { COMPRESSION_NONE, COMPRESSION_LZW }) {
        SCOPED_TRACE(compression);
        std::string tiled = dir.file("tiled.tif");
        TiffPage page{ tw, th, 3, PHOTOMETRIC_RGB, compression, wide, {} };
        // Tiles of 16 cover 40 by 30 with three across and two down, 48 by 32. The last 8 columns
        // and 2 rows of the edge tiles must be cut off, not written past the row or the picture.
        page.tile = 16;
        ASSERT_TRUE(WriteTiff(tiled, { page }));
        ExpectConverted(tiled, tw, th);
    }
}

TEST_F(ImageFiles, WirelessBitmapsConvert)
{
    // Width 130 takes two bytes: 0x81 0x02.
    Bytes file;
    // After the type and the fixed header byte the sizes come in groups of seven bits, a set top
    // bit meaning that more follows: 0x81 0x02 is 1 * 128 + 2 = 130. The height of 3 fits in one
    // byte.
    file.u8(0).u8(0).u8(0x81).u8(0x02).u8(3);
    // 130 pixels need 17 bytes, the last one holding only two of them. The rows are not padded to
    // four bytes as a BMP's are.
    for (int y = 0; y < 3; y++)
        for (int i = 0; i < 17; i++) file.u8((uint8_t)(0x5A ^ (i * 17 + y)));
    ExpectConverted(Put("phone.wbmp", file), 130, 3);
}

TEST_F(ImageFiles, MetafilesArePlayedAtOneHundredPixelsAnInch)
{
    // Red on the left, blue on the right (drawn past the picture's edges,
    // which the player cuts off). The BMP is compared with the same picture
    // made byte by byte; the column where the halves meet may fall either
    // way.
    const Rgb red = { 255, 0, 0 }, blue = { 0, 0, 255 };
    // `width` and `height` are the picture's extent in the units of the device context. For 300 by
    // 150 the red runs from -300 to 150 and the blue from 150 to 600.
    auto draw = [&](HDC dc, int width, int height) {
        HBRUSH left = CreateSolidBrush(RGB(255, 0, 0)), right = CreateSolidBrush(RGB(0, 0, 255));
        RECT a = { -width, -height, width / 2, 2 * height }, b = { width / 2, -height, 2 * width, 2 * height };
        FillRect(dc, &a, left);
        FillRect(dc, &b, right);
        DeleteObject(left);
        DeleteObject(right);
    };

    // An EMF whose frame is 2 by 1 inches: 200 by 100 pixels.
    std::string emf = dir.file("drawing.emf");
    // Without a reference device a new EMF is recorded for the display, so its size in pixels and
    // millimetres decides how many drawing units the frame covers.
    HDC reference = GetDC(nullptr);
    const int px = GetDeviceCaps(reference, HORZRES), mm = GetDeviceCaps(reference, HORZSIZE);
    const int py = GetDeviceCaps(reference, VERTRES), mmy = GetDeviceCaps(reference, VERTSIZE);
    ReleaseDC(nullptr, reference);
    // The frame is in hundredths of a millimetre: 5080 is 50.8 mm or two inches, 2540 is one inch.
    RECT frame = { 0, 0, 5080, 2540 };
    HDC recorder = CreateEnhMetaFileA(nullptr, emf.c_str(), &frame, nullptr);
    ASSERT_NE(recorder, nullptr);
    // The frame's size in display pixels. On a display of 1920 pixels and 508 mm the width would
    // be 5080 * 1920 / 50800 = 192. Multiplying first keeps the loss of the integer division below
    // one pixel.
    draw(recorder, 5080 * px / (mm * 100), 2540 * py / (mmy * 100));
    // Closing completes the file on disk. Deleting the handle of a metafile kept in a file leaves
    // that file in place for the conversion.
    DeleteEnhMetaFile(CloseEnhMetaFile(recorder));
    std::string expected = Put("expected.bmp", TwoBlockBmp(200, 100, red, blue));
    std::string bmp = dir.file("out.bmp");
    ASSERT_EQ(ReadImageFile(emf.c_str(), bmp.c_str()), 1);
    EXPECT_EQ(gImageWidth, 200);
    EXPECT_EQ(gImageHeight, 100);
    // Allows two columns over the height of 100, around the seam between the colours.
    EXPECT_LE(DifferentPixelCount(bmp, expected, 10), 2 * 100);

    // A WMF drawn in a window of 300 by 150 units.
    HDC wmfRecorder = CreateMetaFileA(nullptr);
    SetWindowOrgEx(wmfRecorder, 0, 0, nullptr);
    SetWindowExtEx(wmfRecorder, 300, 150, nullptr);
    draw(wmfRecorder, 300, 150);
    HMETAFILE wmf = CloseMetaFile(wmfRecorder);
    // Called without a buffer it returns the size needed, and the second call fills the records
    // in. They have to be copied before the metafile is deleted.
    std::vector<uint8_t> records(GetMetaFileBitsEx(wmf, 0, nullptr));
    GetMetaFileBitsEx(wmf, (UINT)records.size(), records.data());
    DeleteMetaFile(wmf);

    // Placeable, 300 units to 2 inches (150 to the inch): 200 by 100.
    Bytes placeable;
    // The key, an unused handle, the bounds 0, 0, 300, 150, the units to the inch and a reserved
    // field: 20 bytes. At 150 units to the inch and 100 pixels to the inch, 300 by 150 units
    // become 200 by 100 pixels.
    placeable.le32(0x9AC6CDD7).le16(0).le16(0).le16(0).le16(300).le16(150).le16(150).le32(0);
    uint16_t checksum = 0;
    // The checksum is the exclusive or of the header's ten 16-bit little-endian words, so it can
    // only be worked out once they are written, and it goes before the records.
    for (int i = 0; i < 10; i++) checksum ^= (uint16_t)(placeable[2 * i] | (placeable[2 * i + 1] << 8));
    placeable.le16(checksum).add(records);
    ASSERT_EQ(ReadImageFile(Put("drawing.wmf", placeable).c_str(), bmp.c_str()), 1);
    EXPECT_EQ(gImageWidth, 200);
    EXPECT_EQ(gImageHeight, 100);
    EXPECT_LE(DifferentPixelCount(bmp, expected, 10), 2 * 100);

    // Plain: no size of its own, the window extent counts as pixels.
    ASSERT_EQ(ReadImageFile(Put("plain.wmf", records).c_str(), bmp.c_str()), 1);
    EXPECT_EQ(gImageWidth, 300);
    EXPECT_EQ(gImageHeight, 150);
    std::string expectedPlain = Put("expected_plain.bmp", TwoBlockBmp(300, 150, red, blue));
    EXPECT_LE(DifferentPixelCount(bmp, expectedPlain, 10), 2 * 150);
}

TEST_F(ImageFiles, FileNamesChooseTheFormat)
{
    std::vector<uint8_t> bmp = PatternBmp(4, 3);
    std::string jpeg = dir.file("source.jpg");
    ASSERT_TRUE(WriteJpeg(jpeg, 4, 3, 3, JCS_RGB, PatternPixels(4, 3)));
    std::vector<uint8_t> jpegBytes = testing_support::ReadFileBytes(jpeg);
    // `unrecognised` separates a name whose ending is not known from a file that fails to decode.
    // The JPEG bytes under "photo.jpeg" and "scan.tiff" are refused for the name, the BMP bytes
    // under "picture.png" for the contents.
    struct Case {
        const char* name;
        const std::vector<uint8_t>* bytes;
        bool converted;
        bool unrecognised;
    } cases[] = {
        { "photo.JPG", &jpegBytes, true, false },
        { "photo.jpg", &jpegBytes, true, false },
        { "photo.jpeg", &jpegBytes, false, true },
        { "scan.tiff", &jpegBytes, false, true },
        { "bark.ttx", &bmp, true, false },
        { "PICT.Bmp", &bmp, true, false },
        { "noextension", &bmp, false, true },
        { "picture.png", &bmp, false, false },   // known, but not a PNG
    };
    std::string out = dir.file("out.bmp");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed before each case, so that the check for its existence speaks of this conversion
        // only.
        DeleteFileA(out.c_str());
        std::string source = Put(c.name, *c.bytes);
        EXPECT_EQ(ReadImageFile(source.c_str(), out.c_str()), c.converted ? 1 : 0);
        EXPECT_EQ(gImageUnrecognised, c.unrecognised ? 1 : 0);
        EXPECT_EQ(FileExists(out), c.converted);
        // A refused file reports a width of 0, not the 4 of a picture converted earlier.
        EXPECT_EQ(gImageWidth, c.converted ? 4 : 0);
        // "photo.JPG" and "photo.jpg" are one name to Windows, so the first must be gone before
        // the second is written.
        DeleteFileA(source.c_str());
    }
    // A name of four characters or fewer names no format.
    EXPECT_EQ(ReadImageFile(".bmp", out.c_str()), 0);
    EXPECT_EQ(gImageUnrecognised, 1);
    // A null source, a null target and a missing file give a plain 0. The missing file has a known
    // ending, so the flag set by ".bmp" above has to be cleared again.
    EXPECT_EQ(ReadImageFile(nullptr, out.c_str()), 0);
    EXPECT_EQ(ReadImageFile(dir.file("bark.ttx").c_str(), nullptr), 0);
    EXPECT_EQ(ReadImageFile(dir.file("missing.bmp").c_str(), out.c_str()), 0);
    EXPECT_EQ(gImageUnrecognised, 0);
}

TEST_F(ImageFiles, DamagedFilesAndAbsurdSizesAreRefusedLeavingNothing)
{
    std::string png = dir.file("whole.png"), jpeg = dir.file("whole.jpg"), tiff = dir.file("whole.tif");
    std::vector<uint8_t> rgb = PatternPixels(40, 30);
    ASSERT_TRUE(WritePng(png, 40, 30, PNG_COLOR_TYPE_RGB, 8, false, rgb));
    ASSERT_TRUE(WriteJpeg(jpeg, 40, 30, 3, JCS_RGB, rgb));
    ASSERT_TRUE(WriteTiff(tiff, { { 40, 30, 3, PHOTOMETRIC_RGB, COMPRESSION_NONE, rgb, {} } }));
    // Takes its argument by value, so the whole bytes stay available; pngBytes is still needed for
    // the huge case.
    auto half = [](std::vector<uint8_t> bytes) {
        bytes.resize(bytes.size() / 2);
        return bytes;
    };
    std::vector<uint8_t> pngBytes = testing_support::ReadFileBytes(png);
    std::vector<uint8_t> tiffBytes = testing_support::ReadFileBytes(tiff);
    // The loop below expects an empty folder after each case, so the files made by the codecs go
    // once their bytes are read.
    DeleteFileA(png.c_str());
    DeleteFileA(jpeg.c_str());
    DeleteFileA(tiff.c_str());
    Bytes bmp = PatternBmp(40, 30);
    Bytes psd = PsdFile(3, 40, 30, 8, 3, Bytes(), 0, Bytes().zeros(40 * 30 * 3));
    Bytes tga;
    // An 18-byte header for an uncompressed 24-bit picture and its 3600 bytes of pixels; half of
    // that leaves a valid header with too few rows.
    tga.u8(0).u8(0).u8(2).zeros(9).le16(40).le16(30).u8(24).u8(0).zeros(40 * 30 * 3);
    std::vector<uint8_t> pngHuge = pngBytes;
    // The signature, the chunk's length and its type take 16 bytes, so this is the highest byte of
    // the big-endian width: 40 becomes 2130706472.
    pngHuge[16] = 0x7F;   // width far beyond any limit (the checksum fails too)

    Bytes text = Bytes().text("This is not a picture at all, only words.");
    // The declared sizes among these cases are chosen to strain the arithmetic: 100000 by 100000
    // at three bytes a pixel is 30,000,000,000 bytes, more than 32 bits hold, and the groups 0x87
    // 0xFF 0x7F of the wireless bitmap spell 131071 for both sides.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        { "empty.bmp", {} }, { "empty.png", {} }, { "empty.jpg", {} }, { "empty.tif", {} },
        { "empty.tga", {} }, { "empty.pcx", {} }, { "empty.psd", {} }, { "empty.wmf", {} },
        { "empty.emf", {} }, { "empty.wbmp", {} },
        { "text.bmp", text }, { "text.png", text }, { "text.jpg", text }, { "text.tif", text },
        { "text.tga", text }, { "text.pcx", text }, { "text.psd", text }, { "text.wmf", text },
        { "text.emf", text }, { "text.wbmp", text },
        { "half.bmp", half(bmp) }, { "half.png", half(pngBytes) }, { "half.tif", half(tiffBytes) },
        { "half.psd", half(psd) }, { "half.tga", half(tga) },
        { "huge.png", pngHuge },
        // Sizes far beyond the largest picture, with no pixels behind them.
        { "huge.bmp", BmpFile(100000, 100000, 24, BI_RGB, 0, Bytes(), Bytes()) },
        { "tall.bmp", BmpFile(20, -(int32_t)0x7FFFFFFF, 24, BI_RGB, 0, Bytes(), Bytes()) },
        { "huge.tga", Bytes().u8(0).u8(0).u8(2).zeros(9).le16(65535).le16(65535).u8(24).u8(0) },
        { "huge.psd", PsdFile(3, 30000, 30000, 8, 3, Bytes(), 0, Bytes()) },
        { "huge.pcx", Bytes().u8(0x0A).u8(5).u8(1).u8(8).le16(0).le16(0).le16(65534).le16(65534)
                          .le16(72).le16(72).zeros(49).u8(3).le16(65535).le16(1).zeros(58) },
        { "huge.wbmp", Bytes().u8(0).u8(0).u8(0x87).u8(0xFF).u8(0x7F).u8(0x87).u8(0xFF).u8(0x7F) },
        // An EMF whose one record claims more bytes than the file holds.
        { "long.emf", Bytes().le32(1).le32(1000).zeros(32).le32(0x464D4520).le32(0x10000).le32(120)
                          .zeros(48) },
        // A placeable WMF whose record sizes run past its end.
        { "long.wmf", Bytes().le32(0x9AC6CDD7).le16(0).le16(0).le16(0).le16(100).le16(100).le16(96)
                          .le32(0).le16(0)
                          .le16(1).le16(9).le16(0x300).le32(100).le16(0).le32(50).le16(0)
                          .le32(1000).le16(0x20C) },
    };
    std::string out = dir.file("out.bmp");
    // Runs of a run-length coded BMP that reach past every edge are cut at
    // the edges.
    std::string runs = Put("runs.bmp", BmpFile(4, 2, 8, BI_RLE8, 2, PaletteTable(2),
                                               Bytes().u8(255).u8(1).u8(0).u8(2).u8(200).u8(200)));
    // The first run asks for 255 pixels in a row of four, then a jump of 200 by 200 leaves the
    // picture and the data stops without an end mark. It still counts as a conversion.
    EXPECT_EQ(ReadImageFile(runs.c_str(), out.c_str()), 1);
    EXPECT_EQ(gImageWidth, 4);
    DeleteFileA(runs.c_str());
    // The output of the accepted picture would otherwise be listed as left behind by the first
    // refused one.
    DeleteFileA(out.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string source = Put(c.name, c.bytes);
        EXPECT_EQ(ReadImageFile(source.c_str(), out.c_str()), 0);
        EXPECT_EQ(gImageWidth, 0);
        EXPECT_EQ(gImageHeight, 0);
        // With the source gone, whatever is still in the folder was made by the conversion: a
        // partial target or a temporary file.
        DeleteFileA(source.c_str());
        EXPECT_EQ(testing_support::FilesIn(dir.path()), std::vector<std::string>()) << "left behind";
    }
}

TEST_F(ImageFiles, AFailedWriteIsNeverSuccess)
{
    std::string source = Put("pattern.bmp", PatternBmp(6, 4));
    // A target that cannot be replaced (a folder of that name) and one in a
    // folder that does not exist.
    std::string folder = dir.file("taken.bmp");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    EXPECT_EQ(ReadImageFile(source.c_str(), folder.c_str()), 0);
    EXPECT_EQ(gImageWidth, 0);
    EXPECT_EQ(ReadImageFile(source.c_str(), dir.file("missing\\out.bmp").c_str()), 0);
    EXPECT_EQ(WriteImageFile(source.c_str(), dir.file("missing\\out.png").c_str()), 0);
    // The folder was put there by the test, so it goes before the listing that should hold nothing
    // but the source.
    RemoveDirectoryA(folder.c_str());
    EXPECT_EQ(testing_support::FilesIn(dir.path()), std::vector<std::string>{ "pattern.bmp" }) << "a temporary file was left";

    // A failed conversion leaves the target as it was.
    std::string target = Put("kept.bmp", { 'o', 'l', 'd' });
    // Only the first half of the eight-byte PNG signature, under a known ending, so the conversion
    // fails on the contents and not on the name.
    std::string damaged = Put("damaged.png", { 0x89, 'P', 'N', 'G' });
    EXPECT_EQ(ReadImageFile(damaged.c_str(), target.c_str()), 0);
    EXPECT_EQ(testing_support::ReadFileBytes(target), (std::vector<uint8_t>{ 'o', 'l', 'd' }));
    // A conversion into its own source reads it whole first.
    ASSERT_EQ(ReadImageFile(source.c_str(), source.c_str()), 1);
    // Source and target are the same path here; had the target been emptied before the source was
    // read, no picture of 6 by 4 could come out.
    EXPECT_EQ(IdentifyImage(source), "BMP3 6 4");
}

TEST_F(ImageFiles, WritersProduceFilesImageMagickReadsAsTheSource)
{
    // A width of 23 makes rows of 69 bytes, which a BMP pads to 72, so a writer that passed the
    // padding on as pixels would skew the picture.
    std::string source = Put("pattern.bmp", PatternBmp(23, 17));
    struct Case {
        const char* name;
        const char* format;
        double tolerance;
    } cases[] = {
        { "out.bmp", "BMP3", 0 }, { "out.PNG", "PNG", 0 }, { "out.tga", "TGA", 0 },
        { "out.psd", "PSD", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string target = dir.file(c.name);
        ASSERT_EQ(WriteImageFile(source.c_str(), target.c_str()), 1);
        // ImageMagick names the format from the contents, so this also shows that the ending, in
        // capitals as well, chose the encoder.
        EXPECT_EQ(IdentifyImage(target), std::string(c.format) + " 23 17");
        double difference = PeakImageDifference(target, source);
        EXPECT_GE(difference, 0);
        EXPECT_LE(difference, c.tolerance);
    }
    // JPEG loses detail: a smooth picture comes back closely.
    std::string smooth = Put("smooth.bmp", PixelBmp(23, 17, [](int x, int y) {
        // Each channel climbs gently and stays within a byte, at most 220, 192 and 166. Sharp
        // edges would cost much more in JPEG than the 0.05 allowed.
        return Rgb{ (uint8_t)(x * 10), (uint8_t)(y * 12), (uint8_t)(100 + x * 3) };
    }));
    std::string jpeg = dir.file("out.jpg");
    ASSERT_EQ(WriteImageFile(smooth.c_str(), jpeg.c_str()), 1);
    EXPECT_EQ(IdentifyImage(jpeg), "JPEG 23 17");
    double difference = PeakImageDifference(jpeg, smooth);
    EXPECT_GE(difference, 0);
    EXPECT_LE(difference, 0.05);

    // The kit reads its own files back, the WMF (which ImageMagick here
    // cannot read) at its own size.
    for (const char* name : { "out.PNG", "out.tga", "out.psd" }) {
        SCOPED_TRACE(name);
        std::string back = dir.file("back.bmp");
        // Reads the files written by the loop above, so that loop has to run first. With the
        // lossless formats the round trip must be exact.
        ASSERT_EQ(ReadImageFile(dir.file(name).c_str(), back.c_str()), 1);
        EXPECT_EQ(PeakImageDifference(back, source), 0);
    }
    std::string wmf = dir.file("out.wmf");
    ASSERT_EQ(WriteImageFile(source.c_str(), wmf.c_str()), 1);
    std::string back = dir.file("back.bmp");
    // The size and the exact pixels must survive, so playing the written metafile may not scale
    // the picture.
    ASSERT_EQ(ReadImageFile(wmf.c_str(), back.c_str()), 1);
    EXPECT_EQ(gImageWidth, 23);
    EXPECT_EQ(gImageHeight, 17);
    EXPECT_EQ(PeakImageDifference(back, source), 0);

    // Formats the kit does not write.
    for (const char* name : { "out.tif", "out.emf", "out.pcx", "out" }) {
        SCOPED_TRACE(name);
        // TIFF, EMF and PCX can be read but not written, and "out" has no ending at all. In each
        // case the call returns 0 and creates no file.
        EXPECT_EQ(WriteImageFile(source.c_str(), dir.file(name).c_str()), 0);
        EXPECT_FALSE(FileExists(dir.file(name)));
    }
}

TEST_F(ImageFiles, CropRotateAndSize)
{
    std::string source = Put("pattern.bmp", PatternBmp(40, 30));
    std::string cropped = dir.file("cropped.bmp"), reference = dir.file("reference.bmp");
    // The right and bottom edges are outside the part: 25 - 5 by 20 - 4 gives 20 by 16, the size
    // and offset passed to ImageMagick below. "+repage" there drops the offset that its crop
    // keeps.
    RECT part = { 5, 4, 25, 20 };
    ASSERT_EQ(CropBmpFile(source.c_str(), cropped.c_str(), &part), 1);
    ASSERT_EQ(RunLinuxProgram({ "convert", LinuxPath(source), "-crop", "20x16+5+4", "+repage",
                                "BMP3:" + LinuxPath(reference) })
                  .exitCode,
              0);
    EXPECT_EQ(IdentifyImage(cropped), "BMP3 20 16");
    EXPECT_EQ(PeakImageDifference(cropped, reference), 0);
    // Too small, also once cut to the picture.
    for (RECT small : { RECT{ 0, 0, 10, 20 }, RECT{ 0, 0, 20, 10 }, RECT{ 35, 0, 60, 20 } }) {
        // Ten pixels on either side are too few, though 16 passed above. The third part is wide
        // enough as asked, but only 40 - 35 = 5 columns of it lie in the picture.
        EXPECT_EQ(CropBmpFile(source.c_str(), dir.file("small.bmp").c_str(), &small), 0);
        EXPECT_FALSE(FileExists(dir.file("small.bmp")));
    }

    // A quarter turn counter-clockwise is exact.
    std::string turned = dir.file("turned.bmp");
    // A positive angle turns counter-clockwise here and clockwise in ImageMagick, hence the -90
    // for the reference. Width and height change places.
    ASSERT_EQ(RotateBmpFile(source.c_str(), turned.c_str(), 90.0f), 1);
    ASSERT_EQ(RunLinuxProgram({ "convert", LinuxPath(source), "-rotate", "-90",
                                "BMP3:" + LinuxPath(reference) })
                  .exitCode,
              0);
    EXPECT_EQ(IdentifyImage(turned), "BMP3 30 40");
    EXPECT_EQ(PeakImageDifference(turned, reference), 0);
    // Another angle: the picture that holds the turned one.
    ASSERT_EQ(RotateBmpFile(source.c_str(), turned.c_str(), 30.0f), 1);
    // The sums are 49.64 and 45.98, taken to the next whole pixel.
    EXPECT_EQ(IdentifyImage(turned), "BMP3 50 46");   // 40 cos 30 + 30 sin 30, 40 sin 30 + 30 cos 30
    // An angle of zero is refused, not answered with a copy.
    EXPECT_EQ(RotateBmpFile(source.c_str(), dir.file("none.bmp").c_str(), 0.0f), 0);
    EXPECT_FALSE(FileExists(dir.file("none.bmp")));

    int32_t width = -1, height = -1;
    ASSERT_EQ(GetBmpFileSize(source.c_str(), &width, &height), 1);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 30);
    // The header holds a height of -2 for rows from the top, and the size is given without the
    // sign.
    std::string topDown = Put("top.bmp", BmpFile(3, -2, 24, BI_RGB, 0, Bytes(), Bytes().zeros(16)));
    ASSERT_EQ(GetBmpFileSize(topDown.c_str(), &width, &height), 1);
    EXPECT_EQ(height, 2);
    // Starts with B as a BMP does, but the second letter is wrong, so both have to be checked.
    std::string notBmp = Put("text.bmp", Bytes().text("BA not a bitmap file header"));
    // Set to a value that no file here has, so that the check below shows a refused file leaving
    // the caller's width alone.
    width = height = 7;
    EXPECT_EQ(GetBmpFileSize(notBmp.c_str(), &width, &height), 0);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(GetBmpFileSize(dir.file("missing.bmp").c_str(), &width, &height), 0);
}

}  // namespace
