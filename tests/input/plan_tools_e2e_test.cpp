// The drawing tools on the sheet in the running program, end to end: a
// stand-in host starts the real Sheetwright on the sample house; each shape
// tool (Rectangle to Curve), the Text, Rotated Text and Leader Dimension
// tools is picked by a real click on its strip button and used with real
// input on the sheet below the plan box. Each gesture shows its object
// where it was drawn, one Ctrl+Z takes exactly that object away again (the
// sheet there as before the gesture) and Ctrl+Y brings it back; the sheet
// printed through the print manager shows every object where it lies, and
// the host reads every object back where it was drawn. The screen is read
// back, so the suite has the desktop to itself.
#include "dialogs.h"
#include "support/dialog_driver.h"
#include "support/gui.h"
#include "support/injected_input.h"
#include "support/pdf_printer.h"
#include "support/screen_image.h"
#include "support/sheet_view.h"
#include "support/stand_in_host.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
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
const int kCmdPrint = 9;
const int16_t kKindCadShape = 29;
const int16_t kKindLeader = 108;
const int16_t kKindRotatedText = 144;
const int16_t kKindTextBox = 145;

// A point of a drawing cell: its fractions across (u) and down (v).
struct Spot {
    float u, v;
};

// What a tool draws in its cell and where the host must find it again.
struct ToolCase {
    const char* name;
    int stripFirst;        // the strip's first tool id
    int button;            // the button's place on its strip
    // The gesture's input, from the cell's points to client points.
    std::function<void(InputScript&, const std::function<POINT(Spot)>&)> input;
    std::vector<Spot> drawn;   // points on the object
    std::vector<Spot> clear;   // points off it
    int16_t kind;              // of the object written back
    const char* text;          // the text typed for a text tool
    float box[4];              // its points' extent: u and v from, u and v to (NAN: any);
                               // a text's click at the first two
};

// The rectangle of a cell in client pixels, a few pixels wider on each side
// (selection handles and the ends of strokes).
RECT Around(POINT a, POINT b, int by)
{
    return { std::min(a.x, b.x) - by, std::min(a.y, b.y) - by, std::max(a.x, b.x) + by + 1,
             std::max(a.y, b.y) + by + 1 };
}

// The pixels of a rectangle of a capture, row by row.
std::vector<uint32_t> PixelsIn(const ScreenImage& image, const RECT& r)
{
    std::vector<uint32_t> out;
    for (int y = std::max(0L, r.top); y < r.bottom && y < image.height(); y++)
        for (int x = std::max(0L, r.left); x < r.right && x < image.width(); x++)
            out.push_back(image.pixels()[(size_t)y * image.width() + x]);
    return out;
}

// Whether a pixel within `reach` of a point differs from the capture before.
bool ChangedNear(const ScreenImage& now, const ScreenImage& before, POINT p, int reach)
{
    for (int y = p.y - reach; y <= p.y + reach; y++)
        for (int x = p.x - reach; x <= p.x + reach; x++) {
            if (x < 0 || y < 0 || x >= now.width() || y >= now.height()) continue;
            if (x >= before.width() || y >= before.height()) return true;
            const size_t at = (size_t)y * now.width() + x;
            if (now.pixels()[at] != before.pixels()[(size_t)y * before.width() + x]) return true;
        }
    return false;
}

// The client area of a window as a 24-bit BMP file.
bool WriteBmp(const ScreenImage& image, const std::string& path)
{
    const int w = image.width(), h = image.height();
    const size_t row = ((size_t)w * 3 + 3) & ~(size_t)3;
    std::vector<uint8_t> bytes(54 + row * h, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++) bytes[at + i] = (uint8_t)(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, (uint32_t)bytes.size());
    put32(10, 54);
    put32(14, 40);
    put32(18, (uint32_t)w);
    put32(22, (uint32_t)h);
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const uint32_t v = image.pixels()[(size_t)y * w + x];
            uint8_t* p = &bytes[54 + (size_t)(h - 1 - y) * row + (size_t)x * 3];
            p[0] = (uint8_t)v;
            p[1] = (uint8_t)(v >> 8);
            p[2] = (uint8_t)(v >> 16);
        }
    return testing_support::WriteFileBytes(path, bytes);
}

class PlanToolsEndToEndDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(root_.path().empty());
        // The print manager beside the program, as the host installs it.
        const std::string plugIn = host_.hostFolder() + "\\Plugins\\Sheetwright";
        ASSERT_TRUE(testing_support::CopyFolder(
            testing_support::ProgramPath("PlugIns/Sheetwright/Private"), plugIn + "\\Private"));
        ASSERT_TRUE(CopyFileA(testing_support::ProgramPath("PlugIns/Sheetwright/Sheetpress.exe").c_str(),
                              (plugIn + "\\Sheetpress.EXE").c_str(), FALSE));
        sample_exchange::Options options;
        options.version = 9000;
        ASSERT_TRUE(host_.WriteExchangeFile(options));
        ASSERT_TRUE(host_.Start(testing_support::ProgramPath("Sheetwright.exe")));
        ASSERT_TRUE(host_.WaitFor(HostMessageKind::kOpen, kStartTimeout)) << "no open message";
        frame_ = host_.FindProgramWindow("FrameClass");
        plan_ = host_.FindProgramChild("MainClass");
        statusBar_ = host_.FindProgramChild("StatusBarClass");
        ASSERT_TRUE(frame_ && plan_ && statusBar_);
        planThread_ = GetWindowThreadProcessId(plan_, nullptr);
        ASSERT_TRUE(testing_support::PumpUntil(
            [&] { return testing_support::ReadSheet(plan_, &sheet_); }, kPaintTimeout))
            << "no plan box on the sheet";
    }

    // A script for the program: keys go to its frame, and it ends with the
    // cursor parked on the status bar, away from the sheet.
    InputScript Script() const
    {
        InputScript script;
        script.SetKeysProcess(host_.processId());
        script.SetFocusWindow(frame_);
        return script;
    }
    void Park(InputScript& script) const { script.MoveTo(statusBar_, 40, 8); }
    // Until the gesture has let the mouse go: its loops are over.
    void WaitForRelease(InputScript& script) const
    {
        const DWORD thread = planThread_;
        script.WaitUntil(
            [thread] {
                GUITHREADINFO info = {};
                info.cbSize = sizeof info;
                return GetGUIThreadInfo(thread, &info) && info.hwndCapture == nullptr;
            },
            "the gesture to release the mouse", 10000);
    }

    bool Capture(ScreenImage* image) const { return image->Capture(plan_); }

    // Ctrl and a letter on the frame; then the plan is read until `done`.
    ::testing::AssertionResult Keys(WORD letter, const std::function<bool()>& done,
                                    const char* what)
    {
        InputScript script = Script();
        Park(script);
        script.KeyDown(VK_CONTROL).Key(letter).KeyUp(VK_CONTROL);
        if (!script.Run()) return ::testing::AssertionFailure() << script.failure();
        if (!testing_support::PumpUntil(done, kPaintTimeout))
            return ::testing::AssertionFailure() << what;
        return ::testing::AssertionSuccess();
    }

    TempDir root_;
    StandInHost host_{ root_.path() };
    HWND frame_ = nullptr, plan_ = nullptr, statusBar_ = nullptr;
    DWORD planThread_ = 0;
    SheetView sheet_;
};

// A press, a move half-way and on to the release point.
void Drag(InputScript& s, HWND plan, POINT from, POINT to)
{
    s.MoveTo(plan, from.x, from.y)
        .LeftDown()
        .WaitForCapture(plan)
        .MoveTo(plan, (from.x + to.x) / 2, (from.y + to.y) / 2)
        .Pause(40)
        .MoveTo(plan, to.x, to.y)
        .Pause(40)
        .LeftUp();
}

// A click of a point loop (the circular arc's sweep, the leader's second
// leg, a polygon's corner): the pointer comes from beside the point.
void LoopClick(InputScript& s, HWND plan, POINT at)
{
    s.MoveTo(plan, at.x - 7, at.y).MoveTo(plan, at.x, at.y).LeftDown().LeftUp();
}

// Click by click: the first click starts the outline, the others add
// corners, a right click on the last corner ends it.
void Outline(InputScript& s, HWND plan, const std::vector<POINT>& corners)
{
    s.MoveTo(plan, corners[0].x, corners[0].y).LeftDown().WaitForCapture(plan).LeftUp();
    for (size_t i = 1; i < corners.size(); i++) LoopClick(s, plan, corners[i]);
    const POINT last = corners.back();
    s.MoveTo(plan, last.x - 7, last.y).MoveTo(plan, last.x, last.y).RightDown().RightUp();
}

TEST_F(PlanToolsEndToEndDesktop, EachToolDrawsOnTheSheetAsOneUndoStepAndIsWrittenBack)
{
    RECT client = {};
    ASSERT_TRUE(GetClientRect(plan_, &client));
    HWND plan = plan_;
    const std::vector<ToolCase> cases = {
        { "Rectangle", 7700, 0,
          [plan](InputScript& s, const std::function<POINT(Spot)>& at) {
              Drag(s, plan, at({ 0, 0 }), at({ 1, 1 }));
          },
          { { 0.5f, 0 }, { 0.5f, 1 }, { 0, 0.5f }, { 1, 0.5f } }, { { 0.5f, 0.5f } },
          kKindCadShape, nullptr, { 0, 0, 1, 1 } },
        { "Oval", 7700, 1,
          [plan](InputScript& s, const std::function<POINT(Spot)>& at) {
              Drag(s, plan, at({ 0, 0 }), at({ 1, 1 }));
          },
          { { 0.5f, 0 }, { 0.5f, 1 }, { 0, 0.5f }, { 1, 0.5f } },
          { { 0.5f, 0.5f }, { 0.02f, 0.02f }, { 0.98f, 0.98f } }, kKindCadShape, nullptr, { 0, 0, 1, 1 } },
        { "Line", 7700, 2,
          [plan](InputScript& s, const std::function<POINT(Spot)>& at) {
              Drag(s, plan, at({ 0, 0 }), at({ 1, 1 }));
          },
          { { 0.25f, 0.25f }, { 0.5f, 0.5f }, { 0.75f, 0.75f } }, { { 1, 0 }, { 0, 1 } },
          kKindCadShape, nullptr, { 0, 0, 1, 1 } },
        { "Polygon", 7700, 3,
          [plan](InputScript& s, const std::function<POINT(Spot)>& at) {
              Outline(s, plan, { at({ 0, 1 }), at({ 0.5f, 0 }), at({ 1, 1 }) });
          },
          // Always closed: the third side runs back to the first corner.
          { { 0.25f, 0.5f }, { 0.75f, 0.5f }, { 0.5f, 1 } }, { { 0.5f, 0.65f }, { 0, 0 } },
          kKindCadShape, nullptr, { 0, 0, 1, 1 } },
        { "Arc", 7700, 4,
          [plan](InputScript& s, const std::function<POINT(Spot)>& at) {
              Drag(s, plan, at({ 0, 0 }), at({ 1, 1 }));
          },
          // A quarter leaving the press downwards, round the lower left.
          { { 0, 0 }, { 0.293f, 0.707f }, { 1, 1 } }, { { 0.5f, 0.5f }, { 0.707f, 0.293f } },
          kKindCadShape, nullptr, { 0, 0, 1, 1 } },
        { "Circular Arc", 7700, 5,
          [plan](InputScript& s, const std::function<POINT(Spot)>& at) {
              // The drag sets the centre and the radius, the click the sweep:
              // a quarter from the top round to the right.
              Drag(s, plan, at({ 0.5f, 0.5f }), at({ 1, 0.5f }));
              s.MoveTo(plan, at({ 0.85f, 0.2f }).x, at({ 0.85f, 0.2f }).y);
              LoopClick(s, plan, at({ 0.5f, 0 }));
          },
          { { 0.5f, 0 }, { 0.854f, 0.146f }, { 1, 0.5f } },
          { { 0.5f, 0.5f }, { 0.146f, 0.854f }, { 0, 0.5f }, { 0.5f, 1 } }, kKindCadShape,
          nullptr, { 0.5f, 0, 1, 0.5f } },
        { "Multigon", 7700, 6,
          [plan](InputScript& s, const std::function<POINT(Spot)>& at) {
              Drag(s, plan, at({ 0.5f, 0.5f }), at({ 1, 0.5f }));
          },
          // Six sides: a corner at the pointer and one opposite.
          { { 1, 0.5f }, { 0, 0.5f } }, { { 0.5f, 0.5f } }, kKindCadShape,
          nullptr, { 0, 0.067f, 1, 0.933f } },
        { "Curve", 7700, 7,
          [plan](InputScript& s, const std::function<POINT(Spot)>& at) {
              Outline(s, plan, { at({ 0, 1 }), at({ 0.5f, 0 }), at({ 1, 1 }) });
          },
          { { 0, 1 }, { 0.5f, 0 }, { 1, 1 } }, { { 0.5f, 0.65f } }, kKindCadShape, nullptr,
          { 0, 0, 1, 1 } },
        { "Text", 7800, 0, nullptr, {}, {}, kKindTextBox, "Shed", { 0, 0.3f, NAN, NAN } },
        // A rotated text stands centred on its click.
        { "Rotated Text", 7800, 1, nullptr, {}, {}, kKindRotatedText, "Oak",
          { 0.5f, 0.3f, NAN, NAN } },
        { "Leader Dimension", 7800, 2,
          [plan](InputScript& s, const std::function<POINT(Spot)>& at) {
              Drag(s, plan, at({ 0, 1 }), at({ 0.5f, 0.5f }));
              LoopClick(s, plan, at({ 1, 0.5f }));
          },
          { { 0.25f, 0.75f }, { 0.75f, 0.5f } }, { { 0.75f, 0.9f }, { 0.25f, 0.25f } },
          kKindLeader, nullptr, { 0, 0.5f, 1, 1 } },
    };

    // Cells of 1100 sheet units below the plan box, six to a row.
    const float cellSize = 1100.0f;
    auto cellOrigin = [&](size_t i) {
        return std::make_pair(-4200.0f + 1400.0f * (float)(i % 6) + 150.0f,
                              2800.0f + 1500.0f * (float)(i / 6) + 150.0f);
    };
    for (size_t i = 0; i < cases.size(); i++) {
        const std::pair<float, float> cell = cellOrigin(i);
        const POINT corner = sheet_.At(cell.first + cellSize, cell.second + cellSize);
        ASSERT_LT(corner.y, client.bottom - 4) << "the sheet's lower part lies below the window";
        ASSERT_LT(corner.x, client.right - 4);
    }

    for (size_t i = 0; i < cases.size(); i++) {
        const ToolCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::pair<float, float> origin = cellOrigin(i);
        auto at = [&](Spot s) {
            return sheet_.At(origin.first + s.u * cellSize, origin.second + s.v * cellSize);
        };
        const RECT cell = Around(at({ 0, 0 }), at({ 1, 1 }), 4);

        // The tool's button, then the sheet as it was.
        HWND button = FindVisibleChild(frame_, "ToolPaneClass", c.stripFirst + 4 * c.button);
        ASSERT_NE(nullptr, button);
        InputScript pick = Script();
        const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
        pick.LeftClick(button, 10, 10).WaitUntil(
            [button, shadow] {
                // A current tool's button is drawn sunken.
                ScreenImage face;
                return face.Capture(button) && face.Colour(1, face.height() / 2) == shadow;
            },
            "the tool's button to be sunken");
        Park(pick);
        ASSERT_TRUE(pick.Run()) << pick.failure();
        ScreenImage before;
        ASSERT_TRUE(Capture(&before));

        if (c.input) {
            InputScript gesture = Script();
            c.input(gesture, at);
            WaitForRelease(gesture);
            Park(gesture);
            ASSERT_TRUE(gesture.Run(30000)) << gesture.failure();
        } else {
            // A text: a click asks for it, and it stands at the click.
            DialogDriver dialog("Edit Text", host_.processId());
            dialog.SetText(IDC_TEXT_FIELD, c.text).Ok();
            dialog.Start();
            InputScript click = Script();
            const POINT p = at({ c.box[0], c.box[1] });
            click.MoveTo(plan_, p.x, p.y).LeftDown().WaitForCapture(plan_).LeftUp();
            WaitForRelease(click);
            Park(click);
            ASSERT_TRUE(click.Run(30000)) << click.failure();
            ASSERT_TRUE(dialog.Finish(20000)) << dialog.failure();
        }

        // The object shows where it was drawn, and nowhere off it.
        ScreenImage drawn;
        auto shown = [&] {
            if (!Capture(&drawn)) return false;
            for (const Spot& s : c.drawn)
                if (!ChangedNear(drawn, before, at(s), 1)) return false;
            int changed = 0;
            for (int y = cell.top; y < cell.bottom; y++)
                for (int x = cell.left; x < cell.right; x++)
                    changed += ChangedNear(drawn, before, { x, y }, 0);
            return changed >= 20;
        };
        ASSERT_TRUE(testing_support::PumpUntil(shown, kPaintTimeout))
            << "nothing drawn in the cell, or not along the object";
        for (const Spot& s : c.clear)
            EXPECT_FALSE(ChangedNear(drawn, before, at(s), 1))
                << "drawn at " << s.u << ", " << s.v << " of the cell";

        // One undo step: Ctrl+Z leaves the cell exactly as before the
        // gesture; Ctrl+Y draws the object again.
        const std::vector<uint32_t> empty = PixelsIn(before, cell);
        ScreenImage now;
        ASSERT_TRUE(Keys('Z', [&] { return Capture(&now) && PixelsIn(now, cell) == empty; },
                         "Ctrl+Z left the cell changed"));
        ASSERT_TRUE(Keys('Y', [&] { return shown(); }, "Ctrl+Y did not bring the object back"));
    }

    // A picture of the window with everything drawn, to look at.
    ScreenImage all;
    ASSERT_TRUE(all.Capture(frame_));
    EXPECT_TRUE(WriteBmp(all, "plan_tools.bmp"));

    // Printed through the print manager onto the PDF printer: each object
    // is on the paper where it is on the sheet.
    const std::string pdf = root_.file("sheet.pdf");
    testing_support::PdfPrinter printer(pdf);
    ASSERT_TRUE(printer.Installed());
    ASSERT_TRUE(PostMessageA(frame_, WM_COMMAND, kCmdPrint, 0));
    HWND print = nullptr;
    ASSERT_TRUE(testing_support::PumpUntil(
        [&] { return (print = testing_support::FindOtherDialog("Print", host_.processId())); },
        kStartTimeout))
        << "no print dialog of the print manager";
    PostMessageA(print, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(testing_support::PumpUntil(
        [&] { return testing_support::ReadPdfInfo(pdf).pages == 1; }, kStartTimeout))
        << "nothing printed";
    const testing_support::SheetOnPaper on = testing_support::FitSheetOnPaper(
        printer.DefaultPage(), testing_support::ReadPdfInfo(pdf), sample_exchange::kLotRect);
    const int dpi = 288;
    const testing_support::PdfPage page = testing_support::RenderPdfPage(pdf, 1, dpi);
    ASSERT_GT(page.width, 0);
    auto onPaper = [&](float x, float z) {
        const double k = dpi / 72.0;
        return POINT{ (LONG)std::lround((on.left + x * on.pointsPerUnitX) * k),
                      (LONG)std::lround((on.top + z * on.pointsPerUnitY) * k) };
    };
    auto printedNear = [&](POINT p, int reach) {
        for (int y = p.y - reach; y <= p.y + reach; y++)
            for (int x = p.x - reach; x <= p.x + reach; x++) {
                if (x < 0 || y < 0 || x >= page.width || y >= page.height) continue;
                const COLORREF c = page.At(x, y);
                if (GetRValue(c) < 200 || GetGValue(c) < 200 || GetBValue(c) < 200) return true;
            }
        return false;
    };
    // The objects lie where the pressed pixels were: two pixels of the
    // screen on the paper.
    const int reach = (int)std::ceil(2.0 / sheet_.scaleX * on.pointsPerUnitX * dpi / 72.0) + 1;
    for (size_t i = 0; i < cases.size(); i++) {
        const ToolCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::pair<float, float> origin = cellOrigin(i);
        auto paperAt = [&](Spot s) {
            return onPaper(origin.first + s.u * cellSize, origin.second + s.v * cellSize);
        };
        for (const Spot& s : c.drawn)
            EXPECT_TRUE(printedNear(paperAt(s), reach)) << "not printed at " << s.u << ", " << s.v;
        for (const Spot& s : c.clear)
            EXPECT_FALSE(printedNear(paperAt(s), 2)) << "printed at " << s.u << ", " << s.v;
        if (c.text) {
            int inked = 0;
            const POINT from = paperAt({ 0, 0.1f }), to = paperAt({ 0.6f, 0.55f });
            for (int y = from.y; y < to.y; y++)
                for (int x = from.x; x < to.x; x++) inked += printedNear({ x, y }, 0);
            EXPECT_GT(inked, 20) << "the text is not printed beside its click";
        }
    }

    // Exit, keeping the sheet: the host reads each object back once, where
    // it was drawn (within three pixels).
    testing_support::BoxAnswerer keep(IDYES, "Talvo! Sheetwright", host_.processId());
    PostMessageA(frame_, WM_COMMAND, 1, 0);
    ASSERT_TRUE(host_.WaitForEnd(30000)) << "Sheetwright did not end after Exit";
    const sample_exchange::WriteBack back = host_.ReadWriteBack();
    ASSERT_TRUE(back.complete);
    const float tolerance = 3.0f / sheet_.scaleX;
    std::vector<bool> taken(back.objects.size(), false);
    for (size_t i = 0; i < cases.size(); i++) {
        const ToolCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::pair<float, float> origin = cellOrigin(i);
        const float want[4] = { origin.first + c.box[0] * cellSize,
                                origin.second + c.box[1] * cellSize,
                                origin.first + c.box[2] * cellSize,
                                origin.second + c.box[3] * cellSize };
        int found = 0;
        for (size_t k = 0; k < back.objects.size(); k++) {
            const sample_exchange::WriteBack::SheetObject& o = back.objects[k];
            if (o.kind != c.kind || o.points.size() < 6) continue;
            float box[4] = { o.points[0], o.points[2], o.points[0], o.points[2] };
            for (size_t p = 0; p + 2 < o.points.size(); p += 3) {
                box[0] = std::min(box[0], o.points[p]);
                box[1] = std::min(box[1], o.points[p + 2]);
                box[2] = std::max(box[2], o.points[p]);
                box[3] = std::max(box[3], o.points[p + 2]);
            }
            bool here = true;
            if (c.kind == kKindRotatedText) {
                here = std::fabs((box[0] + box[2]) / 2 - want[0]) <= tolerance
                    && std::fabs((box[1] + box[3]) / 2 - want[1]) <= tolerance;
            } else {
                for (int e = 0; e < 4; e++)
                    here = here && (std::isnan(want[e]) || std::fabs(box[e] - want[e]) <= tolerance);
            }
            if (!here) continue;
            found++;
            EXPECT_FALSE(taken[k]);
            taken[k] = true;
            EXPECT_EQ(-1, o.identifier);
            if (c.text) {
                EXPECT_EQ(c.text, o.text);
            }
        }
        EXPECT_EQ(1, found) << "objects of kind " << c.kind << " drawn in the cell";
    }
}

}  // namespace
