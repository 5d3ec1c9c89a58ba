// The two length dialogs: the length of one span of an outline (which end
// moves, the neighbours that go along, a closed outline's wrap, a wall's
// face length) and the length of a wall span just drawn; both at the top
// right of the screen.
#include "dialog_fixture.h"

#include "plan/plan.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace dialog_testing;

const char kSegmentLength[] = "Change Segment Length";

class SegmentLengthTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        if (HasFatalFailure()) return;
        settings_->unitSystem = 3;
        settings_->planScaleRatio = 36.0f;
        savedDirection_ = gSegmentDirection;
        savedLinked_ = gSegmentLinked;
    }
    void TearDown() override
    {
        gSegmentDirection = savedDirection_;
        gSegmentLinked = savedLinked_;
        DialogTest::TearDown();
    }

    DesignObject* Outline(int16_t kind, uint8_t closed, const std::vector<std::pair<float, float>>& at)
    {
        DesignObject* o = NewSheetObject(kind, closed);
        if (!o) return nullptr;
        for (const auto& p : at) AddPoint(o, p.first, p.second);
        AddObjectToLayer(o, design_->workingFloor);
        UpdateObjectBounds(o);
        return o;
    }
    static ObjectSegment* Point(DesignObject* o, int n)
    {
        ObjectSegment* s = o->firstSegment;
        while (s && n-- > 0) s = s->next;
        return s;
    }
    // The field's text for a length in inches.
    std::string Shown(float inches) const
    {
        char text[64] = "";
        FormatSegmentLength(inches, text, settings_, sizeof text);
        return text;
    }
    static std::vector<float> Xs(DesignObject* o)
    {
        std::vector<float> x;
        for (ObjectSegment* s = o->firstSegment; s; s = s->next) x.push_back(s->point[0]);
        return x;
    }
    // The span from point n to n + 1 (or the last to the first) given the
    // length typed, with the direction and linking chosen in the dialog.
    int Change(DesignObject* o, int n, int m, const char* typed, int directionRadio, bool clickLinked,
               DialogLook* look = nullptr)
    {
        DialogDriver driver(kSegmentLength);
        driver.Look().Click(directionRadio);
        if (clickLinked) driver.Click(IDC_SEGMENT_LINKED);
        driver.SetText(IDC_SEGMENT_LENGTH, typed).Ok();
        int result = -1;
        EXPECT_TRUE(driver.Run([&] {
            result = ShowSegmentLengthDialog(o, Point(o, n), Point(o, m), settings_);
        })) << driver.failure();
        if (look) *look = driver.Seen();
        return result;
    }

private:
    int16_t savedDirection_ = 1;
    uint8_t savedLinked_ = 1;
};

// A span 120 long (60 inches at scale 36) made 100: the centre moves each
// end 10 toward the other, and the linked neighbours by the same.
TEST_F(SegmentLengthTest, CentreMovesBothEndsAndTheLinkedNeighbours)
{
    DesignObject* line = Outline(kKindOpenPolyline, 0, { { 100, 100 }, { 100, 200 }, { 220, 200 }, { 300, 200 } });
    ASSERT_NE(nullptr, line);
    gSegmentDirection = 7;   // not a direction: Center
    gSegmentLinked = 1;
    DialogLook look;
    EXPECT_EQ(1, Change(line, 1, 2, "50", IDC_SEGMENT_CENTRE, false, &look));
    EXPECT_EQ("5'-0\"", look.Text(IDC_SEGMENT_LENGTH));
    EXPECT_EQ(IDC_SEGMENT_LENGTH, look.focusId);
    EXPECT_EQ(IDC_SEGMENT_CENTRE, look.CheckedAmong(6, 8));
    EXPECT_TRUE(look.Checked(IDC_SEGMENT_LINKED));
    EXPECT_EQ("Change", look.Text(IDOK));
    EXPECT_EQ((std::vector<float>{ 110, 110, 210, 290 }), Xs(line));
    EXPECT_EQ(100.0f, Point(line, 0)->point[2]);
    EXPECT_EQ(100.0f, line->viewBox[kBoxTop]);

    // Unlinked, and the choice kept for the next time.
    EXPECT_EQ(1, Change(line, 1, 2, "40", IDC_SEGMENT_CENTRE, true));
    EXPECT_EQ((std::vector<float>{ 110, 120, 200, 290 }), Xs(line));
    EXPECT_EQ(0, gSegmentLinked);
    EXPECT_EQ(1, gSegmentDirection);
}

// The red end is the one whose dot is red (sign +1): P red moves P by the
// whole change; P green moves Q; a green choice is the other way round.
TEST_F(SegmentLengthTest, RedOrGreenEndMovesAlone)
{
    const struct {
        int16_t pSign;
        int radio;
        std::vector<float> xs;
    } cases[] = {
        { 1, IDC_SEGMENT_RED_END, { 100, 120, 220, 300 } },
        { -1, IDC_SEGMENT_RED_END, { 100, 100, 200, 300 } },
        { -1, IDC_SEGMENT_GREEN_END, { 100, 120, 220, 300 } },
        { 1, IDC_SEGMENT_GREEN_END, { 100, 100, 200, 300 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pSign) + " " + std::to_string(c.radio));
        gSegmentLinked = 0;
        DesignObject* line = Outline(kKindOpenPolyline, 0, { { 100, 100 }, { 100, 200 }, { 220, 200 }, { 300, 200 } });
        ASSERT_NE(nullptr, line);
        Point(line, 1)->markSign = c.pSign;
        Point(line, 2)->markSign = (int16_t)-c.pSign;
        EXPECT_EQ(1, Change(line, 1, 2, "50", c.radio, false));
        EXPECT_EQ(c.xs, Xs(line));
    }
}

// On a closed outline the first point's neighbour is the last point, and
// the last point's is the first; an unchanged length changes nothing;
// Cancel changes nothing.
TEST_F(SegmentLengthTest, ClosedOutlineWrapsAndUnchangedOrCancelledDoNothing)
{
    DesignObject* box = Outline(kKindClosedPolygon, 1, { { 100, 100 }, { 220, 100 }, { 220, 300 }, { 100, 300 } });
    ASSERT_NE(nullptr, box);
    gSegmentLinked = 1;
    EXPECT_EQ(1, Change(box, 0, 1, "50", IDC_SEGMENT_CENTRE, false));
    EXPECT_EQ((std::vector<float>{ 110, 210, 210, 110 }), Xs(box));

    // The span from the third point to the last: the last point's
    // neighbour is the first. 100 long, made 80.
    EXPECT_EQ(1, Change(box, 2, 3, "40", IDC_SEGMENT_CENTRE, false));
    EXPECT_EQ((std::vector<float>{ 120, 200, 200, 120 }), Xs(box));
    EXPECT_EQ(300.0f, Point(box, 3)->point[2]);
    EXPECT_EQ(100.0f, Point(box, 0)->point[2]);

    const std::vector<float> before = Xs(box);
    EXPECT_EQ(1, Change(box, 0, 1, "3'-4\"", IDC_SEGMENT_CENTRE, false));
    EXPECT_EQ(before, Xs(box));
    DialogDriver cancel(kSegmentLength);
    cancel.SetText(IDC_SEGMENT_LENGTH, "10").Cancel();
    int result = -1;
    ASSERT_TRUE(cancel.Run([&] {
        result = ShowSegmentLengthDialog(box, Point(box, 0), Point(box, 1), settings_);
    })) << cancel.failure();
    EXPECT_EQ(0, result);
    EXPECT_EQ(before, Xs(box));
    EXPECT_EQ(0, ShowSegmentLengthDialog(box, nullptr, Point(box, 1), settings_));
}

// A wall shows its face length; the centre line takes the typed length
// less the difference between the two.
TEST_F(SegmentLengthTest, WallSpanIsMeasuredOnItsFace)
{
    DesignObject* wall = Outline(kKindWall, 0, { { 100, 100 }, { 220, 100 }, { 220, 300 } });
    ASSERT_NE(nullptr, wall);
    wall->lineWidth = 20.0f;
    Point(wall, 0)->dimensionReference = 1;
    float x1 = 0, z1 = 0, x2 = 0, z2 = 0;
    ComputeWallSegmentEdges(wall, Point(wall, 0), Point(wall, 1), &x1, &z1, &x2, &z2);
    const float face = std::hypot(x2 - x1, z2 - z1);
    ASSERT_GT(std::fabs(face - 120.0f), 1.0f) << "the face is as long as the centre line";
    gSegmentLinked = 0;
    char typed[32];
    snprintf(typed, sizeof typed, "%g", (face + 20.0f) / 2.0f);
    DialogLook look;
    EXPECT_EQ(1, Change(wall, 0, 1, typed, IDC_SEGMENT_CENTRE, false, &look));
    EXPECT_EQ(Shown(face / 2.0f), look.Text(IDC_SEGMENT_LENGTH));
    const float centre = Point(wall, 1)->point[0] - Point(wall, 0)->point[0];
    EXPECT_NEAR(140.0f, centre, 0.01f);
    EXPECT_NEAR(90.0f, Point(wall, 0)->point[0], 0.01f);
}

// The drawn span's second point slides along it to the typed length.
TEST_F(SegmentLengthTest, CustomWallLengthMovesTheSecondPoint)
{
    DesignObject* wall = Outline(kKindWall, 0, { { 0, 0 }, { 60, 80 } });
    ASSERT_NE(nullptr, wall);
    DialogDriver driver("Custom Wall Length");
    driver.Look().SetText(IDC_SEGMENT_LENGTH, "25").Ok();
    int result = -1;
    ASSERT_TRUE(driver.Run([&] {
        result = ShowCustomWallLengthDialog(Point(wall, 0), Point(wall, 1), settings_);
    })) << driver.failure();
    EXPECT_EQ(1, result);
    const DialogLook& look = driver.Seen();
    EXPECT_EQ("4'-2\"", look.Text(IDC_SEGMENT_LENGTH));
    // At the top right of the screen.
    const int width = look.window.right - look.window.left;
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN) - (width + 2 * GetSystemMetrics(SM_CXVSCROLL) + 60),
              look.window.left);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) + 33, look.window.top);
    EXPECT_EQ(0.0f, Point(wall, 0)->point[0]);
    EXPECT_NEAR(30.0f, Point(wall, 1)->point[0], 0.001f);
    EXPECT_NEAR(40.0f, Point(wall, 1)->point[2], 0.001f);
}

}  // namespace
