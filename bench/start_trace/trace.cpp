// Sheetwright with its start-up steps timed: linked in place of the
// programs' empty TraceStartStep, it writes one line per step to the
// standard output, the performance counter's value and the step's name.
// The counter is the same in every process, so the start benchmark reads
// each step against the moment it called CreateProcess.
#include "app/app.h"

#include <cstdio>

void TraceStartStep(const char* step)
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    printf("%lld %s\n", (long long)now.QuadPart, step);
    fflush(stdout);
}
