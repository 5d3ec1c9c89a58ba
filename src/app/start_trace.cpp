// The start-up steps' marks cost the programs one empty call each: the
// start benchmark links its own TraceStartStep in place of this file.
#include "app/app.h"

void TraceStartStep(const char*) {}
