// Tool strips, panes and content libraries: the status bar, tool strips,
// panes, the library browser, the texture catalogue, plant information and
// the custom texture registry.
#ifndef SHEET_PANES_PANES_H
#define SHEET_PANES_PANES_H

#include <cstdint>

struct PlantInfo;

// The next free custom texture id (20000 at start); duplicated photo images
// and photo plants take it as their materials and increment it.
extern int32_t gNextCustomTextureId;

// A new heap copy of the whole record; null for null or when memory runs out.
PlantInfo* CopyPlantInfo(const PlantInfo* info);
// Frees the record; nothing for null.
void FreePlantInfo(PlantInfo* info);

#endif
