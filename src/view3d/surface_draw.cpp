// Surface drawing: one SurfaceGroup into the current OpenGL context, in
// final quality and in the plainer form compiled into the cached preview.
// No OpenGL lighting is used: the material colour is shaded by the sun and
// darkened by a gradient across the face in the vertex colours.
#include "view3d/view3d.h"
#include "model/model.h"
#include "scene/scene.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

const int16_t kSourceTerrainFill = 50;
const int16_t kSubkindHeightMesh = 173;
const int16_t kSourceGlass = kKindGlassPiece;
const int16_t kSourceDoorWindowPiece = 20;
// Marks the join memory as holding no colour. DrawSurfaceGroupAs writes it after an ordinary
// group, and VertexColour replaces it with the current group's base colour when it meets it.
const uint16_t kUnsetJoinColour[3] = { 1, 1, 1 };

// Render modes as the drawers see them.
enum : int16_t {
    kModeWireFrame = 1,
    kModeForeground = 2,
    kModeRamp = 4,
    kModeGlassview = 6,
    kModeCustomTexturesOnly = 11, // texture-generated surfaces: white, custom textures only
};

// Bits of the hidden categories the drawers read.
const int32_t kHideMaterials = 0x10;
const int32_t kHideTopography = 0x20;

// The final drawer drops textures, palette colours and sun shading in these modes, and skips
// floors and terrain fill. Glassview and mode 11 are not among them.
bool IsPlainMode(int16_t mode)
{
    return mode == kModeWireFrame || mode == kModeForeground || mode == kModeRamp;
}

// A group's material after palette codes are resolved: the texture number
// (0 for none) and, for a palette code, the entry's colour.
struct Material {
    // Points into the group itself, so a Material must not outlive its group.
    const SurfaceMaterialSet* set;
    int32_t texture;
    bool palette;
    uint16_t paletteColour[3];
    float mu, mv;                 // texture coordinate multipliers
};

// Caps read the first material set and every other draw class the second.
Material GroupMaterial(const SurfaceGroup* group)
{
    Material m = {};
    m.set = group->drawClass == kDrawCap ? &group->firstSet : &group->secondSet;
    // The repeat is a percentage: a scale of 2 with a repeat of 50 gives 2 / 0.5 = 4. A repeat of
    // 0 would divide by zero, so the multiplier is then 1.
    m.mu = m.set->repeat[0] != 0 ? m.set->scale[0] / ((float)m.set->repeat[0] / 100.0f) : 1.0f;
    m.mv = m.set->repeat[1] != 0 ? m.set->scale[1] / ((float)m.set->repeat[1] / 100.0f) : 1.0f;
    const int32_t code = m.set->material;
    m.texture = code;
    if (IsPaletteCode(code)) {
        m.palette = true;
        const PaletteColor c = PaletteEntryColor(code);
        // 257 spreads a byte over the full 16-bit range, 255 * 257 = 65535, and SendSurfaceColour
        // divides by the same number on the way out.
        for (int i = 0; i < 3; i++) m.paletteColour[i] = (uint16_t)(c.channel[i] * 257);
        m.texture = ResolvePaletteCode(code);
    }
    return m;
}

const float kNoPolygonNormal[3] = { 1.0f, 1.0f, 1.0f };

// Only the first polygon's normal is used, so the whole group gets one sun shade. A group without
// polygons gets a placeholder instead of a null dereference.
const float* FaceNormal(const SurfaceGroup* group)
{
    return group->polygons ? group->polygons->normal : kNoPolygonNormal;
}

bool IsJoinSurface(const SurfaceGroup* group)
{
    return group->drawClass == kDrawCurvedStrip || group->sourceKind == kSourceJoinSurface;
}

// The names are compared exactly, case included. Any floor with another name passes, whatever its
// level, while a missing floor does not.
bool OnUpperFloorRule(const FloorLayer* floor)
{
    return floor && strcmp(floor->name, "First Floor") != 0
           && strcmp(floor->name, "Third Floor") != 0;
}

// Part kinds that keep their own gradient on the second floor.
bool KeepsKindUpstairs(int16_t k, int16_t sourceKind)
{
    switch (k) {
    case 14: case 16: case 32: case 33: case 34: case 35: case 41: case 42: case 44:
        return true;
    default:
        // A trim wall must keep its kind, because GradientValue recognises it by that kind to
        // leave it without a gradient.
        return k == kKindWall && sourceKind == kSourceTrim;
    }
}

// Which table the vertex gradient follows: the surfaces', the
// texture-generated parts' (no upper-floor rule, translucent groups too) or
// the library objects' (along v alone).
enum GradientRule { kGradientSurface, kGradientTexGen, kGradientAlongV };

// Everything the vertex gradient of one group needs.
struct Gradient {
    GradientRule rule;
    const SurfaceGroup* group;
    const DesignSettings* settings;
    HsvColor hsv;                 // shaded base colour
    // Kept apart from hsv because ShadeFactor writes it as a 32-bit number; hsv.value receives a
    // 16-bit copy.
    int32_t value;                // V, the shaded value
    // Taken before sun shading, as the denominator of the ratio in RampColour.
    int32_t unshaded;             // V0
    // The largest drop in value across the face, reached where the texture coordinate in use makes
    // its factor 1.
    float depth;                  // P
    int16_t partKind;             // k after the upper-floor rule
    // May be 0; GradientValue catches the division that results.
    float floorHeight;            // H of the stair rule
};

// The value Q of a vertex, before clamping.
float GradientValue(const Gradient& g, const MeshVertex& vertex, const MeshVertex& first)
{
    const float V = (float)g.value;
    const float P = g.depth;
    // Comes first, so part kind, subkind and translucency have no influence under this rule: v = 0
    // gives V and v = 1 gives V - P.
    if (g.rule == kGradientAlongV) return V - P * vertex.v;
    // Translucent surfaces stay even, but translucent groups under the texture-generated rule go
    // on to the table below.
    if (g.group->alpha < 255 && g.rule == kGradientSurface) return V;
    const DesignObject* source = g.group->sourceObject;
    const int32_t subkind = source ? source->subkind : 0;
    switch (g.partKind) {
    // Kind 0 is also what the upper-floor rule assigns. The usual direction here is darkest at v =
    // 0: with V = 40000, P = 10000 and v = 0.25 the result is 40000 - 7500 = 32500. Subkinds
    // 30000, 30002 and 30003 turn the direction.
    case 0: case 33: case 56: case 157:
        if (subkind == 30000) return V - P * vertex.v;
        if (subkind == 30002) return V - P * vertex.u;
        if (subkind == 30003) return V - P * (1.0f - vertex.u);
        return V - P * (1.0f - vertex.v);
    case 16: {
        if (g.group->sourceKind == kSourceDoorWindowPiece) return V;
        // A missing owner or a factor that is not positive falls back to 0.9. A factor above 1 may
        // push the value past 65535, which ShadedValueColour clamps later.
        if (g.group->sourceKind == kSourceGlass) {
            const DesignObject* owner = g.group->owningObject;
            if (owner && GlassBrightnessFactor(owner) > 0.0f)
                return V * GlassBrightnessFactor(owner);
            return V * 0.9f;
        }
        return V - P * vertex.v;
    }
    case 42: {
        // The drop is measured from the polygon's first vertex, which gets the darkest value V -
        // P. A vertex whose y is a full floor height smaller gets V, and with a height of 96 a
        // difference of 48 gives V - P / 2. The order of the vertices therefore matters.
        const float d = first.y - vertex.y;
        const float q = V - P * (1.0f - d / g.floorHeight);
        // A floor of no height gives the stair no gradient.
        return std::isfinite(q) ? q : V;
    }
    case 44:
        return V;
    default:
        break;
    }
    float q;
    // The usual direction is the reverse of the kind 0 case, brightest at v = 0, and 30001 is the
    // subkind that flips it.
    if (subkind == 30001) q = V - P * (1.0f - vertex.v);
    else if (subkind == 30002) q = V - P * vertex.u;
    else if (subkind == 30003) q = V - P * (1.0f - vertex.u);
    else q = V - P * vertex.v;
    // Overrides whichever direction was picked above, so trim on a wall is evenly coloured.
    if (g.partKind == kKindWall && g.group->sourceKind == kSourceTrim) q = V;
    return q;
}

void GradientColour(const Gradient& g, const MeshVertex& vertex, const MeshVertex& first,
                    uint16_t* colour)
{
    ShadedValueColour(g.settings, &g.hsv, GradientValue(g, vertex, first), g.unshaded, colour);
}

// The colour of vertex i of a polygon of the group (the first rule that
// applies of the join memory, the plain modes and the gradient).
void VertexColour(const Gradient& g, const uint16_t* base, int i, const MeshVertex& vertex,
                  const MeshVertex& first, uint16_t* colour)
{
    const SurfaceGroup* group = g.group;
    const bool joinSource = group->sourceKind == kSourceJoinSurface;
    const bool joinStrip = !joinSource && group->drawClass == kDrawCurvedStrip;
    // These two vertices of a join piece take the colour remembered from the join surface drawn
    // before it, so the colour runs on from piece to piece. The indices rely on the vertex order
    // of the polygon. A group with the join source kind counts as such even when its draw class is
    // a curved strip.
    const bool carried = (joinSource && (i == 2 || i == 3)) || (joinStrip && (i == 0 || i == 1));
    // The memory counts only within one owning object; otherwise these vertices fall through to
    // the plain base colour below.
    if (carried && gJoinOwner == group->owningObject) {
        if (memcmp(gJoinColour, kUnsetJoinColour, sizeof gJoinColour) == 0)
            memcpy(gJoinColour, base, sizeof gJoinColour);
        memcpy(colour, gJoinColour, sizeof gJoinColour);
        return;
    }
    const int16_t mode = g.settings->renderMode;
    // Ramp mode is missing from this test on purpose of the path below: GradientColour ends in
    // RampColour there, so ordinary groups still blend in that mode.
    if (joinSource || joinStrip || mode == kModeWireFrame || mode == kModeForeground) {
        memcpy(colour, base, 3 * sizeof(uint16_t));
        return;
    }
    GradientColour(g, vertex, first, colour);
}

// Common entry checks of both drawers; the settings when the group is to be
// drawn.
const DesignSettings* DrawableSettings(const SurfaceGroup* group, int16_t drawExcavations)
{
    // A null result tells both drawers to return before they touch any OpenGL state or the join
    // memory.
    if (!group) return nullptr;
    const DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return nullptr;
    if (!drawExcavations && group->sourceKind == kKindExcavation) return nullptr;
    return settings;
}

// One repeat of a generated texture spans size / 0.504 units.
const float kTexGenScale = 0.028f * 18.0f;

bool IsHeightMesh(const SurfaceGroup* group)
{
    const DesignObject* source = group->sourceObject;
    return source && source->kind == kKindClosedOutline && source->subkind == kSubkindHeightMesh;
}

// Texture coordinate generation on, with the coefficients of the planes
// from the group's texture size.
void BeginTexGenState(const TexGenRules* rules, SurfaceGroup* group, int32_t code, int32_t texture,
                      float* coefficients)
{
    // Starts at 1 so that the division below has a usable size if the callback leaves an entry
    // unwritten.
    float size[2] = { 1.0f, 1.0f };
    rules->textureSize(group, code, texture, size);
    // A size of 50.4 gives 0.504 / 50.4 = 0.01 per unit, so the texture repeats every 100 units.
    for (int i = 0; i < 2; i++) coefficients[i] = kTexGenScale / size[i];
    // The caller has to pair this with EndTexGen once its polygons are drawn.
    BeginTexGen();
}

}  // namespace

// Blends from the foreground at low ratios to the background at ratio 1. With a foreground channel
// of 0, a background channel of 60000, value 30000 and unshaded 40000, the ratio is 0.75 and the
// result 45000.
void RampColour(const DesignSettings* settings, int32_t value, int32_t unshaded, uint16_t* colour)
{
    float ratio = unshaded > 0 ? (float)value / (float)unshaded : 1.0f;
    // A value of exactly 0 is treated like an unshaded one and yields the background colour.
    if (ratio == 0.0f) ratio = 1.0f;
    const uint16_t* fg = settings->foregroundColor;
    const uint16_t* bg = settings->backgroundColor;
    for (int i = 0; i < 3; i++)
        colour[i] = (uint16_t)(int32_t)((float)fg[i] + (float)(bg[i] - fg[i]) * ratio);
}

// The 16-bit channels are cut to bytes without rounding: 65535 becomes 255 and 32768 becomes 127.
void SendSurfaceColour(const uint16_t* colour, uint8_t alpha)
{
    glColor4ub((GLubyte)(colour[0] / 257), (GLubyte)(colour[1] / 257), (GLubyte)(colour[2] / 257),
               alpha);
}

// The negated comparison also sends a NaN to 0, so the cast to an integer never sees one.
void ShadedValueColour(const DesignSettings* settings, const HsvColor* shade, float value,
                       int32_t unshaded, uint16_t* colour)
{
    // Truncated toward zero and clamped to the value range.
    const int32_t Q = !(value > 0.0f) ? 0 : value >= 65535.0f ? 65535 : (int32_t)value;
    if (settings->renderMode == kModeRamp) {
        RampColour(settings, Q, unshaded, colour);
        return;
    }
    // Works on a copy, because the same shade is reused for every vertex of the group.
    HsvColor hsv = *shade;
    hsv.value = (uint16_t)Q;
    HsvToColor(&hsv, colour);
}

// A linked colour wins over the group's own. A cap without a link in its first set still tries the
// second set before falling back to colorB.
void SurfaceOwnColour(const SurfaceGroup* group, uint16_t* colour)
{
    const uint16_t* from;
    if (group->drawClass == kDrawCap && group->firstSet.colorLink) from = group->firstSet.colorLink;
    else if (group->secondSet.colorLink) from = group->secondSet.colorLink;
    else from = group->drawClass == kDrawCap ? group->colorB : group->colorA;
    memcpy(colour, from, 3 * sizeof(uint16_t));
}

// Object-linear generation derives the coordinates from the vertex positions as sent, before the
// modelview transform, so the texture stays fixed to the model. The planes must be set separately
// with SetTexGenPlanes.
void BeginTexGen()
{
    for (GLenum coordinate : { GL_S, GL_T, GL_R, GL_Q })
        glTexGeni(coordinate, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    for (GLenum generation :
         { GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q })
        glEnable(generation);
}

// Both drawers send y negated, so a t taken from y runs along the negated coordinate. OpenGL does
// not accept these calls between glBegin and glEnd.
void SetTexGenPlanes(int16_t axis, float s, float t)
{
    // Axis 1: the polygon is thinnest along z, so s and t come from x and y;
    // 2: along y, from x and z; 3: along x, from z and y.
    GLfloat planeS[4] = { 0, 0, 0, 0 }, planeT[4] = { 0, 0, 0, 0 };
    planeS[axis == 3 ? 2 : 0] = s;
    planeT[axis == 2 ? 2 : 1] = t;
    // The q plane yields a constant 1, so the division by q leaves s and t unchanged.
    const GLfloat planeR[4] = { 0, 0, 1, 0 }, planeQ[4] = { 0, 0, 0, 1 };
    glTexGenfv(GL_S, GL_OBJECT_PLANE, planeS);
    glTexGenfv(GL_T, GL_OBJECT_PLANE, planeT);
    glTexGenfv(GL_R, GL_OBJECT_PLANE, planeR);
    glTexGenfv(GL_Q, GL_OBJECT_PLANE, planeQ);
}

// Generation left enabled would override the glTexCoord2f coordinates of surfaces drawn
// afterwards.
void EndTexGen()
{
    for (GLenum generation :
         { GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q })
        glDisable(generation);
}

void DrawSurfaceGroup(SurfaceGroup* group, int16_t drawExcavations)
{
    DrawSurfaceGroupAs(group, drawExcavations, nullptr);
}

void DrawPreviewSurface(SurfaceGroup* group, int16_t drawExcavations)
{
    DrawPreviewSurfaceAs(group, drawExcavations, nullptr);
}

// Settles the base colour and gradient once for the group, then binds the texture, colours vertex
// by vertex and finally updates the join memory for the next group. Since that memory passes
// between calls, the order in which groups are drawn affects join colours. With rules, texture
// coordinates are generated instead of taken from u and v.
void DrawSurfaceGroupAs(SurfaceGroup* group, int16_t drawExcavations, const TexGenRules* rules)
{
    const DesignSettings* settings = DrawableSettings(group, drawExcavations);
    if (!settings) return;
    const int16_t mode = settings->renderMode;
    const bool plain = IsPlainMode(mode);
    if (plain && (group->sourceKind == kKindFloor || group->sourceKind == kSourceTerrainFill))
        return;
    if (!rules && IsHeightMesh(group)) {
        DrawHeightMesh(group, drawExcavations);
        return;
    }
    // The floor is read through this pointer just below.
    if (!group->partObject) return;

    const FloorLayer* floor = group->partObject->floor;
    const float* normal = FaceNormal(group);
    Material material = GroupMaterial(group);
    // Cleared before LoadMissingTexture, so a texture that will not be shown is not loaded.
    if (plain || (settings->categoryFilter & kHideMaterials)) material.texture = 0;
    // Render mode 11 keeps custom textures only, on white.
    const bool customOnly = rules && mode == kModeCustomTexturesOnly;
    if (customOnly && material.texture < 20000) material.texture = 0;
    if (material.texture != 0) LoadMissingTexture(material.texture);

    uint16_t base[3];
    // Later choices override earlier ones: the mode or own colour, then the palette entry, then
    // white for mode 11. Wire frame keeps the surface's own colour.
    if (mode == kModeForeground) memcpy(base, settings->foregroundColor, sizeof base);
    else if (mode == kModeRamp) memcpy(base, settings->backgroundColor, sizeof base);
    else SurfaceOwnColour(group, base);
    if (!plain && material.palette) memcpy(base, material.paletteColour, sizeof base);
    if (customOnly) base[0] = base[1] = base[2] = 65535;

    Gradient gradient = {};
    gradient.rule = !rules ? kGradientSurface : rules->alt ? kGradientAlongV : kGradientTexGen;
    gradient.group = group;
    gradient.settings = settings;
    ColorToHsv(base, &gradient.hsv);
    // Must be read before ShadeFactor changes the value. In the plain modes and mode 11 no shading
    // follows, so both values stay equal.
    gradient.unshaded = gradient.hsv.value;
    gradient.value = gradient.hsv.value;
    if (!plain && !customOnly) {
        ShadeFactor(0, normal[0], normal[1], normal[2], base, &gradient.value, 0);
        gradient.hsv.value = (uint16_t)gradient.value;
        HsvToColor(&gradient.hsv, base);
    }
    // Follows the shaded value, so dark faces get a proportionally weaker gradient: a
    // lightingRange of 13107 is a fifth of 65535, and a value of 50000 then gives a depth of
    // 10000.
    gradient.depth = settings->lightingRange / 65535.0f * (float)gradient.value;
    gradient.partKind = group->partKind;
    // Limited to opaque groups drawn without rules; setting the kind to 0 selects the first case
    // in GradientValue.
    if (!rules && group->alpha == 255 && OnUpperFloorRule(floor)
        && !KeepsKindUpstairs(gradient.partKind, group->sourceKind))
        gradient.partKind = 0;
    gradient.floorHeight = floor ? ScenePageLength(floor->height) : 96.0f;

    const int32_t texture = material.texture;
    float coefficients[2] = { 0.0f, 0.0f };
    if (texture != 0) {
        const bool opaque = group->alpha >= 255;
        const float reference = !rules ? (opaque ? 0.5f : 0.05f)
                                : rules->alt ? (opaque ? 0.5f : 0.01f) : 0.5f;
        BindDrawingTexture(texture, GL_LINEAR, GL_MODULATE, reference);
        if (rules) BeginTexGenState(rules, group, material.set->material, texture, coefficients);
    } else {
        glDisable(GL_TEXTURE_2D);
    }

    // The alpha of opaque groups comes from the low byte of this setting; translucent groups send
    // their own alpha instead.
    const uint8_t surfaceAlpha = (uint8_t)(settings->spaceviewSetting & 0xFF);
    const bool edges = mode == kModeWireFrame || mode == kModeForeground;
    const bool flat = customOnly && texture == 0;
    for (SurfacePolygon* polygon = group->polygons; polygon; polygon = polygon->next) {
        if (!polygon->vertices || polygon->vertexCount <= 0) continue;
        // The axis can differ between polygons of one group, so the planes are set anew for each,
        // ahead of glBegin.
        if (rules && texture != 0)
            SetTexGenPlanes(rules->axis(group, polygon), coefficients[0], coefficients[1]);
        glBegin(GL_POLYGON);
        glNormal3f(polygon->normal[0], polygon->normal[1], polygon->normal[2]);
        const MeshVertex& first = polygon->vertices[0];
        for (int32_t i = 0; i < polygon->vertexCount; i++) {
            const MeshVertex& v = polygon->vertices[i];
            if (flat) {
                // Mode 11 without a custom texture sends plain white, bypassing the gradient, the
                // join memory and the group's own alpha.
                SendSurfaceColour(base, surfaceAlpha);
                glVertex3f(v.x, -v.y, v.z);
                continue;
            }
            uint16_t colour[3];
            VertexColour(gradient, base, i, v, first, colour);
            if (group->alpha < 255) {
                SendSurfaceColour(colour, (uint8_t)(group->alpha & 0xFF));
            } else if (group->sourceKind == kKindDoorWindowModel) {
                // Opaque door and window models ignore the colour computed above: ramp mode sends
                // the foreground colour at about half alpha, and other modes send zero in all four
                // channels.
                if (mode == kModeRamp) SendSurfaceColour(settings->foregroundColor, 128);
                else glColor4ub(0, 0, 0, 0);
            } else {
                SendSurfaceColour(colour, surfaceAlpha);
            }
            if (texture != 0 && !rules) glTexCoord2f(material.mu * v.u, material.mv * v.v);
            // A nonzero flag marks the edge starting at this vertex as interior, so it is not
            // outlined when polygons are drawn as lines.
            if (edges) glEdgeFlag(v.flag == 0 ? GL_TRUE : GL_FALSE);
            glVertex3f(v.x, -v.y, v.z);
            // The edge flag is lasting OpenGL state, so it is put back for whatever is drawn next.
            glEdgeFlag(GL_TRUE);
        }
        glEnd();
    }

    // Trim, panelling and wainscot leave the memory as it is, so one drawn between two join pieces
    // does not break the colour running through them.
    if (group->sourceKind != kSourceTrim && group->sourceKind != kSourcePanelling
        && group->sourceKind != kSourceWainscot) {
        if (IsJoinSurface(group)) {
            gJoinOwner = group->owningObject;
            // Stored after the polygons are drawn, since this group's own carried vertices still
            // needed the previous colour. The stored base is the sun-shaded one, without any
            // gradient.
            memcpy(gJoinColour, base, sizeof gJoinColour);
        } else {
            // Only the colour is reset. The owner stays, so a later join piece of the same object
            // starts again from its own base.
            memcpy(gJoinColour, kUnsetJoinColour, sizeof gJoinColour);
        }
    }
    UnbindDrawingTexture(texture);
    if (rules && texture != 0) EndTexGen();
}

// Uses one colour for a whole group, with neither vertex gradient nor join memory, so the result
// does not depend on the groups drawn before. The group's own alpha is not used either.
void DrawPreviewSurfaceAs(SurfaceGroup* group, int16_t drawExcavations, const TexGenRules* rules)
{
    const DesignSettings* settings = DrawableSettings(group, drawExcavations);
    if (!settings) return;
    if ((settings->categoryFilter & kHideTopography) && group->sourceKind == kSourceExcavation)
        return;
    const int16_t mode = settings->renderMode;
    // Texture-generated parts are outlined in the wire-frame mode too, and
    // keep their colour there.
    const bool outline = mode == kModeGlassview || (rules && mode == kModeWireFrame);
    const bool outlineColour = rules && mode == kModeWireFrame;
    if (outline && (group->sourceKind == kKindFloor || group->sourceKind == kSourceTerrainFill))
        return;
    if (!group->partObject) return;

    const float* normal = FaceNormal(group);
    Material material = GroupMaterial(group);
    const int16_t speed = settings->textureMode;
    if (speed > 9 || outline || (settings->categoryFilter & kHideMaterials)) material.texture = 0;
    const int32_t texture = material.texture;
    // Outside a selection pass the texture is bound without asking for it to be loaded first.
    if (texture != 0 && gSelectionPass) LoadMissingTexture(texture);

    uint16_t base[3];
    SurfaceOwnColour(group, base);
    if (material.palette && mode != kModeWireFrame) memcpy(base, material.paletteColour, sizeof base);
    // Outlined groups skip the sun shading.
    if (!outline) {
        HsvColor hsv;
        ColorToHsv(base, &hsv);
        int32_t value = hsv.value;
        ShadeFactor(0, normal[0], normal[1], normal[2], base, &value, 0);
        if (!(rules && rules->alt) && group->partKind == kKindDoor
            && group->sourceKind == kSourceGlass) {
            const DesignObject* owner = group->owningObject;
            const float factor = owner && GlassBrightnessFactor(owner) > 0.0f
                                     ? GlassBrightnessFactor(owner)
                                     : 0.9f;
            // Clamped before the 16-bit store below, which would wrap: 50000 * 1.5 = 75000 would
            // otherwise turn into 9464.
            const float scaled = (float)value * factor;
            value = scaled > 65535.0f ? 65535 : (int32_t)scaled;
        }
        hsv.value = (uint16_t)value;
        HsvToColor(&hsv, base);
    }

    float coefficients[2] = { 0.0f, 0.0f };
    if (texture != 0) {
        // Quality falls in steps as the setting rises: 7 is linear and modulated, 8 nearest and
        // modulated, 9 nearest with the texture replacing the shaded colour. Above 9 the texture
        // was already dropped.
        BindDrawingTexture(texture, speed < 8 ? GL_LINEAR : GL_NEAREST,
                           speed < 9 ? GL_MODULATE : GL_REPLACE, 0.5f);
        if (rules) BeginTexGenState(rules, group, material.set->material, texture, coefficients);
    } else {
        glDisable(GL_TEXTURE_2D);
    }

    const uint8_t surfaceAlpha = (uint8_t)(settings->spaceviewSetting & 0xFF);
    for (SurfacePolygon* polygon = group->polygons; polygon; polygon = polygon->next) {
        if (!polygon->vertices || polygon->vertexCount <= 0) continue;
        const int32_t count = polygon->vertexCount;
        if (rules && texture != 0)
            SetTexGenPlanes(rules->axis(group, polygon), coefficients[0], coefficients[1]);
        glBegin(count == 3 ? GL_TRIANGLES : count == 4 ? GL_QUADS : GL_POLYGON);
        // One colour serves all vertices of the polygon. In glassview none is sent, so the outline
        // takes the current OpenGL colour.
        if (!outline || outlineColour) SendSurfaceColour(base, surfaceAlpha);
        for (int32_t i = 0; i < count; i++) {
            const MeshVertex& v = polygon->vertices[i];
            if (texture != 0 && !rules) glTexCoord2f(material.mu * v.u, material.mv * v.v);
            if (outline) glEdgeFlag(v.flag == 0 ? GL_TRUE : GL_FALSE);
            glVertex3f(v.x, -v.y, v.z);
            if (outline) glEdgeFlag(GL_TRUE);
        }
        glEnd();
    }
    UnbindDrawingTexture(texture);
    // Runs under the same condition as BeginTexGenState above, so generation is switched off
    // exactly when this call switched it on.
    if (rules && texture != 0) EndTexGen();
}
