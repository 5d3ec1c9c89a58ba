// Material palettes: numbered slots of colours and textures that surfaces
// name with palette codes (-1999 .. -1001), resolved through the design's
// active palette when they are drawn.
#include "model/model.h"
#include "ui/ui.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Both ends are inclusive and stand for slot numbers counted downwards from -1000: -1001 is slot 1
// and -1999 is slot 999.
const int32_t kFirstPaletteCode = -1999;
const int32_t kLastPaletteCode = -1001;

PaletteColor White()
{
    return PaletteColor{ { 255, 255, 255 } };
}

// The entry a palette code names in the active palette; null when there is
// none.
PaletteEntry* FindPaletteEntry(int32_t code)
{
    // Adding 1000 and dropping the sign gives the slot number, so -1005 becomes 5. The range is
    // not checked here; callers test IsPaletteCode first, since -995 would also come out as 5.
    const int32_t number = std::abs(code + 1000);
    for (PaletteEntry* entry = ActivePaletteEntries(); entry; entry = entry->next)
        if (entry->number == number) return entry;
    return nullptr;
}

}  // namespace

MaterialPalette* NewMaterialPalette()
{
    DesignDocument* design = gCurrentDesign;
    if (!design) return nullptr;
    MaterialPalette* palette = (MaterialPalette*)calloc(1, sizeof(MaterialPalette));
    if (!palette) return nullptr;
    for (int g = 0; g < kPaletteGroups; g++)
        snprintf(palette->groupNames[g], sizeof(palette->groupNames[g]), "%s%d",
                 TranslateText("Group "), g + 1);
    snprintf(palette->name, sizeof(palette->name), "%s", "Default Palette");
    // The new palette goes to the tail, so the order of existing palettes holds. Its active flag
    // stays 0 from calloc, so surfaces keep resolving through the palette that was active before.
    MaterialPalette* last = design->palette;
    while (last && last->next) last = last->next;
    if (last) {
        last->next = palette;
        palette->prev = last;
    } else {
        design->palette = palette;
    }
    // Numbers start at 1 to match code -1001. A slot whose allocation fails is simply absent, and
    // lookups treat it as not found.
    for (int32_t number = 1; number <= kPaletteEntries; number++)
        AddPaletteEntry(palette, number);
    return palette;
}

// Unlinks the palette from its neighbours, then frees its entries and the two strings each one
// owns, which must therefore be null or come from malloc. No other palette is made active in its
// place.
void FreeMaterialPalette(MaterialPalette* palette)
{
    if (!gCurrentDesign || !palette) return;
    if (palette->prev) palette->prev->next = palette->next;
    else if (gCurrentDesign->palette == palette) gCurrentDesign->palette = palette->next;
    if (palette->next) palette->next->prev = palette->prev;
    PaletteEntry* entry = palette->entries;
    while (entry) {
        // The link is saved first because the entry is gone after free.
        PaletteEntry* next = entry->next;
        free(entry->textureFile);
        free(entry->secondText);
        free(entry);
        entry = next;
    }
    palette->entries = nullptr;
    palette->prev = nullptr;
    palette->next = nullptr;
    free(palette);
}

// Appends a white, empty slot. The number is not checked for duplicates; a lookup stops at the
// first match, so a later entry with the same number would not be reached.
void AddPaletteEntry(MaterialPalette* palette, int32_t number)
{
    if (!palette) return;
    PaletteEntry* entry = (PaletteEntry*)calloc(1, sizeof(PaletteEntry));
    if (!entry) return;
    entry->number = number;
    entry->type = kPaletteEmpty;
    entry->repeats[0] = entry->repeats[1] = 100;
    for (int i = 0; i < 3; i++) entry->secondColor[i] = entry->color[i] = 255;
    PaletteEntry* last = palette->entries;
    while (last && last->next) last = last->next;
    entry->prev = last;
    if (last) last->next = entry;
    else palette->entries = entry;
}

// The first palette flagged active wins if several are.
MaterialPalette* ActivePalette()
{
    if (!gCurrentDesign) return nullptr;
    for (MaterialPalette* palette = gCurrentDesign->palette; palette; palette = palette->next)
        if (palette->active) return palette;
    return nullptr;
}

PaletteEntry* ActivePaletteEntries()
{
    MaterialPalette* palette = ActivePalette();
    return palette ? palette->entries : nullptr;
}

bool IsPaletteCode(int32_t code)
{
    return code >= kFirstPaletteCode && code <= kLastPaletteCode;
}

// Texture and empty slots also give white, so a caller cannot tell them from a slot coloured
// white.
PaletteColor PaletteEntryColor(int32_t code)
{
    if (!IsPaletteCode(code)) return White();
    const PaletteEntry* entry = FindPaletteEntry(code);
    if (!entry || entry->type != kPaletteColor) return White();
    return PaletteColor{ { entry->color[0], entry->color[1], entry->color[2] } };
}

// Ordinary numbers pass through unchanged, so callers need not test first. A palette code gives a
// texture number, or 0 for a colour, empty or absent slot; the colour itself comes from
// PaletteEntryColor.
int32_t ResolvePaletteCode(int32_t code)
{
    if (!IsPaletteCode(code)) return code;
    const PaletteEntry* entry = FindPaletteEntry(code);
    if (!entry) return 0;
    if (entry->type == kPaletteLibraryTexture) return entry->textureNumber;
    if (entry->type == kPaletteCustomTexture) return RegisterCustomTexture(entry->textureFile);
    return 0;
}
