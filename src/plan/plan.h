// Plan and elevation drawing: drawing the floors and objects of a design
// into a device context, view modes, selection feedback and bitmap helpers.
#ifndef SHEET_PLAN_PLAN_H
#define SHEET_PLAN_PLAN_H

#include <windows.h>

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

#endif
