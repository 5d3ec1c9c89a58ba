// The image kit over the codec libraries: JPEG through libjpeg, PNG through
// libpng (both read and written), TIFF through libtiff (read). The
// libraries read from and write to the kit's sources and destinations; their
// error handlers return to the kit (libjpeg's and libpng's through a long
// jump out of the library, libtiff's by reporting the error to its caller)
// and say nothing: a damaged file is simply refused.
//
// A long jump skips C++ destructors: the code between setjmp and the end of
// the library's work holds only plain pointers, released by one clean-up.
#include "images/images.h"

#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

// ---- JPEG ---------------------------------------------------------------------

namespace {

struct JpegFailure {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info)
{
    longjmp(((JpegFailure*)info->err)->jump, 1);
}

void JpegSilent(j_common_ptr)
{
}

void JpegSilentLevel(j_common_ptr, int)
{
}

void InstallJpegFailure(JpegFailure* failure, jpeg_common_struct* info)
{
    info->err = jpeg_std_error(&failure->manager);
    failure->manager.error_exit = JpegErrorExit;
    failure->manager.output_message = JpegSilent;
    failure->manager.emit_message = JpegSilentLevel;
}

const size_t kJpegBufferBytes = 16 * 1024;

struct JpegSource {
    jpeg_source_mgr manager;
    KitSource* source;
    JOCTET buffer[kJpegBufferBytes];
};

void JpegInitSource(j_decompress_ptr)
{
}

boolean JpegFillInput(j_decompress_ptr info)
{
    JpegSource* in = (JpegSource*)info->src;
    size_t got = KitRead(in->source, in->buffer, sizeof in->buffer);
    if (got == 0) {
        // A file cut short ends in an end-of-image marker, as libjpeg's own
        // sources do it; what was decoded so far is kept.
        in->buffer[0] = 0xFF;
        in->buffer[1] = JPEG_EOI;
        got = 2;
    }
    in->manager.next_input_byte = in->buffer;
    in->manager.bytes_in_buffer = got;
    return TRUE;
}

void JpegSkipInput(j_decompress_ptr info, long count)
{
    JpegSource* in = (JpegSource*)info->src;
    if (count <= 0) return;
    while ((size_t)count > in->manager.bytes_in_buffer) {
        count -= (long)in->manager.bytes_in_buffer;
        JpegFillInput(info);
    }
    in->manager.next_input_byte += count;
    in->manager.bytes_in_buffer -= (size_t)count;
}

void JpegTermSource(j_decompress_ptr)
{
}

struct JpegDestination {
    jpeg_destination_mgr manager;
    KitDestination* destination;
    JOCTET buffer[kJpegBufferBytes];
};

void JpegInitDestination(j_compress_ptr info)
{
    JpegDestination* out = (JpegDestination*)info->dest;
    out->manager.next_output_byte = out->buffer;
    out->manager.free_in_buffer = sizeof out->buffer;
}

boolean JpegEmptyOutput(j_compress_ptr info)
{
    JpegDestination* out = (JpegDestination*)info->dest;
    // A failed write is remembered by the destination and fails the file.
    KitWrite(out->destination, out->buffer, sizeof out->buffer);
    JpegInitDestination(info);
    return TRUE;
}

void JpegTermDestination(j_compress_ptr info)
{
    JpegDestination* out = (JpegDestination*)info->dest;
    KitWrite(out->destination, out->buffer, sizeof out->buffer - out->manager.free_in_buffer);
}

// The state of a JPEG read that the clean-up releases.
struct JpegRead {
    jpeg_decompress_struct info;
    JpegFailure failure;
    JpegSource source;
    uint8_t* inkRow;   // one row of CMYK samples
};

}  // namespace

bool ReadKitJpeg(KitSource* source, KitImage* image)
{
    JpegRead* read = (JpegRead*)calloc(1, sizeof(JpegRead));
    if (!read) return false;
    image->pixels = nullptr;
    InstallJpegFailure(&read->failure, (jpeg_common_struct*)&read->info);
    if (setjmp(read->failure.jump)) {
        jpeg_destroy_decompress(&read->info);
        FreeKitImage(image);
        free(read->inkRow);
        free(read);
        return false;
    }
    jpeg_create_decompress(&read->info);
    read->source.source = source;
    read->source.manager.init_source = JpegInitSource;
    read->source.manager.fill_input_buffer = JpegFillInput;
    read->source.manager.skip_input_data = JpegSkipInput;
    read->source.manager.resync_to_restart = jpeg_resync_to_restart;
    read->source.manager.term_source = JpegTermSource;
    read->info.src = &read->source.manager;
    jpeg_read_header(&read->info, TRUE);

    // Inks are converted here (libjpeg does not turn CMYK into RGB); every
    // other colour space comes out as RGB.
    const bool inks = read->info.jpeg_color_space == JCS_CMYK ||
                      read->info.jpeg_color_space == JCS_YCCK;
    read->info.out_color_space = inks ? JCS_CMYK : JCS_RGB;
    jpeg_calc_output_dimensions(&read->info);
    if (!AllocKitImage(image, read->info.output_width, read->info.output_height))
        longjmp(read->failure.jump, 1);
    if (inks && !(read->inkRow = (uint8_t*)malloc((size_t)image->width * 4)))
        longjmp(read->failure.jump, 1);
    jpeg_start_decompress(&read->info);
    uint8_t* pixels = KitPixels(image);
    while (read->info.output_scanline < read->info.output_height) {
        const JDIMENSION y = read->info.output_scanline;
        uint8_t* row = pixels + (size_t)y * image->width * 3;
        JSAMPROW target = inks ? read->inkRow : row;
        if (jpeg_read_scanlines(&read->info, &target, 1) != 1) longjmp(read->failure.jump, 1);
        if (!inks) continue;
        // Adobe's files keep the inks inverted (255 is no ink).
        const bool inverted = read->info.saw_Adobe_marker;
        for (int32_t x = 0; x < image->width; x++) {
            const uint8_t* ink = read->inkRow + x * 4;
            const uint32_t k = inverted ? ink[3] : 255 - ink[3];
            for (int c = 0; c < 3; c++)
                row[x * 3 + c] = (uint8_t)((inverted ? ink[c] : 255 - ink[c]) * k / 255);
        }
    }
    jpeg_finish_decompress(&read->info);
    jpeg_destroy_decompress(&read->info);
    free(read->inkRow);
    free(read);
    return true;
}

namespace {

struct JpegWrite {
    jpeg_compress_struct info;
    JpegFailure failure;
    JpegDestination destination;
};

}  // namespace

bool WriteKitJpeg(KitDestination* destination, const KitImage* image)
{
    JpegWrite* write = (JpegWrite*)calloc(1, sizeof(JpegWrite));
    if (!write) return false;
    InstallJpegFailure(&write->failure, (jpeg_common_struct*)&write->info);
    if (setjmp(write->failure.jump)) {
        jpeg_destroy_compress(&write->info);
        free(write);
        return false;
    }
    jpeg_create_compress(&write->info);
    write->destination.destination = destination;
    write->destination.manager.init_destination = JpegInitDestination;
    write->destination.manager.empty_output_buffer = JpegEmptyOutput;
    write->destination.manager.term_destination = JpegTermDestination;
    write->info.dest = &write->destination.manager;
    write->info.image_width = (JDIMENSION)image->width;
    write->info.image_height = (JDIMENSION)image->height;
    write->info.input_components = 3;
    write->info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&write->info);
    jpeg_set_quality(&write->info, 90, TRUE);
    jpeg_start_compress(&write->info, TRUE);
    const uint8_t* pixels = KitPixels(image);
    while (write->info.next_scanline < write->info.image_height) {
        JSAMPROW row = (JSAMPROW)(pixels + (size_t)write->info.next_scanline * image->width * 3);
        jpeg_write_scanlines(&write->info, &row, 1);
    }
    jpeg_finish_compress(&write->info);
    jpeg_destroy_compress(&write->info);
    free(write);
    return !destination->failed;
}

// ---- PNG ---------------------------------------------------------------------

namespace {

void PngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp)
{
}

void PngRead(png_structp png, png_bytep bytes, size_t n)
{
    if (!KitReadExact((KitSource*)png_get_io_ptr(png), bytes, n)) png_error(png, "cut short");
}

void PngWrite(png_structp png, png_bytep bytes, size_t n)
{
    if (!KitWrite((KitDestination*)png_get_io_ptr(png), bytes, n)) png_error(png, "not written");
}

void PngFlush(png_structp)
{
}

// The state of a PNG read that the clean-up releases.
struct PngReadState {
    png_structp png;
    png_infop info;
    uint8_t* samples;     // rows of four samples a pixel, when there is alpha
    png_bytepp rows;
};

void EndPngRead(PngReadState* state)
{
    png_destroy_read_struct(&state->png, state->info ? &state->info : nullptr, nullptr);
    free(state->samples);
    free(state->rows);
    free(state);
}

}  // namespace

bool ReadKitPng(KitSource* source, KitImage* image)
{
    image->pixels = nullptr;
    PngReadState* state = (PngReadState*)calloc(1, sizeof(PngReadState));
    if (!state) return false;
    state->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!state->png || !(state->info = png_create_info_struct(state->png))) {
        EndPngRead(state);
        return false;
    }
    if (setjmp(png_jmpbuf(state->png))) {
        FreeKitImage(image);
        EndPngRead(state);
        return false;
    }
    png_structp png = state->png;
    png_infop info = state->info;
    png_set_read_fn(png, source, PngRead);
    png_set_user_limits(png, (png_uint_32)kKitLargestSide, (png_uint_32)kKitLargestSide);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!AllocKitImage(image, width, height)) png_error(png, "too large");

    // Everything becomes 8-bit RGB, with alpha where the file has
    // transparency.
    const int type = png_get_color_type(png, info);
    png_set_strip_16(png);
    png_set_packing(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int channels = png_get_channels(png, info);
    if ((channels != 3 && channels != 4) || png_get_bit_depth(png, info) != 8)
        png_error(png, "unexpected layout");

    uint8_t* pixels = KitPixels(image);
    const size_t rowBytes = (size_t)width * channels;
    if (channels == 4 && !(state->samples = (uint8_t*)malloc(rowBytes * height)))
        png_error(png, "out of memory");
    if (!(state->rows = (png_bytepp)malloc(sizeof(png_bytep) * height))) png_error(png, "out of memory");
    uint8_t* target = channels == 4 ? state->samples : pixels;
    for (png_uint_32 y = 0; y < height; y++) state->rows[y] = target + rowBytes * y;
    png_read_image(png, state->rows);

    // Transparent parts are put on white, the colour of the sheet.
    if (channels == 4) {
        const size_t count = (size_t)width * height;
        for (size_t i = 0; i < count; i++) {
            const uint8_t* in = state->samples + i * 4;
            const uint32_t alpha = in[3];
            for (int c = 0; c < 3; c++)
                pixels[i * 3 + c] = (uint8_t)((in[c] * alpha + 255 * (255 - alpha) + 127) / 255);
        }
    }
    EndPngRead(state);
    return true;
}

bool WriteKitPng(KitDestination* destination, const KitImage* image)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, destination, PngWrite, PngFlush);
    png_set_IHDR(png, info, (png_uint_32)image->width, (png_uint_32)image->height, 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const uint8_t* pixels = KitPixels(image);
    for (int32_t y = 0; y < image->height; y++)
        png_write_row(png, (png_const_bytep)(pixels + (size_t)y * image->width * 3));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return !destination->failed;
}

// ---- TIFF --------------------------------------------------------------------

namespace {

tmsize_t TiffRead(thandle_t handle, void* bytes, tmsize_t n)
{
    return n < 0 ? 0 : (tmsize_t)KitRead((KitSource*)handle, bytes, (size_t)n);
}

tmsize_t TiffWrite(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t TiffSeek(thandle_t handle, toff_t offset, int whence)
{
    KitSource* source = (KitSource*)handle;
    int64_t base = whence == SEEK_CUR ? KitTell(source) : whence == SEEK_END ? source->size : 0;
    int64_t to = base + (int64_t)offset;
    return KitSeek(source, to) ? (toff_t)to : (toff_t)-1;
}

int TiffClose(thandle_t)
{
    return 0;   // the kit closes its own source
}

toff_t TiffSize(thandle_t handle)
{
    return (toff_t)((KitSource*)handle)->size;
}

int TiffSilent(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;   // handled: nothing goes to the library's default handler
}

// Opens the source as a TIFF file read from its beginning, its errors and
// warnings silenced, no single allocation above the kit's largest image.
TIFF* OpenTiff(KitSource* source)
{
    if (!KitSeek(source, 0)) return nullptr;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, (tmsize_t)(kKitLargestBytes / 3 * 4));
    TIFFOpenOptionsSetErrorHandlerExtR(options, TiffSilent, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, TiffSilent, nullptr);
    TIFF* tiff = TIFFClientOpenExt("image", "rm", (thandle_t)source, TiffRead, TiffWrite, TiffSeek,
                                   TiffClose, TiffSize, nullptr, nullptr, options);
    TIFFOpenOptionsFree(options);
    return tiff;
}

}  // namespace

int32_t KitTiffPageCount(KitSource* source)
{
    TIFF* tiff = OpenTiff(source);
    if (!tiff) return 0;
    const int32_t pages = (int32_t)TIFFNumberOfDirectories(tiff);
    TIFFClose(tiff);
    return pages;
}

bool ReadKitTiff(KitSource* source, KitImage* image)
{
    image->pixels = nullptr;
    TIFF* tiff = OpenTiff(source);
    if (!tiff) return false;
    uint32_t width = 0, height = 0;
    char message[1024];
    bool ok = TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) &&
              TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) &&
              TIFFRGBAImageOK(tiff, message) && AllocKitImage(image, width, height);
    // libtiff rounds the buffer it reads a tile into up to whole kilobytes
    // and then refuses an uncompressed tile whose buffer is not exactly one
    // tile long; a buffer of our own, exactly one tile long, is used as it
    // stands. A tile larger than a whole image may be is refused.
    uint16_t compression = COMPRESSION_NONE;
    uint8_t* tileBuffer = nullptr;
    if (ok && TIFFIsTiled(tiff) && TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression) &&
        compression == COMPRESSION_NONE) {
        const tmsize_t tileBytes = TIFFTileSize(tiff);
        ok = tileBytes > 0 && tileBytes <= (tmsize_t)(kKitLargestBytes / 3 * 4);
        tileBuffer = ok ? (uint8_t*)malloc((size_t)tileBytes) : nullptr;
        ok = tileBuffer && TIFFReadBufferSetup(tiff, tileBuffer, tileBytes);
    }
    uint32_t* raster = nullptr;
    if (ok) {
        raster = (uint32_t*)malloc((size_t)width * height * sizeof(uint32_t));
        ok = raster && TIFFReadRGBAImageOriented(tiff, width, height, raster, ORIENTATION_TOPLEFT, 1);
    }
    if (ok) {
        // libtiff gives colours multiplied by their alpha: on white, the
        // part not covered is added.
        uint8_t* pixels = KitPixels(image);
        const size_t count = (size_t)width * height;
        for (size_t i = 0; i < count; i++) {
            const uint32_t pixel = raster[i], uncovered = 255 - TIFFGetA(pixel);
            const uint32_t rgb[3] = { TIFFGetR(pixel), TIFFGetG(pixel), TIFFGetB(pixel) };
            for (int c = 0; c < 3; c++)
                pixels[i * 3 + c] = (uint8_t)(rgb[c] + uncovered > 255 ? 255 : rgb[c] + uncovered);
        }
    }
    free(raster);
    TIFFClose(tiff);   // leaves a buffer of ours alone
    free(tileBuffer);
    if (!ok) FreeKitImage(image);
    return ok;
}
