// The 3D view kept in a layout box: a snapshot of the design's 3D settings
// and the 3D view's camera values, taken into the box and given back.
#include "view3d/view3d.h"

#include "model/layoutbox.h"
#include "model/model.h"
#include "scene/scene.h"
#include "ui/ui.h"

#include <cstddef>
#include <cstring>

namespace {

// A box field and the settings field it is copied from and back to.
struct SettingsPair {
    // Byte offsets, not member pointers, so that fields of different types fit in one table and
    // one memcpy loop serves them all.
    size_t box;
    size_t settings;
    // Taken from the box field; the size checks below make the same count right for the settings
    // field.
    size_t bytes;
};

#define SHEET_VIEW_PAIR(boxField, settingsField)                                          \
    { offsetof(LayoutBox, boxField), offsetof(DesignSettings, settingsField),            \
      sizeof(LayoutBox::boxField) }

// All three copy functions walk this table, so one new row extends storing, loading and box-to-box
// copying together. The pairing, not the name, tells what a box field holds: viewMoveSpeed carries
// textureMode, for example.
const SettingsPair kSettingsPairs[] = {
    SHEET_VIEW_PAIR(viewCutAwayPosition, cutAwayDepth),
    SHEET_VIEW_PAIR(viewCutAwayDirection, cutAwayShown),
    SHEET_VIEW_PAIR(viewPitch, flyPitch),
    SHEET_VIEW_PAIR(viewOrbitHeading, flyHeading),
    SHEET_VIEW_PAIR(viewLightMode, lightingValue),
    SHEET_VIEW_PAIR(viewRenderPasses, renderPasses),
    SHEET_VIEW_PAIR(viewFinalQuality, previewOption),
    SHEET_VIEW_PAIR(viewRenderMode, renderMode),
    SHEET_VIEW_PAIR(viewShadows, shadowsOn),
    SHEET_VIEW_PAIR(viewSeeThrough, glassviewOn),
    SHEET_VIEW_PAIR(viewLightValue, lightingRange),
    SHEET_VIEW_PAIR(viewShadowQuality, shadowQuality),
    SHEET_VIEW_PAIR(viewAlpha, spaceviewSetting),
    SHEET_VIEW_PAIR(viewHeading, cameraHeading),
    SHEET_VIEW_PAIR(viewCameraX, cameraX),
    SHEET_VIEW_PAIR(viewCameraZ, cameraZ),
    SHEET_VIEW_PAIR(viewMoveSpeed, textureMode),
    SHEET_VIEW_PAIR(viewCategoryFilter, categoryFilter),
    SHEET_VIEW_PAIR(viewCameraMode, cameraMode),
    SHEET_VIEW_PAIR(viewOtherZoom, otherViewZoom),
};

#undef SHEET_VIEW_PAIR

// The two sides of every pair have the same size.
#define SHEET_SAME_SIZE(boxField, settingsField)                                           \
    static_assert(sizeof(LayoutBox::boxField) == sizeof(DesignSettings::settingsField),   \
                  #boxField " and " #settingsField " differ in size")
// These lines are kept by hand beside the table: a new row needs its own check here. With a
// smaller settings field, memcpy would run into the neighbouring field on loading.
SHEET_SAME_SIZE(viewCutAwayPosition, cutAwayDepth);
SHEET_SAME_SIZE(viewCutAwayDirection, cutAwayShown);
SHEET_SAME_SIZE(viewPitch, flyPitch);
SHEET_SAME_SIZE(viewOrbitHeading, flyHeading);
SHEET_SAME_SIZE(viewLightMode, lightingValue);
SHEET_SAME_SIZE(viewRenderPasses, renderPasses);
SHEET_SAME_SIZE(viewFinalQuality, previewOption);
SHEET_SAME_SIZE(viewRenderMode, renderMode);
SHEET_SAME_SIZE(viewShadows, shadowsOn);
SHEET_SAME_SIZE(viewSeeThrough, glassviewOn);
SHEET_SAME_SIZE(viewLightValue, lightingRange);
SHEET_SAME_SIZE(viewShadowQuality, shadowQuality);
SHEET_SAME_SIZE(viewAlpha, spaceviewSetting);
SHEET_SAME_SIZE(viewHeading, cameraHeading);
SHEET_SAME_SIZE(viewCameraX, cameraX);
SHEET_SAME_SIZE(viewCameraZ, cameraZ);
SHEET_SAME_SIZE(viewMoveSpeed, textureMode);
SHEET_SAME_SIZE(viewCategoryFilter, categoryFilter);
SHEET_SAME_SIZE(viewCameraMode, cameraMode);
SHEET_SAME_SIZE(viewOtherZoom, otherViewZoom);
#undef SHEET_SAME_SIZE

// A box field and the 3D view value it is copied from and back to.
struct GlobalPair {
    size_t box;
    // The address of the global itself, so each copy reads or writes its value at the time of the
    // call.
    void* value;
    size_t bytes;
};

// These values live in globals rather than in DesignSettings, so loading a box changes them
// whichever settings are passed in.
const GlobalPair kGlobalPairs[] = {
    { offsetof(LayoutBox, viewNavigationSpeed), &gFieldOfViewStep, sizeof gFieldOfViewStep },
    { offsetof(LayoutBox, viewBrightness), &gShadeBrightness, sizeof gShadeBrightness },
    { offsetof(LayoutBox, viewEyeHeight), &gEyeHeight, sizeof gEyeHeight },
    { offsetof(LayoutBox, viewOrbitDistance), &gFlyAroundDistance, sizeof gFlyAroundDistance },
};
static_assert(sizeof(LayoutBox::viewNavigationSpeed) == sizeof gFieldOfViewStep, "speed");
static_assert(sizeof(LayoutBox::viewBrightness) == sizeof gShadeBrightness, "brightness");
static_assert(sizeof(LayoutBox::viewEyeHeight) == sizeof gEyeHeight, "eye height");
static_assert(sizeof(LayoutBox::viewOrbitDistance) == sizeof gFlyAroundDistance, "distance");

// The cast comes before the addition because offsets count bytes; adding to a LayoutBox pointer
// would step over whole boxes.
uint8_t* At(LayoutBox* box, size_t offset)
{
    return reinterpret_cast<uint8_t*>(box) + offset;
}

// Lets CopyViewBetweenBoxes read from a const box.
const uint8_t* At(const LayoutBox* box, size_t offset)
{
    return reinterpret_cast<const uint8_t*>(box) + offset;
}

uint8_t* At(DesignSettings* settings, size_t offset)
{
    return reinterpret_cast<uint8_t*>(settings) + offset;
}

}  // namespace

// Neither pointer is tested here: StoreViewInLayoutBox and CreateLayoutBox check them before
// calling.
void CopyViewIntoBox(LayoutBox* box, DesignSettings* settings)
{
    for (const SettingsPair& p : kSettingsPairs) memcpy(At(box, p.box), At(settings, p.settings), p.bytes);
    for (const GlobalPair& p : kGlobalPairs) memcpy(At(box, p.box), p.value, p.bytes);
}

// Overwrites the live settings and globals without keeping their earlier values; a caller that
// needs those must save them first.
void CopyViewFromBox(LayoutBox* box, DesignSettings* settings)
{
    for (const SettingsPair& p : kSettingsPairs) memcpy(At(settings, p.settings), At(box, p.box), p.bytes);
    for (const GlobalPair& p : kGlobalPairs) memcpy(p.value, At(box, p.box), p.bytes);
}

// Uses only the box side of both tables, so the live view stays untouched. The two boxes must be
// different ones, as memcpy does not allow overlapping memory.
void CopyViewBetweenBoxes(LayoutBox* to, const LayoutBox* from)
{
    for (const SettingsPair& p : kSettingsPairs) memcpy(At(to, p.box), At(from, p.box), p.bytes);
    for (const GlobalPair& p : kGlobalPairs) memcpy(At(to, p.box), At(from, p.box), p.bytes);
}

void StoreViewInLayoutBox(LayoutBox* box, DesignSettings* settings)
{
    if (!box || !settings) return;
    CopyViewIntoBox(box, settings);
    gFrameHooks.updateCommandMenus();
}

void LoadViewFromLayoutBox(LayoutBox* box, DesignSettings* settings)
{
    if (!box || !settings) return;
    CopyViewFromBox(box, settings);
    // Runs after the copy, so the hook finds the loaded values in place. The scene is not rebuilt
    // here; PrepareBoxForPrinting does that itself after loading.
    gFrameHooks.updateCommandMenus();
}

// Returns null only when memory runs out. Without a current design or its settings the box comes
// back with just its kind set and is not linked into gLayoutBoxes.
LayoutBox* CreateLayoutBox(int16_t kind, float frameWidth, int16_t frameStyle,
                           const float* rect)
{
    // Zeroed memory gives null links and a null image, so RenderForLayoutBox can free the previous
    // image even on a new box.
    LayoutBox* box = (LayoutBox*)calloc(1, sizeof(LayoutBox));
    if (!box) return nullptr;
    box->kind = kind;
    if (!gCurrentDesign) return box;
    DesignSettings* settings = gCurrentDesign->settings;
    if (!settings) {
        ShowMessageBox(
            TranslateText("Cannot create the object - this document is not initialized."),
            gCaption, MB_OK);
        return box;
    }
    box->showFirstFloor = box->showSecondFloor = box->showThirdFloor = 1;
    box->activeFloor = 1;
    box->visiblePlans = kPlanFloor;
    box->reservedShort = 1;
    // The count comes from the box, so foregroundColor must be at least as large as frameColor.
    memcpy(box->frameColor, settings->foregroundColor, sizeof box->frameColor);
    box->frameWidth = frameWidth;
    box->frameStyle = frameStyle;
    // The caller's array must hold as many floats as box->rect; with null the rectangle stays all
    // zero.
    if (rect) memcpy(box->rect, rect, sizeof box->rect);
    SetLayoutBoxSelection(box, 1);
    // The box starts with the view as it is now; later changes reach it only through another copy.
    CopyViewIntoBox(box, settings);

    // Finds the tail, so boxes stay in order of creation. With an empty list last is null, and the
    // new box becomes the head with a null prev.
    LayoutBox* last = gLayoutBoxes;
    while (last && last->next) last = last->next;
    box->prev = last;
    if (last) last->next = box;
    else gLayoutBoxes = box;
    return box;
}
