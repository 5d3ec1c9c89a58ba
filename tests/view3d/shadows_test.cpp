// Shadows read back from the render window: the shadow matrix, casters
// darkening the ground once under a black veil of alpha 64, openings that
// let light through, the 5-unit margins, floors that receive their own
// shadows at high quality, plant silhouettes and the stencil copy.
#include "shadow_fixture.h"

using namespace render_testing;

namespace {

// The matrix applied to a point (column major), divided by w.
void Project(const float* m, const float* p, float* out)
{
    float r[4];
    for (int i = 0; i < 4; i++) r[i] = m[i] * p[0] + m[4 + i] * p[1] + m[8 + i] * p[2] + m[12 + i];
    for (int i = 0; i < 3; i++) out[i] = r[i] / r[3];
}

TEST(ShadowMatrix, PointsFallOntoThePlaneAlongTheLight)
{
    struct Case {
        const char* name;
        float plane[9];
        float light[4];
        float point[3];
        float expected[3];
    } cases[] = {
        // The ground plane y = 2: a point at height 42 falls 40 along -L.
        { "ground, sun from +x", { 100, 2, 100, 100, 2, -100, -100, 2, -100 }, { 1, 1, 0, 0 },
          { 50, 42, 10 }, { 10, 2, 10 } },
        { "ground, sun from -z, higher", { 100, 2, 100, 100, 2, -100, -100, 2, -100 },
          { 0, 2, -1, 0 }, { 5, 22, 7 }, { 5, 2, 17 } },
        // A tilted plane through three points: the point lands on it.
        { "tilted plane", { 0, 0, 0, 10, 10, 0, 0, 0, 10 }, { 0, 1, 0, 0 }, { 3, 50, 4 },
          { 3, 3, 4 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float m[16], out[3];
        BuildShadowMatrix(c.plane, c.light, m);
        Project(m, c.point, out);
        for (int i = 0; i < 3; i++) EXPECT_NEAR(out[i], c.expected[i], 1e-3f) << i;
    }

    float normal[3];
    const float plane[9] = { 100, 2, 100, 100, 2, -100, -100, 2, -100 };
    PlaneNormalFromPoints(plane, normal);
    EXPECT_FLOAT_EQ(normal[0], 0.0f);
    EXPECT_FLOAT_EQ(normal[1], 1.0f);
    EXPECT_FLOAT_EQ(normal[2], 0.0f);
    // Three points on a line span no plane: the normal stays zero.
    const float line[9] = { 0, 0, 0, 1, 1, 1, 2, 2, 2 };
    PlaneNormalFromPoints(line, normal);
    EXPECT_EQ(normal[0], 0.0f);
    EXPECT_EQ(normal[1], 0.0f);
    EXPECT_EQ(normal[2], 0.0f);
    float v[3] = { 3, 0, 4 };
    NormalizeVector3(v);
    EXPECT_FLOAT_EQ(v[0], 0.6f);
    EXPECT_FLOAT_EQ(v[2], 0.8f);
}

class ShadowTest : public ShadowFixture {
protected:
    // A flat caster at height h over the plan rectangle; with the sun from
    // +x its shadow lies h - 2 towards -x.
    SurfaceGroup* Caster(float x0, float z0, float x1, float z1, float h)
    {
        return Flat(x0, z0, x1, z1, h, colour_, kKindWall);
    }

    SurfaceGroup* Opening(SurfaceGroup* caster, float x0, float z0, float x1, float z1, float h)
    {
        return Flat(x0, z0, x1, z1, h, colour_, kSourceOpeningHole, &caster->stencilList);
    }

    uint16_t colour_[3] = { 200 * 257, 150 * 257, 90 * 257 };
    const Rgb kShadow = Veiled(kGround, 64);
};

TEST_F(ShadowTest, CastersDarkenTheGroundOnceAndOpeningsLetLightThrough)
{
    struct Probe {
        int x;
        bool shadowed;
    };
    struct Case {
        const char* name;
        std::function<void()> scene;
        std::vector<Probe> probes;       // along z = 50
    };
    const Case cases[] = {
        // Shadow of [60, 100] at height 40: [22, 62].
        { "one caster", [&] { Caster(60, 40, 100, 60, 40); },
          { { 20, false }, { 25, true }, { 45, true }, { 60, true }, { 65, false }, { 90, false } } },
        // A second caster at the same place, and a third over part of it:
        // the overlaps are darkened once, as under one caster.
        { "overlapping casters",
          [&] {
              Caster(60, 40, 100, 60, 40);
              Caster(60, 40, 100, 60, 40);
              Caster(80, 40, 110, 60, 40);
          },
          { { 25, true }, { 50, true }, { 70, true }, { 75, false } } },
        // An opening [70, 80] of the caster: its shadow [32, 42] stays lit;
        // the caster after it darkens that place again.
        { "an opening, and the next caster",
          [&] {
              SurfaceGroup* roof = Caster(60, 30, 100, 70, 40);
              Opening(roof, 70, 45, 80, 55, 40);
          },
          { { 28, true }, { 37, false }, { 47, true } } },
        { "the next caster sees no trace of the opening",
          [&] {
              SurfaceGroup* roof = Caster(60, 30, 100, 70, 40);
              Opening(roof, 70, 45, 80, 55, 40);
              Caster(70, 45, 80, 55, 40);
          },
          { { 37, true } } },
        // Two openings of one caster overlapping over [72, 78]: there the
        // projections cancel and the shadow falls.
        { "overlapping openings cancel",
          [&] {
              SurfaceGroup* roof = Caster(60, 30, 100, 70, 40);
              Opening(roof, 66, 45, 78, 55, 40);
              Opening(roof, 72, 45, 84, 55, 40);
          },
          { { 31, false }, { 37, true }, { 43, false }, { 50, true } } },
        // Tops 4 and 6 above the ground: only the second reaches 5 above it.
        { "the 5-unit margin above the receiver",
          [&] {
              Caster(40, 40, 50, 60, 4);
              Caster(80, 40, 90, 60, 6);
          },
          { { 38, false }, { 45, false }, { 78, true }, { 85, true }, { 87, false } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeList();
        c.scene();
        GroundFromAbove();
        ShadowPasses();
        for (const Probe& p : c.probes)
            EXPECT_TRUE(Near(At(p.x, 50), p.shadowed ? kShadow : kGround)) << "x " << p.x;
    }
}

TEST_F(ShadowTest, AWallSunkBelowTheGroundCastsNoShadowOnIt)
{
    // The wall's parts stand 40 high; the wall lies 10 or 2 units down.
    for (float sunk : { 10.0f, 2.0f }) {
        SCOPED_TRACE(sunk);
        FreeList();
        wall_->elevation = -sunk / ScenePageLength(1.0f);
        Caster(60, 40, 100, 60, 40);
        GroundFromAbove();
        ShadowPasses();
        EXPECT_TRUE(Near(At(40, 50), sunk > 5.0f ? kGround : kShadow));
    }
}

TEST_F(ShadowTest, AtHighQualityAFloorReceivesAtItsHeightAndTheGroundUnderItNone)
{
    // A floor 20 high (its elevation plus its thickness) over [20, 80] x
    // [30, 70]. The caster at 60 over [90, 110] x [10, 60] throws its shadow
    // onto the ground at [32, 52] and onto the floor's plane (22) at
    // [52, 72].
    DesignObject* floorObject = MakeColouredObject(kKindFloor, 1);
    Place(floorObject, floor_);
    const float unit = ScenePageLength(1.0f);
    floorObject->elevation = 15.0f / unit;
    ObjectHeightValue(floorObject) = 5.0f / unit;
    Caster(90, 10, 110, 60, 60);
    const uint16_t grey[3] = { 1, 1, 1 };
    SurfaceGroup* floorSurface = Flat(20, 30, 80, 70, 20, grey, kKindFloor);
    floorSurface->sourceObject = floorSurface->partObject = floorSurface->owningObject = floorObject;
    floorSurface->partKind = kKindFloor;

    // Only the ground is drawn, so that both planes' shadows can be seen.
    for (int16_t quality : { 0, 5 }) {
        SCOPED_TRACE(quality);
        settings_->shadowQuality = quality;
        GroundFromAbove();
        ShadowPasses();
        const bool high = quality > 0;
        EXPECT_TRUE(Near(At(40, 50), high ? kGround : kShadow));
        EXPECT_TRUE(Near(At(62, 50), high ? kShadow : kGround));
        // Outside the floor the ground keeps its shadows.
        EXPECT_TRUE(Near(At(40, 20), kShadow));
    }
    // The floor casts none on itself, nor on the ground below it.
    FreeList();
    floorSurface = Flat(20, 30, 80, 70, 20, grey, kKindFloor);
    floorSurface->sourceObject = floorSurface->partObject = floorSurface->owningObject = floorObject;
    floorSurface->partKind = kKindFloor;
    GroundFromAbove();
    ShadowPasses();
    EXPECT_TRUE(Near(At(10, 50), kGround));
}

TEST_F(ShadowTest, FloorsAndDecksCastTheirShadowsWithinTheLot)
{
    // A deck 40 high over [80, 120]: its shadow [42, 82] is cut at the
    // lot's edge, 64, like every other shadow on the ground.
    gTerrainGrid.extent[kTerrainRight] = 64.0f;
    Flat(80, 40, 120, 60, 40, colour_, kKindDeck);
    GroundFromAbove();
    ShadowPasses();
    EXPECT_TRUE(Near(At(50, 50), kShadow));
    EXPECT_TRUE(Near(At(70, 50), kGround));
}

TEST_F(ShadowTest, PlantsCastTheirSilhouetteThroughTheShadowAlpha)
{
    // Plant 3000's picture: foliage on its left half, black on its right.
    Write("TEXTURES\\SHRUBS\\SHRUB1.TTX", PlantPicture(256, { 20, 160, 40 }, { 0, 0, 0 }));
    // Seen from above the plant faces the sky: its quad lies flat from x 44
    // to 84 and its top towards -z, from z 80 up to 40, two units on in x.
    Plant(64, 80, 20, 40, 3000);
    const Rgb silhouette = Veiled(kGround, (int)(0.25f * 255));
    struct Case {
        const char* name;
        float alpha;
        uint8_t glassview;
        bool shadowed;
    } cases[] = {
        { "shadow alpha 0.25", 0.25f, 0, true },
        { "shadow alpha 0.24: the alpha test rejects it", 0.24f, 0, false },
        { "Glassview", 0.25f, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings_->plantShadowValue = c.alpha;
        settings_->glassviewOn = c.glassview;
        GroundFromAbove();
        ShadowPasses();
        EXPECT_TRUE(Near(At(54, 60), c.shadowed ? silhouette : kGround));
        EXPECT_TRUE(Near(At(76, 60), kGround));
    }
    settings_->glassviewOn = 0;

    // A plant picture of another size is taken at 256 x 256: same shadow.
    Write("TEXTURES\\SHRUBS\\SHRUB1.TTX", PlantPicture(64, { 20, 160, 40 }, { 0, 0, 0 }));
    settings_->plantShadowValue = 0.25f;
    GroundFromAbove();
    ShadowPasses();
    EXPECT_TRUE(Near(At(54, 60), silhouette));
    EXPECT_TRUE(Near(At(76, 60), kGround));

    // Without a readable picture the plant casts nothing.
    DeleteFileA(dir_.file("TEXTURES\\SHRUBS\\SHRUB1.TTX").c_str());
    GroundFromAbove();
    ShadowPasses();
    EXPECT_TRUE(Near(At(54, 60), kGround));
}

TEST_F(ShadowTest, APlantShadowLeavesTheTexturesOfOtherNumbersAlone)
{
    // Plant 4000: a silhouette named by number + 16000 would be texture
    // 20000, a custom texture id.
    Write("TEXTURES\\TROPICALS\\TROP1.TTX", PlantPicture(256, { 20, 160, 40 }, { 0, 0, 0 }));
    std::vector<uint8_t> red(4 * 4 * 4);
    for (size_t i = 0; i < red.size(); i += 4) {
        red[i] = 255;
        red[i + 3] = 255;
    }
    UploadRgbaTexture(20000, 4, 4, red.data());
    ASSERT_TRUE(TextureHasImage(20000));
    Plant(64, 80, 20, 40, 4000);
    GroundFromAbove();
    ShadowPasses();
    EXPECT_TRUE(Near(At(54, 60), Veiled(kGround, 63)));
    ASSERT_TRUE(glIsTexture(20000));
    glBindTexture(GL_TEXTURE_2D, 20000);
    std::vector<uint8_t> texels(4 * 4 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(texels, red);
}

TEST_F(ShadowTest, TheStencilCopyMapsOpeningMarksBack)
{
    FrontView();
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    // Stencil values written into three bands of the window.
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    const int values[3] = { 255, 254, 7 };
    for (int i = 0; i < 3; i++) {
        glStencilFunc(GL_ALWAYS, values[i], 0xff);
        glRectf((float)(i * 40), 0.0f, (float)(i * 40 + 40), (float)kSide);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    SaveStencilBuffer();
    glClear(GL_STENCIL_BUFFER_BIT);
    RestoreStencilBuffer();
    auto stencil = [](int x, int y) {
        uint8_t v = 99;
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &v);
        return (int)v;
    };
    EXPECT_EQ(stencil(20, 64), 0);
    EXPECT_EQ(stencil(60, 64), 1);
    EXPECT_EQ(stencil(100, 64), 7);
    EXPECT_EQ(stencil(125, 64), 0);
    // Without a copy the restore changes nothing.
    glClearStencil(3);
    glClear(GL_STENCIL_BUFFER_BIT);
    glClearStencil(0);
    RestoreStencilBuffer();
    EXPECT_EQ(stencil(20, 64), 3);
}

}  // namespace
