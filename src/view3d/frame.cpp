// Whole frames of the 3D view: one pass in normal quality, or jittered
// passes averaged into an anti-aliased picture in final quality, with the
// sky, the ground, the scene and its shadow passes, interruption by a mouse
// press, and the sky's turn with the camera heading.
//
// The pixel formats offered here have no accumulation buffer, so the
// average of the final passes is kept in memory: after each pass the colour
// buffer is read back and added with its weight, and after the last pass
// the average is drawn into the back buffer.
#include "view3d/view3d.h"
#include "ui/ui.h"
#include "model/model.h"
#include "scene/scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdlib>

uint8_t gFinalQuality = 0;
uint8_t gRendering3D = 0;
uint8_t gRenderInterrupted = 0;
uint8_t gShadowPassActive = 0;
uint8_t gGroundShadowPass = 0;
uint8_t gFirstAccumPass = 0;
SurfaceGroup* gShadowReceiver = nullptr;
int32_t gNextStencilValue = 2;
float gFieldOfView = 60.0f;
float gFlyAroundFieldOfView = 38.0f;
float gWalkFieldOfView = 45.0f;
float gFlyAroundDistance = 2000.0f;
int32_t gFieldOfViewStep = 5318;
uint8_t gRebuildLists3D = 0;
float gSkyTextureS[4] = { 0.0f, 1.0f, 1.0f, 0.0f };
uint8_t gSkyScrollEnabled = 1;
CapturedImage* gFrameCapture = nullptr;

namespace {

const int16_t kModeWireFrame = 1;
const int16_t kModeOutlines = 2;
const int16_t kModeShaded = 4;
const int16_t kModeGlassview = 6;
const int32_t kDefaultPasses = 8;
const int32_t kHideTopography = 0x20;
const int32_t kFreezeSky = 0x40;

// The jitter point sets of the accumulation-buffer chapter of the OpenGL
// Programming Guide, in pixels.
struct Jitter {
    float x, y;
};
const Jitter kJitter4[4] = {
    { -0.208147f, 0.353730f }, { 0.203849f, -0.353780f },
    { -0.292626f, -0.149945f }, { 0.296924f, 0.149994f },
};
const Jitter kJitter8[8] = {
    { -0.334818f, 0.435331f }, { 0.286438f, -0.393495f }, { 0.459462f, 0.141540f },
    { -0.414498f, -0.192829f }, { -0.183790f, 0.082102f }, { -0.079263f, -0.317383f },
    { 0.102254f, 0.299133f }, { 0.164216f, -0.054399f },
};
const Jitter kJitter15[15] = {
    { 0.285561f, 0.188437f }, { 0.360176f, -0.065688f }, { -0.111751f, 0.275019f },
    { -0.055918f, -0.215197f }, { -0.080231f, -0.470965f }, { 0.138721f, 0.409168f },
    { 0.384120f, 0.458500f }, { -0.454968f, 0.134088f }, { 0.179271f, -0.331196f },
    { -0.307049f, -0.364927f }, { 0.105354f, -0.010099f }, { -0.154180f, 0.021794f },
    { -0.370135f, -0.116425f }, { 0.451636f, -0.300013f }, { -0.370610f, 0.387504f },
};
const Jitter kJitter24[24] = {
    { 0.030245f, 0.136384f }, { 0.018865f, -0.348867f }, { -0.350114f, -0.472309f },
    { 0.222181f, 0.149524f }, { -0.393670f, -0.266873f }, { 0.404568f, 0.230436f },
    { 0.098381f, 0.465337f }, { 0.462671f, 0.442116f }, { 0.400373f, -0.212720f },
    { -0.409988f, 0.263345f }, { -0.115878f, -0.001981f }, { 0.348425f, -0.009237f },
    { -0.464016f, 0.066467f }, { -0.138674f, -0.468006f }, { 0.144932f, -0.022780f },
    { -0.250195f, 0.150161f }, { -0.181400f, -0.264219f }, { 0.196097f, -0.234139f },
    { -0.311082f, -0.078815f }, { 0.268379f, 0.366778f }, { -0.040601f, 0.327109f },
    { -0.234392f, 0.354659f }, { -0.003102f, -0.154402f }, { 0.297997f, -0.417965f },
};

void EnableGlassBlending(const DesignSettings* s)
{
    if (!s->glassviewOn) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Glassview draws its outlines and, behind them, its fills: the drawer runs
// once in the outline mode as lines and once in the shaded mode as
// offset fills; the mode is given back afterwards.
template <typename Draw>
void DrawOutlinesAndFills(DesignSettings* s, Draw draw)
{
    s->renderMode = kModeOutlines;
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    draw();
    s->renderMode = kModeShaded;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    draw();
    glDisable(GL_POLYGON_OFFSET_FILL);
    s->renderMode = kModeGlassview;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// The ground of a normal frame in the render mode's variant.
void DrawGroundInMode(DesignSettings* s)
{
    if (s->renderMode == kModeGlassview) {
        DrawOutlinesAndFills(s, [] { DrawGroundPlane(); });
    } else if (s->renderMode == kModeWireFrame) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        DrawGroundPlane();
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    } else {
        DrawGroundPlane();
    }
}

// The sky has no Glassview or elevation form: those draw it shaded.
void DrawSkyInMode(DesignSettings* s, uint8_t jitter, int32_t pass)
{
    const int16_t mode = s->renderMode;
    if (mode == kModeGlassview || s->elevationView != 0) s->renderMode = kModeShaded;
    DrawSky(jitter, pass);
    s->renderMode = mode;
}

// The shadow passes after the scene: onto the ground, then, in high
// quality, onto each receiving surface in scene order.
void DrawShadowPasses(const DesignSettings* s, uint8_t sceneChanged)
{
    gSceneChanged = sceneChanged;
    gShadowPassActive = 1;
    gGroundShadowPass = 1;
    PrepareGroundShadowPass();
    DrawScene3D(gScene3D);
    gGroundShadowPass = 0;
    if (s->shadowQuality > 0) {
        for (SurfaceGroup* g = gScene3D; g && !gRenderInterrupted; g = g->next) {
            if (!IsShadowReceiver(g)) continue;
            gShadowReceiver = g;
            PrepareSurfaceShadowPass(g);
            DrawScene3D(gScene3D);
            gShadowReceiver = nullptr;
        }
    }
    gShadowPassActive = 0;
}

// The scene of one frame or one accumulation pass.
void DrawScenePasses(DesignSettings* s)
{
    EnableGlassBlending(s);
    const uint8_t sceneChanged = gSceneChanged;
    if (s->renderMode == kModeGlassview) {
        // Both draws see the scene as changed or unchanged alike.
        DrawOutlinesAndFills(s, [sceneChanged] {
            gSceneChanged = sceneChanged;
            DrawScene3D(gScene3D);
        });
        return;
    }
    DrawScene3D(gScene3D);
    if (s->shadowsOn && !gRenderInterrupted) DrawShadowPasses(s, sceneChanged);
}

// The picture of a frame that is painted to its end goes to a waiting
// capture before the swap.
void CaptureBeforeSwap()
{
    if (!gFrameCapture || gRenderInterrupted) return;
    free(gFrameCapture->rows);
    free(gFrameCapture->header);
    gFrameCapture->header = nullptr;
    gFrameCapture->rows = ReadBackBufferPixels(&gFrameCapture->header);
}

// The running sum of the final passes, one float a colour channel, over the
// viewport of the frame.
class PassAverage {
public:
    explicit PassAverage(const GLint* viewport)
        : x_(viewport[0]), y_(viewport[1]),
          width_(viewport[2] > 0 ? viewport[2] : 0), height_(viewport[3] > 0 ? viewport[3] : 0)
    {
        const size_t values = (size_t)width_ * (size_t)height_ * 3;
        if (values == 0) return;
        sum_ = (float*)calloc(values, sizeof(float));
        pixels_ = (uint8_t*)malloc(values);
        if (!sum_ || !pixels_) Release();
    }
    ~PassAverage() { Release(); }
    PassAverage(const PassAverage&) = delete;
    PassAverage& operator=(const PassAverage&) = delete;

    // Adds the colour buffer of the pass just drawn with the weight.
    void Add(float weight)
    {
        if (!sum_) return;
        glFinish();
        PixelRows();
        glReadBuffer(GL_BACK);
        glReadPixels(x_, y_, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, pixels_);
        const size_t values = (size_t)width_ * (size_t)height_ * 3;
        const float scale = weight / 255.0f;
        for (size_t i = 0; i < values; i++) sum_[i] += (float)pixels_[i] * scale;
    }

    // Draws the average into the back buffer, over the whole viewport and
    // untouched by the drawing state of the passes.
    void Return()
    {
        if (!sum_) return;
        const size_t values = (size_t)width_ * (size_t)height_ * 3;
        for (size_t i = 0; i < values; i++) {
            const float v = sum_[i] * 255.0f + 0.5f;
            pixels_[i] = (uint8_t)(v <= 0.0f ? 0 : v >= 255.0f ? 255 : (int)v);
        }
        glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_PIXEL_MODE_BIT | GL_TRANSFORM_BIT);
        const GLenum off[] = { GL_DEPTH_TEST, GL_STENCIL_TEST, GL_BLEND, GL_ALPHA_TEST,
                               GL_TEXTURE_2D, GL_CLIP_PLANE0, GL_FOG, GL_DITHER,
                               GL_COLOR_LOGIC_OP };
        for (GLenum capability : off) glDisable(capability);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDrawBuffer(GL_BACK);
        glPixelZoom(1.0f, 1.0f);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0.0, width_, 0.0, height_, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glRasterPos2i(0, 0);
        PixelRows();
        glDrawPixels(width_, height_, GL_RGB, GL_UNSIGNED_BYTE, pixels_);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopAttrib();
    }

private:
    // Rows of packed RGB bytes, both ways.
    static void PixelRows()
    {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    }

    void Release()
    {
        free(sum_);
        free(pixels_);
        sum_ = nullptr;
        pixels_ = nullptr;
    }

    GLint x_, y_, width_, height_;
    float* sum_ = nullptr;
    uint8_t* pixels_ = nullptr;
};

// The passes of a final-quality frame and their average. A frame stopped
// by a mouse press leaves the previous picture on screen.
void RenderFinalPasses(DesignSettings* s)
{
    glDisable(GL_CLIP_PLANE0);
    GLint viewport[4] = { 0, 0, 0, 0 };
    glGetIntegerv(GL_VIEWPORT, viewport);
    PassAverage average(viewport);
    const int32_t passes = s->renderPasses;
    for (int32_t pass = 0; pass < passes; pass++) {
        if (gRenderInterrupted) return;
        DrawAccumulationPass(pass, passes);
        if (gRenderInterrupted) return;
        average.Add(1.0f / (float)passes);
    }
    average.Return();
    CaptureBeforeSwap();
    SwapSpaceview();
}

void RenderNormalPass(DesignSettings* s)
{
    DrawScenePasses(s);
    // A frame stopped by a press is not shown half drawn: the previous
    // picture stays.
    if (gRenderInterrupted) return;
    if (s->glassviewOn) glDisable(GL_BLEND);
    CaptureBeforeSwap();
    SwapSpaceview();
}

// The ground of a final pass under a perspective camera, left open where
// the ground masks stand: the masks in front of the ground mark 200 in the
// stencil buffer, those at or behind it add 1, and the ground is drawn
// where the count stayed at 200 or below.
void DrawMaskedGround(DesignSettings* s)
{
    EnableGlassBlending(s);
    glEnable(GL_DEPTH_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    DrawGroundPlane();

    glEnable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_ALWAYS, 200, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    for (SurfaceGroup* mask = gGroundMasks; mask; mask = mask->next) DrawSurfaceGroup(mask, 1);

    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_STENCIL_TEST);
    DrawGroundPlane();
    glEnable(GL_STENCIL_TEST);

    glDepthFunc(GL_GEQUAL);
    glClearDepth(0.0);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    for (SurfaceGroup* mask = gGroundMasks; mask; mask = mask->next) DrawSurfaceGroup(mask, 1);

    glDepthFunc(GL_LESS);
    glClearDepth(1.0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (s->renderMode != kModeGlassview) {
        glDisable(GL_STENCIL_TEST);
        DrawTerrainSides();
        glEnable(GL_STENCIL_TEST);
    }

    glStencilFunc(GL_GEQUAL, 200, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DITHER);
    if (s->renderMode == kModeGlassview) DrawOutlinesAndFills(s, [] { DrawGroundPlane(); });
    else DrawGroundPlane();
    glClear(GL_STENCIL_BUFFER_BIT);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
}

// The aspect of the current viewport.
double ViewportAspect(GLint* viewport)
{
    glGetIntegerv(GL_VIEWPORT, viewport);
    return (double)viewport[2] / (double)(viewport[3] > 0 ? viewport[3] : 1);
}

}  // namespace

void JitterPair(int32_t passes, int32_t index, float* jx, float* jy)
{
    const Jitter* set = kJitter8;
    int32_t size = 8;
    if (passes == 4) {
        set = kJitter4;
        size = 4;
    } else if (passes == 15) {
        set = kJitter15;
        size = 15;
    } else if (passes == 24) {
        set = kJitter24;
        size = 24;
    }
    // Counts beyond a set's size repeat its pairs.
    const int32_t i = index < 0 ? 0 : index % size;
    if (jx) *jx = set[i].x;
    if (jy) *jy = set[i].y;
}

void SetCameraProjection(double fieldOfView, double aspect, double jitterX, double jitterY,
                         double)
{
    DesignSettings* s = CurrentDesignSettings();
    if (!gRenderWindow || !s) return;
    RECT client = {};
    GetClientRect(gRenderWindow, &client);
    glViewport(0, 0, client.right, client.bottom > 0 ? client.bottom : 1);
    if (s->elevationView != 0) LoadElevationCamera(s, fieldOfView, aspect, jitterX, jitterY);
    else ApplySpaceviewCamera(s);
    if (s->categoryFilter & kHideTopography) DrawGroundPlane();
    else if (s->elevationView == 0) DrawMaskedGround(s);
}

void DrawAccumulationPass(int32_t pass, int32_t passes)
{
    DesignSettings* s = CurrentDesignSettings();
    if (!s) return;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClear(GL_STENCIL_BUFFER_BIT);
    gNextStencilValue = 2;
    DrawSkyInMode(s, 1, pass);
    float jx = 0.0f, jy = 0.0f;
    JitterPair(passes, pass, &jx, &jy);
    GLint viewport[4] = { 0, 0, 0, 0 };
    const double aspect = ViewportAspect(viewport);
    if (s->elevationView != 0)
        SetCameraProjection(gFieldOfView, aspect, jx, jy, 1.0);
    else
        SetFrustumFromFieldOfView(gFieldOfView, aspect, 1.0, 40000.0, jx, jy, 0.0, 0.0, 1.0);
    if (s->cutAwayDepth != 0) glEnable(GL_CLIP_PLANE0);
    if (pass == 0) gFirstAccumPass = 1;
    DrawScenePasses(s);
    glDisable(GL_CLIP_PLANE0);
    if (s->glassviewOn) glDisable(GL_BLEND);
    if (pass == 0) gFirstAccumPass = 0;
}

void SetupSpaceviewFrame()
{
    DesignSettings* s = CurrentDesignSettings();
    if (!gRenderWindow || !s) return;
    gFieldOfView = s->cameraMode == 2 ? gFlyAroundFieldOfView : gWalkFieldOfView;
    RECT client = {};
    GetClientRect(gRenderWindow, &client);
    const int width = client.right;
    const int height = client.bottom > 0 ? client.bottom : 1;
    glViewport(0, 0, width, height);
    const double aspect = (double)width / (double)height;

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glShadeModel(GL_SMOOTH);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DITHER);
    if (!gFinalQuality) DrawSkyInMode(s, 0, 0);

    if (s->elevationView != 0) {
        LoadElevationCamera(s, gFieldOfView, aspect, 0.0, 0.0);
    } else {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(gFieldOfView, aspect, 1.0, 40000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        ApplySpaceviewCamera(s);
        // The ground plane y = 2 and the light at infinity.
        const float plane[9] = { 100.0f, 2.0f, 100.0f, 100.0f, 2.0f, -100.0f,
                                 -100.0f, 2.0f, -100.0f };
        const float light[4] = { s->lightPosition[0], s->lightPosition[1], s->lightPosition[2],
                                 0.0f };
        BuildShadowMatrix(plane, light, gShadowMatrix);
    }

    MeasureSceneExtent();
    ComputeCutAwayPlane();
    const double clip[4] = { gCutAwayPlane[0], gCutAwayPlane[1], gCutAwayPlane[2],
                             gCutAwayPlane[3] };
    glClipPlane(GL_CLIP_PLANE0, clip);
    glClear(GL_STENCIL_BUFFER_BIT);
    gNextStencilValue = 2;

    // The ground: the final passes draw it with their cameras, except where
    // the plain ground stands for hidden topography.
    const bool topographyShown = !(s->categoryFilter & kHideTopography);
    if (s->elevationView != 0 && topographyShown) return;
    if (s->elevationView == 0 && topographyShown && gFinalQuality) return;
    EnableGlassBlending(s);
    if (topographyShown && s->renderMode != kModeGlassview) DrawTerrainSides();
    DrawGroundInMode(s);
    glDisable(GL_BLEND);
}

void RenderSpaceviewFrame()
{
    DesignSettings* s = CurrentDesignSettings();
    if (!s) return;
    // A count of passes that is not positive is mended and kept.
    if (s->renderPasses <= 0) s->renderPasses = kDefaultPasses;
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_APPSTARTING));
    gRenderInterrupted = 0;
    gRenderedGroups = 0;
    gStatusBarHooks.clearStatusBar();
    if (!gFinalQuality) gStatusBarHooks.resetStatusBar();
    gRendering3D = 1;
    SetupSpaceviewFrame();
    if (s->cutAwayDepth != 0) glEnable(GL_CLIP_PLANE0);
    if (gFinalQuality) RenderFinalPasses(s);
    else RenderNormalPass(s);
    glDisable(GL_CLIP_PLANE0);
    gRenderedGroups = 0;
    gRendering3D = 0;
    gStatusBarHooks.resetStatusBar();
    if (gRenderInterrupted) {
        glFlush();
        gStatusBarHooks.drawStatusBarText(TranslateText("Rendering Interrupted"));
    } else {
        // The bar was cleared: the default hint is drawn again.
        gStatusHelpId = 0;
        ShowStatusHelpText(-1);
    }
    gRenderInterrupted = 0;
    SetCursor(previous);
}

void UpdateSkyOffsets(DesignSettings* settings)
{
    if (!settings || (settings->categoryFilter & kFreezeSky)) return;
    // A quarter turn scrolls the sky by one texture width.
    const bool flying = settings->cameraMode == 2;
    const float a = (flying ? settings->flyHeading : settings->cameraHeading) / -90.0f;
    const float b = flying ? a - 1.0f : a + 1.0f;
    gSkyTextureS[0] = a;
    gSkyTextureS[1] = b;
    gSkyTextureS[2] = b;
    gSkyTextureS[3] = a;
}

void UpdateCurrentSkyOffsets(float, float, float)
{
    DesignSettings* s = CurrentDesignSettings();
    if (s && gSkyScrollEnabled) UpdateSkyOffsets(s);
}
