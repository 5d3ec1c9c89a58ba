// Door and window symbols in plan, drawn from the opening's two points, its
// host wall's thickness and its record alone: the wall blanked across the
// opening in the paper colour, then dotted face or centre lines, the swing
// of hinged doors and the panels of sliding, garage, pocket and bi-fold
// doors; a window is an outlined rectangle across the wall.
#include "plan/plan.h"

#include "model/kind_records.h"
#include "model/model.h"

#include <cmath>

namespace {

const float kHalfPi = 1.5707964f;
const float kTwoPi = 6.2831855f;
const float kPi = 3.1415927f;
const double kDegreesPerRadian = 57.29577951308232;
// The blanking reaches this far beyond the wall's faces.
const float kDoorBlankMargin = 3.0f;
const float kWindowBlankMargin = 4.0f;
// The swing square is shrunk by this on every side; the leaf runs from this
// far out of the hinge to the square's corner.
const int kSwingInset = 3;
const float kLeafInset = 5.0f;
// Swings of fewer whole degrees either way are not drawn.
const int kSmallestSwing = 3;

// Which end of an opening a symbol starts at: A, with B the other end.
enum class Start {
    S1,               // always S1
    S2,               // always S2
    S1WhenFlipped,    // S1 when the record is flipped, else S2
    S2WhenFlipped,    // S2 when the record is flipped, else S1
};

// What every part of an opening's symbol reads: its ends A and B (plan x,
// z) with the direction and length A-B, the record and the half thickness
// of the host wall in page units.
struct Opening {
    PlanPoint a, b;
    float theta, length;
    const DoorWindowType* record;
    float halfWall;
};

// False when anything the symbol is drawn from is missing: a bad file or a
// wall edited under the opening can leave its links to the wall null.
bool ReadOpening(HDC dc, const DesignObject* object, Start start, Opening* out)
{
    if (!dc || !object || !gCurrentDesign || !gCurrentDesign->settings) return false;
    const DoorWindowType* record = (const DoorWindowType*)object->kindData;
    const DesignObject* wall = object->owner;
    if (!record || !wall || !record->startSegment || !record->endSegment) return false;
    const ObjectSegment* first = object->firstSegment;
    if (!first || !first->next) return false;
    PlanPoint s1 = { first->point[0], first->point[2] };
    PlanPoint s2 = { first->next->point[0], first->next->point[2] };
    bool atS1 = start == Start::S1 || (start == Start::S1WhenFlipped && record->flipped)
        || (start == Start::S2WhenFlipped && !record->flipped);
    out->a = atS1 ? s1 : s2;
    out->b = atS1 ? s2 : s1;
    out->theta = PlanAngle(out->a, out->b, &out->length);
    out->record = record;
    out->halfWall = DesignToPageLength(wall->lineWidth, gCurrentDesign->settings, 0) / 2.0f;
    return true;
}

// n(a, r): the offset across a direction, to its left.
PlanPoint Across(PlanPoint p, float angle, float length)
{
    return PolarFrom(p, angle + kHalfPi, length);
}

void Line(HDC dc, PlanPoint a, PlanPoint b)
{
    DrawSymbolLine(dc, a.x, a.z, b.x, b.z);
}

// The rounding of device coordinates, as a float.
float Whole(float v)
{
    return (float)RoundToDevice(v);
}

// The value with its fraction dropped, held to the 16-bit device range.
float Truncated(float v)
{
    if (!(v > -32768.0f)) return -32768.0f;
    if (v > 32767.0f) return 32767.0f;
    return truncf(v);
}

// The blanking polygon A + n, B + n, B - n, A - n with n = n(theta, reach),
// drawn in the pen and brush the context holds; its two long edges also go
// to a running DXF export.
void BlankAcross(HDC dc, PlanPoint a, PlanPoint b, float reach)
{
    float theta = PlanAngle(a, b);
    float back = PlanAngle(b, a);
    PlanPoint plan[4] = { Across(a, theta, reach), PolarFrom(b, back - kHalfPi, reach),
                          PolarFrom(b, back + kHalfPi, reach), Across(a, theta, -reach) };
    float view[4][2];
    for (int i = 0; i < 4; i += 2) {
        float v[4];
        ProjectPlanSegment(plan[i].x, plan[i].z, plan[i + 1].x, plan[i + 1].z, v);
        view[i][0] = v[0];
        view[i][1] = v[1];
        view[i + 1][0] = v[2];
        view[i + 1][1] = v[3];
    }
    POINT corners[4];
    for (int i = 0; i < 4; i++) {
        float x = view[i][0], y = view[i][1];
        if (gRecordingMetafile) {
            x *= gMetafileScaleX;
            y *= gMetafileScaleY;
        }
        corners[i] = { RoundToDevice(x), RoundToDevice(y) };
    }
    for (int i = 0; i < 4; i += 2) {
        if (gDxfLines2D)
            gPlanHooks.emitDxfLine2D(view[i][0], view[i][1], view[i + 1][0], view[i + 1][1], gExportMode,
                          gExportFile);
        else if (gDxfLines3D)
            gPlanHooks.emitDxfLine3D(view[i][0], view[i][1], 0.0f, view[i + 1][0], view[i + 1][1], 0.0f,
                          gExportMode, gExportFile);
    }
    Polygon(dc, corners, 4);
}

bool IsHingedStyle(int16_t style)
{
    return style == kDoorHinged || style == kDoorArch || style == kDoorEllipticalArch
        || style == kDoorFrench || style == kDoorNineLight;
}

}  // namespace

void DrawDoorSymbol(HDC dc, DesignObject* object)
{
    if (!object || !dc || !gCurrentDesign || !object->kindData) return;
    DrawDoorOpening(dc, object);
    switch (((const DoorWindowType*)object->kindData)->style) {
    case kDoorSlidingGlass: DrawSlidingDoorPanels(dc, object); break;
    case kDoorGarage: DrawGarageDoorOutline(dc, object); break;
    case kDoorPocket: DrawPocketDoorPanel(dc, object); break;
    case kDoorBifold: DrawBifoldDoorLeaves(dc, object); break;
    default: break;
    }
}

void DrawDoorOpening(HDC dc, DesignObject* object)
{
    Opening o;
    if (!ReadOpening(dc, object, Start::S1WhenFlipped, &o)) return;
    const DoorWindowType* record = o.record;
    PlanPoint a = o.a, b = o.b;
    float length = o.length, theta = o.theta;
    PlanPoint hinge = { Whole(a.x), Whole(a.z) };
    PlanPoint whole = { Whole(b.x), Whole(b.z) };

    bool hinged = IsHingedStyle(record->style);
    PlanPoint leaf = hinge;
    if (hinged) {
        float dx = 0.0f, dz = 0.0f;
        PolarOffset(theta + record->swingAngle, length, &dx, &dz);
        leaf = { Whole(hinge.x + Truncated(dx)), Whole(hinge.z + Truncated(dz)) };
    }

    {
        COLORREF paper = PaperColour();
        PlanBrush brush(dc, paper);
        brush.Select();
        ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 1, paper));
        BlankAcross(dc, a, b, o.halfWall + kDoorBlankMargin);
    }
    {
        ScopedGdiObject pen(dc, CreatePen(PS_DOT, 1, SymbolColour()));
        switch (record->style) {
        case kDoorCasedOpening:
        case kDoorArchedOpening:
        case kDoorEllipticalOpening:
            Line(dc, Across(a, theta, o.halfWall), Across(b, theta, o.halfWall));
            Line(dc, Across(a, theta, -o.halfWall), Across(b, theta, -o.halfWall));
            break;
        case kDoorSlidingGlass:
        case kDoorPocket:
        case kDoorBifold:
            break;
        default:
            Line(dc, a, b);
            break;
        }
    }
    if (hinged)
        DrawDoorSwing(dc, hinge.x, hinge.z, whole.x, whole.z, leaf.x, leaf.z, theta, length,
                      record->swingFlags, SymbolColour());
}

void DrawDoorSwing(HDC dc, float ax, float az, float, float, float px, float pz, float theta,
                   float length, int16_t swingFlags, COLORREF colour)
{
    if (!dc) return;
    PlanPoint a = { ax, az }, p = { px, pz };
    RECT square = { (LONG)Truncated(ax - length), (LONG)Truncated(az - length),
                    (LONG)Truncated(ax + length), (LONG)Truncated(az + length) };
    InflateRect(&square, -kSwingInset, -kSwingInset);

    float alpha = PlanAngle(a, p);
    float start = (float)(theta * kDegreesPerRadian);
    if (start < 0.0f) start += 360.0f;

    float dx = 0.0f, dz = 0.0f;
    PolarOffset(alpha, length + kLeafInset, &dx, &dz);
    PlanPoint q1 = { a.x + Whole(dx), a.z + Whole(dz) };
    float back = 0.0f;
    float toHinge = PlanAngle(q1, a, &back);
    PolarOffset(toHinge, back - kLeafInset, &dx, &dz);
    PlanPoint q2 = { q1.x + Whole(dx), q1.z + Whole(dz) };

    if (alpha > kPi) alpha -= kTwoPi;
    if (theta > kPi) theta -= kTwoPi;
    float sweep = (float)((alpha - theta) * kDegreesPerRadian);
    if (sweep < 0.0f) sweep += 360.0f;
    if (!(swingFlags & 4)) sweep -= 360.0f;
    int w = RoundToDevice(sweep);
    bool shown = (w >= kSmallestSwing && w <= 180) || (w >= -179 && w <= -kSmallestSwing);
    if (!shown) return;

    ShapeRect box = { (float)square.top, (float)square.left, (float)square.bottom,
                      (float)square.right };
    int32_t count = 0;
    const int16_t kPlanPlane = 2;
    ShapeToPolygonPoints(dc, &box, start, sweep, kPlanPlane, 0.0f, nullptr, nullptr, nullptr, 1,
                         &count, 0, 90.0f);

    ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 1, colour));
    DrawSymbolLine2D(dc, q2.x, q2.z, q1.x, q1.z);
}

void DrawSlidingDoorPanels(HDC dc, DesignObject* object)
{
    Opening o;
    if (!ReadOpening(dc, object, Start::S2WhenFlipped, &o)) return;
    PlanPoint a = o.a;
    float length = o.length, theta = o.theta;
    float h = o.halfWall;
    {
        ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 1, SymbolColour()));
        PlanPoint m = PolarFrom(a, theta, length / 2.0f);
        Line(dc, Across(m, theta, h), m);
        Line(dc, Across(m, theta, h), Across(a, theta, h));
        Line(dc, m, a);
        Line(dc, Across(a, theta, h), a);
    }
    {
        ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 1, SymbolColour()));
        PlanPoint s = PolarFrom(a, theta, length / 4.0f);
        PlanPoint t = PolarFrom(a, theta, 3.0f * length / 4.0f);
        PlanPoint sm = PolarFrom(s, theta - kHalfPi, h), tm = PolarFrom(t, theta - kHalfPi, h);
        Line(dc, sm, s);
        Line(dc, sm, tm);
        Line(dc, s, t);
        Line(dc, tm, t);
    }
}

void DrawGarageDoorOutline(HDC dc, DesignObject* object)
{
    Opening o;
    if (!ReadOpening(dc, object, Start::S1, &o)) return;
    PlanPoint a = o.a, b = o.b;
    float theta = o.theta;
    float across = o.record->flipped ? theta + kHalfPi : theta - kHalfPi;
    PlanPoint ao = PolarFrom(a, across, o.record->height);
    PlanPoint bo = PolarFrom(b, across, o.record->height);
    ScopedGdiObject pen(dc, CreatePen(PS_DASH, 1, SymbolColour()));
    Line(dc, a, ao);
    Line(dc, b, bo);
    Line(dc, ao, bo);
}

void DrawPocketDoorPanel(HDC dc, DesignObject* object)
{
    Opening o;
    if (!ReadOpening(dc, object, Start::S1WhenFlipped, &o)) return;
    PlanPoint a = o.a;
    float length = o.length, theta = o.theta;
    float q = o.halfWall / 2.0f;
    // Each part: the end line through its middle point and the two lines
    // from there back to the jamb A.
    auto part = [&](PlanPoint m) {
        Line(dc, Across(m, theta, q), Across(m, theta, -q));
        Line(dc, Across(m, theta, q), Across(a, theta, q));
        Line(dc, Across(m, theta, -q), Across(a, theta, -q));
    };
    {
        ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 1, PaperColour()));
        part(PolarFrom(a, PlanAngle(o.b, a), length / 2.0f));
    }
    ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 1, SymbolColour()));
    part(PolarFrom(a, theta, length / 2.0f));
}

void DrawBifoldDoorLeaves(HDC dc, DesignObject* object)
{
    Opening o;
    if (!ReadOpening(dc, object, Start::S1, &o)) return;
    PlanPoint a = o.a;
    float length = o.length, theta = o.theta;
    PlanPoint f = PolarFrom(a, theta, 0.8f * length);
    float across = o.record->flipped ? theta + kHalfPi : theta - kHalfPi;
    PlanPoint k = PolarFrom(PolarFrom(a, theta, 0.4f * length), across, 0.2f * length);
    ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 1, SymbolColour()));
    Line(dc, a, k);
    Line(dc, k, f);
}

void DrawWindowSymbol(HDC dc, DesignObject* object)
{
    Opening o;
    if (!ReadOpening(dc, object, Start::S2, &o)) return;
    if (CurrentViewMode() != kViewPlan || gViewPerspective) return;
    PlanBrush brush(dc, PaperColour());
    brush.Select();
    ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 1, SymbolColour()));
    BlankAcross(dc, o.a, o.b, o.halfWall + kWindowBlankMargin);
}
