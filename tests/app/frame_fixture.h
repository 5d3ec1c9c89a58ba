// A real frame window ("FrameClass") with its children in a program folder
// of its own, message boxes answered from a second thread, and a top-level
// window that records the registered messages broadcast to it: the setting
// of the frame and command tests.
#ifndef SHEET_TESTS_APP_FRAME_FIXTURE_H
#define SHEET_TESTS_APP_FRAME_FIXTURE_H

#include "app/app.h"
#include "ui/commands.h"
#include "files/files.h"
#include "layout/layout.h"
#include "model/model.h"
#include "model/records.h"
#include "panes/panes.h"
#include "support/gui.h"
#include "support/testing.h"
#include "view3d/view3d.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace frame_testing {

inline HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

using testing_support::BoxAnswerer;
using testing_support::MessageListener;
using testing_support::Pump;
using testing_support::PumpUntil;
using testing_support::ShownBox;
using testing_support::TakeQuitMessage;
using testing_support::UnregisterProgramClasses;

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
        // A host handed a design over unless a test says otherwise.
        savedExchangeVersion_ = gExchangeVersion;
        gExchangeVersion = 10000;
        // Reading an exchange file points the placeholder pictures into the
        // test's folder, which goes with the test.
        for (int i = 0; i < 4; i++) memcpy(savedPictures_[i], Placeholder(i), kPrivatePicturePathSize);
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
        gExchangeVersion = savedExchangeVersion_;
        for (int i = 0; i < 4; i++) memcpy(Placeholder(i), savedPictures_[i], kPrivatePicturePathSize);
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

    // The placeholder picture paths: 3D image, then the plan, 3D image and
    // bitmap thumbnails.
    static char* Placeholder(int i)
    {
        char* paths[4] = { gPrivate3DPicturePath, gPrivatePlanPicturePath,
                           gPrivateImagePicturePath, gPrivateBitmapPicturePath };
        return paths[i];
    }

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
    int32_t savedExchangeVersion_ = 0;
    char savedPictures_[4][kPrivatePicturePathSize] = {};
};

}  // namespace frame_testing

#endif
