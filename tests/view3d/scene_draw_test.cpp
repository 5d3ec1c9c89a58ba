// The scene drawn into the real render window and read back: surfaces land
// where the camera puts them in the colours of the surface drawing rules,
// with holes, floor cut-outs, transparency, textures and hidden categories;
// the preview's display list and pick names.
#include "render_fixture.h"

using namespace render_testing;

namespace {

class SceneDrawTest : public RenderFixture {};

const Rgb kBlack = { 0, 0, 0 };

TEST_F(SceneDrawTest, AWallFaceLandsWhereTheCameraPutsItShadedAndDarkenedUpwards)
{
    uint16_t colour[3];
    Colour16(200, 150, 90, colour);
    const float normal[3] = { 1.0f, 0.0f, 0.2f };
    Face(20, 10, 100, 90, 0, colour, normal);
    DrawScene3D(list_);

    for (const auto& outside : { std::make_pair(19, 50), std::make_pair(100, 50),
                                 std::make_pair(60, 9), std::make_pair(60, 90) })
        EXPECT_TRUE(Near(Pixel(outside.first, outside.second), kBlack))
            << outside.first << ", " << outside.second;
    for (int y : { 10, 30, 50, 70, 89 })
        for (int x : { 20, 60, 99 })
            EXPECT_TRUE(Near(Pixel(x, y), ShadedWallColour(colour, normal, (y + 0.5f - 10) / 80)))
                << x << ", " << y;
}

}  // namespace
