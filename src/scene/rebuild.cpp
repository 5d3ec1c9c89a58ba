// Scene rebuild and object dispatch: the whole-design rebuild, the
// per-object refresh, and the table that decides by kind which surfaces an
// object generates, in which order and under which substitute kinds.
#include "scene/scene.h"
#include "model/model.h"
#include "model/kind_records.h"
#include "ui/ui.h"

DesignObject* gJoinOwner = nullptr;
uint16_t gJoinColour[3] = { 0, 0, 0 };

uint8_t gScene3DStale = 1;

namespace {

// Shows a system cursor and gives back the one it replaced. The two busy
// cursors are loaded once.
HCURSOR ShowSystemCursor(LPCSTR id)
{
    static HCURSOR appStarting = nullptr, wait = nullptr;
    HCURSOR& cursor = id == IDC_WAIT ? wait : appStarting;
    if (!cursor) cursor = LoadCursorA(nullptr, id);
    return SetCursor(cursor);
}

void RestoreCursor(HCURSOR previous)
{
    if (previous) SetCursor(previous);
}

// The object and its fields that a substitute pass changes, put back when
// the pass is done.
struct SavedObjectState {
    DesignObject* object;
    int16_t kind;
    uint8_t closed;
    uint8_t faceFlag;
    void* host;
    explicit SavedObjectState(DesignObject* o)
        : object(o), kind(o->kind), closed(o->closed), faceFlag(o->faceFlag), host(o->image)
    {
    }
    ~SavedObjectState()
    {
        object->kind = kind;
        object->closed = closed;
        object->faceFlag = faceFlag;
        object->image = host;
    }
    SavedObjectState(const SavedObjectState&) = delete;
    SavedObjectState& operator=(const SavedObjectState&) = delete;
};

// Generates the object as the given kind, its own kind restored afterwards.
void GenerateAsKind(DesignObject* object, int16_t kind)
{
    SavedObjectState saved(object);
    object->kind = kind;
    GenerateObjectSurfaces(object);
}

// The parts of an object: the chain that starts at its kind data.
DesignObject* FirstPart(DesignObject* object)
{
    return (DesignObject*)object->kindData;
}

// Generates one part as the current part, marked as changed first.
void GeneratePart(DesignObject* part)
{
    gCurrentPart3D = part;
    part->surfacesStale = 1;
    GenerateObjectSurfaces(part);
}

void GenerateEachPart(DesignObject* object)
{
    for (DesignObject* part = FirstPart(object); part; part = part->next) GeneratePart(part);
}

// Generates every object of a chain linked through next, each marked as
// changed first, while the current part stays what it is.
void GenerateChain(DesignObject* first)
{
    for (DesignObject* o = first; o; o = o->next) {
        o->surfacesStale = 1;
        GenerateObjectSurfaces(o);
    }
}

int32_t CountSegments(const DesignObject* object)
{
    int32_t n = 0;
    for (const ObjectSegment* s = object->firstSegment; s; s = s->next) n++;
    return n;
}

// Electrical, plumbing and HVAC symbols: their generated parts make their
// surfaces.
bool IsServiceSymbolKind(int kind)
{
    switch (kind) {
    case 68: case 69: case 71: case 72: case 79: case 80: case 81: case 82: case 88: case 98:
    case 110:
        return true;
    default:
        return (kind >= 117 && kind <= 123) || (kind >= 146 && kind <= 152);
    }
}

// The kinds that the framing phase builds.
bool IsStructuralKind(int kind)
{
    switch (kind) {
    case kKindWall: case kKindFloor: case kKindRoof: case kKindStaircase: case kKindFloorCutOut:
    case kKindDeck: case kKindFreehandRoof: case kKindBuildTemp127:
        return true;
    default:
        return false;
    }
}

void RebuildWall3D(DesignObject* wall)
{
    const bool framing = SceneFramingPhase();
    // The footprint of an exterior wall: its own points as one closed
    // outline, once as seen from above and (outside the framing phase, for
    // a wall on a floor) once more for the second pass.
    if (CountSegments(wall) > 2 && InteriorWallFlag(wall) == 0) {
        {
            SavedObjectState saved(wall);
            wall->faceFlag = 1;
            wall->kind = kSourceExteriorFootprint;
            wall->closed = 1;
            wall->image = nullptr;
            ComputePlanarTextureCoords(wall);
            ComputePathTextureCoords(wall);
            GenerateObjectSurfaces(wall);
            if (!framing && wall->floor) {
                wall->kind = kSourceExteriorFootprint2;
                GenerateObjectSurfaces(wall);
            }
        }
        wall->faceFlag = 0;
    }
    // The outline object, whose side panels become the wall faces.
    if (wall->kindData) {
        wall->surfacesStale = 1;
        GenerateObjectSurfaces((DesignObject*)wall->kindData);
    }
    if (framing) {
        GenerateWallFraming(wall);
        return;
    }
    for (DesignObject* child = wall->firstChild; child; child = child->next) {
        gCurrentPart3D = child;
        if (child->kind == kKindTubShowerSpa) {
            GenerateChain(child->firstPart);
        } else if (child->kindData) {
            GenerateChain(((DoorWindowType*)child->kindData)->model);
        }
    }
}

void RebuildRoof3D(DesignObject* roof)
{
    // A roof plane's pieces hang from its kind data, a freehand roof's
    // surface from its generated parts.
    if (roof->kind == kKindFreehandRoof) {
        for (DesignObject* part = roof->firstPart; part; part = part->next) GeneratePart(part);
    } else {
        GenerateEachPart(roof);
    }
    for (DesignObject* child = roof->firstChild; child; child = child->next) {
        if (child->kind != kKindSkylight || !child->kindData) continue;
        // The skylight's generated pieces hang from its opening record.
        const RoofOpeningType* record = (const RoofOpeningType*)child->kindData;
        for (DesignObject* piece = record->pieces; piece; piece = piece->next) {
            if (piece->kind != 19 && piece->kind != kKindGlassPiece
                && piece->kind != kKindDoorWindowModel)
                continue;
            gCurrentPart3D = child;
            GenerateObjectSurfaces(piece);
        }
    }
}

// A group of library objects or cabinets that follows the terrain: its
// children move so that the bottom of the group's box meets the ground at
// the box's centre.
void SettleGroupOnTerrain(DesignObject* group)
{
    DesignObject* first = group->firstChild;
    if (!first || (first->kind != kKindLibraryObject3D && first->kind != kKindCabinet)) return;
    if (!group->floatAboveTopography) return;
    const float* box = group->worldBox;
    const float h = TerrainHeightAt((box[kWorldMinX] + box[kWorldMaxX]) / 2.0f,
                                    (box[kWorldMinZ] + box[kWorldMaxZ]) / 2.0f, 0);
    const float d = box[kWorldMaxY] - h;
    if (d == 0.0f) return;
    for (DesignObject* child = first; child; child = child->next) {
        for (ObjectSegment* s = child->firstSegment; s; s = s->next) s->point[1] -= d;
        UpdateObjectBounds(child);
    }
    // The box follows the points, so that the next rebuild finds the group
    // resting and leaves it there.
    UpdateObjectBounds(group);
}

}  // namespace

bool Scene3DViewInUse()
{
    if (!gSpaceviewWindow) return false;
    if (!IsWindowVisible(gSpaceviewWindow)) {
        gScene3DStale = 1;
        return false;
    }
    gScene3DStale = 0;
    return true;
}

void DeferScene3DRebuild()
{
    gScene3DStale = 1;
}

void RebuildScene3D()
{
    if (!Scene3DViewInUse()) return;
    HCURSOR previous = ShowSystemCursor(IDC_APPSTARTING);
    FreeScene3D();
    gStatusBarHooks.resetStatusBar();
    gJoinOwner = nullptr;
    gJoinColour[0] = gJoinColour[1] = gJoinColour[2] = 0;
    for (FloorLayer* floor = FindFloorLayer(kFirstFloorName); floor; floor = floor->next)
        PrepareSpaceviewModel(floor);
    gStatusBarHooks.resetStatusBar();
    RestoreCursor(previous);
}

void PrepareSpaceviewModel(FloorLayer* floor)
{
    if (!Scene3DViewInUse() || !floor) return;
    ShowSystemCursor(IDC_APPSTARTING);
    for (DesignObject* object = floor->firstObject; object; object = object->next) {
        RebuildObjectTree3D(object);
        ShowBusyText(TranslateText("Preparing Spaceview"));
    }
}

void RebuildObjectTree3D(DesignObject* object)
{
    if (!Scene3DViewInUse() || !object) return;
    ShowSystemCursor(IDC_APPSTARTING);
    RebuildObject3D(object);
    for (DesignObject* child = object->firstChild; child; child = child->next)
        RebuildObjectTree3D(child);
}

void RebuildObject3D(DesignObject* object)
{
    if (!Scene3DViewInUse() || !gCurrentDesign || !object) return;
    if (object->kind == kKindGroup) {
        SettleGroupOnTerrain(object);
        return;
    }
    gCurrentObject3D = object;
    gCurrentPart3D = object;
    const bool framing = SceneFramingPhase();
    if (framing && !IsStructuralKind(object->kind)) {
        gCurrentObject3D = gCurrentPart3D = nullptr;
        return;
    }

    const int kind = object->kind;
    if (kind == kKindWall) {
        RebuildWall3D(object);
    } else if (kind == kKindFloor) {
        if (!framing) GenerateAsKind(object, kSourceFloorUnderside);
        GenerateObjectSurfaces(object);
        if (ObjectHeightValue(object) > 0.0f) {
            // Parts of these floors stand at the floor's own elevation.
            const bool atFloorElevation = object->subkind == 170 || object->subkind == 177;
            for (DesignObject* part = FirstPart(object); part; part = part->next) {
                const float elevation = part->elevation;
                if (atFloorElevation) part->elevation = object->elevation;
                GeneratePart(part);
                part->elevation = elevation;
            }
        }
    } else if (kind == kKindRoof || kind == kKindFreehandRoof) {
        RebuildRoof3D(object);
    } else if (kind == kKindPathway || kind == kKindFence || kind == kKindStaircase
               || kind == kKindRailing || kind == kKindPhotoImage) {
        GenerateEachPart(object);
    } else if (kind == kKindEdging) {
        for (DesignObject* part = FirstPart(object); part; part = part->next) {
            ObjectSegment* first = part->firstSegment;
            if (object->floatAboveTopography && first) {
                const float d =
                    first->point[1] - TerrainHeightAt(first->point[0], first->point[2], 0);
                for (ObjectSegment* s = first; s; s = s->next) s->point[1] -= d;
            }
            GeneratePart(part);
        }
    } else if (kind == kKindFloorCutOut) {
        GenerateAsKind(object, kSourceCutOutSecondPass);
        GenerateObjectSurfaces(object);
        if (ObjectHeightValue(object) > 0.0f) GenerateEachPart(object);
    } else if (kind == kKindDeck) {
        for (DesignObject* part = FirstPart(object); part; part = part->next) {
            if (framing && part->kind == kKindInternal52) continue;
            GeneratePart(part);
        }
        gCurrentPart3D = object;
        GenerateObjectSurfaces(object);
    } else if (IsServiceSymbolKind(kind)) {
        GenerateChain(object->firstPart);
    } else if (kind == kKindExcavation) {
        if (CountSegments(object) > 2) {
            {
                SavedObjectState saved(object);
                object->faceFlag = 1;
                object->kind = kSourceExcavation;
                object->closed = 1;
                ComputePlanarTextureCoords(object);
                ComputePathTextureCoords(object);
                GenerateObjectSurfaces(object);
                // The outline stays closed once it has been built so.
                saved.closed = 1;
            }
            object->faceFlag = 0;
        }
        if (object->kindData) {
            object->surfacesStale = 1;
            GenerateObjectSurfaces((DesignObject*)object->kindData);
        }
    } else if (kind == kKindCabinet) {
        if (!framing) GenerateAsKind(object, kKindBuildTemp139);
        GenerateObjectSurfaces(object);
        if (ObjectHeightValue(object) > 0.0f) GenerateEachPart(object);
    } else if (kind == 170) {
        if (object->subkind == 171) GenerateObjectSurfaces(object);
    } else {
        GenerateObjectSurfaces(object);
    }

    DropSceneList();
    gCurrentObject3D = nullptr;
    gCurrentPart3D = nullptr;
}

void RefreshObject3D(DesignObject* object)
{
    if (!Scene3DViewInUse() || !object) return;
    HCURSOR previous = ShowSystemCursor(IDC_WAIT);
    FreeObjectSurfaces(object);
    RebuildObject3D(object);
    RestoreCursor(previous);
}
