// Provisional forms of 3D view services that the design model calls until
// the 3D view is built.
#include "view3d/view3d.h"
#include "plan/plan.h"
#include "scene/scene.h"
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

// ---- render window, cut-away pane and material palettes -------------------

HWND gSlicePane = nullptr;
HWND gSliceThumb = nullptr;
float gCutAwayRange = 4800.0f;

float gEyeHeight = 96.0f;
float gFlyAroundDistance = 2000.0f;
int32_t gFieldOfViewStep = 5318;

// The cut-away slider exists only with the 3D view; until then its range
// keeps its starting value.
void MeasureSceneExtent()
{
}

// The Spaceview tool window and the cut-away pane are not built yet: their
// windows behave as plain windows, except that closing the Spaceview window
// only hides it (the frame keeps it for the whole run).
LRESULT CALLBACK SpaceviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        ShowWindow(window, SW_HIDE);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK SlicePaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK SliceTrackWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// ---- scene, template previews and plant growth ------------------------------

// The preview needs the 3D view's image capture; until then a template has
// no preview picture.
void MakeTemplateThumbnail(const char*)
{
}

// Plants grow in the 3D view, which does not exist yet.
void AnimatePlantGrowth(int, int)
{
}

// ---- live update and the plan's zoom drag ------------------------------------------

uint8_t gLiveUpdate3D = 0;

// The zoom follows the drag once the 3D navigation is built; until then the
// drag only waits for the buttons to be released, and the plan is redrawn.
void ZoomDragPlan()
{
    while (MouseButtonsDown() & 0xFF) {
    }
    InvalidatePlanView();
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
    gluPerspective(settings->cameraMode == 2 ? 38.0 : 45.0, (double)client.right / height, 1.0,
                   40000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    if (settings->cameraMode == 1) {
        glRotatef(settings->cameraHeading, 0.0f, -1.0f, 0.0f);
    } else {
        const float p = settings->flyPitch, h = settings->flyHeading;
        const float d = gFlyAroundDistance * cosf(p * 0.017453292f);
        glRotatef(p, 1.0f, 0.0f, 0.0f);
        glRotatef(h + 90.0f, 0.0f, 1.0f, 0.0f);
        glTranslatef(d * cosf(h * 0.017453292f), -gFlyAroundDistance * sinf(p * 0.017453292f),
                     d * sinf(h * 0.017453292f));
    }
    glTranslatef(-settings->cameraX, -gEyeHeight, -settings->cameraZ);
    if (settings->renderMode == 1) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    if (settings->renderMode != 6) DrawTerrainSides();
    DrawGroundPlane();
    DrawScene3D(gScene3D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    SwapSpaceview();
    gRenderInterrupted = 0;
}

// Until the navigation is built a press in the 3D view only waits for the
// buttons to be released.
void NavigateSpaceview()
{
    while (MouseButtonsDown() & 0xFF) {
    }
}

// ---- the preview's display lists, the sky's turn and the jitter of passes ----

uint32_t gGroundList = 0;
uint32_t gFlatGroundList = 0;
uint32_t gSkyList = 0;

namespace {

void DropList(uint32_t* list)
{
    if (*list == 0) return;
    glDeleteLists(*list, 1);
    *list = 0;
}

}  // namespace

void DropGroundList()
{
    DropList(&gGroundList);
}

void DropFlatGroundList()
{
    DropList(&gFlatGroundList);
}

void DropSkyList()
{
    DropList(&gSkyList);
}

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
