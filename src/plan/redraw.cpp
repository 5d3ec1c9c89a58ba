// The floor and object redraw loop: which objects belong to the picture,
// in which order and colour the floors are drawn, the region fills that go
// first, and the Escape that cuts a long redraw short.
#include "plan/plan.h"

#include "ui/ui.h"
#include "model/model.h"

#include <cstdio>
#include <cstring>

uint8_t gFastRedraw = 0;
uint8_t gDragOutline = 0;
uint8_t gDrawingLayoutBox = 0;
uint8_t gDrawingThumbnail = 0;

namespace {

const int16_t kWallTool = 7050;
const int16_t kExteriorWallTool = 7051;

// A plan-view layout box shows the design's own objects; the sheet shows
// only its own (identifier -1).
bool IsInPicture(const DesignObject* object)
{
    bool sheetObject = object->identifier == kLayoutSheetIdentifier;
    return gDrawingLayoutBox ? !sheetObject : sheetObject;
}

bool IsExteriorWall(const DesignObject* object)
{
    return object->kind == kKindWall && object->subkind == kSubkindExteriorWall;
}

// Under Wine every GetAsyncKeyState is a round trip to the server. The
// redraw asks at most once per interval; a press between two questions is
// still reported, since the key's pressed-since-last-call bit keeps it.
const DWORD kEscapePollInterval = 20;
DWORD gLastEscapePoll = 0;
bool gEscapePollDue = true;

bool EscapePressed()
{
    DWORD now = GetTickCount();
    if (!gEscapePollDue && now - gLastEscapePoll < kEscapePollInterval) return false;
    gEscapePollDue = false;
    gLastEscapePoll = now;
    return GetAsyncKeyState(VK_ESCAPE) != 0;
}

// The exterior walls of the working floor in the current pass, each filled
// as a region with the pen and brush given.
void FillExteriorWallRegions(HDC dc, int penStyle, const uint16_t* penColor,
                             const uint16_t* fillColor, int32_t brushMode)
{
    DesignDocument* design = gCurrentDesign;
    FloorLayer* working = design->workingFloor;
    if (!working) return;
    int32_t pass = design->settings->shownPlans;
    for (DesignObject* o = working->firstObject; o; o = o->next) {
        if (IsExteriorWall(o) && IsObjectInPass(o, pass))
            FillWallRegion(dc, o, penStyle, 1, penColor, fillColor, brushMode);
    }
}

// The objects a rebuild derived from the object that are drawn under it.
void DrawGeneratedChildren(HDC dc, DesignObject* object, const RECT* clip, DrawMode mode,
                           int32_t pass)
{
    switch (object->kind) {
    case kKindWall:
        if (object->kindData) DrawObject(dc, (DesignObject*)object->kindData, clip, mode, nullptr);
        if (object->subkind == kSubkindExteriorWall && (pass & kPlanFoundation)
            && (object->planMask & kPlanFoundation) && object->firstPart)
            DrawObject(dc, object->firstPart, clip, mode, nullptr);
        break;
    case kKindPathway:
    case kKindEdging:
        for (DesignObject* p = (DesignObject*)object->kindData; p; p = p->next)
            DrawObject(dc, p, clip, mode, nullptr);
        break;
    case kKindStaircase:
    case kKindDeck:
        for (DesignObject* p = (DesignObject*)object->kindData; p; p = p->next)
            if (p->kind == 43) DrawObject(dc, p, clip, mode, nullptr);
        break;
    default:
        break;
    }
}

}  // namespace

bool DrawFloorObjects(HDC dc, FloorLayer* floor, const RECT* clip, DrawMode mode,
                      const DragRecord* preview)
{
    DesignDocument* design = gCurrentDesign;
    if (!floor || !design || !design->settings || !floor->shown) return false;
    bool pollEscape = !gFastRedraw && !gRecordingMetafile && !preview;
    for (DesignObject* object = floor->firstObject; object; object = object->next) {
        if (pollEscape && EscapePressed()) return true;
        int32_t pass = design->settings->shownPlans;
        if (!IsInPicture(object) || !IsObjectInPass(object, pass)) continue;
        if (!preview) DrawGeneratedChildren(dc, object, clip, mode, pass);
        DrawObject(dc, object, clip, mode, preview);
    }
    return false;
}

void DrawAllFloors(HDC dc, FloorLayer* firstFloor, const RECT* clip, DrawMode mode,
                   const DragRecord* preview)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return;
    DesignSettings* settings = design->settings;

    HCURSOR savedCursor = nullptr;
    bool cursorChanged = false;
    if (!preview && !gFastRedraw) {
        snprintf(gStatusPromptText, sizeof gStatusPromptText, "%s",
                 TranslateText("Press ESCAPE to cancel redraw"));
        gStatusPromptText2[0] = '\0';
        ShowStatusHelpText(-4);
        savedCursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
        cursorChanged = true;
    }
    if (!preview && !gFastRedraw && !gRecordingMetafile) {
        // Clears the key's pressed-since-last-call state: an Escape pressed
        // before this redraw does not cancel it.
        GetAsyncKeyState(VK_ESCAPE);
        gLastEscapePoll = GetTickCount();
        gEscapePollDue = false;
    }
    if (!preview && !gRecordingMetafile && gDrawingLayoutBox)
        FillRegionsOfFloor(dc, design->workingFloor);

    uint16_t foreground[3];
    memcpy(foreground, settings->foregroundColor, sizeof foreground);
    memcpy(settings->foregroundColor, settings->inactiveColor, sizeof foreground);

    if (!preview && !gRecordingMetafile) {
        int32_t pass = settings->shownPlans;
        for (FloorLayer* floor = firstFloor; floor; floor = floor->next) {
            if (!floor->shown) continue;
            for (DesignObject* o = floor->firstObject; o; o = o->next) {
                if (!IsInPicture(o)) continue;
                if (IsExteriorWall(o) && (o->planMask & kPlanFoundation)
                    && (pass & kPlanFoundation))
                    FillWallRegion(dc, o, PS_NULL, 1, settings->inactiveColor,
                                   settings->inactiveColor, 1);
                else if (o->kind == kKindDeck && IsObjectInPass(o, pass))
                    FillDeckRegion(dc, o, PS_NULL, 1, settings->inactiveColor,
                                   settings->inactiveColor, 2);
            }
        }
    }

    // The objects' pens are made once for the whole redraw; a redraw
    // inside another (a drawer drawing floors) keeps using the outer one's.
    const bool keepingPens = !HasRedrawPens();
    if (keepingPens) KeepRedrawPens(dc);
    bool cancelled = false;
    for (FloorLayer* floor = firstFloor; floor && !cancelled; floor = floor->next) {
        if (floor == design->workingFloor || floor == design->viewLayer) continue;
        cancelled = DrawFloorObjects(dc, floor, clip, mode, preview);
    }

    memcpy(settings->foregroundColor, foreground, sizeof foreground);
    // The working floor is drawn even after an Escape; its own test ends it
    // when the key is still down.
    DrawFloorObjects(dc, design->workingFloor, clip, mode, preview);
    if (keepingPens) ReleaseRedrawPens();

    if (!preview && !gRecordingMetafile
        && (gCurrentTool == kWallTool || gCurrentTool == kExteriorWallTool))
        OutlineExteriorWallRegions(dc, firstFloor);
    // The marker is a figure of the design window: not part of a drag's
    // inverted preview, a recorded page or a layout box's picture.
    if (!preview && !gRecordingMetafile && !gDrawingLayoutBox) gPlanHooks.drawCameraMarker(dc);
    if (cursorChanged) SetCursor(savedCursor);
    if (!preview) ShowStatusHelpText(-1);
}

void OutlineExteriorWallRegions(HDC dc, FloorLayer*)
{
    if (gRecordingMetafile || !gCurrentDesign || !gCurrentDesign->settings) return;
    if (gCurrentTool != kWallTool && gCurrentTool != kExteriorWallTool) return;
    const uint16_t* foreground = gCurrentDesign->settings->foregroundColor;
    FillExteriorWallRegions(dc, PS_DOT, foreground, foreground, -1);
}

void FillRegionsOfFloor(HDC dc, FloorLayer* floor)
{
    if (!floor || gRecordingMetafile || !gCurrentDesign || !gCurrentDesign->settings) return;
    const uint16_t tint[3] = { 62194, 62194, 65535 };
    FillExteriorWallRegions(dc, PS_NULL, tint, tint, 0);
}
