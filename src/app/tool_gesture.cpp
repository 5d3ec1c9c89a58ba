// The gesture of the active tool: its press, drag and release phases run in
// a loop that polls the buttons and the cursor under the mouse capture of
// the press, with the cursor and the cross-hair managed for the gesture,
// and one undo step labelled with the tool's name once the buttons are up.
#include "app/app.h"
#include "dialogs/dialogs.h"
#include "files/files.h"
#include "input/input.h"
#include "model/model.h"
#include "plan/plan.h"

namespace {

// These four tools get their undo labels from the switch in ToolUndoLabel, not from the label
// table. kToolResizeSegment is also the one tool that RunToolGesture does not run through its
// polling loop.
const int16_t kToolSelectObjects = 200;
const int16_t kToolResizeSegment = 201;
const int16_t kToolRotate = 202;
const int16_t kToolResize = 215;

// Tools whose gesture hides the cross-hair, whatever the design's setting.
bool ClearsCrosshair(int16_t tool)
{
    // Single numbers are listed as cases, and the run 7200 to 7207 is tested as a range in the
    // default branch. So 7207 and 7209 return true, while 7208, which is in neither, returns false
    // and keeps the design's cross-hair setting.
    switch (tool) {
    case 202: case 203: case 209: case 7055: case 7056: case 7057: case 7058: case 7060:
    case 7100: case 7101: case 7103: case 7105: case 7106: case 7107:
    case 7112: case 7113: case 7114: case 7115: case 7116:
    case 7209: case 7210: case 7407: case 7506: case 7605: case 7800: case 7803:
    case 8000: case 8001: case 8002:
        return true;
    default:
        return tool >= 7200 && tool <= 7207;
    }
}

// The attachments whose handles the Select and Resize tools drag without a
// cross-hair.
bool IsAttachmentKind(int16_t kind)
{
    // Consulted only for the Select (200) and Resize (215) tools, and only when the press hit an
    // object; for other tools the kind under the mouse does not affect the cross-hair.
    return kind == kKindDoor || kind == kKindWindow || kind == kKindDeckSteps
        || kind == kKindTubShowerSpa || kind == kKindRoofPiece;
}

// When translated is true the label goes through TranslateText on each lookup; when false the
// literal itself is returned as it stands.
struct ToolLabel {
    int16_t tool;
    const char* label;
    bool translated;
};

// Searched from the top for the first matching number. Each number occurs once, so the order of
// entries is free, but several numbers share a label: 7059 and 7604 both give "Straight Stairway
// Tool".
const ToolLabel kToolLabels[] = {
    { 7000, "Foundation Perimeter Tool", false }, { 7001, "Stiffener Beam Tool", false },
    { 7002, "Foundation Pier Tool", false }, { 7003, "Post-Tension Strand Tool", false },
    { 7004, "Foundation Slope Tool", false },
    { 7050, "Exterior Wall Tool", false }, { 7051, "Exterior Wall Tool", false },
    { 7052, "Interior Wall Tool", false }, { 7053, "Interior Wall Tool", false },
    { 7054, "Curved Wall Tool", false }, { 7055, "Wall Break Tool", false },
    { 7056, "Cased Opening Tool", false }, { 7057, "Door Tool", false },
    { 7058, "Window Tool", false }, { 7059, "Straight Stairway Tool", false },
    { 7604, "Straight Stairway Tool", false }, { 7060, "Curved Stairway Tool", false },
    { 7605, "Curved Stairway Tool", false }, { 7061, "Straight Railing Tool", false },
    { 7602, "Straight Railing Tool", false }, { 7062, "Curved Railing Tool", false },
    { 7603, "Curved Railing Tool", false }, { 7063, "Floor Tool", false },
    { 7064, "Floor Cutout Tool", false },
    { 7100, "110v Receptacle Tool", false }, { 7101, "110v Receptacle Tool", false },
    { 7102, "110v Floor/Ceiling Receptacle Tool", false }, { 7103, "220v Receptacle Tool", false },
    { 7104, "220v Floor/Ceiling Receptacle Tool", false }, { 7105, "Switch Tool", false },
    { 7106, "3/4/5-Way Switch Tool", false }, { 7107, "Dimmer/Weather Proof Switch Tool", false },
    { 7108, "Switch Connector Tool", false }, { 7109, "Fixture Light Tool", false },
    { 7110, "Recessed Light Tool", false }, { 7111, "Heat/Vent Light Tool", false },
    { 7112, "Flood Light Tool", false }, { 7113, "Cable Outlet Tool", false },
    { 7114, "Phone Outlet Tool", false }, { 7115, "Smoke Detector Tool", false },
    { 7116, "Thermostat Tool", false }, { 7117, "Ceiling Fan Tool", false },
    { 7200, "Toilet Tool", false }, { 7201, "Single Sink Tool", false },
    { 7202, "Double Sink Tool", false }, { 7203, "Triple Sink Tool", false },
    { 7204, "Oval Sink Tool", false }, { 7205, "Bath Tub Tool", false },
    { 7206, "Spa Tub Tool", false }, { 7207, "Shower Tool", false },
    { 7208, "Water Heater Tool", false }, { 7209, "Hose Bib Tool", false },
    { 7210, "Gas Bib Tool", false }, { 7211, "Floor Drain Tool", false },
    { 7300, "Gable Roof Tool", false }, { 7301, "Hip Roof Tool", false },
    { 7302, "Hip/Gable Roof Tool", false }, { 7303, "Gable Roof Connector Tool", false },
    { 7304, "Hip Roof Connector Tool", false }, { 7305, "Cross Roof Connector Tool", false },
    { 7306, "Freehand Roof Tool", false }, { 7307, "Four-Point Freehand Roof Tool", false },
    { 7308, "Three-Point Freehand Roof Tool", false }, { 7309, "Shed Roof Tool", false },
    { 7400, "Air Duct Tool", false }, { 7401, "Floor Register Tool", false },
    { 7402, "Ceiling Register Tool", false }, { 7403, "Air Return Tool", false },
    { 7404, "Furnace Tool", false }, { 7405, "Air Conditioner Tool", false },
    { 7406, "Heat Pump Tool", false }, { 7407, "Baseboard Heater Tool", false },
    { 7500, "Property Line Tool", false }, { 7501, "Ground Fill Region Tool", false },
    { 7502, "Pathway/Driveway Tool", false }, { 7503, "Fill Tool", false },
    { 7504, "Edging Tool", false }, { 7505, "Fence Tool", false }, { 7506, "Gate Tool", false },
    { 7507, "Retaining Wall Tool", false }, { 7508, "Sprinkler Head Tool", false },
    { 7509, "Slope Lot Tool", false }, { 7510, "Slope Lot Section Tool", false },
    { 7511, "Curved Topography Tool", false }, { 7512, "Straight-Edge Topography Tool", false },
    { 7513, "Excavate Topography Tool", false },
    { 7600, "Deck with Railing Tool", false }, { 7601, "Deck without Railing Tool", false },
    { 7700, "Rectangle CAD Tool", true }, { 7701, "Circle/Oval CAD Tool", true },
    { 7702, "Line CAD Tool", true }, { 7703, "Polygon CAD Tool", true },
    { 7704, "Arc CAD Tool", true }, { 7705, "Circular Arc CAD Tool", true },
    { 7706, "Multigon CAD Tool", true }, { 7707, "Curve CAD Tool", true },
    { 7800, "Multi-Line Text Tool", true }, { 7801, "Rotated Text Tool", true },
    { 7802, "Leader Dimension Tool", true }, { 7803, "Dimension Wall Tool", false },
    { 7804, "Offset Dimension Tool", false }, { 7805, "Length Dimension Tool", false },
    { 7806, "Dimension Tool", true }, { 7807, "Diameter Dimension Tool", false },
};

}  // namespace

// A null result means that the gesture stores no undo step. That differs from the " " returned for
// a number found nowhere, which does store one. The hit argument matters only to Select, Rotate
// and Resize, which have nothing to undo when the press met no object.
const char* ToolUndoLabel(int16_t tool, bool hit)
{
    switch (tool) {
    case kToolSelectObjects: return hit ? TranslateText("Move/Resize") : nullptr;
    case kToolResizeSegment: return TranslateText("Resize Segment");
    case kToolRotate: return hit ? TranslateText("Rotate") : nullptr;
    case kToolResize: return hit ? TranslateText("Resize") : nullptr;
    case 203: case 209: case 8000: case 8001: case 8002: return nullptr;
    default: break;
    }
    // For example, 7702 is found and its label translated, 7057 returns "Door Tool" untranslated,
    // and 7999 runs through the table and falls out to the blank label.
    for (const ToolLabel& entry : kToolLabels)
        if (entry.tool == tool) return entry.translated ? TranslateText(entry.label) : entry.label;
    return " ";
}

// The point x, y is where the button went down. It is passed unchanged to the drag and release
// phases as the fixed anchor, beside the current and the previous cursor position.
void RunToolGesture(HDC dc, HWND window, int x, int y)
{
    // The settings pointer is taken once, so the cross-hair value saved below is written back to
    // the same settings object it was read from.
    DesignDocument* design = gCurrentDesign;
    if (!dc || !window || !design || !design->settings) return;
    DesignSettings* settings = design->settings;

    // Resize Segment receives just the press point and runs its whole gesture in its own handler,
    // without the cursor and cross-hair handling of this branch. Both branches meet again at the
    // undo step.
    if (gCurrentTool != kToolResizeSegment) {
        // Must be read before the setting is cleared for the gesture, because the restore at the
        // end relies on it.
        const uint8_t savedCrosshair = settings->CrosshairCursor;
        const int16_t tool = gCurrentTool;
        // The record's object counts only while its hit flag is set; otherwise it is treated as no
        // object, and its kind is not read.
        const DesignObject* hitObject = gHitRecord.hit ? gHitRecord.object : nullptr;
        if (ClearsCrosshair(tool)
            || ((tool == kToolSelectObjects || tool == kToolResize) && hitObject
                && IsAttachmentKind(hitObject->kind)))
            settings->CrosshairCursor = 0;
        // Remembered for the end of the gesture, where it picks the matching way back: a cursor
        // hidden here is shown again, and a cursor left visible has its handle put back in case
        // the drag changed it.
        const bool crosshair = settings->CrosshairCursor != 0;
        HCURSOR cursor = nullptr;
        if (crosshair) SetCursorShown(0);
        else cursor = GetCursor();

        gToolInput.snapSuppress = 0;
        BeginToolDrag(x, y);
        // Both points start at the press, so the first pass of the loop hands the press point to
        // the drag as its previous position.
        POINT current = { x, y };
        POINT previous = current;
        // Polls without waiting for or dispatching messages: whatever
        // arrives meanwhile stays queued for the message loop.
        while (MouseButtonsDown() & 0xFF) {
            // The old position is saved before the new one is read. With a press at (10,10) and
            // polls at (14,10) and (20,12), the second pass gets current (20,12), previous (14,10)
            // and anchor (10,10).
            previous = current;
            gToolInput.previousModifierFlags = gToolInput.modifierFlags;
            CursorInWindowUnits(window, &current);
            ContinueToolDrag(current.x, current.y, previous.x, previous.y, x, y);
        }
        // The cursor is read once more after the buttons are up, so the release uses the final
        // position. This also runs when the loop made no pass at all, which keeps each
        // BeginToolDrag paired with an EndToolDrag.
        previous = current;
        CursorInWindowUnits(window, &current);
        EndToolDrag(current.x, current.y, previous.x, previous.y, x, y);
        // Cleared only after EndToolDrag, so the release phase still finds both flags as the drag
        // left them.
        gToolInput.dragStarted = 0;
        gToolInput.rubberBandDrawn = 0;

        if (crosshair) SetCursorShown(1);
        else SetCursor(cursor);
        // Put back before the undo step is pushed below, so the value cleared for the gesture is
        // no longer in the settings by then.
        settings->CrosshairCursor = savedCrosshair;
    } else {
        ResizeSegmentToolHandler(x, y);
    }

    // The tool may have switched itself during the gesture.
    if (const char* label = ToolUndoLabel(gCurrentTool, gHitRecord.hit != 0)) PushUndoStep(label);
}

// The per-kind tool popup is not shown in this program.
void ShowObjectToolPopup(HitRecord*)
{
}
