// The lot follows the paper until the printer's paper size is known: each
// half of the lot is the paper's value read as feet (metres when the lot
// size unit says so), in inches; the view centre stays on the lot.
#include <gtest/gtest.h>

#include "dialogs/dialogs.h"
#include "layout/layout.h"
#include "support/design_fixture.h"

namespace {

class LotBoundsTest : public testing_support::DesignFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(MakeDesign(true)); }
    void TearDown() override
    {
        gPaperSizeKnown = 0;
        DropDesign();
    }
};

TEST_F(LotBoundsTest, TheLotIsRecomputedFromThePaperUntilItsSizeIsKnown)
{
    struct Case {
        uint8_t known;
        int16_t unit;
        float width, depth;
        float lot[4];
    } cases[] = {
        { 0, 1, 363.0f, 500.0f, { -6000.0f, -4356.0f, 6000.0f, 4356.0f } },
        { 0, 1, 200.0f, 200.0f, { -2400.0f, -2400.0f, 2400.0f, 2400.0f } },
        { 0, 1, -100.0f, 50.0f, { -600.0f, -1200.0f, 600.0f, 1200.0f } },
        { 0, 2, 10.0f, 20.0f, { -787.4f, -393.7f, 787.4f, 393.7f } },
        // A known paper size leaves the lot as it is.
        { 1, 1, 363.0f, 500.0f, { -100.0f, -200.0f, 300.0f, 400.0f } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const float before[4] = { -100.0f, -200.0f, 300.0f, 400.0f };
        memcpy(settings_->lotRect, before, sizeof before);
        gPaperSizeKnown = c.known;
        settings_->lotSizeUnit = c.unit;
        settings_->lotWidth = c.width;
        settings_->lotDepth = c.depth;
        settings_->viewReference[0] = 99999.0f;
        settings_->viewReference[1] = 5.0f;
        settings_->viewReference[2] = -99999.0f;
        ClampToLotBounds(settings_);
        for (int i = 0; i < 4; i++) EXPECT_NEAR(settings_->lotRect[i], c.lot[i], 0.01f) << i;
        EXPECT_EQ(settings_->viewReference[0], settings_->lotRect[kBoxRight]);
        EXPECT_EQ(settings_->viewReference[1], 5.0f);
        EXPECT_EQ(settings_->viewReference[2], settings_->lotRect[kBoxTop]);
    }
    ClampToLotBounds(nullptr);
}

}  // namespace
