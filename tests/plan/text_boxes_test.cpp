// Text boxes and their edit windows: typed into in a real EDIT child of the
// program's plan window, whose box follows the lines (the suite named
// Desktop runs alone, with real keys); finding a box by its window; the
// alignment hook that must leave no window behind; the minimum box of
// multi-line texts.
#include "plan/plan_fixture.h"

#include "app/plan_test_fixture.h"
#include "resource.h"
#include "support/injected_input.h"

#include <algorithm>
#include <cstdlib>

using namespace plan_testing;

namespace {

// ES_AUTOVSCROLL lets the control scroll when its text outgrows it, so a window that failed to
// grow with its box would show up as a first visible line other than 0. ES_WANTRETURN makes Enter
// insert a line break.
const DWORD kReaderEditStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
    | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;

// One line of a font.
int LineHeight(HFONT font)
{
    // The height is tmHeight, ascent plus descent without external leading. The old object is
    // selected back before the DC goes, which leaves the caller's font free to be deleted later.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    DeleteDC(dc);
    return metrics.tmHeight;
}

// ---- finding, the alignment hook, the minimum box -------------------------------------------

class TextBoxTest : public PlanFixture {
protected:
    void SetUp() override
    {
        PlanFixture::SetUp();
        gViewEye[1] = 0.0f;
        // A fatal failure inside a helper only returns from that helper. The wrapper passes it on,
        // so SetUp ends here and the test body does not run without a plan window.
        ASSERT_NO_FATAL_FAILURE(MakePlanWindow());
    }
    // A text box in the plan over the box, its edit window inset by 3.
    DesignObject* TextBox(FloorLayer* floor, float left, float top, float right, float bottom)
    {
        // The corners run from top left to top right, bottom right and bottom left. The tests rely
        // on this order when they take the first and third segments as opposite corners.
        DesignObject* text = SheetObject(
            kKindTextBox, 1, floor, { { left, top }, { right, top }, { right, bottom }, { left, bottom } });
        UpdateObjectBounds(text);
        // Insets of 3 on both sides take 6 off each dimension: a box from 10,10 to 100,40 gets a
        // window at 13,13 that is 84 by 24.
        HWND edit = CreateTextEdit(kReaderEditStyle, (int)left + 3, (int)top + 3,
                                   (int)(right - left) - 6, (int)(bottom - top) - 6, plan_);
        // EXPECT rather than ASSERT, because an ASSERT needs a function returning void.
        EXPECT_NE(edit, nullptr);
        // kindData holds the window handle of a text box; the tests cast it back to HWND to get at
        // the control.
        text->kindData = edit;
        return text;
    }
};

// The second argument of FindTextObjectByEdit restricts the search to selected boxes. The same box
// is therefore missed with 1 until one of its segments is marked, and it need not be the first
// segment.
TEST_F(TextBoxTest, ABoxIsFoundByItsWindowOnAShownFloorAndWhenAskedOnlyWhenSelected)
{
    FloorLayer* hidden = AddFloor(kFirstFloorName, 0);
    FloorLayer* shown = AddFloor(kSecondFloorName, 1);
    DesignObject* away = TextBox(hidden, 10, 10, 100, 40);
    DesignObject* here = TextBox(shown, 10, 60, 100, 90);
    ASSERT_NE(away, nullptr);
    ASSERT_NE(here, nullptr);
    HWND awayEdit = (HWND)away->kindData, hereEdit = (HWND)here->kindData;
    EXPECT_EQ(FindTextObjectByEdit(awayEdit, 0), nullptr);
    EXPECT_EQ(FindTextObjectByEdit(hereEdit, 0), here);
    EXPECT_EQ(FindTextObjectByEdit(hereEdit, 1), nullptr);
    here->firstSegment->next->selected = 1;
    EXPECT_EQ(FindTextObjectByEdit(hereEdit, 1), here);
    EXPECT_EQ(FindTextObjectByEdit(nullptr, 0), nullptr);
    // The global document is taken away only for this one lookup and put back right after, so that
    // whatever runs later still finds it.
    DesignDocument* design = gCurrentDesign;
    gCurrentDesign = nullptr;
    EXPECT_EQ(FindTextObjectByEdit(hereEdit, 0), nullptr);
    gCurrentDesign = design;
}

TEST_F(TextBoxTest, TheEditWindowIsAChildWithItsControlIdAndSixteenBitPlace)
{
    // 65536 + 20 has 20 in its low 16 bits, so a window at x = 20 shows that the upper bits of the
    // position are dropped.
    HWND edit = CreateTextEdit(kReaderEditStyle, 65536 + 20, 30, 80, 40, plan_);
    ASSERT_NE(edit, nullptr);
    char name[16] = "";
    GetClassNameA(edit, name, sizeof name);
    EXPECT_STREQ(name, "Edit");
    EXPECT_EQ(GetParent(edit), plan_);
    EXPECT_EQ(GetDlgCtrlID(edit), IDC_TEXT_EDIT);
    RECT rect;
    GetWindowRect(edit, &rect);
    // A RECT is passed as two points, which turns the screen rectangle into client coordinates of
    // the plan window.
    MapWindowPoints(nullptr, plan_, (POINT*)&rect, 2);
    EXPECT_EQ(rect.left, 20);
    EXPECT_EQ(rect.top, 30);
    DestroyWindow(edit);
}

TEST_F(TextBoxTest, TheAlignmentHookLeavesNoEditWindowOnThePlan)
{
    FloorLayer* floor = AddFloor();
    for (int code : { 40, 41, 42 }) {
        DesignObject* text = TextBox(floor, 10, 10, 100, 40);
        HWND edit = (HWND)text->kindData;
        ASSERT_TRUE(IsWindow(edit));
        // The hook's result replaces the handle, so its zero return clears kindData while the call
        // itself destroys the window. Both halves are checked, since a stale handle in kindData
        // would outlive its control.
        text->kindData = AlwaysZero(edit, code, text);
        EXPECT_EQ(text->kindData, nullptr) << code;
        EXPECT_FALSE(IsWindow(edit)) << code;
        // This asks for any child at all, so a window left over from an earlier code would fail
        // here too.
        EXPECT_EQ(GetWindow(plan_, GW_CHILD), nullptr) << code;
        // A box without a window is left alone by its operations.
        float bottom = text->viewBox[kBoxBottom];
        PositionTextEdit(text);
        EXPECT_EQ(text->viewBox[kBoxBottom], bottom);
    }
}

TEST_F(TextBoxTest, ItsLinesAreDrawnOneFontHeightApartWithTheWindowOverTheBox)
{
    FloorLayer* floor = AddFloor();
    DesignObject* text = TextBox(floor, 40, 60, 240, 120);
    HWND edit = (HWND)text->kindData;
    LOGFONTA arial{};
    arial.lfHeight = -20;
    strcpy(arial.lfFaceName, "Arial");
    HFONT font = CreateFontIndirectA(&arial);
    SendMessageA(edit, WM_SETFONT, (WPARAM)font, FALSE);
    SetWindowTextA(edit, "ab\r\ncd");
    // The window is moved away and made tiny, so the rectangle checked at the end can only come
    // from DrawTextBoxLines.
    MoveWindow(edit, 0, 0, 10, 10, FALSE);
    EmfRecorder emf;
    DrawTextBoxLines(emf.dc(), edit, text);
    Recording r = emf.Finish();
    ASSERT_EQ(r.texts, (std::vector<std::string>{ "ab", "cd" }));
    // The text starts at the corner of the box, 40,60, not at the inset corner of the window,
    // 43,63.
    EXPECT_EQ(r.textPoints[0].x, 40);
    EXPECT_EQ(r.textPoints[0].y, 60);
    EXPECT_EQ(r.textPoints[1].x, 40);
    EXPECT_EQ(r.textPoints[1].y, 60 + LineHeight(font));
    EXPECT_EQ(r.textFonts[0].lfHeight, -20);
    // The window sits over the box again, inset by 3.
    RECT rect;
    GetWindowRect(edit, &rect);
    MapWindowPoints(nullptr, plan_, (POINT*)&rect, 2);
    EXPECT_EQ(rect.left, 43);
    EXPECT_EQ(rect.top, 63);
    EXPECT_EQ(rect.right, 237);
    EXPECT_EQ(rect.bottom, 117);
    // The control does not own the font it was given, so it goes back to the system font before
    // the handle is deleted.
    SendMessageA(edit, WM_SETFONT, 0, FALSE);
    DeleteObject(font);
}

TEST_F(TextBoxTest, AMultiLineTextKeepsItsMinimumBox)
{
    struct Case {
        float minWidth, minHeight;
        float x0, z0, x2, z2;            // first and third corners
        float left, right, top, bottom;  // the box after
    } cases[] = {
        { 50, 30, 0, 0, 20, 40, 0, 50, 0, 40 },        // widened from its left edge
        { 50, 30, 0, 0, 80, 10, 0, 80, 0, 30 },        // wide enough, heightened
        { 50, 30, 20, 40, 0, 0, 0, 50, 0, 40 },        // corners given the other way round
        { 0.5f, 30, 0, 0, 20, 10, 0, 20, 0, 10 },      // a minimum below 1 counts for nothing
    };
    for (const Case& c : cases) {
        // The other two corners are derived from the first and third. In the third case these are
        // 20,40 and 0,0, so the outline starts at its bottom right.
        DesignObject* text = SheetObject(
            kKindText145, 1, nullptr, { { c.x0, c.z0 }, { c.x2, c.z0 }, { c.x2, c.z2 }, { c.x0, c.z2 } });
        text->dims[0] = c.minWidth;
        text->dims[1] = c.minHeight;
        EnforceMinimumBoxSize(text);
        ObjectSegment* s = text->firstSegment;
        // The extent is gathered over all four corners, seeded with values beyond any coordinate
        // used here, so it does not depend on which corner comes first.
        float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
        for (int i = 0; i < 4; i++, s = s->next) {
            minX = std::min(minX, s->point[0]);
            maxX = std::max(maxX, s->point[0]);
            minZ = std::min(minZ, s->point[2]);
            maxZ = std::max(maxZ, s->point[2]);
        }
        EXPECT_EQ(minX, c.left) << c.minWidth << " " << c.x2;
        EXPECT_EQ(maxX, c.right) << c.minWidth << " " << c.x2;
        EXPECT_EQ(minZ, c.top) << c.minWidth << " " << c.x2;
        EXPECT_EQ(maxZ, c.bottom) << c.minWidth << " " << c.x2;
        // The first corner stays the top-left one, the third the bottom-right.
        if (c.minWidth >= 1 && c.x0 < c.x2) {
            // In the first case the left edge stays at 0 and the third corner moves from 20 to 50.
            // The swapped case is left out because its first corner does not start at the top
            // left.
            EXPECT_EQ(text->firstSegment->point[0], c.left);
            EXPECT_EQ(text->firstSegment->next->next->point[0], c.right);
        }
        // Nothing is enforced for a minimum width of 0.5, even though the height of 10 is below
        // 30. In the other cases the boxes must have followed the moved corners, as this test does
        // not refresh them itself.
        if (c.minWidth < 1) continue;
        EXPECT_EQ(text->viewBox[kBoxLeft], c.left);
        EXPECT_EQ(text->viewBox[kBoxRight], c.right);
        EXPECT_EQ(text->worldBox[kWorldMaxZ], c.bottom);
    }
}

TEST_F(TextBoxTest, AResizedBoxKeepsItsTopAndTakesThePlanCornersOfTheView)
{
    FloorLayer* floor = AddFloor();
    DesignObject* text = TextBox(floor, 50, 100, 250, 133);
    ASSERT_NE(text, nullptr);
    RECT format = { 0, 70, 190, 0 };                             // the corners either way
    // The rectangle is 70 high whichever edge is larger. With the insets of 3 above and below that
    // makes 76, so the bottom goes from 133 to 100 + 76 = 176. The width stays that of the box.
    ResizeTextBoxHeight(text, &format);
    EXPECT_EQ(text->viewBox[kBoxTop], 100);
    EXPECT_EQ(text->viewBox[kBoxBottom], 176);
    EXPECT_EQ(text->viewBox[kBoxLeft], 50);
    EXPECT_EQ(text->viewBox[kBoxRight], 250);
    const float corners[4][2] = { { 50, 100 }, { 250, 100 }, { 250, 176 }, { 50, 176 } };
    ObjectSegment* s = text->firstSegment;
    for (int i = 0; i < 4; i++, s = s->next) {
        EXPECT_NEAR(s->point[0], corners[i][0], 1e-3) << i;
        EXPECT_NEAR(s->point[2], corners[i][1], 1e-3) << i;
    }
    EXPECT_NEAR(text->worldBox[kWorldMinX], 50, 1e-3);
    EXPECT_NEAR(text->worldBox[kWorldMaxZ], 176, 1e-3);
    EXPECT_EQ(text->worldBox[kWorldMinY], 0.0f);
    EXPECT_EQ(text->worldBox[kWorldMaxY], 0.0f);

    // A view orientation the box does not know leaves it as it was.
    settings_->viewKind = 5;
    // In a known orientation a height of 200 would put the bottom at 100 + 200 + 6 = 306, so an
    // unchanged 176 shows that the call did nothing.
    RECT taller = { 0, 0, 190, 200 };
    ResizeTextBoxHeight(text, &taller);
    EXPECT_EQ(text->viewBox[kBoxBottom], 176);
    EXPECT_NEAR(text->firstSegment->next->next->point[2], 176, 1e-3);
}

// ---- typing into the box ------------------------------------------------------------------

// Records the update region of every paint of the plan window.
class PaintRecorder {
public:
    // The pointer and the region are set before the window procedure is swapped, as Proc uses
    // both. There is one static pointer, so only one recorder may live at a time, and the window
    // must outlive it.
    explicit PaintRecorder(HWND window) : window_(window)
    {
        self_ = this;
        region_ = CreateRectRgn(0, 0, 0, 0);
        original_ = (WNDPROC)SetWindowLongPtrA(window, GWLP_WNDPROC, (LONG_PTR)Proc);
    }
    // The original procedure goes back first, so no message reaches Proc once the region and the
    // pointer are gone.
    ~PaintRecorder()
    {
        SetWindowLongPtrA(window_, GWLP_WNDPROC, (LONG_PTR)original_);
        DeleteObject(region_);
        self_ = nullptr;
    }
    // Empties the region but keeps its handle, so the next step of a test counts only its own
    // paints.
    void Reset() { SetRectRgn(region_, 0, 0, 0, 0); }
    bool Painted() const
    {
        RECT box;
        return GetRgnBox(region_, &box) != NULLREGION;
    }
    // Subtracts the painted region from the rectangle; nothing left over means full cover.
    // Comparing bounding boxes instead would miss gaps between separate paints.
    bool Covers(const RECT& rect) const
    {
        HRGN part = CreateRectRgnIndirect(&rect);
        // CombineRgn needs an existing region as its destination, hence the empty one.
        HRGN outside = CreateRectRgn(0, 0, 0, 0);
        int kind = CombineRgn(outside, part, region_, RGN_DIFF);
        DeleteObject(part);
        DeleteObject(outside);
        return kind == NULLREGION;
    }
    RECT Bounds() const
    {
        RECT box = { 0, 0, 0, 0 };
        GetRgnBox(region_, &box);
        return box;
    }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The update region must be read before the message is passed on, because painting
        // validates it and it would then be empty. FALSE leaves the background unerased by the
        // query.
        if (message == WM_PAINT && self_) {
            HRGN update = CreateRectRgn(0, 0, 0, 0);
            GetUpdateRgn(window, update, FALSE);
            CombineRgn(self_->region_, self_->region_, update, RGN_OR);
            DeleteObject(update);
        }
        return CallWindowProcA(self_ ? self_->original_ : DefWindowProcA, window, message, wParam,
                               lParam);
    }
    // A window procedure gets no object pointer, so Proc reaches the recorder through this static.
    static PaintRecorder* self_;
    HWND window_;
    WNDPROC original_ = nullptr;
    HRGN region_ = nullptr;
};
PaintRecorder* PaintRecorder::self_ = nullptr;

class TextBoxDesktop : public frame_testing::PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        // A fatal failure in the base SetUp returns only from there, so it has to be asked for
        // before going on.
        if (HasFatalFailure()) return;
        LOGFONTA arial{};
        arial.lfHeight = -20;
        strcpy(arial.lfFaceName, "Arial");
        font_ = CreateFontIndirectA(&arial);
        ASSERT_NE(font_, nullptr);
    }
    void TearDown() override
    {
        PlanTest::TearDown();
        // Deleted after the base teardown, since an edit control goes on using the font handle it
        // was given without owning it.
        if (font_) DeleteObject(font_);
    }

    // The plan window's area of the box with the repaint margin.
    RECT Area(const DesignObject* text) const
    {
        // The margin of 5 is added in logical units and the result then mapped to device units,
        // which makes it comparable with the recorded update regions.
        RECT area = { RoundToDevice(text->viewBox[kBoxLeft]), RoundToDevice(text->viewBox[kBoxTop]),
                      RoundToDevice(text->viewBox[kBoxRight]),
                      RoundToDevice(text->viewBox[kBoxBottom]) };
        InflateRect(&area, 5, 5);
        HDC dc = GetDC(plan_);
        LPtoDP(dc, (POINT*)&area, 2);
        ReleaseDC(plan_, dc);
        return area;
    }
    float Height(const DesignObject* text) const
    {
        return text->viewBox[kBoxBottom] - text->viewBox[kBoxTop];
    }
    bool Type(HWND edit, std::initializer_list<WORD> keys, const char* text)
    {
        testing_support::InputScript script;
        script.SetFocusWindow(frame_);
        // Clicks only when the focus is elsewhere. Another click at 5,5 would move the caret near
        // the start of the text, and the next keys would land in the wrong place.
        if (GetFocus() != edit) script.LeftClick(edit, 5, 5);
        // Text goes before the keys within one call, so a key followed by text takes two calls.
        if (text) script.Type(text);
        for (WORD key : keys) script.Key(key);
        bool ok = script.Run();
        EXPECT_TRUE(ok) << script.failure();
        return ok;
    }

    HFONT font_ = nullptr;
};

TEST_F(TextBoxDesktop, ANewLineGrowsTheBoxByALineOfItsFontAndDeletingItShrinksItAgain)
{
    // The box in the plan and its edit window over it, inset by 3.
    DesignObject* text = AddBoxObject(kKindTextBox, 97, 97, 303, 133);
    ASSERT_NE(text, nullptr);
    HWND edit = CreateTextEdit(kReaderEditStyle, 100, 100, 200, 30, plan_);
    ASSERT_NE(edit, nullptr);
    text->kindData = edit;
    SendMessageA(edit, WM_SETFONT, (WPARAM)font_, TRUE);
    // Fits the box to the font before anything is typed: its height of 36 becomes the line height
    // plus 11.
    PositionTextEdit(text);
    const int line = LineHeight(font_);
    // One line: the line, 5 below it and the insets of 3.
    EXPECT_FLOAT_EQ(Height(text), (float)(line + 5 + 6));
    ASSERT_TRUE(Type(edit, {}, "abc"));
    ASSERT_EQ(GetFocus(), edit);
    const float oneLine = Height(text);
    EXPECT_FLOAT_EQ(oneLine, (float)(line + 11));
    // Lets outstanding messages through first, so that paints from the first typing are not
    // counted by the recorder.
    testing_support::Pump();

    PaintRecorder paints(plan_);
    RECT before = Area(text);
    ASSERT_TRUE(Type(edit, { VK_RETURN }, nullptr));
    ASSERT_TRUE(Type(edit, {}, "de"));
    EXPECT_TRUE(testing_support::PumpUntil([&] { return paints.Painted(); }));
    EXPECT_FLOAT_EQ(Height(text), oneLine + line);
    EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 2);
    RECT after = Area(text);
    EXPECT_GT(after.bottom, before.bottom);
    EXPECT_TRUE(paints.Covers(before));
    EXPECT_TRUE(paints.Covers(after));
    RECT both;
    UnionRect(&both, &before, &after);
    RECT bounds = paints.Bounds();
    // Covering both areas shows that enough was repainted; equal bounds show that it was no more
    // than the old and new box with their margins.
    EXPECT_TRUE(EqualRect(&bounds, &both)) << bounds.left << " " << bounds.top << " "
                                           << bounds.right << " " << bounds.bottom;
    // The window grows with its box: both lines stay in sight.
    RECT client;
    GetClientRect(edit, &client);
    // The area is 16 higher than the client: a margin of 5 and an inset of 3, each at top and
    // bottom.
    EXPECT_EQ(client.bottom, after.bottom - after.top - 16);
    EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);

    paints.Reset();
    // The taller box is now the old area. It must be repainted in full, or the strip the box gives
    // up would keep its old picture.
    before = after;
    // Two backspaces remove "e" and "d", the third the line break, which brings the box back to
    // one line.
    ASSERT_TRUE(Type(edit, { VK_BACK, VK_BACK, VK_BACK }, nullptr));
    EXPECT_TRUE(testing_support::PumpUntil([&] { return paints.Painted(); }));
    EXPECT_FLOAT_EQ(Height(text), oneLine);
    after = Area(text);
    EXPECT_TRUE(paints.Covers(before));
    EXPECT_TRUE(paints.Covers(after));
    char typed[16] = "";
    GetWindowTextA(edit, typed, sizeof typed);
    EXPECT_STREQ(typed, "abc");
}

}  // namespace
