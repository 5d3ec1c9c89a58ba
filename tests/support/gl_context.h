// A hidden window with a current OpenGL context, for tests of code that
// needs one (display lists, matrices); released when it goes out of scope.
#ifndef SHEET_TESTS_GL_CONTEXT_H
#define SHEET_TESTS_GL_CONTEXT_H

#include <windows.h>
#include <GL/gl.h>

namespace testing_support {

// The constructor goes from window to device context to pixel format to rendering context and
// stops at the first step that fails, so a null rc means there is no context for GL calls. The
// destructor undoes the steps that succeeded, in reverse order. A context is current on one thread
// only, so the object must be made, used and destroyed on the same thread.
struct GlContext {
    HWND wnd = nullptr;
    HDC dc = nullptr;
    HGLRC rc = nullptr;
    GlContext()
    {
        WNDCLASSA wc{};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TestGlContext";
        // Fails for a second instance, whose window then uses the class already registered.
        RegisterClassA(&wc);
        wnd = CreateWindowA("TestGlContext", "gl", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64,
                            nullptr, nullptr, wc.hInstance, nullptr);
        if (!wnd) return;
        dc = GetDC(wnd);
        PIXELFORMATDESCRIPTOR pfd{};
        pfd.nSize = sizeof pfd;
        pfd.nVersion = 1;
        pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        pfd.iPixelType = PFD_TYPE_RGBA;
        pfd.cColorBits = 24;
        pfd.cDepthBits = 16;
        int pf = ChoosePixelFormat(dc, &pfd);
        if (!pf || !SetPixelFormat(dc, pf, &pfd)) return;
        rc = wglCreateContext(dc);
        if (rc) wglMakeCurrent(dc, rc);
    }
    ~GlContext()
    {
        if (rc) {
            wglMakeCurrent(nullptr, nullptr);
            wglDeleteContext(rc);
        }
        if (dc) ReleaseDC(wnd, dc);
        if (wnd) DestroyWindow(wnd);
    }
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;
};

}  // namespace testing_support

#endif
