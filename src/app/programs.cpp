// Starting the programs that work beside this one in processes of their
// own: the print manager on the hand-over file of the sheet, the estimator
// on its estimator file, and the object workshop and the cabinet program
// for a new object or an object of the plan, with the exchange file each of
// them reads.
#include "app/app.h"
#include "ui/commands.h"
#include "files/files.h"
#include "layout/layout.h"
#include "model/model.h"
#include "plan/plan.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const SelectionMode kSelect = 1;
const SelectionMode kDeselect = 2;

// The command line of a sibling program must fit this many characters.
const size_t kSiblingLineSize = 1024;

const int16_t kMetricUnitSystem = 4;

const char kWorkshopProgram[] = "\\T!3DFCR.EXE";
const char kEstimatorProgram[] = "\\T!3DCST.EXE";
const char kEstimatorFile[] = "\\T!CST.TMP";

// The hand-over path is formed in a buffer larger than any path the file
// calls take, so that a path too long to write is told by the writer
// rather than cut.
const size_t kHandOverPathSize = 1024;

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
    ShowMessageBox(program.failure, program.failureCaption, MB_OK);
}

void ShowWaitCursor()
{
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
}

void ShowArrowCursor()
{
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

const char* UnitLetter(const DesignDocument* design)
{
    return design->settings && design->settings->unitSystem == kMetricUnitSystem ? "M" : "E";
}

// The estimator is told to read its file again; a program that does not
// answer within the time cannot hold this one up.
void TellEstimatorToUpdate()
{
    if (!gMsgEstimatorUpdate) return;
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(HWND_BROADCAST, gMsgEstimatorUpdate, 0, 0, SMTO_ABORTIFHUNG, 5000,
                        &answer);
}

}  // namespace

void StartSiblingProgram(SiblingProgram which, DesignObject* clicked)
{
    const Sibling program = which == SiblingProgram::Workshop ? WorkshopProgram()
                                                              : CabinetProgram();
    DesignDocument* design = gCurrentDesign;
    if (!clicked || !design) return;
    int answer = IDYES;
    if (*program.running)
        answer = ShowMessageBox(program.question, program.questionCaption, MB_YESNO);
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

    ShowWaitCursor();
    const int written = program.writer(exchange);
    ShowArrowCursor();
    if (!written) {
        // A program started on a missing or stale file would edit the wrong
        // object: nothing is started.
        ShowMessageBox(TranslateText(kSaveError), kSaveErrorCaption,
                       MB_OK | MB_TASKMODAL | MB_ICONWARNING);
        return;
    }

    const std::string arguments = std::string(exchange) + UnitLetter(design);
    if (LaunchProgram(gAppDirectory, program.programFile, arguments.c_str(), kSiblingLineSize)) {
        *program.outForEditing = object;
        *program.running = 1;
    } else {
        ShowFailure(program);
    }
}

// ---- print manager --------------------------------------------------------------

int WritePrintHandOverFile()
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !gPlanWindow || !gAppDirectory || !design->settings) return 0;
    char path[kHandOverPathSize];
    if (!PlugInFilePath(kHandOverFileName, path, sizeof path)) {
        MessageBeep(0);
        return 0;
    }
    // Handing the sheet over is no change of the design.
    const int32_t modified = design->settings->modified;
    gPrintFileMode = 1;
    ShowWaitCursor();
    // The writer tells the user when the file could not be written.
    const int written = SavePrintFile(path);
    if (!written) MessageBeep(0);
    ShowArrowCursor();
    design->settings->modified = modified;
    gPrintFileMode = 0;
    return written;
}

int PrintSheet()
{
    DesignDocument* design = gCurrentDesign;
    if (!gAppDirectory || !design) return 0;
    ApplySelectionAllLayers(design->firstLayer, kDeselect, 1);
    ShowWaitCursor();
    // The 3D window stores its view into its layout box as it closes.
    if (gSpaceviewWindow) SendMessageA(gSpaceviewWindow, WM_CLOSE, 0, 0);
    ApplyLayoutBoxCommand(kLayoutBoxesStoreView, design->settings);
    gPrintInColor = 1;
    CaptureSpaceviewBoxImages();
    InvalidatePlanView();
    if (gPlanWindow) {
        SetForegroundWindow(gPlanWindow);
        SetFocus(gPlanWindow);
    }
    ShowArrowCursor();

    // The writer does not shorten an existing file: the old one goes first.
    char path[kHandOverPathSize];
    if (PlugInFilePath(kHandOverFileName, path, sizeof path)) DeleteFileA(path);
    // A print manager started without a complete file would print nothing
    // or a stale sheet: nothing is started.
    if (!WritePrintHandOverFile()) return 0;

    if (!StartSheetpress(kPrintJobPrint)) {
        ShowMessageBox(TranslateText("An error occurred while attempting to print.  Please make "
                                     "sure your software was properly installed and enough "
                                     "memory is available."),
                       TranslateText("Print Manager Cannot Open"), MB_OK);
        return 0;
    }
    return 1;
}

// ---- workshop for a new object and the estimator ----------------------------------

void StartWorkshopForNewObject()
{
    DesignDocument* design = gCurrentDesign;
    if (!gAppDirectory || !design || !design->settings) return;
    ApplySelectionAllLayers(design->firstLayer, kDeselect, 1);
    gObjectOutForEditing = nullptr;
    if (LaunchProgram(gAppDirectory, kWorkshopProgram, UnitLetter(design), kSiblingLineSize)) {
        gFormcraftRunning = 1;
        return;
    }
    gFormcraftRunning = 0;
    ShowMessageBox("An error was detected while opening 3D Formcraft.  Please make sure your "
                   "software was properly installed and enough memory is available.",
                   "3D Formcraft Cannot Open", MB_OK);
}

void StartOrUpdateEstimator()
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !gAppDirectory) return;
    if (gEstimatorOpen
        && ShowMessageBox("Costimo is already open.  Are you sure you want to update Costimo with "
                          "your most recent design changes?\n\nNOTE:  This will erase and "
                          "update all values in Costimo.  Be sure to save your work in Costimo "
                          "before erasing and updating its contents.",
                          "Update Costimo?", MB_YESNO) != IDYES)
        return;
    ApplySelectionAllLayers(design->firstLayer, kDeselect, 1);

    char path[MAX_PATH];
    int length = snprintf(path, sizeof path, "%s%s", gAppDirectory, kEstimatorFile);
    ShowWaitCursor();
    const bool written = length > 0 && (size_t)length < sizeof path && WriteEstimatorFile(path);
    ShowArrowCursor();
    if (!written) {
        ShowMessageBox("An error occurred while writing the estimator file for use with Costimo.",
                       "Costimo Cannot Open", MB_OK);
        return;
    }
    if (gEstimatorOpen) {
        TellEstimatorToUpdate();
        return;
    }
    if (LaunchProgram(gAppDirectory, kEstimatorProgram, path, kSiblingLineSize)) {
        gEstimatorOpen = 1;
        return;
    }
    ShowMessageBox("An error was detected while opening Costimo.  Please make sure your software "
                   "was properly installed and enough memory is available.",
                   "Costimo Cannot Open", MB_OK);
}
