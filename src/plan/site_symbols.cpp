// Site symbols: the slope arrows of the whole lot, of a lot section and of
// the foundation, with their bars and labels, and the plant star.
#include "plan/plan.h"

#include "ui/ui.h"
#include "model/model.h"

#include <cstdio>

namespace {

const float kHalfPi = 1.5707964f;
// 30 degrees, shared by the arrowhead barbs and the spoke step of the plant star: six steps make
// the half turn the star needs, so a change for one alters the other.
const float kSixthPi = 0.5235988f;
const double kRadiansToDegrees = 57.29577951308232;

// What distinguishes the three slope arrows.
struct SlopeArrowStyle {
    // Length of each of the two barbs at S2, in plan units.
    float headLength;
    bool barAtEnd;          // the 200-unit bar across S2
    bool barAtStart;        // the 400-unit bar across S1 and "Elevation=0"
    bool descent;           // "Descent: n" + degree mark, else "Slope"
    bool lengthLabel;       // the shaft's length beside it
};

void PlanLine(HDC dc, PlanPoint a, PlanPoint b)
{
    DrawClippedLine(dc, a.x, 0.0f, a.z, b.x, 0.0f, b.z, 0);
}

// The descent angle of a lot slope, held by its first point.
float DescentAngle(const ObjectSegment* first)
{
    return first->offsetsA[0];
}

// Reads the first two points without checks, so callers must have passed HasTwoPoints. The shaft
// runs from S1 to S2, with the head at S2.
void DrawSlope(HDC dc, DesignObject* object, const SlopeArrowStyle& style)
{
    const ObjectSegment* first = object->firstSegment;
    PlanPoint s1 = { first->point[0], first->point[2] };
    PlanPoint s2 = { first->next->point[0], first->next->point[2] };
    float length = 0.0f;
    // Theta points from S2 back to S1. Positive distances from S2 therefore run along the shaft,
    // while from S1 they lead away from the arrow.
    float theta = PlanAngle(s2, s1, &length);

    PlanLine(dc, s2, s1);
    // The barbs fold back 30 degrees either side of the shaft: a head length of 150 reaches about
    // 130 back and 75 aside.
    PlanLine(dc, s2, PolarFrom(s2, theta + kSixthPi, style.headLength));
    PlanLine(dc, s2, PolarFrom(s2, theta - kSixthPi, style.headLength));
    const float across = theta + kHalfPi;
    if (style.barAtEnd) PlanLine(dc, PolarFrom(s2, across, 100.0f), PolarFrom(s2, across, -100.0f));
    if (style.barAtStart) {
        PlanLine(dc, PolarFrom(s1, across, -200.0f), PolarFrom(s1, across, 200.0f));
        // 15 units beyond S1, clear of both the bar and the shaft.
        PlanPoint at = PolarFrom(s1, theta, 15.0f);
        DrawPlanLabel(dc, TranslateText("Elevation=0"), at.x, at.z,
                      (float)((theta + kHalfPi) * kRadiansToDegrees));
    }

    char text[256];
    if (style.descent) {
        char number[32];
        // Rounded to whole degrees: 12.6 prints as 13.
        snprintf(number, sizeof number, "%0.0f", (double)DescentAngle(first));
        snprintf(text, sizeof text, "%s%s%s", TranslateText("Descent: "), number,
                 TranslateText("\xBA"));
    } else {
        snprintf(text, sizeof text, "%s", TranslateText("Slope"));
    }
    PlanPoint middle = PolarFrom(s2, theta, length / 2.0f);
    PlanPoint at = PolarFrom(middle, theta - kHalfPi, 15.0f);
    // Measured from S1 to S2, the reverse of theta, so the text is turned to the arrow's own
    // direction.
    DrawPlanLabel(dc, text, at.x, at.z, (float)(PlanAngle(s1, s2) * kRadiansToDegrees));

    // The settings are read only when lengthLabel is set, so a caller that sets it must check them
    // first, as DrawLotSectionSlopeArrow does.
    if (style.lengthLabel && gCurrentDesign->settings->autoDimensions)
        DrawDimensionLine(dc, s1.x, s1.z, s2.x, s2.z, s1.x, s1.z, s2.x, s2.z, 0, 5.0f, 0, 0, 5.0f,
                          1, nullptr);
}

bool HasTwoPoints(const DesignObject* object)
{
    return object && object->firstSegment && object->firstSegment->next;
}

}  // namespace

void DrawLotSlopeArrow(HDC dc, DesignObject* object)
{
    if (!dc || !HasTwoPoints(object) || !gCurrentDesign) return;
    DrawSlope(dc, object, { 150.0f, false, true, true, false });
}

void DrawLotSectionSlopeArrow(HDC dc, DesignObject* object)
{
    if (!dc || !HasTwoPoints(object) || !gCurrentDesign || !gCurrentDesign->settings) return;
    DrawSlope(dc, object, { 75.0f, true, true, true, true });
}

void DrawSlopeArrow(HDC dc, DesignObject* object)
{
    if (!dc || !HasTwoPoints(object) || !gCurrentDesign) return;
    DrawSlope(dc, object, { 50.0f, false, false, false, false });
}

void DrawPlantSymbol(HDC dc, DesignObject* object)
{
    // HasTwoPoints must come first: it makes the step to the third point valid.
    if (!dc || !HasTwoPoints(object) || !object->firstSegment->next->next) return;
    const float* p1 = object->firstSegment->point;
    const float* p2 = object->firstSegment->next->point;
    const float* p3 = object->firstSegment->next->next->point;
    // The first two points span the width and the second and third the depth: (0, 0), (100, 0),
    // (100, 100) give centre (50, 50) and radius 50. The radius comes from the width alone.
    PlanPoint centre = { (p1[0] + p2[0]) / 2.0f, (p2[2] + p3[2]) / 2.0f };
    float radius = (p2[0] - p1[0]) / 2.0f;

    // Six spokes through the centre: twelve rays, alternately of the full
    // and of 0.9 the radius.
    for (int i = 0; i < 6; i++) {
        float angle = (float)i * kSixthPi;
        float ray = i % 2 == 0 ? radius : 0.9f * radius;
        PlanPoint a = PolarFrom(centre, angle, ray);
        PlanPoint b = PolarFrom(centre, angle, -ray);
        DrawSymbolLine2D(dc, a.x, a.z, b.x, b.z);
    }

    HDC target = gRecordingMetafile && gOutputDC ? gOutputDC : dc;
    float vx = 0.0f, vy = 0.0f;
    PlanPointToView(centre.x, centre.z, &vx, &vy, false);
    int cx = RoundToDevice(vx), cy = RoundToDevice(vy);
    // The centre is already in view coordinates, so the radius needs the zoom applied separately.
    int r = RoundToDevice(ZoomFloat(0.8f * radius));
    int box[4] = { cx - r, cy - r, cx + r, cy + r };
    // Scaling the edges instead of the radius lets the two axes differ: centre 100 and radius 40
    // at scale 2 give 120 to 280.
    if (gRecordingMetafile) {
        box[0] = RoundToDevice(box[0] * gMetafileScaleX);
        box[1] = RoundToDevice(box[1] * gMetafileScaleY);
        box[2] = RoundToDevice(box[2] * gMetafileScaleX);
        box[3] = RoundToDevice(box[3] * gMetafileScaleY);
    }
    // A hollow brush keeps the circle from painting over the spokes already drawn.
    HGDIOBJ oldBrush = SelectObject(target, GetStockObject(HOLLOW_BRUSH));
    Ellipse(target, box[0], box[1], box[2], box[3]);
    SelectObject(target, oldBrush);
}
