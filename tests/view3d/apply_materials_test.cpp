// Materials dropped on the real render window: the pick through the
// preview in selection mode, the writes through the surface links and by
// the object's kind, the sky and the ground, mouldings and cabinets.
#include "view3d/render_fixture.h"

#include "elements/elements.h"
#include "model/kind_records.h"
#include "panes/panes.h"

#include <GL/glu.h>

namespace {

using render_testing::Rgb;

class ApplyMaterialsTest : public render_testing::RenderFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RenderFixture::SetUp());
        savedSpaceview_ = gSpaceviewWindow;
        spaceview_ = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "Spaceview", WS_POPUP, 300, 0, 90,
                                     333, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(spaceview_, nullptr);
        ShowWindow(spaceview_, SW_SHOWNOACTIVATE);
        gSpaceviewWindow = spaceview_;
        // The lot the ground covers; the walk-through eye at the origin
        // looking along -z.
        gTerrainGrid.extent[kTerrainLeft] = -3000.0f;
        gTerrainGrid.extent[kTerrainRight] = 3000.0f;
        gTerrainGrid.extent[kTerrainTop] = -3000.0f;
        gTerrainGrid.extent[kTerrainBottom] = 3000.0f;
        settings_->cameraMode = 1;
        settings_->cameraHeading = 0.0f;
        settings_->cameraX = 0.0f;
        settings_->cameraZ = 0.0f;
        savedEyeHeight_ = gEyeHeight;
        gEyeHeight = 50.0f;
    }

    void TearDown() override
    {
        FreeScene3D();
        gSpaceviewWindow = savedSpaceview_;
        gEyeHeight = savedEyeHeight_;
        if (spaceview_) DestroyWindow(spaceview_);
        RenderFixture::TearDown();
    }

    // A straight wall on the first floor from (x0, z) to (x1, z), 96 inches
    // high, each side with a trim record (base word 0x0B, crown word 0x55).
    DesignObject* MakeWall(float x0, float x1, float z)
    {
        DesignObject* wall = MakeColouredObject(kKindWall, 0);
        for (float x : { x0, x1 }) {
            ObjectSegment* s = LinkPoint(wall, x, 0, z);
            SegmentBaseHeight(s) = 96.0f;
            s->sideA = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
            s->sideB = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
            for (WallSideRecord* r : { s->sideA, s->sideB }) {
                r->referenceA = 0x0B;
                r->referenceB = 0x55;
            }
        }
        wall->lineWidth = 6.0f;
        wall->planMask = kPlanFloor;
        InteriorWallFlag(wall) = 1;
        Place(wall, floor_);
        RebuildWall(wall);
        return wall;
    }

    // A box of the kind from plan (x0, z0) to (x1, z1), 0 to h high.
    DesignObject* MakeBox(int16_t kind, float x0, float z0, float x1, float z1, float h)
    {
        DesignObject* box = MakeColouredObject(kind, 1);
        for (float y : { 0.0f, -h }) {
            LinkPoint(box, x0, y, z1);
            LinkPoint(box, x1, y, z1);
            LinkPoint(box, x1, y, z0);
            LinkPoint(box, x0, y, z0);
        }
        box->contourCount = 2;
        return box;
    }

    void BuildScene()
    {
        RebuildScene3D();
        ASSERT_NE(gScene3D, nullptr);
    }

    // The pixel of the scene drawn in full by the walk-through camera.
    Rgb ScenePixel(int x, int y)
    {
        ClearFrame();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, 1.0, 1.0, 40000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0.0f, -gEyeHeight, 0.0f);
        DrawScene3D(gScene3D);
        return Pixel(x, kSide - 1 - y);
    }

    struct SideState {
        int32_t material;
        int16_t colour[3];
        int16_t repeat[2];
        int32_t baseWord, crownWord;
    };
    static SideState Side(const ObjectSegment* s, bool b)
    {
        SideState st{};
        st.material = b ? s->materialB : s->materialA;
        memcpy(st.colour, b ? s->colorB : s->colorA, sizeof st.colour);
        memcpy(st.repeat, b ? s->percentB : s->percentA, sizeof st.repeat);
        const WallSideRecord* r = b ? s->sideB : s->sideA;
        st.baseWord = r ? r->referenceA : -1;
        st.crownWord = r ? r->referenceB : -1;
        return st;
    }
    static bool Same(const SideState& a, const SideState& b)
    {
        return memcmp(&a, &b, sizeof a) == 0;
    }
    // Both sides of every point of the wall.
    static std::vector<SideState> Sides(const DesignObject* wall)
    {
        std::vector<SideState> out;
        for (ObjectSegment* s = wall->firstSegment; s; s = s->next) {
            out.push_back(Side(s, false));
            out.push_back(Side(s, true));
        }
        return out;
    }
    static uint16_t C16(int v) { return (uint16_t)(v * 257); }

    HWND spaceview_ = nullptr;
    HWND savedSpaceview_ = nullptr;
    float savedEyeHeight_ = 96.0f;
};

TEST_F(ApplyMaterialsTest, AColourOnAWallFaceReachesItsSideAndShowsInTheRedrawnFace)
{
    DesignObject* wall = MakeWall(-400.0f, 400.0f, -600.0f);
    ASSERT_NO_FATAL_FAILURE(BuildScene());
    const std::vector<SideState> before = Sides(wall);
    const Rgb was = ScenePixel(64, 64);

    EXPECT_TRUE(ApplyColorAtPoint3D(64, 64, RGB(220, 20, 30)));

    // The face seen from the eye is one side of the wall's first point:
    // that side took material 0 and the colour; nothing else changed.
    const std::vector<SideState> after = Sides(wall);
    int changed = -1;
    for (size_t i = 0; i < after.size(); i++) {
        if (Same(before[i], after[i])) continue;
        EXPECT_EQ(changed, -1) << "a second side changed: " << i;
        changed = (int)i;
    }
    ASSERT_TRUE(changed == 0 || changed == 1) << changed;
    EXPECT_EQ(after[changed].material, 0);
    EXPECT_EQ((uint16_t)after[changed].colour[0], C16(220));
    EXPECT_EQ((uint16_t)after[changed].colour[1], C16(20));
    EXPECT_EQ((uint16_t)after[changed].colour[2], C16(30));
    EXPECT_EQ(after[changed].repeat[0], before[changed].repeat[0]);
    EXPECT_EQ(wall->surfacesStale, 1);

    // The wall's surfaces were made again from the new colour.
    const Rgb now = ScenePixel(64, 64);
    EXPECT_GT(now.r, now.g + 60) << "was " << was << ", now " << now;
    EXPECT_GT(now.r, now.b + 60) << now;

    // A texture then goes through the link with white and full repeats.
    EXPECT_TRUE(ApplyTextureAtPoint3D(64, 64, 12));
    const SideState textured = Sides(wall)[changed];
    EXPECT_EQ(textured.material, 12);
    EXPECT_EQ((uint16_t)textured.colour[0], 65535);
    EXPECT_EQ(textured.repeat[0], 100);
    EXPECT_EQ(textured.repeat[1], 100);
}

TEST_F(ApplyMaterialsTest, OnlyTheNearestOfManySurfacesUnderThePointChanges)
{
    // Three walls side by side in front, one wide wall behind them.
    DesignObject* left = MakeWall(-500.0f, -110.0f, -600.0f);
    DesignObject* middle = MakeWall(-60.0f, 60.0f, -600.0f);
    DesignObject* right = MakeWall(110.0f, 500.0f, -600.0f);
    DesignObject* back = MakeWall(-900.0f, 900.0f, -900.0f);
    ASSERT_NO_FATAL_FAILURE(BuildScene());
    const std::vector<DesignObject*> walls = { left, middle, right, back };
    struct Case {
        int x;
        DesignObject* hit;
    } const cases[] = { { 64, middle }, { 10, left }, { 118, right }, { 64, middle } };
    int n = 0;
    for (const Case& c : cases) {
        std::vector<std::vector<SideState>> before;
        for (DesignObject* w : walls) before.push_back(Sides(w));
        EXPECT_TRUE(ApplyColorAtPoint3D(c.x, 64, RGB(10 + n, 200, 30)));
        for (size_t i = 0; i < walls.size(); i++) {
            const std::vector<SideState> after = Sides(walls[i]);
            int changes = 0;
            for (size_t k = 0; k < after.size(); k++) changes += !Same(before[i][k], after[k]);
            EXPECT_EQ(changes, walls[i] == c.hit ? 1 : 0) << "pixel " << c.x << ", wall " << i;
        }
        n++;
    }
}

TEST_F(ApplyMaterialsTest, SkyAndGroundTakeTheirMaterialsAndAnswerFalse)
{
    MakeWall(-400.0f, 400.0f, -600.0f);
    ASSERT_NO_FATAL_FAILURE(BuildScene());
    const int skyY = 2, groundY = kSide - 3;

    // The sky: a texture, texture 0, a colour, a custom texture of any id.
    SkyMaterial(settings_) = 5;
    SkyTextureScales(settings_)[0] = 40;
    EXPECT_FALSE(ApplyTextureAtPoint3D(64, skyY, 12));
    EXPECT_EQ(SkyMaterial(settings_), 12);
    EXPECT_EQ(SkyTextureScales(settings_)[0], 100);
    EXPECT_EQ(SkyTextureScales(settings_)[1], 100);
    EXPECT_EQ(SkyColour(settings_)[2], 65535);
    EXPECT_FALSE(ApplyTextureAtPoint3D(64, skyY, 0));
    EXPECT_EQ(SkyMaterial(settings_), 0);
    EXPECT_FALSE(ApplyColorAtPoint3D(64, skyY, RGB(1, 2, 3)));
    EXPECT_EQ(SkyMaterial(settings_), 0);
    EXPECT_EQ(SkyColour(settings_)[0], C16(1));
    EXPECT_EQ(SkyColour(settings_)[2], C16(3));
    LibraryEntry custom = {};
    custom.Number = 40000;
    custom.Width = 50;
    custom.Height = 70;
    custom.Tint[0] = C16(9);
    EXPECT_FALSE(ApplyCustomTextureAtPoint3D(64, skyY, &custom));
    EXPECT_EQ(SkyMaterial(settings_), 40000);
    EXPECT_EQ(SkyTextureScales(settings_)[1], 70);
    EXPECT_EQ(SkyColour(settings_)[0], C16(9));

    // The ground: a texture, a colour, a custom texture that fits 16 bits.
    EXPECT_FALSE(ApplyTextureAtPoint3D(64, groundY, 14));
    EXPECT_EQ(GroundMaterial(settings_), 14);
    EXPECT_EQ(GroundTextureScales(settings_)[0], 100);
    EXPECT_EQ(GroundColour(settings_)[1], 65535);
    EXPECT_FALSE(ApplyColorAtPoint3D(64, groundY, RGB(40, 50, 60)));
    EXPECT_EQ(GroundMaterial(settings_), 0);
    EXPECT_EQ(GroundColour(settings_)[0], C16(40));
    EXPECT_EQ(GroundColour(settings_)[2], C16(60));
    custom.Number = 20001;
    EXPECT_FALSE(ApplyCustomTextureAtPoint3D(64, groundY, &custom));
    EXPECT_EQ(GroundMaterial(settings_), 20001);
    EXPECT_EQ(GroundTextureScales(settings_)[0], 50);
    EXPECT_EQ(GroundTextureScales(settings_)[1], 70);
    EXPECT_EQ(GroundColour(settings_)[0], C16(9));

    // A code beyond the ground's 16 bits would wrap into another material:
    // it is refused and the ground stays as it was.
    custom.Number = 40000;
    custom.Width = 11;
    custom.Tint[0] = C16(200);
    EXPECT_FALSE(ApplyCustomTextureAtPoint3D(64, groundY, &custom));
    EXPECT_FALSE(ApplyTextureAtPoint3D(64, groundY, 70000));
    EXPECT_EQ(GroundMaterial(settings_), 20001);
    EXPECT_EQ(GroundTextureScales(settings_)[0], 50);
    EXPECT_EQ(GroundColour(settings_)[0], C16(9));

    // Nothing happens for a negative texture, a null entry, or without a
    // design.
    EXPECT_FALSE(ApplyTextureAtPoint3D(64, skyY, -1));
    EXPECT_FALSE(ApplyCustomTextureAtPoint3D(64, skyY, nullptr));
    EXPECT_EQ(SkyMaterial(settings_), 40000);
    DesignDocument* design = gCurrentDesign;
    gCurrentDesign = nullptr;
    EXPECT_FALSE(ApplyColorAtPoint3D(64, skyY, RGB(7, 7, 7)));
    gCurrentDesign = design;
    EXPECT_EQ(SkyColour(settings_)[0], C16(9));
}

TEST_F(ApplyMaterialsTest, AMouldingRewritesOnlyTheBaseWordOfTheSideUnderThePoint)
{
    DesignObject* wall = MakeWall(-400.0f, 400.0f, -600.0f);
    ASSERT_NO_FATAL_FAILURE(BuildScene());
    const std::vector<SideState> before = Sides(wall);

    EXPECT_TRUE(ApplyMouldingAtPoint3D(64, 64, 100));
    std::vector<SideState> after = Sides(wall);
    int side = -1;
    for (size_t i = 0; i < after.size(); i++)
        if (!Same(before[i], after[i])) side = (int)i;
    // 100 is the base word the records started with: choose another first.
    EXPECT_EQ(side, -1);

    struct Case {
        int32_t moulding, word;
    } const cases[] = { { 300, 0x1800 }, { 101, 0x13 }, { 203, 0x404 }, { 150, 0x404 },
                        { 304, 0 },      { 302, 0x4800 }, { 204, 0 }, { 103, 0x43 },
                        { 104, 0 } };
    for (const Case& c : cases) {
        EXPECT_TRUE(ApplyMouldingAtPoint3D(64, 64, c.moulding)) << c.moulding;
        after = Sides(wall);
        int changedSides = 0;
        for (size_t i = 0; i < after.size(); i++) {
            SideState expect = before[i];
            if (after[i].baseWord != before[i].baseWord) {
                changedSides++;
                side = (int)i;
                expect.baseWord = after[i].baseWord;
            }
            // Materials, colours, repeats and the crown word stay.
            EXPECT_TRUE(Same(expect, after[i])) << c.moulding << " side " << i;
        }
        EXPECT_LE(changedSides, 1) << c.moulding;
        ASSERT_GE(side, 0) << c.moulding;
        EXPECT_EQ(after[side].baseWord, c.word) << c.moulding;
    }
    EXPECT_TRUE(side == 0 || side == 1) << side;

    // Sky and negative numbers do nothing.
    EXPECT_FALSE(ApplyMouldingAtPoint3D(64, 2, 300));
    EXPECT_FALSE(ApplyMouldingAtPoint3D(64, 64, -1));
    EXPECT_EQ(Sides(wall)[side].baseWord, 0);
}

TEST_F(ApplyMaterialsTest, AMaterialOnOneCabinetPartReachesThePartsOfItsCodeInThatCabinet)
{
    wall_->kind = kKindGroup;      // the fixture's object serves as the cabinet group
    DesignObject* cabinet = wall_;
    DesignObject* picked = MakeBox(kKindCabinet, -100, -520, 100, -480, 150);
    DesignObject* twin = MakeBox(kKindCabinet, 300, -520, 400, -480, 150);
    DesignObject* other = MakeBox(kKindCabinet, -400, -520, -300, -480, 150);
    picked->subkind = twin->subkind = 4020;
    other->subkind = 4021;
    for (DesignObject* part : { picked, twin, other }) {
        Place(part, nullptr);
        LinkChild(cabinet, part, true);
    }
    // A part of the same code in another cabinet, out of sight.
    DesignObject* elsewhere = MakeColouredObject(kKindGroup, 0);
    Place(elsewhere, floor_);
    DesignObject* stranger = MakeBox(kKindCabinet, 2000, 2000, 2100, 2100, 150);
    stranger->subkind = 4020;
    Place(stranger, nullptr);
    LinkChild(elsewhere, stranger, true);
    ASSERT_NO_FATAL_FAILURE(BuildScene());

    const uint16_t strangerColour[3] = { stranger->color2[0], stranger->color2[1],
                                         stranger->color2[2] };
    const int32_t otherMaterial = other->material2;
    EXPECT_TRUE(ApplyTextureAtPoint3D(64, 64, 77));
    for (DesignObject* part : { picked, twin }) {
        EXPECT_EQ(part->material2, 77);
        EXPECT_EQ(part->material3, 77);
        EXPECT_EQ(part->color2[0], 65535);
        EXPECT_EQ(part->color3[1], 65535);
        EXPECT_EQ(part->percent[0], 100);
        EXPECT_EQ(part->percent[3], 100);
        for (ObjectSegment* s = part->firstSegment; s; s = s->next) {
            EXPECT_EQ(s->materialA, 77);
            EXPECT_EQ(s->materialB, 77);
        }
    }
    EXPECT_EQ(other->material2, otherMaterial);
    EXPECT_NE(stranger->material2, 77);

    EXPECT_TRUE(ApplyColorAtPoint3D(64, 64, RGB(5, 6, 7)));
    for (DesignObject* part : { picked, twin }) {
        EXPECT_EQ(part->material2, 0);
        EXPECT_EQ(part->color2[0], C16(5));
        EXPECT_EQ(part->color3[2], C16(7));
        EXPECT_EQ((uint16_t)part->firstSegment->colorB[1], C16(6));
    }
    EXPECT_NE(other->color2[0], C16(5));
    EXPECT_EQ(memcmp(stranger->color2, strangerColour, sizeof strangerColour), 0);

    // A part whose outermost owner is neither a group nor a cabinet group
    // changes only through its links.
    cabinet->kind = kKindFloor;
    const int16_t repeat[2] = { 100, 100 };
    const uint16_t grey[3] = { 1000, 1000, 1000 };
    ApplyToCabinetParts(4020, 99, repeat, grey, picked);
    EXPECT_EQ(twin->material2, 0);
    cabinet->subkind = kKindCabinet;
    ApplyToCabinetParts(4020, 99, repeat, grey, picked);
    EXPECT_EQ(twin->material2, 99);
    EXPECT_EQ(picked->material3, 99);
    cabinet->kind = kKindGroup;
}

// Fields a surface's links lead to, outside the object.
struct LinkTarget {
    int32_t material;
    uint16_t colour[3];
    int16_t repeat[2];
};

class ApplyKindRulesTest : public ApplyMaterialsTest {
protected:
    // An upright face in front of the eye, made as a surface of the object
    // and the part, its material set linked to the target.
    void AttachFace(DesignObject* object, DesignObject* part, int16_t drawClass,
                    LinkTarget* target)
    {
        SurfaceGroup* g = NewSurfaceGroup();
        ASSERT_NE(g, nullptr);
        MeshVertex* v = (MeshVertex*)calloc(4, sizeof(MeshVertex));
        const float corners[4][2] = { { -300, 0 }, { 300, 0 }, { 300, -150 }, { -300, -150 } };
        for (int i = 0; i < 4; i++) {
            v[i].x = corners[i][0];
            v[i].y = corners[i][1];
            v[i].z = -500.0f;
        }
        ASSERT_NE(AddSurfacePolygon(v, 4, 0.0f, 0.0f, 1.0f, g), nullptr);
        g->drawClass = drawClass;
        SurfaceMaterialSet* set = drawClass == kDrawCap ? &g->firstSet : &g->secondSet;
        set->materialLink = &target->material;
        set->colorLink = target->colour;
        set->repeatLink = target->repeat;
        gCurrentObject3D = object;
        gCurrentPart3D = part;
        EXPECT_EQ(AttachSurfaceGroup(g, object), 1);
        gCurrentObject3D = gCurrentPart3D = nullptr;
    }

    DesignObject* Object(int16_t kind)
    {
        DesignObject* o = MakeColouredObject(kind, 0);
        for (float x : { -100.0f, 100.0f }) {
            ObjectSegment* s = LinkPoint(o, x, 0, -2000);
            s->materialA = s->materialB = 9;
        }
        Place(o, floor_);
        return o;
    }

    DesignObject* Part(int16_t kind)
    {
        DesignObject* p = MakeColouredObject(kind, 0);
        Place(p, nullptr);
        return p;
    }

    static void SetTarget(LinkTarget* t)
    {
        *t = LinkTarget{ 7, { 11, 12, 13 }, { 40, 60 } };
    }
    static bool Untouched(const LinkTarget& t)
    {
        return t.material == 7 && t.colour[0] == 11 && t.colour[2] == 13 && t.repeat[0] == 40
               && t.repeat[1] == 60;
    }
};

TEST_F(ApplyKindRulesTest, DecksTakeMaterialsOnlyThroughTheirPartFields)
{
    DesignObject* deck = Object(kKindDeck);
    LinkTarget target;
    SetTarget(&target);
    AttachFace(deck, Part(39), kDrawWallFace, &target);
    EXPECT_TRUE(ApplyTextureAtPoint3D(64, 64, 33));
    EXPECT_TRUE(Untouched(target));
    EXPECT_EQ(deck->material3, 33);
    EXPECT_EQ(deck->color3[1], 65535);
    EXPECT_EQ(deck->percent[2], 100);

    // A deck board part (52): material 0, and the colour in the pen only.
    SetTarget(&target);
    AttachFace(deck, Part(kKindInternal52), kDrawWallFace, &target);
    const uint16_t fill = deck->fillColor[0];
    EXPECT_TRUE(ApplyColorAtPoint3D(64, 64, RGB(3, 4, 5)));
    EXPECT_TRUE(Untouched(target));
    EXPECT_EQ(deck->material, 0);
    EXPECT_EQ(deck->penColor[0], C16(3));
    EXPECT_EQ(deck->fillColor[0], fill);
}

TEST_F(ApplyKindRulesTest, StairPartsLoseTheirTextureOrColourEverySide)
{
    DesignObject* stairs = Object(kKindStaircase);
    const int32_t material1 = stairs->material2;
    LinkTarget target;
    SetTarget(&target);
    AttachFace(stairs, Part(40), kDrawWallFace, &target);
    EXPECT_TRUE(ApplyTextureAtPoint3D(64, 64, 33));
    EXPECT_EQ(target.material, 0);
    EXPECT_EQ(target.colour[0], 65535);
    EXPECT_EQ(stairs->material2, material1);

    SetTarget(&target);
    AttachFace(stairs, Part(42), kDrawWallFace, &target);
    EXPECT_TRUE(ApplyColorAtPoint3D(64, 64, RGB(3, 4, 5)));
    for (ObjectSegment* s = stairs->firstSegment; s; s = s->next) {
        EXPECT_EQ(s->materialA, 0);
        EXPECT_EQ(s->materialB, 0);
        EXPECT_EQ((uint16_t)s->colorA[1], C16(4));
        EXPECT_EQ((uint16_t)s->colorB[2], C16(5));
    }

    // Treads (39) take material 1 with its colour and repeats.
    SetTarget(&target);
    AttachFace(stairs, Part(39), kDrawWallFace, &target);
    EXPECT_TRUE(ApplyTextureAtPoint3D(64, 64, 34));
    EXPECT_EQ(stairs->material2, 34);
    EXPECT_EQ(stairs->percent[0], 100);
    EXPECT_EQ(target.material, 34);
}

TEST_F(ApplyKindRulesTest, RoofsWallOpeningsAndFreehandRoofsByPart)
{
    // A colour on a roof part 34 reaches only side B's colour of the first
    // point.
    DesignObject* roof = Object(kKindRoof);
    LinkTarget target;
    SetTarget(&target);
    AttachFace(roof, Part(34), kDrawWallFace, &target);
    EXPECT_TRUE(ApplyColorAtPoint3D(64, 64, RGB(8, 9, 10)));
    EXPECT_EQ((uint16_t)roof->firstSegment->colorB[0], C16(8));
    EXPECT_EQ(roof->firstSegment->materialB, 9);
    EXPECT_NE((uint16_t)roof->firstSegment->colorA[0], C16(8));
    EXPECT_EQ(target.material, 0);
    EXPECT_EQ(target.colour[0], C16(8));

    // A texture on a door of a wall goes to the door.
    DesignObject* wall = Object(kKindWall);
    DesignObject* door = Part(kKindDoor);
    SetTarget(&target);
    AttachFace(wall, door, kDrawWallFace, &target);
    EXPECT_TRUE(ApplyTextureAtPoint3D(64, 64, 35));
    EXPECT_EQ(door->material, 35);
    EXPECT_EQ(door->penColor[0], 65535);
    EXPECT_EQ(door->fillColor[2], 65535);
    EXPECT_EQ(door->percent[8], 100);
    EXPECT_EQ(door->percent[9], 100);

    // A freehand roof's colour: material 1 for caps, material 2 otherwise.
    DesignObject* freehand = Object(kKindFreehandRoof);
    for (int16_t drawClass : { kDrawCap, kDrawWallFace }) {
        SetTarget(&target);
        freehand->material2 = freehand->material3 = 5;
        AttachFace(freehand, freehand, drawClass, &target);
        EXPECT_TRUE(ApplyColorAtPoint3D(64, 64, RGB(1, 2, 3)));
        const bool cap = drawClass == kDrawCap;
        EXPECT_EQ(freehand->material2, cap ? 0 : 5);
        EXPECT_EQ(freehand->material3, cap ? 5 : 0);
        EXPECT_EQ((cap ? freehand->color2 : freehand->color3)[2], C16(3));
    }
}

TEST_F(ApplyKindRulesTest, OnlyLibraryTexturesGoThroughTheLinkButEveryCodeReachesTheKindFields)
{
    // Texture 0 on a pathway: the link keeps its material, every side of
    // the pathway gets 0.
    DesignObject* path = Object(kKindPathway);
    LinkTarget target;
    SetTarget(&target);
    AttachFace(path, path, kDrawWallFace, &target);
    EXPECT_TRUE(ApplyTextureAtPoint3D(64, 64, 0));
    EXPECT_EQ(target.material, 7);
    EXPECT_EQ(target.colour[0], 65535);
    for (ObjectSegment* s = path->firstSegment; s; s = s->next) {
        EXPECT_EQ(s->materialA, 0);
        EXPECT_EQ(s->materialB, 0);
    }

    // A customized texture of source 15000 or more: colour and repeats
    // through the link, not the material.
    SetTarget(&target);
    AttachFace(path, path, kDrawWallFace, &target);
    LibraryEntry custom = {};
    custom.Number = 15000;
    custom.Width = 25;
    custom.Height = 35;
    custom.Tint[1] = C16(77);
    EXPECT_TRUE(ApplyCustomTextureAtPoint3D(64, 64, &custom));
    EXPECT_EQ(target.material, 7);
    EXPECT_EQ(target.colour[1], C16(77));
    EXPECT_EQ(target.repeat[0], 25);
    EXPECT_EQ(target.repeat[1], 35);
    EXPECT_EQ(path->firstSegment->materialA, 15000);

    // A surface without a source object keeps the link writes and answers
    // false.
    SetTarget(&target);
    AttachFace(path, path, kDrawWallFace, &target);
    for (SurfaceGroup* g = gScene3D; g; g = g->next) g->sourceObject = nullptr;
    EXPECT_FALSE(ApplyTextureAtPoint3D(64, 64, 36));
    EXPECT_EQ(target.material, 36);
}

}  // namespace
