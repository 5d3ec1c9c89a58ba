// Custom components as the library offers them: component files written by
// the design stream's own writers, and a library pane of entry windows,
// each keeping a LibraryEntry that names a file in window long 0, made the
// program's pane while it lives.
//
// Everything here is inline: the test support library is linked after the
// program's libraries, so code of its own could not call into them.
#ifndef SHEET_TESTS_SUPPORT_COMPONENT_LIBRARY_H
#define SHEET_TESTS_SUPPORT_COMPONENT_LIBRARY_H

#include "files/files.h"
#include "model/model.h"
#include "openings/openings.h"
#include "panes/panes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace testing_support {

// A component or trim file of the objects (a design template, version
// 10500); the objects are freed.
inline ::testing::AssertionResult WriteComponentFile(const std::string& path,
                                                     const std::vector<DesignObject*>& objects)
{
    gDesignStream.writeVersion = kDesignVersion10500;
    const bool opened = OpenStreamForWriting(path.c_str()) == 1;
    if (opened) {
        WriteDesignFileHeader();
        WriteSettingsBlock();
        for (DesignObject* o : objects) WriteObjectRecord(o);
        WriteShortBE(kStreamEndTag);
    }
    const bool closed = opened && CloseStream() == 1;
    for (DesignObject* o : objects) FreeDesignObject(o);
    if (!closed) return ::testing::AssertionFailure() << "could not write " << path;
    return ::testing::AssertionSuccess();
}

class StandInLibraryPane {
public:
    StandInLibraryPane()
        : savedPane_(gLibraryPane), savedMode_(gLibraryMode)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kEntryClass;
        RegisterClassA(&wc);
        pane_ = CreateWindowA("STATIC", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        gLibraryPane = pane_;
    }
    ~StandInLibraryPane()
    {
        gLibraryPane = savedPane_;
        gLibraryMode = savedMode_;
        gSelectedDoorItem = 1;
        gSelectedWindowItem = 1;
        gSelectedTrimItem = 1;
        if (pane_) DestroyWindow(pane_);
        for (LibraryEntry* e : entries_) {
            free(e->MainPath);
            free(e);
        }
    }
    StandInLibraryPane(const StandInLibraryPane&) = delete;
    StandInLibraryPane& operator=(const StandInLibraryPane&) = delete;

    HWND pane() const { return pane_; }
    size_t size() const { return entries_.size(); }

    // An entry window at the position naming the file.
    ::testing::AssertionResult AddEntry(int32_t position, const std::string& mainPath)
    {
        if (!pane_) return ::testing::AssertionFailure() << "no library pane";
        LibraryEntry* entry = (LibraryEntry*)calloc(1, sizeof(LibraryEntry));
        if (!entry) return ::testing::AssertionFailure() << "no memory";
        entry->Kind = 2;
        entry->Position = position;
        entry->MainPath = _strdup(mainPath.c_str());
        entries_.push_back(entry);
        HWND child = CreateWindowA(kEntryClass, "", WS_CHILD, 0, 0, 53, 53, pane_,
                                   (HMENU)(intptr_t)position, GetModuleHandleA(nullptr), nullptr);
        if (!child) return ::testing::AssertionFailure() << "no entry window";
        SetWindowLongPtrA(child, 0, (LONG_PTR)entry);
        return ::testing::AssertionSuccess();
    }

private:
    static constexpr const char* kEntryClass = "StandInLibraryEntryClass";
    HWND pane_ = nullptr;
    HWND savedPane_;
    int16_t savedMode_;
    std::vector<LibraryEntry*> entries_;
};

}  // namespace testing_support

#endif
