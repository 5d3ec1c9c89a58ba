// Sheetwright with its start-up steps timed: linked in place of the
// programs' empty TraceStartStep, it writes one line per step to the
// standard output, the performance counter's value and the step's name.
// The counter is the same in every process, so the start benchmark reads
// each step against the moment it called CreateProcess.
//
// With SHEET_TRACE_DEBUGSTR set in its environment, each step is also
// handed to OutputDebugString: run with WINEDEBUG=+server,+debugstr and the
// steps stand between the window server's requests in the one trace, which
// shows what each step asks of the server.
#include "app/app.h"

#include <cstdio>

void TraceStartStep(const char* step)
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    printf("%lld %s\n", (long long)now.QuadPart, step);
    fflush(stdout);
    static int debugString = -1;
    if (debugString < 0)
        debugString = GetEnvironmentVariableA("SHEET_TRACE_DEBUGSTR", nullptr, 0) > 0;
    if (debugString) {
        char text[160];
        snprintf(text, sizeof text, "start step: %s\n", step);
        OutputDebugStringA(text);
    }
}
