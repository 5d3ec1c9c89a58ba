// A real frame window ("FrameClass") with its children in a program folder
// of its own, message boxes answered from a second thread, and a top-level
// window that records the registered messages broadcast to it: the setting
// of the frame and command tests.
#ifndef SHEET_TESTS_APP_FRAME_FIXTURE_H
#define SHEET_TESTS_APP_FRAME_FIXTURE_H

#include "app/app.h"
#include "app/commands.h"
#include "files/files.h"
#include "layout/layout.h"
#include "model/model.h"
#include "model/records.h"
#include "panes/panes.h"
#include "support/testing.h"
#include "view3d/view3d.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace frame_testing {

inline HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

// Dispatches everything queued, a posted quit message included.
inline void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Pumps until `done` holds or the time is up (broadcasts take a moment).
inline bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds = 3000)
{
    DWORD start = GetTickCount();
    for (;;) {
        Pump();
        if (done()) return true;
        if (GetTickCount() - start > milliseconds) return false;
        Sleep(10);
    }
}

// True when a quit message was posted to this thread; takes it away.
inline bool TakeQuitMessage()
{
    MSG msg;
    return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

struct ShownBox {
    std::string caption;
    std::string text;
};

// Answers every message box of this process with one button while it
// lives, and records what each box said.
class BoxAnswerer {
public:
    explicit BoxAnswerer(int answer) : answer_(answer)
    {
        thread_ = std::thread([this] { Run(); });
    }
    ~BoxAnswerer()
    {
        stop_ = true;
        thread_.join();
    }
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    std::vector<ShownBox> Boxes()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return boxes_;
    }

private:
    static BOOL CALLBACK FindBox(HWND window, LPARAM found)
    {
        char className[16] = "";
        GetClassNameA(window, className, sizeof className);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (strcmp(className, "#32770") != 0 || process != GetCurrentProcessId()
            || !IsWindowVisible(window))
            return TRUE;
        *(HWND*)found = window;
        return FALSE;
    }

    void Run()
    {
        HWND last = nullptr;
        while (!stop_) {
            if (last && !IsWindow(last)) last = nullptr;
            HWND box = nullptr;
            EnumWindows(FindBox, (LPARAM)&box);
            if (box && box != last) {
                ShownBox shown;
                char text[2048] = "";
                GetWindowTextA(box, text, sizeof text);
                shown.caption = text;
                text[0] = '\0';
                GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
                shown.text = text;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    boxes_.push_back(shown);
                }
                last = box;
                PostMessageA(box, WM_COMMAND, (WPARAM)answer_, 0);
            }
            Sleep(5);
        }
    }

    int answer_;
    std::thread thread_;
    std::atomic<bool> stop_{ false };
    std::mutex mutex_;
    std::vector<ShownBox> boxes_;
};

// A hidden top-level window that records the registered messages it is
// told to listen for.
class MessageListener {
public:
    MessageListener()
    {
        WNDCLASSA listenerClass = {};
        listenerClass.lpfnWndProc = Proc;
        listenerClass.hInstance = Instance();
        listenerClass.lpszClassName = "FrameTestListener";
        RegisterClassA(&listenerClass);
        window_ = CreateWindowExA(0, "FrameTestListener", "listener", WS_OVERLAPPED, 0, 0, 10,
                                  10, nullptr, nullptr, Instance(), nullptr);
        SetWindowLongPtrA(window_, GWLP_USERDATA, (LONG_PTR)this);
    }
    ~MessageListener()
    {
        DestroyWindow(window_);
        UnregisterClassA("FrameTestListener", Instance());
    }
    void Listen(UINT message) { listened_.push_back(message); }
    const std::vector<UINT>& Received() const { return received_; }
    bool Got(UINT message) const
    {
        for (UINT m : received_)
            if (m == message) return true;
        return false;
    }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = (MessageListener*)GetWindowLongPtrA(window, GWLP_USERDATA);
        if (self && message >= 0xC000)
            for (UINT m : self->listened_)
                if (m == message) self->received_.push_back(message);
        return DefWindowProcA(window, message, wParam, lParam);
    }

    HWND window_ = nullptr;
    std::vector<UINT> listened_;
    std::vector<UINT> received_;
};

inline const char* const kProgramClasses[24] = {
    "FrameClass", "DocumentClass", "MainClass", "ToolbarClass", "SymbarClass", "SymEntryClass",
    "MiscClass", "ToolClass", "ToolPaneClass", "SnapPaneClass", "ReadoutPaneClass",
    "PatternPaneClass", "ToolTabClass", "RenderClass", "SpaceviewClass", "StatusBarClass",
    "PopListClass", "PopEntryClass", "PlugInListClass", "PlugInEntryClass", "ElevationPaneClass",
    "ElevationArrowClass", "SlicePaneClass", "SliceTrackClass",
};

inline void UnregisterProgramClasses()
{
    for (const char* name : kProgramClasses) {
        WNDCLASSEXA info = {};
        info.cbSize = sizeof(info);
        if (!GetClassInfoExA(Instance(), name, &info)) continue;
        UnregisterClassA(name, Instance());
        if (info.hbrBackground) DeleteObject(info.hbrBackground);
    }
}

inline std::string Format(const char* prefix, long number)
{
    char text[128];
    snprintf(text, sizeof text, "%s%ld", prefix, number);
    return text;
}

// The frame of a program whose folder is a fresh temporary folder with the
// plug-in folder and its "Data" and "Templates" folders.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedAppDirectory_ = gAppDirectory;
        gAppDirectory = strdup(dir_.path().c_str());
        memcpy(savedExchangePath_, gExchangeFilePath, sizeof savedExchangePath_);
        savedUndo_ = gUndoHistory;
        for (const char* folder : { "\\Plugins", "\\Plugins\\Sheetwright",
                                    "\\Plugins\\Sheetwright\\Data",
                                    "\\Plugins\\Sheetwright\\Templates" })
            CreateDirectoryA((dir_.path() + folder).c_str(), nullptr);

        UnregisterProgramClasses();
        ASSERT_EQ(1, RegisterWindowClasses(Instance()));
        CreateFrame();
        ASSERT_NE(nullptr, frame_);
        ASSERT_NE(nullptr, gMdiClient);
    }

    void TearDown() override
    {
        DestroyFrame();
        UnregisterProgramClasses();
        free(gAppDirectory);
        gAppDirectory = savedAppDirectory_;
        memcpy(gExchangeFilePath, savedExchangePath_, sizeof savedExchangePath_);
        gUndoHistory = savedUndo_;
        gCurrentDesign = nullptr;
        gPlanWindow = nullptr;
        gRenderWindow = nullptr;
        gLibraryMode = 0;
        gLibraryCommand = 0;
        gCurrentToolGroup = 1;
        gLibraryCaptionPressed = 0;
        gPaperSizeKnown = 0;
        gEstimatorOpen = 0;
        gFormcraftRunning = 0;
        gCabcraftRunning = 0;
        gObjectOutForEditing = nullptr;
        gCabinetOutForEditing = nullptr;
        gTemplateMode = 0;
        gFileWriteOpen = 0;
    }

    // A frame as the program makes it; the host messages take a number of
    // this run, so that no other program's broadcast is taken for ours.
    void CreateFrame()
    {
        frame_ = CreateWindowExA(0, "FrameClass", "Talvo! Sheetwright",
                                 WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                                 1000, 700, nullptr, nullptr, Instance(), nullptr);
        gFrameWindow = frame_;
        if (!frame_) return;
        ShowWindow(frame_, SW_SHOW);
        UpdateWindow(frame_);
        RegisterHandOverMessages(ExchangeNumber());
    }

    void DestroyFrame()
    {
        if (frame_ && IsWindow(frame_)) {
            if (gCurrentDesign && gCurrentDesign->settings) gCurrentDesign->settings->modified = 0;
            DestroyWindow(frame_);
        }
        Pump();
        TakeQuitMessage();
        frame_ = nullptr;
        gFrameWindow = nullptr;
    }

    // Command 2: a new design window, which becomes the current design.
    HWND OpenDesign()
    {
        SendMessageA(frame_, WM_COMMAND, kCmdNewDesign, 0);
        Pump();
        return (HWND)SendMessageA(gMdiClient, WM_MDIGETACTIVE, 0, 0);
    }

    int DesignWindowCount() const
    {
        int count = 0;
        for (HWND child = GetWindow(gMdiClient, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT))
            count++;
        return count;
    }

    std::string Path(const char* relative) const { return dir_.path() + relative; }

    // "Rescue" of section "State" in the plug-in folder's preferences file;
    // 99 when there is none.
    int RescueState() const
    {
        return (int)GetPrivateProfileIntA("State", "Rescue", 99,
                                          Path("\\Plugins\\Sheetwright\\T!PREFS.INI").c_str());
    }

    static int32_t ExchangeNumber()
    {
        return 700000 + (int32_t)(GetCurrentProcessId() % 100000);
    }

    testing_support::TempDir dir_;
    HWND frame_ = nullptr;

private:
    char* savedAppDirectory_ = nullptr;
    char savedExchangePath_[kExchangePathSize] = "";
    UndoHistory savedUndo_ = {};
};

}  // namespace frame_testing

#endif
