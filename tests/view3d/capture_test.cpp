// Pictures of the 3D view: the frame buffer read into BMP rows, BMP files
// saved and handed to the 3D print program (a stand-in of the test's own),
// the images of 3D view layout boxes, and the template previews; files are
// checked with ImageMagick.
#include "render_fixture.h"
#include "app/app.h"
#include "ui/commands.h"
#include "layout/layout.h"
#include "plan/plan.h"
#include "support/linux_tools.h"
#include "support/stand_in.h"

#include <map>

using namespace render_testing;
using testing_support::BoxAnswerer;
using testing_support::FileExists;
using testing_support::LinuxPath;
using testing_support::ReadFileBytes;
using testing_support::RunLinuxProgram;

namespace {

// ImageMagick's reading of a file: format, width, height and bits a pixel.
std::string Identify(const std::string& path)
{
    const testing_support::LinuxRun run =
        RunLinuxProgram({ "identify", "-format", "%m %w %h %z", LinuxPath(path) });
    return run.exitCode == 0 ? run.output : "unreadable: " + run.output;
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16
        | (uint32_t)b[at + 3] << 24;
}

class CaptureTest : public RenderFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RenderFixture::SetUp());
        saved_[0] = gSpaceviewWindow;
        saved_[1] = gFrameWindow;
        saved_[2] = gPlanWindow;
        saved_[3] = gMdiClient;
        HINSTANCE instance = GetModuleHandleA(nullptr);
        // The frame's client area less the tool strips' margins is 700 x 500.
        gFrameWindow = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 0, 0, 822, 558,
                                       nullptr, nullptr, instance, nullptr);
        gSpaceviewWindow = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 0, 0, 10,
                                           10, nullptr, nullptr, instance, nullptr);
        gPlanWindow = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 0, 0, 10, 10,
                                      nullptr, nullptr, instance, nullptr);
        ASSERT_TRUE(gFrameWindow && gSpaceviewWindow && gPlanWindow);
        TwoFacesAhead();
        settings_->elevationView = 0;
        settings_->shadowsOn = 0;
        settings_->cutAwayDepth = 0;
        settings_->renderMode = 5;
        settings_->renderPasses = 15;
        gScene3DStale = 0;
    }

    void TearDown() override
    {
        for (HWND w : { gFrameWindow, gSpaceviewWindow, gPlanWindow })
            if (w) DestroyWindow(w);
        gSpaceviewWindow = saved_[0];
        gFrameWindow = saved_[1];
        gPlanWindow = saved_[2];
        gMdiClient = saved_[3];
        gRecordingMetafile = 0;
        RenderFixture::TearDown();
    }

    std::string InFolder(const char* name) const { return dir_.path() + "\\" + name; }

    // The 54-byte header of a BMP file of the 3D view: w x h at 24 bits,
    // 2952 pixels a metre, rows padded to four bytes.
    static void ExpectCaptureFile(const std::vector<uint8_t>& file, int w, int h)
    {
        const uint32_t stride = ((uint32_t)w * 3 + 3) & ~3u;
        ASSERT_EQ(file.size(), 54 + stride * h);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(U32(file, 2), file.size());
        EXPECT_EQ(U32(file, 10), 54u);
        EXPECT_EQ(U32(file, 14), 40u);
        EXPECT_EQ(U32(file, 18), (uint32_t)w);
        EXPECT_EQ(U32(file, 22), (uint32_t)h);
        EXPECT_EQ(file[26] | file[27] << 8, 1);
        EXPECT_EQ(file[28] | file[29] << 8, 24);
        EXPECT_EQ(U32(file, 30), 0u);
        EXPECT_EQ(U32(file, 34), stride * h);
        EXPECT_EQ(U32(file, 38), 2952u);
        EXPECT_EQ(U32(file, 42), 2952u);
    }

    HWND saved_[4] = {};
};

TEST_F(CaptureTest, BufferReadsGiveBottomUpBlueGreenRedRowsPaddedToFourBytes)
{
    // A viewport 101 wide: rows of 303 bytes padded to 304.
    glViewport(0, 0, 101, 37);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(10 / 255.0f, 200 / 255.0f, 30 / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 101, 1);     // the bottom row white
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    BITMAPINFO* header = nullptr;
    uint8_t* rows = ReadBackBufferPixels(&header);
    ASSERT_NE(rows, nullptr);
    ASSERT_NE(header, nullptr);
    const BITMAPINFOHEADER& h = header->bmiHeader;
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 101);
    EXPECT_EQ(h.biHeight, 37);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(h.biCompression, (DWORD)BI_RGB);
    EXPECT_EQ(h.biSizeImage, 304u * 37u);
    EXPECT_EQ(h.biXPelsPerMeter, 2952);
    EXPECT_EQ(h.biYPelsPerMeter, 2952);
    EXPECT_EQ(h.biClrUsed, 0u);
    EXPECT_EQ(h.biClrImportant, 0u);
    // The first row is the bottom one; the padding stays zero.
    EXPECT_EQ(rows[0], 255);
    EXPECT_EQ(rows[302], 255);
    EXPECT_EQ(rows[303], 0);
    const uint8_t* top = rows + 304 * 36;
    EXPECT_EQ(top[0], 30);       // blue
    EXPECT_EQ(top[1], 200);      // green
    EXPECT_EQ(top[2], 10);       // red
    EXPECT_EQ(top[300], 30);
    EXPECT_EQ(top[303], 0);
    free(rows);
    free(header);

    // The front buffer is read over the same viewport.
    rows = ReadFrontBufferPixels(&header);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(header->bmiHeader.biWidth, 101);
    EXPECT_EQ(header->bmiHeader.biSizeImage, 304u * 37u);
    free(rows);
    free(header);
    GLint readBuffer = 0;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    EXPECT_EQ(readBuffer, GL_BACK);
}

TEST_F(CaptureTest, TheSavedImageIsTheFinalFrameOfTheViewInABmpFileImageMagickReads)
{
    // The frame the render window shows in final quality, read before its swap.
    CapturedImage shown = {};
    gFinalQuality = 1;
    gFrameCapture = &shown;
    RenderSpaceviewFrame();
    gFrameCapture = nullptr;
    gFinalQuality = 0;
    ASSERT_NE(shown.rows, nullptr);

    // A relative name is taken from the program folder.
    BoxAnswerer answerer;
    EXPECT_EQ(SaveSpaceviewImage("view.bmp"), 1);
    EXPECT_EQ(answerer.Count(), 0u);
    const std::string path = InFolder("view.bmp");
    const std::vector<uint8_t> file = ReadFileBytes(path);
    ExpectCaptureFile(file, kSide, kSide);
    ASSERT_EQ(file.size(), 54 + shown.header->bmiHeader.biSizeImage);
    EXPECT_EQ(memcmp(file.data() + 54, shown.rows, file.size() - 54), 0);
    EXPECT_EQ(Identify(path), "BMP3 128 128 8");
    EXPECT_EQ(settings_->renderPasses, 15);
    EXPECT_EQ(gFinalQuality, 0);
    EXPECT_EQ(gCapturingImage, 0);
    free(shown.rows);
    free(shown.header);

    // A folder that does not exist: the file message, and no file.
    const std::string missing = InFolder("no such folder\\view.bmp");
    EXPECT_EQ(SaveSpaceviewImage(missing.c_str()), 0);
    ASSERT_EQ(answerer.Count(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].caption, gCaption);
    EXPECT_NE(answerer.Boxes()[0].text.find(
                  "A file error occurred while attempting to create the 3D Spaceview image file."),
              std::string::npos);
    EXPECT_FALSE(FileExists(missing));
}

TEST_F(CaptureTest, BmpWritesThatFailLeaveNoFileAndReportTheError)
{
    BITMAPINFO* header = nullptr;
    glViewport(0, 0, 16, 8);
    uint8_t* rows = ReadBackBufferPixels(&header);
    ASSERT_NE(rows, nullptr);
    const std::string path = InFolder("small.bmp");
    EXPECT_EQ(WriteCapturedBmp(path.c_str(), header, rows), 0u);
    EXPECT_EQ(ReadFileBytes(path).size(), 54u + 48u * 8u);
    EXPECT_EQ(Identify(path), "BMP3 16 8 8");
    // A name taken by a folder cannot be written.
    const std::string taken = InFolder("taken.bmp");
    ASSERT_TRUE(CreateDirectoryA(taken.c_str(), nullptr));
    EXPECT_NE(WriteCapturedBmp(taken.c_str(), header, rows), 0u);
    EXPECT_NE(WriteCapturedBmp(nullptr, header, rows), 0u);
    free(rows);
    free(header);
}

TEST_F(CaptureTest, PrintingHandsThePictureToTheThreeDPrintProgramAfterTheFileIsWhole)
{
    const std::string program = InFolder("Solidpress.EXE");
    ASSERT_TRUE(testing_support::CopySelfAs(program));
    BoxAnswerer answerer;
    std::map<int, std::vector<uint8_t>> printed;
    for (int command : { kCmdPrint3DLow, kCmdPrint3DHigh,
                         kCmdPrint3DUltra, kCmdPrint3DExcellent }) {
        SCOPED_TRACE(command);
        PrintSpaceview(command);
        EXPECT_EQ(testing_support::TakeRecordedCommandLine(dir_.path()),
                  "\"" + program + "\" ");
        printed[command] = ReadFileBytes(InFolder("StandIn.PRINT3D.BMP"));
        EXPECT_EQ(printed[command], ReadFileBytes(InFolder("PRINT3D.BMP")));
        ExpectCaptureFile(printed[command], kSide, kSide);
        EXPECT_EQ(settings_->renderPasses, 15);
        EXPECT_EQ(gFinalQuality, 0);
        EXPECT_EQ(gCapturingImage, 0);
    }
    EXPECT_EQ(answerer.Count(), 0u);
    EXPECT_EQ(Identify(InFolder("PRINT3D.BMP")), "BMP3 128 128 8");
    // The two low qualities are one normal pass; the high ones are
    // anti-aliased, with passes of their own.
    EXPECT_EQ(printed[kCmdPrint3DLow], printed[kCmdPrint3DHigh]);
    EXPECT_NE(printed[kCmdPrint3DLow], printed[kCmdPrint3DUltra]);
    EXPECT_NE(printed[kCmdPrint3DUltra], printed[kCmdPrint3DExcellent]);

    // In an elevation view every print is one normal pass.
    settings_->elevationView = 2;
    PrintSpaceview(kCmdPrint3DLow);
    testing_support::TakeRecordedCommandLine(dir_.path());
    const std::vector<uint8_t> low = ReadFileBytes(InFolder("PRINT3D.BMP"));
    PrintSpaceview(kCmdPrint3DExcellent);
    testing_support::TakeRecordedCommandLine(dir_.path());
    EXPECT_EQ(ReadFileBytes(InFolder("PRINT3D.BMP")), low);
    settings_->elevationView = 0;

    // Without the program: told. The last stand-in has recorded its line,
    // but its process may still be ending.
    ASSERT_TRUE(testing_support::DeleteStartedProgram(program, 30000));
    PrintSpaceview(kCmdPrint3DLow);
    ASSERT_EQ(answerer.Count(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].caption, "3D Print Manager Cannot Open");
    EXPECT_EQ(answerer.Boxes()[0].text,
              "An error occurred while attempting to print the 3D Spaceview image.  Please make "
              "sure your software was properly installed and enough memory is available.");

    // A picture that cannot be written: the file message only, no start
    // (which would tell again that the program is missing).
    ASSERT_TRUE(DeleteFileA(InFolder("PRINT3D.BMP").c_str()));
    ASSERT_TRUE(CreateDirectoryA(InFolder("PRINT3D.BMP").c_str(), nullptr));
    PrintSpaceview(kCmdPrint3DLow);
    ASSERT_EQ(answerer.Count(), 2u);
    EXPECT_EQ(answerer.Boxes()[1].caption, gCaption);
    EXPECT_NE(answerer.Boxes()[1].text.find("A file error occurred"), std::string::npos);
}

TEST_F(CaptureTest, ALayoutBoxGetsThePictureOfTheViewOrForPrintingItsOwnViewAtItsProportions)
{
    LayoutBox* box = (LayoutBox*)calloc(1, sizeof(LayoutBox));
    ASSERT_NE(box, nullptr);
    box->kind = kLayoutBoxSpaceview;

    // The current view, as the render window shows it.
    CapturedImage shown = {};
    gFrameCapture = &shown;
    RenderSpaceviewFrame();
    gFrameCapture = nullptr;
    ASSERT_NE(shown.rows, nullptr);
    BoxAnswerer answerer;
    RenderForLayoutBox(box);
    ASSERT_NE(box->imageBits, nullptr);
    ASSERT_NE(box->imageInfo, nullptr);
    EXPECT_EQ(box->imageInfo->bmiHeader.biWidth, kSide);
    EXPECT_EQ(box->imageInfo->bmiHeader.biHeight, kSide);
    EXPECT_EQ(memcmp(box->imageBits, shown.rows, shown.header->bmiHeader.biSizeImage), 0);
    EXPECT_TRUE(LayoutImagePaintable(box));
    EXPECT_FALSE(IsWindowVisible(gRenderWindow));
    free(shown.rows);
    free(shown.header);

    // For printing: the box's own view, at the box's proportions in the
    // frame's reduced client area (700 x 500).
    StoreViewInLayoutBox(box, settings_);
    box->viewCameraX = 12.0f;
    box->viewHeading = 20.0f;
    box->viewRenderPasses = 4;
    const int32_t passes = settings_->renderPasses;
    struct Case {
        float width, height;
        LONG w, h;
    } cases[] = { { 200, 100, 500, 250 }, { 100, 200, 250, 500 }, { 300, 300, 500, 500 } };
    gRecordingMetafile = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        box->rect[kBoxTop] = 1000.0f;
        box->rect[kBoxLeft] = -50.0f;
        box->rect[kBoxBottom] = 1000.0f + c.height;
        box->rect[kBoxRight] = -50.0f + c.width;
        ShowWindow(gSpaceviewWindow, SW_SHOW);
        RenderForLayoutBox(box);
        ASSERT_NE(box->imageInfo, nullptr);
        EXPECT_EQ(box->imageInfo->bmiHeader.biWidth, c.w);
        EXPECT_EQ(box->imageInfo->bmiHeader.biHeight, c.h);
        EXPECT_TRUE(LayoutImagePaintable(box));
        // The window grown for the picture is drawn to its far corner: the
        // sky there, not the black of a drawable left at the old size.
        const uint32_t stride = ((uint32_t)c.w * 3 + 3) & ~3u;
        const uint8_t* corner = box->imageBits + stride * (c.h - 1) + 3 * (c.w - 1);
        EXPECT_GT(corner[0] + corner[1] + corner[2], 60)
            << (int)corner[2] << ", " << (int)corner[1] << ", " << (int)corner[0];
        EXPECT_FALSE(IsWindowVisible(gRenderWindow));
        EXPECT_FALSE(IsWindowVisible(gSpaceviewWindow));
        EXPECT_EQ(settings_->cameraX, 12.0f);
        EXPECT_EQ(settings_->cameraHeading, 20.0f);
        EXPECT_EQ(settings_->renderPasses, passes);
        EXPECT_EQ(gFinalQuality, 0);
        EXPECT_EQ(gCapturingImage, 0);
    }
    gRecordingMetafile = 0;
    EXPECT_EQ(answerer.Count(), 0u);
    free(box->imageBits);
    free(box->imageInfo);
    free(box);
}

// The render window while a box's picture is made for printing: under the
// sheet, whose window stays over it, and drawing all the same. (Shown over
// the sheet it was a panel of nothing for the seconds each view takes.)
HWND gWatchedSheet = nullptr;
bool gRenderShown = false;
bool gRenderShownOverSheet = false;

LRESULT CALLBACK WatchRenderWindow(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPRETSTRUCT* m = (const CWPRETSTRUCT*)lParam;
    if (code == HC_ACTION && m->hwnd == gRenderWindow && m->message == WM_WINDOWPOSCHANGED
        && IsWindowVisible(gRenderWindow)) {
        gRenderShown = true;
        for (HWND below = GetWindow(gRenderWindow, GW_HWNDNEXT); below;
             below = GetWindow(below, GW_HWNDNEXT))
            if (below == gWatchedSheet) gRenderShownOverSheet = true;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(CaptureTest, ForPrintingTheRenderWindowDrawsUnderTheSheet)
{
    LayoutBox* box = (LayoutBox*)calloc(1, sizeof(LayoutBox));
    ASSERT_NE(box, nullptr);
    box->kind = kLayoutBoxSpaceview;
    StoreViewInLayoutBox(box, settings_);
    box->rect[kBoxTop] = 0.0f;
    box->rect[kBoxLeft] = 0.0f;
    box->rect[kBoxBottom] = 200.0f;
    box->rect[kBoxRight] = 300.0f;
    // The sheet: a window over the whole of the render window's parent.
    RECT parent = {};
    GetClientRect(GetParent(gRenderWindow), &parent);
    gWatchedSheet = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, parent.right,
                                    parent.bottom, GetParent(gRenderWindow), nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(gWatchedSheet, nullptr);
    // Over the render window, as the program's plan window is (made
    // first, a child is put under the ones made before it).
    SetWindowPos(gWatchedSheet, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    gRenderShown = gRenderShownOverSheet = false;
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROCRET, WatchRenderWindow, nullptr,
                                   GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    ShowWindow(gSpaceviewWindow, SW_SHOW);
    gRecordingMetafile = 1;
    RenderForLayoutBox(box);
    gRecordingMetafile = 0;
    UnhookWindowsHookEx(hook);
    DestroyWindow(gWatchedSheet);
    gWatchedSheet = nullptr;
    EXPECT_TRUE(gRenderShown);
    EXPECT_FALSE(gRenderShownOverSheet);
    // The picture is the view at the box's proportions, drawn to its far
    // corner: the sky there.
    ASSERT_NE(box->imageInfo, nullptr);
    const LONG w = box->imageInfo->bmiHeader.biWidth, h = box->imageInfo->bmiHeader.biHeight;
    EXPECT_EQ(w, 500);
    EXPECT_EQ(h, 333);
    const uint32_t stride = ((uint32_t)w * 3 + 3) & ~3u;
    const uint8_t* corner = box->imageBits + stride * (h - 1) + 3 * (w - 1);
    EXPECT_GT(corner[0] + corner[1] + corner[2], 60)
        << (int)corner[2] << ", " << (int)corner[1] << ", " << (int)corner[0];
    free(box->imageBits);
    free(box->imageInfo);
    free(box);
}

// A plan window of one colour, inside an MDI client of its own.
LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(CaptureTest, ATemplatePreviewIsTheSquarePlanShrunkToFiftyPixelsInA7654ByteFile)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA plain = {};
    plain.lpfnWndProc = PlainWindowProc;
    plain.hInstance = instance;
    plain.hbrBackground = CreateSolidBrush(RGB(200, 30, 40));
    plain.lpszClassName = "CaptureTestPlan";
    ASSERT_NE(RegisterClassA(&plain), 0);
    HWND mdi = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 400,
                               300, nullptr, nullptr, instance, nullptr);
    HWND plan = CreateWindowExA(0, "CaptureTestPlan", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100,
                                mdi, nullptr, instance, nullptr);
    ASSERT_TRUE(mdi && plan);
    DestroyWindow(gPlanWindow);
    gPlanWindow = plan;
    gMdiClient = mdi;

    const std::string path = InFolder("sheet.TLP");
    MakeTemplateThumbnail(path.c_str());
    const std::vector<uint8_t> file = ReadFileBytes(path);
    ASSERT_EQ(file.size(), 7654u);
    EXPECT_EQ(U32(file, 2), 7654u);
    EXPECT_EQ(U32(file, 18), 50u);
    EXPECT_EQ(U32(file, 22), 50u);
    EXPECT_EQ(file[28], 24);
    EXPECT_EQ(U32(file, 34), 7600u);
    EXPECT_EQ(U32(file, 38), 0u);
    EXPECT_EQ(Identify(path), "BMP3 50 50 8");
    // The plan's colour, blue, green, red, in the middle of the picture.
    const uint8_t* middle = file.data() + 54 + 25 * 152 + 25 * 3;
    EXPECT_NEAR(middle[0], 40, 2);
    EXPECT_NEAR(middle[1], 30, 2);
    EXPECT_NEAR(middle[2], 200, 2);
    EXPECT_EQ(gDrawingThumbnail, 0);
    // The plan window is given back the client area less the scroll bars.
    RECT r;
    GetWindowRect(plan, &r);
    EXPECT_EQ(r.right - r.left, 400 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(r.bottom - r.top, 300 - GetSystemMetrics(SM_CYHSCROLL));

    // A file that cannot be made: nothing written, nothing told.
    BoxAnswerer answerer;
    const std::string missing = InFolder("no such folder\\sheet.TLP");
    WriteTemplateThumbnail(missing.c_str());
    EXPECT_FALSE(FileExists(missing));
    EXPECT_EQ(answerer.Count(), 0u);

    gPlanWindow = nullptr;
    DestroyWindow(mdi);
    UnregisterClassA("CaptureTestPlan", instance);
    DeleteObject(plain.hbrBackground);
}

}  // namespace
