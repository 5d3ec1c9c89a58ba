// Texture-generated surfaces: the parts of doors, windows and skylights, and
// library objects flagged for it, carry no texture coordinates of their
// own. OpenGL generates them from one pair of object planes per polygon,
// chosen by the polygon's thinnest axis and scaled by the texture's real
// size, so that a texture keeps its scale whatever the part's shape.
#include "view3d/view3d.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "openings/openings.h"
#include "scene/scene.h"

#include <climits>
#include <initializer_list>

namespace {

// The part codes the door, window and skylight builders give their
// surfaces (as source kinds).
enum : int16_t {
    kPartFirstFace = 1,
    kPartSecondFace = 2,
    kPartReveal = 3,
    kPartFirstBand = 4,
    kPartSecondBand = 5,
};

// An info file's size when it has none; a size of 0 is taken as it too.
const int32_t kDefaultTextureSize = 100;

// The texture size pairs of a door or window: the first face's and the
// second face's, kept with the trims of each face (width and height, before
// the trim's colour).
int16_t* DoorPair(DoorWindowType* record, int pair)
{
    return pair == 1 ? record->trimAValues : record->trimBValues;
}

// The reveal takes its material from the second face when only that face
// has a trim of its own, and then its texture size as well.
int RevealPair(const DoorWindowType* record)
{
    return record->trimBPresent && record->trimBObject && !record->trimAPresent ? 2 : 1;
}

int DoorPairOfPart(const DoorWindowType* record, int16_t part)
{
    if (part == kPartFirstFace) return 1;
    if (part == kPartSecondFace) return 2;
    if (part == kPartReveal) return RevealPair(record);
    return 0;
}

// The skylight's pairs: the first finish's for its first face and band,
// the second finish's for the others.
const int16_t* SkylightPair(const RoofOpeningType* record, int16_t part)
{
    if (part == kPartFirstFace || part == kPartFirstBand) return record->finishAValues;
    if (part == kPartSecondFace || part == kPartSecondBand) return record->finishBValues;
    return nullptr;
}

void UsePair(const int16_t* pair, float* size)
{
    size[0] = pair[0];
    size[1] = pair[1];
}

int16_t ToPairValue(int32_t value)
{
    return (int16_t)(value > SHRT_MAX ? SHRT_MAX : value < SHRT_MIN ? SHRT_MIN : value);
}

bool IsOpening(const DesignObject* part)
{
    return part && part->kindData && (part->kind == kKindDoor || part->kind == kKindWindow);
}

bool IsSkylight(const DesignObject* part)
{
    return part && part->kindData && part->kind == kKindSkylight;
}

// A size of 0 would divide by zero.
void FixZeroSize(float* size)
{
    for (int i = 0; i < 2; i++)
        if (size[i] == 0.0f) size[i] = (float)kDefaultTextureSize;
}

// The size pairs the kind records hold, without reading or storing.
void RecordSize(SurfaceGroup* group, float* size)
{
    DesignObject* part = group->partObject;
    if (IsOpening(part)) {
        DoorWindowType* record = (DoorWindowType*)part->kindData;
        if (const int pair = DoorPairOfPart(record, group->sourceKind))
            UsePair(DoorPair(record, pair), size);
    } else if (IsSkylight(part)) {
        if (const int16_t* pair =
                SkylightPair((const RoofOpeningType*)part->kindData, group->sourceKind))
            UsePair(pair, size);
    }
}

// Doors and windows textured from the palette learn the texture's size
// from its info file and keep it in their record for the preview.
void FinalSize(SurfaceGroup* group, int32_t code, int32_t texture, float* size)
{
    DesignObject* part = group->partObject;
    if (IsOpening(part) && IsPaletteCode(code)) {
        DoorWindowType* record = (DoorWindowType*)part->kindData;
        int32_t width, height;
        TextureInfoSize(texture, &width, &height);
        if (const int pair = DoorPairOfPart(record, group->sourceKind)) {
            DoorPair(record, pair)[0] = ToPairValue(width);
            DoorPair(record, pair)[1] = ToPairValue(height);
        } else {
            size[0] = (float)width;
            size[1] = (float)height;
        }
    }
    RecordSize(group, size);
    FixZeroSize(size);
}

void PreviewSize(SurfaceGroup* group, int32_t, int32_t, float* size)
{
    RecordSize(group, size);
    FixZeroSize(size);
}

void LibraryObjectSize(SurfaceGroup*, int32_t, int32_t texture, float* size)
{
    int32_t width, height;
    TextureInfoSize(texture, &width, &height);
    size[0] = (float)width;
    size[1] = (float)height;
    FixZeroSize(size);
}

int16_t PolygonAxis(const SurfaceGroup*, const SurfacePolygon* polygon)
{
    return PickProjectionAxis(polygon->vertices, polygon->vertexCount);
}

// A skylight's faces lie along the roof, however steep: they take their
// texture from x and z.
int16_t PartAxis(const SurfaceGroup* group, const SurfacePolygon* polygon)
{
    if (group->partObject && group->partObject->kind == kKindSkylight
        && (group->sourceKind == kPartFirstFace || group->sourceKind == kPartSecondFace))
        return 2;
    return PolygonAxis(group, polygon);
}

// Library objects keep no repeat of -1: it becomes 100 in both sets.
void RepairRepeats(SurfaceGroup* group)
{
    for (SurfaceMaterialSet* set : { &group->firstSet, &group->secondSet })
        if (set->repeat[0] == -1 || set->repeat[1] == -1) set->repeat[0] = set->repeat[1] = 100;
}

const TexGenRules kPartRules = { 0, FinalSize, PartAxis };
const TexGenRules kPreviewPartRules = { 0, PreviewSize, PartAxis };
const TexGenRules kLibraryObjectRules = { 1, LibraryObjectSize, PolygonAxis };

}  // namespace

void TextureInfoSize(int32_t texture, int32_t* width, int32_t* height)
{
    *width = *height = kDefaultTextureSize;
    if (texture >= 20000) GetCustomTextureSize(texture, width, height);
    else ReadTextureSize(texture, width, height);
}

void DrawTexGenSurface(SurfaceGroup* group, int16_t drawExcavations)
{
    DrawSurfaceGroupAs(group, drawExcavations, &kPartRules);
}

void DrawPreviewTexGenSurface(SurfaceGroup* group, int16_t drawExcavations)
{
    DrawPreviewSurfaceAs(group, drawExcavations, &kPreviewPartRules);
}

void DrawTexGenSurfaceAlt(SurfaceGroup* group, int16_t drawExcavations)
{
    if (group) RepairRepeats(group);
    DrawSurfaceGroupAs(group, drawExcavations, &kLibraryObjectRules);
}

void DrawPreviewTexGenSurfaceAlt(SurfaceGroup* group, int16_t drawExcavations)
{
    if (group) RepairRepeats(group);
    DrawPreviewSurfaceAs(group, drawExcavations, &kLibraryObjectRules);
}
