// The sky: one quad filling the render window behind everything, in the sky
// colour and, when the sky material is a texture, with that picture turned
// sideways with the camera.
#include "model/model.h"
#include "ui/ui.h"
#include "view3d/view3d.h"
#include "model/document.h"
#include "scene/scene.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

namespace {

const int16_t kModeWireFrame = 1;
const int16_t kModeForeground = 2;
const int16_t kModeRamp = 4;
const int16_t kModeTextured = 5;
const int32_t kHideMaterials = 0x10;
const double kHalfRange = 100.0;

// DrawSky gives these three modes no sky picture, and SkyColourOf can swap their sky colour for
// the design's background colour.
bool IsPlainMode(int16_t mode)
{
    return mode == kModeWireFrame || mode == kModeForeground || mode == kModeRamp;
}

// Half the quad's width and height under the orthographic -100..100 view:
// a square in window pixels whose side is the window's longer side.
void QuadHalfExtents(float* x, float* y)
{
    RECT client = {};
    GetClientRect(gRenderWindow, &client);
    // A minimised window has an empty client area; counting it as 1 pixel keeps the divisions
    // below defined.
    const float w = client.right > 0 ? (float)client.right : 1.0f;
    const float h = client.bottom > 0 ? (float)client.bottom : 1.0f;
    *x = *y = (float)kHalfRange;
    // In an 800 by 400 window x stays 100 and y becomes 200. A unit is 4 pixels across but 2
    // pixels down, so the quad measures 800 by 800 pixels and its top and bottom overhang the
    // view. A picture on it therefore keeps its proportions whatever the window's shape.
    if (w > h) *y = w / h * (float)kHalfRange;
    else if (w < h) *x = h / w * (float)kHalfRange;
}

// Returns 0 when the sky has no picture. Palette codes are tested first because they have to be
// resolved before they can serve as a texture number.
int32_t SkyTexture(DesignSettings* s)
{
    const int32_t material = SkyMaterial(s);
    if (IsPaletteCode(material)) return ResolvePaletteCode(material);
    return material >= 1 ? material : 0;
}

// The sky colour, or its palette entry's; brightened to the brightness
// level (at least the floor) when the sky follows the brightness and the
// view shows textures and colours.
void SkyColourOf(DesignSettings* s, bool plainModesUseBackground, uint8_t* out)
{
    uint16_t colour[3];
    if (plainModesUseBackground && IsPlainMode(s->renderMode)) {
        memcpy(colour, s->backgroundColor, sizeof colour);
    } else if (IsPaletteCode(SkyMaterial(s))) {
        const PaletteColor c = PaletteEntryColor(SkyMaterial(s));
        // Multiplying by 257 spreads 8 bits over 16, so 255 becomes 65535; the division by 257 at
        // the end undoes it.
        for (int i = 0; i < 3; i++) colour[i] = (uint16_t)(c.channel[i] * 257);
    } else {
        memcpy(colour, SkyColour(s), sizeof colour);
    }
    if (SkyBrightnessOn(s) && s->renderMode == kModeTextured) {
        double level = BrightnessLevel(Brightness3D(s));
        // The floor is a percentage and the level a fraction. A floor of 50 with a level of 0.3
        // lifts the level to 0.5, which gives a value of 32767. Hue and saturation stay as they
        // were.
        const double floor = SkyBrightnessFloorOn(s) ? SkyBrightnessFloor(s) / 100.0 : 0.0;
        if (floor > level) level = floor;
        HsvColor hsv;
        ColorToHsv(colour, &hsv);
        const double value = std::trunc(level * 65535.0);
        // The negated comparison also sends a NaN to 0, and both ends are clamped before the cast,
        // which could not hold them.
        hsv.value = !(value > 0.0) ? 0 : value >= 65535.0 ? 65535 : (uint16_t)value;
        HsvToColor(&hsv, colour);
    }
    for (int i = 0; i < 3; i++) out[i] = (uint8_t)(colour[i] / 257);
}

// Overwrites both matrices without pushing them, so the scene's own view has to be loaded after
// the sky. With the depth test off the quad writes no depth either, and whatever is drawn later
// covers it. Callers set the depth test again themselves.
void OrthographicSkyView()
{
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-kHalfRange, kHalfRange, -kHalfRange, kHalfRange, -kHalfRange, kHalfRange);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void SkyQuadCorners(float x, float y, bool textured)
{
    // The third number of a corner is its texture t, 1 along the top and 0 along the bottom, not a
    // depth. The order is top left, top right, bottom right, bottom left, and gSkyTextureS must
    // follow it.
    const float corners[4][3] = { { -x, y, 1.0f }, { x, y, 1.0f }, { x, -y, 0.0f }, { -x, -y, 0.0f } };
    for (int k = 0; k < 4; k++) {
        if (textured) glTexCoord2f(gSkyTextureS[k], corners[k][2]);
        glVertex3f(corners[k][0], corners[k][1], 0.0f);
    }
}

// What the preview's sky list was compiled with.
struct PreviewSky {
    float x, y;
    int32_t texture;
    uint8_t colour[3];
};
// Filled only while gSkyList is 0. A new sky colour, picture or window size reaches the preview
// once the list has been reset to 0.
PreviewSky gPreviewSky = {};

}  // namespace

void DrawSky(uint8_t jitter, int32_t pass)
{
    DesignSettings* s = CurrentDesignSettings();
    if (!gRenderWindow || !s) return;
    float x, y;
    QuadHalfExtents(&x, &y);
    int32_t texture = 0;
    if (!IsPlainMode(s->renderMode) && !(s->categoryFilter & kHideMaterials)) texture = SkyTexture(s);
    if (texture) LoadMissingTexture(texture);
    // A sky picture that could not be read leaves the sky in its colour.
    if (texture && !TextureHasImage(texture)) texture = 0;
    if (texture) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, (GLuint)texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    uint8_t colour[3];
    SkyColourOf(s, true, colour);
    OrthographicSkyView();
    // The view is 200 units wide whatever the viewport, so a jitter of 0.5 in an 800 pixel
    // viewport shifts the quad by 0.125 units, half a pixel.
    if (jitter) {
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        float jx = 0.0f, jy = 0.0f;
        JitterPair(s->renderPasses, pass, &jx, &jy);
        if (viewport[2] > 0 && viewport[3] > 0)
            glTranslatef(jx * 200.0f / viewport[2], jy * 200.0f / viewport[3], 0.0f);
    }
    // Under GL_MODULATE this colour also tints the sky picture.
    glColor3ub(colour[0], colour[1], colour[2]);
    glBegin(GL_POLYGON);
    SkyQuadCorners(x, y, texture != 0);
    glEnd();
    glEnable(GL_DEPTH_TEST);
    if (texture) glDisable(GL_TEXTURE_2D);
}

void DrawPreviewSky()
{
    DesignSettings* s = CurrentDesignSettings();
    if (!gRenderWindow || !s) return;
    if (gSkyList != 0) {
        glCallList(gSkyList);
    } else {
        // Neither the render mode nor the hidden materials flag is looked at here, so the preview
        // keeps its sky colour and picture in the plain modes too.
        QuadHalfExtents(&gPreviewSky.x, &gPreviewSky.y);
        gPreviewSky.texture = SkyTexture(s);
        SkyColourOf(s, false, gPreviewSky.colour);
        gSkyList = glGenLists(1);
        // Compiling and executing at once makes the first frame look like the later ones. If no
        // list name could be had, the calls simply run directly and the next frame tries again.
        if (gSkyList != 0) glNewList(gSkyList, GL_COMPILE_AND_EXECUTE);
        OrthographicSkyView();
        if (gPreviewSky.texture && gSelectionPass) LoadMissingTexture(gPreviewSky.texture);
        BindDrawingTexture(gPreviewSky.texture, GL_NEAREST,
                           s->textureMode >= 9 ? GL_REPLACE : GL_MODULATE, 0.5f);
        if (gSkyList != 0) glEndList();
    }
    // Colour and quad are sent outside the list on every call, which is why their values are kept
    // in gPreviewSky.
    glColor3ub(gPreviewSky.colour[0], gPreviewSky.colour[1], gPreviewSky.colour[2]);
    glBegin(GL_QUADS);
    SkyQuadCorners(gPreviewSky.x, gPreviewSky.y, gPreviewSky.texture != 0);
    glEnd();
    if (s->renderMode == kModeWireFrame) glDisable(GL_DEPTH_TEST);
    else glEnable(GL_DEPTH_TEST);
    UnbindDrawingTexture(gPreviewSky.texture);
}
