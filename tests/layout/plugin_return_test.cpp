// A plug-in's return file merged into a design with its three floors and
// elements of its own: the layers the return tags name, deletions by
// identifier, groups, the objects section, the identifier counters; a file
// of another version or a damaged one changes nothing. Return files come
// from the sample writer.
#include "exchange_fixture.h"

#include "model/pluginblob.h"
#include "support/gui.h"

#include <algorithm>
#include <climits>
#include <functional>

namespace {

using exchange_testing::ExchangeFixture;

class PlugInReturnTest : public ExchangeFixture {
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        if (HasFatalFailure()) return;
        first_ = AddFloor(kFirstFloorName);
        second_ = AddFloor(kSecondFloorName);
        third_ = AddFloor(kThirdFloorName);
        design_->workingFloor = first_;
        // The design's own elements: 7 on the third floor, 9 on the first.
        seven_ = Element(third_, 7, 11);
        nine_ = Element(first_, 9, 12);
        savedObjectId_ = gNextObjectId;
        savedSegmentId_ = gNextSegmentId;
    }
    void TearDown() override
    {
        gNextObjectId = savedObjectId_;
        gNextSegmentId = savedSegmentId_;
        ExchangeFixture::TearDown();
    }

    // A closed outline of two points with an identifier and a segment id.
    DesignObject* Element(FloorLayer* floor, int32_t identifier, int32_t segmentId)
    {
        DesignObject* o = MakeBlackObject(kKindOpenPolyline, 1);
        o->identifier = identifier;
        LinkPoint(o, 0, 0, 0)->id = segmentId;
        LinkPoint(o, 10, 0, 10)->id = segmentId;
        Place(o, floor);
        return o;
    }

    PlugInReturnResult Read(const sample_exchange::ReturnOptions& options)
    {
        std::vector<uint8_t> bytes = sample_exchange::SampleReturnFile(options);
        EXPECT_TRUE(OpenExchangeFromMemory(bytes.data(), (int32_t)bytes.size()));
        return ReadOpenPlugInReturn();
    }

    static std::vector<int32_t> Identifiers(FloorLayer* floor)
    {
        std::vector<int32_t> ids;
        for (DesignObject* o = floor->firstObject; o; o = o->next) ids.push_back(o->identifier);
        return ids;
    }

    static int CountBoxes()
    {
        int n = 0;
        for (LayoutBox* b = gLayoutBoxes; b; b = b->next) n++;
        return n;
    }

    FloorLayer* first_ = nullptr;
    FloorLayer* second_ = nullptr;
    FloorLayer* third_ = nullptr;
    DesignObject* seven_ = nullptr;
    DesignObject* nine_ = nullptr;
    int32_t savedObjectId_ = 0;
    int32_t savedSegmentId_ = 0;
};

// 308 "Second Floor" puts element 51 there; 309 deletes element 7 and goes
// on on its floor (52 on the third floor); 310 with an identifier that no
// element has goes on on the working floor (53, the groups).
TEST_F(PlugInReturnTest, ElementsGoToTheLayersTheTagsNameAndDeletionsTakeElementsAway)
{
    sample_exchange::ReturnOptions o;
    o.deleteOnLayer = 7;
    o.deleteToWorkingFloor = 4711;
    o.objectsSection = false;
    ASSERT_EQ(kReturnMerged, Read(o));
    EXPECT_EQ((std::vector<int32_t>{ 51 }), Identifiers(second_));
    EXPECT_EQ((std::vector<int32_t>{ 52 }), Identifiers(third_));
    EXPECT_EQ((std::vector<int32_t>{ 9, 53, 54, 56 }), Identifiers(first_));
    // The groups hold their members; the cabinet group its header.
    DesignObject* group = ObjectAt(first_, 2);
    ASSERT_NE(nullptr, group->firstChild);
    EXPECT_EQ(55, group->firstChild->identifier);
    DesignObject* cabinet = ObjectAt(first_, 3);
    EXPECT_EQ(kSubkindCabinetGroup, cabinet->subkind);
    EXPECT_EQ(30.0f, cabinet->elevation);
    ASSERT_NE(nullptr, cabinet->firstChild);
    EXPECT_EQ(57, cabinet->firstChild->identifier);
    // Identifiers up to 57 and segment ids up to 900 are in use.
    EXPECT_EQ(58, gNextObjectId);
    EXPECT_EQ(901, gNextSegmentId);
}

TEST_F(PlugInReturnTest, ALayerNoLayerHasAndNoLayerTagLeadToTheWorkingFloor)
{
    sample_exchange::ReturnOptions o;
    o.layer = "Attic";
    o.objectsSection = false;
    ASSERT_EQ(kReturnMerged, Read(o));
    EXPECT_EQ((std::vector<int32_t>{ 9, 51, 52, 53, 54, 56 }), Identifiers(first_));
    EXPECT_TRUE(Identifiers(second_).empty());
    FreeSheet();
}

TEST_F(PlugInReturnTest, TheObjectsSectionAddsTheSheetObjectsAndLayoutBoxes)
{
    const float rect[4] = { 0, 0, 10, 10 };
    ASSERT_NE(nullptr, CreateLayoutBox(kLayoutBoxBitmap, 1.0f, 6, rect));
    sample_exchange::ReturnOptions o;
    ASSERT_EQ(kReturnMerged, Read(o));
    ASSERT_EQ(2, CountBoxes());
    EXPECT_EQ(kLayoutBoxPlanView, gLayoutBoxes->next->kind);
    int sheetObjects = 0;
    for (DesignObject* e = first_->firstObject; e; e = e->next)
        if (e->identifier == kLayoutSheetIdentifier) sheetObjects++;
    EXPECT_EQ(2, sheetObjects);
    // The sheet's segments carry their own ids (up to 9006: the title's
    // four corners end at 9006).
    EXPECT_EQ(9007, gNextSegmentId);
}

// The groups of a return file have no segments, and every contour count
// divides none: claiming 25,600 contours, they keep one, as every reader
// holds a count to the points it has.
TEST_F(PlugInReturnTest, GroupsWithoutSegmentsKeepOneContourWhateverTheyClaim)
{
    sample_exchange::ReturnOptions o;
    o.layer.clear();
    o.objectsSection = false;
    std::vector<uint8_t> bytes = sample_exchange::SampleReturnFile(o);
    // After the tag 300 of a version-5000 element: identifier, kind,
    // subkind, closed, three colours, width, style and pattern, then the
    // contour count.
    const size_t kContoursAt = 2 + 37;
    int patched = 0;
    for (int32_t identifier : { 54, 56 }) {
        const uint8_t head[] = { 0x2C, 0x01, (uint8_t)identifier, 0, 0, 0, 0xE8, 0x03 };
        auto at = std::search(bytes.begin(), bytes.end(), std::begin(head), std::end(head));
        ASSERT_NE(bytes.end(), at) << identifier;
        const size_t where = (size_t)(at - bytes.begin()) + kContoursAt;
        ASSERT_EQ(1, bytes[where] | bytes[where + 1] << 8);
        bytes[where] = 0x00;
        bytes[where + 1] = 0x64;            // 25,600
        patched++;
    }
    ASSERT_EQ(2, patched);
    ASSERT_TRUE(OpenExchangeFromMemory(bytes.data(), (int32_t)bytes.size()));
    ASSERT_EQ(kReturnMerged, ReadOpenPlugInReturn());
    int groups = 0;
    for (DesignObject* e = first_->firstObject; e; e = e->next) {
        if (e->kind != kKindGroup) continue;
        groups++;
        EXPECT_EQ(0, e->segmentCount);
        EXPECT_EQ(1, e->contourCount);
    }
    EXPECT_EQ(2, groups);
}

// Identifiers and segment ids at the ends of their range: after the merge
// the counters lie above every identifier and id in use (an identifier at
// the top moves to a free one) and no two elements share an identifier.
TEST_F(PlugInReturnTest, TheCountersEndAboveIdentifiersAtTheEndsOfTheirRange)
{
    const int32_t kTop = INT32_MAX;
    struct Case {
        const char* name;
        int32_t firstIdentifier, firstSegmentId;
    };
    // Seven elements and twenty segments count up from the first values.
    const Case cases[] = {
        { "the last element and segment at the top", kTop - 6, kTop - 19 },
        { "only the last ones at the top", kTop - 6, 1000 },
        { "the bottom of the range", INT32_MIN, INT32_MIN },
        { "zero", 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sample_exchange::ReturnOptions o;
        o.firstIdentifier = c.firstIdentifier;
        o.firstSegmentId = c.firstSegmentId;
        ASSERT_EQ(kReturnMerged, Read(o));
        std::vector<int32_t> identifiers;
        std::function<void(DesignObject*)> walk = [&](DesignObject* e) {
            if (e->identifier != kLayoutSheetIdentifier) identifiers.push_back(e->identifier);
            EXPECT_LT(e->identifier, gNextObjectId);
            for (ObjectSegment* s = e->firstSegment; s; s = s->next)
                EXPECT_LT(s->id, gNextSegmentId);
            for (DesignObject* child = e->firstChild; child; child = child->next) walk(child);
        };
        for (FloorLayer* f = design_->firstLayer; f; f = f->next)
            for (DesignObject* e = f->firstObject; e; e = e->next) walk(e);
        EXPECT_EQ(2u + sample_exchange::kReturnElements, identifiers.size());
        std::sort(identifiers.begin(), identifiers.end());
        EXPECT_EQ(identifiers.end(), std::adjacent_find(identifiers.begin(), identifiers.end()));
        EXPECT_GT(gNextObjectId, 0);
        EXPECT_GT(gNextSegmentId, 0);
        // Only the merged elements go; the design's own 7 and 9 stay.
        for (FloorLayer* f = design_->firstLayer; f; f = f->next)
            for (DesignObject* e = f->firstObject; e;) {
                DesignObject* next = e->next;
                if (e != seven_ && e != nine_) FreeDesignObject(e);
                e = next;
            }
        FreeLayoutBoxes(gLayoutBoxes);
        gLayoutBoxes = nullptr;
    }
}

TEST_F(PlugInReturnTest, OtherVersionsAndDamagedFilesAreToldAndChangeNothing)
{
    sample_exchange::ReturnOptions o;
    o.version = 10000;
    ASSERT_TRUE(testing_support::WriteFileBytes(path_, sample_exchange::SampleReturnFile(o)));
    {
        testing_support::BoxAnswerer answerer;
        EXPECT_EQ(0, ReadPlugInReturnFile(path_.c_str()));
        ASSERT_EQ(1u, answerer.Count());
        EXPECT_EQ("File Error - Unrecognized Format", answerer.Boxes()[0].caption);
        EXPECT_EQ("The Plug-In Exchange file has been damaged, or was created by a Plug-In which "
                  "was intended for use by a more recent version of Talvo! Domicad.",
                  answerer.Boxes()[0].text);
    }
    // A file cut inside its last element, after its deletions.
    o.version = 5000;
    o.deleteOnLayer = 7;
    o.deleteToWorkingFloor = 9;
    o.objectsSection = false;
    std::vector<uint8_t> bytes = sample_exchange::SampleReturnFile(o);
    bytes.resize(bytes.size() - 40);
    ASSERT_TRUE(testing_support::WriteFileBytes(path_, bytes));
    {
        testing_support::BoxAnswerer answerer;
        EXPECT_EQ(0, ReadPlugInReturnFile(path_.c_str()));
        EXPECT_EQ(1u, answerer.Count());
        EXPECT_EQ(0, ReadPlugInReturnFile(dir_.file("missing.TXF").c_str()));
        EXPECT_EQ(1u, answerer.Count());
    }
    EXPECT_EQ((std::vector<int32_t>{ 9 }), Identifiers(first_));
    EXPECT_EQ((std::vector<int32_t>{ 7 }), Identifiers(third_));
    EXPECT_TRUE(Identifiers(second_).empty());
    EXPECT_EQ(nullptr, gLayoutBoxes);

    // Whole, it merges.
    ASSERT_TRUE(testing_support::WriteFileBytes(path_, sample_exchange::SampleReturnFile(o)));
    EXPECT_EQ(1, ReadPlugInReturnFile(path_.c_str()));
    EXPECT_EQ((std::vector<int32_t>{ 53, 54, 56 }), Identifiers(first_));
}

// A deletion of the open group: the members after it go to the layer, and
// the group's close finds no group to close.
TEST_F(PlugInReturnTest, DeletingTheOpenGroupLeavesItsLaterMembersOnTheLayer)
{
    sample_exchange::ReturnOptions o;
    o.layer.clear();
    o.deleteInGroup = 54;
    o.objectsSection = false;
    ASSERT_EQ(kReturnMerged, Read(o));
    EXPECT_EQ((std::vector<int32_t>{ 9, 51, 52, 53, 55, 56 }), Identifiers(first_));
    EXPECT_EQ(nullptr, ObjectAt(first_, 4)->owner);
}

TEST_F(PlugInReturnTest, DataBlocksAreFiledUnderTheKeyOfANode)
{
    PlugInBlob* node = (PlugInBlob*)calloc(1, sizeof(PlugInBlob));
    ASSERT_NE(nullptr, node);
    node->key = 42;
    design_->plugInData = node;
    sample_exchange::Bytes b;
    b.I16(600);
    b.I32(3);
    b.Raw("abc", 3);
    b.I16(600);
    b.I32(0);                       // nothing to file
    b.I16(600);
    b.I32(1000);                    // more than the file holds
    ASSERT_TRUE(OpenExchangeFromMemory(b.data.data(), (int32_t)b.data.size()));
    ReadPlugInBlobsLE(42);
    CloseExchangeReading();
    ASSERT_EQ(3, node->size);
    EXPECT_EQ(0, memcmp(node->data, "abc", 3));
    FreePlugInBlobs();
    EXPECT_EQ(nullptr, design_->plugInData);
}

}  // namespace
