// The preview pipeline read back from the render window: its display lists
// built once and replayed, the cut-away plane that hides the model beyond
// it, and the cut-away pane with its thumb, red bar and tooltip.
#include "preview_fixture.h"

#include <commctrl.h>

using namespace render_testing;

namespace {

class PreviewTest : public PreviewFixture {};

struct ListNames {
    uint32_t camera, sky, ground, flatGround, terrainSides, scene;
};

ListNames CurrentLists()
{
    return { gCameraList, gSkyList, gGroundList, gFlatGroundList, gTerrainSidesList, gSceneList };
}

TEST_F(PreviewTest, TheFirstUpdateCompilesItsListsAndTheNextOnesReplayThem)
{
    SetupPreviewView();
    EXPECT_FLOAT_EQ(gPreviewAspect, 1.0f);
    EXPECT_FLOAT_EQ(gFieldOfView, gWalkFieldOfView);
    const ListNames none = CurrentLists();
    EXPECT_EQ(none.camera, 0u);
    EXPECT_EQ(none.scene, 0u);

    PreviewUpdate();
    const ListNames first = CurrentLists();
    for (uint32_t list : { first.camera, first.sky, first.flatGround, first.terrainSides,
                           first.scene }) {
        EXPECT_NE(list, 0u);
        EXPECT_TRUE(glIsList(list));
    }
    EXPECT_EQ(first.ground, 0u);   // a flat lot has no terrain cells
    const Rgb compiled = Pixel(kSide / 2, kSide / 2);
    const Rgb skyCompiled = Pixel(kSide / 2, kSide - 2);

    // The next update draws the same picture from the same lists.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    PreviewUpdate();
    const ListNames second = CurrentLists();
    EXPECT_EQ(second.camera, first.camera);
    EXPECT_EQ(second.sky, first.sky);
    EXPECT_EQ(second.flatGround, first.flatGround);
    EXPECT_EQ(second.terrainSides, first.terrainSides);
    EXPECT_EQ(second.scene, first.scene);
    EXPECT_TRUE(Near(Pixel(kSide / 2, kSide / 2), compiled, 0));
    EXPECT_TRUE(Near(Pixel(kSide / 2, kSide - 2), skyCompiled, 0));
    // The face is drawn in front of the sky.
    EXPECT_FALSE(Near(compiled, skyCompiled, 10)) << compiled << " " << skyCompiled;

    // A change of the scene drops the scene's list only.
    FreeObjectSurfaces(wall_);
    EXPECT_EQ(gSceneList, 0u);
    EXPECT_EQ(gCameraList, first.camera);
    EXPECT_EQ(gSkyList, first.sky);
    EXPECT_EQ(gFlatGroundList, first.flatGround);
    EXPECT_EQ(gTerrainSidesList, first.terrainSides);
    PreviewUpdate();
    EXPECT_TRUE(Near(Pixel(kSide / 2, kSide / 2), skyCompiled, 0)) << "the face is gone";

    // A new interaction drops all six.
    SetupPreviewView();
    const ListNames dropped = CurrentLists();
    EXPECT_EQ(dropped.camera, 0u);
    EXPECT_EQ(dropped.sky, 0u);
    EXPECT_EQ(dropped.flatGround, 0u);
    EXPECT_EQ(dropped.terrainSides, 0u);
    EXPECT_EQ(dropped.scene, 0u);
    EXPECT_FALSE(glIsList(first.camera));
}

TEST_F(PreviewTest, TheClearColourAndTheSkyFollowTheModeAndSpeed)
{
    uint16_t background[3];
    Colour16(250, 240, 10, background);
    memcpy(settings_->backgroundColor, background, sizeof background);
    struct Case {
        const char* name;
        int16_t renderMode, speed, elevation;
        Rgb corner;   // the top corner, where only the sky or the clear colour shows
    } cases[] = {
        { "plain sky colour at the fastest speed", 5, 10, 0, { 30, 60, 200 } },
        { "Glassview clears with the background", 6, 9, 0, { 250, 240, 10 } },
        { "an elevation view clears with the background", 5, 9, 2, { 250, 240, 10 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings_->renderMode = c.renderMode;
        settings_->textureMode = c.speed;
        settings_->elevationView = c.elevation;
        SetupPreviewView();
        PreviewUpdate();
        EXPECT_TRUE(Near(Pixel(1, kSide - 2), c.corner, 2)) << Pixel(1, kSide - 2);
    }
}

TEST_F(PreviewTest, GlassviewDrawsOutlinesOverFillsMostOfTheWayToTheBackground)
{
    Colour16(0, 0, 0, settings_->foregroundColor);
    Colour16(200, 100, 0, settings_->backgroundColor);
    settings_->renderMode = 6;
    settings_->spaceviewSetting = 255;
    SetupPreviewView();
    PreviewUpdate();
    // Inside the face: the fill, 87% of the way from black to the background.
    EXPECT_TRUE(Near(Pixel(kSide / 2, kSide / 2), { 174, 87, 0 }, 1)) << Pixel(kSide / 2, kSide / 2);
    EXPECT_EQ(settings_->renderMode, 6);
}

// Where a point lies for the plane: kept when a x + b y + c z + d >= 0.
bool Kept(float x, float height, float z)
{
    const float* p = gCutAwayPlane;
    return p[0] * x + p[1] * height + p[2] * z + p[3] >= 0.0f;
}

TEST_F(PreviewTest, TheCutAwayPlaneKeepsTheModelUpToTheDepthFromTheCutSide)
{
    const float depth = 120.0f;
    settings_->cutAwayDepth = (int32_t)depth;
    struct Case {
        int16_t direction;
        float range;
        float inside[3], outside[3];   // x, height, z either side of the plane
    } cases[] = {
        // From the bottom edge of the plan: z <= max z - depth.
        { 0, 400, { 0, 0, kMaxZ + 100 - depth - 1 }, { 0, 0, kMaxZ + 100 - depth + 1 } },
        // From the left edge: x >= min x + depth.
        { 1, 600, { kMinX - 100 + depth + 1, 0, 0 }, { kMinX - 100 + depth - 1, 0, 0 } },
        // From the top edge: z >= min z + depth.
        { 2, 400, { 0, 0, kMinZ - 100 + depth + 1 }, { 0, 0, kMinZ - 100 + depth - 1 } },
        // From the right edge: x <= max x - depth.
        { 3, 600, { kMaxX + 100 - depth - 1, 0, 0 }, { kMaxX + 100 - depth + 1, 0, 0 } },
        // By height: height <= 5 (range - 100 - depth).
        { 4, 500, { 0, 5 * (500 - 100 - depth) - 1, 0 }, { 0, 5 * (500 - 100 - depth) + 1, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        settings_->cutAwayShown = c.direction;
        MeasureSceneExtent();
        EXPECT_FLOAT_EQ(gCutAwayRange, c.range);
        ComputeCutAwayPlane();
        EXPECT_TRUE(Kept(c.inside[0], c.inside[1], c.inside[2]));
        EXPECT_FALSE(Kept(c.outside[0], c.outside[1], c.outside[2]));
    }
    const float widened[6] = { kMinY - 100, kMinX - 100, kMinZ - 100,
                               kMaxY + 100, kMaxX + 100, kMaxZ + 100 };
    for (int k = 0; k < 6; k++) EXPECT_FLOAT_EQ(gSceneBounds[k], widened[k]) << k;

    // An unknown direction: no plane, and the range of the last measurement.
    settings_->cutAwayShown = 7;
    MeasureSceneExtent();
    ComputeCutAwayPlane();
    EXPECT_FLOAT_EQ(gCutAwayRange, 500.0f);
    for (float v : gCutAwayPlane) EXPECT_EQ(v, 0.0f);

    // A design without objects to measure keeps the empty bounds: twice
    // 32000 less the widening for every direction.
    floor_->shown = 0;
    for (int16_t direction = 0; direction <= 4; direction++) {
        settings_->cutAwayShown = direction;
        MeasureSceneExtent();
        EXPECT_FLOAT_EQ(gCutAwayRange, 2.0f * (32000.0f - 100.0f)) << direction;
    }
}

TEST_F(PreviewTest, TheModelBeyondTheCutAwayPlaneIsGoneFromThePixels)
{
    // Cut from the bottom edge (the camera's side): the face at z -500 stays
    // while the plane lies behind it, and goes once the plane passes it.
    settings_->cutAwayShown = 0;
    struct Case {
        int32_t depth;
        bool faceShown;
    } cases[] = { { 0, true }, { 150, true }, { 250, false }, { 390, false } };
    SetupPreviewView();
    PreviewUpdate();
    const Rgb face = Pixel(kSide / 2, kSide / 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        settings_->cutAwayDepth = c.depth;
        SetupPreviewView();
        PreviewUpdate();
        const Rgb centre = Pixel(kSide / 2, kSide / 2);
        EXPECT_EQ(Near(centre, face, 0), c.faceShown) << centre;
        GLboolean clipping = GL_TRUE;
        glGetBooleanv(GL_CLIP_PLANE0, &clipping);
        EXPECT_EQ(clipping, GL_FALSE);
    }
}

TEST_F(PreviewTest, TheSoilOfATerrainRunsStraightBetweenTheGridCorners)
{
    // A 2 x 2 grid of cells of 100 over the lot (0 .. 200 both ways) whose
    // near right corner stands 50 high and whose middle nodes stay at 0:
    // seen from the front, the near side's top runs straight from 0 to 50.
    SetLot(0, 200, 0, 200);
    settings_->terrainCellSize = 100.0f;
    strcpy(settings_->topographyFile, "hill.top");
    gTerrainGrid.rows = 2;
    gTerrainGrid.columns = 2;
    gTerrainGrid.heights = (float*)calloc(9, sizeof(float));
    ASSERT_NE(gTerrainGrid.heights, nullptr);
    gTerrainGrid.heights[8] = 50.0f;
    SetupPreviewView();
    FrontView();
    DrawPreviewTerrainSides();
    ASSERT_NE(gTerrainSidesList, 0u);
    const Rgb soil = { 72, 56, 0 }, none = { 0, 0, 0 };
    struct Probe {
        int x, height;
        bool soil;
    } probes[] = {
        { 100, 20, true }, { 100, 30, false },   // 25 high halfway
        { 20, 2, true }, { 20, 8, false },       // 5 high at a tenth
        { 120, 27, true }, { 120, 33, false },   // 30 high at three fifths
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(Pixel(p.x, p.height), p.soil ? soil : none, 1)) << p.x << ", " << p.height;

    // Replayed from its list.
    const uint32_t list = gTerrainSidesList;
    FrontView();
    DrawPreviewTerrainSides();
    EXPECT_EQ(gTerrainSidesList, list);
    EXPECT_TRUE(Near(Pixel(100, 20), soil, 1));

    // The plain render modes and a hidden topography draw no soil.
    struct Case {
        int16_t mode;
        int32_t hidden;
    } cases[] = { { 1, 0 }, { 2, 0 }, { 4, 0 }, { 5, 0x20 } };
    for (const Case& c : cases) {
        settings_->renderMode = c.mode;
        settings_->categoryFilter = c.hidden;
        FrontView();
        DrawPreviewTerrainSides();
        EXPECT_TRUE(Near(Pixel(100, 10), none, 0)) << c.mode;
    }
}

// ---- the cut-away pane ---------------------------------------------------------

class SlicePaneTest : public PreviewFixture {
protected:
    static constexpr int kPaneHeight = 120;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PreviewFixture::SetUp());
        INITCOMMONCONTROLSEX controls = { sizeof controls, ICC_WIN95_CLASSES };
        InitCommonControlsEx(&controls);
        savedTips_ = gToolTips;
        gToolTips = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0,
                                    0, parent_, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(gToolTips, nullptr);
        MeasureSceneExtent();
    }

    void TearDown() override
    {
        if (host_) DestroyWindow(host_);
        EXPECT_EQ(gSlicePane, nullptr);
        EXPECT_EQ(gSliceThumb, nullptr);
        DestroyWindow(gToolTips);
        gToolTips = savedTips_;
        PreviewFixture::TearDown();
    }

    void MakePane()
    {
        // Beside the render window, which would hide it.
        host_ = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE, 300, 0, 40,
                                kPaneHeight + 20, nullptr, nullptr, GetModuleHandleA(nullptr),
                                nullptr);
        ASSERT_NE(host_, nullptr);
        pane_ = CreateWindowExA(WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE, "SlicePaneClass", "",
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 15,
                                kPaneHeight, host_, (HMENU)(INT_PTR)6, GetModuleHandleA(nullptr),
                                nullptr);
        ASSERT_NE(pane_, nullptr);
        ASSERT_EQ(gSlicePane, pane_);
        ASSERT_NE(gSliceThumb, nullptr);
        GetClientRect(pane_, &client_);
        testing_support::Pump();
    }

    // The thumb's top in the pane.
    int ThumbTop()
    {
        RECT r;
        GetWindowRect(gSliceThumb, &r);
        MapWindowPoints(nullptr, pane_, (POINT*)&r, 2);
        EXPECT_EQ(r.right - r.left, 8);
        EXPECT_EQ(r.bottom - r.top, 13);
        return r.top;
    }

    // The depth line for a depth: B - rnd(depth x s).
    int Line(int32_t depth)
    {
        return client_.bottom - (int)(depth * (double)client_.bottom / gCutAwayRange + 0.5);
    }

    COLORREF StripPixel(int y)
    {
        HDC dc = GetDC(pane_);
        const COLORREF c = GetPixel(dc, client_.right - 2, y);
        ReleaseDC(pane_, dc);
        return c;
    }

    HWND host_ = nullptr;
    HWND pane_ = nullptr;
    RECT client_ = {};
    HWND savedTips_ = nullptr;
};

TEST_F(SlicePaneTest, TheThumbSitsAtTheDepthWithItsTipRegisteredAtTheStructureSize)
{
    settings_->cutAwayShown = 0;
    settings_->cutAwayDepth = 100;
    ASSERT_NO_FATAL_FAILURE(MakePane());
    EXPECT_EQ(GetDlgCtrlID(gSliceThumb), 1);
    EXPECT_EQ(ThumbTop(), Line(100) - 6);

    // The tooltip knows the thumb (a 64-bit tool record of the 32-bit size
    // would have been refused).
    EXPECT_EQ(SendMessageA(gToolTips, TTM_GETTOOLCOUNT, 0, 0), 1);
    char text[80] = {};
    TTTOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    tool.hwnd = pane_;
    tool.uId = (UINT_PTR)gSliceThumb;
    tool.lpszText = text;
    ASSERT_TRUE(SendMessageA(gToolTips, TTM_GETTOOLINFOA, 0, (LPARAM)&tool));
    EXPECT_STREQ(text, "3D Cut-Away Slider");
    EXPECT_EQ(tool.uFlags & (TTF_IDISHWND | TTF_SUBCLASS), (UINT)(TTF_IDISHWND | TTF_SUBCLASS));
}

TEST_F(SlicePaneTest, TheRedBarShowsTheCutPartAndTheThumbStaysInsideThePane)
{
    settings_->cutAwayShown = 0;
    ASSERT_NO_FATAL_FAILURE(MakePane());
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF red = RGB(255, 0, 0);
    struct Case {
        int32_t depth;
        int thumbCentre;   // -1: the depth line
        int redFrom;       // first red row; -1 none
    } cases[] = {
        { 0, -2, -1 },               // no cut-away: no red, thumb at B - 7
        { 200, -1, -1 },             // halfway
        { 100000, -3, 0 },           // beyond the range: all red, thumb at T + 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        settings_->cutAwayDepth = c.depth;
        UpdateSliceSlider();
        testing_support::Pump();
        const int centre = c.thumbCentre == -1 ? Line(c.depth)
                           : c.thumbCentre == -2 ? client_.bottom - 7
                                                 : client_.top + 6;
        EXPECT_EQ(ThumbTop(), centre - 6);
        const int line = c.depth == 0 ? client_.bottom : c.redFrom == 0 ? 0 : Line(c.depth);
        for (int y : { 2, line - 2, line + 1, (int)client_.bottom - 2 }) {
            if (y < 0 || y >= client_.bottom) continue;
            EXPECT_EQ(StripPixel(y), y >= line ? red : face) << "row " << y;
        }
    }
}

}  // namespace
