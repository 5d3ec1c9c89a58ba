// Helpers for tests that work with real windows: dispatching this thread's
// messages while waiting for an event, answering message boxes from a
// second thread, recording registered (broadcast) messages, and the
// program's window classes.
#ifndef SHEET_TESTS_SUPPORT_GUI_H
#define SHEET_TESTS_SUPPORT_GUI_H

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

// Generous bounds: a busy machine running several Wine processes side by
// side is slow, and a wait ends as soon as its event has come.
const DWORD kEventTimeout = 10000;

// Dispatches every message queued for this thread. A posted quit message is
// taken away (it would be returned again and again); see TakeQuitMessage.
void Pump();

// Dispatches this thread's messages until `done` holds; false when it still
// does not hold after `timeout` milliseconds. Waits for the next message or
// a short tick in between, never for a fixed time.
bool PumpUntil(const std::function<bool()>& done, DWORD timeout = kEventTimeout);

// True when a quit message was posted to this thread; takes it away.
bool TakeQuitMessage();

// The text of a window without sending it a message (its thread may be
// waiting for ours), also for windows of other processes.
std::string WindowText(HWND window);

// A visible child window of the class (any case) with the child id, at any
// depth.
HWND FindVisibleChild(HWND parent, const char* className, int id);

// A visible top-level window of the process of the class (any case): a
// tooltip or a popup menu ("#32768") of a program the test started; null
// when there is none.
HWND FindProcessWindow(DWORD process, const char* className);

// A visible message box (dialog class "#32770") of the process with the
// given caption, or of any caption when it is null; null when there is none.
// Test executables run side by side on one desktop, so a box is only ever
// taken from the process asked for.
HWND FindMessageBox(const char* caption, DWORD process = GetCurrentProcessId());

// A visible dialog (class "#32770") titled `title` of any process but
// `except`: a dialog of a program that the program under test started (the
// print manager's).
HWND FindOtherDialog(const char* title, DWORD except);

struct ShownBox {
    std::string caption;
    std::string text;
    HWND owner = nullptr;   // the window the box belongs to; null for none
    std::string ownerClass; // its window class, read while the box was up
};

// While it lives, a second thread answers every message box of one process
// (this one unless told otherwise) whose caption is `caption` (any caption
// when null) by pressing `button`, or OK when the box has no such button,
// and records each box's caption and text.
//
// A box that the thread which made the answerer shows is answered by that
// thread itself (hooks on it); other threads' and processes'
// boxes by the second thread. A box shown by a call on this thread is
// answered before that call returns, so after the call Boxes() holds every box it showed: a test
// proves that no box came by the call having returned with none recorded.
class BoxAnswerer {
public:
    explicit BoxAnswerer(int button = IDOK, const char* caption = nullptr,
                         DWORD process = GetCurrentProcessId());
    ~BoxAnswerer();
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    std::vector<ShownBox> Boxes() const;
    std::vector<std::string> Texts() const;
    size_t Count() const;
    // Dispatches this thread's messages until `count` boxes were answered
    // and have closed; false on timeout. For boxes of other threads and
    // processes.
    bool WaitForBoxes(size_t count, DWORD timeout = kEventTimeout);

private:
    void Run();
    static LRESULT CALLBACK BoxComingUp(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK BoxMessageTaken(int code, WPARAM wParam, LPARAM lParam);
    // Adds the box to the record unless it is there; false when it was.
    bool Record(HWND box, const std::string& caption);
    void Answer(HWND box) const;

    DWORD madeOnThisThread_ = 0;  // the thread whose boxes the hook answers
    int button_;
    std::string caption_;
    bool anyCaption_;
    DWORD process_;
    std::atomic<bool> stop_{ false };
    mutable std::mutex mutex_;
    std::vector<ShownBox> boxes_;
    std::vector<HWND> answered_;
    std::thread thread_;
};

// A hidden top-level window that records, in the order of arrival, the
// registered messages it was told to listen for. Broadcasts reach it like
// any top-level window of the host program.
class MessageListener {
public:
    MessageListener();
    ~MessageListener();
    MessageListener(const MessageListener&) = delete;
    MessageListener& operator=(const MessageListener&) = delete;

    void Listen(UINT message);
    // Forgets what was received.
    void Clear()
    {
        received_.clear();
        arguments_.clear();
    }
    const std::vector<UINT>& Received() const { return received_; }
    bool Got(UINT message) const;
    int Count(UINT message) const;
    // How many of the message came with these two parameters.
    int Count(UINT message, WPARAM wParam, LPARAM lParam) const;
    // Dispatches this thread's messages until `message` has arrived.
    bool WaitFor(UINT message, DWORD timeout = kEventTimeout);
    // Broadcasts a marker of this listener and dispatches until it is back:
    // every message posted to this thread's windows before the call has
    // then been dispatched. This proves that a broadcast did not come.
    bool Settle(DWORD timeout = kEventTimeout);
    HWND window() const { return window_; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    UINT marker_ = 0;
    int markersBack_ = 0;
    std::vector<UINT> listened_;
    std::vector<UINT> received_;
    std::vector<std::pair<WPARAM, LPARAM>> arguments_;   // of each received message
};

// The names of the program's 24 window classes, in registration order.
extern const char* const kProgramClasses[24];
// Unregisters every program class that is registered, with its brush.
void UnregisterProgramClasses();

}  // namespace testing_support

#endif
