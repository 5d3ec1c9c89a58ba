// 3D model generation: the per-kind generators that turn design objects into
// surface groups and polygons.
#ifndef SHEET_SCENE_SCENE_H
#define SHEET_SCENE_SCENE_H

#include <cstdint>

// Set when the model changed while the 3D window was hidden; showing the 3D
// window rebuilds the model when it is set.
extern uint8_t gScene3DStale;

// Rebuilds the whole 3D model of the current design while the 3D window is
// shown, otherwise marks the model stale.
void RebuildScene3D();

#endif
