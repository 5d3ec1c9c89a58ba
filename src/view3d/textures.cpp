// Textures of the 3D view: BMP files read into RGB images, library and
// custom textures loaded into the texture objects named by their numbers,
// and the small image operations the texture loaders share.
//
// Image files come from outside: the BMP reader checks every size against
// the file before anything is allocated, and the converted image is bounded
// as well.
#include "model/model.h"
#include "view3d/view3d.h"
#include "ui/ui.h"
#include "plan/plan.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Converted images above this many bytes of RGB pixels are refused.
const uint64_t kLargestRgbBytes = 192ull * 1024 * 1024;
const int32_t kCustomTextureSide = 512;
const int32_t kFixedSide = 256;

// The texture numbers whose objects received an image in the current
// context, sorted. A bound number alone is not in it, so a texture that a
// preview drawer bound before its first load is still loaded later.
std::vector<int32_t>& LoadedTextures()
{
    static std::vector<int32_t> numbers;
    return numbers;
}

uint8_t AlphaByte(float alpha)
{
    if (!(alpha > 0.0f)) return 0;
    if (alpha >= 1.0f) return 255;
    return (uint8_t)(alpha * 255.0f);
}

size_t TexelCount(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0) return 0;
    return (size_t)width * (size_t)height;
}

bool IsPureBlack(const uint8_t* texel)
{
    return texel[0] == 0 && texel[1] == 0 && texel[2] == 0;
}

// The program folder followed by the sub-folder and the name; false when it
// does not fit or there is no program folder.
bool ProgramPath(char* path, size_t size, const char* folder, const char* name)
{
    if (!gAppDirectory || !gAppDirectory[0] || !name || !name[0]) return false;
    const int n = snprintf(path, size, "%s%s%s", gAppDirectory, folder, name);
    return n > 0 && (size_t)n < size;
}

void ClearGlErrors()
{
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; i++) {
    }
}

// Uploads level 0 of the bound number and sets its wrap, filters and
// environment; the number is recorded only when OpenGL took the image.
void UploadTexture(int32_t number, GLint internalFormat, int32_t width, int32_t height,
                   GLenum format, const uint8_t* pixels)
{
    ClearGlErrors();
    glBindTexture(GL_TEXTURE_2D, (GLuint)number);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    const bool taken = glGetError() == GL_NO_ERROR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (taken) NoteTextureImage(number);
}

// Copies the 24-bit rows of a bottom-up DIB section into packed RGB.
void CopySectionRows(const uint8_t* section, int32_t width, int32_t height, uint8_t* rgb)
{
    const size_t stride = ((size_t)width * 3 + 3) & ~(size_t)3;
    for (int32_t row = 0; row < height; row++) {
        const uint8_t* from = section + (size_t)row * stride;
        uint8_t* to = rgb + (size_t)row * (size_t)width * 3;
        for (int32_t x = 0; x < width; x++) {
            to[3 * x] = from[3 * x + 2];
            to[3 * x + 1] = from[3 * x + 1];
            to[3 * x + 2] = from[3 * x];
        }
    }
}

// Converts the DIB in the block (header, colour table, bits at bitsOffset)
// of any depth the BMP reader accepts into packed RGB through a 24-bit DIB
// section.
RgbImage* ConvertDib(const BITMAPINFOHEADER* header, uint32_t bitsOffset)
{
    const int32_t width = header->biWidth;
    const int32_t height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    const uint64_t bytes = (uint64_t)width * (uint64_t)height * 3ull;
    if (width <= 0 || height <= 0 || bytes > kLargestRgbBytes) return nullptr;

    BITMAPINFO target = {};
    target.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    target.bmiHeader.biWidth = width;
    target.bmiHeader.biHeight = height;
    target.bmiHeader.biPlanes = 1;
    target.bmiHeader.biBitCount = 24;
    target.bmiHeader.biCompression = BI_RGB;
    void* sectionBits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &target, DIB_RGB_COLORS, &sectionBits, nullptr, 0);
    if (!section || !sectionBits) {
        if (section) DeleteObject(section);
        return nullptr;
    }
    RgbImage* image = nullptr;
    HDC screen = GetDC(nullptr);
    const uint8_t* bits = (const uint8_t*)header + bitsOffset;
    const int rows = screen ? SetDIBits(screen, section, 0, (UINT)height, bits,
                                        (const BITMAPINFO*)header, DIB_RGB_COLORS)
                            : 0;
    if (screen) ReleaseDC(nullptr, screen);
    if (rows == height) {
        GdiFlush();
        image = (RgbImage*)calloc(1, sizeof(RgbImage));
        uint8_t* rgb = (uint8_t*)malloc((size_t)bytes);
        if (image && rgb) {
            CopySectionRows((const uint8_t*)sectionBits, width, height, rgb);
            image->width = width;
            image->height = height;
            image->pixels = rgb;
        } else {
            free(rgb);
            free(image);
            image = nullptr;
        }
    }
    DeleteObject(section);
    return image;
}

// Replaces the image's RGB pixels by RGBA ones of the given alpha; false
// (the image unchanged) when memory runs out.
bool ToRgba(RgbImage* image, float alpha)
{
    uint8_t* rgba = MakeRgbaImage(image->pixels, alpha, image->width, image->height);
    if (!rgba) return false;
    free(image->pixels);
    image->pixels = rgba;
    return true;
}

}  // namespace

// ---- the BMP reader -------------------------------------------------------------

RgbImage* LoadDibImage(const char* path)
{
    if (!path || !path[0]) return nullptr;
    // The plan's BMP reader fills the shared block; it lends it for the read.
    HGLOBAL saved = gDibBlock;
    const uint32_t savedOffset = gDibBitsOffset;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, kDibBlockStartBytes);
    if (!block) return nullptr;
    gDibBlock = block;
    RgbImage* image = nullptr;
    if (ReadDibFile(0, path)) {
        block = gDibBlock;
        if (const BITMAPINFOHEADER* header = (const BITMAPINFOHEADER*)GlobalLock(block)) {
            image = ConvertDib(header, gDibBitsOffset);
            GlobalUnlock(block);
        }
    }
    GlobalFree(gDibBlock);
    gDibBlock = saved;
    gDibBitsOffset = savedOffset;
    return image;
}

void FreeRgbImage(RgbImage* image)
{
    if (!image) return;
    free(image->pixels);
    free(image);
}

// ---- which numbers hold an image ------------------------------------------------

bool TextureHasImage(int32_t number)
{
    const std::vector<int32_t>& numbers = LoadedTextures();
    return std::binary_search(numbers.begin(), numbers.end(), number);
}

void NoteTextureImage(int32_t number)
{
    std::vector<int32_t>& numbers = LoadedTextures();
    auto at = std::lower_bound(numbers.begin(), numbers.end(), number);
    if (at == numbers.end() || *at != number) numbers.insert(at, number);
}

void ForgetTextureImages()
{
    LoadedTextures().clear();
}

// ---- loaders ----------------------------------------------------------------------

void LoadLibraryTexture(int32_t number)
{
    if (number <= 0 || number >= 15000 || !gAppDirectory || !gAppDirectory[0]) return;
    char name[MAX_PATH] = "";
    BuildTextureImageName(number, name, sizeof name);
    char path[MAX_PATH];
    if (!ProgramPath(path, sizeof path, "\\TEXTURES\\", name)) return;
    RgbImage* image = LoadDibImage(path);
    if (!image) return;
    UploadTexture(number, 3, image->width, image->height, GL_RGB, image->pixels);
    FreeRgbImage(image);
}

void LoadCustomTexture(int32_t number, const char* fileName)
{
    if (number < 20000 || !fileName || !fileName[0]) return;
    char path[MAX_PATH];
    if (!ProgramPath(path, sizeof path, "\\Textures\\CustomTextures\\", fileName)) return;
    RgbImage* image = LoadTextureImageWithFallback(path);
    if (!image) return;
    if (!MakeCustomTextureImage(image, 1.0f)) {
        FreeRgbImage(image);
        return;
    }
    if (IsTextureBlackKeyed(number))
        KeyBlackTexels(image->pixels, 0.0f, image->width, image->height);
    UploadTexture(number, 4, kCustomTextureSide, kCustomTextureSide, GL_RGBA, image->pixels);
    FreeRgbImage(image);
}

bool ScaleImagePixels(RgbImage* image, int components, int32_t width, int32_t height)
{
    if (!image || !image->pixels || TexelCount(width, height) == 0) return false;
    if (components != 3 && components != 4) return false;
    if (image->width == width && image->height == height) return true;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    uint8_t* scaled = (uint8_t*)malloc(TexelCount(width, height) * (size_t)components);
    if (!scaled || gluScaleImage(components == 4 ? GL_RGBA : GL_RGB, image->width, image->height,
                                 GL_UNSIGNED_BYTE, image->pixels, width, height,
                                 GL_UNSIGNED_BYTE, scaled) != 0) {
        free(scaled);
        return false;
    }
    free(image->pixels);
    image->pixels = scaled;
    image->width = width;
    image->height = height;
    return true;
}

bool MakeCustomTextureImage(RgbImage* image, float alpha)
{
    if (!image || !ToRgba(image, alpha)) return false;
    if (image->width == kCustomTextureSide && image->height == kCustomTextureSide) return true;
    ClearImageBorder(image->pixels, image->width, image->height);
    return ScaleImagePixels(image, 4, kCustomTextureSide, kCustomTextureSide);
}

void UploadRgbaTexture(int32_t number, int32_t width, int32_t height, const uint8_t* rgba)
{
    if (!rgba || TexelCount(width, height) == 0) return;
    // A picture larger than OpenGL takes is scaled down to fit.
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (largest > 0 && (width > largest || height > largest)) {
        const double shrink = (double)largest / (double)(width > height ? width : height);
        RgbImage image = { width, height, (uint8_t*)malloc(TexelCount(width, height) * 4) };
        if (!image.pixels) return;
        memcpy(image.pixels, rgba, TexelCount(width, height) * 4);
        const int32_t w = (int32_t)(width * shrink), h = (int32_t)(height * shrink);
        if (ScaleImagePixels(&image, 4, w > 0 ? w : 1, h > 0 ? h : 1))
            UploadTexture(number, 4, image.width, image.height, GL_RGBA, image.pixels);
        free(image.pixels);
        return;
    }
    UploadTexture(number, 4, width, height, GL_RGBA, rgba);
}

void LoadMissingTexture(int32_t number)
{
    if (number == 0 || TextureHasImage(number)) return;
    if (number < 20000) {
        LoadLibraryTexture(number);
        return;
    }
    if (const char* name = GetCustomTextureName(number)) LoadCustomTexture(number, name);
}

void BindDrawingTexture(int32_t number, int filter, int environment, float alphaReference)
{
    if (number == 0) return;
    // A texture whose picture could not be read leaves the surface in its
    // colour: an object without an image would sample as black or white
    // depending on the OpenGL at hand.
    if (!TextureHasImage(number)) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, (GLuint)number);
    if (number >= 20000) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, alphaReference);
        filter = GL_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, environment);
}

void BindCutOutTexture(int32_t number, int filter, int environment, float alphaReference)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, (GLuint)number);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, environment);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, alphaReference);
}

void EndCutOutTexture()
{
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
}

void UnbindDrawingTexture(int32_t number)
{
    if (number == 0) return;
    glDisable(GL_TEXTURE_2D);
    if (number >= 20000) glDisable(GL_ALPHA_TEST);
}

// ---- image operations ------------------------------------------------------------

uint8_t* MakeRgbaImage(const uint8_t* rgb, float alpha, int32_t width, int32_t height)
{
    const size_t count = TexelCount(width, height);
    if (!rgb || count == 0) return nullptr;
    uint8_t* rgba = (uint8_t*)malloc(count * 4);
    if (!rgba) return nullptr;
    const uint8_t a = AlphaByte(alpha);
    for (size_t i = 0; i < count; i++) {
        rgba[4 * i] = rgb[3 * i];
        rgba[4 * i + 1] = rgb[3 * i + 1];
        rgba[4 * i + 2] = rgb[3 * i + 2];
        rgba[4 * i + 3] = a;
    }
    return rgba;
}

uint8_t* MakeRgbaImage256(const uint8_t* rgb, float alpha)
{
    return MakeRgbaImage(rgb, alpha, kFixedSide, kFixedSide);
}

uint8_t* MakeRgbaImageSquare(const uint8_t* rgb, float alpha, int32_t n)
{
    return MakeRgbaImage(rgb, alpha, n, n);
}

void KeyBlackTexels(uint8_t* rgba, float alpha, int32_t width, int32_t height)
{
    const size_t count = TexelCount(width, height);
    if (!rgba) return;
    const uint8_t a = AlphaByte(alpha);
    for (size_t i = 0; i < count; i++)
        if (IsPureBlack(rgba + 4 * i)) rgba[4 * i + 3] = a;
}

void KeyBlackTexels256(uint8_t* rgba, float alpha)
{
    KeyBlackTexels(rgba, alpha, kFixedSide, kFixedSide);
}

void RecolourTexels(uint8_t* rgba, const uint16_t* colour, int32_t width, int32_t height)
{
    const size_t count = TexelCount(width, height);
    if (!rgba || !colour) return;
    for (size_t i = 0; i < count; i++) {
        uint8_t* t = rgba + 4 * i;
        if (IsPureBlack(t)) continue;
        t[0] = (uint8_t)(colour[0] & 0xFF);
        t[1] = (uint8_t)(colour[1] & 0xFF);
        t[2] = (uint8_t)(colour[2] & 0xFF);
    }
}

void RecolourTexels256(uint8_t* rgba, const uint16_t* colour)
{
    RecolourTexels(rgba, colour, kFixedSide, kFixedSide);
}

void ClearImageBorder(uint8_t* rgba, int32_t width, int32_t height)
{
    if (!rgba || TexelCount(width, height) == 0) return;
    const size_t rowBytes = (size_t)width * 4;
    memset(rgba, 0, rowBytes);
    memset(rgba + (size_t)(height - 1) * rowBytes, 0, rowBytes);
    for (int32_t row = 1; row < height - 1; row++) {
        uint8_t* first = rgba + (size_t)row * rowBytes;
        memset(first, 0, 4);
        memset(first + rowBytes - 4, 0, 4);
    }
}

void AlphaMaskImage(uint8_t* rgba, uint8_t r, uint8_t g, uint8_t b, int32_t n)
{
    const size_t count = TexelCount(n, n);
    if (!rgba) return;
    for (size_t i = 0; i < count; i++) {
        uint8_t* t = rgba + 4 * i;
        t[3] = t[0];
        t[0] = r;
        t[1] = g;
        t[2] = b;
    }
}

RgbImage* ReadRawImage256(const char* path)
{
    if (!path) return nullptr;
    // Binary mode: the pixel bytes after the header must not be translated.
    FILE* file = fopen(path, "rb");
    if (!file) return nullptr;
    RgbImage* image = nullptr;
    char word[16];
    int width = 0, height = 0, maximum = 0;
    if (fscanf(file, "%15s", word) == 1) {
        // A comment line may come between the format word and the sizes.
        if (fscanf(file, "%d", &width) != 1 || width != kFixedSide) {
            if (fscanf(file, "%*[^\n]") < 0 || fscanf(file, "%d", &width) != 1) width = 0;
        }
        if (fscanf(file, "%d %d", &height, &maximum) == 2 && width == kFixedSide
            && height == kFixedSide) {
            fscanf(file, "%*[^\n]");
            fgetc(file);
            const size_t bytes = (size_t)kFixedSide * kFixedSide * 3;
            image = (RgbImage*)calloc(1, sizeof(RgbImage));
            uint8_t* pixels = (uint8_t*)calloc(1, bytes);
            if (image && pixels) {
                image->width = image->height = kFixedSide;
                image->pixels = pixels;
                // A short file leaves the pixels it lacks black.
                (void)fread(pixels, 1, bytes, file);
            } else {
                free(pixels);
                free(image);
                image = nullptr;
            }
        }
    }
    fclose(file);
    return image;
}

RgbImage* LoadTextureImageWithFallback(const char* path)
{
    if (!path) return nullptr;
    if (CanOpenFile(path)) return LoadDibImage(path);
    char chosen[MAX_PATH];
    if (!ContentPath(path, chosen, sizeof chosen)) return nullptr;
    if (CanOpenFile(chosen)) return LoadDibImage(chosen);
    const int n = snprintf(chosen, sizeof chosen, "%s%sNA.TTX", gAppDirectory, kCustomTextureFolder);
    if (n < 0 || (size_t)n >= sizeof chosen) return nullptr;
    return LoadDibImage(chosen);
}
