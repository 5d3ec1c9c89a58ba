// Texture-generated surfaces read back from the render window: texels
// keep their size whatever the part's shape, the texture sizes of door and
// window records (read from the info file for palette codes and kept for
// the preview), render mode 11, library objects, and the plane by the
// polygon's thinnest axis.
#include "render_fixture.h"
#include "model/kind_records.h"
#include "panes/panes.h"

using namespace render_testing;

namespace {

const Rgb kRed = { 220, 30, 30 };
const Rgb kBlue = { 30, 30, 220 };
const Rgb kWhite = { 255, 255, 255 };

// Generated s = 0.504 / W x: a texture whose left half is red repeats
// every W / 0.504 units.
float RepeatWidth(float width)
{
    return width / 0.504f;
}

class TexGenTest : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        for (const char* folder : { "TEXTURES", "TEXTURES\\BRICK", "Textures", "Textures\\CustomTextures" })
            CreateDirectoryA(dir_.file(folder).c_str(), nullptr);
        // Custom textures lose their outermost ring of texels: theirs is
        // larger, so that the ring stays thin.
        auto stripes = [](int side) {
            return Bmp24(side, side, [side](int x, int) { return x < side / 2 ? kRed : kBlue; });
        };
        ASSERT_TRUE(testing_support::WriteFileBytes(dir_.file("TEXTURES\\BRICK\\BRICK1.TTX"), stripes(8)));
        ASSERT_TRUE(testing_support::WriteFileBytes(
            dir_.file("Textures\\CustomTextures\\stripes.bmp"), stripes(128)));
        settings_->lightingRange = 0.0f;
        door_ = MakeColouredObject(kKindDoor, 0);
        Place(door_, floor_);
        if (!door_->kindData) door_->kindData = calloc(1, sizeof(DoorWindowType));
        record_ = (DoorWindowType*)door_->kindData;
        record_->kind = kKindDoor;
    }

    // A part of the door with the part code, its texture in the second set,
    // white and facing the sun so that the texels show unchanged.
    SurfaceGroup* Part(SurfaceGroup* g, int16_t partCode, int32_t material)
    {
        g->sourceKind = partCode;
        g->partObject = g->owningObject = door_;
        g->sourceObject = wall_;
        g->partKind = kKindDoor;
        g->secondSet.material = material;
        return g;
    }

    SurfaceGroup* UprightPart(float x0, float h0, float x1, float h1, int16_t partCode,
                              int32_t material)
    {
        return Part(Face(x0, h0, x1, h1, 0, white_, sunward_), partCode, material);
    }

    // The info file of library texture 850.
    void InfoFile(int width, int height)
    {
        const std::string text = "[Size]\r\nWidth=" + std::to_string(width) + "\r\nHeight="
                                 + std::to_string(height) + "\r\n";
        ASSERT_TRUE(testing_support::WriteFileBytes(dir_.file("TEXTURES\\BRICK\\BRICK1.TTI"),
                                                    std::vector<uint8_t>(text.begin(), text.end())));
    }

    void SetDoorPair(int pair, int16_t width, int16_t height)
    {
        int16_t* values = pair == 1 ? record_->trimAValues : record_->trimBValues;
        values[0] = width;
        values[1] = height;
    }

    // The middles of the red and blue halves of each repeat between x0 and
    // x1 along the row y.
    void ExpectStripes(int y, float width, int x0, int x1)
    {
        const float repeat = RepeatWidth(width);
        int probes = 0;
        for (int k = 0; k * repeat < x1; k++)
            for (int half : { 0, 1 }) {
                const int x = (int)((k + 0.25f + 0.5f * half) * repeat);
                if (x < x0 || x > x1) continue;
                EXPECT_TRUE(Near(Pixel(x, y), half ? kBlue : kRed)) << "x " << x;
                probes++;
            }
        EXPECT_GE(probes, 1);
    }

    uint16_t white_[3] = { 65535, 65535, 65535 };
    const float sunward_[3] = { 0.0f, -0.866f, 1.0f };
    DesignObject* door_ = nullptr;
    DoorWindowType* record_ = nullptr;
};

TEST_F(TexGenTest, TexelsKeepTheirSizeWhateverThePartsShape)
{
    // Door pair 1 says 30: one repeat every 59.5 units, on a part 60 wide
    // and on one 120 wide and half as high alike.
    SetDoorPair(1, 30, 30);
    SurfaceGroup* narrow = UprightPart(0, 10, 60, 90, 1, 850);
    SurfaceGroup* wide = UprightPart(0, 10, 120, 50, 1, 850);
    for (bool preview : { false, true }) {
        SCOPED_TRACE(preview ? "preview" : "final");
        FrontView();
        if (preview) DrawPreviewTexGenSurface(narrow, 0);
        else DrawTexGenSurface(narrow, 0);
        ExpectStripes(70, 30, 0, 59);
        FrontView();
        if (preview) DrawPreviewTexGenSurface(wide, 0);
        else DrawTexGenSurface(wide, 0);
        ExpectStripes(30, 30, 0, 119);
    }
    // The generation is left off afterwards.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(TexGenTest, TheTextureSizeComesFromTheDoorPairsTheInfoFileOrOne)
{
    struct Case {
        const char* name;
        int16_t partCode;
        int16_t pair1[2], pair2[2];
        uint8_t secondTrimOnly;
        float width;               // the repeat width expected
    } cases[] = {
        { "first face: pair 1", 1, { 40, 40 }, { 70, 70 }, 0, 40 },
        { "second face: pair 2", 2, { 40, 40 }, { 70, 70 }, 0, 70 },
        { "reveal: pair 1", 3, { 40, 40 }, { 70, 70 }, 0, 40 },
        { "reveal with the second trim alone: pair 2", 3, { 40, 40 }, { 70, 70 }, 1, 70 },
        { "another part code: 1", 5, { 40, 40 }, { 70, 70 }, 0, 1 },
        { "a size of 0 is taken as 100", 1, { 0, 0 }, { 70, 70 }, 0, 100 },
    };
    DesignObject* profile = MakeColouredObject(kKindClosedOutline, 1);
    Place(profile, floor_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeList();
        SetDoorPair(1, c.pair1[0], c.pair1[1]);
        SetDoorPair(2, c.pair2[0], c.pair2[1]);
        record_->trimBPresent = c.secondTrimOnly;
        record_->trimBObject = c.secondTrimOnly ? profile : nullptr;
        SurfaceGroup* part = UprightPart(0, 10, 120, 90, c.partCode, 850);
        FrontView();
        DrawTexGenSurface(part, 0);
        if (c.width == 1) {
            // One repeat every 1.98 units: the colours change from pixel to
            // pixel along any row.
            int reds = 0, blues = 0;
            for (int x = 40; x < 60; x++) {
                const Rgb p = Pixel(x, 50);
                reds += p.r > p.b + 60;
                blues += p.b > p.r + 60;
            }
            EXPECT_GE(reds, 3);
            EXPECT_GE(blues, 3);
        } else {
            ExpectStripes(50, c.width, 0, 119);
        }
    }
    record_->trimBObject = nullptr;
    record_->trimBPresent = 0;
}

TEST_F(TexGenTest, APaletteTexturesSizeIsReadFromItsInfoFileAndKeptForThePreview)
{
    InfoFile(50, 200);
    MaterialPalette* palette = NewMaterialPalette();
    ASSERT_NE(palette, nullptr);
    palette->active = 1;
    PaletteEntry* entry = palette->entries->next;   // number 2: code -1002
    entry->type = kPaletteLibraryTexture;
    entry->textureNumber = 850;
    SetDoorPair(1, 30, 30);
    door_->kind = kKindWindow;
    record_->kind = kKindWindow;
    SurfaceGroup* part = UprightPart(0, 10, 120, 90, 1, -1002);
    FrontView();
    DrawTexGenSurface(part, 0);
    EXPECT_EQ(record_->trimAValues[0], 50);
    EXPECT_EQ(record_->trimAValues[1], 200);
    ExpectStripes(50, 50, 0, 119);
    FrontView();
    DrawPreviewTexGenSurface(part, 0);
    ExpectStripes(50, 50, 0, 119);
    FreeMaterialPalette(palette);
}

TEST_F(TexGenTest, RenderMode11DropsLibraryTexturesAndKeepsCustomOnes)
{
    SetDoorPair(1, 30, 30);
    const int32_t custom = RegisterCustomTexture("stripes.bmp");
    settings_->renderMode = 11;
    SurfaceGroup* library = UprightPart(0, 10, 120, 90, 1, 850);
    FrontView();
    DrawTexGenSurface(library, 0);
    for (int x : { 10, 40 }) EXPECT_TRUE(Near(Pixel(x, 50), kWhite)) << x;
    SurfaceGroup* own = UprightPart(0, 10, 120, 90, 1, custom);
    FrontView();
    DrawTexGenSurface(own, 0);
    ExpectStripes(50, 30, 0, 119);
}

TEST_F(TexGenTest, LibraryObjectsTakeTheInfoFileSizeAndLoseRepeatsOfMinusOne)
{
    InfoFile(50, 50);
    DesignObject* object = MakeColouredObject(kKindLibraryObject3D, 1);
    Place(object, floor_);
    SurfaceGroup* g = Face(0, 10, 120, 90, 0, white_, sunward_);
    g->sourceKind = kKindLibraryObject3D;
    g->sourceObject = g->partObject = g->owningObject = object;
    g->partKind = kKindLibraryObject3D;
    g->secondSet.material = 850;
    g->secondSet.repeat[0] = -1;
    g->firstSet.repeat[1] = -1;
    for (bool preview : { false, true }) {
        SCOPED_TRACE(preview ? "preview" : "final");
        FrontView();
        if (preview) DrawPreviewTexGenSurfaceAlt(g, 0);
        else DrawTexGenSurfaceAlt(g, 0);
        ExpectStripes(50, 50, 0, 119);
        for (const SurfaceMaterialSet* set : { &g->firstSet, &g->secondSet }) {
            EXPECT_EQ(set->repeat[0], 100);
            EXPECT_EQ(set->repeat[1], 100);
        }
    }
}

TEST_F(TexGenTest, AFloorLikePartTakesItsTextureFromXAndZ)
{
    SetDoorPair(1, 30, 30);
    // Thinnest along y: seen from above the stripes run across x.
    SurfaceGroup* g = Part(Flat(0, 0, 120, 120, 10, white_, 1), 1, 850);
    const float up[3] = { 0.0f, -0.866f, 1.0f };
    memcpy(g->polygons->normal, up, sizeof up);
    TopView();
    DrawTexGenSurface(g, 0);
    for (int z : { 20, 90 }) ExpectStripes(kSide - z, 30, 0, 119);
}

}  // namespace
