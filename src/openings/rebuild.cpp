// The model rebuild of doors, windows and wall attachments: the dispatch by
// kind and style, the opening group of the rectangular styles, the vertical
// mirror of windows turned upside down, and the sill outline.
#include "openings/openings.h"
#include "model/kind_records.h"
#include "model/model.h"

namespace {

const float kHalfPi = 1.5707964f;

// The opening group stands this far outside each wall face.
const float kOpeningGroupClearance = 2.1f;

// The light grey of the opening group's faces, whatever the door's colours.
const int16_t kOpeningGrey = (int16_t)53456;

OpeningPoint PointOf(const ObjectSegment* s)
{
    return { s->point[0], s->point[1], s->point[2] };
}

OpeningPoint Midpoint(OpeningPoint a, OpeningPoint b, float y)
{
    return { (a.x + b.x) / 2.0f, y, (a.z + b.z) / 2.0f };
}

// A builder that stopped for a missing input left the old model, which
// was mirrored when it was built; only a new model is mirrored.
bool IsFreshModel(const DoorWindowType* record, const DesignObject* old)
{
    return record->model && record->model != old;
}

// The builder of the style makes the model.
void BuildWithBuilder(DesignObject* object, const DoorWindowStyleInfo* info)
{
    int16_t style = info->style;
    switch (info->builder) {
    case kBuildDoorLeaves: BuildDoorLeaves(object); break;
    case kBuildArchedOpening: BuildArchedOpening(object, style); break;
    case kBuildShapedWindow: BuildShapedWindow(object, style); break;
    case kBuildQuarterWindow: BuildQuarterWindow(object, style); break;
    case kBuildChipCornerWindow: BuildChipCornerWindow(object, style); break;
    case kBuildTrapezoidWindow: BuildTrapezoidWindow(object, style); break;
    case kBuildTriangleWindow: BuildTriangleWindow(object, style); break;
    case kBuildParallelogramWindow: BuildParallelogramWindow(object, style); break;
    case kBuildOctagonWindow: BuildOctagonWindow(object, style); break;
    case kBuildCircleWindow: BuildCircleWindow(object, style); break;
    case kBuildCustomComponent: BuildCustomDoorWindow(object); break;
    case kBuildNothing: break;
    }
}

// The opening group: a kind-900 object of two contours of four points, one
// on each face of the wall, in grey. Null when it could not be made.
DesignObject* MakeOpeningGroup(const OpeningContext& c, const OpeningPoint* first,
                               const OpeningPoint* second)
{
    DesignObject* group = NewModelPiece(c.object, kPieceOpening, 2);
    if (!group) return nullptr;
    group->faceFlag = 1;
    const OpeningPoint* contours[2] = { first, second };
    for (const OpeningPoint* contour : contours) {
        for (int i = 0; i < 4; i++) {
            if (!AddModelPoint(group, contour[i].x, contour[i].y, contour[i].z)) {
                FreeDetachedList(group);
                return nullptr;
            }
        }
    }
    for (ObjectSegment* s = group->firstSegment; s; s = s->next) {
        s->materialA = 0;
        s->materialB = 0;
        for (int k = 0; k < 3; k++) {
            s->colorA[k] = kOpeningGrey;
            s->colorB[k] = kOpeningGrey;
        }
    }
    UpdateObjectBounds(group);
    return group;
}

}  // namespace

void BuildDoorLeaves(DesignObject* object)
{
    OpeningContext c;
    if (!GetOpeningContext(object, &c, true)) return;
    DoorWindowType* record = c.record;
    OpeningPoint p1 = PointOf(c.p1);
    OpeningPoint p2 = PointOf(c.p2);
    float d = 0.0f;
    float a12 = DistanceAndAngle(p1.x, p1.z, p2.x, p2.z, &d);
    float a21 = DistanceAndAngle(p2.x, p2.z, p1.x, p1.z, &d);
    float off = c.wallThickness / 2.0f + kOpeningGroupClearance;
    float h = record->height;
    float bottom1 = p1.y - c.base;
    float bottom2 = p2.y - c.base;

    OpeningPoint a = OffsetAlong(p2, a21 - kHalfPi, off);
    OpeningPoint b = OffsetAlong(p1, a12 + kHalfPi, off);
    OpeningPoint a2 = OffsetAlong(p2, a21 + kHalfPi, off);
    OpeningPoint b2 = OffsetAlong(p1, a12 - kHalfPi, off);
    OpeningPoint first[4] = { { a.x, bottom2, a.z }, { a.x, bottom2 - h, a.z },
                              { b.x, bottom1 - h, b.z }, { b.x, bottom1, b.z } };
    OpeningPoint second[4] = { { a2.x, bottom2, a2.z }, { a2.x, bottom2 - h, a2.z },
                               { b2.x, bottom1 - h, b2.z }, { b2.x, bottom1, b2.z } };
    DesignObject* group = MakeOpeningGroup(c, first, second);

    // The old model goes even when the group could not be made; the leaf
    // builder then starts an empty chain.
    FreeModelChain(record);
    record->model = group;

    const DoorWindowStyleInfo* info = FindDoorWindowStyle(object->kind, record->style);
    if (!info) return;
    switch (info->leaf) {
    case kLeafHinged:
        BuildHingedDoorLeaf(object, record);
        break;
    case kLeafDividerBars: {
        // The opening's corners on the wall's centre line.
        OpeningPoint m1 = Midpoint(b, b2, bottom1);
        OpeningPoint m2 = Midpoint(b, b2, bottom1 - h);
        OpeningPoint m3 = Midpoint(a, a2, bottom2 - h);
        OpeningPoint m4 = Midpoint(a, a2, bottom2);
        BuildDividerBars(object, record, &m1, &m2, &m3, &m4);
        break;
    }
    case kLeafGarage:
        BuildGarageDoor(object, record);
        break;
    case kLeafFrench:
        BuildFrenchDoorLeaves(object, record);
        break;
    case kLeafNineLight:
        BuildNineLightDoorLeaf(object, record);
        break;
    case kLeafBifold:
        BuildBifoldDoorLeaves(object, record);
        break;
    default:
        break;
    }
}

void RebuildDoorWindowModel(DesignObject* object)
{
    if (!object || !gCurrentDesign || !gCurrentDesign->settings) return;
    DoorWindowType* record = (DoorWindowType*)object->kindData;
    if (!record) return;
    switch (object->kind) {
    case kKindDoor:
    case kKindWindow: {
        const DoorWindowStyleInfo* info = FindDoorWindowStyle(object->kind, record->style);
        if (!info) return;
        DesignObject* old = record->model;
        BuildWithBuilder(object, info);
        if (info->mirrorsWhenFlipped && record->swingFlags == 1 && IsFreshModel(record, old))
            FinishDoorWindowModel(object, 0);
        break;
    }
    case kKindTubShowerSpa:
        // Wall-hung attachments are placed by their own tool.
        if (object->subkind != kSubkindWallHungComponent) PlaceComponentParts(object);
        break;
    case kKindWallHungComponent: {
        DesignObject* old = record->model;
        BuildKind157Outline(object);
        if (record->swingFlags == 1 && IsFreshModel(record, old)) FinishDoorWindowModel(object, 0);
        break;
    }
    default:
        break;
    }
}

void FinishDoorWindowModel(DesignObject* object, uint8_t mirrorAcross)
{
    if (!object) return;
    DoorWindowType* record = (DoorWindowType*)object->kindData;
    if (!record || !record->model) return;
    const int axis = mirrorAcross ? 0 : 1;

    // The middle of the first quarter of the first object's points: the
    // lower half of a shaped window's first contour, or the panel's first
    // point. With no such point the mirror is about 0.
    DesignObject* first = record->model;
    int32_t n = first->segmentCount / 4;
    float smallest = 30000.0f;
    float largest = -30000.0f;
    ObjectSegment* s = first->firstSegment;
    for (int32_t i = 0; i < n && s; i++, s = s->next) {
        if (s->point[axis] < smallest) smallest = s->point[axis];
        if (s->point[axis] > largest) largest = s->point[axis];
    }
    float m = (smallest + largest) / 2.0f;

    for (DesignObject* piece = record->model; piece; piece = piece->next) {
        for (ObjectSegment* t = piece->firstSegment; t; t = t->next) {
            t->point[axis] = m - (t->point[axis] - m);
            t->inTangent[axis] = -t->inTangent[axis];
            t->outTangent[axis] = -t->outTangent[axis];
        }
        UpdateObjectBounds(piece);
    }
}

void BuildSillOutline(DesignObject* object, int16_t style)
{
    OpeningContext c;
    if (!GetOpeningContext(object, &c, true)) return;
    DoorWindowType* record = c.record;
    DesignSettings* settings = c.settings;

    float t = (float)RoundToShort(DesignToPageLength(record->trimWidth, settings, 0));
    float e1 = 1.25f * t, e2 = 1.25f * t;
    if (style == kDoorSlidingGlass) {
        e1 = t;
        e2 = t;
    } else if (style >= kWindowTrapezoid && style <= kWindowTriangleCornerPair) {
        e1 = 1.75f * t;
        e2 = 1.25f * t;
    } else if (style == kWindowTriangle) {
        e1 = 1.75f * t;
        e2 = 1.75f * t;
    } else if (style == kWindowParallelogram || style == kWindowParallelogramPair) {
        e1 = 1.5f * t;
        e2 = 1.5f * t - 0.25f * record->width;
    }

    OpeningPoint start = PointOf(record->flipped ? c.p2 : c.p1);
    OpeningPoint end = PointOf(record->flipped ? c.p1 : c.p2);
    float length = 0.0f;
    float a = DistanceAndAngle(start.x, start.z, end.x, end.z, &length);
    float hT = c.wallThickness / 2.0f + 3.0f;
    float ox = 0.0f, oz = 0.0f;
    PolarOffset(a + kHalfPi, hT, &ox, &oz);
    float d = DesignToPageLength(style == kDoorSlidingGlass ? 0.5f : 0.75f * record->trimWidth,
                                 settings, 0);
    float y0 = start.y - c.base;
    OpeningPoint face = { start.x + ox, y0, start.z + oz };
    OpeningPoint before = OffsetAlong(face, a, -e1);
    OpeningPoint after = OffsetAlong(face, a, record->width + e2);
    const OpeningPoint points[4] = { { before.x, y0 + d, before.z }, { before.x, y0, before.z },
                                     { after.x, y0, after.z }, { after.x, y0 + d, after.z } };

    DesignObject* outline = NewModelPiece(object, kPieceSillOutline, 1);
    if (!outline) return;
    outline->faceFlag = 0;
    for (const OpeningPoint& p : points) {
        if (!AddModelPoint(outline, p.x, p.y, p.z)) {
            FreeDetachedList(outline);
            return;
        }
    }
    // Across the wall: the second contour lies on the other face.
    DesignObject* sill = RecreateAsPolygon(outline, 2.0f * ox, 2.0f * oz);
    if (!sill) return;
    TakeOwnerColours(sill, object);
    TakeOwnerSurfaces(sill, object);
    AppendToModel(record, sill);
    UpdateObjectBounds(sill);
    ComputePlanarTextureCoords(sill);
    ComputePathTextureCoords(sill);
}
