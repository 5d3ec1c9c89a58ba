// The tool dispatcher: every phase of a plan gesture goes to the handler
// of the current tool, found in a table of tool ranges; some tools store a
// value first (a roof style, a layout box kind, a stair or railing
// variant), and the Select, Rotate and Resize tools have another handler
// for a press on empty space. Rows added at run time are looked up first.
#include "input/input.h"

#include "app/app.h"
#include "elements/elements.h"
#include "files/files.h"
#include "layout/layout.h"
#include "model/model.h"

namespace {

constexpr ToolHandler Long(LongToolHandler f)
{
    return { f, nullptr, nullptr, nullptr, nullptr, nullptr };
}
constexpr ToolHandler Short(ShortToolHandler f)
{
    return { nullptr, f, nullptr, nullptr, nullptr, nullptr };
}
constexpr ToolHandler ShortWithTool(ShortToolHandlerWithTool f)
{
    return { nullptr, nullptr, f, nullptr, nullptr, nullptr };
}
constexpr ToolHandler LongWithTool(LongToolHandlerWithTool f)
{
    return { nullptr, nullptr, nullptr, f, nullptr, nullptr };
}
constexpr ToolHandler Resize(ResizeToolHandlerForm f)
{
    return { nullptr, nullptr, nullptr, nullptr, f, nullptr };
}
constexpr ToolHandler Camera(CameraToolHandlerForm f)
{
    return { nullptr, nullptr, nullptr, nullptr, nullptr, f };
}
constexpr ToolHandler kSame = {};

constexpr ToolDispatchEntry Row(int16_t first, int16_t last, ToolHandler handler,
                                ToolHandler withoutHit = kSame)
{
    return { first, last, ToolPreset::None, 0, handler, withoutHit };
}
constexpr ToolDispatchEntry Preset(int16_t first, int16_t last, ToolPreset preset, int16_t value,
                                   ToolHandler handler)
{
    return { first, last, preset, value, handler, kSame };
}

// The oval tool answers its oval to the fill tool; the gesture drops it.
void CircleToolGesture(int windowX, int windowY, float x, float y, float z, int16_t phase)
{
    CircleToolHandler(windowX, windowY, x, y, z, phase);
}

const ToolPreset kStair = ToolPreset::StairVariant;
const ToolPreset kRailing = ToolPreset::RailingVariant;
const ToolPreset kStyle = ToolPreset::ToolStyle;

const ToolDispatchEntry kToolTable[] = {
    Row(200, 200, Short(SelectToolHandler), Long(SelectOnSheet)),
    Row(216, 216, Short(SelectToolHandler), Long(SelectOnSheet)),
    Row(202, 202, Short(RotateToolHandler), Long(MarqueeSelect)),
    Row(215, 215, Resize(ResizeToolHandler), Long(MarqueeSelect)),
    Row(209, 209, Camera(CameraToolHandler)),
    Row(7000, 7000, Long(FoundationPerimeterToolHandler)),
    Row(7001, 7001, Long(StiffenerBeamToolHandler)),
    Row(7002, 7002, Long(FoundationPierToolHandler)),
    Row(7003, 7003, Long(PostTensionStrandToolHandler)),
    Row(7004, 7004, Long(FoundationSlopeToolHandler)),
    Row(7050, 7053, Long(WallToolHandler)),
    Row(7507, 7507, Long(WallToolHandler)),
    Row(7054, 7054, Long(CurvedWallToolHandler)),
    // Wall-mounted components and the wall dimension.
    Row(7055, 7055, ShortWithTool(WallComponentToolHandler)),
    Row(7100, 7101, ShortWithTool(WallComponentToolHandler)),
    Row(7103, 7103, ShortWithTool(WallComponentToolHandler)),
    Row(7105, 7107, ShortWithTool(WallComponentToolHandler)),
    Row(7112, 7116, ShortWithTool(WallComponentToolHandler)),
    Row(7200, 7207, ShortWithTool(WallComponentToolHandler)),
    Row(7209, 7210, ShortWithTool(WallComponentToolHandler)),
    Row(7407, 7407, ShortWithTool(WallComponentToolHandler)),
    Row(7803, 7803, ShortWithTool(WallComponentToolHandler)),
    // Components placed anywhere.
    Row(7102, 7102, ShortWithTool(FreeComponentToolHandler)),
    Row(7104, 7104, ShortWithTool(FreeComponentToolHandler)),
    Row(7109, 7111, ShortWithTool(FreeComponentToolHandler)),
    Row(7117, 7117, ShortWithTool(FreeComponentToolHandler)),
    Row(7208, 7208, ShortWithTool(FreeComponentToolHandler)),
    Row(7211, 7211, ShortWithTool(FreeComponentToolHandler)),
    Row(7401, 7406, ShortWithTool(FreeComponentToolHandler)),
    Row(7056, 7057, Short(DoorToolHandler)),
    Row(7058, 7058, Short(WindowToolHandler)),
    Preset(7059, 7059, kStair, 1, Long(StraightStairwayToolHandler)),
    Preset(7604, 7604, kStair, 1, Long(StraightStairwayToolHandler)),
    Preset(7060, 7060, kStair, 2, Long(CurvedStairwayToolHandler)),
    Preset(7605, 7605, kStair, 2, Long(CurvedStairwayToolHandler)),
    Preset(7061, 7061, kRailing, 1, Long(StraightRailingToolHandler)),
    Preset(7602, 7602, kRailing, 1, Long(StraightRailingToolHandler)),
    Preset(7062, 7062, kRailing, 2, Long(CurvedRailingToolHandler)),
    Preset(7603, 7603, kRailing, 2, Long(CurvedRailingToolHandler)),
    Row(7063, 7064, Long(FloorToolHandler)),
    Row(7108, 7108, Long(SwitchConnectorToolHandler)),
    // Roof styles: 1 hip, 2 gable, 3 hip/gable, 4 to 6 connectors, 7 shed.
    Preset(7300, 7300, kStyle, 2, Long(RoofOnWallToolHandler)),
    Preset(7301, 7301, kStyle, 1, Long(RoofOnWallToolHandler)),
    Preset(7302, 7302, kStyle, 3, Long(RoofOnWallToolHandler)),
    Preset(7303, 7303, kStyle, 4, Long(RoofOnWallToolHandler)),
    Preset(7304, 7304, kStyle, 5, Long(RoofOnWallToolHandler)),
    Preset(7305, 7305, kStyle, 6, Long(RoofOnWallToolHandler)),
    Preset(7309, 7309, kStyle, 7, Long(RoofOnWallToolHandler)),
    Row(7306, 7306, Long(FreehandRoofToolHandler)),
    Row(7307, 7307, Long(FourPointRoofToolHandler)),
    Row(7308, 7308, Long(ThreePointRoofToolHandler)),
    Row(7400, 7400, Long(AirDuctToolHandler)),
    Row(7500, 7500, Long(PropertyLineToolHandler)),
    Row(7501, 7501, Long(GroundFillToolHandler)),
    Row(7502, 7502, Long(PathwayToolHandler)),
    Row(7503, 7503, Long(FillToolHandler)),
    Row(7504, 7504, Long(EdgingToolHandler)),
    Row(7505, 7505, Long(FenceToolHandler)),
    Row(7506, 7506, Short(GateToolHandler)),
    Row(7508, 7508, Long(SprinklerHeadToolHandler)),
    Row(7509, 7509, Long(SlopeLotToolHandler)),
    Row(7510, 7510, Long(SlopeLotSectionToolHandler)),
    Row(7511, 7512, Long(TopographyLineToolHandler)),
    Row(7513, 7513, Long(ExcavateToolHandler)),
    Row(7600, 7601, Long(DeckToolHandler)),
    Row(7700, 7700, Long(RectangleToolHandler)),
    Row(7701, 7701, Long(CircleToolGesture)),
    Row(7702, 7702, Long(LineToolHandler)),
    Row(7703, 7703, Long(PolygonCurveToolHandler)),
    Row(7707, 7707, Long(PolygonCurveToolHandler)),
    Row(7704, 7705, LongWithTool(ArcToolHandler)),
    Row(7706, 7706, Long(MultigonToolHandler)),
    Row(7800, 7801, Short(TextToolHandler)),
    Row(7802, 7802, Short(LeaderDimensionToolHandler)),
    Row(7804, 7805, Short(OffsetDimensionToolHandler)),
    Row(7806, 7806, Long(DimensionToolHandler)),
    Row(7807, 7807, Short(DiameterDimensionToolHandler)),
    Row(7809, 7809, Short(UnlabelledDimensionToolHandler)),
    Preset(8000, 8000, kStyle, kLayoutBoxPlanView, Long(DragNewLayoutBox)),
    Preset(8001, 8001, kStyle, kLayoutBoxBitmap, Long(DragNewLayoutBox)),
    Preset(8002, 8002, kStyle, kLayoutBoxSpaceview, Long(DragNewLayoutBox)),
};

// Rows added at run time, the latest first.
const int kAddedRowCapacity = 16;
ToolDispatchEntry gAddedRows[kAddedRowCapacity];
int gAddedRowCount = 0;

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
    return nullptr;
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
