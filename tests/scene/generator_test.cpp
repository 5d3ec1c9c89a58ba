// The generic surface generator: caps and side panels by contour, their
// materials and links back to the design, the framing-phase look, alpha
// rules and plant billboards.
#include "scene_fixture.h"
#include "model/kind_records.h"
#include "support/heap_use.h"

#include <string>

using namespace scene_testing;

namespace {

const std::vector<PlanPoint> kSquare = { { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } };
const std::vector<PlanPoint> kHexagon = { { 0, 0 },    { 60, -30 }, { 120, 0 },
                                          { 120, 60 }, { 60, 90 },  { 0, 60 } };

class GeneratorTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(ShowSpaceview());
    }

    // An object of `contours` copies of the outline, each 10 units above the
    // one before; `curved` bends the edge from point 0 to point 1 of each.
    DesignObject* MakeContours(int16_t kind, uint8_t closed, int contours,
                               const std::vector<PlanPoint>& outline, uint8_t faceFlag = 1,
                               bool curved = false)
    {
        DesignObject* o = MakeColouredObject(kind, closed);
        for (int k = 0; k < contours; k++) {
            for (size_t i = 0; i < outline.size(); i++) {
                ObjectSegment* s = LinkPoint(o, outline[i].x, -10.0f * k, outline[i].z);
                if (curved && i == 0) s->outTangent[2] = -40.0f;
                if (curved && i == 1) s->inTangent[2] = 40.0f;
            }
        }
        o->contourCount = (int16_t)contours;
        o->faceFlag = faceFlag;
        o->elevation = 0.0f;
        Place(o, floor_);
        ComputePlanarTextureCoords(o);
        ComputePathTextureCoords(o);
        return o;
    }

    // The generator run as the rebuild runs it for the object.
    void Generate(DesignObject* o)
    {
        gCurrentObject3D = gCurrentPart3D = o;
        GenerateObjectSurfaces(o);
        gCurrentObject3D = gCurrentPart3D = nullptr;
    }

    static std::vector<int> PolygonCounts()
    {
        std::vector<int> counts;
        for (SurfaceGroup* g : SceneGroups()) counts.push_back(CountPolygons(g));
        return counts;
    }
    static int CountClass(int16_t drawClass)
    {
        int n = 0;
        for (SurfaceGroup* g : SceneGroups()) n += g->drawClass == drawClass;
        return n;
    }
};

TEST_F(GeneratorTest, GroupsAndPolygonsFollowTheContourRules)
{
    struct Case {
        const char* name;
        int16_t kind;
        uint8_t closed;
        int contours;
        const std::vector<PlanPoint>* outline;
        uint8_t faceFlag;
        bool curved;
        int panelGroups;      // groups of draw class other than caps
        int caps;
        int panelPolygons;    // polygons over the panel groups
    } cases[] = {
        { "one contour, face", 8, 1, 1, &kSquare, 1, false, 0, 1, 0 },
        { "one contour, no face", 8, 1, 1, &kSquare, 0, false, 0, 0, 0 },
        { "open, two contours", 9, 0, 2, &kSquare, 1, false, 3, 0, 3 },
        { "closed, two contours", 8, 1, 2, &kSquare, 1, false, 4, 2, 4 },
        { "closed, two contours, no face", 8, 1, 2, &kSquare, 0, false, 4, 0, 4 },
        { "closed, three contours", 8, 1, 3, &kSquare, 1, false, 8, 3, 8 },
        { "open, three contours", 9, 0, 3, &kSquare, 1, false, 6, 0, 6 },
        { "closed hexagon prism", 8, 1, 2, &kHexagon, 1, false, 6, 2, 6 },
        // The bent edge and its two neighbours (whose end points carry a
        // tangent) become three strips each.
        { "closed, a curved edge", 8, 1, 2, &kSquare, 1, true, 3 * 3 + 1, 2, 3 * 3 + 1 },
        { "edging: a cap on the last contour only", kKindEdging, 1, 3, &kSquare, 1, false, 8, 1,
          8 },
    };
    for (const Case& c : cases) {
        FreeScene3D();
        DesignObject* o = MakeContours(c.kind, c.closed, c.contours, *c.outline, c.faceFlag,
                                       c.curved);
        Generate(o);
        int caps = 0, panels = 0, panelPolygons = 0;
        for (SurfaceGroup* g : SceneGroups()) {
            if (g->drawClass == kDrawCap) {
                caps++;
                // A cap covers its contour: quads stay, larger ones are cut.
                const int n = (int)c.outline->size();
                if (!c.curved) {
                    EXPECT_EQ(CountPolygons(g), n <= 4 ? 1 : n - 2) << c.name;
                }
            } else {
                panels++;
                panelPolygons += CountPolygons(g);
                EXPECT_EQ(g->sourceKind, c.kind) << c.name;
            }
        }
        EXPECT_EQ(panels, c.panelGroups) << c.name;
        EXPECT_EQ(caps, c.caps) << c.name;
        EXPECT_EQ(panelPolygons, c.panelPolygons) << c.name;
        EXPECT_EQ(CountClass(kDrawCurvedStrip), c.curved ? 9 : 0) << c.name;
        EXPECT_EQ(o->surfacesStale, 0) << c.name;
    }
}

TEST_F(GeneratorTest, CapsAndPanelsLieOnTheirContours)
{
    DesignObject* prism = MakeContours(8, 1, 2, kSquare);
    Generate(prism);
    std::vector<SurfaceGroup*> groups = SceneGroups();
    ASSERT_EQ(groups.size(), 6u);
    // Panels between the two contours, in outline order: the first joins
    // points 0 and 1; the last closes the ring from point 3 back to 0.
    for (int p = 0; p < 4; p++) {
        const SurfacePolygon* q = groups[(size_t)p]->polygons;
        ASSERT_EQ(q->vertexCount, 4);
        const PlanPoint& start = kSquare[(size_t)p];
        const PlanPoint& end = kSquare[(size_t)(p + 1) % 4];
        // Corners: end bottom, end top, start top, start bottom.
        EXPECT_FLOAT_EQ(q->vertices[0].x, end.x) << p;
        EXPECT_FLOAT_EQ(q->vertices[0].z, end.z) << p;
        EXPECT_FLOAT_EQ(q->vertices[0].y, 0.0f) << p;
        EXPECT_FLOAT_EQ(q->vertices[1].y, -10.0f) << p;
        EXPECT_FLOAT_EQ(q->vertices[3].x, start.x) << p;
        EXPECT_FLOAT_EQ(q->vertices[3].z, start.z) << p;
    }
    // The top = 1 cap on the first contour, the top = 0 cap on the second;
    // their normals face opposite ways.
    const SurfaceGroup* first = groups[4];
    const SurfaceGroup* last = groups[5];
    EXPECT_EQ(first->drawClass, kDrawCap);
    EXPECT_EQ(last->drawClass, kDrawCap);
    EXPECT_FLOAT_EQ(first->polygons->vertices[0].y, 0.0f);
    EXPECT_FLOAT_EQ(last->polygons->vertices[0].y, -10.0f);
    EXPECT_LT(first->polygons->normal[1] * last->polygons->normal[1], 0.0f);
    EXPECT_NE(first->polygons->normal[1], 0.0f);
}

TEST_F(GeneratorTest, AHeightMeshCollectsItsRingInOneGroup)
{
    DesignObject* open = MakeContours(10, 0, 2, kSquare);
    open->subkind = 173;
    Generate(open);
    EXPECT_EQ(PolygonCounts(), (std::vector<int>{ 3 }));
    EXPECT_EQ(gScene3D->sourceKind, 173);

    // Closed: the ring's group joins the scene before the closing panel's
    // own group, then the two caps.
    FreeScene3D();
    testing_support::HeapUse before = testing_support::MeasureHeap();
    DesignObject* closed = MakeContours(10, 1, 2, kSquare);
    closed->subkind = 173;
    Generate(closed);
    EXPECT_EQ(PolygonCounts(), (std::vector<int>{ 3, 1, 1, 1 }));
    FreeScene3D();
    FreeDesignObject(closed);
    testing_support::HeapUse after = testing_support::MeasureHeap();
    EXPECT_TRUE(after == before) << before.blocks << " -> " << after.blocks;
}

TEST_F(GeneratorTest, DamagedCountsAreBoundedByTheChain)
{
    struct Case {
        int16_t contours;
        int32_t segmentCount;
    } cases[] = { { 0, 8 }, { -3, 8 }, { 2, 4000 }, { 2, -8 }, { 3, 8 }, { 9, 8 }, { 2, 1 } };
    for (const Case& c : cases) {
        FreeScene3D();
        DesignObject* o = MakeContours(8, 1, 2, kSquare);
        o->contourCount = c.contours;
        o->segmentCount = c.segmentCount;
        Generate(o);
        for (SurfaceGroup* g : SceneGroups())
            for (SurfacePolygon* p = g->polygons; p; p = p->next) EXPECT_GE(p->vertexCount, 3);
    }
    // A contour count below 1 counts as 1: one cap of the whole chain.
    FreeScene3D();
    DesignObject* o = MakeContours(8, 1, 1, kSquare);
    o->contourCount = 0;
    Generate(o);
    EXPECT_EQ(SceneGroups().size(), 1u);
}

TEST_F(GeneratorTest, NothingIsBuiltWhileTheViewIsHidden)
{
    DesignObject* o = MakeContours(8, 1, 2, kSquare);
    ShowSpaceview(false);
    gScene3DStale = 0;
    Generate(o);
    EXPECT_EQ(gScene3D, nullptr);
    EXPECT_EQ(gScene3DStale, 1);
    EXPECT_EQ(o->surfacesStale, 1);
    ShowSpaceview(true);
    Generate(o);
    EXPECT_EQ(gScene3DStale, 0);
    EXPECT_EQ(SceneGroups().size(), 6u);
}

// The group whose polygons' first vertex lies at the given height.
SurfaceGroup* GroupOfClass(int16_t drawClass)
{
    for (SurfaceGroup* g : SceneGroups())
        if (g->drawClass == drawClass) return g;
    return nullptr;
}

TEST_F(GeneratorTest, CapMaterialsLinkToTheFieldsTheyCameFrom)
{
    // Writing through each link of the first and second material sets
    // changes the design field it names.
    struct Case {
        const char* name;
        int16_t kind;
        int32_t DesignObject::*material;
        int repeatIndex;   // into percent
        uint16_t (DesignObject::*colour)[3];
    } cases[] = {
        { "footprint", 36, &DesignObject::material, 8, &DesignObject::penColor },
        { "floor", 13, &DesignObject::material2, 0, &DesignObject::color2 },
        { "floor underside", 47, &DesignObject::material3, 2, &DesignObject::color3 },
        { "cabinet", 136, &DesignObject::material2, 0, &DesignObject::color2 },
    };
    for (const Case& c : cases) {
        FreeScene3D();
        DesignObject* o = MakeContours(c.kind, 1, 1, kSquare);
        o->*c.material = 1450;
        o->percent[c.repeatIndex] = 80;
        Generate(o);
        SurfaceGroup* cap = GroupOfClass(kDrawCap);
        ASSERT_NE(cap, nullptr) << c.name;
        for (SurfaceMaterialSet* set : { &cap->firstSet, &cap->secondSet }) {
            EXPECT_EQ(set->material, 1450) << c.name;
            EXPECT_EQ(set->repeat[0], 80) << c.name;
            ASSERT_EQ(set->materialLink, &(o->*c.material)) << c.name;
            *set->materialLink = 1460;
            EXPECT_EQ(o->*c.material, 1460) << c.name;
            set->repeatLink[1] = 55;
            EXPECT_EQ(o->percent[c.repeatIndex + 1], 55) << c.name;
            set->colorLink[2] = 4321;
            EXPECT_EQ((o->*c.colour)[2], 4321) << c.name;
        }
    }

    // Other kinds: each set from a side of the first point, repeats linked
    // to the object's first and second pairs.
    FreeScene3D();
    DesignObject* shape = MakeContours(8, 1, 1, kSquare);
    ObjectSegment* first = shape->firstSegment;
    first->materialA = 20001;
    first->materialB = 852;
    first->percentA[0] = 70;
    first->percentB[1] = 60;
    Generate(shape);
    SurfaceGroup* cap = GroupOfClass(kDrawCap);
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->firstSet.material, 20001);
    EXPECT_EQ(cap->firstSet.repeat[0], 70);
    EXPECT_EQ(cap->secondSet.material, 852);
    EXPECT_EQ(cap->secondSet.repeat[1], 60);
    *cap->firstSet.materialLink = 5;
    *cap->secondSet.materialLink = 6;
    cap->firstSet.colorLink[0] = 111;
    cap->secondSet.colorLink[0] = 222;
    cap->firstSet.repeatLink[0] = 33;
    cap->secondSet.repeatLink[0] = 44;
    EXPECT_EQ(first->materialA, 5);
    EXPECT_EQ(first->materialB, 6);
    EXPECT_EQ((uint16_t)first->colorA[0], 111);
    EXPECT_EQ((uint16_t)first->colorB[0], 222);
    EXPECT_EQ(shape->percent[0], 33);
    EXPECT_EQ(shape->percent[2], 44);
    // Caps keep the object's colours: pen as A, fill as B.
    EXPECT_EQ(cap->colorA[0], shape->penColor[0]);
    EXPECT_EQ(cap->colorB[0], shape->fillColor[0]);
}

TEST_F(GeneratorTest, RoofAndRoofPieceCapsTakeTheRoofsAndPartsMaterials)
{
    DesignObject* roof = MakeContours(kKindRoof, 1, 1, kSquare);
    roof->material3 = 1260;
    DesignObject* piece = MakeContours(kKindRoofPlaneB, 1, 1, kSquare);
    gCurrentObject3D = roof;
    gCurrentPart3D = piece;
    GenerateObjectSurfaces(piece);
    SurfaceGroup* cap = GroupOfClass(kDrawCap);
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->firstSet.material, 1260);
    *cap->firstSet.materialLink = 1261;
    EXPECT_EQ(roof->material3, 1261);

    // The top caps of kind 59 come from the part's fourth material.
    FreeScene3D();
    DesignObject* part = MakeContours(kKindFloor, 1, 1, kSquare);
    part->material4 = 1301;
    part->percent[4] = 90;
    DesignObject* soffit = MakeContours(kKindInternal59, 1, 2, kSquare);
    gCurrentPart3D = part;
    GenerateObjectSurfaces(soffit);
    SurfaceGroup* top = GroupOfClass(kDrawCap);  // the first cap is a top = 1 cap
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->firstSet.material, 1301);
    EXPECT_EQ(top->secondSet.repeat[0], 90);
    top->secondSet.colorLink[1] = 999;
    EXPECT_EQ(part->color4[1], 999);
    gCurrentObject3D = gCurrentPart3D = nullptr;
}

TEST_F(GeneratorTest, PanelMaterialsComeFromTheSidesOfTheEdgesStart)
{
    DesignObject* o = MakeContours(8, 0, 2, kSquare);
    ObjectSegment* p1 = o->firstSegment->next;
    p1->materialA = 1300;
    p1->materialB = 1301;
    p1->percentA[0] = 75;
    Generate(o);
    std::vector<SurfaceGroup*> groups = SceneGroups();
    ASSERT_EQ(groups.size(), 3u);
    SurfaceGroup* panel = groups[1];  // the edge from point 1 to point 2
    EXPECT_EQ(panel->drawClass, kDrawPlain);
    EXPECT_EQ(panel->firstSet.material, 1300);
    EXPECT_EQ(panel->secondSet.material, 1301);
    EXPECT_EQ(panel->firstSet.repeat[0], 75);
    *panel->secondSet.materialLink = 7;
    panel->firstSet.repeatLink[1] = 12;
    panel->secondSet.colorLink[2] = 1000;
    EXPECT_EQ(p1->materialB, 7);
    EXPECT_EQ(p1->percentA[1], 12);
    EXPECT_EQ((uint16_t)p1->colorB[2], 1000);
    // Texture u runs along the contour, v from bottom (1) to top (0).
    const MeshVertex* v = panel->polygons->vertices;
    EXPECT_FLOAT_EQ(v[0].v, 1.0f);
    EXPECT_FLOAT_EQ(v[1].v, 0.0f);
    EXPECT_NEAR(v[0].u, ContourDistance(p1) / ContourLength(p1), 1e-5);
}

TEST_F(GeneratorTest, TheFramingPhaseShowsFramingTexturesOrSteelOrGrey)
{
    settings_->framingPhase = 1;
    DesignObject* floorSlab = MakeContours(kKindFloor, 1, 1, kSquare);
    floorSlab->planMask = kPlanFloor;
    floorSlab->material2 = 1450;
    floorSlab->percent[0] = 50;
    Generate(floorSlab);
    SurfaceGroup* cap = GroupOfClass(kDrawCap);
    ASSERT_NE(cap, nullptr);
    for (SurfaceMaterialSet* set : { &cap->firstSet, &cap->secondSet }) {
        EXPECT_EQ(set->material, 2203);
        EXPECT_EQ(set->repeat[0], 100);
        EXPECT_EQ(set->repeat[1], 100);
        EXPECT_EQ(set->materialLink, nullptr);
    }
    EXPECT_EQ(cap->colorA[0], 65535);
    EXPECT_EQ(cap->colorB[2], 65535);

    // On the foundation plan: grey.
    FreeScene3D();
    DesignObject* footing = MakeContours(36, 1, 1, kSquare);
    footing->planMask = kPlanFoundation;
    Generate(footing);
    cap = GroupOfClass(kDrawCap);
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->colorA[0], 49344);
    EXPECT_EQ(cap->colorB[1], 49344);

    // Side panels in wood, then in steel.
    FreeScene3D();
    DesignObject* prism = MakeContours(8, 0, 2, kSquare);
    prism->planMask = kPlanFloor;
    Generate(prism);
    ASSERT_NE(gScene3D, nullptr);
    EXPECT_EQ(gScene3D->secondSet.material, 2202);
    settings_->framingMaterial = 1;
    FreeScene3D();
    Generate(prism);
    ASSERT_NE(gScene3D, nullptr);
    EXPECT_EQ(gScene3D->secondSet.material, 0);
    EXPECT_EQ(gScene3D->colorA[0], 55512);
    EXPECT_EQ(gScene3D->colorA[1], 58596);
    EXPECT_EQ(gScene3D->colorA[2], 61680);
}

TEST_F(GeneratorTest, GlassAndTransparentObjectsTakeTheirAlpha)
{
    struct Case {
        const char* name;
        int16_t kind;
        int32_t subkind;
        int16_t alphaValue;
        int16_t alpha;
    } cases[] = {
        { "window glass", kKindPanelPiece, 17, 30, 100 },
        { "other glass", kKindPanelPiece, 0, 30, 30 },
        { "transparent library object", kKindLibraryObject3D, 158, 140, 140 },
        { "plain library object", kKindLibraryObject3D, 0, 140, 255 },
    };
    for (const Case& c : cases) {
        for (int contours : { 1, 2 }) {
            FreeScene3D();
            DesignObject* o = MakeContours(c.kind, 1, contours, kSquare);
            o->subkind = c.subkind;
            ObjectAlphaValue(o) = c.alphaValue;
            Generate(o);
            ASSERT_NE(gScene3D, nullptr) << c.name;
            for (SurfaceGroup* g : SceneGroups())
                EXPECT_EQ(g->alpha, c.alpha) << c.name << " " << contours;
        }
    }

    // A door or window piece of a wall attachment is as transparent as the
    // attachment.
    FreeScene3D();
    DesignObject* wall = MakeContours(kKindWall, 0, 1, kSquare);
    DesignObject* attachment = MakeColouredObject(kKindWallHungComponent, 0);
    Place(attachment, nullptr);
    AttachmentTransparency(attachment) = 55.7f;
    DesignObject* piece = MakeContours(kKindDoorWindowPieceFirst, 1, 2, kSquare, 0);
    gCurrentObject3D = wall;
    gCurrentPart3D = attachment;
    GenerateObjectSurfaces(piece);
    gCurrentObject3D = gCurrentPart3D = nullptr;
    // The closing panel takes only the glass rules.
    std::vector<SurfaceGroup*> groups = SceneGroups();
    ASSERT_EQ(groups.size(), 4u);
    for (size_t i = 0; i < 3; i++) EXPECT_EQ(groups[i]->alpha, 200) << i;
    EXPECT_EQ(groups[3]->alpha, 255);
}

TEST_F(GeneratorTest, PlantsBecomeBillboardsOfTheirSize)
{
    DesignObject* plant = MakeContours(kKindPlant, 1, 1, kSquare);
    plant->plantInfo = (PlantInfo*)calloc(1, sizeof(PlantInfo));
    plant->plantInfo->AnnualGrowthRate = 0.0f;
    plant->plantInfo->MaximumGrowthHeight = 100;
    Generate(plant);
    ASSERT_NE(gScene3D, nullptr);
    EXPECT_EQ(gScene3D->drawClass, kDrawPlantBillboard);
    // 12 units high without growth; 0.85 of that wide.
    EXPECT_FLOAT_EQ(gScene3D->billboardHeight, 12.0f);
    EXPECT_FLOAT_EQ(gScene3D->billboardHalfWidth, 0.85f * 12.0f / 2.0f);
    EXPECT_EQ(gScene3D->polygons->vertexCount, 4);  // kept as made

    FreeScene3D();
    plant->subkind = kSubkindPhotoPlant;
    Generate(plant);
    ASSERT_NE(gScene3D, nullptr);
    EXPECT_EQ(gScene3D->drawClass, kDrawPhotoPlantBillboard);
}

TEST_F(GeneratorTest, ChildrenAreGeneratedAfterTheirParent)
{
    DesignObject* parent = MakeContours(8, 1, 1, kSquare);
    DesignObject* child = MakeColouredObject(8, 1);
    LinkPoint(child, 0, 0, 0);
    LinkPoint(child, 10, 0, 0);
    LinkPoint(child, 10, 0, 10);
    Place(child, nullptr);
    LinkChild(parent, child, true);
    // A kind that makes nothing still leads to its children.
    DesignObject* door = MakeColouredObject(kKindDoor, 0);
    Place(door, nullptr);
    LinkChild(parent, door, true);
    DesignObject* grandchild = MakeContours(8, 1, 1, kSquare);
    UnlinkObject(grandchild);
    LinkChild(door, grandchild, true);
    Generate(parent);
    std::vector<SurfaceGroup*> groups = SceneGroups();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0]->polygons->vertexCount, 4);
    EXPECT_EQ(groups[1]->polygons->vertexCount, 3);
    EXPECT_EQ(groups[2]->polygons->vertexCount, 4);
    for (SurfaceGroup* g : groups) EXPECT_EQ(g->sourceObject, parent);
}

TEST_F(GeneratorTest, BuildPanelQuadRestartsTheClosingPanelsTexture)
{
    SurfaceGroup* g = NewSurfaceGroup();
    gCurrentGroup3D = g;
    const float p1[3] = { 0, 0, 0 }, p2[3] = { 0, -10, 0 }, p3[3] = { 30, -10, 0 },
                p4[3] = { 30, 0, 0 };
    BuildPanelQuad(p1, p2, p3, p4, 0.0f, 5.0f, nullptr, 20.0f, 99.0f, 0.0f, 0.0f);
    ASSERT_NE(g->polygons, nullptr);
    const MeshVertex* v = g->polygons->vertices;
    // A length of 0 counts as 1; the end restarts at the start plus |p4 p1|.
    EXPECT_FLOAT_EQ(v[0].u, 20.0f);
    EXPECT_FLOAT_EQ(v[2].u, 50.0f);
    EXPECT_EQ(std::vector<int>({ v[0].flag, v[1].flag, v[2].flag, v[3].flag }),
              std::vector<int>({ 1, 2, 3, 4 }));
    gCurrentGroup3D = nullptr;
    // Without a current group the quad is dropped.
    BuildPanelQuad(p1, p2, p3, p4, 1.0f, 1.0f, nullptr, 0.0f, 0.0f, 1.0f, 1.0f);
    FreeSurfaceGroup(g);
}

}  // namespace
