// Shared pieces of the design file tests: a scratch design made current for
// each test, a byte builder for file fixtures, and a picture of the design
// that tells whether a failed read left it as it was.
#ifndef SHEET_TESTS_FILES_DESIGN_FILE_FIXTURES_H
#define SHEET_TESTS_FILES_DESIGN_FILE_FIXTURES_H

#include "app/app.h"
#include "files/files.h"
#include "layout/layout.h"
#include "model/layoutbox.h"
#include "model/model.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace design_file_fixtures {

typedef std::vector<uint8_t> Bytes;

// Big-endian numbers and raw blocks, as the design stream lays them out.
struct Builder {
    Bytes bytes;
    Builder& u8(uint8_t v) { bytes.push_back(v); return *this; }
    Builder& be16(int16_t v) {
        uint16_t u = (uint16_t)v;
        bytes.push_back((uint8_t)(u >> 8));
        bytes.push_back((uint8_t)u);
        return *this;
    }
    Builder& be32(int32_t v) {
        uint32_t u = (uint32_t)v;
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back((uint8_t)(u >> shift));
        return *this;
    }
    Builder& beF(float f) {
        int32_t v;
        memcpy(&v, &f, 4);
        return be32(v);
    }
    Builder& raw(const void* p, size_t n) {
        const uint8_t* b = (const uint8_t*)p;
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
    Builder& fill(size_t n, uint8_t v) { bytes.insert(bytes.end(), n, v); return *this; }
    // An int32 length and the text's bytes, without a terminator.
    Builder& str(const char* s) { return be32((int32_t)strlen(s)).raw(s, strlen(s)); }
    Builder& add(const Bytes& more) { return raw(more.data(), more.size()); }
    Builder& text(const char* s, size_t width) {
        size_t n = strlen(s);
        raw(s, n);
        return fill(width - n, 0);
    }
    Builder& header(int32_t version) { return be32(version).be16(2); }
    Builder& floor(const char* name, uint8_t shown, uint8_t editable, float height) {
        return be16(100).text(name, 256).u8(shown).u8(editable).beF(height);
    }
    // The body of a version-10500 object record (after its tag) with no
    // segments and no kind data: kinds 1 (rectangle) and 1000 (group).
    Builder& object10500(int16_t kind, int32_t identifier) {
        be16(kind).u8(1).u8(1);                    // kind, closed, shown
        for (int i = 0; i < 9; i++) be16(0);        // pen, second and fill colours
        beF(1.0f).be16(6).be16(0);                  // line width, style, fill pattern
        be16(1).be32(0).u8(1).be16(1);              // contours, segments, face flag, facing
        be32(0).fill(32, 0).be16(2).beF(0.0f);      // material, extents, axis, plant age
        be32(0).be32(0).be32(0);                    // subkind, material2, material3
        for (int i = 0; i < 6; i++) be16(0);        // color2, color3
        beF(0.0f).u8(0).be32(0);                    // elevation, float above, material4
        for (int i = 0; i < 3; i++) be16(0);        // color4
        be32(0);                                    // material5
        for (int i = 0; i < 13; i++) be16(i < 3 ? 0 : 100);  // color5, percent
        be32(2).beF(0.0f);                          // plan mask, rotation
        for (int i = 0; i < 4; i++) beF(0.0f);      // dims
        be32(0).be32(0).be32(identifier);           // alignment, aux value, identifier
        return be32(0);                             // no segments
    }
};

typedef std::vector<std::pair<float, float>> Points;

// A version-10500 segment record of a plain point at (x, 0, z).
inline void Segment10500(Builder& b, float x, float z)
{
    b.be16(1).u8(0).u8(1).u8(0);                  // kind, selected, selectable, pinned
    const float v[12] = { 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0 };
    for (float f : v) b.beF(f);
    b.be32(0).be32(0);                            // materials A and B
    b.beF(0).beF(0).beF(1).beF(1);                // u, v and their scales
    b.fill(12, 0);                                // colours A and B
    b.beF(0).be32(0).be16(0).be16(0);             // base elevation, value, dimension fields
    b.be32(0);                                    // flags
    b.be32(0).beF(0).beF(0);                      // side A reference and offsets
    b.be32(0).beF(0).beF(0);                      // side B reference and offsets
    b.beF(0);                                     // segment float
    b.be16(100).be16(100).be16(100).be16(100);    // percentages
    b.be32(0);                                    // id
}

// A version-10500 object record (tag included) with the points; kinds
// without kind data, and walls with no attachments. In version 10800 the
// record also holds a name (none here) before the identifier.
inline void Object10500(Builder& b, int16_t kind, int32_t identifier, const Points& points,
                 int32_t version = 10500)
{
    b.be16(200);
    b.object10500(kind, identifier);
    b.bytes.resize(b.bytes.size() - 4);           // the empty segment list
    if (version == 10800) b.bytes.insert(b.bytes.end() - 4, 4, 0);
    b.be32((int32_t)points.size());
    for (const auto& p : points) Segment10500(b, p.first, p.second);
    if (kind == kKindWall) b.be32(0);             // no attachments
}

inline int Count(const DesignObject* object)
{
    int n = 0;
    for (; object; object = object->next) n++;
    return n;
}

inline int CountBoxes()
{
    int n = 0;
    for (LayoutBox* box = gLayoutBoxes; box; box = box->next) n++;
    return n;
}

inline void FreeBoxes()
{
    LayoutBox* box = gLayoutBoxes;
    while (box) {
        LayoutBox* next = box->next;
        free(box->imageBits);
        free(box->imageInfo);
        free(box);
        box = next;
    }
    gLayoutBoxes = nullptr;
}

// What a failed read must leave unchanged: the layers and their fields, the
// objects of each layer with their first child and segments, the boxes, and
// the settings record with its bytes.
struct DesignPicture {
    struct Layer {
        FloorLayer* layer;
        std::string name;
        uint8_t shown, editable;
        float height;
        std::vector<DesignObject*> objects;
        std::vector<DesignObject*> children;
        std::vector<ObjectSegment*> segments;
    };
    std::vector<Layer> layers;
    std::vector<LayoutBox*> boxes;
    DesignSettings* settings = nullptr;
    Bytes settingsBytes;
    FloorLayer* workingFloor = nullptr;

    static DesignPicture Take() {
        DesignPicture p;
        DesignDocument* d = gCurrentDesign;
        for (FloorLayer* f = d->firstLayer; f; f = f->next) {
            Layer l;
            l.layer = f;
            l.name = f->name;
            l.shown = f->shown;
            l.editable = f->editable;
            l.height = f->height;
            for (DesignObject* o = f->firstObject; o; o = o->next) {
                l.objects.push_back(o);
                l.children.push_back(o->firstChild);
                l.segments.push_back(o->firstSegment);
            }
            p.layers.push_back(l);
        }
        for (LayoutBox* b = gLayoutBoxes; b; b = b->next) p.boxes.push_back(b);
        p.settings = d->settings;
        const uint8_t* s = (const uint8_t*)d->settings;
        p.settingsBytes.assign(s, s + sizeof(DesignSettings));
        p.workingFloor = d->workingFloor;
        return p;
    }

    bool operator==(const DesignPicture& o) const {
        if (layers.size() != o.layers.size()) return false;
        for (size_t i = 0; i < layers.size(); i++) {
            const Layer& a = layers[i];
            const Layer& b = o.layers[i];
            if (a.layer != b.layer || a.name != b.name || a.shown != b.shown
                || a.editable != b.editable || a.height != b.height || a.objects != b.objects
                || a.children != b.children || a.segments != b.segments)
                return false;
        }
        return boxes == o.boxes && settings == o.settings && settingsBytes == o.settingsBytes
            && workingFloor == o.workingFloor;
    }
};

// A current design with settings and no layers; freed with everything it
// holds at the end of the test, with the layout boxes and the stream.
class DesignFileTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModes();
        design = (DesignDocument*)calloc(1, sizeof(DesignDocument));
        design->settings = NewDesignSettings();
        gCurrentDesign = design;
        gLayoutBoxes = nullptr;
    }

    void TearDown() override {
        DiscardStreamFile();
        FreeStreamBuffer();
        gDesignStream.memoryMode = 0;
        gDesignStream.memoryOffset = 0;
        ResetModes();
        FreeDesign(design);
        gCurrentDesign = nullptr;
        FreeBoxes();
    }

    // A new empty current design in place of the one the test holds, with
    // the layout boxes gone.
    void ReplaceDesign() {
        FreeDesign(design);
        FreeBoxes();
        design = (DesignDocument*)calloc(1, sizeof(DesignDocument));
        design->settings = NewDesignSettings();
        gCurrentDesign = design;
    }

    static void ResetModes() {
        gTemplateMode = gPrintFileMode = gMergeMode = 0;
        gTopographyImport = gCabinetImport = 0;
    }

    static void FreeDesign(DesignDocument* d) {
        if (!d) return;
        DesignDocument* saved = gCurrentDesign;
        gCurrentDesign = d;
        FloorLayer* f = d->firstLayer;
        while (f) {
            FloorLayer* next = f->next;
            FreeLayerObjects(f);
            free(f);
            f = next;
        }
        free(d->settings);
        free(d);
        gCurrentDesign = saved == d ? nullptr : saved;
    }

    FloorLayer* AddFloor(const char* name) {
        FloorLayer* f = NewFloorLayer(name, 1, 1, nullptr);
        AppendFloorLayer(f);
        return f;
    }

    DesignObject* AddObject(FloorLayer* floor, int16_t kind, int32_t identifier) {
        DesignObject* o = CreateDesignObject(kind, 1, 1, nullptr, nullptr, 1.0f, 6, 0, nullptr,
                                             nullptr, nullptr, nullptr, floor, nullptr);
        o->identifier = identifier;
        o->planMask = kPlanFloor;
        AddObjectToLayer(o, floor);
        return o;
    }

    std::string WriteFixture(const Bytes& bytes, const char* name = "fixture.tld") {
        std::string path = dir.file(name);
        EXPECT_TRUE(testing_support::WriteFileBytes(path, bytes));
        return path;
    }

    // Opens the bytes as a file and reads its header.
    void OpenFixture(const Bytes& bytes) {
        ASSERT_EQ(OpenStreamForReading(WriteFixture(bytes).c_str()), 1);
        ReadDesignFileHeader();
    }

    // Runs `write` on a fresh stream over a file and returns what it wrote.
    template <class F> Bytes WrittenBytes(F write) {
        std::string path = dir.file("written.bin");
        DeleteFileA(path.c_str());
        EXPECT_EQ(OpenStreamForWriting(path.c_str()), 1);
        write();
        EXPECT_EQ(CloseStream(), 1);
        return testing_support::ReadFileBytes(path);
    }

    DesignDocument* design = nullptr;
    testing_support::TempDir dir;
};

// The design of DesignFileTestBase with a window standing in for the plan
// window, the frame and the MDI client, and the test's folder as the
// program folder: what the files that save and load whole designs need.
class WindowedFileTestBase : public DesignFileTestBase {
protected:
    void SetUp() override {
        DesignFileTestBase::SetUp();
        window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        gPlanWindow = gFrameWindow = gMdiClient = window;
        savedAppDirectory = gAppDirectory;
        gAppDirectory = _strdup(dir.path().c_str());
        gFileWriteOpen = 0;
    }

    void TearDown() override {
        free(gAppDirectory);
        gAppDirectory = savedAppDirectory;
        gPlanWindow = gFrameWindow = gMdiClient = nullptr;
        DestroyWindow(window);
        DesignFileTestBase::TearDown();
    }

    HWND window = nullptr;
    char* savedAppDirectory = nullptr;
};

// What a file failure's message must hold after its text and an empty
// line: the file, then on a last line the system's description of the
// reason (exactly that of an error code, or any), or no such line.
const long kAnyReason = -1;
const long kNoReason = 0;
inline void ExpectFileMessage(const std::vector<std::string>& texts, const std::string& text,
                              const std::string& path, long reason)
{
    ASSERT_EQ(texts.size(), 1u);
    const std::string head = text + "\n\n" + path;
    ASSERT_EQ(texts[0].compare(0, head.size(), head), 0) << texts[0];
    const std::string rest = texts[0].substr(head.size());
    if (reason == kNoReason) {
        EXPECT_EQ(rest, "");
    } else if (reason == kAnyReason) {
        EXPECT_GT(rest.size(), 1u) << texts[0];
        EXPECT_EQ(rest[0], '\n');
    } else {
        EXPECT_EQ(rest, "\n" + testing_support::SystemErrorText((DWORD)reason));
    }
}

}  // namespace design_file_fixtures

#endif
