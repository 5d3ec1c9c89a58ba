// A recording tool handler for the plan gestures: while a ToolRecorder
// lives, the dispatcher's row for its ToolId (a spare id, or a tool whose
// handler the test replaces) calls it, and it keeps every call with its
// phase, window and design point, the modifier word and the pen state of
// the plan's device context. With `draw` it inverts a small cross at the
// window point and a line from the press to it, as a tool's feedback would.
//
// The calls are kept behind a lock: an InputScript's conditions read them
// from the script's thread.
#ifndef SHEET_TESTS_SUPPORT_TOOL_RECORDER_H
#define SHEET_TESTS_SUPPORT_TOOL_RECORDER_H

#include <windows.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace testing_support {

struct RecordedToolCall {
    int16_t phase = 0;
    int16_t tool = 0;           // gCurrentTool at the call
    POINT window = { 0, 0 };
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int16_t modifiers = 0;      // gToolInput.modifierFlags
    int rop = 0;                // raster operation of the plan's context
    COLORREF penColor = 0;      // and its pen
    int penWidth = -1;
    float feedbackEdge0 = 0.0f; // gFeedbackEdge[0]
    float constraintAngle = 0.0f;
};

class ToolRecorder {
public:
    enum class Form { Long, Camera };
    // `cameraAnswer` is what a Camera-form handler answers.
    explicit ToolRecorder(int16_t tool, bool draw = false, Form form = Form::Long,
                          int cameraAnswer = 0);
    ~ToolRecorder();
    ToolRecorder(const ToolRecorder&) = delete;
    ToolRecorder& operator=(const ToolRecorder&) = delete;

    std::vector<RecordedToolCall> Calls() const;
    size_t Count() const;
    void Clear();
    // A call of the phase at the window point (logical units).
    bool Saw(int16_t phase, POINT window) const;

private:
    static void Record(int windowX, int windowY, float x, float y, float z, int16_t phase);
    static int RecordCamera(int windowX, int windowY, float x, float y, float z, int16_t phase);

    int16_t tool_;
    bool draw_;
    int cameraAnswer_;
    mutable std::mutex mutex_;
    std::vector<RecordedToolCall> calls_;
};

}  // namespace testing_support

#endif
