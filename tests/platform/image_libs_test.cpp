// The cross-built image libraries encode and decode: a small picture makes
// the round trip through PNG and TIFF exactly, and through JPEG closely.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <csetjmp>
#include <vector>
#include <png.h>
#include <jpeglib.h>
#include <tiffio.h>
#include "support/testing.h"

namespace {

// Runs one small generated RGB picture through libpng, libjpeg and libtiff by way of temporary
// files. Each writer takes W * H * 3 bytes, top row first, and the matching reader fills a vector
// of the same layout, so the two can be compared byte by byte. Writers and readers report failure
// as false; for PNG and JPEG a library error arrives by longjmp at the setjmp near the top of the
// function, which cleans up. Lossless formats must match exactly, and JPEG gets a tolerance.
const int W = 24, H = 16;

// No channel wraps at this size: red ends at 23 * 10 = 230, green at 15 * 15 = 225, and blue stays
// between 83 and 174. A larger W or H could overflow a byte and put a sharp edge into the
// gradients.
std::vector<unsigned char> Picture() {
    std::vector<unsigned char> rgb(W * H * 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            unsigned char* p = &rgb[(y * W + x) * 3];
            // Smooth gradients, so JPEG's loss stays small.
            p[0] = (unsigned char)(x * 10);
            p[1] = (unsigned char)(y * 15);
            p[2] = (unsigned char)(128 + x * 2 - y * 3);
        }
    return rgb;
}

bool WritePng(const char* path, const std::vector<unsigned char>& rgb) {
    FILE* f = fopen(path, "wb");
    if (!f) return false;
    // With null handlers libpng uses its default error routine, which jumps to png_jmpbuf; the
    // setjmp must therefore come before the calls that do the writing.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) { png_destroy_write_struct(&png, &info); fclose(f); return false; }
    png_init_io(png, f);
    png_set_IHDR(png, info, W, H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < H; ++y) png_write_row(png, const_cast<unsigned char*>(&rgb[y * W * 3]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the buffered output, so a full disk may show up only here.
    return fclose(f) == 0;
}

bool ReadPng(const char* path, std::vector<unsigned char>& rgb) {
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) { png_destroy_read_struct(&png, &info, nullptr); fclose(f); return false; }
    png_init_io(png, f);
    png_read_info(png, info);
    // The buffer is sized from W and H, so a picture of another size or colour type is refused
    // before any row is read.
    if (png_get_image_width(png, info) != (png_uint_32)W || png_get_image_height(png, info) != (png_uint_32)H ||
        png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(f);
        return false;
    }
    rgb.assign(W * H * 3, 0);
    for (int y = 0; y < H; ++y) png_read_row(png, &rgb[y * W * 3], nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(f);
    return true;
}

// The manager must stay the first member: the library knows only a pointer to it, and JpegFail
// casts that pointer back to the whole struct to find the jump buffer.
struct JpegErr {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};
// Replaces libjpeg's default handler, which would end the whole process. An error_exit handler
// must not return to the library.
void JpegFail(j_common_ptr c) { longjmp(reinterpret_cast<JpegErr*>(c->err)->jump, 1); }

bool WriteJpeg(const char* path, const std::vector<unsigned char>& rgb) {
    FILE* f = fopen(path, "wb");
    if (!f) return false;
    jpeg_compress_struct c;
    JpegErr err;
    c.err = jpeg_std_error(&err.mgr);
    // Set after jpeg_std_error, which fills in the whole manager and would overwrite it.
    err.mgr.error_exit = JpegFail;
    if (setjmp(err.jump)) { jpeg_destroy_compress(&c); fclose(f); return false; }
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = W;
    c.image_height = H;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; the quality comes after
    // because this call resets it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    // The library advances next_scanline with each row written, so it serves as both loop counter
    // and row index.
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(&rgb[c.next_scanline * W * 3]);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return fclose(f) == 0;
}

bool ReadJpeg(const char* path, std::vector<unsigned char>& rgb) {
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    jpeg_decompress_struct d;
    JpegErr err;
    d.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    if (setjmp(err.jump)) { jpeg_destroy_decompress(&d); fclose(f); return false; }
    jpeg_create_decompress(&d);
    jpeg_stdio_src(&d, f);
    jpeg_read_header(&d, TRUE);
    // Must stand between reading the header, which picks a default, and starting the
    // decompression, which uses it.
    d.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d);
    // The output sizes are settled only by jpeg_start_decompress. On a mismatch no row is read.
    bool ok = d.output_width == (JDIMENSION)W && d.output_height == (JDIMENSION)H && d.output_components == 3;
    rgb.assign(W * H * 3, 0);
    while (ok && d.output_scanline < d.output_height) {
        JSAMPROW row = &rgb[d.output_scanline * W * 3];
        jpeg_read_scanlines(&d, &row, 1);
    }
    // Finishing before all rows are read is an error in libjpeg; after a mismatch, destroying the
    // object is enough.
    if (ok) jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    fclose(f);
    return ok;
}

bool WriteTiff(const char* path, const std::vector<unsigned char>& rgb, uint16_t compression) {
    TIFF* t = TIFFOpen(path, "w");
    if (!t) return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, W);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, H);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    // Puts the whole picture into a single strip.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, H);
    bool ok = true;
    for (int y = 0; y < H && ok; ++y)
        ok = TIFFWriteScanline(t, const_cast<unsigned char*>(&rgb[y * W * 3]), y, 0) == 1;
    TIFFClose(t);
    return ok;
}

bool ReadTiff(const char* path, std::vector<unsigned char>& rgb) {
    TIFF* t = TIFFOpen(path, "r");
    if (!t) return false;
    // Starting at 0 makes a missing size tag fail the check below, which also keeps the decoder
    // from running with a raster of the wrong size.
    uint32_t w = 0, h = 0;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    std::vector<uint32_t> raster(W * H);
    // The library converts the compressed formats to packed RGBA itself. Its plain call puts the
    // bottom row first, so the top-left orientation is requested to match Picture.
    bool ok = w == (uint32_t)W && h == (uint32_t)H &&
              TIFFReadRGBAImageOriented(t, w, h, raster.data(), ORIENTATION_TOPLEFT, 0) == 1;
    TIFFClose(t);
    if (!ok) return false;
    rgb.assign(W * H * 3, 0);
    for (int i = 0; i < W * H; ++i) {
        rgb[i * 3] = TIFFGetR(raster[i]);
        rgb[i * 3 + 1] = TIFFGetG(raster[i]);
        rgb[i * 3 + 2] = TIFFGetB(raster[i]);
    }
    return true;
}

TEST(ImageLibraries, PngRoundTripIsExact) {
    testing_support::TempDir dir;
    std::string path = dir.file("probe.png");
    auto pic = Picture();
    ASSERT_TRUE(WritePng(path.c_str(), pic));
    std::vector<unsigned char> back;
    ASSERT_TRUE(ReadPng(path.c_str(), back));
    EXPECT_EQ(back, pic);
}

TEST(ImageLibraries, JpegRoundTripIsClose) {
    testing_support::TempDir dir;
    std::string path = dir.file("probe.jpg");
    auto pic = Picture();
    ASSERT_TRUE(WriteJpeg(path.c_str(), pic));
    std::vector<unsigned char> back;
    ASSERT_TRUE(ReadJpeg(path.c_str(), back));
    int worst = 0;
    // The largest difference in any one channel decides, so a single bad pixel cannot hide in an
    // average.
    for (size_t i = 0; i < pic.size(); ++i) worst = std::max(worst, std::abs(int(back[i]) - int(pic[i])));
    EXPECT_LE(worst, 12);
}

TEST(ImageLibraries, TiffRoundTripsWithZlibAndJpeg) {
    testing_support::TempDir dir;
    auto pic = Picture();
    struct Case { uint16_t compression; int tolerance; } cases[] = {
        {COMPRESSION_NONE, 0}, {COMPRESSION_ADOBE_DEFLATE, 0}, {COMPRESSION_LZW, 0}, {COMPRESSION_JPEG, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compression);
        // libtiff can be built without some codecs; this tells a missing one apart from a failing
        // one.
        ASSERT_TRUE(TIFFIsCODECConfigured(c.compression));
        // The compression number in the name gives each case its own file.
        std::string path = dir.file("probe" + std::to_string(c.compression) + ".tif");
        ASSERT_TRUE(WriteTiff(path.c_str(), pic, c.compression));
        std::vector<unsigned char> back;
        ASSERT_TRUE(ReadTiff(path.c_str(), back));
        int worst = 0;
        for (size_t i = 0; i < pic.size(); ++i) worst = std::max(worst, std::abs(int(back[i]) - int(pic[i])));
        EXPECT_LE(worst, c.tolerance);
    }
}

TEST(ImageLibraries, CorruptPngIsRefusedNotCrashed) {
    testing_support::TempDir dir;
    std::string path = dir.file("bad.png");
    auto pic = Picture();
    ASSERT_TRUE(WritePng(path.c_str(), pic));
    auto bytes = testing_support::ReadFileBytes(path);
    // Cutting the file in half leaves a valid start, so the reader gets going and then runs out of
    // data. The error must come back through the setjmp as false.
    bytes.resize(bytes.size() / 2);
    ASSERT_TRUE(testing_support::WriteFileBytes(path, bytes));
    std::vector<unsigned char> back;
    EXPECT_FALSE(ReadPng(path.c_str(), back));
}

}  // namespace
