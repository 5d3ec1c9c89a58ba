// Custom component doors and windows and trim attachments, loaded from
// component and trim files written here with the design stream's own
// writers, chosen in a library preview pane of entry windows.
#include "openings/opening_fixture.h"
#include "files/files.h"
#include "panes/panes.h"
#include "scene/scene.h"
#include "support/component_library.h"
#include "support/gui.h"
#include "support/heap_use.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

// A design with a plan window, a library pane of entry windows each keeping
// a LibraryEntry in window long 0, and a folder for the files.
class CustomTest : public OpeningFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpeningFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(MakePlanWindow());
        wall_ = MakeWall(6.0f, 0.5f, -100, 0, 200, 0);
        library_.reset(new StandInLibraryPane);
        ASSERT_NE(library_->pane(), nullptr);
        savedDirectory_ = gAppDirectory;
        gAppDirectory = (char*)dir_.path().c_str();
    }

    void TearDown() override
    {
        gAppDirectory = savedDirectory_;
        library_.reset();
        OpeningFixture::TearDown();
    }

    // An entry window at position n naming the file.
    void AddEntry(int32_t position, const std::string& mainPath)
    {
        ASSERT_TRUE(library_->AddEntry(position, mainPath));
    }

    // A component or trim file of the objects, written by the design
    // stream; the objects are freed.
    void WriteComponent(const std::string& path, const std::vector<DesignObject*>& objects)
    {
        ASSERT_TRUE(WriteComponentFile(path, objects));
    }

    // An object of the kind in the elevation plane (x, y; y negative up).
    DesignObject* Shape(int16_t kind, uint8_t closed,
                        const std::vector<std::pair<float, float>>& points)
    {
        DesignObject* o = MakeBlackObject(kind, closed);
        for (auto [x, y] : points) LinkPoint(o, x, y, 0);
        return o;
    }

    // The door's component: an outline 18 wide and 40 high, a frame profile
    // of line width 1 along its left side, and three panes whose depths are
    // 0, 5 and 10, the last of glass.
    std::vector<DesignObject*> DoorComponent(bool withOutline = true)
    {
        std::vector<DesignObject*> objects;
        if (withOutline)
            objects.push_back(Shape(61, 1, { { -9, 0 }, { 9, 0 }, { 9, -40 }, { -9, -40 } }));
        objects.push_back(Shape(19, 0, { { -9, 0 }, { -9, -40 } }));
        for (float depth : { 0.0f, 5.0f, 10.0f }) {
            DesignObject* pane = Shape(128, 1, { { -8, 0 }, { 8, 0 }, { 8, -38 }, { -8, -38 } });
            pane->dims[3] = depth;
            if (depth == 10.0f) pane->dims[2] = 4.0f;
            objects.push_back(pane);
        }
        return objects;
    }

    void WriteSidecar(const std::string& path, const char* key, const char* value)
    {
        WritePrivateProfileStringA("Description", key, value, path.c_str());
    }

    DesignObject* Door(int16_t style = kDoorCustom)
    {
        return MakeOpening(wall_, kKindDoor, style, { 0, 0, 0 }, { 36, 0, 0 }, 80.0f);
    }

    static std::set<float> Rounded(const std::vector<ExpectedPoint>& points, int axis)
    {
        std::set<float> values;
        for (const ExpectedPoint& p : points)
            values.insert(std::round((axis == 0 ? p.x : axis == 1 ? p.y : p.z) * 100.0f) / 100.0f);
        return values;
    }

    TempDir dir_;
    DesignObject* wall_ = nullptr;
    char* savedDirectory_ = nullptr;
    std::unique_ptr<StandInLibraryPane> library_;
};

TEST_F(CustomTest, LoadingFilesTheComponentsObjectsByKindAndNamesTheDoor)
{
    std::string first = dir_.file("first.tcd"), chosen = dir_.file("chosen.tcd");
    WriteComponent(first, { Shape(8, 1, { { 0, 0 }, { 1, 0 }, { 1, -1 } }) });
    std::vector<DesignObject*> objects = { Shape(61, 1, { { 0, 0 }, { 4, 0 }, { 4, -4 } }),
                                           Shape(19, 0, { { 0, 0 }, { 0, -4 } }),
                                           Shape(6, 0, { { 1, 0 }, { 1, -4 } }),
                                           Shape(128, 1, { { 0, 0 }, { 2, 0 }, { 2, -2 } }),
                                           Shape(158, 1, { { 0, 0 }, { 3, 0 }, { 3, -3 } }) };
    WriteComponent(chosen, objects);
    WriteSidecar(dir_.file("chosen.tti"), "AttachmentName", "Fancy Door");
    AddEntry(1, first);
    AddEntry(2, chosen);
    gLibraryMode = kLibraryModeCustomDoors;
    gSelectedDoorItem = 2;

    DesignObject* door = Door();
    door->name = _strdup("old name");
    DoorWindowType* record = RecordOf(door);
    record->extraParts[1] = MakeBlackObject(8, 1);   // emptied by every load
    LoadCustomDoorWindow(door);

    EXPECT_STREQ(door->name, "Fancy Door");
    EXPECT_EQ(ChainKinds(record->outlineParts), (std::vector<int>{ 61 }));
    EXPECT_EQ(ChainKinds(record->frameParts), (std::vector<int>{ 19, 6 }));
    EXPECT_EQ(ChainKinds(record->paneParts), (std::vector<int>{ 128, 158 }));
    for (DesignObject* e : record->extraParts) EXPECT_EQ(e, nullptr);
    for (DesignObject* list : { record->outlineParts, record->frameParts, record->paneParts })
        for (DesignObject* o = list; o; o = o->next) {
            EXPECT_EQ(o->owner, door);
            EXPECT_EQ(o->floor, door->floor);
        }
    EXPECT_TRUE(PointsMatch(record->paneParts, { { 0, 0, 0 }, { 2, 0, 0 }, { 2, -2, 0 } }));
    // The temporary layer is gone and nothing reached the working floor.
    EXPECT_EQ(gAttachDefLayer, nullptr);
    EXPECT_EQ(gLoadingAttachment, 0);
    EXPECT_EQ(ChainKinds(floor_->firstObject), (std::vector<int>{ kKindWall }));

    // With no item chosen the first one stands in; a sidecar without a name
    // leaves the door without one.
    gSelectedDoorItem = 0;
    LoadCustomDoorWindow(door);
    EXPECT_EQ(door->name, nullptr);
    EXPECT_EQ(gSelectedDoorItem, 1);
    EXPECT_EQ(ChainKinds(record->frameParts), (std::vector<int>{ 8 }));
    EXPECT_EQ(record->outlineParts, nullptr);
}

TEST_F(CustomTest, AComponentLoadedWhileThe3DViewIsShownLeavesNoSurfaces)
{
    // The component's objects pass through the temporary layer, where they
    // are rebuilt like any template object, and are freed with their
    // surfaces.
    std::string chosen = dir_.file("chosen.tcd");
    WriteComponent(chosen, DoorComponent());
    AddEntry(1, chosen);
    gLibraryMode = kLibraryModeCustomDoors;
    HWND savedSpaceview = gSpaceviewWindow;
    HWND spaceview = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "Spaceview", WS_POPUP | WS_VISIBLE,
                                     0, 0, 90, 90, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(spaceview, nullptr);
    gSpaceviewWindow = spaceview;
    FreeScene3D();
    DesignObject* door = Door();
    LoadCustomDoorWindow(door);
    EXPECT_NE(RecordOf(door)->paneParts, nullptr);
    EXPECT_EQ(gScene3D, nullptr);
    FreeScene3D();
    gSpaceviewWindow = savedSpaceview;
    DestroyWindow(spaceview);
}

TEST_F(CustomTest, AMissingComponentIsReportedAndLeavesTheListsEmpty)
{
    std::string chosen = dir_.file("chosen.tcd");
    WriteComponent(chosen, DoorComponent());
    AddEntry(1, chosen);
    gLibraryMode = kLibraryModeCustomDoors;
    DesignObject* door = Door();
    LoadCustomDoorWindow(door);
    ASSERT_NE(RecordOf(door)->frameParts, nullptr);

    gSelectedDoorItem = 5;
    {
        BoxAnswerer answerer(IDOK, gCaption);
        LoadCustomDoorWindow(door);
        std::vector<std::string> texts = answerer.Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], "Cannot find the custom door file.");
    }
    for (int i = 0; i < kDoorWindowPartLists; i++) EXPECT_EQ(*DoorWindowPartList(RecordOf(door), i), nullptr);
    EXPECT_EQ(gAttachDefLayer, nullptr);

    gLibraryMode = kLibraryModeCustomWindows;
    gSelectedWindowItem = 9;
    BoxAnswerer answerer(IDOK, gCaption);
    LoadCustomDoorWindow(door);
    ASSERT_EQ(answerer.Texts().size(), 1u);
    EXPECT_EQ(answerer.Texts()[0], "Cannot find the custom window file.");
}

// Loads the door's component into a new custom door and rebuilds it.
class CustomBuildTest : public CustomTest {
protected:
    DesignObject* LoadedDoor(bool withOutline = true)
    {
        std::string path = dir_.file(withOutline ? "door.tcd" : "bare.tcd");
        WriteComponent(path, DoorComponent(withOutline));
        if (library_->size() == 0) AddEntry(1, path);
        gLibraryMode = kLibraryModeCustomDoors;
        DesignObject* door = Door();
        LoadCustomDoorWindow(door);
        return door;
    }
};

TEST_F(CustomBuildTest, TheModelIsScaledToTheOpeningAndStoodInTheWall)
{
    DesignObject* door = LoadedDoor();
    float w = 0, h = 0;
    MeasureChildrenExtent(RecordOf(door), &w, &h);
    EXPECT_FLOAT_EQ(w, 18.0f);
    EXPECT_FLOAT_EQ(h, 40.0f);

    // 36 x 80 over 18 x 40: twice the component; the centre at x 18; the
    // bottom 1 up (the flooring); the wall cut 6 + 2.1 + 1 to either side.
    RebuildDoorWindowModel(door);
    std::vector<DesignObject*> chain = ChainObjects(ModelOf(door));
    ASSERT_EQ(ChainKinds(ModelOf(door)), (std::vector<int>{ 19, 128, 128, 158, 900, 900 }));

    // The frame: the profile's line width made it 1 thick around x -9, so
    // 2 thick around x 0 (= 2 * -9 + 18), 0.1 in front of the centre plane.
    std::vector<ExpectedPoint> frame = OutlinePoints(chain[0]);
    ASSERT_GE(frame.size(), 4u);
    EXPECT_EQ(Rounded(frame, 0), (std::set<float>{ -1.0f, 1.0f }));
    EXPECT_EQ(Rounded(frame, 1), (std::set<float>{ -81.0f, -1.0f }));
    EXPECT_EQ(Rounded(frame, 2), (std::set<float>{ 0.1f }));
    EXPECT_EQ(chain[0]->percent[0], kDoorTexturePair[0]);
    EXPECT_EQ(chain[0]->percent[9], kDoorTexturePair[1]);

    // The panes: 16 wide becomes 32 around x 18; depths spread over 0.9 to 1.
    const float depths[] = { 0.9f, 0.95f, 1.0f };
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(PointsMatch(chain[1 + i], { { 2, -1, 0 }, { 34, -1, 0 }, { 34, -77, 0 }, { 2, -77, 0 } }));
        EXPECT_NEAR(chain[1 + i]->dims[3], depths[i], 1e-5);
    }
    ExpectDoorSurfaces(chain[1], 0, 1);
    ObjectSegment* glass = chain[3]->firstSegment;
    EXPECT_EQ(glass->materialA, 0);
    EXPECT_EQ(glass->colorA[0], -1);
    EXPECT_EQ(glass->colorB[2], -1);
    EXPECT_EQ(glass->percentA[1], kDoorTexturePair[1]);

    // The cut, once on each face, in the component's own colours.
    for (int k = 0; k < 2; k++) {
        float z = k == 0 ? -9.1f : 9.1f;
        EXPECT_TRUE(PointsMatch(chain[4 + k], { { 0, -1, z }, { 36, -1, z }, { 36, -81, z }, { 0, -81, z } }));
        EXPECT_EQ(chain[4 + k]->contourCount, 1);
        EXPECT_EQ(chain[4 + k]->faceFlag, 1);
        EXPECT_EQ(chain[4 + k]->closed, 1);
        EXPECT_EQ(chain[4 + k]->fillColor[0], 0);
        EXPECT_EQ(chain[4 + k]->owner, door);
    }
}

TEST_F(CustomBuildTest, FramesAndPanesSwingAboutTheHingeWhileTheCutStays)
{
    DesignObject* door = LoadedDoor();
    RecordOf(door)->swingAngle = kPi / 2;
    RebuildDoorWindowModel(door);
    std::vector<DesignObject*> chain = ChainObjects(ModelOf(door));
    ASSERT_EQ(chain.size(), 6u);
    // Hinged at P2 (36, 0): a point (x, z) goes to (36 + z, 36 - x).
    std::vector<ExpectedPoint> frame = OutlinePoints(chain[0]);
    EXPECT_EQ(Rounded(frame, 0), (std::set<float>{ 36.1f }));
    EXPECT_EQ(Rounded(frame, 2), (std::set<float>{ 35.0f, 37.0f }));
    EXPECT_TRUE(PointsMatch(chain[1], { { 36, -1, 34 }, { 36, -1, 2 }, { 36, -77, 2 }, { 36, -77, 34 } }));
    EXPECT_TRUE(PointsMatch(chain[4], { { 0, -1, -9.1f }, { 36, -1, -9.1f }, { 36, -81, -9.1f }, { 0, -81, -9.1f } }));
    // swingFlags do not mirror a custom model.
    RecordOf(door)->swingAngle = 0;
    RecordOf(door)->swingFlags = 1;
    RebuildDoorWindowModel(door);
    EXPECT_TRUE(PointsMatch(ChainObjects(ModelOf(door))[1],
                            { { 2, -1, 0 }, { 34, -1, 0 }, { 34, -77, 0 }, { 2, -77, 0 } }));
}

TEST_F(CustomBuildTest, EqualPaneDepthsAndNoOutlineStillBuild)
{
    DesignObject* door = LoadedDoor(false);
    for (DesignObject* pane = RecordOf(door)->paneParts; pane; pane = pane->next) pane->dims[3] = 3.0f;
    RebuildDoorWindowModel(door);
    std::vector<DesignObject*> chain = ChainObjects(ModelOf(door));
    ASSERT_EQ(ChainKinds(ModelOf(door)), (std::vector<int>{ 19, 128, 128, 158 }));
    // Equal depths take the top of the range; without an outline the parts
    // keep their own size.
    for (int i = 1; i < 4; i++) EXPECT_FLOAT_EQ(chain[i]->dims[3], 1.0f);
    EXPECT_TRUE(PointsMatch(chain[1], { { 10, -1, 0 }, { 26, -1, 0 }, { 26, -39, 0 }, { 10, -39, 0 } }));
    for (DesignObject* o : chain)
        for (ObjectSegment* s = o->firstSegment; s; s = s->next)
            for (float v : s->point) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(CustomBuildTest, LoadRebuildReloadAndFreeLeaveTheHeapAsItWas)
{
    std::string path = dir_.file("door.tcd");
    WriteComponent(path, DoorComponent());
    AddEntry(1, path);
    gLibraryMode = kLibraryModeCustomDoors;
    // A first load fills the caches of the file reader.
    DesignObject* warm = Door();
    LoadCustomDoorWindow(warm);
    UnlinkObject(warm);
    FreeDesignObject(warm);

    HeapUse before = MeasureHeap();
    DesignObject* door = Door();
    LoadCustomDoorWindow(door);
    RebuildDoorWindowModel(door);
    HeapUse built = MeasureHeap();
    LoadCustomDoorWindow(door);
    RebuildDoorWindowModel(door);
    HeapUse rebuilt = MeasureHeap();
    UnlinkObject(door);
    FreeDesignObject(door);
    HeapUse freed = MeasureHeap();
    EXPECT_TRUE(rebuilt == built);
    EXPECT_TRUE(freed == before);
}

// ---- custom skylights and applying components to the selection -----------------

class SkylightTest : public CustomTest {
protected:
    // A roof plane on the floor with a skylight child whose record lies on
    // face 10; its points selected or not.
    DesignObject* RoofWithSkylight(DesignObject** skylight, bool selected)
    {
        DesignObject* roof = MakeBlackObject(kKindRoof, 1);
        for (auto [x, z] : { std::pair{ 0, 0 }, { 240, 0 }, { 240, 120 }, { 0, 120 } })
            LinkPoint(roof, (float)x, 0, (float)z);
        Place(roof, floor_);
        DesignObject* s = MakeBlackObject(kKindSkylight, 1);
        for (auto [x, z] : { std::pair{ 100, 40 }, { 140, 40 }, { 140, 80 }, { 100, 80 } })
            LinkPoint(s, (float)x, -20, (float)z);
        Place(s, nullptr);
        LinkChild(roof, s, true);
        s->floor = floor_;
        RoofOpeningType* record = (RoofOpeningType*)calloc(1, sizeof(RoofOpeningType));
        record->kind = kKindSkylight;
        record->style = kSkylightRectangular;
        record->angle = 90.0f;
        record->sideCode = 10;
        record->opening = s;
        s->kindData = record;
        UpdateObjectBounds(s);
        SetObjectSelected(s, selected ? 1 : 2, 0);
        *skylight = s;
        return roof;
    }
    // A skylight component drawn in elevation (x, y): an outline 30 by 20,
    // a frame, a glass pane, a panel, a kind-165 piece and a CAD line.
    std::vector<DesignObject*> SkylightComponent()
    {
        return { Shape(61, 1, { { -15, 0 }, { 15, 0 }, { 15, -20 }, { -15, -20 } }),
                 Shape(19, 0, { { -15, 0 }, { -15, -20 } }),
                 Shape(128, 1, { { -14, -1 }, { 14, -1 }, { 14, -19 } }),
                 Shape(158, 1, { { -5, -5 }, { 5, -5 }, { 5, -15 } }),
                 Shape(165, 0, { { 0, 0 }, { 0, -20 } }),
                 Shape(8, 0, { { 1, 1 }, { 2, 2 } }) };
    }
    static RoofOpeningType* Record(DesignObject* skylight)
    {
        return (RoofOpeningType*)skylight->kindData;
    }
};

// The component's objects are filed by kind into the five source lists,
// each laid into the plan (its height becomes its depth); other kinds are
// left out; the skylight is named from the sidecar. The window item is
// taken unless the pane shows custom doors.
TEST_F(SkylightTest, LoadingFilesTheSourcesLaidIntoThePlan)
{
    std::string door = dir_.file("door.tcd"), chosen = dir_.file("skylight.tcd");
    WriteComponent(door, DoorComponent());
    WriteComponent(chosen, SkylightComponent());
    WriteSidecar(dir_.file("skylight.tti"), "AttachmentName", "Bubble");
    AddEntry(1, door);
    AddEntry(2, chosen);
    gSelectedDoorItem = 1;
    gSelectedWindowItem = 2;
    gLibraryMode = 0;
    DesignObject* skylight = nullptr;
    RoofWithSkylight(&skylight, true);
    RoofOpeningType* record = Record(skylight);
    record->extraSources = MakeBlackObject(165, 0);   // emptied by every load
    LoadCustomSkylight(skylight);

    EXPECT_STREQ(skylight->name, "Bubble");
    EXPECT_EQ(ChainKinds(record->outlineSources), (std::vector<int>{ 61 }));
    EXPECT_EQ(ChainKinds(record->frameSources), (std::vector<int>{ 19 }));
    EXPECT_EQ(ChainKinds(record->glassSources), (std::vector<int>{ 128 }));
    EXPECT_EQ(ChainKinds(record->panelSources), (std::vector<int>{ 158 }));
    EXPECT_EQ(ChainKinds(record->extraSources), (std::vector<int>{ 165 }));
    EXPECT_TRUE(PointsMatch(record->outlineSources,
                            { { -15, 0, 0 }, { 15, 0, 0 }, { 15, 0, -20 }, { -15, 0, -20 } }));
    for (DesignObject* o = record->outlineSources; o; o = o->next) {
        EXPECT_EQ(o->owner, skylight);
        EXPECT_EQ(o->floor, skylight->floor);
    }
    EXPECT_EQ(gAttachDefLayer, nullptr);

    float width = 0, depth = 0, box[6];
    MeasureChildObjectsExtent(record, &width, &depth, box);
    EXPECT_FLOAT_EQ(width, 30.0f);
    EXPECT_FLOAT_EQ(depth, 20.0f);
    EXPECT_FLOAT_EQ(box[kWorldMinX], -15.0f);
    EXPECT_FLOAT_EQ(box[kWorldMinZ], -20.0f);
    EXPECT_FLOAT_EQ(box[kWorldMaxZ], 0.0f);

    // With the pane showing custom doors the door item is loaded: no
    // skylight kinds but its outline and frame; nothing to measure without
    // sources or a record.
    gLibraryMode = kLibraryModeCustomDoors;
    LoadCustomSkylight(skylight);
    EXPECT_EQ(skylight->name, nullptr);
    EXPECT_EQ(ChainKinds(record->outlineSources), (std::vector<int>{ 61 }));
    EXPECT_EQ(ChainKinds(record->glassSources), (std::vector<int>{ 128, 128, 128 }));
    EXPECT_EQ(record->panelSources, nullptr);
    EXPECT_EQ(record->extraSources, nullptr);
    MeasureChildObjectsExtent(nullptr, &width, &depth, box);
    EXPECT_EQ(width, 0.0f);
    FreeDetachedList(record->outlineSources);
    record->outlineSources = nullptr;
    MeasureChildObjectsExtent(record, &width, &depth, box);
    EXPECT_EQ(depth, 0.0f);
    EXPECT_EQ(box[kWorldMinX], 32000.0f);

    // No file for the item: told, and the lists stay empty.
    gLibraryMode = kLibraryModeCustomWindows;
    gSelectedWindowItem = 7;
    BoxAnswerer answerer(IDOK, gCaption);
    LoadCustomSkylight(skylight);
    ASSERT_EQ(answerer.Texts().size(), 1u);
    EXPECT_EQ(answerer.Texts()[0], "Cannot find the custom skylight file.");
    EXPECT_EQ(record->frameSources, nullptr);
    EXPECT_EQ(record->glassSources, nullptr);
}

// Applying a component: the selected doors of the working floor's walls
// (library mode 14) become custom doors of the chosen component, the others
// stay; a selected skylight becomes a custom skylight, and one whose placed
// outline pieces give a rectangle takes it as its points and boxes; one
// undo step names the change.
TEST_F(SkylightTest, ApplyingAComponentChangesOnlyTheSelection)
{
    CreateDirectoryA(dir_.file("PlugIns").c_str(), nullptr);
    CreateDirectoryA(dir_.file("PlugIns\\Sheetwright").c_str(), nullptr);
    CreateDirectoryA(dir_.file("PlugIns\\Sheetwright\\Data").c_str(), nullptr);
    std::string door = dir_.file("door.tcd"), skylightFile = dir_.file("skylight.tcd");
    WriteComponent(door, DoorComponent());
    WriteComponent(skylightFile, SkylightComponent());
    AddEntry(1, door);
    AddEntry(2, skylightFile);
    gSelectedWindowItem = 2;
    DesignObject* chosen = Door(kDoorHinged);
    DesignObject* other = MakeOpening(wall_, kKindDoor, kDoorHinged, { 100, 0, 0 }, { 136, 0, 0 }, 80);
    ApplySelectionAllLayers(design_->firstLayer, 2, 0);
    SetObjectSelected(chosen, 1, 0);
    DesignObject* skylight = nullptr;
    DesignObject* roof = RoofWithSkylight(&skylight, false);
    ClearUndoHistory();
    gLibraryMode = kLibraryModeCustomDoors;

    ApplyCustomComponentToSelection();
    EXPECT_EQ(RecordOf(chosen)->style, kDoorCustom);
    EXPECT_EQ(ChainKinds(RecordOf(chosen)->paneParts), (std::vector<int>{ 128, 128, 128 }));
    EXPECT_EQ(RecordOf(other)->style, kDoorHinged);
    EXPECT_EQ(RecordOf(other)->paneParts, nullptr);
    // The roof's skylights put the pane to custom windows; this one is not
    // selected and keeps its style.
    EXPECT_EQ(gLibraryMode, kLibraryModeCustomWindows);
    EXPECT_EQ(Record(skylight)->style, kSkylightRectangular);
    ASSERT_GE(gUndoHistory.current, 2);
    EXPECT_STREQ(gUndoHistory.labels[gUndoHistory.current - 1], "Custom Door Type");

    // The skylight selected: its sources come from the window item. The
    // component's 30 x 20 outline is placed at the middle of the skylight's
    // box (120, 60), scaled to the record's 60 x 40: that rectangle becomes
    // its points and boxes.
    SetObjectSelected(chosen, 2, 0);
    SetObjectSelected(skylight, 1, 0);
    Record(skylight)->width = 60.0f;
    Record(skylight)->length = 40.0f;
    gLibraryMode = kLibraryModeCustomWindows;
    const int32_t before = gUndoHistory.current;
    ApplyCustomComponentToSelection();
    RoofOpeningType* record = Record(skylight);
    EXPECT_EQ(record->style, kSkylightCustom);
    EXPECT_EQ(ChainKinds(record->frameSources), (std::vector<int>{ 19 }));
    EXPECT_TRUE(PointsMatch(skylight, { { 90, 0, 40 }, { 150, 0, 40 }, { 150, 0, 80 }, { 90, 0, 80 } }));
    EXPECT_EQ(skylight->segmentCount, 4);
    EXPECT_FLOAT_EQ(skylight->worldBox[kWorldMinX], 90.0f);
    EXPECT_FLOAT_EQ(skylight->worldBox[kWorldMaxZ], 80.0f);
    EXPECT_EQ(skylight->owner, roof);
    EXPECT_TRUE(IsAnySegmentSelected(skylight));
    EXPECT_EQ(RecordOf(chosen)->style, kDoorCustom);   // not selected: untouched
    EXPECT_EQ(gUndoHistory.current, before + 1);
    EXPECT_STREQ(gUndoHistory.labels[gUndoHistory.current - 1], "Custom Window Type");

    // Nothing selected: nothing changes and no step is stored.
    ApplySelectionAllLayers(design_->firstLayer, 2, 0);
    SetObjectSelected(skylight, 2, 0);
    ApplyCustomComponentToSelection();
    EXPECT_EQ(gUndoHistory.current, before + 1);
}

// ---- trims --------------------------------------------------------------------

class TrimTest : public CustomTest {
protected:
    // A trim file under the program folder's Components\Trim, with a
    // sidecar naming it when a name is given.
    std::string WriteTrim(const char* name, std::vector<DesignObject*> objects, const char* trimName)
    {
        std::string folder = dir_.path() + "\\Components";
        CreateDirectoryA(folder.c_str(), nullptr);
        folder += "\\Trim";
        CreateDirectoryA(folder.c_str(), nullptr);
        std::string path = folder + "\\" + name + ".tcd";
        WriteComponent(path, objects);
        if (trimName) WriteSidecar(folder + "\\" + name + ".tti", "TrimName", trimName);
        return std::string(name) + ".tcd";
    }
};

TEST_F(TrimTest, ATrimReplacesOneSideOfADoorAndNamesItself)
{
    AddEntry(1, WriteTrim("ogee", { Shape(8, 1, { { 0, 0 }, { 2, 0 }, { 2, -3 } }) }, "Ogee"));
    AddEntry(2, WriteTrim("plain", { Shape(9, 0, { { 0, 0 }, { 1, -1 } }) }, nullptr));
    AddEntry(3, WriteTrim("empty", {}, "Empty"));
    DesignObject* door = Door(kDoorHinged);
    DoorWindowType* record = RecordOf(door);

    gSelectedTrimItem = 1;
    LoadTrimAttachment(door, 1, nullptr);
    ASSERT_NE(record->trimAObject, nullptr);
    EXPECT_EQ(record->trimAPresent, 1);
    EXPECT_STREQ(record->trimAObject->name, "Ogee");
    EXPECT_EQ(record->trimAObject->floor, door->floor);
    EXPECT_TRUE(PointsMatch(record->trimAObject, { { 0, 0, 0 }, { 2, 0, 0 }, { 2, -3, 0 } }));
    // The profile's points were unpinned and made selectable before it was
    // copied; a copy starts unselected.
    for (ObjectSegment* s = record->trimAObject->firstSegment; s; s = s->next) {
        EXPECT_EQ(s->selected, 0);
        EXPECT_EQ(s->selectable, 1);
        EXPECT_EQ(s->pinned, 0);
    }
    DesignObject* sideA = record->trimAObject;

    // Side B: a sidecar without a name keeps the name from the file (none).
    gSelectedTrimItem = 2;
    LoadTrimAttachment(door, 0, nullptr);
    ASSERT_NE(record->trimBObject, nullptr);
    EXPECT_EQ(record->trimBPresent, 1);
    EXPECT_EQ(record->trimBObject->kind, 9);
    EXPECT_EQ(record->trimBObject->name, nullptr);
    EXPECT_EQ(record->trimAObject, sideA);

    // A file without objects leaves the old trim; so does no such item.
    gSelectedTrimItem = 3;
    LoadTrimAttachment(door, 0, nullptr);
    EXPECT_EQ(record->trimBObject->kind, 9);
    gSelectedTrimItem = 7;
    LoadTrimAttachment(door, 1, nullptr);
    EXPECT_EQ(record->trimAObject, sideA);
    EXPECT_EQ(gAttachDefLayer, nullptr);
}

TEST_F(TrimTest, AWallTakesItsTrimOnSideAOfItsSideRecord)
{
    AddEntry(1, WriteTrim("base", { Shape(8, 1, { { 0, 0 }, { 2, 0 }, { 2, -3 } }) }, "Base"));
    WallSideRecord* side = (WallSideRecord*)calloc(1, sizeof(WallSideRecord));
    ASSERT_NE(side, nullptr);
    side->objectA = MakeBlackObject(8, 1);
    side->referenceA = 5;
    side->referenceB = 6;
    LoadTrimAttachment(wall_, 1, side);
    EXPECT_EQ(side->referenceA, 0x10000);
    EXPECT_EQ(side->referenceB, 6);
    ASSERT_NE(side->objectA, nullptr);
    EXPECT_STREQ(side->objectA->name, "Base");
    FreeDesignObject(side->objectA);
    free(side);
}

TEST_F(TrimTest, LoadingTrimsAgainAndFreeingTheDoorLeaveTheHeapAsItWas)
{
    AddEntry(1, WriteTrim("ogee", { Shape(8, 1, { { 0, 0 }, { 2, 0 }, { 2, -3 } }) }, "Ogee"));
    DesignObject* warm = Door(kDoorHinged);
    LoadTrimAttachment(warm, 1, nullptr);
    UnlinkObject(warm);
    FreeDesignObject(warm);

    HeapUse before = MeasureHeap();
    DesignObject* door = Door(kDoorHinged);
    LoadTrimAttachment(door, 1, nullptr);
    LoadTrimAttachment(door, 0, nullptr);
    HeapUse once = MeasureHeap();
    LoadTrimAttachment(door, 1, nullptr);
    LoadTrimAttachment(door, 0, nullptr);
    HeapUse twice = MeasureHeap();
    UnlinkObject(door);
    FreeDesignObject(door);
    HeapUse freed = MeasureHeap();
    EXPECT_TRUE(twice == once);
    EXPECT_TRUE(freed == before);
}

}  // namespace
