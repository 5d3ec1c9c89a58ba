// The landscape tools' dialogs from the frame's commands (pathway width and
// edging, fence style, gate width; the edging dialog, which has no
// template, on one built in memory) and the wrappers of a pathway opened
// by a double-click and of a fence from its context menu.
#include "dialog_fixture.h"

#include "app/app.h"
#include "elements/elements.h"
#include "support/dialog_template.h"
#include "support/gui.h"

#include <string>

namespace {

using namespace dialog_testing;
using testing_support::BoxAnswerer;
using testing_support::DialogTemplate;

const char* const kWidthMessage = "The Path Width must be greater than zero.";
const int kPathwayCommand = 5232, kFenceCommand = 5233, kGateCommand = 5234,
          kEdgingCommand = 5235;

class LandscapeTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        if (HasFatalFailure()) return;
        settings_->unitSystem = 3;
        savedWidth_ = gPathwayToolWidth;
        savedMaterial_ = gFenceToolMaterial;
        savedIndex_ = gFenceStyleIndex;
    }
    void TearDown() override
    {
        gPathwayToolWidth = savedWidth_;
        gFenceToolMaterial = savedMaterial_;
        gFenceStyleIndex = savedIndex_;
        DialogTest::TearDown();
    }
    float savedWidth_ = 0.0f;
    int32_t savedMaterial_ = 0, savedIndex_ = 0;
};

// A width not above 0 is refused with the dialog open, and the edging box
// flipped before it is not stored when the dialog is then cancelled.
TEST_F(LandscapeTest, PathwayWidthMustBeAboveZero)
{
    settings_->pathwayWidth = 36.0f;
    settings_->pathwayFlag = 0;
    gPathwayToolWidth = 36.0f;
    for (const char* bad : { "0", "-2'", "wide" }) {
        SCOPED_TRACE(bad);
        BoxAnswerer answerer(IDOK, gCaption);
        DialogDriver driver("Pathway Properties");
        driver.Look().Click(IDC_LANDSCAPE_EDGING).SetText(IDC_LANDSCAPE_WIDTH, bad)
            .Do(RefusedOk, "OK with the width refused kept open").Look().Cancel();
        ASSERT_TRUE(driver.Run([&] { Send(kPathwayCommand); })) << driver.failure();
        EXPECT_EQ(LengthText(36.0f), driver.Seen(0).Text(IDC_LANDSCAPE_WIDTH));
        EXPECT_TRUE(driver.Seen(0).InArea(IDC_LANDSCAPE_EDGING));
        EXPECT_TRUE(driver.Seen(1).Checked(IDC_LANDSCAPE_EDGING));
        EXPECT_EQ(std::vector<std::string>{ kWidthMessage }, answerer.Texts());
        // Over the dialog it refuses.
        EXPECT_EQ(driver.dialog(), answerer.Boxes()[0].owner);
        EXPECT_EQ(0, settings_->pathwayFlag);
        EXPECT_FLOAT_EQ(36.0f, settings_->pathwayWidth);
        EXPECT_FLOAT_EQ(36.0f, gPathwayToolWidth);
    }
    DialogDriver good("Pathway Properties");
    good.Click(IDC_LANDSCAPE_EDGING).SetText(IDC_LANDSCAPE_WIDTH, "4'").Ok();
    ASSERT_TRUE(good.Run([&] { Send(kPathwayCommand); })) << good.failure();
    EXPECT_EQ(1, settings_->pathwayFlag);
    EXPECT_FLOAT_EQ(48.0f, settings_->pathwayWidth);
    EXPECT_FLOAT_EQ(48.0f, gPathwayToolWidth);
}

// The four styles and the fence generator's style and material with them;
// a style of none of the four checks no radio and is kept by OK.
TEST_F(LandscapeTest, FenceStylesSetTheGenerator)
{
    struct Case {
        int16_t stored;
        int shown;
        int chosen;              // 0: none clicked
        int16_t style;
        int32_t index, material;
    } cases[] = {
        { 703, 3000, 3001, 700, 3, 0 },   { 700, 3001, 3002, 701, 4, 2202 },
        { 701, 3002, 3003, 702, 5, 2214 }, { 702, 3003, 3000, 703, 1, 2212 },
        { 704, 0, 0, 704, 1, 2212 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        settings_->fenceStyle = c.stored;
        DialogDriver driver("Fence Properties");
        driver.Look();
        if (c.chosen) driver.Click(c.chosen);
        driver.Ok();
        ASSERT_TRUE(driver.Run([&] { Send(kFenceCommand); })) << driver.failure();
        EXPECT_EQ(c.shown, driver.Seen().CheckedAmong(3000, 3003));
        EXPECT_EQ(c.style, settings_->fenceStyle);
        EXPECT_EQ(c.index, gFenceStyleIndex);
        EXPECT_EQ(c.material, gFenceToolMaterial);
    }
    DialogDriver cancel("Fence Properties");
    cancel.Click(3002).Cancel();
    ASSERT_TRUE(cancel.Run([&] { Send(kFenceCommand); })) << cancel.failure();
    EXPECT_EQ(704, settings_->fenceStyle);
    EXPECT_EQ(2212, gFenceToolMaterial);
}

// The gate width is taken as typed; the edging dialog has no template, so
// its command changes nothing, and its procedure works on one in memory.
TEST_F(LandscapeTest, GateWidthAndTheEdgingDialog)
{
    settings_->gateWidth = 36.0f;
    DialogDriver gate("Gate Properties");
    gate.Look().SetText(IDC_LANDSCAPE_WIDTH, "-3").Ok();
    ASSERT_TRUE(gate.Run([&] { Send(kGateCommand); })) << gate.failure();
    EXPECT_EQ(LengthText(36.0f), gate.Seen().Text(IDC_LANDSCAPE_WIDTH));
    EXPECT_EQ(IDC_LANDSCAPE_WIDTH, gate.Seen().focusId);
    EXPECT_FLOAT_EQ(-3.0f, settings_->gateWidth);
    DialogDriver gateCancel("Gate Properties");
    gateCancel.SetText(IDC_LANDSCAPE_WIDTH, "9").Cancel();
    ASSERT_TRUE(gateCancel.Run([&] { Send(kGateCommand); })) << gateCancel.failure();
    EXPECT_FLOAT_EQ(-3.0f, settings_->gateWidth);

    const std::vector<uint8_t> before = SettingsBytes();
    EXPECT_EQ(-1, ShowEdgingDialog(settings_));
    EXPECT_EQ(1, Send(kEdgingCommand));
    EXPECT_TRUE(ChangedOffsets(before).empty());

    DialogTemplate edging("Edging", 150, 60);
    edging.Button(IDC_LANDSCAPE_EDGING, "Include Edging", 10, 10, 90, 10,
                  BS_CHECKBOX | WS_TABSTOP);
    edging.Button(IDOK, "OK", 40, 36, 50, 14);
    edging.Button(IDCANCEL, "Cancel", 94, 36, 50, 14);
    for (int answer : { IDCANCEL, IDOK }) {
        settings_->edgingValue = 0;
        DialogDriver driver("Edging");
        driver.Look().Click(IDC_LANDSCAPE_EDGING).Look();
        if (answer == IDOK) driver.Ok();
        else driver.Cancel();
        INT_PTR result = -2;
        ASSERT_TRUE(driver.Run([&] {
            result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), edging.get(), frame_,
                                             EdgingDlgProc, 0);
        })) << driver.failure();
        EXPECT_FALSE(driver.Seen(0).Checked(IDC_LANDSCAPE_EDGING));
        EXPECT_TRUE(driver.Seen(1).Checked(IDC_LANDSCAPE_EDGING));
        EXPECT_EQ(answer == IDOK ? 1 : 0, result);
        EXPECT_EQ(answer == IDOK ? 1 : 0, settings_->edgingValue);
    }
}

// A double-click on a pathway edits its width and edging; the tool's
// defaults stay as they were.
TEST_F(LandscapeTest, PathwayWrapperWritesBackOnOkOnly)
{
    DesignObject* pathway = AddBoxObject(kKindPathway, 100, 100, 160, 140);
    ASSERT_NE(nullptr, pathway);
    pathway->lineWidth = 48.0f;
    pathway->fillPattern = 2;
    settings_->pathwayWidth = 30.0f;
    settings_->pathwayFlag = 0;
    settings_->edgingColor[0] = 111;
    settings_->edgingColor[1] = 222;
    settings_->edgingColor[2] = 333;
    ClearUndoHistory();

    DialogDriver cancel("Pathway Properties");
    cancel.Look().SetText(IDC_LANDSCAPE_WIDTH, "60").Click(IDC_LANDSCAPE_EDGING).Cancel();
    ASSERT_TRUE(cancel.Run([&] { DoubleClick(100, 120); })) << cancel.failure();
    EXPECT_EQ(LengthText(48.0f), cancel.Seen().Text(IDC_LANDSCAPE_WIDTH));
    EXPECT_TRUE(cancel.Seen().Checked(IDC_LANDSCAPE_EDGING));
    EXPECT_FLOAT_EQ(48.0f, pathway->lineWidth);
    EXPECT_EQ(2, pathway->fillPattern);
    EXPECT_EQ(0, pathway->fillColor[0]);

    // OK with nothing changed still gives an edged pathway the edging colour.
    DialogDriver same("Pathway Properties");
    same.Ok();
    ASSERT_TRUE(same.Run([&] { DoubleClick(100, 120); })) << same.failure();
    EXPECT_EQ(111, pathway->fillColor[0]);
    EXPECT_EQ(333, pathway->fillColor[2]);
    EXPECT_EQ("Pathway Properties", LastUndoLabel());

    DialogDriver ok("Pathway Properties");
    ok.SetText(IDC_LANDSCAPE_WIDTH, "60").Click(IDC_LANDSCAPE_EDGING).Ok();
    ASSERT_TRUE(ok.Run([&] { DoubleClick(100, 120); })) << ok.failure();
    EXPECT_FLOAT_EQ(60.0f, pathway->lineWidth);
    EXPECT_EQ(1, pathway->fillPattern);
    EXPECT_FLOAT_EQ(30.0f, settings_->pathwayWidth);
    EXPECT_EQ(0, settings_->pathwayFlag);
}

// A fence's style edited from its context menu becomes the fence tool's
// default; Cancel leaves the default as it was.
TEST_F(LandscapeTest, FenceWrapperKeepsTheNewStyleAsTheDefault)
{
    DesignObject* fence = AddBoxObject(kKindFence, 0, 0, 10, 10);
    ASSERT_NE(nullptr, fence);
    fence->material = 701;
    settings_->fenceStyle = 703;
    HitRecord hit = {};

    DialogDriver cancel("Fence Properties");
    cancel.Look().Click(3003).Cancel();
    ASSERT_TRUE(cancel.Run([&] { RunObjectMenuCommand(fence, &hit, settings_, 10000); }))
        << cancel.failure();
    EXPECT_EQ(3002, cancel.Seen().CheckedAmong(3000, 3003));
    EXPECT_EQ(701, fence->material);
    EXPECT_EQ(703, settings_->fenceStyle);

    gFenceToolMaterial = 0;
    DialogDriver ok("Fence Properties");
    ok.Click(3000).Ok();
    ASSERT_TRUE(ok.Run([&] { RunObjectMenuCommand(fence, &hit, settings_, 10000); }))
        << ok.failure();
    EXPECT_EQ(703, fence->material);
    EXPECT_EQ(703, settings_->fenceStyle);
    EXPECT_EQ(1, gFenceStyleIndex);
    EXPECT_EQ(2212, gFenceToolMaterial);
    EXPECT_EQ("Fence Properties", LastUndoLabel());

    // A fence of no known style is built as split-rail after OK.
    fence->material = 750;
    DialogDriver unknown("Fence Properties");
    unknown.Look().Ok();
    ASSERT_TRUE(unknown.Run([&] { RunObjectMenuCommand(fence, &hit, settings_, 10000); }))
        << unknown.failure();
    EXPECT_EQ(0, unknown.Seen().CheckedAmong(3000, 3003));
    EXPECT_EQ(750, fence->material);
    EXPECT_EQ(5, gFenceStyleIndex);
    EXPECT_EQ(2214, gFenceToolMaterial);
}

}  // namespace
