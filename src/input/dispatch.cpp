// The tool dispatcher: every phase of a plan gesture goes to the handler
// of the current tool, found in the tables of tool ranges (the input
// layer's own, then those the layers above register); some tools store a
// value first (a roof style, a layout box kind, a stair or railing
// variant), and the Select, Rotate and Resize tools have another handler
// for a press on empty space. Rows added at run time are looked up first.
#include "input/input.h"

#include "model/model.h"
#include "ui/ui.h"

namespace {

using namespace tool_rows;

// The oval tool answers its oval to the fill tool; the gesture drops it.
void CircleToolGesture(int windowX, int windowY, float x, float y, float z, int16_t phase)
{
    CircleToolHandler(windowX, windowY, x, y, z, phase);
}

const ToolDispatchEntry kToolTable[] = {
    Row(202, 202, Short(RotateToolHandler), Long(MarqueeSelect)),
    Row(215, 215, Resize(ResizeToolHandler), Long(MarqueeSelect)),
    Row(209, 209, Camera(CameraToolHandler)),
    Row(7700, 7700, Long(RectangleToolHandler)),
    Row(7701, 7701, Long(CircleToolGesture)),
    Row(7702, 7702, Long(LineToolHandler)),
    Row(7703, 7703, Long(PolygonCurveToolHandler)),
    Row(7707, 7707, Long(PolygonCurveToolHandler)),
    Row(7704, 7705, LongWithTool(ArcToolHandler)),
    Row(7706, 7706, Long(MultigonToolHandler)),
    Row(7802, 7802, Short(LeaderDimensionToolHandler)),
    Row(7804, 7805, Short(OffsetDimensionToolHandler)),
    Row(7806, 7806, Long(DimensionToolHandler)),
    Row(7807, 7807, Short(DiameterDimensionToolHandler)),
    Row(7809, 7809, Short(UnlabelledDimensionToolHandler)),
};

// Rows added at run time, the latest first.
const int kAddedRowCapacity = 16;
ToolDispatchEntry gAddedRows[kAddedRowCapacity];
int gAddedRowCount = 0;

// The tables of the layers above, in the order they were registered.
struct RegisteredTable {
    const ToolDispatchEntry* rows;
    int count;
};
const int kRegisteredTableCapacity = 8;
RegisteredTable gRegisteredTables[kRegisteredTableCapacity];
int gRegisteredTableCount = 0;

bool Serves(const ToolDispatchEntry& row, int16_t tool)
{
    return tool >= row.firstTool && tool <= row.lastTool;
}

bool IsEmpty(const ToolHandler& h)
{
    return !h.longForm && !h.shortForm && !h.shortWithTool && !h.longWithTool && !h.resize
        && !h.camera;
}

const int16_t kToolSelectObjects = 200;
const int16_t kToolResize = 215;
// The gesture undo kind of the Resize tool.
const int16_t kResizeUndoKind = 9;

// The Select tool's press on a corner handle of an object's selection box
// resizes it, unless the object is resized by other means.
bool PressResizesObject()
{
    const HitRecord& hit = gHitRecord;
    DesignObject* object = hit.object;
    if (!hit.cornerHit || !object || IsSegmentEditable(gCurrentTool, object)) return false;
    if (object->kind == kKindGroup && object->subkind == kSubkindCabinetGroup) return false;
    // A group is judged by its first member.
    const DesignObject* judged = object->kind == kKindGroup && object->firstChild
        ? object->firstChild : object;
    switch (judged->kind) {
    case kKindLine:
    case kKindPlant:
    case kKindPier:
    case kKindSprinklerHead:
        return false;
    default:
        return judged->subkind != kSubkind89;
    }
}

// Calls the handler in its form; the camera's answer, else 0.
int Call(const ToolHandler& h, int16_t tool, int windowX, int windowY, float x, float y,
         float z, int16_t phase)
{
    if (h.longForm) h.longForm(windowX, windowY, x, y, z, phase);
    else if (h.shortForm) h.shortForm(x, y, z, phase);
    else if (h.shortWithTool) h.shortWithTool(x, y, z, phase, tool);
    else if (h.longWithTool) h.longWithTool(windowX, windowY, x, y, z, phase, tool);
    else if (h.resize) h.resize(x, y, phase);
    else if (h.camera) return h.camera(windowX, windowY, x, y, z, phase);
    return 0;
}

}  // namespace

const ToolDispatchEntry* FindToolDispatchEntry(int16_t tool)
{
    for (int i = gAddedRowCount - 1; i >= 0; i--)
        if (Serves(gAddedRows[i], tool)) return &gAddedRows[i];
    for (const ToolDispatchEntry& row : kToolTable)
        if (Serves(row, tool)) return &row;
    for (int t = 0; t < gRegisteredTableCount; t++)
        for (int i = 0; i < gRegisteredTables[t].count; i++)
            if (Serves(gRegisteredTables[t].rows[i], tool)) return &gRegisteredTables[t].rows[i];
    return nullptr;
}

void RegisterToolTable(const ToolDispatchEntry* rows, int count)
{
    if (!rows || count <= 0) return;
    for (int t = 0; t < gRegisteredTableCount; t++)
        if (gRegisteredTables[t].rows == rows) return;
    if (gRegisteredTableCount >= kRegisteredTableCapacity) return;
    gRegisteredTables[gRegisteredTableCount++] = { rows, count };
}

bool AddToolDispatchEntry(const ToolDispatchEntry& entry)
{
    if (gAddedRowCount >= kAddedRowCapacity) return false;
    gAddedRows[gAddedRowCount++] = entry;
    return true;
}

void RemoveToolDispatchEntry(int16_t firstTool)
{
    int kept = 0;
    for (int i = 0; i < gAddedRowCount; i++)
        if (gAddedRows[i].firstTool != firstTool) gAddedRows[kept++] = gAddedRows[i];
    gAddedRowCount = kept;
}

void DispatchToolMouse(int windowX, int windowY, float x, float y, float z, int16_t phase)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings) return;
    DesignSettings* settings = design->settings;
    settings->modified = 1;
    if (gCurrentTool == -1) return;

    int16_t tool = gCurrentTool;
    if (tool == kToolSelectObjects && PressResizesObject()) {
        tool = kToolResize;
        design->handleMode = kResizeUndoKind;
    }
    const ToolDispatchEntry* row = FindToolDispatchEntry(tool);
    if (!row) {
        if (phase == 3) {
            EmptyCommandStub();
            EndPlanGesture();
        }
        return;
    }
    switch (row->preset) {
    case ToolPreset::StairVariant: gStairToolVariant = row->presetValue; break;
    case ToolPreset::RailingVariant: gRailingToolVariant = row->presetValue; break;
    case ToolPreset::ToolStyle: settings->roofToolStyle = row->presetValue; break;
    case ToolPreset::None: break;
    }
    const bool hit = gHitRecord.hit != 0;
    const ToolHandler& handler = hit || IsEmpty(row->withoutHit) ? row->handler : row->withoutHit;
    const int completed = Call(handler, tool, windowX, windowY, x, y, z, phase);
    if (phase == 3 && handler.camera && completed) {
        gCurrentTool = gToolAfterCamera;
        if (gPlanWindow)
            SetClassLongPtrA(gPlanWindow, GCLP_HCURSOR, (LONG_PTR)LoadCursorA(nullptr, IDC_ARROW));
    }
}

