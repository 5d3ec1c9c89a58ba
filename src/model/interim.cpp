// Provisional forms of design model services until their full forms are
// built: whole-object selection and the mirror of the selected points.
#include "model/model.h"
#include "app/app.h"

#include <cstdlib>

void SetObjectSelected(DesignObject* object, int8_t mode, uint8_t redraw)
{
    (void)redraw;
    if (!object) return;
    bool any = false;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) any = any || s->selected;
    uint8_t select = mode == 2 ? 0 : (mode == 3 ? !any : 1);
    if (mode > 3) return;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
        if (!select) s->selected = 0;
        else if (s->selectable) s->selected = 1;
    }
    for (DesignObject* child = object->firstChild; child; child = child->next)
        SetObjectSelected(child, select ? 1 : 2, redraw);
}

// The style entries take the settings' values with their `valid` bytes
// clear; the fill pattern is the pattern strip's starting pattern 0 and the
// text alignment command its starting command 41.
void FillStyleChangeFromSettings(const DesignSettings* settings, StyleChange* record)
{
    if (!settings || !record) return;
    StyleChange style = {};
    style.first = 1;
    style.fillPattern = 0;
    for (int i = 0; i < 3; i++) {
        style.color1[i] = settings->foregroundColor[i];
        style.color2[i] = settings->shapeFillColor[i];
    }
    style.lineWidth = settings->shapeLineWidth;
    style.lineStyle = settings->shapeLineStyle;
    style.flag80 = (settings->displayFlags & kDisplayStyleFlag80) ? 1 : 0;
    style.lineWeightCommand = settings->lineWeightCommand;
    style.flag100 = (settings->displayFlags & kDisplayStyleFlag100) ? 1 : 0;
    style.lineStyleCommand = settings->lineStyleCommand;
    style.textAlignCommand = 41;
    *record = style;
}

void FillElevationFromSettings(const DesignSettings* settings, MergedElevation* record)
{
    if (!settings || !record) return;
    record->first = 1;
    record->valid = 1;
    record->elevation = settings->workingElevation;
}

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
