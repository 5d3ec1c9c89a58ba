// The value fields of the dialogs on real edit controls: lengths in English
// and metric designs (also under a decimal comma), numbers, integers and
// angles read; lengths, integers and angles written; the length formats of
// the readouts; the unit conversions and the length-prefixed texts.
#include <gtest/gtest.h>

#include "dialogs/dialogs.h"
#include "support/decimal_separator.h"
#include "support/design_fixture.h"

#include <cfloat>
#include <string>

namespace {

using testing_support::DecimalSeparator;

// Control ids of the two edit fields that SetUp creates. A test that needs a field untouched by
// its earlier writes takes the second.
const int kField = 100;
const int kSecondField = 101;

// Runs the field readers and writers against real edit controls. The parent is a plain popup, not
// a dialog, which is enough because the controls are found by their id through the dialog item
// functions.
class FieldTest : public testing_support::DesignFixture {
protected:
    // Each test starts as an English design (unitSystem 3) with inches as the length unit. Tests
    // change these settings as they go, so an expected value holds only for the settings in force
    // at that line.
    void SetUp() override
    {
        // Stops here when the design could not be made, before settings_ is used.
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        settings_->unitSystem = 3;
        settings_->imperialFormat = 0;
        settings_->lengthUnitKind = 1;
        window_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(nullptr, window_);
        // For a child window the menu argument of CreateWindowEx carries the control id.
        for (int id : { kField, kSecondField })
            ASSERT_NE(nullptr, CreateWindowExA(0, "EDIT", "", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 100,
                                               20, window_, (HMENU)(INT_PTR)id, nullptr, nullptr));
    }
    void TearDown() override
    {
        // The window is null when SetUp stopped early. Destroying the parent destroys its edit
        // fields with it.
        if (window_) DestroyWindow(window_);
        DropDesign();
    }

    // Puts the text into the first field and reads it back as inches, under the unit settings and
    // decimal separator in force at the call.
    float Length(const char* text)
    {
        SetDlgItemTextA(window_, kField, text);
        return ReadFieldLength(window_, kField);
    }
    std::string Text(int id = kField) const
    {
        char text[512] = "";
        GetDlgItemTextA(window_, id, text, sizeof text);
        return text;
    }

    HWND window_ = nullptr;
};

// One typed text and the length expected from it, in inches for metric designs too.
struct LengthCase {
    const char* text;
    float inches;
};

TEST_F(FieldTest, EnglishLengthsReadFeetInchesAndFractions)
{
    // A first number followed by another counts as feet, so "5 6" is 5 x 12 + 6 = 66, and a
    // leading minus covers the whole length: "-5' 6" is -66. Fractions such as 7/16 are taken,
    // while 3/5 and 1/3 add nothing. An unfinished fraction loses its number, so "5' 6/" keeps
    // only the 60 inches of the feet.
    const LengthCase cases[] = {
        { "6'", 72.0f },      { "6", 6.0f },         { "1/2", 0.5f },
        { "6 1/2", 6.5f },    { "5' 6", 66.0f },     { "5 6", 66.0f },
        { "5'-6\"", 66.0f },  { "5'-6 1/2\"", 66.5f }, { "-5' 6", -66.0f },
        { "6 3/5", 6.0f },    { "1/3", 0.0f },       { "1/2 3", 0.0f },
        { "5' 6 1/2 7", 66.5f }, { "2 m", 24.0f },   { "", 0.0f },
        { "   ", 0.0f },      { "abc", 0.0f },       { "5' 6/", 60.0f },
        { "3\" 1/2", 3.5f },  { "1\" 6 1/2", 0.0f },  { "7/16", 0.4375f },
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FLOAT_EQ(c.inches, Length(c.text));
    }
    // Whole-inch precision rounds what is read.
    settings_->imperialFormat = 1;
    EXPECT_FLOAT_EQ(7.0f, Length("6 3/4"));
}

TEST_F(FieldTest, MetricLengthsReadTheirUnitOrTheDesignsDisplayUnit)
{
    settings_->unitSystem = 4;
    settings_->metricFormat = 2;   // centimetres
    // The metre counts as 39.37 inches, so 250 read as centimetres is 2.5 x 39.37 = 98.425. A unit
    // in the text overrides the display unit. With the point as separator the number ends at a
    // comma but the unit still counts: "2,5 m" is 2 m, 78.74 inches.
    const LengthCase cases[] = {
        { "250", 98.425f }, { "2.5 m", 98.425f }, { "25 mm", 0.98425f }, { "25 cm", 9.8425f },
        { "2,5 m", 78.74f }, { "1-5", 0.3937f },  { "-3", -1.1811f },    { "", 0.0f },
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(c.inches, Length(c.text), 1e-4f);
    }
    settings_->metricFormat = 1;   // metres
    EXPECT_NEAR(39.37f, Length("1"), 1e-4f);
    settings_->metricFormat = 0;   // millimetres
    EXPECT_NEAR(0.3937f, Length("10"), 1e-4f);

    // Under a decimal comma the comma is the point.
    DecimalSeparator comma(",");
    ASSERT_TRUE(comma.ok());
    settings_->metricFormat = 2;
    EXPECT_NEAR(98.425f, Length("2,5 m"), 1e-4f);
    // The point is still accepted beside the comma.
    EXPECT_NEAR(98.425f, Length("2.5 m"), 1e-4f);
    settings_->unitSystem = 3;
    EXPECT_FLOAT_EQ(6.5f, Length("6,5"));
}

TEST_F(FieldTest, ReadersGiveNothingWithoutADialogOrADesign)
{
    SetDlgItemTextA(window_, kField, "12");
    EXPECT_EQ(0.0f, ReadFieldLength(nullptr, kField));
    EXPECT_EQ(0.0f, ReadFieldNumber(nullptr, kField));
    EXPECT_EQ(0, ReadFieldInteger(nullptr, kField));
    EXPECT_EQ(0.0f, ReadFieldAngle(nullptr, kField, 0));
    // The design pointer is put back at the end of the test. The checks in between are EXPECTs,
    // which do not return on failure, so the restoring line is reached either way.
    DesignDocument* design = gCurrentDesign;
    gCurrentDesign = nullptr;
    EXPECT_EQ(0.0f, ReadFieldLength(window_, kField));
    EXPECT_EQ(0.0f, ReadFieldPitch(window_, kField));
    // A plain number needs no unit settings, so it is read even without a design.
    EXPECT_EQ(12.0f, ReadFieldNumber(window_, kField));
    gCurrentDesign = design;
}

// Only the first 254 characters of a field are read; numbers never come
// out infinite.
TEST_F(FieldTest, NumbersIntegersAndLongTexts)
{
    // The integer reader stops at the first character that is no digit, so "1e3" is 1000 as a
    // number but 1 as an integer. Values out of range are held at the limits of their type, and
    // the words "inf" and "nan" read as 0.
    struct Case {
        const char* text;
        float number;
        int32_t integer;
    } cases[] = {
        { "12.5abc", 12.5f, 12 },  { "  -3", -3.0f, -3 },   { "abc", 0.0f, 0 },
        { "+7", 7.0f, 7 },         { ".25", 0.25f, 0 },     { "1e3", 1000.0f, 1 },
        { "1e40", FLT_MAX, 1 },    { "-1e40", -FLT_MAX, -1 },
        { "99999999999", 99999999999.0f, INT32_MAX }, { "-99999999999", -99999999999.0f, INT32_MIN },
        { "inf", 0.0f, 0 },        { "nan", 0.0f, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetDlgItemTextA(window_, kField, c.text);
        EXPECT_FLOAT_EQ(c.number, ReadFieldNumber(window_, kField));
        EXPECT_EQ(c.integer, ReadFieldInteger(window_, kField));
    }
    // 252 blanks leave room for two more characters within the 254 that are read, so "12345" is
    // cut to 12.
    std::string text(252, ' ');
    text += "12345";
    SetDlgItemTextA(window_, kField, text.c_str());
    EXPECT_EQ(12, ReadFieldInteger(window_, kField));
    EXPECT_FLOAT_EQ(12.0f, ReadFieldLength(window_, kField));
}

TEST_F(FieldTest, AnglesReadMinutesAndSeconds)
{
    // Minutes add a 60th and seconds a 3600th of a degree: "30 0 36" is 30 + 36/3600 = 30.01. A
    // part of 60 or more is dropped, as the 75 minutes and the 90 seconds show, and with
    // degreesOnly set the minutes are ignored.
    struct Case {
        const char* text;
        uint8_t degreesOnly;
        float degrees;
    } cases[] = {
        { "30 15", 0, 30.25f },         { "30 75", 0, 30.0f },  { "30 15", 1, 30.0f },
        { "30 0 36", 0, 30.01f },       { "-10 30", 0, -9.5f }, { "45\xB0 30'", 0, 45.5f },
        { "12 30' 90\"", 0, 12.5f },    { "", 0, 0.0f },        { "  ", 0, 0.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetDlgItemTextA(window_, kField, c.text);
        EXPECT_NEAR(c.degrees, ReadFieldAngle(window_, kField, c.degreesOnly), 1e-4f);
    }
    DecimalSeparator comma(",");
    ASSERT_TRUE(comma.ok());
    SetDlgItemTextA(window_, kField, "12,5");
    EXPECT_FLOAT_EQ(12.5f, ReadFieldAngle(window_, kField, 0));
}

TEST_F(FieldTest, WritersFormatTheValueAndSelectIt)
{
    // Feet and inches with fractions: read back as written.
    settings_->imperialFormat = 0x60;
    WriteFieldLength(window_, kField, 66.5f, 0);
    // The foot mark shows that the text was split into feet and inches; a bare 66.5 would read
    // back just as well.
    EXPECT_NE(std::string::npos, Text().find('\'')) << Text();
    EXPECT_EQ(66.5f, ReadFieldLength(window_, kField)) << Text();

    // With `select` the field has the focus and all of its text selected.
    ShowWindow(window_, SW_SHOWNA);
    WriteFieldInteger(window_, kSecondField, -42, 1);
    EXPECT_EQ("-42", Text(kSecondField));
    // GetFocus answers for the calling thread, which also created the window, so the check does
    // not depend on the popup being in the foreground.
    EXPECT_EQ(GetDlgItem(window_, kSecondField), GetFocus());
    DWORD start = 0, end = 0;
    SendDlgItemMessageA(window_, kSecondField, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(0u, start);
    // The end of a selection is the position after its last character, 3 for "-42".
    EXPECT_EQ(3u, end);

    settings_->angleFormat = 1;
    WriteFieldAngle(window_, kField, 30.5f, 0, 0);
    EXPECT_EQ("30.5\xB0", Text());
    // The last argument set to 1 leaves the degree sign off.
    WriteFieldAngle(window_, kField, 30.5f, 0, 1);
    EXPECT_EQ("30.5", Text());

    // Without a design the length and angle texts are empty, not what the
    // field held before.
    SetDlgItemTextA(window_, kField, "old text");
    DesignDocument* design = gCurrentDesign;
    gCurrentDesign = nullptr;
    WriteFieldLength(window_, kField, 12.0f, 0);
    EXPECT_EQ("", Text());
    SetDlgItemTextA(window_, kField, "old text");
    WriteFieldAngle(window_, kField, 12.0f, 0, 0);
    EXPECT_EQ("", Text());
    gCurrentDesign = design;
}

TEST_F(FieldTest, LengthsByPrecisionAndSegmentLengths)
{
    // Rounding comes before the split into feet, so 143.9 becomes 144 and then 12'-0", never
    // 11'-12". Under 5063 whole inches appear only with allowWhole set: 2.5 gives 3" with it and
    // 2.50" without. The codes 5058 to 5062 give zero to four decimals with no inch mark.
    struct Case {
        int16_t precision;
        int16_t unitSystem;
        uint8_t allowWhole;
        float value;
        const char* text;
    } cases[] = {
        { 5064, 3, 1, 0.7f, "1\"" },       { 5064, 3, 1, 143.9f, "12'-0\"" },
        { 5064, 3, 1, 11.9f, "1'-0\"" },   { 5064, 3, 1, 5.0f, "5\"" },
        { 5063, 3, 1, 0.7f, "1\"" },       { 5063, 3, 1, -0.7f, "-1\"" },
        { 5063, 3, 1, 2.5f, "3\"" },       { 5063, 3, 0, 2.5f, "2.50\"" },
        { 5064, 4, 0, 39.37f, "1.00 m" },  { 5058, 3, 1, 2.4f, "2" },
        { 5059, 3, 1, 2.44f, "2.4" },      { 5061, 3, 1, 2.4444f, "2.444" },
        { 5062, 3, 1, 2.44444f, "2.4444" }, { 5060, 5, 1, 2.0f, "2.00" },
        { 5057, 3, 1, 2.0f, "2.00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        settings_->lengthPrecision = c.precision;
        settings_->unitSystem = c.unitSystem;
        char text[64] = "";
        FormatLengthByPrecision(c.value, text, settings_, c.allowWhole, sizeof text);
        EXPECT_STREQ(c.text, text);
    }
    // Without settings the formatter leaves the buffer as it was, so a caller must not count on it
    // being filled.
    char text[64] = "unchanged";
    FormatLengthByPrecision(1.0f, text, nullptr, 1, sizeof text);
    EXPECT_STREQ("unchanged", text);

    settings_->unitSystem = 3;
    // The last row left lengthPrecision at 5057, which gave bare decimals above; a segment length
    // still comes out in feet and inches.
    FormatSegmentLength(143.9f, text, settings_, sizeof text);
    EXPECT_STREQ("12'-0\"", text);
    settings_->unitSystem = 4;
    FormatSegmentLength(39.37f, text, settings_, sizeof text);
    EXPECT_STREQ("1.00 m", text);
    WriteFieldSegmentLength(window_, kField, 78.74f, settings_, 0);
    EXPECT_EQ("2.00 m", Text());
}

TEST_F(FieldTest, UnitConversionsFollowTheLengthUnit)
{
    // Inches in one of each unit. Kinds outside 1 to 8, here 0 and 9, count as inches.
    const struct {
        int16_t unit;
        float inches;
    } cases[] = { { 1, 1.0f },     { 2, 12.0f },   { 3, 36.0f },  { 4, 63360.0f },
                  { 5, 0.03937f }, { 6, 0.3937f }, { 7, 3.937f }, { 8, 39.37f },
                  { 0, 1.0f },     { 9, 1.0f } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        // Both unit settings get the same kind, so the display and paper conversions can be held
        // to the same expected value.
        settings_->lengthUnitKind = c.unit;
        settings_->scaleUnitFirst = c.unit;
        EXPECT_FLOAT_EQ(2.0f * c.inches, DisplayToInches(2.0f, settings_));
        EXPECT_FLOAT_EQ(2.0f * c.inches, PaperUnitToInches(2.0f, settings_));
        EXPECT_NEAR(2.0f, InchesToDisplay(2.0f * c.inches, settings_), 1e-5f);
    }
    // Without settings the value passes through unchanged.
    EXPECT_EQ(5.0f, DisplayToInches(5.0f, nullptr));
    EXPECT_EQ(5.0f, InchesToDisplay(5.0f, nullptr));
}

TEST_F(FieldTest, PitchesAndWholeLengths)
{
    SetDlgItemTextA(window_, kField, "6 1/2");
    EXPECT_FLOAT_EQ(6.5f, ReadFieldPitch(window_, kField));
    settings_->unitSystem = 4;
    SetDlgItemTextA(window_, kField, "5");
    // A metric pitch is scaled by 1.2 to a rise over 12: 5 in 10 is the same slope as 6 in 12.
    EXPECT_NEAR(6.0f, ReadFieldPitch(window_, kField), 1e-4f);
    settings_->unitSystem = 3;
    SetDlgItemTextA(window_, kField, "45");
    // An angle becomes a rise over 12 through its tangent: 45 degrees gives 12 x 1.
    EXPECT_FLOAT_EQ(12.0f, ReadFieldPitchAngle(window_, kField));
    SetDlgItemTextA(window_, kField, "-5' 6 3/4");
    // -5' 6 3/4" is -66.75, which rounds to -67; cutting the fraction off would give -66.
    EXPECT_EQ(-67, ReadFieldWholeLength(window_, kField));
    WriteFieldWholeLength(window_, kField, 30, 0);
    EXPECT_EQ(30.0f, ReadFieldLength(window_, kField));
}

TEST_F(FieldTest, LengthPrefixedTextsKeepTheirLengthWithinTheBuffer)
{
    char text[256];
    std::string long_(300, 'x');
    // snprintf keeps 255 characters and the terminator, the longest text whose length still fits
    // in one byte.
    snprintf(text, sizeof text, "%s", long_.c_str());
    TextToLengthPrefixed(text, sizeof text);
    // Where char is signed, a length above 127 would compare as negative without the cast.
    EXPECT_EQ(255, (unsigned char)text[0]);
    LengthPrefixedToText(text, sizeof text);
    EXPECT_EQ(std::string(255, 'x'), text);

    char prefixed[256] = {};
    prefixed[0] = (char)200;
    memset(prefixed + 1, 'a', 200);
    LengthPrefixedToText(prefixed, sizeof prefixed);
    EXPECT_EQ(std::string(200, 'a'), prefixed);

    // A buffer smaller than the length byte says keeps to its size.
    char small[8] = { (char)200, 'a', 'b', 'c', 'd', 'e', 'f', 'g' };
    // The length byte claims 200, but only 7 characters follow it in the buffer. Moving them down
    // over that byte makes room for the terminator.
    LengthPrefixedToText(small, sizeof small);
    EXPECT_STREQ("abcdefg", small);
}

TEST_F(FieldTest, PageFromSheetStandardCentresTheSheet)
{
    // Half of each side at 72 points to the inch: 9 inches is 648 points, half of it 324.
    // Millimetres go through 39.37 inches to the metre, so 210 mm is 0.21 x 39.37 x 36 = 297.6372.
    struct Case {
        int16_t family;
        int16_t index;
        float halfDepth, halfWidth;   // page points
    } cases[] = {
        { 10, 1, 324.0f, 432.0f },         // 9 x 12 inches
        { 11, 1, 306.0f, 396.0f },         // 8.5 x 11
        { 14, 1, 297.6372f, 420.9440f },   // 210 x 297 mm
        { 10, 9, 432.0f, 432.0f },         // no such sheet: 12 x 12
        { 12, 1, 432.0f, 432.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family * 100 + c.index);
        settings_->sheetStandard = c.family;
        // Every entry gets the index, so the test need not know which one belongs to the family.
        for (int16_t& i : settings_->sheetSizeIndex) i = c.index;
        // A value far from any result, so the last check passes only if the call wrote the half
        // width here.
        settings_->viewReference[0] = 5000.0f;
        SetPageFromSheetStandard(settings_);
        // The rectangle lies around the origin, in the order of least depth, least width, greatest
        // depth, greatest width.
        EXPECT_NEAR(-c.halfDepth, settings_->lotRect[0], 0.01f);
        EXPECT_NEAR(-c.halfWidth, settings_->lotRect[1], 0.01f);
        EXPECT_NEAR(c.halfDepth, settings_->lotRect[2], 0.01f);
        EXPECT_NEAR(c.halfWidth, settings_->lotRect[3], 0.01f);
        EXPECT_NEAR(c.halfWidth, settings_->viewReference[0], 0.01f);
    }
}

}  // namespace
