// Provisional forms of the roof opening frames that 3D generation calls
// until the opening builder provides them: a skylight or dormer cut-out
// opens its roof plane without a frame.
#include "openings/openings.h"

void BuildOpeningTrimA(DesignObject*)
{
}

void BuildOpeningTrimB(DesignObject*)
{
}

void BuildOpeningTrimC(DesignObject*, DesignObject*)
{
}

void BuildOpeningTrimD(DesignObject*, DesignObject*)
{
}

void BuildRoofOpeningBand(DesignObject*)
{
}
