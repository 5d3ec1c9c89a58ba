// Provisional forms of plan drawing services that the design model calls
// until the plan drawing is built.
#include "plan/plan.h"

void NormalizeRect(int x1, int y1, int x2, int y2, RECT* rect)
{
    if (!rect) return;
    rect->left = x1 < x2 ? x1 : x2;
    rect->right = x1 < x2 ? x2 : x1;
    rect->top = y1 < y2 ? y1 : y2;
    rect->bottom = y1 < y2 ? y2 : y1;
}
