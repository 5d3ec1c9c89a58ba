// Building and landscape element tools: the wall, door, window, roof, stair,
// railing, floor, deck, fence, gate, pathway, fill, topography, foundation and
// fixture tools, and the rebuilding of each kind's derived geometry.
#ifndef SHEET_ELEMENTS_ELEMENTS_H
#define SHEET_ELEMENTS_ELEMENTS_H

struct DesignObject;

// Frees and regenerates the wall's derived pieces (its outline object, kept
// as the wall's kind data).
void RebuildWall(DesignObject* wall);
// Fits every attachment of the wall to its wall section.
void FitWallAttachments(DesignObject* wall);
// Frees and re-creates the parts of a component (kinds 68 to 123) from the
// symbol libraries (provisional form in elements/interim.cpp).
void RebuildComponentSymbol(DesignObject* component);

#endif
