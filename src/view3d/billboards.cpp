// Plant billboards: a plant is its picture stood on its footprint as a quad
// that faces the viewer, rebuilt from the current matrices on every draw so
// that it turns with the view. Pure black in a plant picture is its
// background and is cut out.
#include "view3d/view3d.h"
#include "ui/ui.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "scene/scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

const int32_t kPlantSide = 256;
// Texels at or below this alpha are cut out of a plant.
const float kPlantAlphaReference = 0.5f;
// Pixels the axes of the quad are measured over on the screen.
const double kAxisPixels = 100.0;

// The settings of the design when the plant group is to be drawn: a plant
// group with a source object, a texture number and a footprint of four
// vertices, outside Glassview.
const DesignSettings* BillboardSettings(const SurfaceGroup* group)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!group || !settings || settings->glassviewOn) return nullptr;
    if (!group->sourceObject || group->firstSet.material == 0) return nullptr;
    const SurfacePolygon* first = group->polygons;
    if (!first || !first->vertices || first->vertexCount != 4) return nullptr;
    return settings;
}

// The unit vector from `from` to the point that lies `dx`, `dy` pixels away
// from it on the screen; false when the matrices cannot place it.
bool ScreenAxis(const double* from, double dx, double dy, const GLdouble* model,
                const GLdouble* projection, const GLint* viewport, double* axis)
{
    GLdouble wx, wy, wz, to[3];
    if (!gluProject(from[0], from[1], from[2], model, projection, viewport, &wx, &wy, &wz))
        return false;
    if (!gluUnProject(wx + dx, wy + dy, wz, model, projection, viewport, &to[0], &to[1], &to[2]))
        return false;
    const double length = Distance3D((float)from[0], (float)from[1], (float)from[2], (float)to[0],
                                     (float)to[1], (float)to[2]);
    if (!(length > 0.0) || !std::isfinite(length)) return false;
    for (int i = 0; i < 3; i++) axis[i] = (to[i] - from[i]) / length;
    return true;
}

// Loads a plant's texture under its number: a photo plant's own picture at
// its size (through the content fallback in final quality), a library
// plant's at the fixed size; pure black becomes transparent. False when the
// picture was read but could not be converted.
bool LoadPlantTexture(const SurfaceGroup* group, bool withFallback)
{
    const int32_t number = group->firstSet.material;
    const DesignObject* source = group->sourceObject;
    if (source->subkind == kSubkindPhotoPlant) {
        const char* path = (const char*)source->kindData;
        if (!path || !path[0]) return true;
        RgbImage* image = withFallback ? LoadTextureImageWithFallback(path) : LoadDibImage(path);
        if (!image) return true;
        uint8_t* rgba = MakeRgbaImage(image->pixels, 1.0f, image->width, image->height);
        const bool converted = rgba != nullptr;
        if (converted) {
            KeyBlackTexels(rgba, 0.0f, image->width, image->height);
            UploadRgbaTexture(number, image->width, image->height, rgba);
        }
        FreeRgbImage(image);
        free(rgba);
        return converted;
    }
    RgbImage* image = LoadPlantImage256(number);
    if (!image) return true;
    uint8_t* rgba = MakeRgbaImage256(image->pixels, 1.0f);
    FreeRgbImage(image);
    if (!rgba) return false;
    KeyBlackTexels256(rgba, 0.0f);
    UploadRgbaTexture(number, kPlantSide, kPlantSide, rgba);
    free(rgba);
    return true;
}

// Texture coordinates of the quad's corners: top left, top right, bottom
// right, bottom left.
const float kCornerTexture[4][2] = { { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 } };

}  // namespace

bool BillboardQuad(const SurfaceGroup* group, float corners[4][3])
{
    if (!group || !group->sourceObject) return false;
    const SurfacePolygon* first = group->polygons;
    if (!first || !first->vertices || first->vertexCount != 4) return false;
    const MeshVertex* v = first->vertices;
    const DesignObject* source = group->sourceObject;
    double base[3];
    base[0] = (v[0].x + v[1].x) / 2.0f;
    base[2] = (v[1].z + v[2].z) / 2.0f;
    base[1] = source->floatAboveTopography ? -TerrainHeightAt((float)base[0], (float)base[2], 0)
                                           : ScenePageLength(source->elevation);

    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The axes are the screen's: looking straight down, up is still the
    // screen's vertical.
    double right[3], up[3], topRight[3];
    if (!ScreenAxis(base, kAxisPixels, 0.0, model, projection, viewport, right)
        || !ScreenAxis(base, 0.0, kAxisPixels, model, projection, viewport, up))
        return false;
    const double w = group->billboardHalfWidth, h = group->billboardHeight;
    double top[3];
    for (int i = 0; i < 3; i++) top[i] = base[i] + h * up[i];
    if (!ScreenAxis(top, kAxisPixels, 0.0, model, projection, viewport, topRight)) return false;
    for (int i = 0; i < 3; i++) {
        corners[0][i] = (float)(top[i] - w * topRight[i]);
        corners[1][i] = (float)(top[i] + w * topRight[i]);
        corners[2][i] = (float)(base[i] + w * right[i]);
        corners[3][i] = (float)(base[i] - w * right[i]);
    }
    return true;
}

RgbImage* LoadPlantImage256(int32_t number)
{
    if (!gAppDirectory || !gAppDirectory[0]) return nullptr;
    char name[MAX_PATH] = "";
    BuildTextureImageName(number, name, sizeof name);
    if (!name[0]) return nullptr;
    char path[MAX_PATH];
    const int n = snprintf(path, sizeof path, "%s\\TEXTURES\\%s", gAppDirectory, name);
    if (n <= 0 || (size_t)n >= sizeof path) return nullptr;
    // Plant pictures are made 256 x 256; one of another size is scaled so
    // that the fixed-size conversions never read past its pixels.
    RgbImage* image = LoadDibImage(path);
    if (image && !ScaleImagePixels(image, 3, kPlantSide, kPlantSide)) {
        FreeRgbImage(image);
        return nullptr;
    }
    return image;
}

void DrawPlantBillboard(SurfaceGroup* group)
{
    const DesignSettings* settings = BillboardSettings(group);
    float corners[4][3];
    if (!settings || !BillboardQuad(group, corners)) return;
    const int32_t number = group->firstSet.material;
    if (!TextureHasImage(number) && !LoadPlantTexture(group, true)) return;
    BindCutOutTexture(number, GL_LINEAR, GL_MODULATE, kPlantAlphaReference);

    // The foot of the plant is darker than its top by the gradient depth.
    const float depth = settings->lightingRange;
    const float foot = 65535.0f - (depth > 0.0f ? (depth < 65535.0f ? depth : 65535.0f) : 0.0f);
    const GLubyte footByte = (GLubyte)((uint16_t)foot / 257);
    const GLubyte alpha = (GLubyte)(settings->spaceviewSetting & 0xFF);
    glBegin(GL_POLYGON);
    for (int i = 0; i < 4; i++) {
        const GLubyte c = i < 2 ? 255 : footByte;
        glColor4ub(c, c, c, alpha);
        glTexCoord2f(kCornerTexture[i][0], kCornerTexture[i][1]);
        glVertex3fv(corners[i]);
    }
    glEnd();
    EndCutOutTexture();
}

void DrawPreviewBillboard(SurfaceGroup* group)
{
    const DesignSettings* settings = BillboardSettings(group);
    float corners[4][3];
    if (!settings || !BillboardQuad(group, corners)) return;
    const int32_t number = group->firstSet.material;
    if (!TextureHasImage(number) && !LoadPlantTexture(group, false)) return;
    BindCutOutTexture(number, GL_NEAREST, GL_REPLACE, kPlantAlphaReference);
    glBegin(GL_QUADS);
    glColor4ub(255, 255, 255, (GLubyte)(settings->spaceviewSetting & 0xFF));
    for (int i = 0; i < 4; i++) {
        glTexCoord2f(kCornerTexture[i][0], kCornerTexture[i][1]);
        glVertex3fv(corners[i]);
    }
    glEnd();
    EndCutOutTexture();
}
