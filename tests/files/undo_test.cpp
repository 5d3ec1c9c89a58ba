// Undo and redo: the ring of snapshot slots and its bounds, snapshots that
// restore the sheet, and snapshots that cannot be stored or read.
#include "design_file_fixtures.h"
#include "model/kind_records.h"
#include "scene/scene.h"
#include "support/gui.h"
#include "view3d/view3d.h"

#include <string>

using namespace design_file_fixtures;

namespace {

const char kStoreText[] = "An error was encountered while attempting to store the Undo state.";
const char kRestoreText[] = "An error was encountered while attempting to restore the Undo state.";
const char kResetText[] =
    "An error was encountered while attempting to restore the Undo state.  The error occurred "
    "while attempting to reset the database.";

class UndoTest : public WindowedFileTestBase {
protected:
    void SetUp() override {
        WindowedFileTestBase::SetUp();
        CreateDirectoryA(dir.file("PlugIns").c_str(), nullptr);
        CreateDirectoryA(dir.file("PlugIns\\Sheetwright").c_str(), nullptr);
        CreateDirectoryA(dir.file("PlugIns\\Sheetwright\\Data").c_str(), nullptr);
        ResetHistory();
        gUndoSuspended = 0;
        first = AddFloor("First Floor");
        AddFloor("Second Floor");
    }

    void TearDown() override {
        ResetHistory();
        WindowedFileTestBase::TearDown();
    }

    static void ResetHistory() {
        memset(&gUndoHistory, 0, sizeof gUndoHistory);
        gUndoHistory.oldest = gUndoHistory.newest = gUndoHistory.current = -1;
        gUndoHistory.size = kUndoDefaultLevels;
        gUndoHistory.enabled = 1;
    }

    std::string SlotPath(int32_t slot) {
        char path[MAX_PATH];
        EXPECT_EQ(UndoSlotPath(slot, path, sizeof path), 1);
        return path;
    }

    // A sheet object whose first point lies at x.
    DesignObject* AddSheetShape(float x) {
        DesignObject* o = AddObject(first, 1, -1);
        for (int i = 0; i < 3; i++)
            AppendSegment(NewObjectSegment(1, 0, 0, 0, 0, 0, x + 10.0f * i, 0, 5.0f * i, 0, 0, 0,
                                           0, 0, 0, o), o);
        // The texture coordinates a read derives, so that it writes back
        // the same bytes.
        ComputePlanarTextureCoords(o);
        ComputePathTextureCoords(o);
        return o;
    }

    // The first point of every sheet object on the first floor, in order.
    std::vector<float> SheetPoints() {
        std::vector<float> xs;
        for (DesignObject* o = first->firstObject; o; o = o->next)
            if (o->identifier == -1) xs.push_back(o->firstSegment->point[0]);
        return xs;
    }

    void ExpectHistory(int32_t oldest, int32_t newest, int32_t current) {
        EXPECT_EQ(gUndoHistory.oldest, oldest);
        EXPECT_EQ(gUndoHistory.newest, newest);
        EXPECT_EQ(gUndoHistory.current, current);
    }

    FloorLayer* first = nullptr;
};

// ---- the ring ------------------------------------------------------------------

TEST_F(UndoTest, RingDistanceCountsBothEndsAroundTheRing)
{
    gUndoHistory.size = 3;
    struct Case { int32_t from, to, distance; };
    const Case cases[] = {
        { 2, 1, 3 }, { 3, 3, 1 }, { 1, 3, 3 }, { 3, 1, 2 },
        { 0, 2, 0 }, { 2, 0, 0 }, { -1, 1, 0 },
        { 4, 1, 0 }, { 1, 9, 0 },          // not slots of this ring: no endless walk
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.to);
        EXPECT_EQ(UndoRingDistance(c.from, c.to), c.distance);
    }
}

TEST_F(UndoTest, FullRingOverwritesTheOldestSlot)
{
    gUndoHistory.size = 3;
    const char* labels[] = { "one", "two", "three", "four" };
    for (const char* label : labels) ASSERT_EQ(PushUndoStep(label), 1);
    ExpectHistory(2, 1, 1);
    EXPECT_EQ(UndoRingDistance(2, 1), 3);
    EXPECT_STREQ(gUndoHistory.labels[2], "three");
    EXPECT_STREQ(gUndoHistory.labels[3], "four");    // the step from slot 3 to slot 1
    EXPECT_EQ(design->settings->modified, 1);
    for (int32_t slot = 1; slot <= 3; slot++) EXPECT_TRUE(testing_support::FileExists(SlotPath(slot)));
    EXPECT_FALSE(testing_support::FileExists(SlotPath(4)));
}

TEST_F(UndoTest, UndoAndRedoStopAtTheEndsOfTheHistory)
{
    ClearUndoHistory();
    ExpectHistory(1, 1, 1);
    EXPECT_STREQ(gUndoHistory.labels[1], "");        // the first snapshot has no label
    UndoStep();
    ExpectHistory(1, 1, 1);
    ASSERT_EQ(PushUndoStep("Move"), 1);
    RedoStep();
    ExpectHistory(1, 2, 2);
    UndoStep();
    ExpectHistory(1, 2, 1);
    UndoStep();
    ExpectHistory(1, 2, 1);
}

TEST_F(UndoTest, PushAfterUndoDropsTheUndoneSteps)
{
    AddSheetShape(0.0f);
    ClearUndoHistory();
    ASSERT_EQ(PushUndoStep("A"), 1);
    ASSERT_EQ(PushUndoStep("B"), 1);
    UndoStep();
    UndoStep();
    ExpectHistory(1, 3, 1);
    ASSERT_EQ(PushUndoStep("C"), 1);
    ExpectHistory(1, 2, 2);
    EXPECT_STREQ(gUndoHistory.labels[1], "C");
    RedoStep();                                      // nothing left to redo
    ExpectHistory(1, 2, 2);
}

TEST_F(UndoTest, LongLabelsAreCutToTheSlotsText)
{
    ClearUndoHistory();
    std::string label(200, 'x');
    ASSERT_EQ(PushUndoStep(label.c_str()), 1);
    EXPECT_EQ(std::string(gUndoHistory.labels[1]), std::string(63, 'x'));
    EXPECT_EQ(gUndoHistory.labels[2][0], '\0');     // the next label is untouched
}

TEST_F(UndoTest, RingSizeStaysWithinTheLabelTable)
{
    struct Case { int32_t asked, size; };
    const Case cases[] = { { 0, 1 }, { -5, 1 }, { 1, 1 }, { 25, 25 }, { 50, 50 }, { 51, 50 },
                           { 1000, 50 } };
    for (const Case& c : cases) {
        SetUndoLevels(c.asked);
        EXPECT_EQ(gUndoHistory.size, c.size);
    }
    // Even a size stored past the limit never numbers a slot beyond it.
    gUndoHistory.size = 60;
    for (int i = 0; i < 55; i++) ASSERT_EQ(PushUndoStep("step"), 1);
    EXPECT_LE(gUndoHistory.current, kUndoMaxLevels);
    EXPECT_LE(gUndoHistory.newest, kUndoMaxLevels);
    EXPECT_FALSE(testing_support::FileExists(SlotPath(51)));
}

TEST_F(UndoTest, SwitchedOffOrSuspendedUndoStoresNothing)
{
    gUndoHistory.enabled = 0;
    ClearUndoHistory();
    EXPECT_EQ(design->settings->modified, 0);
    EXPECT_EQ(PushUndoStep("Move"), 0);
    ExpectHistory(-1, -1, -1);
    // Without snapshots nothing tells a change from none: it counts as one.
    EXPECT_EQ(design->settings->modified, 1);
    design->settings->modified = 0;
    gUndoHistory.enabled = 1;
    gUndoSuspended = 1;
    EXPECT_EQ(PushUndoStep("Move"), 0);
    gUndoSuspended = 0;
    EXPECT_EQ(PushUndoStep(nullptr), 0);
    ExpectHistory(-1, -1, -1);
    EXPECT_FALSE(testing_support::FileExists(SlotPath(1)));
    EXPECT_EQ(design->settings->modified, 0);
}

// The design counts as modified only when a step left the sheet (its
// settings, objects or boxes) other than the snapshot before it, whether or
// not the step's own snapshot could be stored.
TEST_F(UndoTest, OnlyAStepThatChangedTheSheetMarksTheDesignModified)
{
    AddSheetShape(0.0f);
    ClearUndoHistory();
    EXPECT_EQ(design->settings->modified, 0);

    enum Change { kNothing, kObjectAdded, kPointMoved, kSettingsValue, kLayoutBox };
    struct Case {
        const char* name;
        Change change;
        bool stored;      // the step's snapshot can be written
    };
    const Case cases[] = {
        { "nothing changed", kNothing, true },
        { "an object added", kObjectAdded, true },
        { "a point moved", kPointMoved, true },
        { "a settings value", kSettingsValue, true },
        { "a layout box", kLayoutBox, true },
        { "nothing changed, snapshot not stored", kNothing, false },
        { "an object added, snapshot not stored", kObjectAdded, false },
    };
    float x = 30.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        design->settings->modified = 0;
        switch (c.change) {
        case kNothing: break;
        case kObjectAdded: AddSheetShape(x += 30.0f); break;
        case kPointMoved: first->firstObject->firstSegment->point[2] += 9.0f; break;
        case kSettingsValue: design->settings->lotWidth += 12.0f; break;
        case kLayoutBox: CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 6, nullptr); break;
        }
        const std::string next = SlotPath(gUndoHistory.current + 1);
        if (!c.stored) {
            ASSERT_TRUE(testing_support::WriteFileBytes(next, Bytes{ 1 }));
            ASSERT_TRUE(SetFileAttributesA(next.c_str(), FILE_ATTRIBUTE_READONLY));
        }
        {
            testing_support::BoxAnswerer answerer(IDOK, gCaption);
            EXPECT_EQ(PushUndoStep("Step"), c.stored ? 1 : 0);
            EXPECT_EQ(answerer.Count(), c.stored ? 0u : 1u);
        }
        EXPECT_EQ(design->settings->modified, c.change == kNothing ? 0 : 1);
        if (!c.stored) {
            SetFileAttributesA(next.c_str(), FILE_ATTRIBUTE_NORMAL);
            ASSERT_TRUE(DeleteFileA(next.c_str()));
            // The next case starts from a snapshot of the sheet as it is.
            if (c.change != kNothing) {
                ASSERT_EQ(PushUndoStep("Again"), 1);
            }
        }
    }
}

// ---- snapshots -------------------------------------------------------------------

TEST_F(UndoTest, UndoAndRedoRestoreTheSheet)
{
    AddSheetShape(0.0f);
    AddObject(first->next, 1, 0);                    // a floor object: not in snapshots
    CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 6, nullptr);
    design->settings->lotWidth = 111.0f;
    ClearUndoHistory();

    first->firstObject->firstSegment->point[0] = 40.0f;
    AddSheetShape(70.0f);
    CreateLayoutBox(kLayoutBoxBitmap, 1.0f, 6, nullptr);
    design->settings->lotWidth = 222.0f;
    ASSERT_EQ(PushUndoStep("Change"), 1);

    UndoStep();
    ExpectHistory(1, 2, 1);
    EXPECT_EQ(SheetPoints(), std::vector<float>{ 0.0f });
    EXPECT_EQ(CountBoxes(), 1);
    EXPECT_EQ(design->settings->lotWidth, 111.0f);
    EXPECT_EQ(design->settings->modified, 1);
    EXPECT_EQ(Count(first->next->firstObject), 1);   // the floor object stays

    RedoStep();
    ExpectHistory(1, 2, 2);
    EXPECT_EQ(SheetPoints(), (std::vector<float>{ 40.0f, 70.0f }));
    EXPECT_EQ(CountBoxes(), 2);
    EXPECT_EQ(gLayoutBoxes->next->kind, kLayoutBoxBitmap);
    EXPECT_EQ(design->settings->lotWidth, 222.0f);
}

// Snapshots hold no captured pictures: the 3D image boxes that come back
// take the pictures of the boxes they replace, matched by their views; a
// picture that no box takes is kept for a later step.
TEST_F(UndoTest, UndoAndRedoKeepTheCapturedPicturesOfThreeDImageBoxes)
{
    LayoutBox* kept = CreateLayoutBox(kLayoutBoxSpaceview, 1.0f, 6, nullptr);
    LayoutBox* turned = CreateLayoutBox(kLayoutBoxSpaceview, 1.0f, 6, nullptr);
    ASSERT_TRUE(kept && turned);
    kept->viewHeading = 10.0f;
    turned->viewHeading = 20.0f;
    auto give = [](LayoutBox* box, uint8_t shade) {
        box->imageInfo = (BITMAPINFO*)calloc(1, sizeof(BITMAPINFO));
        box->imageBits = (uint8_t*)malloc(12);
        memset(box->imageBits, shade, 12);
    };
    give(kept, 0x11);
    give(turned, 0x22);
    ClearUndoHistory();
    // The second box turns: its view changes (as a new capture would come
    // with it); a picture of that view is no picture of the old one.
    turned->viewHeading = 30.0f;
    ASSERT_EQ(PushUndoStep("Turn"), 1);

    for (bool undo : { true, false }) {
        SCOPED_TRACE(undo ? "undo" : "redo");
        if (undo) UndoStep();
        else RedoStep();
        ASSERT_EQ(CountBoxes(), 2);
        LayoutBox* first = gLayoutBoxes;
        LayoutBox* second = first->next;
        ASSERT_NE(first->imageBits, nullptr);
        EXPECT_EQ(first->imageBits[0], 0x11);
        EXPECT_NE(first->imageInfo, nullptr);
        // Undone, the turned box has the view of no picture; redone, it
        // takes the picture of its view kept at the undo.
        if (undo) {
            EXPECT_EQ(second->imageBits, nullptr);
        } else {
            ASSERT_NE(second->imageBits, nullptr);
            EXPECT_EQ(second->imageBits[0], 0x22);
            EXPECT_NE(second->imageInfo, nullptr);
        }
    }
}

// While the 3D view window stands but no box's view is open, nothing shows
// the 3D model: a step through the history leaves it to be built when a
// view next shows it, instead of building it on every step.
TEST_F(UndoTest, StepsThroughTheHistoryLeaveThe3DModelToBeBuiltWhenAViewShowsIt)
{
    HWND spaceview = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0,
                                     10, 10, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(spaceview, nullptr);
    HWND savedSpaceview = gSpaceviewWindow;
    gSpaceviewWindow = spaceview;
    AddSheetShape(0.0f);
    ClearUndoHistory();
    first->firstObject->firstSegment->point[0] = 40.0f;
    ASSERT_EQ(PushUndoStep("Move"), 1);
    for (bool undo : { true, false }) {
        SCOPED_TRACE(undo ? "undo" : "redo");
        RebuildScene3D();
        ASSERT_EQ(gScene3DStale, 0);
        if (undo) UndoStep();
        else RedoStep();
        EXPECT_EQ(SheetPoints(), std::vector<float>{ undo ? 0.0f : 40.0f });
        EXPECT_EQ(gScene3DStale, 1);
    }
    gSpaceviewWindow = savedSpaceview;
    DestroyWindow(spaceview);
    FreeScene3D();
}

// A 3D image box's view closed with a new view is no step: the snapshot of
// that moment stands for the sheet with the new view, so undoing a later
// move keeps the view and its picture; undoing past that moment brings the
// former view back with the picture kept of it. Nothing is rendered.
TEST_F(UndoTest, AViewTakenBackBetweenStepsStaysThroughTheUndoOfTheNextStep)
{
    const float planRect[4] = { 0.0f, 0.0f, 100.0f, 100.0f };
    const float viewRect[4] = { 200.0f, 0.0f, 300.0f, 100.0f };
    LayoutBox* plan = CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 6, planRect);
    LayoutBox* box = CreateLayoutBox(kLayoutBoxSpaceview, 1.0f, 6, viewRect);
    ASSERT_TRUE(plan && box);
    auto picture = [](uint8_t shade, uint8_t** bits, BITMAPINFO** info) {
        *info = (BITMAPINFO*)calloc(1, sizeof(BITMAPINFO));
        *bits = (uint8_t*)malloc(12);
        memset(*bits, shade, 12);
    };
    picture(0x11, &box->imageBits, &box->imageInfo);
    box->viewHeading = 10.0f;
    ClearUndoHistory();
    plan->rect[kBoxLeft] = 5.0f;
    ASSERT_EQ(PushUndoStep("Move"), 1);

    // The view opened over the box and closed with another heading: the
    // box keeps a copy of its former picture for undo and takes the new.
    const LayoutBox before = *box;
    box->viewHeading = 40.0f;
    uint8_t* formerBits = nullptr;
    BITMAPINFO* formerInfo = nullptr;
    picture(0x11, &formerBits, &formerInfo);
    KeepBoxPicture(&before, formerBits, formerInfo);
    free(box->imageBits);
    free(box->imageInfo);
    picture(0x33, &box->imageBits, &box->imageInfo);
    FoldBoxViewIntoUndoSnapshot(box, &before);

    plan->rect[kBoxLeft] = 9.0f;
    ASSERT_EQ(PushUndoStep("Move"), 1);
    ExpectHistory(1, 3, 3);

    struct Step {
        bool undo;
        float planLeft, heading;
        uint8_t shade;
    } steps[] = { { true, 5.0f, 40.0f, 0x33 }, { true, 0.0f, 10.0f, 0x11 },
                  { false, 5.0f, 40.0f, 0x33 }, { false, 9.0f, 40.0f, 0x33 } };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << (s.undo ? "undo to " : "redo to ") << s.planLeft);
        if (s.undo) UndoStep();
        else RedoStep();
        ASSERT_EQ(CountBoxes(), 2);
        LayoutBox* restoredPlan = gLayoutBoxes;
        LayoutBox* restored = restoredPlan->next;
        EXPECT_EQ(restoredPlan->rect[kBoxLeft], s.planLeft);
        EXPECT_EQ(restored->viewHeading, s.heading);
        ASSERT_NE(restored->imageBits, nullptr);
        EXPECT_EQ(restored->imageBits[0], s.shade);
    }
    ClearUndoHistory();
}

// Storing a snapshot leaves a dimension on the sheet as it was, end marks
// and all, step after step; the snapshot holds it without its kind data,
// marked so, and the objects after it come back in step.
TEST_F(UndoTest, SnapshotsLeaveADimensionItsEndMarks)
{
    DesignObject* dimension = AddSheetShape(0.0f);
    dimension->kind = kKindDimension;
    dimension->subkind = 0;
    DimensionValueRecord* record = (DimensionValueRecord*)calloc(1, sizeof *record);
    ASSERT_NE(record, nullptr);
    record->value1 = 0x81;   // filled arrow, reversed
    dimension->kindData = record;
    AddSheetShape(30.0f);
    ClearUndoHistory();
    first->firstObject->next->firstSegment->point[0] = 60.0f;
    ASSERT_EQ(PushUndoStep("Move"), 1);
    ASSERT_EQ(PushUndoStep("Again"), 1);
    EXPECT_EQ(dimension->subkind, 0);
    ASSERT_EQ(dimension->kindData, record);
    EXPECT_EQ(record->value1, 0x81);

    UndoStep();
    UndoStep();
    EXPECT_EQ(SheetPoints(), (std::vector<float>{ 0.0f, 30.0f }));
    DesignObject* restored = first->firstObject;
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->kind, kKindDimension);
    EXPECT_EQ(restored->subkind, kKindDimension);
    EXPECT_EQ(restored->kindData, nullptr);
}

TEST_F(UndoTest, SnapshotReadBackWritesTheSameBytes)
{
    AddSheetShape(0.0f);
    CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 6, nullptr);
    std::string a = dir.file("a.dat"), b = dir.file("b.dat"), c = dir.file("c.dat");
    ASSERT_EQ(WriteUndoSnapshot(a.c_str()), 1);
    EXPECT_EQ(gFileWriteOpen, 0);
    Bytes bytes = testing_support::ReadFileBytes(a);
    Builder start;
    start.header(10500).be32(3650).raw(design->settings, 3650);
    ASSERT_GT(bytes.size(), start.bytes.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + start.bytes.size()), start.bytes);
    EXPECT_EQ(Bytes(bytes.end() - 2, bytes.end()), (Bytes{ 0x01, 0x90 }));

    ASSERT_EQ(ReadUndoSnapshot(a.c_str()), 1);
    ASSERT_EQ(WriteUndoSnapshot(b.c_str()), 1);
    ASSERT_EQ(ReadUndoSnapshot(b.c_str()), 1);
    ASSERT_EQ(WriteUndoSnapshot(c.c_str()), 1);
    Bytes second = testing_support::ReadFileBytes(b);
    EXPECT_EQ(testing_support::ReadFileBytes(c), second);
    // Only the settings' modified flag and elevation readout differ from
    // the first snapshot.
    const size_t records = 6 + 4 + 3650;
    EXPECT_EQ(Bytes(bytes.begin() + records, bytes.end()),
              Bytes(second.begin() + records, second.end()));
    EXPECT_EQ(SheetPoints().size(), 1u);
    EXPECT_EQ(CountBoxes(), 1);
}

TEST_F(UndoTest, SnapshotThatCannotBeStoredLeavesTheHistoryAsItWas)
{
    ClearUndoHistory();
    ASSERT_EQ(PushUndoStep("A"), 1);
    UndoStep();
    ExpectHistory(1, 2, 1);
    ASSERT_STREQ(gUndoHistory.labels[1], "A");
    // Slot 2 cannot be replaced: it is read-only.
    const Bytes slot2 = testing_support::ReadFileBytes(SlotPath(2));
    ASSERT_TRUE(SetFileAttributesA(SlotPath(2).c_str(), FILE_ATTRIBUTE_READONLY));
    std::vector<std::string> texts;
    {
        testing_support::BoxAnswerer answerer(IDOK, gCaption);
        EXPECT_EQ(PushUndoStep("B"), 0);
        texts = answerer.Texts();
    }
    SetFileAttributesA(SlotPath(2).c_str(), FILE_ATTRIBUTE_NORMAL);
    ExpectFileMessage(texts, kStoreText, SlotPath(2), ERROR_ACCESS_DENIED);
    ExpectHistory(1, 2, 1);
    EXPECT_STREQ(gUndoHistory.labels[1], "A");       // Redo still names the step it redoes
    EXPECT_EQ(testing_support::ReadFileBytes(SlotPath(2)), slot2);
    EXPECT_EQ(gFileWriteOpen, 1);

    // Without the data folder the first snapshot cannot be stored either.
    ResetHistory();
    DeleteFileA(SlotPath(1).c_str());
    DeleteFileA(SlotPath(2).c_str());
    RemoveDirectoryA(dir.file("PlugIns\\Sheetwright\\Data").c_str());
    {
        testing_support::BoxAnswerer answerer(IDOK, gCaption);
        ClearUndoHistory();
        texts = answerer.Texts();
    }
    ExpectFileMessage(texts, kStoreText, SlotPath(1), kAnyReason);
    ExpectHistory(-1, -1, -1);
}

TEST_F(UndoTest, DamagedSnapshotLeavesTheSheetAsItWas)
{
    AddSheetShape(0.0f);
    CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 6, nullptr);
    ClearUndoHistory();
    AddSheetShape(50.0f);
    ASSERT_EQ(PushUndoStep("Add"), 1);

    struct Case { const char* name; size_t keep; bool missing; };
    const Bytes whole = testing_support::ReadFileBytes(SlotPath(1));
    const Case cases[] = {
        { "records cut short", whole.size() - 20, false },
        { "settings cut short", 1000, false },
        { "header only", 6, false },
        { "missing", 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.missing) DeleteFileA(SlotPath(1).c_str());
        else ASSERT_TRUE(testing_support::WriteFileBytes(SlotPath(1), Bytes(whole.begin(), whole.begin() + c.keep)));
        DesignPicture before = DesignPicture::Take();
        std::vector<std::string> texts;
        {
            testing_support::BoxAnswerer answerer(IDOK, gCaption);
            UndoStep();
            texts = answerer.Texts();
        }
        // A file that is there but damaged has no system reason.
        ExpectFileMessage(texts, kRestoreText, SlotPath(1),
                          c.missing ? (long)ERROR_FILE_NOT_FOUND : kNoReason);
        ExpectHistory(1, 2, 2);
        EXPECT_TRUE(DesignPicture::Take() == before);
        EXPECT_EQ(SheetPoints(), (std::vector<float>{ 0.0f, 50.0f }));
    }
}

TEST_F(UndoTest, DesignWithoutFloorsIsNotTouched)
{
    AddSheetShape(0.0f);
    std::string path = dir.file("snap.dat");
    ASSERT_EQ(WriteUndoSnapshot(path.c_str()), 1);
    CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 6, nullptr);
    FloorLayer* layers = design->firstLayer;
    design->firstLayer = nullptr;
    DesignSettings* settings = design->settings;
    std::vector<std::string> texts;
    {
        testing_support::BoxAnswerer answerer(IDOK, gCaption);
        EXPECT_EQ(ReadUndoSnapshot(path.c_str()), 0);
        texts = answerer.Texts();
    }
    design->firstLayer = layers;
    EXPECT_EQ(texts, std::vector<std::string>{ kResetText });
    EXPECT_EQ(design->settings, settings);
    EXPECT_EQ(CountBoxes(), 1);
}

}  // namespace
