// The generic surface generator: an object's outline, read as one or more
// contours of equal length, becomes flat caps and straight or curved side
// panels, with the materials, repeats and colours of the design fields they
// come from and links back to those fields.
#include "scene/scene.h"
#include "model/model.h"
#include "model/kind_records.h"

#include <cstdlib>
#include <initializer_list>

namespace {

// The framing textures, and the colours of the framing phase.
const int32_t kFramingCapTexture = 2203;
const int32_t kFramingPanelTexture = 2202;
const uint16_t kWhite[3] = { 65535, 65535, 65535 };
const uint16_t kFramingGrey[3] = { 49344, 49344, 49344 };
const uint16_t kSteelFramingColour[3] = { 55512, 58596, 61680 };
const int16_t kWindowGlassAlpha = 100;
const int32_t kSubkindWindowGlass = 17;
const int32_t kSubkindTransparent = 158;
const int32_t kSubkindHeightMesh = 173;
const int16_t kCurvedPanelSteps = 3;
const int16_t kCustomOpeningPanelSteps = 8;

bool SteelFraming()
{
    const DesignSettings* settings = CurrentDesignSettings();
    return settings && settings->framingMaterial;
}

bool MakesSurfaces(int kind)
{
    if ((kind >= 8 && kind <= 13) || kind == 15 || (kind >= 18 && kind <= 20)
        || (kind >= 23 && kind <= 28) || (kind >= 32 && kind <= 36) || (kind >= 38 && kind <= 52))
        return true;
    switch (kind) {
    case 59: case 60: case 111: case 127: case 128: case 131: case 134: case 135: case 136:
    case 139: case 158: case 170: case 173: case 900:
        return true;
    default:
        return false;
    }
}

bool IsHeightMesh(const DesignObject* object)
{
    return object->kind == 10 && object->subkind == kSubkindHeightMesh;
}

// The object that owns an object's groups: its host when it has one.
DesignObject* GroupOwner(DesignObject* object)
{
    DesignObject* host = HostObject(object);
    return host ? host : object;
}

void CopyColour(uint16_t* to, const uint16_t* from)
{
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

void SetGroupColours(SurfaceGroup* group, const uint16_t* a, const uint16_t* b)
{
    CopyColour(group->colorA, a);
    CopyColour(group->colorB, b);
}

// A material set copied from a record's material, repeat pair and colour,
// with links to them; null pointers leave the value and clear the link.
void SetMaterial(SurfaceMaterialSet* set, int32_t* material, int16_t* repeats, uint16_t* colour)
{
    set->material = material ? *material : 0;
    set->materialLink = material;
    if (repeats) {
        set->repeat[0] = repeats[0];
        set->repeat[1] = repeats[1];
    }
    set->repeatLink = repeats;
    set->colorLink = colour;
}

void SetBothMaterials(SurfaceGroup* group, int32_t* material, int16_t* repeats, uint16_t* colour)
{
    SetMaterial(&group->firstSet, material, repeats, colour);
    SetMaterial(&group->secondSet, material, repeats, colour);
}

void ClearMaterial(SurfaceMaterialSet* set)
{
    set->material = 0;
    set->materialLink = nullptr;
    set->repeatLink = nullptr;
    set->colorLink = nullptr;
}

// Both sets of a cap from one material of the object, or none when
// `cleared`.
void SetCapMaterial(SurfaceGroup* group, bool cleared, int32_t* material, int16_t* repeats,
                    uint16_t* colour)
{
    if (!cleared) {
        SetBothMaterials(group, material, repeats, colour);
        return;
    }
    ClearMaterial(&group->firstSet);
    ClearMaterial(&group->secondSet);
}

// The scales of every set with a material, over a span of width by height.
void SetScales(SurfaceGroup* group, float width, float height)
{
    for (SurfaceMaterialSet* set : { &group->firstSet, &group->secondSet })
        if (set->material != 0)
            TexRepeatForMaterial(set->material, width, height, &set->scale[0], &set->scale[1]);
}

// The planar texture span of an object: its extents' width and height.
void PlanarSpan(const DesignObject* object, float* width, float* height)
{
    const float* e = object->textureExtentsA;
    *width = e[3] - e[1];
    *height = e[2] - e[0];
}

// The look of the framing phase: framing texture (or steel colour) in place
// of the object's materials. Objects without a floor or on the foundation
// plan keep their materials; their single-contour caps turn grey.
void ApplyFramingLook(SurfaceGroup* group, const DesignObject* object, int32_t texture,
                      bool singleContourCap, float spanWidth, float spanHeight)
{
    if (!object->floor || (object->planMask & kPlanFoundation)) {
        if (singleContourCap) SetGroupColours(group, kFramingGrey, kFramingGrey);
        return;
    }
    for (SurfaceMaterialSet* set : { &group->firstSet, &group->secondSet }) {
        ClearMaterial(set);
        set->repeat[0] = set->repeat[1] = 100;
    }
    if (SteelFraming()) {
        SetGroupColours(group, kSteelFramingColour, kSteelFramingColour);
        return;
    }
    group->firstSet.material = group->secondSet.material = texture;
    SetGroupColours(group, kWhite, kWhite);
    SetScales(group, spanWidth, spanHeight);
}

// A door, window, tub or wall attachment of a wall stands at the elevation
// of the wall point it is anchored on.
void ApplyWallPartRule(SurfaceGroup* group)
{
    if (!gCurrentObject3D || gCurrentObject3D->kind != kKindWall || !gCurrentPart3D) return;
    const int kind = gCurrentPart3D->kind;
    if (kind != kKindDoor && kind != kKindWindow && kind != kKindTubShowerSpa
        && kind != kKindWallHungComponent)
        return;
    const DoorWindowType* record = (const DoorWindowType*)gCurrentPart3D->kindData;
    if (record && record->startSegment) group->elevation = SegmentElevation(record->startSegment);
}

SurfaceGroup* NewObjectGroup()
{
    SurfaceGroup* group = NewSurfaceGroup();
    if (group) ApplyWallPartRule(group);
    return group;
}

int16_t ClampAlpha(int32_t alpha)
{
    return (int16_t)(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
}

// Transparent library objects and glass take their alpha; with
// `pieces`, a door or window piece of a wall attachment takes the
// attachment's transparency.
void ApplyAlphaRules(SurfaceGroup* group, DesignObject* object, bool pieces)
{
    if (object->kind == kKindLibraryObject3D && object->subkind == kSubkindTransparent)
        group->alpha = ClampAlpha(ObjectAlphaValue(object));
    if (object->kind == kKindPanelPiece)
        group->alpha = object->subkind == kSubkindWindowGlass ? kWindowGlassAlpha
                                                              : ClampAlpha(ObjectAlphaValue(object));
    if (pieces && object->kind == kKindDoorWindowPieceFirst && gCurrentObject3D
        && gCurrentObject3D->kind == kKindWall && gCurrentPart3D
        && gCurrentPart3D->kind == kKindWallHungComponent) {
        const int32_t transparency = (int32_t)AttachmentTransparency(gCurrentPart3D);
        if (transparency != 0) group->alpha = ClampAlpha(255 - transparency);
    }
}

// The source kind of a panel group.
int16_t PanelSourceKind(const DesignObject* object)
{
    return IsHeightMesh(object) ? kSubkindHeightMesh : object->kind;
}

// The source kind of a single-contour cap.
int16_t CapSourceKind(const DesignObject* object)
{
    if (object->kind == kKindBuildTemp139) return kKindCabinet;
    if (object->kind == 170 && object->subkind == 171) return 171;
    return object->kind;
}

// Attaches a filled group, or frees it when it got no polygon or could not
// be attached. True when it joined the scene.
bool FinishGroup(SurfaceGroup* group, DesignObject* owner)
{
    if (!group) return false;
    if (!group->polygons || !AttachSurfaceGroup(group, owner)) {
        FreeSurfaceGroup(group);
        return false;
    }
    return true;
}

// A segment n steps after `from` along the chain; null past its end.
ObjectSegment* SegmentAfter(ObjectSegment* from, int32_t n)
{
    for (int32_t i = 0; i < n && from; i++) from = from->next;
    return from;
}

int32_t ChainLength(const ObjectSegment* s)
{
    int32_t n = 0;
    for (; s; s = s->next) n++;
    return n;
}

bool IsStraightPanel(const ObjectSegment* a, const ObjectSegment* b, const ObjectSegment* c,
                     const ObjectSegment* d)
{
    for (const ObjectSegment* s : { a, b, c, d })
        for (int i = 0; i < 3; i++)
            if (s->inTangent[i] != 0.0f || s->outTangent[i] != 0.0f) return false;
    return true;
}

// The side materials of panels: the first set from a point's side A, the
// second from its side B.
void SetPanelMaterials(SurfaceGroup* group, ObjectSegment* a)
{
    SetMaterial(&group->firstSet, &a->materialA, a->percentA, (uint16_t*)a->colorA);
    SetMaterial(&group->secondSet, &a->materialB, a->percentB, (uint16_t*)a->colorB);
}

void FinishPanelMaterials(SurfaceGroup* group, ObjectSegment* a, const DesignObject* object,
                          float height)
{
    SetPanelMaterials(group, a);
    if (SceneFramingPhase())
        ApplyFramingLook(group, object, kFramingPanelTexture, false, ContourLength(a), height);
    else
        SetScales(group, ContourLength(a), height);
}

// The side panel between two contours along a curved edge: a bicubic
// Hermite patch cut into strips, each strip a group of its own.
void GenerateCurvedPanel(ObjectSegment* a, ObjectSegment* b, ObjectSegment* c, ObjectSegment* d,
                         DesignObject* object)
{
    int n = kCurvedPanelSteps;
    if (gCurrentObject3D
        && (gCurrentObject3D->kind == kKindFloor || gCurrentObject3D->kind == kKindFloorCutOut))
        n = CurveStepCount();
    if (gCurrentPart3D
        && (gCurrentPart3D->kind == kKindDoor || gCurrentPart3D->kind == kKindWindow)
        && gCurrentPart3D->kindData) {
        const int16_t style = ((const DoorWindowType*)gCurrentPart3D->kindData)->style;
        if (style == 512 || style == 626) n = kCustomOpeningPanelSteps;
    }
    float m[16], mt[16], work[16], gx[16], gy[16], gz[16], kx[16], ky[16], kz[16];
    SetHermiteBasis(m);
    SetHermiteBasisTransposed(mt);
    BuildHermitePatchMatrices(gx, gy, gz, m, mt, work, kx, ky, kz, a, b, c, d, 1);
    float u[4], v[4];
    auto at = [&](float s, float t, float* p) {
        EvaluateHermitePatch(kx, ky, kz, u, v, s, t, &p[0], &p[1], &p[2]);
    };
    float ua = ContourDistance(a), ub = ContourDistance(b);
    DesignObject* owner = GroupOwner(object);
    for (int k = 0; k < n; k++) {
        SurfaceGroup* group = gCurrentGroup3D ? gCurrentGroup3D : NewObjectGroup();
        gCurrentGroup3D = group;
        if (!group) continue;
        group->sourceKind = object->kind;
        const float s0 = (float)k / n, s1 = (float)(k + 1) / n;
        float p00[3], p01[3], p11[3], p10[3];
        at(s0, 0.0f, p00);
        at(s0, 1.0f, p01);
        at(s1, 1.0f, p11);
        at(s1, 0.0f, p10);
        const float width = Distance3D(p00[0], p00[1], p00[2], p10[0], p10[1], p10[2]);
        const float height = Distance3D(p00[0], p00[1], p00[2], p01[0], p01[1], p01[2]);
        BuildPanelQuad(p00, p01, p11, p10, ContourLength(a), ContourLength(b), object, ua, ub,
                       ua + width, ub + width);
        ua += width;
        ub += width;
        group->drawClass = kDrawCurvedStrip;
        SetGroupColours(group, object->penColor, object->fillColor);
        FinishPanelMaterials(group, a, object, height);
        ApplyAlphaRules(group, object, false);
        FinishGroup(group, owner);
        gCurrentGroup3D = nullptr;
    }
}

// The cap group of a contour within the ring loop or after it.
void GenerateRingCap(DesignObject* object, ObjectSegment* first, int32_t per, int16_t top)
{
    SurfaceGroup* group = NewObjectGroup();
    if (!group) return;
    gCurrentGroup3D = group;
    group->sourceKind = PanelSourceKind(object);
    SetGroupColours(group, object->penColor, object->fillColor);
    GenerateCapSurface(first, per, object->penColor, top, object);
    if (object->kind == 10 && object->subkind == kSubkindWallOutline) {
        group->drawClass = kDrawRaisedSymbol;
        group->elevation = 0.0f;
        // The top cap of a raised outline stands at the raise of the object
        // being rebuilt (a wall's base height).
        if (top == 0 && gCurrentObject3D && gCurrentObject3D->firstSegment)
            group->elevation = SegmentHeightValue(gCurrentObject3D->firstSegment);
    }
    ApplyAlphaRules(group, object, false);
    if (FinishGroup(group, GroupOwner(object)) && group->sourceKind == kKindInternal59)
        AddRoofOpenings(gCurrentObject3D, group->polygons, top == 0 ? 1 : 0);
    gCurrentGroup3D = nullptr;
}

void GenerateSingleContour(DesignObject* object)
{
    if (!object->firstSegment || !object->faceFlag) return;
    SurfaceGroup* group = NewObjectGroup();
    if (!group) return;
    gCurrentGroup3D = group;
    int32_t per = object->segmentCount;
    const int32_t chain = ChainLength(object->firstSegment);
    if (per > chain) per = chain;
    GenerateCapSurface(object->firstSegment, per, object->penColor, 1, object);
    group->sourceKind = CapSourceKind(object);
    ApplyAlphaRules(group, object, false);
    if (!group->polygons) {
        FreeSurfaceGroup(group);
        gCurrentGroup3D = nullptr;
        return;
    }
    if (!SceneFramingPhase()) {
        SetGroupColours(group, object->penColor, object->fillColor);
    } else {
        float width, height;
        PlanarSpan(object, &width, &height);
        ApplyFramingLook(group, object, kFramingCapTexture, true, width, height);
    }
    if (object->kind == kKindPlant) {
        group->drawClass =
            object->subkind == kSubkindPhotoPlant ? kDrawPhotoPlantBillboard : kDrawPlantBillboard;
        float width = 1.0f, height = 1.0f;
        ComputePlantSizeAtAge(object, &width, &height, 0);
        group->billboardHalfWidth = width / 2.0f;
        group->billboardHeight = height;
    }
    if (FinishGroup(group, GroupOwner(object))) {
        if (group->sourceKind == kKindRoofPlaneA)
            AddRoofPlaneOpenings(gCurrentObject3D, group->polygons, object->subkind, 1);
        else if (group->sourceKind == kKindRoofPlaneC)
            AddRoofPlaneOpenings(gCurrentObject3D, group->polygons, object->subkind, 0);
    }
    gCurrentGroup3D = nullptr;
}

// Side panels between each pair of neighbouring contours, a closing panel
// per ring of a closed object and caps on its contours.
void GenerateContours(DesignObject* object, int32_t contours)
{
    const int32_t per = object->segmentCount / contours;
    if (per < 2) return;
    ObjectSegment* c1 = object->firstSegment;
    ObjectSegment* c2 = SegmentAfter(c1, per);
    if (!c1 || !c2) return;
    DesignObject* host = HostObject(object);
    DesignObject* panelObject = host ? host : object;
    DesignObject* owner = GroupOwner(object);
    const bool closed = object->closed != 0;
    const bool edging = object->kind == kKindEdging || (host && host->kind == kKindEdging);
    const bool mesh = IsHeightMesh(object);
    ObjectSegment* c1start = c1;
    ObjectSegment* c2start = c2;
    ObjectSegment* c1prev = c1;
    ObjectSegment* c2prev = c2;
    int32_t i = 0;
    c1 = c1->next;
    c2 = c2->next;
    while (c2 && c1) {
        if (!gCurrentGroup3D) gCurrentGroup3D = NewObjectGroup();
        SurfaceGroup* group = gCurrentGroup3D;
        if (group) {
            group->sourceKind = PanelSourceKind(object);
            SetGroupColours(group, object->penColor, object->fillColor);
            ApplyAlphaRules(group, object, true);
        }
        GenerateSidePanel(c1prev, c2prev, c1, c2, kCurvedPanelSteps, 1, 1, object->penColor,
                          panelObject);
        if (host && host->kind == kKindWall && gCurrentGroup3D)
            GenerateWallFace(object, host, c1prev, c2prev, c1, c2, (int16_t)i,
                             gCurrentGroup3D->polygons);
        if (gCurrentGroup3D && !mesh) {
            ApplyAlphaRules(gCurrentGroup3D, object, true);
            FinishGroup(gCurrentGroup3D, owner);
            gCurrentGroup3D = nullptr;
        }
        i++;
        if (i == per - 1) {
            if (closed) {
                // A height mesh's open group joins the scene before the
                // closing panel starts a group of its own.
                if (gCurrentGroup3D) {
                    FinishGroup(gCurrentGroup3D, owner);
                    gCurrentGroup3D = nullptr;
                }
                SurfaceGroup* closing = NewObjectGroup();
                gCurrentGroup3D = closing;
                if (closing) {
                    closing->sourceKind = object->kind;
                    SetGroupColours(closing, object->penColor, object->fillColor);
                    GenerateSidePanel(c1, c2, c1start, c2start, kCurvedPanelSteps, 1, 1,
                                      object->penColor, panelObject);
                    if (gCurrentGroup3D) {
                        ApplyAlphaRules(gCurrentGroup3D, object, false);
                        FinishGroup(gCurrentGroup3D, owner);
                    }
                    gCurrentGroup3D = nullptr;
                }
                if (!edging && object->faceFlag) GenerateRingCap(object, c1start, per, 1);
            }
            c1start = c1->next;
            c2start = c2->next;
            c1prev = c1;
            c1 = c1->next;
            c2prev = c2;
            c2 = c2->next;
            i = 0;
        }
        if (c2 && c1) {
            c1prev = c1;
            c1 = c1->next;
            c2prev = c2;
            c2 = c2->next;
        }
    }
    if (closed && object->faceFlag && c1start) GenerateRingCap(object, c1start, per, 0);
    if (gCurrentGroup3D) {
        FinishGroup(gCurrentGroup3D, owner);
        gCurrentGroup3D = nullptr;
    }
}

}  // namespace

void GenerateObjectSurfaces(DesignObject* object)
{
    if (!object || !Scene3DViewInUse() || !CurrentDesignSettings()) return;
    object->surfacesStale = 0;
    if (MakesSurfaces(object->kind)) {
        gCurrentGroup3D = nullptr;
        const int32_t contours = object->contourCount < 1 ? 1 : object->contourCount;
        if (contours == 1) GenerateSingleContour(object);
        else GenerateContours(object, contours);
        gCurrentGroup3D = nullptr;
    }
    for (DesignObject* child = object->firstChild; child; child = child->next)
        GenerateObjectSurfaces(child);
}

void GenerateCapSurface(ObjectSegment* first, int32_t per, const uint16_t*, int16_t top,
                        DesignObject* object)
{
    if (!first || !object || per <= 2) return;
    int32_t count = per;
    MeshVertex* vertices = BuildOutlineVertices(first, &count);
    if (!vertices) return;
    if (count < 2) {
        free(vertices);
        return;
    }
    // Three vertices give the plane; a cap of two has none.
    float nx = 0.0f, ny = 0.0f, nz = 0.0f, d = 0.0f;
    if (count >= 3) {
        const MeshVertex* v = vertices;
        if (top == 0)
            PlaneFromThreePoints(v[0].x, v[0].y, v[0].z, v[1].x, v[1].y, v[1].z, v[2].x, v[2].y,
                                 v[2].z, &nx, &ny, &nz, &d);
        else
            PlaneFromThreePoints(v[2].x, v[2].y, v[2].z, v[1].x, v[1].y, v[1].z, v[0].x, v[0].y,
                                 v[0].z, &nx, &ny, &nz, &d);
    }
    SurfaceGroup* group = gCurrentGroup3D;
    const int kind = object->kind;
    const bool framing = SceneFramingPhase();
    if (group) {
        group->drawClass = kDrawCap;
        // The object's own material of the kind; in the framing phase the
        // footprints, floors and cut-outs show none.
        switch (kind) {
        case 36:
        case 49:
            SetCapMaterial(group, framing, &object->material, &object->percent[8],
                           object->penColor);
            break;
        case 13:
        case 46:
        case 48:
        case 50:
        case 127:
        case 136:
            SetCapMaterial(group, framing, &object->material2, &object->percent[0],
                           object->color2);
            break;
        case 47:
        case 139:
            SetCapMaterial(group, false, &object->material3, &object->percent[2], object->color3);
            break;
        default: {
            // Each set from a side of the contour's first point, its repeats
            // linked to the object's first and second pairs.
            SetMaterial(&group->firstSet, &first->materialA, first->percentA,
                        (uint16_t*)first->colorA);
            group->firstSet.repeatLink = &object->percent[0];
            SetMaterial(&group->secondSet, &first->materialB, first->percentB,
                        (uint16_t*)first->colorB);
            group->secondSet.repeatLink = &object->percent[2];
            if (kind == kKindRoofPlaneB && gCurrentObject3D) {
                group->firstSet.material = gCurrentObject3D->material3;
                group->firstSet.materialLink = &gCurrentObject3D->material3;
            }
            if (kind == kKindInternal59 && top == 1) {
                if (gCurrentPart3D) {
                    SetBothMaterials(group, &gCurrentPart3D->material4, &gCurrentPart3D->percent[4],
                                     gCurrentPart3D->color4);
                } else {
                    ClearMaterial(&group->firstSet);
                    ClearMaterial(&group->secondSet);
                    SetGroupColours(group, kWhite, kWhite);
                }
            }
            if (framing) {
                float width, height;
                PlanarSpan(object, &width, &height);
                ApplyFramingLook(group, object, kFramingCapTexture, false, width, height);
            }
            break;
        }
        }
    }
    if (kind == 13 || kind == 36 || kind == 48 || kind == 49 || kind == 50 || kind == 136) {
        const float raise = ScenePageLength(ObjectHeightValue(object));
        for (int32_t i = 0; i < count; i++) vertices[i].y -= raise;
    }
    if (group) {
        float width, height;
        PlanarSpan(object, &width, &height);
        SetScales(group, width, height);
    }
    if (!AddSurfacePolygon(vertices, count, nx, ny, nz, group)) free(vertices);
}

void GenerateSidePanel(ObjectSegment* a, ObjectSegment* b, ObjectSegment* c, ObjectSegment* d,
                       int16_t, int16_t, int16_t, const uint16_t*, DesignObject* object)
{
    if (!a || !b || !c || !d || !object) return;
    if (!IsStraightPanel(a, b, c, d)) {
        GenerateCurvedPanel(a, b, c, d, object);
        return;
    }
    float pa[3], pb[3], pc[3], pd[3];
    for (int i = 0; i < 3; i++) {
        pa[i] = a->point[i];
        pb[i] = b->point[i];
        pc[i] = c->point[i];
        pd[i] = d->point[i];
    }
    SurfaceGroup* group = gCurrentGroup3D;
    if (object->kind == kKindWall && object->firstSegment) {
        // The upper corners at the wall's height over its base offset.
        ObjectSegment* wallPoint = object->firstSegment;
        const float top = pa[1]
            - (ScenePageLength(ObjectHeightValue(object)) + WallHeightAtSegmentEnd(wallPoint, 1));
        pb[1] = top;
        pd[1] = top;
        if (group) group->elevation = SegmentElevation(wallPoint);
    }
    BuildPanelQuad(pc, pd, pb, pa, ContourLength(a), ContourLength(b), object, ContourDistance(a),
                   ContourDistance(b), ContourDistance(c), ContourDistance(d));
    if (!group) return;
    const float height = Distance3D(pc[0], pc[1], pc[2], pd[0], pd[1], pd[2]);
    FinishPanelMaterials(group, a, object, height);
    if (group->sourceKind == 60) group->sourceKind = kSourceJoinSurface;
    if (object->kind == kKindPhotoBillboard) group->drawClass = kDrawPicture;
}

void BuildPanelQuad(const float* p1, const float* p2, const float* p3, const float* p4,
                    float lengthA, float, DesignObject*, float ua, float, float uc, float ud)
{
    if (lengthA == 0.0f) lengthA = 1.0f;
    // The closing panel's end restarts at 0: it ends its own length on.
    if (uc == 0.0f && ud == 0.0f) uc = ua + Distance3D(p4[0], p4[1], p4[2], p1[0], p1[1], p1[2]);
    const float u0 = ua / lengthA, u1 = uc / lengthA;
    // The four vertices in one block: every panel of the scene is one.
    MeshVertex* v = (MeshVertex*)malloc(4 * sizeof(MeshVertex));
    if (!v) return;
    v[0] = MeshVertex{ p1[0], p1[1], p1[2], 1, u0, 1.0f };
    v[1] = MeshVertex{ p2[0], p2[1], p2[2], 2, u0, 0.0f };
    v[2] = MeshVertex{ p3[0], p3[1], p3[2], 3, u1, 0.0f };
    v[3] = MeshVertex{ p4[0], p4[1], p4[2], 4, u1, 1.0f };
    float nx, ny, nz, d;
    PlaneFromThreePoints(v[0].x, v[0].y, v[0].z, v[1].x, v[1].y, v[1].z, v[2].x, v[2].y, v[2].z,
                         &nx, &ny, &nz, &d);
    if (!AddSurfacePolygon(v, 4, nx, ny, nz, gCurrentGroup3D)) free(v);
}
