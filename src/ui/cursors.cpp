// The program's cursors: loaded by name from the resource module, each the
// first time it is asked for, and kept for the run.
#include "ui/ui.h"

#include <cstring>

HCURSOR gProgramCursors[kProgramCursorCount] = {};
HCURSOR gFingerCursor = nullptr;
HCURSOR gFingerDragCursor = nullptr;
HCURSOR gFootCursor = nullptr;
HCURSOR gChopperCursor = nullptr;
HCURSOR gInvisibleCursor = nullptr;

namespace {

// In the order of ProgramCursor; the names from kFirstCursorImage on are
// loaded as cursor images with mapped 3D colours at their own size.
const char* const kCursorNames[kProgramCursorCount] = {
    "ZoomCursor", "ZoomCursorIn", "ZoomCursorOut", "DropperCursor", "HandCursor",
    "FootCursor", "FootCursorLeft", "FootCursorRight", "Chopper1", "Chopper2",
    "EyeCenterCursor", "EyeLeftCursor", "EyeRightCursor", "EyeBlinkCursor", "Rotate",
    "NoDrag", "Camera", "Finger", "FingerDrag", "Finger3D", "Invisible", "Wall", "Door",
    "Window", "Roof", "Floor", "Path", "Fill", "Edging", "Fence", "Gate", "Topo", "CAD",
    "CADRect", "CADOval", "CADLine", "CADPolygon", "CADArc", "CADCircularArc",
    "CADMultigon", "CADSpline", "KeyEntry", "LAYOUTDC", "LAYOUTBMP", "LAYOUTSV",
};

// The module the cursors load from, and which of them were tried.
HINSTANCE gCursorModule = nullptr;
uint8_t gCursorTried[kProgramCursorCount] = {};

}  // namespace

HCURSOR ProgramCursorHandle(int which)
{
    if (which < 0 || which >= kProgramCursorCount) return nullptr;
    if (!gProgramCursors[which] && !gCursorTried[which] && gCursorModule) {
        gCursorTried[which] = 1;
        if (which < kFirstCursorImage)
            gProgramCursors[which] = LoadCursorA(gCursorModule, kCursorNames[which]);
        else
            gProgramCursors[which] = (HCURSOR)LoadImageA(gCursorModule, kCursorNames[which],
                                                         IMAGE_CURSOR, 0, 0, LR_LOADMAP3DCOLORS);
    }
    return gProgramCursors[which];
}

void LoadProgramCursors(HINSTANCE instance)
{
    // Each cursor costs the window server a few requests: most wait for
    // their tool, and the start loads only those that its windows' classes
    // and the named cursors hold.
    gCursorModule = instance;
    memset(gCursorTried, 0, sizeof gCursorTried);
    gFingerCursor = ProgramCursorHandle(kCursorFinger);
    gFingerDragCursor = ProgramCursorHandle(kCursorFingerDrag);
    gFootCursor = ProgramCursorHandle(kCursorFoot);
    gChopperCursor = ProgramCursorHandle(kCursorChopper1);
    gInvisibleCursor = ProgramCursorHandle(kCursorInvisible);
}

void DestroyProgramCursors()
{
    for (int i = 0; i < kProgramCursorCount; i++) {
        if (gProgramCursors[i]) DestroyCursor(gProgramCursors[i]);
        gProgramCursors[i] = nullptr;
    }
    gFingerCursor = gFingerDragCursor = gFootCursor = gChopperCursor = nullptr;
    gInvisibleCursor = nullptr;
    gCursorModule = nullptr;
    memset(gCursorTried, 0, sizeof gCursorTried);
}
