// Duplicating objects with their outlines, kind data and children; releasing
// kind data; owners, groups and ungrouping.
#include "model/model.h"
#include "model/kind_records.h"
#include "ui/ui.h"
#include "panes/panes.h"

#include <gtest/gtest.h>

#include "support/design_fixture.h"

#include "support/heap_use.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using testing_support::HeapUse;
using testing_support::MeasureHeap;

// An offset is two numbers, added to a point's x and z, so this one leaves a copy exactly where
// its source lies.
const float kNoOffset[2] = { 0.0f, 0.0f };

// Gives the tests a design with one floor and short builders for objects, points, walls and doors.
// An object built without a layer has to be linked to an owner, hung in a record or freed by the
// test, because no layer list reaches it.
class DuplicateTest : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper only returns from that helper. The wrapper makes SetUp
        // return as well, before settings_ is used below.
        ASSERT_NO_FATAL_FAILURE(MakeDesign(false));
        settings_->viewKind = 2;
        settings_->curveSteps = 10;
        settings_->growthProjectionAge = 18.0f;
        floor_ = AddFloor();
        ASSERT_NE(floor_, nullptr);
        gPendingGroup = nullptr;
    }
    void TearDown() override
    {
        // The pending group is a global, so it is cleared before the design goes. Otherwise it
        // could still name a group of a design that has been dropped.
        gPendingGroup = nullptr;
        DropDesign();
    }

    // Without a layer the test frees the object itself.
    DesignObject* NewObject(int16_t kind, FloorLayer* layer = nullptr)
    {
        // The object arrives with pen, fill, line width and pattern already set.
        // ACopyTakesTheFieldsOutlineAndName compares the copy with those values (514, 3, 2.0 and
        // 3) without setting them itself.
        DesignObject* o = MakeColouredObject(kind, 0);
        // The ASSERT macros return without a value, so a function that returns a pointer can't use
        // them. A null here is reported, but the test goes on.
        EXPECT_NE(o, nullptr);
        if (layer) AddObjectToLayer(o, layer);
        return o;
    }
    // Points lie in the plan at height 0: x goes to point[0] and z to point[2]. They are appended,
    // so the order of the calls is the order of the outline.
    ObjectSegment* AddPoint(DesignObject* o, float x, float z, uint8_t selected = 0)
    {
        ObjectSegment* s = NewObjectSegment(1, selected, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0,
                                            nullptr);
        AppendSegment(s, o);
        return s;
    }
    void AddChild(DesignObject* owner, DesignObject* child) { LinkChild(owner, child, true); }
    // Counts from 1: Point(o, 1) is the first segment and Point(o, 3) follows two next links. Past
    // the end of the outline it returns null.
    ObjectSegment* Point(DesignObject* o, int n)
    {
        ObjectSegment* s = o->firstSegment;
        while (s && --n > 0) s = s->next;
        return s;
    }
    // The points run along x at steps of 100, so MakeWall(4) has them at 0, 100, 200 and 300. The
    // wall is on the floor and is released with the floor's objects.
    DesignObject* MakeWall(int points)
    {
        DesignObject* wall = NewObject(kKindWall, floor_);
        for (int i = 0; i < points; i++) AddPoint(wall, 100.0f * i, 0);
        return wall;
    }
    // Hangs a door in the wall span from point anchor to point anchor + 1, counted from 1. The
    // wall therefore needs at least anchor + 1 points, or endSegment becomes null.
    DesignObject* AddDoor(DesignObject* wall, int anchor)
    {
        DesignObject* door = NewObject(kKindDoor);
        AddPoint(door, 10, 0);
        AddPoint(door, 40, 0);
        // calloc leaves the part lists, trims, model and opening links null, so a test sets only
        // the ones it is about. The record then belongs to the door through kindData.
        DoorWindowType* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
        record->kind = kKindDoor;
        record->style = 501;
        record->startSegment = Point(wall, anchor);
        record->endSegment = Point(wall, anchor + 1);
        record->width = 36;
        record->swingAngle = 1.5f;
        record->trimBValues[4] = 99;
        door->kindData = record;
        AddChild(wall, door);
        return door;
    }
    // Collects the children in list order and checks on the way that each prev link and owner
    // agrees with the walk. Comparing the result with an expected list thus tests the links in
    // both directions, not only the order.
    std::vector<DesignObject*> Members(DesignObject* owner)
    {
        std::vector<DesignObject*> list;
        DesignObject* prev = nullptr;
        for (DesignObject* c = owner->firstChild; c; c = c->next) {
            EXPECT_EQ(c->prev, prev);
            EXPECT_EQ(c->owner, owner);
            list.push_back(c);
            prev = c;
        }
        return list;
    }

    FloorLayer* floor_ = nullptr;
};

TEST_F(DuplicateTest, ACopyTakesTheFieldsOutlineAndName)
{
    DesignObject* source = NewObject(kKindClosedPolygon, floor_);
    source->closed = 1;
    // The source points are selected so that the zero found in the copy shows that kDuplicateCopy
    // deselects, rather than that there was nothing to carry over.
    AddPoint(source, 1, 2, 1);
    AddPoint(source, 5, 6, 1);
    source->secondColor[0] = 4;
    source->contourCount = 1;
    source->facing = -1;
    source->material = 1700;
    source->textureExtentsB[3] = 8;
    source->textureAxis = 3;
    source->plantAge = 4.5f;
    source->subkind = 7;
    source->material4 = 2213;
    source->color5[2] = 6;
    source->elevation = 12;
    source->floatAboveTopography = 1;
    source->percent[9] = 25;
    source->planMask = kPlanFloor | kPlanDeck;
    source->rotation = 45;
    source->dims[3] = 9;
    source->alignment = 2;
    source->auxValue = 1234;
    source->name = _strdup("porch");
    source->identifier = -1;
    // These three are set away from their starting values, because the copy is expected not to
    // take them. With surfacesStale at 0 here, the 1 in the copy can't have come from the source.
    source->spareValue = 5;
    source->groupValue = 6;
    source->surfacesStale = 0;

    const float offset[2] = { 10, -20 };
    // The second argument is the new owner and the third the sibling to link after. When both are
    // null the fifth decides: 1 appends the copy to the source's layer, 0 leaves it unlinked.
    DesignObject* copy = DuplicateObject(source, nullptr, nullptr, offset, 1, kDuplicateCopy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind, kKindClosedPolygon);
    EXPECT_EQ(copy->closed, 1);
    EXPECT_EQ(copy->penColor[1], 514);
    EXPECT_EQ(copy->fillColor[2], 3);
    EXPECT_EQ(copy->lineWidth, 2.0f);
    EXPECT_EQ(copy->fillPattern, 3);
    EXPECT_EQ(copy->secondColor[0], 4);
    EXPECT_EQ(copy->facing, -1);
    EXPECT_EQ(copy->material, 1700);
    EXPECT_EQ(copy->textureExtentsB[3], 8);
    EXPECT_EQ(copy->textureAxis, 3);
    EXPECT_EQ(copy->plantAge, 4.5f);
    EXPECT_EQ(copy->subkind, 7);
    EXPECT_EQ(copy->material4, 2213);
    EXPECT_EQ(copy->color5[2], 6);
    EXPECT_EQ(copy->elevation, 12);
    EXPECT_EQ(copy->floatAboveTopography, 1);
    EXPECT_EQ(copy->percent[9], 25);
    EXPECT_EQ(copy->percent[0], 100);
    EXPECT_EQ(copy->planMask, kPlanFloor | kPlanDeck);
    EXPECT_EQ(copy->rotation, 45);
    EXPECT_EQ(copy->dims[3], 9);
    EXPECT_EQ(copy->alignment, 2);
    EXPECT_EQ(copy->auxValue, 1234);
    ASSERT_NE(copy->name, nullptr);
    // The pointers must differ while the text is equal, so that neither object depends on the
    // other's string.
    EXPECT_NE(copy->name, source->name);
    EXPECT_STREQ(copy->name, "porch");
    // A copy of a sheet object stays on the sheet.
    EXPECT_EQ(copy->identifier, -1);
    // Left at their starting values.
    EXPECT_EQ(copy->spareValue, 0);
    EXPECT_EQ(copy->groupValue, 0);
    EXPECT_EQ(copy->surfacesStale, 1);
    // The outline, moved and not selected, with new ids.
    ASSERT_EQ(copy->segmentCount, 2);
    // The first source point is (1, 2), so with the offset (10, -20) it lands on x = 11 and z =
    // -18.
    EXPECT_EQ(copy->firstSegment->point[0], 11);
    EXPECT_EQ(copy->firstSegment->point[2], -18);
    EXPECT_EQ(copy->firstSegment->selected, 0);
    EXPECT_NE(copy->firstSegment->id, source->firstSegment->id);
    // Appended to the source's floor.
    EXPECT_EQ(copy->floor, floor_);
    EXPECT_EQ(source->next, copy);
    EXPECT_EQ(copy->prev, source);

    EXPECT_EQ(DuplicateObject(nullptr, nullptr, nullptr, offset, 1, kDuplicateCopy), nullptr);
}

TEST_F(DuplicateTest, AWallCopyTakesItsDoorsAnchoredOnTheCopiedPoints)
{
    DesignObject* wall = MakeWall(4);
    // The door spans wall points 2 to 3 and the window points 3 to 4, so the two placements must
    // find different anchors in the copy.
    DesignObject* door = AddDoor(wall, 2);
    DesignObject* window = AddDoor(wall, 3);
    window->kind = kKindWindow;

    DesignObject* copy = DuplicateObject(wall, nullptr, nullptr, kNoOffset, 1, kDuplicateCopy);
    ASSERT_NE(copy, nullptr);
    std::vector<DesignObject*> doors = Members(copy);
    ASSERT_EQ(doors.size(), 2u);
    EXPECT_EQ(doors[0]->kind, kKindDoor);
    EXPECT_EQ(doors[1]->kind, kKindWindow);
    DoorWindowType* record = (DoorWindowType*)doors[0]->kindData;
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record, door->kindData);
    // The anchors are pointers into the wall's outline. Copied unchanged they would name points of
    // the source wall, so they are carried over by position: the second point of the source
    // becomes the second point of the copy.
    EXPECT_EQ(record->startSegment, Point(copy, 2));
    EXPECT_EQ(record->endSegment, Point(copy, 3));
    EXPECT_EQ(record->style, 501);
    EXPECT_EQ(record->width, 36);
    EXPECT_EQ(record->swingAngle, 1.5f);
    EXPECT_EQ(record->trimBValues[4], 99);
    EXPECT_EQ(((DoorWindowType*)doors[1]->kindData)->startSegment, Point(copy, 3));
    // The source keeps its own.
    EXPECT_EQ(Members(wall), (std::vector<DesignObject*>{ door, window }));

    // A door copied on its own has no host to anchor on.
    DesignObject* alone = DuplicateObject(door, nullptr, nullptr, kNoOffset, 0, kDuplicateCopy);
    ASSERT_NE(alone, nullptr);
    ASSERT_NE(alone->kindData, nullptr);
    EXPECT_EQ(((DoorWindowType*)alone->kindData)->startSegment, nullptr);
    EXPECT_EQ(((DoorWindowType*)alone->kindData)->endSegment, nullptr);
    EXPECT_EQ(alone->owner, nullptr);
    EXPECT_EQ(alone->prev, nullptr);
    // With 0 as the fifth argument and neither owner nor sibling, the copy is in no list, so the
    // test has to free it.
    FreeDesignObject(alone);
}

// The custom parts and trims of a door belong to the copied door; the source
// door's children and parts stay as they were and everything is freed once.
TEST_F(DuplicateTest, ACustomDoorCopyOwnsItsOwnParts)
{
    // Measured before the wall exists, so that freeing the floor's objects at the end must bring
    // the heap back to this state, for the source as well as the copy.
    HeapUse before = MeasureHeap();
    DesignObject* wall = MakeWall(3);
    DesignObject* door = AddDoor(wall, 1);
    DoorWindowType* record = (DoorWindowType*)door->kindData;
    record->style = 512;
    DesignObject* child = NewObject(kKindCadShape);
    AddChild(door, child);
    // Walks the addresses of the list heads, so that each pass can store a new two-piece list in
    // the record. The pieces name the door as owner but are not in its child list; they can be
    // reached only through the record.
    for (DesignObject** list : { &record->outlineParts, &record->paneParts,
                                 &record->extraParts[1] }) {
        DesignObject* first = NewObject(kKindGlassPiece);
        DesignObject* second = NewObject(kKindPanelPiece);
        // Only the first piece gets a point. The copied heads must then report a segmentCount of
        // 1, which shows that the pieces bring their outlines along.
        AddPoint(first, 1, 1);
        first->owner = second->owner = door;
        first->next = second;
        second->prev = first;
        *list = first;
    }
    record->trimAObject = NewObject(kKindCadShape);
    record->trimAObject->owner = door;
    record->trimAPresent = 1;
    // The model is set on the source to show that it is not carried over: the copied record must
    // hold null there.
    record->model = NewObject(kKindDoorWindowModel);
    record->model->owner = door;

    DesignObject* copy = DuplicateObject(wall, nullptr, nullptr, kNoOffset, 1, kDuplicateCopy);
    ASSERT_NE(copy, nullptr);
    // Copying must not disturb the source: its child list still holds just the one shape, with no
    // part or copied piece linked into it.
    EXPECT_EQ(Members(door), std::vector<DesignObject*>{ child });
    DesignObject* doorCopy = copy->firstChild;
    ASSERT_NE(doorCopy, nullptr);
    DoorWindowType* copied = (DoorWindowType*)doorCopy->kindData;
    EXPECT_EQ(copied->model, nullptr);
    EXPECT_EQ(copied->frameParts, nullptr);
    for (DesignObject* list : { copied->outlineParts, copied->paneParts,
                                copied->extraParts[1] }) {
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->next, nullptr);
        // A copied list must be closed in itself. A head whose prev was not null, or a second
        // piece pointing back to the source list, would tie the two doors together.
        EXPECT_EQ(list->prev, nullptr);
        EXPECT_EQ(list->next->prev, list);
        EXPECT_EQ(list->kind, kKindGlassPiece);
        EXPECT_EQ(list->next->kind, kKindPanelPiece);
        EXPECT_EQ(list->owner, doorCopy);
        EXPECT_EQ(list->next->owner, doorCopy);
        EXPECT_EQ(list->segmentCount, 1);
    }
    ASSERT_NE(copied->trimAObject, nullptr);
    EXPECT_NE(copied->trimAObject, record->trimAObject);
    EXPECT_EQ(copied->trimAObject->owner, doorCopy);
    EXPECT_EQ(copied->trimAPresent, 1);
    // The single child is the copy of the CAD shape. The copied parts and trim have the door as
    // owner too, but must stay out of its child list.
    EXPECT_EQ(Members(doorCopy).size(), 1u);

    // Releases both walls with everything that hangs from them. A part missed by the release, or
    // copied without being owned, would show as a difference in the heap.
    FreeLayerObjects(floor_);
    HeapUse after = MeasureHeap();
    EXPECT_TRUE(after == before) << "blocks " << before.blocks << " -> " << after.blocks;
}

TEST_F(DuplicateTest, LinkingAfterASiblingOrAsFirstChildKeepsTheOthers)
{
    DesignObject* a = NewObject(kKindLine, floor_);
    DesignObject* b = NewObject(kKindLine, floor_);
    // A sibling decides the place by itself, even with 0 as the fifth argument: the floor list
    // becomes a, copy, b.
    DesignObject* copy = DuplicateObject(a, nullptr, a, kNoOffset, 0, kDuplicateCopy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(a->next, copy);
    EXPECT_EQ(copy->prev, a);
    EXPECT_EQ(copy->next, b);
    EXPECT_EQ(b->prev, copy);

    DesignObject* group = NewObject(kKindGroup, floor_);
    DesignObject* member = NewObject(kKindCircle);
    AddChild(group, member);
    // An owner without a sibling puts the copy in front of the children already there.
    DesignObject* first = DuplicateObject(b, group, nullptr, kNoOffset, 0, kDuplicateCopy);
    EXPECT_EQ(Members(group), (std::vector<DesignObject*>{ first, member }));
    // No owner is given, yet the copy must get one: it takes the group from the sibling it
    // follows, which Members checks through the owner field.
    DesignObject* inside = DuplicateObject(b, nullptr, first, kNoOffset, 0, kDuplicateCopy);
    EXPECT_EQ(Members(group), (std::vector<DesignObject*>{ first, inside, member }));
}

TEST_F(DuplicateTest, CommandsChooseSelectionMirrorAndChildren)
{
    DesignObject* group = NewObject(kKindGroup, floor_);
    AddPoint(group, 10, 30);
    DesignObject* member = NewObject(kKindCircle);
    AddPoint(member, 20, 40);
    AddChild(group, member);

    // The source point is not selected, so the 1 found in the copy comes from the command.
    DesignObject* bare = DuplicateObject(group, nullptr, nullptr, kNoOffset, 1,
                                         kDuplicateWithoutChildren);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->firstChild, nullptr);
    EXPECT_EQ(bare->firstSegment->selected, 1);

    DesignObject* plain = DuplicateObject(group, nullptr, nullptr, kNoOffset, 1, kDuplicateCopy);
    EXPECT_EQ(plain->firstSegment->selected, 0);
    ASSERT_EQ(Members(plain).size(), 1u);
    EXPECT_EQ(plain->firstChild->firstSegment->selected, 0);

    // The centre is given as x and z. Mirroring gives 2 * centre - value: across, the group's x
    // becomes 2 * 50 - 10 = 90 and its member's 2 * 50 - 20 = 80, with z unchanged. Down, z
    // becomes 2 * 100 - 30 = 170 and x stays.
    gMirrorCentre[0] = 50;
    gMirrorCentre[1] = 100;
    DesignObject* across = DuplicateObject(group, nullptr, nullptr, kNoOffset, 1,
                                           kDuplicateMirrorHorizontal);
    EXPECT_EQ(across->firstSegment->selected, 1);
    EXPECT_EQ(across->firstSegment->point[0], 90);
    EXPECT_EQ(across->firstSegment->point[2], 30);
    ASSERT_NE(across->firstChild, nullptr);
    EXPECT_EQ(across->firstChild->firstSegment->point[0], 80);
    DesignObject* down = DuplicateObject(group, nullptr, nullptr, kNoOffset, 1,
                                         kDuplicateMirrorVertical);
    EXPECT_EQ(down->firstSegment->point[0], 10);
    EXPECT_EQ(down->firstSegment->point[2], 170);
}

TEST_F(DuplicateTest, PhotoCopiesGetANewCustomTexture)
{
    DesignObject* photo = NewObject(kKindPhotoImage, floor_);
    AddPoint(photo, 0, 0);
    AddPoint(photo, 10, 0);
    photo->image = _strdup("C:\\photos\\front.bmp");
    photo->material2 = photo->material3 = photo->material4 = 20000;
    // The counter holds the next free id. The photo copy takes 20007 and leaves 20008, which the
    // photo plant copied further down takes in turn, leaving 20009.
    gNextCustomTextureId = 20007;
    DesignObject* copy = DuplicateObject(photo, nullptr, nullptr, kNoOffset, 1, kDuplicateCopy);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->image, nullptr);
    EXPECT_NE(copy->image, photo->image);
    EXPECT_STREQ((const char*)copy->image, "C:\\photos\\front.bmp");
    EXPECT_EQ(copy->material2, 20007);
    EXPECT_EQ(copy->material3, 20007);
    EXPECT_EQ(copy->material4, 20007);
    // The new id has to reach the points as well as the object, since every point has two
    // materials of its own.
    for (ObjectSegment* s = copy->firstSegment; s; s = s->next) {
        EXPECT_EQ(s->materialA, 20007);
        EXPECT_EQ(s->materialB, 20007);
    }
    EXPECT_EQ(gNextCustomTextureId, 20008);

    // A photo plant likewise; an ordinary plant keeps its materials.
    DesignObject* plant = NewObject(kKindPlant, floor_);
    plant->subkind = kSubkindPhotoPlant;
    plant->kindData = _strdup("C:\\plants\\fern.bmp");
    plant->plantInfo = (PlantInfo*)calloc(1, sizeof(PlantInfo));
    strcpy(plant->plantInfo->CommonName, "Fern");
    DesignObject* plantCopy = DuplicateObject(plant, nullptr, nullptr, kNoOffset, 1,
                                              kDuplicateCopy);
    EXPECT_STREQ((const char*)plantCopy->kindData, "C:\\plants\\fern.bmp");
    EXPECT_NE(plantCopy->kindData, plant->kindData);
    ASSERT_NE(plantCopy->plantInfo, nullptr);
    EXPECT_NE(plantCopy->plantInfo, plant->plantInfo);
    EXPECT_STREQ(plantCopy->plantInfo->CommonName, "Fern");
    EXPECT_EQ(plantCopy->material2, 20008);
    EXPECT_EQ(gNextCustomTextureId, 20009);
    // The same plant is now an ordinary one, though its kind data still holds the path. The copy
    // must go by the subkind: it gets no path, keeps material 5 and uses up no texture id.
    plant->subkind = 0;
    plant->material2 = 5;
    DesignObject* ordinary = DuplicateObject(plant, nullptr, nullptr, kNoOffset, 1,
                                             kDuplicateCopy);
    EXPECT_EQ(ordinary->kindData, nullptr);
    EXPECT_EQ(ordinary->material2, 5);
    EXPECT_EQ(gNextCustomTextureId, 20009);
}

// Text copies own their string and font; freeing a text gives back both,
// also for a text that has a font but no string.
TEST_F(DuplicateTest, TextCopiesOwnTheirStringAndFont)
{
    HeapUse before = MeasureHeap();
    DesignObject* text = NewObject(kKindText, floor_);
    text->kindData = _strdup("Kitchen");
    LOGFONTA* font = (LOGFONTA*)calloc(1, sizeof(LOGFONTA));
    font->lfHeight = 14;
    strcpy(font->lfFaceName, "Arial");
    // For a text, auxValue holds a pointer to its font, while for the polygon in the first test it
    // was a plain number. A text therefore can't be copied by value here, or two objects would own
    // one font.
    text->auxValue = (intptr_t)font;
    DesignObject* copy = DuplicateObject(text, nullptr, nullptr, kNoOffset, 1, kDuplicateCopy);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->kindData, text->kindData);
    EXPECT_STREQ((const char*)copy->kindData, "Kitchen");
    ASSERT_NE(copy->auxValue, 0);
    EXPECT_NE(copy->auxValue, text->auxValue);
    EXPECT_EQ(((LOGFONTA*)copy->auxValue)->lfHeight, 14);
    EXPECT_STREQ(((LOGFONTA*)copy->auxValue)->lfFaceName, "Arial");

    free(text->kindData);
    // Must follow the free, because the copy below and the release at the end both look at this
    // pointer.
    text->kindData = nullptr;
    DesignObject* fontOnly = DuplicateObject(text, nullptr, nullptr, kNoOffset, 1,
                                             kDuplicateCopy);
    EXPECT_EQ(fontOnly->kindData, nullptr);
    EXPECT_NE(fontOnly->auxValue, text->auxValue);

    // Three texts are on the floor by now: the source, its full copy and the one with a font only.
    // Their strings and fonts must be gone when the heap is measured again.
    FreeLayerObjects(floor_);
    HeapUse after = MeasureHeap();
    EXPECT_TRUE(after == before) << "blocks " << before.blocks << " -> " << after.blocks;
}

TEST_F(DuplicateTest, KindDataCopiesAndReleases)
{
    HeapUse before = MeasureHeap();
    DesignObject* cabinet = NewObject(kKindGroup, floor_);
    cabinet->subkind = kSubkindCabinetGroup;
    uint8_t* block = (uint8_t*)calloc(1, kCabinetGroupRecordBytes);
    // Marking the first and the last byte lets the memcmp below catch a copy that stops short of
    // the full record.
    block[0] = 1;
    block[kCabinetGroupRecordBytes - 1] = 2;
    cabinet->kindData = block;
    DesignObject* cabinetCopy = DuplicateObject(cabinet, nullptr, nullptr, kNoOffset, 1,
                                                kDuplicateCopy);
    ASSERT_NE(cabinetCopy->kindData, nullptr);
    EXPECT_NE(cabinetCopy->kindData, block);
    EXPECT_EQ(memcmp(cabinetCopy->kindData, block, kCabinetGroupRecordBytes), 0);

    DesignObject* picture = NewObject(kKindMetafilePicture, floor_);
    MetafileRecord* record = (MetafileRecord*)calloc(1, sizeof(MetafileRecord));
    // A null name makes a metafile in memory. Drawing goes to its device context, and
    // CloseMetaFile turns that into the handle the record keeps.
    HDC dc = CreateMetaFileA(nullptr);
    ASSERT_NE(dc, nullptr);
    Rectangle(dc, 0, 0, 10, 10);
    record->metafile = CloseMetaFile(dc);
    record->values[2] = 42;
    picture->kindData = record;
    DesignObject* pictureCopy = DuplicateObject(picture, nullptr, nullptr, kNoOffset, 1,
                                                kDuplicateCopy);
    MetafileRecord* copied = (MetafileRecord*)pictureCopy->kindData;
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->values[2], 42);
    ASSERT_NE(copied->metafile, nullptr);
    // The handle must be a new one. If both records held the same metafile, releasing one picture
    // would take it from the other.
    EXPECT_NE(copied->metafile, record->metafile);

    // Kinds whose kind data is rebuilt by their tools are copied without it.
    DesignObject* dimension = NewObject(kKindValueDimension, floor_);
    dimension->kindData = calloc(1, sizeof(DimensionValueRecord));
    DesignObject* dimensionCopy = DuplicateObject(dimension, nullptr, nullptr, kNoOffset, 1,
                                                  kDuplicateCopy);
    EXPECT_EQ(dimensionCopy->kindData, nullptr);

    FreeLayerObjects(floor_);
    HeapUse after = MeasureHeap();
    EXPECT_TRUE(after == before) << "blocks " << before.blocks << " -> " << after.blocks;
}

TEST_F(DuplicateTest, DerivedPiecesAreFreedOnceAndNeverTheOwnerTheyName)
{
    // A fence's pieces are fences themselves: one whose kind data named the
    // fence would free the fence as its own pieces if it kept the name.
    DesignObject* fence = NewObject(kKindFence);
    AddPoint(fence, 0, 0);
    AddPoint(fence, 100, 0);
    // The pieces form a list of their own, headed by the fence's kindData. They are on no layer
    // and have no owner, so releasing the fence's kind data is what frees them.
    DesignObject* pieces[4] = {};
    for (int i = 0; i < 4; i++) {
        pieces[i] = NewObject(kKindFence);
        AddPoint(pieces[i], (float)i, 0);
        AddPoint(pieces[i], (float)i, 10);
        if (i > 0) {
            pieces[i]->prev = pieces[i - 1];
            pieces[i - 1]->next = pieces[i];
        }
    }
    pieces[1]->kindData = fence;
    pieces[3]->kindData = fence;
    fence->kindData = pieces[0];
    // Counted once everything is built, so the fence and its two points are included. The release
    // must take away exactly 4 objects and 4 * 2 = 8 segments.
    const size_t objects = ObjectRecordPool().LiveRecords();
    const size_t segments = SegmentRecordPool().LiveRecords();

    FreeObjectKindData(fence);
    EXPECT_EQ(fence->kindData, nullptr);
    EXPECT_EQ(ObjectRecordPool().LiveRecords(), objects - 4);
    EXPECT_EQ(SegmentRecordPool().LiveRecords(), segments - 8);
    // The fence itself stands as it was.
    ASSERT_TRUE(ObjectRecordPool().Holds(fence));
    ASSERT_EQ(ObjectRecordPool().LiveRecords(), objects - 4);
    EXPECT_EQ(fence->kind, kKindFence);
    EXPECT_EQ(fence->segmentCount, 2);
    EXPECT_EQ(Point(fence, 2)->point[0], 100.0f);
    FreeDesignObject(fence);
}

TEST_F(DuplicateTest, FreeingAPlacementTakesItOutOfItsOpeningChain)
{
    DesignObject* wall = MakeWall(3);
    DesignObject* doors[3];
    // The three doors share the span from point 1 to point 2. The chain below runs through their
    // records, separately from the wall's child list.
    for (DesignObject*& d : doors) d = AddDoor(wall, 1);
    DoorWindowType* r0 = (DoorWindowType*)doors[0]->kindData;
    DoorWindowType* r1 = (DoorWindowType*)doors[1]->kindData;
    DoorWindowType* r2 = (DoorWindowType*)doors[2]->kindData;
    r0->nextOpening = r1;
    r1->prevOpening = r0;
    r1->nextOpening = r2;
    r2->prevOpening = r1;
    // The middle door has to leave two lists: r0 and r2 must be joined to each other, and the wall
    // must keep just the outer two doors. r1 is not read again, since its door is gone.
    FreeDesignObject(doors[1]);
    EXPECT_EQ(r0->nextOpening, r2);
    EXPECT_EQ(r2->prevOpening, r0);
    EXPECT_EQ(Members(wall), (std::vector<DesignObject*>{ doors[0], doors[2] }));
}

TEST_F(DuplicateTest, OwnersAndGroupedObjects)
{
    DesignObject* group = NewObject(kKindGroup, floor_);
    DesignObject* wall = NewObject(kKindWall);
    AddChild(group, wall);
    DesignObject* door = NewObject(kKindDoor);
    AddChild(wall, door);
    // The walk goes up from door to wall to group. An object without an owner is its own outermost
    // owner, and null gives null.
    EXPECT_EQ(FindOutermostOwner(door), group);
    EXPECT_EQ(FindOutermostOwner(group), group);
    EXPECT_EQ(FindOutermostOwner(nullptr), nullptr);

    EXPECT_FALSE(IsGroupedObject(nullptr));
    EXPECT_TRUE(IsGroupedObject(group));
    EXPECT_TRUE(IsGroupedObject(wall));   // a member of a group
    EXPECT_FALSE(IsGroupedObject(door));  // an attachment of its wall

    DesignObject* host = NewObject(kKindWall, floor_);
    DesignObject* lone = NewObject(kKindWindow, floor_);
    // Having a child doesn't make a wall a group, and a door hanging from it doesn't count as
    // grouped.
    AddChild(host, NewObject(kKindDoor));
    EXPECT_FALSE(IsGroupedObject(host));
    EXPECT_FALSE(IsGroupedObject(host->firstChild));
    EXPECT_FALSE(IsGroupedObject(lone));
    for (int16_t kind : { kKindDeck, kKindFreehandRoof }) {
        DesignObject* o = NewObject(kind, floor_);
        AddChild(o, NewObject(kKindDeckSteps));
        EXPECT_FALSE(IsGroupedObject(o)) << kind;
        EXPECT_FALSE(IsGroupedObject(o->firstChild)) << kind;
    }
    // These kinds hang from the same wall as attachments, so they aren't grouped either. The
    // circle below has that wall as owner too and does count as grouped: under a wall, the kind of
    // the child decides.
    for (int16_t kind : { kKindRoofPiece, kKindTubShowerSpa, kKindWallHungComponent }) {
        DesignObject* o = NewObject(kind);
        AddChild(host, o);
        EXPECT_FALSE(IsGroupedObject(o)) << kind;
    }
    DesignObject* circle = NewObject(kKindCircle);
    AddChild(host, circle);
    EXPECT_TRUE(IsGroupedObject(circle));
}

TEST_F(DuplicateTest, GroupingAndUngroupingKeepTheOrder)
{
    DesignObject* stay = NewObject(kKindLine, floor_);
    DesignObject* objects[3];
    for (DesignObject*& o : objects) {
        o = NewObject(kKindRectangle, floor_);
        AddPoint(o, 1, 1, 1);
    }
    // Taken after the rectangles but before the group, because Ungroup must free the group and
    // leave the rectangles alive.
    HeapUse before = MeasureHeap();
    DesignObject* group = NewObject(kKindGroup, floor_);
    group->shown = 0;
    gPendingGroup = group;
    // Offering the pending group to itself returns it without making it its own child, as the
    // member list below confirms.
    EXPECT_EQ(AddToPendingGroup(group), group);
    for (DesignObject* o : objects) EXPECT_EQ(AddToPendingGroup(o), group);
    EXPECT_EQ(Members(group), (std::vector<DesignObject*>{ objects[0], objects[1], objects[2] }));
    for (DesignObject* o : objects) EXPECT_EQ(o->floor, floor_);
    EXPECT_EQ(objects[2]->next, nullptr);
    // The rectangles stood between this line and the group on the floor. Once they have moved into
    // the group, the two become neighbours.
    EXPECT_EQ(stay->next, group);
    EXPECT_EQ(AddToPendingGroup(nullptr), group);

    // Deselection works while a plan window exists.
    HWND plan = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(plan, nullptr);
    // The window is a global, so it is borrowed for this one call. It is put back before
    // DestroyWindow, and so never names a destroyed window.
    HWND savedPlan = gPlanWindow;
    gPlanWindow = plan;
    Ungroup(group);
    gPlanWindow = savedPlan;
    DestroyWindow(plan);
    EXPECT_EQ(gPendingGroup, nullptr);   // the freed group is no longer pending
    // The vector below allocates memory, so the heap has to be measured before it is filled.
    HeapUse after = MeasureHeap();
    EXPECT_TRUE(after == before) << "blocks " << before.blocks << " -> " << after.blocks;
    std::vector<DesignObject*> order;
    DesignObject* prev = nullptr;
    for (DesignObject* o = floor_->firstObject; o; o = o->next) {
        EXPECT_EQ(o->prev, prev);
        EXPECT_EQ(o->owner, nullptr);
        EXPECT_EQ(o->floor, floor_);
        order.push_back(o);
        prev = o;
    }
    // The members return to the floor in their old order and take the place where the group stood,
    // right after the line.
    EXPECT_EQ(order, (std::vector<DesignObject*>{ stay, objects[0], objects[1], objects[2] }));
    // The rectangles were built with a selected point, so the zeros show that ungrouping
    // deselects.
    for (DesignObject* o : objects) EXPECT_EQ(o->firstSegment->selected, 0);

    // Only groups are dissolved.
    Ungroup(objects[0]);
    EXPECT_EQ(floor_->firstObject->next, objects[0]);
}

}  // namespace
