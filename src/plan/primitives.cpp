// The drawing primitives every plan drawer ends in, and where each stroke
// goes: a recording (metafile, printer page) scaled, a 2D or 3D DXF export,
// or the device context given.
#include "plan/plan.h"

#include "ui/ui.h"
#include "model/model.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Turns projected, zoomed or recorded coordinates into GDI calls on a context, or hands them to
// the export hooks. Plan segments are projected first, scaled if a recording is on, then reach
// LineOnDC, which rounds them and either draws at once or adds them to the open stroke run.
// BeginStrokeRun opens that run and EndStrokeRun closes it, and whoever changes the pen between
// the two has to flush first. Text drawers share fonts through a PlanFontKeeping on the same
// context, with a PlanFontSelection alive around each text. The recording flag, output context and
// scales are globals read throughout, so they must be set before drawing starts.
uint8_t gDxfLines2D = 0;
uint8_t gDxfLines3D = 0;

// While this is set, DrawClippedLine and StrokeView ignore the context passed to them and use
// gOutputDC. Recording() needs both, so with no output context those strokes are dropped.
uint8_t gRecordingMetafile = 0;
HDC gOutputDC = nullptr;
// Applied after projection: a view x of 100 at scale 4 lands on 400. Font heights and line widths
// use the X scale alone.
float gMetafileScaleX = 1.0f;
float gMetafileScaleY = 1.0f;
uint8_t gPrintInColor = 0;
int16_t gExportMode = 0;
HANDLE gExportFile = nullptr;
// When 0, BeginStrokeRun refuses and every line is drawn singly.
uint8_t gBatchPlanDrawing = 1;

namespace {

// The open stroke run: the context it draws on and its device points so
// far. A line that starts where the last one ended adds one point; any
// other line draws the run and starts a new one.
const int kRunPoints = 512;
// Null while no run is open. The callers of LineOnDC rule out a null context first, so its
// comparison with this can match only an open run.
HDC gRunDC = nullptr;
POINT gRunPoints[kRunPoints];
int gRunCount = 0;

// The lines (0,0)-(10,0) and (10,0)-(10,5) become three points of one polyline; a next line from
// (0,0) draws them and starts again with two points.
void AddToStrokeRun(int x1, int y1, int x2, int y2)
{
    // A full run also fails this test, so the line that finds no room is drawn as the start of the
    // next run, from the point where the last one ended.
    if (gRunCount > 0 && gRunCount < kRunPoints && gRunPoints[gRunCount - 1].x == x1
        && gRunPoints[gRunCount - 1].y == y1) {
        gRunPoints[gRunCount++] = { x2, y2 };
        return;
    }
    FlushStrokeRun();
    gRunPoints[0] = { x1, y1 };
    gRunPoints[1] = { x2, y2 };
    gRunCount = 2;
}

// Both comparisons are false for NaN, so a coordinate that could not be computed is turned down as
// well.
bool InsideDeviceRange(float v)
{
    return v > -kDeviceLimit && v < kDeviceLimit;
}

bool Recording()
{
    return gRecordingMetafile && gOutputDC;
}

// Dividing by 257 maps the 16-bit range exactly onto 8 bits: 65535 gives 255 and 0 gives 0.
COLORREF DesignColor(const uint16_t* channels)
{
    return RGB(channels[0] / 257, channels[1] / 257, channels[2] / 257);
}

// Joining is decided on rounded coordinates, so two lines whose float ends differ slightly still
// join when they meet on the same pixel.
void LineOnDC(HDC dc, float x1, float y1, float x2, float y2)
{
    if (dc == gRunDC) {
        AddToStrokeRun(RoundToDevice(x1), RoundToDevice(y1), RoundToDevice(x2), RoundToDevice(y2));
        return;
    }
    MovePenTo(dc, RoundToDevice(x1), RoundToDevice(y1));
    LineTo(dc, RoundToDevice(x2), RoundToDevice(y2));
}

}  // namespace

// Plan points lie at height 0. Fills v with x1, y1, x2, y2 in view coordinates and drops the
// depth; no zoom is applied here.
void ProjectPlanSegment(float x1, float z1, float x2, float z2, float* v)
{
    float y1 = 0.0f, y2 = 0.0f;
    ProjectSegmentToView(&x1, &y1, &z1, &x2, &y2, &z2, gViewPerspective);
    v[0] = x1;
    v[1] = y1;
    v[2] = x2;
    v[3] = y2;
}

// Either result pointer may be null. Perspective needs both the argument and the view's own
// setting, so a caller can ask for the flat position in a perspective view.
void PlanPointToView(float x, float z, float* vx, float* vy, bool perspective)
{
    float y = 0.0f;
    TransformPointToView(&x, &y, &z, gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin,
                         gViewEye[0], gViewEye[1], gViewEye[2], 1);
    if (perspective && gViewPerspective)
        ApplyPerspective(&x, &y, &z, gPerspectiveDistance, 0.0f, 0.0f, 0.0f);
    if (vx) *vx = x;
    if (vy) *vy = y;
}

COLORREF ForegroundColour()
{
    if (!gCurrentDesign || !gCurrentDesign->settings) return RGB(0, 0, 0);
    return DesignColor(gCurrentDesign->settings->foregroundColor);
}

// A recording is black unless colour printing is on; the screen takes the design's foreground.
COLORREF SymbolColour()
{
    if (gRecordingMetafile && !gPrintInColor) return RGB(0, 0, 0);
    return ForegroundColour();
}

// A recording's paper is white whatever background the design has.
COLORREF PaperColour()
{
    if (gRecordingMetafile || !gCurrentDesign || !gCurrentDesign->settings)
        return RGB(255, 255, 255);
    return DesignColor(gCurrentDesign->settings->backgroundColor);
}

// Takes view coordinates: nothing is projected or zoomed, and the export flags are not consulted.
void StrokeView(HDC dc, float x1, float y1, float x2, float y2)
{
    if (gRecordingMetafile) RecordLine2D(x1, y1, x2, y2);
    else if (dc) LineOnDC(dc, x1, y1, x2, y2);
}

namespace {

// The innermost living PlanFontKeeping. Each one remembers the one it replaced and puts it back,
// so they must end in the reverse order of their making.
PlanFontKeeping* gFontKeeping = nullptr;

// The font CreatePlanFont makes, with the face name's bytes after its end
// cleared, so that two requests for one font compare equal byte for byte,
// and a font that leaves its quality to the system asking for the quality
// the system gives it (ScreenTextQuality), unless it is being recorded.
LOGFONTA PlanFontRequest(const LOGFONTA* font, LONG height, int escapement)
{
    LOGFONTA made = *font;
    // At most 31 characters are counted, so the clearing below writes at least one byte and the
    // name is terminated even if the source was not.
    const size_t length = strnlen(font->lfFaceName, LF_FACESIZE - 1);
    memset(made.lfFaceName + length, 0, LF_FACESIZE - length);
    made.lfHeight = height;
    made.lfEscapement = escapement;
    made.lfOrientation = escapement;
    // An open keeping has already asked for the system's quality, which spares a query for each
    // text.
    if (made.lfQuality == DEFAULT_QUALITY && !gRecordingMetafile)
        made.lfQuality = gFontKeeping ? gFontKeeping->quality() : ScreenTextQuality();
    return made;
}

}  // namespace

// Smoothing of another type than the standard one keeps DEFAULT_QUALITY, leaving the choice to the
// system.
BYTE TextQualityOfSmoothing(BOOL smoothing, UINT type)
{
    if (!smoothing) return NONANTIALIASED_QUALITY;
    return type == FE_FONTSMOOTHINGSTANDARD ? ANTIALIASED_QUALITY : DEFAULT_QUALITY;
}

// If either query fails the quality stays DEFAULT_QUALITY, since the answers could not be relied
// on.
BYTE ScreenTextQuality()
{
    BOOL smoothing = TRUE;
    UINT type = 0;
    if (!SystemParametersInfoA(SPI_GETFONTSMOOTHING, 0, &smoothing, 0)
        || !SystemParametersInfoA(SPI_GETFONTSMOOTHINGTYPE, 0, &type, 0))
        return DEFAULT_QUALITY;
    return TextQualityOfSmoothing(smoothing, type);
}

// The caller owns the font and must delete it; this path does not use the kept fonts. Null when no
// font is given or GDI cannot make one.
HFONT CreatePlanFont(const LOGFONTA* font, LONG height, int escapement)
{
    if (!font) return nullptr;
    const LOGFONTA made = PlanFontRequest(font, height, escapement);
    return CreateFontIndirectA(&made);
}

// The smoothing settings are read once here, so a change to them during the keeping's life does
// not reach its fonts.
PlanFontKeeping::PlanFontKeeping(HDC dc)
    : outer_(gFontKeeping), dc_(dc), quality_(ScreenTextQuality())
{
    gFontKeeping = this;
}

PlanFontKeeping::~PlanFontKeeping()
{
    gFontKeeping = outer_;
    // With nothing kept, original_ was not set and there is no font to put back.
    if (!keptCount_) return;
    // Something else may have selected another font over the kept one and
    // left it: that one stays, and the kept fonts, none of them selected, go.
    if (SlotOf(GetCurrentObject(dc_, OBJ_FONT)) >= 0) SelectObject(dc_, original_);
    // This comes after the original font is selected again, because GDI does not delete a font
    // that is still selected in a context.
    for (int i = 0; i < keptCount_; i++) DeleteObject(kept_[i].font);
}

int PlanFontKeeping::SlotOf(HGDIOBJ font) const
{
    for (int i = 0; i < keptCount_; i++)
        if (kept_[i].font == font) return i;
    return -1;
}

// Comparing bytes works because LOGFONTA has no padding and PlanFontRequest clears the tail of the
// face name.
int PlanFontKeeping::SlotFor(const LOGFONTA& request) const
{
    for (int i = 0; i < keptCount_; i++)
        if (memcmp(&kept_[i].request, &request, sizeof request) == 0) return i;
    return -1;
}

// Ends in one of three states: a kept font is reused, a new font is made and handed to the
// keeping, or a new font is made for this text alone. keeping_ is set in the first two, and the
// destructor and Metrics go by it.
PlanFontSelection::PlanFontSelection(HDC dc, const LOGFONTA* font, LONG height, int escapement)
    : dc_(dc)
{
    if (!dc || !font) return;
    PlanFontKeeping* keeping = gFontKeeping;
    const LOGFONTA request = PlanFontRequest(font, height, escapement);
    // A keeping serves one selection at a time. A nested selection gets a font of its own;
    // otherwise it could replace the font the outer text is still using.
    bool canKeep = keeping && keeping->dc_ == dc && !keeping->inUse_;
    int selectedSlot = -1;
    if (canKeep && keeping->keptCount_ > 0) {
        selectedSlot = keeping->SlotOf(GetCurrentObject(dc, OBJ_FONT));
        // A font that other drawing selected over the kept one and left is
        // selected again after this text, which is then not kept.
        canKeep = selectedSlot >= 0;
    }
    const int keptSlot = canKeep ? keeping->SlotFor(request) : -1;
    // If the wanted font is already selected, SelectObject is skipped. This is the usual case for
    // a row of texts in one font.
    if (keptSlot >= 0
        && (keptSlot == selectedSlot || SelectObject(dc, keeping->kept_[keptSlot].font))) {
        font_ = keeping->kept_[keptSlot].font;
        keeping_ = keeping;
        slot_ = keptSlot;
        keeping->inUse_ = true;
        return;
    }
    font_ = CreateFontIndirectA(&request);
    if (!font_) return;
    // If selecting fails, old_ stays null; the font is then not kept and the destructor deletes it
    // without restoring anything.
    old_ = SelectObject(dc, font_);
    // A kept font of the same request that could not be selected keeps its
    // place; this one goes after the text.
    if (!canKeep || !old_ || keptSlot >= 0) return;
    // Only the first kept font replaces the caller's own. Later ones replace another kept font,
    // which must not be taken for the original.
    if (keeping->keptCount_ == 0) keeping->original_ = old_;
    // No kept font is selected now: once every slot is used, the oldest
    // made one gives its place.
    int slot = keeping->keptCount_;
    if (slot < PlanFontKeeping::kKeptFonts) {
        keeping->keptCount_++;
    } else {
        // Slots are replaced in rotation, starting again at 0 after the last one.
        slot = keeping->nextReplaced_;
        keeping->nextReplaced_ = (slot + 1) % PlanFontKeeping::kKeptFonts;
        DeleteObject(keeping->kept_[slot].font);
    }
    // The last value marks the slot as unmeasured, so a replaced slot does not hand out the
    // metrics of its former font.
    keeping->kept_[slot] = { request, font_, {}, false };
    keeping->inUse_ = true;
    keeping_ = keeping;
    slot_ = slot;
}

// A kept font stays selected for the next text, and the keeping restores the original at its end.
// A font of this text alone is deselected before it is deleted.
PlanFontSelection::~PlanFontSelection()
{
    if (keeping_) {
        keeping_->inUse_ = false;
        return;
    }
    if (!font_) return;
    if (old_) SelectObject(dc_, old_);
    DeleteObject(font_);
}

// The font must still be selected when this is called, since the context is what gets measured. A
// kept font is measured once and its slot answers from then on.
void PlanFontSelection::Metrics(TextMetrics16* metrics) const
{
    if (!metrics) return;
    if (!keeping_) {
        GetTextMetricsOfDC(dc_, metrics);
        return;
    }
    PlanFontKeeping::KeptFont& kept = keeping_->kept_[slot_];
    if (!kept.measured) {
        GetTextMetricsOfDC(dc_, &kept.metrics);
        kept.measured = true;
    }
    *metrics = kept.metrics;
}

LONG ZoomedFontHeight(float height)
{
    float h = ZoomFloat(height);
    if (gRecordingMetafile) h *= gMetafileScaleX;
    h -= 0.5f;
    // Only NaN differs from itself. It has to go before the cast, as do values beyond the limits
    // below.
    if (!(h == h)) h = -1.0f;
    if (h > 32767.0f) h = 32767.0f;
    if (h < -32767.0f) h = -32767.0f;
    LONG truncated = (LONG)h;
    // GDI reads a height of 0 as a request for its default size, so the smallest height is asked
    // for instead.
    return truncated == 0 ? -1 : truncated;
}

// Undoes the recording scale on a length measured on the output context: 400 units at scale 4 are
// 100 in the view. A scale of 0 or less leaves the length as it is.
float MeasuredToView(float length, bool across)
{
    if (!gRecordingMetafile) return length;
    const float scale = across ? gMetafileScaleX : gMetafileScaleY;
    return scale > 0.0f ? length / scale : length;
}

float PrintAdjustedDegrees(float degrees)
{
    if (!gRecordingMetafile) return degrees;
    // The test uses the rounded angle, so 89.6 counts as 90 and becomes 89.7. The list runs to 450
    // because TextDegrees turns 270 into 450.
    switch (RoundToDevice(degrees)) {
    case 0: case 90: case 180: case 270: case 360: case 450:
        return degrees + 0.1f;
    default:
        return degrees;
    }
}

// Turns text that would stand on its head by half a turn: 120 degrees becomes 300 and is reported
// as flipped, while exactly 90 stays. The caller needs the flag to move the text's anchor to its
// other end.
float TextDegrees(float radians, bool* flipped, bool printAdjust)
{
    float degrees = (float)(radians * 57.29577951308232);
    bool flip = degrees > 90.0f && degrees <= 270.0f;
    if (flip) degrees += 180.0f;
    if (flipped) *flipped = flip;
    return printAdjust ? PrintAdjustedDegrees(degrees) : degrees;
}

// Adds a half and then truncates towards zero: 2.6 becomes 3.1 and gives 3, while -2.6 becomes
// -2.1 and gives -2. NaN gives 0 and values out of range stop at the 16-bit limits; both are
// settled before the cast, whose result would otherwise be undefined.
int16_t RoundToDevice(float value)
{
    float v = value + 0.5f;
    if (!(v == v)) return 0;
    if (v >= 32767.0f) return 32767;
    if (v <= -32768.0f) return -32768;
    return (int16_t)(int32_t)v;
}

// False means nothing was drawn and the caller has to fill the polygon itself.
bool FillUprightQuad(HDC dc, const POINT* c, HBRUSH brush)
{
    if (!dc || !c || !brush) return false;
    // The corners may run round the rectangle starting with a vertical edge or with a horizontal
    // one.
    const bool upright =
        (c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y)
        || (c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x);
    // FillRect ignores the raster mode, and a transform or another mapping mode could shift the
    // edges, so only the plain setup is accepted.
    if (!upright || GetROP2(dc) != R2_COPYPEN || GetMapMode(dc) != MM_TEXT
        || GetGraphicsMode(dc) != GM_COMPATIBLE)
        return false;
    // A metafile keeps the polygon it always recorded.
    const DWORD type = GetObjectType(dc);
    if (type != OBJ_MEMDC && type != OBJ_DC) return false;
    // The first and third corners are opposite ones; a polygon's fill takes
    // the left and top edges and leaves the right and bottom ones, as
    // FillRect does.
    RECT rect = { std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
                  std::max(c[0].y, c[2].y) };
    // A rectangle with no width or height covers no pixel, so it counts as done.
    if (rect.left < rect.right && rect.top < rect.bottom) FillRect(dc, &rect, brush);
    return true;
}

// ---- lines ------------------------------------------------------------------------

bool BeginStrokeRun(HDC dc)
{
    // Lines gathered on an earlier context are drawn before anything is decided, and a refusal
    // below leaves no run open.
    EndStrokeRun();
    if (!gBatchPlanDrawing || !dc || gRecordingMetafile || gDxfLines2D || gDxfLines3D)
        return false;
    // Metafiles and printer pages keep their line records as they are.
    const DWORD type = GetObjectType(dc);
    if (type != OBJ_MEMDC && type != OBJ_DC) return false;
    if (GetROP2(dc) != R2_COPYPEN) return false;
    // Only a thin solid pen draws a polyline exactly as its separate
    // lines: a styled pen would carry its dashes across the corners and a
    // wide one would join them.
    LOGPEN pen{};
    HGDIOBJ selected = GetCurrentObject(dc, OBJ_PEN);
    // An extended pen does not report itself as a LOGPEN, so its size differs and the run is
    // refused.
    if (!selected || GetObjectA(selected, sizeof pen, &pen) != (int)sizeof pen) return false;
    if (pen.lopnStyle != PS_SOLID || pen.lopnWidth.x > 1) return false;
    gRunDC = dc;
    gRunCount = 0;
    return true;
}

// The points are drawn with the pen and raster mode selected now, not those of the time they were
// added, so call this before changing either. The run stays open for further lines.
void FlushStrokeRun()
{
    if (gRunDC && gRunCount >= 2) {
        Polyline(gRunDC, gRunPoints, gRunCount);
        // Where the last separate line would have left the pen.
        MoveToEx(gRunDC, gRunPoints[gRunCount - 1].x, gRunPoints[gRunCount - 1].y, nullptr);
    }
    gRunCount = 0;
}

// The flush comes first because it draws on gRunDC.
void EndStrokeRun()
{
    FlushStrokeRun();
    gRunDC = nullptr;
}

// The coordinates are zoomed, then projected, then tested. A recording leaves before the zoom, so
// the zoom argument has no effect there.
void DrawClippedLine(HDC dc, float x1, float y1, float z1, float x2, float y2, float z2,
                     uint8_t zoom)
{
    if (gRecordingMetafile) {
        RecordLine(x1, y1, z1, x2, y2, z2);
        return;
    }
    if (!dc) return;
    if (zoom) {
        x1 = ZoomFloat(x1);
        y1 = ZoomFloat(y1);
        z1 = ZoomFloat(z1);
        x2 = ZoomFloat(x2);
        y2 = ZoomFloat(y2);
        z2 = ZoomFloat(z2);
    }
    ProjectSegmentToView(&x1, &y1, &z1, &x2, &y2, &z2, gViewPerspective);
    // One end out of range drops the whole line; it is not cut at the edge.
    if (!InsideDeviceRange(x1) || !InsideDeviceRange(y1) || !InsideDeviceRange(x2)
        || !InsideDeviceRange(y2))
        return;
    // With both export flags set, the 2D export wins.
    if (gDxfLines2D) {
        gPlanHooks.emitDxfLine2D(x1, y1, x2, y2, gExportMode, gExportFile);
    } else if (gDxfLines3D) {
        gPlanHooks.emitDxfLine3D(x1, y1, z1, x2, y2, z2, gExportMode, gExportFile);
    } else {
        LineOnDC(dc, x1, y1, x2, y2);
    }
}

void RecordLine(float x1, float y1, float z1, float x2, float y2, float z2)
{
    if (!Recording()) return;
    ProjectSegmentToView(&x1, &y1, &z1, &x2, &y2, &z2, gViewPerspective);
    // Scaling comes before the range test, so the test sees the coordinates that are really drawn.
    x1 *= gMetafileScaleX;
    x2 *= gMetafileScaleX;
    y1 *= gMetafileScaleY;
    y2 *= gMetafileScaleY;
    if (!InsideDeviceRange(x1) || !InsideDeviceRange(y1) || !InsideDeviceRange(x2)
        || !InsideDeviceRange(y2))
        return;
    LineOnDC(gOutputDC, x1, y1, x2, y2);
}

// For points already in view coordinates. There is no range test: rounding holds far points at the
// 16-bit limits.
void RecordLine2D(float x1, float y1, float x2, float y2)
{
    if (!Recording()) return;
    LineOnDC(gOutputDC, x1 * gMetafileScaleX, y1 * gMetafileScaleY, x2 * gMetafileScaleX,
             y2 * gMetafileScaleY);
}

void RecordMoveTo(float x, float y)
{
    if (!Recording()) return;
    MovePenTo(gOutputDC, RoundToDevice(x * gMetafileScaleX), RoundToDevice(y * gMetafileScaleY));
}

void RecordLineTo(float x, float y)
{
    if (!Recording()) return;
    LineTo(gOutputDC, RoundToDevice(x * gMetafileScaleX), RoundToDevice(y * gMetafileScaleY));
}

// No raster mode is set here. The line is drawn in whatever mode the window's context already has,
// so inverting depends on that.
void DrawXorLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t zoom)
{
    if (!gPlanWindow) return;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    int a = x1, b = y1, c = x2, d = y2;
    if (zoom) {
        a = ZoomInt(a);
        b = ZoomInt(b);
        c = ZoomInt(c);
        d = ZoomInt(d);
    }
    MovePenTo(dc, a, b);
    LineTo(dc, (int16_t)c, (int16_t)d);
    ReleaseDC(gPlanWindow, dc);
}

// While recording, this draws scaled on the context passed in, not on gOutputDC as RecordLine
// does.
void DrawSymbolLine(HDC dc, float x1, float z1, float x2, float z2)
{
    float v[4];
    ProjectPlanSegment(x1, z1, x2, z2, v);
    if (gRecordingMetafile) {
        if (dc) LineOnDC(dc, v[0] * gMetafileScaleX, v[1] * gMetafileScaleY,
                         v[2] * gMetafileScaleX, v[3] * gMetafileScaleY);
    } else if (gDxfLines2D) {
        gPlanHooks.emitDxfLine2D(v[0], v[1], v[2], v[3], gExportMode, gExportFile);
    } else if (dc) {
        LineOnDC(dc, v[0], v[1], v[2], v[3]);
    }
    // The 3D export is made in addition to the output above, with the projected points at height
    // 0.
    if (gDxfLines3D)
        gPlanHooks.emitDxfLine3D(v[0], v[1], 0.0f, v[2], v[3], 0.0f, gExportMode, gExportFile);
}

// ---- dashed lines --------------------------------------------------------------------

void BuildLinePattern(int16_t lineStyle, LinePattern* pattern, float penWidth)
{
    // Other styles leave the pattern untouched.
    if (!pattern || lineStyle < 7 || lineStyle > 14) return;
    // Gaps widen with the pen so that thick dashes stay apart: a width of 4 gives a factor of 2
    // and a gap of 12, a width of 1 or less a gap of 6.
    float g = penWidth > 1.0f ? penWidth / 4.0f + 1.0f : 1.0f;
    float gap = 6.0f * g;
    // Pieces alternate between dash and gap, beginning with a dash, so even indexes are the drawn
    // ones.
    float pieces[6] = {};
    int count = 0;
    switch (lineStyle) {
    case 7:  { float p[] = { 60, gap, 7, gap }; count = 4; memcpy(pieces, p, sizeof p); break; }
    case 8:  { float p[] = { 60, gap, 7, gap, 7, gap }; count = 6; memcpy(pieces, p, sizeof p); break; }
    case 9:  { float p[] = { 20, gap }; count = 2; memcpy(pieces, p, sizeof p); break; }
    case 10: { float p[] = { 8, gap }; count = 2; memcpy(pieces, p, sizeof p); break; }
    case 11: { float p[] = { 8, gap, 8, 12.0f * g }; count = 4; memcpy(pieces, p, sizeof p); break; }
    case 12: { float p[] = { 60, gap, 2, gap, 2, gap }; count = 6; memcpy(pieces, p, sizeof p); break; }
    case 13: { float p[] = { 2, gap }; count = 2; memcpy(pieces, p, sizeof p); break; }
    default: { float p[] = { 60, gap, 2, gap }; count = 4; memcpy(pieces, p, sizeof p); break; }
    }
    pattern->pieceCount = (int16_t)count;
    for (int i = 0; i < 6; i++) pattern->pieces[i] = i < count ? ZoomFloat(pieces[i]) : 0.0f;
    pattern->index = 0;
    pattern->used = 0.0f;
}

namespace {

// Moves the pattern's pen along the line by `length`, drawing in a dash
// piece and only moving in a gap piece.
void AdvancePattern(HDC dc, float* x, float* y, float angle, float length, bool dash)
{
    // The position is kept in floats and rounded only for drawing, so rounding errors do not add
    // up along the line.
    float dx = 0.0f, dy = 0.0f;
    PolarOffset(angle, length, &dx, &dy);
    *x += dx;
    *y += dy;
    if (Recording()) {
        if (dash) RecordLineTo(*x, *y);
        else RecordMoveTo(*x, *y);
    } else if (dc) {
        if (dash) LineTo(dc, RoundToDevice(*x), RoundToDevice(*y));
        else MovePenTo(dc, RoundToDevice(*x), RoundToDevice(*y));
    }
}

}  // namespace

void DrawPatternedLine(HDC dc, float x1, float z1, float x2, float z2, LinePattern* pattern,
                       uint8_t continuing)
{
    if (!pattern || (!dc && !Recording())) return;
    float v[4];
    ProjectPlanSegment(x1, z1, x2, z2, v);
    float remaining = 0.0f;
    float angle = DistanceAndAngle(v[0], v[1], v[2], v[3], &remaining);
    float x = v[0], y = v[1];
    // A continuing line relies on the pen standing where the last segment ended. Its index and
    // used length carry over too, so dashes run on round a corner.
    if (!continuing) {
        if (Recording()) RecordMoveTo(x, y);
        else MovePenTo(dc, RoundToDevice(x), RoundToDevice(y));
    }
    int count = pattern->pieceCount;
    if (count < 1 || count > 6) {
        // A pattern never built draws the line whole.
        AdvancePattern(dc, &x, &y, angle, remaining, true);
        return;
    }
    // The index is read from the caller's pattern and must be within the pieces before it is used.
    if (pattern->index < 0 || pattern->index >= count) pattern->index = 0;
    // A cycle of pieces that advances nothing (all pieces 0) would never end
    // the walk.
    int idlePieces = 0;
    while (remaining > 0.0f && idlePieces < count) {
        bool dash = (pattern->index % 2) == 0;
        float rest = pattern->pieces[pattern->index] - pattern->used;
        // With pieces 20 and 6, a line of 30 draws 20, skips 6 and draws 4, leaving used at 4; the
        // next line begins with the 16 left of that dash. A piece that fits exactly takes the
        // other branch, and the next line starts on a new piece.
        if (rest > remaining) {
            AdvancePattern(dc, &x, &y, angle, remaining, dash);
            pattern->used += remaining;
            remaining = 0.0f;
        } else {
            if (rest > 0.0f) {
                AdvancePattern(dc, &x, &y, angle, rest, dash);
                remaining -= rest;
                idlePieces = 0;
            } else {
                idlePieces++;
            }
            pattern->index = (int16_t)((pattern->index + 1) % count);
            pattern->used = 0.0f;
        }
    }
}

// ---- arcs and text ---------------------------------------------------------------------

void DrawArcInRect(const RECT* rect, int start, int sweep)
{
    if (!rect) return;
    HDC dc = nullptr;
    bool released = false;
    if (gRecordingMetafile) {
        dc = gOutputDC;
    } else if (gPlanWindow) {
        dc = GetDC(gPlanWindow);
        released = true;
    }
    if (!dc) return;
    const float kDegree = 0.017453292f;
    float width = (float)(rect->right - rect->left);
    float height = (float)(rect->bottom - rect->top);
    float cx = rect->left + width / 2.0f;
    float cy = rect->top + height / 2.0f;
    float w = fabsf(width), h = fabsf(height);
    float radius = w > h ? w : h;
    // The angles count backwards from 450 degrees: start 0 and sweep 90 give 450 and 360, which
    // are the directions 90 and 0.
    float angles[2] = { (float)(450 - start) * kDegree, (float)(450 - start - sweep) * kDegree };
    POINT radial[2];
    for (int i = 0; i < 2; i++) {
        float dx = 0.0f, dy = 0.0f;
        PolarOffset(angles[i], radius, &dx, &dy);
        // Squeezes the circle's offsets into the ellipse: in a box 100 wide and 50 high, dy is
        // halved.
        if (radius > 0.0f && w != h) {
            if (w < h) dx *= w / h;
            else dy *= h / w;
        }
        radial[i].x = RoundToDevice(cx + dx);
        radial[i].y = RoundToDevice(cy + dy);
    }
    // GDI draws a whole ellipse when the two radials meet.
    if (radial[0].x != radial[1].x || radial[0].y != radial[1].y) {
        // Arc runs counterclockwise from its first radial to its second by default, so a positive
        // sweep passes its end first.
        const POINT& first = sweep >= 0 ? radial[1] : radial[0];
        const POINT& second = sweep >= 0 ? radial[0] : radial[1];
        Arc(dc, rect->left, rect->top, rect->right, rect->bottom, first.x, first.y, second.x,
            second.y);
    }
    // gOutputDC belongs to the recording and is not released here.
    if (released) ReleaseDC(gPlanWindow, dc);
}

void TextAtCurrentPointOnDC(HDC dc, const char* text)
{
    if (gRecordingMetafile) dc = gOutputDC;
    if (!dc || !text) return;
    // With TA_UPDATECP the 0, 0 passed to TextOutA is ignored: text starts at the pen position and
    // moves it on, so successive calls join up.
    UINT oldAlign = SetTextAlign(dc, TA_BASELINE | TA_UPDATECP);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 0, 0, text, (int)strlen(text));
    SetTextAlign(dc, oldAlign);
    SetBkMode(dc, oldMode);
}

void TextAtCurrentPoint(HWND window, const char* text)
{
    if (gRecordingMetafile) {
        TextAtCurrentPointOnDC(gOutputDC, text);
        return;
    }
    if (!window) return;
    HDC dc = GetDC(window);
    if (!dc) return;
    TextAtCurrentPointOnDC(dc, text);
    ReleaseDC(window, dc);
}

// Without text or a context, or if measuring fails, the result is just the margin of 2.
int TextWidthPlus2(HDC dc, const char* text)
{
    if (!text || !dc) return 2;
    SIZE size = { 0, 0 };
    GetTextExtentPoint32A(dc, text, (int)strlen(text), &size);
    return size.cx + 2;
}

int TextWidthPlus2OnPlan(const char* text)
{
    if (!gPlanWindow) return 2;
    HDC dc = GetDC(gPlanWindow);
    int width = TextWidthPlus2(dc, text);
    if (dc) ReleaseDC(gPlanWindow, dc);
    return width;
}

void GetTextMetricsOfDC(HDC dc, TextMetrics16* metrics)
{
    if (!metrics) return;
    // Zeroed first, so a failed query leaves zeros rather than old values.
    memset(metrics, 0, sizeof *metrics);
    TEXTMETRICA tm;
    if (!dc || !GetTextMetricsA(dc, &tm)) return;
    metrics->ascent = (int16_t)tm.tmAscent;
    metrics->descent = (int16_t)tm.tmDescent;
    metrics->maxCharWidth = (int16_t)tm.tmMaxCharWidth;
    metrics->externalLeading = (int16_t)tm.tmExternalLeading;
}

void GetTextMetricsOfPlan(TextMetrics16* metrics)
{
    if (!metrics) return;
    memset(metrics, 0, sizeof *metrics);
    if (!gPlanWindow) return;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    GetTextMetricsOfDC(dc, metrics);
    ReleaseDC(gPlanWindow, dc);
}

// ---- rectangles and pens -----------------------------------------------------------------

void OutlineRectOnDC(HDC dc, const RECT* rect)
{
    // The right and bottom edges are drawn on the rectangle's own coordinates, one pixel beyond
    // what FillRect covers.
    if (!dc || !rect) return;
    MovePenTo(dc, rect->left, rect->top);
    LineTo(dc, rect->right, rect->top);
    LineTo(dc, rect->right, rect->bottom);
    LineTo(dc, rect->left, rect->bottom);
    LineTo(dc, rect->left, rect->top);
}

void OutlineRectOnWindow(const RECT* rect)
{
    if (!rect || !gPlanWindow) return;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    OutlineRectOnDC(dc, rect);
    ReleaseDC(gPlanWindow, dc);
}

// Uses the background colour set in the window's context, not the design's.
void FillWithBackground(HWND window, const RECT* rect)
{
    if (!window || !rect) return;
    HDC dc = GetDC(window);
    if (!dc) return;
    HBRUSH brush = CreateSolidBrush(GetBkColor(dc));
    if (brush) {
        FillRect(dc, rect, brush);
        DeleteObject(brush);
    }
    ReleaseDC(window, dc);
}

void FillWithDesignBackground(HDC dc, const RECT* rect)
{
    if (!dc || !rect || !gCurrentDesign || !gCurrentDesign->settings) return;
    HBRUSH brush = CreateSolidBrush(DesignColor(gCurrentDesign->settings->backgroundColor));
    if (!brush) return;
    FillRect(dc, rect, brush);
    DeleteObject(brush);
}

// Both sides must be 0: a rectangle 10 wide and 0 high returns false.
bool RectHasNoArea(const RECT* rect)
{
    if (!rect) return true;
    return rect->right - rect->left == 0 && rect->bottom - rect->top == 0;
}

// Objects of kinds 100 to 107 skip the test, and so does everything while recording. The box is
// copied because zooming changes it in place.
bool IsObjectInClipRect(const DesignObject* object, const RECT* rect)
{
    if (!object || !rect) return false;
    if ((object->kind >= 100 && object->kind <= 107) || gRecordingMetafile) return true;
    float box[4];
    memcpy(box, object->viewBox, sizeof box);
    ZoomRectFloat(box);
    // One pixel of margin on each side, and touching counts: a box from 10 to 20 becomes 9 to 21
    // and still meets a rectangle starting at 21.
    RECT grown = { RoundToDevice(box[kBoxLeft]) - 1, RoundToDevice(box[kBoxTop]) - 1,
                   RoundToDevice(box[kBoxRight]) + 1, RoundToDevice(box[kBoxBottom]) + 1 };
    return grown.left <= rect->right && grown.right >= rect->left && grown.top <= rect->bottom
        && grown.bottom >= rect->top;
}

void ShrinkRectLowEdges(POINT* corners)
{
    if (!corners) return;
    // The minimums are found before any corner moves, since a moved corner would spoil the
    // comparison. (0,0), (10,0), (10,5), (0,5) become (1,1), (10,1), (10,5), (1,5).
    LONG minX = corners[0].x, minY = corners[0].y;
    for (int i = 1; i < 4; i++) {
        if (corners[i].x < minX) minX = corners[i].x;
        if (corners[i].y < minY) minY = corners[i].y;
    }
    for (int i = 0; i < 4; i++) {
        if (corners[i].x == minX) corners[i].x++;
        if (corners[i].y == minY) corners[i].y++;
    }
}

int16_t LineWidthInPixels(const DesignObject* object, uint8_t zoomed)
{
    if (!object) return 1;
    float width = object->lineWidth;
    // Zero, and negatives down to -0.1, give width 0; lower values and NaN give 1. A positive
    // width ends as at least 1, however small the zoom makes it.
    if (!(width > 0.0f)) return width >= -0.1f ? 0 : 1;
    if (zoomed) width = ZoomFloat(width);
    if (gRecordingMetafile) width *= gMetafileScaleX;
    int16_t pixels = RoundToDevice(width);
    return pixels < 1 ? 1 : pixels;
}

// ---- window routines ------------------------------------------------------------------------

void PaintPlanViewNow()
{
    // UpdateWindow paints a pending update region at once instead of waiting for the message loop,
    // and GdiFlush sends off batched calls.
    if (!gPlanWindow) return;
    UpdateWindow(gPlanWindow);
    GdiFlush();
    // Waiting for no message lets the window system show the window's
    // drawing; nothing of the queue is dispatched.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
}

namespace {

void StrokeOn(HDC dc, int x1, int y1, int x2, int y2)
{
    MovePenTo(dc, x1, y1);
    LineTo(dc, (int16_t)x2, (int16_t)y2);
}

}  // namespace

void DrawGuideLines(float x, float, float z)
{
    if (!gPlanWindow) return;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    // Zoomed plan coordinates become window ones by taking off the eye's position.
    int px = RoundToDevice(ZoomFloat(x) - gViewEye[0]);
    int pz = RoundToDevice(ZoomFloat(z) - gViewEye[2]);
    RECT client = { 0, 0, 0, 0 };
    GetClientRect(gPlanWindow, &client);
    DPtoLP(dc, (POINT*)&client, 2);

    HPEN face = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNFACE));
    HGDIOBJ oldPen = SelectObject(dc, face ? (HGDIOBJ)face : GetStockObject(BLACK_PEN));
    // LineTo leaves out its end point, so the line stops at px - 27 and the next starts at px +
    // 27, an even gap around the crosshair.
    StrokeOn(dc, client.left, pz, px - 26, pz);
    StrokeOn(dc, px + 27, pz, client.right, pz);
    StrokeOn(dc, px, client.top, px, pz - 26);
    StrokeOn(dc, px, pz + 27, px, client.bottom);

    HPEN black = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    // Selecting the second pen frees the first, which could not be deleted while selected.
    SelectObject(dc, black ? (HGDIOBJ)black : GetStockObject(BLACK_PEN));
    if (face) DeleteObject(face);
    StrokeOn(dc, px - 23, pz, px + 24, pz);
    // The upright arm is drawn in two strokes that leave out the centre pixel, which the level arm
    // has already drawn.
    StrokeOn(dc, px, pz - 23, px, pz);
    StrokeOn(dc, px, pz + 1, px, pz + 24);
    // The signs give four corner marks, each an L whose corner lies 3 pixels out both ways.
    for (int sx = -1; sx <= 1; sx += 2) {
        for (int sz = -1; sz <= 1; sz += 2) {
            MovePenTo(dc, px + sx, pz + 3 * sz);
            LineTo(dc, px + 3 * sx, pz + 3 * sz);
            LineTo(dc, px + 3 * sx, pz);
        }
    }
    SelectObject(dc, oldPen);
    if (black) DeleteObject(black);
    ReleaseDC(gPlanWindow, dc);
}

// The cursor shows while Windows' counter is 0 or more. From 2, hiding takes three calls to reach
// -1. The limit of 1000 steps keeps the loops from running on if the counter does not move.
int SetCursorShown(bool show)
{
    const int target = show ? 0 : -1;
    // Reading the counter moves it; the second call puts it back.
    int counter = ShowCursor(TRUE);
    counter = ShowCursor(FALSE);
    for (int i = 0; i < 1000 && counter < target; i++) counter = ShowCursor(TRUE);
    for (int i = 0; i < 1000 && counter > target; i++) counter = ShowCursor(FALSE);
    return counter;
}

DWORD SetMenuItemChecked(HMENU menu, UINT command, bool checked)
{
    // The 0 for a missing menu looks the same as the answer for an item that was unchecked.
    if (!menu) return 0;
    return CheckMenuItem(menu, command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

BOOL EnableMenuItemByCommand(HMENU menu, UINT command)
{
    if (!menu) return 0;
    return EnableMenuItem(menu, command, MF_BYCOMMAND | MF_ENABLED);
}

BOOL GreyMenuItemByCommand(HMENU menu, UINT command)
{
    if (!menu) return 0;
    return EnableMenuItem(menu, command, MF_BYCOMMAND | MF_GRAYED);
}

namespace {

// The pen position lasts from one call to the next only if the window has a context of its own; a
// common one starts afresh at each GetDC.
void PenOnWindow(HWND window, int x, int y, bool line)
{
    if (!window) return;
    HDC dc = GetDC(window);
    if (!dc) return;
    if (line) LineTo(dc, (int16_t)x, (int16_t)y);
    else MovePenTo(dc, x, y);
    ReleaseDC(window, dc);
}

}  // namespace

void MoveToOnWindow(HWND window, int x, int y)
{
    PenOnWindow(window, x, y, false);
}

void LineToOnWindow(HWND window, int x, int y)
{
    PenOnWindow(window, x, y, true);
}

// A missing plan window is caught in PenOnWindow.
void MoveToOnPlan(int x, int y, uint8_t zoom)
{
    PenOnWindow(gPlanWindow, zoom ? ZoomInt(x) : x, zoom ? ZoomInt(y) : y, false);
}

void LineToOnPlan(int x, int y, uint8_t zoom)
{
    PenOnWindow(gPlanWindow, zoom ? ZoomInt(x) : x, zoom ? ZoomInt(y) : y, true);
}
