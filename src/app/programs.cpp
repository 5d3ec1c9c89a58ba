// Starting the programs that work beside this one in processes of their
// own: the object workshop and the cabinet program for an object of the
// plan, with the exchange file each of them reads.
#include "app/app.h"
#include "files/files.h"
#include "model/model.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const SelectionMode kSelect = 1;
const SelectionMode kDeselect = 2;

// The command line of a sibling program must fit this many characters.
const size_t kSiblingLineSize = 1024;

const int16_t kMetricUnitSystem = 4;

struct Sibling {
    uint8_t* running;
    DesignObject** outForEditing;
    const char* question;
    const char* questionCaption;
    const char* exchangeFile;
    uint8_t (*writer)(const char* path);
    const char* programFile;
    const char* failure;
    const char* failureCaption;
};

const char kSaveErrorCaption[] = "File Save Error";
const char kSaveError[] =
    "An error was encountered while attempting to save this file.  Make sure this file's "
    "attributes are not set to Read Only, and that the file location is not located on a Read "
    "Only device.\n\nUse the Save As menu option to save this file in a different location.";

Sibling WorkshopProgram()
{
    return { &gFormcraftRunning, &gObjectOutForEditing,
             "The 3D Formcraft is already open.  Do you want to restart the 3D Formcraft?",
             "Restart 3D Formcraft?", "\\T!3DFCR.TMP", WriteFormcraftExchangeFile,
             "\\T!3DFCR.EXE",
             "An error was detected while opening the 3D Formcraft.  Please make sure your "
             "software was properly installed and enough memory is available.",
             "3D Formcraft Cannot Open" };
}

Sibling CabinetProgram()
{
    return { &gCabcraftRunning, &gCabinetOutForEditing,
             "The Cabcraft is already open.  Do you want to restart the Cabcraft?",
             "Restart Cabcraft?", "\\T!Cabinet.TMP", WriteCabinetExchangeFile,
             "\\T!Cabinet.EXE",
             "An error was detected while opening the Cabcraft.  Please make sure your "
             "software was properly installed and enough memory is available.",
             "Cabcraft Cannot Open" };
}

void ShowFailure(const Sibling& program)
{
    *program.outForEditing = nullptr;
    *program.running = 0;
    MessageBoxA(nullptr, program.failure, program.failureCaption, MB_OK);
}

}  // namespace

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

void StartSiblingProgram(SiblingProgram which, DesignObject* clicked)
{
    const Sibling program = which == SiblingProgram::Workshop ? WorkshopProgram()
                                                              : CabinetProgram();
    DesignDocument* design = gCurrentDesign;
    if (!clicked || !design) return;
    int answer = IDYES;
    if (*program.running)
        answer = MessageBoxA(nullptr, program.question, program.questionCaption, MB_YESNO);
    if (!IsAnySegmentSelected(clicked) || !gAppDirectory || answer != IDYES) return;

    char exchange[MAX_PATH];
    int length = snprintf(exchange, sizeof exchange, "%s%s", gAppDirectory, program.exchangeFile);
    if (length <= 0 || (size_t)length >= sizeof exchange) {
        ShowFailure(program);
        return;
    }
    DesignObject* object = FindOutermostOwner(clicked);
    ApplySelectionAllLayers(design->firstLayer, kDeselect, 1);
    SetObjectSelected(object, kSelect, 1);

    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    const int written = program.writer(exchange);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    if (!written) {
        // A program started on a missing or stale file would edit the wrong
        // object: nothing is started.
        MessageBoxA(nullptr, TranslateText(kSaveError), kSaveErrorCaption,
                    MB_OK | MB_TASKMODAL | MB_ICONWARNING);
        return;
    }

    const char* unit = design->settings && design->settings->unitSystem == kMetricUnitSystem
        ? "M" : "E";
    const std::string arguments = std::string(exchange) + unit;
    if (LaunchProgram(gAppDirectory, program.programFile, arguments.c_str(), kSiblingLineSize)) {
        *program.outForEditing = object;
        *program.running = 1;
    } else {
        ShowFailure(program);
    }
}
