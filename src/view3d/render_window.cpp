// The render window: the "RenderClass" child of the design window into
// which the 3D view is drawn, with the program's one OpenGL context, its
// repaint, buffer swap and the start of mouse navigation.
#include "view3d/view3d.h"
#include "ui/ui.h"
#include "model/document.h"
#include "plan/plan.h"
#include "scene/scene.h"

#include <GL/gl.h>

#include <cstring>

HGLRC gRenderContext = nullptr;
uint8_t gNavigating3D = 0;
uint8_t gRightButtonRaises = 0;

namespace {

const BYTE kMinimumDepthBits = 24;
const BYTE kMinimumStencilBits = 8;
const DWORD kRequiredFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
// How long a capture waits for the drawable to take the window's new size.
const DWORD kDrawableSettleMilliseconds = 2000;

// Set once the current render window has tried to make its context.
bool gContextTried = false;

bool FormatServes(HDC dc, int format)
{
    PIXELFORMATDESCRIPTOR described = {};
    if (format <= 0
        || !DescribePixelFormat(dc, format, sizeof described, &described))
        return false;
    return (described.dwFlags & kRequiredFlags) == kRequiredFlags
           && described.iPixelType == PFD_TYPE_RGBA && described.cColorBits >= 24
           && described.cDepthBits >= kMinimumDepthBits
           && described.cStencilBits >= kMinimumStencilBits;
}

// Creates the context of the window and makes it current for the life of
// the window; the class keeps a private device context, so it stays bound.
void CreateRenderContext(HWND window)
{
    HDC dc = GetDC(window);
    if (!dc) return;
    const int format = ChooseRenderPixelFormat(dc);
    if (format == 0) ShowOpenGlError("ChoosePixelFormat failed");
    PIXELFORMATDESCRIPTOR request = RenderPixelFormatRequest();
    SetPixelFormat(dc, format, &request);
    gRenderContext = wglCreateContext(dc);
    if (!gRenderContext) ShowOpenGlError("OpenGL failed to create the rendering context");
    wglMakeCurrent(dc, gRenderContext);
    ReleaseDC(window, dc);
}

// Textures, display lists and pick names die with the context.
void DeleteRenderContext(HWND window)
{
    if (!gRenderContext || !window) return;
    HDC dc = GetDC(window);
    wglMakeCurrent(dc, nullptr);
    wglDeleteContext(gRenderContext);
    gRenderContext = nullptr;
    if (dc) ReleaseDC(window, dc);
    ForgetTextureImages();
    ForgetSceneList();
}

// Any mouse navigation leaves the elevation views; the navigation itself
// runs under the mouse capture until every button is up.
LRESULT StartNavigation()
{
    if (MouseButtonsDown() == 0) return 0;
    if (gCurrentDesign && gCurrentDesign->settings) gCurrentDesign->settings->elevationView = 0;
    gNavigating3D = 1;
    SetCapture(gRenderWindow);
    gPlanCaptured = 1;
    NavigateSpaceview();
    gPlanCaptured = 0;
    ReleaseCapture();
    gNavigating3D = 0;
    return 0;
}

}  // namespace

void ShowOpenGlError(const char* text)
{
    ShowMessageBox(TranslateText(text), TranslateText("OpenGL Error"), MB_OK);
}

PIXELFORMATDESCRIPTOR RenderPixelFormatRequest()
{
    PIXELFORMATDESCRIPTOR request = {};
    request.nSize = sizeof request;
    request.nVersion = 1;
    request.dwFlags = kRequiredFlags;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = 24;
    request.cAccumBits = 32;
    request.cDepthBits = 32;
    request.cStencilBits = 8;
    request.iLayerType = PFD_MAIN_PLANE;
    return request;
}

int ChooseRenderPixelFormat(HDC dc)
{
    if (!dc) return 0;
    PIXELFORMATDESCRIPTOR request = RenderPixelFormatRequest();
    const int chosen = ChoosePixelFormat(dc, &request);
    if (FormatServes(dc, chosen)) return chosen;
    // The stencilled holes and the shadows need the depth and stencil bits;
    // a format without them is passed over for one that has them.
    const int count = DescribePixelFormat(dc, 1, sizeof request, nullptr);
    for (int format = 1; format <= count; format++)
        if (FormatServes(dc, format)) return format;
    return chosen;
}

LRESULT CALLBACK RenderWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        BuildTerrainGrid();
        UpdateSunDirection();
        gContextTried = false;
        return 0;
    case WM_DESTROY:
        DeleteRenderContext(window);
        if (gRenderWindow == window) {
            gRenderWindow = nullptr;
            gContextTried = false;
        }
        return 0;
    case WM_PAINT: {
        if (!GetUpdateRect(window, nullptr, FALSE)) return 0;
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        if (EnsureRenderContext()) RenderSpaceviewFrame();
        EndPaint(window, &paint);
        return 0;
    }
    case WM_KEYDOWN:
        gFrameHooks.handleDesignKey(wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        ClearHoverHighlight();
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
        return StartNavigation();
    case WM_RBUTTONDOWN:
        if (MouseButtonsDown() == 0) return 0;
        gRightButtonRaises = gRightButtonRaises ? 0 : 1;
        return StartNavigation();
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

int EnsureRenderContext()
{
    if (gRenderContext) return 1;
    if (!gRenderWindow || gContextTried) return 0;
    gContextTried = true;
    CreateRenderContext(gRenderWindow);
    return gRenderContext ? 1 : 0;
}

int RedrawSpaceview()
{
    if (gRenderWindow) RedrawWindow(gRenderWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return 1;
}

void SwapSpaceview()
{
    if (!gRenderWindow || gRenderInterrupted) return;
    glFlush();
    HDC dc = GetDC(gRenderWindow);
    if (!dc) return;
    SwapBuffers(dc);
    ReleaseDC(gRenderWindow, dc);
}

bool SettleRenderDrawable()
{
    if (!gRenderWindow || !gRenderContext) return false;
    RECT client = {};
    GetClientRect(gRenderWindow, &client);
    if (client.right <= 0 || client.bottom <= 0) return false;
    HDC dc = GetDC(gRenderWindow);
    if (!dc) return false;
    // The drawable covers the client area when a pixel cleared in its far
    // corner reads back as cleared; outside the drawable nothing is kept.
    const uint8_t probe[3] = { 255, 0, 255 };
    bool fits = false;
    const DWORD start = GetTickCount();
    for (;;) {
        wglMakeCurrent(dc, gRenderContext);
        glViewport(0, 0, client.right, client.bottom);
        glDisable(GL_SCISSOR_TEST);
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
        glClearColor(probe[0] / 255.0f, probe[1] / 255.0f, probe[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
        uint8_t corner[3] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(client.right - 1, client.bottom - 1, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, corner);
        fits = memcmp(corner, probe, sizeof probe) == 0;
        if (fits || GetTickCount() - start > kDrawableSettleMilliseconds) break;
        // A swap makes OpenGL ask for the drawable's size again; the window
        // system's events are taken in meanwhile (none of the queue's
        // messages is dispatched).
        SwapBuffers(dc);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
        Sleep(5);
    }
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    ReleaseDC(gRenderWindow, dc);
    return fits;
}

void NotifyViewChanged(float, float, float)
{
}
