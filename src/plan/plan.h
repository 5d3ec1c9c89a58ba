// Plan and elevation drawing: drawing the floors and objects of a design
// into a device context, view modes, selection feedback and bitmap helpers.
#ifndef SHEET_PLAN_PLAN_H
#define SHEET_PLAN_PLAN_H

#include <windows.h>

#include <cstdint>

// Puts the corners (x1, y1) and (x2, y2) in order: left and right are the
// smaller and larger x, top and bottom the smaller and larger y.
void NormalizeRect(int x1, int y1, int x2, int y2, RECT* rect);

// Sets both scroll bars' ranges from the zoomed lot and their positions from
// the plan window's origin; nothing when either bar is null or there is no
// current design or plan window.
void UpdatePlanScrollBars(HWND horizontal, HWND vertical);
// Puts the centre of the current design's lot in the middle of the plan
// window, updates the design window's scroll bars and invalidates the plan
// window with erasing; nothing without a current design or plan window.
void CenterPlanView();
// Invalidates the whole plan window without erasing and marks a repaint as
// pending; nothing without a plan window.
void InvalidatePlanView();

// The scratch drawing surface: a memory device context with a monochrome
// 1000 x 1000 bitmap whose logical 0, 0 lies in its middle, winding fill,
// the black brush and no pen. Made before the message loop and deleted
// after it; null while it does not exist.
extern HDC gScratchDC;
void CreateScratchDC();
void DeleteScratchDC();

struct DesignObject;
struct ObjectSegment;

// True when the object is drawn in the pass of the plan mask (walls, doors
// and windows in every pass of the floor, electrical, plumbing and HVAC
// plans; exterior walls also in the foundation plan); false for null.
bool IsObjectInPass(const DesignObject* object, int32_t passMask);
// The object's pen width in pixels (zoomed when asked), rounded and at
// least 1; a width of 0 or less gives 0 from -0.1 up and 1 below; 1 for null.
int16_t LineWidthInPixels(const DesignObject* object, uint8_t zoomed);
// For a width of 2 or more stores width / -2 into both outputs.
void HalfOffsets(int16_t width, int16_t* a, int16_t* b);
// XOR feedback on the plan window; drawing a figure twice removes it.
void DrawMoveOutline(DesignObject* object);
void DrawRotationHandle(DesignObject* object);
void ToggleHandleMarks(ObjectSegment* segment, uint8_t filled);
// The end mark of a line-like object (dimensions 100..108): bits 0..6 of the
// flag word at the start of its kind data take the bit of the command
// 5086..5092 (any other command clears them); nothing without kind data.
void SetObjectLineWeight(DesignObject* object, int command);
// Keeps a multi-line text's (kind 145) box at its minimum width and height.
void EnforceMinimumBoxSize(DesignObject* object);

// ---- view mode, zoom and colour printing ---------------------------------------

// The current design's view mode as its view command (5149 the top plan
// view); 0 without a design.
int CurrentViewMode();
// Resets the plan view offset after a zoom or floor change.
void ResetPlanViewOffset();
// 1 when the drawers and the printing use colour.
extern uint8_t gPrintInColor;

#endif
