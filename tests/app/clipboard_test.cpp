// Cut, Copy and Paste sent to the real frame: the copy buffer in the design
// stream's memory, the growing paste offset, the source floor found by its
// name, the rebuilds after a paste and the undo steps.
#include "plan_test_fixture.h"

#include "elements/elements.h"
#include "model/kind_records.h"
#include "panes/panes.h"
#include "support/sample_design.h"

#include <vector>

namespace {

using namespace frame_testing;

// Drives Cut, Copy and Paste through the frame. The stream's copy buffer and the source floor name
// are globals, so they are cleared on both sides of each test; otherwise one test's copy could be
// pasted by the next.
class ClipboardTest : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so this check keeps
        // the rest from running on a half-built fixture.
        if (HasFatalFailure()) return;
        FreeStreamBuffer();
        gCopySourceFloorName[0] = '\0';
    }
    void TearDown() override
    {
        FreeStreamBuffer();
        gCopySourceFloorName[0] = '\0';
        PlanTest::TearDown();
    }

    // SendMessageA returns only after the frame has handled the command, so a test can check the
    // result on its next line.
    void Send(int command) { SendMessageA(frame_, WM_COMMAND, (WPARAM)command, 0); }

    static std::vector<DesignObject*> Objects(FloorLayer* floor)
    {
        std::vector<DesignObject*> list;
        for (DesignObject* o = floor->firstObject; o; o = o->next) list.push_back(o);
        return list;
    }
    // Paste leaves its new objects selected and deselects the others, which is how the tests find
    // the copies. Only the floor's own list is walked, so a door held under a wall's firstChild is
    // not counted.
    static std::vector<DesignObject*> SelectedObjects(FloorLayer* floor)
    {
        std::vector<DesignObject*> list;
        for (DesignObject* o = floor->firstObject; o; o = o->next)
            if (IsAnySegmentSelected(o)) list.push_back(o);
        return list;
    }
    FloorLayer* Floor(const char* name) const { return FindFloorLayer(name); }
};

TEST_F(ClipboardTest, PastesLieAtGrowingOffsetsAndStayOnTheSheet)
{
    DesignObject* box = AddBoxObject(kKindRectangle, 100, 200, 140, 260);
    ASSERT_NE(nullptr, box);
    box->name = _strdup("porch");
    SetObjectSelected(box, 1, 0);
    Send(kCmdCopy);
    ASSERT_NE(nullptr, gDesignStream.memoryBuffer);
    EXPECT_STREQ("First Floor", gCopySourceFloorName);
    // Copy sets the offset for the first paste; each paste uses it and then adds another 36.
    EXPECT_EQ(36.0f, gPasteOffset);

    FloorLayer* first = design_->workingFloor;
    // Offsets count from the copied box, not from the previous paste: its first point (100, 200)
    // gives (136, 236), (172, 272) and (208, 308).
    for (int n = 1; n <= 3; n++) {
        SCOPED_TRACE(n);
        Send(kCmdPaste);
        std::vector<DesignObject*> pasted = SelectedObjects(first);
        ASSERT_EQ(1u, pasted.size());
        DesignObject* copy = pasted[0];
        EXPECT_NE(box, copy);
        EXPECT_FALSE(IsAnySegmentSelected(box));
        EXPECT_EQ(100.0f + 36.0f * n, copy->firstSegment->point[0]);
        EXPECT_EQ(200.0f + 36.0f * n, copy->firstSegment->point[2]);
        EXPECT_EQ(kLayoutSheetIdentifier, copy->identifier);
        EXPECT_NE(box->firstSegment->id, copy->firstSegment->id);
        EXPECT_EQ("Paste", LastUndoLabel());
        EXPECT_EQ(n + 1, (int)Objects(first).size());
    }
    // Three pastes have moved the offset from 36 to 144, ready for a fourth.
    EXPECT_EQ(36.0f * 4, gPasteOffset);
    // The buffer stays for further pastes; the next Copy starts the offsets
    // again.
    Send(kCmdCopy);
    EXPECT_EQ(36.0f, gPasteOffset);
}

TEST_F(ClipboardTest, CopyOfNothingHoldsOnlyTheEndTagAndPasteOnlyDeselects)
{
    DesignObject* box = AddBoxObject(kKindRectangle, 10, 10, 40, 40);
    ASSERT_NE(nullptr, box);
    Send(kCmdCopy);
    ASSERT_NE(nullptr, gDesignStream.memoryBuffer);
    // With nothing selected, Copy still replaces the buffer, so a paste meets the end tag at once
    // and adds no object.
    ASSERT_EQ(2, gDesignStream.memorySize);
    EXPECT_EQ(0x01, gDesignStream.memoryBuffer[0]);
    EXPECT_EQ(0x90, gDesignStream.memoryBuffer[1]);

    // The box is selected only now, after the copy, so that the deselecting done by Paste can be
    // seen.
    SetObjectSelected(box, 1, 0);
    Send(kCmdPaste);
    EXPECT_EQ(1u, Objects(design_->workingFloor).size());
    EXPECT_FALSE(IsAnySegmentSelected(box));

    // Without a buffer Paste changes nothing at all.
    FreeStreamBuffer();
    // Selected again, because here the selection must survive: with no buffer, Paste has to stop
    // before it deselects.
    SetObjectSelected(box, 1, 0);
    PasteFromClipboard();
    EXPECT_TRUE(IsAnySegmentSelected(box));
}

TEST_F(ClipboardTest, PasteGoesToTheFloorCopiedFromAndLeavesItsFlags)
{
    FloorLayer* first = Floor("First Floor");
    FloorLayer* second = Floor("Second Floor");
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    design_->workingFloor = second;
    DesignObject* box = AddBoxObject(kKindRectangle, 10, 10, 40, 40);
    SetObjectSelected(box, 1, 0);
    Send(kCmdCopy);
    EXPECT_STREQ("Second Floor", gCopySourceFloorName);

    // The source floor is now neither the working floor, nor shown, nor editable. Paste must still
    // reach it, then put back the working floor and leave both flags at 0.
    design_->workingFloor = first;
    second->shown = 0;
    second->editable = 0;
    {
        BoxAnswerer answerer(IDOK);
        Send(kCmdPaste);
        ASSERT_EQ(1u, answerer.Boxes().size());
        EXPECT_EQ("The objects will be Pasted to the same floor they were Copied from.  To Copy "
                  "and Paste from one floor to another, use the Copy To Floor option.",
                  answerer.Boxes()[0].text);
    }
    // The source box and one paste.
    EXPECT_EQ(2u, Objects(second).size());
    EXPECT_TRUE(Objects(first).empty());
    EXPECT_EQ(first, design_->workingFloor);
    EXPECT_EQ(0, second->shown);
    EXPECT_EQ(0, second->editable);

    // Pasting onto the floor that is the working floor shows no message.
    design_->workingFloor = second;
    {
        BoxAnswerer answerer(IDOK);
        Send(kCmdPaste);
        EXPECT_TRUE(answerer.Boxes().empty());
    }
    EXPECT_EQ(3u, Objects(second).size());
    EXPECT_EQ(second, design_->workingFloor);
}

TEST_F(ClipboardTest, AFloorGoneSinceTheCopyIsNotUsed)
{
    FloorLayer* third = Floor("Third Floor");
    ASSERT_NE(nullptr, third);
    FloorLayer* first = design_->workingFloor;
    design_->workingFloor = third;
    DesignObject* box = AddBoxObject(kKindRectangle, 10, 10, 40, 40);
    SetObjectSelected(box, 1, 0);
    Send(kCmdCopy);
    // The working floor is moved off the third floor before that floor is deleted, so the design
    // never works on a floor that is gone. The copy remembers its source by name, and the lookup
    // then finds nothing.
    design_->workingFloor = first;
    DeleteFloorLayer(third);
    ASSERT_EQ(nullptr, Floor("Third Floor"));

    // The pasted objects go to the working floor, without a message.
    BoxAnswerer answerer(IDOK);
    Send(kCmdPaste);
    EXPECT_TRUE(answerer.Boxes().empty());
    ASSERT_EQ(1u, Objects(first).size());
    // The offset applies on the fallback floor too: 10 + 36 = 46.
    EXPECT_EQ(46.0f, Objects(first)[0]->firstSegment->point[0]);
}

TEST_F(ClipboardTest, ACopiedWallComesBackWithItsDoorOnItsOwnSegments)
{
    DesignObject* wall = testing_support::AddSampleWall(design_->workingFloor, 0, 0, 240,
                                                        kKindDoor);
    ASSERT_NE(nullptr, wall);
    ASSERT_NE(nullptr, wall->firstChild);
    SetObjectSelected(wall, 1, 0);
    Send(kCmdCopy);
    Send(kCmdPaste);
    std::vector<DesignObject*> pasted = SelectedObjects(design_->workingFloor);
    ASSERT_EQ(1u, pasted.size());
    DesignObject* copy = pasted[0];
    ASSERT_NE(wall, copy);
    EXPECT_EQ(kKindWall, copy->kind);
    DesignObject* door = copy->firstChild;
    ASSERT_NE(nullptr, door);
    EXPECT_EQ(kKindDoor, door->kind);
    EXPECT_EQ(copy, door->owner);
    // A door's record points at segments of its wall. After a paste these must be the copy's own
    // segments, or the new door would stay tied to the source wall.
    const DoorWindowType* record = (const DoorWindowType*)door->kindData;
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(copy->firstSegment, record->startSegment);
    EXPECT_EQ(copy->firstSegment->next, record->endSegment);
    // The source's door keeps its own wall.
    EXPECT_EQ(wall->firstSegment, ((DoorWindowType*)wall->firstChild->kindData)->startSegment);
    // The wall's derived outline was made again for the copy.
    EXPECT_NE(nullptr, copy->kindData);
    // Two walls must not share one outline, since rebuilding either would change the other's.
    EXPECT_NE(wall->kindData, copy->kindData);
}

TEST_F(ClipboardTest, CutCopiesAndDeletesInOneStep)
{
    DesignObject* box = AddBoxObject(kKindRectangle, 10, 10, 40, 40);
    SetObjectSelected(box, 1, 0);
    Send(kCmdCut);
    EXPECT_TRUE(Objects(design_->workingFloor).empty());
    EXPECT_EQ("Cut", LastUndoLabel());
    // The cut box is gone from the floor, so the paste is made from the buffer alone. Cut starts
    // the offset as Copy does, which puts the first point at 10 + 36 = 46.
    Send(kCmdPaste);
    ASSERT_EQ(1u, Objects(design_->workingFloor).size());
    EXPECT_EQ(46.0f, Objects(design_->workingFloor)[0]->firstSegment->point[0]);
}

TEST_F(ClipboardTest, ThousandsOfObjectsGrowTheBufferByDoubling)
{
    for (int i = 0; i < 3000; i++) {
        DesignObject* box = AddBoxObject(kKindRectangle, (float)i, 0, (float)i + 5, 5);
        ASSERT_NE(nullptr, box);
        SetObjectSelected(box, 1, 0);
    }
    Send(kCmdCopy);
    ASSERT_NE(nullptr, gDesignStream.memoryBuffer);
    const int32_t size = gDesignStream.memorySize;
    const int32_t capacity = gDesignStream.memoryCapacity;
    // More than 100 bytes an object, enough to make the buffer grow.
    EXPECT_GT(size, 3000 * 100);
    EXPECT_GE(capacity, size);
    // Together with the check above, this allows only the smallest sufficient doubling: a size of
    // 400000 needs a capacity of 524288, and 1048576 would fail.
    EXPECT_LT(capacity, 2 * size);
    EXPECT_EQ(0, capacity & (capacity - 1));   // doubled from a power of two
}

TEST(PasteRebuilds, RunInTheirOrderOverEveryFloor)
{
    const FloorRebuild expected[] = {
        RebuildAllWalls,         FitAllWallAttachments, RebuildAllPathways,
        RebuildAllEdgings,       RebuildAllFences,      RebuildAllRoofPieces,
        RebuildAllStaircases,    RebuildAllRailings,    RebuildAllDecks,
        RebuildAllFreehandRoofs, RebuildAllFloors,      RebuildAllSnapviewImages,
        RebuildAllComponentSymbols, RebuildAllExcavations,
    };
    // Declared outside the loop because its final value is the table's length, up to the null
    // entry that ends it.
    size_t i = 0;
    for (; kPasteRebuilds[i]; i++) {
        // Stops before reading past expected when the table has too many entries; the check after
        // the loop catches one with too few.
        ASSERT_LT(i, sizeof expected / sizeof expected[0]);
        EXPECT_EQ(expected[i], kPasteRebuilds[i]) << i;
    }
    EXPECT_EQ(sizeof expected / sizeof expected[0], i);
}

}  // namespace
