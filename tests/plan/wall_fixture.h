// Walls and the doors and windows they host, built in memory for the plan
// drawing tests: each opening is a child of its wall with a zero-filled
// record whose links point at the wall's segments.
#ifndef SHEET_TESTS_PLAN_WALL_FIXTURE_H
#define SHEET_TESTS_PLAN_WALL_FIXTURE_H

#include "plan/plan_fixture.h"

#include <cmath>
#include <cstdlib>

namespace plan_testing {

// On a design with the label fonts and a stand-in plan window.
class WallFixture : public LabelFixture {
protected:
    void SetUp() override
    {
        LabelFixture::SetUp();
        floor_ = AddFloor();
        ASSERT_NE(floor_, nullptr);
        design_->workingFloor = floor_;
        // Doors and windows are drawn in the floor plan passes.
        settings_->shownPlans = kPlanFloor;
    }

    // A wall on the floor through the plan points, `thickness` inches thick
    // (two page units an inch at the default scale).
    DesignObject* Wall(float thickness, std::initializer_list<std::pair<float, float>> points,
                       uint8_t closed = 0)
    {
        DesignObject* wall = SheetObject(kKindWall, closed, floor_, points);
        if (wall) wall->lineWidth = thickness;
        return wall;
    }

    // A door or window of the style through S1 and S2 (plan points) on the
    // wall's edge that starts at `edge` (its first edge when null), its
    // centre `centreOffset` from that edge's first point.
    DesignObject* Opening(DesignObject* wall, int16_t kind, int16_t style,
                          std::pair<float, float> s1, std::pair<float, float> s2,
                          float centreOffset = 0.0f, ObjectSegment* edge = nullptr)
    {
        DesignObject* o = MakeBlackObject(kind, 0);
        EXPECT_NE(o, nullptr);
        if (!o) return nullptr;
        o->identifier = kLayoutSheetIdentifier;
        LinkPoint(o, s1.first, 0.0f, s1.second);
        LinkPoint(o, s2.first, 0.0f, s2.second);
        DoorWindowType* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
        EXPECT_NE(record, nullptr);
        record->kind = kind;
        record->style = style;
        record->width = std::hypot(s2.first - s1.first, s2.second - s1.second);
        record->height = 96.0f;
        record->centreOffset = centreOffset;
        o->kindData = record;
        if (!edge) edge = wall ? wall->firstSegment : nullptr;
        if (wall) {
            record->startSegment = edge;
            record->endSegment = edge && edge->next ? edge->next : wall->firstSegment;
            LinkChild(wall, o, true);
        } else {
            Place(o, nullptr);
        }
        return o;
    }

    // A window 40 units wide centred `offset` along the wall's first edge.
    DesignObject* WindowAt(DesignObject* wall, float offset)
    {
        const float* a = wall->firstSegment->point;
        const float* b = wall->firstSegment->next->point;
        float length = std::hypot(b[0] - a[0], b[2] - a[2]);
        float ux = (b[0] - a[0]) / length, uz = (b[2] - a[2]) / length;
        return Opening(wall, kKindWindow, kWindowRectangular,
                       { a[0] + ux * (offset - 20), a[2] + uz * (offset - 20) },
                       { a[0] + ux * (offset + 20), a[2] + uz * (offset + 20) }, offset);
    }

    static DoorWindowType* RecordOf(DesignObject* o) { return (DoorWindowType*)o->kindData; }

    FloorLayer* floor_ = nullptr;
};

}  // namespace plan_testing

#endif
