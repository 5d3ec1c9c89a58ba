// The render window: its pixel format and the one OpenGL context it keeps
// current for its life, its paint, and the mouse presses that start a
// navigation, with real input.
#include "render_fixture.h"
#include "support/injected_input.h"

#include <atomic>
#include <functional>

using namespace render_testing;

namespace {

// Drives the program's real render window and checks it through the program's globals and the
// context's state. The fixture makes the window and its context before each of its tests, so the
// test of a late context destroys that window first and makes another. Whether a frame ran is read
// from gNextStencilValue: a test writes 77 there and a frame starts it again at 2. Presses come as
// plain messages with no button held, or as injected input whose scripts wait for a capture or a
// flag before they release the button.
class RenderWindowTest : public RenderFixture {};
// Real presses go to whatever window is under the cursor: these run with
// the desktop to themselves.
class RenderWindowDesktop : public RenderFixture {};

TEST(RenderPixelFormat, TheRequestAsksForDoubleBufferedRgbaWithAccumulationDepthAndStencil)
{
    const PIXELFORMATDESCRIPTOR request = RenderPixelFormatRequest();
    EXPECT_EQ(request.nSize, sizeof(PIXELFORMATDESCRIPTOR));
    EXPECT_EQ(request.nSize, 40);
    EXPECT_EQ(request.nVersion, 1);
    // 0x25 is PFD_DOUBLEBUFFER (1), PFD_DRAW_TO_WINDOW (4) and PFD_SUPPORT_OPENGL (0x20) together,
    // and the exact compare rules out further flags.
    EXPECT_EQ(request.dwFlags, 0x25u);
    EXPECT_EQ(request.iPixelType, PFD_TYPE_RGBA);
    EXPECT_EQ(request.cColorBits, 24);
    EXPECT_EQ(request.cAccumBits, 32);
    EXPECT_EQ(request.cAccumRedBits, 0);
    EXPECT_EQ(request.cDepthBits, 32);
    EXPECT_EQ(request.cStencilBits, 8);
    EXPECT_EQ(request.cAuxBuffers, 0);
    EXPECT_EQ(request.iLayerType, PFD_MAIN_PLANE);
}

TEST_F(RenderWindowTest, TheFirstNeedMakesOneContextCurrentOnAFormatWithDepthAndStencil)
{
    EXPECT_EQ(wglGetCurrentContext(), gRenderContext);
    HDC dc = GetDC(gRenderWindow);
    ASSERT_NE(dc, nullptr);
    const int format = GetPixelFormat(dc);
    // Choosing again on the same device context must lead to the format already set; a window's
    // pixel format can be set only once.
    EXPECT_EQ(format, ChooseRenderPixelFormat(dc));
    PIXELFORMATDESCRIPTOR described = {};
    ASSERT_NE(DescribePixelFormat(dc, format, sizeof described, &described), 0);
    ReleaseDC(gRenderWindow, dc);
    // Masked, because the driver may report more flags than were asked for.
    EXPECT_EQ(described.dwFlags & 0x25u, 0x25u);
    EXPECT_EQ(described.iPixelType, PFD_TYPE_RGBA);
    // The request asks for 32 depth bits, but the driver gives its nearest match, so 24 is
    // accepted.
    EXPECT_GE(described.cDepthBits, 24);
    EXPECT_GE(described.cStencilBits, 8);
    GLint stencil = 0, depth = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    EXPECT_GE(stencil, 8);
    EXPECT_GE(depth, 24);
    // With CS_OWNDC the window keeps one device context for its life, which suits a GL context
    // that stays current between paints.
    EXPECT_NE(GetClassLongPtrA(gRenderWindow, GCL_STYLE) & CS_OWNDC, 0u);

    // The size given is kept.
    RECT client;
    GetClientRect(gRenderWindow, &client);
    EXPECT_EQ(client.right, kSide);
    EXPECT_EQ(client.bottom, kSide);

    // Destroying the window ends the context with it.
    NoteTextureImage(851);
    DestroyWindow(gRenderWindow);
    EXPECT_EQ(gRenderContext, nullptr);
    EXPECT_EQ(gRenderWindow, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    // The number was noted before the window went, so this shows that the record of loaded images
    // ends with the context that held them.
    EXPECT_FALSE(TextureHasImage(851));
    EXPECT_EQ(gSceneList, 0u);
}

TEST_F(RenderWindowTest, ANewWindowMakesItsContextAtItsFirstPaint)
{
    DestroyWindow(gRenderWindow);
    ASSERT_EQ(gRenderContext, nullptr);
    // Made without WS_VISIBLE, so pumping the messages brings no paint and no context can come
    // from one.
    gRenderWindow = CreateWindowExA(0, "RenderClass", nullptr, WS_CHILD | WS_CLIPSIBLINGS, 0, 0,
                                    kSide, kSide, parent_, nullptr, GetModuleHandleA(nullptr),
                                    nullptr);
    ASSERT_NE(gRenderWindow, nullptr);
    testing_support::Pump();
    EXPECT_EQ(gRenderContext, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);

    // Shown, it paints a frame into a context made for it.
    gNextStencilValue = 77;
    ShowWindow(gRenderWindow, SW_SHOW);
    // UpdateWindow sends WM_PAINT at once when something is invalid, so the frame is finished
    // before the checks below.
    UpdateWindow(gRenderWindow);
    ASSERT_NE(gRenderContext, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), gRenderContext);
    EXPECT_NE(gNextStencilValue, 77);
    EXPECT_EQ(EnsureRenderContext(), 1);
}

TEST_F(RenderWindowTest, OnlyAnInvalidatedWindowPaintsAFrame)
{
    // A frame starts its stencil values again: the mark shows whether one ran.
    gNextStencilValue = 77;
    // Empties the update region, so the WM_PAINT sent by hand next finds nothing to paint.
    ValidateRect(gRenderWindow, nullptr);
    EXPECT_EQ(SendMessageA(gRenderWindow, WM_PAINT, 0, 0), 0);
    EXPECT_EQ(gNextStencilValue, 77);

    // The mark is back at 2 with no message pumped in between: the redraw paints before it returns
    // and leaves no update region behind.
    EXPECT_EQ(RedrawSpaceview(), 1);
    EXPECT_EQ(gNextStencilValue, 2);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(gRenderWindow, &update, FALSE));

    // A resize repaints.
    gNextStencilValue = 77;
    MoveWindow(gRenderWindow, 0, 0, kSide - 8, kSide - 8, TRUE);
    UpdateWindow(gRenderWindow);
    EXPECT_EQ(gNextStencilValue, 2);

    HWND window = gRenderWindow;
    // Without a render window the redraw must still report 1; the handle is put back for the
    // teardown.
    gRenderWindow = nullptr;
    EXPECT_EQ(RedrawSpaceview(), 1);
    gRenderWindow = window;
}

TEST_F(RenderWindowTest, PressesReportedWithoutAButtonDownChangeNothing)
{
    // Starts from a value other than 0, since a real press sets the elevation view to 0 and a
    // wrong reset would otherwise not show.
    settings_->elevationView = 2;
    gRightButtonRaises = 0;
    // The message claims a held button through MK_RBUTTON, but no button is physically down, and
    // that is what must decide.
    EXPECT_EQ(SendMessageA(gRenderWindow, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10)), 0);
    EXPECT_EQ(SendMessageA(gRenderWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10)), 0);
    EXPECT_EQ(gRightButtonRaises, 0);
    EXPECT_EQ(settings_->elevationView, 2);
    EXPECT_EQ(gNavigating3D, 0);
}

TEST_F(RenderWindowDesktop, RealPressesNavigateUnderTheCaptureAndLeaveTheElevationView)
{
    // The navigation runs with a plan window and the first and third floors.
    ASSERT_NE(AddFloor(kThirdFloorName), nullptr);
    ASSERT_NO_FATAL_FAILURE(MakePlanWindow());
    settings_->elevationView = 3;
    gRightButtonRaises = 0;
    // Set by a check that runs while the button is still held and read after the script, hence
    // atomic.
    std::atomic<bool> navigatingSeen{ false };
    // The release comes only after the capture and the navigation flag were both seen; a quicker
    // one could end the press before navigation had begun.
    testing_support::InputScript left;
    left.MoveTo(gRenderWindow, 40, 40)
        .LeftDown()
        .WaitForCapture(gRenderWindow)
        .WaitUntil(
            [&] {
                navigatingSeen = gNavigating3D == 1;
                return navigatingSeen.load();
            },
            "navigation flag")
        .LeftUp()
        .WaitForNoCapture();
    ASSERT_TRUE(left.Run()) << left.failure();
    EXPECT_TRUE(navigatingSeen);
    EXPECT_EQ(settings_->elevationView, 0);
    EXPECT_EQ(gNavigating3D, 0);
    EXPECT_EQ(gPlanCaptured, 0);
    EXPECT_EQ(GetCapture(), nullptr);

    // Each right press turns the direction of the right-button change (apart,
    // so that the second is no double click).
    for (int press : { 1, 2 }) {
        SCOPED_TRACE(press);
        testing_support::InputScript right;
        // Press 1 lands on (30, 30) and press 2 on (60, 60), too far apart for a double click.
        right.MoveTo(gRenderWindow, 30 * press, 30 * press)
            .RightDown()
            .WaitForCapture(gRenderWindow)
            .RightUp()
            .WaitForNoCapture();
        ASSERT_TRUE(right.Run()) << right.failure();
        // The direction goes from 0 to 1 with the first press and back to 0 with the second.
        EXPECT_EQ(gRightButtonRaises, press == 1 ? 1 : 0);
    }
}

TEST_F(RenderWindowDesktop, AMousePressStopsAFullFrameUnlessTheSceneJustChangedOrAnImageIsTaken)
{
    const float normal[3] = { 0.0f, 0.0f, 1.0f };
    uint16_t colour[3];
    Colour16(200, 100, 50, colour);
    Face(10, 10, 50, 50, 0, colour, normal);
    Face(60, 10, 100, 50, 0, colour, normal);

    // The scene is drawn while the button is really held down.
    PressWindow press(300, 0);
    // At screen x 300 the window lies clear of the 128 pixel wide render window, so it covers none
    // of the pixels read back.
    ASSERT_NE(press.window(), nullptr);

    struct Case {
        const char* name;
        uint8_t changed, capturing;
        bool stops;
    } cases[] = {
        { "a plain frame", 0, 0, true },
        { "right after the scene changed", 1, 0, false },
        { "while an image is captured", 0, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> drawn{ false };
        bool interrupted = false;
        Rgb first = {}, second = {};
        std::function<void()> draw = [&] {
            // The flags are set inside the press, right before the drawing, so that nothing
            // handled earlier can use them up.
            gSceneChanged = c.changed;
            gCapturingImage = c.capturing;
            gRenderInterrupted = 0;
            FrontView();
            DrawScene3D(list_);
            interrupted = gRenderInterrupted != 0;
            first = Pixel(30, 30);
            second = Pixel(80, 30);
            // Set last: the script releases the button once it sees this, and by then the drawing
            // and both pixel reads are done.
            drawn = true;
        };
        press.OnPress(&draw);
        testing_support::InputScript script;
        script.MoveTo(press.window(), 20, 20)
            .LeftDown()
            .WaitUntil([&] { return drawn.load(); }, "the drawing")
            .LeftUp();
        const bool ran = script.Run();
        // The work is taken off and the capture flag cleared before the ASSERT, which would leave
        // the test at once on failure.
        press.OnPress(nullptr);
        gCapturingImage = 0;
        ASSERT_TRUE(ran) << script.failure();
        EXPECT_EQ(interrupted, c.stops);
        // A stopped frame leaves even the first face undrawn, so both points keep the exact black
        // of the clear; otherwise both faces must show.
        EXPECT_EQ(Near(first, { 0, 0, 0 }, 0), c.stops) << first;
        EXPECT_EQ(Near(second, { 0, 0, 0 }, 0), c.stops) << second;
        // Holds in each case, so the second one also shows that drawing uses up the mark of a
        // changed scene: it lets one frame through, not the ones after it.
        EXPECT_EQ(gSceneChanged, 0);
    }
}

}  // namespace
