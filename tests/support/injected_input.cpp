#include "support/injected_input.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace testing_support {

namespace {

// How long a press waits for the cursor to be over its window with the
// window's thread ready for it.
const DWORD kSettleTimeoutMilliseconds = 2000;
// Wine lets a thread keep the answer "not pressed" of GetAsyncKeyState for
// 50 ms after it last asked, unless a thread of the process has seen a key
// change since; a press that the thread takes in within that time can be
// answered "not pressed" by the thread's own look at the button, and a drag
// that checks the button first never starts. A little more than that.
const DWORD kKeyStateAnswerMilliseconds = 60;

// Dispatches what is queued; a WM_QUIT is taken out and reported, so the
// caller can post it again once the test's pumping is over.
void PumpOnce(bool* quit, WPARAM* quitCode)
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            *quit = true;
            *quitCode = msg.wParam;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool IsExtendedKey(WORD key)
{
    switch (key) {
    case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT:
    case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END:
    case VK_PRIOR: case VK_NEXT:
        return true;
    default:
        return false;
    }
}

// Wine keeps a thread's answer "not pressed" of GetAsyncKeyState for up
// to 50 ms after that thread last asked the server, unless some thread of
// the process has seen a key change since: a button or key injected by
// another thread would stay unseen by the test's thread for that long (a
// drag loop would end at once). A fresh thread, which has no such answer
// kept, asks the server and so tells every thread that the key changed.
void AnnounceKeyChange(int key)
{
    std::thread([key] { GetAsyncKeyState(key); }).join();
}

void SendKey(WORD key, DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = (WORD)MapVirtualKeyA(key, MAPVK_VK_TO_VSC);
    input.ki.dwFlags = flags | (IsExtendedKey(key) ? KEYEVENTF_EXTENDEDKEY : 0);
    SendInput(1, &input, sizeof input);
    AnnounceKeyChange(key);
}

bool IsModifierKey(WORD key)
{
    return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU;
}

// Wine brings its key state in line with the X server's when the window
// focus changes, and the X server never saw an injected key: a modifier
// held by the script can be let go again behind its back. The key is
// pressed again until it stays down while the test's thread takes its
// turns.
bool HoldModifier(WORD key)
{
    for (int attempt = 0; attempt < 20; attempt++) {
        Sleep(60);
        if (GetAsyncKeyState(key) & 0x8000) return true;
        SendKey(key, 0);
    }
    return false;
}

// A time stamp of 0 lets the system stamp the event as it comes.
void SendMouse(DWORD flags, DWORD stamp = 0)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.time = stamp;
    SendInput(1, &input, sizeof input);
    const bool left = flags & (MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP);
    AnnounceKeyChange(left ? VK_LBUTTON : VK_RBUTTON);
}

// Whether a script's echo filter (below) is in place.
std::atomic<bool> gEchoFilterOn{ false };

// Absolute moves are given in 0..65535 over the virtual screen; a point
// that the rounding misses is put right with SetCursorPos.
// While the echo filter is in place, Wine leaves the X pointer where it was
// after an injected move (its low-level hook answers the sender before the
// cursor has moved, so the sender sees no change to pass on), and a pointer
// left behind is where Wine takes the cursor from once the cursor has not
// moved for a while (GetCursorPos asks the X server then): the cursor jumped
// back to where the last warp had put it. So the cursor is then set with
// SetCursorPos, which moves it, tells the window under it as a move does and
// warps the X pointer along.
void MoveCursor(int x, int y)
{
    if (gEchoFilterOn.load()) {
        SetCursorPos(x, y);
        return;
    }
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (width < 2) width = GetSystemMetrics(SM_CXSCREEN);
    if (height < 2) height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = (LONG)((((long long)(x - left)) * 65536 + width - 1) / width);
    input.mi.dy = (LONG)((((long long)(y - top)) * 65536 + height - 1) / height);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    SendInput(1, &input, sizeof input);
    POINT now = { 0, 0 };
    if (!GetCursorPos(&now) || now.x != x || now.y != y) SetCursorPos(x, y);
}

// Wine turns each warp of the X pointer into crossing events for the window
// under it, and the thread that owns that window turns them into moves of
// its own to the point of that warp when it next reads its X events; it
// drops such events only when they are older than a warp made on its own
// connection. A move injected from the script's thread is a warp on that
// thread's connection, so the window's thread, busy in a drag loop, can take
// the events of an earlier move late and put the cursor back there between
// two of its steps (a drag then ends at the press point). So while a button
// is held, moves are made by the test's thread itself, through a
// message-only window of that thread, whenever it takes sent messages (every
// message loop does); a thread busy in a loop that looks at no messages gets
// the move from the script's thread after a short wait, as before.
const UINT kMoveMessage = WM_APP + 0x31;
const DWORD kMoveHandOverMilliseconds = 250;
std::atomic<unsigned> gLatestMove{ 0 };

LPARAM PackPoint(int x, int y)
{
    return (LPARAM)(((unsigned long long)(unsigned)x << 32) | (unsigned)y);
}

// Echoes of the script's own moves. Whatever thread moves the cursor, Wine
// then warps the X pointer there, and the X server answers each warp with
// crossing events for the window under the pointer; the thread that owns
// that window turns them into moves (not injected) to the point of that warp
// when it next reads its X events, which a busy thread does late (seen up to
// 0.8 s under load). The mover window keeps that from happening only for
// loops that take sent messages. An echo of an earlier move that comes after
// the script has gone on puts the cursor back where the script had been: a
// drag loop then shows the point before, and a release taken then ends the
// drag there, though the script had seen the loop at the last point. The
// script is the only mouse of the display, so while it runs a move that was
// not injected, to a point other than the one the script last moved to, can
// only be such a late echo: a low-level mouse hook, on a thread of its own
// that does nothing else, drops it before it reaches the cursor. (An echo at
// the script's point changes nothing and goes on, as do moves that a window
// shown under the cursor brings.)
const long long kNoScriptPoint = -1;
std::atomic<long long> gScriptPoint{ kNoScriptPoint };
std::atomic<bool> gTraceEchoes{ false };

long long PointKey(int x, int y)
{
    return ((long long)(unsigned)x << 32) | (unsigned)y;
}

LRESULT CALLBACK DropLateEchoes(int code, WPARAM message, LPARAM param)
{
    if (code == HC_ACTION && message == WM_MOUSEMOVE) {
        const MSLLHOOKSTRUCT* move = reinterpret_cast<const MSLLHOOKSTRUCT*>(param);
        const long long script = gScriptPoint.load();
        if (!(move->flags & LLMHF_INJECTED) && script != kNoScriptPoint
            && script != PointKey(move->pt.x, move->pt.y)) {
            if (gTraceEchoes.load())
                fprintf(stderr,
                        "[input] %lu: late echo to (%ld, %ld) dropped; the script is at (%d, %d)\n",
                        GetTickCount(), (long)move->pt.x, (long)move->pt.y, (int)(script >> 32),
                        (int)(script & 0xFFFFFFFF));
            return 1;
        }
    }
    return CallNextHookEx(nullptr, code, message, param);
}

const DWORD kHookStartMilliseconds = 5000;

}  // namespace

MouseHookThread::MouseHookThread(HOOKPROC procedure)
{
    ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!ready_) return;
    thread_ = std::thread([this, procedure] {
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);   // the thread's queue
        threadId_ = GetCurrentThreadId();
        HHOOK hook = SetWindowsHookExA(WH_MOUSE_LL, procedure, GetModuleHandleA(nullptr), 0);
        hooked_ = hook != nullptr;
        SetEvent(ready_);
        if (!hook) return;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
        UnhookWindowsHookEx(hook);
    });
    WaitForSingleObject(ready_, kHookStartMilliseconds);
}

MouseHookThread::~MouseHookThread()
{
    if (thread_.joinable()) {
        // A thread slow to start is given the same time again; one that
        // hooked is told to end, as often as the post is refused.
        WaitForSingleObject(ready_, kHookStartMilliseconds);
        const DWORD start = GetTickCount();
        while (hooked_.load() && !PostThreadMessageA(threadId_.load(), WM_QUIT, 0, 0)
               && GetTickCount() - start < kHookStartMilliseconds)
            Sleep(1);
        thread_.join();
    }
    if (ready_) CloseHandle(ready_);
}

namespace {

// The hook's thread, for the time of a script's run.
class EchoFilter {
public:
    EchoFilter() { gEchoFilterOn = hook_.hooked(); }
    ~EchoFilter()
    {
        gEchoFilterOn = false;
        gScriptPoint = kNoScriptPoint;
    }

private:
    // Before the hook is in place: no script point yet, the trace as asked.
    static bool Prepare()
    {
        gScriptPoint = kNoScriptPoint;
        const char* trace = getenv("SHEET_TRACE_INPUT");
        gTraceEchoes = trace && *trace;
        return true;
    }
    bool prepared_ = Prepare();
    MouseHookThread hook_{ DropLateEchoes };
};

// A press the test's thread takes in before it can know that the button went
// down: Wine answers its GetAsyncKeyState from what the thread last heard
// from the server, for 50 ms and until a thread of the process has seen a
// key change since (AnnounceKeyChange, just after the press). A thread that
// asked just before the press (a plan being redrawn asks for Escape), and
// then takes the press before the announcement, sees the button up at once
// and ends the press as a click. So a press from a thread that waits for
// messages is made while that thread is held inside a message of the mover
// window, and let go only once the press is announced.
const UINT kHoldMessage = WM_APP + 0x32;
const DWORD kHoldTakenMilliseconds = 2000;

LRESULT CALLBACK MoverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kHoldMessage) {
        // Two events: the hold taken (set here), the press announced.
        const HANDLE* events = reinterpret_cast<const HANDLE*>(lParam);
        SetEvent(events[0]);
        WaitForSingleObject(events[1], kHoldTakenMilliseconds);
        return 0;
    }
    if (message != kMoveMessage) return DefWindowProcA(window, message, wParam, lParam);
    // A move whose hand-over timed out was made by the script's thread.
    if ((unsigned)wParam != gLatestMove.load()) return 0;
    const unsigned long long packed = (unsigned long long)lParam;
    MoveCursor((int)(unsigned)(packed >> 32), (int)(unsigned)(packed & 0xFFFFFFFFu));
    return 1;
}

HWND CreateMover()
{
    static ATOM atom = 0;
    if (!atom) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = MoverProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "InputScriptMover";
        atom = RegisterClassA(&wc);
        if (!atom) return nullptr;
    }
    return CreateWindowExA(0, "InputScriptMover", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

struct MenuSearch {
    DWORD thread;   // 0: any thread of this process
    const char* className;
    const char* caption;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM param)
{
    MenuSearch* search = reinterpret_cast<MenuSearch*>(param);
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (strcmp(name, search->className) != 0 || !IsWindowVisible(window)) return TRUE;
    DWORD process = 0;
    DWORD thread = GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId()) return TRUE;
    if (search->thread && thread != search->thread) return TRUE;
    if (search->caption) {
        char text[256] = "";
        GetWindowTextA(window, text, sizeof text);
        if (strcmp(text, search->caption) != 0) return TRUE;
    }
    search->found = window;
    return FALSE;
}

HWND FindOwnWindow(DWORD thread, const char* className, const char* caption)
{
    MenuSearch search = { thread, className, caption, nullptr };
    EnumWindows(MatchWindow, (LPARAM)&search);
    return search.found;
}

HWND CaptureOf(DWORD thread)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(thread, &info)) return nullptr;
    return info.hwndCapture;
}

// The thread's user and kernel time, in 100 ns units.
unsigned long long ProcessorTime(HANDLE thread)
{
    FILETIME created, ended, kernel, user;
    if (!thread || !GetThreadTimes(thread, &created, &ended, &kernel, &user)) return 0;
    auto value = [](FILETIME t) {
        return ((unsigned long long)t.dwHighDateTime << 32) | t.dwLowDateTime;
    };
    return value(kernel) + value(user);
}

bool SamePoint(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}

}  // namespace

// The window as a failure message names it.
std::string Describe(HWND window)
{
    if (!window) return "no window";
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char text[160];
    snprintf(text, sizeof text, "a window of class '%s' of %s", name,
             process == GetCurrentProcessId() ? "the test" : "another program");
    return text;
}

POINT ClientPointOnScreen(HWND window, int x, int y)
{
    POINT point = { x, y };
    ClientToScreen(window, &point);
    return point;
}

HWND FindOwnPopupMenu()
{
    return FindOwnWindow(0, "#32768", nullptr);
}

bool PumpMessagesUntil(const std::function<bool()>& condition, DWORD timeoutMilliseconds)
{
    const DWORD start = GetTickCount();
    bool quit = false;
    WPARAM quitCode = 0;
    bool met = false;
    for (;;) {
        PumpOnce(&quit, &quitCode);
        if (condition()) {
            met = true;
            break;
        }
        if (GetTickCount() - start > timeoutMilliseconds) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    if (quit) PostQuitMessage((int)quitCode);
    return met;
}

InputScript& InputScript::Add(Step step)
{
    steps_.push_back(std::move(step));
    return *this;
}

InputScript& InputScript::AddMouse(DWORD flags)
{
    Step step(Step::Mouse);
    step.flags = flags;
    return Add(step);
}

InputScript& InputScript::MoveTo(HWND window, int x, int y)
{
    POINT point = ClientPointOnScreen(window, x, y);
    Step step(Step::Move);
    step.x = point.x;
    step.y = point.y;
    step.window = window;
    return Add(step);
}

InputScript& InputScript::MoveToScreen(int x, int y)
{
    Step step(Step::Move);
    step.x = x;
    step.y = y;
    return Add(step);
}

InputScript& InputScript::LeftDown()
{
    return AddMouse(MOUSEEVENTF_LEFTDOWN);
}

InputScript& InputScript::LeftUp()
{
    return AddMouse(MOUSEEVENTF_LEFTUP);
}

InputScript& InputScript::RightDown()
{
    return AddMouse(MOUSEEVENTF_RIGHTDOWN);
}

InputScript& InputScript::RightUp()
{
    return AddMouse(MOUSEEVENTF_RIGHTUP);
}

InputScript& InputScript::LeftClick(HWND window, int x, int y)
{
    return MoveTo(window, x, y).LeftDown().LeftUp();
}

InputScript& InputScript::RightClick(HWND window, int x, int y)
{
    return MoveTo(window, x, y).RightDown().RightUp();
}

InputScript& InputScript::DoubleClick(HWND window, int x, int y)
{
    MoveTo(window, x, y).LeftDown().LeftUp().LeftDown().LeftUp();
    for (int part = 1; part <= 4; part++) steps_[steps_.size() - 4 + part].doubleClickPart = part;
    return *this;
}

InputScript& InputScript::Key(WORD virtualKey)
{
    return KeyDown(virtualKey).KeyUp(virtualKey);
}

InputScript& InputScript::KeyDown(WORD virtualKey)
{
    Step step(Step::KeyPress);
    step.key = virtualKey;
    step.flags = 0;
    return Add(step);
}

InputScript& InputScript::KeyUp(WORD virtualKey)
{
    Step step(Step::KeyPress);
    step.key = virtualKey;
    step.flags = KEYEVENTF_KEYUP;
    return Add(step);
}

InputScript& InputScript::Type(const char* text)
{
    for (const char* c = text; c && *c; c++) {
        SHORT scan = VkKeyScanA(*c);
        if (scan == -1) continue;
        const WORD key = LOBYTE(scan);
        const bool shift = (HIBYTE(scan) & 1) != 0;
        if (shift) KeyDown(VK_SHIFT);
        Key(key);
        if (shift) KeyUp(VK_SHIFT);
    }
    return *this;
}

InputScript& InputScript::Pause(DWORD milliseconds)
{
    Step step(Step::Sleep);
    step.milliseconds = milliseconds;
    return Add(step);
}

InputScript& InputScript::WaitForLoopTurns(DWORD processorMilliseconds,
                                           DWORD timeoutMilliseconds)
{
    Step step(Step::Turns);
    step.processor = processorMilliseconds;
    step.milliseconds = timeoutMilliseconds;
    return Add(step);
}

InputScript& InputScript::WaitUntil(std::function<bool()> condition, const char* what,
                                    DWORD timeoutMilliseconds)
{
    Step step(Step::Wait);
    step.condition = std::move(condition);
    step.what = what ? what : "a condition";
    step.milliseconds = timeoutMilliseconds;
    return Add(step);
}

InputScript& InputScript::WaitUntil(std::function<bool()> condition,
                                    std::function<std::string()> describe,
                                    DWORD timeoutMilliseconds)
{
    Step step(Step::Wait);
    step.condition = std::move(condition);
    step.describe = std::move(describe);
    step.milliseconds = timeoutMilliseconds;
    return Add(step);
}

InputScript& InputScript::WaitForCapture(HWND window, DWORD timeoutMilliseconds)
{
    // The capture is asked of the window's own thread; a press that was lost
    // (or let go again at once) leaves it without.
    Step step(Step::Wait);
    step.condition = [window] {
        return CaptureOf(GetWindowThreadProcessId(window, nullptr)) == window;
    };
    step.describe = [window] {
        return "the mouse capture of the pressed window (" + Describe(window) + "); it is held by "
            + Describe(CaptureOf(GetWindowThreadProcessId(window, nullptr)))
            + ((GetAsyncKeyState(VK_LBUTTON) | GetAsyncKeyState(VK_RBUTTON)) & 0x8000
                   ? ", a button is down"
                   : ", no button is down");
    };
    step.milliseconds = timeoutMilliseconds;
    return Add(step);
}

InputScript& InputScript::WaitForNoCapture(DWORD timeoutMilliseconds)
{
    Step step(Step::Wait);
    step.condition = [this] { return CaptureOf(testThread_) == nullptr; };
    step.describe = [this] {
        return "the release of the mouse capture; it is held by " + Describe(CaptureOf(testThread_));
    };
    step.milliseconds = timeoutMilliseconds;
    return Add(step);
}

InputScript& InputScript::WaitForMenu(DWORD timeoutMilliseconds)
{
    return WaitUntil([this] { return FindOwnWindow(testThread_, "#32768", nullptr) != nullptr; },
                     "a popup menu", timeoutMilliseconds);
}

InputScript& InputScript::WaitForWindow(const char* className, const char* caption,
                                        DWORD timeoutMilliseconds)
{
    std::string name = className;
    std::string text = caption ? caption : "";
    bool anyCaption = caption == nullptr;
    return WaitUntil(
        [name, text, anyCaption] {
            return FindOwnWindow(0, name.c_str(), anyCaption ? nullptr : text.c_str()) != nullptr;
        },
        "a window of the test", timeoutMilliseconds);
}

bool InputScript::EnsureForeground()
{
    const DWORD start = GetTickCount();
    for (;;) {
        HWND foreground = GetForegroundWindow();
        DWORD process = 0;
        if (foreground) GetWindowThreadProcessId(foreground, &process);
        if (process == keysProcess_) return true;
        if (GetTickCount() - start > 2000) return false;
        if (focusWindow_) SetForegroundWindow(focusWindow_);
        Sleep(10);
    }
}

// A press lands on whatever window is under the cursor when it arrives, and
// the window's thread must see the button down when it takes the press in.
// So before a press the cursor must be at its point (another program may
// have moved it), the window must be the one under it, and its thread must
// have handled the move: a message sent to it comes back only once the
// thread looks at its queue again, and a second one only after it has
// handled what it took from the queue meanwhile, the move included. Then the
// answer about the buttons that the thread may have kept while handling the
// move must have run out (kKeyStateAnswerMilliseconds) before the press goes.
// The cursor and the window are looked at again after that wait: a window
// shown or moved meanwhile can change what lies under the point.
bool InputScript::SettleForPress()
{
    if (settled_) {
        // Pressed here before (a double click): only the cursor is checked.
        POINT now = { 0, 0 };
        if (GetCursorPos(&now) && SamePoint(now, cursor_)) return true;
        Move(cursor_.x, cursor_.y);
    }
    const DWORD start = GetTickCount();
    HWND ready = nullptr;
    std::string problem;
    for (;;) {
        POINT now = { 0, 0 };
        HWND hit = nullptr;
        if (!GetCursorPos(&now) || !SamePoint(now, cursor_)) {
            char text[96];
            snprintf(text, sizeof text, "the cursor is at (%ld, %ld)", (long)now.x, (long)now.y);
            problem = text;
            Move(cursor_.x, cursor_.y);
            ready = nullptr;
        } else if (!IsPressTarget(hit = WindowFromPoint(cursor_))) {
            problem = "under it is " + Describe(hit);
            ready = nullptr;
        } else {
            DWORD_PTR result = 0;
            const bool answered = SendMessageTimeoutA(hit, WM_NULL, 0, 0, SMTO_NORMAL, 1000,
                                                      &result) != 0;
            if (answered && hit == ready) {
                Sleep(kKeyStateAnswerMilliseconds);
                POINT after = { 0, 0 };
                if (GetCursorPos(&after) && SamePoint(after, cursor_)
                    && WindowFromPoint(cursor_) == hit) {
                    settled_ = true;
                    return true;
                }
                problem = "the cursor or the window under it changed";
                ready = nullptr;
            } else {
                problem = answered ? "" : "its thread did not take a sent message";
                ready = answered ? hit : nullptr;
            }
        }
        if (GetTickCount() - start > kSettleTimeoutMilliseconds) {
            char text[96];
            snprintf(text, sizeof text, "the press at (%ld, %ld) on ", (long)cursor_.x,
                     (long)cursor_.y);
            failure_ = std::string(text) + (target_ ? Describe(target_) : "the test's window")
                + " found no window ready for it: " + problem;
            return false;
        }
        Sleep(5);
    }
}

// The window of the last move, or one of its children; for a move in screen
// points, any window of the test.
bool InputScript::IsPressTarget(HWND hit) const
{
    if (!hit) return false;
    if (target_) return hit == target_ || IsChild(target_, hit);
    DWORD process = 0;
    GetWindowThreadProcessId(hit, &process);
    return process == GetCurrentProcessId();
}

void InputScript::Move(int x, int y)
{
    gScriptPoint = PointKey(x, y);
    if (mover_ && (leftHeld_ || rightHeld_)) {
        const unsigned id = ++gLatestMove;
        DWORD_PTR moved = 0;
        if (SendMessageTimeoutA(mover_, kMoveMessage, id, PackPoint(x, y), SMTO_NORMAL,
                                kMoveHandOverMilliseconds, &moved)
            && moved == 1)
            return;
        // The message may still be taken later: it must not move the cursor
        // back then.
        ++gLatestMove;
    }
    MoveCursor(x, y);
}

// The press made while the test's thread is held (see kHoldMessage); a
// thread that does not take the message in time, or one busy in a gesture
// (a button held), gets the press as it comes.
void InputScript::PressHeld(const Step& step)
{
    if (!mover_ || !hold_[0] || !hold_[1] || leftHeld_ || rightHeld_) {
        SendMouse(step.flags, StampOf(step));
        return;
    }
    ResetEvent(hold_[0]);
    ResetEvent(hold_[1]);
    if (SendNotifyMessageA(mover_, kHoldMessage, 0, reinterpret_cast<LPARAM>(hold_)))
        WaitForSingleObject(hold_[0], kHoldTakenMilliseconds);
    SendMouse(step.flags, StampOf(step));
    SetEvent(hold_[1]);
}

// The window system makes a double click of two presses by the time between
// their stamps. A busy machine can hold the script's thread between the two
// clicks for longer than the double-click time (each event is followed by a
// thread of its own that announces it), so a double click's four events carry
// the first press's time, taken as it is sent, and a millisecond more each:
// one double click however late the script gets to send them, as a user's
// quick double click is one however late the program gets to read it.
DWORD InputScript::StampOf(const Step& step)
{
    if (step.doubleClickPart == 0) return 0;
    if (step.doubleClickPart == 1) doubleClickStamp_ = GetTickCount();
    return doubleClickStamp_ + (DWORD)(step.doubleClickPart - 1);
}

void InputScript::Play()
{
    for (const Step& step : steps_) {
        switch (step.kind) {
        case Step::Move:
            Move(step.x, step.y);
            cursor_ = { step.x, step.y };
            target_ = step.window;
            moved_ = true;
            settled_ = false;
            break;
        case Step::Mouse: {
            const bool press = step.flags == MOUSEEVENTF_LEFTDOWN
                || step.flags == MOUSEEVENTF_RIGHTDOWN;
            // The second press of a double click goes at once: held until
            // the thread has handled the first click, it could come too late
            // to make a double click.
            const bool again = settled_;
            if (press && moved_ && !leftHeld_ && !rightHeld_) {
                if (!SettleForPress()) return;
            } else if (moved_) {
                // Another program of the display may have moved the cursor since.
                POINT now = { 0, 0 };
                if (GetCursorPos(&now) && !SamePoint(now, cursor_)) Move(cursor_.x, cursor_.y);
            }
            if (press && !again) PressHeld(step);
            else SendMouse(step.flags, StampOf(step));
            if (step.flags == MOUSEEVENTF_LEFTDOWN) leftHeld_ = true;
            if (step.flags == MOUSEEVENTF_LEFTUP) leftHeld_ = false;
            if (step.flags == MOUSEEVENTF_RIGHTDOWN) rightHeld_ = true;
            if (step.flags == MOUSEEVENTF_RIGHTUP) rightHeld_ = false;
            break;
        }
        case Step::KeyPress:
            if (!step.flags && !EnsureForeground()) {
                failure_ = "no window of the keys' process was in the foreground for a key";
                return;
            }
            SendKey(step.key, step.flags);
            if (!step.flags && IsModifierKey(step.key) && !HoldModifier(step.key)) {
                failure_ = "a modifier key did not stay down";
                return;
            }
            break;
        case Step::Sleep:
            Sleep(step.milliseconds);
            break;
        case Step::Turns: {
            const unsigned long long start = ProcessorTime(testThreadHandle_);
            const unsigned long long wanted = (unsigned long long)step.processor * 10000;
            const DWORD begun = GetTickCount();
            while (ProcessorTime(testThreadHandle_) - start < wanted) {
                if (GetTickCount() - begun > step.milliseconds) {
                    failure_ = "timed out waiting for the test's thread to run its loop";
                    return;
                }
                Sleep(5);
            }
            break;
        }
        case Step::Wait: {
            const DWORD start = GetTickCount();
            while (!step.condition()) {
                if (GetTickCount() - start > step.milliseconds) {
                    failure_ = "timed out waiting for "
                        + (step.describe ? step.describe() : step.what);
                    return;
                }
                Sleep(5);
            }
            break;
        }
        }
    }
}

// The test's thread did not come back from the message it was handling
// when the script failed: a loop of the program waits there for a click that
// will not come. Escape ends such loops; it is posted to the thread, which
// the loops that take their input from the queue see, and after a few tries
// also pressed, for those that poll the key.
void InputScript::EndWaitingLoop(const std::atomic<bool>& back)
{
    const DWORD start = GetTickCount();
    for (int tries = 0; !back.load(); tries++) {
        if (GetTickCount() - start > 10000) return;
        if (tries >= 6) {
            // A loop that takes keys and waits for a left click (a door's
            // swing) ends on a press posted to the thread.
            if (tries == 6) failure_ += "; the test's thread was held in a loop that waits for a click";
            PostThreadMessageA(testThread_, WM_LBUTTONDOWN, MK_LBUTTON, 0);
            PostThreadMessageA(testThread_, WM_LBUTTONUP, 0, 0);
        } else if (tries >= 3) {
            if (tries == 3) failure_ += "; the test's thread was held in a loop that Escape ends";
            SendKey(VK_ESCAPE, 0);
            SendKey(VK_ESCAPE, KEYEVENTF_KEYUP);
        } else if (tries > 0) {
            PostThreadMessageA(testThread_, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            PostThreadMessageA(testThread_, WM_KEYUP, VK_ESCAPE, 0xC0010001);
        }
        Sleep(100);
    }
}

bool InputScript::Run(DWORD timeoutMilliseconds)
{
    failure_.clear();
    testThread_ = GetCurrentThreadId();
    testThreadHandle_ = OpenThread(THREAD_QUERY_INFORMATION, FALSE, testThread_);
    leftHeld_ = false;
    rightHeld_ = false;
    moved_ = false;
    settled_ = false;
    target_ = nullptr;
    EchoFilter echoes;
    mover_ = CreateMover();
    for (HANDLE& event : hold_) event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> done{ false };
    std::atomic<bool> back{ false };
    std::thread player([this, &done, &back] {
        Play();
        // A script that stopped early leaves no button held down.
        if (leftHeld_) SendMouse(MOUSEEVENTF_LEFTUP);
        if (rightHeld_) SendMouse(MOUSEEVENTF_RIGHTUP);
        done = true;
        if (!failure_.empty()) EndWaitingLoop(back);
    });
    // `back`: this thread is back in this pump and has seen the end.
    auto ended = [&done, &back] {
        if (!done.load()) return false;
        back = true;
        return true;
    };
    bool inTime = PumpMessagesUntil(ended, timeoutMilliseconds);
    if (!inTime) {
        // The steps cannot be stopped from here; their waits are bounded, so
        // the thread ends on its own.
        while (!back) PumpMessagesUntil(ended, 1000);
    }
    player.join();
    // A hold the thread takes only now is let go at once.
    if (hold_[1]) SetEvent(hold_[1]);
    if (mover_) DestroyWindow(mover_);
    mover_ = nullptr;
    for (HANDLE& event : hold_) {
        if (event) CloseHandle(event);
        event = nullptr;
    }
    if (!inTime && failure_.empty()) failure_ = "the script took longer than its time limit";
    if (testThreadHandle_) CloseHandle(testThreadHandle_);
    testThreadHandle_ = nullptr;
    // The last input is handled before the test looks at the result.
    PumpMessagesUntil([] { return HIWORD(GetQueueStatus(QS_ALLINPUT)) == 0; }, 1000);
    return inTime && failure_.empty();
}

}  // namespace testing_support
