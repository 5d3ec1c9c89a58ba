// The view and 3D commands of the frame.
#include "app/app.h"

uint8_t gSpaceviewShown = 0;
