// The test pictures written through libpng, libjpeg and libtiff.
#include "layout/image_fixture.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

namespace image_fixture {

// Colours are appended row by row from the top, so pixel (x, y) is colour y * width + x: at width
// 4, pixel (1, 2) is colour 9, counting from zero.
std::vector<uint8_t> PatternPixels(int width, int height)
{
    Bytes pixels;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) pixels.rgb(PatternColour(x, y));
    return pixels;
}

// No packing or byte-swapping is requested from libpng, so samples must already hold rows laid out
// as PNG stores them at this bit depth. They are passed in plain top-to-bottom order even when
// interlaced is set, because png_write_image makes the Adam7 passes itself.
bool WritePng(const std::string& path, int width, int height, int colourType, int bitDepth,
              bool interlaced, const std::vector<uint8_t>& samples, const std::vector<Rgb>& palette,
              const std::vector<uint8_t>& transparency)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // No error callbacks were given, so libpng reports a fatal error in the calls below by jumping
    // back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, bitDepth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    for (const Rgb& c : palette) colours.push_back({ c.r, c.g, c.b });
    if (!colours.empty()) png_set_PLTE(png, info, colours.data(), (int)colours.size());
    // The bytes are alpha values for palette entries, starting at the first. The null argument is
    // the single transparent colour that grey and RGB pictures would use.
    if (!transparency.empty())
        png_set_tRNS(png, info, transparency.data(), (int)transparency.size(), nullptr);
    png_write_info(png, info);
    // Height must not be zero. Deriving the length from the data covers packed depths: 9 bytes
    // over 3 rows gives 3 per row, enough for 5 pixels of 4 bits.
    const size_t rowBytes = samples.size() / height;
    std::vector<png_bytep> rows;
    for (int y = 0; y < height; y++) rows.push_back((png_bytep)&samples[y * rowBytes]);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a late write error still makes the result false.
    return fclose(file) == 0;
}

namespace {

struct JpegFailure {
    // Must stay the first member: JpegFail casts the manager's address back to the whole struct.
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// Replaces libjpeg's default handler, which would exit the process, and returns control to the
// setjmp in WriteJpeg.
void JpegFail(j_common_ptr info)
{
    longjmp(((JpegFailure*)info->err)->jump, 1);
}

}  // namespace

bool WriteJpeg(const std::string& path, int width, int height, int components, int colourSpace,
               const std::vector<uint8_t>& samples, int quality)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct info;
    JpegFailure failure;
    info.err = jpeg_std_error(&failure.manager);
    // Set after jpeg_std_error, which fills in every handler and would overwrite this one.
    failure.manager.error_exit = JpegFail;
    if (setjmp(failure.jump)) {
        jpeg_destroy_compress(&info);
        fclose(file);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = (J_COLOR_SPACE)colourSpace;
    // The defaults depend on in_color_space, so it has to be set first. The call also assigns
    // write_Adobe_marker, hence the CMYK override comes after it.
    jpeg_set_defaults(&info);
    if (colourSpace == JCS_CMYK) info.write_Adobe_marker = TRUE;
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = (JSAMPROW)&samples[info.next_scanline * width * components];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return fclose(file) == 0;
}

// Each page becomes one TIFF directory. Once a write fails, ok stays false and no further pixels
// or directories are written by the loop. An empty list returns true if the file opens.
bool WriteTiff(const std::string& path, const std::vector<TiffPage>& pages)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff) return false;
    bool ok = true;
    for (const TiffPage& page : pages) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, page.width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, page.height);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, page.samplesPerPixel);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, page.photometric);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, page.compression);
        if (page.tile > 0) {
            TIFFSetField(tiff, TIFFTAG_TILEWIDTH, page.tile);
            TIFFSetField(tiff, TIFFTAG_TILELENGTH, page.tile);
        } else {
            // Two rows per strip split even small pictures: 5 rows make 3 strips.
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 2);
        }
        if (page.samplesPerPixel == 4) {
            uint16_t extra = EXTRASAMPLE_UNASSALPHA;
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
        }
        std::vector<uint16_t> map[3];
        if (page.photometric == PHOTOMETRIC_PALETTE) {
            // At 8 bits per sample libtiff reads 256 entries from each channel, so a shorter
            // palette is padded with black. A palette may not exceed 256 entries.
            for (auto& channel : map) channel.assign(256, 0);
            for (size_t i = 0; i < page.palette.size(); i++) {
                // TIFF colour maps are 16-bit; multiplying by 257 maps 255 to 65535 and keeps 0 at
                // 0.
                map[0][i] = page.palette[i].r * 257;
                map[1][i] = page.palette[i].g * 257;
                map[2][i] = page.palette[i].b * 257;
            }
            TIFFSetField(tiff, TIFFTAG_COLORMAP, map[0].data(), map[1].data(), map[2].data());
        }
        const size_t rowBytes = (size_t)page.width * page.samplesPerPixel;
        if (page.tile > 0) {
            // Tiles past the picture's right and bottom edges are padded.
            const size_t side = (size_t)page.tile;
            std::vector<uint8_t> tile(side * side * page.samplesPerPixel);
            for (int ty = 0; ty < page.height && ok; ty += page.tile) {
                for (int tx = 0; tx < page.width && ok; tx += page.tile) {
                    // The buffer is reused, so without clearing, an edge tile would carry pixels
                    // from the previous one.
                    std::fill(tile.begin(), tile.end(), 0);
                    for (int y = ty; y < ty + page.tile && y < page.height; y++) {
                        // With width 20 and tile 16, the tile at tx 16 copies only 4 columns.
                        const int columns = std::min(page.tile, page.width - tx);
                        memcpy(&tile[(size_t)(y - ty) * side * page.samplesPerPixel],
                               &page.samples[y * rowBytes + (size_t)tx * page.samplesPerPixel],
                               (size_t)columns * page.samplesPerPixel);
                    }
                    ok = TIFFWriteTile(tiff, tile.data(), tx, ty, 0, 0) > 0;
                }
            }
        } else {
            for (int y = 0; y < page.height && ok; y++)
                ok = TIFFWriteScanline(tiff, (void*)&page.samples[y * rowBytes], y, 0) == 1;
        }
        // Finishes this page, so the fields set on the next pass belong to a new directory.
        ok = ok && TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
    return ok;
}

}  // namespace image_fixture
