// A user at a modal dialog of the program, played from a second thread:
// the driver waits for the dialog with its caption, then carries out its
// steps in order (look at the controls, type into a field, click a button,
// move a scroll bar, OK or Cancel) while the test's thread sits in the
// dialog's modal loop, opened by a frame command or a double-click.
//
//     DialogDriver zoom("Set Plan View Zoom");
//     zoom.Look().Type(6, "50").Ok();
//     ASSERT_TRUE(zoom.Run([&] { Send(kCmdPlanZoomDialog); })) << zoom.failure();
//     EXPECT_EQ("60", zoom.Seen().Text(6));
//
// Type() presses real keys (SendInput): a test that uses it belongs to a
// suite whose name ends in "Desktop" and includes "support/injected_input.h"
// (ctest finds that include and keeps such executables apart). SetText()
// writes a field without the keyboard, for every other suite.
//
// A step that fails (a control that is not there, a field that does not take
// the text, a dialog that does not close) ends the driver: it cancels the
// dialog, so that the test's thread comes out of the modal loop, and Run()
// or Finish() returns false with the reason in failure().
#ifndef SHEET_TESTS_SUPPORT_DIALOG_DRIVER_H
#define SHEET_TESTS_SUPPORT_DIALOG_DRIVER_H

#include "support/gui.h"

#include <windows.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// One control of a dialog as a look found it.
struct DialogControl {
    std::string text;
    std::string className;
    bool visible = false;
    bool enabled = false;
    bool checked = false;       // buttons: BM_GETCHECK is BST_CHECKED
    int scrollPosition = 0;     // scroll bars
    int scrollMinimum = 0, scrollMaximum = 0;
    RECT rect = {};             // in the dialog's client coordinates
};

// A dialog at one moment: its caption, where it stands, the control with
// the focus and its selection, and every child control by id (the first
// of several with one id).
struct DialogLook {
    std::string caption;
    RECT window = {};           // on the screen
    RECT client = {};
    int focusId = 0;            // 0: the focus is on no control of the dialog
    DWORD focusSelection = 0;   // EM_GETSEL of the focus: start in the low word, end in the high
    std::map<int, DialogControl> controls;

    bool Has(int id) const { return controls.count(id) != 0; }
    // A control that is not there reads as an empty, hidden one.
    const DialogControl& Control(int id) const;
    const std::string& Text(int id) const { return Control(id).text; }
    bool Checked(int id) const { return Control(id).checked; }
    bool Visible(int id) const { return Control(id).visible; }
    bool Enabled(int id) const { return Control(id).enabled; }
    // The control lies wholly inside the dialog's client area, where the
    // user can see it.
    bool InArea(int id) const;
    // The only checked control among first..last; 0 when none or several.
    int CheckedAmong(int first, int last) const;
};

class DialogDriver {
public:
    explicit DialogDriver(const char* caption, DWORD process = GetCurrentProcessId());
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    // ---- steps, queued before Start() or Run() ----
    // Records what the dialog shows (Seen()).
    DialogDriver& Look();
    // The dialog and its controls painted again, before the next step.
    DialogDriver& Paint();
    // Real keys: the field gets the focus with all of its text selected and
    // the text is typed over it; the step waits until the field shows it.
    DialogDriver& Type(int id, const char* text);
    // The field's text replaced without the keyboard.
    DialogDriver& SetText(int id, const char* text);
    // A click on a button, handled before the next step.
    DialogDriver& Click(int id);
    // A click that opens another modal dialog: the driver goes on at once;
    // another driver, started beside this one, answers that dialog, and
    // AfterDriver waits for it.
    DialogDriver& ClickOpening(int id);
    // A scroll bar's notification as the bar sends it (SB_LINEDOWN ...).
    DialogDriver& Scroll(int id, int code, int position = 0);
    // Waits until the other driver has carried out its steps (it answered
    // the dialog that a ClickOpening opened).
    DialogDriver& AfterDriver(const DialogDriver& other);
    // Anything else, on the driver's thread, with the dialog; false fails
    // the driver with `what`.
    DialogDriver& Do(std::function<bool(HWND dialog)> action, const char* what);
    // The standard colour chooser ("Color") answered: its red, green and
    // blue fields set, then OK.
    DialogDriver& ChooseColour(int red, int green, int blue);
    // The buttons; both wait until the dialog has closed. Ok() on a
    // dialog that stays open after a message goes on after the message.
    DialogDriver& Ok();
    DialogDriver& Cancel();

    // ---- running ----
    // Starts the steps on a second thread, which waits for the dialog.
    void Start();
    // Dispatches this thread's messages until the steps are done; false
    // when one failed or the dialog never came.
    bool Finish(DWORD timeout = kEventTimeout);
    // Start(), the opener on this thread (it may sit in the dialog's modal
    // loop until the steps close the dialog), then Finish().
    bool Run(const std::function<void()>& opener, DWORD timeout = kEventTimeout);

    const std::string& failure() const { return failure_; }
    const std::vector<DialogLook>& Looks() const { return looks_; }
    // The n-th look; an empty one when there is none.
    const DialogLook& Seen(size_t n = 0) const;
    // The dialog that the steps drove; null before it came.
    HWND dialog() const { return dialog_; }

private:
    struct Step {
        std::function<bool(HWND)> action;
        std::string what;
    };
    DialogDriver& Add(std::function<bool(HWND)> action, std::string what);
    void Play();

    std::string caption_;
    DWORD process_;
    std::vector<Step> steps_;
    std::vector<DialogLook> looks_;
    std::string failure_;
    std::atomic<HWND> dialog_{ nullptr };
    std::atomic<bool> done_{ false };
    std::atomic<bool> stop_{ false };
    std::thread thread_;
};

// What a dialog shows now (from any thread; messages to the dialog's thread
// are sent with a time limit).
DialogLook LookAtDialog(HWND dialog);

}  // namespace testing_support

#endif
