// The runtime draws what it is told: windows, GDI into DIB sections, XOR pens.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <vector>

namespace {

// Checks the window and GDI behaviour that drawing code builds on, using real system calls and no
// mocks. One test registers a class with this procedure and stores a pointer-sized value in its
// window. The others draw through a memory context into a Dib and then read the pixels straight
// from its memory, which works only after GDI has flushed its batched calls.
LRESULT CALLBACK ProbeProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(w, m, wp, lp);
}

struct Dib {
    HDC dc = nullptr;
    HBITMAP bmp = nullptr;
    HGDIOBJ old = nullptr;
    uint32_t* bits = nullptr;
    int w, h;
    Dib(int width, int height) : w(width), h(height) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;  // top-down rows
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        void* p = nullptr;
        // The pixel memory belongs to the bitmap, so bits is valid only until the bitmap is
        // deleted.
        bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint32_t*>(p);
        if (bmp) old = SelectObject(dc, bmp);
    }
    ~Dib() {
        // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
        // first.
        if (old) SelectObject(dc, old);
        if (bmp) DeleteObject(bmp);
        if (dc) DeleteDC(dc);
    }
    // The flush lets pending drawing reach the memory before it is read. The mask drops the unused
    // top byte, leaving 0xRRGGBB.
    uint32_t At(int x, int y) const { GdiFlush(); return bits[y * w + x] & 0xFFFFFF; }
};

TEST(Platform, WindowOfRegisteredClassIsCreated) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ProbeProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "PlatformProbeClass";
    // Reserves the bytes at offset 0 that SetWindowLongPtrA writes below; without them the call
    // fails.
    wc.cbWndExtra = sizeof(LONG_PTR);
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND w = CreateWindowA("PlatformProbeClass", "probe", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                           nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(w, nullptr);
    char cls[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    EXPECT_STREQ(cls, "PlatformProbeClass");
    // A window word holds a whole pointer in this 64-bit build.
    LONG_PTR big = (LONG_PTR)0x123456789ABCLL;
    SetWindowLongPtrA(w, 0, big);
    EXPECT_EQ(GetWindowLongPtrA(w, 0), big);
    EXPECT_TRUE(DestroyWindow(w));
    UnregisterClassA("PlatformProbeClass", wc.hInstance);
}

TEST(Platform, GdiDrawsIntoDibSection) {
    Dib d(64, 32);
    ASSERT_NE(d.bits, nullptr);
    RECT all{0, 0, 64, 32};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(d.dc, &all, white);
    DeleteObject(white);
    RECT r{10, 5, 20, 15};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(d.dc, &r, red);
    DeleteObject(red);
    // DIB pixels are BGR in memory: red is 0xFF0000 as a 32-bit value.
    EXPECT_EQ(d.At(15, 10), 0xFF0000u);
    EXPECT_EQ(d.At(9, 10), 0xFFFFFFu);
    EXPECT_EQ(d.At(20, 10), 0xFFFFFFu);  // right edge is exclusive
    EXPECT_EQ(GetPixel(d.dc, 12, 6), RGB(255, 0, 0));
}

// R2_NOTXORPEN stores NOT (pen XOR pixel). With a black pen that inverts the pixel, so a second
// pass over the same line restores it.
TEST(Platform, NotXorLineDrawnTwiceLeavesPictureUnchanged) {
    Dib d(64, 64);
    ASSERT_NE(d.bits, nullptr);
    // The multiplication scatters the values, so the line crosses many different colours and not
    // one flat background.
    for (int i = 0; i < 64 * 64; ++i) d.bits[i] = (uint32_t)(i * 2654435761u) & 0xFFFFFF;
    GdiFlush();
    std::vector<uint32_t> before(d.bits, d.bits + 64 * 64);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(d.dc, pen);
    SetROP2(d.dc, R2_NOTXORPEN);
    MoveToEx(d.dc, 2, 3, nullptr);
    LineTo(d.dc, 60, 50);
    GdiFlush();
    EXPECT_NE(std::memcmp(before.data(), d.bits, before.size() * 4), 0) << "the first pass drew nothing";
    MoveToEx(d.dc, 2, 3, nullptr);
    LineTo(d.dc, 60, 50);
    GdiFlush();
    EXPECT_EQ(std::memcmp(before.data(), d.bits, before.size() * 4), 0);
    SelectObject(d.dc, oldPen);
    DeleteObject(pen);
}

}  // namespace
