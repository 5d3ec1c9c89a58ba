// The sample house as the host writes it into its exchange file, laid down
// value by value in the order and widths of the file's layouts.
#include "sample_exchange.h"

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace sample_exchange {

void Bytes::I16(int32_t v)
{
    U8((uint8_t)v);
    U8((uint8_t)((uint32_t)v >> 8));
}

void Bytes::I32(int32_t v)
{
    for (int i = 0; i < 4; i++) U8((uint8_t)((uint32_t)v >> (8 * i)));
}

void Bytes::F32(float v)
{
    int32_t bits;
    memcpy(&bits, &v, 4);
    I32(bits);
}

void Bytes::Text(const std::string& text)
{
    I32((int32_t)text.size());
    Raw(text.data(), text.size());
}

void Bytes::Raw(const void* bytes, size_t n)
{
    const uint8_t* p = (const uint8_t*)bytes;
    data.insert(data.end(), p, p + n);
}

void Bytes::Put16(size_t offset, int32_t v)
{
    data[offset] = (uint8_t)v;
    data[offset + 1] = (uint8_t)((uint32_t)v >> 8);
}

void Bytes::Put32(size_t offset, int32_t v)
{
    for (int i = 0; i < 4; i++) data[offset + i] = (uint8_t)((uint32_t)v >> (8 * i));
}

void Bytes::PutF(size_t offset, float v)
{
    int32_t bits;
    memcpy(&bits, &v, 4);
    Put32(offset, bits);
}

namespace {

struct Point {
    float x, y, z;
};

// What an element record carries; the rest of its fields are written with
// plain values.
struct Element {
    int16_t kind = 0;
    int32_t subkind = 0;
    uint8_t closed = 0;
    int32_t identifier = 0;
    float lineWidth = 1.0f;
    int16_t lineStyle = 6;
    std::array<uint16_t, 3> pen = { 0, 0, 0 };
    std::array<uint16_t, 3> fill = { 0xC0C0, 0xC0C0, 0xC0C0 };
    int32_t material = 0;
    std::string customTexture;      // material -1 with this name (8000 on)
    float elevation = 0.0f;
    int32_t planMask = 2;
    float rotation = 0.0f;          // member 242
    float dims[4] = {};             // members 246 ... 258
    int32_t alignment = 0;
    std::string name;
    int16_t contours = 1;
    std::vector<Point> points;
    int32_t pointMaterial = 0;      // side A material of every segment
    int32_t pointMaterialB = 0;     // side B material of every segment
    // The second to fifth materials (a staircase's railing and treads, a
    // floor's covering and underside, ...) and their colours in the host's
    // 16-bit channels.
    std::array<int32_t, 4> finishMaterials = { 0, 0, 0, 0 };
    std::array<std::array<uint16_t, 3>, 4> finishColours = {
        { { 0xC0C0, 0xC0C0, 0xC0C0 }, { 0xC0C0, 0xC0C0, 0xC0C0 },
          { 0xC0C0, 0xC0C0, 0xC0C0 }, { 0xC0C0, 0xC0C0, 0xC0C0 } }
    };
    float plantAge = 18.0f;         // staircases: closed steps (1.0)
    int32_t aux = 0x1234;           // member 266: staircases, the right handrail
    // Per point, when given: the in- and out-tangents (x, y, z) and the
    // flags (railings: 32 a post).
    std::vector<Point> inTangents, outTangents;
    std::vector<int32_t> pointFlags;
    std::vector<int16_t> pointKinds;   // per point when given, else 1
    int16_t fillPattern = 0;
    uint8_t floatAbove = 0;         // stands on the terrain
    // A wall's points: the colours of their two sides (-1 for none) and
    // the base height of the spans, with the pitches and heights the wall
    // tool gives a new point.
    std::array<int16_t, 3> sideColourA = { -1, -1, -1 };
    std::array<int16_t, 3> sideColourB = { -1, -1, -1 };
    float baseHeight = 0.0f;
    // Side data of a wall segment; index of the segment whose side A holds
    // an attached element, -1 for none.
    int attachedOnSegment = -1;
    std::function<void(Bytes&)> kindData;
};

// A door's or window's record as the host's tools fill it, placed on the
// wall span from point `start` to point `end`.
struct Opening {
    int16_t kind = 16;
    int16_t style = 501;
    int32_t start = 0, end = 1;
    float offset = 0.0f;            // span start to the opening's centre
    float width = 0.0f, height = 0.0f, elevation = 0.0f;
    uint8_t flipped = 0;            // doors: hinge at the first end point
    float swingAngle = 0.0f;        // radians from the wall
    int16_t swingFlags = 0;         // doors: 4 swings the shorter way
    int16_t verticalBars = 0, horizontalBars = 0;
    float trimWidth = 3.5f;
};

class SampleWriter {
public:
    explicit SampleWriter(const Options& o) : o_(o) {}
    std::vector<uint8_t> Write();
    std::vector<uint8_t> WriteReturn(const ReturnOptions& r);

private:
    void Header();
    void Settings();
    void Font(int32_t size, int32_t weight, const std::string& face);
    void Snapshots();
    void Palettes();
    void Floors();
    void FloorRecord(const std::string& name, float height);
    void ElementRecord(const Element& e);
    void TopElement(const Element& e);
    void ElementHeader(const Element& e);
    void Segments(const Element& e);
    void WallSide(bool withElement);
    void Material(int32_t code, const std::string& customName = "");
    void DoorWindow(const Opening& o, float spanLength);
    void LogFont(int32_t height, const char* face);
    void Objects();
    void CabinetGroupHeader(float elevation);
    void ObjectImage(Bytes& image, int16_t kind, int32_t segments, uint8_t closed);
    void SegmentImage(const Point& p, int32_t id, bool first, int32_t flags = 0, float base = 0.0f);
    void SheetElement(int16_t kind, int32_t subkind, uint8_t closed,
                      const std::vector<Point>& points, const std::function<void(Bytes&)>& fields);
    void SheetElements();

    Element Wall();
    void ExtraElements(int floor);
    void Stairs();
    void Deck();
    void WallOpening(Bytes& b, const std::vector<Point>& wall, const Opening& o,
                     int16_t tag = 301);
    void Landscape();
    void SpaceviewBox();
    Element Rectangle(int16_t kind, float left, float top, float right, float bottom);
    Element OnePoint(int16_t kind, float x, float z);

    const Options& o_;
    Bytes b_;
    int32_t nextId_ = 1;
};

std::vector<uint8_t> SampleWriter::Write()
{
    Header();
    Settings();
    Floors();
    if (!o_.sheet.empty()) b_.Raw(o_.sheet.data(), o_.sheet.size());
    else if (o_.objectsSection) Objects();
    return b_.data;
}

void SampleWriter::Header()
{
    b_.I32(o_.number);
    b_.I32(o_.version);
    b_.I16(o_.headerWord);
    b_.Text(o_.hostDirectory);
    b_.Text("");
}

void SampleWriter::Material(int32_t code, const std::string& customName)
{
    if (o_.version >= 8000 && !customName.empty()) {
        b_.I32(-1);
        b_.Text(customName);
        return;
    }
    b_.I32(code);
}

void SampleWriter::Font(int32_t size, int32_t weight, const std::string& face)
{
    b_.I32(size);
    b_.I32(weight);
    b_.U8(0);
    b_.U8(0);
    b_.Text(face);
}

// The settings record, in file order.
void SampleWriter::Settings()
{
    const int32_t v = o_.version;
    b_.I16(100);
    b_.U8(1);                       // grid shown
    b_.U8(0);                       // snap to grid
    b_.F32(kGridSpacing);
    b_.F32(kGridSpacing);
    b_.F32(2.0f);                   // snap spacings
    b_.F32(2.0f);
    b_.I16(6);                      // line style
    b_.F32(kLineWidthInFile);
    for (float f : kLotRect) b_.F32(f);
    b_.I16(5089);                   // dimension style
    for (int i = 0; i < 3; i++) b_.I16(0);          // foreground colour
    for (int i = 0; i < 27; i++) b_.I16(i * 257);   // nine colours
    for (int i = 0; i < 3; i++) b_.I16(0xFFFF);     // background colour
    for (int i = 0; i < 3; i++) b_.I16(0x8080);     // inactive-floor colour
    Font(kDesignFontSize, 400, "Arial");
    Font(12, 700, "Times New Roman");
    if (v >= 8000) b_.I16(9);       // plan zoom-and-scale value
    b_.F32(kPlanScaleRatio);
    b_.I16(12);                     // curve steps
    b_.F32(1.0f);                   // plan zoom
    b_.I16(1);                      // render mode (read as 5)
    b_.I16(11);
    b_.I16(3);                      // English units
    for (float f : o_.currentView) b_.F32(f);   // walk-through heading, x, z
    b_.F32(66.0f);                  // eye height
    for (int c : kSkyColour) b_.I16(c * 257);
    Material(kSkyTexture);          // sky
    b_.I16(100);
    b_.I16(100);
    for (int c : kGroundColour) b_.I16(c * 257);
    Material(kGroundTexture);       // ground
    b_.I16(100);
    b_.I16(100);
    b_.I16(2);                      // fly-around (read as walk-through)
    b_.F32(20.0f);
    b_.F32(330.0f);
    b_.F32(2000.0f);
    b_.F32(0.0f);
    b_.F32(0.0f);
    // 72 colours; each channel's high byte is noise the reader drops.
    for (int k = 0; k < 72; k++) {
        b_.I16(0x5500 | k);
        b_.I16(0x6600 | (2 * k));
        b_.I16(0x7700 | (3 * k));
    }
    b_.F32(18.0f);                  // growth projection age
    b_.I16(2);                      // grid of dots
    b_.Text("C:\\Plans\\trace.bmp");
    b_.U8(0);
    b_.F32(1.0f);
    b_.F32(1.0f);
    b_.U8(1);
    b_.U8(1);
    b_.U8(0);                       // shadows
    b_.F32(200.0f);
    b_.F32(100.0f);
    b_.F32(-200.0f);
    b_.I32(8);
    b_.F32(25000.0f);
    for (int i = 0; i < 9; i++) b_.I32(255);
    b_.I32(2);                      // working plans
    b_.I32(0x1FF);                  // visible plans
    b_.U8(0);
    b_.F32(0.0f);
    for (int i = 0; i < 5; i++) b_.I32(65535);
    b_.U8(0);
    b_.I32(0);
    b_.U8(0);
    b_.F32(15.0f);
    b_.I32(100);                    // object identifier counter
    b_.I32(200);                    // segment identifier counter
    if (v >= 8000) {
        b_.U8(1);
        b_.F32(135.0f);
        b_.F32(20.0f);
        b_.I16(-1);
        b_.I16(100);
        b_.F32(0.0f);
        b_.F32(1.2f);
        b_.F32(72.0f);              // topography grid spacing
        b_.Text("");                // no topography file
        b_.I32(8);
        b_.I32(8);
        b_.I32(8);
    }
    if (v >= 9000) {
        b_.F32(72.0f);              // 2928, 2932, 2940, then 2936, 2944
        b_.F32(72.0f);
        b_.F32(73.0f);
        b_.F32(24.0f);
        b_.F32(72.0f);
        b_.F32(36.0f);
        b_.F32(56.0f);
        b_.F32(3.0f);
        b_.I32(5);
        b_.U8(1);
        b_.I16(193 * 257);
        b_.I16(221 * 257);
        b_.I16(193 * 257);
        b_.I16(0x70);               // imperial format
        b_.I16(1);                  // metric format
        b_.I16(2);                  // angle decimals
        b_.F32(0.0f);
        b_.U8(1);
        b_.U8(0);
        b_.U8(0);
        b_.U8(0x5A);                // dropped
        b_.U8(0);
        b_.I16(8);
        b_.I16(5);
        b_.I16(235);
        b_.I32(0);
        b_.I16(0);
        b_.U8(0);
    }
    if (v >= 10000) {
        Snapshots();
        Palettes();
    }
}

void SampleWriter::Snapshots()
{
    b_.I32(1);
    b_.Text("Front Porch");
    b_.I16(2);                      // camera mode
    b_.U8(0);
    b_.F32(25.0f);                  // fly-around pitch, heading
    b_.F32(200.0f);
    b_.F32(90.0f);                  // walk-through heading, x, z
    b_.F32(480.0f);
    b_.F32(-600.0f);
    for (int i = 0; i < 4; i++) b_.F32(1000.0f + i);
    b_.I32(0);
    b_.I16(0);
    b_.I32(0);
    b_.U8(0);
    b_.I32(0);
    b_.U8(0);
    b_.I16(5);
    b_.U8(0);
    b_.I16(0);
    b_.U8(0);
    b_.I16(235);
    b_.F32(25000.0f);
    b_.U8(1);
    b_.F32(135.0f);
    b_.F32(20.0f);
    b_.I16(100);
    b_.F32(0.0f);
    b_.F32(1.2f);
    b_.U8(1);
}

void SampleWriter::Palettes()
{
    b_.I32(1);
    b_.I32(622);
    b_.U8(1);                       // active
    b_.Text("House Palette");
    b_.I32(o_.paletteGroups);
    for (int32_t g = 0; g < o_.paletteGroups; g++) {
        b_.U8(g == 0 ? 1 : 0);
        // "W" replaces "Group 1" whole; groups after the second are numbered.
        b_.Text(g == 0 ? "W" : g == 1 ? "Roofs" : "Extra " + std::to_string(g + 1));
    }
    b_.I32(o_.paletteEntries);
    if (o_.paletteEntries > 0) b_.I32(620);
    for (int32_t i = 0; i < o_.paletteEntries; i++) {
        b_.I32(0);                  // dropped
        b_.I16(i == 0 ? 4 : 5);     // colour, library texture
        b_.I16(200);                // colour
        b_.I16(100);
        b_.I16(50);
        b_.I32(i == 0 ? 0 : 1234 + (i - 1));   // texture code
        b_.I16(100);
        b_.I16(100);
        b_.I16(255);
        b_.I16(255);
        b_.I16(255);
        b_.Text(i == 0 ? "Siding" : "");
        b_.Text("");
        b_.I32(i + 1 < o_.paletteEntries ? 620 : 621);
    }
    b_.I32(623);
}

void SampleWriter::FloorRecord(const std::string& name, float height)
{
    b_.I16(200);
    b_.Text(name);
    b_.U8(1);
    b_.U8(1);
    b_.F32(height);
}

void SampleWriter::ElementHeader(const Element& e)
{
    const int32_t v = o_.version;
    b_.I32(e.identifier);
    b_.I16(e.kind);
    b_.I32(e.subkind);
    b_.U8(e.closed);
    if (v >= 9000) b_.U8(1);
    for (uint16_t c : e.pen) b_.I16(c);
    for (int i = 0; i < 3; i++) b_.I16(0);
    for (uint16_t c : e.fill) b_.I16(c);
    b_.F32(e.lineWidth);
    b_.I16(e.lineStyle);
    b_.I16(e.fillPattern);
    b_.I16(e.contours);
    b_.I32((int32_t)e.points.size());
    b_.U8(1);
    b_.I16(1);
    Material(e.material, e.customTexture);
    b_.I16(100);
    b_.I16(100);
    for (int i = 0; i < 8; i++) b_.F32(0.0f);   // texture extents
    b_.I16(2);
    b_.F32(e.plantAge);
    for (int m = 0; m < 4; m++) {
        Material(e.finishMaterials[m]);
        b_.I16(100);
        b_.I16(100);
        for (uint16_t c : e.finishColours[m]) b_.I16(c);
    }
    b_.F32(e.elevation);
    b_.U8(e.floatAbove);
    b_.I32(e.planMask);
    b_.F32(e.rotation);
    for (float d : e.dims) b_.F32(d);
    b_.I32(e.alignment);
    b_.I32(e.aux);                  // member 266
    if (v >= 8000) b_.Text(e.name);
    if (v >= 9000) b_.I32(e.kind == 1000 ? 7 : 0);
}

void SampleWriter::WallSide(bool withElement)
{
    if (withElement) {
        b_.I32(0x10000);
        b_.I16(0);
        b_.I16(0);                  // any tag but 211: an element follows
        Element base = Rectangle(29, 0, -12, 120, -8);
        base.subkind = 3;
        ElementRecord(base);
        b_.I16(0);
    } else {
        b_.I32(0);
    }
    b_.I32(0);                      // word B
    if (o_.version >= 9000) {
        for (int k = 0; k < 5; k++) {
            Material(1000 + k);
            b_.I16(100);
            b_.I16(90);
            b_.I16(10 * k);
            b_.I16(20 * k);
            b_.I16(30 * k);
        }
    }
}

void SampleWriter::Segments(const Element& e)
{
    b_.I32((int32_t)e.points.size());
    for (size_t i = 0; i < e.points.size(); i++) {
        const Point& p = e.points[i];
        b_.I32(nextId_++);
        b_.I16(i < e.pointKinds.size() ? e.pointKinds[i] : 1);
        b_.I32(0);
        b_.U8(0);
        const Point none = { 0, 0, 0 };
        const Point& in = i < e.inTangents.size() ? e.inTangents[i] : none;
        const Point& out = i < e.outTangents.size() ? e.outTangents[i] : none;
        for (float t : { in.x, in.y, in.z }) b_.F32(t);
        // The tangents are offsets from the point: only the point moves
        // with the house.
        b_.F32(p.x + o_.houseOrigin[0]);
        b_.F32(p.y);
        b_.F32(p.z + o_.houseOrigin[1]);
        for (float t : { out.x, out.y, out.z }) b_.F32(t);
        for (int k = 0; k < 3; k++) b_.F32(0.0f);   // values
        Material(e.pointMaterial);
        b_.I16(100);
        b_.I16(100);
        for (int16_t c : e.sideColourA) b_.I16(c);
        Material(e.pointMaterialB);
        b_.I16(100);
        b_.I16(100);
        for (int16_t c : e.sideColourB) b_.I16(c);
        b_.F32(0.0f);
        b_.F32(0.0f);
        b_.F32(1.0f);
        b_.F32(1.0f);
        b_.F32(0.0f);               // base elevation
        b_.I16(0);
        b_.I16(0);
        // Base height, pitches A and B, heights C and D.
        const float h = e.baseHeight;
        for (float f : { h, h > 0.0f ? 10.0f : 0.0f, h > 0.0f ? 10.0f : 0.0f, 1.25f * h, 1.75f * h })
            b_.F32(f);
        b_.I32(i < e.pointFlags.size() ? e.pointFlags[i] : 0);   // flags
        if (e.kind == 12) {
            if (o_.version >= 8000) {
                b_.I16(0);
                WallSide((int)i == e.attachedOnSegment);
                WallSide(false);
                b_.I16(0);
            } else {
                b_.I32(0);
                b_.I32(0);
            }
        } else {
            b_.I32(0);
            b_.I32(0);
        }
    }
}

// An element of a floor (or of the open group): tag 300 and its record.
void SampleWriter::TopElement(const Element& e)
{
    b_.I16(300);
    ElementRecord(e);
}

void SampleWriter::ElementRecord(const Element& e)
{
    ElementHeader(e);
    Segments(e);
    if (e.kindData) e.kindData(b_);
}

void SampleWriter::LogFont(int32_t height, const char* face)
{
    Bytes font;
    font.Zero(60);
    font.Put32(0, -height);
    font.Put32(16, 400);
    font.data[23] = 0;
    for (size_t i = 0; face[i] && i < 31; i++) font.data[28 + i] = (uint8_t)face[i];
    b_.Raw(font.data.data(), font.data.size());
}

void SampleWriter::DoorWindow(const Opening& o, float spanLength)
{
    const float endOffset = spanLength - o.offset;
    if (o_.version < 8000) {
        // The 60 bytes of the old record as the host kept them.
        Bytes r;
        r.Zero(60);
        r.Put16(0, o.kind);
        r.Put16(2, o.style);
        r.Put32(4, o.start);
        r.Put32(8, o.end);
        r.PutF(12, o.offset);
        r.PutF(16, endOffset);
        r.PutF(20, o.width);
        r.PutF(24, o.height);
        r.PutF(28, o.elevation);
        r.Put32(32, 0x0BADF00D);    // the host's links, meaningless here
        r.Put32(36, 0x0BADF00D);
        r.data[44] = o.flipped;
        r.PutF(46, o.swingAngle);
        r.Put16(50, o.swingFlags);
        r.Put16(52, o.verticalBars);
        r.Put16(54, o.horizontalBars);
        r.PutF(56, o.trimWidth);
        b_.Raw(r.data.data(), r.data.size());
        return;
    }
    b_.I16(o.kind);
    b_.I16(o.style);
    b_.I32(o.start);
    b_.I32(o.end);
    b_.F32(o.offset);
    b_.F32(endOffset);
    b_.F32(o.width);
    b_.F32(o.height);
    b_.F32(o.elevation);
    for (int i = 0; i < 3; i++) b_.I32(0x0BADF00D);
    b_.U8(o.flipped);
    b_.F32(o.swingAngle);
    b_.I16(o.swingFlags);
    b_.I16(o.verticalBars);
    b_.I16(o.horizontalBars);
    b_.F32(o.trimWidth);
    // Trim A present without a profile object, trim B absent; both in the
    // trim's finish.
    b_.U8(1);
    Material(kTrimTexture);
    b_.I16(100);
    b_.I16(100);
    for (int c : kTrimColour) b_.I16(c * 257);
    b_.I16(0);
    b_.I16(211);
    b_.U8(0);
    Material(kTrimTexture);
    b_.I16(100);
    b_.I16(100);
    for (int c : kTrimColour) b_.I16(c * 257);
}

// An opening as the host's door and window tools leave it in its wall: an
// open outline of two points, the opening's ends on the span's line at
// floor level, in the tools' colours, then its record.
void SampleWriter::WallOpening(Bytes& b, const std::vector<Point>& wall, const Opening& o,
                               int16_t tag)
{
    const Point& from = wall[o.start];
    const Point& to = wall[o.end];
    const float dx = to.x - from.x, dz = to.z - from.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    auto along = [&](float d) {
        return Point{ from.x + dx * d / length, 0.0f, from.z + dz * d / length };
    };
    Element e;
    e.kind = o.kind;
    e.closed = 0;
    e.pen = { 176 * 257, 124 * 257, 30 * 257 };
    e.fill = { 0xFFFF, 0xFFFF, 0xFFFF };
    e.points = { along(o.offset - o.width / 2), along(o.offset + o.width / 2) };
    b.I16(tag);
    ElementHeader(e);
    Segments(e);
    DoorWindow(o, length);
}

Element SampleWriter::Wall()
{
    Element wall;
    wall.kind = 12;
    wall.subkind = 54;
    wall.closed = 1;
    wall.lineWidth = kWallThickness;
    wall.fill = { 0x8080, 0x8080, 0x8080 };
    wall.customTexture = "Brick.bmp";
    // Plaster inside, on the first side (the right of a wall running
    // clockwise on the screen), brick outside, as high as the floor.
    wall.pointMaterialB = kWallOutsideTexture;
    for (int i = 0; i < 3; i++) {
        wall.sideColourA[i] = (int16_t)(kWallInsideColour[i] * 257);
        wall.sideColourB[i] = (int16_t)(kWallOutsideColour[i] * 257);
    }
    wall.baseHeight = kWallHeight;
    wall.points = { { 0, 0, 0 }, { kHouseWidth, 0, 0 }, { kHouseWidth, 0, kHouseDepth },
                    { 0, 0, kHouseDepth } };
    wall.attachedOnSegment = 2;
    wall.kindData = [this, points = wall.points](Bytes& b) {
        b.I32(2);
        // The front door on the first span: a hinged door, hinged at its
        // second end and opened a quarter turn into the house.
        Opening door = { 16, 501, 0, 1, kDoorOffset, kDoorWidth, kDoorHeight, 0.0f };
        door.swingAngle = 1.5708f;
        door.swingFlags = 4;
        door.verticalBars = 1;
        WallOpening(b, points, door);
        // A double-hung window on the second span.
        Opening window = { 17, 600, 1, 2, kWindowOffset, kWindowWidth, kWindowHeight,
                           kWindowElevation };
        window.horizontalBars = 1;
        WallOpening(b, points, window);
    };
    return wall;
}

Element SampleWriter::Rectangle(int16_t kind, float left, float top, float right, float bottom)
{
    Element e;
    e.kind = kind;
    e.closed = 1;
    e.points = { { left, 0, top }, { right, 0, top }, { right, 0, bottom }, { left, 0, bottom } };
    return e;
}

Element SampleWriter::OnePoint(int16_t kind, float x, float z)
{
    Element e;
    e.kind = kind;
    e.points = { { x, 0, z } };
    return e;
}

// Tag 306 and the cabinet header (its length, then 158 bytes with the
// elevation at 154) of the group read last.
void SampleWriter::CabinetGroupHeader(float elevation)
{
    b_.I16(306);
    b_.I32(158);
    Bytes header;
    header.Zero(158);
    header.PutF(154, elevation);
    b_.Raw(header.data.data(), header.data.size());
}

void SampleWriter::Floors()
{
    const int32_t v = o_.version;
    FloorRecord("First Floor", 96.0f);
    TopElement(Wall());

    Element slab = Rectangle(13, 6, 6, kHouseWidth - 6, kHouseDepth - 6);
    slab.fill = { 0xE0E0, 0xD0D0, 0xB0B0 };
    slab.dims[1] = kSlabThickness;
    // A wooden floor over a concrete underside.
    slab.finishColours[0] = { 0xC8C8, 0x9696, 0x6464 };
    slab.finishColours[1] = { 0xA0A0, 0xA0A0, 0xA0A0 };
    TopElement(slab);

    Element roof = Rectangle(14, -24, -24, kHouseWidth + 24, kHouseDepth + 24);
    roof.lineWidth = kRoofPitch;
    roof.planMask = 16;
    roof.material = 2;              // gable
    roof.elevation = kWallHeight;
    for (int i = 0; i < 3; i++) {
        roof.sideColourA[i] = (int16_t)(uint16_t)(kRoofColour[i] * 257);
        roof.sideColourB[i] = (int16_t)(uint16_t)(kRoofEdgeColour[i] * 257);
    }
    if (v >= 9000) {
        roof.kindData = [this](Bytes& b) {
            b.I32(1);
            b.I16(214);
            Element skylight = Rectangle(160, kSkylightRect[0], kSkylightRect[1], kSkylightRect[2],
                                         kSkylightRect[3]);
            ElementHeader(skylight);
            Segments(skylight);
            b.I16(160);
            b.I16(800);
            b.F32(72.0f);
            b.F32(112.0f);
            b.F32(3.0f);
            b.F32(90.0f);
            b.I32(kSkylightSide);
            b.U8(0);
            b.U8(0);
            b.I32(0x0BADF00D);
            b.I32(0x0BADF00D);
            // The finishes the skylight tool gives: a grey frame on the
            // roof, the glass texture inside.
            Material(0);
            b.I16(100);
            b.I16(100);
            for (int i = 0; i < 3; i++) b.I16((int16_t)kSkylightFrameColour);
            Material(kSkylightGlassTexture);
            b.I16(100);
            b.I16(100);
            for (int i = 0; i < 3; i++) b.I16(-1);
        };
    }
    TopElement(roof);

    // Furniture: a group of a table and a bed, and a sofa symbol.
    Element group;
    group.kind = 1000;
    TopElement(group);
    b_.I16(302);
    const float* table = kFurnitureTableRect;
    const float* bed = kFurnitureBedRect;
    TopElement(Rectangle(68, table[0], table[1], table[2], table[3]));
    TopElement(Rectangle(29, bed[0], bed[1], bed[2], bed[3]));
    b_.I16(303);
    TopElement(Rectangle(55, 100, 560, 300, 640));

    // A kitchen cabinet run: a cabinet group with its header.
    Element cabinets;
    cabinets.kind = 1000;
    TopElement(cabinets);
    CabinetGroupHeader(36.0f);
    TopElement(Rectangle(29, 760, 24, 936, 72));
    b_.I16(307);

    for (int i = 0; i < kPlantCount; i++) {
        Element plant = OnePoint(28, -200.0f + 600.0f * i, 900.0f);
        plant.pointMaterial = 7001 + i;
        plant.planMask = 128;
        TopElement(plant);
    }
    if (v != 5000) {
        Element photo = OnePoint(28, 1200, 300);
        photo.subkind = 153;
        photo.planMask = 128;
        photo.kindData = [](Bytes& b) { b.Text("Plants\\Maple.bmp"); };
        TopElement(photo);
    }

    Element dimension;
    dimension.kind = 102;
    dimension.points = { { 0, 0, -60 }, { kHouseWidth, 0, -60 } };
    TopElement(dimension);

    // A text as the host's text tool leaves it: the four corners of its box
    // around the point it was placed at.
    Element label = Rectangle(144, 360, 340, 440, 380);
    label.closed = 0;
    label.kindData = [this](Bytes& b) {
        b.Text(kRoomText);
        LogFont(24, "Arial");
    };
    TopElement(label);

    Element note = Rectangle(200, 100, 660, 300, 700);
    note.kindData = [this](Bytes& b) {
        b.Text("Garden side");
        b.Text("host data");        // passed over
        b.I16(-1);
        LogFont(16, "Arial");
    };
    TopElement(note);

    if (o_.stairs) Stairs();
    if (o_.deck) Deck();
    if (o_.landscape) Landscape();
    ExtraElements(0);
    FloorRecord("Second Floor", 96.0f);
    ExtraElements(1);
    FloorRecord("Third Floor", 96.0f);
    ExtraElements(2);
    b_.I16(500);
}

// Beside the house's window wall: a straight staircase, a curved one of a
// quarter turn and a railing round a corner with posts at its points, as
// the host's stair and railing tools leave them.
void SampleWriter::Stairs()
{
    const uint16_t none = 0xFFFF;
    auto stair = [&](int32_t subkind, std::vector<Point> points) {
        Element e;
        e.kind = 38;
        e.subkind = subkind;
        e.pen = { none, none, none };
        e.fill = { none, none, none };
        e.rotation = kStairWidth;
        e.dims[0] = kRiserHeight;
        e.dims[1] = kTreadWidth;
        e.dims[2] = kHandrailHeight;
        e.dims[3] = 96.0f;
        e.alignment = 1;
        e.aux = 1;
        e.plantAge = 1.0f;
        e.finishMaterials = { 2206, 1700, 0, 0 };
        e.finishColours[0] = e.finishColours[1] = { none, none, none };
        e.points = std::move(points);
        return e;
    };
    TopElement(stair(800, { { kStraightStair[0], 0, kStraightStair[1] },
                            { kStraightStair[2], 0, kStraightStair[3] } }));
    // A quarter circle: out of its foot along z, into its head along x.
    Element curved = stair(801, { { kCurvedStair[0], 0, kCurvedStair[1] },
                                  { kCurvedStair[2], 0, kCurvedStair[3] } });
    const float radius = kCurvedStair[2] - kCurvedStair[0];
    const float tangent = 4.0f * std::tan(3.14159265f / 8.0f) * radius;
    curved.outTangents = { { 0, 0, tangent }, { 0, 0, 0 } };
    curved.inTangents = { { 0, 0, 0 }, { tangent, 0, 0 } };
    TopElement(curved);

    Element railing;
    railing.kind = 45;
    railing.subkind = 802;
    railing.rotation = kHandrailHeight;
    railing.dims[0] = kBalusterSpacing;
    railing.alignment = 1;
    railing.aux = 1;
    railing.finishMaterials = { 2206, 0, 0, 0 };
    railing.finishColours[0] = { none, none, none };
    railing.points = { { kRailing[0], 0, kRailing[1] }, { kRailing[2], 0, kRailing[1] },
                       { kRailing[2], 0, kRailing[3] } };
    railing.pointFlags = { 32, 32, 32 };
    TopElement(railing);
}

// A deck as the deck tool leaves it: railed and trimmed on every side, its
// surface at its height, with steps in the middle of its first side.
void SampleWriter::Deck()
{
    const uint16_t none = 0xFFFF;
    const float scale = 72.0f / kPlanScaleRatio;   // page units to the inch
    const float y = -kDeckHeight * scale;
    Element deck;
    deck.kind = 51;
    deck.closed = 1;
    deck.pen = { none, none, none };
    deck.fill = { none, none, none };
    deck.material = 1301;
    deck.planMask = 64 | 2;         // the deck plan, and the floor plan the plan box shows
    deck.rotation = kDeckHeight;
    deck.dims[0] = kBalusterSpacing;
    deck.plantAge = 1.0f;
    deck.finishMaterials = { 2300, 2210, 0, 0 };
    deck.finishColours[0] = deck.finishColours[1] = { none, none, none };
    deck.pointMaterial = deck.pointMaterialB = 2300;
    deck.baseHeight = kHandrailHeight;   // the sides' handrail height
    const float l = kDeckRect[0], t = kDeckRect[1], r = kDeckRect[2], b = kDeckRect[3];
    deck.points = { { l, y, b }, { l, y, t }, { r, y, t }, { r, y, b } };
    deck.pointFlags = { 1 | 4, 1 | 4, 1 | 4, 1 | 4 };
    deck.kindData = [this, points = deck.points, scale](Bytes& bytes) {
        bytes.I32(1);
        Opening steps = { 53, 0, 0, 1, (points[0].z - points[1].z) / 2.0f,
                          kDeckStepsWidth * scale, kDeckHeight * scale, 0.0f };
        steps.verticalBars = 1;
        steps.horizontalBars = 1;
        WallOpening(bytes, points, steps, 304);
    };
    TopElement(deck);
}

// In front of the door's wall, as the host's landscape tools leave them: a
// picket fence with a gate section before the door, an edged pathway from
// the door out through the gate, and a curved edging outside the fence.
void SampleWriter::Landscape()
{
    // The landscape plan, and the floor plan that the sheet's plan box
    // shows.
    const int32_t kShownInPlanBox = 128 | 2;
    const uint16_t none = 0xFFFF;
    auto colour16 = [](const int* c) {
        return std::array<int16_t, 3>{ (int16_t)(c[0] * 257), (int16_t)(c[1] * 257),
                                       (int16_t)(c[2] * 257) };
    };
    Element fence;
    fence.kind = 25;
    fence.material = 700;
    fence.planMask = kShownInPlanBox;
    fence.floatAbove = 1;
    fence.pen = { none, none, none };
    fence.points = { { kFence[0], 0, kFenceLine }, { kGate[0], 0, kFenceLine },
                     { kGate[1], 0, kFenceLine }, { kFence[1], 0, kFenceLine } };
    fence.pointKinds = { 1, 6, 1, 1 };
    fence.sideColourA = fence.sideColourB = colour16(kFenceColour);
    TopElement(fence);

    Element pathway;
    pathway.kind = 22;
    pathway.planMask = kShownInPlanBox;
    pathway.floatAbove = 1;
    pathway.lineWidth = kPathwayWidth;
    pathway.fillPattern = 2;
    pathway.alignment = 0;
    pathway.aux = 0;
    pathway.pointMaterial = pathway.pointMaterialB = 1103;
    const float door = kDoorOffset;
    pathway.points = { { door, 0, -8.0f }, { door, 0, kFenceLine }, { door, 0, kPathwayEnd } };
    pathway.sideColourA = pathway.sideColourB = colour16(kPathwayColour);
    TopElement(pathway);

    Element edging;
    edging.kind = 24;
    edging.planMask = kShownInPlanBox;
    edging.floatAbove = 1;
    edging.pointMaterial = edging.pointMaterialB = 2202;
    edging.points = { { kEdging[0], 0, kEdgingLine }, { kEdging[1], 0, kEdgingLine } };
    // A Hermite span bows a quarter of its end tangents off its chord.
    edging.outTangents = { { 0, 0, -4.0f * kEdgingBow }, { 0, 0, 0 } };
    edging.inTangents = { { 0, 0, 0 }, { 0, 0, 4.0f * kEdgingBow } };
    edging.sideColourA = edging.sideColourB = colour16(kEdgingColour);
    TopElement(edging);
}

// The extra elements whose turn falls on the floor (0, 1 or 2).
void SampleWriter::ExtraElements(int floor)
{
    uint32_t seed = 16u;
    auto next = [&seed](float low, float high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * (float)(seed >> 8) / 16777216.0f;
    };
    for (int32_t i = 0; i < o_.extraElements; i++) {
        const float x = next(-4000.0f, 4000.0f), z = next(-4000.0f, 4000.0f);
        const float length = next(48.0f, 480.0f);
        if (i % 3 != floor) continue;
        Element e;
        switch ((i / 3) % 4) {
        case 0: {
            e.kind = 12;
            e.subkind = 54;
            e.lineWidth = kWallThickness;
            e.fill = { 0x8080, 0x8080, 0x8080 };
            e.points = { { x, 0, z }, { x + length, 0, z } };
            e.kindData = [this, points = e.points, length](Bytes& b) {
                b.I32(1);
                Opening window = { 17, 600, 0, 1, length / 2, 36.0f, 48.0f, 24.0f };
                WallOpening(b, points, window);
            };
            break;
        }
        case 1:
            e.kind = 6;
            e.points = { { x, 0, z }, { x + length, 0, z + length / 2 } };
            break;
        case 2:
            e = OnePoint(144, x, z);
            e.kindData = [this, i](Bytes& b) {
                b.Text("Room " + std::to_string(i));
                LogFont(24, "Arial");
            };
            break;
        default:
            e.kind = 102;
            e.points = { { x, 0, z }, { x + length, 0, z } };
            break;
        }
        TopElement(e);
    }
}

// An object image: the design object as the host kept it, pointer slots
// holding its memory addresses.
void SampleWriter::ObjectImage(Bytes& image, int16_t kind, int32_t segments, uint8_t closed)
{
    image.Zero(o_.oldImages ? 282 : 286);
    image.Put32(0, 0x00414141);
    image.Put16(4, kind);
    image.data[6] = closed;
    image.data[7] = 1;
    image.PutF(26, 2.0f);           // line width
    image.Put16(30, 6);
    for (int i = 0; i < 4; i++) image.PutF(34 + 4 * i, i < 2 ? 32000.0f : -32000.0f);
    for (size_t off = 74; off <= 94; off += 4) image.Put32(off, 0x00424242);
    image.Put16(98, 1);
    image.Put32(100, segments);
    image.data[104] = 1;
    image.Put16(144, 2);
    image.Put32(238, 256);          // the sheet's plan
    image.Put32(266, 0x00434343);   // a text's font pointer
    image.Put32(278, -1);
    if (!o_.oldImages) image.Put32(282, 0x00444444);
}

void SampleWriter::SegmentImage(const Point& p, int32_t id, bool first, int32_t flags, float base)
{
    Bytes s;
    s.Zero(164);
    s.Put32(0, first ? 0 : 0x00454545);
    s.Put16(4, 1);
    s.data[7] = 1;
    s.PutF(22, p.x);
    s.PutF(26, p.y);
    s.PutF(30, p.z);
    s.Put32(58, 0x00464646);
    s.PutF(78, 1.0f);
    s.PutF(82, 1.0f);
    for (int i = 0; i < 6; i++) s.Put16(86 + 2 * i, -1);
    s.Put32(114, 0x00474747);       // side record links: meaningless here
    s.Put32(118, 0x00474747);
    for (int i = 0; i < 4; i++) s.Put16(148 + 2 * i, 100);
    s.Put32(110, flags);
    s.PutF(122, base);              // a wall's base height, a deck side's handrail
    s.Put32(156, id);
    b_.Raw(s.data.data(), s.data.size());
}

// One element of the sheet on "First Floor": its image with the fields
// `fields` sets (offsets of the host's object image), then its points.
void SampleWriter::SheetElement(int16_t kind, int32_t subkind, uint8_t closed,
                                const std::vector<Point>& points,
                                const std::function<void(Bytes&)>& fields)
{
    char layer[256] = "First Floor";
    b_.I16(603);
    b_.Raw(layer, sizeof layer);
    Bytes image;
    ObjectImage(image, kind, (int32_t)points.size(), closed);
    image.Put32(168, subkind);
    if (fields) fields(image);
    b_.Raw(image.data.data(), image.data.size());
    for (size_t i = 0; i < points.size(); i++)
        SegmentImage(points[i], nextId_++, i == 0, kind == 51 ? 1 : 0,
                     kind == 51 ? kHandrailHeight : kind == 12 ? kWallHeight : 0.0f);
}

void SampleWriter::SheetElements()
{
    auto line = [](const float* r) {
        return std::vector<Point>{ { r[0], 0, r[1] }, { r[2], 0, r[3] } };
    };
    auto rectangle = [](const float* r) {
        return std::vector<Point>{ { r[0], 0, r[1] }, { r[2], 0, r[1] }, { r[2], 0, r[3] },
                                   { r[0], 0, r[3] } };
    };
    SheetElement(12, 54, 0, line(kSheetWall), [](Bytes& i) {
        i.PutF(26, kWallThickness);
        i.PutF(242, kWallHeight);
        i.PutF(246, 16.0f);
    });
    SheetElement(38, 800, 0, line(kSheetStair), [](Bytes& i) {
        i.data[104] = 1;               // skirt walls
        i.PutF(148, 1.0f);             // closed steps
        i.PutF(242, kStairWidth);
        i.PutF(246, kRiserHeight);
        i.PutF(250, kTreadWidth);
        i.PutF(254, kHandrailHeight);
        i.PutF(258, kWallHeight);      // total rise: a storey
        i.Put32(262, 1);               // left handrails
    });
    SheetElement(45, 802, 0, line(kSheetRailing), [](Bytes& i) {
        i.PutF(242, kHandrailHeight);
        i.PutF(246, kBalusterSpacing);
        i.Put32(262, 1);
    });
    SheetElement(51, 0, 1, rectangle(kSheetDeck), [](Bytes& i) {
        i.PutF(242, kSheetDeckHeight);
        i.PutF(246, kBalusterSpacing);
    });
    auto thickness = [](Bytes& i) { i.PutF(250, kSheetFloorThickness); };
    SheetElement(13, 0, 1, rectangle(kSheetFloor), thickness);
    SheetElement(48, 0, 1, rectangle(kSheetCutout), thickness);
}

void SampleWriter::Objects()
{
    b_.I16(600);
    size_t sizeAt = b_.data.size();
    b_.I32(0);
    b_.I16(602);
    b_.I16(605);
    if (!o_.oldImages) {
        b_.U8(3);
        b_.I32(8000);
    }
    b_.U8(1);                       // paper size known
    for (float f : kLotRect) b_.F32(f);
    b_.F32(kPaperWidth);
    b_.F32(kPaperHeight);

    char layer[256] = "First Floor";
    // A line under the title; with more than two points it zigzags along
    // the same span.
    b_.I16(603);
    b_.Raw(layer, sizeof layer);
    Bytes line;
    const int32_t points = o_.sheetLinePoints < 2 ? 2 : o_.sheetLinePoints;
    ObjectImage(line, 6, points, 0);
    // Its bounds, as a host measures them: the view box {top, left, bottom,
    // right} and the world box {min y, x, z, max y, x, z}.
    const float lowest = points > 2 ? -4650.0f : -4600.0f;
    const float lineView[4] = { lowest, -3000, -4600, 3000 };
    const float lineWorld[6] = { 0, -3000, lowest, 0, 3000, -4600 };
    for (int i = 0; i < 4; i++) line.PutF(34 + 4 * i, lineView[i]);
    for (int i = 0; i < 6; i++) line.PutF(50 + 4 * i, lineWorld[i]);
    b_.Raw(line.data.data(), line.data.size());
    for (int32_t i = 0; i < points; i++) {
        const float x = -3000.0f + 6000.0f * (float)i / (float)(points - 1);
        const float z = i == 0 || i == points - 1 || i % 2 == 0 ? -4600.0f : -4650.0f;
        // Ids of their own for a long line, clear of the title's 9003.
        SegmentImage({ x, 0, z }, (points == 2 ? 9001 : 100001) + i, i == 0);
    }
    // The title.
    b_.I16(603);
    b_.Raw(layer, sizeof layer);
    Bytes title;
    ObjectImage(title, 144, 4, 0);
    b_.Raw(title.data.data(), title.data.size());
    b_.Text(kTitleText);
    LogFont(kTitleFontHeight, "Arial");
    // The four corners of its box, around (-1500, -5000).
    SegmentImage({ -1700, 0, -5020 }, 9003, true);
    SegmentImage({ -1300, 0, -5020 }, 9004, false);
    SegmentImage({ -1300, 0, -4980 }, 9005, false);
    SegmentImage({ -1700, 0, -4980 }, 9006, false);
    if (o_.sheetElements) SheetElements();

    // One plan view box.
    b_.I16(604);
    Bytes box;
    box.Zero(660);
    box.Put32(0, 0x00484848);
    box.Put16(4, 10);
    box.data[6] = box.data[7] = box.data[8] = 1;
    box.Put16(10, 1);
    const char field[] = "C:\\old\\field.bmp";
    memcpy(&box.data[13], field, sizeof field);
    box.Put32(526, 2);
    box.Put16(530, 1);
    box.PutF(538, 1.0f);
    box.Put16(542, 6);
    for (int i = 0; i < 4; i++) box.PutF(544 + 4 * i, kPlanBoxRect[i]);
    box.Put32(566, 0x00494949);
    box.Put32(570, 0x00494949);
    box.Put16(634, 1);
    box.Put32(636, 0x00484848);
    b_.Raw(box.data.data(), box.data.size());
    b_.Zero(512);                   // the box's path: none
    if (o_.spaceviewBox) SpaceviewBox();
    b_.I16(601);
    // The host's size: the bytes after the size field, up to the end tag.
    int32_t size = (int32_t)(b_.data.size() - sizeAt - 4);
    b_.Put32(sizeAt, size);
}

std::vector<uint8_t> SampleWriter::WriteReturn(const ReturnOptions& r)
{
    b_.I32(4711);
    b_.I32(r.version);
    b_.I16(o_.headerWord);
    nextId_ = r.firstSegmentId;
    int32_t identifier = r.firstIdentifier;
    auto element = [&](Element e) {
        e.identifier = identifier++;
        TopElement(e);
    };
    if (!r.layer.empty()) {
        b_.I16(308);
        b_.Text(r.layer);
    }
    element(Rectangle(29, 0, 0, 100, 60));
    if (r.deleteOnLayer) {
        b_.I16(309);
        b_.I32(r.deleteOnLayer);
    }
    element(Rectangle(29, 200, 0, 300, 60));
    if (r.deleteToWorkingFloor) {
        b_.I16(310);
        b_.I32(r.deleteToWorkingFloor);
    }
    element(Rectangle(29, 400, 0, 500, 60));
    Element group;
    group.kind = 1000;
    element(group);
    b_.I16(302);
    if (r.deleteInGroup) {
        b_.I16(309);
        b_.I32(r.deleteInGroup);
    }
    element(Rectangle(68, 100, 100, 260, 300));
    b_.I16(303);
    element(group);
    CabinetGroupHeader(30.0f);
    element(Rectangle(29, 760, 24, 936, 72));
    b_.I16(307);
    b_.I16(999);                    // a tag the reader passes over
    b_.I16(500);
    if (r.objectsSection) Objects();
    return b_.data;
}

// A 3D view box with no image and a walk-through view of the house.
void SampleWriter::SpaceviewBox()
{
    b_.I16(604);
    Bytes box;
    box.Zero(660);
    box.Put32(0, 0x00484848);
    box.Put16(4, 11);
    box.Put16(10, 1);
    box.PutF(538, 1.0f);
    box.Put16(542, 6);
    for (int i = 0; i < 4; i++) box.PutF(544 + 4 * i, kSpaceviewBoxRect[i]);
    box.PutF(576, kSpaceviewHeading);
    // Flying around, the camera circles the house's middle.
    box.PutF(580, (o_.flyAroundView ? kHouseWidth / 2 : kSpaceviewEye[0]) + o_.houseOrigin[0]);
    box.PutF(584, (o_.flyAroundView ? kHouseDepth / 2 : kSpaceviewEye[1]) + o_.houseOrigin[1]);
    box.PutF(594, o_.flyAroundView ? kFlyAroundPitch : 20.0f);   // fly-around pitch and heading
    box.PutF(598, o_.flyAroundView ? kFlyAroundHeading : 60.0f);
    box.Put32(606, 8);              // render passes
    box.Put16(614, 5);              // textures and colours
    box.PutF(618, 25000.0f);
    box.Put16(624, 235);
    box.Put16(628, 8);
    box.Put16(634, o_.flyAroundView ? 2 : 1);   // walk-through or fly-around
    box.Put32(636, 0x00484848);
    box.Put32(640, 5318);           // field of view
    box.PutF(644, 1.2f);            // brightness
    box.PutF(648, 1.0f);
    box.PutF(652, kSpaceviewEyeHeight);
    box.PutF(656, o_.flyAroundView ? kFlyAroundDistance : 2000.0f);   // fly-around distance
    b_.Raw(box.data.data(), box.data.size());
    b_.Zero(512);
}

// ---- reading a write-back -------------------------------------------------------

class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : b_(bytes) {}
    bool Have(size_t n) const { return at_ + n <= b_.size(); }
    size_t Position() const { return at_; }
    bool ok = true;
    int32_t I16()
    {
        if (!Have(2)) return Fail();
        int32_t v = (int16_t)(b_[at_] | b_[at_ + 1] << 8);
        at_ += 2;
        return v;
    }
    int32_t I32()
    {
        if (!Have(4)) return Fail();
        uint32_t v = 0;
        for (int i = 0; i < 4; i++) v |= (uint32_t)b_[at_ + i] << (8 * i);
        at_ += 4;
        return (int32_t)v;
    }
    uint8_t U8()
    {
        if (!Have(1)) return (uint8_t)Fail();
        return b_[at_++];
    }
    float F32()
    {
        int32_t bits = I32();
        float f;
        memcpy(&f, &bits, 4);
        return f;
    }
    std::vector<uint8_t> Block(size_t n)
    {
        if (!Have(n)) {
            Fail();
            return std::vector<uint8_t>(n, 0);
        }
        std::vector<uint8_t> out(b_.begin() + at_, b_.begin() + at_ + n);
        at_ += n;
        return out;
    }

private:
    int32_t Fail()
    {
        ok = false;
        at_ = b_.size();
        return 0;
    }
    const std::vector<uint8_t>& b_;
    size_t at_ = 0;
};

int32_t At16(const std::vector<uint8_t>& b, size_t off)
{
    return (int16_t)(b[off] | b[off + 1] << 8);
}

int32_t At32(const std::vector<uint8_t>& b, size_t off)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; i++) v |= (uint32_t)b[off + i] << (8 * i);
    return (int32_t)v;
}

float AtF(const std::vector<uint8_t>& b, size_t off)
{
    int32_t bits = At32(b, off);
    float f;
    memcpy(&f, &bits, 4);
    return f;
}

std::string CText(const std::vector<uint8_t>& b, size_t off, size_t size)
{
    std::string s;
    for (size_t i = off; i < off + size && b[i]; i++) s.push_back((char)b[i]);
    return s;
}

}  // namespace

std::vector<uint8_t> SampleHouse(const Options& options)
{
    return SampleWriter(options).Write();
}

std::vector<uint8_t> SampleReturnFile(const ReturnOptions& options)
{
    Options o;
    o.version = options.version;
    return SampleWriter(o).WriteReturn(options);
}

Options RunSampleOptions(const std::string& hostDirectory)
{
    Options options;
    options.hostDirectory = hostDirectory;
    options.spaceviewBox = true;
    options.stairs = true;
    options.sheetElements = true;
    options.deck = true;
    options.landscape = true;
    options.houseOrigin[0] = kRunHouseOrigin[0];
    options.houseOrigin[1] = kRunHouseOrigin[1];
    // The 3D view box's view: its eye at the origin.
    options.currentView[0] = kSpaceviewHeading;
    options.currentView[1] = kSpaceviewEye[0] + kRunHouseOrigin[0];
    options.currentView[2] = kSpaceviewEye[1] + kRunHouseOrigin[1];
    return options;
}

WriteBack ParseWriteBack(const std::vector<uint8_t>& bytes)
{
    WriteBack w;
    Reader r(bytes);
    w.mark = r.I32();
    w.version = r.I32();
    w.headerWord = (int16_t)r.I16();
    if (r.I16() != 500) return w;
    w.sheetStart = r.Position();
    if (r.I16() != 600) return w;
    w.sectionSize = r.I32();
    if (r.I16() != 602) return w;
    for (;;) {
        int32_t tag = r.I16();
        if (!r.ok) return w;
        if (tag == 601) break;
        if (tag == 605) {
            uint8_t flag = r.U8();
            if (flag == 3) {
                w.imageVersion = r.I32();
                flag = r.U8();
            }
            w.paperKnown = flag;
            for (float& f : w.page) f = r.F32();
        } else if (tag == 603) {
            WriteBack::SheetObject o;
            std::vector<uint8_t> layer = r.Block(256);
            o.layer = CText(layer, 0, 256);
            std::vector<uint8_t> image = r.Block(w.imageVersion == 8000 ? 286 : 282);
            o.kind = (int16_t)At16(image, 4);
            o.identifier = At32(image, 278);
            int32_t segments = At32(image, 100);
            o.rotation = AtF(image, 242);
            for (int k = 0; k < 4; k++) o.dims[k] = AtF(image, 246 + 4 * k);
            if (o.kind == 144 || o.kind == 145) {
                int32_t n = r.I32();
                if (n < 0 || !r.Have((size_t)n)) return w;
                std::vector<uint8_t> text = r.Block((size_t)n);
                o.text.assign(text.begin(), text.end());
                const std::vector<uint8_t> font = r.Block(60);
                if (r.ok) o.fontHeight = At32(font, 0);
            }
            if (segments < 0 || !r.Have((size_t)segments * 164)) return w;
            for (int32_t i = 0; i < segments; i++) {
                std::vector<uint8_t> s = r.Block(164);
                for (int k = 0; k < 3; k++) o.points.push_back(AtF(s, 22 + 4 * k));
                o.shapes.push_back(At32(s, 102));
                o.flags.push_back(At32(s, 110));
                o.baseHeights.push_back(AtF(s, 122));
                o.pitches.push_back(AtF(s, 126));
            }
            w.objects.push_back(o);
        } else if (tag == 604) {
            WriteBack::Box box;
            std::vector<uint8_t> image = r.Block(660);
            box.kind = (int16_t)At16(image, 4);
            for (int i = 0; i < 4; i++) box.rect[i] = AtF(image, 544 + 4 * i);
            box.frameWidth = AtF(image, 538);
            std::vector<uint8_t> path = r.Block(512);
            box.path = CText(path, 0, 512);
            w.boxes.push_back(box);
        } else {
            return w;
        }
        if (!r.ok) return w;
    }
    w.complete = r.ok;
    w.end = r.Position();
    return w;
}

std::vector<uint8_t> WriteBackSheet(const std::vector<uint8_t>& bytes)
{
    const WriteBack w = ParseWriteBack(bytes);
    if (!w.complete || w.mark != 104 || w.end <= w.sheetStart) return {};
    return std::vector<uint8_t>(bytes.begin() + w.sheetStart, bytes.begin() + w.end);
}

}  // namespace sample_exchange
