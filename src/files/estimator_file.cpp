// The estimator's exchange file: the quantities of the current design
// (floor and lot areas, studs, doors and windows, fixtures, roofs, plants,
// piers, ducts and railing totals) for the estimating program.
#include "files/files.h"

#include "input/input.h"
#include "ui/ui.h"
#include "elements/elements.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "plan/plan.h"
#include "scene/scene.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Collects the quantities of the current design as a list of items and writes that list,
// big-endian, to a file for the estimating program. WriteEstimatorFile runs the whole job:
// BuildEstimateList fills the list, the stream is opened, header, unit system and tagged items go
// out, and the list is freed again. The list hangs on two file-wide pointers, and NewEstimatorItem
// appends to it as soon as it allocates, so the functions that add items test their object first
// and fill the item afterwards. Floor areas are not computed from coordinates: outlines are
// painted on a scratch bitmap and the black pixels are counted, so these functions need the
// scratch surface and a lot with an extent.
const int32_t kEstimatorVersion = kDesignVersion10500;
const int16_t kItemTag = 200;
const int16_t kUnitEnglish = 3;
const int16_t kUnitMetric = 4;

// Item codes share one field with object kinds, door and window styles, fixture subkinds and group
// materials, so a new code here must not equal a value that one of those can supply.
const int32_t kItemFloorArea = 10001;
const int32_t kItemStuds = 10002;
const int32_t kItemLotArea = 10003;
const int32_t kItemHandrail = 10004;
const int32_t kItemPosts = 10005;
const int32_t kItemBalusters = 10007;
const int32_t kItemFreehandRoof = 57;

// Head and tail of the single list. Both are null when it is empty, and both are set as soon as it
// holds an item; NewEstimatorItem relies on this to choose between linking and starting.
EstimatorItem* gFirstItem = nullptr;
EstimatorItem* gLastItem = nullptr;

struct CodeLabel {
    int32_t code;
    const char* label;
};

// Each word starts with a space because it is put straight after the size text, as in 3'-0" x
// 6'-8" 6-Panel. A style that is not in the table gives a label with the size alone.
const CodeLabel kDoorWords[] = {
    { 500, " Cased Opening" }, { 501, " 6-Panel" }, { 502, " Sliding Glass" },
    { 503, " Garage Overhead" }, { 504, " Arch Opening" }, { 505, " Elliptical Arch Opening" },
    { 506, " 6-Panel Arch" }, { 507, " 6-Panel Elliptical Arch" }, { 508, " French" },
    { 509, " 9-Light" }, { 510, " Pocket" }, { 511, " Bi-Fold" },
};

// Several codes share one word, such as 605 and 606; the item still carries its own code, so the
// reader of the file can tell them apart. Rectangular windows get their word in AddOpeningItem
// from their bars instead.
const CodeLabel kWindowWords[] = {
    { 601, " Half Round" }, { 602, " Chord" }, { 603, " Elliptical" }, { 604, " Arch" },
    { 605, " Quarter Arch" }, { 606, " Quarter Arch" }, { 607, " Quarter Elliptical" },
    { 608, " Quarter Elliptical" }, { 609, " Quarter Round" }, { 610, " Quarter Round" },
    { 611, " Chip Corner" }, { 612, " Chip Corner" }, { 613, " Double Chip Corner" },
    { 614, " Trapezoid" }, { 615, " Trapezoid" }, { 616, " Triangle Corner" },
    { 617, " Triangle Corner" }, { 618, " Triangle" }, { 619, " Pentagon" },
    { 620, " Parallelogram" }, { 621, " Parallelogram" }, { 622, " Octagon" },
    { 623, " Circle" }, { 624, " Quarter Chord" }, { 625, " Quarter Chord" },
};

// These labels stand alone, without a size. AddOpeningItem searches this table before the sized
// one, so a code entered in both would lose its size.
const CodeLabel kWallFixtures[] = {
    { 55, "Receptacle (110v)" }, { 65, "GFI Receptacle (110v)" },
    { 66, "Switched Receptacle (110v)" }, { 67, "Weather-Proof Receptacle (110v)" },
    { 70, "Receptacle (220v)" }, { 73, "Switch" }, { 74, "3-Way Switch" },
    { 75, "4-Way Switch" }, { 76, "5-Way Switch" }, { 77, "Dimmer Switch" },
    { 78, "Weather-Proof Switch" }, { 83, "Flood-Light Fixture (Pair)" },
    { 84, "TV/Cable Outlet" }, { 85, "Phone Outlet" }, { 86, "Smoke Detector" },
    { 87, "Thermostat" }, { 90, "Toilet" }, { 91, "Single Sink" }, { 92, "Double Sink" },
    { 93, "Triple Sink" }, { 94, "Oval Sink" }, { 99, "Hose Bib" }, { 109, "Gas Bib" },
    { 124, "Baseboard Heater" },
};

// Fixtures whose label is their size followed by a word.
const CodeLabel kSizedWallFixtures[] = {
    { 95, " Tub/Shower" }, { 96, " Spa Tub" }, { 97, " Shower" },
};

// Keyed by the material field of a group object. A group whose material has no entry here leaves
// no item in the estimate.
const CodeLabel kSymbolGroups[] = {
    { 68, "Floor Receptacle (110v)" }, { 69, "Ceiling Receptacle (110v)" },
    { 71, "Floor Receptacle (220v)" }, { 72, "Ceiling Receptacle (220v)" },
    { 79, "Std. Light Fixture" }, { 80, "Recessed-Light Fixture" },
    { 81, "Heat-Vent-Light Fixture" }, { 82, "Vent-Light Fixture" }, { 88, "Ceiling Fan" },
    { 98, "Water Heater" }, { 110, "Floor Drain" }, { 118, "Floor Register" },
    { 119, "Ceiling Register" }, { 120, "Air Return" }, { 121, "Furnace Unit" },
    { 122, "Air-Conditioner Unit" }, { 123, "Heat-Pump Unit" },
};

// The table's length is deduced from the array, so entries can be added without a count to
// maintain. The first match wins; null means no entry, which SetLabel accepts as empty text.
template <size_t N> const char* FindLabel(const CodeLabel (&table)[N], int32_t code)
{
    for (const CodeLabel& entry : table)
        if (entry.code == code) return entry.label;
    return nullptr;
}

bool IsMetric(const DesignSettings* settings)
{
    return settings->unitSystem == kUnitMetric;
}

float DesignLength(float pageLength)
{
    return PageToDesignLength(pageLength, CurrentDesignSettings(), 0);
}

// The label holds at most 63 characters and its terminator; longer texts
// are cut.
void SetLabel(EstimatorItem* item, const char* first, const char* second = "")
{
    snprintf(item->label, sizeof item->label, "%s%s", first ? first : "", second ? second : "");
}

// Distance in plan only: point[1], the height, is left out, so a sloping edge counts with its
// horizontal run. Both pointers must be non-null.
float Distance(const ObjectSegment* a, const ObjectSegment* b)
{
    float dx = b->point[0] - a->point[0], dz = b->point[2] - a->point[2];
    return std::sqrt(dx * dx + dz * dz);
}

// Counts from zero and gives null when the list is shorter than n + 1 segments, which callers use
// as a test before measuring.
ObjectSegment* NthSegment(const DesignObject* object, int n)
{
    ObjectSegment* s = object->firstSegment;
    for (int i = 0; s && i < n; i++) s = s->next;
    return s;
}

// Cuts toward zero. Callers that want rounding add 0.5 first: 3.5 becomes 4.0 and gives 4, while
// 3.4 becomes 3.9 and gives 3.
long Truncated(float value)
{
    return (long)value;
}

// One dimension of a size text.
void FormatLength(float value, const DesignSettings* settings, char* text, size_t size)
{
    if (settings->unitSystem == kUnitEnglish) {
        // Worked example: 35.6 inches is 2 feet and 11.6 inches, which rounds to 12. The test
        // below carries that into the feet, so the text reads 3'-0" and not 2'-12".
        float inches = DisplayToInches(value, settings);
        long feet = Truncated(inches / 12.0f);
        long rest = Truncated((inches / 12.0f - (float)feet) * 12.0f + 0.5f);
        if (rest >= 12) {
            rest = 0;
            feet++;
        }
        // Lengths under one foot show inches alone, so 8 inches reads 8" and not 0'-8".
        if (feet) snprintf(text, size, "%ld'-%ld\"", feet, rest);
        else snprintf(text, size, "%ld\"", rest);
        return;
    }
    // Only the metric system is converted from inches; in the remaining unit systems the value is
    // printed as it stands, with the same suffix.
    float metres = IsMetric(settings) ? InchesToMetres(value) : value;
    snprintf(text, size, "%0.2f m.", (double)metres);
}

// The text buffer must hold kEstimatorLabelBytes, since the size passed to snprintf is that
// constant and not the caller's own.
void FormatTwoLengths(float width, float height, char* text, const DesignSettings* settings)
{
    char a[32], b[32];
    FormatLength(width, settings, a, sizeof a);
    FormatLength(height, settings, b, sizeof b);
    snprintf(text, kEstimatorLabelBytes, "%s x %s", a, b);
}

// Adds one item for a door, window or tub attached to a wall. The item keeps the record's page
// sizes, and only the label's size text is converted to design lengths. An attachment without a
// record is passed over.
void AddOpeningItem(const DesignObject* host, DesignObject* attachment)
{
    DoorWindowType* record = (DoorWindowType*)attachment->kindData;
    if (!record) return;
    const DesignSettings* settings = CurrentDesignSettings();
    int32_t code;
    const char* word = nullptr;
    char size[kEstimatorLabelBytes];
    float width = 0.0f, height = 0.0f;
    FormatOpeningSize(record, &width, &height, size, settings);
    if (attachment->kind == kKindDoor) {
        code = record->style;
        word = FindLabel(kDoorWords, code);
    } else if (attachment->kind == kKindWindow) {
        code = record->style;
        // A rectangular window is told apart by its bar counts: both must equal the double-hung
        // pair, otherwise it is called casement or picture.
        if (code == kWindowRectangular)
            word = record->verticalBars == kDoubleHungVerticalBars
                    && record->horizontalBars == kDoubleHungHorizontalBars
                ? " Double Hung" : " Casement/Picture";
        else
            word = FindLabel(kWindowWords, code);
    } else {
        code = attachment->subkind;
    }
    EstimatorItem* item = NewEstimatorItem();
    if (!item) return;
    item->itemCode = code;
    item->width = record->width;
    item->height = record->height;
    item->wallThickness = host->lineWidth;
    // A fixture found in neither table still gets an item, labelled with its size alone, because
    // SetLabel takes the null word as empty.
    if (attachment->kind == kKindTubShowerSpa) {
        const char* fixture = FindLabel(kWallFixtures, code);
        const char* sized = FindLabel(kSizedWallFixtures, code);
        if (fixture) SetLabel(item, fixture);
        else SetLabel(item, size, sized);
    } else {
        SetLabel(item, size, word);
    }
}

void AddStudItem(const DesignObject* wall, const ObjectSegment* from, const ObjectSegment* to)
{
    EstimatorItem* item = NewEstimatorItem();
    if (!item) return;
    item->itemCode = kItemStuds;
    item->length = DesignLength(Distance(from, to));
    // A wall whose stored spacing is below 6, including an unset zero, is counted with studs every
    // 16.
    item->studSpacing = wall->dims[0] < 6.0f ? 16.0f : wall->dims[0];
    item->height = from->offsetsA[0];
    item->wallThickness = wall->lineWidth;
    // Both numbers are rounded to whole inches for the label only: a wall 3.5 thick and 96 high
    // reads 2" x 4" x 96" Studs, while the item keeps 3.5.
    snprintf(item->label, sizeof item->label, "2\" x %ld\" x %ld\" Studs",
             Truncated(item->wallThickness + 0.5f), Truncated(item->height + 0.5f));
}

void AddWallItems(DesignObject* wall)
{
    for (DesignObject* child = wall->firstChild; child; child = child->next) {
        if (child->kind == kKindDoor || child->kind == kKindWindow
            || child->kind == kKindTubShowerSpa)
            AddOpeningItem(wall, child);
    }
    // One stud item is made for each edge. An open wall of four points gives three; a closed one
    // gives a fourth from the last point back to the first. A wall with a single point has last
    // equal to first and gives none.
    ObjectSegment* first = wall->firstSegment;
    ObjectSegment* last = first;
    for (ObjectSegment* s = first; s && s->next; s = s->next) {
        AddStudItem(wall, s, s->next);
        last = s->next;
    }
    if (wall->closed && first && last != first) AddStudItem(wall, last, first);
}

void AddRoofItem(const DesignObject* roof)
{
    EstimatorItem* item = NewEstimatorItem();
    if (!item) return;
    const DesignSettings* settings = CurrentDesignSettings();
    item->itemCode = kKindRoof;
    item->number = roof->material;
    // The two sides that meet at corner 0 give the size: corner 0 to 1 is the length, corner 0 to
    // 3 the width. The caller has checked that the fourth segment exists, which Distance needs.
    float length = DesignLength(Distance(NthSegment(roof, 0), NthSegment(roof, 1)));
    float width = DesignLength(Distance(NthSegment(roof, 0), NthSegment(roof, 3)));
    if (IsMetric(settings)) {
        length = InchesToMetres(length);
        width = InchesToMetres(width);
    }
    item->length = length;
    item->width = width;
    item->lineWidth = roof->lineWidth;
    item->pattern = roof->fillPattern;
    SetLabel(item, "Roof");
}

void AddFreehandRoofItem(const DesignObject* roof)
{
    EstimatorItem* item = NewEstimatorItem();
    if (!item) return;
    // The quantity is the area of the roof's bounding box in plan, not of its outline. A box of
    // 240 by 360 inches gives 20 x 30 = 600 square feet; metric designs get square metres.
    float width = DesignLength(roof->worldBox[4] - roof->worldBox[1]);
    float depth = DesignLength(roof->worldBox[5] - roof->worldBox[2]);
    if (IsMetric(CurrentDesignSettings())) item->quantity = InchesToMetres(width) * InchesToMetres(depth);
    else item->quantity = (width / 12.0f) * (depth / 12.0f);
    item->itemCode = kItemFreehandRoof;
    SetLabel(item, "Roof");
}

// Turns one object of a floor into its items; kinds without a case add nothing. The conditions
// stand before NewEstimatorItem in each test, because an item is in the list from the moment it is
// made and a later return would leave it there blank.
void AddObjectItems(DesignObject* object)
{
    const DesignSettings* settings = CurrentDesignSettings();
    EstimatorItem* item = nullptr;
    char size[kEstimatorLabelBytes];
    switch (object->kind) {
    case kKindWall:
        AddWallItems(object);
        return;
    case kKindRoof:
        if (object->segmentCount >= 4 && NthSegment(object, 3)) AddRoofItem(object);
        return;
    case kKindFreehandRoof:
        AddFreehandRoofItem(object);
        return;
    case kKindPlant:
        if (!object->plantInfo || !(item = NewEstimatorItem())) return;
        item->itemCode = kKindPlant;
        item->ageOffset = object->fillPattern;
        // The precision limits how much of the name is read as well as written, leaving one byte
        // of the label for the terminator.
        snprintf(item->label, sizeof item->label, "%.*s", (int)sizeof item->label - 1,
                 object->plantInfo->CommonName);
        return;
    case kKindPier:
        if (!(item = NewEstimatorItem())) return;
        item->itemCode = kKindPier;
        // A pier keeps its size in the rotation field, so that value is a length here and not an
        // angle.
        item->width = object->rotation;
        FormatPierSize(object->rotation, size, settings);
        SetLabel(item, size, " Pier");
        return;
    case kKindPostTensionStrand:
        if (!(item = NewEstimatorItem())) return;
        item->itemCode = kKindPostTensionStrand;
        SetLabel(item, "Post-Tension Strand");
        return;
    case kKindAirDuct:
        if (!NthSegment(object, 1) || !(item = NewEstimatorItem())) return;
        item->itemCode = kKindAirDuct;
        item->length = DesignLength(Distance(NthSegment(object, 0), NthSegment(object, 1)));
        item->width = object->dims[1];
        item->height = object->dims[2];
        FormatDuctSize(item->width, item->height, size, settings);
        SetLabel(item, size, " Duct");
        return;
    case kKindGroup: {
        const char* label = FindLabel(kSymbolGroups, object->material);
        if (!label || !(item = NewEstimatorItem())) return;
        item->itemCode = object->material;
        SetLabel(item, label);
        return;
    }
    default:
        return;
    }
}

void AddCountItem(int32_t code, int32_t number, const char* label)
{
    EstimatorItem* item = NewEstimatorItem();
    if (!item) return;
    item->itemCode = code;
    item->number = number;
    SetLabel(item, label);
}

// The black pixels of the scratch bitmap, read at once.
int64_t CountBlackPixels()
{
    HBITMAP bitmap = (HBITMAP)GetCurrentObject(gScratchDC, OBJ_BITMAP);
    BITMAP info = {};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info) || info.bmWidth <= 0
        || info.bmHeight <= 0)
        return 0;
    BITMAPINFO header = {};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = info.bmWidth;
    // A negative height asks for rows from the top down. At 32 bits a pixel the rows have no
    // padding, so a buffer of width times height holds the whole bitmap exactly.
    header.bmiHeader.biHeight = -info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels((size_t)info.bmWidth * (size_t)info.bmHeight);
    if (GetDIBits(gScratchDC, bitmap, 0, (UINT)info.bmHeight, pixels.data(), &header,
                  DIB_RGB_COLORS) != info.bmHeight)
        return 0;
    int64_t count = 0;
    // The mask drops the high byte, which carries no colour in this format, so that its content
    // cannot hide a black pixel.
    for (uint32_t pixel : pixels)
        if ((pixel & 0xFFFFFF) == 0) count++;
    return count;
}

}  // namespace

// Appends a zeroed item and returns it; the list owns it until FreeEstimateList. Fields that a
// caller leaves alone are therefore written to the file as zeros. Null when memory runs out, with
// the list unchanged.
EstimatorItem* NewEstimatorItem()
{
    EstimatorItem* item = (EstimatorItem*)calloc(1, sizeof(EstimatorItem));
    if (!item) return nullptr;
    item->previous = gLastItem;
    if (gLastItem) gLastItem->next = item;
    else gFirstItem = item;
    gLastItem = item;
    return item;
}

// The next pointer is read before its item is freed. Both ends are reset, so calling this on an
// empty list, or twice, does nothing.
void FreeEstimateList()
{
    EstimatorItem* item = gFirstItem;
    while (item) {
        EstimatorItem* next = item->next;
        free(item);
        item = next;
    }
    gFirstItem = gLastItem = nullptr;
}

// The pointer lasts only until the list is next freed, which both BuildEstimateList and
// WriteEstimatorFile do.
const EstimatorItem* FirstEstimatorItem()
{
    return gFirstItem;
}

void FormatOpeningSize(const DoorWindowType* record, float* width, float* height, char* text,
                       const DesignSettings* settings)
{
    *width = PageToDesignLength(record->width, settings, 0);
    *height = PageToDesignLength(record->height, settings, 0);
    FormatTwoLengths(*width, *height, text, settings);
}

void FormatDuctSize(float width, float height, char* text, const DesignSettings* settings)
{
    FormatTwoLengths(width, height, text, settings);
}

void FormatPierSize(float size, char* text, const DesignSettings* settings)
{
    FormatLength(size, settings, text, kEstimatorLabelBytes);
}

namespace {

// The scale from page units to the scratch surface's pixels: the larger
// side of the lot spans its 1000 pixels; 0 when the lot has no extent.
float RasterScale(const DesignSettings* settings)
{
    const float lotWidth = settings->lotRect[3] - settings->lotRect[1];
    const float lotDepth = settings->lotRect[2] - settings->lotRect[0];
    // Written as negated comparisons so that a NaN is refused along with zero and negative sides.
    // For a lot of 500 by 800 page units the scale is 1000 / 800 = 1.25 pixels a unit.
    if (!(lotWidth > 0.0f) || !(lotDepth > 0.0f)) return 0.0f;
    return 1000.0f / (lotWidth > lotDepth ? lotWidth : lotDepth);
}

// The black pixels of the scratch surface as an area: square feet, or
// square metres in a metric design.
float RasterArea(float c, const DesignSettings* settings)
{
    // GDI may still hold drawing calls in its batch; without the flush the pixels could be read
    // before the polygons have reached the bitmap.
    GdiFlush();
    // Dividing by the scale squared turns pixels into square page units: 15625 pixels at 1.25 are
    // 10000. The length conversions below are applied twice for the same reason, an area needing
    // the factor once for each side.
    float area = (float)CountBlackPixels() / (c * c);
    area = PageToDesignLength(PageToDesignLength(area, settings, 0), settings, 0);
    if (IsMetric(settings)) return InchesToMetres(InchesToMetres(area));
    return area / 144.0f;
}

}  // namespace

// Paints the object's first contour with the pen and brush selected in the scratch DC and returns
// 1, or 0 when nothing was drawn. It does not clear the surface; that is up to the caller.
int RasterizeObjectOutline(DesignObject* object, float scale)
{
    if (!object || !gScratchDC || object->contourCount <= 0 || !(scale > 0.0f)) return 0;
    // The first contour's points, never more than the list holds.
    int32_t n = 0;
    for (ObjectSegment* s = object->firstSegment; s && n < object->segmentCount; s = s->next) n++;
    // The stored counts give the points of a contour, so 8 segments in 2 contours make 4. The
    // smaller of this and the number actually found in the list is used.
    if (object->segmentCount / object->contourCount < n)
        n = object->segmentCount / object->contourCount;
    int32_t count = n;
    MeshVertex* vertices = BuildOutlineVertices(object->firstSegment, &count);
    if (!vertices) return 0;
    std::vector<POINT> points;
    for (int32_t i = 0; i < count; i++) {
        POINT p;
        p.x = (int16_t)(int32_t)(vertices[i].x * scale + 0.5f);
        p.y = (int16_t)(int32_t)(vertices[i].z * scale + 0.5f);
        points.push_back(p);
    }
    FreeBlock(vertices);
    if (points.size() <= 2) return 0;
    Polygon(gScratchDC, points.data(), (int)points.size());
    return 1;
}

// Counts the whole surface, so with clearFirst zero the black pixels already there are added to
// the result. An object that cannot be drawn gives 0 even then.
float MeasureObjectAreaByRaster(DesignObject* object, uint8_t clearFirst)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!object || !gScratchDC || !settings) return 0.0f;
    const float c = RasterScale(settings);
    if (!(c > 0.0f)) return 0.0f;
    HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    if (clearFirst) ClearScratchDC();
    const float area = RasterizeObjectOutline(object, c) ? RasterArea(c, settings) : 0.0f;
    SetCursor(cursor);
    return area;
}

// Objects of the kind are painted onto one surface before the single count, so ground covered by
// two of them counts once. Polygon joins the last point to the first, so an open wall run is
// measured as if closed.
float MeasureFloorAreaByRaster(FloorLayer* floor, int16_t kind, uint8_t clearFirst)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!floor || !gScratchDC || !settings) return 0.0f;
    const float c = RasterScale(settings);
    if (!(c > 0.0f)) return 0.0f;
    HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    if (clearFirst) ClearScratchDC();
    bool drawn = false;
    std::vector<POINT> points;
    for (DesignObject* object = floor->firstObject; object; object = object->next) {
        if (object->kind != kind || object->contourCount <= 0) continue;
        // Only the first contour: the points the stored counts promise, but
        // never more than the list holds.
        int32_t n = object->segmentCount / object->contourCount;
        points.clear();
        for (ObjectSegment* s = object->firstSegment; s && (int32_t)points.size() < n;
             s = s->next) {
            POINT p;
            p.x = (int16_t)(int32_t)(s->point[0] * c + 0.5f);
            p.y = (int16_t)(int32_t)(s->point[2] * c + 0.5f);
            points.push_back(p);
        }
        // Fewer than three points enclose no area. The drawn flag stays unset as well, so a floor
        // with only such objects gives 0 without a count.
        if (points.size() < 3) continue;
        Polygon(gScratchDC, points.data(), (int)points.size());
        drawn = true;
    }
    const float area = drawn ? RasterArea(c, settings) : 0.0f;
    SetCursor(cursor);
    return area;
}

// Rebuilds the list from nothing: floor areas, railing totals, the lot, then the objects of each
// floor. It also rebuilds staircases, railings, decks and the 3D scene, so it is more than a read
// of the design.
void BuildEstimateList()
{
    DesignDocument* design = gCurrentDesign;
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return;
    ShowReadoutText2("Preparing Data for Costimo...");
    FreeEstimateList();
    const bool metric = IsMetric(settings);

    static const char* const kFloors[3] = { "First Floor", "Second Floor", "Third Floor" };
    // First index is the unit system, second the floor. The closing parenthesis ends the hex
    // escape; a hex digit or a letter from A to F in its place would be read as part of the
    // character.
    static const char* const kFloorLabels[2][3] = {
        { "First Floor Square Footage (\xB1)", "Second Floor Square Footage (\xB1)",
          "Third Floor Square Footage (\xB1)" },
        { "First Floor Square Meters (\xB1)", "Second Floor Square Meters (\xB1)",
          "Third Floor Square Meters (\xB1)" },
    };
    float firstFloorArea = 0.0f;
    for (int i = 0; i < 3; i++) {
        FloorLayer* floor = FindFloorLayer(kFloors[i]);
        if (!floor) continue;
        float area = MeasureFloorAreaByRaster(floor, kKindWall, 1);
        // The unrounded area is kept for the lot below. It stays 0 when the first floor is missing
        // or has no measurable walls.
        if (i == 0) firstFloorArea = area > 0.0f ? area : 0.0f;
        if (!(area > 0.0f)) continue;
        EstimatorItem* item = NewEstimatorItem();
        if (!item) continue;
        item->itemCode = kItemFloorArea;
        item->number = i + 1;
        item->quantity = std::floor(area + 0.5f);
        SetLabel(item, kFloorLabels[metric ? 1 : 0][i]);
    }

    // The totals must be zero before the rebuilds and are read only after them; moving either step
    // would report counts from another build.
    gBalusterCount = 0;
    gPostCount = 0;
    gHandrailLength = 0.0f;
    RebuildAllStaircases(design->firstLayer);
    RebuildAllRailings(design->firstLayer);
    RebuildAllDecks(design->firstLayer);
    RebuildScene3D();
    int32_t handrailFeet = 0;
    if (gHandrailLength > 0.0f)
        handrailFeet = (int32_t)(PageToDesignLength(gHandrailLength, settings, 0) / 12.0f) + 1;
    AddCountItem(kItemBalusters, gBalusterCount, "Total Baluster Count:");
    AddCountItem(kItemPosts, gPostCount, "Total Post Count:");
    AddCountItem(kItemHandrail, handrailFeet, "Total Handrail Length:");

    float lotWidth = DesignLength(settings->lotRect[3] - settings->lotRect[1]);
    float lotDepth = DesignLength(settings->lotRect[2] - settings->lotRect[0]);
    float lot = metric ? InchesToMetres(InchesToMetres(lotWidth * lotDepth))
                       : (lotWidth / 12.0f) * (lotDepth / 12.0f);
    // Leaves the ground not covered by the first floor, never below zero. A lot of 1200 by 1800
    // inches is 15000 square feet; less 1850.4 that is 13149.6, stored as 13150.
    lot -= firstFloorArea;
    if (!(lot > 0.0f)) lot = 0.0f;
    EstimatorItem* item = NewEstimatorItem();
    if (item) {
        item->itemCode = kItemLotArea;
        item->quantity = std::floor(lot + 0.5f);
        SetLabel(item, metric ? "Lot Square Meters (\xB1)" : "Lot Square Footage (\xB1)");
    }

    for (FloorLayer* floor = design->firstLayer; floor; floor = floor->next)
        for (DesignObject* object = floor->firstObject; object; object = object->next)
            AddObjectItems(object);
    ShowReadoutText2("");
}

// The order and width of these writes are the record's layout, so a change here changes the file
// format. The label goes out at its full fixed length, its unused tail being zeros from the
// allocation.
void WriteEstimatorItem(const EstimatorItem* item)
{
    WriteLongBE(item->itemCode);
    WriteLongBE(item->number);
    WriteFloatBE(item->length);
    WriteFloatBE(item->width);
    WriteFloatBE(item->height);
    WriteLongBE(item->pattern);
    WriteFloatBE(item->wallThickness);
    WriteFloatBE(item->quantity);
    WriteFloatBE(item->lineWidth);
    WriteFloatBE(item->studSpacing);
    WriteLongBE(item->ageOffset);
    WriteStreamBytes(item->label, kEstimatorLabelBytes);
    for (int32_t value : item->reserved) WriteLongBE(value);
}

// A tag precedes each item and an end tag closes the list, so the reader needs no count; an empty
// list is the end tag alone.
void WriteEstimatorItems()
{
    for (const EstimatorItem* item = gFirstItem; item; item = item->next) {
        WriteShortBE(kItemTag);
        WriteEstimatorItem(item);
    }
    WriteShortBE(kStreamEndTag);
}

// True only when the stream opened and CloseStream reported success. The list is freed on both
// outcomes, so FirstEstimatorItem gives null afterwards.
bool WriteEstimatorFile(const char* path)
{
    gDesignStream.writeVersion = kEstimatorVersion;
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings || !path) return false;

    HWND waiting = CreateWindowExA(0, "STATIC", "Preparing Data for\n Talvo! Costimo...",
                                   WS_POPUP | WS_DLGFRAME | SS_CENTER, 0, 0, 300, 60,
                                   gFrameWindow, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (waiting) {
        SetWindowPos(waiting, HWND_TOP, (GetSystemMetrics(SM_CXSCREEN) - 300) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - 60) / 2, 0, 0,
                     SWP_NOSIZE | SWP_SHOWWINDOW);
        // Paints the notice at once, since no messages are handled here while the list is being
        // built. If the window could not be made, the export goes on without it.
        UpdateWindow(waiting);
    }
    BuildEstimateList();
    bool stored = false;
    if (OpenStreamForWriting(path)) {
        WriteDesignFileHeader();
        WriteShortBE(settings->unitSystem);
        WriteEstimatorItems();
        stored = CloseStream() != 0;
    }
    FreeEstimateList();
    if (waiting) DestroyWindow(waiting);
    return stored;
}
