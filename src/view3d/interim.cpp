// Provisional forms of 3D view services that the design model calls until
// the 3D view is built.
#include "view3d/view3d.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "model/model.h"
#include "model/records.h"
#include "app/app.h"
#include "layout/layout.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

// There is no 3D window yet, and without it the camera transform does nothing.
void SetCameraProjection(double, double, double, double, double)
{
}

// ---- shadows and camera values ------------------------------------------------


float gEyeHeight = 96.0f;
float gFlyAroundDistance = 2000.0f;
int32_t gFieldOfViewStep = 5318;
uint8_t gRebuildLists3D = 0;

// The 3D image capture comes with the 3D view's rendering; until then the
// user is told that the picture cannot be made.
void SaveSpaceviewImage(const char*)
{
    MessageBoxA(nullptr, TranslateText("The 3D view cannot be saved as a picture in this version."),
                gCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

void PrintSpaceview(int)
{
    MessageBoxA(nullptr, TranslateText("The 3D view cannot be printed in this version."),
                gCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

// ---- scene, template previews and plant growth ------------------------------

// The preview needs the 3D view's image capture; until then a template has
// no preview picture.
void MakeTemplateThumbnail(const char*)
{
}

// ---- 3D images of layout boxes ---------------------------------------------------

// Until the 3D view renders, a box's capture is a small fixed picture: sky
// above ground, so that a 3D image box shows that it holds an image.
void RenderForLayoutBox(LayoutBox* box)
{
    if (!box || !gCurrentDesign || !gCurrentDesign->settings) return;
    if (gRecordingMetafile) LoadViewFromLayoutBox(box, gCurrentDesign->settings);
    const int width = 32, height = 24;
    const int stride = (width * 3 + 3) / 4 * 4;
    const DWORD bytes = (DWORD)(stride * height);
    uint8_t* bits = (uint8_t*)malloc(bytes);
    BITMAPINFO* info = (BITMAPINFO*)calloc(1, sizeof(BITMAPINFO));
    free(box->imageBits);
    free(box->imageInfo);
    box->imageBits = nullptr;
    box->imageInfo = nullptr;
    if (!bits || !info) {
        free(bits);
        free(info);
        return;
    }
    // Bottom-up rows: the lower half ground green, the upper half sky blue.
    for (int y = 0; y < height; y++) {
        uint8_t* row = bits + y * stride;
        for (int x = 0; x < width; x++) {
            const bool ground = y < height / 2;
            row[3 * x + 0] = ground ? 40 : 230;     // blue
            row[3 * x + 1] = ground ? 140 : 180;    // green
            row[3 * x + 2] = ground ? 40 : 120;     // red
        }
        for (int x = width * 3; x < stride; x++) row[x] = 0;
    }
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = width;
    info->bmiHeader.biHeight = height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 24;
    info->bmiHeader.biCompression = BI_RGB;
    info->bmiHeader.biSizeImage = bytes;
    box->imageBits = bits;
    box->imageInfo = info;
    if (gRenderWindow) ShowWindow(gRenderWindow, SW_HIDE);
}

// ---- frames, navigation and the drawers of the other surface kinds ----------

uint8_t gFinalQuality = 0;
uint8_t gRenderInterrupted = 0;
uint8_t gFirstAccumPass = 0;
uint8_t gShadowPassActive = 0;
uint8_t gGroundShadowPass = 0;
SurfaceGroup* gShadowReceiver = nullptr;
int32_t gNextStencilValue = 2;
uint8_t gCapturingImage = 0;
uint8_t gSelectionPass = 0;

// Until the frame renderer is built a frame is one plain pass: the sky, the
// soil and the ground, then the scene, seen by the walk-through or
// fly-around camera.
void RenderSpaceviewFrame()
{
    DesignSettings* settings = gCurrentDesign ? gCurrentDesign->settings : nullptr;
    if (!settings || !gRenderWindow) return;
    RECT client;
    GetClientRect(gRenderWindow, &client);
    const int height = client.bottom > 0 ? client.bottom : 1;
    glViewport(0, 0, client.right, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gNextStencilValue = 2;
    gRenderInterrupted = 0;
    DrawSky(0, 0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gFieldOfView = settings->cameraMode == 2 ? gFlyAroundFieldOfView : gWalkFieldOfView;
    gluPerspective(gFieldOfView, (double)client.right / height, 1.0, 40000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    ApplySpaceviewCamera(settings);
    if (settings->renderMode == 1) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    if (settings->renderMode != 6) DrawTerrainSides();
    DrawGroundPlane();
    DrawScene3D(gScene3D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    SwapSpaceview();
    gRenderInterrupted = 0;
}

// ---- the sky's turn and the jitter of passes ------------------------------------

float gSkyTextureS[4] = { 0.0f, 1.0f, 1.0f, 0.0f };
uint8_t gSkyScrollEnabled = 1;

void UpdateSkyOffsets(DesignSettings* settings)
{
    if (!settings || (settings->categoryFilter & 0x40)) return;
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
    if (gCurrentDesign && gCurrentDesign->settings && gSkyScrollEnabled)
        UpdateSkyOffsets(gCurrentDesign->settings);
}

// Frames are drawn in one pass until the accumulated final quality is
// built: no pass is shifted.
void JitterPair(int32_t, int32_t, float* jx, float* jy)
{
    if (jx) *jx = 0.0f;
    if (jy) *jy = 0.0f;
}

// ---- cameras of the frames and the pick point ---------------------------------------

uint8_t gRendering3D = 0;
float gFieldOfView = 60.0f;
float gFlyAroundFieldOfView = 38.0f;
float gWalkFieldOfView = 45.0f;
float gPickPointX = 0.0f;
float gPickPointY = 0.0f;

void ApplySpaceviewCamera(const DesignSettings* s)
{
    if (!s) return;
    if (s->cameraMode == 1) {
        glRotatef(s->cameraHeading, 0.0f, -1.0f, 0.0f);
    } else {
        const float p = s->flyPitch * 0.017453292f, h = s->flyHeading * 0.017453292f;
        const float d = gFlyAroundDistance * cosf(p);
        glRotatef(s->flyPitch, 1.0f, 0.0f, 0.0f);
        glRotatef(s->flyHeading + 90.0f, 0.0f, 1.0f, 0.0f);
        glTranslatef(d * cosf(h), -gFlyAroundDistance * sinf(p), d * sinf(h));
    }
    glTranslatef(-s->cameraX, -gEyeHeight, -s->cameraZ);
}

// The elevation seen square on from its side around the measured design,
// without the jitter of final passes.
void LoadElevationCamera(DesignSettings* s, double, double, double, double)
{
    if (!s || !gCurrentDesign) return;
    if (!(s->elevationZoom > 0.0f)) s->elevationZoom = 1.0f;
    float box[6];
    SetEmptyBox3D(box);
    MeasureAllLayers3DDerived(gCurrentDesign->firstLayer, 0, box, 1);
    const int side = s->elevationView;
    const float angles[5] = { 0.0f, 0.0f, 270.0f, 180.0f, 90.0f };
    float left = box[kWorldMinX], right = box[kWorldMaxX];
    if (side == 2) left = box[kWorldMinZ], right = box[kWorldMaxZ];
    if (side == 3) left = -box[kWorldMaxX], right = -box[kWorldMinX];
    if (side == 4) left = -box[kWorldMaxZ], right = -box[kWorldMinZ];
    RECT client = {};
    if (gRenderWindow) GetClientRect(gRenderWindow, &client);
    const double width = client.right > 0 ? client.right : 1;
    const double half = fabs((double)right - left) / 2.0 * client.bottom / width;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(left, right, -half, half, -30000.0, 30000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glRotatef(side >= 1 && side <= 4 ? angles[side] : 0.0f, 0.0f, -1.0f, 0.0f);
    glTranslatef(0.0f, -(box[kWorldMaxY] - box[kWorldMinY]) / 2.0f, 0.0f);
    if (s->elevationZoom != 1.0f) glScalef(s->elevationZoom, s->elevationZoom, s->elevationZoom);
}
