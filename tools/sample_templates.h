// The sample layout templates that make_sample_templates writes into a
// template library, for the tool and for the tests that drop them onto a
// sheet: each template's boxes as shares of the lot the template was made
// on.
#ifndef SHEET_TOOLS_SAMPLE_TEMPLATES_H
#define SHEET_TOOLS_SAMPLE_TEMPLATES_H

#include "model/layoutbox.h"

#include <cstdint>

namespace sample_templates {

struct Box {
    int16_t kind;
    float share[4];   // of the lot's height and width: top, left, bottom, right
};

struct Template {
    const char* file;          // the files' base name in the library
    const char* name;
    const char* description;
    Box boxes[3];
    int count;
};

const Template kTemplates[] = {
    { "Plan and Views", "Plan and 3D View", "A plan view beside a 3D view and a picture",
      { { kLayoutBoxPlanView, { 0.05f, 0.05f, 0.95f, 0.6f } },
        { kLayoutBoxSpaceview, { 0.05f, 0.65f, 0.5f, 0.95f } },
        { kLayoutBoxBitmap, { 0.55f, 0.65f, 0.95f, 0.95f } } },
      3 },
    { "Full Plan", "Full Sheet Plan", "Master Copy",
      { { kLayoutBoxPlanView, { 0.05f, 0.05f, 0.95f, 0.95f } } },
      1 },
    { "Two Views", "Two 3D Views", "Two 3D views one above the other",
      { { kLayoutBoxSpaceview, { 0.05f, 0.1f, 0.47f, 0.9f } },
        { kLayoutBoxSpaceview, { 0.53f, 0.1f, 0.95f, 0.9f } } },
      2 },
};

// The box's rectangle (top, left, bottom, right) on a lot (the same order).
inline void BoxRect(const Box& box, const float* lot, float* rect)
{
    const float height = lot[2] - lot[0], width = lot[3] - lot[1];
    rect[0] = lot[0] + box.share[0] * height;
    rect[1] = lot[1] + box.share[1] * width;
    rect[2] = lot[0] + box.share[2] * height;
    rect[3] = lot[1] + box.share[3] * width;
}

}  // namespace sample_templates

#endif
