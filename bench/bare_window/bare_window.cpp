// The baseline of the start benchmark: the least a Win32 program does to
// show a window. One registered class, one shown window, a plain message
// loop; WM_CLOSE ends it. Built a second time with BARE_WINDOW_TRACED, it
// prints the performance counter at the end of each step, as the traced
// Sheetwright does, so that the benchmark shows where a bare start's time
// goes too.
#include <windows.h>

#ifdef BARE_WINDOW_TRACED
#include <cstdio>
#endif

namespace {

void MarkStep(const char* step)
{
#ifdef BARE_WINDOW_TRACED
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    printf("%lld %s\n", (long long)now.QuadPart, step);
    fflush(stdout);
#else
    (void)step;
#endif
}

LRESULT CALLBACK BareWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    MarkStep("entry");
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = BareWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    windowClass.lpszClassName = "BareWindowClass";
    if (!RegisterClassA(&windowClass)) return 1;
    MarkStep("window class");
    HWND window = CreateWindowA("BareWindowClass", "Bare window", WS_OVERLAPPEDWINDOW,
                                CW_USEDEFAULT, CW_USEDEFAULT, 640, 480, nullptr, nullptr,
                                instance, nullptr);
    if (!window) return 1;
    MarkStep("window");
    ShowWindow(window, show);
    MarkStep("shown");
    UpdateWindow(window);
    MarkStep("painted");
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return (int)message.wParam;
}
