// The current design: the document the model, the files and the engines
// work on, its settings record's defaults and the objects handed out to the
// sibling programs. The frame switches the current design when a design
// window is activated.
#ifndef SHEET_MODEL_DOCUMENT_H
#define SHEET_MODEL_DOCUMENT_H

#include "model/settings.h"

struct DesignDocument;
struct DesignObject;

// ---- the current design ------------------------------------------------------

// The active design: switched when a design window is activated; null when
// there is none.
extern DesignDocument* gCurrentDesign;
// The settings of the active design; null when there is no design or it
// has no settings.
DesignSettings* CurrentDesignSettings();

// The objects handed to the workshop and to the cabinet program for
// modification; null when none is out, or when the program was started for
// a new object. Freeing the object clears the reference.
extern DesignObject* gObjectOutForEditing;
extern DesignObject* gCabinetOutForEditing;

// Head of the sheet's layout box list (model/layoutbox.h), walked in list
// order; the layout sheets make, change and free the boxes.
struct LayoutBox;
extern LayoutBox* gLayoutBoxes;
// While set (1 at start), plan view boxes are drawn with their handles; the
// scroll and zoom repaints clear it while they draw.
extern uint8_t gShowBoxHandles;

// Stores the block under the key in the current design's plug-in data list,
// freeing the block the node held. Nothing without a design or data, or for
// a size of 0 or less; when no node has the key the block is not stored and
// stays the caller's.
void StorePlugInBlob(void* data, int32_t size, int32_t key);

// ---- design settings -------------------------------------------------------

// A new zero-filled record with every default, or null when memory runs out.
// The caller releases it with free().
DesignSettings* NewDesignSettings();
// Writes every default into the record.
void SetDefaultDesignSettings(DesignSettings* settings);
// Turn the line-weight command (96), the line-style command (106) and the
// display-precision command (138) into their bits of displayFlags.
void SetLineWeightFlags(DesignSettings* settings);
void SetLineStyleFlags(DesignSettings* settings);
void SetDisplayPrecision(DesignSettings* settings);
// Forces a terminating zero at the end of every text field of the record.
// Every reader of a settings block from a file calls it after the read.
void TerminateSettingsTexts(DesignSettings* settings);
// Called after colour commands, and after text, font and object-style
// changes; both do nothing.
void EmptyPaintHook();
void EmptyChangeHook();

#endif
