/*
 * Plays a queue of user actions against a modal dialog from a second thread, while the thread that
 * opened the dialog keeps its messages moving. The step methods append closures to `steps_` and
 * touch no window themselves; `Start` launches `Play`, which polls for the dialog and runs the
 * closures in order until one returns false. `failure_` and `looks_` are written on the driver's
 * thread without a lock, so they are to be read after `Finish` has seen `done_` and joined.
 * `LookAtDialog` copies the state of a dialog and its controls into plain data that outlives the
 * windows.
 */
#include "support/dialog_driver.h"

#include "support/injected_input.h"

#include <cstdio>
#include <cstring>

namespace testing_support {

namespace {

// Messages to the dialog's thread come back within this time, or the
// thread is stuck (a step fails rather than hanging the test).
const UINT kAnswerTime = 5000;

// The standard colour chooser's red, green and blue fields.
const int kChooserRed = 706, kChooserGreen = 707, kChooserBlue = 708;

// True says that the window's thread handled the message, not that the control did what was asked;
// the window's own reply goes to `result`, when the caller wants it.
bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR* result = nullptr)
{
    DWORD_PTR answer = 0;
    const bool ok = SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kAnswerTime,
                                        &answer) != 0;
    if (result) *result = answer;
    return ok;
}

// Text beyond 1023 characters is cut, and a control that does not answer reads as empty.
std::string ControlText(HWND control)
{
    char text[1024] = "";
    DWORD_PTR length = 0;
    if (!Send(control, WM_GETTEXT, sizeof text, (LPARAM)text, &length)) return std::string();
    text[sizeof text - 1] = 0;
    return text;
}

// Polls on the calling thread, testing the condition before the first check of the time. The
// unsigned difference holds when the tick count wraps: from 0xFFFFFFF0 to 0x10 it gives 32 ms.
bool WaitFor(const std::function<bool()>& condition, DWORD timeout)
{
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeout) return false;
        Sleep(5);
    }
    return true;
}

std::string Describe(const char* what, int id)
{
    char text[160];
    snprintf(text, sizeof text, "%s %d", what, id);
    return text;
}

// Carries two pointers through the single LPARAM of the enumeration. It can live on the caller's
// stack because EnumChildWindows returns after the last callback.
struct ChildSearch {
    HWND dialog;
    DialogLook* look;
};

BOOL CALLBACK RecordChild(HWND child, LPARAM param)
{
    ChildSearch* search = reinterpret_cast<ChildSearch*>(param);
    // EnumChildWindows also visits deeper descendants, such as the edit field inside a combo box;
    // these are passed over. TRUE keeps the enumeration going.
    if (GetParent(child) != search->dialog) return TRUE;
    const int id = GetDlgCtrlID(child);
    if (search->look->Has(id)) return TRUE;
    DialogControl c;
    char cls[64] = "";
    GetClassNameA(child, cls, sizeof cls);
    c.className = cls;
    c.text = ControlText(child);
    c.visible = IsWindowVisible(child) != 0;
    c.enabled = IsWindowEnabled(child) != 0;
    if (_stricmp(cls, "Button") == 0) {
        DWORD_PTR state = 0;
        // A three-state button in its indeterminate state counts as unchecked, as does one that
        // does not answer.
        if (Send(child, BM_GETCHECK, 0, 0, &state)) c.checked = state == BST_CHECKED;
    }
    if (_stricmp(cls, "ScrollBar") == 0) {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_POS | SIF_RANGE;
        if (GetScrollInfo(child, SB_CTL, &info)) {
            c.scrollPosition = info.nPos;
            c.scrollMinimum = info.nMin;
            c.scrollMaximum = info.nMax;
        }
    }
    GetWindowRect(child, &c.rect);
    // The RECT is mapped as two points from the screen to the dialog's client area. With the
    // client origin at (100, 200), a control at (110, 220)-(160, 234) becomes (10, 20)-(60, 34).
    MapWindowPoints(nullptr, search->dialog, (POINT*)&c.rect, 2);
    search->look->controls[id] = c;
    return TRUE;
}

}  // namespace

// ---- looks -------------------------------------------------------------------------

const DialogControl& DialogLook::Control(int id) const
{
    static const DialogControl none;
    auto found = controls.find(id);
    return found == controls.end() ? none : found->second;
}

bool DialogLook::InArea(int id) const
{
    // Without this test a missing control would pass, since its empty rectangle at (0, 0) lies
    // inside the client area.
    if (!Has(id)) return false;
    const RECT& r = Control(id).rect;
    return r.left >= client.left && r.top >= client.top && r.right <= client.right
        && r.bottom <= client.bottom;
}

// With 10 to 12 asked for, 11 alone checked gives 11, while 10 and 12 both checked give 0 as soon
// as 12 is reached.
int DialogLook::CheckedAmong(int first, int last) const
{
    int found = 0;
    for (int id = first; id <= last; id++) {
        if (!Checked(id)) continue;
        if (found) return 0;
        found = id;
    }
    return found;
}

DialogLook LookAtDialog(HWND dialog)
{
    DialogLook look;
    if (!dialog || !IsWindow(dialog)) return look;
    look.caption = WindowText(dialog);
    GetWindowRect(dialog, &look.window);
    GetClientRect(dialog, &look.client);
    ChildSearch search = { dialog, &look };
    EnumChildWindows(dialog, RecordChild, reinterpret_cast<LPARAM>(&search));
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    const DWORD thread = GetWindowThreadProcessId(dialog, nullptr);
    // Each call refills `info`, so the reads of `hwndActive` and `hwndFocus` further down see the
    // state of the latest call. Only a direct child of the dialog counts as having the focus.
    const auto focusInDialog = [&] {
        return GetGUIThreadInfo(thread, &info) && info.hwndFocus
            && GetParent(info.hwndFocus) == dialog;
    };
    // A window that another test beside this one shows takes the
    // activation, and with it the keyboard focus, from the dialog. The
    // dialog keeps the control that had it and gives it back once it is
    // active again, as when its user comes back to it: the look is of that.
    if (!focusInDialog() && info.hwndActive != dialog) {
        const DWORD end = GetTickCount() + 2000;
        // The signed difference keeps the two-second limit right across a wrap of the tick count.
        // If the focus does not come back in that time, `focusId` stays 0.
        while (!focusInDialog() && (LONG)(GetTickCount() - end) < 0) {
            if (info.hwndActive != dialog) SetForegroundWindow(dialog);
            Sleep(10);
        }
    }
    if (focusInDialog()) {
        look.focusId = GetDlgCtrlID(info.hwndFocus);
        DWORD_PTR selection = 0;
        if (Send(info.hwndFocus, EM_GETSEL, 0, 0, &selection)) look.focusSelection = (DWORD)selection;
    }
    return look;
}

// ---- the driver -------------------------------------------------------------------

DialogDriver::DialogDriver(const char* caption, DWORD process)
    : caption_(caption ? caption : ""), process_(process)
{
}

// The thread works on this object's members, so it must end before they go. `stop_` is looked at
// between steps and while waiting for the dialog, so the join can last as long as the step in
// progress.
DialogDriver::~DialogDriver()
{
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

// `Play` iterates over `steps_` on the other thread, and an append during that would invalidate
// its iterators: queue everything before `Start`.
DialogDriver& DialogDriver::Add(std::function<bool(HWND)> action, std::string what)
{
    steps_.push_back({ std::move(action), std::move(what) });
    return *this;
}

// Appending can move the earlier looks, so a reference from `Seen` holds only until the next look
// is recorded.
DialogDriver& DialogDriver::Look()
{
    return Add(
        [this](HWND dialog) {
            looks_.push_back(LookAtDialog(dialog));
            return true;
        },
        "a look at the dialog");
}

DialogDriver& DialogDriver::Paint()
{
    return Add(
        [](HWND dialog) {
            // Sent, so that the dialog's thread has painted when it answers.
            return RedrawWindow(dialog, nullptr, nullptr,
                                RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW)
                && Send(dialog, WM_NULL, 0, 0);
        },
        "painting the dialog");
}

DialogDriver& DialogDriver::Type(int id, const char* text)
{
    // Copied, because the step runs later, when the caller's buffer may be gone.
    std::string typed = text ? text : "";
    const DWORD process = process_;
    return Add(
        [id, typed, process](HWND dialog) {
            HWND field = GetDlgItem(dialog, id);
            if (!field) return false;
            // The dialog manager's way to a field: it takes the focus with
            // all of its text selected.
            if (!Send(dialog, WM_NEXTDLGCTL, (WPARAM)field, TRUE)) return false;
            if (!Send(field, EM_SETSEL, 0, -1)) return false;
            InputScript keys;
            keys.SetFocusWindow(dialog);
            keys.SetKeysProcess(process);
            keys.Type(typed.c_str());
            if (!keys.Run()) return false;
            // Injected keys reach the field through its thread's message queue, so the text
            // appears some time after they are sent. A field that alters or refuses part of the
            // text fails the step here.
            return WaitFor([&] { return ControlText(field) == typed; }, kAnswerTime);
        },
        Describe("typing into control", id) + " \"" + typed + "\"");
}

DialogDriver& DialogDriver::SetText(int id, const char* text)
{
    std::string value = text ? text : "";
    return Add(
        [id, value](HWND dialog) {
            HWND field = GetDlgItem(dialog, id);
            return field && Send(field, WM_SETTEXT, 0, (LPARAM)value.c_str());
        },
        Describe("setting the text of control", id));
}

// Sent, so the dialog has dealt with the click when the step ends. A button that opens a modal
// dialog would hold the answer back past `kAnswerTime` and fail the step; `ClickOpening` posts the
// click for that case.
DialogDriver& DialogDriver::Click(int id)
{
    return Add(
        [id](HWND dialog) {
            HWND button = GetDlgItem(dialog, id);
            return button && Send(button, BM_CLICK, 0, 0);
        },
        Describe("a click on control", id));
}

DialogDriver& DialogDriver::ClickOpening(int id)
{
    return Add(
        [id](HWND dialog) {
            HWND button = GetDlgItem(dialog, id);
            return button && PostMessageA(button, BM_CLICK, 0, 0);
        },
        Describe("a click on control", id));
}

// The message goes to the dialog, with the bar's handle to tell it which bar moved; the bar itself
// is not moved here. The code takes the low word and the position the high one: SB_THUMBPOSITION
// (4) at 30 gives 0x001E0004.
DialogDriver& DialogDriver::Scroll(int id, int code, int position)
{
    return Add(
        [id, code, position](HWND dialog) {
            HWND bar = GetDlgItem(dialog, id);
            if (!bar) return false;
            const UINT message = (GetWindowLongA(bar, GWL_STYLE) & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
            return Send(dialog, message, MAKEWPARAM(code, position), (LPARAM)bar);
        },
        Describe("a scroll of control", id));
}

// Keeps a pointer, so the other driver must outlive this step. Its `failure_` is read only once
// `done_` is set, when its thread no longer writes it. The doubled limit leaves room for the other
// driver to spend a whole `kEventTimeout` waiting for its dialog.
DialogDriver& DialogDriver::AfterDriver(const DialogDriver& other)
{
    const DialogDriver* nested = &other;
    return Add(
        [nested](HWND) {
            return WaitFor([nested] { return nested->done_.load(); }, 2 * kEventTimeout)
                && nested->failure_.empty();
        },
        "the other dialog's driver");
}

DialogDriver& DialogDriver::Do(std::function<bool(HWND)> action, const char* what)
{
    return Add(std::move(action), what ? what : "a step");
}

// Queues four steps, so a failure names the field that was not set or the closing OK.
DialogDriver& DialogDriver::ChooseColour(int red, int green, int blue)
{
    SetText(kChooserRed, std::to_string(red).c_str());
    SetText(kChooserGreen, std::to_string(green).c_str());
    SetText(kChooserBlue, std::to_string(blue).c_str());
    return Ok();
}

// The command is posted because its handler may put up a message box, which would hold up a sent
// message. A dialog that is hidden but not yet destroyed counts as closed.
DialogDriver& DialogDriver::Ok()
{
    return Add(
        [](HWND dialog) {
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         (LPARAM)GetDlgItem(dialog, IDOK));
            return WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); },
                           kEventTimeout);
        },
        "OK to close the dialog");
}

DialogDriver& DialogDriver::Cancel()
{
    return Add(
        [](HWND dialog) {
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         (LPARAM)GetDlgItem(dialog, IDCANCEL));
            return WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); },
                           kEventTimeout);
        },
        "Cancel to close the dialog");
}

// Runs on the driver's thread. An empty `failure_` at the end is what marks success, so each early
// way out sets it.
void DialogDriver::Play()
{
    HWND dialog = nullptr;
    const DWORD start = GetTickCount();
    while (!(dialog = FindMessageBox(caption_.c_str(), process_))) {
        if (stop_ || GetTickCount() - start > kEventTimeout) {
            failure_ = "no dialog \"" + caption_ + "\" came";
            // Another dialog of the process (a wrong caption expected) would
            // keep the test's thread in its modal loop: it is cancelled.
            if (HWND other = FindMessageBox(nullptr, process_)) {
                failure_ += "; \"" + WindowText(other) + "\" came instead and was cancelled";
                PostMessageA(other, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            }
            return;
        }
        Sleep(5);
    }
    // Published before the first step, so that other threads can ask for the dialog while the
    // steps run.
    dialog_ = dialog;
    for (Step& step : steps_) {
        if (stop_) {
            failure_ = "stopped before " + step.what;
            break;
        }
        if (!step.action(dialog)) {
            failure_ = "failed: " + step.what;
            break;
        }
    }
    // A dialog left open by a failed step would keep the test's thread in
    // its modal loop.
    if (!failure_.empty() && IsWindow(dialog))
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

void DialogDriver::Start()
{
    if (thread_.joinable()) return;
    thread_ = std::thread([this] {
        Play();
        // Set after `Play` has returned: whoever sees it true finds `failure_` and `looks_`
        // complete.
        done_ = true;
    });
}

bool DialogDriver::Finish(DWORD timeout)
{
    if (!thread_.joinable()) {
        failure_ = "the driver was not started";
        return false;
    }
    // Waiting has to pump messages, because the steps send messages to windows of this thread and
    // would time out if it simply blocked in a join.
    if (!PumpUntil([this] { return done_.load(); }, timeout)) {
        stop_ = true;
        // The second wait gives the step in progress time to end and `Play` time to notice
        // `stop_`. Its own reason, such as "stopped before ...", is kept; steps that all succeed,
        // but late, still count as a failure.
        PumpUntil([this] { return done_.load(); }, timeout);
        if (failure_.empty()) failure_ = "the steps did not end in time";
    }
    thread_.join();
    return failure_.empty();
}

// The driver must be running before the opener is called, since the opener may not return until a
// step closes the dialog.
bool DialogDriver::Run(const std::function<void()>& opener, DWORD timeout)
{
    Start();
    if (opener) opener();
    return Finish(timeout);
}

const DialogLook& DialogDriver::Seen(size_t n) const
{
    static const DialogLook none;
    return n < looks_.size() ? looks_[n] : none;
}

}  // namespace testing_support
