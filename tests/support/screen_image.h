// The client area of a window as the screen shows it, read through the
// screen's device context, and the black frames drawn in it: what the
// end-to-end tests find on the program's windows.
#ifndef SHEET_TESTS_SUPPORT_SCREEN_IMAGE_H
#define SHEET_TESTS_SUPPORT_SCREEN_IMAGE_H

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace testing_support {

// The client area of a window as the screen shows it, pixel by pixel.
class ScreenImage {
public:
    bool Capture(HWND window) { return Read(window, false); }
    // The client area as the window's own device context holds it: what the
    // program has drawn, also before the screen shows it.
    bool CaptureDrawn(HWND window) { return Read(window, true); }
    // Any rectangle of the screen, in screen coordinates: a window's
    // caption and menu bar, say.
    bool CaptureScreen(const RECT& area)
    {
        return ReadDC(nullptr, area.left, area.top, area.right - area.left,
                      area.bottom - area.top);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    // Black: the frame of a box drawn in the sample's black pen.
    bool Black(int x, int y) const
    {
        uint32_t v = pixels_[(size_t)y * width_ + x];
        return ((v >> 16) & 0xFF) < 40 && ((v >> 8) & 0xFF) < 40 && (v & 0xFF) < 40;
    }
    // Ink: a dark stroke of the drawing, against the light sheet.
    bool Ink(int x, int y) const
    {
        uint32_t v = pixels_[(size_t)y * width_ + x];
        int r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
        return r < 160 && g < 160 && (r + g + b) < 420;
    }
    // Every pixel, row by row from the top left.
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    // The colour at a point of the client area.
    COLORREF Colour(int x, int y) const
    {
        uint32_t v = pixels_[(size_t)y * width_ + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }

private:
    bool Read(HWND window, bool own)
    {
        RECT client = {};
        if (!GetClientRect(window, &client)) return false;
        POINT origin = { 0, 0 };
        if (!own) ClientToScreen(window, &origin);
        return ReadDC(own ? window : nullptr, origin.x, origin.y, client.right, client.bottom);
    }

    // `width` by `height` pixels from (x, y) of the device context of
    // `window`, or of the screen without one.
    bool ReadDC(HWND window, int x, int y, int width, int height)
    {
        width_ = width;
        height_ = height;
        pixels_.clear();
        if (width_ <= 0 || height_ <= 0) return false;
        HDC screen = GetDC(window);
        HDC memory = CreateCompatibleDC(screen);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -height_;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bool ok = false;
        if (bitmap) {
            HGDIOBJ old = SelectObject(memory, bitmap);
            ok = BitBlt(memory, 0, 0, width_, height_, screen, x, y, SRCCOPY) != 0;
            GdiFlush();
            const uint32_t* p = static_cast<const uint32_t*>(bits);
            pixels_.assign(p, p + (size_t)width_ * height_);
            SelectObject(memory, old);
            DeleteObject(bitmap);
        }
        DeleteDC(memory);
        ReleaseDC(window, screen);
        return ok;
    }

    int width_ = 0, height_ = 0;
    std::vector<uint32_t> pixels_;
};

// The longest run of pixels that pass `test` along a row or column.
template <typename Test>
inline int LongestRun(int from, int to, Test test)
{
    int best = 0, run = 0;
    for (int i = from; i < to; i++) {
        run = test(i) ? run + 1 : 0;
        if (run > best) best = run;
    }
    return best;
}

// The largest rectangle outlined in black: two rows with long black runs
// over the same columns, joined by black columns at both ends.
inline bool FindBlackFrame(const ScreenImage& image, RECT* frame)
{
    const int minimum = 60;
    long bestArea = 0;
    for (int top = 0; top < image.height(); top++) {
        for (int x0 = 0; x0 < image.width(); x0++) {
            if (!image.Black(x0, top) || (x0 > 0 && image.Black(x0 - 1, top))) continue;
            int x1 = x0;
            while (x1 + 1 < image.width() && image.Black(x1 + 1, top)) x1++;
            if (x1 - x0 < minimum) continue;
            int bottom = top;
            while (bottom + 1 < image.height() && image.Black(x0, bottom + 1)
                   && image.Black(x1, bottom + 1))
                bottom++;
            if (bottom - top < minimum) continue;
            if (LongestRun(x0, x1 + 1, [&](int x) { return image.Black(x, bottom); }) < x1 - x0)
                continue;
            long area = (long)(x1 - x0) * (bottom - top);
            if (area > bestArea) {
                bestArea = area;
                *frame = RECT{ x0, top, x1, bottom };
            }
        }
    }
    return bestArea > 0;
}

// The walls of the house inside the frame: the longest horizontal and
// vertical runs of thick ink (two pixels across: the wall bodies, not the
// one-pixel dimension lines beside them), and where they lie. Doors and
// windows blank their walls, so a wall with an opening counts by its longer
// piece.
struct Walls {
    int horizontal = 0, vertical = 0;
    RECT extent = { 32767, 32767, -32767, -32767 };
};

inline Walls FindWalls(const ScreenImage& image, const RECT& frame)
{
    Walls w;
    const int inset = 3;
    const int left = frame.left + inset, right = frame.right - inset;
    const int top = frame.top + inset, bottom = frame.bottom - inset;
    auto across = [&](int y) {
        return LongestRun(left, right, [&](int x) { return image.Ink(x, y) && image.Ink(x, y + 1); });
    };
    auto down = [&](int x) {
        return LongestRun(top, bottom, [&](int y) { return image.Ink(x, y) && image.Ink(x + 1, y); });
    };
    for (int y = top; y < bottom; y++) w.horizontal = std::max(w.horizontal, across(y));
    for (int x = left; x < right; x++) w.vertical = std::max(w.vertical, down(x));
    // The wall rectangle: the rows and columns that carry long runs.
    for (int y = top; y < bottom; y++) {
        if (across(y) < w.horizontal / 3) continue;
        w.extent.top = std::min(w.extent.top, (LONG)y);
        w.extent.bottom = std::max(w.extent.bottom, (LONG)y);
    }
    for (int x = left; x < right; x++) {
        if (down(x) < w.vertical / 3) continue;
        w.extent.left = std::min(w.extent.left, (LONG)x);
        w.extent.right = std::max(w.extent.right, (LONG)x);
    }
    return w;
}

}  // namespace testing_support

#endif
