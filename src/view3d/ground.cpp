// The ground: the lot drawn as a flat rectangle or as the terrain's cells,
// in the ground material and colour, brightened and shaded by the sun, open
// where the house and the excavations stand; its plainer preview forms kept
// in display lists; and the soil block under the lot.
#include "view3d/view3d.h"
#include "model/model.h"
#include "scene/scene.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

// Channels are 16 bits wide. Multiplying a byte by 257 spreads it over the full range, so 255
// becomes 65535, and SendColour divides by 257 to get the byte back: 128 * 257 = 32896, and 32896
// / 257 = 128.
uint16_t gWireFrameGroundColour[3] = { 0, 128 * 257, 0 };

namespace {

// Render modes and hidden-category bits the ground reads.
const int16_t kModeWireFrame = 1;
const int16_t kModeForeground = 2;
const int16_t kModeRamp = 4;
const int16_t kModeGlassview = 6;
const int16_t kModeNoFlatTexture = 11;
const int32_t kHideMaterials = 0x10;
const int32_t kHidePlainGround = 0x20;

// The preview's ground above the middle speed.
const uint16_t kFastGroundColour[3] = { 64 * 257, 120 * 257, 48 * 257 };
// The soil under the lot and the depth of its block.
const GLubyte kSoil[3] = { 72, 56, 0 };
const float kSoilDepth = -5000.0f;
// The final terrain's walls end 5 units below the bottom quad at kSoilDepth, so their lower edge
// overlaps it instead of just meeting it.
const float kSoilSideDepth = -5005.0f;

// In these modes ChooseTexture gives no texture, the preview sends no ground colour of its own,
// and the soil block is not drawn.
bool IsPlainMode(int16_t mode)
{
    return mode == kModeWireFrame || mode == kModeForeground || mode == kModeRamp;
}

struct Lot {
    float left, right, top, bottom;
};

// The top edge has the smaller z: rows of the terrain start at top and run towards bottom, and the
// depth of the lot is bottom - top.
Lot LotExtent()
{
    const float* e = gTerrainGrid.extent;
    return { e[kTerrainLeft], e[kTerrainRight], e[kTerrainTop], e[kTerrainBottom] };
}

// The ground texture with its repeats over the lot; number 0 for none.
struct GroundTexture {
    int32_t number;
    float repU, repV;
};

// Returns number 0, with the default repeats of 4, when the caller suppresses the texture, the
// mode is a plain one, materials are hidden or the setting names no material. With load set, a
// missing texture is loaded before its repeats are asked for.
GroundTexture ChooseTexture(DesignSettings* s, bool suppressed, bool load)
{
    GroundTexture t = { 0, 4.0f, 4.0f };
    if (suppressed || IsPlainMode(s->renderMode) || (s->categoryFilter & kHideMaterials)) return t;
    const int32_t material = GroundMaterial(s);
    if (IsPaletteCode(material)) t.number = ResolvePaletteCode(material);
    else if (material >= 1) t.number = material;
    if (t.number == 0) return t;
    if (load) LoadMissingTexture(t.number);
    const Lot lot = LotExtent();
    TexRepeatForMaterial(t.number, lot.right - lot.left, lot.bottom - lot.top, &t.repU, &t.repV);
    // The scales are percentages that enlarge the texture and so lower its repeats: with 4
    // repeats, a scale of 200 gives 4 / 2.0 = 2, and 50 gives 8. A scale of zero leaves the repeat
    // alone and so avoids a division by zero.
    const int16_t* scales = GroundTextureScales(s);
    if (scales[0] != 0) t.repU /= scales[0] / 100.0f;
    if (scales[1] != 0) t.repV /= scales[1] / 100.0f;
    return t;
}

// The ground colour of the settings, or its palette entry's colour.
void GroundMaterialColour(DesignSettings* s, uint16_t* colour)
{
    if (IsPaletteCode(GroundMaterial(s))) {
        const PaletteColor c = PaletteEntryColor(GroundMaterial(s));
        for (int i = 0; i < 3; i++) colour[i] = (uint16_t)(c.channel[i] * 257);
    } else {
        memcpy(colour, GroundColour(s), 3 * sizeof(uint16_t));
    }
}

// Three modes bring their own colour. In the others it comes from the ground material, still
// unbrightened; callers apply Brighten or shading themselves.
void BaseColour(DesignSettings* s, uint16_t* colour)
{
    switch (s->renderMode) {
    case kModeForeground: memcpy(colour, s->foregroundColor, 3 * sizeof(uint16_t)); break;
    case kModeRamp: memcpy(colour, s->backgroundColor, 3 * sizeof(uint16_t)); break;
    case kModeWireFrame: memcpy(colour, gWireFrameGroundColour, 3 * sizeof(uint16_t)); break;
    default: GroundMaterialColour(s, colour); break;
    }
}

// The colour with its HSV value replaced.
void WithValue(uint16_t* colour, double value)
{
    HsvColor hsv;
    ColorToHsv(colour, &hsv);
    // The value is clamped before the cast, since converting a double outside the 16-bit range is
    // undefined. The negated comparison also sends a NaN to 0.
    hsv.value = !(value > 0.0) ? 0 : value >= 65535.0 ? 65535 : (uint16_t)value;
    HsvToColor(&hsv, colour);
}

uint16_t ValueOf(const uint16_t* colour)
{
    HsvColor hsv;
    ColorToHsv(colour, &hsv);
    return hsv.value;
}

// The value is replaced, not scaled: two colours of the same hue and saturation come out alike
// however dark either was. A brightness of 1.0 gives level 0.75 and so the value 49151.
void Brighten(DesignSettings* s, uint16_t* colour)
{
    WithValue(colour, std::trunc(BrightnessLevel(Brightness3D(s)) * 65535.0));
}

// Only the low byte of the setting counts as the alpha, 255 being opaque: 0x1FF gives 255 as well.
uint8_t SurfaceAlphaByte(const DesignSettings* s)
{
    return (uint8_t)(s->spaceviewSetting & 0xFF);
}

void SendColour(const uint16_t* colour, uint8_t alpha)
{
    glColor4ub((GLubyte)(colour[0] / 257), (GLubyte)(colour[1] / 257), (GLubyte)(colour[2] / 257),
               alpha);
}

// Patches take their colours as floats from 0 to 1, red, green, blue and alpha, not as the bytes
// SendColour passes on.
void PatchColour(const uint16_t* colour, uint8_t alpha, float* out)
{
    for (int i = 0; i < 3; i++) out[i] = colour[i] / 65535.0f;
    out[3] = alpha / 255.0f;
}

// A display list compiled on first use and replayed while it exists; the
// content is drawn directly when no list name can be had.
template <typename Draw>
void CachedList(uint32_t* list, const Draw& draw)
{
    // A replayed list shows the ground as it was when compiled, because the settings draw() reads
    // are not read again. For a change to show, the list's name must have gone back to 0 first.
    if (*list != 0) {
        glCallList(*list);
        return;
    }
    *list = glGenLists(1);
    // GL_COMPILE_AND_EXECUTE also draws on this first call. A draw() that returns early still
    // comes back here, so glEndList is reached. OpenGL does not allow one list to be compiled
    // inside another, so draw() must not use CachedList itself.
    if (*list != 0) glNewList(*list, GL_COMPILE_AND_EXECUTE);
    draw();
    if (*list != 0) glEndList();
}

// ---- the terrain ---------------------------------------------------------------

// The terrain walk: node (r, c) at x = left + S c, z = top + S r.
struct Terrain {
    DesignSettings* settings;
    Lot lot;
    // The node spacing in whole units: terrainCellSize with its fraction cut off.
    float S;
    int32_t rows, columns;
    // Borrowed from gTerrainGrid, row after row with columns + 1 nodes in each. The walk reads
    // rows 0 to rows, so rows + 1 of them are needed.
    const float* heights;
    GroundTexture texture;
    // Texture coordinates gained per cell along x and z.
    float du, dv;
    uint16_t base[3];
    bool shaded;                  // facet colours; else the base colour everywhere
    bool rampColours;             // render mode 4
    bool colours;                 // colours are sent at all
    uint8_t alpha;                // 255 and no alpha sent in the preview
    bool preview;
};

float Height(const Terrain& t, size_t index)
{
    return t.heights[index];
}

// The facet colour of the node: the plane through it, its neighbour along
// x and the node below, taken as the lot is stored (z running from the
// bottom edge up), shades the colour by the sun.
void FacetColour(const Terrain& t, const float* a, const float* b, const float* q, uint16_t* out)
{
    memcpy(out, t.base, 3 * sizeof(uint16_t));
    if (!t.shaded) return;
    // The normal of the facet in n[0] to n[2]; n[3] takes the plane's last coefficient and is not
    // used. The z values go in negated, which sets the direction the normal points in.
    float n[4];
    PlaneFromThreePoints(a[0], a[1], -a[2], b[0], b[1], -b[2], q[0], q[1], -q[2], &n[0], &n[1],
                         &n[2], &n[3]);
    // A normal with a component of 1 or more is shrunk until its largest component is 0.99,
    // keeping its direction: (0, 4, 2) is multiplied by 0.2475 and becomes (0, 0.99, 0.495).
    // Shorter normals stay as they are.
    float largest = 0.0f;
    for (int i = 0; i < 3; i++) largest = std::fabs(n[i]) > largest ? std::fabs(n[i]) : largest;
    if (largest >= 1.0f)
        for (int i = 0; i < 3; i++) n[i] *= 0.99f / largest;
    HsvColor hsv;
    ColorToHsv(t.base, &hsv);
    // Held in 32 bits because ShadeFactor takes it through a pointer and changes it in place,
    // while hsv.value keeps the unshaded value for RampColour.
    int32_t value = hsv.value;
    ShadeFactor(1, n[0], n[1], n[2], t.base, &value, 1);
    if (t.rampColours) {
        RampColour(t.settings, value, hsv.value, out);
        return;
    }
    hsv.value = (uint16_t)value;
    HsvToColor(&hsv, out);
}

struct Corner {
    float point[3];               // x, height, z
    float texture[2];
    // Points into a row buffer of DrawTerrainCells and is not owned. The buffers are reused from
    // row to row, so the pointer is set anew just before each cell is drawn.
    const uint16_t* colour;
};

// Colour and texture coordinates must go before glVertex3f, which takes whichever are current.
// When colours are not sent, the vertices use the colour that was current before the ground.
void SendCorner(const Terrain& t, const Corner& c)
{
    if (t.colours) {
        if (t.preview) glColor3ub((GLubyte)(c.colour[0] / 257), (GLubyte)(c.colour[1] / 257),
                                  (GLubyte)(c.colour[2] / 257));
        else SendColour(c.colour, t.alpha);
    }
    if (t.texture.number) glTexCoord2f(c.texture[0], c.texture[1]);
    glVertex3f(c.point[0], c.point[1], c.point[2]);
}

// A cell crossed by a hole outline: a trimmed patch of its four corners.
void DrawTrimmedCell(const Terrain& t, const Corner& p0, const Corner& p3, const Corner& p1,
                     const Corner& p2)
{
    TrimmedPatch* patch = NewTrimmedPatch();
    if (!patch) return;
    const int16_t mode = t.settings->renderMode;
    // In these two modes the patch gets no colours and no texture coordinates, only its corner
    // points.
    const bool maps = mode != kModeWireFrame && mode != kModeGlassview;
    // Patch corners go z first, then x: (x0, z0), (x0, z1), (x1, z0), (x1, z1). That differs from
    // the order round the edge in which DrawCell receives them, and AddGroundHoleTrims relies on
    // it too.
    const Corner* corners[4] = { &p0, &p3, &p1, &p2 };
    for (int k = 0; k < 4; k++) {
        float colour[4];
        PatchColour(corners[k]->colour, t.alpha, colour);
        SetPatchCorner(patch, k, corners[k]->point, maps ? colour : nullptr,
                       maps && t.texture.number ? corners[k]->texture : nullptr);
    }
    const float c0[2] = { p0.point[0], p0.point[2] }, c3[2] = { p3.point[0], p3.point[2] };
    const float c1[2] = { p1.point[0], p1.point[2] }, c2[2] = { p2.point[0], p2.point[2] };
    AddGroundHoleTrims(patch, c0, c3, c1, c2);
    DrawTrimmedPatch(patch);
    FreeTrimmedPatch(patch);
}

// The corners come in order round the cell, as GL_POLYGON needs them: p0 (x0, z0), p1 (x1, z0), p2
// (x1, z1), p3 (x0, z1).
void DrawCell(const Terrain& t, const Corner& p0, const Corner& p1, const Corner& p2,
              const Corner& p3)
{
    // The preview skips the hole test and draws whole cells. Otherwise a cell lying wholly within
    // a hole is left out, one crossed by an outline goes to the trimmed patch, and the rest are
    // plain polygons.
    if (!t.preview) {
        const float c0[2] = { p0.point[0], p0.point[2] }, c3[2] = { p3.point[0], p3.point[2] };
        const float c1[2] = { p1.point[0], p1.point[2] }, c2[2] = { p2.point[0], p2.point[2] };
        uint8_t inside = 0;
        if (CellTouchesGroundHole(c0, c3, c1, c2, &inside)) {
            if (!inside) DrawTrimmedCell(t, p0, p3, p1, p2);
            return;
        }
    }
    glBegin(GL_POLYGON);
    SendCorner(t, p0);
    SendCorner(t, p1);
    SendCorner(t, p2);
    SendCorner(t, p3);
    glEnd();
}

// Walks the nodes row by row and draws each cell between a node and the
// one before it; the corners of a cell's upper edge take the facet colours
// of the row above it.
void DrawTerrainCells(Terrain& t)
{
    const int32_t columns = t.columns;
    const size_t nodesPerRow = (size_t)columns + 1;
    // Two rows of node colours are enough, since a cell needs just the row being walked and the
    // one before it. If either buffer cannot be had, no terrain is drawn; free accepts the null
    // one.
    uint16_t* above = (uint16_t*)calloc(nodesPerRow * 3, sizeof(uint16_t));
    uint16_t* current = (uint16_t*)calloc(nodesPerRow * 3, sizeof(uint16_t));
    if (!above || !current) {
        free(above);
        free(current);
        return;
    }
    Corner previousA = {}, previousQ = {};
    // Row r draws the cells between node rows r and r + 1, so the loop stops before the last node
    // row. With 10 columns there are 11 nodes in a row, and cells are drawn from the second node
    // on, 10 in all.
    for (int32_t r = 0; r < t.rows; r++) {
        for (int32_t c = 0; c <= columns; c++) {
            const size_t index = (size_t)r * nodesPerRow + (size_t)c;
            Corner A = { { t.lot.left + t.S * c, Height(t, index), t.lot.top + t.S * r },
                         { c * t.du, r * t.dv }, nullptr };
            Corner Q = { { A.point[0], Height(t, index + nodesPerRow), t.lot.top + t.S * (r + 1) },
                         { c * t.du, (r + 1) * t.dv }, nullptr };
            // The neighbour along x of the last node is the next row's first.
            const float B[3] = { t.lot.left + t.S * (c + 1), Height(t, index + 1), A.point[2] };
            uint16_t* K = &current[(size_t)c * 3];
            FacetColour(t, A.point, B, Q.point, K);
            if (c > 0) {
                // The first row has no row above it and uses its own colours for the upper edge as
                // well. That works because nodes c - 1 and c have been filled in current by now.
                const uint16_t* upper = r == 0 ? current : above;
                previousA.colour = &upper[(size_t)(c - 1) * 3];
                A.colour = &upper[(size_t)c * 3];
                Q.colour = K;
                previousQ.colour = &current[(size_t)(c - 1) * 3];
                DrawCell(t, previousA, A, Q, previousQ);
            }
            previousA = A;
            previousQ = Q;
        }
        // The buffers trade places, so this row's colours become the upper ones for the next row
        // and the older row is overwritten.
        uint16_t* done = above;
        above = current;
        current = done;
    }
    free(above);
    free(current);
}

// Fills t with all that the walk needs; false, with t untouched, when no heights are loaded. The
// preview and the final drawing differ in texture, colours and alpha but share the geometry.
bool MakeTerrain(DesignSettings* s, bool preview, Terrain* t)
{
    if (!gTerrainGrid.heights) return false;
    t->settings = s;
    t->lot = LotExtent();
    const float cell = s->terrainCellSize;
    // Cut to whole units: a cell of 24.7 steps by 24. DrawsTerrain turns away cells that would
    // step by 0.
    t->S = std::trunc(cell);
    t->rows = gTerrainGrid.rows;
    t->columns = gTerrainGrid.columns;
    t->heights = gTerrainGrid.heights;
    t->preview = preview;
    const int16_t mode = s->renderMode;
    const int16_t speed = s->textureMode;
    // The preview loads a missing texture only while gSelectionPass is set, and does without a
    // texture in mode 6 or at speeds above 8. The final drawing loads what it needs.
    t->texture = preview ? ChooseTexture(s, mode == kModeGlassview || speed > 8, gSelectionPass != 0)
                         : ChooseTexture(s, false, true);
    const float width = t->lot.right - t->lot.left, depth = t->lot.bottom - t->lot.top;
    // A lot without width or depth gets a step of 0 instead of a division by zero.
    t->du = width > 0.0f ? cell / width * t->texture.repU : 0.0f;
    t->dv = depth > 0.0f ? cell / depth * t->texture.repV : 0.0f;
    if (preview) {
        if (speed > 8) memcpy(t->base, kFastGroundColour, sizeof t->base);
        else GroundMaterialColour(s, t->base);
        t->shaded = !IsPlainMode(mode) && mode != kModeGlassview;
        t->colours = t->shaded;
        t->rampColours = false;
        t->alpha = 255;
    } else {
        BaseColour(s, t->base);
        // The base must be brightened before the walk, because FacetColour starts from it at each
        // node. Mode 4 is shaded too, as RampColour works from the shaded value.
        t->shaded = mode != kModeWireFrame && mode != kModeForeground;
        if (t->shaded) Brighten(s, t->base);
        t->colours = true;
        t->rampColours = mode == kModeRamp;
        t->alpha = SurfaceAlphaByte(s);
    }
    return true;
}

void DrawTerrain(DesignSettings* s, bool preview)
{
    Terrain t = {};
    if (!MakeTerrain(s, preview, &t)) return;
    const int16_t speed = s->textureMode;
    // Speeds below 8 filter the texture linearly, and 8 takes the nearest texel but still
    // modulates it with the facet colour. Above 8 there is no texture left to bind.
    if (preview) BindDrawingTexture(t.texture.number, speed < 8 ? GL_LINEAR : GL_NEAREST,
                                    speed < 9 ? GL_MODULATE : GL_REPLACE, 0.5f);
    else BindDrawingTexture(t.texture.number, GL_LINEAR, GL_MODULATE, 0.5f);
    // Overlaps must be settled before the walk: both the hole test and the trims pass over objects
    // with a mark. The marks are cleared afterwards so that the next drawing decides afresh.
    if (!preview) ResolveOverlappingHoles();
    DrawTerrainCells(t);
    if (!preview) ClearHoleMarks();
    UnbindDrawingTexture(t.texture.number);
}

// The terrain is drawn when the design has one, shown, of cells at least a
// unit wide (narrower ones cannot be told apart), and not flat.
bool DrawsTerrain(const DesignSettings* s)
{
    const float cells = std::trunc(s->terrainCellSize);
    return s->topographyFile[0] && !(s->categoryFilter & kHidePlainGround) && cells >= 1.0f
           && std::isfinite(cells) && !TerrainGridIsFlat();
}

}  // namespace

double BrightnessLevel(float brightness)
{
    double level = (brightness - 0.5) / 2.0;
    return level <= 0.25 ? 3.0 * level : level + (1.0 - level) / 1.5;
}

void DrawGroundPlane()
{
    DesignSettings* s = CurrentDesignSettings();
    if (!s) return;
    if (!DrawsTerrain(s)) {
        DrawGroundMaterialPlane();
        return;
    }
    DrawTerrain(s, false);
}

// The flat ground at height 0, for the final drawing: one polygon or one trimmed patch over the
// whole lot, with two colours that blend across it.
void DrawGroundMaterialPlane()
{
    DesignSettings* s = CurrentDesignSettings();
    if (!s) return;
    const int16_t mode = s->renderMode;
    const GroundTexture t = ChooseTexture(s, mode == kModeNoFlatTexture, true);
    uint16_t e1[3], e2[3];
    BaseColour(s, e1);
    memcpy(e2, e1, sizeof e2);
    const float intensity = s->lightingRange;
    if (t.number == 0 && !IsPlainMode(mode)) {
        // Untextured ground fades to a second colour, darker as lightingRange grows: a value of
        // 40000 with a range of 13107, a fifth of 65535, drops by 8000 to 32000.
        const double v = ValueOf(e1);
        WithValue(e2, std::trunc(v - v * intensity / 65535.0));
    } else if (mode != kModeForeground && mode != kModeRamp) {
        // Reached by textured ground and by the wire frame. Without shadows the second colour is
        // darkened by at most a third within the 16-bit range: at 65535 a value of 45000 becomes
        // 30000. With shadows on, both colours are equal.
        Brighten(s, e1);
        memcpy(e2, e1, sizeof e2);
        if (!s->shadowsOn) WithValue(e2, ValueOf(e1) * (65535.0 - intensity / 3.0) / 65535.0);
    }
    const Lot lot = LotExtent();
    const uint8_t alpha = SurfaceAlphaByte(s);
    BindDrawingTexture(t.number, GL_LINEAR, GL_MODULATE, 0.5f);
    // These cases need no openings, so a plain polygon will do. In the others the ground must be a
    // patch that hole loops can cut, and nothing is drawn if no patch can be had.
    if ((s->categoryFilter & kHidePlainGround) || mode == kModeWireFrame || mode == kModeForeground) {
        glBegin(GL_POLYGON);
        SendColour(e1, alpha);
        if (t.number) glTexCoord2f(0.0f, t.repV);
        glVertex3f(lot.left, 0.0f, lot.bottom);
        if (t.number) glTexCoord2f(t.repU, t.repV);
        glVertex3f(lot.right, 0.0f, lot.bottom);
        SendColour(e2, alpha);
        if (t.number) glTexCoord2f(t.repU, 0.0f);
        glVertex3f(lot.right, 0.0f, lot.top);
        if (t.number) glTexCoord2f(0.0f, 0.0f);
        glVertex3f(lot.left, 0.0f, lot.top);
        glEnd();
    } else if (TrimmedPatch* patch = NewTrimmedPatch()) {
        float c1[4], c2[4];
        PatchColour(e1, alpha, c1);
        PatchColour(e2, alpha, c2);
        // The same corner order as in DrawTrimmedCell; the texture coordinates below must follow
        // it.
        const float corners[4][3] = { { lot.left, 0.0f, lot.top }, { lot.left, 0.0f, lot.bottom },
                                      { lot.right, 0.0f, lot.top }, { lot.right, 0.0f, lot.bottom } };
        const float texture[4][2] = { { 0.0f, 0.0f }, { 0.0f, t.repV }, { t.repU, 0.0f },
                                      { t.repU, t.repV } };
        for (int k = 0; k < 4; k++)
            SetPatchCorner(patch, k, corners[k], k < 2 ? c1 : c2, t.number ? texture[k] : nullptr);
        const float p0[2] = { lot.left, lot.top }, p3[2] = { lot.left, lot.bottom };
        const float p1[2] = { lot.right, lot.top }, p2[2] = { lot.right, lot.bottom };
        // The marks matter only while the loops are being added, so they can be cleared before the
        // patch is drawn.
        ResolveOverlappingHoles();
        AddGroundHoleTrims(patch, p0, p3, p1, p2);
        ClearHoleMarks();
        DrawTrimmedPatch(patch);
        FreeTrimmedPatch(patch);
    }
    UnbindDrawingTexture(t.number);
}

void DrawPreviewGround()
{
    DesignSettings* s = CurrentDesignSettings();
    if (!s) return;
    if (!s->topographyFile[0] || (s->categoryFilter & kHidePlainGround)) {
        // In mode 4 a design without a topography file gets no preview ground, unless the plain
        // ground is hidden.
        if (s->renderMode == kModeRamp && !(s->categoryFilter & kHidePlainGround)) return;
        DrawPreviewFlatGround();
        return;
    }
    if (!DrawsTerrain(s)) {
        DrawPreviewFlatGround();
        return;
    }
    // Set outside the list, so the depth test follows the current mode on every call, replayed or
    // not.
    if (s->renderMode == kModeWireFrame) glDisable(GL_DEPTH_TEST);
    else glEnable(GL_DEPTH_TEST);
    CachedList(&gGroundList, [s] { DrawTerrain(s, true); });
}

void DrawPreviewFlatGround()
{
    DesignSettings* s = CurrentDesignSettings();
    if (!s) return;
    CachedList(&gFlatGroundList, [s] {
        const int16_t mode = s->renderMode;
        const int16_t speed = s->textureMode;
        const GroundTexture t = ChooseTexture(s, speed > 8, gSelectionPass != 0);
        BindDrawingTexture(t.number, speed < 8 ? GL_LINEAR : GL_NEAREST,
                           speed < 9 ? GL_MODULATE : GL_REPLACE, 0.5f);
        // Plain modes send no colour, so the quad takes the one that is current when the list is
        // replayed.
        if (!IsPlainMode(mode)) {
            uint16_t colour[3];
            if (speed > 8) {
                memcpy(colour, kFastGroundColour, sizeof colour);
            } else {
                GroundMaterialColour(s, colour);
                Brighten(s, colour);
            }
            glColor3ub((GLubyte)(colour[0] / 257), (GLubyte)(colour[1] / 257),
                       (GLubyte)(colour[2] / 257));
        }
        // With the depth test off OpenGL writes no depth either, so what is drawn later at or
        // below ground level is not hidden by this quad. The selection pass and speed 6 leave the
        // test as they find it.
        if (!gSelectionPass && speed != 6) glDisable(GL_DEPTH_TEST);
        const Lot lot = LotExtent();
        glBegin(GL_QUADS);
        if (t.number) glTexCoord2f(0.0f, t.repV);
        glVertex3f(lot.left, 0.0f, lot.bottom);
        if (t.number) glTexCoord2f(t.repU, t.repV);
        glVertex3f(lot.right, 0.0f, lot.bottom);
        if (t.number) glTexCoord2f(t.repU, 0.0f);
        glVertex3f(lot.right, 0.0f, lot.top);
        if (t.number) glTexCoord2f(0.0f, 0.0f);
        glVertex3f(lot.left, 0.0f, lot.top);
        glEnd();
        // Recorded in the list too, so every replay leaves the depth test in the state the mode
        // wants.
        if (mode == kModeWireFrame) glDisable(GL_DEPTH_TEST);
        else glEnable(GL_DEPTH_TEST);
        UnbindDrawingTexture(t.number);
    });
}

// ---- the soil block ----------------------------------------------------------

namespace {

// The soil's bottom at the block's depth, and, for a lot without a
// topography file, its four sides from the flat ground down.
void DrawSoilBottomAndFlatSides(const Lot& lot, bool flatSides)
{
    glBegin(GL_QUADS);
    glVertex3f(lot.left, kSoilDepth, lot.bottom);
    glVertex3f(lot.right, kSoilDepth, lot.bottom);
    glVertex3f(lot.right, kSoilDepth, lot.top);
    glVertex3f(lot.left, kSoilDepth, lot.top);
    glEnd();
    if (!flatSides) return;
    // Each wall names its two ground corners and then the same two in reverse. The loop below puts
    // the first pair at height 0 and the second at kSoilDepth, which keeps the quad from twisting.
    const float walls[4][4][2] = {
        { { lot.left, lot.top }, { lot.right, lot.top }, { lot.right, lot.top }, { lot.left, lot.top } },
        { { lot.left, lot.top }, { lot.left, lot.bottom }, { lot.left, lot.bottom }, { lot.left, lot.top } },
        { { lot.right, lot.top }, { lot.right, lot.bottom }, { lot.right, lot.bottom }, { lot.right, lot.top } },
        { { lot.left, lot.bottom }, { lot.right, lot.bottom }, { lot.right, lot.bottom }, { lot.left, lot.bottom } },
    };
    glBegin(GL_QUADS);
    for (const auto& wall : walls)
        for (int k = 0; k < 4; k++)
            glVertex3f(wall[k][0], k < 2 ? 0.0f : kSoilDepth, wall[k][1]);
    glEnd();
}

// Texturing must be off, or a texture still bound would tint the soil's single colour.
void BeginSoil()
{
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_DITHER);
    glColor3ubv(kSoil);
}

}  // namespace

void DrawTerrainSides()
{
    DesignSettings* s = CurrentDesignSettings();
    if (!s || IsPlainMode(s->renderMode) || (s->categoryFilter & kHidePlainGround)) return;
    const Lot lot = LotExtent();
    const float S = std::trunc(s->terrainCellSize);
    BeginSoil();
    DrawSoilBottomAndFlatSides(lot, !s->topographyFile[0]);
    if (s->topographyFile[0] && gTerrainGrid.heights && S >= 1.0f) {
        const int32_t rows = gTerrainGrid.rows, columns = gTerrainGrid.columns;
        const float* h = gTerrainGrid.heights;
        auto height = [&](int32_t r, int32_t c) { return h[(size_t)r * (size_t)(columns + 1) + (size_t)c]; };
        auto x = [&](int32_t c) { return lot.left + S * c; };
        auto z = [&](int32_t r) { return lot.top + S * r; };
        // One wall piece under one cell edge, from the two node heights down to kSoilSideDepth.
        auto side = [&](float xa, float ha, float za, float xb, float hb, float zb) {
            glBegin(GL_POLYGON);
            glVertex3f(xa, ha, za);
            glVertex3f(xb, hb, zb);
            glVertex3f(xb, kSoilSideDepth, zb);
            glVertex3f(xa, kSoilSideDepth, za);
            glEnd();
        };
        // The first and last rows give the two walls along x, the first and last columns the two
        // along z. Going cell by cell makes the upper edge follow the terrain: 20 rows and 30
        // columns take 2 * 30 + 2 * 20 = 100 pieces.
        for (int32_t r : { 0, rows })
            for (int32_t c = 0; c < columns; c++)
                side(x(c), height(r, c), z(r), x(c + 1), height(r, c + 1), z(r));
        for (int32_t c : { 0, columns })
            for (int32_t r = 0; r < rows; r++)
                side(x(c), height(r, c), z(r), x(c), height(r + 1, c), z(r + 1));
    }
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_DITHER);
}

void DrawPreviewTerrainSides()
{
    DesignSettings* s = CurrentDesignSettings();
    if (!s || IsPlainMode(s->renderMode) || (s->categoryFilter & kHidePlainGround)) return;
    CachedList(&gTerrainSidesList, [s] {
        const Lot lot = LotExtent();
        const float S = std::trunc(s->terrainCellSize);
        BeginSoil();
        DrawSoilBottomAndFlatSides(lot, !s->topographyFile[0]);
        // Returns from the drawing function only, so CachedList still closes the list with the
        // bottom, and any flat sides, in it. The negated comparison also rejects a NaN.
        if (!s->topographyFile[0] || !gTerrainGrid.heights || !(S >= 1.0f)) return;
        // The preview's sides run straight between the grid's corner nodes.
        const int32_t R = gTerrainGrid.rows, K = gTerrainGrid.columns;
        const float* h = gTerrainGrid.heights;
        auto height = [&](int32_t r, int32_t c) { return h[(size_t)r * (size_t)(K + 1) + (size_t)c]; };
        auto node = [&](int32_t r, int32_t c) { return std::pair<float, float>(lot.left + S * c, lot.top + S * r); };
        // Row and column of the two end nodes of each wall: first row, first column, last row,
        // last column.
        const int32_t ends[4][4] = { { 0, 0, 0, K }, { 0, 0, R, 0 }, { R, 0, R, K }, { 0, K, R, K } };
        glBegin(GL_QUADS);
        for (const auto& e : ends) {
            const auto a = node(e[0], e[1]), b = node(e[2], e[3]);
            glVertex3f(a.first, height(e[0], e[1]), a.second);
            glVertex3f(b.first, height(e[2], e[3]), b.second);
            glVertex3f(b.first, kSoilDepth, b.second);
            glVertex3f(a.first, kSoilDepth, a.second);
        }
        glEnd();
    });
}
