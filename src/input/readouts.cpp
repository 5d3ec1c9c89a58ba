// The design readouts: live values that the tools report (a length while
// drawing, an angle while rotating, the size of the selection ...). They
// draw into the design window's readout strip; the design window of this
// program has none, so they return without drawing.
#include "input/input.h"

#include "model/model.h"
#include "ui/ui.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Values become a line of text that is painted over the previous one in the strip. The Show
// functions first ask for the strip and do nothing without it. A value that stands for nothing to
// report still paints, with empty text, and this is how tools clear a readout. The two Format
// functions at the end touch no window and only fill the caller's buffer.
const int kReadoutLeftMargin = 90;
const int kReadoutTextSize = 256;

// A non-null result also means that the current design and its settings exist; ShowDiameterReadout
// relies on this when it reads the unit system.
HWND ReadoutStrip()
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return nullptr;
    return design->statusStrip;
}

// The strip's client area from 90 pixels in is cleared and the text drawn
// there.
void DrawReadout(HWND strip, const char* text, COLORREF colour)
{
    RECT area;
    GetClientRect(strip, &area);
    // In a strip 300 pixels wide the text gets 90 to 300, and what stands left of it is not
    // erased.
    area.left += kReadoutLeftMargin;
    HDC dc = GetDC(strip);
    if (!dc) return;
    // Filling first removes the tail of a longer earlier text and makes an empty text clear the
    // area.
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawTextA(dc, text, -1, &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    ReleaseDC(strip, dc);
}

// A length of exactly 0 leaves the text empty, so passing 0 clears the readout.
void ShowLabelledLength(const char* label, float length)
{
    HWND strip = ReadoutStrip();
    if (!strip) return;
    char text[kReadoutTextSize] = "";
    if (length != 0.0f) {
        char value[kLengthTextSize];
        FormatLength(length, value, sizeof value);
        snprintf(text, sizeof text, "%s%s", TranslateText(label), value);
    }
    DrawReadout(strip, text, GetSysColor(COLOR_BTNTEXT));
}

long WholeNumber(float value)
{
    // The negated test also turns away NaN, for which every comparison is false. The limit stays
    // below 2147483647, the largest value of a 32-bit long, so the rounding cannot overflow.
    if (!(std::fabs(value) < 2.0e9f)) return 0;
    return std::lround(value);
}

}  // namespace

void ShowLengthReadout(float length)
{
    ShowLabelledLength("Length:  ", length);
}

void ShowViewDistanceReadout(float distance)
{
    ShowLabelledLength("View Distance:  ", distance);
}

void ShowDiameterReadout(float diameter)
{
    HWND strip = ReadoutStrip();
    if (!strip) return;
    char text[kReadoutTextSize] = "";
    if (diameter != 0.0f) {
        char value[kLengthTextSize];
        // Unit system 4 is shown in metres with two decimals, so 100 inches reads "2.54 m."; the
        // others go through FormatLength.
        if (gCurrentDesign->settings->unitSystem == 4)
            snprintf(value, sizeof value, "%0.2f m.", InchesToMetres(diameter));
        else
            FormatLength(diameter, value, sizeof value);
        snprintf(text, sizeof text, "Diameter:  %s", value);
    }
    DrawReadout(strip, text, GetSysColor(COLOR_BTNTEXT));
}

void ShowAngleReadout(float angle)
{
    HWND strip = ReadoutStrip();
    if (!strip) return;
    char text[kReadoutTextSize] = "";
    // Zero is a real angle here, so 32000 is the value that clears the readout; RotateToolHandler
    // passes it when its gesture ends.
    if (angle != 32000.0f) {
        char value[kLengthTextSize];
        FormatAngle(angle, value, sizeof value);
        snprintf(text, sizeof text, "%s%s", TranslateText("Angle:  "), value);
    }
    DrawReadout(strip, text, RGB(0, 0, 255));
}

void ShowSizeReadout(float width, float depth, float height)
{
    HWND strip = ReadoutStrip();
    if (!strip) return;
    // Rounding comes before the zero tests, so a depth of 0.4 counts as none.
    const long values[3] = { WholeNumber(width), WholeNumber(depth), WholeNumber(height) };
    // The width label is a pattern with a place for the value, while the other two are prefixes;
    // the loop below therefore builds them differently.
    const char* labels[3] = { "Width: %s", "Depth: ", "Height: " };
    char text[kReadoutTextSize] = "";
    if (values[0] || values[1] || values[2]) {
        for (int i = 0; i < 3; i++) {
            // The width is kept even when it is zero, so the line starts with it; a zero depth or
            // height is left out. Sizes 0, 24 and 0 show width and depth.
            if (i > 0 && !values[i]) continue;
            char value[kLengthTextSize];
            FormatLength((float)values[i], value, sizeof value);
            char part[kReadoutTextSize];
            const char* filled[1] = { value };
            if (i == 0) FillTextPattern(part, sizeof part, TranslateText(labels[0]), filled, 1);
            else snprintf(part, sizeof part, ", %s%s", TranslateText(labels[i]), value);
            // strncat adds its terminator beyond the given count, hence the 1 taken off: with 20
            // characters in the 256-byte buffer, 235 more may follow.
            strncat(text, part, sizeof text - strlen(text) - 1);
        }
    }
    DrawReadout(strip, text, GetSysColor(COLOR_BTNTEXT));
}

void ShowAreaReadout(float width, float depth)
{
    HWND strip = ReadoutStrip();
    if (!strip) return;
    char text[kReadoutTextSize] = "";
    // Only two zeros clear the readout; a drag along one axis still shows both sides, with an area
    // of 0.00.
    if (width != 0.0f || depth != 0.0f) {
        char w[kLengthTextSize], d[kLengthTextSize], area[kLengthTextSize];
        FormatLength(width, w, sizeof w);
        FormatLength(depth, d, sizeof d);
        snprintf(area, sizeof area, "%0.2f", (double)width * depth);
        // The order has to follow the places in the pattern: width, depth, area.
        const char* filled[3] = { w, d, area };
        FillTextPattern(text, sizeof text, TranslateText("Width %s, Depth: %s, Area: %s"),
                        filled, 3);
    }
    DrawReadout(strip, text, GetSysColor(COLOR_BTNTEXT));
}

// A null text leaves the strip as it is, whereas an empty one clears it.
void ShowReadoutText(const char* text)
{
    HWND strip = ReadoutStrip();
    if (strip && text) DrawReadout(strip, text, GetSysColor(COLOR_BTNTEXT));
}

void ShowReadoutText2(const char* text)
{
    ShowReadoutText(text);
}

void EmptyReadoutHook(DesignObject*)
{
}

// Writes the factor as a whole percentage, 1.5 as "150%". A null buffer or a size of 0 is left
// alone.
void FormatZoomReadout(float zoom, char* text, size_t size)
{
    if (!text || size == 0) return;
    snprintf(text, size, "%0.0f%%", (double)zoom * 100.0);
    ApplyDecimalPointRule(text);
}

void FormatScaleReadout(const DesignSettings* settings, char* text, size_t size)
{
    if (!text || size == 0) return;
    // The text is emptied before the settings are tested, so the caller gets a valid string
    // without them too.
    text[0] = '\0';
    if (!settings) return;
    // The plan scale's two sides: a paper length and the design length it
    // stands for, each in its LengthUnitKind (1 inches .. 8 metres).
    static const char* const kUnitSuffixes[] = { "\"", "'", " yd", " mi", " mm", " cm", " dm",
                                                 " m" };
    // Units count from 1 and the table from 0, so unit 2 takes entry 1, the foot mark. A unit
    // outside 1 to 8 gets no suffix.
    auto suffix = [](int16_t unit) {
        return unit >= 1 && unit <= 8 ? kUnitSuffixes[unit - 1] : "";
    };
    // A first side of 0.25 in unit 1 and a second of 1 in unit 2 give 0.25" = 1.00'.
    snprintf(text, size, "%0.2f%s = %0.2f%s", (double)settings->planScaleFirst,
             suffix(settings->scaleUnitFirst), (double)settings->planScaleSecond,
             suffix(settings->lengthUnitKind));
    ApplyDecimalPointRule(text);
}
