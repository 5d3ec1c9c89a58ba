// What a picture of the sample house seen from its 3D view box's view must
// show, wherever the picture was read (the render window's frame buffer,
// the box on the screen, the printed page): the brick walls where the
// camera puts the house, the sky above, the ground below, and the window
// open in its wall.
//
// The 3D view shades a colour by changing its value and multiplies a
// texture's grey picture into it, so a surface keeps the hue and the
// saturation of its colour: pixels are told apart by those two.
#ifndef SHEET_TESTS_SUPPORT_HOUSE_VIEW_H
#define SHEET_TESTS_SUPPORT_HOUSE_VIEW_H

#include "sample_exchange.h"
#include "support/gui.h"
#include "support/injected_input.h"
#include "support/screen_image.h"
#include "support/stand_in_host.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace testing_support {

// A picture, 0xRRGGBB, top row first.
struct RgbPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[(size_t)y * width + x]; }
    // The rectangle (right and bottom exclusive) of a larger picture.
    RgbPicture Cut(const RECT& r) const
    {
        RgbPicture part;
        part.width = r.right - r.left;
        part.height = r.bottom - r.top;
        if (part.width <= 0 || part.height <= 0 || r.left < 0 || r.top < 0 || r.right > width
            || r.bottom > height)
            return RgbPicture();
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++) part.pixels.push_back(At(x, y));
        return part;
    }
};

// A 24-bit bottom-up picture of rows padded to four bytes, blue first (a
// captured 3D image, a BMP file's pixels).
inline RgbPicture PictureOfBgrRows(const uint8_t* rows, int width, int height)
{
    RgbPicture p;
    if (!rows || width <= 0 || height <= 0) return p;
    p.width = width;
    p.height = height;
    const size_t stride = ((size_t)width * 3 + 3) & ~(size_t)3;
    for (int y = 0; y < height; y++) {
        const uint8_t* row = rows + (size_t)(height - 1 - y) * stride;
        for (int x = 0; x < width; x++)
            p.pixels.push_back((uint32_t)row[3 * x + 2] << 16 | (uint32_t)row[3 * x + 1] << 8
                               | row[3 * x]);
    }
    return p;
}

// Whether a pixel has the hue and saturation of an 8-bit colour.
inline bool HasHueOf(uint32_t pixel, const int* colour)
{
    auto hueSaturation = [](double r, double g, double b, double* hue, double* saturation) {
        const double high = std::fmax(r, std::fmax(g, b)), low = std::fmin(r, std::fmin(g, b));
        *saturation = high > 0.0 ? (high - low) / high : 0.0;
        double h = 0.0;
        if (high > low) {
            if (high == r) h = 60.0 * (g - b) / (high - low);
            else if (high == g) h = 120.0 + 60.0 * (b - r) / (high - low);
            else h = 240.0 + 60.0 * (r - g) / (high - low);
        }
        *hue = h < 0.0 ? h + 360.0 : h;
    };
    double h0, s0, h1, s1;
    hueSaturation(colour[0], colour[1], colour[2], &h0, &s0);
    const double r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    // Too dark to tell a hue.
    if (std::fmax(r, std::fmax(g, b)) < 40.0) return false;
    hueSaturation(r, g, b, &h1, &s1);
    double dh = std::fabs(h1 - h0);
    if (dh > 180.0) dh = 360.0 - dh;
    return dh <= 16.0 && std::fabs(s1 - s0) <= 0.2;
}

// The vertical field of view (degrees) of the walk-through camera at its
// middle field-of-view step, the one the sample's box keeps.
const double kWalkFieldOfView = 45.0;

// The sample's walk-through view projected onto a picture of the size:
// the outside faces of the door's wall (z = 0) and the window's wall
// (x = 960) and the window's opening, as quadrilaterals of picture points.
struct HouseOutline {
    POINT faces[2][4];
    POINT window[4];
};

// A point of the design (page units, the height upwards) where the sample's
// walk-through view puts it on a picture of the size.
inline POINT ProjectSampleViewPoint(double x, double y, double z, int width, int height)
{
    using namespace sample_exchange;
    const double eyeX = kSpaceviewEye[0], eyeZ = kSpaceviewEye[1];
    const double heading = kSpaceviewHeading * 3.14159265358979 / 180.0;
    const double focal = 1.0 / std::tan(kWalkFieldOfView / 2.0 * 3.14159265358979 / 180.0);
    const double aspect = (double)width / height;
    // The camera turned by the heading about the vertical: heading 0
    // looks towards smaller z, 90 towards smaller x.
    const double dx = x - eyeX, dy = y - kSpaceviewEyeHeight, dz = z - eyeZ;
    const double cx = std::cos(heading) * dx - std::sin(heading) * dz;
    const double cz = std::sin(heading) * dx + std::cos(heading) * dz;
    const double depth = -cz;
    const double nx = cx / depth * focal / aspect, ny = dy / depth * focal;
    return POINT{ (LONG)std::lround((nx + 1.0) / 2.0 * width),
                  (LONG)std::lround((1.0 - ny) / 2.0 * height) };
}

inline HouseOutline ProjectSampleHouse(int width, int height)
{
    using namespace sample_exchange;
    // Page units: 1.5 to the inch; the walls 6 inches thick about their
    // points, the heights upwards.
    const double wallTop = kWallHeight * 1.5, half = kWallThickness * 1.5 / 2.0;
    auto project = [&](double x, double y, double z) {
        return ProjectSampleViewPoint(x, y, z, width, height);
    };
    HouseOutline o;
    const double x0 = -half, x1 = kHouseWidth + half, z0 = -half;
    const double door[4][3] = { { x0, 0, z0 }, { x1, 0, z0 }, { x1, wallTop, z0 },
                                { x0, wallTop, z0 } };
    const double side[4][3] = { { x1, 0, z0 }, { x1, 0, kHouseDepth + half },
                                { x1, wallTop, kHouseDepth + half }, { x1, wallTop, z0 } };
    const double w0 = kWindowOffset - kWindowWidth / 2, w1 = kWindowOffset + kWindowWidth / 2;
    const double top = kWindowElevation + kWindowHeight;
    const double window[4][3] = { { x1, kWindowElevation, w0 }, { x1, kWindowElevation, w1 },
                                  { x1, top, w1 }, { x1, top, w0 } };
    for (int i = 0; i < 4; i++) {
        o.faces[0][i] = project(door[i][0], door[i][1], door[i][2]);
        o.faces[1][i] = project(side[i][0], side[i][1], side[i][2]);
        o.window[i] = project(window[i][0], window[i][1], window[i][2]);
    }
    return o;
}

// Inside a convex quadrilateral, either way round.
inline bool InsideQuad(const POINT* q, int x, int y)
{
    int sign = 0;
    for (int i = 0; i < 4; i++) {
        const POINT& a = q[i];
        const POINT& b = q[(i + 1) % 4];
        const long cross = (long)(b.x - a.x) * (y - a.y) - (long)(b.y - a.y) * (x - a.x);
        if (cross == 0) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

// The shares of the picture's pixels of a colour's hue: inside the two
// wall faces, inside the window's opening, along the top and along the
// bottom rows.
struct HouseShares {
    double walls = 0.0, window = 0.0, sky = 0.0, ground = 0.0;
    int wallPixels = 0, windowPixels = 0;
};

inline HouseShares MeasureSampleHouse(const RgbPicture& picture)
{
    using namespace sample_exchange;
    HouseShares s;
    if (picture.width < 20 || picture.height < 20) return s;
    const HouseOutline o = ProjectSampleHouse(picture.width, picture.height);
    // The window is measured inside a margin that leaves its casing out.
    POINT inner[4];
    LONG cx = 0, cy = 0;
    for (const POINT& p : o.window) cx += p.x, cy += p.y;
    cx /= 4;
    cy /= 4;
    for (int i = 0; i < 4; i++)
        inner[i] = POINT{ cx + (o.window[i].x - cx) * 5 / 10, cy + (o.window[i].y - cy) * 5 / 10 };
    int wall = 0, windowWall = 0, sky = 0, ground = 0;
    const int band = picture.height / 10 > 0 ? picture.height / 10 : 1;
    for (int y = 0; y < picture.height; y++)
        for (int x = 0; x < picture.width; x++) {
            const uint32_t v = picture.At(x, y);
            const bool brick = HasHueOf(v, kWallOutsideColour);
            if (InsideQuad(inner, x, y)) {
                s.windowPixels++;
                windowWall += brick;
            } else if (InsideQuad(o.faces[0], x, y) || InsideQuad(o.faces[1], x, y)) {
                s.wallPixels++;
                wall += brick;
            }
            if (y < band) sky += HasHueOf(v, kSkyColour);
            if (y >= picture.height - band) ground += HasHueOf(v, kGroundColour);
        }
    const double rowPixels = (double)band * picture.width;
    if (s.wallPixels) s.walls = (double)wall / s.wallPixels;
    if (s.windowPixels) s.window = (double)windowWall / s.windowPixels;
    s.sky = sky / rowPixels;
    s.ground = ground / rowPixels;
    return s;
}

// The sample house as its 3D view box shows it: brick over most of the
// walls' projected faces (doors, windows and the cut of the picture's edge
// take the rest), the window open in its wall (less than half of its middle
// brick: a small picture blends its casing into it), sky along the top,
// ground along the bottom.
inline ::testing::AssertionResult ShowsSampleHouse(const RgbPicture& picture)
{
    const HouseShares s = MeasureSampleHouse(picture);
    if (s.wallPixels > 200 && s.walls > 0.7 && s.windowPixels >= 12 && s.window < 0.5
        && s.sky > 0.8 && s.ground > 0.8)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "a picture of " << picture.width << " x " << picture.height << ": brick over "
        << s.walls << " of " << s.wallPixels << " wall pixels and " << s.window << " of "
        << s.windowPixels << " window pixels, sky along " << s.sky << " of the top, ground along "
        << s.ground << " of the bottom";
}

// ---- the sample's sheet in the running program --------------------------------------

// The screen's picture of a window's client area.
inline RgbPicture ScreenPicture(const ScreenImage& image)
{
    RgbPicture p;
    p.width = image.width();
    p.height = image.height();
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++) {
            const COLORREF c = image.Colour(x, y);
            p.pixels.push_back((uint32_t)GetRValue(c) << 16 | (uint32_t)GetGValue(c) << 8
                               | GetBValue(c));
        }
    return p;
}

// Where the plan window shows the sample's sheet: the plan box's frame,
// the 3D view box (with the sample's spaceviewBox option) and a point of
// the sheet beside that box, left of it.
struct SampleSheetOnScreen {
    RECT planFrame = {};
    RECT viewBox = {};
    POINT beside = {};
};

// The plan box, the largest black frame of its own proportions, waited for
// up to `timeout`, gives the sheet's scale, and with it the rest.
inline ::testing::AssertionResult FindSampleSheetOnScreen(HWND plan, DWORD timeout,
                                                         SampleSheetOnScreen* out)
{
    const float* planBox = sample_exchange::kPlanBoxRect;   // top, left, bottom, right
    const float* viewBox = sample_exchange::kSpaceviewBoxRect;
    const float planRatio = (planBox[3] - planBox[1]) / (planBox[2] - planBox[0]);
    ScreenImage image;
    RECT frame = {};
    if (!PumpUntil(
            [&] {
                if (!image.Capture(plan) || !FindBlackFrame(image, &frame)) return false;
                const float ratio = (float)(frame.right - frame.left) / (frame.bottom - frame.top);
                return frame.right - frame.left > 100 && ratio > planRatio * 0.95f
                    && ratio < planRatio * 1.05f;
            },
            timeout))
        return ::testing::AssertionFailure() << "no plan box on the sheet";
    out->planFrame = frame;
    const float sx = (frame.right - frame.left) / (planBox[3] - planBox[1]);
    const float sy = (frame.bottom - frame.top) / (planBox[2] - planBox[0]);
    auto x = [&](float v) { return frame.left + (int)((v - planBox[1]) * sx); };
    auto y = [&](float v) { return frame.top + (int)((v - planBox[0]) * sy); };
    out->viewBox = RECT{ x(viewBox[1]), y(viewBox[0]), x(viewBox[3]), y(viewBox[2]) };
    out->beside = POINT{ x(viewBox[1] - 900.0f), (out->viewBox.top + out->viewBox.bottom) / 2 };
    if (out->viewBox.bottom >= image.height())
        return ::testing::AssertionFailure() << "the 3D view box lies below the window";
    return ::testing::AssertionSuccess();
}

// What the screen shows inside the 3D view box's frame.
inline RgbPicture SpaceviewBoxPicture(HWND plan, const SampleSheetOnScreen& sheet)
{
    ScreenImage image;
    if (!image.Capture(plan)) return RgbPicture();
    const int inset = 4;
    const RECT& box = sheet.viewBox;
    return ScreenPicture(image).Cut(
        RECT{ box.left + inset, box.top + inset, box.right - inset, box.bottom - inset });
}

// The 3D view box's view opened with the box tool (the layout box strip's
// third button, child id 8008) and a real press into the box, then closed
// by a press on the sheet beside it, which captures its picture into the
// box. `whileOpen`, when given, runs while the view is open; a failure of
// it ends the steps.
inline ::testing::AssertionResult OpenAndCloseSpaceviewBox(
    const StandInHost& host, HWND frame, HWND plan, const SampleSheetOnScreen& sheet,
    DWORD timeout, const std::function<::testing::AssertionResult()>& whileOpen = nullptr)
{
    HWND tool = FindVisibleChild(frame, "ToolPaneClass", 8008);
    if (!tool) return ::testing::AssertionFailure() << "no 3D view box tool button";
    const RECT& box = sheet.viewBox;
    InputScript open;
    open.LeftClick(tool, 6, 6).LeftClick(plan, (box.left + box.right) / 2,
                                         (box.top + box.bottom) / 2);
    if (!open.Run()) return ::testing::AssertionFailure() << open.failure();
    if (!PumpUntil([&] { return host.FindProgramChild("RenderClass") != nullptr; }, timeout))
        return ::testing::AssertionFailure() << "the box's view does not open";
    if (whileOpen) {
        const ::testing::AssertionResult done = whileOpen();
        if (!done) return done;
    }
    InputScript close;
    close.LeftClick(plan, sheet.beside.x, sheet.beside.y);
    if (!close.Run()) return ::testing::AssertionFailure() << close.failure();
    if (!PumpUntil([&] { return host.FindProgramChild("RenderClass") == nullptr; }, timeout))
        return ::testing::AssertionFailure() << "the render window stays";
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support

#endif
