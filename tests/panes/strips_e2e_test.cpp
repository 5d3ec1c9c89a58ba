// The tool strips in the running program, end to end: a stand-in host
// starts the real Sheetwright on the sample house. Every strip shows its
// faces with Select Objects sunken; a hovered button rises with its
// tooltip and its hint in the status bar; Zoom gives the plan another
// cursor and its double click the plan zoom dialog; "4 pt" in the weight
// popup thickens the selected plan box's frame; and the layout box tools
// draw a plan view box showing the house, a 3D view box showing its view
// and a picture box showing the picture. The screen is read back, so the
// suite has the desktop to itself.
#include "support/dialog_driver.h"
#include "support/gui.h"
#include "support/injected_input.h"
#include "support/screen_image.h"
#include "support/sheet_view.h"
#include "support/stand_in_host.h"
#include "support/testing.h"

#include "layout/box_fixture.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using testing_support::DialogDriver;
using testing_support::FindVisibleChild;
using testing_support::HostMessageKind;
using testing_support::InputScript;
using testing_support::ScreenImage;
using testing_support::SheetView;
using testing_support::StandInHost;
using testing_support::TempDir;

const DWORD kStartTimeout = 60000;
const DWORD kPaintTimeout = 30000;

// The visible tooltip of the process and the text it shows; empty when
// none is shown.
std::string ShownTooltip(DWORD process)
{
    HWND tooltip = testing_support::FindProcessWindow(process, TOOLTIPS_CLASSA);
    if (!tooltip) return std::string();
    char text[128] = "";
    DWORD_PTR result = 0;
    SendMessageTimeoutA(tooltip, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_ABORTIFHUNG,
                        2000, &result);
    return text;
}

// Pixels of a window as the screen shows it that are neither the button
// face nor the edges' colours: the ink of a face's picture.
int FaceInk(HWND button)
{
    ScreenImage image;
    if (!image.Capture(button)) return 0;
    const COLORREF plain[] = { GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW),
                               GetSysColor(COLOR_BTNHIGHLIGHT), RGB(255, 255, 255) };
    int ink = 0;
    for (int y = 2; y < image.height() - 2; y++)
        for (int x = 2; x < image.width() - 2; x++) {
            const COLORREF c = image.Colour(x, y);
            bool isPlain = false;
            for (COLORREF p : plain) isPlain = isPlain || c == p;
            ink += !isPlain;
        }
    return ink;
}

// The left and right edge colours of a button as the screen shows them.
std::pair<COLORREF, COLORREF> Edges(HWND button)
{
    ScreenImage image;
    if (!image.Capture(button)) return { 0, 0 };
    return { image.Colour(1, image.height() / 2), image.Colour(image.width() - 1, image.height() / 2) };
}

// The frame of a box inside a rectangle of the plan window: the outermost
// rows and columns that are dark for nearly the rectangle's whole width or
// height (the box's content, the house's walls, runs shorter).
bool FrameIn(HWND plan, const RECT& around, RECT* frame)
{
    ScreenImage image;
    if (!image.Capture(plan)) return false;
    const RECT r = { std::max(around.left, 0L), std::max(around.top, 0L),
                     std::min(around.right, (LONG)image.width()),
                     std::min(around.bottom, (LONG)image.height()) };
    const int needX = (int)((r.right - r.left - 16) * 0.9), needY = (int)((r.bottom - r.top - 16) * 0.9);
    std::vector<int> rows, columns;
    for (int y = r.top; y < r.bottom; y++) {
        int n = 0;
        for (int x = r.left; x < r.right; x++) n += image.Ink(x, y);
        if (n >= needX) rows.push_back(y);
    }
    for (int x = r.left; x < r.right; x++) {
        int n = 0;
        for (int y = r.top; y < r.bottom; y++) n += image.Ink(x, y);
        if (n >= needY) columns.push_back(x);
    }
    if (rows.size() < 2 || columns.size() < 2) return false;
    *frame = { columns.front(), rows.front(), columns.back(), rows.back() };
    return true;
}

// Colours inside a rectangle of the plan window and how often each occurs.
std::map<COLORREF, int> ColoursIn(HWND plan, RECT r)
{
    std::map<COLORREF, int> seen;
    ScreenImage image;
    if (!image.Capture(plan)) return seen;
    for (int y = r.top; y < r.bottom && y < image.height(); y++)
        for (int x = r.left; x < r.right && x < image.width(); x++) seen[image.Colour(x, y)]++;
    return seen;
}

RECT Inside(const RECT& frame, int by)
{
    return { frame.left + by, frame.top + by, frame.right - by, frame.bottom - by };
}

class StripsEndToEndDesktop : public ::testing::Test {
protected:
    void Click(HWND window, int x, int y)
    {
        InputScript script;
        script.LeftClick(window, x, y).Pause(100);
        ASSERT_TRUE(script.Run()) << script.failure();
    }
    void Drag(HWND plan, POINT from, POINT to)
    {
        InputScript script;
        script.MoveTo(plan, from.x, from.y)
            .LeftDown()
            .Pause(100)
            .MoveTo(plan, (from.x + to.x) / 2, (from.y + to.y) / 2)
            .Pause(60)
            .MoveTo(plan, to.x, to.y)
            .Pause(60)
            .LeftUp()
            .Pause(100);
        ASSERT_TRUE(script.Run()) << script.failure();
    }
};

TEST_F(StripsEndToEndDesktop, StripsChooseToolsAndTheLayoutBoxToolsDrawTheirBoxes)
{
    TempDir root;
    ASSERT_FALSE(root.path().empty());
    StandInHost host(root.path());
    sample_exchange::Options options;
    options.version = 9000;
    ASSERT_TRUE(host.WriteExchangeFile(options));
    const std::string picture = host.hostFolder() + "\\picture.bmp";
    ASSERT_TRUE(testing_support::WriteFileBytes(
        picture, box_testing::TwoColourBmp(40, 40, RGB(0, 128, 0), RGB(0, 0, 255))));
    ASSERT_TRUE(host.Start(testing_support::ProgramPath("Sheetwright.exe")));
    ASSERT_TRUE(host.WaitFor(HostMessageKind::kOpen, kStartTimeout)) << "no open message";
    HWND frame = host.FindProgramWindow("FrameClass");
    ASSERT_NE(nullptr, frame);
    HWND plan = host.FindProgramChild("MainClass");
    ASSERT_NE(nullptr, plan);
    HWND statusBar = host.FindProgramChild("StatusBarClass");
    ASSERT_NE(nullptr, statusBar);
    SheetView sheet;
    ASSERT_TRUE(testing_support::PumpUntil(
        [&] { return testing_support::ReadSheet(plan, &sheet); }, kPaintTimeout))
        << "no plan box on the sheet";

    // Every tool button of the frame shows its face's picture; Select
    // Objects is sunken, Pan is flat.
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    const int buttons[][2] = { { 200, 5 }, { 7700, 8 }, { 7800, 3 }, { 8000, 4 } };
    for (const auto& strip : buttons)
        for (int j = 0; j < strip[1]; j++) {
            HWND button = FindVisibleChild(frame, "ToolPaneClass", strip[0] + 4 * j);
            ASSERT_NE(nullptr, button) << strip[0] + j;
            EXPECT_GT(FaceInk(button), 8) << strip[0] + j;
        }
    for (int j = 0; j < 9; j++) {
        HWND snap = FindVisibleChild(frame, "SnapPaneClass", 500 + 4 * j);
        ASSERT_NE(nullptr, snap);
        EXPECT_GT(FaceInk(snap), 8) << 500 + j;
    }
    HWND select = FindVisibleChild(frame, "ToolPaneClass", 200);
    HWND pan = FindVisibleChild(frame, "ToolPaneClass", 212);
    HWND zoom = FindVisibleChild(frame, "ToolPaneClass", 216);
    ASSERT_TRUE(select && pan && zoom);
    EXPECT_EQ(std::make_pair(shadow, light), Edges(select));
    EXPECT_NE(shadow, Edges(pan).first);

    // The pointer resting on Zoom: the button rises, the status bar shows
    // its hint and the tooltip its name.
    InputScript hover;
    hover.MoveTo(zoom, 8, 8).Pause(50).MoveTo(zoom, 10, 10).WaitUntil(
        [&] { return ShownTooltip(host.processId()) == "Zoom"; }, "the Zoom tooltip", 8000);
    ASSERT_TRUE(hover.Run()) << hover.failure();
    EXPECT_EQ(std::make_pair(light, shadow), Edges(zoom));
    EXPECT_EQ("Zoom Tool - used for zooming in and out of the 2D plan view (click-and-drag up/down)",
              testing_support::WindowText(statusBar));

    // A click makes Zoom current: sunken, and the plan shows another cursor
    // than the arrow of Select Objects.
    Click(zoom, 10, 10);
    EXPECT_EQ(std::make_pair(shadow, light), Edges(zoom));
    EXPECT_NE(shadow, Edges(select).first);
    InputScript overPlan;
    CURSORINFO zoomCursor = {};
    zoomCursor.cbSize = sizeof zoomCursor;
    CURSORINFO selectCursor = zoomCursor;
    overPlan.MoveTo(plan, sheet.frame.left + 20, sheet.frame.top + 20)
        .Pause(100)
        .WaitUntil([&] { return GetCursorInfo(&zoomCursor) && zoomCursor.hCursor; }, "a cursor");
    ASSERT_TRUE(overPlan.Run()) << overPlan.failure();

    // Its double click opens the plan zoom dialog.
    DialogDriver zoomDialog("Set Plan View Zoom", host.processId());
    zoomDialog.Look().Cancel();
    zoomDialog.Start();
    InputScript twice;
    twice.DoubleClick(zoom, 10, 10);
    ASSERT_TRUE(twice.Run()) << twice.failure();
    ASSERT_TRUE(zoomDialog.Finish()) << zoomDialog.failure();

    Click(select, 10, 10);
    InputScript back;
    back.MoveTo(plan, sheet.frame.left + 22, sheet.frame.top + 20)
        .Pause(100)
        .WaitUntil([&] { return GetCursorInfo(&selectCursor) && selectCursor.hCursor; }, "a cursor");
    ASSERT_TRUE(back.Run()) << back.failure();
    EXPECT_NE(zoomCursor.hCursor, selectCursor.hCursor);

    // The plan box selected, "4 pt" chosen in the weight popup with the
    // keys: the box is drawn again with its new frame (at the sheet's zoom
    // still one pixel; the write-back below holds its weight).
    RECT planFrame = {};
    const RECT around = { sheet.frame.left - 4, sheet.frame.top - 4, sheet.frame.right + 4,
                          sheet.frame.bottom + 4 };
    Click(plan, (sheet.frame.left + sheet.frame.right) / 2, sheet.frame.top + 12);
    HWND weight = FindVisibleChild(frame, "PatternPaneClass", 900);
    ASSERT_NE(nullptr, weight);
    InputScript popup;
    popup.SetKeysProcess(host.processId());
    popup.SetFocusWindow(frame);
    popup.MoveTo(weight, 10, 10).LeftDown().WaitUntil(
        [&] {
            HWND menu = FindWindowA("#32768", nullptr);
            return menu && IsWindowVisible(menu);
        },
        "the weight popup");
    popup.LeftUp().Pause(50);
    for (int i = 0; i < 5; i++) popup.Key(VK_DOWN);
    popup.Key(VK_RETURN).WaitUntil(
        [&] {
            HWND menu = FindWindowA("#32768", nullptr);
            return !menu || !IsWindowVisible(menu);
        },
        "the popup to close");
    ASSERT_TRUE(popup.Run()) << popup.failure();
    EXPECT_TRUE(testing_support::PumpUntil([&] { return FrameIn(plan, around, &planFrame); },
                                           kPaintTimeout))
        << "the plan box's frame is gone";

    // The three layout box tools draw their boxes below the plan box.
    struct BoxCase {
        int button;          // child id of the tool's button
        float left, right;   // sheet x
    } boxes[] = { { 8000, -4000.0f, -1500.0f }, { 8008, -1200.0f, 1300.0f },
                  { 8004, 1600.0f, 4100.0f } };
    const float top = 3000.0f, bottom = 5500.0f;
    RECT client;
    GetClientRect(plan, &client);
    RECT drawn[3] = {};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(boxes[i].button);
        const POINT from = sheet.At(boxes[i].left, top), to = sheet.At(boxes[i].right, bottom);
        ASSERT_LT(to.y, client.bottom) << "the sheet's lower part lies below the window";
        HWND tool = FindVisibleChild(frame, "ToolPaneClass", boxes[i].button);
        ASSERT_NE(nullptr, tool);
        Click(tool, 10, 10);
        if (boxes[i].button == 8004) {
            // The picture box asks for its picture.
            DialogDriver open("Open", host.processId());
            open.SetText(1148, picture.c_str()).Ok();
            open.Start();
            Drag(plan, from, to);
            ASSERT_TRUE(open.Finish()) << open.failure();
        } else {
            Drag(plan, from, to);
        }
        if (boxes[i].button == 8008) {
            // The new 3D view box opens the 3D window on its view: the
            // fly-around shows the house from above.
            HWND fly = FindVisibleChild(frame, "ToolPaneClass", 404);
            ASSERT_NE(nullptr, fly) << "no 3D window with its Fly-Around button";
            Click(fly, 10, 10);
        }
        const RECT area = { from.x - 6, from.y - 6, to.x + 6, to.y + 6 };
        ASSERT_TRUE(testing_support::PumpUntil([&] { return FrameIn(plan, area, &drawn[i]); },
                                               kPaintTimeout))
            << "no box drawn";
        EXPECT_NEAR(to.x - from.x, drawn[i].right - drawn[i].left, 6);
        EXPECT_NEAR(to.y - from.y, drawn[i].bottom - drawn[i].top, 6);
    }
    // The 3D view box holds its view until another tool puts the 3D window
    // away; Select Objects does.
    Click(select, 10, 10);

    // The plan view box shows the house: long strokes of the walls.
    const RECT planInside = Inside(drawn[0], 4);
    std::map<COLORREF, int> seen = ColoursIn(plan, planInside);
    int ink = 0;
    for (const auto& c : seen)
        if (GetRValue(c.first) < 160 && GetGValue(c.first) < 160) ink += c.second;
    EXPECT_GT(ink, 40) << "the plan view box is empty";
    // The 3D view box shows a rendered picture of many colours.
    EXPECT_TRUE(testing_support::PumpUntil(
        [&] { return ColoursIn(plan, Inside(drawn[1], 4)).size() >= 10; }, kPaintTimeout))
        << ColoursIn(plan, Inside(drawn[1], 4)).size() << " colours in the 3D view box";
    // The picture box shows the picture's green and blue halves.
    seen = ColoursIn(plan, Inside(drawn[2], 4));
    const long area = (long)(drawn[2].right - drawn[2].left - 8) * (drawn[2].bottom - drawn[2].top - 8);
    EXPECT_GT(seen[RGB(0, 128, 0)], area / 3);
    EXPECT_GT(seen[RGB(0, 0, 255)], area / 3);

    // Exit, keeping the sheet: the host reads back its four boxes, the plan
    // box with its 4-point frame and the three new ones where they were
    // drawn (a pixel is about 26 sheet units here), the picture box with its
    // picture.
    testing_support::BoxAnswerer keep(IDYES, "Talvo! Sheetwright", host.processId());
    PostMessageA(frame, WM_COMMAND, 1, 0);
    ASSERT_TRUE(host.WaitForEnd(30000)) << "Sheetwright did not end after Exit";
    const sample_exchange::WriteBack written = host.ReadWriteBack();
    ASSERT_TRUE(written.complete);
    ASSERT_EQ(4u, written.boxes.size());
    EXPECT_EQ(10, written.boxes[0].kind);
    EXPECT_EQ(4.0f, written.boxes[0].frameWidth);
    const int16_t kinds[3] = { 10, 11, 12 };
    const float tolerance = 3.0f / sheet.scaleX;
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(kinds[i]);
        const sample_exchange::WriteBack::Box& box = written.boxes[i + 1];
        EXPECT_EQ(kinds[i], box.kind);
        EXPECT_NEAR(top, box.rect[0], tolerance);
        EXPECT_NEAR(boxes[i].left, box.rect[1], tolerance);
        EXPECT_NEAR(bottom, box.rect[2], tolerance);
        EXPECT_NEAR(boxes[i].right, box.rect[3], tolerance);
    }
    EXPECT_EQ(0, _stricmp(picture.c_str(), written.boxes[3].path.c_str())) << written.boxes[3].path;
}

}  // namespace
