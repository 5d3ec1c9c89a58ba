// The door and window style codes with their captions and builders.
#include "openings/openings.h"
#include "model/kind_records.h"
#include "model/records.h"


namespace {

// Every style, doors then windows, each in code order. The model a style
// gets is its builder followed by its leaf; windows 601..621 are turned
// upside down by a vertical flip, the rest never.
const DoorWindowStyleInfo kStyles[] = {
    { kKindDoor, kDoorCasedOpening, "Cased Opening", kBuildDoorLeaves, kLeafNone, 0 },
    { kKindDoor, kDoorHinged, "Hinged Door", kBuildDoorLeaves, kLeafHinged, 0 },
    { kKindDoor, kDoorSlidingGlass, "Sliding Glass Door", kBuildDoorLeaves, kLeafDividerBars, 0 },
    { kKindDoor, kDoorGarage, "Garage Door", kBuildDoorLeaves, kLeafGarage, 0 },
    { kKindDoor, kDoorArchedOpening, "Arched Opening", kBuildArchedOpening, kLeafNone, 0 },
    { kKindDoor, kDoorEllipticalOpening, "Elliptical Opening", kBuildArchedOpening, kLeafNone, 0 },
    { kKindDoor, kDoorArch, "Arch Door", kBuildArchedOpening, kLeafArchDoor, 0 },
    { kKindDoor, kDoorEllipticalArch, "Elliptical Arch Door", kBuildArchedOpening, kLeafArchDoor, 0 },
    { kKindDoor, kDoorFrench, "French Door", kBuildDoorLeaves, kLeafFrench, 0 },
    { kKindDoor, kDoorNineLight, "9-Light Door", kBuildDoorLeaves, kLeafNineLight, 0 },
    { kKindDoor, kDoorPocket, "Pocket Door", kBuildDoorLeaves, kLeafHinged, 0 },
    { kKindDoor, kDoorBifold, "Bi-Fold Door", kBuildDoorLeaves, kLeafBifold, 0 },
    { kKindDoor, kDoorCustom, nullptr, kBuildCustomComponent, kLeafNone, 0 },

    { kKindWindow, kWindowRectangular, "Casement/Picture", kBuildDoorLeaves, kLeafDividerBars, 0 },
    { kKindWindow, kWindowHalfRound, "Half Round", kBuildShapedWindow, kLeafNone, 1 },
    { kKindWindow, kWindowChord, "Chord", kBuildShapedWindow, kLeafNone, 1 },
    { kKindWindow, kWindowElliptical, "Elliptical", kBuildShapedWindow, kLeafNone, 1 },
    { kKindWindow, kWindowArch, "Arch", kBuildShapedWindow, kLeafNone, 1 },
    { kKindWindow, kWindowQuarterArch, "Quarter Arch", kBuildQuarterWindow, kLeafNone, 1 },
    { kKindWindow, kWindowQuarterArchPair, "Quarter Arch", kBuildQuarterWindow, kLeafNone, 1 },
    { kKindWindow, kWindowQuarterElliptical, "Quarter Elliptical", kBuildQuarterWindow, kLeafNone, 1 },
    { kKindWindow, kWindowQuarterEllipticalPair, "Quarter Elliptical", kBuildQuarterWindow, kLeafNone, 1 },
    { kKindWindow, kWindowQuarterRound, "Quarter Round", kBuildQuarterWindow, kLeafNone, 1 },
    { kKindWindow, kWindowQuarterRoundPair, "Quarter Round", kBuildQuarterWindow, kLeafNone, 1 },
    { kKindWindow, kWindowChipCorner, "Chip Corner", kBuildChipCornerWindow, kLeafNone, 1 },
    { kKindWindow, kWindowChipCornerPair, "Chip Corner", kBuildChipCornerWindow, kLeafNone, 1 },
    { kKindWindow, kWindowDoubleChipCorner, "Double Chip Corner", kBuildChipCornerWindow, kLeafNone, 1 },
    { kKindWindow, kWindowTrapezoid, "Trapezoid", kBuildTrapezoidWindow, kLeafNone, 1 },
    { kKindWindow, kWindowTrapezoidPair, "Trapezoid", kBuildTrapezoidWindow, kLeafNone, 1 },
    { kKindWindow, kWindowTriangleCorner, "Triangle Corner", kBuildTrapezoidWindow, kLeafNone, 1 },
    { kKindWindow, kWindowTriangleCornerPair, "Triangle Corner", kBuildTrapezoidWindow, kLeafNone, 1 },
    { kKindWindow, kWindowTriangle, "Triangle", kBuildTriangleWindow, kLeafNone, 1 },
    { kKindWindow, kWindowPentagon, "Pentagon", kBuildTriangleWindow, kLeafNone, 1 },
    { kKindWindow, kWindowParallelogram, "Parallelogram", kBuildParallelogramWindow, kLeafNone, 1 },
    { kKindWindow, kWindowParallelogramPair, "Parallelogram", kBuildParallelogramWindow, kLeafNone, 1 },
    { kKindWindow, kWindowOctagon, "Octagon", kBuildOctagonWindow, kLeafNone, 0 },
    { kKindWindow, kWindowCircle, "Circle", kBuildCircleWindow, kLeafNone, 0 },
    { kKindWindow, kWindowQuarterChord, "Quarter Chord", kBuildQuarterWindow, kLeafNone, 0 },
    { kKindWindow, kWindowQuarterChordPair, "Quarter Chord", kBuildQuarterWindow, kLeafNone, 0 },
    { kKindWindow, kWindowCustom, nullptr, kBuildCustomComponent, kLeafNone, 0 },
};

}  // namespace

// Both numbers must match, so a style code is meaningful only together with its kind: a door code
// passed with the window kind can find nothing but a window row. The result points into the
// constant table, so it stays valid for the whole run and the caller must neither free nor change
// it.
const DoorWindowStyleInfo* FindDoorWindowStyle(int kind, int style)
{
    // The scan stops at the first match. A second row with the same kind and style would never be
    // reached, so a new style needs a pair of its own.
    for (const DoorWindowStyleInfo& info : kStyles)
        if (info.kind == kind && info.style == style) return &info;
    // Any kind other than door or window ends here as well, because the table holds rows of those
    // two kinds only.
    return nullptr;
}

// The bar counts matter only for the rectangular window; for the rest the kind and style alone
// decide. Null comes back in two cases: the pair is not in the table, or it is a custom door or
// window, whose row has no caption. Callers must therefore test the result before using it as
// text.
const char* DoorWindowStyleCaption(int kind, int style, int verticalBars, int horizontalBars)
{
    // A double hung window has no row of its own: it is the rectangular style with one particular
    // pair of bar counts. Both counts must match; with only one of them right the caption stays
    // "Casement/Picture". This test has to come before the lookup, which knows nothing of bars and
    // would return that general caption.
    if (kind == kKindWindow && style == kWindowRectangular
        && verticalBars == kDoubleHungVerticalBars && horizontalBars == kDoubleHungHorizontalBars)
        return "Double Hung";
    const DoorWindowStyleInfo* info = FindDoorWindowStyle(kind, style);
    // A null caption does not prove that the style is unknown; use FindDoorWindowStyle to tell a
    // custom style from a missing one.
    return info ? info->caption : nullptr;
}
