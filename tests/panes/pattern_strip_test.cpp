// The pattern strip of the real frame: a fill button gives the selected
// closed shapes its pattern and new shapes too, and is framed as chosen;
// the samples are drawn in the design's colours; a hovered button rises
// unless it is the chosen one; without a design a click asks for one. And
// under real input: the weight and style popups with their entries and
// ticks, chosen with the keys.
#include "strip_fixture.h"

#include "support/injected_input.h"

#include <string>
#include <vector>

namespace {

using frame_testing::BoxAnswerer;
using strip_testing::Drawn;
using strip_testing::StripTest;
using testing_support::InputScript;
using testing_support::ScreenImage;

class PatternStripTest : public StripTest {
protected:
    static HWND PatternButton(int16_t tool) { return GetDlgItem(gPatternStrip, 900 + 4 * (tool - 900)); }

    // A closed CAD rectangle of the sheet, selected.
    DesignObject* AddShape(float left, float top)
    {
        DesignObject* shape = AddBoxObject(kKindCadShape, left, top, left + 40, top + 30);
        if (!shape) return nullptr;
        shape->subkind = 1;
        SetObjectSelected(shape, 1, 0);
        return shape;
    }

    static int Chosen(int16_t tool)
    {
        HWND button = PatternButton(tool);
        int chosen = -1;
        Drawn(32, 25, [&](HDC dc) {
            chosen = DrawPatternButton(dc, (const ToolButton*)GetWindowLongPtrA(button, 0), button);
        }, RGB(1, 2, 3));
        return chosen;
    }
};

// Fill pattern 3 goes to both selected closed shapes, not to the wall; new
// shapes take it and the design remembers it, so button 905 is the chosen
// one, framed in the highlight colour.
TEST_F(PatternStripTest, AFillButtonGivesTheSelectedShapesItsPattern)
{
    DesignObject* first = AddShape(100, 100);
    DesignObject* second = AddShape(200, 100);
    DesignObject* wall = AddWall(100, 300, 300, 300);
    ASSERT_TRUE(first && second && wall);
    SetObjectSelected(wall, 1, 0);
    const int16_t wallPattern = wall->fillPattern;
    EXPECT_EQ(1, Chosen(902));

    Click(PatternButton(905));
    EXPECT_EQ(3, first->fillPattern);
    EXPECT_EQ(3, second->fillPattern);
    EXPECT_EQ(wallPattern, wall->fillPattern);
    EXPECT_EQ(3, gCurrentFillPattern);
    EXPECT_EQ(1, settings_->drawingStyle.fillPatternValid);
    EXPECT_EQ(3, settings_->drawingStyle.fillPattern);
    EXPECT_EQ(1, Chosen(905));
    EXPECT_EQ(0, Chosen(902));
    frame_testing::Pump();
    ScreenImage image;
    ASSERT_TRUE(image.CaptureDrawn(PatternButton(905)));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), image.Colour(3, 12));

    Click(PatternButton(902));
    EXPECT_EQ(0, gCurrentFillPattern);
    EXPECT_EQ(0, first->fillPattern);
    EXPECT_EQ(1, Chosen(902));
    EXPECT_EQ(0, Chosen(905));
}

// The samples use the design's background and foreground colours: the
// background sample is filled with the one, the foreground sample with the
// other, and the hatches draw their lines in the foreground.
TEST_F(PatternStripTest, SamplesAreDrawnInTheDesignsColours)
{
    const uint16_t green[3] = { 0, 160 * 257, 0 };
    const uint16_t yellow[3] = { 250 * 257, 240 * 257, 100 * 257 };
    memcpy(settings_->foregroundColor, green, sizeof green);
    memcpy(settings_->backgroundColor, yellow, sizeof yellow);
    auto sample = [](int16_t tool) {
        HWND button = GetDlgItem(gPatternStrip, 900 + 4 * (tool - 900));
        return Drawn(32, 25, [&](HDC dc) {
            DrawPatternButton(dc, (const ToolButton*)GetWindowLongPtrA(button, 0), button);
        }, RGB(1, 2, 3));
    };
    const COLORREF fore = RGB(0, 160, 0), back = RGB(250, 240, 100);
    // The filled front rectangle of 903 and 904 (inside the sample's inner
    // rectangle, off its outlines).
    EXPECT_EQ(back, sample(903).At(20, 16));
    EXPECT_EQ(fore, sample(904).At(20, 16));
    EXPECT_EQ(back, sample(902).At(20, 16));
    for (int16_t hatch = 905; hatch <= 910; hatch++) {
        SCOPED_TRACE(hatch);
        const Drawn drawn = sample(hatch);
        EXPECT_GT(drawn.Count(fore), 40);
        EXPECT_GT(drawn.Count(back), 40);
    }
}

// A hovered pattern button rises, but not the chosen one.
TEST_F(PatternStripTest, HoverRaisesEveryButtonButTheChosenOne)
{
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    auto leftEdge = [](int16_t tool) {
        ScreenImage image;
        EXPECT_TRUE(image.CaptureDrawn(GetDlgItem(gPatternStrip, 900 + 4 * (tool - 900))));
        return image.Colour(2, 12);
    };
    Hover(PatternButton(906));
    EXPECT_EQ(PatternButton(906), gHoverButton);
    EXPECT_EQ(light, leftEdge(906));
    Hover(PatternButton(902));
    EXPECT_EQ(PatternButton(902), gHoverButton);
    EXPECT_NE(light, leftEdge(902));
    EXPECT_NE(light, leftEdge(906));
}

// Without a design a click only asks whether to make one.
TEST_F(PatternStripTest, WithoutADesignAClickAsksAndChangesNothing)
{
    DesignDocument* design = gCurrentDesign;
    gCurrentDesign = nullptr;
    {
        BoxAnswerer answerer(IDNO);
        Click(PatternButton(907));
        ASSERT_EQ(1u, answerer.Count());
        EXPECT_NE(std::string::npos,
                  answerer.Texts()[0].find("create a new design window?"));
        EXPECT_EQ(frame_, answerer.Boxes()[0].owner);
    }
    gCurrentDesign = design;
    EXPECT_EQ(0, gCurrentFillPattern);
    EXPECT_EQ(0, settings_->drawingStyle.fillPatternValid);
    EXPECT_TRUE(Commands().empty());
}

// ---- the popups under real input ---------------------------------------------

struct MenuItem {
    std::string text;
    UINT id;
    bool checked;
};

class PatternStripDesktop : public PatternStripTest {
protected:
    // Opens the popup of a button with a real click, reads its items and
    // presses the keys (none: Escape closes it).
    std::vector<MenuItem> Popup(int16_t tool, const std::vector<WORD>& keys)
    {
        std::vector<MenuItem> items;
        InputScript script;
        script.SetFocusWindow(frame_);
        script.MoveTo(PatternButton(tool), 10, 10).LeftDown().WaitForMenu();
        script.WaitUntil([&] {
            HWND popup = testing_support::FindOwnPopupMenu();
            HMENU menu = popup ? (HMENU)SendMessageA(popup, MN_GETHMENU, 0, 0) : nullptr;
            if (!menu) return false;
            for (int i = 0; i < GetMenuItemCount(menu); i++) {
                char text[64] = "";
                GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
                const UINT state = GetMenuState(menu, i, MF_BYPOSITION);
                items.push_back({ text, GetMenuItemID(menu, i), (state & MF_CHECKED) != 0 });
            }
            return true;
        }, "the popup's items");
        script.LeftUp().Pause(50);
        if (keys.empty()) script.Key(VK_ESCAPE);
        for (WORD key : keys) script.Key(key);
        script.WaitUntil([] { return testing_support::FindOwnPopupMenu() == nullptr; },
                         "the popup to close");
        EXPECT_TRUE(script.Run()) << script.failure();
        frame_testing::Pump();
        return items;
    }

    static std::vector<std::string> Checked(const std::vector<MenuItem>& items)
    {
        std::vector<std::string> checked;
        for (const MenuItem& item : items)
            if (item.checked) checked.push_back(item.text);
        return checked;
    }
};

// The weight popup offers the weights, the custom weight ("12 pt", or
// "Hairline" for -1) and Other...; the last weight chosen is ticked, none
// when it is neither offered nor the custom one. "4 pt" chosen with the
// keys sets the weight of new shapes and of the selected plan view box.
TEST_F(PatternStripDesktop, TheWeightPopupOffersTicksAndSetsTheWeight)
{
    settings_->customLineWidth = 12;
    std::vector<MenuItem> items = Popup(900, {});
    ASSERT_EQ(10u, items.size());
    const char* texts[] = { "None", "Hairline", "1 pt", "2 pt", "4 pt", "6 pt", "8 pt", "",
                            "12 pt", "Other..." };
    const UINT ids[] = { 5135, 5136, 5122, 5123, 5124, 5125, 5126, 0, 5127, 5066 };
    for (size_t i = 0; i < items.size(); i++) {
        EXPECT_EQ(texts[i], items[i].text) << i;
        EXPECT_EQ(ids[i], items[i].id) << i;
    }
    EXPECT_TRUE(Checked(items).empty());

    struct Case {
        int16_t weight, custom;
        std::vector<std::string> checked;
        const char* customText;
    } cases[] = {
        { 3, 10, {}, "10 pt" },
        { 10, 10, { "10 pt" }, "10 pt" },
        { -1, -1, { "Hairline" }, "Hairline" },
        { 6, 12, { "6 pt" }, "12 pt" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        settings_->drawingStyle.lineWidthValid = 1;
        settings_->drawingStyle.lineWidth = c.weight;
        settings_->customLineWidth = c.custom;
        items = Popup(900, {});
        ASSERT_EQ(10u, items.size());
        EXPECT_EQ(c.checked, Checked(items));
        EXPECT_EQ(c.customText, items[8].text);
    }

    const float rect[4] = { 100, 100, 200, 200 };
    LayoutBox* box = CreateLayoutBox(kLayoutBoxPlanView, 1.0f, 6, rect);
    ASSERT_NE(nullptr, box);
    SetLayoutBoxSelection(box, 1);
    Popup(900, { VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN });
    EXPECT_EQ(4, settings_->shapeLineWidth);
    EXPECT_EQ(4, settings_->drawingStyle.lineWidth);
    EXPECT_EQ(1, settings_->drawingStyle.lineWidthValid);
    EXPECT_EQ(4.0f, box->frameWidth);
    EXPECT_EQ(0, gPatternPopupOpen);
}

// The style popup draws its styles with underscores and ticks the last one
// chosen; the seventh entry chosen with the keys sets style 14.
TEST_F(PatternStripDesktop, TheStylePopupTicksAndSetsTheStyle)
{
    settings_->drawingStyle.lineStyleValid = 1;
    settings_->drawingStyle.lineStyle = 13;
    std::vector<MenuItem> items = Popup(901, {});
    ASSERT_EQ(8u, items.size());
    const UINT ids[] = { 5129, 5130, 5131, 5132, 5133, 5388, 5387, 5386 };
    for (size_t i = 0; i < items.size(); i++) {
        EXPECT_EQ(ids[i], items[i].id) << i;
        EXPECT_EQ(std::string::npos, items[i].text.find_first_not_of("_ ")) << i;
    }
    EXPECT_EQ(std::vector<std::string>{ "_   _   _    _   _   _" }, Checked(items));
    settings_->drawingStyle.lineStyle = 11;
    EXPECT_TRUE(Checked(Popup(901, {})).empty());

    Popup(901, { VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN });
    EXPECT_EQ(14, settings_->shapeLineStyle);
    EXPECT_EQ(14, settings_->drawingStyle.lineStyle);
}

}  // namespace
