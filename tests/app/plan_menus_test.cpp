// The plan's context menus read back item by item for each object kind,
// the items carried out in place, and the start of the workshop and the
// cabinet program with their questions and failures.
#include "plan_test_fixture.h"

#include "model/kind_records.h"
#include "support/dialog_driver.h"

#include "support/stand_in.h"

namespace {

using namespace frame_testing;

// The menu as one line: "Text#id" per item, "*" when checked, "~" when
// greyed, "-" for a separator, ">Text" for a submenu.
std::string Describe(HMENU menu)
{
    // Items are joined with " | ". Testing the text rather than the index works because even an
    // item with an empty label adds at least ">", "-" or "#id".
    std::string text;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; i++) {
        if (!text.empty()) text += " | ";
        char label[128] = "";
        // The buffer holds 127 characters, so a longer label would be cut. It is cleared on each
        // pass, so an item without text reads as empty and not as the label before it.
        GetMenuStringA(menu, (UINT)i, label, sizeof label, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, (UINT)i, MF_BYPOSITION);
        // A submenu's state carries its item count in the high byte.
        if (GetSubMenu(menu, i)) {
            // The submenu's own items are not listed; a test that needs them describes the submenu
            // by itself, as the Move To Plan test does.
            text += std::string(">") + label;
        } else if (state & MF_SEPARATOR) {
            text += "-";
        } else {
            text += label;
            text += "#" + std::to_string(GetMenuItemID(menu, i));
            // The star is added before the tilde, so an item both checked and greyed ends in "*~",
            // as in "Dimension Wall Surfaces#10005*~".
            if (state & MF_CHECKED) text += "*";
            if (state & MF_GRAYED) text += "~";
        }
    }
    return text;
}

// The expected texts below put this group in front of an object's own items. Kinds whose menu has
// no Rotate item are compared with the shorter text after it.
const char kEdit[] = "Cut#18 | Copy#19 | Paste#20 | Clear#5199 | - | Move...#5215 | Rotate...#5216";
const char kEditWithoutRotate[] = "Cut#18 | Copy#19 | Paste#20 | Clear#5199 | - | Move...#5215";

class PlanMenuTest : public PlanTest {
protected:
    // The object's menu as built for a press with this hit record, with the
    // "Move To Plan" submenu of its owner; empty when none is built.
    std::string MenuOf(DesignObject* object, const HitRecord& hit, ObjectMenuInfo* info = nullptr)
    {
        // The submenu is built for the outermost owner, not for the object itself, so a part
        // inside a group would show the plan of the whole group.
        HMENU plan = BuildMoveToPlanMenu(FindOutermostOwner(object));
        ObjectMenuInfo local;
        HMENU menu = BuildObjectMenu(object, &hit, plan, info ? info : &local);
        std::string text = menu ? Describe(menu) : std::string();
        // Whoever holds the submenu must destroy it. Once attached it goes with the object's menu,
        // because DestroyMenu also destroys submenus; destroying it again would use a dead handle.
        // When it was not attached, or no menu was built, it has to be destroyed separately.
        const bool attached = (info ? info : &local)->planAttached;
        if (menu) DestroyMenu(menu);
        if (!attached) DestroyMenu(plan);
        return text;
    }

    // Builds a press on the span between the object's first two points. For AddWall(0, 0, 100, 0)
    // segmentA is the point at x = 0 and segmentB the one at x = 100. An object without points
    // gives null for both.
    HitRecord EdgeHit(DesignObject* object)
    {
        HitRecord hit = {};
        hit.hit = 1;
        hit.edgeHit = 1;
        hit.object = object;
        hit.segmentA = object->firstSegment;
        hit.segmentB = object->firstSegment ? object->firstSegment->next : nullptr;
        return hit;
    }
};

TEST_F(PlanMenuTest, WallMenusFollowTheWallsSideAndTheClickedSpan)
{
    DesignObject* wall = AddWall(0, 0, 100, 0);
    // The subkind decides the wording and the conversion offered: an exterior wall can become
    // interior (10007), while subkind 0 reads as interior and can become exterior (10008).
    wall->subkind = kSubkindExteriorWall;
    EXPECT_EQ(std::string(kEdit)
                  + " | - | Exterior Wall Properties...#10000 | Wall Segment Properties...#10001"
                    " | - | Convert Wall to Interior#10007 | - | Automatic Dimensioning#10002*"
                    " | Window/Door Callouts#10003* | - | Dimension Wall Centers#10004*"
                    " | Dimension Wall Surfaces#10005 | - | Flip Dimension Inside/Outside#10006"
                    " | - | Set Elevation...#5271",
              MenuOf(wall, EdgeHit(wall)));

    // An interior wall whose span has automatic dimensioning and callouts
    // off and measures from the surfaces.
    wall->subkind = 0;
    // Both flags are negative: setting them takes the check marks away. With automatic
    // dimensioning off, items 10004 to 10006 stay in the menu but are greyed.
    wall->firstSegment->segmentFlags = kWallSegmentNoAutoDimension | kWallSegmentNoCallouts;
    // The value 0 checks the wall centers item and 1 checks the surfaces item. The check stays
    // visible although the item is greyed.
    wall->firstSegment->dimensionReference = 1;
    EXPECT_EQ(std::string(kEdit)
                  + " | - | Interior Wall Properties...#10000 | Wall Segment Properties...#10001"
                    " | - | Convert Wall to Exterior#10008 | - | Automatic Dimensioning#10002"
                    " | Window/Door Callouts#10003 | - | Dimension Wall Centers#10004~"
                    " | Dimension Wall Surfaces#10005*~ | - | Flip Dimension Inside/Outside#10006~"
                    " | - | Set Elevation...#5271",
              MenuOf(wall, EdgeHit(wall)));

    // Without a clicked segment the span items are left out.
    HitRecord whole = {};
    // The flags set above still apply, so 10002 and 10003 stay unchecked. Items 10004 to 10006 are
    // gone rather than greyed, while Wall Segment Properties remains.
    whole.hit = 1;
    whole.object = wall;
    EXPECT_EQ(std::string(kEdit)
                  + " | - | Interior Wall Properties...#10000 | Wall Segment Properties...#10001"
                    " | - | Convert Wall to Exterior#10008 | - | Automatic Dimensioning#10002"
                    " | Window/Door Callouts#10003 | - | Set Elevation...#5271",
              MenuOf(wall, whole));
}

TEST_F(PlanMenuTest, EveryKindGetsItsItemsAndOnlySomeMoveToAnotherPlan)
{
    struct Case {
        int16_t kind;
        int32_t subkind;
        const char* menu;   // after the Edit group and its separator where it has one
        bool edit;          // begins with the Edit group (with Rotate)
    };
    // Item ids have a meaning only together with the kind of object: 10001 is the square footage
    // for a floor, but the elevation for a roof and the planting age has 5237. Whoever carries out
    // an id must therefore know the object it was chosen for.
    const Case cases[] = {
        { kKindFloor, 0, "Floor Square Footage...#10001 | - | Floor Properties...#10002 | - | >Move To Plan | - | Set Elevation...#5271", true },
        { kKindRoof, 0, "Set Roof Elevation...#10001 | - | Roof Properties...#10000", true },
        { kKindLibraryObject3D, 0, "Elevate Object...#10001 | - | 3D Formcraft...#10000 | - | Set Elevation...#5271 | Float Above Topography#5326", true },
        { kKindCabinet, 0, "Elevate Cabinet...#10001 | - | Cabcraft...#10000 | - | Set Elevation...#5271", true },
        { kKindPropertyLine, 0, "Property Line Square Footage...#10001 | - | >Move To Plan", true },
        { kKindFence, 0, "Fence Properties...#10000 | - | >Move To Plan | - | Set Elevation...#5271 | Float Above Topography#5326", true },
        { kKindPlant, 0, "Planting Age...#5237 | - | Plant Details...#10000 | - | >Move To Plan | - | Set Elevation...#5271 | Float Above Topography#5326", true },
        { kKindCadShape, 1, "Automatic Dimensioning#10002*", true },
        { 50, 0, "Floor/Ground Square Footage...#2 | - | >Move To Plan | - | Set Elevation...#5271", true },
        { kKindAirDuct, 0, "HVAC Duct Properties...#10000 | - | >Move To Plan", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        DesignObject* object = AddBoxObject(c.kind, 0, 0, 10, 10);
        object->subkind = c.subkind;
        HitRecord hit = {};
        hit.hit = 1;
        // The press is on the first corner, so segmentB stays null. These kinds still get their
        // full menu from it, unlike the deck in the next test.
        hit.pointHit = 1;
        hit.object = object;
        hit.segmentA = object->firstSegment;
        EXPECT_EQ(std::string(kEdit) + " | - | " + c.menu, MenuOf(object, hit));
    }
}

TEST_F(PlanMenuTest, SmallMenusChecksAndTheMenusThatAreNotBuilt)
{
    HitRecord hit = {};
    // This one record serves several objects below, with just its object changed. It names no
    // segment, so the menus built from it cannot depend on a clicked span.
    hit.hit = 1;
    DesignObject* door = AddBoxObject(kKindDoor, 0, 0, 10, 10);
    hit.object = door;
    EXPECT_EQ("Clear#5199 | - | Door Properties...#10000", MenuOf(door, hit));

    DesignObject* text = AddBoxObject(kKindText145, 0, 0, 10, 10);
    // The alignment counts from 0 while the items count from 10001, so 2 checks item 10001 + 2 =
    // 10003, Align Right.
    text->alignment = 2;
    hit.object = text;
    EXPECT_EQ(std::string(kEditWithoutRotate)
                  + " | - | Edit Text...#10000 | - | Align Left#10001 | Align Center#10002"
                    " | Align Right#10003*",
              MenuOf(text, hit));

    DesignObject* hung = AddBoxObject(kKindTubShowerSpa, 0, 0, 10, 10);
    hung->subkind = kSubkindWallHungComponent;
    // The hit names no segment, yet the check follows the value in the object's first segment. The
    // two items have ids of their own, 11000 and 11001, not the wall's 10004 and 10005.
    hung->firstSegment->dimensionReference = 1;
    hit.object = hung;
    EXPECT_EQ("Clear#5199 | - | Dimension Wall Centers#11000 | Dimension Wall Surfaces#11001*",
              MenuOf(hung, hit));

    // A circle offers no automatic dimensioning.
    DesignObject* circle = AddBoxObject(kKindCadShape, 0, 0, 10, 10);
    circle->subkind = 2;
    hit.object = circle;
    EXPECT_EQ(std::string(kEdit), MenuOf(circle, hit));

    // A deck clicked on a corner point gets no menu at all.
    DesignObject* deck = AddBoxObject(kKindDeck, 0, 0, 10, 10);
    HitRecord point = {};
    point.hit = 1;
    point.pointHit = 1;
    point.object = deck;
    point.segmentA = deck->firstSegment;
    // The empty text means that no menu was built. The same deck pressed on an edge gets its long
    // menu below, so the kind of hit makes the difference.
    EXPECT_EQ("", MenuOf(deck, point));
    // Despite its name the field is set on a deck here; the menu expected with 1.0 in it has Step
    // Style Closed checked and Step Style Open unchecked.
    deck->plantAge = 1.0f;
    deck->firstSegment->segmentFlags = kDeckSegmentSkirtTrim;
    EXPECT_EQ(std::string(kEdit)
                  + " | - | Deck Square Footage...#10001 | - | Deck Height...#10002 | - "
                    "| Include Handrail#10003 | Include Skirt Trim#10004* | - | Insert Steps#10005"
                    " | - | Step Style Open#10007 | Step Style Closed#10008* | - "
                    "| Deck Segment Properties...#10006 | - | >Move To Plan | - "
                    "| Set Elevation...#5271",
              MenuOf(deck, EdgeHit(deck)));

    // Groups get the Edit group, which the system sends to the frame.
    DesignObject* group = AddBoxObject(kKindGroup, 0, 0, 10, 10);
    hit.object = group;
    // Passing a record in lets the test read returnsCommand after MenuOf has already destroyed the
    // menu.
    ObjectMenuInfo info;
    EXPECT_EQ(std::string(kEdit), MenuOf(group, hit, &info));
    EXPECT_FALSE(info.returnsCommand);
}

TEST_F(PlanMenuTest, MoveToPlanChecksTheOwnersSinglePlan)
{
    DesignObject* fence = AddBoxObject(kKindFence, 0, 0, 10, 10);
    fence->planMask = kPlanLandscape;
    // This menu is never attached to another, so the test itself has to destroy it each time.
    HMENU menu = BuildMoveToPlanMenu(fence);
    EXPECT_EQ("Foundation#5335 | Floor#5336 | Electrical#5337 | Plumbing#5338 | Roofing#5339"
              " | HVAC#5340 | Deck#5341 | Landscape#5342*",
              Describe(menu));
    DestroyMenu(menu);
    // With two plans set no single item could stand for the owner, so none is checked.
    fence->planMask = kPlanFloor | kPlanDeck;
    menu = BuildMoveToPlanMenu(fence);
    EXPECT_EQ(std::string::npos, Describe(menu).find('*'));
    DestroyMenu(menu);
}

TEST_F(PlanMenuTest, InPlaceItemsActOnTheObjectAndTheRestGoToTheFrame)
{
    DesignObject* wall = AddWall(0, 0, 100, 0);
    HitRecord hit = EdgeHit(wall);
    ClearUndoHistory();

    // The item works as a toggle on the clicked span: it was on, so choosing it sets the flag that
    // switches it off.
    RunObjectMenuCommand(wall, &hit, settings_, 10002);
    EXPECT_EQ(kWallSegmentNoAutoDimension, wall->firstSegment->segmentFlags);
    EXPECT_EQ("Automatic Dimensioning", LastUndoLabel());
    // The step before switched automatic dimensioning off, a state in which the menu greys this
    // item and the next. Called directly, the command is still carried out: the greying guards the
    // menu, not the command.
    RunObjectMenuCommand(wall, &hit, settings_, 10006);
    EXPECT_EQ(1, wall->firstSegment->dimensionFlipped);
    EXPECT_EQ("Flip Dimension Inside/Outside", LastUndoLabel());
    RunObjectMenuCommand(wall, &hit, settings_, 10005);
    EXPECT_EQ(1, wall->firstSegment->dimensionReference);
    EXPECT_EQ("Dimension Wall Surfaces", LastUndoLabel());

    // Text alignment stores no step.
    DesignObject* text = AddBoxObject(kKindText145, 200, 200, 210, 210);
    const int32_t steps = UndoSteps();
    // The hit still describes the wall. The alignment must be written to the object passed in, so
    // the text changes whatever the record points to.
    RunObjectMenuCommand(text, &hit, settings_, 10003);
    EXPECT_EQ(2, text->alignment);
    EXPECT_EQ(steps, UndoSteps());

    // "Cut" goes to the frame as the Edit menu's command would.
    SetObjectSelected(text, 1, 0);
    // The label is checked without pumping messages, so the frame must have handled the command
    // before this call returns.
    RunObjectMenuCommand(text, &hit, settings_, kCmdCut);
    EXPECT_EQ("Cut", LastUndoLabel());
}

TEST_F(PlanMenuTest, PropertiesDialogsStoreTheirStepOnlyWhenConfirmedWhereTheyWriteBack)
{
    DesignObject* pier = AddBoxObject(kKindPier, 0, 0, 10, 10);
    ClearUndoHistory();
    {
        // The answerer lives as long as its block, so the Cancel answer is gone before the OK
        // answerer below is set up.
        BoxAnswerer cancel(IDCANCEL);
        RunDoubleClickAction(pier, nullptr, settings_);
        ASSERT_EQ(1u, cancel.Boxes().size());
        EXPECT_EQ("Foundation Pier Properties", cancel.Boxes()[0].caption);
    }
    EXPECT_EQ(0, UndoSteps());
    {
        BoxAnswerer ok(IDOK);
        RunDoubleClickAction(pier, nullptr, settings_);
    }
    EXPECT_EQ("Foundation Pier Properties", LastUndoLabel());

    // The wall's properties store their step whatever the answer.
    DesignObject* wall = AddWall(0, 50, 100, 50);
    testing_support::DialogDriver cancel("Interior Wall Properties");
    cancel.Cancel();
    // The last label until now is that of the pier, so a wall dialog that stored no step on Cancel
    // would show up in the check below.
    ASSERT_TRUE(cancel.Run([&] { RunDoubleClickAction(wall, nullptr, settings_); }))
        << cancel.failure();
    EXPECT_EQ("Wall Properties", LastUndoLabel());
}

TEST_F(PlanMenuTest, ShowerDialogWritesTheSizeBackThroughItsRecordAndAlwaysSaysShower)
{
    DesignObject* tub = AddBoxObject(kKindTubShowerSpa, 0, 0, 10, 10);
    // This subkind gives the box the caption "Spa Tub Properties", while the undo step stored on
    // OK is still labelled "Shower Properties".
    tub->subkind = 96;
    DoorWindowType* record = (DoorWindowType*)calloc(1, sizeof(DoorWindowType));
    ASSERT_NE(nullptr, record);
    record->width = 72.0f;
    record->height = 36.0f;
    tub->kindData = record;
    ClearUndoHistory();
    {
        BoxAnswerer cancel(IDCANCEL);
        // Two calls are made but one box is counted. The menu's item 10000 does open the
        // properties, as the OK pass below shows, so the double click opens none for this kind.
        RunDoubleClickAction(tub, nullptr, settings_);
        HitRecord hit = {};
        RunObjectMenuCommand(tub, &hit, settings_, 10000);
        ASSERT_EQ(1u, cancel.Boxes().size());
        EXPECT_EQ("Spa Tub Properties", cancel.Boxes()[0].caption);
    }
    EXPECT_EQ(0, UndoSteps());
    {
        BoxAnswerer ok(IDOK);
        HitRecord hit = {};
        RunObjectMenuCommand(tub, &hit, settings_, 10000);
    }
    EXPECT_EQ("Shower Properties", LastUndoLabel());
    // The answer was a plain OK, so the sizes should come back unchanged; the tolerance leaves
    // room for rounding on their way through the dialog.
    EXPECT_NEAR(72.0f, record->width, 0.001f);
    EXPECT_NEAR(36.0f, record->height, 0.001f);
}

// ---- sibling programs ---------------------------------------------------------------

TEST_F(PlanMenuTest, RestartQuestionAnsweredNoLeavesEverythingAsItWas)
{
    ASSERT_TRUE(testing_support::CopySelfAs(Path("\\T!3DFCR.EXE")));
    DesignObject* first = AddBoxObject(kKindLibraryObject3D, 0, 0, 10, 10);
    DesignObject* second = AddBoxObject(kKindLibraryObject3D, 20, 0, 30, 10);
    SetObjectSelected(first, 1, 0);
    SetObjectSelected(second, 1, 0);
    // Sets up by hand the state after an earlier hand-out: the workshop counts as open and holds
    // the first object.
    gFormcraftRunning = 1;
    gObjectOutForEditing = first;
    {
        BoxAnswerer no(IDNO);
        StartSiblingProgram(SiblingProgram::Workshop, second);
        ASSERT_EQ(1u, no.Boxes().size());
        EXPECT_EQ("Restart 3D Formcraft?", no.Boxes()[0].caption);
        EXPECT_EQ("The 3D Formcraft is already open.  Do you want to restart the 3D Formcraft?",
                  no.Boxes()[0].text);
    }
    EXPECT_EQ(1, gFormcraftRunning);
    EXPECT_EQ(first, gObjectOutForEditing);
    EXPECT_TRUE(IsAnySegmentSelected(first));
    EXPECT_TRUE(IsAnySegmentSelected(second));
    // The question has to come before anything is written or deselected; otherwise a No would
    // leave an exchange file or a changed selection behind.
    EXPECT_FALSE(testing_support::FileExists(Path("\\T!3DFCR.TMP")));

    // Yes restarts it with the new object.
    {
        BoxAnswerer yes(IDYES);
        StartSiblingProgram(SiblingProgram::Workshop, second);
    }
    EXPECT_FALSE(testing_support::TakeRecordedCommandLine(dir_.path()).empty());
    EXPECT_EQ(second, gObjectOutForEditing);
    // Both objects were selected before. After the restart the first one no longer is, so it is
    // not taken along with the second.
    EXPECT_FALSE(IsAnySegmentSelected(first));
}

TEST_F(PlanMenuTest, CabinetProgramGetsTheCabinetAndTheMetricLetter)
{
    ASSERT_TRUE(testing_support::CopySelfAs(Path("\\T!Cabinet.EXE")));
    // A cabinet: a cabinet group with its header around its parts.
    DesignObject* part = AddBoxObject(kKindCabinet, 0, 0, 10, 10);
    DesignObject* cabinet = AddBoxObject(kKindGroup, 0, 0, 10, 10);
    // AddBoxObject has put the part in the floor's list. It must leave that list before it becomes
    // the cabinet's child, or it would be reached both from the floor and through its owner.
    UnlinkObject(part);
    part->owner = cabinet;
    cabinet->firstChild = part;
    cabinet->subkind = kSubkindCabinetGroup;
    cabinet->kindData = calloc(1, kCabinetGroupRecordBytes);
    SetObjectSelected(part, 1, 0);
    settings_->unitSystem = 4;
    HitRecord hit = {};
    // The command is given the part, but the cabinet around it is what goes out:
    // gCabinetOutForEditing names the owner below.
    RunObjectMenuCommand(part, &hit, settings_, 10000);
    // Unit system 4 adds the letter M straight after the path with no blank between, so the
    // argument ends in "T!Cabinet.TMPM".
    EXPECT_EQ("\"" + Path("\\T!Cabinet.EXE") + "\" " + Path("\\T!Cabinet.TMP") + "M",
              testing_support::TakeRecordedCommandLine(dir_.path()));
    EXPECT_EQ(1, gCabcraftRunning);
    EXPECT_EQ(cabinet, gCabinetOutForEditing);
    // The cabinet exchange file of version 10450 carries the header block.
    const std::vector<uint8_t> file = testing_support::ReadFileBytes(Path("\\T!Cabinet.TMP"));
    // The size is asserted first because the range of ten bytes below would otherwise run past the
    // end of a short file.
    ASSERT_GE(file.size(), 10u);
    // Numbers are stored high byte first: 0x28D2 is 40 * 256 + 210 = 10450, the version, and the
    // word after it is 2.
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 10),
              (std::vector<uint8_t>{ 0, 0, 0x28, 0xD2, 0, 2, 0, 0, 0, 158 }));
}

TEST_F(PlanMenuTest, FailedStartOrFailedExchangeFileLeavesTheProgramNotRunning)
{
    DesignObject* object = AddBoxObject(kKindLibraryObject3D, 0, 0, 10, 10);
    SetObjectSelected(object, 1, 0);
    {
        // No workshop program in the folder.
        BoxAnswerer ok(IDOK);
        StartSiblingProgram(SiblingProgram::Workshop, object);
        ASSERT_EQ(1u, ok.Boxes().size());
        EXPECT_EQ("3D Formcraft Cannot Open", ok.Boxes()[0].caption);
    }
    EXPECT_EQ(0, gFormcraftRunning);
    EXPECT_EQ(nullptr, gObjectOutForEditing);

    // The exchange file cannot be written (a folder holds its name): the
    // save error is shown and the program is not started on a stale file.
    ASSERT_TRUE(testing_support::CopySelfAs(Path("\\T!3DFCR.EXE")));
    // A file left under this name would make CreateDirectoryA fail, so it is removed first. It may
    // well not exist, and the result is therefore not checked.
    DeleteFileA(Path("\\T!3DFCR.TMP").c_str());
    ASSERT_TRUE(CreateDirectoryA(Path("\\T!3DFCR.TMP").c_str(), nullptr));
    {
        BoxAnswerer ok(IDOK);
        StartSiblingProgram(SiblingProgram::Workshop, object);
        ASSERT_EQ(1u, ok.Boxes().size());
        EXPECT_EQ("File Save Error", ok.Boxes()[0].caption);
    }
    EXPECT_EQ(0, gFormcraftRunning);
    EXPECT_EQ("", testing_support::TakeRecordedCommandLine(dir_.path(), 500));
    RemoveDirectoryA(Path("\\T!3DFCR.TMP").c_str());
}

TEST_F(PlanMenuTest, LaunchRefusesACommandLineThatDoesNotFitAndAMissingProgram)
{
    ASSERT_TRUE(testing_support::CopySelfAs(Path("\\T!3DCST.EXE")));
    const std::string arguments(100, 'a');
    // The quoted path takes the folder's length plus 14, and the blank and arguments another 101,
    // so the line needs the folder's length plus 115 where 20 are allowed. The program exists,
    // which leaves the length as the reason for the refusal.
    EXPECT_EQ(0, LaunchProgram(dir_.path().c_str(), "\\T!3DCST.EXE", arguments.c_str(),
                               dir_.path().size() + 20));
    // Here 1024 leaves ample room, so the refusal comes from the missing program.
    EXPECT_EQ(0, LaunchProgram(dir_.path().c_str(), "\\Missing.EXE", "x", 1024));
    EXPECT_EQ("", testing_support::TakeRecordedCommandLine(dir_.path(), 300));
    // A folder with blanks starts exactly the program named, and the raw
    // byte after the arguments survives the start.
    const std::string spaced = dir_.path() + "\\with blanks";
    ASSERT_TRUE(CreateDirectoryA(spaced.c_str(), nullptr));
    ASSERT_TRUE(testing_support::CopySelfAs(spaced + "\\T!3DCST.EXE"));
    // The quotes around the path matter here: without them Windows would try the text up to the
    // first blank as a program name, here one ending in "\with".
    EXPECT_EQ(1, LaunchProgram(spaced.c_str(), "\\T!3DCST.EXE", "raw\x02", 1024));
    EXPECT_EQ("\"" + spaced + "\\T!3DCST.EXE\" raw\x02",
              testing_support::TakeRecordedCommandLine(spaced));
}

}  // namespace
