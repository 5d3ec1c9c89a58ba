// The scene drawn into the real render window and read back: surfaces land
// where the camera puts them in the colours of the surface drawing rules,
// with holes, floor cut-outs, transparency, textures and hidden categories;
// the preview's display list and pick names.
#include "render_fixture.h"

#include <set>

using namespace render_testing;

namespace {

// Builds small scenes of surface groups, draws them and compares single pixels of the back buffer
// with colours worked out on the CPU. Three ways of drawing are covered: DrawScene3D for a full
// frame, DrawScenePreview through a compiled display list, and DrawSurfaceGroup for one group
// alone. The set-up leaves a cleared front view, so a first draw needs no camera call, while later
// ones call FrontView or TopView again to clear colour, depth and stencil. The preview replays its
// list until DropSceneList, so a test that changes the scene drops the list before it previews
// again.
const Rgb kBlack = { 0, 0, 0 };

class SceneDrawTest : public RenderFixture {
protected:
    // An object of the kind on the floor, standing for a group's source.
    DesignObject* Source(int16_t kind, FloorLayer* floor, int32_t subkind = 0)
    {
        DesignObject* o = MakeColouredObject(kind, 1);
        o->subkind = subkind;
        Place(o, floor);
        return o;
    }

    // Makes the object the origin of the group in place of the fixture's wall. It has to follow
    // Face or Flat, which write the same four fields themselves.
    static void MadeBy(SurfaceGroup* g, DesignObject* o)
    {
        g->owningObject = g->sourceObject = g->partObject = o;
        g->partKind = o->kind;
    }

    // A stencilled group that holds no polygon anywhere: it only takes a
    // stencil value.
    void StencilValueTaker()
    {
        SurfaceGroup* g = NewSurfaceGroup();
        MadeBy(g, wall_);
        // An empty but present stencil list is enough to make the group count as stencilled, so it
        // uses up a value without touching a pixel.
        g->stencilList = NewSurfaceGroup();
        MadeBy(g->stencilList, wall_);
        Append(&list_, g);
    }

    // The colour of the face in the preview: shaded, no gradient.
    Rgb Shaded(const uint16_t* colour, const float* normal) { return ShadedWallColour(colour, normal, 0.0f); }

    // Multiplying by 257 spreads 0 to 255 over the full 16 bits, so Bytes gives back exactly 200,
    // 150 and 90.
    uint16_t colour_[3] = { 200 * 257, 150 * 257, 90 * 257 };
    // Serves the shading only and is not the true normal of the faces, which lie in planes of
    // constant z. Drawing and expected colour must get the same vector.
    const float normal_[3] = { 1.0f, 0.0f, 0.2f };
};

TEST_F(SceneDrawTest, AWallFaceLandsWhereTheCameraPutsItShadedAndDarkenedUpwards)
{
    Face(20, 10, 100, 90, 0, colour_, normal_);
    DrawScene3D(list_);

    // Each point is one pixel beyond an edge: the face fills columns 20 to 99 and rows 10 to 89.
    for (const auto& outside : { std::make_pair(19, 50), std::make_pair(100, 50),
                                 std::make_pair(60, 9), std::make_pair(60, 90) })
        EXPECT_TRUE(Near(Pixel(outside.first, outside.second), kBlack))
            << outside.first << ", " << outside.second;
    // The gradient is taken at the pixel's centre: row 10 gives t = 0.5 / 80, about 0.006, and row
    // 89 gives 79.5 / 80, about 0.994.
    for (int y : { 10, 30, 50, 70, 89 })
        for (int x : { 20, 60, 99 })
            EXPECT_TRUE(Near(Pixel(x, y), ShadedWallColour(colour_, normal_, (y + 0.5f - 10) / 80)))
                << x << ", " << y;
}

TEST_F(SceneDrawTest, RenderModesChooseTheBaseColourShadingAndGradient)
{
    Colour16(30, 60, 200, settings_->foregroundColor);
    Colour16(240, 220, 100, settings_->backgroundColor);
    // Row 50 has its centre at 50.5, so t is 40.5 / 80, a little over one half.
    const float t = (50.5f - 10) / 80;
    // Mode 4 maps the gradient of the unshaded background colour onto the
    // ramp from the foreground to the background colour.
    HsvColor bg;
    ColorToHsv(settings_->backgroundColor, &bg);
    const float depth = settings_->lightingRange / 65535.0f * bg.value;
    // The darkened value is cut to a whole number before the division. A ratio of 1 would give the
    // background colour and 0 the foreground colour.
    const float ratio = (float)(int32_t)(bg.value - depth * t) / bg.value;
    uint16_t ramp[3];
    for (int i = 0; i < 3; i++)
        ramp[i] = (uint16_t)(int32_t)(settings_->foregroundColor[i]
                                      + (settings_->backgroundColor[i] - settings_->foregroundColor[i]) * ratio);
    // Modes 1 and 2 expect flat colours without shading or gradient; modes 3 and 5 expect the same
    // shaded result.
    struct Case {
        int16_t mode;
        Rgb expected;
    } cases[] = {
        { 1, Bytes(colour_) },
        { 2, Bytes(settings_->foregroundColor) },
        { 3, ShadedWallColour(colour_, normal_, t) },
        { 4, Bytes(ramp) },
        { 5, ShadedWallColour(colour_, normal_, t) },
    };
    SurfaceGroup* face = Face(20, 10, 100, 90, 0, colour_, normal_);
    SurfaceGroup* floor = Face(20, 10, 100, 90, 1, colour_, normal_, kKindFloor);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        settings_->renderMode = c.mode;
        // Clears the previous mode's pixel and depth, so a group that draws nothing cannot pass
        // with what is left over.
        FrontView();
        DrawSurfaceGroup(face, 0);
        EXPECT_TRUE(Near(Pixel(60, 50), c.expected));
        // Floors are left out of the outline and ramp modes.
        FrontView();
        DrawSurfaceGroup(floor, 0);
        // Of the five modes, that leaves 3 and 5 to draw the floor.
        const bool drawn = c.mode != 1 && c.mode != 2 && c.mode != 4;
        EXPECT_EQ(Near(Pixel(60, 50), kBlack, 0), !drawn);
    }
}

TEST_F(SceneDrawTest, TheGradientRunsByPartKindFloorAndSubkind)
{
    FloorLayer* second = AddFloor(kSecondFloorName);
    DesignObject* upstairs = Source(kKindWall, second);
    DesignObject* roof = Source(kKindRoof, second);
    DesignObject* sideways = Source(kKindWall, floor_, 30002);
    DesignObject* flat = Source(44, floor_);
    // At pixel (80, 30) v is about 0.26 and 1 - v about 0.74, far enough apart to tell a gradient
    // up the face from one down it.
    const float u = (80.5f - 20) / 80, v = (30.5f - 10) / 80;
    struct Case {
        const char* name;
        DesignObject* by;
        int16_t alpha;
        float t;
    } cases[] = {
        { "first floor wall: up the face", wall_, 255, v },
        { "second floor wall: down the face", upstairs, 255, 1 - v },
        { "second floor roof keeps its kind", roof, 255, v },
        { "subkind 30002: along u", sideways, 255, u },
        { "part kind 44: none", flat, 255, 0 },
        { "translucent: none", upstairs, 200, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Frees the group of the case before, so the list holds one face at a time.
        FreeList();
        SurfaceGroup* g = Face(20, 10, 100, 90, 0, colour_, normal_);
        MadeBy(g, c.by);
        g->alpha = c.alpha;
        FrontView();
        DrawSurfaceGroup(g, 0);
        // FrontView leaves blending off, so the translucent case is not mixed with the black
        // behind it and differs only by its missing gradient.
        EXPECT_TRUE(Near(Pixel(80, 30), ShadedWallColour(colour_, normal_, c.t)));
    }
}

TEST_F(SceneDrawTest, MaterialsColourLinksAndPaletteEntriesGiveTheBaseColour)
{
    MaterialPalette* palette = NewMaterialPalette();
    ASSERT_NE(palette, nullptr);
    palette->active = 1;
    // Entries form a linked list, so the one after the head is the second. Its colour channels are
    // 8-bit values, unlike the 16-bit colours of the groups.
    PaletteEntry* entry = palette->entries->next;   // number 2
    entry->type = kPaletteColor;
    entry->color[0] = 20;
    entry->color[1] = 180;
    entry->color[2] = 70;
    uint16_t linked[3];
    Colour16(250, 40, 40, linked);
    uint16_t capColour[3];
    Colour16(40, 40, 250, capColour);

    SurfaceGroup* g = Face(20, 10, 100, 90, 0, colour_, normal_);
    g->secondSet.colorLink = linked;
    DrawSurfaceGroup(g, 0);
    // Taken in the lowest row, where t is 0.5 / 80 and the gradient hardly darkens the colour. The
    // link wins over the group's own colour A.
    EXPECT_TRUE(Near(Pixel(60, 10), ShadedWallColour(linked, normal_, 0.5f / 80)));

    // Caps take colour B and the first material set.
    g->drawClass = kDrawCap;
    memcpy(g->colorB, capColour, sizeof capColour);
    FrontView();
    DrawSurfaceGroup(g, 0);
    // The link of the second set still wins for a cap; colour B shows only once that link is
    // cleared below.
    EXPECT_TRUE(Near(Pixel(60, 10), ShadedWallColour(linked, normal_, 0.5f / 80)));
    g->secondSet.colorLink = nullptr;
    FrontView();
    DrawSurfaceGroup(g, 0);
    EXPECT_TRUE(Near(Pixel(60, 10), ShadedWallColour(capColour, normal_, 0.5f / 80)));

    // This material number leads to the second palette entry, whose colour then replaces colour B.
    g->firstSet.material = -1002;
    uint16_t paletteColour[3];
    Colour16(20, 180, 70, paletteColour);
    FrontView();
    DrawSurfaceGroup(g, 0);
    EXPECT_TRUE(Near(Pixel(60, 10), ShadedWallColour(paletteColour, normal_, 0.5f / 80)));
    FreeMaterialPalette(palette);
}

TEST_F(SceneDrawTest, AWindowHoleShowsTheBackgroundThroughTheFaceAndItsTrim)
{
    SurfaceGroup* face = Face(20, 10, 100, 90, 0, colour_, normal_);
    // The hole hangs in the face's stencil list, not in the scene list: it marks columns 40 to 79
    // and rows 30 to 69 and is not drawn as a surface.
    Face(40, 30, 80, 70, 0, colour_, normal_, kSourceOpeningHole, &face->stencilList);
    uint16_t trimColour[3];
    Colour16(20, 200, 20, trimColour);
    // A trim in front of the face across the hole is cut by it as well.
    Face(30, 45, 90, 55, 3, trimColour, normal_, kSourceTrim, &face->childList);
    DrawScene3D(list_);

    // Row 35 is inside the hole but below the trim, row 50 inside both, so the two black pixels
    // check the cut in the face and in the trim.
    EXPECT_TRUE(Near(Pixel(60, 35), kBlack));
    EXPECT_TRUE(Near(Pixel(60, 50), kBlack));
    EXPECT_TRUE(Near(Pixel(30, 60), ShadedWallColour(colour_, normal_, (60.5f - 10) / 80)));
    // Wall trims keep their shaded colour: no gradient.
    EXPECT_TRUE(Near(Pixel(35, 50), Shaded(trimColour, normal_)));
    EXPECT_TRUE(Near(Pixel(85, 50), Shaded(trimColour, normal_)));

    // The preview cuts the same hole.
    FrontView();
    DrawScenePreview(list_);
    EXPECT_TRUE(Near(Pixel(60, 35), kBlack));
    // The preview has no gradient, so the expected colour is the shaded one with t = 0.
    EXPECT_TRUE(Near(Pixel(30, 60), Shaded(colour_, normal_)));
}

TEST_F(SceneDrawTest, AFloorCutOutMasksTheFloorsOfItsFloorSeenFromItsSide)
{
    FloorLayer* second = AddFloor(kSecondFloorName);
    DesignObject* slab = Source(kKindFloor, floor_);
    // Scene y is minus the height, so a normal pointing up has y = -1.
    const float up[3] = { 0.0f, -1.0f, 0.0f };
    // The camera mode and the opening's height decide which side the program takes the opening to
    // be seen from. The picture itself is taken from above each time.
    struct Case {
        const char* name;
        int16_t camera;
        int16_t kind;
        float height;
        bool onSecondFloor;
        bool hole;
    } cases[] = {
        { "fly-around sees a stair opening from above", 2, kKindFloorCutOut, 0, false, true },
        { "an opening above the walking eye is seen from below", 1, kKindFloorCutOut, 200, false,
          false },
        { "its second pass is drawn from below", 1, kSourceCutOutSecondPass, 200, false, true },
        { "the second pass is not drawn from above", 2, kSourceCutOutSecondPass, 0, false, false },
        { "an opening of another floor", 2, kKindFloorCutOut, 0, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeList();
        settings_->cameraMode = c.camera;
        SurfaceGroup* floor = Flat(10, 10, 118, 118, 0, colour_, kKindFloor);
        MadeBy(floor, slab);
        SurfaceGroup* cut = Flat(40, 40, 80, 80, c.height, colour_, c.kind);
        // An opening belongs to the floor its object is placed on; one on the second floor must
        // leave this first-floor slab whole.
        MadeBy(cut, Source(kKindFloorCutOut, c.onSecondFloor ? second : floor_));
        TopView();
        DrawScene3D(list_);
        // Plan (60, 60) is inside the opening, (20, 20) outside it.
        EXPECT_EQ(Near(Pixel(60, kSide - 60), kBlack, 0), c.hole);
        // Pixel row 108 is plan z = 19.5.
        EXPECT_TRUE(Near(Pixel(20, kSide - 20), ShadedWallColour(colour_, up, (19.5f - 10) / 108)));
        // A stencil test left on would also cut whatever is drawn next.
        EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));

        TopView();
        DrawScenePreview(list_);
        EXPECT_EQ(Near(Pixel(60, kSide - 60), kBlack, 0), c.hole);
        // The next case builds other groups; without this its preview would replay the list
        // compiled for this one.
        DropSceneList();
    }
}

TEST_F(SceneDrawTest, APairedSurfaceShowsOnlyInsideItsCutOut)
{
    const float up[3] = { 0.0f, -1.0f, 0.0f };
    DesignObject* owner = Source(170, floor_, 171);
    DesignObject* mesh = Source(kKindClosedOutline, floor_);
    // The mesh and the mask are tied together through this owner: the mask is made by the owner
    // and the paired surface has the mesh as its source.
    mesh->owner = owner;
    SurfaceGroup* mask = Flat(40, 40, 80, 80, 0, colour_, 171);
    MadeBy(mask, owner);
    SurfaceGroup* pair = Flat(10, 10, 118, 118, 5, colour_, 173);
    MadeBy(pair, owner);
    // After MadeBy, which has just set the source to the owner.
    pair->sourceObject = mesh;
    settings_->cameraMode = 2;
    TopView();
    DrawScene3D(list_);
    EXPECT_TRUE(Near(Pixel(60, kSide - 60), ShadedWallColour(colour_, up, (59.5f - 10) / 108)));
    // The paired surface spans plan 10 to 118 and so covers this point too, but it lies outside
    // the mask's 40 to 80 and stays black.
    EXPECT_TRUE(Near(Pixel(20, kSide - 20), kBlack, 0));
    mesh->owner = nullptr;
}

TEST_F(SceneDrawTest, ATranslucentPaneIsDrawnLastBlendedOverWhatIsBehindIt)
{
    uint16_t glass[3];
    Colour16(40, 90, 230, glass);
    // The pane is in front of the face and comes first in the list.
    SurfaceGroup* pane = Face(40, 30, 80, 70, 10, glass, normal_);
    // Below 255 the group is drawn after the opaque ones. In list order the pane would blend with
    // the empty background and then hide the face through its nearer depth.
    pane->alpha = 128;
    Face(20, 10, 100, 90, 0, colour_, normal_);
    DrawScene3D(list_);
    const float a = 128 / 255.0f;
    const Rgb g = ShadedWallColour(glass, normal_, 0);
    const Rgb w = ShadedWallColour(colour_, normal_, (50.5f - 10) / 80);
    // Ordinary source-alpha blending, about 0.502 of the pane over 0.498 of the face. The pane has
    // no gradient, and adding 0.5 rounds to the nearest step.
    const Rgb blended = { (int)(g.r * a + w.r * (1 - a) + 0.5f), (int)(g.g * a + w.g * (1 - a) + 0.5f),
                          (int)(g.b * a + w.b * (1 - a) + 0.5f) };
    EXPECT_TRUE(Near(Pixel(60, 50), blended, 3));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    // See-through leaves blending on.
    settings_->glassviewOn = 1;
    FrontView();
    DrawScene3D(list_);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    // Switched off by hand, since the frame leaves it on.
    glDisable(GL_BLEND);
}

TEST_F(SceneDrawTest, ATexturedFaceShowsItsTexelsAlsoAfterThePreviewBoundItsNumber)
{
    // The temporary folder is the program folder here, so textures are looked for below it. Each
    // level is made in turn because CreateDirectory makes only the last one.
    CreateDirectoryA(dir_.file("TEXTURES").c_str(), nullptr);
    CreateDirectoryA(dir_.file("TEXTURES\\BRICK").c_str(), nullptr);
    auto checker = [](int x, int y) {
        // Neighbouring texels differ strongly, so a picture shifted by one texel or read with its
        // channels swapped fails.
        return ((x + y) % 2) ? Rgb{ 250, 40, 20 } : Rgb{ 20, 60, 240 };
    };
    ASSERT_TRUE(testing_support::WriteFileBytes(dir_.file("TEXTURES\\BRICK\\BRICK1.TTX"),
                                                Bmp24(8, 8, checker)));
    uint16_t white[3] = { 65535, 65535, 65535 };
    // Texels 11 pixels wide: the centre of a texel is the centre of a pixel.
    SurfaceGroup* g = Face(20, 10, 108, 98, 0, white, normal_);
    g->secondSet.material = 850;
    DrawScenePreview(list_);
    // The preview leaves the number without an image. The full frame must still load it and not
    // take a number already bound for a loaded texture.
    ASSERT_FALSE(TextureHasImage(850));

    FrontView();
    DrawScene3D(list_);
    EXPECT_TRUE(TextureHasImage(850));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // The texel's colour is modulated by the shaded grey of the face.
    for (int tx : { 1, 2, 5 })
        for (int ty : { 0, 3, 6 }) {
            // Texel tx covers the 11 columns from 20 + 11 * tx, so its centre is 5 further on:
            // texel 1 covers 31 to 41 and is read at 36. Rows count the same way from 10.
            const int x = 25 + tx * 11, y = 15 + ty * 11;
            const Rgb grey = ShadedWallColour(white, normal_, (y + 0.5f - 10) / 88);
            const Rgb texel = checker(tx, ty);
            // GL_MODULATE multiplies the channels as fractions of 255. The wider tolerance allows
            // for rounding in both the grey and the product.
            const Rgb expected = { texel.r * grey.r / 255, texel.g * grey.g / 255,
                                   texel.b * grey.b / 255 };
            EXPECT_TRUE(Near(Pixel(x, y), expected, 3)) << tx << ", " << ty;
        }

    // With the materials hidden the face shows its plain colour.
    settings_->categoryFilter = 0x10;
    FrontView();
    DrawScene3D(list_);
    // This pixel lies in texel (3, 3), a blue one, so a texture still in use could not pass for
    // the plain grey.
    EXPECT_TRUE(Near(Pixel(59, 43), ShadedWallColour(white, normal_, (43.5f - 10) / 88)));
}

TEST_F(SceneDrawTest, HiddenCategoriesAreLeftOutButTranslucentOnesStillBlendIn)
{
    DesignObject* socket = Source(68, floor_);
    // The part object is given only where the wall will not do: the electrical symbol is judged by
    // the object it belongs to as well as by its source kind.
    struct Case {
        const char* name;
        int16_t sourceKind;
        DesignObject* part;
        int32_t bit;
    } cases[] = {
        { "roof", kKindRoof, nullptr, 0x8 },
        { "roof plane", kKindRoofPlaneA, nullptr, 0x8 },
        { "library object", kKindLibraryObject3D, nullptr, 0x2 },
        { "door piece", 20, nullptr, 0x1 },
        { "glass", kKindGlassPiece, nullptr, 0x1 },
        { "electrical symbol", 111, socket, 0x80 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeList();
        SurfaceGroup* g = Face(20, 10, 100, 90, 0, colour_, normal_, c.sourceKind);
        if (c.part) g->partObject = c.part;
        settings_->categoryFilter = c.bit;
        FrontView();
        DrawScene3D(list_);
        EXPECT_TRUE(Near(Pixel(60, 50), kBlack, 0));
        FrontView();
        DrawScenePreview(list_);
        EXPECT_TRUE(Near(Pixel(60, 50), kBlack, 0));
        // Otherwise the empty list compiled here would be replayed in the next case, whose preview
        // would then pass without testing its own group.
        DropSceneList();
        // Shown again without the bit.
        settings_->categoryFilter = 0;
        FrontView();
        DrawScene3D(list_);
        EXPECT_FALSE(Near(Pixel(60, 50), kBlack, 0));
        // A translucent piece of a hidden category still blends in.
        settings_->categoryFilter = c.bit;
        // The same group, now translucent, goes to the blended pass, where the filter does not
        // hold it back.
        g->alpha = 100;
        FrontView();
        DrawScene3D(list_);
        EXPECT_FALSE(Near(Pixel(60, 50), kBlack, 0));
    }
    settings_->categoryFilter = 0;
}

TEST_F(SceneDrawTest, DoorAndWindowModelsAreInvisibleInAFullFrame)
{
    SurfaceGroup* model = Face(20, 10, 100, 90, 0, colour_, normal_, kKindDoorWindowModel);
    DrawScene3D(list_);
    EXPECT_TRUE(Near(Pixel(60, 50), kBlack, 0));
    // Drawn directly: transparent black, except in the ramp mode, where it is
    // the foreground colour.
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Blending is turned on by hand because the group is drawn outside a full frame. With alpha 0
    // the grey behind must stay as it was.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawSurfaceGroup(model, 0);
    glDisable(GL_BLEND);
    // Half of 255 is 127.5, which may be stored as 127 or 128, hence the tolerance of 1.
    EXPECT_TRUE(Near(Pixel(60, 50), { 128, 128, 128 }, 1));
    settings_->renderMode = 4;
    FrontView();
    DrawSurfaceGroup(model, 0);
    EXPECT_TRUE(Near(Pixel(60, 50), Bytes(settings_->foregroundColor), 1));
}

TEST_F(SceneDrawTest, JoinSurfacesCarryTheColourOfThePreviousJoinOfTheirOwner)
{
    uint16_t first[3], second[3];
    Colour16(230, 60, 40, first);
    Colour16(40, 200, 90, second);
    // Forgets any earlier owner, so the first face has no join before it to continue.
    gJoinOwner = nullptr;
    Face(10, 10, 50, 90, 0, first, normal_, kSourceJoinSurface);
    Face(60, 10, 100, 90, 0, second, normal_, kSourceJoinSurface);
    DrawScene3D(list_);
    const Rgb a = ShadedWallColour(first, normal_, 0), b = ShadedWallColour(second, normal_, 0);
    // No gradient on joins; the second's top corners continue the first.
    EXPECT_TRUE(Near(Pixel(30, 20), a));
    EXPECT_TRUE(Near(Pixel(30, 85), a));
    // The lowest row is already 0.5 / 80 of the way to the colour at the top, which can shift a
    // channel by about a step; the tolerance of 3 covers that.
    EXPECT_TRUE(Near(Pixel(80, 10), b, 3));
    EXPECT_TRUE(Near(Pixel(80, 89), a, 3));
    // Both faces are made by the fixture's wall, and this match of owners lets the second continue
    // the first.
    EXPECT_EQ(gJoinOwner, wall_);

    // Any other group forgets the colour but not the owner; a trim touches
    // neither, and a group without polygons still counts.
    SurfaceGroup* trim = Face(0, 0, 1, 1, 0, first, normal_, kSourceTrim);
    DrawSurfaceGroup(trim, 0);
    // A stored colour of 1, 1, 1 stands for none, so any other value here shows that the trim left
    // the last join's colour in place.
    EXPECT_NE(gJoinColour[0], 1);
    SurfaceGroup* empty = NewSurfaceGroup();
    MadeBy(empty, wall_);
    // Put in the list only so that the teardown frees it; it is drawn directly below.
    Append(&list_, empty);
    DrawSurfaceGroup(empty, 0);
    EXPECT_EQ(gJoinOwner, wall_);
    EXPECT_EQ(gJoinColour[0], 1);
    EXPECT_EQ(gJoinColour[1], 1);
    EXPECT_EQ(gJoinColour[2], 1);
}

TEST_F(SceneDrawTest, ThePreviewIsCompiledOnceAndReplayedUntilTheSceneChanges)
{
    SurfaceGroup* g = Face(20, 10, 100, 90, 0, colour_, normal_);
    ASSERT_EQ(gSceneList, 0u);
    DrawScenePreview(list_);
    const GLuint list = gSceneList;
    EXPECT_NE(list, 0u);
    EXPECT_TRUE(glIsList(list));
    EXPECT_TRUE(Near(Pixel(60, 50), Shaded(colour_, normal_)));

    // The replay shows what was compiled, not what the group holds now.
    uint16_t changed[3];
    Colour16(30, 200, 30, changed);
    memcpy(g->colorA, changed, sizeof changed);
    // A cleared frame makes sure the pixel comes from the replay and not from the first drawing.
    FrontView();
    DrawScenePreview(list_);
    EXPECT_EQ(gSceneList, list);
    EXPECT_TRUE(Near(Pixel(60, 50), Shaded(colour_, normal_)));

    DropSceneList();
    EXPECT_FALSE(glIsList(list));
    FrontView();
    DrawScenePreview(list_);
    // Compared with 0 and not with the old number, because OpenGL may hand out a freed list number
    // again.
    EXPECT_NE(gSceneList, 0u);
    EXPECT_TRUE(Near(Pixel(60, 50), Shaded(changed, normal_)));

    // Wire-frame mode draws without a list.
    DropSceneList();
    settings_->renderMode = 1;
    FrontView();
    DrawScenePreview(list_);
    EXPECT_EQ(gSceneList, 0u);
    // The polygon mode is still the fixture's GL_FILL, so the middle of the face is covered.
    EXPECT_TRUE(Near(Pixel(60, 50), Shaded(changed, normal_)));
}

TEST_F(SceneDrawTest, PickNamesStandForGroupsThroughThePickTable)
{
    SurfaceGroup* a = Face(20, 10, 60, 90, 0, colour_, normal_);
    SurfaceGroup* child = Face(20, 10, 30, 20, 1, colour_, normal_, kSourceTrim, &a->childList);
    SurfaceGroup* b = Face(70, 10, 100, 90, 0, colour_, normal_);
    // The hole is in the stencil list and must not be picked itself; the trim in the child list
    // must get a name of its own.
    Face(75, 20, 90, 40, 0, colour_, normal_, kSourceOpeningHole, &b->stencilList);
    DesignObject* model = Source(kKindDoorWindowModel, floor_);
    SurfaceGroup* door = Face(5, 5, 15, 15, 0, colour_, normal_);
    door->owningObject = model;

    // Draws the preview in OpenGL's selection mode and returns the names of all hits. Nothing
    // reaches the colour buffer, so no clearing is needed between rounds.
    auto pick = [&] {
        GLuint buffer[512];
        glSelectBuffer(512, buffer);
        glRenderMode(GL_SELECT);
        glInitNames();
        // glLoadName is an error on an empty name stack, so one entry is pushed for the drawing to
        // replace.
        glPushName(0);
        gSelectionPass = 1;
        DrawScenePreview(list_);
        gSelectionPass = 0;
        // Leaving selection mode returns the number of hit records, or -1 if the buffer was too
        // small; the loop then does not run and the comparison of picked groups fails.
        const GLint hits = glRenderMode(GL_RENDER);
        std::vector<GLuint> names;
        // A record is the name count, the least and greatest depth, then the names. With one name
        // it takes 4 entries, the name being the fourth.
        for (GLint h = 0, at = 0; h < hits; h++) {
            const GLuint count = buffer[at];
            for (GLuint k = 0; k < count; k++) names.push_back(buffer[at + 3 + k]);
            at += 3 + count;
        }
        return names;
    };
    // The first round compiles the list and the second replays it; the names must lead to the same
    // groups both times.
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        const std::vector<GLuint> names = pick();
        std::set<SurfaceGroup*> picked;
        for (GLuint name : names) {
            EXPECT_GE(name, kFirstGroupPickName);
            EXPECT_NE(PickedGroup(name), nullptr) << name;
            picked.insert(PickedGroup(name));
        }
        // The door model is drawn only while picking.
        EXPECT_EQ(picked, (std::set<SurfaceGroup*>{ a, child, b, door }));
        EXPECT_NE(gSceneList, 0u);
    }
    EXPECT_EQ(PickedGroup(0), nullptr);
    // Numbers below the first group name and beyond the last one given out must both give null,
    // not a stray table entry.
    EXPECT_EQ(PickedGroup(1), nullptr);
    EXPECT_EQ(PickedGroup(1000), nullptr);
    DropSceneList();
    // The pick table goes with the list, so a name kept from before no longer leads to a group.
    EXPECT_EQ(PickedGroup(kFirstGroupPickName), nullptr);
}

TEST_F(SceneDrawTest, StencilValuesPastEightBitsStartAgainWithoutMergingHoles)
{
    // Values 2 to 254 go to groups of no area; A takes 255 and B would take
    // 256, which the stencil buffer cannot hold.
    for (int i = 0; i < 253; i++) StencilValueTaker();
    uint16_t front[3];
    Colour16(30, 200, 60, front);
    SurfaceGroup* a = Face(10, 10, 70, 70, 0, colour_, normal_);
    Face(20, 20, 40, 40, 0, colour_, normal_, kSourceOpeningHole, &a->stencilList);
    // B covers the same square as A but nearer, with its hole elsewhere. If both holes shared the
    // value 255, A's hole would cut B as well.
    SurfaceGroup* b = Face(10, 10, 70, 70, 5, front, normal_);
    Face(50, 50, 60, 60, 5, front, normal_, kSourceOpeningHole, &b->stencilList);
    for (int preview = 0; preview < 2; preview++) {
        SCOPED_TRACE(preview);
        // Also sets the next value back to 2, so the takers bring each round to 255 at the same
        // group.
        FrontView();
        if (preview) DrawScenePreview(list_);
        else DrawScene3D(list_);
        // The full frame's floor passes start the values again at 2.
        EXPECT_EQ(gNextStencilValue, preview ? 3 : 2);
        // B in front covers A's hole; B's own hole shows A behind it.
        const Rgb b30 = preview ? Shaded(front, normal_) : ShadedWallColour(front, normal_, 20.5f / 60);
        const Rgb a55 = preview ? Shaded(colour_, normal_) : ShadedWallColour(colour_, normal_, 45.5f / 60);
        // (30, 30) is inside A's hole, where the solid part of B must show; (55, 55) is inside B's
        // hole, where A must show.
        EXPECT_TRUE(Near(Pixel(30, 30), b30));
        EXPECT_TRUE(Near(Pixel(55, 55), a55));
    }
}

TEST_F(SceneDrawTest, AnEmptySceneDrawsNothingAndIsNoLongerChanged)
{
    // Set beforehand, so the check shows that even a frame with nothing to draw clears the mark.
    gSceneChanged = 1;
    DrawScene3D(nullptr);
    EXPECT_EQ(gSceneChanged, 0);
    EXPECT_TRUE(Near(Pixel(60, 50), kBlack, 0));
}

}  // namespace
