// Plan input, snapping and editing tools: mouse input in the plan in three
// phases, the tool dispatcher, snapping, the point-input loop and the
// selection, move, resize, rotate, dimension, CAD, text and camera tools.
#ifndef SHEET_INPUT_INPUT_H
#define SHEET_INPUT_INPUT_H

#include <windows.h>

#include <cstdint>

// The ToolId of the active tool; -1 when there is none.
extern int16_t gCurrentTool;

struct DesignObject;
struct HitRecord;

// The input state of the active tool.
struct ToolInputState {
    int32_t pendingObjectFlag;      // set while an object is built over several presses
    DesignObject* pendingObject;
    uint8_t snapSuppress;
    int16_t modifierFlags;          // Shift and Ctrl at the last phase
    int16_t previousModifierFlags;
    uint8_t dragStarted;
    uint8_t rubberBandDrawn;
};
extern ToolInputState gToolInput;

// Ends a pending tool gesture: a pending object that the tool finished is
// added to the working floor; the design's handleMode becomes -1 and its
// tool flag and the pending object are cleared.
void ResetToolState();

// The three phases of a tool gesture (points in the plan window's logical
// units): the press, each drag step (current, previous and press point) and
// the release.
void BeginToolDrag(int x, int y);
void ContinueToolDrag(int x, int y, int previousX, int previousY, int pressX, int pressY);
void EndToolDrag(int x, int y, int previousX, int previousY, int pressX, int pressY);
// The Resize Segment tool's press: the segment length dialog of a clicked
// segment.
void ResizeSegmentToolHandler(int x, int y);
// The press of the gesture: its design point (the anchor, which a handler
// may move) and its window point.
extern float gAnchorPoint[3];
extern POINT gPressWindowPoint;
// Calls the current tool's handler with the window point, the design point
// and the phase (1 press, 2 drag step, 3 release).
void DispatchToolMouse(int windowX, int windowY, float x, float y, float z, int16_t phase);
// The marquee of a select gesture that grabbed nothing: at the release,
// what lies inside the rectangle from the press to the window point is
// selected.
void MarqueeSelect(int windowX, int windowY, float x, float y, float z, int16_t phase);
// The snapped design point of a window point (logical units).
void ComputeInputPoint(int x, int y, float* designX, float* designY, float* designZ,
                       int unused, HitRecord* hit, int mode);
// The design point under a view point (logical units): the depth of the
// view plane (no hit object is taken yet), the perspective and the camera
// transform undone, divided by the zoom with `unzoom` (provisional form:
// no snapping).
void ComputeInputElevation(float viewX, float viewY, float* x, float* y, float* z, uint8_t snap,
                           HitRecord* hit, uint8_t unzoom);
// True when the point lies in the 3D camera marker drawn in the plan, with
// the part hit; DragCameraMarker drags that part while a button is held.
bool HitTestCameraMarker(int x, int y, int16_t* part);
void DragCameraMarker(HDC dc, HWND plan, int x, int y, int16_t part);

// Provisional: until the tools are built, each phase only records its call
// (a drag step only when the point moved; the first kToolPhaseLogSize
// calls are kept) for the tests of the frame.
struct ToolPhaseCall {
    int16_t phase;          // 1 press, 2 drag step, 3 release, 4 Resize Segment's press
    int16_t tool;
    POINT point;
    POINT previous;
    POINT press;
};
const int kToolPhaseLogSize = 256;
extern ToolPhaseCall gToolPhaseLog[kToolPhaseLogSize];
extern int32_t gToolPhaseCount;

struct DesignSettings;

// Snaps x and z down to the snap grid (the grid line at or below the value
// truncated to an integer); y is not touched. False, with the point left
// alone, when a spacing is 0 or an argument is missing.
bool SnapToGrid(const DesignSettings* settings, float* x, float* y, float* z);

// A figure's rectangle in its view plane: v and u of one corner, then of
// the other (top, left, bottom, right); the corners need not be ordered.
struct ShapeRect {
    float top, left, bottom, right;
};
// The ellipse inscribed in the rectangle, from `startAngle` over `sweep`
// degrees (a sweep within 0.00001 of 0 counts as 1) in spans of at most
// `step` degrees, laid into the view plane (1 x-y, 2 x-z the plan, 3 z-y)
// at the fixed third coordinate. Its points, from the end angle back to the
// start, and their tangents go into the arrays given (the last point left
// out when `closed`), their number to `count`; with `draw` every span is
// drawn with DrawOutlineSegment in the context's pen. Nothing without the
// context, the rectangle and the count.
void ShapeToPolygonPoints(HDC dc, const ShapeRect* shape, float startAngle, float sweep,
                          int16_t plane, float fixed, float* points, float* inTangents,
                          float* outTangents, uint8_t draw, int32_t* count, uint8_t closed,
                          float step);

// Draws the 3D camera marker in the plan when the current design's
// showCamera flag is set; the redraw calls it at the end of every redraw.
void DrawCameraMarker(HDC dc);

// The snap mode of the snap strip (500 to 508), and the flag set while a
// key rather than the mouse changes it.
extern int16_t gSnapMode;
extern uint8_t gSnapKeyboardFlag;
// Selects the next snap mode (after 508 comes 500) and redraws the snap
// strip; the argument is not read.
void CycleSnapMode(int unused);

// The window procedure of "SnapPaneClass".
LRESULT CALLBACK SnapPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#endif
