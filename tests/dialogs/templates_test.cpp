// The dialog templates as the program and its language module hold them:
// each dialog's caption and controls, the controls it keeps hidden or
// beyond its edge, the pictures of its icons; and the templates that
// neither holds, whose show functions change nothing.
#include <gtest/gtest.h>

#include "app/app.h"
#include "dialogs/dialogs.h"
#include "resource.h"
#include "support/design_fixture.h"
#include "support/testing.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// What one dialog template is expected to hold, as CheckTemplates compares it with the created
// window. Control ids count only within their own dialog: 3 is "English" in 1026 but "Direction"
// in 1051.
struct TemplateCase {
    int id;
    const char* caption;
    std::vector<int> shown;       // visible, inside the dialog's area
    std::vector<int> hidden;      // present but not visible
    std::vector<int> outside;     // visible, beyond the dialog's area
    std::vector<std::pair<int, const char*>> texts;
};

// Both ends are included, so Range(5, 5) gives just 5; a last below first gives an empty list.
std::vector<int> Range(int first, int last)
{
    std::vector<int> ids;
    for (int id = first; id <= last; id++) ids.push_back(id);
    return ids;
}

// Takes the first list by value, so the caller's list, such as wallCommon, stays as it was.
// Duplicates are not removed.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives the texts consecutive ids: seven texts from 8 on belong to the controls 8 to 14. Only the
// pointers are stored, which suits string literals because they last as long as the program.
std::vector<std::pair<int, const char*>> Texts(int first, const std::vector<const char*>& texts)
{
    std::vector<std::pair<int, const char*>> pairs;
    for (size_t i = 0; i < texts.size(); i++) pairs.push_back({ first + (int)i, texts[i] });
    return pairs;
}

// The order matters, as the first name belongs to control 3023. Twelve names therefore reach 3034,
// the end of the range listed for the door dialog.
const std::vector<const char*> kDoorStyles = {
    "Cased Opening", "Arched Opening", "Elliptical Opening", "Hinged Door", "Arch Door",
    "Elliptical Arch Door", "French Door", "9-Light Door", "Pocket Door", "Bi-Fold Door",
    "Sliding Glass Door", "Garage Door"
};
// Nineteen names, for the controls 3023 to 3041 of the window dialog.
const std::vector<const char*> kWindowStyles = {
    "Double Hung", "Casement/Picture", "Half Round", "Quarter Round", "Arch", "Quarter Arch",
    "Chord", "Quarter Chord", "Elliptical", "Quarter Elliptical", "Double Chip Corner",
    "Chip Corner", "Trapezoid", "Triangle", "Triangle Corner", "Pentagon", "Parallelogram",
    "Octagon", "Circle"
};

std::vector<TemplateCase> Cases()
{
    const std::vector<int> wallCommon = Join(Range(5, 5), Join(Range(8, 14), { 43, 200, 201 }));
    // The exterior wall dialog shows these controls; the interior one must hold them too, but
    // hidden.
    const std::vector<int> wallOptions = { 6, 7, 15, 16, 101, 110, 111 };
    // Each case goes through this, so OK and Cancel must be visible and inside the area in each
    // dialog.
    auto withButtons = [](std::vector<int> ids) { return Join(ids, { IDOK, IDCANCEL }); };
    // Adds single labels to a run made by Texts, for ids that do not follow on from the run.
    auto withTexts = [](std::vector<std::pair<int, const char*>> a,
                        std::vector<std::pair<int, const char*>> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Each row gives the id, caption, shown, hidden and outside controls, then the texts. A
    // control without a text is checked only for its presence, visibility or place. Texts may also
    // name controls that are hidden or outside, such as 25 and 7 of the roof dialog.
    return {
        { 1018, "Exterior Wall Properties", withButtons(Join(wallCommon, wallOptions)), {}, {},
          withTexts(Texts(8, { "2\"", "4\"", "6\"", "8\"", "10\"", "12\"", "Custom:" }),
                    { { 15, "Automatic Flooring" }, { 16, "Include Foundation" },
                      { 110, "Flooring Thickness:" }, { 111, "Perimeter Footing Width:" },
                      { 200, "Wall Stud Spacing:" }, { 201, "(on centers)" } }) },
        { 1081, "Interior Wall Properties", withButtons(wallCommon), wallOptions, {},
          Texts(8, { "2\"", "4\"", "6\"", "8\"", "10\"", "12\"", "Custom:" }) },
        { 1019, "Door Properties",
          withButtons(Join(Join(Range(3023, 3034), Range(300, 311)),
                           { 23, 24, 25, 28, 19, 44, 101, 84, 85, 3000, 3001 })),
          {}, {},
          withTexts(Texts(3023, kDoorStyles),
                    { { 19, "Dimensions" }, { 44, "Type" }, { 101, "Door Attributes" },
                      { 84, "Door Swing Angle (degrees):" }, { 3000, "Reverse Hinges" },
                      { 3001, "Flip Door" } }) },
        { 1020, "Window Properties",
          withButtons(Join(Join(Range(3023, 3041), Range(300, 318)),
                           { 23, 24, 25, 28, 19, 44, 6, 26, 17, 29, 200, 201 })),
          {}, {},
          withTexts(Texts(3023, kWindowStyles),
                    { { 6, "Grill" }, { 200, "Flip Horizontally" }, { 201, "Flip Vertically" } }) },
        { 1021, "Roof Properties", withButtons(Join(Range(9, 14), { 5, 6, 100 })), { 25 },
          { 3, 7 },
          withTexts(Texts(9, { "4:12", "6:12", "8:12", "10:12", "12:12", "Custom:" }),
                    { { 6, "Pitch" }, { 100, ":12" }, { 25, "Cathedral Ceiling" },
                      { 7, "Roof Color" } }) },
        { 1023, "Dimension Properties", withButtons(Join(Range(8, 14), { 6, 15, 16 })), {},
          { 3, 7 }, { { 6, "Style" }, { 16, "Font..." }, { 7, "Dimension Color" } } },
        { 1025, "First Floor", withButtons({ 7, 101 }), {}, {}, { { 101, "Ceiling Height:" } } },
        { 1026, "Unit of Measure", withButtons({ 3, 4 }), {}, {}, { { 3, "English" }, { 4, "Metric" } } },
        { 1027, "Lot Size", withButtons({ 8, 9, 20 }), {}, {}, {} },
        { 1001, "Line Weight...", withButtons({ 6, 7, 101 }), {}, {}, { { 101, "Points:" } } },
        { 1051, "3D Lighting", withButtons(Join(Join(Range(50, 57), Range(200, 208)),
                                                { 3, 100, 15, 25, 26, 23, 22, 115, 31, 34, 42, 33, 32 })),
          {}, {},
          { { 3, "Direction" }, { 100, "Brightness" }, { 25, "Dim" }, { 26, "Bright" },
            { 115, "Intensity" }, { 34, "Low" }, { 42, "High" } } },
        { 1086, "Snapview Properties", withButtons({ 5, 6, 10 }), {}, {},
          { { 10, "Flip Image Horizontal" } } },
        { 500, "Move", withButtons({ 5, 6, 7, 8, 9, 10 }), {}, {},
          { { 9, "Cartesian" }, { 10, "Polar" }, { 7, "X Axis" }, { 8, "Y Axis" } } },
        { 1089, "Move Entire Plan", withButtons({ 5, 6, 7, 8, 9, 10 }), {}, {},
          { { 9, "Cartesian" }, { 10, "Polar" }, { 7, "Horizontal:" }, { 8, "Vertical:" } } },
        { 505, "Rotate", withButtons({ 3, 6, 7, 100 }), {}, {},
          { { 6, "Degrees" }, { 7, "Radians" }, { 100, "Angle:" } } },
        { 1090, "Rotate Entire Plan", withButtons({ 3, 6, 7, 100 }), {}, {},
          { { 6, "Degrees" }, { 7, "Radians" }, { 100, "Angle:" } } },
        { 1031, "Set Plan View Zoom", withButtons({ 6, 120, 100 }), {}, {},
          { { 120, "Zoom:" }, { 100, "%" } } },
    };
}

// Handles no message, so no program code fills, shows or moves a control, and the checks see the
// template as it is stored.
INT_PTR CALLBACK Passive(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// Reads the window's own style bits. IsWindowVisible would also depend on the parent windows being
// visible.
bool HasStyle(HWND window, LONG style)
{
    return (GetWindowLongA(window, GWL_STYLE) & style) == style;
}

// True only when the whole control fits. Touching the edge still counts as inside, but one pixel
// beyond it does not.
bool Inside(HWND dialog, HWND control)
{
    RECT client, r;
    GetClientRect(dialog, &client);
    GetWindowRect(control, &r);
    // GetWindowRect answers in screen coordinates; a null source window means the screen, and the
    // count of 2 converts both corners of the rectangle.
    MapWindowPoints(nullptr, dialog, (POINT*)&r, 2);
    return r.left >= client.left && r.top >= client.top && r.right <= client.right
        && r.bottom <= client.bottom;
}

// Keeps at most 255 characters, the last byte being needed for the closing zero.
std::string Text(HWND control)
{
    char text[256] = "";
    GetWindowTextA(control, text, sizeof text);
    return text;
}

// Takes the module as a parameter so that one table serves both the program and the language
// module. It must return void, because the fatal assertions inside leave the function with a plain
// return.
void CheckTemplates(HINSTANCE module)
{
    for (const TemplateCase& c : Cases()) {
        SCOPED_TRACE(c.id);
        // Creates a modeless dialog, which returns at once and needs no message loop. The result
        // is null when the module lacks the template.
        HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(c.id), nullptr, Passive, 0);
        ASSERT_NE(nullptr, dialog);
        // The right side is a std::string, so the characters are compared and not the pointers.
        EXPECT_EQ(c.caption, Text(dialog));
        for (int id : c.shown) {
            SCOPED_TRACE(id);
            HWND control = GetDlgItem(dialog, id);
            ASSERT_NE(nullptr, control);
            EXPECT_TRUE(HasStyle(control, WS_VISIBLE));
            EXPECT_TRUE(Inside(dialog, control));
        }
        for (int id : c.hidden) {
            SCOPED_TRACE(id);
            HWND control = GetDlgItem(dialog, id);
            ASSERT_NE(nullptr, control);
            EXPECT_FALSE(HasStyle(control, WS_VISIBLE));
        }
        for (int id : c.outside) {
            SCOPED_TRACE(id);
            HWND control = GetDlgItem(dialog, id);
            ASSERT_NE(nullptr, control);
            EXPECT_FALSE(Inside(dialog, control));
        }
        for (const auto& text : c.texts) {
            SCOPED_TRACE(text.first);
            EXPECT_EQ(text.second, Text(GetDlgItem(dialog, text.first)));
        }
        // The style icons show their pictures.
        const int icons = c.id == IDD_DOOR ? 12 : c.id == IDD_WINDOW ? 19 : 0;
        // The pictures start at 300, one for each style: 300 to 311 for doors and 300 to 318 for
        // windows. For other dialogs the count is 0 and the loop does not run.
        for (int i = 0; i < icons; i++) {
            SCOPED_TRACE(300 + i);
            HWND icon = GetDlgItem(dialog, 300 + i);
            ASSERT_NE(nullptr, icon);
            // STM_GETIMAGE returns the bitmap's handle, or 0 if the control has no picture.
            EXPECT_NE(0, SendMessageA(icon, STM_GETIMAGE, IMAGE_BITMAP, 0));
        }
        // A modeless dialog is closed with DestroyWindow, not EndDialog; its controls go with it.
        DestroyWindow(dialog);
    }
    // The end marks of the dimension dialog: seven rows of one picture.
    HBITMAP arrows = (HBITMAP)LoadImageA(module, IDB_ARROWS, IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS);
    ASSERT_NE(nullptr, arrows);
    BITMAP info = {};
    GetObjectA(arrows, sizeof info, &info);
    // The rows must be equally high: a height of 112 would give seven rows of 16, while 113 would
    // leave a remainder of 1.
    EXPECT_EQ(0, info.bmHeight % 7);
    // Loaded without LR_SHARED, so the bitmap belongs to this function and has to be deleted here.
    DeleteObject(arrows);
}

TEST(DialogTemplates, TheProgramHoldsEveryDialogWithItsControls)
{
    // A null name gives the running program's own module. The call adds no reference, so nothing
    // is freed afterwards.
    CheckTemplates(GetModuleHandleA(nullptr));
}

TEST(DialogTemplates, TheLanguageModuleHoldsThemToo)
{
    const std::string path = testing_support::ProgramPath("PlugIns/Sheetwright/local/layoutres_en.dll");
    // Maps the file for its resources only, without running its code. That is enough for creating
    // dialogs and loading bitmaps from it.
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, module) << path;
    CheckTemplates(module);
    // Comes last, since CheckTemplates still loads templates and pictures from this module.
    FreeLibrary(module);
}

// The templates that neither resource holds stay out; their dialogs open
// nothing and change nothing.
class AbsentTemplateTest : public testing_support::DesignFixture {
protected:
    // Passes a fatal failure in MakeDesign on to SetUp; the test body is then skipped, but
    // TearDown still runs.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(MakeDesign(true)); }
    void TearDown() override { DropDesign(); }
};

TEST_F(AbsentTemplateTest, AbsentTemplatesOpenNothingAndChangeNothing)
{
    std::vector<int> absent = { 1011, 1017, 1022, 1024, 1044, 1054, 1055, 1056, 1057, 1059, 499 };
    for (int id = 501; id <= 504; id++) absent.push_back(id);
    for (int id = 600; id <= 606; id++) absent.push_back(id);
    for (int id : absent) {
        SCOPED_TRACE(id);
        // Searches by type and number without opening a dialog. As a non-fatal check, it lets the
        // loop report each id that turns up.
        EXPECT_EQ(nullptr, FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), RT_DIALOG));
    }

    // A byte copy of the whole settings, taken before the first call, so the comparison at the end
    // notices a change in any field.
    std::vector<uint8_t> before(sizeof(DesignSettings));
    memcpy(before.data(), settings_, before.size());
    // The colour is passed in with a nonzero first part, so a picker that cleared or replaced it
    // would be noticed.
    uint16_t colour[3] = { 65535, 0, 0 };
    EXPECT_FALSE(PickColour(nullptr, settings_, colour));
    EXPECT_EQ(65535, colour[0]);
    EXPECT_EQ(0, colour[1]);
    // The result for a dialog that did not open differs by function: -1 here and for the palette,
    // 0 or false for the others.
    EXPECT_EQ(-1, ShowColourSwatchDialog(settings_));
    EXPECT_EQ(-1, ShowColourPaletteDialog(settings_, nullptr, nullptr));
    EXPECT_FALSE(ShowFreePlanScaleDialog(1));
    EXPECT_EQ(0, ShowWorkingFloorDialog(settings_));
    // Templates with the captions of these two dialogs are held, as 1027 and 1026. The calls are
    // therefore made with this flag set, the case in which nothing may open.
    gIllustratedDialogs = 1;
    EXPECT_FALSE(ShowLotSizeDialog(1));
    EXPECT_EQ(0, ShowUnitOfMeasureDialog(settings_));
    // The flag is global and outlives the test, so it is put back to 0 for the tests that follow.
    gIllustratedDialogs = 0;
    EXPECT_EQ(0, memcmp(before.data(), settings_, before.size()));
}

}  // namespace
