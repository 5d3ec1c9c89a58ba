// The current design and the objects handed out to the sibling programs.
#include "model/document.h"
#include "model/pluginblob.h"
#include "model/records.h"

#include <cstdlib>

// Holds the current design and the objects and layout boxes shared around it, and replaces plug-in
// data blocks in that design's list by key.
DesignDocument* gCurrentDesign = nullptr;

DesignSettings* CurrentDesignSettings()
{
    return gCurrentDesign ? gCurrentDesign->settings : nullptr;
}

DesignObject* gObjectOutForEditing = nullptr;
DesignObject* gCabinetOutForEditing = nullptr;

LayoutBox* gLayoutBoxes = nullptr;
uint8_t gShowBoxHandles = 1;

void StorePlugInBlob(void* data, int32_t size, int32_t key)
{
    if (!gCurrentDesign || !data || size <= 0) return;
    for (PlugInBlob* node = gCurrentDesign->plugInData; node; node = node->next) {
        if (node->key != key) continue;
        // Storing the block the node already holds must not free it; then only the size changes.
        if (node->data != data) free(node->data);
        node->data = data;
        node->size = size;
        return;
    }
}
