// Starting the print manager: the hand-over path and the raw job byte reach
// its command line byte for byte; a missing program or a line that cannot
// carry its job byte starts nothing.
#include <gtest/gtest.h>

#include "app/app.h"
#include "support/gui.h"
#include "layout/layout.h"
#include "support/design_fixture.h"
#include "support/stand_in.h"
#include "support/testing.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;

const unsigned kStartTimeout = 30000;

class SheetpressStartTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        saved_ = gAppDirectory;
        gAppDirectory = nullptr;
        GetCurrentDirectoryA(sizeof cwd_, cwd_);
    }
    void TearDown() override
    {
        SetCurrentDirectoryA(cwd_);
        free(gAppDirectory);
        gAppDirectory = saved_;
        DropDesign();
    }
    // A program folder named `name` in the temporary folder, with its
    // plug-in folder and, when asked, the stand-in print manager.
    std::string MakeProgramFolder(const TempDir& dir, const std::string& name, bool withProgram)
    {
        std::string folder = dir.file(name);
        EXPECT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        EXPECT_TRUE(CreateDirectoryA((folder + "\\Plugins").c_str(), nullptr));
        EXPECT_TRUE(CreateDirectoryA((folder + "\\Plugins\\Sheetwright").c_str(), nullptr));
        if (withProgram) {
            EXPECT_TRUE(
                testing_support::CopySelfAs(folder + "\\Plugins\\Sheetwright\\Sheetpress.EXE"));
        }
        free(gAppDirectory);
        gAppDirectory = strdup(folder.c_str());
        return folder;
    }
    char* saved_ = nullptr;
    char cwd_[MAX_PATH] = "";
};

// Each job byte, also in a folder whose name has blanks, arrives as the last
// byte of the print manager's command line, right after the hand-over path,
// and the print manager runs in the program folder.
TEST_F(SheetpressStartTest, HandOverPathAndRawJobByteArriveIntact)
{
    TempDir dir;
    const char* folders[] = { "Program", "My Program Folder" };
    for (const char* name : folders) {
        for (uint8_t job : { 1, 2, 3, 4 }) {
            SCOPED_TRACE(std::string(name) + " job " + std::to_string(job));
            std::string folder = MakeProgramFolder(dir, std::string(name) + std::to_string(job), true);
            std::string plugIn = folder + "\\Plugins\\Sheetwright";
            ASSERT_EQ(StartSheetpress(job), 1);
            std::string line = testing_support::TakeRecordedCommandLine(plugIn, kStartTimeout);
            std::string program = "\"" + plugIn + "\\Sheetpress.EXE\" ";
            std::string expected = program + plugIn + "\\PRINT.TMP" + std::string(1, (char)job);
            EXPECT_EQ(line, expected);
            char current[MAX_PATH] = "";
            GetCurrentDirectoryA(sizeof current, current);
            EXPECT_STREQ(current, folder.c_str());
        }
    }
}

TEST_F(SheetpressStartTest, MissingProgramOrFolderStartsNothing)
{
    TempDir dir;
    EXPECT_EQ(StartSheetpress(kPrintJobPrint), 0);   // no program folder
    MakeProgramFolder(dir, "Empty", false);
    EXPECT_EQ(StartSheetpress(kPrintJobPrint), 0);
    EXPECT_EQ(StartSheetpress(0), 0);
}

// The print manager keeps path, job byte and closing zero in 512
// characters: a longer path is refused rather than started without its
// byte, so the print manager never takes the path's last character as the
// job.
TEST_F(SheetpressStartTest, ArgumentsAreRefusedWhenTheyWouldNotFitThePrintManagersBuffer)
{
    const std::string tail = "\\Plugins\\Sheetwright\\PRINT.TMP";
    struct Case {
        size_t pathLength;
        int expected;
    } cases[] = { { 509, 1 }, { 510, 1 }, { 511, 0 }, { 600, 0 }, { 1300, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pathLength);
        std::string folder = "C:\\" + std::string(c.pathLength - tail.size() - 3, 'a');
        free(gAppDirectory);
        gAppDirectory = strdup(folder.c_str());
        char arguments[2048];
        EXPECT_EQ(BuildSheetpressArguments(kPrintJobPaperSize, arguments, sizeof arguments), c.expected);
        if (c.expected) {
            ASSERT_EQ(strlen(arguments), c.pathLength + 1);
            EXPECT_EQ(arguments[c.pathLength], (char)kPrintJobPaperSize);
            EXPECT_EQ(std::string(arguments, c.pathLength), folder + tail);
        } else {
            EXPECT_STREQ(arguments, "");
            EXPECT_EQ(StartSheetpress(kPrintJobPaperSize), 0);
        }
    }
}

// Paper Size and Printer Setup start jobs 4 and 1; without a print manager
// to start the user is told, and without a design nothing happens.
TEST_F(SheetpressStartTest, LaunchSheetpressStartsTheSetUpJobsOrTellsTheUser)
{
    TempDir dir;
    std::string plugIn = MakeProgramFolder(dir, "Launch", true) + "\\Plugins\\Sheetwright";
    for (uint8_t setup : { 0, 1 }) {
        SCOPED_TRACE(setup);
        EXPECT_EQ(LaunchSheetpress(setup), 1);
        std::string line = testing_support::TakeRecordedCommandLine(plugIn, kStartTimeout);
        ASSERT_FALSE(line.empty());
        EXPECT_EQ((uint8_t)line.back(), setup ? kPrintJobSetup : kPrintJobPaperSize);
    }

    // The print manager goes away; its file is free once it has ended.
    ASSERT_TRUE(testing_support::DeleteStartedProgram(plugIn + "\\Sheetpress.EXE", kStartTimeout));
    // The page is computed from the paper size it has: 100 by 150.
    const float lot[4] = { -1.0f, -2.0f, 3.0f, 4.0f };
    memcpy(settings_->lotRect, lot, sizeof lot);
    settings_->lotWidth = 100.0f;
    settings_->lotDepth = 150.0f;
    {
        testing_support::BoxAnswerer answerer(IDOK, TranslateText("Print Manager Cannot Open"));
        EXPECT_EQ(LaunchSheetpress(0), 1);
        std::vector<std::string> texts = answerer.Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find("Paper size set to default."), std::string::npos);
    }
    const float page[4] = { -1800.0f, -1200.0f, 1800.0f, 1200.0f };
    EXPECT_EQ(memcmp(settings_->lotRect, page, sizeof page), 0);

    DesignDocument* design = gCurrentDesign;
    gCurrentDesign = nullptr;
    EXPECT_EQ(LaunchSheetpress(1), 0);
    gCurrentDesign = design;
}

}  // namespace
