// The Grid Properties sheet from the plan's command: spacings outside
// (0, 500] fall back to the usual ones, the style page applies only when it
// was opened, the style sample draws lines or dots, and the undo step is
// stored whatever the answer. Each page also opens alone, with OK and
// Cancel of its own.
#include "dialog_fixture.h"

#include "support/screen_image.h"

#include <commctrl.h>
#include <prsht.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace dialog_testing;

const char kSheet[] = "Grid Properties";

// The sheet's controls live on its pages: these steps reach the page shown.
std::function<bool(HWND)> TypeOnPage(int id, const char* text)
{
    const std::string typed = text;
    return [id, typed](HWND sheet) {
        HWND page = (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
        HWND field = page ? GetDlgItem(page, id) : nullptr;
        return field && SetWindowTextA(field, typed.c_str());
    };
}

std::function<bool(HWND)> ClickOnPage(int id)
{
    return [id](HWND sheet) {
        HWND page = (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
        HWND button = page ? GetDlgItem(page, id) : nullptr;
        if (!button) return false;
        SendMessageA(button, BM_CLICK, 0, 0);
        return true;
    };
}

// What the page shown holds: its controls' texts and checks.
struct PageLook {
    std::map<int, std::string> texts;
    std::map<int, bool> checked;
};

std::function<bool(HWND)> LookAtPage(PageLook* look, std::vector<int> ids)
{
    return [look, ids](HWND sheet) {
        HWND page = (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
        if (!page) return false;
        for (int id : ids) {
            HWND control = GetDlgItem(page, id);
            if (!control) return false;
            char text[256] = "";
            GetWindowTextA(control, text, sizeof text);
            look->texts[id] = text;
            look->checked[id] = SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
        }
        return true;
    };
}

std::function<bool(HWND)> ShowPage(int index)
{
    return [index](HWND sheet) { return SendMessageA(sheet, PSM_SETCURSEL, index, 0) != 0; };
}

class GridSheetTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        if (HasFatalFailure()) return;
        settings_->unitSystem = 3;
        settings_->gridSpacingX = 48.0f;
        settings_->gridSpacingZ = 24.0f;
        settings_->snapSpacingX = 6.0f;
        settings_->snapSpacingZ = 3.0f;
        settings_->gridStyle = 2;
    }
};

TEST_F(GridSheetTest, SpacingsOutsideTheRangeFallBackAndTheUnopenedStyleStays)
{
    struct Case {
        const char* typed[4];
        float stored[4];
    } cases[] = {
        { { "500", "12", "1", "0.5" }, { 500.0f, 12.0f, 1.0f, 0.5f } },
        { { "500.0625", "0", "0", "-3" }, { 36.0f, 36.0f, 2.0f, 2.0f } },
        { { "wide", "600", "501", "tall" }, { 36.0f, 36.0f, 2.0f, 2.0f } },
    };
    const int ids[4] = { IDC_GRID_SPACING_X, IDC_GRID_SPACING_Z, IDC_SNAP_SPACING_X,
                         IDC_SNAP_SPACING_Z };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed[0]);
        ClearUndoHistory();
        PageLook page;
        DialogDriver driver(kSheet);
        driver.Look().Do(LookAtPage(&page, { ids[0], ids[1], ids[2], ids[3] }), "the page looked at");
        for (int i = 0; i < 4; i++) driver.Do(TypeOnPage(ids[i], c.typed[i]), "a spacing typed");
        driver.Ok();
        ASSERT_TRUE(driver.Run([&] { Send(kCmdGridProperties); })) << driver.failure();
        if (first) {
            EXPECT_EQ(LengthText(48.0f), page.texts[IDC_GRID_SPACING_X]);
            EXPECT_EQ(LengthText(24.0f), page.texts[IDC_GRID_SPACING_Z]);
            EXPECT_EQ(LengthText(6.0f), page.texts[IDC_SNAP_SPACING_X]);
            EXPECT_EQ(LengthText(3.0f), page.texts[IDC_SNAP_SPACING_Z]);
            // No Apply button on this sheet.
            EXPECT_FALSE(driver.Seen().Visible(0x3021));
            first = false;
        }
        EXPECT_FLOAT_EQ(c.stored[0], settings_->gridSpacingX);
        EXPECT_FLOAT_EQ(c.stored[1], settings_->gridSpacingZ);
        EXPECT_FLOAT_EQ(c.stored[2], settings_->snapSpacingX);
        EXPECT_FLOAT_EQ(c.stored[3], settings_->snapSpacingZ);
        EXPECT_EQ(2, settings_->gridStyle);
        EXPECT_EQ("Grid Properties", LastUndoLabel());
    }
}

TEST_F(GridSheetTest, StylePageSetsLinesOrDotsAndCancelKeepsThem)
{
    const std::vector<int> radios = { IDC_GRID_STYLE_DOTS, IDC_GRID_STYLE_LINES };
    PageLook opened, clicked;
    DialogDriver lines(kSheet);
    lines.Do(ShowPage(1), "the style page shown").Do(LookAtPage(&opened, radios), "the page looked at")
        .Do(ClickOnPage(IDC_GRID_STYLE_LINES), "Grid Lines clicked")
        .Do(LookAtPage(&clicked, radios), "the page looked at").Ok();
    ASSERT_TRUE(lines.Run([&] { Send(kCmdGridProperties); })) << lines.failure();
    EXPECT_TRUE(opened.checked[IDC_GRID_STYLE_DOTS]);
    EXPECT_FALSE(opened.checked[IDC_GRID_STYLE_LINES]);
    EXPECT_FALSE(clicked.checked[IDC_GRID_STYLE_DOTS]);
    EXPECT_TRUE(clicked.checked[IDC_GRID_STYLE_LINES]);
    EXPECT_EQ(1, settings_->gridStyle);
    EXPECT_FLOAT_EQ(48.0f, settings_->gridSpacingX);

    const std::vector<uint8_t> before = SettingsBytes();
    ClearUndoHistory();
    DialogDriver cancel(kSheet);
    cancel.Do(TypeOnPage(IDC_GRID_SPACING_X, "100"), "a spacing typed")
        .Do(ShowPage(1), "the style page shown")
        .Do(ClickOnPage(IDC_GRID_STYLE_DOTS), "Grid Dots clicked").Cancel();
    ASSERT_TRUE(cancel.Run([&] { Send(kCmdGridProperties); })) << cancel.failure();
    EXPECT_TRUE(ChangedOffsets(before).empty());
    EXPECT_EQ("Grid Properties", LastUndoLabel());

    // A style that is neither shows no radio checked, and OK keeps it.
    settings_->gridStyle = 0;
    PageLook none;
    DialogDriver neither(kSheet);
    neither.Do(ShowPage(1), "the style page shown").Do(LookAtPage(&none, radios), "the page looked at").Ok();
    ASSERT_TRUE(neither.Run([&] { Send(kCmdGridProperties); })) << neither.failure();
    EXPECT_FALSE(none.checked[IDC_GRID_STYLE_DOTS]);
    EXPECT_FALSE(none.checked[IDC_GRID_STYLE_LINES]);
    EXPECT_EQ(0, settings_->gridStyle);
}

// The sample of the style page as it is drawn (the test's frame stays on
// top of the screen): black at (x, y) of its client area, for the points
// asked.
std::function<bool(HWND)> LookAtSample(std::vector<bool>* black, std::vector<POINT> points)
{
    return [black, points](HWND sheet) {
        HWND page = (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
        HWND sample = page ? GetDlgItem(page, IDC_GRID_STYLE_SAMPLE) : nullptr;
        if (!sample) return false;
        RedrawWindow(sample, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        testing_support::ScreenImage image;
        if (!image.CaptureDrawn(sample) || image.width() < 60 || image.height() < 60) return false;
        black->clear();
        for (const POINT& p : points) black->push_back(image.Black(p.x, p.y));
        return true;
    };
}

// Lines every 10 pixels across the sample, or a dot every 10 pixels, in a
// black frame on white; with no style only the frame.
TEST_F(GridSheetTest, TheStyleSampleDrawsLinesOrDots)
{
    // A grid point, a point on a line between grid points, a point between
    // the lines, and the frame's corner.
    const std::vector<POINT> points = { { 20, 20 }, { 25, 20 }, { 25, 25 }, { 0, 0 } };
    struct Case {
        int16_t stored;
        int click;
        std::vector<bool> black;
    } cases[] = {
        { 2, 0, { true, false, false, true } },
        { 2, IDC_GRID_STYLE_LINES, { true, true, false, true } },
        { 1, IDC_GRID_STYLE_DOTS, { true, false, false, true } },
        { 0, 0, { false, false, false, true } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " then " + std::to_string(c.click));
        settings_->gridStyle = c.stored;
        std::vector<bool> black;
        DialogDriver driver(kSheet);
        driver.Do(ShowPage(1), "the style page shown");
        if (c.click) driver.Do(ClickOnPage(c.click), "a style clicked");
        driver.Do(LookAtSample(&black, points), "the sample looked at").Cancel();
        ASSERT_TRUE(driver.Run([&] { Send(kCmdGridProperties); })) << driver.failure();
        EXPECT_EQ(c.black, black);
    }
}

TEST_F(GridSheetTest, EachPageOpensAloneWithOkAndCancel)
{
    int result = -1;
    DialogDriver spacing("Grid Spacing");
    spacing.Look().Do(TypeOnPage(IDC_GRID_SPACING_X, "60"), "a spacing typed")
        .Do(TypeOnPage(IDC_SNAP_SPACING_Z, "0"), "a spacing typed").Ok();
    ASSERT_TRUE(spacing.Run([&] { result = ShowGridSpacingDialog(1); })) << spacing.failure();
    EXPECT_EQ(1, result);
    EXPECT_TRUE(spacing.Seen().Visible(IDOK));
    EXPECT_TRUE(spacing.Seen().Visible(IDCANCEL));
    EXPECT_FALSE(spacing.Seen().Visible(0x3021));
    EXPECT_FLOAT_EQ(60.0f, settings_->gridSpacingX);
    EXPECT_FLOAT_EQ(24.0f, settings_->gridSpacingZ);
    EXPECT_FLOAT_EQ(2.0f, settings_->snapSpacingZ);

    const std::vector<uint8_t> before = SettingsBytes();
    DialogDriver cancel("Grid Style");
    cancel.Do(ClickOnPage(IDC_GRID_STYLE_LINES), "Grid Lines clicked").Cancel();
    ASSERT_TRUE(cancel.Run([&] { result = ShowGridStyleDialog(1); })) << cancel.failure();
    EXPECT_EQ(0, result);
    EXPECT_TRUE(ChangedOffsets(before).empty());

    DialogDriver lines("Grid Style");
    lines.Do(ClickOnPage(IDC_GRID_STYLE_LINES), "Grid Lines clicked").Ok();
    ASSERT_TRUE(lines.Run([&] { result = ShowGridStyleDialog(1); })) << lines.failure();
    EXPECT_EQ(1, result);
    EXPECT_EQ(1, settings_->gridStyle);

    // No flag, no style page; the illustrated spacing page is not in the
    // resources, which is no confirmation.
    EXPECT_EQ(0, ShowGridStyleDialog(0));
    gIllustratedDialogs = 1;
    result = ShowGridSpacingDialog(1);
    gIllustratedDialogs = 0;
    EXPECT_EQ(0, result);
    EXPECT_EQ(1, settings_->gridStyle);
    EXPECT_FLOAT_EQ(60.0f, settings_->gridSpacingX);
}

}  // namespace
