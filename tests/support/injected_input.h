// Real mouse and keyboard input for tests: SendInput (and SetCursorPos for
// the moves, see MoveCursor) from a thread of the test while the test's own
// thread receives it through its message queue, as a user's input would
// arrive, drags and menus included. While a script runs, Wine's late echoes
// of its earlier moves are kept from the cursor (SHEET_TRACE_INPUT=1 tells
// each on stderr).
//
// Injected input goes to whatever window lies under the cursor or has the
// focus on the whole display, so a test that runs a script belongs to a
// suite whose name ends in "Desktop" (ctest runs those entries alone, with
// no other test's window about), and a test executable whose sources
// include this header runs under the ctest resource lock "injected_input"
// (tests/CMakeLists.txt finds the include): two such executables never run
// at once.
//
// A script is a list of steps that a second thread carries out in order;
// Run() starts it and pumps the calling thread's messages until it is done.
// Code that runs inside a message (a drag loop that polls the buttons, a
// tracked popup menu, a modal dialog) sees the steps that follow while it
// runs. Steps that wait take a bounded time; a wait that times out ends the
// script, releases any button it still holds and makes Run() return false
// with the reason in failure().
//
// A loop of the program that waits for a click (point input, placing a
// door) would wait for ever when the script fails before its click: when a
// failed script finds the test's thread still busy in such a loop, it sends
// Escape to that thread, then left presses posted to it (for a loop that
// takes keys and goes on, a door's swing) until the loop gives up, so the
// test goes on to report the failure by name.
#ifndef SHEET_TESTS_SUPPORT_INJECTED_INPUT_H
#define SHEET_TESTS_SUPPORT_INJECTED_INPUT_H

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A low-level mouse hook (WH_MOUSE_LL) on a thread of its own that pumps its
// messages, in place while the object lives. The input a thread sends with
// SendInput waits for the hook's answer.
class MouseHookThread {
public:
    explicit MouseHookThread(HOOKPROC procedure);
    ~MouseHookThread();
    MouseHookThread(const MouseHookThread&) = delete;
    MouseHookThread& operator=(const MouseHookThread&) = delete;
    bool hooked() const { return hooked_.load(); }

private:
    HANDLE ready_ = nullptr;
    std::thread thread_;
    std::atomic<DWORD> threadId_{ 0 };
    std::atomic<bool> hooked_{ false };
};

class InputScript {
public:
    // The cursor to a point of the window's client area (device units), or
    // of the screen.
    InputScript& MoveTo(HWND window, int x, int y);
    InputScript& MoveToScreen(int x, int y);
    // Button presses and releases where the cursor is. A press with no
    // button held waits (up to 2 s) until the cursor is at the point of the
    // last move, the window of that move (or, after MoveToScreen, a window
    // of the test) is the one under it and its thread has taken in what it
    // was sent; the script fails when it never is.
    InputScript& LeftDown();
    InputScript& LeftUp();
    InputScript& RightDown();
    InputScript& RightUp();
    // MoveTo, then press and release.
    InputScript& LeftClick(HWND window, int x, int y);
    InputScript& RightClick(HWND window, int x, int y);
    InputScript& DoubleClick(HWND window, int x, int y);
    // A key pressed and released; KeyDown and KeyUp alone (Shift held over
    // a click). The keys go to the window with the focus of the foreground
    // thread: before each key the script makes sure that a window of this
    // process is in the foreground, bringing `focusWindow` (when given)
    // forward otherwise.
    InputScript& Key(WORD virtualKey);
    InputScript& KeyDown(WORD virtualKey);
    InputScript& KeyUp(WORD virtualKey);
    // Wine brings its modifier keys in line with the X server's key map
    // whenever the pointer enters a top-level window or the focus changes,
    // and the X server never sees injected keys: move the cursor into the
    // window before pressing Shift, Ctrl or Alt. A modifier pressed with
    // KeyDown is checked to stay down (and pressed again when Wine let go
    // of it).
    // Each character as its key (with Shift where the layout needs it).
    InputScript& Type(const char* text);
    // Waits a fixed time: only to let the code under test take a few turns
    // of a polling loop between steps; never to wait for something to
    // happen (WaitUntil and the waits below do that).
    InputScript& Pause(DWORD milliseconds);
    // Waits until the test's thread has run for this much processor time
    // since the step began. A loop that polls the cursor and the buttons
    // without looking at its queue changes nothing a test can see when the
    // cursor lies where it changes nothing (a zoom kept in its range): once
    // the thread has spent this long in it, the loop has taken many turns and
    // seen where the cursor is. Only while the thread is busy in such a loop:
    // a thread that waits for messages never gets there, and the script fails.
    InputScript& WaitForLoopTurns(DWORD processorMilliseconds = 30,
                                  DWORD timeoutMilliseconds = 5000);
    // Waits on the script's thread until the condition holds; the condition
    // must be safe to evaluate from that thread (window state, files,
    // atomics of the test).
    InputScript& WaitUntil(std::function<bool()> condition, const char* what,
                           DWORD timeoutMilliseconds = 5000);
    // The same, with what was awaited and what is told by `describe` when
    // the wait runs out.
    InputScript& WaitUntil(std::function<bool()> condition,
                           std::function<std::string()> describe,
                           DWORD timeoutMilliseconds = 5000);
    // Until the window's thread holds the mouse capture on the window (a
    // press is being handled), or the test's thread holds none any more (the
    // press has ended). A press that must start a capture is followed by
    // WaitForCapture: a lost press then fails the script by name.
    InputScript& WaitForCapture(HWND window, DWORD timeoutMilliseconds = 5000);
    InputScript& WaitForNoCapture(DWORD timeoutMilliseconds = 5000);
    // Until the test's thread shows a popup menu, or a visible window of the
    // class with the caption (null for any caption).
    InputScript& WaitForMenu(DWORD timeoutMilliseconds = 5000);
    InputScript& WaitForWindow(const char* className, const char* caption,
                               DWORD timeoutMilliseconds = 5000);

    // The window brought forward before keys when the foreground is not a
    // window of this process.
    void SetFocusWindow(HWND window) { focusWindow_ = window; }
    // Keys for a program started by the test: a window of that process is
    // to be in the foreground before each key, not one of the test's.
    void SetKeysProcess(DWORD process) { keysProcess_ = process; }

    // Carries out the steps on a second thread while this thread pumps its
    // messages (a posted WM_QUIT is kept in the queue); then pumps once
    // more, so that the last input is handled. False when a wait timed out
    // or the whole run took longer than the limit.
    bool Run(DWORD timeoutMilliseconds = 20000);
    const std::string& failure() const { return failure_; }

private:
    struct Step {
        enum Kind { Move, Mouse, KeyPress, Sleep, Wait, Turns } kind;
        explicit Step(Kind k) : kind(k) {}
        int x = 0, y = 0;            // Move: screen point
        HWND window = nullptr;       // Move: the window meant, when given
        DWORD flags = 0;             // Mouse: MOUSEEVENTF_*; KeyPress: KEYEVENTF_KEYUP or 0
        WORD key = 0;                // KeyPress
        DWORD milliseconds = 0;      // Sleep, Wait, Turns (the time limit)
        DWORD processor = 0;         // Turns: processor milliseconds
        int doubleClickPart = 0;     // Mouse: 1 to 4 in a double click, else 0
        std::function<bool()> condition;
        std::string what;
        std::function<std::string()> describe;   // Wait: what was awaited, and what is
    };
    InputScript& Add(Step step);
    InputScript& AddMouse(DWORD flags);
    void Play();
    bool EnsureForeground();
    bool SettleForPress();
    // The cursor to a screen point, moved by the test's thread when it can.
    void Move(int x, int y);
    bool IsPressTarget(HWND hit) const;

    void EndWaitingLoop(const std::atomic<bool>& back);
    void PressHeld(const Step& step);
    DWORD StampOf(const Step& step);

    std::vector<Step> steps_;
    std::string failure_;
    HWND focusWindow_ = nullptr;
    DWORD keysProcess_ = GetCurrentProcessId();
    DWORD testThread_ = 0;
    HANDLE testThreadHandle_ = nullptr;   // for its processor time
    HWND mover_ = nullptr;           // message-only window of the test's thread
    HANDLE hold_[2] = { nullptr, nullptr };   // the hold over a press: taken, let go
    POINT cursor_ = { 0, 0 };        // where the last move put the cursor
    HWND target_ = nullptr;          // the window of the last move
    bool moved_ = false;
    bool settled_ = false;           // a press was made ready since the last move
    bool leftHeld_ = false;
    bool rightHeld_ = false;
    DWORD doubleClickStamp_ = 0;     // the time stamp of a double click's first press
};

// The test thread's messages pumped until the condition holds (checked on
// this thread between messages) or the time is up; a posted WM_QUIT is kept.
bool PumpMessagesUntil(const std::function<bool()>& condition, DWORD timeoutMilliseconds = 5000);

// The first visible popup menu window ("#32768") of this process; null when
// none is shown.
HWND FindOwnPopupMenu();

// A client point of the window in screen coordinates.
POINT ClientPointOnScreen(HWND window, int x, int y);

// The window as a failure message names it: its class and whether it is
// the test's own or another program's.
std::string Describe(HWND window);

}  // namespace testing_support

#endif
