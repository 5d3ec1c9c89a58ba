// The current design and the objects handed out to the sibling programs.
#include "model/document.h"
#include "model/records.h"

DesignDocument* gCurrentDesign = nullptr;

DesignSettings* CurrentDesignSettings()
{
    return gCurrentDesign ? gCurrentDesign->settings : nullptr;
}

DesignObject* gObjectOutForEditing = nullptr;
DesignObject* gCabinetOutForEditing = nullptr;

LayoutBox* gLayoutBoxes = nullptr;
uint8_t gShowBoxHandles = 1;
