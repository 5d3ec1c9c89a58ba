// Door, window and opening builder: the generated models of doors, windows,
// wall-mounted components and wall panels, the custom component and trim
// loaders, and the opening surfaces that 3D generation asks for.
//
// A model is derived state: it hangs from the object's DoorWindowType
// (model/kind_records.h), belongs to the object, lies in no floor's list
// and is thrown away and built again whole on every rebuild.
#ifndef SHEET_OPENINGS_OPENINGS_H
#define SHEET_OPENINGS_OPENINGS_H

#include <cstdint>

// ---- style codes -----------------------------------------------------------

// The builder that makes the model of a style.
enum OpeningBuilder : int16_t {
    kBuildNothing = 0,          // no model: the old one stays
    kBuildDoorLeaves,           // opening group and the style's leaf builder
    kBuildArchedOpening,        // arched or elliptical opening (and arch door leaf)
    kBuildShapedWindow,         // half round, chord, elliptical, arch
    kBuildQuarterWindow,        // quarter arch, quarter elliptical, quarter round, quarter chord
    kBuildChipCornerWindow,
    kBuildTrapezoidWindow,      // trapezoid, triangle corner
    kBuildTriangleWindow,       // triangle, pentagon
    kBuildParallelogramWindow,
    kBuildOctagonWindow,
    kBuildCircleWindow,
    kBuildCustomComponent,      // custom component door or window
};

// The pieces that follow the opening: the leaf builder of the rectangular
// doors and windows, or the arch door leaf behind an arched opening.
enum OpeningLeaf : int16_t {
    kLeafNone = 0,              // the opening alone is the model
    kLeafHinged,                // hinged and pocket doors
    kLeafDividerBars,           // sliding glass door, double hung and casement windows
    kLeafGarage,
    kLeafFrench,
    kLeafNineLight,
    kLeafBifold,
    kLeafArchDoor,
};

// One style of doors (kind 16) or windows (kind 17).
struct DoorWindowStyleInfo {
    int16_t kind;               // kKindDoor or kKindWindow
    int16_t style;              // DoorStyle or WindowStyle
    const char* caption;        // the properties dialog's caption; null for the custom styles
    OpeningBuilder builder;
    OpeningLeaf leaf;
    uint8_t mirrorsWhenFlipped; // turned upside down when swingFlags is exactly 1
};

// The style's entry, or null for a kind other than door and window and for
// a code outside the kind's table.
const DoorWindowStyleInfo* FindDoorWindowStyle(int kind, int style);
// The caption of a record's style: a style-600 window is "Double Hung" with
// no vertical and one horizontal bar and "Casement/Picture" otherwise. Null
// for the custom styles and unknown codes.
const char* DoorWindowStyleCaption(int kind, int style, int verticalBars, int horizontalBars);

#endif
