// Foundation and service symbols with their sizes: the stiffener beam, the
// pier (which keeps its outline square to its diameter), the post-tension
// strand and the air duct. None of them goes to the 3D DXF export.
#include "plan/plan.h"

#include "model/model.h"

#include <cmath>
#include <cstdio>

namespace {

const float kHalfPi = 1.5707964f;
const double kRadiansToDegrees = 57.29577951308232;

bool HaveSettings()
{
    return gCurrentDesign && gCurrentDesign->settings;
}

// The first two points of a run from S1 to S2; false when one is missing.
bool RunEnds(const DesignObject* object, PlanPoint* s1, PlanPoint* s2)
{
    const ObjectSegment* first = object ? object->firstSegment : nullptr;
    if (!first || !first->next) return false;
    *s1 = { first->point[0], first->point[2] };
    *s2 = { first->next->point[0], first->next->point[2] };
    return true;
}

void SymbolLine(HDC dc, PlanPoint a, PlanPoint b)
{
    DrawSymbolLine2D(dc, a.x, a.z, b.x, b.z);
}

// The two sides of a band `halfWidth` either side of S1-S2, then its ends.
void DrawBand(HDC dc, PlanPoint s1, PlanPoint s2, float halfWidth)
{
    float theta = PlanAngle(s1, s2);
    PlanPoint n = PolarFrom({ 0.0f, 0.0f }, theta + kHalfPi, halfWidth);
    PlanPoint a1 = { s1.x + n.x, s1.z + n.z }, b1 = { s2.x + n.x, s2.z + n.z };
    PlanPoint a2 = { s1.x - n.x, s1.z - n.z }, b2 = { s2.x - n.x, s2.z - n.z };
    SymbolLine(dc, a1, b1);
    SymbolLine(dc, a2, b2);
    SymbolLine(dc, a1, a2);
    SymbolLine(dc, b1, b2);
}

// The length of S1-S2 written beside it, followed by the suffix.
void LengthLabel(HDC dc, PlanPoint s1, PlanPoint s2, float offset, const char* suffix)
{
    DrawDimensionLine(dc, s1.x, s1.z, s2.x, s2.z, s1.x, s1.z, s2.x, s2.z, 1, offset, 0, 0, 0.0f,
                      1, suffix);
}

}  // namespace

void DrawBoxObject(HDC dc, DesignObject* object)
{
    PlanPoint s1, s2;
    if (!dc || !HaveSettings() || !RunEnds(object, &s1, &s2)) return;
    const DesignSettings* settings = gCurrentDesign->settings;
    float depth = object->dims[1], width = object->dims[2];
    DrawBand(dc, s1, s2, DesignToPageLength(width, settings, 0) / 2.0f);
    if (!settings->autoDimensions) return;
    char w[kLengthTextSize], d[kLengthTextSize];
    FormatLength(width, w, sizeof w);
    FormatLength(depth, d, sizeof d);
    char suffix[2 * kLengthTextSize + 16];
    snprintf(suffix, sizeof suffix, "L, %s W, %s D", w, d);
    LengthLabel(dc, s1, s2, -9.0f, suffix);
}

void DrawPier(HDC dc, DesignObject* object)
{
    if (!dc || !object || !HaveSettings()) return;
    ObjectSegment* p[4];
    ObjectSegment* s = object->firstSegment;
    for (int i = 0; i < 4; i++, s = s ? s->next : nullptr) {
        if (!s) return;
        p[i] = s;
    }
    float diameter = object->rotation;
    float r = DesignToPageLength(diameter / 2.0f, gCurrentDesign->settings, 0);
    // A diameter that is no number would turn the outline into none.
    if (!std::isfinite(r)) return;
    PlanPoint centre = { (p[0]->point[0] + p[2]->point[0]) / 2.0f,
                         (p[0]->point[2] + p[2]->point[2]) / 2.0f };

    // A diameter changed in the pier's dialog squares the outline to it
    // about the old centre; the bounds follow.
    if (centre.x - r != p[0]->point[0]) {
        const float corners[4][2] = { { -r, -r }, { r, -r }, { r, r }, { -r, r } };
        for (int i = 0; i < 4; i++) {
            p[i]->point[0] = centre.x + corners[i][0];
            p[i]->point[2] = centre.z + corners[i][1];
        }
        UpdateObjectBoundsEx(object, 0, 0);
    }

    float v[4];
    ProjectPlanSegment(centre.x - r, centre.z - r, centre.x + r, centre.z + r, v);
    HDC target = gRecordingMetafile && gOutputDC ? gOutputDC : dc;
    HGDIOBJ oldBrush = SelectObject(target, GetStockObject(HOLLOW_BRUSH));
    if (gRecordingMetafile) {
        Ellipse(target, RoundToDevice(v[0] * gMetafileScaleX),
                RoundToDevice(v[1] * gMetafileScaleY), RoundToDevice(v[2] * gMetafileScaleX),
                RoundToDevice(v[3] * gMetafileScaleY));
    } else if (gDxfLines2D) {
        // DXF has no circle of this kind: the square's two diagonals.
        gPlanHooks.emitDxfLine2D(v[0], v[1], v[2], v[3], gExportMode, gExportFile);
        gPlanHooks.emitDxfLine2D(v[2], v[1], v[0], v[3], gExportMode, gExportFile);
    } else {
        Ellipse(target, RoundToDevice(v[0]), RoundToDevice(v[1]), RoundToDevice(v[2]),
                RoundToDevice(v[3]));
    }
    SelectObject(target, oldBrush);

    char length[kLengthTextSize], text[kLengthTextSize + 16];
    FormatLength(diameter, length, sizeof length);
    snprintf(text, sizeof text, "%s DIA", length);
    DrawPlanLabel(dc, text, centre.x + r + 33.0f, centre.z, 0.0f);
}

void DrawStrand(HDC dc, DesignObject* object)
{
    PlanPoint s1, s2;
    if (!dc || !HaveSettings() || !RunEnds(object, &s1, &s2)) return;
    float theta = PlanAngle(s1, s2);
    SymbolLine(dc, PolarFrom(s1, theta + kHalfPi, 5.0f), PolarFrom(s1, theta + kHalfPi, -5.0f));
    float view[4];
    ProjectPlanSegment(s2.x, s2.z, s1.x, s1.z, view);
    DrawMarkedViewLine(dc, object, view, kEndMarkFilledArrowBit, kEndMarkFilledArrowBit);
}

void DrawDuct(HDC dc, DesignObject* object)
{
    PlanPoint s1, s2;
    if (!dc || !HaveSettings() || !RunEnds(object, &s1, &s2)) return;
    const DesignSettings* settings = gCurrentDesign->settings;
    float width = object->dims[1], height = object->dims[2];
    float theta = PlanAngle(s1, s2);
    PlanPoint middle = Midpoint(s1, s2);
    float step = settings->unitSystem == 3 ? 25.0f : 55.0f;
    DrawBand(dc, s1, s2, DesignToPageLength(width, settings, 0) / 2.0f);

    // The flow arrow and the labels in a plain pen of the foreground colour,
    // on paper too.
    HDC target = gRecordingMetafile && gOutputDC ? gOutputDC : dc;
    HPEN pen = CreatePen(PS_SOLID, 0, ForegroundColour());
    HGDIOBJ oldPen = pen ? SelectObject(target, pen) : nullptr;
    PlanPoint tip = PolarFrom(middle, theta, step / 1.5f);
    float view[4];
    ProjectPlanSegment(tip.x, tip.z, middle.x, middle.z, view);
    DrawMarkedViewLine(dc, object, view, kEndMarkFilledArrowBit, kEndMarkOpenArrowBit);
    if (settings->autoDimensions) {
        char w[kLengthTextSize], h[kLengthTextSize], text[2 * kLengthTextSize + 8];
        FormatLength(width, w, sizeof w);
        FormatLength(height, h, sizeof h);
        snprintf(text, sizeof text, "%sx%s", w, h);
        PlanPoint at = PolarFrom(middle, theta, -step);
        DrawPlanLabel(dc, text, at.x, at.z, (float)(theta * kRadiansToDegrees));
        LengthLabel(dc, s1, s2, width + 5.0f, nullptr);
    }
    if (pen) {
        if (oldPen) SelectObject(target, oldPen);
        DeleteObject(pen);
    }
}
