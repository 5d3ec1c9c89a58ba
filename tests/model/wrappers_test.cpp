// The device-context wrappers cut coordinates to 16 bits; the float
// wrappers compute in double and return floats.
#include "model/model.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>

namespace {

// Owns the context for the scope of a test, so an ASSERT that returns early still deletes it.
class MemoryDC {
public:
    MemoryDC() : dc_(CreateCompatibleDC(nullptr)) {}
    ~MemoryDC() { DeleteDC(dc_); }
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

TEST(DeviceContextWrappers, CoordinatesAreCutToTheirLow16BitsWithTheirSign)
{
    MemoryDC dc;
    ASSERT_NE(nullptr, dc.get());
    struct Case {
        int value;
        int cut;
    };
    // 70000 - 65536 = 4464; 40000 is above 32767, so it wraps to 40000 - 65536 = -25536.
    const Case cases[] = { { 70000, 4464 }, { 40000, -25536 }, { -70000, -4464 },
                           { 32767, 32767 }, { -5, -5 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        POINT at = {};
        EXPECT_TRUE(MovePenTo(dc.get(), c.value, 7));
        ASSERT_TRUE(GetCurrentPositionEx(dc.get(), &at));
        EXPECT_EQ(c.cut, at.x);
        EXPECT_EQ(7, at.y);

        // The wide value goes in y here and in x above, so the cut is checked on both coordinates.
        EXPECT_TRUE(SetViewOrigin(dc.get(), 3, c.value));
        POINT origin = {};
        ASSERT_TRUE(GetWindowOrgEx(dc.get(), &origin));
        EXPECT_EQ(3, origin.x);
        EXPECT_EQ(c.cut, origin.y);
    }

    // A new context is in MM_TEXT, where GDI ignores window extents, so the mode has to change
    // first.
    SetMapMode(dc.get(), MM_ANISOTROPIC);
    EXPECT_TRUE(SetViewExtent(dc.get(), 70000, 200));
    SIZE extent = {};
    ASSERT_TRUE(GetWindowExtEx(dc.get(), &extent));
    EXPECT_EQ(4464, extent.cx);
    EXPECT_EQ(200, extent.cy);

    SetViewOrigin(dc.get(), 10, 20);
    EXPECT_TRUE(OffsetViewOrigin(dc.get(), -4, 5));
    POINT origin = {};
    GetWindowOrgEx(dc.get(), &origin);
    EXPECT_EQ(6, origin.x);
    EXPECT_EQ(25, origin.y);
}

TEST(FloatWrappers, ComputeInDoubleAndReturnFloats)
{
    float whole = 0.0f;
    // The split truncates toward zero and both parts keep the sign; a floor would give -3 and 0.5.
    EXPECT_EQ(-0.5f, SplitFloat(-2.5f, &whole));
    EXPECT_EQ(-2.0f, whole);
    EXPECT_EQ(0.25f, SplitFloat(3.25f, &whole));
    EXPECT_EQ(3.0f, whole);
    EXPECT_EQ(-1.0f, FloorFloat(-0.5f));
    EXPECT_EQ(2.0f, FloorFloat(2.99f));
    EXPECT_EQ(2.5f, AbsFloat(-2.5f));
    EXPECT_EQ(3.0f, SqrtFloat(9.0f));
    EXPECT_EQ(8.0f, PowFloat(2.0f, 3.0f));
    // These results are rounded, so they are compared within a few units in the last place; the
    // values above are exact in binary.
    EXPECT_FLOAT_EQ(3.14159265f, AcosFloat(-1.0f));
    EXPECT_FLOAT_EQ(1.0f, SinFloat(1.57079633f));
    EXPECT_FLOAT_EQ(-1.0f, CosFloat(3.14159265f));
    EXPECT_FLOAT_EQ(0.78539816f, Atan2Float(1.0f, 1.0f));
}

}  // namespace
