// The 3D camera tool by real drags on the plan window (eye at the press,
// heading from the drag, one gesture ends the tool) and the camera marker:
// its parts hit, its ends dragged and kept apart, and what it draws as a
// metafile records it (the ticks by the snap spacing, the label kept
// upright).
#include "tool_drag_fixture.h"

#include "support/injected_input.h"

#include "model/model.h"
#include "plan/plan.h"
#include "view3d/view3d.h"

#include <cmath>
#include <vector>

namespace {

using input_testing::DragPoint;
using input_testing::ToolDragTest;

class CameraToolDesktop : public ToolDragTest {
protected:
    void SetUp() override
    {
        ToolDragTest::SetUp();
        if (HasFatalFailure()) return;
        // The sky turns with the camera (category bit 0x40 would hold it).
        settings_->categoryFilter &= ~0x40;
        settings_->cameraMode = 1;
    }
};

TEST_F(CameraToolDesktop, TheDragPlacesTheEyeAndTurnsTheViewAndEndsTheTool)
{
    struct Case {
        const char* name;
        int to[2];        // from the press at (200, 200)
        WORD key;
        float heading;
    };
    const Case cases[] = {
        // Looking up the plan.
        { "up", { 200, 100 }, 0, 360.0f },
        // To the right, mostly: Shift makes the view line horizontal.
        { "Shift", { 300, 220 }, VK_SHIFT, 270.0f },
        // Shorter than 5: the handler leaves the tool itself.
        { "short", { 200, 196 }, 0, 360.0f },
    };
    int x = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gCurrentTool = 209;
        settings_->cameraHeading = 45.0f;
        const int dx = x - 200;
        ASSERT_TRUE(Drag({ { x, 200 }, { c.to[0] + dx, 210, c.key }, { c.to[0] + dx, c.to[1] } }));
        EXPECT_EQ((float)x, settings_->cameraX);
        EXPECT_EQ(200.0f, settings_->cameraZ);
        EXPECT_NEAR(c.heading, settings_->cameraHeading, 0.01f);
        // The sky turned with the camera.
        EXPECT_NEAR(settings_->cameraHeading / -90.0f, gSkyTextureS[0], 0.0001f);
        EXPECT_EQ(gToolAfterCamera, gCurrentTool);
        EXPECT_EQ(0, gFastRedraw);
        EXPECT_EQ(0, gPlanCaptured);
        // The next case presses elsewhere (a press where the last one was
        // would be a double click).
        x += 150;
    }
}

class CameraMarkerTest : public ToolDragTest {
protected:
    void TearDown() override
    {
        design_->showCamera = 0;
        ToolDragTest::TearDown();
    }

    struct Recorded {
        std::vector<float> strokes;     // the length of every MoveTo-LineTo stroke
        LONG escapement = -1;           // of the label's font
        POINT textAt = { 0, 0 };
        int texts = 0;
    };

    static int CALLBACK Collect(HDC, HANDLETABLE*, const ENHMETARECORD* record, int,
                                LPARAM data)
    {
        Recorded* r = (Recorded*)data;
        static POINT from;
        switch (record->iType) {
        case EMR_MOVETOEX: {
            const POINTL& p = ((const EMRMOVETOEX*)record)->ptl;
            from = { p.x, p.y };
            break;
        }
        case EMR_LINETO: {
            const POINTL& to = ((const EMRLINETO*)record)->ptl;
            r->strokes.push_back(hypotf((float)(to.x - from.x), (float)(to.y - from.y)));
            from = { to.x, to.y };
            break;
        }
        case EMR_EXTCREATEFONTINDIRECTW:
            r->escapement = ((const EMREXTCREATEFONTINDIRECTW*)record)->elfw.elfLogFont.lfEscapement;
            break;
        case EMR_EXTTEXTOUTA:
        case EMR_EXTTEXTOUTW: {
            const POINTL& p = ((const EMREXTTEXTOUTW*)record)->emrtext.ptlReference;
            r->textAt = { p.x, p.y };
            r->texts++;
            break;
        }
        default:
            break;
        }
        return 1;
    }

    // What DrawCameraMarker draws, as an enhanced metafile records it.
    static Recorded Record()
    {
        Recorded r;
        HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        if (!dc) return r;
        DrawCameraMarker(dc);
        HENHMETAFILE file = CloseEnhMetaFile(dc);
        if (!file) return r;
        EnumEnhMetaFile(nullptr, file, Collect, &r, nullptr);
        DeleteEnhMetaFile(file);
        return r;
    }

    // The marker shown from the eye (ex, ez) to the target (tx, tz).
    void Place(float ex, float ez, float tx, float tz)
    {
        design_->showCamera = 1;
        design_->cameraMarker[0] = ex;
        design_->cameraMarker[1] = ez;
        design_->cameraMarker[2] = tx;
        design_->cameraMarker[3] = tz;
    }

    // The snap spacing (design length) that the plan shows as `units`.
    void SnapSpacing(float units)
    {
        settings_->snapSpacingX = settings_->snapSpacingZ = PageToDesignLength(units, settings_, 0);
    }
};

class CameraMarkerDesktop : public CameraMarkerTest {
protected:
    // Drags from `press` through the middle to `to` and lets go once the
    // marker's ends have followed the cursor there: the loop moves an end
    // only on a move it sees, and reads no point after the release. (At the
    // middle, the grid takes the point, so only a move of the marker is
    // awaited.) `eyeMoves`/`targetMoves`: which ends follow the cursor.
    bool DragMarker(POINT press, POINT to, bool eyeMoves, bool targetMoves)
    {
        const float start[4] = { design_->cameraMarker[0], design_->cameraMarker[1],
                                 design_->cameraMarker[2], design_->cameraMarker[3] };
        const float dx = (float)(to.x - press.x), dz = (float)(to.y - press.y);
        float* marker = design_->cameraMarker;
        auto at = [](float value, float wanted) { return fabsf(value - wanted) < 0.01f; };
        auto moved = [=] {
            const volatile float* m = marker;
            return !at(m[0], start[0]) || !at(m[1], start[1]) || !at(m[2], start[2])
                || !at(m[3], start[3]);
        };
        auto followed = [=] {
            const volatile float* m = marker;
            return at(m[0], start[0] + (eyeMoves ? dx : 0)) && at(m[1], start[1] + (eyeMoves ? dz : 0))
                && at(m[2], start[2] + (targetMoves ? dx : 0))
                && at(m[3], start[3] + (targetMoves ? dz : 0));
        };
        const POINT middle = { (press.x + to.x) / 2, (press.y + to.y) / 2 };
        testing_support::InputScript script;
        script.SetFocusWindow(frame_);
        script.MoveTo(plan_, press.x, press.y)
            .LeftDown()
            .WaitForCapture(plan_)
            .MoveTo(plan_, middle.x, middle.y)
            .WaitUntil(moved, "the marker moved to the middle point")
            .MoveTo(plan_, to.x, to.y)
            .WaitUntil(followed, "the marker at the cursor")
            .LeftUp()
            .WaitForNoCapture();
        const bool ran = script.Run();
        if (!ran) ADD_FAILURE() << script.failure();
        return ran;
    }
};

TEST_F(CameraMarkerDesktop, TheMarkerIsDraggedByItsEndsOrWholeAndItsEndsStayApart)
{
    struct Case {
        const char* name;
        int press[2];
        int to[2];
        float eye[2];
        float target[2];
        bool eyeMoves, targetMoves;
    };
    // Eye (100, z), target (400, z); the eye disc is centred 14 inside the
    // eye, the target disc 14 inside the target. Each case lies 100 lower
    // than the one before: a press where the last one was would be a
    // double click.
    const Case cases[] = {
        { "band", { 250, 0 }, { 250, 50 }, { 100, 50 }, { 400, 50 }, true, true },
        { "target", { 386, 0 }, { 486, -100 }, { 100, 0 }, { 500, -100 }, false, true },
        // The eye dropped 10 short of the target: 72 away, on its side.
        { "eye onto the target", { 114, 0 }, { 404, 0 }, { 328, 0 }, { 400, 0 }, true, false },
        // Right onto it: 72 away on the side it came from.
        { "eye on the target", { 114, 0 }, { 414, 0 }, { 328, 0 }, { 400, 0 }, true, false },
    };
    int z = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place(100, (float)z, 400, (float)z);
        ASSERT_TRUE(DragMarker({ c.press[0], c.press[1] + z }, { c.to[0], c.to[1] + z },
                               c.eyeMoves, c.targetMoves));
        EXPECT_NEAR(c.eye[0], design_->cameraMarker[0], 0.01f);
        EXPECT_NEAR(c.eye[1] + z, design_->cameraMarker[1], 0.01f);
        EXPECT_NEAR(c.target[0], design_->cameraMarker[2], 0.01f);
        EXPECT_NEAR(c.target[1] + z, design_->cameraMarker[3], 0.01f);
        EXPECT_EQ(0, gPlanCaptured);
        z += 100;
    }
}

// The drag starts where the marker was pressed: a pointer that had moved on
// (here to the middle) by the time the drag began moves the end by the
// whole way.
bool gMarkerPressPending = false;

TEST_F(CameraMarkerDesktop, TheDragStartsWhereTheMarkerWasPressed)
{
    Place(100, 300, 400, 300);
    bool dragged = false;
    {
        gMarkerPressPending = true;
        input_testing::PointerGoesOnAtPress goesOn(
            testing_support::ClientPointOnScreen(plan_, 436, 250), [] {
                const bool first = gMarkerPressPending;
                gMarkerPressPending = false;
                return first;
            });
        ASSERT_TRUE(goesOn.hooked());
        dragged = DragMarker({ 386, 300 }, { 486, 200 }, false, true);
    }
    ASSERT_TRUE(dragged);
    EXPECT_NEAR(100.0f, design_->cameraMarker[0], 0.01f);
    EXPECT_NEAR(300.0f, design_->cameraMarker[1], 0.01f);
    EXPECT_NEAR(500.0f, design_->cameraMarker[2], 0.01f);
    EXPECT_NEAR(200.0f, design_->cameraMarker[3], 0.01f);
}

// ---- the marker's figure ------------------------------------------------------------

TEST_F(CameraMarkerTest, TicksAlternate7And14AtTheSnapSpacingAndNoneForASpacingOfNothing)
{
    Place(100, 100, 1100, 100);
    SnapSpacing(12.0f);
    Recorded r = Record();
    int shortTicks = 0, longTicks = 0, wings = 0;
    for (float length : r.strokes) {
        if (fabsf(length - 7.0f) < 0.6f) shortTicks++;
        else if (fabsf(length - 14.0f) < 0.6f) longTicks++;
        else if (fabsf(length - 10.0f) < 0.6f) wings++;
    }
    // 83 multiples of 12 below 1000, a tick on each side of the band.
    EXPECT_EQ(2 * 42, shortTicks);
    EXPECT_EQ(2 * 41, longTicks);
    EXPECT_EQ(4, wings);

    for (float units : { 0.0f, -12.0f }) {
        SCOPED_TRACE(units);
        settings_->snapSpacingX = settings_->snapSpacingZ = units;
        r = Record();
        EXPECT_EQ(4u, r.strokes.size());
        EXPECT_EQ(1, r.texts);
    }
}

TEST_F(CameraMarkerTest, TheLabelStaysUprightOnTheSameSideWhicheverWayTheMarkerPoints)
{
    SnapSpacing(12.0f);
    struct Case {
        const char* name;
        float eye[2], target[2];
        LONG escapement;
        POINT at;
    };
    // The label stands 11 off the middle of the axis; one that would read
    // upside down is turned and takes the other offset, so the two
    // directions of a marker put it in the same place.
    const Case cases[] = {
        { "to the right", { 100, 200 }, { 500, 200 }, 0, { 300, 211 } },
        { "to the left", { 500, 200 }, { 100, 200 }, 0, { 300, 211 } },
        { "down the diagonal", { 100, 100 }, { 500, 500 }, 3150, { 292, 308 } },
        { "up the diagonal", { 500, 500 }, { 100, 100 }, -450, { 292, 308 } },
        { "upwards", { 300, 400 }, { 300, 0 }, 900, { 311, 200 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place(c.eye[0], c.eye[1], c.target[0], c.target[1]);
        const Recorded r = Record();
        ASSERT_EQ(1, r.texts);
        EXPECT_EQ(c.escapement, r.escapement);
        EXPECT_NEAR(c.at.x, r.textAt.x, 1);
        EXPECT_NEAR(c.at.y, r.textAt.y, 1);
    }
}

TEST_F(CameraMarkerTest, TheHitTestNamesTheDiscOrTheBand)
{
    Place(100, 300, 400, 300);
    struct Case {
        int x, y;
        bool hit;
        int16_t part;
    };
    const Case cases[] = {
        { 250, 300, true, 1 },   // the band
        { 250, 320, true, 1 },
        { 114, 300, true, 2 },   // the eye disc
        { 386, 300, true, 3 },   // the target disc
        { 250, 330, false, 0 },  // beside the band
        { 450, 300, false, 0 },  // beyond the target
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        int16_t part = -1;
        EXPECT_EQ(c.hit, HitTestCameraMarker(c.x, c.y, &part));
        EXPECT_EQ(c.part, part);
    }
    // A marker that is not shown is neither drawn nor hit.
    design_->showCamera = 0;
    int16_t part = -1;
    EXPECT_FALSE(HitTestCameraMarker(250, 300, &part));
    EXPECT_EQ(0u, Record().strokes.size());
}

}  // namespace
