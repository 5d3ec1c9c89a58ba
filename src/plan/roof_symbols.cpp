// A roof plane drawn as a roof plan: its eaves, end edges, hip and valley
// lines and ridge placed by the roof's style, a length beside each line
// (the ridge's with its height), and slope arrows marked with the pitch;
// and the stand-alone slope arrow of a roof piece.
#include "plan/plan.h"

#include "ui/ui.h"
#include "model/kind_records.h"
#include "model/model.h"

namespace {

const float kPi = 3.1415927f;
const float kHalfPi = 1.5707964f;
const float kQuarterPi = 0.7853982f;
const float kRadiansToDegrees = 57.29578f;

// A roof plan point with its height.
struct RoofPoint {
    float x, y, z;
    PlanPoint plan() const { return { x, z }; }
};

RoofPoint Moved(RoofPoint p, float angle, float length)
{
    PlanPoint q = PolarFrom(p.plan(), angle, length);
    return { q.x, p.y, q.z };
}

// No label beside a line.
const int kNoLabel = -1;

// One roof line, drawn in the current pen (never to DXF), then, while the
// settings show dimensions, its length on the given side.
void RoofLine(HDC dc, RoofPoint a, RoofPoint b, int side, const char* suffix)
{
    float x1 = a.x, y1 = a.y, z1 = a.z, x2 = b.x, y2 = b.y, z2 = b.z;
    ProjectSegmentToView(&x1, &y1, &z1, &x2, &y2, &z2, gViewPerspective);
    StrokeView(dc, x1, y1, x2, y2);
    if (side == kNoLabel || !gCurrentDesign->settings->autoDimensions) return;
    DrawDimensionLine(dc, a.x, a.z, b.x, b.z, a.x, a.z, b.x, b.z, (uint8_t)side, 5.0f, 0, 0, 5.0f,
                      1, suffix);
}

// The 80-unit slope arrow centred in the half span from X in direction d.
void CentredArrow(HDC dc, DesignObject* roof, PlanPoint x, float d, float halfSpan)
{
    float start = (halfSpan - 80.0f) / 2.0f;
    PlanPoint from = PolarFrom(x, d, start);
    PlanPoint to = PolarFrom(x, d, start + 80.0f);
    DrawRoofSlopeArrow(dc, roof, from.x, from.z, to.x, to.z);
}

}  // namespace

void DrawRoofSlopeArrow(HDC dc, DesignObject* roof, float fromX, float fromZ, float toX,
                        float toZ)
{
    if (!dc || !roof || !gCurrentDesign || !gCurrentDesign->settings) return;
    PlanPoint from = { fromX, fromZ }, to = { toX, toZ };
    PlanPoint middle = Midpoint(from, to);
    float g = PlanAngle(to, from);
    const PlanPoint ends[3] = { from, PolarFrom(to, g + kQuarterPi, 30.0f),
                                PolarFrom(to, g - kQuarterPi, 30.0f) };
    for (const PlanPoint& p : ends) DrawClippedLine(dc, p.x, 0.0f, p.z, to.x, 0.0f, to.z, 0);

    char pitch[kLengthTextSize];
    FormatPitch(roof->lineWidth, pitch, sizeof pitch);
    float degrees = g * kRadiansToDegrees;
    PlanPoint at = PolarFrom(middle, g + kHalfPi, 12.0f);
    DrawPlanLabel(dc, pitch, at.x, at.z, degrees);
    at = PolarFrom(middle, g + kHalfPi, -12.0f);
    DrawPlanLabel(dc, gCurrentDesign->settings->unitSystem == 3 ? "12" : "10", at.x, at.z,
                  degrees);
}

void DrawRoofPieceArrow(HDC dc, DesignObject* object)
{
    if (!dc || !object || !gCurrentDesign || !gCurrentDesign->settings) return;
    const ObjectSegment* first = object->firstSegment;
    if (!first || !first->next) return;
    DrawRoofSlopeArrow(dc, object, first->point[0], first->point[2], first->next->point[0],
                       first->next->point[2]);
}

void DrawRoofPlan(HDC dc, DesignObject* roof)
{
    if (!roof || !dc || !gCurrentDesign || !gCurrentDesign->settings) return;
    RoofPoint p[4];
    const ObjectSegment* s = roof->firstSegment;
    for (int i = 0; i < 4; i++, s = s->next) {
        if (!s) return;
        p[i] = { s->point[0], s->point[1], s->point[2] };
    }
    const DesignSettings* settings = gCurrentDesign->settings;
    int32_t style = roof->material;
    PlanPoint m1 = Midpoint(p[0].plan(), p[3].plan());
    PlanPoint m2 = Midpoint(p[1].plan(), p[2].plan());
    RoofPoint e1 = { m1.x, p[0].y, m1.z };
    RoofPoint e2 = { m2.x, p[1].y, m2.z };
    PlanPoint centre = Midpoint(m1, m2);
    float span = 0.0f;
    float alpha = PlanAngle(p[0].plan(), p[3].plan(), &span);
    float s2 = span / 2.0f;
    float beta = PlanAngle(p[0].plan(), p[1].plan());

    char rise[kLengthTextSize];
    FormatLength(PageToDesignLength(s2 * roof->lineWidth / 12.0f, settings, 0), rise, sizeof rise);
    char ridgeText[2 * kLengthTextSize + 64];
    const char* values[1] = { rise };
    FillTextPattern(ridgeText, sizeof ridgeText, TranslateText(", RidgeHt=%s"), values, 1);

    switch (style) {
    case kRoofHip:
        e1 = Moved(e1, beta, s2);
        e2 = Moved(e2, beta + kPi, s2);
        break;
    case kRoofHipGable: e1 = Moved(e1, beta, s2); break;
    case kRoofGableConnector: e1 = Moved(e1, beta + kPi, s2); break;
    case kRoofHipConnector:
        e1 = Moved(e1, beta + kPi, s2);
        e2 = Moved(e2, beta + kPi, s2);
        break;
    case kRoofCrossConnector:
        e1 = Moved(e1, beta + kPi, s2);
        e2 = Moved(e2, beta, s2);
        break;
    default:
        break;
    }

    RoofLine(dc, p[0], p[1], 0, nullptr);
    RoofLine(dc, p[2], p[3], 0, nullptr);
    // The end edges: a gable end carries no label, and only hip ends (of
    // hip and hip connector roofs) are labelled at the second end.
    if (style >= kRoofHip && style <= kRoofHipGable)
        RoofLine(dc, p[0], p[3], style == kRoofGable ? kNoLabel : 1, nullptr);
    if (style >= kRoofHip && style <= kRoofHipConnector)
        RoofLine(dc, p[1], p[2], style == kRoofHip || style == kRoofHipConnector ? 0 : kNoLabel,
                 nullptr);
    RoofLine(dc, p[0], e1, 1, nullptr);
    RoofLine(dc, p[3], e1, 0, nullptr);
    RoofLine(dc, p[1], e2, 0, nullptr);
    RoofLine(dc, p[2], e2, 1, nullptr);
    RoofLine(dc, e1, e2, 1, ridgeText);

    if (style >= kRoofHip && style <= kRoofCrossConnector) {
        CentredArrow(dc, roof, centre, alpha, s2);
        CentredArrow(dc, roof, centre, alpha + kPi, s2);
    }
    if (style == kRoofHip || style == kRoofHipGable)
        CentredArrow(dc, roof, e1.plan(), beta + kPi, s2);
    if (style == kRoofHip || style == kRoofHipConnector)
        CentredArrow(dc, roof, e2.plan(), beta, s2);
}
