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
// A new zero-filled record for a plant texture number; null only when
// memory runs out.
PlantInfo* NewPlantInfo(int32_t textureNumber);
// A new record filled from the information file beside a plant image (the
// path with its last three letters replaced by "tti", section
// "Description"); null for a null path or when memory runs out.
PlantInfo* NewPlantInfoFromFile(const char* imagePath);

// A MaterialCode on the design stream: an int32; a custom texture (20000
// and up) as int32 -1, the int32 length of its file name (0 when the id has
// no name) and the name. Reading -1 registers the name read as a custom
// texture (a name registered before keeps its id) and yields its id; a
// length of 0 or less gives 0.
int32_t ReadMaterialCode();
void WriteMaterialCode(int32_t code);

struct DesignObject;

// Rebuilds the 3D billboard of a photo image (kind 130).
void RebuildSnapviewImage3D(DesignObject* image);

struct MergedElevation;

// The fill pattern that new shapes drawn in the current style receive (1 at
// start; the pattern strip's fill-pattern buttons set it).
extern int16_t gCurrentFillPattern;

// Places the elevation pane's arrow at the merged elevation of the
// selection and redraws the pane; nothing while the pane does not exist.
void LayOutElevationPane(const MergedElevation* record);

#endif
