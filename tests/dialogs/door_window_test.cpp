// The door and window properties dialogs: the tool defaults from the
// frame's commands, and a door or window of the sheet through a
// double-click, whose values go back into it on OK while the tool defaults
// keep them either way.
#include "dialog_fixture.h"

#include "elements/elements.h"
#include "support/injected_input.h"

#include <cmath>
#include <string>

namespace {

using namespace dialog_testing;

const char kDoor[] = "Door Properties";
const char kWindow[] = "Window Properties";
const int kHinged = 3026, kFrench = 3029, kPocket = 3031, kSlidingGlass = 3033, kGarage = 3034;
const int kCased = 3023, kDoubleHung = 3023, kCasement = 3024, kQuarterRound = 3026;
const int kTriangle = 3036;

class DoorWindowTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        if (HasFatalFailure()) return;
        settings_->planScaleRatio = 36.0f;   // two page units per inch
    }
    // A door of the sheet in a wall along z = 50; its record's sizes in
    // page units.
    DesignObject* Door(int16_t style, float swingDegrees)
    {
        DesignObject* door = AddOpening(kKindDoor, style, 0, 200, 50);
        if (!door) return nullptr;
        DoorWindowType* r = Record(door);
        r->width = 72.0f;
        r->height = 160.0f;
        r->elevation = 20.0f;
        r->trimWidth = 3.5f;
        r->swingAngle = (float)(swingDegrees * 0.017453292519943295);
        return door;
    }
    DesignObject* Window(int16_t style, int16_t columns, int16_t rows)
    {
        DesignObject* window = AddOpening(kKindWindow, style, 0, 200, 50);
        if (!window) return nullptr;
        DoorWindowType* r = Record(window);
        r->width = 72.0f;
        r->height = 96.0f;
        r->elevation = 60.0f;
        r->trimWidth = 2.0f;
        r->verticalBars = columns;
        r->horizontalBars = rows;
        window->penColor[0] = 1111;
        return window;
    }
    bool OpenDoorCommand(DialogDriver& driver)
    {
        return driver.Run([&] { Send(kCmdWallProperties + 1); });
    }
    bool OpenWindowCommand(DialogDriver& driver)
    {
        return driver.Run([&] { Send(kCmdWallProperties + 2); });
    }
};

// ---- doors --------------------------------------------------------------------------

// From the tool no swing angle, hinge or flip control shows, whatever style
// is chosen; a switch between narrow and wide doors gives the usual sizes of
// the new kind, other switches keep the typed ones.
TEST_F(DoorWindowTest, DoorToolDefaultsWithStyleSwitches)
{
    const int attributes[] = { IDC_DOOR_REVERSE_HINGES, IDC_DOOR_FLIP, IDC_DOOR_SWING_FIELD,
                               IDC_DOOR_SWING_LABEL, IDC_DOOR_ATTRIBUTES_GROUP };
    settings_->doorStyle = 503;
    settings_->doorWidth = 96.0f;
    DialogDriver driver(kDoor);
    driver.Look().Click(kHinged).Look().SetText(IDC_DOOR_WIDTH, "40").Click(kFrench).Look()
        .Click(kPocket).Look().Ok();
    ASSERT_TRUE(OpenDoorCommand(driver)) << driver.failure();
    EXPECT_EQ(kGarage, driver.Seen(0).CheckedAmong(3023, 3034));
    EXPECT_EQ(IDC_DOOR_WIDTH, driver.Seen(0).focusId);
    for (size_t n = 0; n < driver.Looks().size(); n++)
        for (int id : attributes) EXPECT_FALSE(driver.Seen(n).Visible(id)) << n << " " << id;
    EXPECT_EQ(LengthText(30.0f), driver.Seen(1).Text(IDC_DOOR_WIDTH));
    EXPECT_EQ(LengthText(80.0f), driver.Seen(1).Text(IDC_DOOR_HEIGHT));
    EXPECT_EQ(LengthText(3.0f), driver.Seen(1).Text(IDC_DOOR_TRIM));
    EXPECT_EQ("40", driver.Seen(2).Text(IDC_DOOR_WIDTH));
    EXPECT_EQ(510, settings_->doorStyle);
    EXPECT_EQ(40.0f, settings_->doorWidth);
    EXPECT_EQ(80.0f, settings_->doorHeight);
    EXPECT_EQ(3.0f, settings_->doorTrimWidth);

    // An opening to sliding glass: 72 wide; garage to sliding glass keeps it.
    struct Case {
        int16_t from;
        float width;
    } cases[] = { { 500, 72.0f }, { 503, 50.0f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        settings_->doorStyle = c.from;
        settings_->doorWidth = 50.0f;
        DialogDriver slide(kDoor);
        slide.Click(kSlidingGlass).Ok();
        ASSERT_TRUE(OpenDoorCommand(slide)) << slide.failure();
        EXPECT_EQ(502, settings_->doorStyle);
        EXPECT_EQ(c.width, settings_->doorWidth);
    }
}

// A style outside the table shows as a cased opening but is kept until a
// radio is clicked; sizes are taken as their absolute values.
TEST_F(DoorWindowTest, UnknownDoorStyleAndNegativeSizes)
{
    settings_->doorStyle = 512;
    DialogDriver driver(kDoor);
    driver.Look().SetText(IDC_DOOR_WIDTH, "-32").SetText(IDC_DOOR_TRIM, "-2").Ok();
    ASSERT_TRUE(OpenDoorCommand(driver)) << driver.failure();
    EXPECT_EQ(kCased, driver.Seen().CheckedAmong(3023, 3034));
    EXPECT_EQ(512, settings_->doorStyle);
    EXPECT_EQ(32.0f, settings_->doorWidth);
    EXPECT_EQ(2.0f, settings_->doorTrimWidth);
}

// A hinged door swinging 90 degrees: "Reverse Hinges" inverts its hinge
// side and keeps the angle; the door tool then holds the door's values.
TEST_F(DoorWindowTest, HingedDoorReversesItsHingesAndLendsItsValuesToTheTool)
{
    DesignObject* door = Door(501, 90.0f);
    ASSERT_NE(nullptr, door);
    ClearUndoHistory();
    DialogDriver driver(kDoor);
    driver.Look().Click(IDC_DOOR_REVERSE_HINGES).Ok();
    ASSERT_TRUE(driver.Run([&] { DoubleClick(100, 50); })) << driver.failure();
    const DialogLook& look = driver.Seen();
    EXPECT_EQ(kHinged, look.CheckedAmong(3023, 3034));
    EXPECT_EQ("90", look.Text(IDC_DOOR_SWING_FIELD));
    EXPECT_TRUE(look.Visible(IDC_DOOR_REVERSE_HINGES));
    EXPECT_FALSE(look.Checked(IDC_DOOR_REVERSE_HINGES));
    EXPECT_TRUE(look.Visible(IDC_DOOR_ATTRIBUTES_GROUP));
    EXPECT_FALSE(look.Visible(IDC_DOOR_FLIP));
    EXPECT_EQ(LengthText(36.0f), look.Text(IDC_DOOR_WIDTH));
    EXPECT_EQ(LengthText(10.0f), look.Text(IDC_DOOR_ELEVATION));

    DoorWindowType* r = Record(door);
    EXPECT_EQ(1, r->flipped);
    EXPECT_NEAR(1.5707963f, r->swingAngle, 1e-5f);
    EXPECT_EQ(4, r->swingFlags);
    EXPECT_EQ(72.0f, r->width);
    EXPECT_EQ(20.0f, r->elevation);
    EXPECT_EQ("Door Properties", LastUndoLabel());
    // The door tool goes on with the door's style and sizes.
    EXPECT_EQ(501, settings_->doorStyle);
    EXPECT_EQ(36.0f, settings_->doorWidth);
    EXPECT_EQ(80.0f, settings_->doorHeight);
    EXPECT_EQ(3.5f, settings_->doorTrimWidth);
    EXPECT_EQ(0, gEditingExistingDoor);
}

TEST_F(DoorWindowTest, SwingAnglesFlipStatesElevationsAndCancel)
{
    struct Case {
        const char* angle;
        int16_t flags;
    } cases[] = { { "200", 0 }, { "-270", 4 }, { "180", 4 }, { "-90", 0 } };
    DesignObject* door = Door(506, 45.0f);
    ASSERT_NE(nullptr, door);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        DialogDriver driver(kDoor);
        driver.SetText(IDC_DOOR_SWING_FIELD, c.angle).Ok();
        ASSERT_TRUE(driver.Run([&] { DoubleClick(100, 50); })) << driver.failure();
        EXPECT_EQ(c.flags, Record(door)->swingFlags);
        EXPECT_NEAR(std::atof(c.angle) * 0.017453292519943295, Record(door)->swingAngle, 1e-5);
    }

    // The elevation is kept in whole inches up to 255: a typed 300 is not
    // wrapped to 44.
    const struct {
        const char* typed;
        float page;
    } elevations[] = { { "300", 510.0f }, { "30.75", 60.0f }, { "-12", 24.0f } };
    for (const auto& e : elevations) {
        SCOPED_TRACE(e.typed);
        DialogDriver driver(kDoor);
        driver.SetText(IDC_DOOR_ELEVATION, e.typed).Ok();
        ASSERT_TRUE(driver.Run([&] { DoubleClick(100, 50); })) << driver.failure();
        EXPECT_EQ(e.page, Record(door)->elevation);
    }

    // A pocket door shows its flip box, which flips it.
    DoorWindowType* r = Record(door);
    r->style = 510;
    r->flipped = 0;
    DialogDriver flip(kDoor);
    flip.Look().Click(IDC_DOOR_FLIP).Ok();
    ASSERT_TRUE(flip.Run([&] { DoubleClick(100, 50); })) << flip.failure();
    EXPECT_TRUE(flip.Seen().Visible(IDC_DOOR_FLIP));
    EXPECT_FALSE(flip.Seen().Visible(IDC_DOOR_SWING_FIELD));
    EXPECT_FALSE(flip.Seen().Visible(IDC_DOOR_REVERSE_HINGES));
    EXPECT_EQ(1, r->flipped);

    // Cancel leaves the door as it was, yet stores the step and lends the
    // door's values to the tool.
    const DoorWindowType kept = *r;
    ClearUndoHistory();
    settings_->doorWidth = 12.0f;
    DialogDriver cancel(kDoor);
    cancel.Click(kGarage).SetText(IDC_DOOR_WIDTH, "99").Click(IDC_DOOR_FLIP).Cancel();
    ASSERT_TRUE(cancel.Run([&] { DoubleClick(100, 50); })) << cancel.failure();
    EXPECT_EQ(0, memcmp(&kept, r, sizeof kept));
    EXPECT_EQ(1, UndoSteps());
    EXPECT_EQ(36.0f, settings_->doorWidth);
}

// ---- windows ------------------------------------------------------------------------

TEST_F(DoorWindowTest, WindowStylesShowTheGrilleOrTheFlips)
{
    const int grille[] = { IDC_WINDOW_GRILLE_GROUP, IDC_WINDOW_PREVIEW, IDC_WINDOW_COLUMNS_BAR,
                           IDC_WINDOW_ROWS_BAR };
    struct Case {
        int16_t style, columns, rows;
        int radio;
    } cases[] = { { 600, 0, 1, kDoubleHung }, { 600, 2, 2, kCasement },
                  { 626, 0, 0, kQuarterRound }, { 606, 0, 0, 3028 }, { 625, 0, 0, 3030 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        settings_->windowStyle = c.style;
        settings_->windowGrilleColumns = c.columns;
        settings_->windowGrilleRows = c.rows;
        DialogDriver driver(kWindow);
        driver.Look().Ok();
        ASSERT_TRUE(OpenWindowCommand(driver)) << driver.failure();
        const DialogLook& look = driver.Seen();
        EXPECT_EQ(c.radio, look.CheckedAmong(3023, 3041));
        for (int id : grille) EXPECT_EQ(c.style == 600, look.Visible(id)) << id;
        EXPECT_EQ(c.style != 600, look.Visible(IDC_WINDOW_FLIP_H));
        EXPECT_EQ(c.style != 600, look.Visible(IDC_WINDOW_FLIP_V));
        // OK without a click keeps the style, even one without a radio.
        EXPECT_EQ(c.style, settings_->windowStyle);
    }

    // Double Hung, then Triangle: the grille goes and the flips come.
    settings_->windowStyle = 600;
    settings_->windowGrilleColumns = 0;
    settings_->windowGrilleRows = 1;
    gWindowFlipH = 0;
    DialogDriver driver(kWindow);
    driver.Click(kTriangle).Look().Click(IDC_WINDOW_FLIP_H).SetText(IDC_WINDOW_TRIM, "0").Ok();
    ASSERT_TRUE(OpenWindowCommand(driver)) << driver.failure();
    for (int id : grille) EXPECT_FALSE(driver.Seen().Visible(id)) << id;
    EXPECT_TRUE(driver.Seen().Visible(IDC_WINDOW_FLIP_H));
    EXPECT_EQ(618, settings_->windowStyle);
    EXPECT_EQ(1, gWindowFlipH);
    // A trim width below 1 is taken as 1.
    EXPECT_EQ(1.0f, settings_->windowTrimWidth);
}

TEST_F(DoorWindowTest, GrilleBarsStayWithinZeroToFour)
{
    settings_->windowStyle = 600;
    settings_->windowGrilleColumns = 4;
    settings_->windowGrilleRows = 1;
    DialogDriver driver(kWindow);
    driver.Scroll(IDC_WINDOW_COLUMNS_BAR, SB_LINERIGHT)
        .Scroll(IDC_WINDOW_ROWS_BAR, SB_PAGEDOWN)
        .Scroll(IDC_WINDOW_ROWS_BAR, SB_LINEUP)
        .Scroll(IDC_WINDOW_ROWS_BAR, SB_LINEUP)
        .Scroll(IDC_WINDOW_ROWS_BAR, SB_LINEUP)
        .Look()
        .Scroll(IDC_WINDOW_COLUMNS_BAR, SB_THUMBPOSITION, 3)
        .Scroll(IDC_WINDOW_ROWS_BAR, SB_ENDSCROLL)
        .Ok();
    ASSERT_TRUE(OpenWindowCommand(driver)) << driver.failure();
    EXPECT_EQ(4, driver.Seen().Control(IDC_WINDOW_COLUMNS_BAR).scrollPosition);
    EXPECT_EQ(0, driver.Seen().Control(IDC_WINDOW_ROWS_BAR).scrollPosition);
    EXPECT_EQ(4, driver.Seen().Control(IDC_WINDOW_ROWS_BAR).scrollMaximum);
    EXPECT_EQ(3, settings_->windowGrilleColumns);
    EXPECT_EQ(0, settings_->windowGrilleRows);
}

// Three columns and one row: vertical bars at a quarter, a half and three
// quarters of the preview's inner width and a horizontal bar at half its
// inner height, two pixels wide, in a twice black-framed white field.
TEST_F(DoorWindowTest, GrillePreviewDrawsEvenlySpacedBars)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 82, 42);
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(dc && bitmap);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT area = { 0, 0, 82, 42 };
    PaintGrillePreview(dc, area, 3, 1);
    auto black = [&](int x, int y) { return GetPixel(dc, x, y) == RGB(0, 0, 0); };
    // Inner rectangle 1..81 x 1..41: 80 wide, 40 high.
    EXPECT_TRUE(black(0, 20) && black(1, 20) && black(81, 20) && black(80, 20));
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, 10, 10));
    for (int x : { 21, 41, 61 }) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(black(x, 10) || black(x - 1, 10));
        EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, x + 3, 10));
    }
    EXPECT_TRUE(black(10, 21) || black(10, 20));
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, 10, 26));
    int verticals = 0;
    for (int x = 2; x < 80; x++)
        if (black(x, 10) && !black(x - 1, 10)) verticals++;
    EXPECT_EQ(3, verticals);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// A window of the sheet: its values fill the dialog, go back on OK, stay on
// Cancel; the window tool keeps them either way.
TEST_F(DoorWindowTest, DoubleClickedWindowTakesTheValuesOnOkOnly)
{
    DesignObject* window = Window(611, 0, 0);
    ASSERT_NE(nullptr, window);
    Record(window)->flipped = 1;
    Record(window)->swingFlags = 1;
    DialogDriver driver(kWindow);
    driver.Look().Click(IDC_WINDOW_FLIP_V).SetText(IDC_WINDOW_ELEVATION, "-30").Ok();
    ASSERT_TRUE(driver.Run([&] { DoubleClick(100, 50); })) << driver.failure();
    const DialogLook& look = driver.Seen();
    EXPECT_EQ(3034, look.CheckedAmong(3023, 3041));
    EXPECT_TRUE(look.Checked(IDC_WINDOW_FLIP_H));
    EXPECT_TRUE(look.Checked(IDC_WINDOW_FLIP_V));
    EXPECT_EQ(LengthText(36.0f), look.Text(IDC_WINDOW_WIDTH));
    EXPECT_EQ(LengthText(30.0f), look.Text(IDC_WINDOW_ELEVATION));
    DoorWindowType* r = Record(window);
    EXPECT_EQ(1, r->flipped);
    EXPECT_EQ(0, r->swingFlags);
    EXPECT_EQ(60.0f, r->elevation);
    EXPECT_EQ(611, r->style);
    EXPECT_EQ(1111, window->penColor[0]);
    EXPECT_EQ("Window Properties", LastUndoLabel());

    const DoorWindowType kept = *r;
    DialogDriver cancel(kWindow);
    cancel.Click(3041).SetText(IDC_WINDOW_WIDTH, "10").Cancel();
    ASSERT_TRUE(cancel.Run([&] { DoubleClick(100, 50); })) << cancel.failure();
    EXPECT_EQ(0, memcmp(&kept, r, sizeof kept));
    EXPECT_EQ(611, settings_->windowStyle);
    EXPECT_EQ(36.0f, settings_->windowWidth);
    EXPECT_EQ(1111, settings_->windowColor[0]);
}

// The door dialog's width typed with the keys.
class DoorDesktop : public DoorWindowTest {};

TEST_F(DoorDesktop, TypedWidthReachesTheDoor)
{
    DesignObject* door = Door(501, 90.0f);
    ASSERT_NE(nullptr, door);
    DialogDriver driver(kDoor);
    driver.Type(IDC_DOOR_WIDTH, "2' 10").Ok();
    ASSERT_TRUE(driver.Run([&] { DoubleClick(100, 50); })) << driver.failure();
    EXPECT_EQ(68.0f, Record(door)->width);
}

}  // namespace
