// The flag word at the start of a dimension's kind data: its end mark
// (commands 5086..5092) and the further options of the older four-point
// dimension; that dimension's drawer with its feet-and-inches text, the
// unit marks of lengths, and plan boxes filled, framed and arced on the
// recorded output.
#include "plan/plan.h"

#include "model/kind_records.h"
#include "model/model.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The groups lie side by side in one word: bits 0 to 6 end mark, 7 reversed, 8 text frame, 9 to 11
// line option, 12 to 18 precision. Each group has one bit per command, so a new command needs a
// wider mask and must not run into the next group.
const uint32_t kEndMarkBits = 0x7F;
const uint32_t kReversedBit = 0x80;
const uint32_t kTextFrameBit = 0x100;
const uint32_t kLineOptionBits = 0xE00;
const uint32_t kPrecisionBits = 0x7F000;
const int kLineOptionFirst = 5054;
const int kLineOptionLast = 5056;
const int kPrecisionFirst = 5058;
const int kPrecisionLast = 5064;

// Points into the object's own data, so writing through it changes the dimension. Null when there
// is no object or no kind data.
uint32_t* FlagWord(DesignObject* object)
{
    return object ? (uint32_t*)object->kindData : nullptr;
}

// Clears the bits of a group and sets the bit of the command when it is
// one of the group's commands (the first command sets `firstBit`).
void SetGroupBit(DesignObject* object, uint32_t group, int command, int first, int last,
                 int firstBit)
{
    uint32_t* flags = FlagWord(object);
    if (!flags) return;
    *flags &= ~group;
    // Command 5060 in the precision group sets bit 12 + 5060 - 5058 = 14, or 0x4000. A command
    // outside the range leaves the whole group cleared.
    if (command >= first && command <= last) *flags |= 1u << (firstBit + command - first);
}

bool HaveSettings()
{
    return gCurrentDesign && gCurrentDesign->settings;
}

// A plan box {top, left, bottom, right} on the recorded output, scaled.
bool RecordedRect(const float* box, RECT* rect)
{
    // On false the rectangle is left unset, so callers must not use it.
    if (!gRecordingMetafile || !gOutputDC || !box) return false;
    rect->left = RoundToDevice(box[kBoxLeft] * gMetafileScaleX);
    rect->top = RoundToDevice(box[kBoxTop] * gMetafileScaleY);
    rect->right = RoundToDevice(box[kBoxRight] * gMetafileScaleX);
    rect->bottom = RoundToDevice(box[kBoxBottom] * gMetafileScaleY);
    return true;
}

struct ViewPoint {
    float x, y;
};

// The length may exceed the distance between the points; the result then lies beyond `to`, which
// ExtensionLine uses for its overshoot.
ViewPoint Toward(ViewPoint from, ViewPoint to, float length)
{
    float d = 0.0f;
    float angle = DistanceAndAngle(from.x, from.y, to.x, to.y, &d);
    float dx = 0.0f, dy = 0.0f;
    PolarOffset(angle, length, &dx, &dy);
    return { from.x + dx, from.y + dy };
}

// The extension line from the measured point `m` toward the line's end
// `e`: from 5 units off `m` to 7 units beyond `e`.
void ExtensionLine(HDC dc, ViewPoint m, ViewPoint e)
{
    float d = 0.0f;
    DistanceAndAngle(m.x, m.y, e.x, e.y, &d);
    // With the points 20 units apart, the line runs from 5 to 27 units away from `m`.
    ViewPoint a = Toward(m, e, 5.0f);
    ViewPoint b = Toward(m, e, d + 7.0f);
    StrokeView(dc, a.x, a.y, b.x, b.y);
}

// The font of the length text: held, 6 bytes in, by the kind data of the
// dimension's text object.
const LOGFONTA* TextObjectFont(const DesignObject* textObject)
{
    if (!textObject || !textObject->kindData) return nullptr;
    return &((const DimensionValueRecord*)textObject->kindData)->font;
}

}  // namespace

// Changes the end mark bits, not a weight: the first command of the range sets bit 0 and the last
// sets bit 6.
void SetObjectLineWeight(DesignObject* object, int command)
{
    SetGroupBit(object, kEndMarkBits, command, kEndMarkFilledArrow, kEndMarkCircle, 0);
}

// With this bit set, DrawOldDimension leaves out the line between the two ends.
void SetEndMarksReversed(DesignObject* object)
{
    if (uint32_t* flags = FlagWord(object)) *flags |= kReversedBit;
}

void ClearEndMarksReversed(DesignObject* object)
{
    if (uint32_t* flags = FlagWord(object)) *flags &= ~kReversedBit;
}

void CopyTextFrameSetting(DesignObject* object)
{
    uint32_t* flags = FlagWord(object);
    if (!flags || !HaveSettings()) return;
    *flags &= ~kTextFrameBit;
    // The bit was cleared first, so the dimension follows the setting both when it is on and when
    // it is off. Without settings the old value stays.
    if (gCurrentDesign->settings->displayFlags & kDisplayStyleFlag100) *flags |= kTextFrameBit;
}

void SetDimensionLineOption(DesignObject* object, int command)
{
    SetGroupBit(object, kLineOptionBits, command, kLineOptionFirst, kLineOptionLast, 9);
}

void SetDimensionPrecision(DesignObject* object, int command)
{
    SetGroupBit(object, kPrecisionBits, command, kPrecisionFirst, kPrecisionLast, 12);
}

// `size` is the whole buffer, including the text already there. A suffix that doesn't fit is cut
// short, and text with no terminator inside the buffer is left alone.
void AppendUnitSuffix(char* text, size_t size)
{
    if (!text || size == 0 || !HaveSettings()) return;
    static const char* const kSuffixes[] = { "\"", "'", " yd.", " mi.", " mm.", " cm.", " dm.",
                                             " m." };
    int kind = gCurrentDesign->settings->lengthUnitKind;
    if (kind < 1 || kind > 8) return;
    size_t used = strnlen(text, size);
    if (used < size) snprintf(text + used, size - used, "%s", kSuffixes[kind - 1]);
}

void FormatOldDimensionLength(float viewLength, char* text, size_t size)
{
    if (!text || size == 0) return;
    text[0] = '\0';
    if (!HaveSettings()) return;
    const DesignSettings* settings = gCurrentDesign->settings;
    // The zoom is taken out before the conversion, so the text shows the design's length and
    // doesn't change with magnification.
    float length = PageToDesignLength(UnzoomFloat(viewLength), settings, 0);
    double inches = DisplayToInches(length, settings);
    // Keeps the conversions to long below within range; a length that is not a number or is too
    // large is written as zero.
    if (!std::isfinite(inches) || std::fabs(inches) > 2.0e9) inches = 0.0;
    if (settings->unitSystem != 3) {
        snprintf(text, size, "%0.2f m.", (double)InchesToMetres((float)inches));
        return;
    }
    long feet = (long)std::floor(inches / 12.0);
    long rest = std::lround(inches - 12.0 * (double)feet);
    // Rounding the rest can reach a full foot: 71.8 inches gives 5 feet and 11.8, which rounds to
    // 12 and must become 6'-0" instead of 5'-12".
    if (rest >= 12) {
        feet++;
        rest -= 12;
    }
    if (feet > 0) snprintf(text, size, "%ld'-%ld\"", feet, rest);
    else snprintf(text, size, "%ld\"", rest);
}

// The two points serve only to measure the length; the place of the text comes from the centre of
// the associated text object, which also supplies the font. Without that font nothing is drawn.
void DrawOldDimensionText(HDC dc, DesignObject* object, float x1, float y1, float x2, float y2)
{
    if (!dc || !object || !object->kindData || !HaveSettings()) return;
    const DimensionValueRecord* record = (const DimensionValueRecord*)object->kindData;
    DesignObject* textObject = record->associated;
    const LOGFONTA* font = TextObjectFont(textObject);
    if (!font) return;
    uint32_t flags = *(const uint32_t*)record;
    char text[kLengthTextSize];
    FormatOldDimensionLength(Distance2D(x1, y1, x2, y2), text, sizeof text);

    HDC target = gRecordingMetafile && gOutputDC ? gOutputDC : dc;
    // The font is sized for the zoom and, on recorded output, for the horizontal metafile scale as
    // well, to match the scaled centre below.
    LONG height = RoundToDevice(ZoomFloat((float)font->lfHeight)
                                * (gRecordingMetafile ? gMetafileScaleX : 1.0f));
    HFONT made = CreatePlanFont(font, height, 0);
    if (!made) return;
    HGDIOBJ oldFont = SelectObject(target, made);
    SIZE extent = { 0, 0 };
    GetTextExtentPoint32A(target, text, (int)strlen(text), &extent);
    TEXTMETRICA metrics{};
    GetTextMetricsA(target, &metrics);

    float cx = 0.0f, cy = 0.0f;
    GetObjectCentre(textObject, &cx, &cy);
    if (gRecordingMetafile) {
        cx *= gMetafileScaleX;
        cy *= gMetafileScaleY;
    }
    // The two extra pixels leave one on each side, as the text starts one pixel inside the box: a
    // 40 pixel text gets a box of 42.
    int width = extent.cx + 2;
    int boxHeight = metrics.tmAscent + metrics.tmDescent + metrics.tmExternalLeading;
    RECT box;
    box.left = RoundToDevice(cx - width / 2.0f);
    box.top = RoundToDevice(cy - boxHeight / 2.0f);
    box.right = box.left + width;
    box.bottom = box.top + boxHeight;
    // The box is filled before the text is written, so lines already drawn beneath it don't run
    // through the figures.
    if (gRecordingMetafile) FillRect(target, &box, (HBRUSH)GetStockObject(WHITE_BRUSH));
    else FillWithDesignBackground(target, &box);
    if (flags & kTextFrameBit) OutlineRectOnDC(target, &box);
    COLORREF ink = gRecordingMetafile ? RGB(0, 0, 0) : ForegroundColour();
    COLORREF oldColour = SetTextColor(target, ink);
    MovePenTo(target, box.left + 1, box.bottom - metrics.tmDescent);
    TextAtCurrentPointOnDC(target, text);
    SetTextColor(target, oldColour);
    // The made font must be out of the device context before it is deleted.
    SelectObject(target, oldFont);
    DeleteObject(made);
}

// Points 0 and 3 are the measured points, and 1 and 2 the ends of the dimension line. An object
// with fewer than four segments draws nothing, and the preview is applied to copies only.
void DrawOldDimension(HDC dc, DesignObject* object, DrawMode mode, const DragRecord* preview)
{
    if (!object || !object->kindData || !HaveSettings() || !dc) return;
    ObjectSegment copies[4];
    ObjectSegment* s = object->firstSegment;
    for (int i = 0; i < 4; i++, s = s->next) {
        if (!s) return;
        copies[i] = *s;
    }
    ViewPoint v[4];
    for (int i = 0; i < 4; i++) {
        ApplyDragPreview(&copies[i], object, mode, preview);
        float x = copies[i].point[0], y = copies[i].point[1], z = copies[i].point[2];
        TransformPointToView(&x, &y, &z, gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin,
                             gViewEye[0], gViewEye[1], gViewEye[2], 1);
        // Perspective works on coordinates already turned into the view, so it has to follow the
        // transform.
        if (gViewPerspective) ApplyPerspective(&x, &y, &z, gPerspectiveDistance, 0.0f, 0.0f, 0.0f);
        v[i] = { x, y };
    }
    uint32_t flags = *(const uint32_t*)object->kindData;
    ExtensionLine(dc, v[0], v[1]);
    ExtensionLine(dc, v[3], v[2]);
    if (!(flags & kReversedBit)) StrokeView(dc, v[2].x, v[2].y, v[1].x, v[1].y);
    // Called twice with the ends exchanged, so that each end gets its mark relative to the other
    // one.
    DrawLineEndMarks(dc, object, v[1].x, v[1].y, v[2].x, v[2].y, (EndMarkFlags)flags);
    DrawLineEndMarks(dc, object, v[2].x, v[2].y, v[1].x, v[1].y, (EndMarkFlags)flags);
    // Drawn last because its filled box has to cover the dimension line.
    DrawOldDimensionText(dc, object, v[1].x, v[1].y, v[2].x, v[2].y);
}

void FillRecordedBox(const float* box)
{
    RECT rect;
    if (RecordedRect(box, &rect)) FillRect(gOutputDC, &rect, (HBRUSH)GetStockObject(WHITE_BRUSH));
}

void FrameRecordedBox(const float* box)
{
    RECT rect;
    if (RecordedRect(box, &rect)) OutlineRectOnDC(gOutputDC, &rect);
}

// Only the box is scaled; start and sweep are passed on as they are. Like the two functions above,
// it does nothing unless output is being recorded.
void ArcInRecordedBox(const float* box, int start, int sweep)
{
    RECT rect;
    if (RecordedRect(box, &rect)) DrawArcInRect(&rect, start, sweep);
}
