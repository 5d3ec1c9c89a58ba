// Drawing a layout box on the sheet and on paper: its frame, its handles,
// the red brackets of an open 3D view, and its content by kind: the design
// fitted into a plan view box, the captured image of a 3D image box, the
// cached picture of a bitmap box, or a placeholder picture.
#include "layout/layout.h"

#include "model/model.h"
#include "plan/plan.h"
#include "scene/scene.h"
#include "ui/ui.h"
#include "view3d/view3d.h"

#include <cstring>

namespace {

typedef LayoutBoxCorners Corners;

COLORREF FrameColour(const LayoutBox* box)
{
    return RGB(box->frameColor[0] / 257, box->frameColor[1] / 257, box->frameColor[2] / 257);
}

// The frame's pen width in pixels: zoomed, scaled while printing, rounded,
// at least 1 (and never beyond what a pen can sensibly be).
int FramePenWidth(const LayoutBox* box)
{
    float width = ZoomFloat(box->frameWidth);
    if (gRecordingMetafile) width *= gMetafileScaleX;
    width += 0.5f;
    if (!(width >= 1.0f)) return 1;
    if (width > 1000.0f) return 1000;
    return (int)width;
}

HPEN MakeFramePen(const LayoutBox* box, int32_t flags, int width)
{
    if (gRecordingMetafile)
        return CreatePen(PS_SOLID, 0, gPrintInColor ? FrameColour(box) : RGB(0, 0, 0));
    if (flags & (kDrawXor | kDrawHighlight)) return CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
    // The styles above 6 are patterned lines drawn with a solid pen.
    int style = box->frameStyle >= PS_SOLID && box->frameStyle <= PS_INSIDEFRAME
        ? box->frameStyle : PS_SOLID;
    return CreatePen(style, width, FrameColour(box));
}

// A view coordinate on the context: scaled to the page while printing.
int DeviceX(float x)
{
    return RoundToDevice(gRecordingMetafile ? x * gMetafileScaleX : x);
}

int DeviceY(float y)
{
    return RoundToDevice(gRecordingMetafile ? y * gMetafileScaleY : y);
}

void DrawFrame(HDC dc, const LayoutBox* box, const Corners& c, int penWidth)
{
    const float* rect = box->rect;
    if (box->frameStyle > PS_INSIDEFRAME) {
        LinePattern pattern = {};
        BuildLinePattern(box->frameStyle, &pattern, (float)penWidth);
        DrawPatternedLine(dc, rect[kBoxLeft], rect[kBoxTop], rect[kBoxRight], rect[kBoxTop],
                          &pattern, 0);
        DrawPatternedLine(dc, rect[kBoxRight], rect[kBoxTop], rect[kBoxRight],
                          rect[kBoxBottom], &pattern, 1);
        DrawPatternedLine(dc, rect[kBoxRight], rect[kBoxBottom], rect[kBoxLeft],
                          rect[kBoxBottom], &pattern, 1);
        DrawPatternedLine(dc, rect[kBoxLeft], rect[kBoxBottom], rect[kBoxLeft], rect[kBoxTop],
                          &pattern, 1);
        return;
    }
    const float* order[5] = { c.topLeft, c.topRight, c.bottomRight, c.bottomLeft, c.topLeft };
    POINT points[5];
    for (int i = 0; i < 5; i++) points[i] = { DeviceX(order[i][0]), DeviceY(order[i][1]) };
    Polyline(dc, points, 5);
}

// The red L-shaped brackets at the corners of the box whose 3D view is open.
void DrawOpenViewBrackets(HDC dc, const Corners& c)
{
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    auto bracket = [dc](const float* corner, int ax, int ay, int bx, int by, int cx, int cy) {
        const int x = RoundToDevice(corner[0]), y = RoundToDevice(corner[1]);
        POINT p[3] = { { x + ax, y + ay }, { x + bx, y + by }, { x + cx, y + cy } };
        Polyline(dc, p, 3);
    };
    bracket(c.topLeft, 5, -2, -2, -2, -2, 6);
    bracket(c.bottomLeft, -2, -5, -2, 3, 6, 3);
    bracket(c.topRight, -4, -2, 3, -2, 3, 6);
    bracket(c.bottomRight, 3, -5, 3, 3, -5, 3);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// The captured image of a 3D image box stretched onto the inside of the
// rectangle; false when there is no image that can be painted.
bool DrawCapturedImage(HDC dc, const LayoutBox* box, int l, int t, int r, int b)
{
    if (!LayoutImagePaintable(box)) return false;
    const BITMAPINFOHEADER& header = box->imageInfo->bmiHeader;
    const float sx = gRecordingMetafile ? gMetafileScaleX : 1.0f;
    const float sy = gRecordingMetafile ? gMetafileScaleY : 1.0f;
    const int width = (uint16_t)header.biWidth;
    const int height = (uint16_t)(header.biHeight < 0 ? -header.biHeight : header.biHeight);
    StretchDIBits(dc, (int)((l + 1) * sx), (int)((t + 1) * sy), (int)((r - l - 1) * sx),
                  (int)((b - t - 1) * sy), 0, 0, width, height, box->imageBits, box->imageInfo,
                  DIB_RGB_COLORS, SRCCOPY);
    return true;
}

// The box's picture, or its placeholder, drawn at once on the plan window
// in device units. The sheet is painted off screen and copied to the
// window at the end of its paint, by which time the render window stands
// over the box: where the system draws the render window off the screen,
// this is what stays in sight in its place (not what the box was before).
void ShowBoxBeforeItsView(LayoutBox* box, int l, int t, int r, int b)
{
    HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr;
    if (!dc) return;
    const int saved = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SelectClipRgn(dc, nullptr);
    SetStretchBltMode(dc, HALFTONE);
    if (!DrawCapturedImage(dc, box, l, t, r, b))
        DrawBitmapLayoutBox(dc, gPrivate3DPicturePath, box, l, t, r, b);
    RestoreDC(dc, saved);
    ReleaseDC(gPlanWindow, dc);
    // The window system takes in what was drawn before the render window
    // covers it (no message of the queue is dispatched).
    GdiFlush();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
}

// The render window placed over the box whose 3D view is open, with the
// camera's cursor.
void PlaceRenderWindow(HDC dc, LayoutBox* box, int l, int t, int r, int b)
{
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    POINT corners[2] = { { l, t }, { r, b } };
    LPtoDP(dc, corners, 2);
    l = corners[0].x;
    t = corners[0].y;
    r = corners[1].x;
    b = corners[1].y;
    if (!IsWindowVisible(gRenderWindow)) ShowBoxBeforeItsView(box, l, t, r, b);
    MoveWindow(gRenderWindow, l + 3, t + 3, r - l - 1, b - t - 1, FALSE);
    SetWindowPos(gRenderWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(gRenderWindow, SW_SHOW);
    if (gScene3DStale) RebuildScene3D();
    RedrawWindow(gRenderWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const DesignSettings* settings = CurrentDesignSettings();
    HCURSOR camera = settings && settings->cameraMode == 2 ? gChopperCursor : gFootCursor;
    SetClassLongPtrA(gRenderWindow, GCLP_HCURSOR, (LONG_PTR)camera);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

void DrawSpaceviewContent(HDC dc, LayoutBox* box, int l, int t, int r, int b)
{
    if (gRecordingMetafile) {
        if (!DrawCapturedImage(dc, box, l, t, r, b))
            DrawBitmapLayoutBox(dc, gPrivate3DPicturePath, box, l, t, r, b);
        return;
    }
    if (gSpaceviewWindow && IsWindowVisible(gSpaceviewWindow)) {
        if (box->spaceviewOpen && gRenderWindow) PlaceRenderWindow(dc, box, l, t, r, b);
        else if (!DrawCapturedImage(dc, box, l, t, r, b))
            DrawBitmapLayoutBox(dc, gPrivate3DPicturePath, box, l, t, r, b);
        return;
    }
    if (gDrawingThumbnail)
        DrawBitmapLayoutBox(dc, gPrivateImagePicturePath, box, l, t, r, b);
    else if (!DrawCapturedImage(dc, box, l, t, r, b))
        DrawBitmapLayoutBox(dc, gPrivate3DPicturePath, box, l, t, r, b);
    DrawLayoutBoxHandles(box, dc, box->rect);
}

void DrawBitmapContent(HDC dc, LayoutBox* box, int l, int t, int r, int b)
{
    if (!box->hasImage) return;
    if (gDrawingThumbnail) {
        DrawBitmapLayoutBox(dc, gPrivateBitmapPicturePath, box, l, t, r, b);
        return;
    }
    if (box->imagePath[0]) {
        char copy[MAX_PATH] = "";
        LayoutImageFolderPath(box->imagePath, sizeof box->imagePath, copy, sizeof copy);
        if (copy[0]) DrawBitmapLayoutBox(dc, copy, box, l, t, r, b);
    }
    if (!gRecordingMetafile) DrawLayoutBoxHandles(box, dc, box->rect);
}

}  // namespace

LayoutBoxCorners ProjectLayoutBoxCorners(const float* rect)
{
    float top[6] = { rect[kBoxLeft], 0.0f, rect[kBoxTop], rect[kBoxRight], 0.0f, rect[kBoxTop] };
    float bottom[6] = { rect[kBoxLeft], 0.0f, rect[kBoxBottom], rect[kBoxRight], 0.0f,
                        rect[kBoxBottom] };
    ProjectSegmentToView(&top[0], &top[1], &top[2], &top[3], &top[4], &top[5], gViewPerspective);
    ProjectSegmentToView(&bottom[0], &bottom[1], &bottom[2], &bottom[3], &bottom[4], &bottom[5],
                         gViewPerspective);
    return LayoutBoxCorners{ { top[0], top[1] }, { top[3], top[4] }, { bottom[0], bottom[1] },
                             { bottom[3], bottom[4] } };
}

void DrawLayoutBoxHandles(LayoutBox* box, HDC dc, const float* rect)
{
    if (!box || !dc || !rect || !box->selected) return;
    const float top = rect[kBoxTop], left = rect[kBoxLeft];
    const float bottom = rect[kBoxBottom], right = rect[kBoxRight];
    if (box->wholeBoxHit) {
        InvertHandleRect(dc, left, 0.0f, top);
        InvertHandleRect(dc, left, 0.0f, bottom);
        InvertHandleRect(dc, right, 0.0f, top);
        InvertHandleRect(dc, right, 0.0f, bottom);
        return;
    }
    if (box->cornerTopLeft) InvertHandleRect(dc, left, 0.0f, top);
    if (box->cornerTopRight) InvertHandleRect(dc, right, 0.0f, top);
    if (box->cornerBottomLeft) InvertHandleRect(dc, left, 0.0f, bottom);
    if (box->cornerBottomRight) InvertHandleRect(dc, right, 0.0f, bottom);
}

void DrawLayoutBox(HDC dc, LayoutBox* box, int32_t flags, const RECT* updateArea)
{
    if (!dc || !box || !CurrentDesignSettings()) return;
    SetStretchBltMode(dc, HALFTONE);
    SetBkMode(dc, TRANSPARENT);
    const int penWidth = FramePenWidth(box);
    const Corners c = ProjectLayoutBoxCorners(box->rect);
    HPEN pen = MakeFramePen(box, flags, penWidth);
    HGDIOBJ oldPen = pen ? SelectObject(dc, pen) : nullptr;

    if (!gDrawingThumbnail && box->frameWidth != 0.0f) DrawFrame(dc, box, c, penWidth);
    if (box->kind == kLayoutBoxPlanView && !gRecordingMetafile && !gDrawingThumbnail
        && gShowBoxHandles)
        DrawLayoutBoxHandles(box, dc, box->rect);
    if (box->kind == kLayoutBoxSpaceview && box->spaceviewOpen && gRenderWindow
        && !gRecordingMetafile && gSpaceviewWindow && IsWindowVisible(gSpaceviewWindow))
        DrawOpenViewBrackets(dc, c);

    const int l = RoundToDevice(c.topLeft[0]), t = RoundToDevice(c.topLeft[1]);
    const int r = RoundToDevice(c.bottomRight[0]), b = RoundToDevice(c.bottomRight[1]);
    switch (box->kind) {
    case kLayoutBoxPlanView:
        if (gDrawingThumbnail) DrawBitmapLayoutBox(dc, gPrivatePlanPicturePath, box, l, t, r, b);
        else DrawPlanLayoutBox(dc, updateArea, box, box->rect);
        break;
    case kLayoutBoxSpaceview:
        DrawSpaceviewContent(dc, box, l, t, r, b);
        break;
    case kLayoutBoxBitmap:
        DrawBitmapContent(dc, box, l, t, r, b);
        break;
    default:
        break;
    }

    if (oldPen) SelectObject(dc, oldPen);
    if (pen) DeleteObject(pen);
}

// ---- the plan view box ------------------------------------------------------------

void GrowPlanBoxExtents(DesignObject* object, int32_t pass, float* extents, bool* measured)
{
    if (!object || !extents || !measured || !IsObjectInPass(object, pass)) return;
    float box[6] = { 32000.0f, 32000.0f, 32000.0f, -32000.0f, -32000.0f, -32000.0f };
    MeasureObject3D(object, 0, box, 0);
    // World boxes hold min y, x, z, then max y, x, z.
    if (!*measured) {
        extents[0] = box[1];
        extents[1] = box[4];
        extents[2] = box[2];
        extents[3] = box[5];
        *measured = true;
    } else {
        if (box[1] < extents[0]) extents[0] = box[1];
        if (box[4] > extents[1]) extents[1] = box[4];
        if (box[2] < extents[2]) extents[2] = box[2];
        if (box[5] > extents[3]) extents[3] = box[5];
    }
    for (DesignObject* child = object->firstChild; child; child = child->next)
        GrowPlanBoxExtents(child, pass, extents, measured);
}

namespace {

// The box's plans and floors made the design's shown plans and floors.
void ShowBoxFloors(DesignDocument* design, const LayoutBox* box)
{
    DesignSettings* settings = design->settings;
    settings->shownPlans = box->visiblePlans;
    FloorLayer* topo = design->topoLayer;
    if (topo) topo->shown = topo->editable = 0;
    if (FloorLayer* first = FindFloorLayer(kFirstFloorName)) {
        first->shown = box->showFirstFloor ? 1 : 0;
        if (first->shown) {
            if (topo) topo->shown = 1;
            if (box->activeFloor == 1) {
                design->workingFloor = first;
                if (topo) topo->editable = 1;
            }
        }
    }
    if (topo && !(settings->shownPlans & kPlanLandscape)) topo->shown = topo->editable = 0;
    const char* upper[2] = { kSecondFloorName, kThirdFloorName };
    const uint8_t shown[2] = { box->showSecondFloor, box->showThirdFloor };
    for (int i = 0; i < 2; i++) {
        FloorLayer* floor = FindFloorLayer(upper[i]);
        if (!floor) continue;
        floor->shown = shown[i] ? 1 : 0;
        if (floor->shown && box->activeFloor == i + 2) design->workingFloor = floor;
    }
}

// The sheet's own state: its plan, and "First Floor" alone shown and working.
void RestoreSheetFloors(DesignDocument* design)
{
    design->settings->shownPlans = kPlanLayoutSheet;
    design->settings->workingPlans = kPlanLayoutSheet;
    if (FloorLayer* first = FindFloorLayer(kFirstFloorName)) {
        first->shown = first->editable = 1;
        design->workingFloor = first;
    }
    const char* upper[2] = { kSecondFloorName, kThirdFloorName };
    for (const char* name : upper)
        if (FloorLayer* floor = FindFloorLayer(name)) floor->shown = floor->editable = 0;
}

// The x and z ranges of the design's objects of the pass on the shown
// floors, then on the shown topography layer; false when nothing was
// measured.
bool MeasureBoxExtents(DesignDocument* design, float* extents)
{
    const int32_t pass = design->settings->shownPlans;
    bool measured = false;
    extents[0] = extents[2] = 32000.0f;
    extents[1] = extents[3] = -32000.0f;
    for (FloorLayer* floor = design->firstLayer; floor; floor = floor->next) {
        if (!floor->shown || floor == design->topoLayer) continue;
        for (DesignObject* o = floor->firstObject; o; o = o->next)
            if (o->identifier != kLayoutSheetIdentifier)
                GrowPlanBoxExtents(o, pass, extents, &measured);
    }
    if (design->topoLayer && design->topoLayer->shown)
        for (DesignObject* o = design->topoLayer->firstObject; o; o = o->next)
            GrowPlanBoxExtents(o, pass, extents, &measured);
    return measured && extents[1] >= extents[0] && extents[3] >= extents[2];
}

void DrawBoxFloors(HDC dc, const RECT* updateArea, DesignDocument* design)
{
    if (!design->firstLayer) return;
    DesignSettings* settings = design->settings;
    gDrawingLayoutBox = 1;
    FloorLayer* topo = design->topoLayer;
    if (topo && topo->shown) {
        uint16_t pen[3];
        memcpy(pen, settings->foregroundColor, sizeof pen);
        if (!topo->editable) memcpy(settings->foregroundColor, settings->inactiveColor, sizeof pen);
        DrawFloorObjects(dc, topo, updateArea, kDrawAll, nullptr);
        memcpy(settings->foregroundColor, pen, sizeof pen);
    }
    DrawAllFloors(dc, design->firstLayer, updateArea, kDrawAll, nullptr);
    gDrawingLayoutBox = 0;
}

}  // namespace

void DrawPlanLayoutBox(HDC dc, const RECT* updateArea, LayoutBox* box, const float* rect)
{
    DesignDocument* design = gCurrentDesign;
    if (!dc || !box || !rect || !design || !design->settings) return;
    DesignSettings* settings = design->settings;
    ShowBoxFloors(design, box);

    float extents[4];
    if (MeasureBoxExtents(design, extents)) {
        const float savedEyeX = gViewEye[0], savedEyeZ = gViewEye[2];
        const float savedZoom = settings->viewZoom, savedPlanZoom = settings->planViewZoom;
        // A 100-unit margin on every side; the tighter axis decides.
        const float width = rect[kBoxRight] - rect[kBoxLeft];
        const float height = rect[kBoxBottom] - rect[kBoxTop];
        const float extentWidth = extents[1] - extents[0] + 200.0f;
        const float extentHeight = extents[3] - extents[2] + 200.0f;
        const float sx = width / extentWidth, sz = height / extentHeight;
        const float s = sx < sz ? sx : sz;
        if (s > 0.0f && s < 1.0e6f) {
            gViewEye[0] = ZoomFloat((extents[0] + extents[1]) / 2.0f) * s
                - ZoomFloat((rect[kBoxLeft] + rect[kBoxRight]) / 2.0f) + savedEyeX;
            gViewEye[2] = ZoomFloat((extents[2] + extents[3]) / 2.0f) * s
                - ZoomFloat((rect[kBoxTop] + rect[kBoxBottom]) / 2.0f) + savedEyeZ;
            settings->viewZoom *= s;
            settings->planViewZoom *= s;
            DrawBoxFloors(dc, updateArea, design);
        }
        settings->viewZoom = savedZoom;
        settings->planViewZoom = savedPlanZoom;
        gViewEye[0] = savedEyeX;
        gViewEye[2] = savedEyeZ;
    }
    RestoreSheetFloors(design);
}

void DrawSheetLayoutBoxes(HDC dc, int flags, const RECT* area)
{
    const int16_t passes[3] = { kLayoutBoxBitmap, kLayoutBoxSpaceview, kLayoutBoxPlanView };
    for (int16_t kind : passes) {
        for (LayoutBox* box = gLayoutBoxes; box; box = box->next) {
            if (box->kind != kind) continue;
            RECT drawn = *area;
            DrawLayoutBox(dc, box, flags, &drawn);
        }
    }
}
