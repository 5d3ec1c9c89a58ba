// Colours, textures, customized textures and mouldings dropped on the 3D
// view: the surface under the point is found by drawing the preview in
// OpenGL selection mode, and the material is written back into the design
// fields the surface was generated from.
#include "panes/panes.h"

#include "elements/elements.h"
#include "model/model.h"
#include "model/records.h"
#include "scene/scene.h"
#include "view3d/view3d.h"

#include <GL/gl.h>

#include <climits>
#include <cstdlib>

namespace {

const GLsizei kSelectionEntries = 10000;

enum class Picked { kNothing, kSky, kGround, kGroup };

struct PickResult {
    Picked what;
    SurfaceGroup* group;
};

// The nearest named surface under the window point (x, y), drawn through
// the preview with a 2 x 2 pixel pick region. A name the last drawing did
// not give stands for nothing: a name is an index into the pick table,
// never an address.
PickResult PickAtPoint(int32_t x, int32_t y)
{
    PickResult result = { Picked::kNothing, nullptr };
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings || !EnsureRenderContext()) return result;
    GLuint* buffer = (GLuint*)calloc(kSelectionEntries, sizeof(GLuint));
    if (!buffer) return result;
    glSelectBuffer(kSelectionEntries, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);

    gPickPointX = (float)x;
    gPickPointY = (float)y;
    gSelectionPass = 1;
    gRendering3D = 1;
    gLiveUpdate3D = 1;
    SetupPreviewView();
    DrawPreviewFrame(settings);
    DrawScenePreview(gScene3D);
    glFlush();
    gRendering3D = 0;
    gLiveUpdate3D = 0;
    gSelectionPass = 0;
    const GLint hits = glRenderMode(GL_RENDER);

    // Records: name count, minimum and maximum depth, the names. The first
    // name of the nearest record wins; among equal depths the earliest.
    float best = 100.0f;
    GLuint chosen = 0;
    GLsizei at = 0;
    for (GLint h = 0; h < hits; h++) {
        if (at + 3 > kSelectionEntries) break;
        const GLuint count = buffer[at];
        const float depth = (float)(buffer[at + 1] / 4294967296.0);
        if (count > (GLuint)(kSelectionEntries - at - 3)) break;
        for (GLuint n = 0; n < count; n++) {
            if (depth < best) {
                best = depth;
                chosen = buffer[at + 3 + n];
                break;
            }
        }
        at += 3 + (GLsizei)count;
    }
    free(buffer);

    if (hits == 0) {
        result.what = Picked::kSky;
    } else if (chosen == 1) {
        result.what = Picked::kGround;
    } else if (chosen != 0) {
        result.group = PickedGroup(chosen);
        if (result.group) result.what = Picked::kGroup;
    }
    return result;
}

// What one drop writes: material code m, colour c and repeat pair r; a
// colour drop writes material 0 and no repeats.
struct Drop {
    bool colourOnly;
    int32_t material;
    uint16_t colour[3];
    int16_t repeat[2];
};

void CopyColour(uint16_t* to, const uint16_t* from)
{
    for (int i = 0; i < 3; i++) to[i] = from[i];
}

void CopyRepeat(int16_t* to, const int16_t* from)
{
    to[0] = from[0];
    to[1] = from[1];
}

const uint16_t kWhite[3] = { 65535, 65535, 65535 };

// The sky or the ground takes the drop; the view is redrawn at once.
void ApplyToSkyOrGround(DesignSettings* s, bool sky, const Drop& drop)
{
    if (sky) {
        SkyMaterial(s) = drop.material;
        if (!drop.colourOnly) CopyRepeat(SkyTextureScales(s), drop.repeat);
        CopyColour(SkyColour(s), drop.colour);
    } else {
        // The ground keeps its material in 16 bits of the stored settings: a
        // code that does not fit would turn into another material.
        if (drop.material < INT16_MIN || drop.material > INT16_MAX) return;
        GroundMaterial(s) = (int16_t)drop.material;
        if (!drop.colourOnly) CopyRepeat(GroundTextureScales(s), drop.repeat);
        CopyColour(GroundColour(s), drop.colour);
    }
    RedrawSpaceview();
}

// Side A (and with `both` side B) of every point of the outline.
void WriteSegmentSides(DesignObject* o, const Drop& d, bool both)
{
    for (ObjectSegment* s = o->firstSegment; s; s = s->next) {
        s->materialA = d.material;
        CopyColour((uint16_t*)s->colorA, d.colour);
        if (!d.colourOnly) CopyRepeat(s->percentA, d.repeat);
        if (!both) continue;
        s->materialB = d.material;
        CopyColour((uint16_t*)s->colorB, d.colour);
        if (!d.colourOnly) CopyRepeat(s->percentB, d.repeat);
    }
}

void WriteSide(ObjectSegment* s, bool sideB, const Drop& d)
{
    (sideB ? s->materialB : s->materialA) = d.material;
    CopyColour((uint16_t*)(sideB ? s->colorB : s->colorA), d.colour);
    if (!d.colourOnly) CopyRepeat(sideB ? s->percentB : s->percentA, d.repeat);
}

// Material 1, colour 1, repeat pair 1 (slot 1) or material 2, colour 2,
// repeat pair 2 (slot 2) of the object.
void WriteSlot(DesignObject* o, int slot, const Drop& d)
{
    (slot == 1 ? o->material2 : o->material3) = d.material;
    CopyColour(slot == 1 ? o->color2 : o->color3, d.colour);
    if (!d.colourOnly) CopyRepeat(slot == 1 ? &o->percent[0] : &o->percent[2], d.repeat);
}

bool IsComponentSymbol(int32_t kind)
{
    return kind == 68 || kind == 69 || kind == 71 || kind == 72 || (kind >= 79 && kind <= 82)
           || kind == 88 || kind == 98 || kind == 110 || (kind >= 117 && kind <= 123);
}

bool IsCabinetPartCode(int32_t code)
{
    return (code >= 4020 && code <= 4027) || (code >= 4040 && code <= 4042);
}

// The writes that the object's own rebuild reads, by its kind.
void ApplyKindRule(DesignObject* o, SurfaceGroup* group, SurfaceMaterialSet* set, const Drop& d,
                   const int32_t oldMaterial, const uint16_t* oldColour, const int16_t* oldRepeat)
{
    DesignObject* part = group->partObject;
    const int32_t partKind = part ? part->kind : 0;
    const bool texture = !d.colourOnly;
    switch (o->kind) {
    case kKindWall:
        if (part && (partKind == kKindDoor || partKind == kKindWindow)) {
            part->material = d.material;
            if (texture) {
                CopyColour(part->penColor, d.colour);
                CopyRepeat(&part->percent[8], d.repeat);
            }
            CopyColour(part->fillColor, d.colour);
            FitWallAttachments(o);
        }
        break;
    case kKindFloor:
    case kKindFloorCutOut:
        if (part && partKind == kKindInternal52) WriteSegmentSides(o, d, true);
        RebuildFloor(o);
        break;
    case kKindRoof:
        if (part && o->firstSegment) {
            if (partKind == kKindRoofPlaneA) {
                WriteSide(o->firstSegment, false, d);
            } else if (partKind == 33) {
                WriteSide(o->firstSegment, true, d);
            } else if ((partKind == 34 || partKind == kKindRoofPlaneB) && !texture) {
                CopyColour((uint16_t*)o->firstSegment->colorB, d.colour);
            }
        }
        RebuildRoofPieces(o);
        break;
    case kKindPathway:
        WriteSegmentSides(o, d, true);
        RebuildPathway(o);
        break;
    case kKindEdging:
        WriteSegmentSides(o, d, true);
        RebuildEdging(o);
        break;
    case kKindFence:
        WriteSegmentSides(o, d, true);
        RebuildFence(o);
        break;
    case kKindGroundFillRegion:
    case kKindGroundFill:
        WriteSegmentSides(o, d, true);
        break;
    case kKindStaircase:
        if (texture) {
            if (partKind == 39 || partKind == 44) {
                WriteSlot(o, 1, d);
                RebuildStaircase(o);
            } else if (partKind == 40 || partKind == 42) {
                // These parts lose their texture.
                if (set->materialLink) *set->materialLink = 0;
            } else if (partKind == 43) {
                WriteSlot(o, 2, d);
                RebuildStaircase(o);
            }
        } else if (part && o->firstSegment) {
            if (partKind == 39 || partKind == 44) WriteSlot(o, 1, d);
            else if (partKind == 40 || partKind == 42) WriteSegmentSides(o, d, true);
            else if (partKind == 43) WriteSlot(o, 2, d);
            RebuildStaircase(o);
        }
        break;
    case kKindRailing:
        if (texture) {
            if (partKind == 39 || partKind == 44) {
                WriteSlot(o, 1, d);
                RebuildRailing(o);
            }
        } else if (part && o->firstSegment) {
            if (partKind == 39 || partKind == 44) WriteSlot(o, 1, d);
            RebuildRailing(o);
        }
        break;
    case kKindDeck:
        // Decks take materials only through their part fields.
        if (set->materialLink) *set->materialLink = oldMaterial;
        if (set->colorLink) CopyColour(set->colorLink, oldColour);
        if (texture && set->repeatLink) CopyRepeat(set->repeatLink, oldRepeat);
        if (partKind == 39) {
            WriteSlot(o, 2, d);
            RebuildDeck(o);
        } else if (partKind == kKindInternal52 || partKind == 42) {
            o->material = d.material;
            CopyColour(o->penColor, d.colour);
            if (texture) {
                CopyColour(o->fillColor, d.colour);
                CopyRepeat(&o->percent[8], d.repeat);
            }
            RebuildDeck(o);
        } else if (partKind == 43 || partKind == kKindDeck) {
            WriteSegmentSides(o, d, false);
            WriteSlot(o, 1, d);
            RebuildDeck(o);
        }
        break;
    case kKindFreehandRoof:
        WriteSlot(o, texture || group->drawClass == kDrawCap ? 1 : 2, d);
        RebuildFreehandRoof(o);
        break;
    case kKindCabinet: {
        int32_t key = 0;
        if (part && partKind == kKindInternal52) {
            WriteSegmentSides(o, d, true);
            key = o->subkind;
        } else if (part) {
            key = part->subkind;
        }
        const int16_t plain[2] = { 100, 100 };
        ApplyToCabinetParts(key, d.material, texture ? d.repeat : plain, d.colour, o);
        break;
    }
    default:
        if (IsComponentSymbol(o->kind) && o->firstPart) RebuildComponentSymbol(o);
        break;
    }
}

// The group's links take the drop, then the source object's kind rule; the
// object's surfaces are made again. False without a source object.
bool ApplyToGroup(SurfaceGroup* group, const Drop& d)
{
    SurfaceMaterialSet* set = group->drawClass == kDrawCap ? &group->firstSet : &group->secondSet;
    int32_t oldMaterial = 0;
    uint16_t oldColour[3] = {};
    int16_t oldRepeat[2] = {};
    if (set->materialLink) {
        oldMaterial = *set->materialLink;
        // Only a library texture goes through the link.
        if (d.colourOnly) *set->materialLink = 0;
        else if (d.material >= 1 && d.material <= 14999) *set->materialLink = d.material;
    }
    if (set->colorLink) {
        CopyColour(oldColour, set->colorLink);
        CopyColour(set->colorLink, d.colour);
    }
    if (set->repeatLink && !d.colourOnly) {
        CopyRepeat(oldRepeat, set->repeatLink);
        CopyRepeat(set->repeatLink, d.repeat);
    }
    DesignObject* o = group->sourceObject;
    if (!o) return false;
    o->surfacesStale = 1;
    ApplyKindRule(o, group, set, d, oldMaterial, oldColour, oldRepeat);
    RefreshObject3D(o);
    return true;
}

bool ApplyDropAtPoint(int32_t x, int32_t y, const Drop& drop)
{
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return false;
    const PickResult picked = PickAtPoint(x, y);
    switch (picked.what) {
    case Picked::kSky:
    case Picked::kGround:
        ApplyToSkyOrGround(settings, picked.what == Picked::kSky, drop);
        return false;
    case Picked::kGroup:
        return ApplyToGroup(picked.group, drop);
    default:
        return false;
    }
}

// The base word of a wall side for a moulding number; false for a number
// outside the table.
bool MouldingBaseWord(int32_t number, int32_t* word)
{
    static const int32_t kWords[3][5] = {
        { 0x0B, 0x13, 0x23, 0x43, 0 },
        { 0x84, 0x104, 0x204, 0x404, 0 },
        { 0x1800, 0x2800, 0x4800, 0x8800, 0 },
    };
    const int32_t row = number / 100 - 1, column = number % 100;
    if (row < 0 || row > 2 || column < 0 || column > 4) return false;
    *word = kWords[row][column];
    return true;
}

}  // namespace

bool ApplyTextureAtPoint3D(int32_t x, int32_t y, int32_t texture)
{
    if (texture < 0) return false;
    Drop d = { false, texture, { 65535, 65535, 65535 }, { 100, 100 } };
    return ApplyDropAtPoint(x, y, d);
}

bool ApplyCustomTextureAtPoint3D(int32_t x, int32_t y, const LibraryEntry* entry)
{
    if (!entry) return false;
    Drop d = { false, entry->Number, {}, { entry->Width, entry->Height } };
    CopyColour(d.colour, entry->Tint);
    return ApplyDropAtPoint(x, y, d);
}

bool ApplyColorAtPoint3D(int32_t x, int32_t y, COLORREF colour)
{
    Drop d = { true, 0,
               { (uint16_t)(GetRValue(colour) * 257), (uint16_t)(GetGValue(colour) * 257),
                 (uint16_t)(GetBValue(colour) * 257) },
               { 100, 100 } };
    return ApplyDropAtPoint(x, y, d);
}

bool ApplyMouldingAtPoint3D(int32_t x, int32_t y, int32_t moulding)
{
    if (moulding < 0 || !CurrentDesignSettings()) return false;
    const PickResult picked = PickAtPoint(x, y);
    if (picked.what != Picked::kGroup) return false;
    SurfaceGroup* group = picked.group;
    DesignObject* o = group->sourceObject;
    if (!o) return false;
    if (o->kind == kKindWall && group->trimRecordLink) {
        WallSideRecord* record = *group->trimRecordLink;
        int32_t word = 0;
        if (record && MouldingBaseWord(moulding, &word)) record->referenceA = word;
        o->surfacesStale = 1;
    }
    RefreshObject3D(o);
    return true;
}

void ApplyToCabinetParts(int32_t key, int32_t material, const int16_t* repeat,
                         const uint16_t* colour, DesignObject* object)
{
    if (!repeat || !colour || !object || !CurrentDesignSettings()) return;
    DesignObject* owner = FindOutermostOwner(object);
    if (!owner || (owner->kind != kKindGroup && owner->subkind != kKindCabinet)) return;
    const Drop d = { false, material, { colour[0], colour[1], colour[2] },
                     { repeat[0], repeat[1] } };
    for (DesignObject* child = owner->firstChild; child; child = child->next) {
        if (child->kind != kKindCabinet || !IsCabinetPartCode(child->subkind)
            || child->subkind != key)
            continue;
        WriteSlot(child, 1, d);
        WriteSlot(child, 2, d);
        WriteSegmentSides(child, d, true);
        RebuildFloor(child);
        RefreshObject3D(child);
    }
}
