// Picture surfaces: the upright picture of a photo image object, textured
// with its picture file in final quality and in the preview, and its black
// translucent silhouette in the shadow passes. Pictures of any format the
// image kit reads reach the texture through the fixed conversion file.
#include "images/images.h"
#include "view3d/view3d.h"
#include "ui/ui.h"
#include "model/model.h"
#include "scene/scene.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Draws the polygons of a picture group in three ways: lit and shaded for the final view, as a
// silhouette in the shadow passes, and in plain white under the texture for the preview. The final
// and preview draws both start at PictureSettings, which also vouches for the pointers they then
// use untested, while the shadow draw makes its own checks. Visible textures are kept under the
// group's material number, but the silhouette is built again from the file on each shadow call.
// Final draws also share state: each leaves its owner and base colour in gJoinOwner and
// gJoinColour for the next group, so the drawing order of groups affects the colours at joins.
enum : int16_t {
    kModeWireFrame = 1,
    kModeForeground = 2,
    kModeRamp = 4,
    kModeGlassview = 6,
};

const float kPictureAlphaReference = 0.5f;
// Used when a group has no polygons: nothing is drawn then, but the base colour is still shaded
// and handed on through gJoinColour.
const float kNoPolygonNormal[3] = { 1.0f, 1.0f, 1.0f };

// These modes take their base colour from the settings and skip ShadeFactor. Glassview is not
// among them and is lit like any other mode.
bool IsPlainMode(int16_t mode)
{
    return mode == kModeWireFrame || mode == kModeForeground || mode == kModeRamp;
}

// Null, a missing image and an empty path all come back as null, so callers need one test. The
// result points into the object and is not a copy.
const char* PicturePath(const DesignObject* source)
{
    const char* path = source ? (const char*)source->image : nullptr;
    return path && path[0] ? path : nullptr;
}

// The settings when the picture group is to be drawn at all.
const DesignSettings* PictureSettings(const SurfaceGroup* group)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!group || !settings || settings->glassviewOn || !group->partObject) return nullptr;
    // A path that is not null also proves that sourceObject is not null, which MirrorFactor and
    // ConvertedPicturePath rely on.
    if (!PicturePath(group->sourceObject)) return nullptr;
    return settings;
}

// The picture file as the texture loaders read it: the picture itself, or
// its copy in the content folder when only that opens, converted by the
// image kit into the conversion file when it can be.
void ConvertedPicturePath(const DesignObject* source, char* path, size_t size)
{
    // The source must have passed the PicturePath test, since a null path must not reach %s. A
    // path longer than the buffer is cut short, not overrun.
    snprintf(path, size, "%s", PicturePath(source));
    ResolveContentPath(path, size);
    // With no conversion file set, or when the conversion fails, path keeps the resolved picture
    // and the loader tries that. The conversion file is shared by all pictures, so load the result
    // before converting another.
    if (gSnapviewTexturePath[0] && ReadImageFile(path, gSnapviewTexturePath))
        snprintf(path, size, "%s", gSnapviewTexturePath);
}

// s runs backwards on a mirrored picture; t is always turned over.
float MirrorFactor(const DesignObject* source)
{
    // With the flag set, u = 0.25 is sent as s = -0.25, which a repeating texture reads as 0.75,
    // the mirrored column.
    return source->faceFlag ? -1.0f : 1.0f;
}

void LoadPictureTexture(const SurfaceGroup* group, int32_t number)
{
    char path[MAX_PATH];
    ConvertedPicturePath(group->sourceObject, path, sizeof path);
    RgbImage* image = LoadTextureImageWithFallback(path);
    if (!image) return;
    if (MakeCustomTextureImage(image, 1.0f)) {
        // Keying follows the conversion because it works on the converted pixels, and the size is
        // read from the image again for the same reason.
        KeyBlackTexels(image->pixels, 0.0f, image->width, image->height);
        UploadRgbaTexture(number, image->width, image->height, image->pixels);
    }
    FreeRgbImage(image);
}

// Part kinds that keep their own gradient on an upper floor.
bool KeepsKindUpstairs(int16_t k)
{
    // A kind outside this list is treated as 0 upstairs, which turns its gradient round in
    // DrawImageSurface.
    switch (k) {
    case 14: case 16: case 32: case 33: case 34: case 35: case 41: case 42: case 44:
        return true;
    default:
        return false;
    }
}

// Filled once for each group and read for each vertex; only the value of the colour changes along
// the gradient, not its hue or saturation.
struct PictureShade {
    const DesignSettings* settings;
    HsvColor hsv;                 // shaded base colour
    int32_t unshaded;             // V0
    float depth;                  // P
    bool alongOneMinusV;
};

// The colour of the gradient at texture coordinate v.
void GradientColour(const PictureShade& g, float v, uint16_t* colour)
{
    const float V = (float)g.hsv.value;
    // With V = 40000 and a depth of 10000, the first form runs from 30000 at v = 0 to 40000 at v =
    // 1, and the second from 40000 down to 30000.
    const float q = g.alongOneMinusV ? V - g.depth * (1.0f - v) : V - g.depth * v;
    ShadedValueColour(g.settings, &g.hsv, q, g.unshaded, colour);
}

}  // namespace

void DrawImageSurface(SurfaceGroup* group)
{
    const DesignSettings* settings = PictureSettings(group);
    if (!settings) return;
    const DesignObject* source = group->sourceObject;
    const FloorLayer* floor = group->partObject->floor;
    // The first polygon's normal lights the whole group, so the shade does not change from one
    // polygon to the next.
    const float* normal = group->polygons ? group->polygons->normal : kNoPolygonNormal;
    const int32_t number = group->firstSet.material;
    if (number >= 20000 && !TextureHasImage(number) && gAppDirectory && gAppDirectory[0])
        LoadPictureTexture(group, number);

    const int16_t mode = settings->renderMode;
    // A textured picture starts from white, because GL_MODULATE multiplies the texture by this
    // colour: the shading then only darkens the picture and does not tint it.
    uint16_t base[3];
    if (mode == kModeWireFrame || mode == kModeForeground)
        memcpy(base, settings->foregroundColor, sizeof base);
    else if (mode == kModeRamp) memcpy(base, settings->backgroundColor, sizeof base);
    else if (number != 0) base[0] = base[1] = base[2] = 65535;
    else SurfaceOwnColour(group, base);

    PictureShade shade = {};
    shade.settings = settings;
    ColorToHsv(base, &shade.hsv);
    // Taken before ShadeFactor changes the value, since the gradient needs both the lit and the
    // unlit one.
    shade.unshaded = shade.hsv.value;
    if (!IsPlainMode(mode)) {
        int32_t value = shade.hsv.value;
        ShadeFactor(0, normal[0], normal[1], normal[2], base, &value, 0);
        shade.hsv.value = (uint16_t)value;
        HsvToColor(&shade.hsv, base);
    }
    // Must follow the shading, as the depth is a share of the lit value: a lightingRange of 13107
    // is a fifth, so a value of 50000 gives a depth of 10000.
    shade.depth = settings->lightingRange / 65535.0f * (float)shade.hsv.value;
    int16_t k = group->partKind;
    if (floor && strcmp(floor->name, kFirstFloorName) != 0 && !KeepsKindUpstairs(k)) k = 0;
    shade.alongOneMinusV = k == 0;

    if (number != 0) BindCutOutTexture(number, GL_LINEAR, GL_MODULATE, kPictureAlphaReference);
    else glDisable(GL_TEXTURE_2D);

    const float f = MirrorFactor(source);
    const GLubyte alpha = (GLubyte)(settings->spaceviewSetting & 0xFF);
    const bool edges = mode == kModeWireFrame || mode == kModeForeground;
    const bool joinSource = group->sourceKind == kSourceJoinSurface;
    const bool joinStrip = !joinSource && group->drawClass == kDrawCurvedStrip;
    // Read before the loop because the end of this method overwrites the owner. It is true only
    // when the group drawn last belonged to the same object.
    const bool heldJoin = gJoinOwner == group->owningObject;
    for (SurfacePolygon* polygon = group->polygons; polygon; polygon = polygon->next) {
        if (!polygon->vertices || polygon->vertexCount <= 0) continue;
        glBegin(GL_POLYGON);
        glNormal3f(polygon->normal[0], polygon->normal[1], polygon->normal[2]);
        for (int32_t i = 0; i < polygon->vertexCount; i++) {
            const MeshVertex& v = polygon->vertices[i];
            uint16_t colour[3];
            // In a join surface of four vertices, 0 and 1 get this group's base colour while 2 and
            // 3 get the previous group's; a curved strip carries it at 0 and 1 instead. When
            // another object was drawn in between, all of them fall back to the base colour.
            const bool carried = (joinSource && (i == 2 || i == 3)) || (joinStrip && i < 2);
            if (carried && heldJoin) memcpy(colour, gJoinColour, sizeof colour);
            else if (joinSource || joinStrip || edges) memcpy(colour, base, sizeof colour);
            else GradientColour(shade, v.v, colour);
            SendSurfaceColour(colour, alpha);
            if (number != 0) glTexCoord2f(f * v.u, -v.v);
            // A nonzero flag hides the edge that starts at this vertex when polygons are drawn as
            // lines. The edge flag is lasting OpenGL state, hence the return to GL_TRUE after the
            // vertex.
            if (edges) glEdgeFlag(v.flag == 0 ? GL_TRUE : GL_FALSE);
            glVertex3f(v.x, -v.y, v.z);
            glEdgeFlag(GL_TRUE);
        }
        glEnd();
    }
    // Stored even when no polygon was drawn, so an empty group also replaces the colour the next
    // one may pick up.
    gJoinOwner = group->owningObject;
    memcpy(gJoinColour, base, sizeof gJoinColour);
    if (number != 0) EndCutOutTexture();
}

void DrawImageSurfaceShadow(SurfaceGroup* group)
{
    if (!group || !gCurrentDesign || group == gShadowReceiver) return;
    const DesignSettings* settings = CurrentDesignSettings();
    if (!settings || !PicturePath(group->sourceObject)) return;
    const int32_t number = group->firstSet.material;
    const float f = MirrorFactor(group->sourceObject);
    // Model y grows downwards and is negated for OpenGL, so the largest y is the foot of the
    // picture. The start value lets a group without vertices through the ground test.
    float largest = -100000.0f;
    for (const SurfacePolygon* p = group->polygons; p; p = p->next)
        for (int32_t i = 0; p->vertices && i < p->vertexCount; i++)
            if (p->vertices[i].y > largest) largest = p->vertices[i].y;
    // A picture whose foot lies more than 5 under the ground casts nothing
    // on it.
    if (gGroundShadowPass && largest - 5.0f > -gShadowReceiverHeight) return;
    // Without a picture there is no silhouette to cast.
    if (number == 0) return;

    // The silhouette is made from the converted picture, so that every
    // format the kit reads casts its shadow; nothing that can be read, no
    // shadow.
    char path[MAX_PATH];
    ConvertedPicturePath(group->sourceObject, path, sizeof path);
    RgbImage* image = LoadDibImage(path);
    if (!image) return;
    unsigned int silhouette = 0;
    if (MakeCustomTextureImage(image, settings->plantShadowValue))
        silhouette = MakeSilhouetteTexture(image->pixels, image->width, image->height);
    // The silhouette is a texture of its own by now, so the pixels can go before the drawing and
    // before the early return.
    FreeRgbImage(image);
    if (silhouette == 0) return;

    BeginSilhouetteShadow(silhouette);
    for (const SurfacePolygon* p = group->polygons; p; p = p->next) {
        if (!p->vertices || p->vertexCount <= 0) continue;
        glBegin(GL_POLYGON);
        for (int32_t i = 0; i < p->vertexCount; i++) {
            const MeshVertex& v = p->vertices[i];
            glColor3ub(255, 255, 255);
            glTexCoord2f(f * v.u, -v.v);
            glVertex3f(v.x, -v.y, v.z);
            glEdgeFlag(GL_TRUE);
        }
        glEnd();
    }
    EndSilhouetteShadow(silhouette);
}

void DrawPreviewImageSurface(SurfaceGroup* group)
{
    const DesignSettings* settings = PictureSettings(group);
    if (!settings) return;
    const DesignObject* source = group->sourceObject;
    const int32_t number = group->firstSet.material;
    if (gSelectionPass && number > 0 && !TextureHasImage(number) && gAppDirectory
        && gAppDirectory[0]) {
        if (RgbImage* image = LoadDibImage(PicturePath(source))) {
            // This is a second buffer beside the image: it is released with free, the image with
            // FreeRgbImage.
            uint8_t* rgba = MakeRgbaImage(image->pixels, 1.0f, image->width, image->height);
            if (rgba) {
                KeyBlackTexels(rgba, 0.0f, image->width, image->height);
                UploadRgbaTexture(number, image->width, image->height, rgba);
                free(rgba);
            }
            FreeRgbImage(image);
        }
    }
    const int16_t speed = settings->textureMode;
    // Speeds up to 7 filter and modulate, 8 drops the filtering, and from 9 on GL_REPLACE also
    // ignores the vertex colour and its alpha.
    if (number != 0)
        BindDrawingTexture(number, speed < 8 ? GL_LINEAR : GL_NEAREST,
                           speed < 9 ? GL_MODULATE : GL_REPLACE, kPictureAlphaReference);
    else glDisable(GL_TEXTURE_2D);

    const float f = MirrorFactor(source);
    const bool outline = settings->renderMode == kModeGlassview;
    const GLubyte alpha = (GLubyte)(settings->spaceviewSetting & 0xFF);
    for (SurfacePolygon* polygon = group->polygons; polygon; polygon = polygon->next) {
        if (!polygon->vertices || polygon->vertexCount <= 0) continue;
        const int32_t count = polygon->vertexCount;
        // OpenGL honours edge flags in all three of these primitives, which it would not do in
        // strips or fans, so the outline below works for any vertex count.
        glBegin(count == 3 ? GL_TRIANGLES : count == 4 ? GL_QUADS : GL_POLYGON);
        glColor4ub(255, 255, 255, alpha);
        for (int32_t i = 0; i < count; i++) {
            const MeshVertex& v = polygon->vertices[i];
            if (number != 0) glTexCoord2f(f * v.u, -v.v);
            if (outline) glEdgeFlag(v.flag == 0 ? GL_TRUE : GL_FALSE);
            glVertex3f(v.x, -v.y, v.z);
            if (outline) glEdgeFlag(GL_TRUE);
        }
        glEnd();
    }
    UnbindDrawingTexture(number);
}
