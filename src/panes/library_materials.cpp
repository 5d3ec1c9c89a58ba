// Colours, textures, custom textures and mouldings carried from the
// library pane onto the 3D view: a left drag applies the item where it is
// released, a right press starts painting it on every right click in the
// 3D view until a left click, with one undo step for the whole painting.
// The entries name their item in the status bar while the mouse is over
// them.
#include "panes/panes.h"

#include "files/files.h"
#include "model/model.h"
#include "model/settings.h"
#include "plan/plan.h"
#include "ui/ui.h"
#include "view3d/view3d.h"

#include <cstring>

// Set by the left press that starts a drag and cleared by the release. SymEntryWndProc ignores a
// right press while it is set, so the painting loop cannot start inside a drag and take over its
// capture and its box.
uint8_t gLeftDragHeld = 0;
// Shared by both ways of applying an item: the left drag sets it directly, the painting loop
// through the pointer it is given. While it is set, mouse moves carry the box; otherwise they show
// the item's name.
uint8_t gMaterialDragActive = 0;

namespace {

const char kNoDesignForTexture[] =
    "Please create a new design, or open an existing design before attempting to place a "
    "texture.";
const char kNoDesignForPainting[] =
    "Please create a new design, or open an existing design before attempting to place a color "
    "or texture.";
const char kWireFrame[] =
    "Colors and textures cannot be applied when viewing in the Wire Frame 3D Rendering Style.  "
    "Please change your 3D Rendering Style to Textured.";
const int16_t kWireFrameStyle = 1;

// Where the box of the left drag was last drawn. It has to be erased at exactly this point, so it
// changes only between an erasing and a drawing call.
POINT gDragBoxAt = {};

void Inform(const char* text)
{
    ShowMessageBox(text, gCaption, MB_TASKMODAL | MB_ICONINFORMATION);
}

void SetProgramCursor(int which)
{
    // The null test matters: SetCursor with a null handle would take the cursor off the screen.
    if (HCURSOR cursor = ProgramCursorHandle(which)) SetCursor(cursor);
}

// The item's name in the status bar while the mouse is over its entry.
void ShowMaterialName(int32_t item, const LibraryEntry* entry)
{
    // Custom textures are all handed over with item 0, so the entry's address tells them apart;
    // the others are told apart by their number or colour.
    const intptr_t key = gLibraryMode == kPaneCustomTextures ? (intptr_t)entry : item;
    if (gLibraryMode != kPaneTextures && gLibraryMode != kPaneCustomTextures
        && gLibraryMode != kPaneMouldings && gLibraryMode != kPaneColours) {
        // The colour ramp also ends up here. The prompt is reset on the first move only, because
        // -1 then marks that nothing is hovered.
        if (gHoveredLibraryItem != -1) ShowStatusHelpText(-1);
        gHoveredLibraryItem = -1;
        return;
    }
    // Moves keep arriving while the mouse is over one entry; without this return each of them
    // would read the description file again.
    if ((int32_t)key == gHoveredLibraryItem) return;
    gHoveredLibraryItem = (int32_t)key;
    gStatusHelpId = -1;
    char name[250] = "";
    char path[MAX_PATH] = "";
    // Stays null for the colours, so the file lookup below is skipped and their fixed prompt is
    // kept.
    const char* info = nullptr;
    switch (gLibraryMode) {
    case kPaneTextures:
        BuildTextureInfoPath(item, path, sizeof path);
        info = path;
        break;
    case kPaneMouldings:
        BuildMouldingInfoPath(item, path, sizeof path);
        info = path;
        break;
    case kPaneCustomTextures: info = entry ? entry->InfoPath : nullptr; break;
    default:
        lstrcpynA(name, "Double-click to edit color, click and drag to apply color", sizeof name);
        break;
    }
    if (info && info[0]) {
        // "Done" is the default handed back when the file or the key is missing, so it serves as
        // the mark for no name and is blanked.
        GetPrivateProfileStringA("Description", "Name", "Done", name, sizeof name, info);
        if (strcmp(name, "Done") == 0) name[0] = 0;
    }
    lstrcpynA(gStatusPromptText, name, kStatusPromptSize);
    gStatusPromptText2[0] = 0;
    ShowStatusHelpText(-4);
}

// The item applied at a screen point of the render window.
void ApplyItemAt(int32_t item, const LibraryEntry* entry, POINT screen)
{
    POINT p = screen;
    ScreenToClient(gRenderWindow, &p);
    switch (gLibraryMode) {
    case kPaneColours:
    // In the two colour libraries the item is the colour itself, not a number or an index.
    case kPaneColourRamp: ApplyColorAtPoint3D(p.x, p.y, (COLORREF)item); break;
    case kPaneTextures: ApplyTextureAtPoint3D(p.x, p.y, item); break;
    case kPaneCustomTextures:
        if (entry) ApplyCustomTextureAtPoint3D(p.x, p.y, entry);
        break;
    case kPaneMouldings: ApplyMouldingAtPoint3D(p.x, p.y, item); break;
    default: break;
    }
}

// Names the undo step of a single drop; null means that no step is pushed.
const char* DragLabel()
{
    switch (gLibraryMode) {
    case kPaneColours:
    case kPaneColourRamp: return "Color";
    case kPaneTextures:
    case kPaneCustomTextures: return "Texture";
    case kPaneMouldings: return "Moulding/Wainscot";
    default: return nullptr;
    }
}

const char* PaintingLabel()
{
    switch (gLibraryMode) {
    case kPaneColours:
    case kPaneColourRamp: return "Colors";
    case kPaneTextures:
    case kPaneCustomTextures: return "Textures";
    case kPaneMouldings: return "Moulding/Wainscot";
    default: return nullptr;
    }
}

POINT EntryCentre(HWND entry)
{
    RECT r;
    GetWindowRect(entry, &r);
    return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
}

void FlyTo(HWND entry, POINT drop)
{
    const RECT end = { 0, 0, 10, 10 };
    const POINT from = EntryCentre(entry);
    AnimateDragRectangle(from.x, from.y, drop.x, drop.y, &end);
}

// The mark of a painted point: a plain cross of two 20-pixel lines.
void MarkPaintedPoint(POINT screen)
{
    POINT p = screen;
    ScreenToClient(gRenderWindow, &p);
    HDC dc = GetDC(gRenderWindow);
    if (!dc) return;
    MoveToEx(dc, p.x - 10, p.y, nullptr);
    // LineTo leaves out its end pixel, so the line covers p.x - 10 to p.x + 9.
    LineTo(dc, p.x + 10, p.y);
    MoveToEx(dc, p.x, p.y - 10, nullptr);
    LineTo(dc, p.x, p.y + 10);
    ReleaseDC(gRenderWindow, dc);
}

bool IsMouseOrKeyMessage(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
        || (message >= WM_KEYFIRST && message <= WM_KEYLAST)
        || (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}

}  // namespace

// Drawing the same box twice restores the screen, so callers erase it by a second call with the
// same point and the same painting flag. It uses the screen's own device context and can therefore
// cross window borders.
void DrawLibraryFeedbackBox(POINT at, bool painting)
{
    HDC dc = GetDC(nullptr);
    if (!dc) return;
    HPEN pen = CreatePen(PS_DOT, 1, painting ? RGB(0, 128, 0) : RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // This mode combines pen and screen reversibly; a plain pen would leave a trail behind the
    // cursor.
    const int oldRop = SetROP2(dc, R2_NOTXORPEN);
    const int oldBk = SetBkMode(dc, TRANSPARENT);
    // The fifth point repeats the first to close the square. Around 100,100 it runs from 77 to 122
    // both ways.
    const POINT square[] = { { at.x + 22, at.y + 22 }, { at.x - 23, at.y + 22 },
                             { at.x - 23, at.y - 23 }, { at.x + 22, at.y - 23 },
                             { at.x + 22, at.y + 22 } };
    Polyline(dc, square, 5);
    MoveToEx(dc, at.x - 10, at.y, nullptr);
    LineTo(dc, at.x + 10, at.y);
    MoveToEx(dc, at.x, at.y - 10, nullptr);
    LineTo(dc, at.x, at.y + 10);
    SetBkMode(dc, oldBk);
    SetROP2(dc, oldRop);
    // A pen still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    ReleaseDC(nullptr, dc);
}

// Handles one message of an entry at a time: the press starts the drag, moves carry the box or
// show the name, and the release applies the item.
void DragMaterialTo3DView(int32_t item, LibraryEntry* entry, HWND window, UINT message)
{
    if (message == WM_LBUTTONDOWN && (!gPlanWindow || !gRenderWindow)) {
        Inform(kNoDesignForTexture);
        return;
    }
    DesignSettings* settings = CurrentDesignSettings();
    if (!window || !settings) return;
    // Only the press is refused, so the names still follow the mouse in this style.
    if (message == WM_LBUTTONDOWN && settings->renderMode == kWireFrameStyle) {
        Inform(kWireFrame);
        return;
    }
    POINT cursor;
    GetCursorPos(&cursor);
    switch (message) {
    case WM_LBUTTONDOWN:
        SetProgramCursor(kCursorFinger);
        gLeftDragHeld = 1;
        gMaterialDragActive = 1;
        // The capture brings the later moves and the release to this entry even when the cursor is
        // over the 3D view.
        SetCapture(window);
        if (gFrameWindow) {
            gDragBoxAt = cursor;
            DrawLibraryFeedbackBox(gDragBoxAt, false);
        }
        return;
    case WM_MOUSEMOVE:
        if (!gMaterialDragActive) {
            if (gFrameWindow) ShowMaterialName(item, entry);
            return;
        }
        if (!gFrameWindow) return;
        {
            // Windows does not ask for a cursor while the mouse is captured, so it is set by hand.
            // Over other windows the last one stays.
            HWND under = WindowFromPoint(cursor);
            if (under == gRenderWindow) SetProgramCursor(kCursorFinger);
            else if (under == gPlanWindow) SetProgramCursor(kCursorNoDrag);
        }
        DrawLibraryFeedbackBox(gDragBoxAt, false);
        gDragBoxAt = cursor;
        DrawLibraryFeedbackBox(gDragBoxAt, false);
        return;
    case WM_LBUTTONUP:
        if (gMaterialDragActive && gFrameWindow) {
            gMaterialDragActive = 0;
            ReleaseCapture();
            // The box goes before the item is applied. If the view below were redrawn first, the
            // second drawing would add a box instead of removing it.
            DrawLibraryFeedbackBox(gDragBoxAt, false);
            // A release anywhere else drops the item without a change or an undo step.
            if (WindowFromPoint(cursor) == gRenderWindow) {
                HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
                FlyTo(window, cursor);
                ApplyItemAt(item, entry, cursor);
                if (const char* label = DragLabel()) PushUndoStep(label);
                SetCursor(previous);
                InvalidateRect(gRenderWindow, nullptr, FALSE);
            }
        }
        gLeftDragHeld = 0;
        return;
    default: return;
    }
}

// Runs its own message loop and returns only after a left press. The callback gets the screen
// point of each right press.
void FollowRepeatedClicks(HWND window, uint8_t* active, const std::function<void(POINT)>& click)
{
    POINT cursor;
    GetCursorPos(&cursor);
    *active = 1;
    SetCapture(window);
    POINT boxAt = cursor;
    DrawLibraryFeedbackBox(boxAt, true);
    auto follow = [&] {
        GetCursorPos(&cursor);
        // An unmoved box is left alone, which avoids flicker.
        if (cursor.x == boxAt.x && cursor.y == boxAt.y) return;
        DrawLibraryFeedbackBox(boxAt, true);
        boxAt = cursor;
        DrawLibraryFeedbackBox(boxAt, true);
    };
    // The press that started it is still held.
    while (MouseButtonsDown()) {
        follow();
        Sleep(1);
    }
    for (;;) {
        MSG message;
        // Only the mouse and the keyboard are taken here: timers, posted
        // messages and the like stay queued for after the loop.
        const bool any = PeekMessageA(&message, nullptr, WM_KEYFIRST, WM_KEYLAST,
                                      PM_REMOVE | PM_NOYIELD)
                         || PeekMessageA(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST,
                                         PM_REMOVE | PM_NOYIELD)
                         || PeekMessageA(&message, nullptr, WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK,
                                         PM_REMOVE | PM_NOYIELD);
        if (!any || !IsMouseOrKeyMessage(message.message)) {
            follow();
            // Waits up to 10 ms or until input arrives, so the box keeps up with the cursor
            // without a busy loop.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_INPUT);
            continue;
        }
        // The ending press is already off the queue and is not dispatched, so it does nothing to
        // the window under it.
        if (message.message == WM_LBUTTONDOWN || message.message == WM_NCLBUTTONDOWN) break;
        // Keys and other mouse messages are dropped here; no key ends the loop.
        if (message.message != WM_RBUTTONDOWN && message.message != WM_NCRBUTTONDOWN) {
            follow();
            continue;
        }
        GetCursorPos(&cursor);
        click(cursor);
    }
    if (*active) DrawLibraryFeedbackBox(boxAt, true);
    *active = 0;
    ReleaseCapture();
}

void PaintMaterialRepeatedly(int32_t item, LibraryEntry* entry, HWND window)
{
    if (!gPlanWindow || !gRenderWindow) {
        Inform(kNoDesignForPainting);
        return;
    }
    if (!window || !gFrameWindow || !gCurrentDesign) return;
    SetProgramCursor(kCursorFinger);
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return;
    if (settings->renderMode == kWireFrameStyle) {
        Inform(kWireFrame);
        return;
    }
    bool applied = false;
    FollowRepeatedClicks(window, &gMaterialDragActive, [&](POINT cursor) {
        // A click outside the 3D view is passed over and the painting goes on.
        if (WindowFromPoint(cursor) != gRenderWindow) return;
        FlyTo(window, cursor);
        HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        ApplyItemAt(item, entry, cursor);
        SetCursor(previous);
        // This function asks for a repaint only after the loop; until then the cross shows where
        // the item went.
        MarkPaintedPoint(cursor);
        applied = true;
    });
    if (const char* label = PaintingLabel()) PushUndoStep(label);
    if (applied) InvalidateRect(gRenderWindow, nullptr, FALSE);
}
