// Image files made in the tests: byte by byte for the formats the program
// reads with its own code, through libpng, libjpeg and libtiff for the
// others. The pixels follow one pattern, so that every picture has
// distinct colours in every row and column.
#ifndef SHEET_TESTS_LAYOUT_IMAGE_FIXTURE_H
#define SHEET_TESTS_LAYOUT_IMAGE_FIXTURE_H

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace image_fixture {

struct Rgb {
    uint8_t r, g, b;
};

// The pattern's colour at a pixel.
inline Rgb PatternColour(int x, int y)
{
    return { (uint8_t)(x * 37 + y * 11), (uint8_t)(x * 5 + y * 53 + 40), (uint8_t)(x * x * 3 + y * 21) };
}

// Colour i of a palette of up to 256 distinct colours.
inline Rgb PaletteColour(int i)
{
    return { (uint8_t)(i * 7 + 3), (uint8_t)(i * 13 + 100), (uint8_t)(255 - i) };
}

// A growing byte string with little- and big-endian writers.
struct Bytes : std::vector<uint8_t> {
    Bytes& u8(unsigned v)
    {
        push_back((uint8_t)v);
        return *this;
    }
    Bytes& le16(unsigned v) { return u8(v).u8(v >> 8); }
    Bytes& le32(uint32_t v) { return le16(v).le16(v >> 16); }
    Bytes& be16(unsigned v) { return u8(v >> 8).u8(v); }
    Bytes& be32(uint32_t v) { return be16(v >> 16).be16(v); }
    Bytes& text(const char* s)
    {
        while (*s) u8((uint8_t)*s++);
        return *this;
    }
    Bytes& zeros(size_t n)
    {
        insert(end(), n, 0);
        return *this;
    }
    Bytes& add(const std::vector<uint8_t>& more)
    {
        insert(end(), more.begin(), more.end());
        return *this;
    }
    Bytes& rgb(Rgb c) { return u8(c.r).u8(c.g).u8(c.b); }
    Bytes& bgr(Rgb c) { return u8(c.b).u8(c.g).u8(c.r); }
};

// A BMP file with a 40-byte information header; `table` is the colour
// table or the channel masks, `bits` the pixel rows as stored.
inline Bytes BmpFile(int32_t width, int32_t height, int bitCount, uint32_t compression,
                     uint32_t coloursUsed, const Bytes& table, const Bytes& bits)
{
    const uint32_t offset = 14 + 40 + (uint32_t)table.size();
    Bytes b;
    b.text("BM").le32(offset + (uint32_t)bits.size()).le32(0).le32(offset);
    b.le32(40).le32((uint32_t)width).le32((uint32_t)height).le16(1).le16(bitCount);
    b.le32(compression).le32((uint32_t)bits.size()).le32(2835).le32(2835).le32(coloursUsed).le32(0);
    return b.add(table).add(bits);
}

// A 24-bit BMP of the colours `colourAt` gives, rows from the bottom.
template <typename ColourAt>
Bytes PixelBmp(int width, int height, ColourAt colourAt)
{
    Bytes bits;
    for (int y = height - 1; y >= 0; y--) {
        for (int x = 0; x < width; x++) bits.bgr(colourAt(x, y));
        bits.zeros((4 - (width * 3) % 4) % 4);
    }
    return BmpFile(width, height, 24, BI_RGB, 0, Bytes(), bits);
}

inline Bytes PatternBmp(int width, int height)
{
    return PixelBmp(width, height, PatternColour);
}

// Two colour blocks side by side: the left half `left`, the right `right`.
inline Bytes TwoBlockBmp(int width, int height, Rgb left, Rgb right)
{
    return PixelBmp(width, height, [&](int x, int) { return x < width / 2 ? left : right; });
}

// Through the libraries (image_fixture.cpp). `rgb` holds width x height
// pixels, rows from the top.
std::vector<uint8_t> PatternPixels(int width, int height);
// A PNG of the given colour type and depth: `samples` are the rows as
// libpng takes them; `palette` and `transparency` only where they apply.
bool WritePng(const std::string& path, int width, int height, int colourType, int bitDepth,
              bool interlaced, const std::vector<uint8_t>& samples,
              const std::vector<Rgb>& palette = {}, const std::vector<uint8_t>& transparency = {});
// A JPEG of `components` samples a pixel in the colour space given (an
// Adobe marker is written for CMYK).
bool WriteJpeg(const std::string& path, int width, int height, int components, int colourSpace,
               const std::vector<uint8_t>& samples, int quality = 95);
// One page of a TIFF file.
struct TiffPage {
    int width, height;
    int samplesPerPixel;
    int photometric;
    int compression;
    std::vector<uint8_t> samples;      // 8 bits a sample, rows from the top
    std::vector<Rgb> palette;          // for a palette image
    int tile = 0;                      // the side of square tiles; 0 for strips
};
bool WriteTiff(const std::string& path, const std::vector<TiffPage>& pages);

}  // namespace image_fixture

#endif
