// Plan input, snapping and editing tools: mouse input in the plan in three
// phases, the tool dispatcher, snapping, the point-input loop and the
// selection, move, resize, rotate, dimension, CAD, text and camera tools.
#ifndef SHEET_INPUT_INPUT_H
#define SHEET_INPUT_INPUT_H

#include <windows.h>

#include <cstdint>

// The ToolId of the active tool; -1 when there is none.
extern int16_t gCurrentTool;

// Ends a pending tool gesture: the design's handleMode becomes -1 and its
// tool flag and the pending object are cleared.
void ResetToolState();

struct DesignSettings;

// Snaps x and z down to the snap grid (the grid line at or below the value
// truncated to an integer); y is not touched. False, with the point left
// alone, when a spacing is 0 or an argument is missing.
bool SnapToGrid(const DesignSettings* settings, float* x, float* y, float* z);

// Draws the 3D camera marker in the plan when the current design's
// showCamera flag is set; the redraw calls it at the end of every redraw.
void DrawCameraMarker(HDC dc);

// The window procedure of "SnapPaneClass".
LRESULT CALLBACK SnapPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#endif
