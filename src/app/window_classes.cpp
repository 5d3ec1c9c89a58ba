// The program's window classes, registered once at start-up before any
// window exists, with the help file path and the default fonts that their
// procedures use later.
#include "app/app.h"
#include "input/input.h"
#include "layout/layout.h"
#include "panes/panes.h"
#include "view3d/view3d.h"

#include <cstdio>

char gHelpFilePath[MAX_PATH];

namespace {

const char kHelpFileName[] = "\\T!ExpSummit.hlp";
const int kProgramIconId = 1;

enum ClassCursor { kArrow, kFinger, kFingerDrag, kSizeNorthSouth };
enum ClassBrush { kButtonFace, kButtonShadow, kPlanBackground };

struct WindowClassSpec {
    const char* name;
    WNDPROC procedure;
    UINT style;
    ClassCursor cursor;
    ClassBrush brush;
};

const UINT kRedraws = CS_HREDRAW | CS_VREDRAW;

// In registration order; a failure stops the registration there.
const WindowClassSpec kWindowClasses[] = {
    { "FrameClass", FrameWndProc, kRedraws, kArrow, kButtonFace },
    { "DocumentClass", DocumentWndProc, kRedraws, kArrow, kButtonFace },
    { "MainClass", MainWndProc, kRedraws | CS_DBLCLKS | CS_OWNDC | CS_BYTEALIGNWINDOW, kArrow,
      kPlanBackground },
    { "ToolbarClass", ToolbarWndProc, kRedraws | CS_OWNDC, kArrow, kButtonFace },
    { "SymbarClass", SymbarWndProc, kRedraws | CS_OWNDC, kArrow, kButtonFace },
    { "SymEntryClass", SymEntryWndProc, CS_DBLCLKS, kFingerDrag, kButtonFace },
    { "MiscClass", MiscWndProc, kRedraws | CS_OWNDC, kArrow, kButtonFace },
    { "ToolClass", ToolWndProc, CS_DBLCLKS, kFinger, kButtonFace },
    { "ToolPaneClass", ToolPaneWndProc, CS_DBLCLKS, kFinger, kButtonFace },
    { "SnapPaneClass", SnapPaneWndProc, CS_DBLCLKS, kFinger, kButtonFace },
    { "ReadoutPaneClass", ReadoutPaneWndProc, CS_OWNDC, kArrow, kButtonFace },
    { "PatternPaneClass", PatternPaneWndProc, 0, kArrow, kButtonFace },
    { "ToolTabClass", ToolTabWndProc, CS_DBLCLKS, kArrow, kButtonFace },
    { "RenderClass", RenderWndProc,
      kRedraws | CS_DBLCLKS | CS_OWNDC | CS_SAVEBITS | CS_BYTEALIGNWINDOW, kArrow,
      kButtonShadow },
    { "SpaceviewClass", SpaceviewWndProc, kRedraws | CS_OWNDC | CS_SAVEBITS | CS_BYTEALIGNWINDOW,
      kArrow, kButtonFace },
    { "StatusBarClass", StatusBarWndProc, kRedraws | CS_OWNDC, kArrow, kButtonFace },
    { "PopListClass", PopListWndProc, kRedraws | CS_OWNDC, kArrow, kButtonFace },
    { "PopEntryClass", PopEntryWndProc, CS_DBLCLKS, kFinger, kButtonFace },
    { "PlugInListClass", PlugInListWndProc, kRedraws | CS_OWNDC, kArrow, kButtonFace },
    { "PlugInEntryClass", PlugInEntryWndProc, CS_DBLCLKS | CS_OWNDC, kFinger, kButtonFace },
    { "ElevationPaneClass", ElevationPaneWndProc, kRedraws | CS_OWNDC | CS_SAVEBITS,
      kSizeNorthSouth, kButtonFace },
    { "ElevationArrowClass", ElevationArrowWndProc, kRedraws | CS_OWNDC, kFinger, kButtonFace },
    { "SlicePaneClass", SlicePaneWndProc, kRedraws | CS_OWNDC | CS_SAVEBITS, kSizeNorthSouth,
      kButtonFace },
    { "SliceTrackClass", SliceTrackWndProc, kRedraws | CS_OWNDC, kFinger, kButtonFace },
};

static_assert(sizeof(kWindowClasses) / sizeof(kWindowClasses[0]) == 24, "24 window classes");
static_assert(kRedraws == 0x0003, "FrameClass and DocumentClass styles");
static_assert((kRedraws | CS_DBLCLKS | CS_OWNDC | CS_BYTEALIGNWINDOW) == 0x202B,
              "MainClass style");
static_assert((kRedraws | CS_DBLCLKS | CS_OWNDC | CS_SAVEBITS | CS_BYTEALIGNWINDOW) == 0x282B,
              "RenderClass style");
static_assert((kRedraws | CS_OWNDC | CS_SAVEBITS | CS_BYTEALIGNWINDOW) == 0x2823,
              "SpaceviewClass style");
static_assert((kRedraws | CS_OWNDC | CS_SAVEBITS) == 0x0823, "pane styles");
static_assert((kRedraws | CS_OWNDC) == 0x0023, "strip styles");
static_assert((CS_DBLCLKS | CS_OWNDC) == 0x0028, "PlugInEntryClass style");

// The system's arrow and north-south cursors, loaded once for all the
// classes: each LoadCursor asks the window server again.
struct SystemCursors {
    HCURSOR arrow;
    HCURSOR sizeNorthSouth;
};

HCURSOR ClassCursorHandle(ClassCursor cursor, const SystemCursors& system)
{
    switch (cursor) {
    case kFinger: return gFingerCursor ? gFingerCursor : system.arrow;
    case kFingerDrag: return gFingerDragCursor ? gFingerDragCursor : system.arrow;
    case kSizeNorthSouth: return system.sizeNorthSouth;
    case kArrow: break;
    }
    return system.arrow;
}

HBRUSH ClassBrushHandle(ClassBrush brush)
{
    switch (brush) {
    case kButtonShadow: return CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    case kPlanBackground: return CreateSolidBrush(RGB(248, 248, 255));
    case kButtonFace: break;
    }
    return CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
}

}  // namespace

int BuildHelpFilePath(char* buffer, size_t size)
{
    if (!buffer || size == 0) return 0;
    int length = gAppDirectory
        ? snprintf(buffer, size, "%s%s", gAppDirectory, kHelpFileName)
        : snprintf(buffer, size, "%s", kHelpFileName);
    // A path that does not fit would name another file: none is kept.
    if (length < 0 || (size_t)length >= size) {
        buffer[0] = '\0';
        return 0;
    }
    return 1;
}

int RegisterWindowClasses(HINSTANCE instance)
{
    BuildHelpFilePath(gHelpFilePath, sizeof(gHelpFilePath));
    SetDefaultFonts();
    HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(kProgramIconId));
    // The small icon of the caption and the task bar, taken from the same
    // resource once: a class registered without one gets its own copy made
    // from the large icon, a round of window server requests per class.
    // It is kept for the run, as the shared large icon is, so that
    // registering again makes no second one.
    static HINSTANCE smallIconModule = nullptr;
    static HICON smallIcon = nullptr;
    if (!smallIcon || smallIconModule != instance) {
        smallIcon = (HICON)LoadImageA(instance, MAKEINTRESOURCEA(kProgramIconId), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON),
                                      GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR);
        smallIconModule = instance;
    }
    const SystemCursors system = { LoadCursorA(nullptr, IDC_ARROW),
                                   LoadCursorA(nullptr, IDC_SIZENS) };
    for (const WindowClassSpec& spec : kWindowClasses) {
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = spec.style;
        windowClass.lpfnWndProc = spec.procedure;
        windowClass.cbClsExtra = 0;
        // One window word that holds a pointer or a handle; the frame has none.
        bool isFrame = spec.procedure == FrameWndProc;
        windowClass.cbWndExtra = isFrame ? 0 : (int)sizeof(LONG_PTR);
        windowClass.hInstance = instance;
        windowClass.hIcon = icon;
        windowClass.hIconSm = icon ? smallIcon : nullptr;
        windowClass.hCursor = ClassCursorHandle(spec.cursor, system);
        windowClass.hbrBackground = ClassBrushHandle(spec.brush);
        windowClass.lpszMenuName = nullptr;
        windowClass.lpszClassName = spec.name;
        if (!RegisterClassExA(&windowClass)) {
            if (windowClass.hbrBackground) DeleteObject(windowClass.hbrBackground);
            return 0;
        }
    }
    return 1;
}
