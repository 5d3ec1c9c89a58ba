// The image kit's own writers: 24-bit BMP, uncompressed 24-bit Targa and an
// uncompressed 8-bit RGB Photoshop file. Every write goes through the
// destination, which fails the whole file on the first failed write.
#include "images/images.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// One row of the image in the writer's byte order: blue first when asked,
// padded with zeros to `rowBytes`.
void RowBytes(const KitImage* image, int32_t y, bool blueFirst, uint8_t* out, size_t rowBytes)
{
    const uint8_t* in = KitPixels(image) + (size_t)y * image->width * 3;
    memset(out, 0, rowBytes);
    for (int32_t x = 0; x < image->width; x++) {
        out[x * 3] = in[x * 3 + (blueFirst ? 2 : 0)];
        out[x * 3 + 1] = in[x * 3 + 1];
        out[x * 3 + 2] = in[x * 3 + (blueFirst ? 0 : 2)];
    }
}

bool WriteRows(KitDestination* destination, const KitImage* image, bool bottomUp, bool blueFirst,
               size_t rowBytes)
{
    uint8_t* row = (uint8_t*)malloc(rowBytes);
    if (!row) return false;
    bool ok = true;
    for (int32_t i = 0; i < image->height && ok; i++) {
        RowBytes(image, bottomUp ? image->height - 1 - i : i, blueFirst, row, rowBytes);
        ok = KitWrite(destination, row, rowBytes);
    }
    free(row);
    return ok;
}

}  // namespace

bool WriteKitBmp(KitDestination* destination, const KitImage* image)
{
    const uint32_t rowBytes = ((uint32_t)image->width * 3 + 3) & ~3u;
    const uint32_t bitsBytes = rowBytes * (uint32_t)image->height;
    const uint32_t headersBytes = 14 + sizeof(BITMAPINFOHEADER);
    uint8_t header[14 + sizeof(BITMAPINFOHEADER)] = {};
    header[0] = 'B';
    header[1] = 'M';
    KitPutU32LE(header + 2, headersBytes + bitsBytes);
    KitPutU32LE(header + 10, headersBytes);
    uint8_t* info = header + 14;
    KitPutU32LE(info, sizeof(BITMAPINFOHEADER));
    KitPutU32LE(info + 4, (uint32_t)image->width);
    KitPutU32LE(info + 8, (uint32_t)image->height);   // rows from the bottom
    KitPutU16LE(info + 12, 1);
    KitPutU16LE(info + 14, 24);
    KitPutU32LE(info + 16, BI_RGB);
    KitPutU32LE(info + 20, bitsBytes);
    return KitWrite(destination, header, sizeof header) &&
           WriteRows(destination, image, true, true, rowBytes);
}

bool WriteKitTarga(KitDestination* destination, const KitImage* image)
{
    uint8_t header[18] = {};
    header[2] = 2;                                     // true colour, uncompressed
    KitPutU16LE(header + 12, (uint32_t)image->width);
    KitPutU16LE(header + 14, (uint32_t)image->height);
    header[16] = 24;
    header[17] = 0x20;                                 // rows from the top
    return KitWrite(destination, header, sizeof header) &&
           WriteRows(destination, image, false, true, (size_t)image->width * 3);
}

bool WriteKitPhotoshop(KitDestination* destination, const KitImage* image)
{
    // Photoshop's own limit for its first file version.
    const int32_t kLargestSide = 30000;
    if (image->width > kLargestSide || image->height > kLargestSide) return false;
    uint8_t header[26 + 3 * 4 + 2] = {};
    memcpy(header, "8BPS", 4);
    KitPutU16BE(header + 4, 1);                        // version
    KitPutU16BE(header + 12, 3);                       // channels
    KitPutU32BE(header + 14, (uint32_t)image->height);
    KitPutU32BE(header + 18, (uint32_t)image->width);
    KitPutU16BE(header + 22, 8);                       // bits a channel
    KitPutU16BE(header + 24, 3);                       // RGB
    // Empty colour mode data, image resources and layers; raw composite.
    if (!KitWrite(destination, header, sizeof header)) return false;
    std::vector<uint8_t> plane;
    try {
        plane.resize((size_t)image->width);
    } catch (...) {
        return false;
    }
    const uint8_t* pixels = KitPixels(image);
    for (int channel = 0; channel < 3; channel++) {
        for (int32_t y = 0; y < image->height; y++) {
            const uint8_t* in = pixels + (size_t)y * image->width * 3;
            for (int32_t x = 0; x < image->width; x++) plane[(size_t)x] = in[x * 3 + channel];
            if (!KitWrite(destination, plane.data(), plane.size())) return false;
        }
    }
    return true;
}
