/*
 * Routes plan gesture calls from the dispatcher to the recorder that is alive at the moment. A
 * dispatcher row holds a plain function with no object argument, so the static handlers find their
 * recorder through one file-level pointer, which the constructor sets and the destructor clears.
 * Building a second recorder while the first still lives sends the calls of both rows to the newer
 * one.
 */
#include "support/tool_recorder.h"

#include "app/app.h"
#include "input/input.h"

namespace testing_support {

namespace {

ToolRecorder* gActiveRecorder = nullptr;

}  // namespace

ToolRecorder::ToolRecorder(int16_t tool, bool draw, Form form, int cameraAnswer)
    : tool_(tool), draw_(draw), cameraAnswer_(cameraAnswer)
{
    gActiveRecorder = this;
    ToolDispatchEntry row = {};
    row.firstTool = row.lastTool = tool;
    if (form == Form::Camera) row.handler.camera = RecordCamera;
    else row.handler.longForm = Record;
    AddToolDispatchEntry(row);
}

ToolRecorder::~ToolRecorder()
{
    RemoveToolDispatchEntry(tool_);
    // A newer recorder may have taken the pointer over; it then stays with that one.
    if (gActiveRecorder == this) gActiveRecorder = nullptr;
}

std::vector<RecordedToolCall> ToolRecorder::Calls() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

size_t ToolRecorder::Count() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_.size();
}

void ToolRecorder::Clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

bool ToolRecorder::Saw(int16_t phase, POINT window) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const RecordedToolCall& call : calls_)
        if (call.phase == phase && call.window.x == window.x && call.window.y == window.y)
            return true;
    return false;
}

void ToolRecorder::Record(int windowX, int windowY, float x, float y, float z, int16_t phase)
{
    ToolRecorder* self = gActiveRecorder;
    if (!self) return;
    RecordedToolCall call;
    call.phase = phase;
    call.tool = gCurrentTool;
    call.window = { windowX, windowY };
    call.x = x;
    call.y = y;
    call.z = z;
    call.modifiers = gToolInput.modifierFlags;
    call.feedbackEdge0 = gFeedbackEdge[0];
    call.constraintAngle = gConstraintAngle;
    // Without a plan window or a context for it the call is still kept, with penWidth at its
    // default of -1.
    if (HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr) {
        call.rop = GetROP2(dc);
        LOGPEN pen = {};
        if (GetObjectA(GetCurrentObject(dc, OBJ_PEN), sizeof pen, &pen)) {
            call.penColor = pen.lopnColor;
            call.penWidth = pen.lopnWidth.x;
        }
        // LineTo leaves out its end point, so -6 to +7 covers 13 units with the window point in
        // the middle.
        if (self->draw_) {
            MoveToEx(dc, windowX - 6, windowY, nullptr);
            LineTo(dc, windowX + 7, windowY);
            MoveToEx(dc, windowX, windowY - 6, nullptr);
            LineTo(dc, windowX, windowY + 7);
            MoveToEx(dc, gPressWindowPoint.x, gPressWindowPoint.y, nullptr);
            LineTo(dc, windowX, windowY);
        }
        ReleaseDC(gPlanWindow, dc);
    }
    // The lock is taken just for the append, so a reading thread doesn't wait for the drawing.
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->calls_.push_back(call);
}

int ToolRecorder::RecordCamera(int windowX, int windowY, float x, float y, float z,
                               int16_t phase)
{
    Record(windowX, windowY, x, y, z, phase);
    return gActiveRecorder ? gActiveRecorder->cameraAnswer_ : 0;
}

}  // namespace testing_support
