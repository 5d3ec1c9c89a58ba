// The executable of a program that a test started cannot be deleted while
// the program's process still runs, even once the program has done its
// part: a test that deletes or replaces such a file waits for the process
// to end (WaitForStartedPrograms), by its handle, first.
#include "support/stand_in.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

using testing_support::TempDir;

TEST(StartedProgramFile, CanBeDeletedOnlyOnceItsProcessHasEnded)
{
    TempDir dir;
    const std::string program = dir.file("Lingering.EXE");
    ASSERT_TRUE(testing_support::CopySelfAs(program));
    // Started as the programs start theirs: no handle is kept.
    const std::string line = "\"" + program + "\"";
    ASSERT_GT(WinExec(line.c_str(), SW_HIDE), 31u);
    ASSERT_FALSE(testing_support::TakeRecordedCommandLine(dir.path()).empty());

    // It has done its part and still runs: its file stays.
    EXPECT_FALSE(DeleteFileA(program.c_str()));
    EXPECT_FALSE(testing_support::WaitForStartedPrograms(program, 200));

    ASSERT_TRUE(testing_support::WriteFileBytes(dir.file("StandIn.go"), {}));
    EXPECT_TRUE(testing_support::DeleteStartedProgram(program, 30000));
    EXPECT_FALSE(testing_support::FileExists(program));
    // Nothing of this process runs from the file any more.
    EXPECT_TRUE(testing_support::WaitForStartedPrograms(program, 0));
}

}  // namespace
