// Snapview images from the frame's Insert Snapview Image command and the
// image's "Set Snapview Image..." menu item: the open dialog answered with
// a picture, the new image's line, height and texture id, its one 3D panel
// (billboard) renewed after every change.
#include "dialogs/dialog_fixture.h"

#include "elements/elements.h"
#include "ui/commands.h"
#include "panes/panes.h"
#include "support/linux_tools.h"

#include <string>
#include <vector>

namespace {

using namespace dialog_testing;

const char kOpen[] = "Open Layout Image File";
const char kProperties[] = "Snapview Properties";
const int kFileNameField = 1148;   // the open dialog's file name

class SnapviewImageTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        if (HasFatalFailure()) return;
        settings_->unitSystem = 3;
        settings_->planScaleRatio = 36.0f;   // an inch is two page units
        settings_->workingPlans = 0x24;
        picture_ = dir_.file("porch.bmp");
        // The picture is made by ImageMagick, as a user's photograph would
        // come from another program: red on the left, blue on the right.
        ASSERT_EQ(0, testing_support::RunLinuxProgram(
                         { "convert", "-size", "8x16", "xc:#DC1E1E", "xc:#1E1EDC", "+append",
                           "-type", "TrueColor", "BMP3:" + testing_support::LinuxPath(picture_) })
                         .exitCode);
    }

    // The command as the Edit menu's item sends it; the open dialog gets
    // `file` (Cancel when empty) and the properties dialog, when it comes,
    // its answer.
    bool Insert(const std::string& file, bool propertiesOk, bool* propertiesCame)
    {
        DialogDriver open(kOpen);
        if (file.empty()) open.Cancel();
        else open.SetText(kFileNameField, file.c_str()).Ok();
        DialogDriver properties(kProperties);
        properties.Look();
        if (propertiesOk) properties.Ok();
        else properties.Cancel();
        open.Start();
        properties.Start();
        Send(kCmdInsertSnapviewImage);
        const bool opened = open.Finish();
        if (!opened) ADD_FAILURE() << open.failure();
        // The command has returned: a properties dialog came during it or
        // never will.
        *propertiesCame = properties.Finish(500);
        if (*propertiesCame) seen_ = properties.Seen();
        return opened;
    }

    std::vector<DesignObject*> Images() const
    {
        std::vector<DesignObject*> images;
        for (DesignObject* o = design_->workingFloor->firstObject; o; o = o->next)
            if (o->kind == kKindPhotoImage) images.push_back(o);
        return images;
    }

    static DesignObject* Billboards(DesignObject* image)
    {
        return (DesignObject*)image->kindData;
    }

    static int Count(DesignObject* list)
    {
        int n = 0;
        for (; list; list = list->next) n++;
        return n;
    }

    // The billboard stands on the image's line, as high as the image, and
    // carries the image's texture on both sides.
    static void ExpectBillboardOf(DesignObject* image)
    {
        DesignObject* billboard = Billboards(image);
        ASSERT_NE(nullptr, billboard);
        EXPECT_EQ(nullptr, billboard->next);
        EXPECT_EQ(kKindPhotoBillboard, billboard->kind);
        EXPECT_EQ(0, billboard->closed);
        EXPECT_EQ(2, billboard->contourCount);
        const ObjectSegment* p = image->firstSegment;
        const ObjectSegment* q = p->next;
        std::vector<std::vector<float>> expected = {
            { p->point[0], p->point[1], p->point[2] },
            { q->point[0], q->point[1], q->point[2] },
            { p->point[0], p->point[1] - image->rotation, p->point[2] },
            { q->point[0], q->point[1] - image->rotation, q->point[2] },
        };
        std::vector<std::vector<float>> points;
        for (ObjectSegment* s = billboard->firstSegment; s; s = s->next) {
            points.push_back({ s->point[0], s->point[1], s->point[2] });
            EXPECT_EQ(p->materialA, s->materialA);
            EXPECT_EQ(p->materialB, s->materialB);
        }
        EXPECT_EQ(expected, points);
    }

    std::vector<DesignObject*> FloorObjects() const
    {
        std::vector<DesignObject*> objects;
        for (DesignObject* o = design_->workingFloor->firstObject; o; o = o->next)
            objects.push_back(o);
        return objects;
    }

    testing_support::TempDir dir_;
    std::string picture_;
    DialogLook seen_;
};

TEST_F(SnapviewImageTest, InsertMakesAWideImageUnderThePlanCornerWithItsPictureAndTexture)
{
    // The plan shows the sheet from (500, 300) on; the snap grid of 48 takes
    // the corner to (480, 288).
    SetPlanOrigin(500, 300);
    settings_->snapToGrid = 1;
    settings_->snapSpacingX = 48.0f;
    settings_->snapSpacingZ = 48.0f;
    const int32_t texture = gNextCustomTextureId;
    bool propertiesCame = false;
    ASSERT_TRUE(Insert(picture_, true, &propertiesCame));
    ASSERT_TRUE(propertiesCame) << "no Snapview Properties after the picture was chosen";
    // 1440 page units at two a inch: 60 feet wide, 30 feet high.
    EXPECT_EQ("60'-0\"", seen_.Text(IDC_SNAPVIEW_WIDTH));
    EXPECT_EQ("30'-0\"", seen_.Text(IDC_SNAPVIEW_HEIGHT));

    const std::vector<DesignObject*> images = Images();
    ASSERT_EQ(1u, images.size());
    DesignObject* image = images[0];
    ASSERT_EQ(2, image->segmentCount);
    const float* p = image->firstSegment->point;
    const float* q = image->firstSegment->next->point;
    EXPECT_FLOAT_EQ(480.0f - 720.0f, p[0]);
    EXPECT_FLOAT_EQ(480.0f + 720.0f, q[0]);
    EXPECT_FLOAT_EQ(288.0f, p[2]);
    EXPECT_FLOAT_EQ(288.0f, q[2]);
    EXPECT_FLOAT_EQ(720.0f, image->rotation);
    EXPECT_EQ(0x24, image->planMask);
    ASSERT_NE(nullptr, image->image);
    EXPECT_EQ(picture_, (const char*)image->image);
    // The image took the counter's texture id; the next texture gets the
    // one after.
    EXPECT_EQ(texture, image->material2);
    EXPECT_EQ(texture, image->material3);
    EXPECT_EQ(texture, image->material4);
    for (ObjectSegment* s = image->firstSegment; s; s = s->next) {
        EXPECT_EQ(texture, s->materialA);
        EXPECT_EQ(texture, s->materialB);
    }
    EXPECT_EQ(texture + 1, gNextCustomTextureId);
    ExpectBillboardOf(image);
    // The billboard lives only in the image's list, not on the floor.
    for (DesignObject* o : FloorObjects()) EXPECT_NE(kKindPhotoBillboard, o->kind);
    EXPECT_EQ("Snapview Image", LastUndoLabel());
}

TEST_F(SnapviewImageTest, CancellingThePictureMakesNothingAndAskedPropertiesFollowAPicture)
{
    const int32_t texture = gNextCustomTextureId;
    bool propertiesCame = true;
    ASSERT_TRUE(Insert("", true, &propertiesCame));
    EXPECT_FALSE(propertiesCame);
    EXPECT_TRUE(Images().empty());
    EXPECT_EQ(texture, gNextCustomTextureId);

    // A cancelled properties dialog keeps the image as it was made.
    ASSERT_TRUE(Insert(picture_, false, &propertiesCame));
    EXPECT_TRUE(propertiesCame);
    ASSERT_EQ(1u, Images().size());
    DesignObject* image = Images()[0];
    EXPECT_FLOAT_EQ(720.0f, image->rotation);
    ExpectBillboardOf(image);

    // "Set Snapview Image...": a new picture takes a new texture id and
    // opens the properties; cancelled, nothing changes and nothing opens.
    const std::string other = dir_.file("garden.bmp");
    ASSERT_TRUE(CopyFileA(picture_.c_str(), other.c_str(), FALSE));
    const int32_t first = image->material2;
    HitRecord hit = {};
    hit.hit = 1;
    hit.object = image;
    DialogDriver none(kOpen);
    none.Cancel();
    DialogDriver noProperties(kProperties);
    noProperties.Cancel();
    none.Start();
    noProperties.Start();
    RunObjectMenuCommand(image, &hit, settings_, 10001);
    ASSERT_TRUE(none.Finish()) << none.failure();
    EXPECT_FALSE(noProperties.Finish(500));
    EXPECT_EQ(first, image->material2);
    EXPECT_EQ(picture_, (const char*)image->image);

    DialogDriver open(kOpen);
    open.SetText(kFileNameField, other.c_str()).Ok();
    DialogDriver properties(kProperties);
    properties.Click(IDC_SNAPVIEW_FLIP).Ok();
    const uint8_t face = image->faceFlag;
    open.Start();
    properties.Start();
    RunObjectMenuCommand(image, &hit, settings_, 10001);
    ASSERT_TRUE(open.Finish()) << open.failure();
    ASSERT_TRUE(properties.Finish()) << properties.failure();
    EXPECT_EQ(other, (const char*)image->image);
    EXPECT_NE(first, image->material2);
    EXPECT_EQ(gNextCustomTextureId - 1, image->material2);
    EXPECT_EQ(image->material2, image->firstSegment->materialA);
    EXPECT_NE(face, image->faceFlag);
    ExpectBillboardOf(image);
    EXPECT_EQ(image->material2, Billboards(image)->firstSegment->materialA);
    EXPECT_EQ("Snapview Image", LastUndoLabel());
}

TEST_F(SnapviewImageTest, RebuildsKeepOneBillboardThatFollowsMovesAndSkipHiddenFloors)
{
    bool propertiesCame = false;
    ASSERT_TRUE(Insert(picture_, true, &propertiesCame));
    ASSERT_EQ(1u, Images().size());
    DesignObject* image = Images()[0];
    RebuildSnapviewImage3D(image);
    RebuildSnapviewImage3D(image);
    EXPECT_EQ(1, Count(Billboards(image)));

    // Moved by the Move dialog: the billboard stands at the new points.
    for (ObjectSegment* s = image->firstSegment; s; s = s->next) s->selected = 1;
    const float x = image->firstSegment->point[0];
    DialogDriver move("Move");
    move.SetText(IDC_MOVE_FIRST, "10").SetText(IDC_MOVE_SECOND, "0").Ok();
    ASSERT_TRUE(move.Run([&] { Send(kCmdMoveDialog); })) << move.failure();
    EXPECT_FLOAT_EQ(x + 20.0f, image->firstSegment->point[0]);
    EXPECT_EQ(1, Count(Billboards(image)));
    ExpectBillboardOf(image);

    // A floor that is not shown keeps its images' billboards; a shown one
    // gets new ones.
    DesignObject* before = Billboards(image);
    design_->workingFloor->shown = 0;
    RebuildAllSnapviewImages(design_->firstLayer);
    EXPECT_EQ(before, Billboards(image));
    design_->workingFloor->shown = 1;
    image->rotation = 100.0f;
    RebuildAllSnapviewImages(design_->firstLayer);
    EXPECT_EQ(1, Count(Billboards(image)));
    ExpectBillboardOf(image);

    // An image of fewer than two points has none.
    DesignObject* point = NewSheetObject(kKindPhotoImage, 0);
    ASSERT_NE(nullptr, point);
    AddPoint(point, 10.0f, 10.0f);
    AddObjectToLayer(point, design_->workingFloor);
    RebuildSnapviewImage3D(point);
    EXPECT_EQ(nullptr, Billboards(point));
}

}  // namespace
