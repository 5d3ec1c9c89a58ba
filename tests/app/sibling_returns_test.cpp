// The round trips with the workshop and the cabinet program: stand-ins of
// the tests' own, started as the frame starts those programs, write the
// return file the test prepared and broadcast their closing message, and
// the frame takes what comes back. The broadcasts reach every frame of the
// desktop, so these tests run alone.
#include "plan_test_fixture.h"

#include "files/files.h"
#include "model/kind_records.h"

#include "support/stand_in.h"

namespace {

using namespace frame_testing;
using testing_support::CopySelfAs;
using testing_support::ReadFileBytes;
using testing_support::TakeRecordedCommandLine;
using testing_support::WriteFileBytes;

// In the cabinet exchange file the cabinet's header block follows the file
// header (6 bytes) and the block's length (4); its elevation is the native
// float at its end.
const size_t kCabinetHeaderAt = 10;
const size_t kCabinetElevationAt = kCabinetHeaderAt + kCabinetGroupRecordBytes - sizeof(float);

class SiblingReturnDesktop : public PlanTest {
protected:
    void TearDown() override
    {
        DeleteFileA(Path("\\StandIn.return").c_str());
        PlanTest::TearDown();
    }

    void Free(DesignObject* object)
    {
        UnlinkObject(object);
        FreeDesignObject(object);
    }

    // The workshop's return file: two library objects, 10 and 20 wide,
    // their pair centred on the origin as the workshop hands an object back.
    // The workshop's own files carry a 680-byte settings block after the
    // header, which the exchange file that is written here lacks.
    void PrepareWorkshopReturn()
    {
        DesignObject* a = AddBoxObject(kKindLibraryObject3D, -60, -5, -50, 5);
        DesignObject* b = AddBoxObject(kKindLibraryObject3D, 40, -5, 60, 5);
        ApplySelectionAllLayers(design_->firstLayer, 2, 0);
        SetObjectSelected(a, 1, 0);
        SetObjectSelected(b, 1, 0);
        const std::string path = Path("\\StandIn.return");
        ASSERT_EQ(1, WriteFormcraftExchangeFile(path.c_str()));
        std::vector<uint8_t> bytes = ReadFileBytes(path);
        ASSERT_GT(bytes.size(), 10u);
        bytes.insert(bytes.begin() + 10, 680, 0);
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        Free(a);
        Free(b);
    }

    // A cabinet group with its header around one part, selected; its file
    // comes back with a header of the program's own (first byte 0x5A,
    // elevation 30).
    DesignObject* PrepareCabinetReturn()
    {
        DesignObject* part = AddBoxObject(kKindCabinet, 40, 20, 60, 30);
        DesignObject* cabinet = AddBoxObject(kKindGroup, 40, 20, 60, 30);
        if (!part || !cabinet) return nullptr;
        UnlinkObject(part);
        part->owner = cabinet;
        cabinet->firstChild = part;
        cabinet->subkind = kSubkindCabinetGroup;
        cabinet->kindData = calloc(1, kCabinetGroupRecordBytes);
        ApplySelectionAllLayers(design_->firstLayer, 2, 0);
        SetObjectSelected(part, 1, 0);
        const std::string path = Path("\\StandIn.return");
        EXPECT_EQ(1, WriteCabinetExchangeFile(path.c_str()));
        std::vector<uint8_t> bytes = ReadFileBytes(path);
        EXPECT_GT(bytes.size(), kCabinetElevationAt + sizeof(float));
        if (bytes.size() <= kCabinetElevationAt + sizeof(float)) return nullptr;
        bytes[kCabinetHeaderAt] = 0x5A;
        const float elevation = 30.0f;
        memcpy(&bytes[kCabinetElevationAt], &elevation, sizeof elevation);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return cabinet;
    }

    DesignObject* LastObject() const
    {
        DesignObject* o = design_->workingFloor->firstObject;
        while (o && o->next) o = o->next;
        return o;
    }

    bool OnWorkingFloor(const DesignObject* object) const
    {
        for (DesignObject* o = design_->workingFloor->firstObject; o; o = o->next)
            if (o == object) return true;
        return false;
    }

    static int Children(const DesignObject* group)
    {
        int n = 0;
        for (DesignObject* c = group ? group->firstChild : nullptr; c; c = c->next) n++;
        return n;
    }

    // Any message box would hold the frame up: it is answered and shown.
    std::string Shown() const
    {
        std::string text;
        for (const auto& box : boxes_.Boxes()) text += box.caption + ": " + box.text + "\n";
        return text;
    }

    BoxAnswerer boxes_{ IDOK };
};

// The workshop started for a new object hands back two objects: they come
// in grouped, in one undo step "Insert Object".
TEST_F(SiblingReturnDesktop, ANewLibraryObjectComesBackGrouped)
{
    ASSERT_TRUE(CopySelfAs(Path("\\T!3DFCR.EXE")));
    ASSERT_NO_FATAL_FAILURE(PrepareWorkshopReturn());
    const int32_t steps = UndoSteps();
    SendMessageA(frame_, WM_COMMAND, kCmdWorkshopNewObject, 0);
    EXPECT_FALSE(TakeRecordedCommandLine(dir_.path()).empty());
    ASSERT_TRUE(PumpUntil([] { return gFormcraftRunning == 0; }));
    EXPECT_EQ(0u, boxes_.Count()) << Shown();
    DesignObject* group = LastObject();
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(kKindGroup, group->kind);
    EXPECT_EQ(2, Children(group));
    EXPECT_EQ(kKindLibraryObject3D, group->firstChild->kind);
    EXPECT_EQ(steps + 1, UndoSteps());
    EXPECT_EQ("Insert Object", LastUndoLabel());
}

// An object handed out for modification is replaced by what comes back:
// grouped, centred where the old one was, with its elevation and plans; the
// old object goes, all in one undo step "Modify Object".
TEST_F(SiblingReturnDesktop, AModifiedObjectReplacesTheOldAtItsCentre)
{
    ASSERT_TRUE(CopySelfAs(Path("\\T!3DFCR.EXE")));
    ASSERT_NO_FATAL_FAILURE(PrepareWorkshopReturn());
    DesignObject* old = AddBoxObject(kKindLibraryObject3D, 400, 300, 500, 340);
    ASSERT_NE(nullptr, old);
    old->elevation = 24.0f;
    old->planMask = kPlanElectrical | kPlanLayoutSheet;
    ApplySelectionAllLayers(design_->firstLayer, 2, 0);
    SetObjectSelected(old, 1, 0);
    const int32_t steps = UndoSteps();
    StartSiblingProgram(SiblingProgram::Workshop, old);
    EXPECT_EQ(old, gObjectOutForEditing);
    EXPECT_FALSE(TakeRecordedCommandLine(dir_.path()).empty());
    ASSERT_TRUE(PumpUntil([] { return gFormcraftRunning == 0; }));
    EXPECT_EQ(0u, boxes_.Count()) << Shown();
    EXPECT_EQ(nullptr, gObjectOutForEditing);
    EXPECT_FALSE(OnWorkingFloor(old));
    DesignObject* group = LastObject();
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(kKindGroup, group->kind);
    EXPECT_EQ(2, Children(group));
    EXPECT_EQ(24.0f, group->elevation);
    EXPECT_EQ(kPlanElectrical | kPlanLayoutSheet, group->planMask);
    // The old object's centre: x 450, z 320; the pair keeps its width.
    EXPECT_NEAR(390.0f, group->worldBox[kWorldMinX], 0.5f);
    EXPECT_NEAR(510.0f, group->worldBox[kWorldMaxX], 0.5f);
    EXPECT_NEAR(320.0f, (group->worldBox[kWorldMinZ] + group->worldBox[kWorldMaxZ]) / 2.0f, 0.5f);
    EXPECT_EQ(steps + 1, UndoSteps());
    EXPECT_EQ("Modify Object", LastUndoLabel());
}

// A cabinet comes back grouped even with one part, the group carrying the
// returned header as its kind data and taking the header's elevation: in
// place of the cabinet handed out ("Modify Cabinet"), or as a new cabinet,
// placed at the design's working elevation, when the program was started
// for one ("Insert Cabinet").
TEST_F(SiblingReturnDesktop, AReturnedCabinetIsGroupedWithItsHeaderEvenWithOnePart)
{
    ASSERT_TRUE(CopySelfAs(Path("\\T!Cabinet.EXE")));
    settings_->workingElevation = 12.0f;
    for (bool modify : { true, false }) {
        SCOPED_TRACE(modify ? "modified cabinet" : "new cabinet");
        DesignObject* cabinet = PrepareCabinetReturn();
        ASSERT_NE(nullptr, cabinet);
        cabinet->planMask = kPlanElectrical;
        const int32_t steps = UndoSteps();
        if (modify) {
            StartSiblingProgram(SiblingProgram::Cabinet, cabinet->firstChild);
            EXPECT_EQ(cabinet, gCabinetOutForEditing);
        } else {
            Free(cabinet);
            cabinet = nullptr;
            ASSERT_EQ(1, LaunchProgram(gAppDirectory, "\\T!Cabinet.EXE", "E", 1024));
            gCabcraftRunning = 1;
        }
        EXPECT_FALSE(TakeRecordedCommandLine(dir_.path()).empty());
        ASSERT_TRUE(PumpUntil([] { return gCabcraftRunning == 0; }));
        EXPECT_EQ(0u, boxes_.Count()) << Shown();
        EXPECT_EQ(nullptr, gCabinetOutForEditing);
        if (cabinet) {
            EXPECT_FALSE(OnWorkingFloor(cabinet));
        }
        DesignObject* group = LastObject();
        ASSERT_NE(nullptr, group);
        EXPECT_EQ(kKindGroup, group->kind);
        EXPECT_EQ(kSubkindCabinetGroup, group->subkind);
        ASSERT_NE(nullptr, group->kindData);
        EXPECT_EQ(0x5A, ((uint8_t*)group->kindData)[0]);
        EXPECT_EQ(modify ? 30.0f : settings_->workingElevation, group->elevation);
        EXPECT_EQ(1, Children(group));
        if (modify) {
            EXPECT_EQ(kPlanElectrical, group->planMask);
        }
        EXPECT_EQ(steps + 1, UndoSteps());
        EXPECT_EQ(modify ? "Modify Cabinet" : "Insert Cabinet", LastUndoLabel());
        Free(group);
    }
}

}  // namespace
