// Image files of the program: any picture the image kit reads becomes a
// 24-bit BMP file for the sheet; the export, crop and rotate operations
// write pictures in turn.
#include "images/images.h"

#include <cmath>
#include <cstring>

// The operations here share one path: the kit decodes a file into a KitImage, the picture may be
// cut or turned, and it is encoded to another file and freed. Results come back as 1 or 0. Of
// these functions only ReadImageFile touches the globals, which describe its latest call: the size
// stays 0 by 0 unless the BMP was written.
int32_t gImageWidth = 0;
int32_t gImageHeight = 0;
uint8_t gImageUnrecognised = 0;

// Returns 0 for bad paths, unknown names and failed reads or writes alike; gImageUnrecognised is
// set only when the name gives no format, so a caller can tell that case apart.
uint8_t ReadImageFile(const char* sourcePath, const char* bmpPath)
{
    gImageUnrecognised = 0;
    gImageWidth = gImageHeight = 0;
    if (!sourcePath || !sourcePath[0] || !bmpPath || !bmpPath[0]) return 0;
    const KitFormat format = KitFormatOfName(sourcePath);
    if (format == KitFormat::Unknown) {
        gImageUnrecognised = 1;
        return 0;
    }
    KitImage image;
    if (!ReadKitImageFile(sourcePath, format, &image)) return 0;
    const bool written = WriteKitImageFile(bmpPath, KitFormat::Bmp, &image);
    if (written) {
        // The size must be taken before FreeKitImage, which zeroes the image's fields.
        gImageWidth = image.width;
        gImageHeight = image.height;
    }
    FreeKitImage(&image);
    return written ? 1 : 0;
}

uint8_t WriteImageFile(const char* sourcePath, const char* targetPath)
{
    if (!sourcePath || !targetPath) return 0;
    // The formats the kit writes, by the target's last three characters.
    static const struct {
        const char* extension;
        KitFormat format;
    } kWritten[] = {
        { "jpg", KitFormat::Jpeg }, { "png", KitFormat::Png },       { "tga", KitFormat::Targa },
        { "bmp", KitFormat::Bmp },  { "psd", KitFormat::Photoshop }, { "wmf", KitFormat::Metafile },
    };
    const size_t length = strlen(targetPath);
    KitFormat target = KitFormat::Unknown;
    for (const auto& entry : kWritten)
        if (length > 4 && _stricmp(targetPath + length - 3, entry.extension) == 0)
            target = entry.format;
    // The target's format is settled before the source is decoded, so an unsupported name costs no
    // reading and creates no file.
    if (target == KitFormat::Unknown) return 0;
    KitImage image;
    // An unknown source name needs no check here, since ReadKitImageFile refuses
    // KitFormat::Unknown.
    if (!ReadKitImageFile(sourcePath, KitFormatOfName(sourcePath), &image)) return 0;
    const bool written = WriteKitImageFile(targetPath, target, &image);
    FreeKitImage(&image);
    return written ? 1 : 0;
}

// Clips the rectangle to the picture and copies what remains. For a 100 by 80 picture, a rectangle
// of left -5, top 10, right 60, bottom 200 becomes 0, 10, 60, 80, a part of 60 by 70.
uint8_t CropBmpFile(const char* bmpPath, const char* targetPath, const RECT* rect)
{
    if (!bmpPath || !targetPath || !rect) return 0;
    KitImage image;
    if (!ReadKitImageFile(bmpPath, KitFormat::Bmp, &image)) return 0;
    // The part of the rectangle that lies inside the picture.
    const int64_t left = rect->left > 0 ? rect->left : 0;
    const int64_t top = rect->top > 0 ? rect->top : 0;
    const int64_t right = rect->right < image.width ? rect->right : image.width;
    const int64_t bottom = rect->bottom < image.height ? rect->bottom : image.height;
    const int kSmallestSide = 10;
    // Blank from the start, because the size test below can skip AllocKitImage while FreeKitImage
    // still runs on it.
    KitImage part = { nullptr, 0, 0 };
    // Each side must exceed 10, so 11 is the least that passes. A rectangle that is inverted or
    // wholly outside gives a zero or negative difference and fails here too.
    bool written = right - left > kSmallestSide && bottom - top > kSmallestSide &&
                   AllocKitImage(&part, right - left, bottom - top);
    if (written) {
        // Rows are packed at three bytes a pixel without padding, so one memcpy moves a whole row
        // of the part.
        for (int64_t y = 0; y < part.height; y++)
            memcpy(KitPixels(&part) + y * part.width * 3,
                   KitPixels(&image) + ((top + y) * image.width + left) * 3, (size_t)part.width * 3);
        written = WriteKitImageFile(targetPath, KitFormat::Bmp, &part);
    }
    FreeKitImage(&part);
    FreeKitImage(&image);
    return written ? 1 : 0;
}

// The angle is in degrees. Zero, infinities and NaN are refused before the file is opened.
uint8_t RotateBmpFile(const char* bmpPath, const char* targetPath, float angle)
{
    if (!bmpPath || !targetPath || angle == 0.0f || !std::isfinite(angle)) return 0;
    KitImage image;
    if (!ReadKitImageFile(bmpPath, KitFormat::Bmp, &image)) return 0;
    const double radians = angle * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    // The sides of the upright box that holds the turned picture, rounded to the nearest pixel:
    // 100 by 50 turned by 45 degrees gives 150 * 0.7071, so 106 by 106.
    const int64_t width = (int64_t)(std::fabs(image.width * c) + std::fabs(image.height * s) + 0.5);
    const int64_t height = (int64_t)(std::fabs(image.width * s) + std::fabs(image.height * c) + 0.5);
    KitImage turned = { nullptr, 0, 0 };
    bool written = AllocKitImage(&turned, width < 1 ? 1 : width, height < 1 ? 1 : height);
    if (written) {
        // Each pixel of the turned picture takes the source pixel under its
        // centre, turned back about the two pictures' centres (rows grow
        // downward, so a counter-clockwise turn on screen).
        memset(KitPixels(&turned), 255, (size_t)turned.width * turned.height * 3);
        for (int32_t y = 0; y < turned.height; y++) {
            const double dy = y + 0.5 - turned.height / 2.0;
            for (int32_t x = 0; x < turned.width; x++) {
                const double dx = x + 0.5 - turned.width / 2.0;
                // Rounded down before the range test: a plain cast would turn -0.5 into 0 and
                // smear the edge pixels outward.
                const double sx = std::floor(dx * c - dy * s + image.width / 2.0);
                const double sy = std::floor(dx * s + dy * c + image.height / 2.0);
                if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) continue;
                memcpy(KitPixels(&turned) + ((size_t)y * turned.width + x) * 3,
                       KitPixels(&image) + ((size_t)sy * image.width + (size_t)sx) * 3, 3);
            }
        }
        written = WriteKitImageFile(targetPath, KitFormat::Bmp, &turned);
    }
    FreeKitImage(&turned);
    FreeKitImage(&image);
    return written ? 1 : 0;
}

// Asks the kit for the size alone, without building a KitImage. The outputs are assigned only on
// success, so after a failure the caller's values are unchanged.
uint8_t GetBmpFileSize(const char* bmpPath, int32_t* width, int32_t* height)
{
    if (!bmpPath || !width || !height) return 0;
    KitSource* source = NewKitSource(bmpPath);
    if (!source) return 0;
    int32_t w = 0, h = 0;
    const bool read = KitBmpSize(source, &w, &h);
    DeleteKitSource(source);
    if (!read) return 0;
    *width = w;
    *height = h;
    return 1;
}
