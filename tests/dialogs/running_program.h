// The real Sheetwright started by a stand-in host on the sample house, for
// the dialogs' end-to-end suites: the program's frame and plan window, the
// plan box's frame as the plan window shows it, keys for the frame, the
// menu bar by its mnemonics and File > Exit keeping the sheet for the host.
#ifndef SHEET_TESTS_DIALOGS_RUNNING_PROGRAM_H
#define SHEET_TESTS_DIALOGS_RUNNING_PROGRAM_H

#include "support/gui.h"
#include "support/injected_input.h"
#include "support/screen_image.h"
#include "support/stand_in_host.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

namespace dialog_testing {

const DWORD kProgramStartTimeout = 60000;
const DWORD kProgramPaintTimeout = 30000;

class RunningProgramTest : public ::testing::Test {
protected:
    // The program on the sample house, its plan box drawn.
    void Start()
    {
        ASSERT_FALSE(root_.path().empty());
        host_.reset(new testing_support::StandInHost(root_.path()));
        ASSERT_TRUE(host_->WriteExchangeFile(options_));
        ASSERT_TRUE(host_->Start(testing_support::ProgramPath("Sheetwright.exe")));
        ASSERT_TRUE(host_->WaitFor(testing_support::HostMessageKind::kOpen, kProgramStartTimeout))
            << "no open message";
        frame_ = host_->FindProgramWindow("FrameClass");
        ASSERT_NE(nullptr, frame_);
        plan_ = host_->FindProgramChild("MainClass");
        ASSERT_NE(nullptr, plan_);
        ASSERT_TRUE(testing_support::PumpUntil(
            [&] {
                testing_support::ScreenImage image;
                return image.Capture(plan_) && testing_support::FindBlackFrame(image, &planBox_)
                    && planBox_.right - planBox_.left > 60;
            },
            kProgramPaintTimeout))
            << "no plan box on the sheet";
    }

    static sample_exchange::Options SampleOptions()
    {
        sample_exchange::Options options;
        options.version = 9000;
        return options;
    }

    void TearDown() override
    {
        if (!host_) return;
        host_->RequestClose();
        host_->WaitForEnd(30000);
    }

    // Keys for the program's frame: the cursor in it first (the modifier
    // keys follow the window under the pointer).
    testing_support::InputScript Keys()
    {
        testing_support::InputScript keys;
        keys.SetKeysProcess(host_->processId());
        keys.SetFocusWindow(frame_);
        RECT r;
        GetWindowRect(frame_, &r);
        keys.MoveToScreen((r.left + r.right) / 2, r.top + 60);
        return keys;
    }

    // A menu of the menu bar and one of its items, by their mnemonics.
    void ChooseFromMenuBar(char menu, char item)
    {
        testing_support::InputScript keys = Keys();
        keys.KeyDown(VK_MENU).Key(menu).KeyUp(VK_MENU).Key(item);
        ASSERT_TRUE(keys.Run()) << keys.failure();
    }

    // File > Exit, keeping the sheet for the host, and the sheet as the
    // host reads it back.
    sample_exchange::WriteBack ExitKeepingTheSheet()
    {
        testing_support::BoxAnswerer keep(IDYES, "Talvo! Sheetwright", host_->processId());
        ChooseFromMenuBar('F', 'X');
        EXPECT_TRUE(host_->WaitForEnd(30000)) << "Sheetwright did not end after Exit";
        const sample_exchange::WriteBack back = host_->ReadWriteBack();
        EXPECT_TRUE(back.complete);
        host_.reset();
        return back;
    }

    // The plan window's point of a page point, by the plan box's frame.
    POINT At(float x, float z) const
    {
        const float* plan = sample_exchange::kPlanBoxRect;   // top, left, bottom, right
        const float scale = (planBox_.right - planBox_.left) / (plan[3] - plan[1]);
        return POINT{ planBox_.left + (LONG)((x - plan[1]) * scale),
                      planBox_.top + (LONG)((z - plan[0]) * scale) };
    }

    // The sample the host hands over; a suite may add to it before Start.
    sample_exchange::Options options_ = SampleOptions();
    testing_support::TempDir root_;
    std::unique_ptr<testing_support::StandInHost> host_;
    HWND frame_ = nullptr;
    HWND plan_ = nullptr;
    RECT planBox_ = {};
};

// The first object of a kind on the sheet the host read back.
inline const sample_exchange::WriteBack::SheetObject* FindSheetObject(
    const sample_exchange::WriteBack& back, int16_t kind)
{
    for (const sample_exchange::WriteBack::SheetObject& o : back.objects)
        if (o.kind == kind) return &o;
    return nullptr;
}

}  // namespace dialog_testing

#endif
