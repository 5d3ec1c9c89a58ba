// Provisional forms of plan drawing services that the design model calls
// until the plan drawing is built.
#include "plan/plan.h"
#include "app/app.h"
#include "model/model.h"

void NormalizeRect(int x1, int y1, int x2, int y2, RECT* rect)
{
    if (!rect) return;
    rect->left = x1 < x2 ? x1 : x2;
    rect->right = x1 < x2 ? x2 : x1;
    rect->top = y1 < y2 ? y1 : y2;
    rect->bottom = y1 < y2 ? y2 : y1;
}

namespace {

short InterimViewShort(double value)
{
    value += 0.5;
    if (!(value > -32767.0)) return -32767;
    if (value > 32767.0) return 32767;
    return (short)value;
}

}  // namespace

void UpdatePlanScrollBars(HWND horizontal, HWND vertical)
{
    if (!horizontal || !vertical || !gPlanWindow) return;
    if (!gCurrentDesign || !gCurrentDesign->settings) return;
    const DesignSettings* settings = gCurrentDesign->settings;
    POINT origin = { 0, 0 };
    HDC dc = GetDC(gPlanWindow);
    if (dc) {
        GetWindowOrgEx(dc, &origin);
        ReleaseDC(gPlanWindow, dc);
    }
    SetScrollRange(horizontal, SB_CTL, InterimViewShort(ZoomFloat(settings->lotRect[1])),
                   InterimViewShort(ZoomFloat(settings->lotRect[3])), FALSE);
    SetScrollRange(vertical, SB_CTL, InterimViewShort(ZoomFloat(settings->lotRect[0])),
                   InterimViewShort(ZoomFloat(settings->lotRect[2])), FALSE);
    SetScrollPos(horizontal, SB_CTL, origin.x, TRUE);
    SetScrollPos(vertical, SB_CTL, origin.y, TRUE);
}

void CenterPlanView()
{
    if (!gCurrentDesign || !gCurrentDesign->settings || !gPlanWindow) return;
    const DesignSettings* settings = gCurrentDesign->settings;
    RECT client = { 0, 0, 0, 0 };
    GetClientRect(gPlanWindow, &client);
    int centreX = InterimViewShort(ZoomFloat((settings->lotRect[1] + settings->lotRect[3]) / 2.0f));
    int centreY = InterimViewShort(ZoomFloat((settings->lotRect[0] + settings->lotRect[2]) / 2.0f));
    HDC dc = GetDC(gPlanWindow);
    if (dc) {
        SetWindowOrgEx(dc, centreX - client.right / 2, centreY - client.bottom / 2, NULL);
        ReleaseDC(gPlanWindow, dc);
    }
    UpdatePlanScrollBars(gCurrentDesign->hScrollBar, gCurrentDesign->vScrollBar);
    InvalidateRect(gPlanWindow, NULL, TRUE);
}

void InvalidatePlanView()
{
    if (!gPlanWindow) return;
    InvalidateRect(gPlanWindow, NULL, FALSE);
    gPlanRepaintPending = 1;
}

bool IsObjectInPass(const DesignObject* object, int32_t passMask)
{
    if (!object) return false;
    const int32_t drawnWithWalls = kPlanFloor | kPlanElectrical | kPlanPlumbing | kPlanHvac;
    if (object->kind == kKindWall) {
        if (passMask & drawnWithWalls) return true;
        if (object->subkind == kSubkindExteriorWall && (passMask & kPlanFoundation)
            && (object->planMask & kPlanFoundation))
            return true;
    }
    if ((object->kind == kKindDoor || object->kind == kKindWindow) && (passMask & drawnWithWalls))
        return true;
    return (passMask & object->planMask) != 0;
}

int16_t LineWidthInPixels(const DesignObject* object, uint8_t zoomed)
{
    if (!object) return 1;
    float width = object->lineWidth;
    if (width <= 0.0f) return width >= -0.1f ? 0 : 1;
    if (zoomed) width = ZoomFloat(width);
    if (width > 32767.0f) width = 32767.0f;
    int16_t pixels = (int16_t)(width + 0.5f);
    return pixels < 1 ? 1 : pixels;
}

void HalfOffsets(int16_t width, int16_t* a, int16_t* b)
{
    if (width < 2 || !a || !b) return;
    *a = (int16_t)(width / -2);
    *b = (int16_t)(width / -2);
}

namespace {

// A design point in the plan window's logical coordinates.
POINT InterimViewPoint(const float* p)
{
    float x = p[0], y = p[1], z = p[2];
    TransformPointToView(&x, &y, &z, gViewTiltCos, gViewTiltSin, gViewTurnCos, gViewTurnSin,
                         gViewEye[0], gViewEye[1], gViewEye[2], 1);
    if (gViewPerspective) ApplyPerspective(&x, &y, &z, gPerspectiveDistance, 0.0f, 0.0f, 0.0f);
    POINT point = { InterimViewShort(x), InterimViewShort(y) };
    return point;
}

// The object's points joined in list order, and with `children` those of
// its children, on a context set up for inverting.
void InterimInvertPoints(HDC dc, const DesignObject* object, bool children)
{
    bool first = true;
    for (ObjectSegment* s = object->firstSegment; s; s = s->next) {
        POINT p = InterimViewPoint(s->point);
        if (first) MoveToEx(dc, p.x, p.y, NULL);
        else LineTo(dc, p.x, p.y);
        first = false;
    }
    if (!children) return;
    for (const DesignObject* child = object->firstChild; child; child = child->next)
        InterimInvertPoints(dc, child, true);
}

void InterimInvertLines(DesignObject* object, int width, bool children)
{
    if (!object || !gPlanWindow) return;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    HPEN pen = CreatePen(PS_SOLID, width, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    int oldRop = SetROP2(dc, R2_NOT);
    InterimInvertPoints(dc, object, children);
    SetROP2(dc, oldRop);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    ReleaseDC(gPlanWindow, dc);
}

}  // namespace

void DrawMoveOutline(DesignObject* object)
{
    InterimInvertLines(object, 1, true);
}

void DrawRotationHandle(DesignObject* object)
{
    if (!object) return;
    InterimInvertLines(object, object->kind == kKindRoofPiece ? 5 : 1, false);
}

// The handle square of the point, inverted: whole when filled, else its frame.
void ToggleHandleMarks(ObjectSegment* segment, uint8_t filled)
{
    if (!segment || !gPlanWindow) return;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    POINT p = InterimViewPoint(segment->point);
    if (filled) {
        PatBlt(dc, p.x - 3, p.y - 3, 7, 7, DSTINVERT);
    } else {
        PatBlt(dc, p.x - 3, p.y - 3, 7, 1, DSTINVERT);
        PatBlt(dc, p.x - 3, p.y + 3, 7, 1, DSTINVERT);
        PatBlt(dc, p.x - 3, p.y - 2, 1, 5, DSTINVERT);
        PatBlt(dc, p.x + 3, p.y - 2, 1, 5, DSTINVERT);
    }
    ReleaseDC(gPlanWindow, dc);
}

void SetObjectLineWeight(DesignObject* object, int command)
{
    if (!object || !object->kindData) return;
    const int kFirstWeight = 5086;
    const int kLastWeight = 5092;
    const uint32_t kWeightBits = 0x7F;
    uint32_t* flags = (uint32_t*)object->kindData;
    *flags &= ~kWeightBits;
    if (command >= kFirstWeight && command <= kLastWeight) *flags |= 1u << (command - kFirstWeight);
}

// The minimum size comes from the text's font metrics, which the text
// drawing measures; until it exists a resized text keeps the box it was
// given.
void EnforceMinimumBoxSize(DesignObject*)
{
}

// ---- scratch drawing surface ---------------------------------------------------

HDC gScratchDC = nullptr;

namespace {

HBITMAP gScratchBitmap = nullptr;
HGDIOBJ gScratchOldBitmap = nullptr;

}  // namespace

void CreateScratchDC()
{
    if (gScratchDC) return;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return;
    HBITMAP bitmap = CreateBitmap(1000, 1000, 1, 1, nullptr);
    if (!bitmap) {
        DeleteDC(dc);
        return;
    }
    gScratchOldBitmap = SelectObject(dc, bitmap);
    SetWindowOrgEx(dc, -500, -500, nullptr);
    SetPolyFillMode(dc, WINDING);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, GetStockObject(NULL_PEN));
    gScratchBitmap = bitmap;
    gScratchDC = dc;
}

void DeleteScratchDC()
{
    if (!gScratchDC) return;
    SelectObject(gScratchDC, gScratchOldBitmap);
    DeleteDC(gScratchDC);
    DeleteObject(gScratchBitmap);
    gScratchDC = nullptr;
    gScratchBitmap = nullptr;
    gScratchOldBitmap = nullptr;
}

// ---- view mode, zoom and colour printing ---------------------------------------

uint8_t gPrintInColor = 0;

// Until the view commands are built the plan shows only the top plan view.
int CurrentViewMode()
{
    const int kTopPlanView = 5149;
    return gCurrentDesign ? kTopPlanView : 0;
}

// The plan keeps no view offset of its own until the plan drawing is built.
void ResetPlanViewOffset()
{
}
