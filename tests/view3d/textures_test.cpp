// Textures: BMP files read into RGB images (and damaged or unsupported ones
// refused), the image operations, and library and custom textures loaded
// from texture folders the tests write.
#include "render_fixture.h"
#include "panes/panes.h"

#include <cstdio>

using namespace render_testing;

namespace {

// Stores the low 16 bits of v least significant byte first, as BMP files do: 0x1234 becomes 34 12.
// Both at and at + 1 must already lie within b, since nothing grows the vector.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = (uint8_t)v;
    b[at + 1] = (uint8_t)(v >> 8);
}

// Same byte order for 32 bits, so 0x80000000 is stored as 00 00 00 80. The tests also use it to
// overwrite single header fields of a finished file.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
}

// A BMP file with a 40-byte header, the colour table and the pixel bytes as
// given (rows already padded).
std::vector<uint8_t> Bmp(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                         const std::vector<uint8_t>& table, const std::vector<uint8_t>& pixels)
{
    // The 54 bytes are the 14-byte file header and the 40-byte info header. Everything starts at
    // zero, so header fields that are not set below, such as the reserved words and the
    // resolution, stay 0.
    std::vector<uint8_t> b(54 + table.size() + pixels.size(), 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, (uint32_t)b.size());
    // Offset of the pixels from the start of the file, which moves with the colour table: 54
    // without one, 70 with a table of four entries.
    Put32(b, 10, (uint32_t)(54 + table.size()));
    Put32(b, 14, 40);
    Put32(b, 18, (uint32_t)width);
    // The cast keeps the bit pattern of a negative height: -2 is stored as 0xFFFFFFFE and is -2
    // again when read as a signed field.
    Put32(b, 22, (uint32_t)height);
    Put16(b, 26, 1);
    Put16(b, 28, bits);
    Put32(b, 30, compression);
    Put32(b, 34, (uint32_t)pixels.size());
    // A table entry takes four bytes, so 16 bytes count as 4 colours. Without a table the count is
    // 0.
    Put32(b, 46, (uint32_t)(table.size() / 4));
    std::copy(table.begin(), table.end(), b.begin() + 54);
    std::copy(pixels.begin(), pixels.end(), b.begin() + 54 + table.size());
    return b;
}

// Tests of the reader that go through real files: Read writes the given bytes into the temporary
// folder, loads them, copies the pixels into a vector and frees the image, so the tests own
// nothing that needs releasing.
class BmpReaderTest : public ::testing::Test {
protected:
    // The RGB bytes read from the file, bottom row first; empty when refused.
    std::vector<uint8_t> Read(const std::vector<uint8_t>& file, int32_t* width = nullptr,
                              int32_t* height = nullptr)
    {
        const std::string path = dir_.file("image.bmp");
        EXPECT_TRUE(testing_support::WriteFileBytes(path, file));
        RgbImage* image = LoadDibImage(path.c_str());
        // A refused file leaves *width and *height untouched, so callers that compare them must
        // set them beforehand.
        if (!image) return {};
        if (width) *width = image->width;
        if (height) *height = image->height;
        // Takes the rows as packed, with width * 3 bytes each and no padding. The cast comes first
        // so that the product is worked out in size_t and not in 32 bits.
        std::vector<uint8_t> rgb(image->pixels,
                                 image->pixels + (size_t)image->width * image->height * 3);
        FreeRgbImage(image);
        return rgb;
    }
    testing_support::TempDir dir_;
};

TEST_F(BmpReaderTest, EveryUncompressedDepthBecomesPackedRgbBottomRowFirst)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int32_t width, height;
        std::vector<uint8_t> rgb;
    };
    // Entries are blue, green, red and an unused byte. Index 1 is therefore 50, 100, 200 in RGB
    // and index 2 is 7, 8, 9, which are the first six bytes the palette case expects.
    const std::vector<uint8_t> greyBlueTable = { 0, 0, 0, 0, 200, 100, 50, 0, 9, 8, 7, 0, 1, 2,
                                                 3, 0 };
    // Expected bytes are listed bottom row first. The top-down file stores 1 2 3 as its top row,
    // so its second row leads the result as 6 5 4. In the 1-bit case 0xA0 is 1010 0000, read from
    // the highest bit: white, black, white, then five black pixels.
    const Case cases[] = {
        // Three pixels a row: each row is padded to 12 bytes (B, G, R order).
        { "24-bit", Bmp(3, 2, 24, BI_RGB, {},
                        { 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                          0, 0, 0 }),
          3, 2, { 3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13, 18, 17, 16 } },
        // A negative height stores the top row first.
        { "top-down", Bmp(1, -2, 24, BI_RGB, {}, { 1, 2, 3, 0, 4, 5, 6, 0 }), 1, 2,
          { 6, 5, 4, 3, 2, 1 } },
        { "8-bit palette", Bmp(2, 2, 8, BI_RGB, greyBlueTable, { 1, 2, 0, 0, 3, 0, 0, 0 }), 2, 2,
          { 50, 100, 200, 7, 8, 9, 3, 2, 1, 0, 0, 0 } },
        { "32-bit", Bmp(2, 1, 32, BI_RGB, {}, { 1, 2, 3, 0, 4, 5, 6, 0 }), 2, 1,
          { 3, 2, 1, 6, 5, 4 } },
        { "1-bit", Bmp(8, 1, 1, BI_RGB, { 0, 0, 0, 0, 255, 255, 255, 0 }, { 0xA0, 0, 0, 0 }), 8, 1,
          { 255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t width = 0, height = 0;
        EXPECT_EQ(Read(c.file, &width, &height), c.rgb);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST_F(BmpReaderTest, DamagedAndUnsupportedFilesAreRefused)
{
    // Two pixels take 6 bytes, padded to 8, so two rows make the 16 pixel bytes. This file must be
    // readable, as checked next; otherwise the refusals of its altered copies below would prove
    // nothing.
    const std::vector<uint8_t> good = Bmp(2, 2, 24, BI_RGB, {}, std::vector<uint8_t>(16, 7));
    ASSERT_FALSE(Read(good).empty());
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    std::vector<Case> cases;
    std::vector<uint8_t> f = good;
    f[1] = 'A';
    cases.push_back({ "not a bitmap", f });
    cases.push_back({ "run-length compressed", Bmp(2, 2, 8, BI_RLE8, std::vector<uint8_t>(1024, 0),
                                                   { 2, 1, 0, 1, 0, 0 }) });
    f = good;
    // Leaves 67 of the 70 bytes while the headers still promise all of them.
    f.resize(f.size() - 3);
    cases.push_back({ "pixels cut short", f });
    f = good;
    Put32(f, 18, 0);
    cases.push_back({ "no width", f });
    f = good;
    // At three bytes a pixel this asks for 30,000,000,000 bytes, more than 32 bits can count, so a
    // size worked out in 32 bits would wrap round and could look small enough.
    Put32(f, 18, 100000);
    Put32(f, 22, 100000);
    cases.push_back({ "sizes beyond the file", f });
    f = good;
    // The smallest 32-bit integer has no positive counterpart, so a reader cannot turn this height
    // into a row count by negating it as it can for other top-down images.
    Put32(f, 22, 0x80000000u);
    cases.push_back({ "height of the smallest int", f });
    f = good;
    // Offset 14 holds the size of the info header; 12 is that of the older core header, whose
    // fields are laid out differently.
    Put32(f, 14, 12);
    cases.push_back({ "core header", f });
    f = good;
    Put16(f, 28, 7);
    cases.push_back({ "seven bits a pixel", f });
    cases.push_back({ "empty file", {} });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Read(c.file).empty());
    }
    EXPECT_EQ(LoadDibImage(dir_.file("missing.bmp").c_str()), nullptr);
    EXPECT_EQ(LoadDibImage(nullptr), nullptr);
}

TEST(ImageOperations, RgbaConversionKeyingRecolouringAndBorders)
{
    const uint8_t rgb[] = { 0, 0, 0, 1, 0, 0, 10, 20, 30 };
    // Alpha is the factor times 255 with the fraction dropped: 0.5 gives 127.5 and so 127.
    uint8_t* rgba = MakeRgbaImage(rgb, 0.5f, 3, 1);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(rgba, rgba + 12),
              (std::vector<uint8_t>{ 0, 0, 0, 127, 1, 0, 0, 127, 10, 20, 30, 127 }));

    // Only pure black is keyed; a near-black texel stays opaque.
    KeyBlackTexels(rgba, 0.0f, 3, 1);
    EXPECT_EQ(rgba[3], 0);
    EXPECT_EQ(rgba[7], 127);
    EXPECT_EQ(rgba[11], 127);

    // The shadow silhouette: every texel that is not black becomes the
    // colour's low bytes, alpha kept.
    const uint16_t black[3] = { 0, 0, 0 };
    RecolourTexels(rgba, black, 3, 1);
    EXPECT_EQ(std::vector<uint8_t>(rgba, rgba + 12),
              (std::vector<uint8_t>{ 0, 0, 0, 0, 0, 0, 0, 127, 0, 0, 0, 127 }));
    // The black recolouring left all three texels black, and black texels are skipped. Texel 1
    // needs a colour again for the next call to have something to change.
    rgba[4] = 5;
    // The high bytes differ from the low ones, so the expected 0x34, 0x56, 0x78 can only come from
    // the low bytes. Texel 0 is still black and must stay so.
    const uint16_t colour[3] = { 0x1234, 0xAB56, 0x0078 };
    RecolourTexels(rgba, colour, 3, 1);
    EXPECT_EQ(std::vector<uint8_t>(rgba, rgba + 8),
              (std::vector<uint8_t>{ 0, 0, 0, 0, 0x34, 0x56, 0x78, 127 }));
    free(rgba);

    EXPECT_EQ(MakeRgbaImage(nullptr, 1.0f, 2, 2), nullptr);
    EXPECT_EQ(MakeRgbaImage(rgb, 1.0f, 0, 3), nullptr);
    uint8_t* opaque = MakeRgbaImage(rgb, 1.0f, 1, 1);
    EXPECT_EQ(opaque[3], 255);
    free(opaque);
    // There is no result to compare here: the four calls pass by returning without touching the
    // null image.
    KeyBlackTexels(nullptr, 0.0f, 4, 4);
    RecolourTexels(nullptr, colour, 4, 4);
    ClearImageBorder(nullptr, 4, 4);
    AlphaMaskImage(nullptr, 1, 2, 3, 4);

    // The border: first and last rows, first and last texel of the others.
    std::vector<uint8_t> image(4 * 3 * 4, 9);
    // In this 4 x 3 image only texels 1 and 2 of the middle row are inside. The border loses all
    // four bytes, alpha included.
    ClearImageBorder(image.data(), 4, 3);
    for (int row = 0; row < 3; row++)
        for (int x = 0; x < 4; x++) {
            const bool border = row == 0 || row == 2 || x == 0 || x == 3;
            for (int k = 0; k < 4; k++)
                EXPECT_EQ(image[(size_t)(row * 4 + x) * 4 + k], border ? 0 : 9) << row << "," << x;
        }

    // An alpha mask takes its alpha from the red byte.
    uint8_t mask[] = { 200, 1, 1, 1, 0, 2, 2, 2, 50, 3, 3, 3, 255, 4, 4, 4 };
    // The last argument is a side length: 2 covers all four texels. The red byte has to be picked
    // up as alpha before 7 replaces it.
    AlphaMaskImage(mask, 7, 8, 9, 2);
    EXPECT_EQ(std::vector<uint8_t>(mask, mask + 16),
              (std::vector<uint8_t>{ 7, 8, 9, 200, 7, 8, 9, 0, 7, 8, 9, 50, 7, 8, 9, 255 }));

    // The fixed-size forms work on 256 x 256 texels.
    std::vector<uint8_t> big(256 * 256 * 3, 0);
    // Gives only the last texel a colour, a blue of 1. Keying must then leave its alpha at 255 and
    // recolouring must reach it, which shows that the fixed-size loops run to the end of the
    // image.
    big.back() = 1;
    uint8_t* big4 = MakeRgbaImage256(big.data(), 1.0f);
    ASSERT_NE(big4, nullptr);
    KeyBlackTexels256(big4, 0.25f);
    // The second argument is the alpha given to black texels: 0.25 * 255 is 63.75, cut to 63.
    EXPECT_EQ(big4[3], 63);
    EXPECT_EQ(big4[256 * 256 * 4 - 1], 255);
    RecolourTexels256(big4, colour);
    EXPECT_EQ(big4[256 * 256 * 4 - 2], 0x78);
    free(big4);
}

TEST(ImageOperations, RawImagesOf256Square)
{
    testing_support::TempDir dir;
    std::vector<uint8_t> pixels(256 * 256 * 3);
    // As 7 is odd, the bytes run through all 256 values before repeating, so pixels read from a
    // few bytes too early or too late would not match.
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = (uint8_t)(i * 7);
    auto write = [&](const std::string& name, const std::string& header) {
        std::vector<uint8_t> bytes(header.begin(), header.end());
        bytes.insert(bytes.end(), pixels.begin(), pixels.end());
        EXPECT_TRUE(testing_support::WriteFileBytes(dir.file(name), bytes));
        return dir.file(name);
    };
    for (const char* header : { "P6\n256 256\n255\n", "P6\n# made by a scanner\n256 256\n255\n" }) {
        SCOPED_TRACE(header);
        RgbImage* image = ReadRawImage256(write("raw.ppm", header).c_str());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, 256);
        EXPECT_EQ(image->height, 256);
        EXPECT_EQ(std::vector<uint8_t>(image->pixels, image->pixels + pixels.size()), pixels);
        FreeRgbImage(image);
    }
    // The file still carries the pixels of a 256 x 256 image, so the refusal comes from the size
    // in the header and not from a lack of data.
    EXPECT_EQ(ReadRawImage256(write("small.ppm", "P6\n128 128\n255\n").c_str()), nullptr);
    EXPECT_EQ(ReadRawImage256(dir.file("missing.ppm").c_str()), nullptr);
}

// Texture folders under the program folder, loaded into the render window's
// context.
class TextureLoadTest : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        // Parents come before their subfolders because CreateDirectoryA makes one level at a time.
        // Its result is ignored: where case does not matter, "Textures" already exists as
        // "TEXTURES".
        for (const char* folder : { "TEXTURES", "TEXTURES\\BRICK", "Textures",
                                    "Textures\\CustomTextures", "Content" })
            CreateDirectoryA(dir_.file(folder).c_str(), nullptr);
    }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        // A failed ASSERT leaves only this helper, so the test that called it carries on.
        ASSERT_TRUE(testing_support::WriteFileBytes(dir_.file(name), bytes));
    }

    // Squares of four texels, blue at (0, 0) and red at (4, 0). The three channels differ in both
    // colours, so swapped channels show up.
    static Rgb Checker(int x, int y)
    {
        return ((x / 4 + y / 4) % 2) ? Rgb{ 250, 20, 10 } : Rgb{ 10, 30, 240 };
    }

    // The texels of the bound texture's level 0.
    std::vector<uint8_t> Texels(int32_t number, GLenum format, GLint* width, GLint* height)
    {
        // The texture stays bound on return, and callers rely on that when they query its
        // parameters afterwards.
        glBindTexture(GL_TEXTURE_2D, (GLuint)number);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, height);
        const int channels = format == GL_RGBA ? 4 : 3;
        std::vector<uint8_t> texels((size_t)*width * *height * channels);
        // With the default alignment of 4, OpenGL would pad the 18-byte rows of a 6-texel RGB
        // image to 20 bytes and write past the end of the vector.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        if (!texels.empty()) glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, texels.data());
        return texels;
    }

    int32_t CustomId(const char* name) { return RegisterCustomTexture(name); }
};

TEST_F(TextureLoadTest, ALibraryTextureIsLoadedUnderItsNumberFromItsCatalogueName)
{
    Write("TEXTURES\\BRICK\\BRICK2.TTX", Bmp24(6, 8, Checker));
    // The preview binds numbers it has not loaded: the bound texture object
    // has no image, and the number is still loaded when it is next needed.
    glBindTexture(GL_TEXTURE_2D, 851);
    EXPECT_TRUE(glIsTexture(851));
    EXPECT_FALSE(TextureHasImage(851));

    LoadMissingTexture(851);
    EXPECT_TRUE(TextureHasImage(851));
    GLint width = 0, height = 0;
    const std::vector<uint8_t> texels = Texels(851, GL_RGB, &width, &height);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 8);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            const Rgb c = Checker(x, y);
            const uint8_t* t = &texels[(size_t)(y * width + x) * 3];
            EXPECT_EQ(t[0], c.r) << x << "," << y;
            EXPECT_EQ(t[1], c.g) << x << "," << y;
            EXPECT_EQ(t[2], c.b) << x << "," << y;
        }
    GLint wrap = 0, filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(wrap, GL_REPEAT);
    EXPECT_EQ(filter, GL_LINEAR);

    // Numbers out of range, in no catalogue range, or without their file,
    // and a program without its folder load nothing.
    for (int32_t number : { 0, -5, 15000, 3, 850 }) {
        LoadLibraryTexture(number);
        EXPECT_FALSE(TextureHasImage(number)) << number;
    }
    Write("TEXTURES\\BRICK\\BRICK1.TTX", Bmp24(2, 2, Checker));
    char* folder = gAppDirectory;
    // The pointer is put back straight after the call. Loading the same number then succeeds, so
    // the missing folder alone accounted for the failure.
    gAppDirectory = nullptr;
    LoadLibraryTexture(850);
    gAppDirectory = folder;
    EXPECT_FALSE(TextureHasImage(850));
    LoadLibraryTexture(850);
    EXPECT_TRUE(TextureHasImage(850));
}

TEST_F(TextureLoadTest, CustomTexturesBecome512SquareWithTheirBorderClearedWhenScaled)
{
    const int32_t small = CustomId("small.bmp");
    const int32_t exact = CustomId("exact.bmp");
    Write("Textures\\CustomTextures\\small.bmp", Bmp24(256, 256, Checker));
    Write("Textures\\CustomTextures\\exact.bmp", Bmp24(512, 512, Checker));
    LoadCustomTexture(small, "small.bmp");
    LoadCustomTexture(exact, "exact.bmp");
    for (int32_t id : { small, exact }) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(TextureHasImage(id));
        GLint width = 0, height = 0;
        const std::vector<uint8_t> texels = Texels(id, GL_RGBA, &width, &height);
        EXPECT_EQ(width, 512);
        EXPECT_EQ(height, 512);
        const uint8_t* corner = &texels[0];
        // Texel 260 of the enlarged picture corresponds to 130 in the 256-texel source, in the
        // middle of a checker square and far from the cleared border. Both blue values expected
        // below come to 240.
        const uint8_t* inside = &texels[((size_t)260 * 512 + 260) * 4];
        EXPECT_EQ(inside[3], 255);
        // Only the enlarged picture has its border cleared; the one that is already 512 square
        // keeps an opaque corner.
        EXPECT_EQ(corner[3], id == small ? 0 : 255);
        // Black-keying is off for a custom texture without an info file.
        EXPECT_EQ(inside[2], id == small ? Checker(130, 130).b : Checker(260, 260).b);
    }

    // Numbers below 20000 and empty names are no custom textures.
    LoadCustomTexture(19999, "small.bmp");
    LoadCustomTexture(small + 100, "");
    LoadCustomTexture(small + 101, nullptr);
    EXPECT_FALSE(TextureHasImage(19999));
    EXPECT_FALSE(TextureHasImage(small + 100));
}

TEST_F(TextureLoadTest, BlackKeyedCustomTexturesAndTheFallbackPicture)
{
    // Pure black is cut out when the info file asks for it; (1, 0, 0) stays.
    const int32_t keyed = CustomId("keyed.bmp");
    Write("Textures\\CustomTextures\\keyed.bmp", Bmp24(512, 512, [](int x, int) {
              return x < 256 ? Rgb{ 0, 0, 0 } : Rgb{ 1, 0, 0 };
          }));
    Write("Textures\\CustomTextures\\keyed.TTI", {});
    // The info file shares the picture's base name and folder, and this entry is what makes the
    // texture count as black-keyed.
    ASSERT_TRUE(WritePrivateProfileStringA("Opacity", "Alpha", "1",
                                           dir_.file("Textures\\CustomTextures\\keyed.TTI").c_str()));
    EXPECT_TRUE(IsTextureBlackKeyed(keyed));
    LoadMissingTexture(keyed);
    GLint width = 0, height = 0;
    std::vector<uint8_t> texels = Texels(keyed, GL_RGBA, &width, &height);
    ASSERT_EQ(width, 512);
    // Column 100 lies in the black half and column 400 in the (1, 0, 0) half, both away from the
    // edges.
    EXPECT_EQ(texels[(100 * 512 + 100) * 4 + 3], 0);
    EXPECT_EQ(texels[(100 * 512 + 400) * 4 + 3], 255);

    // A missing picture is found in the content folder, else the custom
    // textures' NA.TTX stands in.
    const int32_t content = CustomId("content.bmp");
    Write("Content\\content.bmp", Bmp24(512, 512, [](int, int) { return Rgb{ 1, 2, 3 }; }));
    const int32_t missing = CustomId("missing.bmp");
    Write("Textures\\CustomTextures\\NA.TTX", Bmp24(512, 512, [](int, int) {
              return Rgb{ 90, 80, 70 };
          }));
    LoadMissingTexture(content);
    LoadMissingTexture(missing);
    texels = Texels(content, GL_RGBA, &width, &height);
    EXPECT_EQ(texels[2], 3);
    texels = Texels(missing, GL_RGBA, &width, &height);
    EXPECT_EQ(texels[((size_t)300 * 512 + 300) * 4], 90);
}

}  // namespace
