// The ground, its holes, the soil block, the sky and the ground masks,
// drawn into the real render window over a lot of 128 x 128 and read back.
#include "render_fixture.h"

#include <cstring>

using namespace render_testing;

namespace {

const Rgb kBlack = { 0, 0, 0 };
const Rgb kSoil = { 72, 56, 0 };

// The colour with its HSV value replaced.
void SetValue(uint16_t* colour, double value)
{
    HsvColor hsv;
    ColorToHsv(colour, &hsv);
    hsv.value = value <= 0 ? 0 : value >= 65535 ? 65535 : (uint16_t)value;
    HsvToColor(&hsv, colour);
}

uint16_t ValueOf(const uint16_t* colour)
{
    HsvColor hsv;
    ColorToHsv(colour, &hsv);
    return hsv.value;
}

Rgb Mix(const Rgb& a, const Rgb& b, float t)
{
    return { (int)(a.r + (b.r - a.r) * t + 0.5f), (int)(a.g + (b.g - a.g) * t + 0.5f),
             (int)(a.b + (b.b - a.b) * t + 0.5f) };
}

class GroundTest : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        gTerrainGrid.extent[kTerrainLeft] = 0;
        gTerrainGrid.extent[kTerrainRight] = kSide;
        gTerrainGrid.extent[kTerrainTop] = 0;
        gTerrainGrid.extent[kTerrainBottom] = kSide;
        Colour16(90, 160, 70, GroundColour(settings_));
        GroundMaterial(settings_) = 0;
        settings_->renderMode = 5;
        for (const char* folder : { "TEXTURES", "TEXTURES\\GROUND", "TEXTURES\\SKY" })
            CreateDirectoryA(dir_.file(folder).c_str(), nullptr);
    }
    void TearDown() override
    {
        while (!shown_.empty()) Hide(shown_.back());
        DropGroundList();
        DropFlatGroundList();
        DropSkyList();
        FreeGroundMasks();
        RenderFixture::TearDown();
    }
    static void FreeGroundMasks()
    {
        while (gGroundMasks) {
            SurfaceGroup* next = gGroundMasks->next;
            FreeSurfaceGroup(gGroundMasks);
            gGroundMasks = next;
        }
    }

    // A texture file of the colours of the columns of one row.
    void Texture(const char* file, const std::vector<Rgb>& columns)
    {
        ASSERT_TRUE(testing_support::WriteFileBytes(
            dir_.file(file),
            Bmp24((int)columns.size(), 1, [&](int x, int) { return columns[(size_t)x]; })));
    }

    // A loose closed outline object of the plan rectangle, with its box.
    DesignObject* Outline(int16_t kind, float x0, float z0, float x1, float z1,
                          int32_t planMask = kPlanFoundation)
    {
        DesignObject* o = MakeColouredObject(kind, 1);
        const float points[4][2] = { { x0, z0 }, { x1, z0 }, { x1, z1 }, { x0, z1 } };
        for (const auto& p : points) LinkPoint(o, p[0], 0, p[1]);
        Boxed(o, x0, z0, x1, z1);
        o->subkind = kind == kKindWall ? kSubkindExteriorWall : 0;
        o->planMask = planMask;
        o->identifier = ++identifiers_;
        Place(o, nullptr);
        return o;
    }
    static void Boxed(DesignObject* o, float x0, float z0, float x1, float z1)
    {
        o->worldBox[kWorldMinX] = x0;
        o->worldBox[kWorldMaxX] = x1;
        o->worldBox[kWorldMinZ] = z0;
        o->worldBox[kWorldMaxZ] = z1;
    }

    // Puts a loose object at the end of the first floor's list, and takes it
    // off again.
    void Show(DesignObject* o)
    {
        DesignObject** link = &floor_->firstObject;
        DesignObject* prev = nullptr;
        while (*link) {
            prev = *link;
            link = &(*link)->next;
        }
        *link = o;
        o->prev = prev;
        o->floor = floor_;
        shown_.push_back(o);
    }
    void Hide(DesignObject* o)
    {
        if (o->prev) o->prev->next = o->next;
        else floor_->firstObject = o->next;
        if (o->next) o->next->prev = o->prev;
        o->prev = o->next = nullptr;
        o->floor = nullptr;
        shown_.erase(std::remove(shown_.begin(), shown_.end(), o), shown_.end());
    }
    void HideAll()
    {
        while (!shown_.empty()) Hide(shown_.back());
    }

    // A terrain of 4 x 4 cells of 32 over the lot; every node at height 0
    // but one far corner a hair above, so the grid is not flat.
    void SmallTerrain()
    {
        strcpy(settings_->topographyFile, "hills.tpo");
        settings_->terrainCellSize = 32;
        BuildTerrainGrid();
        ASSERT_EQ(gTerrainGrid.rows, 4);
        gTerrainGrid.heights[0] = 0.001f;
    }

    // The pixel of the plan point in the top view.
    Rgb Plan(int x, int z) { return Pixel(x, kSide - 1 - z); }

    bool Open(int x, int z) { return Near(Plan(x, z), kBlack, 0); }

    int32_t identifiers_ = 100;
    std::vector<DesignObject*> shown_;
};

TEST_F(GroundTest, FlatGroundShowsTheTwoEdgeColours)
{
    Texture("TEXTURES\\GROUND\\GROUND1.TTX", { { 255, 255, 255 }, { 255, 255, 255 } });
    const float intensity = settings_->lightingRange;
    uint16_t base[3];
    memcpy(base, GroundColour(settings_), sizeof base);
    // Brightness 1.2: level 0.35 + 0.65 / 1.5.
    uint16_t bright[3];
    memcpy(bright, base, sizeof bright);
    SetValue(bright, std::trunc((0.35 + 0.65 / 1.5) * 65535.0));
    uint16_t darker[3], dimmer[3];
    memcpy(darker, base, sizeof darker);
    SetValue(darker, std::trunc(ValueOf(base) - ValueOf(base) * intensity / 65535.0));
    memcpy(dimmer, bright, sizeof dimmer);
    SetValue(dimmer, ValueOf(bright) * (65535.0 - intensity / 3.0) / 65535.0);
    struct Case {
        const char* name;
        int16_t material;
        uint8_t shadows;
        int32_t hidden;
        const uint16_t* e1;
        const uint16_t* e2;
        bool polygon;             // E1 along the bottom edge, else along the left one
    } cases[] = {
        { "untextured", 0, 0, 0, base, darker, false },
        { "textured, shadows off", 1150, 0, 0, bright, dimmer, false },
        { "textured, shadows on", 1150, 1, 0, bright, bright, false },
        { "plain ground", 0, 0, 0x20, base, darker, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroundMaterial(settings_) = c.material;
        settings_->shadowsOn = c.shadows;
        settings_->categoryFilter = c.hidden;
        TopView();
        DrawGroundPlane();
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        for (int at : { 3, 64, 124 }) {
            const float t = (at + 0.5f) / kSide;
            if (c.polygon) EXPECT_TRUE(Near(Plan(64, at), Mix(Bytes(c.e2), Bytes(c.e1), t))) << at;
            else EXPECT_TRUE(Near(Plan(at, 64), Mix(Bytes(c.e1), Bytes(c.e2), t))) << at;
        }
    }
    EXPECT_TRUE(TextureHasImage(1150));
}

TEST_F(GroundTest, BrightnessLevels)
{
    EXPECT_DOUBLE_EQ(BrightnessLevel(1.0f), 0.75);
    EXPECT_DOUBLE_EQ(BrightnessLevel(0.5f), 0.0);
    EXPECT_NEAR(BrightnessLevel(0.8f), 0.45, 1e-6);
}

TEST_F(GroundTest, FoundationWallsAndExcavationsLeaveTheFlatGroundOpen)
{
    struct Case {
        const char* name;
        int16_t kind;
        int32_t planMask;
        bool inGroup;
        bool underAnObject;
        bool hole;
    } cases[] = {
        { "foundation exterior wall", kKindWall, kPlanFoundation, false, false, true },
        { "wall of the foundation and floor plans", kKindWall, kPlanFoundation | kPlanFloor,
          false, false, false },
        { "excavation", kKindExcavation, kPlanFloor, false, false, true },
        { "wall in a group", kKindWall, kPlanFoundation, true, false, true },
        { "excavation under another object", kKindExcavation, kPlanFloor, false, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignObject* hole = Outline(c.kind, 32, 40, 96, 88, c.planMask);
        if (c.inGroup || c.underAnObject) {
            DesignObject* holder = MakeColouredObject(c.inGroup ? kKindGroup : kKindFloor, 0);
            Place(holder, nullptr);
            LinkChild(holder, hole, false);
            Show(holder);
        } else {
            Show(hole);
        }
        TopView();
        DrawGroundPlane();
        EXPECT_EQ(Open(64, 64), c.hole);
        EXPECT_EQ(Open(34, 42), c.hole);
        EXPECT_FALSE(Open(29, 64));
        EXPECT_FALSE(Open(64, 92));
        EXPECT_EQ(HoleMark(hole), 0);
        HideAll();
    }
}

// A cell touches a box when one of its corners lies in the box or one of
// the box's corners in the cell, edges included; a box that only crosses
// the cell's middle (no corner of either inside the other) does not.
TEST(GroundBoxTest, CellTouchesBoxByCornersEitherWay)
{
    DesignObject object = {};
    struct Case {
        const char* name;
        float minX, maxX, minZ, maxZ;
        bool touches;
    } cases[] = {
        { "box holds the cell", -10, 50, -10, 50, true },
        { "cell holds the box", 10, 20, 10, 20, true },
        { "box over one corner", 30, 60, 30, 60, true },
        { "box touches an edge", 32, 40, 0, 32, true },
        { "box touches a corner only", -8, 0, -8, 0, true },
        { "box apart", 40, 60, 0, 32, false },
        { "box across the middle", 10, 20, -10, 50, false },
    };
    const float p0[2] = { 0, 0 }, p3[2] = { 0, 32 }, p1[2] = { 32, 0 }, p2[2] = { 32, 32 };
    for (const Case& c : cases) {
        object.worldBox[kWorldMinX] = c.minX;
        object.worldBox[kWorldMaxX] = c.maxX;
        object.worldBox[kWorldMinZ] = c.minZ;
        object.worldBox[kWorldMaxZ] = c.maxZ;
        // Heights play no part.
        object.worldBox[kWorldMinY] = 500;
        object.worldBox[kWorldMaxY] = 600;
        EXPECT_EQ(CellTouchesBox(p0, p3, p1, p2, &object), c.touches) << c.name;
    }
    EXPECT_FALSE(CellTouchesBox(p0, p3, p1, p2, nullptr));
    EXPECT_FALSE(CellTouchesBox(nullptr, p3, p1, p2, &object));
}

TEST_F(GroundTest, TerrainCellsInsideAHoleAreLeftOutAndCellsItCrossesAreTrimmed)
{
    ASSERT_NO_FATAL_FAILURE(SmallTerrain());
    DesignObject* wall = Outline(kKindWall, 20, 20, 108, 108);
    Show(wall);

    // The cells of 32 from 32 to 96 lie inside; those around cross it.
    const float inner[4][2] = { { 32, 32 }, { 32, 64 }, { 64, 32 }, { 64, 64 } };
    uint8_t inside = 0;
    EXPECT_TRUE(CellTouchesGroundHole(inner[0], inner[1], inner[2], inner[3], &inside));
    EXPECT_EQ(inside, 1);
    const float crossed[4][2] = { { 0, 32 }, { 0, 64 }, { 32, 32 }, { 32, 64 } };
    inside = 0;
    EXPECT_TRUE(CellTouchesGroundHole(crossed[0], crossed[1], crossed[2], crossed[3], &inside));
    EXPECT_EQ(inside, 0);
    Hide(wall);
    EXPECT_FALSE(CellTouchesGroundHole(crossed[0], crossed[1], crossed[2], crossed[3], &inside));

    // A hole below an object that is no group trims the flat ground but does
    // not make a terrain cell count as touched.
    DesignObject* slab = MakeColouredObject(kKindFloor, 0);
    Place(slab, nullptr);
    LinkChild(slab, wall, false);
    Show(slab);
    EXPECT_FALSE(CellTouchesGroundHole(inner[0], inner[1], inner[2], inner[3], &inside));
    Hide(slab);
    slab->firstChild = nullptr;
    wall->owner = nullptr;
    Show(wall);

    TopView();
    DrawGroundPlane();
    EXPECT_TRUE(Open(64, 64));    // a cell wholly inside
    EXPECT_TRUE(Open(48, 80));
    EXPECT_TRUE(Open(24, 60));    // inside the outline in a crossed cell
    EXPECT_TRUE(Open(100, 104));
    EXPECT_FALSE(Open(15, 60));   // outside it in the same cell
    EXPECT_FALSE(Open(60, 112));
    EXPECT_FALSE(Open(3, 3));
    EXPECT_FALSE(Open(124, 124));
    EXPECT_EQ(HoleMark(wall), 0);
    // The ground takes the terrain's facet colours: the brightened ground
    // colour lit by the sun from above.
    uint16_t lit[3];
    memcpy(lit, GroundColour(settings_), sizeof lit);
    SetValue(lit, std::trunc((0.35 + 0.65 / 1.5) * 65535.0));
    HsvColor hsv;
    ColorToHsv(lit, &hsv);
    int32_t value = hsv.value;
    ShadeFactor(1, 0.0f, 0.99f, 0.0f, lit, &value, 1);
    SetValue(lit, value);
    EXPECT_TRUE(Near(Plan(60, 112), Bytes(lit)));
    EXPECT_TRUE(Near(Plan(15, 60), Bytes(lit)));
}

TEST_F(GroundTest, CellsCrossedByAHoleAreDrawnOnLotsAwayFromTheOrigin)
{
    // The same lot moved 1000 along x and z: each trimmed cell is cut from
    // its own parameter square, wherever the lot lies.
    for (int i : { kTerrainLeft, kTerrainRight, kTerrainTop, kTerrainBottom })
        gTerrainGrid.extent[i] += 1000.0f;
    ASSERT_NO_FATAL_FAILURE(SmallTerrain());
    Show(Outline(kKindWall, 1020, 1020, 1108, 1108));
    TopView();
    glTranslatef(-1000.0f, 0.0f, -1000.0f);
    DrawGroundPlane();
    EXPECT_TRUE(Open(64, 64));
    EXPECT_TRUE(Open(24, 60));
    EXPECT_FALSE(Open(15, 60));
    EXPECT_FALSE(Open(60, 112));
    EXPECT_FALSE(Open(3, 3));

    // And the flat ground, one patch over the whole lot.
    settings_->topographyFile[0] = 0;
    TopView();
    glTranslatef(-1000.0f, 0.0f, -1000.0f);
    DrawGroundPlane();
    EXPECT_TRUE(Open(24, 60));
    EXPECT_FALSE(Open(15, 60));
}

TEST_F(GroundTest, ATerrainOfCellsNarrowerThanAUnitIsDrawnFlat)
{
    strcpy(settings_->topographyFile, "hills.tpo");
    settings_->terrainCellSize = 0.5f;
    BuildTerrainGrid();
    ASSERT_TRUE(HasTerrainGrid());
    gTerrainGrid.heights[0] = 5.0f;
    ASSERT_FALSE(TerrainGridIsFlat());
    TopView();
    DrawGroundPlane();
    EXPECT_FALSE(Open(64, 64));
    TopView();
    DrawPreviewGround();
    EXPECT_FALSE(Open(64, 64));
    EXPECT_NE(gFlatGroundList, 0u);
    EXPECT_EQ(gGroundList, 0u);
}

TEST_F(GroundTest, NestedAndCrossingHolesKeepOneLoop)
{
    // Each pair is examined in the order given; the marks of the overlap
    // resolution are gone again after ClearHoleMarks.
    struct Case {
        const char* name;
        float a[4], b[4];
        uint16_t markA, markB;
        std::vector<std::pair<int, int>> open, ground;
    } cases[] = {
        { "nested: only the outer one", { 10, 10, 90, 90 }, { 30, 30, 60, 60 }, 0, 5,
          { { 45, 45 }, { 20, 20 } }, { { 100, 100 } } },
        { "crossing: the larger box stays", { 60, 40, 110, 60 }, { 10, 30, 80, 70 }, 5, 0,
          { { 40, 50 }, { 70, 50 } }, { { 100, 50 } } },
        { "equal boxes: the one examined first goes", { 10, 10, 50, 50 }, { 30, 30, 70, 70 }, 5,
          0, { { 60, 60 } }, { { 15, 15 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignObject* a = Outline(kKindExcavation, c.a[0], c.a[1], c.a[2], c.a[3]);
        DesignObject* b = Outline(kKindExcavation, c.b[0], c.b[1], c.b[2], c.b[3]);
        Show(a);
        Show(b);
        ResolveOverlappingHoles();
        EXPECT_EQ(HoleMark(a), c.markA);
        EXPECT_EQ(HoleMark(b), c.markB);
        ClearHoleMarks();
        EXPECT_EQ(HoleMark(a), 0);
        EXPECT_EQ(HoleMark(b), 0);
        TopView();
        DrawGroundPlane();
        for (const auto& p : c.open) EXPECT_TRUE(Open(p.first, p.second)) << p.first << "," << p.second;
        for (const auto& p : c.ground) EXPECT_FALSE(Open(p.first, p.second)) << p.first << "," << p.second;
        HideAll();
    }

    // An outline whose closing edge crosses another edge makes no loop.
    DesignObject* tied = MakeColouredObject(kKindExcavation, 1);
    const float points[4][2] = { { 20, 20 }, { 100, 20 }, { 20, 100 }, { 100, 100 } };
    for (const auto& p : points) LinkPoint(tied, p[0], 0, p[1]);
    Boxed(tied, 20, 20, 100, 100);
    Place(tied, nullptr);
    Show(tied);
    TopView();
    DrawGroundPlane();
    EXPECT_FALSE(Open(60, 30));
    EXPECT_FALSE(Open(30, 60));
}

TEST_F(GroundTest, TheSoilClosesTheLotBelowTheGround)
{
    // Seen from the front with the ground line half way up the window.
    auto front = [&] {
        FrontView();
        glTranslatef(0.0f, 64.0f, 0.0f);
        DrawTerrainSides();
    };
    front();
    EXPECT_TRUE(Near(Pixel(64, 30), kSoil, 0));
    EXPECT_TRUE(Near(Pixel(2, 2), kSoil, 0));
    EXPECT_TRUE(Near(Pixel(64, 70), kBlack, 0));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_DITHER));

    for (int16_t mode : { 1, 2, 4 }) {
        settings_->renderMode = mode;
        front();
        EXPECT_TRUE(Near(Pixel(64, 30), kBlack, 0)) << mode;
    }
    settings_->renderMode = 5;
    settings_->categoryFilter = 0x20;
    front();
    EXPECT_TRUE(Near(Pixel(64, 30), kBlack, 0));
    settings_->categoryFilter = 0;

    // With a terrain the front side follows the last row of nodes, which
    // rises to 40 over x = 64.
    ASSERT_NO_FATAL_FAILURE(SmallTerrain());
    gTerrainGrid.heights[4 * 5 + 2] = 40.0f;
    front();
    EXPECT_TRUE(Near(Pixel(64, 64 + 30), kSoil, 0));
    EXPECT_TRUE(Near(Pixel(64, 64 + 45), kBlack, 0));
    EXPECT_TRUE(Near(Pixel(8, 64 + 5), kBlack, 0));
    EXPECT_TRUE(Near(Pixel(8, 30), kSoil, 0));

    // A topography file but no grid: only the bottom, seen edge on.
    free(gTerrainGrid.heights);
    gTerrainGrid.heights = nullptr;
    front();
    EXPECT_TRUE(Near(Pixel(64, 30), kBlack, 0));
}

TEST_F(GroundTest, TheSkyFillsTheWindowAndTurnsWithTheHeading)
{
    // Four stripes: red, green, blue, white.
    Texture("TEXTURES\\SKY\\SKY1.TTX",
            { { 250, 0, 0 }, { 0, 250, 0 }, { 0, 0, 250 }, { 250, 250, 250 } });
    SkyMaterial(settings_) = 1550;
    Colour16(255, 255, 255, SkyColour(settings_));
    SkyBrightnessOn(settings_) = 0;
    settings_->cameraMode = 1;
    const Rgb stripes[4] = { { 250, 0, 0 }, { 0, 250, 0 }, { 0, 0, 250 }, { 250, 250, 250 } };
    struct Case {
        const char* name;
        float heading;
        int32_t hidden;
        int shift;
    } cases[] = {
        { "ahead", 0.0f, 0, 0 },
        { "a quarter of a quarter turn", 22.5f, 0, 1 },
        { "frozen", 45.0f, 0x40, 1 },
        { "half a quarter turn", 45.0f, 0, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings_->cameraHeading = c.heading;
        settings_->categoryFilter = c.hidden;
        UpdateSkyOffsets(settings_);
        ClearFrame();
        DrawSky(0, 0);
        for (int k = 0; k < 4; k++) {
            const Rgb expected = stripes[(k - c.shift + 4) % 4];
            EXPECT_TRUE(Near(Pixel(32 * k + 16, 64), expected, 6)) << k;
            EXPECT_TRUE(Near(Pixel(32 * k + 16, 2), expected, 6)) << k;
        }
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    }
    settings_->categoryFilter = 0;

    // Untextured, in a window twice as wide as high: the sky colour
    // everywhere, raised to the brightness floor.
    MoveWindow(gRenderWindow, 0, 0, kSide, kSide / 2, FALSE);
    SkyMaterial(settings_) = 0;
    uint16_t sky[3];
    Colour16(100, 150, 250, sky);
    memcpy(SkyColour(settings_), sky, sizeof sky);
    SkyBrightnessOn(settings_) = 1;
    SkyBrightnessFloorOn(settings_) = 1;
    SkyBrightnessFloor(settings_) = 90;
    Brightness3D(settings_) = 1.0f;
    uint16_t floored[3];
    memcpy(floored, sky, sizeof floored);
    SetValue(floored, std::trunc(0.9 * 65535.0));
    ClearFrame();
    glViewport(0, 0, kSide, kSide / 2);
    DrawSky(0, 0);
    for (const auto& p : { std::make_pair(0, 0), std::make_pair(127, 63), std::make_pair(64, 32) })
        EXPECT_TRUE(Near(Pixel(p.first, p.second), Bytes(floored))) << p.first << "," << p.second;
    // The plain modes show the background colour instead.
    settings_->renderMode = 1;
    ClearFrame();
    glViewport(0, 0, kSide, kSide / 2);
    DrawSky(0, 0);
    EXPECT_TRUE(Near(Pixel(64, 32), Bytes(settings_->backgroundColor)));

    // The preview keeps the sky colour in the plain modes and replays its
    // list until it is dropped.
    ClearFrame();
    DrawPreviewSky();
    EXPECT_NE(gSkyList, 0u);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    const Rgb previewed = Pixel(64, 32);
    EXPECT_TRUE(Near(previewed, Bytes(sky)));
    Colour16(10, 20, 30, SkyColour(settings_));
    ClearFrame();
    DrawPreviewSky();
    EXPECT_TRUE(Near(Pixel(64, 32), previewed));
    DropSkyList();
    EXPECT_EQ(gSkyList, 0u);
    ClearFrame();
    DrawPreviewSky();
    EXPECT_TRUE(Near(Pixel(64, 32), { 10, 20, 30 }));
}

TEST_F(GroundTest, ThePreviewGroundIsCompiledOnceAndReplayed)
{
    uint16_t bright[3];
    memcpy(bright, GroundColour(settings_), sizeof bright);
    SetValue(bright, std::trunc((0.35 + 0.65 / 1.5) * 65535.0));
    settings_->textureMode = 7;
    TopView();
    DrawPreviewGround();
    EXPECT_NE(gFlatGroundList, 0u);
    EXPECT_TRUE(Near(Plan(64, 64), Bytes(bright)));
    Colour16(200, 10, 10, GroundColour(settings_));
    TopView();
    DrawPreviewGround();
    EXPECT_TRUE(Near(Plan(64, 64), Bytes(bright)));
    DropFlatGroundList();

    // Above the middle speed the ground is a fixed green.
    settings_->textureMode = 9;
    TopView();
    DrawPreviewGround();
    EXPECT_TRUE(Near(Plan(64, 64), { 64, 120, 48 }));
    DropFlatGroundList();

    // The ramp mode has no preview ground without a terrain.
    settings_->renderMode = 4;
    TopView();
    DrawPreviewGround();
    EXPECT_TRUE(Open(64, 64));
    EXPECT_EQ(gFlatGroundList, 0u);

    // The terrain goes to its own list, every cell whole.
    settings_->renderMode = 5;
    settings_->textureMode = 7;
    ASSERT_NO_FATAL_FAILURE(SmallTerrain());
    Show(Outline(kKindWall, 20, 20, 108, 108));
    TopView();
    DrawPreviewGround();
    EXPECT_NE(gGroundList, 0u);
    EXPECT_EQ(gFlatGroundList, 0u);
    EXPECT_FALSE(Open(64, 64));
    const GLuint list = gGroundList;
    TopView();
    DrawPreviewGround();
    EXPECT_EQ(gGroundList, list);
    EXPECT_FALSE(Open(64, 64));
}

TEST_F(GroundTest, GroundMasksCopyExteriorWallsAndExcavations)
{
    DesignObject* exterior = MakeColouredObject(kKindWall, 1);
    exterior->subkind = kSubkindExteriorWall;
    DesignObject* interior = MakeColouredObject(kKindWall, 1);
    DesignObject* pit = MakeColouredObject(kKindExcavation, 1);
    pit->subkind = 134;
    for (DesignObject* o : { exterior, interior, pit }) Place(o, nullptr);
    const float up[3] = { 0.0f, -1.0f, 0.0f };
    uint16_t colour[3];
    Colour16(1, 2, 3, colour);
    SurfaceGroup* scene = nullptr;
    struct Made {
        DesignObject* owner;
        int16_t sourceKind;
        int16_t drawClass;
        int copies;
    } made[] = {
        { exterior, kSourceExteriorFootprint, kDrawPlain, 6 },
        { exterior, kKindWall, kDrawWallFace, 1 },
        { exterior, kSourceTrim, kDrawPlain, 0 },
        { interior, kKindWall, kDrawWallFace, 0 },
        { pit, kSourceExcavation, kDrawPlain, 6 },
        { pit, kKindExcavation, kDrawPlain, 1 },
    };
    for (const Made& m : made) {
        SurfaceGroup* g = Face(0, 0, 10, 20, 5, colour, up, m.sourceKind, &scene);
        g->drawClass = m.drawClass;
        g->owningObject = m.owner;
        g->secondSet.material = 1234;
        g->secondSet.colorLink = colour;
        g->alpha = 100;
    }
    SurfaceGroup* savedScene = gScene3D;
    gScene3D = scene;
    gEyeHeight = 96.0f;
    BuildGroundMasks();
    // A second build replaces the list.
    BuildGroundMasks();
    gScene3D = savedScene;

    std::vector<SurfaceGroup*> masks;
    for (SurfaceGroup* g = gGroundMasks; g; g = g->next) masks.push_back(g);
    ASSERT_EQ(masks.size(), 14u);
    const float flat[6] = { 0.01f - 96, 0.1f - 96, 0.75f - 96, -96 - 0.01f, -96 - 0.1f, -96 - 0.75f };
    for (int i = 0; i < 6; i++) {
        for (int k = 0; k < 4; k++) EXPECT_FLOAT_EQ(masks[i]->polygons->vertices[k].y, flat[i]);
        EXPECT_EQ(masks[i]->sourceKind, kSourceExteriorFootprint);
        EXPECT_EQ(masks[7 + i]->sourceKind, kSourceExcavation);
    }
    // The stretched copies: vertices 0 and 3 drawn at -10000, 1 and 2 at +10000.
    for (SurfaceGroup* curtain : { masks[6], masks[13] }) {
        const MeshVertex* v = curtain->polygons->vertices;
        EXPECT_EQ(v[0].y, 10000.0f);
        EXPECT_EQ(v[1].y, -10000.0f);
        EXPECT_EQ(v[2].y, -10000.0f);
        EXPECT_EQ(v[3].y, 10000.0f);
        EXPECT_EQ(v[2].x, 10.0f);
        EXPECT_EQ(v[2].u, 1.0f);
    }
    // What a copy keeps and what it leaves.
    EXPECT_EQ(masks[6]->secondSet.material, 1234);
    EXPECT_EQ(masks[6]->secondSet.colorLink, nullptr);
    EXPECT_EQ(masks[6]->owningObject, exterior);
    EXPECT_EQ(masks[6]->drawClass, kDrawWallFace);
    EXPECT_EQ(masks[6]->alpha, 255);
    EXPECT_EQ(masks[0]->prev, nullptr);
    EXPECT_EQ(masks[1]->prev, masks[0]);

    while (scene) {
        SurfaceGroup* next = scene->next;
        FreeSurfaceGroup(scene);
        scene = next;
    }
    EXPECT_EQ(CopyGroupToGroundMasks(nullptr), nullptr);
}

}  // namespace
