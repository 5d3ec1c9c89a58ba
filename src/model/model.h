// Design model: creating, linking, walking, measuring and transforming the
// records of a design. Record types live in records.h and settings.h.
#ifndef SHEET_MODEL_MODEL_H
#define SHEET_MODEL_MODEL_H

#include "model/records.h"
#include "model/settings.h"

// ---- records, floors and view layers --------------------------------------

// Segment ids are unique within a run: every new segment, copies included,
// takes this value and increments it.
extern int32_t gNextSegmentId;

// A new unlinked object with the starting values of a design object; the
// plant age and elevation come from the current design's settings. Null when
// memory runs out, without a current design, or (after telling the user)
// when the design has no settings.
DesignObject* CreateDesignObject(int16_t kind, uint8_t closed, uint8_t shown,
                                 const uint16_t* penColor, const uint16_t* fillColor,
                                 float lineWidth, int16_t lineStyle, int16_t fillPattern,
                                 const float* viewBox, ObjectSegment* firstSegment,
                                 DesignObject* firstChild, DesignObject* owner,
                                 FloorLayer* floor, void* kindData);
// A new unlinked segment with the next unique id; null when memory runs out.
ObjectSegment* NewObjectSegment(int16_t kind, uint8_t selected, uint8_t pinned,
                                float inX, float inY, float inZ,
                                float x, float y, float z,
                                float outX, float outY, float outZ,
                                float extraX, float extraY, float extraZ,
                                DesignObject* owner);
// True when the edge from `from` to its successor `to` is straight: the
// out-tangent of the one and the in-tangent of the other are both zero.
bool IsStraightEdge(const ObjectSegment* from, const ObjectSegment* to);

// Layers of the current design (gCurrentDesign).
FloorLayer* NewFloorLayer(const char* name, uint8_t shown, uint8_t editable,
                          DesignObject* firstObject);
void AppendFloorLayer(FloorLayer* layer);
FloorLayer* UnlinkFloorLayer(FloorLayer* layer);
void DeleteFloorLayer(FloorLayer* layer);
void FreeLayerObjects(FloorLayer* layer);
FloorLayer* FindFloorLayer(const char* name);
float GetFloorBaseHeight(const FloorLayer* layer);
DesignObject* AddObjectToLayer(DesignObject* object, FloorLayer* layer);
void MoveObjectToLayer(DesignObject* object, FloorLayer* layer);
void SetObjectLayerRecursive(DesignObject* object, FloorLayer* layer);
FloorLayer* GetViewLayerForCommand(int command);
FloorLayer* ActivateViewLayer(FloorLayer* layer);
void MoveAnnotationsToViewLayer(FloorLayer* floor, int command);

// Object lifecycle and selection (provisional forms in model/interim.cpp).
DesignObject* UnlinkObject(DesignObject* object);
void FreeDesignObject(DesignObject* object);
void SetObjectSelected(DesignObject* object, int8_t mode, uint8_t redraw);

// ---- geometry and curve math, projection, vertex arrays -------------------

// ---- measurement units, length formats, page lengths and zoom --------------

#endif
