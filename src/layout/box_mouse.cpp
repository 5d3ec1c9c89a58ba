// The layout boxes under the mouse: picking a box or one of its corners,
// Shift-click and marquee selection, the gestures that draw a new box and
// that move or resize the selected boxes, and the popup menu of a box.
#include "layout/layout.h"

#include "ui/commands.h"
#include "files/files.h"
#include "input/input.h"
#include "model/model.h"
#include "plan/plan.h"
#include "ui/ui.h"
#include "view3d/view3d.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const int16_t kToolSelectObjects = 200;
// Half the side of a corner's square.
const int kCornerReach = 5;

// A projected value truncated toward zero; far outside any window it is
// held where it cannot wrap.
int Truncate(float v)
{
    if (!(v > -1.0e9f)) return -1000000000;
    if (!(v < 1.0e9f)) return 1000000000;
    return (int)v;
}

// A box as the hit tests see it: its corners (top-left, top-right,
// bottom-left, bottom-right) and its rectangle in window units.
struct BoxInWindow {
    POINT corners[4];
    RECT rect;
};

BoxInWindow Locate(const LayoutBox* box)
{
    const LayoutBoxCorners c = ProjectLayoutBoxCorners(box->rect);
    const float* points[4] = { c.topLeft, c.topRight, c.bottomLeft, c.bottomRight };
    BoxInWindow w;
    for (int i = 0; i < 4; i++) w.corners[i] = { Truncate(points[i][0]), Truncate(points[i][1]) };
    w.rect = { w.corners[0].x, w.corners[0].y, w.corners[3].x, w.corners[3].y };
    return w;
}

bool InCornerSquare(POINT corner, POINT p)
{
    const RECT square = { corner.x - kCornerReach, corner.y - kCornerReach,
                          corner.x + kCornerReach, corner.y + kCornerReach };
    return PtInRect(&square, p) != 0;
}

// The first corner (in the order of Locate) whose square holds the point;
// -1 for none.
int FirstCornerAt(const BoxInWindow& w, POINT p)
{
    for (int i = 0; i < 4; i++)
        if (InCornerSquare(w.corners[i], p)) return i;
    return -1;
}

uint8_t* CornerFlag(LayoutBox* box, int corner)
{
    uint8_t* flags[4] = { &box->cornerTopLeft, &box->cornerTopRight, &box->cornerBottomLeft,
                          &box->cornerBottomRight };
    return flags[corner];
}

POINT PointOf(const HitRecord* hit)
{
    return POINT{ hit->x, hit->y };
}

// The first box whose corner squares or rectangle hold the point.
LayoutBox* BoxAt(POINT p)
{
    for (LayoutBox* box = gLayoutBoxes; box; box = box->next) {
        const BoxInWindow w = Locate(box);
        if (FirstCornerAt(w, p) >= 0 || PtInRect(&w.rect, p)) return box;
    }
    return nullptr;
}

// The view of a 3D image box is loaded into the design and the 3D view
// window shown over the plan.
void LoadBoxView(LayoutBox* box, DesignSettings* settings)
{
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    if (gSpaceviewWindow) ShowWindow(gSpaceviewWindow, SW_HIDE);
    LoadViewFromLayoutBox(box, settings);
    UpdateSliceSlider();
    if (gSpaceviewWindow) {
        ShowWindow(gSpaceviewWindow, SW_SHOW);
        BringWindowToTop(gSpaceviewWindow);
    }
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

// A 3D image box under the press opens its view: one with a captured image
// only while the 3D view window is shown, one without an image always.
bool OpenSpaceviewBoxAt(POINT p, DesignSettings* settings)
{
    for (LayoutBox* box = gLayoutBoxes; box; box = box->next) {
        if (box->kind != kLayoutBoxSpaceview) continue;
        const BoxInWindow w = Locate(box);
        if (!PtInRect(&w.rect, p)) continue;
        const bool shown = gSpaceviewWindow && IsWindowVisible(gSpaceviewWindow);
        if (box->imageBits || box->imageInfo) {
            if (!shown) continue;
            ApplyLayoutBoxCommand(kLayoutBoxesDeselect, settings);
            if (!box->spaceviewOpen) {
                box->spaceviewOpen = 1;
                LoadBoxView(box, settings);
            }
            return true;
        }
        box->spaceviewOpen = 1;
        LoadBoxView(box, settings);
        if (!shown && gSpaceviewWindow)
            RedrawWindow(gSpaceviewWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return true;
    }
    return false;
}

// ---- rubber bands -------------------------------------------------------------------

// The view mode taken at the press of a box gesture.
ViewMode gGestureView = kViewNone;

bool InDeviceRange(float v)
{
    return v > -kDeviceLimit && v < kDeviceLimit;
}

// A closed outline through the points on the plan window, in the inverting
// mix, so that drawing it twice takes it away.
void InvertOutline(const POINT* points, int count, int penStyle)
{
    if (!gPlanWindow) return;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    const int oldMix = SetROP2(dc, R2_NOTXORPEN);
    HPEN pen = CreatePen(penStyle, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = pen ? SelectObject(dc, pen) : nullptr;
    POINT closed[5];
    for (int i = 0; i < count && i < 4; i++) closed[i] = points[i];
    closed[count] = points[0];
    Polyline(dc, closed, count + 1);
    if (oldPen) SelectObject(dc, oldPen);
    if (pen) DeleteObject(pen);
    SetROP2(dc, oldMix);
    ReleaseDC(gPlanWindow, dc);
}

void InvertWindowRect(POINT a, POINT b, int penStyle)
{
    const POINT corners[4] = { a, { b.x, a.y }, b, { a.x, b.y } };
    InvertOutline(corners, 4, penStyle);
}

// The rectangle between two design points (x and z) in the plan view,
// drawn only when it lies in the device range, with the readout of its
// width and depth; in the other views the window rectangle between the
// press and the mouse.
void InvertSpannedRect(const float* from, float x, float z, int windowX, int windowY,
                       int penStyle)
{
    if (gGestureView != kViewPlan) {
        InvertWindowRect(gPressWindowPoint, POINT{ windowX, windowY }, penStyle);
        return;
    }
    float x1 = from[0], y1 = 0.0f, z1 = from[2], x2 = x, y2 = 0.0f, z2 = z;
    ProjectSegmentToView(&x1, &y1, &z1, &x2, &y2, &z2, gViewPerspective);
    if (InDeviceRange(x1) && InDeviceRange(y1) && InDeviceRange(x2) && InDeviceRange(y2))
        InvertWindowRect(POINT{ RoundToDevice(x1), RoundToDevice(y1) },
                         POINT{ RoundToDevice(x2), RoundToDevice(y2) }, penStyle);
    ShowAreaReadout(fabsf(from[0] - x), fabsf(from[2] - z));
}

// The rectangle (top, left, bottom, right) spanned by two design points.
void SpannedRect(const float* a, float x, float z, float* rect)
{
    rect[kBoxTop] = a[2] < z ? a[2] : z;
    rect[kBoxLeft] = a[0] < x ? a[0] : x;
    rect[kBoxBottom] = a[2] < z ? z : a[2];
    rect[kBoxRight] = a[0] < x ? x : a[0];
}

// The 16-bit whole part of v + 1.5, by which a release is told from its
// press.
int16_t ReleaseUnits(float v)
{
    const float shifted = v + 1.5f;
    if (!(shifted > -2147483648.0f && shifted < 2147483648.0f)) return 0;
    return (int16_t)(int32_t)shifted;
}

void EndBoxGesture()
{
    ReleasePlanCapture();
    ShowAreaReadout(0.0f, 0.0f);
}

void MakeNewBox(int16_t kind, const float* rect, DesignSettings* settings)
{
    if (kind == kLayoutBoxBitmap) {
        char path[kLayoutImagePathBytes];
        if (!ChooseLayoutBoxImage(path)) return;
        if (LayoutBox* box = CreateLayoutBox(kind, 1.0f, 6, rect)) GiveLayoutBoxImage(box, path);
        return;
    }
    LayoutBox* box = CreateLayoutBox(kind, 1.0f, 6, rect);
    if (!box || kind != kLayoutBoxSpaceview) return;
    if (gSpaceviewWindow) {
        ShowWindow(gSpaceviewWindow, SW_HIDE);
        UpdateSliceSlider();
        ShowWindow(gSpaceviewWindow, SW_SHOW);
        BringWindowToTop(gSpaceviewWindow);
        RedrawWindow(gSpaceviewWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    ApplyLayoutBoxCommand(kLayoutBoxesStoreView, settings);
    box->spaceviewOpen = 1;
}

}  // namespace

void ReleasePlanCapture()
{
    if (!gPlanCaptured) return;
    gPlanCaptured = 0;
    ReleaseCapture();
}

bool ChooseLayoutBoxImage(char* path)
{
    if (!path) return false;
    // The dialog takes the mouse: the press that led here lets go of it.
    ReleasePlanCapture();
    char title[kLayoutImagePathBytes] = "";
    char chosen[kLayoutImagePathBytes] = "";
    ShowOpenImageDialog(gFrameWindow);
    if (!ChooseImageFile(gFrameWindow, chosen, title) || !chosen[0]) return false;
    const size_t length = strnlen(chosen, sizeof chosen);
    // A path that does not fit the box would name another file.
    if (length >= (size_t)kLayoutImagePathBytes) return false;
    // The picture is converted now, while the user knows which file was
    // chosen: one that cannot be read is told of instead of leaving an
    // empty box.
    if (!MakeLayoutImageCopy(chosen)) return false;
    memcpy(path, chosen, length + 1);
    return true;
}

void GiveLayoutBoxImage(LayoutBox* box, const char* path)
{
    if (!box || !path) return;
    // Its cached copy was made when it was chosen.
    snprintf(box->imagePath, sizeof box->imagePath, "%s", path);
    box->hasImage = 1;
    if (gPlanWindow) RedrawWindow(gPlanWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// ---- hit tests ------------------------------------------------------------------------

uint8_t PickLayoutBoxAtPoint(HitRecord* hit)
{
    if (!hit || !CurrentDesignSettings()) return 0;
    const POINT p = PointOf(hit);
    for (LayoutBox* box = gLayoutBoxes; box; box = box->next) {
        const BoxInWindow w = Locate(box);
        bool cornerHit = false;
        // Every square is tried: of two that hold the point, the later wins.
        for (int i = 0; i < 4; i++) {
            if (!InCornerSquare(w.corners[i], p)) continue;
            cornerHit = true;
            if (*CornerFlag(box, i)) continue;
            box->selected = 1;
            box->wholeBoxHit = 0;
            for (int k = 0; k < 4; k++) *CornerFlag(box, k) = k == i ? 1 : 0;
        }
        if (cornerHit) return 1;
        if (PtInRect(&w.rect, p)) {
            if (!box->wholeBoxHit) SetLayoutBoxSelection(box, 1);
            return 1;
        }
    }
    return 0;
}

uint8_t SelectLayoutBoxAtPoint(HitRecord* hit, int* selected)
{
    int out = 0;
    uint8_t result = 0;
    DesignSettings* settings = CurrentDesignSettings();
    if (hit && settings && gLayoutBoxes) {
        const POINT p = PointOf(hit);
        ApplyLayoutBoxCommand(kLayoutBoxesStoreView, settings);
        if (OpenSpaceviewBoxAt(p, settings)) {
            result = 1;
            out = 1;
        }
        InvalidatePlanView();
        if (gCurrentTool == kToolSelectObjects) {
            for (LayoutBox* box = gLayoutBoxes; box; box = box->next) {
                const BoxInWindow w = Locate(box);
                const int corner = FirstCornerAt(w, p);
                if (corner >= 0) {
                    result = 1;
                    out = *CornerFlag(box, corner) ? 1 : 0;
                    if (out) {
                        // The grabbed corner survives the deselection.
                        ApplyLayoutBoxCommand(kLayoutBoxesDeselect, settings);
                        *CornerFlag(box, corner) = 1;
                        box->selected = 1;
                    }
                    break;
                }
                if (PtInRect(&w.rect, p)) {
                    result = 1;
                    out = box->wholeBoxHit ? 1 : 0;
                    break;
                }
            }
        }
    }
    if (selected) *selected = out;
    return result;
}

void DeselectLayoutBoxAtPoint(HitRecord* hit, UINT, DesignSettings*)
{
    if (!hit || !CurrentDesignSettings()) return;
    if (LayoutBox* box = BoxAt(PointOf(hit))) SetLayoutBoxSelection(box, 0);
}

void SelectLayoutBoxesInRect(const RECT* rect)
{
    if (!rect || !CurrentDesignSettings()) return;
    for (LayoutBox* box = gLayoutBoxes; box; box = box->next) {
        const BoxInWindow w = Locate(box);
        bool inside = true;
        for (const POINT& corner : w.corners)
            if (!PtInRect(rect, corner)) inside = false;
        if (inside) SetLayoutBoxSelection(box, 1);
    }
}

uint8_t RectCornersOverlap(const RECT* a, const RECT* b)
{
    if (!a || !b) return 0;
    const POINT corners[4] = { { b->left, b->top }, { b->left, b->bottom },
                               { b->right, b->top }, { b->right, b->bottom } };
    for (const POINT& corner : corners)
        if (PtInRect(a, corner)) return 1;
    return 0;
}

// ---- the popup menu -------------------------------------------------------------------

HMENU BuildLayoutBoxMenu(const LayoutBox* box)
{
    if (!box) return nullptr;
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    auto item = [menu](UINT id, const char* text, UINT flags = 0) {
        AppendMenuA(menu, MF_STRING | flags, id, TranslateText(text));
    };
    auto separator = [menu] { AppendMenuA(menu, MF_SEPARATOR, 0, nullptr); };
    item(kCmdClear, "Clear");
    switch (box->kind) {
    case kLayoutBoxPlanView:
    case kLayoutBoxSpaceview:
        item(kBoxMenuDuplicate, "Duplicate Layout");
        separator();
        item(kBoxMenuProperties, box->kind == kLayoutBoxPlanView ? "Domicad Layout Properties..."
                                                               : "Spaceview Layout Properties...");
        break;
    default:
        item(kBoxMenuDuplicateBitmap, "Duplicate Layout");
        separator();
        item(kBoxMenuChangeImage, "Change Image...");
        separator();
        item(kBoxMenuProperties, "Image Layout Properties...");
        separator();
        item(kBoxMenuStretch, "Stretch to Fit", box->stretchToFit == 1 ? MF_CHECKED : 0);
        item(kBoxMenuKeepRatio, "Maintian Ratio", box->stretchToFit == 0 ? MF_CHECKED : 0);
        break;
    }
    return menu;
}

void RunLayoutBoxMenuCommand(LayoutBox* box, DesignSettings* settings, int id)
{
    if (!box || id <= 0) return;
    const bool bitmap = box->kind == kLayoutBoxBitmap;
    if (id == kBoxMenuProperties) {
        ShowLayoutBoxProperties(box, settings);
        PushUndoStep(TranslateText("Layout Properties"));
        if (bitmap) InvalidatePlanView();
        return;
    }
    if (!bitmap && id == kBoxMenuDuplicate) {
        DuplicateLayoutBox(box);
        PushUndoStep(TranslateText("Duplicate Layout"));
        return;
    }
    if (bitmap) {
        switch (id) {
        case kBoxMenuDuplicateBitmap:
            DuplicateLayoutBox(box);
            PushUndoStep(TranslateText("Duplicate Layout"));
            return;
        case kBoxMenuStretch:
        case kBoxMenuKeepRatio:
            box->stretchToFit = id == kBoxMenuStretch ? 1 : 0;
            PushUndoStep(TranslateText(id == kBoxMenuStretch ? "Stretch to Fit" : "Maintian Ratio"));
            InvalidatePlanView();
            return;
        case kBoxMenuChangeImage: {
            char path[kLayoutImagePathBytes];
            if (!ChooseLayoutBoxImage(path)) return;
            GiveLayoutBoxImage(box, path);
            PushUndoStep(TranslateText("Change Image"));
            return;
        }
        default:
            break;
        }
    }
    if (gFrameWindow) SendMessageA(gFrameWindow, WM_COMMAND, (WPARAM)id, 0);
}

void ShowLayoutBoxMenu(HitRecord* hit, UINT message, DesignSettings* settings)
{
    if (!hit || !CurrentDesignSettings()) return;
    LayoutBox* box = BoxAt(PointOf(hit));
    if (!box) return;
    const bool known = box->kind == kLayoutBoxPlanView || box->kind == kLayoutBoxSpaceview
        || box->kind == kLayoutBoxBitmap;
    if (message == WM_LBUTTONDBLCLK) {
        if (!known) return;
        // A change made here can be undone like one made from the menu.
        const LayoutBox before = *box;
        ShowLayoutBoxProperties(box, settings);
        if (LayoutBoxPropertiesDiffer(&before, box))
            PushUndoStep(TranslateText("Layout Properties"));
        return;
    }
    if (message != WM_RBUTTONDOWN) return;
    HMENU menu = BuildLayoutBoxMenu(box);
    if (!menu) return;
    POINT cursor = {};
    GetCursorPos(&cursor);
    const int id = (int)TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0,
                                       gFrameWindow, nullptr);
    DestroyMenu(menu);
    RunLayoutBoxMenuCommand(box, settings, id);
}

// ---- the gestures ---------------------------------------------------------------------

void DragNewLayoutBox(int windowX, int windowY, float x, float y, float z, int16_t phase)
{
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return;
    if (phase == 1) {
        ShowAreaReadout(0.0f, 0.0f);
        gGestureView = CurrentViewMode();
    }
    InvertSpannedRect(gAnchorPoint, x, z, windowX, windowY, PS_SOLID);
    if (phase != 3) return;
    const float* a = gAnchorPoint;
    if (ReleaseUnits(a[0]) != ReleaseUnits(x) || ReleaseUnits(a[1]) != ReleaseUnits(y)
        || ReleaseUnits(a[2]) != ReleaseUnits(z)) {
        float rect[4];
        SpannedRect(a, x, z, rect);
        MakeNewBox(settings->roofToolStyle, rect, settings);
        PushUndoStep(TranslateText("New Layout"));
        InvalidatePlanView();
    }
    EndBoxGesture();
}

void DragLayoutBoxes(LayoutBox* box, int windowX, int windowY, float x, float y, float z,
                     int16_t phase, uint8_t move)
{
    (void)y;
    if (!box || !CurrentDesignSettings()) return;
    if (phase == 1) {
        ShowAreaReadout(0.0f, 0.0f);
        gGestureView = CurrentViewMode();
    }
    const float dx = x - gAnchorPoint[0], dz = z - gAnchorPoint[2];
    if (move) {
        float shifted[4] = { box->rect[kBoxTop] + dz, box->rect[kBoxLeft] + dx,
                             box->rect[kBoxBottom] + dz, box->rect[kBoxRight] + dx };
        const LayoutBoxCorners c = ProjectLayoutBoxCorners(shifted);
        const float* order[4] = { c.topLeft, c.topRight, c.bottomRight, c.bottomLeft };
        POINT outline[4];
        for (int i = 0; i < 4; i++)
            outline[i] = { RoundToDevice(order[i][0]), RoundToDevice(order[i][1]) };
        InvertOutline(outline, 4, PS_DOT);
    } else {
        InvertSpannedRect(gAnchorPoint, x, z, windowX, windowY, PS_DOT);
    }
    if (phase != 3) return;
    if (move) {
        box->rect[kBoxLeft] += dx;
        box->rect[kBoxRight] += dx;
        box->rect[kBoxTop] += dz;
        box->rect[kBoxBottom] += dz;
    } else {
        SpannedRect(gAnchorPoint, x, z, box->rect);
    }
    EndBoxGesture();
    InvalidatePlanView();
}

void SelectOnSheet(int windowX, int windowY, float x, float y, float z, int16_t phase)
{
    int selected = 0;
    for (LayoutBox* box = gLayoutBoxes; box; box = box->next)
        if (box->selected) selected++;
    bool handled = false;
    for (LayoutBox* box = gLayoutBoxes; box; box = box->next) {
        if (!box->selected) continue;
        handled = true;
        if (selected > 1 || box->wholeBoxHit) {
            DragLayoutBoxes(box, windowX, windowY, x, y, z, phase, 1);
            continue;
        }
        const float* r = box->rect;
        const uint8_t corners[4] = { box->cornerTopLeft, box->cornerTopRight,
                                     box->cornerBottomLeft, box->cornerBottomRight };
        // The corner opposite the grabbed one stays where it is.
        const float opposite[4][2] = { { r[kBoxRight], r[kBoxBottom] },
                                       { r[kBoxLeft], r[kBoxBottom] },
                                       { r[kBoxRight], r[kBoxTop] },
                                       { r[kBoxLeft], r[kBoxTop] } };
        int corner = 0;
        while (corner < 4 && !corners[corner]) corner++;
        if (corner == 4) {
            handled = false;
            continue;
        }
        gAnchorPoint[0] = opposite[corner][0];
        gAnchorPoint[1] = 0.0f;
        gAnchorPoint[2] = opposite[corner][1];
        DragLayoutBoxes(box, windowX, windowY, x, y, z, phase, 0);
    }
    if (!handled) {
        MarqueeSelect(windowX, windowY, x, y, z, phase);
        return;
    }
    if (phase == 3) PushUndoStep(TranslateText("Move Layout"));
}
