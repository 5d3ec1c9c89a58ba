// The text dialogs on the texts of the sheet, opened by a double-click: the
// text box dialog in the template of the box's alignment, its font shown at
// the plan's zoom, the measured box on OK and the text deleted when it is
// emptied; the rotated text dialog's compass and custom angle; the font
// chooser behind "Font...".
#include "dialog_fixture.h"

#include "ui/ui.h"

#include <dlgs.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace dialog_testing;

const char kEditText[] = "Edit Text";

class TextDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        savedDefault_ = gTextFontDefault;
    }
    void TearDown() override
    {
        gTextFontDefault = savedDefault_;
        free(gTextDialog.text);
        gTextDialog = TextDialogState();
        DialogTest::TearDown();
    }

    // A text of the sheet in the box (40, 40)-(240, 120), Arial stored at
    // `storedHeight`.
    DesignObject* AddText(int16_t kind, const char* text, LONG storedHeight)
    {
        DesignObject* o = AddBoxObject(kind, 40, 40, 240, 120);
        if (!o) return nullptr;
        char* copy = (char*)calloc(strlen(text) + 5, 1);
        LOGFONTA* font = (LOGFONTA*)calloc(1, 65);
        EXPECT_TRUE(copy && font);
        if (!copy || !font) return nullptr;
        strcpy(copy, text);
        strcpy(font->lfFaceName, "Arial");
        font->lfHeight = storedHeight;
        o->kindData = copy;
        o->auxValue = (intptr_t)font;
        return o;
    }

    static const LOGFONTA& Font(const DesignObject* o) { return *(const LOGFONTA*)o->auxValue; }

    bool OnFloor(const DesignObject* text) const
    {
        for (DesignObject* o = design_->workingFloor->firstObject; o; o = o->next)
            if (o == text) return true;
        return false;
    }

private:
    LOGFONTA savedDefault_ = {};
};

// What the open dialog's text field shows: its style and its font.
struct FieldLook {
    LONG style = 0;
    LOGFONTA font = {};
};

DialogDriver& LookAtField(DialogDriver& driver, FieldLook* look)
{
    return driver.Do(
        [look](HWND d) {
            HWND edit = GetDlgItem(d, IDC_TEXT_FIELD);
            look->style = GetWindowLongA(edit, GWL_STYLE);
            HFONT font = (HFONT)SendMessageA(edit, WM_GETFONT, 0, 0);
            return font && GetObjectA(font, sizeof look->font, &look->font) != 0;
        },
        "the text field's style and font");
}

// Each alignment opens its template; the field shows the text in the font
// of the record at the plan's zoom (stored -352, zoom 0.5: -176). Cancel
// changes nothing.
TEST_F(TextDialogTest, TextBoxOpensInItsAlignmentAtThePlanZoom)
{
    settings_->viewZoom = 0.5f;
    const struct {
        int32_t alignment;
        LONG styleBits;
    } cases[] = { { 0, ES_LEFT }, { 1, ES_CENTER }, { 2, ES_RIGHT } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignment);
        DesignObject* text = AddText(kKindText145, "Porch", -352);
        ASSERT_NE(nullptr, text);
        text->alignment = c.alignment;
        const void* before = text->kindData;
        FieldLook field;
        DialogDriver driver(kEditText);
        LookAtField(driver.Look(), &field).Cancel();
        // The double-click in client units lands on the box's design point
        // (60, 50) at zoom 0.5.
        ASSERT_TRUE(driver.Run([&] { DoubleClick(30, 25); })) << driver.failure();
        EXPECT_EQ("Porch", driver.Seen().Text(IDC_TEXT_FIELD));
        EXPECT_EQ(c.styleBits, field.style & (ES_CENTER | ES_RIGHT));
        EXPECT_TRUE(field.style & ES_MULTILINE);
        EXPECT_EQ(-176, field.font.lfHeight);
        EXPECT_STREQ("Arial", field.font.lfFaceName);
        EXPECT_EQ(before, text->kindData);
        EXPECT_EQ(-352, Font(text).lfHeight);
        EXPECT_EQ(nullptr, gEditedTextObject);
        DeleteDesignObject(text);
    }
}

// OK takes the typed text and the font (stored 22 times the chosen -16,
// which becomes the default of new text); the box starts again at its
// corner and grows to the measured text: a second, empty line doubles its
// height, a longer line widens it.
TEST_F(TextDialogTest, OkMeasuresTheTextIntoTheBox)
{
    DesignObject* text = AddText(kKindText145, "Deck", -352);
    ASSERT_NE(nullptr, text);
    struct Sizes {
        float w, h;
    };
    auto edit = [&](const char* typed) {
        DialogDriver driver(kEditText);
        driver.SetText(IDC_TEXT_FIELD, typed).Ok();
        EXPECT_TRUE(driver.Run([&] { DoubleClick(60, 50); })) << driver.failure();
        return Sizes{ text->dims[0], text->dims[1] };
    };
    const Sizes one = edit("Lawn");
    EXPECT_STREQ("Lawn", (const char*)text->kindData);
    EXPECT_EQ(-352, Font(text).lfHeight);
    EXPECT_EQ(-16, gTextFontDefault.lfHeight);
    EXPECT_EQ("Edit Text", LastUndoLabel());
    EXPECT_GT(one.w, 100.0f);
    EXPECT_GT(one.h, 100.0f);
    const ObjectSegment* c = text->firstSegment;
    const float corners[4][2] = { { 40, 40 }, { 40 + one.w, 40 }, { 40 + one.w, 40 + one.h },
                                  { 40, 40 + one.h } };
    for (int i = 0; i < 4; i++, c = c->next) {
        ASSERT_NE(nullptr, c);
        EXPECT_FLOAT_EQ(corners[i][0], c->point[0]) << i;
        EXPECT_FLOAT_EQ(corners[i][1], c->point[2]) << i;
    }

    const Sizes two = edit("Lawn\r\n");
    EXPECT_STREQ("Lawn\r\n", (const char*)text->kindData);
    EXPECT_FLOAT_EQ(one.w, two.w);
    EXPECT_NEAR(2.0f * one.h, two.h, 2.0f);

    const Sizes longer = edit("Lawn and garden");
    EXPECT_GT(longer.w, 2.0f * one.w);
    EXPECT_FLOAT_EQ(one.h, longer.h);
}

// Emptying the text and pressing OK deletes the text box, one undo step.
TEST_F(TextDialogTest, EmptiedTextIsDeleted)
{
    DesignObject* text = AddText(kKindText145, "Shed", -352);
    ASSERT_NE(nullptr, text);
    const int32_t steps = UndoSteps();
    DialogDriver driver(kEditText);
    driver.SetText(IDC_TEXT_FIELD, "").Ok();
    ASSERT_TRUE(driver.Run([&] { DoubleClick(60, 50); })) << driver.failure();
    EXPECT_FALSE(OnFloor(text));
    EXPECT_EQ(steps + 1, UndoSteps());
    EXPECT_EQ(nullptr, gTextDialog.text);
}

// "Font..." opens the font chooser on the chosen font; another face shows
// in the field at once and goes into the text's record on OK.
TEST_F(TextDialogTest, FontButtonChangesTheFieldAndTheText)
{
    DesignObject* text = AddText(kKindText145, "Gate", -352);
    ASSERT_NE(nullptr, text);
    std::string picked;
    DialogDriver chooser("Font");
    chooser.Do([&picked](HWND d) {
        HWND faces = GetDlgItem(d, cmb1);
        const LRESULT count = SendMessageA(faces, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; i++) {
            char face[LF_FACESIZE * 2] = "";
            if (SendMessageA(faces, CB_GETLBTEXTLEN, i, 0) >= (LRESULT)sizeof face) continue;
            SendMessageA(faces, CB_GETLBTEXT, i, (LPARAM)face);
            if (_stricmp(face, "Arial") == 0 || face[0] == '@') continue;
            SendMessageA(faces, CB_SETCURSEL, i, 0);
            SendMessageA(d, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), (LPARAM)faces);
            picked = face;
            return true;
        }
        return false;
    }, "choosing another face").Ok();
    FieldLook field;
    DialogDriver driver(kEditText);
    driver.ClickOpening(IDC_TEXT_FONT).AfterDriver(chooser);
    LookAtField(driver, &field).Ok();
    chooser.Start();
    ASSERT_TRUE(driver.Run([&] { DoubleClick(60, 50); })) << driver.failure();
    ASSERT_TRUE(chooser.Finish()) << chooser.failure();
    ASSERT_FALSE(picked.empty());
    EXPECT_STREQ(picked.c_str(), field.font.lfFaceName);
    EXPECT_STREQ(picked.c_str(), Font(text).lfFaceName);
    EXPECT_STREQ(picked.c_str(), gTextFontDefault.lfFaceName);
    EXPECT_EQ(22 * gTextFontDefault.lfHeight, Font(text).lfHeight);
    EXPECT_EQ(22 * gTextFontDefault.lfHeight, field.font.lfHeight);
}

// The rotated text's angle on the compass, or as a custom angle (30 when
// the text has a compass angle); OK with "Custom:" takes any number. A
// rotated text is found by its outline: the clicks fall on its top edge.
TEST_F(TextDialogTest, RotatedTextAngleOnTheCompassOrCustom)
{
    const struct {
        float rotation;
        int radio;
        const char* custom;
    } cases[] = { { 0, 300, "30" }, { 90, 302, "30" }, { 315, 307, "30" }, { 30, 308, "30" },
                  { 200, 308, "200" }, { 44.6f, 301, "30" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        DesignObject* text = AddText(kKindText, "North", -352);
        ASSERT_NE(nullptr, text);
        text->rotation = c.rotation;
        DialogDriver driver(kEditText);
        driver.Look().Cancel();
        ASSERT_TRUE(driver.Run([&] { DoubleClick(140, 40); })) << driver.failure();
        const DialogLook& look = driver.Seen();
        EXPECT_EQ(c.radio, look.CheckedAmong(300, 308));
        EXPECT_EQ(c.custom, look.Text(IDC_TEXT_ANGLE_FIELD));
        EXPECT_EQ("North", look.Text(IDC_TEXT_FIELD));
        EXPECT_TRUE(look.InArea(IDC_TEXT_ANGLE_FIELD));
        EXPECT_FLOAT_EQ(c.rotation, text->rotation);
        DeleteDesignObject(text);
    }

    DesignObject* text = AddText(kKindText, "North", -352);
    ASSERT_NE(nullptr, text);
    text->rotation = 90;
    text->dims[0] = 50;
    DialogDriver custom(kEditText);
    custom.SetText(IDC_TEXT_FIELD, "South").Click(IDC_TEXT_ANGLE_CUSTOM)
        .SetText(IDC_TEXT_ANGLE_FIELD, "400").Ok();
    ASSERT_TRUE(custom.Run([&] { DoubleClick(140, 40); })) << custom.failure();
    EXPECT_FLOAT_EQ(400.0f, text->rotation);
    EXPECT_STREQ("South", (const char*)text->kindData);
    EXPECT_EQ(0.0f, text->dims[0]);
    EXPECT_EQ(-352, Font(text).lfHeight);

    // A fresh text: a paint may have turned the outline of the last one.
    DeleteDesignObject(text);
    text = AddText(kKindText, "North", -352);
    ASSERT_NE(nullptr, text);
    DialogDriver compass(kEditText);
    compass.Click(305).Ok();
    ASSERT_TRUE(compass.Run([&] { DoubleClick(140, 40); })) << compass.failure();
    EXPECT_FLOAT_EQ(225.0f, text->rotation);
}

}  // namespace
