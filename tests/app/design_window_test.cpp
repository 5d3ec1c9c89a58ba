// The design window: its document at creation, its layout, the corner
// bitmap, scrolling, activation, and closing with the question and the
// messages to the host program.
#include "app/app.h"
#include "ui/commands.h"
#include "files/files.h"
#include "layout/layout.h"
#include "model/model.h"
#include "panes/panes.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "support/gui.h"
#include "support/testing.h"
#include "view3d/view3d.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testing_support::FileExists;
using testing_support::ReadFileBytes;
using testing_support::TempDir;

using testing_support::BoxAnswerer;
using testing_support::MessageListener;
using testing_support::Pump;
using testing_support::UnregisterProgramClasses;

// The program's classes and the test frame's class are registered under this one handle, so
// looking a class up or unregistering it must pass the same handle.
HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

// ---- a frame of the test's own: an MDI client, and a record of the commands
// and the WM_DESTROY it is sent --------------------------------------------------

HWND gTestClient = nullptr;
// Holds the command numbers in order of arrival. Creating or activating a design can send commands
// of its own, so a test clears the record just before the step it examines.
std::vector<int> gFrameCommands;
int gFrameDestroys = 0;
// Command 5 writes the exchange file here; empty: the write-back does not run.
std::string gWriteBackPath;

// Plays the program's frame for the design windows. Creating it also creates the MDI client,
// commands are recorded and go no further, and what is not handled here goes to DefFrameProcA,
// which needs the client's handle to manage the children.
LRESULT CALLBACK TestFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        // There is no Window menu to list the children in, and the client numbers its MDI children
        // from 25000 upward.
        CLIENTCREATESTRUCT client = { nullptr, 25000 };
        gTestClient = CreateWindowExA(0, "MDICLIENT", nullptr,
                                      WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 600, 400,
                                      window, (HMENU)1, Instance(), &client);
        // Returning -1 makes CreateWindowExA give null for the frame, so a missing client is
        // caught by the check in SetUp.
        return gTestClient ? 0 : -1;
    }
    case WM_COMMAND:
        gFrameCommands.push_back(LOWORD(wParam));
        // The command is already recorded at this point, so a test can tell an update that was
        // requested but not written from one that was never requested.
        if (LOWORD(wParam) == kCmdWriteExchange && !gWriteBackPath.empty())
            WriteHostExchangeFile(gWriteBackPath.c_str());
        return 0;
    case WM_DESTROY:
        // Only counted, with no PostQuitMessage: the design window sends this message to say that
        // the program should end, while the test's frame and message loop must live on. The
        // closing test runs five closes on one frame this way.
        gFrameDestroys++;
        return 0;
    default:
        break;
    }
    return DefFrameProcA(window, gTestClient, message, wParam, lParam);
}

// ---- the fixture ------------------------------------------------------------------

class DesignWindowTest : public ::testing::Test {
protected:
    // A failed ASSERT here ends the set-up early and skips the test body, but TearDown still runs.
    // What TearDown touches must therefore cope with a frame that was never created.
    void SetUp() override
    {
        // Window classes belong to the process and not to the fixture, and a name that is still
        // registered would make the registration that follows fail.
        UnregisterProgramClasses();
        ASSERT_EQ(RegisterWindowClasses(Instance()), 1);

        WNDCLASSA frameClass = {};
        frameClass.lpfnWndProc = TestFrameProc;
        frameClass.hInstance = Instance();
        frameClass.lpszClassName = "DesignWindowTestFrame";
        RegisterClassA(&frameClass);

        gFrameCommands.clear();
        gFrameDestroys = 0;
        gWriteBackPath.clear();
        // A host handed a design over unless a test says otherwise.
        savedExchangeVersion_ = gExchangeVersion;
        gExchangeVersion = 10000;
        frame_ = CreateWindowExA(0, "DesignWindowTestFrame", "frame",
                                 WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 640, 480, nullptr,
                                 nullptr, Instance(), nullptr);
        ASSERT_NE(frame_, nullptr);
        // IsWindowVisible is true only when every parent is visible too, and GetPixel needs a
        // window that is on the screen. The size box and corner bitmap tests depend on the frame
        // being shown.
        ShowWindow(frame_, SW_SHOW);
        gFrameWindow = frame_;
        // WM_CREATE ran inside CreateWindowExA, so gTestClient is already set here. Both globals
        // must be in place before the first design window is created.
        gMdiClient = gTestClient;
        gToolbar = nullptr;

        // A hand-over number of this run, so that other programs' broadcasts
        // cannot be mistaken for ours.
        int32_t number = 500000 + (int32_t)(GetCurrentProcessId() % 100000);
        // For process 123456 the number is 500000 + 23456 = 523456. The remainder keeps it between
        // 500000 and 599999.
        RegisterHandOverMessages(number);
        char name[96];
        snprintf(name, sizeof(name), "PLUGIN NOTIFY CLOSING UPDATE #%ld", (long)number);
        // RegisterWindowMessageA gives the same message number for the same text throughout the
        // session. The texts built here must therefore match the program's wording to the letter,
        // or the listener hears nothing.
        updateMessage_ = RegisterWindowMessageA(name);
        snprintf(name, sizeof(name), "PLUGIN NOTIFY CLOSING NO UPDATE #%ld", (long)number);
        noUpdateMessage_ = RegisterWindowMessageA(name);
        listener_.Listen(updateMessage_);
        listener_.Listen(noUpdateMessage_);
    }

    // The host's closing messages that arrived, once everything posted
    // before this call has been dispatched.
    std::vector<std::string> Heard()
    {
        EXPECT_TRUE(listener_.Settle());
        // The listener was given just the two closing messages, so whatever is not the update
        // message is the one for no update. The order of arrival is kept.
        std::vector<std::string> heard;
        for (UINT message : listener_.Received())
            heard.push_back(message == updateMessage_ ? "update" : "no update");
        // Emptied so that the next call reports only what came after this one. The tests that
        // close several windows in a loop compare each round by itself.
        listener_.Clear();
        return heard;
    }

    // The order matters: floors are detached while their documents still exist, the design windows
    // go next, then the detached floors, then the frame with its client. Classes come last,
    // because a class cannot be unregistered while a window of it remains.
    void TearDown() override
    {
        for (HWND window : windows_) {
            // Windows that a test has closed are still listed. Their documents went with them, so
            // such a test must call KeepFloors itself before closing.
            if (!IsWindow(window)) continue;
            KeepFloors(window);
            // WM_MDIDESTROY destroys the child without sending it WM_CLOSE, so a sheet left marked
            // as modified, as after the cancel test, asks no question here.
            SendMessageA(gTestClient, WM_MDIDESTROY, (WPARAM)window, 0);
        }
        FreeKeptFloors();
        if (frame_) DestroyWindow(frame_);
        Pump();
        // These globals outlive the fixture and would otherwise go on naming destroyed windows and
        // a freed document in the next test.
        gFrameWindow = nullptr;
        gMdiClient = nullptr;
        gTestClient = nullptr;
        gCurrentDesign = nullptr;
        gPlanWindow = nullptr;
        gRenderWindow = nullptr;
        gFileWriteOpen = 0;
        gExchangeVersion = savedExchangeVersion_;
        UnregisterClassA("DesignWindowTestFrame", Instance());
        UnregisterProgramClasses();
    }

    // Creates the window through the MDI client, as a real child, and dispatches what was posted
    // meanwhile. The result is null on failure; a window that was made is listed for TearDown, so
    // callers need not destroy it.
    HWND NewDesignWindow()
    {
        MDICREATESTRUCTA create = {};
        create.szClass = "DocumentClass";
        create.szTitle = "Untitled";
        create.hOwner = Instance();
        create.x = 10;
        create.y = 10;
        create.cx = 500;
        create.cy = 350;
        HWND window = (HWND)SendMessageA(gTestClient, WM_MDICREATE, 0, (LPARAM)&create);
        if (window) windows_.push_back(window);
        Pump();
        return window;
    }

    // The design window's extra bytes hold the plan window at offset 0, and the plan window's
    // extra bytes hold the document at offset 0. DocumentOf follows both steps and gives null when
    // there is no plan.
    static HWND PlanOf(HWND window) { return (HWND)GetWindowLongPtrA(window, 0); }
    static DesignDocument* DocumentOf(HWND window)
    {
        HWND plan = PlanOf(window);
        return plan ? (DesignDocument*)GetWindowLongPtrA(plan, 0) : nullptr;
    }

    // The plan surface frees the document record and its settings; the
    // floors, their objects and the palette are the test's to free.
    void KeepFloors(HWND window)
    {
        // Must run while the window still exists, since the document is reached through it. A
        // second call for the same window only adds null heads, which FreeKeptFloors passes over.
        DesignDocument* design = DocumentOf(window);
        if (!design) return;
        keptFloors_.push_back(design->firstLayer);
        keptPalettes_.push_back(design->palette);
        design->firstLayer = nullptr;
        // This points into the floor list and owns nothing, so it is cleared along with the list
        // and not kept separately.
        design->workingFloor = nullptr;
        design->palette = nullptr;
    }
    void FreeKeptFloors()
    {
        for (FloorLayer* layer : keptFloors_) {
            while (layer) {
                // The link is read before the layer is freed, as it lies inside the freed block.
                // The objects go before the layer that leads to them, among them the line that the
                // activation test hangs on a floor.
                FloorLayer* next = layer->next;
                FreeLayerObjects(layer);
                free(layer);
                layer = next;
            }
        }
        for (MaterialPalette* palette : keptPalettes_) {
            while (palette) {
                MaterialPalette* next = palette->next;
                free(palette);
                palette = next;
            }
        }
        // Without this a second call would free the same lists again.
        keptFloors_.clear();
        keptPalettes_.clear();
    }

    bool FrameWasSent(int command) const
    {
        for (int c : gFrameCommands)
            if (c == command) return true;
        return false;
    }

    HWND frame_ = nullptr;
    MessageListener listener_;
    UINT updateMessage_ = 0;
    UINT noUpdateMessage_ = 0;
    int32_t savedExchangeVersion_ = 0;
    // Every window NewDesignWindow made, including those closed since; IsWindow sorts them out in
    // TearDown.
    std::vector<HWND> windows_;
    // Heads of the lists taken out of documents by KeepFloors. This fixture owns them until
    // FreeKeptFloors, and an entry may be null.
    std::vector<FloorLayer*> keptFloors_;
    std::vector<MaterialPalette*> keptPalettes_;
};

std::string ClassOf(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof(name));
    return name;
}

// A window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    // A RECT is laid out as two POINTs, so a count of 2 converts both corners from screen
    // coordinates in one call.
    MapWindowPoints(nullptr, GetParent(window), (POINT*)&rect, 2);
    return rect;
}

TEST_F(DesignWindowTest, CreationMakesTheDocumentWithThreeFloorsAndTheChildWindows)
{
    HWND toolbar = CreateWindowExA(0, "ToolbarClass", "", WS_CHILD, 0, 0, 1, 1, frame_,
                                   (HMENU)9, Instance(), nullptr);
    ASSERT_NE(toolbar, nullptr);
    // Set before the design window is created, because the document takes the toolbar's handle at
    // creation, which is checked below.
    gToolbar = toolbar;
    HWND window = NewDesignWindow();
    ASSERT_NE(window, nullptr);

    HWND plan = PlanOf(window);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(ClassOf(plan), "MainClass");
    EXPECT_EQ(GetParent(plan), window);
    EXPECT_EQ(GetDlgCtrlID(plan), 1);
    EXPECT_TRUE(GetWindowLongA(plan, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_EQ(gPlanWindow, plan);

    DesignDocument* design = DocumentOf(window);
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(gCurrentDesign, design);

    struct { const char* name; uint8_t editable; } floors[] = {
        { "First Floor", 1 }, { "Second Floor", 0 }, { "Third Floor", 0 },
    };
    // Walks the list forwards and checks each back link against the layer just left. The check for
    // null after the loop proves that no fourth floor follows.
    FloorLayer* layer = design->firstLayer;
    FloorLayer* previous = nullptr;
    for (const auto& f : floors) {
        SCOPED_TRACE(f.name);
        ASSERT_NE(layer, nullptr);
        EXPECT_STREQ(layer->name, f.name);
        EXPECT_EQ(layer->shown, 1);
        EXPECT_EQ(layer->editable, f.editable);
        EXPECT_EQ(layer->height, 96.0f);
        EXPECT_EQ(layer->prev, previous);
        previous = layer;
        layer = layer->next;
    }
    EXPECT_EQ(layer, nullptr);
    EXPECT_EQ(design->workingFloor, design->firstLayer);
    EXPECT_EQ(design->viewLayer, nullptr);
    EXPECT_EQ(design->topoLayer, nullptr);
    EXPECT_EQ(design->toolbarWindow, toolbar);
    EXPECT_EQ(design->value5, 0.0f);
    ASSERT_NE(design->settings, nullptr);
    EXPECT_EQ(design->statusStrip, nullptr);
    EXPECT_EQ(design->value8, 0);
    EXPECT_EQ(design->name, nullptr);
    EXPECT_EQ(design->handleMode, -1);
    EXPECT_EQ(design->toolFlag, 0);
    EXPECT_EQ(design->showCamera, 0);
    const float marker[4] = { -144.0f, 0.0f, 144.0f, 0.0f };
    for (int i = 0; i < 4; i++) EXPECT_EQ(design->cameraMarker[i], marker[i]);
    EXPECT_EQ(design->plugInData, nullptr);
    EXPECT_EQ(design->viewSnapshots, nullptr);
    ASSERT_NE(design->palette, nullptr);
    EXPECT_STREQ(design->palette->name, "Default Palette");
    EXPECT_EQ(design->palette->active, 1);

    // The elevation record of the selection starts from the working elevation.
    EXPECT_EQ(design->settings->selectionElevation.valid, 1);
    EXPECT_EQ(design->settings->selectionElevation.elevation,
              design->settings->workingElevation);

    struct { HWND bar; int id; DWORD style; } bars[] = {
        { design->hScrollBar, 3, SBS_HORZ },
        { design->vScrollBar, 4, SBS_VERT },
        { design->sizeBox, 5, SBS_SIZEGRIP },
    };
    for (const auto& b : bars) {
        SCOPED_TRACE(b.id);
        ASSERT_NE(b.bar, nullptr);
        EXPECT_EQ(GetParent(b.bar), window);
        EXPECT_EQ(GetDlgCtrlID(b.bar), b.id);
        EXPECT_EQ(ClassOf(b.bar), "ScrollBar");
        EXPECT_EQ(GetWindowLongA(b.bar, GWL_STYLE) & b.style, b.style);
    }

    ASSERT_NE(gRenderWindow, nullptr);
    EXPECT_EQ(ClassOf(gRenderWindow), "RenderClass");
    EXPECT_EQ(GetParent(gRenderWindow), window);
    // The render window and the horizontal scroll bar are children of the same window and both
    // have the id 3, so they must be told apart by handle or class and not by id.
    EXPECT_EQ(GetDlgCtrlID(gRenderWindow), 3);
    DWORD renderStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    EXPECT_EQ(GetWindowLongA(gRenderWindow, GWL_STYLE) & renderStyle, renderStyle);
}

TEST_F(DesignWindowTest, LayoutPlacesThePlanTheBarsAndTheSizeBox)
{
    HWND window = NewDesignWindow();
    ASSERT_NE(window, nullptr);
    DesignDocument* design = DocumentOf(window);
    ASSERT_NE(design, nullptr);
    HWND plan = PlanOf(window);

    MoveWindow(window, 0, 0, 520, 380, TRUE);
    Pump();
    RECT client;
    GetClientRect(window, &client);
    int w = client.right, h = client.bottom;
    int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);

    // With a client area of 500 x 350 and bars 17 wide, the plan runs from (-1, -1) to (484, 334),
    // the horizontal bar from (308, 333) to (484, 350), the vertical bar from (483, -1) to (500,
    // 334), and the size box from (484, 334) to (501, 351). The plan thus overlaps each bar by one
    // pixel.
    struct { HWND child; RECT expected; } cases[] = {
        { plan, { -1, -1, -1 + w - cx + 2, -1 + h - cy + 2 } },
        { design->hScrollBar, { 308, h - cy, 308 + w - cx - 307, h } },
        { design->vScrollBar, { w - cx, -1, w, -1 + h - cy + 2 } },
        { design->sizeBox, { w - cx + 1, h - cy + 1, w + 1, h + 1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ClassOf(c.child) + " " + std::to_string(GetDlgCtrlID(c.child)));
        RECT r = RectInParent(c.child);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
    EXPECT_TRUE(IsWindowVisible(design->sizeBox));

    // Minimising switches the plan back to the top plan view.
    gFrameCommands.clear();
    SendMessageA(gTestClient, WM_MDIRESTORE, (WPARAM)window, 0);
    ShowWindow(window, SW_MINIMIZE);
    Pump();
    EXPECT_TRUE(FrameWasSent(kCmdTopPlanView));
}

// The English module with a red 15 x 11 bitmap 17000 added: the corner
// bitmap only a language module supplies.
std::string MakeModuleWithCorner(const TempDir& dir)
{
    // The macro is a string literal that joins the rest of the path at compile time.
    std::string built = SHEET_BINARY_DIR "/PlugIns/Sheetwright/local/layoutres_en.dll";
    for (char& c : built)
        if (c == '/') c = '\\';
    // A path that began with a single slash is given the drive under which Wine shows the root
    // directory: /build/x becomes Z:\build\x, while C:/build/x merely becomes C:\build\x.
    if (!built.empty() && built[0] == '\\') built = "Z:" + built;
    std::string path = dir.file("corner.dll");
    // The resource is added to a copy, so the built module stays as it was. Failures in this
    // function give an empty path, which the caller checks.
    if (!CopyFileA(built.c_str(), path.c_str(), FALSE)) return "";

    // Rows of a bitmap are padded to a multiple of four bytes: 15 pixels of 3 bytes make 45,
    // rounded up to 48.
    const int width = 15, height = 11, stride = 48;
    // A bitmap resource is the info header followed directly by the pixels, without the file
    // header of a .bmp file. At 24 bits there is no colour table either, so the size is 40 + 48 *
    // 11 = 568 bytes.
    std::vector<uint8_t> data(sizeof(BITMAPINFOHEADER) + stride * height, 0);
    BITMAPINFOHEADER* header = (BITMAPINFOHEADER*)data.data();
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = 24;
    header->biCompression = BI_RGB;
    uint8_t* bits = data.data() + sizeof(BITMAPINFOHEADER);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) bits[y * stride + x * 3 + 2] = 255;   // B, G, R

    // FALSE keeps the module's existing resources, so the copy still works as a language module.
    HANDLE update = BeginUpdateResourceA(path.c_str(), FALSE);
    if (!update) return "";
    bool ok = UpdateResourceA(update, RT_BITMAP, MAKEINTRESOURCEA(17000),
                              MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), data.data(),
                              (DWORD)data.size());
    // EndUpdateResourceA is called first so that the handle is closed in either case; after a
    // failed update its second argument discards the changes.
    if (!EndUpdateResourceA(update, !ok) || !ok) return "";
    return path;
}

TEST_F(DesignWindowTest, MaximisingHidesTheSizeBoxAndShowsTheCornerBitmap)
{
    TempDir dir;
    std::string modulePath = MakeModuleWithCorner(dir);
    ASSERT_FALSE(modulePath.empty());
    HMODULE module = LoadLibraryA(modulePath.c_str());
    ASSERT_NE(module, nullptr);
    HINSTANCE savedResources = gResourceInstance;

    HWND window = NewDesignWindow();
    ASSERT_NE(window, nullptr);
    DesignDocument* design = DocumentOf(window);
    ASSERT_NE(design, nullptr);

    // Reads the pixel at the middle of where the bitmap belongs. With a client area of 500 x 350
    // and bars 17 wide, the bitmap starts at (485, 337), and 7 columns and 5 rows further in lies
    // (492, 342).
    auto cornerPixel = [&]() {
        // The background is erased and the window painted before the call returns, so the pixel
        // read is never left over from the previous check.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Pump();
        RECT client;
        GetClientRect(window, &client);
        int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
        int x = client.right + (cx - 15) / 2 - cx + 1 + 7;
        int y = client.bottom + (cy - 11) / 2 - cy + 1 + 5;
        HDC dc = GetDC(window);
        COLORREF pixel = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return pixel;
    };

    SendMessageA(gTestClient, WM_MDIMAXIMIZE, (WPARAM)window, 0);
    Pump();
    EXPECT_FALSE(IsWindowVisible(design->sizeBox));

    // The program's own resources have no corner bitmap: nothing is drawn.
    gResourceInstance = Instance();
    EXPECT_NE(cornerPixel(), RGB(255, 0, 0));

    // Only the resource module changes between the two checks, so the red can come from nothing
    // but bitmap 17000.
    gResourceInstance = module;
    EXPECT_EQ(cornerPixel(), RGB(255, 0, 0));

    SendMessageA(gTestClient, WM_MDIRESTORE, (WPARAM)window, 0);
    Pump();
    EXPECT_TRUE(IsWindowVisible(design->sizeBox));

    // Restored before the module is unloaded, so the global never names a module that is gone. The
    // module in turn is unloaded before the temporary folder goes, because a loaded DLL's file
    // cannot be deleted.
    gResourceInstance = savedResources;
    FreeLibrary(module);
}

TEST_F(DesignWindowTest, ScrollBarsMoveThePlanByTheScrollStep)
{
    HWND window = NewDesignWindow();
    ASSERT_NE(window, nullptr);
    DesignDocument* design = DocumentOf(window);
    ASSERT_NE(design, nullptr);
    HWND plan = PlanOf(window);
    RECT planClient;
    GetClientRect(plan, &planClient);
    HWND bar = design->vScrollBar;
    HWND horizontal = design->hScrollBar;

    design->settings->scrollLineStep = 30;
    // Kept aside because some cases run with the document's settings taken away.
    DesignSettings* settings = design->settings;
    struct Case {
        HWND bar;
        UINT message;
        // The low word is the scroll code and the high word the thumb position. The thumb case
        // passes -250 as the 16-bit value 65286, which the window must read back as signed.
        WPARAM code;
        bool withSettings;
        // The change expected both in the bar's position and in the view's offset. A line is 30
        // with the settings above and 50 without settings, a page is the plan's client height or
        // width, and a thumb dropped at -250 from 100 gives -350. Thumb tracking moves nothing.
        int moved;
        float* offset;
    } cases[] = {
        { bar, WM_VSCROLL, SB_LINEDOWN, true, 30, &gViewScrollY },
        { bar, WM_VSCROLL, SB_LINEUP, true, -30, &gViewScrollY },
        { bar, WM_VSCROLL, SB_LINEDOWN, false, 50, &gViewScrollY },
        { bar, WM_VSCROLL, SB_PAGEDOWN, true, (int)planClient.bottom, &gViewScrollY },
        { bar, WM_VSCROLL, SB_PAGEUP, true, -(int)planClient.bottom, &gViewScrollY },
        { horizontal, WM_HSCROLL, SB_LINERIGHT, true, 30, &gViewScrollX },
        { horizontal, WM_HSCROLL, SB_PAGELEFT, true, -(int)planClient.right, &gViewScrollX },
        { bar, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, (WORD)(int16_t)-250), true, -250 - 100,
          &gViewScrollY },
        { bar, WM_VSCROLL, SB_THUMBTRACK, true, 0, &gViewScrollY },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.message) + " " + std::to_string(LOWORD(c.code)));
        // Each case starts again at 100, in a range wide enough that no step reaches an end.
        SetScrollRange(c.bar, SB_CTL, -2000, 2000, FALSE);
        SetScrollPos(c.bar, SB_CTL, 100, FALSE);
        design->settings = c.withSettings ? settings : nullptr;
        // The offset is not reset between cases, so it is compared with its value just before the
        // message and not with a fixed number.
        float before = *c.offset;
        SendMessageA(window, c.message, c.code, (LPARAM)c.bar);
        // Put back before anything else happens, because the plan window frees the settings
        // through the document.
        design->settings = settings;
        EXPECT_EQ(GetScrollPos(c.bar, SB_CTL), 100 + c.moved);
        EXPECT_EQ(*c.offset - before, (float)c.moved);
    }

    // The bar's range stops the scroll.
    SetScrollRange(bar, SB_CTL, -2000, 110, FALSE);
    SetScrollPos(bar, SB_CTL, 100, FALSE);
    SendMessageA(window, WM_VSCROLL, SB_LINEDOWN, (LPARAM)bar);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 110);
}

TEST_F(DesignWindowTest, ActivationSwitchesTheCurrentDesign)
{
    HWND first = NewDesignWindow();
    HWND second = NewDesignWindow();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    DesignDocument* firstDesign = DocumentOf(first);
    DesignDocument* secondDesign = DocumentOf(second);
    ASSERT_NE(firstDesign, nullptr);
    ASSERT_NE(secondDesign, nullptr);
    ASSERT_NE(firstDesign, secondDesign);
    SendMessageA(gTestClient, WM_MDIACTIVATE, (WPARAM)second, 0);
    Pump();
    ASSERT_EQ(gCurrentDesign, secondDesign);

    // A selected line on the second design's working floor.
    DesignObject* line = (DesignObject*)calloc(1, sizeof(DesignObject));
    ObjectSegment* point = (ObjectSegment*)calloc(1, sizeof(ObjectSegment));
    ASSERT_TRUE(line && point);
    line->kind = kKindLine;
    line->floor = secondDesign->workingFloor;
    line->firstSegment = point;
    point->owner = line;
    point->selected = 1;
    point->selectable = 1;
    secondDesign->workingFloor->firstObject = line;

    // A leftover surface group of the other design's 3D scene.
    SurfaceGroup* group = (SurfaceGroup*)calloc(1, sizeof(SurfaceGroup));
    ASSERT_NE(group, nullptr);
    gScene3D = group;
    // Starts at 0, so the 1 found after the switch must have been set by the activation.
    gScene3DStale = 0;
    // The 3D view exists but is hidden: the rebuild is only marked due.
    HWND savedSpaceview = gSpaceviewWindow;
    gSpaceviewWindow = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                     nullptr);
    ASSERT_NE(gSpaceviewWindow, nullptr);

    // The render window's cursor follows the camera mode.
    gFootCursor = LoadCursorA(nullptr, IDC_CROSS);
    gChopperCursor = LoadCursorA(nullptr, IDC_SIZEALL);
    firstDesign->settings->cameraMode = 1;
    gCurrentToolGroup = 2;
    // The mask has the bits 0x20 and 0x04 set. After the switch the shown plans hold the whole
    // mask, while the working plan is the 0x04 bit alone.
    firstDesign->settings->groupPlans[2] = 0x24;

    gFrameCommands.clear();
    gSkipStatusHint = 0;
    SendMessageA(gTestClient, WM_MDIACTIVATE, (WPARAM)first, 0);
    // The plans of the tool group; the next paint of the sheet switches
    // them to the sheet's own plan.
    EXPECT_EQ(firstDesign->settings->shownPlans, 0x24);
    EXPECT_EQ(firstDesign->settings->workingPlans, 4);
    Pump();

    EXPECT_EQ(gCurrentDesign, firstDesign);
    EXPECT_EQ(gPlanWindow, PlanOf(first));
    EXPECT_EQ(gSkipStatusHint, 1);
    EXPECT_TRUE(FrameWasSent(kCmdTopPlanView));
    EXPECT_EQ(point->selected, 0);             // deselected with the other window
    EXPECT_EQ(gScene3D, nullptr);              // the old scene is gone
    EXPECT_EQ(gScene3DStale, 1);               // and the new one is due
    // The cursor is stored in the window class, which the render windows of both designs share.
    // Each activation has to set it anew, or the cursor of the design left behind would stay.
    EXPECT_EQ((HCURSOR)GetClassLongPtrA(gRenderWindow, GCLP_HCURSOR), gFootCursor);

    secondDesign->settings->cameraMode = 2;
    SendMessageA(gTestClient, WM_MDIACTIVATE, (WPARAM)second, 0);
    Pump();
    EXPECT_EQ(gCurrentDesign, secondDesign);
    EXPECT_EQ(gPlanWindow, PlanOf(second));
    EXPECT_EQ((HCURSOR)GetClassLongPtrA(gRenderWindow, GCLP_HCURSOR), gChopperCursor);

    gFootCursor = nullptr;
    gChopperCursor = nullptr;
    gCurrentToolGroup = 1;
    DestroyWindow(gSpaceviewWindow);
    gSpaceviewWindow = savedSpaceview;
}

// ---- closing ----------------------------------------------------------------

struct CloseCase {
    const char* name;
    int32_t modified;
    int answer;          // the button pressed, 0 when no question is expected
    bool writable;       // command 5 writes to a path that can be written
    bool writeRuns;      // command 5 writes at all
    const char* message; // the broadcast expected
};

// The host hears of an update only when the user says yes and the file was really written. The
// third and fourth cases keep the yes but fail to write, one by an error and one by writing
// nothing.
const CloseCase kCloseCases[] = {
    { "unchanged", 0, 0, true, true, "no update" },
    { "yes, written", 1, IDYES, true, true, "update" },
    { "yes, write failed", 1, IDYES, false, true, "no update" },
    { "yes, nothing written", 1, IDYES, true, false, "no update" },
    { "no", 1, IDNO, true, true, "no update" },
};

TEST_F(DesignWindowTest, ClosingAsksWhenChangedAndTellsTheHost)
{
    for (const CloseCase& c : kCloseCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The folder "missing" is never created, so opening a file in it fails.
        std::string path = c.writable ? dir.file("Data.TXF") : dir.file("missing\\Data.TXF");
        gWriteBackPath = c.writeRuns ? path : "";
        gFrameCommands.clear();
        gFrameDestroys = 0;
        gFileWriteOpen = 0;

        HWND window = NewDesignWindow();
        ASSERT_NE(window, nullptr);
        DesignDocument* design = DocumentOf(window);
        ASSERT_NE(design, nullptr);
        design->settings->modified = c.modified;
        // Closing destroys the document, so the floors must be taken out before WM_CLOSE is sent.
        KeepFloors(window);

        std::vector<std::string> texts;
        size_t failures = 0;
        {
            // Where no question is expected, an answerer still stands by with IDNO. A box that
            // appears after all is then answered and fails the comparison of texts, and does not
            // leave the test waiting.
            BoxAnswerer answerer(c.answer ? c.answer : IDNO, gCaption);
            // A write-back that cannot be made says so.
            BoxAnswerer failure(IDOK, "Plug-In File Error");
            // SendMessageA returns only when the boxes are answered and the close is decided, so
            // the results below can be read at once.
            SendMessageA(window, WM_CLOSE, 0, 0);
            texts = answerer.Texts();
            failures = failure.Count();
        }
        EXPECT_EQ(failures, c.answer == IDYES && c.writeRuns && !c.writable ? 1u : 0u);
        EXPECT_EQ(texts, c.answer ? std::vector<std::string>{ "Update Current Design?" }
                                  : std::vector<std::string>{});
        // The command is expected on every yes, even when the write then fails or does nothing.
        EXPECT_EQ(FrameWasSent(kCmdWriteExchange), c.answer == IDYES);
        EXPECT_EQ(Heard(), std::vector<std::string>{ c.message });
        EXPECT_EQ(gFrameDestroys, 1);          // closing the design ends the program
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(gCurrentDesign, nullptr);
        EXPECT_EQ(FileExists(path), c.answer == IDYES && c.writable && c.writeRuns);
        if (FileExists(path)) {
            std::vector<uint8_t> bytes = ReadFileBytes(path);
            ASSERT_GE(bytes.size(), 12u);
            // The second four bytes are 0x2710 with the lowest byte first, which is 10000, the
            // number SetUp puts in gExchangeVersion.
            const uint8_t head[] = { 104, 0, 0, 0, 0x10, 0x27, 0, 0 };
            EXPECT_EQ(memcmp(bytes.data(), head, sizeof(head)), 0);
        }
    }
}

// Without a host's exchange file no update can be offered: a changed sheet
// is closed only when the user agrees to lose the changes, nothing is
// written, and the host hears of no update.
TEST_F(DesignWindowTest, WithoutAHostAChangedSheetClosesOnlyWhenTheUserAgrees)
{
    const char kQuestion[] =
        "The layout sheet was changed, but no design was handed over by Talvo! Domicad, so the "
        "changes cannot be kept.  Close the layout sheet anyway?";
    TempDir dir;
    gWriteBackPath = dir.file("Data.TXF");
    // Neither value is the 10000 that stands for a handed-over design, and 12345 shows that a
    // number other than zero is not enough.
    for (int32_t version : { 0, 12345 }) {
        for (int answer : { IDNO, IDYES }) {
            SCOPED_TRACE(testing::Message() << version << " " << answer);
            gExchangeVersion = version;
            gFrameCommands.clear();
            gFrameDestroys = 0;
            HWND window = NewDesignWindow();
            ASSERT_NE(window, nullptr);
            DocumentOf(window)->settings->modified = 1;
            KeepFloors(window);
            std::vector<std::string> texts;
            {
                BoxAnswerer answerer(answer, gCaption);
                SendMessageA(window, WM_CLOSE, 0, 0);
                texts = answerer.Texts();
            }
            EXPECT_EQ(texts, std::vector<std::string>{ kQuestion });
            EXPECT_FALSE(FrameWasSent(kCmdWriteExchange));
            EXPECT_FALSE(testing_support::FileExists(gWriteBackPath));
            EXPECT_EQ(IsWindow(window) != 0, answer == IDNO);
            EXPECT_EQ(gFrameDestroys, answer == IDYES ? 1 : 0);
            EXPECT_EQ(Heard(), answer == IDYES ? std::vector<std::string>{ "no update" }
                                               : std::vector<std::string>{});
            // A refused close leaves the window standing. It is removed here so that the next
            // round starts without it; its floors were already detached above.
            if (IsWindow(window)) {
                DocumentOf(window)->settings->modified = 0;
                SendMessageA(gTestClient, WM_MDIDESTROY, (WPARAM)window, 0);
            }
        }
    }
}

TEST_F(DesignWindowTest, CancelKeepsTheDesignOpen)
{
    HWND window = NewDesignWindow();
    ASSERT_NE(window, nullptr);
    DesignDocument* design = DocumentOf(window);
    ASSERT_NE(design, nullptr);
    design->settings->modified = 1;
    gFrameCommands.clear();

    // Both messages lead to the same question. A result of 0 to WM_QUERYENDSESSION also refuses
    // the end of the session, so cancelling has to give 0 there.
    for (UINT message : { (UINT)WM_CLOSE, (UINT)WM_QUERYENDSESSION }) {
        SCOPED_TRACE(message);
        BoxAnswerer answerer(IDCANCEL, gCaption);
        LRESULT result = SendMessageA(window, message, 0, 0);
        EXPECT_EQ(answerer.Count(), 1u);
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(IsWindow(window));
        EXPECT_EQ(gCurrentDesign, design);
        EXPECT_TRUE(Heard().empty());
        EXPECT_EQ(gFrameDestroys, 0);
        EXPECT_FALSE(FrameWasSent(kCmdWriteExchange));
    }
}

TEST_F(DesignWindowTest, QueryEndSessionAgreesAndLeavesTheWindowToTheFrame)
{
    HWND window = NewDesignWindow();
    ASSERT_NE(window, nullptr);
    DesignDocument* design = DocumentOf(window);
    ASSERT_NE(design, nullptr);
    design->settings->modified = 0;

    BoxAnswerer answerer(IDNO, gCaption);
    LRESULT result = SendMessageA(window, WM_QUERYENDSESSION, 0, 0);
    EXPECT_EQ(answerer.Count(), 0u);
    // A result other than zero lets the session end. The window itself stays, but the host and the
    // frame have already been told.
    EXPECT_NE(result, 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(Heard(), std::vector<std::string>{ "no update" });
    EXPECT_EQ(gFrameDestroys, 1);
}

TEST_F(DesignWindowTest, WithoutAPlanWindowTheDesignWindowHasNoDocument)
{
    WNDCLASSEXA mainClass = {};
    mainClass.cbSize = sizeof(mainClass);
    ASSERT_TRUE(GetClassInfoExA(Instance(), "MainClass", &mainClass));
    // With its class gone, the plan window cannot be created inside the new design window. This
    // works only while no window of the class exists, so it must come before NewDesignWindow.
    ASSERT_TRUE(UnregisterClassA("MainClass", Instance()));
    DeleteObject(mainClass.hbrBackground);
    // Compared afterwards to show that a design window without a document leaves the current
    // design alone.
    DesignDocument* before = gCurrentDesign;

    HWND window = NewDesignWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(PlanOf(window), nullptr);
    EXPECT_EQ(gCurrentDesign, before);
    // Sizing, painting and scrolling a window without a plan do nothing.
    MoveWindow(window, 0, 0, 300, 200, TRUE);
    SendMessageA(window, WM_VSCROLL, SB_LINEDOWN, 0);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    EXPECT_TRUE(IsWindow(window));

    // Without a current design the window counts as changed and asks.
    gCurrentDesign = nullptr;
    // No lets the window close without an update, so one box, a destroyed window and one message
    // of no update are expected.
    BoxAnswerer answerer(IDNO, gCaption);
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(answerer.Count(), 1u);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(Heard(), std::vector<std::string>{ "no update" });
}

}  // namespace
