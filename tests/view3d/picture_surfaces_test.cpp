// Picture surfaces read back from the render window: BMP, PNG and JPEG
// pictures reach the texture through the conversion file, upright and
// mirrored on request, under the render modes' colours and the gradient;
// their silhouettes fall as shadows; the preview loads them only while
// picking.
#include "elements/elements.h"
#include "shadow_fixture.h"
#include "panes/panes.h"
#include "support/linux_tools.h"

#include <cstdio>

using namespace render_testing;

namespace {

const Rgb kTopLeft = { 220, 30, 30 };
const Rgb kTopRight = { 30, 200, 30 };
const Rgb kBottomLeft = { 30, 30, 220 };
const Rgb kBottomRight = { 230, 220, 40 };
const Rgb kWhite = { 255, 255, 255 };

// A picture of four coloured quarters, rows from the bottom.
std::vector<uint8_t> QuarterPicture(int side)
{
    return Bmp24(side, side, [side](int x, int y) {
        const bool left = x < side / 2, top = y >= side / 2;
        return top ? (left ? kTopLeft : kTopRight) : (left ? kBottomLeft : kBottomRight);
    });
}

Rgb Times(const Rgb& c, float r, float g, float b)
{
    return Rgb{ (int)(c.r * r), (int)(c.g * g), (int)(c.b * b) };
}

class PictureTest : public ShadowFixture {
protected:
    void SetUp() override
    {
        ShadowFixture::SetUp();
        memcpy(savedSnapview_, gSnapviewTexturePath, sizeof savedSnapview_);
        snprintf(gSnapviewTexturePath, sizeof gSnapviewTexturePath, "%s",
                 dir_.file("Textures\\CustomTextures\\snapView.bmp").c_str());
        settings_->lightingRange = 0.0f;
        photo_ = MakeColouredObject(kKindPhotoImage, 0);
        photo_->faceFlag = 0;
        Place(photo_, floor_);
        billboard_ = MakeColouredObject(kKindPhotoBillboard, 1);
        Place(billboard_, floor_);
        Write("picture.bmp", QuarterPicture(64));
        UsePicture("picture.bmp");
    }

    void TearDown() override
    {
        memcpy(gSnapviewTexturePath, savedSnapview_, sizeof savedSnapview_);
        ShadowFixture::TearDown();
    }

    void UsePicture(const std::string& name)
    {
        free(photo_->image);
        photo_->image = name.empty() ? nullptr : _strdup(dir_.file(name).c_str());
        ForgetTextureImages();
    }

    // An ImageMagick copy of a picture in the format its name gives.
    std::string Converted(const std::string& name, const std::string& from = "picture.bmp")
    {
        EXPECT_EQ(testing_support::RunLinuxProgram({ "convert",
                                                     testing_support::LinuxPath(dir_.file(from)),
                                                     testing_support::LinuxPath(dir_.file(name)) })
                      .exitCode,
                  0);
        return name;
    }

    // The picture group of the photo image with its texture id: an upright
    // rectangle from (x0, h0) to (x1, h1) in the plane z, facing the sun,
    // u along x and v from 1 at its foot to 0 at its top, as the photo
    // image's panel has them.
    SurfaceGroup* Picture(float x0, float h0, float x1, float h1, float z = 0.0f)
    {
        const float sunward[3] = { 0.0f, -0.866f, 1.0f };
        SurfaceGroup* g = Group({ { x0, -h0, z }, { x1, -h0, z }, { x1, -h1, z }, { x0, -h1, z } },
                                { 0, 1, 1, 0 }, { 1, 1, 0, 0 }, white_, sunward);
        Dress(g);
        return g;
    }

    void Dress(SurfaceGroup* g)
    {
        g->drawClass = kDrawPicture;
        g->sourceKind = kKindPhotoBillboard;
        g->owningObject = g->sourceObject = photo_;
        g->partObject = billboard_;
        g->partKind = kKindPhotoBillboard;
        g->firstSet.material = 21000;
    }

    // The quarters of the picture drawn over x 20 .. 100 and height 10 .. 90.
    void ExpectQuarters(bool mirrored, int tolerance = 3, float r = 1, float g = 1, float b = 1)
    {
        EXPECT_TRUE(Near(Pixel(35, 70), Times(mirrored ? kTopRight : kTopLeft, r, g, b), tolerance));
        EXPECT_TRUE(Near(Pixel(85, 70), Times(mirrored ? kTopLeft : kTopRight, r, g, b), tolerance));
        EXPECT_TRUE(Near(Pixel(35, 25), Times(mirrored ? kBottomRight : kBottomLeft, r, g, b),
                         tolerance));
        EXPECT_TRUE(Near(Pixel(85, 25), Times(mirrored ? kBottomLeft : kBottomRight, r, g, b),
                         tolerance));
    }

    uint16_t white_[3] = { 65535, 65535, 65535 };
    DesignObject* photo_ = nullptr;
    DesignObject* billboard_ = nullptr;
    char savedSnapview_[kExchangePathSize] = "";
};

TEST_F(PictureTest, BmpPngAndJpegPicturesShowUprightAndMirroredOnRequest)
{
    SurfaceGroup* picture = Picture(20, 10, 100, 90);
    struct Case {
        const char* name;
        std::string file;
        int tolerance;
    } cases[] = {
        { "BMP", "picture.bmp", 3 },
        { "PNG", Converted("picture.png"), 3 },
        { "JPEG", Converted("picture.jpg"), 14 },
    };
    for (const Case& c : cases) {
        for (uint8_t mirrored : { 0, 1 }) {
            SCOPED_TRACE(std::string(c.name) + (mirrored ? ", mirrored" : ""));
            UsePicture(c.file);
            DeleteFileA(gSnapviewTexturePath);
            photo_->faceFlag = mirrored;
            FrontView();
            DrawImageSurface(picture);
            ExpectQuarters(mirrored != 0, c.tolerance);
            // Every picture passed through the conversion file.
            EXPECT_EQ(GetFileAttributesA(gSnapviewTexturePath) != INVALID_FILE_ATTRIBUTES, true);
        }
    }
}

TEST_F(PictureTest, RenderModesAndTheGradientColourThePicture)
{
    SurfaceGroup* picture = Picture(20, 10, 100, 90);
    // Render mode 2 keeps the texture, modulated by the foreground colour.
    Colour16(255, 128, 0, settings_->foregroundColor);
    settings_->renderMode = 2;
    FrontView();
    DrawImageSurface(picture);
    ExpectQuarters(false, 3, 1.0f, 128 / 255.0f, 0.0f);
    settings_->renderMode = 5;

    // The gradient darkens white by the depth times v (1 at the foot) on
    // the first floor; a wall part on the second floor along 1 - v.
    settings_->lightingRange = 25000.0f;
    auto shade = [](float t) { return (int)(65535.0f - 25000.0f * t) / 257 / 255.0f; };
    FrontView();
    DrawImageSurface(picture);
    const float foot = (float)(90 - 20.5) / 80, head = (float)(90 - 80.5) / 80;
    EXPECT_TRUE(Near(Pixel(35, 20), Times(kBottomLeft, shade(foot), shade(foot), shade(foot)), 3));
    EXPECT_TRUE(Near(Pixel(35, 80), Times(kTopLeft, shade(head), shade(head), shade(head)), 3));
    FloorLayer* second = AddFloor(kSecondFloorName);
    billboard_->floor = second;
    picture->partKind = kKindWall;
    FrontView();
    DrawImageSurface(picture);
    EXPECT_TRUE(Near(Pixel(35, 20), Times(kBottomLeft, shade(1 - foot), shade(1 - foot), shade(1 - foot)), 3));
    EXPECT_TRUE(Near(Pixel(35, 80), Times(kTopLeft, shade(1 - head), shade(1 - head), shade(1 - head)), 3));
    billboard_->floor = floor_;
}

TEST_F(PictureTest, GlassviewHidesThePictureButNotItsShadowAndThePreviewLoadsWhilePicking)
{
    SurfaceGroup* picture = Picture(20, 10, 100, 90);
    settings_->glassviewOn = 1;
    FrontView();
    DrawImageSurface(picture);
    DrawPreviewImageSurface(picture);
    EXPECT_TRUE(Near(Pixel(35, 70), Rgb{ 0, 0, 0 }, 0));
    settings_->glassviewOn = 0;

    // Not loaded and not picking: the preview draws the surface white.
    FrontView();
    DrawPreviewImageSurface(picture);
    EXPECT_TRUE(Near(Pixel(35, 70), kWhite));
    gSelectionPass = 1;
    photo_->faceFlag = 1;
    FrontView();
    DrawPreviewImageSurface(picture);
    gSelectionPass = 0;
    ExpectQuarters(true);
    // The preview took the picture at its own size.
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, 21000);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 64);
}

TEST_F(PictureTest, APictureCastsTheSilhouetteOfWhatIsNotBlack)
{
    // An upright picture in the plane x = 100 from z 30 to 70 and height 10
    // to 50, u along z: its left half black. Its shadow falls on x 52 .. 92;
    // only the half from z 50 to 70 casts one.
    Write("half.bmp", Bmp24(64, 64, [](int x, int) { return x < 32 ? Rgb{ 0, 0, 0 } : kTopRight; }));
    const float sunward[3] = { 1.0f, 0.0f, 0.0f };
    SurfaceGroup* picture =
        Group({ { 100, -10, 30 }, { 100, -10, 70 }, { 100, -50, 70 }, { 100, -50, 30 } },
              { 0, 1, 1, 0 }, { 1, 1, 0, 0 }, white_, sunward);
    Dress(picture);
    const Rgb silhouette = Veiled(kGround, 63);
    struct Case {
        const char* name;
        std::string file;
        int32_t number;
        uint8_t glassview;
        bool shadowed;
    } cases[] = {
        { "BMP", "half.bmp", 21000, 0, true },
        { "PNG, through the conversion file", Converted("half.png", "half.bmp"), 21000, 0, true },
        { "in Glassview", "half.bmp", 21000, 1, true },
        { "a picture that cannot be read", "missing.png", 21000, 0, false },
        { "no texture id", "half.bmp", 0, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UsePicture(c.file);
        DeleteFileA(gSnapviewTexturePath);
        picture->firstSet.material = c.number;
        settings_->glassviewOn = c.glassview;
        GroundFromAbove();
        ShadowPasses();
        EXPECT_TRUE(Near(At(70, 60), c.shadowed ? silhouette : kGround));
        EXPECT_TRUE(Near(At(70, 40), kGround));
    }
    settings_->glassviewOn = 0;
    // Sunk more than 5 under the ground, it casts none on it.
    UsePicture("half.bmp");
    picture->firstSet.material = 21000;
    for (int i = 0; i < 4; i++) picture->polygons->vertices[i].y += 16.0f;
    GroundFromAbove();
    ShadowPasses();
    EXPECT_TRUE(Near(At(70, 60), kGround));
}

// A photo image as the program keeps it: its billboard rebuilt from its
// line and height and turned into surfaces by the generator shows the
// picture (one made by ImageMagick) over the line, mirrored on request.
TEST_F(PictureTest, ARebuiltImageShowsItsPictureOverItsLine)
{
    const std::string file = dir_.file("halves.bmp");
    ASSERT_EQ(testing_support::RunLinuxProgram({ "convert", "-size", "32x64", "xc:#DC1E1E",
                                                 "xc:#1E1EDC", "+append", "-type", "TrueColor",
                                                 "BMP3:" + testing_support::LinuxPath(file) })
                  .exitCode,
              0);
    DesignObject* image = MakeColouredObject(kKindPhotoImage, 0);
    LinkPoint(image, 20.0f, 0.0f, 0.0f);
    LinkPoint(image, 100.0f, 0.0f, 0.0f);
    image->rotation = 80.0f;
    image->faceFlag = 0;
    image->image = _strdup(file.c_str());
    Place(image, floor_);
    GiveNewCustomTextureId(image);
    RebuildSnapviewImage3D(image);
    ForgetTextureImages();
    // The generator works while a 3D view window is shown.
    const HWND savedSpaceview = gSpaceviewWindow;
    gSpaceviewWindow = GetParent(gRenderWindow);
    RebuildObject3D(image);
    gSpaceviewWindow = savedSpaceview;

    auto red = [](const Rgb& c) { return c.r > 120 && c.r > 3 * c.b && c.r > 3 * c.g; };
    auto blue = [](const Rgb& c) { return c.b > 120 && c.b > 3 * c.r && c.b > 3 * c.g; };
    // Which half lies on which side follows the side the panel is seen
    // from; mirroring swaps them.
    bool redOnTheLeft[2] = {};
    for (uint8_t mirrored : { 0, 1 }) {
        SCOPED_TRACE(mirrored ? "mirrored" : "as it is");
        image->faceFlag = mirrored;
        DeleteFileA(gSnapviewTexturePath);
        FrontView();
        int drawn = 0;
        for (SurfaceGroup* g = gScene3D; g; g = g->next) {
            if (g->sourceObject != image) continue;
            EXPECT_EQ(image->material2, g->firstSet.material);
            DrawImageSurface(g);
            drawn++;
        }
        ASSERT_GE(drawn, 1) << "the image made no surfaces";
        const Rgb left = Pixel(35, 40), right = Pixel(85, 40);
        EXPECT_TRUE((red(left) && blue(right)) || (blue(left) && red(right)))
            << left.r << " " << left.g << " " << left.b << " / " << right.r << " " << right.g
            << " " << right.b;
        redOnTheLeft[mirrored] = red(left);
        // Nothing above the image's height or beside its line.
        EXPECT_TRUE(Near(Pixel(60, 100), Rgb{ 0, 0, 0 }, 0));
        EXPECT_TRUE(Near(Pixel(110, 40), Rgb{ 0, 0, 0 }, 0));
    }
    EXPECT_NE(redOnTheLeft[0], redOnTheLeft[1]);
}

}  // namespace
