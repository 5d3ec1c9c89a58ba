// The host's side of a hand-over, played by a test: it writes the host's
// exchange file (the sample house) into a plug-in folder of its own, starts
// the program on it, hears the program's messages on a hidden top-level
// window, can ask the program to close, and reads what the program wrote
// back.
#ifndef SHEET_TESTS_SUPPORT_STAND_IN_HOST_H
#define SHEET_TESTS_SUPPORT_STAND_IN_HOST_H

#include "sample_exchange.h"
#include "support/gui.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

enum class HostMessageKind { kOpen, kClosingUpdate, kClosingNoUpdate };

class StandInHost {
public:
    // The host's folder is `root`\Host (with Plugins\Sheetwright), the
    // program runs in `root`\Program.
    explicit StandInHost(const std::string& root);
    // Ends a program that is still running.
    ~StandInHost();
    StandInHost(const StandInHost&) = delete;
    StandInHost& operator=(const StandInHost&) = delete;

    const std::string& hostFolder() const { return host_; }
    const std::string& exchangePath() const { return exchange_; }
    int32_t number() const { return number_; }

    // Writes the exchange file from the options, with the host's folder and
    // a number of this process in its header, and listens for the program's
    // messages under that number; the bytes written are kept.
    bool WriteExchangeFile(sample_exchange::Options options);
    const std::vector<uint8_t>& written() const { return written_; }
    // Starts the program (a Windows path) on the exchange file; again, on
    // the same file and folder, once the program started before has ended.
    bool Start(const std::string& program);
    DWORD processId() const { return process_.dwProcessId; }

    // Dispatches this thread's messages until the program's message came.
    bool WaitFor(HostMessageKind kind, DWORD timeout = kEventTimeout);
    int Count(HostMessageKind kind) const;
    // Dispatches until every message posted before now has been seen.
    bool Settle() { return listener_.Settle(); }
    // Broadcasts "HUB REQUEST CLOSE #" and the number.
    void RequestClose() const;

    // Waits for the program to end, dispatching; false on timeout.
    bool WaitForEnd(DWORD timeout);
    DWORD ExitCode() const;
    // A visible top-level window of the program by class; null when none.
    HWND FindProgramWindow(const char* className) const;
    // A visible child window of the program by class, anywhere below its
    // top-level windows; null when none.
    HWND FindProgramChild(const char* className) const;

    // The exchange file as it is now, and read as the host reads a
    // write-back.
    std::vector<uint8_t> ExchangeFileBytes() const;
    sample_exchange::WriteBack ReadWriteBack() const;

private:
    UINT Message(HostMessageKind kind) const;

    std::string host_;
    std::string program_;
    std::string exchange_;
    int32_t number_;
    std::vector<uint8_t> written_;
    MessageListener listener_;
    UINT messages_[3] = {};
    PROCESS_INFORMATION process_ = {};
};

// A write-back of the sample house of `version` (header word 2) holds the
// host's header values and the sample's page values.
inline void ExpectSampleWriteBackHead(const sample_exchange::WriteBack& back, int32_t version)
{
    EXPECT_TRUE(back.complete);
    EXPECT_EQ(back.mark, 104);
    EXPECT_EQ(back.version, version);
    EXPECT_EQ(back.headerWord, 2);
    EXPECT_EQ(back.imageVersion, 8000);
    EXPECT_EQ(back.paperKnown, 1);
    for (int i = 0; i < 4; i++) EXPECT_EQ(back.page[i], sample_exchange::kLotRect[i]);
    EXPECT_EQ(back.page[4], sample_exchange::kPaperWidth);
    EXPECT_EQ(back.page[5], sample_exchange::kPaperHeight);
}

}  // namespace testing_support

#endif
