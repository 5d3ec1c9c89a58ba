// The VRML export: the header, one Shape per polygon of the scene's groups
// in their colours and order, and what a real VRML reader (tovrmlx3d)
// makes of the file.
#include "outside_file_fixtures.h"
#include "support/gui.h"
#include "support/linux_tools.h"

#include "scene/scene.h"
#include "view3d/view3d.h"

#include <memory>
#include <string>
#include <vector>

using namespace outside_file_fixtures;

namespace {

std::string Text(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int Occurrences(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

// Groups and polygons made by the test and owned by it.
struct SceneBuilder {
    // Held by pointer so that a group keeps its address while the list grows; the raw pointers
    // handed out live only as long as the builder.
    std::vector<std::unique_ptr<SurfaceGroup>> groups;
    std::vector<std::unique_ptr<SurfacePolygon>> polygons;
    // Growing the outer vector moves the inner ones without moving their elements, so the
    // polygons' vertex pointers hold. An inner vector must not be resized once a polygon points
    // into it.
    std::vector<std::vector<MeshVertex>> vertices;

    // Links and colours not set here stay null or zero. The second red is one above the first, and
    // 65535 wraps to 0. Polygons are put at the head of the list, which does not show because all
    // have the same three points.
    SurfaceGroup* Group(int16_t drawClass, uint16_t red, int polygonCount = 1)
    {
        groups.emplace_back(new SurfaceGroup{});
        SurfaceGroup* g = groups.back().get();
        g->drawClass = drawClass;
        g->colorA[0] = red;
        g->colorB[0] = (uint16_t)(red + 1);
        for (int i = 0; i < polygonCount; i++) {
            vertices.push_back({ { 1, 2, 3, 0, 0, 0 }, { 4, 5, 6, 0, 0, 0 }, { 7, 8, 9, 0, 0, 0 } });
            polygons.emplace_back(new SurfacePolygon{});
            SurfacePolygon* p = polygons.back().get();
            p->vertices = vertices.back().data();
            p->vertexCount = 3;
            p->next = g->polygons;
            g->polygons = p;
        }
        return g;
    }

    // Links the groups in the order given and returns the head, or null for an empty list. The
    // last group's link is left as it was.
    static SurfaceGroup* Chain(std::initializer_list<SurfaceGroup*> list)
    {
        SurfaceGroup* previous = nullptr;
        for (SurfaceGroup* g : list) {
            if (previous) previous->next = g;
            previous = g;
        }
        return list.size() ? *list.begin() : nullptr;
    }
};

class VrmlExportTest : public OutsideFileTest {
protected:
    void SetUp() override
    {
        OutsideFileTest::SetUp();
        savedEyeHeight = gEyeHeight;
        gEyeHeight = 66.4f;
        // Neither value is whole, so the header shows the rounding: 66.4 becomes 66 and 239.6
        // becomes 240.
        design->settings->lotRect[2] = 239.6f;
        // Only created here; Export puts it into the global, so a test that calls the exporter
        // directly runs without a view window.
        spaceview = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                                    nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(spaceview, nullptr);
    }

    void TearDown() override
    {
        // The globals are cleared before the window goes, so neither outlives what it points to.
        gScene3D = nullptr;
        gSpaceviewWindow = nullptr;
        DestroyWindow(spaceview);
        gEyeHeight = savedEyeHeight;
        OutsideFileTest::TearDown();
    }

    std::string Export(SurfaceGroup* scene, const char* name = "scene.wrl")
    {
        gScene3D = scene;
        gSpaceviewWindow = spaceview;
        const std::string path = dir.file(name);
        // EXPECT, since ASSERT can't be used in a function that returns a value.
        EXPECT_EQ(ExportVrmlFile(path.c_str()), 1);
        // The scene belongs to the caller's builder, which is gone before TearDown runs.
        gScene3D = nullptr;
        return Text(testing_support::ReadFileBytes(path));
    }

    float savedEyeHeight = 0.0f;
    HWND spaceview = nullptr;
};

const char kHeader[] = "#VRML V2.0 utf8\nViewpoint {position 0 66 240}\n";

TEST_F(VrmlExportTest, AShapeIsWrittenAsItsIndexedFaceSet)
{
    SceneBuilder b;
    SurfaceGroup* g = b.Group(kDrawPlain, 0);
    // Scaled by 65535: 32768 gives 0.50. In the expected text the second coordinate of each point
    // changes sign, 2 becoming -2.00.
    uint16_t colour[3] = { 65535, 32768, 0 };
    g->secondSet.colorLink = colour;
    EXPECT_EQ(Export(g), std::string(kHeader)
                             + "Shape {\nappearance Appearance {\nmaterial Material {\n"
                               "ambientIntensity .35\ndiffuseColor 1.00 0.50 0.00\n}\n}\n"
                               "geometry IndexedFaceSet {\ncoord Coordinate {\n"
                               "point [1.00 -2.00 3.00,\n4.00 -5.00 6.00,\n7.00 -8.00 9.00]\n}\n"
                               "coordIndex [0 1 2 ]\nconvex FALSE\nsolid FALSE\n}\n}\n");
}

TEST_F(VrmlExportTest, ColoursComeFromTheRecordsOrTheGroupAndSublistsFrameTheirGroup)
{
    SceneBuilder b;
    uint16_t first[3] = { 6553, 0, 0 }, second[3] = { 13107, 0, 0 };
    // With both records present the first wins: 6553 / 65535 prints as 0.10. The next cap has only
    // the second, 0.20.
    SurfaceGroup* capWithRecord = b.Group(kDrawCap, 0);
    capWithRecord->firstSet.colorLink = first;
    capWithRecord->secondSet.colorLink = second;
    SurfaceGroup* capWithSecond = b.Group(kDrawCap, 0);
    capWithSecond->secondSet.colorLink = second;
    SurfaceGroup* plainCap = b.Group(kDrawCap, 19660);          // colorB 19661: 0.30
    SurfaceGroup* plain = b.Group(kDrawWallFace, 26214);        // 0.40
    plain->firstSet.colorLink = first;                          // not a cap: not taken
    SurfaceGroup* stencil = b.Group(kDrawPlain, 32768);         // 0.50
    SurfaceGroup* child = b.Group(kDrawPlain, 45875);           // 0.70
    plain->stencilList = stencil;
    plain->childList = child;
    // Plants, pictures and groups without polygons write no Shape, so none of these three may add
    // a red to the list.
    SurfaceGroup* plant = b.Group(kDrawPlantBillboard, 65535);
    SurfaceGroup* picture = b.Group(kDrawPicture, 65535);
    SurfaceGroup* empty = b.Group(kDrawPlain, 65535, 0);
    const std::string text = Export(SceneBuilder::Chain(
        { capWithRecord, capWithSecond, plant, plainCap, picture, plain, empty }));
    std::vector<std::string> reds;
    for (size_t at = text.find("diffuseColor "); at != std::string::npos;
         at = text.find("diffuseColor ", at + 1))
        reds.push_back(text.substr(at + 13, 4));
    // The stencil's 0.50 comes before its group's 0.40, and the child's 0.70 after it.
    EXPECT_EQ(reds, (std::vector<std::string>{ "0.10", "0.20", "0.30", "0.50", "0.40", "0.70" }));
}

TEST_F(VrmlExportTest, WithoutTheViewWindowOnlyTheHeaderAndFailuresAreTold)
{
    const std::string path = dir.file("header.wrl");
    ASSERT_EQ(ExportVrmlFile(path.c_str()), 1);
    EXPECT_EQ(Text(testing_support::ReadFileBytes(path)), kHeader);

    std::vector<testing_support::ShownBox> boxes;
    {
        testing_support::BoxAnswerer answerer(IDOK, "File Save Error");
        // The folder does not exist, so the file can't be created.
        EXPECT_EQ(ExportVrmlFile(dir.file("missing\\scene.wrl").c_str()), 0);
        boxes = answerer.Boxes();
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.compare(0, 47, "An error was encountered while attempting to sa"), 0);
    EXPECT_EQ(ExportVrmlFile(nullptr), 0);
}

TEST_F(VrmlExportTest, Tovrmlx3dReadsEveryShapeWithoutAComplaint)
{
    SceneBuilder b;
    SurfaceGroup* wall = b.Group(kDrawWallFace, 30000, 3);
    SurfaceGroup* cap = b.Group(kDrawCap, 60000, 2);
    wall->childList = b.Group(kDrawPlain, 100);
    const std::string text = Export(SceneBuilder::Chain({ wall, cap }), "walls.wrl");
    // One Shape per polygon: 3 for the wall, 1 for its child and 2 for the cap.
    EXPECT_EQ(Occurrences(text, "Shape {"), 6);
    const std::string path = testing_support::LinuxPath(dir.file("walls.wrl"));
    // The order of the redirections matters: errors go to the captured output first, then the
    // normal output is dropped. The path is passed as $0, so the shell does not split it at
    // spaces.
    testing_support::LinuxRun complaints = testing_support::RunLinuxProgram(
        { "sh", "-c", "tovrmlx3d \"$0\" --encoding=xml 2>&1 >/dev/null", path });
    EXPECT_EQ(complaints.exitCode, 0);
    EXPECT_EQ(complaints.output, "");
    // The pipe's exit code is that of grep, so the reader's own is checked in the run above.
    testing_support::LinuxRun shapes = testing_support::RunLinuxProgram(
        { "sh", "-c", "tovrmlx3d \"$0\" --encoding=xml 2>/dev/null | grep -c '<Shape'", path });
    // The line end is compared too, so that 60 or more would not pass as 6.
    EXPECT_EQ(shapes.output.substr(0, 2), "6\n");
}

}  // namespace
