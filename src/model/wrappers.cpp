// The device-context and float wrappers: coordinates handed to a device
// context are cut to their low 16 bits (sign-extended), as the plan drawing
// works in 16-bit GDI coordinates; the float forms compute in double and
// return floats.
#include "model/model.h"

#include <cmath>

namespace {

int Cut16(int value)
{
    return (int16_t)(uint16_t)(value & 0xFFFF);
}

}  // namespace

BOOL MovePenTo(HDC dc, int x, int y)
{
    return MoveToEx(dc, Cut16(x), Cut16(y), nullptr);
}

BOOL OffsetViewOrigin(HDC dc, int16_t dx, int16_t dy)
{
    return OffsetWindowOrgEx(dc, dx, dy, nullptr);
}

BOOL SetViewOrigin(HDC dc, int x, int y)
{
    return SetWindowOrgEx(dc, Cut16(x), Cut16(y), nullptr);
}

BOOL SetViewExtent(HDC dc, int x, int y)
{
    return SetWindowExtEx(dc, Cut16(x), Cut16(y), nullptr);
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

float SqrtFloat(float value)
{
    return (float)sqrt((double)value);
}

float PowFloat(float base, float exponent)
{
    return (float)pow((double)base, (double)exponent);
}

float AcosFloat(float value)
{
    return (float)acos((double)value);
}

float SinFloat(float radians)
{
    return (float)sin((double)radians);
}

float CosFloat(float radians)
{
    return (float)cos((double)radians);
}

float FloorFloat(float value)
{
    return (float)floor((double)value);
}

float Atan2Float(float y, float x)
{
    return (float)atan2((double)y, (double)x);
}
