// The colour dialogs (their procedures on templates made in memory, since
// the resources hold none) and the dimension properties dialog with its
// end marks, colour chooser and font, on the dimension tools and on one
// dimension of the sheet.
#include "dialog_fixture.h"

#include "support/dialog_template.h"
#include "support/screen_image.h"

#include <string>

namespace {

using namespace dialog_testing;
using testing_support::DialogTemplate;
using testing_support::ScreenImage;

const char kPalette[] = "Color Palette";
const char kSwatch[] = "Color Swatch";
const char kDimension[] = "Dimension Properties";
const char kChooser[] = "Color";

// The chooser's red, green and blue fields and its "Add to Custom Colors".
const int kChooserRed = 706, kChooserGreen = 707, kChooserBlue = 708, kAddCustom = 712;

DialogTemplate PaletteTemplate()
{
    DialogTemplate t(kPalette, 150, 100);
    for (int i = 0; i < 16; i++)
        t.Button(IDC_PALETTE_SWATCH_FIRST + i, "", (short)(8 + 34 * (i % 4)), (short)(8 + 18 * (i / 4)),
                 30, 14, BS_OWNERDRAW);
    t.Button(IDOK, "OK", 8, 80, 40, 14);
    t.Button(IDC_PALETTE_OTHER, "Other...", 54, 80, 40, 14);
    t.Button(IDCANCEL, "Cancel", 100, 80, 40, 14);
    return t;
}

class ColourDimensionTest : public DialogTest {
protected:
    INT_PTR RunPalette(DialogDriver& driver, bool* ran)
    {
        const DialogTemplate t = PaletteTemplate();
        INT_PTR result = -2;
        *ran = driver.Run([&] {
            result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), t.get(), frame_,
                                             ColourPaletteDlgProc, 0);
        });
        return result;
    }
};

// The palette: the first swatch is chosen when it opens; a click on another
// paints the frame round it and makes its colour the palette's; OK, "Other"
// and Cancel end with 1, 2 and 0.
TEST_F(ColourDimensionTest, PaletteChoosesASwatchAndFramesIt)
{
    const uint16_t yellow[3] = { 65535, 65535, 41634 };
    DialogDriver driver(kPalette);
    ScreenImage chosen, before;
    driver.Paint()
        .Do([&](HWND d) { return before.CaptureDrawn(GetDlgItem(d, 7)); }, "a picture of swatch 7")
        .Click(7)
        .Do([&](HWND d) { return chosen.CaptureDrawn(GetDlgItem(d, 7)); }, "a picture of swatch 7")
        .Ok();
    bool ran = false;
    EXPECT_EQ(1, RunPalette(driver, &ran));
    ASSERT_TRUE(ran) << driver.failure();
    EXPECT_EQ(0, memcmp(yellow, gPaletteColour, sizeof yellow));
    EXPECT_EQ(7, gPaletteSwatch);
    // Its colour inside, a one-pixel black edge; chosen, a black frame
    // inside the edge.
    const int cx = before.width() / 2, cy = before.height() / 2;
    EXPECT_FALSE(before.Black(cx, cy));
    EXPECT_TRUE(before.Black(0, cy));
    EXPECT_FALSE(before.Black(2, cy));
    EXPECT_TRUE(chosen.Black(2, cy));
    EXPECT_FALSE(chosen.Black(cx, cy));

    for (const auto& c : { std::make_pair(IDC_PALETTE_OTHER, 2), std::make_pair(IDCANCEL, 0) }) {
        DialogDriver ending(kPalette);
        ending.Click(12).Do([&](HWND d) { return PostMessageA(d, WM_COMMAND, c.first, 0) != 0; },
                            "the button");
        bool done = false;
        EXPECT_EQ(c.second, RunPalette(ending, &done));
        EXPECT_TRUE(done) << ending.failure();
    }
}

// The swatch dialog on its own template: its button asks the palette, which
// no template holds, so the colour stays; OK stores the working colour.
TEST_F(ColourDimensionTest, SwatchDialogKeepsItsColourWithoutAPalette)
{
    DialogTemplate t(kSwatch, 120, 60);
    t.Button(IDC_SWATCH_BUTTON, "", 8, 8, 40, 20, BS_OWNERDRAW);
    t.Button(IDOK, "OK", 8, 40, 40, 14);
    t.Button(IDCANCEL, "Cancel", 60, 40, 40, 14);
    const uint16_t colour[3] = { 1 * 257, 2 * 257, 3 * 257 };
    memcpy(settings_->swatchColor, colour, sizeof colour);
    DialogDriver driver(kSwatch);
    driver.Click(IDC_SWATCH_BUTTON).Ok();
    INT_PTR result = -2;
    ASSERT_TRUE(driver.Run([&] {
        result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), t.get(), frame_,
                                         ColourSwatchDlgProc, 0);
    })) << driver.failure();
    EXPECT_EQ(1, result);
    EXPECT_EQ(0, memcmp(colour, settings_->swatchColor, sizeof colour));
}

// The frame's palette colour (5134) and swatch (5176) commands: neither
// dialog has a template, nothing opens and nothing changes.
TEST_F(ColourDimensionTest, PaletteAndSwatchCommandsChangeNothing)
{
    const std::vector<uint8_t> before = SettingsBytes();
    ClearUndoHistory();
    testing_support::BoxAnswerer boxes(IDCANCEL);
    Send(kCmdFillColour);
    Send(kCmdWallProperties + 4);
    EXPECT_EQ(0u, boxes.Count());
    EXPECT_TRUE(ChangedOffsets(before).empty());
    EXPECT_EQ(0, UndoSteps());
}

// From the dimension tools: a click on an end mark takes effect with OK
// only; OK sets the end mark's flag of the style and the colour.
TEST_F(ColourDimensionTest, DimensionToolDefaultsChangeOnOkOnly)
{
    settings_->dimensionValue = 11;
    settings_->lineWeightCommand = 5089;
    const std::vector<uint8_t> before = SettingsBytes();
    DialogDriver cancel(kDimension);
    cancel.Look().Click(13).Cancel();
    ASSERT_TRUE(cancel.Run([&] { Send(kCmdDimensionProperties); })) << cancel.failure();
    const DialogLook& look = cancel.Seen();
    EXPECT_EQ(11, look.CheckedAmong(8, 14));
    EXPECT_TRUE(look.InArea(IDC_DIMENSION_ARROWS));
    EXPECT_FALSE(look.InArea(IDC_DIMENSION_COLOR_BUTTON));
    EXPECT_FALSE(look.InArea(IDC_DIMENSION_COLOR_GROUP));
    EXPECT_TRUE(ChangedOffsets(before).empty());

    DialogDriver ok(kDimension);
    ok.Click(13).Ok();
    ASSERT_TRUE(ok.Run([&] { Send(kCmdDimensionProperties); })) << ok.failure();
    EXPECT_EQ(13, settings_->dimensionValue);
    EXPECT_EQ(5091, settings_->lineWeightCommand);
    EXPECT_EQ(32, settings_->displayFlags & 0x7F);

    // OK without a click leaves the end mark command alone.
    settings_->lineWeightCommand = 5086;
    DialogDriver plain(kDimension);
    plain.Ok();
    ASSERT_TRUE(plain.Run([&] { Send(kCmdDimensionProperties); })) << plain.failure();
    EXPECT_EQ(5086, settings_->lineWeightCommand);
    EXPECT_EQ(13, settings_->dimensionValue);
}

// The "ARROWS" picture: seven marks beside the seven radios.
TEST_F(ColourDimensionTest, EndMarksArePaintedBesideTheRadios)
{
    DialogDriver driver(kDimension);
    ScreenImage arrows;
    driver.Paint()
        .Do([&](HWND d) { return arrows.CaptureDrawn(GetDlgItem(d, IDC_DIMENSION_ARROWS)); },
            "a picture of the end marks")
        .Cancel();
    ASSERT_TRUE(driver.Run([&] { Send(kCmdDimensionProperties); })) << driver.failure();
    // Each of the seven rows (21 pixels) has its line across.
    for (int row = 0; row < 7; row++) {
        SCOPED_TRACE(row);
        const int y = row * 21 + 10;
        ASSERT_LT(y, arrows.height());
        EXPECT_TRUE(arrows.Black(10, y));
        EXPECT_FALSE(arrows.Black(10, y - 6));
    }
}

// A dimension whose flag word has the forward and back slashes set opens
// with the forward slash; OK gives it the chosen end mark and the colour
// chosen in the standard chooser, and puts the tool defaults and the fill
// colour of new objects back.
TEST_F(ColourDimensionTest, DoubleClickedDimensionTakesItsEndMarkAndColour)
{
    ClearUndoHistory();
    DesignObject* dimension = AddDimension(20, 180, 120, 8 | 16);
    ASSERT_NE(nullptr, dimension);
    const uint16_t red[3] = { 65535, 0, 0 };
    memcpy(dimension->fillColor, red, sizeof red);
    gCustomColors[0] = 0;
    const std::vector<uint8_t> before = SettingsBytes();

    DialogDriver chooser(kChooser);
    chooser.Look()
        .SetText(kChooserRed, "10")
        .SetText(kChooserGreen, "20")
        .SetText(kChooserBlue, "30")
        .Click(kAddCustom)
        .Ok();
    DialogDriver driver(kDimension);
    driver.Look().Click(8).ClickOpening(IDC_DIMENSION_COLOR_BUTTON).AfterDriver(chooser).Ok();
    chooser.Start();
    // The wrapper as a double-click runs it, on the selected dimension (the
    // undo step that follows a double-click writes the design, and a
    // written dimension gives up its record).
    SetObjectSelected(dimension, 1, 0);
    ASSERT_TRUE(driver.Run([&] { EditDimensionProperties(dimension, settings_); }))
        << driver.failure();
    ASSERT_TRUE(chooser.Finish()) << chooser.failure();

    EXPECT_EQ(11, driver.Seen().CheckedAmong(8, 14));
    // The chooser opens at the dimension's colour.
    EXPECT_EQ("255", chooser.Seen().Text(kChooserRed));
    EXPECT_EQ("0", chooser.Seen().Text(kChooserGreen));
    EXPECT_EQ(1u, FlagWord(dimension) & 0x7F);
    const uint16_t chosen[3] = { 2570, 5140, 7710 };
    EXPECT_EQ(0, memcmp(chosen, dimension->fillColor, sizeof chosen));
    // The chooser's custom colours are the program's own, kept for the next
    // chooser.
    EXPECT_EQ(RGB(10, 20, 30), gCustomColors[0]);
    const std::vector<size_t> changed = ChangedOffsets(before);
    EXPECT_TRUE(changed.empty()) << (changed.empty() ? 0 : changed[0]);
}

// A dimension with a value record (kind 201), cancelled: it keeps its end
// mark and its colour; the step is stored all the same.
TEST_F(ColourDimensionTest, CancelledDimensionKeepsItsValues)
{
    DesignObject* dimension = AddDimension(20, 180, 120, 64);
    ASSERT_NE(nullptr, dimension);
    dimension->kind = kKindValueDimension;
    const std::vector<uint8_t> before = SettingsBytes();
    const uint16_t colour[3] = { 1, 2, 3 };
    memcpy(dimension->fillColor, colour, sizeof colour);
    DialogDriver cancel(kDimension);
    cancel.Look().Click(9).Cancel();
    ASSERT_TRUE(cancel.Run([&] { DoubleClick(100, 120); })) << cancel.failure();
    EXPECT_EQ(14, cancel.Seen().CheckedAmong(8, 14));
    EXPECT_EQ(64u, FlagWord(dimension));
    EXPECT_EQ(0, memcmp(colour, dimension->fillColor, sizeof colour));
    EXPECT_TRUE(ChangedOffsets(before).empty());
    EXPECT_EQ("Dimension Properties", LastUndoLabel());
}

// The font button edits the first default font through the font chooser.
TEST_F(ColourDimensionTest, FontButtonOpensTheFontChooser)
{
    DialogDriver font("Font");
    font.Cancel();
    DialogDriver driver(kDimension);
    driver.ClickOpening(IDC_DIMENSION_FONT).AfterDriver(font).Cancel();
    const LOGFONTA saved = gFirstDefaultFont;
    font.Start();
    ASSERT_TRUE(driver.Run([&] { Send(kCmdDimensionProperties); })) << driver.failure();
    EXPECT_TRUE(font.Finish()) << font.failure();
    EXPECT_EQ(0, memcmp(&saved, &gFirstDefaultFont, sizeof saved));
}

}  // namespace
