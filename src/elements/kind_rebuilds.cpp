// The rebuild of an object's own parts by its kind after its shape changed,
// which the model's object commands ask for through their hook.
#include "elements/elements.h"

#include "model/model.h"
#include "scene/scene.h"
#include "ui/ui.h"

// The object must not be null. `terrain` tells whether kinds that shape the ground may trigger
// their costly rebuilds; with false, those kinds get just the refresh at the end.
void RebuildByKind(DesignObject* object, bool terrain)
{
    switch (object->kind) {
    case kKindWall:
        RebuildWall(object);
        // Comes after RebuildWall, so the attachments are fitted to the wall's new shape.
        FitWallAttachments(object);
        break;
    case kKindFloor:
    case kKindFloorCutOut:
    case kKindCabinet:
        RebuildFloor(object);
        break;
    case kKindRoof:
        RebuildRoofPieces(object);
        InvalidatePlanView();
        break;
    case kKindPathway: RebuildPathway(object); break;
    case kKindEdging: RebuildEdging(object); break;
    case kKindFence: RebuildFence(object); break;
    case kKindStaircase: RebuildStaircase(object); break;
    case kKindRailing: RebuildRailing(object); break;
    case kKindDeck: RebuildDeck(object); break;
    case kKindFreehandRoof: RebuildFreehandRoof(object); break;
    case kKindPhotoImage: RebuildSnapviewImage3D(object); break;
    case kKindExcavation:
        if (terrain) RebuildExcavation(object);
        break;
    case kKindTopography:
    case kKindLotSlope:
    case kKindLotSectionSlope:
        if (terrain) RebuildScene3D();
        break;
    default:
        break;
    }
    // The cases leave by break and not by return, so this refresh runs for all kinds, including
    // those without a case.
    RefreshObject3D(object);
}
