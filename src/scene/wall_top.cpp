// Wall top profiles: the twelve top styles of a wall segment, as the height
// of a segment's top at either end.
#include "scene/scene.h"
#include "model/model.h"
#include "app/app.h"

namespace {

const DesignSettings* CurrentSettings()
{
    return gCurrentDesign ? gCurrentDesign->settings : nullptr;
}

// The wall point after this one; a closed wall's last point is followed by
// its first.
ObjectSegment* NextWallPoint(ObjectSegment* point)
{
    if (point->next) return point->next;
    DesignObject* wall = point->owner;
    if (wall && wall->closed && wall->firstSegment != point) return wall->firstSegment;
    return nullptr;
}

}  // namespace

float WallHeightAtSegmentEnd(ObjectSegment* point, int16_t which)
{
    const DesignSettings* settings = CurrentSettings();
    if (!point || !settings) return 0.0f;
    auto page = [settings](float inches) { return DesignToPageLength(inches, settings, 0); };
    const float base = page(SegmentBaseHeight(point));
    const bool start = which == 1;
    // The top of a shed at its high end: the segment's plan length times
    // the pitch over 12, above the base height.
    auto shedTop = [&]() {
        ObjectSegment* next = NextWallPoint(point);
        if (!next) return 0.0f;
        const float length =
            Distance2D(point->point[0], point->point[2], next->point[0], next->point[2]);
        return length * SegmentPitchA(point) / 12.0f + base;
    };
    switch (SegmentTopStyle(point)) {
    case 2:
        return start ? base : shedTop();
    case 3:
        return start ? shedTop() : base;
    case 8:
    case 9:
        return start ? page(SegmentHeightC(point)) : base;
    case 1:
    case 4:
    case 5:
    case 6:
    case 7:
    case 10:
    case 11:
        return start ? base : page(SegmentHeightC(point));
    default:
        return base;
    }
}
