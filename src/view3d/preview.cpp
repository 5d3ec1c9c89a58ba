// The preview pipeline of the interactive 3D updates (navigation, the
// cut-away drag, plant growth, picking): flat shading without dithering,
// shadows or accumulation, with the static parts of the picture (camera,
// sky, ground, soil and the scene) compiled once into display lists and
// replayed until the next interaction drops them.
#include "view3d/view3d.h"
#include "ui/ui.h"
#include "model/model.h"
#include "scene/scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

// Draws the quick 3D picture used during interaction and picking. SetupPreviewView comes first: it
// drops the compiled lists and sets the field of view, viewport, aspect and clear colour that
// later steps build on. DrawPreviewFrame then clears the buffers and draws sky, camera and ground,
// DrawPreviewGroups adds object groups on top, and SwapPreview shows the result;
// RenderPreviewFrame is a shorter path that replays or compiles the scene list between setup and
// swap. List handles are shared globals in which 0 means not compiled, and a nonzero
// gSelectionPass narrows the projection to the pick point.
uint8_t gSelectionPass = 0;
// In window pixels with y counted from the top; LoadPreviewProjection turns y over for OpenGL.
float gPickPointX = 0.0f;
float gPickPointY = 0.0f;

uint32_t gCameraList = 0;
uint32_t gGroundList = 0;
uint32_t gFlatGroundList = 0;
uint32_t gSkyList = 0;
uint32_t gTerrainSidesList = 0;
float gPreviewAspect = 1.0f;

namespace {

const int16_t kModeOutlines = 2;
const int16_t kModeRamp = 4;
const int16_t kModeGlassview = 6;
// Compared for equality: only this exact speed cuts the ground open.
const int16_t kSpeedExcavations = 6;
// Speeds below this draw the sky; from here on the colour buffer is cleared to the sky colour
// instead.
const int16_t kSpeedPlainSky = 10;
const int32_t kHideMaterials = 0x10;
const int32_t kHideTopography = 0x20;
// How far the Glassview fills lie from the foreground towards the
// background colour.
const double kGlassFillShare = 0.87;

void DropList(uint32_t* list)
{
    // OpenGL never names a list 0, and zeroing the handle after deletion makes a second drop do
    // nothing.
    if (*list == 0) return;
    glDeleteLists(*list, 1);
    *list = 0;
}

bool IsGlassview(const DesignSettings* s)
{
    return s->renderMode == kModeGlassview;
}

// The client size of the render window, a height of 0 counting as 1.
void RenderClientSize(int* width, int* height)
{
    // Stays all zero without a window, giving a width of 0 and a height of 1, so the aspect
    // division in SetupPreviewView cannot divide by zero.
    RECT client = {};
    if (gRenderWindow) GetClientRect(gRenderWindow, &client);
    *width = client.right;
    *height = client.bottom > 0 ? client.bottom : 1;
}

// The perspective of the preview, narrowed to the pick point while picking.
void LoadPreviewProjection()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (gSelectionPass) {
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        // The pick matrix has to be multiplied in before the perspective, so that it enlarges a 2
        // by 2 pixel area of the finished picture. In a viewport 600 high, a pick at y = 150 from
        // the top becomes 450 from the bottom.
        gluPickMatrix(gPickPointX, viewport[3] - gPickPointY, 2.0, 2.0, viewport);
    }
    gluPerspective(gFieldOfView, gPreviewAspect, 1.0, 40000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
}

void SendColour16(const uint16_t* colour, uint8_t alpha)
{
    // Dividing by 257 maps the 16-bit range exactly onto bytes: 65535 gives 255 and 32896 gives
    // 128.
    glColor4ub((GLubyte)(colour[0] / 257), (GLubyte)(colour[1] / 257), (GLubyte)(colour[2] / 257),
               alpha);
}

uint8_t SurfaceAlpha(const DesignSettings* s)
{
    return (uint8_t)(s->spaceviewSetting & 0xFF);
}

// Glassview's ground: outlines in the foreground colour, then fills in the
// background colour behind them.
void DrawTwoPassGround(DesignSettings* s)
{
    // The mode is changed in the settings themselves for each pass. The end puts back Glassview
    // rather than a saved mode, so call this only when Glassview is on.
    s->renderMode = kModeOutlines;
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    SendColour16(s->foregroundColor, SurfaceAlpha(s));
    DrawPreviewGround();
    s->renderMode = kModeRamp;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the fills slightly away from the viewer; at equal depth they would fight with the
    // outlines already drawn.
    glPolygonOffset(1.0f, 1.0f);
    SendColour16(s->backgroundColor, SurfaceAlpha(s));
    DrawPreviewGround();
    glDisable(GL_POLYGON_OFFSET_FILL);
    s->renderMode = kModeGlassview;
}

void DrawGroundMasks()
{
    for (SurfaceGroup* mask = gGroundMasks; mask; mask = mask->next) DrawSurfaceGroup(mask, 1);
}

// The ground left open where the ground masks stand, through the stencil
// buffer: masks in front of the ground mark 200, masks behind it add 1, and
// the ground is drawn where the mark stayed at 200 or below.
void DrawExcavatedGround(DesignSettings* s)
{
    glEnable(GL_DEPTH_TEST);
    // This pass is for depth alone: the masks are next tested against the ground without anything
    // showing on screen.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    DrawPreviewGround();

    glEnable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_ALWAYS, 200, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    DrawGroundMasks();

    // The masks wrote depth too, so the ground is laid down afresh for the second test, with the
    // stencil test off to leave the marks alone.
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_STENCIL_TEST);
    DrawPreviewGround();
    glEnable(GL_STENCIL_TEST);

    // Now only masks at or behind the ground pass. A pixel with a mask on both sides reaches 201,
    // one with a front mask alone stays at 200, and one with only a back mask holds a small count.
    glDepthFunc(GL_GEQUAL);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    DrawGroundMasks();

    glDepthFunc(GL_LESS);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The depth left by the ground would reject the visible ground under GL_LESS, since equal
    // depths fail.
    glClear(GL_DEPTH_BUFFER_BIT);
    // The sides are drawn with the stencil test off, so the openings do not cut them.
    if (!IsGlassview(s)) {
        glDisable(GL_STENCIL_TEST);
        DrawPreviewTerrainSides();
        glEnable(GL_STENCIL_TEST);
    }

    // OpenGL compares the reference with the stored value, so this passes where 200 >= stencil: 0,
    // 1 and 200 draw the ground, 201 leaves the hole.
    glStencilFunc(GL_GEQUAL, 200, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glShadeModel(GL_FLAT);
    glDisable(GL_DITHER);
    if (IsGlassview(s)) DrawTwoPassGround(s);
    else DrawPreviewGround();
    glClear(GL_STENCIL_BUFFER_BIT);
    glDisable(GL_STENCIL_TEST);
}

}  // namespace

// The compiled list holds fixed matrices, so it must be dropped whenever the field of view, the
// aspect, the pick point or the elevation view changes.
void DropCameraList()
{
    DropList(&gCameraList);
}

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

void DropTerrainSidesList()
{
    DropList(&gTerrainSidesList);
}

void SetupPreviewView()
{
    DesignSettings* s = CurrentDesignSettings();
    if (!gRenderWindow || !s) return;
    gFieldOfView = s->cameraMode == 2 ? gFlyAroundFieldOfView : gWalkFieldOfView;
    DropSceneList();
    DropCameraList();
    DropSkyList();
    DropGroundList();
    DropFlatGroundList();
    DropTerrainSidesList();

    int width, height;
    RenderClientSize(&width, &height);
    glViewport(0, 0, width, height);
    gPreviewAspect = (float)width / (float)height;

    const uint16_t black[3] = { 0, 0, 0 };
    const uint16_t* clear = black;
    // Glassview and elevations take the background colour even when the sky would be hidden as
    // well. Black remains for the case where DrawPreviewSky covers the picture.
    if (IsGlassview(s) || s->elevationView != 0) clear = s->backgroundColor;
    else if (s->textureMode > 9 || (s->categoryFilter & kHideMaterials)) clear = SkyColour(s);
    glClearColor(clear[0] / 65535.0f, clear[1] / 65535.0f, clear[2] / 65535.0f, 1.0f);

    glShadeModel(GL_FLAT);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    LoadPreviewProjection();
    BuildGroundMasks();
}

void DrawPreviewFrame(DesignSettings* s)
{
    if (!s) return;
    const bool glass = IsGlassview(s);
    const bool elevation = s->elevationView != 0;
    const bool materialsHidden = (s->categoryFilter & kHideMaterials) != 0;
    const bool topographyShown = !(s->categoryFilter & kHideTopography);

    // The colour buffer is cleared just in those cases where no sky is drawn over it; otherwise
    // the sky replaces the old picture.
    if (s->textureMode > 9 || glass || elevation || materialsHidden)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    else
        glClear(GL_DEPTH_BUFFER_BIT);
    glClear(GL_STENCIL_BUFFER_BIT);
    gNextStencilValue = 2;
    if (s->textureMode < kSpeedPlainSky && !glass && !gSelectionPass && !elevation
        && !materialsHidden)
        DrawPreviewSky();

    if (elevation) {
        int width, height;
        RenderClientSize(&width, &height);
        glViewport(0, 0, width, height);
    }
    if (gCameraList != 0) {
        glCallList(gCameraList);
    } else {
        // If no list can be had the handle stays 0, the camera commands run directly and the next
        // frame tries again. GL_COMPILE_AND_EXECUTE lets the first frame use the camera while
        // recording it.
        gCameraList = glGenLists(1);
        if (gCameraList != 0) glNewList(gCameraList, GL_COMPILE_AND_EXECUTE);
        if (elevation) LoadElevationCamera(s, gFieldOfView, gPreviewAspect, 0.0, 0.0);
        else LoadPreviewProjection();
        if (gCameraList != 0) glEndList();
    }
    glMatrixMode(GL_MODELVIEW);
    // Kept out of the list so that the viewer can move without a new compile; it builds on the
    // identity matrix that LoadPreviewProjection leaves.
    if (!elevation) ApplySpaceviewCamera(s);
    if (gSelectionPass) glLoadName(1);

    MeasureSceneExtent();
    ComputeCutAwayPlane();
    const GLdouble plane[4] = { gCutAwayPlane[0], gCutAwayPlane[1], gCutAwayPlane[2],
                                gCutAwayPlane[3] };
    // OpenGL transforms the plane by the modelview matrix in force at this call, so the camera
    // must already be applied. The plane is only defined here; DrawPreviewGroups switches it on.
    glClipPlane(GL_CLIP_PLANE0, plane);

    if (s->glassviewOn) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (s->textureMode == kSpeedExcavations && !gSelectionPass && topographyShown) {
        DrawExcavatedGround(s);
    } else if (!elevation) {
        if (glass) {
            DrawTwoPassGround(s);
        } else {
            DrawPreviewTerrainSides();
            DrawPreviewGround();
        }
    }
    if (s->glassviewOn) glDisable(GL_BLEND);
}

void DrawPreviewGroups(SurfaceGroup* list)
{
    DesignSettings* s = CurrentDesignSettings();
    if (!s) return;
    if (s->cutAwayDepth != 0) glEnable(GL_CLIP_PLANE0);
    glEnable(GL_DEPTH_TEST);
    if (s->glassviewOn) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (IsGlassview(s)) {
        const uint8_t alpha = SurfaceAlpha(s);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        SendColour16(s->foregroundColor, alpha);
        DrawScenePreview(list);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 1.0f);
        uint16_t fill[3];
        for (int k = 0; k < 3; k++) {
            const double fg = s->foregroundColor[k], bg = s->backgroundColor[k];
            // Each channel moves 87 percent of the way to the background: from 0 towards 65535 it
            // gives 57015, with the fraction cut off.
            fill[k] = (uint16_t)(fg + (bg - fg) * kGlassFillShare);
        }
        SendColour16(fill, alpha);
        DrawScenePreview(list);
        glDisable(GL_POLYGON_OFFSET_FILL);
    } else {
        DrawScenePreview(list);
    }
    if (s->glassviewOn) glDisable(GL_BLEND);
    // Switched off whether or not it was enabled above, so the cut never reaches what is drawn
    // next.
    glDisable(GL_CLIP_PLANE0);
}

void SwapPreview()
{
    if (!gRenderWindow) return;
    glFlush();
    HDC dc = GetDC(gRenderWindow);
    if (!dc) return;
    SwapBuffers(dc);
    ReleaseDC(gRenderWindow, dc);
}

void DrawPreviewGroupList(SurfaceGroup* list)
{
    for (SurfaceGroup* g = list; g; g = g->next) {
        if (g->drawClass == kDrawPlantBillboard || g->drawClass == kDrawPhotoPlantBillboard)
            DrawPreviewBillboard(g);
        else
            DrawPreviewSurface(g, 0);
    }
}

void RenderPreviewFrame()
{
    DesignSettings* s = CurrentDesignSettings();
    if (!s) return;
    // Written back into the settings, so the 8 stays in force after this frame.
    if (s->renderPasses == 0) s->renderPasses = 8;
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_APPSTARTING));
    gStatusBarHooks.clearStatusBar();
    gRendering3D = 1;
    SetupPreviewView();
    if (gSceneList != 0) {
        glCallList(gSceneList);
    } else if (gScene3D) {
        // As with the camera list, a failed glGenLists still draws the scene, only without keeping
        // it. With no scene at all, the swap below still takes place.
        gSceneList = glGenLists(1);
        if (gSceneList != 0) glNewList(gSceneList, GL_COMPILE_AND_EXECUTE);
        DrawPreviewGroupList(gScene3D);
        if (gSceneList != 0) glEndList();
    }
    SwapPreview();
    gRendering3D = 0;
    gStatusBarHooks.resetStatusBar();
    // The default hint is drawn again even when it was the last one shown.
    gStatusHelpId = 0;
    ShowStatusHelpText(-1);
    SetCursor(previous);
}
