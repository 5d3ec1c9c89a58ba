// Material palettes: creation with their 150 slots, release, and the
// resolution of palette codes through the active palette.
#include "view3d/view3d.h"
#include "panes/panes.h"
#include "support/design_fixture.h"
#include "support/heap_use.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each test starts with a fresh design in design_ and builds its palettes with NewMaterialPalette,
// which hangs them on that design's list. The helpers reach into a palette's entries directly, so
// a test can set up a slot before resolving its code.
class PaletteTest : public testing_support::DesignFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(MakeDesign(true)); }
    // Freeing the head makes its successor the new design_->palette, so the loop ends once the
    // list is empty. It also clears up after a test that stopped early at a failed assertion.
    void TearDown() override
    {
        while (design_ && design_->palette) FreeMaterialPalette(design_->palette);
        DropDesign();
    }
    // Searches by the entry's own number, which starts at 1, and gives null when there is none.
    // The tests use the result unchecked, so they ask only for 1 to 150.
    static PaletteEntry* Entry(MaterialPalette* palette, int32_t number)
    {
        for (PaletteEntry* e = palette->entries; e; e = e->next)
            if (e->number == number) return e;
        return nullptr;
    }
    static bool IsWhite(const PaletteColor& c)
    {
        return c.channel[0] == 255 && c.channel[1] == 255 && c.channel[2] == 255;
    }
};

TEST_F(PaletteTest, ANewPaletteHasItsNameGroupsAndOneHundredFiftyEmptySlots)
{
    MaterialPalette* palette = NewMaterialPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(design_->palette, palette);
    EXPECT_STREQ(palette->name, "Default Palette");
    EXPECT_STREQ(palette->groupNames[0], "Group 1");
    EXPECT_STREQ(palette->groupNames[14], "Group 15");
    EXPECT_EQ(palette->active, 0);
    int32_t count = 0;
    // Trails one entry behind e, so the first entry must have a null prev and each later one must
    // point back at its neighbour.
    PaletteEntry* prev = nullptr;
    for (PaletteEntry* e = palette->entries; e; e = e->next) {
        count++;
        EXPECT_EQ(e->number, count);
        EXPECT_EQ(e->prev, prev);
        EXPECT_EQ(e->type, kPaletteEmpty);
        EXPECT_EQ(e->repeats[0], 100);
        EXPECT_EQ(e->color[2], 255);
        EXPECT_EQ(e->secondColor[0], 255);
        EXPECT_EQ(e->textureFile, nullptr);
        prev = e;
    }
    EXPECT_EQ(count, kPaletteEntries);

    // Further palettes go to the end of the list.
    MaterialPalette* second = NewMaterialPalette();
    EXPECT_EQ(palette->next, second);
    EXPECT_EQ(second->prev, palette);

    // A new palette is attached to gCurrentDesign, so without one the call must return null. The
    // pointer is put back before the test ends.
    DesignDocument* design = gCurrentDesign;
    gCurrentDesign = nullptr;
    EXPECT_EQ(NewMaterialPalette(), nullptr);
    gCurrentDesign = design;
}

TEST_F(PaletteTest, FreeingUnlinksThePaletteWithEverythingItOwns)
{
    // Measured before the first palette exists, so the final comparison covers all three palettes,
    // their entries and the two strings.
    testing_support::HeapUse before = testing_support::MeasureHeap();
    MaterialPalette* a = NewMaterialPalette();
    MaterialPalette* b = NewMaterialPalette();
    MaterialPalette* c = NewMaterialPalette();
    // The strings are heap copies because freeing the palette releases them along with the entry.
    Entry(b, 9)->textureFile = _strdup("stone.bmp");
    Entry(b, 9)->secondText = _strdup("a note");
    // The order covers each position in the list: b from the middle, a from the head, then c as
    // the last one left.
    FreeMaterialPalette(b);
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(c->prev, a);
    FreeMaterialPalette(a);
    EXPECT_EQ(design_->palette, c);
    EXPECT_EQ(c->prev, nullptr);
    FreeMaterialPalette(c);
    EXPECT_EQ(design_->palette, nullptr);
    FreeMaterialPalette(nullptr);
    EXPECT_TRUE(testing_support::MeasureHeap() == before);
}

TEST_F(PaletteTest, CodesResolveThroughTheFirstActivePalette)
{
    // Both ends are exclusive: -1001 to -1999 are palette codes, while -1000 and -2000 are not.
    struct Case {
        int32_t code;
        bool palette;
    } codes[] = { { -1000, false }, { -1001, true }, { -1500, true },
                  { -1999, true },  { -2000, false }, { 0, false }, { 852, false },
                  { 20000, false } };
    for (const Case& c : codes) EXPECT_EQ(IsPaletteCode(c.code), c.palette) << c.code;

    // Without an active palette every palette code is white and no texture.
    MaterialPalette* inactive = NewMaterialPalette();
    // The slot is given a real colour, so a white answer comes from the palette being inactive and
    // not from an empty slot.
    Entry(inactive, 1)->type = kPaletteColor;
    Entry(inactive, 1)->color[0] = 10;
    EXPECT_TRUE(IsWhite(PaletteEntryColor(-1001)));
    EXPECT_EQ(ActivePalette(), nullptr);
    EXPECT_EQ(ActivePaletteEntries(), nullptr);

    MaterialPalette* first = NewMaterialPalette();
    MaterialPalette* second = NewMaterialPalette();
    // Two palettes are active at once, behind an inactive one at the head: the search must skip
    // the inactive one and stop at the first active one.
    first->active = 1;
    second->active = 1;
    EXPECT_EQ(ActivePalette(), first);
    EXPECT_EQ(ActivePaletteEntries(), first->entries);
    PaletteEntry* colour = Entry(first, 1);
    colour->type = kPaletteColor;
    colour->color[0] = 10;
    colour->color[1] = 20;
    colour->color[2] = 30;
    // This slot keeps its initial 255 in color[2], so an answer taken from the second palette
    // would fail the check for 30.
    Entry(second, 1)->type = kPaletteColor;
    PaletteEntry* texture = Entry(first, 150);
    texture->type = kPaletteLibraryTexture;
    texture->textureNumber = 12;

    // The entry number is -1000 minus the code: -1001 is entry 1 and -1150 is entry 150.
    const PaletteColor c = PaletteEntryColor(-1001);
    EXPECT_EQ(c.channel[0], 10);
    EXPECT_EQ(c.channel[1], 20);
    EXPECT_EQ(c.channel[2], 30);
    EXPECT_EQ(ResolvePaletteCode(-1001), 0);
    EXPECT_TRUE(IsWhite(PaletteEntryColor(-1150)));
    EXPECT_EQ(ResolvePaletteCode(-1150), 12);
    // Entries past 150 do not exist.
    EXPECT_TRUE(IsWhite(PaletteEntryColor(-1151)));
    // Still a palette code, so it gives 0 and is not passed through like the codes below.
    EXPECT_EQ(ResolvePaletteCode(-1151), 0);
    EXPECT_EQ(ResolvePaletteCode(-1999), 0);
    // Other codes pass through.
    for (int32_t code : { 0, 852, 20005, -1000, -2000, -5 })
        EXPECT_EQ(ResolvePaletteCode(code), code) << code;
    EXPECT_TRUE(IsWhite(PaletteEntryColor(852)));
}

TEST_F(PaletteTest, ACustomTextureEntryIsRegisteredOnce)
{
    MaterialPalette* palette = NewMaterialPalette();
    palette->active = 1;
    PaletteEntry* entry = Entry(palette, 3);
    entry->type = kPaletteCustomTexture;
    entry->textureFile = _strdup("palette_marble.bmp");
    // The expected id is read from the counter, not written as a constant, so the test does not
    // depend on textures registered earlier.
    const int32_t before = gNextCustomTextureId;
    const int32_t id = ResolvePaletteCode(-1003);
    EXPECT_EQ(id, before);
    EXPECT_EQ(gNextCustomTextureId, before + 1);
    // Resolving again must return the same id and leave the counter alone.
    EXPECT_EQ(ResolvePaletteCode(-1003), id);
    EXPECT_EQ(gNextCustomTextureId, before + 1);
    // The name is looked up by the palette code itself, not by the id it resolved to.
    EXPECT_STREQ(GetCustomTextureName(-1003), "palette_marble.bmp");
    EXPECT_TRUE(IsWhite(PaletteEntryColor(-1003)));
    // A custom entry without a file name resolves to no texture.
    Entry(palette, 4)->type = kPaletteCustomTexture;
    EXPECT_EQ(ResolvePaletteCode(-1004), 0);
}

}  // namespace
