// Answers the message boxes of one caption from a second thread while a
// test runs code that may show them, and records their texts.
#ifndef SHEET_TESTS_FILES_MESSAGE_BOX_ANSWERER_H
#define SHEET_TESTS_FILES_MESSAGE_BOX_ANSWERER_H

#include <windows.h>

#include "support/testing.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(const char* caption) : caption_(caption) {
        thread_ = std::thread([this] { Run(); });
    }
    ~MessageBoxAnswerer() {
        stop_ = true;
        thread_.join();
    }
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

    // The texts of the boxes answered so far.
    std::vector<std::string> Texts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return texts_;
    }

private:
    void Run() {
        while (!stop_) {
            HWND box = testing_support::FindOwnMessageBox(caption_.c_str());
            if (box && box != last_) {
                char text[1024] = {};
                GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    texts_.push_back(text);
                }
                last_ = box;
                PostMessageA(box, WM_COMMAND, IDOK, 0);
            }
            Sleep(5);
        }
    }

    std::string caption_;
    std::thread thread_;
    std::atomic<bool> stop_{ false };
    std::mutex mutex_;
    std::vector<std::string> texts_;
    HWND last_ = nullptr;
};

#endif
