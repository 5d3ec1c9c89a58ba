// A real render window ("RenderClass", the program's window classes) with
// its OpenGL context current, over a design with a first floor; surface
// groups built by hand in a list of the test's own; orthographic cameras
// that put scene points at known pixels; and the pixels read back from the
// back buffer.
#ifndef SHEET_TESTS_VIEW3D_RENDER_FIXTURE_H
#define SHEET_TESTS_VIEW3D_RENDER_FIXTURE_H

#include "support/design_fixture.h"
#include "support/gui.h"
#include "support/testing.h"
#include "scene/scene.h"
#include "view3d/view3d.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace render_testing {

struct Point3 {
    float x, y, z;                // y is the scene height coordinate (minus the height)
};

struct Rgb {
    int r, g, b;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Every channel within `steps` of the expected one.
inline ::testing::AssertionResult Near(const Rgb& got, const Rgb& expected, int steps = 2)
{
    if (std::abs(got.r - expected.r) <= steps && std::abs(got.g - expected.g) <= steps
        && std::abs(got.b - expected.b) <= steps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << got << ", expected " << expected;
}

// A 16-bit colour of 8-bit channels.
inline void Colour16(int r, int g, int b, uint16_t* out)
{
    out[0] = (uint16_t)(r * 257);
    out[1] = (uint16_t)(g * 257);
    out[2] = (uint16_t)(b * 257);
}

inline Rgb Bytes(const uint16_t* c)
{
    return Rgb{ c[0] / 257, c[1] / 257, c[2] / 257 };
}

// A 24-bit bottom-up BMP file of the pixels given row by row from the
// bottom, 3 bytes (R, G, B) each.
inline std::vector<uint8_t> Bmp24(int width, int height,
                                  const std::function<Rgb(int x, int y)>& pixel)
{
    const uint32_t stride = ((uint32_t)width * 3 + 3) & ~3u;
    const uint32_t imageBytes = stride * (uint32_t)height;
    std::vector<uint8_t> file(54 + imageBytes, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++) file[at + i] = (uint8_t)(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, (uint32_t)file.size());
    put32(10, 54);
    put32(14, 40);
    put32(18, (uint32_t)width);
    put32(22, (uint32_t)height);
    file[26] = 1;
    file[28] = 24;
    put32(34, imageBytes);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            const Rgb c = pixel(x, y);
            uint8_t* p = &file[54 + (size_t)y * stride + (size_t)x * 3];
            p[0] = (uint8_t)c.b;
            p[1] = (uint8_t)c.g;
            p[2] = (uint8_t)c.r;
        }
    return file;
}

class RenderFixture : public testing_support::DesignFixture {
protected:
    static constexpr int kSide = 128;

    void SetUp() override
    {
        // The captures make the program folder (this test's folder) the
        // current one; the next test starts where this one did.
        if (!GetCurrentDirectoryA(sizeof savedFolder_, savedFolder_)) savedFolder_[0] = 0;
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        floor_ = AddFloor();
        design_->workingFloor = floor_;
        savedGrid_ = gTerrainGrid;
        gTerrainGrid = TerrainGrid{ nullptr, 0, 0, { 0, 0, 0, 0 } };
        savedAppDirectory_ = gAppDirectory;
        gAppDirectory = _strdup(dir_.path().c_str());
        FreeScene3D();
        testing_support::UnregisterProgramClasses();
        HINSTANCE instance = GetModuleHandleA(nullptr);
        ASSERT_EQ(1, RegisterWindowClasses(instance));
        parent_ = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, kSide,
                                  kSide, nullptr, nullptr, instance, nullptr);
        ASSERT_NE(parent_, nullptr);
        savedRenderWindow_ = gRenderWindow;
        gRenderWindow = CreateWindowExA(0, "RenderClass", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                        0, 0, kSide, kSide, parent_, (HMENU)(INT_PTR)3, instance,
                                        nullptr);
        ASSERT_NE(gRenderWindow, nullptr);
        ASSERT_EQ(EnsureRenderContext(), 1);
        ASSERT_NE(gRenderContext, nullptr);
        testing_support::Pump();
        wall_ = MakeColouredObject(kKindWall, 0);
        Place(wall_, floor_);
        FrontView();
    }

    void TearDown() override
    {
        FreeList();
        FreeScene3D();
        gSelectionPass = 0;
        gRenderInterrupted = 0;
        gSceneChanged = 0;
        if (parent_) DestroyWindow(parent_);
        parent_ = nullptr;
        gRenderWindow = savedRenderWindow_;
        testing_support::UnregisterProgramClasses();
        free(gTerrainGrid.heights);
        gTerrainGrid = savedGrid_;
        free(gAppDirectory);
        gAppDirectory = savedAppDirectory_;
        DropDesign();
        if (savedFolder_[0]) SetCurrentDirectoryA(savedFolder_);
    }

    void ClearFrame()
    {
        glViewport(0, 0, kSide, kSide);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glShadeModel(GL_SMOOTH);
        glDisable(GL_BLEND);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        gNextStencilValue = 2;
    }

    // Looking along -z: the scene point (x, y, z) lands on pixel (x, -y),
    // the larger z in front.
    void FrontView()
    {
        ClearFrame();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kSide, 0, kSide, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // Looking down: the plan point (x, z) lands on pixel (x, kSide - z),
    // the higher point in front.
    void TopView()
    {
        ClearFrame();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kSide, -kSide, 0, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    }

    Rgb Pixel(int x, int y)
    {
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        uint8_t p[3] = {};
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
        return Rgb{ p[0], p[1], p[2] };
    }

    // A group of one polygon with per-vertex texture coordinates, made by
    // the wall on the first floor; appended to the test's list unless a
    // parent list is given.
    SurfaceGroup* Group(const std::vector<Point3>& points, const std::vector<float>& u,
                        const std::vector<float>& v, const uint16_t* colour,
                        const float* normal, int16_t sourceKind = kKindWall,
                        SurfaceGroup** into = nullptr)
    {
        SurfaceGroup* g = NewSurfaceGroup();
        MeshVertex* vertices = (MeshVertex*)calloc(points.size(), sizeof(MeshVertex));
        for (size_t i = 0; i < points.size(); i++) {
            vertices[i].x = points[i].x;
            vertices[i].y = points[i].y;
            vertices[i].z = points[i].z;
            vertices[i].u = i < u.size() ? u[i] : 0.0f;
            vertices[i].v = i < v.size() ? v[i] : 0.0f;
        }
        EXPECT_NE(AddSurfacePolygon(vertices, (int32_t)points.size(), normal[0], normal[1],
                                    normal[2], g),
                  nullptr);
        g->drawClass = kDrawWallFace;
        g->sourceKind = sourceKind;
        memcpy(g->colorA, colour, sizeof g->colorA);
        memcpy(g->colorB, colour, sizeof g->colorB);
        g->owningObject = g->sourceObject = g->partObject = wall_;
        g->partKind = kKindWall;
        Append(into ? into : &list_, g);
        return g;
    }

    // An upright rectangle in the plane z from (x0, height h0) to (x1, h1);
    // u runs 0 to 1 along x and v 0 to 1 up the height.
    SurfaceGroup* Face(float x0, float h0, float x1, float h1, float z, const uint16_t* colour,
                       const float* normal, int16_t sourceKind = kKindWall,
                       SurfaceGroup** into = nullptr)
    {
        return Group({ { x0, -h0, z }, { x1, -h0, z }, { x1, -h1, z }, { x0, -h1, z } },
                     { 0, 1, 1, 0 }, { 0, 0, 1, 1 }, colour, normal, sourceKind, into);
    }

    // A flat rectangle at height h over the plan from (x0, z0) to (x1, z1).
    SurfaceGroup* Flat(float x0, float z0, float x1, float z1, float h, const uint16_t* colour,
                       int16_t sourceKind, SurfaceGroup** into = nullptr)
    {
        const float up[3] = { 0.0f, -1.0f, 0.0f };
        return Group({ { x0, -h, z0 }, { x1, -h, z0 }, { x1, -h, z1 }, { x0, -h, z1 } },
                     { 0, 1, 1, 0 }, { 0, 0, 1, 1 }, colour, up, sourceKind, into);
    }

    // Two faces of different colours with edges across the picture of a
    // walk-through eye a little off their axis, in the scene.
    void TwoFacesAhead()
    {
        const float normal[3] = { 0.0f, 0.0f, 1.0f };
        uint16_t red[3], blue[3];
        Colour16(220, 40, 30, red);
        Colour16(30, 60, 230, blue);
        Face(-130, 20, 37, 150, 0, red, normal, kKindWall, &gScene3D);
        Face(53, 0, 140, 113, -50, blue, normal, kKindWall, &gScene3D);
        settings_->cameraMode = 1;
        settings_->cameraHeading = 7.0f;
        settings_->cameraX = 0.0f;
        settings_->cameraZ = 420.0f;
    }

    static void Append(SurfaceGroup** head, SurfaceGroup* g)
    {
        SurfaceGroup** link = head;
        SurfaceGroup* prev = nullptr;
        while (*link) {
            prev = *link;
            link = &(*link)->next;
        }
        *link = g;
        g->prev = prev;
    }

    void FreeList()
    {
        while (list_) {
            SurfaceGroup* next = list_->next;
            FreeSurfaceGroup(list_);
            list_ = next;
        }
    }

    // The colour the final drawer gives an opaque first-floor wall face of
    // the colour and normal where the gradient coordinate (v) is t: the
    // value shaded by the sun, then lowered by the gradient depth times t.
    Rgb ShadedWallColour(const uint16_t* colour, const float* normal, float t)
    {
        HsvColor hsv;
        ColorToHsv(colour, &hsv);
        int32_t value = hsv.value;
        ShadeFactor(0, normal[0], normal[1], normal[2], colour, &value, 0);
        const float depth = settings_->lightingRange / 65535.0f * (float)value;
        int32_t q = (int32_t)((float)value - depth * t);
        q = q < 0 ? 0 : q > 65535 ? 65535 : q;
        hsv.value = (uint16_t)q;
        uint16_t out[3];
        HsvToColor(&hsv, out);
        return Bytes(out);
    }

    testing_support::TempDir dir_;
    FloorLayer* floor_ = nullptr;
    DesignObject* wall_ = nullptr;
    SurfaceGroup* list_ = nullptr;
    HWND parent_ = nullptr;
    HWND savedRenderWindow_ = nullptr;
    char* savedAppDirectory_ = nullptr;
    char savedFolder_[MAX_PATH] = "";
    TerrainGrid savedGrid_{};
};

// A 64 x 64 popup window of the test at a screen point whose left press
// runs the work set with OnPress: code that polls the mouse buttons runs
// while one is really held.
class PressWindow {
public:
    PressWindow(int x, int y)
    {
        WNDCLASSA pressClass = {};
        pressClass.lpfnWndProc = Proc;
        pressClass.hInstance = GetModuleHandleA(nullptr);
        pressClass.lpszClassName = "RenderTestPress";
        RegisterClassA(&pressClass);
        window_ = CreateWindowExA(WS_EX_TOOLWINDOW, "RenderTestPress", "", WS_POPUP | WS_VISIBLE,
                                  x, y, 64, 64, nullptr, nullptr, pressClass.hInstance, nullptr);
    }
    ~PressWindow()
    {
        work_ = nullptr;
        if (window_) DestroyWindow(window_);
        UnregisterClassA("RenderTestPress", GetModuleHandleA(nullptr));
    }
    PressWindow(const PressWindow&) = delete;
    PressWindow& operator=(const PressWindow&) = delete;

    HWND window() const { return window_; }
    // The work of the next presses; null for none.
    void OnPress(std::function<void()>* work) { work_ = work; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_LBUTTONDOWN && work_) (*work_)();
        return DefWindowProcA(window, message, wParam, lParam);
    }

    HWND window_ = nullptr;
    static inline std::function<void()>* work_ = nullptr;
};

}  // namespace render_testing

#endif
