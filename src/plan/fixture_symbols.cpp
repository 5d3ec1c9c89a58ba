// Bath fixtures and wall boxes standing on the face of their wall, and the
// drawing of the 2D library symbols that fixtures, outlets, switches and
// sinks are shown by: moved to a plan point, scaled and turned about it.
#include "plan/plan.h"

#include "ui/ui.h"
#include "model/kind_records.h"
#include "model/model.h"

namespace {

const float kHalfPi = 1.5707964f;
const float kRadiansToDegrees = 57.29578f;

// The bath fixture subkinds and their standard sizes (length along the
// wall by depth out from it, inches), by which the library symbol is drawn.
struct FixtureSize {
    int32_t subkind;
    float length, depth;
    const char* name;
};
const FixtureSize kFixtureSizes[] = {
    { 95, 60.0f, 30.0f, "Tub/Shower" },
    { 96, 60.0f, 42.0f, "Spa Tub" },
    { 97, 48.0f, 36.0f, "Shower" },
};

const FixtureSize* FindFixtureSize(int32_t subkind)
{
    for (const FixtureSize& size : kFixtureSizes)
        if (size.subkind == subkind) return &size;
    return nullptr;
}

// The symbol codes the plan draws from the library.
bool IsDrawnSymbolCode(int code)
{
    static const int kCodes[] = { 55, 65, 66, 67, 70, 73, 74, 75, 76, 77, 78, 83, 84, 85,
                                  86, 87, 90, 91, 92, 93, 94, 95, 96, 97, 99, 109, 124 };
    for (int c : kCodes)
        if (c == code) return true;
    return false;
}

// Where a wall attachment stands: the wall's direction and the offset from
// the wall's centre line to the face it stands on.
struct WallFace {
    float theta;     // along the wall
    float phi;       // out of the chosen face
    PlanPoint offset;
    PlanPoint s1, s2;
};

// False (nothing to draw) when a record, the wall, the settings or one of
// the object's first two points is missing.
bool FindWallFace(const DesignObject* object, WallFace* face)
{
    if (!object || !gCurrentDesign || !gCurrentDesign->settings) return false;
    const DoorWindowType* record = (const DoorWindowType*)object->kindData;
    const DesignObject* wall = object->owner;
    const ObjectSegment* first = object->firstSegment;
    if (!record || !record->startSegment || !record->endSegment || !wall || !first
        || !first->next)
        return false;
    const float* a = record->startSegment->point;
    const float* b = record->endSegment->point;
    face->theta = PlanAngle({ a[0], a[2] }, { b[0], b[2] });
    face->phi = record->flipped ? face->theta + kHalfPi : face->theta - kHalfPi;
    float h = DesignToPageLength(wall->lineWidth, gCurrentDesign->settings, 0) / 2.0f;
    face->offset = PolarFrom({ 0.0f, 0.0f }, face->phi, h);
    face->s1 = { first->point[0], first->point[2] };
    face->s2 = { first->next->point[0], first->next->point[2] };
    return true;
}

PlanPoint Moved(PlanPoint p, PlanPoint by)
{
    return { p.x + by.x, p.z + by.z };
}

bool IsZero3(const float* v)
{
    return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f;
}

// A tangent is scaled and turned about the origin only when it has a plan
// component.
bool HasPlanComponent(const float* v)
{
    return v[0] != 0.0f || v[2] != 0.0f;
}

void CurvePiece(const float* a, const float* b, void* context)
{
    DrawClippedLine((HDC)context, a[0], a[1], a[2], b[0], b[1], b[2], 0);
}

// The pieces of a curved symbol edge: a third of the curve steps on
// screen, all of them while recording, times the zoom, 8 to 20.
int SymbolCurveSteps()
{
    int steps = gCurrentDesign && gCurrentDesign->settings ? gCurrentDesign->settings->curveSteps
                                                           : 10;
    if (!gRecordingMetafile) {
        steps = (int)FloorFloat((float)steps / 3.0f);
        if (steps < 1) steps = 1;
    }
    steps = ZoomInt(steps);
    if (steps < 8) steps = 8;
    if (steps > 20) steps = 20;
    return steps;
}

}  // namespace

void DrawSymbolSegment(HDC dc, const ObjectSegment* from, const ObjectSegment* to, float angle,
                       float x, float z, float scaleX, float scaleY)
{
    if (!from || !to) return;
    ObjectSegment a = *from, b = *to;
    float* points[2] = { a.point, b.point };
    float* tangents[4] = { a.inTangent, a.outTangent, b.inTangent, b.outTangent };
    for (float* p : points) OffsetPoint2D(&p[0], &p[2], x, z);
    if (scaleX != 1.0f || scaleY != 1.0f) {
        for (float* t : tangents)
            if (HasPlanComponent(t)) ScalePointAbout(&t[0], &t[2], 0.0f, 0.0f, scaleX, scaleY);
        for (float* p : points) ScalePointAbout(&p[0], &p[2], x, z, scaleX, scaleY);
    }
    float turn = ComputeAngleDelta(0.0f, angle);
    for (float* t : tangents)
        if (HasPlanComponent(t)) RotatePointAbout(&t[0], &t[2], 0.0f, 0.0f, turn);
    for (float* p : points) RotatePointAbout(&p[0], &p[2], x, z, turn);

    if (IsZero3(a.outTangent) && IsZero3(b.inTangent)) {
        DrawClippedLine(dc, a.point[0], a.point[1], a.point[2], b.point[0], b.point[1],
                        b.point[2], 0);
        return;
    }
    SampleCubicEdge(a.point, a.outTangent, b.point, b.inTangent, SymbolCurveSteps(), CurvePiece,
                    dc);
}

void DrawSymbolObject(HDC dc, const DesignObject* part, float angle, float x, float z,
                      float scaleX, float scaleY)
{
    if (!part || part->contourCount != 1 || !part->firstSegment) return;
    const ObjectSegment* last = part->firstSegment;
    for (const ObjectSegment* s = part->firstSegment; s->next; s = s->next) {
        DrawSymbolSegment(dc, s, s->next, angle, x, z, scaleX, scaleY);
        last = s->next;
    }
    if (part->closed && last != part->firstSegment)
        DrawSymbolSegment(dc, last, part->firstSegment, angle, x, z, scaleX, scaleY);
}

void DrawFixtureSymbolPart(HDC dc, float angle, float x, float z, int code, float scaleX,
                           float scaleY)
{
    if (!IsDrawnSymbolCode(code)) return;
    const DesignObject* entry = gSymbols2D;
    while (entry && entry->kind != code) entry = entry->next;
    if (!entry) return;
    for (const DesignObject* part = entry->firstChild; part; part = part->next) {
        DrawSymbolObject(dc, part, angle, x, z, scaleX, scaleY);
        for (const DesignObject* child = part->firstChild; child; child = child->next)
            DrawSymbolObject(dc, child, angle, x, z, scaleX, scaleY);
    }
}

void DrawPlanLine(HDC dc, int enabled, float x1, float z1, float x2, float z2)
{
    if (!enabled) return;
    float v[4];
    ProjectPlanSegment(x1, z1, x2, z2, v);
    StrokeView(dc, v[0], v[1], v[2], v[3]);
}

void DrawBathFixture(HDC dc, DesignObject* object, int32_t subkind)
{
    WallFace face;
    if (!dc || !FindWallFace(object, &face)) return;
    const DesignSettings* settings = gCurrentDesign->settings;
    const DoorWindowType* record = (const DoorWindowType*)object->kindData;
    PlanPoint p = Moved(Midpoint(face.s1, face.s2), face.offset);
    const FixtureSize* size = FindFixtureSize(subkind);
    float scaleX = 1.0f, scaleY = 1.0f;
    if (size) {
        scaleX = record->width / DesignToPageLength(size->length, settings, 0);
        scaleY = record->height / DesignToPageLength(size->depth, settings, 0);
    }
    DrawFixtureSymbolPart(dc, face.phi + kHalfPi, p.x, p.z, subkind, scaleX, scaleY);
    if (!size) return;

    char width[kLengthTextSize], depth[kLengthTextSize];
    FormatLength(PageToDesignLength(record->width, settings, 0), width, sizeof width);
    FormatLength(PageToDesignLength(record->height, settings, 0), depth, sizeof depth);
    char text[3 * kLengthTextSize + 64];
    const char* sizes[2] = { width, depth };
    FillTextPattern(text, sizeof text, TranslateText("%sLx%sW"), sizes, 2);
    float degrees = face.theta * kRadiansToDegrees;
    PlanPoint at = PolarFrom(p, face.phi, record->height / 2.0f - 8.0f);
    DrawPlanLabel(dc, text, at.x, at.z, degrees);
    at = PolarFrom(p, face.phi, record->height / 2.0f + 8.0f);
    DrawPlanLabel(dc, TranslateText(size->name), at.x, at.z, degrees);
}

void DrawWallBox(HDC dc, DesignObject* object)
{
    WallFace face;
    if (!dc || !FindWallFace(object, &face)) return;
    const DoorWindowType* record = (const DoorWindowType*)object->kindData;
    float depth = DesignToPageLength(record->swingAngle, gCurrentDesign->settings, 0);
    PlanPoint a = Moved(face.s1, face.offset);
    PlanPoint d = Moved(face.s2, face.offset);
    PlanPoint out = PolarFrom({ 0.0f, 0.0f }, face.phi, depth / 2.0f);
    // The side along the wall face stays open.
    PlanPoint corners[4] = { a, Moved(a, out), Moved(d, out), d };
    float first[4], second[4];
    ProjectPlanSegment(corners[0].x, corners[0].z, corners[1].x, corners[1].z, first);
    ProjectPlanSegment(corners[2].x, corners[2].z, corners[3].x, corners[3].z, second);
    MovePenTo(dc, RoundToDevice(first[0]), RoundToDevice(first[1]));
    LineTo(dc, RoundToDevice(first[2]), RoundToDevice(first[3]));
    LineTo(dc, RoundToDevice(second[0]), RoundToDevice(second[1]));
    LineTo(dc, RoundToDevice(second[2]), RoundToDevice(second[3]));
}
