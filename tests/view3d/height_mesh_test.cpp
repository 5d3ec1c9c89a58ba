// Height meshes read back from the render window: the node colour of a
// facet worked out from the shading, contrast and brightness rules, the
// 5 x 5 smoothing clipped at the edges, generated texture planes by the
// texture's size, and meshes whose counts do not fit their points.
#include "render_fixture.h"

using namespace render_testing;

namespace {

const Rgb kBlack = { 0, 0, 0 };

class HeightMeshTest : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        mesh_ = MakeColouredObject(kKindClosedOutline, 1);
        mesh_->subkind = 173;
        Place(mesh_, floor_);
        Colour16(180, 120, 60, base_);
    }

    // A mesh of columns x rows cells of 20 over the plan from (0, 0), all
    // its nodes at the height, and its group of one quad per cell.
    SurfaceGroup* Mesh(int32_t columns, int32_t rows, float height)
    {
        mesh_->alignment = columns;
        mesh_->auxValue = rows;
        mesh_->dims[0] = mesh_->dims[1] = kCell;
        FreeSegmentList(mesh_);
        mesh_->segmentCount = 0;
        for (int32_t r = 0; r <= rows; r++)
            for (int32_t c = 0; c <= columns; c++) LinkPoint(mesh_, c * kCell, -height, r * kCell);
        SurfaceGroup* g = NewSurfaceGroup();
        for (int32_t r = 0; r < rows; r++)
            for (int32_t c = 0; c < columns; c++) {
                MeshVertex* v = (MeshVertex*)calloc(4, sizeof(MeshVertex));
                const float x0 = c * kCell, x1 = x0 + kCell, z0 = r * kCell, z1 = z0 + kCell;
                v[0] = MeshVertex{ x0, -height, z0, 0, 0, 0 };
                v[1] = MeshVertex{ x1, -height, z0, 0, 0, 0 };
                v[2] = MeshVertex{ x1, -height, z1, 0, 0, 0 };
                v[3] = MeshVertex{ x0, -height, z1, 0, 0, 0 };
                EXPECT_NE(AddSurfacePolygon(v, 4, 0.0f, -1.0f, 0.0f, g), nullptr);
            }
        g->drawClass = kDrawWallFace;
        g->sourceKind = 173;
        memcpy(g->colorA, base_, sizeof base_);
        g->owningObject = g->sourceObject = g->partObject = mesh_;
        g->partKind = kKindClosedOutline;
        Append(&list_, g);
        return g;
    }

    // The colour of a level facet: its value shaded by the sun without the
    // ambient floor, the light intensity's contrast, the ground's
    // brightness level.
    Rgb LevelColour()
    {
        HsvColor hsv;
        ColorToHsv(base_, &hsv);
        int32_t v = hsv.value;
        ShadeFactor(1, 0.0f, 0.99f, 0.0f, base_, &v, 1);
        const float I = settings_->lightingRange;
        float f = (float)v;
        if (I >= 32767.5f && f < 32767.5f) f = std::trunc(f - f * (1.0f - (65535.0f - I) / 32767.5f));
        else if (I < 32767.5f && f > 32767.5f) f = std::trunc(f + f * (1.0f - I / 32767.5f));
        f = f < 0.0f ? 0.0f : f > 65535.0f ? 65535.0f : f;
        const double level = BrightnessLevel(Brightness3D(settings_));
        const double scaled = std::trunc(f * level);
        hsv.value = (uint16_t)(scaled < 0 ? 0 : scaled > 65535 ? 65535 : scaled);
        uint16_t out[3];
        HsvToColor(&hsv, out);
        return Bytes(out);
    }

    static constexpr float kCell = 20.0f;
    uint16_t base_[3];
    DesignObject* mesh_ = nullptr;
};

TEST_F(HeightMeshTest, ALevelMeshTakesTheShadedColourOfItsFacets)
{
    Mesh(4, 3, 10);
    for (float intensity : { 25000.0f, 50000.0f }) {
        SCOPED_TRACE(intensity);
        settings_->lightingRange = intensity;
        TopView();
        DrawSurfaceGroup(list_, 0);
        for (int x : { 5, 45, 75 })
            for (int z : { 5, 30, 55 })
                EXPECT_TRUE(Near(Pixel(x, kSide - z), LevelColour())) << x << ", " << z;
        EXPECT_TRUE(Near(Pixel(85, kSide - 30), kBlack, 0));
    }
}

TEST_F(HeightMeshTest, EachNodeAveragesTheBoxOfNodesAroundItClippedAtTheEdges)
{
    // A 6 x 6 mesh whose first node is lowered until its facet turns side
    // on to the sun (its normal across the sun's direction): that facet
    // alone is black.
    Colour16(250, 170, 80, base_);
    Mesh(6, 6, 10);
    mesh_->firstSegment->point[1] = -10.0f + 0.8660254f * kCell;
    const int32_t nodes = 7 * 7;
    std::vector<uint16_t> colours((size_t)nodes * 3, 1);
    ShadeHeightMesh(colours.data(), base_, 6, 6, kCell, kCell, mesh_);
    auto red = [&](int r, int c) { return (int)colours[3 * (size_t)(r * 7 + c)] / 257; };
    const int level = LevelColour().r;
    // Beyond two nodes from the corner every node keeps the level colour.
    for (int r = 0; r < 6; r++) EXPECT_EQ(red(r, 3), level) << r;
    for (int c = 0; c <= 6; c++) EXPECT_EQ(red(3, c), level) << c;
    // Within them the sunk facet counts once among 9 nodes at the corner,
    // 15 at (0, 2) and 25 at (2, 2).
    const float corner = (float)(red(0, 0) - level);
    ASSERT_GT(std::fabs(corner), 15.0f);
    EXPECT_NEAR((red(0, 2) - level) / corner, 9.0f / 15.0f, 0.08f);
    EXPECT_NEAR((red(2, 2) - level) / corner, 9.0f / 25.0f, 0.08f);
    // The last row of nodes is left zero.
    for (int c = 0; c <= 6; c++) EXPECT_EQ(colours[3 * (size_t)(6 * 7 + c)], 0) << c;
}

TEST_F(HeightMeshTest, TheTexturePlanesFollowTheTexturesSize)
{
    for (const char* folder : { "TEXTURES", "TEXTURES\\BRICK" })
        CreateDirectoryA(dir_.file(folder).c_str(), nullptr);
    const Rgb red = { 220, 30, 30 }, blue = { 30, 30, 220 };
    ASSERT_TRUE(testing_support::WriteFileBytes(
        dir_.file("TEXTURES\\BRICK\\BRICK1.TTX"),
        Bmp24(8, 8, [&](int x, int) { return x < 4 ? red : blue; })));
    SurfaceGroup* g = Mesh(6, 6, 10);
    g->secondSet.material = 850;
    // Sizes up to 18 shrink the plane's factor, larger ones stretch it:
    // one picture every 18 / (0.028 f) units.
    struct Case {
        int size;
        float repeat;
    } cases[] = { { 18, 18.0f / 0.028f / 18.0f }, { 9, 18.0f / 0.014f / 18.0f }, { 100, 1.0f / 0.00504f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string info = "[Size]\r\nWidth=" + std::to_string(c.size) + "\r\nHeight="
                                 + std::to_string(c.size) + "\r\n";
        ASSERT_TRUE(testing_support::WriteFileBytes(dir_.file("TEXTURES\\BRICK\\BRICK1.TTI"),
                                                    std::vector<uint8_t>(info.begin(), info.end())));
        TopView();
        DrawSurfaceGroup(g, 0);
        const Rgb shade = LevelColour();
        auto modulated = [&](const Rgb& t) {
            return Rgb{ t.r * shade.r / 255, t.g * shade.g / 255, t.b * shade.b / 255 };
        };
        for (int k = 0; k * c.repeat < 120; k++)
            for (int half : { 0, 1 }) {
                const int x = (int)((k + 0.25f + 0.5f * half) * c.repeat);
                if (x >= 120) continue;
                EXPECT_TRUE(Near(Pixel(x, kSide - 60), modulated(half ? blue : red), 3)) << "x " << x;
            }
    }
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
}

TEST_F(HeightMeshTest, CountsThatDoNotFitThePointsDrawBlackOrNothing)
{
    struct Case {
        const char* name;
        int32_t columns, rows;    // set after the points are made for 4 x 3
        int dropPoints;
        bool drawn;
    } cases[] = {
        { "a point missing from the chain", 4, 3, 1, true },
        { "counts beyond the points", 100000, 100000, 0, true },
        { "no columns", 0, 3, 0, false },
        { "negative rows", 4, -3, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeList();
        Mesh(4, 3, 10);
        // The last point moves out of the chain, into an object of its own.
        if (c.dropPoints) {
            ObjectSegment* last = mesh_->firstSegment;
            while (last->next) last = last->next;
            last->prev->next = nullptr;
            last->prev = nullptr;
            DesignObject* holder = MakeColouredObject(kKindClosedOutline, 1);
            Place(holder, floor_);
            holder->firstSegment = last;
            last->owner = holder;
        }
        mesh_->alignment = c.columns;
        mesh_->auxValue = c.rows;
        TopView();
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawSurfaceGroup(list_, 0);
        EXPECT_TRUE(Near(Pixel(30, kSide - 30), c.drawn ? kBlack : Rgb{ 0, 0, 255 }, 0));
    }
}

}  // namespace
