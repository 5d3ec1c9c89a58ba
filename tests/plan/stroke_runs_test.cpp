// A batched redraw (strokes joined into polylines, pens kept for the whole
// redraw): the pixels of a design with every kind of mark are those the
// separate lines and per-object pens draw, and a run is only taken where a
// polyline cannot differ from its lines.
#include "plan/plan_fixture.h"

#include "support/sample_design.h"
#include "support/testing.h"

#include <string>
#include <vector>

using namespace plan_testing;

namespace {

class StrokeRunsTest : public LabelFixture {
protected:
    void SetUp() override
    {
        LabelFixture::SetUp();
        first_ = AddFloor(kFirstFloorName);
        second_ = AddFloor(kSecondFloorName);
        design_->workingFloor = first_;
        settings_->curveSteps = 10;
    }
    void TearDown() override
    {
        gBatchPlanDrawing = 1;
        LabelFixture::TearDown();
    }

    // A design object shown on the sheet.
    static void OnSheet(DesignObject* o)
    {
        if (!o) return;
        o->identifier = kLayoutSheetIdentifier;
        o->planMask |= kPlanLayoutSheet;
    }

    // Every kind of mark the plan draws: straight and curved outlines open
    // and closed, contours with curved connectors, dashed, dotted and wide
    // pens, a fence's thick posts, stair arrows, a skipped edge, an edge
    // off the device range, walls with a door and a window, a text, a
    // dimension, a CAD line, and an inactive floor.
    void BuildEveryMark()
    {
        SheetObject(kKindClosedPolygon, 1, first_, { { 10, 10 }, { 60, 12 }, { 55, 50 }, { 12, 45 } });
        SheetObject(kKindOpenPolyline, 0, first_, { { 70, 10 }, { 120, 30 }, { 80, 60 } });
        DesignObject* curved =
            SheetObject(kKindOpenPolyline, 0, first_, { { 130, 10 }, { 190, 20 }, { 150, 70 } });
        for (ObjectSegment* s = curved->firstSegment; s; s = s->next) {
            s->outTangent[0] = 30.0f;
            s->outTangent[2] = 25.0f;
            s->inTangent[0] = -20.0f;
            s->inTangent[2] = 35.0f;
        }
        DesignObject* mixed = SheetObject(kKindClosedPolygon, 1, first_,
                                          { { 200, 10 }, { 260, 10 }, { 260, 60 }, { 200, 60 } });
        mixed->firstSegment->next->outTangent[2] = 40.0f;
        mixed->firstSegment->next->next->inTangent[0] = -15.0f;
        DesignObject* contours = SheetObject(
            kKindClosedPolygon, 1, first_,
            { { 10, 80 }, { 70, 80 }, { 70, 130 }, { 20, 90 }, { 60, 90 }, { 60, 120 } });
        contours->contourCount = 2;
        for (ObjectSegment* s = contours->firstSegment; s; s = s->next) s->extra[0] = 12.0f;
        SheetObject(kKindPropertyLine, 0, first_, { { 80, 80 }, { 140, 85 }, { 140, 130 } });
        SheetObject(kKindEdging, 0, first_, { { 150, 80 }, { 200, 130 }, { 250, 80 } });
        SheetObject(kKindPhotoImage, 1, first_, { { 260, 80 }, { 300, 80 }, { 300, 120 } });
        DesignObject* fence =
            SheetObject(kKindFence, 0, first_, { { 10, 150 }, { 60, 150 }, { 90, 180 } });
        fence->firstSegment->kind = kSegmentKind6;
        DesignObject* stair = SheetObject(kKindOpenPolyline, 0, first_,
                                          { { 100, 150 }, { 150, 150 }, { 150, 190 } });
        stair->subkind = 800;
        DesignObject* curvedStair =
            SheetObject(kKindOpenPolyline, 0, first_, { { 170, 150 }, { 230, 190 } });
        curvedStair->subkind = 801;
        curvedStair->firstSegment->outTangent[0] = 40.0f;
        curvedStair->firstSegment->next->inTangent[2] = 30.0f;
        SheetObject(kKindInternal113, 1, first_,
                    { { 240, 150 }, { 290, 150 }, { 290, 190 }, { 240, 190 } });
        // The middle edges reach past the device range and are dropped,
        // so the outline is drawn in two pieces.
        SheetObject(kKindOpenPolyline, 0, first_,
                    { { 10, 210 }, { 50, 215 }, { 40000, 215 }, { 90, 230 }, { 120, 205 } });
        SheetObject(kKindOpenPolyline, 0, second_, { { 130, 210 }, { 200, 230 }, { 260, 205 } });

        using namespace testing_support;
        OnSheet(AddSampleWall(first_, 20, 260, 120, kKindDoor));
        OnSheet(AddSampleWall(first_, 160, 260, 120, kKindWindow));
        for (DesignObject* o = first_->firstObject; o; o = o->next)
            for (DesignObject* c = o->firstChild; c; c = c->next) OnSheet(c);
        OnSheet(AddSampleText(first_, 20, 300, "Kitchen"));
        OnSheet(AddSampleDimension(first_, 150, 290, 100));
        OnSheet(AddSampleLine(first_, 20, 330, 250));
    }

    // The redraw's pixels on a canvas filled with `background`, batched
    // (strokes joined, pens kept) or every line and pen on its own. The
    // pen the canvas held before is held again afterwards.
    std::vector<uint32_t> Draw(bool batched, DrawMode mode, COLORREF background)
    {
        DibCanvas canvas(kWidth, kHeight);
        EXPECT_TRUE(canvas.ok());
        canvas.Clear(background);
        HPEN own = CreatePen(PS_SOLID, 1, RGB(0, 200, 0));
        HBRUSH ownBrush = CreateSolidBrush(RGB(0, 0, 200));
        HGDIOBJ old = SelectObject(canvas.dc(), own);
        HGDIOBJ oldBrush = SelectObject(canvas.dc(), ownBrush);
        gBatchPlanDrawing = batched ? 1 : 0;
        DrawAllFloors(canvas.dc(), design_->firstLayer, nullptr, mode, nullptr);
        EXPECT_FALSE(HasRedrawPens());
        EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), (HGDIOBJ)own);
        EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_BRUSH), (HGDIOBJ)ownBrush);
        SelectObject(canvas.dc(), old);
        SelectObject(canvas.dc(), oldBrush);
        DeleteObject(own);
        DeleteObject(ownBrush);
        return canvas.Pixels();
    }

    static int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); i++)
            if (a[i] != b[i]) n++;
        return n + (int)(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
    }

    static int Marked(const std::vector<uint32_t>& pixels, COLORREF background)
    {
        const uint32_t v = (GetRValue(background) << 16) | (GetGValue(background) << 8)
                           | GetBValue(background);
        int n = 0;
        for (uint32_t p : pixels)
            if ((p & 0xFFFFFF) != v) n++;
        return n;
    }

    static const int kWidth = 320;
    static const int kHeight = 350;
    FloorLayer* first_ = nullptr;
    FloorLayer* second_ = nullptr;
};

TEST_F(StrokeRunsTest, EveryKindOfMarkLandsOnTheSamePixelsAsSeparateLinesWouldDraw)
{
    ASSERT_NO_FATAL_FAILURE(BuildEveryMark());
    const COLORREF white = RGB(255, 255, 255);
    struct Case {
        const char* name;
        DrawMode mode;
        COLORREF background;
        uint8_t fast;
    } cases[] = {
        { "plain", kDrawAll, white, 0 },
        { "highlight", kDrawAll | kDrawHighlight, white, 0 },
        { "inverting", kDrawAll | kDrawXor, RGB(40, 90, 200), 0 },
        { "quick", kDrawAll, white, 1 },
    };
    for (const Case& c : cases) {
        gFastRedraw = c.fast;
        std::vector<uint32_t> batched = Draw(true, c.mode, c.background);
        std::vector<uint32_t> separate = Draw(false, c.mode, c.background);
        EXPECT_EQ(Differing(batched, separate), 0) << c.name;
        // The picture holds the design, not a blank canvas.
        EXPECT_GT(Marked(separate, c.background), 3000) << c.name;
    }
    gFastRedraw = 0;

    // The plain picture's marks where they were put: a closed outline's
    // corner and closing edge, the far piece of the broken outline, the
    // inactive floor's line.
    DibCanvas canvas(kWidth, kHeight);
    ASSERT_TRUE(canvas.ok());
    DrawAllFloors(canvas.dc(), design_->firstLayer, nullptr, kDrawAll, nullptr);
    EXPECT_EQ(canvas.At(10, 10), Foreground());
    EXPECT_EQ(canvas.At(12, 45), Foreground());
    EXPECT_EQ(canvas.At(11, 28), Foreground());
    EXPECT_EQ(canvas.At(120, 205), RGB(255, 255, 255));  // a line's last point is left out
    EXPECT_EQ(canvas.At(90, 230), Foreground());
    EXPECT_EQ(canvas.At(130, 210), Inactive());
}

TEST_F(StrokeRunsTest, SolidBrushesAreKeptPerColourForTheRedrawsContextAndDeletedAtItsEnd)
{
    DibCanvas canvas(40, 40), other(40, 40);
    const HGDIOBJ own = GetCurrentObject(canvas.dc(), OBJ_BRUSH);
    HBRUSH kept = nullptr, apart = nullptr, unkept = nullptr;
    KeepRedrawPens(canvas.dc());
    {
        PlanBrush red(canvas.dc(), RGB(255, 0, 0));
        PlanBrush again(canvas.dc(), RGB(255, 0, 0));
        PlanBrush blue(canvas.dc(), RGB(0, 0, 255));
        PlanBrush elsewhere(other.dc(), RGB(255, 0, 0));
        kept = red.get();
        apart = elsewhere.get();
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(again.get(), kept) << "one brush per colour";
        EXPECT_NE(blue.get(), kept);
        EXPECT_NE(apart, kept) << "another context's brush is its own";
        red.Select();
        EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_BRUSH), (HGDIOBJ)kept);
    }
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_BRUSH), own) << "deselected at the scope's end";
    EXPECT_EQ(GetObjectType(kept), (DWORD)OBJ_BRUSH) << "kept for the rest of the redraw";
    EXPECT_EQ(GetObjectType(apart), 0u);
    ReleaseRedrawPens();
    EXPECT_EQ(GetObjectType(kept), 0u) << "deleted when the redraw ends";

    // Outside a redraw, and while recording, each brush is its own.
    {
        PlanBrush red(canvas.dc(), RGB(255, 0, 0));
        unkept = red.get();
        red.Select();
    }
    EXPECT_EQ(GetObjectType(unkept), 0u);
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_BRUSH), own);
    KeepRedrawPens(canvas.dc());
    gRecordingMetafile = 1;
    {
        PlanBrush red(canvas.dc(), RGB(255, 0, 0));
        unkept = red.get();
    }
    gRecordingMetafile = 0;
    EXPECT_EQ(GetObjectType(unkept), 0u);
    ReleaseRedrawPens();
}

TEST_F(StrokeRunsTest, AJoinedOutlineLeavesThePenAtItsLastPoint)
{
    DesignObject* o = SheetObject(kKindOpenPolyline, 0, first_, { { 5, 5 }, { 40, 5 }, { 40, 30 } });
    DibCanvas canvas(60, 40);
    ASSERT_TRUE(canvas.ok());
    DrawObject(canvas.dc(), o, nullptr, kDrawAll, nullptr);
    POINT at{};
    ASSERT_TRUE(GetCurrentPositionEx(canvas.dc(), &at));
    EXPECT_EQ(at.x, 40);
    EXPECT_EQ(at.y, 30);
    EXPECT_EQ(canvas.Count(Foreground()), 35 + 25);
}

TEST_F(StrokeRunsTest, StrokesAreJoinedOnlyWithAThinSolidPenInTheCopyMixOnAScreenOrMemoryContext)
{
    DibCanvas canvas(10, 10);
    ASSERT_TRUE(canvas.ok());
    EmfRecorder emf;
    struct Case {
        const char* name;
        bool metafile;
        int style;
        int width;
        int rop;
        uint8_t batched;
        uint8_t recording;
        bool joined;
    } cases[] = {
        { "thin solid", false, PS_SOLID, 0, R2_COPYPEN, 1, 0, true },
        { "one pixel solid", false, PS_SOLID, 1, R2_COPYPEN, 1, 0, true },
        { "wide", false, PS_SOLID, 3, R2_COPYPEN, 1, 0, false },
        { "dotted", false, PS_DOT, 0, R2_COPYPEN, 1, 0, false },
        { "dashed", false, PS_DASH, 1, R2_COPYPEN, 1, 0, false },
        { "inverting", false, PS_SOLID, 0, R2_NOTXORPEN, 1, 0, false },
        { "metafile", true, PS_SOLID, 0, R2_COPYPEN, 1, 0, false },
        { "switched off", false, PS_SOLID, 0, R2_COPYPEN, 0, 0, false },
        { "recording", false, PS_SOLID, 0, R2_COPYPEN, 1, 1, false },
    };
    for (const Case& c : cases) {
        HDC dc = c.metafile ? emf.dc() : canvas.dc();
        HPEN pen = CreatePen(c.style, c.width, RGB(0, 0, 0));
        ASSERT_NE(pen, nullptr);
        HGDIOBJ old = SelectObject(dc, pen);
        int oldRop = SetROP2(dc, c.rop);
        gBatchPlanDrawing = c.batched;
        gRecordingMetafile = c.recording;
        gOutputDC = c.recording ? emf.dc() : nullptr;
        EXPECT_EQ(BeginStrokeRun(dc), c.joined) << c.name;
        EndStrokeRun();
        gRecordingMetafile = 0;
        gOutputDC = nullptr;
        SetROP2(dc, oldRop);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}

}  // namespace
