// Scene records: groups and polygons, the scene list with its tail, stencil
// and child lists, and freeing without leaks.
#include "scene_fixture.h"
#include "support/gl_context.h"
#include "support/heap_use.h"

#include <GL/gl.h>

using namespace scene_testing;
using testing_support::GlContext;
using testing_support::HeapUse;
using testing_support::MeasureHeap;

namespace {

// Adds one helper to SceneFixture, whose SetUp and TearDown both free the scene and clear the
// current-object globals. A group that a test attaches can therefore be left to the fixture, while
// a group that never reached the scene has to be freed by the test itself.
class SceneRecordsTest : public SceneFixture {
protected:
    // A filled group of one quad, attached to the scene as made by `source`.
    SurfaceGroup* AttachQuad(DesignObject* source, float y = 0.0f)
    {
        // Both globals are set before the group is made and cleared only after it is attached, so
        // the group's source and part are recorded from the same object.
        gCurrentObject3D = source;
        gCurrentPart3D = source;
        SurfaceGroup* g = NewSurfaceGroup();
        // The quad lies flat at height y. For this winding OutlineNormal gives (0, -200, 0): only
        // the edge from (10, y, 0) to (10, y, 10) contributes, with (0 - 10) * (10 + 10).
        EXPECT_NE(AddOutline(g, { { 0, y, 0 }, { 10, y, 0 }, { 10, y, 10 }, { 0, y, 10 } }),
                  nullptr);
        EXPECT_EQ(AttachSurfaceGroup(g, source), 1);
        gCurrentObject3D = gCurrentPart3D = nullptr;
        return g;
    }
};

TEST_F(SceneRecordsTest, NewGroupStartsWithItsDefaults)
{
    SurfaceGroup* g = NewSurfaceGroup();
    ASSERT_NE(g, nullptr);
    for (SurfaceMaterialSet* set : { &g->firstSet, &g->secondSet }) {
        EXPECT_EQ(set->repeat[0], 100);
        EXPECT_EQ(set->repeat[1], 100);
        EXPECT_EQ(set->scale[0], 1.0f);
        EXPECT_EQ(set->scale[1], 1.0f);
        EXPECT_EQ(set->material, 0);
        EXPECT_EQ(set->materialLink, nullptr);
    }
    EXPECT_EQ(g->billboardHalfWidth, 1.0f);
    EXPECT_EQ(g->billboardHeight, 1.0f);
    EXPECT_EQ(g->alpha, 255);
    EXPECT_EQ(g->drawClass, 0);
    // The group was never attached, so FreeScene3D would not reach it.
    FreeSurfaceGroup(g);
}

TEST_F(SceneRecordsTest, NormalsReachingOneAreScaledToNinetyNineHundredths)
{
    // The largest component by size decides. In the third case it is 3, so each component is
    // multiplied by 0.99 / 3 = 0.33, turning 1.5 into 0.495 and keeping the signs. The second case
    // stays below 1 and passes unchanged, although it is not of unit length. The last one shows
    // that exactly 1 is already scaled.
    struct Case {
        float in[3];
        float out[3];
    } cases[] = {
        { { 0, 0, 2 }, { 0, 0, 0.99f } },
        { { 0.5f, -0.25f, 0 }, { 0.5f, -0.25f, 0 } },
        { { -3, 1.5f, 3 }, { -0.99f, 0.495f, 0.99f } },
        { { 1, 0, 0 }, { 0.99f, 0, 0 } },
    };
    for (const Case& c : cases) {
        // The vertices are all zero, so the expected normal can come only from the arguments. The
        // polygon keeps this same array and the test frees only the polygon.
        MeshVertex* v = (MeshVertex*)calloc(3, sizeof(MeshVertex));
        SurfacePolygon* p = NewSurfacePolygon(v, 3, c.in[0], c.in[1], c.in[2]);
        ASSERT_NE(p, nullptr);
        for (int i = 0; i < 3; i++) EXPECT_NEAR(p->normal[i], c.out[i], 1e-6) << i;
        EXPECT_EQ(p->vertices, v);
        FreeSurfacePolygon(p);
    }
    EXPECT_EQ(NewSurfacePolygon(nullptr, 3, 0, 0, 1), nullptr);
}

TEST_F(SceneRecordsTest, AFailedAddLeavesTheArrayToTheCaller)
{
    HeapUse before = MeasureHeap();
    MeshVertex* v = (MeshVertex*)calloc(4, sizeof(MeshVertex));
    // Without a group the add fails and must not free the array. AddOutline in the fixture relies
    // on this when it frees the vertices after a null result.
    EXPECT_EQ(AddSurfacePolygon(v, 4, 0, 0, 1, nullptr), nullptr);
    v[3].x = 5.0f;  // still the caller's
    free(v);
    EXPECT_TRUE(MeasureHeap() == before);

    SurfaceGroup* g = NewSurfaceGroup();
    SurfacePolygon* first = AddOutline(g, { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 0, 1 } });
    SurfacePolygon* second = AddOutline(g, { { 0, 0, 0 }, { 2, 0, 0 }, { 2, 0, 2 } });
    // Polygons are appended, so the first one added stays the head.
    EXPECT_EQ(g->polygons, first);
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(second->prev, first);
    FreeSurfaceGroup(g);
}

TEST_F(SceneRecordsTest, GroupsJoinTheSceneInAttachmentOrderAndLeaveByTheirObject)
{
    // The groups of the two objects alternate, so removing b has to unlink one group from the
    // middle of the list and another from its tail.
    DesignObject* a = MakeSquareObject(kKindFloor);
    DesignObject* b = MakeSquareObject(kKindFloor);
    SurfaceGroup* a1 = AttachQuad(a);
    SurfaceGroup* b1 = AttachQuad(b);
    SurfaceGroup* a2 = AttachQuad(a);
    SurfaceGroup* b2 = AttachQuad(b);
    EXPECT_EQ(SceneGroups(), (std::vector<SurfaceGroup*>{ a1, b1, a2, b2 }));
    EXPECT_EQ(a1->sourceObject, a);
    EXPECT_EQ(a1->owningObject, a);
    EXPECT_EQ(a1->partObject, a);
    EXPECT_EQ(a1->partKind, kKindFloor);
    // Four groups have been attached by now, so this is a flag and not a count.
    EXPECT_EQ(gSceneChanged, 1);

    // Removing the tail's object and appending again keeps the order and
    // the back links right.
    FreeObjectSurfaces(b);
    EXPECT_EQ(SceneGroups(), (std::vector<SurfaceGroup*>{ a1, a2 }));
    SurfaceGroup* b3 = AttachQuad(b);
    EXPECT_EQ(SceneGroups(), (std::vector<SurfaceGroup*>{ a1, a2, b3 }));
    EXPECT_TRUE(SceneLinksConsistent());

    FreeObjectSurfaces(a);
    FreeObjectSurfaces(b);
    EXPECT_EQ(gScene3D, nullptr);
    // The list was emptied by removing its objects, so the next group must become the head instead
    // of being linked behind a freed tail.
    SurfaceGroup* a3 = AttachQuad(a);
    EXPECT_EQ(SceneGroups(), (std::vector<SurfaceGroup*>{ a3 }));

    // A list emptied and replaced by other code is followed from its head.
    FreeSurfaceGroup(gScene3D);
    // Freeing the group directly does not go through the scene list, so the test clears the head
    // itself. The next attachment has to find the end from the new head, giving outside, then a4.
    gScene3D = nullptr;
    SurfaceGroup* outside = NewSurfaceGroup();
    gScene3D = outside;
    SurfaceGroup* a4 = AttachQuad(a);
    EXPECT_EQ(SceneGroups(), (std::vector<SurfaceGroup*>{ outside, a4 }));
    EXPECT_TRUE(SceneLinksConsistent());
}

TEST_F(SceneRecordsTest, AttachingPlacesAndTessellatesExceptBillboardsPicturesAndRoofs)
{
    DesignObject* floor = MakeSquareObject(kKindFloor);
    floor->elevation = 10.0f;  // 20 page units
    DesignObject* roof = MakeSquareObject(kKindRoof);
    const std::vector<Point3> pentagon = { { 0, 0, 0 }, { 10, 0, 0 }, { 12, 0, 8 },
                                           { 5, 0, 14 }, { -2, 0, 8 } };
    struct Case {
        DesignObject* owner;
        int16_t drawClass;
        bool tessellated;
    } cases[] = {
        { floor, kDrawPlain, true },
        { floor, kDrawCap, true },
        { floor, kDrawPlantBillboard, false },
        { floor, kDrawPhotoPlantBillboard, false },
        { floor, kDrawPicture, false },
        { roof, kDrawPlain, false },
    };
    for (const Case& c : cases) {
        // The current object is the floor even in the roof case, so the owner check below shows
        // that owningObject follows the argument of AttachSurfaceGroup and not the globals.
        gCurrentObject3D = gCurrentPart3D = floor;
        SurfaceGroup* g = NewSurfaceGroup();
        g->drawClass = c.drawClass;
        AddOutline(g, pentagon);
        ASSERT_EQ(AttachSurfaceGroup(g, c.owner), 1);
        if (c.tessellated) {
            // A pentagon splits into 5 - 2 = 3 triangles. The classes left whole keep one polygon
            // with all five vertices.
            EXPECT_EQ(CountPolygons(g), 3) << c.drawClass;
            EXPECT_EQ(g->polygons->vertexCount, 3);
        } else {
            EXPECT_EQ(CountPolygons(g), 1) << c.drawClass;
            EXPECT_EQ(g->polygons->vertexCount, 5);
        }
        EXPECT_EQ(g->owningObject, c.owner);
        // Raised by the floor's elevation in page units.
        EXPECT_FLOAT_EQ(g->polygons->vertices[0].y, -20.0f);
    }
    gCurrentObject3D = gCurrentPart3D = nullptr;
}

TEST_F(SceneRecordsTest, AttachingNeedsAGroupAnOwnerAndADesign)
{
    DesignObject* floor = MakeSquareObject(kKindFloor);
    SurfaceGroup* g = NewSurfaceGroup();
    EXPECT_EQ(AttachSurfaceGroup(nullptr, floor), 0);
    EXPECT_EQ(AttachSurfaceGroup(g, nullptr), 0);
    DesignDocument* design = gCurrentDesign;
    gCurrentDesign = nullptr;
    // EXPECT does not leave the test on failure, so the saved design is put back in either case.
    EXPECT_EQ(AttachSurfaceGroup(g, floor), 0);
    gCurrentDesign = design;
    EXPECT_EQ(gScene3D, nullptr);
    EXPECT_EQ(AddSurfaceGroupStencil(g, nullptr), 0);
    EXPECT_EQ(AddSurfaceGroupChild(g, nullptr), 0);
    // Each refused call left the group with the caller, so it is freed once here.
    FreeSurfaceGroup(g);
}

TEST_F(SceneRecordsTest, StencilAndChildListsAreOwnedAndFreedWithTheScene)
{
    DesignObject* wall = MakeSquareObject(kKindWall);
    DesignObject* door = MakeSquareObject(kKindDoor);
    // Measured after the wall and door exist, so the comparison at the end covers only the groups,
    // their polygons and the ground masks.
    HeapUse before = MeasureHeap();
    gCurrentObject3D = wall;
    gCurrentPart3D = door;
    // Each face carries two stencils and two children, which makes 3 + 6 + 6 = 15 groups. Only the
    // three faces are attached to the scene; the rest must be freed through their face.
    for (int n = 0; n < 3; n++) {
        SurfaceGroup* face = NewSurfaceGroup();
        AddOutline(face, { { 0, 0, 0 }, { 10, 0, 0 }, { 10, -10, 0 }, { 0, -10, 0 } });
        for (int k = 0; k < 2; k++) {
            SurfaceGroup* hole = NewSurfaceGroup();
            AddOutline(hole, { { 2, -2, 0 }, { 4, -2, 0 }, { 4, -4, 0 }, { 2, -4, 0 } });
            hole->elevation = 5.0f;
            ASSERT_EQ(AddSurfaceGroupStencil(hole, face), 1);
            SurfaceGroup* trim = NewSurfaceGroup();
            AddOutline(trim, { { 1, -1, 0 }, { 5, -1, 0 }, { 5, -5, 0 }, { 1, -5, 0 },
                               { 0, -3, 0 } });
            ASSERT_EQ(AddSurfaceGroupChild(trim, face), 1);
        }
        ASSERT_EQ(AttachSurfaceGroup(face, wall), 1);
    }
    SurfaceGroup* face = gScene3D;
    ASSERT_NE(face->stencilList, nullptr);
    ASSERT_NE(face->stencilList->next, nullptr);
    EXPECT_EQ(face->stencilList->next->prev, face->stencilList);
    // A wall part is placed by the group's elevation: 5 inches, 10 units.
    EXPECT_FLOAT_EQ(face->stencilList->polygons->vertices[0].y, -2.0f - 10.0f);
    SurfaceGroup* trim = face->childList;
    ASSERT_NE(trim, nullptr);
    // The trim was only added to the face, yet it carries the wall as owner and source and the
    // door as part.
    EXPECT_EQ(trim->owningObject, wall);
    EXPECT_EQ(trim->sourceObject, wall);
    EXPECT_EQ(trim->partObject, door);
    EXPECT_EQ(trim->partKind, kKindDoor);

    // Ground masks go with a non-empty scene.
    gGroundMasks = NewSurfaceGroup();
    AddOutline(gGroundMasks, { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 0, 1 } });
    FreeScene3D();
    EXPECT_EQ(gScene3D, nullptr);
    EXPECT_EQ(gGroundMasks, nullptr);
    gCurrentObject3D = gCurrentPart3D = nullptr;
    HeapUse after = MeasureHeap();
    EXPECT_TRUE(after == before) << before.blocks << " -> " << after.blocks;
}

TEST_F(SceneRecordsTest, FreeingAnEmptySceneLeavesTheGroundMasks)
{
    SurfaceGroup* mask = NewSurfaceGroup();
    gGroundMasks = mask;
    FreeScene3D();
    EXPECT_EQ(gGroundMasks, mask);
    FreeSurfaceGroup(mask);
    // Cleared because the mask was freed by hand and the global would otherwise keep pointing to
    // it.
    gGroundMasks = nullptr;
}

TEST_F(SceneRecordsTest, EveryRemovalDropsTheCachedSceneList)
{
    // Display list calls need a current OpenGL context, so it is created first and lives until the
    // test ends.
    GlContext gl;
    ASSERT_NE(gl.rc, nullptr);
    DesignObject* floor = MakeSquareObject(kKindFloor);
    DesignObject* other = MakeSquareObject(kKindFloor);
    AttachQuad(floor);

    auto compile = [] {
        gSceneList = glGenLists(1);
        glNewList(gSceneList, GL_COMPILE);
        glEndList();
        return gSceneList;
    };
    // An object that made no group: only the list goes.
    GLuint list = compile();
    ASSERT_TRUE(glIsList(list));
    FreeObjectSurfaces(other);
    EXPECT_EQ(gSceneList, 0u);
    EXPECT_FALSE(glIsList(list));
    EXPECT_EQ(SceneGroups().size(), 1u);

    // A fresh list is needed since the first is gone. This time the scene still holds the floor's
    // group.
    list = compile();
    FreeScene3D();
    EXPECT_EQ(gSceneList, 0u);
    EXPECT_FALSE(glIsList(list));
}

}  // namespace
