// The model's hooks until the layers above register their own: nothing is
// drawn, built or laid out, and a pen is one pixel wide.
#include "model/model.h"

namespace {

void NoSegmentMarks(ObjectSegment*, uint8_t)
{
}

void NoObjectWork(DesignObject*)
{
}

int16_t OnePixel(const DesignObject*, uint8_t)
{
    return 1;
}

void NoObjectCommand(DesignObject*, int)
{
}

void NoWork()
{
}

void NoKindRebuild(DesignObject*, bool)
{
}

void NoPassEnd(bool)
{
}

int16_t NoAttachmentFit(DesignObject*)
{
    return 0;
}

DesignObject* NoDeckRebuild(DesignObject* deck)
{
    return deck;
}

void NoElevationPane(const MergedElevation*)
{
}

}  // namespace

ModelHooks gModelHooks = {
    NoSegmentMarks,  NoObjectWork,  NoObjectWork,    OnePixel,      NoObjectCommand,
    NoObjectWork,    NoObjectWork,  NoObjectWork,    NoWork,        NoObjectWork,
    NoWork,          NoKindRebuild, NoObjectWork,    NoAttachmentFit, NoWork,
    NoPassEnd,       NoDeckRebuild, NoObjectWork,    NoElevationPane,
};
