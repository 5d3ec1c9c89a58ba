// Shadows: planar projected shadows drawn through the stencil buffer. Each
// receiving plane (the ground, and at high quality every floor and deck)
// gets a shadow matrix that flattens a caster onto it along the sun
// direction; the stencil marks where shadows may fall and which pixels were
// darkened already, so overlapping casters darken a pixel once.
#include "view3d/view3d.h"
#include "model/model.h"
#include "scene/scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

float gShadowMatrix[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
float gShadowReceiverHeight = 0.0f;
uint8_t gShadowsShown = 0;

namespace {

// The stencil buffer copy of SaveStencilBuffer and the viewport it was read
// with.
struct SavedStencil {
    uint8_t* bytes;
    GLint viewport[4];
};
SavedStencil gSavedStencil = { nullptr, { 0, 0, 0, 0 } };

// Stencil values of a shadow pass.
const GLint kStencilOpen = 0;           // may still be darkened
const GLint kStencilClosed = 1;         // outside the receiver, or darkened once
const uint8_t kOpeningOverOpen = 255;   // an opening's projection over an open pixel
const uint8_t kOpeningOverClosed = 254;

// The receiving plane lies this far above its surface, and casters must
// rise this far above it to cast anything.
const float kReceiverLift = 2.0f;
const float kCasterMargin = 5.0f;

// The veil a caster lays on a receiver: black at alpha 64 / 255.
const GLubyte kShadowVeilAlpha = 64;
// Silhouette texels at or below this alpha are not drawn.
const float kSilhouetteAlphaReference = 0.24f;

// Part kinds of the surfaces that receive shadows, and of those that cast
// none.
bool ReceivesOnPlane(int16_t kind)
{
    return kind == kKindFloor || kind == 36 || kind == 49 || kind == 50;
}

bool ReceivesOnOwnHeights(int16_t kind)
{
    return kind == kKindInternal23 || kind == 26 || kind == 27;
}

bool CastsNoShadow(int16_t kind)
{
    switch (kind) {
    case 13: case 21: case 23: case 26: case 27: case 34: case 36: case 41: case 46: case 47:
    case 48: case 49: case 50: case 127:
        return true;
    default:
        return false;
    }
}

const DesignSettings* ShadowSettings()
{
    return CurrentDesignSettings();
}

void SetPlaneHeight(float* points, float y)
{
    static const float kFlatPlane[9] = { 100, 0, 100, 100, 0, -100, -100, 0, -100 };
    memcpy(points, kFlatPlane, sizeof kFlatPlane);
    points[1] = points[4] = points[7] = y;
}

// The plane through three nodes of the terrain grid, lifted above them:
// the first node, the first node of the last row and the node before the
// last of that row. A grid too small to span a plane leaves the flat one.
bool TerrainPlanePoints(float* points)
{
    const TerrainGrid& grid = gTerrainGrid;
    const DesignSettings* settings = ShadowSettings();
    if (!grid.heights || !settings) return false;
    const int32_t R = grid.rows, K = grid.columns;
    if (R < 1 || K < 2) return false;
    const float step = std::trunc(settings->terrainCellSize);
    if (!(step > 0.0f) || !std::isfinite(step)) return false;
    const float left = grid.extent[kTerrainLeft], top = grid.extent[kTerrainTop];
    auto H = [&](int32_t r, int32_t c) { return grid.heights[(size_t)r * (size_t)(K + 1) + c]; };
    const float lastZ = top + step * (float)R;
    const float nodes[9] = { left, H(0, 0) + kReceiverLift, top,
                             left, H(R, 0) + kReceiverLift, lastZ,
                             left + step * (float)(K - 1), H(R, K - 1) + kReceiverLift, lastZ };
    memcpy(points, nodes, sizeof nodes);
    return true;
}

void SunLight(const DesignSettings* settings, float* light)
{
    light[0] = settings->lightPosition[0];
    light[1] = settings->lightPosition[1];
    light[2] = settings->lightPosition[2];
    light[3] = 0.0f;
}

// The polygons of one group, sent with y negated.
void SendGroupPolygons(const SurfaceGroup* group, bool flatten)
{
    for (const SurfacePolygon* p = group->polygons; p; p = p->next) {
        if (!p->vertices || p->vertexCount <= 0) continue;
        glBegin(GL_POLYGON);
        for (int32_t i = 0; i < p->vertexCount; i++) {
            const MeshVertex& v = p->vertices[i];
            glVertex3f(v.x, flatten ? 0.0f : -v.y, v.z);
        }
        glEnd();
    }
}

// Colour writes and the depth test off, every drawn pixel set to the value.
void BeginStencilMarking(GLint value)
{
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, value, 0xffff);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
}

void EndStencilMarking()
{
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DITHER);
}

// Everything outside the receiver closed; the next pass's stencil values
// start again.
void CloseWholeStencil()
{
    glClearStencil(kStencilClosed);
    glClear(GL_STENCIL_BUFFER_BIT);
    glClearStencil(0);
    gNextStencilValue = 2;
}

void FinishPreparation(const float* points, const DesignSettings* settings, float height)
{
    float light[4];
    SunLight(settings, light);
    gShadowReceiverHeight = height;
    BuildShadowMatrix(points, light, gShadowMatrix);
}

}  // namespace

// ---- the shadow matrix ---------------------------------------------------------

void NormalizeVector3(float* v)
{
    if (!v) return;
    float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0.0f) length = 1.0f;
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
}

void PlaneNormalFromPoints(const float* points, float* normal)
{
    if (!points || !normal) return;
    const float* p0 = points;
    const float* p1 = points + 3;
    const float* p2 = points + 6;
    normal[0] = (p0[1] - p1[1]) * (p1[2] - p2[2]) - (p0[2] - p1[2]) * (p1[1] - p2[1]);
    normal[1] = (p0[2] - p1[2]) * (p1[0] - p2[0]) - (p1[2] - p2[2]) * (p0[0] - p1[0]);
    normal[2] = (p1[1] - p2[1]) * (p0[0] - p1[0]) - (p0[1] - p1[1]) * (p1[0] - p2[0]);
    NormalizeVector3(normal);
}

void BuildShadowMatrix(const float* points, const float* light, float* matrix)
{
    if (!points || !light || !matrix) return;
    float n[3];
    PlaneNormalFromPoints(points, n);
    const float* p2 = points + 6;
    const float plane[4] = { n[0], n[1], n[2], -(n[0] * p2[0] + n[1] * p2[1] + n[2] * p2[2]) };
    const float dot = plane[0] * light[0] + plane[1] * light[1] + plane[2] * light[2]
                      + plane[3] * light[3];
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            matrix[4 * j + i] = (i == j ? dot : 0.0f) - light[i] * plane[j];
}

float UpdateShadowDirection(DesignSettings* settings)
{
    UpdateSunDirection();
    if (!settings) return 0.0f;
    float points[9], light[4];
    SetPlaneHeight(points, kReceiverLift);
    SunLight(settings, light);
    BuildShadowMatrix(points, light, gShadowMatrix);
    return 1.0f;
}

void UpdateShadowDirectionIfShown(float, float, float)
{
    if (gShadowsShown && gCurrentDesign && gCurrentDesign->settings)
        UpdateShadowDirection(gCurrentDesign->settings);
}

bool IsShadowReceiver(const SurfaceGroup* group)
{
    return group && (ReceivesOnPlane(group->partKind) || ReceivesOnOwnHeights(group->partKind));
}

// ---- preparing a receiving plane --------------------------------------------------

void PrepareGroundShadowPass()
{
    const DesignSettings* settings = ShadowSettings();
    if (!settings) return;
    float points[9];
    SetPlaneHeight(points, kReceiverLift);
    CloseWholeStencil();
    TerrainPlanePoints(points);
    FinishPreparation(points, settings, 0.0f);

    // The lot is open ground ...
    const float* lot = gTerrainGrid.extent;
    BeginStencilMarking(kStencilOpen);
    glBegin(GL_POLYGON);
    glVertex3f(lot[kTerrainLeft], 0.0f, lot[kTerrainBottom]);
    glVertex3f(lot[kTerrainRight], 0.0f, lot[kTerrainBottom]);
    glVertex3f(lot[kTerrainRight], 0.0f, lot[kTerrainTop]);
    glVertex3f(lot[kTerrainLeft], 0.0f, lot[kTerrainTop]);
    glEnd();
    // ... except under the surfaces that receive their shadows in their own
    // passes at high quality.
    if (settings->shadowQuality > 0) {
        glStencilFunc(GL_ALWAYS, kStencilClosed, 0xffff);
        for (const SurfaceGroup* g = gScene3D; g; g = g->next) {
            if (ReceivesOnPlane(g->partKind)) SendGroupPolygons(g, true);
            else if (ReceivesOnOwnHeights(g->partKind)) SendGroupPolygons(g, false);
        }
    }
    EndStencilMarking();
}

void PrepareSurfaceShadowPass(SurfaceGroup* group)
{
    const DesignSettings* settings = ShadowSettings();
    if (!group || !settings || !group->sourceObject) return;
    DesignObject* source = group->sourceObject;
    DesignObject* owner = FindOutermostOwner(source);
    if (!owner) return;
    CloseWholeStencil();
    float points[9];
    SetPlaneHeight(points, kReceiverLift);
    float height = 0.0f;
    if (ReceivesOnPlane(group->partKind)) {
        height = ScenePageLength(source->elevation + ObjectHeightValue(source));
        SetPlaneHeight(points, height + kReceiverLift);
    } else if (ReceivesOnOwnHeights(group->partKind)) {
        if (!owner->floatAboveTopography) {
            height = ScenePageLength(owner->elevation);
            SetPlaneHeight(points, height + kReceiverLift);
        } else {
            TerrainPlanePoints(points);
        }
    }
    FinishPreparation(points, settings, height);

    BeginStencilMarking(kStencilOpen);
    SendGroupPolygons(group, false);
    EndStencilMarking();
}

// ---- casters ----------------------------------------------------------------------

void MarkShadowStencil(SurfaceGroup* group)
{
    if (!group || !group->stencilList) return;
    glPushMatrix();
    glMultMatrixf(gShadowMatrix);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0xffff, 0xffff);
    glStencilOp(GL_INVERT, GL_INVERT, GL_INVERT);
    for (const SurfaceGroup* hole = group->stencilList; hole; hole = hole->next)
        SendGroupPolygons(hole, false);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glPopMatrix();
}

void DrawShadowPass(SurfaceGroup* group)
{
    if (!group || !gCurrentDesign || group == gShadowReceiver || CastsNoShadow(group->partKind))
        return;
    if (!ShadowSettings()) return;
    float lowest = 100000.0f, highest = -100000.0f;
    for (const SurfacePolygon* p = group->polygons; p; p = p->next)
        for (int32_t i = 0; p->vertices && i < p->vertexCount; i++) {
            const float y = p->vertices[i].y;
            if (y < lowest) lowest = y;
            if (y > highest) highest = y;
        }
    // Heights grow upwards: the lowest stored y is the caster's top.
    const float top = -lowest;
    float bottom = -highest;
    if (top < gShadowReceiverHeight + kCasterMargin) return;
    if (gGroundShadowPass) {
        if (!group->sourceObject) return;
        const DesignObject* owner = FindOutermostOwner(group->sourceObject);
        if (!owner) return;
        if (owner->kind == kKindWall) bottom = ScenePageLength(group->sourceObject->elevation);
        if (bottom < gShadowReceiverHeight - kCasterMargin) return;
    }

    glPushMatrix();
    glMultMatrixf(gShadowMatrix);
    glEnable(GL_STENCIL_TEST);
    // With openings only pixels still open take the veil: the openings'
    // projections hold 255 and 254.
    if (group->stencilList) glStencilFunc(GL_GREATER, kStencilClosed, 0xffff);
    else glStencilFunc(GL_NOTEQUAL, kStencilClosed, 0xffff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const SurfacePolygon* p = group->polygons; p; p = p->next) {
        if (!p->vertices || p->vertexCount <= 0) continue;
        glBegin(GL_POLYGON);
        for (int32_t i = 0; i < p->vertexCount; i++) {
            const MeshVertex& v = p->vertices[i];
            glColor4ub(0, 0, 0, kShadowVeilAlpha);
            glVertex3f(v.x, -v.y, v.z);
        }
        glEnd();
    }
    glPopMatrix();
    if (group->stencilList) {
        // The openings leave no trace for the next caster.
        SaveStencilBuffer();
        RestoreStencilBuffer();
    }
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
}

unsigned int MakeSilhouetteTexture(uint8_t* rgba, int32_t width, int32_t height)
{
    if (!rgba || width <= 0 || height <= 0) return 0;
    const uint16_t black[3] = { 0, 0, 0 };
    KeyBlackTexels(rgba, 0.0f, width, height);
    RecolourTexels(rgba, black, width, height);
    // A name of its own: a number derived from the texture's could meet a
    // library or custom texture and delete it afterwards.
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) return 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    return name;
}

void BeginSilhouetteShadow(unsigned int silhouette)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, silhouette);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glPushMatrix();
    glMultMatrixf(gShadowMatrix);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NOTEQUAL, kStencilClosed, 0xffff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, kSilhouetteAlphaReference);
}

void EndSilhouetteShadow(unsigned int silhouette)
{
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glPopMatrix();
    GLuint name = silhouette;
    glDeleteTextures(1, &name);
    glDisable(GL_TEXTURE_2D);
}

void DrawPlantShadow(SurfaceGroup* group)
{
    const DesignSettings* settings = ShadowSettings();
    if (!group || !settings || settings->glassviewOn) return;
    const int32_t number = group->firstSet.material;
    if (number == 0 || !group->sourceObject) return;
    float corners[4][3];
    if (!BillboardQuad(group, corners)) return;

    RgbImage* image = LoadPlantImage256(number);
    if (!image) return;
    uint8_t* rgba = MakeRgbaImage256(image->pixels, settings->plantShadowValue);
    FreeRgbImage(image);
    const unsigned int silhouette = MakeSilhouetteTexture(rgba, 256, 256);
    free(rgba);
    if (silhouette == 0) return;

    BeginSilhouetteShadow(silhouette);
    static const float kTexture[4][2] = { { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 } };
    glBegin(GL_POLYGON);
    for (int i = 0; i < 4; i++) {
        glColor3ub(255, 255, 255);
        glTexCoord2f(kTexture[i][0], kTexture[i][1]);
        glVertex3fv(corners[i]);
    }
    glEnd();
    EndSilhouetteShadow(silhouette);
}

// ---- the stencil copy ---------------------------------------------------------------

void SaveStencilBuffer()
{
    free(gSavedStencil.bytes);
    gSavedStencil.bytes = nullptr;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) return;
    // A spare row and four spare bytes per row, whatever the packing.
    const size_t row = (size_t)viewport[2] + 4;
    const size_t bytes = row * ((size_t)viewport[3] + 1);
    uint8_t* copy = (uint8_t*)malloc(bytes);
    if (!copy) return;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_STENCIL_INDEX,
                 GL_UNSIGNED_BYTE, copy);
    const size_t used = (size_t)viewport[2] * (size_t)viewport[3];
    for (size_t i = 0; i < used; i++) {
        if (copy[i] == kOpeningOverOpen) copy[i] = (uint8_t)kStencilOpen;
        else if (copy[i] == kOpeningOverClosed) copy[i] = (uint8_t)kStencilClosed;
    }
    gSavedStencil.bytes = copy;
    memcpy(gSavedStencil.viewport, viewport, sizeof viewport);
}

void RestoreStencilBuffer()
{
    if (!gSavedStencil.bytes) return;
    const GLint width = gSavedStencil.viewport[2], height = gSavedStencil.viewport[3];
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0.0, width, 0.0, height);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // The cut-away plane would clip the raster position and lose the copy.
    const GLboolean clipping = glIsEnabled(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE0);
    glRasterPos2i(0, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(width, height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, gSavedStencil.bytes);
    if (clipping) glEnable(GL_CLIP_PLANE0);
    free(gSavedStencil.bytes);
    gSavedStencil.bytes = nullptr;
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
