// The 3D billboard of a snapview image: a panel standing on the line between
// the image's two points, as high as the image, kept in its kindData list
// and renewed after every change.
#include "elements/elements.h"

#include "model/model.h"
#include "scene/scene.h"

#include <cstring>

namespace {

DesignSettings* SettingsOfCurrentDesign()
{
    return gCurrentDesign ? gCurrentDesign->settings : nullptr;
}

// The surface attributes of the image's first point, given to every point
// of its billboard as they are.
void CopySideAttributes(const ObjectSegment* from, ObjectSegment* to)
{
    to->materialA = from->materialA;
    to->materialB = from->materialB;
    memcpy(to->colorA, from->colorA, sizeof to->colorA);
    memcpy(to->colorB, from->colorB, sizeof to->colorB);
    memcpy(to->percentA, from->percentA, sizeof to->percentA);
    memcpy(to->percentB, from->percentB, sizeof to->percentB);
}

void FreeBillboards(DesignObject* image)
{
    DesignObject* billboards = (DesignObject*)image->kindData;
    image->kindData = nullptr;
    FreeDetachedList(billboards);
}

// The billboard of the image's points P and Q: its first contour P, Q, its
// second the same raised by the image's height (up is -y). It belongs to
// no floor list; only the image's kindData holds it.
DesignObject* MakeBillboard(DesignObject* image, FloorLayer* floor)
{
    const ObjectSegment* p = image->firstSegment;
    const ObjectSegment* q = p->next;
    float points[6], raised[6];
    const float zeros[6] = {};
    for (int k = 0; k < 3; k++) {
        points[k] = p->point[k];
        points[3 + k] = q->point[k];
        raised[k] = p->point[k];
        raised[3 + k] = q->point[k];
    }
    raised[1] -= image->rotation;
    raised[4] -= image->rotation;
    DesignObject* billboard = CreateOpenPolyline(points, raised, zeros, zeros, zeros, zeros, 2,
                                                 floor, 1);
    if (!billboard) return nullptr;
    UnlinkObject(billboard);
    billboard->kind = kKindPhotoBillboard;
    billboard->closed = 0;
    // The 3D view reads the floor the panel stands on.
    billboard->floor = image->floor;
    for (ObjectSegment* s = billboard->firstSegment; s; s = s->next) CopySideAttributes(p, s);
    return billboard;
}

}  // namespace

void RebuildSnapviewImage3D(DesignObject* image)
{
    if (!image || !SettingsOfCurrentDesign()) return;
    FreeObjectSurfaces(image);
    FreeBillboards(image);
    if (!image->firstSegment || !image->firstSegment->next) return;
    FloorLayer* floor = image->floor ? image->floor : gCurrentDesign->workingFloor;
    if (!floor) return;
    image->kindData = MakeBillboard(image, floor);
}

void RebuildFloorSnapviewImages(FloorLayer* floor)
{
    if (!floor || !floor->shown) return;
    for (DesignObject* object = floor->firstObject; object; object = object->next)
        if (object->kind == kKindPhotoImage) RebuildSnapviewImage3D(object);
}

void RebuildAllSnapviewImages(FloorLayer* firstFloor)
{
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next)
        RebuildFloorSnapviewImages(floor);
}
