// The annotation of a staircase in plan: its width, its riser count with
// the tread depth, the word "Up" and the arrow that points up the stair.
#include "plan/plan.h"

#include "ui/ui.h"
#include "model/model.h"

#include <cmath>
#include <cstdio>

namespace {

const float kHalfPi = 1.5707964f;
const double kRadiansToDegrees = 57.29577951308232;
const int32_t kSubkindCurvedStair = 801;

// The riser count of the stair rebuild: the whole part of the total rise
// over the riser height, at least 1 (also for a riser height of 0).
long RiserCount(const DesignObject* stair)
{
    double n = std::trunc((double)stair->dims[3] / (double)stair->dims[0]);
    if (!std::isfinite(n) || n < 1.0 || n > 2147483647.0) return 1;
    return (long)n;
}

// The direction from the stair back past its start: along its first edge
// at the start (a curved stair's edge sampled just after S1), else from S2
// to S1.
float StairDirection(const DesignObject* stair, const ObjectSegment* s1, const ObjectSegment* s2)
{
    PlanPoint start = { s1->point[0], s1->point[2] };
    if (stair->subkind != kSubkindCurvedStair)
        return PlanAngle({ s2->point[0], s2->point[2] }, start);
    // A step count of 0 from a damaged file would sample at 1/0.
    int steps = gCurrentDesign->settings->curveSteps;
    if (steps < 1) steps = 1;
    float t = 1.0f / (6.0f * (float)steps);
    float sample[2];
    const int axes[2] = { 0, 2 };
    for (int i = 0; i < 2; i++) {
        int k = axes[i];
        float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
        ComputeCubicCoefficients(s1->point[k], s1->outTangent[k], s2->point[k], s2->inTangent[k],
                                 &a, &b, &c, &d);
        sample[i] = EvaluateCubic(a, b, c, d, t, t * t, t * t * t);
    }
    return PlanAngle({ sample[0], sample[1] }, start);
}

// The arrowhead's strokes: 25 degrees either side of the line, 50 units.
const float kArrowTurn = 0.4363323129985824f;
const float kArrowLength = 50.0f;

}  // namespace

void DrawStaircase(HDC dc, DesignObject* staircase)
{
    if (!staircase || !dc || !gCurrentDesign || !gCurrentDesign->settings) return;
    const DesignSettings* settings = gCurrentDesign->settings;
    if (!settings->autoDimensions) return;
    const ObjectSegment* s1 = staircase->firstSegment;
    const ObjectSegment* s2 = s1 ? s1->next : nullptr;
    if (!s1 || !s2) return;

    float theta = StairDirection(staircase, s1, s2);
    PlanPoint start = { s1->point[0], s1->point[2] };
    float degrees = (float)((theta + kHalfPi) * kRadiansToDegrees);

    char length[kLengthTextSize];
    char text[2 * kLengthTextSize + 32];
    FormatLength(staircase->rotation, length, sizeof length);
    snprintf(text, sizeof text, "%sW", length);
    PlanPoint at = PolarFrom(start, theta, 10.0f);
    DrawPlanLabel(dc, text, at.x, at.z, degrees);

    FormatLength(staircase->dims[1], length, sizeof length);
    snprintf(text, sizeof text, "%ldR x %sT", RiserCount(staircase), length);
    at = PolarFrom(start, theta, 27.0f);
    DrawPlanLabel(dc, text, at.x, at.z, degrees);

    at = PolarFrom(start, theta, -0.75f * 27.0f);
    DrawPlanLabel(dc, TranslateText("Up"), at.x, at.z, degrees);

    // The arrow inside the stair, its head at the far end; never sent to
    // the 3D DXF export.
    PlanPoint nearEnd = PolarFrom(start, theta, -27.0f);
    PlanPoint farEnd = PolarFrom(start, theta, -54.0f);
    float view[4];
    ProjectPlanSegment(farEnd.x, farEnd.z, nearEnd.x, nearEnd.z, view);
    DrawMarkedViewLine(dc, staircase, view, kEndMarkFilledArrowBit, kEndMarkFilledArrowBit);
}

void DrawStairArrow(HDC dc, DesignObject*, float x0, float y0, float x1, float y1)
{
    float length = 0.0f;
    const float angle = DistanceAndAngle(x0, y0, x1, y1, &length);
    const float arm = ZoomFloat(kArrowLength);
    const float turns[2] = { kArrowTurn, -kArrowTurn };
    for (float turn : turns) {
        float dx = 0.0f, dy = 0.0f;
        PolarOffset(angle + turn, arm, &dx, &dy);
        if (gRecordingMetafile) {
            RecordMoveTo(x0, y0);
            RecordLineTo(x0 + dx, y0 + dy);
        } else if (dc) {
            MovePenTo(dc, RoundToDevice(x0), RoundToDevice(y0));
            LineTo(dc, RoundToDevice(x0 + dx), RoundToDevice(y0 + dy));
        }
    }
}
