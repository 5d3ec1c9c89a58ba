// The multi-line and rotated text tools by real clicks on the plan window:
// the new text's dialog answered, the text object checked in the model; a
// click on a text of the tool's kind opens that text's editor instead.
#include "cad_shape_fixture.h"

#include "dialogs/dialogs.h"
#include "model/model.h"
#include "ui/ui.h"
#include "resource.h"
#include "support/dialog_driver.h"
#include "support/injected_input.h"

#include <cstdlib>
#include <cstring>

namespace {

using testing_support::DialogDriver;
using testing_support::InputScript;

const char kEditText[] = "Edit Text";

class TextToolDesktop : public input_testing::CadShapeTest {
protected:
    void SetUp() override
    {
        CadShapeTest::SetUp();
        savedDefault_ = gTextFontDefault;
    }
    void TearDown() override
    {
        gTextFontDefault = savedDefault_;
        free(gTextDialog.text);
        gTextDialog = TextDialogState();
        CadShapeTest::TearDown();
    }

    // A click of the tool at the client point (the program goes back to the
    // Select tool after each text), the dialog that it opens answered by the
    // driver.
    void ClickAnswered(int16_t tool, int x, int y, DialogDriver& driver)
    {
        gCurrentTool = tool;
        InputScript click;
        click.SetFocusWindow(frame_);
        click.MoveTo(plan_, x, y).LeftDown().WaitForCapture(plan_).LeftUp();
        ASSERT_TRUE(driver.Run([&] { ASSERT_TRUE(click.Run()) << click.failure(); }))
            << driver.failure();
        testing_support::Pump();
        EXPECT_EQ(0, gPlanCaptured);
        EXPECT_EQ(nullptr, GetCapture());
    }

    // A text of the sheet: a box from (x, z) 100 wide and 40 high.
    DesignObject* AddText(int16_t kind, const char* text, float x, float z)
    {
        DesignObject* o = AddOutline(kind, 1, { { x, z }, { x + 100, z }, { x + 100, z + 40 },
                                                { x, z + 40 } });
        if (!o) return nullptr;
        char* copy = (char*)calloc(strlen(text) + 5, 1);
        LOGFONTA* font = NewTextFontRecord(&gTextFontDefault);
        EXPECT_TRUE(copy && font);
        if (!copy || !font) return nullptr;
        strcpy(copy, text);
        o->kindData = copy;
        o->auxValue = (intptr_t)font;
        return o;
    }

private:
    LOGFONTA savedDefault_ = {};
};

// A click on the sheet asks for the text in the left-aligned text box
// dialog, which starts empty in the default font; the text stands with its
// top-left corner at the click, its box the measured size, its font record
// the chosen font stored 22 times as high; one undo step.
TEST_F(TextToolDesktop, MultiLineTextStandsAtTheClick)
{
    gTextFontDefault.lfHeight = -10;
    const size_t before = ObjectsOfKind(kKindText145).size();
    LONG style = 0;
    DialogDriver driver(kEditText);
    driver.Look()
        .Do([&style](HWND d) {
            style = GetWindowLongA(GetDlgItem(d, IDC_TEXT_FIELD), GWL_STYLE);
            return style != 0;
        }, "the field's style")
        .SetText(IDC_TEXT_FIELD, "Garden\r\nshed")
        .Ok();
    ClickAnswered(7800, 120, 90, driver);
    EXPECT_EQ("", driver.Seen().Text(IDC_TEXT_FIELD));
    EXPECT_EQ(0, style & (ES_CENTER | ES_RIGHT));

    const auto texts = ObjectsOfKind(kKindText145);
    ASSERT_EQ(before + 1, texts.size());
    DesignObject* text = texts.back();
    EXPECT_STREQ("Garden\r\nshed", (const char*)text->kindData);
    EXPECT_EQ(nullptr, gTextDialog.text);
    const float w = text->dims[0], h = text->dims[1];
    EXPECT_GT(w, 0.0f);
    EXPECT_GT(h, 0.0f);
    ExpectPlanPoints(text, { { 120, 90 }, { 120 + w, 90 }, { 120 + w, 90 + h }, { 120, 90 + h } });
    EXPECT_EQ(1, text->closed);
    EXPECT_EQ(0.0f, text->rotation);
    EXPECT_EQ(0, text->alignment);
    const LOGFONTA* font = (const LOGFONTA*)text->auxValue;
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(-220, font->lfHeight);
    EXPECT_STREQ(gTextFontDefault.lfFaceName, font->lfFaceName);
    EXPECT_EQ(settings_->workingPlans, text->planMask);
    EXPECT_EQ(-1, text->identifier);
    EXPECT_EQ("Multi-Line Text Tool", LastUndoLabel());
}

// Cancel, and OK with nothing typed, make no text.
TEST_F(TextToolDesktop, CancelOrAnEmptyTextMakesNothing)
{
    const size_t before = ObjectsOfKind(kKindText145).size();
    // Apart, so that the second click is no double click.
    for (bool cancel : { true, false }) {
        SCOPED_TRACE(cancel);
        DialogDriver driver(kEditText);
        if (cancel) driver.SetText(IDC_TEXT_FIELD, "Pond").Cancel();
        else driver.Ok();
        ClickAnswered(7800, cancel ? 150 : 300, 150, driver);
        EXPECT_EQ(before, ObjectsOfKind(kKindText145).size());
        EXPECT_EQ(nullptr, gTextDialog.text);
    }
}

// The tool finds only texts of its own kind: a click on a text box opens
// that text's editor and makes nothing; on a rotated text it asks for a new
// text box.
TEST_F(TextToolDesktop, AClickOnATextOfTheToolsKindEditsIt)
{
    // A small font: the edited box grows to its text and must not cover the
    // rotated text.
    gTextFontDefault.lfHeight = -1;
    DesignObject* box = AddText(kKindText145, "Patio", 60, 60);
    DesignObject* rotated = AddText(kKindText, "Oak", 60, 300);
    ASSERT_TRUE(box && rotated);
    const size_t before = ObjectsOfKind(kKindText145).size();

    DialogDriver editor(kEditText);
    editor.Look().SetText(IDC_TEXT_FIELD, "Terrace").Ok();
    ClickAnswered(7800, 110, 80, editor);
    EXPECT_EQ("Patio", editor.Seen().Text(IDC_TEXT_FIELD));
    EXPECT_STREQ("Terrace", (const char*)box->kindData);
    EXPECT_EQ(before, ObjectsOfKind(kKindText145).size());
    EXPECT_TRUE(IsAnySegmentSelected(box));

    DialogDriver fresh(kEditText);
    fresh.Look().Cancel();
    ClickAnswered(7800, 110, 300, fresh);
    EXPECT_EQ("", fresh.Seen().Text(IDC_TEXT_FIELD));
    EXPECT_FALSE(fresh.Seen().Has(IDC_TEXT_ANGLE_CUSTOM));
    EXPECT_STREQ("Oak", (const char*)rotated->kindData);
    EXPECT_EQ(before, ObjectsOfKind(kKindText145).size());
}

// The rotated text tool asks for the text and its angle: 45 degrees on the
// compass becomes the text's rotation.
TEST_F(TextToolDesktop, RotatedTextTakesTheAngleOfTheDialog)
{
    const size_t before = ObjectsOfKind(kKindText).size();
    DialogDriver driver(kEditText);
    driver.Look().SetText(IDC_TEXT_FIELD, "North").Click(301).Ok();
    ClickAnswered(7801, 200, 120, driver);
    EXPECT_EQ(300, driver.Seen().CheckedAmong(300, 308));
    const auto texts = ObjectsOfKind(kKindText);
    ASSERT_EQ(before + 1, texts.size());
    DesignObject* text = texts.back();
    EXPECT_STREQ("North", (const char*)text->kindData);
    EXPECT_EQ(45.0f, text->rotation);
    ASSERT_NE(0, text->auxValue);
    EXPECT_EQ(gTextFontDefault.lfHeight * 22, ((const LOGFONTA*)text->auxValue)->lfHeight);
    EXPECT_EQ(-1, text->identifier);
    EXPECT_EQ("Rotated Text Tool", LastUndoLabel());
}

}  // namespace
