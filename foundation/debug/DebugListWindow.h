#pragma once
// The debug window: a second application whose window is a list of report lines. Its thread
// blocks in the message wait; lines may be added from any thread.
#include "foundation/app/AppObject.h"
#include "foundation/debug/DebugWindow.h"
#include "foundation/debug/DebugWindowPlacement.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CListView;

class CDebugListWindow : public CAppObject, public IDebugLineSink {
public:
    // The list keeps the newest lines up to this count.
    static constexpr std::size_t kMaxLines = 20000;

    CDebugListWindow();
    ~CDebugListWindow() override;

    int SetWindowOptions(CWindowOption& option) override;
    int OnCreate() override;

    // One formatted line (at most 511 bytes).
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The text as one line, one final line feed dropped; nothing before the window exists.
    void Out(std::string_view text) override;
    // The user closed it: the thread has left MainThread.
    bool IsClosed() const override;
    void Raise() override;
    void FollowMainWindow() override;

    // The kept lines, oldest first (code page 932).
    std::vector<std::string> GetLines() const;

private:
    // The place beside the main application's window; hasMain false (480 x 240, centred)
    // while it has none.
    CDebugWindowPlacement PlaceBesideMainWindow(bool& hasMain) const;

    std::unique_ptr<CListView> m_List;
    std::atomic<bool> m_PlacedWithoutMain{false};
};

// Makes and starts a debug window; null when its thread cannot start or no main application
// has run yet.
std::unique_ptr<IDebugLineSink> CreateDebugListWindow();
