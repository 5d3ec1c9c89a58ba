// Provisional forms of design model services until their full forms are
// built: the mirror of the selected points.
#include "model/model.h"
#include "app/app.h"

#include <cstdlib>

float gMirrorCentre[2] = { 0.0f, 0.0f };

void MirrorSelectedSegments(DesignObject* object, uint8_t horizontal)
{
    if (!object) return;
    int16_t orientation = 2;
    if (gCurrentDesign && gCurrentDesign->settings)
        orientation = gCurrentDesign->settings->viewKind;
    // The coordinate mirrored: x, y or z, by the view pair and the direction.
    int axis;
    float centre;
    if (horizontal) {
        axis = orientation == 3 ? 2 : 0;
        centre = gMirrorCentre[0];
    } else {
        axis = orientation == 2 ? 2 : 1;
        centre = gMirrorCentre[1];
    }
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
        if (!s->selected) continue;
        s->point[axis] = 2.0f * centre - s->point[axis];
        s->inTangent[axis] = -s->inTangent[axis];
        s->outTangent[axis] = -s->outTangent[axis];
    }
    UpdateObjectBounds(object);
}
