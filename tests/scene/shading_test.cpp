// Shading by the fixed sun and the HSV conversions on 16-bit channels.
#include "scene/scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Shading, SunCosinesComeFromTheFixedAngles)
{
    UpdateSunDirection();
    EXPECT_NEAR(gSunCosines[0], 0.0f, 1e-6);
    EXPECT_NEAR(gSunCosines[1], -0.8660254f, 1e-6);
    EXPECT_NEAR(gSunCosines[2], 1.0f, 1e-6);
}

TEST(Shading, ShadeFactorDarkensByTheSunAngleAboveAnAmbientFloor)
{
    UpdateSunDirection();
    const uint16_t colour[3] = { 1, 2, 3 };
    const float saved = gShadeBrightness;
    gShadeBrightness = 1.2f;
    struct Case {
        const char* name;
        float n[3];
        uint8_t plain;
        int32_t in, out;
    } cases[] = {
        // Perpendicular to the sun (1, 0, 0): the ambient floor raised by the
        // brightness factor, or nothing when plain.
        { "perpendicular", { 1, 0, 0 }, 0, 50000, 36000 },
        { "perpendicular plain", { 1, 0, 0 }, 1, 50000, 0 },
        // Facing the sun along z (any length): never above the input.
        { "facing", { 0, 0, 7 }, 0, 50000, 50000 },
        { "facing plain", { 0, 0, -2 }, 1, 50000, 50000 },
        // Along y the sun's cosine is 0.866.
        { "y axis", { 0, 3, 0 }, 1, 10000, 8660 },
        { "y axis bright", { 0, 3, 0 }, 0, 10000, 10000 },
        // A face without a direction gets only the ambient light.
        { "zero normal", { 0, 0, 0 }, 0, 10000, 7200 },
    };
    for (const Case& c : cases) {
        int32_t value = c.in;
        ShadeFactor(0, c.n[0], c.n[1], c.n[2], colour, &value, c.plain);
        EXPECT_NEAR(value, c.out, 1) << c.name;
    }
    int32_t value = 100;
    ShadeFactor(0, 0, 0, 1, nullptr, &value, 0);
    ShadeFactor(0, 0, 0, 1, colour, nullptr, 0);
    EXPECT_EQ(value, 100);
    gShadeBrightness = saved;
}

TEST(Shading, ColoursConvertToHsvAndBack)
{
    struct Case {
        uint16_t rgb[3];
        uint16_t hue, saturation, value;
    } cases[] = {
        { { 30000, 30000, 30000 }, 65535, 0, 30000 },
        { { 65535, 0, 0 }, 0, 65535, 65535 },
        { { 0, 65535, 0 }, (uint16_t)(int)(120 * 182.04166666666666 + 0.5), 65535, 65535 },
        { { 0, 0, 65535 }, (uint16_t)(int)(240 * 182.04166666666666 + 0.5), 65535, 65535 },
        { { 0, 0, 0 }, 65535, 0, 0 },
        // Magenta-ish red: the hue wraps below 0 to near 360 degrees.
        { { 65535, 0, 6553 }, (uint16_t)(int)((360 - 6) * 182.04166666666666 + 0.5), 65535,
          65535 },
    };
    for (const Case& c : cases) {
        HsvColor hsv{};
        ColorToHsv(c.rgb, &hsv);
        EXPECT_NEAR(hsv.hue, c.hue, 2) << c.rgb[0] << " " << c.rgb[1] << " " << c.rgb[2];
        EXPECT_EQ(hsv.saturation, c.saturation);
        EXPECT_EQ(hsv.value, c.value);
        uint16_t back[3];
        HsvToColor(&hsv, back);
        // Hues are rounded to whole degrees on the way back.
        for (int i = 0; i < 3; i++) EXPECT_NEAR(back[i], c.rgb[i], 200) << i;
    }
    // Pure colours and greys come back exactly.
    const uint16_t exact[3][3] = { { 65535, 0, 0 }, { 0, 65535, 0 }, { 12345, 12345, 12345 } };
    for (const uint16_t* rgb : exact) {
        HsvColor hsv{};
        ColorToHsv(rgb, &hsv);
        uint16_t back[3];
        HsvToColor(&hsv, back);
        EXPECT_EQ(back[0], rgb[0]);
        EXPECT_EQ(back[1], rgb[1]);
        EXPECT_EQ(back[2], rgb[2]);
    }
    HsvColor untouched{ 1, 2, 3 };
    ColorToHsv(nullptr, &untouched);
    EXPECT_EQ(untouched.hue, 1);
}

TEST(Shading, HsvSectorsGiveTheirChannels)
{
    // Half saturation, full value, at the middle of each sector.
    const uint16_t value = 65535;
    for (int sector = 0; sector < 6; sector++) {
        HsvColor hsv{ (uint16_t)(int)((sector * 60 + 30) * 182.04166666666666 + 0.5), 32768,
                      value };
        uint16_t rgb[3];
        HsvToColor(&hsv, rgb);
        EXPECT_EQ(MaxChannel(rgb), value) << sector;
        EXPECT_NEAR(MinChannel(rgb), 32767, 2) << sector;
        HsvColor again{};
        ColorToHsv(rgb, &again);
        EXPECT_NEAR(again.hue, hsv.hue, 200) << sector;
    }
}

TEST(Shading, GreyWeighsTheChannels)
{
    const uint16_t rgb[3] = { 10000, 20000, 30000 };
    uint16_t grey[3];
    ColorToGrey(rgb, grey);
    EXPECT_EQ(grey[0], (uint16_t)(0.30 * 10000 + 0.59 * 20000 + 0.11 * 30000));
    EXPECT_EQ(grey[1], grey[0]);
    EXPECT_EQ(grey[2], grey[0]);
}

}  // namespace
