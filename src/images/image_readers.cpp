// The image kit's own readers: Windows BMP (and TTX textures, which are BMP
// files), Truevision Targa, ZSoft PCX, the flattened composite of a
// Photoshop file and the wireless bitmap. Each takes every size, count and
// offset of the file as untrusted: a file that does not hold what its header
// promises is refused.
#include "images/images.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Decodes five picture formats into one layout: rows from the top, three bytes a pixel in red,
// green, blue order with no padding between rows. Each reader goes forward through the source, so
// a part it has no use for must still be read or skipped before the next one is found. Header
// checks come first and AllocKitImage late: a refusal before it leaves the image alone, and a
// failure after it frees the image before returning false. Pixel loops index their row buffers and
// the image unchecked, relying on those earlier checks of size and depth. SizeBuffer and PutPixel
// are shared by the readers, and KitBmpSize shares the header parsing of ReadKitBmp.
struct Rgb {
    uint8_t r, g, b;
};

// Does no bounds check: callers must keep x below the width and y below the height. The 64-bit
// coordinates also make the offset a 64-bit product.
void PutPixel(const KitImage* image, int64_t x, int64_t y, Rgb colour)
{
    uint8_t* p = KitPixels(image) + (y * image->width + x) * 3;
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
}

// An 8-bit value from a field of `bits` bits.
uint8_t ScaleToByte(uint32_t value, int bits)
{
    // A field of no bits, as an absent channel mask gives, becomes 0 here; further down it would
    // divide by zero.
    if (bits <= 0) return 0;
    // Wide fields keep their top eight bits, so a 10-bit 1023 gives 1023 >> 2 = 255.
    if (bits >= 8) return (uint8_t)(value >> (bits - 8));
    const uint32_t largest = (1u << bits) - 1;
    // Adding half the divisor rounds to the nearest value and maps the largest field value to 255.
    // With 5 bits, 31 gives 255 and 16 gives (4080 + 15) / 31 = 132.
    return (uint8_t)((value * 255 + largest / 2) / largest);
}

// A byte buffer that the readers size from the file: its size is checked
// before it is allocated.
bool SizeBuffer(std::vector<uint8_t>* buffer, int64_t bytes)
{
    // A negative size must be caught before the cast to size_t, which would turn it into a huge
    // one.
    if (bytes < 0 || bytes > kKitLargestBytes) return false;
    try {
        // assign also clears what an earlier use left behind, so a buffer reused for row after row
        // starts each time at zero.
        buffer->assign((size_t)bytes, 0);
    } catch (...) {
        // A failed allocation becomes an ordinary false, so callers handle it like a bad file.
        return false;
    }
    return true;
}

// ---- BMP ---------------------------------------------------------------------

struct BitField {
    uint32_t mask;
    int shift;
    int bits;
};

// Finds the lowest set bit and the length of the unbroken run of ones above it: 0x7C00 gives shift
// 10 and 5 bits.
BitField MakeBitField(uint32_t mask)
{
    BitField field = { mask, 0, 0 };
    // With no bit set, the search for the lowest one would not end. The zero width left here makes
    // FieldValue return 0 for the channel.
    if (!mask) return field;
    while (!((mask >> field.shift) & 1)) field.shift++;
    while (field.shift + field.bits < 32 && ((mask >> (field.shift + field.bits)) & 1)) field.bits++;
    return field;
}

uint8_t FieldValue(uint32_t pixel, const BitField& field)
{
    return ScaleToByte((pixel & field.mask) >> field.shift, field.bits);
}

// These are compared with the compression field of the header. The last two both bring channel
// masks; they differ in how many bytes of masks follow a short header, 12 or 16.
enum : uint32_t {
    kBmpRgb = 0,
    kBmpRle8 = 1,
    kBmpRle4 = 2,
    kBmpBitFields = 3,
    kBmpAlphaBitFields = 6,
};

// Decodes run-length coded BMP pixels into one palette index per pixel,
// rows from the bottom as stored. Pixels the data leaves out keep index 0.
bool DecodeBmpRle(const std::vector<uint8_t>& data, bool fourBit, int64_t width, int64_t height,
                  std::vector<uint8_t>* indices)
{
    if (!SizeBuffer(indices, width * height)) return false;
    size_t at = 0;
    int64_t x = 0, y = 0;
    // x moves on even when the pixel is dropped, so a run too long for its row is cut off at the
    // right edge and does not wrap into the next row. Only the end-of-line code sets x back to 0.
    auto put = [&](uint8_t index) {
        if (x < width && y < height) (*indices)[(size_t)(y * width + x)] = index;
        x++;
    };
    // Codes come in pairs of bytes, so a single byte left over ends the decoding. Running out of
    // data without an end-of-bitmap code is accepted.
    while (at + 1 < data.size() && y < height) {
        uint8_t count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) {
            // In 4-bit data the value byte holds two indices that alternate, high half first:
            // count 5 with value 0x12 gives 1, 2, 1, 2, 1.
            for (int i = 0; i < count; i++)
                put(fourBit ? (uint8_t)(i % 2 ? value & 15 : value >> 4) : value);
            continue;
        }
        if (value == 0) {            // end of line
            x = 0;
            y++;
        } else if (value == 1) {     // end of bitmap
            break;
        } else if (value == 2) {     // delta
            // The two bytes of a delta move right and up in stored rows. They are unsigned, so x
            // and y cannot go back; a jump past the last row ends the loop.
            if (at + 1 >= data.size()) return false;
            x += data[at];
            y += data[at + 1];
            at += 2;
        } else {                     // a run of literal pixels, padded to a word
            // Two 4-bit pixels share a byte and an odd last one takes a byte of its own: 5 pixels
            // need 3 bytes.
            size_t bytes = fourBit ? (value + 1) / 2 : value;
            if (at + bytes > data.size()) return false;
            for (int i = 0; i < value; i++) {
                uint8_t byte = data[at + (fourBit ? i / 2 : i)];
                put(fourBit ? (uint8_t)(i % 2 ? byte & 15 : byte >> 4) : byte);
            }
            // Rounds up to an even count, so 3 bytes of literals advance by 4. If the padding byte
            // is missing at the end, the position lands one past the data and the loop condition
            // stops there.
            at += (bytes + 1) & ~(size_t)1;
        }
    }
    return true;
}

}  // namespace

namespace {

// The fixed part of a BMP file: the file header and the information header
// (the old core header of 12 bytes too), which the source is left after.
struct BmpHeader {
    // Counted from the start of the file. ReadKitBmp uses it both to cut the colour table and to
    // find the pixels.
    uint32_t bitsOffset;
    uint32_t headerSize;
    // The 12-byte header has 16-bit sizes and no compression field, and its colour table takes 3
    // bytes an entry, not 4.
    bool core;
    int64_t width;
    int64_t height;      // made positive; topDown tells the row order
    bool topDown;
    uint32_t bitCount;
    uint32_t compression;
    // Zero stands for the full table that the bit count allows.
    uint32_t coloursUsed;
    uint8_t bytes[124];  // the information header as read
};

bool ReadBmpHeader(KitSource* source, BmpHeader* bmp)
{
    uint8_t fileHeader[14];
    if (!KitReadExact(source, fileHeader, sizeof fileHeader)) return false;
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M') return false;
    bmp->bitsOffset = KitU32LE(fileHeader + 10);

    uint8_t* header = bmp->bytes;
    // Headers may be as short as 16 bytes. The fields beyond the end of such a header then read as
    // 0, which means no compression and a full colour table.
    memset(header, 0, sizeof bmp->bytes);
    if (!KitReadExact(source, header, 4)) return false;
    bmp->headerSize = KitU32LE(header);
    bmp->core = bmp->headerSize == 12;
    // The upper bound keeps the read below inside the 124-byte array; the lower one makes sure the
    // bit count at offset 14 was really read.
    if (!bmp->core && (bmp->headerSize < 16 || bmp->headerSize > sizeof bmp->bytes)) return false;
    if (!KitReadExact(source, header + 4, bmp->headerSize - 4)) return false;
    bmp->compression = kBmpRgb;
    bmp->coloursUsed = 0;
    if (bmp->core) {
        bmp->width = KitU16LE(header + 4);
        bmp->height = KitU16LE(header + 6);
        bmp->bitCount = KitU16LE(header + 10);
    } else {
        // Read as signed, since a negative height marks rows stored from the top. The 64-bit field
        // lets even the lowest 32-bit value be negated below without overflow.
        bmp->width = (int32_t)KitU32LE(header + 4);
        bmp->height = (int32_t)KitU32LE(header + 8);
        bmp->bitCount = KitU16LE(header + 14);
        bmp->compression = KitU32LE(header + 16);
        bmp->coloursUsed = KitU32LE(header + 32);
        // The OS/2 header of 64 bytes gives other meanings to 3 and 4.
        if (bmp->headerSize == 64 && bmp->compression >= kBmpBitFields) return false;
    }
    bmp->topDown = bmp->height < 0;
    if (bmp->topDown) bmp->height = -bmp->height;
    return KitSizeAllowed(bmp->width, bmp->height);
}

}  // namespace

// Reads only the headers, so it may accept a file that ReadKitBmp refuses for its compression or
// missing pixels. The source is left after the information header and is not rewound.
bool KitBmpSize(KitSource* source, int32_t* width, int32_t* height)
{
    BmpHeader bmp;
    if (!ReadBmpHeader(source, &bmp)) return false;
    *width = (int32_t)bmp.width;
    *height = (int32_t)bmp.height;
    return true;
}

bool ReadKitBmp(KitSource* source, KitImage* image)
{
    BmpHeader bmp;
    if (!ReadBmpHeader(source, &bmp)) return false;
    const uint8_t* header = bmp.bytes;
    const uint32_t headerSize = bmp.headerSize, bitCount = bmp.bitCount;
    const uint32_t compression = bmp.compression, bitsOffset = bmp.bitsOffset;
    const int64_t width = bmp.width, height = bmp.height;
    const bool core = bmp.core, topDown = bmp.topDown;

    // The pixel loops trust the bit count from here on: their default case takes whatever is not
    // 1, 4, 8 or 24 as 16 or 32. Run-length coding is accepted only with rows stored from the
    // bottom.
    bool supported = false;
    switch (compression) {
    case kBmpRgb: supported = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 ||
                              bitCount == 24 || bitCount == 32; break;
    case kBmpRle8: supported = bitCount == 8 && !topDown; break;
    case kBmpRle4: supported = bitCount == 4 && !topDown; break;
    case kBmpBitFields:
    case kBmpAlphaBitFields: supported = bitCount == 16 || bitCount == 32; break;
    }
    if (!supported) return false;

    // The channel masks: in the header from 52 bytes on, else after it.
    uint32_t masks[3] = { 0, 0, 0 };
    if (compression == kBmpBitFields || compression == kBmpAlphaBitFields) {
        if (headerSize >= 52) {
            for (int i = 0; i < 3; i++) masks[i] = KitU32LE(header + 40 + 4 * i);
        } else {
            uint8_t extra[16];
            // All 16 bytes are read when there is an alpha mask, though only three masks are used,
            // so that the source stands after the masks when the start of the pixels is worked
            // out.
            size_t bytes = compression == kBmpAlphaBitFields ? 16 : 12;
            if (!KitReadExact(source, extra, bytes)) return false;
            for (int i = 0; i < 3; i++) masks[i] = KitU32LE(extra + 4 * i);
        }
    } else if (bitCount == 16) {
        // Without masks of their own, 16-bit pixels are five bits a channel with the top bit
        // unused.
        masks[0] = 0x7C00; masks[1] = 0x03E0; masks[2] = 0x001F;
    } else if (bitCount == 32) {
        masks[0] = 0xFF0000; masks[1] = 0xFF00; masks[2] = 0xFF;
    }
    const BitField fields[3] = { MakeBitField(masks[0]), MakeBitField(masks[1]),
                                 MakeBitField(masks[2]) };

    // The colour table, cut to what lies before the bits when their offset
    // says the table is shorter.
    Rgb palette[256] = {};
    uint32_t colours = 0;
    if (bitCount <= 8) {
        const uint32_t indexable = 1u << bitCount;
        // A count larger than the indices can reach is cut to the full table, which also keeps the
        // loop below within the 256 palette entries.
        colours = bmp.coloursUsed == 0 || bmp.coloursUsed > indexable ? indexable
                                                                        : bmp.coloursUsed;
        const int entryBytes = core ? 3 : 4;
        const int64_t tableStart = KitTell(source);
        // For example, 8-bit pixels with a 40-byte header put the table at 54. A pixel offset of
        // 118 then leaves room for (118 - 54) / 4 = 16 colours, not 256.
        if (bitsOffset > tableStart && bitsOffset < tableStart + (int64_t)colours * entryBytes)
            colours = (uint32_t)((bitsOffset - tableStart) / entryBytes);
        for (uint32_t i = 0; i < colours; i++) {
            uint8_t entry[4];
            if (!KitReadExact(source, entry, entryBytes)) return false;
            // Entries are stored blue, green, red; the fourth byte, where there is one, is
            // dropped.
            palette[i] = { entry[2], entry[1], entry[0] };
        }
    }
    // The bits start at the file header's offset when it lies past the
    // headers and the table, else right after them.
    int64_t bitsStart = KitTell(source);
    // An offset that points back into the headers or past the end of the file is ignored, and the
    // pixels are taken from the current position.
    if (bitsOffset >= bitsStart && bitsOffset < source->size) bitsStart = bitsOffset;
    if (!KitSeek(source, bitsStart)) return false;
    if (!AllocKitImage(image, width, height)) return false;

    // The table may hold fewer colours than the pixels can name, so an index past its end gives
    // black.
    auto paletteColour = [&](uint32_t index) {
        return index < colours ? palette[index] : Rgb{ 0, 0, 0 };
    };
    // Stored row 0 is the bottom one unless the file is top-down: with 10 rows it lands in output
    // row 9.
    auto outputRow = [&](int64_t storedRow) { return topDown ? storedRow : height - 1 - storedRow; };

    if (compression == kBmpRle8 || compression == kBmpRle4) {
        std::vector<uint8_t> data, indices;
        // The coded length is not taken from the header: everything left in the source is loaded,
        // and the decoder stops at its end code or at the last row.
        if (!SizeBuffer(&data, KitBytesLeft(source)) ||
            !KitReadExact(source, data.data(), data.size()) ||
            !DecodeBmpRle(data, compression == kBmpRle4, width, height, &indices)) {
            FreeKitImage(image);
            return false;
        }
        for (int64_t y = 0; y < height; y++)
            for (int64_t x = 0; x < width; x++)
                PutPixel(image, x, outputRow(y), paletteColour(indices[(size_t)(y * width + x)]));
        return true;
    }

    // Rows are padded to four bytes. For 24-bit pixels and a width of 3, that is 72 bits: a stride
    // of 12 bytes, of which 9 hold pixels.
    const int64_t stride = (width * bitCount + 31) / 32 * 4;
    const int64_t usedBytes = (width * bitCount + 7) / 8;
    // The last row's padding may be missing.
    if (KitBytesLeft(source) < stride * (height - 1) + usedBytes) {
        FreeKitImage(image);
        return false;
    }
    std::vector<uint8_t> row;
    if (!SizeBuffer(&row, stride)) {
        FreeKitImage(image);
        return false;
    }
    for (int64_t y = 0; y < height; y++) {
        // A plain KitRead, not an exact one, because the last row may come up short by its
        // padding. The test that follows still asks for each byte that holds pixels.
        size_t got = KitRead(source, row.data(), (size_t)stride);
        if ((int64_t)got < usedBytes) {
            FreeKitImage(image);
            return false;
        }
        const int64_t out = outputRow(y);
        for (int64_t x = 0; x < width; x++) {
            Rgb colour;
            switch (bitCount) {
            // The leftmost pixel sits in the highest bit; pixel 0 shifts by 7 and pixel 7 by 0.
            case 1: colour = paletteColour((row[(size_t)(x / 8)] >> (7 - x % 8)) & 1); break;
            case 4: colour = paletteColour((row[(size_t)(x / 2)] >> (x % 2 ? 0 : 4)) & 15); break;
            case 8: colour = paletteColour(row[(size_t)x]); break;
            case 24: {
                const uint8_t* p = &row[(size_t)(x * 3)];
                colour = { p[2], p[1], p[0] };
                break;
            }
            default: {
                uint32_t pixel = bitCount == 16 ? KitU16LE(&row[(size_t)(x * 2)])
                                                : KitU32LE(&row[(size_t)(x * 4)]);
                colour = { FieldValue(pixel, fields[0]), FieldValue(pixel, fields[1]),
                           FieldValue(pixel, fields[2]) };
                break;
            }
            }
            PutPixel(image, x, out, colour);
        }
    }
    return true;
}

// ---- Targa ---------------------------------------------------------------------

namespace {

// A Targa pixel of 2, 3 or 4 bytes (blue first) or a 15/16-bit one.
Rgb TargaColour(const uint8_t* p, int bytes)
{
    if (bytes == 2) {
        uint16_t v = KitU16LE(p);
        return { ScaleToByte((v >> 10) & 31, 5), ScaleToByte((v >> 5) & 31, 5),
                 ScaleToByte(v & 31, 5) };
    }
    return { p[2], p[1], p[0] };
}

}  // namespace

bool ReadKitTarga(KitSource* source, KitImage* image)
{
    uint8_t header[18];
    if (!KitReadExact(source, header, sizeof header)) return false;
    const int idLength = header[0], mapType = header[1], type = header[2];
    const uint32_t mapFirst = KitU16LE(header + 3), mapLength = KitU16LE(header + 5);
    const int mapBits = header[7];
    const int64_t width = KitU16LE(header + 12), height = KitU16LE(header + 14);
    const int depth = header[16], descriptor = header[17];
    const int base = type & 7;
    const bool rle = (type & 8) != 0;
    // Clearing bit 3 folds the run-length types onto the plain ones, which lets through 1, 2, 3,
    // 9, 10 and 11. The test uses the whole byte because base keeps only three bits: type 17 would
    // otherwise pass as 1.
    if ((type & ~8) < 1 || (type & ~8) > 3 || mapType > 1) return false;
    if (base == 1 && mapType != 1) return false;
    if (!KitSizeAllowed(width, height)) return false;
    switch (base) {
    case 1: if (depth != 8 && depth != 16) return false; break;
    case 2: if (depth != 15 && depth != 16 && depth != 24 && depth != 32) return false; break;
    case 3: if (depth != 8 && depth != 16) return false; break;
    }
    if (!KitSkip(source, idLength)) return false;

    std::vector<Rgb> map;
    if (mapType == 1) {
        // Checked even for images that do not use the map, since it lies before the pixels and has
        // to be read past in any case.
        if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32) return false;
        const int entryBytes = (mapBits + 7) / 8;
        // Tested before the resize, so the map takes no memory for entries the file does not hold.
        if ((int64_t)mapLength * entryBytes > KitBytesLeft(source)) return false;
        map.resize(mapLength);
        for (uint32_t i = 0; i < mapLength; i++) {
            uint8_t entry[4];
            if (!KitReadExact(source, entry, entryBytes)) return false;
            map[i] = TargaColour(entry, entryBytes);
        }
    }
    // Rounds up, so a depth of 15 takes 2 bytes like 16.
    const int pixelBytes = (depth + 7) / 8;
    auto colourOf = [&](const uint8_t* p) -> Rgb {
        if (base == 1) {
            uint32_t index = pixelBytes == 2 ? KitU16LE(p) : p[0];
            // Pixel values count from mapFirst: if that is 16, value 18 picks map[2]. Values below
            // it or past the map give black; testing the lower bound first keeps the unsigned
            // subtraction from wrapping.
            return index >= mapFirst && index - mapFirst < map.size() ? map[index - mapFirst]
                                                                     : Rgb{ 0, 0, 0 };
        }
        // For 16-bit grey only the first byte is the shade; the second is read with the pixel and
        // ignored.
        if (base == 3) return { p[0], p[0], p[0] };
        return TargaColour(p, pixelBytes);
    };

    const int64_t pixels = width * height;
    // Only plain data has a length known beforehand. Run-length data is found too short in the
    // loop, by `done` falling short of `pixels`.
    if (!rle && KitBytesLeft(source) < pixels * pixelBytes) return false;
    if (!AllocKitImage(image, width, height)) return false;
    const bool fromTop = (descriptor & 0x20) != 0, fromRight = (descriptor & 0x10) != 0;
    // Turns a position in file order into a place in the image. With width 4, height 4 and rows
    // from the bottom, index 5 is stored row 1, column 1 and goes to output row 2. Packets may
    // therefore cross row ends freely.
    auto store = [&](int64_t index, Rgb colour) {
        int64_t row = index / width, column = index % width;
        PutPixel(image, fromRight ? width - 1 - column : column, fromTop ? row : height - 1 - row,
                 colour);
    };

    uint8_t pixel[4];
    int64_t done = 0;
    while (done < pixels) {
        int64_t count = 1;
        bool run = false;
        if (rle) {
            int packet = KitGetByte(source);
            if (packet < 0) break;
            // The low seven bits hold the count less one, and the high bit marks a run: 0x83 is
            // one colour repeated 4 times, 0x03 is 4 separate pixels.
            count = (packet & 0x7F) + 1;
            run = (packet & 0x80) != 0;
            // A last packet that claims more pixels than are left is cut, which keeps store inside
            // the image.
            if (count > pixels - done) count = pixels - done;
        }
        if (run) {
            if (!KitReadExact(source, pixel, pixelBytes)) break;
            Rgb colour = colourOf(pixel);
            for (int64_t i = 0; i < count; i++) store(done++, colour);
        } else {
            bool cut = false;
            for (int64_t i = 0; i < count && !cut; i++) {
                cut = !KitReadExact(source, pixel, pixelBytes);
                if (!cut) store(done++, colourOf(pixel));
            }
            if (cut) break;
        }
    }
    if (done < pixels) {
        FreeKitImage(image);
        return false;
    }
    return true;
}

// ---- PCX ---------------------------------------------------------------------

bool ReadKitPcx(KitSource* source, KitImage* image)
{
    uint8_t header[128];
    if (!KitReadExact(source, header, sizeof header)) return false;
    const int version = header[1], encoding = header[2], bits = header[3];
    if (header[0] != 0x0A || version > 5 || encoding > 1) return false;
    // The header gives the first and last column, both included: 0 to 639 makes 640.
    const int64_t width = (int64_t)KitU16LE(header + 8) - KitU16LE(header + 4) + 1;
    const int64_t height = (int64_t)KitU16LE(header + 10) - KitU16LE(header + 6) + 1;
    const int planes = header[65];
    const int64_t lineBytes = KitU16LE(header + 66);
    // These layouts yield indices of at most 15, so the 16 header colours filled in below cover
    // them.
    const bool indexedPlanes = (bits == 1 && planes >= 1 && planes <= 4) ||
                               ((bits == 2 || bits == 4) && planes == 1);
    const bool byteChannels = bits == 8 && (planes == 1 || planes == 3 || planes == 4);
    if (!indexedPlanes && !byteChannels) return false;
    // A line must hold at least the visible pixels, because the loop below indexes it by x
    // unchecked: 10 pixels of 1 bit need 2 bytes. Extra bytes are decoded and ignored.
    if (!KitSizeAllowed(width, height) || lineBytes * 8 < width * bits) return false;

    // The palette: the 16 colours of the header, or for 256 colours the
    // table at the end of the file (marked by 12), else shades of grey.
    Rgb palette[256];
    for (int i = 0; i < 16; i++)
        palette[i] = { header[16 + 3 * i], header[17 + 3 * i], header[18 + 3 * i] };
    // A two-colour file whose first two entries are equal would come out as one flat colour, so
    // black and white stand in.
    if (bits == 1 && planes == 1 &&
        palette[0].r == palette[1].r && palette[0].g == palette[1].g && palette[0].b == palette[1].b) {
        palette[0] = { 0, 0, 0 };
        palette[1] = { 255, 255, 255 };
    }
    if (bits == 8 && planes == 1) {
        for (int i = 0; i < 256; i++) palette[i] = { (uint8_t)i, (uint8_t)i, (uint8_t)i };
        uint8_t table[769];
        // The table is one marker byte and 256 colours of 3 bytes, 769 in all. The size test keeps
        // it from overlapping the 128-byte header.
        if (source->size >= 128 + 769 && KitSeek(source, source->size - 769) &&
            KitReadExact(source, table, sizeof table) && table[0] == 12)
            for (int i = 0; i < 256; i++)
                palette[i] = { table[1 + 3 * i], table[2 + 3 * i], table[3 + 3 * i] };
        // Looking for the table moved the source to the end of the file; the pixels start right
        // after the header.
        if (!KitSeek(source, 128)) return false;
    }

    std::vector<uint8_t> line;
    // The buffer comes first, so if it fails there is no image to free yet.
    if (!SizeBuffer(&line, lineBytes * planes) || !AllocKitImage(image, width, height)) return false;
    // Runs may carry over from one scan line into the next.
    int runLeft = 0, runValue = 0;
    for (int64_t y = 0; y < height; y++) {
        for (size_t filled = 0; filled < line.size();) {
            // Finishes a pending run before taking a new code. One pass fills all the planes of a
            // line, so runs may cross from plane to plane as well.
            if (runLeft > 0) {
                line[filled++] = (uint8_t)runValue;
                runLeft--;
                continue;
            }
            int byte = KitGetByte(source);
            if (byte < 0) {
                FreeKitImage(image);
                return false;
            }
            // Two set high bits mark a run: 0xC5 then 7 writes 7 five times. A count of 0 takes
            // its value byte and writes nothing.
            if (encoding == 1 && (byte & 0xC0) == 0xC0) {
                runLeft = byte & 0x3F;
                runValue = KitGetByte(source);
                if (runValue < 0) {
                    FreeKitImage(image);
                    return false;
                }
            } else {
                line[filled++] = (uint8_t)byte;
            }
        }
        for (int64_t x = 0; x < width; x++) {
            Rgb colour;
            if (byteChannels && planes >= 3) {
                colour = { line[(size_t)x], line[(size_t)(lineBytes + x)],
                           line[(size_t)(2 * lineBytes + x)] };
            } else if (byteChannels) {
                colour = palette[line[(size_t)x]];
            } else if (planes == 1) {
                const int64_t bit = x * bits;
                // Leftmost pixels sit in the highest bits. With 2 bits a pixel, x = 5 starts at
                // bit 10: byte 1, shift 8 - 2 - 2 = 4.
                const int shift = 8 - bits - (int)(bit % 8);
                colour = palette[(line[(size_t)(bit / 8)] >> shift) & ((1 << bits) - 1)];
            } else {
                // Each plane gives one bit of the index, the first plane the lowest: bits 1, 0, 1,
                // 0 from planes 0 to 3 make 5.
                int index = 0;
                for (int p = 0; p < planes; p++)
                    index |= ((line[(size_t)(p * lineBytes + x / 8)] >> (7 - x % 8)) & 1) << p;
                colour = palette[index];
            }
            PutPixel(image, x, y, colour);
        }
    }
    return true;
}

// ---- Photoshop ---------------------------------------------------------------------

namespace {

// Compared with the mode word of the header. A mode outside this list ends in the default case of
// ReadKitPhotoshop and is refused.
enum : uint16_t {
    kPsdBitmap = 0,
    kPsdGrey = 1,
    kPsdIndexed = 2,
    kPsdRgb = 3,
    kPsdCmyk = 4,
    kPsdMultichannel = 7,
    kPsdDuotone = 8,
    kPsdLab = 9,
};

// Expands one PackBits-coded row into `row`; false when the codes run past
// the row or the data.
bool UnpackBitsRow(const uint8_t* data, size_t size, std::vector<uint8_t>* row)
{
    size_t at = 0, out = 0;
    while (at < size && out < row->size()) {
        // The signed code byte chooses the case: 2 copies the next 3 bytes, while 0xFE is -2 and
        // repeats the next byte 3 times. -128 does nothing. Codes that end early leave the rest of
        // the row as the caller set it.
        const int n = (int8_t)data[at++];
        if (n >= 0) {
            if (at + n + 1 > size || out + n + 1 > row->size()) return false;
            memcpy(row->data() + out, data + at, (size_t)n + 1);
            at += (size_t)n + 1;
            out += (size_t)n + 1;
        } else if (n != -128) {
            if (at >= size || out + 1 - n > row->size()) return false;
            memset(row->data() + out, data[at++], (size_t)(1 - n));
            out += (size_t)(1 - n);
        }
    }
    return true;
}

// CIE L*a*b* (D65 white) to sRGB.
Rgb LabToRgb(uint8_t lByte, uint8_t aByte, uint8_t bByte)
{
    // The bytes stretch lightness over 0 to 100 and shift a and b so that 128 is neutral. 255,
    // 128, 128 makes fx, fy and fz all 1 and comes out as white.
    const double l = lByte * 100.0 / 255.0, a = aByte - 128.0, b = bByte - 128.0;
    const double fy = (l + 16.0) / 116.0, fx = fy + a / 500.0, fz = fy - b / 200.0;
    auto inverse = [](double t) {
        // The cube applies above 6/29; below it the curve is a straight line, which L*a*b* uses
        // near black.
        return t > 6.0 / 29.0 ? t * t * t : 3.0 * (6.0 / 29.0) * (6.0 / 29.0) * (t - 4.0 / 29.0);
    };
    const double x = 0.95047 * inverse(fx), y = inverse(fy), z = 1.08883 * inverse(fz);
    const double linear[3] = { 3.2406 * x - 1.5372 * y - 0.4986 * z,
                               -0.9689 * x + 1.8758 * y + 0.0415 * z,
                               0.0557 * x - 0.2040 * y + 1.0570 * z };
    uint8_t out[3];
    for (int i = 0; i < 3; i++) {
        // Many L*a*b* colours lie outside sRGB. Clamping here keeps the result between 0 and 255
        // for the cast to a byte.
        double c = linear[i] <= 0.0 ? 0.0 : linear[i] >= 1.0 ? 1.0 : linear[i];
        c = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
        out[i] = (uint8_t)(c * 255.0 + 0.5);
    }
    return { out[0], out[1], out[2] };
}

// A section is a 4-byte big-endian length and that many bytes; an empty one is just the length.
bool SkipPsdSection(KitSource* source)
{
    uint8_t length[4];
    return KitReadExact(source, length, 4) && KitSkip(source, KitU32BE(length));
}

}  // namespace

bool ReadKitPhotoshop(KitSource* source, KitImage* image)
{
    uint8_t header[26];
    if (!KitReadExact(source, header, sizeof header)) return false;
    if (memcmp(header, "8BPS", 4) != 0 || KitU16BE(header + 4) != 1) return false;
    const int fileChannels = KitU16BE(header + 12);
    const int64_t height = KitU32BE(header + 14), width = KitU32BE(header + 18);
    const int depth = KitU16BE(header + 22), mode = KitU16BE(header + 24);
    if (fileChannels < 1 || fileChannels > 56 || !KitSizeAllowed(width, height)) return false;

    // The number of channels that are decoded, with 0 meaning refused. Channels beyond it, such as
    // alpha, are left unread, and a multichannel file shows its first channel as grey.
    int needed;
    switch (mode) {
    case kPsdBitmap: needed = depth == 1 ? 1 : 0; break;
    case kPsdGrey: case kPsdDuotone: case kPsdMultichannel: needed = 1; break;
    case kPsdIndexed: needed = depth == 8 ? 1 : 0; break;
    case kPsdRgb: case kPsdLab: needed = 3; break;
    case kPsdCmyk: needed = 4; break;
    default: needed = 0; break;
    }
    if (needed == 0 || fileChannels < needed) return false;
    if (mode != kPsdBitmap && depth != 8 && depth != 16) return false;

    // The colour mode data: the palette of an indexed image (256 reds, 256
    // greens, 256 blues).
    uint8_t length[4];
    if (!KitReadExact(source, length, 4)) return false;
    const uint32_t modeDataBytes = KitU32BE(length);
    uint8_t palette[768] = {};
    if (mode == kPsdIndexed) {
        // The size is tested before the subtraction, which is unsigned and would wrap. Anything
        // after the 768 palette bytes is skipped to reach the next section.
        if (modeDataBytes < sizeof palette || !KitReadExact(source, palette, sizeof palette) ||
            !KitSkip(source, modeDataBytes - sizeof palette))
            return false;
    } else if (!KitSkip(source, modeDataBytes)) {
        return false;
    }
    // The image resources and the layers are left out: the composite
    // follows them.
    if (!SkipPsdSection(source) || !SkipPsdSection(source)) return false;

    uint8_t compression[2];
    if (!KitReadExact(source, compression, 2)) return false;
    const int method = KitU16BE(compression);
    if (method > 1) return false;
    // One-bit rows are padded to whole bytes, so a width of 10 takes 2; 16-bit samples take 2
    // bytes each.
    const int64_t rowBytes = depth == 1 ? (width + 7) / 8 : width * (depth / 8);
    std::vector<uint32_t> rowSizes;
    if (method == 1) {
        // The table of packed row sizes covers all channels of the file, including the ones not
        // decoded, and must be read whole to reach the packed data behind it.
        const int64_t rows = (int64_t)fileChannels * height;
        if (rows * 2 > KitBytesLeft(source)) return false;
        rowSizes.resize((size_t)rows);
        for (auto& size : rowSizes) {
            uint8_t bytes[2];
            if (!KitReadExact(source, bytes, 2)) return false;
            size = KitU16BE(bytes);
        }
    } else if (rowBytes * height * needed > KitBytesLeft(source)) {
        return false;
    }

    std::vector<uint8_t> row, packed, black;
    if (!SizeBuffer(&row, rowBytes) || !AllocKitImage(image, width, height)) return false;
    // The image has room for only three channels, so the fourth ink waits in its own buffer until
    // the conversion at the end.
    if (mode == kPsdCmyk && !SizeBuffer(&black, width * height)) {
        FreeKitImage(image);
        return false;
    }
    uint8_t* pixels = KitPixels(image);
    // Channels are stored one after another, each as a full plane, so a pixel is complete only
    // after the last pass. The size table runs in the same order.
    for (int channel = 0; channel < needed; channel++) {
        for (int64_t y = 0; y < height; y++) {
            bool ok;
            if (method == 1) {
                const uint32_t size = rowSizes[(size_t)(channel * height + y)];
                // The row is shared by all passes; clearing it makes a packed row that ends early
                // finish in zeros and not in the pixels of the row before.
                std::fill(row.begin(), row.end(), 0);
                ok = SizeBuffer(&packed, size) && KitReadExact(source, packed.data(), size) &&
                     UnpackBitsRow(packed.data(), size, &row);
            } else {
                ok = KitReadExact(source, row.data(), row.size());
            }
            if (!ok) {
                FreeKitImage(image);
                return false;
            }
            for (int64_t x = 0; x < width; x++) {
                // A set bit is black in bitmap mode. Of a 16-bit sample only the first byte is
                // kept, the high one in this big-endian format.
                uint8_t value = depth == 1   ? ((row[(size_t)(x / 8)] >> (7 - x % 8)) & 1 ? 0 : 255)
                                : depth == 16 ? row[(size_t)(2 * x)]
                                              : row[(size_t)x];
                uint8_t* p = pixels + (y * width + x) * 3;
                if (needed == 1) {
                    p[0] = p[1] = p[2] = value;
                } else if (channel < 3) {
                    p[channel] = value;
                } else {
                    black[(size_t)(y * width + x)] = value;
                }
            }
        }
    }
    // Indexed colours, inks and L*a*b* become RGB. Photoshop keeps CMYK
    // values inverted: 255 is no ink.
    for (int64_t i = 0; i < width * height; i++) {
        uint8_t* p = pixels + i * 3;
        if (mode == kPsdIndexed) {
            // The channel loop left the index in all three bytes. It is copied out first because
            // the next line overwrites it.
            const uint8_t index = p[0];
            p[0] = palette[index];
            p[1] = palette[256 + index];
            p[2] = palette[512 + index];
        } else if (mode == kPsdCmyk) {
            const uint32_t k = black[(size_t)i];
            // With 255 as no ink, ink and black multiply: 200 with a black of 128 gives 200 * 128
            // / 255 = 100, and a black of 0 gives 0.
            for (int c = 0; c < 3; c++) p[c] = (uint8_t)(p[c] * k / 255);
        } else if (mode == kPsdLab) {
            const Rgb colour = LabToRgb(p[0], p[1], p[2]);
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
        }
    }
    return true;
}

// ---- wireless bitmap -------------------------------------------------------------

namespace {

// A multi-byte integer: seven bits a byte, the high bit set on every byte
// but the last.
bool ReadMultiByte(KitSource* source, int64_t* value)
{
    *value = 0;
    // Five bytes carry at most 35 bits, which fit the 64-bit value; a longer number is refused.
    // The bytes 0x82, 0x2C give 2 * 128 + 44 = 300.
    for (int i = 0; i < 5; i++) {
        int byte = KitGetByte(source);
        if (byte < 0) return false;
        *value = (*value << 7) | (byte & 0x7F);
        if (!(byte & 0x80)) return true;
    }
    return false;
}

}  // namespace

bool ReadKitWirelessBmp(KitSource* source, KitImage* image)
{
    int64_t type, width, height;
    // Only type 0, one bit a pixel without compression, is read.
    if (!ReadMultiByte(source, &type) || type != 0) return false;
    int fixedHeader = KitGetByte(source);
    // The end of the data and a set high bit both refuse the file, so the width is expected right
    // after this byte.
    if (fixedHeader < 0 || (fixedHeader & 0x80)) return false;
    if (!ReadMultiByte(source, &width) || !ReadMultiByte(source, &height)) return false;
    if (!KitSizeAllowed(width, height)) return false;
    const int64_t rowBytes = (width + 7) / 8;
    // Rows are padded to whole bytes, and all of them must be present before the image is
    // allocated.
    if (KitBytesLeft(source) < rowBytes * height) return false;
    std::vector<uint8_t> row;
    if (!SizeBuffer(&row, rowBytes) || !AllocKitImage(image, width, height)) return false;
    for (int64_t y = 0; y < height; y++) {
        if (!KitReadExact(source, row.data(), row.size())) {
            FreeKitImage(image);
            return false;
        }
        for (int64_t x = 0; x < width; x++) {
            // A set bit is white, the reverse of the Photoshop bitmap mode above; the leftmost
            // pixel is the highest bit.
            const uint8_t v = (row[(size_t)(x / 8)] >> (7 - x % 8)) & 1 ? 255 : 0;
            PutPixel(image, x, y, { v, v, v });
        }
    }
    return true;
}
