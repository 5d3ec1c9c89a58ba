// Openings cut to a shape: the arched and elliptical door openings and the
// shaped windows. Each is one kind-900 object of two contours, the outline
// on the first wall face and the same outline on the other.
#include "openings/openings.h"
#include "model/kind_records.h"
#include "model/model.h"

#include <cmath>
#include <vector>

namespace {

const float kHalfPi = 1.5707964f;
const double kRadiansPerDegree = 0.017453292519943295;

// Arched openings stand 2.1 outside the wall faces, shaped windows 2.0.
const float kArchedOpeningClearance = 2.1f;
const float kShapedWindowClearance = 2.0f;

// The light grey of an arched opening's faces.
const int16_t kOpeningGrey = (int16_t)53456;

// The two components of PolarOffset(theta degrees, r), as magnitudes.
void ArcComponents(float degrees, float r, float* c, float* s)
{
    float dx = 0.0f, dz = 0.0f;
    PolarOffset((float)(degrees * kRadiansPerDegree), r, &dx, &dz);
    *c = std::fabs(dx);
    *s = std::fabs(dz);
}

// The degrees of an arc sampled every 10 from `from` down to `to`: while
// the angle stays above to - 9.
std::vector<float> ArcDegrees(float from, float to)
{
    std::vector<float> degrees;
    for (float t = from; t > to - 9.0f; t -= 10.0f) degrees.push_back(t);
    return degrees;
}

// The outline object with its points, made into the two-faced opening: the
// outline on the first face and the same moved by -2o on the other. False
// when the outline could not be made (the old model then stays); true with
// a null opening when only the second step ran out of memory.
bool MakeFacedOpening(DesignObject* object, const std::vector<OpeningPoint>& points,
                      int16_t contours, float ox, float oz, DesignObject** opening)
{
    *opening = nullptr;
    DesignObject* outline = NewModelPiece(object, kPieceOpening, contours);
    if (!outline) return false;
    outline->faceFlag = 1;
    for (const OpeningPoint& p : points) {
        if (!AddModelPoint(outline, p.x, p.y, p.z)) {
            FreeDetachedList(outline);
            return false;
        }
    }
    *opening = RecreateAsPolygon(outline, 2.0f * ox, 2.0f * oz);
    // The opening keeps the colours it was made with.
    if (*opening) TakeOwnerColours(*opening, object);
    return true;
}

// The shaped window builders' shared frame: the start S and end E (swapped
// when flipped, unless the shape is symmetric), the direction, the half
// span, the face offset and the level of the opening's bottom.
struct ShapeFrame {
    OpeningContext c;
    OpeningPoint s, e;
    float angle;
    float half;      // h: plan distance from S to the middle of S and E
    float w, h;      // the record's width and height
    float ox, oz;    // the face offset o
};

bool GetShapeFrame(DesignObject* window, bool swapWhenFlipped, ShapeFrame* f)
{
    if (!GetOpeningContext(window, &f->c, true)) return false;
    const ObjectSegment* start = f->c.p1;
    const ObjectSegment* end = f->c.p2;
    if (swapWhenFlipped && f->c.record->flipped) {
        start = f->c.p2;
        end = f->c.p1;
    }
    f->s = { start->point[0], start->point[1], start->point[2] };
    f->e = { end->point[0], end->point[1], end->point[2] };
    float d = 0.0f;
    f->angle = DistanceAndAngle(f->s.x, f->s.z, f->e.x, f->e.z, &d);
    f->half = Distance2D(f->s.x, f->s.z, (f->s.x + f->e.x) / 2.0f, (f->s.z + f->e.z) / 2.0f);
    f->w = f->c.record->width;
    f->h = f->c.record->height;
    float off = f->c.wallThickness / 2.0f + kShapedWindowClearance;
    PolarOffset(f->angle + kHalfPi, off, &f->ox, &f->oz);
    return true;
}

// The outline point u along the wall from S and v above the opening's
// bottom, on the first face.
OpeningPoint ShapePoint(const ShapeFrame& f, float u, float v)
{
    OpeningPoint p = OffsetAlong(f.s, f.angle, u);
    return { p.x + f.ox, f.s.y - f.c.base - v, p.z + f.oz };
}

// E on the first face at the bottom, with E's own level or S's.
OpeningPoint ShapeEnd(const ShapeFrame& f, bool ownLevel)
{
    float y = (ownLevel ? f.e.y : f.s.y) - f.c.base;
    return { f.e.x + f.ox, y, f.e.z + f.oz };
}

// Makes the opening of the outline, gives it the window's surfaces and
// puts it in place of the old model.
void FinishShapedWindow(const ShapeFrame& f, const std::vector<OpeningPoint>& outline)
{
    DesignObject* opening = nullptr;
    if (!MakeFacedOpening(f.c.object, outline, 1, f.ox, f.oz, &opening)) return;
    if (opening) {
        TakeOwnerSurfaces(opening, f.c.object);
        UpdateObjectBounds(opening);
    }
    FreeModelChain(f.c.record);
    f.c.record->model = opening;
}

float OrOne(float v)
{
    return v == 0.0f ? 1.0f : v;
}

}  // namespace

void BuildArchedOpening(DesignObject* object, int16_t style)
{
    OpeningContext c;
    if (!GetOpeningContext(object, &c, true)) return;
    DoorWindowType* record = c.record;
    float k = (style == kDoorEllipticalOpening || style == kDoorEllipticalArch) ? 0.5f : 1.0f;
    float straight = record->height - (record->width / 2.0f) * k;
    float r = OrOne(record->width / 2.0f);
    OpeningPoint p1 = { c.p1->point[0], c.p1->point[1], c.p1->point[2] };
    OpeningPoint p2 = { c.p2->point[0], c.p2->point[1], c.p2->point[2] };
    float span = Distance2D(p1.x, p1.z, (p1.x + p2.x) / 2.0f, (p1.z + p2.z) / 2.0f);
    float d = 0.0f;
    float a12 = DistanceAndAngle(p1.x, p1.z, p2.x, p2.z, &d);
    float ox = 0.0f, oz = 0.0f;
    PolarOffset(a12 + kHalfPi, c.wallThickness / 2.0f + kArchedOpeningClearance, &ox, &oz);
    OpeningPoint face = { p1.x + ox, p1.y, p1.z + oz };

    // Every arch point takes its level from P1; only the last follows P2.
    auto archPoint = [&](float along, float rise) {
        OpeningPoint p = OffsetAlong(face, a12, along);
        p.y = p1.y - (rise + c.base + straight);
        return p;
    };
    std::vector<OpeningPoint> points;
    points.push_back({ face.x, p1.y - c.base, face.z });
    for (float t : ArcDegrees(180.0f, 100.0f)) {
        float cx, sy;
        ArcComponents(t, r, &cx, &sy);
        points.push_back(archPoint(span - cx, std::fabs(k * sy)));
    }
    points.push_back(archPoint(span, r * k));
    for (float t : ArcDegrees(80.0f, 0.0f)) {
        float cx, sy;
        ArcComponents(t, r, &cx, &sy);
        points.push_back(archPoint(cx + span, std::fabs(k * sy)));
    }
    points.push_back({ p2.x + ox, p2.y - c.base, p2.z + oz });

    DesignObject* opening = nullptr;
    if (!MakeFacedOpening(object, points, 2, ox, oz, &opening)) return;
    if (opening) {
        for (ObjectSegment* s = opening->firstSegment; s; s = s->next) {
            s->materialA = 0;
            s->materialB = 0;
            for (int i = 0; i < 3; i++) {
                s->colorA[i] = kOpeningGrey;
                s->colorB[i] = kOpeningGrey;
            }
        }
        UpdateObjectBounds(opening);
    }
    FreeModelChain(record);
    record->model = opening;
    if (style == kDoorArch || style == kDoorEllipticalArch) BuildArchDoorLeaves(object, record);
}

namespace {

// The outline of a shaped window, as (u, v) pairs and the end points, by
// style; empty for a style of no shaped builder.
std::vector<OpeningPoint> ShapeOutline(const ShapeFrame& f, int style)
{
    std::vector<OpeningPoint> points;
    auto add = [&](float u, float v) { points.push_back(ShapePoint(f, u, v)); };
    const float w = f.w, h = f.h, half = f.half;
    float c, s;

    switch (style) {
    case kWindowHalfRound:
    case kWindowChord: {
        float r = OrOne(w / 2.0f);
        float scale = style == kWindowChord ? 0.5f : 1.0f;
        for (float t : ArcDegrees(180.0f, 100.0f)) {
            ArcComponents(t, r, &c, &s);
            add(half - c, scale * s);
        }
        add(half, scale * r);
        for (float t : ArcDegrees(80.0f, 0.0f)) {
            ArcComponents(t, r, &c, &s);
            add(half + c, scale * s);
        }
        break;
    }
    case kWindowElliptical:
    case kWindowArch: {
        float r = OrOne(w / 2.0f);
        float k = style == kWindowElliptical ? 0.5f : 1.0f;
        float rise = h < k * r ? 1.0f : h - k * r;
        add(0.0f, 0.0f);
        for (float t : ArcDegrees(180.0f, 100.0f)) {
            ArcComponents(t, r, &c, &s);
            add(half - c, rise + k * s);
        }
        add(half, rise + k * r);
        for (float t : ArcDegrees(80.0f, 0.0f)) {
            ArcComponents(t, r, &c, &s);
            add(half + c, rise + k * s);
        }
        points.push_back(ShapeEnd(f, true));
        break;
    }
    case kWindowQuarterArch:
    case kWindowQuarterArchPair:
    case kWindowQuarterElliptical:
    case kWindowQuarterEllipticalPair:
    case kWindowQuarterRound:
    case kWindowQuarterRoundPair:
    case kWindowQuarterChord:
    case kWindowQuarterChordPair: {
        float r = OrOne(w);
        bool round = style == kWindowQuarterRound || style == kWindowQuarterRoundPair
                     || style == kWindowQuarterChord || style == kWindowQuarterChordPair;
        bool halfRise = style == kWindowQuarterElliptical || style == kWindowQuarterEllipticalPair
                        || style == kWindowQuarterChord || style == kWindowQuarterChordPair;
        float k = halfRise ? 0.5f : 1.0f;
        float rise = 0.0f;
        if (!round) {
            float straight = halfRise ? w / 2.0f : w;
            rise = h < straight ? 1.0f : h - straight;
            add(0.0f, 0.0f);
        }
        for (float t : ArcDegrees(180.0f, 100.0f)) {
            ArcComponents(t, r, &c, &s);
            add(half - c + w / 2.0f, rise + k * s);
        }
        add(half + w / 2.0f, rise + k * r);
        points.push_back(ShapeEnd(f, false));
        break;
    }
    case kWindowChipCorner:
    case kWindowChipCornerPair:
    case kWindowDoubleChipCorner: {
        bool twice = style == kWindowDoubleChipCorner;
        float cut = OrOne(twice ? w / 4.0f : w / 2.0f);
        float top = h < cut ? cut + 1.0f : h;
        add(0.0f, 0.0f);
        add(0.0f, top - cut);
        add(cut, top);
        if (twice) {
            add(w - cut, top);
            add(w, top - cut);
        } else {
            add(w, top);
        }
        add(w, 0.0f);
        break;
    }
    case kWindowTrapezoid:
    case kWindowTrapezoidPair: {
        float top = h < w ? w + 1.0f : h;
        add(0.0f, 0.0f);
        add(0.0f, top - w);
        add(w, top);
        add(w, 0.0f);
        break;
    }
    case kWindowTriangleCorner:
    case kWindowTriangleCornerPair:
        add(0.0f, 0.0f);
        add(w, w);
        add(w, 0.0f);
        break;
    case kWindowTriangle:
        add(0.0f, 0.0f);
        add(w / 2.0f, w / 2.0f);
        add(w, 0.0f);
        break;
    case kWindowPentagon: {
        float top = h < w / 2.0f ? w / 2.0f + 1.0f : h;
        add(0.0f, 0.0f);
        add(0.0f, top - w / 2.0f);
        add(w / 2.0f, top);
        add(w, top - w / 2.0f);
        add(w, 0.0f);
        break;
    }
    case kWindowParallelogram:
    case kWindowParallelogramPair: {
        float slant = OrOne(w / 4.0f);
        add(0.0f, 0.0f);
        add(slant, w);
        add(w, w);
        add(w - slant, 0.0f);
        break;
    }
    case kWindowOctagon: {
        float cut = OrOne(0.3f * w);
        add(w / 2.0f, 0.0f);
        add(cut, 0.0f);
        add(0.0f, cut);
        add(0.0f, w - cut);
        add(cut, w);
        add(w - cut, w);
        add(w, w - cut);
        add(w, cut);
        add(w - cut, 0.0f);
        add(w / 2.0f, 0.0f);
        break;
    }
    case kWindowCircle: {
        float r = OrOne(w / 2.0f);
        const struct {
            float from, to;
            float du, dv;   // signs of |c| and |s|
        } arcs[] = { { 270, 190, -1, -1 }, { 180, 100, -1, 1 }, { 90, 10, 1, 1 }, { 360, 270, 1, -1 } };
        for (const auto& arc : arcs)
            for (float t : ArcDegrees(arc.from, arc.to)) {
                ArcComponents(t, r, &c, &s);
                add(half + arc.du * c, r + arc.dv * s);
            }
        break;
    }
    default:
        break;
    }
    return points;
}

// The shared procedure of the shaped window builders, for the styles that
// builder serves; the triangle, octagon and circle never swap their ends.
void BuildShapedOutline(DesignObject* window, int style, int first, int last, bool swap)
{
    if (style < first || style > last) return;
    ShapeFrame f;
    if (!GetShapeFrame(window, swap, &f)) return;
    std::vector<OpeningPoint> outline = ShapeOutline(f, style);
    if (!outline.empty()) FinishShapedWindow(f, outline);
}

}  // namespace

void BuildShapedWindow(DesignObject* window, int16_t style)
{
    BuildShapedOutline(window, style, kWindowHalfRound, kWindowArch, true);
}

void BuildQuarterWindow(DesignObject* window, int16_t style)
{
    if (style == kWindowQuarterChord || style == kWindowQuarterChordPair)
        BuildShapedOutline(window, style, style, style, true);
    else
        BuildShapedOutline(window, style, kWindowQuarterArch, kWindowQuarterRoundPair, true);
}

void BuildChipCornerWindow(DesignObject* window, int16_t style)
{
    BuildShapedOutline(window, style, kWindowChipCorner, kWindowDoubleChipCorner, true);
}

void BuildTrapezoidWindow(DesignObject* window, int16_t style)
{
    BuildShapedOutline(window, style, kWindowTrapezoid, kWindowTriangleCornerPair, true);
}

void BuildTriangleWindow(DesignObject* window, int16_t style)
{
    BuildShapedOutline(window, style, kWindowTriangle, kWindowPentagon, false);
}

void BuildParallelogramWindow(DesignObject* window, int16_t style)
{
    BuildShapedOutline(window, style, kWindowParallelogram, kWindowParallelogramPair, true);
}

void BuildOctagonWindow(DesignObject* window, int16_t style)
{
    BuildShapedOutline(window, style, kWindowOctagon, kWindowOctagon, false);
}

void BuildCircleWindow(DesignObject* window, int16_t style)
{
    BuildShapedOutline(window, style, kWindowCircle, kWindowCircle, false);
}
