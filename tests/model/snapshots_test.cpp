// View snapshots: the list of a design, the settings they copy in both
// directions, and finding them by name.
#include "model/model.h"

#include <gtest/gtest.h>

#include "support/design_fixture.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The settings bytes a snapshot mirrors: offset and width.
struct Mirrored {
    size_t offset;
    size_t width;
};

// viewName is left out because it is copied from the snapshot's name and not mirrored byte for
// byte; the tests check it as a string.
const Mirrored kMirrored[] = {
    { 410, 2 }, { 3519, 1 }, { 412, 4 }, { 416, 4 }, { 354, 4 }, { 358, 4 },
    { 362, 4 }, { 1724, 16 }, { 1628, 4 }, { 1632, 2 }, { 1614, 4 }, { 420, 1 },
    { 1414, 4 }, { 2953, 1 }, { 3520, 1 }, { 1492, 2 }, { 234, 2 }, { 1490, 1 },
    { 1488, 2 }, { 1382, 4 }, { 1882, 1 }, { 1884, 4 }, { 1888, 4 }, { 1894, 2 },
    { 1896, 4 }, { 1900, 4 }, { 3516, 1 },
};

bool IsMirrored(size_t offset)
{
    for (const Mirrored& m : kMirrored) {
        // The ranges are half open: { 412, 4 } covers bytes 412 to 415, and 416 belongs to the
        // next entry.
        if (offset >= m.offset && offset < m.offset + m.width) return true;
    }
    return false;
}

// A byte pattern that differs from byte to byte and never makes a float a
// NaN (every byte stays below 0x7F).
uint8_t PatternByte(size_t i) { return (uint8_t)(i % 100 + 1); }

class SnapshotsTest : public testing_support::DesignFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(MakeDesign(false)); }
    void TearDown() override
    {
        // A test may have set the current design to null, so it is put back before the list is
        // freed. The freeing must come before DropDesign, since it works through the design and
        // its settings.
        gCurrentDesign = design_;
        FreeViewSnapshots();
        DropDesign();
    }

    ViewSnapshot* NewNamed(const char* name)
    {
        ViewSnapshot* s = NewViewSnapshot();
        // An ASSERT macro can't be used in a function that returns a value, so the failure is
        // recorded here and the null is passed on to the caller. The name must fit the field with
        // its terminator.
        EXPECT_NE(s, nullptr);
        if (s) strcpy(s->name, name);
        return s;
    }
    // Names from the head, with the back links checked on the way.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        ViewSnapshot* prev = nullptr;
        for (ViewSnapshot* s = design_->viewSnapshots; s; s = s->next) {
            EXPECT_EQ(s->prev, prev);
            names.push_back(std::string(s->name, strnlen(s->name, sizeof(s->name))));
            prev = s;
        }
        return names;
    }
    uint8_t* Bytes() { return (uint8_t*)settings_; }
};

TEST_F(SnapshotsTest, NewSnapshotsAreAppendedAndTheFirstStaysTheHead)
{
    settings_->cameraMode = 1;
    ViewSnapshot* first = NewViewSnapshot();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->navigationMode, 1);
    EXPECT_EQ(first->name[0], '\0');
    EXPECT_EQ(first->prev, nullptr);
    EXPECT_EQ(first->next, nullptr);

    ViewSnapshot* second = NewViewSnapshot();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(design_->viewSnapshots, first);
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(second->prev, first);
    EXPECT_EQ(second->next, nullptr);
    EXPECT_EQ(CountViewSnapshots(), 2);
}

TEST_F(SnapshotsTest, NothingWithoutADesignOrSettings)
{
    gCurrentDesign = nullptr;
    EXPECT_EQ(NewViewSnapshot(), nullptr);
    EXPECT_EQ(FindViewSnapshot(""), nullptr);
    EXPECT_EQ(CountViewSnapshots(), 0);
    EXPECT_EQ(ApplyViewSnapshot(1), 0);
    EXPECT_EQ(StoreViewSnapshot(), 0);

    gCurrentDesign = design_;
    NewNamed("Kept");
    design_->settings = nullptr;
    EXPECT_EQ(NewViewSnapshot(), nullptr);
    EXPECT_EQ(FindViewSnapshot("Kept"), nullptr);
    FreeViewSnapshots();            // needs settings: the list stays
    EXPECT_EQ(CountViewSnapshots(), 1);
    // The settings must be back before TearDown, where FreeViewSnapshots would otherwise leave
    // "Kept" in the list.
    design_->settings = settings_;
}

// Every mirrored settings byte goes into the snapshot and comes back when
// the snapshot is applied; no other byte of the settings is touched.
TEST_F(SnapshotsTest, ApplyRestoresExactlyTheMirroredSettings)
{
    for (size_t i = 0; i < sizeof(DesignSettings); ++i) Bytes()[i] = PatternByte(i);
    ViewSnapshot* snapshot = NewNamed("Garden");
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->navigationMode, settings_->cameraMode);
    EXPECT_EQ(snapshot->walkPosition[1], settings_->cameraZ);
    EXPECT_EQ(snapshot->groundValue, settings_->groundValue3D);
    EXPECT_EQ(snapshot->viewFlagE, settings_->skyBrightnessFloorOn);

    // Clearing the settings after the snapshot was taken means that a nonzero byte found later can
    // only have come from ApplyViewSnapshot.
    memset(settings_, 0, sizeof(DesignSettings));
    EXPECT_EQ(ApplyViewSnapshot(1), 1);
    EXPECT_STREQ(settings_->viewName, "Garden");
    // The byte check stops where the name field begins, because what follows the terminator inside
    // that field is not part of the contract tested here.
    const size_t nameAt = offsetof(DesignSettings, viewName);
    for (size_t i = 0; i < nameAt; ++i) {
        uint8_t expected = IsMirrored(i) ? PatternByte(i) : 0;
        ASSERT_EQ(Bytes()[i], expected) << "settings byte " << i;
    }
}

TEST_F(SnapshotsTest, ApplyPicksTheNthAndIgnoresNumbersOutOfRange)
{
    settings_->cameraMode = 1;
    NewNamed("One");
    settings_->cameraMode = 2;
    NewNamed("Two");
    settings_->cameraMode = 3;
    NewNamed("Three");
    strcpy(settings_->viewName, "Current");

    // Numbers count from 1, so with three snapshots 4, 0 and -1 are all refused. Comparing the
    // whole record shows that a refused call changes nothing, not even the view name.
    std::vector<uint8_t> before(Bytes(), Bytes() + sizeof(DesignSettings));
    for (int32_t n : { 4, 0, -1 }) {
        EXPECT_EQ(ApplyViewSnapshot(n), 0) << n;
        EXPECT_EQ(memcmp(before.data(), settings_, sizeof(DesignSettings)), 0) << n;
    }

    EXPECT_EQ(ApplyViewSnapshot(2), 1);
    EXPECT_EQ(settings_->cameraMode, 2);
    EXPECT_STREQ(settings_->viewName, "Two");
}

TEST_F(SnapshotsTest, StoreUpdatesTheSnapshotOfTheCurrentViewName)
{
    settings_->cameraHeading = 10.0f;
    ViewSnapshot* front = NewNamed("Front");
    ViewSnapshot* back = NewNamed("Back");

    // Both snapshots took the heading 10 when they were created. Changing the settings leaves them
    // alone until StoreViewSnapshot looks up the current view name and refreshes that one
    // snapshot.
    settings_->cameraHeading = 90.0f;
    settings_->renderMode = 4;
    strcpy(settings_->viewName, "Back");
    EXPECT_EQ(StoreViewSnapshot(), 1);
    EXPECT_EQ(back->walkHeading, 90.0f);
    EXPECT_EQ(back->renderMode, 4);
    EXPECT_EQ(front->walkHeading, 10.0f);
    EXPECT_STREQ(back->name, "Back");

    // No snapshot is called "Side", so the store returns 0 and the heading 45 reaches neither of
    // the two.
    strcpy(settings_->viewName, "Side");
    settings_->cameraHeading = 45.0f;
    EXPECT_EQ(StoreViewSnapshot(), 0);
    EXPECT_EQ(front->walkHeading, 10.0f);
    EXPECT_EQ(back->walkHeading, 90.0f);
}

TEST_F(SnapshotsTest, FindMatchesWholeNamesOnly)
{
    ViewSnapshot* front = NewNamed("Front");
    NewNamed("Front");              // a second of the same name is never found
    ViewSnapshot* empty = NewNamed("");

    EXPECT_EQ(FindViewSnapshot("Front"), front);
    EXPECT_EQ(FindViewSnapshot(""), empty);
    for (const char* miss : { "Fron", "Front ", "front", "Back" }) {
        EXPECT_EQ(FindViewSnapshot(miss), nullptr) << miss;
    }
    EXPECT_EQ(FindViewSnapshot(nullptr), nullptr);
}

// A name that fills the whole field without a terminator is compared and
// copied within the field, and the settings' copy is terminated.
TEST_F(SnapshotsTest, FullLengthNameStaysWithinItsField)
{
    ViewSnapshot* full = NewViewSnapshot();
    ASSERT_NE(full, nullptr);
    memset(full->name, 'N', sizeof(full->name));
    // The field is filled with 'x' so that a missing terminator shows: the string read back after
    // the apply would carry on past the last 'N'. The settings' field therefore needs at least one
    // byte more than the snapshot's.
    memset(settings_->viewName, 'x', sizeof(settings_->viewName));
    const std::string name(sizeof(full->name), 'N');

    EXPECT_EQ(FindViewSnapshot(name.c_str()), full);
    // A comparison that merely stopped at the field's width would accept this name, which is one
    // character too long.
    EXPECT_EQ(FindViewSnapshot((name + "N").c_str()), nullptr);
    EXPECT_EQ(ApplyViewSnapshot(1), 1);
    EXPECT_EQ(std::string(settings_->viewName), name);

    settings_->cameraX = 12.5f;
    // The lookup now pairs the terminated copy in the settings with the unterminated name in the
    // snapshot, and the two must still count as equal.
    EXPECT_EQ(StoreViewSnapshot(), 1);
    EXPECT_EQ(full->walkPosition[0], 12.5f);
}

TEST_F(SnapshotsTest, FreeingUnlinksAndMovesTheHead)
{
    ViewSnapshot* a = NewNamed("A");
    ViewSnapshot* b = NewNamed("B");
    NewNamed("C");
    ViewSnapshot* d = NewNamed("D");

    // The removals take the head, a middle entry and the tail in turn, and Names checks the back
    // links after each one.
    FreeViewSnapshot(a);
    EXPECT_EQ(design_->viewSnapshots, b);
    EXPECT_EQ(Names(), (std::vector<std::string>{ "B", "C", "D" }));

    FreeViewSnapshot(FindViewSnapshot("C"));
    EXPECT_EQ(Names(), (std::vector<std::string>{ "B", "D" }));
    FreeViewSnapshot(d);
    EXPECT_EQ(Names(), (std::vector<std::string>{ "B" }));
    FreeViewSnapshot(nullptr);
    EXPECT_EQ(CountViewSnapshots(), 1);

    // Appending after the old tail was freed works only if "B" had its next link cleared.
    NewNamed("E");
    FreeViewSnapshots();
    EXPECT_EQ(design_->viewSnapshots, nullptr);
    EXPECT_EQ(CountViewSnapshots(), 0);
}

}  // namespace
