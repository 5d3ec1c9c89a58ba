// Provisional forms of design model services that the plan drawing calls
// until their own part of the model is built.
#include "model/model.h"

#include <cmath>

BOOL MovePenTo(HDC dc, int x, int y)
{
    return MoveToEx(dc, (int16_t)x, (int16_t)y, nullptr);
}

BOOL SetViewOrigin(HDC dc, int x, int y)
{
    return SetWindowOrgEx(dc, (int16_t)x, (int16_t)y, nullptr);
}

float AbsFloat(float value)
{
    return (float)fabs((double)value);
}

float SplitFloat(float value, float* whole)
{
    double integral = 0.0;
    double fraction = modf((double)value, &integral);
    if (whole) *whole = (float)integral;
    return (float)fraction;
}

float FloorFloat(float value)
{
    return (float)floor((double)value);
}
