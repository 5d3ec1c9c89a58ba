// The binary DXF import: a flat little-endian list of entities that an
// outside DXF extraction step wrote, each made a CAD shape or a text object
// on the working floor; circles and arcs are rebuilt as polygons.
#include "files/files.h"

#include "ui/ui.h"
#include "input/input.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "plan/plan.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const int32_t kTagEntity = 1000;
const int32_t kTagEnd = 10000;

const int32_t kEntityLine = 100;
const int32_t kEntityPolyline = 200;
const int32_t kEntityCircle = 300;
const int32_t kEntityArc = 400;
const int32_t kEntityText = 500;
const int32_t kEntityDeleted = 700;
const int32_t kEntityText2 = 800;

const int32_t kSubkindLine = 6;
const int32_t kSubkindCircle = 2;
const int32_t kSubkindArc = 5;
const int32_t kSubkindPolyline = 3;
const int32_t kSubkindDeleted = 301;

const int32_t kAlignRight = 1;
const int32_t kAlignCentre = 2;


const char kUnusableArcs[] =
    "Some arcs in this file have unusable angles. Arcs sweeping more than a full turn were "
    "drawn as one turn; arcs whose angles are not numbers were left out.";

// Arcs of the file being imported whose angles were cut to one turn or that
// were left out, told once the file is read.
int gAlteredArcs = 0;

int32_t GetLongLE()
{
    int32_t v = 0;
    ReadLongLE(&v);
    return v;
}

float GetFloatLE()
{
    float v = 0.0f;
    ReadFloatLE(&v);
    return v;
}

bool IsTextEntity(int32_t type)
{
    return type == kEntityText || type == kEntityText2;
}

void SetColour(uint16_t* colour, int32_t packed)
{
    colour[0] = (uint16_t)((packed & 0xFF) * 257);
    colour[1] = (uint16_t)(((packed >> 8) & 0xFF) * 257);
    colour[2] = (uint16_t)(((packed >> 16) & 0xFF) * 257);
}

int16_t LineStyleOf(int32_t lineType)
{
    static const int16_t kStyles[] = { 9, 13, 14, 8, 10, 12, 7 };
    return lineType >= 1 && lineType <= 7 ? kStyles[lineType - 1] : 6;
}

void ReadDxfBinaryAttributes(DesignObject* object, int32_t* type)
{
    const DesignSettings* settings = gCurrentDesign->settings;
    *type = GetLongLE();
    GetLongLE();
    int32_t fill = GetLongLE();
    int32_t pen = GetLongLE();
    int32_t closed = GetLongLE();
    float lineWidth = GetFloatLE();
    int32_t lineType = GetLongLE();
    int32_t pattern = GetLongLE();

    object->kind = kKindCadShape;
    object->closed = 0;
    switch (*type) {
    case kEntityLine: object->subkind = kSubkindLine; break;
    case kEntityCircle: object->subkind = kSubkindCircle; object->closed = 1; break;
    case kEntityArc: object->subkind = kSubkindArc; break;
    case kEntityText:
    case kEntityText2: object->kind = kKindText145; object->closed = 1; break;
    case kEntityDeleted: object->subkind = kSubkindDeleted; break;
    default: object->subkind = kSubkindPolyline; break;
    }
    object->planMask = settings->workingPlans;
    object->alignment |= 0x01;
    SetColour(object->fillColor, fill);
    SetColour(object->penColor, pen);
    object->closed = closed != 0;
    object->lineWidth = lineWidth < 1.0f ? -1.0f : lineWidth;
    object->lineStyle = LineStyleOf(lineType);
    object->fillPattern = (int16_t)(pattern & 0xFFFF);
    if (object->fillPattern == 1) object->fillPattern = 2;
}

// The points of the entity; a count that the bytes left cannot hold is
// refused before anything is read. False when the data ends early.
bool ReadDxfBinaryPoints(DesignObject* object, int32_t type)
{
    int32_t n = GetLongLE();
    if (StreamReadFailed()) return false;
    if (n < 0 || (int64_t)n * 12 > StreamBytesLeft()) {
        AbandonStream();
        return false;
    }
    float first[3] = {};
    for (int32_t i = 0; i < n; i++) {
        float x = GetFloatLE(), y = GetFloatLE(), z = GetFloatLE();
        if (StreamReadFailed()) return false;
        // The file's y is the plan's depth upside down, its z the height.
        const float point[3] = { x, z, -y };
        if (type == kEntityPolyline) {
            if (i == 0) memcpy(first, point, sizeof first);
            if (i > 0 && i == n - 1 && memcmp(first, point, sizeof first) == 0) {
                object->closed = 1;
                continue;
            }
        }
        ObjectSegment* s = NewObjectSegment(1, 0, 0, 0, 0, 0, point[0], point[1], point[2], 0, 0,
                                            0, 0, 0, 0, object);
        if (s) AppendSegment(s, object);
    }
    return true;
}

void FreeObject(DesignObject* object)
{
    UnlinkObject(object);
    FreeDesignObject(object);
}

// The text part: its height, rotation, text and alignment; the object gets
// the text's box from its first point and the edit window the plan's text
// alignment keeps. False when the data ends early or the text does not fit.
bool ReadDxfBinaryText(DesignObject* object)
{
    float height = GetFloatLE();
    float rotation = GetFloatLE();
    int32_t length = GetLongLE();
    if (StreamReadFailed()) return false;
    if (length > 0 && (int64_t)length > StreamBytesLeft()) {
        AbandonStream();
        return false;
    }
    std::string text = " ";
    if (length > 0) {
        text.assign((size_t)length, '\0');
        if (ReadStreamBytes(&text[0], length) != length) return false;
        text.resize(strnlen(text.c_str(), text.size()));
    }
    int32_t alignment = GetLongLE();
    GetLongLE();
    if (StreamReadFailed()) return false;
    object->rotation = rotation;
    if (rotation != 0.0f) object->kind = kKindText;
    object->alignment = alignment;

    ObjectSegment* anchor = object->firstSegment;
    if (!anchor) return true;
    anchor->point[2] += height;
    const float w = (float)MeasureTextWidth(text.c_str());
    float left = anchor->point[0], right = left + 4.0f * w;
    const float bottom = anchor->point[2], top = bottom - 100.0f;
    if (alignment == kAlignRight) {
        left -= 4.0f * w;
        right -= 4.0f * w;
    } else if (alignment == kAlignCentre) {
        left -= 2.0f * w;
        right -= 2.0f * w;
    }
    const float corners[3][2] = { { right, bottom }, { right, top }, { left, top } };
    for (const auto& corner : corners) {
        ObjectSegment* s = NewObjectSegment(1, 0, 0, 0, 0, 0, corner[0], anchor->point[1],
                                            corner[1], 0, 0, 0, 0, 0, 0, object);
        if (s) InsertSegment(s, object, nullptr);
    }
    UpdateObjectBounds(object);
    object->fillPattern = 1;

    HWND edit = CreateTextEdit(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
                                   | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                               (int)(left + 0.5f) + 3, (int)(top + 0.5f) + 3,
                               (int)(right - left + 0.5f) - 6, (int)(bottom - top + 0.5f) - 6,
                               gPlanWindow);
    if (edit) {
        EmptyChangeHook();
        SetWindowTextA(edit, text.c_str());
    }
    int code = alignment == kAlignRight ? 40 : alignment == kAlignCentre ? 42 : 41;
    HWND kept = edit ? AlwaysZero(edit, code, object) : nullptr;
    if (kept) {
        LOGFONTA font = gTextFontDefault;
        font.lfHeight = -(LONG)(height + 0.5f);
        HFONT handle = CreateFontIndirectA(&font);
        if (handle) SendMessageA(kept, WM_SETFONT, (WPARAM)handle, 0);
        EnableWindow(kept, FALSE);
        BringWindowToTop(kept);
    }
    object->kindData = kept;
    return true;
}

// An arc's angles as the sampler can draw them: the start within one turn
// and the sweep at most one turn either way, worked out in double precision
// so that the widest floats still make a sweep. False for an angle that is
// no finite number.
bool NormaliseArcAngles(float start, float end, float* normalStart, float* normalSweep)
{
    if (!std::isfinite(start) || !std::isfinite(end)) return false;
    double sweep = (double)end - (double)start;
    if (fabs(sweep) > 360.0) {
        gAlteredArcs++;
        sweep = fmod(sweep, 360.0);
        if (sweep == 0.0) sweep = end > start ? 360.0 : -360.0;
    }
    *normalStart = (float)fmod((double)start, 360.0);
    *normalSweep = (float)sweep;
    return true;
}

// A circle or arc rebuilt as a polygon or polyline on the working floor in
// place of the object read; the object read stays when the new one cannot
// be made. An arc whose angles are no numbers is left out (null).
DesignObject* ConvertDxfBinaryShape(DesignObject* object, bool circle)
{
    DesignDocument* design = gCurrentDesign;
    ObjectSegment* a = object->firstSegment;
    ObjectSegment* b = a ? a->next : nullptr;
    ObjectSegment* c = b ? b->next : nullptr;
    if (!a || !b || (!circle && !c) || !gPlanWindow) return object;
    ShapeRect shape;
    shape.left = a->point[0] < b->point[0] ? a->point[0] : b->point[0];
    shape.right = a->point[0] < b->point[0] ? b->point[0] : a->point[0];
    shape.top = a->point[2] < b->point[2] ? a->point[2] : b->point[2];
    shape.bottom = a->point[2] < b->point[2] ? b->point[2] : a->point[2];
    // An arc's third point carries its angles: the start in x, the end in
    // its stored depth negated back.
    float start = 0.0f, sweep = 360.0f;
    if (!circle && !NormaliseArcAngles(c->point[0], -c->point[2], &start, &sweep)) {
        gAlteredArcs++;
        FreeObject(object);
        return nullptr;
    }
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return object;
    int32_t count = 0;
    ShapeToPolygonPoints(dc, &shape, start, sweep, 2, 0.0f, nullptr, nullptr, nullptr, 0, &count,
                         circle ? 1 : 0, 90.0f);
    DesignObject* made = nullptr;
    // The new points are made before the object read gives way to them.
    float* points = count > 0 ? (float*)calloc((size_t)count * 9, sizeof(float)) : nullptr;
    if (points) {
        float* in = points + 3 * count;
        float* out = in + 3 * count;
        ShapeToPolygonPoints(dc, &shape, start, sweep, 2, 0.0f, points, in, out, 0, &count,
                             circle ? 1 : 0, 90.0f);
        made = circle ? CreateClosedPolygon(points, nullptr, in, out, nullptr, nullptr, count,
                                            design->workingFloor, 0)
                      : CreateOpenPolyline(points, nullptr, in, out, nullptr, nullptr, count,
                                           design->workingFloor, 0);
        free(points);
    }
    ReleaseDC(gPlanWindow, dc);
    if (!made) return object;
    FreeObject(object);
    made->kind = kKindCadShape;
    made->subkind = circle ? kSubkindCircle : kSubkindArc;
    made->planMask = design->settings->workingPlans;
    made->lineWidth = -1.0f;
    made->fillPattern = 0;
    made->alignment |= 0x01;
    return made;
}

// One entity onto the floor; null for an entity that leaves no object or
// when the data ended inside it (what was read of it is freed).
DesignObject* ReadDxfBinaryObject(FloorLayer* floor, bool addToFloor)
{
    DesignObject* object = CreateDesignObject(kKindCadShape, 0, 1, nullptr, nullptr, 1.0f, 6, 0,
                                              nullptr, nullptr, nullptr, nullptr, floor, nullptr);
    if (!object) return nullptr;
    int32_t type = 0;
    ReadDxfBinaryAttributes(object, &type);
    if (StreamReadFailed() || !ReadDxfBinaryPoints(object, type)) {
        FreeDesignObject(object);
        return nullptr;
    }
    if (addToFloor) AddObjectToLayer(object, floor);
    UpdateObjectBounds(object);
    if (IsTextEntity(type) && !ReadDxfBinaryText(object)) {
        FreeObject(object);
        return nullptr;
    }
    if (object->subkind == kSubkindDeleted && object->kind == kKindCadShape) {
        FreeObject(object);
        return nullptr;
    }
    if (object->kind == kKindCadShape && object->subkind == kSubkindCircle)
        object = ConvertDxfBinaryShape(object, true);
    else if (object->kind == kKindCadShape && object->subkind == kSubkindArc)
        object = ConvertDxfBinaryShape(object, false);
    if (object) SetObjectSelected(object, 1, 0);
    return object;
}

void ReadDxfBinaryRecords(int32_t total)
{
    DesignSettings* settings = gCurrentDesign->settings;
    // Text boxes are measured and placed unzoomed.
    const float zoom = settings->viewZoom;
    settings->viewZoom = 1.0f;
    const int32_t length = StreamFileLength(gDesignStream.fileHandle);
    int32_t done = 0;
    int32_t tag = GetLongLE();
    while (tag != kTagEnd && !StreamReadFailed()
           && StreamFilePosition(gDesignStream.fileHandle) < length) {
        if (tag == kTagEntity) {
            gStatusBarHooks.drawProgressBar(++done, total);
            ReadDxfBinaryObject(gCurrentDesign->workingFloor, true);
            GetLongLE();
        }
        tag = GetLongLE();
    }
    settings->viewZoom = zoom;
}

}  // namespace

int MeasureTextWidth(const char* text)
{
    if (!text || !gPlanWindow) return 2;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return 2;
    SIZE size = {};
    GetTextExtentPoint32A(dc, text, (int)strlen(text), &size);
    ReleaseDC(gPlanWindow, dc);
    return size.cx + 2;
}

uint8_t ImportDxfBinaryFile(const char* path)
{
    DesignDocument* design = gCurrentDesign;
    if (!design || !design->settings || !design->workingFloor || !gPlanWindow || !path) return 0;
    ApplySelectionAllLayers(design->firstLayer, 2, 0);
    if (!OpenStreamForReading(path)) return 0;
    gStatusBarHooks.resetStatusBar();
    gAlteredArcs = 0;
    // The header: the number of entities, then the version in three parts.
    int32_t total = GetLongLE();
    for (int i = 0; i < 3; i++) GetLongLE();
    if (!StreamReadFailed()) ReadDxfBinaryRecords(total);
    CloseStream();
    gStatusBarHooks.resetStatusBar();
    ApplySelectionAllLayers(design->firstLayer, 2, 0);
    InvalidatePlanView();
    if (gAlteredArcs > 0) {
        std::string text = TranslateText(kUnusableArcs);
        text += "\n\n";
        text += path;
        ShowMessageBox(text.c_str(), gCaption, MB_OK | MB_TASKMODAL | MB_ICONWARNING);
    }
    return 1;
}
