// The door and window style table: captions, builders and the codes that
// have none.
#include "openings/openings.h"
#include "model/kind_records.h"
#include "model/records.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the door and window style lookup against a hand-written table of expected rows. Each row
// goes through FindDoorWindowStyle by kind and style code, and the entry found is compared field
// by field. Two further tests cover pairs that must find nothing and the one caption that depends
// on more than the code. The tests share only the constant table, so they can run in any order.
struct StyleCase {
    int kind;
    int style;
    // Null means the entry must have no caption at all, as for the custom styles 512 and 626; an
    // empty string would not match.
    const char* caption;
    OpeningBuilder builder;
    OpeningLeaf leaf;
    // Expected mirrorsWhenFlipped. It does not follow from the builder: 605 to 610 and 624 to 625
    // share the quarter builder, yet only the first group has 1.
    int mirrors;
};

// Codes run without a gap, 500 to 512 for kind 16 and 600 to 626 for kind 17. A style added at
// either end also moves the boundary pairs in the test of missing codes.
const StyleCase kCases[] = {
    { 16, 500, "Cased Opening", kBuildDoorLeaves, kLeafNone, 0 },
    { 16, 501, "Hinged Door", kBuildDoorLeaves, kLeafHinged, 0 },
    { 16, 502, "Sliding Glass Door", kBuildDoorLeaves, kLeafDividerBars, 0 },
    { 16, 503, "Garage Door", kBuildDoorLeaves, kLeafGarage, 0 },
    { 16, 504, "Arched Opening", kBuildArchedOpening, kLeafNone, 0 },
    { 16, 505, "Elliptical Opening", kBuildArchedOpening, kLeafNone, 0 },
    { 16, 506, "Arch Door", kBuildArchedOpening, kLeafArchDoor, 0 },
    { 16, 507, "Elliptical Arch Door", kBuildArchedOpening, kLeafArchDoor, 0 },
    { 16, 508, "French Door", kBuildDoorLeaves, kLeafFrench, 0 },
    { 16, 509, "9-Light Door", kBuildDoorLeaves, kLeafNineLight, 0 },
    { 16, 510, "Pocket Door", kBuildDoorLeaves, kLeafHinged, 0 },
    { 16, 511, "Bi-Fold Door", kBuildDoorLeaves, kLeafBifold, 0 },
    { 16, 512, nullptr, kBuildCustomComponent, kLeafNone, 0 },
    { 17, 600, "Casement/Picture", kBuildDoorLeaves, kLeafDividerBars, 0 },
    { 17, 601, "Half Round", kBuildShapedWindow, kLeafNone, 1 },
    { 17, 602, "Chord", kBuildShapedWindow, kLeafNone, 1 },
    { 17, 603, "Elliptical", kBuildShapedWindow, kLeafNone, 1 },
    { 17, 604, "Arch", kBuildShapedWindow, kLeafNone, 1 },
    { 17, 605, "Quarter Arch", kBuildQuarterWindow, kLeafNone, 1 },
    { 17, 606, "Quarter Arch", kBuildQuarterWindow, kLeafNone, 1 },
    { 17, 607, "Quarter Elliptical", kBuildQuarterWindow, kLeafNone, 1 },
    { 17, 608, "Quarter Elliptical", kBuildQuarterWindow, kLeafNone, 1 },
    { 17, 609, "Quarter Round", kBuildQuarterWindow, kLeafNone, 1 },
    { 17, 610, "Quarter Round", kBuildQuarterWindow, kLeafNone, 1 },
    { 17, 611, "Chip Corner", kBuildChipCornerWindow, kLeafNone, 1 },
    { 17, 612, "Chip Corner", kBuildChipCornerWindow, kLeafNone, 1 },
    { 17, 613, "Double Chip Corner", kBuildChipCornerWindow, kLeafNone, 1 },
    { 17, 614, "Trapezoid", kBuildTrapezoidWindow, kLeafNone, 1 },
    { 17, 615, "Trapezoid", kBuildTrapezoidWindow, kLeafNone, 1 },
    { 17, 616, "Triangle Corner", kBuildTrapezoidWindow, kLeafNone, 1 },
    { 17, 617, "Triangle Corner", kBuildTrapezoidWindow, kLeafNone, 1 },
    { 17, 618, "Triangle", kBuildTriangleWindow, kLeafNone, 1 },
    { 17, 619, "Pentagon", kBuildTriangleWindow, kLeafNone, 1 },
    { 17, 620, "Parallelogram", kBuildParallelogramWindow, kLeafNone, 1 },
    { 17, 621, "Parallelogram", kBuildParallelogramWindow, kLeafNone, 1 },
    { 17, 622, "Octagon", kBuildOctagonWindow, kLeafNone, 0 },
    { 17, 623, "Circle", kBuildCircleWindow, kLeafNone, 0 },
    { 17, 624, "Quarter Chord", kBuildQuarterWindow, kLeafNone, 0 },
    { 17, 625, "Quarter Chord", kBuildQuarterWindow, kLeafNone, 0 },
    { 17, 626, nullptr, kBuildCustomComponent, kLeafNone, 0 },
};

TEST(DoorWindowStyles, EveryCodeHasItsCaptionBuilderAndMirrorRule)
{
    for (const StyleCase& c : kCases) {
        SCOPED_TRACE(c.style);
        const DoorWindowStyleInfo* info = FindDoorWindowStyle(c.kind, c.style);
        // Fatal, because the lines below dereference info; a missing entry ends the whole test and
        // later rows go unchecked.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->kind, c.kind);
        // Tells apart rows that are otherwise equal, such as 605 and 606, which share caption,
        // builder, leaf and mirror value.
        EXPECT_EQ(info->style, c.style);
        // A std::string cannot be built from null, so a caption missing by mistake becomes "" and
        // is reported as a mismatch.
        if (c.caption) EXPECT_EQ(std::string(info->caption ? info->caption : ""), c.caption);
        else EXPECT_EQ(info->caption, nullptr);
        EXPECT_EQ(info->builder, c.builder);
        EXPECT_EQ(info->leaf, c.leaf);
        EXPECT_EQ(info->mirrorsWhenFlipped, c.mirrors);
    }
}

TEST(DoorWindowStyles, CodesOutsideTheTablesAndOtherKindsHaveNoEntry)
{
    // The first four pairs sit one step outside each range. 16 with 600 and 17 with 501 are codes
    // of the other kind, so a lookup by code alone would fail here.
    const int cases[][2] = { { 16, 499 }, { 16, 513 }, { 17, 599 }, { 17, 627 },
                             { 16, 600 }, { 17, 501 }, { 56, 0 }, { 157, 0 }, { 12, 500 } };
    for (const auto& c : cases) {
        EXPECT_EQ(FindDoorWindowStyle(c[0], c[1]), nullptr) << c[0] << " " << c[1];
        // The arguments 0 and 1 are the pair that gives 17/600 its special caption, so 16/600 also
        // shows that this rule needs the right kind.
        EXPECT_EQ(DoorWindowStyleCaption(c[0], c[1], 0, 1), nullptr);
    }
}

TEST(DoorWindowStyles, RectangularWindowCaptionFollowsItsGrille)
{
    // Only 0 followed by 1 replaces the table's caption; the other three combinations fall back to
    // it.
    EXPECT_STREQ(DoorWindowStyleCaption(17, 600, 0, 1), "Double Hung");
    EXPECT_STREQ(DoorWindowStyleCaption(17, 600, 0, 0), "Casement/Picture");
    EXPECT_STREQ(DoorWindowStyleCaption(17, 600, 1, 1), "Casement/Picture");
    EXPECT_STREQ(DoorWindowStyleCaption(17, 600, 1, 0), "Casement/Picture");
    // Only the window's code 600 reads the grille.
    EXPECT_STREQ(DoorWindowStyleCaption(16, 502, 0, 1), "Sliding Glass Door");
}

}  // namespace
