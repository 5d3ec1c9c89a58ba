// The windows a picture of the 3D view is captured with, for tests of the
// code that asks for one (layout box commands, the Spaceview window): a
// real render window ("RenderClass", with its OpenGL context) in a parent
// of its own, and small stand-ins for the frame, the Spaceview and the plan
// windows and a program folder where the test has none. Everything it
// replaced comes back when it goes out of scope.
#ifndef SHEET_TESTS_SUPPORT_CAPTURE_WINDOWS_H
#define SHEET_TESTS_SUPPORT_CAPTURE_WINDOWS_H

#include "support/gui.h"
#include "app/app.h"
#include "view3d/view3d.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace testing_support {

class CaptureWindows {
public:
    explicit CaptureWindows(int width = 64, int height = 48)
    {
        HINSTANCE instance = GetModuleHandleA(nullptr);
        WNDCLASSA known = {};
        if (!GetClassInfoA(instance, "RenderClass", &known)) {
            UnregisterProgramClasses();
            registered_ = RegisterWindowClasses(instance) != 0;
        }
        saved_[0] = gRenderWindow;
        saved_[1] = gFrameWindow;
        saved_[2] = gSpaceviewWindow;
        saved_[3] = gPlanWindow;
        savedDirectory_ = gAppDirectory;
        parent_ = StandIn(WS_VISIBLE, width, height);
        gRenderWindow = CreateWindowExA(0, "RenderClass", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                        0, 0, width, height, parent_, nullptr, instance, nullptr);
        // The context is made on first need; the code under test finds it.
        EnsureRenderContext();
        for (HWND* global : { &gFrameWindow, &gSpaceviewWindow, &gPlanWindow })
            if (!*global) *global = standIns_[count_++] = StandIn(0, 10, 10);
        if (!gAppDirectory || !gAppDirectory[0]) {
            char folder[MAX_PATH] = "";
            GetCurrentDirectoryA(sizeof folder, folder);
            gAppDirectory = ownDirectory_ = _strdup(folder);
        }
        Pump();
    }

    ~CaptureWindows()
    {
        for (int i = 0; i < count_; i++) DestroyWindow(standIns_[i]);
        if (parent_) DestroyWindow(parent_);
        gRenderWindow = saved_[0];
        gFrameWindow = saved_[1];
        gSpaceviewWindow = saved_[2];
        gPlanWindow = saved_[3];
        gAppDirectory = savedDirectory_;
        free(ownDirectory_);
        if (registered_) UnregisterProgramClasses();
    }

    CaptureWindows(const CaptureWindows&) = delete;
    CaptureWindows& operator=(const CaptureWindows&) = delete;

    // The render window and its OpenGL context were made.
    bool ok() const { return gRenderWindow && gRenderContext; }

private:
    static HWND StandIn(DWORD style, int width, int height)
    {
        return CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | style, 0, 0, width,
                               height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    }

    bool registered_ = false;
    HWND saved_[4] = {};
    HWND parent_ = nullptr;
    HWND standIns_[3] = {};
    int count_ = 0;
    char* savedDirectory_ = nullptr;
    char* ownDirectory_ = nullptr;
};

}  // namespace testing_support

#endif
