// The scene drawing passes: the scene list drawn in an order that makes
// door and window holes, floors with stair openings, paired surfaces and
// transparency come out right without OpenGL lighting, for full frames and,
// compiled once into a display list, for the interactive preview and picking.
#include "view3d/view3d.h"

#include "model/model.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "ui/ui.h"

#include <GL/gl.h>

#include <vector>

int32_t gSceneGroupCount = 0;
int32_t gRenderedGroups = 0;

namespace {

const char* const kFloorPassNames[3] = { "First Floor", "Second Floor", "Third Floor" };

// Source kinds the passes treat apart.
const int16_t kSourcePairMask = 171;        // cut-out that also masks its pair
const int16_t kSourcePairSurface = 173;
const int16_t kSourceDepthOnly = 900;
const int16_t kSourceSymbolPart = 111;

// Hidden-category bits.
const int32_t kHideDoors = 0x1;
const int32_t kHideLibraryObjects = 0x2;
const int32_t kHidePlants = 0x4;
const int32_t kHideRoofs = 0x8;
const int32_t kHideElectrical = 0x80;
const int32_t kHidePlumbing = 0x100;
const int32_t kHideHvac = 0x200;

const int16_t kRenderModeNoList = 1;
const int16_t kRenderModeNoColourFloors = 11;

// Selection names: 0 nothing and 1 the ground are reserved; every other
// name is an index into this table of the groups drawn while selecting.
std::vector<SurfaceGroup*>& PickTable()
{
    static std::vector<SurfaceGroup*> table(kFirstGroupPickName, nullptr);
    return table;
}
// The table entries whose names the cached scene list loads.
size_t gPickNamesInList = kFirstGroupPickName;

void ResetPickTable(size_t size)
{
    std::vector<SurfaceGroup*>& table = PickTable();
    if (size < kFirstGroupPickName) size = kFirstGroupPickName;
    if (table.size() > size) table.resize(size);
}

// Loads the group's selection name while the preview draws for a pick.
void NameForPicking(SurfaceGroup* group)
{
    if (!gSelectionPass) return;
    std::vector<SurfaceGroup*>& table = PickTable();
    table.push_back(group);
    glLoadName((GLuint)(table.size() - 1));
}

bool IsBillboard(const SurfaceGroup* g)
{
    return g->drawClass == kDrawPlantBillboard || g->drawClass == kDrawPhotoPlantBillboard;
}

bool InRange(int32_t value, int32_t first, int32_t last)
{
    return value >= first && value <= last;
}

bool IsElectricalPart(const DesignObject* part)
{
    const int32_t k = part->kind, s = part->subkind;
    return k == 68 || k == 69 || k == 71 || k == 72 || InRange(k, 79, 82) || k == 88
           || InRange(k, 146, 152) || s == 55 || InRange(s, 65, 67) || s == 70
           || InRange(s, 73, 78) || InRange(s, 83, 87);
}

bool IsPlumbingPart(const DesignObject* part)
{
    const int32_t k = part->kind, s = part->subkind;
    return k == 98 || k == 110 || InRange(s, 90, 97) || s == 99 || s == 109;
}

bool IsHvacPart(const DesignObject* part)
{
    return InRange(part->kind, 117, 123) || part->subkind == 124;
}

// Whether the settings hide the group's category.
bool IsHiddenCategory(const SurfaceGroup* g, int32_t hidden)
{
    if (IsBillboard(g)) return (hidden & kHidePlants) != 0;
    switch (g->sourceKind) {
    case 14: case 32: case 33: case 34: case 35: case 41: case 57: case 59:
        return (hidden & kHideRoofs) != 0;
    case kKindLibraryObject3D:
        return (hidden & kHideLibraryObjects) != 0;
    case 20: case kKindGlassPiece:
        return (hidden & kHideDoors) != 0;
    case kSourceSymbolPart: {
        const DesignObject* part = g->partObject;
        if (!part) return false;
        return ((hidden & kHideElectrical) && IsElectricalPart(part))
               || ((hidden & kHidePlumbing) && IsPlumbingPart(part))
               || ((hidden & kHideHvac) && IsHvacPart(part));
    }
    default:
        return false;
    }
}

bool IsUpperFloorKind(const DesignObject* source)
{
    return source && (source->subkind == 170 || source->subkind == 177);
}

// Floors, footprints, undersides and decks: drawn in the floor passes,
// masked by the cut-outs of their floor.
bool IsFloorSurface(const SurfaceGroup* g)
{
    switch (g->sourceKind) {
    case kKindFloor:
        return !IsUpperFloorKind(g->sourceObject);
    case kSourceExteriorFootprint: case kSourceExteriorFootprint2: case kSourceFloorUnderside:
    case kKindDeck:
        return true;
    default:
        return false;
    }
}

bool IsCutOut(const SurfaceGroup* g)
{
    return g->sourceKind == kKindFloorCutOut || g->sourceKind == kSourceCutOutSecondPass
           || g->sourceKind == kSourcePairMask;
}

bool OnFloor(const SurfaceGroup* g, const FloorLayer* floor)
{
    return !g->sourceObject || g->sourceObject->floor == floor;
}

bool FloorSurfaceOnFloor(const SurfaceGroup* g, const FloorLayer* floor)
{
    return IsFloorSurface(g)
           && (!g->sourceObject || (g->sourceObject->floor == floor && !IsUpperFloorKind(g->sourceObject)));
}

// Whether a cut-out is seen from above: always from the fly-around camera;
// else by the height of its first vertex against the eye; a group without
// vertices keeps the side of the cut-out before it.
bool SeenFromAbove(const SurfaceGroup* g, const DesignSettings* settings, bool* lastSide)
{
    if (settings->cameraMode == 2) *lastSide = true;
    else if (g->polygons && g->polygons->vertices && g->polygons->vertexCount > 0)
        *lastSide = -g->polygons->vertices[0].y < gEyeHeight;
    return *lastSide;
}

bool CutOutDrawnFromSide(const SurfaceGroup* g, bool above)
{
    if (g->sourceKind == kSourcePairMask) return true;
    return g->sourceKind == kKindFloorCutOut ? above : !above;
}

// The stencil buffer holds eight bits. Before a value past them the marks
// of the groups drawn so far are not needed any more: they are cleared and
// the values start again at 2, so that no two groups share their holes.
int32_t TakeStencilValue()
{
    if (gNextStencilValue > 255 || gNextStencilValue < 2) {
        glClear(GL_STENCIL_BUFFER_BIT);
        gNextStencilValue = 2;
    }
    return gNextStencilValue;
}

void WritesOff()
{
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
}

void WritesOn(bool colour)
{
    if (colour) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
}

void MarkStencil(GLint reference)
{
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, reference, 0xffff);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
}

void TestStencil(GLenum function, GLint reference)
{
    glStencilFunc(function, reference, 0xffff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void SmoothAndDither()
{
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DITHER);
}

void Plain(SurfaceGroup* g, bool preview)
{
    if (preview) DrawPreviewSurface(g, 0);
    else DrawSurfaceGroup(g, 0);
}

bool UsesTexGenAlt(const SurfaceGroup* g)
{
    return g->sourceKind == kKindLibraryObject3D && g->sourceObject
           && TextureGenerationFlag(g->sourceObject) == 1;
}

// The drawer of a group by its source kind.
void DrawByKind(SurfaceGroup* g, bool preview)
{
    const int16_t kind = g->sourceKind;
    if (kind >= 1 && kind <= 5) {
        if (preview) DrawPreviewTexGenSurface(g, 0);
        else DrawTexGenSurface(g, 0);
    } else if (UsesTexGenAlt(g)) {
        if (preview) DrawPreviewTexGenSurfaceAlt(g, 0);
        else DrawTexGenSurfaceAlt(g, 0);
    } else {
        Plain(g, preview);
    }
}

// The holes of the group's stencil list go into the stencil buffer only;
// the group and its children are then drawn around them. A pick counts the
// holes as the group's.
void DrawStencilled(SurfaceGroup* g, bool preview)
{
    if (preview) NameForPicking(g);
    const GLint reference = TakeStencilValue();
    WritesOff();
    MarkStencil(reference);
    for (SurfaceGroup* hole = g->stencilList; hole; hole = hole->next) Plain(hole, preview);
    if (!preview) SmoothAndDither();
    WritesOn(true);
    TestStencil(GL_NOTEQUAL, reference);
    Plain(g, preview);
    for (SurfaceGroup* child = g->childList; child; child = child->next) {
        if (preview) NameForPicking(child);
        Plain(child, preview);
    }
    glDisable(GL_STENCIL_TEST);
    gNextStencilValue++;
}

// A mouse press stops a full frame, except right after the scene changed
// and while an image is captured.
bool Interrupted()
{
    if (!gSceneChanged && !gCapturingImage && MouseButtonsDown() != 0) gRenderInterrupted = 1;
    return gRenderInterrupted != 0;
}

void CountProgress()
{
    if (gFirstAccumPass) {
        gSceneGroupCount++;
    } else if (gFinalQuality) {
        gRenderedGroups++;
        DrawBuildProgress(gRenderedGroups, gSceneGroupCount);
    }
}

void ShowRenderingBusy()
{
    if (!gFinalQuality) ShowBusyText(TranslateText("Rendering"));
}

// Step 2 of a full frame: the opaque groups that are neither floors nor
// cut-outs. False when the drawing was interrupted.
bool DrawOpaquePass(SurfaceGroup* list, const DesignSettings* settings)
{
    const int32_t hidden = settings->categoryFilter;
    for (SurfaceGroup* g = list; g; g = g->next) {
        if (g->alpha != 255) continue;
        if (Interrupted()) return false;
        CountProgress();
        if (IsBillboard(g)) {
            if (!(hidden & kHidePlants)) {
                if (gShadowPassActive) DrawPlantShadow(g);
                else DrawPlantBillboard(g);
            }
        } else if (g->drawClass == kDrawPicture) {
            if (gShadowPassActive) DrawImageSurfaceShadow(g);
            else DrawImageSurface(g);
        } else if (!IsFloorSurface(g) && !IsCutOut(g) && g->sourceKind != kSourcePairSurface
                   && !IsHiddenCategory(g, hidden)) {
            if (gShadowPassActive) {
                if (g->stencilList) MarkShadowStencil(g);
                DrawShadowPass(g);
            } else if (g->stencilList) {
                DrawStencilled(g, false);
            } else {
                if (g->sourceKind == kSourceDepthOnly) {
                    if (gSelectionPass) {
                        if (!settings->glassviewOn) {
                            glEnable(GL_BLEND);
                            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                        }
                        DrawSurfaceGroup(g, 0);
                        if (!settings->glassviewOn) glDisable(GL_BLEND);
                    }
                } else {
                    DrawByKind(g, false);
                }
                for (SurfaceGroup* child = g->childList; child; child = child->next)
                    DrawByKind(child, false);
            }
        }
        ShowRenderingBusy();
    }
    return true;
}

// The 173 surface of a 171 cut-out shows only inside the cut-out's outline.
void DrawPairedSurfaces(SurfaceGroup* list, const FloorLayer* floor, bool colour)
{
    for (SurfaceGroup* mask = list; mask; mask = mask->next) {
        if (mask->sourceKind != kSourcePairMask || !mask->sourceObject) continue;
        DesignObject* owner = FindOutermostOwner(mask->sourceObject);
        if (!owner || owner->floor != floor) continue;
        if (Interrupted()) return;
        SurfaceGroup* pair = list;
        for (; pair; pair = pair->next)
            if (pair->sourceKind == kSourcePairSurface && pair->sourceObject
                && FindOutermostOwner(pair->sourceObject) == owner)
                break;
        if (pair) {
            glClear(GL_STENCIL_BUFFER_BIT);
            gNextStencilValue = 2;
            MarkStencil(1);
            WritesOff();
            DrawSurfaceGroup(mask, 0);
            SmoothAndDither();
            WritesOn(colour);
            TestStencil(GL_EQUAL, 1);
            DrawSurfaceGroup(pair, 0);
        }
        ShowRenderingBusy();
    }
}

// Step 3 of a full frame for one floor: its cut-outs masked out of its
// floor surfaces, then its paired surfaces.
void DrawFloorPass(SurfaceGroup* list, const FloorLayer* floor, const DesignSettings* settings)
{
    const bool colour = settings->renderMode != kRenderModeNoColourFloors;
    glClear(GL_STENCIL_BUFFER_BIT);
    gNextStencilValue = 2;
    MarkStencil(1);
    WritesOff();
    bool above = false;
    for (SurfaceGroup* g = list; g; g = g->next) {
        if (!IsCutOut(g) || !OnFloor(g, floor)) continue;
        if (Interrupted()) break;
        if (CutOutDrawnFromSide(g, SeenFromAbove(g, settings, &above))) DrawSurfaceGroup(g, 0);
        ShowRenderingBusy();
    }
    SmoothAndDither();
    WritesOn(colour);
    TestStencil(GL_NOTEQUAL, 1);
    if (!gRenderInterrupted) {
        for (SurfaceGroup* g = list; g; g = g->next) {
            if (!FloorSurfaceOnFloor(g, floor)) continue;
            if (Interrupted()) break;
            DrawSurfaceGroup(g, 0);
            ShowRenderingBusy();
        }
    }
    glDisable(GL_STENCIL_TEST);
    if (!gRenderInterrupted) DrawPairedSurfaces(list, floor, colour);
    TestStencil(GL_NOTEQUAL, 1);
    glDisable(GL_STENCIL_TEST);
}

// Step 3 in a shadow pass: the floor surfaces of the floor cast their
// shadows. The stencil buffer holds the receiver's marks, which masking the
// cut-outs would wipe out.
void CastFloorShadows(SurfaceGroup* list, const FloorLayer* floor)
{
    for (SurfaceGroup* g = list; g; g = g->next) {
        if (!FloorSurfaceOnFloor(g, floor)) continue;
        if (Interrupted()) break;
        DrawShadowPass(g);
        ShowRenderingBusy();
    }
}

// Step 4 of a full frame: the translucent groups, blended over the rest.
bool DrawTranslucentPass(SurfaceGroup* list, const DesignSettings* settings)
{
    for (SurfaceGroup* g = list; g; g = g->next) {
        if (g->alpha >= 255) continue;
        if (Interrupted()) return false;
        CountProgress();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (UsesTexGenAlt(g)) DrawTexGenSurfaceAlt(g, 0);
        else DrawSurfaceGroup(g, 0);
        for (SurfaceGroup* child = g->childList; child; child = child->next)
            DrawSurfaceGroup(child, 0);
        if (!settings->glassviewOn) glDisable(GL_BLEND);
        ShowRenderingBusy();
    }
    return true;
}

// The cut-outs of the floor marked into the stencil with the next value;
// the floor surfaces are then drawn around them.
void DrawPreviewFloor(SurfaceGroup* list, const FloorLayer* floor,
                      const DesignSettings* settings, int cutOuts)
{
    if (cutOuts > 0) {
        const GLint reference = TakeStencilValue();
        WritesOff();
        MarkStencil(reference);
        bool above = false;
        for (SurfaceGroup* g = list; g; g = g->next)
            if (IsCutOut(g) && OnFloor(g, floor)
                && CutOutDrawnFromSide(g, SeenFromAbove(g, settings, &above)))
                DrawPreviewSurface(g, 0);
        WritesOn(true);
        TestStencil(GL_NOTEQUAL, reference);
    }
    for (SurfaceGroup* g = list; g; g = g->next) {
        if (!FloorSurfaceOnFloor(g, floor)) continue;
        NameForPicking(g);
        DrawPreviewSurface(g, 0);
    }
    if (cutOuts > 0) {
        glDisable(GL_STENCIL_TEST);
        gNextStencilValue++;
    }
}

void DrawPreviewPairs(SurfaceGroup* list, int cutOuts)
{
    GLint reference = 0;
    if (cutOuts > 0) {
        reference = TakeStencilValue();
        WritesOff();
        MarkStencil(reference);
        for (SurfaceGroup* g = list; g; g = g->next)
            if (g->sourceKind == kSourcePairMask) DrawPreviewSurface(g, 0);
        WritesOn(true);
        TestStencil(GL_EQUAL, reference);
    }
    for (SurfaceGroup* g = list; g; g = g->next)
        if (g->sourceKind == kSourcePairSurface) DrawPreviewSurface(g, 0);
    if (cutOuts > 0) {
        TestStencil(GL_NOTEQUAL, reference);
        glDisable(GL_STENCIL_TEST);
        gNextStencilValue++;
    }
}

// The part of the preview that the scene list caches.
void DrawPreviewScene(SurfaceGroup* list, const DesignSettings* settings)
{
    const int32_t hidden = settings->categoryFilter;
    int cutOuts = 0;
    for (SurfaceGroup* g = list; g; g = g->next) {
        if (g->owningObject && g->owningObject->kind == kKindDoorWindowModel && !gSelectionPass)
            continue;
        if (IsBillboard(g) || g->drawClass == kDrawPicture) continue;
        if (IsFloorSurface(g) || g->sourceKind == kSourcePairSurface || IsHiddenCategory(g, hidden))
            continue;
        if (IsCutOut(g)) {
            cutOuts++;
            continue;
        }
        if (g->stencilList) {
            DrawStencilled(g, true);
            continue;
        }
        NameForPicking(g);
        DrawByKind(g, true);
        for (SurfaceGroup* child = g->childList; child; child = child->next) {
            NameForPicking(child);
            DrawByKind(child, true);
        }
    }
    for (const char* name : kFloorPassNames)
        if (const FloorLayer* floor = FindFloorLayer(name))
            DrawPreviewFloor(list, floor, settings, cutOuts);
    if (!gSelectionPass) DrawPreviewPairs(list, cutOuts);
}

}  // namespace

SurfaceGroup* PickedGroup(uint32_t name)
{
    const std::vector<SurfaceGroup*>& table = PickTable();
    if (name < kFirstGroupPickName || name >= table.size()) return nullptr;
    return table[name];
}

void ForgetPickNames()
{
    ResetPickTable(kFirstGroupPickName);
    gPickNamesInList = kFirstGroupPickName;
}

void ForgetSceneList()
{
    gSceneList = 0;
    ForgetPickNames();
}

void DrawScene3D(SurfaceGroup* list)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return;
    if (gFirstAccumPass) gSceneGroupCount = 0;
    if (!DrawOpaquePass(list, settings)) return;
    for (const char* name : kFloorPassNames) {
        if (gRenderInterrupted) break;
        const FloorLayer* floor = FindFloorLayer(name);
        if (!floor) continue;
        if (gShadowPassActive) CastFloorShadows(list, floor);
        else DrawFloorPass(list, floor, settings);
    }
    if (!DrawTranslucentPass(list, settings)) return;
    gSceneChanged = 0;
}

void DrawScenePreview(SurfaceGroup* list)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return;
    if (gSceneList != 0) {
        ResetPickTable(gPickNamesInList);
        glCallList(gSceneList);
    } else {
        ForgetPickNames();
        bool compiling = false;
        if (settings->renderMode != kRenderModeNoList) {
            gSceneList = glGenLists(1);
            if (gSceneList != 0) {
                glNewList(gSceneList, GL_COMPILE_AND_EXECUTE);
                compiling = true;
            }
        }
        DrawPreviewScene(list, settings);
        if (compiling) {
            glEndList();
            gPickNamesInList = PickTable().size();
        }
    }
    // Billboards and pictures change with the camera: never in the list.
    for (SurfaceGroup* g = list; g; g = g->next) {
        if (IsBillboard(g)) {
            if (!gSelectionPass && !(settings->categoryFilter & kHidePlants))
                DrawPreviewBillboard(g);
        } else if (g->drawClass == kDrawPicture) {
            NameForPicking(g);
            DrawPreviewImageSurface(g);
        }
    }
}

void DrawDepthOnlyGroups(SurfaceGroup* list)
{
    for (SurfaceGroup* g = list; g; g = g->next) {
        if (g->sourceKind != kSourceDepthOnly) continue;
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        DrawSurfaceGroup(g, 0);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
}
