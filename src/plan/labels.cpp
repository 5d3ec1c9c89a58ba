// Plan texts that are not dimension lengths: the short labels beside
// symbols, the size label of a door or window, and the two text objects
// (144 a rotated line, 145 lines wrapped into a box).
#include "plan/plan.h"

#include "ui/ui.h"
#include "model/kind_records.h"
#include "model/model.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Turns label text and a plan position into GDI text on the window or, while a metafile is
// recorded, on the output context. Each entry point checks its input and the settings, converts
// plan points to view coordinates, then builds a scoped Label that holds font, colour and
// alignment for the single text call. Rotated text objects are measured first and have their
// corners and bounds rewritten, so drawing them changes the model. The globals for recording,
// scale and zoom steer every path.
const float kHalfPi = 1.5707964f;
const double kDegreesToRadians = 0.017453292519943295;

// The context a label is measured on: the plan window's own while
// recording (released at the end), else the one drawn on.
class MeasuringContext {
public:
    // Null without a context or plan window, which leaves the label with nothing to measure on.
    explicit MeasuringContext(HDC dc)
        : dc_(dc), measure_(!dc || !gPlanWindow ? nullptr
                            : gRecordingMetafile ? GetDC(gPlanWindow) : dc)
    {
    }
    ~MeasuringContext()
    {
        // Only a context obtained here differs from the caller's, so the comparison keeps the
        // caller's own from being released.
        if (measure_ && measure_ != dc_) ReleaseDC(gPlanWindow, measure_);
    }
    MeasuringContext(const MeasuringContext&) = delete;
    MeasuringContext& operator=(const MeasuringContext&) = delete;
    HDC get() const { return measure_; }

private:
    HDC dc_;
    HDC measure_;
};

// The font and colours of one label: the font made at the label's height and
// selected into the measuring context (the plan window's while recording)
// and, while recording, into gOutputDC; the text colour the symbol colour
// on a transparent background. Everything is put back when it ends, but
// for the font while a plan is painted (PlanFontKeeping).
class Label {
public:
    // Members end in reverse order: the target's state first (the body),
    // then the measuring context's font, then that context itself.
    Label(HDC dc, const LOGFONTA* font, LONG height, int escapement)
        : measuring_(font ? dc : nullptr), measure_(measuring_.get()),
          selection_(measure_, font, height, escapement), font_(selection_.font())
    {
        // Without a font the target's state is never touched, and the destructor returns early on
        // the same test so that nothing unsaved is put back.
        if (!font_) return;
        target_ = gRecordingMetafile && gOutputDC ? gOutputDC : dc;
        // When both contexts are the same, the selection has already put the font in; only a
        // separate target needs it selected and later restored.
        if (target_ != measure_) oldTargetFont_ = SelectObject(target_, font_);
        oldColour_ = SetTextColor(target_, SymbolColour());
        oldMode_ = SetBkMode(target_, TRANSPARENT);
        oldAlign_ = GetTextAlign(target_);
    }
    ~Label()
    {
        if (!font_) return;
        SetTextAlign(target_, oldAlign_);
        SetBkMode(target_, oldMode_);
        SetTextColor(target_, oldColour_);
        if (oldTargetFont_) SelectObject(target_, oldTargetFont_);
    }
    Label(const Label&) = delete;
    Label& operator=(const Label&) = delete;

    // Must be true before measuring or drawing, since the target stays null otherwise.
    bool ok() const { return font_ != nullptr; }
    HDC measure() const { return measure_; }
    int Ascent() const
    {
        TextMetrics16 metrics;
        selection_.Metrics(&metrics);
        return metrics.ascent;
    }
    // The text at a view point: scaled on gOutputDC while recording, else
    // rounded on the context.
    void TextAt(const char* text, float x, float y, UINT align)
    {
        SetTextAlign(target_, align);
        // Scaling comes before rounding so that the fraction is not lost: 10.4 at a scale of 5
        // gives 52, not 50.
        int px = RoundToDevice(gRecordingMetafile ? x * gMetafileScaleX : x);
        int py = RoundToDevice(gRecordingMetafile ? y * gMetafileScaleY : y);
        TextOutA(target_, px, py, text, (int)strlen(text));
    }
    // Unlike TextAt this does no metafile scaling, so the caller passes a rectangle already in
    // target units.
    void TextInRect(const char* text, RECT rect, UINT format)
    {
        SetTextAlign(target_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        DrawTextA(target_, text, -1, &rect, format);
    }

private:
    // Declaration order is also initialisation order: the context must exist before the font
    // selection, and the selection before the font is read from it.
    MeasuringContext measuring_;
    HDC measure_;
    PlanFontSelection selection_;
    HFONT font_;
    HDC target_ = nullptr;
    HGDIOBJ oldTargetFont_ = nullptr;
    COLORREF oldColour_ = 0;
    int oldMode_ = 0;
    UINT oldAlign_ = 0;
};

bool HaveSettings()
{
    return gCurrentDesign && gCurrentDesign->settings;
}

// The text of a text object: its kind data, a string of its own.
const char* ObjectText(const DesignObject* object)
{
    return (const char*)object->kindData;
}

// A null font passes through here; the measuring and drawing functions below check for it.
const LOGFONTA* ObjectFont(const DesignObject* object)
{
    return (const LOGFONTA*)object->auxValue;
}

// The first four segments of an object; false when it has fewer.
bool FourCorners(DesignObject* object, ObjectSegment** corners)
{
    ObjectSegment* s = object->firstSegment;
    for (int i = 0; i < 4; i++, s = s ? s->next : nullptr) {
        if (!s) return false;
        corners[i] = s;
    }
    return true;
}

// The style suffix of a door's size label.
const char* DoorSuffix(int style)
{
    switch (style) {
    case kDoorCasedOpening: return " CO";
    case kDoorSlidingGlass: return " SD";
    case kDoorGarage: return " OHD";
    case kDoorArchedOpening:
    case kDoorEllipticalOpening:
    case kDoorArch:
    case kDoorEllipticalArch: return " Arch";
    case kDoorFrench: return " Fr";
    case kDoorNineLight: return " 9Lt";
    case kDoorPocket: return " PD";
    case kDoorBifold: return " BF";
    default: return nullptr;
    }
}

}  // namespace

void DrawRotatedLabel(HDC dc, const char* text, float x, float z, float degrees,
                      const LOGFONTA* font)
{
    if (!dc || !text || !font || !HaveSettings()) return;
    float dx = 0.0f, dz = 0.0f;
    // Moves the anchor 6 units at right angles to the text direction before projection, so the gap
    // turns with the label.
    PolarOffset((float)(degrees * kDegreesToRadians) - kHalfPi, 6.0f, &dx, &dz);
    float vx = 0.0f, vy = 0.0f;
    PlanPointToView(x + dx, z + dz, &vx, &vy, true);
    float shown = PrintAdjustedDegrees(degrees);
    // GDI takes the escapement in tenths of a degree, so 30 degrees is passed as 300.
    Label label(dc, font, ZoomedFontHeight((float)font->lfHeight), RoundToDevice(shown * 10.0f));
    if (label.ok()) label.TextAt(text, vx, vy, TA_BASELINE | TA_CENTER);
}

void DrawPlanLabel(HDC dc, const char* text, float x, float z, float degrees)
{
    DrawRotatedLabel(dc, text, x, z, degrees, &gFirstDefaultFont);
}

void DrawTextInBox(HDC dc, const char* text, const float* box, const LOGFONTA* font,
                   int alignment)
{
    if (!dc || !text || !box || !font || !HaveSettings()) return;
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    PlanPointToView(box[kBoxLeft], box[kBoxTop], &x1, &y1, false);
    PlanPointToView(box[kBoxRight], box[kBoxBottom], &x2, &y2, false);
    // The rectangle is scaled here because TextInRect does not do it.
    if (gRecordingMetafile) {
        x1 *= gMetafileScaleX;
        x2 *= gMetafileScaleX;
        y1 *= gMetafileScaleY;
        y2 *= gMetafileScaleY;
    }
    RECT rect = { RoundToDevice(x1), RoundToDevice(y1), RoundToDevice(x2), RoundToDevice(y2) };
    // An ampersand is drawn as typed, and lines wrap at the box width but may run out below it.
    UINT format = DT_NOPREFIX | DT_NOCLIP | DT_WORDBREAK;
    if (alignment == 1) format |= DT_CENTER;
    else if (alignment == 2) format |= DT_RIGHT;
    Label label(dc, font, ZoomedFontHeight((float)font->lfHeight), 0);
    if (label.ok()) label.TextInRect(text, rect, format);
}

void DrawOpeningSizeLabel(HDC dc, const DoorWindowType* record, float ax, float az, float bx,
                          float bz, float px, float pz, uint8_t side, float offset)
{
    if (!dc || !record || !HaveSettings()) return;
    const DesignSettings* settings = gCurrentDesign->settings;
    if (!settings->doorWindowCallouts) return;
    float ab[4];
    ProjectPlanSegment(ax, az, bx, bz, ab);
    float vx = 0.0f, vy = 0.0f;
    PlanPointToView(px, pz, &vx, &vy, false);
    float length = 0.0f;
    // The angle is taken between the projected points, so the label follows the opening as it
    // appears in the view.
    float theta = DistanceAndAngle(ab[0], ab[1], ab[2], ab[3], &length);
    float perp = side ? kHalfPi : -kHalfPi;
    float dx = 0.0f, dy = 0.0f;
    // This offset is added after projection, so it has to be zoomed here.
    PolarOffset(theta + perp, ZoomFloat(offset + 8.0f), &dx, &dy);
    float qx = vx + dx, qy = vy + dy;

    bool flipped = false;
    float degrees = TextDegrees(theta, &flipped, true);
    Label label(dc, &gFirstDefaultFont, ZoomedFontHeight(gFirstDefaultFont.lfHeight * 0.5f),
                RoundToDevice(degrees * 10.0f));
    if (!label.ok()) return;

    char width[kLengthTextSize], height[kLengthTextSize];
    FormatLength(PageToDesignLength(record->width, settings, 0), width, sizeof width);
    FormatLength(PageToDesignLength(record->height, settings, 0), height, sizeof height);
    char text[3 * kLengthTextSize + 64];
    snprintf(text, sizeof text, "%s x %s", width, height);
    const char* suffix = record->kind == kKindDoor ? DoorSuffix(record->style) : nullptr;
    if (suffix) {
        size_t used = strlen(text);
        snprintf(text + used, sizeof text - used, "%s", TranslateText(suffix));
    }

    // Text is anchored on its baseline, so a shift of half the ascent centres it across the anchor
    // point. The flipped case needs the opposite sign. The halving is in integers: an ascent of 13
    // gives 6.
    PolarOffset(theta + kHalfPi, MeasuredToView((float)(label.Ascent() / 2), false), &dx, &dy);
    if (flipped) label.TextAt(text, qx + dx, qy + dy, TA_BASELINE | TA_CENTER);
    else label.TextAt(text, qx - dx, qy - dy, TA_BASELINE | TA_CENTER);
}

// Uses the font's own height without zoom. Returns 0 and leaves the height unset when an argument
// is null or no font can be made.
int MeasureTextWithFont(HDC dc, const char* text, const LOGFONTA* font, int* height)
{
    if (!dc || !text || !font || !height) return 0;
    PlanFontSelection selection(dc, font, font->lfHeight, font->lfEscapement);
    if (!selection.font()) return 0;
    SIZE size = { 0, 0 };
    GetTextExtentPoint32A(dc, text, (int)strlen(text), &size);
    *height = size.cy;
    return size.cx;
}

void DrawRotatedText(HDC dc, DesignObject* object)
{
    ObjectSegment* c[4];
    if (!object || !dc || !HaveSettings() || !FourCorners(object, c)) return;
    const char* text = ObjectText(object);
    // The midpoint of opposite corners is the fixed point: the corners rewritten below are
    // symmetric about it, so repeated drawing does not make the text drift.
    float cx = (c[0]->point[0] + c[2]->point[0]) / 2.0f;
    float cz = (c[0]->point[2] + c[2]->point[2]) / 2.0f;
    int height = 0;
    int hw = MeasureTextWithFont(dc, text, ObjectFont(object), &height) / 2;
    // Null or empty text, or a missing font, ends here before the object is changed.
    if (hw <= 0) return;
    // For this kind of object the field holds half the text width, whereas DrawMultiLineText reads
    // it as an alignment code.
    object->alignment = hw;
    float a = (float)(object->rotation * kDegreesToRadians);
    float px = 0.0f, pz = 0.0f, qx = 0.0f, qz = 0.0f;
    PolarOffset(a, (float)hw, &px, &pz);
    PolarOffset(a + kHalfPi, 20.0f, &qx, &qz);
    // Signs along and across the text, walking round the box. A half width of 50 gives a box 100
    // long and 40 across.
    const float signs[4][2] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
    for (int i = 0; i < 4; i++) {
        c[i]->point[0] = cx + signs[i][0] * px + signs[i][1] * qx;
        c[i]->point[2] = cz + signs[i][0] * pz + signs[i][1] * qz;
    }
    // Both boxes are measured from the corners just moved, so this must follow the loop.
    float view[4], world[6];
    SetEmptyViewBox(view);
    MeasureObjectView(object, 0, view, 0, 0);
    memcpy(object->viewBox, view, sizeof view);
    SetEmptyBox3D(world);
    MeasureObject3D(object, 0, world, 0);
    memcpy(object->worldBox, world, sizeof world);
    DrawRotatedLabel(dc, text, cx, cz, object->rotation, ObjectFont(object));
}

void DrawMultiLineText(HDC dc, DesignObject* object)
{
    ObjectSegment* c[4];
    if (!object || !dc || !HaveSettings() || !FourCorners(object, c)) return;
    float box[4];
    // Taking minimum and maximum makes the box independent of the order of the corners: x values
    // of 120 and 40 give left 40 and right 120.
    box[kBoxLeft] = fminf(c[0]->point[0], c[2]->point[0]);
    box[kBoxRight] = fmaxf(c[0]->point[0], c[2]->point[0]);
    box[kBoxTop] = fminf(c[0]->point[2], c[2]->point[2]);
    box[kBoxBottom] = fmaxf(c[0]->point[2], c[2]->point[2]);
    // Only the low 16 bits choose the alignment: 1 centres, 2 sets right, and other values stay
    // left.
    DrawTextInBox(dc, ObjectText(object), box, ObjectFont(object), object->alignment & 0xFFFF);
}
