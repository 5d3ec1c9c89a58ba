// Provisional forms of 3D view services that the design model calls until
// the 3D view is built.
#include "view3d/view3d.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "model/records.h"
#include "app/app.h"
#include "layout/layout.h"

#include <cstdio>
#include <cstdlib>

// There is no 3D window yet, and without it the camera transform does nothing.
void SetCameraProjection(double, double, double, double, double)
{
}

TerrainGrid gTerrainGrid = { nullptr, 0, 0, { 0.0f, 0.0f, 0.0f, 0.0f } };

// The grid covers the lot rectangle (top, left, bottom, right) with one cell
// per terrainCellSize. A cell size that is not positive, or a grid too large
// to allocate, leaves no grid.
void BuildTerrainGrid()
{
    if (!gCurrentDesign || !gCurrentDesign->settings) return;
    const DesignSettings* settings = gCurrentDesign->settings;
    free(gTerrainGrid.heights);
    gTerrainGrid.heights = nullptr;
    gTerrainGrid.rows = 0;
    gTerrainGrid.columns = 0;
    const float top = settings->lotRect[0], left = settings->lotRect[1];
    const float bottom = settings->lotRect[2], right = settings->lotRect[3];
    gTerrainGrid.extent[kTerrainLeft] = left;
    gTerrainGrid.extent[kTerrainRight] = right;
    gTerrainGrid.extent[kTerrainTop] = top;
    gTerrainGrid.extent[kTerrainBottom] = bottom;
    const float cell = settings->terrainCellSize;
    if (!(cell > 0.0f)) return;
    const double columns = (double)(right - left) / cell;
    const double rows = (double)(bottom - top) / cell;
    const double kMaxSide = 16384.0;
    if (!(columns >= 0.0 && columns <= kMaxSide && rows >= 0.0 && rows <= kMaxSide)) return;
    const int32_t c = (int32_t)columns, r = (int32_t)rows;
    float* heights = (float*)calloc((size_t)(r + 1) * (size_t)(c + 1), sizeof(float));
    if (!heights) return;
    gTerrainGrid.heights = heights;
    gTerrainGrid.rows = r;
    gTerrainGrid.columns = c;
}

int16_t PointInPolygonXY(const int32_t* point, const int32_t* points, int32_t count)
{
    if (!point || !points || count < 1) return 0;
    int32_t px = point[0], py = point[1];
    int crossings = 0;
    for (int32_t i = 0; i < count; i++) {
        // Edges from vertex i - 1 to vertex i, the first from the last vertex.
        const int32_t* p1 = &points[2 * (i == 0 ? count - 1 : i - 1)];
        const int32_t* p2 = &points[2 * i];
        int32_t minY = p1[1] < p2[1] ? p1[1] : p2[1];
        int32_t maxY = p1[1] < p2[1] ? p2[1] : p1[1];
        int32_t maxX = p1[0] < p2[0] ? p2[0] : p1[0];
        if (!(py > minY && py <= maxY && px <= maxX && p1[1] != p2[1])) continue;
        if (p1[0] == p2[0]) {
            crossings++;
            continue;
        }
        double xcross = (double)(py - p1[1]) * (double)(p2[0] - p1[0]) / (double)(p2[1] - p1[1])
            + p1[0];
        if (px <= (int32_t)(xcross + 0.5)) crossings++;
    }
    return (int16_t)(crossings & 1);
}

// ---- render window, cut-away pane and material palettes -------------------

HWND gRenderWindow = nullptr;
HWND gSlicePane = nullptr;
HWND gSliceThumb = nullptr;
float gCutAwayRange = 4800.0f;
uint8_t gShadowsShown = 0;

float gEyeHeight = 96.0f;
float gFlyAroundDistance = 2000.0f;
int32_t gFieldOfViewStep = 5318;

// The cut-away slider exists only with the 3D view; until then its range
// keeps its starting value.
void MeasureSceneExtent()
{
}

// Shadows are never shown before the 3D view exists, so there is no shadow
// projection to recompute.
float UpdateShadowDirection(DesignSettings*)
{
    return 0.0f;
}

void UpdateShadowDirectionIfShown(float, float, float)
{
    if (gShadowsShown && gCurrentDesign && gCurrentDesign->settings)
        UpdateShadowDirection(gCurrentDesign->settings);
}

DesignObject* gJoinOwner = nullptr;
uint16_t gJoinColour[3] = { 0, 0, 0 };

int RedrawSpaceview()
{
    if (gRenderWindow) RedrawWindow(gRenderWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return 1;
}

// The 3D windows and the cut-away pane are not built yet: their windows
// behave as plain windows.
LRESULT CALLBACK RenderWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK SpaceviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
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
