// The tool strips ("ToolClass") and their buttons ("ToolPaneClass"; the snap
// and pattern strips' buttons are made here too): each button's place, face,
// control id and tooltip by its strip's description, the button painted
// plain, hovered (raised) or current (sunken, with its current face), and
// the small edge and bitmap painters that every strip, pane and caption of
// the program uses.
#include "panes/panes.h"

#include "input/input.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "ui/ui.h"

#include <commctrl.h>
#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

HWND gCurrentToolButton = nullptr;
uint8_t gSkipStatusHint = 0;

namespace {

// The face of the current tool: its ToolId plus this.
const int kCurrentFace = 2000;
// The faces of the Shadows and see-through buttons, off and on.
const int kShadowsOffFace = 11050;
const int kShadowsOnFace = 11051;
const int kGlassviewOffFace = 11052;
const int kGlassviewOnFace = 11053;
// A show/hide toggle whose part is hidden shows its ToolId plus this.
const int kHiddenPartFace = 20;

const int16_t kToolShadows = 3431;
const int16_t kToolGlassview = 3432;
const int16_t kFirstShowHide = 3450;
const int16_t kLastShowHide = 3459;

// The buttons of a kind of strip: their class, size, the first button's
// place, and whether the others follow downwards (overlapping by a row) or
// to the right.
struct ButtonLayout {
    const char* className;
    int width, height;
    int x, y;
    bool vertical;
};

bool LayoutOfKind(int16_t kind, ButtonLayout* layout)
{
    switch (kind) {
    case 1: case 30: *layout = { "ToolPaneClass", 21, 23, 0, 0, true }; return true;
    case 3: case 32: *layout = { "ToolPaneClass", 34, 27, 1, 0, true }; return true;
    case 4: *layout = { "SnapPaneClass", 21, 23, 0, 2, true }; return true;
    case 5: *layout = { "ReadoutPaneClass", 483, 0, 1, 0, false }; return true;
    case 7: *layout = { "PatternPaneClass", 32, 25, 1, 0, false }; return true;
    case 10: case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18:
    case 31: case 33: case 80:
        *layout = { "ToolPaneClass", 34, 27, 1, 0, false };
        return true;
    case 19: *layout = { "ToolPaneClass", 21, 23, 0, 2, true }; return true;
    case 34: *layout = { "ToolPaneClass", 20, 23, 1, 0, true }; return true;
    case 35: *layout = { "ToolPaneClass", 43, 27, 1, 0, false }; return true;
    default: return false;
    }
}

// The pattern strip's two popup buttons are larger than its fill samples.
const int kPatternPopupButtons = 2;

HINSTANCE ResourceModule(HINSTANCE fallback)
{
    if (gResourceInstance) return gResourceInstance;
    return fallback ? fallback : GetModuleHandleA(nullptr);
}

// A face is kept as a DIB section: a bitmap of the display's format asks
// the window server for the display's format when it is made and each time
// it is selected for a blit, a few requests per button for some hundred
// buttons at start-up; a blit shows the same colours.
HBITMAP LoadFace(int id, HINSTANCE fallback = nullptr)
{
    return (HBITMAP)LoadImageA(ResourceModule(fallback), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0,
                               0, LR_LOADMAP3DCOLORS | LR_CREATEDIBSECTION);
}

const ToolStripSpec* SpecOfStrip(HWND strip)
{
    return strip ? (const ToolStripSpec*)GetWindowLongPtrA(strip, 0) : nullptr;
}

ToolButton* ButtonRecord(HWND window)
{
    return (ToolButton*)GetWindowLongPtrA(window, 0);
}

// The tooltip names, in ToolId order within each run; `translated` for the
// tools of this program, not for the building tools.
struct NameRun {
    int16_t first;
    bool translated;
    const char* const* names;
    int count;
};

const char* const kEditNames[] = { "Select Objects", "Resize Segment (Custom Length)", "Rotate",
                                   "Pan", "Zoom" };
const char* const kViewPointNames[] = { "ViewPoint" };
const char* const kCameraNames[] = { "Walk-Through", "Fly-Around" };
const char* const kSnapNames[] = { "(No Snap)",
                                   "Snap to Endpoint",
                                   "Snap to Segment-Center",
                                   "Snap to Object-Center",
                                   "Snap to Object-Corner",
                                   "Snap to Intersection",
                                   "Snap to Perpendicular",
                                   "Snap to Segment-Offset",
                                   "Snap to On-Segment",
                                   "Snap to Segment-Offset (Reverse Direction)" };
const char* const kLibraryNames[] = { "Texture Library", "Color Ramp", "Custom Colors",
                                      "Trim/Library Panel" };
const char* const kRenderNames[] = { "Lighting", "Shadows", "Glassview",
                                     "Render Final Quality" };
const char* const kShowHideNames[] = { "Show/Hide 3D Doors",      "Show/Hide 3D Objects",
                                       "Show/Hide 3D Plants",     "Show/Hide 3D Roofs",
                                       "Show/Hide 3D Materials",  "Show/Hide 3D Topography",
                                       "Animate 3D Background",   "Show/Hide 3D Electrical",
                                       "Show/Hide 3D Plumbing",   "Show/Hide 3D HVAC" };
const char* const kViewNames[] = { "Plan Full View", "3D Quarter View", "Split Plan/3D View",
                                   "3D Full View" };
const char* const kFoundationNames[] = { "Foundation Perimeter", "Stiffener Beam",
                                         "Foundation Pier", "Post-Tension Strand",
                                         "Foundation Slope" };
const char* const kFloorNames[] = { "Exterior Wall",
                                    "Exterior Wall (Custom Length)",
                                    "Interior Wall",
                                    "Interior Wall (Custom Length)",
                                    "Curved Wall",
                                    "Wall Break",
                                    "Cased Opening",
                                    "Door",
                                    "Window",
                                    "Straight Stairway",
                                    "Curved Stairway",
                                    "Straight Railing",
                                    "Curved Railing",
                                    "Floor",
                                    "Floor Cutout",
                                    "Object Library" };
const char* const kElectricalNames[] = { "110v Receptacle",
                                         "110v GFI/Switched/Weather-Proof Receptacle",
                                         "110v Floor/Ceiling Receptacle",
                                         "220v Receptacle",
                                         "220v Floor/Ceiling Receptacle",
                                         "Switch",
                                         "3/4/5-Way Switch",
                                         "Dimmer/Weather-Proof Switch",
                                         "Switch Connector",
                                         "Fixture Light",
                                         "Recessed Light",
                                         "Heat/Vent Light",
                                         "Flood Light",
                                         "Cable Outlet",
                                         "Phone Outlet",
                                         "Smoke Detector",
                                         "Thermostat",
                                         "Ceiling Fan" };
const char* const kPlumbingNames[] = { "Toilet",       "Single Sink", "Double Sink",
                                       "Triple Sink",  "Oval Sink",   "Bath Tub",
                                       "Spa Tub",      "Shower",      "Water Heater",
                                       "Hose Bib",     "Gas Bib",     "Floor Drain" };
const char* const kRoofNames[] = { "Gable",
                                   "Hip",
                                   "Hip/Gable",
                                   "Gable Connector",
                                   "Hip Connector",
                                   "Cross Connector",
                                   "Freehand Roof",
                                   "Four-Point Freehand Roof (Wall Assist)",
                                   "Three-Point Freehand Roof (Wall Assist)" };
const char* const kHvacNames[] = { "Air Duct", "Floor Register", "Ceiling Register",
                                   "Air Return", "Furnace", "Air Conditioner",
                                   "Heat Pump", "Baseboard Heater" };
const char* const kLandscapeNames[] = { "Property Line",
                                        "Ground Fill Region",
                                        "Pathway/Driveway",
                                        "Fill",
                                        "Edging",
                                        "Fence",
                                        "Gate",
                                        "Retaining Wall",
                                        "Sprinkler Head",
                                        "Slope Lot",
                                        "Slope Lot Section",
                                        "Curved Topography",
                                        "Straight-Edge Topography",
                                        "Excavate Topography",
                                        "Plant Library" };
const char* const kDeckNames[] = { "Deck with Railing", "Deck without Railing",
                                   "Straight Railing",  "Curved Railing",
                                   "Straight Stairway", "Curved Stairway" };
const char* const kShapeNames[] = { "Rectangle", "Circle/Oval", "Line",      "Polygon",
                                    "Arc",       "Circular Arc", "Multigon", "Curve" };
const char* const kTextNames[] = { "Multi-Line Text",  "Rotated Text", "Leader Dimension",
                                   "Dimension Wall",   "Offset Dimension",
                                   "Length Dimension", "Dimension",
                                   "Diameter Dimension" };
const char* const kLayoutBoxNames[] = { "Domicad Layout Box", "Image Layout Box",
                                        "Spaceview Layout Box", "Show Spaceview Tools" };

#define NAME_RUN(first, translated, names) \
    { first, translated, names, (int)(sizeof names / sizeof names[0]) }

const NameRun kNameRuns[] = {
    NAME_RUN(200, true, kEditNames),         NAME_RUN(209, true, kViewPointNames),
    NAME_RUN(400, true, kCameraNames),       NAME_RUN(500, true, kSnapNames),
    NAME_RUN(3400, false, kLibraryNames),    NAME_RUN(3430, true, kRenderNames),
    NAME_RUN(3450, true, kShowHideNames),    NAME_RUN(3500, false, kViewNames),
    NAME_RUN(7000, false, kFoundationNames), NAME_RUN(7050, false, kFloorNames),
    NAME_RUN(7100, false, kElectricalNames), NAME_RUN(7200, false, kPlumbingNames),
    NAME_RUN(7300, false, kRoofNames),       NAME_RUN(7400, false, kHvacNames),
    NAME_RUN(7500, false, kLandscapeNames),  NAME_RUN(7600, false, kDeckNames),
    NAME_RUN(7700, true, kShapeNames),       NAME_RUN(7800, true, kTextNames),
    NAME_RUN(8000, true, kLayoutBoxNames),
};

#undef NAME_RUN

// The tools whose buttons show their hint in the status bar under the
// mouse.
bool ShowsHint(int16_t tool)
{
    return (tool >= 200 && tool <= 204) || tool == 400 || tool == 401 || tool == 3300
        || (tool >= 3400 && tool <= 3403) || (tool >= 7050 && tool <= 7065)
        || (tool >= 7500 && tool <= 7514) || (tool >= 7700 && tool <= 7707)
        || (tool >= 8000 && tool <= 8003);
}

bool IsBuildingStripKind(int16_t kind)
{
    return kind >= 10 && kind <= 18;
}

void DrawButtonState(HWND window, HDC dc)
{
    const ToolButton* button = ButtonRecord(window);
    RECT edge;
    GetClientRect(window, &edge);
    InflateRect(&edge, -1, -1);
    DrawToolButtonBitmap(dc, button, window);
    if (button && button->toolId == gCurrentTool) DrawSunkenEdge(window, dc, &edge);
    else if (window == gHoverButton) DrawRaisedEdge(window, dc, &edge);
}

void PaintToolButton(HWND window)
{
    PaintWholeButton(window, DrawButtonState);
}

void HoverToolButton(HWND window)
{
    if (!gHoverEnabled || !gPlanWindow) return;
    gHoveredLibraryItem = -1;
    if (gHoverButton != window) {
        ClearHoverHighlight();
        gHoverButton = window;
        GetClientRect(window, &gHoverRect);
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    const ToolButton* button = ButtonRecord(window);
    if (!button || !ShowsHint(button->toolId)) return;
    // The design window's activation has just shown its own hint.
    if (gSkipStatusHint) {
        gSkipStatusHint = 0;
        return;
    }
    ShowStatusHelpText(button->toolId);
}

void PressToolButton(HWND window, LPARAM lParam)
{
    // The click that dismissed a popup only ends it.
    if (gLibraryCaptionPressed) {
        gLibraryCaptionPressed = 0;
        return;
    }
    SetWindowPos(GetParent(window), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const POINT position = { (short)LOWORD(lParam), (short)HIWORD(lParam) };
    SelectTool(ButtonRecord(window), window, WM_LBUTTONDOWN, position);
}

void ForgetButton(HWND window)
{
    if (ToolButton* button = ButtonRecord(window)) {
        if (button->bitmap) DeleteObject(button->bitmap);
        free(button);
    }
    SetWindowLongPtrA(window, 0, 0);
    if (gCurrentToolButton == window) gCurrentToolButton = nullptr;
    if (gHoverButton == window) {
        gHoverButton = nullptr;
        SetRectEmpty(&gHoverRect);
    }
}

void DrawStripLines(HWND window, HDC dc, const ToolStripSpec* spec)
{
    RECT rect;
    GetClientRect(window, &rect);
    InflateRect(&rect, -1, -1);
    switch (spec->paneKind) {
    case 1: case 3: case 30: case 31: case 32:
        DrawStripBottomLine(window, dc, &rect);
        break;
    case 4:
        DrawStripBottomLine(window, dc, &rect);
        DrawStripCornerLine(window, dc, &rect, spec->paneKind);
        break;
    case 19:
        DrawStripCornerLine(window, dc, &rect, spec->paneKind);
        break;
    case 5: case 34: case 35:
        break;
    default:
        DrawStripSeparator(window, dc, &rect);
        break;
    }
}

// The buttons of each strip, as they were made, so that the strip's paint
// reaches them without asking the window server for its children (a
// request per child under Wine). Every child of a strip is made here.
std::map<HWND, std::vector<HWND>>& StripChildren()
{
    static std::map<HWND, std::vector<HWND>> children;
    return children;
}

void KeepStripChild(HWND strip, HWND child)
{
    std::vector<HWND>& children = StripChildren()[strip];
    if (std::find(children.begin(), children.end(), child) == children.end())
        children.push_back(child);
}

// The strip's children that still stand (a destroyed one is dropped).
std::vector<HWND>& LiveStripChildren(HWND strip)
{
    std::vector<HWND>& children = StripChildren()[strip];
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [strip](HWND child) {
                                      return !IsWindow(child) || GetParent(child) != strip;
                                  }),
                   children.end());
    return children;
}

// Whether the strip's paint draws the child: a button without a frame of a
// kind that draws itself into a context it is given (WM_PRINTCLIENT). Any
// other child (the readout pane, which draws its figures outside its paint)
// keeps its pixels and its own paint, as under a strip that leaves its
// children out.
bool StripDrawsChild(HWND child)
{
    const WNDPROC proc = (WNDPROC)GetWindowLongPtrA(child, GWLP_WNDPROC);
    return (proc == ToolPaneWndProc || proc == PatternPaneWndProc || proc == SnapPaneWndProc)
        && !HasFrame(child);
}

// Whether two brushes paint the same pixels: the same brush, or two solid
// brushes of one colour (each window class has a brush of its own).
bool SameFill(HBRUSH first, HBRUSH second)
{
    if (first == second) return true;
    LOGBRUSH a, b;
    if (!first || !second || GetObjectA(first, sizeof a, &a) != sizeof a
        || GetObjectA(second, sizeof b, &b) != sizeof b)
        return false;
    return a.lbStyle == BS_SOLID && b.lbStyle == BS_SOLID && a.lbColor == b.lbColor;
}

// A child's rectangle in the strip's client coordinates.
RECT PlaceInStrip(HWND strip, HWND child)
{
    RECT place;
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, strip, (POINT*)&place, 2);
    return place;
}

void PaintStrip(HWND window)
{
    const ToolStripSpec* spec = SpecOfStrip(window);
    if (HasFrame(window)) {
        // A floating strip's caption and border are painted by BeginPaint's
        // non-client paint; its buttons paint themselves.
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (dc && !IsRectEmpty(&paint.rcPaint)) DrawStripLines(window, dc, spec);
        EndPaint(window, &paint);
        return;
    }
    // A strip without a frame is painted whole, its buttons with it, when
    // any of it is to be painted: its update region and its buttons' are
    // taken away in one go and everything is drawn through one context.
    // Under Wine each window painted on its own costs the window server
    // several requests (finding it, taking its update region, its context,
    // a caret it never has), which is most of what a repaint of the strips
    // costs. The pixels are those the strip and each button would paint.
    std::vector<HWND> drawn, kept;
    HRGN buttons = CreateRectRgn(0, 0, 0, 0);
    for (HWND child : LiveStripChildren(window)) {
        if (!IsWindowVisible(child)) continue;
        const RECT place = PlaceInStrip(window, child);
        if (!buttons || !StripDrawsChild(child)) {
            kept.push_back(child);
            continue;
        }
        drawn.push_back(child);
        if (HRGN part = CreateRectRgnIndirect(&place)) {
            CombineRgn(buttons, buttons, part, RGN_OR);
            DeleteObject(part);
        }
    }
    // Taken away before drawing, so that whatever is invalidated meanwhile
    // is painted after. A strip that draws all its children takes its own
    // update region and theirs in one request.
    if (kept.empty()) {
        RedrawWindow(window, nullptr, nullptr, RDW_VALIDATE | RDW_NOERASE | RDW_ALLCHILDREN);
    } else {
        RedrawWindow(window, nullptr, nullptr, RDW_VALIDATE | RDW_NOERASE | RDW_NOCHILDREN);
        if (buttons)
            RedrawWindow(window, nullptr, buttons, RDW_VALIDATE | RDW_NOERASE | RDW_ALLCHILDREN);
    }
    if (buttons) DeleteObject(buttons);
    HDC dc = GetDCEx(window, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    if (!dc) {
        for (HWND child : drawn) RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
        return;
    }
    for (HWND child : kept) {
        const RECT place = PlaceInStrip(window, child);
        ExcludeClipRect(dc, place.left, place.top, place.right, place.bottom);
    }
    RECT client;
    GetClientRect(window, &client);
    const HBRUSH background = (HBRUSH)GetClassLongPtrA(window, GCLP_HBRBACKGROUND);
    if (background) FillRect(dc, &client, background);
    DrawStripLines(window, dc, spec);
    std::vector<RECT> places;
    places.reserve(drawn.size());
    for (HWND child : drawn) {
        const RECT place = PlaceInStrip(window, child);
        // A button on the strip's own background is not filled again, but
        // where it overlaps a button drawn before it (the buttons of a
        // column share a line) its background covers that one, as its own
        // fill would.
        const HBRUSH own = (HBRUSH)GetClassLongPtrA(child, GCLP_HBRBACKGROUND);
        LPARAM parts = PRF_CLIENT | PRF_ERASEBKGND;
        if (SameFill(own, background)) {
            parts = PRF_CLIENT;
            for (const RECT& earlier : places) {
                RECT overlap;
                if (IntersectRect(&overlap, &earlier, &place)) FillRect(dc, &overlap, background);
            }
        }
        places.push_back(place);
        POINT origin;
        SetViewportOrgEx(dc, place.left, place.top, &origin);
        SendMessageA(child, WM_PRINTCLIENT, (WPARAM)dc, parts);
        SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    }
    ReleaseDC(window, dc);
}

// The caption and close buttons that CreateStripTitleChildren makes follow
// the strip's width.
void PlaceTitleChildren(HWND strip, int width)
{
    for (HWND child = GetWindow(strip, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const ToolButton* button = ButtonRecord(child);
        if (!button) continue;
        if (button->toolId == 100)
            SetWindowPos(child, nullptr, width - 18, 1, 17, 15, SWP_NOZORDER | SWP_NOACTIVATE);
        else if (button->toolId == 101)
            SetWindowPos(child, nullptr, 1, 1, width - 18, 15, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// A titled button with its record; the bitmap may be missing.
void MakeTitleChild(HWND strip, HINSTANCE instance, int16_t tool, int bitmap, int x, int y,
                    int width, int height)
{
    HWND child = CreateWindowExA(0, "ToolPaneClass", "", WS_CHILD | WS_VISIBLE, x, y, width,
                                 height, strip, (HMENU)(INT_PTR)tool, instance, nullptr);
    if (!child) return;
    KeepStripChild(strip, child);
    ToolButton* button = (ToolButton*)calloc(1, sizeof(ToolButton));
    if (!button) return;
    button->toolId = tool;
    if (bitmap) button->bitmap = LoadFace(bitmap, instance);
    SetWindowLongPtrA(child, 0, (LONG_PTR)button);
}

}  // namespace

const char* ToolTipName(int16_t tool)
{
    for (const NameRun& run : kNameRuns) {
        if (tool < run.first || tool >= run.first + run.count) continue;
        const char* name = run.names[tool - run.first];
        return run.translated ? TranslateText(name) : name;
    }
    return nullptr;
}

void AddToolTip(HWND strip, HWND button, int16_t tool)
{
    if (!strip || !button) return;
    const char* name = ToolTipName(tool);
    if (!name) return;
    // The button's procedure passes the control its mouse messages
    // (RelayToolTipMessage): a control that subclassed the button instead
    // would stand between the button and every message it gets, its paints
    // too, at the cost of a look-up of the subclass's window property each.
    AddWindowToolTip(strip, button, name, false);
}

bool StripDrawsItsButtons(const ToolStripSpec* spec)
{
    ButtonLayout layout;
    if (!spec || !LayoutOfKind(spec->paneKind, &layout)) return true;
    return strcmp(layout.className, "ReadoutPaneClass") != 0;
}

void CreateToolButtons(HWND strip, HINSTANCE instance, const ToolStripSpec* spec)
{
    if (!strip || !instance || !spec) return;
    ButtonLayout layout;
    if (!LayoutOfKind(spec->paneKind, &layout)) return;
    const int16_t kind = spec->paneKind;
    int x = layout.x, y = layout.y;
    for (int j = 0; j < spec->count; j++) {
        const bool large = kind == 7 && j < kPatternPopupButtons;
        const int width = large ? 34 : layout.width;
        const int height = large ? 27 : layout.height;
        const int16_t tool = (int16_t)(spec->firstTool + j);
        HWND button = CreateWindowExA(0, layout.className, "", WS_CHILD | WS_VISIBLE, x, y, width,
                                      height, strip, (HMENU)(INT_PTR)(spec->firstTool + 4 * j),
                                      instance, nullptr);
        // A button that could not be made leaves its place to the next.
        if (!button) continue;
        KeepStripChild(strip, button);
        if (kind == 1 && j == 0) {
            gCurrentToolButton = button;
            gCurrentTool = 200;
        }
        if (kind == 4 && j == 0) {
            gSnapModeSticky = 0;
            gSnapMode = kSnapNone;
            gCurrentSnapButton = button;
        }
        HBITMAP face = LoadFace(tool, instance);
        ToolButton* record = face ? (ToolButton*)calloc(1, sizeof(ToolButton)) : nullptr;
        if (record) {
            record->toolId = tool;
            record->bitmap = face;
            SetWindowLongPtrA(button, 0, (LONG_PTR)record);
        } else if (face) {
            DeleteObject(face);
        }
        if (layout.vertical) y += height - 1;
        else x += (kind == 7 && j >= kPatternPopupButtons) ? 32 : 33;
        AddToolTip(strip, button, tool);
    }
}

void DrawToolButtonBitmap(HDC dc, const ToolButton* button, HWND window)
{
    if (!dc || !button || !window || !SpecOfStrip(GetParent(window))) return;
    const int16_t tool = button->toolId;
    const DesignSettings* settings = gCurrentDesign ? gCurrentDesign->settings : nullptr;
    int face = 0;   // 0: the button's own bitmap
    if (gCurrentDesign && (tool == kToolShadows || tool == kToolGlassview
                           || (tool >= kFirstShowHide && tool <= kLastShowHide))) {
        // The 3D settings decide these faces, also while the tool is current.
        if (!settings) return;
        if (tool == kToolShadows) face = settings->shadowsOn ? kShadowsOnFace : kShadowsOffFace;
        else if (tool == kToolGlassview)
            face = settings->glassviewOn ? kGlassviewOnFace : kGlassviewOffFace;
        else if (settings->categoryFilter & (1 << (tool - kFirstShowHide)))
            face = tool + kHiddenPartFace;
    } else if (tool == gCurrentTool) {
        face = tool + kCurrentFace;
    }
    if (!face) {
        BlitBitmapAt(dc, button->bitmap, 1, 1);
        return;
    }
    // A face that is missing (the current face of a tool without one) leaves
    // the button empty.
    if (HBITMAP bitmap = KeptFace(face)) BlitBitmapAt(dc, bitmap, 1, 1);
}

LRESULT CALLBACK ToolPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    RelayToolTipMessage(window, message, wParam, lParam);
    switch (message) {
    case WM_MOUSEMOVE:
        HoverToolButton(window);
        return 0;
    case WM_LBUTTONDOWN:
        PressToolButton(window, lParam);
        return 0;
    case WM_LBUTTONDBLCLK: {
        // The building and shape strips take a double click as a click.
        const ToolStripSpec* spec = SpecOfStrip(GetParent(window));
        if (spec && IsBuildingStripKind(spec->paneKind)) PressToolButton(window, lParam);
        else ShowToolProperties(ButtonRecord(window), window);
        return 0;
    }
    case WM_KEYDOWN:
        gFrameHooks.handleDesignKey(wParam, lParam);
        return 0;
    case WM_PAINT:
        PaintToolButton(window);
        return 0;
    case WM_PRINTCLIENT:
        DrawWholeButton(window, (HDC)wParam, DrawButtonState, (lParam & PRF_ERASEBKGND) != 0);
        return 1;
    case WM_NCPAINT:
        if (!HasFrame(window)) return 0;
        break;
    case WM_NCDESTROY:
        ForgetButton(window);
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ToolWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        ShowWindow(window, SW_HIDE);
        return 0;
    case WM_SIZE:
        PlaceTitleChildren(window, LOWORD(lParam));
        break;
    case WM_ERASEBKGND:
        // A strip without a frame fills all of its client area when it
        // paints (PaintStrip); an erase before would only be painted over.
        if (SpecOfStrip(window) && !HasFrame(window)) return 1;
        break;
    case WM_PAINT:
        if (!SpecOfStrip(window)) break;
        PaintStrip(window);
        return 0;
    case WM_NCPAINT:
        if (!HasFrame(window)) return 0;
        break;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        ClearHoverHighlight();
        break;
    case WM_NCDESTROY:
        StripChildren().erase(window);
        // The strip owns the copy of its description.
        free((void*)GetWindowLongPtrA(window, 0));
        SetWindowLongPtrA(window, 0, 0);
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// ---- painters ----------------------------------------------------------------------

namespace {

// The faces loaded for KeptFace, by resource module and number (null for a
// face the module lacks); deleted when the program ends.
class KeptFaces {
public:
    ~KeptFaces()
    {
        for (const auto& kept : faces_)
            if (kept.second) DeleteObject(kept.second);
    }
    HBITMAP Get(int id)
    {
        const auto key = std::make_pair(ResourceModule(nullptr), id);
        auto found = faces_.find(key);
        if (found != faces_.end()) return found->second;
        HBITMAP face = LoadFace(id);
        faces_[key] = face;
        return face;
    }

private:
    std::map<std::pair<HINSTANCE, int>, HBITMAP> faces_;
};

}  // namespace

HBITMAP KeptFace(int id)
{
    static KeptFaces faces;
    return faces.Get(id);
}

void RelayToolTipMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP:
    case WM_MBUTTONDOWN: case WM_MBUTTONUP:
    case WM_RBUTTONDOWN: case WM_RBUTTONUP:
        break;
    default:
        return;
    }
    RelayToolTipEvent(window, message, wParam, lParam);
}

bool HasFrame(HWND window)
{
    RECT outer, client;
    if (!GetWindowRect(window, &outer) || !GetClientRect(window, &client)) return true;
    return outer.right - outer.left != client.right || outer.bottom - outer.top != client.bottom;
}

void DrawWholeButton(HWND window, HDC dc, void (*draw)(HWND window, HDC dc), bool erase)
{
    if (erase) {
        RECT client;
        GetClientRect(window, &client);
        if (HBRUSH background = (HBRUSH)GetClassLongPtrA(window, GCLP_HBRBACKGROUND))
            FillRect(dc, &client, background);
    }
    draw(window, dc);
}

void PaintWholeButton(HWND window, void (*draw)(HWND window, HDC dc))
{
    // A button draws all of itself on every paint, its background, face and
    // edge together, so its update region only has to be taken away. Under
    // Wine BeginPaint and EndPaint ask the window server four times per
    // window (hiding and showing a caret a button never has, the update
    // region, the context clipped to it), which a repaint of a strip's
    // buttons feels; taking the update away and drawing through the
    // button's own context asks twice.
    ValidateRect(window, nullptr);
    HDC dc = GetDC(window);
    if (!dc) return;
    DrawWholeButton(window, dc, draw);
    ReleaseDC(window, dc);
}

void DrawStripCornerLine(HWND window, HDC dc, const RECT* rect, int16_t paneKind)
{
    if (!window || !dc || !rect) return;
    if (paneKind != 4 && paneKind != 19) return;
    HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
    if (paneKind == 4) {
        MoveToEx(dc, rect->left - 1, rect->top, nullptr);
        LineTo(dc, rect->right, rect->top);
        LineTo(dc, rect->right, rect->bottom);
    } else {
        MoveToEx(dc, rect->right, rect->top - 1, nullptr);
        LineTo(dc, rect->right, rect->bottom);
        LineTo(dc, rect->left - 2, rect->bottom);
    }
    SelectObject(dc, old);
}

// ---- routines nothing calls --------------------------------------------------------

void DrawSplitButtonRaisedEdge(HWND window, HDC dc, const RECT* rect)
{
    if (!rect) return;
    RECT body = *rect;
    body.right -= 9;
    DrawRaisedEdge(window, dc, &body);
}

void DrawSplitButtonSunkenEdge(HWND window, HDC dc, const RECT* rect)
{
    if (!rect) return;
    RECT body = *rect;
    body.right -= 9;
    DrawSunkenEdge(window, dc, &body);
}

void DrawSplitArrowRaisedEdge(HWND window, HDC dc, const RECT* rect)
{
    if (!rect) return;
    RECT arrow = *rect;
    arrow.left = rect->right - 8;
    DrawRaisedEdge(window, dc, &arrow);
}

void DrawSplitArrowSunkenEdge(HWND window, HDC dc, const RECT* rect)
{
    if (!rect) return;
    RECT arrow = *rect;
    arrow.left = rect->right - 8;
    DrawSunkenEdge(window, dc, &arrow);
}

void CreateStripTitleChildren(HWND strip, HINSTANCE instance, int width)
{
    if (!strip) return;
    MakeTitleChild(strip, instance, 101, 0, 1, 1, width - 18, 15);
    MakeTitleChild(strip, instance, 100, 100, width - 18, 1, 17, 15);
}

void CreateStripTitleChildrenVertical(HWND strip, HINSTANCE instance, int height)
{
    if (!strip) return;
    MakeTitleChild(strip, instance, 100, 100, 1, 1, 15, 15);
    MakeTitleChild(strip, instance, 101, 0, 1, 15, 15, height - 15);
}

void DrawFrameCornerBitmap(HDC dc, int which)
{
    if (!dc) return;
    HBITMAP bitmap = LoadFace(which == 1 ? 104 : 103);
    if (!bitmap) return;
    BlitBitmapAt(dc, bitmap, 2, 6);
    DeleteObject(bitmap);
}

HWND FindToolButton(HWND strip, int16_t tool)
{
    if (!strip) return nullptr;
    const ToolStripSpec* spec = (const ToolStripSpec*)GetWindowLongPtrA(strip, 0);
    if (!spec || tool < spec->firstTool || tool >= spec->firstTool + spec->count) return nullptr;
    const int index = tool - spec->firstTool;
    return GetDlgItem(strip, spec->firstTool + 4 * index);
}
