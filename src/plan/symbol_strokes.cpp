// The strokes the plan symbols share: plan points and their polar offsets,
// symbol lines that stay out of the 3D DXF export, and lines ending in a
// mark.
#include "plan/plan.h"

#include "model/model.h"

// Supplies plan-space geometry on x and z and sends each finished line to a single output. Both
// line functions test in the same order: a metafile being recorded, then a DXF export of 2D lines,
// then the given DC. DrawSymbolLine2D projects plan coordinates first, whereas DrawMarkedViewLine
// takes a line already in view coordinates.
float PlanAngle(PlanPoint from, PlanPoint to, float* length)
{
    float d = 0.0f;
    float angle = DistanceAndAngle(from.x, from.z, to.x, to.z, &d);
    if (length) *length = d;
    return angle;
}

PlanPoint PolarFrom(PlanPoint p, float angle, float length)
{
    float dx = 0.0f, dz = 0.0f;
    PolarOffset(angle, length, &dx, &dz);
    return { p.x + dx, p.z + dz };
}

PlanPoint Midpoint(PlanPoint a, PlanPoint b)
{
    return { (a.x + b.x) / 2.0f, (a.z + b.z) / 2.0f };
}

void DrawSymbolLine2D(HDC dc, float x1, float z1, float x2, float z2)
{
    float v[4];
    ProjectPlanSegment(x1, z1, x2, z2, v);
    if (gRecordingMetafile) RecordLine2D(v[0], v[1], v[2], v[3]);
    else if (gDxfLines2D) gPlanHooks.emitDxfLine2D(v[0], v[1], v[2], v[3], gExportMode, gExportFile);
    else if (dc) StrokeView(dc, v[0], v[1], v[2], v[3]);
}

void DrawMarkedViewLine(HDC dc, DesignObject* object, const float* view,
                        EndMarkFlags recordedMark, EndMarkFlags screenMark)
{
    if (!view) return;
    if (gRecordingMetafile) {
        // The stroke runs from the second point to the first, while the end marks get the points
        // in their given order. The DXF branch writes the line without marks.
        RecordLine2D(view[2], view[3], view[0], view[1]);
        DrawLineEndMarks(dc, object, view[0], view[1], view[2], view[3], recordedMark);
    } else if (gDxfLines2D) {
        gPlanHooks.emitDxfLine2D(view[2], view[3], view[0], view[1], gExportMode, gExportFile);
    } else if (dc) {
        StrokeView(dc, view[2], view[3], view[0], view[1]);
        DrawLineEndMarks(dc, object, view[0], view[1], view[2], view[3], screenMark);
    }
}
