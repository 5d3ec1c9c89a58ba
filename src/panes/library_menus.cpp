// The library caption's popup menus, one per library (colour sets, texture
// categories with the custom texture actions, object categories, plant
// categories with the PlantFinder and the zone maps, moulding kinds), and
// the colour ramp: its 45 colours of one hue and the two arrows that step
// the hue.
#include "panes/panes.h"

#include "model/model.h"
#include "ui/commands.h"
#include "dialogs/dialogs.h"
#include "model/settings.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "ui/ui.h"

#include <initializer_list>

namespace {

// One menu item: its text and the value the menu returns (0: a separator).
struct MenuItem {
    // Null makes BuildMenu add a separator and FindItem pass over the entry.
    const char* text;
    int32_t value;
    int32_t count;   // the category's length where the value starts a range
};

// Each value is the palette index of a set's first colour, and a set has 12: Spring covers 12 to
// 23. Winter really starts at 0, but 0 is the menu's answer for no choice, so it is listed as 1.
// BuildLibraryMenu and CarryOutChoice convert between the two.
const MenuItem kColourItems[] = {
    { "Winter Colors", 1, 0 }, { "Spring Colors", 12, 0 }, { "Summer Colors", 24, 0 },
    { "Fall Colors", 36, 0 },  { nullptr, 0, 0 },           { "Contemporary", 48, 0 },
    { "Gray Tones", 60, 0 },
};

// The three action values share one number space with the texture categories. They lie below the
// lowest category, 800, so a choice is never ambiguous; a new category or action has to keep that
// apart.
const int32_t kCustomTextureItem = 1;
const int32_t kCustomizeTextureItem = 2;
const int32_t kDeleteCustomTextureItem = 3;

// For a category the value is its first texture number and the count its length: Brick covers 850
// to 915. The start values of gTextureFirst and gTextureCount repeat the Brick pair.
const MenuItem kTextureItems[] = {
    { "Brick", 850, 66 },          { "Siding", 1300, 48 },     { "Stone", 1350, 42 },
    { "Stucco", 1400, 9 },         { "Block", 800, 23 },       { nullptr, 0, 0 },
    { "Carpet", 1900, 56 },        { "Tile", 2050, 102 },      { "Fabric", 1700, 135 },
    { nullptr, 0, 0 },             { "Wall Covering", 1600, 31 }, { nullptr, 0, 0 },
    { "Wood", 2200, 48 },          { "Wood Deck", 2300, 45 },  { nullptr, 0, 0 },
    { "Mulch", 1100, 30 },         { "Gravel", 2000, 15 },     { nullptr, 0, 0 },
    { "Paver Brick", 1200, 16 },   { "Concrete", 950, 6 },     { nullptr, 0, 0 },
    { "Roofing", 1250, 36 },       { nullptr, 0, 0 },          { "Grass", 1150, 21 },
    { "Sky", 1550, 2 },            { nullptr, 0, 0 },          { "Custom", kCustomTextureItem, 0 },
    { "Customize Texture...", kCustomizeTextureItem, 0 },
    { "Delete Custom Texture", kDeleteCustomTextureItem, 0 },
};

// The values are category numbers, listed in menu order rather than by number; 33 is not offered.
// A double ampersand shows as a single one, since a lone one would underline the next letter.
const MenuItem kObjectItems[] = {
    { "Kitchen Appliances", 1, 0 },       { "Kitchen Cabinets (Light)", 2, 0 },
    { "Kitchen Cabinets (Dark)", 3, 0 },  { "Kitchen Furniture", 4, 0 },
    { nullptr, 0, 0 },                    { "Bath Fixtures", 5, 0 },
    { "Bath Furniture", 6, 0 },           { nullptr, 0, 0 },
    { "Living Room Chairs", 7, 0 },       { "Living Room Sofas", 8, 0 },
    { "Living Room Tables", 9, 0 },       { "Living Room Accessories", 10, 0 },
    { nullptr, 0, 0 },                    { "Dining Room Groups", 14, 0 },
    { "Dining Room Tables", 13, 0 },      { "Dining Room Chairs", 12, 0 },
    { "Dining Room Cupboards", 11, 0 },   { nullptr, 0, 0 },
    { "Bedroom Beds", 15, 0 },            { "Bedroom Dressers", 16, 0 },
    { "Bedroom Children's Furniture", 17, 0 }, { "Bedroom Accessories", 18, 0 },
    { nullptr, 0, 0 },                    { "Game Room", 19, 0 },
    { nullptr, 0, 0 },                    { "Library", 20, 0 },
    { nullptr, 0, 0 },                    { "Office Furniture", 22, 0 },
    { "Office Equipment", 21, 0 },        { "Office Accessories", 23, 0 },
    { nullptr, 0, 0 },                    { "Fireplaces", 24, 0 },
    { nullptr, 0, 0 },                    { "Floor Rugs", 25, 0 },
    { nullptr, 0, 0 },                    { "Ceiling Lighting", 26, 0 },
    { "Floor Lighting", 27, 0 },          { "Table Lighting", 28, 0 },
    { nullptr, 0, 0 },                    { "Exterior Furniture", 29, 0 },
    { "Exterior Pools && Hottubs", 30, 0 }, { "Exterior Playground", 31, 0 },
    { "Exterior Buildings", 32, 0 },      { "Exterior Planters", 34, 0 },
    { "Exterior Accessories", 35, 0 },
};

// Values 1 to 9 are actions, well below the lowest plant number, 3700, so they cannot be taken for
// a category.
const int32_t kPlantFinderItem = 1;
const int32_t kZoneItemFirst = 2;    // 2..6
const int32_t kZoneItemLast = 6;
const int32_t kFinderOnItem = 7;
const int32_t kFinderOffItem = 8;
const int32_t kFindPlantItem = 9;
// The zone map commands of items 2 to 6.
const int kZoneCommands[] = { 5356, 5357, 5359, 5358, 5360 };

// The category pairs repeat those of kPlantCategories in library_pane.cpp and have to agree with
// them. ShowPlantInLibrary and FindPlantByName set gPlantFirst from that table, and the tick here
// appears only where the two numbers are equal.
const MenuItem kPlantItems[] = {
    { "Trees", 7000, 461 },        { "Shrubs", 5000, 682 },       { "Hedges", 10000, 56 },
    { "Cacti", 9000, 86 },         { "Bulbs", 8000, 83 },         { "Annuals", 6000, 214 },
    { "Perennials", 12000, 505 },  { "Wild Flowers", 4050, 17 },  { "Ground Cover", 3700, 34 },
    { "Ornamental Grass", 11000, 99 }, { "Tropicals", 4000, 35 }, { "Edibles", 13000, 23 },
    { nullptr, 0, 0 },
    { "PlantFinder...", kPlantFinderItem, 0 },
    { "Find Plant by Name...", kFindPlantItem, 0 },
    { nullptr, 0, 0 },
    { "View PlantFinder Selection", kFinderOnItem, 0 },
    { "View All Plants", kFinderOffItem, 0 },
    { nullptr, 0, 0 },
    { "U.S. (Cont.) Hardiness Zones...", 2, 0 },
    { "Alaska/Hawaii Hardiness Zones...", 3, 0 },
    { "Canadian Hardiness Zones...", 4, 0 },
    { "European Hardiness Zones...", 5, 0 },
    { "Australian Hardiness Zones...", 6, 0 },
};

// All three kinds are 5 long, which CarryOutChoice relies on when it sets gMouldingCount to a
// fixed 5.
const MenuItem kMouldingItems[] = {
    { "Base Trim", 100, 5 }, { "Library Panel", 200, 5 }, { "Wainscot", 300, 5 },
};

// Builds a popup from a table whose length comes from the array type. Items whose value is in a
// list are ticked or greyed; a value that no item has, such as 0, changes nothing. The caller
// destroys the menu; null means that none could be created.
template <size_t N>
HMENU BuildMenu(const MenuItem (&items)[N], const std::initializer_list<int32_t>& ticked,
                const std::initializer_list<int32_t>& greyed)
{
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    for (const MenuItem& item : items) {
        if (!item.text) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = MF_STRING;
        for (int32_t value : ticked)
            if (value == item.value) flags |= MF_CHECKED;
        for (int32_t value : greyed)
            if (value == item.value) flags |= MF_GRAYED;
        // The value becomes the command id that TrackPopupMenu hands back, which is why no real
        // item may have the value 0.
        AppendMenuA(menu, flags, (UINT_PTR)item.value, item.text);
    }
    return menu;
}

// Looks up the table row of a chosen value to get its count; null when no item carries it.
template <size_t N>
const MenuItem* FindItem(const MenuItem (&items)[N], int32_t value)
{
    for (const MenuItem& item : items)
        if (item.text && item.value == value) return &item;
    return nullptr;
}

// The popup of the current library; null for the libraries without one.
HMENU BuildLibraryMenu(const DesignSettings* settings)
{
    switch (gLibraryCommand) {
    case kCmdLibraryColours:
        // Ticks Winter, whose first index 0 is listed as 1.
        return BuildMenu(kColourItems, { gColourSetFirst == 0 ? 1 : gColourSetFirst }, {});
    case kCmdLibraryTextures:
    case kCmdLibraryCustomTextures: {
        const bool textures = gLibraryCommand == kCmdLibraryTextures;
        // Customize needs a selected built-in texture and Delete a selected custom one. The value
        // 0 greys nothing, so with built-in textures shown and one selected, only Delete is grey.
        const int32_t customize =
            textures && RememberedLibrarySelection(kPaneTextures) >= 0 ? 0 : kCustomizeTextureItem;
        const int32_t remove = !textures && RememberedLibrarySelection(kPaneCustomTextures) >= 0
                                   ? 0
                                   : kDeleteCustomTextureItem;
        // While the custom textures are shown gTextureFirst is 1, so the tick falls on Custom.
        return BuildMenu(kTextureItems, { gTextureFirst }, { customize, remove });
    }
    case kCmdLibraryObjects:
        return BuildMenu(kObjectItems, { gObjectCategory }, {});
    case kCmdLibraryPlants:
        // Two ticks: one for the PlantFinder state and one for the plant category.
        return BuildMenu(kPlantItems,
                         { settings->libraryCategory ? kFinderOnItem : kFinderOffItem, gPlantFirst },
                         {});
    case kCmdLibraryMouldings:
        return BuildMenu(kMouldingItems, { gMouldingFirst }, {});
    default:
        // The other libraries offer nothing: an empty menu that returns no choice.
        return CreatePopupMenu();
    }
}

// A remembered line and scroll position belong to the old list of entries, so they are dropped
// whenever the category or the filter changes.
void ForgetMode(int16_t mode)
{
    RememberLibraryScroll(mode, 0);
    RememberLibrarySelection(mode, -1);
}

void DrawCaption(int state)
{
    if (!gFrameWindow) return;
    if (HDC dc = GetDC(gFrameWindow)) {
        DrawLibraryCaption(dc, state);
        ReleaseDC(gFrameWindow, dc);
    }
}

// The library's choice carried out on its category state.
void CarryOutChoice(int32_t choice, DesignSettings* settings)
{
    switch (gLibraryCommand) {
    case kCmdLibraryColours: {
        const int32_t first = choice == 1 ? 0 : choice;
        // Choosing the current set again keeps its scroll position and selection.
        if (first != gColourSetFirst) {
            gColourSetFirst = first;
            ForgetMode(kPaneColours);
        }
        break;
    }
    case kCmdLibraryTextures:
    case kCmdLibraryCustomTextures:
        if (choice == kCustomizeTextureItem) {
            // The same command that a double-click on a texture entry sends. SendMessage returns
            // only when the command is done, so the design may have changed by then.
            SendMessageA(gFrameWindow, WM_COMMAND, 5372, 0);
        } else if (choice == kDeleteCustomTextureItem) {
            SendMessageA(gFrameWindow, WM_COMMAND, kCmdDeleteCustomTexture, 0);
        } else if (choice != gTextureFirst) {
            gTextureFirst = choice;
            ForgetMode(kPaneTextures);
            if (choice == kCustomTextureItem) {
                // The command is switched along with the category, because ShowLibraryCategoryMenu
                // derives the new mode from it afterwards.
                gLibraryCommand = kCmdLibraryCustomTextures;
            } else {
                gLibraryCommand = kCmdLibraryTextures;
                if (const MenuItem* item = FindItem(kTextureItems, choice)) gTextureCount = item->count;
            }
        }
        break;
    case kCmdLibraryObjects:
        if (choice != gObjectCategory) {
            gObjectCategory = choice;
            ForgetMode(kPaneObjects);
        }
        break;
    case kCmdLibraryPlants:
        if (choice == kPlantFinderItem) {
            // The filter is switched on only when the dialog returns nonzero; otherwise the list
            // stays as it was.
            if (ShowPlantFinderDialog(settings)) {
                settings->libraryCategory = 1;
                ForgetMode(kPanePlants);
            }
        } else if (choice >= kZoneItemFirst && choice <= kZoneItemLast) {
            // The first zone item has the value 2, so choice 4 takes index 2 of the table, command
            // 5359.
            SendMessageA(gFrameWindow, WM_COMMAND, kZoneCommands[choice - kZoneItemFirst], 0);
        } else if (choice == kFinderOnItem || choice == kFinderOffItem) {
            settings->libraryCategory = choice == kFinderOnItem ? 1 : 0;
            // Switching the filter changes which plants are listed, so the old position would
            // point at another plant.
            ForgetMode(kPanePlants);
        } else if (choice == kFindPlantItem) {
            ShowFindPlantDialog();
        } else if (choice != gPlantFirst) {
            // The category changes only if the table knows the value, so the first number and the
            // count always come from the same row.
            if (const MenuItem* item = FindItem(kPlantItems, choice)) {
                gPlantFirst = choice;
                gPlantCount = item->count;
                ForgetMode(kPanePlants);
            }
        }
        break;
    case kCmdLibraryMouldings:
        if (choice != gMouldingFirst) {
            gMouldingFirst = choice;
            ForgetMode(kPaneMouldings);
            gMouldingCount = 5;
        }
        break;
    default: break;
    }
}

// The library mode of a library command; 0 for the commands that switch
// nothing.
int16_t ModeOfCommand(int16_t command)
{
    // The colour ramp's command is not listed and gives 0, so the caption menu does not refill for
    // it; StepColorRampHue sets that mode itself.
    switch (command) {
    case kCmdLibraryColours: return kPaneColours;
    case kCmdLibraryTextures: return kPaneTextures;
    case kCmdLibraryObjects: return kPaneObjects;
    case kCmdLibraryTextures2: return kPaneTextures2;
    case kCmdLibraryPlants: return kPanePlants;
    case kCmdLibraryMouldings: return kPaneMouldings;
    case kCmdLibraryCustomTextures: return kPaneCustomTextures;
    case 8201: return kPaneTemplates;
    default: return 0;
    }
}

void ShowPaneInPlaceOfVariants()
{
    // Nothing to do unless the variant list is on show. The pane is shown and raised before the
    // list is hidden, so one of the two is visible throughout, and neither call takes the focus.
    if (!gToolVariantList || !gLibraryPane || !IsWindowVisible(gToolVariantList)) return;
    ShowWindow(gLibraryPane, SW_SHOWNA);
    SetWindowPos(gLibraryPane, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(gToolVariantList, SW_HIDE);
}

}  // namespace

// Shows the popup under the caption, carries out the choice on the category state, then derives
// the mode from the command and refills the pane. The rectangle is in the frame window's client
// coordinates.
void ShowLibraryCategoryMenu(const RECT* caption)
{
    DesignSettings* settings = CurrentDesignSettings();
    if (!caption || !settings || !gFrameWindow) return;
    // Every way out below has to clear this again.
    gLibraryCaptionPressed = 1;
    DrawCaption(2);
    int32_t choice = 0;
    if (HMENU menu = BuildLibraryMenu(settings)) {
        // The popup is right-aligned, so it opens to the left from the caption's lower right
        // corner.
        POINT corner = { caption->right, caption->bottom - 1 };
        ClientToScreen(gFrameWindow, &corner);
        // For a library without choices the menu is empty; it is not shown and the choice stays 0.
        if (GetMenuItemCount(menu) > 0)
            choice = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTALIGN, corner.x, corner.y, 0,
                                    gFrameWindow, nullptr);
        DestroyMenu(menu);
    }
    if (!choice) {
        DrawCaption(0);
        gLibraryCaptionPressed = 0;
        return;
    }
    CarryOutChoice(choice, settings);
    // The choice may have closed the design (a dialog's command).
    if (!CurrentDesignSettings()) {
        gLibraryCaptionPressed = 0;
        return;
    }
    const int16_t mode = ModeOfCommand(gLibraryCommand);
    if (mode == 0) {
        gLibraryCaptionPressed = 0;
        return;
    }
    // The mode and the selection are set before the refill, which picks its list by the mode; the
    // entries then compare themselves with the selection when painted.
    gLibraryMode = mode;
    gLibrarySelection = RememberedLibrarySelection(mode);
    RefillLibraryPaneForMode();
    ShowPaneInPlaceOfVariants();
    gLibraryCaptionPressed = 0;
}

// Entries 1 to 25 raise the saturation at full brightness, later ones lower the brightness at full
// saturation. Entry 1 has saturation 2570 and entry 25 has 64250; entry 26 has brightness 62965
// and entry 45 has 14135. Callers pass at most 50, since from 51 on the brightness would drop
// below zero and wrap in its 16 bits.
COLORREF ColorRampEntryColor(int32_t entry)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return 0;
    HsvColor hsv;
    // Multiplying by 257 spreads a byte over 16 bits, as 255 * 257 = 65535; the division at the
    // end takes it back.
    hsv.hue = (uint16_t)(settings->rampHue * 257);
    if (entry >= 1 && entry <= 25) {
        hsv.saturation = (uint16_t)(entry * 10 * 257);
        hsv.value = 65535;
    } else {
        hsv.saturation = 65535;
        hsv.value = (uint16_t)(65535 - (entry - 25) * 10 * 257);
    }
    uint16_t colour[3] = {};
    HsvToColor(&hsv, colour);
    return RGB(colour[0] / 257, colour[1] / 257, colour[2] / 257);
}

// Draws the arrow pressed, waits for the release, then moves the hue by 10 and refills the ramp.
// The wait handles no messages.
void StepColorRampHue(const RECT* arrow, int up)
{
    DesignSettings* settings = CurrentDesignSettings();
    if (!arrow || !settings || !gFrameWindow) return;
    HDC dc = GetDC(gFrameWindow);
    if (dc) DrawSunkenEdge(gFrameWindow, dc, arrow);
    // The arrow stays pressed until the button goes up.
    while (MouseButtonsDown() || (GetAsyncKeyState(VK_MBUTTON) & 0x8000))
        Sleep(1);
    if (gLibraryCommand == kCmdLibraryColourRamp) {
        // The hue stops at the ends of 0 to 240 instead of running round: 235 goes up to 240, and
        // 5 goes down to 0.
        if (up) settings->rampHue = settings->rampHue + 10 > 240 ? 240 : settings->rampHue + 10;
        else settings->rampHue = settings->rampHue - 10 < 0 ? 0 : settings->rampHue - 10;
        gLibraryMode = kPaneColourRamp;
        gLibrarySelection = RememberedLibrarySelection(kPaneColourRamp);
        RefillLibraryPane();
        ShowPaneInPlaceOfVariants();
    }
    if (dc) {
        DrawLibraryCaption(dc, 0);
        // The arrow's edge is drawn after the caption so that it ends up on top.
        DrawRaisedEdge(gFrameWindow, dc, arrow);
        ReleaseDC(gFrameWindow, dc);
    }
}
