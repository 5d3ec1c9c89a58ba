// Measurement units and length texts: lengths (inches), angles (degrees) and
// roof pitches (rise per 12) turned into the English or metric texts of the
// current design, the fixed factors between inches and the other units, and
// the rounding of lengths to the design's imperial precision.
#include "model/model.h"
#include "ui/ui.h"

#include <windows.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <cmath>

namespace {

// Turns stored inches, degrees and roof pitches into display texts, and rounds, clamps and
// converts the numbers themselves. FormatLength, FormatAngle and FormatPitch read the current
// design's settings; the two with English and metric forms choose by unitSystem and pass a small
// format code to a formatter that needs no design. English fractions share one chain: split off
// the whole part, round the rest to a step, reduce it, and carry a full step into the whole. Texts
// are built with '.' and only then given the locale's comma. The conversion and by-precision
// functions at the end take their unit or settings as parameters.
const short kUnitSystemEnglish = 3;
const short kUnitSystemMetric = 4;

// Bits of DesignSettings::imperialFormat and ::metricFormat.
const int kImperialWholeInch = 0x01;
// The precision bits are tested from coarse to fine, so when several are set the coarsest wins.
// With 0x02 and 0x08 both set, lengths round to halves.
const int kImperialHalves = 0x02;
const int kImperialQuarters = 0x04;
const int kImperialEighths = 0x08;
// Feet and fractions are independent of the precision bits: the first splits off whole feet, the
// second prints the rest as 1/4 instead of 0.25.
const int kImperialFeet = 0x20;
const int kImperialFractions = 0x40;
const int kMetricMetres = 0x01;
const int kMetricCentimetres = 0x02;

const unsigned char kDegreeSign = 0xBA;

// Lengths and pitches beyond this many inches (only damaged files hold them)
// are shown as this many, so that every whole part fits a 32-bit integer with
// room for a carry.
const double kLargestShownValue = 2.0e9;

// Gives NULL both without a design and for a design without settings, so one test in the caller
// covers both cases.
const DesignSettings* CurrentSettings(void)
{
    if (!gCurrentDesign) return NULL;
    return gCurrentDesign->settings;
}

// Nearest whole number, an exact half going away from zero.
double RoundHalfAway(double value)
{
    return round(value);
}

// Has to run before a double is cast to an integer, because a cast of an out-of-range value is
// undefined in C++. The limit lies below 2147483647, so adding 1 for a carry still fits.
double ClampShown(double value)
{
    // Only not-a-number differs from itself. It would pass both comparisons below unchanged, so it
    // is turned into 0 first.
    if (value != value) return 0.0;  // not a number
    if (value > kLargestShownValue) return kLargestShownValue;
    if (value < -kLargestShownValue) return -kLargestShownValue;
    return value;
}

// The cast cuts toward zero, so callers that want the nearest number round before they call.
int ToInt(double value)
{
    return (int)ClampShown(value);
}

// Prints value with the given number of decimals ("%.Nf"), an exact half in
// the last place going away from zero like the whole-number rounding. The
// C library rounds such halves to even, so they are resolved here: a double
// ends exactly on a half in place N when value * 2^(N+1) is an odd integer.
void PrintFixed(char* text, size_t size, double value, int decimals)
{
    static const double kPowersOfTen[] = { 1.0, 10.0, 100.0, 1000.0, 10000.0 };
    // Within these bounds the scaled value below stays exact in a double. Anything outside them is
    // left to snprintf's own rounding.
    if (decimals >= 0 && decimals <= 4 && fabs(value) < 1.0e9) {
        double twice = ldexp(value, decimals + 1);
        // An odd count of half units means an exact tie. For 0.125 with 2 decimals, 0.125 * 8 = 1
        // is odd, so 12.5 hundredths become 13 and the text is 0.13, where ties-to-even would
        // print 0.12.
        if (twice == floor(twice) && fmod(fabs(twice), 2.0) == 1.0) {
            double scaled = fabs(value) * kPowersOfTen[decimals];  // exact: odd multiple of 1/2
            double units = floor(scaled) + 1.0;
            // The work above is done on the magnitude, so the sign is put back here and -0.125
            // becomes -0.13.
            value = copysign(units / kPowersOfTen[decimals], value);
        }
    }
    snprintf(text, size, "%.*f", decimals, value);
}

// Appends suffix, cut to what the buffer holds.
void AppendText(char* text, size_t size, const char* suffix)
{
    size_t used = strlen(text);
    // At least one byte besides the terminator must be free; otherwise the text stays as it is.
    // The test also keeps size - used from wrapping below.
    if (!suffix || used + 1 >= size) return;
    snprintf(text + used, size - used, "%s", suffix);
}

// Counts how many steps the fraction holds and lets ReduceFraction tidy the result: 0.7 in eighths
// is 5.6 steps, rounded to 6/8, reduced to 3/4. The step must equal 1 / stepDenominator, and the
// caller must set whole beforehand, since it is only ever increased here.
void RoundFraction(double fraction, double step, int stepDenominator,
                   int* whole, int* numerator, int* denominator)
{
    if (!whole || !numerator || !denominator) return;
    *denominator = stepDenominator;
    *numerator = ToInt(RoundHalfAway(fraction / step));
    // A fraction close to 1 rounds to a full step count, such as 0.97 to 8/8. This call turns that
    // into one more whole and a numerator of 0.
    ReduceFraction(stepDenominator, whole, numerator, denominator);
}

// Rounds a fraction by precision index 0 halves, 1 quarters, 2 eighths,
// 3 sixteenths.
void RoundByPrecision(int precision, double fraction, int* whole, int* numerator, int* denominator)
{
    // Any index outside 0 to 2 falls to sixteenths, the finest step.
    switch (precision) {
    case 0: RoundToHalves(fraction, whole, numerator, denominator); break;
    case 1: RoundToQuarters(fraction, whole, numerator, denominator); break;
    case 2: RoundToEighths(fraction, whole, numerator, denominator); break;
    default: RoundToSixteenths(fraction, whole, numerator, denominator); break;
    }
}

// Precision index of the first precision bit set in an imperial format word
// (whole inches not included); none set means sixteenths.
int PrecisionOfFormat(int format)
{
    if (format & kImperialHalves) return 0;
    if (format & kImperialQuarters) return 1;
    if (format & kImperialEighths) return 2;
    return 3;
}

// Splits a non-negative value into its whole part and fraction and rounds the
// fraction by precision.
void SplitAndRound(double value, int precision, int* whole, int* numerator, int* denominator)
{
    // Clamping first keeps the cast of the whole part in range, even when the rounding adds one
    // more.
    value = ClampShown(value);
    double wholePart = 0.0;
    double fraction = modf(value, &wholePart);
    *whole = (int)wholePart;
    *numerator = 0;
    *denominator = 1;
    // The whole part must be stored before this call, because a carry adds to it: 5.97 in eighths
    // starts as 5 and 0.97 and ends as 6 with numerator 0.
    RoundByPrecision(precision, fraction, whole, numerator, denominator);
}

}  // namespace

// Changes every '.' in the text, not just the first, so it belongs on finished number texts.
// Whatever the locale's separator is, if it does not start with '.' a comma is written.
void ApplyDecimalPointRule(char* text)
{
    if (!text) return;
    // Preset to a point, so that if the locale call fails and writes nothing the text keeps its
    // points.
    char separator[10] = ".";
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator);
    if (separator[0] == '.') return;
    for (char* c = text; *c; ++c) {
        if (*c == '.') *c = ',';
    }
}

// ---- format codes ----------------------------------------------------------

LengthFormatCode GetLengthFormatCode(void)
{
    // The codes form blocks, each counting from halves to sixteenths: 1 to 4 feet with fractions,
    // 6 to 9 inches with fractions, 10 to 13 feet with decimals, 14 to 17 decimal inches. Codes 0
    // and 5 are whole inches with and without feet. Without settings the finest decimal inches are
    // used.
    const DesignSettings* settings = CurrentSettings();
    if (!settings) return 17;
    int format = settings->imperialFormat;
    bool feet = (format & kImperialFeet) != 0;
    bool fractions = (format & kImperialFractions) != 0;
    // Whole inches leave nothing to show as a fraction or decimal, so the fractions bit is ignored
    // here.
    if (format & kImperialWholeInch) return feet ? 0 : 5;
    int precision = PrecisionOfFormat(format);
    // Feet, fractions and quarters give 1 + 1 = 2; the same without feet gives 6 + 1 = 7. The
    // formatters undo this sum, so the block starts must stay the same in both places.
    if (fractions) return (LengthFormatCode)((feet ? 1 : 6) + precision);
    return (LengthFormatCode)((feet ? 10 : 14) + precision);
}

// Yields 0 for metres, 1 for centimetres and 2 for millimetres. Metres win over centimetres if
// both bits are set, and millimetres are the fallback for neither bit or no settings.
MetricUnitCode GetMetricUnitCode(void)
{
    const DesignSettings* settings = CurrentSettings();
    if (!settings) return 2;
    int format = settings->metricFormat;
    if (format & kMetricMetres) return 0;
    if (format & kMetricCentimetres) return 1;
    return 2;
}

// ---- fractions of an inch ----------------------------------------------------

void ReduceFraction(int stepDenominator, int* whole, int* numerator, int* denominator)
{
    if (!whole || !numerator || !denominator) return;
    // A zero numerator keeps its unreduced denominator, so callers test the numerator to learn
    // whether there is a fraction to print.
    if (*numerator <= 0) return;
    // A full count is a whole inch: 16/16 becomes numerator 0 and one more whole.
    if (*numerator == stepDenominator) {
        *numerator = 0;
        *whole += 1;
        return;
    }
    // Halving is enough because the denominators used here are powers of two: 4/16 goes to 2/8 and
    // then 1/4.
    while (*numerator % 2 == 0 && *denominator % 2 == 0 && *denominator != 0) {
        *numerator /= 2;
        *denominator /= 2;
    }
}

// In each of these four wrappers the step and the denominator describe the same fraction and must
// be changed together.
void RoundToHalves(double fraction, int* whole, int* numerator, int* denominator)
{
    RoundFraction(fraction, 0.5, 2, whole, numerator, denominator);
}

void RoundToQuarters(double fraction, int* whole, int* numerator, int* denominator)
{
    RoundFraction(fraction, 0.25, 4, whole, numerator, denominator);
}

void RoundToEighths(double fraction, int* whole, int* numerator, int* denominator)
{
    RoundFraction(fraction, 0.125, 8, whole, numerator, denominator);
}

// For example, 0.4 is 6.4 sixteenths, which rounds to 6/16 and reduces to 3/8.
void RoundToSixteenths(double fraction, int* whole, int* numerator, int* denominator)
{
    RoundFraction(fraction, 0.0625, 16, whole, numerator, denominator);
}

// Accepts just the denominators that the rounding can leave. Each of these fractions is exact in
// binary, so 5/16 prints as 0.3125 without stray digits; any other denominator, zero included,
// gives 0.
float FractionToFloat(int numerator, int denominator)
{
    switch (denominator) {
    case 1: case 2: case 4: case 8: case 16:
        return (float)numerator / (float)denominator;
    default:
        return 0.0f;
    }
}

// ---- English and metric length texts ------------------------------------------

void FormatFeetInches(float inches, char* text, LengthFormatCode code, size_t size)
{
    if (!text || size == 0) return;
    text[0] = 0;
    double v = inches;
    // The sign is held apart so that rounding works on the magnitude and -5.5 rounds like 5.5. It
    // is later applied to the first number printed, so -30.25 in quarters reads -2'-6 1/4".
    long s = 1;
    if (v < 0) {
        s = -1;
        v = -v;
    }
    v = ClampShown(v);

    if (code == 0) {
        // The half inch is added before the feet are split off, so a carry reaches the feet: 23.6
        // becomes 24.1 and prints as 2'-0" rather than 1'-12".
        float g = (float)(v + 0.5);
        long feet = (long)(g / 12.0);
        long whole = (long)(g - 12.0 * feet);
        if (feet != 0) snprintf(text, size, "%ld'-%ld\"", s * feet, whole);
        else snprintf(text, size, "%ld\"", s * whole);
        return;
    }
    if (code == 5) {
        long whole = (long)(v + 0.5);
        snprintf(text, size, "%ld\"", s * whole);
        return;
    }

    int whole = 0, numerator = 0, denominator = 1;
    if ((code >= 1 && code <= 4) || (code >= 10 && code <= 13)) {
        long feet = (long)(v / 12.0);
        double rest = v - 12.0 * (double)feet;
        // Both feet blocks map to the same precision index: code 2 and code 11 each give 1,
        // quarters.
        SplitAndRound(rest, code <= 4 ? code - 1 : code - 10, &whole, &numerator, &denominator);
        // The rest is below 12 before rounding but can reach 12 after it. 23.99 in quarters splits
        // into 1 foot and 11.99, which rounds to 12, so it becomes 2 feet and 0 inches.
        if (whole >= 12) {
            whole -= 12;
            feet += 1;
        }
        if (code <= 4) {
            // Leading zero parts are dropped, so half an inch prints as 1/2" and not as 0'-0 1/2".
            // The minus sign moves along to whichever part comes first.
            if (numerator != 0) {
                if (feet != 0)
                    snprintf(text, size, "%ld'-%ld %ld/%ld\"", s * feet, (long)whole,
                             (long)numerator, (long)denominator);
                else if (whole != 0)
                    snprintf(text, size, "%ld %ld/%ld\"", s * whole, (long)numerator,
                             (long)denominator);
                else
                    snprintf(text, size, "%ld/%ld\"", s * numerator, (long)denominator);
            } else {
                if (feet != 0) snprintf(text, size, "%ld'-%ld\"", s * feet, (long)whole);
                else snprintf(text, size, "%ld\"", s * whole);
            }
        } else {
            // The value is a whole number plus an exact binary fraction, so %.20g prints it in
            // full and adds no trailing zeros: 6.25 and not 6.2500.
            double decimalInches = whole + (double)FractionToFloat(numerator, denominator);
            if (feet != 0) snprintf(text, size, "%ld'-%.20g\"", s * feet, decimalInches);
            else snprintf(text, size, "%.20g\"", s * decimalInches);
        }
        return;
    }
    // The same rounding as above without the feet, so 30.25 with code 7 prints as 30 1/4".
    if (code >= 6 && code <= 9) {
        SplitAndRound(v, code - 6, &whole, &numerator, &denominator);
        if (numerator == 0)
            snprintf(text, size, "%ld\"", s * whole);
        else if (whole != 0)
            snprintf(text, size, "%ld %ld/%ld\"", s * whole, (long)numerator, (long)denominator);
        else
            snprintf(text, size, "%ld/%ld\"", s * numerator, (long)denominator);
        return;
    }
    // Decimal inches: codes 14..17 (any other code as 17).
    int precision = (code >= 14 && code <= 16) ? code - 14 : 3;
    SplitAndRound(v, precision, &whole, &numerator, &denominator);
    // The denominator has been set by the rounding to a value from 2 to 16 and cannot be zero.
    // Code 15 turns 5.7 into 5 and 3/4, printed as 5.75".
    double decimalInches = whole + (double)numerator / (double)denominator;
    snprintf(text, size, "%.20g\"", s * decimalInches);
}

void FormatMetricLength(float inches, char* text, MetricUnitCode unit, size_t size)
{
    if (!text || size == 0) return;
    text[0] = 0;
    const char* suffix;
    if (unit == 0) {
        PrintFixed(text, size, inches / 39.37f, 4);
        suffix = " m";
    } else if (unit == 1) {
        PrintFixed(text, size, inches / 0.3937f, 2);
        suffix = " cm";
    } else {
        PrintFixed(text, size, inches / 0.03937f, 1);
        suffix = " mm";
    }
    // Must come before the suffix is added, since trimming starts at the last character and would
    // stop at once on the m of the unit.
    TrimTrailingZeros(text);
    AppendText(text, size, TranslateText(suffix));
}

// Any unitSystem other than English is shown as metric. Without settings the text is not touched,
// not even emptied.
void FormatLength(float inches, char* text, size_t size)
{
    if (!text || size == 0) return;
    const DesignSettings* settings = CurrentSettings();
    if (!settings) return;
    if (settings->unitSystem == kUnitSystemEnglish)
        FormatFeetInches(inches, text, GetLengthFormatCode(), size);
    else
        FormatMetricLength(inches, text, GetMetricUnitCode(), size);
    // Last on purpose: TrimTrailingZeros looks for '.', and would leave the zeros in place once
    // the point had become a comma.
    ApplyDecimalPointRule(text);
}

void TrimTrailingZeros(char* text)
{
    if (!text) return;
    size_t length = strlen(text);
    // Without a point the zeros are part of the number, and 100 would shrink to 1.
    if (length < 2 || !strchr(text, '.')) return;
    // Stops at index 1, so the first character always stays and the unsigned index cannot wrap
    // below zero. "12.50" becomes "12.5", and "3.00" loses its point too and becomes "3".
    for (size_t i = length - 1; i >= 1; --i) {
        if (text[i] == '0') {
            text[i] = 0;
        } else {
            if (text[i] == '.') text[i] = 0;
            break;
        }
    }
}

// ---- angles and pitches --------------------------------------------------------

void FormatAngle(float degrees, char* text, size_t size)
{
    if (!text || size == 0) return;
    const DesignSettings* settings = CurrentSettings();
    if (!settings) return;
    // The format word is itself the number of decimals, from 0 to 3; any other value means 4.
    int decimals = settings->angleFormat;
    if (decimals < 0 || decimals > 3) decimals = 4;
    PrintFixed(text, size, degrees, decimals);
    TrimTrailingZeros(text);
    // Appended after trimming, because the trimming needs the digits at the end of the text. With
    // 2 decimals, 30.5 first reads 30.50 and then 30.5 with the sign.
    const char sign[2] = { (char)kDegreeSign, 0 };
    AppendText(text, size, sign);
    ApplyDecimalPointRule(text);
}

// Uses the length codes but prints neither an inch mark nor feet, so a code with feet gives the
// same text as its inch partner: 6.5 prints as 6 1/2 for both code 2 and code 7.
void FormatPitchImperial(float rise, char* text, LengthFormatCode code, size_t size)
{
    if (!text || size == 0) return;
    text[0] = 0;
    double r = ClampShown(rise);
    if (code == 0 || code == 5) {
        snprintf(text, size, "%ld", (long)(r + 0.5));
        return;
    }
    int precision;
    if (code >= 1 && code <= 4) precision = code - 1;
    else if (code >= 6 && code <= 9) precision = code - 6;
    else if (code >= 10 && code <= 13) precision = code - 10;
    else if (code >= 14 && code <= 16) precision = code - 14;
    else precision = 3;

    double wholePart = 0.0;
    double fraction = modf(r, &wholePart);
    int whole = (int)wholePart, numerator = 0, denominator = 1;
    RoundByPrecision(precision, fraction, &whole, &numerator, &denominator);
    // Codes 0 and 5 have already returned, so 1 to 9 here are just the fraction codes. The decimal
    // codes fall through to the last line.
    if (code >= 1 && code <= 9) {
        if (numerator == 0) snprintf(text, size, "%ld", (long)whole);
        else if (whole != 0)
            snprintf(text, size, "%ld %ld/%ld", (long)whole, (long)numerator, (long)denominator);
        else snprintf(text, size, "%ld/%ld", (long)numerator, (long)denominator);
        return;
    }
    snprintf(text, size, "%.20g", whole + (double)numerator / (double)denominator);
}

void FormatPitchMetric(float rise, char* text, size_t size)
{
    if (!text || size == 0) return;
    text[0] = 0;
    // Converts a rise per 12 inches into a rise per 10 units of run. The rise becomes centimetres
    // and is scaled from 30.48006, the centimetres in 12 inches, to 10; a rise of 6 gives 5 and a
    // rise of 4 gives 3.33.
    float perTen = (rise / 0.3937f) * (10.0f / 30.48006f);
    PrintFixed(text, size, perTen, 2);
    TrimTrailingZeros(text);
}

void FormatPitch(float rise, char* text, size_t size)
{
    if (!text || size == 0) return;
    const DesignSettings* settings = CurrentSettings();
    if (!settings) return;
    if (settings->unitSystem == kUnitSystemEnglish)
        FormatPitchImperial(rise, text, GetLengthFormatCode(), size);
    else
        FormatPitchMetric(rise, text, size);
    ApplyDecimalPointRule(text);
}

// ---- rounding and clamping to the imperial precision ------------------------------

void RoundToLengthPrecision(float* value)
{
    if (!value) return;
    const DesignSettings* settings = CurrentSettings();
    if (!settings) return;
    double v = *value;
    // Floats this large (and infinities and not-a-number) hold no fraction
    // of an inch: nothing to round.
    if (!(fabs(v) < 8388608.0)) return;
    // Rounding the magnitude and restoring the sign afterwards keeps it symmetric: with quarters,
    // 10.3 becomes 10.25 and -10.3 becomes -10.25.
    bool negative = v < 0;
    double magnitude = fabs(v);
    // The imperial word is used whatever the unit system is, so callers with metric designs must
    // decide for themselves whether to call.
    int format = settings->imperialFormat;
    if (format & kImperialWholeInch) {
        magnitude = RoundHalfAway(magnitude);
    } else {
        int whole = 0, numerator = 0, denominator = 1;
        SplitAndRound(magnitude, PrecisionOfFormat(format), &whole, &numerator, &denominator);
        magnitude = whole + (double)numerator / (double)denominator;
    }
    *value = (float)(negative ? -magnitude : magnitude);
}

float AngleToPitch(float degrees)
{
    const DesignSettings* settings = CurrentSettings();
    if (!settings) return 0.0f;
    // Written as a negated range so that not-a-number also gives 0. The upper limit matches a
    // pitch of about 1000, the largest that PitchToAngle accepts.
    if (!(degrees >= 0.0f && degrees <= 89.3125f)) return 0.0f;
    float pitch = (float)(tan(degrees * 0.017453292) * 12.0);
    // Pitches are rounded only in English designs. 30 degrees give 6.928, which becomes 7 in
    // quarters and 6.9375 in sixteenths.
    if (settings->unitSystem == kUnitSystemEnglish) RoundToLengthPrecision(&pitch);
    return pitch;
}

// The inverse of the tangent above, without rounding and without needing a design: a rise of 12
// gives 45 degrees. A negative rise, one above 1000 or not-a-number gives 0.
float PitchToAngle(float rise)
{
    if (!(rise >= 0.0f && rise <= 1000.0f)) return 0.0f;
    return (float)(atan(rise / 12.0) * 57.29578);
}

void ClampToPrecisionRange(float* value, float minimum, float maximum)
{
    if (!value) return;
    // An empty range or a maximum below 1 leaves the value alone. With whole inches, a maximum of
    // 0.6 would otherwise round down to 0.
    if (minimum >= maximum || maximum < 1.0f) return;
    const DesignSettings* settings = CurrentSettings();
    if (!settings) return;
    if (settings->unitSystem == kUnitSystemEnglish) {
        int format = settings->imperialFormat;
        double step;
        if (format & kImperialWholeInch) step = 1.0;
        else if (format & kImperialHalves) step = 0.5;
        else if (format & kImperialQuarters) step = 0.25;
        else if (format & kImperialEighths) step = 0.125;
        else step = 0.0625;
        // The minimum is rounded up and the maximum down to the design's step. With quarters, a
        // minimum of 0.3 gives 0.5 and a maximum of 10.3 gives 10.25. A value already inside the
        // range is not rounded.
        if (*value < minimum) *value = (float)(ceil(minimum / step) * step);
        else if (*value > maximum) *value = (float)(floor(maximum / step) * step);
    } else {
        if (*value < minimum) *value = minimum;
        else if (*value > maximum) *value = maximum;
    }
}

// ---- unit factors --------------------------------------------------------------

float MillimetresToInches(float value) { return (float)(value * 0.03937); }
// All metric factors rest on 39.37 inches to the metre, as the metric texts do. Each pair
// multiplies and divides by the same constant, so a change to one must be made to the other.
float InchesToMillimetres(float value) { return (float)(value / 0.03937); }
float CentimetresToInches(float value) { return (float)(value * 0.3937); }
float InchesToCentimetres(float value) { return (float)(value / 0.3937); }
float DecimetresToInches(float value) { return (float)(value * 3.937); }
float InchesToDecimetres(float value) { return (float)(value / 3.937); }
float MetresToInches(float value) { return (float)(value * 39.37); }
float InchesToMetres(float value) { return (float)(value / 39.37); }
float FeetToInches(float value) { return (float)(value * 12.0); }
float InchesToFeet(float value) { return (float)(value / 12.0); }
float YardsToInches(float value) { return (float)(value * 36.0); }
float InchesToYards(float value) { return (float)(value / 36.0); }
// 5280 feet of 12 inches each.
float MilesToInches(float value) { return (float)(value * 63360.0); }
float InchesToMiles(float value) { return (float)(value / 63360.0); }
float InchesToPoints(float value) { return (float)(value * 72.0); }

// The unit numbers are those of lengthUnitKind. Any number outside 2 to 8 means the value is
// already in inches.
float UnitToInches(float value, int16_t unit)
{
    switch (unit) {
    case 2: return FeetToInches(value);
    case 3: return YardsToInches(value);
    case 4: return MilesToInches(value);
    case 5: return MillimetresToInches(value);
    case 6: return CentimetresToInches(value);
    case 7: return DecimetresToInches(value);
    case 8: return MetresToInches(value);
    default: return value;
    }
}

float DisplayToInches(float value, const DesignSettings* settings)
{
    if (!settings) return value;
    return UnitToInches(value, settings->lengthUnitKind);
}

// Reverses DisplayToInches and must list the same unit numbers, or a value would change on its way
// to the display and back.
float InchesToDisplay(float inches, const DesignSettings* settings)
{
    if (!settings) return inches;
    switch (settings->lengthUnitKind) {
    case 2: return InchesToFeet(inches);
    case 3: return InchesToYards(inches);
    case 4: return InchesToMiles(inches);
    case 5: return InchesToMillimetres(inches);
    case 6: return InchesToCentimetres(inches);
    case 7: return InchesToDecimetres(inches);
    case 8: return InchesToMetres(inches);
    default: return inches;
    }
}

void FormatFeetAndInchesByPrecision(float inches, char* text, size_t size)
{
    const double feetValue = inches / 12.0;
    long feet = (long)feetValue;
    long wholeInches = (long)((feetValue - feet) * 12.0 + 0.5);
    // Rounding can fill the foot: 23.7 inches are 1 foot and 11.7, which rounds to 12 and is shown
    // as 2'-0".
    if (wholeInches == 12) {
        wholeInches = 0;
        feet++;
    }
    if (feet != 0) snprintf(text, size, "%ld'-%ld\"", feet, wholeInches);
    else snprintf(text, size, "%ld\"", wholeInches);
}

void FormatLengthByPrecision(float value, char* text, const DesignSettings* settings,
                             uint8_t allowWhole, size_t size)
{
    if (!text || size == 0 || !settings) return;
    int16_t precision = settings->lengthPrecision;
    // When the caller does not allow whole inches, the inch style and the feet-and-inches style
    // are replaced by two decimals.
    if (!allowWhole && (precision == 5063 || precision == 5064)) precision = 5060;
    switch (precision) {
    // These plain styles print the number as it comes, without a unit mark or conversion.
    case 5058: snprintf(text, size, "%0.0f", value); break;
    case 5059: snprintf(text, size, "%0.1f", value); break;
    case 5060:
        if (settings->unitSystem == kUnitSystemEnglish)
            snprintf(text, size, "%0.2f\"", value);
        else if (settings->unitSystem == kUnitSystemMetric)
            snprintf(text, size, "%0.2f m", InchesToMetres(value));
        else
            snprintf(text, size, "%0.2f", value);
        break;
    case 5061: snprintf(text, size, "%0.3f", value); break;
    case 5062: snprintf(text, size, "%0.4f", value); break;
    case 5063: {
        // The value is in the design's display unit here and is turned into inches first: 2.3 feet
        // are 27.6 inches, shown as 28".
        double inches = std::round((double)DisplayToInches(value, settings));
        // The negated test also catches not-a-number, which becomes the upper limit. It keeps the
        // cast to long, 32 bits wide on Windows, in range.
        if (!(std::fabs(inches) < 2.0e9)) inches = inches < 0 ? -2.0e9 : 2.0e9;
        snprintf(text, size, "%ld\"", (long)inches);
        break;
    }
    case 5064: {
        float inches = DisplayToInches(value, settings);
        if (!(std::fabs(inches) < 2.0e9f)) inches = inches < 0 ? -2.0e9f : 2.0e9f;
        FormatFeetAndInchesByPrecision(inches, text, size);
        break;
    }
    default: snprintf(text, size, "%0.2f", value); break;
    }
}
