// Move and Rotate from the Edit menu's commands, on real objects of the
// sheet: typed offsets (cartesian or polar) and angles (degrees or radians)
// move or turn the selected points about the middle of the selection, and
// the undo step is stored whatever the dialog's answer.
#include "dialog_fixture.h"

#include <cmath>
#include <string>

namespace {

using namespace dialog_testing;

// Checks how a typed move or turn reaches the selected points, by comparing an object's points
// from before and after the dialog. A test marks the points of a box as selected, copies them with
// Points(), queues the user's answers in a DialogDriver and sends the command; the checks follow
// once Run() has returned. The box is not put back between steps, so later steps start from
// wherever the earlier ones left it and compare with a copy taken at that stage.
const double kPi = 3.14159265358979323846;

// The expected distances rest on the units and scale set here: a bare number is read as inches, so
// a typed "12" moves by 24 page units.
class MoveRotateTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        if (HasFatalFailure()) return;
        settings_->unitSystem = 3;
        settings_->planScaleRatio = 36.0f;   // an inch is two page units
    }
    // A selected rectangle of the sheet.
    DesignObject* AddSelectedBox(float left, float top, float right, float bottom)
    {
        DesignObject* box = AddBoxObject(kKindCadShape, left, top, right, bottom);
        if (!box) return nullptr;
        // Selection is marked point by point, so every point needs the mark for the box to move as
        // a whole.
        for (ObjectSegment* s = box->firstSegment; s; s = s->next) s->selected = 1;
        return box;
    }
    // Keeps x and z (elements 0 and 2) in list order, so that two copies taken from one object can
    // be compared index by index.
    static std::vector<std::pair<float, float>> Points(DesignObject* object)
    {
        std::vector<std::pair<float, float>> points;
        for (ObjectSegment* s = object->firstSegment; s; s = s->next)
            points.push_back({ s->point[0], s->point[2] });
        return points;
    }
    // It returns void because ASSERT_EQ needs that. When the sizes differ only this helper ends,
    // and the calling test goes on.
    static void ExpectMoved(const std::vector<std::pair<float, float>>& before, DesignObject* object,
                            float dx, float dz)
    {
        const auto now = Points(object);
        ASSERT_EQ(before.size(), now.size());
        for (size_t i = 0; i < now.size(); i++) {
            EXPECT_NEAR(before[i].first + dx, now[i].first, 0.01f) << i;
            EXPECT_NEAR(before[i].second + dz, now[i].second, 0.01f) << i;
        }
    }
};

TEST_F(MoveRotateTest, MoveByOffsetsOrByAngleAndDistance)
{
    DesignObject* box = AddSelectedBox(100.0f, 100.0f, 300.0f, 200.0f);
    DesignObject* still = AddBoxObject(kKindCadShape, 400.0f, 100.0f, 500.0f, 200.0f);
    ASSERT_NE(nullptr, box);
    ASSERT_NE(nullptr, still);
    const auto stillPoints = Points(still);
    // Typed Y and angles count upward, where the sheet's z falls: Y 12 gives dz -24, and so does
    // 90 degrees with distance 12. "45 30" is 45 degrees 30 minutes, or 45.5; with 100 inches, 200
    // page units, dx is about 140.2 and dz about -142.7.
    struct Case {
        bool polar;
        const char* first;
        const char* second;
        float dx, dz;
    } cases[] = {
        { false, "12", "0", 24.0f, 0.0f },
        { false, "0", "12", 0.0f, -24.0f },
        { false, "-1'", "-6", -24.0f, 12.0f },
        { true, "90", "12", 0.0f, -24.0f },
        { true, "0", "6", 12.0f, 0.0f },
        { true, "45 30", "100", 200.0f * (float)std::cos(45.5 * kPi / 180.0),
          -200.0f * (float)std::sin(45.5 * kPi / 180.0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " " + c.second);
        const auto before = Points(box);
        ClearUndoHistory();
        DialogDriver driver("Move");
        driver.Look();
        // Polar is clicked before the fields are filled, because switching clears them. The second
        // look exists only in these cases, so Seen(1) must not be read for the others.
        if (c.polar) driver.Click(IDC_MOVE_POLAR).Look();
        driver.SetText(IDC_MOVE_FIRST, c.first).SetText(IDC_MOVE_SECOND, c.second).Ok();
        ASSERT_TRUE(driver.Run([&] { Send(kCmdMoveDialog); })) << driver.failure();
        const DialogLook& opened = driver.Seen(0);
        EXPECT_EQ(IDC_MOVE_CARTESIAN, opened.CheckedAmong(IDC_MOVE_CARTESIAN, IDC_MOVE_POLAR));
        EXPECT_EQ("X Axis", opened.Text(IDC_MOVE_FIRST_LABEL));
        EXPECT_EQ(LengthText(0.0f), opened.Text(IDC_MOVE_FIRST));
        EXPECT_EQ(IDC_MOVE_FIRST, opened.focusId);
        if (c.polar) {
            EXPECT_EQ("Angle", driver.Seen(1).Text(IDC_MOVE_FIRST_LABEL));
            EXPECT_EQ("Distance", driver.Seen(1).Text(IDC_MOVE_SECOND_LABEL));
        }
        ExpectMoved(before, box, c.dx, c.dz);
        EXPECT_EQ("Move", LastUndoLabel());
    }
    // The unselected box is compared after all the moves, so a slip in any one of them would show.
    ExpectMoved(stillPoints, still, 0.0f, 0.0f);

    // Switching to polar and back clears both fields; Cancel moves nothing
    // but still stores the step.
    const auto before = Points(box);
    // Emptied first, so that the single step counted below can only come from the cancelled
    // dialog.
    ClearUndoHistory();
    DialogDriver cancel("Move");
    cancel.SetText(IDC_MOVE_FIRST, "5").SetText(IDC_MOVE_SECOND, "7")
        .Click(IDC_MOVE_POLAR).Click(IDC_MOVE_CARTESIAN).Look().Cancel();
    ASSERT_TRUE(cancel.Run([&] { Send(kCmdMoveDialog); })) << cancel.failure();
    EXPECT_EQ(LengthText(0.0f), cancel.Seen().Text(IDC_MOVE_FIRST));
    EXPECT_EQ(LengthText(0.0f), cancel.Seen().Text(IDC_MOVE_SECOND));
    EXPECT_EQ("X Axis", cancel.Seen().Text(IDC_MOVE_FIRST_LABEL));
    EXPECT_EQ("Y Axis", cancel.Seen().Text(IDC_MOVE_SECOND_LABEL));
    ExpectMoved(before, box, 0.0f, 0.0f);
    EXPECT_EQ(1, UndoSteps());
    EXPECT_EQ("Move", LastUndoLabel());
}

// A positive angle turns +x toward -z about the middle of the selection.
TEST_F(MoveRotateTest, RotateAboutTheMiddleOfTheSelection)
{
    DesignObject* box = AddSelectedBox(100.0f, 100.0f, 300.0f, 200.0f);
    ASSERT_NE(nullptr, box);
    const auto before = Points(box);
    DialogDriver driver("Rotate");
    driver.Look().SetText(IDC_ROTATE_ANGLE, "90").Ok();
    ASSERT_TRUE(driver.Run([&] { Send(kCmdRotateDialog); })) << driver.failure();
    EXPECT_EQ(IDC_ROTATE_DEGREES, driver.Seen().CheckedAmong(IDC_ROTATE_DEGREES, IDC_ROTATE_RADIANS));
    EXPECT_EQ("Angle:", driver.Seen().Text(IDC_ROTATE_LABEL));
    EXPECT_EQ(IDC_ROTATE_ANGLE, driver.Seen().focusId);
    const auto turned = Points(box);
    ASSERT_EQ(before.size(), turned.size());
    for (size_t i = 0; i < turned.size(); i++) {
        // (x, z) about (200, 150): (dx, dz) becomes (dz, -dx).
        const float dx = before[i].first - 200.0f, dz = before[i].second - 150.0f;
        // The corner (100, 100) lies at (-100, -50) from the middle and so lands on (150, 250).
        EXPECT_NEAR(200.0f + dz, turned[i].first, 0.01f) << i;
        EXPECT_NEAR(150.0f - dx, turned[i].second, 0.01f) << i;
    }
    EXPECT_EQ("Rotate", LastUndoLabel());

    // Radians: only the first number counts; -1.5 then 1.5 brings it back.
    DialogDriver back("Rotate");
    // If the 30 were read as a further part of the angle, the turn by 1.5 below would not undo
    // this one.
    back.Click(IDC_ROTATE_RADIANS).Look().SetText(IDC_ROTATE_ANGLE, "-1.5 30").Ok();
    ASSERT_TRUE(back.Run([&] { Send(kCmdRotateDialog); })) << back.failure();
    EXPECT_EQ("0", back.Seen().Text(IDC_ROTATE_ANGLE));
    // A rectangle turned by any angle keeps its middle, so both turns share the centre (200, 150)
    // and cancel out. The result is compared with the points after the 90 degree turn, within 0.01
    // for rounding.
    DialogDriver forth("Rotate");
    forth.Click(IDC_ROTATE_RADIANS).SetText(IDC_ROTATE_ANGLE, "1.5").Ok();
    ASSERT_TRUE(forth.Run([&] { Send(kCmdRotateDialog); })) << forth.failure();
    const auto again = Points(box);
    for (size_t i = 0; i < again.size(); i++) {
        EXPECT_NEAR(turned[i].first, again[i].first, 0.01f) << i;
        EXPECT_NEAR(turned[i].second, again[i].second, 0.01f) << i;
    }

    // Nothing selected: nothing turns, yet the step is stored.
    for (ObjectSegment* s = box->firstSegment; s; s = s->next) s->selected = 0;
    ClearUndoHistory();
    DialogDriver none("Rotate");
    none.SetText(IDC_ROTATE_ANGLE, "45").Ok();
    ASSERT_TRUE(none.Run([&] { Send(kCmdRotateDialog); })) << none.failure();
    const auto untouched = Points(box);
    // Compared exactly, since points that were never turned carry no rounding.
    for (size_t i = 0; i < untouched.size(); i++) EXPECT_EQ(again[i], untouched[i]) << i;
    EXPECT_EQ("Rotate", LastUndoLabel());
}

}  // namespace
