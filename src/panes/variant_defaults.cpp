// What choosing a picture of the tool-variant list sets: the tool defaults
// of the design's settings with which the tool makes its next objects, or
// the CAD tools' own flags. The door and window variants then open their
// tool's properties dialog on the new defaults.
#include "panes/panes.h"

#include "dialogs/dialogs.h"
#include "input/input.h"
#include "model/document.h"
#include "model/model.h"
#include "model/settings.h"

#include <cstddef>

namespace {

// The unitSystem value that makes RowLength read table lengths as centimetres.
const int16_t kUnitSystemMetric = 4;

// A length of a row that is read in centimetres in metric designs.
float RowLength(float value, bool metric)
{
    // Settings hold inches. A table value of 20 stays 20 in an English design and becomes about
    // 7.87 in a metric one.
    return metric ? CentimetresToInches(value) : value;
}

// The value of variant `number` (1-based) of a table; false outside it.
template <typename T, size_t N>
bool Pick(const T (&values)[N], int32_t number, T* value)
{
    // The lower bound is needed as well: 0 would pass the size check and read the element before
    // the table. On failure *value is left alone, so callers store it only when the result is
    // true.
    if (number < 1 || (size_t)number > N) return false;
    *value = values[number - 1];
    return true;
}

// Finish 1 sets a brown and finish 2 a light grey; any other finish keeps the colour the settings
// already have.
void SetColour(uint16_t colour[3], int16_t finish)
{
    // Multiplying by 257 stretches an 8-bit level over 16 bits, so that 255 would become 65535;
    // 176 becomes 45232.
    uint16_t value[3];
    if (finish == 1) {
        value[0] = 176 * 257;
        value[1] = 124 * 257;
        value[2] = 30 * 257;
    } else if (finish == 2) {
        value[0] = value[1] = value[2] = 192 * 257;
    } else {
        return;
    }
    for (int i = 0; i < 3; i++) colour[i] = value[i];
}

// The sizes are inches in both unit systems. Height and trim are reset along with the width.
void SetDoorSize(DesignSettings* s, float width)
{
    s->doorWidth = width;
    s->doorHeight = 80.0f;
    s->doorTrimWidth = 3.0f;
}

// The last two pictures, styles 502 and 503, are 72 inches wide and the others 30. The size is
// reset only when the choice calls for it: going from style 500 to 504 keeps a width the user has
// set, while going from 502 to 500 brings back 30.
void ApplyDoorVariant(DesignSettings* s, int16_t finish, int32_t number)
{
    static const int16_t kStyles[] = { 500, 504, 505, 501, 506, 507, 508, 509, 510, 511, 502, 503 };
    int16_t style;
    // A number outside the table changes nothing and opens no dialog.
    if (!Pick(kStyles, number, &style)) return;
    SetColour(s->doorColor, finish);
    // These tests compare with the previous style, so they must run before doorStyle is
    // overwritten.
    if (number <= 10) {
        if (s->doorStyle == 502 || s->doorStyle == 503) SetDoorSize(s, 30.0f);
    } else if (s->doorStyle != style) {
        SetDoorSize(s, 72.0f);
    }
    s->doorStyle = style;
    ShowDoorPropertiesDialog(s);
}

// The first two pictures share style 600 and differ only in their grille, so the style alone
// doesn't tell which was chosen.
void ApplyWindowVariant(DesignSettings* s, int16_t finish, int32_t number)
{
    static const int16_t kStyles[] = { 600, 600, 601, 609, 604, 605, 602, 624, 603, 607,
                                       613, 611, 614, 618, 616, 619, 620, 622, 623 };
    int16_t style;
    if (!Pick(kStyles, number, &style)) return;
    SetColour(s->windowColor, finish);
    s->windowStyle = style;
    // Picture 1 sets the grille to 0 columns and 1 row. Picture 2 replaces exactly that pair with
    // 3 by 3, so a grille of, say, 2 by 4 survives choosing it.
    if (number == 1) {
        s->windowGrilleColumns = 0;
        s->windowGrilleRows = 1;
    } else if (number == 2 && s->windowGrilleColumns == 0 && s->windowGrilleRows == 1) {
        s->windowGrilleColumns = 3;
        s->windowGrilleRows = 3;
    }
    ShowWindowPropertiesDialog(s);
}

// The two flags of a shape tool from the variant's bits: (0, 0), (0, 1),
// (1, 0), (1, 1).
void SetFlagPair(uint8_t* first, uint8_t* second, int32_t number)
{
    // Number 3 gives 3 - 1 = 2, binary 10: the first flag becomes 1 and the second 0.
    if (number < 1 || number > 4) return;
    *first = (uint8_t)((number - 1) >> 1);
    *second = (uint8_t)((number - 1) & 1);
}

// The parameter first is the value that picture 1 stands for; picture 2 sets the opposite. Other
// numbers leave the flag as it is.
void SetFlag(uint8_t* flag, int32_t number, uint8_t first)
{
    if (number == 1) *flag = first;
    else if (number == 2) *flag = first ? 0 : 1;
}

void ApplyMultigonVariant(DesignSettings* s, int32_t number)
{
    // Four sides are left out, so picture 2 means 5 sides and picture 9 means 12.
    static const int16_t kSides[] = { 3, 5, 6, 7, 8, 9, 10, 11, 12 };
    int16_t sides;
    if (Pick(kSides, number, &sides)) {
        s->multigonSides = sides;
    } else if (number == 10) {
        ShowMultigonDialog();
        // The dialog keeps its count within 3..360, so it fits.
        s->multigonSides = (int16_t)gCustomMultigonSides;
    }
}

}  // namespace

// The number is the picture's, counted from 1, and finish matters only for doors and windows.
// Unknown tools and numbers change nothing. Marking the settings as modified is left to the
// caller.
void ApplyToolVariantDefaults(int16_t tool, int16_t finish, int32_t number)
{
    DesignSettings* s = CurrentDesignSettings();
    // This also stops the CAD tools, although their flags are globals outside the settings.
    if (!s) return;
    const bool metric = s->unitSystem == kUnitSystemMetric;
    float value = 0.0f;
    // Each table follows the order of the pictures. Its length should match the tool's count in
    // kVariantRows, or the pictures beyond its end would set nothing.
    static const float kFoundation[] = { 8, 10, 12, 14, 16, 18, 20, 22, 24 };
    static const float kWalls[] = { 2, 4, 6, 8, 10, 12 };
    static const float kStairs[] = { 36, 42, 48, 54, 60, 72, 84, 96 };
    static const float kRailings[] = { 30, 36, 42, 48, 54, 60 };
    static const float kFloors[] = { 1, 4, 6, 8, 10, 12, 18, 24 };
    static const float kRoofs[] = { 4, 6, 8, 10, 12 };
    static const float kPaths[] = { 36, 48, 60, 72, 96, 120, 144, 168 };
    static const float kGates[] = { 36, 48, 60, 72, 84, 96 };
    static const float kSlopes[] = { 3, 5, 7, 10, 15 };
    static const float kTopography[] = { -36, -24, -12, 12, 24, 36 };
    static const float kDecks[] = { 12, 18, 24, 30, 36, 42, 48 };
    static const int16_t kFences[] = { 703, 700, 701, 702 };
    static const int32_t kThreeChoices[] = { 8, 9, 10 };
    static const int32_t kTwoChoices[] = { 8, 9 };
    struct Size {
        float length, width;
    };
    static const Size kTubs[] = { { 60, 30 }, { 60, 36 }, { 60, 42 }, { 60, 48 }, { 72, 30 }, { 72, 36 } };
    static const Size kSpaTubs[] = { { 72, 36 }, { 72, 42 }, { 72, 48 }, { 72, 54 }, { 72, 60 }, { 72, 72 } };
    static const Size kShowers[] = { { 36, 36 }, { 48, 36 }, { 48, 48 } };
    static const Size kDucts[] = { { 10, 20 }, { 10, 24 }, { 12, 20 }, { 12, 24 },
                                   { 14, 20 }, { 14, 24 }, { 18, 18 }, { 20, 20 } };
    Size size = {};
    int32_t choice = 0;
    int16_t style = 0;

    switch (tool) {
    case 7000:
        if (Pick(kFoundation, number, &value)) s->wallFoundationValue = RowLength(value, metric);
        break;
    case 7001:
        if (Pick(kFoundation, number, &value)) {
            // Only the width follows the picture; the depth is 12 for each of them, read in the
            // design's unit.
            s->stiffenerBeamWidth = RowLength(value, metric);
            s->stiffenerBeamDepth = RowLength(12.0f, metric);
        }
        break;
    case 7002:
        if (Pick(kFoundation, number, &value)) s->pierValue = RowLength(value, metric);
        break;
    case 7050: case 7051: case 7052: case 7053: case 7054:
        if (Pick(kWalls, number, &value)) s->wallThickness = RowLength(value, metric);
        break;
    case 7056: case 7057:
        ApplyDoorVariant(s, finish, number);
        break;
    case 7058:
        ApplyWindowVariant(s, finish, number);
        break;
    case 7059: case 7060: case 7604: case 7605:
        // Stored without RowLength: kVariantRows lists no metric variants for these tools, so the
        // value is already in inches.
        if (Pick(kStairs, number, &value)) s->staircaseWidth = value;
        break;
    case 7061: case 7062: case 7602: case 7603:
        if (Pick(kRailings, number, &value)) s->railingHandrailHeight = value;
        break;
    case 7063: case 7064:
        if (Pick(kFloors, number, &value)) s->floorToolValue = RowLength(value, metric);
        break;
    case 7101:
        if (Pick(kThreeChoices, number, &choice)) s->wallComponentValues[0] = choice;
        break;
    case 7102: case 7104:
        if (Pick(kTwoChoices, number, &choice)) s->wallComponentValues[1] = choice;
        break;
    case 7106:
        if (Pick(kThreeChoices, number, &choice)) s->wallComponentValues[2] = choice;
        break;
    case 7107:
        if (Pick(kTwoChoices, number, &choice)) s->wallComponentValues[3] = choice;
        break;
    case 7111:
        if (Pick(kTwoChoices, number, &choice)) s->wallComponentValues[4] = choice;
        break;
    case 7205:
    case 7206:
    case 7207: {
        // Each of the three tools owns two neighbouring values: 7205 uses 0 and 1, 7206 uses 2 and
        // 3, 7207 uses 4 and 5.
        const int slot = (tool - 7205) * 2;
        const bool picked = tool == 7205   ? Pick(kTubs, number, &size)
                            : tool == 7206 ? Pick(kSpaTubs, number, &size)
                                           : Pick(kShowers, number, &size);
        if (picked) {
            s->componentValues[slot] = size.length;
            s->componentValues[slot + 1] = size.width;
        }
        break;
    }
    case 7300: case 7301: case 7302: case 7303: case 7304: case 7305: case 7306: case 7307:
    case 7308:
        if (Pick(kRoofs, number, &value)) s->roofPitch = value;
        break;
    case 7400:
        if (Pick(kDucts, number, &size)) {
            // The pair is reused with other meanings here: its first number goes to airDuctWidth
            // and its second to airDuctValue, so picture 1 sets 10 and 20.
            s->airDuctWidth = RowLength(size.length, metric);
            s->airDuctValue = RowLength(size.width, metric);
        }
        break;
    case 7502:
        if (Pick(kPaths, number, &value)) s->pathwayWidth = value;
        break;
    case 7505:
        if (Pick(kFences, number, &style)) s->fenceStyle = style;
        break;
    case 7506:
        if (Pick(kGates, number, &value)) s->gateWidth = value;
        break;
    case 7509: case 7510:
        if (Pick(kSlopes, number, &value)) s->lotSlopeValue = value;
        break;
    case 7511: case 7512:
        // The values are signed: picture 1 gives -36 and picture 6 gives 36. The unit is settled
        // first and the result then turned into a page length, unlike the other settings here.
        if (Pick(kTopography, number, &value))
            s->topographyLineValue = DesignToPageLength(RowLength(value, metric), s, 0);
        break;
    case 7600: case 7601:
        if (Pick(kDecks, number, &value)) s->deckHeight = value;
        break;
    // Picture 2 clears gRectangleSquare and sets gRectangleFromCentre; picture 4 sets both.
    case 7700: SetFlagPair(&gRectangleSquare, &gRectangleFromCentre, number); break;
    case 7701: SetFlagPair(&gOvalCircle, &gOvalFromCentre, number); break;
    // Picture 1 clears this flag, whereas for polygons and splines picture 1 sets theirs.
    case 7702: SetFlag(&gLineFromCentre, number, 0); break;
    case 7703: SetFlag(&gPolygonClosed, number, 1); break;
    case 7704: SetFlag(&gArcEqualRadii, number, 0); break;
    case 7706: ApplyMultigonVariant(s, number); break;
    case 7707: SetFlag(&gCurveClosed, number, 1); break;
    default: break;
    }
}
