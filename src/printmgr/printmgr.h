// The print manager Sheetpress: Sheetwright's sources built a second time,
// with the functions of this folder in place of those that the print
// manager does in its own way. It takes one job from its command line,
// never shows its frame, has no 3D view, records no undo and ends by itself.
#ifndef SHEET_PRINTMGR_PRINTMGR_H
#define SHEET_PRINTMGR_PRINTMGR_H

#include <windows.h>

#include <cstdint>

// The job of the command line (kPrintJobSetup, kPrintJobPrint or
// kPrintJobPaperSize of layout/layout.h; any other value runs no job): its
// last byte, read as a signed byte; 0 until the command line sets it.
typedef int16_t PrintJobMode;
extern PrintJobMode gPrintJob;
// Set once this run wrote the printer settings file (a measured or the
// default paper size): closing the design window then posts "FRAME PRINT
// CLOSE" to every top-level window.
extern uint8_t gPaperSizeReported;

// The arguments of a command line as GetCommandLineA gives it: what follows
// the program's token (quoted or not) and the blanks after it.
const char* SkipProgramToken(const char* commandLine);
// Takes the print manager's arguments: gExchangeFilePath becomes all but
// their last byte, untrimmed, and gPrintJob that byte. Arguments that would
// not fit gExchangeFilePath leave it empty and gPrintJob 0: no job runs. 1
// when a job may run (a path of one character or more), else 0.
int TakePrintArguments(const char* arguments);

// Moves the hidden frame where `caller`, the window in front when the job
// began, lies, when that is a frame of Sheetwright ("FrameClass"), so that
// the dialogs the frame owns open over the program the user works in.
void PlaceOverCallersFrame(HWND frame, HWND caller);

// Command 5307 of the print manager: the design takes the program's caption
// as its name and an empty window title; for the print job the hand-over
// file is loaded and the sheet made ready to print. Needs a current design
// and its plan window. A hand-over file that cannot be opened (gone before
// it was read) is told with its path and the system's reason; a damaged one
// by the reader's message.
void PreparePrintJob(HWND frame);
// Command 9 of the print manager: the sheet printed through the print
// dialog, then the program folder's hand-over file deleted, whatever the
// dialog's outcome. A sheet that was not read whole prints nothing and shows
// no print dialog.
void PrintHandOverSheet(HWND frame);

#endif
