// Print and the sibling programs as the frame's commands start them: stand-in
// programs record the command lines they get; message boxes are answered
// from a second thread.
#include "app/frame_fixture.h"
#include "plan/plan.h"
#include "support/stand_in.h"

namespace {

using frame_testing::BoxAnswerer;
using frame_testing::FrameTest;
using testing_support::CopySelfAs;
using testing_support::FileExists;
using testing_support::MessageListener;
using testing_support::ReadFileBytes;
using testing_support::TakeRecordedCommandLine;

const char kPrintError[] =
    "An error occurred while attempting to print.  Please make sure your software was properly "
    "installed and enough memory is available.";

class ProgramsTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_NE(nullptr, OpenDesign());
        ASSERT_NE(nullptr, gCurrentDesign);
        ASSERT_NE(nullptr, gPlanWindow);
        settings_ = gCurrentDesign->settings;
        ASSERT_NE(nullptr, settings_);
        plugIn_ = Path("\\Plugins\\Sheetwright");
    }

    void Command(int command) { SendMessageA(frame_, WM_COMMAND, (WPARAM)command, 0); }

    DesignSettings* settings_ = nullptr;
    std::string plugIn_;
};

bool OnWorkingFloor(const DesignObject* object)
{
    for (DesignObject* o = gCurrentDesign->workingFloor->firstObject; o; o = o->next)
        if (o == object) return true;
    return false;
}

std::string Bytes(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Print hands the whole sheet over in a fresh PRINT.TMP (an older, longer
// file is deleted first, since the writer does not shorten a file) and
// starts the print manager with the path and the raw job byte 2; the design
// does not count as changed by it.
TEST_F(ProgramsTest, PrintStartsThePrintManagerOnAFreshHandOverFile)
{
    ASSERT_TRUE(CopySelfAs(plugIn_ + "\\Sheetpress.EXE"));
    const std::string handOver = plugIn_ + "\\PRINT.TMP";
    ASSERT_TRUE(testing_support::WriteFileBytes(handOver, std::vector<uint8_t>(200000, 0x5A)));
    settings_->modified = 0;
    gPrintInColor = 0;

    Command(kCmdPrint);

    EXPECT_EQ("\"" + plugIn_ + "\\Sheetpress.EXE\" " + handOver + "\x02",
              TakeRecordedCommandLine(plugIn_));
    const std::vector<uint8_t> file = ReadFileBytes(handOver);
    ASSERT_GE(file.size(), 8u);
    EXPECT_LT(file.size(), 200000u);
    // Version 10800 and header word 2, big-endian; the end tag 400 closes it.
    EXPECT_EQ(Bytes(std::vector<uint8_t>(file.begin(), file.begin() + 6)),
              std::string("\x00\x00\x2A\x30\x00\x02", 6));
    EXPECT_EQ(Bytes(std::vector<uint8_t>(file.end() - 2, file.end())), std::string("\x01\x90", 2));
    EXPECT_EQ(0, settings_->modified);
    EXPECT_EQ(1, gPrintInColor);
    EXPECT_EQ(0, gPrintFileMode);
}

// A hand-over file that cannot be written is reported, and the print
// manager is not started on a missing or stale file.
TEST_F(ProgramsTest, UnwritableHandOverFileIsToldAndStartsNothing)
{
    ASSERT_TRUE(CopySelfAs(plugIn_ + "\\Sheetpress.EXE"));
    ASSERT_TRUE(CreateDirectoryA((plugIn_ + "\\PRINT.TMP").c_str(), nullptr));
    settings_->modified = 1;
    int printed = -1;
    {
        BoxAnswerer ok(IDOK);
        printed = PrintSheet();
        ASSERT_EQ(1u, ok.Boxes().size());
        EXPECT_EQ("File Save Error", ok.Boxes()[0].caption);
        EXPECT_NE(std::string::npos, ok.Boxes()[0].text.find(plugIn_ + "\\PRINT.TMP"));
    }
    EXPECT_EQ(0, printed);
    EXPECT_EQ(1, settings_->modified);
    EXPECT_EQ(0, gPrintFileMode);
    EXPECT_EQ("", TakeRecordedCommandLine(plugIn_, 500));
    RemoveDirectoryA((plugIn_ + "\\PRINT.TMP").c_str());
}

// Without the print manager the file is still written, and the user is told.
TEST_F(ProgramsTest, MissingPrintManagerIsTold)
{
    int printed = -1;
    {
        BoxAnswerer ok(IDOK);
        printed = PrintSheet();
        ASSERT_EQ(1u, ok.Boxes().size());
        EXPECT_EQ("Print Manager Cannot Open", ok.Boxes()[0].caption);
        EXPECT_EQ(kPrintError, ok.Boxes()[0].text);
    }
    EXPECT_EQ(0, printed);
    EXPECT_TRUE(FileExists(plugIn_ + "\\PRINT.TMP"));

    // Without a program folder nothing at all happens.
    char* folder = gAppDirectory;
    gAppDirectory = nullptr;
    EXPECT_EQ(0, PrintSheet());
    EXPECT_EQ(0, WritePrintHandOverFile());
    gAppDirectory = folder;
}

// The workshop for a new object gets the unit letter of the design; a
// missing workshop is told and leaves it marked not running.
TEST_F(ProgramsTest, WorkshopForANewObjectGetsTheUnitLetter)
{
    {
        BoxAnswerer ok(IDOK);
        Command(kCmdWorkshopNewObject);
        ASSERT_EQ(1u, ok.Boxes().size());
        EXPECT_EQ("3D Formcraft Cannot Open", ok.Boxes()[0].caption);
        EXPECT_EQ("An error was detected while opening 3D Formcraft.  Please make sure your "
                  "software was properly installed and enough memory is available.",
                  ok.Boxes()[0].text);
    }
    EXPECT_EQ(0, gFormcraftRunning);

    ASSERT_TRUE(CopySelfAs(Path("\\T!3DFCR.EXE")));
    struct Case {
        int16_t unitSystem;
        const char* letter;
    } cases[] = { { 4, "M" }, { 3, "E" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        settings_->unitSystem = c.unitSystem;
        gObjectOutForEditing = reinterpret_cast<DesignObject*>(&cases);
        Command(kCmdWorkshopNewObject);
        EXPECT_EQ("\"" + Path("\\T!3DFCR.EXE") + "\" " + c.letter,
                  TakeRecordedCommandLine(dir_.path()));
        EXPECT_EQ(1, gFormcraftRunning);
        EXPECT_EQ(nullptr, gObjectOutForEditing);
    }
}

// The estimator is started on its file, written whole before it starts;
// while it is open, the command asks first, and then rewrites the file and
// tells the estimator instead of starting a second one. Its closed message
// allows a fresh start.
TEST_F(ProgramsTest, EstimatorStartsOnceThenUpdatesAfterAsking)
{
    ASSERT_TRUE(CopySelfAs(Path("\\T!3DCST.EXE")));
    const std::string file = Path("\\T!CST.TMP");
    Command(kCmdEstimator);
    EXPECT_EQ("\"" + Path("\\T!3DCST.EXE") + "\" " + file, TakeRecordedCommandLine(dir_.path()));
    EXPECT_TRUE(FileExists(file));
    EXPECT_EQ(1, gEstimatorOpen);
    // The estimator's file: header of version 10500, the unit system, the
    // items, the end tag.
    const std::vector<uint8_t> bytes = testing_support::ReadFileBytes(file);
    ASSERT_GE(bytes.size(), 10u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6),
              (std::vector<uint8_t>{ 0, 0, 0x29, 0x04, 0, 2 }));
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 2, bytes.end()), (std::vector<uint8_t>{ 1, 0x90 }));
    // The estimator found the file whole when it started.
    EXPECT_EQ(bytes, testing_support::ReadFileBytes(Path("\\StandIn.received")));

    MessageListener listener;
    listener.Listen(gMsgEstimatorUpdate);
    ASSERT_TRUE(DeleteFileA(file.c_str()));
    {
        BoxAnswerer no(IDNO);
        Command(kCmdEstimator);
        ASSERT_EQ(1u, no.Boxes().size());
        EXPECT_EQ("Update Costimo?", no.Boxes()[0].caption);
        EXPECT_EQ(0u, no.Boxes()[0].text.find("Costimo is already open.  Are you sure"));
    }
    EXPECT_FALSE(FileExists(file));
    ASSERT_TRUE(listener.Settle());
    EXPECT_FALSE(listener.Got(gMsgEstimatorUpdate));

    {
        BoxAnswerer yes(IDYES);
        Command(kCmdEstimator);
        EXPECT_EQ(1u, yes.Boxes().size());
    }
    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(listener.WaitFor(gMsgEstimatorUpdate));
    EXPECT_EQ("", TakeRecordedCommandLine(dir_.path(), 500));

    SendMessageA(frame_, gMsgEstimatorClosed, 0, 0);
    EXPECT_EQ(0, gEstimatorOpen);
    Command(kCmdEstimator);
    EXPECT_FALSE(TakeRecordedCommandLine(dir_.path()).empty());
}

// An estimator file that cannot be written, or a missing estimator, is told
// and leaves the estimator marked closed.
TEST_F(ProgramsTest, EstimatorFailuresAreToldAndLeaveItClosed)
{
    struct Case {
        bool program;
        bool fileBlocked;
        const char* text;
    } cases[] = {
        { true, true, "An error occurred while writing the estimator file for use with Costimo." },
        { false, false, "An error was detected while opening Costimo.  Please make sure your "
                        "software was properly installed and enough memory is available." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.program) ASSERT_TRUE(CopySelfAs(Path("\\T!3DCST.EXE")));
        else DeleteFileA(Path("\\T!3DCST.EXE").c_str());
        if (c.fileBlocked) {
            ASSERT_TRUE(CreateDirectoryA(Path("\\T!CST.TMP").c_str(), nullptr));
        }
        {
            BoxAnswerer ok(IDOK);
            Command(kCmdEstimator);
            ASSERT_EQ(1u, ok.Boxes().size());
            EXPECT_EQ("Costimo Cannot Open", ok.Boxes()[0].caption);
            EXPECT_EQ(c.text, ok.Boxes()[0].text);
        }
        EXPECT_EQ(0, gEstimatorOpen);
        if (c.fileBlocked) RemoveDirectoryA(Path("\\T!CST.TMP").c_str());
    }
    EXPECT_EQ("", TakeRecordedCommandLine(dir_.path(), 500));
}

// A return whose file cannot be read merges nothing and stores no undo
// step; the object handed out stays, and the program counts as closed.
TEST_F(ProgramsTest, UnreadableReturnKeepsTheObjectAndEndsTheHandOut)
{
    struct Case {
        UINT* message;
        uint8_t* running;
        DesignObject** out;
    } cases[] = {
        { &gMsgWorkbenchClosing, &gFormcraftRunning, &gObjectOutForEditing },
        { &gMsgCabinetClosing, &gCabcraftRunning, &gCabinetOutForEditing },
    };
    for (const Case& c : cases) {
        DesignObject* object =
            CreateRectangleObject(0, 0, 10, 10, gCurrentDesign->workingFloor, 0);
        ASSERT_NE(nullptr, object);
        if (!OnWorkingFloor(object)) AddObjectToLayer(object, gCurrentDesign->workingFloor);
        *c.running = 1;
        *c.out = object;
        const UndoHistory before = gUndoHistory;
        SendMessageA(frame_, *c.message, 0, 0);
        EXPECT_EQ(0, *c.running);
        EXPECT_EQ(nullptr, *c.out);
        EXPECT_EQ(before.newest, gUndoHistory.newest);
        EXPECT_EQ(before.current, gUndoHistory.current);
        EXPECT_TRUE(OnWorkingFloor(object));
    }
}

}  // namespace
