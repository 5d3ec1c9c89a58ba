// Plan and elevation drawing: drawing the floors and objects of a design
// into a device context, view modes, selection feedback and bitmap helpers.
#ifndef SHEET_PLAN_PLAN_H
#define SHEET_PLAN_PLAN_H

#include <windows.h>

// Puts the corners (x1, y1) and (x2, y2) in order: left and right are the
// smaller and larger x, top and bottom the smaller and larger y.
void NormalizeRect(int x1, int y1, int x2, int y2, RECT* rect);

#endif
