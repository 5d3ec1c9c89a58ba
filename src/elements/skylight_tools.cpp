// The skylight, custom skylight and dormer cut-out tools: each places one
// attachment on the roof face under the pointer (a roof plane's top face or
// a freehand roof), fitted to the face's plane, or refuses with a message
// when no roof holds it.
#include "elements/elements.h"
#include "input/input.h"
#include "model/document.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "openings/openings.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "ui/ui.h"

#include <cstdlib>
#include <cstring>

namespace {

const char kNoRoomForSkylight[] =
    "The skylight was either not placed on a roof, overlaps another skylight, or there is not "
    "enough space for it on the roof.";
const char kDormerOffRoof[] = "A dormer cutout must be drawn within a roof object.";
const char kDormerAcrossRoofs[] =
    "The dormer cutout must reside completely within a single roof object.";

// The finish of a new skylight: its frame and glass in the skylight glass
// texture, its first finish a dark grey.
const MaterialCode kSkylightMaterial = 2218;
const int16_t kFrameGrey = 28784;
const uint16_t kNoColour[3] = { 0xFFFF, 0xFFFF, 0xFFFF };

void Refuse(const char* text)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (settings && settings->CrosshairCursor) SetCursorShown(true);
    ShowMessageBox(text, gCaption, MB_TASKMODAL | MB_ICONWARNING);
}

// The side code an attachment records for the face it lies on: a roof
// plane's top face's; none on a freehand roof.
int32_t SideCodeOn(const DesignObject* roof, const DesignObject* face)
{
    return roof->kind == kKindRoof && face ? face->subkind : 0;
}

// A new skylight of the style on the floor, in no list, with its record
// (the design's skylight sizes) and its finishes; null without memory.
DesignObject* NewSkylight(const DesignSettings* settings, FloorLayer* floor, int16_t style)
{
    RoofOpeningType* record = (RoofOpeningType*)calloc(1, sizeof(RoofOpeningType));
    if (!record) return nullptr;
    DesignObject* skylight = CreateDesignObject(kKindSkylight, 1, 1, settings->doorColor,
                                                settings->shapeFillColor, 1.0f, 6, 0, nullptr,
                                                nullptr, nullptr, nullptr, floor, nullptr);
    if (!skylight) {
        free(record);
        return nullptr;
    }
    record->kind = kKindSkylight;
    record->style = style;
    record->width = DesignToPageLength(settings->skylightValues[0], settings, 0);
    record->length = DesignToPageLength(settings->skylightValues[1], settings, 0);
    record->thirdSize = DesignToPageLength(settings->skylightValues[2], settings, 0);
    record->angle = 90.0f;
    record->opening = skylight;
    record->finishAMaterial = 0;
    for (int i = 2; i < 5; i++) record->finishAValues[i] = kFrameGrey;
    record->finishBMaterial = kSkylightMaterial;
    int32_t width = 0, height = 0;
    ReadTextureSize(kSkylightMaterial, &width, &height);
    record->finishBValues[0] = (int16_t)width;
    record->finishBValues[1] = (int16_t)height;
    for (int i = 2; i < 5; i++) record->finishBValues[i] = -1;
    skylight->kindData = record;
    skylight->planMask = kPlanRoofing;
    // The frame and glass pieces take these.
    memcpy(skylight->fillColor, kNoColour, sizeof kNoColour);
    skylight->material = kSkylightMaterial;
    skylight->percent[8] = skylight->percent[9] = 100;
    return skylight;
}

// The attachment joins the roof; the roof shows it in 3D and the plan
// shows it.
void Attach(DesignObject* attachment, DesignObject* roof)
{
    AttachToRoof(attachment, roof);
    RefreshObject3D(roof);
    InvalidatePlanView();
}

// Set when the dormer cut-out tool's press was off every roof, until the
// next press.
bool gDormerPressRefused = false;

}  // namespace

void SkylightToolHandler(int, int, float x, float, float z, int16_t phase)
{
    if (phase != 3) return;
    const DesignDocument* design = gCurrentDesign;
    const DesignSettings* settings = CurrentDesignSettings();
    if (!design || !settings || !design->workingFloor) return;
    // A style the tool cannot draw (a custom one left in the defaults)
    // makes a rectangular skylight.
    int16_t style = settings->skylightStyle;
    if (style != kSkylightOctagonal && style != kSkylightCircular) style = kSkylightRectangular;
    const SkylightOutline outline = SkylightOutlineOfStyle(style, nullptr, x, z);
    DesignObject* face = nullptr;
    DesignObject* roof = FindRoofUnderOutline(outline.points, outline.count, &face);
    if (!roof) {
        Refuse(kNoRoomForSkylight);
        return;
    }
    DesignObject* skylight = NewSkylight(settings, design->workingFloor, style);
    if (!skylight) return;
    ((RoofOpeningType*)skylight->kindData)->sideCode = SideCodeOn(roof, face);
    AddSkylightOutlinePoints(skylight, roof, face, outline, x, z, 90.0f);
    AddRoofOpeningOutline(skylight, 1);
    AddRoofOpeningOutline(skylight, 0);
    Attach(skylight, roof);
}

void CustomSkylightToolHandler(int, int, float x, float, float z, int16_t phase)
{
    if (phase != 3) return;
    const DesignDocument* design = gCurrentDesign;
    const DesignSettings* settings = CurrentDesignSettings();
    if (!design || !settings || !design->workingFloor) return;
    DesignObject* skylight = NewSkylight(settings, design->workingFloor, kSkylightCustom);
    if (!skylight) return;
    RoofOpeningType* record = (RoofOpeningType*)skylight->kindData;
    gElementHooks.loadCustomSkylight(skylight);
    BuildRoofOpeningPieces(skylight, x, z, 90.0f);
    // Without a component outline there is nothing to place (a missing
    // file was told by the load).
    if (!record->outlineSources) {
        FreeDesignObject(skylight);
        return;
    }
    DesignObject* face = nullptr;
    DesignObject* roof = FindRoofUnderPieces(record->pieces, &face);
    if (!roof) {
        FreeDesignObject(skylight);
        Refuse(kNoRoomForSkylight);
        return;
    }
    float view[4], world[6];
    SetEmptyViewBox(view);
    SetEmptyBox3D(world);
    RoofOpeningExtent(skylight, view, world);
    SetRoofOpeningRectPoints(skylight, world);
    record->sideCode = SideCodeOn(roof, face);
    FitRoofOpeningPieces(skylight, face);
    RoofOpeningExtent(skylight, skylight->viewBox, skylight->worldBox);
    Attach(skylight, roof);
}

void DormerCutoutToolHandler(int windowX, int windowY, float x, float y, float z, int16_t phase)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return;
    DesignObject* face = nullptr;
    DesignObject* roof = FindRoofAtPoint(x, z, &face);
    if (phase == 1) {
        gDormerPressRefused = !roof;
        if (!roof) Refuse(kDormerOffRoof);
    }
    // A gesture refused at its press starts no outline at its release.
    if (gDormerPressRefused) return;
    DesignObject* outline = RunPolygonInput(windowX, windowY, x, y, z, phase, 0, 1, 0,
                                            kKindDormerCutOut);
    if (phase != 3 || !outline) return;
    // The outline becomes an attachment of the roof, off the floor's list:
    // it is not the gesture's object to take back.
    if (gToolInput.pendingObject == outline) {
        gToolInput.pendingObject = nullptr;
        gToolInput.pendingObjectFlag = 0;
    }
    outline->kind = kKindDormerCutOut;
    // The roof under the release, the outline's first corner.
    HRGN own = ObjectOutlineRegion(outline);
    HRGN region = roof ? ObjectOutlineRegion(roof->kind == kKindRoof ? face : roof) : nullptr;
    const bool within = RegionLiesWithin(own, region);
    if (own) DeleteObject(own);
    if (region) DeleteObject(region);
    RoofOpeningType* record =
        within ? (RoofOpeningType*)calloc(1, sizeof(RoofOpeningType)) : nullptr;
    if (!record) {
        FreeDesignObject(outline);
        InvalidatePlanView();
        if (!within) Refuse(kDormerAcrossRoofs);
        return;
    }
    UnlinkObject(outline);
    outline->floor = roof->floor ? roof->floor : design->workingFloor;
    FitPointsToRoofSurface(outline, face);
    record->kind = kKindDormerCutOut;
    record->opening = outline;
    record->sideCode = SideCodeOn(roof, face);
    outline->kindData = record;
    Attach(outline, roof);
}
