// Sample objects of a design, made with the model's constructors and left as
// a design file reader leaves what it reads (texture coordinates computed,
// bounds measured, walls rebuilt), so that writing them, reading the file
// and writing again gives the same bytes. Used by the design file tests and
// the design file benchmark; no test framework here.
//
// Everything is inline: the test support library is linked after the
// program's libraries, so code of its own could not call into them.
#ifndef SHEET_TESTS_SAMPLE_DESIGN_H
#define SHEET_TESTS_SAMPLE_DESIGN_H

#include "app/app.h"
#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/model.h"

#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace testing_support {

// The steps a reader takes after an object's outline is in place.
inline void FinishSampleObject(DesignObject* object)
{
    UpdateObjectBounds(object);
    ComputePlanarTextureCoords(object);
    ComputePathTextureCoords(object);
}

inline ObjectSegment* AddSamplePoint(DesignObject* object, float x, float y, float z)
{
    ObjectSegment* s = NewObjectSegment(kSegmentPoint, 0, 0, 0, 0, 0, x, y, z, 0, 0, 0, 0, 0, 0,
                                        object);
    if (s) AppendSegment(s, object);
    return s;
}

// A door or window record placed on the span from `start` to `end`.
inline DoorWindowType* NewSamplePlacement(int16_t kind, int16_t style, ObjectSegment* start,
                                          ObjectSegment* end)
{
    DoorWindowType* r = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
    if (!r) return nullptr;
    r->kind = kind;
    r->style = style;
    r->startSegment = start;
    r->endSegment = end;
    // Centred on the span: the fit places it from this offset.
    const float span = start && end ? std::hypot(end->point[0] - start->point[0],
                                                 end->point[2] - start->point[2])
                                    : 48.0f;
    r->centreOffset = span / 2.0f;
    r->endOffset = span - r->centreOffset;
    r->width = kind == kKindDoor ? 36.0f : 48.0f;
    r->height = kind == kKindDoor ? 80.0f : 40.0f;
    r->elevation = kind == kKindDoor ? 0.0f : 36.0f;
    r->swingAngle = 1.5f;
    r->verticalBars = 2;
    r->horizontalBars = 1;
    r->trimWidth = 3.5f;
    r->trimAMaterial = 850;
    r->trimBMaterial = 850;
    return r;
}

// A straight wall of `length` along x from (x, z) on the floor, 96 high and
// 6 thick, carrying one opening (kKindDoor or kKindWindow) on its span, or
// none for kind 0.
inline DesignObject* AddSampleWall(FloorLayer* floor, float x, float z, float length,
                                   int16_t openingKind)
{
    const uint16_t pen[3] = { 0, 0, 0 };
    const uint16_t fill[3] = { 49344, 49344, 49344 };
    DesignObject* wall = CreateDesignObject(kKindWall, 0, 1, pen, fill, 6.0f, 6, 0, nullptr,
                                            nullptr, nullptr, nullptr, floor, nullptr);
    if (!wall) return nullptr;
    wall->rotation = 96.0f;
    wall->dims[0] = 16.0f;
    wall->planMask = kPlanFloor;
    wall->material = 1700;
    ObjectSegment* start = AddSamplePoint(wall, x, 0.0f, z);
    ObjectSegment* end = AddSamplePoint(wall, x + length, 0.0f, z);
    AddObjectToLayer(wall, floor);
    if (openingKind && start && end) {
        DesignObject* opening = CreateDesignObject(openingKind, 0, 1, pen, fill, 1.0f, 6, 0,
                                                   nullptr, nullptr, nullptr, wall, floor,
                                                   nullptr);
        if (opening) {
            opening->planMask = kPlanFloor;
            AddSamplePoint(opening, x + length / 2 - 18.0f, 0.0f, z);
            AddSamplePoint(opening, x + length / 2 + 18.0f, 0.0f, z);
            opening->kindData = NewSamplePlacement(openingKind,
                                                   openingKind == kKindDoor ? 500 : 600,
                                                   start, end);
            opening->owner = wall;
            wall->firstChild = opening;
            UpdateObjectBounds(opening);
        }
    }
    FinishSampleObject(wall);
    RebuildWall(wall);
    FitWallAttachments(wall);
    return wall;
}

// A CAD line of `length` along x from (x, z).
inline DesignObject* AddSampleLine(FloorLayer* floor, float x, float z, float length)
{
    DesignObject* line = CreateLineObject(x, z, x + length, z, floor, 1);
    if (line) FinishSampleObject(line);
    return line;
}

// A text at (x, z) in the default text font.
inline DesignObject* AddSampleText(FloorLayer* floor, float x, float z, const char* text)
{
    const uint16_t black[3] = { 0, 0, 0 };
    DesignObject* object = CreateDesignObject(kKindText, 0, 1, black, black, 1.0f, 6, 0, nullptr,
                                              nullptr, nullptr, nullptr, floor, nullptr);
    if (!object) return nullptr;
    object->planMask = kPlanFloor;
    size_t n = strlen(text);
    char* copy = (char*)calloc(n + 5, 1);
    void* font = calloc(1, sizeof(LOGFONTA) + 5);
    if (copy) memcpy(copy, text, n);
    if (font) memcpy(font, &gTextFontDefault, sizeof(LOGFONTA));
    object->kindData = copy;
    object->auxValue = (intptr_t)font;
    AddSamplePoint(object, x, 0.0f, z);
    AddSamplePoint(object, x + 8.0f * (float)n, 0.0f, z + 12.0f);
    AddObjectToLayer(object, floor);
    UpdateObjectBounds(object);
    // A text read takes its width and depth from its bounds.
    object->dims[0] = std::fabs(object->worldBox[kWorldMaxX] - object->worldBox[kWorldMinX]);
    object->dims[1] = std::fabs(object->worldBox[kWorldMaxZ] - object->worldBox[kWorldMinZ]);
    FinishSampleObject(object);
    return object;
}

// A length dimension along x from (x, z), offset 24 below.
inline DesignObject* AddSampleDimension(FloorLayer* floor, float x, float z, float length)
{
    DesignObject* dimension =
        CreateLengthDimension(x, z, x + length, z, x, z + 24.0f, floor, 0);
    if (!dimension) return nullptr;
    // A dimension's data does not travel in files: the record marks it with
    // its kind as subkind, as a written dimension is.
    if (dimension->kindData) FreeObjectKindData(dimension);
    dimension->kindData = nullptr;
    dimension->subkind = dimension->kind;
    FinishSampleObject(dimension);
    return dimension;
}

}  // namespace testing_support

#endif
