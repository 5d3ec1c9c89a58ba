// The render window set up for shadows, plants and pictures: a lot over the
// window seen from above, a grey ground drawn by hand so that a shadow shows
// as the ground darkened, the shadow passes of a frame run over the test's
// list, and the picture files of plants and photo images written into the
// program folder.
#ifndef SHEET_TESTS_VIEW3D_SHADOW_FIXTURE_H
#define SHEET_TESTS_VIEW3D_SHADOW_FIXTURE_H

#include "render_fixture.h"

namespace render_testing {

const Rgb kGround = { 200, 200, 200 };

// A colour under a black veil of the alpha (0..255) blended over it.
inline Rgb Veiled(const Rgb& c, int alpha)
{
    const float keep = 1.0f - alpha / 255.0f;
    return Rgb{ (int)(c.r * keep + 0.5f), (int)(c.g * keep + 0.5f), (int)(c.b * keep + 0.5f) };
}

class ShadowFixture : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        // The lot covers the window; the sun shines from +x at 45 degrees,
        // so a point at height h casts its shadow h - 2 towards -x.
        float* lot = gTerrainGrid.extent;
        lot[kTerrainLeft] = 0.0f;
        lot[kTerrainRight] = (float)kSide;
        lot[kTerrainTop] = 0.0f;
        lot[kTerrainBottom] = (float)kSide;
        settings_->lightPosition[0] = 1.0f;
        settings_->lightPosition[1] = 1.0f;
        settings_->lightPosition[2] = 0.0f;
        settings_->shadowQuality = 0;
        settings_->plantShadowValue = 0.25f;
        for (const char* folder : { "TEXTURES", "TEXTURES\\SHRUBS", "TEXTURES\\TROPICALS",
                                    "Textures", "Textures\\CustomTextures", "Content" })
            CreateDirectoryA(dir_.file(folder).c_str(), nullptr);
    }

    void TearDown() override
    {
        gShadowPassActive = 0;
        gGroundShadowPass = 0;
        gShadowReceiver = nullptr;
        RenderFixture::TearDown();
    }

    // Seen from above with the ground drawn grey over the whole window.
    void GroundFromAbove()
    {
        TopView();
        glDisable(GL_TEXTURE_2D);
        glColor3ub((GLubyte)kGround.r, (GLubyte)kGround.g, (GLubyte)kGround.b);
        glBegin(GL_QUADS);
        glVertex3f(0.0f, 0.0f, 0.0f);
        glVertex3f((float)kSide, 0.0f, 0.0f);
        glVertex3f((float)kSide, 0.0f, (float)kSide);
        glVertex3f(0.0f, 0.0f, (float)kSide);
        glEnd();
    }

    // The pixel of the plan point (x, z) seen from above.
    Rgb At(int x, int z) { return Pixel(x, kSide - z); }

    // The shadow passes of a frame over the list: the ground, then at high
    // quality every receiving surface.
    void ShadowPasses()
    {
        gScene3D = list_;
        gShadowPassActive = 1;
        gGroundShadowPass = 1;
        PrepareGroundShadowPass();
        DrawScene3D(list_);
        gGroundShadowPass = 0;
        if (settings_->shadowQuality > 0) {
            for (SurfaceGroup* g = list_; g; g = g->next) {
                if (!IsShadowReceiver(g)) continue;
                gShadowReceiver = g;
                PrepareSurfaceShadowPass(g);
                DrawScene3D(list_);
                gShadowReceiver = nullptr;
            }
        }
        gShadowPassActive = 0;
        gScene3D = nullptr;
    }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        ASSERT_TRUE(testing_support::WriteFileBytes(dir_.file(name), bytes));
    }

    // A plant picture: its left half foliage of the colour, its right half
    // and a band along its top the black background.
    static std::vector<uint8_t> PlantPicture(int side, const Rgb& foliage, const Rgb& right)
    {
        return Bmp24(side, side, [side, foliage, right](int x, int y) {
            if (y >= side * 7 / 8) return Rgb{ 0, 0, 0 };
            return x < side / 2 ? foliage : right;
        });
    }

    // A plant group standing on the footprint centred at (x, z), of half
    // width w and height h, showing library picture `number`.
    SurfaceGroup* Plant(float x, float z, float w, float h, int32_t number, int vertices = 4)
    {
        std::vector<Point3> footprint = { { x - w, 0, z - w }, { x + w, 0, z - w },
                                          { x + w, 0, z + w }, { x - w, 0, z + w },
                                          { x, 0, z + 2 * w } };
        footprint.resize((size_t)vertices);
        const float up[3] = { 0.0f, -1.0f, 0.0f };
        const uint16_t white[3] = { 65535, 65535, 65535 };
        SurfaceGroup* g = Group(footprint, {}, {}, white, up);
        if (!plant_) {
            plant_ = MakeColouredObject(kKindPlant, 1);
            Place(plant_, floor_);
        }
        g->owningObject = g->sourceObject = g->partObject = plant_;
        g->partKind = kKindPlant;
        g->drawClass = kDrawPlantBillboard;
        g->firstSet.material = number;
        g->billboardHalfWidth = w;
        g->billboardHeight = h;
        return g;
    }

    DesignObject* plant_ = nullptr;
};

}  // namespace render_testing

#endif
