#pragma once
#include "foundation/debug/DebugWindow.h"

#include <memory>
#include <string>
#include <vector>

// Test seam: while it lives, OpenDebugWindow opens a stand-in debug window whose lines are kept
// here instead of a real window. Any window already in the slot is deleted on construction, and
// the stand-in is deleted (the previous factory restored) on destruction.
//
//     CDebugLineCapture capture;
//     ReportErrorF("bad %d", 3);
//     EXPECT_EQ(capture.Lines(), std::vector<std::string>{"【エラー】 bad 3"});
class CDebugLineCapture {
public:
    CDebugLineCapture();
    ~CDebugLineCapture();
    CDebugLineCapture(const CDebugLineCapture&) = delete;
    CDebugLineCapture& operator=(const CDebugLineCapture&) = delete;

    // Every line added since construction or the last Clear, across re-opened windows.
    std::vector<std::string> Lines() const;
    void Clear();
    // Acts as the user closing the current stand-in window (IsDebugWindowClosed turns true).
    void CloseByUser();
    // How many stand-in windows OpenDebugWindow has opened.
    int OpenCount() const;
    // How many times an open stand-in window was brought in front.
    int RaiseCount() const;

    struct State;

private:
    std::shared_ptr<State> m_State;
    DebugWindowFactory m_Previous;
};
