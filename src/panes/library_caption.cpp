// The caption picture over the library pane (what the pane lists, or the
// current tool's family over the tool-variant list) and the short flight of
// an item's outline from the pane to where it was dropped.
#include "panes/panes.h"

#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "ui/ui.h"

namespace {

// Two separate pieces of drawing for the library pane. The caption goes from a command number
// through a table of number ranges to a bitmap resource, which is drawn near the frame window's
// right edge; gLibraryCommand supplies the command, and the design's settings can change the
// picture. The flight draws straight on the screen in an inverting mode and keeps no state between
// calls: it takes away its own last outline and returns only when the flight is over, so the
// caller waits for it.
const int kCaptionWidth = 53;
const int kBlankCaption = 6999;
const int kRampCaption = 16000;
const int16_t kCmdColourRamp = 5332;

struct CaptionRange {
    int16_t first, last;
    int16_t picture;
    bool button;       // drawn hot or pressed
    bool blankMetric;  // the blank caption in a metric design
};

// Both ends of a range are included and the first match wins, so a new range must not overlap an
// earlier one. A command in a gap, such as 7055, gets the blank caption.
const CaptionRange kCaptions[] = {
    { 5246, 5246, 6015, true, false },  { 5247, 5247, 6014, true, false },
    { 5371, 5371, 6014, true, false },  { 5248, 5248, 6017, true, false },
    { 5251, 5251, 6016, true, false },  { 5328, 5328, 6019, true, false },
    { 8201, 8201, 6034, true, false },  { 7000, 7000, 6020, false, false },
    { 7001, 7001, 6021, false, false }, { 7002, 7002, 6022, false, false },
    { 7050, 7054, 6000, false, false }, { 7056, 7057, 6001, true, false },
    { 7058, 7058, 6002, true, false },  { 7059, 7060, 6005, false, true },
    { 7604, 7605, 6005, false, true },  { 7061, 7062, 6006, false, true },
    { 7602, 7603, 6006, false, true },  { 7063, 7063, 6004, false, false },
    { 7064, 7064, 6031, false, false }, { 7101, 7102, 6024, false, false },
    { 7104, 7104, 6024, false, false }, { 7106, 7107, 6026, false, false },
    { 7111, 7111, 6025, false, false }, { 7205, 7205, 6030, false, true },
    { 7206, 7206, 6029, false, true },  { 7207, 7207, 6027, false, true },
    { 7300, 7308, 6003, false, false }, { 7400, 7400, 6023, false, false },
    { 7502, 7502, 6007, false, true },  { 7505, 7505, 6010, false, false },
    { 7506, 7506, 6011, false, true },  { 7509, 7510, 6028, false, false },
    { 7511, 7512, 6012, false, false }, { 7600, 7601, 6018, false, false },
    { 7700, 7704, 6033, false, false }, { 7706, 7707, 6033, false, false },
    { 8000, 8002, 6021, false, false },
};

}  // namespace

// Settings may be null: the ramp then shows its first picture and the metric blank does not apply.
// The button result may be null too; when given, it is false for a command that no range holds.
int LibraryCaptionPicture(int16_t command, const DesignSettings* settings, bool* button)
{
    if (button) *button = false;
    if (command == kCmdColourRamp) {
        if (button) *button = true;
        // Ten units of hue make one step, held to 0 to 24: a hue of 125 gives step 12 and picture
        // 16012, while 300 gives 30, held to 24, and picture 16024.
        int32_t step = settings ? settings->rampHue / 10 : 0;
        if (step < 0) step = 0;
        if (step > 24) step = 24;
        return kRampCaption + step;
    }
    for (const CaptionRange& range : kCaptions) {
        if (command < range.first || command > range.last) continue;
        if (button) *button = range.button;
        if (range.blankMetric && settings && settings->unitSystem == 4) return kBlankCaption;
        return range.picture;
    }
    return kBlankCaption;
}

void DrawLibraryCaption(HDC dc, int state)
{
    if (!dc || !gFrameWindow || !gCurrentDesign || !gCurrentDesign->settings) return;
    bool button = false;
    const int picture = LibraryCaptionPicture(gLibraryCommand, gCurrentDesign->settings, &button);
    // A picture that is no button ignores the caller's state, so it is not shifted and its edge is
    // erased below.
    if (!button) state = 0;
    int s = GetSystemMetrics(SM_CXVSCROLL);
    if (s < 1) s = 15;
    // With a scroll bar 17 pixels wide, w is 18 and h is 9, so an unpressed picture starts 9 + 53
    // = 62 pixels left of the client's right edge.
    const int w = s + 1, h = w / 2;
    RECT client;
    GetClientRect(gFrameWindow, &client);
    HINSTANCE module = gResourceInstance ? gResourceInstance : GetModuleHandleA(nullptr);
    // A DIB section: a bitmap of the display's format costs window server
    // requests when it is made and selected, on every caption drawn.
    HBITMAP bitmap = (HBITMAP)LoadImageA(module, MAKEINTRESOURCEA(picture), IMAGE_BITMAP, 0, 0,
                                         LR_LOADMAP3DCOLORS | LR_CREATEDIBSECTION);
    if (bitmap) {
        const int pressed = state == 2 ? 1 : 0;
        BlitBitmapAt(dc, bitmap, client.right + pressed - h - kCaptionWidth,
                     client.top + 28 + pressed);
        DeleteObject(bitmap);
    }
    if (state == 0 && gLibraryCommand != kCmdColourRamp) {
        RECT edge = { client.right - w - 52, client.top + 28, client.right - 1, client.top + 41 };
        EraseButtonEdge(gFrameWindow, dc, &edge);
    }
}

// Both points are centres in screen coordinates. Only the size of endRect counts, not its
// position.
void AnimateDragRectangle(int startX, int startY, int endX, int endY, const RECT* endRect)
{
    if (!endRect) return;
    HDC dc = GetDC(nullptr);
    if (!dc) return;
    const int halfWidth = (endRect->right - endRect->left) / 2;
    const int halfHeight = (endRect->bottom - endRect->top) / 2;
    const int start[4] = { startX - 22, startY - 22, startX + 22, startY + 22 };
    const int end[4] = { endX - halfWidth, endY - halfHeight, endX + halfWidth, endY + halfHeight };
    float step[4];
    // Thirty frames have 29 gaps, so the last frame lands on the end box. A left edge going from
    // 78 to 368 moves 10 pixels a frame.
    for (int i = 0; i < 4; i++) step[i] = (float)(end[i] - start[i]) / 29.0f;

    // With a black pen this mode inverts the pixels under the line, so drawing an outline a second
    // time restores them. Each outline must therefore be drawn exactly twice.
    const int oldMix = SetROP2(dc, R2_NOTXORPEN);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    HGDIOBJ oldPen = pen ? SelectObject(dc, pen) : nullptr;
    auto outline = [dc](const int* r) {
        const POINT points[5] = { { r[0], r[1] }, { r[2] - 1, r[1] }, { r[2] - 1, r[3] - 1 },
                                  { r[0], r[3] - 1 }, { r[0], r[1] } };
        Polyline(dc, points, 5);
    };
    int frame[4] = { start[0], start[1], start[2], start[3] };
    int previous[4] = {};
    for (int k = 0; k <= 29; k++) {
        if (k > 0) outline(previous);
        outline(frame);
        // The wait counts from the moment of drawing, and the unsigned difference stays right when
        // the tick count wraps.
        const DWORD drawn = GetTickCount();
        for (int i = 0; i < 4; i++) previous[i] = frame[i];
        if (k < 29)
            for (int i = 0; i < 4; i++) frame[i] = (int)(start[i] + (k + 1) * step[i] + 0.5f);
        while (GetTickCount() - drawn < 13) Sleep(1);
    }
    outline(previous);
    SetROP2(dc, oldMix);
    if (oldPen) SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    if (pen) DeleteObject(pen);
    ReleaseDC(nullptr, dc);
}
