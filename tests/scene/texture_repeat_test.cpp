// Texture repeats from the sizes in the textures' info files, which the
// tests write into a program folder of their own.
#include "scene_fixture.h"
#include "panes/panes.h"
#include "support/testing.h"

#include <string>

using namespace scene_testing;

namespace {

class TextureRepeatTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        ASSERT_FALSE(folder_.path().empty());
        savedDirectory_ = gAppDirectory;
        gAppDirectory = _strdup(folder_.path().c_str());
        CreateDirectoryA(folder_.file("TEXTURES").c_str(), nullptr);
        CreateDirectoryA(folder_.file("TEXTURES\\BRICK").c_str(), nullptr);
        CreateDirectoryA(folder_.file("Textures").c_str(), nullptr);
        CreateDirectoryA(folder_.file("Textures\\CustomTextures").c_str(), nullptr);
        CreateDirectoryA(folder_.file("Content").c_str(), nullptr);
    }
    void TearDown() override
    {
        free(gAppDirectory);
        gAppDirectory = savedDirectory_;
        SceneFixture::TearDown();
    }
    void WriteSize(const std::string& relative, const char* width, const char* height)
    {
        const std::string path = folder_.file(relative);
        if (width) {
            ASSERT_TRUE(WritePrivateProfileStringA("Size", "Width", width, path.c_str()));
        }
        if (height) {
            ASSERT_TRUE(WritePrivateProfileStringA("Size", "Height", height, path.c_str()));
        }
    }
    static std::pair<float, float> Scales(int32_t material, float width, float height)
    {
        float u = 7.0f, v = 7.0f;
        TexRepeatForMaterial(material, width, height, &u, &v);
        return { u, v };
    }

    testing_support::TempDir folder_;
    char* savedDirectory_ = nullptr;
};

// Spans in scene units: 200 by 50 inches are 400 by 100 units here.
const float kSpanWidth = 400.0f, kSpanHeight = 100.0f;

TEST_F(TextureRepeatTest, LibraryTexturesTakeTheirSizeFromTheirInfoFile)
{
    // Texture 852 is the third brick.
    WriteSize("TEXTURES\\BRICK\\BRICK3.TTI", "50", "25");
    int32_t w = 0, h = 0;
    ReadTextureSize(852, &w, &h);
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 25);
    EXPECT_EQ(Scales(852, kSpanWidth, kSpanHeight), std::make_pair(4.0f, -2.0f));

    // A missing file or key counts as 100 inches.
    EXPECT_EQ(Scales(853, kSpanWidth, kSpanHeight), std::make_pair(2.0f, -0.5f));
    WriteSize("TEXTURES\\BRICK\\BRICK4.TTI", "40", nullptr);
    EXPECT_EQ(Scales(853, kSpanWidth, kSpanHeight), std::make_pair(5.0f, -0.5f));
    // A number in no catalogue range names no file.
    EXPECT_EQ(Scales(12, kSpanWidth, kSpanHeight), std::make_pair(2.0f, -0.5f));
    // A zero size leaves that scale at 1.
    WriteSize("TEXTURES\\BRICK\\BRICK5.TTI", "0", "50");
    EXPECT_EQ(Scales(854, kSpanWidth, kSpanHeight), std::make_pair(1.0f, -1.0f));
    // Both sizes -1: the texture keeps 1 by 1.
    WriteSize("TEXTURES\\BRICK\\BRICK6.TTI", "-1", "-1");
    EXPECT_EQ(Scales(855, kSpanWidth, kSpanHeight), std::make_pair(1.0f, 1.0f));

    // Other codes leave the sizes alone and the scales at 1.
    w = h = 9;
    ReadTextureSize(0, &w, &h);
    ReadTextureSize(20000, &w, &h);
    ReadTextureSize(15000, &w, &h);
    EXPECT_EQ(w, 9);
    EXPECT_EQ(h, 9);
    for (int32_t plain : { 0, 15000, 19999, -5 })
        EXPECT_EQ(Scales(plain, kSpanWidth, kSpanHeight), std::make_pair(1.0f, 1.0f)) << plain;
    float u = 3.0f;
    TexRepeatForMaterial(852, 1, 1, &u, nullptr);
    EXPECT_EQ(u, 3.0f);
}

TEST_F(TextureRepeatTest, CustomTexturesTakeTheirSizeFromTheirOwnInfoFile)
{
    const int32_t oak = RegisterCustomTexture("repeat_oak.bmp");
    ASSERT_GE(oak, 20000);
    EXPECT_EQ(RegisterCustomTexture("repeat_oak.bmp"), oak);
    // Without an info file: 100 by 100 inches.
    EXPECT_EQ(Scales(oak, kSpanWidth, kSpanHeight), std::make_pair(2.0f, -0.5f));
    WriteSize("Textures\\CustomTextures\\repeat_oak.TTI", "200", "-1");
    // A size of -1 keeps that scale at its start value (v -1).
    EXPECT_EQ(Scales(oak, kSpanWidth, kSpanHeight), std::make_pair(1.0f, -1.0f));

    // An info file found only in the Content folder.
    const int32_t pine = RegisterCustomTexture("repeat_pine.bmp");
    WriteSize("Content\\repeat_pine.TTI", "25", "10");
    EXPECT_EQ(Scales(pine, kSpanWidth, kSpanHeight), std::make_pair(8.0f, -5.0f));
}

TEST_F(TextureRepeatTest, PaletteCodesResolveToTheirEntrysTexture)
{
    WriteSize("TEXTURES\\BRICK\\BRICK3.TTI", "50", "25");
    MaterialPalette* palette = NewMaterialPalette();
    ASSERT_NE(palette, nullptr);
    palette->active = 1;
    PaletteEntry* entry = palette->entries->next;  // number 2
    entry->type = kPaletteLibraryTexture;
    entry->textureNumber = 852;
    EXPECT_EQ(Scales(-1002, kSpanWidth, kSpanHeight), Scales(852, kSpanWidth, kSpanHeight));
    int32_t w = 0, h = 0;
    ReadTextureSize(-1002, &w, &h);
    EXPECT_EQ(w, 50);
    // An empty entry is a plain colour.
    EXPECT_EQ(Scales(-1003, kSpanWidth, kSpanHeight), std::make_pair(1.0f, 1.0f));
    FreeMaterialPalette(palette);
}

TEST_F(TextureRepeatTest, GeneratedSurfacesCarryTheScalesOfTheirSpan)
{
    ASSERT_NO_FATAL_FAILURE(ShowSpaceview());
    WriteSize("TEXTURES\\BRICK\\BRICK3.TTI", "50", "25");
    DesignObject* shape = MakeSquareObject(8, 100.0f);
    shape->elevation = 0.0f;
    shape->firstSegment->materialA = 852;
    ComputePlanarTextureCoords(shape);
    gCurrentObject3D = gCurrentPart3D = shape;
    GenerateObjectSurfaces(shape);
    gCurrentObject3D = gCurrentPart3D = nullptr;
    ASSERT_NE(gScene3D, nullptr);
    // The planar extents span the square: 100 units across 50 inches
    // (100 units) of brick, and 100 down 25 inches (50 units).
    EXPECT_FLOAT_EQ(gScene3D->firstSet.scale[0], 1.0f);
    EXPECT_FLOAT_EQ(gScene3D->firstSet.scale[1], -2.0f);
    // The second set has no material and keeps 1 by 1.
    EXPECT_FLOAT_EQ(gScene3D->secondSet.scale[0], 1.0f);
    EXPECT_FLOAT_EQ(gScene3D->secondSet.scale[1], 1.0f);
}

}  // namespace
