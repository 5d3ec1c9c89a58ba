// Provisional forms of plan input state that the design model reads until
// the plan input and tools are built.
#include "input/input.h"

int16_t gCurrentTool = -1;
