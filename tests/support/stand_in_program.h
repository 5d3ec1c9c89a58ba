// The stand-in for the programs that Sheetwright starts: a small program
// (tests/tools/record_command_line.cpp) that writes its raw command line to
// "commandline.txt" beside itself. A test copies it into the program folder
// under the name of the program it stands for.
#ifndef SHEET_TESTS_SUPPORT_STAND_IN_PROGRAM_H
#define SHEET_TESTS_SUPPORT_STAND_IN_PROGRAM_H

#include <windows.h>

#include <string>

#include "support/testing.h"

namespace testing_support {

// Copies the stand-in to `path` (which names the program it stands for).
inline bool InstallStandInProgram(const std::string& path)
{
    return CopyFileA(SHEET_STAND_IN_PROGRAM, path.c_str(), FALSE) != 0;
}

// The command line that the stand-in in `folder` recorded, waiting for it
// up to the time given; empty when none came. The file is taken away, so
// the next start records afresh.
inline std::string TakeRecordedCommandLine(const std::string& folder, DWORD milliseconds = 10000)
{
    const std::string file = folder + "\\commandline.txt";
    const DWORD start = GetTickCount();
    while (!FileExists(file)) {
        if (GetTickCount() - start > milliseconds) return std::string();
        Sleep(20);
    }
    std::vector<uint8_t> bytes = ReadFileBytes(file);
    DeleteFileA(file.c_str());
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace testing_support

#endif
