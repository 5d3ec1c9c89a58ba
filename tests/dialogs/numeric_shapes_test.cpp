// The numeric edit and shape dialogs, which the program's resources hold no
// template for: their show functions give -1 and change nothing; their
// procedures, run on templates built here, move and scale the selection and
// draw shapes from typed numbers on the working floor.
#include "dialog_fixture.h"

#include "support/dialog_template.h"

#include <functional>
#include <string>

namespace {

using namespace dialog_testing;
using testing_support::DialogTemplate;

// Runs the dialog procedures on forms assembled in memory with the control numbers they use, then
// looks at the shape added to the working floor or at the box that was changed. A test builds its
// form, queues the typed numbers in a DialogDriver and hands both to RunOn(), which gives back the
// dialog's result: IDOK when the work was done, 0 after a cancel or for a shape without extent.
// Object counts taken beforehand tell whether a shape was made. Expected lengths go through
// Page(), so they follow the plan scale in force.
class NumericShapesTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        if (HasFatalFailure()) return;
        settings_->unitSystem = 3;
        settings_->viewKind = 2;
        // Typed positions count from this point. Two different values other than 0 make a missing
        // offset or swapped axes visible: a typed (0, 0) has to come out at (100, 50).
        settings_->viewReference[0] = 100.0f;
        settings_->viewReference[1] = 50.0f;
    }

    float Page(float inches) const { return DesignToPageLength(inches, settings_, 0); }

    int ObjectsOnWorkingFloor() const
    {
        int n = 0;
        for (DesignObject* o = design_->workingFloor->firstObject; o; o = o->next) n++;
        return n;
    }
    // Gives the newest shape only because new objects go to the end of the floor's list; on an
    // empty floor it gives null.
    DesignObject* LastOnWorkingFloor() const
    {
        DesignObject* last = nullptr;
        for (DesignObject* o = design_->workingFloor->firstObject; o; o = o->next) last = o;
        return last;
    }

    // The procedure on the template, answered by the driver; its result.
    INT_PTR RunOn(const DialogTemplate& form, DLGPROC procedure, DialogDriver& driver)
    {
        // -2 is none of the results the tests look for, so a dialog that never ran cannot pass for
        // one. The check below is an EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        INT_PTR result = -2;
        EXPECT_TRUE(driver.Run([&] {
            result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), form.get(), frame_,
                                             procedure, 0);
        })) << driver.failure();
        return result;
    }
};

// The shape dialogs' form: fields 3 and 4 with captions 5 and 6, the pages
// 7, 8, 19, 20 and the anchors 13..17.
DialogTemplate ShapeForm(const char* caption)
{
    DialogTemplate form(caption, 220, 150);
    form.Edit(3, 60, 10, 80, 13).Edit(4, 60, 28, 80, 13);
    form.Control("Static", SS_LEFT, 5, "", 10, 12, 46, 8);
    form.Control("Static", SS_LEFT, 6, "", 10, 30, 46, 8);
    // Column id % 5 and row id / 5 give each button a place of its own: 13 goes to (130, 78) and
    // 20 to (10, 106). A plain BS_RADIOBUTTON does not check itself when clicked, so the marks
    // depend on the procedure.
    for (int id : { 7, 8, 19, 20, 13, 14, 15, 16, 17 })
        form.Button(id, std::to_string(id).c_str(), 10 + (id % 5) * 40, 50 + (id / 5) * 14, 36,
                    10, BS_RADIOBUTTON | WS_TABSTOP);
    form.Button(IDOK, "OK", 100, 128, 50, 14).Button(IDCANCEL, "Cancel", 160, 128, 50, 14);
    return form;
}

TEST_F(NumericShapesTest, ShowFunctionsOpenNothingWithoutTemplates)
{
    AddBoxObject(kKindRectangle, 0, 0, 10, 10);
    const std::vector<uint8_t> before = SettingsBytes();
    const int objects = ObjectsOnWorkingFloor();
    // The functions can share one list because they have the same signature, no parameters and an
    // INT_PTR result. -1 is also what Windows returns when a dialog box cannot be created.
    for (INT_PTR (*show)() : { ShowMoveByValuesDialog, ShowCornerDialog, ShowScaleDialog,
                               ShowStretchDialog, ShowPointAlongSegmentDialog,
                               ShowRectangleShapeDialog, ShowCircleShapeDialog, ShowShapeDialog602,
                               ShowMultigonShapeDialog, ShowLineShapeDialog, ShowShapeDialog605,
                               ShowArcByCentreDialog, ShowArcByPointsDialog })
        EXPECT_EQ(-1, show());
    EXPECT_TRUE(ChangedOffsets(before).empty());
    EXPECT_EQ(objects, ObjectsOnWorkingFloor());
}

// A rectangle by its corner of least X and greatest Y: position (0, 0) and
// size (10, 5) span X 0..10 and Y -5..0 about the view's reference; a zero
// size makes nothing and ends with 0.
TEST_F(NumericShapesTest, RectangleFromTypedNumbers)
{
    DialogTemplate form = ShapeForm("Rectangle");
    const int objects = ObjectsOnWorkingFloor();
    DialogDriver driver("Rectangle");
    // Fields 3 and 4 serve both pages. The dialog opens on the position (button 8), so that is
    // typed first, and button 7 then turns the same fields to width and height.
    driver.Look().SetText(3, "0").SetText(4, "0").Click(7).Look().SetText(3, "10")
        .SetText(4, "5").Ok();
    EXPECT_EQ(IDOK, RunOn(form, RectangleShapeDlgProc, driver));
    EXPECT_EQ(8, driver.Seen(0).CheckedAmong(7, 8));
    EXPECT_EQ(13, driver.Seen(0).CheckedAmong(13, 17));
    EXPECT_EQ("X - Axis", driver.Seen(0).Text(5));
    EXPECT_EQ("Width", driver.Seen(1).Text(5));
    EXPECT_TRUE(driver.Seen(0).Enabled(IDOK));
    ASSERT_EQ(objects + 1, ObjectsOnWorkingFloor());
    DesignObject* shape = LastOnWorkingFloor();
    ASSERT_EQ(kKindRectangle, shape->kind);
    EXPECT_NEAR(100.0f, shape->viewBox[kBoxLeft], 0.01f);
    EXPECT_NEAR(100.0f + Page(10), shape->viewBox[kBoxRight], 0.01f);
    // Typed Y grows upward and the view box grows downward, so the span of Y from -5 to 0 becomes
    // 50 to 50 + Page(5).
    EXPECT_NEAR(50.0f, shape->viewBox[kBoxTop], 0.01f);
    EXPECT_NEAR(50.0f + Page(5), shape->viewBox[kBoxBottom], 0.01f);

    DialogDriver zero("Rectangle");
    // One side of 0 is enough to refuse the shape, even with a width of 10; the count below still
    // includes only the first rectangle.
    zero.Click(7).SetText(3, "10").SetText(4, "0").Ok();
    EXPECT_EQ(0, RunOn(form, RectangleShapeDlgProc, zero));
    EXPECT_EQ(objects + 1, ObjectsOnWorkingFloor());
}

// OK waits on the position page; the radius page takes one value and the
// circle is centred on the position.
TEST_F(NumericShapesTest, CircleFromItsRadius)
{
    DialogTemplate form = ShapeForm("Circle");
    DialogDriver driver("Circle");
    // Button 19 turns field 3 from the position's X to the radius, so the position must be typed
    // before it. The radius counts without its sign: -12 gives the circle of 12.
    driver.Look().SetText(3, "6").SetText(4, "-6").Click(19).Look().SetText(3, "-12").Ok();
    EXPECT_EQ(IDOK, RunOn(form, CircleShapeDlgProc, driver));
    EXPECT_FALSE(driver.Seen(0).Enabled(IDOK));
    EXPECT_EQ(17, driver.Seen(0).CheckedAmong(13, 17));
    EXPECT_TRUE(driver.Seen(1).Enabled(IDOK));
    EXPECT_FALSE(driver.Seen(1).Visible(4));
    EXPECT_EQ("Radius", driver.Seen(1).Text(5));
    DesignObject* circle = LastOnWorkingFloor();
    ASSERT_NE(nullptr, circle);
    // The typed Y of -6 lies below the reference point, which in the view box means adding
    // Page(6).
    const float cx = 100.0f + Page(6), cy = 50.0f + Page(6);
    EXPECT_NEAR(cx - Page(12), circle->viewBox[kBoxLeft], 0.05f);
    EXPECT_NEAR(cx + Page(12), circle->viewBox[kBoxRight], 0.05f);
    EXPECT_NEAR(cy - Page(12), circle->viewBox[kBoxTop], 0.05f);
    EXPECT_NEAR(cy + Page(12), circle->viewBox[kBoxBottom], 0.05f);
}

// A line whose end is its start, and an arc whose second point has a typed
// X of 0, make nothing.
TEST_F(NumericShapesTest, LinesAndArcsWithoutExtentMakeNothing)
{
    DialogTemplate line("Line", 220, 120);
    // The line procedure uses its own numbering: fields 5 and 6 with captions 7 and 8, button 3
    // for the end point and button 10 for angle and length.
    line.Edit(5, 60, 10, 80, 13).Edit(6, 60, 28, 80, 13);
    line.Control("Static", SS_LEFT, 7, "", 10, 12, 46, 8);
    line.Control("Static", SS_LEFT, 8, "", 10, 30, 46, 8);
    for (int id : { 3, 4, 9, 10 })
        line.Button(id, std::to_string(id).c_str(), 10 + id * 20, 60, 18, 10,
                    BS_RADIOBUTTON | WS_TABSTOP);
    line.Button(IDOK, "OK", 100, 98, 50, 14).Button(IDCANCEL, "Cancel", 160, 98, 50, 14);
    const int objects = ObjectsOnWorkingFloor();
    DialogDriver same("Line");
    // The dialog opens on the start point; button 3 turns the fields to the end, where the same
    // pair is typed again.
    same.SetText(5, "3").SetText(6, "4").Click(3).Look().SetText(5, "3").SetText(6, "4").Ok();
    EXPECT_EQ(0, RunOn(line, LineShapeDlgProc, same));
    EXPECT_TRUE(same.Seen().Enabled(10));
    EXPECT_EQ(objects, ObjectsOnWorkingFloor());
    // By angle and length from the start: 90 degrees, 2 feet.
    DialogDriver polar("Line");
    // Button 10 is disabled while the start is entered, so button 3 has to be clicked before it.
    polar.Look().SetText(5, "0").SetText(6, "0").Click(3).Click(10).Look().SetText(5, "90")
        .SetText(6, "24").Ok();
    EXPECT_EQ(IDOK, RunOn(line, LineShapeDlgProc, polar));
    EXPECT_FALSE(polar.Seen(0).Enabled(10));
    EXPECT_EQ("Angle", polar.Seen(1).Text(7));
    ASSERT_EQ(objects + 1, ObjectsOnWorkingFloor());
    DesignObject* made = LastOnWorkingFloor();
    // 90 degrees points the 24 inches straight along the view's vertical, which leaves a box
    // Page(24) high and without width.
    EXPECT_NEAR(Page(24), made->viewBox[kBoxBottom] - made->viewBox[kBoxTop], 0.05f);
    EXPECT_NEAR(0.0f, made->viewBox[kBoxRight] - made->viewBox[kBoxLeft], 0.05f);

    DialogTemplate arc("Arc", 220, 120);
    // One form serves both arc procedures; they differ in field 19, which the centre procedure
    // shows and the points procedure hides.
    arc.Edit(3, 60, 10, 60, 13).Edit(4, 130, 10, 60, 13).Edit(15, 60, 28, 60, 13)
        .Edit(16, 130, 28, 60, 13).Edit(19, 60, 46, 60, 13);
    for (int id : { 17, 18, 20 }) arc.Control("Static", SS_LEFT, id, "", 10, id * 3, 46, 8);
    arc.Button(12, "Points", 10, 70, 40, 10, BS_RADIOBUTTON | WS_TABSTOP);
    arc.Button(13, "Centre", 60, 70, 40, 10, BS_RADIOBUTTON | WS_TABSTOP);
    arc.Button(IDOK, "OK", 100, 98, 50, 14).Button(IDCANCEL, "Cancel", 160, 98, 50, 14);
    DialogDriver points("Arc");
    // Only the second point is typed; fields 3 and 4 keep what the dialog opened with.
    points.Look().SetText(15, "0").SetText(16, "12").Ok();
    EXPECT_EQ(0, RunOn(arc, ArcByPointsDlgProc, points));
    EXPECT_FALSE(points.Seen().Visible(19));
    EXPECT_EQ("X - Axis", points.Seen().Text(17));
    // The one extra object is still the line drawn by angle and length, so the refused arc added
    // nothing.
    EXPECT_EQ(objects + 1, ObjectsOnWorkingFloor());
    DialogDriver centre("Arc");
    centre.Look().SetText(15, "12").SetText(16, "0").SetText(19, "90").Ok();
    EXPECT_EQ(IDOK, RunOn(arc, ArcByCentreDlgProc, centre));
    EXPECT_TRUE(centre.Seen().Visible(19));
    EXPECT_EQ(objects + 2, ObjectsOnWorkingFloor());
}

// Move by values and scale act on the selection in the plan's x and z.
TEST_F(NumericShapesTest, SelectionMovedAndScaledByTypedValues)
{
    DesignObject* box = AddBoxObject(kKindRectangle, 100, 100, 160, 140);
    ASSERT_NE(nullptr, box);
    // Both dialogs below act on the selection, so the box is selected first and stays selected
    // from the move to the scaling.
    SetObjectSelected(box, 1, 0);
    DialogTemplate move("Move By", 200, 90);
    move.Edit(5, 60, 10, 80, 13).Edit(6, 60, 28, 80, 13);
    move.Control("Static", SS_LEFT, 7, "", 10, 12, 46, 8);
    move.Control("Static", SS_LEFT, 8, "", 10, 30, 46, 8);
    move.Button(9, "Cartesian", 10, 48, 60, 10, BS_RADIOBUTTON | WS_TABSTOP);
    move.Button(10, "Polar", 80, 48, 60, 10, BS_RADIOBUTTON | WS_TABSTOP);
    move.Button(IDOK, "OK", 80, 68, 50, 14).Button(IDCANCEL, "Cancel", 140, 68, 50, 14);
    DialogDriver driver("Move By");
    driver.Look().SetText(5, "10").SetText(6, "5").Ok();
    EXPECT_EQ(IDOK, RunOn(move, MoveByValuesDlgProc, driver));
    EXPECT_EQ(9, driver.Seen().CheckedAmong(9, 10));
    EXPECT_NEAR(100.0f + Page(10), box->firstSegment->point[0], 0.05f);
    // A typed Y of 5 moves up the plan, which lowers z.
    EXPECT_NEAR(100.0f - Page(5), box->firstSegment->point[2], 0.05f);

    DialogTemplate scale("Scale", 220, 120);
    // Here fields 4 and 5 hold percentages, with captions 6 and 7, so the numbers are one less
    // than on the move form.
    scale.Edit(4, 60, 10, 80, 13).Edit(5, 60, 28, 80, 13);
    scale.Control("Static", SS_LEFT, 6, "", 10, 12, 46, 8);
    scale.Control("Static", SS_LEFT, 7, "", 10, 30, 46, 8);
    // With six columns each button again gets its own place: 3 and 9 share a column but lie in
    // rows 0 and 1.
    for (int id : { 8, 9, 3, 15, 16, 17, 18 })
        scale.Button(id, std::to_string(id).c_str(), 10 + (id % 6) * 30, 50 + (id / 6) * 14, 28,
                     10, BS_RADIOBUTTON | WS_TABSTOP);
    scale.Button(IDOK, "OK", 100, 98, 50, 14).Button(IDCANCEL, "Cancel", 160, 98, 50, 14);
    // Measured after the move and before the scaling, since the move has already shifted the box.
    const float width = box->viewBox[kBoxRight] - box->viewBox[kBoxLeft];
    const float middle = (box->viewBox[kBoxRight] + box->viewBox[kBoxLeft]) / 2.0f;
    DialogDriver doubled("Scale");
    // 200 and 100 double the width and leave the other direction alone. The dialog opens with
    // button 16 checked and the middle stays where it was, so each side moves out by half the old
    // width.
    doubled.Look().SetText(4, "200").SetText(5, "100").Ok();
    EXPECT_EQ(IDOK, RunOn(scale, ScaleDlgProc, doubled));
    EXPECT_EQ("X - Axis %", doubled.Seen().Text(6));
    EXPECT_EQ(16, doubled.Seen().CheckedAmong(15, 18));
    EXPECT_NEAR(2.0f * width, box->viewBox[kBoxRight] - box->viewBox[kBoxLeft], 0.1f);
    EXPECT_NEAR(middle, (box->viewBox[kBoxRight] + box->viewBox[kBoxLeft]) / 2.0f, 0.1f);

    // Cancel changes nothing.
    const float left = box->firstSegment->point[0];
    DialogDriver cancel("Scale");
    // 50 would halve the box, so a scaling applied before OK would show in the first point. Cancel
    // ends this dialog with 0, not with IDCANCEL.
    cancel.SetText(4, "50").Cancel();
    EXPECT_EQ(0, RunOn(scale, ScaleDlgProc, cancel));
    EXPECT_EQ(left, box->firstSegment->point[0]);
}

}  // namespace
