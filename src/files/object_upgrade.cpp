// The upgrade of objects read from older versions of the design file:
// defaults for the fields a version lacks, the colour and plan rules of the
// older formats, and the rebuild of every object's derived geometry.
#include "files/files.h"
#include "files/record_io.h"

#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/model.h"

#include <cstring>

using namespace record_io;

namespace {

// The plans of an object from a file that predates them.
PlanMask PlanMaskForOldKind(int kind)
{
    // The tests run in order and the first match wins, so each kind gets exactly one plan. A kind
    // that no test names, including one that is unknown here, ends up on the floor plan.
    if ((kind >= 21 && kind <= 28) || kind == kKindTopography) return kPlanLandscape;
    if (kind == kKindRoof || (kind >= 32 && kind <= 35) || kind == kKindRoofPlaneC)
        return kPlanRoofing;
    if (kind == kKindDeck || kind == kKindDeckSteps) return kPlanDeck;
    return kPlanFloor;
}

// Works in three version bands. From 10450 on only the two minimum checks at the top apply; from
// 10400 up to 10450 the fifth material and the percentages are filled in as well; below 10400
// nearly every wall and segment field is replaced. The caller rebuilds the wall afterwards from
// these values.
void UpgradeWall(DesignObject* wall, FloorLayer* floor)
{
    int32_t version = ReadVersion();
    float height = floor ? floor->height : kDefaultFloorHeight;
    // For a wall this field holds its height. Anything under 0.5 counts as not set and takes the
    // floor's height, whatever the version; a stored 48 stays 48.
    if (wall->rotation < 0.5f) wall->rotation = height;
    if (wall->dims[0] < 6.0f) wall->dims[0] = 16.0f;
    if (version >= kDesignVersion10400 && version < kDesignVersion10450) {
        wall->material5 = 850;
        SetNoColor(wall->color5);
        for (int16_t& p : wall->percent) p = 100;
        for (ObjectSegment* s = wall->firstSegment; s; s = s->next) {
            s->percentA[0] = s->percentA[1] = 100;
            s->percentB[0] = s->percentB[1] = 100;
        }
    } else if (version < kDesignVersion10400) {
        wall->alignment = 0;
        // Replaces even a value that passed the minimum check above: a stored 20 survives in a
        // 10450 file but becomes 16 here.
        wall->dims[0] = 16.0f;
        wall->material = 1700;
        wall->secondColor[0] = 1;
        wall->material2 = 2213;
        wall->material3 = 2212;
        wall->material4 = 2213;
        wall->material5 = 850;
        SetNoColor(wall->color2);
        SetNoColor(wall->color3);
        SetNoColor(wall->color4);
        SetNoColor(wall->color5);
        for (int16_t& p : wall->percent) p = 100;
        wall->dims[1] = 0.5f;
        wall->dims[2] = 12.0f;
        float base = GetFloorBaseHeight(floor);
        // Alternates along the list: the first segment gets 0, the second 1, the third 0 again.
        int16_t flipped = 0;
        for (ObjectSegment* s = wall->firstSegment; s; s = s->next) {
            s->point[1] = 0.0f;
            s->materialA = 0;
            s->materialB = 0;
            s->segmentFlags = 0;
            FreeSegmentSides(s);
            s->segmentValue = 0;
            s->dimensionReference = 0;
            s->dimensionFlipped = flipped;
            flipped = (int16_t)(1 - flipped);
            s->baseElevation = base;
            // Unlike the other offsets, a stored value of at least 0.5 is kept here.
            if (s->offsetsA[0] < 0.5f) s->offsetsA[0] = height;
            s->offsetsA[1] = 10.0f;
            s->offsetsB[0] = 10.0f;
            // Scaled from the floor's height, not the wall's own: on a floor of height 96 this
            // gives 120, and segmentFloat below becomes 168, even for a wall only 48 high.
            s->offsetsB[1] = height * 1.25f;
            s->segmentFloat = height * 1.75f;
            s->percentA[0] = s->percentA[1] = 100;
            s->percentB[0] = s->percentB[1] = 100;
        }
    }
}

}  // namespace

namespace record_io {

// The version blocks add up rather than exclude one another: a file older than 10400 passes
// through all three, one of version 10500 only through the last. The stored kind comes as a
// parameter because object->kind may already have been changed by the reader.
void UpgradeObjectHeader(DesignObject* object, int16_t kind)
{
    int32_t version = ReadVersion();
    // A material slot with a texture has no colour.
    if (version < kDesignVersion10450) {
        // Material 0 means no texture, so that slot keeps the colour it was read with.
        if (object->material2 != 0) SetNoColor(object->color2);
        if (object->material3 != 0) SetNoColor(object->color3);
        if (object->material4 != 0) SetNoColor(object->color4);
    }
    if (version < kDesignVersion10400) {
        object->elevation = 0.0f;
        object->floatAboveTopography = 0;
        object->planMask = PlanMaskForOldKind(kind);
    }
    if (version < kDesignVersion10700) {
        bool fixture = (kind >= 79 && kind <= 82) || (kind >= 146 && kind <= 149)
            || (kind == kKindTubShowerSpa && object->subkind == 83);
        bool cabinetFixture = kind >= 150 && kind <= 152;
        // These values overwrite what the header read left in the fields; kinds 150 to 152 get the
        // same set plus the flag in secondColor[1].
        if (fixture || cabinetFixture) {
            object->alignment = 0;
            object->auxValue = 63;
            object->dims[0] = 80.0f;
            object->dims[1] = 2.0f;
            object->material = 0;
            if (cabinetFixture) object->secondColor[1] = 1;
        }
    }
}

void UpgradeSegment(const DesignObject* object, ObjectSegment* s)
{
    if (ReadVersion() >= kDesignVersion10450) return;
    // A material slot with a texture has no colour.
    if (s->materialA != 0) SetNoSideColor(s->colorA);
    if (s->materialB != 0) SetNoSideColor(s->colorB);
    if (object->kind == kKindRoof) {
        memcpy(s->colorB, s->colorA, sizeof s->colorB);
        if (s->materialA != 0) SetNoSideColor(s->colorA);
    }
}

// Offers each pair of neighbouring segments to AddDeckStepsFromSegment. An open deck of four
// segments gives the pairs 1-2, 2-3 and 3-4; a closed one also gives 4-1.
void AddOldDeckSteps(DesignObject* deck)
{
    ObjectSegment* first = deck->firstSegment;
    ObjectSegment* s = first;
    while (s && s->next) {
        // Taken before the call, so the walk does not depend on what the call does to the links of
        // s.
        ObjectSegment* next = s->next;
        AddDeckStepsFromSegment(deck, s, next);
        s = next;
    }
    // After the loop s is the last segment. Requiring first->next keeps a deck of a single segment
    // from being paired with itself.
    if (deck->closed && first && first->next && s) AddDeckStepsFromSegment(deck, s, first);
}

// Fills in the missing fields first and rebuilds last, because the derived geometry is computed
// from those fields. The rebuild runs for current versions too.
void UpgradeAndRebuild(DesignObject* object, FloorLayer* floor)
{
    int32_t version = ReadVersion();
    bool older = version < kDesignVersion10400;
    switch (object->kind) {
    case kKindWall:
        UpgradeWall(object, floor);
        break;
    case kKindRoof:
        if (version < kDesignVersion10750) {
            SetNoColor(object->color2);
            object->percent[0] = object->percent[1] = 100;
            object->material2 = 0;
        }
        break;
    case kKindFence:
        // Without a current design and its settings the fence keeps the dimensions it was read
        // with. The settings array is not in the order of dims: entry 3 goes to dims[1] and entry
        // 2 to dims[2].
        if (version < kDesignVersion10800 && gCurrentDesign && gCurrentDesign->settings) {
            const float* defaults = gCurrentDesign->settings->fenceDefaults;
            object->rotation = defaults[0];
            object->dims[0] = defaults[1];
            object->dims[1] = defaults[3];
            object->dims[2] = defaults[2];
            object->dims[3] = defaults[4];
        }
        // Tested apart from the settings, so materials, colours and percentages get their defaults
        // even when no design is current.
        if (version < kDesignVersion10800) {
            object->material2 = 850;
            object->material3 = 850;
            object->material4 = 2200;
            SetNoColor(object->color2);
            SetNoColor(object->color3);
            SetNoColor(object->color4);
            for (int i = 0; i < 6; i++) object->percent[i] = 100;
        }
        break;
    case kKindStaircase:
        // Without a floor there is no height to take, and the stored value stays.
        if (older && floor) object->dims[3] = floor->height;
        break;
    case kKindFreehandRoof:
        if (version < kDesignVersion10750) {
            object->material4 = 0;
            SetNoColor(object->color4);
            // Entries 4 and 5 are reset along with material4, just as the roof case resets 0 and 1
            // along with material2.
            object->percent[4] = object->percent[5] = 100;
        }
        break;
    default:
        break;
    }
    RebuildReadObject(object);
}

// Depends on the kind alone and checks no version, so any upgrade must already be done. Kinds
// without a case are left as they were read.
void RebuildReadObject(DesignObject* object)
{
    switch (object->kind) {
    case kKindWall:
        RebuildWall(object);
        // Comes after RebuildWall so that the attachments are fitted to the wall's new geometry.
        FitWallAttachments(object);
        break;
    case kKindRoof:
        RebuildRoofPieces(object);
        break;
    case kKindFence:
        RebuildFence(object);
        break;
    case kKindStaircase:
        RebuildStaircase(object);
        break;
    case kKindFreehandRoof:
        RebuildFreehandRoof(object);
        break;
    case kKindFloor:
    case kKindFloorCutOut:
    case kKindCabinet:
        RebuildFloor(object);
        break;
    case kKindPathway:
        RebuildPathway(object);
        break;
    case kKindEdging:
        RebuildEdging(object);
        break;
    case kKindRailing:
        RebuildRailing(object);
        break;
    case kKindDeck:
        RebuildDeck(object);
        break;
    case kKindPhotoImage:
        RebuildSnapviewImage3D(object);
        break;
    case kKindExcavation:
        RebuildExcavation(object);
        break;
    default:
        break;
    }
}

}  // namespace record_io
