// Sheetwright's side of the paper size: Paper Size starts the print manager
// of the plug-in folder for the silent query the first time and for the
// printer set-up once the size is known; its report makes the sheet's page
// follow the size it wrote. First a stand-in print manager of the tests'
// own, then the real one on the test printer.
#include <gtest/gtest.h>

#include "app/frame_fixture.h"
#include "support/pdf_printer.h"
#include "support/stand_in.h"

#include <atomic>
#include <thread>

namespace {

using frame_testing::FrameTest;
using testing_support::PumpUntil;

const DWORD kRoundTrip = 60000;
const int kLandscapeButton = 0x421;

class PaperSizeWithTestPrinter : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        GetCurrentDirectoryA(sizeof cwd_, cwd_);
        plugIn_ = Path("\\Plugins\\Sheetwright");
        program_ = plugIn_ + "\\Sheetpress.EXE";
    }
    void TearDown() override
    {
        SetCurrentDirectoryA(cwd_);
        FrameTest::TearDown();
    }

    // Paper Size, then the page once the report has come: the lot is the
    // paper's width and height, each times 12 on either side of the origin.
    bool PaperSizeGives(float width, float height)
    {
        DesignSettings* settings = gCurrentDesign->settings;
        settings->lotWidth = settings->lotDepth = 1.0f;
        SendMessageA(frame_, WM_COMMAND, kCmdPaperSize, 0);
        // Another program's report may come first and be read as well.
        const bool reported = PumpUntil(
            [&] { return settings->lotWidth == width && settings->lotDepth == height; }, kRoundTrip);
        EXPECT_TRUE(reported) << "no paper size came back";
        EXPECT_EQ(settings->lotWidth, width);
        EXPECT_EQ(settings->lotDepth, height);
        const float lot[4] = { -12.0f * height, -12.0f * width, 12.0f * height, 12.0f * width };
        EXPECT_EQ(memcmp(settings->lotRect, lot, sizeof lot), 0);
        EXPECT_EQ(gPaperSizeKnown, 1);
        return reported;
    }

    char cwd_[MAX_PATH] = "";
    std::string plugIn_, program_;
};

TEST_F(PaperSizeWithTestPrinter, TheStandInsReportSetsThePageAndTheNextPaperSizeIsTheSetUp)
{
    OpenDesign();
    ASSERT_TRUE(testing_support::CopySelfAs(program_));
    const std::string reply = plugIn_ + "\\StandIn.ini";
    WritePrivateProfileStringA("Reply", "Width", "386", reply.c_str());
    WritePrivateProfileStringA("Reply", "Height", "500", reply.c_str());
    gPaperSizeKnown = 0;
    ASSERT_TRUE(PaperSizeGives(386.0f, 500.0f));
    const std::string handOver = plugIn_ + "\\PRINT.TMP";
    const std::string quoted = "\"" + program_ + "\" ";
    EXPECT_EQ(testing_support::TakeRecordedCommandLine(plugIn_), quoted + handOver + "\x04");

    WritePrivateProfileStringA("Reply", "Width", "500", reply.c_str());
    WritePrivateProfileStringA("Reply", "Height", "363", reply.c_str());
    ASSERT_TRUE(PaperSizeGives(500.0f, 363.0f));
    EXPECT_EQ(testing_support::TakeRecordedCommandLine(plugIn_), quoted + handOver + "\x01");

    // With no print manager to start, the user is told and the page stays.
    // The stand-in has reported, but its process may still be ending.
    ASSERT_TRUE(testing_support::DeleteStartedProgram(program_, kRoundTrip));
    DesignSettings* settings = gCurrentDesign->settings;
    float lot[4];
    memcpy(lot, settings->lotRect, sizeof lot);
    {
        testing_support::BoxAnswerer answerer(IDOK, "Print Manager Cannot Open");
        SendMessageA(frame_, WM_COMMAND, kCmdPaperSize, 0);
        ASSERT_EQ(answerer.Count(), 1u);
        EXPECT_NE(answerer.Texts()[0].find("Paper size set to default."), std::string::npos);
    }
    EXPECT_EQ(memcmp(settings->lotRect, lot, sizeof lot), 0);
    EXPECT_EQ(settings->lotWidth, 500.0f);
}

// The real print manager measures the test printer: its page, portrait the
// first time; the set-up then turned to landscape gives the page across.
TEST_F(PaperSizeWithTestPrinter, TheRealPrintManagerGivesThePrintersPage)
{
    testing_support::PdfPrinter printer(Path("\\unused.pdf"));
    ASSERT_TRUE(printer.Installed());
    const testing_support::PdfPrinter::Page page = printer.DefaultPage();
    ASSERT_GT(page.height, page.width);
    const float across = (float)(int)((float)page.width / (float)page.height * 500.0f);
    OpenDesign();
    ASSERT_TRUE(CopyFileA(testing_support::ProgramPath("PlugIns/Sheetwright/Sheetpress.exe").c_str(),
                          program_.c_str(), FALSE));
    gPaperSizeKnown = 0;
    ASSERT_TRUE(PaperSizeGives(across, 500.0f));

    std::atomic<bool> stop{ false };
    std::thread setup([&] {
        while (!stop) {
            HWND dialog = FindWindowA("#32770", "Print Setup");
            HWND landscape = dialog ? GetDlgItem(dialog, kLandscapeButton) : nullptr;
            if (landscape && IsWindowVisible(dialog)) {
                SendMessageA(landscape, BM_CLICK, 0, 0);
                PostMessageA(dialog, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(10);
        }
    });
    const bool turned = PaperSizeGives(500.0f, across);
    stop = true;
    setup.join();
    EXPECT_TRUE(turned);
}

}  // namespace
