// The pieces that fill an opening without swinging: the garage door's
// sections, the divider bars of sliding glass doors and rectangular windows,
// and the sill plate.
#include "openings/openings.h"
#include "model/kind_records.h"
#include "model/model.h"

namespace {

const float kHalfPi = 1.5707964f;

// The garage door is this many model units thick on each side of its line.
const float kGarageHalfThickness = 2.0f;

// Grille bars lie this far behind the line of the opening's corners.
const float kVerticalBarSetBack = 0.5f;

// The most columns (one about every 24 inches) and rows (about every 21
// inches) of a garage door: a door 200 feet wide or 175 feet high, which no
// garage has. The door's size has no bound of its own, so a larger one
// takes wider sections rather than a model without end.
const int kMostGarageColumns = 100;
const int kMostGarageRows = 100;

// Truncated toward zero, from 1 to `most`.
int CountAtLeastOne(float v, int most)
{
    if (!(v >= 1.0f)) return 1;
    if (v > (float)most) return most;
    return (int)v;
}

}  // namespace

void BuildGarageDoor(DesignObject* object, DoorWindowType* record)
{
    OpeningContext c;
    if (!GetOpeningContext(object, &c, false) || c.record != record) return;
    if (record->style != kDoorGarage) return;
    DesignSettings* settings = c.settings;

    OpeningPoint p1 = { c.p1->point[0], c.p1->point[1], c.p1->point[2] };
    OpeningPoint p2 = { c.p2->point[0], c.p2->point[1], c.p2->point[2] };
    float v = p1.y - c.base;
    float h = record->height;
    float d = 0.0f;
    float angle = DistanceAndAngle(p1.x, p1.z, p2.x, p2.z, &d);
    float w = DesignToPageLength(4.0f, settings, 0);
    float e = DesignToPageLength(8.0f, settings, 0);
    int n = CountAtLeastOne(d / DesignToPageLength(24.0f, settings, 0) + 0.5f, kMostGarageColumns);
    float s = d / (float)n;
    int m = CountAtLeastOne(h / DesignToPageLength(21.0f, settings, 0) + 0.5f, kMostGarageRows);
    float r = h / (float)m;
    const float t = kGarageHalfThickness;

    // Both sides of a box from the one direction of the door line.
    auto box = [&](OpeningPoint a, OpeningPoint a2, float y0, float y1) {
        OpeningPoint p[4] = { OffsetAlong(a, angle + kHalfPi, t), OffsetAlong(a, angle - kHalfPi, t),
                              OffsetAlong(a2, angle - kHalfPi, t),
                              OffsetAlong(a2, angle + kHalfPi, t) };
        OpeningPoint points[8];
        for (int i = 0; i < 4; i++) {
            points[i] = { p[i].x, y0, p[i].z };
            points[i + 4] = { p[i].x, y1, p[i].z };
        }
        return AddModelPiece(object, record, kPieceBox, 2, points, 8);
    };
    auto at = [&](float u) { return OffsetAlong(p1, angle, u); };

    for (int i = 1; i < n; i++)
        if (box(at(i * s - w / 2.0f), at(i * s + w / 2.0f), v, v - h) == kPieceStopped) return;
    for (int j = 1; j < m; j++)
        if (box(p1, p2, v - (j * r - e / 2.0f), v - (j * r + e / 2.0f)) == kPieceStopped) return;
    if (box(p1, at(w / 2.0f), v, v - h) == kPieceStopped) return;
    if (box(at(d - w / 2.0f), p2, v, v - h) == kPieceStopped) return;
    if (box(p1, p2, v, v - e / 2.0f) == kPieceStopped) return;
    if (box(p1, p2, v - (h - e / 2.0f), v - h) == kPieceStopped) return;
    const OpeningPoint pane[4] = { { p1.x, v - h, p1.z }, { p2.x, v - h, p2.z },
                                   { p1.x, v, p1.z }, { p2.x, v, p2.z } };
    AddModelPiece(object, record, kPiecePanel, 2, pane, 4);
}

void BuildDividerBars(DesignObject* object, DoorWindowType* record, const OpeningPoint* bl,
                      const OpeningPoint* tl, const OpeningPoint* tr, const OpeningPoint* br)
{
    if (!object || !record || !bl || !tl || !tr || !br || !object->owner) return;
    OpeningPoint lowLeft = *bl, topLeft = *tl, topRight = *tr, lowRight = *br;

    float p = 1.0f;
    if (record->style == kDoorSlidingGlass)
        p = 3.0f;
    else if ((record->verticalBars == 1 && record->horizontalBars == 0)
             || (record->verticalBars == 0 && record->horizontalBars == 1))
        p = 2.0f;

    // The points of a bar are stored in the reverse of the order given.
    int n = HeldGrilleCount(record->horizontalBars);
    if (n > 0) {
        float height = Distance2D(0.0f, lowLeft.y, 0.0f, topLeft.y);
        float q = height / (float)(n + 1);
        for (int k = 1; k <= n; k++) {
            float y = lowLeft.y - k * q;
            const OpeningPoint bar[4] = { { lowLeft.x, y + p, lowLeft.z },
                                          { lowLeft.x, y - p, lowLeft.z },
                                          { lowRight.x, y - p, lowRight.z },
                                          { lowRight.x, y + p, lowRight.z } };
            if (AddModelPiece(object, record, kPieceGrilleBar, 1, bar, 4, 1)
                == kPieceStopped)
                return;
        }
    }
    n = HeldGrilleCount(record->verticalBars);
    if (n > 0) {
        float width = 0.0f;
        float t = DistanceAndAngle(lowLeft.x, lowLeft.z, lowRight.x, lowRight.z, &width);
        float q = width / (float)(n + 1);
        for (int k = 1; k <= n; k++) {
            OpeningPoint a = OffsetAlong(lowLeft, t, k * q - p);
            OpeningPoint b = OffsetAlong(lowLeft, t, k * q + p);
            a.z -= kVerticalBarSetBack;
            b.z -= kVerticalBarSetBack;
            const OpeningPoint bar[4] = { { a.x, lowLeft.y, a.z }, { a.x, topLeft.y, a.z },
                                          { b.x, topRight.y, b.z }, { b.x, lowRight.y, b.z } };
            if (AddModelPiece(object, record, kPieceGrilleBar, 1, bar, 4, 1)
                == kPieceStopped)
                return;
        }
    }
}

void BuildSillPlate(DesignObject* object, DesignObject* wall, DoorWindowType* record)
{
    if (!object || !wall || !record) return;
    OpeningContext c;
    if (!GetOpeningContext(object, &c, true) || c.record != record) return;
    DesignSettings* settings = c.settings;

    float t = (float)(int16_t)(int)DesignToPageLength(record->trimWidth, settings, 0);
    OpeningPoint p1 = { c.p1->point[0], c.p1->point[1], c.p1->point[2] };
    OpeningPoint p2 = { c.p2->point[0], c.p2->point[1], c.p2->point[2] };
    float d = 0.0f;
    float a12 = DistanceAndAngle(p1.x, p1.z, p2.x, p2.z, &d);
    float a21 = DistanceAndAngle(p2.x, p2.z, p1.x, p1.z, &d);
    OpeningPoint s1 = OffsetAlong(p1, a12, t + 1.0f);
    OpeningPoint s2 = OffsetAlong(p2, a21, t + 1.0f);
    float half = DesignToPageLength(wall->lineWidth, settings, 0) / 2.0f;
    float base = DesignToPageLength(WallFlooringThickness(wall), settings, 0) + record->elevation;
    float y1 = p1.y - base;
    float y2 = p2.y - base;

    OpeningPoint points[8];
    const float sides[2][2] = { { a21 - kHalfPi, a12 + kHalfPi }, { a21 + kHalfPi, a12 - kHalfPi } };
    for (int k = 0; k < 2; k++) {
        OpeningPoint end = OffsetAlong(s2, sides[k][0], half);
        OpeningPoint start = OffsetAlong(s1, sides[k][1], half);
        points[4 * k + 0] = { end.x, y2, end.z };
        points[4 * k + 1] = { end.x, y2 - 0.5f, end.z };
        points[4 * k + 2] = { start.x, y1 - 0.5f, start.z };
        points[4 * k + 3] = { start.x, y1, start.z };
    }
    AddModelPiece(object, record, kKindClosedPolygon, 2, points, 8);
}
