// Whole frames of the 3D view in the real render window: the cameras, the
// jitter sets, the final quality averaged over its jittered passes, the
// repairs of damaged settings, the sky's turn and the interruption by a
// real mouse press.
#include "render_fixture.h"
#include "app/app.h"
#include "panes/panes.h"
#include "support/injected_input.h"

#include <atomic>
#include <functional>

using namespace render_testing;

namespace {

// Renders real frames under fixed settings and judges them by their pixels or by the OpenGL
// matrices they leave. SetUp pins the view to a plain perspective without shadows or cut-away, and
// tests change from there what they are about. Frame() hooks gFrameCapture up for one render, and
// At() picks pixels out of the result. The camera globals that tests overwrite are saved in SetUp
// and put back in TearDown, before the base fixture is taken down.
class FrameTest : public RenderFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RenderFixture::SetUp());
        settings_->elevationView = 0;
        settings_->shadowsOn = 0;
        settings_->cutAwayDepth = 0;
        settings_->renderMode = 5;
        settings_->renderPasses = 8;
        gFinalQuality = 0;
        savedEyeHeight_ = gEyeHeight;
        savedDistance_ = gFlyAroundDistance;
    }

    void TearDown() override
    {
        gFinalQuality = 0;
        gFrameCapture = nullptr;
        gEyeHeight = savedEyeHeight_;
        gFlyAroundDistance = savedDistance_;
        // The captured rows and headers belong to the fixture. A slot that was never used holds
        // null pointers, which free accepts.
        for (CapturedImage* c : { &first_, &second_ }) {
            free(c->rows);
            free(c->header);
            *c = CapturedImage{};
        }
        RenderFixture::TearDown();
    }

    // Renders one frame and keeps what it showed (read before its swap);
    // null rows when the frame was not painted to its end.
    const CapturedImage& Frame(CapturedImage* into)
    {
        // The slot's earlier picture is released first, so a reference from a previous call with
        // the same slot now shows the new frame. Use both slots to compare two frames.
        free(into->rows);
        free(into->header);
        *into = CapturedImage{};
        gFrameCapture = into;
        RenderSpaceviewFrame();
        gFrameCapture = nullptr;
        return *into;
    }

    // Row 0 is the bottom of the picture and the bytes of a pixel are blue, green, red. Rows are
    // padded to four bytes: a width of 101 gives 303 bytes, rounded up to a stride of 304. The
    // capture must hold a painted frame, as null rows are not checked here.
    static Rgb At(const CapturedImage& c, int x, int y)
    {
        const LONG stride = ((c.header->bmiHeader.biWidth * 3) + 3) & ~3;
        const uint8_t* p = c.rows + (size_t)y * stride + (size_t)x * 3;
        return Rgb{ p[2], p[1], p[0] };
    }

    // The centre pixel of a frame of the current settings, with and without
    // the scene.
    void CentreWithAndWithout(Rgb* with, Rgb* without)
    {
        *with = At(Frame(&first_), kSide / 2, kSide / 2);
        // The scene is only unhooked for the second frame, not freed; the same pointer goes back
        // afterwards, so its ownership does not change.
        SurfaceGroup* scene = gScene3D;
        gScene3D = nullptr;
        *without = At(Frame(&second_), kSide / 2, kSide / 2);
        gScene3D = scene;
    }

    // These defaults count when the base SetUp fails: SetUp then returns before saving the
    // globals, yet TearDown still runs and writes these values.
    float savedEyeHeight_ = 96.0f;
    float savedDistance_ = 2000.0f;
    CapturedImage first_ = {};
    CapturedImage second_ = {};
};

// Adds nothing but a suite name of its own, which sets the test that needs real mouse input apart
// from the others.
class FrameDesktop : public FrameTest {};

TEST(JitterSets, EachCountUsesItsSetAndOtherCountsRepeatTheEightSampleSet)
{
    struct Case {
        int32_t passes, index;
        float x, y;
    } cases[] = {
        { 4, 0, -0.208147f, 0.353730f },
        { 8, 0, -0.334818f, 0.435331f },
        { 15, 0, 0.285561f, 0.188437f },
        { 24, 0, 0.030245f, 0.136384f },
        { 24, 23, 0.297997f, -0.417965f },
        { 3, 2, 0.459462f, 0.141540f },      // the first entries of the 8-sample set
        { 1, 0, -0.334818f, 0.435331f },
        { 16, 8, -0.334818f, 0.435331f },    // past eight: pair i mod 8
        { 16, 15, 0.164216f, -0.054399f },
        { 30, 12, -0.183790f, 0.082102f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.passes << " passes, pass " << c.index);
        // Starting values outside the half-pixel range, so an output that JitterPair left
        // unwritten would show.
        float x = 9.0f, y = 9.0f;
        JitterPair(c.passes, c.index, &x, &y);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
    }
    // Every pair of every set lies within half a pixel.
    for (int32_t passes : { 4, 8, 15, 24 })
        for (int32_t i = 0; i < passes; i++) {
            float x = 0.0f, y = 0.0f;
            JitterPair(passes, i, &x, &y);
            EXPECT_LE(std::fabs(x), 0.5f);
            EXPECT_LE(std::fabs(y), 0.5f);
        }
}

// Builds the expected picture by hand, running the same setup and passes and averaging them in
// floating point, then compares it with what a whole final frame shows.
TEST_F(FrameTest, AFinalFrameIsTheMeanOfItsJitteredPasses)
{
    // Edges across the picture so that the sub-pixel shifts show.
    TwoFacesAhead();

    for (int32_t passes : { 4, 15 }) {
        SCOPED_TRACE(passes);
        settings_->renderPasses = passes;
        // Stays on for both the passes drawn by hand and the whole frame, so that the two are made
        // in the same quality.
        gFinalQuality = 1;
        // The passes one by one, each read back and weighed.
        std::vector<double> mean((size_t)kSide * kSide * 3, 0.0);
        std::vector<uint8_t> pass((size_t)kSide * kSide * 3), firstPass;
        SetupSpaceviewFrame();
        for (int32_t i = 0; i < passes; i++) {
            DrawAccumulationPass(i, passes);
            glFinish();
            glReadBuffer(GL_BACK);
            // Rows without padding let one index k address the same channel in pass, firstPass and
            // mean.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, kSide, kSide, GL_RGB, GL_UNSIGNED_BYTE, pass.data());
            if (i == 0) firstPass = pass;
            for (size_t k = 0; k < mean.size(); k++) mean[k] += pass[k] / (double)passes;
        }
        const CapturedImage& frame = Frame(&first_);
        gFinalQuality = 0;
        ASSERT_NE(frame.rows, nullptr);
        ASSERT_EQ(frame.header->bmiHeader.biWidth, kSide);
        ASSERT_EQ(frame.header->bmiHeader.biHeight, kSide);

        // worst is the largest channel error, shifted counts channels that differ between the
        // first and last pass, and blended counts pixels where the frame differs from its first
        // pass.
        int worst = 0, shifted = 0, blended = 0;
        for (int y = 0; y < kSide; y++)
            for (int x = 0; x < kSide; x++) {
                const Rgb got = At(frame, x, y);
                const size_t k = ((size_t)y * kSide + x) * 3;
                const int channels[3] = { got.r, got.g, got.b };
                bool differs = false;
                for (int c = 0; c < 3; c++) {
                    // Rounded to the nearest step: a mean of 99.6 becomes 100.
                    const int expected = (int)(mean[k + c] + 0.5);
                    worst = std::max(worst, std::abs(channels[c] - expected));
                    if (channels[c] != firstPass[k + c]) differs = true;
                    // After the loop above, pass still holds the last pass drawn.
                    if (firstPass[k + c] != pass[k + c]) shifted++;
                }
                if (differs) blended++;
            }
        // One step of 255 is allowed for rounding in the frame's own averaging.
        EXPECT_LE(worst, 1) << "the frame departs from the mean of its passes";
        // The passes were shifted, and the average smooths the edges.
        EXPECT_GT(shifted, 0);
        // Without this a frame that showed just its first pass could go unnoticed where the passes
        // are nearly alike.
        EXPECT_GT(blended, 10);
    }
}

TEST_F(FrameTest, DamagedPassCountsAndElevationZoomsAreMendedAndKept)
{
    // A count of 0 or less cannot divide an average. The frame must replace it with 8 in the
    // settings themselves, not just for its own use.
    for (int32_t passes : { 0, -3 }) {
        settings_->renderPasses = passes;
        Frame(&first_);
        EXPECT_EQ(settings_->renderPasses, 8) << passes;
    }
    settings_->elevationView = 1;
    for (float zoom : { 0.0f, -2.0f }) {
        settings_->elevationZoom = zoom;
        Frame(&first_);
        EXPECT_EQ(settings_->elevationZoom, 1.0f) << zoom;
    }
    EXPECT_EQ(gRendering3D, 0);
    EXPECT_EQ(gRenderInterrupted, 0);
}

TEST_F(FrameTest, ElevationsShowTheMeasuredDesignFromEachSideAndTheLotWhenItIsEmpty)
{
    // Top and bottom of the lot are its z range, left and right its x range. Side 1 therefore
    // spans -500 to 1500 and side 2 spans -300 to 700.
    settings_->lotRect[kBoxTop] = -300.0f;
    settings_->lotRect[kBoxLeft] = -500.0f;
    settings_->lotRect[kBoxBottom] = 700.0f;
    settings_->lotRect[kBoxRight] = 1500.0f;
    settings_->elevationZoom = 2.0f;

    auto check = [&](int16_t side, float left, float right, float angle, float shift) {
        SCOPED_TRACE(side);
        settings_->elevationView = side;
        LoadElevationCamera(settings_, 45.0, 1.0, 0.0, 0.0);
        double projection[16], modelview[16];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        // Orthographic over left .. right, as high as the square window is wide.
        EXPECT_NEAR(projection[0], 2.0 / (right - left), 1e-9);
        // For the lot from side 1 the offset is -(1500 - 500) / 2000 = -0.5, which centres the
        // range in the window.
        EXPECT_NEAR(projection[12], -(right + left) / (double)(right - left), 1e-6);
        EXPECT_NEAR(projection[5], 2.0 / (right - left), 1e-9);
        EXPECT_NEAR(projection[13], 0.0, 1e-9);
        // Turned about the upright axis, lowered by half the height, zoomed.
        const double a = angle * 3.14159265358979 / 180.0;
        EXPECT_NEAR(modelview[0], 2.0 * cos(a), 1e-5);
        EXPECT_NEAR(modelview[8], -2.0 * sin(a), 1e-5);
        EXPECT_NEAR(modelview[5], 2.0, 1e-6);
        // The shift is not multiplied by the zoom: a block 200 high is lowered by 100 although the
        // zoom is 2.
        EXPECT_NEAR(modelview[13], shift, 1e-4);
    };
    // No object: the lot at the ground.
    check(1, -500.0f, 1500.0f, 0.0f, 0.0f);
    check(2, -300.0f, 700.0f, 270.0f, 0.0f);

    // A measured object: its box.
    DesignObject* block = MakeColouredObject(kKindClosedPolygon, 1);
    LinkPoint(block, 100.0f, 0.0f, -50.0f);
    LinkPoint(block, 300.0f, -200.0f, 250.0f);
    Place(block, floor_);
    check(1, 100.0f, 300.0f, 0.0f, -100.0f);
    check(2, -50.0f, 250.0f, 270.0f, -100.0f);
    // From the opposite sides the axis is mirrored, so the range changes sign and swaps ends: x
    // 100 to 300 becomes -300 to -100, and on side 4 z -50 to 250 becomes -250 to 50.
    check(3, -300.0f, -100.0f, 180.0f, -100.0f);
    check(4, -250.0f, 50.0f, 90.0f, -100.0f);

    // A frame of an elevation draws without a perspective.
    settings_->elevationView = 3;
    ASSERT_NE(Frame(&first_).rows, nullptr);
    double projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // This element is -1 in a perspective matrix made by glFrustum and 0 in an orthographic one.
    EXPECT_EQ(projection[11], 0.0);
}

TEST_F(FrameTest, TheWalkThroughEyeSeesWhatLiesAheadAndTheFlyAroundCameraItsTarget)
{
    const float normal[3] = { 0.0f, 0.0f, 1.0f };
    uint16_t colour[3];
    Colour16(240, 200, 20, colour);
    // The wall stands at z = 0, 500 in front of the first camera position, and is wide and high
    // enough to cover the centre pixel.
    Face(-400, 0, 400, 300, 0, colour, normal, kKindWall, &gScene3D);
    settings_->cameraMode = 1;
    settings_->cameraX = 0.0f;
    settings_->cameraZ = 500.0f;
    gEyeHeight = 96.0f;
    Rgb with, without;
    // Heading 0 looks towards smaller z, at the face.
    settings_->cameraHeading = 0.0f;
    CentreWithAndWithout(&with, &without);
    EXPECT_FALSE(Near(with, without, 8)) << "the face is not ahead";
    settings_->cameraHeading = 180.0f;
    CentreWithAndWithout(&with, &without);
    // With the wall out of sight the two pixels must be equal, hence the tolerance of 0; a visible
    // wall has to differ by more than 8.
    EXPECT_TRUE(Near(with, without, 0)) << "the face is behind";
    // Standing behind the face's far side, looking away.
    settings_->cameraZ = -500.0f;
    settings_->cameraHeading = 0.0f;
    CentreWithAndWithout(&with, &without);
    EXPECT_TRUE(Near(with, without, 0));

    // The fly-around camera looks at its target from every heading: a flat
    // square at the eye height around it.
    settings_->cameraMode = 2;
    // In this mode the position is the target. It is the centre of the square laid below, x 800 to
    // 1200 and z -900 to -500.
    settings_->cameraX = 1000.0f;
    settings_->cameraZ = -700.0f;
    FreeScene3D();
    Flat(800, -900, 1200, -500, 96, colour, kKindFloor, &gScene3D);
    settings_->flyPitch = 35.0f;
    gFlyAroundDistance = 1500.0f;
    for (float heading : { 0.0f, 90.0f, 200.0f, 315.0f }) {
        SCOPED_TRACE(heading);
        settings_->flyHeading = heading;
        CentreWithAndWithout(&with, &without);
        EXPECT_FALSE(Near(with, without, 8));
    }
    EXPECT_FLOAT_EQ(gFieldOfView, gFlyAroundFieldOfView);
    settings_->cameraMode = 1;
    // The field of view is taken over while a frame is drawn, so the change of mode needs a new
    // frame before it can be checked.
    Frame(&first_);
    EXPECT_FLOAT_EQ(gFieldOfView, gWalkFieldOfView);
}

TEST_F(FrameTest, TheSkyTurnsWithTheCameraHeadingUnlessHeldStill)
{
    // The first coordinate is -heading / 90. The second is one more when walking and one less when
    // flying around: walking at 45 gives -0.5 and 0.5, flying at 90 gives -1 and -2.
    struct Case {
        int16_t mode;
        float walkHeading, flyHeading;
        int32_t filter;
        float a, b;
    } cases[] = {
        { 1, 45.0f, 0.0f, 0, -0.5f, 0.5f },
        { 1, -180.0f, 10.0f, 0, 2.0f, 3.0f },
        { 2, 0.0f, 90.0f, 0, -1.0f, -2.0f },
        { 3, 90.0f, 0.0f, 0, -1.0f, 0.0f },       // any other mode walks
        { 2, 0.0f, 90.0f, 0x40, 7.0f, 7.0f },     // held still: left as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.walkHeading << " " << c.flyHeading);
        // A mark none of the turning cases expects, so values left over from the previous case
        // cannot pass; in the held case it must survive.
        for (float& s : gSkyTextureS) s = 7.0f;
        settings_->cameraMode = c.mode;
        settings_->cameraHeading = c.walkHeading;
        settings_->flyHeading = c.flyHeading;
        settings_->categoryFilter = c.filter;
        UpdateCurrentSkyOffsets(0.0f, 0.0f, 0.0f);
        EXPECT_FLOAT_EQ(gSkyTextureS[0], c.a);
        EXPECT_FLOAT_EQ(gSkyTextureS[1], c.b);
        EXPECT_FLOAT_EQ(gSkyTextureS[2], c.b);
        EXPECT_FLOAT_EQ(gSkyTextureS[3], c.a);
    }
    // At the fastest speed the sky does not scroll.
    settings_->categoryFilter = 0;
    gSkyScrollEnabled = 0;
    for (float& s : gSkyTextureS) s = 7.0f;
    UpdateCurrentSkyOffsets(0.0f, 0.0f, 0.0f);
    gSkyScrollEnabled = 1;
    EXPECT_FLOAT_EQ(gSkyTextureS[0], 7.0f);
}

TEST_F(FrameDesktop, AMousePressStopsAFrameBeforeItsSwapAndSaysSoUnlessAnImageIsTaken)
{
    const float normal[3] = { 0.0f, 0.0f, 1.0f };
    uint16_t colour[3];
    Colour16(200, 100, 50, colour);
    Face(-100, 0, 100, 200, 0, colour, normal, kKindWall, &gScene3D);
    settings_->cameraMode = 1;
    settings_->cameraZ = 400.0f;

    HINSTANCE instance = GetModuleHandleA(nullptr);
    HWND savedStatusBar = gStatusBar, savedFrame = gFrameWindow;
    gStatusBar = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 200, 300, 24,
                                 nullptr, nullptr, instance, nullptr);
    gFrameWindow = parent_;
    // Declared before the press window, which is given its address, so it is destroyed after that
    // window.
    std::function<void()> draw;
    PressWindow press(300, 0);
    ASSERT_NE(press.window(), nullptr);

    struct Case {
        const char* name;
        uint8_t finalQuality, capturing;
        bool stops;
    } cases[] = {
        { "a normal frame", 0, 0, true },
        { "a final frame", 1, 0, true },
        { "a final frame taken as an image", 1, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> drawn{ false };
        bool painted = false;
        // Runs while the button is down. Null rows mean that the frame stopped before its end, and
        // drawn is set last, once the flags are back to 0.
        draw = [&] {
            gSceneChanged = 0;
            gCapturingImage = c.capturing;
            gFinalQuality = c.finalQuality;
            painted = Frame(&first_).rows != nullptr;
            gFinalQuality = 0;
            gCapturingImage = 0;
            drawn = true;
        };
        press.OnPress(&draw);
        testing_support::InputScript script;
        // The button is released after the frame is done, so the press lasts through the whole
        // drawing.
        script.MoveTo(press.window(), 20, 20)
            .LeftDown()
            .WaitUntil([&] { return drawn.load(); }, "the frame")
            .LeftUp();
        const bool ran = script.Run();
        // Unhooked before the assertion can leave the test, because draw refers to variables of
        // this turn of the loop.
        press.OnPress(nullptr);
        ASSERT_TRUE(ran) << script.failure();
        // With gCapturingImage set the press is ignored: the third case must paint to its end and
        // keep the usual help text.
        EXPECT_EQ(painted, !c.stops);
        EXPECT_EQ(testing_support::WindowText(gStatusBar),
                  c.stops ? "Rendering Interrupted" : "Press F1 for Help");
        // A stopped frame must also reset both flags, or the next case would start as interrupted
        // or still rendering.
        EXPECT_EQ(gRenderInterrupted, 0);
        EXPECT_EQ(gRendering3D, 0);
    }
    DestroyWindow(gStatusBar);
    gStatusBar = savedStatusBar;
    gFrameWindow = savedFrame;
}

}  // namespace
