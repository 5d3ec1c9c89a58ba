// A design with a working floor, walls and the doors and windows they host,
// built in memory for the opening builder's tests.
#ifndef SHEET_TESTS_OPENINGS_OPENING_FIXTURE_H
#define SHEET_TESTS_OPENINGS_OPENING_FIXTURE_H

#include "openings/openings.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "support/design_fixture.h"
#include "support/model_chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace testing_support {

// At the default plan scale (1:36) one inch is two model units.
inline constexpr float kUnitsPerInch = 2.0f;

inline constexpr float kPi = 3.14159265358979f;

// The door's own colours and surfaces, distinct from everything a builder
// could take by mistake.
inline constexpr uint16_t kDoorPen[3] = { 257, 514, 771 };
inline constexpr uint16_t kDoorFill[3] = { 1028, 1285, 1542 };
inline constexpr int32_t kDoorMaterial = 1234;
inline constexpr int16_t kDoorTexturePair[2] = { 77, 88 };

class OpeningFixture : public DesignFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        floor_ = AddFloor();
        ASSERT_NE(floor_, nullptr);
        design_->workingFloor = floor_;
    }

    void TearDown() override { DropDesign(); }

    // A wall on the floor from (x1, z1) to (x2, z2), `thickness` and
    // `flooring` in inches.
    DesignObject* MakeWall(float thickness, float flooring, float x1, float z1, float x2, float z2)
    {
        DesignObject* wall = MakeBlackObject(kKindWall, 0);
        EXPECT_NE(wall, nullptr);
        if (!wall) return nullptr;
        wall->lineWidth = thickness;
        wall->dims[1] = flooring;
        LinkPoint(wall, x1, 0, z1);
        LinkPoint(wall, x2, 0, z2);
        Place(wall, floor_);
        return wall;
    }

    // A door or window on the wall between the two points, with a zero-filled
    // record of the style, height and elevation (model units) and the
    // opening's width as the distance of its points.
    DesignObject* MakeOpening(DesignObject* wall, int16_t kind, int16_t style, ExpectedPoint p1,
                              ExpectedPoint p2, float height, float elevation = 0.0f)
    {
        DesignObject* o = CreateDesignObject(kind, 0, 1, kDoorPen, kDoorFill, 1.0f, 6, 0, nullptr,
                                             nullptr, nullptr, nullptr, floor_, nullptr);
        EXPECT_NE(o, nullptr);
        if (!o) return nullptr;
        o->material = kDoorMaterial;
        o->percent[8] = kDoorTexturePair[0];
        o->percent[9] = kDoorTexturePair[1];
        LinkPoint(o, p1.x, p1.y, p1.z);
        LinkPoint(o, p2.x, p2.y, p2.z);
        DoorWindowType* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
        EXPECT_NE(record, nullptr);
        record->kind = kind;
        record->style = style;
        record->width = std::hypot(p2.x - p1.x, p2.z - p1.z);
        record->height = height;
        record->elevation = elevation;
        record->verticalBars = kind == kKindDoor ? 1 : 0;
        o->kindData = record;
        if (wall) {
            record->startSegment = wall->firstSegment;
            record->endSegment = wall->firstSegment->next;
            // Placed where its points are: the fit keeps it there.
            const float* a = record->startSegment->point;
            const float* b = record->endSegment->point;
            record->centreOffset =
                std::hypot((p1.x + p2.x) / 2.0f - a[0], (p1.z + p2.z) / 2.0f - a[2]);
            record->endOffset = std::hypot(b[0] - a[0], b[2] - a[2]) - record->centreOffset;
            LinkChild(wall, o, true);
        } else {
            Place(o, nullptr);
        }
        return o;
    }

    static DoorWindowType* RecordOf(DesignObject* o) { return (DoorWindowType*)o->kindData; }
    static DesignObject* ModelOf(DesignObject* o) { return RecordOf(o)->model; }

    // Every segment of every object of the chain (from `skip` objects on,
    // at most `count` of them) carries the door's material, fill colour and
    // texture pair on both sides.
    static void ExpectDoorSurfaces(DesignObject* first, size_t skip = 1, size_t count = 1000)
    {
        std::vector<DesignObject*> objects = ChainObjects(first);
        for (size_t i = skip; i < objects.size() && i < skip + count; i++) {
            SCOPED_TRACE(i);
            const DesignObject* o = objects[i];
            for (const ObjectSegment* s = o->firstSegment; s; s = s->next) {
                EXPECT_EQ(s->materialA, kDoorMaterial);
                EXPECT_EQ(s->materialB, kDoorMaterial);
                for (int k = 0; k < 3; k++) {
                    EXPECT_EQ((uint16_t)s->colorA[k], kDoorFill[k]);
                    EXPECT_EQ((uint16_t)s->colorB[k], kDoorFill[k]);
                }
                EXPECT_EQ(s->percentA[0], kDoorTexturePair[0]);
                EXPECT_EQ(s->percentA[1], kDoorTexturePair[1]);
                EXPECT_EQ(s->percentB[0], kDoorTexturePair[0]);
                EXPECT_EQ(s->percentB[1], kDoorTexturePair[1]);
            }
        }
    }

    // Every object of the chain is owned by the door, lies on its floor and
    // in no floor's list, carries the door's pen and fill colours, and has
    // both boxes measured around its points.
    void ExpectModelLinks(DesignObject* door)
    {
        for (DesignObject* o = ModelOf(door); o; o = o->next) {
            for (int k = 0; k < 3; k++) {
                EXPECT_EQ(o->penColor[k], kDoorPen[k]);
                EXPECT_EQ(o->fillColor[k], kDoorFill[k]);
            }
            EXPECT_EQ(o->owner, door);
            EXPECT_EQ(o->floor, door->floor);
            for (DesignObject* f = floor_->firstObject; f; f = f->next) EXPECT_NE(f, o);
            if (o->firstSegment) {
                EXPECT_LE(o->worldBox[kWorldMinX], o->firstSegment->point[0]);
                EXPECT_GE(o->worldBox[kWorldMaxX], o->firstSegment->point[0]);
                EXPECT_LT(o->viewBox[kBoxTop], 32000.0f);
            }
        }
    }

    FloorLayer* floor_ = nullptr;
};

// A box from A to A2 on a leaf running along the unit direction (ux, uz), 2t
// thick: A + t n, A2 + t n, A2 - t n, A - t n at y0, then again at y1, with
// n = (-uz, ux), the side that the direction's angle minus a right angle
// points to.
inline ExpectedPiece LeafBox(ExpectedPoint a, ExpectedPoint a2, float ux, float uz, float t,
                             float y0, float y1)
{
    float nx = -uz, nz = ux;
    std::vector<ExpectedPoint> p;
    for (float y : { y0, y1 }) {
        p.push_back({ a.x + t * nx, y, a.z + t * nz });
        p.push_back({ a2.x + t * nx, y, a2.z + t * nz });
        p.push_back({ a2.x - t * nx, y, a2.z - t * nz });
        p.push_back({ a.x - t * nx, y, a.z - t * nz });
    }
    return { 20, 2, p };
}

// A piece of two contours of two points: X and Y at the first level, then
// at the second.
inline ExpectedPiece FlatPiece(int16_t kind, ExpectedPoint x, ExpectedPoint y, float first,
                               float second)
{
    return { kind, 2,
             { { x.x, first, x.z }, { y.x, first, y.z }, { x.x, second, x.z }, { y.x, second, y.z } } };
}

// The point `along` from p in the unit direction (ux, uz).
inline ExpectedPoint Along(ExpectedPoint p, float ux, float uz, float along)
{
    return { p.x + ux * along, p.y, p.z + uz * along };
}

}  // namespace testing_support

#endif
