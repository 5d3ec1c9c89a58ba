// The host's house in a 3D view box, end to end: the real Sheetwright,
// started by a stand-in host whose folder holds the textures and the
// placeholder pictures a host installation has, shows the sample's 3D view
// box with its placeholder, opens the box's view on a press into it and
// captures the picture into the box when the view closes; the box keeps the
// picture through dialogs and repaints, and the sheet printed through the
// print manager onto a PDF printer holds the same picture in the box's
// place.
//
// The render window draws off screen under Wine (X sees none of it), so
// the 3D picture is read where the program draws it itself with GDI: the
// box on the sheet, read from the screen, and the printed page.
#include "support/gui.h"
#include "support/house_view.h"
#include "support/injected_input.h"
#include "support/pdf_printer.h"
#include "support/screen_image.h"
#include "support/stand_in_host.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing_support::FindVisibleChild;
using testing_support::HostMessageKind;
using testing_support::RgbPicture;
using testing_support::ShowsSampleHouse;
using testing_support::StandInHost;
using testing_support::TempDir;

const DWORD kStartTimeout = 60000;
const DWORD kPaintTimeout = 60000;

// The dialogs and boxes up on the desktop, each with its title and its
// text, for a failure that waited for one in vain.
std::string VisibleDialogs()
{
    std::string all;
    EnumWindows(
        [](HWND window, LPARAM lParam) -> BOOL {
            char name[16] = "", title[128] = "", text[256] = "";
            GetClassNameA(window, name, sizeof name);
            if (strcmp(name, "#32770") != 0 || !IsWindowVisible(window)) return TRUE;
            GetWindowTextA(window, title, sizeof title);
            DWORD_PTR copied = 0;
            if (HWND label = GetDlgItem(window, 0xFFFF))
                SendMessageTimeoutA(label, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_NORMAL,
                                    1000, &copied);
            *(std::string*)lParam += std::string("\"") + title + "\" " + text + "; ";
            return TRUE;
        },
        (LPARAM)&all);
    return all.empty() ? "none" : all;
}

// The layout box strip's third button (tool 8002), by its child id.
const int kSpaceviewBoxToolButton = 8008;
const int kCmdPrint = 9;
const int kCmdUndo = 5367;
const int kCmdFlyAround = 5190;

// The share of the pixels in which two pictures of one size differ, the
// second shifted by up to `shift` pixels either way (the least found); 1
// for pictures of different sizes.
double ChangedShare(const RgbPicture& a, const RgbPicture& b, int shift = 0)
{
    if (a.pixels.empty() || a.width != b.width || a.height != b.height) return 1.0;
    double least = 1.0;
    for (int dy = -shift; dy <= shift; dy++)
        for (int dx = -shift; dx <= shift; dx++) {
            size_t n = 0, compared = 0;
            for (int y = shift; y < a.height - shift; y++)
                for (int x = shift; x < a.width - shift; x++) {
                    compared++;
                    n += a.At(x, y) != b.At(x + dx, y + dy);
                }
            if (compared) least = std::min(least, (double)n / compared);
        }
    return least;
}

// The share of a picture's pixels that are nearly black.
double BlackShare(const RgbPicture& p)
{
    if (p.pixels.empty()) return 1.0;
    size_t n = 0;
    for (uint32_t v : p.pixels)
        n += ((v >> 16) & 0xFF) < 24 && ((v >> 8) & 0xFF) < 24 && (v & 0xFF) < 24;
    return (double)n / p.pixels.size();
}

// The sample house on the sheet of the real program, with its 3D view box
// found on the screen.
class HouseViewEndToEndDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(root_.path().empty());
        host_.reset(new StandInHost(root_.path()));
        const std::string plugIn = host_->hostFolder() + "\\Plugins\\Sheetwright";
        ASSERT_TRUE(testing_support::InstallTextures(host_->hostFolder()));
        ASSERT_TRUE(testing_support::CopyFolder(
            testing_support::ProgramPath("PlugIns/Sheetwright/Private"), plugIn + "\\Private"));
        ASSERT_TRUE(CopyFileA(testing_support::ProgramPath("PlugIns/Sheetwright/Sheetpress.exe").c_str(),
                              (plugIn + "\\Sheetpress.EXE").c_str(), FALSE));
        sample_exchange::Options options;
        options.version = 9000;
        options.spaceviewBox = true;
        ASSERT_TRUE(host_->WriteExchangeFile(options));
        ASSERT_TRUE(host_->Start(testing_support::ProgramPath("Sheetwright.exe")));
        ASSERT_TRUE(host_->WaitFor(HostMessageKind::kOpen, kStartTimeout)) << "no open message";
        frame_ = host_->FindProgramWindow("FrameClass");
        plan_ = host_->FindProgramChild("MainClass");
        ASSERT_NE(frame_, nullptr);
        ASSERT_NE(plan_, nullptr);
        ASSERT_NO_FATAL_FAILURE(FindBoxes());
    }

    void TearDown() override
    {
        if (host_) {
            host_->RequestClose();
            host_->WaitForEnd(30000);
        }
    }

    // The plan box and the 3D view box as the screen shows them.
    void FindBoxes()
    {
        testing_support::SampleSheetOnScreen sheet;
        ASSERT_TRUE(testing_support::FindSampleSheetOnScreen(plan_, kPaintTimeout, &sheet));
        planFrame_ = sheet.planFrame;
        sheet_ = sheet;
    }

    // What the screen shows inside the 3D view box's frame.
    RgbPicture BoxPicture() { return testing_support::SpaceviewBoxPicture(plan_, sheet_); }

    // The box's view opened and closed, which captures the picture.
    void OpenAndCloseTheView()
    {
        ASSERT_TRUE(testing_support::OpenAndCloseSpaceviewBox(*host_, frame_, plan_, sheet_,
                                                              kPaintTimeout));
    }

    // Waits until the box shows a picture, not black, before any view was
    // opened over it: its placeholder.
    ::testing::AssertionResult ShowsPlaceholder(RgbPicture* picture)
    {
        testing_support::PumpUntil(
            [&] {
                *picture = BoxPicture();
                return !picture->pixels.empty() && BlackShare(*picture) < 0.1;
            },
            kPaintTimeout);
        if (picture->pixels.empty() || BlackShare(*picture) >= 0.1)
            return ::testing::AssertionFailure()
                << "the box before its view was opened: " << BlackShare(*picture) << " black";
        return ::testing::AssertionSuccess();
    }

    // Waits until the box shows the house; the last picture is kept.
    ::testing::AssertionResult BoxShowsTheHouse()
    {
        RgbPicture picture;
        testing_support::PumpUntil(
            [&] {
                picture = BoxPicture();
                return (bool)ShowsSampleHouse(picture);
            },
            kPaintTimeout);
        last_ = picture;
        return ShowsSampleHouse(picture);
    }

    TempDir root_;
    std::unique_ptr<StandInHost> host_;
    HWND frame_ = nullptr;
    HWND plan_ = nullptr;
    RECT planFrame_ = {};
    testing_support::SampleSheetOnScreen sheet_;
    RgbPicture last_;
};

TEST_F(HouseViewEndToEndDesktop, TheCapturedHouseStaysInTheBoxAndPrintsAsShown)
{
    // Never rendered: the placeholder, not black.
    RgbPicture before;
    ASSERT_TRUE(ShowsPlaceholder(&before));
    EXPECT_FALSE(ShowsSampleHouse(before));

    ASSERT_NO_FATAL_FAILURE(OpenAndCloseTheView());
    ASSERT_TRUE(BoxShowsTheHouse()) << "after its view was opened and closed";

    // A dialog of the program over the sheet, answered: the box keeps it.
    {
        testing_support::BoxAnswerer cancel(IDCANCEL, nullptr, host_->processId());
        ASSERT_TRUE(PostMessageA(frame_, WM_COMMAND, 6, 0));   // Save Layout As
        ASSERT_TRUE(cancel.WaitForBoxes(1)) << "no file dialog";
    }
    InvalidateRect(plan_, nullptr, TRUE);
    EXPECT_TRUE(BoxShowsTheHouse()) << "after a file dialog";

    // Printed through the print manager onto the PDF printer.
    const std::string pdf = root_.file("sheet.pdf");
    testing_support::PdfPrinter printer(pdf);
    ASSERT_TRUE(printer.Installed());
    ASSERT_TRUE(PostMessageA(frame_, WM_COMMAND, kCmdPrint, 0));
    HWND print = nullptr;
    ASSERT_TRUE(testing_support::PumpUntil(
        [&] { return (print = testing_support::FindOtherDialog("Print", host_->processId())) != nullptr; },
        kStartTimeout))
        << "no print dialog of the print manager; dialogs up: " << VisibleDialogs();
    PostMessageA(print, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(testing_support::PumpUntil(
        [&] { return testing_support::ReadPdfInfo(pdf).pages == 1; }, kStartTimeout))
        << "nothing printed";
    EXPECT_TRUE(BoxShowsTheHouse()) << "on the screen after printing";

    const testing_support::PdfInfo info = testing_support::ReadPdfInfo(pdf);
    const testing_support::SheetOnPaper on =
        testing_support::FitSheetOnPaper(printer.DefaultPage(), info, sample_exchange::kLotRect);
    const testing_support::PdfPage page = testing_support::RenderPdfPage(pdf, 1);
    ASSERT_GT(page.width, 0);
    const float* r = sample_exchange::kSpaceviewBoxRect;
    const POINT topLeft = on.At(r[1], r[0]), bottomRight = on.At(r[3], r[2]);
    RgbPicture paper;
    paper.width = page.width;
    paper.height = page.height;
    for (int y = 0; y < page.height; y++)
        for (int x = 0; x < page.width; x++) {
            const COLORREF c = page.At(x, y);
            paper.pixels.push_back((uint32_t)GetRValue(c) << 16 | (uint32_t)GetGValue(c) << 8
                                   | GetBValue(c));
        }
    const int inset = 3;
    const RgbPicture printed = paper.Cut(RECT{ topLeft.x + inset, topLeft.y + inset,
                                               bottomRight.x - inset, bottomRight.y - inset });
    EXPECT_LT(BlackShare(printed), 0.1);
    EXPECT_TRUE(ShowsSampleHouse(printed)) << "on paper";
}

// The plan box turned into a 3D view box in its properties dialog shows as
// one at once (its placeholder under the view that opens, never the plan
// it was), takes its picture when its view closes, and a single undo
// brings the plan box back with the 3D box's picture kept.
TEST_F(HouseViewEndToEndDesktop, APlanBoxTurnedIntoAThreeDBoxShowsAsOneAndComesBackOnUndo)
{
    ASSERT_NO_FATAL_FAILURE(OpenAndCloseTheView());
    ASSERT_TRUE(BoxShowsTheHouse()) << "the 3D view box before";
    const RECT inner = { planFrame_.left + 4, planFrame_.top + 4, planFrame_.right - 4,
                         planFrame_.bottom - 4 };
    // The plan's blue walls.
    auto planInk = [&] {
        testing_support::ScreenImage image;
        if (!image.Capture(plan_)) return 0.0;
        const RgbPicture p = testing_support::ScreenPicture(image).Cut(inner);
        size_t n = 0;
        for (uint32_t v : p.pixels) n += (v & 0xFF) > 100 && ((v >> 16) & 0xFF) < 60;
        return p.pixels.empty() ? 0.0 : (double)n / p.pixels.size();
    };
    ASSERT_GT(planInk(), 0.02) << "no plan in the plan box";

    // Double-click into the plan box, choose "Spaceview", OK.
    std::thread answer([&] {
        HWND dialog = nullptr;
        for (int i = 0; i < 2000 && !dialog; i++) {
            dialog = testing_support::FindMessageBox("Layout Box Properties", host_->processId());
            if (!dialog) Sleep(10);
        }
        if (!dialog) return;
        SendMessageA(GetDlgItem(dialog, 11), BM_CLICK, 0, 0);
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    testing_support::InputScript twice;
    twice.DoubleClick(plan_, (inner.left + inner.right) / 2, inner.top + 20);
    const bool ran = twice.Run();
    answer.join();
    ASSERT_TRUE(ran) << twice.failure();
    ASSERT_TRUE(testing_support::PumpUntil(
        [&] { return host_->FindProgramChild("RenderClass") != nullptr; }, kPaintTimeout))
        << "the turned box's view does not open";
    ASSERT_TRUE(testing_support::PumpUntil([&] { return planInk() < 0.005; }, kPaintTimeout))
        << "the box still shows the plan: " << planInk();

    testing_support::InputScript close;
    close.LeftClick(plan_, planFrame_.left - 8, (planFrame_.top + planFrame_.bottom) / 2);
    ASSERT_TRUE(close.Run()) << close.failure();
    ASSERT_TRUE(testing_support::PumpUntil(
        [&] { return host_->FindProgramChild("RenderClass") == nullptr; }, kPaintTimeout));

    // One undo: the plan box is back (no step of the view's reset stands
    // before the box's change), and the other box keeps its picture.
    ASSERT_TRUE(PostMessageA(frame_, WM_COMMAND, kCmdUndo, 0));
    EXPECT_TRUE(testing_support::PumpUntil([&] { return planInk() > 0.02; }, kPaintTimeout))
        << "the plan box does not come back: " << planInk();
    EXPECT_TRUE(BoxShowsTheHouse()) << "the 3D view box after the undo";
}

// The Spaceview window's elevation arrows move the open view's camera: the
// bottom arrow gives the front elevation, which the box then keeps, a
// picture of its own (the house's face square on between sky and ground,
// no corner of it).
TEST_F(HouseViewEndToEndDesktop, TheSpaceviewArrowsTurnTheOpenViewIntoAnElevation)
{
    ASSERT_NO_FATAL_FAILURE(OpenAndCloseTheView());
    ASSERT_TRUE(BoxShowsTheHouse());
    const RgbPicture walkThrough = last_;

    HWND tool = FindVisibleChild(frame_, "ToolPaneClass", kSpaceviewBoxToolButton);
    ASSERT_NE(tool, nullptr);
    const RECT& box = sheet_.viewBox;
    const POINT centre = { (box.left + box.right) / 2, (box.top + box.bottom) / 2 };
    testing_support::InputScript open;
    open.LeftClick(tool, 6, 6).LeftClick(plan_, centre.x, centre.y);
    ASSERT_TRUE(open.Run()) << open.failure();
    ASSERT_TRUE(testing_support::PumpUntil(
        [&] { return host_->FindProgramChild("RenderClass") != nullptr; }, kPaintTimeout));
    HWND spaceview = host_->FindProgramChild("SpaceviewClass");
    ASSERT_NE(spaceview, nullptr);
    RECT client = {};
    GetClientRect(spaceview, &client);
    {
        // The elevation zoom is asked for; the answer keeps it.
        testing_support::BoxAnswerer zoom(IDOK, nullptr, host_->processId());
        testing_support::InputScript arrow;
        arrow.LeftClick(spaceview, client.left + 42, client.bottom - 104);
        ASSERT_TRUE(arrow.Run()) << arrow.failure();
        ASSERT_TRUE(zoom.WaitForBoxes(1)) << "no elevation zoom question";
    }
    testing_support::InputScript close;
    close.LeftClick(plan_, sheet_.beside.x, sheet_.beside.y);
    ASSERT_TRUE(close.Run()) << close.failure();
    ASSERT_TRUE(testing_support::PumpUntil(
        [&] { return host_->FindProgramChild("RenderClass") == nullptr; }, kPaintTimeout));

    // The front elevation is as wide as the house (the sheet's own title and
    // lines are no part of it), its wall a band of about a quarter of the
    // picture's height. Waited for whole: the screen can be read while the
    // box is being painted.
    RgbPicture elevation;
    auto brickShare = [](const RgbPicture& p) {
        size_t brick = 0;
        for (uint32_t v : p.pixels)
            brick += testing_support::HasHueOf(v, sample_exchange::kWallOutsideColour);
        return p.pixels.empty() ? 0.0 : (double)brick / p.pixels.size();
    };
    EXPECT_TRUE(testing_support::PumpUntil(
        [&] {
            elevation = BoxPicture();
            return elevation.pixels.size() == walkThrough.pixels.size()
                && !ShowsSampleHouse(elevation) && BlackShare(elevation) < 0.1
                && brickShare(elevation) > 0.12;
        },
        kPaintTimeout))
        << "the box shows no front elevation: the walk-through picture "
        << (bool)ShowsSampleHouse(elevation) << ", black " << BlackShare(elevation)
        << ", wall " << brickShare(elevation);
}

// A view changed in its box and closed is no step of its own, yet the box
// keeps it, with its picture, through the undo and the redo of a later
// move: never the placeholder, and nothing is rendered for it.
TEST_F(HouseViewEndToEndDesktop, AViewChangedInItsBoxStaysThroughTheUndoAndRedoOfALaterMove)
{
    RgbPicture placeholder;
    ASSERT_TRUE(ShowsPlaceholder(&placeholder));

    // The box's view opened, turned to fly around the house and closed
    // beside the box, which captures it.
    ASSERT_TRUE(testing_support::OpenAndCloseSpaceviewBox(
        *host_, frame_, plan_, sheet_, kPaintTimeout, [&]() -> ::testing::AssertionResult {
            DWORD_PTR answer = 0;
            if (!PostMessageA(frame_, WM_COMMAND, kCmdFlyAround, 0)
                || !SendMessageTimeoutA(frame_, WM_NULL, 0, 0, SMTO_NORMAL, kPaintTimeout,
                                        &answer))
                return ::testing::AssertionFailure() << "the view did not turn";
            return ::testing::AssertionSuccess();
        }));
    RgbPicture captured;
    ASSERT_TRUE(testing_support::PumpUntil(
        [&] {
            captured = BoxPicture();
            return ChangedShare(captured, placeholder) > 0.3 && BlackShare(captured) < 0.1
                && ChangedShare(captured, BoxPicture()) == 0.0;
        },
        kPaintTimeout))
        << "no picture of the turned view";

    // Everything selected and nudged right: one step. Then Ctrl+Z and
    // Ctrl+Y, each answered with the box's picture. Each waits until the
    // program has taken its keys.
    HANDLE program = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE,
                                 host_->processId());
    ASSERT_NE(program, nullptr);
    auto press = [&](std::function<void(testing_support::InputScript&)> keys) {
        testing_support::InputScript script;
        script.SetKeysProcess(host_->processId());
        script.SetFocusWindow(frame_);
        keys(script);
        const bool ran = script.Run();
        const bool taken = WaitForInputIdle(program, kPaintTimeout) == 0;
        return ::testing::AssertionResult(ran && taken) << script.failure();
    };
    ASSERT_TRUE(press([](testing_support::InputScript& s) {
        s.KeyDown(VK_CONTROL).Key('A').KeyUp(VK_CONTROL).Key(VK_RIGHT);
    }));
    ASSERT_TRUE(press([](testing_support::InputScript& s) {
        s.KeyDown(VK_CONTROL).Key('Z').KeyUp(VK_CONTROL);
    }));
    RgbPicture now;
    EXPECT_TRUE(testing_support::PumpUntil(
        [&] {
            now = BoxPicture();
            return ChangedShare(now, captured) < 0.02;
        },
        kPaintTimeout))
        << "after the undo the box shows another picture: " << ChangedShare(now, captured)
        << " changed, " << ChangedShare(now, placeholder) << " from the placeholder";

    ASSERT_TRUE(press([](testing_support::InputScript& s) {
        s.KeyDown(VK_CONTROL).Key('Y').KeyUp(VK_CONTROL);
    }));
    CloseHandle(program);
    // Moved by a window unit, the picture stays the turned view's.
    EXPECT_TRUE(testing_support::PumpUntil(
        [&] {
            now = BoxPicture();
            return ChangedShare(now, captured, 2) < 0.02;
        },
        kPaintTimeout))
        << "after the redo: " << ChangedShare(now, captured, 2) << " changed, "
        << ChangedShare(now, placeholder, 2) << " from the placeholder";
}

}  // namespace
