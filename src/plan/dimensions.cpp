// Dimension lines: two measured points joined by a dimension line at an
// offset, with extension lines, end marks and the measured length across
// the middle on a blanked box; the live form that a tool draws and draws
// again to erase; the end marks of lines, stairs and ducts.
#include "plan/plan.h"

#include "ui/ui.h"
#include "model/model.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Draws finished and live dimensions through one routine, DrawDimension, which the two public
// dimension-line functions call with a flag for where the lines lie. It projects the points to the
// view, chooses the short or full form, strokes the lines and hands the text to DrawDimensionText,
// or to DrawLiveDimensionText for the live form. Both kinds of end mark go through DrawMarkShape.
// Positions are kept as view coordinates and are scaled to the metafile only when a shape or text
// is put on its target. Finished text has to come after its line, because its box blanks the
// middle; live output inverts, so an identical second call removes it.
const float kHalfPi = 1.5707964f;
const float kQuarterPi = 0.7853981633974483f;
const float kThreeQuarterPi = 2.356194490192345f;
const float kTwelfthPi = 0.2617993877991494f;
const COLORREF kLiveBlue = RGB(0, 0, 255);
const COLORREF kLiveTextYellow = RGB(255, 255, 0);
const COLORREF kLiveTextFill = RGB(0, 128, 176);
const COLORREF kWallBandRed = RGB(255, 0, 0);
// Side of the square that live text is written in. The text is centred on 250, 250, and whatever
// reaches outside the square is not copied.
const int kXorBlock = 500;
// A suffix is joined to a length only while the whole text stays under this many characters.
const size_t kLengthTextLimit = 250;

// The drawing entry points below test this before they use the settings, since either pointer may
// be null.
bool HaveSettings()
{
    return gCurrentDesign && gCurrentDesign->settings;
}

struct ViewPoint {
    float x, y;
};

ViewPoint Offset(ViewPoint p, float angle, float length)
{
    float dx = 0.0f, dy = 0.0f;
    PolarOffset(angle, length, &dx, &dy);
    return { p.x + dx, p.y + dy };
}

// Goes the same distance the opposite way by negating the length, so the angle needs no half turn.
ViewPoint Minus(ViewPoint p, float angle, float length)
{
    return Offset(p, angle, -length);
}

// The angle runs from a towards b, so swapping the arguments turns it by half a circle. The
// distance is handed back only when the caller asks for it.
float Angle(ViewPoint a, ViewPoint b, float* length = nullptr)
{
    float d = 0.0f;
    float angle = DistanceAndAngle(a.x, a.y, b.x, b.y, &d);
    if (length) *length = d;
    return angle;
}

void Stroke(HDC dc, ViewPoint a, ViewPoint b)
{
    StrokeView(dc, a.x, a.y, b.x, b.y);
}

// The target of a shape: gOutputDC while recording, with every coordinate
// multiplied by the metafile scales; else the context.
HDC ShapeDC(HDC dc)
{
    return gRecordingMetafile && gOutputDC ? gOutputDC : dc;
}

// Scales before rounding, so that the rounding error stays within one device unit and is not
// multiplied by the metafile scale.
POINT ShapePoint(ViewPoint p)
{
    if (gRecordingMetafile)
        return { RoundToDevice(p.x * gMetafileScaleX), RoundToDevice(p.y * gMetafileScaleY) };
    return { RoundToDevice(p.x), RoundToDevice(p.y) };
}

// A polygon filled with `brush` (the stock null brush when null) and
// outlined by the current pen.
void FilledPolygon(HDC dc, const ViewPoint* corners, int count, HBRUSH brush)
{
    HDC target = ShapeDC(dc);
    if (!target) return;
    // Room for a triangle or a quadrilateral; callers pass 3 or 4 as the count.
    POINT points[4];
    for (int i = 0; i < count && i < 4; i++) points[i] = ShapePoint(corners[i]);
    HGDIOBJ old = SelectObject(target, brush ? (HGDIOBJ)brush : GetStockObject(NULL_BRUSH));
    Polygon(target, points, count);
    // The earlier brush goes back here because the caller owns `brush` and may delete it as soon
    // as this returns.
    SelectObject(target, old);
}

// The dot (radius 2) or circle (radius 6) at P: zoomed on screen, truncated,
// with one more unit at the right and bottom; unzoomed and scaled while
// recording.
void RoundMark(HDC dc, ViewPoint p, float radius, float zoomedRadius, HBRUSH brush)
{
    HDC target = ShapeDC(dc);
    if (!target) return;
    HGDIOBJ old = SelectObject(target, brush ? (HGDIOBJ)brush : GetStockObject(NULL_BRUSH));
    if (gRecordingMetafile) {
        POINT a = ShapePoint({ p.x - radius, p.y - radius });
        POINT b = ShapePoint({ p.x + radius + 1.0f, p.y + radius + 1.0f });
        Ellipse(target, a.x, a.y, b.x, b.y);
    } else {
        // Ellipse leaves out the right and bottom edges of its box, hence the extra unit. With p
        // at 100, 50 and a zoomed radius of 2, the box is 98, 48 to 103, 53, which covers 98 to
        // 102 across and keeps the dot centred on p.
        Ellipse(target, (int)(p.x - zoomedRadius), (int)(p.y - zoomedRadius),
                (int)(p.x + zoomedRadius + 1.0f), (int)(p.y + zoomedRadius + 1.0f));
    }
    SelectObject(target, old);
}

// The sizes of the end marks: arrowhead arm, half tick, dot and circle.
struct MarkSizes {
    float arm, tick, dot, circle;
};

// The shapes the two end-mark routines share, in the order of their bits
// and commands: 0 filled arrowhead, 1 hollow, 2 open, 3 tick +45,
// 4 tick -45, 5 dot, 6 circle.
void DrawMarkShape(HDC dc, int shape, ViewPoint p, float theta, const MarkSizes& size,
                   HBRUSH filled, HBRUSH hollow, HBRUSH dotFill)
{
    switch (shape) {
    case 0:
    case 1:
    case 2: {
        // The tip is at p and the two arms leave it 15 degrees to either side of theta. Theta
        // therefore has to point from the tip back along the shaft, not the way the arrow points.
        ViewPoint arrow[3] = { p, Offset(p, theta + kTwelfthPi, size.arm),
                               Offset(p, theta - kTwelfthPi, size.arm) };
        if (shape == 2) {
            Stroke(dc, p, arrow[1]);
            Stroke(dc, p, arrow[2]);
        } else {
            FilledPolygon(dc, arrow, 3, shape == 0 ? filled : hollow);
        }
        break;
    }
    case 3:
        // The two angles are half a circle apart, so this is one straight stroke centred on p and
        // twice size.tick long. The other tick below is built the same way, at right angles to
        // this one.
        Stroke(dc, Offset(p, theta + kQuarterPi, size.tick), Offset(p, theta - kThreeQuarterPi, size.tick));
        break;
    case 4:
        Stroke(dc, Offset(p, theta + kThreeQuarterPi, size.tick), Offset(p, theta - kQuarterPi, size.tick));
        break;
    case 5:
        RoundMark(dc, p, 2.0f, size.dot, dotFill);
        break;
    case 6:
        // The null brush leaves the circle unfilled, so a line that runs through it stays visible.
        RoundMark(dc, p, 6.0f, size.circle, nullptr);
        break;
    default:
        break;
    }
}

// ---- live text ---------------------------------------------------------------------------

// A live text, inverted onto the context so that a second identical call
// removes it: written in yellow on black in the 500 x 500 text context and
// copied with SRCINVERT when that context exists, else filled as a path in
// the inverting mix.
class LiveText {
public:
    // Settles once which of the two ways is used. With a text context, the font is selected and
    // measured there and has the height asked for; without one, everything happens on the target
    // itself, in bold and at a fixed height of -14, and blockHeight is ignored.
    LiveText(HDC dc, LONG blockHeight, int escapement) : dc_(dc)
    {
        LOGFONTA arial{};
        strcpy(arial.lfFaceName, "Arial");
        arial.lfItalic = 1;
        arial.lfPitchAndFamily = 0x34;
        block_ = gTextMeasureDC != nullptr;
        holder_ = block_ ? gTextMeasureDC : dc;
        if (!block_) arial.lfWeight = FW_BOLD;
        font_ = CreatePlanFont(&arial, block_ ? blockHeight : -14, escapement);
        if (font_ && holder_) oldFont_ = SelectObject(holder_, font_);
    }
    ~LiveText()
    {
        // The old font has to go back first, because GDI does not delete a font that is still
        // selected into a context.
        if (oldFont_) SelectObject(holder_, oldFont_);
        if (font_) DeleteObject(font_);
    }
    // To be checked before measuring or drawing; a font that could not be created or a null
    // context makes it false.
    bool ok() const { return font_ && holder_ && dc_; }
    int Width(const char* text) const { return TextWidthPlus2(holder_, text); }
    int Ascent() const
    {
        TextMetrics16 metrics;
        GetTextMetricsOfDC(holder_, &metrics);
        return metrics.ascent;
    }
    // The anchor is the middle of the baseline in both ways of drawing, so callers place the text
    // alike whichever one is in use.
    void Draw(const char* text, ViewPoint anchor)
    {
        int length = (int)strlen(text);
        int x = RoundToDevice(anchor.x), y = RoundToDevice(anchor.y);
        if (block_) {
            RECT area = { 0, 0, kXorBlock, kXorBlock };
            // Black is zero, and inverting with zero changes nothing, so only the letters affect
            // the target. This also wipes the text left by the previous call.
            FillRect(holder_, &area, (HBRUSH)GetStockObject(BLACK_BRUSH));
            int mode = SetBkMode(holder_, TRANSPARENT);
            UINT align = SetTextAlign(holder_, TA_BASELINE | TA_CENTER);
            COLORREF colour = SetTextColor(holder_, kLiveTextYellow);
            TextOutA(holder_, kXorBlock / 2, kXorBlock / 2, text, length);
            SetTextColor(holder_, colour);
            SetTextAlign(holder_, align);
            SetBkMode(holder_, mode);
            // Text written at 250, 250 in the block lands on the anchor because the block is
            // shifted by the same amount: for an anchor at 400, 300 the copy starts at 150, 50.
            // Where the target is white, yellow letters turn it blue in true colour, and the
            // second copy turns it white again.
            BitBlt(dc_, x - kXorBlock / 2, y - kXorBlock / 2, kXorBlock, kXorBlock, holder_, 0, 0,
                   SRCINVERT);
            return;
        }
        // With an opaque background the path would take in the text's background box as well as
        // the letters, and the fill would come out wrong.
        int mode = SetBkMode(dc_, TRANSPARENT);
        UINT align = SetTextAlign(dc_, TA_BASELINE | TA_CENTER);
        SetROP2(dc_, R2_COPYPEN);
        BeginPath(dc_);
        TextOutA(dc_, x, y, text, length);
        EndPath(dc_);
        // Inverts against the page so that filling twice restores it. On white the first fill
        // shows the brush colour itself, and the second, meeting that same colour, gives white
        // again.
        SetROP2(dc_, R2_NOTXORPEN);
        HBRUSH fill = CreateSolidBrush(kLiveTextFill);
        HGDIOBJ oldBrush = SelectObject(dc_, fill ? (HGDIOBJ)fill : GetStockObject(BLACK_BRUSH));
        FillPath(dc_);
        SelectObject(dc_, oldBrush);
        if (fill) DeleteObject(fill);
        SetTextAlign(dc_, align);
        SetBkMode(dc_, mode);
    }

private:
    HDC dc_;
    // The context that holds the font and is measured: the text context in the block form, else
    // the same as dc_.
    HDC holder_ = nullptr;
    bool block_ = false;
    HFONT font_ = nullptr;
    // Set only if the font was really selected, so the destructor knows whether there is something
    // to put back.
    HGDIOBJ oldFont_ = nullptr;
};

// ---- the dimension line ------------------------------------------------------------------

// The two forms differ in where the extension lines and the dimension line
// lie: the plain one beside the measured points, the other on them.
void DrawDimension(bool onPoints, HDC dc, float ax, float az, float bx, float bz, float m1x,
                   float m1z, float m2x, float m2z, uint8_t side, float offset, uint8_t live,
                   uint8_t skipSecond, float gap, uint8_t shortForm, const char* suffix)
{
    if (!dc || !HaveSettings() || !gPlanWindow) return;
    const DesignSettings* settings = gCurrentDesign->settings;
    // The automatic-dimensions setting hides only finished dimensions of the plain form. Live
    // ones, and those that lie on their points, are drawn whatever it says.
    if (!onPoints && !live && !settings->autoDimensions) return;
    HPEN blue = nullptr;
    HGDIOBJ oldPen = nullptr;
    if (live) {
        SetROP2(dc, R2_NOTXORPEN);
        blue = CreatePen(PS_SOLID, 0, kLiveBlue);
        if (blue) oldPen = SelectObject(dc, blue);
    }
    // A quarter turn to one side of the line or the other; adding it to theta gives the side on
    // which the dimension lies.
    float perp = side ? kHalfPi : -kHalfPi;
    float ab[4], m[4];
    ProjectPlanSegment(ax, az, bx, bz, ab);
    ProjectPlanSegment(m1x, m1z, m2x, m2z, m);
    ViewPoint m1 = { m[0], m[1] }, m2 = { m[2], m[3] };
    float len = 0.0f;
    float theta = Angle({ ab[0], ab[1] }, { ab[2], ab[3] }, &len);
    bool isShort = shortForm != 0;
    // Both sides of the comparison are in view units, so the limit grows with the zoom as the line
    // does. The short form leaves out the extension lines, the dimension line and the end marks,
    // and keeps the text.
    if (ZoomFloat(72.0f) > len) isShort = true;

    if (!isShort) {
        const ViewPoint* ends[2] = { &m1, &m2 };
        for (int i = 0; i < (skipSecond ? 1 : 2); i++) {
            ViewPoint p = *ends[i];
            if (onPoints) {
                // Starts on the far side of the point, at theta minus perp, and ends on the near
                // side, so the extension line crosses the point. With offset and gap both 0 it
                // reaches 10 zoomed units each way.
                float inner = ZoomFloat((live ? offset : gap) + 10.0f);
                Stroke(dc, Offset(p, theta - perp, inner), Offset(p, theta + perp, ZoomFloat(offset + 10.0f)));
            } else {
                // Stays on one side and leaves a space next to the point. A live line takes that
                // space from the offset instead of the gap.
                float inner = ZoomFloat((live ? offset : gap) + 3.0f);
                Stroke(dc, Offset(p, theta + perp, inner), Offset(p, theta + perp, ZoomFloat(offset + 22.0f)));
            }
        }
    }
    // For the plain form with offset 5 and gap 5, the extension lines run from 8 to 27 and the
    // dimension line lies at 20, so they pass it by 7. The short form has its text nearer, at 15.
    // These figures are before zooming.
    float lineOffset = onPoints ? ZoomFloat(offset)
                                : ZoomFloat(offset + (isShort ? 10.0f : 15.0f));
    ViewPoint l1 = Offset(m1, theta + perp, lineOffset);
    ViewPoint l2 = Offset(m2, theta + perp, lineOffset);
    if (!live && !isShort) {
        Stroke(dc, l1, l2);
        DrawDimensionEndMark(dc, l1.x, l1.y, l2.x, l2.y, settings->lineWeightCommand, 0);
        // Leaving out the second extension line leaves out the mark at that end too, while the
        // dimension line still runs its full length.
        if (!skipSecond)
            DrawDimensionEndMark(dc, l2.x, l2.y, l1.x, l1.y, settings->lineWeightCommand, 0);
    }
    // The live routine strokes the dimension line itself, in two pieces and with the blue pen and
    // inverting mix set above, which is why the full stroke is skipped for it. The finished
    // routine needs the line to be there already, since its box covers the middle.
    if (live) DrawLiveDimensionText(dc, l1.x, l1.y, l2.x, l2.y, isShort ? 1 : 0);
    else DrawDimensionText(dc, l1.x, l1.y, l2.x, l2.y, m1x, m1z, m2x, m2z, suffix);
    if (blue) {
        // The blue pen must be out of the context before it is deleted.
        if (oldPen) SelectObject(dc, oldPen);
        DeleteObject(blue);
    }
}

}  // namespace

// Marks only the end at x1, y1; the other point just gives the direction, so the other end takes a
// second call with the points swapped.
void DrawLineEndMarks(HDC dc, DesignObject* object, float x1, float y1, float x2, float y2,
                      EndMarkFlags flags)
{
    if (!dc || !HaveSettings()) return;
    ViewPoint p1 = { x1, y1 }, p2 = { x2, y2 };
    float theta = Angle(p1, p2);
    // Turns the mark round so that it lies beyond p1, away from the line, and adds a tail of 36
    // zoomed units there, except for objects of kind 103. The tail is drawn even when no shape bit
    // is set.
    if (flags & kEndMarkReversed) {
        theta = Angle(p2, p1);
        if (!object || object->kind != kKindDimension103)
            Stroke(dc, p1, Offset(p1, theta, ZoomFloat(36.0f)));
    }
    // The lowest set bit wins: with bits 1 and 4 both set, the hollow arrowhead is drawn and the
    // tick is ignored.
    int shape = -1;
    for (int bit = 0; bit < 7 && shape < 0; bit++)
        if (flags & (1 << bit)) shape = bit;
    if (shape < 0) return;
    PlanBrush symbol(dc, SymbolColour());
    // On screen, white hides the line under a hollow arrowhead. While recording, the null brush is
    // used and only the outline is drawn.
    HBRUSH hollow = gRecordingMetafile ? nullptr : (HBRUSH)GetStockObject(WHITE_BRUSH);
    MarkSizes size = { ZoomFloat(12.0f), ZoomFloat(9.0f), ZoomFloat(2.0f), ZoomFloat(6.0f) };
    DrawMarkShape(dc, shape, p1, theta, size, symbol.get(), hollow, symbol.get());
}

// The mark sits at x, y and its arrowhead opens towards the second point, so callers pass the
// other end of the line there.
void DrawDimensionEndMark(HDC dc, float x, float y, float towardX, float towardY,
                          EndMarkStyle style, uint8_t unzoomed)
{
    if (!dc || !HaveSettings()) return;
    // The subtraction below turns the style into shape 0 to 6, which relies on the styles being
    // numbered in the same order as the shapes in DrawMarkShape.
    if (style < kEndMarkFilledArrow || style > kEndMarkCircle) return;
    float theta = Angle({ x, y }, { towardX, towardY });
    auto size = [unzoomed](float v) { return unzoomed ? v : ZoomFloat(v); };
    // Recorded fills are black even when printing in colour.
    PlanBrush filled(dc, gRecordingMetafile ? RGB(0, 0, 0) : ForegroundColour());
    PlanBrush hollow(dc, PaperColour());
    MarkSizes sizes = { size(12.0f), size(9.0f), size(2.0f), size(6.0f) };
    DrawMarkShape(dc, style - kEndMarkFilledArrow, { x, y }, theta, sizes, filled.get(),
                  hollow.get(), filled.get());
}

// The gap matters only for a finished dimension in full form; live and short ones do not use it.
void DrawDimensionLine(HDC dc, float ax, float az, float bx, float bz, float m1x, float m1z,
                       float m2x, float m2z, uint8_t side, float offset, uint8_t live,
                       uint8_t skipSecondExtension, float gap, uint8_t shortForm,
                       const char* suffix)
{
    DrawDimension(false, dc, ax, az, bx, bz, m1x, m1z, m2x, m2z, side, offset, live,
                  skipSecondExtension, gap, shortForm, suffix);
}

// Adds no distance of its own to the offset, so an offset of 0 puts the dimension line right on
// the measured points.
void DrawDimensionLineAlt(HDC dc, float ax, float az, float bx, float bz, float m1x, float m1z,
                          float m2x, float m2z, uint8_t side, float offset, uint8_t live,
                          uint8_t skipSecondExtension, float gap, uint8_t shortForm,
                          const char* suffix)
{
    DrawDimension(true, dc, ax, az, bx, bz, m1x, m1z, m2x, m2z, side, offset, live,
                  skipSecondExtension, gap, shortForm, suffix);
}

// Placed by the ends of the drawn line, but the length shown is taken from the measured points in
// plan coordinates, so neither zoom nor rounding in the view affects it.
void DrawDimensionText(HDC dc, float l1x, float l1y, float l2x, float l2y, float m1x,
                       float m1z, float m2x, float m2z, const char* suffix)
{
    if (!dc || !HaveSettings() || !gPlanWindow) return;
    const DesignSettings* settings = gCurrentDesign->settings;
    // While recording, text is measured on the window's context instead of dc; that one is
    // borrowed and is released at the end.
    HDC measure = gRecordingMetafile ? GetDC(gPlanWindow) : dc;
    if (!measure) return;
    ViewPoint mid = { (l1x + l2x) / 2.0f, (l1y + l2y) / 2.0f };
    float theta = Angle({ UnzoomFloat(l1x), UnzoomFloat(l1y) }, { UnzoomFloat(l2x), UnzoomFloat(l2y) });
    bool flipped = false;
    float degrees = TextDegrees(theta, &flipped, true);
    // The measuring context's font goes back (at the block's end) before the
    // context is released.
    {
        PlanFontSelection selection(measure, &settings->textFont,
                                    ZoomedFontHeight((float)settings->textFont.lfHeight),
                                    RoundToDevice(degrees * 10.0f));
        if (HFONT font = selection.font()) {
            // The font was selected only for measuring, so the recording context needs it as well.
            // It has to be taken out again before the selection object ends its hold on the font.
            HGDIOBJ oldOutputFont =
                gRecordingMetafile && gOutputDC ? SelectObject(gOutputDC, font) : nullptr;

            char text[kLengthTextLimit + kLengthTextSize];
            FormatLength(PageToDesignLength(Distance2D(m1x, m1z, m2x, m2z), settings, 0), text,
                         kLengthTextSize);
            // A suffix that would make the text too long is dropped whole, not cut. The buffer has
            // room for the limit on top of the formatted length.
            if (suffix && strlen(text) + strlen(suffix) < kLengthTextLimit) strcat(text, suffix);

            TextMetrics16 metrics;
            selection.Metrics(&metrics);
            // The 4 leaves 2 units free at each end. A measured width of 40 gives 44 and a half
            // width of 22; an ascent of 13 gives a half height of 6, as the halving drops the
            // remainder.
            int width = TextWidthPlus2(measure, text) + 4;
            // The blank box and the anchor are laid out in view units and
            // scaled to the printer while recording, like the line under them.
            float hw = MeasuredToView((float)(width / 2), true);
            float hh = MeasuredToView((float)(metrics.ascent / 2), false);
            // The text box turns with the line as drawn, not as read.
            ViewPoint h = Offset({ 0.0f, 0.0f }, theta + kHalfPi, hh);
            ViewPoint e = Offset({ 0.0f, 0.0f }, theta, hw);
            ViewPoint box[4] = { { mid.x + e.x + h.x, mid.y + e.y + h.y },
                                 { mid.x - e.x + h.x, mid.y - e.y + h.y },
                                 { mid.x - e.x - h.x, mid.y - e.y - h.y },
                                 { mid.x + e.x - h.x, mid.y + e.y - h.y } };
            HDC target = ShapeDC(dc);
            if (gRecordingMetafile) {
                // With the null pen the box gets no outline, which would otherwise show as a frame
                // round the text.
                HGDIOBJ oldPen = SelectObject(target, GetStockObject(NULL_PEN));
                FilledPolygon(dc, box, 4, (HBRUSH)GetStockObject(WHITE_BRUSH));
                SelectObject(target, oldPen);
            } else {
                // Most dimensions run along an axis, and a plan draws one or
                // more for every wall: their blanks are upright rectangles.
                PlanBrush paper(dc, PaperColour());
                HBRUSH brush = paper.get() ? paper.get() : (HBRUSH)GetStockObject(WHITE_BRUSH);
                POINT corners[4];
                for (int i = 0; i < 4; i++) corners[i] = ShapePoint(box[i]);
                // When this returns false nothing upright could be filled, and the box is drawn as
                // a polygon instead.
                if (!FillUprightQuad(target, corners, brush)) {
                    HGDIOBJ oldPen = SelectObject(target, GetStockObject(NULL_PEN));
                    FilledPolygon(dc, box, 4, brush);
                    SelectObject(target, oldPen);
                }
            }

            // The baseline goes half the ascent off the line so that the letters are centred on
            // it. Flipped text is turned by half a circle, so its baseline belongs on the opposite
            // side.
            ViewPoint anchor = flipped ? ViewPoint{ mid.x + h.x, mid.y + h.y }
                                       : ViewPoint{ mid.x - h.x, mid.y - h.y };
            POINT at = ShapePoint(anchor);
            int mode = SetBkMode(target, TRANSPARENT);
            UINT align = SetTextAlign(target, TA_BASELINE | TA_CENTER);
            COLORREF colour = SetTextColor(target, SymbolColour());
            TextOutA(target, at.x, at.y, text, (int)strlen(text));
            SetTextColor(target, colour);
            SetTextAlign(target, align);
            SetBkMode(target, mode);

            if (oldOutputFont) SelectObject(gOutputDC, oldOutputFont);
        }
    }
    if (measure != dc) ReleaseDC(gPlanWindow, measure);
}

// Works out the length from the ends of the line on the view, with the zoom taken out, so the two
// ends must be as far apart as the measured points. The lines use the pen and mix the caller has
// selected.
void DrawLiveDimensionText(HDC dc, float l1x, float l1y, float l2x, float l2y,
                           uint8_t shortForm)
{
    if (!dc || !HaveSettings() || !gPlanWindow) return;
    ViewPoint l1 = { l1x, l1y }, l2 = { l2x, l2y };
    ViewPoint mid = { (l1x + l2x) / 2.0f, (l1y + l2y) / 2.0f };
    float unzoomedLength = 0.0f;
    float theta = Angle({ UnzoomFloat(l1x), UnzoomFloat(l1y) },
                        { UnzoomFloat(l2x), UnzoomFloat(l2y) }, &unzoomedLength);
    bool flipped = false;
    float degrees = TextDegrees(theta, &flipped, false);
    char text[kLengthTextSize];
    FormatLength(PageToDesignLength(unzoomedLength, gCurrentDesign->settings, 0), text,
                 sizeof text);

    LiveText live(dc, -12, RoundToDevice(degrees * 10.0f));
    if (!live.ok()) return;
    float hw = (float)((live.Width(text) + 4) / 2);
    // The line stops short of the text on both sides. There is no blank box here, and in the
    // inverting mix a line running through the letters would invert them where they cross.
    if (!shortForm) {
        Stroke(dc, l1, Minus(mid, theta, hw));
        Stroke(dc, l2, Offset(mid, theta, hw));
    }
    ViewPoint h = Offset({ 0.0f, 0.0f }, theta + kHalfPi, (float)(live.Ascent() / 2));
    ViewPoint anchor = flipped ? ViewPoint{ mid.x + h.x, mid.y + h.y }
                               : ViewPoint{ mid.x - h.x, mid.y - h.y };
    live.Draw(text, anchor);
}

// Takes the angle in degrees, unlike the dimension texts, which get theirs from the ends of a
// line. Drawing the same label again removes it.
void DrawElevationLabel(HDC dc, const char* text, float x, float z, float degrees)
{
    if (!dc || !text || !HaveSettings() || !gPlanWindow) return;
    ViewPoint anchor{};
    PlanPointToView(x, z, &anchor.x, &anchor.y, true);
    anchor.y -= 7.0f;
    LONG height = ZoomedFontHeight(-16.0f);
    // Heights are negative, so this is a lower limit on size: -6 becomes -10, while -20 stays as
    // it is.
    if (height > -10) height = -10;
    bool flipped = false;
    float shown = TextDegrees(degrees * 0.017453292519943295f, &flipped, false);
    LiveText live(dc, height, RoundToDevice(shown * 10.0f));
    if (live.ok()) live.Draw(text, anchor);
}

// Builds the band in plan coordinates and projects its corners afterwards, so the width follows
// the scale of the plan. The points given are the middle line, with half of the width to each
// side.
void DrawWallPreviewBand(HDC dc, float x1, float z1, float x2, float z2, float width,
                         uint8_t side)
{
    if (!dc || !HaveSettings()) return;
    float length = 0.0f;
    float theta1 = DistanceAndAngle(x1, z1, x2, z2, &length);
    float theta2 = DistanceAndAngle(x2, z2, x1, z1, &length);
    float half = width / 2.0f;
    ViewPoint p1 = { x1, z1 }, p2 = { x2, z2 };
    // The second angle is half a circle from the first, so theta2 minus a quarter turn points the
    // same way as theta1 plus one. That puts a and b on one side, c and d on the other, and the
    // order a, b, c, d goes round the band without crossing itself.
    ViewPoint a = Offset(p1, theta1 + kHalfPi, half), b = Offset(p2, theta2 - kHalfPi, half);
    ViewPoint c = Offset(p2, theta2 + kHalfPi, half), d = Offset(p1, theta1 - kHalfPi, half);
    float first[4], second[4];
    ProjectPlanSegment(a.x, a.y, b.x, b.y, first);
    ProjectPlanSegment(c.x, c.y, d.x, d.y, second);
    POINT corners[4] = { { RoundToDevice(first[0]), RoundToDevice(first[1]) },
                         { RoundToDevice(first[2]), RoundToDevice(first[3]) },
                         { RoundToDevice(second[0]), RoundToDevice(second[1]) },
                         { RoundToDevice(second[2]), RoundToDevice(second[3]) } };
    HBRUSH red = CreateSolidBrush(kWallBandRed);
    HGDIOBJ oldBrush = SelectObject(dc, red ? (HGDIOBJ)red : GetStockObject(BLACK_BRUSH));
    // Without an outline, the band is just the fill, in whatever mix the context has at that
    // moment.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, corners, 4);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    if (red) DeleteObject(red);
    // Drawn live, with the middle line as both direction and measured points, so the text gives
    // the length of that line and not of a face of the band.
    DrawDimensionLine(dc, x1, z1, x2, z2, x1, z1, x2, z2, side, 5.0f, 1, 0, 5.0f, 0, nullptr);
}
