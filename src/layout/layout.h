// Layout sheets, printing and host hand-over: the layout boxes of the sheet,
// layout templates, paper size, printing through the print manager, images,
// the host exchange file and its hand-over messages, and the plug-in list.
#ifndef SHEET_LAYOUT_LAYOUT_H
#define SHEET_LAYOUT_LAYOUT_H

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "model/layoutbox.h"

struct DesignSettings;

// ---- host hand-over ----------------------------------------------------------

// The number that names the hand-over messages: the tick count taken when
// the frame registers them, replaced by the number in the exchange file's
// header once that file is read.
extern int32_t gExchangeNumber;
// The exchange file's version as read; the writer writes it back.
extern int32_t gExchangeVersion;
// The message numbers of "HUB REQUEST CLOSE #", "PLUGIN NOTIFY CLOSING
// UPDATE #", "PLUGIN NOTIFY CLOSING NO UPDATE #" and "PLUGIN NOTIFY OPEN #",
// each followed by the exchange number in decimal; 0 until registered.
extern UINT gMsgHubRequestClose;
extern UINT gMsgPlugInClosingUpdate;
extern UINT gMsgPlugInClosingNoUpdate;
extern UINT gMsgPlugInNotifyOpen;

// True for the exchange versions the reader and the writer know: 5000,
// 7500, 8000, 9000 and 10000.
bool IsExchangeVersion(int32_t version);

// Makes `number` the exchange number and registers the four hand-over
// messages under it (a new number replaces the old message numbers).
void RegisterHandOverMessages(int32_t number);

// Writes the current design's sheet back into the host exchange file at
// `path`. gFileWriteOpen is set at the start and cleared only after the
// whole file was stored, so a flag still set afterwards means the write
// failed. 1 after a complete write, 0 otherwise.
int WriteHostExchangeFile(const char* path);

// Command 5307: reads the host exchange file at `path` into the current
// design. Its header renames the hand-over messages with the exchange number
// and makes the host's directory the program directory. Needs a current
// design and its plan window. 1 when the design was loaded.
int ReadHostExchangeFile(const char* path);

// ---- printing ----------------------------------------------------------------------

// Fills the print dialog defaults; once, at start-up.
void InitPrintDialogDefaults();

// ---- layout boxes -------------------------------------------------------------

// 0 until the first paper size was read from the print manager.
extern uint8_t gPaperSizeKnown;

// Head of the sheet's box list, walked in list order.
extern LayoutBox* gLayoutBoxes;

// A new box of the kind with the given frame and rectangle (four floats,
// top, left, bottom, right; null for an empty one) and the defaults of a new
// box, appended at the tail of gLayoutBoxes. Without a current design the
// zeroed box is returned unlinked; without its settings the user is told and
// the zeroed box is returned unlinked. Null when memory runs out.
LayoutBox* CreateLayoutBox(int16_t kind, float frameWidth, int16_t frameStyle,
                           const float* rect);

// Codes of ApplyLayoutBoxCommand besides the nudge and select commands.
enum : int {
    kLayoutBoxesBeforeClose = 8100,   // capture the 3D views before the design window closes
    kLayoutBoxesAfterClose = 8101,    // the design window has closed
    kLayoutBoxesDeselect = 8102,      // deselect every box, closing a live 3D view box
};

// Carries out a command on the layout boxes of the sheet; `value` is not
// read. Nothing without boxes or without a current design.
void ApplyLayoutBoxCommand(intptr_t value, int command, DesignSettings* settings);

struct HitRecord;

// While set (1 at start), plan view boxes are drawn with their handles.
extern uint8_t gDrawBoxHandles;
// Draws the box (frame and contents) into the context; `filled` receives
// the rectangle drawn.
void DrawLayoutBox(HDC dc, LayoutBox* box, int flag, RECT* filled);
// A press at the hit record's point (logical units of the plan): true when
// it lies on a layout box or one of its handles; `selected` becomes 1 when
// that box was already selected (the press may move or resize it), 0 when
// the press only selects it now.
bool SelectLayoutBoxAtPoint(HitRecord* hit, UINT message, int* selected);
// The box under the press point; the handle flags of the others are cleared.
LayoutBox* FindLayoutBoxAtPoint(HitRecord* hit, UINT message, DesignSettings* settings);
// Selects the box under the press point and arms its move or corner flag.
void TrackLayoutBoxHover(HitRecord* hit, UINT message);
// The popup menu of the box under the press point, carried out.
void ShowLayoutBoxMenu(HitRecord* hit, UINT message, DesignSettings* settings);

// ---- plug-in data ----------------------------------------------------------------

// Stores the block under the key in the current design's plug-in data list,
// freeing the block the node held. Nothing without a design or data, or for
// a size of 0 or less; when no node has the key the block is not stored and
// stays the caller's.
void StorePlugInBlob(void* data, int32_t size, int32_t key);

// ---- plug-in list ---------------------------------------------------------------

// The window procedures of "PlugInListClass" and "PlugInEntryClass".
LRESULT CALLBACK PlugInListWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PlugInEntryWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- print manager, paper size and file dialogs --------------------------------

// The job byte that ends the print manager's command line.
enum : uint8_t {
    kPrintJobSetup = 1,       // the printer set-up dialog, then report the paper size
    kPrintJobPrint = 2,       // print the sheet of the hand-over file
    kPrintJobPaperSize = 4,   // report the default printer's paper size, no dialog
};
// The print manager's program, the hand-over file it prints and the printer
// settings file it writes, all in the program folder's "Plugins\Sheetwright".
extern const char kSheetpressProgramName[];   // "Sheetpress.EXE"
extern const char kHandOverFileName[];        // "PRINT.TMP"
extern const char kPrinterSettingsFileName[]; // "TvoPrIn.tpi"
// The print manager keeps the hand-over path and the job byte of its command
// line, with a closing zero, in a buffer of this many characters.
enum : int { kSheetpressArgumentsSize = 512 };

// gAppDirectory followed by "\Plugins\Sheetwright\" and the name. 1 when
// it fits; 0, with an empty path, when it does not or there is no program
// folder.
int PlugInFilePath(const char* name, char* path, size_t size);
// The print manager's arguments: the hand-over file's path followed directly
// by the raw job byte. 0, with an empty text, for job 0, without a program
// folder, or when the path and the byte would not fit the print manager's
// buffer (kSheetpressArgumentsSize) or `size`.
int BuildSheetpressArguments(uint8_t job, char* arguments, size_t size);
// Makes the program folder current and starts the print manager of the
// plug-in folder with the job: its path explicit and quoted, then one blank
// and the arguments byte for byte. 1 when it was started; 0 when the program
// is missing, the line is refused (see BuildSheetpressArguments) or the
// start failed. Shows no message: each caller tells the user its own.
int StartSheetpress(uint8_t job);
// Paper Size (5002) and Printer Setup (8): starts the print manager for the
// printer set-up (flag set, job 1) or for the silent paper-size query of the
// default printer (flag 0, job 4). When it cannot be started the user is
// told and the page keeps its paper size. 0 without a current design with
// settings, else 1.
uint8_t LaunchSheetpress(uint8_t setup);
// The answer to "FRAME PRINT CLOSE": the paper size of the printer settings
// file (the plug-in folder's "TvoPrIn.tpi", [PaperSize] Width and Height,
// 363 and 500 when missing) becomes the page's; sets gPaperSizeKnown.
// Nothing without a current design with settings.
void ReadPaperSizeFromSheetpress();
// Prints the sheet as one page with every layout box drawn.
void PrintLayoutPages(HINSTANCE instance, HWND owner);
// Deletes the selected layout boxes with their images.
void DeleteSelectedLayoutBoxes();
// Prepares the shared file dialog for DXF files.
void InitFileDialog(HWND owner);
// Run the common open or save dialog as the last setup left it; non-zero
// with the path in `path` (512 characters) when a file was chosen.
int ChooseFileToOpen(HWND owner, char* path, char* title);
int ChooseFileToSave(HWND owner, char* path, char* title);

#endif
