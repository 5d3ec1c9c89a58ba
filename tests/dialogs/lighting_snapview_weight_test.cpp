// 3D Lighting from its command (the compass and the two bars), the custom
// line weight from the pattern strip's "Other..." command (its wrapping
// arrows), and the Snapview properties of a photo image from a double-click
// on it (its width about its middle, its height, its mirroring).
#include "dialog_fixture.h"

#include "scene/scene.h"
#include "support/gui.h"

#include <cmath>
#include <string>

namespace {

using namespace dialog_testing;
using testing_support::BoxAnswerer;

// Each test sends the command or double-click that opens a modal dialog, while a DialogDriver
// prepared beforehand plays the user: it queues steps, carries them out on the open dialog and
// keeps a picture of the controls for each Look(). The checks come after Run() returns, first on
// those pictures (Seen(n) counts from 0), then on what OK or Cancel left in the settings, the
// image and the undo history. SnapviewTest derives from the fixture here to share its unit system
// and plan scale, on which its expected lengths rest.
class LightingWeightTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // A fatal failure in the base SetUp leaves only that function, so it has to be tested here
        // before settings_ is used.
        if (HasFatalFailure()) return;
        savedBrightness_ = gShadeBrightness;
        settings_->unitSystem = 3;
        settings_->planScaleRatio = 36.0f;
    }
    void TearDown() override
    {
        // The brightness is a global and would outlive the test, so it is put back for the next
        // one.
        gShadeBrightness = savedBrightness_;
        DialogTest::TearDown();
    }
    // googletest runs TearDown even when SetUp stopped early; with nothing saved yet, this initial
    // value is what goes into the global.
    float savedBrightness_ = 1.2f;
};

TEST_F(LightingWeightTest, LightingCompassAndBars)
{
    gShadeBrightness = 1.2f;
    settings_->lightingRange = 25000.0f;
    settings_->lightingValue = 5;
    ClearUndoHistory();
    DialogDriver driver("3D Lighting");
    // The steps are carried out in the order they are chained, so the second look shows the end of
    // all the scrolling. From 2, a page left would go past the least position and stops at 1.
    driver.Look()
        .Click(54)
        .Scroll(IDC_LIGHT_BRIGHTNESS, SB_THUMBPOSITION, 100)
        .Scroll(IDC_LIGHT_BRIGHTNESS, SB_LINERIGHT)       // stays at 100
        .Scroll(IDC_LIGHT_INTENSITY, SB_THUMBPOSITION, 2)
        .Scroll(IDC_LIGHT_INTENSITY, SB_PAGELEFT)
        .Scroll(IDC_LIGHT_INTENSITY, SB_LINELEFT)         // stays at 1
        .Look()
        .Ok();
    ASSERT_TRUE(driver.Run([&] { Send(kCmdLightingDialog); })) << driver.failure();
    const DialogLook& opened = driver.Seen(0);
    EXPECT_EQ(55, opened.CheckedAmong(IDC_LIGHT_DIRECTION_FIRST, IDC_LIGHT_DIRECTION_LAST));
    // The expected values fit brightness = 0.5 + 0.02 * position: 1.2 opens at 35, position 100
    // gives 2.5 and position 1 gives 0.52.
    EXPECT_EQ(35, opened.Control(IDC_LIGHT_BRIGHTNESS).scrollPosition);
    // The intensity runs against the range: 100 * (1 - 25000 / 65535) = 61.85, shown as 62.
    // Position 1 therefore leaves 99 percent of 65535, and position 100 leaves 0.
    EXPECT_EQ(62, opened.Control(IDC_LIGHT_INTENSITY).scrollPosition);
    EXPECT_EQ(1, opened.Control(IDC_LIGHT_INTENSITY).scrollMinimum);
    EXPECT_EQ(100, opened.Control(IDC_LIGHT_INTENSITY).scrollMaximum);
    const DialogLook& moved = driver.Seen(1);
    EXPECT_EQ(54, moved.CheckedAmong(IDC_LIGHT_DIRECTION_FIRST, IDC_LIGHT_DIRECTION_LAST));
    EXPECT_EQ(100, moved.Control(IDC_LIGHT_BRIGHTNESS).scrollPosition);
    EXPECT_EQ(1, moved.Control(IDC_LIGHT_INTENSITY).scrollPosition);

    // The compass buttons are numbered 50 above the stored value: 5 opened with button 55 checked,
    // and the click on 54 stores 4 with its light position.
    EXPECT_EQ(4, settings_->lightingValue);
    EXPECT_EQ(0.0f, settings_->lightPosition[0]);
    EXPECT_EQ(100.0f, settings_->lightPosition[1]);
    EXPECT_EQ(-200.0f, settings_->lightPosition[2]);
    EXPECT_FLOAT_EQ(2.5f, gShadeBrightness);
    EXPECT_NEAR(65535.0f * 0.99f, settings_->lightingRange, 0.01f);
    EXPECT_EQ("3D Lighting", LastUndoLabel());

    // The lowest brightness, the highest intensity; then Cancel keeps them.
    DialogDriver low("3D Lighting");
    low.Scroll(IDC_LIGHT_BRIGHTNESS, SB_THUMBTRACK, 1).Scroll(IDC_LIGHT_INTENSITY, SB_THUMBTRACK, 100).Ok();
    ASSERT_TRUE(low.Run([&] { Send(kCmdLightingDialog); })) << low.failure();
    EXPECT_FLOAT_EQ(0.52f, gShadeBrightness);
    EXPECT_EQ(0.0f, settings_->lightingRange);

    // Taken after the accepted dialogs, so a setting written before OK is pressed would show up as
    // a changed offset. The brightness is not part of settings_ and gets its own check.
    const std::vector<uint8_t> before = SettingsBytes();
    ClearUndoHistory();
    DialogDriver cancel("3D Lighting");
    cancel.Click(50).Scroll(IDC_LIGHT_BRIGHTNESS, SB_THUMBTRACK, 50).Cancel();
    ASSERT_TRUE(cancel.Run([&] { Send(kCmdLightingDialog); })) << cancel.failure();
    EXPECT_TRUE(ChangedOffsets(before).empty());
    EXPECT_FLOAT_EQ(0.52f, gShadeBrightness);
    EXPECT_EQ(0, UndoSteps());
}

// The arrows run through 1..20 and wrap; OK takes the typed weight as it
// is, and one that does not fit the setting is held at its largest.
TEST_F(LightingWeightTest, LineWeightArrowsWrapAndOkTakesTheTypedWeight)
{
    // SB_LINEUP raises the weight and SB_LINEDOWN lowers it. A result outside 1..20 goes to the
    // opposite or nearest end: 20 up shows 1, 1 down shows 20, and 35 down shows 20, not 34.
    struct Case {
        const char* typed;
        int code;
        const char* shown;
    } arrows[] = {
        { "20", SB_LINEUP, "1" },   { "5", SB_LINEUP, "6" },    { "1", SB_LINEDOWN, "20" },
        { "35", SB_LINEDOWN, "20" }, { "0", SB_LINEUP, "1" },    { "7", SB_LINEDOWN, "6" },
    };
    settings_->customLineWidth = 10;
    for (const Case& c : arrows) {
        SCOPED_TRACE(std::string(c.typed) + (c.code == SB_LINEUP ? " up" : " down"));
        DialogDriver driver("Line Weight...");
        // Leaving by Cancel keeps 10 in the setting, so each round opens on "10" whatever the
        // round before typed.
        driver.Look().SetText(IDC_LINE_WEIGHT_FIELD, c.typed).Scroll(IDC_LINE_WEIGHT_ARROWS, c.code).Look().Cancel();
        ASSERT_TRUE(driver.Run([&] { Send(kCmdShapeLineWidth); })) << driver.failure();
        EXPECT_EQ("10", driver.Seen(0).Text(IDC_LINE_WEIGHT_FIELD));
        EXPECT_EQ(c.shown, driver.Seen(1).Text(IDC_LINE_WEIGHT_FIELD));
        EXPECT_EQ(10, settings_->customLineWidth);
    }

    // The setting is a signed 16-bit number, so 70000 is stored as 32767 and -70000 as -32768. 0
    // and 99 are kept although the arrows would never reach them.
    struct Typed {
        const char* typed;
        int16_t stored;
    } typed[] = { { "0", 0 }, { "99", 99 }, { "3", 3 }, { "70000", 32767 }, { "-70000", -32768 } };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.typed);
        ClearUndoHistory();
        DialogDriver driver("Line Weight...");
        driver.SetText(IDC_LINE_WEIGHT_FIELD, t.typed).Ok();
        ASSERT_TRUE(driver.Run([&] { Send(kCmdShapeLineWidth); })) << driver.failure();
        EXPECT_EQ(t.stored, settings_->shapeLineWidth);
        EXPECT_EQ(t.stored, settings_->customLineWidth);
    }
}

// A photo image here is a list of two points, the ends of its line on the plan. Its height is no
// coordinate: it sits in the object's rotation field.
class SnapviewTest : public LightingWeightTest {
protected:
    // A photo image from (x1, z) to (x2, z2), `height` page units high.
    DesignObject* AddImage(float x1, float z1, float x2, float z2, float height)
    {
        DesignObject* image = NewSheetObject(kKindPhotoImage, 0);
        if (!image) return nullptr;
        AddPoint(image, x1, z1);
        AddPoint(image, x2, z2);
        image->rotation = height;
        AddObjectToLayer(image, design_->workingFloor);
        UpdateObjectBounds(image);
        return image;
    }
    // P and Q point into the image itself, so each call reads the present ends (x at 0, z at 2).
    // The image must have both points, as next is followed unchecked.
    static const float* P(DesignObject* image) { return image->firstSegment->point; }
    static const float* Q(DesignObject* image) { return image->firstSegment->next->point; }
};

// At scale 36 a page unit is half an inch: 288 page units show as 12 feet.
TEST_F(SnapviewTest, WidthKeepsTheMiddleAndDirectionAndHeightIsKept)
{
    // 240 in x and 180 in z make 300 page units, which are 150 inches or 12'-6"; the height of 144
    // is 72 inches or 6'-0". The double-click at (220, 190) hits the middle of the line.
    DesignObject* image = AddImage(100.0f, 100.0f, 340.0f, 280.0f, 144.0f);  // 300 long
    ASSERT_NE(nullptr, image);
    DialogDriver same("Snapview Properties");
    same.Look().Ok();
    ASSERT_TRUE(same.Run([&] { DoubleClick(220, 190); })) << same.failure();
    EXPECT_EQ("12'-6\"", same.Seen().Text(IDC_SNAPVIEW_WIDTH));
    EXPECT_EQ("6'-0\"", same.Seen().Text(IDC_SNAPVIEW_HEIGHT));
    EXPECT_EQ(IDC_SNAPVIEW_WIDTH, same.Seen().focusId);
    EXPECT_FALSE(same.Seen().Checked(IDC_SNAPVIEW_FLIP));
    // Compared exactly: OK on unedited fields must not shift the ends or the height by rounding.
    EXPECT_EQ(100.0f, P(image)[0]);
    EXPECT_EQ(280.0f, Q(image)[2]);
    EXPECT_EQ(144.0f, image->rotation);
    EXPECT_EQ("Snapview Properties", LastUndoLabel());

    DialogDriver wider("Snapview Properties");
    // 25' is 300 inches or 600 page units, so each end lies 300 from the middle: 240 in x and 180
    // in z. 8' is 96 inches, stored as 192.
    wider.SetText(IDC_SNAPVIEW_WIDTH, "25'").SetText(IDC_SNAPVIEW_HEIGHT, "8'").Ok();
    ASSERT_TRUE(wider.Run([&] { DoubleClick(220, 190); })) << wider.failure();
    // 600 page units along (0.8, 0.6) about the middle (220, 190).
    EXPECT_NEAR(220.0f - 240.0f, P(image)[0], 0.01f);
    EXPECT_NEAR(190.0f - 180.0f, P(image)[2], 0.01f);
    EXPECT_NEAR(220.0f + 240.0f, Q(image)[0], 0.01f);
    EXPECT_NEAR(190.0f + 180.0f, Q(image)[2], 0.01f);
    EXPECT_FLOAT_EQ(192.0f, image->rotation);
}

// Flip mirrors the image as it is: twice gives the first mirroring back.
// A width or height of 0 keeps the dialog open with its message.
TEST_F(SnapviewTest, FlipTogglesAndEmptySizesAreRefused)
{
    DesignObject* image = AddImage(100.0f, 100.0f, 300.0f, 100.0f, 144.0f);
    ASSERT_NE(nullptr, image);
    const uint8_t face = image->faceFlag;
    // The second round starts from the image the first one flipped. The comparison takes face to
    // be 0 or 1.
    for (int i = 0; i < 2; i++) {
        DialogDriver flip("Snapview Properties");
        flip.Click(IDC_SNAPVIEW_FLIP).Ok();
        ASSERT_TRUE(flip.Run([&] { DoubleClick(200, 100); })) << flip.failure();
        EXPECT_EQ(i == 0 ? !face : face, image->faceFlag != 0);
    }

    // Refusals are shown in message boxes, so something must be ready to answer them before the
    // dialog runs; their texts are kept in order.
    BoxAnswerer boxes(IDOK, gCaption);
    DialogDriver refused("Snapview Properties");
    // The width is made valid before the height is tried, so each refused OK has a single cause.
    // The 10' is never accepted, and after Cancel the ends are still 200 page units apart.
    refused.SetText(IDC_SNAPVIEW_WIDTH, "0").Do(RefusedOk, "OK with width 0 kept open")
        .SetText(IDC_SNAPVIEW_WIDTH, "10'").SetText(IDC_SNAPVIEW_HEIGHT, "0")
        .Do(RefusedOk, "OK with height 0 kept open")
        .SetText(IDC_SNAPVIEW_HEIGHT, "-2'").Do(RefusedOk, "OK with height -2' kept open")
        .Cancel();
    ASSERT_TRUE(refused.Run([&] { DoubleClick(200, 100); })) << refused.failure();
    EXPECT_EQ((std::vector<std::string>{ "The Snapview Width must be greater than zero.",
                                         "The Snapview Height must be greater than zero.",
                                         "The Snapview Height must be greater than zero." }),
              boxes.Texts());
    EXPECT_EQ(100.0f, P(image)[0]);
    EXPECT_EQ(300.0f, Q(image)[0]);
    EXPECT_EQ(144.0f, image->rotation);
}

}  // namespace
