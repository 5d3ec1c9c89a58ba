// Starting the print manager: its program and the hand-over file live in
// the program folder's plug-in folder, and its command line carries the
// hand-over path followed directly by one raw job byte.
#include "layout/layout.h"
#include "app/app.h"

#include <cstdio>
#include <cstring>

const char kSheetpressProgramName[] = "Sheetpress.EXE";
const char kHandOverFileName[] = "PRINT.TMP";
const char kPrinterSettingsFileName[] = "TvoPrIn.tpi";

namespace {

const char kPlugInFolder[] = "\\Plugins\\Sheetwright\\";

// The program folder with a trailing backslash when it is a drive's root
// ("C:" becomes "C:\"), so that it names the folder and not the drive's
// current directory.
bool ProgramFolder(char* folder, size_t size)
{
    if (!gAppDirectory || !gAppDirectory[0]) return false;
    size_t length = strlen(gAppDirectory);
    bool root = gAppDirectory[length - 1] == ':';
    int written = snprintf(folder, size, "%s%s", gAppDirectory, root ? "\\" : "");
    return written > 0 && (size_t)written < size;
}

}  // namespace

int PlugInFilePath(const char* name, char* path, size_t size)
{
    if (!path || size == 0) return 0;
    path[0] = '\0';
    if (!name || !gAppDirectory || !gAppDirectory[0]) return 0;
    int written = snprintf(path, size, "%s%s%s", gAppDirectory, kPlugInFolder, name);
    if (written < 0 || (size_t)written >= size) {
        path[0] = '\0';
        return 0;
    }
    return 1;
}

int BuildSheetpressArguments(uint8_t job, char* arguments, size_t size)
{
    if (!arguments || size == 0) return 0;
    arguments[0] = '\0';
    if (job == 0) return 0;
    char handOver[kSheetpressArgumentsSize];
    if (!PlugInFilePath(kHandOverFileName, handOver, sizeof handOver)) return 0;
    size_t length = strlen(handOver);
    // The print manager copies the path and the job byte, with a closing
    // zero, into a buffer of kSheetpressArgumentsSize characters.
    if (length + 2 > kSheetpressArgumentsSize || length + 2 > size) return 0;
    memcpy(arguments, handOver, length);
    arguments[length] = (char)job;
    arguments[length + 1] = '\0';
    return 1;
}

int StartSheetpress(uint8_t job)
{
    char program[MAX_PATH];
    char arguments[kSheetpressArgumentsSize];
    char folder[MAX_PATH];
    if (!PlugInFilePath(kSheetpressProgramName, program, sizeof program)) return 0;
    if (!BuildSheetpressArguments(job, arguments, sizeof arguments)) return 0;
    if (!ProgramFolder(folder, sizeof folder)) return 0;
    DWORD attributes = GetFileAttributesA(program);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;

    // The program's own path is given apart and quoted in the line, so a
    // folder with blanks cannot start another program; the arguments
    // follow one blank, byte for byte.
    char line[sizeof program + sizeof arguments + 4];
    int written = snprintf(line, sizeof line, "\"%s\" %s", program, arguments);
    if (written < 0 || (size_t)written >= sizeof line) return 0;

    // Both programs work in the one program folder: the print manager takes
    // its current directory as its program folder.
    SetCurrentDirectoryA(folder);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(program, line, nullptr, nullptr, FALSE, 0, nullptr, folder, &startup,
                        &process))
        return 0;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 1;
}
