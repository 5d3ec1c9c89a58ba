/*
 * Lets a test drive real windows from its own thread. Waits go through PumpUntil, which dispatches
 * messages between checks of a condition, so hooks and window procedures run inside the wait. A
 * message box can be answered along two paths that may overlap: hooks on the thread that made the
 * answerer, and a polling thread that finds boxes by enumeration. Both go through Record, where a
 * mutex and a list of handles keep one entry for a box. A listener's window procedure fills its
 * lists while its thread handles messages, so counts do not change between pumps.
 */
#include "support/gui.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace testing_support {

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The quit is dropped here, so TakeQuitMessage finds one only when it is called before the
        // next pump.
        if (msg.message == WM_QUIT) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The condition is tested after a pump and before the clock, so even a timeout of 0 dispatches
// what is queued and tests once.
bool PumpUntil(const std::function<bool()>& done, DWORD timeout)
{
    const DWORD start = GetTickCount();
    for (;;) {
        Pump();
        if (done()) return true;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32.
        DWORD spent = GetTickCount() - start;
        if (spent >= timeout) return false;
        // Wakes for the next message, or after a tick for conditions that
        // another thread or process changes.
        DWORD wait = timeout - spent < 10 ? timeout - spent : 10;
        // The wait never runs past the limit: with 10000 allowed and 9996 spent it is 4
        // milliseconds.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
    }
}

bool TakeQuitMessage()
{
    MSG msg;
    return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

// InternalGetWindowText reads the text the system keeps for the window, in wide characters, which
// are then converted to the ANSI code page. Text beyond 2047 characters is cut.
std::string WindowText(HWND window)
{
    WCHAR wide[2048] = L"";
    InternalGetWindowText(window, wide, (int)(sizeof wide / sizeof wide[0]));
    char narrow[4096] = "";
    WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr);
    return narrow;
}

namespace {

struct BoxSearch {
    const char* caption;
    DWORD process;
    HWND found;
};

// TRUE goes on to the next window and FALSE ends the enumeration, so the first match is kept.
// Class, process and visibility are tested before the caption is read; a null caption accepts any
// box.
BOOL CALLBACK MatchBox(HWND window, LPARAM param)
{
    BoxSearch* search = reinterpret_cast<BoxSearch*>(param);
    // Nothing here sends a message to the window's thread.
    char cls[16] = "";
    GetClassNameA(window, cls, sizeof cls);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (strcmp(cls, "#32770") != 0 || process != search->process || !IsWindowVisible(window))
        return TRUE;
    if (search->caption && WindowText(window) != search->caption) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

// EnumChildWindows visits grandchildren too. IsWindowVisible also needs every ancestor to be
// visible, so a child on a hidden pane is passed over.
HWND FindVisibleChild(HWND parent, const char* className, int id)
{
    // The callback must convert to a plain function pointer and so cannot capture; the request and
    // the result travel through the LPARAM, which stays valid because the enumeration ends before
    // this function returns.
    struct Search {
        const char* className;
        int id;
        HWND found;
    } search = { className, id, nullptr };
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM lParam) -> BOOL {
            Search* s = (Search*)lParam;
            char name[64] = "";
            GetClassNameA(window, name, sizeof name);
            if (_stricmp(name, s->className) != 0 || GetDlgCtrlID(window) != s->id
                || !IsWindowVisible(window))
                return TRUE;
            s->found = window;
            return FALSE;
        },
        (LPARAM)&search);
    return search.found;
}

HWND FindProcessWindow(DWORD process, const char* className)
{
    struct Search {
        DWORD process;
        const char* className;
        HWND found;
    } search = { process, className, nullptr };
    EnumWindows(
        [](HWND window, LPARAM lParam) -> BOOL {
            Search* s = reinterpret_cast<Search*>(lParam);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            char name[64] = "";
            GetClassNameA(window, name, sizeof name);
            if (owner != s->process || _stricmp(name, s->className) != 0 || !IsWindowVisible(window))
                return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindMessageBox(const char* caption, DWORD process)
{
    BoxSearch search = { caption, process, nullptr };
    EnumWindows(MatchBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindOtherDialog(const char* title, DWORD except)
{
    struct Search {
        const char* title;
        DWORD except;
        HWND found;
    } search = { title, except, nullptr };
    EnumWindows(
        [](HWND window, LPARAM lParam) -> BOOL {
            Search* s = (Search*)lParam;
            char name[16] = "", text[64] = "";
            GetClassNameA(window, name, sizeof name);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (strcmp(name, "#32770") != 0 || process == s->except || !IsWindowVisible(window))
                return TRUE;
            // At most 63 characters are read, so a title must be no longer than that to match.
            GetWindowTextA(window, text, sizeof text);
            if (strcmp(text, s->title) != 0) return TRUE;
            s->found = window;
            return FALSE;
        },
        (LPARAM)&search);
    return search.found;
}

// ---- message boxes ----------------------------------------------------------------

// The answerers made on this thread for boxes of this process, the latest
// last, and the hooks that answer the boxes this thread shows.
thread_local std::vector<BoxAnswerer*> tThreadAnswerers;
// Both hooks are set by the first answerer of the thread and removed with the last, so nested
// answerers share one pair.
thread_local HHOOK tBoxComingUpHook = nullptr;
thread_local HHOOK tBoxMessageHook = nullptr;

// Posted by a box's own thread as the box comes up: the box's loop finds it
// at once, without waiting to be woken by another thread's message (a
// wake-up that has been seen never to come on a busy machine).
UINT AnswerBoxMessage()
{
    static const UINT message = RegisterWindowMessageA("Sheet test: answer this box");
    return message;
}

// The CBT hook runs before the activation is complete, so it only posts a message for the box's
// loop to find. The result of the next hook is returned because a nonzero value would prevent the
// activation.
LRESULT CALLBACK BoxAnswerer::BoxComingUp(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        HWND box = (HWND)wParam;
        char cls[16] = "";
        GetClassNameA(box, cls, sizeof cls);
        if (strcmp(cls, "#32770") == 0) PostMessageA(box, AnswerBoxMessage(), 0, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The box's loop takes the message once the box is whole (its text set): the
// box is recorded by the answerer of its caption and the message becomes
// that answerer's button press.
LRESULT CALLBACK BoxAnswerer::BoxMessageTaken(int code, WPARAM wParam, LPARAM lParam)
{
    MSG* msg = (MSG*)lParam;
    // A peek that leaves the message queued passes through this hook as well; acting only on
    // removal changes the message once, just before it is dispatched.
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == AnswerBoxMessage()) {
        const std::string caption = WindowText(msg->hwnd);
        // The newest matching answerer wins: with one for any caption made first and one for
        // "Save" second, a "Save" box goes to the second and other boxes to the first. Without a
        // match the message goes on unchanged.
        for (auto it = tThreadAnswerers.rbegin(); it != tThreadAnswerers.rend(); ++it) {
            BoxAnswerer* answerer = *it;
            if (!answerer->anyCaption_ && caption != answerer->caption_) continue;
            answerer->Record(msg->hwnd, caption);
            // The hook may edit the message in place. The low word of wParam is the button id and
            // the high word 0 is BN_CLICKED, so the box sees a click; an answerer for IDYES sends
            // IDOK to a box without that button.
            msg->message = WM_COMMAND;
            msg->wParam = (WPARAM)(GetDlgItem(msg->hwnd, answerer->button_) ? answerer->button_
                                                                            : IDOK);
            msg->lParam = 0;
            break;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The hook and the polling thread can both reach the same box, so the search and the insertion
// share one lock. The texts and the owner are read at once because they are gone when the box
// closes.
bool BoxAnswerer::Record(HWND box, const std::string& caption)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (std::find(answered_.begin(), answered_.end(), box) != answered_.end()) return false;
    ShownBox shown;
    shown.caption = caption;
    // The message itself is the text of the box's child with id 0xFFFF.
    shown.text = WindowText(GetDlgItem(box, 0xFFFF));
    shown.owner = GetWindow(box, GW_OWNER);
    char ownerClass[64] = "";
    if (shown.owner) GetClassNameA(shown.owner, ownerClass, sizeof ownerClass);
    shown.ownerClass = ownerClass;
    boxes_.push_back(shown);
    answered_.push_back(box);
    return true;
}

// The press is posted, not sent, so the polling thread does not wait for the box's thread to
// handle it.
void BoxAnswerer::Answer(HWND box) const
{
    int button = GetDlgItem(box, button_) ? button_ : IDOK;
    PostMessageA(box, WM_COMMAND, (WPARAM)button, 0);
}

BoxAnswerer::BoxAnswerer(int button, const char* caption, DWORD process)
    : button_(button), caption_(caption ? caption : ""), anyCaption_(caption == nullptr),
      process_(process)
{
    // These hooks cover the current thread alone. For another process madeOnThisThread_ stays 0,
    // no hook is set and Run does all the answering.
    if (process_ == GetCurrentProcessId()) {
        if (tThreadAnswerers.empty()) {
            tBoxComingUpHook =
                SetWindowsHookExA(WH_CBT, BoxComingUp, nullptr, GetCurrentThreadId());
            tBoxMessageHook =
                SetWindowsHookExA(WH_GETMESSAGE, BoxMessageTaken, nullptr, GetCurrentThreadId());
        }
        tThreadAnswerers.push_back(this);
        madeOnThisThread_ = GetCurrentThreadId();
    }
    // Started last, when the fields that Run reads are set.
    thread_ = std::thread([this] { Run(); });
}

BoxAnswerer::~BoxAnswerer()
{
    stop_ = true;
    // Run uses the members through this, so it must have ended before they are destroyed.
    thread_.join();
    // The list and the hook handles are thread-local: an answerer for this process must be
    // destroyed on the thread that made it, for only there can its pointer be taken off the list.
    if (madeOnThisThread_ && madeOnThisThread_ == GetCurrentThreadId()) {
        tThreadAnswerers.erase(
            std::remove(tThreadAnswerers.begin(), tThreadAnswerers.end(), this),
            tThreadAnswerers.end());
        if (tThreadAnswerers.empty()) {
            if (tBoxComingUpHook) UnhookWindowsHookEx(tBoxComingUpHook);
            if (tBoxMessageHook) UnhookWindowsHookEx(tBoxMessageHook);
            tBoxComingUpHook = tBoxMessageHook = nullptr;
        }
    }
}

// Looks for a box about every 5 milliseconds. The handle in last keeps a box that is still closing
// from being pressed again on each pass.
void BoxAnswerer::Run()
{
    HWND last = nullptr;
    DWORD answeredAt = 0;
    auto answer = [&](HWND box) {
        Answer(box);
        answeredAt = GetTickCount();
    };
    while (!stop_) {
        // Forgotten once closed, so that a later box given the same handle is answered without the
        // one-second delay.
        if (last && !IsWindow(last)) last = nullptr;
        // anyCaption_ tells a null caption from an empty one, which caption_ alone cannot.
        HWND box = FindMessageBox(anyCaption_ ? nullptr : caption_.c_str(), process_);
        if (box && box == last && GetTickCount() - answeredAt > 1000) {
            // Still up a second after its answer (a box left up with its
            // answerer running has been seen on a busy machine): nothing
            // else would end it, and the test would wait on it until ctest's
            // time limit. It is answered again, and recorded once.
            answer(box);
        } else if (box && box != last) {
            // Recorded once, whether here or by the hook of the thread that
            // shows it.
            Record(box, WindowText(box));
            last = box;
            answer(box);
        }
        Sleep(5);
    }
}

// Returns a copy made under the lock, since the polling thread may add a box while the caller
// reads.
std::vector<ShownBox> BoxAnswerer::Boxes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return boxes_;
}

std::vector<std::string> BoxAnswerer::Texts() const
{
    std::vector<std::string> texts;
    for (const ShownBox& box : Boxes()) texts.push_back(box.text);
    return texts;
}

size_t BoxAnswerer::Count() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return boxes_.size();
}

// The lock is taken inside the condition and released before the next pump. Held across a pump it
// would deadlock, because a hook run by that pump locks the same mutex in Record.
bool BoxAnswerer::WaitForBoxes(size_t count, DWORD timeout)
{
    return PumpUntil(
        [&] {
            std::lock_guard<std::mutex> lock(mutex_);
            if (boxes_.size() < count) return false;
            for (HWND box : answered_)
                if (IsWindow(box)) return false;
            return true;
        },
        timeout);
}

// ---- registered messages ------------------------------------------------------------

namespace {

const char kListenerClass[] = "SheetTestMessageListener";

HINSTANCE Instance()
{
    return GetModuleHandleA(nullptr);
}

}  // namespace

MessageListener::MessageListener()
{
    WNDCLASSA listenerClass = {};
    listenerClass.lpfnWndProc = Proc;
    listenerClass.hInstance = Instance();
    listenerClass.lpszClassName = kListenerClass;
    RegisterClassA(&listenerClass);   // fails harmlessly when registered before
    window_ = CreateWindowExA(0, kListenerClass, "listener", WS_OVERLAPPED, 0, 0, 10, 10,
                              nullptr, nullptr, Instance(), nullptr);
    // Until this is set Proc finds a null pointer, so messages sent during creation get default
    // handling only.
    SetWindowLongPtrA(window_, GWLP_USERDATA, (LONG_PTR)this);
    // A marker of this window alone, so that no other listener or program
    // takes it for its own.
    char name[64];
    snprintf(name, sizeof name, "SHEET TEST MARKER %lu %p", (unsigned long)GetCurrentProcessId(),
             (void*)window_);
    marker_ = RegisterWindowMessageA(name);
}

MessageListener::~MessageListener()
{
    if (window_) {
        // Cleared first, so that messages sent by DestroyWindow no longer reach this object. The
        // window must be destroyed on the thread that created it.
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

// A message added twice is recorded twice on each arrival, since Proc goes through the whole list.
void MessageListener::Listen(UINT message)
{
    listened_.push_back(message);
}

bool MessageListener::Got(UINT message) const
{
    return Count(message) > 0;
}

int MessageListener::Count(UINT message) const
{
    int count = 0;
    for (UINT m : received_)
        if (m == message) count++;
    return count;
}

// received_ and arguments_ grow and are cleared together, so one index gives a message and its
// parameters.
int MessageListener::Count(UINT message, WPARAM wParam, LPARAM lParam) const
{
    int count = 0;
    for (size_t i = 0; i < received_.size(); i++)
        if (received_[i] == message && arguments_[i] == std::make_pair(wParam, lParam)) count++;
    return count;
}

bool MessageListener::WaitFor(UINT message, DWORD timeout)
{
    return PumpUntil([&] { return Got(message); }, timeout);
}

bool MessageListener::Settle(DWORD timeout)
{
    // Taken before the post, so the marker just sent is the one awaited: with 2 back so far, the
    // wait ends at 3.
    const int expected = markersBack_ + 1;
    PostMessageA(HWND_BROADCAST, marker_, 0, 0);
    return PumpUntil([&] { return markersBack_ >= expected; }, timeout);
}

LRESULT CALLBACK MessageListener::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = (MessageListener*)GetWindowLongPtrA(window, GWLP_USERDATA);
    // Registered messages have numbers from 0xC000 to 0xFFFF; lower ones are not recorded even
    // when listened for. The marker is counted apart from the received messages.
    if (self && message >= 0xC000) {
        if (message == self->marker_) self->markersBack_++;
        for (UINT m : self->listened_) {
            if (m != message) continue;
            self->received_.push_back(message);
            self->arguments_.push_back(std::make_pair(wParam, lParam));
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// ---- the program's window classes --------------------------------------------------

const char* const kProgramClasses[24] = {
    "FrameClass", "DocumentClass", "MainClass", "ToolbarClass", "SymbarClass", "SymEntryClass",
    "MiscClass", "ToolClass", "ToolPaneClass", "SnapPaneClass", "ReadoutPaneClass",
    "PatternPaneClass", "ToolTabClass", "RenderClass", "SpaceviewClass", "StatusBarClass",
    "PopListClass", "PopEntryClass", "PlugInListClass", "PlugInEntryClass", "ElevationPaneClass",
    "ElevationArrowClass", "SlicePaneClass", "SliceTrackClass",
};

// Names that are not registered are skipped, so it works when only some classes exist. Windows of
// these classes must be destroyed first, because UnregisterClassA fails while one is left.
void UnregisterProgramClasses()
{
    for (const char* name : kProgramClasses) {
        WNDCLASSEXA info = {};
        info.cbSize = sizeof(info);
        if (!GetClassInfoExA(Instance(), name, &info)) continue;
        UnregisterClassA(name, Instance());
        if (info.hbrBackground) DeleteObject(info.hbrBackground);
    }
}

}  // namespace testing_support
