// Length, angle and pitch texts, unit factors and precision rounding.
#include <gtest/gtest.h>

#include "model/model.h"
#include "ui/ui.h"
#include "resource.h"
#include "support/decimal_separator.h"
#include "support/testing.h"

#include <windows.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

// A current design whose settings the formatting reads.
class UnitsTest : public ::testing::Test {
protected:
    // Everything is allocated zeroed, so each format word is 0 until a test sets it. A unitSystem
    // of 3 selects the English units, the starting point for every test of this fixture.
    void SetUp() override
    {
        savedDesign_ = gCurrentDesign;
        document_ = (DesignDocument*)calloc(1, sizeof(DesignDocument));
        settings_ = (DesignSettings*)calloc(1, sizeof(DesignSettings));
        document_->settings = settings_;
        settings_->unitSystem = 3;
        gCurrentDesign = document_;
    }
    void TearDown() override
    {
        // The global goes back before the memory is released, so it does not point to freed
        // blocks. The settings are freed through their own pointer because some tests set
        // document_->settings to null.
        gCurrentDesign = savedDesign_;
        free(settings_);
        free(document_);
    }

    DesignDocument* savedDesign_ = nullptr;
    DesignDocument* document_ = nullptr;
    DesignSettings* settings_ = nullptr;
};

using testing_support::DecimalSeparator;

// Returning a string lets the table loop compare by content; comparing the char arrays directly
// would compare addresses.
std::string FeetInches(float inches, LengthFormatCode code)
{
    char text[kLengthTextSize];
    FormatFeetInches(inches, text, code);
    return text;
}

// One row of the table below: the form code, the length in inches and the complete text expected.
struct LengthCase {
    LengthFormatCode code;
    float inches;
    const char* expected;
};

// Every English form, with exact halves of the rounding step (which go away
// from zero), negative values, zero, carries and values no design holds.
const LengthCase kEnglishCases[] = {
    // 0: feet-inches to the whole inch
    { 0, 41.3f, "3'-5\"" },
    { 0, 11.6f, "1'-0\"" },
    { 0, 0.4f, "0\"" },
    { 0, 5.5f, "6\"" },
    { 0, -26.5f, "-2'-3\"" },
    { 0, 0.0f, "0\"" },
    { 0, 1.0e30f, "166666666'-8\"" },
    // 1..4: feet-inches with a fraction
    { 1, 41.3f, "3'-5 1/2\"" },
    { 1, 41.25f, "3'-5 1/2\"" },
    { 1, 0.25f, "1/2\"" },
    { 1, -0.25f, "-1/2\"" },
    { 1, 0.0f, "0\"" },
    { 2, 41.3f, "3'-5 1/4\"" },
    { 2, 11.9f, "1'-0\"" },
    { 2, 0.125f, "1/4\"" },
    { 2, -26.5f, "-2'-2 1/2\"" },
    { 3, 41.3f, "3'-5 1/4\"" },
    { 3, 0.0625f, "1/8\"" },
    { 3, 12.0f, "1'-0\"" },
    { 4, 41.3f, "3'-5 5/16\"" },
    { 4, -0.3f, "-5/16\"" },
    { 4, -26.5f, "-2'-2 1/2\"" },
    { 4, 0.15625f, "3/16\"" },
    { 4, 35.99f, "3'-0\"" },
    { 4, 5.0f, "5\"" },
    { 4, -1.0e30f, "-166666666'-8\"" },
    // 5: whole inches
    { 5, 41.3f, "41\"" },
    { 5, 41.5f, "42\"" },
    { 5, -41.5f, "-42\"" },
    { 5, 0.4f, "0\"" },
    { 5, 1.0e30f, "2000000000\"" },
    // 6..9: inches with a fraction; a carry stays in the inches
    { 6, 41.3f, "41 1/2\"" },
    { 6, 0.25f, "1/2\"" },
    { 6, 11.9f, "12\"" },
    { 7, 41.3f, "41 1/4\"" },
    { 7, -0.125f, "-1/4\"" },
    { 8, 41.3f, "41 1/4\"" },
    { 8, 0.3125f, "3/8\"" },
    { 9, 0.25f, "1/4\"" },
    { 9, 41.3f, "41 5/16\"" },
    { 9, -1.03125f, "-1 1/16\"" },
    { 9, 0.0f, "0\"" },
    // 10..13: feet and decimal inches
    { 10, 41.3f, "3'-5.5\"" },
    { 10, 11.9f, "1'-0\"" },
    { 10, -0.25f, "-0.5\"" },
    { 11, 41.3f, "3'-5.25\"" },
    { 11, 11.9f, "1'-0\"" },
    { 12, 41.3f, "3'-5.25\"" },
    { 12, 0.0625f, "0.125\"" },
    { 13, 41.3f, "3'-5.3125\"" },
    { 13, 40.03125f, "3'-4.0625\"" },
    { 13, -26.5f, "-2'-2.5\"" },
    // 14..17: decimal inches
    { 14, 41.3f, "41.5\"" },
    { 14, 0.25f, "0.5\"" },
    { 14, -41.75f, "-42\"" },
    { 15, 41.3f, "41.25\"" },
    { 16, 41.3f, "41.25\"" },
    { 16, 0.0625f, "0.125\"" },
    { 17, 41.3f, "41.3125\"" },
    { 17, 5.0625f, "5.0625\"" },
    { 17, 4.03125f, "4.0625\"" },
    { 17, 0.0f, "0\"" },
    { 17, 1.0e30f, "2000000000\"" },
    { 17, -1.0e30f, "-2000000000\"" },
};

// For code 4 and 41.3 inches, 36 inches make 3 feet and 5.3 remain; 0.3 * 16 = 4.8 rounds to 5,
// which gives 5/16. Rounding can carry upwards, so 35.99 becomes 3 feet with no inches. Lengths
// beyond 2000000000 inches are held at that number, which is 166666666 feet and 8 inches.
TEST_F(UnitsTest, FormatFeetInchesGivesEveryEnglishForm)
{
    for (const LengthCase& c : kEnglishCases) {
        EXPECT_EQ(c.expected, FeetInches(c.inches, c.code)) << "code " << c.code << ", " << c.inches;
    }
    // A value that is not a number is written as zero, so no "nan" reaches the drawing.
    EXPECT_EQ("0\"", FeetInches(nanf(""), 17));
}

TEST_F(UnitsTest, FormatFeetInchesStaysInsideItsBuffer)
{
    char text[16];
    // The buffer is filled with a known character so that a byte written past the stated size
    // shows.
    memset(text, 'x', sizeof text);
    FormatFeetInches(-1.0e30f, text, 4, 8);
    // A size of 8 leaves room for seven characters and the terminator. The text is cut there, and
    // the bytes from index 8 on must still hold the filler.
    EXPECT_EQ(7u, strlen(text));
    for (size_t i = 8; i < sizeof text; ++i) EXPECT_EQ('x', text[i]);
    FormatFeetInches(41.3f, nullptr, 4);  // no buffer: nothing happens
}

TEST_F(UnitsTest, FormatMetricLengthGivesEachUnit)
{
    struct MetricCase {
        MetricUnitCode unit;
        float inches;
        const char* expected;
    };
    // Multiplying by 0.25 changes only the exponent of a float, so dividing by the same factor
    // gives exactly 0.25. The next line asserts it, because without an exact half the rounding
    // rows below would prove nothing.
    const float quarterMillimetre = 0.25f * 0.03937f;  // exactly 0.25 mm again
    ASSERT_EQ(0.25f, quarterMillimetre / 0.03937f);
    // A length of 41.3 inches is 41.3 / 39.37 = 1.049 metres. Exact halves go away from zero, so
    // 0.25 mm becomes 0.3 and -0.25 becomes -0.3. A unit code outside the known ones, such as 7,
    // is written in millimetres.
    const MetricCase cases[] = {
        { 0, 39.37f, "1 m" },
        { 0, 41.3f, "1.049 m" },
        { 0, -78.74f, "-2 m" },
        { 1, 1.0f, "2.54 cm" },
        { 1, 0.0f, "0 cm" },
        { 2, 1.0f, "25.4 mm" },
        { 2, -1.0f, "-25.4 mm" },
        { 2, 0.0f, "0 mm" },
        { 2, quarterMillimetre, "0.3 mm" },
        { 2, -quarterMillimetre, "-0.3 mm" },
        { 7, 1.0f, "25.4 mm" },
    };
    for (const MetricCase& c : cases) {
        char text[kLengthTextSize];
        FormatMetricLength(c.inches, text, c.unit);
        EXPECT_STREQ(c.expected, text) << "unit " << c.unit << ", " << c.inches;
    }

    char text[24];
    memset(text, 'x', sizeof text);
    // In millimetres 1.0e37 inches is about 2.5e38, which a float can still hold but which needs
    // 39 digits. The text is cut to 19 characters plus the terminator, and the byte at index 20
    // must be untouched.
    FormatMetricLength(1.0e37f, text, 2, 20);
    EXPECT_EQ(19u, strlen(text));
    EXPECT_EQ('x', text[20]);
}

TEST_F(UnitsTest, FormatCodesFollowTheFormatWords)
{
    // The low five bits give the precision, from whole inches (0x01) to sixteenths (0x10); 0x20
    // asks for feet and 0x40 for fractions. So 0x64 means feet, fractions and quarters: code 2.
    // When several precision bits are set the lowest wins, as 0x06 acts like 0x02, and with none
    // set sixteenths apply. Whole inches ignore the fraction bit: 0x61 gives the same code as
    // 0x21.
    const struct {
        short format;
        LengthFormatCode code;
    } imperial[] = {
        { 0x00, 17 }, { 0x01, 5 }, { 0x21, 0 }, { 0x61, 0 }, { 0x41, 5 },
        { 0x02, 14 }, { 0x22, 10 }, { 0x42, 6 }, { 0x62, 1 }, { 0x06, 14 },
        { 0x04, 15 }, { 0x64, 2 }, { 0x08, 16 }, { 0x48, 8 }, { 0x28, 12 },
        { 0x70, 4 }, { 0x10, 17 }, { 0x03, 5 }, { 0x50, 9 }, { 0x30, 13 },
    };
    for (const auto& c : imperial) {
        settings_->imperialFormat = c.format;
        EXPECT_EQ(c.code, GetLengthFormatCode()) << "format " << c.format;
    }
    // Bits 1, 2 and 4 stand for metres, centimetres and millimetres. The lowest bit wins here too,
    // so 3 gives metres, and 0 falls back to millimetres.
    const struct {
        short format;
        MetricUnitCode unit;
    } metric[] = { { 0, 2 }, { 1, 0 }, { 2, 1 }, { 3, 0 }, { 4, 2 } };
    for (const auto& c : metric) {
        settings_->metricFormat = c.format;
        EXPECT_EQ(c.unit, GetMetricUnitCode()) << "format " << c.format;
    }

    // Without a design the codes are the ones that format words of 0 would give. The same holds
    // below for a design that has no settings.
    gCurrentDesign = nullptr;
    EXPECT_EQ(17, GetLengthFormatCode());
    EXPECT_EQ(2, GetMetricUnitCode());
    document_->settings = nullptr;
    gCurrentDesign = document_;
    EXPECT_EQ(17, GetLengthFormatCode());
    EXPECT_EQ(2, GetMetricUnitCode());
}

TEST_F(UnitsTest, FormatLengthUsesTheDesignsSystem)
{
    char text[kLengthTextSize];
    settings_->imperialFormat = 0x70;  // feet-inches with fractions to 1/16
    FormatLength(41.3f, text);
    EXPECT_STREQ("3'-5 5/16\"", text);
    settings_->imperialFormat = 0;
    // Format 0 means sixteenths as decimals: 41.3 * 16 = 660.8 rounds to 661, and 661 / 16 =
    // 41.3125.
    FormatLength(41.3f, text);
    EXPECT_STREQ("41.3125\"", text);

    settings_->unitSystem = 4;
    settings_->metricFormat = 2;
    FormatLength(1.0f, text);
    EXPECT_STREQ("2.54 cm", text);
    settings_->unitSystem = 0;  // anything but English is metric
    settings_->metricFormat = 0;
    FormatLength(1.0f, text);
    EXPECT_STREQ("25.4 mm", text);

    // The marker text shows that without a design, or without settings, the buffer is not written
    // at all. A caller must therefore not rely on getting an empty string.
    strcpy(text, "kept");
    gCurrentDesign = nullptr;
    FormatLength(41.3f, text);
    EXPECT_STREQ("kept", text);
    document_->settings = nullptr;
    gCurrentDesign = document_;
    FormatLength(41.3f, text);
    EXPECT_STREQ("kept", text);
    FormatLength(41.3f, nullptr);
}

TEST_F(UnitsTest, FormatAngleRoundsHalvesAwayAndAddsTheDegreeSign)
{
    struct AngleCase {
        short angleFormat;
        float degrees;
        const char* expected;
    };
    // For 0 to 3 the format is the number of decimals, and -1 gives four. Trailing zeros are
    // dropped, so 30.0 with one decimal is just 30. The sign is the byte 0xBA, while the dialog's
    // lists use 0xB0, so the two texts cannot share one constant.
    const AngleCase cases[] = {
        { 0, 45.0f, "45\xBA" },
        { 0, 22.5f, "23\xBA" },
        { 0, -22.5f, "-23\xBA" },
        { 0, 0.0f, "0\xBA" },
        { 1, 30.25f, "30.3\xBA" },
        { 1, 30.0f, "30\xBA" },
        { 2, 0.125f, "0.13\xBA" },
        { 2, 2.675f, "2.67\xBA" },  // just below the half as a float
        { 2, 10.1f, "10.1\xBA" },
        { 3, 1.0625f, "1.063\xBA" },
        { 7, 45.0f, "45\xBA" },
        { -1, 12.34567f, "12.3457\xBA" },
    };
    for (const AngleCase& c : cases) {
        settings_->angleFormat = c.angleFormat;
        char text[kLengthTextSize];
        FormatAngle(c.degrees, text);
        EXPECT_STREQ(c.expected, text) << "format " << c.angleFormat << ", " << c.degrees;
    }

    char text[kLengthTextSize] = "kept";
    gCurrentDesign = nullptr;
    FormatAngle(45.0f, text);
    EXPECT_STREQ("kept", text);
}

TEST_F(UnitsTest, FormatPitchInBothSystems)
{
    struct PitchCase {
        LengthFormatCode code;
        float rise;
        const char* expected;
    };
    // A pitch has no inch mark and is never split into feet: code 4 writes 12 where a length would
    // read 1'-0". The code decides only the rounding step and whether the part below one is a
    // fraction or decimals.
    const PitchCase imperial[] = {
        { 0, 6.4f, "6" },
        { 5, 6.5f, "7" },
        { 2, 6.3f, "6 1/4" },
        { 7, 0.125f, "1/4" },
        { 9, 0.25f, "1/4" },
        { 4, 12.0f, "12" },
        { 11, 6.3f, "6.25" },
        { 17, 4.03125f, "4.0625" },
        { 17, 1.0e30f, "2000000000" },
    };
    for (const PitchCase& c : imperial) {
        char text[kLengthTextSize];
        FormatPitchImperial(c.rise, text, c.code);
        EXPECT_STREQ(c.expected, text) << "code " << c.code << ", " << c.rise;
    }

    // A metric pitch is the rise per 10 in place of the rise per 12, so 4 becomes 4 * 10 / 12 =
    // 3.33, cut to two decimals.
    const struct {
        float rise;
        const char* expected;
    } metric[] = { { 12.0f, "10" }, { 6.0f, "5" }, { 4.0f, "3.33" }, { 0.0f, "0" } };
    for (const auto& c : metric) {
        char text[kLengthTextSize];
        FormatPitchMetric(c.rise, text);
        EXPECT_STREQ(c.expected, text) << c.rise;
    }

    char text[kLengthTextSize];
    // 0x44 is fractions in quarters: 6.3 * 4 = 25.2 rounds to 25, which is 6 1/4.
    settings_->imperialFormat = 0x44;  // quarters
    FormatPitch(6.3f, text);
    EXPECT_STREQ("6 1/4", text);
    settings_->unitSystem = 4;
    FormatPitch(4.0f, text);
    EXPECT_STREQ("3.33", text);
}

TEST_F(UnitsTest, NonPointDecimalSeparatorGivesCommas)
{
    // The separator is set to a semicolon on purpose. The texts below still use a comma, so any
    // separator other than a point is treated as a comma and is not copied from the locale.
    DecimalSeparator comma(";");
    ASSERT_TRUE(comma.ok());
    char text[kLengthTextSize];

    settings_->imperialFormat = 0;
    FormatLength(41.3f, text);
    EXPECT_STREQ("41,3125\"", text);
    settings_->imperialFormat = 0x70;
    FormatLength(41.3f, text);
    // A fraction contains no decimal point, so this form is the same in every locale.
    EXPECT_STREQ("3'-5 5/16\"", text);
    settings_->angleFormat = 1;
    FormatAngle(2.5f, text);
    EXPECT_STREQ("2,5\xBA", text);

    settings_->unitSystem = 4;
    settings_->metricFormat = 2;
    FormatLength(1.0f, text);
    EXPECT_STREQ("2,54 cm", text);
    FormatPitch(4.0f, text);
    EXPECT_STREQ("3,33", text);

    // The inner formatters leave the point alone.
    FormatMetricLength(1.0f, text, 1);
    // The exchange for a comma belongs to FormatLength, FormatAngle and FormatPitch. Code that
    // calls an inner formatter directly gets a point whatever the locale says.
    EXPECT_STREQ("2.54 cm", text);
}

TEST(Units, TrimTrailingZeros)
{
    // Zeros are removed only behind a decimal point, so 100 keeps its zeros. The point goes with
    // them when a digit stands before it, as 3.000 becomes 3, but .0 leaves the point alone.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        { "2.500", "2.5" }, { "3.000", "3" }, { "0.0", "0" }, { "-0.0", "-0" },
        { "10.10", "10.1" }, { "100", "100" }, { "0", "0" }, { ".", "." },
        { "", "" }, { ".0", "." }, { "25.4", "25.4" },
    };
    for (const auto& c : cases) {
        // The function edits the text in place, so each literal is copied into a writable buffer
        // first.
        char text[16];
        strcpy(text, c.in);
        TrimTrailingZeros(text);
        EXPECT_STREQ(c.out, text) << c.in;
    }
    TrimTrailingZeros(nullptr);
}

TEST(Units, FractionRoundingAndReduction)
{
    // Each rounder turns a fraction of an inch into steps and reduces the result: 0.375 * 16 = 6,
    // so 6/16 becomes 3/8. When all steps are filled, as 0.99 * 16 = 15.84 rounds to 16, the whole
    // number goes up by one and the numerator is 0. A numerator of 0 keeps the full denominator,
    // 16 and not 1.
    const struct {
        void (*round)(double, int*, int*, int*);
        double fraction;
        int whole, numerator, denominator;
    } cases[] = {
        { RoundToSixteenths, 0.375, 5, 3, 8 },
        { RoundToSixteenths, 0.5, 5, 1, 2 },
        { RoundToSixteenths, 0.03125, 5, 1, 16 },   // exact half step: up
        { RoundToSixteenths, 0.15625, 5, 3, 16 },   // 2.5 steps: 3, not 2
        { RoundToSixteenths, 0.01, 5, 0, 16 },
        { RoundToSixteenths, 0.99, 6, 0, 16 },      // carry into the whole
        { RoundToEighths, 0.3125, 5, 3, 8 },
        { RoundToEighths, 0.25, 5, 1, 4 },
        { RoundToQuarters, 0.5, 5, 1, 2 },
        { RoundToQuarters, 0.375, 5, 1, 2 },
        { RoundToHalves, 0.25, 5, 1, 2 },
        { RoundToHalves, 0.75, 6, 0, 2 },
        { RoundToHalves, 0.2, 5, 0, 2 },
    };
    for (const auto& c : cases) {
        // The whole number starts at 5 to show that a carry is added to it and does not replace
        // it. The values of -1 show that the other two results are really written.
        int whole = 5, numerator = -1, denominator = -1;
        c.round(c.fraction, &whole, &numerator, &denominator);
        EXPECT_EQ(c.whole, whole) << c.fraction;
        EXPECT_EQ(c.numerator, numerator) << c.fraction;
        EXPECT_EQ(c.denominator, denominator) << c.fraction;
    }
    int whole = 0, numerator = 0;
    RoundToSixteenths(0.5, &whole, &numerator, nullptr);  // a missing pointer: nothing
    EXPECT_EQ(0, numerator);

    int n = 12, d = 16, w = 0;
    // 12/16 is halved twice to 3/4. The negative numerator below is left as it is, so the sign
    // must be handled before this call.
    ReduceFraction(16, &w, &n, &d);
    EXPECT_EQ(3, n);
    EXPECT_EQ(4, d);
    n = -2;
    d = 16;
    ReduceFraction(16, &w, &n, &d);
    EXPECT_EQ(-2, n);
    EXPECT_EQ(16, d);

    // Denominators 16 and 1 divide normally. The others tried here, 3, 0 and 32, give 0, which
    // also keeps a zero denominator from dividing.
    EXPECT_FLOAT_EQ(0.1875f, FractionToFloat(3, 16));
    EXPECT_FLOAT_EQ(3.0f, FractionToFloat(3, 1));
    EXPECT_EQ(0.0f, FractionToFloat(1, 3));
    EXPECT_EQ(0.0f, FractionToFloat(1, 0));
    EXPECT_EQ(0.0f, FractionToFloat(1, 32));
}

TEST_F(UnitsTest, RoundToLengthPrecisionFollowsTheImperialFormat)
{
    // The step follows the precision bits alone; the bits for feet and fractions change nothing.
    // In halves 3.26 is 6.52 steps and becomes 7 / 2 = 3.5, and in eighths -0.0625 is half a step
    // and goes away from zero to -0.125. The huge value must come back unchanged.
    const struct {
        short format;
        float in, out;
    } cases[] = {
        { 0x01, 2.5f, 3.0f },
        { 0x01, -2.5f, -3.0f },
        { 0x01, 2.4f, 2.0f },
        { 0x21, 7.5f, 8.0f },
        { 0x02, 3.26f, 3.5f },
        { 0x04, 3.125f, 3.25f },
        { 0x04, 0.9f, 1.0f },
        { 0x08, -0.0625f, -0.125f },
        { 0x00, 1.03125f, 1.0625f },
        { 0x70, 41.3f, 41.3125f },
        { 0x00, 1.0e20f, 1.0e20f },
    };
    for (const auto& c : cases) {
        settings_->imperialFormat = c.format;
        float value = c.in;
        RoundToLengthPrecision(&value);
        // Exact equality is right here, because multiples of 1/16 of this size have exact float
        // values.
        EXPECT_EQ(c.out, value) << "format " << c.format << ", " << c.in;
    }
    float value = nanf("");
    RoundToLengthPrecision(&value);
    // A value that is not a number compares unequal to itself, so EXPECT_EQ could not be used.
    EXPECT_TRUE(isnan(value));
    RoundToLengthPrecision(nullptr);

    gCurrentDesign = nullptr;
    value = 2.4f;
    RoundToLengthPrecision(&value);
    // Without a design nothing is rounded. Falling back to sixteenths, as GetLengthFormatCode
    // does, would have given 2.375.
    EXPECT_EQ(2.4f, value);
}

TEST_F(UnitsTest, PitchAngleConversions)
{
    // A pitch is the rise over a run of 12, so 12 is 45 degrees. Negative values, 1001 and a value
    // that is not a number all give 0.
    EXPECT_NEAR(45.0f, PitchToAngle(12.0f), 1e-4);
    EXPECT_EQ(0.0f, PitchToAngle(0.0f));
    EXPECT_EQ(0.0f, PitchToAngle(1001.0f));
    EXPECT_EQ(0.0f, PitchToAngle(-1.0f));
    EXPECT_EQ(0.0f, PitchToAngle(nanf("")));

    settings_->imperialFormat = 0x04;  // quarters
    // The result is rounded to quarters, which removes the small error of the tangent and allows
    // an exact comparison.
    EXPECT_EQ(12.0f, AngleToPitch(45.0f));
    // 12 * tan(26.5 degrees) is about 5.983, or 23.9 quarter steps, which rounds to 24 and gives
    // 6.
    EXPECT_EQ(6.0f, AngleToPitch(26.5f));     // 5.985 to the quarter
    // The tangent has no value at 90 degrees, so the answer is 0 and not a huge number. Just
    // below, at 89.3125, the pitch is about 1000.
    EXPECT_EQ(0.0f, AngleToPitch(90.0f));
    EXPECT_EQ(0.0f, AngleToPitch(-1.0f));
    EXPECT_GT(AngleToPitch(89.3125f), 900.0f);
    settings_->unitSystem = 4;                 // metric: not rounded
    EXPECT_NEAR(5.983f, AngleToPitch(26.5f), 1e-3);
    gCurrentDesign = nullptr;
    // The conversion needs the design to know how to round, so without one it gives 0 and not the
    // plain value.
    EXPECT_EQ(0.0f, AngleToPitch(45.0f));
}

TEST_F(UnitsTest, ClampToPrecisionRange)
{
    settings_->imperialFormat = 0x04;  // quarter steps
    // In English units a limit is moved inwards to a whole step: 0.3 becomes 0.5, since 0.25 would
    // lie below the minimum, and 10.1 becomes 10.0. Metric uses the limits as given. A value
    // already inside is not rounded, so 5.3 stays, and limits that make no usable range leave the
    // value alone.
    const struct {
        float value, minimum, maximum, english, metric;
    } cases[] = {
        { 0.1f, 0.3f, 10.0f, 0.5f, 0.3f },
        { 20.0f, 1.0f, 10.1f, 10.0f, 10.1f },
        { 5.3f, 1.0f, 10.0f, 5.3f, 5.3f },
        { 20.0f, 10.0f, 10.0f, 20.0f, 20.0f },   // minimum not below maximum
        { 20.0f, 0.1f, 0.5f, 20.0f, 20.0f },     // maximum below 1
    };
    for (const auto& c : cases) {
        // Each row runs in both systems, and the value is set again before the second run because
        // the first may have changed it.
        settings_->unitSystem = 3;
        float value = c.value;
        ClampToPrecisionRange(&value, c.minimum, c.maximum);
        EXPECT_FLOAT_EQ(c.english, value) << c.value;
        settings_->unitSystem = 4;
        value = c.value;
        ClampToPrecisionRange(&value, c.minimum, c.maximum);
        EXPECT_FLOAT_EQ(c.metric, value) << c.value;
    }
}

TEST(Units, UnitFactors)
{
    const struct {
        float (*toInches)(float);
        float (*fromInches)(float);
        double factor;
    } units[] = {
        { MillimetresToInches, InchesToMillimetres, 0.03937 },
        { CentimetresToInches, InchesToCentimetres, 0.3937 },
        { DecimetresToInches, InchesToDecimetres, 3.937 },
        { MetresToInches, InchesToMetres, 39.37 },
        { FeetToInches, InchesToFeet, 12.0 },
        { YardsToInches, InchesToYards, 36.0 },
        { MilesToInches, InchesToMiles, 63360.0 },
    };
    for (const auto& u : units) {
        // The expected value is computed in double and rounded once to float. The comparison is
        // exact, so a conversion done in float throughout could miss it by the last bit.
        EXPECT_EQ((float)(2.5 * u.factor), u.toInches(2.5f)) << u.factor;
        EXPECT_EQ((float)(100.0 / u.factor), u.fromInches(100.0f)) << u.factor;
    }
    // There are 72 points to the inch, so 2 inches are 144.
    EXPECT_EQ(144.0f, InchesToPoints(2.0f));
}


// ---- measurement defaults and the units dialog ---------------------------------

// A design with a first floor and a program folder of its own, the
// measurement defaults put back afterwards.
class UnitsDialogTest : public UnitsTest {
protected:
    void SetUp() override
    {
        // The base class comes first because it creates the document that the floor is attached
        // to.
        UnitsTest::SetUp();
        floor_ = (FloorLayer*)calloc(1, sizeof(FloorLayer));
        document_->firstLayer = floor_;
        document_->workingFloor = floor_;
        savedDirectory_ = gAppDirectory;
        // The path is a heap copy because TearDown releases gAppDirectory with free, and one test
        // frees it itself. Pointing it at a temporary folder keeps the real preferences out of the
        // tests.
        gAppDirectory = _strdup(dir_.path().c_str());
        // The values are taken in the order in which the members of saved_ are declared; the two
        // lists must be changed together.
        saved_ = { gDefaultToImperial, gForceNewPlanDefaults, gAngleFormatDefault,
                   gImperialFormatDefault, gMetricFormatDefault };
    }
    void TearDown() override
    {
        // The dialog goes first, while the design and the defaults its procedure works on still
        // exist.
        if (dialog_) DestroyWindow(dialog_);
        gDefaultToImperial = saved_.imperial;
        gForceNewPlanDefaults = saved_.force;
        gAngleFormatDefault = saved_.angle;
        gImperialFormatDefault = saved_.imperialFormat;
        gMetricFormatDefault = saved_.metricFormat;
        free(gAppDirectory);
        gAppDirectory = savedDirectory_;
        document_->firstLayer = nullptr;
        free(floor_);
        UnitsTest::TearDown();
    }

    // The full path matters: for a bare file name the Windows profile functions would look in the
    // Windows folder.
    std::string Prefs() const { return dir_.path() + "\\T!PREFS.INI"; }
    int PrefsValue(const char* key) const
    {
        // The answer -99 means that the key is missing. None of the tests writes that number, so
        // it cannot be confused with a stored value.
        return (int)GetPrivateProfileIntA("MeasurementEngine", key, -99, Prefs().c_str());
    }

    // The dialog on a template of our own with the procedure's control ids.
    void OpenDialog()
    {
        // The template is built as 16-bit words in the order Windows expects: the header with
        // style, item count and position, then menu, class, title and font, then one record for
        // each control. A missing or extra word shifts everything behind it.
        std::vector<WORD> t;
        // An even number of words is a multiple of four bytes, the boundary on which each control
        // record must start.
        auto align = [&t]() { if (t.size() % 2) t.push_back(0); };
        auto text = [&t](const char* s) {
            // The character is stored before it is tested, so the terminating zero is written as
            // well. An empty text therefore adds exactly one zero word.
            do t.push_back((WORD)(unsigned char)*s); while (*s++);
        };
        // The low word comes first, as a 32-bit value lies in memory on Windows.
        auto dword = [&t](DWORD v) { t.push_back(LOWORD(v)); t.push_back(HIWORD(v)); };
        // The cls values are the standard window class numbers: 0x80 for a button, 0x82 for static
        // text and 0x85 for a combo box.
        struct Control { WORD id; WORD cls; DWORD style; short y; };
        const DWORD combo = WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
        const DWORD label = WS_CHILD | WS_VISIBLE;
        const DWORD radio = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;
        // WS_GROUP on the fractions button starts a radio group, so fractions and decimals exclude
        // each other and each half of the dialog has a group of its own.
        const Control controls[] = {
            { IDC_UNITS_SYSTEM, 0x85, combo, 0 }, { IDC_UNITS_ANGLE, 0x85, combo, 12 },
            { IDC_UNITS_PRECISION_LABEL, 0x82, label, 24 }, { IDC_UNITS_PRECISION, 0x85, combo, 36 },
            { IDC_UNITS_FEET_LABEL, 0x82, label, 48 }, { IDC_UNITS_FEET, 0x85, combo, 60 },
            { IDC_UNITS_FRACTIONS, 0x80, radio | WS_GROUP, 72 },
            { IDC_UNITS_DECIMALS, 0x80, radio, 84 },
            { IDC_UNITS_DEFAULT_SYSTEM, 0x85, combo, 0 },
            { IDC_UNITS_DEFAULT_ANGLE, 0x85, combo, 12 },
            { IDC_UNITS_DEFAULT_PRECISION_LABEL, 0x82, label, 24 },
            { IDC_UNITS_DEFAULT_PRECISION, 0x85, combo, 36 },
            { IDC_UNITS_DEFAULT_FEET_LABEL, 0x82, label, 48 },
            { IDC_UNITS_DEFAULT_FEET, 0x85, combo, 60 },
            { IDC_UNITS_DEFAULT_FRACTIONS, 0x80, radio | WS_GROUP, 72 },
            { IDC_UNITS_DEFAULT_DECIMALS, 0x80, radio, 84 },
            { IDC_UNITS_FORCE_DEFAULTS, 0x80, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 96 },
            { IDOK, 0x80, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 110 },
            { IDCANCEL, 0x80, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 124 },
        };
        const int count = (int)(sizeof controls / sizeof controls[0]);
        // DS_SETFONT makes the point size and font name after the title compulsory. The dialog
        // itself lacks WS_VISIBLE, so no window appears during the tests.
        dword(DS_SETFONT | WS_POPUP | WS_CAPTION);
        dword(0);
        // Windows reads exactly this many control records, so the count is taken from the table
        // and not typed in.
        t.push_back((WORD)count);
        t.push_back(0); t.push_back(0); t.push_back(300); t.push_back(150);
        // The two zero words stand for no menu and the standard dialog class.
        t.push_back(0); t.push_back(0);
        text("Units");
        t.push_back(8);
        text("MS Shell Dlg");
        for (int i = 0; i < count; i++) {
            const Control& c = controls[i];
            align();
            if (t.size() % 2) t.push_back(0);
            while ((t.size() * 2) % 4) t.push_back(0);
            dword(c.style);
            dword(0);
            // The test relies on the ids of the defaults half forming one unbroken range, with
            // none of the first half inside it. It only decides the column in which a control is
            // placed.
            const bool second = c.id >= IDC_UNITS_DEFAULT_SYSTEM && c.id <= IDC_UNITS_FORCE_DEFAULTS;
            t.push_back(second ? 150 : 5);
            t.push_back((WORD)c.y);
            t.push_back(140);
            // The height of a combo box includes its opened list, so it needs more than the other
            // controls.
            t.push_back(c.cls == 0x85 ? 60 : 10);
            t.push_back(c.id);
            // 0xFFFF announces that the next word is a class number and not the first letter of a
            // class name.
            t.push_back(0xFFFF);
            t.push_back(c.cls);
            text("");
            t.push_back(0);
        }
        template_ = t;
        // The dialog is modeless, so the call returns at once and the tests send it messages
        // directly, without a message loop.
        dialog_ = CreateDialogIndirectParamA(GetModuleHandleA(nullptr),
                                             (LPCDLGTEMPLATEA)template_.data(), nullptr,
                                             MeasurementEngineDlgProc, 0);
        // This ends only OpenDialog, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop
        // as well.
        ASSERT_NE(nullptr, dialog_);
    }

    std::string Item(int id, int index) const
    {
        // The text starts empty, so an index outside the list gives an empty string and a readable
        // failure.
        char text[128] = "";
        SendDlgItemMessageA(dialog_, id, CB_GETLBTEXT, (WPARAM)index, (LPARAM)text);
        return text;
    }
    // The index counts from 0 and is -1 when nothing is selected.
    int Selected(int id) const { return (int)SendDlgItemMessageA(dialog_, id, CB_GETCURSEL, 0, 0); }
    // A choice in a list, as the user makes it.
    void Choose(int id, int index)
    {
        SendDlgItemMessageA(dialog_, id, CB_SETCURSEL, (WPARAM)index, 0);
        // CB_SETCURSEL sends no notification by itself. Without this message the procedure would
        // not learn of the change, and labels, visibility and enabled buttons would keep their old
        // state.
        SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                     (LPARAM)GetDlgItem(dialog_, id));
    }
    bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(dialog_, id)) != 0; }
    bool Visible(int id) const
    {
        // The style bit is read directly because IsWindowVisible also asks about the parent. The
        // dialog is never shown, so it would report every control as hidden.
        return (GetWindowLongA(GetDlgItem(dialog_, id), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    std::string Text(int id) const
    {
        char text[64] = "";
        GetDlgItemTextA(dialog_, id, text, sizeof text);
        return text;
    }

    testing_support::TempDir dir_;
    FloorLayer* floor_ = nullptr;
    char* savedDirectory_ = nullptr;
    struct {
        uint8_t imperial, force;
        int16_t angle, imperialFormat, metricFormat;
    } saved_ = {};
    std::vector<WORD> template_;
    HWND dialog_ = nullptr;
};

TEST_F(UnitsDialogTest, PreferencesKeepOnlyWhatTheDialogCanShow)
{
    // No file: the locale's system, angle format 2 and the starting bits.
    gImperialFormatDefault = 0;
    gMetricFormatDefault = 0;
    char measure[8] = "";
    // Windows reports "1" for the U.S. system of measurement and "0" for metric, so the expected
    // default depends on the machine that runs the test.
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, measure, sizeof measure);
    EXPECT_EQ(1, LoadMeasurementPrefs());
    EXPECT_EQ(strcmp(measure, "1") == 0 ? 1 : 0, gDefaultToImperial);
    EXPECT_EQ(2, gAngleFormatDefault);
    // 0x70 is feet-inches with fractions to 1/16, and 0x01 on the next line is metres.
    EXPECT_EQ(0x70, gImperialFormatDefault);
    EXPECT_EQ(0x01, gMetricFormatDefault);

    struct Case {
        const char* angle;
        const char* imperial;
        const char* metric;
        const char* toImperial;
        int16_t angleRead, imperialRead, metricRead;
        uint8_t toImperialRead;
    };
    // Stray bits are masked off: 511 is 0x1FF and keeps 0x7F, and 12 is 0x0C and keeps 0x04. An
    // angle format outside the list, such as 9 or -1, becomes 2, while 4 is still accepted. Any
    // number but 0 for the system counts as 1.
    const Case cases[] = {
        { "3", "66", "2", "0", 3, 66, 2, 0 },
        { "9", "511", "12", "5", 2, 0x7F, 0x04, 1 },      // out of range, stray bits
        { "-1", "-1", "-1", "1", 2, 0x7F, 0x07, 1 },
        { "4", "x", "", "1", 4, 0, 0x01, 1 },             // a word reads as 0, empty as unset
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // Both words are cleared for each row, so a value left from the row before cannot pass for
        // one that was read.
        gImperialFormatDefault = 0;
        gMetricFormatDefault = 0;
        WritePrivateProfileStringA("MeasurementEngine", "AngleFormat", c.angle, Prefs().c_str());
        WritePrivateProfileStringA("MeasurementEngine", "ImperialFormat", c.imperial,
                                   Prefs().c_str());
        WritePrivateProfileStringA("MeasurementEngine", "MetricFormat", c.metric, Prefs().c_str());
        WritePrivateProfileStringA("MeasurementEngine", "DefaultToImperial", c.toImperial,
                                   Prefs().c_str());
        // Loading returns the metric format word it settled on, not a success flag; saving,
        // further down, returns 1 for success and 0 for failure.
        EXPECT_EQ(c.metricRead, LoadMeasurementPrefs());
        EXPECT_EQ(c.angleRead, gAngleFormatDefault);
        EXPECT_EQ(c.imperialRead, gImperialFormatDefault);
        EXPECT_EQ(c.metricRead, gMetricFormatDefault);
        EXPECT_EQ(c.toImperialRead, gDefaultToImperial);
    }

    // These values differ from those in the last row of the table, so the file can only hold them
    // if the save wrote every key.
    gDefaultToImperial = 0;
    gForceNewPlanDefaults = 1;
    gAngleFormatDefault = 3;
    gImperialFormatDefault = 0x24;
    gMetricFormatDefault = 2;
    EXPECT_EQ(1, SaveMeasurementPrefs());
    EXPECT_EQ(0, PrefsValue("DefaultToImperial"));
    EXPECT_EQ(1, PrefsValue("ForceNewPlanDefaults"));
    EXPECT_EQ(3, PrefsValue("AngleFormat"));
    EXPECT_EQ(0x24, PrefsValue("ImperialFormat"));
    EXPECT_EQ(2, PrefsValue("MetricFormat"));

    // New designs take the defaults.
    DesignSettings* fresh = NewDesignSettings();
    ASSERT_NE(nullptr, fresh);
    // With the imperial default off a new design gets system 4, metric; with it on, as tested
    // below, it gets 3.
    EXPECT_EQ(4, fresh->unitSystem);
    EXPECT_EQ(0x24, fresh->imperialFormat);
    EXPECT_EQ(2, fresh->metricFormat);
    EXPECT_EQ(2, fresh->angleFormat);
    free(fresh);
    gDefaultToImperial = 1;
    fresh = NewDesignSettings();
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ(3, fresh->unitSystem);
    free(fresh);

    free(gAppDirectory);
    // Without a program folder there is nowhere to write, and the save reports 0. TearDown may
    // free the null pointer without harm.
    gAppDirectory = nullptr;
    EXPECT_EQ(0, SaveMeasurementPrefs());
}

TEST_F(UnitsDialogTest, ListsFollowTheLocaleDecimalSeparator)
{
    DecimalSeparator comma(",");
    ASSERT_TRUE(comma.ok());
    // The design is metric while the defaults are English, which shows that the two halves of the
    // dialog are filled independently.
    settings_->unitSystem = 4;
    // The position in the metric list is the position of the set bit: 0x01 is entry 0, 0x02 is
    // entry 1 and 0x04 is entry 2.
    settings_->metricFormat = 0x02;
    settings_->angleFormat = 2;
    gDefaultToImperial = 1;
    // The English list works the same way from 0x01 for whole inches up, so 0x08 selects entry 3,
    // the eighths.
    gImperialFormatDefault = 0x08;
    ASSERT_NO_FATAL_FAILURE(OpenDialog());
    EXPECT_EQ("#,##\xB0", Item(IDC_UNITS_ANGLE, 2));
    EXPECT_EQ("#\xB0", Item(IDC_UNITS_ANGLE, 0));
    EXPECT_EQ(2, Selected(IDC_UNITS_ANGLE));
    EXPECT_EQ("#,## cm", Item(IDC_UNITS_PRECISION, 1));
    EXPECT_EQ("#,#### m", Item(IDC_UNITS_PRECISION, 0));
    EXPECT_EQ(1, Selected(IDC_UNITS_PRECISION));
    EXPECT_EQ("Readout Format:", Text(IDC_UNITS_PRECISION_LABEL));
    EXPECT_FALSE(Visible(IDC_UNITS_FEET));
    // The defaults show English.
    EXPECT_EQ("Precision:", Text(IDC_UNITS_DEFAULT_PRECISION_LABEL));
    EXPECT_EQ("Eighth Inches (1/8\")", Item(IDC_UNITS_DEFAULT_PRECISION, 3));
    EXPECT_EQ(3, Selected(IDC_UNITS_DEFAULT_PRECISION));
    EXPECT_TRUE(Visible(IDC_UNITS_DEFAULT_FEET));
}

TEST_F(UnitsDialogTest, SwitchingSystemsKeepsEachSystemsChoicesAndOkStoresThem)
{
    DecimalSeparator point(".");
    settings_->unitSystem = 3;
    // The word splits over three controls: 0x04 selects entry 2 of the precision list, 0x20 entry
    // 0 of the feet list, and 0x40 checks the fractions button.
    settings_->imperialFormat = 0x20 | 0x40 | 0x04;   // feet-inches, fractions, quarters
    settings_->metricFormat = 0x04;
    settings_->angleFormat = 1;
    gDefaultToImperial = 0;
    gMetricFormatDefault = 0x01;
    gImperialFormatDefault = 0x02;
    gForceNewPlanDefaults = 0;
    ASSERT_NO_FATAL_FAILURE(OpenDialog());
    EXPECT_EQ("#.#\xB0", Item(IDC_UNITS_ANGLE, 1));
    EXPECT_EQ(2, Selected(IDC_UNITS_PRECISION));
    EXPECT_EQ(0, Selected(IDC_UNITS_FEET));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog_, IDC_UNITS_FRACTIONS));
    EXPECT_TRUE(Enabled(IDC_UNITS_FRACTIONS));

    // Eighths and decimals, then metric and back: the English choices stay.
    Choose(IDC_UNITS_PRECISION, 3);
    // CheckRadioButton sets the buttons without sending a click, so the procedure has to read
    // their state itself when the system changes.
    CheckRadioButton(dialog_, IDC_UNITS_FRACTIONS, IDC_UNITS_DECIMALS, IDC_UNITS_DECIMALS);
    Choose(IDC_UNITS_SYSTEM, 1);
    EXPECT_EQ("Readout Format:", Text(IDC_UNITS_PRECISION_LABEL));
    EXPECT_EQ(2, Selected(IDC_UNITS_PRECISION));   // millimetres from the design
    EXPECT_FALSE(Visible(IDC_UNITS_FRACTIONS));
    // This picks centimetres, a choice that differs from the design's word. It can only come back
    // further down if the dialog remembers it across the switch.
    Choose(IDC_UNITS_PRECISION, 1);
    Choose(IDC_UNITS_SYSTEM, 0);
    EXPECT_EQ(3, Selected(IDC_UNITS_PRECISION));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog_, IDC_UNITS_DECIMALS));
    EXPECT_TRUE(Visible(IDC_UNITS_FRACTIONS));
    Choose(IDC_UNITS_SYSTEM, 1);
    EXPECT_EQ(1, Selected(IDC_UNITS_PRECISION));   // the metric choice stayed too
    Choose(IDC_UNITS_SYSTEM, 0);

    // Whole inches: the buttons are disabled and the word has no fractions.
    CheckRadioButton(dialog_, IDC_UNITS_FRACTIONS, IDC_UNITS_DECIMALS, IDC_UNITS_FRACTIONS);
    Choose(IDC_UNITS_PRECISION, 0);
    EXPECT_FALSE(Enabled(IDC_UNITS_FRACTIONS));
    EXPECT_FALSE(Enabled(IDC_UNITS_DECIMALS));
    Choose(IDC_UNITS_PRECISION, 4);
    EXPECT_TRUE(Enabled(IDC_UNITS_FRACTIONS));
    // The list ends on whole inches, after a visit to the sixteenths that showed the buttons
    // becoming usable again.
    Choose(IDC_UNITS_PRECISION, 0);

    // The defaults: metric centimetres become English sixteenths in inches.
    EXPECT_EQ(0, Selected(IDC_UNITS_DEFAULT_PRECISION));
    Choose(IDC_UNITS_DEFAULT_SYSTEM, 0);
    EXPECT_EQ(1, Selected(IDC_UNITS_DEFAULT_PRECISION));   // the kept imperial word
    Choose(IDC_UNITS_DEFAULT_PRECISION, 4);
    // The feet choice is set without a notification, so OK must read this list when it stores the
    // word and cannot rely on having seen the change.
    SendDlgItemMessageA(dialog_, IDC_UNITS_DEFAULT_FEET, CB_SETCURSEL, 1, 0);
    Choose(IDC_UNITS_DEFAULT_ANGLE, 4);
    Choose(IDC_UNITS_ANGLE, 3);
    CheckDlgButton(dialog_, IDC_UNITS_FORCE_DEFAULTS, BST_CHECKED);

    // A high word of 0 in wParam is what a click on the button sends.
    SendMessageA(dialog_, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(3, settings_->unitSystem);
    // Whole inches with feet give 0x21. The bit 0x40 is missing although the fractions button is
    // checked, because whole inches have no fraction to write.
    EXPECT_EQ(0x01 | 0x20, settings_->imperialFormat);
    // Only the word of the system shown is stored. The metric list was left on centimetres, which
    // would be 0x02, but the design keeps 0x04.
    EXPECT_EQ(0x04, settings_->metricFormat);
    EXPECT_EQ(3, settings_->angleFormat);
    EXPECT_EQ(1, gDefaultToImperial);
    // Sixteenths give 0x10. The second feet entry leaves out 0x20, and the kept word 0x02 had no
    // fraction bit, so 0x40 stays out as well.
    EXPECT_EQ(0x10, gImperialFormatDefault);
    EXPECT_EQ(4, gAngleFormatDefault);
    EXPECT_EQ(1, gForceNewPlanDefaults);
    // The file is checked as well as the globals, because OK must both set the defaults and save
    // them for the next run.
    EXPECT_EQ(1, PrefsValue("DefaultToImperial"));
    EXPECT_EQ(gImperialFormatDefault, PrefsValue("ImperialFormat"));
    EXPECT_EQ(4, PrefsValue("AngleFormat"));
    EXPECT_EQ(1, PrefsValue("ForceNewPlanDefaults"));
}

TEST_F(UnitsDialogTest, MetricChoiceAndCancel)
{
    settings_->unitSystem = 3;
    settings_->metricFormat = 0x01;
    ASSERT_NO_FATAL_FAILURE(OpenDialog());
    Choose(IDC_UNITS_SYSTEM, 1);
    Choose(IDC_UNITS_PRECISION, 2);
    SendMessageA(dialog_, WM_COMMAND, IDCANCEL, 0);
    // Cancel leaves the design in English units although the list was switched, and -99 on the
    // next line shows that no preferences were written either.
    EXPECT_EQ(3, settings_->unitSystem);
    EXPECT_EQ(-99, PrefsValue("AngleFormat"));
    // OpenDialog below overwrites dialog_, and TearDown destroys only the last window, so the
    // first one has to go here.
    DestroyWindow(dialog_);

    ASSERT_NO_FATAL_FAILURE(OpenDialog());
    Choose(IDC_UNITS_SYSTEM, 1);
    Choose(IDC_UNITS_PRECISION, 2);
    SendMessageA(dialog_, WM_COMMAND, IDOK, 0);
    // The same choices now end with OK: system 4 and entry 2 of the metric list, which is 0x04 in
    // place of the earlier 0x01.
    EXPECT_EQ(4, settings_->unitSystem);
    EXPECT_EQ(0x04, settings_->metricFormat);
}

}  // namespace
