// Length labels along the straight (and for fences and decks also curved)
// edges of outlines, by the object's kind; the dimension chains of wall
// edges; and the dimension objects: linear dimensions with extension lines,
// two-point dimensions and leaders.
#include "plan/plan.h"

#include "ui/ui.h"
#include "model/model.h"

namespace {

const float kLabelOffset = 5.0f;
const float kLabelGap = 5.0f;
// Extension lines of a dimension object stop this far short of their
// measured point (zoomed).
const float kExtensionStart = 10.0f;
// The kind 51 edge flag that says the deck edge has a rail.
const int32_t kDeckEdgeRail = 0x1;

bool HaveSettings()
{
    return gCurrentDesign && gCurrentDesign->settings;
}

bool IsZero3(const float* v)
{
    return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f;
}

bool IsStraight(const ObjectSegment* from, const ObjectSegment* to)
{
    return IsZero3(from->outTangent) && IsZero3(to->inTangent);
}

// The measured length of the edge written beside it, without dimension or
// extension lines.
void ShortLabel(HDC dc, const ObjectSegment* from, const ObjectSegment* to, uint8_t side,
                const char* suffix)
{
    float ax = from->point[0], az = from->point[2], bx = to->point[0], bz = to->point[2];
    DrawDimensionLine(dc, ax, az, bx, bz, ax, az, bx, bz, side, kLabelOffset, 0, 0, kLabelGap, 1,
                      suffix ? TranslateText(suffix) : nullptr);
}

// The first n points of the object's outline; false when it has fewer.
template <int N>
bool OutlinePoints(const DesignObject* object, const ObjectSegment* (&points)[N])
{
    const ObjectSegment* s = object->firstSegment;
    for (int i = 0; i < N; i++, s = s->next) {
        if (!s) return false;
        points[i] = s;
    }
    return true;
}

void ClippedLine(HDC dc, const float* from, const float* to)
{
    DrawClippedLine(dc, from[0], from[1], from[2], to[0], to[1], to[2], 0);
}

// The dimension line on the measured points P-Q with its text, on the
// left of P-Q.
void DimensionOnPoints(HDC dc, const float* p, const float* q)
{
    DrawDimensionLineAlt(dc, p[0], p[2], q[0], q[2], p[0], p[2], q[0], q[2], 1, 0.0f, 0, 0, 0.0f,
                         0, nullptr);
}

}  // namespace

void DrawEdgeDimensions(HDC dc, DesignObject* object)
{
    if (!dc || !object || !HaveSettings()) return;
    if (object->kind != kKindDimension137 && !gCurrentDesign->settings->autoDimensions) return;
    ObjectSegment* first = object->firstSegment;
    if (object->segmentCount <= 1 || !first) return;
    uint8_t side = object->segmentCount >= 3 ? (FindInteriorSide(object) == 1 ? 1 : 0) : 1;
    ObjectSegment* last = first;
    for (ObjectSegment* s = first; s->next; s = s->next) {
        DrawEdgeDimension(dc, object, s, s->next, side);
        last = s->next;
    }
    if (object->closed && last != first) DrawEdgeDimension(dc, object, last, first, side);
}

void DrawEdgeDimension(HDC dc, DesignObject* object, ObjectSegment* from, ObjectSegment* to,
                       uint8_t side)
{
    if (!dc || !object || !from || !to || !HaveSettings()) return;
    bool visible = gCurrentDesign->settings->autoDimensions != 0;
    bool straight = IsStraight(from, to);
    switch (object->kind) {
    case kKindClosedPolygon:
    case kKindOpenPolyline:
    case kKindGroundFill:
    case kKindFreehandRoof:
    case kKindStiffenerBeam:
        if (visible && straight) ShortLabel(dc, from, to, side, nullptr);
        return;
    case kKindPropertyLine:
        if (visible && straight) ShortLabel(dc, from, to, !side, " P.L.");
        return;
    case kKindFence:
        if (visible) ShortLabel(dc, from, to, side, from->kind == kSegmentKind6 ? " Gate" : " Fence");
        return;
    case kKindCadShape:
        if (visible && !(object->alignment & 1) && straight) ShortLabel(dc, from, to, side, nullptr);
        return;
    case kKindRailing:
        if (visible && straight) ShortLabel(dc, from, to, side, " Rail");
        return;
    case kKindDeck:
        if (visible)
            ShortLabel(dc, from, to, side, (from->segmentFlags & kDeckEdgeRail) ? " (Rail)" : " (Open)");
        return;
    case kKindPhotoImage:
        if (visible) ShortLabel(dc, from, to, side, nullptr);
        return;
    case kKindDimension137:
        DrawDimensionLineAlt(dc, from->point[0], from->point[2], to->point[0], to->point[2],
                             from->point[0], from->point[2], to->point[0], to->point[2], side,
                             0.0f, 0, 0, 0.0f, 0, nullptr);
        return;
    default:
        DrawWallDimensionChain(dc, object, from, to);
        return;
    }
}

void DrawDimensionObject(HDC dc, DesignObject* object)
{
    const ObjectSegment* p[4];
    if (!dc || !object || !OutlinePoints(object, p)) return;
    float reach = ZoomFloat(kExtensionStart);
    auto extension = [&](const ObjectSegment* foot, const ObjectSegment* measured) {
        PlanPoint start = PolarFrom({ foot->point[0], foot->point[2] },
                                    PlanAngle({ foot->point[0], foot->point[2] },
                                              { measured->point[0], measured->point[2] }),
                                    reach);
        const float from[3] = { start.x, foot->point[1], start.z };
        ClippedLine(dc, from, measured->point);
    };
    extension(p[0], p[1]);
    DimensionOnPoints(dc, p[1]->point, p[2]->point);
    extension(p[3], p[2]);
}

void DrawTwoPointDimension(HDC dc, DesignObject* object)
{
    const ObjectSegment* p[2];
    if (!dc || !object || !OutlinePoints(object, p)) return;
    DimensionOnPoints(dc, p[0]->point, p[1]->point);
}

void DrawLeader(HDC dc, DesignObject* object)
{
    const ObjectSegment* p[3];
    if (!dc || !object || !HaveSettings() || !OutlinePoints(object, p)) return;
    ClippedLine(dc, p[0]->point, p[1]->point);
    ClippedLine(dc, p[1]->point, p[2]->point);
    float v[4];
    ProjectPlanSegment(p[0]->point[0], p[0]->point[2], p[1]->point[0], p[1]->point[2], v);
    DrawDimensionEndMark(dc, v[0], v[1], v[2], v[3], kEndMarkFilledArrow, 0);
}
