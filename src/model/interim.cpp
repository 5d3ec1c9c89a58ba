// Provisional forms of the object lifecycle and selection services until
// their full forms are built: unlinking, freeing an object with everything it
// owns, and whole-object selection.
#include "model/model.h"

#include <cstdlib>

namespace {

void FreeWallSide(WallSideRecord* side)
{
    if (!side) return;
    DesignObject* attached[2] = { side->objectA, side->objectB };
    for (DesignObject* object : attached) {
        if (!object) continue;
        object->floor = nullptr;
        FreeDesignObject(object);
    }
    free(side);
}

void FreeSegments(DesignObject* object)
{
    ObjectSegment* segment = object->firstSegment;
    while (segment) {
        ObjectSegment* next = segment->next;
        if (object->kind == kKindWall) {
            FreeWallSide(segment->sideA);
            FreeWallSide(segment->sideB);
        }
        free(segment);
        segment = next;
    }
    object->firstSegment = nullptr;
    object->segmentCount = 0;
}

// The kind records whose release needs nothing beyond the record itself.
void FreeSimpleKindData(DesignObject* object)
{
    switch (object->kind) {
    case kKindPlant:
        free(object->kindData);
        object->kindData = nullptr;
        break;
    case kKindText:
    case kKindText145:
        free(object->kindData);
        object->kindData = nullptr;
        free((void*)object->auxValue);
        object->auxValue = 0;
        break;
    case kKindGroup:
        if (object->subkind == kSubkindCabinetGroup) {
            free(object->kindData);
            object->kindData = nullptr;
        }
        break;
    default:
        break;
    }
}

void FreeObjectList(DesignObject* object)
{
    while (object) {
        DesignObject* next = object->next;
        FreeDesignObject(object);
        object = next;
    }
}

}  // namespace

DesignObject* UnlinkObject(DesignObject* object)
{
    if (!object) return nullptr;
    if (object->prev) {
        object->prev->next = object->next;
    } else if (object->owner) {
        object->owner->firstChild = object->next;
    } else if (object->floor && object->floor->firstObject == object) {
        object->floor->firstObject = object->next;
    }
    if (object->next) object->next->prev = object->prev;
    object->prev = nullptr;
    object->next = nullptr;
    object->floor = nullptr;
    return object;
}

void FreeDesignObject(DesignObject* object)
{
    if (!object) return;
    free(object->nameBlock);
    object->nameBlock = nullptr;
    object->image = nullptr;
    UnlinkObject(object);
    FreeSimpleKindData(object);
    FreeSegments(object);
    free(object->plantInfo);
    object->plantInfo = nullptr;
    free(object->name);
    object->name = nullptr;
    if (object->kind == kKindPhotoImage && object->image) free(object->image);
    FreeObjectList(object->firstChild);
    FreeObjectList(object->firstPart);
    free(object);
}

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
