// Keeps every message box the current thread would show from coming up:
// the box is refused as it is created, so MessageBoxA returns 0 at once,
// and the boxes are counted. For tests that run code thousands of times
// which may tell the user something, and that count the heap around it (the
// catcher allocates nothing). Tests of a message's caption and text answer
// real boxes instead.
#ifndef SHEET_TESTS_SUPPORT_MESSAGE_BOX_CATCHER_H
#define SHEET_TESTS_SUPPORT_MESSAGE_BOX_CATCHER_H

#include <windows.h>

#include <cstring>

namespace testing_support {

class MessageBoxCatcher {
public:
    MessageBoxCatcher()
    {
        previous_ = current_;
        current_ = this;
        hook_ = SetWindowsHookExA(WH_CBT, Hook, nullptr, GetCurrentThreadId());
    }
    ~MessageBoxCatcher()
    {
        if (hook_) UnhookWindowsHookEx(hook_);
        current_ = previous_;
    }
    MessageBoxCatcher(const MessageBoxCatcher&) = delete;
    MessageBoxCatcher& operator=(const MessageBoxCatcher&) = delete;

    bool Installed() const { return hook_ != nullptr; }
    // The boxes kept from coming up so far.
    int Count() const { return count_; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_CREATEWND && current_) {
            char className[16] = "";
            GetClassNameA((HWND)wParam, className, sizeof className);
            if (strcmp(className, "#32770") == 0) {
                current_->count_++;
                return 1;
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline MessageBoxCatcher* current_ = nullptr;
    MessageBoxCatcher* previous_ = nullptr;
    HHOOK hook_ = nullptr;
    int count_ = 0;
};

}  // namespace testing_support

#endif
