// The value fields of the dialogs: lengths in the design's units (feet and
// inches with fractions, or metric with an optional unit), plain numbers,
// integers and angles read from and written to edit controls; the small
// chores of radio buttons, check boxes and hidden controls; the length unit
// conversions and the length formats of the readouts.
#include "dialogs/dialogs.h"

#include "model/model.h"
#include "ui/ui.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const int16_t kUnitSystemEnglish = 3;
const int16_t kUnitSystemMetric = 4;

const unsigned char kFormatDegreeChar = 0xBA;
const unsigned char kDegreeSign = 0xB0;

const float kFeet = 12.0f;

// The first character of the user's decimal separator ('.' when it cannot
// be read).
char LocaleDecimalSeparator()
{
    char separator[10] = ".";
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator);
    return separator[0];
}

// Every ',' of the text becomes '.' when the user writes decimals with
// another separator than the point.
void AcceptLocaleDecimals(char* text)
{
    if (LocaleDecimalSeparator() == '.') return;
    for (char* c = text; *c; ++c)
        if (*c == ',') *c = '.';
}

// The control's text, at most kFieldTextSize - 1 characters, always
// terminated; empty without a dialog or control.
void ReadFieldText(HWND dialog, int id, char* text)
{
    text[0] = 0;
    if (!dialog) return;
    GetDlgItemTextA(dialog, id, text, (int)kFieldTextSize);
    text[kFieldTextSize - 1] = 0;
}

// Writes the text, then with `select` gives the control the focus with all
// of its text selected.
void SetFieldText(HWND dialog, int id, const char* text, uint8_t select)
{
    SetDlgItemTextA(dialog, id, text);
    if (!select) return;
    HWND control = GetDlgItem(dialog, id);
    if (!control) return;
    SetFocus(control);
    SendMessageA(control, EM_SETSEL, 0, -1);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The decimal number at the start of the text: blanks skipped, an optional
// sign, digits with an optional point and an optional exponent; reading
// stops at the first character that cannot continue the number. No digits
// read 0. Never infinite: a number beyond the float range reads as the
// largest float of its sign.
double ParseDecimal(const char* text)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t') p++;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    double value = 0.0;
    bool digits = false;
    while (IsDigit(*p)) {
        value = value * 10.0 + (*p++ - '0');
        digits = true;
    }
    if (*p == '.') {
        p++;
        double scale = 0.1;
        while (IsDigit(*p)) {
            value += (*p++ - '0') * scale;
            scale /= 10.0;
            digits = true;
        }
    }
    if (!digits) return 0.0;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        bool negativeExponent = false;
        if (*q == '+' || *q == '-') negativeExponent = *q++ == '-';
        if (IsDigit(*q)) {
            int exponent = 0;
            while (IsDigit(*q)) {
                if (exponent < 1000) exponent = exponent * 10 + (*q - '0');
                q++;
            }
            value *= std::pow(10.0, negativeExponent ? -exponent : exponent);
        }
    }
    if (!(value <= FLT_MAX)) value = FLT_MAX;
    return negative ? -value : value;
}

// The decimal integer at the start of the text, by the same rules without
// point or exponent; held to the int32 range.
int32_t ParseInteger(const char* text)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t') p++;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long value = 0;
    while (IsDigit(*p)) {
        if (value <= INT_MAX) value = value * 10 + (*p - '0');
        p++;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return (int32_t)value;
}

// Splits the text in place at any of the delimiters, as strtok does (runs
// of delimiters count as one, none at either end): at most `most` pieces.
int SplitText(char* text, const char* delimiters, char** pieces, int most)
{
    int count = 0;
    char* p = text;
    while (*p && count < most) {
        while (*p && strchr(delimiters, *p)) p++;
        if (!*p) break;
        pieces[count++] = p;
        while (*p && !strchr(delimiters, *p)) p++;
        if (*p) *p++ = 0;
    }
    return count;
}

// |a| + |b|, negative when either is.
float SignedSum(double a, double b)
{
    double magnitude = std::fabs(a) + std::fabs(b);
    if (!(magnitude <= FLT_MAX)) magnitude = FLT_MAX;
    return (float)((a < 0.0 || b < 0.0) ? -magnitude : magnitude);
}

// The numerator and denominator of "n/d", each read as an integer; 0 for a
// text with fewer than two parts.
float FractionOf(const char* text)
{
    char copy[kFieldTextSize];
    snprintf(copy, sizeof copy, "%s", text);
    char* parts[2] = {};
    if (SplitText(copy, "/", parts, 2) < 2) return 0.0f;
    return FractionToFloat(ParseInteger(parts[0]), ParseInteger(parts[1]));
}

float FeetAndInches(double feet, double inches)
{
    return SignedSum(feet * kFeet, inches);
}

// An English length: feet and inches from up to three blank-separated
// pieces.
float ReadEnglishLength(char* text)
{
    char* token[3] = {};
    const int count = SplitText(text, " ", token, 3);
    double feet = 0.0, inches = 0.0;
    switch (count) {
    case 1:
        if (strchr(token[0], '\'')) feet = ParseDecimal(token[0]);
        else if (strchr(token[0], '/')) inches = ParseInchFraction(token[0], nullptr);
        else inches = ParseDecimal(token[0]);
        break;
    case 2:
        if (strchr(token[0], '/')) break;
        if (strchr(token[1], '/')) {
            if (strchr(token[0], '\'')) {
                feet = ParseDecimal(token[0]);
                inches = ParseInchFraction(token[1], nullptr);
            } else {
                inches = ParseInchFraction(token[0], token[1]);
            }
        } else {
            feet = ParseDecimal(token[0]);
            inches = ParseInchFraction(token[1], nullptr);
        }
        break;
    case 3:
        if (strchr(token[0], '/') || strchr(token[1], '/') || strchr(token[0], '"')) break;
        feet = ParseDecimal(token[0]);
        inches = ParseInchFraction(token[1], token[2]);
        break;
    default:
        return 0.0f;
    }
    float result = FeetAndInches(feet, inches);
    RoundToLengthPrecision(&result);
    return result;
}

// A metric length: the number, in the unit the text names ("m", "cm",
// "mm") or else in the design's metric display unit.
float ReadMetricLength(const char* text)
{
    const double value = ParseDecimal(text);
    double inches;
    if (strstr(text, "m") && !strstr(text, "cm") && !strstr(text, "mm"))
        inches = MetresToInches((float)value);
    else if (strstr(text, "mm"))
        inches = MillimetresToInches((float)value);
    else if (strstr(text, "cm"))
        inches = CentimetresToInches((float)value);
    else {
        switch (GetMetricUnitCode()) {
        case 0: inches = MetresToInches((float)value); break;
        case 1: inches = CentimetresToInches((float)value); break;
        default: inches = MillimetresToInches((float)value); break;
        }
    }
    if (!(std::fabs(inches) <= FLT_MAX)) inches = inches < 0 ? -FLT_MAX : FLT_MAX;
    return (float)inches;
}

// Sheet sizes of the standard families: depth and width in the family's
// unit, by the index 1..n.
struct SheetSize {
    float depth, width;
};
const SheetSize kArchitecturalSheets[] = { { 9, 12 },  { 12, 18 }, { 18, 24 }, { 24, 36 },
                                           { 36, 48 }, { 28, 40 }, { 30, 42 } };
const SheetSize kAnsiSheets[] = { { 8.5f, 11 }, { 11, 17 }, { 17, 22 }, { 22, 34 }, { 34, 44 } };
const SheetSize kIsoSheets[] = { { 210, 297 }, { 297, 420 }, { 420, 594 },
                                 { 594, 841 }, { 841, 1189 }, { 707, 1000 } };
const SheetSize kSecondMetricSheets[] = { { 240, 330 }, { 330, 450 }, { 450, 625 },
                                          { 625, 880 }, { 880, 1230 } };

template <size_t N>
bool PickSheet(const SheetSize (&sizes)[N], int16_t index, SheetSize* size)
{
    if (index < 1 || (size_t)index > N) return false;
    *size = sizes[index - 1];
    return true;
}

}  // namespace

// ---- readers ---------------------------------------------------------------------

float ParseInchFraction(const char* whole, const char* fraction)
{
    if (!whole) return 0.0f;
    double wholeInches = 0.0, part = 0.0;
    if (strchr(whole, '/')) {
        part = FractionOf(whole);
    } else {
        wholeInches = ParseDecimal(whole);
        if (fraction) part = FractionOf(fraction);
    }
    return SignedSum(wholeInches, part);
}

float ReadFieldLength(HWND dialog, int id)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!dialog || !settings) return 0.0f;
    char text[kFieldTextSize];
    ReadFieldText(dialog, id, text);
    if (!text[0]) return 0.0f;
    // A minus after a digit separates feet from inches ("5'-6"); a leading
    // one stays a sign.
    const bool commas = LocaleDecimalSeparator() != '.';
    bool digitSeen = false;
    for (char* c = text; *c; ++c) {
        if (IsDigit(*c)) digitSeen = true;
        else if (*c == '-' && digitSeen) *c = ' ';
        else if (*c == ',' && commas) *c = '.';
    }
    if (settings->unitSystem == kUnitSystemEnglish) return ReadEnglishLength(text);
    return ReadMetricLength(text);
}

float ReadFieldNumber(HWND dialog, int16_t id)
{
    char text[kFieldTextSize];
    ReadFieldText(dialog, id, text);
    return (float)ParseDecimal(text);
}

int32_t ReadFieldInteger(HWND dialog, int16_t id)
{
    char text[kFieldTextSize];
    ReadFieldText(dialog, id, text);
    return ParseInteger(text);
}

float ReadFieldAngle(HWND dialog, int id, uint8_t degreesOnly)
{
    char text[kFieldTextSize];
    ReadFieldText(dialog, id, text);
    if (!text[0]) return 0.0f;
    AcceptLocaleDecimals(text);
    const char delimiters[] = { ' ', (char)kDegreeSign, '\'', '"', 0 };
    char* token[3] = {};
    const int count = SplitText(text, delimiters, token, 3);
    if (count == 0) return 0.0f;
    double degrees = ParseDecimal(token[0]);
    if (count == 1 || degreesOnly) return (float)degrees;
    int32_t minutes = ParseInteger(token[1]);
    if (minutes < 0 || minutes > 59) minutes = 0;
    degrees += minutes / 60.0;
    if (count == 3) {
        int32_t seconds = ParseInteger(token[2]);
        if (seconds < 0 || seconds > 59) seconds = 0;
        degrees += seconds / 3600.0;
    }
    return (float)degrees;
}

// ---- writers ---------------------------------------------------------------------

void WriteFieldLength(HWND dialog, int id, float inches, uint8_t select)
{
    if (!dialog) return;
    // FormatLength writes nothing without a design: the field is then empty.
    char text[kFieldTextSize] = "";
    FormatLength(inches, text, sizeof text);
    SetFieldText(dialog, id, text, select);
}

void WriteFieldSegmentLength(HWND dialog, int id, float value, const DesignSettings* settings,
                             uint8_t select)
{
    if (!dialog || !settings) return;
    char text[kFieldTextSize] = "";
    FormatSegmentLength(value, text, settings, sizeof text);
    SetFieldText(dialog, id, text, select);
}

void WriteFieldInteger(HWND dialog, int16_t id, int32_t value, uint8_t select)
{
    if (!dialog) return;
    char text[24];
    snprintf(text, sizeof text, "%ld", (long)value);
    SetFieldText(dialog, id, text, select);
}

void WriteFieldAngle(HWND dialog, int id, float degrees, uint8_t select, uint8_t noSign)
{
    if (!dialog) return;
    char text[kFieldTextSize] = "";
    FormatAngle(degrees, text, sizeof text);
    const size_t length = strlen(text);
    if (length > 0 && (unsigned char)text[length - 1] == kFormatDegreeChar) {
        if (noSign) text[length - 1] = 0;
        else text[length - 1] = (char)kDegreeSign;
    }
    SetFieldText(dialog, id, text, select);
}

// ---- formatters --------------------------------------------------------------------

void FormatSegmentLength(float value, char* text, const DesignSettings* settings, size_t size)
{
    if (!text || size == 0 || !settings) return;
    if (settings->unitSystem == kUnitSystemEnglish) {
        float inches = DisplayToInches(value, settings);
        if (!(std::fabs(inches) < 2.0e9f)) inches = inches < 0 ? -2.0e9f : 2.0e9f;
        FormatFeetAndInchesByPrecision(inches, text, size);
    } else {
        snprintf(text, size, "%0.2f m", InchesToMetres(value));
    }
}

// ---- control chores -----------------------------------------------------------------

void SetCheckBox(HWND dialog, int id, int flag)
{
    if (!dialog) return;
    SendDlgItemMessageA(dialog, id, BM_SETCHECK, flag ? BST_CHECKED : BST_UNCHECKED, 0);
}

void SetFieldDisabled(HWND dialog, int id, int flag)
{
    if (!dialog) return;
    if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, flag ? FALSE : TRUE);
}

void ShowField(HWND dialog, int id)
{
    if (!dialog) return;
    if (HWND control = GetDlgItem(dialog, id)) ShowWindow(control, SW_SHOW);
}

void HideField(HWND dialog, int id)
{
    if (!dialog) return;
    if (HWND control = GetDlgItem(dialog, id)) ShowWindow(control, SW_HIDE);
}

// ---- unit conversion --------------------------------------------------------------

float PaperUnitToInches(float value, const DesignSettings* settings)
{
    if (!settings) return value;
    return UnitToInches(value, settings->scaleUnitFirst);
}

// ---- pitches, whole lengths, length-prefixed texts and sheet sizes ------------------

float ReadFieldPitch(HWND dialog, int id)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!dialog || !settings) return 0.0f;
    char text[kFieldTextSize];
    ReadFieldText(dialog, id, text);
    if (!text[0]) return 0.0f;
    AcceptLocaleDecimals(text);
    if (settings->unitSystem == kUnitSystemEnglish) {
        char* token[2] = {};
        const int count = SplitText(text, " ", token, 2);
        if (count == 0) return 0.0f;
        float pitch = ParseInchFraction(token[0], count > 1 ? token[1] : nullptr);
        RoundToLengthPrecision(&pitch);
        return pitch;
    }
    // A metric pitch is a rise per 10: turned into a rise per 12.
    return (float)(ParseDecimal(text) * 0.3937 * (12.0 / 3.937));
}

void WriteFieldPitch(HWND dialog, int id, float pitch, uint8_t select)
{
    if (!dialog) return;
    char text[kFieldTextSize] = "";
    FormatPitch(pitch, text, sizeof text);
    SetFieldText(dialog, id, text, select);
}

float ReadFieldPitchAngle(HWND dialog, int id)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!dialog || !settings) return 0.0f;
    float pitch = AngleToPitch(ReadFieldAngle(dialog, id, 0));
    if (settings->unitSystem == kUnitSystemEnglish) RoundToLengthPrecision(&pitch);
    return pitch;
}

void WriteFieldPitchAngle(HWND dialog, int id, float pitch, uint8_t select)
{
    WriteFieldAngle(dialog, id, PitchToAngle(pitch), select, 0);
}

int32_t ReadFieldWholeLength(HWND dialog, int id)
{
    const float length = ReadFieldLength(dialog, id);
    char text[64];
    snprintf(text, sizeof text, "%.0f", std::fabs(length));
    const int32_t whole = ParseInteger(text);
    return length < 0.0f ? -whole : whole;
}

void WriteFieldWholeLength(HWND dialog, int id, int32_t inches, uint8_t select)
{
    WriteFieldLength(dialog, id, (float)inches, select);
}

void TextToLengthPrefixed(char* text, size_t size)
{
    if (!text || size == 0) return;
    size_t length = strnlen(text, size);
    if (length > 255) length = 255;
    if (length + 1 > size) length = size - 1;
    memmove(text + 1, text, length);
    text[0] = (char)(unsigned char)length;
}

void LengthPrefixedToText(char* text, size_t size)
{
    if (!text || size == 0) return;
    size_t length = (unsigned char)text[0];
    if (length + 1 > size) length = size - 1;
    memmove(text, text + 1, length);
    text[length] = 0;
}

void SetPageFromSheetStandard(DesignSettings* settings)
{
    if (!settings) return;
    const int16_t* index = settings->sheetSizeIndex;
    SheetSize size = { 12, 12 };
    float toInches = 1.0f;
    bool found = false;
    switch (settings->sheetStandard) {
    case 10: found = PickSheet(kArchitecturalSheets, index[0], &size); break;
    case 11: found = PickSheet(kAnsiSheets, index[1], &size); break;
    case 14:
        found = PickSheet(kIsoSheets, index[2], &size);
        toInches = 0.03937f;
        break;
    case 15:
        found = PickSheet(kSecondMetricSheets, index[3], &size);
        toInches = 0.03937f;
        break;
    case 19:
        size = { settings->lotWidth, settings->lotDepth };
        if (settings->lotSizeUnit == 2) toInches = 0.03937f;
        else if (settings->lotSizeUnit == 3) toInches = 0.3937f;
        found = true;
        break;
    default: break;
    }
    if (!found) {
        size = { 12, 12 };
        toInches = 1.0f;
    }
    const float halfDepth = std::fabs(InchesToPoints(size.depth * toInches)) / 2.0f;
    const float halfWidth = std::fabs(InchesToPoints(size.width * toInches)) / 2.0f;
    settings->lotRect[kBoxTop] = -halfDepth;
    settings->lotRect[kBoxLeft] = -halfWidth;
    settings->lotRect[kBoxBottom] = halfDepth;
    settings->lotRect[kBoxRight] = halfWidth;
    KeepViewCentreInLot(settings);
}
