// The lot size dialog, which nothing in the program opens (its show
// function is called here), and the free plan scale dialog, whose template
// the resources do not hold (its procedure runs on one made in memory).
#include "dialog_fixture.h"

#include "support/dialog_template.h"

#include <cmath>

namespace {

using namespace dialog_testing;
using testing_support::DialogTemplate;

const char kLotSize[] = "Lot Size";
const char kPlanScale[] = "Plan Scale";

class LotScaleTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        if (HasFatalFailure()) return;
        gPaperSizeKnown = 0;
        settings_->unitSystem = 3;
        settings_->lotWidth = 200.0f;
        settings_->lotDepth = 150.0f;
        settings_->lotSizeUnit = 1;
        settings_->planScaleRatio = 36.0f;
    }
};

// Sizes above 500 are cut to 500 before the lot is computed from them.
TEST_F(LotScaleTest, LotSizeIsCutBeforeTheLotIsComputed)
{
    settings_->viewReference[0] = 9000.0f;
    DialogDriver driver(kLotSize);
    driver.Look().SetText(IDC_LOT_WIDTH, "600").SetText(IDC_LOT_DEPTH, "-100").Ok();
    bool confirmed = false;
    ASSERT_TRUE(driver.Run([&] { confirmed = ShowLotSizeDialog(1); })) << driver.failure();
    EXPECT_TRUE(confirmed);
    const DialogLook& look = driver.Seen();
    EXPECT_EQ("200", look.Text(IDC_LOT_WIDTH));
    EXPECT_EQ("150", look.Text(IDC_LOT_DEPTH));
    EXPECT_EQ("Feet", look.Text(IDC_LOT_UNIT));
    EXPECT_EQ(IDC_LOT_WIDTH, look.focusId);
    EXPECT_EQ(500.0f, settings_->lotWidth);
    EXPECT_EQ(500.0f, settings_->lotDepth);
    const float lot[4] = { -6000.0f, -6000.0f, 6000.0f, 6000.0f };
    for (int i = 0; i < 4; i++) EXPECT_EQ(lot[i], settings_->lotRect[i]) << i;
    EXPECT_EQ(6000.0f, settings_->viewReference[0]);

    // Within 500 they are taken as typed (their absolute values).
    DialogDriver small(kLotSize);
    small.SetText(IDC_LOT_WIDTH, "120").SetText(IDC_LOT_DEPTH, "-80").Ok();
    ASSERT_TRUE(small.Run([&] { ShowLotSizeDialog(1); })) << small.failure();
    EXPECT_EQ(120.0f, settings_->lotWidth);
    EXPECT_EQ(80.0f, settings_->lotDepth);
    EXPECT_EQ(1440.0f, settings_->lotRect[3]);

    const std::vector<uint8_t> before = SettingsBytes();
    DialogDriver cancel(kLotSize);
    cancel.SetText(IDC_LOT_WIDTH, "10").Cancel();
    bool cancelled = true;
    ASSERT_TRUE(cancel.Run([&] { cancelled = !ShowLotSizeDialog(1); })) << cancel.failure();
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(ChangedOffsets(before).empty());
}

TEST_F(LotScaleTest, MetricDesignShowsTheLotInMetres)
{
    settings_->unitSystem = 4;
    DialogDriver driver(kLotSize);
    driver.Look().Ok();
    ASSERT_TRUE(driver.Run([&] { ShowLotSizeDialog(1); })) << driver.failure();
    EXPECT_EQ("61", driver.Seen().Text(IDC_LOT_WIDTH));
    EXPECT_EQ("46", driver.Seen().Text(IDC_LOT_DEPTH));
    EXPECT_EQ("Meters", driver.Seen().Text(IDC_LOT_UNIT));
    EXPECT_EQ(2, settings_->lotSizeUnit);
    EXPECT_EQ(61.0f, settings_->lotWidth);
    EXPECT_NEAR(61.0f * 39.37f, settings_->lotRect[3], 0.01f);
}

// A lot smaller than the design grows to it, with a message of its own
// (over the program's window, the program's caption, not translated).
TEST_F(LotScaleTest, LotGrowsToTheDesignWithAMessage)
{
    ASSERT_NE(nullptr, AddBoxObject(kKindCadShape, 3000, -100, 3100, 200));
    DialogDriver box(gCaption);
    HWND owner = nullptr;
    box.Look().Do([&](HWND b) {
        owner = GetWindow(b, GW_OWNER);
        return true;
    }, "the box's owner").Ok();
    DialogDriver driver(kLotSize);
    driver.SetText(IDC_LOT_WIDTH, "10").SetText(IDC_LOT_DEPTH, "10").Ok();
    box.Start();
    ASSERT_TRUE(driver.Run([&] { ShowLotSizeDialog(1); })) << driver.failure();
    ASSERT_TRUE(box.Finish()) << box.failure();
    EXPECT_EQ("The new lot size is smaller than the boundary of the design.  The lot size will "
              "be adjusted to fit the boundary of the design.",
              box.Seen().Text(0xFFFF));
    EXPECT_TRUE(owner == driver.dialog() || owner == frame_) << owner;
    EXPECT_EQ(-3100.0f, settings_->lotRect[kBoxLeft]);
    EXPECT_EQ(3100.0f, settings_->lotRect[kBoxRight]);
    EXPECT_EQ(-200.0f, settings_->lotRect[kBoxTop]);
    EXPECT_EQ(200.0f, settings_->lotRect[kBoxBottom]);
    // 6200 page units at 36: 3100 inches.
    EXPECT_NEAR(3100.0f / 12.0f, settings_->lotWidth, 0.01f);
    EXPECT_NEAR(200.0f / 12.0f, settings_->lotDepth, 0.01f);
}

// The free plan scale: a paper length and the design length it stands for
// give the ratio; asked to, the objects are scaled by the old ratio over
// the new one about the view centre and stay selected.
TEST_F(LotScaleTest, FreePlanScaleSetsTheRatioAndRescales)
{
    DialogTemplate t(kPlanScale, 200, 100);
    t.Edit(IDC_FREE_SCALE_PAPER, 8, 8, 60, 13)
        .Edit(IDC_FREE_SCALE_DESIGN, 8, 26, 60, 13)
        .Control("ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL, IDC_FREE_SCALE_PAPER_UNIT, "", 80, 8,
                 80, 80)
        .Control("ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL, IDC_FREE_SCALE_DESIGN_UNIT, "", 80,
                 26, 80, 80)
        .Button(IDC_FREE_SCALE_RESCALE, "Rescale", 8, 46, 80, 10, BS_CHECKBOX)
        .Button(IDOK, "OK", 8, 80, 40, 14)
        .Button(IDCANCEL, "Cancel", 60, 80, 40, 14);
    DesignObject* line = AddBoxObject(kKindCadShape, 0, 0, 96, 48);
    ASSERT_NE(nullptr, line);
    settings_->viewReference[0] = settings_->viewReference[1] = settings_->viewReference[2] = 0;
    settings_->scaleUnitFirst = 1;
    settings_->lengthUnitKind = 2;
    auto select = [](int id, int index) {
        return [id, index](HWND d) {
            return SendDlgItemMessageA(d, id, CB_SETCURSEL, (WPARAM)index, 0) == index;
        };
    };
    DialogDriver driver(kPlanScale);
    driver.Look()
        .SetText(IDC_FREE_SCALE_PAPER, "1")
        .SetText(IDC_FREE_SCALE_DESIGN, "96")
        .Do(select(IDC_FREE_SCALE_DESIGN_UNIT, 0), "inches for the design length")
        .Click(IDC_FREE_SCALE_RESCALE)
        .Ok();
    INT_PTR result = -2;
    ASSERT_TRUE(driver.Run([&] {
        result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), t.get(), frame_,
                                         FreePlanScaleDlgProc, 0);
    })) << driver.failure();
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ("Inches", driver.Seen().Text(IDC_FREE_SCALE_PAPER_UNIT));
    EXPECT_EQ("Feet", driver.Seen().Text(IDC_FREE_SCALE_DESIGN_UNIT));
    EXPECT_EQ(IDC_FREE_SCALE_PAPER, driver.Seen().focusId);
    EXPECT_EQ(1, settings_->lengthUnitKind);
    EXPECT_EQ(96.0f, settings_->planScaleRatio);
    EXPECT_EQ(1, settings_->planScaleRescale);
    // The box from (0, 0) to (96, 48) now reaches (36, 18).
    EXPECT_NEAR(36.0f, line->worldBox[kWorldMaxX], 0.01f);
    EXPECT_NEAR(18.0f, line->worldBox[kWorldMaxZ], 0.01f);
    EXPECT_TRUE(IsAnySegmentSelected(line));
}

}  // namespace
