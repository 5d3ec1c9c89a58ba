// The sample layout templates that the run command puts into the template
// library (make_sample_templates): each is named for what it holds, and
// its preview, which the library pane shows, is the sheet with the
// template's own boxes on it, each drawn as the picture that stands for its
// kind, so that the three can be told apart at a glance.
#include "layout/layout.h"
#include "model/model.h"
#include "sample_templates.h"
#include "support/started_program.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;

// A 50 x 50 preview, 0xRRGGBB, top row first.
struct Preview {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16
        | (uint32_t)b[at + 3] << 24;
}

// The preview file: a 24-bit bottom-up BMP.
bool ReadPreview(const std::string& path, Preview* p)
{
    const std::vector<uint8_t> b = testing_support::ReadFileBytes(path);
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || b[28] != 24) return false;
    p->width = (int)U32(b, 18);
    p->height = (int)U32(b, 22);
    const size_t stride = ((size_t)p->width * 3 + 3) & ~(size_t)3, offset = U32(b, 10);
    if (p->width <= 0 || p->height <= 0 || offset + stride * p->height > b.size()) return false;
    p->pixels.clear();
    for (int y = 0; y < p->height; y++) {
        const uint8_t* row = &b[offset + stride * (p->height - 1 - y)];
        for (int x = 0; x < p->width; x++)
            p->pixels.push_back((uint32_t)row[3 * x + 2] << 16 | (uint32_t)row[3 * x + 1] << 8
                                | row[3 * x]);
    }
    return true;
}

bool Near(uint32_t pixel, uint32_t colour, int tolerance)
{
    for (int shift : { 0, 8, 16 })
        if (std::abs((int)((pixel >> shift) & 0xFF) - (int)((colour >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// Pixels of the rectangle near the colour.
int CountNear(const Preview& p, const RECT& r, uint32_t colour, int tolerance)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; y++)
        for (int x = r.left; x < r.right; x++) n += Near(p.At(x, y), colour, tolerance);
    return n;
}

// Colours of the placeholder pictures (PlugIns\Sheetwright\Private): the
// plan's blue lines (TLH1); the sky of the 3D view's and the picture's
// (TLH2, TLH3); the picture's dark green hill (TLH3).
const uint32_t kPlanLines = 0x0040A0;
const uint32_t kSky = 0xC8E1F5;
const uint32_t kHill = 0x008000;

TEST(SampleTemplatesDesktop, EachPreviewShowsTheTemplatesOwnBoxesAndEachIsNamed)
{
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string plugIn = dir.path() + "\\PlugIns\\Sheetwright";
    ASSERT_TRUE(CreateDirectoryA((dir.path() + "\\PlugIns").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(plugIn.c_str(), nullptr));
    ASSERT_TRUE(testing_support::CopyFolder(
        testing_support::ProgramPath("PlugIns/Sheetwright/Private"), plugIn + "\\Private"));
    {
        testing_support::StartedProgram tool;
        ASSERT_TRUE(tool.Start(testing_support::ProgramPath("make_sample_templates.exe"),
                               "\"" + dir.path() + "\"", dir.path()));
        ASSERT_TRUE(tool.WaitForEnd(testing_support::kProgramStartTimeout));
        ASSERT_EQ(0u, tool.ExitCode());
    }

    // The paper of a new design's sheet.
    DesignSettings* fresh = NewDesignSettings();
    ASSERT_NE(fresh, nullptr);
    const uint32_t paper = (uint32_t)(fresh->backgroundColor[0] >> 8) << 16
        | (uint32_t)(fresh->backgroundColor[1] >> 8) << 8 | (fresh->backgroundColor[2] >> 8);
    free(fresh);

    std::vector<Preview> previews;
    for (const sample_templates::Template& t : sample_templates::kTemplates) {
        SCOPED_TRACE(t.file);
        const std::string base = plugIn + "\\Templates\\" + t.file;
        char name[256] = "";
        GetPrivateProfileStringA("Description", "ObjectName", "", name, sizeof name,
                                 (base + ".TLI").c_str());
        EXPECT_STREQ(t.name, name);
        Preview p;
        ASSERT_TRUE(ReadPreview(base + ".TLP", &p));
        ASSERT_EQ(p.width, 50);
        ASSERT_EQ(p.height, 50);
        const RECT whole = { 0, 0, 50, 50 };
        EXPECT_GT(CountNear(p, whole, paper, 3), 100) << "no sheet in the preview";
        // The sheet fills the preview: each box lies where its shares of
        // the sheet put it, less a margin for the edges.
        for (int i = 0; i < t.count; i++) {
            const sample_templates::Box& box = t.boxes[i];
            SCOPED_TRACE(i);
            const RECT r = { (LONG)(box.share[1] * 50) + 3, (LONG)(box.share[0] * 50) + 3,
                             (LONG)(box.share[3] * 50) - 3, (LONG)(box.share[2] * 50) - 3 };
            const int area = (r.right - r.left) * (r.bottom - r.top);
            ASSERT_GT(area, 0);
            EXPECT_LT(CountNear(p, r, paper, 3), area / 2) << "an empty box";
            const int lines = CountNear(p, r, kPlanLines, 40);
            const int sky = CountNear(p, r, kSky, 24);
            const int hill = CountNear(p, r, kHill, 40);
            switch (box.kind) {
            case kLayoutBoxPlanView:
                EXPECT_GT(lines, 4);
                EXPECT_EQ(hill, 0);
                break;
            case kLayoutBoxSpaceview:
                EXPECT_GT(sky, 4);
                EXPECT_EQ(hill, 0);
                EXPECT_EQ(lines, 0);
                break;
            default:
                EXPECT_GT(sky, 4);
                EXPECT_GT(hill, 0);
                break;
            }
        }
        previews.push_back(p);
    }
    // No two alike.
    for (size_t a = 0; a < previews.size(); a++)
        for (size_t b = a + 1; b < previews.size(); b++) {
            int differing = 0;
            for (size_t i = 0; i < previews[a].pixels.size(); i++)
                differing += !Near(previews[a].pixels[i], previews[b].pixels[i], 24);
            EXPECT_GT(differing, 250) << a << " and " << b;
        }
}

}  // namespace
