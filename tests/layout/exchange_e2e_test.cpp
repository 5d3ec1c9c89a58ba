// The hand-over with the host, end to end: the real Sheetwright started by a
// stand-in host on the sample house, the host's messages, its request to
// close, and the sheet written back when the user keeps a change.
#include "support/gui.h"
#include "support/stand_in_host.h"
#include "support/started_program.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

using sample_exchange::WriteBack;
using testing_support::BoxAnswerer;
using testing_support::HostMessageKind;
using testing_support::StandInHost;
using testing_support::TempDir;

// A cold Wine on a busy machine may take a while to start a program.
const DWORD kStartTimeout = 60000;
const DWORD kEndTimeout = 30000;
const char kCaption[] = "Talvo! Sheetwright";

// The commands the test gives through the frame's menu.
enum : WPARAM { kExit = 1, kSelectAll = 5003, kClear = 5199 };

std::string Describe(const std::vector<testing_support::ShownBox>& boxes)
{
    std::string text;
    for (const auto& b : boxes) text += "[" + b.caption + ": " + b.text + "] ";
    return text;
}

class ExchangeEndToEnd : public ::testing::Test {
protected:
    void StartOnSample()
    {
        ASSERT_FALSE(root_.path().empty());
        sample_exchange::Options options;
        options.version = 9000;
        ASSERT_TRUE(host_.WriteExchangeFile(options));
        ASSERT_TRUE(host_.Start(testing_support::ProgramPath("Sheetwright.exe")));
        ASSERT_TRUE(host_.WaitFor(HostMessageKind::kOpen, kStartTimeout)) << "no open message";
        frame_ = host_.FindProgramWindow("FrameClass");
        ASSERT_NE(frame_, nullptr);
    }

    // Everything selected and cleared, then Exit with "Update Current
    // Design?" answered Yes: the program writes the sheet back and ends.
    void ClearAndKeepIt(std::vector<testing_support::ShownBox>* boxes)
    {
        BoxAnswerer answerer(IDYES, kCaption, host_.processId());
        PostMessageA(frame_, WM_COMMAND, kSelectAll, 0);
        PostMessageA(frame_, WM_COMMAND, kClear, 0);
        PostMessageA(frame_, WM_COMMAND, kExit, 0);
        ASSERT_TRUE(host_.WaitForEnd(kEndTimeout)) << "Sheetwright did not end after Exit";
        *boxes = answerer.Boxes();
    }

    TempDir root_;
    StandInHost host_{ root_.path() };
    HWND frame_ = nullptr;
};

// The host asks the program to close: it ends without asking anything and
// tells the host that nothing was handed back; the host's file is as the
// host wrote it.
TEST_F(ExchangeEndToEnd, HostRequestCloseEndsWithNoUpdate)
{
    ASSERT_NO_FATAL_FAILURE(StartOnSample());
    BoxAnswerer answerer(IDNO, nullptr, host_.processId());
    host_.RequestClose();
    ASSERT_TRUE(host_.WaitForEnd(kEndTimeout)) << "Sheetwright did not end on the host's request";
    EXPECT_EQ(host_.ExitCode(), 0u);
    EXPECT_TRUE(host_.WaitFor(HostMessageKind::kClosingNoUpdate));
    ASSERT_TRUE(host_.Settle());
    EXPECT_EQ(host_.Count(HostMessageKind::kClosingNoUpdate), 1);
    EXPECT_EQ(host_.Count(HostMessageKind::kClosingUpdate), 0);
    EXPECT_EQ(host_.Count(HostMessageKind::kOpen), 1);
    EXPECT_EQ(answerer.Count(), 0u) << Describe(answerer.Boxes());
    EXPECT_EQ(host_.ExchangeFileBytes(), host_.written());
}

// A change kept with Yes: the program tells the host of an update, and the
// host reads back the sheet as it was left: the title and the line cleared
// away, the page values of the host's file, and its plan box (unless the
// Clear took the box too).
TEST_F(ExchangeEndToEnd, ChangeKeptWithYesIsWrittenBack)
{
    ASSERT_NO_FATAL_FAILURE(StartOnSample());
    std::vector<testing_support::ShownBox> boxes;
    ASSERT_NO_FATAL_FAILURE(ClearAndKeepIt(&boxes));
    EXPECT_EQ(host_.ExitCode(), 0u);
    ASSERT_EQ(boxes.size(), 1u) << Describe(boxes);
    EXPECT_EQ(boxes[0].text, "Update Current Design?");
    EXPECT_TRUE(host_.WaitFor(HostMessageKind::kClosingUpdate));
    ASSERT_TRUE(host_.Settle());
    EXPECT_EQ(host_.Count(HostMessageKind::kClosingNoUpdate), 0);

    WriteBack back = host_.ReadWriteBack();
    ASSERT_TRUE(back.complete);
    testing_support::ExpectSampleWriteBackHead(back, 9000);
    EXPECT_TRUE(back.objects.empty());
    ASSERT_LE(back.boxes.size(), 1u);
    for (const WriteBack::Box& box : back.boxes) {
        EXPECT_EQ(box.kind, 10);
        for (int i = 0; i < 4; i++) EXPECT_EQ(box.rect[i], sample_exchange::kPlanBoxRect[i]);
    }
}

// Started again on the file it wrote back, the program tells the user that
// the file is its own write-back for the host (not a damaged hand-over),
// shows an empty sheet and ends when asked, leaving the file as it was.
TEST_F(ExchangeEndToEnd, StartedOnItsOwnWriteBackItSaysWhatTheFileIs)
{
    ASSERT_NO_FATAL_FAILURE(StartOnSample());
    std::vector<testing_support::ShownBox> boxes;
    ASSERT_NO_FATAL_FAILURE(ClearAndKeepIt(&boxes));
    ASSERT_TRUE(host_.WaitFor(HostMessageKind::kClosingUpdate));
    const std::vector<uint8_t> writtenBack = host_.ExchangeFileBytes();
    ASSERT_TRUE(host_.ReadWriteBack().complete);

    testing_support::StartedProgram again;
    ASSERT_TRUE(again.Start(testing_support::ProgramPath("Sheetwright.exe"),
                            "\"" + host_.exchangePath() + "\"", root_.path()));
    again.AnswerBoxes(IDOK);
    ASSERT_TRUE(again.Answerer().WaitForBoxes(1, kStartTimeout)) << "no message";
    boxes = again.Answerer().Boxes();
    ASSERT_EQ(boxes.size(), 1u) << Describe(boxes);
    EXPECT_EQ(boxes[0].caption, kCaption);
    EXPECT_NE(boxes[0].text.find("wrote back for Talvo! Domicad"), std::string::npos)
        << boxes[0].text;
    // Exit is asked for once the box is gone: the box keeps the frame
    // disabled while it is up, and a user cannot pick Exit then.
    HWND frame = nullptr;
    ASSERT_TRUE(testing_support::PumpUntil(
        [&] { return (frame = again.Find("FrameClass")) && IsWindowEnabled(frame); },
        kStartTimeout))
        << "the frame was not shown or stayed disabled";
    PostMessageA(frame, WM_COMMAND, kExit, 0);
    // A box that Exit brought up (answered with OK, which such a question
    // may not take) would keep the program running: say which.
    ASSERT_TRUE(again.WaitForEnd(kEndTimeout))
        << "still running after Exit; boxes: " << Describe(again.Answerer().Boxes());
    EXPECT_EQ(again.Answerer().Count(), 1u) << Describe(again.Answerer().Boxes());
    EXPECT_EQ(host_.ExchangeFileBytes(), writtenBack);
}

}  // namespace
