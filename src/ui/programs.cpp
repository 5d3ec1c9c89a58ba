// Starting another program of the suite from its folder.
#include "ui/ui.h"

#include <cstdio>
#include <cstring>
#include <string>

int LaunchProgram(const char* directory, const char* programFile, const char* arguments,
                  size_t lineSize)
{
    if (!directory || !directory[0] || !programFile || !arguments) return 0;
    char program[MAX_PATH];
    int length = snprintf(program, sizeof program, "%s%s", directory, programFile);
    if (length <= 0 || (size_t)length >= sizeof program) return 0;
    // A drive's root ("C:") is made "C:\", so that it names the folder and
    // not the drive's current directory.
    char folder[MAX_PATH];
    const bool root = directory[strlen(directory) - 1] == ':';
    length = snprintf(folder, sizeof folder, "%s%s", directory, root ? "\\" : "");
    if (length <= 0 || (size_t)length >= sizeof folder) return 0;
    const DWORD attributes = GetFileAttributesA(program);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;

    // The program's path is given to CreateProcess and quoted on the
    // command line, so a folder with blanks cannot start another program;
    // the argument text follows byte for byte.
    std::string line = "\"";
    line += program;
    line += "\" ";
    line += arguments;
    if (line.size() >= lineSize) return 0;

    // The program finds its files in the program directory.
    if (!SetCurrentDirectoryA(folder)) return 0;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(program, &line[0], nullptr, nullptr, FALSE, 0, nullptr, folder, &startup,
                        &process))
        return 0;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 1;
}
