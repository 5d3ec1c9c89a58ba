// The record images of the exchange file's objects section: design objects,
// their segments and layout boxes as the host's 32-bit program kept them in
// memory. The layouts are file format; their offsets are checked here.
#include "layout/layout.h"
#include "model/model.h"

#include <cstddef>
#include <cstring>

// Pins the byte offsets and sizes of four kinds of record at compile time, then copies three of
// them, objects, segments and layout boxes, between the program's own structures and their images.
// One field list per record drives both directions, so whatever a reader takes through its list
// the matching Make function also writes. The Make functions start from a cleared image and add
// some fields that the readers pass over, while links such as next stay zero. Reading an object
// also puts it on a layer, and reading a segment needs an object that already exists, because the
// segment is appended to it.
#define SHEET_IMAGE_AT(type, field, offset) \
    static_assert(offsetof(type, field) == (offset), #type ": " #field " at " #offset)

// The size check works together with the offsets below: it catches growth after the last field,
// which no offset would show, while the offsets catch two fields of equal size that changed
// places.
static_assert(sizeof(ExchangeObjectImage) == kExchangeObjectImageBytes, "object image size");
SHEET_IMAGE_AT(ExchangeObjectImage, kind, 4);
SHEET_IMAGE_AT(ExchangeObjectImage, closed, 6);
SHEET_IMAGE_AT(ExchangeObjectImage, shown, 7);
SHEET_IMAGE_AT(ExchangeObjectImage, penColor, 8);
SHEET_IMAGE_AT(ExchangeObjectImage, secondColor, 14);
SHEET_IMAGE_AT(ExchangeObjectImage, fillColor, 20);
// Four-byte steps starting at 26, which is not a multiple of four, mean the structure must be
// packed. With natural alignment a four-byte lineWidth would move to 28 and shift everything after
// it.
SHEET_IMAGE_AT(ExchangeObjectImage, lineWidth, 26);
SHEET_IMAGE_AT(ExchangeObjectImage, lineStyle, 30);
SHEET_IMAGE_AT(ExchangeObjectImage, fillPattern, 32);
SHEET_IMAGE_AT(ExchangeObjectImage, viewBox, 34);
SHEET_IMAGE_AT(ExchangeObjectImage, worldBox, 50);
// The links lie four bytes apart (74, 78, 82, 86, 90), so they have to be 32-bit slots. Native
// pointers of eight bytes in a 64-bit build would push firstChild to 82 and fail the next check.
SHEET_IMAGE_AT(ExchangeObjectImage, firstSegment, 74);
SHEET_IMAGE_AT(ExchangeObjectImage, firstChild, 78);
SHEET_IMAGE_AT(ExchangeObjectImage, owner, 82);
SHEET_IMAGE_AT(ExchangeObjectImage, firstPart, 86);
SHEET_IMAGE_AT(ExchangeObjectImage, floor, 90);
SHEET_IMAGE_AT(ExchangeObjectImage, kindData, 94);
SHEET_IMAGE_AT(ExchangeObjectImage, contourCount, 98);
SHEET_IMAGE_AT(ExchangeObjectImage, segmentCount, 100);
SHEET_IMAGE_AT(ExchangeObjectImage, faceFlag, 104);
SHEET_IMAGE_AT(ExchangeObjectImage, facing, 106);
SHEET_IMAGE_AT(ExchangeObjectImage, material, 108);
SHEET_IMAGE_AT(ExchangeObjectImage, textureExtentsA, 112);
SHEET_IMAGE_AT(ExchangeObjectImage, textureExtentsB, 128);
SHEET_IMAGE_AT(ExchangeObjectImage, textureAxis, 144);
SHEET_IMAGE_AT(ExchangeObjectImage, surfacesStale, 146);
SHEET_IMAGE_AT(ExchangeObjectImage, plantAge, 148);
SHEET_IMAGE_AT(ExchangeObjectImage, image, 152);
SHEET_IMAGE_AT(ExchangeObjectImage, spareValue, 156);
SHEET_IMAGE_AT(ExchangeObjectImage, groupValue, 160);
SHEET_IMAGE_AT(ExchangeObjectImage, plantInfo, 164);
SHEET_IMAGE_AT(ExchangeObjectImage, subkind, 168);
SHEET_IMAGE_AT(ExchangeObjectImage, material2, 172);
SHEET_IMAGE_AT(ExchangeObjectImage, material3, 176);
SHEET_IMAGE_AT(ExchangeObjectImage, color2, 180);
SHEET_IMAGE_AT(ExchangeObjectImage, color3, 186);
SHEET_IMAGE_AT(ExchangeObjectImage, elevation, 192);
SHEET_IMAGE_AT(ExchangeObjectImage, floatAboveTopography, 196);
SHEET_IMAGE_AT(ExchangeObjectImage, material4, 198);
SHEET_IMAGE_AT(ExchangeObjectImage, color4, 202);
SHEET_IMAGE_AT(ExchangeObjectImage, material5, 208);
SHEET_IMAGE_AT(ExchangeObjectImage, color5, 212);
SHEET_IMAGE_AT(ExchangeObjectImage, percent, 218);
SHEET_IMAGE_AT(ExchangeObjectImage, planMask, 238);
SHEET_IMAGE_AT(ExchangeObjectImage, rotation, 242);
SHEET_IMAGE_AT(ExchangeObjectImage, dims, 246);
SHEET_IMAGE_AT(ExchangeObjectImage, alignment, 262);
SHEET_IMAGE_AT(ExchangeObjectImage, auxValue, 266);
SHEET_IMAGE_AT(ExchangeObjectImage, name, 270);
SHEET_IMAGE_AT(ExchangeObjectImage, nameBlock, 274);
SHEET_IMAGE_AT(ExchangeObjectImage, identifier, 278);
SHEET_IMAGE_AT(ExchangeObjectImage, next, 282);

static_assert(sizeof(ExchangeSegmentImage) == kExchangeSegmentImageBytes, "segment image size");
SHEET_IMAGE_AT(ExchangeSegmentImage, kind, 4);
SHEET_IMAGE_AT(ExchangeSegmentImage, selected, 6);
SHEET_IMAGE_AT(ExchangeSegmentImage, selectable, 7);
SHEET_IMAGE_AT(ExchangeSegmentImage, pinned, 8);
// The four triples are 12 bytes apart (10, 22, 34, 46, and owner at 58), which gives three
// coordinates of four bytes each. The segment reader indexes them as 0 to 2.
SHEET_IMAGE_AT(ExchangeSegmentImage, inTangent, 10);
SHEET_IMAGE_AT(ExchangeSegmentImage, point, 22);
SHEET_IMAGE_AT(ExchangeSegmentImage, outTangent, 34);
SHEET_IMAGE_AT(ExchangeSegmentImage, extra, 46);
SHEET_IMAGE_AT(ExchangeSegmentImage, owner, 58);
SHEET_IMAGE_AT(ExchangeSegmentImage, materialA, 62);
SHEET_IMAGE_AT(ExchangeSegmentImage, materialB, 66);
SHEET_IMAGE_AT(ExchangeSegmentImage, u, 70);
SHEET_IMAGE_AT(ExchangeSegmentImage, v, 74);
SHEET_IMAGE_AT(ExchangeSegmentImage, scaleU, 78);
SHEET_IMAGE_AT(ExchangeSegmentImage, scaleV, 82);
SHEET_IMAGE_AT(ExchangeSegmentImage, colorA, 86);
SHEET_IMAGE_AT(ExchangeSegmentImage, colorB, 92);
SHEET_IMAGE_AT(ExchangeSegmentImage, baseElevation, 98);
SHEET_IMAGE_AT(ExchangeSegmentImage, segmentValue, 102);
SHEET_IMAGE_AT(ExchangeSegmentImage, dimensionReference, 106);
SHEET_IMAGE_AT(ExchangeSegmentImage, dimensionFlipped, 108);
SHEET_IMAGE_AT(ExchangeSegmentImage, segmentFlags, 110);
SHEET_IMAGE_AT(ExchangeSegmentImage, sideA, 114);
SHEET_IMAGE_AT(ExchangeSegmentImage, sideB, 118);
SHEET_IMAGE_AT(ExchangeSegmentImage, offsetsA, 122);
SHEET_IMAGE_AT(ExchangeSegmentImage, offsetsB, 130);
SHEET_IMAGE_AT(ExchangeSegmentImage, segmentFloat, 138);
SHEET_IMAGE_AT(ExchangeSegmentImage, value142, 142);
SHEET_IMAGE_AT(ExchangeSegmentImage, value146, 146);
SHEET_IMAGE_AT(ExchangeSegmentImage, percentA, 148);
SHEET_IMAGE_AT(ExchangeSegmentImage, percentB, 152);
SHEET_IMAGE_AT(ExchangeSegmentImage, id, 156);
SHEET_IMAGE_AT(ExchangeSegmentImage, next, 160);

static_assert(sizeof(ExchangeLayoutBoxImage) == kExchangeLayoutBoxImageBytes, "box image size");
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, kind, 4);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, showFirstFloor, 6);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, showThirdFloor, 8);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, activeFloor, 10);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, stretchToFit, 12);
// The path starts at an odd offset and runs to hasImage at 525, so it has 512 bytes, including the
// terminating zero that the box writer forces into the last one.
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, imagePath, 13);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, hasImage, 525);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, visiblePlans, 526);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, reservedShort, 530);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, frameColor, 532);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, frameWidth, 538);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, frameStyle, 542);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, rect, 544);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, selected, 560);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, wholeBoxHit, 561);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, cornerTopLeft, 562);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, cornerBottomRight, 565);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, imageBits, 566);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, imageInfo, 570);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, spaceviewOpen, 574);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, viewHeading, 576);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, viewCameraX, 580);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, viewCameraZ, 584);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, viewCutAwayPosition, 588);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, viewCutAwayDirection, 592);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, viewPitch, 594);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, viewOrbitHeading, 598);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, viewLightMode, 602);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, viewRenderPasses, 606);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, viewFinalQuality, 610);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, viewRenderMode, 614);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, viewShadows, 616);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, viewSeeThrough, 617);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, viewLightValue, 618);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, viewShadowQuality, 622);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, viewAlpha, 624);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, reservedViewShort, 626);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, viewMoveSpeed, 628);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, viewCategoryFilter, 630);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, viewCameraMode, 634);
// Unlike in the object and segment images, the link is not the last checked field: five view
// values follow it, from 640 to 656. New code must not take the end of the record to be next.
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, next, 636);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, viewNavigationSpeed, 640);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, viewBrightness, 644);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, viewOtherZoom, 648);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, viewEyeHeight, 652);
SHEET_IMAGE_AT(ExchangeLayoutBoxImage, viewOrbitDistance, 656);

// Only the layout of this record is held here; the copying functions below do not handle it.
static_assert(sizeof(ExchangeOldDoorWindowImage) == kExchangeOldDoorWindowBytes,
              "old door and window record size");
SHEET_IMAGE_AT(ExchangeOldDoorWindowImage, startSegment, 4);
SHEET_IMAGE_AT(ExchangeOldDoorWindowImage, endSegment, 8);
SHEET_IMAGE_AT(ExchangeOldDoorWindowImage, centreOffset, 12);
SHEET_IMAGE_AT(ExchangeOldDoorWindowImage, elevation, 28);
SHEET_IMAGE_AT(ExchangeOldDoorWindowImage, model, 32);
SHEET_IMAGE_AT(ExchangeOldDoorWindowImage, nextOpening, 40);
SHEET_IMAGE_AT(ExchangeOldDoorWindowImage, flipped, 44);
SHEET_IMAGE_AT(ExchangeOldDoorWindowImage, swingAngle, 46);
SHEET_IMAGE_AT(ExchangeOldDoorWindowImage, swingFlags, 50);
SHEET_IMAGE_AT(ExchangeOldDoorWindowImage, verticalBars, 52);
SHEET_IMAGE_AT(ExchangeOldDoorWindowImage, horizontalBars, 54);
SHEET_IMAGE_AT(ExchangeOldDoorWindowImage, trimWidth, 56);

#undef SHEET_IMAGE_AT

// A field copied between a record and its image: plain values assigned,
// arrays copied whole.
template <typename T, typename U>
void CopyField(T& to, const U& from)
{
    // Assignment converts implicitly, so the record and its image may hold a plain value in
    // different types. A value must then fit the narrower side, as nothing here checks its range.
    to = from;
}

// Both arrays share one N, so a field whose length differs between record and image does not
// compile. Overload resolution prefers this version for arrays, which plain assignment could not
// copy.
template <typename T, typename U, size_t N>
void CopyField(T (&to)[N], const U (&from)[N])
{
    // memcpy moves raw bytes without converting them, so elements of unequal width would be
    // scrambled or read past the source. Equal width does not prove equal type: an int array would
    // still copy into a float array bit by bit.
    static_assert(sizeof(T) == sizeof(U), "the record and its image hold the field alike");
    memcpy(to, from, sizeof to);
}

// ---- objects ------------------------------------------------------------------

// The members a reader takes from an object image.
#define SHEET_OBJECT_FIELDS(X)                                                                 \
    X(kind) X(closed) X(shown) X(penColor) X(secondColor) X(fillColor) X(lineWidth)            \
    X(lineStyle) X(fillPattern) X(viewBox) X(worldBox) X(contourCount) X(faceFlag) X(facing)   \
    X(material) X(textureExtentsA) X(textureExtentsB) X(textureAxis) X(surfacesStale)          \
    X(plantAge) X(subkind) X(material2) X(material3) X(color2) X(color3) X(elevation)          \
    X(material4) X(color4) X(material5) X(color5) X(percent) X(planMask) X(rotation) X(dims)   \
    X(alignment)

// Fills an element that the caller has already created and then hands it to the layer. The image's
// own identifier, segment count and links are not taken over; segments arrive separately through
// ReadHostSegmentImage.
void ReadHostSheetObjectImage(DesignObject* element, const ExchangeObjectImage* image,
                              FloorLayer* layer)
{
    // With any argument null the element is left untouched and is not added to the layer, and the
    // caller gets no sign of it.
    if (!element || !image || !layer) return;
// Each name in the list expands to one CopyField call, for example kind becomes
// CopyField(element->kind, image->kind). A name must therefore exist in both structures, and the
// order of the list does not matter.
#define SHEET_TAKE(field) CopyField(element->field, image->field);
    SHEET_OBJECT_FIELDS(SHEET_TAKE)
#undef SHEET_TAKE
    element->identifier = kLayoutSheetIdentifier;
    // Added last, so that the layer receives the object with its fields and sheet identifier
    // already set.
    AddObjectToLayer(element, layer);
}

// The image must not be null, since it is cleared before anything is tested. A null object is
// allowed and gives an image of zeros.
void MakeExchangeObjectImage(const DesignObject* object, ExchangeObjectImage* image)
{
    // Clearing comes first because the copies below do not cover the whole record: firstSegment,
    // owner, name, next and others would otherwise carry leftover memory into the image.
    memset(image, 0, sizeof *image);
    if (!object) return;
#define SHEET_GIVE(field) CopyField(image->field, object->field);
    SHEET_OBJECT_FIELDS(SHEET_GIVE)
#undef SHEET_GIVE
    image->segmentCount = object->segmentCount;
    // These members are written but not read back by ReadHostSheetObjectImage. Moving one into the
    // shared list would make the reader take it too.
    image->spareValue = object->spareValue;
    image->groupValue = object->groupValue;
    image->floatAboveTopography = object->floatAboveTopography;
    image->identifier = object->identifier;
}

#undef SHEET_OBJECT_FIELDS

// ---- segments -----------------------------------------------------------------

// The members a reader takes from a segment image besides those that make
// the segment.
#define SHEET_SEGMENT_FIELDS(X)                                                                \
    X(selectable) X(materialA) X(materialB) X(u) X(v) X(scaleU) X(scaleV) X(colorA) X(colorB)  \
    X(baseElevation) X(segmentValue) X(dimensionReference) X(segmentFlags) X(offsetsA)         \
    X(offsetsB) X(segmentFloat) X(percentA) X(percentB) X(id)

// Returns 1 when a segment was built and appended, and 0 when an argument is null, the place is
// refused or no segment could be made. On 0 nothing has been appended to the element.
int ReadHostSegmentImage(DesignObject* element, const ExchangeSegmentImage* image)
{
    if (!element || !image) return 0;
    // Tested before the segment is created, so a refused image leaves nothing to release.
    if (!IsSoundSegmentPlace(image->inTangent, image->point, image->outTangent)) return 0;
    // Kind, selection, pinning and the four coordinate triples go in through the constructor call,
    // which is why the field list leaves them out.
    ObjectSegment* s = NewObjectSegment(image->kind, image->selected, image->pinned,
                                        image->inTangent[0], image->inTangent[1],
                                        image->inTangent[2], image->point[0], image->point[1],
                                        image->point[2], image->outTangent[0],
                                        image->outTangent[1], image->outTangent[2],
                                        image->extra[0], image->extra[1], image->extra[2], element);
    if (!s) return 0;
// These copies run after creation, so the image's values replace whatever the new segment held in
// the listed fields. The id is taken as it stands.
#define SHEET_TAKE(field) CopyField(s->field, image->field);
    SHEET_SEGMENT_FIELDS(SHEET_TAKE)
#undef SHEET_TAKE
    AppendSegment(s, element);
    // Reached only after AppendSegment, so the caller can count the results to learn how many
    // segments were taken.
    return 1;
}

// Expects a valid image pointer; a null segment yields zeros. The owner and next links, sideA and
// sideB are left zero.
void MakeExchangeSegmentImage(const ObjectSegment* s, ExchangeSegmentImage* image)
{
    memset(image, 0, sizeof *image);
    if (!s) return;
// SHEET_GIVE stays defined past the list so that it can also write the members the reader passes
// to NewObjectSegment. dimensionFlipped is written here too, though the reader does not take it.
#define SHEET_GIVE(field) CopyField(image->field, s->field);
    SHEET_SEGMENT_FIELDS(SHEET_GIVE)
    SHEET_GIVE(kind) SHEET_GIVE(selected) SHEET_GIVE(pinned) SHEET_GIVE(inTangent)
    SHEET_GIVE(point) SHEET_GIVE(outTangent) SHEET_GIVE(extra) SHEET_GIVE(dimensionFlipped)
#undef SHEET_GIVE
}

#undef SHEET_SEGMENT_FIELDS

// ---- layout boxes ---------------------------------------------------------------

// The fields a box image carries besides its links, kind, selection and
// image: the ones a reader takes.
#define SHEET_BOX_FIELDS(X)                                                               \
    X(showFirstFloor) X(showSecondFloor) X(showThirdFloor) X(activeFloor) X(stretchToFit) \
    X(hasImage) X(visiblePlans) X(reservedShort) X(frameWidth) X(frameStyle)              \
    X(spaceviewOpen) X(viewHeading) X(viewCameraX) X(viewCameraZ) X(viewCutAwayPosition)  \
    X(viewCutAwayDirection) X(viewPitch) X(viewOrbitHeading) X(viewLightMode)             \
    X(viewRenderPasses) X(viewFinalQuality) X(viewRenderMode) X(viewShadows)              \
    X(viewSeeThrough) X(viewLightValue) X(viewShadowQuality) X(viewAlpha)                 \
    X(reservedViewShort) X(viewMoveSpeed) X(viewCategoryFilter) X(viewCameraMode)         \
    X(viewNavigationSpeed) X(viewBrightness) X(viewOtherZoom) X(viewEyeHeight)            \
    X(viewOrbitDistance) X(frameColor) X(rect)

// Updates an existing box in place and does nothing if either pointer is null. Kind, image path,
// selection and corner flags keep the values the box had, so the caller has to set them where they
// matter.
void ReadHostLayoutBoxImage(LayoutBox* box, const ExchangeLayoutBoxImage* image)
{
    if (!box || !image) return;
#define SHEET_TAKE(field) CopyField(box->field, image->field);
    SHEET_BOX_FIELDS(SHEET_TAKE)
#undef SHEET_TAKE
}

// Needs a valid image pointer, and a null box gives a cleared image. Besides the shared list it
// writes the kind, path, selection and corner flags that the reader skips.
void MakeExchangeLayoutBoxImage(const LayoutBox* box, ExchangeLayoutBoxImage* image)
{
    // Keeps imageBits, imageInfo and next at zero, as nothing below assigns them.
    memset(image, 0, sizeof *image);
    if (!box) return;
// imagePath goes through the array form of CopyField, which copies all its bytes whether or not
// the text is terminated. The last byte is therefore set to zero afterwards, which cuts a path
// that fills the whole field by one character.
#define SHEET_GIVE(field) CopyField(image->field, box->field);
    SHEET_BOX_FIELDS(SHEET_GIVE)
    SHEET_GIVE(kind) SHEET_GIVE(imagePath) SHEET_GIVE(selected) SHEET_GIVE(wholeBoxHit)
    SHEET_GIVE(cornerTopLeft) SHEET_GIVE(cornerTopRight) SHEET_GIVE(cornerBottomLeft)
    SHEET_GIVE(cornerBottomRight)
#undef SHEET_GIVE
    image->imagePath[sizeof image->imagePath - 1] = '\0';
}

#undef SHEET_BOX_FIELDS
