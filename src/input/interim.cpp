// Provisional forms of the plan tools that later steps build: the handlers
// the dispatcher calls and the shape sampler.
#include "input/input.h"
#include "model/records.h"
#include "model/model.h"
#include "app/app.h"
#include "files/files.h"
#include "layout/layout.h"
#include "plan/plan.h"

#include <cmath>
#include <cstring>

namespace {

// The tools of the later steps take no part in a gesture yet: each lets the
// gesture end at the release.
void EndAtRelease(int16_t phase)
{
    if (phase == 3) EndPlanGesture();
}

}  // namespace

void TextToolHandler(float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

void UnlabelledDimensionToolHandler(float, float, float, int16_t phase)
{
    EndAtRelease(phase);
}

namespace {

LONG WindowValue(float v)
{
    const float w = v + 0.5f;
    if (!(w > -2147483648.0f && w < 2147483648.0f)) return 0;
    return (int16_t)(int32_t)w;
}

}  // namespace

// The shape handle drags are not built yet: the corners are only ordered,
// zoomed and centred as the shape tools ask.
void SetShapeRectFromCorners(float x1, float y1, float x2, float y2, ShapeRect* shape,
                             RECT* window, uint8_t zoom, uint8_t centred)
{
    if (!shape || !window) return;
    if (zoom) {
        x1 = ZoomFloat(x1);
        y1 = ZoomFloat(y1);
        x2 = ZoomFloat(x2);
        y2 = ZoomFloat(y2);
    }
    float grow = 0.0f;
    if (y1 >= y2) {
        shape->top = y2;
        shape->bottom = y1;
        if (centred) grow = y1 - y2;
        shape->bottom += grow;
        window->top = WindowValue(shape->top);
        window->bottom = WindowValue(y1) + WindowValue(grow);
    } else {
        shape->top = y1;
        shape->bottom = y2;
        if (centred) grow = y2 - y1;
        shape->top -= grow;
        window->top = WindowValue(y1) - WindowValue(grow);
        window->bottom = WindowValue(shape->bottom);
    }
    grow = 0.0f;
    if (x1 >= x2) {
        shape->left = x2;
        shape->right = x1;
        if (centred) grow = x1 - x2;
        shape->right += grow;
        window->left = WindowValue(shape->left);
        window->right = WindowValue(x1) + WindowValue(grow);
    } else {
        shape->left = x1;
        shape->right = x2;
        if (centred) grow = x2 - x1;
        shape->left -= grow;
        window->left = WindowValue(x1) - WindowValue(grow);
        window->right = WindowValue(shape->right);
    }
}

void ConstrainEqualExtent(int16_t modifiers, float x1, float y1, float x2, float y2,
                          ShapeRect* shape, RECT* window, uint8_t zoom, uint8_t centred)
{
    if (!shape || !window) return;
    if (modifiers & kModifierShift) {
        const float extent = std::fabs(x2 - x1);
        y2 = y2 > y1 ? y1 + extent : y1 - extent;
    }
    SetShapeRectFromCorners(x1, y1, x2, y2, shape, window, zoom, centred);
}
