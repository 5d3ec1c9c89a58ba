// Plant billboards read back from the render window: the plant's picture
// faces the camera from every side and from above, its black background
// cut out, darker at its foot in final quality only; pictures of another
// size and photo plants; the footprints and modes that draw nothing.
#include "shadow_fixture.h"
#include "model/kind_records.h"

using namespace render_testing;

namespace {

const Rgb kClear = { 0, 0, 255 };
const Rgb kFoliage = { 220, 30, 30 };
const Rgb kRightHalf = { 30, 200, 30 };

class BillboardTest : public ShadowFixture {
protected:
    void SetUp() override
    {
        ShadowFixture::SetUp();
        Write("TEXTURES\\SHRUBS\\SHRUB1.TTX", PlantPicture(256, kFoliage, kRightHalf));
        settings_->lightingRange = 0.0f;
    }

    // Orthographic, one unit a pixel, turned by the heading about the
    // vertical and tilted down by the pitch, the plant's base (200, 0, 300)
    // at the middle of the window; cleared blue.
    void LookAtPlant(float heading, float pitch)
    {
        ClearFrame();
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-64, 64, -64, 64, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(pitch, 1.0f, 0.0f, 0.0f);
        glRotatef(heading, 0.0f, 1.0f, 0.0f);
        glTranslatef(-200.0f, 0.0f, -300.0f);
    }

    // The pixel at (dx, dy) from the base on the screen.
    Rgb FromBase(int dx, int dy) { return Pixel(64 + dx, 64 + dy); }

    // The quad is 60 wide and 50 high over the base: foliage on its left,
    // the other half on its right, its top eighth cut out.
    void ExpectPlantFacing(const char* view, const Rgb& left = kFoliage,
                           const Rgb& right = kRightHalf)
    {
        SCOPED_TRACE(view);
        EXPECT_TRUE(Near(FromBase(-15, 20), left, 3));
        EXPECT_TRUE(Near(FromBase(15, 20), right, 3));
        EXPECT_TRUE(Near(FromBase(-25, 2), left, 3));
        EXPECT_TRUE(Near(FromBase(0, 47), kClear));
        EXPECT_TRUE(Near(FromBase(-35, 20), kClear));
        EXPECT_TRUE(Near(FromBase(15, -5), kClear));
    }
};

TEST_F(BillboardTest, APlantFacesTheCameraFromEverySideAndFromAbove)
{
    Plant(200, 300, 30, 50, 3000);
    const struct {
        float heading, pitch;
    } views[] = { { 0, 0 }, { 90, 0 }, { 180, 0 }, { 270, 0 }, { 45, 30 }, { 0, 90 }, { 135, 90 } };
    for (const auto& v : views) {
        const std::string name = "heading " + std::to_string((int)v.heading) + ", pitch "
                                 + std::to_string((int)v.pitch);
        LookAtPlant(v.heading, v.pitch);
        DrawPlantBillboard(list_);
        ExpectPlantFacing(("final, " + name).c_str());
        LookAtPlant(v.heading, v.pitch);
        DrawPreviewBillboard(list_);
        ExpectPlantFacing(("preview, " + name).c_str());
    }
}

TEST_F(BillboardTest, TheFootIsDarkerByTheGradientDepthInFinalQualityOnly)
{
    Plant(200, 300, 30, 50, 3000);
    settings_->lightingRange = 25000.0f;
    // From white at the top to 65535 - 25000, byte 157, at the foot,
    // modulating the picture.
    auto shaded = [](int dy) {
        const float f = (dy + 0.5f) / 50.0f;
        const float c = (157.0f + (255.0f - 157.0f) * f) / 255.0f;
        return Rgb{ (int)(kFoliage.r * c), (int)(kFoliage.g * c), (int)(kFoliage.b * c) };
    };
    LookAtPlant(0, 0);
    DrawPlantBillboard(list_);
    for (int dy : { 1, 20, 40 }) EXPECT_TRUE(Near(FromBase(-15, dy), shaded(dy), 3)) << dy;
    LookAtPlant(0, 0);
    DrawPreviewBillboard(list_);
    for (int dy : { 1, 20, 40 }) EXPECT_TRUE(Near(FromBase(-15, dy), kFoliage, 3)) << dy;
}

TEST_F(BillboardTest, PicturesOfAnotherSizeAndPhotoPlantsAreShownWhole)
{
    struct Case {
        const char* name;
        bool photo;
        int width, height;
        GLint texture;          // the side of the texture made of it
    } cases[] = {
        { "library plant of 64 x 64, taken at 256 x 256", false, 64, 64, 256 },
        { "photo plant of 64 x 32, at its own size", true, 64, 32, 64 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeList();
        const int w = c.width, h = c.height;
        const std::vector<uint8_t> picture = Bmp24(w, h, [w, h](int x, int y) {
            if (y >= h * 7 / 8) return Rgb{ 0, 0, 0 };
            return x < w / 2 ? kFoliage : kRightHalf;
        });
        int32_t number = 3000;
        if (c.photo) {
            Write("Content\\photo.bmp", picture);
            number = 20500;
        } else {
            Write("TEXTURES\\SHRUBS\\SHRUB1.TTX", picture);
        }
        ForgetTextureImages();
        Plant(200, 300, 30, 50, number);
        plant_->subkind = c.photo ? kSubkindPhotoPlant : 0;
        free(plant_->kindData);
        plant_->kindData = c.photo ? _strdup(dir_.file("Content\\photo.bmp").c_str()) : nullptr;
        LookAtPlant(0, 0);
        DrawPlantBillboard(list_);
        ExpectPlantFacing("final");
        GLint width = 0;
        glBindTexture(GL_TEXTURE_2D, (GLuint)number);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        EXPECT_EQ(width, c.texture);
        ForgetTextureImages();
        LookAtPlant(0, 0);
        DrawPreviewBillboard(list_);
        ExpectPlantFacing("preview");
    }
    plant_->subkind = 0;
    free(plant_->kindData);
    plant_->kindData = nullptr;
}

TEST_F(BillboardTest, APlantFollowingTheTerrainStandsOnItWhateverItsElevation)
{
    // A grid of 4 x 4 cells of 100, every node 30 high.
    gTerrainGrid.extent[kTerrainRight] = 400.0f;
    gTerrainGrid.extent[kTerrainBottom] = 400.0f;
    settings_->terrainCellSize = 100.0f;
    gTerrainGrid.rows = gTerrainGrid.columns = 4;
    gTerrainGrid.heights = (float*)calloc(25, sizeof(float));
    for (int i = 0; i < 25; i++) gTerrainGrid.heights[i] = 30.0f;
    Plant(200, 300, 30, 50, 3000);
    plant_->elevation = 500.0f;
    plant_->floatAboveTopography = 1;
    LookAtPlant(0, 0);
    DrawPlantBillboard(list_);
    EXPECT_TRUE(Near(FromBase(-15, 30 + 20), kFoliage, 3));
    EXPECT_TRUE(Near(FromBase(-15, 25), kClear));
    // Not following it, the plant stands at its own elevation.
    plant_->floatAboveTopography = 0;
    plant_->elevation = 10.0f / ScenePageLength(1.0f);
    LookAtPlant(0, 0);
    DrawPlantBillboard(list_);
    EXPECT_TRUE(Near(FromBase(-15, 10 + 20), kFoliage, 3));
    EXPECT_TRUE(Near(FromBase(-15, 5), kClear));
}

TEST_F(BillboardTest, OtherFootprintsGlassviewAndMissingPicturesDrawNothing)
{
    struct Case {
        const char* name;
        int vertices;
        uint8_t glassview;
        int32_t number;
    } cases[] = {
        { "three vertices", 3, 0, 3000 },
        { "five vertices", 5, 0, 3000 },
        { "Glassview", 4, 1, 3000 },
        { "no texture number", 4, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeList();
        Plant(200, 300, 30, 50, c.number, c.vertices);
        settings_->glassviewOn = c.glassview;
        LookAtPlant(0, 0);
        DrawPlantBillboard(list_);
        DrawPreviewBillboard(list_);
        EXPECT_TRUE(Near(FromBase(-15, 20), kClear, 0));
    }
    settings_->glassviewOn = 0;
    // A picture that cannot be read leaves the quad white.
    FreeList();
    Plant(200, 300, 30, 50, 3001);
    LookAtPlant(0, 0);
    DrawPlantBillboard(list_);
    EXPECT_TRUE(Near(FromBase(-15, 20), Rgb{ 255, 255, 255 }));
}

}  // namespace
