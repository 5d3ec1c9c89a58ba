// Starting the print manager: its program and the hand-over file live in
// the program folder's plug-in folder, and its command line carries the
// hand-over path followed directly by one raw job byte.
#include "layout/layout.h"
#include "model/model.h"
#include "ui/ui.h"

#include <cstdio>
#include <cstring>

const char kSheetpressProgramName[] = "Sheetpress.EXE";
const char kHandOverFileName[] = "PRINT.TMP";
const char kPrinterSettingsFileName[] = "TvoPrIn.tpi";

namespace {

const char kPlugInFolder[] = "\\Plugins\\Sheetwright\\";

// The command line of the print manager: its quoted path, a blank and the
// arguments must fit this many characters with the closing zero.
const size_t kSheetpressLineSize = 1200;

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
    char arguments[kSheetpressArgumentsSize];
    if (!BuildSheetpressArguments(job, arguments, sizeof arguments)) return 0;
    char program[MAX_PATH];
    int written = snprintf(program, sizeof program, "%s%s", kPlugInFolder, kSheetpressProgramName);
    if (written < 0 || (size_t)written >= sizeof program) return 0;
    // Both programs work in the one program folder: the print manager takes
    // its current directory as its program folder.
    return LaunchProgram(gAppDirectory, program, arguments, kSheetpressLineSize);
}
