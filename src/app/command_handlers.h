// What the frame's command handlers share: the context a command works on
// and the handlers of the view, 3D and design commands that the dispatch
// hands every command it has no action for.
#ifndef SHEET_APP_COMMAND_HANDLERS_H
#define SHEET_APP_COMMAND_HANDLERS_H

#include <windows.h>

#include <cstddef>
#include <cstdint>

struct DesignDocument;
struct DesignSettings;
struct FloorLayer;

// What a command works on: the current design with its settings and
// floors.
struct CommandContext {
    HWND frame;
    WPARAM wParam;
    LPARAM lParam;
    DesignDocument* design;
    DesignSettings* settings;
    FloorLayer* firstFloor;
    FloorLayer* workingFloor;
};

// The object command that tells every object that the drawing style of
// the design changed.
const int32_t kObjectsRestyled = 7001;

// True when the command is one of theirs (it was carried out, or needed
// what is missing and did nothing).
bool HandleViewCommand(const CommandContext& c, int command);
bool HandleDesignCommand(const CommandContext& c, int command);

// The design's elevation record takes the working elevation and, with
// `mergeSelection`, the merged elevation of the selection; the elevation
// pane then shows it.
void RefreshMergedElevation(const CommandContext& c, bool mergeSelection);

// Sends the command to the frame, as a menu would.
void SendCommand(HWND frame, int command);
// Copies the text into a buffer; 0, with the buffer emptied, when it does
// not fit.
int CopyText(char* buffer, size_t size, const char* text);
// A heap copy of the text; null when memory runs out.
char* CopyToHeap(const char* text);
// The design window of the plan window; null without one.
HWND DesignWindowOfPlan();

#endif
