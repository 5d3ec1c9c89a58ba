// The object factory: complete design objects with their outlines, drawing
// attributes, bounds and plans, linked into a floor. Polygons and polylines
// for the element and plan tools, the two-contour copies of the door and
// window builder, the CAD shapes, plants, dimensions and a few shapes that
// only older tools made.
#include "model/model.h"
#include "model/kind_records.h"
#include "ui/commands.h"

#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

const double kHalfPi = 1.5707963267948966;
const double kDegreesToRadians = 0.017453292519943295;
// A quarter circle, and the turn that puts its ends on the top and the right.
const float kQuarterTurn = 1.5707964f;
const float kEighthTurn = 0.7853982f;
// How far from A the two candidate sides of an offset dimension are tried.
const float kSideProbe = 100.0f;
// Value boxes are 40 by 20 around their point.
const float kValueBoxHalfWidth = 20.0f;
const float kValueBoxHalfHeight = 10.0f;
// Text boxes stand 3 units clear of their text on every side.
const LONG kTextBoxMargin = 3;
// Heap strings of kind data are kept with a few spare bytes.
const size_t kStringSpareBytes = 5;
const float kDefaultPlantWidth = 200.0f;
// Points on an arc.
const int16_t kArcSegment = 5;
// Dimensions: along z, along x, and offset from the measured line.
const int16_t kKindLengthAlongZ = 141;
const int16_t kKindLengthAlongX = 142;
const int16_t kKindOffsetDimension = 143;
const int16_t kDefaultLineStyle = 6;

const float kZeroBox[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
const float kZero3[3] = { 0.0f, 0.0f, 0.0f };

// The drawing attributes a new shape is created with.
struct ShapeStyle {
    uint16_t pen[3];
    uint16_t fill[3];
    float width;
    int16_t lineStyle;
    int16_t pattern;
};

ShapeStyle PlainStyle()
{
    ShapeStyle style = {};
    for (int i = 0; i < 3; i++) style.pen[i] = 65535;
    style.width = 1.0f;
    style.lineStyle = kDefaultLineStyle;
    return style;
}

// The current style of new CAD shapes when asked for and a design with
// settings is current, else the plain style.
ShapeStyle ChooseStyle(uint8_t currentStyle)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!currentStyle || !settings) return PlainStyle();
    ShapeStyle style;
    memcpy(style.pen, settings->foregroundColor, sizeof(style.pen));
    memcpy(style.fill, settings->shapeFillColor, sizeof(style.fill));
    style.width = (float)settings->shapeLineWidth;
    style.lineStyle = settings->shapeLineStyle;
    style.pattern = gCurrentFillPattern;
    return style;
}

// The style of dimensions: the foreground colour with the given fill.
ShapeStyle DimensionStyle(const DesignSettings* settings, const uint16_t* fill)
{
    ShapeStyle style = {};
    memcpy(style.pen, settings->foregroundColor, sizeof(style.pen));
    memcpy(style.fill, fill, sizeof(style.fill));
    style.width = 1.0f;
    style.lineStyle = kDefaultLineStyle;
    return style;
}

DesignObject* NewShape(int16_t kind, uint8_t closed, const ShapeStyle& style, const float* box,
                       FloorLayer* floor)
{
    return CreateDesignObject(kind, closed, 1, style.pen, style.fill, style.width,
                              style.lineStyle, style.pattern, box, nullptr, nullptr, nullptr,
                              floor, nullptr);
}

// A view coordinate as a 16-bit integer: + 0.5, truncated toward zero.
int16_t ToShort(float value)
{
    float v = value + 0.5f;
    if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0;
    return (int16_t)(int32_t)v;
}

// The view box of two defining corners, put in order.
void CornerBox(float x1, float y1, float x2, float y2, float* box)
{
    RECT rect;
    NormalizeRect(ToShort(x1), ToShort(y1), ToShort(x2), ToShort(y2), &rect);
    box[kBoxTop] = (float)rect.top;
    box[kBoxLeft] = (float)rect.left;
    box[kBoxBottom] = (float)rect.bottom;
    box[kBoxRight] = (float)rect.right;
}

// Appends one point; false when the segment could not be made.
bool AddPoint(DesignObject* object, int16_t kind, uint8_t selected, const float* in,
              const float* point, const float* out)
{
    ObjectSegment* s = NewObjectSegment(kind, selected, 0, in[0], in[1], in[2], point[0],
                                        point[1], point[2], out[0], out[1], out[2], 0.0f, 0.0f,
                                        0.0f, object);
    if (!s) return false;
    AppendSegment(s, object);
    return true;
}

bool AddPlainPoint(DesignObject* object, float x, float y, float z, uint8_t selected = 1)
{
    const float point[3] = { x, y, z };
    return AddPoint(object, kSegmentPoint, selected, kZero3, point, kZero3);
}

void SetWorkingPlans(DesignObject* object)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (settings) object->planMask = settings->workingPlans;
}

// Lays a shape drawn in x and y into the plane of the view: orientation 2
// (the plan) exchanges y and z, 3 exchanges x and z.
void ExchangeAxesForView(DesignObject* object, int16_t orientation)
{
    if (orientation == 2) SwapSegmentsYZ(object);
    else if (orientation == 3) SwapSegmentsXZ(object);
}

// A dimension in the floor plan (y = 0) through `count` points given as
// x, z pairs; nothing when its two defining points coincide.
DesignObject* CreatePlanDimension(int16_t kind, const float* xz, int count, bool coincide,
                                  FloorLayer* floor)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!floor || coincide || !settings) return nullptr;
    ShapeStyle style = DimensionStyle(settings, settings->shapeFillColor);
    DesignObject* object = NewShape(kind, 0, style, kZeroBox, floor);
    if (!object) return nullptr;
    for (int i = 0; i < count; i++) AddPlainPoint(object, xz[2 * i], 0.0f, xz[2 * i + 1]);
    AddObjectToLayer(object, floor);
    SetWorkingPlans(object);
    UpdateObjectBounds(object);
    return object;
}

// The points and tangents of one contour appended from the arrays.
void AddContour(DesignObject* object, const float* points, const float* in, const float* out,
                int32_t count)
{
    for (int32_t i = 0; i < count; i++)
        AddPoint(object, kSegmentPoint, 1, &in[3 * i], &points[3 * i], &out[3 * i]);
}

// The plant record shared by both plant constructors; null when the floor
// or the settings are missing.
DesignObject* NewPlant(FloorLayer* floor, uint8_t currentStyle)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!floor || !settings) return nullptr;
    DesignObject* plant = NewShape(kKindPlant, 1, ChooseStyle(currentStyle), kZeroBox, floor);
    if (!plant) return nullptr;
    SetWorkingPlans(plant);
    plant->plantAge = settings->growthProjectionAge;
    plant->fillPattern = 0;
    plant->floatAboveTopography = 1;
    return plant;
}

// The square footprint of a plant at its age, its materials, its floor,
// bounds and 3D billboard; the plant is freed (null) when a point cannot be
// made.
DesignObject* FinishPlant(DesignObject* plant, FloorLayer* floor, MaterialCode material)
{
    float width = kDefaultPlantWidth;
    if (plant->plantInfo) {
        float height = 0.0f;
        ComputePlantSizeAtAge(plant, &width, &height, 0);
    }
    float base = GetFloorBaseHeight(floor);
    const float corners[4][2] = { { 0.0f, 0.0f }, { width, 0.0f }, { width, width },
                                  { 0.0f, width } };
    for (const auto& corner : corners) {
        if (!AddPlainPoint(plant, corner[0], base, corner[1])) {
            FreeDesignObject(plant);
            return nullptr;
        }
    }
    for (ObjectSegment* s = plant->firstSegment; s; s = s->next) {
        s->materialA = material;
        s->materialB = material;
    }
    AddObjectToLayer(plant, floor);
    plant->contourCount = 1;
    UpdateObjectBounds(plant);
    gModelHooks.rebuildObject3D(plant);
    return plant;
}

// Everything an arc needs, shared by the linked arc and the free arc.
struct ArcRequest {
    float x1, y1, x2, y2;
    float start, sweep;       // degrees
    float z;
    FloorLayer* floor;        // null for a free arc
    ShapeStyle style;
    int32_t pieces;
    bool free;
    int16_t axes;
};

void TurnVectors(float* px, float* py, float* tx, float* ty, float angle)
{
    for (int i = 0; i < 2; i++) {
        RotatePointAbout(&px[i], &py[i], 0.0f, 0.0f, angle);
        RotatePointAbout(&tx[i], &ty[i], 0.0f, 0.0f, angle);
    }
}

void AddArcPoint(DesignObject* object, float cx, float cy, float z, float px, float py, float tx,
                 float ty)
{
    const float point[3] = { cx + px, cy + py, z };
    const float tangent[3] = { tx, ty, 0.0f };
    AddPoint(object, kArcSegment, 1, tangent, point, tangent);
}

// Builds the arc while the view orientation is 1, so that the scaling
// works on x and y. The box's extents are taken whatever the order of its
// corners; a box of zero width or height has no circle.
DesignObject* BuildArc(const ArcRequest& arc)
{
    if (!arc.free && !arc.floor) return nullptr;
    if (arc.x1 == arc.x2 && arc.y1 == arc.y2) return nullptr;
    float dx = fabsf(arc.x2 - arc.x1);
    float dy = fabsf(arc.y2 - arc.y1);
    if (!(dx > 0.0f) || !(dy > 0.0f)) return nullptr;
    float cx = (arc.x1 + arc.x2) / 2.0f;
    float cy = (arc.y1 + arc.y2) / 2.0f;
    float radius = dx <= dy ? dy / 2.0f : dx / 2.0f;

    int32_t n = arc.pieces;
    float piece = arc.sweep / (float)n;
    // Index 0 is the start P0 with its tangent T0, index 1 the end P1 with T1.
    float px[2], py[2], tx[2], ty[2];
    ArcToCubicTangents((float)(piece * kDegreesToRadians), radius, &px[0], &tx[0], &tx[1],
                       &px[1], &py[0], &ty[0], &ty[1], &py[1]);

    float box[4];
    CornerBox(arc.x1, arc.y1, arc.x2, arc.y2, box);
    DesignObject* object = NewShape(kKindArc, 0, arc.style, box, arc.free ? nullptr : arc.floor);
    if (!object || arc.sweep == 0.0f) return object;

    float fu = 1.0f, fv = 1.0f;
    if (dx != dy) {
        if (dx <= dy) fu = ComputeScaleRatio(dy, dx, 0.0f);
        else fv = ComputeScaleRatio(dx, dy, 0.0f);
    }

    // P0 goes to the end angle start + sweep, P1 one piece before it; the
    // points then run back to the start angle one piece at a time.
    TurnVectors(px, py, tx, ty,
                (float)((arc.sweep + arc.start - piece / 2.0f) * kDegreesToRadians));
    AddArcPoint(object, cx, cy, arc.z, px[0], py[0], tx[0], ty[0]);
    AddArcPoint(object, cx, cy, arc.z, px[1], py[1], tx[1], ty[1]);
    float back = (float)(-piece * kDegreesToRadians);
    TurnVectors(px, py, tx, ty, back);
    for (int32_t i = 1; i < n; i++) {
        TurnVectors(px, py, tx, ty, back);
        AddArcPoint(object, cx, cy, arc.z, px[0], py[0], tx[0], ty[0]);
    }
    if (!arc.free) {
        const float centre[3] = { cx, cy, 0.0f };
        AddPoint(object, kSegmentNeverCurved4, 1, kZero3, centre, kZero3);
        AddObjectToLayer(object, arc.floor);
    }
    if (fu != 1.0f || fv != 1.0f) {
        TransformRecord scale = {};
        scale.scale[0] = fu;
        scale.scale[1] = fv;
        scale.scale[2] = 1.0f;
        scale.centre[0] = cx;
        scale.centre[1] = cy;
        ResizeSelectedSegments(object, &scale);
    }
    if (arc.free) ExchangeAxesForView(object, arc.axes);
    UpdateObjectBounds(object);
    return object;
}

DesignObject* BuildArcInFrontView(const ArcRequest& arc)
{
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return nullptr;
    int16_t saved = settings->viewKind;
    settings->viewKind = 1;
    DesignObject* object = BuildArc(arc);
    settings->viewKind = saved;
    return object;
}

char* CopyString(const char* text)
{
    size_t length = strlen(text);
    char* copy = (char*)malloc(length + kStringSpareBytes);
    if (copy) memcpy(copy, text, length + 1);
    return copy;
}

}  // namespace

// ---- polygons and polylines ------------------------------------------------------

DesignObject* CreatePolygonObject(const float* points, const float* second,
                                  const float* inTangents, const float* outTangents,
                                  const float* secondIn, const float* secondOut, int32_t count,
                                  FloorLayer* floor, uint8_t currentStyle, int16_t kind,
                                  uint8_t closed, uint8_t addToFloor)
{
    if (!floor || !points || !inTangents || !outTangents) return nullptr;
    if (count < 0) count = 0;
    DesignObject* object = NewShape(kind, closed, ChooseStyle(currentStyle), kZeroBox, floor);
    if (!object) return nullptr;
    AddContour(object, points, inTangents, outTangents, count);
    // The second contour takes all three of its arrays.
    bool twoContours = second && secondIn && secondOut;
    if (twoContours) AddContour(object, second, secondIn, secondOut, count);
    if (addToFloor) AddObjectToLayer(object, floor);
    object->contourCount = twoContours ? 2 : 1;
    UpdateObjectBounds(object);
    if (closed && addToFloor && object->contourCount > 1) EnsureContourDirection(object, 1);
    return object;
}

DesignObject* CreateClosedPolygon(const float* points, const float* second,
                                  const float* inTangents, const float* outTangents,
                                  const float* secondIn, const float* secondOut, int32_t count,
                                  FloorLayer* floor, uint8_t currentStyle)
{
    DesignObject* object = CreatePolygonObject(points, second, inTangents, outTangents, secondIn,
                                               secondOut, count, floor, currentStyle,
                                               kKindClosedPolygon, 1, 1);
    if (object) SetContourFacing(object);
    ComputePlanarTextureCoords(object);
    ComputePathTextureCoords(object);
    return object;
}

namespace {

// The outline of a piece with its contour count, as CreateClosedPiece
// makes it (its facing not yet set); `backward` tells whether the contours
// were added last point first, `whole` whether every point came in one
// request, so that the outline holds exactly `count` plain points a
// contour.
DesignObject* MakePieceOutline(const float* points, const float* second, int32_t count,
                               FloorLayer* floor, bool* backward, bool* whole)
{
    *backward = false;
    *whole = true;
    DesignObject* object = NewShape(kKindClosedPolygon, 1, ChooseStyle(0), kZeroBox, floor);
    if (!object) return nullptr;
    // A piece of two contours has its inside on the left of its first edge:
    // one that runs the other way has both contours added back to front
    // rather than linked and turned round afterwards, so that every outline
    // lies in memory in the order it is walked.
    *backward = second && FindPointsInteriorSide(points, count) == -1;
    for (const float* contour : { points, second }) {
        if (!contour) continue;
        if (!AppendPlainPoints(object, contour, count, *backward)) {
            *whole = false;
            // As many points as could be made, one by one.
            for (int32_t k = 0; k < count; k++) {
                const int32_t i = *backward ? count - 1 - k : k;
                AddPoint(object, kSegmentPoint, 1, kZero3, &contour[3 * i], kZero3);
            }
        }
    }
    object->contourCount = second ? 2 : 1;
    return object;
}

// The most points a contour of a piece finished in one walk may have (its
// points' places and running lengths stay on the stack).
const int32_t kMostFinishedPoints = 32;

void GivePointSet(ObjectSegment* s, const PieceSet& set)
{
    s->materialA = s->materialB = set.material;
    for (int i = 0; i < 3; i++) s->colorA[i] = s->colorB[i] = (int16_t)set.colour[i];
    memcpy(s->percentA, set.scales, sizeof s->percentA);
    memcpy(s->percentB, set.scales, sizeof s->percentB);
}

// SetContourFacing, the planar and path texture passes, UpdateObjectBounds
// and ApplyPieceSet for a new piece whose contours hold n plain points each
// (1 <= n <= kMostFinishedPoints; every span straight, no children, the
// kind of a closed polygon); `at` holds its points' places in the order of
// its list. Everything is worked out from those places, so the new records
// are only written, never read back while their stores are still on the
// way: the first contour's extent and running lengths first, then each
// point's values and the boxes as the points are walked. Each value comes
// from the same operations, in the same order, as in those passes.
void FinishPlainPiece(DesignObject* object, const float* const* at, int32_t n,
                      const PieceSet& set)
{
    const int32_t contours = object->contourCount;
    if (object->faceFlag && object->closed && contours * n > 2 && contours > 1)
        object->facing = FacingOfPoints(at[0], at[1], at[2]);

    // The planar pass's extent of the first contour and the path pass's
    // running lengths along it, its closing span included when the second
    // contour follows it.
    float lo[3], hi[3];
    for (int c = 0; c < 3; c++) lo[c] = hi[c] = at[0][c];
    float lengths[kMostFinishedPoints];
    lengths[0] = 0.0f;
    float length = 0.0f;
    for (int32_t i = 1; i < n; i++) {
        const float* p = at[i];
        const float* q = at[i - 1];
        for (int c = 0; c < 3; c++) {
            lo[c] = p[c] < lo[c] ? p[c] : lo[c];
            hi[c] = p[c] > hi[c] ? p[c] : hi[c];
        }
        length += Distance3D(q[0], q[1], q[2], p[0], p[1], p[2]);
        lengths[i] = length;
    }
    const bool paths = contours >= 2 && n >= 2;
    if (paths) {
        const float* p = at[n - 1];
        length += Distance3D(p[0], p[1], p[2], at[0][0], at[0][1], at[0][2]);
        lengths[n - 1] = length;
    }

    const int16_t axis =
        PlanarTextureAxis(object->kind, hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]);
    int cu, cv;
    StorePlanarExtents(object, axis, lo, hi, &cu, &cv);
    const float du = hi[cu] - lo[cu];
    const float dv = hi[cv] - lo[cv];

    StraightOutlineBoxes boxes;
    int32_t i = 0;
    int32_t k = 0;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next, i++) {
        const float* p = at[i];
        s->u = PlanarTextureValue(p[cu], lo[cu], du);
        s->v = PlanarTextureValue(p[cv], lo[cv], dv);
        if (paths) {
            s->scaleV = length;
            s->scaleU = lengths[k];
            if (++k == n) k = 0;
        }
        GivePointSet(s, set);
        boxes.Add(p);
    }
    boxes.Store(object);
}

}  // namespace

DesignObject* CreateClosedPiece(const float* points, const float* second, int32_t count,
                                FloorLayer* floor)
{
    if (!floor || !points) return nullptr;
    if (count < 0) count = 0;
    bool backward = false, whole = false;
    DesignObject* object = MakePieceOutline(points, second, count, floor, &backward, &whole);
    if (!object) return nullptr;
    SetContourFacing(object);
    ComputePlanarTextureCoords(object);
    ComputePathTextureCoords(object);
    // The piece belongs to no floor's list until its owner's list takes it.
    object->floor = nullptr;
    return object;
}

void ApplyPieceSet(DesignObject* piece, const PieceSet& set)
{
    for (ObjectSegment* s = piece->firstSegment; s; s = s->next) GivePointSet(s, set);
}

DesignObject* CreateFinishedPiece(const float* points, const float* second, int32_t count,
                                  FloorLayer* floor, const PieceSet& set)
{
    if (!floor || !points) return nullptr;
    if (count < 0) count = 0;
    bool backward = false, whole = false;
    DesignObject* object = MakePieceOutline(points, second, count, floor, &backward, &whole);
    if (!object) return nullptr;
    if (whole && count >= 1 && count <= kMostFinishedPoints) {
        const float* at[2 * kMostFinishedPoints];
        int32_t i = 0;
        for (const float* contour : { points, second }) {
            if (!contour) continue;
            for (int32_t k = 0; k < count; k++)
                at[i++] = &contour[3 * (backward ? count - 1 - k : k)];
        }
        FinishPlainPiece(object, at, count, set);
        object->floor = nullptr;
        return object;
    }
    SetContourFacing(object);
    ComputePlanarTextureCoords(object);
    ComputePathTextureCoords(object);
    object->floor = nullptr;
    UpdateObjectBounds(object);
    ApplyPieceSet(object, set);
    return object;
}

DesignObject* CreateOpenPolyline(const float* points, const float* second,
                                 const float* inTangents, const float* outTangents,
                                 const float* secondIn, const float* secondOut, int32_t count,
                                 FloorLayer* floor, uint8_t currentStyle)
{
    DesignObject* object = CreatePolygonObject(points, second, inTangents, outTangents, secondIn,
                                               secondOut, count, floor, currentStyle,
                                               kKindOpenPolyline, 0, 1);
    ComputePathTextureCoords(object);
    return object;
}

DesignObject* RecreateAsPolygon(DesignObject* object, float dx, float dz)
{
    if (!object || !CurrentDesignSettings()) return nullptr;
    FloorLayer* floor = object->floor ? object->floor : gCurrentDesign->workingFloor;
    if (!floor) return nullptr;

    int32_t n = 0;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) n++;
    size_t entries = 3 * (size_t)(n > 0 ? n : 1);
    float* arrays[6];
    bool complete = true;
    for (float*& array : arrays) {
        array = (float*)calloc(entries, sizeof(float));
        if (!array) complete = false;
    }
    if (!complete) {
        for (float* array : arrays) free(array);
        return nullptr;
    }
    float* points = arrays[0];
    float* moved = arrays[1];
    float* in = arrays[2];
    float* out = arrays[3];
    float* secondIn = arrays[4];
    float* secondOut = arrays[5];
    int32_t i = 0;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next, i++) {
        for (int k = 0; k < 3; k++) {
            points[3 * i + k] = s->point[k];
            in[3 * i + k] = secondIn[3 * i + k] = s->inTangent[k];
            out[3 * i + k] = secondOut[3 * i + k] = s->outTangent[k];
        }
        moved[3 * i] = s->point[0] - dx;
        moved[3 * i + 1] = s->point[1];
        moved[3 * i + 2] = s->point[2] - dz;
    }

    DesignObject* copy;
    if (object->closed) {
        copy = CreatePolygonObject(points, moved, in, out, secondIn, secondOut, n, floor, 0,
                                   kKindClosedPolygon, 1, 0);
        ComputePlanarTextureCoords(copy);
        ComputePathTextureCoords(copy);
    } else {
        copy = CreatePolygonObject(points, moved, in, out, secondIn, secondOut, n, floor, 0,
                                   kKindOpenPolyline, 0, 0);
        ComputePathTextureCoords(copy);
    }
    if (copy) {
        copy->kind = object->kind;
        copy->faceFlag = object->closed ? 1 : 0;
        copy->owner = object->owner;
    }
    FreeDesignObject(object);
    for (float* array : arrays) free(array);
    return copy;
}

// ---- plants ---------------------------------------------------------------------

DesignObject* CreatePlantObject(FloorLayer* floor, uint8_t currentStyle, int32_t textureNumber)
{
    DesignObject* plant = NewPlant(floor, currentStyle);
    if (!plant) return nullptr;
    plant->plantInfo = NewPlantInfo(textureNumber);
    return FinishPlant(plant, floor, textureNumber);
}

DesignObject* CreatePlantFromImage(FloorLayer* floor, uint8_t currentStyle, const char* imagePath)
{
    DesignObject* plant = NewPlant(floor, currentStyle);
    if (!plant) return nullptr;
    plant->subkind = kSubkindPhotoPlant;
    plant->plantInfo = NewPlantInfoFromFile(imagePath);
    if (imagePath) plant->kindData = CopyString(imagePath);
    MaterialCode texture = gNextCustomTextureId++;
    plant->material2 = texture;
    plant->material3 = texture;
    plant->material4 = texture;
    return FinishPlant(plant, floor, texture);
}

// ---- CAD shapes -----------------------------------------------------------------

DesignObject* CreateRectangleObject(float x1, float y1, float x2, float y2, FloorLayer* floor,
                                    uint8_t currentStyle)
{
    if (!floor || (x1 == x2 && y1 == y2)) return nullptr;
    float box[4];
    CornerBox(x1, y1, x2, y2, box);
    DesignObject* object = NewShape(kKindRectangle, 1, ChooseStyle(currentStyle), box, floor);
    if (!object) return nullptr;
    AddPlainPoint(object, x1, y1, 0.0f);
    AddPlainPoint(object, x2, y1, 0.0f);
    AddPlainPoint(object, x2, y2, 0.0f);
    AddPlainPoint(object, x1, y2, 0.0f);
    object->contourCount = 1;
    AddObjectToLayer(object, floor);
    return object;
}

DesignObject* CreateCircleObject(float x1, float y1, float x2, float y2, FloorLayer* floor,
                                 uint8_t currentStyle)
{
    if (!floor || (x1 == x2 && y1 == y2)) return nullptr;
    // The extents are taken whatever the order of the corners; a box of zero
    // width or height holds no ellipse.
    float dx = fabsf(x2 - x1);
    float dy = fabsf(y2 - y1);
    if (!(dx > 0.0f) || !(dy > 0.0f)) return nullptr;
    float cx = (x1 + x2) / 2.0f;
    float cy = (y1 + y2) / 2.0f;
    float radius = dx <= dy ? dy / 2.0f : dx / 2.0f;

    float px[2], py[2], tx[2], ty[2];
    ArcToCubicTangents(kQuarterTurn, radius, &px[0], &tx[0], &tx[1], &px[1], &py[0], &ty[0],
                       &ty[1], &py[1]);
    TurnVectors(px, py, tx, ty, kEighthTurn);
    if (dx != dy) {
        float fu = dx <= dy ? ComputeScaleRatio(dy, dx, 0.0f) : 1.0f;
        float fv = dx <= dy ? 1.0f : ComputeScaleRatio(dx, dy, 0.0f);
        for (int i = 0; i < 2; i++) {
            ScalePointAbout(&px[i], &py[i], 0.0f, 0.0f, fu, fv);
            ScalePointAbout(&tx[i], &ty[i], 0.0f, 0.0f, fu, fv);
        }
    }

    float box[4];
    CornerBox(x1, y1, x2, y2, box);
    DesignObject* object = NewShape(kKindCircle, 1, ChooseStyle(currentStyle), box, floor);
    if (!object) return nullptr;
    // Top, right, bottom, left: clockwise as seen with y growing downward.
    const float quarter[4][4] = {
        { px[0], py[0], tx[0], ty[0] },
        { px[1], py[1], tx[1], ty[1] },
        { px[0], -py[0], -tx[0], -ty[0] },
        { -px[1], py[1], -tx[1], -ty[1] },
    };
    for (const auto& q : quarter) {
        const float point[3] = { cx + q[0], cy + q[1], 0.0f };
        const float tangent[3] = { q[2], q[3], 0.0f };
        AddPoint(object, kSegmentPoint, 1, tangent, point, tangent);
    }
    AddObjectToLayer(object, floor);
    return object;
}

DesignObject* CreateLineObject(float x1, float y1, float x2, float y2, FloorLayer* floor,
                               uint8_t currentStyle)
{
    if (!floor || (x1 == x2 && y1 == y2)) return nullptr;
    float box[4];
    CornerBox(x1, y1, x2, y2, box);
    DesignObject* object = NewShape(kKindLine, 0, ChooseStyle(currentStyle), box, floor);
    if (!object) return nullptr;
    AddPlainPoint(object, x1, y1, 0.0f);
    AddPlainPoint(object, x2, y2, 0.0f);
    AddObjectToLayer(object, floor);
    return object;
}

DesignObject* CreateMultigonObject(float cx, float cy, float px, float py, FloorLayer* floor,
                                   int16_t sides, uint8_t currentStyle, float z)
{
    // A polygon needs three corners.
    if (!floor || sides < 3) return nullptr;
    float step = 6.2831855f / (float)sides;
    float radius = 0.0f;
    float first = DistanceAndAngle(cx, cy, px, py, &radius);
    float box[4];
    CornerBox(cx - radius, cy - radius, cx + radius, cy + radius, box);
    DesignObject* object = NewShape(kKindMultigon, 1, ChooseStyle(currentStyle), box, floor);
    if (!object) return nullptr;
    for (int16_t i = 1; i <= sides; i++) {
        float ox = 0.0f, oy = 0.0f;
        PolarOffset(first + (float)i * step, radius, &ox, &oy);
        AddPlainPoint(object, cx + ox, cy + oy, z);
    }
    AddObjectToLayer(object, floor);
    return object;
}

DesignObject* CreatePolylineObject(DesignObject* object, float x, float y, float z,
                                   FloorLayer* floor, int16_t phase, uint8_t currentStyle)
{
    if (!floor) return nullptr;
    switch (phase) {
    case 1: {
        DesignObject* line = NewShape(kKindOpenPolyline, 0, ChooseStyle(currentStyle), kZeroBox,
                                      floor);
        if (!line) return nullptr;
        AddPlainPoint(line, x, y, z, 0);
        AddObjectToLayer(line, floor);
        line->contourCount = 1;
        SetWorkingPlans(line);
        return line;
    }
    case 2:
        if (!object) return nullptr;
        AddPlainPoint(object, x, y, z, 0);
        UpdateObjectBounds(object);
        object->contourCount = 1;
        return object;
    case 3:
        if (!object) return nullptr;
        UpdateObjectBounds(object);
        object->contourCount = 1;
        SetObjectSelected(object, 1, 0);
        return object;
    default:
        return nullptr;
    }
}

DesignObject* CreateCurveObject(DesignObject* object, float x, float y, float z,
                                FloorLayer* floor, int16_t phase, uint8_t currentStyle,
                                int16_t smoothing)
{
    if (!floor) return nullptr;
    if (phase == 1) {
        DesignObject* curve = NewShape(kKindOpenPolyline, 0, ChooseStyle(currentStyle), kZeroBox,
                                       floor);
        if (!curve) return nullptr;
        AddPlainPoint(curve, x, y, z, 0);
        AddObjectToLayer(curve, floor);
        curve->contourCount = 1;
        return curve;
    }
    if (phase != 3) return CreatePolylineObject(object, x, y, z, floor, phase, currentStyle);
    if (!CreatePolylineObject(object, x, y, z, floor, 3, currentStyle)) return nullptr;
    if (smoothing == 1 || smoothing == 2) {
        SmoothObjectOutline(object);
    } else if (smoothing == 3) {
        SwapSegmentsXZ(object);
        SmoothObjectOutline(object);
        SwapSegmentsXZ(object);
    }
    UpdateObjectBounds(object);
    return object;
}

DesignObject* CreateArcObject(float x1, float y1, float x2, float y2, float start, float sweep,
                              FloorLayer* floor, uint8_t currentStyle)
{
    ArcRequest arc = {};
    arc.x1 = x1;
    arc.y1 = y1;
    arc.x2 = x2;
    arc.y2 = y2;
    arc.start = start;
    arc.sweep = sweep;
    arc.floor = floor;
    arc.style = ChooseStyle(currentStyle);
    // 90 degrees give two pieces, 89.9 one.
    arc.pieces = (int32_t)(fabsf(sweep / 90.0f) + 1.0f);
    return BuildArcInFrontView(arc);
}

DesignObject* CreateFreeArc(float x1, float y1, float x2, float y2, float start, float sweep,
                            float z, int16_t axes, float largestPiece)
{
    // Pieces of no size would never cover the sweep, and an angle that is no
    // number has no arc.
    if (!(largestPiece > 0.0f) || !std::isfinite(start) || !std::isfinite(sweep)) return nullptr;
    // Beyond one turn an arc only goes over itself again.
    if (sweep > 360.0f) sweep = 360.0f;
    if (sweep < -360.0f) sweep = -360.0f;
    // Pieces finer than the curve steps sample a quarter turn add nothing
    // to the drawn curve: a full circle takes at most four times the steps.
    const double finest = 90.0 / CurveStepCount();
    const double piece = largestPiece > finest ? (double)largestPiece : finest;
    ArcRequest arc = {};
    arc.x1 = x1;
    arc.y1 = y1;
    arc.x2 = x2;
    arc.y2 = y2;
    arc.start = start;
    arc.sweep = sweep;
    arc.z = z;
    arc.free = true;
    arc.axes = axes;
    arc.style = PlainStyle();
    double pieces = ceil(fabs((double)sweep) / piece);
    arc.pieces = pieces >= 1.0 ? (int32_t)pieces : 1;
    return BuildArcInFrontView(arc);
}

DesignObject* CreateFreeArc90(float x1, float y1, float x2, float y2, float start, float sweep,
                              float z, int16_t axes)
{
    return CreateFreeArc(x1, y1, x2, y2, start, sweep, z, axes, 90.0f);
}

// ---- dimensions -----------------------------------------------------------------

DesignObject* CreateOffsetDimension(float x1, float y1, float x2, float y2, float px, float py,
                                    FloorLayer* floor)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!floor || (x1 == x2 && y1 == y2) || !settings) return nullptr;
    ShapeStyle style = DimensionStyle(settings, settings->fourthColor);
    DesignObject* object = NewShape(kKindOffsetDimension, 0, style, kZeroBox, floor);
    if (!object) return nullptr;
    SetWorkingPlans(object);

    float length = 0.0f;
    float along = DistanceAndAngle(x1, y1, x2, y2, &length);
    float left = (float)(along + kHalfPi);
    float right = (float)(along - kHalfPi);
    float u1x = 0.0f, u1y = 0.0f, u2x = 0.0f, u2y = 0.0f;
    PolarOffset(left, kSideProbe, &u1x, &u1y);
    PolarOffset(right, kSideProbe, &u2x, &u2y);
    float side = Distance2D(px, py, x1 + u1x, y1 + u1y) < Distance2D(px, py, x1 + u2x, y1 + u2y)
        ? left : right;
    float fx = 0.0f, fy = 0.0f;
    ProjectPointOnLineRounded(x1, y1, x2, y2, px, py, &fx, &fy);
    float offset = Distance2D(px, py, fx, fy);
    float ox = 0.0f, oy = 0.0f;
    PolarOffset(side, offset, &ox, &oy);

    AddPlainPoint(object, x2, y2, 0.0f);
    AddPlainPoint(object, x2 + ox, y2 + oy, 0.0f);
    AddPlainPoint(object, x1 + ox, y1 + oy, 0.0f);
    AddPlainPoint(object, x1, y1, 0.0f);
    AddObjectToLayer(object, floor);
    ExchangeAxesForView(object, settings->viewKind);
    UpdateObjectBounds(object);
    return object;
}

DesignObject* CreateLengthDimension(float x1, float z1, float x2, float z2, float xo, float zo,
                                    FloorLayer* floor, uint8_t alongZ)
{
    bool coincide = x1 == x2 && z1 == z2;
    if (alongZ) {
        const float xz[8] = { x2, z2, xo, z2, xo, z1, x1, z1 };
        return CreatePlanDimension(kKindLengthAlongZ, xz, 4, coincide, floor);
    }
    const float xz[8] = { x2, z2, x2, zo, x1, zo, x1, z1 };
    return CreatePlanDimension(kKindLengthAlongX, xz, 4, coincide, floor);
}

DesignObject* CreateDiameterDimension(float x1, float z1, float x2, float z2, FloorLayer* floor)
{
    const float xz[4] = { x1, z1, x2, z2 };
    return CreatePlanDimension(kKindDimension104, xz, 2, x1 == x2 && z1 == z2, floor);
}

DesignObject* CreateLeaderDimension(float x1, float z1, float x2, float z2, float x3, float z3,
                                    FloorLayer* floor)
{
    const float xz[6] = { x1, z1, x2, z2, x3, z3 };
    return CreatePlanDimension(kKindDimension108, xz, 3, x1 == x2 && z1 == z2, floor);
}

DesignObject* CreateThreePointDimension(float x1, float z1, float x2, float z2, float x3,
                                        float z3, float x4, float z4, float, float,
                                        FloorLayer* floor)
{
    const float xz[8] = { x1, z1, x2, z2, x3, z3, x4, z4 };
    return CreatePlanDimension(kKindDimension103, xz, 4, x1 == x2 && z1 == z2, floor);
}

// ---- text boxes, pictures and value boxes -------------------------------------------

DesignObject* CreateTextBoxObject(const RECT* rect, HWND edit, FloorLayer* floor)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!rect || !floor || !settings) return nullptr;
    ShapeStyle style = DimensionStyle(settings, settings->shapeFillColor);
    style.width = 0.0f;
    style.pattern = gCurrentFillPattern;
    DesignObject* object = NewShape(kKindTextBox, 1, style, kZeroBox, floor);
    if (!object) return nullptr;
    object->kindData = (void*)edit;
    if (edit) BringWindowToTop(edit);
    float left = (float)(rect->left - kTextBoxMargin);
    float top = (float)(rect->top - kTextBoxMargin);
    float right = (float)(rect->right + kTextBoxMargin);
    float bottom = (float)(rect->bottom + kTextBoxMargin);
    AddPlainPoint(object, left, top, 0.0f);
    AddPlainPoint(object, right, top, 0.0f);
    AddPlainPoint(object, right, bottom, 0.0f);
    AddPlainPoint(object, left, bottom, 0.0f);
    SetWorkingPlans(object);
    UpdateObjectBoundsEx(object, 0, 1);
    AddObjectToLayer(object, floor);
    return object;
}

DesignObject* CreateMetafileObject(float x1, float y1, float x2, float y2, FloorLayer* floor,
                                   MetafileRecord* kindData)
{
    if (!floor || !kindData) return nullptr;
    ShapeStyle style = PlainStyle();
    style.width = 0.0f;
    float box[4];
    CornerBox(x1, y1, x2, y2, box);
    DesignObject* object = NewShape(kKindMetafilePicture, 1, style, box, floor);
    if (!object) return nullptr;
    object->kindData = kindData;
    AddPlainPoint(object, x1, y1, 0.0f);
    AddPlainPoint(object, x2, y1, 0.0f);
    AddPlainPoint(object, x2, y2, 0.0f);
    AddPlainPoint(object, x1, y2, 0.0f);
    AddObjectToLayer(object, floor);
    return object;
}

ValueBoxResult CreateValueBox(DesignObject* host, float x, float y, uint8_t create)
{
    ValueBoxResult result = {};
    const DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return result;
    result.displayFlags = settings->displayFlags;
    result.dimensionValue = settings->dimensionValue;
    result.lengthPrecision = settings->lengthPrecision;
    if (!create || !host) return result;

    DesignObject* box = CreateRectangleObject(x - kValueBoxHalfWidth, y - kValueBoxHalfHeight,
                                              x + kValueBoxHalfWidth, y + kValueBoxHalfHeight,
                                              host->floor, 0);
    if (!box) return result;
    DimensionValueRecord* record = (DimensionValueRecord*)calloc(1, sizeof(DimensionValueRecord));
    if (!record) {
        FreeDesignObject(box);
        return result;
    }
    ExchangeAxesForView(box, settings->viewKind);
    UpdateObjectBounds(box);
    memcpy(box->fillColor, host->fillColor, sizeof(box->fillColor));
    memcpy(box->penColor, settings->foregroundColor, sizeof(box->penColor));
    box->kind = kKindValueDimension;
    box->lineWidth = 0.0f;
    record->font = settings->textFont;
    record->associated = host;
    box->kindData = record;
    result.box = box;

    // The host and its box become one group.
    GroupObjectPair(host, box);
    return result;
}

void GroupObjectPair(DesignObject* first, DesignObject* second)
{
    FloorLayer* firstFloor = gCurrentDesign ? gCurrentDesign->firstLayer : nullptr;
    ApplySelectionAllLayers(firstFloor, 2, 0);
    SetObjectSelected(first, 1, 0);
    SetObjectSelected(second, 1, 0);
    gTooManyGroups = 0;
    gSelectionCounter = 0;
    ApplyCommandToAllObjects(firstFloor, 1, kObjCountGroups, 0);
    if (!gTooManyGroups) {
        gPendingGroup = nullptr;
        gSelectionCounter = 0;
        ApplyCommandToSelection(firstFloor, kObjCountSelected, 0);
        if (gSelectionCounter > 1) ApplyCommandToSelection(firstFloor, kCmdGroup, 0);
    }
}
