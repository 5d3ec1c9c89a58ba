// Reading the host's exchange file: the sample house of every version, the
// settings, palettes and snapshots, the floors with their elements, the
// sheet's objects and boxes, and what a bad file leaves.
#include "exchange_fixture.h"

#include "elements/elements.h"
#include "model/kind_records.h"
#include "scene/scene.h"
#include "support/gui.h"
#include "support/heap_use.h"
#include "support/message_box_catcher.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using exchange_testing::ExchangeFixture;
using namespace sample_exchange;

class ExchangeReadTest : public ExchangeFixture {};

const int32_t kVersions[] = { 5000, 7500, 8000, 9000, 10000 };

// The elements of the sample's first floor, in file order.
enum SampleObject {
    kWallAt, kSlabAt, kRoofAt, kGroupAt, kSymbolAt, kCabinetsAt, kFirstPlantAt,
};

TEST_F(ExchangeReadTest, SampleHouseOfEveryVersionIsReadWhole)
{
    for (int32_t version : kVersions) {
        SCOPED_TRACE(version);
        FreeSheet();
        ASSERT_TRUE(WriteSample(Sample(version)));
        testing_support::MessageBoxCatcher boxes;
        ASSERT_EQ(ReadHostExchangeFile(path_.c_str()), 1);
        EXPECT_EQ(boxes.Count(), 0);
        EXPECT_EQ(gExchangeVersion, version);
        EXPECT_EQ(gExchangeHeaderWord, 2);
        EXPECT_STREQ(gAppDirectory, dir_.path().c_str());

        ASSERT_EQ(CountLayers(design_), 3);
        FloorLayer* first = Floor(kFirstFloorName);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(design_->workingFloor, first);
        EXPECT_EQ(CountObjects(Floor(kSecondFloorName)), 0);

        // The wall, its door and window anchored on its spans, its outline.
        DesignObject* wall = ObjectAt(first, kWallAt);
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->kind, kKindWall);
        EXPECT_EQ(wall->subkind, kSubkindExteriorWall);
        EXPECT_EQ(wall->closed, 1);
        EXPECT_EQ(wall->segmentCount, kWallSpans);
        EXPECT_EQ(wall->lineWidth, kWallThickness);
        EXPECT_EQ(wall->rotation, 96.0f);   // no height of its own: the floor's
        EXPECT_EQ(wall->dims[0], 16.0f);    // no stud spacing: the standard one
        ASSERT_NE(wall->kindData, nullptr);
        EXPECT_EQ(((DesignObject*)wall->kindData)->subkind, kSubkindWallOutline);
        DesignObject* door = wall->firstChild;
        ASSERT_NE(door, nullptr);
        ASSERT_NE(door->next, nullptr);
        DesignObject* window = door->next;
        EXPECT_EQ(door->kind, kKindDoor);
        EXPECT_EQ(window->kind, kKindWindow);
        EXPECT_EQ(door->owner, wall);
        DoorWindowType* d = (DoorWindowType*)door->kindData;
        DoorWindowType* w = (DoorWindowType*)window->kindData;
        ASSERT_NE(d, nullptr);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(d->style, 501);
        EXPECT_EQ(d->startSegment, wall->firstSegment);
        EXPECT_EQ(d->endSegment, wall->firstSegment->next);
        EXPECT_EQ(d->width, kDoorWidth);
        EXPECT_EQ(d->height, kDoorHeight);
        EXPECT_EQ(d->trimWidth, 3.5f);
        // The host's links are dropped; the door's model is built again
        // from its record when the wall's attachments are fitted.
        EXPECT_NE(d->model, nullptr);
        EXPECT_NE(w->model, nullptr);
        EXPECT_EQ(w->style, 600);
        EXPECT_EQ(w->startSegment, wall->firstSegment->next);
        EXPECT_EQ(w->elevation, kWindowElevation);
        // Each opening lies on its span as the host's tools leave it: an open
        // outline of its two ends on the span's line, centred at its offset,
        // the rest of the span after it; the door opens a quarter turn the
        // shorter way (swing bit 4), so the plan shows its leaf and arc.
        const struct {
            DesignObject* opening;
            DoorWindowType* record;
            float spanLength;
            float ends[2][2];   // x, z
        } openings[] = {
            { door, d, kHouseWidth,
              { { kDoorOffset - kDoorWidth / 2, 0 }, { kDoorOffset + kDoorWidth / 2, 0 } } },
            { window, w, kHouseDepth,
              { { kHouseWidth, kWindowOffset - kWindowWidth / 2 },
                { kHouseWidth, kWindowOffset + kWindowWidth / 2 } } },
        };
        for (const auto& o : openings) {
            SCOPED_TRACE(o.opening->kind);
            EXPECT_EQ(o.opening->closed, 0);
            EXPECT_EQ(o.record->endOffset, o.spanLength - o.record->centreOffset);
            ObjectSegment* s = o.opening->firstSegment;
            for (const auto& end : o.ends) {
                ASSERT_NE(s, nullptr);
                EXPECT_EQ(s->point[0], end[0]);
                EXPECT_EQ(s->point[1], 0.0f);
                EXPECT_EQ(s->point[2], end[1]);
                s = s->next;
            }
            EXPECT_EQ(s, nullptr);
        }
        EXPECT_EQ(d->flipped, 0);
        EXPECT_NEAR(d->swingAngle, 1.5707963f, 1e-4);   // a quarter turn
        EXPECT_EQ(d->swingFlags, 4);
        EXPECT_EQ(w->swingFlags, 0);
        EXPECT_EQ(w->height, kWindowHeight);
        ObjectSegment* third = wall->firstSegment->next->next;
        if (version >= 8000) {
            EXPECT_EQ(d->trimAPresent, 1);
            EXPECT_EQ(d->trimAMaterial, kTrimTexture);
            EXPECT_EQ((uint16_t)d->trimAValues[4], kTrimColour[2] * 257);
            // The base trim profile on the third span's first side.
            ASSERT_NE(third->sideA, nullptr);
            EXPECT_EQ(third->sideA->referenceA, kExchangeAttachedElement);
            ASSERT_NE(third->sideA->objectA, nullptr);
            EXPECT_EQ(third->sideA->objectA->kind, kKindCadShape);
            EXPECT_EQ(third->sideA->objectA->floor, nullptr);
            // The wall's custom texture name became a custom texture id.
            EXPECT_GE(wall->material, 20000);
        } else {
            // The old record's trims take the door's finish.
            EXPECT_EQ(d->trimAMaterial, door->material);
            EXPECT_EQ(d->trimAValues[2], (int16_t)door->fillColor[0]);
            ASSERT_NE(third->sideA, nullptr);
            EXPECT_EQ(third->sideA->objectA, nullptr);
        }
        if (version >= 9000) {
            EXPECT_EQ(third->sideA->materials[4], 1004);
            EXPECT_EQ(third->sideA->repeats[1][1], 90);
            EXPECT_EQ(third->sideA->colors[2][2], 60);
        }

        EXPECT_EQ(ObjectAt(first, kSlabAt)->kind, kKindFloor);
        DesignObject* roof = ObjectAt(first, kRoofAt);
        EXPECT_EQ(roof->kind, kKindRoof);
        // The gable's pieces: two edge faces at each end and the six of its
        // body, the slopes naming their sides.
        std::vector<int> pieces;
        for (DesignObject* p = (DesignObject*)roof->kindData; p; p = p->next)
            pieces.push_back(p->kind * 100 + p->subkind);
        EXPECT_EQ(pieces, (std::vector<int>{ 3500, 3500, 3500, 3500, 3210, 3500, 3211, 3500,
                                             4110, 4111 }));
        if (version >= 9000) {
            ASSERT_NE(roof->firstChild, nullptr);
            EXPECT_EQ(roof->firstChild->kind, kKindSkylight);
            EXPECT_EQ(roof->firstChild->owner, roof);
            RoofOpeningType* r = (RoofOpeningType*)roof->firstChild->kindData;
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->style, kSkylightRectangular);
            EXPECT_EQ(r->length, 112.0f);
            EXPECT_EQ(r->opening, roof->firstChild);
            // On the front slope, 12 under its top face, with its two
            // outline copies 16 above and 2 below it.
            DesignObject* face = FindRoofOpeningCut(roof->firstChild, roof);
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face->subkind, kSkylightSide);
            const RoofFacePlane f = RoofFacePlaneOf(face);
            for (ObjectSegment* s = roof->firstChild->firstSegment; s; s = s->next)
                EXPECT_NEAR(s->point[1],
                            SolvePlaneForCoordinate(s->point[0], s->point[2], f.a, f.b, f.c, f.d)
                                + 12.0f,
                            1e-2);
            std::vector<int> copies;
            for (DesignObject* p = r->pieces; p; p = p->next)
                copies.push_back(p->kind * 10 + p->subkind);
            EXPECT_EQ(copies, (std::vector<int>{ 9001, 9000 }));
        } else {
            EXPECT_EQ(roof->firstChild, nullptr);
        }

        // The group holds its two members; the cabinet group its header.
        DesignObject* group = ObjectAt(first, kGroupAt);
        EXPECT_EQ(group->kind, kKindGroup);
        ASSERT_NE(group->firstChild, nullptr);
        ASSERT_NE(group->firstChild->next, nullptr);
        EXPECT_EQ(group->firstChild->kind, 68);
        EXPECT_EQ(group->firstChild->next->kind, kKindCadShape);
        EXPECT_EQ(group->firstChild->owner, group);
        EXPECT_EQ(group->firstChild->floor, first);
        EXPECT_EQ(group->groupValue, version >= 9000 ? 7 : 0);
        EXPECT_EQ(ObjectAt(first, kSymbolAt)->kind, kKindLibrarySymbol);
        DesignObject* cabinets = ObjectAt(first, kCabinetsAt);
        EXPECT_EQ(cabinets->subkind, kSubkindCabinetGroup);
        EXPECT_EQ(cabinets->elevation, 36.0f);
        EXPECT_NE(cabinets->kindData, nullptr);
        ASSERT_NE(cabinets->firstChild, nullptr);

        for (int i = 0; i < kPlantCount; i++) {
            DesignObject* plant = ObjectAt(first, kFirstPlantAt + i);
            ASSERT_NE(plant, nullptr);
            EXPECT_EQ(plant->kind, kKindPlant);
            EXPECT_NE(plant->plantInfo, nullptr);
        }
        int next = kFirstPlantAt + kPlantCount;
        if (version != 5000) {
            DesignObject* photo = ObjectAt(first, next++);
            EXPECT_EQ(photo->subkind, kSubkindPhotoPlant);
            ASSERT_NE(photo->kindData, nullptr);
            EXPECT_STREQ((const char*)photo->kindData, "Plants\\Maple.bmp");
            EXPECT_GE(photo->material2, 20000);
        }
        EXPECT_EQ(ObjectAt(first, next++)->kind, kKindDimension);
        DesignObject* label = ObjectAt(first, next++);
        EXPECT_EQ(label->kind, kKindText);
        ASSERT_NE(label->kindData, nullptr);
        EXPECT_STREQ((const char*)label->kindData, kRoomText);
        ASSERT_NE(label->auxValue, 0);
        EXPECT_EQ(((LOGFONTA*)label->auxValue)->lfHeight, -24);
        DesignObject* note = ObjectAt(first, next++);
        EXPECT_EQ(note->kind, kKindText145);
        EXPECT_STREQ((const char*)note->kindData, "Garden side");
        EXPECT_EQ(note->alignment, 2);

        // The sheet: the line, then the title, both objects of the sheet,
        // after the design's elements; one plan box; the page values.
        DesignObject* line = ObjectAt(first, next++);
        DesignObject* title = ObjectAt(first, next++);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(ObjectAt(first, next), nullptr);
        EXPECT_EQ(line->kind, kKindLine);
        EXPECT_EQ(line->identifier, kLayoutSheetIdentifier);
        EXPECT_EQ(line->segmentCount, 2);
        EXPECT_EQ(line->firstSegment->next->point[0], 3000.0f);
        EXPECT_EQ(line->firstSegment->sideA, nullptr);
        EXPECT_EQ(title->kind, kKindText);
        EXPECT_EQ(title->identifier, kLayoutSheetIdentifier);
        EXPECT_STREQ((const char*)title->kindData, kTitleText);
        EXPECT_EQ(title->firstSegment->id, 9003);
        ASSERT_NE(gLayoutBoxes, nullptr);
        EXPECT_EQ(gLayoutBoxes->next, nullptr);
        EXPECT_EQ(gLayoutBoxes->kind, kLayoutBoxPlanView);
        for (int i = 0; i < 4; i++) EXPECT_EQ(gLayoutBoxes->rect[i], kPlanBoxRect[i]);
        EXPECT_STREQ(gLayoutBoxes->imagePath, "");   // the path after the image counts
        EXPECT_EQ(gLayoutBoxes->imageBits, nullptr);
        EXPECT_EQ(gPaperSizeKnown, 1);
        DesignSettings* s = design_->settings;
        for (int i = 0; i < 4; i++) EXPECT_EQ(s->lotRect[i], kLotRect[i]);
        EXPECT_EQ(s->lotWidth, kPaperWidth);
        EXPECT_EQ(s->lotDepth, kPaperHeight);
    }
}

TEST_F(ExchangeReadTest, SettingsRecordLandsOnItsMembers)
{
    for (int32_t version : kVersions) {
        SCOPED_TRACE(version);
        FreeSheet();
        ASSERT_TRUE(WriteSample(Sample(version)));
        ASSERT_EQ(ReadHostExchangeFile(path_.c_str()), 1);
        const DesignSettings* s = design_->settings;
        EXPECT_EQ(s->gridVisible, 1);
        EXPECT_EQ(s->gridSpacingZ, kGridSpacing);
        EXPECT_EQ(s->snapSpacingZ, 2.0f);
        EXPECT_EQ(s->shapeLineWidth, 3);        // 2.6 rounded
        EXPECT_EQ(s->lineWeightCommand, 5089);
        EXPECT_EQ(s->colorValues[26], 26 * 257);
        EXPECT_EQ(s->textFont.lfHeight, -kDesignFontSize);
        EXPECT_STREQ(s->textFont.lfFaceName, "Arial");
        EXPECT_EQ(gTextFontDefault.lfHeight, -12);
        EXPECT_EQ(gTextFontDefault.lfWeight, 700);
        EXPECT_STREQ(gTextFontDefault.lfFaceName, "Times New Roman");
        EXPECT_EQ(s->zoomStep, version >= 8000 ? 9 : 10);
        EXPECT_EQ(s->planScaleRatio, kPlanScaleRatio);
        EXPECT_EQ(s->curveSteps, 12);
        EXPECT_EQ(s->renderMode, 5);             // 1 becomes 5
        EXPECT_EQ(s->cameraMode, 1);             // always walk-through
        EXPECT_EQ(s->cameraHeading, 45.0f);
        EXPECT_EQ(s->view1728, 66.0f);
        EXPECT_EQ(s->paintAtPointValue, kSkyTexture);
        EXPECT_EQ(s->groundValue, kGroundTexture);
        EXPECT_EQ(s->previewColor[2], kSkyColour[2] * 257);
        EXPECT_EQ(s->layoutColor[1], kGroundColour[1] * 257);
        // Only the low byte of each channel counts.
        EXPECT_EQ(s->palette[0], 0u);
        EXPECT_EQ(s->palette[71], 71u | (142u << 8) | (213u << 16));
        EXPECT_STREQ(s->traceImagePath, "C:\\Plans\\trace.bmp");
        EXPECT_EQ(s->gridStyle, 2);
        EXPECT_EQ(s->renderPasses, 8);
        EXPECT_EQ(s->workingPlans, 2);
        EXPECT_EQ(s->shownPlans, 0x1FF);
        // One less for each element header read: 17 in every version, the
        // side's trim profile from 8000, the skylight from 9000 and the
        // photo plant after 5000.
        int headers = 17 + (version >= 8000) + (version >= 9000) + (version != 5000);
        EXPECT_EQ(s->objectIdCounter, 100 - headers);
        if (version >= 9000) {
            // 2940 comes before 2936 in the file.
            EXPECT_EQ(s->fenceDefaults[3], 73.0f);
            EXPECT_EQ(s->fenceDefaults[2], 24.0f);
            EXPECT_EQ(s->skylightValues[1], 56.0f);
            EXPECT_EQ(s->color3500[1], 221 * 257);
            EXPECT_EQ(s->textureMode, 8);
            EXPECT_EQ(s->spaceviewSetting, 235);
        }
        EXPECT_EQ(s->terrainCellSize, 72.0f);
    }
}

TEST_F(ExchangeReadTest, Version10000CarriesSnapshotsAndPalettes)
{
    ASSERT_TRUE(WriteSample(Sample(10000)));
    ASSERT_EQ(ReadHostExchangeFile(path_.c_str()), 1);
    ViewSnapshot* v = design_->viewSnapshots;
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->next, nullptr);
    EXPECT_STREQ(v->name, "Front Porch");
    EXPECT_EQ(v->navigationMode, 2);
    EXPECT_EQ(v->flyAzimuth, 200.0f);
    EXPECT_EQ(v->walkPosition[1], -600.0f);
    EXPECT_EQ(v->spaceviewSetting, 235);
    EXPECT_EQ(v->viewFlagE, 1);

    MaterialPalette* p = design_->palette;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->next, nullptr);
    EXPECT_STREQ(p->name, "House Palette");
    EXPECT_EQ(p->active, 1);
    EXPECT_STREQ(p->groupNames[0], "W");     // the whole default name replaced
    EXPECT_STREQ(p->groupNames[1], "Roofs");
    EXPECT_STREQ(p->groupNames[2], "Group 3");
    PaletteEntry* e = p->entries;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, 4);
    EXPECT_EQ(e->color[0], 200);
    EXPECT_EQ(e->color[2], 50);
    EXPECT_STREQ(e->textureFile, "Siding");
    ASSERT_NE(e->next, nullptr);
    EXPECT_EQ(e->next->type, 5);
    EXPECT_EQ(e->next->textureNumber, 1234);
    EXPECT_EQ(e->next->textureFile, nullptr);
    int entries = 0;
    for (PaletteEntry* x = p->entries; x; x = x->next) entries++;
    EXPECT_EQ(entries, 150);
}

// A host file of 282-byte object images without an image version: the
// first segment image shows the size, the section is read again, and the
// sheet holds each object once.
TEST_F(ExchangeReadTest, OldObjectImagesAreRecognisedAndReadOnce)
{
    sample_exchange::Options o = Sample(9000);
    o.oldImages = true;
    ASSERT_TRUE(WriteSample(o));
    ASSERT_EQ(ReadHostExchangeFile(path_.c_str()), 1);
    int sheetObjects = 0;
    const DesignObject* title = nullptr;
    for (DesignObject* x = Floor(kFirstFloorName)->firstObject; x; x = x->next) {
        if (x->identifier != kLayoutSheetIdentifier) continue;
        sheetObjects++;
        if (x->kind == kKindText) title = x;
    }
    EXPECT_EQ(sheetObjects, 2);
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ((const char*)title->kindData, kTitleText);
    ASSERT_NE(gLayoutBoxes, nullptr);
    EXPECT_EQ(gLayoutBoxes->next, nullptr);
}

// The header: its number names the messages; a folder that is no absolute,
// existing folder is not taken; the version comes from this file alone.
TEST_F(ExchangeReadTest, HeaderNamesTheMessagesAndTheHostFolder)
{
    struct Case {
        const char* name;
        int32_t number;
        std::string folder;
        bool taken;
    } cases[] = {
        { "the test's folder", -5, dir_.path(), true },
        { "a relative folder", 12, "host", false },
        { "a folder that is not there", 13, dir_.path() + "\\missing", false },
        { "no folder", 14, "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeSheet();
        free(gAppDirectory);
        gAppDirectory = _strdup("C:\\program");
        sample_exchange::Options o = Sample(9000);
        o.number = c.number;
        o.hostDirectory = c.folder;
        ASSERT_TRUE(WriteSample(o));
        ASSERT_EQ(ReadHostExchangeFile(path_.c_str()), 1);
        EXPECT_EQ(gExchangeNumber, c.number);
        char name[64];
        snprintf(name, sizeof name, "HUB REQUEST CLOSE #%ld", (long)c.number);
        EXPECT_EQ(gMsgHubRequestClose, RegisterWindowMessageA(name));
        snprintf(name, sizeof name, "PLUGIN NOTIFY OPEN #%ld", (long)c.number);
        EXPECT_EQ(gMsgPlugInNotifyOpen, RegisterWindowMessageA(name));
        std::string expected = c.taken ? c.folder : "C:\\program";
        EXPECT_EQ(std::string(gAppDirectory), expected);
        EXPECT_EQ(std::string(gPrivatePlanPicturePath),
                  expected + "\\Plugins\\Sheetwright\\Private\\TLH1.tph");
    }
    // A later file of four bytes does not inherit this file's version.
    ASSERT_TRUE(testing_support::WriteFileBytes(path_, { 1, 0, 0, 0 }));
    {
        testing_support::BoxAnswerer answerer(IDOK, "File Error - Unrecognized Format");
        EXPECT_EQ(ReadHostExchangeFile(path_.c_str()), 0);
        std::vector<std::string> texts = answerer.Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], "The Plug-In Exchange file has been damaged, or was created by a "
                            "more recent version of Talvo! Domicad.");
    }
    EXPECT_EQ(gDesignStream.readVersion, 0);
    EXPECT_EQ(gExchangeNumber, 14);
}

// ---- hostile records ---------------------------------------------------------

// Where `pattern` first lies in `bytes` at or after `from`; the size when
// nowhere.
size_t Find(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& pattern,
            size_t from = 0)
{
    auto at = std::search(bytes.begin() + (long)from, bytes.end(), pattern.begin(), pattern.end());
    return (size_t)(at - bytes.begin());
}

std::vector<uint8_t> Le16(int32_t v)
{
    return { (uint8_t)v, (uint8_t)((uint32_t)v >> 8) };
}

std::vector<uint8_t> Le32(int32_t v)
{
    std::vector<uint8_t> b;
    for (int i = 0; i < 4; i++) b.push_back((uint8_t)((uint32_t)v >> (8 * i)));
    return b;
}

std::vector<uint8_t> LeF(float f)
{
    int32_t bits;
    memcpy(&bits, &f, sizeof bits);
    return Le32(bits);
}

// The floats in the file's order.
std::vector<uint8_t> LeFloats(std::initializer_list<float> values)
{
    std::vector<uint8_t> b;
    for (float f : values) {
        std::vector<uint8_t> le = LeF(f);
        b.insert(b.end(), le.begin(), le.end());
    }
    return b;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

void Put32(std::vector<uint8_t>& bytes, size_t at, int32_t v)
{
    std::vector<uint8_t> le = Le32(v);
    std::copy(le.begin(), le.end(), bytes.begin() + (long)at);
}

int32_t Get32(const std::vector<uint8_t>& bytes, size_t at)
{
    return (int32_t)(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16
                     | (uint32_t)bytes[at + 3] << 24);
}

void Put16(std::vector<uint8_t>& bytes, size_t at, int32_t v)
{
    bytes[at] = (uint8_t)v;
    bytes[at + 1] = (uint8_t)((uint32_t)v >> 8);
}

void PutF(std::vector<uint8_t>& bytes, size_t at, float f)
{
    std::vector<uint8_t> le = LeF(f);
    std::copy(le.begin(), le.end(), bytes.begin() + (long)at);
}

// Just after the "First Floor" floor record of a sample: where the wall's
// tag 300 lies.
size_t AfterFirstFloorRecord(const std::vector<uint8_t>& bytes)
{
    std::string name = kFirstFloorName;
    std::vector<uint8_t> record = Join({ Le16(200), Le32((int32_t)name.size()),
                                         std::vector<uint8_t>(name.begin(), name.end()) });
    size_t at = Find(bytes, record);
    return at == bytes.size() ? at : at + record.size() + 2 + 4;
}

// Records a host file may hold that would mislead a trusting reader: each is
// read without touching what it must not, and the file is either read whole
// or turned away with the held design kept.
TEST_F(ExchangeReadTest, HostileRecordsAreReadSafely)
{
    const std::vector<uint8_t> sample = SampleHouse(Sample(9000));
    // Offsets in a version-9000 element header after its tag 300.
    const size_t kContoursAt = 38, kSegmentCountAt = 40;
    // And in an object image of the objects section.
    const size_t kImageContoursAt = 98, kImageSegmentCountAt = 100;
    const size_t wallAt = AfterFirstFloorRecord(sample);
    ASSERT_LT(wallAt, sample.size());
    ASSERT_EQ(sample[wallAt], 300 & 0xFF);
    // The door's record: its three host links follow the two segment
    // indices and five floats.
    const size_t doorLinks = Find(sample, Join({ Le32(0x0BADF00D), Le32(0x0BADF00D),
                                                  Le32(0x0BADF00D) }));
    ASSERT_LT(doorLinks, sample.size());
    const size_t doorStart = doorLinks - 28, doorEnd = doorLinks - 24;
    std::string hostData = "host data";
    const size_t textBoxBlock = Find(sample, std::vector<uint8_t>(hostData.begin(), hostData.end()))
        - 4;
    ASSERT_LT(textBoxBlock + 4, sample.size());
    std::vector<uint8_t> sheetLayer = Le16(603);
    const std::string first = kFirstFloorName;
    sheetLayer.insert(sheetLayer.end(), first.begin(), first.end());
    const size_t lineLayer = Find(sample, sheetLayer) + 2;
    ASSERT_LT(lineLayer, sample.size());
    // The window's record after the door's: its grille counts follow the
    // links, the flip, the swing and the swing bits.
    const size_t windowLinks = Find(sample, Join({ Le32(0x0BADF00D), Le32(0x0BADF00D),
                                                    Le32(0x0BADF00D) }), doorLinks + 12);
    ASSERT_LT(windowLinks, sample.size());
    const size_t windowColumns = windowLinks + 19, windowRows = windowLinks + 21;
    // The wall's second point, its out-tangent after it.
    const size_t wallCorner = Find(sample, LeFloats({ kHouseWidth, 0.0f, 0.0f }), wallAt);
    ASSERT_LT(wallCorner, sample.size());
    // The lot in the settings record and again in the page values, the
    // plan box, and the plan zoom two fields after the plan scale.
    const std::vector<uint8_t> lot =
        LeFloats({ kLotRect[0], kLotRect[1], kLotRect[2], kLotRect[3] });
    const size_t settingsLot = Find(sample, lot);
    const size_t pageLot = Find(sample, lot, settingsLot + 1);
    ASSERT_LT(pageLot, sample.size());
    const size_t planBox = Find(sample, LeFloats({ kPlanBoxRect[0], kPlanBoxRect[1],
                                                   kPlanBoxRect[2], kPlanBoxRect[3] }));
    ASSERT_LT(planBox, sample.size());
    const size_t planZoom = Find(sample, LeF(kPlanScaleRatio), settingsLot) + 6;
    ASSERT_EQ(Find(sample, LeF(1.0f), planZoom), planZoom);

    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> change;
        bool read;   // read whole; else turned away
        std::function<void()> expect;
    };
    auto wall = [this] { return ObjectAt(Floor(kFirstFloorName), kWallAt); };
    std::vector<Case> cases = {
        { "more contours than segments, segment count beyond them",
          [&](std::vector<uint8_t>& b) {
              Put16(b, wallAt + 2 + kContoursAt, kWallSpans + 1);
              Put32(b, wallAt + 2 + kSegmentCountAt, 99);
          },
          true,
          [&] {
              EXPECT_EQ(wall()->segmentCount, kWallSpans);
              EXPECT_EQ(wall()->contourCount, 1);
          } },
        // As design files keep it: the outline code leaves the points past
        // the last whole contour where they are.
        { "a contour count that does not divide the segments",
          [&](std::vector<uint8_t>& b) { Put16(b, wallAt + 2 + kContoursAt, 3); }, true,
          [&] { EXPECT_EQ(wall()->contourCount, 3); } },
        // Every count divides no segments: groups, and a sheet line whose
        // segment images are taken out, claim the most contours a count
        // holds and keep one.
        { "elements without segments that claim 25,600 contours",
          [&](std::vector<uint8_t>& b) {
              const std::vector<uint8_t> group = Join({ Le16(300), Le32(0), Le16(1000) });
              for (size_t at = Find(b, group); at < b.size(); at = Find(b, group, at + 1))
                  Put16(b, at + 2 + kContoursAt, 25600);
              const size_t image = lineLayer + kExchangeLayerNameBytes;
              const int32_t points = Get32(b, image + kImageSegmentCountAt);
              ASSERT_GT(points, 0);
              Put16(b, image + kImageContoursAt, 25600);
              Put32(b, image + kImageSegmentCountAt, 0);
              const size_t segments = image + kExchangeObjectImageBytes;
              b.erase(b.begin() + (long)segments,
                      b.begin() + (long)(segments + (size_t)points * kExchangeSegmentImageBytes));
          },
          true,
          [&] {
              int empty = 0;
              for (DesignObject* o = Floor(kFirstFloorName)->firstObject; o; o = o->next) {
                  if (o->segmentCount != 0) continue;
                  empty++;
                  EXPECT_EQ(o->contourCount, 1) << o->kind;
              }
              // The two groups and the sheet line.
              EXPECT_GE(empty, 3);
          } },
        { "no contours",
          [&](std::vector<uint8_t>& b) { Put16(b, wallAt + 2 + kContoursAt, 0); }, true,
          [&] { EXPECT_EQ(wall()->contourCount, 1); } },
        { "two contours of two spans each",
          [&](std::vector<uint8_t>& b) { Put16(b, wallAt + 2 + kContoursAt, 2); }, true,
          [&] { EXPECT_EQ(wall()->contourCount, 2); } },
        { "door anchored on spans the wall does not have",
          [&](std::vector<uint8_t>& b) {
              Put32(b, doorStart, 99);
              Put32(b, doorEnd, -3);
          },
          true,
          [&] {
              DesignObject* door = wall()->firstChild;
              ASSERT_NE(door, nullptr);
              EXPECT_EQ(((DoorWindowType*)door->kindData)->startSegment, nullptr);
              EXPECT_EQ(((DoorWindowType*)door->kindData)->endSegment, nullptr);
              // The window after it is anchored as the file says.
              ASSERT_NE(door->next, nullptr);
              EXPECT_EQ(((DoorWindowType*)door->next->kindData)->startSegment,
                        wall()->firstSegment->next);
          } },
        { "group and cabinet group opened and closed before any element",
          [&](std::vector<uint8_t>& b) {
              std::vector<uint8_t> cabinet = Join({ Le16(306), Le32(158) });
              cabinet.insert(cabinet.end(), 158, 0x11);
              std::vector<uint8_t> stray = Join({ Le16(302), cabinet, Le16(307), Le16(303) });
              b.insert(b.begin() + (long)wallAt, stray.begin(), stray.end());
          },
          true,
          [&] {
              ASSERT_NE(wall(), nullptr);
              EXPECT_EQ(wall()->kind, kKindWall);
              EXPECT_EQ(wall()->owner, nullptr);
              EXPECT_EQ(wall()->subkind, kSubkindExteriorWall);
              EXPECT_EQ(ObjectAt(Floor(kFirstFloorName), kSlabAt)->owner, nullptr);
          } },
        // A grille makes a bar a piece: the window dialog's most bars are
        // read, a grille beyond them (a model of bars without end) is damage.
        { "a window grille of the most bars each way",
          [&](std::vector<uint8_t>& b) {
              Put16(b, windowColumns, kMostGrilleBars);
              Put16(b, windowRows, kMostGrilleBars);
          },
          true,
          [&] {
              DesignObject* window = wall()->firstChild->next;
              ASSERT_NE(window, nullptr);
              int pieces = 0;
              for (DesignObject* p = ((DoorWindowType*)window->kindData)->model; p; p = p->next)
                  pieces++;
              EXPECT_EQ(pieces, 1 + 2 * kMostGrilleBars);   // the opening group and the bars
          } },
        { "a window grille of one bar more across",
          [&](std::vector<uint8_t>& b) { Put16(b, windowColumns, kMostGrilleBars + 1); }, false,
          [] {} },
        { "a window grille of 20,480 bars down",
          [&](std::vector<uint8_t>& b) { Put16(b, windowRows, 20480); }, false, [] {} },
        { "a window grille of a negative count",
          [&](std::vector<uint8_t>& b) { Put16(b, windowColumns, -1); }, false, [] {} },
        // Coordinates: the design's space ends at 32000 page units.
        { "a wall point at the edge of the design's space",
          [&](std::vector<uint8_t>& b) { PutF(b, wallCorner, 32000.0f); }, true,
          [&] { EXPECT_EQ(wall()->firstSegment->next->point[0], 32000.0f); } },
        { "a wall point beyond the design's space",
          [&](std::vector<uint8_t>& b) { PutF(b, wallCorner, 32001.0f); }, false, [] {} },
        { "a wall point that is no number",
          [&](std::vector<uint8_t>& b) { PutF(b, wallCorner + 8, std::nanf("")); }, false,
          [] {} },
        { "a curve's tangent far beyond the design's space",
          [&](std::vector<uint8_t>& b) { PutF(b, wallCorner + 12, -6.6e22f); }, false, [] {} },
        { "a lot beyond the design's space",
          [&](std::vector<uint8_t>& b) { PutF(b, settingsLot + 4, -40000.0f); }, false, [] {} },
        { "page values with a lot beyond the design's space",
          [&](std::vector<uint8_t>& b) { PutF(b, pageLot + 8, 1.0e30f); }, false, [] {} },
        { "a plan box beyond the design's space",
          [&](std::vector<uint8_t>& b) { PutF(b, planBox + 12, 50000.0f); }, false, [] {} },
        { "a plan zoom that is no number",
          [&](std::vector<uint8_t>& b) { PutF(b, planZoom, std::nanf("")); }, false, [] {} },
        { "a text box block of negative length",
          [&](std::vector<uint8_t>& b) { Put32(b, textBoxBlock, -1); }, false, [] {} },
        { "a text box block longer than the file",
          [&](std::vector<uint8_t>& b) { Put32(b, textBoxBlock, 0x7FFFFFFF); }, false, [] {} },
        { "a sheet object on a layer the design does not have",
          [&](std::vector<uint8_t>& b) {
              const char other[] = "Nowhere";
              std::fill(b.begin() + (long)lineLayer, b.begin() + (long)lineLayer + 256, 0);
              std::copy(other, other + sizeof other, b.begin() + (long)lineLayer);
          },
          true,
          [&] {
              // The title after it is read in step; the line is gone.
              int sheet = 0;
              for (DesignObject* o = Floor(kFirstFloorName)->firstObject; o; o = o->next) {
                  if (o->identifier != kLayoutSheetIdentifier) continue;
                  sheet++;
                  EXPECT_EQ(o->kind, kKindText);
                  EXPECT_STREQ((const char*)o->kindData, kTitleText);
              }
              EXPECT_EQ(sheet, 1);
              EXPECT_NE(gLayoutBoxes, nullptr);
          } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeSheet();
        ASSERT_TRUE(WriteSample(Sample(9000)));
        ASSERT_EQ(ReadHostExchangeFile(path_.c_str()), 1);
        const DesignSettings* held = design_->settings;
        FloorLayer* firstHeld = design_->firstLayer;
        std::vector<uint8_t> bytes = sample;
        c.change(bytes);
        ASSERT_TRUE(testing_support::WriteFileBytes(path_, bytes));
        testing_support::MessageBoxCatcher boxes;
        int result = ReadHostExchangeFile(path_.c_str());
        if (c.read) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(boxes.Count(), 0);
            c.expect();
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(boxes.Count(), 1);
            EXPECT_EQ(design_->settings, held);
            EXPECT_EQ(design_->firstLayer, firstHeld);
        }
    }
}

// A palette of more groups and entries than a palette holds: the extra ones
// are read and dropped, and what follows is read in step.
TEST_F(ExchangeReadTest, PaletteBeyondItsGroupsAndEntriesStaysInStep)
{
    sample_exchange::Options o = Sample(10000);
    o.paletteGroups = kPaletteGroups + 2;
    o.paletteEntries = 152;
    ASSERT_TRUE(WriteSample(o));
    ASSERT_EQ(ReadHostExchangeFile(path_.c_str()), 1);
    MaterialPalette* p = design_->palette;
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->groupNames[0], "W");
    EXPECT_STREQ(p->groupNames[kPaletteGroups - 1], "Extra 15");
    int entries = 0;
    PaletteEntry* last = nullptr;
    for (PaletteEntry* e = p->entries; e; e = e->next) {
        entries++;
        last = e;
    }
    EXPECT_EQ(entries, 150);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->textureNumber, 1234 + 148);
    // The floors after the palettes were read from where they begin.
    EXPECT_EQ(CountLayers(design_), 3);
    EXPECT_EQ(ObjectAt(Floor(kFirstFloorName), kWallAt)->kind, kKindWall);
}

// Before version 8000 a material is a plain int32. The custom texture
// marker there names no texture, and neither does a custom texture code
// this run never gave out: both are read as no material, as the design
// files' readers read them, so that the design saves into a file that
// reads back as the same design (each was held, and came back from the
// saved file as no material).
TEST_F(ExchangeReadTest, OldPlainMaterialsSaveIntoAFileThatReadsBack)
{
    sample_exchange::Options o = Sample(7500);
    o.landscape = true;
    const std::vector<uint8_t> sample = SampleHouse(o);
    struct Case {
        const char* name;
        int32_t material;
    } cases[] = {
        { "the custom texture marker", -1 },
        { "a custom texture code never given out", gNextCustomTextureId + 5000 },
    };
    // The pathway's sides: the only 1103 of the file, both sides of each
    // of its segments.
    const std::vector<uint8_t> pathway = Le32(1103);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeSheet();
        std::vector<uint8_t> bytes = sample;
        int replaced = 0;
        for (size_t at = Find(bytes, pathway); at < bytes.size(); at = Find(bytes, pathway, at + 4)) {
            const std::vector<uint8_t> code = Le32(c.material);
            std::copy(code.begin(), code.end(), bytes.begin() + (long)at);
            replaced++;
        }
        ASSERT_EQ(replaced, 6);
        ASSERT_TRUE(testing_support::WriteFileBytes(path_, bytes));
        testing_support::MessageBoxCatcher boxes;
        ASSERT_EQ(ReadHostExchangeFile(path_.c_str()), 1);
        // The pathway's sides, read from the exchange file and then from
        // the design file saved from it.
        const auto expectNoMaterial = [&] {
            int sides = 0;
            for (FloorLayer* f = design_->firstLayer; f; f = f->next)
                for (DesignObject* e = f->firstObject; e; e = e->next) {
                    if (e->kind != kKindPathway) continue;
                    for (ObjectSegment* s = e->firstSegment; s; s = s->next) {
                        EXPECT_EQ(s->materialA, 0);
                        EXPECT_EQ(s->materialB, 0);
                        sides += 2;
                    }
                }
            EXPECT_EQ(sides, replaced);
        };
        expectNoMaterial();
        const std::string saved = dir_.file("saved.bin");
        ASSERT_EQ(SavePrintFile(saved.c_str()), 1);
        ASSERT_EQ(LoadLayoutFile(saved.c_str()), 1);
        expectNoMaterial();
        EXPECT_EQ(boxes.Count(), 0);
    }
}

// A file that is not what it claims leaves the design as it was, tells the
// user, and gives the heap back.
TEST_F(ExchangeReadTest, DamagedFileKeepsTheHeldDesign)
{
    ASSERT_TRUE(WriteSample(Sample(9000)));
    ASSERT_EQ(ReadHostExchangeFile(path_.c_str()), 1);
    const DesignSettings* held = design_->settings;
    FloorLayer* firstHeld = design_->firstLayer;
    LayoutBox* boxHeld = gLayoutBoxes;
    std::vector<uint8_t> good = testing_support::ReadFileBytes(path_);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> cut(good.begin(), good.begin() + (long)good.size() * 2 / 3);
    std::vector<uint8_t> noEnd(good.begin(), good.end() - 2);
    std::vector<uint8_t> unknown = good;
    unknown[4] = 0x99;   // version 0x2399
    // The run command's sample with 64 random bytes written into it: into
    // the floor slab's points (a curve's tangent of -6.6e22), and into a
    // staircase's (its head at x -517,814); each drew the house small and
    // beside the plan box that should show it.
    std::vector<Case> cases = {
        { "cut in the floors", cut }, { "no end tag", noEnd }, { "unknown version", unknown },
        { "random bytes in the floor slab",
          testing_support::ReadFixtureFile("sample-damaged-at-5000.TXF") },
        { "random bytes in a staircase",
          testing_support::ReadFixtureFile("sample-damaged-at-14798.TXF") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        ASSERT_TRUE(testing_support::WriteFileBytes(path_, c.bytes));
        testing_support::MessageBoxCatcher boxes;
        testing_support::HeapUse before = testing_support::MeasureHeap();
        EXPECT_EQ(ReadHostExchangeFile(path_.c_str()), 0);
        EXPECT_EQ(testing_support::MeasureHeap(), before);
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_EQ(design_->settings, held);
        EXPECT_EQ(design_->firstLayer, firstHeld);
        EXPECT_EQ(gLayoutBoxes, boxHeld);
        EXPECT_EQ(gExchangeVersion, 9000);
    }
    // The user is told the file is damaged.
    {
        testing_support::BoxAnswerer answerer(IDOK, "File Error - Unrecognized Format");
        EXPECT_EQ(ReadHostExchangeFile(path_.c_str()), 0);
        EXPECT_EQ(answerer.Texts().size(), 1u);
    }
    // A missing file gives an empty sheet, and the user is told so.
    testing_support::BoxAnswerer answerer(IDOK, gCaption);
    EXPECT_EQ(ReadHostExchangeFile(dir_.file("none.TXF").c_str()), 0);
    EXPECT_EQ(answerer.Texts(), std::vector<std::string>{
        "The Plug-In Exchange file could not be opened, so an empty layout sheet is shown." });
    EXPECT_EQ(design_->settings, held);
}

// The run command's sample (every option of its writer) is read whole, and
// the sheet the program writes back from it reads back: the checks of
// values no design holds turn none of them away. A 3D view box whose
// camera stands beyond the design's space is damage.
TEST_F(ExchangeReadTest, TheRunCommandsSampleAndItsWriteBackAreRead)
{
    sample_exchange::Options o = Sample(9000);
    o.spaceviewBox = o.stairs = o.sheetElements = o.deck = o.landscape = true;
    const std::vector<uint8_t> sample = SampleHouse(o);
    ASSERT_TRUE(testing_support::WriteFileBytes(path_, sample));
    {
        testing_support::MessageBoxCatcher boxes;
        ASSERT_EQ(ReadHostExchangeFile(path_.c_str()), 1);
        EXPECT_EQ(boxes.Count(), 0);
    }
    const std::string back = dir_.file("Back.TXF");
    ASSERT_EQ(WriteHostExchangeFile(back.c_str()), 1);
    const std::vector<uint8_t> written = testing_support::ReadFileBytes(back);
    ASSERT_GT(written.size(), 12u);
    // Its objects section, after the header and the end of the floors.
    ASSERT_TRUE(testing_support::WriteFileBytes(
        path_, std::vector<uint8_t>(written.begin() + 12, written.end())));
    while (gLayoutBoxes) {
        LayoutBox* next = gLayoutBoxes->next;
        free(gLayoutBoxes);
        gLayoutBoxes = next;
    }
    ASSERT_TRUE(OpenExchangeForReading(path_.c_str()));
    EXPECT_EQ(ReadHostObjects(), 1);
    CloseExchangeReading();
    int boxes = 0;
    for (LayoutBox* b = gLayoutBoxes; b; b = b->next) boxes++;
    EXPECT_EQ(boxes, 2);

    // The 3D view box's camera (after its heading; the settings record holds
    // the same view before it) moved beyond the space.
    const std::vector<uint8_t> view =
        LeFloats({ kSpaceviewHeading, kSpaceviewEye[0], kSpaceviewEye[1] });
    size_t camera = sample.size();
    for (size_t at = Find(sample, view); at < sample.size(); at = Find(sample, view, at + 1))
        camera = at + 4;
    ASSERT_LT(camera, sample.size());
    std::vector<uint8_t> moved = sample;
    PutF(moved, camera, 40000.0f);
    ASSERT_TRUE(testing_support::WriteFileBytes(path_, moved));
    const DesignSettings* held = design_->settings;
    testing_support::MessageBoxCatcher caught;
    EXPECT_EQ(ReadHostExchangeFile(path_.c_str()), 0);
    EXPECT_EQ(caught.Count(), 1);
    EXPECT_EQ(design_->settings, held);
}

}  // namespace
